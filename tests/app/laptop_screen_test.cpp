// The windows on the commonest laptop screen, 1366 x 768: every window the menu of each
// profile opens, and every window other windows open, as shown and with the entry its
// operator starts, keeps each control of its working area on the screen or inside a scroll
// area that reaches it; every grid reads amounts with two decimals and the decimal comma,
// quantities as stored, dates dd/mm/yyyy and no empty date or hour mask; and a cancelled
// entry leaves the window's controls where they stood as it opened; every grid shows its
// columns side by side; and no account is refused a window its profile does not refuse it.
//
// The screen of a test run is set when the program starts: run elsewhere, the test runs
// itself again on that screen and reports what that run found.
#include "app/demo.h"
#include "app/windows.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/ui/datagrid.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"
#include "tests/support/laptop_screen.h"
#include "tests/support/support.h"
#include "tests/support/window_walk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <map>

using namespace kv::test;

namespace {

// The controls an operator reads or works with; the frames around them are only containers.
bool is_a_control(const QWidget* w) {
    if (qobject_cast<const QLabel*>(w)) return !static_cast<const QLabel*>(w)->text().trimmed().isEmpty();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QTabWidget*>(w);
}

bool ends_an_entry(const QWidget* w) {
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b) return false;
    const QString caption = (b->text().isEmpty() ? b->toolTip() : b->text()).remove(QLatin1Char('&')).trimmed();
    return caption == QLatin1String("Valider") || caption == QLatin1String("Annuler") ||
           caption == QLatin1String("Abandonner") || caption == QLatin1String("Abandon");
}

// Controls that the window shows but the operator cannot reach: outside the part of the
// window that its frames show, and not inside a scroll area that scrolls to them.
QStringList out_of_reach(QWidget* window) {
    QStringList problems;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (!screen.contains(window->frameGeometry()))
        problems << QStringLiteral("the window %1x%2 at (%3,%4) is larger than the screen")
                        .arg(window->frameGeometry().width()).arg(window->frameGeometry().height())
                        .arg(window->frameGeometry().x()).arg(window->frameGeometry().y());
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(window) || part_of_a_control(w, window) || !is_a_control(w)) continue;
        // The part of each frame around it that shows, up to the window, or up to the
        // content of a scroll area, which scrolls to whatever that content shows.
        const QRect shown(w->mapTo(window, QPoint(0, 0)), w->size());
        QRect visible = shown;
        QScrollArea* area = nullptr;
        for (QWidget* p = w->parentWidget(); p && p != window && !area; p = p->parentWidget()) {
            if ((area = qobject_cast<QScrollArea*>(p))) break;
            if (p->objectName() == QLatin1String("qt_scrollarea_viewport")) continue;
            visible &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
        }
        if (area) {
            // What the content shows is reached by scrolling; the area itself must show.
            const QRect areaRect(area->mapTo(window, QPoint(0, 0)), area->size());
            if (!window->rect().contains(areaRect.adjusted(2, 2, -2, -2)))
                problems << QStringLiteral("scroll area %1 is cut by the window").arg(name_of(area));
            // The buttons that end an entry show as a window scrolled as a whole opens: the
            // operator validates or cancels with the mouse without looking for them.
            if (area->objectName() == QLatin1String("kv_scroll") && ends_an_entry(w) &&
                !QRect(area->viewport()->mapTo(window, QPoint(0, 0)), area->viewport()->size())
                     .contains(shown.adjusted(2, 2, -2, -2)))
                problems << QStringLiteral("button %1 at (%2,%3) only shows once the window is scrolled")
                                .arg(name_of(w)).arg(shown.x()).arg(shown.y());
        } else {
            visible &= window->rect();
        }
        // A pixel or two of a frame's border may cover a control's own border.
        const QRect needed = shown.adjusted(2, 2, -2, -2);
        if (!visible.contains(needed) || w->width() <= 4 || w->height() <= 4)
            problems << QStringLiteral("%1 %2 at (%3,%4) %5x%6 shows only (%7,%8) %9x%10")
                            .arg(QString::fromLatin1(w->metaObject()->className()), name_of(w))
                            .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                            .arg(visible.x()).arg(visible.y()).arg(visible.width()).arg(visible.height());
    }
    return problems;
}

