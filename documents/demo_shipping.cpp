// The demo company's shipping records, made from its transfer and delivery notes as the edition
// makes them when a note is first printed, some then taken in charge by the follow-up.
#include "documents/QV_expedition.h"

#include "data/installation.h"
#include "documents/expedition_records.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace kv::documents {

namespace {

// The record of one note: waiting, or with the dates of a note its operator did not send.
void expedition_demo_record(const db::Database& expedition, const QString& type, const db::Recordset& header,
                          bool sent) {
    const QString date = sent ? kShippingNoDate : QStringLiteral("01/01/2999");
    const QString key = sent ? kShippingNoDateKey : QStringLiteral("29990101");
    expedition.execute(
        QStringLiteral("insert into strexpedition (exp_type, exp_numero, exp_client, exp_nom, exp_l5, exp_date_fac, "
                       "exp_date_fac_tri, exp_date_charge, exp_date_charge_tri, exp_date_exp, exp_date_exp_tri, "
                       "exp_zone, exp_abr) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'ADM', 'GUV')"),
        {type, header.value(QStringLiteral("fac_no")), header.value(QStringLiteral("fac_clt")),
         header.value(QStringLiteral("fac_nom")), header.value(QStringLiteral("fac_l5")),
         header.value(QStringLiteral("fac_datf")), header.value(QStringLiteral("tri_datf")), date, key, date, key});
}

}  // namespace

void fill_demo_shipping(const data::InstallationPaths& paths) {
    const QString expeditionPath = QDir(paths.data).filePath(QStringLiteral("expedition.mdb"));
    if (!QFileInfo::exists(expeditionPath)) return;
    const db::Database expedition = db::Database::open(expeditionPath);
    const std::pair<const char*, const char*> passes[] = {{"bontrs.mdb", "BT"}, {"bonliv.mdb", "BL"}};
    db::in_transaction(expedition, [&] {
        for (const auto& [file, type] : passes) {
            const QString path = QDir(paths.data).filePath(QString::fromLatin1(file));
            if (!QFileInfo::exists(path)) continue;
            const db::Database notes = db::Database::open(path, db::OpenMode::ReadOnly);
            if (!notes.hasTable(QStringLiteral("strface"))) continue;
            db::Recordset headers = notes.openRecordset(
                QStringLiteral("select * from strface where fac_lg = 'ENT' order by fac_no, rowid"));
            // Of the notes in number order: the first waits, the second was taken in charge the
            // day after its date (today at the latest), the third was not sent; then again.
            int i = 0;
            for (; !headers.eof(); headers.moveNext(), ++i) {
                expedition_demo_record(expedition, QString::fromLatin1(type), headers, i % 3 != 2);
                if (i % 3 != 1) continue;
                db::Recordset record = expedition.openRecordset(
                    QStringLiteral("select * from strexpedition where rowid = last_insert_rowid()"));
                const QDate day =
                    QDate::fromString(headers.text(QStringLiteral("fac_datf")), QStringLiteral("dd/MM/yyyy"));
                // Never dated after today.
                if (!record.eof() && day.isValid())
                    write_take_in_charge(record, std::min(day.addDays(1), QDate::currentDate()));
            }
        }
    });
}

}  // namespace kv::documents
