// The purchase catalogue's data side: the selection, the discount recomputation, the rows of
// the discount edition and the CSV export.
#include "data/csv.h"
#include "master/QV_catedt.h"
#include "platform/ui/numbers.h"

#include <QDate>
#include <sqlite3.h>
#include <QDir>
#include <vector>

namespace kv::master::catedt {

double discount_rate(double purchase, double sale) {
    const double rate = ui::round_money((sale - purchase) / sale * 100);
    return rate == 1.0 ? 0.0 : rate;
}

namespace {

// The rows of the selection: all of them, or one supplier's.
struct RowFilter {
    QString where;
    QVariantList params;
};
RowFilter row_filter(const Selection& s) {
    if (s.supplier.isNull()) return {};
    return {QStringLiteral(" where fouach_fou = ?"), {s.supplier}};
}

}  // namespace

db::Recordset select_rows(const db::Database& fouach, const Selection& s) {
    const QString order = s.byReference ? QStringLiteral("fouach_ref, fouach_fou") : QStringLiteral("fouach_fou, fouach_ref");
    const RowFilter f = row_filter(s);
    return fouach.openRecordset(QStringLiteral("select * from strfouach%1 order by %2, rowid").arg(f.where, order), f.params);
}

namespace {

// A value of a statement as the rows of a read give it: a number, a text, or null.
QVariant value_of(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    }
}

void result_text(sqlite3_context* c, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(c, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// An article's key: its reference in capitals (a null one as an empty text). A reference in
// plain ASCII, as nearly all are, is put in capitals byte by byte, as QString would.
void sql_key(sqlite3_context* c, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_TEXT) {
        const auto* text = sqlite3_value_text(a[0]);
        const int n = sqlite3_value_bytes(a[0]);
        QByteArray upper(reinterpret_cast<const char*>(text), n);
        bool ascii = true;
        for (char& ch : upper) {
            if (static_cast<unsigned char>(ch) >= 0x80 || ch == 0) {
                ascii = false;
                break;
            }
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - ('a' - 'A'));
        }
        if (ascii) {
            sqlite3_result_text(c, upper.constData(), n, SQLITE_TRANSIENT);
            return;
        }
    }
    result_text(c, value_of(a[0]).toString().toUpper());
}

// A row's sale price and discount rate come from its article's sale price when the row has a
// purchase price and the article a sale price other than zero; else both are zero.
bool priced(sqlite3_value* purchase, sqlite3_value* sale) {
    return sqlite3_value_type(purchase) != SQLITE_NULL && sqlite3_value_type(sale) != SQLITE_NULL &&
           value_of(sale).toDouble() != 0;
}
void sql_rate(sqlite3_context* c, int, sqlite3_value** a) {
    sqlite3_result_double(c, priced(a[0], a[1]) ? discount_rate(value_of(a[0]).toDouble(), value_of(a[1]).toDouble()) : 0.0);
}
void sql_sale(sqlite3_context* c, int, sqlite3_value** a) {
    sqlite3_result_double(c, priced(a[0], a[1]) ? value_of(a[1]).toDouble() : 0.0);
}
// The row's family: its article's in capitals, "INC" for an article without one.
void sql_family(sqlite3_context* c, int, sqlite3_value** a) {
    const QVariant family = value_of(a[0]);
    result_text(c, family.isNull() || family.toString().isEmpty() ? QStringLiteral("INC") : family.toString().toUpper());
}

}  // namespace

