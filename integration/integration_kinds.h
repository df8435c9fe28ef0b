#pragma once
// The integration kinds: what each one reads, what it writes and the message it ends with, as
// plain functions of a run context (no window). The integration window dispatches to them.
//
// Every run is all or nothing: the file is read and checked whole, and everything the run
// writes is written in one transaction of the company's main database, which is rolled back
// when any line is refused or the engine fails. A file integrated to its end that wrote
// something is recorded by the fingerprint of its bytes (one that gave nothing is not, so that
// its corrected copy can be integrated); the kinds that would add the same rows again (stock
// takeovers, codification) refuse it a second time, the others find nothing left to write.
// Numbers are read with either decimal mark; a price is never negative; the codes a kind writes
// as fixed (suppliers, the clients of depots, the depots of a stock file) are checked before
// anything is written. A refusal names the file, the line and what the line names.
//
// While a run works, a progress window counts the lines of its file or the rows of the table
// it reads, then, for the runs that make units, the units made; it is closed when the run
// returns, before the window shows the run's messages.

#include "data/entries_in_progress.h"
#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace kv::integration {

// One kind of the window: its code ("1" .. "C"), its title, the text that completes the name of
// the target database, whether it reads a file, and the closing text of its end message.
struct KindInfo {
    QString code;
    QString title;
    QString databaseText;  // "" keeps the label's design text
    bool readsFile = true;
    QString closing;
};
const KindInfo* find_kind(const QString& code);
const QVector<KindInfo>& kinds();

struct RunContext {
    db::Database mondrel;        // the company's main database (kind "B": the target company's)
    db::Database source;         // kind "B": the source company's main database
    QString filePath;            // the chosen file (file kinds)
    QString dataFolder;          // company data folder, ends with "/"
    QString programFolder;       // settings of the installation
    QString user;                // user_abr: creator of the rows
    QString profile;             // user_profil: the administrator right is checked on it
    QDate today = QDate::currentDate();
    // Called after each unit written by a stock takeover (tests stop a workstation there).
    std::function<void(int)> afterUnit;
    // Called once a run has attached the other files it writes, just before its transaction
    // begins (tests change a client at another workstation there).
    std::function<void()> beforeTransaction;
};

struct RunResult {
    bool ok = false;
    int count = 0;
    QStringList notices;  // the lines the kind passed over or refused, in order, shown before the end
    QStringList remarks;  // what the report says of lines the kind wrote (a price it doubts), in order
    QString headerPassed; // the file's first line, passed over as its header, as the report names it
    QString message;      // the end message, or the refusal
    QList<QPair<QString, int>> written;  // rows written per table ("strarticle (mondrel.mdb)")
    // The records of the desks that made the run pass over a client (one of its documents held),
    // for the offer to end another workstation's once the run is over.
    std::vector<data::EntryInProgress> heldRecords;
};

// The administrator right that every run of this window needs: it rewrites the company's data.
bool may_integrate(const QString& profile);
inline const QString kNoRight = QStringLiteral(
    "Les intégrations de fichiers modifient les données de la société : elles sont réservées "
    "aux profils administrateurs");

// Runs a kind ("4" excepted: the zone transfer is run by its own procedure).
RunResult run_integration(const QString& kind, const RunContext& context);

// The kinds, one by one (the dispatch calls them through run_integration).
RunResult integ_catalogue_fabricant(const RunContext& c);    // "1"
RunResult integ_codes_zone(const RunContext& c);             // "2"
RunResult integ_stock_fichier(const RunContext& c, const QString& kind);  // "3", "6", "C"
RunResult integ_articles_kestran(const RunContext& c);       // "5"
RunResult integ_articles_quimel(const RunContext& c);        // "0"
RunResult integ_codification(const RunContext& c);           // "9"
RunResult integ_articles_codification(const RunContext& c);  // "7"
RunResult integ_stocks_codification(const RunContext& c);    // "8"
RunResult integ_tarif_non_lpp(const RunContext& c);          // "A"
RunResult integ_articles_h2(const RunContext& c);            // "B"

// Codification ----------------------------------------------------------------------------

struct Codification {
    qint64 rowid = -1;
    QString label;  // lib_par
    QString value;  // kstr_val
    bool found() const { return rowid >= 0; }
};
// The first row (in the order of loading) of the list letter with exactly that code.
Codification cherche_codification(const db::Database& db, const QString& letter, const QString& code);
// Creates the supplier of a row "A créer" of list "F" and resolves the row. Returns the code.
QString creer_fournisseur_codification(const db::Database& db, const Codification& row);

// Family copy between company folders ("B") ------------------------------------------------------

namespace setting_key {
inline constexpr const char* KestranFolder = "integration/dossier_kestran";
inline constexpr const char* TambrixFolder = "integration/dossier_tambrix";
inline constexpr const char* NuvethDepot571 = "integration/nom_depot_571";
inline constexpr const char* NuvethDepot680 = "integration/nom_depot_680";
inline constexpr const char* NuvethDepot990 = "integration/nom_depot_990";
}  // namespace setting_key
// The two company folders of kind "B" (settings; the installation's defaults are the folders
// the copy has always used), with "/" as separator and a trailing "/". A folder chosen inside
// the installation is kept relative to it; a setting that points into another installation
// gives an empty folder, with `refusal` set.
QString family_copy_source_folder(const QString& programFolder, QString* refusal = nullptr);
QString family_copy_target_folder(const QString& programFolder, QString* refusal = nullptr);
// Why the target folder cannot receive the copy ("" when it can): it must hold the main
// database of a company of the company list, and the signed-in abbreviation must hold an
// administrator account there.
QString family_copy_refusal(const QString& programFolder, const QString& sourceFolder, const QString& targetFolder,
                            const QString& user);
// The question before the copy, the folders named from the installation.
QString family_copy_question(const QString& programFolder, const QString& sourceFolder, const QString& targetFolder);

// Price-grid file ------------------------------------------------------------------------------

// Step 1: the lines of the file, the first included, replace the lines of strtxt of
// "grille.mdb". The message says how the step ended.
RunResult grille_step1(const db::Database& grille, const QString& filePath, const QString& profile);
// Step 2: every stored line becomes a grid row of the hospital client, in place of the rows the
// client had (the grid a client was last given is the one that prices). A first line of titles
// is the header and is passed over, blank lines too. Refused, nothing written: no line stored,
// a line without its 7 fields, a rate or amount that is no number, a line with neither, a
// value beyond a document line's bounds.
RunResult integ_grille_tarifs(const db::Database& grille, const QString& profile, const QString& user,
                              const QDate& today);

// The one message a run ends with: its end message or refusal, the rows written per table and
// the lines the kind named on the way (the first ones and their count), which may be saved;
// the header line of a file integrated comes first among the lines passed over.
void show_result(const RunResult& r, QWidget* owner);

// The end message of a run: "Génération des " + count + the kind's closing text.
QString end_message(const QString& kind, int count);

}  // namespace kv::integration
