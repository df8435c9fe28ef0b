// The grouped build equals, line by line, the row-by-row description of the statistics lines,
// on generated invoices that try every rule (discounts, tariffs, empty values, unknown
// articles and clients, short addresses, catalogue prices, companies and kinds).
#include "data/schema.h"
#include "platform/db/db.h"
#include "platform/ui/numbers.h"
#include "shell/QV_variable.h"
#include "statistics/staedt_build.h"
#include "tests/statistics/stat_fixture.h"
#include "tests/support/support.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using kv::gv;
namespace st = kv::statistics;
namespace fx = kv::test::stat;

namespace {

using Opt = std::optional<double>;

// Null and empty text count alike here, but blanks do not: "   " is a value for every field except
// the supplier, which is trimmed before its test.
bool empty(const QVariant& v) { return v.isNull() || v.toString().isEmpty(); }
// A null stays without a value instead of becoming 0, since the rules below give different results
// for the two.
Opt num(const QVariant& v) { return v.isNull() ? Opt() : Opt(v.toDouble()); }
Opt rnd(Opt v, int d) { return v ? Opt(kv::ui::round_half_away(*v, d)) : Opt(); }

// The texts stay QVariant so that the test can tell a null from an empty string; an amount without
// a value stands for a null column.
struct ModelRow {
    QString key;  // aa/no/lg
    QVariant fam, crp, cdf, nom, cp, vil, fou, imp, pvt, regf, rep, chr;
    Opt net, brut, achat, marge, pourc;
};

// The description, step by step, over one invoice database.
void model_source(const kv::db::Database& src, const kv::db::Database& m, const kv::db::Database& f,
                  const st::BuildRequest& r, bool second, std::vector<ModelRow>& out) {
    // Catalogue prices apply to CH and QX alone, and not to a source passed as second, which also
    // skips the article overrides and the regf lookup below.
    const bool cat = (r.company == "CH" || r.company == "QX") && !second;
    const int dec = r.company == "CH" ? 3 : 2;
    // Both ends of the period are included. The order matters: the test pairs these rows with
    // those of statd by position, not by key.
    kv::db::Recordset h = src.openRecordset(
        "SELECT * FROM strface WHERE tri_datf >= ? AND tri_datf <= ? AND fac_lg = 'ENT' ORDER BY fac_aa, fac_no, rowid",
        {r.deb, r.fin});
    for (; !h.eof(); h.moveNext()) {
        kv::db::Recordset l = src.openRecordset(
            "SELECT * FROM strfacl WHERE fac_aa = ? AND fac_no = ? AND fac_lg <> '000' ORDER BY rowid",
            {h.value("fac_aa"), h.value("fac_no")});
        for (; !l.eof(); l.moveNext()) {
            // A line without quantity, null or zero, gives no row at all; a negative quantity is
            // kept and carries its sign into the amounts.
            if (l.value("fac_qte").isNull() || l.number("fac_qte") == 0) continue;
            ModelRow row;
            row.key = l.text("fac_aa") + "/" + l.text("fac_no") + "/" + l.text("fac_lg");
            row.imp = empty(l.value("fac_imp")) ? QVariant("000000000") : l.value("fac_imp");
            row.pvt = l.value("fac_pvt");
            row.fou = l.text("fac_fou").trimmed().isEmpty() ? QVariant("000000") : l.value("fac_fou");
            row.rep = empty(h.value("fac_rep")) ? QVariant("000") : h.value("fac_rep");
            row.chr = empty(h.value("fac_chr")) ? QVariant("000") : h.value("fac_chr");
            kv::db::Recordset a = m.openRecordset("SELECT * FROM strarticle WHERE art_ref = ?", {l.value("fac_ref")});
            const bool found = !a.eof();
            row.fam = "000";
            row.crp = "000";
            if (found) {
                if (!empty(a.value("art_fam"))) row.fam = a.value("art_fam");
                if (!empty(a.value("art_crp"))) row.crp = a.value("art_crp");
                // Kind 5 takes both values from the article even when they are null, so a null
                // art_lpp replaces the "000000000" set above.
                if (r.kind == "5" && !second) {
                    row.imp = a.value("art_lpp");
                    row.pvt = a.value("art_ttc").isNull() ? QVariant() : QVariant(a.value("art_ttc").toString());
                }
            }
            // This must follow the default above: it looks for "000000", which stands for an empty
            // or blank supplier as well as for one entered that way.
            if (r.company == "QX" && !second && row.fou.toString() == "000000" && found && !empty(a.value("art_fou")))
                row.fou = a.value("art_fou");
            // The lookup uses the family already resolved, "000" included. A family without a
            // parameter row gives an empty text, a row with a null fam_dep gives null, and the
            // other companies keep null.
            if ((r.company == "CH" || r.company == "JX" || r.company == "QX" || r.company == "JV") && !second) {
                kv::db::Recordset p = m.openRecordset("SELECT fam_dep FROM strparam WHERE cod_par = 'A' AND num_par = ?",
                                                      {row.fam});
                row.regf = p.eof() ? QVariant("") : p.value("fam_dep");
            }
            kv::db::Recordset c = m.openRecordset("SELECT * FROM strclient WHERE clt_cod = ?", {h.value("fac_clt")});
            row.cdf = "000";
            row.cp = "00000";
            row.nom = "";
            row.vil = "";
            if (!c.eof()) {
                if (!empty(c.value("clt_fam"))) row.cdf = c.value("clt_fam");
                if (!empty(c.value("clt_nom"))) row.nom = c.value("clt_nom");
                const QString l5 = c.text("clt_l5");
                if (!l5.isEmpty()) {
                    // The first five characters are the code and the sixth is skipped as a
                    // separator: "75001 PARIS" gives "75001" and "PARIS". A shorter text such as
                    // "7500" goes whole into the code and leaves the town empty.
                    if (l5.size() > 4) {
                        row.cp = l5.left(5);
                        row.vil = l5.mid(6);
                    } else {
                        row.cp = l5;
                    }
                }
            }
            const double rem = h.number("fac_rem");
            const Opt ht = num(l.value("fac_ht"));
            // The header's discount comes off the line's amount, then the result is rounded: 99.67
            // less 12.5 % is 87.21125, so 87.21. A null amount stays null.
            row.net = rnd(rem == 0 || !ht || *ht == 0 ? ht : Opt(*ht * (100 - rem) / 100), 2);
            const Opt px = num(l.value("fac_px"));
            const double qte = l.number("fac_qte");
            // The line's price excludes VAT whatever its price basis; the amount at that price is
            // the price to the cent times the quantity, to the cent, as the line has its own.
            row.brut = px ? rnd(*rnd(px, 2) * qte, 2) : Opt();
            Opt catalogue;
            if (cat) {
                // Only the first row in rowid order counts, and for CH only among the prices in
                // CHF. A row whose price is null leaves the catalogue price absent, just as no row
                // does.
                kv::db::Recordset q = f.openRecordset(
                    QString("SELECT fouach_pa FROM strfouach WHERE fouach_ref = ?%1 ORDER BY rowid")
                        .arg(r.company == "CH" ? " AND fouach_mon = 'CHF'" : ""),
                    {l.value("fac_ref")});
                if (!q.eof()) catalogue = num(q.value(0));
            }
            Opt pu = num(l.value("fac_pa"));
            if (cat) {
                // With this option a missing catalogue price counts as 0, never as null, and the
                // line's own price is ignored.
                if (r.purchase.catalogueOnly) {
                    pu = catalogue.value_or(0);
                } else {
                    // The order matters: an unknown article gets 0 here, which the next rule may
                    // then replace with the catalogue price. A known article with a null art_dpa
                    // stays null and is not replaced.
                    if (r.purchase.lastKnownPrice) pu = found ? num(a.value("art_dpa")) : Opt(0.0);
                    if (r.purchase.zeroTakesCatalogue && pu && *pu == 0 && catalogue) pu = catalogue;
                }
            }
            // The unit price is rounded before it is multiplied: 12.345 stays as it is for CH,
            // with three decimals, but is brought to the cent for the others.
            pu = rnd(pu, dec);
            row.achat = !pu ? Opt() : *pu == 0 ? Opt(0.0) : rnd(qte * *pu, dec);
            row.marge = row.net && row.achat ? rnd(*row.net - *row.achat, dec) : Opt();
            // A zero net is settled first, so that nothing is divided by it, even when the margin
            // is null. Otherwise, a net of 200 for 2 units bought at 60 costs 120, leaves 80 and
            // gives 40 %.
            if (row.net && *row.net == 0) row.pourc = 0.0;
            else if (row.marge && *row.marge == 0) row.pourc = 0.0;
            else row.pourc = row.net && row.marge ? rnd(100 * *row.marge / *row.net, 2) : Opt();
            out.push_back(row);
        }
    }
}

QVariant pick(QRandomGenerator& g, const QVariantList& values) { return values[g.bounded(values.size())]; }

// The prefix keeps the invoice numbers of the databases apart: prefix "2" and i = 7 give "20007".
// Adding or removing a draw shifts every value drawn after it.
void generate(const kv::db::Database& v, QRandomGenerator& g, const QString& prefix, int invoices) {
    // The null reference reaches the line as an empty string, because it passes through toString()
    // below.
    const QVariantList refs = {"A100", "B200", "C300", "ZZZ", "a100", QVariant()};
    const QVariantList clients = {"000101", "000102", "000103", "000104", "000105", "000999"};
    for (int i = 0; i < invoices; ++i) {
        const QString aa = g.bounded(2) ? "2024" : "2025";
        const QString no = prefix + QString("%1").arg(i, 4, 10, QChar('0'));
        // Days stop at 28 so that the date exists in every month. The months cover the whole year,
        // so some invoices fall outside the period the test asks for.
        const QString date = QString("%1/%2/%3").arg(1 + g.bounded(28), 2, 10, QChar('0')).arg(1 + g.bounded(12), 2, 10, QChar('0')).arg(aa);
        fx::header(v, aa, no, date, pick(g, clients).toString(),
                   {{"fac_rep", pick(g, {"R01", "", QVariant()})}, {"fac_chr", pick(g, {"H01", "", QVariant()})},
                    {"fac_rem", pick(g, {0.0, 10.0, 12.5, QVariant()})}});
        // The bound is drawn again at each pass: an invoice has one to five lines, and the long
        // ones are rarer than a single draw would make them.
        for (int k = 1; k <= 1 + g.bounded(5); ++k)
            fx::line(v, aa, no, QString("%1").arg(k, 3, 10, QChar('0')), pick(g, refs).toString(),
                     pick(g, {1.0, 2.0, -1.0, 0.0, 0.5}).toDouble(), pick(g, {100.0, 119.6, 0.0, 33.33, 2.675}).toDouble(),
                     pick(g, {"H", "T", ""}).toString(), pick(g, {200.0, 99.67, 0.0, -100.0, 2.675, QVariant()}),
                     pick(g, {60.0, 0.0, 12.345, QVariant()}), pick(g, {"1", "2", "3", ""}).toString(),
                     {{"fac_fou", pick(g, {"", "   ", "000012", QVariant()})},
                      {"fac_imp", pick(g, {"", "706100000", QVariant()})},
                      {"fac_pvt", pick(g, {"P", QVariant()})}});
    }
}

class StatisticsModel : public ::testing::TestWithParam<const char*> {};

// Both sides read the same databases: regenerate() fills statd in one build, model_source() works
// out the expected rows one at a time, and the two lists are then walked together.
TEST_P(StatisticsModel, GroupedBuildEqualsTheRowByRowDescription) {
    const QString company = GetParam();
    kv::test::Installation inst(company, "SOCIETE");
    inst.signIn();
    fx::fill_company(inst);
    kv::db::Database m = inst.open("mondrel.mdb");
    // These two clients try the edges of the address rule: a code shorter than five characters,
    // and a code followed by nothing but the separator. The first also has a null name and an
    // empty family.
    fx::insert(m, "strclient", {{"clt_cod", "000104"}, {"clt_nom", QVariant()}, {"clt_fam", ""}, {"clt_l5", "7500"}});
    fx::insert(m, "strclient", {{"clt_cod", "000105"}, {"clt_nom", "X"}, {"clt_l5", "75010 "}});
    kv::db::Database f = inst.open("fouach.mdb");
    // One price in CHF, one null and one in EUR, so that the currency filter of CH and the absent
    // price are both met.
    fx::insert(f, "strfouach", {{"fouach_ref", "A100"}, {"fouach_pa", 9.5}, {"fouach_mon", "CHF"}});
    fx::insert(f, "strfouach", {{"fouach_ref", "B200"}, {"fouach_pa", QVariant()}, {"fouach_mon", "EUR"}});
    fx::insert(f, "strfouach", {{"fouach_ref", "C300"}, {"fouach_pa", 4.25}, {"fouach_mon", "EUR"}});
    // The seed is fixed so that a failure can be run again on the same draws.
    QRandomGenerator g(20240315);
    generate(inst.open("vente.mdb"), g, "1", 60);
    generate(inst.open("histofac.mdb"), g, "2", 30);
    if (company == "ZJ") {
        kv::data::create_database(inst.data() + "doranel.mdb", *kv::data::registry().database("vente.mdb"));
        generate(inst.open("doranel.mdb"), g, "3", 20);
    }
    kv::db::Database tri = st::open_work_database(gv().chemin_user);
    // The same invoices are rebuilt for each kind and set of options. Each pass reads statd from
    // its first row, so it relies on regenerate() leaving only the rows of its own build.
    for (const auto& [kind, options] : std::vector<std::pair<QString, st::PurchaseOptions>>{
             {"1", {}}, {"5", {}}, {"1", {true, false, true}}, {"2", {false, true, true}}, {"3", {false, true, false}}}) {
        st::BuildRequest r{company, kind, "20240301", "20250930", gv().chemin_data, options};
        const int built = st::regenerate(tri, r);
        std::vector<ModelRow> want;
        // The sources must be described in the order the build writes them, since rows are
        // compared by position.
        model_source(inst.open("vente.mdb"), m, f, r, false, want);
        model_source(inst.open("histofac.mdb"), m, f, r, false, want);
        if (company == "ZJ") model_source(inst.open("doranel.mdb"), m, f, r, true, want);
        ASSERT_EQ(built, static_cast<int>(want.size()));
        // Guards against a comparison that would pass because the period caught almost no line.
        ASSERT_GT(built, 50);
        kv::db::Recordset got = tri.openRecordset("SELECT * FROM statd ORDER BY rowid");
        for (const ModelRow& w : want) {
            ASSERT_FALSE(got.eof());
            const std::string where = (company + " " + kind + " " + w.key).toStdString();
            EXPECT_EQ(got.text("sta_aa") + "/" + got.text("sta_no") + "/" + got.text("sta_lg"), w.key) << where;
            const std::pair<const char*, QVariant> texts[] = {
                {"sta_fam", w.fam}, {"sta_crp", w.crp}, {"sta_cdf", w.cdf}, {"sta_nom", w.nom}, {"sta_cp", w.cp},
                {"sta_vil", w.vil}, {"sta_fou", w.fou}, {"sta_imp", w.imp}, {"sta_pvt", w.pvt}, {"sta_regf", w.regf},
                {"sta_rep", w.rep}, {"sta_chr", w.chr}};
            for (const auto& [field, value] : texts) {
                const QVariant v = got.value(field);
                // Checked apart from the text, because a null and an empty string both read as "".
                EXPECT_EQ(v.isNull(), value.isNull()) << where << " " << field;
                EXPECT_EQ(v.toString(), value.toString()) << where << " " << field;
            }
            const std::pair<const char*, Opt> amounts[] = {{"sta_net", w.net}, {"sta_brut", w.brut}, {"sta_achat", w.achat},
                                                           {"sta_marge", w.marge}, {"sta_pourc", w.pourc}};
            for (const auto& [field, value] : amounts) {
                const QVariant v = got.value(field);
                EXPECT_EQ(v.isNull(), !value.has_value()) << where << " " << field;
                // The values are compared only when both exist; a null on one side alone has
                // already failed just above.
                if (value && !v.isNull()) {
                    EXPECT_DOUBLE_EQ(v.toDouble(), *value) << where << " " << field;
                }
            }
            got.moveNext();
        }
    }
}

// CH and QX reach the catalogue prices, CH the three decimals, QX the article's supplier, JX the
// regf lookup without a catalogue, ZJ the third database; ZK takes none of the company branches.
INSTANTIATE_TEST_SUITE_P(Companies, StatisticsModel, ::testing::Values("JX", "QX", "CH", "ZK", "ZJ"));

}  // namespace
