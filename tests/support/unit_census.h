#pragma once
// The census of a company's tracked units: every unit key (pro_ann + imm_art) of every file
// that holds units (the main database, each zone database "produit_<zone>.mdb" and the archive
// "historic.mdb" of the data folder), read with the sqlite3 shell, never through the program's
// own layer. A unit stands in exactly one of them: a run that moves units must leave no key in
// two files and lose none.

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>

namespace kv::test {

struct UnitCensus {
    QMap<QString, QStringList> places;  // "20" + imm_art -> the files holding it
    QMap<QString, QString> owners;      // "20" + imm_art -> "<num_dep>/<clt_dep>" of its row (the first file's)
    QMap<QString, QString> states;      // "20" + imm_art -> tes_vte of its row (the first file's)

    int size() const { return static_cast<int>(places.size()); }
    // "key (file, file)" of each key that more than one file holds.
    QStringList doubled() const {
        QStringList d;
        for (auto it = places.begin(); it != places.end(); ++it)
            if (it.value().size() > 1) d << it.key() + QStringLiteral(" (") + it.value().join(QStringLiteral(", ")) + ')';
        return d;
    }
    // Keys of `before` that no file holds now.
    QStringList lostSince(const UnitCensus& before) const {
        QStringList lost;
        for (auto it = before.places.begin(); it != before.places.end(); ++it)
            if (!places.contains(it.key())) lost << it.key();
        return lost;
    }
    QString placeOf(const QString& key) const { return places.value(key).join(QStringLiteral(", ")); }
    // "key: file depot/client -> file depot/client" for each key of `before` whose files, depot
    // or owning client changed, in key order.
    QStringList changedSince(const UnitCensus& before) const {
        QStringList changed;
        for (auto it = before.places.begin(); it != before.places.end(); ++it) {
            const QString& key = it.key();
            if (!places.contains(key)) continue;  // lost: lostSince tells it
            const QString was = before.placeOf(key) + ' ' + before.owners.value(key);
            const QString now = placeOf(key) + ' ' + owners.value(key);
            if (was != now) changed << key + QStringLiteral(": ") + was + QStringLiteral(" -> ") + now;
        }
        return changed;
    }
    // "key: state -> state" for each key of `before` whose state (tes_vte) changed, in key order.
    QStringList statesChangedSince(const UnitCensus& before) const {
        QStringList changed;
        for (auto it = before.states.begin(); it != before.states.end(); ++it)
            if (states.contains(it.key()) && states.value(it.key()) != it.value())
                changed << it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" -> ") + states.value(it.key());
        return changed;
    }
    // The keys of changedSince alone.
    QStringList changedKeys(const UnitCensus& before) const {
        QStringList keys;
        for (const QString& c : changedSince(before)) keys << c.section(QStringLiteral(": "), 0, 0);
        return keys;
    }
};

// The files of the data folder that hold units: mondrel.mdb, produit_<zone>.mdb (a zone code
// of one to three letters or digits: not the template nor a snapshot) and historic.mdb.
inline QStringList unit_files(const QString& dataFolder) {
    static const QRegularExpression zoneFile(QStringLiteral("^produit_[A-Za-z0-9]{1,3}\\.mdb$"));
    QStringList files;
    for (const QString& name : QDir(dataFolder).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name))
        if (name == QLatin1String("mondrel.mdb") || name == QLatin1String("historic.mdb") || zoneFile.match(name).hasMatch())
            files << name;
    return files;
}

inline UnitCensus unit_census(const QString& dataFolder) {
    UnitCensus census;
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    EXPECT_FALSE(shell.isEmpty()) << "no sqlite3 shell";
    for (const QString& name : unit_files(dataFolder)) {
        QProcess p;
        p.start(shell, {QStringLiteral("-batch"), QStringLiteral("-noheader"), QStringLiteral("-readonly"),
                        QDir(dataFolder).filePath(name),
                        QStringLiteral("select coalesce(pro_ann, '') || imm_art || '|' || coalesce(num_dep, '') || '/' || "
                                       "coalesce(clt_dep, '') || '|' || coalesce(tes_vte, '') from strproduit")});
        EXPECT_TRUE(p.waitForFinished(60000));
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            const QString key = line.section('|', 0, 0).trimmed();
            census.places[key] << name;
            if (!census.owners.contains(key)) {
                census.owners.insert(key, line.section('|', 1, 1).trimmed());
                census.states.insert(key, line.section('|', 2, 2).trimmed());
            }
        }
    }
    return census;
}

