/*
 * Runs the entry of one document line inside the client-documents window, from the empty or
 * reopened boxes to their closing. FacgesLines adds its controls to Frame5 and Frame400, which the
 * window must already have built, then connects their events. A new line starts in
 * cmdajout_l_Click, an existing one in ouvre_ligne, which loads it through charge_ligne, and
 * cmdannul_l_Click closes either. entry and show_entry carry the boxes to and from a plain
 * LineEntry, used for calculations. The window holds the shared state: the databases, the
 * recordsets, the unit counts and the aig_clt flag.
 */
#include "documents/facges_lines.h"

#include "data/desk_work.h"
#include "data/schema.h"
#include "documents/QV_facges.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/desktop.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "platform/ui/places.h"
#include "platform/ui/widgets.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kv::documents {

namespace {

// The window keeps its line entry under this property name. attach_line_entry writes it and
// line_entry_of reads it, so both must use this constant.
const char* const kLinesEntryProperty = "kv_line_entry";

QLabel* lines_label(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    return l;
}

QGroupBox* lines_group(const QString& name, const QString& caption, QWidget* parent) {
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(name);
    return g;
}

QPushButton* lines_button(const QString& name, ui::Picture picture, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    ui::picture_button(b, picture, caption);
    return b;
}

// A box filled by the program: no search starts from it.
void lines_set(QLineEdit* box, const QString& text) {
    // Signals come back when the blocker goes out of scope, also after an exception. While it
    // lives, textChanged reaches nobody, so txtref_Change and Txtli1_Change do not run for a value
    // set by the program.
    const QSignalBlocker block(box);
    box->setText(text);
}

// Watches the focus entering the boxes whose rules run "when the box gets the focus".
class LinesFocusIn : public QObject {
public:
    // The box is the parent, so the watcher is deleted with it.
    LinesFocusIn(QObject* parent, std::function<void()> handler) : QObject(parent), handler_(std::move(handler)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Coming back from a message box or a menu is not entering the box.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) trapped(handler_);
        }
        // False hands the event on, so the box still takes the focus in the usual way once the
        // handler has run.
        return false;
    }

private:
    std::function<void()> handler_;
};

// A second call for the same box adds a watcher and does not replace the first, so both handlers
// would then run.
void lines_on_focus_in(QWidget* box, std::function<void()> handler) {
    box->installEventFilter(new LinesFocusIn(box, std::move(handler)));
}

// The article picker by keyboard from the reference: Down goes into the list of the articles
// found, on its current row (Return there picks it); Return in the reference goes on as Tab
// does, so that a typed reference is looked up, or into the list when nothing is typed.
class ReferenceKeys : public QObject {
public:
    // Both widgets are borrowed. The box is also the parent of this object, and the list belongs
    // to the same window.
    ReferenceKeys(QLineEdit* box, ui::DataGrid* list) : QObject(box), box_(box), list_(list) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        // A list that is hidden or has no row offers nothing to choose, so neither key may move
        // the focus there.
        const bool listed = list_->isVisible() && list_->rowCountShown() > 0;
        // With "AB" typed, Down goes to the list and Return passes on to the Tab branch below.
        // With nothing typed, or blanks alone, Return goes to the list as Down does.
        if (key == Qt::Key_Down || ((key == Qt::Key_Return || key == Qt::Key_Enter) && box_->text().trimmed().isEmpty())) {
            // False leaves the key to the box, which treats it as if this filter were absent.
            if (!listed) return false;
            // A negative record means that no row is current. The first row is chosen then, so
            // that Return in the list has a row to act on, while an existing choice is kept.
            if (list_->currentRecord() < 0) list_->setCurrentRecord(0);
            // The reference loses the focus here, but its lost-focus handler returns early when
            // DBGrid2 has it, so no lookup starts while the operator is choosing.
            list_->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // sendEvent delivers the key before it returns and does not take ownership, so the
            // event can live on the stack. It passes through this same filter, which lets Tab
            // through. The focus then moves on, and leaving the reference starts its lookup.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(box_, &tab);
            // True stops the Return key here, as the Tab sent above has taken its place.
            return true;
        }
        return false;
    }

private:
    QLineEdit* box_;
    ui::DataGrid* list_;
};

}  // namespace

// The window is the parent and deletes this object, so w_ stays usable for its whole life. The
// order matters: the connections need the boxes that build creates.
FacgesLines::FacgesLines(QV_facges* window) : QObject(window), w_(window) {
    setObjectName(QStringLiteral("FacgesLines"));
    build();
    connect_handlers();
    connect_footer();
}

