/*
 * Turns the stored output path into a PDF printer, makes it current, and later moves the finished
 * file to its final name. The printer keeps the path it was made with, while saveAs() reads the
 * setting again, so "Output" must not change between writeSettings() and saveAs(). The shared
 * pointer keeps pageCount() answering after another printer becomes current.
 */
#include "platform/pdf/pdf_driver.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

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
    return print::Printer::makePdf(file.absoluteFilePath(), printerName(), print::PdfFile::Document);
}

print::Printer& PdfDriver::writeSettings() {
    // makePrinter() throws before the assignment, so a bad path leaves the earlier printer in
    // place and current.
    printer_ = makePrinter();
    print::set_current_printer(printer_);
    return *printer_;
}

// Also 0 after killDoc(), which resets the count.
int PdfDriver::pageCount() const { return printer_ ? printer_->lastDocumentPages() : 0; }

void PdfDriver::removeLeftover() const {
    const QString output = value(QStringLiteral("Output"));
    if (!output.trimmed().isEmpty() && QFileInfo(output).isFile()) QFile::remove(output);
}

bool PdfDriver::saveAs(const QString& finalPath) {
    const QString output = value(QStringLiteral("Output"));
    // With no pages, a file at this path can only mislead, so it goes.
    if (pageCount() == 0) {
        removeLeftover();
        return false;
    }
    const QFileInfo work(output);
    // The page count outlives a successful rename, so a second saveAs() to another name arrives
    // here and throws.
    if (!work.isFile())
        throw print::PrintError(
            print::err::PdfUnavailable,
            QStringLiteral("Sortie PDF indisponible : le fichier « %1 » n'existe plus.").arg(output));
    // Compares absolute path text, without resolving links or ignoring case.
    if (QFileInfo(finalPath).absoluteFilePath() == work.absoluteFilePath()) return true;
    // One rename, which replaces a file of the final name: never a copy of the work file.
    std::error_code ec;
    // The ec overload reports failure without throwing, so it can become a PrintError below.
    std::filesystem::rename(std::filesystem::path(work.absoluteFilePath().toStdU16String()),
                            std::filesystem::path(QFileInfo(finalPath).absoluteFilePath().toStdU16String()),
                            ec);
    if (ec)
        throw print::PrintError(
            print::err::PdfUnavailable,
            QStringLiteral("Impossible d'enregistrer le fichier PDF « %1 » : %2")
                .arg(finalPath, QString::fromLocal8Bit(ec.message().c_str())));
    return true;
}

}  // namespace kv::pdf
