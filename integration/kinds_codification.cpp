#include "integration/kind_run.h"
#include <QHash>
#include <QMap>

namespace kv::integration {

// "9": codification relations ------------------------------------------------------------------

RunResult integ_codification(const RunContext& c) {
    return guarded(c, QStringLiteral("9"), true, [&](Run& run, const IntegrationFile& file) {
        // A relation is known by its list (compared as its column compares, without regard to
        // case) and its code (exactly). A corrected relation replaces the one of the same list
        // and code, and the last line of a list and code gives the relation kept: the relations
        // stored are read once, and each one the file gives is written once, in the order of
        // the lines that give it.
        const auto key = [](const QString& list, const QString& code) { return db::nocase_key(list) + QChar(0x1f) + code; };
        QHash<QString, QList<qint64>> stored;  // key -> the rows that hold it
        c.mondrel.forEachRow(QStringLiteral("select cod_par, num_par, rowid from strcodification order by rowid"), {},
                             [&](const QStringList&, const QVariantList& v) {
                                 stored[key(v.at(0).toString(), v.at(1).toString())] << v.at(2).toLongLong();
                             });
        QHash<QString, int> lastLine;  // key -> its last line
        struct Relation {
            QString named;  // the list and code as the line gives them
            Row row;
        };
        QMap<int, Relation> relations;  // line -> the relation it gives, when it is its code's last
        each_line(run, file, 6, [&](const FileLine& l, const QStringList& f) {
            const QString named = field(f, 1) + QLatin1Char(' ') + field(f, 2);
            run.names(QStringLiteral("code"), named);
            const QString code = pad_code(field(f, 2), 3);
            const QString k = key(field(f, 1), code);
            if (const auto earlier = lastLine.constFind(k); earlier != lastLine.constEnd()) relations.remove(earlier.value());
            lastLine.insert(k, l.number);
            relations.insert(l.number, {named,
                                        {{QStringLiteral("cod_par"), field(f, 1)},
                                         {QStringLiteral("num_par"), code},
                                         {QStringLiteral("lib_par"), field(f, 3)},
                                         {QStringLiteral("kstr_val"), field(f, 4)},
                                         {QStringLiteral("rep_vld"), field(f, 5)},
                                         {QStringLiteral("rep_kstr"), field(f, 6)}}});
            ++run.out.count;
        });
        // The one relation stored for a list and code takes the new one in its row; several
        // stored (an older file's doubles) all give way to it.
        const QString replacedTable = QStringLiteral("strcodification, relations remplacées");
        const CountedWrite replaced(c.mondrel, replacedTable, QStringLiteral("delete from strcodification where rowid = ?"));
        const CountedWrite rewritten(c.mondrel, replacedTable,
                                     QStringLiteral("update strcodification set cod_par = ?, num_par = ?, lib_par = ?, kstr_val = ?, "
                                                    "rep_vld = ?, rep_kstr = ? where rowid = ?"));
        RowInserter added(c.mondrel, QStringLiteral("strcodification"));
        for (auto it = relations.cbegin(); it != relations.cend(); ++it) {
            const Row& row = it.value().row;
            run.at(it.key());
            run.names(QStringLiteral("code"), it.value().named);
            const QString list = get(row, QStringLiteral("cod_par")).toString(), code = get(row, QStringLiteral("num_par")).toString();
            const QList<qint64> rows = stored.value(key(list, code));
            if (rows.size() == 1) {
                QVariantList values;
                for (const auto& [name, value] : row) values << value;
                rewritten.execute(values << rows.first());
                WriteCount::add(c.mondrel, QStringLiteral("strcodification"), 1);
                continue;
            }
            for (const qint64 rowid : rows) replaced.execute({rowid});
            added.add(row);
        }
    });
}

Codification cherche_codification(const db::Database& db, const QString& letter, const QString& code) {
    Codification out;
    db::Recordset r = db.openRecordset(
        QStringLiteral("select rowid as rid, lib_par, kstr_val from strcodification where cod_par = ? and num_par = ? "
                       "collate binary order by rowid limit 1"),
        {letter, code});
    if (r.eof()) return out;
    out.rowid = r.value(QStringLiteral("rid")).toLongLong();
    out.label = r.text(QStringLiteral("lib_par"));
    out.value = r.text(QStringLiteral("kstr_val"));
    return out;
}

QString creer_fournisseur_codification(const db::Database& db, const Codification& row) {
    const QString code = create_supplier(db, row.label, QString());
    execute_counted(db, QStringLiteral("strcodification"), QStringLiteral("update strcodification set rep_kstr = ?, kstr_val = ? where rowid = ?"),
               {QStringLiteral("Créer ok"), code, row.rowid});
    return code;
}

}  // namespace kv::integration
