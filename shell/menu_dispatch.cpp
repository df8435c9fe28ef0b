#include "shell/menu_dispatch.h"

#include "platform/ui/messages.h"
#include "shell/QV_variable.h"
#include "shell/connexion_rules.h"
#include "shell/menu_tree.h"
#include "shell/window_registry.h"

#include <QAction>
#include <QHash>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <tuple>
#include <utility>

namespace kv::shell {
namespace {

using Handler = std::function<void(MenuHost*)>;

const char* const kRefusal = "vous n'avez d'habilitation pour ce choix...";
const char* const kCloseSales = "vous devez fermer la fenêtre de gestion d'un document de Vente";
const char* const kBarcodeQuestion = "Edition Code Barre? ";

// Asks the registry to load the window if needed and make it visible.
void open(const char* window) { WindowRegistry::instance().open(QString::fromLatin1(window)); }
// Loads a window whose own load handler makes it visible; one already loaded has no load
// to run again, so it is shown.
void load(const char* window) {
    auto& registry = WindowRegistry::instance();
    const QString name = QString::fromLatin1(window);
    if (registry.loaded(name)) registry.open(name);
    else registry.load(name);
}

bool is_one_of(const QString& value, std::initializer_list<const char*> values) {
    for (const char* v : values)
        if (value == QLatin1String(v)) return true;
    return false;
}

void refuse() { ui::msg_box(QString::fromUtf8(kRefusal)); }

// The profile "COM" is refused the document, order, reservation and shipping entries, and the
// accounting transfer of the invoices.
bool is_sales_rep() { return gv().user_profil == QLatin1String("COM"); }
bool refused_to_sales_rep() {
    if (!is_sales_rep()) return false;
    refuse();
    return true;
}

// The runs that rewrite the company's data are the administrator's.
bool refused_to_non_administrator() {
    if (connexion::may_administer(gv().user_profil)) return false;
    refuse();
    return true;
}

// The user accounts are kept by the profiles SUPER and ADMIN only.
bool keeps_accounts() { return is_one_of(gv().user_profil, {"SUPER", "ADMIN"}); }

// The confirmations are invoiced across the zones, or by a profile that does not work by zone.
bool invoices_confirmations() {
    const GlobalContext& g = gv();
    return g.zone_profil == QLatin1String("X") || g.droit_zone != QLatin1String("O");
}

// Entries refused to the profile COM; the others set the kind, if any, and open.
const std::tuple<const char*, const char*, const char*> kSalesRepRefused[] = {
    {"mnu_vte_pro_ges", "DEV", "QV_facges"},   {"mnu_vte_cde_ges", "CDE", "QV_facges"},
    {"mnu_vte_liv_ges", "LIV", "QV_facges"},   {"mnu_vte_fac_ges", "FAC", "QV_facges"},
    {"mnu_cde_ges", nullptr, "QV_gesfoucde"},  {"mnu_planning_1", nullptr, "QV_resa"},
    {"mnu_planning_2", nullptr, "QV_resa_mat"}, {"mnu_expedition_1", nullptr, "QV_expedition"},
};

// Only the answer No is tested: any other answer asks for the barcode edition.
bool barcode_edition_wanted() {
    return ui::msg_box(QString::fromUtf8(kBarcodeQuestion), ui::Buttons::YesNo,
                       ui::Icon::Question) != ui::Answer::No;
}

void set_reprint(const char* kind) {
    gv().typ_doc = QString::fromLatin1(kind);
    gv().mode_edt = QStringLiteral("RED");
}

// Proformas and transfer notes: only companies "CH" and "QX" have an edition for them.
void reprint_rule_a() {
    const QString& ste = gv().cod_ste;
    if (ste == QLatin1String("CH"))
        open("QV_docCH");
    else if (ste == QLatin1String("QX"))
        open("QV_docedt");
}

// Delivery notes.
void reprint_rule_b() {
    const QString& ste = gv().cod_ste;
    if (ste == QLatin1String("CH"))
        load("QV_docCH");
    else if (is_one_of(ste, {"JV", "JX"}))
        load("QV_docbarre");
    else if (barcode_edition_wanted())
        load("QV_docbarre");
    else if (ste == QLatin1String("QX"))
        load("QV_docedt");
    else
        load("QV_docZK");
}

// Invoices; company "ZJ" first chooses its invoice file in the chooser frame.
void reprint_rule_c(MenuHost* host) {
    const GlobalContext& g = gv();
    const bool tambrix = g.nom_ste == QLatin1String("TAMBRIX");
    if (g.cod_ste == QLatin1String("ZJ")) {
        if (host) host->showInvoiceChooser();
    } else if (g.cod_ste == QLatin1String("CH")) {
        load("QV_docCH");
    } else if (is_one_of(g.cod_ste, {"JV", "JX"})) {
        load("QV_docbarre");
    } else if (barcode_edition_wanted()) {
        load(tambrix ? "QV_docbarre" : "QV_docbarreKstr");
    } else if (g.cod_ste == QLatin1String("QX")) {
        load(tambrix ? "QV_docedt" : "QV_docedtKstr");
    } else {
        load("QV_docZK");
    }
}

void run_routine(MenuHost* host, const char* entry) {
    if (host) host->runRoutine(QString::fromLatin1(entry));
}

QHash<QString, Handler> build_handlers() {
    QHash<QString, Handler> h;
    auto add = [&h](const char* entry, Handler handler) {
        Q_ASSERT(!h.contains(QString::fromLatin1(entry)));
        h.insert(QString::fromLatin1(entry), std::move(handler));
    };

    // Entries that open a window and set nothing.
    const std::pair<const char*, const char*> plain[] = {
        {"mnu1_fic_clt_ges", "QV_cltges"},     {"mnu1_fic_fou_ges", "QV_fouges"},
        {"mnu1_fic_par_com", "QV_partxrep"},   {"mnu1_fic_par_lpp", "QV_parlpp"},
        {"mnu1_fic_par_grille", "QV_tarif"},   {"mnu1_fic_par_reg", "QV_parrgt"},
        {"mnu1_fic_par_cpt", "QV_plan"},       {"mnu2_stk_pro", "QV_proges"},
        {"mnu2_stk_nsv", "QV_nsvges"},         {"mnu2_stk_lot", "QV_suivilot"},
        {"mnu2_stk_edt_inv", "QV_stkedt"},     {"mnu2_stk_edt_rot", "QV_stkrotedt"},
        {"mnu2_stk_edt_stat", "QV_stkstat"},   {"mnu_vte_fac_pdf_maileva", "QV_MailevaPdf"},
        {"mnu_fac_cah", "QV_cahier"},
        {"mnu_cahier", "QV_cahier"},           {"mnu_div_rel", "QV_reledt"},
        {"mnu_div_ech", "QV_echedt"},          {"mnu_div_com", "QV_comrep"},
        {"mnu_bon_ges", "QV_gesbon"},          {"mnu_out_frs", "QV_visfou"},
        {"mnu_out_clt", "QV_visclt"},          {"mnu_out_liv", "QV_attente"},
        {"mnu_utiliti", "QV_outils"},
    };
    for (const auto& [entry, window] : plain) add(entry, [w = window](MenuHost*) { open(w); });

    // The user accounts are kept by the profiles SUPER and ADMIN only. The entry is greyed for
    // the others; the handler checks the profile too, so that the right does not rest on the
    // menu state alone.
    add("mnu1_fic_mot", [](MenuHost*) {
        if (!keeps_accounts()) {
            refuse();
            return;
        }
        open("QV_connexion");
    });

    // Entries that set one hand-off field, then open a window.
    add("mnu1_fic_art_ges", [](MenuHost*) {
        gv().ref_sel.clear();
        open("QV_artges");
    });
    add("mnu_vte_btr_ges", [](MenuHost*) {
        gv().typ_doc = QStringLiteral("BTR");
        open("QV_facges");
    });
    add("mnu_cde_fou_liv", [](MenuHost*) {
        gv().typ_doc = QStringLiteral("LIV");
        open("QV_gesfouliv");
    });
    add("mnu_cde_fou_sol", [](MenuHost*) {
        gv().typ_doc = QStringLiteral("SOL");
        open("QV_gesfouliv");
    });
    // The migration phases: the window runs its phase in its own load; one still loaded is
    // only shown again and runs nothing.
    for (const char* phase : {"1", "5", "6", "7", "2", "3", "4", "8"}) {
        const QString entry = QStringLiteral("mnu_tambrix_") + QLatin1String(phase);
        add(entry.toLatin1().constData(), [phase](MenuHost*) {
            if (refused_to_non_administrator()) return;
            gv().typ_int = QString::fromLatin1(phase);
            open("QV_tambrix");
        });
    }
    // The administrator's integrations and takeovers: each kind's entry sets it, as its
    // opening command does. The entry refuses the other profiles; the windows check the right
    // (and the phases their company) again before they write.
    for (const char* kind : {"1", "0", "2", "3", "4", "5", "6", "7", "8", "9", "A", "C"}) {
        const QByteArray entry = QByteArray("mnu_integ_") + kind;
        add(entry.constData(), [k = kind](MenuHost*) {
            if (refused_to_non_administrator()) return;
            gv().typ_int = QString::fromLatin1(k);
            open("QV_integration");
        });
    }
    add("mnu_grille", [](MenuHost*) {
        if (refused_to_non_administrator()) return;
        open("QV_integration_grille");
    });
    // The family copy writes the articles of another company's folder and keeps the folders
    // chosen: refused before its window asks for a folder.
    add("int_art_kestran_B", [](MenuHost*) {
        if (refused_to_non_administrator()) return;
        gv().typ_int = QStringLiteral("B");
        open("QV_integration");
    });

    // Coded lists: cod_appel names the list shown by QV_param. A list kept only by some
    // companies is refused silently to the others, cod_appel untouched.
    struct CodedList {
        const char* entry;
        const char* code;
        QStringList companies;  // empty: every company
    };
    const CodedList lists[] = {
        {"mnu1_fic_par_dep", "DEP", {}},
        {"mnu1_fic_par_dep_lot", "DEL", {}},
        {"mnu1_fic_par_depf", "FAMD", {"JV", "JX", "QX", "CH"}},
        {"mnu1_fic_par_zon", "ZON", {}},
        {"mnu1_fic_par_fam", "FAM", {}},
        {"mnu1_fic_par_far", "FAR", {}},
        {"mnu1_fic_par_anc", "ANC", {"JV", "JX"}},
        {"mnu1_fic_par_far_reg", "REGF", {"JV", "JX", "QX", "CH"}},
        {"mnu1_fic_par_fou", "FOU", {}},
        {"mnu1_fic_par_rep", "REP", {}},
        {"mnu1_fic_par_exp", "EXP", {}},
        {"mnu1_fac_par_chg", "CHG", {}},
        {"mnu1_fic_par_ste", "STE", {}},
        {"mnu1_fic_par_med", "MED", {}},
        {"mnu1_fic_par_fabriq", "FAB", {}},
        {"mnu1_fic_par_mat", "MAT", {}},
        {"mnu1_fic_par_pan1", "PAN1", {"CH", "QX"}},
        {"mnu1_fic_par_pan2", "PAN2", {"CH", "QX"}},
    };
    for (const CodedList& l : lists) {
        add(l.entry, [code = l.code, companies = l.companies](MenuHost*) {
            if (!companies.isEmpty() && !companies.contains(gv().cod_ste)) return;
            gv().cod_appel = QString::fromLatin1(code);
            open("QV_param");
        });
    }

    for (const auto& [entry, kind, window] : kSalesRepRefused) {
        add(entry, [k = kind, w = window](MenuHost*) {
            if (refused_to_sales_rep()) return;
            if (k) gv().typ_doc = QString::fromLatin1(k);
            open(w);
        });
    }

    // Statistics: the kind is the number in the entry's name.
    for (const char* kind : {"1", "5", "51", "52", "4", "8", "11", "2", "6", "3", "7", "12",
                             "9", "10", "13", "14", "15", "16", "17", "99", "98", "97", "96"}) {
        const QByteArray entry = QByteArray("mnu_sta_") + kind;
        add(entry.constData(), [k = kind](MenuHost*) {
            gv().num_choix = QString::fromLatin1(k);
            open("QV_staedt");
        });
    }

    // The accounting transfer and the delivery-note movement file open for every profile.
    add("mnu_vte_fac_cpt", [](MenuHost*) { open("QV_trsfac"); });
    add("mnu_out_livdk", [](MenuHost*) { open("QV_livdk"); });

    // Entries with a routing rule.
    add("mnu_clt_con", [](MenuHost*) {
        const GlobalContext& g = gv();
        const bool crossZone = g.user_profil == QLatin1String("COM") ||
                               (g.zone_profil == QLatin1String("X") && g.droit_zone == QLatin1String("O"));
        open(crossZone ? "QV_affipose" : "QV_gespose");
    });
    add("mnu_fac_con", [](MenuHost*) {
        if (invoices_confirmations()) {
            ui::msg_box(QString::fromUtf8(kCloseSales));
            open("QV_facpose");
        } else {
            refuse();
        }
    });
    add("mnu2_stk_edt_ind", [](MenuHost*) {
        open(is_one_of(gv().nom_ste, {"VELDRIN", "TAMBRIX"}) ? "QV_stkindedt" : "QV_stkindedt_sam");
    });

    // Routines of the main window, and the upkeep routines behind hidden entries.
    for (const char* entry : {"sauve_garde", "mnu_compact", "mnu_util_lpp", "mnu_duq", "mnu1_fic_qui",
                              "mnu_util_reindex", "mnu_util_num_btr", "mnu_util_num_liv",
                              "mnu_util_num_fac", "mnu_util_num_csg", "mnu_util_num_pro",
                              "mnu_util_nom_fac"}) {
        add(entry, [e = entry](MenuHost* host) { run_routine(host, e); });
    }

    // Reprints: the fields are set first, before any test.
    add("mnu_vte_pro_edt", [](MenuHost*) {
        set_reprint("DEV");
        reprint_rule_a();
    });
    add("mnu_vte_btr_edt", [](MenuHost*) {
        set_reprint("BTR");
        reprint_rule_a();
    });
    add("mnu_vte_cde_edt", [](MenuHost*) {
        set_reprint("CDE");
        open("QV_docedt");
    });
    add("mnu_vte_liv_edt", [](MenuHost*) {
        set_reprint("LIV");
        reprint_rule_b();
    });
    add("mnu_vte_fac_edt", [](MenuHost* host) {
        set_reprint("FAC");
        gv().num_choix = QStringLiteral("R");
        reprint_rule_c(host);
    });
    add("mnu_vte_fac_edt_maileva", [](MenuHost*) {
        set_reprint("FAC");
        gv().num_choix = QStringLiteral("R");
        load("QV_MailevaDoc");
    });
    add("mnu_edt_con", [](MenuHost*) {
        // Here typ_doc carries the call mode of the confirmation print; mode_edt is left alone.
        gv().typ_doc = QStringLiteral("RED");
        open("QV_docpose");
    });
    add("mnu_cde_edt", [](MenuHost*) {
        set_reprint("CDE");
        open("QV_edtfou");
    });
    add("mnu_bon_edt", [](MenuHost*) {
        set_reprint("BON");
        open("QV_edtfou");
    });
    return h;
}

const QHash<QString, Handler>& handlers() {
    static const QHash<QString, Handler> table = build_handlers();
    return table;
}

}  // namespace

void connect_menu_dispatch(QWidget* window, MenuHost* host) {
    const auto& table = handlers();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        QAction* action = menu_entry(window, it.key());
        if (!action) continue;
        const QString name = it.key();
        QObject::connect(action, &QAction::triggered, action, [window, host, name] {
            if (can_choose(window, name)) dispatch_menu_entry(name, host);
        });
    }
}

