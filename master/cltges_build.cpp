// The controls of the client window and their layout.
#include "master/QV_cltges.h"
#include "platform/ui/desktop.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/lost_focus.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv::master {

namespace {

// The name given here becomes the object name, while the tip is passed with the picture to
// picture_button.
QToolButton* picture(const QString& name, ui::Picture pixmap, const QString& tip,
                     QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    ui::picture_button(b, pixmap, tip);
    return b;
}

QGroupBox* group(const QString& name, const QString& caption, QWidget* parent) {
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(name);
    return g;
}

QComboBox* combo(const QString& name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    // Gives the list a usable width even while it is empty, as its items are not loaded here.
    c->setMinimumContentsLength(22);
    return c;
}

// The id is what the button group reports for this choice, so it must be unique within g.
QRadioButton* radio(const QString& name, const QString& caption, QButtonGroup* g, int id,
                    QWidget* parent) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    g->addButton(r, id);
    return r;
}

// The fields 2 to 29 of the card: field, box, width.
struct BoxSpec {
    // The column of the client's row, used as the key of boxes_.
    const char* field;
    // The object name of the line edit, with its capitals as they stand; a search by name must use
    // the same spelling.
    const char* box;
    // The greatest number of characters the box accepts, not a size on screen: it goes to addBox
    // as maxLength.
    int width;
};
// The order of the entries is the order of the rows on the card, and the labels are matched to
// them by position. A new entry here needs its label at the same place in buildCard, where
// labels.at() does not accept an index beyond the list.
constexpr BoxSpec kIdentity[] = {{"clt_nom", "txtnom", 30}, {"clt_resp", "Txtresp", 30},
                                 {"clt_nic", "Txtnic", 20}};
constexpr BoxSpec kPhones[] = {{"clt_tel1", "Txttel", 15}, {"clt_tel2", "Txttel2", 15},
                               {"clt_fax1", "Txtfax", 15}, {"clt_fax2", "Txtfax2", 15},
                               {"clt_mail", "Txtmail", 30}};
constexpr BoxSpec kAddress[] = {{"clt_l1", "Txtad1", 25}, {"clt_l2", "Txtad2", 25},
                                {"clt_l3", "Txtad3", 25}, {"clt_l4", "txtad4", 25},
                                {"clt_l5", "txtad5", 30}};
constexpr BoxSpec kInvoice[] = {{"clt_fac1", "Txtadf1", 25}, {"clt_fac2", "Txtadf2", 25},
                                {"clt_fac3", "Txtadf3", 25}, {"clt_fac4", "Txtadf4", 25},
                                {"clt_fac5", "Txtadf5", 30}};
constexpr BoxSpec kDelivery[] = {{"clt_liv1", "Txtadl1", 25}, {"clt_liv2", "Txtadl2", 25},
                                 {"clt_liv3", "Txtadl3", 25}, {"clt_liv4", "txtadl4", 30},
                                 {"clt_liv5", "txtadl5", 30}};
// These five entries fill rows 0 to 4 of their frame, and the payment list is placed by hand on
// row 5. Another entry would land on that row unless the list is moved down.
constexpr BoxSpec kBank[] = {{"clt_bque", "Txtbque", 5}, {"clt_guic", "Txtguic", 5},
                             {"clt_ncpt", "Txtncpt", 11}, {"clt_rib", "Txtrib", 2},
                             {"clt_dom", "Txtdom", 25}};

}  // namespace

