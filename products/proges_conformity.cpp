/*
 * Maps a unit's conformity code to its French wording and to the key of its cause list, and opens
 * the two recordsets that go with it. Lookup and queries are independent: the mapping never
 * touches the database.
 */
#include "products/proges_conformity.h"

namespace kv::products {

ConformityState conformity_state(const QString& code) {
    if (code == QLatin1String("O"))
        return {code, QStringLiteral("Produit Conforme"), QStringLiteral("Conforme"), QString()};
    if (code == QLatin1String("X"))
        return {code, QStringLiteral("Produit Retouché"), QStringLiteral("Retouché"), QStringLiteral("X")};
    if (code == QLatin1String("Y"))
        return {code, QStringLiteral("Produit Dérogé"), QStringLiteral("Dérogé"), QStringLiteral("Y")};
    // Rejected units have no list of causes ("Z" is the list of commercial zones).
    if (code == QLatin1String("Z"))
        return {code, QStringLiteral("Produit Rebuté"), QStringLiteral("Rebuté"), QString()};
    return {};
}

db::Recordset open_conformity_history(const db::Database& mondrel) {
    return mondrel.openRecordset(QStringLiteral("select * from strconform"));
}

db::Recordset open_retouch_causes(const db::Database& mondrel) {
    // The value bound here equals the causeList that conformity_state gives for "X", so the two
    // have to change together.
    return mondrel.openRecordset(
        QStringLiteral("select * from strparam where cod_par = ? order by num_par"),
        {QStringLiteral("X")});
}

}  // namespace kv::products
