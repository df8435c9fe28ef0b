// The inventory window: selection over the main and two zone databases merged into the work
// copy, the four print orders with both valuations (totals worked by hand), the zone check,
// the lot listing's completion of empty lots and expiries, the CSV file and a print to PDF.
#include "tests/editions/recorded_crossings.h"
#include "products/QV_stkedt.h"
#include "tests/products/stock_reports_fixture.h"

#include "platform/ui/datagrid.h"
#include "tests/support/progress_record.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

namespace kv::test::stockreports {
namespace {

using kv::test::click;
using kv::test::type_into;

// The body lines of a page as the reader sees them: the texts of each line from left to right,
// the column rules, the empty texts and the rules across the page left out.
QStringList body_lines(const print::Recording& r, int page = 1) {
    std::map<double, std::vector<std::pair<double, QString>>> byY;
    for (const auto& op : r.opsOf(print::OpKind::Text, page)) {
        if (op.y < 1600 || op.text.isEmpty() || op.text == QLatin1String("|") ||
            op.text == QString(op.text.size(), QLatin1Char('_')))
            continue;
        byY[op.y].push_back({op.x, op.text});
    }
    QStringList out;
    for (auto& [y, texts] : byY) {
        std::sort(texts.begin(), texts.end());
        QStringList parts;
        for (const auto& t : texts) parts << t.second;
        out << parts.join(QLatin1Char(' '));
    }
    return out;
}

const QString kMissing = QStringLiteral("Bases absentes du dossier, non lues : produit_TIR.mdb, produit_MUX.mdb, "
                                        "produit_LAZ.mdb, produit_DUQ.mdb, produit_WYN.mdb");

class Inventory : public StockReportsFixture {
protected:
    void SetUp() override {
        StockReportsFixture::SetUp();
        inventoryUnits();
    }
    products::QV_stkedt* w = nullptr;
    void print(int order, bool real) {
        w = open<products::QV_stkedt>();
        click(w, QStringLiteral("Option12_%1").arg(order));
        click(w, real ? "Option6_2" : "Option6_1");
        click(w, "Cmdvalide");
    }
};

TEST_F(Inventory, EveryOrderWithBothValuationsOverTheMergedDatabases) {
    // Held: main depot 2 x HAN-CUP-52 at 412.50 (catalogue 450), 2 x GEN-ROT-35 of supplier
    // 000002 at 100 (no catalogue row for that supplier: 0), 1 x HAN-CUP-54 at 300 (310);
    // KOD 2 x HAN-CUP-52 at 400; PEV 1 x HAN-CUP-52 at 420. The sold unit is left out.
    // Real: 825 + 200 + 300 + 800 + 420 = 2545. Catalogue: 5 x 450 + 0 + 310 = 2560.
    struct Case {
        int order;
        bool real;
        QStringList lines;
    };
    const QString totalReal = QStringLiteral("TOTAUX DE L'INVENTAIRE : QUANTITE 8,00 2 545,00");
    const QString totalCat = QStringLiteral("TOTAUX DE L'INVENTAIRE : QUANTITE 8,00 2 560,00");
    const std::vector<Case> cases = {
        {3, true,
         {"001 DEPOT PRINCIPAL 5,00 1 325,00", "101 DEPOT CLINIQUE DU PARC 2,00 800,00",
          "201 DEPOT CLINIQUE DES PINS 1,00 420,00", totalReal}},
        {3, false,
         {"001 DEPOT PRINCIPAL 5,00 1 210,00", "101 DEPOT CLINIQUE DU PARC 2,00 900,00",
          "201 DEPOT CLINIQUE DES PINS 1,00 450,00", totalCat}},
        {1, true,
         {"GEN-ROT-35 ROTULE 35 2,00 200,00", "HAN-CUP-52 COTYLE HA D52 5,00 2 045,00", "HAN-CUP-54 COTYLE HA D54 1,00 300,00",
          totalReal}},
        {1, false,
         {"GEN-ROT-35 ROTULE 35 2,00 0,00", "HAN-CUP-52 COTYLE HA D52 5,00 2 250,00", "HAN-CUP-54 COTYLE HA D54 1,00 310,00",
          totalCat}},
        {2, true,
         {"001 GEN-ROT-35 ROTULE 35 2,00 200,00", "001 HAN-CUP-52 COTYLE HA D52 2,00 825,00",
          "001 HAN-CUP-54 COTYLE HA D54 1,00 300,00", "001 DEPOT PRINCIPAL 5,00 1 325,00",
          "101 HAN-CUP-52 COTYLE HA D52 2,00 800,00", "101 DEPOT CLINIQUE DU PARC 2,00 800,00",
          "201 HAN-CUP-52 COTYLE HA D52 1,00 420,00", "201 DEPOT CLINIQUE DES PINS 1,00 420,00", totalReal}},
        {2, false,
         {"001 GEN-ROT-35 ROTULE 35 2,00 0,00", "001 HAN-CUP-52 COTYLE HA D52 2,00 900,00",
          "001 HAN-CUP-54 COTYLE HA D54 1,00 310,00", "001 DEPOT PRINCIPAL 5,00 1 210,00",
          "101 HAN-CUP-52 COTYLE HA D52 2,00 900,00", "101 DEPOT CLINIQUE DU PARC 2,00 900,00",
          "201 HAN-CUP-52 COTYLE HA D52 1,00 450,00", "201 DEPOT CLINIQUE DES PINS 1,00 450,00", totalCat}},
        {4, true,
         {"001 GEN-ROT-35 ROTULE 35 G1 05/2021 2 200,00", "001 GEN-ROT-35 Total Lot N° G1 G1 05/2021 2 200,00",
          "001 GEN-ROT-35 Total Référence : GEN-ROT-35 2 200,00", "001 HAN-CUP-52 COTYLE HA D52 L23A 02/2021 2 825,00",
          "001 HAN-CUP-52 Total Lot N° L23A L23A 02/2021 2 825,00", "001 HAN-CUP-52 Total Référence : HAN-CUP-52 2 825,00",
          "001 HAN-CUP-54 COTYLE HA D54 L54 1 300,00", "001 HAN-CUP-54 Total Lot N° L54 L54 1 300,00",
          "001 HAN-CUP-54 Total Référence : HAN-CUP-54 1 300,00", "001 DEPOT PRINCIPAL 5 1 325,00",
          "101 HAN-CUP-52 COTYLE HA D52 L23A 02/2021 2 800,00", "101 HAN-CUP-52 Total Lot N° L23A L23A 02/2021 2 800,00",
          "101 HAN-CUP-52 Total Référence : HAN-CUP-52 2 800,00", "101 DEPOT CLINIQUE DU PARC 2 800,00",
          "201 HAN-CUP-52 COTYLE HA D52 L24B 03/2022 1 420,00", "201 HAN-CUP-52 Total Lot N° L24B L24B 03/2022 1 420,00",
          "201 HAN-CUP-52 Total Référence : HAN-CUP-52 1 420,00", "201 DEPOT CLINIQUE DES PINS 1 420,00", totalReal}},
        {4, false,
         {"001 GEN-ROT-35 ROTULE 35 G1 05/2021 2 0,00", "001 GEN-ROT-35 Total Lot N° G1 G1 05/2021 2 0,00",
          "001 GEN-ROT-35 Total Référence : GEN-ROT-35 2 0,00", "001 HAN-CUP-52 COTYLE HA D52 L23A 02/2021 2 900,00",
          "001 HAN-CUP-52 Total Lot N° L23A L23A 02/2021 2 900,00", "001 HAN-CUP-52 Total Référence : HAN-CUP-52 2 900,00",
          "001 HAN-CUP-54 COTYLE HA D54 L54 1 310,00", "001 HAN-CUP-54 Total Lot N° L54 L54 1 310,00",
          "001 HAN-CUP-54 Total Référence : HAN-CUP-54 1 310,00", "001 DEPOT PRINCIPAL 5 1 210,00",
          "101 HAN-CUP-52 COTYLE HA D52 L23A 02/2021 2 900,00", "101 HAN-CUP-52 Total Lot N° L23A L23A 02/2021 2 900,00",
          "101 HAN-CUP-52 Total Référence : HAN-CUP-52 2 900,00", "101 DEPOT CLINIQUE DU PARC 2 900,00",
          "201 HAN-CUP-52 COTYLE HA D52 L24B 03/2022 1 450,00", "201 HAN-CUP-52 Total Lot N° L24B L24B 03/2022 1 450,00",
          "201 HAN-CUP-52 Total Référence : HAN-CUP-52 1 450,00", "201 DEPOT CLINIQUE DES PINS 1 450,00", totalCat}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("order %1 %2").arg(c.order).arg(c.real ? "real" : "catalogue").toStdString());
        print::RecordingScope scope;
        print::ScriptedPrintDialog dialog;
        dialog.confirm(QStringLiteral("KORVALIS TEST"));
        messages_->clear();
        print(c.order, c.real);
        const auto& r = scope.recording();
        EXPECT_EQ(r.pageCount(), 1);
        EXPECT_EQ(body_lines(r), c.lines);
        EXPECT_EQ(find<QLabel>(w, "Label17")->text(), "Nbre sélection : 8");
        EXPECT_NE(r.findText(QString(85, '_') + "ORTHO SUD"), nullptr);
        EXPECT_NE(r.findText("Page : 1"), nullptr);
        EXPECT_NE(r.findText("Sélection :"), nullptr);
        const QString head = c.order == 4 ? (c.real ? "Valeur - réel" : "Valeur - PA Frs")
                                          : (c.real ? "Valeur du Stock - réel" : "Valeur du Stock - PA Frs");
        EXPECT_NE(r.findText(head), nullptr);
        // The zones of the fixed list that this company has not are named once.
        EXPECT_EQ(messages_->texts(), QStringList{kMissing});
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(tri().scalar("select count(*) from tripro").toInt(), 8);
        delete w;
    }
}

TEST_F(Inventory, LotListingStoresTheEmptyTextInTheUnitsItLists) {
    // Units written before their lot and expiry were filled in at entry hold no value there.
    zone("KOD").execute("update strproduit set lot_art = null, dat_per = null");
    print::RecordingScope scope;
    print::ScriptedPrintDialog dialog;
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    w = open<products::QV_stkedt>();
    find<QLineEdit>(w, "txtzone")->setText("KOD");
    click(w, "Option6_2");
    click(w, "Option12_4");
    click(w, "Cmdvalide");
    // One zone: the listing completes the zone database it read.
    EXPECT_EQ(zone("KOD").scalar("select count(*) from strproduit where dat_per is null or lot_art is null").toInt(), 0);
    EXPECT_EQ(zone("KOD").scalar("select count(*) from strproduit where dat_per = '' and lot_art = ''").toInt(), 2);
    EXPECT_EQ(body_lines(scope.recording()),
              (QStringList{"101 HAN-CUP-52 COTYLE HA D52 2 800,00", "101 HAN-CUP-52 Total Lot N°  2 800,00",
                           "101 HAN-CUP-52 Total Référence : HAN-CUP-52 2 800,00", "101 DEPOT CLINIQUE DU PARC 2 800,00",
                           "TOTAUX DE L'INVENTAIRE : QUANTITE 2,00 800,00"}));
}

// Zones added to the list after the fixed eight files: one with its database (a client of it
// holds a unit there) is counted, one without is named with the other absent files.
TEST_F(Inventory, ZonesAddedToTheListAreMergedAfterTheFixedFiles) {
    const db::Database m = mondrel();
    m.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('Z', 'ZOT', 'ZONE ZOT'), "
                             "('Z', 'ABC', 'ZONE SANS BASE')"));
    m.execute(QStringLiteral("update strclient set clt_zone = 'ZOT' where clt_cod = '000301'"));
    data::create_database(QDir(inst_->data()).filePath(QStringLiteral("produit_ZOT.mdb")),
                          *data::registry().database(QStringLiteral("produit_zone.mdb")))
        .close();
    enter({QStringLiteral("HAN-CUP-52"), QStringLiteral("COTYLE HA D52"), QStringLiteral("301"), QStringLiteral("L23A"),
           QStringLiteral("02/2021"), 1, 400});
    ASSERT_EQ(zone(QStringLiteral("ZOT")).scalar(QStringLiteral("select count(*) from strproduit")).toInt(), 1);
    print::RecordingScope scope;
    print::ScriptedPrintDialog dialog;
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    print(3, true);
    EXPECT_EQ(find<QLabel>(w, "Label17")->text(), "Nbre sélection : 9");
    EXPECT_TRUE(body_lines(scope.recording()).contains("301 DEPOT CABINET MARTIN 1,00 400,00"))
        << body_lines(scope.recording()).join('\n').toStdString();
    EXPECT_EQ(messages_->texts(), QStringList{kMissing + ", produit_ABC.mdb"});
}

