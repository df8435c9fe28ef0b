// The commit of a stored document without its window: the moves of a depot's units between
// the zone databases, the rewrite with what it carries into lines and units, all or nothing
// across the files, and the edition a committed document goes to.
#include "tests/documents/header_fixture.h"

#include "documents/validation_commit.h"

namespace kv::test::validation {
namespace {

using documents::RewriteInput;
using documents::ZoneMove;
using header::HeaderFixture;
using header::this_year;

// Adds to the header fixture two articles and the zone databases KOD and PEV, and gives the tests
// helpers to place units, count them and build the input of a rewrite.
class ValidationCommit : public HeaderFixture {
protected:
    ValidationCommit() {
        // The tax test depends on these two rows: one article has VAT code 1, the other has none,
        // and both must exist for their lines to be recoded.
        db.execute("INSERT INTO strarticle (art_ref, art_li1, art_aig, art_tva, art_typste) VALUES "
                   "('HAN-CUP-52', 'CUPULE', 'O', '1', '0'), ('SANS-TVA', 'SANS CODE', 'K', NULL, '0')");
        zoneDatabase("KOD");
        zoneDatabase("PEV");
    }
    // Opens produit_<z>.mdb in the data folder again at each call, so a test reads what is in the
    // file after a rewrite and not a handle kept from before it.
    db::Database zone(const char* z) { return db::Database::open(dataPath(QStringLiteral("produit_%1.mdb").arg(z))); }
    // The state goes to tes_vte and the document number to num_vte, which stays NULL when no
    // document is given. The EAN is filled in and dat_vte and reg_pat are left out on purpose:
    // later checks look for their absence or change.
    void unit(const db::Database& d, const QString& imm, const char* depot, const char* state = "N",
              const char* doc = nullptr) {
        d.execute("INSERT INTO strproduit (imm_art, pro_ann, ref_art, lot_art, num_dep, tes_vte, num_vte, pro_typ, "
                  "etat_chrono, etat_num, pro_ean) VALUES (?, '20', 'HAN-CUP-52', 'LOT1', ?, ?, ?, 'N', '00', '00', "
                  "'3700000000001')",
                  {imm, QString::fromLatin1(depot), QString::fromLatin1(state),
                   doc ? QVariant(QString::fromLatin1(doc)) : QVariant()});
    }
    // The condition is pasted into the SQL as it stands, so "1" counts the whole table.
    int count(const db::Database& d, const QString& where) {
        return d.scalar(QStringLiteral("SELECT count(*) FROM strproduit WHERE ") + where).toInt();
    }
    // A stored document of a kind, written as the header writes it.
    RewriteInput document(const QString& kind, const QString& number) {
        RewriteInput in;
        in.v.txtno = number;
        in.v.Mskfdat = "15/03/" + this_year();
        in.v.txtcde = "000001";
        in.v.txtnom = "CLINIQUE DU PARC";
        in.v.txtpat = "MARTIN";
        in.v.txtexp = "N";
        in.v.mskldat = "__/__/____";
        in.w.kind = kind;
        in.w.companyCode = "QX";
        // The header is stored before the input is returned, so each test starts from an existing
        // document and changes only the fields it is about.
        documents::add_document_header(kindDb(kind), db, in.v, in.w);
        // The anc_ fields hold the values as stored. A rewrite compares them with in.v, so without
        // a further change by the test nothing is re-stamped, retaxed or dated.
        in.anc_exp = "N";
        in.anc_datfac = in.v.Mskfdat;
        in.anc_pat = in.v.txtpat;
        in.anc_datliv = in.v.mskldat;
        in.scope.dataFolder = gv().chemin_data;
        in.dataFolder = gv().chemin_data;
        // With the same zone on both sides, a final commit of a LIV or FAC plans two moves: depot
        // 101 from the main database to KOD, and depot 001 from KOD back.
        in.zones = {kind, "O", "KOD", "KOD", "101"};
        return in;
    }
};

TEST(ValidationZonePlan, TheMovesOfEachCase) {
    using M = std::vector<ZoneMove>;
    // Zone 000, or an empty zone, stands for the main database. Depot 001 belongs there whatever
    // arrival zone is given: KOD to PEV with depot 001 becomes KOD to 000, and 000 to PEV with
    // depot 001 becomes 000 to 000, which is dropped.
    const struct {
        documents::ZoneMoveInput in;
        M moves;
    } cases[] = {
        {{"DEV", "O", "KOD", "KOD", "101"}, {}},
        {{"LIV", "N", "KOD", "KOD", "101"}, {}},
        {{"LIV", "O", "000", "000", "101"}, {}},
        {{"LIV", "O", "", "", "101"}, {}},
        // Case A names the zone its condition tests; depot 001 comes back to the main database.
        {{"FAC", "O", "KOD", "KOD", "101"}, {{"000", "KOD", "101"}, {"KOD", "000", "001"}}},
        // Case B.
        {{"BTR", "O", "KOD", "000", "101"}, {{"KOD", "000", "101"}}},
        {{"BTR", "O", "KOD", "", "101"}, {{"KOD", "000", "101"}}},
        {{"BTR", "O", "KOD", "PEV", "001"}, {{"KOD", "000", "001"}}},
        {{"BTR", "O", "000", "PEV", "101"}, {{"000", "PEV", "101"}}},
        {{"BTR", "O", "KOD", "PEV", "101"}, {{"KOD", "PEV", "101"}}},
        // Source and destination one file: nothing.
        {{"BTR", "O", "000", "PEV", "001"}, {}},
    };
    for (const auto& c : cases) {
        const M got = documents::plan_zone_moves(c.in);
        // The sizes must agree before the loop indexes both vectors; a mismatch ends the test at
        // this case.
        ASSERT_EQ(got.size(), c.moves.size()) << c.in.kind.toStdString() << " " << c.in.zoneDepart.toStdString() << "/"
                                              << c.in.zoneArrivee.toStdString() << " " << c.in.depot.toStdString();
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].fromZone, c.moves[i].fromZone);
            EXPECT_EQ(got[i].toZone, c.moves[i].toZone);
            EXPECT_EQ(got[i].depot, c.moves[i].depot);
        }
    }
}

