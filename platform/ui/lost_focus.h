#pragma once
// "Lost focus" rules: a handler that runs each time a box loses the keyboard focus to another
// control of its window (Tab, a click on another control, a handler moving the focus), whether
// or not its text changed. QLineEdit::editingFinished is not enough for such rules: it is not
// emitted when the text is unchanged since its last emission, so a refused value would pass on
// the second exit and an untouched empty box would run no rule.
//
// The focus leaving for another window (a message box, the desktop) or for a popup menu is not
// a loss: the operator comes back to the same box. Nor is a click on a cancel button ("Annuler",
// "Abandon", "Abandonner", by caption or picture name) or its access key: the entry is
// abandoned without the checks of the box it leaves. While one rule runs, the focus moves it
// makes (setting the focus back on a refused box, for instance) run no other rule.
//
// A line edit the focus has left for another control of its window shows no selection, even
// when the focus left it from its own focus-in (Qt selects such a box after the handler that
// passed the focus on): only the box with the focus shows one.

#include <Qt>
#include <functional>

class QObject;
class QWidget;

namespace kv::ui {

// Attaches a handler to a line edit, date box, editable combo (or any focusable widget).
// The handler lives as long as the widget; it is called with the widget's window still
// alive. Several handlers may be attached to one widget; they run in the order attached.
void on_lost_focus(QWidget* widget, std::function<void()> handler);

// True while a lost-focus handler runs.
bool lost_focus_running();

// How the focus left the box whose handler runs (Tab, Backtab, a click...): a rule that sends
// the focus on to the next box does so after Tab, not over a click the operator made elsewhere.
// Qt::OtherFocusReason outside a handler.
Qt::FocusReason lost_focus_reason();

// True when the focus left the box whose handler runs by Tab, the
// operator going on in reading order.
bool left_by_tab();

// A button's access key (Alt+letter) acts as a click on it does: while the focus is in a box
// that has a rule, the key first moves the focus to the button (Qt::ShortcutFocusReason), the
// rule runs, and the button is pressed unless the rule voided it.

// Called by a handler run because the operator clicked another control, or pressed its access
// key: that click does not act. A rule that refused the value or changed what the window shows
// calls it, so that the button pressed does not go on to act on something the operator did not
// see when he pressed it; he reads the rule's message and sees where the window now stands.
// Call it once the rule's messages are answered: the click is void until the event loop next
// turns (the press that follows the focus move, a programmatic click of the control); an access
// key's press does not happen. Nothing outside a handler, or when the focus left otherwise than
// by a click or an access key.
void void_click();

}  // namespace kv::ui
