/*
 * Stands in for the operator in the tests: the seams record what the program asks and answer it
 * from queues, and the input helpers find a control, bring the focus into it and send it keys or
 * clicks. A key sent to a control is handled before the call returns, so a test can look at its
 * effect at once; posted events and deferred deletions are run by `settle()`. A failed ASSERT ends
 * only the helper it stands in, and the caller goes on.
 */
#include "tests/support/support.h"

#include "data/desk_work.h"
#include "platform/db/db.h"
#include "platform/secret/password.h"
#include "shell/QV_variable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTextEdit>
#include <QHeaderView>
#include <QTableView>
#include <QtTest/QTest>

namespace kv::test {

void init_test_environment() {
    db::install_company_vfs();  // as the program does first at start-up
    secret::use_fast_hashing_for_tests();
    db::use_unsynchronised_writes_for_tests();
    qputenv("KORVALIS_NO_SPREADSHEET", "1");
}

// The seam replaced here is put back by the destructor, so nested instances must end in the
// reverse order of their making.
ScriptedMessages::ScriptedMessages() : previous_(ui::set_message_seam(this)) {}

ScriptedMessages::~ScriptedMessages() { ui::set_message_seam(previous_); }

ui::Answer ScriptedMessages::show(const ui::Message& message) {
    messages_.push_back(message);
    if (!answers_.empty()) {
        const ui::Answer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    // With nothing queued, only a plain Ok message is agreed to: Ok/Cancel gets Cancel and every
    // other set of buttons gets No. A queued answer is given as it is, without a check against the
    // buttons shown.
    switch (message.buttons) {
    case ui::Buttons::Ok: return ui::Answer::Ok;
    case ui::Buttons::OkCancel: return ui::Answer::Cancel;
    default: return ui::Answer::No;
    }
}

QStringList ScriptedMessages::texts() const {
    QStringList t;
    for (const auto& m : messages_) t << m.text;
    return t;
}

ScriptedPickers::ScriptedPickers() : previous_(ui::set_picker_seam(this)) {}
ScriptedPickers::~ScriptedPickers() { ui::set_picker_seam(previous_); }

QString ScriptedPickers::next() {
    // Counted before the queue is looked at, so a picker cancelled for want of an answer counts as
    // asked too.
    ++asked_;
    if (answers_.empty()) return QString();
    QString a = answers_.front();
    answers_.pop_front();
    return a;
}

void reset_context() {
    gv() = GlobalContext{};
    clear_error();
    db::clear_engine_errors();
}

namespace {

// Shows the control's window and makes it the active one, so that focus moves are real ones
// (a window that is not active only records its focus widget, with no focus events).
void make_active(QWidget* w) {
    QWidget* top = w->window();
    if (!top->isVisible()) top->show();
    if (QApplication::activeWindow() != top) QApplication::setActiveWindow(top);
}

// Both events go straight to `target`, even when the press moved the focus elsewhere, as Tab does;
// the control must therefore outlive its own key press.
void send_key(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

void type_keys(QWidget* target, const QString& text) {
    // The key code is 0 because a text box inserts the text the event carries; any character can
    // be typed without a table of key codes.
    for (const QChar ch : text) send_key(target, 0, QString(ch));
}

}  // namespace

void focus_on(QWidget* w) {
    make_active(w);
    // The operator clicks the box: the rule of the box being left may move the focus elsewhere
    // (a rule that goes on in reading order does so after Tab only), the operator then clicks
    // the box again. A rule that keeps the focus in its own box keeps the operator there.
    QWidget* before = QApplication::focusWidget();
    // Example: leaving A for B, A's rule sends the focus to C. C is neither B nor A, so it becomes
    // `before` and B is asked for again. Had A kept the focus, `now == before` would end the loop
    // with B not reached, which is why the typing helpers check `focused()` afterwards. Three
    // attempts bound two rules that keep passing the focus around.
    for (int attempt = 0; attempt < 3; ++attempt) {
        w->setFocus(Qt::MouseFocusReason);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == w || w->isAncestorOf(now) || now == before) return;
        before = now;
    }
}

namespace {
// A control made of several widgets may hold the focus in a child, which counts as the control
// having it.
bool focused(QWidget* w) {
    QWidget* now = QApplication::focusWidget();
    return now && (now == w || w->isAncestorOf(now));
}
}  // namespace

void leave_focus(QWidget* w) {
    QWidget* focused = QApplication::focusWidget();
    // When a rule has already moved the focus to another control, that one keeps it.
    if (focused && (focused == w || w->isAncestorOf(focused))) focused->clearFocus();
}

void type_and_tab(QWidget* root, const QString& name, const QString& text) {
    auto* e = root->findChild<QLineEdit*>(name);
    ASSERT_NE(e, nullptr) << "box not found: " << name.toStdString();
    focus_on(e);
    ASSERT_TRUE(focused(e)) << "the focus cannot reach " << name.toStdString();
    e->selectAll();
    type_keys(e, text);
    send_key(e, Qt::Key_Tab, QString());
}

void expect_date_left(QWidget* root, const QString& name, const QString& typed, const QString& refusal,
                      ScriptedMessages& messages) {
    SCOPED_TRACE(name.toStdString() + " : " + typed.toStdString());
    auto* box = root->findChild<QLineEdit*>(name);
    ASSERT_NE(box, nullptr) << "box not found: " << name.toStdString();
    // Earlier messages are dropped so that the comparison below sees only those this date brings
    // up.
    messages.clear();
    type_and_tab(root, name, typed);
    // The box may put slashes between the digits, so they are taken out first: "01/02/2026"
    // matches a typed "01022026". `typed` itself must hold no slash.
    EXPECT_EQ(box->text().remove(QLatin1Char('/')), typed);
    if (!refusal.isEmpty()) {
        EXPECT_EQ(messages.texts(), QStringList{refusal});
        EXPECT_EQ(QApplication::focusWidget(), box);
    } else {
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_NE(QApplication::focusWidget(), box);
    }
}

void type_into(QWidget* root, const QString& name, const QString& text) {
    QWidget* w = root->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << "control not found: " << name.toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        ASSERT_TRUE(e->isEnabled()) << "box disabled: " << name.toStdString();
        focus_on(e);
        ASSERT_TRUE(focused(e)) << "the focus cannot reach " << name.toStdString() << ": it stays in "
                                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        e->selectAll();
        // Typing an empty text would send no key and leave the selected content in place; Delete
        // is what empties the box.
        if (text.isEmpty()) send_key(e, Qt::Key_Delete, QString());
        else type_keys(e, text);
        leave_focus(e);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) {
            focus_on(c);
            ASSERT_TRUE(focused(c)) << "the focus cannot reach " << name.toStdString();
            c->lineEdit()->selectAll();
            if (text.isEmpty()) send_key(c, Qt::Key_Delete, QString());
            else type_keys(c, text);
            leave_focus(c);
        } else {
            // No focus move and no keys here, so no lost-focus rule runs. A text that is not in
            // the list gives index -1, which leaves nothing selected; `choose_entry()` fails the
            // test in that case.
            c->setCurrentIndex(c->findText(text));
        }
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->setPlainText(text);
    } else {
        FAIL() << "cannot type into " << name.toStdString();
    }
}

