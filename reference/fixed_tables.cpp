/*
 * Reads the fixed tables along two paths and keeps no state: the caller passes an open database to
 * each lookup. A lookup by key goes through first_row, directly or by way of first_number, and
 * turns an empty result into nullopt. A full list goes through all_rows, which converts the rows
 * one by one. Where a table has both a lookup of whole rows and a list, the two share one
 * converter, so a row has the same content whichever way it was read.
 */
#include "reference/fixed_tables.h"

namespace kv::reference {
namespace {

// The first stored row of a key query, or nothing.
db::Recordset first_row(const db::Database& master, const QString& sql, const QVariantList& keys) {
    // The order and the limit are appended to the text received, so sql must end with its where
    // clause and carry no "order by" of its own. Ordering by rowid is what makes the choice
    // between duplicate keys repeatable.
    return master.openRecordset(sql + QStringLiteral(" order by rowid limit 1"), keys);
}

// Keeps a missing row apart from a stored zero: a discount row holding 0 gives 0, no row gives
// nullopt. The query must select the column named in field.
std::optional<double> first_number(const db::Database& master, const QString& sql,
                                   const QVariantList& keys, const QString& field) {
    db::Recordset rs = first_row(master, sql, keys);
    if (rs.eof()) return std::nullopt;
    return rs.number(field);
}

// The values are matched to the struct by position, here and in the two converters below.
// Exchanging two text fields of the struct, such as code and account, would still compile and fill
// them the wrong way round.
VatCode vat_of(const db::Recordset& rs) {
    return {rs.text(QStringLiteral("par1_cde")), rs.number(QStringLiteral("par1_tx")),
            rs.text(QStringLiteral("par1_cpt"))};
}
Currency currency_of(const db::Recordset& rs) {
    return {rs.text(QStringLiteral("mon_cle")), rs.text(QStringLiteral("mon_lib")),
            rs.number(QStringLiteral("mon_euro"))};
}
TipsCode tips_of(const db::Recordset& rs) {
    return {rs.text(QStringLiteral("cod_tips")), rs.text(QStringLiteral("lib_tips")),
            rs.number(QStringLiteral("ttc_tips"))};
}

// T appears only in the return type, so the caller has to name it, while F is deduced from the
// converter. An empty table gives an empty vector.
template <typename T, typename F>
std::vector<T> all_rows(const db::Database& master, const QString& sql, F of) {
    std::vector<T> out;
    for (db::Recordset rs = master.openRecordset(sql); !rs.eof(); rs.moveNext()) out.push_back(of(rs));
    return out;
}

}  // namespace

std::optional<VatCode> find_vat_code(const db::Database& master, const QString& code) {
    db::Recordset rs = first_row(master, QStringLiteral("select * from strparfac where par1_cde = ?"), {code});
    if (rs.eof()) return std::nullopt;
    return vat_of(rs);
}

std::vector<VatCode> vat_codes(const db::Database& master) {
    return all_rows<VatCode>(master, QStringLiteral("select * from strparfac order by rowid"), vat_of);
}

// The rate is a percentage, not a fraction: 200 at 5.5 gives 200 * 105.5 / 100 = 211, and
// without_vat takes 211 back to 200. Neither function rounds, so rounding to cents is left to the
// caller. A rate of -100 would make the divisor of without_vat zero.
double with_vat(double priceExclVat, double rate) { return priceExclVat * (100 + rate) / 100; }
double without_vat(double priceInclVat, double rate) { return priceInclVat * 100 / (100 + rate); }

std::optional<Currency> find_currency(const db::Database& master, const QString& code) {
    db::Recordset rs = first_row(master, QStringLiteral("select * from strmonnaie where mon_cle = ?"), {code});
    if (rs.eof()) return std::nullopt;
    return currency_of(rs);
}

std::vector<Currency> currencies(const db::Database& master) {
    return all_rows<Currency>(master, QStringLiteral("select * from strmonnaie order by rowid"), currency_of);
}

// The keys are bound in the order of the question marks, client class first; exchanging them would
// compile and query the wrong pair.
std::optional<double> find_discount(const db::Database& master, const QString& clientClass,
                                    const QString& articleClass) {
    return first_number(master, QStringLiteral("select rem_rem from strparrem where rem_clt = ? and rem_art = ?"),
                        {clientClass, articleClass}, QStringLiteral("rem_rem"));
}

std::vector<Discount> discounts(const db::Database& master) {
    return all_rows<Discount>(master, QStringLiteral("select * from strparrem order by rem_clt, rowid"),
                              [](const db::Recordset& rs) {
                                  return Discount{rs.text(QStringLiteral("rem_clt")),
                                                  rs.text(QStringLiteral("rem_art")),
                                                  rs.number(QStringLiteral("rem_rem"))};
                              });
}

// Looks at the article's own price only; on nullopt it does not try find_family_price by itself.
std::optional<double> find_client_price(const db::Database& master, const QString& client,
                                        const QString& reference) {
    return first_number(master, QStringLiteral("select tar_pvt from strtarifclt where tar_clt = ? and tar_ref = ?"),
                        {client, reference}, QStringLiteral("tar_pvt"));
}

std::optional<double> find_family_price(const db::Database& master, const QString& client,
                                        const QString& family) {
    return first_number(master, QStringLiteral("select tar_pvt from strtariffam where tar_clt = ? and tar_fam = ?"),
                        {client, family}, QStringLiteral("tar_pvt"));
}

std::optional<TipsCode> find_tips(const db::Database& master, const QString& code) {
    db::Recordset rs = first_row(master, QStringLiteral("select * from strpartips where cod_tips = ?"), {code});
    if (rs.eof()) return std::nullopt;
    return tips_of(rs);
}

// The second sort key keeps rows of the same code in stored order, so the first of them is the one
// find_tips returns.
std::vector<TipsCode> tips_codes(const db::Database& master) {
    return all_rows<TipsCode>(master, QStringLiteral("select * from strpartips order by cod_tips, rowid"), tips_of);
}

}  // namespace kv::reference
