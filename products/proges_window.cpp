// The product window: its controls, the load, the two ways out, and the stock-entry panel
// embedded where the card's "&Entrées  en  Stock" opens it.
#include "products/QV_proges.h"
#include "platform/ui/places.h"
#include "platform/ui/desktop.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "products/proges_conformity.h"
#include "products/proges_display.h"
#include "products/proges_entry_frame.h"
#include "products/proges_lookups.h"
#include "products/stock_entry.h"
#include "platform/ui/numbers.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"
#include "shell/window_registry.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::products {

namespace {

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QGroupBox* makeFrame(const QString& name, const QString& caption, QWidget* parent) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    return f;
}

// Pairs each field with the caption at the same index, so captions must be at least as long as
// fields.
std::vector<kv::ui::DataGrid::Column> columns(const QStringList& fields, const QStringList& captions) {
    std::vector<kv::ui::DataGrid::Column> out;
    for (int i = 0; i < fields.size(); ++i) out.push_back({fields.at(i), captions.at(i), 0, false});
    return out;
}

}  // namespace

QV_proges::QV_proges(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_proges"));
    // Closing the window also deletes it, with its child widgets, so no pointer to it may be kept
    // after close().
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    // The boxes of the card take at most what their fields hold.
    for (const auto& [box, field] : {std::pair{"txtnumliv", "num_liv"}, {"Txtnumcde", "num_cde"},
                                     {"txtfoucde", "fou_cde"}, {"txtregpat", "reg_pat"},
                                     {"Txtregclt", "reg_clt"}, {"txtinocer", "ino_cer"},
                                     {"txtpeecer", "pee_cer"}, {"txtregart", "reg_art"},
                                     {"Txtnofart", "nof_art"}, {"txtlotart", "lot_art"},
                                     {"txtnumste", "num_ste"}, {"Txtdatste", "dat_ste"},
                                     {"Txtdatper", "dat_per"}, {"txtindstemaj", "ind_ste"},
                                     {"txtnumconf", "num_conf"}})
        if (QLineEdit* e = boxes_.value(QLatin1String(box)))
            kv::bind_box(e, QStringLiteral("strproduit"), QLatin1String(field));
    // The boxes must exist before this point: build() fills boxes_, from which the loop above
    // takes each box by name, and a name without a box is skipped.
    kv::init_feuille(this, QStringLiteral("Gestion des Produits"));
    auto& g = kv::gv();
    try {
        const QDir data(g.chemin_data);
        Db1 = db::Database::open(data.filePath(QStringLiteral("mondrel.mdb")));
        // Dbpro is the database the card browses. It starts as the master and is changed by
        // entryDone() when new units were written into a zone database.
        Dbpro = Db1;
        Rs1 = Db1.openRecordset(QStringLiteral("select * from strarticle"));
        req_sql = QStringLiteral("select * from strproduit order by pro_ann, imm_art");
        Rs2 = Db1.openRecordset(req_sql);
        Rs3 = Db1.openRecordset(QStringLiteral("select * from strfournis"));
        Rs4 = open_retouch_causes(Db1);
        Rs5 = open_conformity_history(Db1);
        // The clients are read only for an installation with the zone right; otherwise Rs9 stays a
        // default, unopened recordset.
        if (g.droit_zone == QLatin1String("O"))
            Rs9 = Db1.openRecordset(QStringLiteral("select * from strclient"));
        Db2 = db::Database::open(data.filePath(QStringLiteral("fouach.mdb")));
        Rs6 = Db2.openRecordset(QStringLiteral("select * from strfouach"));

        lblgencode->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid2, DBGrid2lb, DBGrid3})
            w->hide();
        for (const char* n : {"txtindstemaj", "txtnumconf"}) box(n)->hide();
        label("lblconfind")->hide();
        // The two lookups by supplier number or supplier reference are offered only to the
        // companies that use that codification.
        const bool codification = shows_supplier_codification(g.cod_ste);
        Cmdimmlb->setVisible(codification);
        Cmdreflb->setVisible(codification);
        // Frame2 sits inside Frame1, which is still hidden, so nothing appears yet; the placement
        // block will show together with Frame1.
        Frame2->show();
        for (QWidget* w : std::initializer_list<QWidget*>{Frame3, Frame4, Frame5, Frame6, Frame27, Frame29})
            w->hide();
        const QDate today = QDate::currentDate();
        // Year first, then month and day, so that comparing two such texts compares the dates.
        xdatjour = today.toString(QStringLiteral("yyyyMMdd"));
        // The mode flags live in the global context and outlast a window, so they are reset here;
        // otherwise a mode left behind would block the lookups of a new window.
        g.aig_ajout_pro = 0;
        g.aig_modif_pro = 0;
        kv::ui::default_pointer();
        aigliv = QStringLiteral("0");
        g.ref_sel.clear();
        Frame11->hide();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

