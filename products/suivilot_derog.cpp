/*
 * Sets the derogation on one row inside a transaction, which ends in a commit, or in a rollback
 * when no row matches or a call throws.
 */
#include "products/suivilot_derog.h"

namespace kv::products {

bool change_derogation(const db::Database& mondrel, const QString& ref, const QString& lot,
                       const QString& chrono, const QString& derogation) {
    mondrel.beginTrans();
    try {
        db::Recordset rs = mondrel.openRecordset(
            QStringLiteral("select * from strsuivilot where suivi_ref = ? and suivi_lot = ? and "
                           "suivi_chrono = ? and suivi_etat = 'ENCOURS' order by suivi_num, rowid"),
            {ref, lot, chrono});
        if (rs.eof()) {
            mondrel.rollback();
            return false;
        }
        // With several current steps, the row with the highest suivi_num, then rowid, is changed.
        rs.moveLast();
        rs.edit();
        // A null text is stored as empty text.
        rs.setValue(QStringLiteral("suivi_derog"), derogation.isNull() ? QStringLiteral("") : derogation);
        rs.update();
        mondrel.commitTrans();
        return true;
    } catch (...) {
        mondrel.rollback();
        throw;
    }
}

}  // namespace kv::products
