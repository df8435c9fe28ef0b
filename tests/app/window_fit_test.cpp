// The windows as an operator meets them on the demo company, on a 1280 x 800 screen: each one
// opened through the menu fits the screen, shows its labels and bound boxes whole, keeps its
// size while its entry frames come and go, and has no blank picture button; the standard
// buttons speak French and Return presses the focused button.
#include "app/demo.h"
#include "app/windows.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/ui/messages.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"
#include "shell/window_registry.h"
#include "tests/support/support.h"
#include "tests/support/window_walk.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <cstdlib>

using namespace kv::test;

namespace {

// The login doubles as the profile name in failure messages and screenshot names. The members only
// point to characters, so an Account has to be built from string literals or other text that
// outlives it.
struct Account {
    const char* login;
    const char* password;
};

// The demo is created once for the whole suite, so anything a test saves in its folder is still
// there for the tests that follow. The main window belongs to each test, while the other windows
// live in the process-wide registry, which is emptied after every test.
class DemoWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QTemporaryDir removes its directory when it is deleted, which is why it is held by
        // pointer until the end of the suite instead of in a local variable.
        dir_ = new QTemporaryDir;
        folder_ = dir_->path() + "/demo";
        kv::app::create_demo(folder_);
        kv::app::register_windows();
        // Saving a picture does not create missing folders, and the result of save() is not
        // checked: without this line the screenshots would be missing with no failure to show it.
        QDir().mkpath("/tmp/shots");
    }
    static void TearDownTestSuite() {
        // The windows are closed before the directory goes, so that none is left open on a demo
        // that has been deleted.
        kv::WindowRegistry::instance().closeAll();
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override { reset_context(); }
    // This runs after the test body, when the main window held in the test's local variable is
    // already destroyed. It also runs when an ASSERT has left the test early, so no window leaks
    // into the next test.
    void TearDown() override { kv::WindowRegistry::instance().closeAll(); }

    // The main window of the demo, signed in.
    std::unique_ptr<kv::shell::QV_menu> signIn(const Account& a) {
        // The caller owns the main window and must keep the pointer for as long as it works with
        // the menu: a discarded result would destroy the window at once. Sign-in happens before
        // show(), so the window first appears in its signed-in state, and processEvents() lets it
        // be laid out.
        auto menu = std::make_unique<kv::shell::QV_menu>(folder_);
        sign_in_at(menu.get(), a.login, a.password);
        menu->show();
        QApplication::processEvents();
        return menu;
    }

    static QTemporaryDir* dir_;
    static QString folder_;
};
QTemporaryDir* DemoWindows::dir_ = nullptr;
QString DemoWindows::folder_;

// What is cut or blank in the window as it is shown now.
QStringList what_is_cut(QWidget* window) {
    // Three passes, over labels, text boxes and buttons, each add one line per fault; an empty
    // list means that nothing was found. The measures are those of the current layout, so callers
    // let pending events settle first.
    QStringList problems;
    for (QLabel* l : window->findChildren<QLabel*>()) {
        // isVisibleTo() asks whether the widget shows once the window does, so controls in a
        // hidden frame are left out; they are checked when an entry brings their frame up. Inner
        // parts of a composite control are skipped as well.
        if (!l->isVisibleTo(window) || part_of_a_control(l, window)) continue;
        // The size hint is compared only for plain one-line text. A wrapped label can trade width
        // for height, a picture label has no text to cut, and a blank one has nothing to show.
        if (l->text().trimmed().isEmpty() || l->wordWrap() || !l->pixmap().isNull()) continue;
        // For a label without wrapping this is the room its whole text takes. With a need of
        // 80x17, a label laid out at 78x17 is reported as "78x17 < 80x17"; an equal size passes.
        const QSize need = l->minimumSizeHint();
        if (l->width() < need.width() || l->height() < need.height())
            problems << QStringLiteral("label %1 « %2 »: %3x%4 < %5x%6")
                            .arg(name_of(l), l->text())
                            .arg(l->width()).arg(l->height()).arg(need.width()).arg(need.height());
    }
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        if (!e->isVisibleTo(window) || part_of_a_control(e, window)) continue;
        // The needed width comes from the shell's own function rather than from a figure kept
        // here, so the test follows any change in how boxes are measured. Height is judged
        // separately, against Qt's minimum hint, and one box can be reported for both.
        const int need = kv::box_width_for(e);
        if (e->height() < e->minimumSizeHint().height())
            problems << QStringLiteral("box %1 squeezed to %2 px high").arg(name_of(e)).arg(e->height());
        if (e->width() < need)
            problems << QStringLiteral("box %1 (%2 characters): %3 < %4")
                            .arg(name_of(e)).arg(e->maxLength()).arg(e->width()).arg(need);
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(window) || part_of_a_control(b, window)) continue;
        // QAbstractButton also covers check boxes and radio buttons; only push buttons and tool
        // buttons go on to the picture check.
        if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b)) continue;
        // A button with text passes whatever its icon. One without text needs both an icon and a
        // tooltip, since the tooltip is then the only place where its caption can be read.
        if (b->text().isEmpty() && (b->icon().isNull() || b->toolTip().isEmpty()))
            problems << QStringLiteral("picture button %1 without an icon or a caption").arg(name_of(b));
    }
    return problems;
}

