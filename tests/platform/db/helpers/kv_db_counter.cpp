// A second workstation for the tests: takes the next number of a counter database N times,
// each time as the numbering does (exclusive open, read, +1, write, close).
// Usage: kv_db_counter <database> <times>

#include "platform/db/db.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: kv_db_counter <database> <times>\n");
        return 2;
    }
    namespace db = kv::db;
    db::set_busy_timeout(60000);  // the tests run on a busy machine
    const int times = args.at(2).toInt();
    try {
        for (int i = 0; i < times; ++i) {
            db::Database d = db::Database::open(args.at(1), db::OpenMode::Exclusive);
            db::Recordset rs = d.openRecordset(QStringLiteral("select doc_num from strnumero"));
            rs.edit();
            rs.setValue(QStringLiteral("doc_num"), QString::number(rs.number(QStringLiteral("doc_num")) + 1));
            rs.update();
            rs.close();
            d.close();
        }
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}
