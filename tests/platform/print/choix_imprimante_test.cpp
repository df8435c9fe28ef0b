/*
 * Runs choix_imprimante against a scripted dialog and a fixed list of printers, so that no real
 * dialog or printer is needed. A test queues an answer with cancel, fail, confirm or confirmFile,
 * makes the call, then reads the outcome from state the whole program shares: the current printer,
 * current_error() and gv().imp_ok. A cancel raises no exception and still leaves imp_ok at "O", so
 * the error number alone tells it from a confirmation. The answer has to be queued before the call
 * that consumes it.
 */
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::print;

namespace {

// The current printer outlives a test, so the fixture saves the handle it finds and puts it back.
// BUREAU is current at the start of each test, and current keeps its handle so that a test can
// tell whether the printer was replaced.
class ChoixImprimante : public ::testing::Test {
protected:
    void SetUp() override {
        test::reset_context();
        previous = current_printer_handle();
        set_current_printer(open_printer({"BUREAU", "hp", "USB001"}));
        current = current_printer_handle();
        // Starts at "N" so that an "O" afterwards can only have been written by the call.
        gv().imp_ok = "N";
    }
    void TearDown() override { set_current_printer(previous); }

    std::shared_ptr<Printer> previous;
    FixedPrinters installed{{{"BUREAU", "hp", "USB001"},
                             {"Compta", "canon", "USB002"},
                             {"COMPTA", "canon", "USB003"},
                             {"ETIQUETTES", "zebra", "USB004"}}};
    std::shared_ptr<Printer> current;
    ScriptedPrintDialog dialog;
    QWidget owner;
};

TEST_F(ChoixImprimante, CancelSets32755RaisesNothingAndLeavesThePrinter) {
    // Two copies and orientation 2 are set beforehand so that a cancel that reset or applied
    // settings would show.
    current->setCopies(2);
    current->setOrientation(2);
    dialog.cancel();
    EXPECT_NO_THROW(choix_imprimante(&owner, 0));
    EXPECT_EQ(current_error().number, 32755);
    EXPECT_EQ(gv().imp_ok, "O");
    EXPECT_EQ(current_printer_handle(), current);
    EXPECT_EQ(current->copies(), 2);
    EXPECT_EQ(current->orientation(), 2);
    EXPECT_EQ(dialog.shown(), 1);
    EXPECT_EQ(dialog.lastOwner(), &owner);
}

// Ends in the same state as a cancel, so callers need one check for both.
TEST_F(ChoixImprimante, ADialogThatCannotBeShownCountsAsACancel) {
    dialog.fail();
    EXPECT_NO_THROW(choix_imprimante(&owner, 0));
    EXPECT_EQ(current_error().number, 32755);
    EXPECT_EQ(gv().imp_ok, "O");
    EXPECT_EQ(current_printer_handle(), current);
}

TEST_F(ChoixImprimante, TheDialogIsPresetFromTheCurrentPrinterWithoutTheCopies) {
    current->setOrientation(2);
    current->setDuplex(3);
    current->setCopies(4);
    choix_imprimante(&owner, 0);
    ASSERT_EQ(dialog.shown(), 1);
    const DialogPreset& preset = dialog.presets().front();
    EXPECT_EQ(preset.device_name, "BUREAU");
    EXPECT_EQ(preset.driver_name, "hp");
    EXPECT_EQ(preset.port, "USB001");
    EXPECT_EQ(preset.orientation, 2);
    EXPECT_EQ(preset.duplex, 3);
    EXPECT_EQ(preset.flags, 0);
}

TEST_F(ChoixImprimante, APrinterWithoutDuplexIsPresetWithoutOneAndSkipsIt) {
    FixedPrinters simplex({{"SIMPLE", "", ""}}, Capabilities{false, 999});
    set_current_printer(open_printer({"SIMPLE", "", ""}));
    // The arguments after the name are copies, duplex and orientation, in that order.
    dialog.confirm("SIMPLE", 3, 2, 2);
    choix_imprimante(&owner, 0);
    EXPECT_FALSE(dialog.presets().front().duplex.has_value());
    // The refused duplex mode is skipped; the orientation after it is still set.
    EXPECT_EQ(current_printer().copies(), 3);
    EXPECT_EQ(current_printer().orientation(), 2);
    EXPECT_EQ(current_error().number, 0);
}

TEST_F(ChoixImprimante, ConfirmingTheSamePrinterAppliesCopiesDuplexAndOrientation) {
    // A leftover 32755 must be cleared by a confirmed dialog; otherwise a caller that tests the
    // number would drop its print run as cancelled.
    set_error(32755, "annulation d'une impression précédente");
    dialog.confirm("BUREAU", 3, 2, 2);
    // Counted after the open in SetUp, so a difference can only come from the call.
    const int opened = installed.opened();
    choix_imprimante(&owner, 0);
    EXPECT_EQ(current_printer_handle(), current);  // the same printer object, not reopened
    EXPECT_EQ(installed.opened(), opened);
    EXPECT_EQ(current->copies(), 3);
    EXPECT_EQ(current->duplex(), 2);
    EXPECT_EQ(current->orientation(), 2);
    EXPECT_EQ(gv().imp_ok, "O");
    EXPECT_EQ(current_error().number, 0);
}

TEST_F(ChoixImprimante, ARefusedCopyCountIsSkippedAndTheNextSettingsAreStillSet) {
    // Zero copies is the refused value: the count stays at 1, while duplex 3 and orientation 2 go
    // through.
    dialog.confirm("BUREAU", 0, 3, 2);
    choix_imprimante(&owner, 0);
    EXPECT_EQ(current->copies(), 1);
    EXPECT_EQ(current->duplex(), 3);
    EXPECT_EQ(current->orientation(), 2);
}

TEST_F(ChoixImprimante, TheChosenNameIsUpperCasedAndCutAtTheFirstNul) {
    // Joined from pieces because a C string would end at the NUL. The cut leaves "etiquettes",
    // upper-cased to "ETIQUETTES", the entry on USB004; with the tail kept the name would match no
    // entry.
    dialog.confirm(QString("etiquettes") + QChar(u'\0') + "BUREAU", 1, 1, 1);
    choix_imprimante(&owner, 0);
    EXPECT_EQ(current_printer().deviceName(), "ETIQUETTES");
    EXPECT_EQ(current_printer().driverName(), "zebra");
    EXPECT_EQ(current_printer().port(), "USB004");
}

TEST_F(ChoixImprimante, OfTwoPrintersDifferingOnlyInCaseTheLaterBecomesCurrent) {
    // An exact match on the chosen text would give USB002; the expected printer is the one on
    // USB003.
    dialog.confirm("Compta", 2, 1, 1);
    choix_imprimante(&owner, 0);
    EXPECT_EQ(current_printer().deviceName(), "COMPTA");
    EXPECT_EQ(current_printer().port(), "USB003");
    EXPECT_EQ(current_printer().copies(), 2);  // the settings go to the new printer
    EXPECT_EQ(current->copies(), 1);
}

TEST_F(ChoixImprimante, AnUnknownNameLeavesTheCurrentPrinterAndAppliesTheSettingsToIt) {
    // An unknown name is not a cancel: two copies and orientation 2 land on BUREAU.
    dialog.confirm("INCONNUE", 2, 1, 2);
    choix_imprimante(&owner, 0);
    EXPECT_EQ(current_printer_handle(), current);
    EXPECT_EQ(current->copies(), 2);
    EXPECT_EQ(current->orientation(), 2);
    EXPECT_EQ(gv().imp_ok, "O");
}

TEST_F(ChoixImprimante, ALongPrinterNameIsSelectedWhole) {
    const QString name = "IMPRIMANTE DU SERVICE EXPEDITION ETAGE 2";  // over 31 characters
    // The name has 40 characters. Cut to 31 it would end in "EXPEDITIO", match no entry and leave
    // BUREAU current.
    FixedPrinters longNames({{"BUREAU", "", ""}, {name, "", ""}});
    dialog.confirm(name, 1, 1, 1);
    choix_imprimante(&owner, 0);
    EXPECT_EQ(current_printer().deviceName(), name);
}

TEST_F(ChoixImprimante, WithNoPrinterInstalledAPdfFileIsThePrinter) {
    FixedPrinters none({});
    set_current_printer(nullptr);
    QTemporaryDir dir;
    const QString file = dir.filePath("liste.pdf");
    dialog.confirmFile(file, 1, 2);
    EXPECT_NO_THROW(choix_imprimante(&owner, 0));
    ASSERT_EQ(dialog.shown(), 1);
    EXPECT_TRUE(dialog.presets().front().device_name.isEmpty());
    EXPECT_EQ(current_error().number, 0);

    // The run goes on as on paper, and the pages land in the file.
    Printer& out = current_printer();
    EXPECT_EQ(out.orientation(), 2);
    out.setFontSize(12);
    out.print("LISTE DES CLIENTS");
    // The document must be ended before pdftotext reads the file.
    out.endDoc();
    // Going back to portrait after the end must not add a page: the count stays at 1.
    out.setOrientation(1);
    EXPECT_EQ(out.lastDocumentPages(), 1);
    QProcess text;
    text.start("pdftotext", {file, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains("LISTE DES CLIENTS"));
}

// A landscape run on a workstation without a printer: the dialog opens landscape, so that the
// PDF file it offers, confirmed as shown, prints landscape pages.
TEST_F(ChoixImprimante, WithNoPrinterInstalledTheDialogIsPresetWithTheOrientationOfTheRun) {
    FixedPrinters none({});
    set_current_printer(nullptr);
    // With a null handle current_printer() still gives an object that accepts and keeps an
    // orientation.
    current_printer().setOrientation(2);
    dialog.cancel();
    choix_imprimante(&owner, 0);
    ASSERT_EQ(dialog.shown(), 1);
    EXPECT_EQ(dialog.presets().front().orientation, 2);
    EXPECT_EQ(current_printer().orientation(), 2);  // kept for the next printer
}

TEST_F(ChoixImprimante, WithNoPrinterInstalledACancelEndsTheRunQuietly) {
    FixedPrinters none({});
    set_current_printer(nullptr);
    dialog.cancel();
    EXPECT_NO_THROW(choix_imprimante(&owner, 0));
    EXPECT_EQ(current_error().number, err::Cancel);
    // What a window does after a cancel: end the document, portrait back.
    EXPECT_NO_THROW(current_printer().endDoc());
    EXPECT_NO_THROW(current_printer().setOrientation(1));
    // Printing anyway still says there is no printer.
    EXPECT_THROW(current_printer().print("x"), PrintError);
}

TEST_F(ChoixImprimante, AfterAPdfFileARealPrinterCanBeChosenAgain) {
    QTemporaryDir dir;
    dialog.confirmFile(dir.filePath("a.pdf"));
    // The answers are used in the order queued, one for each call: the PDF file first, then
    // ETIQUETTES.
    dialog.confirm("ETIQUETTES");
    choix_imprimante(&owner, 0);
    EXPECT_EQ(current_printer().deviceName(), "PDF");
    choix_imprimante(&owner, 0);
    EXPECT_EQ(current_printer().deviceName(), "ETIQUETTES");
    EXPECT_EQ(current_printer().port(), "USB004");
}

TEST_F(ChoixImprimante, ThePrintRunOfAWindowStopsQuietlyOnACancel) {
    // The way a print run uses it: on 32755 it ends the document and prints nothing.
    RecordingScope scope({"BUREAU", "hp", "USB001"});
    dialog.cancel();
    // In place before the call, so that a message shown on the cancel would be caught.
    test::ScriptedMessages messages;
    choix_imprimante(&owner, 0);
    Printer& p = current_printer();
    if (current_error().number == err::Cancel) {
        p.endDoc();
        p.setOrientation(1);
    } else {
        p.print("ne doit pas être imprimé");
        p.endDoc();
    }
    // Zero also shows that endDoc with nothing printed records no document.
    EXPECT_EQ(scope.recording().documentCount(), 0);
    EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace
