#pragma once
// Company ZK assigns its invoices to a factoring company. The texts its editions print for it,
// written once for every edition window that prints them: the subrogation notice at the top
// right of an invoice or credit note, the bank references line of one client account, and the
// operator's factoring answer kept in the invoice's fac_clm.

#include "editions/edition_profile.h"

#include <QString>
#include <optional>
#include <vector>

namespace kv::editions {

// True for company ZK: its editions ask the factoring question and print the notice.
bool factoring_company(const QString& codSte);

// The value of one of the factoring settings (the keys of variant_profiles.h) that the notice
// prints: the factoring company's name has a default when the installation sets none.
QString factoring_setting(const QString& programFolder, const char* key);

// The notice, eight rows at x 5500 (the telephone at 7500) from y 1000 to 2400, 9 pt, for an
// invoice or a credit note of company ZK when the answer is "O"; nothing otherwise.
std::vector<PrintItem> factoring_notice(const PageContext& c);
PageAddition factoring_notice_addition(const PageContext& c);

// The question of the edition windows that print the notice.
inline constexpr const char* kFactoringQuestion = "Edition Dureraro ?";

// What fac_clm of the header row becomes: the answer "O" or "N" on an invoice (kind "FAC", not a
// credit note) of company ZK, unless the row holds "Z" or "T", which are never overwritten.
// Nothing when the field keeps its value.
std::optional<QString> factoring_mark(const QString& codSte, const QString& kind, bool creditNote,
                                      const QString& stored, const QString& answer);

// What the notice (and, when asked, the bank references) would print empty: the labels of
// the installation's factoring settings that are not set.
QStringList missing_factoring_settings(const QString& programFolder, bool bankReferences);

// The client account whose documents carry the company's bank references.
bool bank_references_client(const QString& facClt);
// "Références bancaires : IBAN ... - BIC ..." from the installation's settings.
QString bank_references(const QString& programFolder);

}  // namespace kv::editions
