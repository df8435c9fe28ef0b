#pragma once
// Places kept in a layout. A frame or a button that a window shows and hides as its work goes
// on keeps the room reserved for it while it is hidden: its neighbours stay where the operator
// saw them, nothing slides under the pointer, no box moves while it is being typed into, and
// the window is not laid out again (wider or narrower) when it comes back.

#include <initializer_list>

class QComboBox;
class QLabel;
class QString;
class QWidget;

namespace kv::ui {

// The widget keeps its place in its layout while hidden.
void keep_place(QWidget* widget);
void keep_places(std::initializer_list<QWidget*> widgets);
// Whether the widget keeps its place while hidden.
bool keeps_place(const QWidget* widget);

// A frame above parts that come and go keeps its own height at the top of its room: what shows
// below it takes the room below, and none of its boxes moves when a list appears under it.
// Called once the frame stands in its parent's layout.
void keep_height(QWidget* frame);

// A label whose text the window changes (a name read from the record, a caption that depends
// on it) keeps the room of `shown`, whatever record is on show: a longer text is cut at that
// room's edge, it never widens the window, moves its neighbours or runs over them.
void keep_room(QLabel* label, const QString& shown);

// A list shows its entries whole: its drop-down is as wide as its longest entry, and a list
// that adjusts to its contents is, closed, as wide as that entry too (within a third of the
// screen, beyond which the drop-down still shows it whole). Run after the list is filled.
void show_entries_whole(QComboBox* box);

}  // namespace kv::ui
