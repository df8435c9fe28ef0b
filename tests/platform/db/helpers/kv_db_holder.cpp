// A long run at another workstation, for the tests of the waits: opens a database under a run
// label and holds it for a while, either reading it (a statement left in the middle of its
// rows), writing it (a write transaction begun and left open, which readers still pass) or
// committing it (the exclusive lock of a commit, which keeps the readers out too), prints
// "pret" once it holds it, then lets it go.
// Usage: kv_db_holder <database> <read|write|commit> <milliseconds> [run label [seul]]; "seul":
// the run needs every other workstation closed.

#include "platform/db/db.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <optional>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString how = args.size() > 2 ? args.at(2) : QString();
    if (args.size() < 4 || (how != QLatin1String("read") && how != QLatin1String("write") && how != QLatin1String("commit"))) {
        std::fprintf(stderr, "usage: kv_db_holder <database> <read|write|commit> <milliseconds> [run label]\n");
        return 2;
    }
    namespace db = kv::db;
    db::set_busy_timeout(60000);  // the tests run on a busy machine
    const int ms = args.at(3).toInt();
    auto held = [] {
        std::printf("pret\n");
        std::fflush(stdout);
    };
    try {
        std::optional<db::RunLabel> label;
        if (args.size() > 4)
            label.emplace(args.at(4), args.size() > 5 && args.at(5) == QLatin1String("seul")
                                          ? db::RunLabel::Others::MustBeClosed
                                          : db::RunLabel::Others::MayWork);
        db::Database d = db::Database::open(args.at(1));
        if (how == QLatin1String("read")) {
            bool first = true;
            d.forEachRow(QStringLiteral("SELECT name FROM sqlite_master"), {}, [&](const QStringList&, const QVariantList&) {
                if (!first) return;
                first = false;
                held();
                QThread::msleep(ms);
            });
            if (first) return 3;  // nothing to read: no lock was held
        } else if (how == QLatin1String("commit")) {
            d.execute(QStringLiteral("BEGIN EXCLUSIVE"));
            held();
            QThread::msleep(ms);
            d.execute(QStringLiteral("ROLLBACK"));
        } else {
            d.beginTrans();
            held();
            QThread::msleep(ms);
            d.rollback();
        }
        d.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}
