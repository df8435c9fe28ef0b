#include "data/entries_in_progress.h"

#include "data/settings.h"
#include "platform/db/db.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <unistd.h>

namespace kv::data {
namespace {

// Each record: "saisies_en_cours/<user folder>/<workstation>-<process>/" with the number, the
// kind, the workstation, the process and when it was made as its values.
const QString kEntries = QStringLiteral("saisies_en_cours");
const QString kNumber = QStringLiteral("numero");
const QString kKind = QStringLiteral("type");
const QString kHost = QStringLiteral("poste");
const QString kPid = QStringLiteral("processus");
const QString kSince = QStringLiteral("depuis");
// The records made before the process was kept: one per user folder, its workstation apart.
const QString kOldEntryGroup = QStringLiteral("saisie_en_cours");
const QString kOldEntryHostGroup = QStringLiteral("saisie_en_cours_poste");

QString entry_group(const QString& userFolder, const QString& host, qint64 pid) {
    return kEntries + QLatin1Char('/') + userFolder + QLatin1Char('/') + host + QLatin1Char('-') + QString::number(pid);
}

QString old_key(const QString& group, const QString& userFolder) { return group + QLatin1Char('/') + userFolder; }

// When the process of that number on this workstation started, in seconds since 1970; 0 when
// it cannot be read.
qint64 process_started(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    QFile system(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly) || !system.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = stat.readAll();
    const qsizetype command = line.lastIndexOf(')');  // the command may hold blanks
    if (command < 0) return 0;
    // After the command: the state (field 3) ... the start time (field 22), in clock ticks
    // since the machine started.
    const QList<QByteArray> fields = line.mid(command + 2).split(' ');
    if (fields.size() < 20) return 0;
    bool ok = false;
    const qint64 ticks = fields.at(19).toLongLong(&ok);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (!ok || perSecond <= 0) return 0;
    for (const QByteArray& l : system.readAll().split('\n'))
        if (l.startsWith("btime ")) {
            const qint64 boot = l.mid(6).trimmed().toLongLong(&ok);
            return ok ? boot + ticks / perSecond : 0;
        }
    return 0;
}

bool entry_live(const EntryInProgress& e) {
    if (e.pid > 0) {
        if (!db::process_holds(e.host, e.pid)) return false;
        if (e.host != db::this_host() || e.since <= 0) return true;
        // A process that started after the record was made took the number of the one that
        // made it, which is gone.
        const qint64 started = process_started(e.pid);
        return started <= 0 || started <= e.since + 2;
    }
    // A record made before the process was kept: live only at another workstation.
    return !e.host.isEmpty() && e.host != db::this_host();
}

void read_user_folder(QSettings& s, const QString& userFolder, std::vector<EntryInProgress>& out) {
    s.beginGroup(kEntries + QLatin1Char('/') + userFolder);
    const QStringList records = s.childGroups();
    for (const QString& record : records) {
        s.beginGroup(record);
        EntryInProgress e;
        e.userFolder = userFolder;
        e.number = s.value(kNumber).toString().trimmed();
        e.kind = s.value(kKind).toString().trimmed();
        e.host = s.value(kHost).toString().trimmed();
        e.pid = s.value(kPid).toLongLong();
        e.since = s.value(kSince).toLongLong();
        s.endGroup();
        if (e.number.isEmpty()) continue;
        e.live = entry_live(e);
        out.push_back(e);
    }
    s.endGroup();
    EntryInProgress old;
    old.userFolder = userFolder;
    old.number = s.value(old_key(kOldEntryGroup, userFolder)).toString().trimmed();
    old.host = s.value(old_key(kOldEntryHostGroup, userFolder)).toString().trimmed();
    if (!old.number.isEmpty()) {
        old.live = entry_live(old);
        out.push_back(old);
    }
}

}  // namespace

void record_entry_in_progress(const QString& programFolder, const QString& userFolder, const QString& number,
                              const QString& kind, const QString& host, qint64 pid, qint64 since) {
    QSettings s(settings_file(programFolder), QSettings::IniFormat);
    const QString group = entry_group(userFolder, host, pid);
    if (number.isEmpty()) {
        s.remove(group);
    } else {
        s.beginGroup(group);
        s.setValue(kNumber, number);
        s.setValue(kKind, kind);
        s.setValue(kHost, host);
        s.setValue(kPid, pid);
        s.setValue(kSince, since > 0 ? since : QDateTime::currentSecsSinceEpoch());
        s.endGroup();
    }
    s.sync();
}

void record_entry_in_progress(const QString& programFolder, const QString& userFolder, const QString& number,
                              const QString& kind) {
    record_entry_in_progress(programFolder, userFolder, number, kind, db::this_host(), ::getpid());
}

std::vector<EntryInProgress> entries_of_user_folder(const QString& programFolder, const QString& userFolder) {
    std::vector<EntryInProgress> out;
    QSettings s(settings_file(programFolder), QSettings::IniFormat);
    read_user_folder(s, userFolder, out);
    return out;
}

void end_entry_in_progress(const QString& programFolder, const EntryInProgress& entry) {
    QSettings s(settings_file(programFolder), QSettings::IniFormat);
    if (entry.pid > 0) {
        s.remove(entry_group(entry.userFolder, entry.host, entry.pid));
    } else {
        s.remove(old_key(kOldEntryGroup, entry.userFolder));
        s.remove(old_key(kOldEntryHostGroup, entry.userFolder));
    }
    s.sync();
}

std::vector<EntryInProgress> entries_in_progress(const QString& programFolder) {
    QSettings s(settings_file(programFolder), QSettings::IniFormat);
    QStringList folders;
    s.beginGroup(kEntries);
    folders = s.childGroups();
    s.endGroup();
    s.beginGroup(kOldEntryGroup);
    for (const QString& folder : s.childKeys())
        if (!folders.contains(folder)) folders << folder;
    s.endGroup();
    std::vector<EntryInProgress> out;
    for (const QString& folder : folders) read_user_folder(s, folder, out);
    return out;
}

QString entry_place(const EntryInProgress& entry) {
    if (entry.host.isEmpty()) return entry.userFolder;
    return QStringLiteral("%1 (%2)").arg(entry.host, entry.userFolder);
}

}  // namespace kv::data
