#include "data/entries_in_progress.h"

#include "data/settings.h"
#include "platform/db/plain_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
const QString kDocFile = QStringLiteral("fichier");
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

// The kind that names a document's numbering: an invoice and a credit note are one sequence,
// a consignment note and its credit another; a record without kind is an invoice's.
QString numbering_kind(const QString& kind) {
    const QString k = kind.trimmed();
    if (k.isEmpty() || k == entry_kinds::creditNote) return entry_kinds::invoice;
    if (k == QLatin1String("AVG")) return QStringLiteral("CSG");
    return k;
}

// The document a record holds: a delivery's record holds the supplier order it delivers.
QString held_document_kind(const QString& kind) {
    const QString k = numbering_kind(kind);
    return k == entry_kinds::supplierDelivery ? entry_kinds::supplierOrder : k;
}

// The desk that types a kind: one window types every client document, each other kind has
// its own. A process keeps one record per desk.
QString desk_of(const QString& kind) {
    const QString k = numbering_kind(kind);
    for (const QString& own : {entry_kinds::placement, entry_kinds::supplierOrder, entry_kinds::supplierDelivery,
                               entry_kinds::returnNote})
        if (k == own) return own;
    return QStringLiteral("DOC");
}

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
void remove_records(const QString& prefix, const QString& host, qint64 pid, const QString& desk,
                    const QString& keep = QString()) {
    const QFileInfo p(prefix);
    const QDir folder = p.absoluteDir();
    for (const QString& name : folder.entryList({p.fileName() + QLatin1Char('*')}, QDir::Files | QDir::NoSymLinks)) {
        const QString path = folder.filePath(name);
        EntryInProgress e;
        if (path != keep && read_record_file(path, e) && e.host == host && e.pid == pid && desk_of(e.kind) == desk)
            QFile::remove(path);
    }
}

// A folder of the records as it stands: absent, a folder, or something else in its way (a
// symbolic link is never followed: the records would land in another folder than this
// installation's).
enum class FolderState { Absent, Folder, Link, Other };
FolderState folder_state(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return FolderState::Absent;
    if (S_ISLNK(st.st_mode)) return FolderState::Link;
    return S_ISDIR(st.st_mode) ? FolderState::Folder : FolderState::Other;
}

// Why a record could not be written, in French, from the system's error.
QString write_reason(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("accès refusé");
    case EROFS: return QStringLiteral("disque en lecture seule");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("disque plein");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("dossier introuvable");
    default: return QStringLiteral("écriture impossible");
    }
}

EntryWrite refused(const QString& userFolder, const QString& reason) {
    const QString text = QStringLiteral("La saisie en cours ne peut pas être enregistrée dans le dossier « %1/%2 » du "
                                        "programme (%3) : %4, car les autres postes ne sauraient pas qu'il est en "
                                        "cours de saisie ici.");
    const QString folder = file_part(userFolder);
    EntryWrite w;
    w.ok = false;
    w.why = text.arg(kEntries, folder, reason, QStringLiteral("le document n'est pas commencé"));
    w.readOnly = text.arg(kEntries, folder, reason, QStringLiteral("il n'est ouvert qu'en lecture"));
    return w;
}

// A live desk holds the document already: it is told where, and nothing is written.
EntryWrite held_by(const EntryInProgress& holder) {
    const EntryNoun noun = entry_noun(holder.kind);
    EntryWrite w;
    w.ok = false;
    w.heldBy = holder;
    w.why = entry_held_text(holder) + QStringLiteral(" : rien n'est commencé ici.");
    w.readOnly = entry_held_text(holder) + QStringLiteral(" : %1 n'est ouvert%2 qu'en lecture ici.")
                                              .arg(noun.agreed(QStringLiteral("elle"), QStringLiteral("il")),
                                                   noun.agreed(QStringLiteral("e"), QString()));
    return w;
}

