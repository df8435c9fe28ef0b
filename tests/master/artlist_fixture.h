#pragma once
// Small helpers for the article listing tests: rows of strarticle and of the tables the
// listing reads, written with bound values.

#include "platform/db/db.h"

#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace kv::test::artlist {

using Fields = std::initializer_list<std::pair<const char*, QVariant>>;

inline void insert(const db::Database& db, const QString& table, Fields fields) {
    QStringList names, marks;
    QVariantList values;
    for (const auto& [name, value] : fields) {
        names << QString::fromLatin1(name);
        marks << QStringLiteral("?");
        values << value;
    }
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(',')),
               values);
}

// An article with the values of a new card, then the given fields.
inline void add_article(const db::Database& db, const QString& ref, Fields fields = {}) {
    QStringList names = {"art_ref", "art_typste", "art_fam", "art_tva", "art_aig", "art_cat", "art_tar"};
    QVariantList values = {ref, "0", "000", "1", "O", "L", "T"};
    for (const auto& [name, value] : fields) {
        const QString n = QString::fromLatin1(name);
        const qsizetype i = names.indexOf(n);
        if (i >= 0) {
            values[i] = value;
        } else {
            names << n;
            values << value;
        }
    }
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    db.execute(
        QStringLiteral("INSERT INTO strarticle (%1) VALUES (%2)").arg(names.join(','), marks.join(',')),
        values);
}

}  // namespace kv::test::artlist