void FacgesLines::build() {
    QWidget* f5 = w_->Frame5;
    // build_entry_area gave Frame5 this vertical layout. The pointer is used without a test, so
    // that layout must be in place and of this type.
    auto* v = qobject_cast<QVBoxLayout*>(f5->layout());
    // Rows close together: the line, the choice of its units and the lists below them show
    // at once on a laptop's screen.
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(3);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(3);
    v->addLayout(grid);
    Txtlg = ui::make_edit(QStringLiteral("Txtlg"), 3, f5);
    // The number comes from new_line_number or from the row opened in the grid. charge_ligne later
    // uses this text to find the record, so the operator may not edit it.
    Txtlg->setReadOnly(true);
    txtref = ui::make_edit(QStringLiteral("txtref"), 13, f5);
    Txtli1 = ui::make_edit(QStringLiteral("Txtli1"), 40, f5);
    txtli2 = ui::make_edit(QStringLiteral("txtli2"), 40, f5);
    grid->addWidget(lines_label(QStringLiteral("N° Ligne"), f5), 0, 0);
    grid->addWidget(Txtlg, 0, 1);
    grid->addWidget(lines_label(QStringLiteral("Référence "), f5), 0, 2);
    grid->addWidget(txtref, 0, 3);
    grid->addWidget(Txtli1, 1, 0, 1, 4);
    grid->addWidget(txtli2, 2, 0, 1, 4);
    // Hidden boxes the pricing and the commits read.
    txtaig = ui::make_edit(QStringLiteral("txtaig"), 1, f5);
    txtfam = ui::make_edit(QStringLiteral("txtfam"), 3, f5);
    txttip = ui::make_edit(QStringLiteral("txttip"), 21, f5);
    txtfou = ui::make_edit(QStringLiteral("txtfou"), 6, f5);
    txtlot = ui::make_edit(QStringLiteral("txtlot"), 30, f5);
    txtste = ui::make_edit(QStringLiteral("txtste"), 30, f5);
    // These boxes are in no layout; left visible they would lie over the corner of the frame.
    // Hidden, they still hold their text for entry and show_entry.
    for (QLineEdit* hidden : {txtaig, txtfam, txttip, txtfou, txtlot, txtste}) hidden->hide();

    // The choice "Ref+CR" of the header (Frame13) goes with the line, the price choice beside it.
    auto* choices = new QHBoxLayout;
    v->addLayout(choices);
    // Adding the frame to this layout makes Frame5 its parent. From then on it appears and
    // disappears with the line entry and no longer with the header.
    if (w_->Frame13) {
        choices->addWidget(w_->Frame13);
        if (QLayout* l = w_->Frame13->layout()) l->setContentsMargins(6, 2, 6, 2);
    }

    Frame11 = lines_group(QStringLiteral("Frame11"), QStringLiteral("Prix de la fiche article exprimé en :"), f5);
    auto* h11 = new QHBoxLayout(Frame11);
    Option3 = new QButtonGroup(this);
    Option3->setObjectName(QStringLiteral("Option3"));
    const QString captions[] = {QStringLiteral("HT"), QStringLiteral("TTC"), QStringLiteral("TTC")};
    // The ids follow PriceBasis: 0 is HT, 1 is TTC and 2 is Start. entry reads the basis from the
    // checked id, and show_entry uses the basis as index in Option3_, so the three must keep the
    // same order.
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(captions[i], Frame11);
        r->setObjectName(QStringLiteral("Option3_%1").arg(i));
        Option3->addButton(r, i);
        Option3_[static_cast<size_t>(i)] = r;
        h11->addWidget(r);
    }
    // Being in the same exclusive group, the hidden button clears the two visible ones when it is
    // checked: neither HT nor TTC then appears chosen.
    Option3_[2]->hide();  // selected by the pricing only
    h11->addWidget(lines_label(QStringLiteral("Prix Fiche Article"), Frame11));
    txttarif = ui::make_edit(QStringLiteral("txttarif"), 12, Frame11);
    txttarif->setReadOnly(true);
    h11->addWidget(txttarif);
    h11->setContentsMargins(6, 2, 6, 2);
    choices->addWidget(Frame11, 1);

    Frame12 = lines_group(QStringLiteral("Frame12"), QString(), f5);
    auto* v12 = new QVBoxLayout(Frame12);
    txtmemo = new QTextEdit(Frame12);
    txtmemo->setObjectName(QStringLiteral("txtmemo"));
    // Pasted text loses its formatting, in line with entry and charge_ligne, which read and set
    // the memo as plain text.
    txtmemo->setAcceptRichText(false);
    v12->addWidget(txtmemo);
    v->addWidget(Frame12);

    Frame4 = lines_group(QStringLiteral("Frame4"), QString(), f5);
    auto* g4 = new QGridLayout(Frame4);
    // Each row holds the address of a member pointer, so the loop can create the box and store it
    // in its member. The order of the rows is the order on screen: Txtqtel takes column 0, Txtpx
    // column 1, and so on to txtttc in column 7.
    const struct {
        QLineEdit** box;
        const char* name;
        const char* caption;
        int size;
    } prices[] = {{&Txtqtel, "Txtqtel", "Quantité", 12},      {&Txtpx, "Txtpx", "Prix Unitaire ", 12},
                  {&Txtremx, "Txtremx", "% Rem ", 6},          {&Txtpv, "Txtpv", "Prix Unitaire Net ", 12},
                  {&Txtht, "Txtht", "H.T. ligne ", 12},        {&Txtpa, "Txtpa", "P.Achat Unitaire", 12},
                  {&Txttva, "Txttva", "Code Tva", 1},          {&txtttc, "txtttc", "TTC de la ligne", 12}};
    int col = 0;
    for (const auto& p : prices) {
        *p.box = ui::make_edit(QString::fromLatin1(p.name), p.size, Frame4);
        // The captions contain accents and are read as UTF-8; the object names are plain ASCII,
        // for which Latin-1 is enough.
        g4->addWidget(lines_label(QString::fromUtf8(p.caption), Frame4), 0, col);
        g4->addWidget(*p.box, 1, col);
        ++col;
    }
    g4->setContentsMargins(6, 2, 6, 2);
    g4->setVerticalSpacing(1);
    // The line's buttons stand beside its amounts, on the same rows.
    auto* amounts = new QHBoxLayout;
    v->addLayout(amounts);
    amounts->addWidget(Frame4, 1);

    Frame7_l = lines_group(QStringLiteral("Frame7_l"), QString(), f5);
    auto* h7 = new QHBoxLayout(Frame7_l);
    cmdvalide_l = lines_button(QStringLiteral("cmdvalide_l"), ui::Picture::Validate, QStringLiteral("Valider la ligne"), Frame7_l);
    cmdannul_l = lines_button(QStringLiteral("cmdannul_l"), ui::Picture::Cancel, QStringLiteral("Abandonner la ligne"), Frame7_l);
    // The commit button is shown only once the entry allows it: its place is kept meanwhile,
    // so that the cancel button never moves under the operator's pointer.
    ui::keep_place(cmdvalide_l);
    h7->addWidget(cmdvalide_l);
    h7->addWidget(cmdannul_l);
    h7->setContentsMargins(4, 2, 4, 2);
    amounts->addWidget(Frame7_l);
    // Return in the boxes of the amounts validates the line once the entry allows it, as the
    // default button of a dialog does: no walk of Tabs to reach the button. Before that (the
    // quantity, the price not yet left) Return moves on to the next box.
    ui::return_moves_on_or_presses(Frame4, cmdvalide_l);

    // The choice of units.
    QWidget* f400 = w_->Frame400;
    // The same requirement as for Frame5 holds: build_entry_area must have put a vertical layout
    // on Frame400.
    auto* v400 = qobject_cast<QVBoxLayout*>(f400->layout());
    auto* wanted = new QHBoxLayout;
    Label35 = lines_label(QStringLiteral("Quantité souhaitée : "), f400);
    Label35->setObjectName(QStringLiteral("Label35"));
    Label39 = lines_label(QStringLiteral("Quantité sélectionnée : "), f400);
    Label39->setObjectName(QStringLiteral("Label39"));
    wanted->addWidget(Label35);
    // A widget has its place in one layout at a time, so adding the box here takes it out of the
    // column under the two grids.
    wanted->addWidget(w_->txtqtel2);
    wanted->addWidget(Label39);
    wanted->addStretch();
    v400->addLayout(wanted);
    v400->setSpacing(2);
    v400->setContentsMargins(6, 4, 6, 4);
    Frame6 = lines_group(QStringLiteral("Frame6"), QString(), f400);
    auto* h6 = new QHBoxLayout(Frame6);
    Label17 = lines_label(QStringLiteral("Retour des marchandises au  dépôt :"), Frame6);
    Label17->setObjectName(QStringLiteral("Label17"));
    Combo5 = new QComboBox(Frame6);
    Combo5->setObjectName(QStringLiteral("Combo5"));
    h6->addWidget(Label17);
    h6->addWidget(Combo5, 1);
    // The return depot of a credit note stands on the row of the quantities too, so that the
    // return shows whole with its lines on a laptop's screen.
    h6->setContentsMargins(4, 2, 4, 2);
    // The row holds Label35, txtqtel2, Label39 and the stretch at positions 0 to 3. Inserting at 3
    // puts the depot before the stretch, right after the selected quantity. An item added earlier
    // in the row would require another position.
    wanted->insertWidget(3, Frame6, 1);
    Frame2 = lines_group(QStringLiteral("Frame2"), QString(), f400);
    auto* h2 = new QHBoxLayout(Frame2);
    cmdval_sel = lines_button(QStringLiteral("cmdval_sel"), ui::Picture::Validate, QStringLiteral("Valider la sélection"), Frame2);
    cmdsup_sel = lines_button(QStringLiteral("cmdsup_sel"), ui::Picture::Cancel, QStringLiteral("Abandonner la sélection"), Frame2);
    h2->addWidget(cmdval_sel);
    h2->addWidget(cmdsup_sel);
    h2->setContentsMargins(4, 2, 4, 2);
    // The selection's buttons stand on the row of the quantities: with the line above, the
    // selection shows whole on a laptop's screen.
    wanted->addWidget(Frame2);
    // The stock grid and the selection grid have the same columns except for the quantity: qte_tri
    // for the units available, sel_tri for those taken. One function keeps the two in step.
    const auto unitColumns = [](const char* quantity) {
        // A count shows as a whole number, also from a field that holds decimals.
        auto c = [](const char* field, const QString& caption, int decimals = ui::DataGrid::Column::Automatic) {
            return ui::DataGrid::Column{QString::fromLatin1(field), caption, 0, false, decimals};
        };
        return std::vector<ui::DataGrid::Column>{c("dep_tri", QStringLiteral("Dépot")),
                                                 c("lib_tri", QStringLiteral("N° Facture")),
                                                 c("ref_tri", QStringLiteral("Référence")),
                                                 c(quantity, QStringLiteral("Quantité"), 0),
                                                 c("ste_tri", QStringLiteral("N° Stérilisation")),
                                                 c("lot_tri", QStringLiteral("N° LOT"))};
    };
    w_->DBGrid7->setColumns(unitColumns("qte_tri"));
    w_->DBGrid1->setColumns(unitColumns("sel_tri"));
    auto c = [](const char* field, const QString& caption) {
        return ui::DataGrid::Column{QString::fromLatin1(field), caption, 0, false};
    };
    w_->DBGrid2->setColumns({c("art_ref", QStringLiteral("Référence")), c("art_li1", QStringLiteral("libellé")),
                             c("art_aig", QStringLiteral("Type")), c("art_pv1", QStringLiteral("P.Vente")),
                             c("art_fam", QStringLiteral("Famille")), c("art_tip", QStringLiteral("TIPS")),
                             c("art_lpp", QStringLiteral("LPP"))});
    // The entry stays out of sight until cmdajout_l_Click or ouvre_ligne shows it.
    w_->Frame5->hide();
}