void enter_and_leave(QWidget* root, const QString& name) {
    QWidget* w = root->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << "control not found: " << name.toStdString();
    focus_on(w);
    leave_focus(w);
}

void settle() {
    // Handling one event may post others or close a window, hence several rounds. Deferred
    // deletions are asked for by name because a general pass may leave them for a later return to
    // the event loop.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void sign_in_at(QWidget* root, const QString& login, const QString& password) {
    type_into(root, QStringLiteral("txt_login"), login);
    type_into(root, QStringLiteral("txt_pwd"), password);
    click(root, QStringLiteral("Cmdok_login"));
}

void click(QWidget* root, const QString& name) {
    auto* b = root->findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << "button not found: " << name.toStdString();
    ASSERT_TRUE(b->isEnabled()) << "button disabled: " << name.toStdString();
    // A click takes the focus first, as the mouse does: the rule of the box being left runs
    // before the button's handler.
    if (b->isVisible() && b->window()->isActiveWindow() && (b->focusPolicy() & Qt::ClickFocus))
        b->setFocus(Qt::MouseFocusReason);
    // `click()` does nothing on a disabled button, so the check above turns a silent miss into a
    // failure. The handler runs even if the rule of the box being left kept the focus there.
    b->click();
}

void click_in_box(QLineEdit* box, InBox where) {
    ASSERT_NE(box, nullptr);
    make_active(box);
    const QMargins m = box->textMargins();
    const int y = box->height() / 2;
    int x = box->width() - 4;
    // Measures the first four characters as displayed: if they take 28 pixels, with the contents
    // at 0 and no margin, x is 0 + 0 + 3 + 28 = 31. A shorter text is measured whole, and the
    // click then lands at its end.
    if (where == InBox::OnTheText)
        x = box->contentsRect().left() + m.left() + 3 + box->fontMetrics().horizontalAdvance(box->displayText().left(4));
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

const std::vector<ClicksIntoBox>& clicks_before_typing() {
    static const std::vector<ClicksIntoBox> kClicks{
        {"past the end", {InBox::PastTheEnd}},
        {"on the text", {InBox::OnTheText}},
        {"twice past the end", {InBox::PastTheEnd, InBox::PastTheEnd}},
    };
    return kClicks;
}

void choose_entry(QWidget* root, const QString& name, const QString& entry) {
    auto* box = root->findChild<QComboBox*>(name);
    ASSERT_NE(box, nullptr) << "list not found: " << name.toStdString();
    const int wanted = box->findText(entry);
    ASSERT_GE(wanted, 0) << entry.toStdString() << " is not in " << name.toStdString();
    focus_on(box);
    send_key(box, Qt::Key_Home, QString());
    // Home goes to the first entry, and one Down is sent for each entry still to pass: three for
    // index 3. The number is settled before the first Down, so a list that skips an entry or is
    // changed by its own handler is caught by the check below.
    for (int i = box->currentIndex(); i < wanted; ++i) send_key(box, Qt::Key_Down, QString());
    ASSERT_EQ(box->currentIndex(), wanted) << name.toStdString();
}

void trigger(QWidget* root, const QString& name) {
    auto* a = root->findChild<QAction*>(name);
    ASSERT_NE(a, nullptr) << "menu entry not found: " << name.toStdString();
    a->trigger();
}

void click_header(QTableView* grid, int column) {
    ASSERT_NE(grid, nullptr);
    make_active(grid);
    QHeaderView* header = grid->horizontalHeader();
    ASSERT_FALSE(header->isSectionHidden(column)) << "column hidden: " << column;
    // The position is relative to the viewport and follows horizontal scrolling: a section at 120
    // that is 80 wide is clicked at 160. A column scrolled away fails below instead of the click
    // landing outside the header.
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    ASSERT_TRUE(x >= 0 && x < header->viewport()->width()) << "column out of view: " << column;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->viewport()->height() / 2));
}