// The move selects by depot alone: neither the state of a unit nor the document it is on keeps it
// back.
TEST_F(ValidationCommit, TheFinalCommitMovesTheWholeDepotToItsZoneAndTheMainDepotBack) {
    RewriteInput in = document("LIV", "000005");
    unit(db, "20000001", "101", "L", "000005");
    unit(db, "20000002", "101", "O", "000099");  // sold long ago: moves too
    unit(db, "20000003", "101", "N");
    unit(db, "20000004", "102", "N");            // another depot stays
    unit(zone("KOD"), "20000005", "001", "N");
    unit(zone("KOD"), "20000006", "001", "L", "000003");
    in.final = true;
    const auto r = documents::rewrite_document(kindDb("LIV"), db, in);
    // Three units of depot 101 go out to KOD and two of depot 001 come back, so the count covers
    // both directions.
    EXPECT_EQ(r.unitsMoved, 5);
    EXPECT_EQ(count(db, "num_dep = '101'"), 0);
    EXPECT_EQ(count(db, "num_dep = '102'"), 1);
    EXPECT_EQ(count(db, "num_dep = '001'"), 2);
    EXPECT_EQ(count(zone("KOD"), "num_dep = '101'"), 3);
    EXPECT_EQ(count(zone("KOD"), "num_dep = '001'"), 0);
    // The 62 fields move unchanged; a field outside them takes the destination's default.
    EXPECT_EQ(count(zone("KOD"), "imm_art = '20000002' AND tes_vte = 'O' AND num_vte = '000099' AND lot_art = 'LOT1'"), 1);
    // unit() gave each of them an EAN, so NULL here shows that the field was left behind.
    EXPECT_EQ(count(zone("KOD"), "pro_ean IS NULL"), 3);
    // Zone 000 must resolve to the main database and not create a zone file of its own.
    EXPECT_FALSE(QFileInfo::exists(dataPath("produit_000.mdb")));

    // A commit that is not the final one moves nothing.
    unit(db, "20000007", "101", "N");
    in.final = false;
    EXPECT_EQ(documents::rewrite_document(kindDb("LIV"), db, in).unitsMoved, 0);
    EXPECT_EQ(count(db, "num_dep = '101'"), 1);
}

