/*
 * Keeps a shared text record of the path each workstation uses to reach the data folder, and
 * builds two French messages from it. Signing in rewrites the whole file under a lock: read the
 * lines, compare the paths, replace this host's line, write, then decide whether to warn. The
 * other entry point reads the same file without the lock and matches its paths against the master
 * journals named in the folder. Both go through one tolerant parser, so a damaged line is dropped
 * instead of stopping either of them.
 */
#include "shell/workstations.h"

#include "platform/db/db.h"
#include "platform/db/plain_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::shell {

namespace {

constexpr auto kFile = "postes.txt";
// A few hundred workstations' lines: a file grown past it (damaged, or written by something
// else) is read no further, and written back no larger.
constexpr qint64 kMaxBytes = 256 * 1024;
constexpr int kMaxLines = 1000;
// Workstations and paths named in one warning.
constexpr int kNamed = 3;

// One record, stored as tab-separated host, path and told. The checks below refuse control
// characters and "|" in hosts and paths, so neither the tabs and line ends nor the joined list can
// be split in the wrong place.
struct Line {
    QString host, path, told;  // told: the other paths the host was warned about, "|"-joined
};

bool well_formed_host(const QString& host) {
    if (host.isEmpty() || host.size() > 64) return false;
    for (const QChar c : host)
        if (c.isSpace() || c.category() == QChar::Other_Control || c == QLatin1Char('|')) return false;
    return true;
}

// Accepts absolute paths only, in three forms: a leading slash, a leading double backslash, or a
// drive letter with its colon and a slash or backslash.
bool well_formed_path(const QString& path) {
    static const QRegularExpression absolute(QStringLiteral("^(/|\\\\\\\\|[A-Za-z]:[\\\\/])"));
    if (path.size() > 1024 || !absolute.match(path).hasMatch()) return false;
    for (const QChar c : path)
        if (c.category() == QChar::Other_Control || c == QLatin1Char('|')) return false;
    return true;
}

// The well-formed lines, one per workstation (its last), the others passed over.
QList<Line> read_lines(const QString& file) {
    QList<Line> lines;
    bool atEnd = true;
    QList<QByteArray> raw = db::read_plain_file(file, kMaxBytes, &atEnd).split('\n');
    if (!atEnd && !raw.isEmpty()) raw.removeLast();  // cut off in the middle
    for (const QByteArray& r : raw) {
        // Trimming also removes the tab before an empty told field, so a host that was warned
        // about nothing comes back with two fields, which is why two are accepted as well as
        // three.
        const QStringList fields = QString::fromUtf8(r).trimmed().split(QLatin1Char('\t'));
        if (fields.size() < 2 || fields.size() > 3 || !well_formed_host(fields[0]) || !well_formed_path(fields[1]))
            continue;
        QStringList told;
        for (const QString& p : fields.value(2).split(QLatin1Char('|'), Qt::SkipEmptyParts))
            if (well_formed_path(p) && !told.contains(p) && told.size() < kMaxLines) told << p;
        // An earlier line of the same host goes, compared without regard to case, and the later
        // one joins the end: for PC1, PC2, pc1 the result is PC2, pc1.
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&](const Line& l) { return l.host.compare(fields[0], Qt::CaseInsensitive) == 0; }),
                    lines.end());
        lines.push_back({fields[0], fields[1], told.join(QLatin1Char('|'))});
    }
    if (lines.size() > kMaxLines) lines = lines.mid(0, kMaxLines);  // the workstations recorded first
    return lines;
}

QStringList quoted_all(const QStringList& items) {
    QStringList q;
    for (const QString& i : items) q << QStringLiteral("« %1 »").arg(i);
    return q;
}

// The first few of a list, and how many more.
QString first_few(const QStringList& items, const QString& separator, const QString& moreWord) {
    QString text = items.mid(0, kNamed).join(separator);
    if (items.size() > kNamed) text += QStringLiteral(" et %1 %2").arg(items.size() - kNamed).arg(moreWord);
    return text;
}

}  // namespace

