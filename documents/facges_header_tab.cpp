// The header tab ("Entete") and the footer ("Pied de la facture") of the client-documents
// window: their controls with their object names, sizes from the header fields, and the
// wiring of their events to the header routines.
#include "documents/QV_facges.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/widgets.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kv::documents {

namespace {

// Runs a function when its widget takes the focus (a box's GotFocus).
class HeaderTabFocusIn : public QObject {
public:
    // The watched widget becomes the parent, so the filter is deleted with it and callers need not
    // keep the pointer. The widget must exist already, since the filter is installed on it at
    // once.
    HeaderTabFocusIn(QWidget* w, std::function<void()> fn) : QObject(w), fn_(std::move(fn)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        // The function runs before the widget itself handles the event. Qt also sends FocusIn when
        // the window becomes active again, so the function can run several times while the user
        // stays in the same box.
        if (e->type() == QEvent::FocusIn) fn_();
        // Returning false lets the event go on to the widget; true would swallow it, and the box
        // would take the focus without its cursor or selection being updated.
        return false;
    }

private:
    std::function<void()> fn_;
};

QLabel* header_tab_label(const QString& caption, QWidget* parent,
                         const QString& name = QString()) {
    auto* l = new QLabel(caption, parent);
    // A label given no name keeps an empty object name, so findChild cannot reach it by name.
    if (!name.isEmpty()) l->setObjectName(name);
    return l;
}

QComboBox* header_tab_combo(const char* name, QWidget* parent, int width = 18) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    // Typed text confirmed with Enter is not added to the entries, so the list holds only what the
    // program put there.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(width);
    // The width follows the given number of characters and not the longest entry, so a long entry
    // cannot widen the whole grid column. Combo3 and Combo7 replace this policy after the call.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// A box no wider than its longest text.
void header_tab_narrow(QLineEdit* e) {
    // 32767 is the length a QLineEdit has when no limit was set; such a box has no longest text to
    // measure and keeps its free width. The 8 pixels are added to the measured width.
    if (e->maxLength() > 0 && e->maxLength() < 32767) e->setMaximumWidth(box_width_for(e) + 8);
}

ui::DateEdit* header_tab_date(const char* name, QWidget* parent) {
    auto* d = new ui::DateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    // The sample has eleven characters, one more than "dd/mm/yyyy", and 16 pixels are added, so
    // the last digit of the year is not cut off.
    d->setMaximumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    return d;
}

// A box bound to its header field (its size from the schema).
QLineEdit* header_tab_edit(const char* name, const char* field, QWidget* parent) {
    auto* e = ui::make_edit(QString::fromLatin1(name), 0, parent);
    // Without a field the box gets no size from the schema, and the caller sets the maximum length
    // itself afterwards.
    if (field) bind_box(e, QStringLiteral("strface"), QString::fromLatin1(field));
    // Only short boxes are narrowed: a limit of 6 gives a narrow box, while one of 30 is left to
    // fill its column.
    if (e->maxLength() <= 10) header_tab_narrow(e);
    return e;
}

}  // namespace