// Texts a grid shows that do not read as the one column format does.
QStringList unformatted(QWidget* window) {
    static const QRegularExpression amount(QStringLiteral("^-?\\d+,\\d\\d$"));
    static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d"));
    static const QRegularExpression pointNumber(QStringLiteral("^-?\\d+\\.\\d+$"));
    QStringList problems;
    for (auto* grid : window->findChildren<kv::ui::DataGrid*>()) {
        if (!grid->isVisibleTo(window)) continue;
        const auto& columns = grid->columns();
        const int rows = std::min(grid->model()->rowCount(), 25);
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            for (int r = 0; r < rows && r < grid->rowCountShown(); ++r) {
                const QString text = grid->model()->data(grid->model()->index(r, c), Qt::DisplayRole).toString();
                const QVariant value = grid->valueAt(r, columns[c].field);
                const QString where = QStringLiteral("%1 « %2 » row %3: « %4 »")
                                          .arg(grid->objectName(), columns[c].caption).arg(r).arg(text);
                if (text == QLatin1String("__/__/____") || text == QLatin1String("__:__") || isoDate.match(text).hasMatch() ||
                    pointNumber.match(text).hasMatch())
                    problems << where;
                const bool floating = value.typeId() == QMetaType::Double;
                if (columns[c].decimals != kv::ui::DataGrid::Column::Automatic || !floating) continue;
                if (kv::ui::DataGrid::quantityField(columns[c].field)) {
                    // A quantity reads as stored: a whole number without decimals.
                    if (value.toDouble() == std::trunc(value.toDouble()) && text.contains(QLatin1Char(',')))
                        problems << where + QStringLiteral(" (a quantity)");
                } else if (!amount.match(text).hasMatch()) {
                    problems << where + QStringLiteral(" (an amount)");
                }
            }
        }
    }
    return problems;
}

// The grids of the window whose columns do not all show side by side at the window's size:
// a column cut, or reached only by scrolling sideways, reads as missing.
QStringList cut_columns(QWidget* window) {
    QStringList problems;
    for (auto* grid : window->findChildren<kv::ui::DataGrid*>()) {
        if (!grid->isVisibleTo(window) || grid->model()->columnCount() == 0) continue;
        int needed = 0, shown = 0, columns = 0;
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (grid->isColumnHidden(c)) continue;
            ++columns;
            needed += grid->columnWidth(c);
            if (grid->columnViewportPosition(c) + grid->columnWidth(c) <= grid->viewport()->width() + 1) ++shown;
        }
        if (needed > grid->viewport()->width() + 1)
            problems << QStringLiteral("%1 shows %2 of its %3 columns (%4 of %5 px)")
                            .arg(name_of(grid)).arg(shown).arg(columns).arg(grid->viewport()->width()).arg(needed);
    }
    return problems;
}

// Where each control of the window stands, in the window or in the content of the scroll
// area that holds it (which scrolls as the focus moves): the controls shown.
std::map<QWidget*, QRect> placements(QWidget* window) {
    std::map<QWidget*, QRect> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(window) || part_of_a_control(w, window) || !is_a_control(w)) continue;
        QWidget* frame = window;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) {
                frame = area->widget();
                break;
            }
        out[w] = QRect(w->mapTo(frame, QPoint(0, 0)), w->size());
    }
    return out;
}

// The controls of the window as it opened that stand elsewhere once an entry was started and
// cancelled: the window laid out again around a frame shown and hidden.
QStringList moved_since(QWidget* window, const std::map<QWidget*, QRect>& before) {
    QStringList problems;
    const auto now = placements(window);
    for (const auto& [w, was] : before) {
        const auto it = now.find(w);
        if (it == now.end() || it->second == was) continue;
        problems << QStringLiteral("%1 %2 at (%3,%4) %5x%6 now at (%7,%8) %9x%10")
                        .arg(QString::fromLatin1(w->metaObject()->className()), name_of(w))
                        .arg(was.x()).arg(was.y()).arg(was.width()).arg(was.height())
                        .arg(it->second.x()).arg(it->second.y()).arg(it->second.width()).arg(it->second.height());
    }
    return problems;
}

