#include "purchasing/order_numbering.h"

#include "platform/db/db.h"

#include <QDir>
#include <QRegularExpression>

namespace kv::purchasing {

QString order_counter_file(const QString& droitZone, const QString& userAbr) {
    if (droitZone == QLatin1String("N")) return QStringLiteral("numerotation_frs.mdb");
    return QStringLiteral("numerotation_frs_") + userAbr + QStringLiteral(".mdb");
}

OrderNumber take_order_number(const QString& dataFolder, const QString& droitZone, const QString& userAbr,
                              const QString& year) {
    OrderNumber r;
    // The abbreviation becomes part of a file name: letters and digits only.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9]{1,3}$"));
    if (droitZone != QLatin1String("N") && !safe.match(userAbr).hasMatch()) {
        r.status = OrderNumber::Status::BadCounter;
        return r;
    }
    r.file = order_counter_file(droitZone, userAbr);
    db::Database counter = db::Database::open(QDir(dataFolder).filePath(r.file), db::OpenMode::Exclusive);
    auto rs = counter.openRecordset(
        QStringLiteral("select rowid, doc_num from strnumero where doc_typ = 'FRS' and doc_aa = ? order by rowid limit 1"),
        {year});
    if (rs.eof()) {
        rs.close();
        counter.close();
        r.status = OrderNumber::Status::NotSet;
        return r;
    }
    const qlonglong next = rs.text(QStringLiteral("doc_num")).trimmed().toLongLong() + 1;
    r.number = QStringLiteral("%1").arg(next, 6, 10, QChar(u'0'));
    const QVariant row = rs.value(QStringLiteral("rowid"));
    rs.close();
    counter.execute(QStringLiteral("update strnumero set doc_num = ? where rowid = ?"), {r.number, row});
    counter.close();
    r.status = OrderNumber::Status::Given;
    return r;
}

}  // namespace kv::purchasing
