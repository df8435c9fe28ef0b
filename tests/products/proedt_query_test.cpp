// The product selection's plain functions: the criteria become one bound condition with its
// summary, the leave rules of the criteria boxes, the listing's page count.
#include "products/proedt_print.h"
#include "products/proedt_query.h"
#include "data/schema.h"
#include "tests/support/query_plan.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

using kv::products::ProductCriteria;

namespace {

// One row of the table: set changes a default ProductCriteria, and the condition, its bound values
// and the summary are then compared exactly, spaces included.
struct SummaryCase {
    const char* name;
    std::function<void(ProductCriteria&)> set;
    QString where;
    QVariantList params;
    QString summary;
};

// The summary drops its last "et" and keeps the space before it.
TEST(ProductSelectionQuery, EachCriterionGivesItsBoundClauseAndItsSummaryText) {
    // Without criteria the condition is "1 = 1" and not an empty text, so a query can put it after
    // "where" in every case.
    const std::vector<SummaryCase> cases = {
        {"none", [](ProductCriteria&) {}, "1 = 1", {}, "Sélection :"},
        {"depot", [](ProductCriteria& c) { c.depot = "002"; }, "num_dep = ?", {"002"}, "Sélection : dépôt = '002' "},
        {"one reference wins over the range",
         [](ProductCriteria& c) {
             // All three fields are filled, yet only the single reference reaches the condition,
             // the values and the summary.
             c.ref = "A1";
             c.refFrom = "A0";
             c.refTo = "B";
         },
         "ref_art = ?", {"A1"}, "Sélection : référence = 'A1' "},
        {"range", [](ProductCriteria& c) { c.refFrom = "A0"; c.refTo = "B"; }, "ref_art >= ? and ref_art <= ?",
         {"A0", "B"}, "Sélection : référence >= 'A0' et référence <= 'B' "},
        {"quote in a value stays a value", [](ProductCriteria& c) { c.lot = "L'1"; }, "lot_art = ?", {"L'1"},
         "Sélection : N° Lot = 'L'1' "},
        {"expiry limit", [](ProductCriteria& c) { c.expiry = "05/2021"; }, "dat_per <= ? and dat_per <> ''",
         {"2021/05"}, "Sélection : Date Pér. <= '05/2021' "},
        {"expiry preset is no limit", [](ProductCriteria& c) { c.expiry = "00/2999"; }, "1 = 1", {}, "Sélection :"},
        {"expiry never reminded",
         [](ProductCriteria& c) {
             // The reminder clause is written with its literal value, so two criteria bind one
             // value only. The typed month 05/2021 is bound as 2021/05, the form in which text
             // order is date order.
             c.expiry = "05/2021";
             c.neverReminded = true;
         },
         "dat_per <= ? and dat_per <> '' and dat_rel = '00000000'", {"2021/05"},
         "Sélection : Date Pér. <= '05/2021' "},
        {"state waiting not named in the summary", [](ProductCriteria& c) { c.state = 4; }, "tes_vte = ?", {"A"}, "Sélection :"},
        {"sold and transfer note together",
         [](ProductCriteria& c) {
             // State 0 binds O, as state 4 binds A above. The clauses are joined in a fixed order,
             // the state before the transfer note, and neither replaces the other; the bound
             // values follow the same order.
             c.state = 0;
             c.transferNote = "000052";
         },
         "tes_vte = ? and tes_vte = 'N' and clt_vte <> '' and num_vte = ?", {"O", "000052"},
         "Sélection : vendu = 'O' et Bon transfert = '000052' "},
        {"lot depot not named in the summary", [](ProductCriteria& c) { c.lotDepot = "LIB # LOTS LIBERES"; }, "num_dep = ?",
         {"LIB"}, "Sélection :"},
        {"lot depot not chosen", [](ProductCriteria& c) { c.lotDepot = "000 # Faire votre choix"; }, "1 = 1", {},
         "Sélection :"},
        {"one TIPS code even empty", [](ProductCriteria& c) { c.codes = 0; }, "pro_tip = ?", {""},
         "Sélection :  tips = '' "},
        {"patient prefix", [](ProductCriteria& c) { c.patient = "AB"; },
         "reg_pat >= ? and reg_pat < ? and substr(reg_pat, 1, ?) = ? collate nocase",
         {"AB", QString("AB") + QString::fromUcs4(U"\U0010FFFF", 1), 2, "AB"},
         "Sélection : Patient 'AB' "},
        {"year", [](ProductCriteria& c) { c.year = "2024"; }, "substr(tri_vte, 1, 4) = ?", {"2024"},
         "Sélection : Année '2024' "},
        {"masked dates", [](ProductCriteria& c) { c.deliveryDate = "28/03/2016"; }, "dat_liv = ?", {"28/03/2016"},
         "Sélection : date liv = '28/03/2016' "},
    };
    // Every failure carries the name of its case, since all cases share these same checks.
    for (const SummaryCase& k : cases) {
        // Criteria are made afresh for each case, so nothing set by one reaches the next.
        ProductCriteria c;
        k.set(c);
        const auto s = kv::products::build_product_selection(c);
        EXPECT_EQ(s.where, k.where) << k.name;
        EXPECT_EQ(s.params, k.params) << k.name;
        EXPECT_EQ(s.summary, k.summary) << k.name;
        // Values are bound by position, so a placeholder too many or too few would shift or lose
        // one. The patient case shows it: its two clauses hold four placeholders and need four
        // values, the length 2 among them.
        EXPECT_EQ(s.where.count('?'), s.params.size()) << k.name;
    }
}

// Each single criterion of the selection finds its units through an index of every kind of
// product file (main, zone, archive), in both sorts, on files of a few thousand units; the
// patient's range finds the same units as the comparison of the name's beginning alone.
TEST(ProductSelectionQuery, EachSingleCriterionIsServedByAnIndexInEveryProductFile) {
    // Holds the three files and removes them at the end of the test.
    QTemporaryDir dir;
    const std::vector<std::pair<const char*, std::function<void(ProductCriteria&)>>> criteria = {
        {"lot", [](ProductCriteria& c) { c.lot = "LOT17"; }},
        {"depot", [](ProductCriteria& c) { c.depot = "101"; }},
        {"lot depot", [](ProductCriteria& c) { c.lotDepot = "LIB # LOTS LIBERES"; }},
        {"patient", [](ProductCriteria& c) { c.patient = "dur"; }},
        {"delivery note", [](ProductCriteria& c) { c.deliveryNote = "BL0042"; }},
        {"delivery document", [](ProductCriteria& c) { c.deliveryDoc = "000042"; }},
        {"invoice", [](ProductCriteria& c) { c.invoice = "000042"; }},
        {"transfer note", [](ProductCriteria& c) { c.transferNote = "000042"; }},
        {"expiry", [](ProductCriteria& c) { c.expiry = "05/2021"; }},
    };
    // The name serves twice: for the file on disk and to find its schema in the registry, so each
    // kind of file is tested with its own indexes.
    for (const char* file : {"mondrel.mdb", "produit_zone.mdb", "historic.mdb"}) {
        SCOPED_TRACE(file);
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(file));
        const kv::db::Database d = kv::data::create_database(path, *kv::data::registry().database(file));
        // The remainders of i spread the values: 300 lots, 25 depots from 100 to 124, 700 document
        // numbers and five kinds of patient with 800 units each. For example i = 7 gives lot LOT7,
        // depot 107, patient durieux and expiry 2025/08.
        d.execute("with recursive n(i) as (select 1 union all select i + 1 from n where i < 4000) "
                  "insert into strproduit (pro_ann, imm_art, ref_art, lot_art, num_dep, reg_pat, num_liv, tes_vte, "
                  "num_vte, clt_vte, dat_per) select '26', printf('2601%04d', i), printf('REF%02d', i % 40), "
                  "printf('LOT%d', i % 300), printf('%03d', 100 + i % 25), "
                  "case i % 5 when 0 then 'DURAND ' || i when 1 then 'Dupont' when 2 then 'durieux' "
                  "when 3 then 'Dür' else '' end, printf('BL%04d', i % 500), substr('ONLA', 1 + i % 4, 1), "
                  "printf('%06d', i % 700), '000100', printf('%04d/%02d', 2018 + i % 8, 1 + i % 12) from n");
        // The criteria are tried one at a time; a combination could hide a criterion without an
        // index behind another that has one.
        for (const auto& [name, set] : criteria) {
            ProductCriteria c;
            set(c);
            // The sort matters because an order by can draw SQLite to another index, or to a full
            // pass in the wanted order, even with the same condition.
            for (const bool byReference : {false, true}) {
                c.byReference = byReference;
                const auto s = kv::products::build_product_selection(c);
                // The form used to count the units, without any sort.
                const QStringList count = kv::test::query_plan(d, "select count(*) from strproduit where " + s.where,
                                                               s.params);
                EXPECT_FALSE(kv::test::scans(count, "strproduit")) << name << ": " << count.join(" | ").toStdString();
                // The form that reads the rows in order, with the table under the alias u. rowid
                // is rewritten as u.rowid to match, so the reference sort ends in "imm_art,
                // u.rowid".
                const QStringList copy = kv::test::query_plan(
                    d, QString("select u.* from strproduit u where %1 order by %2")
                           .arg(s.where, QString(s.orderBy).replace("rowid", "u.rowid")),
                    s.params);
                // The plan names the table by its alias, so the search here is for u and not for
                // strproduit.
                EXPECT_FALSE(kv::test::scans(copy, "u")) << name << ": " << copy.join(" | ").toStdString();
            }
        }
        // Covers lower and upper case, an accented letter as stored, the same letter in the other
        // case, and a beginning nobody has. SQLite's nocase folds ASCII letters only, so "Dür"
        // finds the 800 units of that name and "dÜ" finds none.
        for (const QString& prefix : {QString("dur"), QString("DU"), QString("Dür"), QString("dÜ"), QString("x")}) {
            ProductCriteria c;
            c.patient = prefix;
            // Counts with the comparison of the beginning alone, without the range that lets the
            // index serve. The length bound here is Qt's count of 16-bit units, which equals
            // SQLite's count of characters for these prefixes.
            const int plain = d.scalar("select count(*) from strproduit where substr(reg_pat, 1, ?) = ? collate nocase",
                                       {prefix.size(), prefix})
                                  .toInt();
            // A range drawn too narrow would give fewer units than the plain comparison, for
            // instance by leaving out names in the other case.
            EXPECT_EQ(kv::products::count_selected(d, kv::products::build_product_selection(c)), plain)
                << prefix.toStdString();
        }
        // A fixed figure, so that two equal but wrong counts cannot pass: DURAND and durieux have
        // 800 units each, while Dupont and Dür do not begin with "dur".
        EXPECT_EQ(d.scalar("select count(*) from strproduit where substr(reg_pat, 1, 3) = 'dur' collate nocase").toInt(),
                  1600);
    }
}

