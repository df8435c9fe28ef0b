#include "shell/workstations.h"

#include "platform/db/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringList>

namespace kv::shell {

namespace {

constexpr auto kFile = "postes.txt";

struct Line {
    QString host, path, told;  // told: the other paths the host was warned about, "|"-joined
};

QList<Line> read_lines(const QString& file) {
    QList<Line> lines;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return lines;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QStringList fields = QString::fromUtf8(raw).trimmed().split(QLatin1Char('\t'));
        if (fields.size() < 2 || fields[0].isEmpty()) continue;
        lines.push_back({fields[0], fields[1], fields.value(2)});
    }
    return lines;
}

}  // namespace

QString record_workstation_path(const QString& dataFolder, const QString& host) {
    const QDir dir(dataFolder);
    QString path = QFileInfo(dataFolder).canonicalFilePath();
    if (path.isEmpty()) return {};
    path = QDir::toNativeSeparators(path);
    QLockFile lock(dir.filePath(QStringLiteral("postes.lck")));
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(5000)) return {};
    const QString file = dir.filePath(QLatin1String(kFile));
    QList<Line> lines = read_lines(file);

    QStringList others, otherHosts;
    for (const Line& l : lines) {
        if (l.host.compare(host, Qt::CaseInsensitive) == 0 || l.path == path) continue;
        if (!others.contains(l.path)) others << l.path;
        otherHosts << l.host;
    }
    others.sort();
    const QString told = others.join(QLatin1Char('|'));
    QString previous;
    bool found = false;
    for (Line& l : lines)
        if (l.host.compare(host, Qt::CaseInsensitive) == 0) {
            previous = l.told;
            l = {host, path, told};
            found = true;
        }
    if (!found) lines.push_back({host, path, told});

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return {};
    for (const Line& l : lines) out.write((l.host + QLatin1Char('\t') + l.path + QLatin1Char('\t') + l.told + QLatin1Char('\n')).toUtf8());
    if (!out.commit()) return {};

    // Told again only about a path it was not told about.
    bool news = false;
    const QStringList before = previous.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString& o : others) news = news || !before.contains(o);
    if (!news) return {};
    return QStringLiteral("Ce poste (%1) atteint le dossier des données par « %2 », d'autres postes (%3) par "
                          "« %4 ».\r\nSi un poste s'arrête au milieu d'un enregistrement sur plusieurs fichiers "
                          "(une facture et ses avoirs, un transfert en comptabilité, un déplacement de produits), "
                          "un poste qui a déjà la société ouverte par un autre chemin ne retrouve pas le journal de "
                          "cet enregistrement et peut n'en garder que la moitié : une base abîmée ou des produits "
                          "en double. Faites régler le même chemin d'accès aux données sur tous les postes.")
        .arg(host, path, otherHosts.join(QStringLiteral(", ")), others.join(QStringLiteral("», « ")));
}

QString who_must_reopen(const QString& dataFolder) {
    const QDir dir(dataFolder);
    const QList<Line> lines = read_lines(dir.filePath(QLatin1String(kFile)));
    QStringList named;
    for (const QString& journal : dir.entryList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden)) {
        const QString master = QDir::toNativeSeparators(db::master_journal_of(dir.filePath(journal)));
        if (master.isEmpty()) continue;
        for (const Line& l : lines) {
            const QString folder = l.path.endsWith(QLatin1Char('/')) ? l.path : l.path + QLatin1Char('/');
            const QString one = QStringLiteral("le poste « %1 », par « %2 »").arg(l.host, l.path);
            if (master.startsWith(folder) && !named.contains(one)) named << one;
        }
    }
    if (named.isEmpty()) return {};
    return QStringLiteral("Rouvrez d'abord la société depuis %1.").arg(named.join(QStringLiteral(" ou ")));
}

}  // namespace kv::shell