// Must run once and after build. Boxes whose value matters when finished act on losing the focus,
// while the reference and the first description line also act at each change of their text.
void FacgesLines::connect_handlers() {
    // The window's button calls this function from inside trapped, so it needs no wrapper of its
    // own here.
    w_->cmdajout_l_Click = [this] { cmdajout_l_Click(); };
    connect(cmdannul_l, &QPushButton::clicked, this, [this] { trapped([this] { cmdannul_l_Click(); }); });
    connect(cmdvalide_l, &QPushButton::clicked, this, [this] { cmdvalide_l_Click(); });
    connect(w_->Cmdsupprime_l, &QPushButton::clicked, this, [this] { trapped([this] { Cmdsupprime_l_Click(); }); });
    connect(w_->DBGrid4, &ui::DataGrid::rowActivated, this, [this](int) { trapped([this] { ouvre_ligne(); }); });

    connect(txtref, &QLineEdit::textChanged, this, [this](const QString&) { trapped([this] { txtref_Change(); }); });
    ui::on_lost_focus(txtref, [this] {
        // Going into the list of the articles found is choosing there, not leaving the reference.
        if (QApplication::focusWidget() == w_->DBGrid2) return;
        // By now the focus has gone somewhere other than the article list, so the reference counts
        // as finished.
        trapped([this] { txtref_LostFocus(); });
    });
    txtref->installEventFilter(new ReferenceKeys(txtref, w_->DBGrid2));
    lines_on_focus_in(txtref, [this] { txtref->selectAll(); });
    connect(Txtli1, &QLineEdit::textChanged, this, [this](const QString&) { trapped([this] { Txtli1_Change(); }); });
    // Entering and leaving the description call the same method, with false on entry and true on
    // leaving.
    lines_on_focus_in(Txtli1, [this] { free_text_line(false); });
    ui::on_lost_focus(Txtli1, [this] { trapped([this] { free_text_line(true); }); });
    connect(w_->DBGrid2, &ui::DataGrid::rowActivated, this, [this](int) { trapped([this] { DBGrid2_DblClick(); }); });
    connect(w_->DBGrid2, &ui::DataGrid::headerClicked, this,
            [this](int column, const QString&) { trapped([this, column] { DBGrid2_HeadClick(column); }); });
    lines_on_focus_in(txtmemo, [this] { txtmemo->selectAll(); });

    // idClicked answers the operator alone. When show_entry checks a button to display a basis,
    // Option3_Click does not run and the price just shown is not recalculated through it.
    connect(Option3, &QButtonGroup::idClicked, this, [this](int id) { trapped([this, id] { Option3_Click(id); }); });
    lines_on_focus_in(Txtpx, [this] { Txtpx_GotFocus(); });
    ui::on_lost_focus(Txtpx, [this] { trapped([this] { Txtpx_LostFocus(); }); });
    lines_on_focus_in(Txtremx, [this] { Txtremx->selectAll(); });
    ui::on_lost_focus(Txtremx, [this] { trapped([this] { Txtremx_LostFocus(); }); });
    // The net price and the amount before tax share one rule: leaving either recalculates the
    // line.
    ui::on_lost_focus(Txtpv, [this] { trapped([this] { calcul_ligne(); }); });
    ui::on_lost_focus(Txtht, [this] { trapped([this] { calcul_ligne(); }); });

    lines_on_focus_in(Txtqtel, [this] { Txtqtel_GotFocus(); });
    ui::on_lost_focus(Txtqtel, [this] { trapped([this] { Txtqtel_LostFocus(); }); });
    // A click on a lot group takes it as a double click does: the operator sees it taken.
    w_->DBGrid7->activateOnClick();
    connect(w_->DBGrid7, &ui::DataGrid::rowActivated, this, [this](int) { trapped([this] { DBGrid7_DblClick(); }); });
    connect(w_->DBGrid1, &ui::DataGrid::rowActivated, this, [this](int) { trapped([this] { DBGrid1_DblClick(); }); });
    connect(w_->DBGrid7, &ui::DataGrid::headerClicked, this,
            [this](int column, const QString&) { trapped([this, column] { DBGrid7_HeadClick(column); }); });
    lines_on_focus_in(w_->txtqtel2, [this] { txtqtel2_GotFocus(); });
    ui::on_lost_focus(w_->txtqtel2, [this] { trapped([this] { txtqtel2_LostFocus(); }); });
    connect(cmdval_sel, &QPushButton::clicked, this, [this] { trapped([this] { cmdval_sel_Click(); }); });
    connect(cmdsup_sel, &QPushButton::clicked, this, [this] { trapped([this] { cmdsup_sel_Click(); }); });

    // The header's depot option: where the units of the lines are looked up. A selection made
    // by the program runs the same rule as the operator's.
    connect(w_->Option1, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!on) return;
        const auto& g = gv();
        // The button id is cast straight to DepotOption, so the ids of Option1 must equal the
        // values of that enumeration. An empty current zone is replaced by the main zone before
        // the rule is applied.
        w_->x_clt_zone = zone_after_option(static_cast<DepotOption>(id), g.zone_profil, g.droit_zone, w_->xtypdoc,
                                           w_->x_clt_zone_arrivee, w_->x_clt_zone.isEmpty() ? kMainZone : w_->x_clt_zone);
    });
}

