/*
 * Sends file and folder questions to one replaceable object. The pick functions ask picker_seam()
 * again at each call, so a newly installed seam answers from the next pick on; with none
 * installed, Qt's static file dialogs do.
 */
#include "platform/ui/pickers.h"

#include <QFileDialog>

namespace kv::ui {
namespace {

class QtPickerSeam : public PickerSeam {
public:
    QString openFile(QWidget* owner, const QString& caption, const QString& folder,
                     const QString& filter) override {
        return QFileDialog::getOpenFileName(owner, caption, folder, filter);
    }
    QString saveFile(QWidget* owner, const QString& caption, const QString& folder,
                     const QString& filter) override {
        return QFileDialog::getSaveFileName(owner, caption, folder, filter);
    }
    QString folder(QWidget* owner, const QString& caption, const QString& start) override {
        return QFileDialog::getExistingDirectory(owner, caption, start);
    }
};

QtPickerSeam g_qtPickers;
PickerSeam* g_pickers = nullptr;

}  // namespace

// Only the raw pointer is kept, so a seam must stay alive while installed. Passing the returned
// value back restores the earlier state, also when it is null, which stands for the Qt dialogs.
PickerSeam* set_picker_seam(PickerSeam* seam) {
    PickerSeam* previous = g_pickers;
    g_pickers = seam;
    return previous;
}
PickerSeam* picker_seam() { return g_pickers ? g_pickers : &g_qtPickers; }

QString pick_open_file(QWidget* owner, const QString& caption, const QString& folder,
                       const QString& filter) {
    return picker_seam()->openFile(owner, caption, folder, filter);
}
QString pick_save_file(QWidget* owner, const QString& caption, const QString& folder,
                       const QString& filter) {
    return picker_seam()->saveFile(owner, caption, folder, filter);
}
QString pick_folder(QWidget* owner, const QString& caption, const QString& start) {
    return picker_seam()->folder(owner, caption, start);
}

}  // namespace kv::ui