// Tab inside a frame goes as one reads: the next control is on the same row further right,
// or on a row below.
QStringList tab_order_problems(QWidget* window) {
    // The method first collects the controls that Tab can reach, in focus order, then splits them
    // by frame and compares each control with the one before it in the same frame.
    QStringList problems;
    QList<QWidget*> chain;
    QWidget* w = window;
    // Qt's focus chain is a ring through all the widgets of the window, so the walk ends when it
    // comes back to its starting point. Hidden, disabled and non-Tab widgets are stepped over but
    // not kept.
    do {
        w = w->nextInFocusChain();
        if (w != window && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled() &&
            !part_of_a_control(w, window))
            chain << w;
    } while (w && w != window && chain.size() < 2000);
    // A control belongs to its nearest group box; plain panels in between are passed through. A
    // control in a nested group therefore counts for the inner group only, and one outside any
    // group box resolves to the window, which the loop below does not examine.
    auto frame_of = [](QWidget* c) -> QWidget* {
        for (QWidget* p = c->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<QGroupBox*>(p) || p->isWindow()) return p;
        return nullptr;
    };
    for (QGroupBox* group : window->findChildren<QGroupBox*>()) {
        if (!group->isVisibleTo(window)) continue;
        QList<QWidget*> inside;
        for (QWidget* c : chain)
            if (frame_of(c) == group) inside << c;
        for (int i = 1; i < inside.size(); ++i) {
            // Two controls of one group may sit in different panels, so their own coordinates
            // cannot be compared; mapTo() brings both into the group's.
            const QRect a(inside[i - 1]->mapTo(group, QPoint(0, 0)), inside[i - 1]->size());
            const QRect b(inside[i]->mapTo(group, QPoint(0, 0)), inside[i]->size());
            // Controls of unequal height on one row rarely share the same centre. With heights of
            // 20 and 24 the tolerance is 10: centres 8 apart count as one row, and the second
            // control must start further right; centres 12 apart are two rows, and the second must
            // be the lower one.
            const int tolerance = std::min(a.height(), b.height()) / 2;
            const bool sameRow = std::abs(a.center().y() - b.center().y()) <= tolerance;
            const bool readingOn = sameRow ? b.x() > a.x() : b.center().y() > a.center().y();
            if (!readingOn)
                problems << QStringLiteral("in %1: %2 then %3").arg(name_of(group), name_of(inside[i - 1]),
                                                                    name_of(inside[i]));
        }
    }
    return problems;
}

