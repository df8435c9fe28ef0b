#pragma once
// What every output of the statistics reads: the selected lines of "statd" walked forward
// (the window's Rs3), the labels of the coded lists, suppliers and accounts, and the number
// masks of the pages, prints and files.

#include "platform/db/db.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace kv::statistics {

// The fields of a statistics line the outputs read.
enum class F {
    aa, no, lg, ref, li1, li2, pvt, qte, remx, tva, clt, dep, ttc, imp, fou, datf, mon, rep, chr,
    fam, regf, cdf, nom, cp, vil, net, brut, achat, marge, pourc, Count
};

// A forward walk over an open recordset of statd, the fields resolved once.
class StatCursor {
public:
    StatCursor() = default;
    explicit StatCursor(db::Recordset* rs);

    bool valid() const { return rs_ != nullptr && rs_->isOpen(); }
    bool eof() const;
    void first();
    void next();

    QVariant value(F f) const;
    bool isNull(F f) const;
    // A key or label as text; an empty field reads as the empty text.
    QString text(F f) const;
    // An amount; an empty field counts as 0.
    double number(F f) const;
    // The département of the line: the first two characters of its postcode.
    QString departement() const { return text(F::cp).left(2); }

    db::Recordset* recordset() const { return rs_; }

private:
    db::Recordset* rs_ = nullptr;
    std::array<int, static_cast<int>(F::Count)> col_{};
};

// The labels the outputs show beside a code, read from the company's databases once each.
class Labels {
public:
    Labels() = default;
    Labels(db::Database mondrel, db::Database compta) : mondrel_(std::move(mondrel)), compta_(std::move(compta)) {}

    // A blank then lib_par of the coded list, or " Inconnu" (lists "C", "A", "R").
    QString list_label(const QString& list, const QString& code);
    // The surgeon's lib_par with no blank in front, or " Inconnu".
    QString surgeon(const QString& code);
    // fou_nom of the supplier, or the empty text.
    QString supplier(const QString& code) { return supplier_name(code).value_or(QString()); }
    // fou_nom of the supplier; absent when there is no such supplier.
    std::optional<QString> supplier_name(const QString& code);
    // cpt_lib of the account; absent when the chart has no such account.
    std::optional<QString> account(const QString& code);
    // The raw lib_par of a coded-list row; absent when there is none.
    std::optional<QString> lib_par(const QString& list, const QString& code);
    // The rate of a VAT code in strparfac; absent when there is no row.
    std::optional<double> vat_rate(const QString& code);

private:
    db::Database mondrel_, compta_;
    QHash<QString, std::optional<QString>> cache_;
};

// "####0.00", "##0.00": two decimals rounded half away from zero, no grouping, a leading
// minus, the decimal comma of the French settings.
QString amount(double value);
// The same with three decimals ("####0.000").
QString amount3(double value);
// The margin rate: 0 when the margin or the net is 0, else margin / net * 100.
double margin_rate(double margin, double net);
// A text filled with a character up to a width, after or before it; longer texts are whole.
QString fill_after(const QString& text, int width, QChar with = QLatin1Char(' '));
QString fill_before(const QString& text, int width, QChar with = QLatin1Char(' '));
// The number mask "000...": a numeric code with leading zeros, any other text unchanged.
QString zero_mask(const QString& text, int width);

}  // namespace kv::statistics

namespace kv::statistics {

// The grouping values of the pages, prints and files. An empty field groups as the empty text.
enum class Key { clt, ref, fam, cdf, rep, chr, dept, fou, imp, month, accountVat, invoice };
QString key_of(const StatCursor& c, Key k);
// The field a key is read from is empty (NULL): the kinds that pass over such rows.
bool key_null(const StatCursor& c, Key k);

}  // namespace kv::statistics
