/*
 * Builds the article listing window, checks typed codes against the reference tables, and turns
 * the chosen criteria into a result grid. Option handlers show or hide entry boxes and empty those
 * not in use, because the selection looks at box contents, not at the option that revealed them.
 * Picker buttons load a grid whose activated row is copied back into a box. Validation fills
 * ArticleCriteria, gets its SQL from build_article_selection, and keeps the outcome in Rs1 and
 * xsel. The recordsets come from Db1, so it is opened first and closed last.
 */
#include "master/artlist_window.h"
#include "data/coded_lists.h"
#include "platform/ui/desktop.h"

#include "master/artlist_selection.h"
#include "master/article_pricing.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kv::master {

namespace {


// The length limit holds for text set by a picker as well as for typing, since QLineEdit cuts
// anything longer.
QLineEdit* box(QWidget* parent, const QString& name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption = QString()) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    return f;
}

// A grid starts hidden: the pickers appear through showPicker, the result grid once a validated
// selection has found articles.
kv::ui::DataGrid* grid(QWidget* parent, const QString& name, std::vector<kv::ui::DataGrid::Column> columns) {
    auto* g = new kv::ui::DataGrid(parent);
    g->setObjectName(name);
    g->setColumns(std::move(columns));
    g->hide();
    return g;
}

// A handler of the window under an error trap: an error of the engine is reported, never
// left to escape from the event loop.
}  // namespace