int recompute_discounts(const db::Database& fouach, const db::Database& mondrel, const Selection& s) {
    // One statement over the rows of the selection, each finding its article by its reference in
    // capitals (the last article of a reference standing for it); the rules of each value are the
    // functions above. The statement runs in one transaction: a failure leaves every row as it
    // was. A reference of no article takes no price, no rate and the family "INC".
    fouach.defineFunction(QStringLiteral("kv_cat_key"), 1, &sql_key);
    fouach.defineFunction(QStringLiteral("kv_cat_rate"), 2, &sql_rate);
    fouach.defineFunction(QStringLiteral("kv_cat_sale"), 2, &sql_sale);
    fouach.defineFunction(QStringLiteral("kv_cat_family"), 1, &sql_family);
    const db::Attached articles(fouach, mondrel.path(), QStringLiteral("kv_cat_art"));
    return db::in_transaction(fouach, [&] {
        fouach.execute(QStringLiteral("create temp table if not exists kv_cat_articles (k text primary key, sale, family)"));
        fouach.execute(QStringLiteral("delete from temp.kv_cat_articles"));
        fouach.execute(QStringLiteral("insert or replace into temp.kv_cat_articles (k, sale, family) select "
                                      "kv_cat_key(art_ref), art_pv1, art_fam from kv_cat_art.strarticle order by rowid"));
        // Each row of the selection beside its article (none: a null price and family), its
        // three values worked out once, then written by its rowid.
        const RowFilter f = row_filter(s);
        const int rows = fouach.execute(
            QStringLiteral("update strfouach set fouach_taux = n.rate, fouach_pv = n.sale, fouach_fam = n.fam from (select "
                           "r.rowid as id, kv_cat_rate(r.fouach_pa, a.sale) as rate, kv_cat_sale(r.fouach_pa, a.sale) as "
                           "sale, kv_cat_family(a.family) as fam from strfouach r left join temp.kv_cat_articles a on a.k = "
                           "kv_cat_key(r.fouach_ref)%1) n where strfouach.rowid = n.id")
                .arg(QString(f.where).replace(QStringLiteral("fouach_fou"), QStringLiteral("r.fouach_fou"))),
            f.params);
        fouach.execute(QStringLiteral("delete from temp.kv_cat_articles"));
        return rows;
    });
}

db::Recordset discount_rows(const db::Database& fouach, const QString& supplier) {
    const QString order = QStringLiteral(" order by fouach_fam, fouach_ref, fouach_fou, rowid");
    if (supplier.isNull()) return fouach.openRecordset(QStringLiteral("select * from strfouach") + order);
    return fouach.openRecordset(
        QStringLiteral("select * from strfouach where fouach_fou = ? and coalesce(fouach_fam, '') <> 'INC'") + order,
        {supplier});
}

QString export_catalogue(const db::Database& fouach, const db::Database& mondrel, const Selection& s,
                         const QString& dataFolder, const QDate& today, int* count, QString* error) {
    using data::csv::Cell;
    const QString path =
        QDir(dataFolder).filePath(QStringLiteral("PA_REM_") + today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".csv"));
    const data::csv::Row header{"ref_article", "code_fournisseur", "nom_fournisseur", "ref_fournisseur", "famille",
                                "prix_achat",  "remise",           "prix_vente",      "libelle_article"};
    auto number = [](const QVariant& v) { return v.isNull() ? Cell(QString()) : Cell::number(v.toDouble()); };
    std::vector<data::csv::Row> lines;
    for (db::Recordset rs = select_rows(fouach, s); !rs.eof(); rs.moveNext()) {
        const QVariant label = mondrel.scalar(QStringLiteral("select coalesce(art_li1, '') from strarticle where art_ref = ?"),
                                              {rs.value("fouach_ref")});
        lines.push_back({rs.text("fouach_ref"), rs.text("fouach_fou"), rs.text("fouach_nom"), rs.text("fouach_code"),
                         rs.text("fouach_fam"), number(rs.value("fouach_pa")), number(rs.value("fouach_taux")),
                         number(rs.value("fouach_pv")), label.isValid() ? label.toString() : QStringLiteral("inconnu")});
    }
    if (count) *count = static_cast<int>(lines.size());
    if (!data::csv::write_file(path, header, lines, {}, error)) return QString();
    return path;
}

}  // namespace kv::master::catedt
