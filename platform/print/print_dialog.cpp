#include "platform/print/print_dialog.h"

#include "platform/print/printer.h"

#include <QDir>
#include <QPageLayout>
#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace kv::print {
namespace {

QPrinter::DuplexMode qt_duplex(int mode) {
    switch (mode) {
    case 2: return QPrinter::DuplexLongSide;
    case 3: return QPrinter::DuplexShortSide;
    default: return QPrinter::DuplexNone;
    }
}

int our_duplex(QPrinter::DuplexMode mode) {
    switch (mode) {
    case QPrinter::DuplexLongSide:
    case QPrinter::DuplexAuto: return 2;
    case QPrinter::DuplexShortSide: return 3;
    default: return 1;
    }
}

// The standard dialog over the installed printers and Qt's own PDF file printer, so that a
// workstation without any printer can still print to a file. It chooses a printer or a file,
// the copies, the duplex mode and the orientation; it offers no page range, which no print
// run reads. The flags of the standard dialog (0) are the only ones the windows pass.
class QtPrintDialogSeam : public PrintDialogSeam {
public:
    std::optional<DialogChoice> show(QWidget* owner, const DialogPreset& preset) override {
        QPrinterInfo device = QPrinterInfo::printerInfo(preset.device_name);
        if (device.isNull()) device = QPrinterInfo::defaultPrinter();
        QPrinter printer(device, QPrinter::HighResolution);
        if (device.isNull()) {
            // No printer at all: the file printer is the one offered.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(default_pdf_file());
        }
        printer.setPageOrientation(preset.orientation == 2 ? QPageLayout::Landscape
                                                           : QPageLayout::Portrait);
        if (preset.duplex) printer.setDuplex(qt_duplex(*preset.duplex));

        // A window that asks for its printer while it loads is not shown yet: the dialog stands
        // over the window in front instead, so that the window is not made a native window
        // before it is placed (the window manager would then place it by its client area, its
        // caption over the main menu bar).
        QWidget* parent = owner && owner->isVisible() ? owner : QApplication::activeWindow();
        QPrintDialog dialog(&printer, parent);
        configure_print_dialog(dialog);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return choice_of(printer);
    }
};

PrintDialogSeam* g_seam = nullptr;

}  // namespace

QString default_pdf_file() {
    return QDir(QDir::homePath()).filePath(QStringLiteral("impression.pdf"));
}

void configure_print_dialog(QPrintDialog& dialog) {
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
}

DialogChoice choice_of(const QPrinter& printer) {
    DialogChoice choice;
    choice.copies = printer.copyCount();
    choice.duplex = our_duplex(printer.duplex());
    choice.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        choice.output_file = printer.outputFileName();
        choice.device_name = QStringLiteral("PDF");
    } else {
        choice.device_name = printer.printerName();
    }
    return choice;
}

void set_print_dialog_seam(PrintDialogSeam* seam) { g_seam = seam; }

PrintDialogSeam& print_dialog_seam() {
    static QtPrintDialogSeam qt;
    return g_seam ? *g_seam : qt;
}

std::optional<DialogChoice> show_print_dialog(QWidget* owner, const DialogPreset& preset) {
    return print_dialog_seam().show(owner, preset);
}

ScriptedPrintDialog::ScriptedPrintDialog() : previous_(g_seam) { g_seam = this; }

ScriptedPrintDialog::~ScriptedPrintDialog() { g_seam = previous_; }

void ScriptedPrintDialog::confirm(const DialogChoice& choice) {
    answers_.push_back({Answer::Confirm, choice});
}

void ScriptedPrintDialog::confirm(const QString& device, int copies, int duplex, int orientation) {
    confirm(DialogChoice{device, copies, duplex, orientation});
}

void ScriptedPrintDialog::confirmFile(const QString& pdfFile, int copies, int orientation) {
    DialogChoice choice{QStringLiteral("PDF"), copies, 1, orientation};
    choice.output_file = pdfFile;
    confirm(choice);
}

void ScriptedPrintDialog::cancel() { answers_.push_back({Answer::Cancel, {}}); }
void ScriptedPrintDialog::fail() { answers_.push_back({Answer::Fail, {}}); }

std::optional<DialogChoice> ScriptedPrintDialog::show(QWidget* owner, const DialogPreset& preset) {
    presets_.push_back(preset);
    lastOwner_ = owner;
    if (answers_.empty()) return std::nullopt;
    const Answer a = answers_.front();
    answers_.pop_front();
    switch (a.kind) {
    case Answer::Confirm: return a.choice;
    case Answer::Fail:
        throw PrintError(err::PrinterError,
                         QStringLiteral("La boîte de dialogue d'impression ne peut s'ouvrir."));
    default: return std::nullopt;
    }
}

}  // namespace kv::print
