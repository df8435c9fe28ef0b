// A phase stopped with SIGKILL at a random moment leaves the databases either as they were
// before it or as the whole phase leaves them; run again, it completes, and a further run
// changes nothing. The phases run in a second process (helpers/kv_migration_phase) on a
// company with enough units for a stop to fall inside the work.

#include "tests/integration/migration_fixture.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <sys/types.h>

namespace kv::test::migration {
namespace {

void copy_folder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        if (it.fileInfo().isDir()) QDir().mkpath(target);
        else ASSERT_TRUE(QFile::copy(path, target)) << target.toStdString();
    }
}

struct Snapshot {
    QStringList rows;      // units of every database, clients and depots of the main database
    QStringList exchange;  // clients of the exchange database
    bool operator==(const Snapshot&) const = default;
};

class KilledPhase : public MigrationFixture {
protected:
    int unitsPerLot() const override { return 40; }

    QString exchangeOf(const QString& folder) const { return QDir(folder).filePath(QStringLiteral("HGX/tri.mdb")); }

    Snapshot snapshot(const QString& folder) const {
        Snapshot s;
        const UnitMap units = all_units(folder);
        for (auto it = units.begin(); it != units.end(); ++it)
            for (const Holding& h : it.value()) s.rows << h.database + QLatin1Char(' ') + it.key() + QLatin1Char(' ') + h.fields;
        s.rows += sqlite_lines(folder, QStringLiteral("select clt_cod, clt_cpt, clt_dep, clt_zone from strclient order by clt_cod"));
        s.rows += sqlite_lines(folder, QStringLiteral("select num_par, lib_par from strparam where cod_par = 'D' order by num_par"));
        if (QFileInfo::exists(exchangeOf(folder)))
            s.exchange = sqlite_lines(folder, QStringLiteral("select clt_cod, clt_dep from xch.strclient order by rowid"), exchangeOf(folder));
        return s;
    }

    QString helper() const { return QCoreApplication::applicationDirPath() + QStringLiteral("/kv_migration_phase"); }

    // Runs the phase to its end; returns how long it took.
    qint64 complete(const QString& folder, const QString& phase) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(helper(), {inst_->program(), folder, phase});
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("ok"));
        return t.elapsed();
    }

    // Kills the phase at random moments until one stop falls after its end; every stop leaves
    // the state before or the state after. Returns how many stops fell inside the transaction
    // (a journal left behind).
    int killAtRandom(const QString& phase, const Snapshot& before, const Snapshot& after, qint64 duration) {
        int inside = 0;
        const bool zoneByZone = phase == QLatin1String("zone");
        const UnitMap unitsBefore = all_units(data(), {QStringLiteral("tva_art")});
        for (int attempt = 0; attempt < 6; ++attempt) {
            QProcess p;
            p.start(helper(), {inst_->program(), data(), phase});
            EXPECT_TRUE(p.waitForStarted());
            QThread::msleep(QRandomGenerator::global()->bounded(static_cast<int>(duration) + 1));
            ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
            p.waitForFinished(30000);
            if (QFileInfo::exists(QDir(data()).filePath(QStringLiteral("mondrel.mdb-journal")))) ++inside;
            const Snapshot now = snapshot(data());
            const bool asBefore = now.rows == before.rows;
            const bool asAfter = now.rows == after.rows;
            if (zoneByZone) {
                // One transaction per zone: some zones may be done, each unit whole in one place.
                const UnitMap units = all_units(data(), {QStringLiteral("tva_art")});
                EXPECT_TRUE(not_in_exactly_one(units).isEmpty()) << not_in_exactly_one(units).join(',').toStdString();
                EXPECT_EQ(units.keys(), unitsBefore.keys());
                for (const QString& n : units.keys())
                    if (unitsBefore.contains(n)) EXPECT_EQ(units[n].front().fields, unitsBefore[n].front().fields);
            } else {
                EXPECT_TRUE(asBefore || asAfter) << "phase " << phase.toStdString() << " stopped half-way";
            }
            // The exchange file of phase 2 goes once the commit is made.
            EXPECT_TRUE(now.exchange == before.exchange || now.exchange == after.exchange || asAfter);
            if (asAfter) break;
        }
        return inside;
    }

    // Kills each phase in turn at random moments, then completes it and runs it again.
    void everyPhase(const QStringList& phases) {
        QTemporaryDir reference;
        int inside = 0;
        for (const QString& phase : phases) {
            SCOPED_TRACE("phase " + phase.toStdString());
            const Snapshot before = snapshot(data());
            // What the whole phase leaves, from a copy of the company.
            const QString copy = reference.filePath(QStringLiteral("phase_") + phase);
            copy_folder(data(), copy);
            const qint64 duration = complete(copy + QLatin1Char('/'), phase);
            const Snapshot after = snapshot(copy + QLatin1Char('/'));
            ASSERT_NE(after.rows, before.rows) << "the phase has work to do";

            inside += killAtRandom(phase, before, after, duration);
            complete(data(), phase);
            EXPECT_EQ(snapshot(data()), after);
            complete(data(), phase);  // a second run changes nothing
            EXPECT_EQ(snapshot(data()), after);
        }
        EXPECT_TRUE(not_in_exactly_one(all_units(data(), {})).isEmpty());
        RecordProperty("stops_inside_a_transaction", inside);
    }
};

TEST_F(KilledPhase, EveryMigrationPhaseStopsAtAnyMomentWithoutHalfWork) {
    enter(QStringLiteral("ART-T2"), QStringLiteral("002"), 40);
    data::move_units(mondrel(), QDir(data()).filePath(QStringLiteral("mondrel.mdb")), zonePath(QStringLiteral("KOD")),
                     {{QStringLiteral("num_dep"), QStringLiteral("002")}});
    everyPhase({"1", "5", "6", "7", "2", "3", "8", "4"});
}

TEST_F(KilledPhase, TheZoneMoveStopsAtAnyMomentWithoutHalfWork) { everyPhase({"zone"}); }

}  // namespace
}  // namespace kv::test::migration