// ---- the entry as plain values -------------------------------------------------------------

LineEntry FacgesLines::entry() const {
    // The texts are copied as they stand in the boxes, without conversion; code that calculates
    // uses box_number on them.
    LineEntry e;
    e.ref = txtref->text();
    e.aig = txtaig->text();
    e.li1 = Txtli1->text();
    e.li2 = txtli2->text();
    e.tva = Txttva->text();
    e.fam = txtfam->text();
    e.tarif = txttarif->text();
    e.qtel = Txtqtel->text();
    e.px = Txtpx->text();
    e.remx = Txtremx->text();
    e.pv = Txtpv->text();
    e.ht = Txtht->text();
    e.pa = Txtpa->text();
    e.ttc = txtttc->text();
    e.tip = txttip->text();
    e.lot = txtlot->text();
    e.ste = txtste->text();
    // A client order's line carries the supplier of its article, whom it is ordered from.
    if (w_->xtypdoc == QLatin1String("CDE")) {
        // On an order the content of txtste is replaced by the supplier read from the article
        // card, or by an empty text when the article has no card. Each call for an order therefore
        // reads the database.
        const auto card = read_article_card(w_->Db1, e.ref);
        e.ste = card ? card->fou : QString();
    }
    e.tar = w_->Txttar;
    // With no button checked the id is -1. It falls into the last case together with id 2, so a
    // missing choice gives Start and not HT.
    const int basis = Option3->checkedId();
    e.basis = basis == 0 ? PriceBasis::HT : basis == 1 ? PriceBasis::TTC : PriceBasis::Start;
    e.ancPx = w_->anc_txtpx;
    e.memo = txtmemo->toPlainText();
    e.refCR = w_->Option4_[0] && w_->Option4_[0]->isChecked();
    return e;
}

