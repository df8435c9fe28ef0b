#include "data/coded_lists.h"

namespace kv::data {

namespace {
QString without_trailing_blanks(QString code) {
    while (!code.isEmpty() && code.back().isSpace()) code.chop(1);
    return code;
}
}  // namespace

db::Recordset list_entry(const db::Database& d, const QStringList& lists, const QString& code) {
    const QString bare = without_trailing_blanks(code);
    QVariantList params;
    QStringList marks;
    for (const QString& list : lists) {
        params << list;
        marks << QStringLiteral("?");
    }
    // A blank code is in no list: bound as NULL it matches no row.
    params << (bare.isEmpty() ? QVariant() : QVariant(bare));
    const QString which =
        lists.isEmpty() ? QString() : QStringLiteral("cod_par in (%1) and ").arg(marks.join(QStringLiteral(", ")));
    return d.openRecordset(
        // Without its blanks the code is compared as the field is, whatever the case.
        QStringLiteral("select * from strparam where %1rtrim(num_par) = ? collate nocase order by rowid limit 1").arg(which),
        params);
}

db::Recordset list_entry(const db::Database& d, const QString& list, const QString& code) {
    return list_entry(d, QStringList{list}, code);
}

std::optional<QString> list_label(const db::Database& d, const QString& list, const QString& code) {
    const db::Recordset rs = list_entry(d, list, code);
    if (rs.eof()) return std::nullopt;
    return rs.text(QStringLiteral("lib_par"));
}

bool list_holds(const db::Database& d, const QString& list, const QString& code) {
    return list_label(d, list, code).has_value();
}

}  // namespace kv::data
