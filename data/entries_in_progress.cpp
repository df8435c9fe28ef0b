#include "data/entries_in_progress.h"

#include "data/settings.h"
#include "platform/db/plain_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <unistd.h>

namespace kv::data {
namespace {

// Each record is a small file of its own, "saisies_en_cours/<user folder>/<workstation>-<process>-<document>"
// in the installation's folder, one "key=value" a line: written at every new document's header,
// it is made and replaced without rewriting the installation's settings. The records of the
// earlier forms, among the settings, are still read and ended.
const QString kEntries = QStringLiteral("saisies_en_cours");
const QString kNumber = QStringLiteral("numero");
const QString kKind = QStringLiteral("type");
const QString kHost = QStringLiteral("poste");
const QString kPid = QStringLiteral("processus");
const QString kSince = QStringLiteral("depuis");
const QString kTicks = QStringLiteral("debut");
const QString kBoot = QStringLiteral("amorcage");
const QString kUserFolder = QStringLiteral("utilisateur");
// The records made before the process was kept: one per user folder, its workstation apart.
const QString kOldEntryGroup = QStringLiteral("saisie_en_cours");
const QString kOldEntryHostGroup = QStringLiteral("saisie_en_cours_poste");
constexpr qint64 kMaxRecord = 4096;

// A name as a file name: what a user folder's or a workstation's name may hold that a path
// cannot is put aside (the record itself keeps the names as they are).
QString file_part(const QString& name) {
    QString out;
    for (const QChar c : name) out += (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')) ? c : QLatin1Char('_');
    return out.isEmpty() ? QStringLiteral("_") : out;
}

QString records_folder(const QString& programFolder) { return QDir(programFolder).filePath(kEntries); }

// A process's record, named with its document: each new document's record is a new file, put
// in place without replacing another, and the process's earlier one goes after it.
QString record_prefix(const QString& programFolder, const QString& userFolder, const QString& host, qint64 pid) {
    return records_folder(programFolder) + QLatin1Char('/') + file_part(userFolder) + QLatin1Char('/') +
           file_part(host) + QLatin1Char('-') + QString::number(pid) + QLatin1Char('-');
}

bool read_record_file(const QString& path, EntryInProgress& e);

// Removes the records of that process but the one named keep. The file names of two desks may
// begin alike (workstation "pc", process 12 and workstation "pc-12", process 7): a file goes
// only when the record it holds is that very process's.
void remove_records(const QString& prefix, const QString& host, qint64 pid, const QString& keep = QString()) {
    const QFileInfo p(prefix);
    const QDir folder = p.absoluteDir();
    for (const QString& name : folder.entryList({p.fileName() + QLatin1Char('*')}, QDir::Files)) {
        const QString path = folder.filePath(name);
        EntryInProgress e;
        if (path != keep && read_record_file(path, e) && e.host == host && e.pid == pid) QFile::remove(path);
    }
}

QString settings_group(const QString& userFolder, const QString& host, qint64 pid) {
    return kEntries + QLatin1Char('/') + userFolder + QLatin1Char('/') + host + QLatin1Char('-') + QString::number(pid);
}

QString old_key(const QString& group, const QString& userFolder) { return group + QLatin1Char('/') + userFolder; }

bool entry_live(const EntryInProgress& e) {
    if (e.pid > 0) {
        if (e.host != db::this_host()) return !e.host.isEmpty();
        return db::recorded_process_runs(e.pid, e.start, e.since);
    }
    // A record made before the process was kept: live only at another workstation.
    return !e.host.isEmpty() && e.host != db::this_host();
}

// A record file's values; false when it is not one (empty, too long, no number).
bool read_record_file(const QString& path, EntryInProgress& e) {
    bool whole = false;
    const QByteArray bytes = db::read_plain_file(path, kMaxRecord, &whole);
    if (!whole) return false;
    QHash<QString, QString> values;
    for (const QByteArray& line : bytes.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0) values.insert(QString::fromUtf8(line.left(eq)).trimmed(), QString::fromUtf8(line.mid(eq + 1)).trimmed());
    }
    e.userFolder = values.value(kUserFolder);
    e.number = values.value(kNumber);
    e.kind = values.value(kKind);
    e.host = values.value(kHost);
    e.pid = values.value(kPid).toLongLong();
    e.since = values.value(kSince).toLongLong();
    e.start.ticks = values.value(kTicks).toLongLong();
    e.start.boot = values.value(kBoot);
    e.file = path;
    return !e.number.isEmpty() && !e.userFolder.isEmpty();
}

// The records kept in files, of one user folder or (empty) of every one.
void read_record_files(const QString& programFolder, const QString& userFolder, std::vector<EntryInProgress>& out) {
    const QDir root(records_folder(programFolder));
    const QStringList folders = userFolder.isEmpty() ? root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)
                                                     : QStringList{file_part(userFolder)};
    for (const QString& folder : folders)
        for (const QFileInfo& fi : QDir(root.filePath(folder)).entryInfoList(QDir::Files, QDir::Name)) {
            if (fi.fileName().contains(QLatin1Char('.'))) continue;  // a record being written
            EntryInProgress e;
            if (!read_record_file(fi.filePath(), e) || (!userFolder.isEmpty() && e.userFolder != userFolder)) continue;
            e.live = entry_live(e);
            out.push_back(e);
        }
}

// The records of the earlier forms, among the settings, of one user folder.
void read_settings_records(QSettings& s, const QString& userFolder, std::vector<EntryInProgress>& out) {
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

// The user folders that hold records among the settings.
QStringList settings_user_folders(QSettings& s) {
    QStringList folders;
    s.beginGroup(kEntries);
    folders = s.childGroups();
    s.endGroup();
    s.beginGroup(kOldEntryGroup);
    for (const QString& folder : s.childKeys())
        if (!folders.contains(folder)) folders << folder;
    s.endGroup();
    return folders;
}

}  // namespace

bool EntryInProgress::own() const { return pid == ::getpid() && host == db::this_host(); }

void record_entry_in_progress(const QString& programFolder, const QString& userFolder, const QString& number,
                              const QString& kind, const QString& host, qint64 pid, qint64 since,
                              const db::ProcessStart& start) {
    const QString prefix = record_prefix(programFolder, userFolder, host, pid);
    if (number.isEmpty()) {
        remove_records(prefix, host, pid);
        return;
    }
    const QString path = prefix + file_part(number);
    db::ProcessStart s = start;
    if (!s.known() && host == db::this_host()) s = pid == ::getpid() ? db::own_process_start() : db::process_start(pid);
    QString text;
    const auto put = [&text](const QString& key, const QString& value) {
        text += key + QLatin1Char('=') + value + QLatin1Char('\n');
    };
    put(kUserFolder, userFolder);
    put(kNumber, number);
    put(kKind, kind);
    put(kHost, host);
    put(kPid, QString::number(pid));
    put(kSince, QString::number(since > 0 ? since : QDateTime::currentSecsSinceEpoch()));
    if (s.known()) {
        put(kTicks, QString::number(s.ticks));
        put(kBoot, s.boot);
    }
    // Written beside it and put in its place: a reader never finds half a record, and nothing is
    // written through a link put under its name. The folders are made with the first record only.
    const QByteArray bytes = text.toUtf8();
    if (!db::replace_plain_file(path, bytes) &&
        !(QDir().mkpath(QFileInfo(path).absolutePath()) && db::replace_plain_file(path, bytes)))
        return;
    remove_records(prefix, host, pid, path);
}

void record_entry_in_progress(const QString& programFolder, const QString& userFolder, const QString& number,
                              const QString& kind) {
    record_entry_in_progress(programFolder, userFolder, number, kind, db::this_host(), ::getpid());
}

std::vector<EntryInProgress> entries_of_user_folder(const QString& programFolder, const QString& userFolder) {
    std::vector<EntryInProgress> out;
    read_record_files(programFolder, userFolder, out);
    QSettings s(settings_file(programFolder), QSettings::IniFormat);
    read_settings_records(s, userFolder, out);
    return out;
}

void end_entry_in_progress(const QString& programFolder, const EntryInProgress& entry) {
    if (!entry.file.isEmpty()) {
        QFile::remove(entry.file);
        return;
    }
    QSettings s(settings_file(programFolder), QSettings::IniFormat);
    if (entry.pid > 0) {
        s.remove(settings_group(entry.userFolder, entry.host, entry.pid));
    } else {
        s.remove(old_key(kOldEntryGroup, entry.userFolder));
        s.remove(old_key(kOldEntryHostGroup, entry.userFolder));
    }
    s.sync();
}

std::vector<EntryInProgress> entries_in_progress(const QString& programFolder) {
    std::vector<EntryInProgress> out;
    read_record_files(programFolder, QString(), out);
    QSettings s(settings_file(programFolder), QSettings::IniFormat);
    for (const QString& folder : settings_user_folders(s)) read_settings_records(s, folder, out);
    return out;
}

QString entry_place(const EntryInProgress& entry) {
    if (entry.host.isEmpty()) return entry.userFolder;
    return QStringLiteral("%1 (%2)").arg(entry.host, entry.userFolder);
}

std::vector<EntryInProgress> entries_held_elsewhere(const QString& programFolder) {
    std::vector<EntryInProgress> held;
    for (const EntryInProgress& e : entries_in_progress(programFolder))
        if (e.live && !e.own()) held.push_back(e);
    return held;
}

std::optional<EntryInProgress> entry_held_elsewhere(const std::vector<EntryInProgress>& held, const QString& number) {
    for (const EntryInProgress& e : held)
        if (e.number == number.trimmed()) return e;
    return std::nullopt;
}

std::optional<EntryInProgress> entry_held_elsewhere(const QString& programFolder, const QString& number) {
    return entry_held_elsewhere(entries_held_elsewhere(programFolder), number);
}

QString entry_held_text(const EntryInProgress& entry) {
    const bool credit = entry.kind == QLatin1String("AVO");
    return QStringLiteral("%1 %2 est en cours de saisie sur le poste %3")
        .arg(credit ? QStringLiteral("L'avoir") : QStringLiteral("La facture"), entry.number, entry_place(entry));
}

}  // namespace kv::data
