/*
 * Reads and writes the database rows behind the article card, and builds the query of the article
 * list. The functions keep no state between calls: the caller passes the database, the reference
 * or rowid, and the user and date for the stamps. One table of fields, filtered by company,
 * decides both what save_article writes and what article_card remembers for the later comparison,
 * so the two stay in step. Saving an article or its manufacturing data runs in a transaction, and
 * expected refusals come back as outcome values. A supplier quote is identified by the rowid that
 * add_supplier_quote returns, and can be changed or deleted with the row as first shown.
 */
#include "master/artges_store.h"
#include "data/coded_lists.h"

#include <QRegularExpression>

namespace kv::master::artges {

namespace {

// Company condition of a stored field. Tambrix looks at the company name and Qx at its code, so
// one company can meet both.
enum class When { Always, Tambrix, QxNotTambrix, Qx };

// One line of the field table. art_fab stands there twice, under conditions that exclude each
// other, so a company gets it at most once.
struct StoredField {
    const char* name;
    When when;
};

// The fields the card stores, in the order it writes them.
constexpr StoredField kCardFields[] = {
    {"art_ref", When::Always},     {"art_rfou", When::Always},    {"art_cpt", When::Always},
    {"art_cpte", When::Always},    {"art_cpta", When::Always},    {"art_cpts", When::Always},
    {"art_cptm", When::Always},    {"art_li1", When::Always},     {"art_li2", When::Always},
    {"art_li3", When::Tambrix},    {"art_li1a", When::Tambrix},   {"art_li2a", When::Tambrix},
    {"art_li3a", When::Tambrix},   {"art_refeq", When::Tambrix},  {"art_typste", When::Tambrix},
    {"art_fab", When::Tambrix},    {"art_distri", When::Tambrix}, {"art_fab", When::QxNotTambrix},
    {"art_tip", When::Always},     {"art_lpp", When::Always},     {"art_typ", When::Always},
    {"art_hom", When::Always},     {"art_ste", When::Always},     {"art_fam", When::Always},
    {"art_sfam", When::Qx},        {"art_fou", When::Always},     {"art_nho", When::Always},
    {"art_tva", When::Always},     {"art_pv1", When::Always},     {"art_ttc", When::Always},
    {"art_res", When::Always},     {"art_tar", When::Always},     {"art_rem", When::Always},
    {"art_pam", When::Always},     {"art_dpa", When::Always},     {"art_stk", When::Always},
    {"art_min", When::Always},     {"art_cdec", When::Always},    {"art_cdef", When::Always},
    {"art_aig", When::Always},     {"art_crp", When::Always},     {"art_memo", When::Always},
    {"art_cat", When::Always},
};

bool applies(When when, const Company& c) {
    switch (when) {
    case When::Always: return true;
    case When::Tambrix: return c.tambrix();
    case When::QxNotTambrix: return c.qx() && !c.tambrix();
    case When::Qx: return c.qx();
    }
    // Not reached for the four values above; it gives the function a result after a switch that
    // has no default.
    return false;
}

// Runs `body` in one transaction: committed when it returns, rolled back when it throws.
}  // namespace

// For code QX and name TAMBRIX the result holds the Tambrix fields and art_sfam; for code QX with
// another name, art_fab and art_sfam but none of the other Tambrix fields.
QStringList card_fields(const Company& company) {
    QStringList out;
    for (const auto& f : kCardFields)
        if (applies(f.when, company)) out << QString::fromLatin1(f.name);
    return out;
}

// art_ref is not in the list, so the reference is stored in the case the caller gives.
bool stored_upper(const QString& field) {
    static const QStringList upper{"art_li1",  "art_li2",  "art_li3",   "art_li1a",
                                   "art_li2a", "art_li3a", "art_refeq", "art_rem"};
    return upper.contains(field);
}

SaveOutcome save_article(const db::Database& mondrel, SaveMode mode, const QVariantMap& values,
                         const Company& company, const QString& userAbr, const QDate& today,
                         const std::optional<LppCodes>& lpp, const data::LoadedCard* loaded) {
    // The reference comes from the values themselves; without an art_ref entry it is empty and the
    // searches below run on an empty reference.
    const QString ref = values.value(QStringLiteral("art_ref")).toString();
    return db::in_transaction(mondrel, [&] {
        // The comparison is made inside the transaction and before the first write. In add mode a
        // loaded card is ignored, and a modification without one overwrites the row without
        // comparing.
        if (mode == SaveMode::Modify && loaded) loaded->check(mondrel);
        auto rs = mondrel.openRecordset(QStringLiteral("select * from strarticle where art_ref = ?"),
                                        {ref});
        const bool exists = !rs.eof();
        // Both refusals return before anything has been written, so ending the transaction
        // normally here changes nothing.
        if (mode == SaveMode::Add && exists) return SaveOutcome::AlreadyExists;
        if (mode == SaveMode::Modify && !exists) return SaveOutcome::NotFound;

        // Without codes the LPP row is left alone. The codes are written before the article, and
        // the shared transaction undoes them if the article fails.
        if (lpp) {
            auto lr = mondrel.openRecordset(
                QStringLiteral("select * from strartlpp where lpp_ref = ? order by rowid"), {ref});
            if (lr.eof()) {
                lr.addNew();
                lr.setValue(QStringLiteral("lpp_ref"), ref);
            } else {
                lr.edit();
            }
            // Array slots count from 0 and columns from 1: slot 0 goes to lpp_1 and slot 4 to
            // lpp_5.
            for (int i = 0; i < 5; ++i)
                lr.setValue(QStringLiteral("lpp_%1").arg(i + 1), (*lpp)[static_cast<size_t>(i)]);
            lr.update();
        }

        // Year first and zero-padded, so stamps compare correctly as text: 5 March 2024 becomes
        // "20240305".
        const QString stamp = today.toString(QStringLiteral("yyyyMMdd"));
        // The creation stamps are set on a new row only; a modification keeps them and renews just
        // the update stamps below.
        if (mode == SaveMode::Add) {
            rs.addNew();
            rs.setValue(QStringLiteral("art_creation"), userAbr);
            rs.setValue(QStringLiteral("art_dat_creation"), stamp);
        } else {
            rs.edit();
        }
        rs.setValue(QStringLiteral("art_maj"), userAbr);
        rs.setValue(QStringLiteral("art_dat_maj"), stamp);
        for (const QString& field : card_fields(company)) {
            // A field the caller left out keeps its stored value, whereas writing a missing entry
            // would blank it. Entries that the company does not store are never reached by this
            // loop.
            if (!values.contains(field)) continue;
            QVariant v = values.value(field);
            // Only the listed fields are turned into text; number fields pass through with their
            // own type.
            if (stored_upper(field)) v = v.toString().toUpper();
            rs.setValue(field, v);
        }
        rs.update();
        return SaveOutcome::Saved;
    });
}

// Uses the same field list as the save, so a field that this company's card does not store is not
// part of the comparison.
data::LoadedCard article_card(const db::Recordset& row, const Company& company) {
    data::LoadedCard card(data::CardName::masculine(QStringLiteral("L'article ") + row.text("art_ref")));
    return card.add(row, QStringLiteral("strarticle"), {QStringLiteral("art_ref")}, card_fields(company));
}

// The codes take part in the check of save_article only if this was called on the card. The five
// columns are those the save writes.
void add_lpp_codes(data::LoadedCard& card, const db::Database& mondrel, const QString& ref) {
    card.read(mondrel, QStringLiteral("strartlpp"), {QStringLiteral("lpp_ref")}, {ref},
              {QStringLiteral("lpp_1"), QStringLiteral("lpp_2"), QStringLiteral("lpp_3"), QStringLiteral("lpp_4"),
               QStringLiteral("lpp_5")});
}

// A reference that matches no row gives 0.
int delete_article(const db::Database& mondrel, const QString& ref) {
    return mondrel.execute(QStringLiteral("delete from strarticle where art_ref = ?"), {ref});
}

// Reads the lowest rowid, the same row that save_article updates. No row gives nullopt, which
// differs from a row whose five codes are empty.
std::optional<LppCodes> read_lpp_codes(const db::Database& mondrel, const QString& ref) {
    auto rs = mondrel.openRecordset(
        QStringLiteral("select * from strartlpp where lpp_ref = ? order by rowid"), {ref});
    if (rs.eof()) return std::nullopt;
    LppCodes codes;
    for (int i = 0; i < 5; ++i)
        codes[static_cast<size_t>(i)] = rs.text(QStringLiteral("lpp_%1").arg(i + 1)).trimmed();
    return codes;
}

// The number is rewritten, not just padded: "00000041" also becomes "000041", while "1234567"
// keeps its seven digits. "41A" and an empty text come back unchanged.
QString six_digits(const QString& code) {
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (!digits.match(code).hasMatch()) return code;
    return QStringLiteral("%1").arg(code.toLongLong(), 6, 10, QLatin1Char('0'));
}

// Joins one condition per filled criterion with "and". Typed values travel as parameters, added in
// the same order as their conditions, because the question marks are matched by position.
SearchQuery build_search(const SearchCriteria& c) {
    SearchQuery q;
    QStringList where;
    q.cleaned = c;
    // Adds a condition and its parameter together so that they cannot get out of step. The closing
    // % is added after like_escape and so keeps its role as a wildcard.
    auto prefix = [&](const char* field, const QString& value) {
        where << db::folded_like(QLatin1String(field));
        q.params << db::like_escape(value) + QLatin1Char('%');
    };
    if (!c.ref.isEmpty()) prefix("art_ref", c.ref);  // taken as typed
    q.cleaned.nom = c.nom.trimmed();
    if (!q.cleaned.nom.isEmpty()) {
        // A leading % asks for the text anywhere in the designation: "vis" searches "vis%", "%vis"
        // searches "%vis%". A lone % adds no condition.
        if (!q.cleaned.nom.startsWith(QLatin1Char('%'))) {
            prefix("art_li1", q.cleaned.nom);
        } else if (q.cleaned.nom.size() > 1) {
            where << db::folded_like(QStringLiteral("art_li1"));
            q.params << QLatin1Char('%') + db::like_escape(q.cleaned.nom.mid(1).trimmed()) +
                            QLatin1Char('%');
        }
    }
    q.cleaned.fam = c.fam.trimmed();
    if (!q.cleaned.fam.isEmpty()) prefix("art_fam", q.cleaned.fam);
    q.cleaned.sfam = c.sfam.trimmed();
    if (!q.cleaned.sfam.isEmpty()) prefix("art_sfam", q.cleaned.sfam);
    q.cleaned.fournis = c.fournis.trimmed();
    if (!q.cleaned.fournis.isEmpty()) {
        // The supplier is compared for equality, so the code needs its stored six-digit form; the
        // padded text also goes back to the box through cleaned.
        q.cleaned.fournis = six_digits(q.cleaned.fournis);
        where << QStringLiteral("art_fou = ?");
        q.params << q.cleaned.fournis;
    }
    q.cleaned.lpp = c.lpp.trimmed();
    if (!q.cleaned.lpp.isEmpty()) prefix("art_lpp", q.cleaned.lpp);
    // Upper case is needed because the type is compared for equality, without the folding used by
    // the prefix searches.
    q.cleaned.typ = c.typ.toUpper().trimmed();
    if (!q.cleaned.typ.isEmpty()) {
        where << QStringLiteral("art_typ = ?");
        q.params << q.cleaned.typ;
    }
    q.sqlWithoutSort = QStringLiteral("select * from strarticle");
    // With no criterion there is no where clause and the whole table is listed.
    if (!where.isEmpty()) q.sqlWithoutSort += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    // The text is incomplete until a sort field is appended, as sql() does with art_ref.
    q.sqlWithoutSort += QStringLiteral(" order by ");
    return q;
}

QString list_column_field(int column) {
    static const char* fields[] = {"art_ref", "art_li1", "art_fam", "art_typ",
                                   "art_tip", "art_lpp", "art_sfam", "art_fou"};
    // The bound must follow the length of the array. An unknown column gives an empty name, which
    // the caller must not append to an "order by".
    if (column < 0 || column >= 8) return {};
    return QString::fromLatin1(fields[column]);
}

qint64 add_supplier_quote(const db::Database& fouach, const SupplierQuote& q) {
    auto rs = fouach.openForAdding(QStringLiteral("strfouach"));
    rs.addNew();
    rs.setValue(QStringLiteral("fouach_ref"), q.ref);
    rs.setValue(QStringLiteral("fouach_fou"), q.fou);
    rs.setValue(QStringLiteral("fouach_nom"), q.nom);
    rs.setValue(QStringLiteral("fouach_code"), q.code);
    rs.setValue(QStringLiteral("fouach_pa"), q.pa);
    // Without a currency the column is not set at all, rather than set to an empty text.
    if (!q.mon.isEmpty()) rs.setValue(QStringLiteral("fouach_mon"), q.mon);
    rs.update();
    // The rowid is read after the update, once the recordset stands on the row just added.
    rs.moveToLastModified();
    return rs.rowId();
}

namespace {
// The order must match the values that supplier_quote_card passes, as names and values are paired
// by position. fouach_nom is absent, so it takes no part in the comparison.
const QStringList kQuoteShown = {QStringLiteral("fouach_ref"), QStringLiteral("fouach_fou"), QStringLiteral("fouach_code"),
                                 QStringLiteral("fouach_pa"), QStringLiteral("fouach_mon")};
}  // namespace

// Trimming serves the title only; the compared values are passed exactly as they were shown.
data::LoadedCard supplier_quote_card(qint64 rowId, const SupplierQuote& q) {
    data::LoadedCard card(data::CardName::masculine(
        QStringLiteral("Le prix fournisseur %1 de l'article %2").arg(q.fou.trimmed(), q.ref.trimmed())));
    return card.shown(QStringLiteral("strfouach"), {QStringLiteral("rowid")}, {rowId}, kQuoteShown,
                      {q.ref, q.fou, q.code, q.pa, q.mon});
}

bool update_supplier_quote(const db::Database& fouach, qint64 rowId, const QString& code,
                           double pa, const QString& mon, const data::LoadedCard* shown) {
    QString sql = QStringLiteral("update strfouach set fouach_code = ?, fouach_pa = ?");
    // Parameters follow the question marks: code, price, rowId, or code, price, currency, rowId.
    // The currency must therefore be added before the rowid.
    QVariantList params = {code, pa};
    if (!mon.isEmpty()) {
        sql += QStringLiteral(", fouach_mon = ?");
        params << mon;
    }
    sql += QStringLiteral(" where rowid = ?");
    params << rowId;
    // Without the shown quote, the row count tells whether the row still existed. With it, a
    // conflict leaves by exception, so reaching the end means the change was made.
    if (!shown) return fouach.execute(sql, params) > 0;
    data::write_over_read(fouach, *shown, 1, [&] { return fouach.execute(sql, params); });
    return true;
}

// Same two paths as update_supplier_quote: a count without the shown quote, an exception on
// conflict with it.
bool delete_supplier_quote(const db::Database& fouach, qint64 rowId, const data::LoadedCard* shown) {
    const QString sql = QStringLiteral("delete from strfouach where rowid = ?");
    if (!shown) return fouach.execute(sql, {rowId}) > 0;
    data::write_over_read(fouach, *shown, 1, [&] { return fouach.execute(sql, {rowId}); });
    return true;
}

std::optional<Fabrique> read_fabrique(const db::Database& mondrel, const QString& ref) {
    auto rs = mondrel.openRecordset(
        QStringLiteral("select * from strfabrique where fab_art = ? order by rowid"), {ref});
    if (rs.eof()) return std::nullopt;
    Fabrique f;
    // A null column keeps the default of Fabrique, so a missing date stays "__/__/____" and a
    // missing cdm stays "0".
    auto take = [&](const char* field, QString& into) {
        const QVariant v = rs.value(QString::fromLatin1(field));
        if (!v.isNull()) into = v.toString();
    };
    take("fab_cdm", f.cdm);
    take("fab_gmdn", f.gmdn);
    take("fab_datansm", f.datansm);
    take("fab_datarret", f.datarret);
    take("fab_mmper", f.mmper);
    take("fab_memospec", f.memospec);
    take("fab_memocarto", f.memocarto);
    take("fab_memoexi", f.memoexi);
    take("fab_refcdc", f.refcdc);
    take("fab_refcontrat", f.refcontrat);
    take("fab_datce", f.datce);
    take("fab_datexpce", f.datexpce);
    take("fab_noce", f.noce);
    take("fab_vente", f.vente);
    take("fab_achat", f.achat);
    return f;
}

void save_fabrique(const db::Database& mondrel, const QString& ref, const Fabrique& f,
                   const QString& userAbr, const QDate& today) {
    // A text stored this way is read back by read_fabrique as one blank, not as an empty text.
    auto blank = [](const QString& s) { return s.isEmpty() ? QStringLiteral(" ") : s; };
    db::in_transaction(mondrel, [&] {
        auto rs = mondrel.openRecordset(
            QStringLiteral("select * from strfabrique where fab_art = ? order by rowid"), {ref});
        // The search uses the order of read_fabrique, so the row updated is the one that was read.
        if (rs.eof()) {
            rs.addNew();
            rs.setValue(QStringLiteral("fab_art"), ref);
        } else {
            rs.edit();
        }
        const std::pair<const char*, QString> fields[] = {
            {"fab_cdm", f.cdm},
            {"fab_gmdn", f.gmdn},
            {"fab_datansm", f.datansm},
            {"fab_datarret", f.datarret},
            {"fab_mmper", f.mmper},
            {"fab_memospec", blank(f.memospec)},
            {"fab_memocarto", blank(f.memocarto)},
            {"fab_memoexi", blank(f.memoexi)},
            {"fab_refcdc", blank(f.refcdc)},
            {"fab_refcontrat", blank(f.refcontrat)},
            {"fab_datce", f.datce},
            {"fab_datexpce", f.datexpce},
            {"fab_noce", f.noce},
        };
        for (const auto& [name, value] : fields) rs.setValue(QString::fromLatin1(name), value);
        // An empty choice is skipped so that the stored one survives; the fields above are written
        // even when empty.
        if (!f.vente.isEmpty()) rs.setValue(QStringLiteral("fab_vente"), f.vente);
        if (!f.achat.isEmpty()) rs.setValue(QStringLiteral("fab_achat"), f.achat);
        rs.update();
        // The article carries the update stamps for its manufacturing data too. card_fields does
        // not list them, so this write alone does not alter a field that article_card remembers.
        mondrel.execute(
            QStringLiteral("update strarticle set art_maj = ?, art_dat_maj = ? where art_ref = ?"),
            {userAbr, today.toString(QStringLiteral("yyyyMMdd")), ref});
    });
}

// The tests run from cheapest to final: the code for no choice, then a material already attached,
// then a code unknown to list J. The first three outcomes write nothing.
MaterialOutcome add_material(const db::Database& mondrel, const QString& ref, const QString& code) {
    if (code == QLatin1String("000")) return MaterialOutcome::Ignored;
    // This comes before the list lookup, so a material already attached is reported as such even
    // if its code has since left the list.
    if (mondrel.scalar(QStringLiteral("select count(*) from strmateriaux where mat_ref = ? and mat_code = ?"),
                       {ref, code}).toInt() > 0)
        return MaterialOutcome::AlreadyListed;
    auto list = data::list_entry(mondrel, QStringLiteral("J"), code);
    if (list.eof()) return MaterialOutcome::UnknownCode;
    auto rs = mondrel.openForAdding(QStringLiteral("strmateriaux"));
    rs.addNew();
    rs.setValue(QStringLiteral("mat_ref"), ref);
    rs.setValue(QStringLiteral("mat_code"), list.text(QStringLiteral("num_par")));
    // The label is copied, cut to 30 characters, so a later renaming in the list does not change
    // this row.
    rs.setValue(QStringLiteral("mat_lib"), list.text(QStringLiteral("lib_par")).left(30));
    rs.update();
    return MaterialOutcome::Added;
}

}  // namespace kv::master::artges
