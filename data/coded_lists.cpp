#include "data/coded_lists.h"

namespace kv::data {

namespace {
QString without_trailing_blanks(QString code) {
    while (!code.isEmpty() && code.back().isSpace()) code.chop(1);
    return code;
}
}  // namespace

std::optional<QString> list_label(const db::Database& d, const QString& list, const QString& code) {
    const QString bare = without_trailing_blanks(code);
    if (bare.isEmpty()) return std::nullopt;
    const db::Recordset rs = d.openRecordset(
        // Without its blanks the code is compared as the field is, whatever the case.
        QStringLiteral("select ifnull(lib_par, '') as lib_par from strparam where cod_par = ? and "
                       "rtrim(num_par) = ? collate nocase order by rowid limit 1"),
        {list, bare});
    if (rs.eof()) return std::nullopt;
    return rs.text(QStringLiteral("lib_par"));
}

bool list_holds(const db::Database& d, const QString& list, const QString& code) {
    return list_label(d, list, code).has_value();
}

}  // namespace kv::data
