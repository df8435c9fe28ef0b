#pragma once
// The upkeep routines of the main window, run by entries of the toolbox menu: the backup to a
// removable disk ("sauve_garde", frame Frame5), the compaction of one zone product database
// ("mnu_compact"), the repair and compaction of the main databases ("mnu_util_reindex",
// progress frame Frame1), the declaration of a new next number for a kind of client document
// ("mnu_util_num_btr", "_liv", "_fac", "_csg", "_pro", frame Frame3) and the edition-name field
// of the document headers ("mnu_util_nom_fac"). Their frames are made as children of the main
// window the first time the routine runs. The menu decides which of these entries can be
// chosen; the routines of the hidden ones are wired all the same.

namespace kv::shell {

// Wires each routine to its menu entry (register_main_routine); to be called once at start-up.
void register_upkeep_routines();

}  // namespace kv::shell
