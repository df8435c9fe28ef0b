#pragma once
// The client-documents window "Korvalis - Gestion des documents clients": the one window in
// which every kind of client document (documents/doc_kinds.h) is listed, created, opened,
// changed, deleted, printed and committed. The list area (Frame200, DBGrid3 and its search
// boxes) and the entry area (Frame100, three tabs Option100: header, lines, footer) take each
// other's place.
//
// The class is written in parts, one file per concern:
//   facges_layout.cpp       the frame, list area, tabs and line area   facges_window.cpp  load, pick lists, close request
//   facges_list.cpp         charge_liste_doc, search boxes, header sort, kind switch, zone bands
//   facges_tabs.cpp         the tab switch and the new-document buttons
//   facges_open.cpp         row click, row activation, charge_document  facges_print.cpp   print hand-off
//   facges_delete.cpp       withdrawal of a proforma or client order
//   facges_header*.cpp ...  header and footer content, new document, client, checks and
//                           numbering, depot transfer, notes from reserved units
// Plain functions beside the window (no screen): facges_rules.h.

#include "data/loaded_card.h"
#include "documents/doc_kinds.h"
#include "platform/db/db.h"
#include "shell/desk_entry.h"
#include "shell/window_registry.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVariantList>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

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

namespace kv::documents {

struct HeaderValues;
struct HeaderWrite;
struct DiscardedDocument;
enum class ClientRefusal;

// A data control: a record source on a database, refreshed into its recordset and shown by
// the grid bound to it (when there is one).
struct DataControl {
    db::Database database;
    QString recordSource;
    QVariantList params;
    db::Recordset recordset;
    ui::DataGrid* grid = nullptr;

    void set(const db::Database& d, const QString& source, const QVariantList& values = {});
    void refresh();  // runs the record source again; the grid shows the new rows
    void clear();
};

// What the header checks (controle_entete) ended with.
enum class HeaderCheck {
    Accepted,     // checked, numbered (new document) and written
    Stay,         // refused on the depot: the entry stays on the header tab
    Abandoned,    // refused: the window already shows its list again
    Failed,       // a database failure, reported; the entry stays on the header tab
};

class QV_facges : public QWidget, public ReopenedWindow {
    Q_OBJECT
public:
    // The load: opens the databases, fills the pick lists, shows the list of the kind in
    // gv().typ_doc, then takes the hand-off of a placement confirmation or a pending order.
    explicit QV_facges(QWidget* parent = nullptr);
    ~QV_facges() override;

    // The kind in hand (nullptr for a kind that has no database).
    const DocKind* kind() const;

    // --- facges_list.cpp: the one way back to the list.
    void charge_liste_doc();
    // A menu entry opening the window again: it shows the list of the kind in gv().typ_doc,
    // or refuses (told, the kind left as it was) while a document of another kind is in hand.
    bool reopen() override;

    // --- facges_open.cpp
    void DBGrid3_Click();        // a single click on a row: num_doc, num_deb, num_fin
    void DBGrid3_activated();    // the row activation: print, delete or open
    bool charge_document();      // the document of the current list row into the window;
                                 // false when there is none (told)
    void open_current_document();  // the opening of the current list row's document, on its header
    // --- facges_print.cpp
    void cmdedit_Click();        // the print hand-off of the current list row
    // --- facges_delete.cpp
    void CmdSupprime_Click();    // withdrawal of the current list row's document
    // --- facges_tabs.cpp
    void Option100_Click();      // the tab switch, on the selected tab
    void select_tab(int index);  // selects a tab from the program (runs the tab switch)
    int selected_tab() const;
    // The close request: true when the window may close; otherwise it stays (back to the
    // list in most cases). Run by the close box, and by the footer step of a transfer note.
    bool close_request();