// The button that ends the entry without keeping it, when the entry shows one.
QAbstractButton* cancel_button(QWidget* window) {
    for (auto* b : window->findChildren<QAbstractButton*>()) {
        const QString caption = (b->text().isEmpty() ? b->toolTip() : b->text()).remove(QLatin1Char('&')).trimmed();
        if (b->isVisibleTo(window) && b->isEnabled() &&
            (caption == QLatin1String("Annuler") || caption == QLatin1String("Abandonner") || caption == QLatin1String("Abandon")))
            return b;
    }
    return nullptr;
}

// What the walk was told, entry after entry: a refusal must be one the account's profile
// explains. The representatives' profile is refused entries of the menu; another profile that
// does not administer is refused the one administrator's run its menu offers (the family copy
// of "Intégration Articles "); the administrators none. No account of the demo is refused a
// window for its zone (an abbreviation that names no zone, a zone without its files), since
// each works in a zone of the list or in none.
void expect_refusals_explained(const QStringList& told, const QString& account, const QString& profile) {
    int refused = 0;
    for (const QString& m : told) {
        EXPECT_FALSE(m.contains(QStringLiteral("zone"), Qt::CaseInsensitive)) << account.toStdString() << ": " << m.toStdString();
        if (m == QLatin1String("vous n'avez d'habilitation pour ce choix...")) ++refused;
    }
    if (profile == QLatin1String("ADMIN") || profile == QLatin1String("SUPER")) {
        EXPECT_EQ(refused, 0) << account.toStdString();
    } else if (profile != QLatin1String("COM")) {
        EXPECT_LE(refused, 1) << account.toStdString();
    }
}

// The demo company with an operator signed in on its main window.
struct SignedInDemo {
    explicit SignedInDemo(const char* login = "admin", const char* password = "adm2026")
        : folder(prepared(dir)), menu(folder) {
        sign_in_at(&menu, login, password);
        menu.show();
        settle();
    }
    static QString prepared(const QTemporaryDir& dir) {
        const QString folder = dir.path() + "/demo";
        kv::app::create_demo(folder);
        kv::app::register_windows();
        reset_context();
        return folder;
    }
    QTemporaryDir dir;
    QString folder;
    kv::shell::QV_menu menu;
};

// Checks one window at 1366 x 768 as opened, then in the entry its operator starts and after
// that entry is cancelled; counts the grids with rows that were read.
struct LaptopCheck {
    QString profile;
    QString shots;  // KV_SCREENSHOTS=<folder> keeps a picture of each window, to look at
    int grids = 0;

