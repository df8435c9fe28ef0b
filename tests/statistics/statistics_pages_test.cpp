// Screen pages of several kinds over the company worked by hand, and the paging rules over
// work tables written directly.
#include "platform/db/db.h"
#include "shell/QV_variable.h"
#include "statistics/staedt_build.h"
#include "statistics/staedt_pages.h"
#include "statistics/staedt_select.h"
#include "tests/statistics/stat_fixture.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>
#include <memory>

using kv::gv;
namespace st = kv::statistics;
namespace fx = kv::test::stat;

namespace {

class StatisticsPages : public ::testing::Test {
protected:
    void SetUp() override {
        inst = std::make_unique<kv::test::Installation>("JX", "SOCIETE JX");
        inst->signIn();
        fx::fill_company(*inst);
        tri = st::open_work_database(gv().chemin_user);
        labels = st::Labels(inst->open("mondrel.mdb"), inst->open("compta.mdb"));
    }
    void TearDown() override { kv::test::reset_context(); }

    void build() {
        st::BuildRequest r;
        r.company = "JX";
        r.kind = "1";
        r.deb = "20240101";
        r.fin = "20250131";
        r.dataFolder = gv().chemin_data;
        st::regenerate(tri, r);
    }
    void select(const QString& kind, const st::SelectionBoxes& boxes = {}) {
        this->kind = kind;
        const st::SelectionQuery q = st::selection_query(boxes, kind, "JX");
        rs = tri.openRecordset(q.sql, q.params);
        cursor = st::StatCursor(&rs);
        totals = {};
    }
    bool next() { return st::draw_next_page(cursor, totals, {kind, "01/01/2024", "31/01/2025"}, labels, page); }
    // The pages of a one-level kind drawn over its groups equal the walk over its rows; the
    // first page reads no more than two reads of groups.
    void expectGroupedPagesEqualTheWalk(const char* k) {
        select(k);
        std::vector<QStringList> walked;
        while (next()) walked.push_back(page.texts());
        st::OneLevelGroups g = st::one_level_groups(tri, k, {}, {});
        st::ScreenTotals t;
        std::vector<QStringList> grouped;
        while (st::draw_next_page(g, t, {k, "01/01/2024", "31/01/2025"}, labels, page)) {
            if (grouped.empty()) {
                EXPECT_LE(g.groups.size(), 128u) << k;
            }
            grouped.push_back(page.texts());
        }
        EXPECT_EQ(grouped, walked) << k;
        EXPECT_DOUBLE_EQ(t.totgene, totals.totgene) << k;
    }
    // The same for a two-level kind over its lines summed by the database.
    void expectTwoLevelPagesEqualTheWalk(const char* k) {
        select(k);
        std::vector<QStringList> walked;
        while (next()) walked.push_back(page.texts());
        st::TwoLevelGroups g = st::two_level_groups(tri, k, {}, {});
        st::ScreenTotals t;
        std::vector<QStringList> grouped;
        while (st::draw_next_page(g, t, {k, "01/01/2024", "31/01/2025"}, labels, page)) {
            if (grouped.empty()) {
                EXPECT_LE(g.lines.size(), 130u) << k;
            }
            grouped.push_back(page.texts());
        }
        EXPECT_EQ(grouped, walked) << k;
        EXPECT_DOUBLE_EQ(t.totgene, totals.totgene) << k;
    }
    // A text drawn on the page at a place, with its weight.
    ::testing::AssertionResult at(const QString& text, double x, double y, bool bold = false, bool right = false) {
        for (const st::DrawItem& i : page.items)
            if (i.text == text && i.x == x && i.y == y && i.bold == bold && i.rightAligned == right)
                return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << text.toStdString() << " not at " << x << "," << y << " in "
                                             << page.texts().join(" | ").toStdString();
    }
    ::testing::AssertionResult amounts(double y, const QString& net, const QString& qte, bool bold = false) {
        auto a = at(net, 7000, y, bold, true);
        if (!a) return a;
        return at(qte, 8000, y, bold, true);
    }
    // A work table of n groups written directly: client codes 000001.., one line each.
    void synthetic(int clients, int articles) {
        tri.execute("DELETE FROM statd");
        for (int c = 1; c <= clients; ++c)
            for (int a = 1; a <= articles; ++a)
                fx::insert(tri, "statd", {{"sta_clt", QString("%1").arg(c, 6, 10, QChar('0'))},
                                          {"sta_ref", QString("R%1").arg(a, 3, 10, QChar('0'))},
                                          {"sta_nom", "C"},
                                          {"sta_net", 10.0},
                                          {"sta_qte", 1.0}});
    }

