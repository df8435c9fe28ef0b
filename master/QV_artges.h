#pragma once
// The article card "Les Articles ": the list and search of the articles, the card of one
// article with its entry modes (add, range complement, modify), its field rules, prices and
// VAT, reimbursement coding (TIPS, one LPP code, several LPP codes), supplier purchase
// quotes, accounting imputation, and the follow-up of a manufactured reference with its
// materials.
//
// The class is written in parts, one file per concern:
//   artges_layout.cpp     the controls                artges_window.cpp   load, modes, navigation
//   artges_display.cpp    clearing and display        artges_entry.cpp    add, complement, delete,
//   artges_rules.cpp      field rules and pickers                          cancel, validation
//   artges_pricing.cpp    VAT and prices              artges_coding.cpp   TIPS, LPP, multi-LPP
//   artges_suppliers.cpp  supplier purchase quotes    artges_accounts.cpp accounting imputation
//   artges_fabrique.cpp   manufactured reference and materials
// The write paths are the plain functions of artges_store.h.

#include "master/artges_store.h"
#include "platform/db/db.h"

#include <QWidget>
#include <array>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace kv::data {
struct InstallationPaths;
}

namespace kv::ui {
class DataGrid;
class DateEdit;
}  // namespace kv::ui

namespace kv::master {

namespace trac {
class Pages;
}

// Adds the articles of the demonstration company through the card's write paths.
void fill_demo_articles(const kv::data::InstallationPaths& paths);

class QV_artges : public QWidget {
    Q_OBJECT
public:
    // The load: opens the databases, applies the rights and company rules, shows the list
    // (or, when a reference was handed over, the card of that article).
    explicit QV_artges(QWidget* parent = nullptr);
    ~QV_artges() override;

    void selection_articles();  // the search from the criteria boxes
    void affiche_article();     // shows the chosen article on the card
    void raz_fiche();           // clears the card to the values of a new article
    void modif_fiche();         // puts the shown article in modify mode
    void calcul_prix();         // one price from the other
    void affiche_multi_lpp();   // the multi-LPP codes of the reference

    // Other windows of the card. The menu wires them; without a handler the click does nothing.
    std::function<void()> open_listing;    // "Visu des articles"
    std::function<void()> open_catalogue;  // "Visu du catalogue Achat"
    std::function<void()> open_lot_followup;  // the lot follow-up of ref_sel
    std::function<void()> open_movements;     // the stock movements of ref_sel (untracked article)

protected:
    // Entering a box: the redirections of the coding boxes, the family grid of a new card.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // --- artges_layout.cpp
    void build_ui();
    void connect_handlers();

    // --- artges_window.cpp
    bool add_mode() const;
    bool modify_mode() const;
    bool entry_mode() const { return add_mode() || modify_mode(); }
    void set_modes(bool add, bool modify);
    void show_frame(QWidget* frame);  // one of the five top frames
    void run_articles(const QString& sql, const QVariantList& params);  // Rs1 and the grid
    void open_from_list();
    void move_record(bool forward);
    void sort_list(int column);
    void sortir();
    void trace_unknown();

    // --- artges_display.cpp
    void fill_from_row();
    void show_kind(const QString& kind);
    void set_radio(QButtonGroup* group, int index);
    int radio(QButtonGroup* group) const;
    QString lookup_label(const QString& sql, const QVariantList& params, const QString& field,
                         bool* found = nullptr) const;

    // --- artges_entry.cpp
    void cmdajout_Click();
    void Cmdsuitart_Click();
    void CmdSupprime_Click();
    void cmdannule_Click();
    void cmdannule_fab_Click();
    void cmdvalide_Click();
    QVariantMap card_values() const;
    bool check_numbers();
    void walk_to(const QString& ref);

    // --- artges_rules.cpp
    void txtref_LostFocus();
    void kind_clicked(int group, int index);
    void Txttyp_LostFocus();
    void Txthom_LostFocus();
    void txtste_LostFocus();
    void designation_edited(QLineEdit* box, const QString& text);
    void date_LostFocus(kv::ui::DateEdit* box);
    void open_family_grid();
    void open_manufacturer_grid();
    void DBGrid4_activated(int row);
    void family_lookup();
    void manufacturer_lookup();
    void open_supplier_grid(const QString& sortField = QString());
    void DBGrid3_activated(int row);
    void supplier_lookup();
    void remplir_fabricant_legal();
    void remplir_type_sterilisation();
    void hide_pickers();
    void fill_coded_combo(QComboBox* combo, const QString& list, const QString& none, const QString& code);

