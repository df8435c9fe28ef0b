// The menu tree of the main window: captions, nesting, initial states, the greying at window
// load and the enabling after sign-in.
#include "shell/QV_variable.h"
#include "shell/menu_tree.h"
#include "tests/support/support.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using namespace kv::shell;

// Checks the menu bar in three stages: as build_main_menu leaves it, after disable_menus_at_load,
// and after active_menus. Sign-in is imitated by writing the profile and company fields of the
// shared kv::gv() before active_menus is called, so those fields must be set first. Tests of the
// first two stages use the fixture's window, while tests that sign in build windows of their own.
// Entries are addressed by object name throughout, and can_choose is the yardstick for what an
// operator could reach, as an action's own flags do not tell whether the menus above it are open
// to him.
class MenuTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The context is reset before the tree is built, so that fields written to kv::gv() by an
        // earlier test do not carry over into this one.
        kv::test::reset_context();
        build_main_menu(window.menuBar());
    }
    QAction* entry(const QString& name) {
        QAction* a = menu_entry(&window, name);
        // The expectation is not fatal: for a name that is not found, the failure is recorded with
        // that name and null is still returned.
        EXPECT_NE(a, nullptr) << name.toStdString();
        return a;
    }
    // The object name of the menu that holds an entry ("" for the bar).
    QString holder(const QString& name) {
        QAction* a = entry(name);
        // A submenu's action belongs to the submenu itself, so its own parent would name the entry
        // again; the parent of the menu it opens is the holder. A plain command has no menu and is
        // parented directly to its holder. Thus mnu_maileva goes through its menu to mnu_vte_fac,
        // and mnu_vte_fac_edt reaches the same holder through its parent.
        QObject* h = a->menu() ? a->menu()->parent() : a->parent();
        return qobject_cast<QMenuBar*>(h) ? QString() : h->objectName();
    }
    QStringList names(QWidget* menu) {
        QStringList out;
        // Actions come in display order, and one without an object name would add an empty string,
        // so an exact comparison of this list also notices an unnamed action such as a separator.
        for (QAction* a : menu->actions()) out << a->objectName();
        return out;
    }
    QList<QAction*> allEntries() {
        QList<QAction*> out;
        // The search is recursive, so it gathers entries at every depth. Unnamed actions and those
        // Qt names with the prefix qt_ are left out, as they would upset the count and the
        // uniqueness check.
        for (QAction* a : window.findChildren<QAction*>())
            if (!a->objectName().isEmpty() && !a->objectName().startsWith(QLatin1String("qt_"))) out << a;
        return out;
    }
    QMainWindow window;
};

