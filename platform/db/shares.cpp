// The file systems a data folder may stand on. The engine keeps its rollback journal and
// takes byte-range locks on each database file; several workstations may share the folder
// only where those locks reach the other workstations: SMB with byte-range locks, NFS with its
// lock service, a local disk. FUSE shares (sshfs and the like) and NFS or SMB mounted with
// locks kept local grant every workstation its locks alone.

#include "platform/db/db_internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <sys/vfs.h>

namespace kv::db {

namespace {

constexpr qint64 kFuseMagic = 0x65735546;
constexpr qint64 kNfsMagic = 0x6969;
constexpr qint64 kCifsMagic = 0xFF534D42;
constexpr qint64 kSmb2Magic = 0xFE534D42;
constexpr qint64 kSmbMagic = 0x517B;

QMutex g_probeMutex;
std::function<FileSystemKind(const QString&)> g_probe;

// "\040" and the like in /proc/self/mountinfo.
QString unescape(const QByteArray& field) {
    QByteArray out;
    for (int i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            out.append(char(field.mid(i + 1, 3).toInt(nullptr, 8)));
            i += 3;
        } else {
            out.append(field[i]);
        }
    }
    return QString::fromUtf8(out);
}

FileSystemKind real_probe(const QString& folder) {
    FileSystemKind k;
    struct statfs s {};
    if (::statfs(QFile::encodeName(folder).constData(), &s) == 0) k.magic = static_cast<qint64>(s.f_type) & 0xFFFFFFFF;
    // The mount that holds the folder: the longest mount point its path begins with.
    const QString path = QFileInfo(folder).canonicalFilePath();
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (path.isEmpty() || !mounts.open(QIODevice::ReadOnly)) return k;
    int best = -1;
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        // id parent major:minor root mount-point options [optional...] - type source super-options
        const QList<QByteArray> f = line.split(' ');
        const int dash = static_cast<int>(f.indexOf("-"));
        if (f.size() < 6 || dash < 6 || dash + 3 >= f.size()) continue;
        const QString point = unescape(f[4]);
        const bool inside = path == point || point == QLatin1String("/") ||
                            path.startsWith(point + QLatin1Char('/'));
        if (!inside || point.size() < best) continue;
        best = static_cast<int>(point.size());
        k.type = QString::fromUtf8(f[dash + 1]);
        k.options = QString::fromUtf8(f[5]) + QLatin1Char(',') + QString::fromUtf8(f[dash + 3]);
    }
    return k;
}

}  // namespace

void set_file_system_probe(std::function<FileSystemKind(const QString& folder)> probe) {
    QMutexLocker lock(&g_probeMutex);
    g_probe = std::move(probe);
}

QString lockless_share_refusal(const QString& folder, SharedFolder which) {
    std::function<FileSystemKind(const QString&)> probe;
    {
        QMutexLocker lock(&g_probeMutex);
        probe = g_probe;
    }
    const FileSystemKind k = probe ? probe(folder) : real_probe(folder);
    const QStringList options = k.options.split(QLatin1Char(','), Qt::SkipEmptyParts);
    auto has = [&](const char* o) { return options.contains(QLatin1String(o)); };
    QString why;
    if (k.magic == kFuseMagic && k.type != QLatin1String("fuseblk")) {
        // fuseblk is a local disk read through FUSE; the others reach another machine.
        why = QStringLiteral("un partage FUSE (%1) ne transmet pas les verrous aux autres postes")
                  .arg(k.type.isEmpty() ? QStringLiteral("fuse") : k.type);
    } else if (k.magic == kNfsMagic &&
               (has("nolock") || has("local_lock=all") || has("local_lock=posix"))) {
        why = QStringLiteral("ce partage NFS est monté sans son service de verrous (%1)")
                  .arg(has("nolock") ? QStringLiteral("nolock") : QStringLiteral("verrous locaux"));
    } else if ((k.magic == kCifsMagic || k.magic == kSmb2Magic || k.magic == kSmbMagic) && has("nobrl")) {
        why = QStringLiteral("ce partage SMB est monté sans verrous de plages d'octets (nobrl)");
    }
    if (why.isEmpty()) return {};
    if (which == SharedFolder::Program)
        return QStringLiteral("Le dossier du programme %1 ne peut pas servir à plusieurs postes : %2. Les postes y "
                              "écrivent chaque jour les utilisateurs, les envois postaux et les confirmations entre "
                              "zones : deux postes pourraient y écrire une base en même temps et l'abîmer. Le "
                              "programme ne démarre pas. Placez le dossier du programme sur un partage SMB avec "
                              "verrous de plages d'octets ou sur un partage NFS avec son service de verrous.")
            .arg(quoted(QDir::toNativeSeparators(folder)), why);
    if (which == SharedFolder::Users)
        return QStringLiteral("Le dossier des utilisateurs %1 ne peut pas servir à plusieurs postes : %2. Chaque "
                              "utilisateur y écrit ses bases de travail et les fichiers de sa zone : deux postes "
                              "pourraient y écrire une base en même temps et l'abîmer. Le programme ne démarre pas. "
                              "Placez le dossier des utilisateurs sur un partage SMB avec verrous de plages d'octets "
                              "ou sur un partage NFS avec son service de verrous.")
            .arg(quoted(QDir::toNativeSeparators(folder)), why);
    return QStringLiteral("Le dossier des données %1 ne peut pas servir à plusieurs postes : %2. Deux postes "
                          "pourraient y écrire une base en même temps, l'abîmer ou donner deux fois le même "
                          "numéro. La société n'est pas ouverte. Placez les données sur un partage SMB avec "
                          "verrous de plages d'octets ou sur un partage NFS avec son service de verrous.")
        .arg(quoted(QDir::toNativeSeparators(folder)), why);
}

}  // namespace kv::db
