// The controls of the article card and the wiring of their events.
#include "master/QV_artges.h"
#include "master/artges_trac_pages.h"
#include "platform/ui/desktop.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/places.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace kv::master {

namespace {

// A small builder that lays controls out in rows of a grid.
struct Rows {
    QGridLayout* grid;
    // The next free cell of the grid; add() moves it to the right and next() to the start of a new
    // row.
    int row = 0, col = 0;
    explicit Rows(QWidget* host) : grid(new QGridLayout(host)) {}
    // Places a control over span columns and wraps once eight are used. A captioned edit() takes
    // two cells, one for the label and one for the box, so four of them fill a row.
    void add(QWidget* w, int span = 1) {
        grid->addWidget(w, row, col, 1, span);
        col += span;
        // The width is tested after placing, not before: a control of span 2 added in column 7
        // would reach past the eighth column. Callers break rows with next() where the count
        // matters.
        if (col >= 8) next();
    }
    // Moves on even when add() has just wrapped by itself, in which case one row number is skipped
    // and stays empty.
    void next() {
        ++row;
        col = 0;
    }
};

// A builder of the card's frames: each row of controls stands on its own, left-aligned, so
// that a short code box is not widened by the long box of another row below it.
struct Lines {
    QVBoxLayout* rows;
    // Null means that no row is open; open() creates one when the next control arrives, so a
    // trailing next() leaves no empty row behind.
    QHBoxLayout* line = nullptr;
    explicit Lines(QWidget* host) : rows(new QVBoxLayout(host)) {
        rows->setContentsMargins(6, 3, 6, 3);
        rows->setSpacing(3);
    }
    // Closes the last row, so it receives its stretch like the others. This is why the builders
    // below live in their own blocks: the frame is finished when the block ends.
    ~Lines() { next(); }
    // Two copies would share the same open row and each would close it, so copying is ruled out.
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;
    void open() {
        if (line) return;
        line = new QHBoxLayout;
        // The row joins the column before any control is put in it, so each control gets the host
        // widget as its parent as soon as it is added. build_ui() relies on this when it looks up
        // a caption with findChild() while the row is still open.
        rows->addLayout(line);
    }
    // The ignored number stands in for the span of Rows::add(), so that the helper templates below
    // work with either builder.
    void add(QWidget* w, int = 1) {
        open();
        line->addWidget(w);
    }
    // Starts the row as far in as the given control and the space after it.
    void indent(const QWidget* under) {
        open();
        // The size hint is used because nothing has been laid out yet and the control's real width
        // is not known. The row spacing is added because the caption above is followed by that gap
        // before its box.
        line->addSpacing(under->sizeHint().width() + line->spacing());
    }
    void next() {
        // The stretch takes the spare width at the end of the row and so keeps the controls at the
        // left. Without an open row nothing happens, so repeated calls are harmless here.
        if (line) line->addStretch(1);
        line = nullptr;
    }
};

// Adds a named box, preceded by a label if a caption is given; the label is named "lbl_" plus the
// box's name, which build_ui() uses to find it again. A maxLength of 0 leaves Qt's own default
// limit in place. The box gets no explicit parent: the layout it is added to gives it one.
template <typename Builder>
QLineEdit* edit(Builder& rows, const QString& name, int maxLength = 0, const QString& caption = {}) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    if (!caption.isEmpty()) {
        auto* l = new QLabel(caption);
        l->setObjectName(QStringLiteral("lbl_") + name);
        rows.add(l);
    }
    rows.add(e);
    return e;
}

// The span has an effect with Rows only; Lines accepts and ignores it.
template <typename Builder>
QLabel* label(Builder& rows, const QString& name, const QString& caption = {}, int span = 1) {
    auto* l = new QLabel(caption);
    l->setObjectName(name);
    rows.add(l, span);
    return l;
}

template <typename Builder>
QPushButton* button(Builder& rows, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    rows.add(b);
    return b;
}

// Without a parent the frame must still be put in a layout by the caller, which then gives it one.
QGroupBox* group(const QString& name, const QString& caption, QWidget* parent = nullptr) {
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(name);
    return g;
}

// An option group: radio buttons "NAME_0", "NAME_1", ... in a frame.
template <typename Builder>
QButtonGroup* options(Builder& rows, QWidget* owner, const QString& name, const QStringList& captions,
                      const QString& frameName = {}, const QString& frameCaption = {}) {
    // The group is a QObject without a place on screen, so it belongs to the window passed as
    // owner, while its radio buttons belong to the host widget. Exclusive choice follows the group
    // and not the frame.
    auto* g = new QButtonGroup(owner);
    g->setObjectName(name);
    // Without a frame name the buttons sit in a plain widget, with no border or title; with one,
    // the host is a group box that can be found by that name.
    QWidget* host = frameName.isEmpty() ? static_cast<QWidget*>(new QWidget)
                                        : group(frameName, frameCaption);
    auto* h = new QHBoxLayout(host);
    h->setContentsMargins(2, 2, 2, 2);
    for (int i = 0; i < captions.size(); ++i) {
        auto* r = new QRadioButton(captions[i]);
        r->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
        // The id is the position in the caption list, and it is what checkedId() returns. The
        // handlers turn these ids into stored codes, so reordering or inserting captions changes
        // what is saved.
        g->addButton(r, i);
        h->addWidget(r);
    }
    rows.add(host, 2);
    return g;
}

ui::DataGrid* grid(QLayout* into, const QString& name, std::vector<ui::DataGrid::Column> cols) {
    auto* g = new ui::DataGrid;
    g->setObjectName(name);
    g->setColumns(std::move(cols));
    into->addWidget(g);
    return g;
}

// The picker grids share one place of the card: showing one hides the others, and the caption
// above them is the caption of the one shown (hidden with the last one).
class PickerArea : public QObject {
public:
    // The caption label is the parent, so the object lives as long as the label and is deleted
    // with it; the caller need not keep the pointer.
    PickerArea(QLabel* caption, std::vector<ui::DataGrid*> grids)
        : QObject(caption), caption_(caption), grids_(std::move(grids)) {
        for (ui::DataGrid* g : grids_) g->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter is installed on the picker grids alone, so the cast holds. Installing it on
        // another kind of widget would break it.
        auto* grid = static_cast<ui::DataGrid*>(watched);
        switch (event->type()) {
        // Hiding another grid sends that grid's own HideToParent through this filter before the
        // loop goes on. The grid being shown already counts as not hidden at that point, so the
        // nested call finds one left and does not hide the caption.
        case QEvent::ShowToParent:
            for (ui::DataGrid* other : grids_)
                if (other != grid && !other->isHidden()) other->hide();
            // The window title of a grid serves as its caption text. A child widget does not
            // display it, which leaves it free for this use.
            caption_->setText(grid->windowTitle());
            caption_->show();
            break;
        // A picker may be given another title while it is open; the caption follows then. A change
        // on a hidden grid waits until that grid is shown.
        case QEvent::WindowTitleChange:
            if (!grid->isHidden()) caption_->setText(grid->windowTitle());
            break;
        // The caption goes only when none of the grids is left open. With one grid replacing
        // another it must stay, which is why all of them are looked at and not just the one that
        // was hidden.
        case QEvent::HideToParent: {
            bool any = false;
            for (ui::DataGrid* other : grids_) any = any || !other->isHidden();
            if (!any) caption_->hide();
            break;
        }
        default:
            break;
        }
        // The event is only observed; returning true would stop it from reaching the grid.
        return false;
    }

private:
    QLabel* caption_;
    std::vector<ui::DataGrid*> grids_;
};

}  // namespace

