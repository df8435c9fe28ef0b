/*
 * Splits list entries into code and label, and finds, replaces and deletes price-grid rows by
 * their key. The SQL condition and its values are built separately but always used as a pair by
 * the lookup, the save and the delete, so one key picks its rows the same way in all three. The
 * refusal functions return a message instead of throwing, and save_row does not call them, so its
 * callers check the values first.
 */
#include "master/tarif_grid.h"

namespace kv::master::tarif {

bool has_code(const QString& entry) { return entry.contains(QLatin1Char('#')); }

QString entry_code(const QString& entry) { return entry.section(QLatin1Char('#'), 0, 0); }

QString entry_label(const QString& entry) {
    const int hash = entry.indexOf(QLatin1Char('#'));
    // Skips the "#" and the space after it: in "12# Outils" the "#" is at 2, so the label starts
    // at 4.
    return hash < 0 ? QString() : entry.mid(hash + 2);
}

QString match_condition() {
    return QStringLiteral(
        "grille_client_cod = ? and grille_fam_cod = ? and grille_ref_cod = ? and "
        "(case when ? = '' then coalesce(grille_ref_fin, '') = '' else grille_ref_fin = ? end)");
}

QVariantList match_params(const GridKey& key) {
    // The end is bound twice, once for the emptiness test and once for the comparison; the order
    // must follow the five placeholders.
    return {key.client, key.family, key.reference, key.end, key.end};
}

db::Recordset matching_rows(const db::Database& grille, const GridKey& key) {
    return grille.openRecordset(QStringLiteral("select * from strgrille where %1 order by rowid").arg(match_condition()),
                                match_params(key));
}

QString rate_refusal(double rate) {
    // The negated range also refuses a NaN, for which both comparisons are false.
    if (!(rate >= 0 && rate <= 100)) return QStringLiteral("Le taux de remise doit être compris entre 0 et 100 %.");
    return {};
}

QString amount_refusal(double amount) {
    if (!(amount >= 0)) return QStringLiteral("Le montant spécifique ne peut pas être négatif.");
    if (amount > 999999999.99) return QStringLiteral("Le montant spécifique ne peut pas dépasser 999 999 999,99.");
    return {};
}

namespace {
// Removes at most one row, the one with the lowest rowid; other rows of the same key stay.
int delete_first_in(const db::Database& grille, const GridKey& key) {
    return grille.execute(
        QStringLiteral("delete from strgrille where rowid = (select rowid from strgrille where %1 order by rowid limit 1)")
            .arg(match_condition()),
        match_params(key));
}
}  // namespace

void save_row(const db::Database& grille, const GridKey& key, const GridRow& row) {
    db::in_transaction(grille, [&] {
        delete_first_in(grille, key);
        grille.execute(QStringLiteral("insert into strgrille (grille_client_cod, grille_client_nom, grille_fam_cod, "
                                      "grille_fam_nom, grille_ref_cod, grille_ref_fin, grille_ref_nom, grille_taux, "
                                      "grille_montant) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {key.client, row.clientName, key.family, row.familyName, key.reference,
                        key.end.isEmpty() ? QVariant() : QVariant(key.end), row.referenceName, row.rate, row.amount});
    });
}

QString values_refusal(std::optional<double> rate, std::optional<double> amount) {
    if (rate)
        if (const QString why = rate_refusal(*rate); !why.isEmpty()) return why;
    if (amount) return amount_refusal(*amount);
    return {};
}

bool delete_first(const db::Database& grille, const GridKey& key) { return delete_first_in(grille, key) > 0; }

}  // namespace kv::master::tarif