QV_artedt::QV_artedt(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_artedt"));
    // Closing the window deletes it, so it has to be created with new and no pointer to it may be
    // used after close(). The deletion is also what brings unload() into play, through the
    // destructor.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    kv::init_feuille(this, QStringLiteral("Visualisation / Edition des articles"));
    // The widgets exist by now and do not depend on the database. If opening fails, the error is
    // reported and the window stays up with whatever was opened before the failure, so later code
    // cannot assume that Db1 is open.
    try {
        Db1 = kv::db::Database::open(QDir(kv::gv().chemin_data).filePath(QStringLiteral("mondrel.mdb")));
        // These recordsets are not bound to a grid here. Each picker button opens its own query
        // into the same member and binds that one.
        Rs2 = Db1.openRecordset(QStringLiteral("SELECT * FROM strparam ORDER BY rowid"));
        Rs3 = Db1.openRecordset(QStringLiteral("SELECT * FROM strfournis ORDER BY rowid"));
        Rs4 = Db1.openRecordset(QStringLiteral("SELECT * FROM strpartips ORDER BY rowid"));
        Rs8 = Db1.openRecordset(QStringLiteral("SELECT * FROM strlpp ORDER BY rowid"));
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

QV_artedt::~QV_artedt() {
    unload();
}

void QV_artedt::unload() {
    // The grids are child widgets, destroyed by the QWidget base only after the members of this
    // class are gone. They are therefore cleared here, while the recordsets they were bound to
    // still exist.
    for (auto* g : {DBGrid1, DBGrid1b, DBGrid2, DBGrid3, DBGrid4, DBGrid8})
        if (g) g->clear();
    // Recordsets go before the database they were opened from. The isOpen tests cover those that
    // were never opened, such as Rs1 when nothing was validated, or all of them after a failed
    // load.
    for (auto* rs : {&Rs1, &RsGrid1, &RsPick, &Rs2, &Rs3, &Rs4, &Rs8})
        if (rs->isOpen()) rs->close();
    if (Db1.isOpen()) Db1.close();
}

// Builds a titled frame with one radio button per choice and returns it, handing the button group
// back through out. The group belongs to the frame and goes with it. A checked value of -1 matches
// no button, so checkedId() then answers -1 until the user picks one.
QGroupBox* QV_artedt::optionFrame(const QString& name, const QString& caption, const QString& group,
                                  const QStringList& choices, int checked, QButtonGroup** out) {
    QGroupBox* f = frame(this, name, caption);
    auto* layout = new QVBoxLayout(f);
    auto* g = new QButtonGroup(f);
    for (int i = 0; i < choices.size(); ++i) {
        auto* r = new QRadioButton(choices[i], f);
        r->setObjectName(QStringLiteral("%1_%2").arg(group).arg(i));
        r->setChecked(i == checked);
        // The id is the position in choices, and cmdvalide_Click passes it on as an index into the
        // code lists of build_article_selection. Reordering captions therefore changes what is
        // selected: "Greffon" is button 2 and gives code G, while "Tous Types" is button 3, past
        // the three codes, and gives no condition.
        g->addButton(r, i);
        layout->addWidget(r);
    }
    *out = g;
    return f;
}

void QV_artedt::build() {
    auto* main = new QHBoxLayout(this);
    auto* criteria = new QGridLayout;
    auto* right = new QVBoxLayout;
    main->addLayout(criteria, 3);
    main->addLayout(right, 2);

    // References.
    QGroupBox* f1 = optionFrame(QStringLiteral("Frame1"), QStringLiteral("Sélection des références"),
                                QStringLiteral("Option1"),
                                {QStringLiteral("Une référence"), QStringLiteral("Toutes les références"),
                                 QStringLiteral("Une tranche de  références")},
                                1, &Option1);
    Frame2 = frame(f1, QStringLiteral("Frame2"));
    {
        auto* l = new QHBoxLayout(Frame2);
        txtref = box(Frame2, QStringLiteral("txtref"), 13);
        Cmdref = button(Frame2, QStringLiteral("Cmdref"), QStringLiteral("Référence"));
        l->addWidget(txtref);
        l->addWidget(Cmdref);
    }
    Frame3 = frame(f1, QStringLiteral("Frame3"));
    {
        auto* l = new QGridLayout(Frame3);
        txtrefdeb = box(Frame3, QStringLiteral("txtrefdeb"), 13);
        cmdrefdeb = button(Frame3, QStringLiteral("cmdrefdeb"), QStringLiteral("Référence début"));
        txtreffin = box(Frame3, QStringLiteral("txtreffin"), 13);
        cmdreffin = button(Frame3, QStringLiteral("cmdreffin"), QStringLiteral("Référence fin"));
        l->addWidget(txtrefdeb, 0, 0);
        l->addWidget(cmdrefdeb, 0, 1);
        l->addWidget(txtreffin, 1, 0);
        l->addWidget(cmdreffin, 1, 1);
    }
    // optionFrame has already given the frame a vertical layout holding the radio buttons, so the
    // entry boxes land below them. The other option frames with boxes are completed the same way.
    f1->layout()->addWidget(Frame2);
    f1->layout()->addWidget(Frame3);

    // Family.
    QGroupBox* f4 = optionFrame(
        QStringLiteral("Frame4"), QStringLiteral("Sélection  famille "), QStringLiteral("Option2"),
        {QStringLiteral("Une famille"), QStringLiteral("Toutes les familles")}, 1, &Option2);
    Frame5 = frame(f4, QStringLiteral("Frame5"));
    {
        auto* l = new QHBoxLayout(Frame5);
        txtfam = box(Frame5, QStringLiteral("txtfam"), 3);
        cmdfam = button(Frame5, QStringLiteral("cmdfam"), QStringLiteral("Famille"));
        Label5 = label(Frame5, QStringLiteral("Label5"));
        l->addWidget(txtfam);
        l->addWidget(cmdfam);
        l->addWidget(Label5);
    }
    f4->layout()->addWidget(Frame5);

    QGroupBox* f6 = optionFrame(QStringLiteral("Frame6"), QStringLiteral("Sélection  type article"),
                                QStringLiteral("Option3"),
                                {QStringLiteral("Fabriqué"), QStringLiteral("Négoce"),
                                 QStringLiteral("Greffon"), QStringLiteral("Tous Types")},
                                3, &Option3);
    // No button is checked at the start, which leaves the barcode out of the selection. The group
    // is exclusive, so once one button is chosen the user can switch to the other but not return
    // to none.
    QGroupBox* f23 =
        optionFrame(QStringLiteral("Frame23"), QString(), QStringLiteral("Option15"),
                    {QStringLiteral("Avec Gencode"), QStringLiteral("Sans Gencode")}, -1, &Option15);
    Frame23 = f23;
    // Adding the frame to this layout also makes it a child of the article type frame, so it shows
    // up under the type choice it depends on.
    f6->layout()->addWidget(Frame23);
    QGroupBox* f7 = optionFrame(
        QStringLiteral("Frame7"), QStringLiteral("Sélection  homologation"), QStringLiteral("Option4"),
        {QStringLiteral("Oui"), QStringLiteral("Non"), QStringLiteral("Oui /Non")}, 2, &Option4);
    QGroupBox* f8 = optionFrame(
        QStringLiteral("Frame8"), QStringLiteral("Sélection stérilisation"), QStringLiteral("Option5"),
        {QStringLiteral("Oui"), QStringLiteral("Non"), QStringLiteral("Oui /Non")}, 2, &Option5);
    QGroupBox* f9 = optionFrame(
        QStringLiteral("Frame9"), QStringLiteral("Sélection Genre d'article"), QStringLiteral("Option6"),
        {QStringLiteral("Tenu en Stock et Suivi"), QStringLiteral("Tenu en Stock et non Suivi"),
         QStringLiteral("Non tenu en Stock et non Suivi"), QStringLiteral("Texte"),
         QStringLiteral("Tous les genres")},
        4, &Option6);

    // TIPS / LPP.
    QGroupBox* f10 = optionFrame(QStringLiteral("Frame10"), QStringLiteral("Sélection TIPS / LPP"),
                                 QStringLiteral("Option7"),
                                 {QStringLiteral("Un code TIPS"), QStringLiteral("Tous les TIPS"),
                                  QStringLiteral("Un LPP"), QStringLiteral("Tous les LPP")},
                                 3, &Option7);
    Frame11 = frame(f10, QStringLiteral("Frame11"));
    {
        auto* l = new QGridLayout(Frame11);
        txttip = box(Frame11, QStringLiteral("txttip"), 21);
        Cmdtips = button(Frame11, QStringLiteral("Cmdtips"), QStringLiteral("T.I.P.S."));
        txtlpp = box(Frame11, QStringLiteral("txtlpp"), 7);
        cmdlpp = button(Frame11, QStringLiteral("cmdlpp"), QStringLiteral("LPP"));
        Label7 = label(Frame11, QStringLiteral("Label7"));
        l->addWidget(txttip, 0, 0);
        l->addWidget(Cmdtips, 0, 1);
        l->addWidget(txtlpp, 1, 0);
        l->addWidget(cmdlpp, 1, 1);
        l->addWidget(Label7, 2, 0, 1, 2);
    }
    f10->layout()->addWidget(Frame11);

    // Supplier.
    QGroupBox* f12 = optionFrame(
        QStringLiteral("Frame12"), QStringLiteral("Séléction Fournisseur"), QStringLiteral("Option8"),
        {QStringLiteral("Un fournisseur"), QStringLiteral("Tous les fournisseurs")}, 1, &Option8);
    Frame13 = frame(f12, QStringLiteral("Frame13"));
    {
        auto* l = new QHBoxLayout(Frame13);
        // Six characters is also the width pad_supplier_code fills, so a padded code fits the box
        // exactly.
        txtfou = box(Frame13, QStringLiteral("txtfou"), 6);
        Cmdfou = button(Frame13, QStringLiteral("Cmdfou"), QStringLiteral("Fournisseur"));
        Label9 = label(Frame13, QStringLiteral("Label9"));
        l->addWidget(txtfou);
        l->addWidget(Cmdfou);
        l->addWidget(Label9);
    }
    f12->layout()->addWidget(Frame13);

    QStringList discounts;
    for (int i = 0; i <= 9; ++i) discounts << QString::number(i);
    discounts << QStringLiteral("tous les codes");
    QGroupBox* f14 = optionFrame(QStringLiteral("Frame14"), QStringLiteral("Sélection code remise"),
                                 QStringLiteral("Option9"), discounts, 10, &Option9);

    QGroupBox* f15 =
        optionFrame(QStringLiteral("Frame15"), QStringLiteral("Séléction Commission Reprsentant"),
                    QStringLiteral("Option10"), {QStringLiteral("Un code"), QStringLiteral("Tous les codes")},
                    1, &Option10);
    Frame16 = frame(f15, QStringLiteral("Frame16"));
    {
        auto* l = new QHBoxLayout(Frame16);
        Label10 = label(Frame16, QStringLiteral("Label10"), QStringLiteral("Code"));
        txtcom = box(Frame16, QStringLiteral("txtcom"), 3);
        l->addWidget(Label10);
        l->addWidget(txtcom);
    }
    f15->layout()->addWidget(Frame16);

    QGroupBox* f22 = optionFrame(
        QStringLiteral("Frame22"), QStringLiteral("Catégorie"), QStringLiteral("Option14"),
        {QStringLiteral("TIPS"), QStringLiteral("LPP"), QStringLiteral("Multiple"), QStringLiteral("Toutes")},
        3, &Option14);
    // Kept as a member, unlike most option frames, because its visibility depends on the company
    // code and on whether a selection has been validated.
    Frame24 = optionFrame(
        QStringLiteral("Frame24"), QStringLiteral("Séléction Type Article"), QStringLiteral("Option16"),
        {QStringLiteral("Article"), QStringLiteral("Ancillaire"), QStringLiteral("Tous")}, 2, &Option16);
    QGroupBox* f18 = optionFrame(
        QStringLiteral("Frame18"), QStringLiteral("TRI DE LA SELECTION"), QStringLiteral("Option12"),
        {QStringLiteral("Par Référence"), QStringLiteral("Par Libellé")}, 0, &Option12);
    QGroupBox* f21 =
        optionFrame(QStringLiteral("Frame21"), QStringLiteral("Type d'édition"), QStringLiteral("Option13"),
                    {QStringLiteral("Liste"), QStringLiteral("Tarif"), QStringLiteral("Réapprovisionnement")},
                    0, &Option13);

    QGroupBox* f19 = frame(this, QStringLiteral("Frame19"));
    {
        auto* l = new QHBoxLayout(f19);
        cmdvalide = button(f19, QStringLiteral("cmdvalide"), QStringLiteral("&Valider"));
        cmdannule = button(f19, QStringLiteral("cmdannule"), QStringLiteral("&Annuler"));
        l->addWidget(cmdvalide);
        l->addWidget(cmdannule);
    }
    Frame20 = frame(this, QStringLiteral("Frame20"));
    {
        auto* l = new QHBoxLayout(Frame20);
        cmdimp = button(Frame20, QStringLiteral("cmdimp"), QString());
        ui::picture_button(cmdimp, ui::Picture::Print, QStringLiteral("Imprimer la sélection"));
        cmdexcel = button(Frame20, QStringLiteral("cmdexcel"), QString());
        ui::picture_button(cmdexcel, ui::Picture::Export,
                           QStringLiteral("Extraire la sélection dans un fichier"));
        CmdQuitte = button(Frame20, QStringLiteral("CmdQuitte"), QString());
        ui::picture_button(CmdQuitte, ui::Picture::Quit, QStringLiteral("Fermer"));
        l->addWidget(cmdimp);
        l->addWidget(cmdexcel);
        l->addWidget(CmdQuitte);
    }
    Label11 = label(this, QStringLiteral("Label11"));

    const QList<QGroupBox*> left = {f1, f4, f6, f7, f8, f9, f10, f12, f14, f15, f22, Frame24, f18, f21};
    // Five criteria a row: the choice and its buttons fit the height of a laptop screen.
    const int across = 5;
    for (int i = 0; i < left.size(); ++i) criteria->addWidget(left[i], i / across, i % across);
    // Division rounded up, giving the first row free below the criteria: 14 frames at 5 a row make
    // (14 + 4) / 5 = 3, so rows 0 to 2 hold frames and the buttons go in row 3. Changing the list
    // or the row width moves them along.
    const int last = (static_cast<int>(left.size()) + across - 1) / across;
    criteria->addWidget(f19, last, 0);
    criteria->addWidget(Frame20, last, 1);
    criteria->addWidget(Label11, last, 2, 1, across - 2);

    using C = kv::ui::DataGrid::Column;
    DBGrid1 = grid(this, QStringLiteral("DBGrid1"),
                   {C{"art_ref", "Référence"}, C{"art_li1", "désignation"}, C{"art_lpp", "code LPP"},
                    C{"art_tip", "Code T.I.P.S."}, C{"art_typ", "Type"}, C{"art_hom", "Hom."},
                    C{"art_ste", "Stér."}, C{"art_fam", "Famille"}, C{"art_fou", "Fournis."},
                    C{"art_nho", "Homologation"}, C{"art_li2", "Désignation  Suite"}});
    DBGrid1b =
        grid(this, QStringLiteral("DBGrid1b"),
             {C{"art_ref", "Référence"}, C{"art_li1", "désignation"}, C{"art_tip", "Code T.I.P.S."},
              C{"art_typ", "Type"}, C{"art_hom", "Hom."}, C{"art_ste", "Stér."}, C{"art_fam", "Famille"},
              C{"art_fou", "Fournis."}, C{"art_nho", "Homologation"}, C{"art_aig", "genre"},
              C{"art_ori", "Origine"}, C{"art_li2", "Désignation  Suite"}, C{"art_memo", "Memo"}});
    DBGrid2 = grid(this, QStringLiteral("DBGrid2"),
                   {C{"num_par", "Code Famille"}, C{"lib_par", "Libellé de la famille"}});
    DBGrid3 = grid(this, QStringLiteral("DBGrid3"),
                   {C{"fou_cod", "Code"}, C{"fou_nom", "Nom Fournisseur"}, C{"fou_resp", "responsable"},
                    C{"fou_l5", "Ville"}});
    DBGrid4 = grid(this, QStringLiteral("DBGrid4"),
                   {C{"cod_tips", "Code T.I.PS."}, C{"lib_tips", "Libellé  du T.I.PS."}});
    DBGrid8 =
        grid(this, QStringLiteral("DBGrid8"),
             {C{"lpp_code", "Code LPP"}, C{"lpp_tips", "Code TIPS"}, C{"lpp_lib", "Libellé   du  LPP"}});
    for (auto* g : {DBGrid1, DBGrid1b, DBGrid2, DBGrid3, DBGrid4, DBGrid8}) {
        right->addWidget(g);
        // The result grid is for reading only here; a row activated in one of the other five fills
        // a box. The lambda captures the grid by value, so one handler can tell the pickers apart.
        if (g != DBGrid1)
            connect(g, &kv::ui::DataGrid::rowActivated, this,
                    [this, g](int row) { kv::trapped([&] { pickerActivated(g, row); }); });
    }
    right->addStretch();

    // Opening state.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frame3, Frame5, Frame11, Frame13, Frame16,
                                                      Frame20, Frame23, Frame24})
        w->hide();
    const QString company = kv::gv().cod_ste;
    // The same two company codes make build_article_selection look at the ancillary choice. The
    // two tests must stay in step, or the frame would offer a choice that has no effect.
    if (company == QStringLiteral("JX") || company == QStringLiteral("JV")) Frame24->show();

    // idClicked reports clicks by the user and not setChecked(), so the opening choices made in
    // optionFrame run none of these handlers. That is why the opening visibility is set by hand
    // above.
    connect(Option1, &QButtonGroup::idClicked, this, [this](int i) { kv::trapped([&] { Option1_Click(i); }); });
    connect(Option2, &QButtonGroup::idClicked, this, [this](int i) { kv::trapped([&] { Option2_Click(i); }); });
    connect(Option3, &QButtonGroup::idClicked, this, [this](int i) { kv::trapped([&] { Option3_Click(i); }); });
    connect(Option7, &QButtonGroup::idClicked, this, [this](int i) { kv::trapped([&] { Option7_Click(i); }); });
    connect(Option8, &QButtonGroup::idClicked, this, [this](int i) { kv::trapped([&] { Option8_Click(i); }); });
    connect(Option10, &QButtonGroup::idClicked, this, [this](int i) { kv::trapped([&] { Option10_Click(i); }); });
    // These checks run when a box loses focus and not at each keystroke, so a half-typed code is
    // not looked up.
    kv::ui::on_lost_focus(txtfam, [this] { kv::trapped([this] { txtfam_LostFocus(); }); });
    kv::ui::on_lost_focus(txtfou, [this] { kv::trapped([this] { txtfou_LostFocus(); }); });
    kv::ui::on_lost_focus(txttip, [this] { kv::trapped([this] { txttip_LostFocus(); }); });
    kv::ui::on_lost_focus(txtlpp, [this] { kv::trapped([this] { txtlpp_LostFocus(); }); });
    connect(Cmdref, &QPushButton::clicked, this,
            [this] { kv::trapped([this] { articlePicker(QStringLiteral("REF1")); }); });
    connect(cmdrefdeb, &QPushButton::clicked, this,
            [this] { kv::trapped([this] { articlePicker(QStringLiteral("REFD")); }); });
    connect(cmdreffin, &QPushButton::clicked, this,
            [this] { kv::trapped([this] { articlePicker(QStringLiteral("REFF")); }); });
    connect(cmdfam, &QPushButton::clicked, this, [this] { kv::trapped([this] { cmdfam_Click(); }); });
    connect(Cmdfou, &QPushButton::clicked, this, [this] { kv::trapped([this] { Cmdfou_Click(); }); });
    connect(Cmdtips, &QPushButton::clicked, this, [this] { kv::trapped([this] { Cmdtips_Click(); }); });
    connect(cmdlpp, &QPushButton::clicked, this, [this] { kv::trapped([this] { cmdlpp_Click(); }); });
    connect(cmdvalide, &QPushButton::clicked, this, [this] { kv::trapped([this] { cmdvalide_Click(); }); });
    // Cancel does not reset the criteria: like the quit button, it closes the window and thereby
    // deletes it.
    connect(cmdannule, &QPushButton::clicked, this, &QWidget::close);
    connect(CmdQuitte, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdimp, &QPushButton::clicked, this, &QV_artedt::cmdimp_Click);
    connect(cmdexcel, &QPushButton::clicked, this, &QV_artedt::cmdexcel_Click);
}

