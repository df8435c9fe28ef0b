// The file tools on a file cut in transit inside its last field ("1050" of "1050.25"): the
// last line without its line end is named and the file is written only on "Oui"; "Non", the
// default, writes nothing and says so. Every line a tool passes over is named in its report.
#include "tests/tools/tools_fixture.h"

#include "platform/db/db.h"

namespace kv::test::tools_fixture {
namespace {

using ui::Answer;

class CutFiles : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        article("P01", "L", "5000001", "2", 120, 100);
        tariff("5000001", 10);
    }
    QString state() const {
        return art("P01", "art_li2").toString() + "|" + art("P01", "art_li1").toString() + "|" +
               cat("F-P01", "000041", "fouach_taux").toString() + "|" +
               field("mondrel.mdb", "select lpp_ttc from strlpp where lpp_code = '5000001'").toString();
    }
    void reset() {
        mondrel().execute("update strarticle set art_li1 = 'ANCIEN', art_li2 = 'ANCIEN' where art_ref = 'P01'");
        mondrel().execute("update strlpp set lpp_ttc = 10");
        db("fouach.mdb").execute("delete from strfouach where fouach_fou = '000041'");
    }
};

TEST_F(CutFiles, EveryToolAsksBeforeItTakesALastLineWithoutItsEnd) {
    struct Tool {
        const char* number;
        const char* key;
        QByteArray content;   // the cut line last, without its line end
        int line;             // its number
        QString asItStands;   // state() once written as it stands
        QString nothingSaid;  // how the refusal ends
    };
    const std::vector<Tool> tools = {
        {"LPP", tools::setting_key::LppTariffFile, "5000002;12\r\n5000001;1050", 2, "ANCIEN|ANCIEN||1050",
         " : aucun tarif n'a été modifié."},
        {"05", tools::setting_key::LabelFile, "P01;PREMIER;AUTRE\r\nP01;NOUVEAU;SECO", 2, "SECO|NOUVEAU||10",
         " : aucune mise à jour n'a été faite."},
        {"10", tools::setting_key::ExtractionFile, "ref;libelle;fam;tva;prix;vte;ach;x\r\nP01;LIBELLE;FAM;2;33;oui;oui;fi", 2,
         "ANCIEN|LIBELLE||10", " : aucune mise à jour n'a été faite."},
        {"20", tools::setting_key::DiscountFile, "reference;remise\r\nP01;10", 2, "ANCIEN|ANCIEN|10|10",
         " : aucune mise à jour n'a été faite."},
    };
    for (const Tool& t : tools) {
        SCOPED_TRACE(t.number);
        const QString name = QString::fromLatin1(t.key).section('/', 1) + ".csv";
        const QString cut = QString::fromLatin1(t.content.mid(t.content.lastIndexOf('\n') + 1));
        const QString question = QStringLiteral("Fichier « %1 » : la dernière ligne (ligne %2, « %3 ») n'a pas de fin de ligne : "
                                                "le fichier est peut-être incomplet. L'intégrer quand même ?")
                                     .arg(name)
                                     .arg(t.line)
                                     .arg(cut);
        // "Non" and no answer at all (the default) write nothing, and say so.
        for (const bool answered : {true, false}) {
            reset();
            const QString before = state();
            runTool(QString::fromLatin1(t.number), t.key, t.content, answered ? std::vector<Answer>{Answer::No} : std::vector<Answer>{});
            const auto shown = messages->messages();
            const auto asked = std::find_if(shown.begin(), shown.end(), [&](const ui::Message& m) { return m.text == question; });
            ASSERT_NE(asked, shown.end()) << messages->texts().join(" | ").toStdString();
            EXPECT_TRUE(asked->noByDefault);
            EXPECT_EQ(messages->last(), QStringLiteral("Ligne %1 du fichier « %2 » : la dernière ligne n'a pas de fin de ligne, le "
                                                       "fichier est peut-être incomplet")
                                                .arg(t.line)
                                                .arg(name) +
                                            t.nothingSaid);
            EXPECT_EQ(state(), before);
        }
        // "Oui": the file as it stands.
        reset();
        runTool(QString::fromLatin1(t.number), t.key, t.content, {Answer::Yes});
        EXPECT_TRUE(messages->texts().contains(question)) << messages->texts().join(" | ").toStdString();
        EXPECT_EQ(state(), t.asItStands) << messages->last().toStdString();
        // The same file whole is read without the question.
        reset();
        runTool(QString::fromLatin1(t.number), t.key, t.content + "\r\n", {});
        EXPECT_FALSE(messages->texts().contains(question));
        EXPECT_EQ(state(), t.asItStands) << messages->last().toStdString();
    }
}