// Writes back what entry reads, except the memo and the Ref+CR choice, which keep what is on
// screen. Signals are blocked throughout by lines_set, so showing a calculated entry does not
// start another calculation.
void FacgesLines::show_entry(const LineEntry& e) {
    // An unchanged reference is left alone, because setting the text again would move the cursor
    // and drop the selection.
    if (txtref->text() != e.ref) {
        w_->aig_clt = 1;
        lines_set(txtref, e.ref);
        w_->aig_clt = 0;
    }
    lines_set(txtaig, e.aig);
    lines_set(Txtli1, e.li1);
    lines_set(txtli2, e.li2);
    lines_set(Txttva, e.tva);
    lines_set(txtfam, e.fam);
    lines_set(txttarif, e.tarif);
    lines_set(Txtqtel, e.qtel);
    lines_set(Txtpx, e.px);
    lines_set(Txtremx, e.remx);
    lines_set(Txtpv, e.pv);
    lines_set(Txtht, e.ht);
    lines_set(Txtpa, e.pa);
    lines_set(txtttc, e.ttc);
    lines_set(txttip, e.tip);
    lines_set(txtlot, e.lot);
    lines_set(txtste, e.ste);
    w_->Txttar = e.tar;
    // The enumeration value is the index, so a basis added to PriceBasis needs a button in
    // Option3_ as well.
    Option3_[static_cast<size_t>(static_cast<int>(e.basis))]->setChecked(true);
    w_->anc_txtpx = e.ancPx;
}

// Rebuilt at each call from the header's controls, so a change made there counts from the next
// calculation on.
LineContext FacgesLines::context() const {
    return header().context();
}

DocumentHeader FacgesLines::header() const {
    const auto& g = gv();
    DocumentHeader h;
    h.kind = w_->xtypdoc;
    h.docNo = w_->current_document_number();
    h.docDate = w_->Mskfdat->text();
    h.client = w_->txtcde->text();
    h.clientName = w_->txtnom->text();
    h.patient = w_->txtpat->text();
    h.depot = w_->txtdep->text();
    // An empty currency falls back on the company: CHF when its code is CH, EUR for any other
    // code.
    h.currency = w_->txtsai.isEmpty() ? (g.cod_ste == QLatin1String("CH") ? QStringLiteral("CHF") : QStringLiteral("EUR"))
                                      : w_->txtsai;
    h.companyCode = g.cod_ste;
    h.companyName = g.nom_ste;
    // Empty boxes get a value that the calculations can use: N for the export flag and, on the
    // next line, 0 for the client's discount.
    h.exportFlag = w_->txtexp->text().isEmpty() ? QStringLiteral("N") : w_->txtexp->text();
    h.clientDiscount = w_->txtremc->text().isEmpty() ? QStringLiteral("0") : w_->txtremc->text();
    // The delivery date box may be absent, and the empty date stands in for it.
    h.plannedDelivery = w_->mskldat ? w_->mskldat->text() : kEmptyDate;
    h.headerRow = w_->header_row_;
    return h;
}

UnitScope FacgesLines::scope() const {
    UnitScope s;
    s.dataFolder = gv().chemin_data;
    s.droitZone = gv().droit_zone;
    s.zone = w_->x_clt_zone.isEmpty() ? kMainZone : w_->x_clt_zone;
    const int option = w_->Option1->checkedId();
    // Id 0 is client and main, 1 is client alone. Any other value, including -1 when nothing is
    // checked, gives the main depot alone.
    s.option = option == 0 ? DepotOption::ClientAndMain : option == 1 ? DepotOption::ClientOnly : DepotOption::MainOnly;
    return s;
}

