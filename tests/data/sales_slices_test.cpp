// The invoices of a period cut into slices for the long rebuilds: together the slices hold
// every header of the period once, in key order, and each slice is read through the number
// index, never over the whole file.
#include "data/sales_slices.h"
#include "data/schema.h"
#include "platform/db/db.h"
#include "tests/support/query_plan.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using db::Database;

namespace {

class SalesSlices : public ::testing::Test {
protected:
    // Three years of invoices, three a day from 1 January 2024, each with its "000" placeholder
    // and two lines. The numbers start again at 000001 each year, so that two years share
    // numbers; a sub-header "F01" stands beside every tenth header, and every fiftieth header
    // has no date (it belongs to no period).
    SalesSlices() {
        const QString file = dir.path() + QStringLiteral("/vente.mdb");
        Database v = data::create_database(file, *data::registry().database(QStringLiteral("vente.mdb")));
        v.execute(QStringLiteral(
            "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 3284), "
            "d(i, day) AS (SELECT i, date('2024-01-01', '+' || (i / 3) || ' days') FROM k) "
            "INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_clt, tri_datf, fac_datf) "
            "SELECT substr(day, 1, 4), printf('%06d', 3 * CAST(julianday(day) - julianday(substr(day, 1, 4) || '-01-01') "
            "AS INTEGER) + i % 3 + 1), 'ENT', '000100', CASE WHEN i % 50 = 49 THEN NULL ELSE replace(day, '-', '') END, "
            "CASE WHEN i % 50 = 49 THEN NULL ELSE strftime('%d/%m/%Y', day) END FROM d"));
        v.execute(QStringLiteral("INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_clt, tri_datf, fac_datf) "
                                 "SELECT fac_aa, fac_no, 'F01', fac_clt, tri_datf, fac_datf FROM strface "
                                 "WHERE CAST(fac_no AS INTEGER) % 10 = 0"));
        for (const char* lg : {"000", "001", "002"})
            v.execute(QStringLiteral("INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_qte) "
                                     "SELECT fac_aa, fac_no, ?, 'REF', 1 FROM strface WHERE fac_lg = 'ENT'"),
                      {QString::fromLatin1(lg)});
        v.close();
        work = data::create_database(dir.path() + QStringLiteral("/tri.mdb"), *data::registry().database(QStringLiteral("tri.mdb")));
        sales = std::make_unique<db::Attached>(work, file, QStringLiteral("s_v"));
    }

    int scalar(const QString& sql, const QVariantList& params = {}) const { return work.scalar(sql, params).toInt(); }