// ---- Showing the entry boxes ------------------------------------------------------------

void QV_artedt::Option1_Click(int index) {
    Frame2->setVisible(index == 0);
    Frame3->setVisible(index == 2);
    // Boxes that are hidden must also be emptied, since build_article_selection goes by their text
    // alone. A leftover txtref would be the worst case: a filled single reference makes it ignore
    // all other criteria.
    if (index != 2) {
        txtrefdeb->clear();
        txtreffin->clear();
    }
    if (index != 0) txtref->clear();
    if (index == 0) txtref->setFocus();
    if (index == 2) txtrefdeb->setFocus();
}

// "Une famille" with the box left empty restricts nothing, just like "Toutes les familles",
// because an empty box adds no condition.
void QV_artedt::Option2_Click(int index) {
    Frame5->setVisible(index == 0);
    if (index == 0) {
        txtfam->setFocus();
    } else {
        Label5->clear();
        txtfam->clear();
    }
}

void QV_artedt::Option3_Click(int index) {
    // The barcode choice concerns company JX alone; for any other company the frame stays as
    // build() left it, hidden.
    if (kv::gv().cod_ste != QStringLiteral("JX")) return;
    Frame23->hide();
    // Hiding the frame keeps its checked button. Going from "Fabriqué" to "Négoce" and back shows
    // the earlier barcode choice again, and in between the selection disregards it because the
    // type is not 0.
    if (index == 0) Frame23->show();
}