// Creates the controls, lays them out and stores them in the window's members. connect_handlers()
// uses those members, so it has to run after this. The tables at the end also read them, and must
// stay below the creation of every control they name.
void QV_artges::build_ui() {
    auto* top = new QVBoxLayout(this);

    // ---- Frame00: the list and search.
    Frame00 = new QWidget;
    Frame00->setObjectName(QStringLiteral("Frame00"));
    top->addWidget(Frame00);
    auto* f0 = new QVBoxLayout(Frame00);
    auto* crit = new QWidget;
    f0->addWidget(crit);
    Rows c(crit);
    // A span of eight fills the first row, so the criteria start on the next one: four captioned
    // boxes there, then the remaining three on the row after.
    label(c, QStringLiteral("Label_criteres"), QStringLiteral("Critères de sélection :"), 8);
    selref = edit(c, QStringLiteral("selref"), 0, QStringLiteral("Référence"));
    selnom = edit(c, QStringLiteral("selnom"), 0, QStringLiteral("Désignation(%)"));
    selfam = edit(c, QStringLiteral("selfam"), 3, QStringLiteral("Famille"));
    selsfam = edit(c, QStringLiteral("selsfam"), 3, QStringLiteral("Fabricant"));
    selfournis = edit(c, QStringLiteral("selfournis"), 6, QStringLiteral("Fournisseur"));
    sellpp = edit(c, QStringLiteral("sellpp"), 0, QStringLiteral("LPP"));
    seltyp = edit(c, QStringLiteral("seltyp"), 1, QStringLiteral("Type (F/N)"));
    DBGrid1 = grid(f0, QStringLiteral("DBGrid1"),
                   {{"art_ref", "Référence"}, {"art_li1", "Désignation "}, {"art_fam", "Famille"},
                    {"art_typ", "Type"}, {"art_tip", "TIPS"}, {"art_lpp", "LPP"},
                    {"art_sfam", "Fabricant"}, {"art_fou", "Fournisseur"}});
    Frame300 = group(QStringLiteral("Frame300"), QStringLiteral("Choix"));
    f0->addWidget(Frame300);
    Rows ch(Frame300);
    cmdajout = button(ch, QStringLiteral("cmdajout"), QString());
    // The button is created without text; the picture and the wording given here describe it, and
    // the label beside it repeats the wording on screen.
    ui::picture_button(cmdajout, ui::Picture::Add, QStringLiteral("Ajout d'un article"));
    Label52 = label(ch, QStringLiteral("Label52"), QStringLiteral("Ajout d'un article"));
    Cmdsuitart = button(ch, QStringLiteral("Cmdsuitart"), QString());
    ui::picture_button(Cmdsuitart, ui::Picture::Copy, QStringLiteral("Complément de Gamme"));
    Label54 = label(ch, QStringLiteral("Label54"), QStringLiteral("Complément de Gamme"));
    CmdSupprime = button(ch, QStringLiteral("CmdSupprime"), QString());
    ui::picture_button(CmdSupprime, ui::Picture::Delete, QStringLiteral("Suppression d'un article"));
    Label55 = label(ch, QStringLiteral("Label55"), QStringLiteral("Suppression d'un article"));
    // The three buttons and their labels use six of the eight columns; without this break the next
    // pair would be placed on the same row.
    ch.next();
    Cmdvisu = button(ch, QStringLiteral("Cmdvisu"), QString());
    ui::picture_button(Cmdvisu, ui::Picture::View, QStringLiteral("Visu des articles"));
    label(ch, QStringLiteral("Label_visu"), QStringLiteral("Visu des articles"));
    Cmdvisucat = button(ch, QStringLiteral("Cmdvisucat"), QString());
    ui::picture_button(Cmdvisucat, ui::Picture::Catalogue, QStringLiteral("Visu du catalogue Achat"));
    label(ch, QStringLiteral("Label_visucat"), QStringLiteral("Visu du catalogue Achat"));
    cmdtrac_art_inconnu = button(ch, QStringLiteral("cmdtrac_art_inconnu"), QStringLiteral("Tracabilité"));

    // ---- Frame01: the card, in two columns side by side so that an article in entry shows
    // whole on a laptop's screen: on the left what the article is (identity, regulatory
    // coding, the buttons of the card, the supplier prices), on the right how it is sold and
    // booked, with the lists its pickers open below. Each column reads from top to bottom.
    Frame01 = new QWidget;
    Frame01->setObjectName(QStringLiteral("Frame01"));
    top->addWidget(Frame01);
    auto* f1 = new QHBoxLayout(Frame01);
    f1->setContentsMargins(0, 0, 0, 0);
    auto* leftColumn = new QVBoxLayout;
    auto* rightColumn = new QVBoxLayout;
    leftColumn->setSpacing(3);
    rightColumn->setSpacing(3);
    // Equal stretch factors share the width evenly between the two columns.
    f1->addLayout(leftColumn, 1);
    f1->addLayout(rightColumn, 1);

    Frame1 = group(QStringLiteral("Frame1"), QString());
    leftColumn->addWidget(Frame1);
    {
        Lines id(Frame1);
        txtref = edit(id, QStringLiteral("txtref"), 13, QStringLiteral("Référence"));
        Txtrfou = edit(id, QStringLiteral("Txtrfou"), 13, QStringLiteral("Réf. fournisseur"));
        // Button 1 shows Frame4 with the English designation; connect_handlers() does the wiring.
        // The group belongs to the window and not to Frame1.
        Option6 = options(id, this, QStringLiteral("Option6"), {QStringLiteral("Français"), QStringLiteral("Anglais")});
        id.next();
        // The designation's three lines one under the other, as they print.
        txtli1 = edit(id, QStringLiteral("txtli1"), 40, QStringLiteral("Désignation"));
        // The label is looked up by the name edit() built for it, since edit() returns the box
        // only. Its width then indents the second and third lines so that the three boxes align.
        QLabel* designation = Frame1->findChild<QLabel*>(QStringLiteral("lbl_txtli1"));
        id.next();
        id.indent(designation);
        txtli2 = edit(id, QStringLiteral("txtli2"), 40);
        id.next();
        id.indent(designation);
        txtli3 = edit(id, QStringLiteral("txtli3"), 40);
        id.next();
        // Frame4 is one control of the outer row and has its own builder inside, so hiding it
        // removes the three English lines together.
        Frame4 = group(QStringLiteral("Frame4"), QString());
        id.add(Frame4);
        id.next();
        {
            Lines en(Frame4);
            txtli1a = edit(en, QStringLiteral("txtli1a"), 40);
            en.next();
            txtli2a = edit(en, QStringLiteral("txtli2a"), 40);
            en.next();
            txtli3a = edit(en, QStringLiteral("txtli3a"), 40);
        }
        Label61 = label(id, QStringLiteral("Label61"), QStringLiteral("Equivalent à"));
        txtrefequiv = edit(id, QStringLiteral("txtrefequiv"), 13);
        Label69 = label(id, QStringLiteral("Label69"), QStringLiteral("Distributeur"));
        // Editable, so a code can be typed as well as picked. In both cases the first six
        // characters go to txtdistri, the box that card_values() stores.
        Combo3 = new QComboBox;
        Combo3->setObjectName(QStringLiteral("Combo3"));
        Combo3->setEditable(true);
        id.add(Combo3);
        txtdistri = edit(id, QStringLiteral("txtdistri"), 6);
        id.next();
        Option3 = options(id, this, QStringLiteral("Option3"), {QStringLiteral("Article"), QStringLiteral("Texte")},
                          QStringLiteral("Frame99"), QStringLiteral("Type"));
        Option4 = options(id, this, QStringLiteral("Option4"), {QStringLiteral("Oui"), QStringLiteral("Non")},
                          QStringLiteral("Frame97"), QStringLiteral("Tenue en stock"));
        Option5 = options(id, this, QStringLiteral("Option5"), {QStringLiteral("Oui"), QStringLiteral("Non")},
                          QStringLiteral("Frame98"), QStringLiteral("Suivi Traçabilité"));
        id.next();
        Label33 = label(id, QStringLiteral("Label33"), QString());
        // Working boxes, never shown.
        for (auto [box, name, len] : {std::tuple{&txtaig, "txtaig", 1}, {&Txtop1, "Txtop1", 1},
                                      {&Txtop2, "Txtop2", 1}, {&Txtop3, "Txtop3", 1},
                                      {&txttypste, "txttypste", 1}, {&txtfabriq, "txtfabriq", 3},
                                      {&Txttar, "Txttar", 1}}) {
            *box = edit(id, QString::fromLatin1(name), len);
            (*box)->hide();
        }
    }

    Frame3 = group(QStringLiteral("Frame3"), QStringLiteral("Texte"));
    leftColumn->addWidget(Frame3);
    {
        auto* l = new QVBoxLayout(Frame3);
        txtmemo = new QTextEdit;
        txtmemo->setObjectName(QStringLiteral("txtmemo"));
        // Pasted formatting is dropped on entry, which matches card_values(), where only the plain
        // text is kept.
        txtmemo->setAcceptRichText(false);
        l->addWidget(txtmemo);
    }

    Frame6 = group(QStringLiteral("Frame6"), QString());
    leftColumn->addWidget(Frame6);
    auto* f6 = new QVBoxLayout(Frame6);
    f6->setContentsMargins(4, 2, 4, 2);
    f6->setSpacing(2);
    // Frame7 and Frame2 sit inside Frame6, so hiding Frame6 hides them as well, while each of them
    // can still be hidden alone.
    Frame7 = group(QStringLiteral("Frame7"), QString(), Frame6);
    f6->addWidget(Frame7);
    {
        Lines r(Frame7);
        Txttyp = edit(r, QStringLiteral("Txttyp"), 1, QStringLiteral("Type F/N"));
        Txthom = edit(r, QStringLiteral("Txthom"), 1, QStringLiteral("Homologation O/N"));
        txtste = edit(r, QStringLiteral("txtste"), 1, QStringLiteral("Stérilisation O/N"));
        Label62 = label(r, QStringLiteral("Label62"), QStringLiteral("Type"));
        Combo1 = new QComboBox;
        Combo1->setObjectName(QStringLiteral("Combo1"));
        r.add(Combo1);
        r.next();
        Label3 = label(r, QStringLiteral("Label3"), QStringLiteral("N° HOMOLOGATION :"));
        txtnho = edit(r, QStringLiteral("txtnho"), 15);
        Label73 = label(r, QStringLiteral("Label73"), QStringLiteral("Fabricant légal"));
        Combo5 = new QComboBox;
        Combo5->setObjectName(QStringLiteral("Combo5"));
        r.add(Combo5);
    }
    Frame2 = group(QStringLiteral("Frame2"), QStringLiteral("Catégorie"), Frame6);
    f6->addWidget(Frame2);
    {
        Lines r(Frame2);
        // The ids are used as 0 TIPS, 1 LPP, 2 several LPP: by the checks of cmdvalide_Click(), by
        // the T, L, M letters in card_values(), and by the test on the T.I.P.S. button.
        Option1 = options(r, this, QStringLiteral("Option1"),
                          {QStringLiteral("TIPS"), QStringLiteral("LPP"), QStringLiteral("Plusieurs LPP")});
        r.next();
        Cmdtips = button(r, QStringLiteral("Cmdtips"), QStringLiteral("T.I.P.S."));
        txttip = edit(r, QStringLiteral("txttip"), 21);
        Label2 = label(r, QStringLiteral("Label2"), QStringLiteral("Libelle tips"));
        r.next();
        // Seven characters here and in each of the five slots of Frame8. With several codes this
        // box holds the word MULTI instead, and the slots carry the codes.
        cmdlpp = button(r, QStringLiteral("cmdlpp"), QStringLiteral("LPP"));
        txtlpp = edit(r, QStringLiteral("txtlpp"), 7);
        Label41 = label(r, QStringLiteral("Label41"), QStringLiteral("Libelle LPP"));
    }
    {
        auto* bar = new QWidget(Frame6);
        f6->addWidget(bar);
        Lines r(bar);
        r.rows->setContentsMargins(0, 0, 0, 0);
        cmdfabrication = button(r, QStringLiteral("cmdfabrication"), QStringLiteral("&Suivi Fabrication"));
        Cmdvisstk = button(r, QStringLiteral("Cmdvisstk"), QStringLiteral("visu &Stock"));
        cmdtrac = button(r, QStringLiteral("cmdtrac"), QStringLiteral("&Tracabilité"));
        Cmdvismvt = button(r, QStringLiteral("Cmdvismvt"), QStringLiteral("visu &Mvt de stock"));
        r.next();
        // More than decoration: cmdfabrication_Click() takes this frame being hidden as the sign
        // that no update is under way, and cmdvalide_Click() hides it during a save and shows it
        // again on failure.
        Frmmaj = group(QStringLiteral("Frmmaj"), QStringLiteral("Mise à jour"));
        auto* h = new QHBoxLayout(Frmmaj);
        h->setContentsMargins(4, 2, 4, 2);
        cmdvalide = new QPushButton(QStringLiteral("Valider"));
        cmdvalide->setObjectName(QStringLiteral("cmdvalide"));
        cmdannule = new QPushButton(QStringLiteral("Annuler"));
        cmdannule->setObjectName(QStringLiteral("cmdannule"));
        h->addWidget(cmdvalide);
        h->addWidget(cmdannule);
        r.add(Frmmaj);
        CmdPrecede = button(r, QStringLiteral("CmdPrecede"), QStringLiteral("<"));
        CmdSuivant = button(r, QStringLiteral("CmdSuivant"), QStringLiteral(">"));
        cmdsortir7 = button(r, QStringLiteral("cmdsortir7"), QStringLiteral("Sortir"));
        // r.line is the row still open at this moment, so this has to come before any next() or
        // the end of the block, after which the pointer is null. The bottom alignment sets the
        // three buttons level with those inside the titled frame.
        for (QPushButton* b : {CmdPrecede, CmdSuivant, cmdsortir7}) r.line->setAlignment(b, Qt::AlignBottom);
        // The buttons and the update frame that come and go keep their place in the bar, so
        // that "Sortir" and the others stay under the mouse after "Annuler".
        ui::keep_places({cmdfabrication, Cmdvisstk, cmdtrac, Cmdvismvt, Frmmaj, CmdPrecede, CmdSuivant});
    }

    // Supplier quotes.
    DBGrid11 = grid(leftColumn, QStringLiteral("DBGrid11"),
                    {{"fouach_fou", "Code "}, {"fouach_nom", "Nom Fournisseur"}, {"fouach_code", "Réf/fournisseur"},
                     {"fouach_pa", "Prix Achat"}, {"fouach_mon", ""}, {"fouach_taux", ""}});
    {
        auto* holder = new QWidget;
        leftColumn->addWidget(holder);
        Lines r(holder);
        r.rows->setContentsMargins(0, 0, 0, 0);
        Image3 = button(r, QStringLiteral("Image3"), QString());
        ui::picture_button(Image3, ui::Picture::AddLine, QStringLiteral("Nouveau prix fournisseur"));
    }
    Frame10 = group(QStringLiteral("Frame10"), QString());
    leftColumn->addWidget(Frame10);
    {
        Lines r(Frame10);
        // Wired twice in connect_handlers(), on a pick and on leaving the box, because a supplier
        // typed by hand does not count as a pick.
        Combo12 = new QComboBox;
        Combo12->setObjectName(QStringLiteral("Combo12"));
        Combo12->setEditable(true);
        r.add(Combo12);
        txtfouachfou = edit(r, QStringLiteral("txtfouachfou"), 6);
        txtfouachnom = edit(r, QStringLiteral("txtfouachnom"), 30);
        r.next();
        txtfouachcode = edit(r, QStringLiteral("txtfouachcode"), 20, QStringLiteral("Référence chez le fournisseur"));
        r.next();
        txtfouachpa = edit(r, QStringLiteral("txtfouachpa"), 0, QStringLiteral("Prix d'achat chez le fournisseur"));
        Frame11 = group(QStringLiteral("Frame11"), QString());
        r.add(Frame11);
        Rows m(Frame11);
        // The currency choice uses two cells of this small grid, and the two picture buttons
        // follow on the same row.
        Option2 = options(m, this, QStringLiteral("Option2"), {QStringLiteral("EUR"), QStringLiteral("CHF")});
        cmdfouval = button(r, QStringLiteral("cmdfouval"), QString());
        ui::picture_button(cmdfouval, ui::Picture::Validate, QStringLiteral("Enregistrer le prix"));
        cmdsupval = button(r, QStringLiteral("cmdsupval"), QString());
        ui::picture_button(cmdsupval, ui::Picture::Delete, QStringLiteral("Supprimer le prix"));
    }
    // Takes the spare height at the bottom, so the frames stay together at the top when some of
    // them are hidden.
    leftColumn->addStretch(1);

    Frame12 = group(QStringLiteral("Frame12"), QString());
    rightColumn->addWidget(Frame12);
    {
        Lines r(Frame12);
        cmdfam = button(r, QStringLiteral("cmdfam"), QStringLiteral("Famille"));
        txtfam = edit(r, QStringLiteral("txtfam"), 3);
        Label8 = label(r, QStringLiteral("Label8"), QString());
        r.next();
        cmdsfam = button(r, QStringLiteral("cmdsfam"), QStringLiteral("Fabricant"));
        txtsfam = edit(r, QStringLiteral("txtsfam"), 3);
        Label43 = label(r, QStringLiteral("Label43"), QString());
        r.next();
        Cmdfou = button(r, QStringLiteral("Cmdfou"), QStringLiteral("Fournisseur"));
        txtfou = edit(r, QStringLiteral("txtfou"), 6);
        Label7 = label(r, QStringLiteral("Label7"), QString());
        r.next();
        Label18 = label(r, QStringLiteral("Label18"), QStringLiteral("Autoriser à la vente"));
        // Its ids feed art_fab in card_values() for one of the companies: 0 gives OUI, 1 gives
        // NON, and no choice leaves the field out.
        Option10 = options(r, this, QStringLiteral("Option10"), {QStringLiteral("Oui"), QStringLiteral("Non")});
        Frame15 = group(QStringLiteral("Frame15"), QStringLiteral("Prix en : "));
        r.add(Frame15);
        r.next();
        // The picker buttons line up, so that their boxes stand one under the other.
        int widest = 0;
        for (QPushButton* b : {cmdfam, cmdsfam, Cmdfou}) widest = std::max(widest, b->sizeHint().width());
        for (QPushButton* b : {cmdfam, cmdsfam, Cmdfou}) b->setMinimumWidth(widest);
        auto* f13 = group(QStringLiteral("Frame13"), QString());
        r.add(f13);
        r.next();
        {
            Lines p(f13);
            label(p, QStringLiteral("Label_vendu"), QStringLiteral("Cet article est vendu"));
            // Decides the price reference stored in art_tar: cmdvalide_Click() writes H when id 0
            // is checked and T otherwise.
            Option7 = options(p, this, QStringLiteral("Option7"), {QStringLiteral("HT"), QStringLiteral("TTC")});
            Txttva = edit(p, QStringLiteral("Txttva"), 1, QStringLiteral("Code TVA"));
            label(p, QStringLiteral("Label_taux"), QStringLiteral("Taux TVA"));
            Label10 = label(p, QStringLiteral("Label10"), QStringLiteral("taux"));
            p.next();
            Txtpv1 = edit(p, QStringLiteral("Txtpv1"), 0, QStringLiteral("P.V.  HT"));
            txtttc = edit(p, QStringLiteral("txtttc"), 0, QStringLiteral("P.V.  TTC"));
            Txtres = edit(p, QStringLiteral("Txtres"), 0, QStringLiteral("Responsabilité"));
            p.next();
            Txtrem = edit(p, QStringLiteral("Txtrem"), 1, QStringLiteral("Code Remise"));
            Txtmin = edit(p, QStringLiteral("Txtmin"), 6, QStringLiteral("Stock Mini"));
            Txtcrp = edit(p, QStringLiteral("Txtcrp"), 0, QStringLiteral("Commission"));
            // Amounts read whole in a box of a dozen figures.
            for (QLineEdit* amount : {Txtpv1, txtttc, Txtres, Txtcrp})
                amount->setMaximumWidth(amount->fontMetrics().horizontalAdvance(QStringLiteral("0000000000,00")) + 12);
        }
        Frame14 = group(QStringLiteral("Frame14"), QStringLiteral("IMPUTATIONS COMPTA"));
        r.add(Frame14);
        // Each account is a button and its box, two cells. Three pairs make the first row; the
        // break after them leaves the last two for the second.
        Rows a(Frame14);
        a.grid->setContentsMargins(6, 3, 6, 3);
        a.grid->setVerticalSpacing(3);
        Cmdvte = button(a, QStringLiteral("Cmdvte"), QStringLiteral("Vente"));
        Txtcpt = edit(a, QStringLiteral("Txtcpt"), 9);
        Cmdexp = button(a, QStringLiteral("Cmdexp"), QStringLiteral("Export"));
        Txtcpte = edit(a, QStringLiteral("Txtcpte"), 9);
        Cmdach = button(a, QStringLiteral("Cmdach"), QStringLiteral("Achat"));
        Txtcpta = edit(a, QStringLiteral("Txtcpta"), 9);
        a.next();
        Cmdstk = button(a, QStringLiteral("Cmdstk"), QStringLiteral("Stock"));
        Txtcpts = edit(a, QStringLiteral("Txtcpts"), 9);
        cmdmonaco = button(a, QStringLiteral("cmdmonaco"), QStringLiteral("Zodero"));
        Txtcptm = edit(a, QStringLiteral("Txtcptm"), 9);
    }

    // Picker grids (one visible at a time), under the caption of the one shown.
    auto* pickerCaption = new QLabel;
    pickerCaption->setObjectName(QStringLiteral("lblpicker"));
    // Starts hidden; from then on PickerArea shows it with a grid and hides it with the last one.
    pickerCaption->hide();
    rightColumn->addWidget(pickerCaption);
    DBGrid2 = grid(rightColumn, QStringLiteral("DBGrid2"), {{"cod_tips", "Code TIPS"}, {"lib_tips", "Libellé   du T.I.PS."}});
    DBGrid3 = grid(rightColumn, QStringLiteral("DBGrid3"),
                   {{"fou_cod", "Code"}, {"fou_nom", "Nom du fournisseur"}, {"fou_l5", "Ville /Pays"}});
    DBGrid4 = grid(rightColumn, QStringLiteral("DBGrid4"), {{"num_par", "Famille"}, {"lib_par", "Désignation"}});
    DBGrid6 = grid(rightColumn, QStringLiteral("DBGrid6"), {{"cpt_aff", "N° Compte"}, {"cpt_lib", "Libellé"}});
    DBGrid8 = grid(rightColumn, QStringLiteral("DBGrid8"),
                   {{"lpp_code", "Code LPP"}, {"lpp_tips", "Code TIPS"}, {"lpp_lib", "Libellé   du  LPP"},
                    {"lpp_ttc", "Prix Vente"}});
    // These titles are read by PickerArea when a grid is shown. A grid added to the area without a
    // title would appear under an empty caption.
    DBGrid2->setWindowTitle(QStringLiteral("Les CODES TIPS"));
    DBGrid3->setWindowTitle(QStringLiteral("LES FOURNISSEURS"));
    DBGrid4->setWindowTitle(QStringLiteral("LES FAMILLES ARTICLES"));
    DBGrid6->setWindowTitle(QStringLiteral("LES COMPTES COMPTABLES"));
    DBGrid8->setWindowTitle(QStringLiteral("LES CODES LPP"));
    // Not assigned to anything because the caption label owns it. DBGrid9 is not in the list: it
    // belongs to Frame8 and can stay open beside a picker.
    new PickerArea(pickerCaption, {DBGrid2, DBGrid3, DBGrid4, DBGrid6, DBGrid8});

    // Multi-LPP frame.
    Frame8 = group(QStringLiteral("Frame8"), QStringLiteral("Nomenclature LPP"));
    rightColumn->addWidget(Frame8);
    {
        auto* v = new QVBoxLayout(Frame8);
        v->setContentsMargins(6, 3, 6, 3);
        v->setSpacing(3);
        auto* slotBox = new QWidget;
        v->addWidget(slotBox);
        Rows r(slotBox);
        r.grid->setContentsMargins(0, 0, 0, 0);
        r.grid->setVerticalSpacing(2);
        // Slot i has the number i + 1 in its object name and is bound further down to the field
        // lpp_ with that same number, so slot 0 is txtlpp1 and goes with lpp_1. A box and its
        // label over three columns leave the row half full, hence the explicit break.
        for (int i = 0; i < 5; ++i) {
            txtlpp_slots[static_cast<size_t>(i)] = edit(r, QStringLiteral("txtlpp%1").arg(i + 1), 7);
            lbllpp[static_cast<size_t>(i)] = label(r, QStringLiteral("lbllpp%1").arg(i + 1), QString(), 3);
            r.next();
        }
        DBGrid9 = grid(v, QStringLiteral("DBGrid9"),
                       {{"lpp_code", "Code LPP"}, {"lpp_tips", "Code TIPS"}, {"lpp_lib", "Libellé   du  LPP"},
                        {"lpp_ttc", "PV TTC"}});
        cmdfinlpp = new QPushButton(QStringLiteral("&Fin codification"));
        cmdfinlpp->setObjectName(QStringLiteral("cmdfinlpp"));
        v->addWidget(cmdfinlpp);
    }
    // Empty here; it is passed to trac::Pages in connect_handlers(), as are Frame02 and Frame03.
    Frame16 = group(QStringLiteral("Frame16"), QStringLiteral("TRACABILITE (option)"));
    rightColumn->addWidget(Frame16);
    rightColumn->addStretch(1);
    // ---- Frame02, Frame03: traceability and stock of the reference (shown by their own view).
    Frame02 = group(QStringLiteral("Frame02"), QStringLiteral("Tracabilité"));
    Frame03 = group(QStringLiteral("Frame03"), QStringLiteral("Le stock"));
    top->addWidget(Frame02);
    top->addWidget(Frame03);

    // ---- Frame04: the manufactured reference.
    Frame04 = group(QStringLiteral("Frame04"), QStringLiteral("Suivi d'une référence fabriquée"));
    top->addWidget(Frame04);
    {
        auto* v = new QVBoxLayout(Frame04);
        auto* body = new QWidget;
        v->addWidget(body);
        Rows r(body);
        label(r, QStringLiteral("Label_cdm"), QStringLiteral("Classe du dispositif médical"));
        Combo2 = new QComboBox;
        Combo2->setObjectName(QStringLiteral("Combo2"));
        r.add(Combo2, 2);
        txtdm = edit(r, QStringLiteral("txtdm"), 3);
        r.next();
        txtgmdn = edit(r, QStringLiteral("txtgmdn"), 5, QStringLiteral("Code GMDN"));
        txtmmperemp = edit(r, QStringLiteral("txtmmperemp"), 2, QStringLiteral("Durée péremption (en mois)"));
        // Captures the grid builder by reference, which is fine since it is only called inside
        // this block. Each call uses two cells, caption and date.
        auto date = [&](const QString& name, const QString& caption) {
            label(r, QStringLiteral("lbl_") + name, caption);
            auto* d = new ui::DateEdit;
            d->setObjectName(name);
            r.add(d);
            return d;
        };
        mskdatansm = date(QStringLiteral("mskdatansm"), QStringLiteral("Date d'information ANSM"));
        r.next();
        mskdatarret = date(QStringLiteral("mskdatarret"), QStringLiteral("Date Arrêt de la référence :"));
        MskdatCE = date(QStringLiteral("MskdatCE"), QStringLiteral("Date marquage CE"));
        mskdatcertif = date(QStringLiteral("mskdatcertif"), QStringLiteral("Date expiration certificat"));
        txtnoce = edit(r, QStringLiteral("txtnoce"), 5, QStringLiteral("N° Dossier CE"));
        r.next();
        // One cell for the caption and two for the text, so two memos take six columns and the row
        // is then broken by hand.
        auto memo = [&](const QString& name, const QString& caption) {
            label(r, QStringLiteral("lbl_") + name, caption);
            auto* t = new QTextEdit;
            t->setObjectName(name);
            t->setAcceptRichText(false);
            r.add(t, 2);
            return t;
        };
        txtmemospec = memo(QStringLiteral("txtmemospec"), QStringLiteral(" Spécification de traitement de stérilisation"));
        txtmemocarto = memo(QStringLiteral("txtmemocarto"), QStringLiteral("Cartographie de stérilisation"));
        r.next();
        txtmemoexi = memo(QStringLiteral("txtmemoexi"), QStringLiteral("Exigences clients"));
        label(r, QStringLiteral("Label_refs"), QStringLiteral("Références :"));
        txtcdc = edit(r, QStringLiteral("txtcdc"), 15, QStringLiteral("Cahier des charges"));
        txtcontrat = edit(r, QStringLiteral("txtcontrat"), 15, QStringLiteral("Contrat"));
        r.next();
        // Button 0 is stored as O and button 1 as N by cmdvalide_fab_Click(); a reference with no
        // stored choice opens on button 0.
        Option9 = options(r, this, QStringLiteral("Option9"),
                          {QStringLiteral("Achat autorisé "), QStringLiteral("Achat non autorisé")});
        r.next();
        // The order of the captions is the order of the letters O, R, N used when saving and
        // loading. A new choice has to be added at the end, with its letter added in both places.
        Option8 = options(r, this, QStringLiteral("Option8"),
                          {QStringLiteral("Vente autorisée sans restriction"),
                           QStringLiteral("Vente autorisée avec restriction au distributeur de cette référence"),
                           QStringLiteral("Vente non autorisée ")});
        r.next();
        label(r, QStringLiteral("Label_lots"), QStringLiteral("Etat des lots de la référence"), 4);
        cmdgeslot = button(r, QStringLiteral("cmdgeslot"), QStringLiteral("Lots"));
        cmdgesmat = button(r, QStringLiteral("cmdgesmat"), QStringLiteral("Matériaux"));
        DBGrid20 = grid(v, QStringLiteral("DBGrid20"),
                        {{"suivi_lot", "N° lot"}, {"suivi_etat_dep", "Statut"}, {"suivi_etat_arr", ""},
                         {"suivi_date", "Date"}, {"suivi_qte", "Qté", 0, true, ui::DataGrid::Column::AsStored}, {"suivi_derog", "N° Dérogation"}});
        DBGrid21 = grid(v, QStringLiteral("DBGrid21"), {{"mat_code", "Code"}, {"mat_lib", "Libellé"}});
        auto* pick = new QWidget;
        v->addWidget(pick);
        Rows m(pick);
        // This label, Combo4 and the button are one group: cmdfabrication_Click() hides the three,
        // cmdgesmat_Click() shows them, and a processed addition hides them again.
        Label34 = label(m, QStringLiteral("Label34"), QStringLiteral("Veuillez sélectionner un matériau ci-dessous"), 2);
        Combo4 = new QComboBox;
        Combo4->setObjectName(QStringLiteral("Combo4"));
        Combo4->setEditable(true);
        m.add(Combo4, 2);
        cmdvalmat = button(m, QStringLiteral("cmdvalmat"), QStringLiteral("Ajouter"));
        frmmaj_fab = group(QStringLiteral("frmmaj_fab"), QStringLiteral("Mise à jour"));
        v->addWidget(frmmaj_fab);
        auto* h = new QHBoxLayout(frmmaj_fab);
        // Shown by cmdfabrication_Click() only in entry mode and with the manufacturing right,
        // while the cancel button beside it has no such condition.
        cmdvalide_fab = new QPushButton(QStringLiteral("Valider"));
        cmdvalide_fab->setObjectName(QStringLiteral("cmdvalide_fab"));
        cmdannule_fab = new QPushButton(QStringLiteral("Annuler"));
        cmdannule_fab->setObjectName(QStringLiteral("cmdannule_fab"));
        h->addWidget(cmdvalide_fab);
        h->addWidget(cmdannule_fab);
    }
    // Together with the next line this leaves the list, Frame00, as the one page open at the
    // start. Frame00 is the first page and show_frame() switches between them later.
    for (QGroupBox* g : {Frame02, Frame03, Frame04}) g->hide();
    Frame01->hide();

    // The boxes of the card take at most what their fields hold.
    const std::tuple<QLineEdit*, const char*, const char*> bound[] = {
        {txtref, "strarticle", "art_ref"},
        {Txtrfou, "strarticle", "art_rfou"},
        {Txtcpt, "strarticle", "art_cpt"},
        {Txtcpte, "strarticle", "art_cpte"},
        {Txtcpta, "strarticle", "art_cpta"},
        {Txtcpts, "strarticle", "art_cpts"},
        {Txtcptm, "strarticle", "art_cptm"},
        {txtli1, "strarticle", "art_li1"},
        {txtli2, "strarticle", "art_li2"},
        {txtli3, "strarticle", "art_li3"},
        {txtli1a, "strarticle", "art_li1a"},
        {txtli2a, "strarticle", "art_li2a"},
        {txtli3a, "strarticle", "art_li3a"},
        {txtrefequiv, "strarticle", "art_refeq"},
        {txttypste, "strarticle", "art_typste"},
        {txtfabriq, "strarticle", "art_fab"},
        {txtdistri, "strarticle", "art_distri"},
        {txttip, "strarticle", "art_tip"},
        {txtlpp, "strarticle", "art_lpp"},
        {Txttyp, "strarticle", "art_typ"},
        {Txthom, "strarticle", "art_hom"},
        {txtste, "strarticle", "art_ste"},
        {txtfam, "strarticle", "art_fam"},
        {txtsfam, "strarticle", "art_sfam"},
        {txtfou, "strarticle", "art_fou"},
        {txtnho, "strarticle", "art_nho"},
        {Txttva, "strarticle", "art_tva"},
        {Txttar, "strarticle", "art_tar"},
        {Txtrem, "strarticle", "art_rem"},
        {txtaig, "strarticle", "art_aig"},
        {txtlpp_slots[0], "strartlpp", "lpp_1"},
        {txtlpp_slots[1], "strartlpp", "lpp_2"},
        {txtlpp_slots[2], "strartlpp", "lpp_3"},
        {txtlpp_slots[3], "strartlpp", "lpp_4"},
        {txtlpp_slots[4], "strartlpp", "lpp_5"},
        {txtfouachcode, "strfouach", "fouach_code"},
        {txtdm, "strfabrique", "fab_cdm"},
        {txtgmdn, "strfabrique", "fab_gmdn"},
        {txtmmperemp, "strfabrique", "fab_mmper"},
        {txtcdc, "strfabrique", "fab_refcdc"},
        {txtcontrat, "strfabrique", "fab_refcontrat"},
        {txtnoce, "strfabrique", "fab_noce"},
    };
    // The table holds the pointers as they were when it was built, so a box created after it would
    // be bound as an invalid pointer. Boxes missing from the table, such as the search criteria or
    // the price boxes, keep the length given to edit().
    for (auto [box, table, field] : bound) kv::bind_box(box, QLatin1String(table), QLatin1String(field));

    // The labels that show what the article's codes stand for, and those whose caption depends
    // on the article, keep the room of the card as laid out: the card does not widen or narrow
    // with the article shown, so nothing moves between two articles or after "Annuler".
    const QString name(24, QLatin1Char('N'));
    // Each label is paired with a text as wide as what it may have to show: a whole caption for
    // Label33 and Label3, the sample name for the five that display names, and the longest rate,
    // 100,00, for Label10.
    const std::pair<QLabel*, QString> rooms[] = {
        {Label33, QStringLiteral("Article non tenu en stock et non suivi")},
        {Label3, QStringLiteral("N° HOMOLOGATION :")},
        {Label2, name},
        {Label41, name},
        {Label8, name},
        {Label43, name},
        {Label7, name},
        {Label10, QStringLiteral("100,00")},
    };
    for (const auto& [label, shown] : rooms) ui::keep_room(label, shown);
    // A box of the card is as wide as its field holds and no wider, so that each row stays
    // within its column.
    for (QLineEdit* box : Frame01->findChildren<QLineEdit*>()) {
        // An editable combo contains a line edit of its own, which findChildren() returns too
        // because it searches at every depth. Narrowing that inner box would cut the typing area
        // of Combo3 or Combo12, so it is recognised by its parent and left alone.
        if (qobject_cast<QComboBox*>(box->parentWidget())) continue;
        // A width of 0 or less means that no limit is set, and the box keeps the maximum it
        // already has, for instance the one given to the price boxes above.
        if (const int width = box_width_for(box); width > 0) box->setMaximumWidth(width);
    }
    // The English texts' option (for the companies that print them), the legal manufacturer's
    // list and the frames a text article leaves out keep their places while hidden.
    ui::keep_places({Option6->button(1), Label73, Combo5, Frame7, Frame2, Frame12});
}