    // Hand-offs to the windows of later issues. The application wires them (app/windows.cpp);
    // without a handler the step does nothing.
    std::function<void()> liste_bl_a_facturer;  // invoicing of delivery notes into an invoice
    std::function<void()> liste_bt_a_facturer;  // invoicing of transfer notes into an invoice
    std::function<void()> genere_cde_fou;       // supplier orders from a client order
    std::function<void()> cmdajout_l_Click;     // opens a new line (the line entry)
    std::function<void()> valide_document;      // the commit of a document (validation)

protected:
    void closeEvent(QCloseEvent* event) override;
    // Shown again (back from an edition, which writes a document's totals back), the list
    // reads its rows again, the current one kept. Its first showing keeps the rows the opening
    // has just read.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;  // search boxes select on entry

public:
    // ====================================================================================
    // Header and footer (facges_header*.cpp, facges_client*.cpp, facges_numbering*.cpp,
    // facges_transfer*.cpp, facges_reserved*.cpp, facges_footer*.cpp).
    //
    // build_header_tab(Frame1) creates, inside Frame1, every control of the header section
    // below and sets their object names; build_footer_tab(Frame9) the footer controls. Both
    // run from build_ui before any other code touches them: after them every pointer below
    // is set. The other routines are the shared header routines of the window.
    void build_header_tab(QWidget* page);
    void build_footer_tab(QWidget* page);
    // The header row of the document in hand (its rowid), created or opened by this window:
    // its lines, footer and totals go under that very row; 0 when none is in hand.
    qint64 header_row_ = 0;
    // The header of the document in hand as it was shown: a rewrite over another desk's change
    // of it is refused.
    mutable data::LoadedCard header_card_;
    void nouveau_document();           // starts a new document of the kind (cmdajout1/2)
    void nouveau_document_Click();     // the operator's "Nouveau document": never a hand-off
    void init_entete();                // header defaults (also in modify mode: charge_document)
    void ecrit_entete();               // header and footer boxes into the current row of Rs3
    void relit_entete();               // re-reads the header, shows the lines and their total
    // Shows the bar of the line buttons, the deletion button only where its handler accepts it
    // (the right to delete in documents, or a line being added).
    void show_line_buttons();
    void show_stored_header();         // the header tab again, its boxes as the header is stored
    void take_header_card(const HeaderWrite& w) const;  // the header in hand as stored now
    void calcul_echeance();            // due date Mskedat from the payment mode Txtrglt
    void affiche_pied();               // shows the footer Frame9 and reloads the document
    HeaderCheck controle_entete();     // header checks, numbering, header write or commit
    // False, with the message said (none when empty) and the focus on the box, when the box
    // holds no real date.
    bool refuse_impossible_date(ui::DateEdit* box, const QString& message);
    void Combo7_LostFocus();           // exit depot of a transfer note (zones, refusal)
    // Whether a client in the user's reach holds the exit depot (always, without zones; the
    // main depot "001" is everyone's), and that client's zone ("000" for "001"). The list
    // leaving its focus and the header check both rely on it.
    bool exit_depot_reachable(QString* zone = nullptr) const;
    // The client of the code box read again within the user's zone; false (told) when it is
    // unknown there, may not be invoiced or its card is deleted.
    bool header_client_accepted(const QString& code);
    void transfert_depot();            // cmdtransfert1/2 for a transfer note
    void prepare_bl_commande();        // delivery note from a pending client order
    void prepare_bt_pose();            // transfer note from a pending placement confirmation
    void lit_reserves_ligne();
    void lit_reserves_cde();