void QV_artedt::Option7_Click(int index) {
    // Everything is hidden and emptied first, whichever choice was made, since TIPS and LPP share
    // Frame11 and Label7. Without this, a code or label of one kind could remain when the other is
    // chosen. Clicking the current choice again also empties its box.
    for (QWidget* w : std::initializer_list<QWidget*>{Cmdtips, cmdlpp, txttip, txtlpp}) w->hide();
    Label7->clear();
    txttip->clear();
    txtlpp->clear();
    if (index == 0 || index == 2) {
        // Showing the frame does not bring back children hidden explicitly, so the matching button
        // and box are shown one by one.
        Frame11->show();
        QLineEdit* code = index == 0 ? txttip : txtlpp;
        (index == 0 ? Cmdtips : cmdlpp)->show();
        code->show();
        code->setFocus();
    } else {
        Frame11->hide();
    }
}

void QV_artedt::Option8_Click(int index) {
    Frame13->setVisible(index == 0);
    if (index == 0) {
        txtfou->setFocus();
    } else {
        // The name goes with the code; otherwise the label would still show the old supplier when
        // the frame is opened again.
        txtfou->clear();
        Label9->clear();
    }
}

void QV_artedt::Option10_Click(int index) {
    Frame16->setVisible(index == 0);
    if (index == 0) {
        txtcom->setFocus();
    } else {
        txtcom->clear();
    }
}

