// Every built window, opened through the main menu on the demo company by each demo account:
// every enabled button and menu entry of the window is clicked, every message answered. An
// exception that escapes a handler, a query on an unknown field or table, or a crash fails.
#include "app/demo.h"
#include "app/windows.h"
#include "platform/db/db.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "shell/application.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_tree.h"
#include "shell/window_registry.h"
#include "tests/support/support.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <tuple>

using namespace kv::test;

namespace {

// Confirms every print dialog on the recording printer, so that the print runs are walked too.
class ConfirmEveryPrint : public kv::print::PrintDialogSeam {
public:
    ConfirmEveryPrint() { kv::print::set_print_dialog_seam(this); }
    ~ConfirmEveryPrint() override { kv::print::set_print_dialog_seam(nullptr); }
    std::optional<kv::print::DialogChoice> show(QWidget*, const kv::print::DialogPreset&) override {
        kv::print::DialogChoice c;
        c.device_name = QStringLiteral("KORVALIS TEST");
        return c;
    }
};

// Entries of the main menu that run a routine of the main window (backup, compaction,
// renumbering, quit) rather than open a window.
const std::set<QString> kRoutines{"sauve_garde",      "mnu_compact",      "mnu_util_lpp",
                                  "mnu_duq",          "mnu1_fic_qui",     "mnu_util_reindex",
                                  "mnu_util_num_btr", "mnu_util_num_liv", "mnu_util_num_fac",
                                  "mnu_util_num_csg", "mnu_util_num_pro", "mnu_util_nom_fac"};

// A control of a window, named by its object name and its rank among controls of that name.
struct Key {
    QString name;
    int rank = 0;
    bool operator<(const Key& o) const { return std::tie(name, rank) < std::tie(o.name, o.rank); }
};

template <typename T>
std::vector<std::pair<Key, T*>> controls(QWidget* window) {
    std::vector<std::pair<Key, T*>> out;
    std::map<QString, int> ranks;
    for (T* c : window->findChildren<T*>()) {
        const QString name = c->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
        out.push_back({Key{name, ranks[name]++}, c});
    }
    return out;
}

class Walk : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static bool registered = false;
        if (!registered) kv::app::register_windows();
        registered = true;
        dir_ = new QTemporaryDir;
        folder_ = dir_->path() + "/demo";
        kv::app::create_demo(folder_);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    void SetUp() override {
        kv::db::set_failure_observer([this](const kv::db::EngineError& e) {
            if (e.number == kv::db::err::ItemNotFound || e.number == kv::db::err::TableNotFound ||
                e.number == kv::db::err::TooFewParameters)
                unknown_.push_back(QString::number(e.number) + " " + e.text);
        });
    }
    void TearDown() override {
        kv::db::set_failure_observer({});
        kv::WindowRegistry::instance().closeAll();
        settle();
    }

    // Reports what the last action did wrong, then forgets it.
    void check(const QString& where) {
        for (const QString& u : unknown_) ADD_FAILURE() << where.toStdString() << ": query on an unknown name: " << u.toStdString();
        unknown_.clear();
        if (kv::Application::caught() != caught_)
            ADD_FAILURE() << where.toStdString() << ": an exception reached the event loop";
        caught_ = kv::Application::caught();
    }

