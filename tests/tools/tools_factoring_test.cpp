// The factoring references set in the tool box: the boxes show the installation's settings,
// the values typed are kept there and the subrogation notice of an assigned invoice prints them.
#include "tests/tools/tools_fixture.h"

#include "data/settings.h"
#include "editions/edition_engine.h"
#include "editions/factoring_notice.h"
#include "editions/variant_profiles.h"

#include <QGroupBox>
#include <QLineEdit>

namespace kv::test::tools_fixture {
namespace {

using ui::Answer;

class FactoringTool : public ToolsFixture {
protected:
    QString setting(const char* key) const { return data::setting(inst->program(), QLatin1String(key)).toString(); }
    // The notice's texts for an invoice of company ZK answered "O", by position.
    QMap<QPair<int, int>, QString> notice() const {
        editions::EditionContext ctx;
        ctx.kind = QStringLiteral("FAC");
        ctx.codSte = QStringLiteral("ZK");
        ctx.cheminApp = inst->program();
        const editions::EditionRow header;
        const editions::EditionChoices choices;
        QMap<QPair<int, int>, QString> at;
        for (const editions::PrintItem& i : editions::factoring_notice({ctx, header, choices}))
            at[{static_cast<int>(i.x), static_cast<int>(i.y)}] = i.text;
        return at;
    }
};

TEST_F(FactoringTool, TheReferencesTypedAreKeptAndPrintedInTheNotice) {
    data::set_setting(inst->program(), QLatin1String(editions::kFactorNameSetting), QStringLiteral("ANCIEN FACTOR"));
    tools::QV_outils* w = openTool("60");
    ASSERT_TRUE(find<QWidget>(w, "Frame60")->isVisible());
    EXPECT_EQ(find<QGroupBox>(w, "Frame60")->title(), "Paramètres de l'affacturage");
    // The boxes show what the settings hold.
    EXPECT_EQ(find<QLineEdit>(w, "txtaffnom")->text(), "ANCIEN FACTOR");
    EXPECT_EQ(find<QLineEdit>(w, "txtafftel")->text(), "");
    EXPECT_LE(w->frameGeometry().height(), 768);

    const std::pair<const char*, const char*> typed[] = {{"txtaffnom", "DURERARO AFFACTURAGE"},
                                                         {"txtaffadr", "12 rue des Arts 75002 PARIS"},
                                                         {"txtafftel", "01 40 00 00 00"},
                                                         {"txtaffrib", "30007  99999  00012345678  42"},
                                                         {"txtaffbqe", "BANQUE DU NORD"},
                                                         {"txtiban", "FR76 3000 7999 9900 0123 4567 842"},
                                                         {"txtbic", "NORDFRPP"}};
    for (const auto& [box, text] : typed) type_into(w, QString::fromLatin1(box), QString::fromUtf8(text));
    click(w, "cmdval60");
    settle();
    EXPECT_EQ(messages->last(), "Les paramètres de l'affacturage sont enregistrés.");
    EXPECT_TRUE(closed());
    EXPECT_EQ(setting(editions::kFactorNameSetting), "DURERARO AFFACTURAGE");
    EXPECT_EQ(setting(editions::kFactorAccountSetting), "30007  99999  00012345678  42");
    EXPECT_EQ(setting(editions::kIbanSetting), "FR76 3000 7999 9900 0123 4567 842");
    EXPECT_EQ(setting(editions::kBicSetting), "NORDFRPP");
    EXPECT_TRUE(editions::missing_factoring_settings(inst->program(), true).isEmpty());

    const auto at = notice();
    EXPECT_EQ(at.value({5500, 1400}), "DURERARO AFFACTURAGE 12 rue des Arts 75002 PARIS");
    EXPECT_EQ(at.value({7500, 1600}), "Tél : 01 40 00 00 00 ");
    EXPECT_EQ(at.value({5500, 2200}), "RIB : 30007  99999  00012345678  42   Domiciliation : BANQUE DU NORD");
    EXPECT_EQ(editions::bank_references(inst->program()),
              "Références bancaires : IBAN FR76 3000 7999 9900 0123 4567 842 - BIC NORDFRPP");

    // Opened again, the boxes show what was saved; cleared and validated, the telephone is no
    // longer printed.
    w = openTool("60");
    EXPECT_EQ(find<QLineEdit>(w, "txtafftel")->text(), "01 40 00 00 00");
    type_into(w, "txtafftel", QString());
    click(w, "cmdval60");
    settle();
    EXPECT_EQ(setting(editions::kFactorPhoneSetting), "");
    EXPECT_FALSE(notice().contains({7500, 1600}));
}

// An installation that names no factoring company shows and keeps the one the notice names.
TEST_F(FactoringTool, TheFactorsNameShowsTheNoticesOwnWhenNoneIsSet) {
    tools::QV_outils* w = openTool("60");
    EXPECT_EQ(find<QLineEdit>(w, "txtaffnom")->text(), "NATEXIS DURERARO");
    EXPECT_EQ(notice().value({5500, 1400}), "NATEXIS DURERARO ");
    click(w, "cmdval60");
    settle();
    EXPECT_EQ(setting(editions::kFactorNameSetting), "NATEXIS DURERARO");
}

}  // namespace
}  // namespace kv::test::tools_fixture
