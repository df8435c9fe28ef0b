// Another desk of the same user on the user's work files: with "rows", fills the unit groups of
// its own copy of "tri.mdb" with one row of reference <value>, prints "filled", waits for <wait
// file>, then prints the references it reads back; with "stamp", records a build of <table> in
// the user's own "tri.mdb" and prints its id.
// Usage: kv_work_desk rows <user folder> <value> <wait file>
//        kv_work_desk stamp <user folder> <table>

#include "data/desk_work.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    namespace d = kv::data;
    kv::db::set_busy_timeout(60000);  // the tests run on a busy machine
    try {
        if (args.size() == 5 && args[1] == QLatin1String("rows")) {
            const kv::db::Database tri = d::open_desk_work_database(args[2], QStringLiteral("tri.mdb"));
            tri.execute(QStringLiteral("delete from cumul"));
            tri.execute(QStringLiteral("insert into cumul (ref_tri, qte_tri) values (?, 1)"), {args[3]});
            std::printf("filled\n");
            std::fflush(stdout);
            const QDeadlineTimer deadline(120000);
            while (!QFileInfo::exists(args[4]) && !deadline.hasExpired()) QThread::msleep(20);
            QStringList refs;
            tri.forEachRow(QStringLiteral("select ref_tri from cumul order by rowid"), {},
                           [&](const QStringList&, const QVariantList& v) { refs << v[0].toString(); });
            std::printf("%s\n", refs.join(QLatin1Char(',')).toUtf8().constData());
            return 0;
        }
        if (args.size() == 4 && args[1] == QLatin1String("stamp")) {
            const kv::db::Database tri = kv::db::Database::open(QDir(args[2]).filePath(QStringLiteral("tri.mdb")));
            const d::WorkBuild b = d::new_work_build(args[2], QStringLiteral("essai"));
            kv::db::in_transaction(tri, [&] { d::stamp_work_table(tri, args[3], b); });
            std::printf("%s\n", b.id.toUtf8().constData());
            return 0;
        }
    } catch (const kv::db::DbError& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    std::fprintf(stderr, "usage: kv_work_desk rows <user folder> <value> <wait file> | stamp <user folder> <table>\n");
    return 2;
}