    LaptopCheck(const QString& who) : profile(who), shots(QString::fromLocal8Bit(qgetenv("KV_SCREENSHOTS"))) {
        if (!shots.isEmpty()) QDir().mkpath(shots);
    }
    void shot(QWidget* window, const QString& name) const {
        if (shots.isEmpty()) return;
        const QString file = profile == QLatin1String("admin") ? name : profile + QLatin1Char('_') + name;
        window->grab().save(QDir(shots).filePath(file + QStringLiteral(".png")));
    }
    void operator()(const WalkedWindow& w) {
        settle();
        const QString where = profile + ": " + w.name + " (" + w.entry + ")";
        const QStringList reach = out_of_reach(w.window);
        EXPECT_TRUE(reach.isEmpty()) << where.toStdString() << "\n  " << reach.join("\n  ").toStdString();
        const QStringList columns = cut_columns(w.window);
        EXPECT_TRUE(columns.isEmpty()) << where.toStdString() << "\n  " << columns.join("\n  ").toStdString();
        const QStringList format = unformatted(w.window);
        EXPECT_TRUE(format.isEmpty()) << where.toStdString() << "\n  " << format.join("\n  ").toStdString();
        for (auto* g : w.window->findChildren<kv::ui::DataGrid*>()) grids += g->isVisibleTo(w.window) && g->rowCountShown() > 0;
        shot(w.window, w.name);
        const auto entry = entry_buttons().find(w.name);
        if (entry == entry_buttons().end()) return;
        if (!checkEntry(w, where, entry->second, QStringLiteral("_entry"))) return;
        // The accounts window has a second entry, the profile's, below the same lists.
        if (w.name == QLatin1String("QV_connexion"))
            checkEntry(w, where, QStringLiteral("cmdajout_profil"), QStringLiteral("_profile_entry"));
        checkDeeperEntry(w, where);
    }
    // The entries a window reaches only through another one (the lines of a document whose
    // header is saved): the steps that reach it (a button clicked, or "box=text" typed into a
    // box as the operator does, "@grid" its first row opened), then the buttons that leave it.
    void checkDeeperEntry(const WalkedWindow& w, const QString& where) {
        const QString day = QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
        const std::map<QString, std::pair<QStringList, QStringList>> deeper{
            // The line given up, the document goes on to its footer, its fullest state.
            {QStringLiteral("QV_facges"),
             {{"?cmdajout2", "txtcde=000001", "Option100_1", "cmdajout_l"}, {"cmdannul_l", "!Option100_2"}}},
            {QStringLiteral("QV_gesfoucde"),
             {{"cmdajout", "Mskdatf=" + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), "Txtclt=000001",
               "cmdvalide", "Cmdajoutlig"},
              {"cmdAnnlig"}}},
            // The first reservation of the list opened, a material added to those it holds.
            {QStringLiteral("QV_resa"), {{"@DBGrid2", "Cmdajout_mat"}, {"cmdannule_mat"}}},
            // A clinic of the main files (the Clinique du Parc is entered from its zone KOD).
            {QStringLiteral("QV_gespose"),
             {{"cmdajout", "Txtclt=000002", "Mskint=" + day, "mskliv=" + day, "cmdvalide", "Cmdajoutlig"},
              {"cmdAnnlig", "Cmdquitlig"}}},
        };
        const auto d = deeper.find(w.name);
        if (d == deeper.end()) return;
        for (const QString& step : d->second.first) {
            const int typed = step.indexOf(QLatin1Char('='));
            if (typed > 0) {
                type_into(w.window, step.left(typed), step.mid(typed + 1));
            } else if (step.startsWith(QLatin1Char('@'))) {
                double_click_cell(find<QTableView>(w.window, step.mid(1)), 0, 0);
            } else {
                // "?button": clicked when shown (the window may already stand where it leads).
                const bool optional = step.startsWith(QLatin1Char('?'));
                auto* b = w.window->findChild<QAbstractButton*>(optional ? step.mid(1) : step);
                const bool usable = b && b->isVisibleTo(w.window) && b->isEnabled();
                if (optional && !usable) continue;
                if (!usable) shot(w.window, w.name + QStringLiteral("_deeper_stopped"));
                ASSERT_TRUE(usable) << where.toStdString() << ": " << step.toStdString();
                click(w.window, b->objectName());
            }
            settle();
            if (!kv::WindowRegistry::instance().loaded(w.name)) return;
        }
        const QStringList inEntry = out_of_reach(w.window);
        EXPECT_TRUE(inEntry.isEmpty()) << where.toStdString() << " in entry " << d->second.first.join(" > ").toStdString()
                                       << "\n  " << inEntry.join("\n  ").toStdString();
        shot(w.window, w.name + QStringLiteral("_deeper"));
        for (const QString& step : d->second.second) {
            // "!button": a state of its own, checked in reach once the button is pressed.
            const bool checked = step.startsWith(QLatin1Char('!'));
            const QString button = checked ? step.mid(1) : step;
            auto* b = w.window->findChild<QAbstractButton*>(button);
            // A disabled button does nothing when pressed.
            if (!b || !b->isVisibleTo(w.window) || !b->isEnabled()) continue;
            click(w.window, button);
            settle();
            if (!kv::WindowRegistry::instance().loaded(w.name)) return;
            if (!checked) continue;
            const QStringList there = out_of_reach(w.window);
            EXPECT_TRUE(there.isEmpty()) << where.toStdString() << " after " << button.toStdString() << "\n  "
                                         << there.join("\n  ").toStdString();
            shot(w.window, w.name + QStringLiteral("_") + button);
        }
    }
    // Starts the entry of a button, checks it in reach, cancels it and checks the window is
    // as it opened; false when the window is gone.
    bool checkEntry(const WalkedWindow& w, const QString& where, const QString& button, const QString& suffix) {
        auto* start = w.window->findChild<QAbstractButton*>(button);
        if (!start || !start->isVisibleTo(w.window) || !start->isEnabled()) return true;
        const auto opened = placements(w.window);
        click(w.window, button);
        settle();
        if (!kv::WindowRegistry::instance().loaded(w.name)) return false;
        const QStringList inEntry = out_of_reach(w.window);
        EXPECT_TRUE(inEntry.isEmpty()) << where.toStdString() << " in entry " << button.toStdString() << "\n  "
                                       << inEntry.join("\n  ").toStdString();
        shot(w.window, w.name + suffix);
        // Cancelled, the entry leaves the window as it opened: what it showed stands where it stood.
        QAbstractButton* cancel = cancel_button(w.window);
        if (!cancel) return true;
        cancel->click();
        settle();
        if (!kv::WindowRegistry::instance().loaded(w.name)) return false;
        const QStringList moved = moved_since(w.window, opened);
        EXPECT_TRUE(moved.isEmpty()) << where.toStdString() << " after " << name_of(cancel).toStdString() << "\n  "
                                     << moved.join("\n  ").toStdString();
        return true;
    }
};

