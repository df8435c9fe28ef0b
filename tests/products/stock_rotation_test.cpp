// The stock rotation report: units of each class in each age bucket, a sold unit whose sale date
// is empty, a unit without receipt date listed after the report; the boundaries of the buckets.
#include "products/QV_stkrotedt.h"
#include "products/stock_reports.h"
#include "tests/products/stock_reports_fixture.h"
#include "tests/editions/pdf_words.h"

#include "platform/ui/datagrid.h"
#include <QDir>
#include "data/schema.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

namespace kv::test::stockreports {
namespace {

using kv::test::click;
using kv::test::type_into;

// The texts printed on the line of a reference, from left to right.
QStringList line_of(const print::Recording& r, const QString& reference) {
    const print::PrintOp* ref = r.findText(reference);
    if (!ref) return {};
    std::vector<std::pair<double, QString>> texts;
    for (const auto& op : r.opsOf(print::OpKind::Text, ref->page))
        if (op.y == ref->y) texts.push_back({op.x, op.text});
    std::sort(texts.begin(), texts.end());
    QStringList out;
    for (const auto& t : texts) out << t.second;
    return out;
}

class Rotation : public StockReportsFixture {
protected:
    QString ago(int days) const { return QDate::currentDate().addDays(-days).toString("dd/MM/yyyy"); }
    QString receive(const QString& ref, const QString& depot, int daysAgo) {
        Arrival a{ref, ref == "GEN-ROT-35" ? "ROTULE 35" : "COTYLE HA D52", depot, "L1", "02/2030", 1, 100};
        a.delivered = a.planned = a.orderDate = ago(daysAgo);
        return enter(a).front();
    }
    // The state the sale's (or the transfer's) commit leaves on a unit.
    void out(const QString& unit, const QString& state, const QString& date) {
        mondrel().execute("update strproduit set tes_vte = ?, dat_vte = ? where imm_art = ?", {state, date, unit});
    }
};

TEST_F(Rotation, EachClassAndAgeBucketWithEmptySaleDateAndUndatedUnit) {
    // Main depot: 10, 30 (the last day of "<=30j"), 45, 75 and 120 days old.
    for (int d : {10, 30, 45, 75, 120}) receive("HAN-CUP-52", "001", d);
    // Outside depot 301 (kept in the main database): aged from receipt without a transfer date,
    // from the transfer date when there is one.
    receive("HAN-CUP-52", "301", 20);
    receive("HAN-CUP-52", "301", 80);
    receive("HAN-CUP-52", "301", 100);
    out(receive("HAN-CUP-52", "301", 200), "N", ago(50));
    // Sold: aged from receipt to sale, 5, 60, 80 and 200 days; a sold unit with an empty sale
    // date is aged to today (35 days); a unit on a delivery note counts as sold.
    out(receive("HAN-CUP-52", "001", 100), "O", ago(95));
    out(receive("HAN-CUP-52", "001", 100), "O", ago(40));
    out(receive("HAN-CUP-52", "001", 200), "O", ago(120));
    out(receive("HAN-CUP-52", "001", 300), "O", ago(100));
    out(receive("HAN-CUP-52", "001", 35), "O", "");
    out(receive("HAN-CUP-52", "001", 61), "L", ago(61));  // on a note the day it came: age 0
    // The rotule: one unit of 5 days, one without receipt date (written before the entry
    // checked it).
    receive("GEN-ROT-35", "001", 5);
    const QString undated = receive("GEN-ROT-35", "001", 5);
    mondrel().execute("update strproduit set dat_liv = '' where imm_art = ?", {undated});

    print::RecordingScope scope;
    print::ScriptedPrintDialog dialog;
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    auto* w = open<products::QV_stkrotedt>();
    click(w, "cmdval_sel");
    settle();
    const auto& r = scope.recording();
    EXPECT_EQ(line_of(r, "HAN-CUP-52"), (QStringList{"HAN-CUP-52", "COTYLE HA D52", "6", "2", "2", "1", "1", "5", "2",
                                                     "1", "1", "1", "4", "1", "1", "1", "1"}));
    EXPECT_EQ(line_of(r, "GEN-ROT-35"), (QStringList{"GEN-ROT-35", "ROTULE 35", "0", "0", "0", "0", "0", "1", "1", "0",
                                                     "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(r.findText("GEN-ROT-35")->y, 1400);
    EXPECT_EQ(r.findText("HAN-CUP-52")->y, 1800);
    // The counter of the last column ends 100 twips left of its rule.
    for (const auto& op : r.opsOf(print::OpKind::Text, 1))
        if (op.y == 1800 && op.x > 15000) {
            EXPECT_LT(op.x, 15800);
        }
    EXPECT_EQ(r.findText("ROTATION DU STOCK")->y, 600);
    // The unit without receipt date is listed after the report.
    const print::PrintOp* skipped = r.findText("GEN-ROT-35 - n° " + undated);
    ASSERT_NE(skipped, nullptr);
    EXPECT_EQ(skipped->page, 2);
    EXPECT_EQ(r.pageCount(), 2);
    EXPECT_EQ(messages_->texts(),
              QStringList{"1 produit(s) sans date de réception : non comptés, listés après le rapport"});
    EXPECT_EQ(print::current_printer().orientation(), 1);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

// A company that works by zones holds its consigned units in the zone databases: the report
// counts them with the main database's, in every zone of list "Z" (one added by the operator
// too); a zone of the list without its database is named once at the end.
TEST_F(Rotation, TheUnitsOfEveryZoneDatabaseAreCounted) {
    const auto m = mondrel();
    m.execute("insert into strparam (cod_par, num_par, lib_par) values ('Z', 'WYN', 'ZONE WYN'), ('Z', 'ZOT', 'ZONE ZOT'), "
              "('D', '401', 'DEPOT CLINIQUE DE L EST')");
    data::create_database(QDir(inst_->data()).filePath(QStringLiteral("produit_WYN.mdb")),
                          *data::registry().database(QStringLiteral("produit_zone.mdb")))
        .close();
    m.execute("insert into strclient (clt_cod, clt_nom, clt_dep, clt_zone, clt_l5) values ('000401', 'CLINIQUE DE L EST', "
              "'401', 'WYN', 'RUE DU RHIN, METZ')");
    receive("HAN-CUP-52", "001", 10);
    receive("HAN-CUP-52", "101", 20);  // KOD
    receive("HAN-CUP-52", "101", 25);
    receive("HAN-CUP-52", "201", 45);  // PEV
    receive("HAN-CUP-52", "401", 70);  // WYN, added to the list
    ASSERT_EQ(zone("KOD").scalar("select count(*) from strproduit").toInt(), 2);
    ASSERT_EQ(zone("WYN").scalar("select count(*) from strproduit").toInt(), 1);

    print::RecordingScope scope;
    print::ScriptedPrintDialog dialog;
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    auto* w = open<products::QV_stkrotedt>();
    click(w, "cmdval_sel");
    settle();
    EXPECT_EQ(line_of(scope.recording(), "HAN-CUP-52"),
              (QStringList{"HAN-CUP-52", "COTYLE HA D52", "0", "0", "0", "0", "0", "1", "1", "0", "0", "0", "4", "2", "1",
                           "1", "0"}));
    EXPECT_EQ(messages_->texts(), QStringList{"Base absente : produit_ZOT.mdb (zone ZOT)."});
}

TEST_F(Rotation, EmptyRangeKeepsTheWindowOpenAndTheBucketsHaveTheirBoundaries) {
    receive("HAN-CUP-52", "001", 10);
    print::RecordingScope scope;
    auto* w = open<products::QV_stkrotedt>();
    type_into(w, "txtref_fin", " ");  // blanks only: the end bound is the empty text
    click(w, "cmdval_sel");
    EXPECT_EQ(messages_->texts(), QStringList{"Edition vide"});
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(scope.recording().ops().empty());

    const std::pair<int, int> cases[] = {{-3, 1}, {30, 1}, {31, 2}, {60, 2}, {61, 3}, {90, 3}, {91, 4}};
    for (const auto& [days, bucket] : cases) EXPECT_EQ(products::age_bucket(days), bucket) << days;
    products::RotationUnit u;
    u.state = "N";
    u.depotNull = true;
    EXPECT_EQ(products::rotation_class(u), 0);  // state N without depot: sold
    u.depotNull = false;
    u.depot = "XXX";
    u.state = "O";
    EXPECT_EQ(products::rotation_class(u), 0);
}

TEST_F(Rotation, PrefixSearchAndRowActivationFillTheRange) {
    auto* w = open<products::QV_stkrotedt>();
    type_into(w, "txtref_deb", "han");
    auto* grid = find<ui::DataGrid>(w, "DBGrid1");
    EXPECT_EQ(grid->rowCountShown(), 2);
    grid->activateRow(1);
    EXPECT_EQ(find<QLineEdit>(w, "txtref_deb")->text(), "HAN-CUP-54");
    EXPECT_EQ(find<QLineEdit>(w, "txtlib_deb")->text(), "COTYLE HA D54");
    type_into(w, "txtref_fin", "HAN-CUP-54");
    EXPECT_TRUE(find<QRadioButton>(w, "Option1_1")->isChecked());
    grid->activateRow(0);
    EXPECT_EQ(find<QLineEdit>(w, "txtref_fin")->text(), "HAN-CUP-54");
    EXPECT_EQ(grid->rowCountShown(), 1);
}

}  // namespace
}  // namespace kv::test::stockreports

namespace kv::test::stockreports {
namespace {

TEST_F(Rotation, ReportToPdfOnALandscapePage) {
    receive("HAN-CUP-52", "001", 10);
    receive("HAN-CUP-52", "301", 45);
    out(receive("HAN-CUP-52", "001", 100), "O", ago(5));
    receive("GEN-ROT-35", "001", 200);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("rotation.pdf");
    print::RecordingScope scope;
    print::ScriptedPrintDialog dialog;
    dialog.confirmFile(pdf);
    auto* w = open<products::QV_stkrotedt>();
    click(w, "cmdval_sel");
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = kv::test::pdf_text(pdf);
    EXPECT_TRUE(text.contains("ROTATION DU STOCK"));
    EXPECT_TRUE(text.contains("Produits Dépôts extérieurs"));
    EXPECT_TRUE(text.contains("COTYLE HA D52"));
    if (qEnvironmentVariableIsSet("KV_KEEP_PDF")) QFile::copy(pdf, qEnvironmentVariable("KV_KEEP_PDF"));
}

// A reference and a label of wide capitals at their fields' full length, between two lines of
// short texts: each whole inside its column, over no count, under no line's rule.
TEST_F(Rotation, WideCapitalsStayInsideTheirColumns) {
    products::RotationReport r;
    const QString wideRef(13, u'W'), wideLabel(40, u'W');
    r.lines.push_back({QStringLiteral("HAN-CUP-52"), QStringLiteral("COTYLE HA D52"), {}});
    r.lines.push_back({wideRef, wideLabel, {}});
    r.lines.push_back({QStringLiteral("HAN-CUP-54"), QString(40, u'M'), {}});
    r.lines[1].counts[0][0] = 12;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("rotation-large.pdf");
    {
        std::unique_ptr<print::Printer> p(print::Printer::makePdf(pdf));
        p->setOrientation(2);
        products::print_rotation(*p, r, QStringLiteral("SOCIETE TEST"), QDateTime(QDate(2026, 3, 5), QTime(14, 7)));
        p->endDoc();
    }
    const std::vector<PdfPage> pages = pdf_pages(pdf);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pdf_overlaps(pages), QStringList());
    EXPECT_EQ(pdf_outside(pages), QStringList());
    for (const QString& t : {wideRef, wideLabel, QString(40, u'M'), QStringLiteral("12")})
        EXPECT_TRUE(pdf_whole(pages, t)) << t.toStdString();
    if (qEnvironmentVariableIsSet("KV_LOT_PDFS")) QFile::copy(pdf, qEnvironmentVariable("KV_LOT_PDFS") + "/rotation-large.pdf");
}

}  // namespace
}  // namespace kv::test::stockreports
