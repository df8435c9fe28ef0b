/*
 * Turns the article criteria into one SELECT on strarticle, its bound values and a French summary
 * line. A local builder collects conditions, parameters and summary text together, which keeps the
 * question marks and the values in the same order. Empty boxes and indexes outside a code list add
 * nothing, and without any condition the WHERE clause is left out. Supplier codes are padded by a
 * separate function that the selection itself does not call.
 */
#include "master/artlist_selection.h"

#include <QRegularExpression>
#include <QStringList>

namespace kv::master {

namespace {

struct Builder {
    QStringList where;
    QVariantList params;
    QString summary = QStringLiteral("Sélection : ");

    // An invalid value marks a condition without a question mark, such as the barcode tests on ''.
    // Binding something for it would shift the parameters that follow.
    void add(const QString& condition, const QVariant& value, const QString& fragment) {
        where << condition;
        if (value.isValid()) params << value;
        summary += fragment;
    }
    // A box criterion: the value as typed, quoted only in the summary.
    void box(const QString& value, const QString& condition, const QString& label) {
        if (value.isEmpty()) return;
        add(condition, value, label + QStringLiteral("'") + value + QStringLiteral("' et "));
    }
    // A choice among fixed codes; an index past the list (the "all" choice) adds nothing.
    void choice(int index, const QString& field, const QStringList& codes, const QStringList& fragments) {
        // Only codes is measured here, so fragments must have the same length. With F, N, G, index
        // 2 binds G, while 3, or -1 for no button checked, returns early.
        if (index < 0 || index >= codes.size()) return;
        add(field + QStringLiteral(" = ?"), codes[index], fragments[index]);
    }
};

}  // namespace

ArticleSelection build_article_selection(const ArticleCriteria& c) {
    Builder b;
    if (!c.ref.isEmpty()) {
        // One reference: no other criterion applies.
        b.box(c.ref, QStringLiteral("art_ref = ?"), QStringLiteral("référence = "));
    } else {
        // Both ends are included and each works alone: A100 to A200 gives "art_ref >= ? AND
        // art_ref <= ?", and an empty end leaves that side open.
        b.box(c.refFrom, QStringLiteral("art_ref >= ?"), QStringLiteral("référence >= "));
        b.box(c.refTo, QStringLiteral("art_ref <= ?"), QStringLiteral("référence <= "));
        b.box(c.family, QStringLiteral("art_fam = ?"), QStringLiteral("famille = "));
        b.box(c.supplier, QStringLiteral("art_fou = ?"), QStringLiteral("fournisseur = "));
        b.box(c.commission, QStringLiteral("art_crp = ?"), QStringLiteral("commssion = "));
        b.box(c.tips, QStringLiteral("art_tip = ?"), QStringLiteral("code T.I.P.S. = "));
        b.box(c.lpp, QStringLiteral("art_lpp = ?"), QStringLiteral("code LPP = "));
        b.choice(c.type, QStringLiteral("art_typ"), {"F", "N", "G"},
                 {QStringLiteral("Type Fabriqué et "), QStringLiteral("Type Négoce et "),
                  QStringLiteral("Type Greffon et ")});
        b.choice(
            c.homologation, QStringLiteral("art_hom"), {"O", "N"},
            {QStringLiteral("Soumis à homologation et "), QStringLiteral("Non soumis à homologation et ")});
        b.choice(
            c.sterilisation, QStringLiteral("art_ste"), {"O", "N"},
            {QStringLiteral("Soumis à stérilisation et "), QStringLiteral("Non Soumis à stérilisation et ")});
        b.choice(c.kind, QStringLiteral("art_aig"), {"O", "K", "N", "T"},
                 {QStringLiteral("Tenu en stock/Suivi et "), QStringLiteral("Tenu en stock/Non Suivi et "),
                  QStringLiteral("Non Tenu en stock/Non Suivi et "), QStringLiteral("Texte et ")});
        b.choice(c.category, QStringLiteral("art_cat"), {"T", "L", "M"},
                 {QStringLiteral("Cat.TIPS et "), QStringLiteral("Cat.LPP et "),
                  QStringLiteral("LPP Multiple et ")});
        // The window hides the barcode buttons for other types without unchecking them; testing
        // the type again keeps such a leftover choice out of the query.
        if (c.companyCode == QStringLiteral("JX") && c.type == 0) {
            // A barcode that holds no value at all matches neither choice.
            if (c.barcode == 0)
                b.add(QStringLiteral("art_ean <> ''"), {}, QStringLiteral("Avec Gencode et "));
            if (c.barcode == 1) b.add(QStringLiteral("art_ean = ''"), {}, QStringLiteral("Sans Gencode et "));
        }
        if (c.companyCode == QStringLiteral("JX") || c.companyCode == QStringLiteral("JV")) {
            b.choice(c.ancillary, QStringLiteral("art_anc"), {"A", "X"},
                     {QStringLiteral("Articles "), QStringLiteral("Ancillaires ")});
        }
    }

    ArticleSelection out;
    out.sql = QStringLiteral("SELECT * FROM strarticle");
    if (!b.where.isEmpty()) out.sql += QStringLiteral(" WHERE ") + b.where.join(QStringLiteral(" AND "));
    // Equal keys come out in insertion order rather than in whatever order the engine finds.
    out.sql +=
        c.byLabel ? QStringLiteral(" ORDER BY art_li1, rowid") : QStringLiteral(" ORDER BY art_ref, rowid");
    out.params = b.params;

    // "famille = 'A12' et " is trimmed, then loses its last two letters and keeps one trailing
    // space. The ancillary fragments carry no "et", hence the test.
    QString summary = b.summary.trimmed();
    if (summary.endsWith(QStringLiteral("et"))) summary.chop(2);
    out.summary = summary;
    return out;
}

QString pad_supplier_code(const QString& code) {
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    const QString t = code.trimmed();
    if (!digits.match(t).hasMatch()) return code;
    // Six digits or more pass through, which also keeps the count of zeros from going negative.
    // Empty text fails the pattern and has already been returned.
    return t.size() >= 6 ? t : QString(6 - t.size(), QLatin1Char('0')) + t;
}

}  // namespace kv::master
