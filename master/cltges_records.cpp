/*
 * Turns client rows and list criteria into bound SQL on strclient: it proposes and normalises
 * codes, writes, marks and deletes rows, and builds the filtered list query. One ordered field
 * list feeds the insert, the update and the loaded-card snapshot, so columns, placeholders and
 * values match by position. Codes written by an add or an update, and those typed as range limits,
 * go through the mask first. The existence test and both deletions compare the code exactly as
 * given, so their callers must pass it in its stored form.
 */
#include "master/cltges_records.h"

#include <QRegularExpression>
#include <optional>

namespace kv::master {

// Built once on first use and shared by reference. A name added here enters the insert, the update
// and the card check together, so strclient must have that column.
const QStringList& client_fields() {
    static const QStringList fields = {
        "clt_cod",  "clt_nom",  "clt_resp", "clt_nic",  "clt_l1",   "clt_l2",   "clt_l3",
        "clt_l4",   "clt_l5",   "clt_fax1", "clt_tel1", "clt_fax2", "clt_tel2", "clt_mail",
        "clt_fac1", "clt_fac2", "clt_fac3", "clt_fac4", "clt_fac5", "clt_liv1", "clt_liv2",
        "clt_liv3", "clt_liv4", "clt_liv5", "clt_bque", "clt_guic", "clt_ncpt", "clt_rib",
        "clt_dom",  "clt_rgt",  "clt_exp",  "clt_fam",  "clt_dep",  "clt_rep",  "clt_rem",
        "clt_rbl",  "clt_edtr", "clt_cpt",  "clt_memo", "clt_ccmx", "clt_fac",  "clt_zone"};
    return fields;
}

QString mask_code(const QString& code) {
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (!digits.match(code).hasMatch()) return code;
    bool ok = false;
    const qulonglong n = code.toULongLong(&ok);
    // Digits too long for 64 bits do not convert and are kept as typed.
    if (!ok) return code;
    // Six is a minimum width: "0000012" shrinks to "000012", while "1234567" keeps its seven
    // digits.
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

namespace {

// More tolerant than the mask: surrounding spaces and a sign are accepted. Empty text or "A12"
// gives no value, which is distinct from a real 0.
std::optional<qlonglong> as_number(const QString& text) {
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

QString six(qlonglong n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); }

}  // namespace

QString propose_client_code(const db::Database& mondrel, const QString& companyCode) {
    // Codes in text order, as the file stores them (case does not matter for digits).
    db::Recordset rs = mondrel.openRecordset(
        QStringLiteral("select clt_cod from strclient order by clt_cod collate binary"));
    if (rs.eof()) return six(1);
    // The last code in text order is also the highest number as long as the codes share one width,
    // which the zero padding gives up to 999999.
    rs.moveLast();
    // With "000007", "000120" and "ZZ" stored, ZK skips "ZZ" and proposes "000121"; another
    // company stops on "ZZ" with the error below.
    if (companyCode == QLatin1String("ZK")) {
        for (; !rs.bof(); rs.movePrevious()) {
            if (const auto n = as_number(rs.text("clt_cod"))) return six(*n + 1);
        }
        return six(0);
    }
    const auto n = as_number(rs.text("clt_cod"));
    if (!n) throw db::DbError(13, QStringLiteral("Type incompatible"));
    return six(*n + 1);
}

bool client_exists(const db::Database& mondrel, const QString& code) {
    return mondrel
        .scalar(QStringLiteral("select count(*) from strclient where clt_cod = ?"), {code})
        .toInt() > 0;
}

namespace {

// Returns the values in the order of client_fields(), which the placeholders of both write
// statements rely on.
QVariantList values_of(const ClientRow& row) {
    QVariantList values;
    for (const QString& f : client_fields()) {
        QString v = row.value(f);
        // clt_cpt is filled from clt_cod too: whatever the row holds under clt_cpt is ignored, so
        // the two stay equal.
        if (f == QLatin1String("clt_cod") || f == QLatin1String("clt_cpt"))
            v = mask_code(row.value(QStringLiteral("clt_cod")));
        // A missing field comes back as a null QString; it is replaced by an empty, non-null one
        // so that it is bound as text.
        values << QVariant(v.isNull() ? QString(QLatin1String("")) : v);
    }
    return values;
}

}  // namespace

void add_client(const db::Database& mondrel, const ClientRow& row) {
    const QString code = mask_code(row.value(QStringLiteral("clt_cod")));
    QStringList marks;
    for (int i = 0; i < client_fields().size(); ++i) marks << QStringLiteral("?");
    // The check and the insert are one write transaction: two workstations adding the same
    // code at once cannot both find it free (the unique index on clt_cod backs it).
    db::in_transaction(mondrel, [&] {
        // Tested on the masked code, the same form values_of writes: typing "12" collides with a
        // stored "000012".
        if (client_exists(mondrel, code))
            throw db::DbError(db::err::DuplicateKey, QStringLiteral("Ce code existe déjà"));
        mondrel.execute(QStringLiteral("insert into strclient (%1) values (%2)")
                            .arg(client_fields().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                        values_of(row));
    });
}

void update_client(const db::Database& mondrel, const ClientRow& row, const data::LoadedCard* loaded) {
    QStringList sets;
    for (const QString& f : client_fields()) sets << f + QStringLiteral(" = ?");
    QVariantList params = values_of(row);
    // One more value after those of the set list, for the where clause. The set list writes
    // clt_cod as the same masked code, so an update cannot rename a client.
    params << mask_code(row.value(QStringLiteral("clt_cod")));
    db::in_transaction(mondrel, [&] {
        // Must come before the update, in the same transaction: its exception leaves the lambda
        // before anything is written. A null pointer skips the check.
        if (loaded) loaded->check(mondrel);
        const int n = mondrel.execute(
            QStringLiteral("update strclient set %1 where clt_cod = ?").arg(sets.join(QStringLiteral(", "))), params);
        if (n == 0) throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("Aucun enregistrement en cours."));
    });
}

data::LoadedCard client_card(const db::Recordset& row) {
    data::LoadedCard card(data::CardName::masculine(QStringLiteral("Le client ") + row.text("clt_cod")));
    return card.add(row, QStringLiteral("strclient"), {QStringLiteral("clt_cod")}, client_fields());
}

// The row stays in the table, but the former content of clt_resp is overwritten. Zero means that
// no row had exactly this code.
int soft_delete_client(const db::Database& mondrel, const QString& code) {
    return mondrel.execute(
        QStringLiteral("update strclient set clt_resp = ?, clt_fac = 'N' where clt_cod = ?"),
        {kDeletedMark, code});
}

int delete_client(const db::Database& mondrel, const QString& code) {
    return mondrel.execute(QStringLiteral("delete from strclient where clt_cod = ?"), {code});
}

// ---- Selection -----------------------------------------------------------------------------

QString selection_code_part(const QString& text) {
    // "000012 # DUPONT - LYON" gives "000012". Cutting at the first mark also suits the discount
    // entries, which hold two.
    const int hash = text.indexOf(QLatin1Char('#'));
    QString part = hash < 0 ? text : text.left(hash);
    while (part.endsWith(QLatin1Char(' '))) part.chop(1);
    return part;
}

ClientQuery build_client_selection(const ClientCriteria& c) {
    QStringList where;
    QVariantList params;
    const bool zk = c.companyCode == QLatin1String("ZK");

    // Adds one end of the code range. A typed code wins over the list, a list choice wins over the
    // default, and a null result adds no condition.
    auto bound = [&](const QString& box, const QString& list, const QString& start,
                     const QString& allMark, const char* op) {
        // Outside ZK an untouched range still means "000000" to "999999", which leaves out codes
        // starting with a letter, since letters sort after digits. ZK starts from null and keeps
        // them.
        QString b = zk ? QString() : start;
        if (!box.isEmpty()) b = mask_code(box);
        else if (!list.startsWith(allMark)) b = selection_code_part(list);
        if (b.isNull()) return;
        where << QStringLiteral("clt_cod %1 ?").arg(QLatin1String(op));
        params << b;
    };
    bound(c.codeFromBox, c.codeFromList, QStringLiteral("000000"), QStringLiteral("999999"), ">=");
    bound(c.codeToBox, c.codeToList, QStringLiteral("999999"), QStringLiteral("999999"), "<=");

    // An entry starting with 999 is the "all" entry and filters nothing; otherwise its code part
    // must match exactly.
    auto coded = [&](const QString& list, const char* field) {
        if (list.startsWith(QLatin1String("999"))) return;
        where << QStringLiteral("%1 = ?").arg(QLatin1String(field));
        params << selection_code_part(list);
    };
    coded(c.family, "clt_fam");
    coded(c.depot, "clt_dep");
    coded(c.representative, "clt_rep");
    // A profile tied to a zone overrides the zone list, whatever is selected there.
    if (c.zoneProfile != QLatin1String("X") && !c.zoneProfile.isEmpty()) {
        where << QStringLiteral("clt_zone = ?");
        params << c.zoneProfile;
    } else {
        coded(c.zone, "clt_zone");
    }
    coded(c.discount, "clt_rem");

    const QString name = c.name.trimmed();
    if (!name.isEmpty() && name != QLatin1String("%")) {
        where << db::folded_like(QStringLiteral("clt_nom"));
        // "dup" becomes "dup%" and finds names that start with it; "%dup" becomes "%dup%" and
        // finds it anywhere. The typed text is escaped before the wildcards are added, so these
        // stay wildcards.
        if (name.startsWith(QLatin1Char('%')))
            params << QStringLiteral("%") + db::like_escape(name.mid(1).trimmed()) + QStringLiteral("%");
        else
            params << db::like_escape(name) + QStringLiteral("%");
    }

    ClientQuery q;
    q.filter = QStringLiteral("select * from strclient");
    if (!where.isEmpty()) q.filter += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    q.params = params;
    q.order = c.byCode ? QStringLiteral(" order by clt_cod") : QStringLiteral(" order by clt_nom");
    return q;
}

QString client_column_field(int column) {
    static const QStringList fields = {"clt_cod", "clt_nom",  "clt_l5",  "clt_tel1",
                                       "clt_fam", "clt_dep",  "clt_rep", "clt_rem",
                                       "clt_zone", "clt_rgt", "clt_ccmx"};
    return column >= 0 && column < fields.size() ? fields.at(column) : QString();
}

}  // namespace kv::master
