/*
 * Reads the maintenance tools' settings from the program folder and settles which input file a run
 * opens. A stored path is checked first; if it is refused or no file is there, the operator picks
 * one and the choice is saved for the next run. The key passed along must therefore be the one the
 * current value was read from. The lookup in the data folder is separate and touches no setting.
 */
#include "tools/tool_settings.h"

#include "data/installation.h"
#include "data/settings.h"
#include "platform/ui/messages.h"
#include "platform/ui/pickers.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QRegularExpression>

namespace kv::tools {
namespace {
QString value(const QString& program, const char* key, const QString& def) {
    return data::setting(program, QString::fromLatin1(key), def).toString();
}
}  // namespace

ToolContext session_context() {
    const GlobalContext& g = gv();
    // Filled by position: data folder, program folder, company name, in the order ToolContext
    // declares them.
    return {g.chemin_data, g.chemin_app, g.nom_ste};
}

QString lpp_tariff_file(const QString& p) {
    return value(p, setting_key::LppTariffFile, QStringLiteral("c:\\korvalis\\lpp201905.csv"));
}
QString discount_file(const QString& p) { return value(p, setting_key::DiscountFile, QStringLiteral("c:\\Korvalis\\pa.csv")); }
QString label_file(const QString& p) {
    return value(p, setting_key::LabelFile, QStringLiteral("c:\\Korvalis\\catalogue produit mondrel.csv"));
}
QString extraction_file(const QString& p) {
    return value(p, setting_key::ExtractionFile, QStringLiteral("c:\\Korvalis\\tambrix_Extraction.csv"));
}
QString tariff_contact(const QString& p) { return value(p, setting_key::TariffContact, QString()); }
QString discount_supplier_name(const QString& p) {
    return value(p, setting_key::DiscountSupplierName, QStringLiteral("DEPUY FRANCE SAS"));
}

QString choose_input_file(QWidget* owner, const ToolContext& ctx, const char* key, const QString& current) {
    // The setting may hold a path of another workstation ("c:\korvalis\pa.csv"), or of another
    // installation: its name is kept, in the data folder when its own folder is not here.
    const QString name = current.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    // The reason for a refusal is dropped here, because the path only presets the picker; the
    // operator's choice is checked below.
    const QString here = data::setting_path(ctx.programFolder, current, nullptr);
    const QFileInfo info(here);
    // A path without "/" would be resolved against the current directory, which exists, and the
    // picker would open there. The "/" test sends it to the data folder instead, where
    // "c:\korvalis\pa.csv" is looked for as pa.csv.
    const QString preset = !here.isEmpty() && info.absoluteDir().exists() && here.contains(QLatin1Char('/'))
                               ? info.absoluteFilePath()
                               : QDir(ctx.dataFolder).filePath(name);
    const QString chosen = ui::pick_open_file(owner, QStringLiteral("Choisir le fichier à intégrer"), preset,
                                              QStringLiteral("Fichiers csv (*.csv *.CSV);;Tous les fichiers (*)"));
    // Cancelling leaves the stored setting as it was.
    if (chosen.isEmpty()) return {};
    QString refusal;
    // The check comes before the save, so a refused path never replaces the setting. The caller
    // gets the same empty result as for a cancel.
    if (data::setting_path(ctx.programFolder, chosen, &refusal).isEmpty()) {
        ui::inform(refusal);
        return {};
    }
    // Kept relative to the installation when inside it: a copy of the installation reads its own.
    data::set_setting(ctx.programFolder, QString::fromLatin1(key), data::setting_path_line(ctx.programFolder, chosen));
    // The run gets the path as picked, not the form written to the setting.
    return chosen;
}

QString input_file_for_run(QWidget* owner, const ToolContext& ctx, const char* key, const QString& current) {
    QString refusal;
    const QString file = data::setting_path(ctx.programFolder, current, &refusal);
    // Tested before the disk is looked at, so a refused path goes to the picker even when its file
    // exists.
    if (!refusal.isEmpty()) {
        // Never opened: the operator chooses this installation's file instead.
        ui::inform(refusal);
        return choose_input_file(owner, ctx, key, current);
    }
    // A folder under that name is not a file and also leads to the picker.
    if (QFileInfo(file).isFile()) return file;
    return choose_input_file(owner, ctx, key, current);
}

QString data_file(const QString& dataFolder, const QString& name) {
    const QDir dir(dataFolder);
    // The exact name wins over one that differs only in case, and spares listing the folder.
    if (QFileInfo::exists(dir.filePath(name))) return dir.filePath(name);
    for (const QString& f : dir.entryList(QDir::Files))
        if (f.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(f);
    // Nothing matched: the joined path still lets a caller test for the file or name it as
    // missing.
    return dir.filePath(name);
}

}  // namespace kv::tools
