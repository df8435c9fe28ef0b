#include "purchasing/order_store.h"

#include "purchasing/order_numbering.h"
#include "purchasing/order_rules.h"

#include <QStringList>

namespace kv::purchasing {

void write_order_line(const db::Database& cdefou, const std::vector<QVariantMap>& rows, const QString& articleRef,
                      double onOrder, const std::function<void(const db::Database&)>& mark) {
    db::in_transaction(cdefou, [&] {
        for (const QVariantMap& row : rows) append_order_row(cdefou, QStringLiteral("strcdel"), row);
        if (!articleRef.isEmpty()) change_on_order(cdefou, QStringLiteral("m.strarticle"), articleRef, onOrder);
        if (mark) mark(cdefou);
    });
}

double order_lines_total(const db::Database& cdefou, const QString& number, const QString& year) {
    return rounded(cdefou.scalar(QStringLiteral("select coalesce(sum(fac_ht), 0) from strcdel where fac_no = ? and "
                                                "fac_aa = ? and fac_lg <> '000' and fac_ref <> 'TX'"),
                                 {number, year})
                       .toDouble());
}

void write_order_footer(const db::Database& cdefou, const QString& number, const QString& year,
                        const QVariantMap& fields) {
    QStringList sets;
    QVariantList values;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        sets << it.key() + QStringLiteral(" = ?");
        values << it.value();
    }
    values << number << year;
    cdefou.execute(QStringLiteral("update strcdee set %1 where fac_no = ? and fac_aa = ?").arg(sets.join(QStringLiteral(", "))),
                   values);
}

}  // namespace kv::purchasing