    // Runs one action of the operator; an exception that escapes it fails the test.
    template <typename F>
    void act(const QString& where, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ADD_FAILURE() << where.toStdString() << ": exception escaped the handler: " << e.what();
        } catch (...) {
            ADD_FAILURE() << where.toStdString() << ": unknown exception escaped the handler";
        }
        settle();
        check(where);
    }

    // Opens a window afresh (all others closed) and gives its name; nullptr when the action
    // opens no built window.
    using Opener = std::function<void()>;
    QWidget* openAfresh(const QString& where, const Opener& opener, QString* name) {
        auto& registry = kv::WindowRegistry::instance();
        registry.closeAll();
        settle();
        registry.clearRequests();
        act(where, opener);
        for (const QString& requested : registry.requests()) {
            if (QWidget* w = registry.loaded(requested)) {
                *name = requested;
                return w;
            }
        }
        return nullptr;
    }

    // Clicks every enabled button and menu entry of the window that `opener` opens; a click
    // that closes it opens it again. Windows that a click opens are noted for their own walk.
    void walkWindow(const QString& label, const Opener& opener) {
        QString name;
        QPointer<QWidget> window = openAfresh(label, opener, &name);
        if (!window) return;
        walked_.insert(name);
        ++windows_;
        const int clicksBefore = clicks_;
        const QString base = label + " / " + name;
        auto& registry = kv::WindowRegistry::instance();
        auto reopen = [&] {
            if (!window || !window->isVisible()) window = openAfresh(label, opener, &name);
            return !window.isNull();
        };
        auto noteNeighbours = [&] {
            for (const QString& r : registry.requests())
                if (r != name && registry.loaded(r) && !walked_.count(r)) neighbours_.insert(r);
        };
        std::set<Key> done;
        // Clicking reveals frames whose buttons were hidden: walk again until nothing new.
        for (int pass = 0; pass < 3; ++pass) {
            bool clicked = false;
            for (const auto& [key, unused] : controls<QAbstractButton>(window)) {
                if (done.count(key)) continue;
                if (!reopen()) return;
                QAbstractButton* b = nullptr;
                for (const auto& [k, c] : controls<QAbstractButton>(window))
                    if (!(k < key) && !(key < k)) b = c;
                if (!b || !b->isVisible() || !b->isEnabled()) continue;
                done.insert(key);
                clicked = true;
                ++clicks_;
                QPointer<QAbstractButton> button = b;
                act(base + " / " + key.name, [&] {
                    // The mouse takes the focus first: the rule of the box being left runs.
                    if (b->focusPolicy() & Qt::ClickFocus) {
                        QApplication::setActiveWindow(b->window());
                        b->setFocus(Qt::MouseFocusReason);
                    }
                    if (button) button->click();
                });
                noteNeighbours();
            }
            if (!reopen()) return;
            for (const auto& [key, a] : controls<QAction>(window)) {
                const Key k{QStringLiteral("action:") + key.name, key.rank};
                if (done.count(k) || !a->isEnabled() || !a->isVisible()) continue;
                done.insert(k);
                clicked = true;
                ++clicks_;
                QPointer<QAction> action = a;
                act(base + " / " + key.name, [&] {
                    if (action) action->trigger();
                });
                noteNeighbours();
                if (!reopen()) return;
            }
            if (!clicked) break;
        }
        if (qEnvironmentVariableIsSet("KV_WALK_VERBOSE")) std::printf("  %s: %d\n", qPrintable(base), clicks_ - clicksBefore);
    }

    void walkProfile(const QString& login, const QString& password) {
        reset_context();
        ScriptedMessages messages;
        ScriptedPickers pickers;
        kv::print::RecordingScope printer;
        ConfirmEveryPrint printDialog;
        caught_ = kv::Application::caught();
        kv::shell::QV_menu menu(folder_);
        menu.show();
        sign_in_at(&menu, login, password);
        ASSERT_EQ(kv::gv().user_abr.isEmpty(), false) << login.toStdString() << " did not sign in";
        std::vector<QPointer<QAction>> entries;
        for (QAction* a : menu.findChildren<QAction*>())
            if (a->objectName().startsWith(QLatin1String("mnu")) && !kRoutines.count(a->objectName()))
                entries.push_back(a);
        for (const auto& entry : entries) {
            if (!entry) continue;
            QPointer<QAction> e = entry;
            walkWindow(login + " / " + entry->objectName(), [e] {
                if (e) e->trigger();
            });
        }
        // Windows that only a neighbour opens (the article listing from the card, ...).
        while (!neighbours_.empty()) {
            const QString name = *neighbours_.begin();
            neighbours_.erase(neighbours_.begin());
            if (walked_.count(name)) continue;
            walkWindow(login + " / (from a neighbour)", [name] { kv::WindowRegistry::instance().open(name); });
        }
        RecordProperty("windows", windows_);
        RecordProperty("clicks", clicks_);
        std::printf("%s: %d windows, %d clicks\n", qPrintable(login), windows_, clicks_);
        EXPECT_GT(windows_, 5) << login.toStdString();
        EXPECT_GT(clicks_, 100) << login.toStdString();
    }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline QString folder_;
    std::vector<QString> unknown_;
    std::set<QString> walked_, neighbours_;
    int caught_ = 0;
    int windows_ = 0;
    int clicks_ = 0;
};

TEST_F(Walk, EveryWindowOfTheAdministrator) { walkProfile("admin", "adm2026"); }
TEST_F(Walk, EveryWindowOfTheSupervisor) { walkProfile("claire", "claire26"); }
TEST_F(Walk, EveryWindowOfTheSalesRepresentative) { walkProfile("sophie", "sophie26"); }
TEST_F(Walk, EveryWindowOfTheSalesAdministratorOfEveryZone) { walkProfile("marc", "marc26"); }