    std::unique_ptr<kv::test::Installation> inst;
    kv::db::Database tri;
    kv::db::Recordset rs;
    st::StatCursor cursor;
    st::Labels labels;
    st::ScreenTotals totals;
    st::ScreenPage page;
    QString kind;
};

TEST_F(StatisticsPages, ByClientOneLinePerClientAndTheGrandTotal) {
    build();
    select("1");
    ASSERT_TRUE(next());
    EXPECT_TRUE(at("Statistiques par Client", 5300, 0, true));
    EXPECT_TRUE(at(QString(31, '_'), 5300, 20, true));
    EXPECT_TRUE(at("Du 01/01/2024 au 31/01/2025", 5300, 200, true));
    EXPECT_TRUE(at("Code et Nom du Client" + QString(30, ' ') + "C.A. réalisé", 0, 900, true));
    EXPECT_TRUE(at("000101  CLINIQUE DU PARC", 0, 1300));
    EXPECT_TRUE(amounts(1300, "169,70", "2,00"));
    EXPECT_TRUE(at("000102  HOPITAL NORD", 0, 1600));
    EXPECT_TRUE(amounts(1600, "30,00", "3,00"));
    EXPECT_TRUE(at("000103  CENTRE SUD", 0, 1900));
    EXPECT_TRUE(at("000999  ", 0, 2200));
    EXPECT_TRUE(at("CA TOTAL REALISE ", 0, 2800, true));
    EXPECT_TRUE(amounts(2800, "289,70", "7,00", true));
    // At the end of the selection the page stays as it is.
    const QStringList before = page.texts();
    EXPECT_FALSE(next());
    EXPECT_EQ(page.texts(), before);
}

TEST_F(StatisticsPages, OneLevelKindsLabelTheirGroups) {
    build();
    struct Case {
        const char* kind;
        QStringList lines;  // texts at X 0 from Y 1300
    };
    const Case cases[] = {
        {"3", {"Famille : 000 Inconnu", "Famille : GEN GENOU", "Famille : HAN HANCHE"}},
        {"4", {"Famille Client : 000 Inconnu", "Famille Client : 001 DISTRIBUTEUR", "Famille Client : 002 CLINIQUE"}},
        {"9", {"Représentant : 000 Inconnu", "Représentant : R01 DUPONT"}},
        {"13", {"000   Inconnu", "H01  DR MARTIN"}},
        {"15", {"00  ", "13  ", "69  ", "75  "}},
        {"97", {"000000  ", "000012  ORTHO IMPLANTS SA"}},
        {"98", {"000000000", "706100000"}},
        {"99", {"01/2024", "03/2024", "01/2025"}},
    };
    for (const Case& c : cases) {
        select(c.kind);
        ASSERT_TRUE(next()) << c.kind;
        for (int i = 0; i < c.lines.size(); ++i) EXPECT_TRUE(at(c.lines[i], 0, 1300 + 300 * i)) << c.kind;
        EXPECT_TRUE(at("CA TOTAL REALISE ", 0, 1300 + 300 * (c.lines.size() - 1) + 600, true)) << c.kind;
        EXPECT_TRUE(amounts(1300 + 300 * (c.lines.size() - 1) + 600, "289,70", "7,00", true)) << c.kind;
    }
    select("99");
    ASSERT_TRUE(next());
    EXPECT_TRUE(at("", 0, 900, true));  // no column heading
    EXPECT_TRUE(amounts(1300, "90,00", "2,00"));  // 01/2024: the invoice of the 1st and the archived one of the 2nd
}

TEST_F(StatisticsPages, RepresentativeThenClientOneGroupPerPage) {
    build();
    select("10");
    ASSERT_TRUE(next());
    EXPECT_TRUE(at("Représentant : 000 Inconnu", 5300, 500));
    EXPECT_TRUE(at("000102", 0, 1200));
    EXPECT_TRUE(at("HOPITAL NORD", 2000, 1200));
    EXPECT_TRUE(amounts(1200, "30,00", "3,00"));
    EXPECT_TRUE(at("000999", 0, 1400));
    EXPECT_TRUE(at("CA TOTAL DE REPRESENTANT", 0, 2000, true));
    EXPECT_TRUE(amounts(2000, "70,00", "4,00", true));
    EXPECT_EQ(page.find("CA TOTAL REALISE "), nullptr);
    ASSERT_TRUE(next());
    EXPECT_TRUE(at("Représentant : R01 DUPONT", 5300, 500));
    EXPECT_TRUE(amounts(1200, "169,70", "2,00"));
    EXPECT_TRUE(amounts(1400, "50,00", "1,00"));
    EXPECT_TRUE(amounts(2000, "219,70", "3,00", true));
    EXPECT_TRUE(at("CA TOTAL REALISE ", 0, 2600, true));
    EXPECT_TRUE(amounts(2600, "289,70", "7,00", true));
    EXPECT_FALSE(next());
}

TEST_F(StatisticsPages, ClientFamilyInvoiceKeepsInvoicesOfTwoYearsApart) {
    build();
    select("52");
    ASSERT_TRUE(next());
    EXPECT_TRUE(at("Client 000101 CLINIQUE DU PARC", 5300, 500));
    EXPECT_TRUE(at("GEN", 0, 1200));
    EXPECT_TRUE(at(" GENOU", 2000, 1200));
    EXPECT_TRUE(at("000001", 3000, 1400));
    EXPECT_TRUE(amounts(1400, "89,70", "1,00"));
    EXPECT_TRUE(at("TOTAUX", 0, 1700, true));
    EXPECT_TRUE(at("HAN", 0, 1900));
    // The invoice 000001 of 2024 and the credit note 000001 of 2025: two lines.
    EXPECT_TRUE(amounts(2100, "180,00", "2,00"));
    EXPECT_TRUE(amounts(2300, "-100,00", "-1,00"));
    EXPECT_TRUE(at("80,00", 9000, 2600, true, true));
    EXPECT_TRUE(at("CA TOTAL DE CE CLIENT ", 0, 3200, true));
    EXPECT_TRUE(amounts(3200, "169,70", "2,00", true));
}

TEST_F(StatisticsPages, DepartementPagesAndSelectionBoxes) {
    build();
    st::SelectionBoxes b;
    b.cltdeb = "000101";
    b.cltfin = "000102";
    select("17", b);
    ASSERT_TRUE(next());
    EXPECT_TRUE(at("Département 69", 5300, 500));
    EXPECT_TRUE(at("CA TOTAL DE CE DEPARTEMENT ", 0, 1800, true));
    ASSERT_TRUE(next());
    EXPECT_TRUE(at("Département 75", 5300, 500));
    EXPECT_TRUE(amounts(1200, "169,70", "2,00"));
    EXPECT_TRUE(amounts(2400, "199,70", "5,00", true));  // grand total of the two clients
}

TEST_F(StatisticsPages, OneLevelPageHoldsSeventeenLines) {
    synthetic(40, 1);
    select("1");
    ASSERT_TRUE(next());
    EXPECT_TRUE(at("000017  C", 0, 6100));
    EXPECT_EQ(page.find("000018  C"), nullptr);
    ASSERT_TRUE(next());
    EXPECT_TRUE(at("000018  C", 0, 1300));
    ASSERT_TRUE(next());
    EXPECT_TRUE(at("000040  C", 0, 2800));
    EXPECT_TRUE(at("CA TOTAL REALISE ", 0, 3400, true));
    EXPECT_TRUE(amounts(3400, "400,00", "40,00", true));
}

TEST_F(StatisticsPages, TwoLevelGroupGoesOnOverPagesWithItsTotalAtTheEnd) {
    synthetic(2, 30);
    select("5");
    ASSERT_TRUE(next());
    EXPECT_TRUE(at("R025", 0, 6000));
    EXPECT_EQ(page.find("CA TOTAL DE CE CLIENT "), nullptr);
    ASSERT_TRUE(next());
    EXPECT_TRUE(at("Client 000001 C", 5300, 500));  // the heading again
    EXPECT_TRUE(at("R030", 0, 2000));
    EXPECT_TRUE(at("CA TOTAL DE CE CLIENT ", 0, 2600, true));
    EXPECT_TRUE(amounts(2600, "300,00", "30,00", true));  // all thirty lines
    ASSERT_TRUE(next());
    EXPECT_TRUE(at("Client 000002 C", 5300, 500));
}

TEST_F(StatisticsPages, SurgeonKindsPassOverEmptySurgeons) {
    tri.execute("DELETE FROM statd");
    fx::insert(tri, "statd", {{"sta_chr", QVariant()}, {"sta_ref", "A"}, {"sta_net", 5.0}, {"sta_qte", 1.0}});
    fx::insert(tri, "statd", {{"sta_chr", "H01"}, {"sta_ref", "A"}, {"sta_net", 7.0}, {"sta_qte", 1.0}});
    select("13");
    ASSERT_TRUE(next());
    EXPECT_TRUE(at("H01  DR MARTIN", 0, 1300));
    EXPECT_TRUE(amounts(1900, "7,00", "1,00", true));
    select("14");
    ASSERT_TRUE(next());
    EXPECT_TRUE(at("Chirurgien H01 DR MARTIN", 5300, 500));
    EXPECT_TRUE(amounts(2400, "7,00", "1,00", true));
    // Null keys where no kind passes them over group as the empty text; amounts count 0.
    tri.execute("UPDATE statd SET sta_clt = NULL, sta_net = NULL");
    select("5");
    ASSERT_TRUE(next());
    EXPECT_TRUE(at("CA TOTAL DE CE CLIENT ", 0, 1800, true));
    EXPECT_TRUE(at("CA TOTAL REALISE ", 0, 2400, true));
    EXPECT_TRUE(amounts(2400, "0,00", "2,00", true));
}

}  // namespace