QV_proges::~QV_proges() = default;

void QV_proges::build() {
    auto* layout = new QVBoxLayout(this);

    Frame16 = makeFrame(QStringLiteral("Frame16"), QString(), this);
    auto* opening = new QGridLayout(Frame16);
    auto* cmdajoutmvt = makeButton(QStringLiteral("cmdajoutmvt"), QString(), Frame16);
    auto* Cmdvisustk = makeButton(QStringLiteral("Cmdvisustk"), QString(), Frame16);
    kv::ui::picture_button(cmdajoutmvt, kv::ui::Picture::Add, QStringLiteral("Entrée de produits en  stock"));
    kv::ui::picture_button(Cmdvisustk, kv::ui::Picture::View, QStringLiteral("Visu des mouvements de stocks"));
    opening->addWidget(cmdajoutmvt, 0, 0);
    opening->addWidget(new QLabel(QStringLiteral("Entrée de produits en  stock"), Frame16), 0, 1);
    // Side by side, so that the stock entry below keeps the height it needs on a laptop's screen.
    opening->addWidget(Cmdvisustk, 0, 2);
    opening->addWidget(new QLabel(QStringLiteral("Visu des mouvements de stocks"), Frame16), 0, 3);
    opening->setColumnStretch(4, 1);
    // The opening choice keeps its height at the top whatever shows below it: the entry
    // frame and the lookup lists come and go beneath it and move none of its buttons.
    layout->addWidget(Frame16);
    // Without a fixed height this frame would share in the spare space and its buttons would shift
    // each time a grid is shown or hidden.
    kv::ui::keep_height(Frame16);
    connect(cmdajoutmvt, &QPushButton::clicked, this, [this] { openStockEntry(); });
    connect(Cmdvisustk, &QPushButton::clicked, this, [this] { Cmdvisustk_Click(); });

    // The card must be built before the end of this method: buildCard() fills boxes_ and creates
    // the date and search boxes that the filters and leaving rules below are attached to.
    layout->addWidget(buildCard());

    // The panel is a child of the window and takes its place right under the card, so hiding the
    // card's frames lets it move up into their room.
    Frame11 = new ProgesEntryFrame(this);
    // The panel carries its own frames ("Frame11" the panel, "Frame25" the creation buttons).
    if (Frame11->objectName().isEmpty()) Frame11->setObjectName(QStringLiteral("FrameEntry"));
    layout->addWidget(Frame11);
    // The panel reports through two signals and knows nothing of the card: a creation leads to
    // entryDone(), which may bring the new unit onto the card.
    connect(Frame11, &ProgesEntryFrame::entryDone, this,
            [this](const QString& last) { entryDone(last); });
    connect(Frame11, &ProgesEntryFrame::cancelled, this, [this] { entryCancelled(); });

    // The grids of the lookups.
    DBGrid1 = new kv::ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(columns({"art_ref", "art_li1", "art_fam", "art_tip"},
                                {"Référence", "Désignation ", "Famille", "TIPS"}));
    // One caption per field of unit_list_fields(), in the same order; the first is blank because
    // the century column needs no title beside the number.
    const QStringList unitCaptions = {"", "Immatriculation", "Référence", "Fournis", "dépôt",
                                      "vendu", "N° Pièce", "Date Pièce", "Péremption", "Libellé"};
    DBGrid2 = new kv::ui::DataGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColumns(columns(unit_list_fields(), unitCaptions));
    QStringList lbCaptions = unitCaptions;
    // The positions match those used in codification_list_fields(). After both insertions
    // "Fournis" has moved from 3 to 5, where fou_cde now stands; another position would put the
    // titles over the wrong columns.
    lbCaptions.insert(3, QStringLiteral("immat/fournis"));
    lbCaptions.insert(4, QStringLiteral("ref/fournis"));
    DBGrid2lb = new kv::ui::DataGrid(this);
    DBGrid2lb->setObjectName(QStringLiteral("DBGrid2lb"));
    DBGrid2lb->setColumns(columns(codification_list_fields(), lbCaptions));
    DBGrid2lb->setToolTip(QStringLiteral("RECHERCHE PAR CODIFICATION FOURNISSEURS"));
    // The supplier record holds no postal code: "Adresse" shows its first address line and
    // "Ville" its town line.
    DBGrid3 = new kv::ui::DataGrid(this);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->setColumns(columns({"fou_cod", "fou_nom", "fou_l1", "fou_l5"},
                                {"Code", "Nom", "Adresse", "Ville"}));
    // The four grids have the same stretch, and a hidden one takes no room, so the grid on show
    // gets the free height.
    for (kv::ui::DataGrid* g : {DBGrid1, DBGrid2, DBGrid2lb, DBGrid3}) layout->addWidget(g, 1);
    layout->addStretch(0);
    connect(DBGrid1, &kv::ui::DataGrid::rowActivated, this, [this](int r) { DBGrid1_DblClick(r); });
    connect(DBGrid2, &kv::ui::DataGrid::rowActivated, this, [this](int r) { DBGrid2_DblClick(DBGrid2, r); });
    connect(DBGrid2lb, &kv::ui::DataGrid::rowActivated, this,
            [this](int r) { DBGrid2_DblClick(DBGrid2lb, r); });
    connect(DBGrid2lb, &kv::ui::DataGrid::headerClicked, this,
            [this](int c, const QString&) { DBGrid2lb_HeadClick(c); });
    connect(DBGrid3, &kv::ui::DataGrid::rowActivated, this, [this](int r) { DBGrid3_DblClick(r); });
    // The two unit grids are two views of one list: they share the current row.
    connect(DBGrid2, &kv::ui::DataGrid::currentRecordChanged, this, [this](int r) {
        // The test on the current row ends the exchange: this grid moves the other, whose signal
        // comes back with the same row and finds nothing to change. The range test covers moments
        // when the two grids do not show the same number of rows.
        if (DBGrid2lb->currentRecord() != r && r >= 0 && r < DBGrid2lb->rowCountShown())
            DBGrid2lb->setCurrentRecord(r);
    });
    connect(DBGrid2lb, &kv::ui::DataGrid::currentRecordChanged, this, [this](int r) {
        if (DBGrid2->currentRecord() != r && r >= 0 && r < DBGrid2->rowCountShown())
            DBGrid2->setCurrentRecord(r);
    });

    for (QLineEdit* e : boxes_) e->installEventFilter(this);
    // These boxes are members created outside boxes_, so the loop above does not reach them.
    for (QLineEdit* e : {static_cast<QLineEdit*>(Mskdatcde), static_cast<QLineEdit*>(Mskregdat),
                         txtrecimm, txtrecimmlb})
        e->installEventFilter(this);
    // Leaving a box runs its rule, on every exit.
    const std::pair<QLineEdit*, void (QV_proges::*)()> rules[] = {
        {box("Txtdatper"), &QV_proges::Txtdatper_LostFocus}, {box("Txtdatste"), &QV_proges::Txtdatste_LostFocus},
        {Mskregdat, &QV_proges::Mskregdat_LostFocus},         {box("txtfoucde"), &QV_proges::txtfoucde_LostFocus},
        {txtrecimm, &QV_proges::txtrecimm_LostFocus},         {txtrecimmlb, &QV_proges::txtrecimmlb_LostFocus}};
    // The method pointer is copied into the lambda because the rules array is gone once build()
    // returns, while the lambda runs as long as the box exists.
    for (const auto& [e, rule] : rules)
        kv::ui::on_lost_focus(e, [this, r = rule] { kv::trapped([&] { (this->*r)(); }); });
}

