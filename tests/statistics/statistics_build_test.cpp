// The statistics work table built from the invoices of a small company worked by hand.
#include "data/schema.h"
#include "platform/ui/numbers.h"
#include "platform/db/db.h"
#include "shell/QV_variable.h"
#include "statistics/staedt_build.h"
#include "statistics/staedt_pages.h"
#include "tests/support/progress_record.h"
#include "tests/statistics/stat_fixture.h"
#include "tests/support/support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using kv::gv;
namespace st = kv::statistics;
namespace fx = kv::test::stat;

namespace {

class StatisticsBuild : public ::testing::Test {
protected:
    void company(const QString& code) {
        inst = std::make_unique<kv::test::Installation>(code, "SOCIETE " + code);
        inst->signIn();
        fx::fill_company(*inst);
        tri = st::open_work_database(gv().chemin_user);
    }
    void TearDown() override { kv::test::reset_context(); }

    int build(const QString& kind = "1", const QString& deb = "20240101", const QString& fin = "20250131",
              st::PurchaseOptions purchase = {}) {
        st::BuildRequest r;
        r.company = gv().cod_ste;
        r.kind = kind;
        r.deb = deb;
        r.fin = fin;
        r.dataFolder = gv().chemin_data;
        r.purchase = purchase;
        r.headersPerSlice = headersPerSlice;
        return st::regenerate(tri, r);
    }
    // One field of every row, in the order the rows were built.
    QVariantList column(const QString& field) {
        QVariantList out;
        kv::db::Recordset rs = tri.openRecordset("SELECT " + field + " FROM statd ORDER BY rowid");
        for (; !rs.eof(); rs.moveNext()) out << rs.value(0);
        return out;
    }
    QStringList texts(const QString& field) {
        QStringList out;
        for (const QVariant& v : column(field)) out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        return out;
    }
    std::vector<double> numbers(const QString& field) {
        std::vector<double> out;
        for (const QVariant& v : column(field)) out.push_back(v.isNull() ? -99999.0 : v.toDouble());
        return out;
    }

    // Every row whole, in the order the rows were built.
    std::vector<QVariantList> table() {
        std::vector<QVariantList> out;
        kv::db::Recordset rs = tri.openRecordset("SELECT * FROM statd ORDER BY rowid");
        for (; !rs.eof(); rs.moveNext()) {
            QVariantList row;
            for (int c = 0; c < rs.fieldNames().size(); ++c) row << rs.value(c);
            out.push_back(row);
        }
        return out;
    }

