#pragma once
// Steps the report windows of the products share (inventory, delivery index, stock rotation,
// product listing): the printer dialog of a print run and the end of a spreadsheet extraction.

#include <QString>

class QWidget;

namespace kv::products {

// The printer dialog of a print run, the error state cleared first. A cancelled dialog closes
// `window` and gives false.
bool choose_report_printer(QWidget* window);

// The end of a spreadsheet extraction made under the busy pointer: a file that could not be
// written is reported (error 75 with `error`); a written one is announced ("FICHIER <path>TERMINE"),
// then `note` when there is one, then the file is opened in the spreadsheet program ("Acces
// Excel impossible" and the reason when it cannot be). The pointer is set back either way.
void end_extraction(bool written, const QString& path, const QString& error, const QString& note = QString());

}  // namespace kv::products
