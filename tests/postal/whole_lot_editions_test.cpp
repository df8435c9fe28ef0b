// A unit of kind "F" whose GS1 lot has twenty characters, entered in stock and sold on an
// invoice and a delivery note through the program's own write paths: the line keeps the lot
// cut over its two identification fields, and every paper prints the lot whole, without a
// "Pièce" made of its tail: the standard and barcode editions, the postal file (for a clinic
// and for a distributor) and the delivery note.
#include "tests/editions/barcode_fixture.h"
#include "tests/editions/edition_fixture.h"
#include "tests/editions/pdf_layout.h"
#include "tests/products/sample_entry.h"
#include "confirmations/facpose_rules.h"
#include "confirmations/pose_store.h"
#include "documents/line_commit.h"
#include "documents/validation_invoicing.h"
#include "documents/validation_transfer.h"
#include "documents/line_units.h"
#include "editions/barcode_profiles.h"
#include "editions/edition_engine.h"
#include "postal/postal_profile.h"

namespace kv::test {
namespace {

const QString kRef = QStringLiteral("GEN-ROT-35");
const QString kLot = QStringLiteral("L2026045871200AB0001");

class WholeLotEditions : public EditionFixture {
protected:
    WholeLotEditions() : EditionFixture(QStringLiteral("QX"), QStringLiteral("SOCIETE TEST")) {}
    void SetUp() override {
        EditionFixture::SetUp();
        barcode_lpp_labels(mondrel);
        // A distributor beside the clinic: its postal file prints its lines as text.
        mondrel.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_fam, clt_zone) values "
                                       "('000003', 'DISTRIBUTION MEDICALE', '001', '000')"));
        mondrel.execute(QStringLiteral("insert into strarticle (art_ref, art_li1, art_typ, art_ste, art_aig, art_fou, "
                                       "art_dpa, art_pv1, art_tar, art_nho, art_stk, art_typste) values (?, "
                                       "'ROTULE GENOU 35', 'F', 'O', 'O', '000001', 412.5, 635.33, 'H', 'CE0123', 0, '0')"),
                          {kRef});
        // Three units of the lot in the main depot, through the stock entry; a unit of a short
        // lot of the same article beside them.
        enter(kLot, 3);
        enter(QStringLiteral("R35-7"), 1);
    }

    void enter(const QString& lot, int quantity) { enter(kRef, "F", lot, quantity); }
    void enter(const QString& ref, const char* type, const QString& lot, int quantity,
               const QString& depot = QStringLiteral("001")) {
        products::StockEntry e = stock::sample_entry(quantity, depot);
        e.reference = ref;
        e.label = QStringLiteral("ROTULE GENOU 35");
        e.type = QLatin1String(type);
        e.lot = lot;
        products::EntryContext c;
        c.dataFolder = inst.data();
        c.zoneRight = QStringLiteral("O");
        c.companyCode = gv().cod_ste;
        c.companyName = gv().nom_ste;
        c.currency = QStringLiteral("EUR");
        c.user = QStringLiteral("ADM");
        c.today = QDate(2016, 4, 15);
        const products::EntryResult r = products::entree_stock(mondrel, c, e);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
    }

    // A document of the kind for the client, with one line of one unit of the lot chosen in
    // the selection as the documents window commits it.
    void sell(const QString& kind, const QString& file, const QString& no, const QString& client) {
        sellUnit(kRef, kLot, kind, file, no, client, 1);
    }
    // A line of one unit of the lot: sold (quantity 1) from the main depot, or given back
    // (quantity -1) into it on a credit note, chosen as the selection does.
    void sellUnit(const QString& ref, const QString& lot, const QString& kind, const QString& file, const QString& no,
                  const QString& client, int quantity) {
        document(file, edition_header(no, {{"fac_clt", client}}), {});
        const db::Database tri = desk_work();
        int chosen = 0;
        if (quantity > 0) {
            documents::UnitLookup l;
            l.ref = ref;
            l.state = QStringLiteral("N");
            l.depots = {QStringLiteral("001")};
            ASSERT_EQ(documents::check_new_tracked_line(tri, mondrel, {l, 1.0, false, "001", "000"}).outcome,
                      documents::StockCheck::Outcome::Enough);
            for (const documents::CumulRow& r : documents::read_cumul(tri, documents::cumul_available_sql(false)))
                if (r.lot == lot) chosen += documents::take_available(tri, r, 1 - chosen);
        } else {
            ASSERT_TRUE(documents::list_sold_units(tri, mondrel, ref, no, "001", -1, false).enough);
            for (const documents::CumulRow& r : documents::read_cumul(tri, documents::cumul_selected_sql(false)))
                if (r.lot == lot) chosen += documents::take_back_sold(tri, r, 1 - chosen);
        }
        ASSERT_EQ(chosen, 1);
        documents::DocumentHeader h;
        h.kind = kind;
        h.docNo = no;
        h.docDate = QStringLiteral("15/03/2026");
        h.client = client;
        h.depot = QStringLiteral("001");
        h.companyCode = gv().cod_ste;
        h.companyName = gv().nom_ste;
        documents::TrackedLineInput in;
        in.lineNo = 1;
        in.entry.ref = ref;
        in.entry.aig = QStringLiteral("O");
        in.entry.li1 = QStringLiteral("ROTULE GENOU 35");
        in.entry.qtel = QString::number(quantity);
        if (quantity < 0) in.returnDepot = QStringLiteral("001 # DEPOT PRINCIPAL");
        in.entry.px = QStringLiteral("635.33");
        in.entry.remx = QStringLiteral("0");
        in.entry.tva = QStringLiteral("2");
        in.entry.pa = QStringLiteral("412.5");
        in.entry.tip = QStringLiteral("3183410");
        const documents::TrackedLineResult r =
            documents::commit_tracked_line(inst.open(file), tri, mondrel, inst.data() + QStringLiteral("mondrel.mdb"), h, in);
        ASSERT_EQ(r.outcome, documents::TrackedLineResult::Outcome::Written) << r.message.toStdString();
    }

    // A run of the profile to a PDF file, read back.
    std::vector<PdfPage> printed(const QString& name, const editions::EditionProfile& profile,
                                 const std::function<void()>& run) {
        const QString file = inst.program() + QStringLiteral("/%1.pdf").arg(name);
        const std::shared_ptr<print::Printer> recorder = print::current_printer_handle();
        print::set_current_printer(std::shared_ptr<print::Printer>(print::Printer::makePdf(file)));
        // The editions that show the printer dialog print to the file chosen there.
        if (profile.printerDialog && profile.printerDialog(editions::Company{gv().cod_ste, gv().nom_ste}))
            dialog.confirmFile(file);
        run();
        print::current_printer().endDoc();
        print::set_current_printer(recorder);
        render_pages(file, name);
        return pdf_pages(file);
    }
    std::vector<PdfPage> edition(const QString& name, const QString& kind, const QString& no,
                                 const editions::EditionProfile& profile) {
        return printed(name, profile, [&] {
            editions::EditionChoices c;
            if (kind == QLatin1String("LIV")) {
                c.nbBl = 1;
                c.nbFa = 0;
            }
            engine(kind, no, no, profile)->lance_edition(nullptr, c);
        });
    }
    // Each paper printed, its lot read back whole, without a "Pièce" made of its tail nor the
    // lot cut after ten characters, and nothing over anything else or off the paper.
    struct Paper {
        const char* name;
        std::function<std::vector<PdfPage>()> print;
    };
    void printedWhole(const std::vector<Paper>& papers, const QString& lot) {
        for (const Paper& paper : papers) {
            SCOPED_TRACE(paper.name);
            const std::vector<PdfPage> pages = paper.print();
            ASSERT_FALSE(pages.empty()) << messages.texts().join(u'|').toStdString();
            QString text;
            for (const PdfPage& p : pages) text += p.text() + u' ';
            EXPECT_TRUE(pdf_whole(pages, lot)) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Pièce"))) << text.toStdString();
            EXPECT_FALSE(text.contains(lot.left(10) + u' ')) << text.toStdString();
            EXPECT_EQ(pdf_layout_faults(pages), QStringList());
        }
    }
    std::vector<PdfPage> postalFile(const QString& name, const QString& no) {
        return printed(name, postal::postal_profile(), [&] {
            editions::EditionChoices c;
            c.nbBl = 0;
            c.nbFp = 0;
            c.nbFa = 1;
            c.option1 = 0;
            c.factoring = QStringLiteral("N");
            engine(QStringLiteral("FAC"), no, no, postal::postal_profile())->edition_liste({no}, c);
        });
    }
};