// The frames of the window that its handlers show during an entry: hidden group boxes and
// hidden panels inside a visible part of the window.
QList<QWidget*> hidden_frames(QWidget* window) {
    QList<QWidget*> frames;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isHidden() || part_of_a_control(w, window)) continue;
        // The exact class is compared because a qobject_cast to QWidget would accept every
        // control. Only a plain QWidget that carries a layout counts as a panel.
        if (!qobject_cast<QGroupBox*>(w) && !(w->layout() && w->metaObject() == &QWidget::staticMetaObject))
            continue;
        // A frame whose parent is not visible is left out: showing it would change nothing on the
        // screen, so the size check would pass without proving anything.
        if (w->parentWidget() && !w->parentWidget()->isVisible()) continue;
        frames << w;
    }
    return frames;
}

// The function returns void because ASSERT_* needs it. A failed ASSERT leaves only this function,
// so the caller's loop still goes on to the next account. The scripted messages, pickers and print
// objects are locals and last for the whole walk.
void check_every_window(const QString& profile, const std::unique_ptr<kv::shell::QV_menu>& menu) {
    ScriptedMessages messages;
    ScriptedPickers pickers;
    kv::print::ScriptedPrintDialog dialog;
    kv::print::RecordingScope printer;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The walk is judged against this one screen size; on any other, the function stops here
    // instead of giving results that cannot be compared.
    ASSERT_EQ(screen.size(), QSize(1280, 800));
    QStringList looked;
    // The callback runs for each window while it is open, and its checks use EXPECT so that one
    // bad window does not hide the faults of the next. The order matters: the window is checked as
    // opened, then with its hidden frames, then in entry, because each stage disturbs the one
    // before.
    const QStringList visited = walk_windows(menu.get(), [&](const WalkedWindow& w) {
        settle();
        const QString where = profile + "/" + w.name + " (" + w.entry + ")";
        // frameGeometry() includes the window frame where there is one, whereas the size printed
        // on failure is that of the content alone.
        EXPECT_TRUE(screen.contains(w.window->frameGeometry()))
            << where.toStdString() << " " << w.window->width() << "x" << w.window->height();
        const QStringList cut = what_is_cut(w.window);
        EXPECT_TRUE(cut.isEmpty()) << where.toStdString() << "\n  " << cut.join("\n  ").toStdString();
        const QStringList tabs = tab_order_problems(w.window);
        EXPECT_TRUE(tabs.isEmpty()) << where.toStdString() << " tab order\n  " << tabs.join("\n  ").toStdString();
        // The picture is named after the account and the window, so a window reached twice by one
        // account keeps only its last picture.
        w.window->grab().save(QStringLiteral("/tmp/shots/%1_%2.png").arg(profile, w.name));
        looked << w.name;

        // Each hidden frame in turn, shown: the window keeps its size.
        const QSize size = w.window->size();
        // The list is built once, before any frame is shown, so a frame nested in a hidden one is
        // not in it.
        for (QWidget* frame : hidden_frames(w.window)) {
            frame->show();
            settle();
            EXPECT_EQ(w.window->size(), size) << where.toStdString() << " with " << name_of(frame).toStdString();
            // Hiding the frame again restores the starting state; otherwise the next frame would
            // be measured with this one still taking up room.
            frame->hide();
            settle();
        }
        // The entry the operator starts from the window, through its own handler: the window
        // keeps its size and the card shows whole.
        const auto entry = entry_buttons().find(w.name);
        // The table gives, for a window's name, the name of the button that starts its entry. A
        // window without a row has no entry stage.
        if (entry != entry_buttons().end()) {
            auto* start = w.window->findChild<QAbstractButton*>(entry->second);
            // A button that is missing, hidden or disabled for this account skips the entry stage
            // without a failure.
            if (start && start->isVisibleTo(w.window) && start->isEnabled()) {
                start->click();
                settle();
                // The handler may have closed its own window, and the pointer must not be used
                // then. The registry is asked by name before the window is touched again.
                if (kv::WindowRegistry::instance().loaded(w.name)) {
                    // The size is still the one taken before the hidden frames were tried, so a
                    // window that had drifted during that stage would be caught here too.
                    EXPECT_EQ(w.window->size(), size) << where.toStdString() << " in entry";
                    const QStringList cutInEntry = what_is_cut(w.window);
                    EXPECT_TRUE(cutInEntry.isEmpty()) << where.toStdString() << " in entry\n  "
                                                      << cutInEntry.join("\n  ").toStdString();
                    w.window->grab().save(QStringLiteral("/tmp/shots/%1_%2_entry.png").arg(profile, w.name));
                }
            }
        }
    });
    // A walk that opened nothing would pass every check above, so an empty one counts as a
    // failure.
    EXPECT_FALSE(visited.isEmpty());
    std::printf("%s: %s\n", qPrintable(profile), qPrintable(looked.join(", ")));
}

