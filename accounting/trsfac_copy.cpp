#include "accounting/trsfac_copy.h"

#include "data/installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace kv::accounting {

QString accounting_folder(const QString& programFolder, QString* problem) {
    const QString path = QDir(programFolder).filePath(QStringLiteral("chemin_compta.txt"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (problem) *problem = QStringLiteral("Le fichier %1 est introuvable.").arg(QFileInfo(path).fileName());
        return QString();
    }
    QString line = QString::fromLocal8Bit(f.readLine()).trimmed();
    line.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (line.isEmpty()) {
        if (problem) *problem = QStringLiteral("Le fichier %1 ne nomme aucun dossier.").arg(QDir::toNativeSeparators(path));
        return line;
    }
    // A folder of the installation is written relative to it: a copied installation hands its
    // files to its own folder. An absolute one is taken as written.
    if (QDir::isRelativePath(line) && !(line.size() >= 2 && line.at(1) == QLatin1Char(':')))
        return data::startup_folder(programFolder, line);
    return line;
}

bool copy_into_folder(const QString& source, const QString& folder, QString* problem) {
    const QString name = QFileInfo(source).fileName();
    const QString target = QDir(folder).filePath(name);
    auto fail = [&](const QString& why) {
        if (problem)
            *problem = QStringLiteral("La copie de %1 vers %2 a échoué : %3")
                           .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target), why);
        return false;
    };
    if (!QFileInfo::exists(source)) return fail(QStringLiteral("le fichier n'existe pas."));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return fail(QStringLiteral("le dossier est introuvable."));
    const QString temporary = target + QStringLiteral(".copie");
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary)) return fail(QStringLiteral("le fichier ne peut pas être écrit."));
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        QFile::remove(temporary);
        return fail(QStringLiteral("le fichier déjà présent ne peut pas être remplacé."));
    }
    if (!QFile::rename(temporary, target)) {
        QFile::remove(temporary);
        return fail(QStringLiteral("le fichier ne peut pas être renommé."));
    }
    return true;
}

}  // namespace kv::accounting
