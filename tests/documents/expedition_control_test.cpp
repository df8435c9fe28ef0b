// The shipping control of one day: the transfer and delivery notes of the day against their
// shipping records, per zone number band and shipping state.
#include "documents/expedition_control.h"
#include "platform/ui/dateedit.h"
#include "tests/documents/expedition_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

using kv::documents::control_band;
using kv::documents::control_query;
using kv::documents::ControlFilter;
using kv::gv;
using kv::test::click;
using kv::test::find;
using kv::test::kNoDate;
using kv::test::ScriptedMessages;
using kv::test::type_into;

namespace {

// Both bounds of a band are exclusive. 110000 closes BEX and opens KOD, so a note with exactly
// that number belongs to neither. FIQ has an empty upper bound, which stands for no upper limit,
// and "000" spans 000000 to 999999 for all zones.
TEST(ExpeditionControlBands, BoundsAreExcludedAndUnknownZonesHaveNone) {
    const struct {
        const char* zone;
        const char* above;
        const char* below;
    } cases[] = {{"000", "000000", "999999"}, {"BEX", "010000", "110000"}, {"KOD", "110000", "210000"},
                 {"ZOT", "710000", "810000"}, {"WYN", "810000", "910000"}, {"FIQ", "910000", ""}};
    for (const auto& c : cases) {
        const auto band = control_band(QString::fromLatin1(c.zone));
        ASSERT_TRUE(band.has_value()) << c.zone;
        EXPECT_EQ(band->above, QString::fromLatin1(c.above)) << c.zone;
        EXPECT_EQ(band->below, QString::fromLatin1(c.below)) << c.zone;
    }
    // A zone without a band gives an empty optional, not a band that matches everything. The
    // lookup is exact: "kod" in lower case, the empty text and the shortened "00" find nothing,
    // and neither does LYO, although the fixture below gives it a label like a real zone.
    for (const char* unknown : {"LYO", "kod", "", "00", "X"})
        EXPECT_FALSE(control_band(QString::fromLatin1(unknown)).has_value()) << unknown;
}

// Adds a day of notes to the shipping company: six header rows dated today, four of them with a
// shipping record, plus rows that must stay out. The expected lists and the count of 6 in the
// tests below depend on this exact set, so a note added here changes nearly all of them.
class ExpeditionControl : public kv::test::ShippingFixture {
protected:
    void SetUp() override {
        // The base set-up comes first: it signs in and opens the shipping database that record()
        // writes to.
        ShippingFixture::SetUp();
        kv::db::Database mondrel = inst.open(QStringLiteral("mondrel.mdb"));
        // The zones go in out of order on purpose: the combo is expected to list BEX first and LYO
        // last. LYO has a label here but no number band, which is the case of a zone that can be
        // chosen and lists nothing.
        for (const auto& [code, label] : {std::pair{"KOD", "Zone Kodiak"}, std::pair{"BEX", "Zone Bexley"},
                                          std::pair{"LYO", "Zone Lyon"}})
            mondrel.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('Z', ?, ?)"),
                            {QString::fromUtf8(code), QString::fromUtf8(label)});
        // Read once and kept, so that the notes, their records and the expected rows all carry the
        // same text.
        day = today();
        // Today's notes: transfer notes and delivery notes, in several bands.
        note("bontrs.mdb", "110000", "000042", "CLINIQUE DU PARC", day);  // a bound: no zone band
        note("bontrs.mdb", "120005", "000042", "CLINIQUE DU PARC", day);
        // The listing shows the first 20 characters of a name in two columns of ten: "CENTRE HOS"
        // and "PITALIER O". The last five, "RTHOP", do not appear.
        note("bontrs.mdb", "000300", "000500", "CENTRE HOSPITALIER ORTHOP", day);  // 25 characters
        note("bonliv.mdb", "000300", "000317", "POLYCLINIQUE", day);  // same number as a transfer note
        // With exactly ten characters the first half takes the whole name, and the second half is
        // expected as a single blank, not as an empty text.
        note("bonliv.mdb", "115000", "000317", "ORTHOPEDIE", day);    // exactly 10 characters
        note("bonliv.mdb", "950001", "000600", "CLINIQUE SAINT-JEAN", day);
        // Other days and rows that are not headers stay out.
        note("bonliv.mdb", "000299", "000317", "POLYCLINIQUE", QStringLiteral("01/01/2026"));
        kv::db::Database liv = inst.open(QStringLiteral("bonliv.mdb"));
        // Same number, year and day as the delivery note above, but its fac_lg is 'F01' where
        // note() writes 'ENT'. If the control took it for a header, 000300 would be listed three
        // times and the day would count seven rows.
        liv.execute(QStringLiteral("insert into strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_datf) "
                                   "values ('2026', '000300', 'F01', '000317', 'SOUS-ENTETE', ?)"),
                    {day});
        // Shipping records: the transfer note 000300 waits, the delivery note of the same number
        // was taken in charge; 120005 waits; 115000 was not sent; 110000 and 950001 have none.
        record("BT", "000300", "000500", "CENTRE HOSPITALIER ORTHOP", day);
        record("BL", "000300", "000317", "POLYCLINIQUE", day, QStringLiteral("02/01/2026"));
        record("BT", "120005", "000042", "CLINIQUE DU PARC", day);
        // 01/01/2999 in both dates is how a record says that the note was not sent. It is neither
        // waiting nor taken in charge, so both of those lists must leave it out.
        record("BL", "115000", "000317", "ORTHOPEDIE", day, QStringLiteral("01/01/2999"), QStringLiteral("01/01/2999"));
    }
    // The control is a frame inside the follow-up window, so the window is opened first and the
    // button clicked after. The tests create their ScriptedMessages before this call, so that a
    // message raised during the opening is already caught.
    void openControl() {
        open();
        click(window, QStringLiteral("Cmdcontrole"));
        kv::test::settle();
    }
    // Gives one text per shown row, in column order. The field names do not tell the content:
    // num_cde holds the client number, num_liv and dat_liv the two halves of the name, dat_cde the
    // note's date or INCONNU when it has no record, and dat_vte the date it was taken in charge.
    QStringList rows() {
        QStringList out;
        kv::ui::DataGrid* g = grid("DBGrid3");
        for (int r = 0; r < g->rowCountShown(); ++r) {
            QStringList cells;
            for (const char* f : {"num_bt", "num_cde", "num_liv", "dat_liv", "dat_cde", "dat_vte"})
                cells << g->valueAt(r, QString::fromLatin1(f)).toString();
            out << cells.join(u'|');
        }
        return out;
    }
    QString caption() { return find<QLabel>(window, QStringLiteral("DBGrid3_caption"))->text(); }
    QString day;
};

