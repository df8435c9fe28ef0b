#pragma once
// The settings of the maintenance tools: their fixed input files, under the names the tools
// have always read as defaults, and the names they show or write.

#include <QString>

class QWidget;

namespace kv::tools {

struct ToolContext {
    QString dataFolder;     // company data folder, ends with "/"
    QString programFolder;  // the settings live there
    QString companyName;    // nom_ste
};

// The context of the signed-in session (global context).
ToolContext session_context();

namespace setting_key {
inline constexpr const char* LppTariffFile = "outils/fichier_tarif_lpp";
inline constexpr const char* DiscountFile = "outils/fichier_remises_pa";
inline constexpr const char* LabelFile = "outils/fichier_libelles";
inline constexpr const char* ExtractionFile = "outils/fichier_extraction";
inline constexpr const char* TariffContact = "outils/contact_tarifs";
inline constexpr const char* DiscountSupplierName = "outils/nom_fournisseur_remises";
}  // namespace setting_key

QString lpp_tariff_file(const QString& programFolder);      // "c:\korvalis\lpp201905.csv"
QString discount_file(const QString& programFolder);        // "c:\Korvalis\pa.csv"
QString label_file(const QString& programFolder);           // "c:\Korvalis\catalogue produit mondrel.csv"
QString extraction_file(const QString& programFolder);      // "c:\Korvalis\tambrix_Extraction.csv"
QString tariff_contact(const QString& programFolder);       // "" unless the installation names one
QString discount_supplier_name(const QString& programFolder);  // "DEPUY FRANCE SAS"

// The choice of a tool's input file: a picker preset with the file its setting names (its
// folder when it exists, else the data folder); the choice is kept in the setting. Empty when
// the operator cancels.
QString choose_input_file(QWidget* owner, const ToolContext& ctx, const char* key, const QString& current);
// The file a run reads: the setting's file when it exists, otherwise the operator's choice as
// above (a fresh installation has none of the fixed files). Empty when cancelled.
QString input_file_for_run(QWidget* owner, const ToolContext& ctx, const char* key, const QString& current);

// A file of the data folder by name, found whatever the case of its letters ("produit_duq.mdb"
// is "produit_DUQ.mdb"); the name joined to the folder when no such file exists.
QString data_file(const QString& dataFolder, const QString& name);

}  // namespace kv::tools
