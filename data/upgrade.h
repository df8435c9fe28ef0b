#pragma once
// The schema upgrade run at every company opening, before the company settings are read.
#include <QDate>
#include <QString>
#include <QStringList>

namespace kv::data {
// Brings "mondrel.mdb" and "droits_users.mdb" of the data folder to the current layout.
// programFolder gives the settings of the installation (the administrator's initial password).
// The client-document databases that the data folder lacks are created, and those it holds
// get the tables and the planned-delivery fields of the client orders they lack.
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
// database that this version adds to a company made before it (databases_added_to_older_companies)
// is created, and only for such a company; the opening shows the report.
QStringList maj_structure(const QString& dataFolder, const QString& programFolder);
// The same, with the date written by the back-fills of the articles ("yyyymmdd").
QStringList maj_structure(const QString& dataFolder, const QString& programFolder, const QDate& today);

// Which databases a company's data folder holds is recorded with the company, in its master
// database "mondrel.mdb": a company made before the record (level 0) may lack the databases
// this version adds to it; a company of the current level holds every database of the data
// folder, and a database it lacks was lost: it is refused and named, never made anew.
constexpr int kCurrentDatabasesLevel = 1;
// The level "mondrel.mdb" records (read from the file's header, without opening it); -1 when
// the file cannot be read.
int databases_level(const QString& dataFolder);
// Records the current level in "mondrel.mdb" (a new installation, or an older company once it
// holds every database of the data folder).
void record_databases_level(const QString& dataFolder);
// The databases of the data folder that this version adds to a company of level 0: the
// client-document databases and the equipment reservations' "reservation.mdb".
QStringList databases_added_to_older_companies();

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
// ruled out raises its DbError (db::settle_interrupted_commit). Returns the files opened so.
QStringList roll_back_interrupted_writes(const QString& folder);
}  // namespace kv::data