    // --- artges_pricing.cpp
    void Txttva_LostFocus();
    void Option7_clicked();
    void price_LostFocus();

    // --- artges_coding.cpp
    void category_clicked(int index);
    void open_tips_grid();
    void DBGrid2_activated(int row);
    void tips_lookup();
    void cmdlpp_Click();
    void open_lpp_grid(const QString& sortField = QStringLiteral("lpp_code"));
    void DBGrid8_activated(int row);
    void lpp_lookup();
    void slot_LostFocus(int slot);
    void DBGrid9_activated(int row);
    void cmdfinlpp_Click();

    // --- artges_suppliers.cpp
    void load_supplier_quotes(bool ordered);
    void remplir_fournisseurs();
    void Image3_Click();
    void Combo12_chosen();
    void DBGrid11_activated(int row);
    void cmdfouval_Click();
    void cmdsupval_Click();
    void close_quote_frame();

    // --- artges_accounts.cpp
    void open_account_picker(const QString& code);
    void DBGrid6_activated(int row);
    void account_LostFocus(const QString& code);
    void Txtrem_LostFocus();

    // --- artges_fabrique.cpp
    void cmdfabrication_Click();
    void cmdvalide_fab_Click();
    void remplit_classe_dm();
    void remplit_distributeur();
    void load_materials();
    void cmdgesmat_Click();
    void cmdvalmat_Click();
    void cmdgeslot_Click();

    artges::Company company() const;

    // Databases kept open from the load to the unload.
    db::Database Db1, Db2, Db5;
    db::Recordset Rs1;
    QString req_sql, req_sql1;
    QVariantList req_params;
    QString ancref, ref_fab, maj_art_autorise = QStringLiteral("OUI"), x_aig_trac = QStringLiteral("N");
    double aig_dupli = 0;
    double txtstk = 0, txtpam = 0, txtdpa = 0, txtcdec = 0, txtcdef = 0;
    double xtaux = 5.5;
    QString fam_sfam = QStringLiteral("A"), xcpt;
    // Multi-LPP codes shown for the reference; written by the validation of the article.
    bool lpp_loaded = false;
    data::LoadedCard card_;  // the article's card as it was shown
    qint64 quote_row = -1;  // row of strfouach opened in the quote frame
    data::LoadedCard quote_card_;  // that row as the grid showed it
    bool busy_rule = false;  // a rule is running (its messages must not start another)

    // Frames.
    QWidget *Frame00 = nullptr, *Frame01 = nullptr;
    QGroupBox *Frame02 = nullptr, *Frame03 = nullptr, *Frame04 = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr,
              *Frame6 = nullptr, *Frame7 = nullptr, *Frame8 = nullptr, *Frame10 = nullptr,
              *Frame11 = nullptr, *Frame12 = nullptr, *Frame14 = nullptr, *Frame15 = nullptr,
              *Frame16 = nullptr, *Frmmaj = nullptr, *frmmaj_fab = nullptr, *Frame300 = nullptr;

    // Search view.
    QLineEdit *selref = nullptr, *selnom = nullptr, *selfam = nullptr, *selsfam = nullptr,
              *selfournis = nullptr, *sellpp = nullptr, *seltyp = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton *cmdajout = nullptr, *Cmdsuitart = nullptr, *CmdSupprime = nullptr,
                *Cmdvisu = nullptr, *Cmdvisucat = nullptr, *cmdtrac_art_inconnu = nullptr;
    QLabel *Label52 = nullptr, *Label54 = nullptr, *Label55 = nullptr;

    // Card: identity and designations.
    QLineEdit *txtref = nullptr, *Txtrfou = nullptr, *txtli1 = nullptr, *txtli2 = nullptr,
              *txtli3 = nullptr, *txtli1a = nullptr, *txtli2a = nullptr, *txtli3a = nullptr,
              *txtrefequiv = nullptr, *txtaig = nullptr, *Txtop1 = nullptr, *Txtop2 = nullptr,
              *Txtop3 = nullptr, *txttypste = nullptr, *txtfabriq = nullptr, *txtdistri = nullptr;
    QTextEdit* txtmemo = nullptr;
    QLabel *Label33 = nullptr, *Label61 = nullptr, *Label62 = nullptr, *Label69 = nullptr,
           *Label73 = nullptr, *Label18 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo3 = nullptr, *Combo5 = nullptr;
    QButtonGroup *Option3 = nullptr, *Option4 = nullptr, *Option5 = nullptr, *Option6 = nullptr,
                 *Option10 = nullptr;