TEST_F(DemoWindows, EveryWindowFitsTheScreenAndShowsItsTextWhole) {
    for (const Account& a : {Account{"admin", "adm2026"}, Account{"claire", "claire26"}, Account{"sophie", "sophie26"}}) {
        // SetUp() ran only once, but this loop signs in three times; each account has to start
        // from a fresh context.
        reset_context();
        auto menu = signIn(a);
        check_every_window(QString::fromLatin1(a.login), menu);
        // The windows are closed while the main window still exists, since it is destroyed at the
        // end of each pass.
        kv::WindowRegistry::instance().closeAll();
    }
}

TEST_F(DemoWindows, TheMainWindowShowsEveryTopMenu) {
    auto menu = signIn({"admin", "adm2026"});
    settle();
    menu->grab().save("/tmp/shots/admin_QV_menu.png");
    QMenuBar* bar = menu->menuBar();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(menu->frameGeometry()));
    int shown = 0;
    for (QAction* a : bar->actions()) {
        // Hidden menus take no place in the bar, so only the shown ones are counted and measured.
        if (!a->isVisible()) continue;
        ++shown;
        const QRect r = bar->actionGeometry(a);
        EXPECT_FALSE(r.isEmpty()) << a->text().toStdString();
        EXPECT_TRUE(bar->rect().contains(r)) << a->text().toStdString();
    }
    // At least six menus must be shown. Without this floor, a bar with no visible menu would pass
    // the loop above untested.
    EXPECT_GT(shown, 5);
    // This is the object name Qt gives the button that gathers the menus for which the bar has no
    // room. Both a missing button and a hidden one are fine.
    auto* more = bar->findChild<QToolButton*>("qt_menubar_ext_button");
    EXPECT_TRUE(!more || !more->isVisible()) << "menus hidden behind the extension button";
}

// A box bound to a text field takes no more than the field holds: a 40-character patient on
// the unit card is cut to the field's 30 characters instead of failing at the save.
TEST_F(DemoWindows, TheBoxesOfTheUnitCardTakeTheirFieldsDeclaredSize) {
    auto menu = signIn({"admin", "adm2026"});
    QWidget* units = kv::WindowRegistry::instance().open("QV_proges");
    ASSERT_NE(units, nullptr);
    struct Bound {
        const char* box;
        const char* field;
    };
    for (const Bound& b : {Bound{"txtregpat", "reg_pat"}, Bound{"Txtregclt", "reg_clt"},
                           Bound{"txtinocer", "ino_cer"},
                           Bound{"Txtnofart", "nof_art"}}) {
        auto* box = find<QLineEdit>(units, b.box);
        ASSERT_NE(box, nullptr);
        const int size = kv::declared_size("strproduit", b.field);
        // The size has to be positive before it is used as a limit: with 0, the comparisons below
        // would say nothing about the field.
        ASSERT_GT(size, 0) << b.field;
        EXPECT_EQ(box->maxLength(), size) << b.box;
        // QLineEdit cuts the text given to setText() at its maximum length. With a declared size
        // of 30 the box keeps 30 of the 40 characters; with 50 it would keep all 40, hence the
        // min() in the next check.
        box->setText(QString(40, QChar('P')));
        EXPECT_EQ(box->text().size(), std::min(40, size)) << b.box;
        EXPECT_GE(box->minimumWidth(), kv::box_width_for(box)) << b.box;
    }
    // A limit the window already sets lower stays.
    EXPECT_EQ(find<QLineEdit>(units, "txtnumliv")->maxLength(), 10);
}

