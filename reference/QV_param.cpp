/*
 * Runs one window over the coded lists of strparam: the menu code picks a one-letter list, and
 * that letter with the company decides which grid and which entry boxes are used. The constructor
 * builds the controls, then load() opens the database and shows either the strpan prices or the
 * list read by openList(). Adding or changing a code swaps the list's buttons for the entry frame,
 * and two global flags tell the write path which of the two is under way. cmdAnnule_Click() is the
 * common way back to the list after a save, a deletion or a cancel. Print and export read Rs1, so
 * they follow the last openList().
 */
#include "reference/QV_param.h"

#include "data/csv.h"
#include "platform/print/printer.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "reference/list_print.h"
#include "reference/list_window.h"

#include "reference/param_pan.h"
#include "shell/window_fit.h"
#include "reference/param_print.h"
#include "reference/param_rules.h"
#include "reference/param_zone.h"
#include "shell/QV_variable.h"

#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::reference {

using ui::DataGrid;
namespace p = param;

namespace {

// kNoFamily answers for two empty pickers, the family and the ancillary family. kSortQuestion is
// asked by both the sorted view and the export: yes orders by code, no by label.
const QString kNoFamily = QStringLiteral("Aucune famille n'est paramétrée");
const QString kNoGrouping = QStringLiteral("Aucun regroupement n'est paramétré");
const QString kSortQuestion = QStringLiteral("Edition triée par code ? ");

// Appends to the layout as it creates, so the order of the calls in build() is the order of the
// buttons on screen.
QPushButton* button(QWidget* parent, QLayout* layout, const char* name, const QString& caption) {
    QPushButton* b = ui::make_button(QString::fromLatin1(name), caption, parent);
    layout->addWidget(b);
    return b;
}

// A list grid, hidden until its list is shown. A grid edited in place keeps its columns
// editable (the shared constructor makes them read-only).
DataGrid* grid(QWidget* parent, QLayout* layout, const char* name,
               std::initializer_list<std::pair<const char*, QString>> columns, bool editedInPlace = false) {
    std::vector<DataGrid::Column> cols;
    for (const auto& [field, caption] : columns) cols.push_back({QString::fromLatin1(field), caption});
    DataGrid* g = ui::make_grid(QString::fromLatin1(name), cols, parent);
    if (editedInPlace) g->setColumns(cols);
    layout->addWidget(g);
    g->hide();
    return g;
}

// Runs a handler inside the window's error trap.
}  // namespace

// Copies the hand-off values out of the global context, so that the window keeps its own list if
// the context changes later. When kind_for() does not know the menu code, caption_ and xpar_ stay
// empty. The order matters: build() reads xpar_ for a column heading, and load() hides and binds
// controls that build() must have made.
QV_param::QV_param(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_param"));
    // Qt deletes the window once a close is accepted, so it has to be created on the heap.
    setAttribute(Qt::WA_DeleteOnClose);
    const GlobalContext& g = gv();
    codAppel_ = g.cod_appel;
    company_ = g.cod_ste;
    dataFolder_ = g.chemin_data;
    userFolder_ = g.chemin_user;
    if (const p::ListKind* k = p::kind_for(codAppel_)) {
        caption_ = k->caption;
        xpar_ = k->letter;
    }
    pan_ = p::is_pan(codAppel_);
    build();
    kv::trapped([this] { load(); });
}

// The recordsets are closed before the database they were opened from.
QV_param::~QV_param() {
    Rs1.close();
    RsPick.close();
    Rs3.close();
    Db1.close();
}

