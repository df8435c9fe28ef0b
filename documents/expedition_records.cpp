/*
 * Turns the criteria of the shipping list into SQL with bound values, and dates or hands over a
 * single note. Conditions and parameters are appended together and in the same order, because the
 * placeholders are positional. A missing date is recognised by the text kShippingNoDate, not by
 * null, so the states come down to text comparisons on two fields.
 */
#include "documents/expedition_records.h"

#include "shell/QV_variable.h"

namespace kv::documents {

QString shipping_client_code(const QString& typed) {
    const QString code = typed.trimmed();
    if (code.isEmpty()) return code;
    bool numeric = true;
    // isDigit also accepts the digits of other scripts, so the code point is limited to ASCII:
    // only 0 to 9 make a code numeric.
    for (const QChar c : code)
        if (!c.isDigit() || c.unicode() > 127) numeric = false;
    // A number keeps all its digits when it already has six or more.
    if (numeric && code.size() < 6) return code.rightJustified(6, u'0');
    return code;
}

QString shipping_client_name(const QString& typed) { return typed.trimmed(); }

ShippingQuery shipping_list_query(const ShippingCriteria& c) {
    ShippingQuery q;
    QStringList conditions;
    const QString code = shipping_client_code(c.clientCode);
    if (!code.isEmpty()) {
        conditions << QStringLiteral("exp_client = ?");
        q.params << code;
    }
    const QString name = shipping_client_name(c.clientName);
    if (!name.isEmpty()) {
        // A leading "%" widens the search from the start of the name to any place in it: "dur"
        // binds "dur%", "%dur" binds "%dur%". The wildcards are added after like_escape so that
        // they are not escaped with the typed text. A "%" alone adds no condition.
        if (!name.startsWith(u'%')) {
            // Begins with the text, its letter case ignored.
            conditions << db::folded_like(QStringLiteral("exp_nom"));
            q.params << db::like_escape(name) + u'%';
        } else if (name.size() > 1) {
            conditions << db::folded_like(QStringLiteral("exp_nom"));
            q.params << u'%' + db::like_escape(name.mid(1).trimmed()) + u'%';
        }
    }
    // Waiting looks at the charge date alone and Shipped at the shipping date alone; only
    // TakenInCharge needs both, charged and not yet shipped.
    switch (c.state) {
    case ShippingState::Waiting:
        conditions << QStringLiteral("exp_date_charge = ?");
        q.params << kShippingNoDate;
        break;
    case ShippingState::TakenInCharge:
        conditions << QStringLiteral("exp_date_charge <> ?") << QStringLiteral("exp_date_exp = ?");
        q.params << kShippingNoDate << kShippingNoDate;
        break;
    case ShippingState::Shipped:
        conditions << QStringLiteral("exp_date_exp <> ?");
        q.params << kShippingNoDate;
        break;
    case ShippingState::All:
        break;
    }
    // The date criteria narrow the state instead of replacing it: a charge date typed under
    // Waiting matches nothing, since the field cannot equal both the mask and that date.
    if (c.chargeDate != kShippingNoDate) {
        conditions << QStringLiteral("exp_date_charge = ?");
        q.params << c.chargeDate;
    }
    if (c.shipDate != kShippingNoDate) {
        conditions << QStringLiteral("exp_date_exp = ?");
        q.params << c.shipDate;
    }
    q.sql = QStringLiteral("select * from strexpedition");
    if (!conditions.isEmpty()) q.sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    // The sort uses the key field, because as text "05/01/2024" would come before "31/12/2023".
    q.sql += QStringLiteral(" order by exp_date_fac_tri, rowid");
    return q;
}

ShippingQuery shipping_note_query(const QString& type, const QString& number) {
    return {QStringLiteral("select * from strexpedition where exp_type = ? and exp_numero = ? order by rowid"),
            {type, number}};
}

QString shipping_kind_of_type(const QString& type) {
    if (type == QStringLiteral("BL")) return QStringLiteral("LIV");
    if (type == QStringLiteral("BT")) return QStringLiteral("BTR");
    return {};
}

void write_take_in_charge(db::Recordset& record, const QDate& day) {
    record.edit();
    record.setValue(QStringLiteral("exp_date_charge"), day.toString(QStringLiteral("dd/MM/yyyy")));
    // The key must change along with the date: 7 March 2024 gives "07/03/2024" and "20240307".
    record.setValue(QStringLiteral("exp_date_charge_tri"), day.toString(QStringLiteral("yyyyMMdd")));
    record.update();
}

void hand_note_to_edition(const QString& type, const QString& number) {
    GlobalContext& g = gv();
    g.num_doc = number;
    g.num_deb = number;
    g.num_fin = number;
    g.mode_edt = QStringLiteral("XXX");
    g.typ_doc = shipping_kind_of_type(type);
}

}  // namespace kv::documents