// Both orders end with rowid, which no two rows of a table share, so units equal in the other
// columns still come out in a settled order.
TEST(ProductSelectionQuery, SortFollowsTheSortOption) {
    ProductCriteria c;
    EXPECT_EQ(kv::products::build_product_selection(c).orderBy, "clt_vte, lot_art, ref_art, rowid");
    c.byReference = true;
    EXPECT_EQ(kv::products::build_product_selection(c).orderBy, "ref_art, pro_ann, imm_art, rowid");
}

// Each rule is a plain function from the text typed to the text kept, so it is tested without a
// window.
TEST(ProductSelectionQuery, LeaveRulesOfTheCriteriaBoxes) {
    using namespace kv::products;
    // Only a number shorter than six digits is filled with zeros. A longer one is not cut, and a
    // text with a letter is left as typed.
    const std::vector<std::pair<QString, QString>> six = {{"7", "000007"}, {"1234567", "1234567"}, {"A12", "A12"}};
    for (const auto& [in, out] : six) EXPECT_EQ(pad_six(in), out) << in.toStdString();
    // An emptied year stays empty; a typed one keeps its leading number.
    const std::vector<std::pair<QString, QString>> years = {{"", ""}, {"2019", "2019"}, {"20x", "20"}, {"x", "0"}};
    // "x" has no leading number and becomes "0", whereas the empty text is let through before that
    // rule.
    for (const auto& [in, out] : years) EXPECT_EQ(year_value(in), out) << in.toStdString();
    // ok means that check_expiry() returned no message; fixed is the text expected back in the
    // box.
    struct Month {
        QString in, fixed;
        bool ok;
    };
    // Month 00 is refused with an ordinary year but accepted in 00/2999, the preset that sets no
    // limit. The untouched mask passes too, while a wholly empty text is refused.
    for (const Month& m : std::vector<Month>{{"1/2021", "01/2021", true},
                                             {"12/2021", "12/2021", true},
                                             {"13/2021", "13/2021", false},
                                             {"00/2021", "00/2021", false},
                                             {"00/2999", "00/2999", true},
                                             {"__/____", "__/____", true},
                                             {"", "", false}}) {
        // Starts empty for each case, so 13/2021 coming back shows that the text is written even
        // when the month is refused.
        QString fixed;
        EXPECT_EQ(check_expiry(m.in, &fixed).isEmpty(), m.ok) << m.in.toStdString();
        EXPECT_EQ(fixed, m.fixed) << m.in.toStdString();
    }
    // The code is what stands before the separator, without the space, whatever its length.
    EXPECT_EQ(zone_of_entry("KOD # ZONE KOD"), "KOD");
    EXPECT_EQ(zone_of_entry("K # Z"), "K");
    // With nothing before the sign there is no code to take, and the entry comes back whole, as it
    // does when the sign is absent.
    EXPECT_EQ(zone_of_entry("#KOD"), "#KOD");
    EXPECT_EQ(zone_of_entry("KOD"), "KOD");
}

