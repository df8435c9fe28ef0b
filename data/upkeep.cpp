#include "data/upkeep.h"

#include "data/schema.h"
#include "platform/db/db.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kv::data {
namespace {

QString quoted(const QString& s) { return QStringLiteral("« %1 »").arg(s); }

QString file_name(const QString& path) { return QFileInfo(path).fileName(); }

// Replaces target by source in one step (same folder): there is never a moment without a file
// under the target's name.
bool replace_file(const QString& source, const QString& target, QString* why) {
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

CompactResult failed(const QString& problem) { return {CompactOutcome::Failed, problem}; }

QString open_elsewhere(const QString& file) {
    return QStringLiteral("la base %1 est ouverte sur un autre poste ou dans une autre fenêtre.")
        .arg(quoted(file_name(file)));
}

std::function<void()> g_beforeSwap;

}  // namespace

void testing_set_before_compaction_swap(std::function<void()> hook) { g_beforeSwap = std::move(hook); }

// ---- compaction ---------------------------------------------------------------------------

CompactResult compacte_base(const QString& file, const QString& temporary) {
    if (!QFileInfo::exists(file))
        return {CompactOutcome::Missing, QStringLiteral("la base %1 est introuvable.").arg(quoted(file_name(file)))};
    if (QFileInfo::exists(temporary))
        return failed(QStringLiteral("le fichier temporaire %1 d'un recompactage précédent est encore "
                                     "présent ; il peut être la seule copie d'une base : vérifiez-le, "
                                     "puis supprimez-le avant de recommencer.")
                          .arg(quoted(temporary)));
    if (db::lock_marker_live(db::lock_marker_path(file))) return failed(open_elsewhere(file));

    // A workstation may open, save and close the file while the copy is made and checked:
    // the header's change counter, read before the copy and again just before the swap, shows
    // it, and the swap is then refused (the rename would throw its save away).
    qint64 counterBefore = -1;
    try {
        const QStringList complaints = db::integrity_check(file);
        if (!complaints.isEmpty())
            return failed(QStringLiteral("la base %1 est endommagée (%2) ; elle n'a pas été modifiée.")
                              .arg(quoted(file_name(file)), complaints.mid(0, 3).join(QStringLiteral(" ; "))));
        counterBefore = db::file_change_counter(file);
        db::compact_database(file, temporary);
    } catch (const db::DbError& e) {
        return failed(e.text());
    }

    // The copy replaces the file only when it is sound and nobody opened the file meanwhile.
    QString problem;
    try {
        const QStringList complaints = db::integrity_check(temporary);
        if (!complaints.isEmpty())
            problem = QStringLiteral("la copie compactée de %1 est incorrecte (%2) ; la base n'a pas été modifiée.")
                          .arg(quoted(file_name(file)), complaints.mid(0, 3).join(QStringLiteral(" ; ")));
    } catch (const db::DbError& e) {
        problem = e.text();
    }
    if (g_beforeSwap) g_beforeSwap();
    if (problem.isEmpty() && db::lock_marker_live(db::lock_marker_path(file))) problem = open_elsewhere(file);
    QString why;
    if (problem.isEmpty()) {
        try {
            // A read lock held from the last check to the rename: a save begun meanwhile waits
            // for it, and lands in the compacted file once the rename is done.
            db::Database guard = db::Database::open(file, db::OpenMode::ReadOnly);
            guard.beginTrans();
            guard.scalar(QStringLiteral("select count(*) from sqlite_master"));
            if (counterBefore < 0 || db::file_change_counter(file) != counterBefore) {
                problem = QStringLiteral("la base %1 a été modifiée par un autre poste pendant le recompactage ; "
                                         "elle n'a pas été remplacée : recommencez.")
                              .arg(quoted(file_name(file)));
            } else {
                QFile::setPermissions(temporary, QFile::permissions(file));
                if (replace_file(temporary, file, &why)) {
                    guard.rollback();
                    guard.close();
                    return {};
                }
                problem = QStringLiteral("la copie compactée n'a pas pu remplacer %1 (%2) ; la base n'a pas été "
                                         "modifiée.")
                              .arg(quoted(file_name(file)), why);
            }
            guard.rollback();
            guard.close();
        } catch (const db::DbError& e) {
            if (problem.isEmpty()) problem = e.text();
        }
    }
    // The temporary was made by this run and the file is intact: the copy is not needed.
    QFile::remove(temporary);
    return failed(problem);
}

// ---- backup -------------------------------------------------------------------------------

QString backup_blocking_marker(const QString& dataFolder) {
    const QDir dir(dataFolder);
    for (const QString& name : dir.entryList({QStringLiteral("*.ldb")}, QDir::Files | QDir::Hidden, QDir::Name)) {
        if (name == QLatin1String("droits_users.ldb")) continue;
        if (db::lock_marker_live(dir.filePath(name))) return name;
    }
    return {};
}

QString backup_blocking_marker_elsewhere(const QString& dataFolder) {
    const QDir dir(dataFolder);
    for (const QString& name : dir.entryList({QStringLiteral("*.ldb")}, QDir::Files | QDir::Hidden, QDir::Name)) {
        if (name == QLatin1String("droits_users.ldb")) continue;
        if (!db::marker_file_holders(dir.filePath(name)).empty()) return name;
    }
    return {};
}

namespace {

std::function<void()> g_beforeBackupCopy;

QStringList backup_markers(const QString& dataFolder) {
    QStringList markers;
    const QDir dir(dataFolder);
    for (const QString& name : dir.entryList({QStringLiteral("*.ldb")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (name != QLatin1String("droits_users.ldb")) markers << dir.filePath(name);
    return markers;
}

QString age_text(qint64 seconds) {
    if (seconds < 60) return QStringLiteral("moins d'une minute");
    const qint64 minutes = seconds / 60, hours = minutes / 60, days = hours / 24;
    if (hours == 0) return QStringLiteral("%1 min").arg(minutes);
    if (days == 0) return QStringLiteral("%1 h %2 min").arg(hours).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 j %2 h").arg(days).arg(hours % 24);
}

}  // namespace

namespace {

QString described_marker(const QString& markerPath, db::MarkerKind kind) {
    const QFileInfo marker(markerPath);
    const QString base = quoted(marker.completeBaseName() + QStringLiteral(".mdb"));
    if (kind == db::MarkerKind::Unwritable)
        return QStringLiteral("la marque d'ouverture %1 de la base %2, que ce poste ne peut ni écrire ni lire (accès refusé)")
            .arg(quoted(marker.fileName()), base);
    const QString what = kind == db::MarkerKind::Folder ? QStringLiteral("un dossier")
                                                        : QStringLiteral("un lien ou un fichier spécial");
    return QStringLiteral("%1 %2 à la place de la marque d'ouverture de la base %3").arg(what, quoted(marker.fileName()), base);
}

bool in_the_way(db::MarkerKind kind) {
    return kind == db::MarkerKind::Folder || kind == db::MarkerKind::Other || kind == db::MarkerKind::Unwritable;
}

struct MarkerInTheWay {
    QString name;  // "vente.ldb"
    db::MarkerKind kind;
};

std::vector<MarkerInTheWay> found_markers(const QString& dataFolder, bool usersDatabaseToo) {
    std::vector<MarkerInTheWay> found;
    const QDir dir(dataFolder);
    const QDir::Filters every = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString& name : dir.entryList({QStringLiteral("*.ldb")}, every, QDir::Name)) {
        if (!usersDatabaseToo && name.compare(QLatin1String("droits_users.ldb"), Qt::CaseInsensitive) == 0) continue;
        const db::MarkerKind kind = db::lock_marker_kind(dir.filePath(name));
        if (in_the_way(kind)) found.push_back({name, kind});
    }
    return found;
}

}  // namespace

QStringList markers_in_the_way(const QString& dataFolder, bool usersDatabaseToo) {
    QStringList found;
    for (const MarkerInTheWay& m : found_markers(dataFolder, usersDatabaseToo))
        found << described_marker(QDir(dataFolder).filePath(m.name), m.kind);
    return found;
}

QString marker_remedy(db::MarkerKind kind) {
    // A marker this workstation cannot write still holds the other workstations' lines: removed,
    // it would no longer say who has the database open.
    return kind == db::MarkerKind::Unwritable ? QStringLiteral("Faites rendre à ce poste le droit de l'écrire")
                                              : QStringLiteral("Faites-le supprimer ou renommer");
}

QString markers_in_the_way_remedy(const QString& dataFolder, bool usersDatabaseToo) {
    bool unwritable = false, other = false;
    for (const MarkerInTheWay& m : found_markers(dataFolder, usersDatabaseToo))
        (m.kind == db::MarkerKind::Unwritable ? unwritable : other) = true;
    if (unwritable && other)
        return QStringLiteral("Faites rendre à ce poste le droit d'écrire les marques qu'il ne peut écrire, et supprimer "
                              "ou renommer les autres");
    return marker_remedy(unwritable ? db::MarkerKind::Unwritable : db::MarkerKind::Folder);
}

QString marker_in_the_way(const QString& databasePath) {
    const QString marker = db::lock_marker_path(databasePath);
    const db::MarkerKind kind = db::lock_marker_kind(marker);
    return in_the_way(kind) ? described_marker(marker, kind) : QString();
}

QString markers_in_the_way_warning(const QString& dataFolder) {
    // Each marker is named with what it stops: the backup looks at every marker but the users
    // database's (a file it does not copy), phase 1 of the migration at the master database's.
    QStringList said;
    for (const MarkerInTheWay& m : found_markers(dataFolder, true)) {
        QString stops;
        if (m.name.compare(QLatin1String("mondrel.ldb"), Qt::CaseInsensitive) == 0)
            stops = QStringLiteral(", et la sauvegarde et la phase 1 de la migration sont refusées tant qu'il est là");
        else if (m.name.compare(QLatin1String("droits_users.ldb"), Qt::CaseInsensitive) != 0)
            stops = QStringLiteral(", et la sauvegarde est refusée tant qu'il est là");
        const QString remedy = marker_remedy(m.kind) + QLatin1Char('.');
        said << QStringLiteral("Le dossier des données contient %1 : on ne peut pas y voir quels postes ont cette base "
                               "ouverte%2. %3")
                    .arg(described_marker(QDir(dataFolder).filePath(m.name), m.kind), stops, remedy);
    }
    return said.join(QStringLiteral("\r\n"));
}

QString described_holder(const db::MarkerHolder& holder, const QDateTime& now) {
    QString text = QStringLiteral("« %1 » (processus %2").arg(holder.host).arg(holder.pid);
    if (!holder.run.isEmpty()) text += QStringLiteral(", ") + holder.run;
    if (holder.since.isValid()) text += QStringLiteral(", depuis ") + age_text(std::max<qint64>(0, holder.since.secsTo(now)));
    return text + QLatin1Char(')');
}

QString described_holders(const std::vector<db::MarkerHolder>& holders) {
    QStringList shown;
    for (const db::MarkerHolder& h : holders) shown << described_holder(h);
    return shown.join(QStringLiteral(", "));
}

namespace {
// A record of a document in entry as the question names it: "La facture 000011 (utilisateur
// admin, depuis 3 j 2 h)".
QString described_entry(const EntryInProgress& e, const QDateTime& now) {
    QString text = QStringLiteral("%1 (utilisateur %2").arg(entry_noun(e.kind).named(e.number), e.userFolder);
    if (e.since > 0)
        text += QStringLiteral(", depuis ") + age_text(std::max<qint64>(0, now.toSecsSinceEpoch() - e.since));
    return text + QLatin1Char(')');
}
}  // namespace

bool offer_to_clear_workstations(const QString& dataFolder, const std::vector<db::MarkerHolder>& holders,
                                 const std::function<bool(const QString& question)>& ask,
                                 const QString& programFolder, const std::vector<EntryInProgress>& entries) {
    const QString here = QSysInfo::machineHostName();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The records of the installation, read once: those of each workstation asked about.
    const std::vector<EntryInProgress> records =
        programFolder.isEmpty() ? std::vector<EntryInProgress>{} : entries_in_progress(programFolder);
    const auto other = [&](const QString& host) {
        return !host.isEmpty() && host.compare(here, Qt::CaseInsensitive) != 0 &&
               host.compare(db::this_host(), Qt::CaseInsensitive) != 0;
    };
    QStringList hosts;
    for (const db::MarkerHolder& h : holders)
        if (other(h.host) && !hosts.contains(h.host, Qt::CaseInsensitive)) hosts << h.host;
    for (const EntryInProgress& e : entries)
        if (other(e.host) && !hosts.contains(e.host, Qt::CaseInsensitive)) hosts << e.host;
    bool cleared = false;
    for (const QString& host : hosts) {
        QStringList lines, documents;
        std::vector<EntryInProgress> its;
        // A process of that workstation stands in every marker of the databases it opened:
        // named once, since its first line.
        std::vector<db::MarkerHolder> processes;
        for (const db::MarkerHolder& h : holders) {
            if (h.host.compare(host, Qt::CaseInsensitive) != 0) continue;
            const auto same = std::find_if(processes.begin(), processes.end(),
                                           [&](const db::MarkerHolder& p) { return p.pid == h.pid && p.run == h.run; });
            if (same == processes.end()) processes.push_back(h);
            else if (h.since.isValid() && (!same->since.isValid() || h.since < same->since)) same->since = h.since;
        }
        for (const db::MarkerHolder& h : processes) lines << described_holder(h, now);
        for (const EntryInProgress& e : records)
            if (e.host.compare(host, Qt::CaseInsensitive) == 0) {
                documents << described_entry(e, now);
                its.push_back(e);
            }
        QString question;
        if (documents.isEmpty()) {
            question =
                QStringLiteral("La société est marquée ouverte au poste %1.\n\nSi ce poste s'est arrêté sans fermer la "
                               "société, ou s'il a été retiré ou renommé, il ne répondra plus : ses marques d'ouverture "
                               "peuvent être effacées. S'il travaille encore, fermez-la plutôt sur ce poste.\n\nEffacer "
                               "les marques d'ouverture du poste « %2 » ?")
                    .arg(lines.join(QStringLiteral(", ")), host);
        } else if (lines.isEmpty()) {
            question = QStringLiteral("Au poste « %1 », en cours de saisie : %2. Tant que ce poste ne l'a pas "
                                      "terminée, aucun autre poste ne prend ni ne change ce document.\n\nSi ce poste "
                                      "s'est arrêté sans la terminer, ou s'il a été retiré ou renommé, il ne répondra "
                                      "plus : ses saisies en cours peuvent être effacées. S'il travaille encore, "
                                      "terminez-la plutôt sur ce poste.\n\nEffacer les saisies en cours du poste « %1 » ?")
                           .arg(host, documents.join(QStringLiteral(", ")));
        } else {
            question = QStringLiteral("La société est marquée ouverte au poste %1, et y est en cours de saisie : %2.\n\n"
                                      "Si ce poste s'est arrêté sans fermer la société, ou s'il a été retiré ou renommé, "
                                      "il ne répondra plus : ses marques d'ouverture et ses saisies en cours peuvent être "
                                      "effacées. S'il travaille encore, fermez-la plutôt sur ce poste.\n\nEffacer les "
                                      "marques d'ouverture et les saisies en cours du poste « %3 » ?")
                           .arg(lines.join(QStringLiteral(", ")), documents.join(QStringLiteral(", ")), host);
        }
        if (!ask(question)) continue;
        if (!lines.isEmpty()) {
            const QDir dir(dataFolder);
            for (const QString& name : dir.entryList({QStringLiteral("*.ldb")}, QDir::Files | QDir::Hidden | QDir::System))
                db::marker_clear_host(dir.filePath(name), host);
        }
        for (const EntryInProgress& e : its) end_entry_in_progress(programFolder, e);
        cleared = true;
    }
    return cleared;
}

std::vector<db::MarkerHolder> backup_blocking_holders(const QString& dataFolder) {
    std::vector<db::MarkerHolder> holders;
    for (const QString& marker : backup_markers(dataFolder))
        for (db::MarkerHolder& h : db::marker_file_holders(marker)) holders.push_back(std::move(h));
    return holders;
}

QStringList backup_files(const QString& dataFolder) {
    QStringList files;
    for (const QString& name :
         QDir(dataFolder).entryList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden, QDir::Name)) {
        if (name == QLatin1String("droits_users.mdb")) continue;
        if (name.startsWith(QLatin1String("tri")) || name.startsWith(QLatin1String("TRI"))) continue;
        files << name;
    }
    return files;
}

void testing_set_before_backup_copy(std::function<void()> hook) { g_beforeBackupCopy = std::move(hook); }

void backup_copy(const QString& dataFolder, const QString& name, const QString& diskFolder) {
    if (g_beforeBackupCopy) g_beforeBackupCopy();
    const QFileInfo disk(diskFolder);
    if (diskFolder.isEmpty() || !disk.isDir())
        throw UpkeepError(QStringLiteral("Le disque amovible %1 est introuvable : la base %2 n'a pas été copiée.")
                              .arg(quoted(QDir::toNativeSeparators(diskFolder)), quoted(name)));
    const QString source = QDir(dataFolder).filePath(name);
    const QString target = QDir(diskFolder).filePath(name);
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);  // left by a copy interrupted earlier
    QFile in(source);
    if (!in.copy(partial)) {
        QFile::remove(partial);
        throw UpkeepError(QStringLiteral("La copie de la base %1 sur le disque %2 a échoué : %3")
                              .arg(quoted(name), quoted(QDir::toNativeSeparators(diskFolder)), in.errorString()));
    }
    QString why;
    if (!replace_file(partial, target, &why)) {
        QFile::remove(partial);
        throw UpkeepError(QStringLiteral("La copie de la base %1 sur le disque %2 a échoué : %3")
                              .arg(quoted(name), quoted(QDir::toNativeSeparators(diskFolder)), why));
    }
}

// ---- renumbering --------------------------------------------------------------------------

const std::vector<RenumberKind>& renumber_kinds() {
    static const std::vector<RenumberKind> kinds = {
        {"mnu_util_num_btr", "BTR", "bontrs.mdb", "strface", true, "Changement Numéro des Bons de transfert ?",
         "0000", "numerotation_btr.mdb", "BTR"},
        {"mnu_util_num_liv", "LIV", "bonliv.mdb", "strface", true, "Changement Numéro des Bons de livraison ?",
         "0000", "numerotation_liv.mdb", "LIV"},
        {"mnu_util_num_fac", "FAC", "vente.mdb", "strface", true, "Changement Numéro des Factures ?", "0000",
         "numerotation_fac.mdb", "FAC"},
        // Consignment notes have no counter of their own.
        {"mnu_util_num_csg", "CSG", "vente.mdb", "strcsge", false, "Changement Numéro des Bons de consignation ?",
         "2005", "", ""},
        {"mnu_util_num_pro", "PRO", "devis.mdb", "strface", true, "Changement Numéro des Proforma ?", "0000",
         "numerotation_dev.mdb", "DEV"},
    };
    return kinds;
}

const RenumberKind* renumber_kind(const QString& entry) {
    for (const RenumberKind& k : renumber_kinds())
        if (k.entry == entry) return &k;
    return nullptr;
}

LastDocument last_document(const QString& dataFolder, const RenumberKind& kind, const QString& currentYear) {
    db::Database d = db::Database::open(QDir(dataFolder).filePath(kind.file));
    const QString order = kind.sorted ? QStringLiteral("fac_no desc, rowid desc") : QStringLiteral("rowid desc");
    db::Recordset rs = d.openRecordset(
        QStringLiteral("select fac_aa, fac_no from %1 order by %2 limit 1").arg(kind.table, order));
    LastDocument last;
    if (!rs.eof()) {
        last.found = true;
        last.year = rs.text(QStringLiteral("fac_aa"));
        last.number = rs.text(QStringLiteral("fac_no"));
    }
    rs.close();
    const QVariant highest = d.scalar(
        QStringLiteral("select max(cast(fac_no as integer)) from %1 where fac_aa = ?").arg(kind.table), {currentYear});
    if (highest.isValid() && !highest.isNull()) last.highestThisYear = highest.toLongLong();
    d.close();
    return last;
}

namespace {

// A whole number typed in a number field (blanks around it ignored).
bool whole_number(const QString& text, qint64* value) {
    static const QRegularExpression digits(QStringLiteral("^\\d{1,12}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch()) return false;
    *value = t.toLongLong();
    return true;
}

}  // namespace

QString six_digits(const QString& text) {
    qint64 v = 0;
    if (!whole_number(text, &v)) return text;
    return QStringLiteral("%1").arg(v, 6, 10, QLatin1Char('0'));
}

RenumberVerdict renumber_verdict(const QString& currentYear, const QString& lastYear, const QString& lastNumber,
                                 const QString& nextNumber, qint64 highestThisYear) {
    qint64 next = 0;
    if (!whole_number(nextNumber, &next) || next < 1 || next > 1000000) return RenumberVerdict::Invalid;
    const QString newKey = currentYear + six_digits(nextNumber);
    const QString lastKey = lastYear + six_digits(lastNumber);
    if (QString::compare(newKey, lastKey, Qt::CaseSensitive) <= 0) return RenumberVerdict::Refused;
    // A number already given this year would be given again by the counter.
    if (next <= highestThisYear) return RenumberVerdict::Refused;
    qint64 last = 0;
    if (!whole_number(lastNumber, &last)) last = 0;
    if (next == last + 1) return RenumberVerdict::Unchanged;
    return RenumberVerdict::Confirm;
}

namespace {

// The read-increment-write lock of the documents: the counter database is held exclusively
// from the open to the close, which commits; an error on the way rolls it back.
void write_counter(const QString& path, const QString& type, const QString& year, const QString& lastUsed) {
    db::Database n = db::Database::open(path, db::OpenMode::Exclusive);
    // Checked under the lock: documents numbered since the frame read the last one (on this
    // or another workstation), or a number typed over the frame's, must not take the counter
    // back to numbers already given.
    const QVariant stored = n.scalar(QStringLiteral("select doc_num from strnumero where doc_typ = ? and doc_aa = ? "
                                                    "order by rowid"),
                                     {type, year});
    qint64 storedNumber = 0;
    if (stored.isValid() && whole_number(stored.toString(), &storedNumber) && storedNumber > lastUsed.toLongLong()) {
        n.close();
        throw UpkeepError(QStringLiteral("Numérotation impossible : le compteur des documents est déjà au numéro "
                                         "%1 ; la numérotation n'a pas été changée.")
                              .arg(stored.toString().trimmed()));
    }
    const int changed = n.execute(QStringLiteral("update strnumero set doc_num = ? where doc_typ = ? and doc_aa = ?"),
                                  {lastUsed, type, year});
    if (changed == 0)
        n.execute(QStringLiteral("insert into strnumero (doc_typ, doc_aa, doc_num) values (?, ?, ?)"),
                  {type, year, lastUsed});
    n.close();
}

void write_placeholder(const QString& dataFolder, const RenumberKind& kind, const QDate& today,
                       const QString& lastUsed);

}  // namespace

void record_next_number(const QString& dataFolder, const RenumberKind& kind, const QDate& today, qint64 nextNumber,
                        bool placeholder) {
    const QString year = today.toString(QStringLiteral("yyyy"));
    const QString lastUsed = QStringLiteral("%1").arg(nextNumber - 1, 6, 10, QLatin1Char('0'));
    if (!kind.counterFile.isEmpty()) {
        const QString path = QDir(dataFolder).filePath(kind.counterFile);
        if (!QFileInfo::exists(path))
            throw UpkeepError(QStringLiteral("La base de numérotation %1 est introuvable : la numérotation n'a "
                                             "pas été changée.")
                                  .arg(quoted(kind.counterFile)));
        try {
            write_counter(path, kind.counterType, year, lastUsed);
        } catch (const db::DbError& e) {
            throw UpkeepError(QStringLiteral("La numérotation n'a pas été changée : ") + e.text());
        }
    }
    if (!placeholder) return;
    try {
        write_placeholder(dataFolder, kind, today, lastUsed);
    } catch (const db::DbError& e) {
        throw UpkeepError(
            (kind.counterFile.isEmpty()
                 ? QStringLiteral("La numérotation n'a pas été changée : ")
                 : QStringLiteral("Le compteur des documents a été mis à jour, mais la ligne de repère n'a pas "
                                  "pu être ajoutée dans %1 : ")
                       .arg(quoted(kind.file))) +
            e.text());
    }
}

namespace {
void write_placeholder(const QString& dataFolder, const RenumberKind& kind, const QDate& today,
                       const QString& lastUsed) {
    const QString year = today.toString(QStringLiteral("yyyy"));
    db::Database d = db::Database::open(QDir(dataFolder).filePath(kind.file));
    const QVariantList values = {year, lastUsed, QStringLiteral("ENT"), QStringLiteral("000000"),
                                 today.toString(QStringLiteral("dd/MM/yyyy")), today.toString(QStringLiteral("yyyyMMdd"))};
    if (kind.code == QLatin1String("BTR"))
        d.execute(QStringLiteral("insert into %1 (fac_aa, fac_no, fac_lg, fac_clt, fac_datf, tri_datf) "
                                 "values (?, ?, ?, ?, ?, ?)")
                      .arg(kind.table),
                  values);
    else
        d.execute(QStringLiteral("insert into %1 (fac_aa, fac_no, fac_lg, fac_clt, fac_datf, tri_datf, fac_ht, "
                                 "fac_exo, fac_port) values (?, ?, ?, ?, ?, ?, 0, 0, 0)")
                      .arg(kind.table),
                  values);
    d.close();
}
}  // namespace

// ---- edition-name field -------------------------------------------------------------------

const std::vector<EditionNameDatabase>& edition_name_databases() {
    static const std::vector<EditionNameDatabase> list = {
        {"maj des factures", "vente.mdb"},
        {"maj des devis", "devis.mdb"},
        {"maj des bons de livraison", "bonliv.mdb"},
        {"maj des bons de transfert", "bontrs.mdb"},
        {"maj des factures archivées", "historic.mdb"},
        {"maj des bt  archivés", "histobtr.mdb"},
        {"maj des bl  archivés", "histoliv.mdb"},
        {"maj des commandes", "commande.mdb"},
    };
    return list;
}

namespace {
const QString kHeaders = QStringLiteral("strface");
const QString kEditionName = QStringLiteral("fac_nom_edt");

// Column names are unique whatever their letter case. A database that holds no document
// headers (the archive before any document was archived) has nothing to receive the field.
bool lacks_edition_name(const db::Database& d) {
    if (!d.hasTable(kHeaders)) return false;
    for (const db::FieldDef& f : d.tableDef(kHeaders).fields)
        if (f.name.compare(kEditionName, Qt::CaseInsensitive) == 0) return false;
    return true;
}
}  // namespace

bool edition_name_missing(const QString& path) {
    db::Database d = db::Database::open(path);
    const bool missing = lacks_edition_name(d);
    d.close();
    return missing;
}

void add_edition_name(const QString& path) {
    db::Database d = db::Database::open(path);
    if (!lacks_edition_name(d)) {
        d.close();
        return;
    }
    d.beginTrans();
    try {
        d.appendField(kHeaders, text(kEditionName, 30));
        d.execute(QStringLiteral("update strface set fac_nom_edt = substr(fac_nom, 1, 30)"));
        d.commitTrans();
    } catch (...) {
        try {
            d.rollback();
        } catch (...) {
        }
        throw;
    }
    d.close();
}

}  // namespace kv::data