// Fails the test on a key that two files hold, or a key of `before` that no file holds
// (`gone`: keys the run deletes on purpose).
inline void expect_one_unit_one_place(const UnitCensus& before, const QString& dataFolder, const QStringList& gone = {}) {
    const UnitCensus after = unit_census(dataFolder);
    EXPECT_EQ(after.doubled(), QStringList()) << "units in two places";
    QStringList lost = after.lostSince(before);
    for (const QString& g : gone) lost.removeAll(g);
    EXPECT_EQ(lost, QStringList()) << "units lost";
}

// The census after a run that is meant to move or relabel the units `meant` (keys "20" +
// imm_art) and no other: every key in one file, none lost, and every unit outside `meant`
// in the same file, depot and client as before (a unit of the main or the returned stock, or
// of another client's depot, neither changes file nor depot).
inline void expect_only_these_changed(const UnitCensus& before, const QString& dataFolder, QStringList meant) {
    const UnitCensus after = unit_census(dataFolder);
    EXPECT_EQ(after.doubled(), QStringList()) << "units in two places";
    EXPECT_EQ(after.lostSince(before), QStringList()) << "units lost";
    QStringList strays;
    for (const QString& c : after.changedSince(before))
        if (!meant.contains(c.section(QStringLiteral(": "), 0, 0))) strays << c;
    EXPECT_EQ(strays, QStringList()) << "units that changed file, depot or client";
    QStringList changed = after.changedKeys(before);
    changed.sort();
    meant.sort();
    EXPECT_EQ(changed, meant) << "units meant to change";
}

// The census after a run that moves or relabels units and sells, places or delivers none:
// every unit keeps its state (tes_vte).
inline void expect_states_kept(const UnitCensus& before, const QString& dataFolder) {
    EXPECT_EQ(unit_census(dataFolder).statesChangedSince(before), QStringList()) << "units whose state changed";
}

// The rest of what a client's move across files writes, read the same way: every header of a
// confirmation of every confirmations file ("cdekstr.mdb", "cdekstr_<zone>.mdb"), as
// "<file> <fac_aa><fac_no> <fac_dep> <fac_cpt> <lines>", and every client row of the main
// database as "<clt_cod> <clt_dep> <clt_zone>", each list sorted. Two censuses compare equal
// when the move left the files as they were.
inline QStringList sqlite_rows(const QString& file, const QString& sql) {
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    QProcess p;
    p.start(shell, {QStringLiteral("-batch"), QStringLiteral("-noheader"), QStringLiteral("-readonly"), file, sql});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

inline QStringList move_census(const QString& dataFolder) {
    static const QRegularExpression confirmationsFile(QStringLiteral("^cdekstr(_[A-Za-z0-9]{1,3})?\\.mdb$"));
    QStringList rows;
    for (const QString& name : QDir(dataFolder).entryList({QStringLiteral("cdekstr*.mdb")}, QDir::Files, QDir::Name)) {
        if (!confirmationsFile.match(name).hasMatch()) continue;
        for (const QString& r : sqlite_rows(QDir(dataFolder).filePath(name),
                                            QStringLiteral("select h.fac_aa || h.fac_no || ' ' || coalesce(h.fac_dep, '') || "
                                                           "' ' || coalesce(h.fac_cpt, '') || ' ' || (select count(*) from "
                                                           "strcdel l where l.fac_no = h.fac_no and l.fac_aa = h.fac_aa) "
                                                           "from strcdee h where h.fac_lg = 'ENT'")))
            rows << name + ' ' + r;
    }
    for (const QString& r : sqlite_rows(QDir(dataFolder).filePath(QStringLiteral("mondrel.mdb")),
                                        QStringLiteral("select clt_cod || ' ' || coalesce(clt_dep, '') || ' ' || "
                                                       "coalesce(clt_zone, '') from strclient")))
        rows << QStringLiteral("strclient ") + r;
    rows.sort();
    return rows;
}

}  // namespace kv::test
