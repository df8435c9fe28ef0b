// The reservation's write paths: the zone bands of the lists, the numbering in the band, the
// save over a reservation deleted elsewhere, the copy, the deletion and the availability
// roll-up.
#include "data/upgrade.h"
#include "tests/reservation/resa_fixture.h"

namespace kv::test::resa {
namespace {

// Drives the reservation functions against a company's databases, then reads the stored rows and
// counter files back with plain SQL. Most tests first build a number request, which settles the
// counter and the band, and then pass it to the calls that create or copy a reservation. Equipment
// lines and interventions are added under the number returned, and the roll-up must be called
// again after a line changes before the stored summary and marks can be checked. The last two
// tests need no such fixture: one counts the lines of a text, the other upgrades an installation
// of its own.
class ResaStore : public ResaCompany {};

// Numbers made through the company's counter, then listed through each profile's band.
TEST_F(ResaStore, TheListsShowTheNumbersStrictlyInsideTheProfileBand) {
    const data::NumberRequest company = r::number_request(inst->data(), {"N", "X", "ADM", "SOCIETE TEST"});
    QStringList made;
    // The counter holds the last number given, so each start yields the next one: 10999999 gives
    // 11000000. The starts put numbers on both limits and just inside them, because a list must
    // leave the limits themselves out.
    for (const char* start : {"10999999", "11000000", "20999998", "20999999", "00000041", "31000000", "40999999"}) {
        setCounter("numerotation_res.mdb", start);
        made << r::create_reservation(resa, company, header("000041", today(), today()));
    }
    // The leading zeros must survive the addition: 00000041 becomes 00000042, not 42. The lists
    // compare and sort these numbers as stored.
    EXPECT_EQ(made, QStringList({"11000000", "11000001", "20999999", "21000000", "00000042", "31000001", "41000000"}));
    // The counter stands at 41000000 here, so this one is 41000001. Only the lists without a band
    // could show it, and the filter on SUPPRIME keeps it out of them.
    const QString deleted = r::create_reservation(resa, company, header("000041", today(), today()));
    ASSERT_TRUE(r::delete_reservation(resa, deleted));

    const auto listed = [&](const r::ResaScope& s) {
        const data::SqlCondition c = r::list_band_condition(s, "resa_no");
        QString sql = "select group_concat(resa_no) from (select resa_no from strresa where resa_nom_clt <> 'SUPPRIME'";
        // A scope without a band gives an empty condition, and adding "and" regardless would leave
        // broken SQL. The parenthesis opened above is closed only after this optional part.
        if (!c.sql.isEmpty()) sql += " and " + c.sql;
        return resa.scalar(sql + " order by resa_no)", c.params).toString();
    };
    EXPECT_EQ(listed({"O", "KOD", "KOD", ""}), "11000001,20999999");
    // The same zone has a different band depending on the company name: TIR lists 31000001 under
    // this name and 00000042 under the next.
    EXPECT_EQ(listed({"O", "TIR", "TIR", "SOCIETE TEST"}), "31000001");
    EXPECT_EQ(listed({"O", "TIR", "TIR", "VELDRIN"}), "00000042");
    EXPECT_EQ(listed({"O", "X", "ADM", ""}), "00000042,11000000,11000001,20999999,21000000,31000001,41000000");
    // With "N" in the first field the zone no longer matters: KOD sees the same seven numbers as
    // the profile without a band.
    EXPECT_EQ(listed({"N", "KOD", "KOD", ""}), listed({"O", "X", "ADM", ""}));
}

TEST_F(ResaStore, AZoneUserNumbersInsideItsBandAndANumberLeavingItIsRefused) {
    const data::NumberRequest kod = r::number_request(inst->data(), r::scope_from_context());
    EXPECT_EQ(kod.zone, "KOD");
    // Building the request is enough to set up the zone's counter, since no reservation exists
    // yet. It starts on the lower limit, so the first number given, 11000001, is already strictly
    // inside the band.
    EXPECT_EQ(counter("numerotation_res_KOD.mdb"), "11000000");  // the zone's counter starts at its band
    EXPECT_EQ(r::create_reservation(resa, kod, header("000041", today(), today())), "11000001");
    EXPECT_EQ(counter("numerotation_res_KOD.mdb"), "11000001");

    // The last number inside the band is taken, so the next would be 21000000, the upper limit,
    // which the zone's own list would not show.
    setCounter("numerotation_res_KOD.mdb", "20999999");
    try {
        r::create_reservation(resa, kod, header("000041", today(), today()));
        FAIL() << "a number outside the band was given";
    } catch (const data::NumberingError& e) {
        EXPECT_EQ(e.reason(), data::NumberingError::Reason::OutOfBand);
        EXPECT_TRUE(e.text().contains("21000000")) << e.text().toStdString();
    }
    // The refusal must not use up a number: the counter stays where it was, and the single row is
    // the reservation made earlier in this test.
    EXPECT_EQ(counter("numerotation_res_KOD.mdb"), "20999999");
    EXPECT_EQ(field("select count(*) from strresa"), "1");

    // A counter file without its "RES" row: the reservations' own refusal, nothing written.
    inst->open("numerotation_res_KOD.mdb").execute("delete from strnumero");
    // The request built at the start is used again, so the missing row is discovered by the
    // creation itself and not while the request is prepared.
    try {
        r::create_reservation(resa, kod, header("000041", today(), today()));
        FAIL();
    } catch (const data::NumberingError& e) {
        EXPECT_EQ(e.reason(), data::NumberingError::Reason::MissingCounter);
        EXPECT_EQ(e.text(), "la numérotation des réservations n'est pas paramétrée");
    }
}

TEST_F(ResaStore, TheHeaderChecksComeInTheirOrder) {
    struct Case {
        const char *date, *liv, *back, *emet, *refusal;
    };
    // Mandatory fields come first, then delivery against request, then pick-up against delivery.
    // An issuer of blanks counts as missing, an empty pick-up date is accepted, and three equal
    // dates pass because only an earlier date is refused. An empty refusal means the header is
    // accepted.
    const Case cases[] = {
        {"__/__/____", "02/03/2027", "__/__/____", "X", "des zones obligatoires ne sont pas renseignées"},
        {"01/03/2027", "02/03/2027", "__/__/____", "  ", "des zones obligatoires ne sont pas renseignées"},
        {"03/03/2027", "02/03/2027", "__/__/____", "X", "Date de livraison < date de réservation"},
        {"01/03/2027", "02/03/2027", "01/03/2027", "X", "Date d'enlèvement < date de livraison"},
        {"31/12/2026", "02/01/2027", "__/__/____", "X", ""},  // keys, not texts, are compared
        {"02/03/2027", "02/03/2027", "02/03/2027", "X", ""},
    };
    for (const Case& c : cases) {
        r::ResaHeader h = header("000041", c.date, c.liv, c.back);
        h.nom_emetteur = c.emet;
        EXPECT_EQ(r::header_refusal(h), QString::fromUtf8(c.refusal)) << c.date << " " << c.liv << " " << c.back;
    }
    // The empty mask loses its slashes and keeps eight underscores. An underscore ranks after the
    // digits, so an empty date compares as later than a real one.
    EXPECT_EQ(r::date_key("__/__/____"), "________");
}

TEST_F(ResaStore, ASaveDoesNotBringBackAReservationDeletedOnAnotherWorkstation) {
    const data::NumberRequest kod = r::number_request(inst->data(), r::scope_from_context());
    const QString no = r::create_reservation(resa, kod, header("000041", today(), today()));
    // Another workstation deletes it while the card is open here.
    db::Database other = inst->open("reservation.mdb");
    ASSERT_TRUE(r::delete_reservation(other, no));
    // Deletion marks the row and does not remove it, which lets a save tell Deleted from Missing.
    // The save must leave the mark alone, or the reservation would reappear in the lists.
    EXPECT_EQ(r::update_reservation(resa, no, header("000041", today(), today(1))), r::UpdateResult::Deleted);
    EXPECT_EQ(field("select resa_nom_clt from strresa where resa_no = ?", {no}), "SUPPRIME");
    EXPECT_EQ(r::update_reservation(resa, "11999999", header("000041", today(), today())), r::UpdateResult::Missing);
}

TEST_F(ResaStore, TheRollUpMarksInterventionsAndTheReservationByOneRule) {
    const data::NumberRequest kod = r::number_request(inst->data(), r::scope_from_context());
    const QString no = r::create_reservation(resa, kod, header("000041", today(), today()));
    r::add_material(resa, no, {"REF-A", "A", "000001", "ORTHOMED", true, ""});
    r::add_material(resa, no, {" REF-B ", "B", "000001", "ORTHOMED", false, ""});
    r::add_material(resa, no, {"", "C", "000002", "ARTICULA", true, ""});
    // The three interventions cover the cases of the mark: no line chosen, two available lines
    // (001 and 003), and one unavailable line (002) beside an available one. The marks are checked
    // before the roll-up runs, so adding an intervention must already compute them.
    const QString none = r::add_intervention(resa, no, {today(1), "C01", "DR MARTIN", {}});
    const QString ready = r::add_intervention(resa, no, {today(2), "C01", "DR MARTIN", {"001", "", "003", "", ""}});
    const QString waiting = r::add_intervention(resa, no, {today(3), "C02", "DR DURAND", {"002", "001", "", "", ""}});
    const auto mark = [&](const QString& lig) {
        return field("select int_ok_planning from strintervention where int_resa_num = ? and int_resa_lig = ?",
                     {no, lig});
    };
    EXPECT_EQ(QStringList({none, ready, waiting}), QStringList({"001", "002", "003"}));
    EXPECT_EQ(mark(none), "N");  // nothing chosen: one rule for the save and the roll-up
    EXPECT_EQ(mark(ready), "O");
    EXPECT_EQ(mark(waiting), "N");

    r::maj_dispo(resa, no);
    // References are joined with a slash and a space, without their outer blanks. The third line
    // has an empty reference but still takes its place, hence the separator at the end.
    EXPECT_EQ(field("select resa_mat_ref from strresa where resa_no = ?", {no}), "REF-A/ REF-B/ ");
    EXPECT_EQ(field("select resa_frs_dispo from strresa where resa_no = ?", {no}), "N");
    // The line 002 removed: its slots are emptied and the marks computed again.
    ASSERT_TRUE(r::delete_material(resa, no, "2"));
    r::maj_dispo(resa, no);
    // The slot that held 002 becomes empty text and the others do not move up: 001 stays in the
    // second slot. It is the only line left there and it is available, so the mark turns to O.
    EXPECT_EQ(field("select int_resa_mat1 || '|' || int_resa_mat2 from strintervention where int_resa_lig = ?",
                    {waiting}),
              "|001");
    EXPECT_EQ(mark(waiting), "O");
    EXPECT_EQ(mark(none), "N");
    EXPECT_EQ(field("select resa_frs_dispo || resa_mat_ref from strresa where resa_no = ?", {no}), "OREF-A/ ");
    // The next line after 001 and 003 is 004; a long summary is cut at 50 characters.
    EXPECT_EQ(r::add_material(resa, no, {QString(20, 'X'), "", "000001", "ORTHOMED", true, ""}), "004");
    r::add_material(resa, no, {QString(20, 'Y'), "", "000001", "ORTHOMED", true, ""});
    r::maj_dispo(resa, no);
    // The references now joined are REF-A, an empty one, twenty X and twenty Y: 5 + 2 + 0 + 2 + 20
    // + 2 + 20 = 51 characters, so the cut drops the last Y.
    EXPECT_EQ(field("select length(resa_mat_ref) from strresa where resa_no = ?", {no}), "50");
    // A reservation without lines is available.
    const QString empty = r::create_reservation(resa, kod, header("000041", today(), today()));
    r::maj_dispo(resa, empty);
    // Here nothing chosen counts as available, the opposite of an intervention without lines,
    // which is marked N.
    EXPECT_EQ(field("select resa_frs_dispo || '|' || resa_mat_ref from strresa where resa_no = ?", {empty}), "O|");
}

TEST_F(ResaStore, TheCopyRenumbersTheLinesAndTheDeletionKeepsTheMarkedInterventions) {
    const data::NumberRequest kod = r::number_request(inst->data(), r::scope_from_context());
    r::ResaHeader h = header("000041", today(), today(1), today(3));
    h.liv_heure = "09:30";
    const QString no = r::create_reservation(resa, kod, h);
    for (const char* ref : {"A", "B", "C", "D"}) r::add_material(resa, no, {ref, ref, "000001", "ORTHOMED", true, "M"});
    // Removing 002 leaves 001, 003 and 004, a gap that the copy has to close.
    r::delete_material(resa, no, "002");
    r::add_intervention(resa, no, {today(2), "C01", "DR MARTIN", {"001", "", "", "", ""}});

    // The header passed still carries the hour 09:30 and a pick-up date, so the masks found in the
    // copy show that the copying itself clears them.
    const QString copy = r::duplicate_reservation(resa, kod, no, h);
    EXPECT_EQ(copy, "11000002");
    EXPECT_EQ(counter("numerotation_res_KOD.mdb"), "11000002");
    EXPECT_EQ(field("select resa_liv_heure || resa_retour_date || resa_retour_date_tri || resa_liv_date from strresa "
                    "where resa_no = ?",
                    {copy}),
              "__:____/__/____________" + today(1));  // the hour and the pick-up left empty: their masks
    // A, C and D become 001, 002 and 003. All were added as available, yet the copy marks them N,
    // so availability has to be confirmed again for the new reservation.
    EXPECT_EQ(field("select group_concat(mat_resa_lig || mat_resa_ref || mat_frs_dispo, ',') from (select * from "
                    "strmateriel where mat_resa_num = ? order by mat_resa_lig)",
                    {copy}),
              "001AN,002CN,003DN");
    EXPECT_EQ(field("select count(*) from strintervention where int_resa_num = ?", {copy}), "0");

    ASSERT_TRUE(r::delete_reservation(resa, no));
    EXPECT_EQ(field("select resa_nom_clt from strresa where resa_no = ?", {no}), "SUPPRIME");
    EXPECT_EQ(field("select count(*) from strmateriel where mat_resa_num = ?", {no}), "0");
    // Joining a NULL in SQLite makes the whole result NULL, so this text also proves that the
    // equipment slot was emptied to an empty string and not to NULL.
    EXPECT_EQ(field("select int_resa_chirurgien || int_resa_chirurgien_nom || int_resa_mat1 from strintervention "
                    "where int_resa_num = ?",
                    {no}),
              "999SUPPRIME");
    // Both reservations use the same line numbers, so the deletion must select by reservation
    // number or it would take the copy's lines too.
    EXPECT_EQ(field("select count(*) from strmateriel where mat_resa_num = ?", {copy}), "3");
    EXPECT_FALSE(r::delete_reservation(resa, "11999999"));
}

TEST(ResaDesignation, LinesAreCountedByTheirBreaks) {
    EXPECT_EQ(r::designation_lines(""), 1);
    EXPECT_EQ(r::designation_lines("A\r\nB\r\nC"), 3);
    // The count is the number of breaks plus one, so a break at the end opens another, empty line:
    // nine lines followed by a break count as ten.
    EXPECT_EQ(r::designation_lines("A\r\n"), 2);
    EXPECT_EQ(r::designation_lines(QStringList(9, "L").join("\r\n")), 9);
    EXPECT_EQ(r::designation_lines(QStringList(9, "L").join("\r\n") + "\r\n"), 10);
}

}  // namespace
}  // namespace kv::test::resa

namespace kv::test::resa {
namespace {

// A company made before the version mark: its reservation database gets the tables it lacks,
// but one it lost is not made anew (the opening refuses the company).
TEST(ResaUpgrade, AnOlderCompanysReservationDatabaseIsCompletedNeverMadeAnew) {
    reset_context();
    Installation inst;
    inst.open("mondrel.mdb").execute("PRAGMA user_version = 0");  // made before this version
    const QString path = inst.data() + "reservation.mdb";
    // The dropped table stands for one that the older database never had; the upgrade has to add
    // it to the existing file.
    db::Database::open(path).execute("drop table strplanning");
    data::maj_structure(inst.data(), inst.program(), QDate::currentDate());
    {
        // The inner block ends this connection before the file is removed below; Windows can
        // refuse to delete a file that is still open.
        db::Database d = db::Database::open(path);
        for (const char* t : {"strresa", "strintervention", "strmateriel", "strplanning"}) EXPECT_TRUE(d.hasTable(t)) << t;
    }
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(data::maj_structure(inst.data(), inst.program(), QDate::currentDate()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
}  // namespace kv::test::resa