// ---- Checking a typed code --------------------------------------------------------------
// The code stays in its box whatever the outcome; only the label beside it changes.

void QV_artedt::txtfam_LostFocus() {
    // "A" is the list of strparam that cmdfam_Click offers, so typing and picking agree on what a
    // family is. An unknown code only changes the label: it still counts as a criterion at
    // validation.
    Label5->setText(data::list_label(Db1, QStringLiteral("A"), txtfam->text()).value_or(kUnknownCode));
}

void QV_artedt::txtfou_LostFocus() {
    // Padding comes before the lookup, which compares the whole code: "12" would not match a
    // supplier stored as "000012". The box is rewritten as well, because cmdvalide_Click reads it
    // as it stands and does no padding of its own.
    txtfou->setText(pad_supplier_code(txtfou->text()));
    req_sql = QStringLiteral("SELECT fou_nom FROM strfournis WHERE fou_cod = ? ORDER BY rowid LIMIT 1");
    const QVariant v = Db1.scalar(req_sql, {txtfou->text()});
    // A supplier found with a null name gives an empty label here, whereas the TIPS and LPP checks
    // below keep the previous text in that case.
    Label9->setText(v.isValid() ? v.toString() : kUnknownCode);
}

void QV_artedt::txttip_LostFocus() {
    req_sql = QStringLiteral("SELECT lib_tips FROM strpartips WHERE cod_tips = ? ORDER BY rowid LIMIT 1");
    const QVariant v = Db1.scalar(req_sql, {txttip->text()});
    // A label that holds no value at all leaves the text as it was.
    if (!v.isValid())
        Label7->setText(kUnknownCode);
    else if (!v.isNull())
        Label7->setText(v.toString());
}