// One refused unit out of four must undo the other inserts, the deletions in the main database,
// the new patient on the units and the header, although they lie in different files.
TEST_F(ValidationCommit, AFailureBetweenTheTwoDatabasesLeavesEverythingAndARetryCompletesIt) {
    RewriteInput in = document("LIV", "000005");
    for (int i = 1; i <= 4; ++i) unit(db, QString("2000000%1").arg(i), "101", "L", "000005");
    in.final = true;
    in.v.txtpat = "DURAND PAUL";  // the patient changed: the units are re-stamped in the same commit
    // The trigger is stored in the KOD file itself, so it also fires on the connection the rewrite
    // uses.
    zone("KOD").execute("CREATE TRIGGER kv_test_panne BEFORE INSERT ON strproduit WHEN new.imm_art = '20000003' "
                        "BEGIN SELECT RAISE(ABORT, 'disque plein'); END");
    EXPECT_ANY_THROW(documents::rewrite_document(kindDb("LIV"), db, in));
    EXPECT_EQ(headerField("LIV", "000005", "fac_pat").toString(), "MARTIN");
    EXPECT_EQ(count(db, "num_dep = '101' AND coalesce(reg_pat, '') = ''"), 4);
    EXPECT_EQ(count(zone("KOD"), "1"), 0);

    zone("KOD").execute("DROP TRIGGER kv_test_panne");
    // The same input serves again because the stored header still says MARTIN, as anc_pat does;
    // the patient therefore still counts as changed and the units are stamped this time.
    const auto r = documents::rewrite_document(kindDb("LIV"), db, in);
    EXPECT_EQ(r.unitsRestamped, 4);
    EXPECT_EQ(r.unitsMoved, 4);
    EXPECT_EQ(headerField("LIV", "000005", "fac_pat").toString(), "DURAND PAUL");
    EXPECT_EQ(count(db, "1"), 0);
    // The units must arrive with the new stamp, not the one they had before the rewrite. ref_vte
    // keeps ten characters: DURAND PAUL becomes DURAND PAU.
    EXPECT_EQ(count(zone("KOD"), "reg_pat = 'DURAND PAUL' AND ref_vte = 'DURAND PAU'"), 4);
    // Four distinct numbers for four rows: the failed attempt left no copy behind.
    EXPECT_EQ(zone("KOD").scalar("SELECT count(DISTINCT imm_art) FROM strproduit").toInt(), 4);
}

TEST_F(ValidationCommit, AZoneOutsideTheZoneListIsRefusedBeforeAnythingIsWritten) {
    RewriteInput in = document("LIV", "000005");
    unit(db, "20000001", "101", "L", "000005");
    in.final = true;
    // The zone becomes part of a database file name, so it has to be checked against the list
    // before a file is opened or the header is written.
    in.zones = {"LIV", "O", "../X", "../X", "101"};
    in.v.txtpat = "DURAND";
    try {
        documents::rewrite_document(kindDb("LIV"), db, in);
        ADD_FAILURE() << "no refusal";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("n'est pas une zone commerciale")) << e.what();
    }
    EXPECT_EQ(headerField("LIV", "000005", "fac_pat").toString(), "MARTIN");
    EXPECT_EQ(count(db, "num_dep = '101'"), 1);
}

TEST_F(ValidationCommit, ATaxChangeRewritesTheVatCodesOfTheArticleLines) {
    RewriteInput in = document("FAC", "000007");
    const auto vente = kindDb("FAC");
    auto line = [&](const char* lg, const char* ref, const char* tva) {
        vente.execute("INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_tva) VALUES (?, '000007', ?, ?, ?)",
                      {this_year(), QString::fromLatin1(lg), QString::fromLatin1(ref), QString::fromLatin1(tva)});
    };
    line("003", "HAN-CUP-52", "1");
    line("006", "TX", "1");
    line("009", "SANS-TVA", "1");
    line("012", "INCONNU", "1");
    auto codes = [&] {
        return vente.scalar("SELECT group_concat(fac_tva, ',') FROM (SELECT fac_tva FROM strfacl WHERE fac_no = '000007' "
                            "AND fac_lg <> '000' ORDER BY fac_lg)")
            .toString();
    };
    in.v.txtexp = "O";
    // From N to O, the two lines whose article is in the table go to code 0; TX and INCONNU match
    // no article seeded here and keep their 1.
    EXPECT_EQ(documents::rewrite_document(vente, db, in).linesRetaxed, 2);
    EXPECT_EQ(codes(), "0,1,0,1");
    // The rewrite is given its old values by the caller, so they are moved forward by hand before
    // the change back.
    in.anc_exp = "O";
    in.v.txtexp = "N";
    documents::rewrite_document(vente, db, in);
    // Going back, the code comes from the article: 1 for the first, and 2 for the one whose
    // art_tva is NULL.
    EXPECT_EQ(codes(), "1,1,2,1");
    // On the footer the client's territory is not carried.
    in.anc_exp = "N";
    in.v.txtexp = "O";
    in.w.footerShown = true;
    // The same change from N to O recoded two lines above; with the footer shown it recodes none.
    EXPECT_EQ(documents::rewrite_document(vente, db, in).linesRetaxed, 0);
    EXPECT_EQ(codes(), "1,1,2,1");
}

