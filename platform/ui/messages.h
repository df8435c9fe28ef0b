#pragma once
// Every message box of the system goes through this seam: text, buttons, icon, title, answer.
// The default shows a QMessageBox; tests install a script that records each text and answers.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace kv::ui {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Question, Warning, Information, Critical };
enum class Answer { Ok, Cancel, Yes, No };

struct Message {
    QString text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    QString title;  // the program's own title when empty
    bool noByDefault = false;  // a question whose safe answer is "Non": Return and Escape give it
};

// The program's own title, used as caption of every message box.
QString program_title();
// The width a message box takes at least so that its title shows whole in the title bar.
int message_box_title_width(const QString& title, const QWidget* box);

// Shows a message through the current seam and returns the answer.
Answer msg_box(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
               const QString& title = QString());
// The same with the whole message given (its default button among them).
Answer msg_box(const Message& message);
// Information with OK and no icon, the commonest form.
inline void inform(const QString& text) { msg_box(text); }
// Question with Yes and No and the question icon; true on Yes.
inline bool ask_yes_no(const QString& text) {
    return msg_box(text, Buttons::YesNo, Icon::Question) == Answer::Yes;
}

// Question with Yes and No whose default is No: a key pressed without reading answers No.
inline bool ask_yes_no_default_no(const QString& text) {
    Message m{text, Buttons::YesNo, Icon::Question, QString()};
    m.noByDefault = true;
    return msg_box(m) == Answer::Yes;
}

class MessageSeam {
public:
    virtual ~MessageSeam() = default;
    virtual Answer show(const Message& message) = 0;
};

// Installs a seam (nullptr puts the QMessageBox seam back). Not owned. Returns the seam that
// was installed before (nullptr for the QMessageBox seam), so that scopes can nest.
MessageSeam* set_message_seam(MessageSeam* seam);
MessageSeam* message_seam();

// System beep (through the seam's host so tests stay silent).
void beep();
int beep_count();

// The busy and default mouse pointers.
void busy_pointer();
void default_pointer();
bool pointer_busy();

}  // namespace kv::ui