// Every window the program registers is opened by something the operator does: an entry of
// the main menu (for one company or another, whichever answer is given to its question), or
// a window that opens it. The two older editions, which by their design nothing opens, are the
// only windows without an opener.
TEST(Reach, EveryRegisteredWindowIsOpenedByAMenuEntryOrByAnotherWindow) {
    reset_context();
    auto& registry = kv::WindowRegistry::instance();
    registry.closeAll();
    registry.clearFactories();
    kv::app::register_windows();
    const QStringList names = registry.names();
    // The windows that other windows open, each with a window that opens it.
    const std::map<QString, QString> openedBy{
        {"QV_Mailevageneration", "QV_MailevaPdf"}, {"QV_affiposeedt", "QV_gespose"},
        {"QV_affiposesuite", "QV_affipose"},       {"QV_artedt", "QV_artges"},
        {"QV_catedt", "QV_artges"},                {"QV_proedt", "QV_proges"},
    };
    const QStringList openedByNothing{"ZRB_docbarre", "ZRB_docedt"};
    // Stand-ins record what the menu asks for and load nothing.
    registry.clearFactories();
    for (const QString& n : names) registry.add(n, [] { return new QWidget; });
    QMainWindow main;
    kv::shell::build_main_menu(main.menuBar());
    QStringList entries;
    for (QAction* a : main.findChildren<QAction*>())
        if (!a->menu() && !a->objectName().isEmpty()) entries << a->objectName();
    std::set<QString> reached;
    // Profiles of the company and of every zone, with and without work by zone, and a
    // representative's.
    const std::tuple<const char*, const char*, const char*> profiles[] = {
        {"ADMIN", "X", "N"}, {"ADV", "X", "O"}, {"COM", "KOD", "O"}};
    for (const char* company : {"QX", "CH", "ZK", "JV", "JX", "ZJ"})
        for (const char* firm : {"", "VELDRIN", "TAMBRIX"})
            for (const auto& [profile, zone, byZone] : profiles)
                for (const kv::ui::Answer answer : {kv::ui::Answer::Yes, kv::ui::Answer::No})
                    for (const QString& entry : entries) {
                        kv::GlobalContext& g = kv::gv();
                        g.cod_ste = QString::fromLatin1(company);
                        g.nom_ste = QString::fromLatin1(firm);
                        g.user_profil = QString::fromLatin1(profile);
                        g.zone_profil = QString::fromLatin1(zone);
                        g.droit_zone = QString::fromLatin1(byZone);
                        ScriptedMessages messages;  // the entry's own answers, none left over
                        for (int i = 0; i < 3; ++i) messages.answer(answer);
                        registry.clearRequests();
                        kv::shell::dispatch_menu_entry(entry, nullptr);
                        for (const QString& r : registry.requests()) reached.insert(r);
                        for (const QString& n : names)  // loaded without being shown by the menu
                            if (registry.loaded(n)) reached.insert(n);
                        registry.closeAll();
                    }
    for (const QString& n : names) {
        if (openedByNothing.contains(n)) continue;
        const auto opener = openedBy.find(n);
        if (opener != openedBy.end()) {
            EXPECT_TRUE(names.contains(opener->second)) << n.toStdString() << " by " << opener->second.toStdString();
            EXPECT_TRUE(reached.count(opener->second)) << opener->second.toStdString();
            continue;
        }
        EXPECT_TRUE(reached.count(n)) << n.toStdString() << " is opened by no menu entry";
    }
    registry.clearFactories();
    kv::app::register_windows();
    reset_context();
}

// The net itself: an exception thrown by a handler reached through the event loop is
// reported by the data-error report, and the program goes on.
TEST(CrashNet, AnExceptionFromAnEventIsReportedAndTheProgramGoesOn) {
    ScriptedMessages messages;
    struct Thrower : QObject {
        bool event(QEvent* e) override {
            if (e->type() == QEvent::User) throw std::runtime_error("panne simulée");
            return QObject::event(e);
        }
    } thrower;
    const int before = kv::Application::caught();
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&thrower, QEvent::User);
    EXPECT_EQ(kv::Application::caught(), before + 1);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.last(), kv::error_message(kv::err_program::InvalidCall, "panne simulée"));
}

}  // namespace
