// Client documents of the demonstration company: proformas, client orders, transfer and
// delivery notes, invoices and a credit note of the current year, numbered by the company's
// counters, and archived documents of the year before. Every document is written as the
// window stores one: its header row, the placeholder line "000" and its lines, for the demo's
// own clients and articles, with the totals of its lines.
#include "data/installation.h"
#include "data/numbering.h"
#include "documents/QV_facges.h"
#include "documents/facges_header_rules.h"
#include "documents/line_pricing.h"
#include "platform/db/db.h"

#include <QDate>
#include <QDir>
#include <algorithm>
#include <cmath>

namespace kv::documents {

namespace {

// A negative quantity makes the line's amounts in write() negative too, which is how a credit note
// is entered.
struct DemoDocLine {
    const char* ref;
    double qte;
    double remx;  // discount in percent
};

// One document as plain literals. `refc` and `pat` must point to a text, empty for none, as
// write() reads the first character of `refc` without a null test. Rows of `lines` left out of an
// initialiser are zero-filled by the language, so their `ref` is null and write() passes over
// them; a document may have no line at all.
struct DemoDoc {
    const char* kind;    // the kind whose database holds it
    const char* client;
    int month, day;      // in the year of the documents
    const char* refc;    // the client's order reference
    const char* pat;     // patient
    bool transferred;
    DemoDocLine lines[3];  // unused rows have no reference
};

// Rounds to two decimals, halves away from zero. The small push on the hundredfold value makes up
// for halves that binary fractions hold a little too low: 1.005 * 100 comes to 100.49999999999999,
// which would round to 1.00, and with the push gives 1.01. The push takes the sign of the value,
// so that -1.005 gives -1.01 and a credit note mirrors its invoice.
double demo_docs_round(double v) { return std::round(v * 100.0 + (v >= 0 ? 1e-9 : -1e-9)) / 100.0; }

QString demo_docs_date(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Keeps the database of clients, articles and rates open from one document to the next, while each
// write() opens the database that the document's kind names.
class DemoDocWriter {
public:
    explicit DemoDocWriter(const data::InstallationPaths& paths)
        : paths_(paths), mondrel_(db::Database::open(QDir(paths.data).filePath(QStringLiteral("mondrel.mdb")))) {}

    // Writes one document under `number` in the database of `kind` (header row, placeholder
    // and lines, one transaction).
    void write(const DemoDoc& d, const QString& number, int year) {
        // An unknown kind or client leaves the document out without an error. The caller has
        // settled the number by then, so one taken from a counter stays unused in that case.
        const DocKind* k = doc_kind(QString::fromLatin1(d.kind));
        if (!k) return;
        db::Recordset c = mondrel_.openRecordset(QStringLiteral("select * from strclient where clt_cod = ?"),
                                                 {QString::fromLatin1(d.client)});
        if (c.eof()) return;
        // Never a date to come: early in the year the documents all carry today's date.
        const QDate date = std::min(QDate(year, d.month, d.day), QDate::currentDate());
        const QString aa = QString::number(year);
        const bool transfer = k->is("BTR") || k->is("BTH");
        const bool order = k->is("CDE");
        const db::Database file = db::Database::open(QDir(paths_.data).filePath(k->file));

        // Placeholder, lines and header are stored together or not at all. The header comes last
        // because it holds the totals, which are known only when the lines have been priced.
        db::in_transaction(file, [&] {
            // Sums of amounts already rounded per line, so the header's totals agree with its
            // lines; `n` counts the lines written, not the rows of the table.
            double totalHt = 0, totalTtc = 0;
            int n = 0;
            file.execute(QStringLiteral("insert into %1 (fac_aa, fac_no, fac_lg, fac_ref) values (?, ?, '000', '')")
                             .arg(k->line_table),
                         {aa, number});
            for (const DemoDocLine& l : d.lines) {
                if (!l.ref) continue;
                db::Recordset a = mondrel_.openRecordset(
                    QStringLiteral("select art_li1, art_li2, art_pv1, art_tva, art_nho, art_tar, art_cat, art_lpp, art_tip "
                                   "from strarticle where art_ref = ?"),
                    {QString::fromLatin1(l.ref)});
                // An article missing from the database drops its line before `n` moves on, so the
                // remaining lines keep consecutive numbers and the totals leave it out.
                if (a.eof()) continue;
                // The reimbursement codes the line carries, as the line's pricing takes them.
                const QString cat = a.text(QStringLiteral("art_cat"));
                // The category decides where the code comes from: "T" takes art_tip, "L" takes
                // art_lpp, and any other value, an empty one included, asks
                // several_reimbursement_codes for the article.
                const QString tip = cat == QLatin1String("T")   ? a.text(QStringLiteral("art_tip"))
                                    : cat == QLatin1String("L") ? a.text(QStringLiteral("art_lpp"))
                                                                : several_reimbursement_codes(mondrel_, QString::fromLatin1(l.ref));
                const double px = a.number(QStringLiteral("art_pv1"));
                const double rate = vat_rate(a.text(QStringLiteral("art_tva")));
                // Each step starts from the rounded result of the one before. A price of 19.99
                // less 10 % gives 17.99, ten of them 179.90 (the unrounded 17.991 would give
                // 179.91), and with a rate of 20 the amount becomes 215.88.
                const double pv = demo_docs_round(px * (1 - l.remx / 100.0));
                const double ht = demo_docs_round(pv * l.qte);
                const double ttc = demo_docs_round(ht * (1 + rate / 100.0));
                totalHt += ht;
                totalTtc += ttc;
                // The table name is spliced in because SQL takes no parameter there; it comes from
                // the kinds table, and the values are bound. The column list is left without its
                // closing bracket so that an order can add columns to it below.
                QString sql = QStringLiteral(
                    "insert into %1 (fac_aa, fac_no, fac_lg, fac_ref, fac_li1, fac_li2, fac_qte, fac_px, fac_remx, "
                    "fac_pv, fac_ht, fac_ttc, fac_tva, fac_clt, fac_nho, fac_tar, fac_dep, fac_nbl, fac_cpt, fac_pa, fac_tip")
                                  .arg(k->line_table);
                // In the order of the columns above, value for value; `++n` turns into "001",
                // "002" and so on. Texts and prices are copied from the article, so a later change
                // of the article leaves the line as it was.
                QVariantList values{aa, number, QString::number(++n).rightJustified(3, QLatin1Char('0')),
                                    QString::fromLatin1(l.ref), a.text(QStringLiteral("art_li1")),
                                    a.text(QStringLiteral("art_li2")), l.qte, px, l.remx, pv, ht, ttc,
                                    a.text(QStringLiteral("art_tva")), QString::fromLatin1(d.client),
                                    a.text(QStringLiteral("art_nho")), a.text(QStringLiteral("art_tar")),
                                    QStringLiteral("001"), QStringLiteral("000000"), QStringLiteral("N"),
                                    demo_docs_round(px * 0.55), tip};
                if (order) {
                    // Half of the order delivered, the rest still to deliver.
                    const double delivered = std::floor(l.qte / 2);
                    // Columns and values are extended in the same order. The quantity delivered is
                    // rounded down and the rest is the difference, so the two add up to the
                    // quantity ordered: 6 gives 3 and 3, and an odd 5 would give 2 and 3.
                    sql += QStringLiteral(", fac_liv, fac_ral, fac_datl");
                    values << delivered << l.qte - delivered << demo_docs_date(date.addDays(21));
                }
                // One question mark per value, counted from the list itself: 21 for an ordinary
                // line, 24 for an order's.
                sql += QStringLiteral(") values (") + QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                       QLatin1Char(')');
                file.execute(sql, values);
            }
            QString sql = QStringLiteral(
                "insert into %1 (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_nom_edt, fac_l1, fac_l2, fac_l3, "
                "fac_l4, fac_l5, fac_rep, fac_refc, fac_datc, fac_datf, tri_datf, fac_ech, fac_pat, fac_btr, "
                "fac_chr, fac_trs, fac_exp, fac_mon, fac_eur, fac_cpt, fac_blv, fac_rglt, fac_rem, fac_esc, "
                "fac_acpt, fac_port, fac_exo, fac_fco, fac_ht, fac_ttc")
                              .arg(k->header_table);
            // The client's payment mode, and the due date it gives.
            const QString rglt = c.text(QStringLiteral("clt_rgt")).isEmpty() ? QStringLiteral("01")
                                                                               : c.text(QStringLiteral("clt_rgt"));
            const QString exp = c.text(QStringLiteral("clt_exp")) == QLatin1String("O") ||
                                        c.text(QStringLiteral("clt_exp")) == QLatin1String("I")
                                    ? QStringLiteral("O")
                                    : QStringLiteral("N");
            // Also in column order. "ENT" in fac_lg marks the header row, by which the shipping
            // records and the due-date copy find it. The date is stored twice, as 04/02/2026 to be
            // shown and as 20260204, which sorts as text. The client's order is dated three days
            // earlier when there is a reference, else its date stays an empty mask. The payment
            // mode stored is the one the due date was computed with.
            QVariantList values{aa,
                                number,
                                QStringLiteral("ENT"),
                                QString::fromLatin1(d.client),
                                c.text(QStringLiteral("clt_nom")),
                                c.text(QStringLiteral("clt_nom")),
                                c.text(QStringLiteral("clt_l1")),
                                c.text(QStringLiteral("clt_l2")),
                                c.text(QStringLiteral("clt_l3")),
                                c.text(QStringLiteral("clt_l4")),
                                c.text(QStringLiteral("clt_l5")),
                                c.text(QStringLiteral("clt_rep")).isEmpty() ? QStringLiteral("000") : c.text(QStringLiteral("clt_rep")),
                                QString::fromLatin1(d.refc),
                                *d.refc ? demo_docs_date(date.addDays(-3)) : QStringLiteral("__/__/____"),
                                demo_docs_date(date),
                                date.toString(QStringLiteral("yyyyMMdd")),
                                payment_terms(mondrel_, rglt, demo_docs_date(date)).dueDate,
                                QString::fromLatin1(d.pat),
                                QString(),
                                QStringLiteral("000"),
                                QStringLiteral("COL"),
                                exp,
                                // A transfer note keeps its exit depot where the others keep the currency.
                                transfer ? QStringLiteral("001") : QStringLiteral("EUR"),
                                655957.0,
                                d.transferred ? QStringLiteral("T") : QStringLiteral("N"),
                                QStringLiteral("000000"),
                                rglt,
                                0.0,
                                0.0,
                                0.0,
                                0.0,
                                0.0,
                                QStringLiteral("N"),
                                demo_docs_round(totalHt),
                                demo_docs_round(totalTtc)};
            if (order) {
                sql += QStringLiteral(", fac_datl");
                values << demo_docs_date(date.addDays(21));
            }
            sql += QStringLiteral(") values (") + QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                   QLatin1Char(')');
            file.execute(sql, values);
        });
    }

    // The next number of the kind's counter for the year (its row made when missing).
    QString take(const DocKind& k, int year) {
        // Serves the kinds that have a counter: the archive kinds carry an empty `numbering`, so
        // their documents get a number from the caller instead.
        const QString counter = QDir(paths_.data).filePath(data::numbering_file(k.numbering));
        data::add_counter_row(counter, k.numbering, QString::number(year));
        data::NumberRequest r;
        r.dataFolder = paths_.data;
        r.kind = k.numbering;
        r.year = QString::number(year);
        return data::take_number(r);
    }

private:
    // The rate in percent, 20 and not 0.20, as write() divides it by 100. A code without a row
    // counts as 0, which makes the amount with tax equal to the one without.
    double vat_rate(const QString& code) {
        const QVariant v = mondrel_.scalar(QStringLiteral("select par1_tx from strparfac where par1_cde = ?"), {code});
        return v.isValid() ? v.toDouble() : 0.0;
    }

    data::InstallationPaths paths_;
    db::Database mondrel_;
};

}  // namespace

void fill_demo_documents(const data::InstallationPaths& paths) {
    DemoDocWriter writer(paths);
    const int year = QDate::currentDate().year();

    // This year's documents, numbered by the counters of their kind.
    const DemoDoc current[] = {
        {"DEV", "000001", 1, 8, "DEV-PARC-01", "", false, {{"HAN-CUP-52", 1, 0}, {"HAN-TIG-12", 1, 0}, {"HAN-TET-32", 1, 0}}},
        {"DEV", "000004", 1, 20, "", "", false, {{"GEN-PTG-T3", 2, 5}}},
        {"DEV", "000010", 2, 3, "AO-2026-14", "", false, {{"ANC-LAM-10", 10, 0}, {"ANC-RAP-12", 1, 0}}},
        {"DEV", "000007", 2, 11, "", "", true, {}},  // a withdrawn proforma: its header stays, "T"
        {"DEV", "000008", 2, 12, "KITS 2026", "", false, {{"HAN-KIT-52", 2, 0}, {"GEN-KIT-T3", 1, 0}}},
        {"CDE", "000002", 1, 15, "BC 88412", "", false, {{"GEN-UNI-T2", 2, 0}, {"GEN-ROT-35", 4, 0}}},
        {"CDE", "000008", 2, 9, "CMD-HPB-207", "", false, {{"HAN-INS-32", 6, 3}}},
        {"BTR", "000001", 1, 12, "", "", false, {{"ANC-GUI-GEN", 1, 0}, {"ANC-LAM-10", 5, 0}}},
        {"BTR", "000003", 2, 2, "", "", false, {{"ANC-LAM-10", 3, 0}}},
        {"LIV", "000005", 1, 18, "BL-ARRAS-3", "", false, {{"ANC-LAM-10", 20, 0}}},
        {"LIV", "000012", 2, 5, "SV-5512", "", false, {{"ANC-IMP-01", 1, 0}, {"ANC-LAM-10", 10, 0}}},
        {"LIV", "000002", 2, 16, "BC 88412", "", false, {{"ANC-GUI-GEN", 1, 0}}},
        {"FAC", "000001", 1, 9, "DEV-PARC-01", "BERNARD", true, {{"HAN-CUP-52", 1, 0}, {"HAN-TIG-12", 1, 0}}},
        {"FAC", "000003", 1, 25, "", "MOREAU", false, {{"GEN-PTG-T3", 1, 0}, {"GEN-ROT-35", 1, 0}}},
        {"FAC", "000010", 2, 4, "AO-2026-14", "", false, {{"ANC-LAM-10", 10, 0}, {"ANC-RAP-12", 2, 10}}},
        {"FAC", "000006", 2, 14, "", "", false, {{"ANC-IMP-01", 2, 0}}},
        // Reimbursed under three codes, and under a TIPS code.
        {"FAC", "000004", 2, 16, "REPRISE GENOU", "LEFEBVRE", false, {{"GEN-KIT-T3", 1, 0}, {"HAN-CIM-40", 2, 0}}},
        // A credit note: an invoice with negative quantities.
        // (dated no later than the delivery note invoiced after it, numbered after it)
        {"FAC", "000010", 2, 16, "AVOIR AO-2026-14", "", false, {{"ANC-LAM-10", -2, 0}}},
    };
    for (const DemoDoc& d : current) {
        // The kind is used without a null test, so each code in the table must be one of
        // doc_kinds() and have a counter.
        const DocKind* k = doc_kind(QString::fromLatin1(d.kind));
        writer.write(d, writer.take(*k, year), year);
    }

    // Last year's documents, moved to the archives with their numbers of that year.
    const DemoDoc archived[] = {
        {"BTH", "000001", 10, 6, "", "", true, {{"ANC-LAM-10", 4, 0}}},
        {"LIH", "000005", 9, 14, "BL-ARRAS-1", "", true, {{"ANC-LAM-10", 15, 0}}},
        {"LIH", "000012", 11, 3, "SV-4980", "", true, {{"ANC-IMP-01", 1, 0}}},
        {"FAH", "000003", 10, 21, "", "PETIT", true, {{"GEN-UNI-T2", 1, 0}}},
        {"FAH", "000004", 12, 2, "BC-ANJ-77", "", true, {{"ANC-RAP-12", 2, 0}, {"ANC-LAM-10", 10, 0}}},
    };
    // One series over the three archive kinds, as they have no counter: the transfer note gets
    // "000901", the delivery notes 902 and 903, the invoices 904 and 905.
    int archiveNumber = 0;
    for (const DemoDoc& d : archived)
        writer.write(d, QString::number(++archiveNumber + 900).rightJustified(6, QLatin1Char('0')), year - 1);
}

void fill_demo_price_grids(const data::InstallationPaths& paths) {
    const db::Database grille = db::Database::open(QDir(paths.data).filePath(QStringLiteral("grille.mdb")));
    // A table with any row in it is left alone, so grids already entered are kept and a second
    // call adds nothing.
    if (grille.scalar(QStringLiteral("select count(*) from strgrille")).toInt() > 0) return;
    // In the rows below exactly one of `taux` and `montant` is set and the other is -1, which is
    // stored as NULL. Zero is not negative and would be stored as 0.
    struct Row {
        const char *client, *clientName, *family, *familyName, *ref, *end, *refName;
        double taux, montant;  // a negative value: none
    };
    const Row rows[] = {
        {"000005", "POLYCLINIQUE DU NORD", "ZZZ", "Toutes familles", "GAMME", "", "Toute la gamme", 5, -1},
        {"000005", "POLYCLINIQUE DU NORD", "HAN", "Prothèses de hanche", "GAMME", "", "Toute la famille", 8, -1},
        {"000005", "POLYCLINIQUE DU NORD", "GEN", "Prothèses de genou", "GEN-ROT-35", "", "Insert rotatoire 35", -1, 130},
        {"000008", "HOPITAL PRIVE DE BRETAGNE", "ANC", "Ancillaires", "ANC-", "", "Références multiples", 12, -1},
    };
    // All rows or none: a half-filled table would pass the count test above at the next call and
    // stay incomplete.
    db::in_transaction(grille, [&] {
        for (const Row& r : rows)
            grille.execute(QStringLiteral("insert into strgrille (grille_client_cod, grille_client_nom, grille_fam_cod, "
                                          "grille_fam_nom, grille_ref_cod, grille_ref_fin, grille_ref_nom, grille_taux, "
                                          "grille_montant) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {QString::fromLatin1(r.client), QString::fromUtf8(r.clientName), QString::fromLatin1(r.family),
                            QString::fromUtf8(r.familyName), QString::fromLatin1(r.ref), QString::fromLatin1(r.end),
                            QString::fromUtf8(r.refName), r.taux < 0 ? QVariant() : QVariant(r.taux),
                            r.montant < 0 ? QVariant() : QVariant(r.montant)});
    });
}

}  // namespace kv::documents