// Makes the controls from top to bottom, then connects them. Db1 is not open yet at this point:
// only handlers that run later may use it.
void QV_param::build() {
    setWindowTitle(caption_);
    auto* root = new QVBoxLayout(this);

    gridCaption = ui::make_label(QStringLiteral("lblgrille"), QString(), this);
    root->addWidget(gridCaption);
    // Only list H names this column, where fam_dep holds a representative's number; the other
    // lists leave the heading blank.
    const QString third = xpar_ == QLatin1String("H") ? QStringLiteral("N° Rep") : QString();
    DBGrid1 = grid(this, root, "DBGrid1", {{"num_par", "Code "}, {"lib_par", "Libellé"}, {"fam_dep", third}});
    DBGrid2 = grid(this, root, "DBGrid2",
                   {{"num_par", "Code"}, {"lib_par", "Libellé"}, {"cpt_par", "Imputation compta"}});
    DBGrid7 = grid(this, root, "DBGrid7", {{"num_par", "Code "}, {"lib_par", "Libellé"}, {"fam_anc", "Ancillaire"}});
    DBGrid3 = grid(this, root, "DBGrid3", {{"num_par", "Code "}, {"lib_par", "Libellé"}, {"fam_dep", "Famille "}});
    DBGrid4 = grid(this, root, "DBGrid4", {{"num_par", "Code "}, {"lib_par", "Libellé"}});
    DBGrid8 = grid(this, root, "DBGrid8", {{"num_par", "N° Rep"}, {"lib_par", "Nom "}});
    DBGrid5 = grid(this, root, "DBGrid5",
                   {{"pan_ref", "Référence "}, {"pan_lib", "Libellé"}, {"pan_pa", "Dernier PA"}, {"pan_pan", "P.A.N."}},
                   true);

    Frame1 = ui::make_frame(QStringLiteral("Frame1"), QString(), this);
    auto* f1 = new QGridLayout(Frame1);
    // Adds a label and its box on one row of Frame1. The label is named after the box, so "Txtnum"
    // gets "lblTxtnum". The label is handed back through lbl only for the rows that showEntry()
    // shows or hides.
    auto box = [&](int row, const char* name, const QString& label, int max, QLabel** lbl) {
        QLineEdit* e = ui::make_edit(QString::fromLatin1(name), max, Frame1);
        QLabel* l = ui::make_label(QStringLiteral("lbl") + e->objectName(), label, Frame1);
        f1->addWidget(l, row, 0);
        f1->addWidget(e, row, 1);
        if (lbl) *lbl = l;
        return e;
    };
    Txtnum = box(0, "Txtnum", QStringLiteral("Code"), 3, nullptr);
    Txtlib = box(1, "Txtlib", QStringLiteral("Nom"), 30, nullptr);
    txtcpt = box(2, "txtcpt", QStringLiteral("Compta"), 9, &lblcpt);
    txtfamd = box(3, "txtfamd", QString(), 3, &lblfamd);
    txtregf = box(4, "txtregf", QString(), 3, &lblregf);
    txtfamanc = box(5, "txtfamanc", QString(), 3, &lblfamanc);
    // These links are filled from a stored row or from a picker, never typed, so that a code found
    // in no list cannot be entered by hand.
    for (QLineEdit* picked : {txtfamd, txtregf, txtfamanc}) picked->setReadOnly(true);
    // The boxes take at most what their fields hold.
    const std::pair<QLineEdit*, const char*> bound[] = {
        {Txtnum, "num_par"},
        {Txtlib, "lib_par"},
        {txtcpt, "cpt_par"},
        {txtfamd, "fam_dep"},
        {txtregf, "fam_dep"},
        {txtfamanc, "fam_anc"},
    };
    for (auto [e, field] : bound) kv::bind_box(e, QStringLiteral("strparam"), QLatin1String(field));
    // Each button goes in the third column, on the row of the box it works with: cmdfamd on row 3
    // beside txtfamd, cmdarticle on row 2 beside the account it copies to the articles.
    auto pick = [&](int row, const char* name, const QString& caption) {
        QPushButton* b = ui::make_button(QString::fromLatin1(name), caption, Frame1);
        f1->addWidget(b, row, 2);
        return b;
    };
    cmdfamd = pick(3, "cmdfamd", QStringLiteral("&Famille"));
    cmdregf = pick(4, "cmdregf", QStringLiteral("&Regroupt"));
    cmdanc = pick(5, "cmdanc", QStringLiteral("Fam Anc"));
    cmdarticle = pick(2, "cmdarticle", QStringLiteral("Mise a jour Compta des articles"));
    root->addWidget(Frame1);

    Frmmaj = ui::make_frame(QStringLiteral("Frmmaj"), QStringLiteral("Mise à jour"), this);
    auto* maj = new QHBoxLayout(Frmmaj);
    cmdValide = button(Frmmaj, maj, "cmdValide", QStringLiteral("&Valider"));
    cmdAnnule = button(Frmmaj, maj, "cmdAnnule", QStringLiteral("&Annuler"));
    root->addWidget(Frmmaj);

    Frmopt = ui::make_frame(QStringLiteral("Frmopt"), QStringLiteral("Choix"), this);
    auto* opt = new QHBoxLayout(Frmopt);
    CmdAjout = button(Frmopt, opt, "CmdAjout", QStringLiteral("Ajout d'un code"));
    CmdSupprime = button(Frmopt, opt, "CmdSupprime", QStringLiteral("Suppression d'un code"));
    Cmdvisu = button(Frmopt, opt, "Cmdvisu", QStringLiteral("Visu des codes"));
    cmdexcel = button(Frmopt, opt, "cmdexcel", QStringLiteral("EXtraction"));
    root->addWidget(Frmopt);

    Frame5 = ui::make_frame(QStringLiteral("Frame5"), QString(), this);
    auto* f5 = new QHBoxLayout(Frame5);
    cmdimp = button(Frame5, f5, "cmdimp", QStringLiteral("&Editer"));
    cmdquit = button(Frame5, f5, "cmdquit", QStringLiteral("&Quitter"));
    root->addWidget(Frame5);

    cmdpan = button(this, root, "cmdpan", QStringLiteral("&Suite"));

    // The handlers wrapped in kv::trapped in these connections have no trap of their own. A new
    // handler that uses the database needs one or the other, because an exception must not travel
    // out through Qt's event loop.
    connect(CmdAjout, &QPushButton::clicked, this, [this] { CmdAjout_Click(); });
    connect(CmdSupprime, &QPushButton::clicked, this, [this] { CmdSupprime_Click(); });
    connect(Cmdvisu, &QPushButton::clicked, this, [this] { Cmdvisu_Click(); });
    connect(cmdexcel, &QPushButton::clicked, this, [this] { cmdexcel_Click(); });
    connect(cmdValide, &QPushButton::clicked, this, [this] { cmdValide_Click(); });
    connect(cmdAnnule, &QPushButton::clicked, this, [this] { kv::trapped([this] { cmdAnnule_Click(); }); });
    connect(cmdquit, &QPushButton::clicked, this, [this] { cmdquit_Click(); });
    connect(cmdimp, &QPushButton::clicked, this, [this] { cmdimp_Click(); });
    connect(cmdfamd, &QPushButton::clicked, this, [this] { kv::trapped([this] { cmdfamd_Click(); }); });
    connect(cmdregf, &QPushButton::clicked, this, [this] { kv::trapped([this] { cmdregf_Click(); }); });
    connect(cmdanc, &QPushButton::clicked, this, [this] { kv::trapped([this] { cmdanc_Click(); }); });
    connect(cmdarticle, &QPushButton::clicked, this, [this] { kv::trapped([this] { cmdarticle_Click(); }); });
    connect(cmdpan, &QPushButton::clicked, this, [this] { kv::trapped([this] { cmdpan_Click(); }); });
    kv::ui::on_lost_focus(txtcpt, [this] { txtcpt_LostFocus(); });

    for (DataGrid* g : {DBGrid2, DBGrid3, DBGrid7})
        connect(g, &DataGrid::rowActivated, this, [this](int row) { startChange(row); });
    // DBGrid1 has two uses. While ancPicker_ is set, a chosen row only fills txtfamanc; otherwise
    // it opens that row's card. Without the test, picking an ancillary family would start a change
    // of another code.
    connect(DBGrid1, &DataGrid::rowActivated, this, [this](int row) {
        if (!ancPicker_) return startChange(row);
        txtfamanc->setText(DBGrid1->valueAt(row, QStringLiteral("num_par")).toString());
    });
    // DBGrid4 serves both the family and the grouping pickers, so the letter of the list tells
    // which box takes the code: D fills txtfamd, otherwise it is txtregf.
    connect(DBGrid4, &DataGrid::rowActivated, this, [this](int row) {
        const QString code = DBGrid4->valueAt(row, QStringLiteral("num_par")).toString();
        (xpar_ == QLatin1String("D") ? txtfamd : txtregf)->setText(code);
        DBGrid4->hide();
        // Until the entry ends, the list shows only the row being entered (none while adding),
        // under the list's own caption again.
        kv::trapped([this] {
            Rs1 = Db1.openRecordset(
                QStringLiteral("select * from strparam where cod_par = ? and num_par = ? order by rowid"),
                {xpar_, gv().aig_ajout_par ? QString() : Txtnum->text()});
            DataGrid* g = listGrid();
            g->bind(Rs1);
            gridCaption->setText(listCaptioned(g) ? caption_ : QString());
        });
    });
    // Second half of the save that cmdValide_Click() left waiting: choosing the representative
    // resumes it through writeEntry().
    connect(DBGrid8, &DataGrid::rowActivated, this, [this](int row) {
        const QString rep = DBGrid8->valueAt(row, QStringLiteral("num_par")).toString();
        txtfamanc->setText(rep);
        DBGrid8->hide();
        writeEntry(rep);
    });
    for (DataGrid* g : {DBGrid1, DBGrid3})
        connect(g, &DataGrid::headerClicked, this, [this](int, const QString& field) { headerSort(field); });
}

