// The outputs of the product selection window: the extraction file in both layouts and the
// printed listing in both layouts (recording printer, and once to a PDF file).
#include "tests/editions/recorded_crossings.h"
#include "products/proedt_extract.h"
#include "tests/products/proedt_fixture.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

using kv::test::click;
using kv::test::find;
using kv::test::type_into;

namespace kv::test::proedt {
namespace {

class ProductSelectionOutputs : public ProedtFixture {
protected:
    QStringList fileLines() const {
        QFile f(products::product_extraction_path(gv().chemin_user, QDate::currentDate()));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }
};

TEST_F(ProductSelectionOutputs, ShortExtractionQuotesAndGuardsTheDesignations) {
    enter(QStringLiteral("HAN-CUP-54"), QStringLiteral("COTYLE, D54"), 1, QStringLiteral("001"), QStringLiteral("CSV"),
          QStringLiteral("03/2022"), 12.25);
    enter(QStringLiteral("HAN-CUP-54"), QStringLiteral("=SOMME(A1)"), 1, QStringLiteral("001"), QStringLiteral("CSV"),
          QStringLiteral("03/2022"), 12.25);
    kv::spreadsheet::clear_requested_paths();
    open();
    click(w, "Option4_2");
    type_into(w, "txtlotart", "CSV");
    click(w, "Cmdvalide");
    messages_->clear();
    click(w, "cmdexcel");
    const QString path = products::product_extraction_path(gv().chemin_user, QDate::currentDate());
    EXPECT_EQ(messages_->texts(), QStringList{"FICHIER " + path + "TERMINE"});
    EXPECT_EQ(kv::spreadsheet::requested_paths(), QStringList{path});
    EXPECT_EQ(fileLines(), (QStringList{"Depot,Reference,Designation,Lot,Peremption,quantite,P.Achat",
                                        "001,HAN-CUP-54,\"COTYLE, D54\",CSV,2022/03,1,12.25",
                                        "001,HAN-CUP-54,'=SOMME(A1),CSV,2022/03,1,12.25"}));
    // The name in another case is not the company of the long layout.
    EXPECT_FALSE(products::uses_long_extraction("Tambrix"));
}

TEST_F(ProductSelectionOutputs, LongExtractionLooksUpLotNotesSupplierClientAndDepot) {
    company(QStringLiteral("QX"), QStringLiteral("TAMBRIX"));
    const db::Database m = mondrel();
    m.execute(QStringLiteral("insert into strfabrique (fab_art, fab_refcdc) values ('GEN-ROT-35', 'CDC-7')"));
    // Units of the consignment depot of client 000101, as its transfer note leaves them.
    zone(QStringLiteral("KOD")).execute(QStringLiteral("update strproduit set clt_dep = '000101', nbl_dep = '000031'"));
    inst_->signIn(QStringLiteral("zall"));
    open();
    type_into(w, "txtnumdep", "101");
    click(w, "Cmdvalide");
    messages_->clear();
    click(w, "cmdexcel");
    QStringList lines = fileLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "Reference,Désignation,Lot,N. derogation,N. Sterilisation,date peremption,date client prevue,"
                        "date client livree,date fourn. prevue,date fourn. livree,N. C des charges,nom fournisseur,"
                        "dernier document,nom client,adresse client,type client,num depot,libellé depot,prix achat");
    // The stock entry keeps "________" as the key of a date not given: not a number, written as
    // it is. The unit's document number is an empty text, not a missing one: the depot
    // movement's number does not stand in for it.
    EXPECT_EQ(lines[1], "HAN-CUP-52,COTYLE HA D52,L23A,,ST9,2021/02,________,________,2016/03/27,2016/03/28,,HANCHE SA,,"
                        "CLINIQUE 000101,\"RUE DU PARC, NICE\",DIS,101,DEPOT CLINIQUE DU PARC,412.5");