    // Regulatory data and category.
    QLineEdit *Txttyp = nullptr, *Txthom = nullptr, *txtste = nullptr, *txtnho = nullptr,
              *txttip = nullptr, *txtlpp = nullptr;
    QLabel *Label3 = nullptr, *Label2 = nullptr, *Label41 = nullptr;
    QButtonGroup* Option1 = nullptr;
    QPushButton *Cmdtips = nullptr, *cmdlpp = nullptr;

    // Commercial data.
    QLineEdit *txtfam = nullptr, *txtsfam = nullptr, *txtfou = nullptr, *Txttva = nullptr,
              *Txtpv1 = nullptr, *txtttc = nullptr, *Txtres = nullptr, *Txttar = nullptr,
              *Txtrem = nullptr, *Txtmin = nullptr, *Txtcrp = nullptr;
    QLabel *Label7 = nullptr, *Label8 = nullptr, *Label10 = nullptr, *Label43 = nullptr;
    QPushButton *cmdfam = nullptr, *cmdsfam = nullptr, *Cmdfou = nullptr;
    QButtonGroup* Option7 = nullptr;

    // Accounts.
    QLineEdit *Txtcpt = nullptr, *Txtcpte = nullptr, *Txtcpta = nullptr, *Txtcpts = nullptr,
              *Txtcptm = nullptr;
    QPushButton *Cmdvte = nullptr, *Cmdexp = nullptr, *Cmdach = nullptr, *Cmdstk = nullptr,
                *cmdmonaco = nullptr;

    // Picker grids.
    ui::DataGrid *DBGrid2 = nullptr, *DBGrid3 = nullptr, *DBGrid4 = nullptr, *DBGrid6 = nullptr,
                 *DBGrid8 = nullptr;
    QString req_sql3;

    // Multi-LPP frame.
    std::array<QLineEdit*, 5> txtlpp_slots{};
    std::array<QLabel*, 5> lbllpp{};
    ui::DataGrid* DBGrid9 = nullptr;
    QPushButton* cmdfinlpp = nullptr;

    // Supplier quotes.
    ui::DataGrid* DBGrid11 = nullptr;
    QPushButton *Image3 = nullptr, *cmdfouval = nullptr, *cmdsupval = nullptr;
    QComboBox* Combo12 = nullptr;
    QLineEdit *txtfouachfou = nullptr, *txtfouachnom = nullptr, *txtfouachcode = nullptr,
              *txtfouachpa = nullptr;
    QButtonGroup* Option2 = nullptr;

    // Buttons of the card.
    QPushButton *cmdvalide = nullptr, *cmdannule = nullptr, *CmdPrecede = nullptr,
                *CmdSuivant = nullptr, *cmdsortir7 = nullptr, *cmdfabrication = nullptr,
                *Cmdvisstk = nullptr, *cmdtrac = nullptr, *Cmdvismvt = nullptr;

    // Manufactured reference.
    QComboBox *Combo2 = nullptr, *Combo4 = nullptr;
    QLineEdit *txtdm = nullptr, *txtgmdn = nullptr, *txtmmperemp = nullptr, *txtcdc = nullptr,
              *txtcontrat = nullptr, *txtnoce = nullptr;
    ui::DateEdit *mskdatansm = nullptr, *mskdatarret = nullptr, *MskdatCE = nullptr,
                 *mskdatcertif = nullptr;
    QTextEdit *txtmemospec = nullptr, *txtmemocarto = nullptr, *txtmemoexi = nullptr;
    QButtonGroup *Option8 = nullptr, *Option9 = nullptr;
    ui::DataGrid *DBGrid20 = nullptr, *DBGrid21 = nullptr;
    QPushButton *cmdvalide_fab = nullptr, *cmdannule_fab = nullptr, *cmdgeslot = nullptr,
                *cmdgesmat = nullptr, *cmdvalmat = nullptr;
    QLabel* Label34 = nullptr;

    // Traceability and stock of the reference (artges_trac_pages.cpp).
    trac::Pages* trac_ = nullptr;
};

}  // namespace kv::master