// Builds the card frame by frame and returns it with all its frames hidden. Widgets that other
// methods reach by name go into boxes_ and labels_, while those used directly are kept as members.
// Each widget has a Qt parent, so none needs deleting by hand.
QWidget* QV_proges::buildCard() {
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("fracard"));
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(0, 0, 0, 0);

    // A box and the read-only label that shows its value in view mode, in one cell.
    auto pair = [this](QGridLayout* grid, int row, const QString& caption, const QString& boxName,
                       const QString& labelName, int maxLength, QWidget* parent, QLineEdit* given = nullptr) {
        if (!caption.isEmpty()) grid->addWidget(new QLabel(caption, parent), row, 0);
        auto* cell = new QHBoxLayout;
        // A box passed in by the caller, such as a date box, already has its name and is not
        // entered in boxes_; code that needs it must use the member.
        QLineEdit* e = given;
        if (!e) {
            e = new QLineEdit(parent);
            e->setObjectName(boxName);
            // Zero means that no limit is set here; the constructor may still bind the box to the
            // size of its database field.
            if (maxLength > 0) e->setMaxLength(maxLength);
            boxes_.insert(boxName, e);
        }
        auto* l = new QLabel(parent);
        l->setObjectName(labelName);
        labels_.insert(labelName, l);
        cell->addWidget(e);
        // The label takes the stretch, so its text has the width of the cell when the box beside
        // it is hidden.
        cell->addWidget(l, 1);
        grid->addLayout(cell, row, 1);
    };
    // Creates a read-only label with no box beside it, for values the card displays but does not
    // let the operator type.
    auto plain = [this](const QString& name, QWidget* parent) {
        auto* l = new QLabel(parent);
        l->setObjectName(name);
        labels_.insert(name, l);
        return l;
    };
    auto date = [](const QString& name, QWidget* parent) {
        auto* d = new kv::ui::DateEdit(parent);
        d->setObjectName(name);
        return d;
    };

    // Identity, order and delivery, lookups.
    Frame1 = makeFrame(QStringLiteral("Frame1"), QString(), card);
    auto* f1 = new QGridLayout(Frame1);
    f1->addWidget(new QLabel(QStringLiteral("Immatriculation"), Frame1), 0, 0);
    f1->addWidget(plain(QStringLiteral("Lblimm"), Frame1), 0, 1);
    f1->addWidget(new QLabel(QStringLiteral("Référence"), Frame1), 1, 0);
    f1->addWidget(plain(QStringLiteral("Lblref"), Frame1), 1, 1);
    f1->addWidget(plain(QStringLiteral("Lblproli1"), Frame1), 2, 1);
    pair(f1, 3, QStringLiteral("Bon de Livraison :"), QStringLiteral("txtnumliv"), QStringLiteral("Lblnumliv"), 10, Frame1);
    f1->addWidget(new QLabel(QStringLiteral("du"), Frame1), 3, 2);
    f1->addWidget(plain(QStringLiteral("Lbldliv"), Frame1), 3, 3);
    pair(f1, 4, QStringLiteral("Bon de Commande :"), QStringLiteral("Txtnumcde"), QStringLiteral("Lblnumcde"), 6, Frame1);
    Mskdatcde = date(QStringLiteral("Mskdatcde"), Frame1);
    {
        // pair() always writes into columns 0 and 1, which on this row already hold the order
        // number. A small grid of its own lets the order date stand to the right, in columns 2 and
        // 3.
        auto* g = new QGridLayout;
        pair(g, 0, QStringLiteral("du"), QString(), QStringLiteral("Lbldatcde"), 0, Frame1, Mskdatcde);
        f1->addLayout(g, 4, 2, 1, 2);
    }
    pair(f1, 5, QStringLiteral("Fournisseur"), QStringLiteral("txtfoucde"), QStringLiteral("Lblfoucde"), 6, Frame1);
    f1->addWidget(plain(QStringLiteral("Lblfou"), Frame1), 5, 2, 1, 2);
    lblfournis = plain(QStringLiteral("lblfournis"), Frame1);
    f1->addWidget(lblfournis, 6, 1, 1, 3);
    auto* lookups = new QHBoxLayout;
    const std::pair<const char*, const char*> lookupButtons[] = {
        {"Cmdref", "&Référence"}, {"Cmdimm", "&Immatriculation"}, {"Cmdimmlb", "&Immat/fournis"},
        {"Cmdreflb", "&Réf/fournis"}, {"Cmdfou", "&Fournisseur"}};
    // A local index, used to connect the buttons by name. The buttons themselves belong to Frame1
    // and outlive it; just the two codification buttons are kept as members, since the constructor
    // shows or hides them.
    QHash<QString, QPushButton*> lb;
    for (const auto& [name, caption] : lookupButtons) {
        auto* b = makeButton(QLatin1String(name), QString::fromUtf8(caption), Frame1);
        lb.insert(QLatin1String(name), b);
        lookups->addWidget(b);
    }
    f1->addLayout(lookups, 7, 0, 1, 4);
    Cmdimmlb = lb.value(QStringLiteral("Cmdimmlb"));
    Cmdreflb = lb.value(QStringLiteral("Cmdreflb"));
    connect(lb.value(QStringLiteral("Cmdref")), &QPushButton::clicked, this, [this] { Cmdref_Click(); });
    connect(lb.value(QStringLiteral("Cmdimm")), &QPushButton::clicked, this, [this] { Cmdimm_Click(); });
    connect(Cmdimmlb, &QPushButton::clicked, this, [this] { Cmdimmlb_Click(); });
    connect(Cmdreflb, &QPushButton::clicked, this, [this] { Cmdreflb_Click(); });
    connect(lb.value(QStringLiteral("Cmdfou")), &QPushButton::clicked, this, [this] { Cmdfou_Click(); });

    // Placement, inside the identity frame.
    Frame2 = makeFrame(QStringLiteral("Frame2"), QString(), Frame1);
    auto* f2 = new QGridLayout(Frame2);
    pair(f2, 0, QStringLiteral("Posé à "), QStringLiteral("txtregpat"), QStringLiteral("lblregpat"), 0, Frame2);
    pair(f2, 1, QStringLiteral("Par"), QStringLiteral("Txtregclt"), QStringLiteral("Lblregclt"), 0, Frame2);
    Mskregdat = date(QStringLiteral("Mskregdat"), Frame2);
    pair(f2, 2, QStringLiteral("Le"), QString(), QStringLiteral("Lblregdat"), 0, Frame2, Mskregdat);
    f1->addWidget(Frame2, 8, 0, 1, 4);
    v->addWidget(Frame1);

    auto* blocks = new QHBoxLayout;
    Frame3 = makeFrame(QStringLiteral("Frame3"), QStringLiteral("FABRIQUE"), card);
    auto* f3 = new QGridLayout(Frame3);
    pair(f3, 0, QString(), QStringLiteral("txtinocer"), QStringLiteral("Lblinocer"), 0, Frame3);
    pair(f3, 1, QString(), QStringLiteral("txtpeecer"), QStringLiteral("Lblpeecer"), 0, Frame3);
    pair(f3, 2, QString(), QStringLiteral("txtregart"), QStringLiteral("Lblregart"), 0, Frame3);
    pair(f3, 3, QString(), QStringLiteral("txtpieart"), QStringLiteral("Lblpieart"), 0, Frame3);
    pair(f3, 4, QString(), QStringLiteral("Txtnofart"), QStringLiteral("Lblnofart"), 0, Frame3);
    Frame4 = makeFrame(QStringLiteral("Frame4"), QStringLiteral("NEGOCE"), card);
    auto* f4 = new QGridLayout(Frame4);
    pair(f4, 0, QStringLiteral("N° Lot :"), QStringLiteral("txtlotart"), QStringLiteral("Lbllotart"), 20, Frame4);
    Frame5 = makeFrame(QStringLiteral("Frame5"), QStringLiteral("GREFFON"), card);
    auto* f5 = new QGridLayout(Frame5);
    pair(f5, 0, QString(), QStringLiteral("txtinocerg"), QStringLiteral("Lblinocerg"), 0, Frame5);
    pair(f5, 1, QString(), QStringLiteral("Txtpeecerg"), QStringLiteral("Lblpeecerg"), 0, Frame5);
    mskregartg = date(QStringLiteral("mskregartg"), Frame5);
    pair(f5, 2, QString(), QString(), QStringLiteral("Lblregartg"), 0, Frame5, mskregartg);
    Frame6 = makeFrame(QStringLiteral("Frame6"), QStringLiteral("STERILISATION"), card);
    auto* f6 = new QGridLayout(Frame6);
    pair(f6, 0, QStringLiteral("N° :             du "), QStringLiteral("txtnumste"), QStringLiteral("lblnumste"), 10, Frame6);
    // Seven characters are exactly the length of "mm/yyyy", the form in which the card shows the
    // sterilisation and expiry months.
    pair(f6, 1, QString(), QStringLiteral("Txtdatste"), QStringLiteral("Lbldatste"), 7, Frame6);
    pair(f6, 2, QStringLiteral("Péremption"), QStringLiteral("Txtdatper"), QStringLiteral("Lbldatper"), 7, Frame6);
    for (QGroupBox* f : {Frame3, Frame4, Frame5, Frame6}) blocks->addWidget(f);
    v->addLayout(blocks);

    auto* codes = new QHBoxLayout;
    Frame7 = makeFrame(QStringLiteral("Frame7"), QString(), card);
    auto* f7 = new QGridLayout(Frame7);
    f7->addWidget(new QLabel(QStringLiteral("T.I.P.S. "), Frame7), 0, 0);
    f7->addWidget(plain(QStringLiteral("lbltips"), Frame7), 0, 1);
    f7->addWidget(new QLabel(QStringLiteral("LPP"), Frame7), 1, 0);
    f7->addWidget(plain(QStringLiteral("Lbllpp"), Frame7), 1, 1);
    f7->addWidget(new QLabel(QStringLiteral("Homologation/ CE :"), Frame7), 2, 0);
    f7->addWidget(plain(QStringLiteral("lblhom"), Frame7), 2, 1);
    Frame8 = makeFrame(QStringLiteral("Frame8"), QStringLiteral("PRIX"), card);
    auto* f8 = new QGridLayout(Frame8);
    pair(f8, 0, QStringLiteral("Achat :"), QStringLiteral("txtpropac"), QStringLiteral("Lblpropac"), 8, Frame8);
    f8->addWidget(new QLabel(QStringLiteral("Vente :"), Frame8), 1, 0);
    f8->addWidget(plain(QStringLiteral("lblprovte"), Frame8), 1, 1);
    Frame9 = makeFrame(QStringLiteral("Frame9"), QString(), card);
    auto* f9 = new QGridLayout(Frame9);
    f9->addWidget(plain(QStringLiteral("Lbltrac1"), Frame9), 0, 0, 1, 3);
    f9->addWidget(plain(QStringLiteral("Lbltrac2"), Frame9), 1, 0, 1, 3);
    f9->addWidget(plain(QStringLiteral("Lblconform"), Frame9), 2, 0);
    Cmdchgconf = makeButton(QStringLiteral("Cmdchgconf"), QStringLiteral("Changt Etat Conformité"), Frame9);
    Cmdvisconf = makeButton(QStringLiteral("Cmdvisconf"), QStringLiteral("Visu conformité"), Frame9);
    // Both conformity buttons start hidden, on top of the frame itself, so showing Frame9 does not
    // bring them up.
    Cmdchgconf->hide();
    Cmdvisconf->hide();
    f9->addWidget(Cmdchgconf, 2, 1);
    f9->addWidget(Cmdvisconf, 2, 2);
    auto* confind = plain(QStringLiteral("lblconfind"), Frame9);
    confind->setText(QStringLiteral("Conformité /ind sté"));
    f9->addWidget(confind, 3, 0);
    for (const char* n : {"txtindstemaj", "txtnumconf"}) {
        auto* e = new QLineEdit(Frame9);
        e->setObjectName(QLatin1String(n));
        boxes_.insert(QLatin1String(n), e);
        // The fourth letter of the name chooses the column: "txtindstemaj" has an i there and goes
        // into column 1, "txtnumconf" has an n and goes into column 2.
        f9->addWidget(e, 3, n[3] == 'i' ? 1 : 2);
    }
    lblgencode = plain(QStringLiteral("lblgencode"), Frame9);
    lblgencode->setText(QStringLiteral("GENCODE"));
    f9->addWidget(lblgencode, 4, 0, 1, 3);
    for (QGroupBox* f : {Frame7, Frame8, Frame9}) codes->addWidget(f);
    v->addLayout(codes);

    // Options and update.
    auto* bottom = new QHBoxLayout;
    // Frmopt holds the buttons for viewing and Frmmaj those that end a change. They take turns:
    // cmdpose_Click, for one, hides the first and shows the second, so the operator cannot move to
    // another unit in the middle of a change.
    Frmopt = makeFrame(QStringLiteral("Frmopt"), QStringLiteral("Options"), card);
    auto* fo = new QHBoxLayout(Frmopt);
    const std::pair<const char*, const char*> options[] = {
        {"cmdFirst", "|<&Début"}, {"CmdPrecede", "&Précédent"}, {"CmdSuivant", "&Suivant"},
        {"cmdLast", "&Fin>|"},   {"CmdModifier", "&Modifier"},  {"cmdpose", "&Pose"},
        {"CmdSupprime", "&Supprimer"}, {"CmdAjout", "&Entrées  en  Stock"}, {"CmdQuitte", "&Quitter"}};
    QHash<QString, QPushButton*> ob;
    for (const auto& [name, caption] : options) {
        auto* b = makeButton(QLatin1String(name), QString::fromUtf8(caption), Frmopt);
        ob.insert(QLatin1String(name), b);
        fo->addWidget(b);
    }
    connect(ob.value(QStringLiteral("cmdFirst")), &QPushButton::clicked, this, [this] { cmdFirst_Click(); });
    connect(ob.value(QStringLiteral("CmdPrecede")), &QPushButton::clicked, this, [this] { CmdPrecede_Click(); });
    connect(ob.value(QStringLiteral("CmdSuivant")), &QPushButton::clicked, this, [this] { CmdSuivant_Click(); });
    connect(ob.value(QStringLiteral("cmdLast")), &QPushButton::clicked, this, [this] { cmdLast_Click(); });
    connect(ob.value(QStringLiteral("CmdModifier")), &QPushButton::clicked, this, [this] { CmdModifier_Click(); });
    connect(ob.value(QStringLiteral("cmdpose")), &QPushButton::clicked, this, [this] { cmdpose_Click(); });
    connect(ob.value(QStringLiteral("CmdSupprime")), &QPushButton::clicked, this, [this] { CmdSupprime_Click(); });
    // Opens the same panel as the picture button at the top of the window, through the same
    // method, so both entrances set the same modes.
    connect(ob.value(QStringLiteral("CmdAjout")), &QPushButton::clicked, this, [this] { openStockEntry(); });
    connect(ob.value(QStringLiteral("CmdQuitte")), &QPushButton::clicked, this, [this] { CmdQuitte_Click(); });
    Frmmaj = makeFrame(QStringLiteral("Frmmaj"), QStringLiteral("Mise à jour"), card);
    auto* fm = new QHBoxLayout(Frmmaj);
    auto* cmdAnnule = makeButton(QStringLiteral("cmdAnnule"), QStringLiteral("&Annuler"), Frmmaj);
    cmdValide = makeButton(QStringLiteral("cmdValide"), QStringLiteral("&Valider"), Frmmaj);
    fm->addWidget(cmdAnnule);
    fm->addWidget(cmdValide);
    connect(cmdAnnule, &QPushButton::clicked, this, [this] { cmdAnnule_Click(); });
    connect(cmdValide, &QPushButton::clicked, this, [this] { cmdValide_Click(); });
    bottom->addWidget(Frmopt);
    bottom->addWidget(Frmmaj);
    v->addLayout(bottom);

    // The two registration-number searches.
    Frame27 = makeFrame(QStringLiteral("Frame27"), QStringLiteral("Recherche d'une immatriculation"), card);
    txtrecimm = new QLineEdit(Frame27);
    txtrecimm->setObjectName(QStringLiteral("txtrecimm"));
    // Eight is also the longest number search_number() accepts, so a number that is too long
    // cannot be typed.
    txtrecimm->setMaxLength(8);
    (new QHBoxLayout(Frame27))->addWidget(txtrecimm);
    Frame29 = makeFrame(QStringLiteral("Frame29"), QStringLiteral("Recherche d'une immatriculation"), card);
    txtrecimmlb = new QLineEdit(Frame29);
    txtrecimmlb->setObjectName(QStringLiteral("txtrecimmlb"));
    txtrecimmlb->setMaxLength(8);
    (new QHBoxLayout(Frame29))->addWidget(txtrecimmlb);
    auto* searches = new QHBoxLayout;
    searches->addWidget(Frame27);
    searches->addWidget(Frame29);
    v->addLayout(searches);

    // At opening only the opening panel shows.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame3, Frame4, Frame5, Frame6, Frame7,
                                                      Frame8, Frame9, Frmopt, Frmmaj, Frame27, Frame29})
        w->hide();
    return card;
}

