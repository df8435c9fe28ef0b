// The platform's print dialog itself, answered as an operator would.
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace kv::print;

namespace {

// Closes the modal dialog as soon as it is shown, noting its owner.
void answer_dialog(bool accept, QWidget** parent) {
    // The poll has to start before the dialog opens: a modal dialog blocks its caller, and its own
    // event loop then delivers the timeouts. The timer is on the heap because it outlasts this
    // function.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        // Stopped before the answer so that one call answers one dialog, and deleted later because
        // this code runs inside the timer's own signal.
        poll->stop();
        poll->deleteLater();
        *parent = dialog->parentWidget();
        accept ? dialog->accept() : dialog->reject();
    });
    poll->start(20);
}

TEST(PlatformPrintDialog, ACancelReturnsNothingAndAConfirmTheChoice) {
    QWidget owner;
    owner.show();
    DialogPreset preset;
    preset.device_name = "ABSENTE";
    preset.orientation = 2;

    QWidget* parent = nullptr;
    answer_dialog(false, &parent);
    EXPECT_FALSE(show_print_dialog(&owner, preset).has_value());
    // The pointer would still be null had no dialog been answered, so this also shows that the
    // cancel came from a dialog really shown.
    EXPECT_EQ(parent, &owner);

    answer_dialog(true, &parent);
    const auto choice = show_print_dialog(&owner, preset);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->orientation, 2);  // as preset, unchanged by the operator
    EXPECT_EQ(choice->copies, 1);
}

// On a workstation without printers the dialog still offers Qt's file printer; the operator
// picks it, names the file and confirms.
TEST(PlatformPrintDialog, OffersAPdfFileAsAPrinter) {
    QTemporaryDir dir;
    const QString file = dir.filePath("liste.pdf");
    QWidget owner;
    owner.show();
    DialogPreset preset;
    preset.device_name = "ABSENTE";
    QStringList entries;
    bool offered = false;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        auto* printers = dialog->findChild<QComboBox*>("printers");
        auto* name = dialog->findChild<QLineEdit*>("filename");
        if (printers && name) {
            for (int i = 0; i < printers->count(); ++i) {
                entries << printers->itemText(i);
                // Entries are selected in turn until the file name field becomes enabled, which
                // marks the one that prints to a file. The break leaves it selected for the
                // confirmation.
                printers->setCurrentIndex(i);
                if (name->isEnabled()) {
                    offered = true;
                    break;
                }
            }
            name->setText(file);
        }
        // Confirmed even when no such entry was found, so that the test fails on its checks
        // instead of waiting in an open dialog.
        dialog->accept();
    });
    poll->start(20);
    const auto choice = show_print_dialog(&owner, preset);
    EXPECT_TRUE(offered) << entries.join(", ").toStdString();
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->output_file, file);
    EXPECT_EQ(choice->device_name, "PDF");
}

TEST(ScriptedDialog, AnswersInTurnAndCancelsWhenItHasNoAnswerLeft) {
    ScriptedPrintDialog script;
    // Two answers for three dialogs: the first call returns "A", the second throws, the third
    // finds nothing left and reads as a cancel. The count includes all three.
    script.confirm("A", 2, 1, 2);
    script.fail();
    EXPECT_EQ(show_print_dialog(nullptr, {})->device_name, "A");
    EXPECT_THROW(show_print_dialog(nullptr, {}), PrintError);
    EXPECT_FALSE(show_print_dialog(nullptr, {}).has_value());
    EXPECT_EQ(script.shown(), 3);
}

}  // namespace