TEST(LaptopScreen, EveryWindowOfTheMenuKeepsItsControlsInReachAndItsGridsFormatted) {
    if (!on_the_laptop_screen()) {
        run_on_the_laptop_screen("LaptopScreen.EveryWindowOfTheMenuKeepsItsControlsInReachAndItsGridsFormatted");
        return;
    }
    SignedInDemo demo;
    ScriptedMessages messages;
    ScriptedPickers pickers;
    kv::print::ScriptedPrintDialog dialog;
    kv::print::RecordingScope printer;
    LaptopCheck check(QStringLiteral("admin"));
    const QStringList visited = walk_windows(&demo.menu, [&](const WalkedWindow& w) { check(w); });
    expect_refusals_explained(messages.texts(), QStringLiteral("admin"), kv::gv().user_profil);
    EXPECT_GT(visited.size(), 20);
    EXPECT_GT(check.grids, 5);  // lists with rows were read
    std::printf("%d windows: %s\n", int(visited.size()), qPrintable(visited.join(", ")));
    // The windows that other windows open (a card's neighbours, the prints of a document, the
    // follow-up of a confirmation), opened by name as their openers do.
    auto& registry = kv::WindowRegistry::instance();
    QStringList opened;
    for (const QString& name : registry.names()) {
        if (visited.contains(name)) continue;
        registry.closeAll();
        settle();
        QWidget* w = registry.open(name);
        settle();
        if (!w || registry.loaded(name) != w || !w->isVisible()) continue;
        opened << name;
        check({QStringLiteral("opened by name"), name, w});
    }
    std::printf("%d more windows: %s\n", int(opened.size()), qPrintable(opened.join(", ")));
    registry.closeAll();
    settle();
}

// The other profiles reach their own part of the menu, and some windows show them less (an
// inert window for a profile without the right, the zones of a representative): each window
// is walked as its operator sees it.
TEST(LaptopScreen, TheWindowsOfTheOtherProfilesKeepTheirControlsInReach) {
    if (!on_the_laptop_screen()) {
        run_on_the_laptop_screen("LaptopScreen.TheWindowsOfTheOtherProfilesKeepTheirControlsInReach");
        return;
    }
    QTemporaryDir dir;
    const QString folder = SignedInDemo::prepared(dir);
    ScriptedMessages messages;
    ScriptedPickers pickers;
    kv::print::ScriptedPrintDialog dialog;
    kv::print::RecordingScope printer;
    const struct {
        const char* login;
        const char* password;
    } accounts[] = {{"claire", "claire26"}, {"sophie", "sophie26"}, {"marc", "marc26"}};
    for (const auto& a : accounts) {
        SCOPED_TRACE(a.login);
        reset_context();
        kv::shell::QV_menu menu(folder);
        sign_in_at(&menu, a.login, a.password);
        menu.show();
        settle();
        LaptopCheck check(QString::fromLatin1(a.login));
        messages.clear();
        const QStringList visited = walk_windows(&menu, [&](const WalkedWindow& w) { check(w); });
        EXPECT_FALSE(visited.isEmpty());
        std::printf("%s, %d windows: %s\n", a.login, int(visited.size()), qPrintable(visited.join(", ")));
        expect_refusals_explained(messages.texts(), QString::fromLatin1(a.login), kv::gv().user_profil);
        kv::WindowRegistry::instance().closeAll();
        settle();
    }
}

}  // namespace

