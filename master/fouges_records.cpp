/*
 * Reads, writes, numbers, searches and deletes the rows of strfournis. A record becomes a Supplier
 * through read_supplier, and both saves send it back through write_fields inside a transaction, so
 * the test on the code and the write cannot be separated. supplier_card must list the same columns
 * as write_fields, because the comparison made before a modification relies on it. Codes are
 * compared as exact text, which is why six_digits is applied before most lookups. The search
 * functions build a where clause with its parameters, and selection_sql turns that into the full
 * query.
 */
#include "master/fouges_records.h"

namespace kv::master::suppliers {

namespace {

const QString kSelect = QStringLiteral("select * from strfournis");

// The caller must have called addNew() or edit() before, and calls update() after. The code is
// padded here, so modifying a supplier stored as "12" renames it "000012".
void write_fields(db::Recordset& rs, const Supplier& s, const QString& companyCode) {
    rs.setValue(QStringLiteral("fou_cod"), six_digits(s.cod));
    const std::pair<const char*, const QString*> texts[] = {
        {"fou_nom", &s.nom},   {"fou_resp", &s.resp}, {"fou_l1", &s.l1},     {"fou_l2", &s.l2},
        {"fou_l3", &s.l3},     {"fou_l4", &s.l4},     {"fou_l5", &s.l5},     {"fou_fax1", &s.fax1},
        {"fou_tel1", &s.tel1}, {"fou_fax2", &s.fax2}, {"fou_tel2", &s.tel2}, {"fou_mail", &s.mail},
        {"fou_clt", &s.clt},   {"fou_fam", &s.fam},
    };
    for (const auto& [field, value] : texts) rs.setValue(QString::fromLatin1(field), *value);
    // For other companies the column is left out altogether, so a modification keeps the
    // abbreviation already stored.
    if (company_writes_abbreviation(companyCode)) rs.setValue(QStringLiteral("fou_abr"), s.abr);
    rs.setValue(QStringLiteral("fou_rglt"), s.rglt);
    rs.setValue(QStringLiteral("fou_exp"), s.exp == QLatin1String("O") ? QStringLiteral("O")
                                                                      : QStringLiteral("N"));
    rs.setValue(QStringLiteral("fou_cpt"), s.cpt);
}

}  // namespace

// " 12 " gives "000012" and "-5" gives "-000005". A longer number such as "1234567" keeps all its
// digits. Empty text, letters and numbers too large for 64 bits fail the conversion and come back
// exactly as received, spaces included.
QString six_digits(const QString& code) {
    bool ok = false;
    const qlonglong n = code.trimmed().toLongLong(&ok);
    if (!ok || code.trimmed().isEmpty()) return code;
    return n < 0 ? QStringLiteral("-%1").arg(-n, 6, 10, QLatin1Char('0'))
                 : QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

Supplier read_supplier(const db::Recordset& rs) {
    Supplier s;
    auto t = [&rs](const char* f) { return rs.text(QString::fromLatin1(f)); };
    s.cod = t("fou_cod");
    s.nom = t("fou_nom");
    s.resp = t("fou_resp");
    s.l1 = t("fou_l1");
    s.l2 = t("fou_l2");
    s.l3 = t("fou_l3");
    s.l4 = t("fou_l4");
    s.l5 = t("fou_l5");
    s.fax1 = t("fou_fax1");
    s.tel1 = t("fou_tel1");
    s.fax2 = t("fou_fax2");
    s.tel2 = t("fou_tel2");
    s.mail = t("fou_mail");
    // A null code stays an empty string and is not passed on for padding.
    s.clt = rs.value(QStringLiteral("fou_clt")).isNull() ? QString() : six_digits(t("fou_clt"));
    s.fam = t("fou_fam");
    s.abr = t("fou_abr");
    // With a null column, the mode keeps the value a new Supplier starts with.
    if (!rs.value(QStringLiteral("fou_rglt")).isNull()) s.rglt = t("fou_rglt");
    s.exp = t("fou_exp") == QLatin1String("O") ? QStringLiteral("O") : QStringLiteral("N");
    s.cpt = t("fou_cpt");
    return s;
}

bool supplier_exists(const db::Database& db, const QString& code) {
    return db.scalar(QStringLiteral("select count(*) from strfournis where fou_cod = ?"), {code})
               .toInt() > 0;
}

// Compares the codes as numbers and skips those that are not: "000016", "000060" and "AB" give
// "000061". Gaps are not filled, and an empty table gives "000001". Nothing is reserved, so two
// workstations may be offered the same code until one of them saves.
QString next_free_code(const db::Database& db) {
    qlonglong highest = 0;  // "000000" stands for no supplier elsewhere: never proposed
    for (auto rs = db.openRecordset(QStringLiteral("select fou_cod from strfournis")); !rs.eof();
         rs.moveNext()) {
        bool ok = false;
        const qlonglong n = rs.text(QStringLiteral("fou_cod")).trimmed().toLongLong(&ok);
        if (ok && n > highest) highest = n;
    }
    return six_digits(QString::number(highest + 1));
}

// Asked by both write_fields and supplier_card, so the abbreviation is compared only where it is
// also written.
bool company_writes_abbreviation(const QString& companyCode) {
    return companyCode == QLatin1String("QX") || companyCode == QLatin1String("KJ") ||
           companyCode == QLatin1String("CH");
}

SaveResult add_supplier(const db::Database& db, const Supplier& s, const QString& companyCode) {
    const QString code = six_digits(s.cod);
    // The check and the insert are one write transaction: two workstations adding the same
    // code at once cannot both find it free.
    return kv::db::in_transaction(db, [&] {
        auto rs = db.openRecordset(kSelect + QStringLiteral(" where fou_cod = ?"), {code});
        // Returns before addNew(), so a supplier already stored under this code is not altered.
        if (!rs.eof()) return SaveResult::CodeExists;
        rs.addNew();
        write_fields(rs, s, companyCode);
        rs.update();
        return SaveResult::Saved;
    });
}

SaveResult modify_supplier(const db::Database& db, const Supplier& s, const QString& companyCode,
                           const data::LoadedCard* loaded) {
    return kv::db::in_transaction(db, [&] {
        // The code is used as given, without padding, so that a record stored in a shorter form
        // can still be found.
        auto rs = db.openRecordset(kSelect + QStringLiteral(" where fou_cod = ?"), {s.cod});
        if (rs.eof()) return SaveResult::CodeMissing;  // removed meanwhile: said as it always was
        // Throws CardChanged when the stored supplier no longer matches the one loaded, before
        // anything is edited. A null pointer skips the comparison.
        if (loaded) loaded->check(db);
        rs.edit();
        write_fields(rs, s, companyCode);
        rs.update();
        return SaveResult::Saved;
    });
}

data::LoadedCard supplier_card(const db::Recordset& row, const QString& companyCode) {
    // A column added to write_fields must be added here as well; otherwise another user's change
    // to it would be overwritten unnoticed.
    QStringList fields = {"fou_cod",  "fou_nom",  "fou_resp", "fou_l1",   "fou_l2",   "fou_l3",
                          "fou_l4",   "fou_l5",   "fou_fax1", "fou_tel1", "fou_fax2", "fou_tel2",
                          "fou_mail", "fou_clt",  "fou_fam",  "fou_rglt", "fou_exp",  "fou_cpt"};
    if (company_writes_abbreviation(companyCode)) fields << QStringLiteral("fou_abr");
    data::LoadedCard card(data::CardName::masculine(QStringLiteral("Le fournisseur ") + row.text("fou_cod")));
    return card.add(row, QStringLiteral("strfournis"), {QStringLiteral("fou_cod")}, fields);
}

int article_count(const db::Database& db, const QString& code) {
    return db.scalar(QStringLiteral("select count(*) from strarticle where art_fou = ?"), {code})
        .toInt();
}

// The tests, the transfer of the articles and the deletion form one transaction. The refusals
// commit without having written anything; an exception rolls everything back and is passed on to
// the caller.
DeleteResult delete_supplier(const db::Database& db, const QString& code,
                             const QString& replacement) {
    db.beginTrans();
    try {
        DeleteResult result = DeleteResult::Deleted;
        const QString other = six_digits(replacement.trimmed());
        if (!supplier_exists(db, code)) {
            result = DeleteResult::NotFound;
        } else if (article_count(db, code) > 0) {
            // The replacement matters only when articles name the supplier: without any, even an
            // unknown code given here does not stop the deletion.
            if (other.isEmpty()) result = DeleteResult::NeedsReplacement;
            else if (other == code) result = DeleteResult::ReplacementSame;
            else if (!supplier_exists(db, other)) result = DeleteResult::ReplacementUnknown;
            else
                db.execute(QStringLiteral("update strarticle set art_fou = ? where art_fou = ?"),
                           {other, code});
        }
        // Runs after the update above, so no article still names the supplier when its row goes.
        if (result == DeleteResult::Deleted)
            db.execute(QStringLiteral("delete from strfournis where fou_cod = ?"), {code});
        db.commitTrans();
        return result;
    } catch (...) {
        db.rollback();
        throw;
    }
}

// Parameters are added in the order of the question marks. Code "0001" with name "%clin" gives two
// conditions and the parameters 4, "0001", "clin".
Selection build_selection(const QString& code, const QString& name) {
    QStringList conditions;
    Selection sel;
    const QString c = code.trimmed();
    if (!c.isEmpty()) {
        conditions << QStringLiteral("substr(fou_cod, 1, ?) = ? collate nocase");
        sel.params << static_cast<int>(c.size()) << c;
    }
    const QString n = name.trimmed();
    if (!n.isEmpty()) {
        // A plain name must match from its beginning, while a leading "%" searches anywhere in it.
        // A lone "%" adds no condition.
        if (!n.startsWith(QLatin1Char('%'))) {
            conditions << db::folded_prefix(QStringLiteral("fou_nom"));
            sel.params << static_cast<int>(n.size()) << n;
        } else if (n.size() > 1) {
            conditions << QStringLiteral("instr(lower(fou_nom), lower(?)) > 0");
            sel.params << n.mid(1).trimmed();
        }
    }
    // With both inputs blank, where stays empty and the query returns all suppliers.
    if (!conditions.isEmpty()) sel.where = QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    return sel;
}

// Unlike build_selection, this gives "%" no special meaning and always produces a condition.
Selection name_search(const QString& name) {
    const QString n = name.trimmed();
    return {QStringLiteral(" where ") + db::folded_prefix(QStringLiteral("fou_nom")),
            {static_cast<int>(n.size()), n}};
}

QString selection_sql(const Selection& sel, const QString& orderField) {
    // A column name cannot be bound as a parameter and is joined to the SQL text, so only names
    // from list_fields are accepted; any other sorts by code.
    const QString field = list_fields().contains(orderField) ? orderField : QStringLiteral("fou_cod");
    return kSelect + sel.where + QStringLiteral(" order by ") + field;
}

// The order matters: sort_field uses the position in this list as the column number. The list is
// static, so the reference returned stays valid.
const QStringList& list_fields() {
    // "Téléphone" and "Fax" show the record's first numbers (the record has no other ones).
    static const QStringList fields = {
        QStringLiteral("fou_cod"),  QStringLiteral("fou_nom"),  QStringLiteral("fou_fam"),
        QStringLiteral("fou_resp"), QStringLiteral("fou_l5"),   QStringLiteral("fou_tel1"),
        QStringLiteral("fou_fax1"), QStringLiteral("fou_exp"),  QStringLiteral("fou_abr"),
    };
    return fields;
}

QString sort_field(int column) {
    const QStringList& f = list_fields();
    // Column 1 gives fou_nom and column 4 fou_l5; -1 or a number past the end falls back to the
    // code.
    return column >= 0 && column < f.size() ? f.at(column) : QStringLiteral("fou_cod");
}

}  // namespace kv::master::suppliers