// Families (letter A) go to DBGrid2 for company KJ, which shows the account, and to DBGrid7 for
// JX, which shows the ancillary family; letter A in any other company falls through to DBGrid1.
// Letter and company are fixed at construction, so the answer holds for the life of the window.
// showEntry() branches on the same conditions and must stay in step.
DataGrid* QV_param::listGrid() const {
    if (xpar_ == QLatin1String("A") && company_ == QLatin1String("KJ")) return DBGrid2;
    if (xpar_ == QLatin1String("A") && company_ == QLatin1String("JX")) return DBGrid7;
    if (xpar_ == QLatin1String("D")) return DBGrid3;
    return DBGrid1;
}

// Puts the window in its starting state. The price branch returns before openList(), so Rs1 is not
// opened in that mode, and the buttons that would read it are hidden.
void QV_param::load() {
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frmmaj, Frame5, cmdanc, cmdpan, cmdarticle, lblcpt,
                                                      txtcpt, txtfamanc, lblfamanc})
        w->hide();
    const QString dbPath = p::path_inside(dataFolder_, QStringLiteral("mondrel.mdb"));
    Db1 = db::Database::open(dbPath);
    // These flags are global and other windows set them too, so a value left behind is cleared
    // before the first entry.
    gv().aig_ajout_par = 0;
    gv().aig_modif_par = 0;
    if (pan_) {
        // The PAN grid alone, edited in place; "&Suite" generates the prices for "PAN1".
        Frmopt->hide();
        gridCaption->setText(QStringLiteral("Les Prix Achat Normaux (statistiques)"));
        Rs3 = Db1.openTable(QStringLiteral("strpan"));
        DBGrid5->bind(Rs3);
        DBGrid5->setEditable(true);
        DBGrid5->setAllowAddNew(true);
        kv::bind_grid(DBGrid5, QStringLiteral("strpan"));  // cells take at most their fields' sizes
        DBGrid5->show();
        cmdpan->setVisible(codAppel_ == QLatin1String("PAN1"));
        // The print of this frame would list the coded lists, not the prices: not offered.
        cmdimp->hide();
        return;
    }
    // Adding a row to list Z also creates databases, in writeEntry(), so this list does not offer
    // the plain deletion of a row.
    if (xpar_ == QLatin1String("Z")) CmdSupprime->hide();
    openList();
    ui::default_pointer();
}