namespace {

// Escape is the close box of the keyboard: the window is asked to close, and a window with an
// entry on show refuses as it does for its close box, the typed text kept.
TEST(WindowKeys, EscapeClosesAWindowThroughItsCloseRequest) {
    SignedInDemo demo;
    ScriptedMessages messages;
    auto& registry = kv::WindowRegistry::instance();

    kv::gv().cod_appel = QStringLiteral("EXP");
    QWidget* list = registry.open("QV_param");
    ASSERT_NE(list, nullptr);
    settle();
    press_key(find<QWidget>(list, "CmdAjout"), Qt::Key_Escape);
    settle();
    EXPECT_EQ(registry.loaded("QV_param"), nullptr);
    EXPECT_TRUE(messages.texts().isEmpty());

    QWidget* entry = registry.open("QV_param");
    ASSERT_NE(entry, nullptr);
    click(entry, "CmdAjout");
    auto* code = find<QLineEdit>(entry, "Txtnum");
    focus_on(code);
    QTest::keyClicks(code, "TNT");
    press_key(code, Qt::Key_Escape);
    settle();
    EXPECT_EQ(registry.loaded("QV_param"), entry);
    EXPECT_EQ(messages.texts(), QStringList{"Veuillez terminer votre saisie"});
    EXPECT_EQ(code->text(), "TNT");
    click(entry, "cmdAnnule");
    press_key(find<QWidget>(entry, "CmdAjout"), Qt::Key_Escape);
    settle();
    EXPECT_EQ(registry.loaded("QV_param"), nullptr);
    registry.closeAll();
    settle();
}

}  // namespace

namespace {

// The article card of the demo, a new article being entered.
struct ArticleCardInEntry {
    ArticleCardInEntry() {
        card = kv::WindowRegistry::instance().open("QV_artges");
        if (!card) return;
        click(card, "cmdajout");
        settle();
    }
    ~ArticleCardInEntry() {
        kv::WindowRegistry::instance().closeAll();
        settle();
    }
    SignedInDemo demo;
    ScriptedMessages messages;
    ScriptedPickers pickers;
    QWidget* card = nullptr;
};

// A window scrolled as a whole shows the box that takes the focus: Tab down a long card
// never types into a box below the visible part.
TEST(WindowKeys, TheScrolledWindowFollowsTheFocus) {
    ArticleCardInEntry entry;
    QWidget* card = entry.card;
    ASSERT_NE(card, nullptr);
    auto* area = card->findChild<QScrollArea*>("kv_scroll");
    // Whole on the screen in entry, the card is still taller than it with every list and frame
    // its handlers may show counted at once: it opens in a scroll area.
    ASSERT_NE(area, nullptr) << "the article card opened without a scroll area";
    // A window made smaller by the operator shows less of the card.
    card->resize(card->width(), 320);
    settle();
    const auto inView = [area](QWidget* w) {
        const QRect view(QPoint(0, 0), area->viewport()->size());
        return view.contains(QRect(w->mapTo(area->viewport(), QPoint(0, 0)), w->size()));
    };
    // The lowest and the highest enabled boxes of the card, one after the other.
    QLineEdit* lowest = nullptr;
    QLineEdit* highest = nullptr;
    for (QLineEdit* e : area->widget()->findChildren<QLineEdit*>()) {
        if (!e->isVisible() || !e->isEnabled() || part_of_a_control(e, card)) continue;
        const int y = e->mapTo(area->widget(), QPoint(0, 0)).y();
        if (!lowest || y > lowest->mapTo(area->widget(), QPoint(0, 0)).y()) lowest = e;
        if (!highest || y < highest->mapTo(area->widget(), QPoint(0, 0)).y()) highest = e;
    }
    ASSERT_TRUE(lowest && highest);
    focus_on(highest);
    settle();
    EXPECT_TRUE(inView(highest)) << highest->objectName().toStdString();
    ASSERT_FALSE(inView(lowest)) << "the lowest box shows beside the highest";
    focus_on(lowest);
    settle();
    EXPECT_TRUE(inView(lowest)) << lowest->objectName().toStdString();
    focus_on(highest);
    settle();
    EXPECT_TRUE(inView(highest)) << highest->objectName().toStdString();
}

}  // namespace

