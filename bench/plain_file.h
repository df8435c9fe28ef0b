#pragma once
// The set-based baselines of the runs that read a file: the file read into a work table through
// Qt Sql alone, as a bulk load does, for the statements of the baseline to work on.

#include "bench/bench_support.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

namespace kv::bench {

// The work table kv_file (k, c1, c2, ...: the first field and the `fields` after it, as text,
// k compared without regard to case) filled by one prepared insert in one transaction, the
// lines without ";" left out; kv_last holds the last line of each k.
inline void plain_load(QSqlDatabase& d, const QString& path, int fields) {
    QSqlQuery q(d);
    QStringList columns{QStringLiteral("k text collate nocase")}, marks{QStringLiteral("?")};
    for (int i = 1; i <= fields; ++i) {
        columns << QStringLiteral("c%1 text").arg(i);
        marks << QStringLiteral("?");
    }
    q.exec(QStringLiteral("create temp table kv_file (%1)").arg(columns.join(QStringLiteral(", "))));
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QList<QByteArray> lines = f.readAll().split('\n');
    q.exec(QStringLiteral("begin"));
    q.prepare(QStringLiteral("insert into kv_file values (%1)").arg(marks.join(QStringLiteral(", "))));
    for (const QByteArray& raw : lines) {
        const QList<QByteArray> values = raw.trimmed().split(';');
        if (values.size() < 2) continue;
        for (int i = 0; i <= fields; ++i) q.bindValue(i, QString::fromLatin1(values.value(i)));
        q.exec();
    }
    q.exec(QStringLiteral("commit"));
    q.exec(QStringLiteral("create temp table kv_last as select * from kv_file where rowid in (select max(rowid) from kv_file "
                          "group by k)"));
}

// A file run's baseline: on a connection of its own to `database` (with `attached` under the
// schema "m" when given), the file loaded as plain_load loads it, then the statements in one
// transaction.
inline void plain_file_run(const QString& database, const QString& attached, const QString& file, int fields,
                           const QStringList& statements) {
    const QString name = QStringLiteral("bench_plain_file_run");
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(database);
        d.open();
        QSqlQuery q(d);
        if (!attached.isEmpty()) plain_exec(q, QStringLiteral("attach database ? as m"), {attached});
        plain_load(d, file, fields);
        q.exec(QStringLiteral("begin"));
        for (const QString& sql : statements) plain_exec(q, sql);
        q.exec(QStringLiteral("commit"));
        d.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace kv::bench