// A column name cannot be passed as a query parameter, so it is joined into the text, and only
// when it is one of the sortable names. "lib_par" gives "order by lib_par, rowid"; a name outside
// the list, such as "fam_anc", falls back to "order by rowid". The closing rowid keeps rows with
// equal values in a steady order.
void QV_param::openList(const QString& orderField) {
    static const QStringList sortable = {QStringLiteral("num_par"), QStringLiteral("lib_par"),
                                         QStringLiteral("fam_dep")};
    QString sql = QStringLiteral("select * from strparam where cod_par = ?");
    sql += sortable.contains(orderField) ? QStringLiteral(" order by ") + orderField + QStringLiteral(", rowid")
                                         : QStringLiteral(" order by rowid");
    Rs1 = Db1.openRecordset(sql, {xpar_});
    DataGrid* g = listGrid();
    // Ends an ancillary pick and gives DBGrid1 back. Hiding it comes before g->show(), so it would
    // still end up visible if it were the list grid itself.
    if (ancPicker_) {
        ancPicker_ = false;
        DBGrid1->hide();
    }
    g->bind(Rs1);
    g->show();
    gridCaption->setText(listCaptioned(g) ? caption_ : QString());
}

// DBGrid1 carries the caption except for lists K and A, DBGrid3 carries it, and DBGrid2 and
// DBGrid7 do not. Letter H in DBGrid1 gives true; letter A in DBGrid2 gives false.
bool QV_param::listCaptioned(const DataGrid* g) const {
    return g == DBGrid1 ? (xpar_ != QLatin1String("K") && xpar_ != QLatin1String("A")) : g == DBGrid3;
}

