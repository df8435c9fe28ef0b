#pragma once
// The rows a measured run wrote, told from the file itself: each table's rows that are not, as
// they stand, in the copy kept before the run (rows added or changed). A run and its baseline
// must write the same rows of the tables the baseline writes, and some: a run that wrote less
// (a file passed over line by line, a run refused) measured nothing.

#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace kv::bench {

// Rows written per table of `path` since `keptPath` was copied from it; tables left as they
// were are not listed.
inline QMap<QString, int> rows_written(const QString& path, const QString& keptPath) {
    QMap<QString, int> out;
    const QString name = QStringLiteral("bench_rows_written");
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(path);
        d.open();
        QSqlQuery q(d);
        q.prepare(QStringLiteral("attach database ? as kept"));
        q.addBindValue(keptPath);
        q.exec();
        QStringList tables;
        q.exec(QStringLiteral("select name from main.sqlite_master where type = 'table' and name not like 'sqlite_%' and name "
                              "in (select name from kept.sqlite_master where type = 'table') order by name"));
        while (q.next()) tables << q.value(0).toString();
        for (const QString& t : tables) {
            const QString quoted = QLatin1Char('"') + QString(t).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            if (q.exec(QStringLiteral("select count(*) from (select * from main.%1 except select * from kept.%1)").arg(quoted)) &&
                q.next() && q.value(0).toInt() > 0)
                out.insert(t, q.value(0).toInt());
        }
        q.finish();
        q.exec(QStringLiteral("detach database kept"));
        d.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// "strarticle : 10000, strparam : 2" (or "aucune ligne").
inline QString rows_note(const QMap<QString, int>& rows) {
    QStringList parts;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) parts << QStringLiteral("%1 : %2").arg(it.key()).arg(it.value());
    return parts.isEmpty() ? QStringLiteral("aucune ligne") : parts.join(QStringLiteral(", "));
}

// Empty when the run wrote, in every table the baseline wrote, the baseline's rows, and the
// baseline wrote some; else what is missing.
inline QString rows_missing(const QMap<QString, int>& run, const QMap<QString, int>& baseline) {
    if (baseline.isEmpty()) return QStringLiteral("la base de comparaison n'a rien écrit");
    QStringList missing;
    for (auto it = baseline.cbegin(); it != baseline.cend(); ++it)
        if (run.value(it.key()) != it.value())
            missing << QStringLiteral("%1 : %2 lignes écrites sur %3").arg(it.key()).arg(run.value(it.key())).arg(it.value());
    return missing.join(QStringLiteral(", "));
}

}  // namespace kv::bench