void dispatch_menu_entry(const QString& name, MenuHost* host) {
    const auto& table = handlers();
    auto it = table.constFind(name);
    if (it != table.cend()) it.value()(host);
}

void invoice_chooser_ok(MenuHost* host) {
    if (!host) return;
    host->hideInvoiceChooser();
    GlobalContext& g = gv();
    // Another entry or window may have put its own value in num_choix while the frame was
    // shown: then the chooser only records the invoice file.
    const bool reprint = g.num_choix == QLatin1String("R");
    if (host->invoiceChooserOption() == 0) {
        g.aig_suivi = QStringLiteral("O");
        if (reprint) open("QV_docZK");
    } else {
        g.aig_suivi = QStringLiteral("N");
        if (reprint) load(barcode_edition_wanted() ? "QV_docbarre" : "QV_docZK");
    }
}

void invoice_chooser_cancel(MenuHost* host) {
    if (host) host->hideInvoiceChooser();
}

bool sales_rep_refused() { return refused_to_sales_rep(); }

QStringList refused_entries() {
    QStringList out;
    if (!keeps_accounts()) out << QStringLiteral("mnu1_fic_mot");
    if (is_sales_rep()) {
        for (const auto& guarded : kSalesRepRefused) out << QString::fromLatin1(std::get<0>(guarded));
    }
    if (!invoices_confirmations()) out << QStringLiteral("mnu_fac_con");
    return out;
}

}  // namespace kv::shell