// A click on a header during an ancillary pick is ignored, because openList() would end the pick
// and bring the main list back.
void QV_param::headerSort(const QString& field) {
    if (ancPicker_) return;
    kv::trapped([&] { openList(field); });
}

// Shows the one group of boxes that fits the list. Letter A takes exactly one of three: the
// account for KJ, the ancillary family for JX, the grouping elsewhere. Letter D takes the family,
// and other letters have only code and label. The focus starts on the label for a change, since
// the code is already filled in, and on the code for an addition.
void QV_param::showEntry(bool change) {
    const bool families = xpar_ == QLatin1String("A");
    const bool kj = families && company_ == QLatin1String("KJ");
    const bool jx = families && company_ == QLatin1String("JX");
    const bool dep = xpar_ == QLatin1String("D");
    for (QWidget* w : std::initializer_list<QWidget*>{txtfamd, lblfamd, cmdfamd}) w->setVisible(dep);
    for (QWidget* w : std::initializer_list<QWidget*>{txtcpt, lblcpt, cmdarticle}) w->setVisible(kj);
    for (QWidget* w : std::initializer_list<QWidget*>{txtfamanc, lblfamanc, cmdanc}) w->setVisible(jx);
    for (QWidget* w : std::initializer_list<QWidget*>{txtregf, lblregf, cmdregf}) w->setVisible(families && !kj && !jx);
    Frame1->show();
    Frmopt->hide();
    Frame5->hide();
    Frmmaj->show();
    (change ? Txtlib : Txtnum)->setFocus();
}

void QV_param::CmdAjout_Click() {
    kv::trapped([this] {
        // Boxes that are not on show are cleared as well. writeEntry() reads txtfamanc for list H
        // although showEntry() keeps it hidden, so a value left from an earlier card would be
        // saved as the link.
        for (QLineEdit* e : {Txtnum, Txtlib, txtcpt, txtfamd, txtregf, txtfamanc}) e->clear();
        gv().aig_ajout_par = -1;
        gv().aig_modif_par = 0;
        showEntry(false);
    });
}

// The row number is looked up in listGrid(), so it must come from that grid and not from a picker.
void QV_param::startChange(int row) {
    kv::trapped([&] { showCode(listGrid()->valueAt(row, QStringLiteral("num_par")).toString()); });
}

// Reads the row again by its code instead of trusting the grid, and keeps it in card_ for
// save_code() to compare with at write time. writeEntry() also calls this after another desk's
// change, which renews both the boxes and card_.
void QV_param::showCode(const QString& code) {
    kv::trapped([&] {
        for (QLineEdit* e : {Txtnum, Txtlib, txtcpt, txtfamd, txtregf, txtfamanc}) e->clear();
        Txtnum->setText(code);
        db::Recordset r = Db1.openRecordset(
            QStringLiteral("select * from strparam where cod_par = ? and num_par = ? order by rowid"), {xpar_, code});
        // The row may have gone since the list was read. Throwing here comes before the flags are
        // set and before showEntry(), so no empty card is opened for a change.
        if (r.eof()) throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("Aucun enregistrement en cours."));
        card_ = p::code_card(r, company_);
        Txtlib->setText(r.text(QStringLiteral("lib_par")));
        // Which fields are loaded depends on the letter and the company, and writeEntry() repeats
        // the same tests. The two must match: a field written without having been loaded would
        // lose its stored value.
        const bool links = p::company_links_families(company_);
        if (xpar_ == QLatin1String("A")) {
            if (company_ == QLatin1String("KJ")) txtcpt->setText(r.text(QStringLiteral("cpt_par")));
            if (links) txtregf->setText(r.text(QStringLiteral("fam_dep")));
            if (p::company_has_ancillary(company_)) txtfamanc->setText(r.text(QStringLiteral("fam_anc")));
        }
        if (xpar_ == QLatin1String("D") && links) txtfamd->setText(r.text(QStringLiteral("fam_dep")));
        // List H keeps its representative in fam_dep. The hidden txtfamanc carries it, so that a
        // save without a new pick writes the same one back.
        if (xpar_ == QLatin1String("H")) txtfamanc->setText(r.text(QStringLiteral("fam_dep")));
        gv().aig_ajout_par = 0;
        gv().aig_modif_par = -1;
        showEntry(true);
    });
}