TEST_F(MenuTree, CaptionsAndNestingAreExact) {
    struct Row {
        const char* name;
        // Compared character for character, with the ampersand of the mnemonic, accents, doubled
        // spaces and trailing spaces all counting. The two reprint entries, for instance, differ
        // in caption by one trailing space alone.
        QString caption;
        const char* under;
    };
    const Row rows[] = {
        {"mnu_vte", QStringLiteral("&Documents "), ""},
        {"mnu_cde_fou", QStringLiteral("c&ommandes fournisseurs"), ""},
        {"mnu_sta_1", QStringLiteral("c.a. par &Clients  "), "mnu_sta_clt"},
        {"mnu_sta_5", QStringLiteral("c.a. par clients /  &Articles"), "mnu_sta_clt"},
        {"mnu_vte_fac_edt_maileva", QStringLiteral("&Réédition des factures / avoirs "), "mnu_maileva"},
        {"mnu_vte_fac_edt", QStringLiteral("&Réédition des factures / avoirs"), "mnu_vte_fac"},
        {"mnu_maileva", QStringLiteral("&Maileva"), "mnu_vte_fac"},
        {"mnu1_fic_par_dep_lot", QStringLiteral("&Dépôts Suivi de lots "), "mnu1_fic_par"},
        {"mnu1_fic_par_tar_fam", QStringLiteral("par client et par famille d'articles"), "mnu1_fic_par_tarif"},
        {"mnu2_stk_nsv", QStringLiteral("e&Ntrées en stock  produits non suivis"), "mnu2_stk"},
        {"mnu_vte_btr_anc", QStringLiteral("& Transfert d'un ancien BT"), "mnu_vte_btr"},
        {"mnu_vte_fac_nul", QString(26, QLatin1Char('_')), "mnu_vte_fac"},
        {"mnu2_stk_edt_ind", QStringLiteral("&Indice livraison fournisseurs"), "mnu_edt_div"},
        {"int_art_kestran_B", QStringLiteral("Intégration Articles "), "mnu_util"},
        {"mnu_util_num_csg", QStringLiteral("bons de &Consignation"), "mnu_util_num"},
        {"mnu_planning", QStringLiteral("Résa/&Planning"), ""},
        {"mnu_out_livdk", QStringLiteral("Intégration Bon Livraison"), "mnu_visu"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(entry(r.name)->text(), r.caption);
        EXPECT_EQ(holder(r.name), QString::fromLatin1(r.under));
    }
    // The same name is carried by a menu and its action.
    EXPECT_NE(window.findChild<QMenu*>(QStringLiteral("mnu1_fic_par")), nullptr);
    // These two rules hold for the whole tree, not just the rows above: adding a keyboard shortcut
    // or a checkable entry anywhere makes this loop fail and name the entry.
    for (QAction* a : allEntries()) {
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
        EXPECT_FALSE(a->isCheckable()) << a->objectName().toStdString();
    }
}

TEST_F(MenuTree, OrderOfTheBarAndOfAMenu) {
    EXPECT_EQ(names(window.menuBar()),
              (QStringList{"mnu1_fic", "mnu2_stk", "mnu_vte", "mnu_con", "mnu_edt_sta", "mnu_edt_div",
                           "mnu_cde_fou", "mnu_visu", "mnu_planning", "mnu_expedition", "mnu_util"}));
    EXPECT_EQ(names(window.findChild<QMenu*>(QStringLiteral("mnu1_fic"))),
              (QStringList{"mnu1_fic_clt", "mnu1_fic_fou", "mnu1_fic_art", "mnu1_fic_anc", "mnu1_fic_par",
                           "mnu1_fic_mot", "mnu1_fic_spe", "mnu1_fic_qui"}));
    EXPECT_EQ(names(window.findChild<QMenu*>(QStringLiteral("mnu_visu"))),
              (QStringList{"mnu_out_frs", "mnu_out_clt", "mnu_out_liv", "mnu_out_livdk"}));
    // Every entry of the tree is there, each once: 11 top menus, 29 submenus, 185 commands
    // (the delivery-note extraction beside the pending deliveries among them, and the submenu
    // of the integrations and takeovers with an entry per kind).
    const QList<QAction*> all = allEntries();
    // 11 + 29 + 185 = 225, a submenu counting once through its action. Adding or removing an entry
    // means changing this number and the breakdown above.
    EXPECT_EQ(all.size(), 225);
    QSet<QString> unique;
    for (QAction* a : all) unique.insert(a->objectName());
    // The set keeps one copy of a repeated name, so equal sizes mean no duplicates. The count
    // alone would accept one entry missing and another one doubled.
    EXPECT_EQ(unique.size(), all.size());
}

// Looks at the tree just after it is built, before either the greying at load or the sign-in has
// touched it.
TEST_F(MenuTree, InitialStates) {
    struct Row {
        const char* name;
        bool visible, enabled;
    };
    // Each row gives the entry's own flags, whatever its holder's state: mnu_util_num is hidden,
    // yet mnu_util_num_csg inside it reads as visible. In rows with visible false, the enabled
    // column is not compared.
    const Row rows[] = {
        {"mnu1_fic", true, true},           {"mnu1_fic_art_int", false, false},
        {"mnu2_stk_cal", false, true},      {"mnu_vte_fac_ext", true, false},
        {"sauve_garde", true, false},       {"mnu_util_num", false, true},
        {"mnu_util_num_csg", true, false},  {"mnu_util_num_btr", true, true},
        {"mnu_vte_csg", false, false},      {"mnu_vte_csg_ges", true, true},
        {"mnu_vte_fac_rgt", true, true},    {"mnu1_fic_mot", true, true},
        {"mnu_util_nom_fac", false, false}, {"mnu_div_vir", false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(entry(r.name)->isVisible(), r.visible);
        // A hidden action always reads as disabled; its own flag only shows once visible.
        if (r.visible) {
            EXPECT_EQ(entry(r.name)->isEnabled(), r.enabled);
        }
    }
}

TEST_F(MenuTree, NothingCanBeChosenBetweenLoadAndSignIn) {
    disable_menus_at_load(&window);
    // These are the eleven menus of the bar plus two entries deeper in the tree, sauve_garde and
    // mnu_vte_fac_rgt.
    for (const char* name : {"mnu1_fic", "mnu2_stk", "mnu_vte", "mnu_edt_sta", "mnu_edt_div", "mnu_util",
                             "sauve_garde", "mnu_cde_fou", "mnu_con", "mnu_visu", "mnu_vte_fac_rgt",
                             "mnu_planning", "mnu_expedition"})
        EXPECT_FALSE(entry(name)->isEnabled()) << name;
    // Greying the bar's menus is enough to close everything below them: mnu_vte_cde keeps its own
    // enabled flag, as the next line shows, and still cannot be chosen.
    for (QAction* a : allEntries()) EXPECT_FALSE(can_choose(&window, a->objectName())) << a->objectName().toStdString();
    EXPECT_TRUE(entry("mnu_vte_cde")->isEnabled());  // only the thirteen are touched
}

TEST_F(MenuTree, SignInEnablesByProfileAndCompany) {
    struct Row {
        const char* profile;
        const char* company;
        bool accounts, transfer, settlements, orders, salesEntries;
    };
    // In these rows the company code CH turns settlements on and transfer and orders off, and QX
    // does the reverse. The last row shows that case matters: "ch" behaves like QX, and "admin"
    // does not get the accounts entry that ADMIN gets.
    const Row rows[] = {
        {"ADMIN", "QX", true, true, false, true, true},
        {"SUPER", "CH", true, false, true, false, true},
        {"COM", "QX", false, true, false, true, false},  // the representative reprints and transfers, never enters
        {"TBX", "CH", false, false, true, false, true},
        {"admin", "ch", false, true, false, true, true},  // exact comparisons
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.profile) + "/" + r.company);
        // A new window for each row, so that no state set by one profile's sign-in can hide a
        // missing change in the next.
        QMainWindow w;
        build_main_menu(w.menuBar());
        // These three fields get values that differ from those expected at the end of the loop;
        // otherwise the final checks would pass even if nothing reset them.
        kv::gv().cod_ste2 = QStringLiteral("VL");
        kv::gv().chemin_ste2 = QStringLiteral("/x/");
        kv::gv().aig_suivi = QStringLiteral("O");
        kv::gv().user_profil = QString::fromLatin1(r.profile);
        kv::gv().cod_ste = QString::fromLatin1(r.company);
        disable_menus_at_load(&w);
        active_menus(&w);
        EXPECT_EQ(can_choose(&w, "mnu1_fic_mot"), r.accounts);
        EXPECT_EQ(can_choose(&w, "mnu_vte_fac_cpt"), r.transfer);
        EXPECT_EQ(can_choose(&w, "mnu_vte_fac_rgt"), r.settlements);
        // Order entry needs both conditions: SUPER at CH fails on the company, COM at QX on the
        // profile. The printing entry below depends on the company alone, so COM at QX keeps it.
        EXPECT_EQ(can_choose(&w, "mnu_vte_cde_ges"), r.orders && r.salesEntries);
        EXPECT_EQ(can_choose(&w, "mnu_vte_cde_edt"), r.orders);
        // The entries whose handlers refuse the representative's profile are greyed for it.
        for (const char* sales : {"mnu_vte_pro_ges", "mnu_vte_liv_ges", "mnu_vte_fac_ges", "mnu_cde_ges",
                                  "mnu_planning_1", "mnu_planning_2", "mnu_expedition_1"})
            EXPECT_EQ(can_choose(&w, sales), r.salesEntries) << sales;
        EXPECT_TRUE(can_choose(&w, "mnu_out_livdk"));
        for (const char* always : {"sauve_garde", "mnu1_fic_clt_ges", "mnu_sta_1", "mnu_vte_fac_edt",
                                   "mnu_vte_fac_edt_maileva", "mnu_duq", "mnu1_fic_par_pan2"})
            EXPECT_TRUE(can_choose(&w, always)) << always;
        // This entry is built visible but disabled, and no sign-in in the table enables it.
        EXPECT_FALSE(can_choose(&w, "mnu_vte_fac_ext"));
        EXPECT_TRUE(kv::gv().cod_ste2.isEmpty());
        EXPECT_TRUE(kv::gv().chemin_ste2.isEmpty());
        EXPECT_EQ(kv::gv().aig_suivi, QStringLiteral("N"));
    }
}

