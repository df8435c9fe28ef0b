// What the menu entries do: hand-off fields, refusals, the window asked of the registry (and
// whether it is shown by the menu or left to show itself), the reprint rules and the invoice-kind
// chooser of company "ZJ".
#include "shell/QV_variable.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_tree.h"
#include "shell/window_registry.h"
#include "tests/support/support.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <utility>

namespace {

using namespace kv::shell;
using kv::gv;
using kv::ui::Answer;

// Compared for equality with what the dispatcher says, so accents, dots and spelling count. The
// same text is expected from the document entries, the accounts window, invoicing by confirmation
// and the integrations.
const QString kRefusal = QStringLiteral("vous n'avez d'habilitation pour ce choix...");
// Goes with a request that is granted: mnu_fac_con gives this notice and still asks for
// QV_facpose. The refusal text comes with no window.
const QString kCloseSales = QStringLiteral("vous devez fermer la fenêtre de gestion d'un document de Vente");
// The trailing space belongs to the text; the equality checks below fail without it.
const QString kQuestion = QStringLiteral("Edition Code Barre? ");

// Stands in for the main window. It records what the dispatcher asks of it and, through option,
// plays the operator's choice in the chooser.
class FakeHost : public MenuHost {
public:
    // The count and the flag answer different questions: asking twice for a chooser already up
    // leaves chooserShown true but brings shows to 2.
    void showInvoiceChooser() override { ++shows, chooserShown = true; }
    void hideInvoiceChooser() override { ++hides, chooserShown = false; }
    int invoiceChooserOption() const override { return option; }
    // Keeps the entry names in call order, so a test can compare the whole list and catch an extra
    // call as well as a missing one.
    void runRoutine(const QString& entry) override { routines << entry; }
    bool chooserShown = false;
    // An option of 0 makes the dispatcher set aig_suivi to "O", 1 makes it "N". A test sets it
    // before calling invoice_chooser_ok.
    int shows = 0, hides = 0, option = 0;
    QStringList routines;
};

// The registry is a single instance shared by all tests, so windows, factories and the request log
// are emptied both before and after each one. The tests read the outcome from that log, from gv(),
// from the messages and from the host.
class MenuDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        kv::test::reset_context();
        reg().closeAll();
        reg().clearFactories();
        // Stand-in windows: a bare widget whose "load" does not show itself, so that a window the
        // menu only loads stays hidden and a window it opens is visible.
        for (const char* name :
             {"QV_cltges", "QV_connexion", "QV_artges", "QV_facges", "QV_param", "QV_staedt",
              "QV_gespose", "QV_affipose", "QV_facpose", "QV_stkindedt", "QV_stkindedt_sam", "QV_gesbon",
              "QV_docedt", "QV_docbarre", "QV_MailevaDoc", "QV_docpose", "QV_edtfou", "QV_docedtKstr",
              "QV_docCH", "QV_docZK", "QV_docbarreKstr", "QV_gesfouliv", "QV_integration", "QV_livdk"})
            reg().add(QString::fromLatin1(name), [this, name] {
                // Counts constructions, not requests. The lambda holds the fixture's address, so
                // it must not stay registered after the fixture is gone; name is a pointer to a
                // literal, which outlives both.
                ++created[QString::fromLatin1(name)];
                return new QWidget;
            });
        // Tests compare the whole request log with an exact list, so it has to start empty.
        reg().clearRequests();
    }
    void TearDown() override {
        reg().closeAll();
        // The factories write into this fixture's created table; dropping them here keeps a later
        // test from calling one whose fixture has been destroyed.
        reg().clearFactories();
        reg().clearRequests();
    }
    static kv::WindowRegistry& reg() { return kv::WindowRegistry::instance(); }
    QStringList requests() { return reg().requests(); }
    // False both for a window that is not loaded and for one that is loaded but hidden. A test
    // that must tell the two apart also checks loaded().
    bool shown(const QString& name) {
        QWidget* w = reg().loaded(name);
        return w && w->isVisible();
    }
    void dispatch(const char* entry) { dispatch_menu_entry(QString::fromLatin1(entry), &host); }
    // The defaults, zone "X" with droit_zone "N", leave invoicing by confirmation open; zone "001"
    // with "O" closes it.
    void signedAs(const char* profile, const char* zone = "X", const char* droitZone = "N") {
        gv().user_profil = QString::fromLatin1(profile);
        gv().zone_profil = QString::fromLatin1(zone);
        gv().droit_zone = QString::fromLatin1(droitZone);
    }

    // Gathers messages over the whole test, so a test that makes several dispatches clears it
    // before counting the messages of the next.
    kv::test::ScriptedMessages messages;
    FakeHost host;
    // Number of times each window was built. It stays at 1 when a loaded window is requested
    // again.
    QHash<QString, int> created;
};