namespace {

// The one-level kinds page over groups summed by the database exactly as over the rows.
TEST_F(StatisticsPages, GroupedOneLevelPagesEqualTheWalkOverTheRows) {
    build();
    for (int c = 1; c <= 40; ++c)  // forty more clients: three pages
        fx::insert(tri, "statd", {{"sta_clt", QString("%1").arg(c, 6, 10, QChar('0'))}, {"sta_cp", "9" + QString::number(c)},
                                  {"sta_datf", QString("2024%1").arg(1 + c % 12, 2, 10, QChar('0'))},
                                  {"sta_net", 10.0}, {"sta_qte", 1.0}});
    fx::insert(tri, "statd", {{"sta_chr", QVariant()}, {"sta_cp", QVariant()}, {"sta_clt", QVariant()},
                              {"sta_ref", "A100"}, {"sta_net", 1.5}, {"sta_qte", 1.0}});
    for (const char* k : {"1", "2", "3", "4", "9", "13", "15", "97", "98", "99"}) expectGroupedPagesEqualTheWalk(k);
    st::SelectionBoxes b;
    b.cltdeb = "000102";
    select("1", b);
    next();
    const QStringList walked = page.texts();
    const st::SelectionQuery q = st::selection_query(b, "1", "JX");
    st::OneLevelGroups g = st::one_level_groups(tri, "1", q.where, q.params);
    st::ScreenTotals t;
    ASSERT_TRUE(st::draw_next_page(g, t, {"1", "01/01/2024", "31/01/2025"}, labels, page));
    EXPECT_EQ(page.texts(), walked);
}

}  // namespace