// The confirmations are invoiced by a profile across the zones or one that does not work by
// zone: a zone's own profile finds the entry greyed, as its handler refuses it.
TEST_F(MenuTree, ConfirmationInvoicingIsGreyedWhereItsHandlerRefusesIt) {
    struct Row {
        const char* zone;
        const char* byZone;
        bool offered;
    };
    // Only the last row is refused, where both conditions meet: a zone other than X, and "O" for
    // working by zone. Changing either one offers the entry again.
    const Row rows[] = {{"X", "O", true}, {"X", "N", true}, {"KOD", "N", true}, {"KOD", "O", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.zone) + "/" + r.byZone);
        QMainWindow w;
        build_main_menu(w.menuBar());
        // Profile and company stay fixed, so that the two zone fields alone decide the outcome.
        kv::gv().user_profil = QStringLiteral("ADV");
        kv::gv().cod_ste = QStringLiteral("QX");
        kv::gv().zone_profil = QString::fromLatin1(r.zone);
        kv::gv().droit_zone = QString::fromLatin1(r.byZone);
        disable_menus_at_load(&w);
        active_menus(&w);
        EXPECT_EQ(can_choose(&w, "mnu_fac_con"), r.offered);
        // Expected in the refused row too, which shows that the refusal concerns mnu_fac_con and
        // not the sign-in as a whole.
        EXPECT_TRUE(can_choose(&w, "mnu_edt_con"));
    }
}

