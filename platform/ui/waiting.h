#pragma once
// A save that waits for a file another workstation holds says so: the busy pointer from the
// start of the wait, then, once it has lasted a second, a line at the foot of the active window
// saying which file it waits for and which run of which workstation holds it ("Attente :
// « vente.mdb » est en cours de lecture par la régénération des statistiques au poste
// PC-COMPTA…"), until the wait ends. A wait past the busy timeout is refused as before, with
// the refusal's own message.

#include <QString>
#include <exception>
#include <functional>

namespace kv::ui {

// Installed once at start-up (with the desktop conventions).
void show_waits();

// The waiting line shown now, empty when none.
QString waiting_line();
// A save refused because another workstation held one of its files past the wait's bound: one
// message, in French, that says the save was not made, which file was held by what and at which
// workstation, and that the document stays on screen to be saved again. Empty for any other
// error (the window reports those as it does).
QString refused_save_message(const std::exception& e);

// Tests: every change of the line is told (the line, or empty when it goes; an empty function
// removes it).
void set_waiting_observer(std::function<void(const QString& line)> observer);

}  // namespace kv::ui
