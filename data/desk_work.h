#pragma once
// Work tables belong to their desk. Two sign-ins of one user (two processes of the program, or
// one login on two workstations) share the user's folder and so its work databases; a work
// table that a window fills and later reads back must hold the rows of that window's desk only.
// Two forms serve every such table:
//
//  - The desk's own work file, for a table whose window keeps nothing from one sign-in to the
//    next: the desk works on its own copy of the user's work database, in a folder of its own
//    under the user's ("postes/<workstation>-<process>/"), made with the declared layout at its
//    first opening and removed when the process ends; the folder of a process of this
//    workstation that is gone is removed by the next desk that opens one.
//
//  - A stamped build, for a table rebuilt whole that a later sign-in may take up (the
//    statistics): the transaction that puts the rows in place records, in the same file, which
//    desk built them and for which selection. A window keeps the build it took up; before it
//    reads the rows back it checks that the table still holds that build, and otherwise is
//    told which desk rebuilt them and reads nothing.

#include "platform/db/db.h"

#include <QString>

namespace kv::data {

// ---- The desk's own work file ----

// This desk's folder under the user's folder: "<user folder>/postes/<workstation>-<process>/".
QString desk_folder(const QString& userFolder);
// The path of this desk's copy of a work database of the user's folder (`file` relative to it:
// "tri.mdb", "resa/tri_resa.mdb"). At its first use in the process the copy is made with the
// tables the schema registry declares for that file. A user folder that does not hold the file
// itself is answered as an opening of that file would be (DbError FileNotFound naming it):
// the desk's copy stands beside the user's file, never in its place. With `makeUsersFile`
// (a window that makes the user's work file when a folder of an older version lacks it), the
// user's file is made first, with the declared layout.
QString desk_work_file(const QString& userFolder, const QString& file, bool makeUsersFile = false);
// Opens it (shared).
db::Database open_desk_work_database(const QString& userFolder, const QString& file, bool makeUsersFile = false);
// Puts this desk's `table` of work database `file` whole into the user's own file too, in one
// transaction (the user's file sees the former rows or the new, never a mix): for a table the
// user is told to find in his folder once it is built, to use it outside the program after it
// closes. The desk goes on reading its own copy; the user's file holds the last build of any desk.
// The columns both tables have are copied.
void publish_desk_table(const QString& userFolder, const QString& file, const QString& table);
// Removes this process's desk folders (done by itself when the process ends).
void remove_desk_work_files();

// A name of a table of this desk, for a table built apart in a file that other desks use too:
// `base` followed by this process's mark ("statd_build_p1234_1a2b3c4d"). A table left under
// such a name by a process of this workstation that is gone is dropped by
// drop_stale_desk_tables.
QString desk_table_name(const QString& base);
void drop_stale_desk_tables(const db::Database& d, const QString& base);

// ---- Stamped builds ----

// One build of a work table: who made it and for what.
struct WorkBuild {
    QString id;          // unique to the build; empty: no build recorded (a table of an older file)
    QString host;        // the workstation
    qint64 pid = 0;      // the process
    QString userFolder;  // the name of the user folder
    QString selection;   // what was built ("20260101-20261231", ...)
    QString at;          // when, "dd/MM/yyyy hh:mm:ss"

    bool operator==(const WorkBuild& o) const { return id == o.id; }
    // The build was made by this process.
    bool ofThisDesk() const;
};

// A new build of this desk, for `selection`.
WorkBuild new_work_build(const QString& userFolder, const QString& selection);
// Records `build` as the build that `table` of the work database now holds: called inside
// the transaction that puts the rows in place, so that the rows and their stamp change together.
void stamp_work_table(const db::Database& work, const QString& table, const WorkBuild& build);
// The build `table` holds (an empty id when none was recorded).
WorkBuild work_table_build(const db::Database& work, const QString& table);
// How a message names the desk of a build: "poste <workstation> (<user folder>, processus <n>)".
QString work_build_desk(const WorkBuild& build);
// Empty while `table` still holds `taken`; otherwise the refusal, naming the desk that rebuilt
// it: "La table STATD a été reconstruite entre-temps par le poste … : …".
QString foreign_build_refusal(const db::Database& work, const QString& table, const WorkBuild& taken);
// What a window that takes up the last build of `table` says of it: empty for a build of this
// desk, of no desk recorded or of a process of this workstation that is gone; otherwise, for a
// desk that may still be at work, "La table STATD en place a été construite par le poste … : ses
// lignes sont reprises telles quelles."
QString taken_up_build_note(const QString& table, const WorkBuild& build);

}  // namespace kv::data
