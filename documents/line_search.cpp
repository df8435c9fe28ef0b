/*
 * Builds the article search queries and decides which article a typed reference means and whether
 * it may go on a document. The search functions return a condition, its bound values and an order,
 * which the ArticleSearch methods join to a common SELECT. resolve_reference reuses the reference
 * search when no exact match exists, and check_article_pick tests a given reference against the
 * article and its manufacturing row.
 */
#include "documents/line_search.h"

#include "documents/line_units.h"
#include "platform/db/db.h"

namespace kv::documents {

namespace {
const QString kSearchSelect = QStringLiteral(
    "SELECT art_ref, art_li1, art_aig, art_pv1, art_fam, art_tip, art_lpp FROM strarticle");
}  // namespace

QString ArticleSearch::sql() const {
    return kSearchSelect + where + QStringLiteral(" ORDER BY ") + order;
}

QString ArticleSearch::sortedSql(int column) const {
    // Positions follow the columns of kSearchSelect, so the two lists must change together: column
    // 3 sorts by art_pv1. Any index outside 0 to 6 falls back on the search's own order.
    static const char* const fields[] = {"art_ref", "art_li1", "art_aig", "art_pv1", "art_fam", "art_tip", "art_lpp"};
    const QString by = column >= 0 && column < 7 ? QString::fromLatin1(fields[column]) : order;
    return kSearchSelect + where + QStringLiteral(" ORDER BY ") + by;
}

ArticleSearch reference_search(const QString& text) {
    ArticleSearch s;
    s.order = QStringLiteral("art_ref");
    const QString t = text.trimmed();
    // The condition and its parameter are set together or not at all; an empty text therefore
    // lists every article.
    if (!t.isEmpty()) {
        s.where = QStringLiteral(" WHERE ") + kv::db::folded_like(QStringLiteral("art_ref"));
        // The wildcard is added after escaping so that it stays one: "12" searches for "12%",
        // references beginning with 12.
        s.params << kv::db::like_escape(t) + QStringLiteral("%");
    }
    return s;
}

ArticleSearch label_search(const QString& text) {
    ArticleSearch s;
    s.order = QStringLiteral("art_li1");
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        // An empty search still leaves out the articles whose label is null.
        s.where = QStringLiteral(" WHERE art_li1 IS NOT NULL");
    } else {
        s.where = QStringLiteral(" WHERE ") + kv::db::folded_like(QStringLiteral("art_li1"));
        s.params << kv::db::like_escape(t) + QStringLiteral("%");
    }
    return s;
}

ReferenceResolution resolve_reference(const kv::db::Database& mondrel, const QString& text) {
    ReferenceResolution out;
    out.text = text.toUpper();
    // Neither text is looked up: the result keeps its default outcome and no message.
    if (out.text.isEmpty() || out.text == QStringLiteral("TX")) return out;
    // The exact reference goes first, so "AB1" is picked at once even when "AB10" exists and would
    // make the prefix search ambiguous.
    const QVariant exact =
        mondrel.scalar(QStringLiteral("SELECT art_ref FROM strarticle WHERE art_ref = ? ORDER BY rowid LIMIT 1"), {out.text});
    if (exact.isValid()) {
        out.outcome = ReferenceResolution::Outcome::Pick;
        out.ref = exact.toString();
        return out;
    }
    const ArticleSearch s = reference_search(out.text);
    // Two rows are enough to tell a single match from several.
    kv::db::Recordset rs = mondrel.openRecordset(kSearchSelect + s.where + QStringLiteral(" ORDER BY art_ref LIMIT 2"), s.params);
    int count = 0;
    for (; !rs.eof(); rs.moveNext()) {
        if (count == 0) out.ref = rs.text(QStringLiteral("art_ref"));
        ++count;
    }
    if (count > 1) {
        out.outcome = ReferenceResolution::Outcome::Choose;
        out.message = QStringLiteral("Choississez votre référence");
        // The loop stored the first match; it is dropped because the operator has to choose.
        out.ref.clear();
    } else if (count == 1) {
        out.outcome = ReferenceResolution::Outcome::Pick;
    } else {
        out.outcome = ReferenceResolution::Outcome::Unknown;
        out.message = QStringLiteral("Référence inconnue");
    }
    return out;
}

PickCheck check_article_pick(const kv::db::Database& mondrel, const QString& ref, const QString& companyCode,
                             const QString& documentDate) {
    PickCheck out;
    kv::db::Recordset art = mondrel.openRecordset(
        QStringLiteral("SELECT art_fab FROM strarticle WHERE art_ref = ? ORDER BY rowid LIMIT 1"), {ref.toUpper()});
    if (art.eof()) {
        out.message = QStringLiteral("Cette référence n'existe pas !!! ");
        return out;
    }
    // This ban holds for one company only, and it leaves the focus where it is.
    if (companyCode == QStringLiteral("QX") && art.text(QStringLiteral("art_fab")) == QStringLiteral("NON")) {
        out.message = QStringLiteral("cet article n'est pas autorisé à la vente");
        out.focusToReference = false;
        return out;
    }
    kv::db::Recordset fab = mondrel.openRecordset(
        QStringLiteral("SELECT fab_datarret, fab_vente FROM strfabrique WHERE fab_art = ? ORDER BY rowid LIMIT 1"),
        {ref.toUpper()});
    // An article without a row here has no further restriction and is accepted.
    if (!fab.eof()) {
        // An empty date, blank or kEmptyDate, means no stop. The sort keys are needed because
        // day-first texts would compare by day before month and year.
        const QString stop = fab.text(QStringLiteral("fab_datarret"));
        // Compared as "yyyymmdd": a stop date on the document's date already refuses.
        if (!stop.isEmpty() && stop != kEmptyDate && date_sort_key(documentDate) >= date_sort_key(stop)) {
            out.message = QStringLiteral("l'article est arrêté au ") + stop;
            return out;
        }
        if (fab.text(QStringLiteral("fab_vente")) == QStringLiteral("N")) {
            out.message = QStringLiteral("cet article n'est pas autorisé à la vente");
            return out;
        }
    }
    // Reached only when no test above has refused, so ok is never true alongside a message.
    out.ok = true;
    out.focusToReference = false;
    return out;
}

}  // namespace kv::documents
