/*
 * Lets the operator walk through drives and folders to a CSV file, and builds the frame that names
 * the chosen file and the target database before a run. A move in the drive list or the folder
 * list ends in setFolder, which stores the cleaned path in folder_, refills both lists from it and
 * brings the drive list back in line. A chosen file leaves through onFile as a bare name, so the
 * receiver joins it to folder() to get a path. onFile and onCancel may stay unset: they are tested
 * before they are called.
 */
#include "integration/file_choice.h"

#include "data/installation.h"
#include "platform/ui/widgets.h"
#include "shell/QV_variable.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

namespace kv::integration {

FileChoice::FileChoice(QWidget* parent) : QGroupBox(QStringLiteral("Sélection du chemin d'acces à vos données"), parent) {
    setObjectName(QStringLiteral("Frame1"));
    auto* v = new QVBoxLayout(this);
    Drive1 = new QComboBox;
    Drive1->setObjectName(QStringLiteral("Drive1"));
    for (const QFileInfo& d : QDir::drives()) Drive1->addItem(d.absoluteFilePath());
    // The home folder usually lies under one of the roots listed before it, which is why setFolder
    // looks for the longest match.
    Drive1->addItem(QDir::homePath());
    v->addWidget(Drive1);
    folderLabel = new QLabel;
    folderLabel->setObjectName(QStringLiteral("folderLabel"));
    folderLabel->setWordWrap(true);
    v->addWidget(folderLabel);
    auto* lists = new QHBoxLayout;
    Dir1 = new QListWidget;
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1 = new QListWidget;
    File1->setObjectName(QStringLiteral("File1"));
    lists->addWidget(Dir1, 1);
    lists->addWidget(File1, 1);
    v->addLayout(lists, 1);
    cmdannule = new QPushButton(QStringLiteral("Quitter"));
    cmdannule->setObjectName(QStringLiteral("cmdannule"));
    v->addWidget(cmdannule, 0, Qt::AlignRight);
    // activated comes from the user's choice only, so the setCurrentIndex in setFolder does not
    // call back into Drive1_Change.
    connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
    connect(Dir1, &QListWidget::itemActivated, this, [this] { Dir1_Click(); });
    connect(Dir1, &QListWidget::itemClicked, this, [this] { Dir1_Click(); });
    // A file is chosen by the mouse or by the keyboard: Return (the list's activation) or Space
    // on the current file. Where the style activates an item on a single click, the click is
    // that activation and is not taken twice.
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!File1->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, File1)) chooseFile(item);
    });
    connect(File1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { chooseFile(item); });
    // Space does not activate an item of a list widget, so the key is caught here before the list
    // handles it.
    File1->installEventFilter(this);
    connect(cmdannule, &QPushButton::clicked, this, [this] {
        if (onCancel) onCancel();
    });
}

void FileChoice::setFolder(const QString& folder) {
    // Kept before folder_ is overwritten: the row to select at the end depends on the folder just
    // left.
    const QString left = folder_;
    // Cleaning resolves the ".." that Dir1_Click appends: "/data/in/.." becomes "/data".
    folder_ = QDir::cleanPath(folder);
    Dir1->clear();
    File1->clear();
    QDir d(folder_);
    // Inside the installation the folder is named from it: the machine's own path is no one's
    // business.
    folderLabel->setText(data::shown_path(gv().chemin_app, folder_));
    // The drive list shows the root (or home folder) the folder lies under.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < Drive1->count(); ++i) {
        const QString root = QDir::cleanPath(Drive1->itemText(i));
        // The slash is added so that "/home/kv" does not match "/home/kv2"; a root such as "/"
        // already ends with one.
        const bool under = folder_ == root || folder_.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
        // The longest root wins: for "/home/kv/files", the entry "/home/kv" (8 characters) beats
        // "/" (1).
        if (under && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    // A folder under none of the entries leaves the drive list as it was.
    if (best >= 0) Drive1->setCurrentIndex(best);
    if (!d.isRoot()) Dir1->addItem(QStringLiteral(".."));
    for (const QString& sub : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        Dir1->addItem(sub);
    for (const QString& f : d.entryList({QStringLiteral("*.csv"), QStringLiteral("*.CSV")}, QDir::Files,
                                        QDir::Name | QDir::IgnoreCase))
        File1->addItem(f);
    // Each list has a current row, so that the keyboard has a place to start from and the focus
    // shows: the folder just left when going up, the first row otherwise.
    int row = Dir1->count() > 0 ? 0 : -1;
    // Going up from "/data/in" to "/data", the parent of the folder left equals the new folder,
    // and the row "in" is selected in place of row 0.
    if (!left.isEmpty() && QDir::cleanPath(QFileInfo(left).absolutePath()) == folder_) {
        const auto found = Dir1->findItems(QFileInfo(left).fileName(), Qt::MatchExactly);
        if (!found.isEmpty()) row = Dir1->row(found.front());
    }
    if (row >= 0) Dir1->setCurrentRow(row);
    // Making a row current is neither a click nor an activation, so no file is chosen by it.
    if (File1->count() > 0) File1->setCurrentRow(0);
}

void FileChoice::chooseFile(QListWidgetItem* item) {
    if (item && onFile) onFile(item->text());
}

bool FileChoice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == File1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Space with a modifier, or with no current file, goes on to the base class and keeps its
        // usual effect.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && File1->currentItem()) {
            chooseFile(File1->currentItem());
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void FileChoice::Drive1_Change() { setFolder(Drive1->currentText()); }

void FileChoice::Dir1_Click() {
    QListWidgetItem* item = Dir1->currentItem();
    // The click or activation has already made its row the current one; without a current row the
    // folder stays.
    if (!item) return;
    setFolder(QDir(folder_).filePath(item->text()));
}

QString start_folder(const QString& userFolder) {
    // An empty path makes QDir stand for the working directory, which exists, so emptiness needs
    // its own test.
    return QDir(userFolder).exists() && !userFolder.isEmpty() ? userFolder : QDir::homePath();
}

// The frame is created without a parent, so the caller must place it in a window, which then owns
// it. The labels hold design texts until the caller sets the real names, and the start button is
// connected to nothing here.
RunFrame make_run_frame(bool wrapNames) {
    RunFrame r;
    r.frame = new QGroupBox;
    r.frame->setObjectName(QStringLiteral("Frame3"));
    auto* c = new QVBoxLayout(r.frame);
    r.fileHead = ui::make_label(QStringLiteral("Label3"), QStringLiteral("Nous allons intégrer le fichier :"), nullptr);
    r.file = ui::make_label(QStringLiteral("lbl_fic_name"), QStringLiteral("nom du fichier sélectionné"), nullptr);
    r.databaseHead =
        ui::make_label(QStringLiteral("Label4"), QStringLiteral("Nous allons regénérer la base de données "), nullptr);
    r.database = ui::make_label(QStringLiteral("lbl_bdd_name"), QStringLiteral("nom de la base de données"), nullptr);
    for (QLabel* name : {r.file, r.database}) name->setWordWrap(wrapNames);
    r.start = ui::make_button(QStringLiteral("cmdvalide_integration"), QStringLiteral("Lancer l'intégration"), nullptr);
    for (QLabel* l : {r.fileHead, r.file, r.databaseHead, r.database}) c->addWidget(l);
    c->addWidget(r.start, 0, Qt::AlignRight);
    return r;
}

}  // namespace kv::integration