TEST_F(ExpeditionControl, OpeningListsTodaysNotesOfAllZonesWithTheirShippingRecords) {
    ScriptedMessages m;
    openControl();
    EXPECT_TRUE(find<QGroupBox>(window, QStringLiteral("Frame1"))->isVisible());
    EXPECT_EQ(find<QGroupBox>(window, QStringLiteral("Frame1"))->title(),
              QStringLiteral("CONTROLE  DES BT ET DES EXPEDITIONS"));
    EXPECT_EQ(find<kv::ui::DateEdit>(window, QStringLiteral("Mskdate"))->text(), day);
    auto* zones = find<QComboBox>(window, QStringLiteral("Combo1"));
    EXPECT_EQ(zones->currentText(), QStringLiteral("000 # Toutes les zones"));
    // The entry for all zones comes first, then the three zones of strparam in code order.
    ASSERT_EQ(zones->count(), 4);
    EXPECT_EQ(zones->itemText(1), QStringLiteral("BEX # Zone Bexley"));
    EXPECT_EQ(zones->itemText(3), QStringLiteral("LYO # Zone Lyon"));
    EXPECT_TRUE(find<QRadioButton>(window, QStringLiteral("Option2_0"))->isChecked());
    EXPECT_EQ(caption(), QStringLiteral(" BONS DE TRANSFERT- ZONE : 000"));
    // Both kinds mixed, in number order; each note with its own record (a transfer note and a
    // delivery note of the same number do not share one); the name in two halves of ten.
    EXPECT_EQ(rows(), QStringList({
                          "000300|000500|CENTRE HOS|PITALIER O|" + day + "|" + kNoDate,
                          "000300|000317|POLYCLINIQ|UE|" + day + "|02/01/2026",
                          "110000|000042|CLINIQUE D|U PARC|INCONNU| ",
                          "115000|000317|ORTHOPEDIE| |" + day + "|01/01/2999",
                          "120005|000042|CLINIQUE D|U PARC|" + day + "|" + kNoDate,
                          "950001|000600|CLINIQUE S|AINT-JEAN|INCONNU| ",
                      }));
    EXPECT_TRUE(m.texts().isEmpty());
}

