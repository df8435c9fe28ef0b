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
                        QStringLiteral("select coalesce(pro_ann, '') || imm_art from strproduit")});
        EXPECT_TRUE(p.waitForFinished(60000));
        for (const QString& key : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            census.places[key.trimmed()] << name;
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

}  // namespace kv::test
