#pragma once
// Plain rules of the client-documents window, without the screen: the document list query,
// the zone number bands as the list applies them, pick-list entries and codes, the search
// boxes' texts, and the routing of the print hand-off.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <utility>

namespace kv::documents::facges {

// --- zone number bands: numbers strictly between the bounds, compared as six-digit text.
struct Band {
    QString lower;  // excluded
    QString upper;  // excluded; empty: no upper bound
};
// The band of a zone code of the band table; nullopt for a code without a band.
std::optional<Band> zone_band(const QString& zone);

// Who sees which band in the list. Unrestricted: nullopt band and `restricted` false.
struct ListZone {
    bool restricted = false;     // the profile is restricted to a zone (Combo8 disabled)
    std::optional<Band> band;    // the band applied, if any
    bool nothing = false;        // a restricted code without a band sees no document
};
ListZone list_zone(const QString& droitZone, const QString& zoneProfil, const QString& selzone);

// --- the list query
struct ListCriteria {
    QString table = QStringLiteral("strface");
    ListZone zone;
    QString client = QStringLiteral("999999");  // selclt
    QString number = QStringLiteral("0");       // Selfac
    QString amountHt = QStringLiteral("0");     // selmontht
    QString amountTtc = QStringLiteral("0");    // selmontttc
};
struct ListQuery {
    QString filter;  // "select * from <table> where ..." without its ordering (req_sql3)
    QVariantList params;
    QString order;   // " order by ..."
    QString sql() const { return filter + order; }
};
ListQuery build_list_query(const ListCriteria& c);

// The field a header click on DBGrid3 sorts by (column 9 sorts by the date key of column
// 12); empty for the columns that do not sort.
QString list_sort_field(int column);
// The index of sens_col that column uses (9 and 12 share one direction); -1 when it does not sort.
int list_sort_index(int column);

// --- search boxes
// A number box left: its text shown as six digits, "000000" when it is not a number.
QString number_box_text(const QString& typed);
// An amount box left: shown with two decimals and the decimal comma, "0,00" when it is not a
// number.
QString amount_box_text(const QString& typed);

// --- pick lists
// An entry: the fields joined by " # " (a null field counts as empty text).
QString pick_entry(const QStringList& fields);
// The code of an entry: the text before the first " # " (the whole text without one).
QString pick_code(const QString& entry);
// The entry of `entries` whose code equals `code`, by the positioning rule: the code width
// is taken from the first entry (one character more for the carriers, so that a stored
// "FP " matches the entry of code "FP"); 0 when none matches.
int position_on_code(const QStringList& entries, const QString& code, bool carriers = false);
// The name search: the first client entry (after the fixed first entry) whose name, the
// characters from position 10, begins with the typed text in upper case; -1 when none.
int name_search_entry(const QStringList& entries, const QString& typed);

// --- print hand-off
// The edition window for a kind and company; `barcode` is the answer to "Edition Code
// Barre? " (asked only when needs_barcode_question says so). Archives go only to editions
// that open them.
bool needs_barcode_question(const QString& kind, const QString& codSte);
QString edition_for(const QString& kind, const QString& codSte, const QString& nomSte, bool barcode);

}  // namespace kv::documents::facges