namespace {

// The buttons of the article card keep their places: "Annuler" hides the update frame, whose
// place stays reserved, so "Sortir" and the arrows beside it do not slide into it.
TEST(WindowKeys, TheArticleCardsButtonsStayPutAfterCancel) {
    ArticleCardInEntry entry;
    QWidget* card = entry.card;
    ASSERT_NE(card, nullptr);
    const char* const kept[] = {"cmdsortir7", "CmdPrecede", "CmdSuivant"};
    QWidget* bar = find<QWidget>(card, "cmdsortir7")->parentWidget();
    const int barBefore = bar->width();
    std::vector<QRect> before;
    for (const char* name : kept) {
        auto* b = find<QWidget>(card, name);
        before.push_back(QRect(b->mapTo(bar, QPoint(0, 0)), b->size()));
    }
    ASSERT_TRUE(find<QWidget>(card, "Frmmaj")->isVisible());
    click(card, "cmdannule");
    settle();
    ASSERT_FALSE(find<QWidget>(card, "Frmmaj")->isVisible());

    // Nor does the bar itself change width: the card keeps its layout.
    EXPECT_EQ(bar->width(), barBefore);
    const int widened = std::abs(bar->width() - barBefore);
    for (size_t i = 0; i < std::size(kept); ++i) {
        auto* b = find<QWidget>(card, kept[i]);
        if (!b->isVisible()) continue;
        const QRect now(b->mapTo(bar, QPoint(0, 0)), b->size());
        EXPECT_EQ(now.y(), before[i].y()) << kept[i];
        EXPECT_EQ(now.height(), before[i].height()) << kept[i];
        EXPECT_LE(std::abs(now.x() - before[i].x()), widened) << kept[i] << " slid after Annuler";
        EXPECT_LE(std::abs(now.right() - before[i].right()), widened) << kept[i] << " slid after Annuler";
    }
    EXPECT_TRUE(find<QWidget>(card, "cmdsortir7")->isVisible());
}

}  // namespace

namespace {

// "Annuler" gives the article card back as it was before the entry: the same size, and every
// control it showed where it stood, however wide the entry laid its frames out meanwhile.
TEST(WindowKeys, TheArticleCardIsLaidOutAsBeforeTheEntryAfterCancel) {
    SignedInDemo demo;
    ScriptedMessages messages;
    ScriptedPickers pickers;
    QWidget* card = kv::WindowRegistry::instance().open("QV_artges");
    ASSERT_NE(card, nullptr);
    settle();
    // An article of the list shown on the card, not to be changed.
    messages.answer(kv::ui::Answer::No);
    find<kv::ui::DataGrid>(card, "DBGrid1")->activateRow(0);
    settle();
    ASSERT_TRUE(find<QWidget>(card, "Frame01")->isVisible());
    auto* area = card->findChild<QScrollArea*>("kv_scroll");
    QWidget* content = area ? area->widget() : card;
    const QSize size = card->size();
    const QSize contentSize = content->size();
    const auto shown = placements(card);
    // Back to the list, the same article opened to be changed, and the change cancelled.
    click(card, "cmdsortir7");
    settle();
    ASSERT_TRUE(find<QWidget>(card, "Frame00")->isVisible());
    messages.answer(kv::ui::Answer::Yes);
    find<kv::ui::DataGrid>(card, "DBGrid1")->activateRow(0);
    settle();
    ASSERT_TRUE(find<QWidget>(card, "Frmmaj")->isVisible());
    click(card, "cmdannule");
    settle();
    ASSERT_TRUE(find<QWidget>(card, "Frame01")->isVisible());
    EXPECT_EQ(card->size(), size);
    EXPECT_EQ(content->size(), contentSize)
        << content->width() << "x" << content->height() << " was " << contentSize.width() << "x" << contentSize.height();
    const QStringList moved = moved_since(card, shown);
    EXPECT_TRUE(moved.isEmpty()) << moved.join("\n  ").toStdString();
    kv::WindowRegistry::instance().closeAll();
    settle();
}

}  // namespace