    // --- header controls (Frame1 "Entete"), created by build_header_tab
    QLineEdit *txtaa = nullptr, *txtno = nullptr, *txtcde = nullptr, *txtnom = nullptr,
              *txtnom_fac = nullptr, *txtl1 = nullptr, *txtl2 = nullptr, *txtl3 = nullptr,
              *txtl4 = nullptr, *txtl5 = nullptr, *Txtrep = nullptr, *txtchr = nullptr,
              *txttrs = nullptr, *Txtfrn = nullptr, *Txtrglt = nullptr, *txtexp = nullptr,
              *txtpat = nullptr, *txtbtr = nullptr, *txtmon = nullptr, *txtdep = nullptr,
              *txtremc = nullptr;
    // Hidden boxes of a depot transfer: the note replaced, its client and depot.
    QLineEdit *txtno_bl_trs = nullptr, *txtclt_bl_trs = nullptr, *txtdep_bl_trs = nullptr;
    QTextEdit *txtmemo_clt = nullptr, *txtmemoc = nullptr;
    ui::DateEdit *Mskfdat = nullptr, *mskcdat = nullptr, *Mskedat = nullptr, *mskldat = nullptr;
    QComboBox *Combo1b = nullptr, *Combo16 = nullptr, *Combo3 = nullptr, *Combo4 = nullptr,
              *Combo6 = nullptr, *Combo2 = nullptr, *Combo7 = nullptr;
    QGroupBox *Frame7 = nullptr, *Frame8 = nullptr, *Frame13 = nullptr;
    QButtonGroup* Option1 = nullptr;  // product source of the line entry, elements 0 to 2
    std::array<QRadioButton*, 3> Option1_{};
    QLabel *Label32 = nullptr, *Label27 = nullptr;

    // --- footer controls (Frame9 "Pied de la facture"), created by build_footer_tab
    QLineEdit *Txtesc = nullptr, *Txtrem = nullptr, *Txtacpt = nullptr, *Txtport = nullptr,
              *Txtexo = nullptr;
    QButtonGroup* Option2 = nullptr;  // franco: 0 "oui", 1 "non"
    std::array<QRadioButton*, 2> Option2_{};
    QLabel* Label18 = nullptr;
    QLabel* Label23 = nullptr;  // caption of the down payment

    // --- further header controls
    QLineEdit *Txtnic = nullptr, *txtfam_clt = nullptr;  // intra-community number, client family
    QButtonGroup* Option4 = nullptr;  // line-entry choice "Ref+CR": 0 "Oui", 1 "Non"
    std::array<QRadioButton*, 2> Option4_{};

    // --- header routines
    HeaderValues header_values() const;               // the boxes as the rules read them
    void show_header_values(const HeaderValues& v);   // and back
    HeaderWrite header_write() const;                 // what the header row is written with
    void set_name_box(const QString& text);           // txtnom set by the program (aig_clt)
    void position_list(QComboBox* box, const QString& code, bool carrierList = false);
    QString exit_depot() const;                       // first three characters of Combo7
    QString header_zone_limit() const;                // zone of the client look-ups, "" for all
    void rebuild_client_chooser();
    // The client lists are read when first used (a company has thousands of clients): the
    // list search box and the chooser hold their first entry alone until the box takes the
    // focus, a name search reads them, or the chooser shows a client. Then once per window.
    void read_client_entries();
    void fill_client_list();     // Combo1
    void fill_client_chooser();  // Combo1b, when it holds its first entry alone
    QString client_entries_sql;  // the clients the window may show, as the opening chose them
    QVariantList client_entries_params;
    bool client_entries_read = false;
    bool client_list_filled = false;
    QStringList client_list_entries;     // Combo1's entries
    QStringList client_chooser_entries;  // the chooser's entries as first read
    bool client_chooser_full = false;    // the chooser holds them (no name search since)
    bool client_chooser_pending = true;  // the chooser holds its first entry alone
    void header_error(const QString& tag, const std::exception& e);
    void refuse_depot(const QString& depot);
    void abandon_header();
    void retour_liste();
    void cumul_lignes();
    QString current_document_number() const;
    void charge_client(const QVariantMap& client);
    void txtcde_GotFocus();
    void txtcde_LostFocus();
    void txtnom_GotFocus();
    void txtnom_Change();
    void txtnom_LostFocus();
    void Combo1b_LostFocus();
    void Combo16_LostFocus();
    void Combo4_LostFocus();
    void Combo3_LostFocus();
    void Combo6_LostFocus();
    // ====================================================================================

