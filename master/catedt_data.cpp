// The purchase catalogue's data side: the selection, the discount recomputation, the rows of
// the discount edition and the CSV export.
#include "data/csv.h"
#include "master/QV_catedt.h"
#include "platform/ui/numbers.h"

#include <QDate>
#include <QDir>

namespace kv::master::catedt {

double discount_rate(double purchase, double sale) {
    const double rate = ui::round_money((sale - purchase) / sale * 100);
    return rate == 1.0 ? 0.0 : rate;
}

db::Recordset select_rows(const db::Database& fouach, const Selection& s) {
    const QString order = s.byReference ? QStringLiteral("fouach_ref, fouach_fou") : QStringLiteral("fouach_fou, fouach_ref");
    if (s.supplier.isNull())
        return fouach.openRecordset(QStringLiteral("select * from strfouach order by %1, rowid").arg(order));
    return fouach.openRecordset(QStringLiteral("select * from strfouach where fouach_fou = ? order by %1, rowid").arg(order),
                                {s.supplier});
}

int recompute_discounts(const db::Database& fouach, const db::Database& mondrel, const Selection& s) {
    // The articles are read first; the catalogue rows are then rewritten in one transaction, so
    // that a failure leaves every row as it was.
    struct Article {
        QVariant sale, family;
    };
    QHash<QString, Article> articles;
    for (db::Recordset a = mondrel.openRecordset(QStringLiteral("select art_ref, art_pv1, art_fam from strarticle"));
         !a.eof(); a.moveNext())
        articles.insert(a.text("art_ref").toUpper(), {a.value("art_pv1"), a.value("art_fam")});
    return db::in_transaction(fouach, [&] {
        db::Recordset rows = select_rows(fouach, s);
        int n = 0;
        for (; !rows.eof(); rows.moveNext()) {
            double rate = 0, sale = 0;
            QString family = QStringLiteral("INC");
            const auto it = articles.constFind(rows.text("fouach_ref").toUpper());
            if (it != articles.cend()) {
                // An article without a family is counted with the references of no article.
                if (!it->family.isNull() && !it->family.toString().isEmpty()) family = it->family.toString();
                const QVariant pa = rows.value("fouach_pa");
                if (!pa.isNull() && !it->sale.isNull() && it->sale.toDouble() != 0) {
                    sale = it->sale.toDouble();
                    rate = discount_rate(pa.toDouble(), sale);
                }
            }
            fouach.execute(QStringLiteral("update strfouach set fouach_taux = ?, fouach_pv = ?, fouach_fam = ? where rowid = ?"),
                           {rate, sale, family.toUpper(), rows.rowId()});
            ++n;
        }
        return n;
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