// For list H in the companies that pick a representative, validation takes two steps: this handler
// shows DBGrid8 and returns, and choosing a row there does the write. With an empty code or label
// it goes straight to writeEntry(), which reports the result.
void QV_param::cmdValide_Click() {
    kv::trapped([this] {
        const bool adding = gv().aig_ajout_par != 0;
        // A surgeon of companies ZK and QX is saved once a representative is picked.
        if (xpar_ == QLatin1String("H") && p::company_picks_representative(company_) && !Txtnum->text().isEmpty() &&
            !Txtlib->text().isEmpty()) {
            const bool exists = p::code_exists(Db1, xpar_, Txtnum->text());
            // Asks first whether the entry would be written, so that the operator does not pick a
            // representative for one that is going to be refused.
            if (list_validate(exists, adding, !adding) == ValidateOutcome::Write) {
                RsPick = Db1.openRecordset(
                    QStringLiteral("select * from strparam where cod_par = 'R' order by num_par, rowid"));
                gridCaption->setText(QStringLiteral("Choisir le représentant"));
                DBGrid8->bind(RsPick);
                DBGrid8->show();
                return;
            }
        }
        writeEntry();
    });
}

// Fills the entry only from the boxes that apply to this list and company, saves it, then acts on
// the result. The mode comes from the global flag, so the flag must keep its value until the save
// is done.
void QV_param::writeEntry(const std::optional<QString>& representative) {
    kv::trapped([&] {
        ui::busy_pointer();
        const bool adding = gv().aig_ajout_par != 0;
        const bool links = p::company_links_families(company_);
        p::CodeEntry e{xpar_, Txtnum->text(), Txtlib->text(), {}, {}, {}};
        if (xpar_ == QLatin1String("D") && links) e.famDep = txtfamd->text();
        if (xpar_ == QLatin1String("A")) {
            if (company_ == QLatin1String("KJ")) e.cpt = txtcpt->text();
            if (links) e.famDep = txtregf->text();
            if (p::company_has_ancillary(company_)) e.famAnc = txtfamanc->text();
        }
        if (xpar_ == QLatin1String("H")) e.famDep = representative ? *representative : txtfamanc->text();
        p::SaveResult r;
        try {
            r = p::save_code(Db1, e, adding, &card_);
        } catch (const data::CardChanged& changed) {
            // Another desk saved it since it was shown: shown again as it is stored.
            ui::default_pointer();
            ui::inform(changed.text());
            // A removed row cannot be shown again, so the entry ends. Otherwise showCode()
            // replaces what was typed with the stored values and renews card_, so that the next
            // validation compares with the new state. DBGrid8 is hidden first because the save may
            // have started from it.
            if (changed.state() == data::LoadedCard::State::Removed) return cmdAnnule_Click();
            DBGrid8->hide();
            return showCode(Txtnum->text());
        }
        ui::default_pointer();
        // The boxes and flags stay as they are, so the operator can correct the entry and validate
        // again. The other results end in cmdAnnule_Click(), even when they bring a message.
        if (r.status == p::Status::KeepOpen) {
            ui::inform(r.message);
            (r.message == p::kLabelRequired || r.labelRefused ? Txtlib : Txtnum)->setFocus();
            return;
        }
        if (!r.message.isEmpty()) ui::inform(r.message);
        // A zone's databases follow its row; adding the zone again completes missing ones.
        if (xpar_ == QLatin1String("Z") && adding &&
            (r.status == p::Status::Written || r.message == kCodeExists))
            p::create_zone_databases(dataFolder_, userFolder_, r.code);
        cmdAnnule_Click();
    });
}