    // --- members of the window, in their order of declaration
    int WrkDb = 0;  // the engine's default workspace: every database opens through kv::db
    db::Database Db1, Db2, Db3, Db4, Db5, Db51, Db6, Db7, Db8, Db9;
    db::Recordset Rs22, Rs1, Rs2, Rs3, Rs4, Rs7, Rs10, rs11, Rs12, rs16, rs17, rs18, rs19, rs20,
        rs21, rs23, rs24, rsloc;
    QString req_sql, req_sql2, req_sql3;
    QVariantList req_params3;  // the values bound in req_sql3
    QString txtanccde;
    double Txteur = 0, xtaux = 0;
    double aig_clt = 0;
    QString aig;
    QString Txttyp = QStringLiteral("X");
    double txtqtesel = 0;
    QString Txttar, txtdatf, txtsai;
    double uni_ttc = 0, uni_ttc2 = 0;
    double nbre_combo1 = 0, nbre_combo1b = 0, nbre_combo16 = 0, nbre_combo2 = 0, nbre_combo3 = 0,
           nbre_combo4 = 0, nbre_combo6 = 0, nbre_combo7 = 0, nbre_combo5 = 0;
    QString x_cde_clt, x_cde_refc, x_cde_datc;
    double x_cde_qte = 0, x_cde_rem = 0, x_cde_px = 0;
    QString x_cde_datl, x_cde_no;
    double nb_pro = 0;
    double aig_option = 0;
    QString anc_rglt;
    double anc_qtel = 0;
    QString anc_exp, anc_datfac, anc_datliv, anc_pat;
    double bl_txtexo = 0, bl_txtport = 0;
    double tot_qte_liv = 0;
    QString x_ref, x_lot, x_ste, x_distri;
    double anc_txtpx = 0;
    QString bt_txtno;
    QString aig_affi = QStringLiteral("N");
    QString btr_depot_depart, x_clt_zone, x_clt_zone_depart = QStringLiteral("000"), x_clt_zone_arrivee;
    QString user_zone;
    QString pointeur_cmdtransfert = QStringLiteral("N");
    std::array<QString, 16> sens_col{};
    // A header was written for the entry in hand: a second move to the lines never takes a
    // second number (set by the tab switch, reset by the list).
    bool entete_ecrit = false;
    // The document in hand was created by this entry (its header written by the move to the
    // lines): closed without a line, it is not kept. Set by the header write, reset by a new
    // document, the opening of a stored one and the list.
    bool document_cree = false;
    // A new document is being entered (started by nouveau_document, until its header is written
    // or the entry ends): the window's own, so that the shared entry flags of the global
    // context, which other windows and the line entry set, never turn its header write into
    // the rewrite of a document that does not exist.
    bool nouveau_en_cours = false;

    // The kind of the window: gv().typ_doc read at the load, changed by the kind switch.
    QString xtypdoc;

    // Data controls.
    DataControl Data1, Data2, Data3, Data4, Data5, Data6, Data7, Data8, Data10, Data11, Data12, Data16,
        Data17, Data19, Data20, Data21;

    // --- list area
    QGroupBox* Frame200 = nullptr;
    ui::DataGrid* DBGrid3 = nullptr;
    QLabel* lblDBGrid3 = nullptr;  // the caption of the list
    QComboBox *Combo10 = nullptr, *Combo1 = nullptr, *Combo8 = nullptr;
    QLineEdit *Selfac = nullptr, *selmontht = nullptr, *selmontttc = nullptr, *selclt = nullptr,
              *selnom = nullptr, *selzone = nullptr;
    QPushButton *cmdajout1 = nullptr, *cmdajout2 = nullptr, *cmdedit = nullptr, *CmdSupprime = nullptr,
                *cmdtransfert1 = nullptr, *cmdtransfert2 = nullptr;