TEST_F(Inventory, ZoneCriterionReadsOnlyThatZoneAndRefusesACodeOutsideTheList) {
    print::RecordingScope scope;
    print::ScriptedPrintDialog dialog;
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    w = open<products::QV_stkedt>();
    type_into(w, "txtzone", "../");  // the box takes three characters
    click(w, "Cmdvalide");
    EXPECT_EQ(messages_->last(), "La zone commerciale \"../\" n'est pas une zone de la liste des zones");
    EXPECT_TRUE(scope.recording().ops().empty());
    EXPECT_TRUE(w->isVisible());

    find<QLineEdit>(w, "txtzone")->setText("KOD");
    click(w, "Option6_2");
    click(w, "Cmdvalide");
    EXPECT_EQ(find<QLabel>(w, "Label17")->text(), "Nbre sélection : 2");
    EXPECT_EQ(body_lines(scope.recording()),
              (QStringList{"101 DEPOT CLINIQUE DU PARC 2,00 800,00", "TOTAUX DE L'INVENTAIRE : QUANTITE 2,00 800,00"}));
}

TEST_F(Inventory, CriteriaGiveTheSummaryAndAnEmptySelectionClosesTheWindow) {
    print::RecordingScope scope;
    print::ScriptedPrintDialog dialog;
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    w = open<products::QV_stkedt>();
    click(w, "Option2_0");
    type_into(w, "txtref", "han-cup-5");
    // The search ignores letter case.
    EXPECT_EQ(find<ui::DataGrid>(w, "DBGrid1")->rowCountShown(), 2);
    type_into(w, "txtref", "han-cup-52");
    kv::test::enter_and_leave(w, "txtref");
    EXPECT_EQ(find<QLineEdit>(w, "txtref")->text(), "HAN-CUP-52");
    type_into(w, "txtnumdep", "1");
    kv::test::enter_and_leave(w, "txtnumdep");
    EXPECT_EQ(find<QLabel>(w, "lblnumdep")->text(), "Ce dépôt 1 n'existe pas");
    EXPECT_EQ(find<QLineEdit>(w, "txtnumdep")->text(), "");
    type_into(w, "txtnumdep", "101");
    kv::test::enter_and_leave(w, "txtnumdep");
    EXPECT_EQ(find<QLabel>(w, "lblnumdep")->text(), "DEPOT CLINIQUE DU PARC");
    click(w, "Cmdvalide");
    EXPECT_NE(scope.recording().findText("Sélection : référence = 'HAN-CUP-52' et Dépot = '101' "), nullptr);
    EXPECT_EQ(find<QLabel>(w, "Label17")->text(), "Nbre sélection : 2");

    type_into(w, "txtnumdep", "301");  // a depot without units
    kv::test::enter_and_leave(w, "txtnumdep");
    messages_->clear();
    click(w, "Cmdvalide");
    settle();
    EXPECT_EQ(messages_->texts(), QStringList{"Aucun produit correspondant à ce critère"});
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

TEST_F(Inventory, CancelledDialogPrintsNothingAndClosesTheWindow) {
    print::RecordingScope scope;
    print::ScriptedPrintDialog dialog;
    dialog.cancel();
    w = open<products::QV_stkedt>();
    click(w, "Cmdvalide");
    settle();
    EXPECT_TRUE(scope.recording().ops().empty());
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

TEST_F(Inventory, CsvFileOfTheSelectionThenAValidationPrints) {
    w = open<products::QV_stkedt>();
    click(w, "Option12_1");
    click(w, "cmdexcel");
    const QString path = QDir(gv().chemin_user).filePath("Inventaire_" + QDate::currentDate().toString("yyyyMMdd") + ".csv");
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(messages_->texts(), (QStringList{"FICHIER " + path + "TERMINE", kMissing}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QStringList lines = QString::fromLatin1(bytes).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QString::fromUtf8("Référence,Libellé,lot,péremption,Dépot,PA,etat"));
    // By reference: the rotules first, valued 0 (no catalogue row for their supplier).
    EXPECT_EQ(lines[1], "GEN-ROT-35,ROTULE 35,G1,2021/05,001,0,N");
    EXPECT_EQ(lines[5], "HAN-CUP-52,COTYLE HA D52,L23A,2021/02,101,450,N");
    EXPECT_EQ(lines[8], "HAN-CUP-54,COTYLE HA D54,L54,,001,310,N");

    // Real prices with their decimal point.
    click(w, "Option6_2");
    click(w, "cmdexcel");
    QFile g(path);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QStringList real = QString::fromLatin1(g.readAll()).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(real[3], "HAN-CUP-52,COTYLE HA D52,L23A,2021/02,001,412.5,N");

    print::RecordingScope scope;
    print::ScriptedPrintDialog dialog;
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(w, "Cmdvalide");
    EXPECT_EQ(dialog.shown(), 1);
    EXPECT_NE(scope.recording().findText("INVENTAIRE PRODUITS"), nullptr);
}

TEST_F(Inventory, TambrixReadsTheMainDatabaseOnly) {
    company(QStringLiteral("TB"), QStringLiteral("TAMBRIX"));
    inventoryUnits();
    print::RecordingScope scope;
    print::ScriptedPrintDialog dialog;
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    print(3, true);
    EXPECT_EQ(body_lines(scope.recording()),
              (QStringList{"001 DEPOT PRINCIPAL 5,00 1 325,00", "TOTAUX DE L'INVENTAIRE : QUANTITE 5,00 1 325,00"}));
    EXPECT_TRUE(messages_->texts().isEmpty());
}

TEST_F(Inventory, RecapToPdfReadsBack) {
    QTemporaryDir out;
    const QString pdf = out.filePath("inventaire.pdf");
    print::RecordingScope scope;
    print::ScriptedPrintDialog dialog;
    dialog.confirmFile(pdf);
    print(2, true);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = kv::test::pdf_text(pdf);
    EXPECT_TRUE(text.contains("INVENTAIRE PRODUITS"));
    EXPECT_TRUE(text.contains("TOTAUX DE L'INVENTAIRE : QUANTITE 8,00"));
    EXPECT_TRUE(text.contains("2 545,00"));
    EXPECT_TRUE(text.contains("DEPOT CLINIQUE DES PINS"));
    // Its rules across the page end inside the paper.
    EXPECT_EQ(kv::test::pdf_rules_outside(kv::test::pdf_pages(pdf)), QStringList());
    if (qEnvironmentVariableIsSet("KV_KEEP_PDF")) QFile::copy(pdf, qEnvironmentVariable("KV_KEEP_PDF"));
}

// The print and the CSV file count the merge of the three databases present (and the work
// table replaced), then the eight units valued; the note of the absent databases and the
// end of the file come once the progress window has closed.
TEST_F(Inventory, MergeThenTheUnitsValuedAreCountedBeforeAnyMessage) {
    const QString merge = QStringLiteral("Fusion des bases produits"), run = QStringLiteral("Inventaire");
    for (const char* button : {"Cmdvalide", "cmdexcel"}) {
        SCOPED_TRACE(button);
        print::RecordingScope scope;
        print::ScriptedPrintDialog dialog;
        dialog.confirm(QStringLiteral("KORVALIS TEST"));
        messages_->clear();
        ProgressRecord progress;
        w = open<products::QV_stkedt>();
        click(w, "Option12_2");
        click(w, button);
        EXPECT_EQ(progress.titles(), (QStringList{merge, run}));
        EXPECT_EQ(progress.of(merge), (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}));
        EXPECT_EQ(progress.first(run), std::make_pair(0, 8));
        EXPECT_EQ(progress.last(run), std::make_pair(8, 8));
        EXPECT_TRUE(progress.rising(run));
        EXPECT_TRUE(messages_->texts().contains(kMissing));
        EXPECT_EQ(progress.behind(), QStringList{});
        EXPECT_FALSE(ProgressRecord::window_open());
        delete w;
    }
}

// The inventory by depot, reference, lot and expiry with lots at their field's full length
// (20 and 30 characters, three units each, a designation of 40; 30 letters, wide ones too, that
// even the smallest type does not hold on one row): each lot whole in its column on its lines
// and on its total row, clear of its expiry and of the expiry's mark, and of the line under it.
class FullLengthLots : public StockReportsFixture {};

// Each printing of a lot on a page: its rows in their column from the top down, the word
// that starts it followed by the words right under it at the same left that complete it.
std::vector<std::vector<PdfWord>> lot_printings(const PdfPage& page, const QString& lot) {
    std::vector<PdfWord> ws = page.words;
    std::sort(ws.begin(), ws.end(), [](const PdfWord& a, const PdfWord& b) { return a.box.top() < b.box.top(); });
    std::vector<bool> used(ws.size(), false);
    std::vector<std::vector<PdfWord>> found;
    for (size_t i = 0; i < ws.size(); ++i) {
        if (used[i] || ws[i].text.isEmpty() || !lot.startsWith(ws[i].text)) continue;
        std::vector<size_t> rows{i};
        QString whole = ws[i].text;
        for (bool more = true; more && whole != lot;) {
            more = false;
            const PdfWord& last = ws[rows.back()];
            for (size_t j = 0; j < ws.size(); ++j)
                if (!used[j] && std::abs(ws[j].box.left() - last.box.left()) < 1 &&
                    ws[j].box.top() > last.box.top() + 0.3 * last.box.height() &&
                    ws[j].box.top() < last.box.top() + 1.6 * last.box.height() && lot.startsWith(whole + ws[j].text)) {
                    rows.push_back(j);
                    whole += ws[j].text;
                    more = true;
                    break;
                }
        }
        if (whole != lot) continue;
        std::vector<PdfWord> printing;
        for (size_t k : rows) {
            used[k] = true;
            printing.push_back(ws[k]);
        }
        found.push_back(printing);
    }
    return found;
}

// The rows of each printing of a lot that reach into the line printed under the lot's line:
// the next line starts with the next word in the depot's column (where every line starts).
QStringList lot_rows_into_next_line(const std::vector<PdfPage>& pages, const QString& lot, const QString& depot,
                                    int* printings) {
    QStringList found;
    *printings = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        const PdfPage& page = pages[p];
        std::vector<double> lineTops;
        double depotLeft = -1;
        for (const PdfWord& w : page.words)
            if (w.text == depot && (depotLeft < 0 || w.box.left() < depotLeft)) depotLeft = w.box.left();
        for (const PdfWord& w : page.words)
            if (!pdf_rule(w.text) && std::abs(w.box.left() - depotLeft) < 1) lineTops.push_back(w.box.top());
        std::sort(lineTops.begin(), lineTops.end());
        for (const std::vector<PdfWord>& printing : lot_printings(page, lot)) {
            ++*printings;
            const double first = printing.front().box.top();
            const auto next = std::upper_bound(lineTops.begin(), lineTops.end(), first + 1);
            if (next == lineTops.end()) {
                found << QStringLiteral("page %1: no line under « %2 »").arg(p + 1).arg(printing.front().text);
                continue;
            }
            for (const PdfWord& row : printing)
                for (const PdfWord& w : page.words)
                    if (!pdf_rule(w.text) && std::abs(w.box.top() - *next) < 1 && row.box.bottom() > w.box.top() + 0.5)
                        found << QStringLiteral("page %1: « %2 » (%3) into « %4 » (%5)")
                                     .arg(p + 1)
                                     .arg(row.text)
                                     .arg(row.box.top(), 0, 'f', 1)
                                     .arg(w.text)
                                     .arg(w.box.top(), 0, 'f', 1);
        }
    }
    return found;
}

TEST_F(FullLengthLots, TheInventoryByLotHoldsEachLotWholeClearOfItsExpiry) {
    const QString lot20 = QStringLiteral("L2026045871200AB0001"), lot30 = QStringLiteral("L2026045871200AB0001XYZ9876543");
    enter({QStringLiteral("HAN-CUP-52"), QStringLiteral("COTYLE DOUBLE MOBILITE HA D52 TAILLE XXL"), QStringLiteral("101"),
           lot30, QStringLiteral("10/2031"), 3, 400});
    enter({QStringLiteral("HAN-CUP-52"), QStringLiteral("COTYLE DOUBLE MOBILITE HA D52 TAILLE XXL"), QStringLiteral("101"),
           lot20, QStringLiteral("10/2031"), 3, 400});
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"), wide = QString(30, QLatin1Char('W'));
    for (const QString& lot : {letters, wide})
        enter({QStringLiteral("HAN-CUP-52"), QStringLiteral("COTYLE DOUBLE MOBILITE HA D52 TAILLE XXL"), QStringLiteral("101"),
               lot, QStringLiteral("10/2031"), 2, 400});
    QTemporaryDir out;
    const QString pdf = out.filePath("inventaire-lots.pdf");
    for (const bool toFile : {false, true}) {
        print::RecordingScope scope;
        print::ScriptedPrintDialog dialog;
        if (toFile) dialog.confirmFile(pdf);
        else dialog.confirm(QStringLiteral("KORVALIS TEST"));
        auto* w = open<products::QV_stkedt>();
        click(w, "Option12_4");
        click(w, "Option6_1");
        click(w, "Cmdvalide");
        if (!toFile) EXPECT_EQ(recorded_crossings(scope.recording()), QStringList());
    }
    const std::vector<PdfPage> pages = pdf_pages(pdf);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pdf_layout_faults(pages), QStringList());
    for (const QString& lot : {lot20, lot30}) EXPECT_TRUE(pdf_whole(pages, lot)) << lot.toStdString();
    // The lot and expiry of each line and of its total row, as two words.
    EXPECT_EQ(pdf_glued(pages, QStringLiteral("10/2031")), QStringList());
    // A lot that no size of its column holds on one row, on its expiry's line and on its bold
    // total row (and in that row's label): its rows stand above the line that follows.
    for (const QString& lot : {letters, wide}) {
        int printings = 0;
        EXPECT_EQ(lot_rows_into_next_line(pages, lot, QStringLiteral("101"), &printings), QStringList()) << lot.toStdString();
        EXPECT_GE(printings, 2) << lot.toStdString();
    }
    if (qEnvironmentVariableIsSet("KV_LOT_PDFS")) QFile::copy(pdf, qEnvironmentVariable("KV_LOT_PDFS") + "/inventaire.pdf");
}

}  // namespace
}  // namespace kv::test::stockreports