namespace {

// More groups than one read takes: the pages read on as they need groups, the empty field and
// the empty text still make one group, and every page equals the walk over the rows.
TEST_F(StatisticsPages, GroupsReadAPageAtATimeGiveTheSamePagesAsTheWalk) {
    build();
    for (int c = 1; c <= 150; ++c)
        for (int n = 0; n < 2; ++n)
            fx::insert(tri, "statd", {{"sta_clt", QString("%1").arg(c, 6, 10, QChar('0'))},
                                      {"sta_ref", QString("R%1").arg(c % 70, 3, 10, QChar('0'))},
                                      {"sta_nom", "CLIENT " + QString::number(c)}, {"sta_net", 10.0 + n},
                                      {"sta_cp", QString::number(10000 + c * 373 + n)},
                                      {"sta_datf", QString("2024%1%2").arg(1 + c % 12, 2, 10, QChar('0')).arg(1 + c % 28, 2, 10, QChar('0'))},
                                      {"sta_qte", 1.0}});
    fx::insert(tri, "statd", {{"sta_clt", QVariant()}, {"sta_ref", ""}, {"sta_net", 1.5}, {"sta_qte", 1.0}});
    fx::insert(tri, "statd", {{"sta_clt", ""}, {"sta_ref", QVariant()}, {"sta_net", 2.5}, {"sta_qte", 2.0}});
    // By client and article: a group per value; by département and month: the values that
    // share their first characters, read on across the reads.
    for (const char* k : {"1", "2", "15", "99"}) expectGroupedPagesEqualTheWalk(k);
}

}  // namespace