    // --- entry area
    QGroupBox* Frame100 = nullptr;
    QButtonGroup* Option100 = nullptr;
    std::array<QRadioButton*, 3> Option100_{};
    QGroupBox *Frame1 = nullptr, *Frame9 = nullptr;
    // Lines: Frame300 (add and delete a line), the line-entry frame Frame5, the lines grid
    // DBGrid4, the pick grids of the line entry and of the invoicing of notes.
    QGroupBox *Frame300 = nullptr, *Frame5 = nullptr, *Frame400 = nullptr;
    QPushButton *cmdajout_l = nullptr, *Cmdsupprime_l = nullptr;
    QLabel* lblht = nullptr;  // running total of the lines ("Cumul HT")
    ui::DataGrid *DBGrid4 = nullptr, *DBGrid2 = nullptr, *DBGrid5 = nullptr, *DBGrid6 = nullptr,
                 *DBGrid7 = nullptr, *DBGrid1 = nullptr;
    QLineEdit* txtqtel2 = nullptr;

private:
    // --- facges_layout.cpp
    void build_ui();
    void build_list_area(QWidget* host);
    void build_entry_area(QWidget* host);
    void connect_handlers();
    void set_line_columns();  // DBGrid4 columns 4, 5, 7, 8 of the kind

    // --- facges_window.cpp
    void remplir_listes();  // pick lists of the load
    void fill_coded_list(QComboBox* box, const QString& list, const QString& order,
                         const QStringList& fields, double* counter, const QString& first = {});
    void take_hand_off();
    void hand_off_confirmation();
    void hand_off_delivery();
    void hand_off_transfer();
    bool confirmations_present(const QString& path) const;
    // --- facges_client.cpp: the client of a code within the user's zone, and its refusal.
    ClientRefusal client_refusal(const QString& code, std::optional<QVariantMap>* found) const;
    void back_to_list();
    // The close of a new document in which no line was entered: it is removed (told), the
    // window shows its list; false when there is no such document in hand.
    bool discard_document_without_lines();
    // The removal of a document without a line, an invoice's number given back to its counter
    // while it is still the last; attached tells whether the counter was reached.
    DiscardedDocument remove_document_without_lines(const QString& number, const QString& source, bool* attached);
    // A new invoice (or credit note) in entry is recorded for the user, this workstation and
    // this process from its header write to the end of its entry (the list shown again, the
    // window closed). An entry that stopped (the program or the machine stopped on its lines)
    // leaves the record of a process that is gone: the next opening of the invoices by the
    // same user names the document, empty or with lines and no totals, and offers to complete
    // it (a document with lines opens on its footer); declined, it is removed, its number
    // given back while it is still the counter's last, or else kept (with the totals of its
    // lines). A record whose process still runs (another desk of the same user) is an entry
    // going on there: it is said, and nothing of it is offered or changed.
    // False (the user told why) when the record cannot be written: the document is not started.
    bool record_entry(const QString& number, bool stored = false);
    void offer_stopped_invoice();
    // The invoice of a stopped entry, given lines before the stop, not completed.
    void settle_stopped_invoice(const QString& number, bool creditNote);
    QString recorded_entry_;  // the document this window recorded, empty when none
    kv::DeskEntry entry_;     // its record, kept as every window that types a document keeps it

    // --- facges_list.cpp
    void Selfac_LostFocus();
    void amount_LostFocus(QLineEdit* box);
    void Combo1_chosen();
    void Combo8_chosen();
    void Combo10_chosen();
    void selnom_Change();
    void DBGrid3_HeadClick(int column);
    void show_kind_frames();
    bool open_kind_database();  // Db2 of the kind; false (told) when the kind has none
    void bind_list(const QString& sql, const QVariantList& params);

    // --- facges_open.cpp
    bool current_row(QString* number, QString* year = nullptr) const;
    bool reachable(const QString& number) const;  // refuses (told) a document outside the user's band

    // --- facges_tabs.cpp
    void lock_header(bool linesEnabled);

    bool close_accepted_ = false;  // the close request already ran and let the window close
    bool list_hidden_ = false;     // hidden since last shown: shown again, the list is read again
    bool hand_off_taken_ = false;  // the opening served a hand-off (pending order, confirmation)
};

// The support contact named in the window's error reports and refusals (a setting).
QString support_contact();

// The client documents of the demonstration company.
void fill_demo_documents(const data::InstallationPaths& paths);
// The price grids of a few demo clients in "grille.mdb": a discount on the whole range, one on
// a family, a net price of one reference and a discount on the references of a prefix.
void fill_demo_price_grids(const data::InstallationPaths& paths);

// Registry entry of the window.
QWidget* create_facges();

}  // namespace kv::documents