// Every desk of the installation records under this lock, held from its look for another
// desk's record of the document to its own record's write; the system lets it go when the
// process ends, whatever way it ends.
class RecordLock {
public:
    explicit RecordLock(const QString& root) {
        fd_ = ::open(QFile::encodeName(QDir(root).filePath(QStringLiteral(".verrou"))).constData(),
                     O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        error_ = errno;
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
    ~RecordLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;
    bool held() const { return fd_ >= 0; }
    int error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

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
    e.docFile = values.value(kDocFile);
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
    // A folder that is a symbolic link holds no record of this installation: never followed.
    if (folder_state(root.path()) != FolderState::Folder) return;
    const QStringList folders = userFolder.isEmpty()
                                    ? root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)
                                    : QStringList{file_part(userFolder)};
    for (const QString& folder : folders) {
        if (folder_state(root.filePath(folder)) != FolderState::Folder) continue;
        for (const QFileInfo& fi : QDir(root.filePath(folder)).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
            if (fi.fileName().contains(QLatin1Char('.'))) continue;  // a record being written
            EntryInProgress e;
            if (!read_record_file(fi.filePath(), e) || (!userFolder.isEmpty() && e.userFolder != userFolder)) continue;
            e.live = entry_live(e);
            out.push_back(e);
        }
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

bool EntryInProgress::names(const EntryKey& key) const {
    return number == key.number.trimmed() && held_document_kind(kind) == held_document_kind(key.kind) &&
           docFile == key.docFile.trimmed();
}

EntryWrite record_entry_in_progress(const QString& programFolder, const QString& userFolder, const EntryKey& key,
                                    const QString& host, qint64 pid, qint64 since, const db::ProcessStart& start) {
    const QString prefix = record_prefix(programFolder, userFolder, host, pid);
    const QString number = key.number.trimmed(), kind = key.kind.trimmed(), docFile = key.docFile.trimmed();
    if (number.isEmpty()) return refused(userFolder, QStringLiteral("document sans numéro"));
    // Neither the records folder nor the user folder is followed where a link or a file stands.
    const QString root = records_folder(programFolder);
    const QString folder = QFileInfo(prefix).absolutePath();
    for (const QString& f : {root, folder}) {
        const FolderState state = folder_state(f);
        if (state == FolderState::Link) return refused(userFolder, QStringLiteral("un lien symbolique tient la place du dossier"));
        if (state == FolderState::Other) return refused(userFolder, QStringLiteral("un fichier tient la place du dossier"));
    }
    QString name = desk_of(kind) + QLatin1Char('-');
    if (!docFile.isEmpty()) name += file_part(docFile) + QLatin1Char('-');
    const QString path = prefix + name + file_part(number);
    db::ProcessStart s = start;
    if (!s.known() && host == db::this_host()) s = pid == ::getpid() ? db::own_process_start() : db::process_start(pid);
    QString text;
    const auto put = [&text](const QString& k, const QString& value) {
        text += k + QLatin1Char('=') + value + QLatin1Char('\n');
    };
    put(kUserFolder, userFolder);
    put(kNumber, number);
    put(kKind, kind);
    if (!docFile.isEmpty()) put(kDocFile, docFile);
    put(kHost, host);
    put(kPid, QString::number(pid));
    put(kSince, QString::number(since > 0 ? since : QDateTime::currentSecsSinceEpoch()));
    if (s.known()) {
        put(kTicks, QString::number(s.ticks));
        put(kBoot, s.boot);
    }
    // The folders are made with the first record only, and used only where no link took the
    // place of either folder meanwhile.
    if (folder_state(folder) == FolderState::Absent) {
        const bool made = QDir().mkpath(folder);
        const int error = errno;
        if (!made) return refused(userFolder, write_reason(error));
    }
    if (folder_state(root) != FolderState::Folder || folder_state(folder) != FolderState::Folder)
        return refused(userFolder, QStringLiteral("un lien symbolique tient la place du dossier"));
    const RecordLock lock(root);
    if (!lock.held()) return refused(userFolder, write_reason(lock.error()));
    for (const EntryInProgress& e : entries_in_progress(programFolder))
        if (e.live && !(e.host == host && e.pid == pid) && e.names(key)) return held_by(e);
    // Written beside it and put in its place: a reader never finds half a record, and nothing is
    // written through a link put under its name.
    const bool written = db::replace_plain_file(path, text.toUtf8());
    const int error = errno;
    if (!written) return refused(userFolder, write_reason(error));
    remove_records(prefix, host, pid, desk_of(kind), path);
    return {};
}

EntryWrite record_entry_in_progress(const QString& programFolder, const QString& userFolder, const EntryKey& key) {
    return record_entry_in_progress(programFolder, userFolder, key, db::this_host(), ::getpid());
}

void end_own_entry(const QString& programFolder, const QString& userFolder, const QString& kind) {
    remove_records(record_prefix(programFolder, userFolder, db::this_host(), ::getpid()), db::this_host(), ::getpid(),
                   desk_of(kind));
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

std::optional<EntryInProgress> entry_held_elsewhere(const std::vector<EntryInProgress>& held, const EntryKey& key) {
    for (const EntryInProgress& e : held)
        if (e.names(key)) return e;
    return std::nullopt;
}

std::optional<EntryInProgress> entry_held_elsewhere(const QString& programFolder, const EntryKey& key) {
    return entry_held_elsewhere(entries_held_elsewhere(programFolder), key);
}

std::vector<EntryInProgress> records_naming(const std::vector<EntryInProgress>& held, const std::vector<EntryKey>& keys) {
    std::vector<EntryInProgress> out;
    for (const EntryInProgress& e : held)
        for (const EntryKey& key : keys)
            if (e.names(key)) {
                out.push_back(e);
                break;
            }
    return out;
}

QString EntryNoun::named(const QString& number) const {
    QString out = the + QLatin1Char(' ') + number;
    if (!out.isEmpty()) out[0] = out[0].toUpper();
    return out;
}

EntryNoun entry_noun(const QString& kind) {
    struct Noun {
        const char* kinds;
        const char* the;
        bool feminine;
    };
    // The archives of a kind are named as the kind.
    static const Noun nouns[] = {
        {"AVO", "l'avoir", false},
        {"AVG", "l'avoir de consignation", false},
        {"LIV LIH", "le bon de livraison", false},
        {"BTR BTH", "le bon de transfert", false},
        {"DEV", "la proforma", true},
        {"CDE", "la commande", true},
        {"CSG", "le bon de consignation", false},
        {"CDP", "la confirmation", true},
        {"CDF", "la commande fournisseur", true},
        {"LVF", "la livraison de la commande fournisseur", true},
        {"BRF", "le bon de retour", false},
    };
    const QString k = kind.trimmed();
    if (!k.isEmpty())
        for (const Noun& n : nouns)
            if (QString::fromLatin1(n.kinds).split(QLatin1Char(' ')).contains(k)) return {QString::fromUtf8(n.the), n.feminine};
    return {QStringLiteral("la facture"), true};
}

QString entry_held_text(const EntryInProgress& entry, const EntryNoun& noun) {
    return QStringLiteral("%1 est en cours de saisie sur le poste %2").arg(noun.named(entry.number), entry_place(entry));
}

QString entry_held_text(const EntryInProgress& entry) { return entry_held_text(entry, entry_noun(entry.kind)); }

}  // namespace kv::data