// The page is one grid filled from top to bottom, with `row` as the current line: columns 0 to 2
// hold the left half, 3 to 5 the right half, and 6 takes the spare width. Events are connected
// last, when the controls they watch exist and have their starting state.
void QV_facges::build_header_tab(QWidget* page) {
    auto* outer = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    int row = 0;
    // `row` is captured by reference, so each call uses the line current at that moment. The
    // caption goes in `column` and the box in the next one: column 3 puts the date's caption in 3
    // and its box in 4.
    auto pair = [&](const QString& caption, QWidget* box, int column = 0, int span = 1) {
        grid->addWidget(header_tab_label(caption, page), row, column);
        grid->addWidget(box, row, column + 1, 1, span);
    };

    txtaa = header_tab_edit("txtaa", "fac_aa", page);
    // Read-only stops typing only; setText still fills the box.
    txtaa->setReadOnly(true);
    txtno = header_tab_edit("txtno", "fac_no", page);
    txtno->setReadOnly(true);
    Mskfdat = header_tab_date("Mskfdat", page);
    pair(QStringLiteral("Document N°"), txtno);
    grid->addWidget(txtaa, row, 2);
    pair(QStringLiteral("Date"), Mskfdat, 3);
    ++row;

    txtcde = header_tab_edit("txtcde", "fac_clt", page);
    txtnom = header_tab_edit("txtnom", "fac_nom", page);
    Combo1b = header_tab_combo("Combo1b", page, 40);
    pair(QStringLiteral("Client"), txtcde);
    grid->addWidget(txtnom, row, 2);
    // The client list runs to the right edge: the columns of the lists below it take the
    // width of their longest entries, not that of the client list.
    grid->addWidget(Combo1b, row, 3, 1, 3);
    ++row;

    // The address block.
    auto* address = new QGroupBox(QStringLiteral("Adresse Facture"), page);
    address->setObjectName(QStringLiteral("Frame_adresse"));
    auto* va = new QVBoxLayout(address);
    txtnom_fac = header_tab_edit("txtnom_fac", "fac_nom_edt", address);
    txtl1 = header_tab_edit("txtl1", "fac_l1", address);
    txtl2 = header_tab_edit("txtl2", "fac_l2", address);
    txtl3 = header_tab_edit("txtl3", "fac_l3", address);
    txtl4 = header_tab_edit("txtl4", "fac_l4", address);
    txtl5 = header_tab_edit("txtl5", "fac_l5", address);
    for (QLineEdit* e : {txtnom_fac, txtl1, txtl2, txtl3, txtl4, txtl5}) va->addWidget(e);
    // The block covers rows 2 to 7 in columns 0 to 2, beside the six right-hand lines from the
    // representative to the note number. Both sides must keep six rows, or the `row += 6` below no
    // longer clears them.
    grid->addWidget(address, row, 0, 6, 3);

    // Unlike pair, this takes its row explicitly, because the six lines are placed beside the
    // address without moving `row`. A span of 2 covers column 5 as well, so it must not be
    // combined with a list.
    auto right = [&](int r, const QString& caption, QWidget* box, QWidget* list = nullptr, int span = 1) {
        grid->addWidget(header_tab_label(caption, page), r, 3);
        grid->addWidget(box, r, 4, 1, span);
        if (list) grid->addWidget(list, r, 5);
    };
    Txtrep = header_tab_edit("Txtrep", "fac_rep", page);
    Combo16 = header_tab_combo("Combo16", page);
    right(row, QStringLiteral("Représentant"), Txtrep, Combo16);
    txtchr = header_tab_edit("txtchr", "fac_chr", page);
    Combo3 = header_tab_combo("Combo3", page);
    // The surgeon's entry carries his representative: as wide as the row allows.
    Combo3->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    right(row + 1, QStringLiteral("Chirurgien"), txtchr, Combo3);
    txttrs = header_tab_edit("txttrs", "fac_trs", page);
    Combo4 = header_tab_combo("Combo4", page);
    right(row + 2, QStringLiteral("Transporteur"), txttrs, Combo4);
    txtmon = header_tab_edit("txtmon", "fac_mon", page);
    // The box is in no layout; left visible, it would be drawn over the page's top left corner.
    // Only the list Combo2 is shown for the currency.
    txtmon->hide();
    Combo2 = header_tab_combo("Combo2", page, 16);
    right(row + 3, QStringLiteral("Monnaie"), Combo2);
    txtpat = header_tab_edit("txtpat", "fac_pat", page);
    // The long boxes without a list take the list's column too.
    right(row + 4, QStringLiteral("Patient"), txtpat, nullptr, 2);
    txtbtr = header_tab_edit("txtbtr", "fac_btr", page);
    right(row + 5, QStringLiteral("N° Bon"), txtbtr, nullptr, 2);
    row += 6;

    Txtfrn = header_tab_edit("Txtfrn", "fac_refc", page);
    mskcdat = header_tab_date("mskcdat", page);
    pair(QStringLiteral("Référence Commande"), Txtfrn);
    grid->addWidget(mskcdat, row, 2);
    Label32 = header_tab_label(QStringLiteral("Livraison prévue le "), page, QStringLiteral("Label32"));
    mskldat = header_tab_date("mskldat", page);
    grid->addWidget(Label32, row, 3);
    grid->addWidget(mskldat, row, 4);
    ++row;

    Txtnic = header_tab_edit("Txtnic", nullptr, page);
    // No header field gives this box its size, so the limit is set here; it matches no narrowing
    // rule and keeps the width of its column.
    Txtnic->setMaxLength(20);
    txtexp = header_tab_edit("txtexp", "fac_exp", page);
    pair(QStringLiteral("N° Intracommunautaire"), Txtnic);
    grid->addWidget(header_tab_label(QStringLiteral("Exonéré"), page), row, 3);
    grid->addWidget(txtexp, row, 4);
    ++row;

    txtremc = header_tab_edit("txtremc", nullptr, page);
    txtremc->setMaxLength(1);
    // Narrowing has to follow setMaxLength, since the helper measures from the limit in force when
    // it is called. The same order is kept for txtfam_clt and txtdep.
    header_tab_narrow(txtremc);
    txtfam_clt = header_tab_edit("txtfam_clt", nullptr, page);
    txtfam_clt->setMaxLength(3);
    header_tab_narrow(txtfam_clt);
    txtfam_clt->setReadOnly(true);
    pair(QStringLiteral("Remise client"), txtremc);
    grid->addWidget(header_tab_label(QStringLiteral("Famille"), page), row, 3);
    grid->addWidget(txtfam_clt, row, 4);
    ++row;

    txtmemoc = new QTextEdit(page);
    txtmemoc->setObjectName(QStringLiteral("txtmemoc"));
    txtmemoc->setReadOnly(true);
    txtmemoc->setMaximumHeight(60);
    pair(QStringLiteral("Observations"), txtmemoc, 0, 2);
    txtmemo_clt = new QTextEdit(page);
    txtmemo_clt->setObjectName(QStringLiteral("txtmemo_clt"));
    txtmemo_clt->setReadOnly(true);
    txtmemo_clt->setMaximumHeight(60);
    // This memo shares row and columns with the frames laid out just below, so it starts hidden;
    // shown together with them, it would overlap them.
    txtmemo_clt->hide();
    grid->addWidget(txtmemo_clt, row, 3, 1, 3);
    // The exit depot and the product selection take each other's place, beside the
    // observations: the header keeps the height that leaves its footer in view below it.
    auto* frames = new QHBoxLayout;
    // The layout is attached to the grid before it is filled, and spans columns 3 to 6, so the
    // frames can run on into the spare column instead of widening the columns of the lists.
    // Aligned to the top, they do not stretch with the row.
    grid->addLayout(frames, row, 3, 1, 4, Qt::AlignTop);
    ++row;

    Label27 = header_tab_label(QString(), page, QStringLiteral("Label27"));
    // A hidden label takes no height in the grid, so this line stays closed up until the label is
    // shown.
    Label27->hide();
    grid->addWidget(Label27, row, 0, 1, 6);
    ++row;

    // Column 6 alone has a stretch factor, so extra window width goes there and the boxes stay
    // beside their captions.
    grid->setColumnStretch(6, 1);
    Frame7 = new QGroupBox(QStringLiteral("Dépot de sortie des produits"), page);
    Frame7->setObjectName(QStringLiteral("Frame7"));
    auto* h7 = new QHBoxLayout(Frame7);
    Combo7 = header_tab_combo("Combo7", Frame7);
    // The list widens to its longest entry, so the depot can be read in full; the header routines
    // take only the first three characters as the depot code.
    Combo7->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    h7->addWidget(Combo7);
    // Frame7 and Frame8 are both left visible by this method. A box layout closes up around a
    // hidden widget, so hiding one moves the other into its place without a gap.
    frames->addWidget(Frame7);

    Frame8 = new QGroupBox(QStringLiteral("Sélection des produits "), page);
    Frame8->setObjectName(QStringLiteral("Frame8"));
    auto* h8 = new QHBoxLayout(Frame8);
    Option1 = new QButtonGroup(this);
    Option1->setObjectName(QStringLiteral("Option1"));
    const char* captions[] = {"depot client + 001", "Seulement sur  le depot client  N°",
                              "Seulement sur le depot  001"};
    for (int i = 0; i < 3; ++i) {
        // UTF-8 is needed for the "°" in the second caption; the plain "Oui" and "Non" further
        // down read the same as Latin-1.
        auto* r = new QRadioButton(QString::fromUtf8(captions[i]), Frame8);
        r->setObjectName(QStringLiteral("Option1_%1").arg(i));
        // The button's id is its index, so Option1->button(2) and Option1_[2] are the same button;
        // adding a choice in the middle would renumber those after it.
        Option1->addButton(r, i);
        Option1_[static_cast<size_t>(i)] = r;
        h8->addWidget(r);
    }
    // The group is exclusive, so one choice stands from the start and checking another clears it.
    Option1_[2]->setChecked(true);
    txtdep = header_tab_edit("txtdep", nullptr, Frame8);
    txtdep->setMaxLength(3);
    header_tab_narrow(txtdep);
    h8->addWidget(txtdep);
    frames->addWidget(Frame8);

    Frame13 = new QGroupBox(QStringLiteral("Ref+CR"), page);
    Frame13->setObjectName(QStringLiteral("Frame13"));
    auto* h13 = new QHBoxLayout(Frame13);
    Option4 = new QButtonGroup(this);
    Option4->setObjectName(QStringLiteral("Option4"));
    const char* yesNo[] = {"Oui", "Non"};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(yesNo[i]), Frame13);
        r->setObjectName(QStringLiteral("Option4_%1").arg(i));
        Option4->addButton(r, i);
        Option4_[static_cast<size_t>(i)] = r;
        h13->addWidget(r);
    }
    // "Non" is id 1 here as in Option2, so a test for "yes" compares with 0.
    Option4_[1]->setChecked(true);
    frames->addWidget(Frame13);
    frames->addStretch();
    // The stretch below the grid takes the spare height; without it the rows would spread out down
    // the page.
    outer->addStretch();

    // Hidden boxes that carry a depot transfer.
    txtno_bl_trs = ui::make_edit(QStringLiteral("txtno_bl_trs"), 8, page);
    txtclt_bl_trs = ui::make_edit(QStringLiteral("txtclt_bl_trs"), 6, page);
    txtdep_bl_trs = ui::make_edit(QStringLiteral("txtdep_bl_trs"), 3, page);
    // These boxes belong to the page but to no layout, so they are hidden at once; their texts can
    // still be set and read.
    for (QLineEdit* hidden : {txtno_bl_trs, txtclt_bl_trs, txtdep_bl_trs}) hidden->hide();

    // Events.
    new HeaderTabFocusIn(txtcde, [this] { trapped([this] { txtcde_GotFocus(); }); });
    // Entering and leaving the client code are separate events: GotFocus runs through the filter
    // above, LostFocus through this hook.
    ui::on_lost_focus(txtcde, [this] { trapped([this] { txtcde_LostFocus(); }); });
    new HeaderTabFocusIn(txtnom, [this] { trapped([this] { txtnom_GotFocus(); }); });
    // textChanged also fires when the program sets the name, for instance while a client is being
    // loaded, so txtnom_Change must cope with calls that no typing caused.
    connect(txtnom, &QLineEdit::textChanged, this, [this] { trapped([this] { txtnom_Change(); }); });
    ui::on_lost_focus(txtnom, [this] { trapped([this] { txtnom_LostFocus(); }); });
    // The same handler serves choosing an entry and leaving the list. Picking a client and then
    // tabbing out runs it twice, so a second run on an unchanged text must do no harm. activated
    // comes only from the user, so setting the index in code does not start it. The lists below
    // follow the same pattern.
    connect(Combo1b, &QComboBox::activated, this, [this] { trapped([this] { Combo1b_LostFocus(); }); });
    ui::on_lost_focus(Combo1b, [this] { trapped([this] { Combo1b_LostFocus(); }); });
    connect(Combo16, &QComboBox::activated, this, [this] { trapped([this] { Combo16_LostFocus(); }); });
    ui::on_lost_focus(Combo16, [this] { trapped([this] { Combo16_LostFocus(); }); });
    connect(Combo4, &QComboBox::activated, this, [this] { trapped([this] { Combo4_LostFocus(); }); });
    ui::on_lost_focus(Combo4, [this] { trapped([this] { Combo4_LostFocus(); }); });
    connect(Combo3, &QComboBox::activated, this, [this] { trapped([this] { Combo3_LostFocus(); }); });
    ui::on_lost_focus(Combo3, [this] { trapped([this] { Combo3_LostFocus(); }); });
    // The exit depot is handled only when the list loses the focus, so a choice takes effect once
    // the user moves on.
    ui::on_lost_focus(Combo7, [this] { trapped([this] { Combo7_LostFocus(); }); });
}