TEST_F(MenuTree, HiddenEntriesAreNeverChosen) {
    // Some of these, such as mnu_vte_csg_ges and mnu_util_num_btr, read as visible and enabled in
    // InitialStates, so the check has to go through can_choose. mnu_tambrix_8 belongs here because
    // this test leaves nom_ste unset; with TAMBRIX there, an administrator is offered it.
    const char* hidden[] = {
        "mnu1_fic_art_int", "mnu1_fic_anc", "mnu1_fic_spe", "mnu1_fic_par_gam", "mnu1_fic_par_trait",
        "mnu2_stk_cal", "mnu2_stk_edt_inv_ant", "mnu_vte_btr_anc", "mnu_vte_avo_ges",
        "mnu_vte_csg_ges", "mnu_vte_avc_ges", "mnu_vte_arc_fac", "mnu_vte_rea_liv", "mnu_div_pro",
        "mnu_div_imm_vir", "mnu_cde_fou_fac", "mnu_util_nom_fac", "mnu_util_reindex",
        "mnu_util_num", "mnu_util_num_btr", "mnu_util_num_pro", "mnu_tambrix_8", "mnu_grille_frs",
    };
    for (const char* profile : {"SUPER", "COM"})
        for (const char* company : {"CH", "QX", "ZJ"}) {
            QMainWindow w;
            build_main_menu(w.menuBar());
            kv::gv().user_profil = QString::fromLatin1(profile);
            kv::gv().cod_ste = QString::fromLatin1(company);
            disable_menus_at_load(&w);
            active_menus(&w);
            for (const char* name : hidden) EXPECT_FALSE(can_choose(&w, name)) << name << " " << company;
        }
    // An unknown name answers false like an entry that is not available, so callers need not look
    // it up first.
    EXPECT_FALSE(can_choose(&window, QStringLiteral("no_such_entry")));
}

}  // namespace