    QTemporaryDir dir;
    Database work;
    std::unique_ptr<db::Attached> sales;
};

TEST_F(SalesSlices, TogetherHoldEveryHeaderOfThePeriodOnceInKeyOrder) {
    struct Case {
        const char* what;
        const char* deb;
        const char* fin;
        int perSlice;  // 0: the run's own choice
    };
    const Case cases[] = {
        {"the whole history", "20240101", "20261231", 0},
        {"across a new year, small slices", "20250610", "20260215", 7},
        {"one header a slice", "20251225", "20260105", 1},
        {"a single day", "20250301", "20250301", 2},
        {"a period without invoices", "20270101", "20271231", 5},
        {"bounds reversed", "20260101", "20250101", 5},
    };
    const QString condition = data::sales_slice_condition(QStringLiteral("h"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString deb = QString::fromLatin1(c.deb), fin = QString::fromLatin1(c.fin);
        const data::SalesSlices out = data::sales_slices(work, QStringLiteral("s_v"), deb, fin, c.perSlice);
        const int headers = scalar(QStringLiteral("select count(*) from s_v.strface where fac_lg = 'ENT' and tri_datf "
                                                  ">= ? and tri_datf <= ?"),
                                   {deb, fin});
        EXPECT_EQ(out.headers, headers);
        const int lines = scalar(QStringLiteral("select count(*) from s_v.strface h join s_v.strfacl l on l.fac_aa = "
                                                "h.fac_aa and l.fac_no = h.fac_no where h.fac_lg = 'ENT' and "
                                                "h.tri_datf >= ? and h.tri_datf <= ?"),
                                 {deb, fin});
        QSet<QString> seen;
        int slicedLines = 0;
        const data::SalesSlice* previous = nullptr;
        for (const data::SalesSlice& s : out.slices) {
            EXPECT_LE(s.first, s.last);
            if (previous) {
                EXPECT_TRUE(previous->year < s.year || (previous->year == s.year && previous->last < s.first))
                    << previous->year.toStdString() << " " << previous->last.toStdString() << " then "
                    << s.year.toStdString() << " " << s.first.toStdString();
            }
            previous = &s;
            const QVariantList params = data::sales_slice_params(s, deb, fin);
            for (db::Recordset r = work.openRecordset(
                     QStringLiteral("select fac_aa, fac_no from s_v.strface h where %1 and h.fac_lg = 'ENT'").arg(condition),
                     params);
                 !r.eof(); r.moveNext()) {
                const QString key = r.text("fac_aa") + QLatin1Char('/') + r.text("fac_no");
                EXPECT_FALSE(seen.contains(key)) << key.toStdString();
                seen.insert(key);
            }
            slicedLines += scalar(QStringLiteral("select count(*) from s_v.strface h join s_v.strfacl l on l.fac_aa = "
                                                 "h.fac_aa and l.fac_no = h.fac_no where %1 and h.fac_lg = 'ENT'")
                                      .arg(condition),
                                  params);
            if (c.perSlice > 0) {
                // A slice spans at most its count of numbers, whatever kind of header row each has.
                EXPECT_LE(scalar(QStringLiteral("select count(distinct fac_no) from s_v.strface where fac_aa = ? and "
                                                "fac_no >= ? and fac_no <= ?"),
                                 {s.year, s.first, s.last}),
                          c.perSlice);
            }
        }
        EXPECT_EQ(seen.size(), headers);
        EXPECT_EQ(slicedLines, lines);
        if (headers == 0) EXPECT_TRUE(out.slices.empty());
    }
}

// The statement of a rebuild over one slice: headers searched by year and number, their lines
// by the same key; neither table read whole, whichever the slice.
TEST_F(SalesSlices, EachSliceIsSearchedThroughTheNumberIndex) {
    const data::SalesSlices out =
        data::sales_slices(work, QStringLiteral("s_v"), QStringLiteral("20250101"), QStringLiteral("20261231"), 100);
    ASSERT_GT(out.slices.size(), 2u);
    const QString statement =
        QStringLiteral("select h.fac_no, l.fac_lg from s_v.strface h join s_v.strfacl l on l.fac_aa = h.fac_aa and "
                       "l.fac_no = h.fac_no where %1 and h.fac_lg = 'ENT' and l.fac_lg <> '000' and l.fac_qte is not "
                       "null and l.fac_qte <> 0 order by h.fac_aa, h.fac_no, l.rowid")
            .arg(data::sales_slice_condition(QStringLiteral("h")));
    for (const data::SalesSlice* s : {&out.slices.front(), &out.slices[out.slices.size() / 2], &out.slices.back()}) {
        const QStringList plan =
            test::query_plan(work, statement, data::sales_slice_params(*s, QStringLiteral("20250101"), QStringLiteral("20261231")));
        // The headers by a range of numbers (the date index would read the whole period for
        // each slice), the lines by their number.
        EXPECT_TRUE(plan.filter(QRegularExpression(QStringLiteral("^SEARCH h USING .*INDEX .*fac_no>\\? AND fac_no<\\?")))
                        .size() == 1)
            << plan.join(" | ").toStdString();
        EXPECT_FALSE(test::scans(plan, QStringLiteral("h"))) << plan.join(" | ").toStdString();
        EXPECT_FALSE(test::scans(plan, QStringLiteral("l"))) << plan.join(" | ").toStdString();
    }
}

}  // namespace
