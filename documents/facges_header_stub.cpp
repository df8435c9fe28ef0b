// TEMPORARY bodies of the header and footer routines of the client-documents window, so that
// the window builds and its list, opening, print hand-off and deletion can be used before the
// header entry exists. The header entry replaces this whole file with its own (and deletes
// it); nothing here is meant to stay.
//
// The header and footer controls are created plainly, with their object names, so that the
// rest of the window can fill and read them.
#include "documents/QV_facges.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTextEdit>

namespace kv::documents {

namespace {

// Lays out the header and footer boxes six to a row in the order they are created, and gives the
// header routines bodies that do nothing. Both build methods pass their widgets through this grid
// helper and store each one in a member of the window, so they have to run before code that reads
// those members. Neither method connects a signal, so leaving a box or choosing in a list starts
// no routine from here. The check accepts whatever the boxes hold.
struct HeaderStubGrid {
    QGridLayout* grid;
    int n = 0;
    void add(QWidget* w) {
        // The running count gives the cell: the sixth widget (n = 5) goes to row 0, column 5, and
        // the seventh (n = 6) to row 1, column 0. Inserting a control therefore moves the ones
        // after it.
        grid->addWidget(w, n / 6, n % 6);
        ++n;
    }
};

}  // namespace

void QV_facges::build_header_tab(QWidget* page) {
    HeaderStubGrid g{new QGridLayout(page)};
    // The box is taken as a reference to the member pointer, so that the call both creates the
    // control and sets the member; a plain pointer parameter would leave the member unset.
    const auto edit = [&](QLineEdit*& box, const char* name, int size) {
        box = ui::make_edit(QString::fromLatin1(name), size, page);
        g.add(box);
    };
    const auto date = [&](ui::DateEdit*& box, const char* name) {
        box = new ui::DateEdit(page);
        box->setObjectName(QString::fromLatin1(name));
        g.add(box);
    };
    const auto combo = [&](QComboBox*& box, const char* name) {
        box = new QComboBox(page);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(true);
        // The list stays editable, but NoInsert keeps a text confirmed with Enter from becoming a
        // new entry.
        box->setInsertPolicy(QComboBox::NoInsert);
        g.add(box);
    };
    edit(txtaa, "txtaa", 4);
    edit(txtno, "txtno", 6);
    edit(txtcde, "txtcde", 6);
    edit(txtnom, "txtnom", 30);
    combo(Combo1b, "Combo1b");
    date(Mskfdat, "Mskfdat");
    edit(txtnom_fac, "txtnom_fac", 30);
    edit(txtl1, "txtl1", 30);
    edit(txtl2, "txtl2", 30);
    edit(txtl3, "txtl3", 30);
    edit(txtl4, "txtl4", 30);
    edit(txtl5, "txtl5", 30);
    edit(Txtrep, "Txtrep", 3);
    combo(Combo16, "Combo16");
    edit(txtchr, "txtchr", 3);
    combo(Combo3, "Combo3");
    edit(txttrs, "txttrs", 3);
    combo(Combo4, "Combo4");
    edit(Txtfrn, "Txtfrn", 20);
    date(mskcdat, "mskcdat");
    // The due date, the payment code and its list Combo6 are placed on the header page here, not
    // in build_footer_tab.
    date(Mskedat, "Mskedat");
    edit(Txtrglt, "Txtrglt", 2);
    combo(Combo6, "Combo6");
    edit(txtexp, "txtexp", 1);
    edit(txtpat, "txtpat", 30);
    edit(txtbtr, "txtbtr", 10);
    edit(txtmon, "txtmon", 3);
    combo(Combo2, "Combo2");
    edit(txtremc, "txtremc", 3);
    edit(txtno_bl_trs, "txtno_bl_trs", 6);
    edit(txtclt_bl_trs, "txtclt_bl_trs", 6);
    edit(txtdep_bl_trs, "txtdep_bl_trs", 3);
    // The hidden boxes have already taken their cells: they are widgets 29 to 31 counted from 0,
    // so txtmemo_clt, number 32, goes to row 5, column 2.
    for (QLineEdit* hidden : {txtno_bl_trs, txtclt_bl_trs, txtdep_bl_trs}) hidden->hide();
    txtmemo_clt = new QTextEdit(page);
    txtmemo_clt->setObjectName(QStringLiteral("txtmemo_clt"));
    g.add(txtmemo_clt);
    txtmemoc = new QTextEdit(page);
    txtmemoc->setObjectName(QStringLiteral("txtmemoc"));
    g.add(txtmemoc);
    Label27 = new QLabel(page);
    Label27->setObjectName(QStringLiteral("Label27"));
    g.add(Label27);
    Label32 = new QLabel(QStringLiteral("Livraison prévue le "), page);
    Label32->setObjectName(QStringLiteral("Label32"));
    g.add(Label32);
    date(mskldat, "mskldat");

    Frame7 = new QGroupBox(QStringLiteral("Dépot de sortie des produits"), page);
    Frame7->setObjectName(QStringLiteral("Frame7"));
    auto* h7 = new QHBoxLayout(Frame7);
    Combo7 = new QComboBox(Frame7);
    Combo7->setObjectName(QStringLiteral("Combo7"));
    Combo7->setEditable(true);
    h7->addWidget(Combo7);
    g.add(Frame7);

    Frame8 = new QGroupBox(QStringLiteral("Sélection des produits "), page);
    Frame8->setObjectName(QStringLiteral("Frame8"));
    auto* h8 = new QHBoxLayout(Frame8);
    // The group is no widget and takes no cell. It is owned by the window, while the buttons
    // belong to Frame8; it makes the choice exclusive and gives each button its number.
    Option1 = new QButtonGroup(this);
    Option1->setObjectName(QStringLiteral("Option1"));
    const char* captions[] = {"depot client + 001", "Seulement sur  le depot client  N°", "Seulement sur le depot  001"};
    for (int i = 0; i < 3; ++i) {
        // The captions hold "°", which is two bytes in UTF-8, so reading them as Latin-1 would
        // show an extra character.
        auto* r = new QRadioButton(QString::fromUtf8(captions[i]), Frame8);
        r->setObjectName(QStringLiteral("Option1_%1").arg(i));
        // The id equals the array index, so Option1's checked id can be used directly as an index
        // into Option1_.
        Option1->addButton(r, i);
        Option1_[static_cast<size_t>(i)] = r;
        h8->addWidget(r);
    }
    // One button is chosen from the start, the depot 001 alone; without this checkedId() would be
    // -1 until the user picks one.
    Option1_[2]->setChecked(true);
    txtdep = ui::make_edit(QStringLiteral("txtdep"), 3, Frame8);
    h8->addWidget(txtdep);
    g.add(Frame8);

    Frame13 = new QGroupBox(QStringLiteral("Ref+CR"), page);
    Frame13->setObjectName(QStringLiteral("Frame13"));
    g.add(Frame13);
}

void QV_facges::build_footer_tab(QWidget* page) {
    HeaderStubGrid g{new QGridLayout(page)};
    const auto edit = [&](QLineEdit*& box, const char* name) {
        box = ui::make_edit(QString::fromLatin1(name), 13, page);
        g.add(box);
    };
    edit(Txtesc, "Txtesc");
    edit(Txtrem, "Txtrem");
    edit(Txtacpt, "Txtacpt");
    edit(Txtport, "Txtport");
    edit(Txtexo, "Txtexo");
    // Id 0 is "oui" and id 1 "non", the order HeaderValues::franco relies on. Neither is checked
    // here, so checkedId() gives -1 until one of them is set.
    Option2 = new QButtonGroup(this);
    Option2->setObjectName(QStringLiteral("Option2"));
    const char* captions[] = {"oui", "non"};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(captions[i]), page);
        r->setObjectName(QStringLiteral("Option2_%1").arg(i));
        Option2->addButton(r, i);
        Option2_[static_cast<size_t>(i)] = r;
        g.add(r);
    }
    Label18 = new QLabel(page);
    Label18->setObjectName(QStringLiteral("Label18"));
    g.add(Label18);
}

// These bodies leave the boxes and the database as they are, so a caller gets back the state it
// had before the call.
void QV_facges::nouveau_document() {}
void QV_facges::init_entete() {}
void QV_facges::ecrit_entete() {}
void QV_facges::relit_entete() {}
void QV_facges::calcul_echeance() {}
void QV_facges::affiche_pied() {}
// Accepted is returned without reading a box or showing a message, so a caller that goes by the
// result carries on.
HeaderCheck QV_facges::controle_entete() { return HeaderCheck::Accepted; }
void QV_facges::Combo7_LostFocus() {}
void QV_facges::transfert_depot() {}
void QV_facges::prepare_bl_commande() {}
void QV_facges::prepare_bt_pose() {}
void QV_facges::lit_reserves_ligne() {}
void QV_facges::lit_reserves_cde() {}

}  // namespace kv::documents
