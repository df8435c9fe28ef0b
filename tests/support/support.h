#pragma once
// Shared test support: the offscreen environment, the scripted message seam, and a fixture
// installation in a temporary folder made by the installer's own code.

#include "data/installation.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "platform/ui/pickers.h"

#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <vector>

class QWidget;
class QAbstractButton;
class QTableView;
class QLineEdit;

namespace kv::test {

// Called once by the test main: fast password hashing, no spreadsheet, scripted seams.
void init_test_environment();

// Records every message shown and answers from a queue. With an empty queue a message is
// answered Ok (or No for a question), so an unexpected question never blocks a test.
class ScriptedMessages : public ui::MessageSeam {
public:
    ScriptedMessages();   // installs itself
    ~ScriptedMessages() override;  // puts the previous seam back

    void answer(ui::Answer a) { answers_.push_back(a); }
    ui::Answer show(const ui::Message& message) override;

    const std::vector<ui::Message>& messages() const { return messages_; }
    QStringList texts() const;
    QString last() const { return messages_.empty() ? QString() : messages_.back().text; }
    void clear() { messages_.clear(); }
    int unanswered() const { return static_cast<int>(answers_.size()); }

private:
    ui::MessageSeam* previous_ = nullptr;
    std::deque<ui::Answer> answers_;
    std::vector<ui::Message> messages_;
};

// Answers the file and folder pickers from a queue (empty string = cancel).
class ScriptedPickers : public ui::PickerSeam {
public:
    ScriptedPickers();
    ~ScriptedPickers() override;
    void answer(const QString& path) { answers_.push_back(path); }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return next(); }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return next(); }
    QString folder(QWidget*, const QString&, const QString&) override { return next(); }
    int asked() const { return asked_; }

private:
    QString next();
    ui::PickerSeam* previous_ = nullptr;
    std::deque<QString> answers_;
    int asked_ = 0;
};

// A complete installation in a temporary folder: program folder, data folder, user folders,
// with the administrator account (password "adm2026") and the built-in profiles.
class Installation {
public:
    explicit Installation(const QString& companyCode = QStringLiteral("QX"),
                          const QString& companyName = QStringLiteral("SOCIETE TEST"));
    const data::InstallationPaths& paths() const { return paths_; }
    QString program() const { return paths_.program; }
    QString data() const { return paths_.data; }
    QString users() const { return paths_.users; }

    db::Database open(const QString& file) const;  // a database of the data folder

    // Fills the global context as a company opening and sign-in would (no window involved):
    // folders, company fields from strspecif, and the user and profile fields.
    void signIn(const QString& login = QStringLiteral("admin"));

    void addProfile(const QString& code, const QString& zone = QStringLiteral("X"),
                    const QString& rights = QStringLiteral("NOOOOO"));  // D1..D6
    void addAccount(const QString& login, const QString& password, const QString& profile,
                    const QString& abbreviation = QStringLiteral("USR"),
                    const QString& folder = QString());  // folder defaults to the login

private:
    QTemporaryDir dir_;
    data::InstallationPaths paths_;
};

// Resets the global context and the current error state (between tests).
void reset_context();

// Finds a child widget by its object name, failing the test when it is absent.
template <typename T>
T* find(QWidget* root, const QString& name);

// Types a text into a line edit / combo as a user does: the focus moves into the box (its
// window shown and active), the content is selected and replaced by key presses, then the
// focus leaves the box, which runs its lost-focus rule.
void type_into(QWidget* root, const QString& name, const QString& text);
// The operator enters a box, types over all it holds, and leaves it with Tab.
void type_and_tab(QWidget* root, const QString& name, const QString& text);
// A date typed over a date box's content and the box left with Tab: refused with the one
// message `refusal` (the focus kept in the box), or taken when `refusal` is empty (no message,
// the focus gone on); either way the box shows the digits as typed.
void expect_date_left(QWidget* root, const QString& name, const QString& typed, const QString& refusal,
                      ScriptedMessages& messages);
// The operator enters a box and leaves it without typing.
void enter_and_leave(QWidget* root, const QString& name);
// Real focus moves: into a control (its window made active), and out of it (to no control).
void focus_on(QWidget* w);
void leave_focus(QWidget* w);
// Clicks a button; a button that takes the focus on a click takes it first, as the mouse does.
void click(QWidget* root, const QString& name);
// A real mouse click into a box (its window made active): past the end of its text, as a person
// points at a box, or on its text (between its fourth and fifth characters).
enum class InBox { PastTheEnd, OnTheText };
void click_in_box(QLineEdit* box, InBox where);
// The clicks a person makes into a box before typing over what it holds: once past the end of
// its text, once on it, twice past the end.
struct ClicksIntoBox {
    const char* how;
    std::vector<InBox> clicks;
};
const std::vector<ClicksIntoBox>& clicks_before_typing();
// Signs in on the sign-in frame of `root` (the main window) as the user does: login and
// password typed, "Ok" clicked.
void sign_in_at(QWidget* root, const QString& login, const QString& password);
// Picks an entry of a drop-down list as the operator does with the keyboard: the focus moves
// into the list, then Home and Down keys reach the entry (the list reports each choice).
void choose_entry(QWidget* root, const QString& name, const QString& entry);
// Lets the posted events run, the deferred deletions of closed windows included.
void settle();
// Triggers a menu action by its object name.
void trigger(QWidget* root, const QString& name);
// The mouse on a grid, its window shown and active: a click on the header of a column, a
// double click on a cell (the cell scrolled into view first, as the operator would).
void click_header(QTableView* grid, int column);
void double_click_cell(QTableView* grid, int row, int column);
// A key pressed and released on the control that has the focus (the control given receives
// it after the focus moved into it).
void press_key(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// The text of a PDF file as pdftotext lays it out; a null string when the tool did not finish.
QString pdf_text(const QString& file);
// A file as the messages name it when it lies in the installation folder: from that folder on.
QString from_installation(const QString& path);
// A folder copied with everything under it, hidden files included, to `to`.
void copy_tree(const QString& from, const QString& to);
// This process's own copy of a work database of the signed-in user's folder ("tri.mdb"): the
// one the windows fill and read back (data::desk_work_file); made when missing.
db::Database desk_work(const QString& file = QStringLiteral("tri.mdb"));

}  // namespace kv::test

#include "tests/support/support_impl.h"