// Option2_1 keeps the notes without a record and Option2_2 those still waiting. Changing the
// option filters the rows already in the work table, while typing a date builds that table again
// from the notes and records.
TEST_F(ExpeditionControl, TheStateFilterOnlyQueriesTheTableAgain) {
    ScriptedMessages m;
    openControl();
    click(window, QStringLiteral("Option2_1"));
    EXPECT_EQ(column("DBGrid3", "num_bt"), QStringList({"110000", "950001"}));
    EXPECT_EQ(column("DBGrid3", "dat_cde"), QStringList({"INCONNU", "INCONNU"}));
    click(window, QStringLiteral("Option2_2"));
    EXPECT_EQ(column("DBGrid3", "num_bt"), QStringList({"000300", "120005"}));
    // The client tells the two notes 000300 apart: 000500 is the waiting transfer note, whereas
    // the delivery note of client 000317 was taken in charge and is left out.
    EXPECT_EQ(column("DBGrid3", "num_cde"), QStringList({"000500", "000042"}));
    // A take-in-charge elsewhere shows at the next rebuild only.
    expedition.execute(QStringLiteral("update strexpedition set exp_date_charge = ? where exp_numero = '120005'"),
                       {day});
    // The choice goes to all notes and back because a click on a radio button that is already
    // checked changes nothing. The list must still hold 120005 after a real change of filter.
    click(window, QStringLiteral("Option2_0"));
    click(window, QStringLiteral("Option2_2"));
    EXPECT_EQ(column("DBGrid3", "num_bt"), QStringList({"000300", "120005"}));
    // Types the same day again as digits only: 05/03/2026 becomes 05032026. The date is unchanged,
    // but the rebuild reads the records afresh, so 120005 now has its date and leaves the waiting
    // list.
    type_into(window, QStringLiteral("Mskdate"), day.left(2) + day.mid(3, 2) + day.right(4));
    EXPECT_EQ(column("DBGrid3", "num_bt"), QStringList({"000300"}));
    // The choice stays for the next opening of the control.
    click(window, QStringLiteral("cmdsortir"));
    click(window, QStringLiteral("Cmdcontrole"));
    EXPECT_TRUE(find<QRadioButton>(window, QStringLiteral("Option2_2"))->isChecked());
    EXPECT_EQ(column("DBGrid3", "num_bt"), QStringList({"000300"}));
}

