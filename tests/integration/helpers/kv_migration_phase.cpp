// A workstation for the tests that run a migration phase, or the zone product move, to be
// stopped with SIGKILL at any moment: the operator is an administrator of TAMBRIX who confirms
// every question. Usage: kv_migration_phase <program folder> <data folder> <phase "1".."8" | "zone">
// [milliseconds]; with milliseconds, the first question is answered only after that pause, once
// "pret" is printed (another workstation acts meanwhile). Prints "ok" when the run ended as it
// should.

#include "integration/migration_phases.h"
#include "integration/zone_product_move.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "platform/ui/pickers.h"

#include <QApplication>
#include <QDir>
#include <QThread>
#include <cstdio>
#include <utility>

namespace {

class Confirming : public kv::ui::MessageSeam {
public:
    int pauseMs = 0;
    kv::ui::Answer show(const kv::ui::Message& m) override {
        if (m.buttons != kv::ui::Buttons::YesNo) return kv::ui::Answer::Ok;
        if (pauseMs > 0) {
            std::printf("pret\n");
            std::fflush(stdout);
            QThread::msleep(std::exchange(pauseMs, 0));
        }
        return kv::ui::Answer::Yes;
    }
};

// Nobody is there to choose a file: every picker is cancelled (the end report is not saved).
class Cancelling : public kv::ui::PickerSeam {
public:
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString folder(QWidget*, const QString&, const QString&) override { return {}; }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 && args.size() != 5) {
        std::fprintf(stderr, "usage: kv_migration_phase <program folder> <data folder> <phase|zone> [milliseconds]\n");
        return 2;
    }
    namespace db = kv::db;
    db::set_busy_timeout(60000);
    Confirming seam;
    if (args.size() == 5) seam.pauseMs = args.at(4).toInt();
    kv::ui::set_message_seam(&seam);
    Cancelling pickers;
    kv::ui::set_picker_seam(&pickers);
    QString dataFolder = args.at(2);
    if (!dataFolder.endsWith(QLatin1Char('/'))) dataFolder += QLatin1Char('/');
    const kv::integration::MigrationContext context{dataFolder, args.at(1), QStringLiteral("TAMBRIX"), QStringLiteral("ADMIN")};
    try {
        db::Database mondrel = db::Database::open(QDir(dataFolder).filePath(QStringLiteral("mondrel.mdb")));
        if (args.at(3) == QLatin1String("zone")) {
            const auto r = kv::integration::move_zone_products({mondrel, context});
            if (!r.ran || !r.error.isEmpty()) {
                std::fprintf(stderr, "%s\n", r.error.toUtf8().constData());
                return 1;
            }
        } else {
            // Phase 2 without an exchange database has nothing to do: no error.
            const auto r = kv::integration::run_migration_phase({mondrel, context, args.at(3)});
            if (!r.error.isEmpty()) {
                std::fprintf(stderr, "%s\n", r.error.toUtf8().constData());
                return 1;
            }
        }
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    std::printf("ok\n");
    return 0;
}
