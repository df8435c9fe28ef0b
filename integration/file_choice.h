#pragma once
// The folder and file choice of the integration windows: a list of drives (on this platform
// the roots and the user's folders), the sub-folders of the current folder and its "*.csv"
// files. A click in the file list, or Return or Space on its current file, chooses the file.

#include <QGroupBox>
#include <QString>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kv::integration {

class FileChoice : public QGroupBox {
    Q_OBJECT
public:
    explicit FileChoice(QWidget* parent = nullptr);

    // The folder the lists show (chemin_txt).
    QString folder() const { return folder_; }
    void setFolder(const QString& folder);

    std::function<void(const QString& fileName)> onFile;  // File1 chosen: the file name
    std::function<void()> onCancel;                      // cmdannule

    QComboBox* Drive1 = nullptr;
    QListWidget* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QPushButton* cmdannule = nullptr;
    QLabel* folderLabel = nullptr;  // the folder the lists show

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseFile(QListWidgetItem* item);
    void Drive1_Change();
    void Dir1_Click();
    QString folder_;
};

// The folder a choice opens on: the user's folder when it exists, else the home folder.
QString start_folder(const QString& userFolder);

// Frame3 of the integration windows: the chosen file and the database about to be written,
// named before the run, and the button that starts it. `wrapNames` lets long names run on
// several lines.
struct RunFrame {
    QGroupBox* frame = nullptr;
    QLabel *fileHead = nullptr, *file = nullptr, *databaseHead = nullptr, *database = nullptr;
    QPushButton* start = nullptr;
};
RunFrame make_run_frame(bool wrapNames);

}  // namespace kv::integration