    std::unique_ptr<kv::test::Installation> inst;
    kv::db::Database tri;
    int headersPerSlice = 0;  // headers read per statement (0: the rebuild's own choice)
};

TEST_F(StatisticsBuild, RowsOfTheWorkedCompany) {
    company("JX");
    EXPECT_EQ(build(), 6);
    EXPECT_EQ(texts("sta_aa || '/' || sta_no || '/' || sta_lg"),
              QStringList({"2024/000001/001", "2024/000001/003", "2024/000002/001", "2024/000003/001",
                           "2025/000001/001", "2023/000040/001"}));
    EXPECT_EQ(texts("sta_clt"), QStringList({"000101", "000101", "000102", "000999", "000101", "000103"}));
    EXPECT_EQ(texts("sta_ref"), QStringList({"A100", "B200", "C300", "ZZZ", "A100", "B200"}));
    EXPECT_EQ(numbers("sta_qte"), (std::vector<double>{2, 1, 3, 1, -1, 1}));
    EXPECT_EQ(numbers("sta_net"), (std::vector<double>{180, 89.70, 30, 40, -100, 50}));
    EXPECT_EQ(numbers("sta_brut"), (std::vector<double>{200, 99.67, 30, 40, -100, 50}));
    EXPECT_EQ(numbers("sta_achat"), (std::vector<double>{120, 50, 12, 10, -60, -99999}));
    EXPECT_EQ(numbers("sta_marge"), (std::vector<double>{60, 39.70, 18, 30, -40, -99999}));
    EXPECT_EQ(numbers("sta_pourc"), (std::vector<double>{33.33, 44.26, 60, 75, 40, -99999}));
    // Defaults of the record.
    EXPECT_EQ(texts("sta_fam"), QStringList({"HAN", "GEN", "000", "000", "HAN", "GEN"}));
    EXPECT_EQ(texts("sta_crp"), QStringList({"C1", "000", "000", "000", "C1", "000"}));
    EXPECT_EQ(texts("sta_cdf"), QStringList({"002", "002", "001", "000", "002", "002"}));
    EXPECT_EQ(texts("sta_nom"), QStringList({"CLINIQUE DU PARC", "CLINIQUE DU PARC", "HOPITAL NORD", "",
                                             "CLINIQUE DU PARC", "CENTRE SUD"}));
    EXPECT_EQ(texts("sta_cp"), QStringList({"75001", "75001", "69003", "00000", "75001", "13008"}));
    EXPECT_EQ(texts("sta_vil"), QStringList({"PARIS", "PARIS", "LYON", "", "PARIS", "MARSEILLE"}));
    EXPECT_EQ(texts("sta_rep"), QStringList({"R01", "R01", "000", "000", "R01", "R01"}));
    EXPECT_EQ(texts("sta_chr"), QStringList({"H01", "H01", "000", "000", "H01", "000"}));
    EXPECT_EQ(texts("sta_imp"), QStringList({"000000000", "000000000", "000000000", "706100000", "000000000",
                                             "000000000"}));
    EXPECT_EQ(texts("sta_fou"), QStringList({"000000", "000000", "000012", "000000", "000000", "000000"}));
    EXPECT_EQ(texts("sta_datf"), QStringList({"20240315", "20240315", "20240328", "20240101", "20250110", "20240102"}));
    EXPECT_EQ(texts("sta_regf"), QStringList({"ORT", "ORT", "", "", "ORT", "ORT"}));
    EXPECT_EQ(texts("sta_mac || '|' || sta_tip || '|' || sta_nbl"),
              QStringList({"EUR||000001", "EUR||000001", "EUR||000002", "EUR||000003", "EUR||000001", "EUR||000040"}));
}

// The invoice files read in slices of one or two headers, which cut the period between every
// two invoices and between the years of a number: the same rows in the same order as the
// whole read, for each company's rules and both kinds of build, the second sales database too.
TEST_F(StatisticsBuild, ASliceBySliceReadGivesTheSameTable) {
    for (const char* code : {"JX", "QX", "CH", "ZJ"}) {
        SCOPED_TRACE(code);
        company(code);
        if (QString(code) == "ZJ") {
            kv::data::create_database(gv().chemin_data + "doranel.mdb", *kv::data::registry().database("vente.mdb"));
            kv::db::Database d = kv::db::Database::open(gv().chemin_data + "doranel.mdb");
            fx::header(d, "2024", "000001", "31/01/2025", "000102");
            fx::line(d, "2024", "000001", "001", "A100", 1, 70, "H", 70.0, 20.0, "2");
            fx::line(d, "2024", "000001", "002", "B200", 2, 30, "H", 60.0, 10.0, "1");
        }
        // More invoices of the same numbers across the years, and one of a year before its date.
        kv::db::Database v = inst->open("vente.mdb");
        for (const char* aa : {"2025", "2024"})
            for (int no = 4; no <= 8; ++no) {
                const QString n = QStringLiteral("%1").arg(no, 6, 10, QChar('0'));
                fx::header(v, aa, n, QString(aa) == "2024" ? "20/11/2024" : "31/01/2025", "000102");
                fx::line(v, aa, n, "002", "C300", no, 10, "T", 10.0 * no, 4.0, "1");
                fx::line(v, aa, n, "001", "A100", 1, 100, "H", 100.0, 60.0, "2");
            }
        fx::header(v, "2023", "000900", "05/05/2024", "000101");
        fx::line(v, "2023", "000900", "001", "B200", 1, 50, "H", 50.0, 20.0, "2");
        for (const char* kind : {"1", "5"}) {
            SCOPED_TRACE(kind);
            headersPerSlice = 0;
            const int rows = build(kind);
            const std::vector<QVariantList> whole = table();
            ASSERT_EQ(static_cast<int>(whole.size()), rows);
            for (int size : {1, 2}) {
                headersPerSlice = size;
                EXPECT_EQ(build(kind), rows) << size;
                EXPECT_TRUE(table() == whole) << size;
            }
        }
        headersPerSlice = 1;
        build();
        const QStringList keys = texts("sta_aa || '/' || sta_no || '/' || sta_lg");
        EXPECT_EQ(keys.mid(0, 5), QStringList({"2023/000900/001", "2024/000001/001", "2024/000001/003", "2024/000002/001",
                                               "2024/000003/001"}));
        EXPECT_EQ(keys.mid(5, 2), QStringList({"2024/000004/002", "2024/000004/001"}));  // the lines' stored order
        EXPECT_EQ(keys.at(15), "2025/000001/001");
        EXPECT_EQ(keys.at(26), "2023/000040/001");  // then the archive
    }
}

// The rows of the worked company read one invoice at a time: as the whole read gives them.
TEST_F(StatisticsBuild, RowsOfTheWorkedCompanyReadOneInvoiceAtATime) {
    company("JX");
    headersPerSlice = 1;
    EXPECT_EQ(build(), 6);
    EXPECT_EQ(texts("sta_aa || '/' || sta_no || '/' || sta_lg"),
              QStringList({"2024/000001/001", "2024/000001/003", "2024/000002/001", "2024/000003/001",
                           "2025/000001/001", "2023/000040/001"}));
    EXPECT_EQ(numbers("sta_net"), (std::vector<double>{180, 89.70, 30, 40, -100, 50}));
    EXPECT_EQ(numbers("sta_brut"), (std::vector<double>{200, 99.67, 30, 40, -100, 50}));
    EXPECT_EQ(numbers("sta_pourc"), (std::vector<double>{33.33, 44.26, 60, 75, 40, -99999}));
    EXPECT_EQ(texts("sta_fam"), QStringList({"HAN", "GEN", "000", "000", "HAN", "GEN"}));
    EXPECT_EQ(texts("sta_regf"), QStringList({"ORT", "ORT", "", "", "ORT", "ORT"}));
}

// A rebuild makes only the index the window opens on; the others (and those a commissions
// rebuild leaves out) are made on demand, each as declared, and the rows stay as they were.
TEST_F(StatisticsBuild, TheMissingIndexesOfStatdAreMadeOnDemand) {
    company("JX");
    build();
    const QVariantList before = column("sta_no");
    const auto names = [&] {
        QStringList out;
        for (const kv::db::IndexDef& i : tri.tableDef("statd").indexes) out << i.name;
        return out;
    };
    const int all = static_cast<int>(kv::data::registry().table("tri.mdb", "statd")->indexes.size());
    EXPECT_EQ(names(), QStringList{st::statd_opening_index()}) << "the rebuild makes only the opening index";
    {
        kv::test::ProgressRecord progress;
        EXPECT_EQ(st::ensure_statd_indexes(tri), all - 1);
        // Each index made is counted, so that the window never stands still at its end.
        const auto counts = progress.of(QStringLiteral("Préparation des statistiques"));
        ASSERT_FALSE(counts.empty());
        EXPECT_EQ(counts.back(), std::make_pair(all - 1, all - 1));
    }
    EXPECT_EQ(names().size(), all);
    EXPECT_EQ(st::ensure_statd_indexes(tri), 0);
    // An index of a declared name on other fields (an older version's) is made again as declared.
    tri.execute("DROP INDEX idx_statd_datf");
    tri.execute("CREATE INDEX idx_statd_datf ON statd (sta_datf)");
    EXPECT_EQ(st::ensure_statd_indexes(tri, {"idx_statd_clt_ref"}), 0) << "only the named ones";
    EXPECT_EQ(st::ensure_statd_indexes(tri, {"idx_statd_datf"}), 1);
    const auto fields = [](const std::vector<kv::db::IndexDef>& indexes) {
        for (const kv::db::IndexDef& i : indexes)
            if (i.name.compare("idx_statd_datf", Qt::CaseInsensitive) == 0) return i.fields.join(',').toLower();
        return QString();
    };
    EXPECT_EQ(fields(tri.tableDef("statd").indexes), "sta_datf,sta_net,sta_qte");
    EXPECT_EQ(fields(kv::data::registry().table("tri.mdb", "statd")->indexes), "sta_datf,sta_net,sta_qte");
    // The opening of the work database makes the index the window opens on, and no other.
    tri.execute("DROP INDEX idx_statd_datf");
    tri.execute("DROP INDEX idx_statd_fam_ref");
    tri.close();
    tri = st::open_work_database(gv().chemin_user);
    EXPECT_TRUE(names().contains("idx_statd_datf"));
    EXPECT_FALSE(names().contains("idx_statd_fam_ref"));
    EXPECT_EQ(column("sta_no"), before);
}

// The first read of a kind after a rebuild makes the index its pages read by (and, over the
// whole table, the totals of its field once for this statd); the groups are those of a plain
// GROUP BY, and a kind never read costs no index.
TEST_F(StatisticsBuild, AKindMakesItsIndexAndItsTotalsAtItsFirstRead) {
    company("JX");
    build();
    const auto has = [&](const QString& name) {
        return tri.scalar("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?", {name}).isValid();
    };
    const auto plain = [&](const QString& field) {
        QStringList out;
        for (kv::db::Recordset r = tri.openRecordset(QStringLiteral("SELECT coalesce(%1, ''), total(sta_net) FROM statd "
                                                                    "GROUP BY 1 ORDER BY 1").arg(field));
             !r.eof(); r.moveNext())
            out << r.value(0).toString() + "=" + QString::number(r.value(1).toDouble(), 'f', 2);
        return out;
    };
    const auto groups = [](st::OneLevelGroups g) {
        QStringList out;
        while (!g.atEnd()) {
            const st::OneLevelGroup& x = g.groups[g.next++];
            out << x.key + "=" + QString::number(x.net, 'f', 2);
        }
        return out;
    };
    EXPECT_FALSE(has("idx_statd_fam_ref"));
    const st::OneLevelGroups fam = st::one_level_groups(tri, "3", {}, {});
    EXPECT_TRUE(has("idx_statd_fam_ref"));
    EXPECT_TRUE(fam.fromTotals);
    EXPECT_EQ(groups(fam), plain("sta_fam"));
    EXPECT_GT(groups(fam).size(), 1);
    EXPECT_TRUE(tri.scalar("SELECT 1 FROM statd_groups WHERE sgr_field = 'sta_fam' LIMIT 1").isValid());
    EXPECT_FALSE(tri.scalar("SELECT 1 FROM statd_groups WHERE sgr_field = 'sta_rep' LIMIT 1").isValid());
    EXPECT_FALSE(has("idx_statd_rep_clt")) << "a kind not read has no index made";
    st::two_level_groups(tri, "10", {}, {});
    EXPECT_TRUE(has("idx_statd_rep_clt"));
    // Rebuilt: the totals of the old statd are not read, and the next read makes them again.
    build();
    EXPECT_FALSE(has("idx_statd_fam_ref"));
    EXPECT_FALSE(tri.scalar("SELECT 1 FROM statd_groups LIMIT 1").isValid());
    const st::OneLevelGroups again = st::one_level_groups(tri, "3", {}, {});
    EXPECT_TRUE(again.fromTotals);
    EXPECT_EQ(groups(again), plain("sta_fam"));
}

TEST_F(StatisticsBuild, RegenerationReplacesTheRowsAndKeepsThemOnError) {
    company("JX");
    build();
    EXPECT_EQ(build("1", "20240315", "20240315"), 2);  // one day: both bounds included
    EXPECT_EQ(texts("sta_no"), QStringList({"000001", "000001"}));
    // An archive whose lines cannot be read fails once the current invoices are built: the
    // table is as it was, with its indexes, and the half-built one is gone.
    st::ensure_kind_indexes(tri, "5");
    const auto indexes = [&] {
        return tri.scalar("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type = 'index' AND "
                          "tbl_name = 'statd' ORDER BY name)")
            .toString();
    };
    const QString before = indexes();
    EXPECT_EQ(before, "idx_statd_clt_ref,idx_statd_datf");
    {
        kv::db::Database h = inst->open("histofac.mdb");
        h.execute("DROP TABLE strfacl");
    }
    EXPECT_THROW(build(), kv::db::DbError);
    EXPECT_EQ(texts("sta_no"), QStringList({"000001", "000001"}));
    for (const QString& table : tri.tableNames()) EXPECT_FALSE(table.startsWith("statd_build")) << table.toStdString();
    EXPECT_EQ(indexes(), before);
    // An archive that cannot be found: the same.
    QFile::remove(gv().chemin_data + "histofac.mdb");
    EXPECT_THROW(build(), kv::db::DbError);
    EXPECT_EQ(texts("sta_no"), QStringList({"000001", "000001"}));
}

TEST_F(StatisticsBuild, KindFiveKeepsTheArticleLppCodeAndPrice) {
    company("JX");
    build("5");
    EXPECT_EQ(texts("sta_imp"), QStringList({"3101234", "<null>", "<null>", "706100000", "3101234", "<null>"}));
    EXPECT_EQ(texts("sta_pvt").at(0), "263.75");
    EXPECT_EQ(texts("sta_pvt").at(3), "<null>");  // unknown article: the line's own value
}

TEST_F(StatisticsBuild, CompanyRulesForSupplierAndGrouping) {
    company("QX");
    build();
    // QX: a line without supplier takes the article's.
    EXPECT_EQ(texts("sta_fou"), QStringList({"000012", "000000", "000012", "000000", "000012", "000000"}));
    EXPECT_EQ(texts("sta_regf").at(0), "ORT");
    company("ZK");
    build();
    EXPECT_EQ(texts("sta_fou").at(0), "000000");
    EXPECT_EQ(texts("sta_regf").at(0), "<null>");  // not written for ZK
}

TEST_F(StatisticsBuild, PurchasePriceChoicesOfTheCatalogueCompanies) {
    company("CH");
    kv::db::Database f = inst->open("fouach.mdb");
    fx::insert(f, "strfouach", {{"fouach_ref", "A100"}, {"fouach_pa", 9.0}, {"fouach_mon", "EUR"}});
    fx::insert(f, "strfouach", {{"fouach_ref", "A100"}, {"fouach_pa", 10.1234}, {"fouach_mon", "CHF"}});
    fx::insert(f, "strfouach", {{"fouach_ref", "C300"}, {"fouach_pa", 3.0}, {"fouach_mon", "EUR"}});
    struct Case {
        const char* what;
        st::PurchaseOptions options;
        std::vector<double> achat;
    };
    const Case cases[] = {
        // CHF catalogue only: A100 10.123 x 2; C300 has euros only: 0.
        {"catalogue only", {true, false, true}, {20.246, 0, 0, 0, -10.123, 0}},
        {"line price", {false, false, true}, {120, 50, 12, 10, -60, -99999}},
        // The last known price of the article; an article that is missing counts 0.
        {"last known", {false, true, false}, {110, -99999, -99999, 0, -55, -99999}},
    };
    for (const Case& c : cases) {
        build("1", "20240101", "20250131", c.options);
        EXPECT_EQ(numbers("sta_achat"), c.achat) << c.what;
    }
    build("1", "20240101", "20250131", {true, false, true});
    EXPECT_EQ(numbers("sta_marge").at(0), 159.754);  // three decimals for CH
}

TEST_F(StatisticsBuild, ZeroPurchasePriceTakesTheCatalogueForQx) {
    company("QX");
    kv::db::Database v = inst->open("vente.mdb");
    v.execute("UPDATE strfacl SET fac_pa = 0 WHERE fac_ref = 'C300'");
    fx::insert(inst->open("fouach.mdb"), "strfouach", {{"fouach_ref", "C300"}, {"fouach_pa", 45.5}});
    build();
    EXPECT_EQ(numbers("sta_achat").at(2), 136.5);  // 3 x 45.50
    build("1", "20240101", "20250131", {false, false, false});
    EXPECT_EQ(numbers("sta_achat").at(2), 0);
    EXPECT_EQ(numbers("sta_pourc").at(2), 100);
}

// A priced line's fac_px is its price excluding VAT whatever fac_tar says of the card's price:
// the gross is fac_px x fac_qte on every line, priced HT or TTC, of a known VAT code or not, of
// either side of 2014, never divided by the VAT a second time; without a discount it is the net.
TEST_F(StatisticsBuild, TheGrossIsThePriceExcludingVatTimesTheQuantity) {
    company("JX");
    kv::db::Database v = inst->open("vente.mdb");
    const struct {
        const char* tar;
        const char* tva;
        const char* date;
        double rem, qte, px;
    } cases[] = {
        {"H", "1", "15/03/2024", 0, 2, 983.70},  {"T", "1", "15/03/2024", 0, 2, 983.70},
        {"T", "2", "15/03/2024", 0, 1, 105.00},  {"T", "9", "15/03/2024", 0, 1, 50.00},   // a code without a row
        {"", "1", "15/03/2024", 0, 3, 10.01},    {"T", "3", "31/12/2013", 0, 2, 119.60},  // before 2014
        {"T", "1", "15/03/2024", 10, 2, 100.00}, {"H", "2", "15/03/2024", 12.5, 2, 100.00},
        {"T", "2", "15/03/2024", 0, -1, 100.00}, {"T", "1", "15/03/2024", 0, 2, 0.0},
    };
    int n = 100;
    for (const auto& c : cases) {
        const QString no = QString("%1").arg(n++, 6, 10, QChar('0'));
        const QString aa = QString(c.date).right(4);
        fx::header(v, aa, no, c.date, "000101", {{"fac_rem", c.rem}});
        fx::line(v, aa, no, "001", "A100", c.qte, c.px, c.tar, c.px * c.qte, 0.0, c.tva);
    }
    build("1", "20131201", "20241231");
    n = 100;
    for (const auto& c : cases) {
        const QString no = QString("%1").arg(n++, 6, 10, QChar('0'));
        kv::db::Recordset rs =
            tri.openRecordset("SELECT sta_brut, sta_net FROM statd WHERE sta_aa = ? AND sta_no = ?", {QString(c.date).right(4), no});
        ASSERT_FALSE(rs.eof()) << no.toStdString();
        const double brut = rs.value(0).toDouble(), net = rs.value(1).toDouble();
        const std::string what = no.toStdString() + " " + c.tar + " " + c.tva;
        EXPECT_DOUBLE_EQ(brut, kv::ui::round_money(c.px * c.qte)) << what;
        if (c.rem == 0) EXPECT_DOUBLE_EQ(brut, net) << what;
        else EXPECT_GT(brut, net) << what;
    }
}

TEST_F(StatisticsBuild, SecondSalesDatabaseForZj) {
    company("ZJ");
    const QString doranel = gv().chemin_data + "doranel.mdb";
    EXPECT_THROW(build(), kv::db::DbError);  // ZJ without its second database
    kv::data::create_database(doranel, *kv::data::registry().database("vente.mdb"));
    kv::db::Database d = kv::db::Database::open(doranel);
    fx::header(d, "2024", "000001", "31/01/2025", "000102", {{"fac_chr", QVariant()}});
    fx::line(d, "2024", "000001", "001", "A100", 1, 70, "H", 70.0, 20.0, "2", {{"fac_pvt", "X"}});
    d.close();
    build("5");
    EXPECT_EQ(texts("sta_aa || sta_no || sta_clt").last(), "2024000001000102");
    EXPECT_EQ(texts("sta_imp").last(), "000000000");  // not the LPP code
    EXPECT_EQ(texts("sta_pvt").last(), "X");
    EXPECT_EQ(texts("sta_chr").last(), "000");
    EXPECT_EQ(numbers("sta_marge").back(), 50);
    EXPECT_EQ(texts("sta_imp").first(), "3101234");  // the current invoices keep it
}

// The rounding functions of the build against the rounding written in SQL, nested as the
// amounts of a line are (the purchase amount from the rounded unit price, the margin from the
// rounded net and purchase amount, the percent from both): the same value and the same type
// for values just below or at a final 5, negative ones, zeros, integers, NULL and texts.
TEST(StatisticsBuildFunctions, GiveWhatTheRoundingInSqlGives) {
    QTemporaryDir dir;
    kv::db::Database d = kv::db::Database::create(dir.filePath("f.mdb"));
    st::define_build_functions(d);
    const QString values =
        "VALUES (2.675), (-2.675), (1.005), (-1.005), (0.125), (-0.125), (0.0049999), (12.3449999), (0), (0.0), "
        "(5), (-5), (3), (NULL), ('12.5'), ('-3.335'), ('abc'), (''), (123456.785), (-987654.3215), (1e14), (2.5e-10), "
        "(100.0 / 3), (-200.0 / 7)";
    const auto R = [](const QString& x, int decimals) { return kv::ui::round_half_away_sql(x, decimals); };
    for (int decimals : {2, 3}) {
        SCOPED_TRACE(decimals);
        const QString s = decimals == 3 ? "1000" : "100";
        const QString rounded = "WITH x(v) AS (" + values + ") SELECT count(*) FROM x WHERE kv_stat_round(v, " + s +
                                ") IS NOT " + R("v", decimals) + " OR typeof(kv_stat_round(v, " + s + ")) <> typeof(" +
                                R("v", decimals) + ")";
        EXPECT_EQ(d.scalar(rounded).toInt(), 0);
        // The reference a level at a time, as the amounts depend on each other.
        const QString achat = "(CASE WHEN rp = 0 THEN 0 ELSE " + R("q * rp", decimals) + " END)";
        const QString level1 = "SELECT a.v AS n, q.q AS q, b.v AS p, " + R("a.v", 2) + " AS rn, " + R("b.v", decimals) +
                               " AS rp FROM x a, q, x b";
        const QString level2 = "SELECT k.*, " + achat + " AS achat FROM (" + level1 + ") k";
        const QString level3 = "SELECT k.*, " + R("rn - achat", decimals) + " AS marge FROM (" + level2 + ") k";
        const QString pourc = "(CASE WHEN rn = 0 OR marge = 0 THEN 0 ELSE " + R("100 * marge / rn", 2) + " END)";
        const QString args = "q, p, " + s, args4 = "n, q, p, " + s;
        const auto differs = [](const QString& a, const QString& b) {
            return "(" + a + " IS NOT " + b + " OR typeof(" + a + ") <> typeof(" + b + "))";
        };
        const QString lines = "WITH x(v) AS (" + values + "), q(q) AS (VALUES (1), (-2), (3.5), (0.333), (NULL), ('2')) "
                              "SELECT count(*), sum(" + differs("kv_stat_achat(" + args + ")", "achat") + "), sum(" +
                              differs("kv_stat_marge(" + args4 + ")", "marge") + "), sum(" +
                              differs("kv_stat_pourc(" + args4 + ")", pourc) + ") FROM (" + level3 + ")";
        kv::db::Recordset rs = d.openRecordset(lines);
        EXPECT_EQ(rs.value(0).toInt(), 24 * 6 * 24);
        EXPECT_EQ(rs.value(1).toInt(), 0) << "achat";
        EXPECT_EQ(rs.value(2).toInt(), 0) << "marge";
        EXPECT_EQ(rs.value(3).toInt(), 0) << "pourc";
    }
}

}  // namespace