// Every box whose text a window stores as a text field takes at most the field's declared
// size: bound to that field, its maximum length is the registry's size, or the smaller limit
// the window sets itself.
TEST_F(DemoWindows, EveryBoxStoredAsATextFieldTakesTheFieldsDeclaredSize) {
    auto menu = signIn({"admin", "adm2026"});
    // A row that leaves out the last member gets 0, which means that the declared size itself is
    // the limit.
    struct Bound {
        const char* window;
        const char* box;
        const char* table;
        const char* field;
        int kept = 0;  // the window's own smaller limit
    };
    // Rows of one window stand together, so it can stay open from one to the next. Two boxes may
    // share a field, as txtfamd and txtregf do with fam_dep, and one window may store into several
    // tables.
    const Bound bound[] = {
        {"QV_artges", "txtref", "strarticle", "art_ref"},
        {"QV_artges", "Txtrfou", "strarticle", "art_rfou"},
        {"QV_artges", "Txtcpt", "strarticle", "art_cpt"},
        {"QV_artges", "Txtcptm", "strarticle", "art_cptm"},
        {"QV_artges", "txtli1", "strarticle", "art_li1"},
        {"QV_artges", "txtli3", "strarticle", "art_li3"},
        {"QV_artges", "txtrefequiv", "strarticle", "art_refeq"},
        {"QV_artges", "txtdistri", "strarticle", "art_distri"},
        {"QV_artges", "txtfabriq", "strarticle", "art_fab"},
        {"QV_artges", "txttip", "strarticle", "art_tip"},
        {"QV_artges", "txtlpp", "strarticle", "art_lpp"},
        {"QV_artges", "txtnho", "strarticle", "art_nho"},
        {"QV_artges", "txtfou", "strarticle", "art_fou"},
        {"QV_artges", "Txtrem", "strarticle", "art_rem"},
        {"QV_artges", "txtlpp5", "strartlpp", "lpp_5"},
        {"QV_artges", "txtfouachcode", "strfouach", "fouach_code"},
        {"QV_artges", "txtgmdn", "strfabrique", "fab_gmdn"},
        {"QV_artges", "txtmmperemp", "strfabrique", "fab_mmper"},
        {"QV_artges", "txtnoce", "strfabrique", "fab_noce"},
        {"QV_artges", "txtcdc", "strfabrique", "fab_refcdc", 15},
        {"QV_artges", "txtcontrat", "strfabrique", "fab_refcontrat", 15},
        {"QV_fouges", "Txtcod", "strfournis", "fou_cod"},
        {"QV_fouges", "Txtnom", "strfournis", "fou_nom"},
        {"QV_fouges", "Txtl5", "strfournis", "fou_l5"},
        {"QV_fouges", "Txtfax2", "strfournis", "fou_fax2"},
        {"QV_fouges", "Txtmail", "strfournis", "fou_mail"},
        {"QV_fouges", "txtrglt", "strfournis", "fou_rglt"},
        {"QV_param", "Txtnum", "strparam", "num_par"},
        {"QV_param", "Txtlib", "strparam", "lib_par"},
        {"QV_param", "txtcpt", "strparam", "cpt_par"},
        {"QV_param", "txtfamd", "strparam", "fam_dep"},
        {"QV_param", "txtregf", "strparam", "fam_dep"},
        {"QV_param", "txtfamanc", "strparam", "fam_anc"},
        {"QV_partxrep", "txtrep", "strtauxrep", "c_rep"},
        {"QV_partxrep", "txtnom", "strtauxrep", "c_nom"},
        {"QV_partxrep", "txtfam", "strtauxrep", "c_ref"},
        {"QV_partxrep", "txtlibfam", "strtauxrep", "c_fam"},
        {"QV_parlpp", "Txtcod", "strlpp", "lpp_code"},
        {"QV_parlpp", "txtcode_ancien", "strlpp", "lpp_ancien"},
        {"QV_parlpp", "Txtlib", "strlpp", "lpp_lib"},
        {"QV_plan", "txtcode", "strplan", "cpt_aff"},
        {"QV_plan", "txtlib", "strplan", "cpt_lib"},
        {"QV_connexion", "txt_login", "strparam", "par_login"},
        {"QV_connexion", "txt_lib", "strparam", "par_lib"},
        {"QV_connexion", "txt_dossier", "strparam", "par_dossier"},
        {"QV_connexion", "txt_abr", "strparam", "par_abr"},
        {"QV_connexion", "txt_cod_profil", "strprofil", "profil_code"},
        {"QV_connexion", "txt_lib_profil", "strprofil", "profil_lib"},
        {"QV_proges", "Txtrefstk", "strproduit", "ref_art"},
        {"QV_proges", "txtdepstk", "strproduit", "num_dep"},
        {"QV_proges", "Txtfoustk", "strproduit", "fou_cde"},
        {"QV_proges", "Txtnlivstk", "strproduit", "num_liv"},
        {"QV_proges", "txtncdestk", "strproduit", "num_cde"},
        {"QV_proges", "txtlotartstk", "strproduit", "lot_art"},
        {"QV_proges", "Txtnumstestk", "strproduit", "num_ste"},
        {"QV_proges", "txtderog", "strsuivilot", "suivi_derog"},
    };
    auto& registry = kv::WindowRegistry::instance();
    kv::gv().cod_appel = QStringLiteral("FAR");  // the coded list the window shows
    for (const Bound& b : bound) {
        const QString where = QStringLiteral("%1 %2").arg(b.window, b.box);
        // The first row of a window opens it and later rows reuse it. Should opening another
        // window have closed it, it is simply opened again.
        QWidget* w = registry.loaded(b.window) ? registry.loaded(b.window) : registry.open(b.window);
        ASSERT_NE(w, nullptr) << b.window;
        auto* box = find<QLineEdit>(w, b.box);
        ASSERT_NE(box, nullptr) << where.toStdString();
        const int size = kv::declared_size(b.table, b.field);
        ASSERT_GT(size, 0) << b.table << "." << b.field;
        // The length alone would not prove the binding, since two fields can have the same size.
        // The property names the field itself: for the first row it must read
        // "strarticle.art_ref".
        EXPECT_EQ(box->property("kv_field").toString(), QStringLiteral("%1.%2").arg(b.table, b.field))
            << where.toStdString();
        if (b.kept > 0) {
            // The window's limit must be strictly below the declared size. If a field with a kept
            // limit of 15 were declared at 15, the row could no longer tell which of the two
            // limits applies.
            EXPECT_LT(b.kept, size) << where.toStdString();
        }
        EXPECT_EQ(box->maxLength(), b.kept > 0 ? b.kept : size) << where.toStdString();
    }
}

