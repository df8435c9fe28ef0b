#pragma once
// The desktop conventions every window shares: Qt's own dialogs and standard buttons in
// French, Return pressing the focused button, and picture buttons drawn from the desktop's
// icon theme.

#include <QIcon>
#include <QString>
#include <QStyle>

class QAbstractButton;
class QApplication;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kv::ui {

// Loads Qt's own French translation (standard buttons, print and file dialogs). Returns false
// when the translation files are not installed; the program then runs with Qt's English texts.
bool load_french_translation(QApplication& app);

// Return or Enter on a focused, enabled button presses it, in every window (Space already
// does). Installed once for the application; a second call does nothing.
void press_buttons_on_return(QApplication& app);

// A small question panel of a window (a range, a number of copies): Return or Enter in any of
// its text boxes presses its validating button, as the default button of a dialog does, while
// that button is shown and enabled. The focus first moves to the button, as a click moves it,
// so that the box's lost-focus rule runs before the button's handler. The button is drawn as
// the default one. The boxes are those the panel holds when this is called.
void return_presses(QWidget* panel, QPushButton* button);
// The same for one box of a frame, the last one typed before its button: the frame's other
// boxes keep Return to themselves.
void return_presses_in(QLineEdit* box, QPushButton* button);
// The same for the boxes of an entry whose validating button shows only once the entry allows
// it (a document line): until then Return moves on to the next box, as Tab does.
void return_moves_on_or_presses(QWidget* panel, QPushButton* button);
// Return in a box of an entry moves on to the next box, as Tab does.
void return_moves_on(QLineEdit* box);

// The icon theme: the desktop's own when it has one, otherwise the theme the setup installs.
void use_icon_theme();

// An icon of the theme by its standard name, or the style's icon when the theme lacks it.
QIcon theme_icon(const QString& name, QStyle::StandardPixmap fallback);

// What a picture button does; each has its picture in the theme and in the style.
enum class Picture {
    Add,        // a new record
    Edit,       // change the current record
    Delete,     // delete the current record
    Print,      // print a list
    Export,     // write a file for the spreadsheet
    Quit,       // close the window
    View,       // look at records
    Catalogue,  // look at a catalogue or an address book
    Copy,       // a new record from the current one
    Validate,   // store what was typed
    Cancel,     // abandon what was typed
    AddUser,    // a new account
    AddLine,    // a new line in a list
    RemoveLine, // remove a line from a list
    Follow,     // follow a record's history
};

// A picture button: the theme's picture of what it does, no text, the caption as tooltip and
// accessible name.
void picture_button(QAbstractButton* button, Picture picture, const QString& caption);

// The three above, at start-up, and the line of a save that waits for another workstation
// (platform/ui/waiting.h).
void install_desktop_conventions(QApplication& app);

}  // namespace kv::ui