    // The master's manufactured units: the reference's technical notes, no depot client.
    find<kv::ui::DataGrid>(w, "DBGrid2")->activateRow(0);
    type_into(w, "txtnumdep", "001");
    click(w, "Option4_1");
    click(w, "Cmdvalide");
    click(w, "cmdexcel");
    lines = fileLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], "GEN-ROT-35,ROTULE 35,G1,,ST9,2021/05,________,________,2016/03/27,2016/03/28,CDC-7,HANCHE SA,,,,,001,"
                        "DEPOT PRINCIPAL,412.5");
    EXPECT_EQ(lines[1].count(','), 18);
}

TEST_F(ProductSelectionOutputs, DepotListingPrintsEachDepotOnItsPagesWithItsTotal) {
    kv::print::RecordingScope scope;
    kv::print::ScriptedPrintDialog dialog;
    dialog.confirm("KORVALIS TEST");
    inst_->signIn(QStringLiteral("zall"));
    open();
    click(w, "Cmdvalide");  // zone PEV (the user's) and the archive
    click(w, "cmdimp");
    EXPECT_EQ(dialog.shown(), 1);
    EXPECT_EQ(label("Label17"), "Nbre sélection : 3 / nbre de pages : 2");
    const auto& r = scope.recording();
    EXPECT_EQ(r.pageCount(), 2);
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    EXPECT_NE(r.findText("Edition du " + today + "   Page : 1/2"), nullptr);
    EXPECT_NE(r.findText("Edition du " + today + "   Page : 2/2"), nullptr);
    EXPECT_NE(r.findText("Client : 001 - DEPOT PRINCIPAL"), nullptr);
    EXPECT_NE(r.findText("Client : 201 - DEPOT CLINIQUE DES PINS"), nullptr);
    EXPECT_NE(r.findText("Total Dépot : 001"), nullptr);
    EXPECT_NE(r.findText("Total Dépot : 201"), nullptr);
    const auto* total = r.findText("Total Général : ");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->page, 2);
    // The total's figure stands on its line: 2 archived units and 1 of depot 201.
    bool three = false;
    for (const auto& op : r.opsOf(kv::print::OpKind::Text, 2))
        if (op.text == "3" && op.y == total->y && op.x == 8400) three = true;
    EXPECT_TRUE(three);
    const auto* line = r.findText("COTYLE HA D52");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->y, 1650);
    EXPECT_EQ(line->font.name, "Arial Narrow");
    EXPECT_NE(r.findText("ST9"), nullptr);  // the sterilisation number, seven characters at most
    EXPECT_FALSE(shown("cmdimp"));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ProductSelectionOutputs, ReferenceListingHeadedByTheSummary) {
    kv::print::RecordingScope scope;
    kv::print::ScriptedPrintDialog dialog;
    dialog.confirm("KORVALIS TEST");
    open();
    click(w, "Option2_0");
    type_into(w, "txtref", "HAN-CUP-52");
    click(w, "Option12_0");
    click(w, "Cmdvalide");
    click(w, "cmdimp");
    const auto& r = scope.recording();
    EXPECT_EQ(r.pageCount(), 1);
    EXPECT_NE(r.findText("Sélection : référence = 'HAN-CUP-52' "), nullptr);
    EXPECT_NE(r.findText(QString(85, '_') + "ORTHO SUD"), nullptr);
    EXPECT_EQ(r.findText("Total Dépot : "), nullptr);
    EXPECT_NE(r.findText("Total Général : "), nullptr);
    // The reference layout rearranges the sterilisation value as month/year.
    EXPECT_NE(r.findText("T9/ST9"), nullptr);
    EXPECT_EQ(r.findText("N° Dépot")->x, 500);
}

TEST_F(ProductSelectionOutputs, CancelledDialogClosesTheWindowWithoutPrinting) {
    kv::print::RecordingScope scope;
    kv::print::ScriptedPrintDialog dialog;
    dialog.cancel();
    open();
    click(w, "Cmdvalide");
    messages_->clear();
    click(w, "cmdimp");
    settle();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_TRUE(scope.recording().ops().empty());
    EXPECT_TRUE(messages_->texts().isEmpty());
}