// The picture buttons take their pictures from the icon theme, each for what it does, with
// their caption as tooltip.
TEST_F(DemoWindows, PictureButtonsTakeTheirPicturesFromTheIconTheme) {
    auto menu = signIn({"admin", "adm2026"});
    auto& registry = kv::WindowRegistry::instance();
    struct Picture {
        const char* window;
        const char* button;
        const char* icon;
        const char* caption;
    };
    for (const Picture& p : {Picture{"QV_cltges", "cmdimp", "document-print", "Imprimer"},
                             Picture{"QV_cltges", "cmdexcel", "x-office-spreadsheet", "Exporter"},
                             Picture{"QV_fouges", "cmdajout", "document-new", "Ajout d'un fournisseur"},
                             Picture{"QV_artges", "CmdSupprime", "edit-delete", "Suppression d'un article"},
                             Picture{"QV_proges", "Cmdvisustk", "edit-find", "Visu des mouvements de stocks"}}) {
        QWidget* w = registry.open(p.window);
        ASSERT_NE(w, nullptr) << p.window;
        auto* b = find<QAbstractButton>(w, p.button);
        ASSERT_NE(b, nullptr);
        // QIcon::name() gives the theme name an icon was created from, so a picture loaded in
        // another way fails here even if it looks the same.
        EXPECT_EQ(b->icon().name(), p.icon) << p.window << " " << p.button;
        EXPECT_EQ(b->toolTip(), p.caption) << p.window << " " << p.button;
        // With no text on the button, the caption is carried by the tooltip alone.
        EXPECT_TRUE(b->text().isEmpty());
    }
}

