#include "platform/pdf/pdf_driver.h"

#include <QFileInfo>

namespace kv::pdf {

QString PdfDriver::printerName() { return QStringLiteral("KORVALIS PDF"); }

void PdfDriver::setValue(const QString& key, const QString& value) {
    settings_.insert(key.toLower(), value);
}

QString PdfDriver::value(const QString& key) const { return settings_.value(key.toLower()); }

std::unique_ptr<print::Printer> PdfDriver::makePrinter() const {
    const QString output = value(QStringLiteral("Output"));
    if (output.trimmed().isEmpty())
        throw print::PrintError(print::err::PdfUnavailable,
                                QStringLiteral("Sortie PDF indisponible : aucun fichier de sortie."));
    const QFileInfo file(output);
    if (!file.absoluteDir().exists())
        throw print::PrintError(
            print::err::PdfUnavailable,
            QStringLiteral("Sortie PDF indisponible : le dossier « %1 » n'existe pas.")
                .arg(file.absolutePath()));
    if (file.isDir())
        throw print::PrintError(
            print::err::PdfUnavailable,
            QStringLiteral("Sortie PDF indisponible : « %1 » est un dossier.").arg(output));
    return print::Printer::makePdf(file.absoluteFilePath(), printerName());
}

print::Printer& PdfDriver::writeSettings() {
    printer_ = makePrinter();
    print::set_current_printer(printer_);
    return *printer_;
}

int PdfDriver::pageCount() const { return printer_ ? printer_->lastDocumentPages() : 0; }

}  // namespace kv::pdf