void QV_artedt::txtlpp_LostFocus() {
    req_sql = QStringLiteral("SELECT lpp_lib FROM strlpp WHERE lpp_code = ? ORDER BY rowid LIMIT 1");
    const QVariant v = Db1.scalar(req_sql, {txtlpp->text()});
    // Same three outcomes as for TIPS: an invalid result is an unknown code, a null label changes
    // nothing, and any other value is shown in the shared Label7.
    if (!v.isValid())
        Label7->setText(kUnknownCode);
    else if (!v.isNull())
        Label7->setText(v.toString());
}

// ---- Pickers ----------------------------------------------------------------------------

void QV_artedt::showPicker(kv::ui::DataGrid* g) {
    // At most one picker is visible at a time, the one passed in. DBGrid1 is left out on purpose
    // of the list, so opening a picker does not take the validated result off the screen.
    for (auto* p : {DBGrid1b, DBGrid2, DBGrid3, DBGrid4, DBGrid8}) p->setVisible(p == g);
}

void QV_artedt::articlePicker(const QString& target) {
    // The picker has its own rows: the validated selection stays what print and extraction use.
    req_sql = QStringLiteral("SELECT * FROM strarticle ORDER BY art_ref");
    RsPick = Db1.openRecordset(req_sql);
    DBGrid1b->bind(RsPick);
    // Three buttons share this picker, so the box to fill is remembered until a row is activated.
    // Clicking another reference button first simply redirects the choice to that box.
    xaig = target;
    showPicker(DBGrid1b);
}