// Eight columns carry the three rows: terms and due date, then the percentages and the deposit,
// then carriage, exempt amount and franco. Column 8 takes the spare width.
void QV_facges::build_footer_tab(QWidget* page) {
    auto* grid = new QGridLayout(page);
    int row = 0;
    Combo6 = header_tab_combo("Combo6", page, 30);
    Txtrglt = header_tab_edit("Txtrglt", "fac_rglt", page);
    Label18 = header_tab_label(QString(), page, QStringLiteral("Label18"));
    grid->addWidget(header_tab_label(QStringLiteral("Règlement"), page, QStringLiteral("Label_rglt")), row, 0);
    grid->addWidget(Combo6, row, 1, 1, 2);
    grid->addWidget(Txtrglt, row, 3);
    grid->addWidget(Label18, row, 4, 1, 2);
    // Three rows, so that the footer shows whole below the header on a laptop's screen.
    Mskedat = header_tab_date("Mskedat", page);
    grid->addWidget(header_tab_label(QStringLiteral("Echéance"), page), row, 6);
    grid->addWidget(Mskedat, row, 7);
    ++row;

    // The label is passed in ready made, so that one of them, Label23, can also be kept in a
    // member, while the others are reached by their object names. Each call uses two columns,
    // hence the starts at 0, 2 and 4. The 13 characters must be set before narrowing.
    auto amount = [&](QLineEdit*& box, const char* name, QLabel* label, int column) {
        box = ui::make_edit(QString::fromLatin1(name), 13, page);
        header_tab_narrow(box);
        grid->addWidget(label, row, column);
        grid->addWidget(box, row, column + 1);
    };
    amount(Txtrem, "Txtrem", header_tab_label(QStringLiteral("% Remise"), page, QStringLiteral("Label_rem")), 0);
    amount(Txtesc, "Txtesc", header_tab_label(QStringLiteral("% Escompte"), page, QStringLiteral("Label_esc")), 2);
    Label23 = header_tab_label(QStringLiteral("Acompte"), page, QStringLiteral("Label23"));
    amount(Txtacpt, "Txtacpt", Label23, 4);
    ++row;

    auto* port = new QGroupBox(QStringLiteral("Frais de Port"), page);
    port->setObjectName(QStringLiteral("Frame_port"));
    auto* hp = new QHBoxLayout(port);
    // No margin at the top and 2 pixels below keep the framed box close to the height of a plain
    // row.
    hp->setContentsMargins(6, 0, 6, 2);
    Txtport = ui::make_edit(QStringLiteral("Txtport"), 13, port);
    header_tab_narrow(Txtport);
    hp->addWidget(header_tab_label(QStringLiteral("Montant HT"), port));
    hp->addWidget(Txtport);
    grid->addWidget(port, row, 0, 1, 3);
    Txtexo = ui::make_edit(QStringLiteral("Txtexo"), 13, page);
    header_tab_narrow(Txtexo);
    grid->addWidget(header_tab_label(QStringLiteral("Montant Exonéré"), page), row, 3);
    grid->addWidget(Txtexo, row, 4);

    auto* franco = new QHBoxLayout;
    franco->addWidget(header_tab_label(QStringLiteral("Franco :"), page));
    Option2 = new QButtonGroup(this);
    Option2->setObjectName(QStringLiteral("Option2"));
    const char* captions[] = {"oui", "non"};
    for (int i = 0; i < 2; ++i) {
        // The buttons are children of the page itself, with no frame of their own, so the group is
        // what ties the two together and sets them apart from other radio buttons there.
        auto* r = new QRadioButton(QString::fromLatin1(captions[i]), page);
        r->setObjectName(QStringLiteral("Option2_%1").arg(i));
        Option2->addButton(r, i);
        Option2_[static_cast<size_t>(i)] = r;
        franco->addWidget(r);
    }
    // "non" at the start agrees with HeaderValues::franco, which is false by default.
    Option2_[1]->setChecked(true);
    franco->addStretch();
    grid->addLayout(franco, row, 5, 1, 3);
    grid->setColumnStretch(8, 1);

    // As with the header's lists, choosing a payment mode and then leaving the list runs
    // Combo6_LostFocus twice.
    connect(Combo6, &QComboBox::activated, this, [this] { trapped([this] { Combo6_LostFocus(); }); });
    ui::on_lost_focus(Combo6, [this] { trapped([this] { Combo6_LostFocus(); }); });
}

}  // namespace kv::documents
