/*
 * Turns the selection boxes and a statistics kind into the SQL statement that reads statd.
 * selection_query gathers one condition for each filled box, joins them with "and", and ends the
 * statement with the order that order_clause gives for the kind. The texts and the bound values
 * grow together, because the question marks are matched to the parameters by position.
 */
#include "statistics/staedt_select.h"

#include <QHash>
#include <QStringList>

namespace kv::statistics {

const QStringList& statistics_kinds() {
    static const QStringList kinds = {"1",  "2",  "3",  "4",  "5",  "51", "52", "6",  "7",  "8",  "9",  "10",
                                      "11", "12", "13", "14", "15", "16", "17", "96", "97", "98", "99"};
    return kinds;
}

QString order_clause(const QString& kind) {
    // Kind "52" lists invoices by number within a family: the year follows the number, so that
    // two invoices of different years with the same number stay two invoices.
    static const QHash<QString, QString> orders = {
        {"1", " order by sta_clt"},
        {"2", " order by sta_ref"},
        {"3", " order by sta_fam"},
        {"4", " order by sta_cdf"},
        {"5", " order by sta_clt,sta_ref"},
        {"51", " order by sta_clt,sta_fam"},
        {"52", " order by sta_clt,sta_fam,sta_no,sta_aa"},
        {"6", " order by sta_ref,sta_clt"},
        {"7", " order by sta_fam,sta_ref"},
        {"8", " order by sta_cdf,sta_clt"},
        {"9", " order by sta_rep"},
        {"10", " order by sta_rep,sta_clt"},
        {"11", " order by sta_cdf,sta_ref"},
        {"12", " order by sta_fam,sta_clt"},
        {"13", " order by sta_chr"},
        {"14", " order by sta_chr,sta_ref"},
        {"15", " order by sta_cp"},
        {"16", " order by sta_cp,sta_ref"},
        {"17", " order by sta_cp,sta_clt"},
        {"96", " order by sta_fou,sta_ref"},
        {"97", " order by sta_fou"},
        {"98", " order by sta_imp,sta_tva"},
        {"99", " order by sta_datf"},
    };
    // A kind that is not in the table gives an empty string here, and the clause then falls back
    // to " order by rowid".
    const QString o = orders.value(kind);
    // Ties come in the order the lines were built.
    return o.isEmpty() ? QStringLiteral(" order by rowid") : o + QStringLiteral(",rowid");
}

SelectionQuery selection_query(const SelectionBoxes& b, const QString& kind, const QString& company) {
    SelectionQuery q;
    QStringList cond;
    // An empty box adds neither condition nor value. With cltdeb "000100" and ref "A1" filled, the
    // condition is "sta_clt >= ? and sta_ref = ?" and the parameters are those two texts in that
    // order.
    auto add = [&](const QString& value, const char* test) {
        if (value.isEmpty()) return;
        cond << QString::fromLatin1(test);
        q.params << value;
    };
    add(b.cltdeb, "sta_clt >= ?");
    add(b.cltfin, "sta_clt <= ?");
    add(b.fam, "sta_cdf = ?");
    add(b.ref, "sta_ref = ?");
    add(b.fama, "sta_fam = ?");
    add(b.rep, "sta_rep = ?");
    add(b.chr, "sta_chr = ?");
    add(b.mon, "sta_mon = ?");
    add(b.frs, "sta_fou = ?");
    // For the other companies a filled regf box is ignored.
    if (company == QLatin1String("QX") || company == QLatin1String("JX") || company == QLatin1String("JV") ||
        company == QLatin1String("CH"))
        add(b.regf, "sta_regf = ?");
    q.where = cond.join(QStringLiteral(" and "));
    q.sql = QStringLiteral("select * from statd");
    // The keyword is added here and not in q.where, which stays the bare condition.
    if (!cond.isEmpty()) q.sql += QStringLiteral(" where ") + q.where;
    q.sql += order_clause(kind);
    return q;
}

}  // namespace kv::statistics