void QV_artedt::cmdfam_Click() {
    req_sql = QStringLiteral("SELECT * FROM strparam WHERE cod_par = 'A' ORDER BY num_par");
    // Replaces the recordset opened at load, which covered all of strparam; from here on Rs2 holds
    // only the families. The grid must be bound again since the member now holds a new recordset.
    Rs2 = Db1.openRecordset(req_sql);
    DBGrid2->bind(Rs2);
    showPicker(DBGrid2);
}

void QV_artedt::Cmdfou_Click() {
    req_sql = QStringLiteral("SELECT * FROM strfournis ORDER BY rowid");
    Rs3 = Db1.openRecordset(req_sql);
    DBGrid3->bind(Rs3);
    showPicker(DBGrid3);
}

void QV_artedt::Cmdtips_Click() {
    req_sql = QStringLiteral("SELECT * FROM strpartips ORDER BY rowid");
    Rs4 = Db1.openRecordset(req_sql);
    DBGrid4->bind(Rs4);
    showPicker(DBGrid4);
}

void QV_artedt::cmdlpp_Click() {
    req_sql = QStringLiteral("SELECT * FROM strlpp ORDER BY rowid");
    Rs8 = Db1.openRecordset(req_sql);
    DBGrid8->bind(Rs8);
    showPicker(DBGrid8);
}