// openList() runs first: if it throws, the entry stays on show with its flags still set, instead
// of an open card whose mode has been lost.
void QV_param::cmdAnnule_Click() {
    openList();
    gv().aig_ajout_par = 0;
    gv().aig_modif_par = 0;
    ui::default_pointer();
    Frmopt->show();
    Cmdvisu->show();
    for (QWidget* w : std::initializer_list<QWidget*>{Frmmaj, Frame1, DBGrid4, DBGrid8, Frame5}) w->hide();
}

// The code is taken from the grid's current row before cmdAnnule_Click() binds the grid again. A
// refusal by delete_code() is shown, and the list is read again either way.
void QV_param::CmdSupprime_Click() {
    kv::trapped([this] {
        if (!ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir supprimer cette fiche ? "))) return cmdAnnule_Click();
        DataGrid* g = listGrid();
        const int row = g->currentRecord();
        if (row < 0) throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("Aucun enregistrement en cours."));
        QString refusal;
        if (!p::delete_code(Db1, xpar_, g->valueAt(row, QStringLiteral("num_par")).toString(), &refusal))
            ui::inform(refusal);
        cmdAnnule_Click();
    });
}

// Leaves Rs1 in the chosen order, and cmdimp_Click() hands that same Rs1 to the print.
void QV_param::Cmdvisu_Click() {
    kv::trapped([this] {
        openList(ui::ask_yes_no(kSortQuestion) ? QStringLiteral("num_par") : QStringLiteral("lib_par"));
        for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frmopt, Frmmaj}) w->hide();
        Frame5->show();
    });
}

