/*
 * Creates the database files of a commercial zone from templates and reports those that could not
 * be made. The list of template and target names drives both the search for missing files and the
 * copy, and every name is resolved through one folder check. Each file is handled on its own, so a
 * failure does not stop the others. Running the creation again takes up only the files still
 * absent.
 */
#include "reference/param_zone.h"

#include "data/installation.h"
#include "data/numbering.h"
#include "shell/QV_variable.h"
#include "platform/ui/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv::reference::param {

// The zone is upper-cased here, so "lyo" and "LYO" name the same files. The product file must stay
// first, because create_zone_databases shows the path of the first entry.
QList<ZoneFile> zone_files(const QString& zone) {
    const QString z = zone.toUpper();
    QList<ZoneFile> files = {{QStringLiteral("produit_zone.mdb"), QStringLiteral("produit_%1.mdb").arg(z)},
                             {QStringLiteral("cdekstr_zone.mdb"), QStringLiteral("cdekstr_%1.mdb").arg(z)}};
    for (const char* kind : {"btr", "cde", "cdp", "dev", "fac", "frs", "liv", "res"})
        files.append({QStringLiteral("numerotation_%1_zone.mdb").arg(QLatin1String(kind)),
                      QStringLiteral("numerotation_%1_%2.mdb").arg(QLatin1String(kind), z)});
    return files;
}

// Separators are refused outright, and the parent folder is then compared with the base, which
// also stops a name such as "..". An empty result means refused, so callers test for it before
// using the path.
QString path_inside(const QString& folder, const QString& name) {
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString full = QDir::cleanPath(QDir(base).filePath(name));
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        QFileInfo(full).absolutePath() != base)
        return QString();
    return full;
}

QStringList missing_zone_files(const QString& dataFolder, const QString& zone) {
    QStringList out;
    for (const ZoneFile& f : zone_files(zone)) {
        const QString target = path_inside(dataFolder, f.targetName);
        // A refused name counts as missing, so the creation goes on to the copy, which reports it.
        if (target.isEmpty() || !QFileInfo::exists(target)) out << f.targetName;
    }
    return out;
}

ZoneCopy copy_zone_files(const QString& dataFolder, const QString& userFolder, const QString& zone) {
    ZoneCopy r;
    for (const ZoneFile& f : zone_files(zone)) {
        const QString target = path_inside(dataFolder, f.targetName);
        const QString source = path_inside(userFolder, f.templateName);
        if (target.isEmpty()) {
            r.failed << f.targetName;
            r.details << QStringLiteral("%1 : nom de fichier refusé").arg(f.targetName);
            continue;
        }
        // A file already present is listed neither as copied nor as failed, and its counters are
        // not touched.
        if (QFileInfo::exists(target)) continue;
        if (source.isEmpty() || !QFileInfo::exists(source)) {
            r.failed << f.targetName;
            r.details << QStringLiteral("%1 : modèle %2 absent du dossier %3")
                             .arg(f.targetName, f.templateName, data::shown_path(gv().chemin_app, userFolder));
            continue;
        }
        // QFile::copy never replaces an existing file.
        QFile from(source);
        if (!from.copy(target)) {
            r.failed << f.targetName;
            r.details << QStringLiteral("%1 : copie de %2 impossible (%3)")
                             .arg(f.targetName, f.templateName, from.errorString());
            continue;
        }
        // A zone's counters start at the lower bound of its band, so that its first document
        // is numbered in it (the templates start at zero).
        if (f.templateName.startsWith(QLatin1String("numerotation_"))) {
            try {
                // "numerotation_" has 13 characters, so the three that follow are the kind:
                // "numerotation_btr_zone.mdb" gives "btr". Kinds in zone_files must therefore keep
                // three letters.
                data::start_zone_counters(target, f.templateName.mid(13, 3), zone.toUpper());
            } catch (const db::DbError& e) {
                // The copy is removed because a file left in place would be taken as complete by
                // the next run, with its counters never started.
                QFile::remove(target);
                r.failed << f.targetName;
                r.details << QStringLiteral("%1 : compteurs illisibles (%2)").arg(f.targetName, e.text());
                continue;
            }
        }
        r.copied << f.targetName;
    }
    return r;
}

QString zone_report(const ZoneCopy& copy) {
    return QStringLiteral("Les bases suivantes de la zone n'ont pas pu être créées :\r\n") +
           copy.details.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\nAjoutez de nouveau ce code de zone pour compléter ses bases.");
}

// Returns true without any message when nothing is missing. Otherwise the user is informed before
// the copy starts, and a second time only if some file failed.
bool create_zone_databases(const QString& dataFolder, const QString& userFolder, const QString& zone) {
    if (missing_zone_files(dataFolder, zone).isEmpty()) return true;
    // The administrator adding the zone is told where its files go: the product file's full path.
    ui::inform(QStringLiteral("creation des bases spécifiques à la zone : ") +
               QDir::toNativeSeparators(path_inside(dataFolder, zone_files(zone).front().targetName)));
    const ZoneCopy copy = copy_zone_files(dataFolder, userFolder, zone);
    if (copy.failed.isEmpty()) return true;
    ui::inform(zone_report(copy));
    return false;
}

}  // namespace kv::reference::param
