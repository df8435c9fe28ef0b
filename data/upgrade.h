#pragma once
// The schema upgrade run at every company opening, before the company settings are read.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace kv::data {
// Brings "mondrel.mdb" and "droits_users.mdb" of the data folder to the current layout.
// programFolder gives the settings of the installation (the administrator's initial password).
// The client-document databases of the data folder get the tables and the planned-delivery
// fields of the client orders they lack.
//
// Every counter database of the company gets its rows of the year of `today` and the next
// (add_year_counter_rows).
//
// Every database of the data folder gets the indexes the registry declares for it and it
// lacks, and the product database of each zone of the zones list those of the zone template.
//
// Each step adds the fields of its list that its table lacks; its back-fill and follow-ups run
// in the opening that adds its probe field. A step is one transaction: it is done entirely or
// not at all. A step whose table does not exist is passed over. On an up-to-date company
// nothing is written. An engine error stops the upgrade (db::DbError); a missing setting
// stops it with a std::runtime_error carrying a French text.
//
// Returns the upgrade's report, in French, one line per database file it created: only a
// database that a later version of the program adds (databases_added_by_later_versions) is
// created, and only for a company whose recorded level predates it; a database the company
// had from its first version, absent, is refused by the opening and never made anew.
QStringList maj_structure(const QString& dataFolder, const QString& programFolder);
// The same, with the date written by the back-fills of the articles ("yyyymmdd").
QStringList maj_structure(const QString& dataFolder, const QString& programFolder, const QDate& today);

// The level of the program's databases a company's data folder holds is recorded with the
// company, in its master database "mondrel.mdb" (0: a company made before the record). Every
// database of the data folder this version declares belongs to the company from its first
// version: absent, it is refused and named whatever level the company records. Only a file a
// later version adds (with the level of that version) may be absent from a company of an older
// level, and the upgrade creates it.
constexpr int kCurrentDatabasesLevel = 1;
// The level "mondrel.mdb" records (read from the file's header, without opening it); -1 when
// the file cannot be read.
int databases_level(const QString& dataFolder);
// Records the current level in "mondrel.mdb" (a new installation, or an older company once it
// holds every database of the data folder).
void record_databases_level(const QString& dataFolder);

struct AddedDatabase {
    QString file;  // a database of the data folder
    int level;     // the level of the version that added it
};
// The databases of the data folder that versions after the first added: none yet.
const std::vector<AddedDatabase>& databases_added_by_later_versions();
// The entry of `added` for a file that a company of `level` may lack (its level predates the
// file's); nothing for any other file.
const AddedDatabase* added_database(const QString& file, int level,
                                    const std::vector<AddedDatabase>& added = databases_added_by_later_versions());
// Creates each database of `added` that the data folder lacks and its company's recorded level
// predates, naming each in `report`.
void create_added_databases(const QString& dataFolder, const std::vector<AddedDatabase>& added, QStringList& report);

// The steps of the upgrade for one table of one database file of the data folder, for a run
// that needs the table's current layout before the next company opening (the 2019 LPP tariff
// load). True when a field was added.
bool upgrade_table(const QString& dataFolder, const QString& file, const QString& table);

// What a workstation that stopped in the middle of a write left (a hot journal beside a
// database) is rolled back: every database file of the folder with a journal is opened for
// writing once, which makes the engine undo the unfinished write. Until then a read-only
// open of such a file fails, so the company opening runs this before opening anything
// read-only. A file that cannot be opened is passed over: its own open reports it; but a
// commit over several files stopped half-way whose master journal can be neither found nor
// ruled out raises its DbError (db::settle_interrupted_commit). The journals and master
// journals the rollbacks leave behind are then removed (db::remove_stray_journals). Returns
// the files opened so.
QStringList roll_back_interrupted_writes(const QString& folder);
}  // namespace kv::data
