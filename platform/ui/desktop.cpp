#include "platform/ui/desktop.h"

#include "platform/ui/waiting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QTranslator>
#include <map>

namespace kv::ui {
namespace {

// The theme the setup installs, with the classic freedesktop names in bitmap sizes.
const QString kInstalledTheme = QStringLiteral("Tango");

class ReturnPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        // Only the push and picture buttons: a check box or an option keeps Space.
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
            return false;
        if (!button->isEnabled() || !button->isVisible()) return false;
        if (key->isAutoRepeat()) return true;
        button->click();
        return true;
    }
};

// Return in a box of a question panel presses the panel's validating button; in a panel whose
// button shows only once the entry allows it, Return before that moves on as Tab does.
class ReturnValidates : public QObject {
public:
    ReturnValidates(QObject* parent, QPushButton* button, bool movesOn = false)
        : QObject(parent), button_(button), movesOn_(movesOn) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        if (!button_ || !button_->isEnabled() || !button_->isVisible()) {
            if (!movesOn_ || !watched->isWidgetType()) return false;
            if (key->isAutoRepeat()) return true;
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(watched, &tab);
            return true;
        }
        if (key->isAutoRepeat()) return true;
        button_->setFocus(Qt::OtherFocusReason);
        // The lost-focus rule of the box may have hidden or disabled the button, or refused
        // the box's value and taken the focus back into it: the refusal is said once, and the
        // button is not pressed over it.
        auto* box = qobject_cast<QWidget*>(watched);
        if (box && box->window()->focusWidget() == box) return true;
        if (button_ && button_->isEnabled() && button_->isVisible()) button_->click();
        return true;
    }

private:
    QPointer<QPushButton> button_;
    bool movesOn_;
};

}  // namespace

void return_presses(QWidget* panel, QPushButton* button) {
    button->setDefault(true);
    for (QLineEdit* box : panel->findChildren<QLineEdit*>()) box->installEventFilter(new ReturnValidates(box, button));
}

void return_presses_in(QLineEdit* box, QPushButton* button) {
    box->installEventFilter(new ReturnValidates(box, button));
}

void return_moves_on_or_presses(QWidget* panel, QPushButton* button) {
    button->setDefault(true);
    for (QLineEdit* box : panel->findChildren<QLineEdit*>())
        box->installEventFilter(new ReturnValidates(box, button, true));
}

void return_moves_on(QLineEdit* box) { box->installEventFilter(new ReturnValidates(box, nullptr, true)); }

bool load_french_translation(QApplication& app) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool loaded = false;
    for (const char* catalogue : {"qtbase_fr", "qt_fr"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(catalogue), folder)) {
            QCoreApplication::installTranslator(translator);
            loaded = true;
            break;  // qt_fr only gathers qtbase_fr and the other modules: one is enough
        }
        delete translator;
    }
    return loaded;
}

void press_buttons_on_return(QApplication& app) {
    static const char* const kMarker = "kv_return_presses_buttons";
    if (app.property(kMarker).toBool()) return;
    app.setProperty(kMarker, true);
    app.installEventFilter(new ReturnPressesButtons(&app));
}

void use_icon_theme() {
    // The desktop's platform plugin names the icon folders; without one (offscreen, a bare
    // window manager) the standard data folders are searched too.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                        QStringLiteral("icons"),
                                                        QStandardPaths::LocateDirectory))
        if (!paths.contains(dir)) paths << dir;
    QIcon::setThemeSearchPaths(paths);
    const QString current = QIcon::themeName();
    if (current.isEmpty() || current == QLatin1String("hicolor")) QIcon::setThemeName(kInstalledTheme);
    else QIcon::setFallbackThemeName(kInstalledTheme);
}

QIcon theme_icon(const QString& name, QStyle::StandardPixmap fallback) {
    if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
    return QApplication::style()->standardIcon(fallback);
}

void picture_button(QAbstractButton* button, Picture picture, const QString& caption) {
    struct Drawn {
        const char* theme;
        QStyle::StandardPixmap style;
    };
    static const std::map<Picture, Drawn> kPictures{
        {Picture::Add, {"document-new", QStyle::SP_FileIcon}},
        {Picture::Edit, {"accessories-text-editor", QStyle::SP_FileDialogDetailedView}},
        {Picture::Delete, {"edit-delete", QStyle::SP_TrashIcon}},
        {Picture::Print, {"document-print", QStyle::SP_FileDialogContentsView}},
        {Picture::Export, {"x-office-spreadsheet", QStyle::SP_FileDialogListView}},
        {Picture::Quit, {"system-log-out", QStyle::SP_DialogCloseButton}},
        {Picture::View, {"edit-find", QStyle::SP_FileDialogContentsView}},
        {Picture::Catalogue, {"x-office-address-book", QStyle::SP_DirOpenIcon}},
        {Picture::Copy, {"edit-copy", QStyle::SP_FileLinkIcon}},
        {Picture::Validate, {"dialog-ok-apply", QStyle::SP_DialogApplyButton}},
        {Picture::Cancel, {"edit-undo", QStyle::SP_DialogCancelButton}},
        {Picture::AddUser, {"contact-new", QStyle::SP_FileDialogNewFolder}},
        {Picture::AddLine, {"list-add", QStyle::SP_ArrowDown}},
        {Picture::RemoveLine, {"list-remove", QStyle::SP_ArrowUp}},
        {Picture::Follow, {"go-jump", QStyle::SP_ArrowForward}},
    };
    const Drawn& drawn = kPictures.at(picture);
    button->setText(QString());
    button->setIcon(theme_icon(QString::fromLatin1(drawn.theme), drawn.style));
    button->setIconSize(QSize(32, 32));
    // A picture keeps its size: the caption beside it takes the room of the row.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setToolTip(caption);
    button->setAccessibleName(caption);
}

void install_desktop_conventions(QApplication& app) {
    load_french_translation(app);
    press_buttons_on_return(app);
    use_icon_theme();
    show_waits();
}

}  // namespace kv::ui
