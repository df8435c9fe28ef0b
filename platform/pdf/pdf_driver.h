#pragma once
// The PDF printer: points the next print job at a named PDF file. A window sets the output
// file (and the driver's other settings, which have no effect here: the file is always
// overwritten, nothing is shown or remembered), then writeSettings() makes a printer that
// writes to that file the current printer; the job runs through it as on any printer, and
// the file is complete when endDoc() returns. pageCount() then gives the pages of the job.
//
//     kv::pdf::PdfDriver pdf;
//     pdf.setValue("Output", QDir(folder).filePath("myfile.pdf"));
//     kv::print::Printer& p = pdf.writeSettings();
//     ... print ...
//     p.endDoc();
//     int pages = pdf.pageCount();
//     pdf.saveAs(QDir(folder).filePath(name_made_from(pages)));   // when the name needs the pages

#include "platform/print/printer.h"

#include <QMap>
#include <QString>
#include <memory>

namespace kv::pdf {

class PdfDriver {
public:
    // The device name of the PDF printer.
    static QString printerName();

    // Settings by key, the keys compared without regard to case. "Output" is the file the next
    // job writes; other keys are kept and have no effect.
    void setValue(const QString& key, const QString& value);
    QString value(const QString& key) const;

    // A printer writing to the output file. PrintError PdfUnavailable (1000) when no output file
    // is set or its folder does not exist.
    std::unique_ptr<print::Printer> makePrinter() const;
    // Makes such a printer the current printer (it stays current after the job) and returns it.
    print::Printer& writeSettings();

    // Pages of the last job ended on the printer of writeSettings() (0 before any).
    int pageCount() const;

    // Gives the file of the last job its final name, once the job has ended and the file is
    // complete: the output file is renamed in one step (a file of that name is replaced), so
    // nobody ever finds a half-written file under the final name. Returns false when the job
    // printed nothing: no file is written then and a leftover output file is removed.
    // PrintError PdfUnavailable when the file cannot be renamed or was already given a name.
    bool saveAs(const QString& finalPath);
    // Removes an output file left by an earlier job that was never given its final name.
    void removeLeftover() const;

private:
    QMap<QString, QString> settings_;  // keys in lower case
    std::shared_ptr<print::Printer> printer_;
};

}  // namespace kv::pdf
