/*
 * Gives the pages, prints and files one way to read the rows of statd, to look up labels and to
 * format figures. StatCursor resolves the field positions once, then turns empty fields into an
 * empty text or 0, so that callers can sum and compare without testing for NULL. Labels queries
 * two databases and keeps the names it finds, or fails to find, in one shared cache. key_of builds
 * the text by which callers group neighbouring rows, while key_null tells a NULL field from an
 * empty text, which key_of mostly makes equal.
 */
#include "statistics/staedt_rows.h"
#include "data/coded_lists.h"

#include "platform/ui/numbers.h"

#include <cmath>

namespace kv::statistics {

namespace {
// Indexed by the values of F, so the order must match that enum exactly. The assertion below
// checks the count only: two swapped names would compile and read the wrong columns.
const char* const staedt_field_names[] = {
    "sta_aa",  "sta_no",  "sta_lg",  "sta_ref",  "sta_li1", "sta_li2",  "sta_pvt", "sta_qte",
    "sta_remx", "sta_tva", "sta_clt", "sta_dep",  "sta_ttc", "sta_imp",  "sta_fou", "sta_datf",
    "sta_mon", "sta_rep", "sta_chr", "sta_fam",  "sta_regf", "sta_cdf", "sta_nom", "sta_cp",
    "sta_vil", "sta_net", "sta_brut", "sta_achat", "sta_marge", "sta_pourc"};
static_assert(sizeof(staedt_field_names) / sizeof(staedt_field_names[0]) == static_cast<int>(F::Count));
}  // namespace

// The recordset is borrowed, not owned: it must not be null here and must outlive the cursor.
StatCursor::StatCursor(db::Recordset* rs) : rs_(rs) {
    for (int i = 0; i < static_cast<int>(F::Count); ++i)
        col_[i] = rs_->fieldIndex(QString::fromLatin1(staedt_field_names[i]));
}

// A cursor without an open recordset counts as at its end, so the callers' loops simply do not
// run.
bool StatCursor::eof() const { return !valid() || rs_->eof(); }
void StatCursor::first() {
    // An empty recordset has no first row to move to, so it is left alone.
    if (valid() && rs_->recordCount() > 0) rs_->moveFirst();
}
void StatCursor::next() {
    if (!eof()) rs_->moveNext();
}

QVariant StatCursor::value(F f) const {
    const int c = col_[static_cast<int>(f)];
    // A field with a negative index reads as an invalid value, which isNull, text and number treat
    // like NULL. The recordset is read without a test, so check eof() first.
    if (c < 0) return {};
    return rs_->value(c);
}
bool StatCursor::isNull(F f) const {
    const QVariant v = value(f);
    return !v.isValid() || v.isNull();
}
QString StatCursor::text(F f) const {
    const QVariant v = value(f);
    return (!v.isValid() || v.isNull()) ? QString() : v.toString();
}
double StatCursor::number(F f) const {
    const QVariant v = value(f);
    return (!v.isValid() || v.isNull()) ? 0.0 : v.toDouble();
}

std::optional<QString> Labels::lib_par(const QString& list, const QString& code) {
    // The letter in front keeps coded lists, suppliers and accounts apart in the one cache. The
    // separator keeps list "A" with code "B1" distinct from list "AB" with code "1".
    const QString key = QStringLiteral("P") + list + QLatin1Char('\x1f') + code;
    auto it = cache_.find(key);
    if (it != cache_.end()) return *it;
    std::optional<QString> r;
    if (mondrel_.isOpen() && !code.isNull()) {
        r = data::list_label(mondrel_, list, code);
    }
    // An absent label is stored too, so an unknown code costs one query however many rows carry
    // it. A row added later is not seen by this object.
    cache_.insert(key, r);
    return r;
}

QString Labels::list_label(const QString& list, const QString& code) {
    const auto l = lib_par(list, code);
    return l ? QStringLiteral(" ") + *l : QStringLiteral(" Inconnu");
}

QString Labels::surgeon(const QString& code) {
    const auto l = lib_par(QStringLiteral("H"), code);
    return l ? *l : QStringLiteral(" Inconnu");
}

std::optional<QString> Labels::supplier_name(const QString& code) {
    const QString key = QStringLiteral("F") + code;
    auto it = cache_.find(key);
    if (it != cache_.end()) return *it;
    std::optional<QString> r;
    if (mondrel_.isOpen() && !code.isNull()) {
        // Should several rows share the code, the one with the lowest rowid gives the name.
        db::Recordset rs = mondrel_.openRecordset(
            QStringLiteral("SELECT fou_nom FROM strfournis WHERE fou_cod = ? ORDER BY rowid LIMIT 1"), {code});
        if (!rs.eof()) r = rs.text(QStringLiteral("fou_nom"));
    }
    cache_.insert(key, r);
    return r;
}

std::optional<QString> Labels::account(const QString& code) {
    const QString key = QStringLiteral("C") + code;
    auto it = cache_.find(key);
    if (it != cache_.end()) return *it;
    std::optional<QString> r;
    // Accounts come from the second database; when it is not open, each account is absent and the
    // caller prints its own text.
    if (compta_.isOpen() && !code.isNull()) {
        db::Recordset rs = compta_.openRecordset(
            QStringLiteral("SELECT cpt_lib FROM strplan WHERE cpt_aff = ? ORDER BY rowid LIMIT 1"), {code});
        if (!rs.eof()) r = rs.text(QStringLiteral("cpt_lib"));
    }
    cache_.insert(key, r);
    return r;
}

std::optional<double> Labels::vat_rate(const QString& code) {
    if (!mondrel_.isOpen() || code.isNull()) return std::nullopt;
    // The rate is queried at each call and not cached. An empty rate reads as 0, which keeps a
    // code without a rate apart from a code without a row, returned as absent.
    const QVariant v = mondrel_.scalar(
        QStringLiteral("SELECT coalesce(par1_tx, 0) FROM strparfac WHERE par1_cde = ? ORDER BY rowid LIMIT 1"), {code});
    if (!v.isValid()) return std::nullopt;
    return v.toDouble();
}

QString amount(double value) { return ui::format_number(value, 2); }
QString amount3(double value) { return ui::format_number(value, 3); }

double margin_rate(double margin, double net) {
    // The test on the net avoids a division by zero. A margin of 25 on a net of 200 gives 12.5.
    if (margin == 0 || net == 0) return 0;
    return margin / net * 100.0;
}

QString fill_after(const QString& text, int width, QChar with) {
    return text.size() >= width ? text : text + QString(width - text.size(), with);
}
QString fill_before(const QString& text, int width, QChar with) {
    return text.size() >= width ? text : QString(width - text.size(), with) + text;
}

QString zero_mask(const QString& text, int width) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return text;
    const auto n = ui::parse_number(t);
    // A text with a blank inside is left as it is, even if it parses as a number.
    if (!n || t.contains(QLatin1Char(' '))) return text;
    const double r = std::round(*n);
    // The sign is put back after the filling and is not counted in the width: at width 3, a value
    // of 42 gives "042" and -3.5 rounds to -4 and gives "-004". Longer numbers are not cut.
    const long long v = static_cast<long long>(std::fabs(r));
    QString digits = fill_before(QString::number(v), width, QLatin1Char('0'));
    return r < 0 ? QStringLiteral("-") + digits : digits;
}

}  // namespace kv::statistics