namespace {

using namespace kv::shell;

// The integrations, the price-grid file and the migration phases: one submenu of the tools
// menu, shown at sign-in to the administrator profiles, the phases to the company TAMBRIX only;
// the next operator's sign-in at the same desk hides them again.
TEST(IntegrationsSubmenu, IsShownToTheAdministratorsAndThePhasesToTheirCompany) {
    kv::test::reset_context();
    QMainWindow w;
    build_main_menu(w.menuBar());
    QMenu* submenu = w.findChild<QMenu*>(QStringLiteral("mnu_integ"));
    // Fatal, unlike most checks here, because the pointer is dereferenced right after.
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(submenu->title(), QStringLiteral("Intégrations et reprises"));
    EXPECT_EQ(submenu->parent()->objectName(), QStringLiteral("mnu_util"));
    QStringList inside;
    for (QAction* a : submenu->actions()) inside << a->objectName();
    // The expected order is that of display, which is not numerical: 0 comes after 5, and 9 before
    // 7.
    EXPECT_EQ(inside, (QStringList{"mnu_integ_1", "mnu_integ_2", "mnu_integ_3", "mnu_integ_4", "mnu_integ_5", "mnu_integ_0",
                                   "mnu_integ_6", "mnu_integ_9", "mnu_integ_7", "mnu_integ_8", "mnu_integ_A",
                                   "mnu_integ_C", "mnu_grille", "mnu_tambrix_1", "mnu_tambrix_5", "mnu_tambrix_6",
                                   "mnu_tambrix_7", "mnu_tambrix_2", "mnu_tambrix_3", "mnu_tambrix_4",
                                   "mnu_tambrix_8"}));
    // Before any sign-in nothing of it can be chosen.
    disable_menus_at_load(&w);
    EXPECT_FALSE(can_choose(&w, QStringLiteral("mnu_integ_3")));
    struct Case {
        const char* profile;
        // Goes into nom_ste, the company's name, whereas the earlier tests set the code cod_ste.
        const char* company;
        bool kinds, phases;
    } cases[] = {
        {"SUPER", "SOCIETE TEST", true, false}, {"ADMIN", "TAMBRIX", true, true}, {"SUPER", "TAMBRIX", true, true},
        {"COM", "TAMBRIX", false, false},       {"TBX", "SOCIETE TEST", false, false},
        {"ADMIN", "KESTRAN", true, false},
    };
    // One window serves all the cases, with no greying in between, so the order matters: COM
    // follows SUPER at TAMBRIX, and active_menus itself must hide what the previous sign-in had
    // shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " " + c.company);
        kv::gv().user_profil = QString::fromLatin1(c.profile);
        kv::gv().nom_ste = QString::fromLatin1(c.company);
        active_menus(&w);
        EXPECT_EQ(can_choose(&w, QStringLiteral("mnu_integ")), c.kinds);
        for (const char* kind : {"1", "0", "2", "3", "4", "5", "6", "7", "8", "9", "A", "C"})
            EXPECT_EQ(can_choose(&w, QStringLiteral("mnu_integ_") + QLatin1String(kind)), c.kinds) << kind;
        // The price grid follows the integrations and not the phases: ADMIN at KESTRAN gets it
        // while the phases stay closed.
        EXPECT_EQ(can_choose(&w, QStringLiteral("mnu_grille")), c.kinds);
        for (const char* phase : {"mnu_tambrix_1", "mnu_tambrix_5", "mnu_tambrix_6", "mnu_tambrix_7", "mnu_tambrix_2",
                                  "mnu_tambrix_3", "mnu_tambrix_4", "mnu_tambrix_8"})
            EXPECT_EQ(can_choose(&w, QString::fromLatin1(phase)), c.phases) << phase;
        // The family copy keeps its own entry of the tools menu.
        EXPECT_TRUE(can_choose(&w, QStringLiteral("int_art_kestran_B")));
    }
}

}  // namespace
