#include "accounting/trsfac_copy.h"

#include "data/installation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cerrno>
#include <filesystem>

namespace kv::accounting {

QString accounting_folder(const QString& programFolder, QString* problem) {
    const QString name = QStringLiteral("chemin_compta.txt");
    const QString path = QDir(programFolder).filePath(name);
    // Read as a plain file only, decoded as every outside text file is: a pipe in its place
    // would keep the copy waiting, a link would hand the file to another folder.
    QString refusal;
    QString line = data::program_file_line(programFolder, name, &refusal);
    if (!refusal.isEmpty()) {
        if (problem) *problem = refusal;
        return QString();
    }
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable()) {
        if (problem) *problem = QStringLiteral("Le fichier %1 est introuvable.").arg(name);
        return QString();
    }
    line.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (line.isEmpty()) {
        if (problem) *problem = QStringLiteral("Le fichier %1 ne nomme aucun dossier.").arg(name);
        return line;
    }
    // A folder of the installation is written relative to it: a copied installation hands its
    // files to its own folder. An absolute one is taken as written.
    if (QDir::isRelativePath(line) && !(line.size() >= 2 && line.at(1) == QLatin1Char(':')))
        return data::startup_folder(programFolder, line);
    return line;
}

namespace {

std::filesystem::path copy_fs_path(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

QByteArray copy_file_bytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

}  // namespace

QString file_system_text(const std::error_code& ec) {
    if (ec == std::errc::is_a_directory || ec == std::errc::directory_not_empty) return QStringLiteral("un dossier porte ce nom");
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
        ec == std::errc::read_only_file_system)
        return QStringLiteral("accès refusé");
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
        return QStringLiteral("dossier introuvable");
    if (ec == std::errc::device_or_resource_busy || ec == std::errc::text_file_busy)
        return QStringLiteral("le fichier est utilisé par un autre programme");
    if (ec == std::errc::no_space_on_device) return QStringLiteral("disque plein");
    return QStringLiteral("erreur système n° %1").arg(ec.value());
}

bool folder_holds_other_file(const QString& source, const QString& folder) {
    const QString target = QDir(folder).filePath(QFileInfo(source).fileName());
    if (!QFileInfo(target).isFile()) return false;
    return copy_file_bytes(target) != copy_file_bytes(source);
}

QByteArray file_digest(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

bool copy_into_folder(const QString& source, const QString& folder, QString* problem, const QByteArray& expectedDigest) {
    const QString name = QFileInfo(source).fileName();
    const QString target = QDir(folder).filePath(name);
    const QString folderName = QDir(folder).dirName();
    auto fail = [&](const QString& why) {
        if (problem) *problem = QStringLiteral("La copie de %1 vers le dossier %2 a échoué : %3.").arg(name, folderName, why);
        return false;
    };
    if (!QFileInfo::exists(source)) return fail(QStringLiteral("le fichier n'existe pas"));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return fail(QStringLiteral("dossier introuvable"));
    const QString temporary = target + QStringLiteral(".copie");
    std::error_code ec;
    std::filesystem::remove(copy_fs_path(temporary), ec);
    ec.clear();
    if (!expectedDigest.isEmpty()) {
        // The bytes checked are the bytes written: what the file turns into meanwhile is not copied.
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) return fail(QStringLiteral("le fichier ne peut pas être lu"));
        const QByteArray bytes = in.readAll();
        in.close();
        if (file_digest(bytes) != expectedDigest.toLower())
            return fail(QStringLiteral("ce fichier n'est pas celui du transfert à transmettre"));
        // Made new, as the plain copy makes it: a link put under the work name meanwhile is not followed.
        QFile out(temporary);
        bool written = out.open(QIODevice::WriteOnly | QIODevice::NewOnly) && out.write(bytes) == bytes.size() && out.flush();
        const int why = errno;
        out.close();
        if (!written) {
            QFile::remove(temporary);
            return fail(file_system_text(std::error_code(why ? why : EIO, std::generic_category())));
        }
    } else {
        std::filesystem::copy_file(copy_fs_path(source), copy_fs_path(temporary), ec);
    }
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(copy_fs_path(temporary), ignored);
        return fail(file_system_text(ec));
    }
    // The complete copy takes the name at once, over the file already there.
    std::filesystem::rename(copy_fs_path(temporary), copy_fs_path(target), ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(copy_fs_path(temporary), ignored);
        return fail(QStringLiteral("le fichier déjà présent ne peut pas être remplacé (%1)").arg(file_system_text(ec)));
    }
    return true;
}

}  // namespace kv::accounting