TEST_F(WholeLotEditions, AKindFLotCutOverTheLineIsPrintedWholeWithoutAPiece) {
    sell(QStringLiteral("FAC"), QStringLiteral("vente.mdb"), QStringLiteral("000801"), QStringLiteral("000001"));
    sell(QStringLiteral("FAC"), QStringLiteral("vente.mdb"), QStringLiteral("000803"), QStringLiteral("000003"));
    sell(QStringLiteral("LIV"), QStringLiteral("bonliv.mdb"), QStringLiteral("000802"), QStringLiteral("000001"));
    // The line as the program keeps it: the lot cut after ten characters, and whole.
    const db::Database vente = inst.open(QStringLiteral("vente.mdb"));
    db::Recordset line = vente.openRecordset(
        QStringLiteral("select fac_typ, fac_id1, fac_id2, fac_lot from strfacl where fac_no = '000801' and fac_lg <> '000'"));
    ASSERT_FALSE(line.eof());
    EXPECT_EQ(line.text(QStringLiteral("fac_typ")), "F");
    EXPECT_EQ(line.text(QStringLiteral("fac_id1")), "L202604587");
    EXPECT_EQ(line.text(QStringLiteral("fac_id2")), "1200AB0001");
    EXPECT_EQ(line.text(QStringLiteral("fac_lot")), kLot);

    const std::vector<Paper> papers{
        {"standard", [&] { return edition("standard", "FAC", "000801", editions::standard_profile()); }},
        {"barcode", [&] { return edition("barcode", "FAC", "000801", editions::barcode_profile()); }},
        {"postal", [&] { return postalFile("postal", "000801"); }},
        {"postal-distributor", [&] { return postalFile("postal-distributor", "000803"); }},
        {"delivery-note", [&] { return edition("delivery-note", "LIV", "000802", editions::standard_profile()); }},
        {"delivery-note-barcode", [&] { return edition("delivery-note-barcode", "LIV", "000802", editions::barcode_profile()); }},
    };
    printedWhole(papers, kLot);
}


