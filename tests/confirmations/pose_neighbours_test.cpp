// A confirmation among its neighbours: a delivery note of the same year, number and line, the
// same client, depot and reference; a confirmation moved into the next year; two years with
// the same number printed; units created on the spot and deleted with their line; the units
// placed before they carried a mark.
#include "confirmations/QV_docpose.h"
#include "documents/line_commit.h"
#include "documents/line_units.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "tests/confirmations/facpose_fixture.h"

namespace kv::test::pose {
namespace {

class PoseNeighbours : public FacposeCompany {
protected:
    // Confirmation 000005 placed before the mark: line 001 with its two units, line 004 with
    // two candidates (one of them a delivery note's) for a quantity of one, so neither is its.
    void legacyConfirmation() {
        conf.execute("insert into strcdee (fac_aa, fac_no, fac_lg, fac_clt, fac_dat, fac_dep, fac_cpt) values "
                     "('2026', '000005', 'ENT', '000100', '16/03/2026', '101', 'N')");
        conf.execute("insert into strcdel (fac_aa, fac_no, fac_lg, fac_ref, fac_lot, fac_qte) values "
                     "('2026', '000005', '001', 'IMP100', 'L2', 2), ('2026', '000005', '004', 'IMP100', 'L1', 1)");
        mondrel.execute("update strproduit set tes_vte = 'L', nbl_dep = '000005', imm_sam = '001', "
                        "dat_vte = '16/03/2026' where imm_art in ('26010004', '26010005')");
        mondrel.execute("update strproduit set tes_vte = 'L', nbl_dep = '000005', imm_sam = '004', "
                        "dat_vte = '16/03/2026' where imm_art in ('26010001', '26010002')");
    }

    // A delivery note's tracked line written by the documents' line commit: `qty` units of the
    // reference and lot taken from the depot.
    void deliveryNote(const QString& no, const QString& date, const QString& client, const QString& depot,
                      const QString& ref, const QString& lot, int qty, int lineNo = 1) {
        documents::DocumentHeader h;
        h.kind = QStringLiteral("LIV");
        h.docNo = no;
        h.docDate = date;
        h.client = client;
        h.clientName = QStringLiteral("CLINIQUE DU PARC");
        h.patient = QStringLiteral("AUTRE PATIENT");
        h.depot = depot;
        h.companyCode = gv().cod_ste;
        h.companyName = gv().nom_ste;
        const QString triPath = gv().chemin_user + QStringLiteral("tri.mdb");
        if (!QFile::exists(triPath))
            data::create_database(triPath, *data::registry().database(QStringLiteral("tri.mdb"))).close();
        db::Database tri = db::Database::open(triPath);
        documents::UnitLookup l;
        l.ref = ref;
        l.state = QStringLiteral("N");
        l.depots = {depot};
        ASSERT_EQ(documents::check_new_tracked_line(tri, mondrel, {l, double(qty), false, depot, "000"}).outcome,
                  documents::StockCheck::Outcome::Enough);
        int chosen = 0;
        for (const documents::CumulRow& r : documents::read_cumul(tri, documents::cumul_available_sql(false)))
            if (r.lot == lot) chosen += documents::take_available(tri, r, qty - chosen);
        ASSERT_EQ(chosen, qty);
        documents::TrackedLineInput in;
        in.lineNo = lineNo;
        in.entry.ref = ref;
        in.entry.aig = QStringLiteral("O");
        in.entry.li1 = QStringLiteral("PROTHESE");
        in.entry.qtel = QString::number(qty);
        in.entry.px = QStringLiteral("100");
        in.entry.tva = QStringLiteral("1");
        const auto r = documents::commit_tracked_line(inst->open(QStringLiteral("bonliv.mdb")), tri, mondrel,
                                                      inst->data() + QStringLiteral("mondrel.mdb"), h, in);
        ASSERT_EQ(r.outcome, documents::TrackedLineResult::Outcome::Written) << r.message.toStdString();
    }

