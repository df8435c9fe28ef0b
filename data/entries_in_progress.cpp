#include "data/entries_in_progress.h"

#include "data/settings.h"

#include <QSettings>

namespace kv::data {
namespace {

const QString kEntryGroup = QStringLiteral("saisie_en_cours");
const QString kEntryHostGroup = QStringLiteral("saisie_en_cours_poste");

QString entry_key(const QString& group, const QString& userFolder) { return group + QLatin1Char('/') + userFolder; }

}  // namespace

void record_entry_in_progress(const QString& programFolder, const QString& userFolder, const QString& number,
                              const QString& host) {
    set_setting(programFolder, entry_key(kEntryGroup, userFolder), number);
    set_setting(programFolder, entry_key(kEntryHostGroup, userFolder), number.isEmpty() ? QString() : host);
}

EntryInProgress entry_in_progress(const QString& programFolder, const QString& userFolder) {
    EntryInProgress e;
    e.userFolder = userFolder;
    e.number = setting(programFolder, entry_key(kEntryGroup, userFolder)).toString().trimmed();
    e.host = setting(programFolder, entry_key(kEntryHostGroup, userFolder)).toString().trimmed();
    return e;
}

std::vector<EntryInProgress> entries_in_progress(const QString& programFolder) {
    QStringList folders;
    {
        QSettings s(settings_file(programFolder), QSettings::IniFormat);
        s.beginGroup(kEntryGroup);
        folders = s.childKeys();
    }
    std::vector<EntryInProgress> out;
    for (const QString& folder : folders) {
        EntryInProgress e = entry_in_progress(programFolder, folder);
        if (!e.number.isEmpty()) out.push_back(e);
    }
    return out;
}

QString entry_place(const EntryInProgress& entry) {
    if (entry.host.isEmpty()) return entry.userFolder;
    return QStringLiteral("%1 (%2)").arg(entry.host, entry.userFolder);
}

}  // namespace kv::data