db::Database FacgesLines::product_database() {
    // The path depends on the scope, so it is worked out again at each call. An open database is
    // kept while the path stays the same and replaced when it differs, for instance after a change
    // of zone. Callers should ask here and not hold on to an earlier result.
    const QString path = product_database_path(w_->Db1, scope());
    if (!w_->Db5.isOpen() || w_->Db5.path() != path) w_->Db5 = db::Database::open(path);
    return w_->Db5;
}

db::Database FacgesLines::tri() {
    // The working database is opened at its first use and then kept in the window, so later calls
    // share the same connection and the same sorting tables.
    if (!w_->Db4.isOpen()) {
        w_->Db4 = data::open_desk_work_database(gv().chemin_user, QStringLiteral("tri.mdb"), true);
    }
    return w_->Db4;
}

bool FacgesLines::by_expiry() const {
    return groups_by_expiry(gv().nom_ste);
}

void FacgesLines::line_error(const std::exception& e) {
    // A file held by another workstation is no fault to report: said once, in French, with the
    // file the engine found held; the line stays on screen to be validated again.
    if (const auto* d = dynamic_cast<const db::DbError*>(&e)) {
        // The pointer form of the cast gives null for any other exception, which then goes to
        // header_error at the end.
        const int n = d->number();
        if (n == db::err::Locked || n == db::err::CannotLock || n == db::err::FileInUse) {
            // The engine's errors are cleared and the pointer restored before the message opens,
            // since the message holds the method until the operator answers.
            db::clear_engine_errors();
            ui::default_pointer();
            ui::inform(d->text() + QStringLiteral(" La ligne n'a pas été enregistrée : validez-la de nouveau dans un "
                                                  "instant."));
            return;
        }
    }
    w_->header_error(QStringLiteral("err:"), e);
}

// ---- new line, opening, cancel -------------------------------------------------------------

void FacgesLines::cmdajout_l_Click() {
    auto& g = gv();
    // The footer tab is closed while a line is being entered.
    w_->Option100_[2]->setEnabled(false);
    w_->cumul_lignes();
    const NewLineNumber n = new_line_number(w_->Db2, w_->xtypdoc, w_->current_document_number());
    // Without a number there is nothing to enter: the reason is shown and the entry closes through
    // the same path as the cancel button.
    if (!n.ok) {
        ui::inform(n.message);
        cmdannul_l_Click();
        return;
    }
    lines_set(Txtlg, line_number_text(n.number));
    Txtlg->show();
    // The two flags exclude each other: -1 marks the active one, here adding, and ouvre_ligne sets
    // them the other way round.
    g.aig_ajout = -1;
    g.aig_modif = 0;
    Frame12->hide();
    w_->Frame300->hide();
    Frame7_l->show();
    // The commit button stays hidden until the entry allows it. For a line of the ordinary kind
    // that comes with the later steps, not here.
    cmdvalide_l->hide();
    w_->Frame5->show();
    Frame4->show();
    Frame11->show();
    // ouvre_ligne disables the reference, so a new line started after a reopened one has to enable
    // it again.
    txtref->setEnabled(true);
    for (QLineEdit* box : {txtaig, txttip})
        lines_set(box, QString());
    // The flag marks a reference written by the program and is lowered straight after. It goes
    // with the blocked signal, so keep the two lines around each such write.
    w_->aig_clt = 1;
    lines_set(txtref, QString());
    w_->aig_clt = 0;
    lines_set(Txtli1, QString());
    lines_set(txtli2, QString());
    txtmemo->clear();
    // The amounts start as "0" and not as empty text, so they can be read as numbers before the
    // operator types anything. The VAT code starts the same way.
    for (QLineEdit* box : {Txtqtel, Txtpa, Txtpx, Txtremx, Txtpv, Txtht, txtttc, Txttva}) lines_set(box, QStringLiteral("0"));
    lines_set(txttarif, QString());  // the card's price is the new line's article's, once chosen
    lines_set(txtfam, QStringLiteral("000"));
    w_->Txttar.clear();
    w_->txtqtesel = 0;
    // Button 1 is the ordinary choice; button 0 is the one entry reads as refCR.
    if (w_->Option4_[1]) w_->Option4_[1]->setChecked(true);
    if (w_->Frame13) w_->Frame13->show();

    // A document prepared from another one supplies the reference itself. num_orig comes first,
    // whatever the kind, and reads the current record of rs19. Without it, LIV reads rs19 too, BTR
    // takes x_ref, and other kinds get no reference.
    if (!g.cre_auto.isEmpty() || !g.num_orig.isEmpty()) {
        QString ref;
        if (!g.num_orig.isEmpty()) {
            if (w_->rs19.isOpen() && !w_->rs19.eof()) ref = w_->rs19.text(QStringLiteral("fac_ref"));
        } else if (w_->xtypdoc == QLatin1String("LIV")) {
            if (w_->rs19.isOpen() && !w_->rs19.eof()) ref = w_->rs19.text(QStringLiteral("fac_ref"));
        } else if (w_->xtypdoc == QLatin1String("BTR")) {
            ref = w_->x_ref;
        }
        // Once every prepared line is entered, a new line is the operator's own: it starts in
        // the reference like any other.
        if (!ref.isEmpty()) {
            w_->aig_clt = 1;
            lines_set(txtref, ref);
            w_->aig_clt = 0;
            // Called directly, as if the operator had typed the reference and left the box. The
            // article list is not needed then, so the method ends here.
            txtref_LostFocus();
            return;
        }
    }
    // With no prepared reference the list starts from an empty search, and the operator begins in
    // the reference box.
    show_article_grid(reference_search(QString()));
    w_->Frame5->show();
    txtref->setFocus(Qt::OtherFocusReason);
}

