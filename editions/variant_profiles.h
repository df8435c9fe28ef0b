#pragma once
// The company variants of the standard edition, each a profile of differences over the one
// edition engine: the second company variant QV_docedtKstr, the Swiss edition QV_docCH and
// the factoring edition QV_docZK.

#include "editions/edition_profile.h"

namespace kv::editions {

const EditionProfile& kstr_profile();

// Settings of the installation read by the variants.
inline constexpr const char* kSwissVatSiteSetting = "editions/ch_site_tva";     // cod_inst printing the VAT number
inline constexpr const char* kSwissVatNumberSetting = "editions/ch_numero_tva";
inline constexpr const char* kFactorNameSetting = "editions/affacturage_nom";
// The factoring company the notice names when the installation names none.
inline constexpr const char* kFactorNameDefault = "NATEXIS DURERARO";
inline constexpr const char* kFactorAddressSetting = "editions/affacturage_adresse";
inline constexpr const char* kFactorPhoneSetting = "editions/affacturage_tel";
inline constexpr const char* kFactorAccountSetting = "editions/affacturage_rib";
inline constexpr const char* kFactorBankSetting = "editions/affacturage_banque";
inline constexpr const char* kIbanSetting = "editions/iban";
inline constexpr const char* kBicSetting = "editions/bic";

// The warranty notice of the Swiss valued documents.
inline constexpr const char* kSwissWarranty1 =
    "ATTENTION : La GARANTIE des machines ZID est assujettie à l'utilisation des pièces d'origine exclusives ZID,";
inline constexpr const char* kSwissWarranty2 =
    " des tenues de traitements ZID corps et visage, et d'un entretien affectué par un technicien agréé ZID PLENTAR.";
const EditionProfile& swiss_profile();
// What the Swiss documents record in fac_eur when no rate was typed.
inline constexpr double kSwissNoRate = 6777;
// The Swiss edition's rate is typed as euros for one unit of the document's currency
// ("1 CHF = 0,65 EUR"); documents record rates as units of their currency for one euro.
inline double swiss_units_per_euro(double eurosPerUnit) { return eurosPerUnit > 0 ? 1.0 / eurosPerUnit : 0.0; }
const EditionProfile& factoring_profile();

}  // namespace kv::editions