QString record_workstation_path(const QString& dataFolder, const QString& host) {
    const QDir dir(dataFolder);
    // The canonical path is empty when the folder does not exist, and nothing is recorded then.
    QString path = QFileInfo(dataFolder).canonicalFilePath();
    if (path.isEmpty()) return {};
    path = QDir::toNativeSeparators(path);
    // The lock is a file of its own, made anew: a link or a second name of another file under
    // its name is put aside first (its name alone goes, never what it leads to), a folder is
    // named.
    const QString lockFile = dir.filePath(QStringLiteral("postes.lck"));
    struct stat lockStat {};
    // lstat looks at the name itself, so a symbolic link is seen as a link and not as its target.
    if (::lstat(QFile::encodeName(lockFile).constData(), &lockStat) == 0) {
        if (S_ISDIR(lockStat.st_mode))
            return QStringLiteral("Le dossier des données contient un dossier « postes.lck » à la place du verrou du "
                                  "fichier des postes : le chemin par lequel ce poste atteint les données n'y est pas "
                                  "enregistré. Faites supprimer ou renommer ce dossier.");
        if (!S_ISREG(lockStat.st_mode) || lockStat.st_nlink > 1) ::unlink(QFile::encodeName(lockFile).constData());
    }
    // Held until the function returns, so that reading, changing and replacing the file form one
    // step. Without it, two workstations signing in together could each write back a list lacking
    // the other's line. After five seconds without the lock the sign-in goes on unrecorded and
    // unwarned.
    QLockFile lock(lockFile);
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(5000)) return {};
    const QString file = dir.filePath(QLatin1String(kFile));
    QList<Line> lines = read_lines(file);

    QStringList others, otherHosts;
    for (const Line& l : lines) {
        // Hosts sharing a foreign path are all listed, but the path is kept once: with PC2 and PC3
        // both on /mnt/d, others holds one entry and otherHosts two.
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
            // The old list must be taken before the line is overwritten, since it decides below
            // whether there is news. The new list replaces it and is not merged: a path that
            // disappears and later returns is told again.
            previous = l.told;
            l = {host, path, told};
            found = true;
        }
    // read_lines returns at most 1000 lines, so adding one gives 1001 at most; the loop below then
    // removes index 999 and keeps the new line at the end.
    if (!found) lines.push_back({host, path, told});
    // Full: this workstation takes the place of the last one recorded.
    while (lines.size() > kMaxLines) lines.removeAt(lines.size() - 2);

    QByteArray data;
    for (const Line& l : lines) data += (l.host + QLatin1Char('\t') + l.path + QLatin1Char('\t') + l.told + QLatin1Char('\n')).toUtf8();
    // On failure no warning is given: the told list was not saved, so the same warning would come
    // back at each sign-in.
    if (!db::replace_plain_file(file, data)) {
        struct stat st {};
        if (::lstat(QFile::encodeName(file).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return QStringLiteral("Le dossier des données contient un dossier « %1 » à la place du fichier des postes : "
                                  "le chemin par lequel ce poste atteint les données n'y est pas enregistré. Faites "
                                  "supprimer ou renommer ce dossier.")
                .arg(QLatin1String(kFile));
        return {};
    }

    // Told again only about a path it was not told about.
    bool news = false;
    const QStringList before = previous.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString& o : others) news = news || !before.contains(o);
    if (!news) return {};
    return QStringLiteral("Ce poste (%1) atteint le dossier des données par « %2 », d'autres postes (%3) par "
                          "%4.\r\nSi un poste s'arrête au milieu d'un enregistrement sur plusieurs fichiers "
                          "(une facture et ses avoirs, un transfert en comptabilité, un déplacement de produits), "
                          "cet enregistrement est annulé en entier par le premier poste qui se sert ensuite de l'un "
                          "de ces fichiers, même par un autre chemin et même s'il a déjà la société ouverte. Mais "
                          "quand le journal de cet enregistrement ne peut être ni retrouvé ni écarté (un dossier "
                          "illisible par ce chemin), la société ne s'ouvre plus, sur ce poste, qu'une fois rouverte "
                          "depuis le poste arrêté. Faites régler le même chemin d'accès aux données sur tous les "
                          "postes.")
        .arg(host, path, first_few(otherHosts, QStringLiteral(", "), QStringLiteral("autres")),
             first_few(quoted_all(others), QStringLiteral(", "), QStringLiteral("autres chemins")));
}

QString who_must_reopen(const QString& dataFolder) {
    const QDir dir(dataFolder);
    const QList<Line> lines = read_lines(dir.filePath(QLatin1String(kFile)));
    QStringList named;
    for (const QString& journal : dir.entryList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden)) {
        const QString master = QDir::toNativeSeparators(db::master_journal_of(dir.filePath(journal)));
        if (master.isEmpty()) continue;
        for (const Line& l : lines) {
            // The closing slash makes the prefix test stop at a folder boundary: /srv/data must
            // not match a master journal under /srv/data2.
            const QString folder = l.path.endsWith(QLatin1Char('/')) ? l.path : l.path + QLatin1Char('/');
            const QString one = QStringLiteral("le poste « %1 », par « %2 »").arg(l.host, l.path);
            if (master.startsWith(folder) && !named.contains(one)) named << one;
        }
    }
    if (named.isEmpty()) return {};
    return QStringLiteral("Rouvrez d'abord la société depuis %1.").arg(named.join(QStringLiteral(" ou ")));
}

}  // namespace kv::shell