TEST_F(ProductSelectionOutputs, ListingToPdfReadsBack) {
    QTemporaryDir out;
    const QString pdf = out.filePath("liste.pdf");
    kv::print::RecordingScope scope;  // puts the printer back afterwards
    kv::print::ScriptedPrintDialog dialog;
    dialog.confirmFile(pdf);
    open();
    click(w, "Cmdvalide");
    click(w, "cmdimp");
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = kv::test::pdf_text(pdf);
    EXPECT_TRUE(text.contains("LISTE DES PRODUITS"));
    EXPECT_TRUE(text.contains("Page : 1/1"));
    EXPECT_TRUE(text.contains("Total Général"));
    EXPECT_TRUE(text.contains("GEN-ROT-35"));
    // Its rules across the page end inside the paper.
    EXPECT_EQ(kv::test::pdf_rules_outside(kv::test::pdf_pages(pdf)), QStringList());
    if (qEnvironmentVariableIsSet("KV_KEEP_PDF")) QFile::copy(pdf, qEnvironmentVariable("KV_KEEP_PDF"));
}

// A sterilisation entered as the date "01/12/2031" prints as its month and year in both
// listings, in the column "Péremption"; a value written year then month is still turned round.
TEST_F(ProductSelectionOutputs, SterilisationDatePrintsMonthAndYearInBothListings) {
    enter(QStringLiteral("HAN-CUP-54"), QStringLiteral("COTYLE HA D54"), 1, QStringLiteral("001"), QStringLiteral("L56"),
          QStringLiteral("12/2031"), 412.5, QStringLiteral("01/12/2031"));
    enter(QStringLiteral("HAN-CUP-54"), QStringLiteral("COTYLE HA D54"), 1, QStringLiteral("001"), QStringLiteral("L57"),
          QStringLiteral("05/2021"), 412.5, QStringLiteral("2021/05"));
    QTemporaryDir out;
    for (const char* sort : {"Option12_0", "Option12_2"}) {
        SCOPED_TRACE(sort);
        const QString pdf = out.filePath(QString::fromLatin1(sort) + ".pdf");
        kv::print::RecordingScope scope;
        kv::print::ScriptedPrintDialog dialog;
        dialog.confirmFile(pdf);
        open();
        click(w, "Option2_0");
        type_into(w, "txtref", "HAN-CUP-54");
        click(w, sort);
        click(w, "Cmdvalide");
        click(w, "cmdimp");
        ASSERT_TRUE(QFile::exists(pdf));
        const QString text = kv::test::pdf_text(pdf);
        EXPECT_TRUE(text.contains("12/2031")) << text.toStdString();
        EXPECT_FALSE(text.contains("31/01/1")) << text.toStdString();
        // The depot listing prints the end of a value; the reference listing turns it round.
        EXPECT_TRUE(text.contains(QString::fromLatin1(sort) == "Option12_0" ? "05/2021" : "2021/05")) << text.toStdString();
        if (w) w->close();
        settle();
    }
}