// The global flags use -1 for on and 0 for off, so a test against 1 would never succeed.
bool QV_proges::modifyMode() const { return kv::gv().aig_modif_pro == -1; }
bool QV_proges::addMode() const { return kv::gv().aig_ajout_pro == -1; }

// Hides the article, unit and supplier grids but not DBGrid2lb. The codification lookups rely on
// this, as they call it while that grid is on show; whoever wants DBGrid2lb gone must hide it
// separately.
void QV_proges::hideUnitGrids() {
    for (kv::ui::DataGrid* g : {DBGrid1, DBGrid2, DBGrid3}) g->hide();
}

// Entering a box prepares its text.
bool QV_proges::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == box("txtpropac")) {
        // On entry the price is rewritten with two decimals, so 12 gains its two zeros. A text
        // that cannot be read as a number is left as it is.
        if (const auto v = kv::ui::parse_number(box("txtpropac")->text()))
            box("txtpropac")->setText(kv::ui::format_number(*v, 2));
    } else if (event->type() == QEvent::FocusIn) {
        // The whole text is selected on entry, so typing replaces the old number instead of adding
        // to it.
        if (watched == box("txtnumliv") || watched == box("Txtnumcde") || watched == box("txtnumste"))
            static_cast<QLineEdit*>(watched)->selectAll();
    }
    // The event is passed on, not swallowed, so the box still receives its focus in the normal
    // way.
    return QWidget::eventFilter(watched, event);
}

