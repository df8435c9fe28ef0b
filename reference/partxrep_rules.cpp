/*
 * Saves, deletes and describes the commission rate of a representative for an article family, and
 * converts rates from and to text. Saving and deleting find their row through the same query on
 * the pair c_rep and c_ref.
 */
#include "reference/partxrep_rules.h"
#include "data/coded_lists.h"

#include "platform/ui/numbers.h"

namespace kv::reference {
namespace {

// The order by rowid makes the choice fixed if a pair has several rows: the oldest rowid is the
// one edited or deleted.
const QString kByPair =
    QStringLiteral("select * from strtauxrep where c_rep = ? and c_ref = ? order by rowid");

}  // namespace

// Lookup, card check and write share one transaction. Any outcome other than Write returns before
// the recordset is changed.
ValidateOutcome partxrep_save(const db::Database& db, const CommissionRate& rate, bool adding,
                              bool modifying, const data::LoadedCard* loaded) {
    return db::in_transaction(db, [&] {
    db::Recordset rs = db.openRecordset(kByPair, {rate.c_rep, rate.c_ref});
    const ValidateOutcome outcome = list_validate(!rs.eof(), adding, modifying);
    if (outcome != ValidateOutcome::Write) return outcome;
    if (!adding && !rs.eof() && loaded) loaded->check(db);
    // A new row is also started when the pair was not found, since there is no current row to
    // edit.
    if (adding || rs.eof())
        rs.addNew();
    else
        rs.edit();
    rs.setValue(QStringLiteral("c_rep"), rate.c_rep);
    rs.setValue(QStringLiteral("c_nom"), rate.c_nom);
    rs.setValue(QStringLiteral("c_ref"), rate.c_ref.toUpper());
    rs.setValue(QStringLiteral("c_fam"), rate.c_fam);
    rs.setValue(QStringLiteral("c_tau"), rate.c_tau);
    rs.update();
    return outcome;
    });
}

// The pair is the key of the card, and the name, family and rate columns are its compared
// contents.
data::LoadedCard partxrep_card(const db::Recordset& row) {
    data::LoadedCard card(data::CardName::masculine(
        QStringLiteral("Le taux du représentant %1 pour la famille %2").arg(row.text("c_rep"), row.text("c_ref"))));
    return card.add(row, QStringLiteral("strtauxrep"), {QStringLiteral("c_rep"), QStringLiteral("c_ref")},
                    {QStringLiteral("c_nom"), QStringLiteral("c_fam"), QStringLiteral("c_tau")});
}

// Removes one row at most; false means that the pair had none.
bool partxrep_delete(const db::Database& db, const QString& rep, const QString& family) {
    db::Recordset rs = db.openRecordset(kByPair, {rep, family});
    if (rs.eof()) return false;
    rs.deleteCurrent();
    return true;
}

std::optional<QString> coded_label(const db::Database& db, const QString& letter, const QString& code) {
    return data::list_label(db, letter, code);
}

std::optional<double> parse_rate(const QString& text) { return ui::parse_number(text.trimmed()); }

QString format_rate(double rate) { return ui::format_number(rate, 2); }

}  // namespace kv::reference
