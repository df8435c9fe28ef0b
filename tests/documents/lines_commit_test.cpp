/*
 * These tests drive the writing, changing and deletion of document lines, with the article search
 * and the line-number rules, against real databases built by the fixture. The usual path lists
 * units into the work table, chooses some group by group, commits them under a document header,
 * then reads back both the line rows and the marks on the units. Lines and units live in separate
 * databases, so refusals and failures are checked on both sides. Choosing must come before
 * committing, since the commit takes its units from the work table and not from its arguments.
 */
#include "tests/documents/lines_fixture.h"

#include "data/unit_moves.h"
#include "documents/line_search.h"
#include "platform/db/db.h"

#include <map>

namespace kv::test::lines {
namespace {

using documents::CumulRow;
using documents::DepotOption;
using documents::LineEntry;
using documents::TrackedLineInput;
using documents::TrackedLineResult;
using documents::UnitLookup;

// Nearly all tests share document 000100, client 000001 and clinic depot 101 from header(), and
// the article HAN-CUP-52; the expected amounts follow from the price in entry().
class LinesCommit : public LinesFixture {
protected:
    // Price 100 less 10 % gives a net 90 per unit, and VAT code 1 is seeded at 20 %, so 3 units
    // make 270 before tax and 324 with it.
    LineEntry entry(const QString& qty, const QString& ref = QStringLiteral("HAN-CUP-52")) const {
        LineEntry e;
        e.ref = ref;
        e.aig = QStringLiteral("O");
        e.li1 = QStringLiteral("COTYLE");
        e.qtel = qty;
        e.px = QStringLiteral("100");
        e.remx = QStringLiteral("10");
        e.tva = QStringLiteral("1");
        e.pa = QStringLiteral("40");
        e.tip = QStringLiteral("3102170");
        return e;
    }
    // Lists the units of a depot into the work table and takes the first `take` of them,
    // group by group.
    void choose(const db::Database& product, int take, QStringList depots = {"001"}) const {
        // `product` must be the database the later commit marks units in: the company file by
        // default, or the zone file when its path is given to commit().
        UnitLookup l;
        l.ref = QStringLiteral("HAN-CUP-52");
        l.state = QStringLiteral("N");
        l.depots = depots;
        const auto t = tri();
        // A failed ASSERT leaves only this helper, not the calling test, and it needs a function
        // that returns void.
        ASSERT_EQ(documents::check_new_tracked_line(t, product, {l, double(take), false, "001", "000"}).outcome,
                  documents::StockCheck::Outcome::Enough);
        // Each group is asked only for what is still missing: with groups of 3 and 4 units and
        // `take` 5, the first gives 3 and the second is asked for 2.
        int chosen = 0;
        for (const CumulRow& r : documents::read_cumul(t, documents::cumul_available_sql(false)))
            chosen += documents::take_available(t, r, take - chosen);
        ASSERT_EQ(chosen, take);
    }
    // The quantity travels as text in the entry, while the units come from the work table filled
    // earlier. An empty productPath means the company database; a zone file must be named.
    TrackedLineResult commit(const documents::DocumentHeader& h, const QString& qty, int lineNo,
                             const QString& productPath = QString(), const QString& returnDepot = QString()) const {
        TrackedLineInput in;
        in.lineNo = lineNo;
        in.entry = entry(qty);
        in.returnDepot = returnDepot;
        return documents::commit_tracked_line(kindDb(h.kind), tri(), mondrel(),
                                              productPath.isEmpty() ? mondrelPath() : productPath, h, in);
    }
    // The column name is pasted in because SQL cannot bind one; the unit number is bound. NULL
    // comes back as an empty string, so tests that must tell the two apart query the column
    // themselves. The year is not part of the condition.
    QString unitField(const db::Database& d, const QString& imm, const QString& field) const {
        return d.scalar(QStringLiteral("SELECT coalesce(%1, '') FROM strproduit WHERE imm_art = ?").arg(field), {imm}).toString();
    }
    // The document number is fixed to the one header() gives, so this reads lines of 000100 only,
    // and `lg` must be the three-digit text such as 012.
    QString lineField(const db::Database& d, const QString& lg, const QString& field) const {
        return d.scalar(QStringLiteral("SELECT coalesce(%1, '') FROM strfacl WHERE fac_no = '000100' AND fac_lg = ?").arg(field),
                        {lg})
            .toString();
    }
};

TEST_F(LinesCommit, TwoGroupsGiveTwoLinesAndMarkTheChosenUnits) {
    const auto m = mondrel();
    units(m, 1, 3, "HAN-CUP-52", "LOT-A-123456", "01/02/2020", "001");
    units(m, 10, 4, "HAN-CUP-52", "LB", "01/02/2021", "001");
    // Takes all 3 units of the first lot and 2 of the 4 in the second, which leaves 2 unsold for
    // the check further down.
    choose(m, 5);
    const auto h = header("FAC");
    const TrackedLineResult r = commit(h, "5", 12);
    ASSERT_EQ(r.outcome, TrackedLineResult::Outcome::Written) << r.message.toStdString();
    EXPECT_EQ(r.linesWritten, 2);
    // One line per group: starting at 12, two groups use 012 and 013, and 14 is the next number
    // free.
    EXPECT_EQ(r.nextLineNo, 14);
    EXPECT_DOUBLE_EQ(r.placed, 5);
    const auto v = kindDb("FAC");
    EXPECT_EQ(lines(v), 2);
    // Line 012: the 3 units of lot A; 013: 2 of lot B.
    EXPECT_EQ(lineField(v, "012", "fac_qte").toDouble(), 3);
    // Every line that carries chosen units holds this same value in place of one unit's number;
    // the demonstration test finds tracked lines by it.
    EXPECT_EQ(lineField(v, "012", "fac_imm"), "99999999");
    EXPECT_EQ(lineField(v, "012", "fac_lot"), "LOT-A-123456");
    EXPECT_EQ(lineField(v, "012", "fac_id1"), "LOT-A-1234");  // a trade unit: the lot cut at ten
    EXPECT_EQ(lineField(v, "012", "fac_id2"), "56");
    // A lot of ten characters or fewer fits in the first part, so the second stays empty.
    EXPECT_EQ(lineField(v, "013", "fac_id1"), "LB");
    EXPECT_EQ(lineField(v, "013", "fac_id2"), "");
    EXPECT_EQ(lineField(v, "012", "fac_ste"), "01/02/2020");
    // The expiry is the dat_per that the fixture's unit() writes on every unit.
    EXPECT_EQ(lineField(v, "012", "fac_dpr"), "2029/01");
    EXPECT_EQ(lineField(v, "012", "fac_typ"), "N");
    EXPECT_EQ(lineField(v, "012", "fac_fou"), "000001");  // QX carries the supplier
    // 3 units at the net 90 make 270, and 20 % VAT brings the line to 324; the second line has 2
    // units, so 180.
    EXPECT_DOUBLE_EQ(lineField(v, "012", "fac_ht").toDouble(), 270.0);
    EXPECT_DOUBLE_EQ(lineField(v, "012", "fac_ttc").toDouble(), 324.0);
    EXPECT_DOUBLE_EQ(lineField(v, "013", "fac_ht").toDouble(), 180.0);
    EXPECT_DOUBLE_EQ(lineField(v, "013", "fac_pv").toDouble(), 90.0);
    EXPECT_EQ(lineField(v, "013", "fac_dep"), "101");
    // Zeros mean the line was not copied from another document. A real number here, such as
    // 000077, makes deletion refuse the line and stops new lines on an invoice.
    EXPECT_EQ(lineField(v, "013", "fac_nbl"), "000000");
    EXPECT_DOUBLE_EQ(documents::document_total_ht(v, "000100"), 450.0);

    // A sale also moves the units from depot 001 to the depot of the document's header, 101.
    EXPECT_EQ(count(m, "tes_vte = 'O' AND num_vte = '000100' AND num_dep = '101'"), 5);
    // fou_sam ties each unit to its line, which is how a later change or deletion finds the right
    // units within the document.
    EXPECT_EQ(count(m, "fou_sam = '012'"), 3);
    EXPECT_EQ(count(m, "fou_sam = '013'"), 2);
    EXPECT_EQ(count(m, "tes_vte = 'N' AND num_dep = '001'"), 2);
    // The client and patient names are cut at ten characters: "CLINIQUE DU PARC SAINT-JEAN" leaves
    // "CLINIQUE D".
    EXPECT_EQ(unitField(m, "00000001", "nom_dep"), "CLINIQUE D");
    EXPECT_EQ(unitField(m, "00000001", "ref_vte"), "MARTIN JEA");
    // The document date 15/03/2024 turned round to year, month, day, so that text order is date
    // order.
    EXPECT_EQ(unitField(m, "00000001", "tri_vte"), "20240315");
    // The depot's family is looked up from the code 101 in the parameters the fixture seeds.
    EXPECT_EQ(unitField(m, "00000001", "fam_dep"), "CLI");
    EXPECT_EQ(unitField(m, "00000001", "imm_sam"), "");  // an invoice leaves it
    // An unset date is stored as the blank input mask, not as NULL or an empty string.
    EXPECT_EQ(unitField(m, "00000001", "fac_datl"), "__/__/____");
    EXPECT_DOUBLE_EQ(unitField(m, "00000001", "pro_vte").toDouble(), 90.0);
}

TEST_F(LinesCommit, StatesByKindAndTheLineOnDeliveryNotes) {
    for (const char* kind : {"LIV", "BTR"}) {
        SCOPED_TRACE(kind);
        start("QX", "ORTHO SUD");
        const auto m = mondrel();
        units(m, 1, 2, "HAN-CUP-52", "L1", "S1", "001");
        choose(m, 2);
        const TrackedLineResult r = commit(header(QString::fromLatin1(kind)), "2", 3);
        ASSERT_EQ(r.outcome, TrackedLineResult::Outcome::Written) << r.message.toStdString();
        // A delivery note marks its units L, while a transfer leaves them N, so after a transfer
        // only the line and document marks tell where a unit went.
        const QString state = QString::fromLatin1(kind) == "LIV" ? "L" : "N";
        // Both kinds fill imm_sam and nbl_dep, with line number 3 padded to 003; an invoice leaves
        // imm_sam empty.
        EXPECT_EQ(count(m, "tes_vte = ? AND imm_sam = '003' AND fou_sam = '003' AND nbl_dep = '000100'", {state}), 2);
    }
}

TEST_F(LinesCommit, UnitsOfAZoneDatabaseAreMarkedThere) {
    const auto z = zone();
    units(z, 1, 3, "HAN-CUP-52", "L1", "S1", "101");
    const auto m = mondrel();
    documents::UnitScope scope{inst_->data(), "O", "KOD", DepotOption::ClientOnly};
    // The client's zone KOD leads to the file produit_KOD.mdb; units are listed from it and its
    // path is handed to the commit, so that both work on the same file.
    const QString path = documents::product_database_path(m, scope);
    ASSERT_EQ(path, zonePath());
    choose(z, 2, {"101"});
    const TrackedLineResult r = commit(header("FAC"), "2", 3, path);
    ASSERT_EQ(r.outcome, TrackedLineResult::Outcome::Written) << r.message.toStdString();
    EXPECT_EQ(count(z, "tes_vte = 'O' AND num_vte = '000100'"), 2);
    EXPECT_EQ(count(z, "tes_vte = 'N'"), 1);
    // The condition "1" holds for every row, so this shows that the company database received no
    // unit at all.
    EXPECT_EQ(count(m, "1"), 0);
}

TEST_F(LinesCommit, FailureInTheMiddleLeavesNoLineAndNoMarkedUnit) {
    const auto m = mondrel();
    units(m, 1, 3, "HAN-CUP-52", "LA", "01/02/2020", "001");
    units(m, 10, 3, "HAN-CUP-52", "LB", "01/02/2021", "001");
    // All 6 units are chosen, so both groups must be marked and the commit is sure to reach unit
    // 00000011, the second of lot LB.
    choose(m, 6);
    // The disk refuses the marks of the second group, after the first one was written.
    m.execute("CREATE TRIGGER lines_test_failure BEFORE UPDATE OF tes_vte ON strproduit "
              "WHEN NEW.imm_art = '00000011' BEGIN SELECT RAISE(ABORT, 'panne simulée'); END");
    // A database error comes out as an exception; only conditions the code expects, such as a full
    // document, come back as a Refused outcome.
    EXPECT_THROW(commit(header("FAC"), "6", 3), kv::db::DbError);
    EXPECT_EQ(lines(kindDb("FAC")), 0);
    // The fixture inserts these marks as NULL, so finding NULL again shows the old rows restored.
    // Units given back by a deletion hold empty strings instead.
    EXPECT_EQ(count(m, "tes_vte = 'N' AND num_dep = '001' AND num_vte IS NULL AND fou_sam IS NULL"), 6);
}

TEST_F(LinesCommit, AGroupThatLostUnitsRefusesTheWholeLine) {
    const auto m = mondrel();
    units(m, 1, 2, "HAN-CUP-52", "LA", "01/02/2020", "001");
    units(m, 10, 2, "HAN-CUP-52", "LB", "01/02/2021", "001");
    units(m, 20, 2, "HAN-CUP-52", "LC", "01/02/2022", "001");
    // The choice must come before the rival sale: the work table then still counts 2 units for lot
    // LB while only one can be sold.
    choose(m, 6);
    // Another workstation sold a unit of the second group meanwhile.
    m.execute("UPDATE strproduit SET tes_vte = 'O', num_vte = '000999' WHERE imm_art = '00000011'");
    const TrackedLineResult r = commit(header("FAC"), "6", 3);
    EXPECT_EQ(r.outcome, TrackedLineResult::Outcome::Refused);
    EXPECT_EQ(r.message, "un problème est survenu, veuillez ressaisir votre ligne");
    EXPECT_EQ(lines(kindDb("FAC")), 0);
    // The intact lots LA and LC stay unmarked too; a line is placed in full or not at all.
    EXPECT_EQ(count(m, "num_vte = '000100'"), 0);
}

TEST_F(LinesCommit, NoLineNumberAbove998IsWritten) {
    const auto m = mondrel();
    units(m, 1, 1, "HAN-CUP-52", "LA", "01/02/2020", "001");
    units(m, 10, 1, "HAN-CUP-52", "LB", "01/02/2021", "001");
    choose(m, 2);
    // Two groups need two numbers, 998 and 999, and the second is over the limit, so not even the
    // first line is written.
    TrackedLineResult r = commit(header("FAC"), "2", 998);
    EXPECT_EQ(r.outcome, TrackedLineResult::Outcome::Refused);
    EXPECT_EQ(r.message, "Document plein.. Saisie terminée");
    EXPECT_EQ(lines(kindDb("FAC")), 0);
    EXPECT_EQ(count(m, "num_vte = '000100'"), 0);
    // From 997 the same two groups fit exactly as 997 and 998. No new choice is made: the refusal
    // left the selection in the work table usable.
    r = commit(header("FAC"), "2", 997);
    EXPECT_EQ(r.outcome, TrackedLineResult::Outcome::Written);
    EXPECT_EQ(lineField(kindDb("FAC"), "998", "fac_qte").toDouble(), 1);
    // A remainder line after the last lot line counts too.
    EXPECT_THROW(documents::add_remainder_line(kindDb("LIV"), header("LIV"), 999, "HAN-CUP-52", 2), std::runtime_error);
    EXPECT_EQ(lines(kindDb("LIV")), 0);
}

TEST_F(LinesCommit, NothingChosenWritesNothing) {
    const auto m = mondrel();
    units(m, 1, 2, "HAN-CUP-52", "LA", "S", "001");
    // The unit is in stock but the work table is empty, which shows that the commit goes by what
    // was chosen and does not search the stock itself.
    documents::clear_cumul(tri());
    TrackedLineResult r = commit(header("FAC"), "2", 3);
    EXPECT_EQ(r.outcome, TrackedLineResult::Outcome::Refused);
    EXPECT_EQ(r.message, "l'ensemble des produits n'est plus disponibles, veuillez ressaisir votre ligne");
    // A zero quantity is not an error: it has its own outcome, apart from the refusal for a
    // missing choice.
    r = commit(header("FAC"), "0", 3);
    EXPECT_EQ(r.outcome, TrackedLineResult::Outcome::Nothing);
    EXPECT_EQ(lines(kindDb("FAC")), 0);
}

TEST_F(LinesCommit, ReturnPathTakesTheLowestNumbersBackIntoTheChosenDepot) {
    const auto m = mondrel();
    // The numbers are inserted out of order on purpose, so that taking 3 and 5 proves a choice by
    // number and not by insertion order.
    for (const char* imm : {"00000007", "00000003", "00000005"})
        unit(m, QString::fromLatin1(imm), "HAN-CUP-52", "L1", "S1", "101", "O", "000120", "003");
    const auto t = tri();
    // The quantity of a return is negative here and in the commit, but take_back_sold counts the
    // units as a positive 2.
    ASSERT_TRUE(documents::list_sold_units(t, m, "HAN-CUP-52", "000100", "101", -2, false).enough);
    const auto sold = documents::read_cumul(t, documents::cumul_selected_sql(false));
    // The three units share lot, sterilisation number and depot, so they form one group and the
    // return writes a single line.
    ASSERT_EQ(sold.size(), 1u);
    ASSERT_EQ(documents::take_back_sold(t, sold[0], 2), 2);
    // The depot comes as the text of a list entry; the part before the "#", 200, is what ends up
    // in num_dep.
    const TrackedLineResult r = commit(header("FAC"), "-2", 6, QString(), "200 # DEPOT RETOURS");
    ASSERT_EQ(r.outcome, TrackedLineResult::Outcome::Written) << r.message.toStdString();
    // Units taken back do not count as placed, though the line itself carries -2.
    EXPECT_DOUBLE_EQ(r.placed, 0);
    const auto v = kindDb("FAC");
    EXPECT_DOUBLE_EQ(lineField(v, "006", "fac_qte").toDouble(), -2);
    // Minus 2 units at the net 90, then 20 % VAT on top, gives -216.
    EXPECT_DOUBLE_EQ(lineField(v, "006", "fac_ht").toDouble(), -180);
    EXPECT_DOUBLE_EQ(lineField(v, "006", "fac_ttc").toDouble(), -216);
    EXPECT_EQ(unitField(m, "00000003", "tes_vte"), "N");
    EXPECT_EQ(unitField(m, "00000003", "num_dep"), "200");
    // The family follows the new depot: RET belongs to 200, as CLI does to 101.
    EXPECT_EQ(unitField(m, "00000003", "fam_dep"), "RET");
    // Given back on the credit note: the return's mark, the credit note's number in num_vte.
    EXPECT_EQ(unitField(m, "00000003", "nbl_dep"), "AVOIR");
    EXPECT_EQ(unitField(m, "00000003", "num_vte"), "000100");
    EXPECT_EQ(unitField(m, "00000005", "tes_vte"), "N");
    // Only two of the three were taken back, so the highest number keeps its sale on document
    // 000120.
    EXPECT_EQ(unitField(m, "00000007", "tes_vte"), "O");
    EXPECT_EQ(unitField(m, "00000007", "num_vte"), "000120");
    // The fixture gives units no sale price, so this 90 was written by the return.
    EXPECT_DOUBLE_EQ(unitField(m, "00000003", "pro_vte").toDouble(), 90);
}

TEST_F(LinesCommit, TextUntrackedAndClientOrderLines) {
    const auto h = header("FAC");
    const auto v = kindDb("FAC");
    LineEntry text;
    text.li1 = "CONDITIONS";
    text.memo = "Ligne 1\r\nLigne 2";
    // The entry has no reference and no VAT code; the text line gets TX and code 0, and its memo
    // keeps the line breaks as typed.
    documents::add_text_line(v, h, 3, text);
    EXPECT_EQ(lineField(v, "003", "fac_ref"), "TX");
    EXPECT_EQ(lineField(v, "003", "fac_tva"), "0");
    EXPECT_EQ(lineField(v, "003", "fac_memo"), "Ligne 1\r\nLigne 2");

    LineEntry e = entry("4", "ANC-GUI-01");
    e.aig = "K";
    ASSERT_TRUE(documents::calcul_ligne(e, h.context(), mondrel()));
    // 4 units at the net 90 make 360. The line keeps the article's K as its type and touches no
    // unit.
    documents::add_untracked_line(v, h, 6, e);
    EXPECT_EQ(lineField(v, "006", "fac_typ"), "K");
    EXPECT_DOUBLE_EQ(lineField(v, "006", "fac_ht").toDouble(), 360);
    // Asked in SQL because lineField() would show NULL as an empty string. Tracked lines hold
    // 000000 here, and new_line_number accepts both as not copied.
    EXPECT_EQ(v.scalar("SELECT fac_nbl IS NULL FROM strfacl WHERE fac_lg = '006'").toInt(), 1);

    // In a client order a tracked article is an untracked line "X" to deliver.
    auto order = header("CDE");
    order.plannedDelivery = "30/04/2024";
    const auto c = kindDb("CDE");
    // The entry's type O becomes X, with all 5 still to deliver and none delivered.
    documents::add_untracked_line(c, order, 3, entry("5"));
    EXPECT_EQ(lineField(c, "003", "fac_typ"), "X");
    EXPECT_DOUBLE_EQ(lineField(c, "003", "fac_ral").toDouble(), 5);
    EXPECT_DOUBLE_EQ(lineField(c, "003", "fac_liv").toDouble(), 0);
    EXPECT_EQ(lineField(c, "003", "fac_cpt"), "N");
    EXPECT_EQ(lineField(c, "003", "fac_datl_tri"), "20240430");

    documents::add_remainder_line(kindDb("LIV"), header("LIV"), 9, "HAN-CUP-52", 2);
    // The quantity is written into the label with a decimal comma and two decimals.
    EXPECT_EQ(lineField(kindDb("LIV"), "009", "fac_li2"), "Reste à livrer : 2,00");
    EXPECT_EQ(lineField(kindDb("LIV"), "009", "fac_memo"), " ");
}

TEST_F(LinesCommit, ModifiedTrackedLineKeepsItsQuantityAndRestampsOnlyItsUnits) {
    const auto m = mondrel();
    units(m, 1, 2, "HAN-CUP-52", "LA", "S", "001");
    units(m, 10, 2, "HAN-CUP-52", "LB", "T", "001");
    // The groups come in order, so these two units are those of LA; the LB units stay free to play
    // the other line.
    choose(m, 2, {"001"});  // the company order takes both units of LA
    ASSERT_EQ(commit(header("LIV"), "2", 3).outcome, TrackedLineResult::Outcome::Written);
    // Another line of the same document and reference.
    m.execute("UPDATE strproduit SET tes_vte = 'L', num_vte = '000100', num_dep = '101', fou_sam = '009' "
              "WHERE imm_art IN ('00000010', '00000011')");
    auto h = header("LIV");
    h.patient = "DURAND PAUL";
    h.docDate = "20/03/2024";
    // A typed quantity is overruled by the line's own 2, since changing it would need units to be
    // chosen or returned. The entry is corrected in place, in the form "2,000".
    LineEntry e = entry("7");  // the quantity shown is not the line's
    e.px = "50";
    e.remx = "0";
    documents::UnitScope scope{inst_->data(), "N", "000", DepotOption::ClientOnly};
    documents::modify_line(kindDb("LIV"), m, scope, h, 3, e);
    EXPECT_EQ(e.qtel, "2,000");
    const auto l = kindDb("LIV");
    EXPECT_DOUBLE_EQ(lineField(l, "003", "fac_qte").toDouble(), 2);
    // The new price 50 without discount, times the 2 units kept.
    EXPECT_DOUBLE_EQ(lineField(l, "003", "fac_ht").toDouble(), 100);
    EXPECT_EQ(count(m, "fou_sam = '003' AND reg_pat = 'DURAND PAUL' AND tri_vte = '20240320' AND pro_vte = 50"), 2);
    EXPECT_EQ(count(m, "fou_sam = '009' AND reg_pat IS NULL"), 2);
}

// The units of a zone clinic's depot sold on a line go back to that clinic's depot in its zone's
// file when the line is deleted: never into the company's stock, where another client could buy
// an implant that sits at the clinic.
TEST_F(LinesCommit, DeletionGivesTheUnitsBackToTheirOwnersDepotInItsFile) {
    const auto z = zone();
    units(z, 1, 3, "HAN-CUP-52", "L1", "S1", "101");
    const auto m = mondrel();
    documents::UnitScope scope{inst_->data(), "O", "KOD", DepotOption::ClientOnly};
    choose(z, 2, {"101"});
    ASSERT_EQ(commit(header("FAC"), "2", 3, zonePath()).outcome, TrackedLineResult::Outcome::Written);
    // Taken out of the clinic's depot: the units name their owner.
    EXPECT_EQ(count(z, "num_vte = '000100' AND clt_dep = '000001'"), 2);
    const auto v = kindDb("FAC");
    // Without a line to look at, the question names depot 001 when no depot is given and otherwise
    // the one given; a kind that holds no units, such as DEV, has no question.
    EXPECT_EQ(documents::deletion_question("FAC", ""), "les produits vont retourner en stock au dépôt 001, le confirmez-vous ?");
    EXPECT_EQ(documents::deletion_question("BTR", "105"),
              "les produits vont retourner en stock au dépôt : 105, le confirmez-vous ?");
    EXPECT_EQ(documents::deletion_question("DEV", ""), "");
    // Asked for the line: the clinic's depot its units go back to, not the main depot.
    EXPECT_EQ(documents::deletion_question(v, m, scope, header("FAC"), "003", ""),
              "les produits vont retourner en stock au dépôt 101, le confirmez-vous ?");
    const auto d = documents::delete_line(v, m, scope, header("FAC"), "003", "");
    EXPECT_EQ(d.outcome, documents::LineDeletion::Outcome::Deleted);
    // Returned but not moved: the clinic's zone file is still the right home for the units, so
    // they only change state there.
    EXPECT_EQ(d.unitsReturned, 2);
    EXPECT_EQ(d.unitsMoved, 0);
    EXPECT_EQ(lines(v), 0);
    EXPECT_EQ(count(m, "1"), 0);
    // A returned unit has its sale fields emptied to '' rather than NULL, and keeps its owner in
    // clt_dep, which was filled when it was sold.
    EXPECT_EQ(count(z, "tes_vte = 'N' AND num_dep = '101' AND num_vte = '' AND fou_sam = '' AND clt_dep = '000001' "
                       "AND clt_vte = ''"),
              2);
    // The third unit was never sold, so the depot holds all 3 again.
    EXPECT_EQ(count(z, "tes_vte = 'N' AND num_dep = '101'"), 3);
}

// The units going home to their owner's file (the clinic works in the main files now) carry every
// field of the returned unit (a planned delivery date that was set stays); only the units of the
// deleted line move, not another unit of the zone under the same number of another century; a
// number the main database already holds for another unit refuses the whole deletion.
TEST_F(LinesCommit, DeletionMovesOnlyTheLinesUnitsHomeWithEveryField) {
    const auto z = zone();
    units(z, 1, 2, "HAN-CUP-52", "L1", "S1", "101");
    const auto m = mondrel();
    documents::UnitScope scope{inst_->data(), "O", "KOD", DepotOption::ClientOnly};
    choose(z, 2, {"101"});
    ASSERT_EQ(commit(header("FAC"), "2", 3, zonePath()).outcome, TrackedLineResult::Outcome::Written);
    // Distinctive values are set so that a field lost in the move shows up. Only the first unit
    // gets fac_datlp; the second stays NULL to cover the unset case.
    z.execute("UPDATE strproduit SET num_cde = 'CF9', dat_liv = '02/03/2024', ino_cer = 'CERT-7', pro_pac = 41.25, "
              "pro_mon = 'EUR', ann_sam = '19', fac_datl = '20/03/2024', fac_datl_tri = '20240320', "
              "fac_datlp = CASE imm_art WHEN '00000001' THEN '25/03/2024' END, "
              "fac_datlp_tri = CASE imm_art WHEN '00000001' THEN '20240325' END, num_cde_clt = '000042'");
    // Not bound to the line: the same number in another century.
    z.execute("INSERT INTO strproduit (imm_art, pro_ann, ref_art, num_dep, tes_vte) VALUES ('00000001', '19', "
              "'HAN-CUP-52', '101', 'N')");
    // One list gives both the fields to read and their order, so position i means the same field
    // in `got` and in the expected values.
    const QStringList fields = data::moved_unit_fields();
    // Limited to year 20, or the unit of the other century with the same number could be read
    // instead.
    auto snapshot = [&](const db::Database& d, const QString& imm) {
        QStringList values;
        for (const QString& f : fields)
            values << d.scalar(QStringLiteral("SELECT coalesce(%1, '') FROM strproduit WHERE imm_art = ? AND pro_ann = '20'")
                                   .arg(f),
                               {imm})
                          .toString();
        return values;
    };
    // What the returned units must hold: the zone rows with the sale fields given back.
    std::map<QString, QStringList> expected;
    // The expected values are taken while the units are still marked as sold, so they must be read
    // before the deletion changes the rows.
    for (const QString& imm : {QStringLiteral("00000001"), QStringLiteral("00000002")}) {
        QStringList v = snapshot(z, imm);
        const std::map<QString, QString> back = {{"num_dep", "101"}, {"tes_vte", "N"}, {"clt_dep", "000001"}, {"num_vte", ""},
                                                 {"clt_vte", ""},   {"nom_dep", ""},   {"tri_vte", ""}, {"imm_sam", ""},
                                                 {"fou_sam", ""},   {"dat_vte", ""},   {"ref_vte", ""}, {"reg_pat", ""},
                                                 {"reg_clt", ""},   {"reg_dat", ""},   {"nbl_dep", ""}};
        // A name in `back` must also be in the moved fields: indexOf gives -1 for a missing one,
        // which is no valid index.
        for (const auto& [f, value] : back) v[fields.indexOf(f)] = value;
        // An unset planned date returns as blank masks and not as NULL, while the first unit keeps
        // its 25/03/2024.
        if (imm == QStringLiteral("00000002")) {
            v[fields.indexOf("fac_datlp")] = "__/__/____";
            v[fields.indexOf("fac_datlp_tri")] = "________";
        }
        expected[imm] = v;
    }

    // The clinic works in the main files now: its units go home.
    m.execute("UPDATE strclient SET clt_zone = '000' WHERE clt_cod = '000001'");
    // The main database holds another unit under the second number: nothing is done.
    m.execute("INSERT INTO strproduit (imm_art, pro_ann, ref_art, num_dep, tes_vte) VALUES ('00000002', '20', "
              "'GEN-ROT-35', '001', 'N')");
    const auto v = kindDb("FAC");
    // `scope` still says KOD; the main files become the destination through the client's zone, set
    // to 000 just above.
    EXPECT_THROW(documents::delete_line(v, m, scope, header("FAC"), "003", ""), db::DbError);
    EXPECT_EQ(lines(v), 1);
    // Both units still carry their sale marks, also the first, whose number was free in the main
    // database.
    EXPECT_EQ(count(z, "num_vte = '000100' AND trim(fou_sam) = '003'"), 2);
    EXPECT_EQ(count(m, "1"), 1);

    m.execute("DELETE FROM strproduit WHERE imm_art = '00000002'");
    // The same call succeeds once the number is free, so the failed attempt left nothing behind
    // that blocks it.
    const auto d = documents::delete_line(v, m, scope, header("FAC"), "003", "");
    EXPECT_EQ(d.outcome, documents::LineDeletion::Outcome::Deleted);
    EXPECT_EQ(d.unitsMoved, 2);
    EXPECT_EQ(lines(v), 0);
    for (const auto& [imm, values] : expected) {
        const QStringList got = snapshot(m, imm);
        for (int i = 0; i < fields.size(); ++i) EXPECT_EQ(got[i], values[i]) << imm.toStdString() << " " << fields[i].toStdString();
    }
    // Moved units leave the zone file; only the unit of the other century remains.
    EXPECT_EQ(count(z, "1"), 1);
    EXPECT_EQ(count(z, "imm_art = '00000001' AND pro_ann = '19'"), 1);
}

TEST_F(LinesCommit, DeletionOfACopiedLineIsRefusedAndOrderLinesTouchNoUnit) {
    const auto v = kindDb("FAC");
    v.execute("INSERT INTO strfacl (fac_no, fac_lg, fac_ref, fac_nbl) VALUES ('000100', '003', 'HAN-CUP-52', '000077')");
    documents::UnitScope scope{inst_->data(), "N", "000", DepotOption::ClientOnly};
    // The number 000077 in fac_nbl is enough to refuse: the units belong to the note the line was
    // copied from.
    auto d = documents::delete_line(v, mondrel(), scope, header("FAC"), "003", "");
    EXPECT_EQ(d.outcome, documents::LineDeletion::Outcome::CopiedLine);
    EXPECT_EQ(d.message, "Suppression impossible, ligne d'un BL ou d'un BT facturé/transféré");
    EXPECT_EQ(lines(v), 1);
    const auto m = mondrel();
    // The unit is sold under the same document and line number as the order below. Numbers repeat
    // between kinds, so deleting an order line must not go by them to the stock.
    unit(m, "00000001", "HAN-CUP-52", "L1", "S1", "101", "O", "000100", "003");
    const auto c = kindDb("CDE");
    c.execute("INSERT INTO strfacl (fac_no, fac_lg, fac_ref) VALUES ('000100', '003', 'HAN-CUP-52')");
    d = documents::delete_line(c, m, scope, header("CDE"), "003", "");
    EXPECT_EQ(d.outcome, documents::LineDeletion::Outcome::Deleted);
    EXPECT_EQ(d.unitsReturned, 0);
    EXPECT_EQ(unitField(m, "00000001", "tes_vte"), "O");
}

TEST_F(LinesCommit, LineNumbersOfHandEnteredLines) {
    const auto v = kindDb("FAC");
    auto n = documents::new_line_number(v, "FAC", "000100");
    EXPECT_TRUE(n.ok);
    // An empty document starts at 3, and the numbers then go up in threes, which leaves room
    // between hand-entered lines.
    EXPECT_EQ(n.number, 3);
    v.execute("INSERT INTO strfacl (fac_no, fac_lg, fac_nbl) VALUES ('000100', '000', NULL), ('000100', '995', '000000')");
    n = documents::new_line_number(v, "FAC", "000100");
    // 995 plus 3 gives 998, the last number allowed; the NULL and 000000 marks do not count as
    // copied lines.
    EXPECT_EQ(n.number, 998);
    v.execute("UPDATE strfacl SET fac_lg = '996' WHERE fac_lg = '995'");
    n = documents::new_line_number(v, "FAC", "000100");
    // One higher, 996, would give 999, so the document is full.
    EXPECT_FALSE(n.ok);
    EXPECT_EQ(n.message, "Document plein.. Saisie terminée");
    v.execute("UPDATE strfacl SET fac_lg = '010', fac_nbl = '000077' WHERE fac_lg = '996'");
    n = documents::new_line_number(v, "FAC", "000100");
    // By number there is room, 010 plus 3 being 013, so the refusal comes from the copied line
    // alone, and a transfer accepts the same rows.
    EXPECT_EQ(n.message, "impossible d'ajouter des lignes après une intégration de BL ou de BT");
    EXPECT_TRUE(documents::new_line_number(v, "BTR", "000100").ok);
    EXPECT_EQ(documents::confirmation_refusal(v, "000100", "", "013", true), "la référence est obligatoire");
    // The last argument tells a new line from a changed one: 010 exists, which is wrong for a new
    // line and expected for a change.
    EXPECT_EQ(documents::confirmation_refusal(v, "000100", "X", "010", true), "cette ligne existe déjà");
    EXPECT_EQ(documents::confirmation_refusal(v, "000100", "X", "010", false), "");
}

TEST_F(LinesCommit, ArticleSearchEscapesPatternsAndChecksInOrder) {
    article("ABC", "K");
    article("ABC-LONG", "K");
    article("A%B", "K");
    article("AXB", "K");
    article("STOP-1", "K");
    const auto m = mondrel();
    // The percent sign must match itself: as a wildcard it would also bring ABC, AXB and the other
    // references in A.
    const auto s = documents::reference_search("A%");
    kv::db::Recordset rs = m.openRecordset(s.sql(), s.params);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("art_ref"), "A%B");
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    const auto u = documents::reference_search("A_B");
    // With "_" as a wildcard both A%B and AXB would match; taken literally, none does.
    EXPECT_EQ(m.openRecordset(u.sql(), u.params).recordCount(), 0);
    EXPECT_EQ(u.sortedSql(4).right(7), "art_fam");