namespace {

// The two-level kinds page over their lines summed by the database exactly as over the rows:
// groups of more lines than one read takes, the empty field and the empty text as one key, the
// postcodes of one département as one group, the rows without a surgeon passed over.
TEST_F(StatisticsPages, TwoLevelPagesOverSummedLinesEqualTheWalkOverTheRows) {
    build();
    for (int c = 1; c <= 3; ++c)
        for (int a = 1; a <= 80; ++a)
            fx::insert(tri, "statd", {{"sta_clt", QString("%1").arg(c, 6, 10, QChar('0'))},
                                      {"sta_ref", QString("R%1").arg(a, 3, 10, QChar('0'))},
                                      {"sta_li1", "ARTICLE " + QString::number(a)},
                                      {"sta_nom", "CLIENT " + QString::number(c)},
                                      {"sta_fam", QString("F%1").arg(a % 7)}, {"sta_cdf", QString("C%1").arg(c)},
                                      {"sta_rep", "R1"}, {"sta_chr", a % 5 ? QVariant("H1") : QVariant()},
                                      {"sta_cp", QString::number(75000 + a % 3)}, {"sta_fou", "F00001"},
                                      {"sta_net", 10.0 + a}, {"sta_qte", 1.0}});
    fx::insert(tri, "statd", {{"sta_clt", QVariant()}, {"sta_ref", ""}, {"sta_nom", "SANS CODE"}, {"sta_net", 1.5},
                              {"sta_qte", 1.0}});
    fx::insert(tri, "statd", {{"sta_clt", ""}, {"sta_ref", QVariant()}, {"sta_nom", "VIDE"}, {"sta_net", 2.5},
                              {"sta_qte", 2.0}});
    for (const char* k : {"5", "51", "6", "7", "8", "10", "11", "12", "14", "16", "17", "96"})
        expectTwoLevelPagesEqualTheWalk(k);
}

// Rows that a kind passes over, and no other: the frame and the grand total, as the walk shows.
TEST_F(StatisticsPages, TwoLevelRowsAllPassedOverShowTheFrameAndTheTotal) {
    tri.execute("DELETE FROM statd");
    fx::insert(tri, "statd", {{"sta_chr", QVariant()}, {"sta_ref", "A1"}, {"sta_net", 3.0}, {"sta_qte", 1.0}});
    expectTwoLevelPagesEqualTheWalk("14");
}

}  // namespace

