// The shipping follow-up driven as the shipping department uses it: the list by state and
// criteria, a note taken in charge and handed to the edition, and the refusals.
#include "platform/ui/dateedit.h"
#include "tests/documents/expedition_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using kv::gv;
using kv::test::click;
using kv::test::find;
using kv::test::kNoDate;
using kv::test::ScriptedMessages;
using kv::test::type_into;
using kv::ui::Answer;
using kv::ui::DataGrid;

namespace {

// Six notes are written before each test, so that every state of the list has something to show.
// The window is not opened here: each test calls open() itself, after adding any further records
// or removing what it wants absent.
class ExpeditionWindow : public kv::test::ShippingFixture {
protected:
    void SetUp() override {
        ShippingFixture::SetUp();
        // Waiting, taken in charge (two, dated out of order), shipped, not sent to shipping,
        // and one waiting by its take-in-charge date that already carries a shipping date.
        record("BL", "000101", "000042", "CLINIQUE DU PARC", "05/03/2026");
        // The arguments are type, number, client code, client name and document date, then the
        // take-in-charge and shipping dates. 000102 is written before 000103 but has the later
        // document date, 04/03 against 02/03, so a list in number or insertion order fails the
        // checks.
        record("BT", "000102", "000042", "CLINIQUE DU PARC", "04/03/2026", "06/03/2026");
        record("BL", "000103", "000317", "HOPITAL NORD ORTHOPEDIE", "02/03/2026", "03/03/2026");
        record("BL", "000104", "000317", "HOPITAL NORD ORTHOPEDIE", "01/03/2026", "02/03/2026", "03/03/2026");
        // 01/01/2999 stands in both date columns and is handled as a filled date: the note is
        // listed with the shipped ones and stays out of those taken in charge.
        record("BT", "000105", "000500", "CENTRE ORTHO SUD", "03/03/2026", "01/01/2999", "01/01/2999");
        record("BL", "000106", "000500", "CENTRE ORTHO SUD", "06/03/2026", kNoDate, "09/03/2026");
    }
    void choose(const char* option) {
        // Goes through the option's object name and settles before returning, so that the grid
        // read next already holds the list of the new state.
        click(window, QString::fromLatin1(option));
        kv::test::settle();
    }
    // Gives the numbers in displayed order, so comparing with it checks content and sort at once.
    // The type is not included: a BL and a BT sharing a number look the same here, and rowOf is
    // needed to tell them apart.
    QStringList numbers(const char* gridName) { return column(gridName, "exp_numero"); }
};

TEST_F(ExpeditionWindow, OpensOnTheNotesTakenInChargeByDocumentDate) {
    // Created before open() so that messages raised while the window opens are recorded too; the
    // last check of the test relies on that.
    ScriptedMessages m;
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Le Suivi des expéditions"));
    EXPECT_TRUE(find<QRadioButton>(window, QStringLiteral("Option1_1"))->isChecked());
    EXPECT_TRUE(grid("DBGrid2")->isVisible());
    EXPECT_FALSE(grid("DBGrid1")->isVisible());
    EXPECT_EQ(find<QLabel>(window, QStringLiteral("DBGrid2_caption"))->text(),
              QStringLiteral("PRIS EN CHARGE POUR EXPEDITION"));
    // 000103 is dated 02/03/2026 and 000102 04/03/2026. 000104 and 000105 also have a
    // take-in-charge date but are left out because they carry a shipping date.
    EXPECT_EQ(numbers("DBGrid2"), QStringList({"000103", "000102"}));
    // An unused date criterion reads as the blank date pattern, not as an empty string.
    EXPECT_EQ(find<kv::ui::DateEdit>(window, QStringLiteral("Mskdat_charg"))->text(), kNoDate);
    EXPECT_FALSE(find<QWidget>(window, QStringLiteral("Frame1"))->isVisible());
    // The sort keys and the handler's initials are bound but not shown.
    EXPECT_TRUE(grid("DBGrid2")->isColumnHidden(9));
    EXPECT_TRUE(grid("DBGrid2")->isColumnHidden(12));
    EXPECT_FALSE(grid("DBGrid2")->isColumnHidden(8));
    EXPECT_TRUE(m.texts().isEmpty());
}

TEST_F(ExpeditionWindow, EachStateListsItsRecordsInTheFollowUpGrid) {
    ScriptedMessages m;
    open();
    // The expected lists follow the document date. For Option1_4 that runs from 000104 on
    // 01/03/2026 to 000106 on 06/03/2026. 000106 is expected under both Option1_0 and Option1_3,
    // since the first looks at the missing take-in-charge date and the second at the shipping
    // date.
    const struct {
        const char* option;
        QStringList expected;
    } cases[] = {
        {"Option1_0", {"000101", "000106"}},
        {"Option1_3", {"000104", "000105", "000106"}},  // "01/01/2999" counts as shipped
        {"Option1_4", {"000104", "000103", "000105", "000102", "000101", "000106"}},
    };
    for (const auto& c : cases) {
        choose(c.option);
        EXPECT_TRUE(grid("DBGrid1")->isVisible()) << c.option;
        EXPECT_FALSE(grid("DBGrid2")->isVisible()) << c.option;
        EXPECT_EQ(numbers("DBGrid1"), c.expected) << c.option;
    }
    // Going back to the opening state must swap the grids again: this state is shown in DBGrid2,
    // the three others in DBGrid1.
    choose("Option1_1");
    EXPECT_TRUE(grid("DBGrid2")->isVisible());
    EXPECT_EQ(numbers("DBGrid2"), QStringList({"000103", "000102"}));
}

TEST_F(ExpeditionWindow, CriteriaNarrowTheList) {
    ScriptedMessages m;
    open();
    // Option1_4 puts no condition on the state, so whatever drops out of the list from here on was
    // removed by a criterion.
    choose("Option1_4");
    // A short numeric code is padded to six digits, in the box and in the condition.
    type_into(window, QStringLiteral("selcode"), QStringLiteral(" 42"));
    EXPECT_EQ(find<QLineEdit>(window, QStringLiteral("selcode"))->text(), QStringLiteral("000042"));
    EXPECT_EQ(numbers("DBGrid1"), QStringList({"000102", "000101"}));
    // Emptying the box lifts the condition and brings back all six notes; it is not padded to
    // 000000.
    type_into(window, QStringLiteral("selcode"), QString());
    EXPECT_EQ(numbers("DBGrid1").size(), 6);

    // A leading "%" switches from "begins with" to "contains", and blanks right after it are
    // dropped, so "%  PARC" finds CLINIQUE DU PARC. "ORTHO" without it finds nothing, as no client
    // name starts that way. The quote in "CLI'NIQUE" must give an empty list and no error message.
    const struct {
        const char* typed;
        QStringList expected;
    } names[] = {
        {"%", {"000104", "000103", "000105", "000102", "000101", "000106"}},
        {"%ortho", {"000104", "000103", "000105", "000106"}},  // contains, letter case ignored
        {"%  PARC", {"000102", "000101"}},
        {"HOPITAL", {"000104", "000103"}},                      // begins with
        {"ORTHO", {}},
        {"50%", {}},                                            // a "%" inside is a plain character
        {"CLI'NIQUE", {}},
    };
    for (const auto& n : names) {
        type_into(window, QStringLiteral("selnom"), QString::fromUtf8(n.typed));
        EXPECT_EQ(numbers("DBGrid1"), n.expected) << n.typed;
    }
    // A blank typed at the end is removed at once.
    type_into(window, QStringLiteral("selnom"), QStringLiteral("CENTRE "));
    EXPECT_EQ(find<QLineEdit>(window, QStringLiteral("selnom"))->text(), QStringLiteral("CENTRE"));
    EXPECT_EQ(numbers("DBGrid1"), QStringList({"000105", "000106"}));
    // The name is cleared before the dates are tried, because the criteria add up: left at CENTRE
    // it would hide 000103.
    type_into(window, QStringLiteral("selnom"), QString());

    // A take-in-charge day, then a shipping day.
    type_into(window, QStringLiteral("Mskdat_charg"), QStringLiteral("03032026"));
    EXPECT_EQ(numbers("DBGrid1"), QStringList({"000103"}));
    // Cleared first for the same reason: 000106, the note shipped on 09/03/2026, has no
    // take-in-charge date and could not pass both conditions.
    type_into(window, QStringLiteral("Mskdat_charg"), QString());
    type_into(window, QStringLiteral("Mskdat_exp"), QStringLiteral("09032026"));
    EXPECT_EQ(numbers("DBGrid1"), QStringList({"000106"}));
    EXPECT_TRUE(m.texts().isEmpty());
}

// A day the calendar lacks, typed in a date criterion and left with Tab, is refused with the
// box named; the focus stays in the box with the date as typed. A real day narrows the list.
TEST_F(ExpeditionWindow, AnImpossibleDateCriterionIsRefusedWhenItsBoxIsLeft) {
    ScriptedMessages m;
    open();
    choose("Option1_4");
    // The cases share one window and run in order. 2026 is not a leap year, so 29/02 is refused
    // like 31/02, and 00/13 fails on both day and month. The third case shows that the box still
    // accepts a real day after two refusals.
    const struct {
        const char* box;
        const char* typed;
        const char* refusal;  // empty: taken
    } cases[] = {
        {"Mskdat_charg", "31022026", "Date invalide (date  de prise en charge) : le 31/02/2026 n'existe pas."},
        {"Mskdat_charg", "00132026", "Date invalide (date  de prise en charge) : le 00/13/2026 n'existe pas."},
        {"Mskdat_charg", "03032026", ""},
        {"Mskdat_exp", "29022026", "Date invalide (date  d'expédition) : le 29/02/2026 n'existe pas."},
    };
    for (const auto& c : cases) {
        // The helper is given the message recorder as well, since it has to check the refusal text
        // or, when that is empty, that nothing was said.
        kv::test::expect_date_left(window, QString::fromLatin1(c.box), QString::fromLatin1(c.typed),
                                   QString::fromUtf8(c.refusal), m);
        // An empty refusal marks an accepted date, the one case where the list is expected to have
        // narrowed.
        if (!*c.refusal) {
            EXPECT_EQ(numbers("DBGrid1"), QStringList({"000103"}));
        }
    }
}

TEST_F(ExpeditionWindow, TakingADeliveryNoteInChargeDatesItAndHandsItToTheEdition) {
    ScriptedMessages m;
    open();
    gv().num_orig.clear();
    choose("Option1_0");
    // Kept to prove that the update touches the chosen note only; 000103 already has a
    // take-in-charge date that a wider update would overwrite.
    const QString before103 = field("BL", "000103", "exp_date_charge");
    // The answer is queued before the row is activated, because the question is asked and answered
    // inside activateRow.
    m.answer(Answer::Yes);
    const int row = rowOf("DBGrid1", "BL", "000101");
    // Stops the test when the note is not listed, so that an invalid row is never activated.
    ASSERT_GE(row, 0);
    grid("DBGrid1")->activateRow(row);

    ASSERT_EQ(m.texts(), QStringList({"Voulez-vous prendre en charge cette expédition ? "}));
    EXPECT_EQ(m.messages()[0].buttons, kv::ui::Buttons::YesNo);
    EXPECT_EQ(m.messages()[0].icon, kv::ui::Icon::Question);
    const QDate d = QDate::currentDate();
    EXPECT_EQ(field("BL", "000101", "exp_date_charge"), d.toString(QStringLiteral("dd/MM/yyyy")));
    // The date is written twice: as displayed and as year, month, day for sorting. 07/03/2026 is
    // stored as 20260307, whose text order is also its date order.
    EXPECT_EQ(field("BL", "000101", "exp_date_charge_tri"), d.toString(QStringLiteral("yyyyMMdd")));
    // Taking in charge is not shipping: the shipping date must stay blank, or the note would leave
    // the state it has just entered.
    EXPECT_EQ(field("BL", "000101", "exp_date_exp"), kNoDate);
    EXPECT_EQ(field("BL", "000103", "exp_date_charge"), before103);
    // The reprint hand-off.
    EXPECT_EQ(gv().typ_doc, QStringLiteral("LIV"));
    EXPECT_EQ(gv().num_doc, QStringLiteral("000101"));
    // The first and last numbers are the same, so the range handed over covers this note alone.
    EXPECT_EQ(gv().num_deb, QStringLiteral("000101"));
    EXPECT_EQ(gv().num_fin, QStringLiteral("000101"));
    EXPECT_EQ(gv().mode_edt, QStringLiteral("XXX"));
    EXPECT_TRUE(kv::WindowRegistry::instance().requests().contains(QStringLiteral("QV_docedt")));
    // The list has gone to the notes taken in charge, the new one among them.
    EXPECT_TRUE(find<QRadioButton>(window, QStringLiteral("Option1_1"))->isChecked());
    EXPECT_TRUE(grid("DBGrid2")->isVisible());
    // 000101 comes last because of its document date, 05/03/2026, although it has the lowest
    // number.
    EXPECT_EQ(numbers("DBGrid2"), QStringList({"000103", "000102", "000101"}));
}

TEST_F(ExpeditionWindow, ATransferNoteIsHandedAsATransferNote) {
    ScriptedMessages m;
    // Written before open(), so that the first filling of the list can already find it.
    record("BT", "000207", "000042", "CLINIQUE DU PARC", "07/03/2026");
    open();
    choose("Option1_4");
    m.answer(Answer::Yes);
    grid("DBGrid1")->activateRow(rowOf("DBGrid1", "BT", "000207"));
    // The type of the record decides the code handed over: BT gives BTR, where the BL of the
    // previous test gave LIV. The other values follow the same path.
    EXPECT_EQ(gv().typ_doc, QStringLiteral("BTR"));
    EXPECT_EQ(gv().num_doc, QStringLiteral("000207"));
    EXPECT_EQ(gv().mode_edt, QStringLiteral("XXX"));
    EXPECT_EQ(field("BT", "000207", "exp_date_charge"), today());
}

TEST_F(ExpeditionWindow, NoLeavesRecordAndContextAndShowsTheNoteAlone) {
    ScriptedMessages m;
    open();
    choose("Option1_0");
    // The context is filled with values that taking a note in charge would never produce, so a
    // write made before the answer is read would show.
    gv().typ_doc = QStringLiteral("FAC");
    gv().num_doc = QStringLiteral("000900");
    gv().mode_edt = QStringLiteral("EDT");
    const QString before = snapshot();
    m.answer(Answer::No);
    grid("DBGrid1")->activateRow(rowOf("DBGrid1", "BL", "000101"));
    EXPECT_EQ(m.texts(), QStringList({"Voulez-vous prendre en charge cette expédition ? "}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(gv().typ_doc, QStringLiteral("FAC"));
    EXPECT_EQ(gv().num_doc, QStringLiteral("000900"));
    EXPECT_EQ(gv().mode_edt, QStringLiteral("EDT"));
    EXPECT_FALSE(kv::WindowRegistry::instance().requests().contains(QStringLiteral("QV_docedt")));
    // 000106 is also waiting, yet only the refused note remains listed: after the question the
    // grid is narrowed to the record concerned, while the option stays as it was.
    EXPECT_EQ(numbers("DBGrid1"), QStringList({"000101"}));
    EXPECT_TRUE(find<QRadioButton>(window, QStringLiteral("Option1_0"))->isChecked());
}

TEST_F(ExpeditionWindow, RefusalsWriteNothing) {
    ScriptedMessages m;
    open();
    // One snapshot serves all cases, as none of them may change a record.
    const QString before = snapshot();
    struct Case {
        const char* option;
        const char* type;
        const char* number;
        QStringList messages;
        bool listTakenInCharge;
    };
    // The shipping date is tested before the take-in-charge date. 000105 has both and gets the
    // "expédié" message, and 000106 gets it even from the waiting list. 000102 has only the
    // take-in-charge date, so it leads silently to the list of notes taken in charge.
    const Case cases[] = {
        // Shipped (also the notes not sent to shipping): refused.
        {"Option1_3", "BT", "000105", {"ce document a été expédié"}, false},
        {"Option1_3", "BL", "000104", {"ce document a été expédié"}, false},
        {"Option1_0", "BL", "000106", {"ce document a été expédié"}, false},
        // Already taken in charge: no question, nothing written, nothing printed.
        {"Option1_4", "BT", "000102", {}, true},
    };
    for (const Case& c : cases) {
        m.clear();
        // Clicking the option again must refill the list even when it is already checked: the
        // first case leaves 000105 alone in the grid, and the second needs 000104 under the same
        // Option1_3.
        choose(c.option);
        const int row = rowOf("DBGrid1", QString::fromLatin1(c.type), QString::fromLatin1(c.number));
        ASSERT_GE(row, 0) << c.number;
        grid("DBGrid1")->activateRow(row);
        EXPECT_EQ(m.texts(), c.messages) << c.number;
        EXPECT_EQ(snapshot(), before) << c.number;
        EXPECT_FALSE(kv::WindowRegistry::instance().requests().contains(QStringLiteral("QV_docedt")));
        EXPECT_EQ(find<QRadioButton>(window, QStringLiteral("Option1_1"))->isChecked(), c.listTakenInCharge)
            << c.number;
        if (!c.listTakenInCharge) {
            EXPECT_EQ(numbers("DBGrid1"), QStringList({QString::fromLatin1(c.number)}));
        }
    }
    // Still empty after all the cases, so no refusal prepared an edition, not even partly.
    EXPECT_TRUE(gv().mode_edt.isEmpty());
}

TEST_F(ExpeditionWindow, ARecordDeletedMeanwhileIsReported) {
    ScriptedMessages m;
    open();
    choose("Option1_0");
    // The row is looked up before the deletion, since the test needs a grid that still shows a
    // record the database has lost.
    const int row = rowOf("DBGrid1", "BL", "000101");
    expedition.execute(QStringLiteral("delete from strexpedition where exp_numero = '000101'"));
    // The record is read again on activation. Finding none gives the report instead of the
    // question, so no answer is queued, and the refreshed grid ends up empty.
    grid("DBGrid1")->activateRow(row);
    EXPECT_EQ(m.texts(), QStringList({"veuillez relancer la logiciel. Un problème est survenu"}));
    EXPECT_EQ(grid("DBGrid1")->rowCountShown(), 0);
}

TEST_F(ExpeditionWindow, TheRecordIsMatchedOnTypeAndNumber) {
    ScriptedMessages m;
    // A transfer note and a delivery note share a number: one waits, the other was taken in charge.
    record("BT", "000300", "000042", "CLINIQUE DU PARC", "07/03/2026");
    // Had the update been made on the number alone, this 08/03/2026 would be replaced by today's
    // date.
    record("BL", "000300", "000317", "HOPITAL NORD ORTHOPEDIE", "07/03/2026", "08/03/2026");
    open();
    choose("Option1_0");
    m.answer(Answer::Yes);
    grid("DBGrid1")->activateRow(rowOf("DBGrid1", "BT", "000300"));
    EXPECT_EQ(m.texts(), QStringList({"Voulez-vous prendre en charge cette expédition ? "}));
    EXPECT_EQ(field("BT", "000300", "exp_date_charge"), today());
    EXPECT_EQ(field("BL", "000300", "exp_date_charge"), QStringLiteral("08/03/2026"));
    EXPECT_EQ(gv().typ_doc, QStringLiteral("BTR"));
}

TEST_F(ExpeditionWindow, ADoubleClickInTheTakenInChargeGridDoesNothing) {
    ScriptedMessages m;
    open();
    const QString before = snapshot();
    // Row 0 is 000103. No answer is queued because no question may be asked: notes are taken in
    // charge from DBGrid1 only.
    grid("DBGrid2")->activateRow(0);
    EXPECT_TRUE(m.texts().isEmpty());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(numbers("DBGrid2"), QStringList({"000103", "000102"}));
}

TEST_F(ExpeditionWindow, AMissingShippingFileIsReportedAndTheWindowStays) {
    ScriptedMessages m;
    // The fixture's own connection is closed first, since an open file cannot be removed on every
    // platform.
    expedition.close();
    ASSERT_TRUE(QFile::remove(inst.data() + QStringLiteral("expedition.mdb")));
    open();
    // The failure is reported once, while opening, and does not prevent the window from being
    // shown.
    EXPECT_EQ(m.messages().size(), 1u);
    EXPECT_TRUE(window->isVisible());
    choose("Option1_4");  // nothing to list, and no second report
    EXPECT_EQ(m.messages().size(), 1u);
}

}  // namespace

namespace {

TEST(ExpeditionCriteria, ClientCodeIsTrimmedAndANumberPaddedToSixDigits) {
    // Padding needs digits only: "4 2" keeps its inner blank and stays as typed, as does "C00042".
    // Seven digits are not cut, and blanks alone become empty rather than 000000, which would be a
    // condition instead of none.
    const std::pair<const char*, const char*> cases[] = {
        {" 42 ", "000042"}, {"000042", "000042"}, {"1234567", "1234567"}, {"C00042", "C00042"},
        {"4 2", "4 2"},     {"", ""},             {"   ", ""},
    };
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(kv::documents::shipping_client_code(QString::fromLatin1(typed)), QString::fromLatin1(shown)) << typed;
}

}  // namespace
