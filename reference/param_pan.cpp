/*
 * Fills and updates the strpan price rows from the articles, and can then copy each row's last
 * purchase price into its P.A.N. generate_pan works in one transaction, so a failure part-way
 * leaves strpan as it was and the exception goes on to the caller.
 */
#include "reference/param_pan.h"

namespace kv::reference::param {

int generate_pan(const db::Database& db) {
    int added = 0;
    db.beginTrans();
    try {
        db::Recordset art =
            db.openRecordset(QStringLiteral("select art_ref, art_li1, art_dpa from strarticle order by rowid"));
        for (; !art.eof(); art.moveNext()) {
            const QVariant ref = art.text(QStringLiteral("art_ref"));
            const QVariant price = art.number(QStringLiteral("art_dpa"));
            // The update doubles as the existence test: when no row was changed, the reference is
            // inserted below. When two articles share a reference, the later one in rowid order
            // sets the price.
            const int changed = db.execute(QStringLiteral("update strpan set pan_pa = ? where pan_ref = ?"), {price, ref});
            if (changed > 0) continue;
            db.execute(QStringLiteral("insert into strpan (pan_ref, pan_lib, pan_pa, pan_pan) values (?, ?, ?, 0)"),
                       {ref, art.text(QStringLiteral("art_li1")), price});
            ++added;
        }
        db.commitTrans();
    } catch (...) {
        db.rollback();
        throw;
    }
    return added;
}

int copy_pa_into_pan(const db::Database& db) {
    return db.execute(QStringLiteral("update strpan set pan_pan = pan_pa where pan_pa is not null and pan_pa <> 0"));
}

}  // namespace kv::reference::param