void double_click_cell(QTableView* grid, int row, int column) {
    ASSERT_NE(grid, nullptr);
    make_active(grid);
    const QModelIndex index = grid->model()->index(row, column);
    ASSERT_TRUE(index.isValid()) << "no cell " << row << ", " << column;
    // Scrolling comes before `visualRect()`, whose coordinates are those of the viewport and
    // change as the grid scrolls.
    grid->scrollTo(index);
    const QRect cell = grid->visualRect(index);
    ASSERT_TRUE(cell.isValid()) << "cell out of view: " << row << ", " << column;
    // The first click of a double click presses and releases; the second one comes as a
    // double click.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// With the folder "/a/b", "/a/b/c/d.mdb" becomes "c/d.mdb"; a path outside the folder comes out
// with leading "../".
QString from_installation(const QString& path) { return QDir(gv().chemin_app).relativeFilePath(path); }

db::Database desk_work(const QString& file) { return data::open_desk_work_database(gv().chemin_user, file, true); }

QString pdf_text(const QString& file) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // The wait also fails when the tool could not be started, so a machine without pdftotext gets
    // the null string too. The last argument, "-", sends the text to standard output, where it is
    // read below.
    if (!tool.waitForFinished(30000)) return QString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

void press_key(QWidget* target, int key, Qt::KeyboardModifiers mods) {
    ASSERT_NE(target, nullptr);
    focus_on(target);
    // The key follows the focus, which may be in a child of `target` or in a box whose rule kept
    // it; `target` gets the key directly only when no control has the focus.
    send_key(QApplication::focusWidget() ? QApplication::focusWidget() : target, key, QString(), mods);
}

}  // namespace kv::test