TEST_F(MenuDispatch, SalesRepIsRefusedDocumentsOrdersReservationsAndShipping) {
    for (const char* entry : {"mnu_vte_pro_ges", "mnu_vte_cde_ges", "mnu_vte_liv_ges", "mnu_vte_fac_ges",
                              "mnu_cde_ges", "mnu_planning_1", "mnu_planning_2", "mnu_expedition_1"}) {
        SCOPED_TRACE(entry);
        signedAs("COM");
        // BTR is the kind of none of the document entries in this list. If an entry stored its own
        // kind before checking the profile, for instance FAC for mnu_vte_fac_ges, the last check
        // of the loop would see it.
        gv().typ_doc = QStringLiteral("BTR");
        messages.clear();
        dispatch(entry);
        // Must be an ASSERT: the checks below read messages()[0], which does not exist if no
        // message came.
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.last(), kRefusal);
        EXPECT_EQ(messages.messages()[0].buttons, kv::ui::Buttons::Ok);
        EXPECT_EQ(messages.messages()[0].icon, kv::ui::Icon::None);
        EXPECT_TRUE(requests().isEmpty());
        EXPECT_EQ(gv().typ_doc, QStringLiteral("BTR"));
    }
    // Transfer notes, return notes, the confirmations, the accounting transfer and the
    // delivery-note movement file stay open to the profile.
    messages.clear();
    // These five run without clearing the log, which the refusals above left empty, so one list
    // checks windows and order together. QV_trsfac has no factory in SetUp: a request is logged
    // even for a window that cannot be built.
    dispatch("mnu_vte_btr_ges");
    dispatch("mnu_bon_ges");
    dispatch("mnu_clt_con");
    dispatch("mnu_vte_fac_cpt");
    dispatch("mnu_out_livdk");
    EXPECT_EQ(requests(), (QStringList{"QV_facges", "QV_gesbon", "QV_affipose", "QV_trsfac", "QV_livdk"}));
    EXPECT_TRUE(messages.texts().isEmpty());
    // So does any other profile.
    signedAs("ADV", "X", "O");
    reg().clearRequests();
    dispatch("mnu_out_livdk");
    EXPECT_EQ(requests(), QStringList{"QV_livdk"});
    EXPECT_TRUE(shown("QV_livdk"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The five entries share one window, QV_facges, so typ_doc is what tells it which document to
// manage. The kind can't be read off the entry name: mnu_vte_pro_ges gives DEV.
TEST_F(MenuDispatch, DocumentEntriesSetTheKindThenOpen) {
    signedAs("ADMIN");
    const std::pair<const char*, const char*> rows[] = {
        {"mnu_vte_pro_ges", "DEV"}, {"mnu_vte_btr_ges", "BTR"}, {"mnu_vte_cde_ges", "CDE"},
        {"mnu_vte_liv_ges", "LIV"}, {"mnu_vte_fac_ges", "FAC"},
    };
    for (const auto& [entry, kind] : rows) {
        // Only the log is cleared. The window stays loaded from one row to the next, which is what
        // makes the construction count after the loop meaningful.
        reg().clearRequests();
        dispatch(entry);
        EXPECT_EQ(gv().typ_doc, QString::fromLatin1(kind)) << entry;
        EXPECT_EQ(requests(), QStringList{"QV_facges"}) << entry;
    }
    // The window already open is shown again, not loaded a second time.
    EXPECT_EQ(created.value("QV_facges"), 1);
    EXPECT_TRUE(shown("QV_facges"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The two entries follow different rules. In these rows mnu_clt_con leads to QV_affipose for COM,
// or for zone "X" with droit_zone "O", and to QV_gespose otherwise; mnu_fac_con is refused when
// droit_zone is "O" and the zone is not "X", whatever the profile.
TEST_F(MenuDispatch, ConfirmationEntriesRouteByProfileAndZone) {
    struct Row {
        const char* profile;
        const char* zone;
        const char* droitZone;
        const char* management;                // window of mnu_clt_con
        // False means refused. A message is expected either way; this field picks its text as well
        // as the window.
        bool invoicing;                        // mnu_fac_con opens QV_facpose
    };
    const Row rows[] = {
        {"COM", "001", "N", "QV_affipose", true},
        {"ADMIN", "X", "O", "QV_affipose", true},
        {"ADMIN", "X", "N", "QV_gespose", true},
        {"ADMIN", "001", "N", "QV_gespose", true},
        {"ADMIN", "001", "O", "QV_gespose", false},
        {"COM", "001", "O", "QV_affipose", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.profile) + "/" + r.zone + "/" + r.droitZone);
        signedAs(r.profile, r.zone, r.droitZone);
        reg().clearRequests();
        messages.clear();
        dispatch("mnu_clt_con");
        EXPECT_EQ(requests(), QStringList{QString::fromLatin1(r.management)});
        EXPECT_TRUE(messages.texts().isEmpty());

        reg().clearRequests();
        dispatch("mnu_fac_con");
        // With ADMIN/X/O the notice to close the sales window comes and QV_facpose is requested;
        // with ADMIN/001/O the refusal comes and the log stays empty.
        EXPECT_EQ(messages.texts(), QStringList{r.invoicing ? kCloseSales : kRefusal});
        EXPECT_EQ(requests(), r.invoicing ? QStringList{"QV_facpose"} : QStringList{});
    }
}

// The choice rests on nom_ste, not on the company code, and is case-sensitive: "TAMBRIX" leads to
// QV_stkindedt, "tambrix" to QV_stkindedt_sam like KESTRAN.
TEST_F(MenuDispatch, SupplierDeliveryIndexByCompanyName) {
    using P = std::pair<const char*, const char*>;
    for (const auto& [name, window] : {P{"VELDRIN", "QV_stkindedt"}, P{"TAMBRIX", "QV_stkindedt"},
                                       P{"KESTRAN", "QV_stkindedt_sam"}, P{"tambrix", "QV_stkindedt_sam"}}) {
        gv().nom_ste = QString::fromLatin1(name);
        // The window loaded for VELDRIN is still there for TAMBRIX, yet a new request is expected:
        // the log records each request, not each load.
        reg().clearRequests();
        dispatch("mnu2_stk_edt_ind");
        EXPECT_EQ(requests(), QStringList{QString::fromLatin1(window)}) << name;
    }
}

// Every list opens in the same window, QV_param, and cod_appel says which list it is. The
// restriction belongs to the entry, not to the company alone: QX is refused mnu1_fic_par_anc but
// gets mnu1_fic_par_pan2.
TEST_F(MenuDispatch, CodedListsRestrictedByCompanyAreRefusedSilently) {
    struct Row {
        const char* entry;
        const char* company;
        // Written out for each row because it does not always follow the entry name:
        // mnu1_fic_par_far_reg gives REGF.
        const char* code;  // nullptr: refused
    };
    const Row rows[] = {
        {"mnu1_fic_par_depf", "ZK", nullptr}, {"mnu1_fic_par_depf", "CH", "FAMD"},
        {"mnu1_fic_par_depf", "qx", nullptr}, {"mnu1_fic_par_anc", "QX", nullptr},
        {"mnu1_fic_par_anc", "JX", "ANC"},    {"mnu1_fic_par_far_reg", "ZJ", nullptr},
        {"mnu1_fic_par_far_reg", "JV", "REGF"}, {"mnu1_fic_par_pan1", "JV", nullptr},
        {"mnu1_fic_par_pan2", "QX", "PAN2"},  {"mnu1_fic_par_dep", "ZK", "DEP"},
        {"mnu1_fac_par_chg", "ZK", "CHG"},    {"mnu1_fic_par_mat", "ZJ", "MAT"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.entry) + " " + r.company);
        gv().cod_ste = QString::fromLatin1(r.company);
        // No row expects ZON, so finding it afterwards proves that a refused entry left the field
        // alone. It is set again for each row because an accepted one overwrites it.
        gv().cod_appel = QStringLiteral("ZON");
        reg().clearRequests();
        dispatch(r.entry);
        EXPECT_EQ(gv().cod_appel, r.code ? QString::fromLatin1(r.code) : QStringLiteral("ZON"));
        EXPECT_EQ(requests(), r.code ? QStringList{"QV_param"} : QStringList{});
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The kind is the text after mnu_sta_, kept as a string: mnu_sta_51 must give "51", not stop at
// "5", which is an entry too.
TEST_F(MenuDispatch, StatisticsEntriesSetTheirKind) {
    for (const char* kind : {"1", "5", "51", "52", "4", "8", "11", "2", "6", "3", "7", "12", "9", "10",
                             "13", "14", "15", "16", "17", "99", "98", "97", "96"}) {
        gv().num_choix.clear();
        reg().clearRequests();
        dispatch_menu_entry(QStringLiteral("mnu_sta_") + QString::fromLatin1(kind), &host);
        EXPECT_EQ(gv().num_choix, QString::fromLatin1(kind));
        EXPECT_EQ(requests(), QStringList{"QV_staedt"}) << kind;
    }
}

TEST_F(MenuDispatch, HandOffFieldsOfSingleEntries) {
    // A reference left from an earlier selection must not reach the article window, so the entry
    // empties the field before opening QV_artges.
    gv().ref_sel = QStringLiteral("ART001");
    dispatch("mnu1_fic_art_ges");
    EXPECT_TRUE(gv().ref_sel.isEmpty());
    dispatch("mnu_cde_fou_sol");
    EXPECT_EQ(gv().typ_doc, QStringLiteral("SOL"));
    signedAs("ADMIN");
    dispatch("int_art_kestran_B");
    EXPECT_EQ(gv().typ_int, QStringLiteral("B"));
    EXPECT_EQ(requests(), (QStringList{"QV_artges", "QV_gesfouliv", "QV_integration"}));
}

// The log and the messages are compared once, at the end: a single request and a single refusal
// show that SUPER got the window without a message and TBX the message without a window.
TEST_F(MenuDispatch, AccountsWindowOnlyForSuperAndAdmin) {
    signedAs("SUPER");
    dispatch("mnu1_fic_mot");
    signedAs("TBX");
    dispatch("mnu1_fic_mot");
    EXPECT_EQ(requests(), QStringList{"QV_connexion"});
    EXPECT_EQ(messages.texts(), QStringList{kRefusal});
}

TEST_F(MenuDispatch, RoutinesOfTheMainWindowAndEntriesThatDoNothing) {
    for (const char* entry : {"sauve_garde", "mnu_compact", "mnu_util_lpp", "mnu_duq", "mnu1_fic_qui"})
        dispatch(entry);
    // The dispatcher passes these entries to the host under their own names, and no window is
    // involved.
    EXPECT_EQ(host.routines,
              (QStringList{"sauve_garde", "mnu_compact", "mnu_util_lpp", "mnu_duq", "mnu1_fic_qui"}));
    host.routines.clear();
    // Mind the near-twins: mnu1_fic_par_chg does nothing, while mnu1_fac_par_chg opens the CHG
    // list; mnu2_stk_edt_indc does nothing, while mnu2_stk_edt_ind opens the delivery index.
    for (const char* entry : {"mnu_bl_int", "mnu1_fic_par_sfa", "mnu1_fic_par_uni", "mnu1_fic_par_tar",
                              "mnu1_fic_par_tar_fam", "mnu1_fic_par_rem", "mnu1_fic_par_fac",
                              "mnu1_fic_par_chg", "mnu_vte_fac_nul", "mnu_vte_fac_rgt", "mnu_vte_fac_rel",
                              "mnu_vte_extract", "mnu2_stk_edt_indc", "mnu_vte_fac_ext", "mnu_vte_csg_ges",
                              "mnu2_stk_cal", "mnu_util_ch", "mnu_div_pro", "mnu1_fic_par"})
        dispatch(entry);
    EXPECT_TRUE(requests().isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(host.routines.isEmpty());
}

// Goes through the real menu actions, unlike the other tests, which call the dispatcher directly.
// It therefore covers the connection and the enabled state as well: Qt's trigger() emits nothing
// for a disabled action.
TEST_F(MenuDispatch, ChosenEntriesActOnlyWhenTheyCanBeChosen) {
    QMainWindow window;
    build_main_menu(window.menuBar());
    connect_menu_dispatch(&window, &host);
    disable_menus_at_load(&window);
    // The result of menu_entry is used at once, so a name passed here must be an entry of the menu
    // just built.
    auto trigger = [&](const char* name) { menu_entry(&window, QString::fromLatin1(name))->trigger(); };
    trigger("mnu1_fic_clt_ges");  // before sign-in
    EXPECT_TRUE(requests().isEmpty());

    signedAs("ADMIN");
    gv().cod_ste = QStringLiteral("QX");
    active_menus(&window);
    trigger("mnu1_fic_clt_ges");
    trigger("mnu1_fic_qui");
    trigger("mnu_util_reindex");   // hidden: never acts
    trigger("mnu_util_num_btr");   // under a hidden submenu
    trigger("mnu1_fic_par_sfa");   // does nothing
    // Of the five entries triggered since sign-in, only the first two leave a trace, one in the
    // request log and one in the host's list.
    EXPECT_EQ(requests(), QStringList{"QV_cltges"});
    EXPECT_EQ(host.routines, QStringList{"mnu1_fic_qui"});
    // The upkeep routines behind hidden entries exist, for a direct call only.
    dispatch("mnu_util_reindex");
    dispatch("mnu_util_num_csg");
    dispatch("mnu_util_nom_fac");
    // The host's list was not cleared, so mnu1_fic_qui from the menu part still comes first.
    EXPECT_EQ(host.routines, (QStringList{"mnu1_fic_qui", "mnu_util_reindex", "mnu_util_num_csg",
                                          "mnu_util_nom_fac"}));
}

// One reprint: company, company name, the answer given to the barcode question (none: not
// asked), the window expected (nullptr: none) and whether the menu shows it itself.
struct Reprint {
    const char* entry;
    // Also decides the num_choix expected: "R" for FAC, unchanged for the others.
    const char* kind;  // typ_doc set by the entry
    const char* company;
    const char* name;
    std::optional<Answer> answer;
    const char* window;
    bool shownByMenu;
};

// GoogleTest finds this by its name and the type of its argument, and uses it to describe the
// failing row. The null window is replaced by a word because streaming a null char pointer is
// undefined.
void PrintTo(const Reprint& r, std::ostream* os) {
    *os << r.entry << " " << r.company << " " << r.name << " -> " << (r.window ? r.window : "none");
}

// MenuDispatch already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Reprints : public MenuDispatch, public ::testing::WithParamInterface<Reprint> {};

TEST_P(Reprints, ChooseTheEdition) {
    const Reprint& r = GetParam();
    gv().cod_ste = QString::fromLatin1(r.company);
    gv().nom_ste = QString::fromLatin1(r.name);
    // A value no reprint sets, so that "left alone" can be told from "set to R" at the end.
    gv().num_choix = QStringLiteral("7");
    // The question is raised inside the dispatch, so its answer must be queued beforehand. Rows
    // that expect no question queue nothing.
    if (r.answer) messages.answer(*r.answer);
    dispatch(r.entry);

    if (r.answer) {
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.last(), kQuestion);
        EXPECT_EQ(messages.messages()[0].buttons, kv::ui::Buttons::YesNo);
        EXPECT_EQ(messages.messages()[0].icon, kv::ui::Icon::Question);
    } else {
        EXPECT_TRUE(messages.texts().isEmpty());
    }
    EXPECT_EQ(requests(), r.window ? QStringList{QString::fromLatin1(r.window)} : QStringList{});
    if (r.window) {
        // An example of each: mnu_vte_pro_edt for QX opens QV_docedt itself, so it is visible;
        // mnu_vte_liv_edt for QX answered No only loads the same window, which stays hidden here.
        EXPECT_EQ(shown(QString::fromLatin1(r.window)), r.shownByMenu);
    }
    // Holds for the "ZJ" rows too: neither a delivery note nor the postal reprint brings up the
    // chooser.
    EXPECT_FALSE(host.chooserShown);

    const QString kind = QString::fromLatin1(r.kind);
    EXPECT_EQ(gv().typ_doc, kind);
    // Checked for every row, also those with no window: a transfer note for ZK opens nothing, yet
    // typ_doc and mode_edt are set. The coded lists behave otherwise and leave their field alone
    // when refused.
    EXPECT_EQ(gv().mode_edt, QStringLiteral("RED"));
    EXPECT_EQ(gv().num_choix, kind == QLatin1String("FAC") ? QStringLiteral("R") : QStringLiteral("7"));
}

// Only No leads away from the barcode edition: Cancel and Ok give the same result as Yes. The
// company name matters for invoices, where KESTRAN gets QV_docbarreKstr and TAMBRIX QV_docbarre,
// but a delivery note for KESTRAN still gets QV_docbarre.
INSTANTIATE_TEST_SUITE_P(
    RulesABC, Reprints,
    ::testing::Values(
        // Rule A: proformas and transfer notes.
        Reprint{"mnu_vte_pro_edt", "DEV", "CH", "X", {}, "QV_docCH", true},
        Reprint{"mnu_vte_pro_edt", "DEV", "QX", "X", {}, "QV_docedt", true},
        Reprint{"mnu_vte_btr_edt", "BTR", "ZK", "X", {}, nullptr, false},
        Reprint{"mnu_vte_btr_edt", "BTR", "JV", "X", {}, nullptr, false},
        // Orders: one edition for every company.
        Reprint{"mnu_vte_cde_edt", "CDE", "ZK", "X", {}, "QV_docedt", true},
        // Rule B: delivery notes.
        Reprint{"mnu_vte_liv_edt", "LIV", "CH", "X", {}, "QV_docCH", false},
        Reprint{"mnu_vte_liv_edt", "LIV", "JV", "X", {}, "QV_docbarre", false},
        Reprint{"mnu_vte_liv_edt", "LIV", "JX", "X", {}, "QV_docbarre", false},
        Reprint{"mnu_vte_liv_edt", "LIV", "ZK", "KESTRAN", Answer::Yes, "QV_docbarre", false},
        Reprint{"mnu_vte_liv_edt", "LIV", "QX", "X", Answer::Yes, "QV_docbarre", false},
        Reprint{"mnu_vte_liv_edt", "LIV", "QX", "X", Answer::No, "QV_docedt", false},
        Reprint{"mnu_vte_liv_edt", "LIV", "ZK", "X", Answer::No, "QV_docZK", false},
        Reprint{"mnu_vte_liv_edt", "LIV", "ZJ", "X", Answer::Cancel, "QV_docbarre", false},
        // Rule C: invoices.
        Reprint{"mnu_vte_fac_edt", "FAC", "CH", "X", {}, "QV_docCH", false},
        Reprint{"mnu_vte_fac_edt", "FAC", "JX", "X", {}, "QV_docbarre", false},
        Reprint{"mnu_vte_fac_edt", "FAC", "ZK", "TAMBRIX", Answer::Yes, "QV_docbarre", false},
        Reprint{"mnu_vte_fac_edt", "FAC", "QX", "KESTRAN", Answer::Yes, "QV_docbarreKstr", false},
        Reprint{"mnu_vte_fac_edt", "FAC", "ZK", "VELDRIN", Answer::Ok, "QV_docbarreKstr", false},
        Reprint{"mnu_vte_fac_edt", "FAC", "QX", "TAMBRIX", Answer::No, "QV_docedt", false},
        Reprint{"mnu_vte_fac_edt", "FAC", "QX", "KESTRAN", Answer::No, "QV_docedtKstr", false},
        Reprint{"mnu_vte_fac_edt", "FAC", "ZK", "TAMBRIX", Answer::No, "QV_docZK", false},
        // Postal reprint: no rule, no question, no chooser, even in company "ZJ".
        Reprint{"mnu_vte_fac_edt_maileva", "FAC", "ZJ", "X", {}, "QV_MailevaDoc", false}));

// A reprint edition shows itself when it loads; one left loaded (hidden) by an earlier reprint
// has no load to run again, so the menu shows it.
TEST_F(MenuDispatch, AReprintShowsAnEditionThatIsAlreadyLoaded) {
    // For CH both entries lead to QV_docCH without a question, so no answer has to be queued.
    gv().cod_ste = QStringLiteral("CH");
    for (const char* entry : {"mnu_vte_liv_edt", "mnu_vte_fac_edt"}) {
        dispatch(entry);
        // Needed before the next check, since shown() is also false for a window that was never
        // loaded.
        ASSERT_NE(reg().loaded("QV_docCH"), nullptr) << entry;
        EXPECT_FALSE(shown("QV_docCH")) << entry;  // the stand-in does not show itself
        dispatch(entry);
        EXPECT_TRUE(shown("QV_docCH")) << entry;
        EXPECT_EQ(created["QV_docCH"], 1) << entry;
        // The second entry must start with nothing loaded; otherwise its first dispatch would find
        // the window of the first entry and show it.
        reg().closeAll();
        created.clear();
    }
}

TEST_F(MenuDispatch, SupplierAndConfirmationReprints) {
    // mnu_edt_con puts RED into typ_doc, not into mode_edt as the other reprints do. EDT is set
    // here so that a change to mode_edt would be seen.
    gv().mode_edt = QStringLiteral("EDT");
    dispatch("mnu_edt_con");
    EXPECT_EQ(gv().typ_doc, QStringLiteral("RED"));
    EXPECT_EQ(gv().mode_edt, QStringLiteral("EDT"));
    EXPECT_TRUE(shown("QV_docpose"));

    dispatch("mnu_cde_edt");
    EXPECT_EQ(gv().typ_doc, QStringLiteral("CDE"));
    EXPECT_EQ(gv().mode_edt, QStringLiteral("RED"));
    dispatch("mnu_bon_edt");
    EXPECT_EQ(gv().typ_doc, QStringLiteral("BON"));
    EXPECT_TRUE(shown("QV_edtfou"));
    // QV_edtfou appears twice: the second request is logged although the window is already loaded.
    EXPECT_EQ(requests(), (QStringList{"QV_docpose", "QV_edtfou", "QV_edtfou"}));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Starts each test with the chooser up: in company "ZJ" the invoice reprint shows it instead of
// requesting a window, and the edition is only chosen on OK.
class InvoiceChooser : public MenuDispatch {
protected:
    void SetUp() override {
        // Has to come first, as it resets the context and would undo the company set below.
        MenuDispatch::SetUp();
        gv().cod_ste = QStringLiteral("ZJ");
        gv().aig_suivi = QStringLiteral("N");
        dispatch("mnu_vte_fac_edt");
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // without the chooser.
        ASSERT_TRUE(host.chooserShown);
        ASSERT_TRUE(requests().isEmpty());
        ASSERT_TRUE(messages.texts().isEmpty());
        EXPECT_EQ(gv().typ_doc, QStringLiteral("FAC"));
        EXPECT_EQ(gv().num_choix, QStringLiteral("R"));
    }
};

// Option 0 moves aig_suivi from the "N" of SetUp to "O". QV_docZK comes without a question and is
// shown by the menu, whereas option 1 leaves the edition to show itself.
TEST_F(InvoiceChooser, UntrackedInvoicesReprintFromTheSecondSalesFile) {
    host.option = 0;
    invoice_chooser_ok(&host);
    EXPECT_FALSE(host.chooserShown);
    EXPECT_EQ(gv().aig_suivi, QStringLiteral("O"));
    EXPECT_EQ(requests(), QStringList{"QV_docZK"});
    EXPECT_TRUE(shown("QV_docZK"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(InvoiceChooser, TrackedInvoicesAskForTheBarcodeEdition) {
    using P = std::pair<Answer, const char*>;
    for (const auto& [answer, window] : {P{Answer::No, "QV_docZK"}, P{Answer::Yes, "QV_docbarre"}}) {
        host.option = 1;
        // Set to the opposite of what option 1 writes, so that the "N" checked below can only come
        // from the call.
        gv().aig_suivi = QStringLiteral("O");
        reg().closeAll();
        reg().clearRequests();
        messages.clear();
        messages.answer(answer);
        // In the second pass the chooser is already hidden, yet OK still leads to an edition: what
        // counts is num_choix, which is still "R".
        invoice_chooser_ok(&host);
        EXPECT_EQ(gv().aig_suivi, QStringLiteral("N"));
        EXPECT_EQ(messages.texts(), QStringList{kQuestion});
        EXPECT_EQ(requests(), QStringList{QString::fromLatin1(window)});
        EXPECT_FALSE(shown(QString::fromLatin1(window)));  // the edition shows itself
    }
}

// Another entry chosen while the chooser is up replaces the "R" in num_choix, here with "5". OK
// then still hides the chooser and records aig_suivi, but requests no edition and asks nothing,
// even for option 1.
TEST_F(InvoiceChooser, ChoiceChangedWhileShownOnlyRecordsTheFile) {
    dispatch("mnu_vte_fac_edt");  // chosen again: stays shown
    EXPECT_EQ(host.shows, 2);
    EXPECT_TRUE(host.chooserShown);
    dispatch("mnu_sta_5");
    EXPECT_EQ(gv().num_choix, QStringLiteral("5"));
    // Removes the QV_staedt request made by mnu_sta_5, so that the empty log at the end speaks for
    // the OK calls alone.
    reg().clearRequests();
    for (int option : {0, 1}) {
        host.option = option;
        invoice_chooser_ok(&host);
        EXPECT_FALSE(host.chooserShown);
        EXPECT_EQ(gv().aig_suivi, option == 0 ? QStringLiteral("O") : QStringLiteral("N"));
    }
    EXPECT_TRUE(requests().isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Cancelling does not undo the entry: typ_doc, mode_edt and num_choix keep what it set, and
// aig_suivi keeps its earlier value.
TEST_F(InvoiceChooser, AbandonOnlyHidesTheFrame) {
    invoice_chooser_cancel(&host);
    EXPECT_FALSE(host.chooserShown);
    EXPECT_EQ(host.hides, 1);
    EXPECT_EQ(gv().aig_suivi, QStringLiteral("N"));
    EXPECT_EQ(gv().typ_doc, QStringLiteral("FAC"));
    EXPECT_EQ(gv().mode_edt, QStringLiteral("RED"));
    EXPECT_EQ(gv().num_choix, QStringLiteral("R"));
    EXPECT_TRUE(requests().isEmpty());
}

}  // namespace

namespace {

// Each entry of "Intégrations et reprises" sets the kind as its opening command does; the
// handlers refuse every profile but the administrators', typ_int left as it was.
TEST_F(MenuDispatch, IntegrationEntriesSetTheirKindForTheAdministratorOnly) {
    // These two windows are not in the fixture's common list. Their factories do not count in
    // created, and TearDown removes them with the rest.
    reg().add(QStringLiteral("QV_integration_grille"), [] { return new QWidget; });
    reg().add(QStringLiteral("QV_tambrix"), [] { return new QWidget; });
    for (const char* profile : {"SUPER", "ADMIN"}) {
        signedAs(profile);
        // There is no "B" in this series; that kind is set by int_art_kestran_B.
        for (const char* kind : {"1", "0", "2", "3", "4", "5", "6", "7", "8", "9", "A", "C"}) {
            SCOPED_TRACE(std::string(profile) + " " + kind);
            reg().closeAll();
            reg().clearRequests();
            dispatch_menu_entry(QStringLiteral("mnu_integ_") + QLatin1String(kind), &host);
            EXPECT_EQ(gv().typ_int, QString::fromLatin1(kind));
            EXPECT_EQ(requests(), QStringList{"QV_integration"});
        }
        reg().clearRequests();
        dispatch("mnu_grille");
        dispatch("mnu_tambrix_5");
        // The loop ended on "C", so the "5" can only come from mnu_tambrix_5.
        EXPECT_EQ(gv().typ_int, QStringLiteral("5"));
        EXPECT_EQ(requests(), (QStringList{"QV_integration_grille", "QV_tambrix"}));
        reg().closeAll();
        dispatch("mnu_tambrix_4");
        EXPECT_EQ(gv().typ_int, QStringLiteral("4"));
    }
    EXPECT_TRUE(messages.texts().isEmpty());
    // The lower-case "admin" is here on purpose: the profile is compared with its case, so it is
    // refused like any other.
    for (const char* profile : {"COM", "TBX", "admin"}) {
        signedAs(profile);
        gv().typ_int = QStringLiteral("1");
        reg().closeAll();
        reg().clearRequests();
        messages.clear();
        for (const char* entry : {"mnu_integ_1", "mnu_integ_3", "mnu_integ_C", "mnu_grille", "mnu_tambrix_1", "mnu_tambrix_4"})
            dispatch(entry);
        // One refusal for each of the six entries above; the number must follow that list if it
        // changes.
        EXPECT_EQ(messages.texts(), QStringList(6, kRefusal)) << profile;
        EXPECT_TRUE(requests().isEmpty()) << profile;
        EXPECT_EQ(gv().typ_int, QStringLiteral("1"));
    }
}

}  // namespace
