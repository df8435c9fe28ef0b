// A click on a button of the confirmations window while the number box has the focus: the box's
// rule runs first. When the confirmation shown has meanwhile left the file (deleted at another
// window, moved to its zone's file by its clinic's zone change on the client card) or the box
// names another one, the rule says so or shows that other one, and the click stops there: it
// never deletes, opens for change or prints a confirmation the operator did not see.
#include "master/QV_cltges.h"
#include "tests/confirmations/pose_fixture.h"

#include <QTest>

namespace kv::test::pose {
namespace {

enum class Away { DeletedElsewhere, ZoneChange, OtherNumberTyped };

struct ShownCase {
    Away away;
    const char* button;
};

std::string case_name(const ::testing::TestParamInfo<ShownCase>& info) {
    const char* away = info.param.away == Away::DeletedElsewhere ? "DeletedElsewhere"
                       : info.param.away == Away::ZoneChange     ? "ZoneChange"
                                                                 : "OtherNumberTyped";
    return std::string(away) + "_" + info.param.button;
}

class PoseShownClick : public PoseCompany, public ::testing::WithParamInterface<ShownCase> {
protected:
    void SetUp() override {
        PoseCompany::SetUp();
        makeZone();
        // A second clinic of the main zone, whose confirmation stays where it is.
        addClient("000120", "CLINIQUE DES LILAS", "121", "000", "002", "O");
        addUnits(mondrel, "26010030", "IMP100", "L5", "2027/05", "121", 2);
        // What the client card needs to save a change.
        mondrel.execute("insert into strparrgt (cde_rglt, lib_rglt) values ('01', 'CHEQUE 30 JOURS')");
        mondrel.execute("insert into strparrem (rem_clt, rem_art, rem_rem) values ('0', 'A', 0)");
        mondrel.execute("insert into strparam (cod_par, num_par, lib_par) values ('D', '101', 'DEPOT PARC'), "
                        "('D', '121', 'DEPOT LILAS'), ('C', '002', 'CLINIQUES')");
        mondrel.execute("update strclient set clt_rgt = '01', clt_rem = '0', clt_rep = '000'");
    }

    // Headers and lines of every confirmations file, as "file:table:year/number/line".
    QStringList allRows() const {
        QStringList rows;
        for (const QString& zone : {QString(), QStringLiteral("KOD")}) {
            const db::Database d = confirmations(zone);
            for (const char* table : {"strcdee", "strcdel"})
                for (db::Recordset rs = d.openRecordset(
                         QStringLiteral("select fac_aa, fac_no, fac_lg from %1 order by rowid").arg(QLatin1String(table)));
                     !rs.eof(); rs.moveNext())
                    rows << (zone.isEmpty() ? QStringLiteral("main") : zone) + ":" + table + ":" + rs.text("fac_aa") +
                                "/" + rs.text("fac_no") + "/" + rs.text("fac_lg");
        }
        return rows;
    }

    // A confirmation of the clinic with one line of its first group, its line entry ended.
    void enterConfirmation(QV_gespose* w, const QString& client) {
        enterHeader(w, client);
        enterLine(w, "IMP100", 0, "1");
        click(w, "Cmdquitlig");
        settle();
    }

    // The clinic's zone changed to KOD on its card, as the operator saves it.
    void moveClinicToZone(const QString& code) {
        auto* card = new master::QV_cltges;
        windows.push_back(card);
        ASSERT_TRUE(card->prepared());
        card->show();
        settle();
        auto* list = grid(card, "DBGrid1");
        int row = -1;
        for (int i = 0; i < list->rowCountShown(); ++i)
            if (list->valueAt(i, QStringLiteral("clt_cod")).toString() == code) row = i;
        ASSERT_GE(row, 0);
        list->setCurrentRecord(row);
        click(card, "CmdModifier");
        type_into(card, "txtzone", "KOD");
        messages->answer(ui::Answer::Yes);
        messages->answer(ui::Answer::Yes);
        click(card, "cmdvalide");
        settle();
        ASSERT_EQ(mondrel.scalar("select clt_zone from strclient where clt_cod = ?", {code}).toString(), "KOD")
            << messages->texts().join(" / ").toStdString();
        card->hide();
        delete card;
        settle();
    }

