#pragma once
// File and folder pickers, behind one seam so that tests can answer them.

#include <QString>

class QWidget;

namespace kv::ui {

class PickerSeam {
public:
    virtual ~PickerSeam() = default;
    // Empty result = cancelled.
    virtual QString openFile(QWidget* owner, const QString& caption, const QString& folder,
                             const QString& filter) = 0;
    virtual QString saveFile(QWidget* owner, const QString& caption, const QString& folder,
                             const QString& filter) = 0;
    virtual QString folder(QWidget* owner, const QString& caption, const QString& start) = 0;
};

PickerSeam* set_picker_seam(PickerSeam* seam);  // nullptr: the Qt dialogs; returns the previous
PickerSeam* picker_seam();

QString pick_open_file(QWidget* owner, const QString& caption, const QString& folder = QString(),
                       const QString& filter = QString());
QString pick_save_file(QWidget* owner, const QString& caption, const QString& folder = QString(),
                       const QString& filter = QString());
QString pick_folder(QWidget* owner, const QString& caption, const QString& start = QString());

}  // namespace kv::ui
