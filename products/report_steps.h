#pragma once
// Steps the report windows of the products share (inventory, delivery index, stock rotation,
// product listing): the printer dialog of a print run and the end of a spreadsheet extraction.

#include <QString>
#include <utility>
#include <vector>

class QBoxLayout;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kv::products {

// The option buttons of one group, named group_index, added to `layout`; `checked` ticked.
QButtonGroup* option_group(QGroupBox* frame, const QString& group, const std::vector<std::pair<int, QString>>& choices,
                           int checked, QBoxLayout* layout);

// The reference criterion of the unit reports (Frame3): one reference, a range of references
// or all of them (Option2, all ticked), the box of one reference (Frame4) and the boxes of the
// range (Frame5), each with the button of its article picker. The window shows the frame of
// the option chosen.
struct ReferenceCriterion {
    QGroupBox *frame = nullptr, *one = nullptr, *range = nullptr;
    QButtonGroup* option = nullptr;
    QPushButton *Cmdref = nullptr, *cmddebref = nullptr, *cmdfinref = nullptr;
    QLineEdit *txtref = nullptr, *txtdebref = nullptr, *txtfinref = nullptr;
};
ReferenceCriterion make_reference_criterion(QWidget* parent);

// The printer dialog of a print run, the error state cleared first. A cancelled dialog closes
// `window` and gives false.
bool choose_report_printer(QWidget* window);

// The end of a spreadsheet extraction made under the busy pointer: a file that could not be
// written is reported (error 75 with `error`); a written one is announced ("FICHIER <path>TERMINE"),
// then `note` when there is one, then the file is opened in the spreadsheet program ("Acces
// Excel impossible" and the reason when it cannot be). The pointer is set back either way.
void end_extraction(bool written, const QString& path, const QString& error, const QString& note = QString());

}  // namespace kv::products