// Copies the activated row into the box the picker serves, then hides the picker. Code and label
// come from the same row, so no lookup is needed: setText() does not cause a loss of focus and the
// checking handlers do not run.
void QV_artedt::pickerActivated(kv::ui::DataGrid* g, int row) {
    const auto text = [g, row](const char* field) {
        return g->valueAt(row, QString::fromLatin1(field)).toString();
    };
    if (g == DBGrid1b) {
        // REFD fills the start of the range and REFF its end; REF1, or any other tag, falls
        // through to the single reference box.
        QLineEdit* target = xaig == QStringLiteral("REFD")   ? txtrefdeb
                            : xaig == QStringLiteral("REFF") ? txtreffin
                                                             : txtref;
        target->setText(text("art_ref"));
    } else if (g == DBGrid2) {
        txtfam->setText(text("num_par"));
        Label5->setText(text("lib_par"));
    } else if (g == DBGrid3) {
        // The code is written as stored, without padding; pad_supplier_code is applied only if the
        // box later loses focus.
        txtfou->setText(text("fou_cod"));
        Label9->setText(text("fou_nom"));
    } else if (g == DBGrid4) {
        txttip->setText(text("cod_tips"));
        Label7->setText(text("lib_tips"));
    } else if (g == DBGrid8) {
        txtlpp->setText(text("lpp_code"));
        Label7->setText(text("lpp_lib"));
    }
    g->hide();
}

// ---- The selection ----------------------------------------------------------------------

void QV_artedt::cmdvalide_Click() {
    // The article type frame can no longer be changed, its choice still applies.
    Frame24->hide();

    // A snapshot of the controls at this moment. Changing a criterion afterwards has no effect on
    // Rs1 or the grid until validation runs again.
    ArticleCriteria c;
    c.ref = txtref->text();
    c.refFrom = txtrefdeb->text();
    c.refTo = txtreffin->text();
    c.family = txtfam->text();
    c.supplier = txtfou->text();
    c.commission = txtcom->text();
    c.tips = txttip->text();
    c.lpp = txtlpp->text();
    // checkedId() gives the button position, or -1 when none is checked, as for the barcode group
    // at the start. Both -1 and the closing "all" button lead to no condition.
    c.type = Option3->checkedId();
    c.homologation = Option4->checkedId();
    c.sterilisation = Option5->checkedId();
    c.kind = Option6->checkedId();
    c.category = Option14->checkedId();
    c.barcode = Option15->checkedId();
    c.ancillary = Option16->checkedId();
    c.byLabel = Option12->checkedId() == 1;
    c.companyCode = kv::gv().cod_ste;

    const ArticleSelection s = build_article_selection(c);
    // Lookups and pickers overwrite req_sql too, so it is the query of the validated selection
    // only until the next of them runs. Rs1 is what lasts.
    req_sql = s.sql;
    Rs1 = Db1.openRecordset(s.sql, s.params);
    // The query is run a second time so that the grid has a recordset of its own. Rs1 is moved
    // below and is handed out by selection(), and its readers need not share a position with the
    // grid.
    RsGrid1 = Db1.openRecordset(s.sql, s.params);
    DBGrid1->bind(RsGrid1);
    // Stored along with Rs1, even for an empty result, so that summary() describes the same
    // criteria as selection().
    xsel = s.summary;

    if (Rs1.recordCount() > 0) {
        // Reached only when there is at least one record. It leaves Rs1 on the last one, so a
        // reader of selection() that wants every article has to go back to the first.
        Rs1.moveLast();
        Label11->setText(QStringLiteral("Nbre sélection : ") + QString::number(Rs1.recordCount()));
        Frame20->show();
        DBGrid1->show();
    } else {
        kv::ui::inform(QStringLiteral("edition vide"));
        // Nothing to print or extract: the buttons go until a selection finds articles again.
        Frame20->hide();
    }
}

}  // namespace kv::master