// isHidden() tells whether Frmmaj itself was hidden; isVisible() would also depend on the state of
// the window around it.
void QV_param::closeEvent(QCloseEvent* event) {
    // An entry on show is not dropped by closing the window (close box or Escape): the
    // operator validates or cancels it first, as on the cards.
    if (Frmmaj && !Frmmaj->isHidden()) {
        kv::trapped([] { ui::inform(QStringLiteral("Veuillez terminer votre saisie")); });
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// The recordsets can be closed ahead of close() because this button's frame is hidden during an
// entry, so closeEvent() has no entry to protect and does not refuse.
void QV_param::cmdquit_Click() {
    Rs1.close();
    Rs3.close();
    close();
}

// An empty list gives the message and leaves the grid hidden. RsPick is shared by the pickers, so
// opening one replaces the rows of the one before.
void QV_param::openPicker(DataGrid* g, const QString& letter, const QString& emptyMessage) {
    RsPick = Db1.openRecordset(QStringLiteral("select * from strparam where cod_par = ? order by num_par, rowid"),
                               {letter});
    if (RsPick.recordCount() == 0) {
        ui::inform(emptyMessage);
        return;
    }
    g->bind(RsPick);
    g->show();
}

// Picks from list B. The button shows only for list D, which is why DBGrid4 then fills txtfamd.
void QV_param::cmdfamd_Click() {
    gridCaption->setText(QStringLiteral("LES FAMILLES "));
    openPicker(DBGrid4, QStringLiteral("B"), kNoFamily);
}

// Picks from list G into txtregf, for list A outside companies KJ and JX.
void QV_param::cmdregf_Click() {
    gridCaption->setText(QStringLiteral("LES FAMILLES "));
    openPicker(DBGrid4, QStringLiteral("G"), kNoGrouping);
}

// Borrows DBGrid1 for list W, which works because the company that sees this button has its own
// list in DBGrid7. An empty list returns before the caption or the flag changes. openList() later
// takes the grid back.
void QV_param::cmdanc_Click() {
    RsPick = Db1.openRecordset(QStringLiteral("select * from strparam where cod_par = 'W' order by num_par, rowid"));
    if (RsPick.recordCount() == 0) return ui::inform(kNoFamily);
    gridCaption->setText(QStringLiteral("les familles ancillaires"));
    ancPicker_ = true;
    DBGrid1->bind(RsPick);
    DBGrid1->show();
}

// The account is rewritten as the focus leaves the box, ahead of cmdarticle_Click(), which accepts
// only 9 characters.
void QV_param::txtcpt_LostFocus() { txtcpt->setText(p::pad_account(txtcpt->text())); }

void QV_param::cmdarticle_Click() {
    const QString account = txtcpt->text();
    // The account goes to the family's articles, so one of 8 characters, for example, is refused
    // before anything is written.
    if (account.size() != 9) return ui::inform(QStringLiteral("Imputation comptable incorrecte"));
    ui::busy_pointer();
    const int count =
        Db1.scalar(QStringLiteral("select count(*) from strarticle where art_fam = ?"), {Txtnum->text()}).toInt();
    if (count == 0) {
        ui::default_pointer();
        ui::inform(QStringLiteral("Aucun article dans cette famille"));
    }
    // The articles are written at once, apart from the family's own row, which changes only on
    // validation.
    const int n = p::push_family_account(Db1, Txtnum->text(), account);
    ui::default_pointer();
    cmdarticle->hide();
    ui::inform(QStringLiteral("Il y a eu %1 articles mis à jour ").arg(n));
}

// Two separate questions, since either step can be wanted without the other. The copy comes
// second, so it works on the prices as the generation left them.
void QV_param::cmdpan_Click() {
    cmdpan->hide();
    Frmopt->hide();
    Cmdvisu->hide();
    Frame5->show();
    Rs3.requery();
    DBGrid5->refresh();
    if (ui::ask_yes_no(QStringLiteral("Voulez-vous mettre à jour la table des P.A.N.  ? "))) {
        ui::busy_pointer();
        p::generate_pan(Db1);
        ui::default_pointer();
    }
    if (ui::ask_yes_no(QStringLiteral("Voulez vous recopier le PA dans le PAN (si PA<>0) ? "))) {
        ui::busy_pointer();
        p::copy_pa_into_pan(Db1);
        ui::default_pointer();
    }
    // Both steps write through Db1 and not through Rs3, so the grid would go on showing the old
    // prices without a new read.
    Rs3.requery();
    DBGrid5->refresh();
    gv().aig_ajout_par = 0;
    gv().aig_modif_par = 0;
    ui::default_pointer();
}

// Companies KQ and CH print without the dialog. Errors are caught here so that the window closes
// in each case: printed, declined or failed. cmdquit_Click() closes Rs1, so it has to come after
// the print.
void QV_param::cmdimp_Click() {
    try {
        const bool dialog = company_ != QLatin1String("KQ") && company_ != QLatin1String("CH");
        if (!dialog || list_print_dialog(this))
            p::print_list(print::current_printer(), Rs1, caption_, codAppel_, company_);
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
    cmdquit_Click();
}

// The path is settled before anything is read, and an empty one stops the export. openList() must
// precede export_rows(), since Rs1 supplies the rows and their order.
void QV_param::cmdexcel_Click() {
    kv::trapped([this] {
        ui::busy_pointer();
        const QString path =
            p::path_inside(dataFolder_, p::export_file_name(codAppel_, QDate::currentDate()));
        if (path.isEmpty()) throw db::DbError(db::err::InvalidPath, QStringLiteral("Nom de fichier incorrect"));
        openList(ui::ask_yes_no(kSortQuestion) ? QStringLiteral("num_par") : QStringLiteral("lib_par"));
        QString error;
        if (!data::csv::write_file(path, p::export_header(xpar_), p::export_rows(Rs1, xpar_), {}, &error))
            throw db::DbError(75, error);
        ui::default_pointer();
        ui::inform(kv::file_done_message(path));
        ui::busy_pointer();
        QString failure;
        // The file is already written and announced at this point, so a spreadsheet that does not
        // open is only reported: the export stands.
        const bool opened = spreadsheet::open_in_spreadsheet(path, &failure);
        ui::default_pointer();
        if (!opened) ui::inform(QStringLiteral("Acces Excel impossible ") + QStringLiteral("\r\n") + failure);
    });
}

}  // namespace kv::reference