// The same criteria are changed step by step, so each check depends on the values left by the ones
// before it.
TEST(ProductSelectionQuery, DepotCorrectionOnlyForTheTransferNoteAlone) {
    ProductCriteria c;
    c.transferNote = "000052";
    EXPECT_TRUE(kv::products::depot_correction_applies(c));
    c.lot = "L1";  // a criterion that comes after it
    EXPECT_TRUE(kv::products::depot_correction_applies(c));
    // The depot comes before the transfer note among the criteria, and giving it is enough to stop
    // the correction.
    c.depot = "001";
    EXPECT_FALSE(kv::products::depot_correction_applies(c));
    // The depot is emptied again so that the next answer comes from the state and not from it.
    c.depot.clear();
    c.state = 1;
    EXPECT_FALSE(kv::products::depot_correction_applies(c));
    c.state = 3;
    c.transferNote = "000053";
    EXPECT_FALSE(kv::products::depot_correction_applies(c));
}

// The page count is the real one: 44 lines fill a page from the top; company ZK's lower
// header leaves 39; each depot starts a page of its own.
TEST(ProductListingPages, CountedAsPrinted) {
    using kv::products::CountRow;
    // Makes n rows spread evenly over the depots, in depot order, by whole division: with 10 rows
    // and 2 depots, rows 0 to 4 get 001 and rows 5 to 9 get 002. With n = 0 the loop does not run,
    // so nothing is divided by zero.
    auto rows = [](int n, int depots) {
        std::vector<CountRow> out;
        for (int i = 0; i < n; ++i)
            out.push_back({QStringLiteral("%1").arg(1 + i * depots / n, 3, 10, QChar('0')), "R", "L", "N", "", "", 1});
        return out;
    };
    kv::products::ListingHead head;
    struct Case {
        int rows, depots;
        bool perDepot;
        QString company;
        int pages;
    };
    // No row at all still counts as one page. Ten rows would fit on one page but take two when
    // split over two depots, and a single depot of 45 rows runs on to a second page.
    for (const Case& k : std::vector<Case>{{0, 1, false, "QX", 1},
                                           {44, 1, false, "QX", 1},
                                           {45, 1, false, "QX", 2},
                                           {39, 1, false, "ZK", 1},
                                           {40, 1, false, "ZK", 2},
                                           {10, 2, true, "QX", 2},
                                           {45, 1, true, "QX", 2}}) {
        head.companyCode = k.company;
        EXPECT_EQ(kv::products::product_listing_pages(rows(k.rows, k.depots), k.perDepot, head), k.pages)
            << k.rows << " " << k.company.toStdString();
    }
    // The second argument is false for the reference listing, which puts the last two characters,
    // a slash and the first four: 2021/05 becomes 05/2021.
    EXPECT_EQ(kv::products::steril_column("2021/05", false), "05/2021");
    // The same rule on an empty value leaves the slash alone.
    EXPECT_EQ(kv::products::steril_column("", false), "/");
    // A full date is recognised before that rule; turned round like the others it would read
    // 31/01/1.
    EXPECT_EQ(kv::products::steril_column("01/12/2031", false), "12/2031");
    EXPECT_EQ(kv::products::steril_column("01/12/2031", true), "12/2031");
    // The depot listing keeps the last seven characters, which drops "ST-" here.
    EXPECT_EQ(kv::products::steril_column("ST-2021/05", true), "2021/05");
}

}  // namespace

