// The invoicing of delivery and transfer notes and the take-overs of a transfer note, without
// the window: line and sub-header numbering, refusals that write nothing, the units of each
// copied line, and the lines and units of a depot transfer and of an old note's units.
#include "tests/documents/header_fixture.h"

#include "documents/validation_invoicing.h"
#include "documents/validation_transfer.h"
#include "tests/support/entry_desk.h"

namespace kv::test::validation {
namespace {

using documents::Integration;
using documents::IntegrationResult;
using documents::NoteKind;
using header::HeaderFixture;
using header::this_year;

// Works on the files themselves, with no window: header, line and unit write the rows of a case,
// integrate runs the invoicing, and the tests read the tables back.
class ValidationNotes : public HeaderFixture {
protected:
    // The two articles differ in art_aig: the units created below all belong to HAN-CUP-52 ('O'),
    // while ANC-GUI-01 ('K') serves for lines that have no units.
    ValidationNotes() {
        db.execute("INSERT INTO strarticle (art_ref, art_li1, art_li2, art_aig, art_tva, art_typste) VALUES "
                   "('HAN-CUP-52', 'CUPULE', 'TAILLE 52', 'O', '1', '0'), ('ANC-GUI-01', 'ANCILLAIRE', '', 'K', '1', '0')");
    }
    // Writes the ENT row and also line '000', so a document made here is never wholly without rows
    // in strfacl. The total of 100 is fixed and does not follow the lines added later.
    void header(const QString& kind, const QString& no, const QString& mon = "EUR", double port = 0) {
        kindDb(kind).execute("INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_cpt, fac_mon, fac_port, "
                             "fac_ht, fac_blv) VALUES (?, ?, 'ENT', '000001', 'CLINIQUE DU PARC', 'N', ?, ?, 100, '000000')",
                             {this_year(), no, mon, port});
        line(kind, no, "000", "");
    }
    void line(const QString& kind, const QString& no, const QString& lg, const QString& ref, double qte = 1) {
        kindDb(kind).execute("INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_qte, fac_ht, fac_clt, fac_nbl, "
                             "fac_lot) VALUES (?, ?, ?, ?, ?, 10, '000001', '000000', 'LOT1')",
                             {this_year(), no, lg, ref, qte});
    }
    // The document goes into both num_vte and nbl_dep, and the line into both fou_sam and imm_sam,
    // as the take-overs are expected to rewrite all four. The price 125 is found again on the
    // lines made from units.
    void unit(const QString& imm, const char* state, const QString& doc, const QString& line, const char* depot = "101",
              const QString& lot = "LOT1", const char* type = "N") {
        db.execute("INSERT INTO strproduit (imm_art, pro_ann, ref_art, lot_art, num_dep, tes_vte, num_vte, nbl_dep, "
                   "fou_sam, imm_sam, pro_typ, pro_vte, pro_pac, pro_tar, fou_cde, etat_chrono, etat_num) VALUES (?, '20', "
                   "'HAN-CUP-52', ?, ?, ?, ?, ?, ?, ?, ?, 125, 60, '1', '000009', '00', '00')",
                   {imm, lot, QString::fromLatin1(depot), QString::fromLatin1(state), doc, doc, line, line,
                    QString::fromLatin1(type)});
    }
    int units(const QString& where) { return db.scalar("SELECT count(*) FROM strproduit WHERE " + where).toInt(); }
    // Both product paths lead to the one test database, and the kind decides which note file is
    // opened. The program folder is left unset; the test of notes held at a desk fills its own
    // Integration to give one.
    IntegrationResult integrate(NoteKind kind, const QString& note, const QString& invoice = "000050") {
        Integration in;
        in.invoiceNo = invoice;
        in.invoiceDate = "20/03/" + this_year();
        in.noteNo = note;
        in.kind = kind;
        in.mondrelPath = db.path();
        in.productPath = db.path();
        return documents::integrate_note(kindDb("FAC"), kindDb(kind == NoteKind::Delivery ? "LIV" : "BTR"), in);
    }
    QString invoiceLines(const QString& invoice = "000050") {
        // The inner query sorts the lines before they are joined, so the result can be compared as
        // one string, such as "000,995".
        return kindDb("FAC")
            .scalar("SELECT group_concat(fac_lg, ',') FROM (SELECT fac_lg FROM strfacl WHERE fac_no = ? ORDER BY fac_lg)",
                    {invoice})
            .toString();
    }
};

TEST_F(ValidationNotes, CopiedLinesFollowTheInvoicesLastLineUpTo998) {
    header("FAC", "000050");
    header("LIV", "000001");
    for (const char* lg : {"003", "006", "009"}) line("LIV", "000001", lg, "ANC-GUI-01");
    header("LIV", "000002");
    for (const char* lg : {"003", "006", "009", "012"}) line("LIV", "000002", lg, "ANC-GUI-01");
    // Placing a line directly at 995 brings the invoice close to its limit without writing
    // hundreds of lines.
    line("FAC", "000050", "995", "TX");
    // 995 + 4 passes 998: refused, nothing written, the note stays open.
    const auto refused = integrate(NoteKind::Delivery, "000002");
    EXPECT_EQ(refused.outcome, IntegrationResult::Outcome::TooManyLines);
    EXPECT_EQ(refused.message, "Ce Bon a trop de lignes pour être intégré sur cette facture");
    EXPECT_EQ(invoiceLines(), "000,995");
    EXPECT_EQ(headerField("LIV", "000002", "fac_cpt").toString(), "N");
    const auto r = integrate(NoteKind::Delivery, "000001");
    EXPECT_EQ(r.outcome, IntegrationResult::Outcome::Integrated);
    EXPECT_EQ(invoiceLines(), "000,995,996,997,998");
    EXPECT_EQ(r.subHeader, "F01");
}

// Two notes go onto one invoice whose last line is 006. The delivery note's two lines become 007
// and 008 under F01, then the transfer note's single line becomes 009 under F02.
TEST_F(ValidationNotes, SubHeadersAreNumberedInTheirOrderAndCopyTheNote) {
    header("FAC", "000050");
    line("FAC", "000050", "006", "ANC-GUI-01");
    header("LIV", "000001", "EUR", 12.5);
    line("LIV", "000001", "003", "ANC-GUI-01");
    line("LIV", "000001", "006", "ANC-GUI-01");
    header("BTR", "000004", "101");
    line("BTR", "000004", "003", "ANC-GUI-01");
    const auto first = integrate(NoteKind::Delivery, "000001");
    EXPECT_EQ(first.subHeader, "F01");
    EXPECT_DOUBLE_EQ(first.port, 12.5);
    EXPECT_EQ(invoiceLines(), "000,006,007,008");
    const auto second = integrate(NoteKind::Transfer, "000004");
    EXPECT_EQ(second.subHeader, "F02");
    EXPECT_DOUBLE_EQ(second.port, 0);
    const auto vente = kindDb("FAC");
    // The delivery sub-header copies fac_mon from its note, while the transfer one holds the mark
    // 'BTR' in place of the note's own "101".
    EXPECT_EQ(vente.scalar("SELECT fac_mon FROM strface WHERE fac_no = '000050' AND fac_lg = 'F01'").toString(), "EUR");
    EXPECT_EQ(vente.scalar("SELECT fac_mon FROM strface WHERE fac_no = '000050' AND fac_lg = 'F02'").toString(), "BTR");
    EXPECT_EQ(vente.scalar("SELECT fac_blv FROM strface WHERE fac_no = '000050' AND fac_lg = 'F02'").toString(), "000004");
    EXPECT_DOUBLE_EQ(vente.scalar("SELECT fac_port FROM strface WHERE fac_lg = 'F01'").toDouble(), 12.5);
    EXPECT_EQ(vente.scalar("SELECT fac_nbl FROM strfacl WHERE fac_no = '000050' AND fac_lg = '009'").toString(), "000004");
    EXPECT_EQ(vente.scalar("SELECT fac_lot FROM strfacl WHERE fac_no = '000050' AND fac_lg = '007'").toString(), "LOT1");
    EXPECT_EQ(headerField("BTR", "000004", "fac_cpt").toString(), "T");
    // An integrated note is refused a second time and leaves the open notes.
    EXPECT_EQ(integrate(NoteKind::Delivery, "000001").outcome, IntegrationResult::Outcome::AlreadyInvoiced);
    EXPECT_EQ(invoiceLines(), "000,006,007,008,009");
    EXPECT_EQ(documents::open_notes(kindDb("LIV"), "000001").recordCount(), 0);
}

// Each note made by header still has its line '000', so the refusal proves that this line does not
// count as one to invoice.
TEST_F(ValidationNotes, ANoteWithoutLinesIsRefusedAndStaysOpen) {
    header("FAC", "000050");
    header("LIV", "000001");
    header("BTR", "000001");
    const auto liv = integrate(NoteKind::Delivery, "000001");
    EXPECT_EQ(liv.message, "Aucune ligne dans ce Bon de livraison");
    EXPECT_EQ(integrate(NoteKind::Transfer, "000001").message, "Aucune ligne dans ce Bon de Transfert");
    EXPECT_EQ(headerField("LIV", "000001", "fac_cpt").toString(), "N");
    // The one row left is the invoice's own ENT row: no sub-header was added by either refusal.
    EXPECT_EQ(kindDb("FAC").scalar("SELECT count(*) FROM strface WHERE fac_no = '000050'").toInt(), 1);
}

// A note that a live desk (another process) holds in entry is refused in the integration's own
// transaction, naming the desk, and nothing is written; a record of another kind under the same
// number holds another document and leaves the note to the run.
TEST_F(ValidationNotes, ANoteInEntryAtALiveDeskIsRefusedInTheIntegration) {
    struct Case {
        NoteKind note;
        const char* heldKind;
        bool refused;
    };
    int invoice = 50;
    // The first two cases hold the note under its own kind and expect a refusal; the last two hold
    // number 000001 under another kind and expect the integration to go through.
    for (const Case& c : {Case{NoteKind::Delivery, "LIV", true}, Case{NoteKind::Transfer, "BTR", true},
                          Case{NoteKind::Delivery, "BTR", false}, Case{NoteKind::Transfer, "FAC", false}}) {
        const char* noteKind = c.note == NoteKind::Delivery ? "LIV" : "BTR";
        SCOPED_TRACE(std::string(noteKind) + " held as " + c.heldKind);
        // Each round has its own invoice, 000050 to 000053, so the checks on lines and sub-headers
        // never see what an earlier round wrote.
        const QString no = QStringLiteral("%1").arg(invoice, 6, 10, QLatin1Char('0'));
        header("FAC", no);
        // The note number is 000001 in every round and each kind is used twice, so the rows of the
        // earlier round are removed before the note is written again.
        kindDb(noteKind).execute("DELETE FROM strface");
        kindDb(noteKind).execute("DELETE FROM strfacl");
        header(noteKind, "000001");
        line(noteKind, "000001", "001", "ANC-GUI-01");
        EntryDesk desk;
        ASSERT_TRUE(desk.hold(gv().chemin_app, "claire", "000001", 0, QString::fromLatin1(c.heldKind)));
        // The list of held notes must agree with the integration: one entry where the run is
        // refused, none where the record is of another kind.
        const auto listed = documents::held_notes(kindDb(noteKind), "000001", c.note, gv().chemin_app);
        EXPECT_EQ(listed.size(), c.refused ? 1u : 0u);
        Integration in;
        in.invoiceNo = no;
        in.invoiceDate = "20/03/" + this_year();
        in.noteNo = "000001";
        in.kind = c.note;
        in.mondrelPath = db.path();
        in.productPath = db.path();
        // This is the same folder in which the desk placed its hold; the integration has to look
        // there to learn that the note is in entry.
        in.programFolder = gv().chemin_app;
        const IntegrationResult r = documents::integrate_note(kindDb("FAC"), kindDb(noteKind), in);
        if (c.refused) {
            EXPECT_EQ(r.outcome, IntegrationResult::Outcome::HeldElsewhere);
            EXPECT_EQ(r.message, QStringLiteral("%1 000001 est en cours de saisie sur le poste %2 (claire) : il n'est pas "
                                                "facturé tant que sa saisie n'y est pas terminée.")
                                     .arg(c.note == NoteKind::Delivery ? "Le bon de livraison" : "Le bon de transfert",
                                          db::this_host()));
            EXPECT_EQ(headerField(noteKind, "000001", "fac_cpt").toString(), "N");
            EXPECT_EQ(invoiceLines(no), "000");
            EXPECT_EQ(kindDb("FAC").scalar("SELECT count(*) FROM strface WHERE fac_no = ?", {no}).toInt(), 1);
        } else {
            EXPECT_EQ(r.outcome, IntegrationResult::Outcome::Integrated) << r.message.toStdString();
            EXPECT_EQ(headerField(noteKind, "000001", "fac_cpt").toString(), "T");
        }
        // The desk ends before the next round. A hold on LIV 000001 left from the first case would
        // still stand in the third, where the delivery note must go through.
        EXPECT_EQ(desk.finish(), 0);
        ++invoice;
    }
}

TEST_F(ValidationNotes, TheUnitsOfEachCopiedLineAreSoldOnTheInvoice) {
    header("FAC", "000050");
    header("LIV", "000001");
    line("LIV", "000001", "003", "HAN-CUP-52", 2);
    line("LIV", "000001", "006", "HAN-CUP-52", 1);
    unit("30000001", "L", "000001", "003");
    unit("30000002", "L", "000001", "003");
    unit("30000003", "L", "000001", "006");
    unit("30000004", "L", "000002", "003");  // another note's
    unit("30000005", "N", "000001", "003");  // not on the delivery note
    const auto r = integrate(NoteKind::Delivery, "000001");
    EXPECT_EQ(r.unitsSold, 3);
    // The invoice date 20/03 of the year is stored twice: as given in dat_vte, and in tri_vte with
    // the year first, ending in 0320, which sorts by date as plain text.
    EXPECT_EQ(units("imm_art IN ('30000001', '30000002') AND tes_vte = 'O' AND num_vte = '000050' AND fou_sam = '001' "
                    "AND dat_vte = '20/03/" + this_year() + "' AND tri_vte = '" + this_year() + "0320'"),
              2);
    EXPECT_EQ(units("imm_art = '30000003' AND tes_vte = 'O' AND fou_sam = '002'"), 1);
    // These two units each miss one condition: the first is in state 'L' but on another note, the
    // second names this note but is in state 'N'. Both must keep their state and number.
    EXPECT_EQ(units("imm_art = '30000004' AND tes_vte = 'L' AND num_vte = '000002'"), 1);
    EXPECT_EQ(units("imm_art = '30000005' AND tes_vte = 'N' AND num_vte = '000001'"), 1);
}

// ---- depot transfer ----------------------------------------------------------------------------

class ValidationTransfer : public ValidationNotes {
protected:
    // A take-over from note 000004 to note 000009, client 000002 and depot 102. Both names are
    // longer than ten characters so that shortened columns show. With droitZone 'N' and the same
    // zone on both sides, no unit changes database; the zone test overrides these fields.
    documents::DepotTransferInput input() {
        documents::DepotTransferInput in;
        in.note = {"000009", "21/03/" + this_year(), "000002", "HOPITAL NORD DE LA VILLE", "102", "PATIENT LONGUE"};
        in.oldNumber = "000004";
        in.companyName = "SOCIETE TEST";
        in.dataFolder = gv().chemin_data;
        in.droitZone = "N";
        in.zoneProfil = "X";
        in.zoneDepart = "000";
        in.zone = "000";
        return in;
    }
    // Gives each line as number and quantity, such as "003:2". No header is written for note
    // 000009, so there is no line '000' and the result is empty when nothing was taken over.
    QString newLines() {
        return kindDb("BTR")
            .scalar("SELECT group_concat(fac_lg || ':' || cast(fac_qte AS integer), ',') FROM (SELECT fac_lg, fac_qte FROM strfacl WHERE "
                    "fac_no = '000009' ORDER BY fac_lg)")
            .toString();
    }
};

TEST_F(ValidationTransfer, TheTrackedLinesGoWithTheUnitsStillOnThem) {
    header("BTR", "000004", "001");
    line("BTR", "000004", "003", "HAN-CUP-52", 3);
    line("BTR", "000004", "006", "HAN-CUP-52", 1);
    line("BTR", "000004", "009", "ANC-GUI-01", 1);
    line("BTR", "000004", "012", "TX", 0);
    unit("40000001", "N", "000004", "003");
    unit("40000002", "N", "000004", "003");
    unit("40000003", "L", "000004", "003");  // no longer on the note
    const auto r = documents::take_over_transfer_lines(kindDb("BTR"), db, input());
    EXPECT_EQ(r.messages,
              (QStringList{"le produit : HAN-CUP-52 de la ligne n° 003 du BT 000004 quantité disponible 2 et non 3",
                           "le produit : HAN-CUP-52 de la ligne n° 006 du BT 000004 n'est plus disponible"}));
    EXPECT_EQ(newLines(), "003:2");
    // The copied line names the old note in fac_nbl and keeps the old line's client and its amount
    // of 10, even though the quantity fell from 3 to 2.
    EXPECT_EQ(kindDb("BTR").scalar("SELECT fac_nbl FROM strfacl WHERE fac_no = '000009'").toString(), "000004");
    EXPECT_EQ(kindDb("BTR").scalar("SELECT fac_clt FROM strfacl WHERE fac_no = '000009'").toString(), "000001");
    EXPECT_DOUBLE_EQ(kindDb("BTR").scalar("SELECT fac_ht FROM strfacl WHERE fac_no = '000009'").toDouble(), 10);
    // The units, unlike the line, take the new client 000002. Names are cut to ten characters in
    // nom_dep and ref_vte ("HOPITAL NO", "PATIENT LO") and kept whole in reg_clt and reg_pat.
    EXPECT_EQ(units("num_dep = '102' AND num_vte = '000009' AND nbl_dep = '000009' AND clt_dep = '000002' AND "
                    "clt_vte = '000002' AND nom_dep = 'HOPITAL NO' AND reg_clt = 'HOPITAL NORD DE LA VILLE' AND "
                    "ref_vte = 'PATIENT LO' AND reg_pat = 'PATIENT LONGUE' AND tes_vte = 'N' AND fou_sam = '003' AND "
                    "tri_vte = '" + this_year() + "0321'"),
              2);
    // A second run finds no unit any more and adds no line.
    const auto again = documents::take_over_transfer_lines(kindDb("BTR"), db, input());
    EXPECT_EQ(again.linesWritten, 0);
    EXPECT_EQ(newLines(), "003:2");
}

// Two cases that both write nothing: a note with only line '000' gives the message, while a note
// whose lines are all untracked gives no message at all.
TEST_F(ValidationTransfer, AnOldNoteWithoutLinesOrWithoutTrackedLines) {
    header("BTR", "000004", "001");
    EXPECT_EQ(documents::take_over_transfer_lines(kindDb("BTR"), db, input()).messages,
              QStringList{"Aucune ligne dans ce Bon de Transfert"});
    line("BTR", "000004", "003", "ANC-GUI-01", 1);
    line("BTR", "000004", "006", "TX", 0);
    const auto r = documents::take_over_transfer_lines(kindDb("BTR"), db, input());
    EXPECT_TRUE(r.messages.isEmpty());
    EXPECT_EQ(newLines(), "");
}

TEST_F(ValidationTransfer, TheNewDepotsUnitsMoveToTheWindowsZoneForAnOperatorOfEveryZone) {
    zoneDatabase("KOD");
    db::Database kod = db::Database::open(dataPath("produit_KOD.mdb"));
    header("BTR", "000004", "101");
    line("BTR", "000004", "003", "HAN-CUP-52", 1);
    // The unit exists only in the KOD database, so the take-over has to look in the departure zone
    // to find it.
    kod.execute("INSERT INTO strproduit (imm_art, pro_ann, ref_art, num_dep, tes_vte, num_vte, nbl_dep, fou_sam, "
                "etat_chrono, etat_num) VALUES ('40000001', '20', 'HAN-CUP-52', '101', 'N', '000004', '000004', '003', "
                "'00', '00')");
    auto in = input();
    in.droitZone = "O";
    in.clientDepotOption = true;
    in.zoneDepart = "KOD";
    in.zone = "000";
    in.zoneProfil = "K";  // a profile of one zone: nothing changes database
    // The unit gets its new depot 102 where it lies, in KOD: re-assigning a unit and moving it
    // between databases are separate steps, and only the second depends on the profile.
    EXPECT_EQ(documents::take_over_transfer_lines(kindDb("BTR"), db, in).unitsMoved, 0);
    EXPECT_EQ(kod.scalar("SELECT count(*) FROM strproduit WHERE num_dep = '102'").toInt(), 1);
    // The same for an operator of every zone (a second commit: the unit is already re-assigned).
    in.zoneProfil = "X";
    const auto r = documents::take_over_transfer_lines(kindDb("BTR"), db, in);
    // The move happens although the unit already left the old note in the first run. It is a true
    // move: KOD ends with no row and the main database holds the unit once.
    EXPECT_EQ(r.unitsMoved, 1);
    EXPECT_EQ(kod.scalar("SELECT count(*) FROM strproduit").toInt(), 0);
    EXPECT_EQ(units("imm_art = '40000001' AND num_dep = '102' AND num_vte = '000009'"), 1);
}

TEST_F(ValidationTransfer, AnOldNoteTakenOverUnitByUnit) {
    header("BTR", "000004", "001");
    // The lots test the cut at ten characters, one longer and one of exactly ten. The third unit
    // has type 'G' and is taken like the others; the fourth, in state 'L', must be ignored.
    unit("50000001", "N", "000004", "003", "101", "LOT-QUATORZE14");
    unit("50000002", "N", "000004", "003", "101", "LOT10CHARS");
    unit("50000003", "N", "000004", "006", "101", "G-LOT", "G");
    unit("50000004", "L", "000004", "006");  // not in place any more
    QString depot;
    EXPECT_EQ(documents::old_note_units(db, "000004", &depot), 3);
    // The depot comes from the units, which are in 101; the old header was written with "001".
    EXPECT_EQ(depot, "101");
    auto in = input();
    const auto r = documents::take_over_transfer_units(kindDb("BTR"), db, in.note, "000004");
    EXPECT_TRUE(r.messages.isEmpty());
    EXPECT_EQ(newLines(), "003:1,006:1,009:1");
    const auto btr = kindDb("BTR");
    // Reads one column of a new line as text, which is why the price 125 is compared with "125"
    // below.
    auto at = [&](const char* lg, const char* f) {
        return btr.scalar(QStringLiteral("SELECT %1 FROM strfacl WHERE fac_no = '000009' AND fac_lg = ?").arg(f),
                          {QString::fromLatin1(lg)})
            .toString();
    };
    // "LOT-QUATORZE14" is split after ten characters into "LOT-QUATOR" and "ZE14"; "LOT10CHARS"
    // fills the first part exactly and leaves the second empty.
    EXPECT_EQ(at("003", "fac_id1"), "LOT-QUATOR");
    EXPECT_EQ(at("003", "fac_id2"), "ZE14");
    EXPECT_EQ(at("006", "fac_id1"), "LOT10CHARS");
    EXPECT_EQ(at("006", "fac_id2"), "");
    // The wording comes from the article record, and the price and the amount from the unit's
    // pro_vte of 125, since no old line exists to copy from.
    EXPECT_EQ(at("003", "fac_li1"), "CUPULE");
    EXPECT_EQ(at("003", "fac_imm"), "50000001");
    EXPECT_EQ(at("003", "fac_px"), "125");
    EXPECT_EQ(at("003", "fac_ttc"), "125");
    // Here fac_nbl names the new note itself, unlike the take-over by lines, which keeps the old
    // number 000004.
    EXPECT_EQ(at("003", "fac_nbl"), "000009");
    EXPECT_EQ(at("003", "fac_dep"), "102");
    EXPECT_EQ(at("003", "fac_fou"), "000009");
    // Comparing imm_sam with fou_sam checks that both line references were rewritten together for
    // each of the three units.
    EXPECT_EQ(units("num_vte = '000009' AND nbl_dep = '000009' AND num_dep = '102' AND tes_vte = 'N' AND "
                    "imm_sam = fou_sam"),
              3);
    EXPECT_EQ(units("imm_art = '50000003' AND fou_sam = '009'"), 1);
    // A second commit of the note finds no unit left on the old one: no line twice.
    const auto again = documents::take_over_transfer_units(kindDb("BTR"), db, in.note, "000004");
    EXPECT_EQ(again.messages, QStringList{"Aucune ligne dans ce Bon de Transfert"});
    EXPECT_EQ(newLines(), "003:1,006:1,009:1");
}

}  // namespace
}  // namespace kv::test::validation