    // A click with the mouse, as the operator makes it: the press takes the focus first.
    static void mouseClick(QWidget* w, const char* name) {
        auto* b = find<QPushButton>(w, name);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }
};

TEST_P(PoseShownClick, TheClickStopsAtTheNumberBoxsMessage) {
    const ShownCase c = GetParam();
    {
        QV_gespose* entry = open();
        enterConfirmation(entry, "000100");  // 000011, the one desk A shows
        enterConfirmation(entry, "000120");  // 000012, the last
        entry->hide();
        delete entry;
        settle();
    }
    QV_gespose* a = open();
    bool printed = false;
    a->open_print = [&] { printed = true; };
    click(a, "CmdPrecede");
    ASSERT_EQ(text(a, "txtno"), "000011");
    auto* number = find<QLineEdit>(a, "txtno");
    focus_on(number);
    ASSERT_EQ(QApplication::focusWidget(), number);

    switch (c.away) {
    case Away::DeletedElsewhere: {
        QV_gespose* b = open();
        click(b, "CmdPrecede");
        ASSERT_EQ(text(b, "txtno"), "000011");
        messages->answer(ui::Answer::Yes);
        click(b, "cmdsup");
        settle();
        ASSERT_EQ(confirmations().scalar("select count(*) from strcdee where fac_no = '000011'").toInt(), 0);
        b->hide();
        delete b;
        settle();
        break;
    }
    case Away::ZoneChange:
        moveClinicToZone("000100");
        ASSERT_EQ(confirmations("KOD").scalar("select count(*) from strcdee where fac_no = '000011'").toInt(), 1);
        break;
    case Away::OtherNumberTyped:
        break;
    }
    // Desk A comes back to its window, the focus where it was left.
    focus_on(number);
    ASSERT_EQ(QApplication::focusWidget(), number);
    if (c.away == Away::OtherNumberTyped) {
        number->selectAll();
        QTest::keyClicks(number, "12");
    }

    const QStringList before = allRows();
    ASSERT_FALSE(before.isEmpty());
    messages->clear();
    for (int i = 0; i < 4; ++i) messages->answer(ui::Answer::Yes);
    mouseClick(a, c.button);

    EXPECT_EQ(allRows(), before);
    const QString expected = c.away == Away::OtherNumberTyped ? QString() : QStringLiteral("N° inconnu");
    EXPECT_EQ(messages->texts(), expected.isEmpty() ? QStringList{} : QStringList{expected});
    // The window shows where it now stands, browsing: the last confirmation, or the one typed.
    EXPECT_EQ(text(a, "txtno"), "000012");
    EXPECT_TRUE(shown(a, "Frmopt"));
    EXPECT_FALSE(shown(a, "Frment"));
    EXPECT_FALSE(printed);

    // The next click is the operator's own, on what he now sees.
    messages->clear();
    mouseClick(a, c.button);
    if (QString::fromLatin1(c.button) == "cmdsup") {
        EXPECT_EQ(messages->texts(),
                  QStringList{"Etes-vous sûr de vouloir supprimer cette confirmaton de pose ? "});
        EXPECT_FALSE(allRows().join(',').contains("000012"));
    } else if (QString::fromLatin1(c.button) == "CmdModifier") {
        EXPECT_TRUE(shown(a, "Frment"));
        EXPECT_EQ(text(a, "txtno"), "000012");
    } else {
        EXPECT_TRUE(printed);
        EXPECT_EQ(gv().num_deb, "000012");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PoseShownClick,
                         ::testing::Values(ShownCase{Away::DeletedElsewhere, "cmdsup"},
                                           ShownCase{Away::DeletedElsewhere, "CmdModifier"},
                                           ShownCase{Away::DeletedElsewhere, "Cmdedt"},
                                           ShownCase{Away::ZoneChange, "cmdsup"},
                                           ShownCase{Away::ZoneChange, "CmdModifier"},
                                           ShownCase{Away::ZoneChange, "Cmdedt"},
                                           ShownCase{Away::OtherNumberTyped, "cmdsup"},
                                           ShownCase{Away::OtherNumberTyped, "CmdModifier"},
                                           ShownCase{Away::OtherNumberTyped, "Cmdedt"}),
                         case_name);

// The confirmation shown is still in the file: the rule finds it again and the click acts on it,
// with the mouse as with the program's own click after the focus move.
TEST_F(PoseCompany, AClickFromTheNumberBoxActsOnTheConfirmationStillShown) {
    {
        QV_gespose* entry = open();
        for (int i = 0; i < 2; ++i) {
            enterHeader(entry);
            enterLine(entry, "IMP100", 0, "1");
            click(entry, "Cmdquitlig");
        }
        entry->hide();
        delete entry;
        settle();
    }
    QV_gespose* a = open();
    click(a, "CmdPrecede");
    ASSERT_EQ(text(a, "txtno"), "000011");
    focus_on(find<QLineEdit>(a, "txtno"));
    messages->clear();
    messages->answer(ui::Answer::Yes);
    QTest::mouseClick(find<QPushButton>(a, "cmdsup"), Qt::LeftButton);
    settle();
    EXPECT_EQ(messages->texts(), QStringList{"Etes-vous sûr de vouloir supprimer cette confirmaton de pose ? "});
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdee where fac_no = '000011'").toInt(), 0);
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdee where fac_no = '000012'").toInt(), 1);
    // The same through the tests' own click.
    focus_on(find<QLineEdit>(a, "txtno"));
    ASSERT_EQ(text(a, "txtno"), "000012");
    click(a, "CmdModifier");
    EXPECT_TRUE(shown(a, "Frment"));
}

// A button's access key pressed while the number box has the focus acts as a click does: with
// another confirmation's number typed over the one shown, the box's rule shows that one and the
// key stops there; with the number shown left as it stands, the key acts on the one shown.
// ("Supprimer" shares its letter with "Suivant": its key only moves the focus.)
struct PoseKeyCase {
    char key;  // with Alt
    bool otherTyped;
};

class PoseKey : public PoseCompany, public ::testing::WithParamInterface<PoseKeyCase> {};

TEST_P(PoseKey, ActsOnlyOnTheConfirmationShown) {
    const PoseKeyCase c = GetParam();
    {
        QV_gespose* entry = open();
        for (int i = 0; i < 2; ++i) {
            enterHeader(entry);
            enterLine(entry, "IMP100", 0, "1");
            click(entry, "Cmdquitlig");
        }
        entry->hide();
        delete entry;
        settle();
    }
    auto count = [this] {
        const db::Database d = confirmations();
        return d.scalar("select count(*) from strcdee").toInt() * 1000 + d.scalar("select count(*) from strcdel").toInt();
    };
    QV_gespose* a = open();
    bool printed = false;
    a->open_print = [&] { printed = true; };
    click(a, "CmdPrecede");
    ASSERT_EQ(text(a, "txtno"), "000011");
    auto* number = find<QLineEdit>(a, "txtno");
    focus_on(number);
    ASSERT_EQ(QApplication::focusWidget(), number);
    if (c.otherTyped) {
        number->selectAll();
        QTest::keyClicks(number, "12");
    }
    const int before = count();
    ASSERT_EQ(before / 1000, 2);
    messages->clear();
    for (int i = 0; i < 4; ++i) messages->answer(ui::Answer::Yes);
    QTest::keyClick(number, c.key, Qt::AltModifier);
    for (QPushButton* b : a->findChildren<QPushButton*>())
        ASSERT_TRUE(QTest::qWaitFor([&] { return !b->isDown(); }, 10000)) << b->objectName().toStdString();
    settle();

    EXPECT_EQ(count(), before);
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(text(a, "txtno"), c.otherTyped ? "000012" : "000011");
    EXPECT_EQ(printed, c.key == 'e' && !c.otherTyped);
    if (printed) EXPECT_EQ(gv().num_deb, "000011");
    EXPECT_EQ(shown(a, "Frment"), c.key == 'm' && !c.otherTyped);
}

INSTANTIATE_TEST_SUITE_P(Cases, PoseKey,
                         ::testing::Values(PoseKeyCase{'e', true}, PoseKeyCase{'m', true}, PoseKeyCase{'s', true},
                                           PoseKeyCase{'e', false}, PoseKeyCase{'m', false}),
                         [](const ::testing::TestParamInfo<PoseKeyCase>& info) {
                             return std::string("Alt") + info.param.key + (info.param.otherTyped ? "_OtherTyped" : "_Shown");
                         });

}  // namespace
}  // namespace kv::test::pose