namespace {

using kv::products::CountRow;

// The depot layout on the printer: units without depot first under "Dépôt Initial", a depot
// the list does not know named by its code alone, a page per depot; company ZK's header
// lower on the page.
TEST(ProductListingPrint, DepotHeadersTotalsAndOffsets) {
    auto p = kv::print::Printer::makeRecording();
    kv::products::ListingHead head;
    head.companyName = "ORTHO SUD";
    head.companyCode = "ZK";
    head.today = QDate(2026, 12, 17);
    // An empty answer means an unknown depot: 777 is then headed by its code without a dash or a
    // name.
    head.depotLabel = [](const QString& d) { return d == "001" ? QStringLiteral("DEPOT PRINCIPAL") : QString(); };
    // The rows are already grouped by depot, the one without code first. Three depots of one row
    // each make the three pages expected below.
    const std::vector<CountRow> rows = {{"", "A1", "LIB A1", "N", "L1", "2021/05", 2},
                                        {"001", "A1", "LIB A1", "N", "L2", "", 3},
                                        {"777", "B2", QString(), "O", "L3", "2022/01", 1}};
    EXPECT_EQ(kv::products::print_product_listing(*p, rows, true, head), 3);
    const auto& r = *p->recording();
    EXPECT_EQ(r.pageCount(), 3);
    EXPECT_NE(r.findText("Dépôt Initial"), nullptr);
    EXPECT_NE(r.findText("Client : 001 - DEPOT PRINCIPAL"), nullptr);
    EXPECT_NE(r.findText("Client : 777"), nullptr);
    EXPECT_NE(r.findText("Total Dépot : "), nullptr);  // the depot without code
    const auto* header = r.findText("Edition du 17/12/2026   Page : 1/3");
    ASSERT_NE(header, nullptr);
    // The header is looked for 1700 lower than its usual height of 250, the shift made for company
    // ZK.
    EXPECT_EQ(header->y, 1700 + 250);
    const auto* first = r.findText("LIB A1");
    ASSERT_NE(first, nullptr);
    // The first row moves down with the header: 3350 is 1700 more than the 1650 where the depot
    // listing of company QX has its first row.
    EXPECT_EQ(first->y, 3050 + 300);
    EXPECT_NE(r.findText("2021/05"), nullptr);
    // The general total: 6 units, on the last page.
    const auto* total = r.findText("Total Général : ");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->page, 3);
    EXPECT_EQ(p->orientation(), 1);
}

TEST(ProductListingPrint, EmptyCountsPrintTheClosingAlone) {
    auto p = kv::print::Printer::makeRecording();
    kv::products::ListingHead head;
    // One page is returned even without rows, in agreement with what product_listing_pages()
    // counts for an empty list.
    EXPECT_EQ(kv::products::print_product_listing(*p, {}, false, head), 1);
    const auto& r = *p->recording();
    // The title belongs to the page heading, which is not printed when there is no row to put
    // under it.
    EXPECT_EQ(r.findText("LISTE DES PRODUITS"), nullptr);
    const auto* total = r.findText("Total Général : ");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->y, 450);
    EXPECT_EQ(r.opsOf(kv::print::OpKind::Text).size(), 2u);  // the rule and the label, no figure
}

}  // namespace