// Wires the controls to their handlers. Three forms are used: on() for a click that calls a method
// directly, left() for a rule run when a box loses the focus, and plain connections where an
// argument or a condition is involved. Called twice, it would connect every handler twice.
void QV_artges::connect_handlers() {
    // clicked carries a checked flag that these handlers do not take; Qt drops it when the slot
    // has fewer parameters.
    auto on = [this](QAbstractButton* b, void (QV_artges::*slot)()) {
        connect(b, &QAbstractButton::clicked, this, slot);
    };
    // A field rule runs on every exit from its box, under the window's error trap.
    auto left = [this](QWidget* e, auto fn) {
        ui::on_lost_focus(e, [this, fn] {
            kv::trapped([&] {
                // Accepts either a method of the window or a lambda. The choice is made at compile
                // time, so the form that does not fit the type is never compiled. fn is captured
                // by value because the rule runs long after this call has returned.
                if constexpr (std::is_member_function_pointer_v<decltype(fn)>) (this->*fn)();
                else fn();
            });
        });
    };

    // Search.
    for (QLineEdit* e : {selref, selnom, selfam, selsfam, sellpp})
        connect(e, &QLineEdit::textChanged, this, [this] { selection_articles(); });
    // These two search when the box is left, whereas the criteria above search again at each
    // change of their text.
    for (QLineEdit* e : {selfournis, seltyp}) left(e, [this] { selection_articles(); });
    connect(DBGrid1, &ui::DataGrid::rowActivated, this, [this](int) { open_from_list(); });
    connect(DBGrid1, &ui::DataGrid::headerClicked, this, [this](int column, const QString&) { sort_list(column); });

    // Entry.
    on(cmdajout, &QV_artges::cmdajout_Click);
    on(Cmdsuitart, &QV_artges::Cmdsuitart_Click);
    on(CmdSupprime, &QV_artges::CmdSupprime_Click);
    on(cmdvalide, &QV_artges::cmdvalide_Click);
    on(cmdannule, &QV_artges::cmdannule_Click);
    on(cmdannule_fab, &QV_artges::cmdannule_fab_Click);
    // One method serves both directions: false goes back, true goes forward.
    connect(CmdPrecede, &QAbstractButton::clicked, this, [this] { move_record(false); });
    connect(CmdSuivant, &QAbstractButton::clicked, this, [this] { move_record(true); });
    on(cmdsortir7, &QV_artges::sortir);
    on(cmdtrac_art_inconnu, &QV_artges::trace_unknown);
    // Receives the addresses of the frames and buttons it works with, so build_ui() must have
    // created them. The connection is passed by address as well, so the window's own Db1 has to
    // outlive the pages.
    trac_ = new trac::Pages({this, txtref, txtaig, Frame00, Frame01, Frame02, Frame03, Frame04, Frame16, cmdtrac,
                             Cmdvisstk, Cmdvismvt, &Db1});
    // open_listing and open_catalogue are callbacks set from outside this method. They are tested
    // at each click and not here, so they may be supplied after the wiring; until then the button
    // does nothing.
    connect(Cmdvisu, &QAbstractButton::clicked, this, [this] { if (open_listing) open_listing(); });
    connect(Cmdvisucat, &QAbstractButton::clicked, this, [this] { if (open_catalogue) open_catalogue(); });
    // The movements of an untracked article; the card comes back when that window closes.
    connect(Cmdvismvt, &QAbstractButton::clicked, this, [this] {
        if (txtaig->text() != QStringLiteral("K")) {
            kv::ui::inform(QStringLiteral("Ce choix est réservé aux références non suivies"));
            return;
        }
        // Set before the callback, which takes no argument and has no other way here to receive
        // the reference.
        kv::gv().ref_sel = txtref->text();
        if (open_movements) open_movements();
        hide();
    });

    // Field rules.
    left(txtref, &QV_artges::txtref_LostFocus);
    for (QLineEdit* e : {txtli1, txtli2, txtli3}) {
        // textEdited is sent for the user's typing and not for setText(). Displaying an article,
        // or the upper-casing on exit just below, therefore does not trigger designation_edited().
        connect(e, &QLineEdit::textEdited, this, [this, e](const QString& t) { designation_edited(e, t); });
        left(e, [e] { e->setText(e->text().toUpper()); });
    }
    left(txtrefequiv, [this] { txtrefequiv->setText(txtrefequiv->text().toUpper()); });
    // The number tells kind_clicked() which of the three groups was used: 3 article or text, 4
    // kept in stock, 5 traceability. groupNo gives each connection its own copy, which stays valid
    // once the loop has ended.
    for (auto [g, n] : {std::pair{Option3, 3}, {Option4, 4}, {Option5, 5}}) {
        const int groupNo = n;
        connect(g, &QButtonGroup::idClicked, this, [this, groupNo](int id) { kind_clicked(groupNo, id); });
    }
    // Sent for a click, not when code checks a button with setChecked(); code that selects a
    // language has to set the visibility of Frame4 itself.
    connect(Option6, &QButtonGroup::idClicked, this, [this](int id) { Frame4->setVisible(id == 1); });
    left(Txttyp, &QV_artges::Txttyp_LostFocus);
    left(Txthom, &QV_artges::Txthom_LostFocus);
    left(txtste, &QV_artges::txtste_LostFocus);
    for (ui::DateEdit* d : {mskdatansm, mskdatarret, MskdatCE, mskdatcertif})
        left(d, [this, d] { date_LostFocus(d); });

    // Pickers.
    connect(cmdfam, &QAbstractButton::clicked, this, [this] { if (entry_mode()) open_family_grid(); });
    connect(cmdsfam, &QAbstractButton::clicked, this, [this] { if (entry_mode()) open_manufacturer_grid(); });
    connect(Cmdfou, &QAbstractButton::clicked, this, [this] { if (entry_mode()) open_supplier_grid(); });
    left(txtfam, [this] { if (entry_mode()) family_lookup(); });
    left(txtsfam, [this] { if (entry_mode()) manufacturer_lookup(); });
    left(txtfou, [this] { if (entry_mode()) supplier_lookup(); });
    connect(DBGrid4, &ui::DataGrid::rowActivated, this, &QV_artges::DBGrid4_activated);
    connect(DBGrid3, &ui::DataGrid::rowActivated, this, &QV_artges::DBGrid3_activated);
    connect(DBGrid3, &ui::DataGrid::headerClicked, this,
            [this](int, const QString& field) { open_supplier_grid(field); });
    // The combos show a code, a separator and a name, and only the code goes to the box: "000 #
    // Non défini" cut at 3 gives "000", "000000 # Aucun" cut at 6 gives "000000". The length
    // passed must match the length of the code in that combo.
    auto cut = [](QComboBox* combo, QLineEdit* into, int n) {
        into->setText(combo->currentText().left(n));
    };
    // activated is sent for a choice by the user, not for setCurrentIndex(), so filling a combo
    // and selecting its line does not rewrite the code box.
    connect(Combo5, &QComboBox::activated, this, [=, this] { cut(Combo5, txtfabriq, 3); });
    connect(Combo1, &QComboBox::activated, this, [=, this] { cut(Combo1, txttypste, 1); });
    connect(Combo3, &QComboBox::activated, this, [=, this] { cut(Combo3, txtdistri, 6); });
    // Combo3 can be typed in, and a typed code may never be picked as a line. Cutting again on
    // exit covers that case; after an ordinary pick it writes the same code once more.
    left(Combo3, [=, this] { cut(Combo3, txtdistri, 6); });
    connect(Combo2, &QComboBox::activated, this, [=, this] { cut(Combo2, txtdm, 3); });

    // Prices.
    left(Txttva, [this] { if (entry_mode()) Txttva_LostFocus(); });
    connect(Option7, &QButtonGroup::idClicked, this, [this](int) { Option7_clicked(); });
    // The two price boxes share one rule, so price_LostFocus() is not told by its arguments which
    // of them was left.
    left(Txtpv1, &QV_artges::price_LostFocus);
    left(txtttc, &QV_artges::price_LostFocus);

    // Coding.
    connect(Option1, &QButtonGroup::idClicked, this, [this](int id) { if (entry_mode()) category_clicked(id); });
    connect(Cmdtips, &QAbstractButton::clicked, this, [this] {
        // The list of codes opens only if the category is TIPS, id 0 of Option1; with LPP or
        // several LPP the button has no effect.
        if (entry_mode() && radio(Option1) == 0) open_tips_grid();
    });
    on(cmdlpp, &QV_artges::cmdlpp_Click);
    connect(DBGrid2, &ui::DataGrid::rowActivated, this, &QV_artges::DBGrid2_activated);
    connect(DBGrid8, &ui::DataGrid::rowActivated, this, &QV_artges::DBGrid8_activated);
    // A click on a column header opens the grid again with that column's field as argument, as
    // DBGrid3 does for the suppliers.
    connect(DBGrid8, &ui::DataGrid::headerClicked, this, [this](int, const QString& f) { open_lpp_grid(f); });
    for (QLineEdit* e : {txttip, txtlpp, txtfam}) e->installEventFilter(this);
    left(txttip, [this] { if (entry_mode()) tips_lookup(); });
    left(txtlpp, [this] { if (entry_mode()) lpp_lookup(); });
    // i is captured by value, so each slot keeps its own index from 0 to 4, the same one used for
    // txtlpp_slots and lbllpp.
    for (int i = 0; i < 5; ++i) left(txtlpp_slots[static_cast<size_t>(i)], [this, i] { slot_LostFocus(i); });
    connect(DBGrid9, &ui::DataGrid::rowActivated, this, &QV_artges::DBGrid9_activated);
    connect(DBGrid9, &ui::DataGrid::headerClicked, this, [this](int, const QString& field) {
        // Sorted by a field of the grid's own fixed columns only.
        static const QStringList allowed{"lpp_code", "lpp_tips", "lpp_lib", "lpp_ttc"};
        if (!allowed.contains(field)) return;
        // This connection does not pass through left(), whose trap covers the exit rules, so it
        // catches its own errors.
        try {
            DBGrid9->bind(Db1.openRecordset(QStringLiteral("select * from strlpp order by ") + field));
        } catch (const std::exception& e) {
            aff_erreur(e);
        }
    });
    on(cmdfinlpp, &QV_artges::cmdfinlpp_Click);

    // Supplier quotes.
    on(Image3, &QV_artges::Image3_Click);
    connect(Combo12, &QComboBox::activated, this, [this] { Combo12_chosen(); });
    left(Combo12, [this] { Combo12_chosen(); });
    connect(DBGrid11, &ui::DataGrid::rowActivated, this, &QV_artges::DBGrid11_activated);
    on(cmdfouval, &QV_artges::cmdfouval_Click);
    on(cmdsupval, &QV_artges::cmdsupval_Click);

    // Accounts.
    const std::pair<QPushButton*, const char*> pickers[] = {
        {Cmdvte, "VEN"}, {Cmdexp, "VTE"}, {Cmdach, "ACH"}, {Cmdstk, "STK"}, {cmdmonaco, "MON"}};
    for (auto [b, code] : pickers) {
        // Converted once per button and captured by value; the lambda then owns its code.
        const QString c = QString::fromLatin1(code);
        connect(b, &QAbstractButton::clicked, this, [this, c] { if (entry_mode()) open_account_picker(c); });
    }
    // The codes must agree with those of the buttons above: a button and the box beside it refer
    // to the same account type. Cmdvte and Txtcpt, for example, both use VEN, and Cmdexp and
    // Txtcpte both use VTE.
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {Txtcpt, "VEN"}, {Txtcpte, "VTE"}, {Txtcpta, "ACH"}, {Txtcpts, "STK"}, {Txtcptm, "MON"}};
    for (auto [e, code] : boxes) {
        const QString c = QString::fromLatin1(code);
        left(e, [this, c] { if (entry_mode()) account_LostFocus(c); });
    }
    // The five account buttons share this single grid, so DBGrid6_activated() receives just the
    // row; which account is being chosen is not part of the signal.
    connect(DBGrid6, &ui::DataGrid::rowActivated, this, &QV_artges::DBGrid6_activated);
    left(Txtrem, &QV_artges::Txtrem_LostFocus);

    // Manufactured reference.
    on(cmdfabrication, &QV_artges::cmdfabrication_Click);
    // The rights are tested inside the handlers of this group that write data, this one and
    // cmdvalmat_Click(), so the wiring itself needs no condition.
    on(cmdvalide_fab, &QV_artges::cmdvalide_fab_Click);
    on(cmdgesmat, &QV_artges::cmdgesmat_Click);
    on(cmdvalmat, &QV_artges::cmdvalmat_Click);
    on(cmdgeslot, &QV_artges::cmdgeslot_Click);
}

}  // namespace kv::master