    using Outcome = documents::ReferenceResolution::Outcome;
    EXPECT_EQ(documents::resolve_reference(m, "abc").outcome, Outcome::Pick);  // exact, although longer ones exist
    EXPECT_EQ(documents::resolve_reference(m, "abc").ref, "ABC");
    // Several references start with A, so the user must choose; ABC-L fits one only and is
    // completed to ABC-LONG.
    EXPECT_EQ(documents::resolve_reference(m, "A").message, "Choississez votre référence");
    EXPECT_EQ(documents::resolve_reference(m, "ABC-L").ref, "ABC-LONG");
    EXPECT_EQ(documents::resolve_reference(m, "ZZZ").message, "Référence inconnue");
    // TX stands for a text line, also in lower case, so there is no article to find.
    EXPECT_EQ(documents::resolve_reference(m, "tx").outcome, Outcome::Nothing);

    // This mark bars the article for company QX but not for CH, as the two checks on AXB show.
    m.execute("UPDATE strarticle SET art_fab = 'NON' WHERE art_ref = 'AXB'");
    m.execute("INSERT INTO strfabrique (fab_art, fab_datarret, fab_vente) VALUES ('STOP-1', '15/03/2024', 'N'), "
              "('ABC', '16/03/2024', 'O'), ('ABC-LONG', '__/__/____', 'N')");
    auto check = [&](const char* ref, const char* company) {
        // The document date is fixed at 15/03/2024, the very day STOP-1 stops: the stop day itself
        // is already refused.
        return documents::check_article_pick(m, QString::fromLatin1(ref), QString::fromLatin1(company), "15/03/2024");
    };
    EXPECT_EQ(check("NOPE", "QX").message, "Cette référence n'existe pas !!! ");
    EXPECT_EQ(check("AXB", "QX").message, "cet article n'est pas autorisé à la vente");
    EXPECT_FALSE(check("AXB", "QX").focusToReference);
    EXPECT_TRUE(check("AXB", "CH").ok);
    EXPECT_EQ(check("STOP-1", "QX").message, "l'article est arrêté au 15/03/2024");  // the stop date comes first
    EXPECT_TRUE(check("ABC", "QX").ok);  // stopped the next day
    // The blank date mask counts as no stop date, so the N in fab_vente decides.
    EXPECT_EQ(check("ABC-LONG", "QX").message, "cet article n'est pas autorisé à la vente");
}

}  // namespace
}  // namespace kv::test::lines