namespace {

// The first pages of the kinds of few, large groups over the whole table read the totals made
// at their first read, and show what the walk over the rows shows; once statd is written
// otherwise the totals are no longer its own: the next read makes them again from statd.
TEST_F(StatisticsPages, OneLevelPagesFromTheTotalsOfTheRebuildEqualTheWalk) {
    build();
    for (const char* k : {"3", "4", "9", "13", "15", "97", "98", "99"}) {
        EXPECT_TRUE(st::one_level_groups(tri, k, {}, {}).fromTotals) << k;
        expectGroupedPagesEqualTheWalk(k);
    }
    fx::insert(tri, "statd", {{"sta_fam", "ZZZ"}, {"sta_net", 4.0}, {"sta_qte", 1.0}});
    EXPECT_TRUE(st::one_level_groups(tri, "3", {}, {}).fromTotals);
    EXPECT_TRUE(tri.scalar("SELECT 1 FROM statd_groups WHERE sgr_field = 'sta_fam' AND sgr_value = 'ZZZ'").isValid());
    expectGroupedPagesEqualTheWalk("3");
    // A selection sums its own rows.
    st::SelectionBoxes b;
    b.fama = "ZZZ";
    EXPECT_FALSE(st::one_level_groups(tri, "3", st::selection_query(b, "3", "JX").where, {"ZZZ"}).fromTotals);
}

}  // namespace

namespace {

// Kind "52" read a client at a time shows the pages of the walk over the whole selection: a
// client of more rows than a first read of keys, the empty field and the empty text as one
// client, a selection box.
TEST_F(StatisticsPages, ClientFamilyInvoicePagesAClientAtATimeEqualTheWalk) {
    build();
    for (int n = 1; n <= 300; ++n)
        fx::insert(tri, "statd", {{"sta_clt", "000001"}, {"sta_nom", "GRAND CLIENT"}, {"sta_fam", QString("F%1").arg(n % 4)},
                                  {"sta_no", QString("%1").arg(n % 90, 6, 10, QChar('0'))}, {"sta_aa", "2024"},
                                  {"sta_net", 1.0 + n}, {"sta_qte", 1.0}});
    fx::insert(tri, "statd", {{"sta_clt", QVariant()}, {"sta_fam", "F1"}, {"sta_no", "000001"}, {"sta_net", 1.5}, {"sta_qte", 1.0}});
    fx::insert(tri, "statd", {{"sta_clt", ""}, {"sta_fam", "F1"}, {"sta_no", "000002"}, {"sta_net", 2.5}, {"sta_qte", 1.0}});
    for (const st::SelectionBoxes& b : {st::SelectionBoxes{}, st::SelectionBoxes{"000002", "", "", "", "", "", "", "", "", ""}}) {
        select("52", b);
        std::vector<QStringList> walked;
        while (next()) walked.push_back(page.texts());
        const st::SelectionQuery q = st::selection_query(b, "52", "JX");
        st::ClientPages p = st::client_pages(tri, q.where, q.params);
        st::ScreenTotals t;
        std::vector<QStringList> paged;
        while (st::draw_next_page(p, t, {"52", "01/01/2024", "31/01/2025"}, labels, page)) paged.push_back(page.texts());
        EXPECT_EQ(paged, walked);
        EXPECT_DOUBLE_EQ(t.totgene, totals.totgene);
        ASSERT_FALSE(walked.empty());
        // Started again, the same first page.
        p.restart();
        t = {};
        ASSERT_TRUE(st::draw_next_page(p, t, {"52", "01/01/2024", "31/01/2025"}, labels, page));
        EXPECT_EQ(page.texts(), walked.front());
    }
}

}  // namespace
