// The supplier delivery index in both windows: weights by delay band, a negative index, an
// undated unit, a supplier missing from the supplier file, the detailed printout's order lines,
// the extraction file, the period check; the gathering of the zone databases.
#include "products/QV_stkindedt.h"
#include "products/stock_reports.h"
#include "tests/products/stock_reports_fixture.h"
#include "tests/editions/pdf_words.h"
#include "tests/support/query_plan.h"
#include "data/schema.h"

#include <QFile>
#include <cmath>
#include <map>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

namespace kv::test::stockreports {
namespace {

using kv::test::click;
using kv::test::type_into;

QStringList lines_at(const print::Recording& r, int page, double fromY) {
    std::map<double, std::vector<std::pair<double, QString>>> byY;
    for (const auto& op : r.opsOf(print::OpKind::Text, page))
        if (op.y >= fromY && !op.text.isEmpty()) byY[op.y].push_back({op.x, op.text});
    QStringList out;
    for (auto& [y, texts] : byY) {
        std::sort(texts.begin(), texts.end());
        QStringList parts{QString::number(y)};
        for (const auto& t : texts) parts << t.second;
        out << parts.join(QLatin1Char(' '));
    }
    return out;
}

class DeliveryIndex : public StockReportsFixture {
protected:
    void SetUp() override {
        StockReportsFixture::SetUp();
        // Supplier 000001, order CF12 of 01/03/2016 planned for 10/03/2016: on time (on the first
        // day of the period), 3 days late (weight 0.5), 25 days late on the last day (2).
        for (const char* d : {"10/03/2016", "13/03/2016", "04/04/2016"}) arrive("HAN-CUP-52", "000001", "CF12", d, "10/03/2016");
        // Supplier 000002: two units 25 days late, one without planned date.
        arrive("GEN-ROT-35", "000002", "CF20", "26/03/2016", "01/03/2016", 2);
        arrive("GEN-ROT-35", "000002", "CF21", "26/03/2016", "__/__/____");
        // Supplier 000003, missing from the supplier file: one early, one on time.
        arrive("HAN-CUP-54", "000003", "CF30", "15/03/2016", "20/03/2016");
        arrive("HAN-CUP-54", "000003", "CF30", "20/03/2016", "20/03/2016");
        // Outside the period.
        arrive("HAN-CUP-52", "000001", "CF13", "05/04/2016", "01/04/2016");
        // In zone KOD: a unit of supplier 000002 20 days late (read only by the gathering window).
        arrive("GEN-ROT-35", "000002", "CF22", "21/03/2016", "01/03/2016", 1, "101");
    }
    void arrive(const char* ref, const char* supplier, const char* order, const char* delivered, const char* planned,
                int quantity = 1, const char* depot = "001") {
        Arrival a{QString::fromLatin1(ref), QStringLiteral("PRODUIT"), QString::fromLatin1(depot), QStringLiteral("L1"),
                  QStringLiteral("02/2030"), quantity, 100};
        a.supplier = QString::fromLatin1(supplier);
        a.order = QString::fromLatin1(order);
        a.orderDate = QStringLiteral("01/03/2016");
        a.delivered = QString::fromLatin1(delivered);
        a.planned = QString::fromLatin1(planned);
        enter(a);
    }
    template <typename W>
    W* run(bool detail, bool extract) {
        auto* w = open<W>();
        find<QLineEdit>(w, "Mskdeb")->setText("10/03/2016");
        find<QLineEdit>(w, "Mskfin")->setText("04/04/2016");
        if (detail) click(w, "Option1_1");
        messages_->answer(extract ? ui::Answer::Yes : ui::Answer::No);
        click(w, "cmdvalide");
        return w;
    }
};

TEST_F(DeliveryIndex, SummaryOfTheMainDatabase) {
    print::RecordingScope scope;
    print::ScriptedPrintDialog dialog;
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    run<products::QV_stkindedt>(false, false);
    settle();
    const auto& r = scope.recording();
    // 000001: N 3, W 0 + 0.5 + 2 = 2.5 (printed whole: 3), (1 - 2.5/3) x 100 = 16.7 -> 17.
    // 000002: N 3, W 2 + 2 + 0 = 4, (1 - 4/3) x 100 = -33.3 -> -33.
    // 000003: N 2, W 0 (early and on time), 100.
    EXPECT_EQ(lines_at(r, 1, 1000), (QStringList{"1400 HANCHE SA 000001 3 3 17 %", "1800 GENOU SARL 000002 3 4 -33 %",
                                                  "2200 Inconnu 000003 2 0 100 %"}));
    EXPECT_NE(r.findText("Indice calculé du 10/03/2016 au 04/04/2016"), nullptr);
    const auto boxes = r.opsOf(print::OpKind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].y, 500);
    EXPECT_EQ(boxes[0].y2, 2600);
    EXPECT_EQ(messages_->texts(), QStringList{"Voulez-vous extraire les produits concernés sous Excel ? "});
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

TEST_F(DeliveryIndex, DetailPerOrderThenExtraction) {
    print::RecordingScope scope;
    print::ScriptedPrintDialog dialog;
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    auto* w = run<products::QV_stkindedt>(true, true);
    const auto& r = scope.recording();
    EXPECT_EQ(r.pageCount(), 3);  // one page per supplier, no blank page after the last
    EXPECT_NE(r.findText("000001 - HANCHE SA"), nullptr);
    EXPECT_EQ(r.findText("000003 - Inconnu")->page, 3);
    const QStringList first = lines_at(r, 1, 1300);
    ASSERT_EQ(first.size(), 4);
    EXPECT_EQ(first[0], "1300 Commande N° CF12 du 01/03/2016 Prévu :  10/03/2016 Livré :  10/03/2016        diff =  0 1 0,00 100 %");
    EXPECT_EQ(first[1], "1600 Commande N° CF12 du 01/03/2016 Prévu :  10/03/2016 Livré :  13/03/2016        diff =  3 1 0,50 50 %");
    EXPECT_EQ(first[2], "1900 Commande N° CF12 du 01/03/2016 Prévu :  10/03/2016 Livré :  04/04/2016        diff =  25 1 2,00 -100 %");
    EXPECT_EQ(first[3], "2400 3 3 17 %");
    // The undated unit's line repeats the last dated unit's dates.
    const QStringList second = lines_at(r, 2, 1300);
    EXPECT_EQ(second[0], "1300 Commande N° CF20 du 01/03/2016 Prévu :  01/03/2016 Livré :  26/03/2016        diff =  25 2 4,00 -100 %");
    EXPECT_TRUE(second[1].endsWith(" 1 0,00 100 %")) << second[1].toStdString();

    const QString path = QDir(gv().chemin_user)
                             .filePath("Extraction_Produits_Livraison_" + QDate::currentDate().toString("yyyyMMdd") + ".csv");
    EXPECT_EQ(messages_->texts(),
              (QStringList{"Voulez-vous extraire les produits concernés sous Excel ? ", "FICHIER " + path + "TERMINE"}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QString::fromUtf8("Reference,N° Fournisseur,N° Cde,Date Cde,Livraison Prevue,Date Livraison"));
    EXPECT_EQ(lines[1], "HAN-CUP-52,000001,CF12,2016/03/01,2016/03/10,2016/03/10");
    EXPECT_EQ(lines[6], "GEN-ROT-35,000002,CF21,2016/03/01,________,2016/03/26");
    // The window stays open for another run.
    EXPECT_TRUE(w->isVisible());
}

// Answers as ScriptedMessages does; at the question of the extraction, another desk has just
// entered a unit.
class EntryAtTheQuestion : public ScriptedMessages {
public:
    explicit EntryAtTheQuestion(std::function<void()> entry) : entry_(std::move(entry)) {}
    ui::Answer show(const ui::Message& m) override {
        if (m.text.startsWith(QStringLiteral("Voulez-vous extraire"))) entry_();
        return ScriptedMessages::show(m);
    }

private:
    std::function<void()> entry_;
};

// The extraction lists the units printed, after either printout: a unit of the period entered at
// another desk while the question waits for the operator is in neither the print nor the file.
TEST_F(DeliveryIndex, ExtractionListsThePrintedUnits) {
    const QString path = products::extraction_csv_path(gv().chemin_user, QDate::currentDate());
    const auto extracted = [&] {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    };
    for (const bool detail : {false, true}) {
        SCOPED_TRACE(detail ? "detail" : "summary");
        const char* const late = detail ? "CF91" : "CF90";
        print::RecordingScope scope;
        print::ScriptedPrintDialog dialog;
        dialog.confirm(QStringLiteral("KORVALIS TEST"));
        QFile::remove(path);
        EntryAtTheQuestion desk([&] { arrive("GEN-ROT-35", "000002", late, "20/03/2016", "15/03/2016"); });
        desk.answer(ui::Answer::Yes);
        auto* w = open<products::QV_stkindedt>();
        type_into(w, "Mskdeb", "10032016");
        type_into(w, "Mskfin", "04042016");
        if (detail) click(w, "Option1_1");
        click(w, "cmdvalide");
        settle();
        ASSERT_EQ(desk.texts().size(), 2) << desk.texts().join(" | ").toStdString();
        EXPECT_TRUE(desk.texts().at(1).startsWith("FICHIER ")) << desk.texts().at(1).toStdString();
        EXPECT_EQ(mondrel().scalar("select count(*) from strproduit where num_cde = ?", {late}).toInt(), 1);
        const QStringList lines = extracted();
        EXPECT_EQ(lines.filter(QString::fromLatin1(late)), QStringList{});
        if (!detail) {
            // The eight units of the period: 000002's three among them.
            EXPECT_EQ(lines_at(scope.recording(), 1, 1000).value(1), "1800 GENOU SARL 000002 3 4 -33 %");
            EXPECT_EQ(lines.size(), 1 + 8);
        } else {
            // The unit entered during the first run is printed now, and extracted.
            EXPECT_NE(scope.recording().findText("Commande N° CF90 du 01/03/2016"), nullptr);
            EXPECT_EQ(scope.recording().findTextContaining("CF91"), nullptr);
            EXPECT_EQ(lines.size(), 1 + 9);
            EXPECT_EQ(lines.filter("CF90").size(), 1);
        }
        delete window.data();
    }
}

TEST_F(DeliveryIndex, DetailToPdfReadsBack) {
    QTemporaryDir out;
    const QString pdf = out.filePath("indice.pdf");
    print::ScriptedPrintDialog dialog;
    dialog.confirmFile(pdf);
    run<products::QV_stkindedt>(true, false);
    settle();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = kv::test::pdf_text(pdf);
    QStringList pages;
    for (const QString& page : text.split(QChar('\f')))
        if (!page.trimmed().isEmpty()) pages << page;
    ASSERT_EQ(pages.size(), 3) << text.toStdString();  // one page per supplier
    EXPECT_TRUE(pages[0].contains("000001 - HANCHE SA")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("Commande N° CF12 du 01/03/2016"));
    EXPECT_TRUE(pages[0].contains("04/04/2016"));
    EXPECT_TRUE(pages[0].contains("-100 %"));
    EXPECT_TRUE(pages[0].contains("17 %"));
    EXPECT_FALSE(pages[0].contains("CF20"));
    EXPECT_TRUE(pages[1].contains("Commande N° CF20 du 01/03/2016"));
    EXPECT_TRUE(pages[1].contains("4,00"));
    EXPECT_TRUE(pages[2].contains("000003 - Inconnu"));
    EXPECT_TRUE(pages[2].contains("Commande N° CF30"));
    EXPECT_FALSE(text.contains("CF13"));  // delivered after the period
    EXPECT_EQ(messages_->texts(), QStringList{"Voulez-vous extraire les produits concernés sous Excel ? "});
}

// The summary to PDF: the company's name a word of its own after the title's rule, and the
// heads inside their columns, "Somme Ecarts" left of the frame's rule at 10100 twips.
TEST_F(DeliveryIndex, SummaryToPdfKeepsTheTitleAndHeadsOffTheRules) {
    QTemporaryDir out;
    const QString pdf = out.filePath("indice.pdf");
    print::ScriptedPrintDialog dialog;
    dialog.confirmFile(pdf);
    run<products::QV_stkindedt>(false, false);
    settle();
    const std::vector<kv::test::PdfPage> pages = kv::test::pdf_pages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const QString company = gv().nom_ste.split(u' ').front();
    ASSERT_FALSE(company.isEmpty());
    bool named = false;
    for (const kv::test::PdfWord& w : pages.front().words) {
        EXPECT_FALSE(w.text.contains(u'_') && w.text.contains(company)) << w.text.toStdString();
        named = named || w.text == company;
        // The column rules at 4900, 6900, 8900 and 10100 twips, 1/8 inch into the paper.
        if (std::abs(w.box.top() - (600 / 20.0 + 9)) < 4)
            for (double x : {4900.0, 6900.0, 8900.0, 10100.0})
                EXPECT_FALSE(w.box.left() < x / 20 + 9 && w.box.right() > x / 20 + 9) << w.text.toStdString() << " " << x;
    }
    EXPECT_TRUE(named) << pages.front().text().toStdString();
    EXPECT_TRUE(pages.front().text().contains("Somme Ecarts"));
    EXPECT_EQ(kv::test::pdf_overlaps(pages), QStringList());
    EXPECT_EQ(kv::test::pdf_outside(pages), QStringList());
}

TEST_F(DeliveryIndex, GatheringWindowReadsTheZoneDatabases) {
    tri().execute("insert into tripro (ref_art, tri_liv) values ('AUTRE', '20160315')");  // left by another window
    print::RecordingScope scope;
    print::ScriptedPrintDialog dialog;
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    run<products::QV_stkindedt_sam>(false, false);
    const auto& r = scope.recording();
    // 000002 now has the KOD unit, 20 days late (2): N 4, W 6, (1 - 6/4) x 100 = -50.
    EXPECT_EQ(lines_at(r, 1, 1000), (QStringList{"1300 HANCHE SA 000001 3 3 17 %", "1600 GENOU SARL 000002 4 6 -50 %",
                                                  "1900 Inconnu 000003 2 0 100 %"}));
    EXPECT_EQ(tri().scalar("select count(*) from tripro").toInt(), 9);
    EXPECT_EQ(tri().scalar("select count(*) from tripro where ref_art = 'AUTRE'").toInt(), 0);
    EXPECT_EQ(messages_->texts().first(),
              "Bases absentes du dossier, non lues : produit_TIR.mdb, produit_MUX.mdb, produit_LAZ.mdb, "
              "produit_DUQ.mdb, produit_WYN.mdb");
}

TEST_F(DeliveryIndex, DetailOfTheGatheredUnitsFillsTheWorkCopyOnly) {
    zone("KOD").execute("update strproduit set num_cde = null");
    print::RecordingScope scope;
    print::ScriptedPrintDialog dialog;
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    run<products::QV_stkindedt_sam>(true, false);
    EXPECT_EQ(tri().scalar("select count(*) from tripro where num_cde = '0'").toInt(), 1);
    EXPECT_EQ(zone("KOD").scalar("select count(*) from strproduit where num_cde is null").toInt(), 1);
    EXPECT_NE(scope.recording().findText("Commande N° 0 du 01/03/2016"), nullptr);
}

TEST_F(DeliveryIndex, PeriodCheckMessages) {
    struct Case {
        const char *start, *end;
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {"", "", {"date obligatoire", "Opération abandonnée"}},
        {"", "04/04/2016", {"date obligatoire", "date fin < date début", "Opération abandonnée"}},
        {"10/03/2016", "", {"date obligatoire", "Opération abandonnée"}},
        {"31/02/2016", "04/04/2016", {"date début non valide", "Opération abandonnée"}},
        {"10/03/2016", "09/03/2016", {"date fin < date début", "Opération abandonnée"}},
        {"01/01/2015", "31/01/2015", {"Aucune livraison durant cette période"}},
    };
    print::RecordingScope scope;
    for (const Case& c : cases) {
        messages_->clear();
        auto* w = open<products::QV_stkindedt>();
        find<QLineEdit>(w, "Mskdeb")->setText(c.start);
        find<QLineEdit>(w, "Mskfin")->setText(c.end);
        click(w, "cmdvalide");
        settle();
        EXPECT_EQ(messages_->texts(), c.messages) << c.start << " " << c.end;
        EXPECT_TRUE(window.isNull() || !window->isVisible());
        delete window.data();
    }
    EXPECT_TRUE(scope.recording().ops().empty());
}

TEST_F(DeliveryIndex, WeightsAndDelays) {
    EXPECT_EQ(products::index_weight_value("1,5"), 1);
    EXPECT_EQ(products::index_weight_value("abc"), 0);
    EXPECT_EQ(products::index_weight_value("1.5x"), 1.5);
    products::IndexUnit u;
    u.planned = "01/03/2016";
    u.plannedKey = "20160301";
    const std::pair<const char*, double> cases[] = {{"01/03/2016", 0},   {"29/02/2016", 0}, {"02/03/2016", 0.5},
                                                    {"05/03/2016", 0.5}, {"06/03/2016", 1}, {"08/03/2016", 1},
                                                    {"09/03/2016", 1.5}, {"20/03/2016", 1.5}, {"21/03/2016", 2}};
    for (const auto& [delivered, weight] : cases) {
        u.delivered = delivered;
        EXPECT_EQ(products::unit_weight(u, {}), weight) << delivered;
    }
    u.delivered = "3x/03/2016";  // unreadable: undated, weighs nothing
    EXPECT_EQ(products::unit_weight(u, {}), 0);
    // A delivery date is a calendar day written dd/mm/yyyy (blanks around it read too); any
    // other text, or a day the calendar lacks, leaves the unit undated.
    const std::pair<const char*, std::optional<int>> delays[] = {
        {"10/03/2016", 9},         {" 10/03/2016 ", 9},      {"29/02/2016", -1},     {"01/03/2017", 365},
        {"29/02/2015", std::nullopt}, {"31/04/2016", std::nullopt}, {"00/03/2016", std::nullopt},
        {"10/00/2016", std::nullopt}, {"10/13/2016", std::nullopt}, {"10/03/0000", std::nullopt},
        {"1/03/2016", std::nullopt},  {"10-03-2016", std::nullopt}, {"__/__/____", std::nullopt}};
    for (const auto& [delivered, delay] : delays) {
        u.delivered = delivered;
        EXPECT_EQ(products::unit_delay(u), delay) << delivered;
    }
    u.delivered = "10/03/2016";
    u.planned = "30/02/2016";
    EXPECT_EQ(products::unit_delay(u), std::nullopt);
    // The extraction's dates: year first; the empty mask, or none, as eight blanks to fill.
    const std::pair<QVariant, const char*> extracted[] = {{QStringLiteral("05/03/2024"), "2024/03/05"},
                                                          {QStringLiteral("29/02/2016"), "2016/02/29"},
                                                          {QStringLiteral("__/__/____"), "________"},
                                                          {QVariant(), "________"},
                                                          {QStringLiteral(""), ""}};
    for (const auto& [stored, shown] : extracted) EXPECT_EQ(products::extraction_date(stored), shown) << stored.toString().toStdString();
    EXPECT_DOUBLE_EQ(products::delivery_index(3, 10), 70);

    // The weight boxes show two decimals that read back as the same number.
    auto* w = open<products::QV_stkindedt>();
    EXPECT_EQ(find<QLineEdit>(w, "txtind2")->text(), "0.50");
    type_into(w, "txtind3", "1,5");
    kv::test::enter_and_leave(w, "txtind3");
    EXPECT_EQ(find<QLineEdit>(w, "txtind3")->text(), "1.00");
}

}  // namespace
}  // namespace kv::test::stockreports

namespace kv::test::stockreports {
namespace {

// A walk over units held in memory.
products::UnitWalk<products::IndexUnit> walk_of(std::vector<products::IndexUnit> units) {
    return [units = std::move(units)](const std::function<void(const products::IndexUnit&)>& each) {
        for (const products::IndexUnit& u : units) each(u);
    };
}

TEST(DeliveryIndexPrint, UnitsWithoutSupplierAreGroupedUnderInconnu) {
    print::RecordingScope scope;
    products::IndexUnit a;
    a.supplierNull = true;
    a.delivered = "10/03/2016";
    products::IndexUnit b = a;
    b.planned = "01/03/2016";
    b.plannedKey = "20160301";  // 9 days late: 1.5
    products::IndexPrintSetup s;
    s.companyName = "ORTHO SUD";
    s.supplierName = [](const QString&) { return QString(); };
    products::print_index_summary(scope.printer(), walk_of({a, b}), {}, s);
    scope.printer().endDoc();
    const print::PrintOp* name = scope.recording().findText("Inconnu");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->y, 1400);
    // N 2, W 1.5 (printed 2), (1 - 1.5/2) x 100 = 25.
    EXPECT_NE(scope.recording().findText("25"), nullptr);
}

// The period of the index is searched by its index in every product file, the main one, a
// zone's and the archive, for the read that finds the units and for the copy of them: the
// copy reads only the rows of the period, and the same rows in the same order as a plain read.
TEST(DeliveryIndexPlan, ThePeriodIsSearchedByItsIndexInEveryProductFile) {
    QTemporaryDir dir;
    const QVariantList period{QStringLiteral("20160101"), QStringLiteral("20161231")};
    for (const char* file : {"mondrel.mdb", "produit_zone.mdb", "historic.mdb"}) {
        SCOPED_TRACE(file);
        const kv::db::Database d = kv::data::create_database(QDir(dir.path()).filePath(QString::fromLatin1(file)),
                                                             *kv::data::registry().database(QString::fromLatin1(file)));
        // Deliveries over eight years, the years mixed along the rowids.
        d.execute("with recursive n(i) as (select 1 union all select i + 1 from n where i < 4000) "
                  "insert into strproduit (pro_ann, imm_art, ref_art, fou_cde, tri_liv) select '16', printf('1601%04d', i), "
                  "printf('REF%02d', i % 40), printf('%06d', i % 7), printf('%d%02d%02d', 2012 + i * 37 % 8, 1 + i % 12, "
                  "1 + i % 28) from n");
        const QStringList plan =
            kv::test::query_plan(d, "select rowid from strproduit where " + products::index_period(), period);
        EXPECT_FALSE(kv::test::scans(plan, "strproduit")) << plan.join(" | ").toStdString();
        EXPECT_TRUE(plan.join(" ").contains("idx_strproduit_liv")) << plan.join(" | ").toStdString();
        const QString copy = products::snapshot_units(d, {"imm_art", "tri_liv"}, products::index_period(), period,
                                                      products::SliceRead::SelectedRowids);
        const QString copied = d.scalar("select group_concat(imm_art) from (select imm_art from " + copy + " order by rowid)")
                                   .toString();
        const QString plain = d.scalar("select group_concat(imm_art) from (select imm_art from strproduit where " +
                                           products::index_period() + " order by rowid)",
                                       period)
                                  .toString();
        EXPECT_EQ(copied, plain);
        EXPECT_EQ(copied.count(QLatin1Char(',')) + 1, 500);
    }
}

}  // namespace
}  // namespace kv::test::stockreports
