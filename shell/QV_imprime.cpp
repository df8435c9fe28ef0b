#include "shell/QV_imprime.h"

#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "shell/QV_variable.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <memory>
#include <optional>

namespace kv {

void choix_imprimante(QWidget* owner, int16_t flags) {
    const std::shared_ptr<print::Printer> handle = print::current_printer_handle();
    print::Printer& current = *handle;

    print::DialogPreset preset;
    QString currentName;
    try {
        currentName = current.deviceName();
        preset.device_name = currentName;
        preset.driver_name = current.driverName();
        preset.port = current.port();
    } catch (const print::PrintError&) {
        // No printer installed: the dialog opens on what it offers, a PDF file among them.
    }
    // The orientation the run asked for, printer or not: a landscape run stays landscape on
    // the printer or the PDF file chosen in the dialog.
    preset.orientation = current.orientation();
    try {
        preset.duplex = current.duplex();
    } catch (const print::PrintError&) {
        // A printer that reports no duplex mode: the dialog is preset without one.
    }
    preset.flags = flags;

    std::optional<print::DialogChoice> choice;
    try {
        choice = print::show_print_dialog(owner, preset);
    } catch (const std::exception&) {
        choice.reset();  // a dialog that cannot be shown counts as a cancel
    }

    if (!choice) {
        set_error(print::err::Cancel, QStringLiteral("Impression annulée."));
        gv().imp_ok = QStringLiteral("O");
        return;
    }
    // A confirmed dialog leaves no error behind, so that a cancel of an earlier run is not
    // read as a cancel of this one.
    clear_error();

    // The device name is the text before the first NUL of the device settings.
    QString chosen = choice->device_name;
    const qsizetype nul = chosen.indexOf(QChar(u'\0'));
    if (nul >= 0) chosen.truncate(nul);
    chosen = chosen.toUpper();

    if (!choice->output_file.isEmpty()) {
        // A PDF file chosen as the printer: the next documents are written to that file.
        print::set_current_printer(print::Printer::makePdf(choice->output_file));
    } else if (chosen != currentName) {
        // Every installed printer whose name matches becomes current in turn: the last one
        // that matches is current at the end. None matching: the current printer stays.
        std::optional<print::PrinterInfo> match;
        for (const auto& info : print::installed_printers())
            if (info.device_name.toUpper() == chosen) match = info;
        if (match) print::set_current_printer(print::open_printer(*match));
    }

    // Each setting on its own: a value the printer refuses is skipped, the next is still set.
    print::Printer& target = print::current_printer();
    try {
        target.setCopies(choice->copies);
    } catch (const print::PrintError&) {
    }
    try {
        target.setDuplex(choice->duplex);
    } catch (const print::PrintError&) {
    }
    try {
        target.setOrientation(choice->orientation);
    } catch (const print::PrintError&) {
    }

    gv().imp_ok = QStringLiteral("O");
}

namespace {
// Prints the text on the row y between left and right, in a smaller size when the room does
// not hold it, right-aligned or from the left; the size is put back after.
void print_within(print::Printer& p, double left, double right, double y, const QString& text, bool alignRight,
                  double smallest = 5) {
    // Room between the rules, less a small gap beside each.
    constexpr double kGap = 40;
    const double size = p.fontSize();
    double s = size;
    while (s > smallest && p.textWidth(text) > right - left - kGap) {
        s -= 0.5;
        p.setFontSize(s);
    }
    // Still too wide in the smallest size: the text is cut at the column's edge.
    QString shown = text;
    while (shown.size() > 1 && p.textWidth(shown) > right - left - kGap) shown.chop(1);
    p.setCurrentX(alignRight ? right - p.textWidth(shown) : left);
    p.setCurrentY(y);
    p.printInline(shown);
    if (s != size) p.setFontSize(size);
}
}  // namespace

void print_right_within(print::Printer& p, double left, double right, double y, const QString& text) {
    print_within(p, left, right, y, text, true);
}

void print_left_within(print::Printer& p, double left, double right, double y, const QString& text, double smallest) {
    print_within(p, left, right, y, text, false, smallest);
}

QString rule_within(const print::Printer& p, double x, int chars, QChar c) {
    QString rule(std::max(chars, 0), c);
    while (!rule.isEmpty() && x + p.textWidth(rule) > p.scaleWidth()) rule.chop(1);
    return rule;
}

}  // namespace kv