// The limit applies to text set from code as well as to typing: a longer value is cut when it is
// put in the box.
QLineEdit* QV_cltges::addBox(const QString& name, int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

// Stacks the client grid, the action buttons, the selection and the card from top to bottom. The
// grid and the card share the spare height, each with a stretch of 1, while the two bands between
// them keep their own.
void QV_cltges::build() {
    auto* top = new QVBoxLayout(this);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The grid only shows the clients: changes and additions go through the card, opened by the
    // buttons of Frame3.
    DBGrid1->setEditable(false);
    DBGrid1->setAllowAddNew(false);
    // A click on a header passes its column number to DBGrid1_HeadClick, so moving or inserting a
    // column here calls for a look at that method too.
    DBGrid1->setColumns({{"clt_cod", "Code", 0, false},
                         {"clt_nom", "Nom", 0, false},
                         {"clt_l5", "Ville", 0, false},
                         {"clt_tel1", "Téléphone", 0, false},
                         {"clt_fam", "Famille", 0, false},
                         {"clt_dep", "dépot", 0, false},
                         {"clt_rep", "Représentant", 0, false},
                         {"clt_rem", "remise", 0, false},
                         {"clt_zone", "Zone", 0, false},
                         {"clt_rgt", "Règlement", 0, false},
                         {"clt_ccmx", "Imputation", 0, false}});
    DBGrid1->setAccessibleName(QStringLiteral("LES CLIENTS"));
    top->addWidget(new QLabel(QStringLiteral("LES CLIENTS"), this));
    top->addWidget(DBGrid1, 1);

    Frame3 = group(QStringLiteral("Frame3"), QStringLiteral("Votre choix"), this);
    auto* choice = new QHBoxLayout(Frame3);
    cmdajout = picture(QStringLiteral("cmdajout"), ui::Picture::Add, QStringLiteral("Ajouter"), Frame3);
    CmdModifier = picture(QStringLiteral("CmdModifier"), ui::Picture::Edit, QStringLiteral("Modifier"), Frame3);
    CmdSupprime = picture(QStringLiteral("CmdSupprime"), ui::Picture::Delete, QStringLiteral("Supprimer"), Frame3);
    cmdimp = picture(QStringLiteral("cmdimp"), ui::Picture::Print, QStringLiteral("Imprimer"), Frame3);
    cmdexcel = picture(QStringLiteral("cmdexcel"), ui::Picture::Export, QStringLiteral("Exporter"), Frame3);
    CmdQuitte = picture(QStringLiteral("CmdQuitte"), ui::Picture::Quit, QStringLiteral("Quitter"), Frame3);
    // The order of this list is the order on screen; the stretch added after it keeps the buttons
    // together on the left.
    for (QToolButton* b : {cmdajout, CmdModifier, CmdSupprime, cmdimp, cmdexcel, CmdQuitte})
        choice->addWidget(b);
    choice->addStretch();
    top->addWidget(Frame3);
    top->addWidget(buildSelection());
    top->addWidget(buildCard(), 1);

    connect(cmdajout, &QToolButton::clicked, this, [this] { cmdajout_Click(); });
    connect(CmdModifier, &QToolButton::clicked, this, [this] { CmdModifier_Click(); });
    // Activating a row does the same as the Edit button; the row number is not passed on, so
    // CmdModifier_Click has to find the client by itself.
    connect(DBGrid1, &ui::DataGrid::rowActivated, this, [this](int) { CmdModifier_Click(); });
    connect(DBGrid1, &ui::DataGrid::headerClicked, this,
            [this](int column, const QString&) { DBGrid1_HeadClick(column); });
    connect(CmdSupprime, &QToolButton::clicked, this, [this] { CmdSupprime_Click(); });
    connect(cmdimp, &QToolButton::clicked, this, [this] { cmdimp_Click(); });
    connect(cmdexcel, &QToolButton::clicked, this, [this] { cmdexcel_Click(); });
    connect(CmdQuitte, &QToolButton::clicked, this, [this] { CmdQuitte_Click(); });
}

// Builds the criteria above the card and ties each of them to selection_clients, so that the list
// follows the criteria without a button to confirm them.
QWidget* QV_cltges::buildSelection() {
    Frame8 = group(QStringLiteral("Frame8"), QStringLiteral("Sélection de vos clients"), this);
    auto* outer = new QVBoxLayout(Frame8);
    auto* frame16 = group(QStringLiteral("Frame16"), QStringLiteral("Paramétrages divers du client"), Frame8);
    outer->addWidget(frame16);
    auto* grid = new QGridLayout(frame16);

    auto* frame18 = group(QStringLiteral("Frame18"), QStringLiteral("Recherche nom (%)"), frame16);
    auto* f18 = new QHBoxLayout(frame18);
    f18->addWidget(new QLabel(QStringLiteral("Nom du Client :"), frame18));
    selnom = addBox(QStringLiteral("selnom"), 20, frame18);
    f18->addWidget(selnom);
    // The selection is laid out across the window, a few rows high, so that the list of clients
    // above it takes the height of the screen: the name and the range of codes side by side,
    // the lists two rows of label and list, the order beside them.
    grid->addWidget(frame18, 0, 0, 1, 2);

    auto* frame17 = group(QStringLiteral("Frame17"), QStringLiteral("Tranche de codes"), frame16);
    auto* f17 = new QGridLayout(frame17);
    // Six characters, the same limit as the client code on the card.
    selcodd = addBox(QStringLiteral("selcodd"), 6, frame17);
    Combo10 = combo(QStringLiteral("Combo10"), frame17);
    selcodf = addBox(QStringLiteral("selcodf"), 6, frame17);
    Combo11 = combo(QStringLiteral("Combo11"), frame17);
    f17->addWidget(selcodd, 0, 0);
    f17->addWidget(Combo10, 0, 1);
    f17->addWidget(selcodf, 1, 0);
    f17->addWidget(Combo11, 1, 1);
    // The grid has six columns: the name takes 0 and 1, the range of codes 2 to 5. The lists below
    // use the same columns as three pairs of label and list.
    grid->addWidget(frame17, 0, 2, 1, 4);

    Combo30 = combo(QStringLiteral("Combo30"), frame16);
    Combo40 = combo(QStringLiteral("Combo40"), frame16);
    Combo50 = combo(QStringLiteral("Combo50"), frame16);
    Combo60 = combo(QStringLiteral("Combo60"), frame16);
    Combo70 = combo(QStringLiteral("Combo70"), frame16);
    const std::pair<const char*, QComboBox*> lists[] = {{"Famille", Combo30},
                                                        {"Dépot", Combo40},
                                                        {"Représentant", Combo50},
                                                        {"Code Remise", Combo60},
                                                        {"Zone Commerciale", Combo70}};
    int at = 0;
    for (const auto& [caption, c] : lists) {
        // Three lists to a row, under row 0: the fourth (at = 3) goes to row 2, column 0, and the
        // fifth (at = 4) to row 2, column 2. Columns 4 and 5 of row 2 stay free for the sort
        // order, so a sixth list would fall on top of it.
        const int row = 1 + at / 3, column = 2 * (at % 3);
        // The captions are plain char literals holding accents, hence fromUtf8; the object names
        // elsewhere are pure ASCII and can go through fromLatin1.
        grid->addWidget(new QLabel(QString::fromUtf8(caption), frame16), row, column);
        grid->addWidget(c, row, column + 1);
        ++at;
    }

    auto* sort = group(QStringLiteral("Frame19"), QStringLiteral("Trié par"), frame16);
    auto* fs = new QHBoxLayout(sort);
    auto* order = new QButtonGroup(this);
    // Neither sort button is checked at this point: the starting order is not decided by the
    // layout.
    Option3_0 = radio(QStringLiteral("Option3_0"), QStringLiteral("Code"), order, 0, sort);
    Option3_1 = radio(QStringLiteral("Option3_1"), QStringLiteral("Nom"), order, 1, sort);
    fs->addWidget(Option3_0);
    fs->addWidget(Option3_1);
    // Fills the two columns the five lists leave free on row 2.
    grid->addWidget(sort, 2, 4, 1, 2);
    // The odd columns hold the lists and take the spare width; the labels in the even ones keep to
    // their text.
    for (int column : {1, 3, 5}) grid->setColumnStretch(column, 1);

    // textChanged also fires when code fills a box, not only on typing. Setting or clearing
    // several boxes therefore runs the selection once for each text that really changes.
    for (QLineEdit* e : {selnom, selcodd, selcodf})
        connect(e, &QLineEdit::textChanged, this, [this] { selection_clients(); });
    // activated fires only on a choice by the operator, so filling these lists or setting their
    // index from code does not run the selection. Choosing the item already shown does run it
    // again.
    for (QComboBox* c : {Combo10, Combo11, Combo30, Combo40, Combo50, Combo60, Combo70})
        connect(c, &QComboBox::activated, this, [this] { selection_clients(); });
    // clicked behaves in the same way: checking a button from code leaves the list as it is, and
    // the caller has to run the selection itself.
    for (QRadioButton* r : {Option3_0, Option3_1})
        connect(r, &QRadioButton::clicked, this, [this] { selection_clients(); });
    return Frame8;
}

// Builds the card and fills boxes_, which leads from a column name to its line edit, then sets up
// the pickers that pair a list with the box of its code. Controls left out of boxes_ have to be
// loaded and saved one by one by whoever uses that map.
QWidget* QV_cltges::buildCard() {
    Frame100 = group(QStringLiteral("Frame100"), QString(), this);
    auto* card = new QGridLayout(Frame100);

    // Puts one box per row and enters it in boxes_ under its column. A row without a label is
    // allowed, as in the three address frames, which pass none. The layout is returned so that the
    // caller can add rows under the boxes.
    auto boxes = [this](QGroupBox* g, const auto& specs, const QStringList& labels) {
        auto* l = new QGridLayout(g);
        int i = 0;
        for (const BoxSpec& s : specs) {
            QLineEdit* e = addBox(QString::fromLatin1(s.box), s.width, g);
            // A column given twice would replace the earlier box in the map, leaving that box on
            // screen but out of reach of its key.
            boxes_.insert(QString::fromLatin1(s.field), e);
            if (i < labels.size()) l->addWidget(new QLabel(labels.at(i), g), i, 0);
            // The row number moves on only here, once the label and the box have both used it.
            l->addWidget(e, i++, 1);
        }
        return l;
    };

    auto* frame1 = group(QStringLiteral("Frame1"), QString(), Frame100);
    auto* l1 = new QGridLayout(frame1);
    Txtcod = addBox(QStringLiteral("Txtcod"), 6, frame1);
    // Entered by hand because the code is not in kIdentity: it takes row 0, above the boxes of
    // that table.
    boxes_.insert(QStringLiteral("clt_cod"), Txtcod);
    l1->addWidget(new QLabel(QStringLiteral("Code"), frame1), 0, 0);
    l1->addWidget(Txtcod, 0, 1);
    {
        // Starts at 1 since row 0 holds the code; the label of row i is therefore at i - 1, so
        // that "Nom " goes on row 1.
        int i = 1;
        const QStringList labels{QStringLiteral("Nom "), QStringLiteral("Responsable"),
                                 QStringLiteral("N° Intracommunautaire")};
        for (const BoxSpec& s : kIdentity) {
            QLineEdit* e = addBox(QString::fromLatin1(s.box), s.width, frame1);
            boxes_.insert(QString::fromLatin1(s.field), e);
            l1->addWidget(new QLabel(labels.at(i - 1), frame1), i, 0);
            l1->addWidget(e, i++, 1);
        }
    }
    // Fetched back by its column name, so renaming "clt_nom" in kIdentity alone would leave txtnom
    // null.
    txtnom = boxes_.value(QStringLiteral("clt_nom"));

    auto* frame5 = group(QStringLiteral("Frame5"), QString(), Frame100);
    boxes(frame5, kPhones, {QStringLiteral("N° Téléphone"), QStringLiteral("N° Téléphone 2"),
                            QStringLiteral("N° Télécopie"), QStringLiteral("N° Télécopie 2"),
                            QStringLiteral("E-mail")});
    auto* frame2 = group(QStringLiteral("Frame2"), QStringLiteral("Adresse du Client"), Frame100);
    boxes(frame2, kAddress, {});
    auto* frame30 = group(QStringLiteral("Frame30"), QStringLiteral("Adresse Facture"), Frame100);
    boxes(frame30, kInvoice, {});
    auto* frame4 = group(QStringLiteral("Frame4"), QStringLiteral("Adresse Livraison"), Frame100);
    boxes(frame4, kDelivery, {});

    auto* frame9 = group(QStringLiteral("Frame9"), QStringLiteral("Règlement"), Frame100);
    // The only frame built by boxes whose layout is kept, to add the payment list below.
    auto* l9 = boxes(frame9, kBank, {QStringLiteral("Banque"), QStringLiteral("Guichet"),
                                     QStringLiteral("N° Compte"), QStringLiteral("Rib"),
                                     QStringLiteral("Domiciliation")});
    Txtrglt = addBox(QStringLiteral("Txtrglt"), 2, frame9);
    // The box keeps the code while the operator works with the list. It is in no layout, so
    // without hide() it would show in the top left corner of its frame; the same holds for Txtexp,
    // txtfac and txtcpt.
    Txtrglt->hide();
    boxes_.insert(QStringLiteral("clt_rgt"), Txtrglt);
    // This list and Combo3 to Combo7 are local names: past this method they are reached through
    // the pickers set at the end.
    auto* Combo2 = combo(QStringLiteral("Combo2"), frame9);
    l9->addWidget(Combo2, 5, 0, 1, 2);

    auto* frame6 = group(QStringLiteral("Frame6"), QStringLiteral("Paramétrages divers du client"), Frame100);
    auto* l6 = new QGridLayout(frame6);
    Txtcdf = addBox(QStringLiteral("Txtcdf"), 3, frame6);
    Txtcdsf = addBox(QStringLiteral("Txtcdsf"), 3, frame6);
    Txtrep = addBox(QStringLiteral("Txtrep"), 3, frame6);
    Txtcrem = addBox(QStringLiteral("Txtcrem"), 1, frame6);
    // Unlike the four boxes above it, this one is not entered in boxes_, so a loop over the map
    // does not meet the zone.
    txtzone = addBox(QStringLiteral("txtzone"), 3, frame6);
    boxes_.insert(QStringLiteral("clt_fam"), Txtcdf);
    boxes_.insert(QStringLiteral("clt_dep"), Txtcdsf);
    boxes_.insert(QStringLiteral("clt_rep"), Txtrep);
    boxes_.insert(QStringLiteral("clt_rem"), Txtcrem);
    auto* Combo3 = combo(QStringLiteral("Combo3"), frame6);
    auto* Combo4 = combo(QStringLiteral("Combo4"), frame6);
    auto* Combo5 = combo(QStringLiteral("Combo5"), frame6);
    auto* Combo6 = combo(QStringLiteral("Combo6"), frame6);
    auto* Combo7 = combo(QStringLiteral("Combo7"), frame6);
    lblzone = new QLabel(QStringLiteral("Zone Commerciale"), frame6);
    lblzone->setObjectName(QStringLiteral("lblzone"));
    const std::tuple<QString, QLineEdit*, QComboBox*> coded[] = {
        {QStringLiteral("Famille"), Txtcdf, Combo3},
        {QStringLiteral("Dépot"), Txtcdsf, Combo4},
        {QStringLiteral("Représentant"), Txtrep, Combo5},
        {QStringLiteral("Code Remise"), Txtcrem, Combo6}};
    int r = 0;
    // Each row holds the caption, the code box and the list that goes with it, in that order.
    for (const auto& [caption, box, c] : coded) {
        l6->addWidget(new QLabel(caption, frame6), r, 0);
        l6->addWidget(box, r, 1);
        l6->addWidget(c, r++, 2);
    }
    // After the four coded rows r is 4, so the zone comes last. It stays out of the table because
    // its label is kept in a member of its own, lblzone.
    l6->addWidget(lblzone, r, 0);
    l6->addWidget(txtzone, r, 1);
    l6->addWidget(Combo7, r, 2);

    auto* frame11 = group(QStringLiteral("Frame11"),
                          QStringLiteral("Renseignements pour la facturation et la comptabilité"), Frame100);
    auto* l11 = new QGridLayout(frame11);
    // The ids 0 to 3 follow the order of the buttons and are what the group reports, so a new
    // choice should take the next number rather than shift these.
    Option1 = new QButtonGroup(this);
    Option1_0 = radio(QStringLiteral("Option1_0"), QStringLiteral("Zodero"), Option1, 0, frame11);
    Option1_1 = radio(QStringLiteral("Option1_1"), QStringLiteral("France sauf Zodero"), Option1, 1, frame11);
    Option1_2 = radio(QStringLiteral("Option1_2"), QStringLiteral("C.E.E."), Option1, 2, frame11);
    Option1_3 = radio(QStringLiteral("Option1_3"), QStringLiteral("Hors C.E.E."), Option1, 3, frame11);
    l11->addWidget(Option1_0, 0, 0);
    l11->addWidget(Option1_1, 0, 1);
    l11->addWidget(Option1_2, 1, 0);
    l11->addWidget(Option1_3, 1, 1);
    Txtexp = addBox(QStringLiteral("Txtexp"), 1, frame11);
    Txtexp->hide();
    // Hidden but still in boxes_, so code that goes through the map reaches this column like the
    // visible ones.
    boxes_.insert(QStringLiteral("clt_exp"), Txtexp);
    lblccmx = new QLabel(QStringLiteral("Imputation comptable"), frame11);
    lblccmx->setObjectName(QStringLiteral("lblccmx"));
    txtccmx = addBox(QStringLiteral("txtccmx"), 8, frame11);
    // A second box under the same caption, on the row below and with a longer limit: 15 characters
    // against 8. Neither of the two is in boxes_.
    txtccmx_tbx = addBox(QStringLiteral("txtccmx_tbx"), 15, frame11);
    l11->addWidget(lblccmx, 2, 0);
    l11->addWidget(txtccmx, 2, 1);
    l11->addWidget(txtccmx_tbx, 3, 1);

    auto* frame7 = group(QStringLiteral("Frame7"), QStringLiteral("Edition Factures"), Frame100);
    auto* l7 = new QGridLayout(frame7);
    l7->addWidget(new QLabel(QStringLiteral("Autorisation de facturation"), frame7), 0, 0);
    // A group of its own, apart from Option1 and Option4: buttons exclude each other only within
    // their group.
    Option2 = new QButtonGroup(this);
    Option2_0 = radio(QStringLiteral("Option2_0"), QStringLiteral("Oui"), Option2, 0, frame7);
    Option2_1 = radio(QStringLiteral("Option2_1"), QStringLiteral("Non"), Option2, 1, frame7);
    l7->addWidget(Option2_0, 0, 1);
    l7->addWidget(Option2_1, 0, 2);
    l7->addWidget(new QLabel(QStringLiteral("Si non, les factures sont adressées à un distributeur."), frame7), 1, 0, 1, 3);
    // Holds one character and, unlike Txtexp, is not entered in boxes_.
    txtfac = addBox(QStringLiteral("txtfac"), 1, frame7);
    txtfac->hide();
    l7->addWidget(new QLabel(QStringLiteral("Editions diverses"), frame7), 2, 0);
    Check6 = new QCheckBox(QStringLiteral("Relance"), frame7);
    Check6->setObjectName(QStringLiteral("Check6"));
    Check5 = new QCheckBox(QStringLiteral("Relevé"), frame7);
    Check5->setObjectName(QStringLiteral("Check5"));
    l7->addWidget(Check6, 2, 1);
    l7->addWidget(Check5, 2, 2);
    // The language choice has its own frame, kept in a member, so that both buttons can be shown
    // or hidden together.
    Frame10 = group(QStringLiteral("Frame10"), QString(), frame7);
    auto* l10 = new QHBoxLayout(Frame10);
    Option4 = new QButtonGroup(this);
    Option4_0 = radio(QStringLiteral("Option4_0"), QStringLiteral("Français"), Option4, 0, Frame10);
    Option4_1 = radio(QStringLiteral("Option4_1"), QStringLiteral("Allemand"), Option4, 1, Frame10);
    l10->addWidget(Option4_0);
    l10->addWidget(Option4_1);
    l7->addWidget(Frame10, 3, 0, 1, 3);

    auto* frame14 = group(QStringLiteral("Frame14"), QStringLiteral("Observations sur ce client"), Frame100);
    auto* l14 = new QVBoxLayout(frame14);
    // A text area rather than a line edit: it accepts several lines, has no length limit set here
    // and is not in boxes_.
    txtmemo = new QPlainTextEdit(frame14);
    txtmemo->setObjectName(QStringLiteral("txtmemo"));
    l14->addWidget(txtmemo);
    txtcpt = addBox(QStringLiteral("txtcpt"), 6, frame14);
    txtcpt->hide();

    cmdvalide = picture(QStringLiteral("cmdvalide"), ui::Picture::Validate, QStringLiteral("Valider"), Frame100);
    cmdannule = picture(QStringLiteral("cmdannule"), ui::Picture::Cancel, QStringLiteral("Annuler"), Frame100);

    // Only two frames go on row 0; its third column is kept for the two buttons added below.
    card->addWidget(frame1, 0, 0);
    card->addWidget(frame5, 0, 1);
    card->addWidget(frame2, 1, 0);
    card->addWidget(frame30, 1, 1);
    card->addWidget(frame4, 1, 2);
    card->addWidget(frame9, 2, 0);
    card->addWidget(frame6, 2, 1);
    card->addWidget(frame11, 2, 2);
    // Spans two columns, which leaves the third one on this row for the remarks.
    card->addWidget(frame7, 3, 0, 1, 2);
    card->addWidget(frame14, 3, 2);
    // In the free corner beside the telephones: on a laptop screen a row of their own below
    // the card would put them off the screen.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdvalide);
    buttons->addWidget(cmdannule);
    card->addLayout(buttons, 0, 2, Qt::AlignRight | Qt::AlignTop);
    // The card's rows stand close together: the whole card, its invoicing options at the
    // bottom included, shows without scrolling on a laptop's screen.
    card->setVerticalSpacing(2);
    // The search goes down through the frames, so it must come after they all have their layouts:
    // a grid created later would keep the default spacing. The layouts of Frame10 and Frame14 are
    // not grids and are not touched.
    for (QGridLayout* l : Frame100->findChildren<QGridLayout*>()) l->setVerticalSpacing(2);

    // Each picker joins a list to the box of its code. The number repeats the limit given to
    // addBox for that box (2 for Txtrglt, 1 for Txtcrem, 3 for the others), so the two must be
    // changed together. The text is empty for pRem_ and pZone_.
    pRglt_ = {Combo2, Txtrglt, 2, QStringLiteral("Inconnu - Créer ce mode de règlement"), false};
    pFam_ = {Combo3, Txtcdf, 3, QStringLiteral("Inconnu - Créer cette famille"), true};
    pDep_ = {Combo4, Txtcdsf, 3, QStringLiteral("Inconnu - Créer un dépôt"), true};
    pRep_ = {Combo5, Txtrep, 3, QStringLiteral("Inconnu - Créer ce représentant"), true};
    pRem_ = {Combo6, Txtcrem, 1, QString(), false};
    pZone_ = {Combo7, txtzone, 3, QString(), true};
    // p is captured by value because the loop variable changes at each turn. It points to a member
    // of the window, and the connection ends with the window, so it stays valid for as long as the
    // signal can arrive.
    for (Picker* p : {&pRglt_, &pFam_, &pDep_, &pRep_, &pRem_, &pZone_})
        connect(p->combo, &QComboBox::activated, this, [this, p] { pick(*p); });

    connect(cmdvalide, &QToolButton::clicked, this, [this] { cmdvalide_Click(); });
    connect(cmdannule, &QToolButton::clicked, this, [this] { cmdannule_Click(); });
    // idClicked comes only from the operator's click: code that checks one of these buttons while
    // loading a client has to bring the dependent controls up to date itself. The same goes for
    // Option2.
    connect(Option1, &QButtonGroup::idClicked, this, [this] { Option1_Click(); });
    connect(Option2, &QButtonGroup::idClicked, this, [this] { Option2_Click(); });
    // The code is handled when the operator leaves the box, not at each character typed, so the
    // handler sees the code as a whole.
    kv::ui::on_lost_focus(Txtcod, [this] { Txtcod_LostFocus(); });
    return Frame100;
}

}  // namespace kv::master