// Keeps the search in search_ and its text in the window, then loads it into Data2. The values are
// passed beside the SQL in params, so req_sql alone is not enough to run the query again.
void FacgesLines::show_article_grid(const ArticleSearch& s) {
    search_ = s;
    w_->req_sql2 = s.where;
    w_->req_sql = s.sql();
    w_->Data2.set(w_->Db1, s.sql(), s.params);
    w_->Data2.refresh();
    // Rs2 is taken after the refresh, so that it refers to the records of this search and not to
    // those of the previous one.
    w_->Rs2 = w_->Data2.recordset;
    w_->DBGrid2->show();
}

void FacgesLines::ouvre_ligne() {
    auto& g = gv();
    // No current row, or a row without a line number, leaves the screen as it is.
    const int row = w_->DBGrid4->currentRecord();
    if (row < 0) return;
    const QVariant lg = w_->DBGrid4->valueAt(row, QStringLiteral("fac_lg"));
    if (lg.isNull() || !lg.isValid()) return;
    Frame12->hide();
    lines_set(Txtlg, lg.toString());
    const QString number = w_->current_document_number();
    // The mark is on the header record, the one whose fac_lg is ENT, and not on the line. A "T"
    // there means the invoice has gone to accounting, and none of its lines is opened any more.
    const QVariant cpt = w_->Db2.scalar(
        QStringLiteral("SELECT fac_cpt FROM strface WHERE fac_no = ? AND fac_lg = 'ENT' ORDER BY rowid LIMIT 1"), {number});
    if (cpt.toString() == QLatin1String("T")) {
        ui::inform(QStringLiteral("Cette facture est transférée en compta"));
        return;
    }
    w_->Data4.set(w_->Db2, QStringLiteral("SELECT * FROM strfacl WHERE fac_no = ? AND fac_lg = ?"), {number, lg.toString()});
    w_->Data4.refresh();
    w_->Rs4 = w_->Data4.recordset;
    g.aig_modif = -1;
    g.aig_ajout = 0;
    w_->aig_clt = 1;
    Txtlg->hide();  // the reopened line keeps its number in the box, out of view
    w_->Frame5->show();
    Frame4->show();
    Frame7_l->show();
    w_->Frame300->hide();
    cmdvalide_l->hide();
    // The article of a saved line cannot be changed here. cmdannul_l_Click and cmdajout_l_Click
    // give the box back.
    txtref->setEnabled(false);
    // Comes last: it decides which frames stay visible for this type of line and sets the focus,
    // which a hidden box could not take.
    charge_ligne();
}