// Quit: the databases and recordsets go with the window; nothing is asked or saved.
void QV_proges::CmdQuitte_Click() {
    // The recordsets are dropped first, then the grids bound to them, and the databases last, so
    // that nothing still reads from a database when it is released.
    for (db::Recordset* rs : {&Rs1, &Rs2, &Rs3, &Rs4, &Rs5, &Rs6, &Rs9}) *rs = db::Recordset();
    for (kv::ui::DataGrid* g : {DBGrid1, DBGrid2, DBGrid2lb, DBGrid3}) g->clear();
    Db1 = db::Database();
    Db2 = db::Database();
    // Dbpro needs its own release: after a stock entry it may refer to a zone database that
    // neither Db1 nor Db2 holds.
    Dbpro = db::Database();
    close();
}

void QV_proges::Cmdvisustk_Click() {
    // close() only schedules the deletion of the window, which waits for the event loop, so the
    // next line can still run. It uses no member of the window, whose databases are already
    // released.
    CmdQuitte_Click();
    kv::WindowRegistry::instance().open(QStringLiteral("QV_proedt"));
}

// The stock-entry panel opens in place of the card.
void QV_proges::openStockEntry() {
    auto& g = kv::gv();
    // Add mode makes the double clicks on this window's article and supplier grids return at once.
    // Change mode is cleared with it, so the two are not on together.
    g.aig_ajout_pro = -1;
    g.aig_modif_pro = 0;
    Frmopt->hide();
    hideUnitGrids();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame3, Frame4, Frame5, Frame6, Frame7,
                                                      Frame8, Frame9})
        w->hide();
    // The panel is shown before start() is called, and start() runs at each opening, so the
    // operator finds a new entry and not the remains of the last one.
    Frame11->show();
    Frame11->start();
}