// What the listing shows on screen under its column captions, row by row.
QStringList shown_rows(kv::ui::DataGrid* g) {
    // Reads the display text of every model column, whereas rows() above asks for six fields by
    // name. A value that is right in the table but shown differently on screen is caught only
    // here.
    QStringList out;
    const QAbstractItemModel* model = g->model();
    for (int r = 0; r < g->rowCountShown(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->data(model->index(r, c), Qt::DisplayRole).toString();
        out << cells.join(u'|');
    }
    return out;
}

// A note recorded and still waiting reads "__/__/____" under "Pris en charge"; a note without
// record reads a blank there, a note taken in charge its date.
TEST_F(ExpeditionControl, AWaitingNoteShowsTheEmptyDateUnderPrisEnCharge) {
    ScriptedMessages m;
    openControl();
    kv::ui::DataGrid* g = grid("DBGrid3");
    // The expected rows carry the date in the sixth place, index 5, so the test stops here if that
    // column is no longer the one it is about.
    ASSERT_EQ(g->model()->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Pris en charge"));
    EXPECT_EQ(shown_rows(g), QStringList({
                                 "000300|000500|CENTRE HOS|PITALIER O|" + day + "|__/__/____",
                                 "000300|000317|POLYCLINIQ|UE|" + day + "|02/01/2026",
                                 "110000|000042|CLINIQUE D|U PARC|INCONNU| ",
                                 "115000|000317|ORTHOPEDIE| |" + day + "|01/01/2999",
                                 "120005|000042|CLINIQUE D|U PARC|" + day + "|__/__/____",
                                 "950001|000600|CLINIQUE S|AINT-JEAN|INCONNU| ",
                             }));
    click(window, QStringLiteral("Option2_2"));
    EXPECT_EQ(shown_rows(g), QStringList({
                                 "000300|000500|CENTRE HOS|PITALIER O|" + day + "|__/__/____",
                                 "120005|000042|CLINIQUE D|U PARC|" + day + "|__/__/____",
                             }));
    EXPECT_TRUE(m.texts().isEmpty());
}

// Each zone is typed as its bare code, although the list entries read like "KOD # Zone Kodiak".
// BEX comes out empty because 000300 lies below 010000 and 110000 is its excluded upper bound.
// "000" comes last, to show that the full list returns after empty ones.
TEST_F(ExpeditionControl, AZoneListsItsBandOnly) {
    ScriptedMessages m;
    openControl();
    const struct {
        const char* typed;
        const char* code;
        QStringList numbers;
    } cases[] = {
        {"KOD", "KOD", {"115000", "120005"}},  // above 110000 and below 210000: 110000 is in no band
        {"FIQ", "FIQ", {"950001"}},
        {"BEX", "BEX", {}},
        {"LYO", "LYO", {}},                    // a zone without a band lists nothing
        {"000", "000", {"000300", "000300", "110000", "115000", "120005", "950001"}},
    };
    for (const auto& c : cases) {
        type_into(window, QStringLiteral("Combo1"), QString::fromLatin1(c.typed));
        EXPECT_EQ(caption(), QStringLiteral(" BONS DE TRANSFERT- ZONE : ") + QString::fromLatin1(c.code)) << c.typed;
        EXPECT_EQ(column("DBGrid3", "num_bt"), c.numbers) << c.typed;
    }
    EXPECT_TRUE(m.texts().isEmpty());
}

TEST_F(ExpeditionControl, ADayWithoutNotesEmptiesTheWorkTable) {
    ScriptedMessages m;
    openControl();
    // Rows are counted in the work table itself as well as in the grid, which proves that they
    // were removed and not just hidden by a filter. Six is the number of headers dated today.
    kv::db::Database tri = kv::test::desk_work();
    EXPECT_EQ(tri.scalar(QStringLiteral("select count(*) from tracadoc")).toInt(), 6);
    for (const char* typed : {"02022020", "0101"}) {  // another day; a partly typed date
        type_into(window, QStringLiteral("Mskdate"), QString::fromLatin1(typed));
        EXPECT_EQ(grid("DBGrid3")->rowCountShown(), 0) << typed;
        EXPECT_EQ(tri.scalar(QStringLiteral("select count(*) from tracadoc")).toInt(), 0) << typed;
        EXPECT_EQ(caption(), QStringLiteral(" BONS DE TRANSFERT- ZONE : 000"));
    }
    // A complete date fills the table again after the two empty passes. 000299 is the only header
    // of that day and has no shipping record, hence INCONNU.
    type_into(window, QStringLiteral("Mskdate"), QStringLiteral("01012026"));
    EXPECT_EQ(column("DBGrid3", "num_bt"), QStringList({"000299"}));
    EXPECT_EQ(column("DBGrid3", "dat_cde"), QStringList({"INCONNU"}));
    EXPECT_TRUE(m.texts().isEmpty());
}

// Option1_4 is chosen first so that the return to Option1_1 is a real change. Of the four records
// only the delivery note 000300 has a true date of taking in charge: two are waiting, and 115000
// carries 01/01/2999.
TEST_F(ExpeditionControl, LeavingShowsTheNotesTakenInChargeWhateverTheListShowedBefore) {
    ScriptedMessages m;
    open();
    click(window, QStringLiteral("Option1_4"));
    click(window, QStringLiteral("Cmdcontrole"));
    EXPECT_FALSE(grid("DBGrid1")->isVisible());
    click(window, QStringLiteral("cmdsortir"));
    EXPECT_FALSE(find<QGroupBox>(window, QStringLiteral("Frame1"))->isVisible());
    EXPECT_TRUE(find<QRadioButton>(window, QStringLiteral("Option1_1"))->isChecked());
    EXPECT_TRUE(grid("DBGrid2")->isVisible());
    EXPECT_EQ(column("DBGrid2", "exp_numero"), QStringList({"000300"}));
    EXPECT_EQ(column("DBGrid2", "exp_type"), QStringList({"BL"}));
}

TEST_F(ExpeditionControl, AWorkDatabaseWithoutTheTableGainsIt) {
    ScriptedMessages m;
    const QString path = gv().chemin_user + QStringLiteral("tri.mdb");
    // The work database is replaced by one with no tables before the window opens, so the control
    // has to create tracadoc itself before it can fill it.
    ASSERT_TRUE(QFile::remove(path));
    kv::db::Database::create(path).close();
    openControl();
    EXPECT_EQ(grid("DBGrid3")->rowCountShown(), 6);
    EXPECT_TRUE(m.texts().isEmpty());
}

// A rebuild replaces the rows as a whole or not at all. With only the transfer notes kept, the
// table would hold three rows and 000300 once; the counts of 6 and 2 at the end rule that out.
TEST_F(ExpeditionControl, AFailedRebuildKeepsTheRowsOfTheLastOne) {
    ScriptedMessages m;
    openControl();
    ASSERT_EQ(grid("DBGrid3")->rowCountShown(), 6);
    // The delivery notes' database is gone: the transfer notes of the pass are not kept alone.
    ASSERT_TRUE(QFile::remove(inst.data() + QStringLiteral("bonliv.mdb")));
    // The day stays the same, so the rows that remain are those of the first pass, and the single
    // message comes from the failed one.
    type_into(window, QStringLiteral("Mskdate"), day.left(2) + day.mid(3, 2) + day.right(4));
    EXPECT_EQ(m.messages().size(), 1u);
    kv::db::Database tri = kv::test::desk_work();
    EXPECT_EQ(tri.scalar(QStringLiteral("select count(*) from tracadoc")).toInt(), 6);
    EXPECT_EQ(tri.scalar(QStringLiteral("select count(*) from tracadoc where num_bt = '000300'")).toInt(), 2);
}

// The typed text matches no band, so the query is built without bounds: nothing of the text
// reaches the SQL, and there is no parameter to bind either.
TEST(ExpeditionControlQuery, TypedZoneNeverBecomesSqlText) {
    const auto q = control_query(QStringLiteral("'; drop table tracadoc; --"), ControlFilter::All);
    EXPECT_FALSE(q.sql.contains(QStringLiteral("drop")));
    EXPECT_TRUE(q.params.isEmpty());
}

}  // namespace