// Every path that stores a tracked line, for a unit of kind "F" and one of kind "N" of a lot of
// 20 and of 30 characters: the line keeps the whole lot, and every edition that prints a lot
// (standard, barcode, postal) prints it whole, never its tail as a "Pièce".
TEST_F(WholeLotEditions, EveryWriterKeepsTheWholeLotAndEveryEditionPrintsIt) {
    const QString kindN = QStringLiteral("HAN-CUP-52");
    mondrel.execute(QStringLiteral("insert into strarticle (art_ref, art_li1, art_typ, art_ste, art_aig, art_fou, "
                                   "art_dpa, art_pv1, art_tar, art_nho, art_stk, art_typste) values (?, "
                                   "'CUPULE HANCHE 52', 'N', 'O', 'O', '000001', 212.5, 435.33, 'H', 'CE0123', 0, '0')"),
                    {kindN});
    inst.open(QStringLiteral("numerotation_fac.mdb"))
        .execute(QStringLiteral("insert into strnumero (doc_typ, doc_aa, doc_num) values ('FAC', '2026', '000900')"));
    // The clinic's consignment depot, where the confirmations take their units.
    mondrel.execute(QStringLiteral("update strclient set clt_dep = '102' where clt_cod = '000001'"));
    int next = 700;
    const auto number = [&] { return QStringLiteral("%1").arg(++next, 6, 10, QLatin1Char('0')); };
    struct Printed {
        QString kind, no;
    };
    struct Writer {
        const char* name;
        std::function<Printed(const QString& ref, const QString& lot)> write;
        bool keepsLot = true;  // false: a line stored before its lot field was kept
    };
    const auto invoiceConfirmation = [&](const QString& ref, const QString& lot) {
        // A unit of the lot in the clinic's consignment depot, placed on a confirmation as its
        // window saves the header and the line.
        enter(ref, ref == kRef ? "F" : "N", lot, 1, QStringLiteral("102"));
        const QString confirmationsPath = inst.data() + QStringLiteral("cdekstr.mdb");
        confirmations::PoseHeader h;
        h.clt = h.nclt = QStringLiteral("000001");
        h.nom = QStringLiteral("CLINIQUE DU PARC");
        h.dep = QStringLiteral("102");
        h.dat = QStringLiteral("16/03/2026");
        h.intervention = QStringLiteral("14/03/2026");
        h.pat = QStringLiteral("DUPONT JEAN");
        h.dos = QStringLiteral("DOS-1");
        h.lvn = QStringLiteral("BLOC DU PARC");
        confirmations::create_header(inst.open(QStringLiteral("cdekstr.mdb")), inst.data(), QString(), h);
        QString key;
        for (const confirmations::DepotGroup& g :
             confirmations::depot_groups(mondrel, ref, h.dep, gv().cod_ste, gv().nom_ste))
            if (g.lot == lot) key = g.key;
        confirmations::PoseLine line;
        line.aa = h.aa;
        line.no = h.no;
        line.lg = QStringLiteral("001");
        line.ref = ref;
        line.li1 = QStringLiteral("LIGNE");
        line.lot = lot;
        line.fou = QStringLiteral("000001");
        line.rnv = QStringLiteral("O");
        line.qte = 1;
        EXPECT_EQ(confirmations::save_line(confirmationsPath, inst.data() + QStringLiteral("mondrel.mdb"), line,
                                           {h.dep, key, {}, h.dat}, gv().cod_ste, gv().nom_ste)
                      .status,
                  confirmations::LineSave::Status::Saved);
        const QString conf = h.no;
        confirmations::InvoicingRun run;
        run.dataFolder = inst.data();
        run.confirmationsPath = inst.data() + QStringLiteral("cdekstr.mdb");
        run.productsPath = inst.data() + QStringLiteral("mondrel.mdb");
        run.invoiceDate = QStringLiteral("20/03/2026");
        run.companyCode = gv().cod_ste;
        run.companyName = gv().nom_ste;
        run.silenceWarnings = true;
        run.selection.pickedYear = h.aa;
        run.selection.pickedNo = conf;
        confirmations::InvoicingResult result;
        QStringList said;
        confirmations::generate_invoices(run, [&](const QString& m) { said << m; }, result);
        EXPECT_EQ(result.invoiced, 1) << said.join(u'|').toStdString();
        return Printed{"FAC", result.first};
    };
    const Writer writers[] = {
        {"invoice window",
         [&](const QString& ref, const QString& lot) {
             const QString no = number();
             sellUnit(ref, lot, "FAC", "vente.mdb", no, "000001", 1);
             return Printed{"FAC", no};
         }},
        {"credit note",
         [&](const QString& ref, const QString& lot) {
             sellUnit(ref, lot, "FAC", "vente.mdb", number(), "000001", 1);
             const QString no = number();
             sellUnit(ref, lot, "FAC", "vente.mdb", no, "000001", -1);
             return Printed{"FAC", no};
         }},
        {"invoicing of a delivery note",
         [&](const QString& ref, const QString& lot) {
             const QString note = number(), no = number();
             sellUnit(ref, lot, "LIV", "bonliv.mdb", note, "000001", 1);
             document("vente.mdb", edition_header(no), {});
             documents::Integration in;
             in.invoiceNo = no;
             in.invoiceDate = QStringLiteral("15/03/2026");
             in.noteNo = note;
             in.mondrelPath = in.productPath = inst.data() + QStringLiteral("mondrel.mdb");
             const documents::IntegrationResult r =
                 documents::integrate_note(inst.open(QStringLiteral("vente.mdb")), inst.open(QStringLiteral("bonliv.mdb")), in);
             EXPECT_EQ(r.outcome, documents::IntegrationResult::Outcome::Integrated) << r.message.toStdString();
             return Printed{"FAC", no};
         }},
        {"take-over of a transfer note",
         [&](const QString& ref, const QString& lot) {
             const QString old = number(), no = number();
             // A unit left on an old transfer note, as the note's deletion leaves it.
             mondrel.execute(QStringLiteral("update strproduit set num_vte = ?, nbl_dep = ? where rowid = (select rowid "
                                            "from strproduit where ref_art = ? and lot_art = ? and tes_vte = 'N' "
                                            "order by rowid limit 1)"),
                             {old, old, ref, lot});
             document("bontrs.mdb", edition_header(no), {});
             documents::NewTransferNote n{no, QStringLiteral("15/03/2026"), QStringLiteral("000001"),
                                          QStringLiteral("CLINIQUE DU PARC"), QStringLiteral("001"), QString()};
             const documents::TransferResult r =
                 documents::take_over_transfer_units(inst.open(QStringLiteral("bontrs.mdb")), mondrel, n, old);
             EXPECT_EQ(r.linesWritten, 1) << r.messages.join(u'|').toStdString();
             return Printed{"BTR", no};
         }},
        {"confirmation invoicing", invoiceConfirmation},
        // An invoice the confirmation invoicing stored with its lot cut over the two fields
        // alone: its reprint joins them.
        {"confirmation invoice stored earlier",
         [&](const QString& ref, const QString& lot) {
             const Printed doc = invoiceConfirmation(ref, lot);
             inst.open(QStringLiteral("vente.mdb"))
                 .execute(QStringLiteral("update strfacl set fac_lot = null where fac_no = ?"), {doc.no});
             return doc;
         },
         false},
    };
    const QString lots[] = {kLot.left(16) + QStringLiteral("0002"), QStringLiteral("L2026045871200AB0001XYZ9876543")};
    for (const QString& ref : {kRef, kindN})
        for (const QString& lot : lots) {
            // Units enough for every writer.
            enter(ref, ref == kRef ? "F" : "N", lot, 8);
            int n = 0;
            for (const Writer& w : writers) {
                SCOPED_TRACE(QStringLiteral("%1, %2, lot of %3").arg(w.name, ref).arg(lot.size()).toStdString());
                const Printed doc = w.write(ref, lot);
                ASSERT_FALSE(doc.no.isEmpty());
                const db::Database file = inst.open(editions::edition_file(doc.kind));
                if (w.keepsLot)
                    EXPECT_EQ(file.scalar(QStringLiteral("select fac_lot from strfacl where fac_no = ? and fac_ref = ?"),
                                          {doc.no, ref})
                                  .toString(),
                              lot);
                const QString name = QStringLiteral("%1-%2-%3").arg(++n).arg(ref).arg(lot.size());
                std::vector<Paper> papers{
                    {"standard", [&] { return edition("standard-" + name, doc.kind, doc.no, editions::standard_profile()); }},
                    {"barcode", [&] { return edition("barcode-" + name, doc.kind, doc.no, editions::barcode_profile()); }}};
                if (doc.kind == QLatin1String("FAC")) papers.push_back({"postal", [&] { return postalFile("postal-" + name, doc.no); }});
                printedWhole(papers, lot);
            }
        }
}

}  // namespace
}  // namespace kv::test