namespace kv::statistics {

QString key_of(const StatCursor& c, Key k) {
    switch (k) {
    case Key::clt: return c.text(F::clt);
    case Key::ref: return c.text(F::ref);
    case Key::fam: return c.text(F::fam);
    case Key::cdf: return c.text(F::cdf);
    case Key::rep: return c.text(F::rep);
    case Key::chr: return c.text(F::chr);
    case Key::dept: return c.departement();
    case Key::fou: return c.text(F::fou);
    case Key::imp: return c.text(F::imp);
    case Key::month: return c.text(F::datf).left(6);
    // A NULL VAT code gets a mark of its own, so it does not fall into the group of the empty
    // text, unlike the other keys. The separator stops an account and a code from running
    // together.
    case Key::accountVat: return c.text(F::imp) + QLatin1Char('\x1f') + (c.isNull(F::tva) ? QStringLiteral("\x01") : c.text(F::tva));
    // An invoice is its year and its number.
    case Key::invoice: return c.text(F::aa) + QLatin1Char('\x1f') + c.text(F::no);
    }
    return {};
}

bool key_null(const StatCursor& c, Key k) {
    switch (k) {
    case Key::clt: return c.isNull(F::clt);
    case Key::ref: return c.isNull(F::ref);
    case Key::fam: return c.isNull(F::fam);
    case Key::cdf: return c.isNull(F::cdf);
    case Key::rep: return c.isNull(F::rep);
    case Key::chr: return c.isNull(F::chr);
    // The département is cut from the postcode, so the postcode is the field to test.
    case Key::dept: return c.isNull(F::cp);
    case Key::fou: return c.isNull(F::fou);
    // Only the account decides here; a missing VAT code does not make the key NULL.
    case Key::imp: case Key::accountVat: return c.isNull(F::imp);
    case Key::month: return c.isNull(F::datf);
    case Key::invoice: return c.isNull(F::no);
    }
    return false;
}

}  // namespace kv::statistics