// A question box of the platform, answered with the keyboard: its buttons read "Oui" and
// "Non", and Return on the focused "Non" answers No (the default button is "Oui").
TEST(StandardButtons, AreFrenchAndReturnPressesTheFocusedOne) {
    // Taking the seam away lets the platform's real box appear. This test has no fixture to
    // restore it, so the previous seam is put back by hand below, and no ASSERT may stand in
    // between, as it would leave the test without restoring it.
    kv::ui::MessageSeam* previous = kv::ui::set_message_seam(nullptr);
    QStringList texts;
    // msg_box() does not return until the box is answered, so the answer has to come from a timer
    // started before the call and served by the box's own event loop.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [&texts, poll] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The box may not be up at the first tick; the timer then just tries again 20 ms later.
        if (!box || !box->isVisible()) return;
        // The timer stops before the key is sent, so that the answer is given only once. It is
        // running its own signal at this point, hence deleteLater() rather than delete.
        poll->stop();
        poll->deleteLater();
        // text() returns a copy, so removing the shortcut mark "&" does not change the button
        // itself.
        for (QAbstractButton* b : box->buttons()) texts << b->text().remove('&');
        QAbstractButton* no = box->button(QMessageBox::No);
        no->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent() delivers the key before it returns, which is why the event can live on the
        // stack.
        QApplication::sendEvent(no, &press);
    });
    poll->start(20);
    const kv::ui::Answer answer =
        kv::ui::msg_box("Voulez-vous continuer ?", kv::ui::Buttons::YesNo, kv::ui::Icon::Question);
    kv::ui::set_message_seam(previous);
    // The order of the buttons in a box depends on the platform's style; sorting makes the
    // comparison independent of it.
    texts.sort();
    EXPECT_EQ(texts, QStringList({"Non", "Oui"}));
    EXPECT_EQ(answer, kv::ui::Answer::No);
}

TEST_F(DemoWindows, ReturnOnAFocusedButtonOfAWindowPressesIt) {
    auto menu = signIn({"admin", "adm2026"});
    ScriptedMessages messages;
    QWidget* clients = kv::WindowRegistry::instance().open("QV_cltges");
    ASSERT_NE(clients, nullptr);
    settle();
    // A picture button: "Quitter" closes the list.
    auto* quit = find<QAbstractButton>(clients, "CmdQuitte");
    quit->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes straight to the button, so the result does not depend on which window the
    // platform holds active. Once the events have settled, the window is expected to be closed, so
    // neither it nor the button is used again; the registry is asked by name.
    QApplication::sendEvent(quit, &press);
    settle();
    EXPECT_EQ(kv::WindowRegistry::instance().loaded("QV_cltges"), nullptr);
    // A text button of the main window: Return on "Valider" signs in.
    reset_context();
    // This main window is built directly, not through signIn(), so that the button is what signs
    // in. The first one still exists, which is why each lookup below names the new window.
    auto fresh = std::make_unique<kv::shell::QV_menu>(folder_);
    fresh->show();
    type_into(fresh.get(), "txt_login", "admin");
    find<QLineEdit>(fresh.get(), "txt_pwd")->setText("adm2026");
    auto* ok = find<QAbstractButton>(fresh.get(), "Cmdok_login");
    ok->setFocus();
    // The keypad's Enter is a different key code from the Return used above, so the two halves of
    // the test together cover both keys.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::sendEvent(ok, &enter);
    EXPECT_EQ(kv::gv().user_profil, "ADMIN");
}

}  // namespace