// The article is priced first and the stored values are written over the result, so the line shows
// what was saved and not today's price. Moving the pricing below those lines would replace the
// saved amounts on screen.
void FacgesLines::charge_ligne() {
    const QString number = w_->current_document_number();
    db::Recordset line = w_->Db2.openRecordset(
        QStringLiteral("SELECT * FROM strfacl WHERE fac_no = ? AND fac_lg = ? ORDER BY rowid LIMIT 1"), {number, Txtlg->text()});
    if (line.eof()) return;
    // Both are emptied first, so that a line whose article has no card does not keep the type and
    // code of the line shown before.
    lines_set(txtaig, QString());
    lines_set(txttip, QString());
    w_->aig_clt = 1;
    lines_set(txtref, line.text(QStringLiteral("fac_ref")));
    w_->aig_clt = 0;
    // An article without a card cannot be priced; the stored values alone are shown then.
    if (read_article_card(w_->Db1, txtref->text())) {
        // The flag is set for the duration of tarif_ligne, which runs here to fill the boxes and
        // not because the operator chose an article.
        in_pricing_ = true;
        tarif_ligne();
        in_pricing_ = false;
    }
    lines_set(Txtli1, line.text(QStringLiteral("fac_li1")));
    lines_set(txtli2, line.text(QStringLiteral("fac_li2")));
    if (txtaig->text() == QLatin1String("T")) txtmemo->setPlainText(line.text(QStringLiteral("fac_memo")));
    // Shown as a line being entered shows them once computed.
    lines_set(Txtqtel, ui::format_number(line.number(QStringLiteral("fac_qte")), 3));
    lines_set(Txtpa, ui::format_number(line.number(QStringLiteral("fac_pa")), 4));
    lines_set(Txtpx, ui::format_number(line.number(QStringLiteral("fac_px")), 2));
    lines_set(Txtremx, ui::format_number(line.number(QStringLiteral("fac_remx")), 2));
    lines_set(Txtpv, ui::format_number(line.number(QStringLiteral("fac_pv")), 2));
    lines_set(Txtht, ui::format_number(line.number(QStringLiteral("fac_ht")), 2));
    // Written after the pricing for the same reason: the stored code must replace the one just
    // determined.
    w_->Txttar = line.text(QStringLiteral("fac_tar"));
    lines_set(Txttva, line.text(QStringLiteral("fac_tva")));
    // The line's own amount with VAT, as stored: the price determination above showed that of
    // the quantity it priced, one unit. A line stored without it shows its amount before tax
    // at its VAT code's rate, as the line's computation gives it.
    const QVariant ttc = line.value(QStringLiteral("fac_ttc"));
    if (!ttc.isNull()) {
        lines_set(txtttc, ui::format_number(line.number(QStringLiteral("fac_ttc")), 2));
    } else {
        // The entry is read now because the amount before tax and the VAT code of the stored line
        // are already in their boxes.
        const LineEntry e = entry();
        const double rate = entry_vat_rate(w_->Db1, e, context());
        // With 200 before tax and a rate of 20, this gives 200 * (100 + 20) / 100 = 240.
        lines_set(txtttc, ui::format_number(box_number(e.ht) * (100 + rate) / 100, 2));
    }
    {
        // The client of the line goes into the header's box with signals blocked, so the handlers
        // for a change of client do not run.
        const QSignalBlocker block(w_->txtcde);
        w_->txtcde->setText(line.text(QStringLiteral("fac_clt")));
    }
    // "CR" in fac_fref selects button 0, and any other content selects button 1.
    const bool cr = line.text(QStringLiteral("fac_fref")) == QLatin1String("CR");
    if (w_->Option4_[cr ? 0 : 1]) w_->Option4_[cr ? 0 : 1]->setChecked(true);
    // Orders and DEV documents skip the search for units; for the other kinds the units already on
    // this line are laid out again with those still available.
    if (w_->xtypdoc != QLatin1String("CDE") && w_->xtypdoc != QLatin1String("DEV")) {
        UnitLookup available;
        available.ref = txtref->text();
        available.state = QStringLiteral("N");
        available.depots = depot_condition(w_->xtypdoc, scope().option, w_->txtdep->text(), w_->exit_depot());
        available.byExpiry = by_expiry();
        // The count starts from the window's present value and is handed to the call, whose result
        // is stored back below.
        int found = static_cast<int>(w_->nb_pro);
        db::Database t = tri();
        db::Database product = product_database();
        const double q = box_number(Txtqtel->text());
        const int selected = fill_for_modified_line(t, product, available, w_->xtypdoc, w_->txtdep->text(), number,
                                                    Txtlg->text(), q, found);
        // With a negative quantity the counts and the two grids are left as they were, although
        // the working table has been filled.
        if (q >= 0) {
            w_->nb_pro = found;
            w_->txtqtesel = selected;
            lines_set(w_->txtqtel2, QString::number(selected));
            refresh_units(true);
        }
    }
    // Three cases end the loading. Type T opens the memo and can be validated at once. The
    // reference TX has a description but no amounts, so Frame4 is hidden and the button shown. Any
    // other line starts in the price, and the commit button stays hidden for now.
    if (txtaig->text() == QLatin1String("T")) {
        Frame12->show();
        cmdvalide_l->show();
        txtmemo->setFocus(Qt::OtherFocusReason);
    } else if (txtref->text() != QLatin1String("TX")) {
        Frame4->show();
        Txtpx->setFocus(Qt::OtherFocusReason);
    } else {
        Frame4->hide();
        cmdvalide_l->show();
        Txtli1->setFocus(Qt::OtherFocusReason);
    }
}

// Closes the line whether it was new or reopened, and puts back the buttons for adding and
// deleting. The values in the boxes are not cleared here; the next cmdajout_l_Click does that.
void FacgesLines::cmdannul_l_Click() {
    auto& g = gv();
    w_->Frame5->hide();
    w_->Frame400->hide();
    w_->relit_entete();
    txtref->setEnabled(true);
    Frame7_l->hide();
    w_->show_line_buttons();
    w_->DBGrid2->hide();
    // When the document is built from an earlier one, closing a line moves on to its next record.
    // With three records, the entry opens for the second and the third in turn, then the footer
    // tab is selected. cmdajout_l_Click reads the record that is current, so moveNext must come
    // before it.
    if (!g.num_orig.isEmpty() && w_->rs19.isOpen()) {
        w_->rs19.moveNext();
        if (w_->rs19.eof()) {
            w_->select_tab(2);
        } else {
            cmdajout_l_Click();
        }
    }
}

// Can be called repeatedly: a window that already has its line entry gets the same object back,
// which avoids doubled controls and connections. The window owns the new object, so the caller
// must not delete it.
FacgesLines* attach_line_entry(QV_facges* window) {
    if (FacgesLines* existing = line_entry_of(window)) return existing;
    auto* lines = new FacgesLines(window);
    // Stored as a plain QObject pointer, a type QVariant handles without registration;
    // line_entry_of casts it back.
    window->setProperty(kLinesEntryProperty, QVariant::fromValue(static_cast<QObject*>(lines)));
    // The window fits again with the controls of the line entry.
    fit_window(window);
    return lines;
}

// Accepts any window and returns the same pointer, so it can be wrapped around a call that creates
// one. Another type of window, or null, passes through untouched.
QWidget* with_line_entry(QWidget* window) {
    if (auto* facges = qobject_cast<QV_facges*>(window)) attach_line_entry(facges);
    return window;
}

// Gives null when nothing has been attached: the missing property turns into a null pointer, and
// the cast leaves it null. The window itself must not be null.
FacgesLines* line_entry_of(QV_facges* window) {
    return qobject_cast<FacgesLines*>(window->property(kLinesEntryProperty).value<QObject*>());
}

}  // namespace kv::documents
