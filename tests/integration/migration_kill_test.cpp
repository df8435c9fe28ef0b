// A phase stopped with SIGKILL leaves the databases either as they were before it or as the
// whole phase leaves them; run again, it completes, and a further run changes nothing. The
// phases run in a second process (helpers/kv_migration_phase) on a company with enough units
// for a stop to fall inside the work: one stop is aimed at the moment a transaction starts
// writing, and must be found inside it, the others fall at random moments.

#include "tests/integration/migration_fixture.h"
#include "tests/support/unit_census.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <csignal>
#include <sys/types.h>
#include <sys/stat.h>
#include <unistd.h>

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

    // The journals beside the databases of a company folder: one is there while a transaction
    // of the run has begun writing.
    static QStringList journals(const QString& folder) {
        QStringList out;
        QDirIterator it(folder, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) out << it.next() + QStringLiteral("-journal");
        return out;
    }
    // A journal with something in it: the transaction has journalled its first page.
    static bool anyWrittenJournal(const QList<QByteArray>& paths) {
        struct stat st;
        for (const QByteArray& p : paths)
            if (::stat(p.constData(), &st) == 0 && st.st_size > 0) return true;
        return false;
    }
    // What a journal left by a stop tells. Its transaction was open when it is not empty and
    // belongs to no committed transaction: a journal naming a super-journal already gone is
    // the leftover of a committed multi-database transaction whose clean-up the stop cut
    // short. SQLite rolls it back at the next read when its header is written ("hot"); a
    // header still zero means the database itself was not touched yet, and SQLite ignores it.
    struct JournalLeft {
        bool open = false;
        bool hot = false;
    };
    static JournalLeft journalLeft(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.size() == 0) return {};
        const bool headerWritten = f.read(1) != QByteArray(1, '\0');
        bool committed = false;
        static const QByteArray magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
        if (f.size() >= 16 && f.seek(f.size() - 16)) {
            const QByteArray tail = f.read(16);
            const quint32 length = qFromBigEndian<quint32>(tail.constData());
            if (tail.mid(8) == magic && length > 0 && length <= f.size() - 16 && f.seek(f.size() - 16 - length))
                committed = !QFileInfo::exists(QFile::decodeName(f.read(length)));
        }
        return {!committed, !committed && headerWritten};
    }
    static bool anyOpenJournal(const QStringList& paths) {
        return std::any_of(paths.begin(), paths.end(), [](const QString& j) { return journalLeft(j).open; });
    }

    // Starts the phase on a company folder and kills it: when `midWrite`, as soon as a journal
    // appears (a transaction is writing), otherwise after `delay` ms. True when the stop fell
    // inside a transaction (the journal of an open transaction left behind).
    bool killOnce(const QString& folder, const QString& phase, bool midWrite, int delay) {
        const QStringList paths = journals(folder);
        // The last stop's journals were rolled back when the state was read; those SQLite
        // ignores go too, so that the watch below sees only this run's.
        for (const QString& j : paths) {
            EXPECT_FALSE(journalLeft(j).hot) << j.toStdString() << " was not rolled back";
            QFile::remove(j);
        }
        QList<QByteArray> watched;
        for (const QString& j : paths) watched << QFile::encodeName(j);
        QProcess p;
        p.start(helper(), {inst_->program(), folder, phase});
        EXPECT_TRUE(p.waitForStarted());
        if (midWrite) {
            QElapsedTimer waited;
            waited.start();
            for (unsigned spin = 1; !anyWrittenJournal(watched); ++spin)
                if ((spin % 256 == 0 && p.waitForFinished(0)) || waited.elapsed() > 60000) break;
        } else {
            QThread::msleep(static_cast<unsigned long>(delay));
        }
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(30000);
        return anyOpenJournal(paths);
    }

    // What a stop left in a company folder: the state before or the state after (for the zone
    // move, some zones done and every unit whole in one place). True when as after.
    bool checkStop(const QString& folder, const QString& phase, const Snapshot& before, const Snapshot& after,
                   const UnitMap& unitsBefore) {
        const Snapshot now = snapshot(folder);
        const bool asBefore = now.rows == before.rows;
        const bool asAfter = now.rows == after.rows;
        if (phase == QLatin1String("zone")) {
            // One transaction per zone: some zones may be done, each unit whole in one place.
            const UnitMap units = all_units(folder, {QStringLiteral("tva_art")});
            EXPECT_TRUE(not_in_exactly_one(units).isEmpty()) << not_in_exactly_one(units).join(',').toStdString();
            EXPECT_EQ(units.keys(), unitsBefore.keys());
            // Every file that holds units, the archive and the zones outside the move included.
            EXPECT_EQ(unit_census(folder).doubled(), QStringList());
            for (const QString& n : units.keys()) {
                if (unitsBefore.contains(n)) {
                    EXPECT_EQ(units[n].front().fields, unitsBefore[n].front().fields);
                }
            }
        } else {
            EXPECT_TRUE(asBefore || asAfter) << "phase " << phase.toStdString() << " stopped half-way";
        }
        // The exchange file of phase 2 goes once the commit is made.
        EXPECT_TRUE(now.exchange == before.exchange || now.exchange == after.exchange || asAfter);
        return asAfter;
    }

    // Kills the phase while it writes, each time on a fresh copy of the company, until one stop
    // falls inside its transaction (the point of the test: asserted); then at random moments on
    // the company itself until one falls after its end. Every stop leaves the state before or
    // the state after. Returns how many stops fell inside a transaction.
    int killAtRandom(const QString& phase, const Snapshot& before, const Snapshot& after, qint64 duration,
                     const QString& scratch) {
        int inside = 0;
        const UnitMap unitsBefore = all_units(data(), {QStringLiteral("tva_art")});
        for (int attempt = 0; attempt < 5 && inside == 0; ++attempt) {
            const QString copy = scratch + QStringLiteral("/watched_%1_%2/").arg(phase).arg(attempt);
            copy_folder(data(), copy);
            if (killOnce(copy, phase, true, 0)) ++inside;
            checkStop(copy, phase, before, after, unitsBefore);
            QDir(copy).removeRecursively();
        }
        EXPECT_GE(inside, 1) << "no stop fell inside a transaction of phase " << phase.toStdString();
        for (int attempt = 0; attempt < 6; ++attempt) {
            if (killOnce(data(), phase, false, QRandomGenerator::global()->bounded(static_cast<int>(duration) + 1)))
                ++inside;
            if (checkStop(data(), phase, before, after, unitsBefore)) break;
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

            inside += killAtRandom(phase, before, after, duration, reference.path());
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
