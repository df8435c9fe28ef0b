#pragma once
// Upkeep of the company databases that the toolbox menu runs: compaction of a database file,
// backup of the data folder to a removable disk, declaration of a new next number for a kind
// of client document, and the edition-name field of the document headers. Plain functions:
// the main window asks the questions and shows the messages.

#include "data/entries_in_progress.h"
#include "platform/db/db.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

namespace kv::data {

// A refusal or failure of an upkeep operation, with its French text.
class UpkeepError : public std::runtime_error {
public:
    explicit UpkeepError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// ---- compaction ---------------------------------------------------------------------------

enum class CompactOutcome { Done, Missing, Failed };
struct CompactResult {
    CompactOutcome outcome = CompactOutcome::Done;
    QString problem;  // why it was not done (Missing, Failed)
};

// Compacts a database file through a temporary of the same folder that then takes its name:
// integrity check, compaction into the temporary, check of the copy, swap. The file is left as
// it was unless its checked copy replaced it. Refused when the file is open (a live lock
// marker: another workstation, process or window), when it is damaged, and when the temporary
// already exists (it may be the only copy left by an interrupted run: it is never deleted here).
CompactResult compacte_base(const QString& file, const QString& temporary);
// Tests only: runs hook after the compacted copy is checked and before the swap (another
// workstation writing at that moment).
void testing_set_before_compaction_swap(std::function<void()> hook);

// ---- backup -------------------------------------------------------------------------------

// The name of the first live lock marker of the data folder, in the folder's name order, other
// than the users database's "droits_users.ldb"; empty when none.
QString backup_blocking_marker(const QString& dataFolder);
// The same for the other processes' lines alone (this process's own opens left out).
QString backup_blocking_marker_elsewhere(const QString& dataFolder);
// The database files of the data folder that a backup copies, in name order: every "*.mdb" in
// any letter case but "droits_users.mdb" and the names beginning with "tri" or "TRI".
QStringList backup_files(const QString& dataFolder);
// Copies one file of the data folder into the disk's folder, replacing a copy of the same name
// only once the new one is complete. UpkeepError when it cannot.
void backup_copy(const QString& dataFolder, const QString& name, const QString& diskFolder);
// Tests only: runs hook before each file of a backup is copied.
void testing_set_before_backup_copy(std::function<void()> hook);

// ---- lock markers that are not plain files ----------------------------------------------

// The entries of the data folder under a lock marker's name ("*.ldb", whatever their kind)
// that are not plain files, or plain files this workstation may neither write nor read, in the
// folder's name order, each as a message names it: "un dossier « vente.ldb » à la place de la
// marque d'ouverture de la base « vente.mdb »". Who has
// those databases open cannot be read there. The users database's marker is left out unless
// usersDatabaseToo.
QStringList markers_in_the_way(const QString& dataFolder, bool usersDatabaseToo = true);
// What the operator is asked to have done with a marker in the way, without the final stop:
// the right to write it given back to this workstation when it cannot write it (its lines are
// the other workstations'), else "Faites-le supprimer ou renommer".
QString marker_remedy(db::MarkerKind kind);
// The same for every marker markers_in_the_way finds.
QString markers_in_the_way_remedy(const QString& dataFolder, bool usersDatabaseToo = true);
// The same for one database's marker; empty when it is a plain file or absent.
QString marker_in_the_way(const QString& databasePath);
// The sign-in's warning for those of the data folder, one line per marker saying what it stops
// (the backup, phase 1 of the migration); empty when there is none.
QString markers_in_the_way_warning(const QString& dataFolder);

// ---- workstations that hold the company open --------------------------------------------

// A line of a lock marker as a refusal names it: the workstation, its process, the run it
// names, and for how long it has stood there: "« POSTE-A » (processus 4242, depuis 2 h 05 min)".
QString described_holder(const db::MarkerHolder& holder, const QDateTime& now = QDateTime::currentDateTimeUtc());
// The lines of a database's marker (other processes, stale ones left out), each described,
// comma-separated; empty when none.
QString described_holders(const std::vector<db::MarkerHolder>& holders);
// A workstation that stopped without closing (or was retired or renamed) keeps its lines in
// the markers and blocks the runs that need every workstation closed, until it opens the
// company again. For each other workstation among holders, asks the operator, naming it and
// its age, whether it no longer answers; its lines are then removed from every marker of the
// data folder. True when one was removed (the caller checks again). The lines of this
// workstation's own processes that still run are never offered.
// A workstation gone keeps its records of documents in entry too (data/entries_in_progress.h),
// which hold those documents at every desk: with the installation's folder given, the question
// names them as well (document, user, age), with the workstations of the given records (a record
// that keeps a document out of a run), and the answer clears its records with its lines.
bool offer_to_clear_workstations(const QString& dataFolder, const std::vector<db::MarkerHolder>& holders,
                                 const std::function<bool(const QString& question)>& ask,
                                 const QString& programFolder = QString(),
                                 const std::vector<EntryInProgress>& entries = {});
// The lines of the other processes in the data folder's markers that block a backup (every
// "*.ldb" but the users database's), in the folder's name order.
std::vector<db::MarkerHolder> backup_blocking_holders(const QString& dataFolder);

// ---- renumbering --------------------------------------------------------------------------

struct RenumberKind {
    QString entry;        // menu entry: "mnu_util_num_btr"
    QString code;         // kept in cod_appel: "BTR"
    QString file;         // kind's database: "bontrs.mdb"
    QString table;        // header table: "strface" or "strcsge"
    bool sorted = true;   // last row by ascending fac_no (else the last row stored)
    QString question;     // "Changement Numéro des Bons de transfert ?"
    QString emptyYear;    // year shown for an empty table: "0000"
    QString counterFile;  // numbering database of the kind ("" when the kind has no counter)
    QString counterType;  // doc_typ of its counter row
};
const std::vector<RenumberKind>& renumber_kinds();
const RenumberKind* renumber_kind(const QString& entry);

// The last header row of the kind as the renumbering reads it, and the highest number already
// used in the current year.
struct LastDocument {
    bool found = false;
    QString year;    // fac_aa as stored
    QString number;  // fac_no as stored
    qint64 highestThisYear = -1;  // -1 when the year has no document
};
LastDocument last_document(const QString& dataFolder, const RenumberKind& kind, const QString& currentYear);

// A numeric text in the six-digit pattern "000000" (more digits kept); other texts unchanged.
QString six_digits(const QString& text);

enum class RenumberVerdict {
    Invalid,    // not a whole number from 1 to 1000000
    Refused,    // not after the last number ("Numérotation impossible")
    Unchanged,  // the numbering already goes on from there
    Confirm,    // ask, then record the new last-used number
};
// The check of a typed next number against the last row read (texts as the frame holds them).
RenumberVerdict renumber_verdict(const QString& currentYear, const QString& lastYear,
                                 const QString& lastNumber, const QString& nextNumber,
                                 qint64 highestThisYear);

// Records nextNumber - 1 as the last number used in today's year: in the counter the documents
// take their numbers from (numbering database opened exclusively), then, when placeholder is
// true, as a header row of the kind dated today for client "000000". UpkeepError or
// db::DbError when it cannot; the counter is written first, so that a retry completes it.
void record_next_number(const QString& dataFolder, const RenumberKind& kind, const QDate& today,
                        qint64 nextNumber, bool placeholder);

// ---- edition-name field -------------------------------------------------------------------

struct EditionNameDatabase {
    QString message;  // announced before the database is processed
    QString file;
};
const std::vector<EditionNameDatabase>& edition_name_databases();

// Whether strface of the database lacks fac_nom_edt (false without strface; db::DbError when
// the database cannot be read).
bool edition_name_missing(const QString& path);
// Adds fac_nom_edt (text 30, empty text allowed) to strface and fills it with each row's
// fac_nom, in one transaction; nothing when the field is there. A name longer than the field
// gives its first 30 characters.
void add_edition_name(const QString& path);

}  // namespace kv::data