// After a creation the companies ZJ and JV see the first unit created on the card, read from
// the product database the units went into (the master, or the zone database of the client
// owning the depot); the card then browses that database.
void QV_proges::entryDone(const QString& lastRegistration) {
    const QString c = kv::gv().cod_ste;
    // For the other companies the panel stays open after a creation, ready for the next entry, and
    // the card is left alone.
    if (c != QLatin1String("ZJ") && c != QLatin1String("JV")) return;
    try {
        const QString written = Frame11->createdDatabase();
        // Canonical paths are compared because one file can be written in several ways, for
        // example through a relative step or a link. An empty name also counts as the master.
        const bool master = written.isEmpty() ||
                            QFileInfo(written).canonicalFilePath() == QFileInfo(Db1.path()).canonicalFilePath();
        // For the master the open connection is used again; just a zone database is opened anew.
        const db::Database units = master ? Db1 : db::Database::open(written);
        // The signal carries the last number, so the first is found by walking down: if 00120003
        // to 00120005 were created together, 00120005 leads back to 00120003. The search must run
        // in the database just written, as the master may not hold these units.
        const auto first = first_of_batch(units, lastRegistration);
        if (!first) return;
        // Set only once the unit has been found, so a failed search leaves the card on its former
        // database, and before the card is reloaded, so that the reload can use the new one.
        Dbpro = units;
        Frame11->hide();
        ancimm = registration_century(*first) + *first;
        cmdAnnule_Click();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

// "&Abandon" hides the panel's own frame and "&Quitter" closes the window: nothing more here.
void QV_proges::entryCancelled() {}

}  // namespace kv::products
