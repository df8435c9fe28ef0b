#pragma once
// The platform's print dialog behind a seam: preset with a printer's device, driver, port,
// orientation and duplex mode, it returns the operator's choice or nothing on a cancel. The
// default seam shows a QPrintDialog over the installed printers, which also offers a PDF file
// as a printer (the only one on a workstation without printers); tests install a script.

#include <QString>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace kv::print {

struct DialogPreset {
    QString device_name;
    QString driver_name;
    QString port;
    int orientation = 1;         // 1 portrait, 2 landscape
    std::optional<int> duplex;   // absent when the printer reports none
    int16_t flags = 0;           // the dialog's option flags; 0 is the standard dialog
};

struct DialogChoice {
    QString device_name;  // may carry a NUL and what follows it, as device settings do
    int copies = 1;
    int duplex = 1;       // 1 simplex, 2 long edge, 3 short edge
    int orientation = 1;  // 1 portrait, 2 landscape
    // A PDF file chosen in place of a printer (Qt's own file printer); empty for a device.
    QString output_file;
};

class PrintDialogSeam {
public:
    virtual ~PrintDialogSeam() = default;
    // Modal to owner. Nothing on a cancel; a PrintError when the dialog cannot be shown.
    virtual std::optional<DialogChoice> show(QWidget* owner, const DialogPreset& preset) = 0;
};

// The parts of the standard dialog, for the seam and its tests: the options it shows, the
// choice read back from its printer, the file offered when no printer is installed.
void configure_print_dialog(QPrintDialog& dialog);
DialogChoice choice_of(const QPrinter& printer);
QString default_pdf_file();

void set_print_dialog_seam(PrintDialogSeam* seam);  // nullptr: the QPrintDialog
PrintDialogSeam& print_dialog_seam();
std::optional<DialogChoice> show_print_dialog(QWidget* owner, const DialogPreset& preset);

// Answers the print dialog from a queue for tests (installed for its lifetime). With an empty
// queue the dialog is cancelled, so an unexpected dialog never blocks a test.
class ScriptedPrintDialog : public PrintDialogSeam {
public:
    ScriptedPrintDialog();
    ~ScriptedPrintDialog() override;
    ScriptedPrintDialog(const ScriptedPrintDialog&) = delete;
    ScriptedPrintDialog& operator=(const ScriptedPrintDialog&) = delete;

    void confirm(const DialogChoice& choice);
    void confirm(const QString& device, int copies = 1, int duplex = 1, int orientation = 1);
    void confirmFile(const QString& pdfFile, int copies = 1, int orientation = 1);
    void cancel();
    void fail();  // the dialog cannot be shown

    std::optional<DialogChoice> show(QWidget* owner, const DialogPreset& preset) override;

    const std::vector<DialogPreset>& presets() const { return presets_; }  // one per showing
    int shown() const { return static_cast<int>(presets_.size()); }
    QWidget* lastOwner() const { return lastOwner_; }

private:
    struct Answer {
        enum Kind { Confirm, Cancel, Fail } kind = Cancel;
        DialogChoice choice;
    };
    std::deque<Answer> answers_;
    std::vector<DialogPreset> presets_;
    QWidget* lastOwner_ = nullptr;
    PrintDialogSeam* previous_ = nullptr;
};

}  // namespace kv::print
