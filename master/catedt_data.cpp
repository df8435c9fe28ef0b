// The purchase catalogue's data side: the selection, the discount recomputation, the rows of
// the discount edition and the CSV export.
#include "data/csv.h"
#include "master/QV_catedt.h"
#include "platform/ui/numbers.h"

#include <QDate>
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

int recompute_discounts(const db::Database& fouach, const db::Database& mondrel, const Selection& s) {
    // The articles are read first; the catalogue rows are then rewritten in one transaction, so
    // that a failure leaves every row as it was.
    struct Article {
        QVariant sale, family;
    };
    QHash<QString, Article> articles;
    mondrel.forEachRow(QStringLiteral("select art_ref, art_pv1, art_fam from strarticle"), {},
                       [&](const QStringList&, const QVariantList& v) {
                           articles.insert(v.value(0).toString().toUpper(), {v.value(1), v.value(2)});
                       });
    return db::in_transaction(fouach, [&] {
        // The rows read once forward, then each rewritten through one statement: the order of
        // the rewrites changes nothing.
        struct Row {
            qint64 id;
            QString reference;
            QVariant purchase;
        };
        std::vector<Row> rows;
        const RowFilter f = row_filter(s);
        fouach.forEachRow(QStringLiteral("select rowid, fouach_ref, fouach_pa from strfouach") + f.where, f.params,
                          [&](const QStringList&, const QVariantList& v) {
                              rows.push_back({v.value(0).toLongLong(), v.value(1).toString(), v.value(2)});
                          });
        const db::Statement update =
            fouach.prepare(QStringLiteral("update strfouach set fouach_taux = ?, fouach_pv = ?, fouach_fam = ? where rowid = ?"));
        for (const Row& r : rows) {
            double rate = 0, sale = 0;
            QString family = QStringLiteral("INC");
            const auto it = articles.constFind(r.reference.toUpper());
            if (it != articles.cend()) {
                // An article without a family is counted with the references of no article.
                if (!it->family.isNull() && !it->family.toString().isEmpty()) family = it->family.toString();
                if (!r.purchase.isNull() && !it->sale.isNull() && it->sale.toDouble() != 0) {
                    sale = it->sale.toDouble();
                    rate = discount_rate(r.purchase.toDouble(), sale);
                }
            }
            update.execute({rate, sale, family.toUpper(), r.id});
        }
        return static_cast<int>(rows.size());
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
