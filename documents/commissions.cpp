/*
 * Rebuilds the sales table "statd" from the current and archived invoices of a period, then prints
 * the representatives' commissions from it. The rebuild copies the article and client data into
 * temporary tables, runs one generated INSERT per slice of invoices into a build table, and puts
 * that table in the place of "statd". The print reads the rows sorted by representative, client,
 * surgeon, family and article, and its nested loops rely on that order. Commission rates are not
 * stored in "statd": they are read from "mondrel.mdb" at print time, so a changed rate shows
 * without a rebuild.
 */
#include "documents/commissions.h"

#include "data/line_amount.h"
#include "data/sales_slices.h"
#include "data/schema.h"
#include "data/shadow_table.h"
#include "platform/print/printer.h"
#include "platform/ui/numbers.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <vector>

namespace kv::documents::commissions {

namespace {

// Name of the table being filled while "statd" still holds the previous result.
const QString kComBuild = QStringLiteral("statd_com");

// Returns SQL text, not a number: x is an expression that SQLite evaluates for each row. Halves go
// away from zero, so 0.125 becomes 0.13 and -0.125 becomes -0.13.
QString com_round(const QString& x) { return ui::round_half_away_sql(x, 2); }

QString com_file(Source s) { return s == Source::Current ? QStringLiteral("vente.mdb") : QStringLiteral("histofac.mdb"); }

// The master data a rebuild looks up, copied once into temporary tables: the first row of each
// article and client, so that each line finds at most one.
void com_snapshot_masters(const db::Database& tri, const QString& mondrelSchema) {
    // The statements run in this order on the connection of "tri.mdb". Temporary tables last as
    // long as the connection, so a second rebuild would fail on CREATE without the DROP. The
    // NOCASE keys let an invoice line find its article or client whatever the case of the code.
    const QStringList ddl = {
        QStringLiteral("DROP TABLE IF EXISTS temp.com_art"),
        QStringLiteral("CREATE TEMP TABLE com_art (art_ref TEXT COLLATE NOCASE PRIMARY KEY, art_fam, art_fou, art_crp)"),
        QStringLiteral("INSERT INTO temp.com_art SELECT art_ref, art_fam, art_fou, art_crp FROM %1.strarticle "
                       "WHERE rowid IN (SELECT min(rowid) FROM %1.strarticle GROUP BY art_ref)")
            .arg(mondrelSchema),
        QStringLiteral("DROP TABLE IF EXISTS temp.com_clt"),
        QStringLiteral("CREATE TEMP TABLE com_clt (clt_cod TEXT COLLATE NOCASE PRIMARY KEY, clt_nom, clt_l5, clt_fam, "
                       "clt_rep)"),
        QStringLiteral("INSERT INTO temp.com_clt SELECT clt_cod, clt_nom, clt_l5, clt_fam, clt_rep FROM %1.strclient "
                       "WHERE rowid IN (SELECT min(rowid) FROM %1.strclient GROUP BY clt_cod)")
            .arg(mondrelSchema),
    };
    for (const QString& sql : ddl) tri.execute(sql);
}

}  // namespace

// Builds the INSERT for one source. S is the schema name under which the invoice database is
// attached and target is the table to fill. Four nested SELECTs each add amounts computed from the
// previous level, because SQL cannot reuse a column alias within the same SELECT list.
// com_snapshot_masters must have run on the same connection, since the joins read its temporary
// tables.
QString rebuild_statement(Source source, const QString& S, const QString& target) {
    // Example for a current invoice whose client has representative "012": a header with "000"
    // gives "012", a header with "007" keeps "007", and a Null header gives "000" without looking
    // at the client. An archived invoice keeps its header's value, "000" included.
    const bool current = source == Source::Current;
    // The representative: the header's when it has one; a current invoice whose header says
    // "" or "000" takes its client's; no representative (Null) is "000".
    const QString rep = current ? QStringLiteral("(CASE WHEN h.fac_rep IS NULL THEN '000' "
                                                 "WHEN c.clt_cod IS NOT NULL AND h.fac_rep IN ('', '000') THEN c.clt_rep "
                                                 "ELSE h.fac_rep END)")
                                : QStringLiteral("coalesce(h.fac_rep, '000')");
    // Joins each 'ENT' header to its lines, leaving out line '000' and lines with a Null or zero
    // quantity. The LEFT JOINs keep lines whose article or client is unknown and give them filler
    // codes, so their sales still count. The client's fac_l5 counterpart, clt_l5, is cut by
    // position: "75001 PARIS" gives cp "75001" and vil "PARIS", while a text of four characters or
    // fewer goes whole into cp with an empty vil.
    const QString level1 =
        QStringLiteral(
            "SELECT h.fac_aa AS ha, h.fac_no AS hno, l.rowid AS lrow, l.fac_aa AS aa, l.fac_no AS no, l.fac_lg AS lg, "
            "l.fac_imm AS imm, l.fac_ref AS ref, l.fac_li1 AS li1, l.fac_li2 AS li2, l.fac_id1 AS id1, "
            "l.fac_id2 AS id2, l.fac_pvt AS pvt, l.fac_typ AS typ, l.fac_ste AS ste, l.fac_dst AS dst, "
            "l.fac_dpr AS dpr, l.fac_qte AS qte, l.fac_pa AS pa, l.fac_px AS px, l.fac_remx AS remx, "
            "l.fac_pv AS pv, l.fac_ht AS lht, l.fac_tva AS tva, l.fac_clt AS clt, l.fac_nho AS nho, "
            "l.fac_tip AS tip, l.fac_dep AS dep, l.fac_tar AS tar, l.fac_ttc AS ttc, l.fac_cpt AS cpt, "
            "l.fac_fimm AS fimm, l.fac_fref AS fref, coalesce(l.fac_imp, '000000000') AS imp, "
            "h.tri_datf AS datf, h.fac_mon AS mon, h.fac_eur AS eur, %1 AS rep, h.fac_rem AS rem, h.fac_chr AS chr, "
            "(CASE WHEN a.art_ref IS NOT NULL AND a.art_fam IS NOT NULL THEN a.art_fam ELSE '000' END) AS fam, "
            "(CASE WHEN a.art_ref IS NOT NULL AND a.art_fou IS NOT NULL THEN a.art_fou ELSE '000000' END) AS fou, "
            "(CASE WHEN a.art_ref IS NOT NULL AND a.art_crp IS NOT NULL THEN a.art_crp ELSE '000' END) AS crp, "
            "(CASE WHEN c.clt_cod IS NOT NULL AND c.clt_fam IS NOT NULL THEN c.clt_fam ELSE '000' END) AS cdf, "
            "(CASE WHEN c.clt_cod IS NOT NULL AND c.clt_nom IS NOT NULL THEN c.clt_nom ELSE '' END) AS nom, "
            "(CASE WHEN c.clt_cod IS NULL OR c.clt_l5 IS NULL THEN '00000' "
            "WHEN length(c.clt_l5) > 4 THEN substr(c.clt_l5, 1, 5) ELSE c.clt_l5 END) AS cp, "
            "(CASE WHEN c.clt_cod IS NOT NULL AND length(c.clt_l5) > 4 THEN substr(c.clt_l5, 7) ELSE '' END) AS vil "
            "FROM %2.strface h JOIN %2.strfacl l ON l.fac_aa = h.fac_aa AND l.fac_no = h.fac_no "
            "LEFT JOIN temp.com_art a ON a.art_ref = l.fac_ref "
            "LEFT JOIN temp.com_clt c ON c.clt_cod = h.fac_clt "
            "WHERE h.fac_lg = 'ENT' AND %3 AND l.fac_lg <> '000' "
            "AND l.fac_qte IS NOT NULL AND l.fac_qte <> 0 LIMIT -1 OFFSET 0")
            .arg(rep, S, data::sales_slice_condition(QStringLiteral("h")));
    // Each level is read once per row ("LIMIT -1 OFFSET 0" keeps SQLite from folding it into
    // the next): the rounded net and purchase price, then the amounts built on them, each
    // rounded as it is stored. The gross is the line's amount at its price on every line, worked
    // out as the line works out its own amount: a priced line's fac_px excludes VAT whatever
    // fac_tar says of the card's price.
    const QString level2 =
        QStringLiteral("SELECT k.*, (CASE WHEN coalesce(k.rem, 0) = 0 THEN %1 WHEN coalesce(k.lht, 0) = 0 THEN 0 "
                       "ELSE %2 END) AS net, %3 AS pu FROM (%4) k LIMIT -1 OFFSET 0")
            .arg(com_round(QStringLiteral("coalesce(k.lht, 0)")),
                 com_round(QStringLiteral("k.lht * (100 - k.rem) / 100")),
                 com_round(QStringLiteral("coalesce(k.pa, 0)")), level1);
    // The purchase amount multiplies the quantity by the price already rounded to cents. With a
    // quantity of 3 and a price of 20.456, pu is 20.46 and achat 61.38; rounding only at the end
    // would give 61.37. A line amount of 100 with a header discount of 10 gives a net of 90.
    const QString level3 =
        QStringLiteral("SELECT k2.*, %1 AS brut, (CASE WHEN k2.pu = 0 THEN 0 ELSE %2 END) AS achat "
                       "FROM (%3) k2 LIMIT -1 OFFSET 0")
            .arg(data::line_amount_sql(QStringLiteral("coalesce(k2.px, 0)"), QStringLiteral("k2.qte")), com_round(QStringLiteral("k2.qte * k2.pu")),
                 level2);
    // The margin is the difference of two rounded amounts, 90 - 61.38 = 28.62 in the example
    // above. It is rounded again because a subtraction of binary fractions can leave a tiny
    // remainder.
    const QString level4 = QStringLiteral("SELECT k3.*, %1 AS marge FROM (%2) k3 LIMIT -1 OFFSET 0")
                               .arg(com_round(QStringLiteral("k3.net - k3.achat")), level3);
    // Margin as a percentage of the net: 100 * 28.62 / 90 gives 31.8. A zero net is caught first,
    // as SQLite returns Null for a division by zero and the column would then be Null instead of
    // 0.
    const QString pourc = QStringLiteral("(CASE WHEN k4.net = 0 OR k4.marge = 0 THEN 0 ELSE %1 END)")
                              .arg(com_round(QStringLiteral("100 * k4.marge / k4.net")));
    // The two column lists are matched by position, so a column added to one needs its value at
    // the same place in the other. The line's number is written twice, to sta_no and to sta_nbl.
    // ORDER BY makes the rows of a statement go in by invoice and then by line, and select_rows
    // later uses that rowid order to settle ties.
    return QStringLiteral(
               "INSERT INTO %1 (sta_aa, sta_no, sta_lg, sta_imm, sta_ref, sta_li1, sta_li2, sta_id1, sta_id2, sta_pvt, "
               "sta_typ, sta_ste, sta_dst, sta_dpr, sta_qte, sta_pa, sta_px, sta_remx, sta_pv, sta_ht, sta_tva, sta_clt, "
               "sta_nho, sta_tip, sta_dep, sta_tar, sta_ttc, sta_nbl, sta_cpt, sta_fimm, sta_fref, sta_imp, sta_datf, "
               "sta_mon, sta_eur, sta_rep, sta_mac, sta_rem, sta_chr, sta_fam, sta_fou, sta_crp, sta_cdf, sta_nom, "
               "sta_cp, sta_vil, sta_net, sta_brut, sta_achat, sta_marge, sta_pourc) "
               "SELECT aa, no, lg, imm, ref, li1, li2, id1, id2, pvt, typ, ste, dst, dpr, qte, pa, px, remx, pv, lht, tva, "
               "clt, nho, tip, dep, tar, ttc, no, cpt, fimm, fref, imp, datf, mon, eur, rep, 'EUR', rem, chr, fam, fou, "
               "crp, cdf, nom, cp, vil, net, brut, achat, marge, %2 FROM (%3) k4 ORDER BY ha, hno, lrow")
        .arg(target, pourc, level4);
}

// Takes the definition from the registry, so that the index has one description only. If the
// registry has no index of that name, the list is empty and none is created.
std::vector<db::IndexDef> commission_indexes() {
    std::vector<db::IndexDef> out;
    for (const db::IndexDef& index : data::registry().table(QStringLiteral("tri.mdb"), QStringLiteral("statd"))->indexes)
        if (index.name == QLatin1String("idx_statd_rep_clt")) out.push_back(index);
    return out;
}

// Returns the number of invoice headers found in both sources, not the number of rows written.
// headersPerSlice sets how many invoices one statement reads: smaller slices mean shorter waits
// for other desks and more statements.
int rebuild_statd(const db::Database& tri, const QString& dataFolder, const QString& deb, const QString& fin,
                  int headersPerSlice, data::WorkBuild* built) {
    const db::RunLabel runLabel(QStringLiteral("la reconstruction des commissions"));
    const QDir data(dataFolder);
    const db::TableDef* statd = data::registry().table(QStringLiteral("tri.mdb"), QStringLiteral("statd"));
    // A missing file stops the rebuild first.
    auto mondrel = std::make_unique<db::Attached>(tri, data.filePath(QStringLiteral("mondrel.mdb")), QStringLiteral("com_m"));
    // The attachments are held by pointers so that they can be dropped before the end of the
    // function, in the first callback given to replace().
    auto current = std::make_unique<db::Attached>(tri, data.filePath(com_file(Source::Current)), QStringLiteral("com_v"));
    auto archive = std::make_unique<db::Attached>(tri, data.filePath(com_file(Source::Archive)), QStringLiteral("com_h"));
    // The master data copied, each table by one short read; then the invoices read in slices,
    // each slice by a statement of its own into a table of statd's layout without its indexes
    // (no transaction spans two slices, so that a desk saving an invoice waits for one slice at
    // most); then that table takes statd's place in one short transaction of "tri.mdb" alone.
    // Counted: the master data, each slice, statd replaced. On an error statd is as it was.
    com_snapshot_masters(tri, mondrel->name());
    // The order here is the order of filling, and slices[s] below belongs to sources[s]; both must
    // be walked with the same index.
    const std::pair<Source, QString> sources[] = {{Source::Current, current->name()}, {Source::Archive, archive->name()}};
    std::vector<data::SalesSlices> slices;
    // total starts at 2 for the master data and the final replacement. With 3 slices of current
    // invoices and 5 of archived ones, the progress counts 10 steps.
    int found = 0, total = 2;
    for (const auto& [source, schema] : sources) {
        slices.push_back(data::sales_slices(tri, schema, deb, fin, headersPerSlice));
        found += slices.back().headers;
        total += static_cast<int>(slices.back().slices.size());
    }
    // The bar can be made only now, as its length depends on the slices of both sources. The
    // master data is already copied at this point, so its step is counted at once.
    ui::Progress progress(QStringLiteral("Reconstruction des commissions"), total);
    progress.step();
    data::ShadowTable build(tri, *statd, kComBuild);
    // The stamp carries the period in its label and goes on the build table before any row is
    // written; the same value is handed to the caller at the end.
    const data::WorkBuild stamp = data::new_work_build(QFileInfo(tri.path()).absolutePath(),
                                                       QStringLiteral("commissions du %1 au %2").arg(deb, fin));
    build.stampAs(stamp);
    for (size_t s = 0; s < std::size(sources); ++s)
        build.fill(rebuild_statement(sources[s].first, sources[s].second, build.target()), slices[s], deb, fin, progress);
    build.replace(
        [&] {
            // Detaches the three databases in the reverse order of their attachment, leaving
            // "tri.mdb" as the only file concerned by the replacement.
            archive.reset();
            current.reset();
            mondrel.reset();
        },
        [&] {
            // The index is created on the name "statd", not on the build table, which was filled
            // without it.
            for (const db::IndexDef& index : commission_indexes()) tri.createIndex(QStringLiteral("statd"), index);
        });
    progress.step();
    // Filled only when everything above has succeeded; an exception leaves the caller's value
    // untouched. A null pointer means the caller does not want the stamp.
    if (built) *built = stamp;
    return found;
}

// ---- Rates ------------------------------------------------------------------------------------

namespace {
// The separator character keeps the two codes apart: "A" with "BC" and "AB" with "C" would
// otherwise give the same key. Upper case makes the lookup ignore case, so loading and lookup must
// both go through this function.
QString com_rate_key(const QString& rep, const QString& family) { return rep.toUpper() + QLatin1Char('\x1f') + family.toUpper(); }
}  // namespace

// Reads the whole rate table into memory once, so printing runs no query per article. When a
// representative and family appear twice, the row with the lowest rowid wins. A Null rate reads as
// 0.
Rates::Rates(const db::Database& mondrel) {
    db::Recordset rs = mondrel.openRecordset(QStringLiteral("select c_rep, c_ref, c_tau from strtauxrep order by rowid"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString key = com_rate_key(rs.value(0).toString(), rs.value(1).toString());
        if (!rates_.contains(key)) rates_.insert(key, rs.value(2).toDouble());
    }
}

// Looks for the family's own rate, then for the representative's 'ZZZ' rate, then falls back to 0.
// A stored 0 counts as a rate: with family "A10" at 0 and 'ZZZ' at 5, "A10" gets 0 and a family
// without a row gets 5.
double Rates::rate(const QString& rep, const QString& family) const {
    const auto own = rates_.constFind(com_rate_key(rep, family));
    if (own != rates_.cend()) return *own;
    return rates_.value(com_rate_key(rep, QStringLiteral("ZZZ")), 0.0);
}

// ---- Print ------------------------------------------------------------------------------------

db::Recordset select_rows(const db::Database& tri, const PrintRequest& r) {
    QString sql = QStringLiteral("select sta_rep, sta_clt, sta_nom, sta_chr, sta_fam, sta_ref, sta_li1, sta_li2, sta_qte, "
                                 "sta_net from statd");
    QVariantList params;
    // The full range leaves the condition out instead of testing it, since the comparison is made
    // on text: a code such as "ABC" sorts after "999" and a Null code satisfies no comparison, so
    // both would be missing from a complete listing.
    if (!(r.repDeb == QLatin1String("000") && r.repFin == QLatin1String("999"))) {
        sql += QStringLiteral(" where sta_rep >= ? and sta_rep <= ?");
        params << r.repDeb << r.repFin;
    }
    // The printer starts a new group whenever a value changes from one row to the next. Without
    // this order, the same client or surgeon would come out several times with partial totals.
    sql += QStringLiteral(" order by sta_rep, sta_clt, sta_chr, sta_fam, sta_ref, rowid");
    return tri.openRecordset(sql, params);
}

namespace {

// Totals of one level, added into the level above once printed. Commissions are summed unrounded,
// so two articles at 0.004 each print as 0.00 while their total of 0.008 prints as 0.01.
struct Sums {
    double qte = 0, net = 0, com = 0;
    void add(const Sums& o) {
        qte += o.qte;
        net += o.net;
        com += o.com;
    }
};

// One statd row as the print reads it.
struct ComRow {
    QString rep, clt, nom, chr, fam, ref, li1, li2;
    double qte = 0, net = 0;
};

// Lays out the listing on a printer it does not own. pos_ is the height of the last thing printed,
// and the x_ members hold the current group, which both same() and the page header read. They must
// therefore be updated before any call that may start a page.
class CommissionPrinter {
public:
    CommissionPrinter(print::Printer& p, const db::Database& mondrel, const PrintRequest& r)
        : p_(p), rates_(mondrel), r_(r) {
        // Loads the names of representatives ('R') and surgeons ('H') in one query. The first row
        // of a code wins. Keys are in upper case, and name() must build them the same way.
        db::Recordset rs = mondrel.openRecordset(
            QStringLiteral("select cod_par, num_par, lib_par from strparam where cod_par in ('R', 'H') order by rowid"));
        for (; !rs.eof(); rs.moveNext()) {
            const QString key = rs.value(0).toString().toUpper() + QLatin1Char('\x1f') + rs.value(1).toString().toUpper();
            if (!names_.contains(key)) names_.insert(key, rs.value(2).toString());
        }
    }

    // One index walks all the rows and moves forward only in the innermost loop; the outer loops
    // just detect which group has ended. After each total the end of the data is tested, which
    // avoids a blank last page. With no rows nothing is printed, not even a header.
    void run(std::vector<ComRow>& rows) {
        rows_ = &rows;
        pos_ = kNoPage;
        size_t i = 0;
        const size_t n = rows.size();
        while (i < n) {
            x_rep = rows[i].rep;
            x_nom_rep = name("R", x_rep);
            Sums rep;
            while (i < n && rows[i].rep == x_rep) {
                x_cli = rows[i].clt;
                x_nom_cli = rows[i].nom;
                Sums cli;
                while (i < n && same(i, 2)) {
                    Sums chr;
                    x_chr = rows[i].chr;
                    x_nom_chr = name("H", x_chr);
                    // Near the foot of a page, or before the first header, page_check() prints a
                    // header that already names the surgeon, so no box is needed. Elsewhere the
                    // box separates him from the previous one: from 5000 it spans 5200 to 5900,
                    // its text sits at 5500, and pos_ ends at 5800.
                    if (pos_ > kThreshold) {
                        page_check();
                    } else {
                        p_.setFontBold(true);
                        pos_ += 200;
                        p_.box(0, pos_, 11500, pos_ + 700);
                        pos_ += 300;
                        p_.setFontSize(10);
                        text(0, pos_, QStringLiteral("Chirurgien : ") + x_chr + QLatin1Char(' ') + x_nom_chr);
                        p_.setFontSize(8);
                        pos_ += 300;
                    }
                    p_.setFontBold(false);
                    while (i < n && same(i, 3)) {
                        page_check();
                        const ComRow& first = rows[i];
                        pos_ += 300;
                        text(50, pos_, first.ref);
                        text(1600, pos_, first.li1);
                        if (!first.li2.trimmed().isEmpty()) {
                            pos_ += 200;
                            text(1600, pos_, first.li2);
                        }
                        Sums group;
                        // Rows of one reference are merged into one printed line under the family
                        // of the first. That is enough because the rebuild looks the family up by
                        // reference. Both values are copied because i moves on before the family
                        // is used.
                        const QString ref = first.ref, fam = first.fam;
                        while (i < n && same(i, 3) && rows[i].ref == ref) {
                            group.qte += rows[i].qte;
                            group.net += rows[i].net;
                            ++i;
                        }
                        const double rate = rates_.rate(x_rep, fam);
                        // The rate is a percentage: a net of 200 at 5 gives 10. A negative net
                        // gives a negative commission, which lowers the totals.
                        group.com = group.net == 0 || rate == 0 ? 0 : group.net * (rate / 100);
                        // The figures are printed at the current pos_, so they stand beside the
                        // second description line when the article has one.
                        text(5700, pos_, fam);
                        right(7200, pos_, ui::format_number(group.qte, 2));
                        right(8400, pos_, ui::format_number(group.net, 2));
                        right(9600, pos_, ui::format_number(rate, 2));
                        right(11000, pos_, ui::format_number(group.com, 2));
                        chr.add(group);
                        if (i >= n) break;
                        page_check();
                    }
                    // Each total is checked against the foot of the page, so that none is cut.
                    page_check();
                    total(200, QStringLiteral("TOTAL CHIRURGIEN ") + x_nom_chr, chr);
                    cli.add(chr);
                    if (i >= n) break;
                }
                page_check();
                total(300, QStringLiteral("TOTAL CLIENT ") + x_nom_cli, cli);
                rep.add(cli);
                if (i >= n) break;
                // Each further client of the same representative starts on a new page. The header
                // is not printed here, because x_cli still names the client just finished; setting
                // pos_ to kNoPage leaves it to the next page_check(), after the names have
                // changed.
                if (rows[i].rep == x_rep) {
                    p_.newPage();
                    pos_ = kNoPage;
                }
            }
            page_check();
            total(300, QStringLiteral("TOTAL REPRESENTANT ") + x_nom_rep, rep);
            if (i >= n) break;
            p_.newPage();
            pos_ = kNoPage;
        }
    }

private:
    // Marks a page that is open but has no header yet. It must stay above kThreshold so that
    // page_check() reacts to it. The test by equality is reliable because the value is assigned as
    // it is and not computed.
    static constexpr double kNoPage = 99999;
    // Last height at which printing goes on without a new page. An article starting from 14300
    // prints at 14600 and its second line at 14800, above the frame's lower edge at 15000.
    static constexpr double kThreshold = 14300;  // x_nblig

    // Compares the row with the current representative, then the client from level 2 and the
    // surgeon from level 3. Each level includes those above it, so the same surgeon under another
    // client begins a new group. The caller must make sure that i is within the rows.
    bool same(size_t i, int levels) const {
        const ComRow& r = (*rows_)[i];
        return r.rep == x_rep && (levels < 2 || r.clt == x_cli) && (levels < 3 || r.chr == x_chr);
    }
    // An unknown code gives an empty name, and the code is then printed alone.
    QString name(const char* list, const QString& code) const {
        return names_.value(QString::fromLatin1(list) + QLatin1Char('\x1f') + code.toUpper());
    }
    void text(double x, double y, const QString& s) {
        p_.setCurrentX(x);
        p_.setCurrentY(y);
        p_.printInline(s);
    }
    // The width is measured in the font in force at the time, so size and weight must be set
    // before the call for the columns to line up.
    void right(double edge, double y, const QString& s) { text(edge - p_.textWidth(s), y, s); }

    // Draws a box 700 high with its text at the distance down from its top, and leaves pos_ on the
    // text. From 5000 with down at 200, the box spans 5500 to 6200 and the text sits at 5700, so a
    // total that follows begins at 6200, just under it. Bold stays on afterwards; run() turns it
    // off before the next articles.
    void total(double down, const QString& label, const Sums& s) {
        p_.setFontBold(true);
        pos_ += 500;
        p_.box(0, pos_, 11500, pos_ + 700);
        pos_ += down;
        text(50, pos_, label);
        right(7200, pos_, ui::format_number(s.qte, 2));
        right(8400, pos_, ui::format_number(s.net, 2));
        right(11000, pos_, ui::format_number(s.com, 2));
    }

    // Does nothing while there is room. Past the threshold it starts a page and prints the header;
    // on a page already open without a header it prints the header only, as a second newPage()
    // would leave a blank sheet. Printing resumes at 1000, the lower edge of the column titles.
    void page_check() {
        if (pos_ <= kThreshold) return;
        if (pos_ != kNoPage) p_.newPage();
        header();
        pos_ = 1000;
    }

    // entete_commissions
    void header() {
        p_.setFontName(QStringLiteral("Courier New"));
        p_.setForeColor(Qt::black);
        p_.setFontBold(true);
        p_.setFontSize(10);
        text(20, 0, QStringLiteral("COMMISSIONS REPRESENTANTS") + QStringLiteral(" Du ") + r_.debText + QStringLiteral(" au ") +
                        r_.finText + QStringLiteral("  N° : ") + x_rep + QLatin1Char(' ') + x_nom_rep);
        p_.setFontSize(8);
        text(10000, 0, QStringLiteral("Page : "));
        text(11000, 0, QString::number(p_.page()));
        p_.setFontSize(10);
        text(0, 200, QStringLiteral("client : ") + x_cli + QLatin1Char(' ') + x_nom_cli);
        p_.setFontSize(8);
        text(0, 600, QStringLiteral("Chirurgien : ") + x_chr + QLatin1Char(' ') + x_nom_chr);
        const std::pair<double, const char*> columns[] = {
            {5700, "Fam"}, {6300, "Quantité"}, {7600, "CA"}, {9100, "Taux"}, {9900, "Mt Comm"}};
        for (const auto& [x, caption] : columns) text(x, 800, QString::fromUtf8(caption));
        // The first box holds the column titles and the second the lines down to 15000. The
        // vertical rules must surround the right edges used for the figures: quantities end at
        // 7200, between the rules at 6200 and 7400, and commissions at 11000, after the last rule
        // at 9730.
        p_.box(0, 500, 11500, 1000);
        p_.box(0, 1000, 11500, 15000);
        for (double x : {5600.0, 6200.0, 7400.0, 8600.0, 9730.0}) p_.line(x, 500, x, 15000);
        // Returns to the plain size 8 that article lines expect, since a header can be printed in
        // the middle of a group.
        p_.setFontBold(false);
        p_.setFontSize(8);
    }

    print::Printer& p_;
    Rates rates_;
    // Held by reference, so the request must outlive the printer object; print_commissions uses
    // that object within a single expression.
    const PrintRequest& r_;
    QHash<QString, QString> names_;
    std::vector<ComRow>* rows_ = nullptr;
    double pos_ = kNoPage;
    QString x_rep, x_nom_rep, x_cli, x_nom_cli, x_chr, x_nom_chr;
};

}  // namespace

// Expects the rows in the order given by select_rows. They are all read into memory first because
// run() looks at the row after the current one to decide on totals and page breaks.
void print_commissions(print::Printer& p, db::Recordset& rs, const db::Database& mondrel, const PrintRequest& r) {
    std::vector<ComRow> rows;
    // Field positions are looked up once by name rather than for each row. The first eight are the
    // texts, in the same order as the pointers in the loop below, followed by quantity and net;
    // both lists must change together.
    const int c[10] = {rs.fieldIndex(QStringLiteral("sta_rep")), rs.fieldIndex(QStringLiteral("sta_clt")),
                       rs.fieldIndex(QStringLiteral("sta_nom")), rs.fieldIndex(QStringLiteral("sta_chr")),
                       rs.fieldIndex(QStringLiteral("sta_fam")), rs.fieldIndex(QStringLiteral("sta_ref")),
                       rs.fieldIndex(QStringLiteral("sta_li1")), rs.fieldIndex(QStringLiteral("sta_li2")),
                       rs.fieldIndex(QStringLiteral("sta_qte")), rs.fieldIndex(QStringLiteral("sta_net"))};
    // Starts again from the first row, so a recordset the caller has already moved through is
    // still printed in full.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ComRow row;
        QString* texts[8] = {&row.rep, &row.clt, &row.nom, &row.chr, &row.fam, &row.ref, &row.li1, &row.li2};
        for (int k = 0; k < 8; ++k) *texts[k] = rs.value(c[k]).toString();
        row.qte = rs.value(c[8]).toDouble();
        row.net = rs.value(c[9]).toDouble();
        rows.push_back(std::move(row));
    }
    CommissionPrinter(p, mondrel, r).run(rows);
}

}  // namespace kv::documents::commissions