// Both units carry the number 000007, so the number alone cannot tell them apart: the state must
// match too, O for an invoice and L for a delivery note.
TEST_F(ValidationCommit, ANewDateOrPatientReachesOnlyTheUnitsOfThisKindOfDocument) {
    RewriteInput in = document("FAC", "000007");
    unit(db, "20000001", "101", "O", "000007");  // sold on the invoice 000007
    unit(db, "20000002", "101", "L", "000007");  // on the delivery note 000007
    in.v.Mskfdat = "20/04/" + this_year();
    in.v.txtpat = "UN PATIENT AU NOM LONG";
    const auto r = documents::rewrite_document(kindDb("FAC"), db, in);
    EXPECT_EQ(r.unitsRestamped, 1);
    db::Recordset u = db.openRecordset("SELECT * FROM strproduit WHERE imm_art = '20000001'");
    EXPECT_EQ(u.text("dat_vte"), in.v.Mskfdat);
    EXPECT_EQ(u.text("reg_dat"), in.v.Mskfdat);
    // The sort form of the date is year, month, day: 20/04 gives 0420 after the year.
    EXPECT_EQ(u.text("tri_vte"), this_year() + "0420");
    EXPECT_EQ(u.text("ref_vte"), "UN PATIENT");
    // reg_pat has room for 30 characters, so this name of 22 is kept whole while ref_vte is cut at
    // ten.
    EXPECT_EQ(u.text("reg_pat"), QString("UN PATIENT AU NOM LONG").left(30));
    EXPECT_EQ(count(db, "imm_art = '20000002' AND dat_vte IS NULL"), 1);
    // Nothing changed: nothing is re-stamped.
    in.anc_datfac = in.v.Mskfdat;
    in.anc_pat = in.v.txtpat;
    EXPECT_EQ(documents::rewrite_document(kindDb("FAC"), db, in).unitsRestamped, 0);
}

TEST_F(ValidationCommit, APlannedDeliveryDateReachesTheLinesOfAClientOrder) {
    RewriteInput in = document("CDE", "000003");
    kindDb("CDE").execute("INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref) VALUES (?, '000003', '003', 'HAN-CUP-52')",
                          {this_year()});
    // The stored delivery date is the blank mask, so a real date counts as a change.
    in.v.mskldat = "30/06/" + this_year();
    EXPECT_EQ(documents::rewrite_document(kindDb("CDE"), db, in).linesDated, 1);
    EXPECT_EQ(kindDb("CDE").scalar("SELECT fac_datl_tri FROM strfacl WHERE fac_lg = '003'").toString(),
              this_year() + "0630");
    // Row 000 is neither counted nor dated; toString gives an empty string for NULL as well.
    EXPECT_EQ(kindDb("CDE").scalar("SELECT fac_datl FROM strfacl WHERE fac_lg = '000'").toString(), "");
    EXPECT_EQ(headerField("CDE", "000003", "fac_datl").toString(), in.v.mskldat);
}

TEST(ValidationPrint, TheEditionOfACommittedDocument) {
    // The answer to the barcode question counts only where it is asked: the first row answers yes
    // and still gets QV_docCH. Kind, code and name work together: ZK with FACTOR gives QV_docZK on
    // FAC but QV_docedt on LIV, and AUTRE gets a Kstr edition on LIV but not on BTR or FAC.
    const struct {
        const char *kind, *code, *name;
        bool asks, yes;
        const char* edition;
    } cases[] = {
        {"LIV", "CH", "SUISSE", false, true, "QV_docCH"},    {"FAC", "CH", "SUISSE", false, false, "QV_docCH"},
        {"DEV", "CH", "SUISSE", false, false, "QV_docCH"},   {"FAC", "ZK", "FACTOR", true, false, "QV_docZK"},
        {"LIV", "ZK", "FACTOR", true, false, "QV_docedt"},   {"CDE", "ZK", "FACTOR", false, false, "QV_docedt"},
        {"FAC", "QX", "TAMBRIX", true, true, "QV_docbarre"}, {"LIV", "ZK", "AUTRE", true, true, "QV_docbarreKstr"},
        {"FAC", "QX", "TAMBRIX", true, false, "QV_docedt"},  {"LIV", "QX", "AUTRE", true, false, "QV_docedtKstr"},
        {"BTR", "QX", "AUTRE", false, false, "QV_docedt"},   {"FAC", "AB", "AUTRE", true, false, "QV_docedt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(documents::commit_asks_barcode(c.kind, c.code), c.asks) << c.kind << " " << c.code;
        EXPECT_EQ(documents::commit_edition(c.kind, c.code, c.name, c.yes), c.edition) << c.kind << " " << c.code;
    }
    // The discount depends on both name and number: 000086 gives 2, the next number gives none,
    // and another name gives none even with 000086.
    EXPECT_EQ(documents::creation_discount("VELDRIN", "000086"), "2");
    EXPECT_EQ(documents::creation_discount("VELDRIN", "000087"), "");
    EXPECT_EQ(documents::creation_discount("AUTRE", "000086"), "");
}

}  // namespace
}  // namespace kv::test::validation
