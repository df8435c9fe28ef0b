/*
 * Builds the lot list's query text with its bound values, its ordering and sort fields, and fills
 * the work table cumul with the grouped units of a lot. The list functions only return text and
 * parameters, while the composition reads the product databases and writes to the work database.
 * It reads each source before touching cumul, then replaces the table's content in one
 * transaction, so a failure there brings back the previous rows.
 */
#include "products/suivilot_list.h"

#include "data/schema.h"

namespace kv::products {

namespace {
const QString kEmptyDate = QStringLiteral("__/__/____");
}

// Conditions add up with "and", each bringing its placeholder and its value together. Reference
// "A1" with quantity "12,5" gives "... and suivi_ref = ? and suivi_qte = ?" with the parameters
// "A1" and 12.5.
LotQuery lot_list_query(const LotSelection& s) {
    LotQuery q;
    q.sql = QStringLiteral("select * from strsuivilot where suivi_etat = 'ENCOURS'");
    // The field name goes into the SQL text itself, so it must be a constant from the code; typed
    // text is only ever bound as a value. Text and parameters must grow in the same order, as the
    // placeholders are positional.
    auto add = [&q](const QString& field, const QVariant& value) {
        q.sql += QStringLiteral(" and %1 = ?").arg(field);
        q.params << value;
    };
    if (!s.ref.isEmpty()) add(QStringLiteral("suivi_ref"), s.ref);
    if (!s.lot.isEmpty()) add(QStringLiteral("suivi_lot"), s.lot);
    if (!s.departure.isEmpty()) add(QStringLiteral("suivi_etat_dep"), s.departure);
    if (!s.arrival.isEmpty()) add(QStringLiteral("suivi_etat_arr"), s.arrival);
    if (!s.date.isEmpty() && s.date != kEmptyDate) add(QStringLiteral("suivi_date"), s.date);
    if (!s.derogation.isEmpty()) add(QStringLiteral("suivi_derog"), s.derogation);
    if (!s.chrono.isEmpty()) add(QStringLiteral("suivi_chrono"), s.chrono);
    // Text without a leading number counts as 0, so the list cannot be filtered on a quantity of
    // 0.
    const double qte = leading_number(s.quantity);
    if (qte != 0) add(QStringLiteral("suivi_qte"), qte);
    return q;
}

QString lot_list_order() {
    return QStringLiteral(" order by suivi_ref, suivi_lot, suivi_chrono, suivi_num");
}

// The order is the column position that lot_sort_field uses as an index, so moving an entry
// changes the field a header sorts by.
const QStringList& lot_list_fields() {
    static const QStringList fields = {
        QStringLiteral("suivi_ref"),   QStringLiteral("suivi_lot"),  QStringLiteral("suivi_etat_dep"),
        QStringLiteral("suivi_etat_arr"), QStringLiteral("suivi_date"), QStringLiteral("suivi_qte"),
        QStringLiteral("suivi_derog"), QStringLiteral("suivi_user"), QStringLiteral("suivi_date_tri"),
        QStringLiteral("suivi_chrono")};
    return fields;
}

QString lot_sort_field(int column) {
    // Position 4 is suivi_date in the field list; if that moves, this number must follow.
    if (column == 4) return QStringLiteral("suivi_date_tri");
    if (column < 0 || column >= lot_list_fields().size()) return {};
    return lot_list_fields().at(column);
}

// Accepts one sign, digits, then one comma or point with more digits, and ignores the rest: " 12,5
// kg" is trimmed, cut to "12,5" and read as 12.5.
double leading_number(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    const int digitsStart = i;
    while (i < t.size() && t[i].isDigit()) ++i;
    if (i < t.size() && (t[i] == u',' || t[i] == u'.')) {
        ++i;
        while (i < t.size() && t[i].isDigit()) ++i;
    }
    // Nothing numeric was consumed, as in "abc" or "-". A lone "," gets past this test but fails
    // the conversion below, which also gives 0.
    if (i == digitsStart) return 0;
    QString n = t.left(i);
    n.replace(u',', u'.');
    bool ok = false;
    const double v = n.toDouble(&ok);
    return ok ? v : 0;
}

QStringList lot_status_items(const db::Database& mondrel) {
    QStringList items;
    db::Recordset rs = mondrel.openRecordset(
        QStringLiteral("select num_par, lib_par from strparam where cod_par = 'K' order by num_par"));
    for (; !rs.eof(); rs.moveNext())
        items << rs.text(QStringLiteral("num_par")) + QStringLiteral(" # ") + rs.text(QStringLiteral("lib_par"));
    return items;
}

// An existing cumul is kept as it is, without a check of its columns. Otherwise the registered
// schema takes precedence, and the definition written here serves only when that schema does not
// describe the table.
void ensure_cumul(const db::Database& tri) {
    if (tri.hasTable(QStringLiteral("cumul"))) return;
    const data::DatabaseSchema* schema = data::registry().database(QStringLiteral("tri.mdb"));
    if (schema && schema->table(QStringLiteral("cumul"))) {
        data::create_missing_tables(tri, *schema);
        return;
    }
    // The work table of the unit groups, as the document lines also use it.
    tri.createTable({QStringLiteral("cumul"),
                     {data::text(QStringLiteral("ref_tri"), 20), data::text(QStringLiteral("lot_tri"), 30),
                      data::text(QStringLiteral("ste_tri"), 30), data::text(QStringLiteral("tes_tri"), 1),
                      data::lng(QStringLiteral("qte_tri")), data::lng(QStringLiteral("sel_tri")),
                      data::text(QStringLiteral("dep_tri"), 3), data::text(QStringLiteral("lib_tri"), 50),
                      data::text(QStringLiteral("per_tri"), 10), data::text(QStringLiteral("num_tri"), 10),
                      data::text(QStringLiteral("doc_tri"), 10)},
                     {}});
}

int build_composition(const db::Database& mondrel, const db::Database& tri, const QString& ref,
                      const QString& lot, const QString& depot) {
    // The empty zone makes num_tri null in the rows written.
    return build_composition({{QString(), mondrel}}, tri, ref, lot, depot);
}

int build_composition(const std::vector<CompositionSource>& sources, const db::Database& tri, const QString& ref,
                      const QString& lot, const QString& depot) {
    // Every file is read first: nothing is emptied when no file holds a unit of the lot.
    std::vector<db::Recordset> reads;
    bool any = false;
    for (const CompositionSource& source : sources) {
        // One recordset is kept per source, in the same order, because the writing loop pairs
        // reads[i] with sources[i]. The sort brings units of the same group next to each other,
        // which the grouping relies on.
        reads.push_back(source.products.openRecordset(
            QStringLiteral("select num_dep, ref_art, lot_art, num_ste, dat_per, tes_vte, pro_li1 "
                           "from strproduit where ref_art = ? and lot_art = ? and num_dep = ? "
                           "order by num_ste, dat_per, imm_art"),
            {ref, lot, depot}));
        any = any || !reads.back().eof();
    }
    // Leaving here means cumul is neither emptied nor created.
    if (!any) return 0;

    ensure_cumul(tri);
    tri.beginTrans();
    try {
        tri.execute(QStringLiteral("delete from cumul"));
        int found = 0;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            db::Recordset& units = reads[i];
            const QVariant zone = sources[i].zone.isEmpty() ? QVariant() : QVariant(sources[i].zone);
            // The open group: its first unit's values and its count. Groups never span files.
            QVariantList first;
            QVariant ste, per;
            int count = 0;
            // The seven values of first, then zone and count, must follow the column order of the
            // insert.
            auto write = [&] {
                tri.execute(QStringLiteral("insert into cumul (ref_tri, dep_tri, lot_tri, ste_tri, per_tri, "
                                           "tes_tri, lib_tri, num_tri, qte_tri) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            first + QVariantList{zone, count});
            };
            // Two values join a group only when both have a value and the texts are equal.
            auto same = [](const QVariant& a, const QVariant& b) {
                // Two units without a sterilisation number therefore give two rows of 1. The raw
                // texts are compared, although the stored ones are trimmed.
                return !a.isNull() && !b.isNull() && a.toString() == b.toString();
            };
            for (; !units.eof(); units.moveNext()) {
                ++found;
                const QVariant uste = units.value(QStringLiteral("num_ste"));
                const QVariant uper = units.value(QStringLiteral("dat_per"));
                // Numbers S1, S1, S2 with one expiry give a row of 2 and a row of 1, and found is
                // 3. A count of 0 means no group is open yet, so the first unit always starts one.
                if (count > 0 && same(uste, ste) && same(uper, per)) {
                    ++count;
                    continue;
                }
                if (count > 0) write();
                ste = uste;
                per = uper;
                count = 1;
                auto t = [&units](const char* f) { return units.text(QString::fromLatin1(f)).trimmed(); };
                // The sale state and label come from the group's first unit alone; later units may
                // differ in them without starting a new row.
                first = {t("ref_art"), t("num_dep"), t("lot_art"), t("num_ste"),
                         t("dat_per"), t("tes_vte"), t("pro_li1")};
            }
            // The last group has no following unit to trigger its write; a source without units
            // has a count of 0 and writes nothing.
            if (count > 0) write();
        }
        tri.commitTrans();
        return found;
    } catch (...) {
        tri.rollback();
        throw;
    }
}

}  // namespace kv::products