// A line without ";" in the middle of the file, a header line and an unknown key are each
// named in the report with their number; the lines around them are written.
TEST_F(CutFiles, EveryLinePassedOverIsNamedWithItsNumber) {
    struct Tool {
        const char* number;
        const char* key;
        QByteArray content;
        QStringList named;
        QString written;
    };
    const std::vector<Tool> tools = {
        {"LPP", tools::setting_key::LppTariffFile, "5000001;110\r\n5000001 1050.25\r\n5000001;111\r\n",
         {"Ligne 2 du fichier « fichier_tarif_lpp.csv » : ligne sans « ; » passée « 5000001 1050.25 »"},
         "ANCIEN|ANCIEN||111"},
        {"20", tools::setting_key::DiscountFile, "reference;remise;\r\nP01;12;\r\nP01 15\r\n",
         {"Ligne 1 du fichier « fichier_remises_pa.csv » : ligne de titres passée « reference;remise; »",
          "Ligne 3 du fichier « fichier_remises_pa.csv » : ligne sans « ; » passée « P01 15 »"},
         "ANCIEN|ANCIEN|12|10"},
        {"05", tools::setting_key::LabelFile, "référence;libellé;libellé 2\r\nP01 NOUVEAU\r\nP01;NOUVEAU;SECOND\r\nZZZ-9;A;B\r\n",
         {"Ligne 1 du fichier « fichier_libelles.csv » : ligne de titres passée « référence;libellé;libellé 2 »",
          "Ligne 2 du fichier « fichier_libelles.csv » : ligne sans « ; » passée « P01 NOUVEAU »",
          "Ligne 4 du fichier « fichier_libelles.csv » : l article ZZZ-9 n'existe pas "},
         "SECOND|NOUVEAU||10"},
        {"10", tools::setting_key::ExtractionFile, "ref;libelle;fam;tva;prix;vte;ach;x\r\nP01 LIBELLE\r\nP01;LIBELLE;FAM;2;33;oui;oui;x\r\n",
         {"Ligne 2 du fichier « fichier_extraction.csv » : ligne sans « ; » passée « P01 LIBELLE »"}, "ANCIEN|LIBELLE||10"},
    };
    for (const Tool& t : tools) {
        SCOPED_TRACE(t.number);
        reset();
        runTool(QString::fromLatin1(t.number), t.key, t.content, {Answer::No});
        const QString told = messages->texts().join("\n");
        for (const QString& n : t.named) EXPECT_TRUE(told.contains(n)) << n.toStdString() << "\n" << told.toStdString();
        EXPECT_FALSE(told.contains("l article référence")) << told.toStdString();
        EXPECT_EQ(state(), t.written) << told.toStdString();
    }
}

// A label read from a file takes no pictograph, as a typed label takes none: the file is refused.
TEST_F(CutFiles, ALabelWithAPictographIsRefused) {
    reset();
    const QString before = state();
    runTool("05", tools::setting_key::LabelFile, "P01;PROTHÈSE \xf0\x9f\x98\x80;SECOND\r\n", {Answer::No});
    const QString told = messages->texts().join("\n");
    EXPECT_TRUE(told.contains("Ligne 1 du fichier « fichier_libelles.csv » : référence « P01 » : le symbole « \xf0\x9f\x98\x80 » "
                              "(U+1F600) n'est pas accepté"))
        << told.toStdString();
    EXPECT_EQ(state(), before);
}

}  // namespace
}  // namespace kv::test::tools_fixture