    // Delivery note 2026/000011, line 001: one unit of IMP100 lot L1 from the clinic's depot,
    // then confirmation 2026/000011, line 001: one more unit of the same group.
    QV_gespose* noteThenConfirmation() {
        deliveryNote("000011", "16/03/2026", "000100", "101", "IMP100", "L1", 1);
        EXPECT_EQ(unit(mondrel, "26010001", "tes_vte"), "L");
        EXPECT_EQ(unit(mondrel, "26010001", "nbl_dep"), "000011");
        EXPECT_EQ(unit(mondrel, "26010001", "imm_sam"), "001");
        QV_gespose* w = open();
        messages->answer(ui::Answer::No);
        enterHeader(w);
        EXPECT_EQ(text(w, "txtno"), "000011");
        enterLine(w, "IMP100", 0, "1");
        click(w, "Cmdquitlig");
        EXPECT_EQ(unit(mondrel, "26010002", "nbl_dep"), "000011");
        EXPECT_EQ(unit(mondrel, "26010002", "imm_sam"), "001");
        return w;
    }
};

TEST_F(PoseNeighbours, InvoicingTakesTheConfirmationsUnitAndNotTheDeliveryNotes) {
    QV_gespose* w = noteThenConfirmation();
    delete w;
    messages->clear();
    invoiceDay(openInvoicing(), "16/03/2026", "20/03/2026");
    EXPECT_EQ(messages->last(), "Veuillez lancer l'édition des factures de la N° 000042 à 000042");
    EXPECT_EQ(unit(mondrel, "26010002", "tes_vte"), "O");
    EXPECT_EQ(unit(mondrel, "26010002", "num_vte"), "000042");
    EXPECT_EQ(unit(mondrel, "26010002", "reg_pat"), "DUPONT JEAN");
    // The delivery note's unit is still on its note, for its own patient.
    EXPECT_EQ(unit(mondrel, "26010001", "tes_vte"), "L");
    EXPECT_EQ(unit(mondrel, "26010001", "num_vte"), "000011");
    EXPECT_EQ(unit(mondrel, "26010001", "reg_pat"), "AUTRE PATIENT");
    EXPECT_DOUBLE_EQ(line("000042", "002", "fac_qte").toDouble(), 1);
}

TEST_F(PoseNeighbours, DeletingTheConfirmationGivesBackItsUnitOnly) {
    QV_gespose* w = noteThenConfirmation();
    delete w;
    w = open();
    messages->clear();
    messages->answer(ui::Answer::Yes);
    click(w, "cmdsup");
    EXPECT_EQ(messages->texts(), QStringList{"Etes-vous sûr de vouloir supprimer cette confirmaton de pose ? "});
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdee").toInt(), 0);
    EXPECT_EQ(unit(mondrel, "26010002", "tes_vte"), "N");
    EXPECT_EQ(unit(mondrel, "26010002", "nbl_dep"), "");
    EXPECT_EQ(unit(mondrel, "26010002", "ann_sam"), "");
    EXPECT_EQ(unit(mondrel, "26010001", "tes_vte"), "L");
    EXPECT_EQ(unit(mondrel, "26010001", "nbl_dep"), "000011");
}

TEST_F(PoseNeighbours, AConfirmationMovedIntoTheNextYearIsInvoiced) {
    QV_gespose* w = open();
    messages->answer(ui::Answer::No);
    enterHeader(w, "000100", "30/12/2026");
    enterLine(w, "IMP100", 0, "2");
    click(w, "Cmdquitlig");
    delete w;
    w = open();
    click(w, "CmdModifier");
    type_into(w, "Mskdat", "04/01/2027");
    click(w, "cmdvalide");
    click(w, "Cmdquitlig");
    delete w;
    EXPECT_EQ(confField("2026", "000011", "fac_dat"), "04/01/2027");

    // The new year's counter at its start value goes on from this year's (000041).
    invoiceCounter("2027", "000000");
    messages->clear();
    invoiceDay(openInvoicing(), "04/01/2027", "05/01/2027");
    EXPECT_EQ(messages->last(), "Veuillez lancer l'édition des factures de la N° 000042 à 000042");
    EXPECT_EQ(confField("2026", "000011", "numero_fac"), "000042");
    EXPECT_EQ(units(mondrel, "tes_vte = 'O' and num_vte = '000042'"), 2);
}

// The placements written before they carried a mark are marked when their confirmation opens,
// only where the count is exactly the line's: a delivery note's unit of the same number, line
// and reference in another depot stays unmarked.
TEST_F(PoseNeighbours, UnitsPlacedBeforeTheMarkAreMarkedWhenTheyMatchExactly) {
    legacyConfirmation();
    mondrel.execute("update strproduit set tes_vte = 'L', nbl_dep = '000005', imm_sam = '001', dat_vte = '16/03/2026' "
                    "where imm_art = '26010006'");  // the main depot: a delivery note's
    // Confirmation 000006: line 001's only candidate is a document's unit (its number in
    // num_vte too); line 002 was saved since the mark exists and marked its unit, so a second
    // unit of its number and line is not taken for it.
    conf.execute("insert into strcdee (fac_aa, fac_no, fac_lg, fac_clt, fac_dat, fac_dep, fac_cpt) values "
                 "('2026', '000006', 'ENT', '000120', '16/03/2026', '121', 'N')");
    conf.execute("insert into strcdel (fac_aa, fac_no, fac_lg, fac_ref, fac_lot, fac_qte) values "
                 "('2026', '000006', '001', 'IMP200', 'LOTVIS123456', 1), "
                 "('2026', '000006', '002', 'IMP200', 'LOTVIS123456', 1)");
    mondrel.execute("update strproduit set tes_vte = 'L', nbl_dep = '000006', imm_sam = '001', dat_vte = '16/03/2026', "
                    "num_vte = '000006' where imm_art = '26010011'");
    mondrel.execute("update strproduit set tes_vte = 'L', nbl_dep = '000006', imm_sam = '002', dat_vte = '16/03/2026', "
                    "ann_sam = '2026000006' where imm_art = '26010010'");
    mondrel.execute("update strproduit set tes_vte = 'L', nbl_dep = '000006', imm_sam = '002', dat_vte = '16/03/2026' "
                    "where imm_art = '26010012'");
    EXPECT_EQ(confirmations::mark_legacy_placements(conf.path(), mondrel.path()), 2);
    EXPECT_EQ(units(mondrel, "ann_sam = '2026000005'"), 2);
    EXPECT_EQ(units(mondrel, "ann_sam = '2026000006'"), 1);
    EXPECT_EQ(unit(mondrel, "26010004", "ann_sam"), "2026000005");
    EXPECT_EQ(unit(mondrel, "26010001", "ann_sam"), "");
    EXPECT_EQ(unit(mondrel, "26010006", "ann_sam"), "");
    EXPECT_EQ(unit(mondrel, "26010011", "ann_sam"), "");
    EXPECT_EQ(unit(mondrel, "26010012", "ann_sam"), "");
    EXPECT_EQ(confirmations::mark_legacy_placements(conf.path(), mondrel.path()), 0);
}

// The pass over the placements of before the mark runs once per confirmation database: the
// first opening of the window marks them; a later opening, of the entry or the invoicing
// window, reads no unit and writes nothing, even where a line still has a candidate.
TEST_F(PoseNeighbours, ThePlacementsOfBeforeTheMarkAreLookedForOnceOnly) {
    legacyConfirmation();
    delete open();
    EXPECT_EQ(units(mondrel, "ann_sam = '2026000005'"), 2);
    EXPECT_EQ(unit(mondrel, "26010004", "ann_sam"), "2026000005");
    EXPECT_EQ(unit(mondrel, "26010001", "ann_sam"), "");
    EXPECT_EQ(conf.scalar("select count(*) from strmaj").toInt(), 1);

    // Line 004 loses one of its candidates: a new pass would now mark the other one.
    mondrel.execute("update strproduit set tes_vte = 'N', nbl_dep = '', imm_sam = '' where imm_art = '26010002'");
    const qint64 units = db::file_change_counter(mondrel.path()), steps = db::file_change_counter(conf.path());
    delete open();
    delete openInvoicing();
    EXPECT_EQ(unit(mondrel, "26010001", "ann_sam"), "");
    EXPECT_EQ(db::file_change_counter(mondrel.path()), units);
    EXPECT_EQ(db::file_change_counter(conf.path()), steps);
    EXPECT_EQ(confirmations::mark_legacy_placements(conf.path(), mondrel.path()), 0);
}

// A unit created on the spot for a line goes when the line goes (after the deletion's
// question), with the stock count it added; a consigned unit of the same confirmation goes
// back to the depot.
TEST_F(PoseNeighbours, AUnitCreatedOnTheSpotGoesWithItsLine) {
    const auto stock = [&] {
        return mondrel.scalar("select coalesce(art_stk, 0) from strarticle where art_ref = 'IMP300'").toDouble();
    };
    const double before = stock();
    QV_gespose* w = open();
    messages->answer(ui::Answer::No);
    enterHeader(w);
    enterLine(w, "IMP100", 0, "1");
    enterStockOnTheSpot(w, "IMP300", "AUTO1", "022028", "2");
    ASSERT_EQ(units(mondrel, "ref_art = 'IMP300' and num_liv = 'CDP 000011'"), 2);
    EXPECT_DOUBLE_EQ(stock(), before + 2);
    grid(w, "DBGrid11")->activateRow(0);
    type_into(w, "txtqte", "2");
    click(w, "cmdValidlig");
    ASSERT_EQ(units(mondrel, "ref_art = 'IMP300' and tes_vte = 'L' and ann_sam = '2026000011'"), 2);

    // The line of the created units is deleted: they are removed.
    int created = -1;
    for (int row = 0; row < 5; ++row)
        if (grid(w, "DBGrid2")->valueAt(row, "fac_lg").toString() == "004") created = row;
    ASSERT_GE(created, 0);
    grid(w, "DBGrid2")->setCurrentRecord(created);
    messages->clear();
    messages->answer(ui::Answer::Yes);
    click(w, "Cmdsuplig");
    EXPECT_EQ(messages->texts(), QStringList{"Etes-vous sûr de vouloir supprimer cette ligne ? "});
    EXPECT_EQ(units(mondrel, "ref_art = 'IMP300'"), 0);
    EXPECT_DOUBLE_EQ(stock(), before);
    // The consigned unit of the other line is still placed; the confirmation's deletion gives
    // it back to the clinic's depot.
    EXPECT_EQ(unit(mondrel, "26010001", "tes_vte"), "L");
    click(w, "Cmdquitlig");
    delete w;
    w = open();
    messages->answer(ui::Answer::Yes);
    click(w, "cmdsup");
    EXPECT_EQ(unit(mondrel, "26010001", "tes_vte"), "N");
    EXPECT_EQ(unit(mondrel, "26010001", "num_dep"), "101");
    EXPECT_EQ(units(mondrel, "ref_art = 'IMP100'"), 6);
}

class PosePrintYears : public PoseNeighbours {
protected:
    void SetUp() override {
        PoseNeighbours::SetUp();
        addConfirmation(conf, mondrel, "2025", "000002", "000100", "16/03/2025", {{"001", "IMP100", "L1", "26010001", 1}},
                        "PATIENT DE 2025");
        addConfirmation(conf, mondrel, "2026", "000002", "000100", "16/03/2026", {{"001", "IMP100", "L2", "26010004", 1}},
                        "PATIENT DE 2026");
    }
    QStringList patients(const print::Recording& r) const {
        QStringList found;
        for (const char* p : {"PATIENT DE 2025", "PATIENT DE 2026"})
            if (r.findText(QString::fromLatin1(p))) found << QString::fromLatin1(p);
        return found;
    }
};

TEST_F(PosePrintYears, TheRangeOfTheMenuWindowIsARangeOfTheYearTyped) {
    print::ScriptedPrintDialog dialog;
    for (const char* year : {"2026", "2025"}) {
        print::RecordingScope rec;
        auto* w = openPrint("RED");
        EXPECT_EQ(text(w, "txtannee"), QString::number(QDate::currentDate().year()));
        type_into(w, "txtannee", year);
        type_into(w, "txtfirstfac", "2");
        type_into(w, "txtlastfac", "2");
        click(w, "cmdvalide");
        dialog.confirm("KORVALIS TEST");
        click(w, "Cmdok");
        settle();
        EXPECT_EQ(patients(rec.recording()), QStringList{QStringLiteral("PATIENT DE ") + year}) << year;
    }
}

TEST_F(PosePrintYears, TheConfirmationsPrintButtonPrintsItsOwnYear) {
    print::ScriptedPrintDialog dialog;
    print::RecordingScope rec;
    WindowRegistry::instance().add("QV_docpose", [] { return new confirmations::QV_docpose; });
    QV_gespose* w = open();
    // The 2025 confirmation on screen.
    click(w, "cmdFirst");
    ASSERT_EQ(text(w, "txtno"), "000002");
    ASSERT_EQ(text(w, "txtpat"), "PATIENT DE 2025");
    click(w, "Cmdedt");
    settle();
    QWidget* print = WindowRegistry::instance().loaded("QV_docpose");
    ASSERT_NE(print, nullptr);
    dialog.confirm("KORVALIS TEST");
    click(print, "Cmdok");
    settle();
    EXPECT_EQ(patients(rec.recording()), QStringList{"PATIENT DE 2025"});
}

}  // namespace
}  // namespace kv::test::pose