// Units whose lots fill their field (20 and 30 characters) in both listings: each lot whole
// before the expiry column, clear of it, over no other figure and under no mark.
TEST_F(ProductSelectionOutputs, ListingsHoldEachLotWholeBeforeTheExpiry) {
    const QString lot20 = QStringLiteral("L2026045871200AB0001"), lot30 = QStringLiteral("L2026045871200AB0001XYZ9876543");
    for (const QString& lot : {lot20, lot30})
        enter(QStringLiteral("HAN-CUP-54"), QStringLiteral("COTYLE DOUBLE MOBILITE HA D54 TAILLE XXL"), 2,
              QStringLiteral("001"), lot, QStringLiteral("10/2031"), 412.5, QStringLiteral("01/10/2031"));
    QTemporaryDir out;
    for (const char* sort : {"Option12_0", "Option12_2"}) {
        SCOPED_TRACE(sort);
        const QString pdf = out.filePath(QString::fromLatin1(sort) + ".pdf");
        for (const bool toFile : {false, true}) {
            kv::print::RecordingScope scope;
            kv::print::ScriptedPrintDialog dialog;
            if (toFile) dialog.confirmFile(pdf);
            else dialog.confirm("KORVALIS TEST");
            open();
            click(w, "Option2_0");
            type_into(w, "txtref", "HAN-CUP-54");
            click(w, sort);
            click(w, "Cmdvalide");
            click(w, "cmdimp");
            if (!toFile) EXPECT_EQ(recorded_crossings(scope.recording()), QStringList());
            if (w) w->close();
            settle();
        }
        const std::vector<PdfPage> pages = pdf_pages(pdf);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pdf_layout_faults(pages), QStringList());
        for (const QString& lot : {lot20, lot30}) EXPECT_TRUE(pdf_whole(pages, lot)) << lot.toStdString();
        EXPECT_EQ(pdf_glued(pages, QStringLiteral("10/2031")), QStringList());
        if (qEnvironmentVariableIsSet("KV_LOT_PDFS"))
            QFile::copy(pdf, qEnvironmentVariable("KV_LOT_PDFS") + "/liste-" + QString::fromLatin1(sort) + ".pdf");
    }
}

// Wide capitals that no size of their columns holds on one row: three units of a lot of 30
// "W" beside a unit of the lot "DEMO-2612" of the same article, and an article whose reference
// of 13 and designation of 40 are wide capitals. Each takes the rows it needs inside its
// column, and the next unit comes under its last row, in both listings.
TEST_F(ProductSelectionOutputs, WideCapitalsTakeTheirRowsAndTheNextUnitComesUnder) {
    const QString wideLot(30, u'W'), wideRef(13, u'W'), wideLabel(40, u'W'), wideLabel2(40, u'M');
    mondrel().execute(QStringLiteral("insert into strarticle (art_ref, art_li1, art_typ, art_ste, art_aig, art_fou, "
                                     "art_dpa, art_pv1, art_tar, art_nho, art_stk, art_typste) values (?, ?, 'N', 'O', "
                                     "'O', '000001', 412.5, 635.33, 'H', 'CE0123', 0, '0')"),
                      {wideRef, wideLabel});
    enter(QStringLiteral("HAN-CUP-54"), wideLabel2, 3, QStringLiteral("001"), wideLot, QStringLiteral("10/2031"));
    enter(QStringLiteral("HAN-CUP-54"), QStringLiteral("COTYLE HA D54"), 1, QStringLiteral("001"),
          QStringLiteral("DEMO-2612"), QStringLiteral("12/2026"));
    enter(wideRef, wideLabel, 1, QStringLiteral("001"), wideLot, QStringLiteral("10/2031"));
    QTemporaryDir out;
    for (const char* sort : {"Option12_0", "Option12_2"}) {
        SCOPED_TRACE(sort);
        const QString pdf = out.filePath(QString::fromLatin1(sort) + ".pdf");
        for (const bool toFile : {false, true}) {
            kv::print::RecordingScope scope;
            kv::print::ScriptedPrintDialog dialog;
            if (toFile) dialog.confirmFile(pdf);
            else dialog.confirm("KORVALIS TEST");
            open();
            type_into(w, "txtnumdep", "001");
            click(w, sort);
            click(w, "Cmdvalide");
            click(w, "cmdimp");
            if (!toFile) EXPECT_EQ(recorded_crossings(scope.recording()), QStringList());
            if (w) w->close();
            settle();
        }
        const std::vector<PdfPage> pages = pdf_pages(pdf);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pdf_layout_faults(pages), QStringList());
        for (const QString& t : {wideLot, wideRef, wideLabel, wideLabel2, QStringLiteral("DEMO-2612")})
            EXPECT_TRUE(pdf_whole(pages, t)) << t.toStdString();
        if (qEnvironmentVariableIsSet("KV_LOT_PDFS"))
            QFile::copy(pdf, qEnvironmentVariable("KV_LOT_PDFS") + "/liste-wide-" + QString::fromLatin1(sort) + ".pdf");
    }
}

}  // namespace
}  // namespace kv::test::proedt
