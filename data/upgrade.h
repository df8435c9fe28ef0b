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
void maj_structure(const QString& dataFolder, const QString& programFolder);
// The same, with the date written by the back-fills of the articles ("yyyymmdd").
void maj_structure(const QString& dataFolder, const QString& programFolder, const QDate& today);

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
