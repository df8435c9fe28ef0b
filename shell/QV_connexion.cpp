/*
 * Lets an administrator add and delete the accounts and the profiles, with the rights shown beside
 * them. The constructor builds the widgets, checks the right, opens the two databases and fills
 * the lists through aff_listes(). An addition opens an entry frame, its validation writes the row,
 * and aff_listes() then hides the frames and reads the lists again. Both deletions go through
 * deleteChosen(), which is given the grid, the recordset and the checks of its list. The
 * recordsets are members shared by the grids and the handlers, so a handler that reopens one binds
 * it to its grid again.
 */
#include "shell/QV_connexion.h"
#include "platform/ui/widgets.h"
#include "platform/ui/desktop.h"

#include "data/installation.h"

#include "platform/secret/password.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/order_frames.h"
#include "shell/QV_variable.h"
#include "shell/connexion_rules.h"
#include "shell/window_fit.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using kv::ui::DataGrid;
namespace rules = kv::shell::connexion;
namespace msg = kv::shell::connexion::msg;

namespace {

// The account list never reads the passwords.
const QString kAccountColumns =
    QStringLiteral("par_login, par_lib, par_dossier, par_abr, par_profil");

std::vector<DataGrid::Column> rightColumns() { return {{"droit_code", "code"}, {"droit_lib", "libellé"}}; }

// A list of rows only read: no column is edited, no row added.
DataGrid* makeGrid(const QString& name, std::vector<DataGrid::Column> columns, QWidget* parent) {
    auto* grid = new DataGrid(parent);
    grid->setObjectName(name);
    // Has to run before the columns are moved into the grid: afterwards the local vector no longer
    // holds them.
    for (auto& c : columns) c.editable = false;
    grid->setColumns(std::move(columns));
    grid->setEditable(false);
    grid->setAllowAddNew(false);
    return grid;
}

// A button that shows only a picture.
QToolButton* makeImage(const QString& name, kv::ui::Picture picture, const QString& tip,
                       QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    kv::ui::picture_button(button, picture, tip);
    return button;
}

// One of the two lists the administrator adds to and deletes from: a titled frame with its
// grid, then a picture button that adds (its tip written beside it) and a button that deletes.
struct ListSpec {
    // Filled by position in build(), so the order of these members is part of the contract. The
    // grid, add and remove texts become object names, the captions are what the user reads.
    QString title, grid;
    std::vector<DataGrid::Column> columns;
    QString add;
    kv::ui::Picture picture;
    QString addCaption, remove, removeCaption;
};

// Plain pointers into the widget tree: the Qt parents own the widgets, and build() keeps only what
// it needs later, the grids as members and the buttons for its table of clicks.
struct ListParts {
    QGroupBox* frame;
    DataGrid* grid;
    QToolButton* add;
    QPushButton* remove;
};

ListParts listFrame(QWidget* parent, ListSpec spec) {
    ListParts parts;
    parts.frame = new QGroupBox(spec.title, parent);
    auto* layout = new QVBoxLayout(parts.frame);
    parts.grid = makeGrid(spec.grid, std::move(spec.columns), parts.frame);
    layout->addWidget(parts.grid);
    auto* buttons = new QGridLayout;
    parts.add = makeImage(spec.add, spec.picture, spec.addCaption, parts.frame);
    parts.remove = new QPushButton(spec.removeCaption, parts.frame);
    parts.remove->setObjectName(spec.remove);
    buttons->addWidget(parts.add, 0, 0);
    buttons->addWidget(new QLabel(spec.addCaption, parts.frame), 0, 1);
    buttons->addWidget(parts.remove, 0, 2);
    layout->addLayout(buttons);
    return parts;
}

// The validate and abandon pictures at the right under an entry frame.
QHBoxLayout* entryActions(QWidget* frame, const QString& validate, const QString& abandon, QToolButton*& v,
                          QToolButton*& a) {
    // The layout is returned without a parent, so the caller must add it to its form; the two
    // buttons already belong to the frame and come back through v and a for the connections.
    auto* actions = new QHBoxLayout;
    v = makeImage(validate, kv::ui::Picture::Validate, QStringLiteral("Valider"), frame);
    a = makeImage(abandon, kv::ui::Picture::Cancel, QStringLiteral("Abandonner"), frame);
    actions->addStretch();
    actions->addWidget(v);
    actions->addWidget(a);
    return actions;
}

}  // namespace

namespace kv::shell {

QV_connexion::QV_connexion(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("QV_connexion"));
    // The window deletes itself once closed, so it must be created with new, and a caller must not
    // keep using its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Gestion des Habilitations gérées par le logiciel"));
    build();

    // A refused user gets no further than this: neither database is opened. The widgets are built
    // before, because aff_listes() hides the entry frames and binds the grids.
    if (!authorised()) return;
    // An exception must not leave the constructor. A database that does not open or a list that
    // cannot be read ends in the error message, and the window stands with the lists not reached
    // left unfilled.
    try {
        const QDir data(kv::gv().chemin_data);
        Db1 = kv::db::Database::open(data.filePath(QStringLiteral("droits_users.mdb")),
                                     kv::db::OpenMode::Shared);
        Db2 = kv::db::Database::open(data.filePath(QStringLiteral("mondrel.mdb")),
                                     kv::db::OpenMode::Shared);
        aff_listes();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

// After a refusal unload() has already released everything, so release() runs twice on the same
// members and has to stay harmless the second time.
QV_connexion::~QV_connexion() { release(); }

void QV_connexion::release() {
    // The recordsets are closed before the databases they were opened on: Rs4 comes from Db2, the
    // others and those of the six rights from Db1.
    for (kv::db::Recordset* rs : {&Rs1, &Rs2, &Rs3, &Rs4}) rs->close();
    for (auto& pair : rights_) pair.rs.close();
    Db1.close();
    Db2.close();
}

void QV_connexion::setVisible(bool visible) {
    // show() ends up here, so a caller that constructs the window and shows it without asking
    // anything does not bring a refused one on screen. Hiding still goes through.
    if (visible && refused_) return;
    QWidget::setVisible(visible);
}

// Asked at opening and again at the start of each addition, validation and deletion, from the
// profile the session holds at that moment. A false answer means that the window is already
// closing and its databases are released, so the caller must return at once.
bool QV_connexion::authorised() {
    if (rules::may_administer(kv::gv().user_profil)) return true;
    kv::ui::inform(msg::NoRight);
    unload();
    return false;
}

void QV_connexion::unload() {
    // Set before anything else, so that the window cannot be shown again while it is being closed.
    // The grids are then emptied before release() closes the recordsets they are bound to.
    refused_ = true;
    for (DataGrid* grid : findChildren<DataGrid*>()) grid->clear();
    release();
    close();
}

// Creates and connects the widgets without reading any data, so it works before the databases are
// open.
void QV_connexion::build() {
    auto* root = new QVBoxLayout(this);

    // The three lists.
    auto* lists = new QHBoxLayout;
    root->addLayout(lists);

    // "profil_d0" stands next to "profil_d1" because it qualifies it: it holds the zone to which
    // Droit 1 is restricted, or "X" when that right is not given.
    const ListParts profiles =
        listFrame(this, {QStringLiteral("Les Profils"), QStringLiteral("DBGrid1"),
                         {{"profil_code", "code"}, {"profil_lib", "libellé"}, {"profil_d1", "Droit 1"},
                          {"profil_d0", "restriction Droit 1"}, {"profil_d2", "Droit 2"}, {"profil_d3", "Droit 3"},
                          {"profil_d4", "Droit 4"}, {"profil_d5", "Droit 5"}, {"profil_d6", "Droit 6"}},
                         QStringLiteral("cmdajout_profil"), kv::ui::Picture::Add, QStringLiteral("Ajout d'un profil"),
                         QStringLiteral("CmdSupprime_profil"), QStringLiteral("Suppression d'un profil")});
    DBGrid1 = profiles.grid;
    lists->addWidget(profiles.frame, 4);

    const ListParts accounts =
        listFrame(this, {QStringLiteral("Les Habilitations : les identifiants et mots de passe"), QStringLiteral("DBGrid2"),
                         {{"par_login", "Identifiant"}, {"par_lib", "Nom de l'utilisateur"},
                          {"par_dossier", "Dossier privé"}, {"par_abr", "Abréviation"}, {"par_profil", "le profil"}},
                         QStringLiteral("cmdajout_hab"), kv::ui::Picture::AddUser,
                         QStringLiteral("Ajout d'une habilitation"), QStringLiteral("CmdSupprime_hab"),
                         QStringLiteral("Suppression d'une habilitation")});
    DBGrid2 = accounts.grid;
    // As tall as its rows up to eight of them, then it scrolls: the rights stand under it.
    DBGrid2->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // Header, eight rows, the frame's border above and below, and room for a horizontal scroll
    // bar. With a header of 25 pixels, rows of 30, a border of 1 and a bar of 15, that makes 25 +
    // 240 + 2 + 15 = 282.
    DBGrid2->setMaximumHeight(DBGrid2->horizontalHeader()->sizeHint().height() +
                              8 * DBGrid2->verticalHeader()->defaultSectionSize() + 2 * DBGrid2->frameWidth() +
                              DBGrid2->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // The accounts and the rights share the second column: side by side with the profiles,
    // the three lists would be wider than a laptop's screen.
    auto* second = new QVBoxLayout;
    lists->addLayout(second, 3);
    second->addWidget(accounts.frame, 3);

    auto* rights = new QGroupBox(QStringLiteral("Les droits "), this);
    auto* rightsLayout = new QVBoxLayout(rights);
    DBGrid3 = makeGrid(QStringLiteral("DBGrid3"), rightColumns(), rights);
    // The rights are a short fixed list: the grid is as tall as its rows, so that it stands
    // under the accounts without pushing the entry frames off the screen.
    DBGrid3->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    DBGrid3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rightsLayout->addWidget(DBGrid3);
    auto* support = new QLabel(
        QStringLiteral("De nouveaux droits pourront être paramétrés par le service support"), rights);
    support->setWordWrap(true);
    rightsLayout->addWidget(support);
    second->addWidget(rights, 2);

    // The two entry frames.
    auto* entries = new QHBoxLayout;
    root->addLayout(entries);

    Frame6 = new QGroupBox(QStringLiteral("Gestion d'une habilitation"), this);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    auto* accountForm = new QGridLayout(Frame6);
    txt_login = ui::make_edit(QStringLiteral("txt_login"), 10, Frame6);
    txt_pwd = ui::make_edit(QStringLiteral("txt_pwd"), 10, Frame6);
    txt_pwd->setEchoMode(QLineEdit::Password);
    txt_lib = ui::make_edit(QStringLiteral("txt_lib"), 50, Frame6);
    txt_chemin = ui::make_edit(QStringLiteral("txt_chemin"), 32767, Frame6);
    // Shows the root of the users' folders for information only. The validation takes the root
    // from the session, not from this box.
    txt_chemin->setEnabled(false);
    txt_dossier = ui::make_edit(QStringLiteral("txt_dossier"), 20, Frame6);
    txt_abr = ui::make_edit(QStringLiteral("txt_abr"), 3, Frame6);
    // The boxes take at most what their fields hold (the password is stored as its hash).
    for (auto [box, field] : {std::pair{txt_login, "par_login"}, {txt_lib, "par_lib"},
                              {txt_dossier, "par_dossier"}, {txt_abr, "par_abr"}})
        kv::bind_box(box, QStringLiteral("strparam"), QLatin1String(field));
    Combo1 = new QComboBox(Frame6);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The user may type in the box, so its text need not be one of the entries: the validation
    // works on the text and has to cope with one that holds no code. NoInsert keeps what is typed
    // out of the list.
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    auto* folder = new QHBoxLayout;
    folder->addWidget(txt_chemin, 2);
    folder->addWidget(txt_dossier, 1);
    QToolButton *cmdval_hab = nullptr, *cmdabd_hab = nullptr;
    QHBoxLayout* accountActions = entryActions(Frame6, QStringLiteral("cmdval_hab"), QStringLiteral("cmdabd_hab"),
                                               cmdval_hab, cmdabd_hab);
    ui::place(accountForm, {{"Identifiant :", 0, 0}, {txt_login, 0, 1}, {"Mot de passe :", 1, 0}, {txt_pwd, 1, 1},
                            {"Nom de l'utilisateur :", 2, 0}, {txt_lib, 2, 1},
                            {"Dossier privé :", 3, 0}, {folder, 3, 1}, {"Abréviation :", 4, 0}, {txt_abr, 4, 1},
                            {"Profil associé :", 5, 0}, {Combo1, 5, 1},
                            {accountActions, 6, 0, 1, 2}});
    entries->addWidget(Frame6, 1);

    Frame11 = new QGroupBox(QStringLiteral("Paramétrage d'un profil"), this);
    Frame11->setObjectName(QStringLiteral("Frame11"));
    auto* profileForm = new QGridLayout(Frame11);
    txt_cod_profil = ui::make_edit(QStringLiteral("txt_cod_profil"), 5, Frame11);
    txt_lib_profil = ui::make_edit(QStringLiteral("txt_lib_profil"), 20, Frame11);
    kv::bind_box(txt_cod_profil, QStringLiteral("strprofil"), QStringLiteral("profil_code"));
    kv::bind_box(txt_lib_profil, QStringLiteral("strprofil"), QStringLiteral("profil_lib"));
    Combo2 = new QComboBox(Frame11);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    ui::place(profileForm, {{"Code du profil :", 0, 0}, {txt_cod_profil, 0, 1}, {"Libellé :", 1, 0}, {txt_lib_profil, 1, 1},
                            {"Restriction à la zone :", 2, 0}, {Combo2, 2, 1}});
    auto* rightFrames = new QGridLayout;
    rightFrames->setVerticalSpacing(2);
    // These numbers serve only in the object names, while the right's code follows the loop index.
    // For i = 4 the pair has the code "D5", the buttons "Option13_0" and "Option13_1" and the grid
    // "DBGrid13", and stands in row 1, column 1.
    const int numbers[6] = {7, 8, 9, 10, 13, 14};
    for (int i = 0; i < 6; ++i) {
        RightPair& pair = rights_[i];
        pair.code = QStringLiteral("D%1").arg(i + 1);
        // Radio buttons exclude each other within one parent. Each pair needs its own frame,
        // otherwise the twelve buttons would form one group and a single right could be answered
        // "Oui" at a time.
        auto* frame = new QGroupBox(Frame11);
        auto* layout = new QHBoxLayout(frame);
        pair.yes = new QRadioButton(QStringLiteral("Oui"), frame);
        pair.yes->setObjectName(QStringLiteral("Option%1_0").arg(numbers[i]));
        pair.no = new QRadioButton(QStringLiteral("Non"), frame);
        pair.no->setObjectName(QStringLiteral("Option%1_1").arg(numbers[i]));
        pair.yes->setChecked(true);
        pair.grid = makeGrid(QStringLiteral("DBGrid%1").arg(numbers[i]), rightColumns(), frame);
        // One row: the grid is as tall as it.
        pair.grid->setMaximumHeight(pair.grid->horizontalHeader()->sizeHint().height() +
                                    pair.grid->verticalHeader()->defaultSectionSize() + 2 * pair.grid->frameWidth());
        layout->addWidget(pair.yes);
        layout->addWidget(pair.no);
        layout->addWidget(pair.grid, 1);
        // Three a row, so that the entry stands under the lists on a laptop's screen.
        rightFrames->addWidget(frame, i / 3, i % 3);
    }
    profileForm->addLayout(rightFrames, 3, 0, 1, 2);
    QToolButton *cmdval_profil = nullptr, *cmdabd_profil = nullptr;
    profileForm->addLayout(entryActions(Frame11, QStringLiteral("cmdval_profil"), QStringLiteral("cmdabd_profil"),
                                        cmdval_profil, cmdabd_profil),
                           4, 0, 1, 2);
    entries->addWidget(Frame11, 2);

    Frame6->hide();
    Frame11->hide();

    // Every handler runs under the error trap.
    const std::pair<QAbstractButton*, void (QV_connexion::*)()> clicks[] = {
        {accounts.add, &QV_connexion::cmdajout_hab_Click},      {cmdval_hab, &QV_connexion::cmdval_hab_Click},
        {cmdabd_hab, &QV_connexion::cmdabd_hab_Click},          {accounts.remove, &QV_connexion::CmdSupprime_hab_Click},
        {profiles.add, &QV_connexion::cmdajout_profil_Click},   {cmdval_profil, &QV_connexion::cmdval_profil_Click},
        {cmdabd_profil, &QV_connexion::cmdabd_profil_Click},    {profiles.remove, &QV_connexion::CmdSupprime_profil_Click}};
    // The handler is copied into the lambda because the table is local to build() and gone by the
    // time a button is clicked.
    for (const auto& [button, handler] : clicks)
        connect(button, &QAbstractButton::clicked, this, [this, handler = handler] { trapped([&] { (this->*handler)(); }); });
}

// The common way back to the resting state after a save, an abandoned entry or a deletion. It also
// undoes the narrowing of a grid to a few rows that the profile check and the deletions leave
// behind.
void QV_connexion::aff_listes() {
    Frame6->hide();
    Frame11->hide();
    Rs1 = Db1.openRecordset(QStringLiteral("Select * from strprofil order by profil_code"));
    // Assigning Rs1 replaces the recordset the grid was showing, so the bind has to follow each
    // reopening, here and in the handlers.
    DBGrid1->bind(Rs1);
    Rs2 = Db1.openRecordset(QStringLiteral("Select ") + kAccountColumns +
                            QStringLiteral(" from strparam order by par_login"));
    DBGrid2->bind(Rs2);
    Rs3 = Db1.openRecordset(QStringLiteral("Select * from strdroits order by droit_code"));
    DBGrid3->bind(Rs3);
    for (auto& pair : rights_) {
        // Each small grid shows the wording of its own right, at most the rows of strdroits that
        // carry its code; it is empty when the table has none.
        pair.rs = Db1.openRecordset(QStringLiteral("Select * from strdroits where droit_code = ?"),
                                    {pair.code});
        pair.grid->bind(pair.rs);
    }
}

// The choices come from the rows DBGrid1 shows at that moment, not from a new query, so the
// profile list must have been filled beforehand.
void QV_connexion::charge_profils() {
    Combo1->clear();
    // The "00000" at the start marks that nothing was chosen: cmdval_hab_Click() tests these five
    // characters. The entry has no "#", unlike the real ones, whose code stands before it.
    Combo1->addItem(QStringLiteral("00000 - Choisir un profil"));
    for (int row = 0; row < DBGrid1->rowCountShown(); ++row) {
        const QString code = DBGrid1->valueAt(row, QStringLiteral("profil_code")).toString();
        if (code == QLatin1String("ADMIN")) continue;
        Combo1->addItem(code + QStringLiteral(" # ") +
                        DBGrid1->valueAt(row, QStringLiteral("profil_lib")).toString());
    }
    Combo1->setCurrentIndex(0);
    Combo1->setEditText(Combo1->itemText(0));
}

void QV_connexion::charge_zones() {
    // This strparam is the parameter table of "mondrel.mdb", where the rows with cod_par "Z" are
    // the zones. The table of the same name in Db1 holds the accounts.
    Rs4 = Db2.openRecordset(
        QStringLiteral("select * from strparam where cod_par = ? order by num_par"),
        {QStringLiteral("Z")});
    Combo2->clear();
    // Unlike the "00000" of the profiles, this first entry is not refused at validation: "X" is
    // also the value stored for a profile without Droit 1.
    Combo2->addItem(QStringLiteral("X # Choisir une zone"));
    // moveFirst() is kept for a recordset that has rows; without any zone the box offers only its
    // first entry.
    if (Rs4.recordCount() > 0) {
        for (Rs4.moveFirst(); !Rs4.eof(); Rs4.moveNext())
            Combo2->addItem(Rs4.text(QStringLiteral("num_par")) + QStringLiteral(" # ") +
                            Rs4.text(QStringLiteral("lib_par")));
    }
    Combo2->setCurrentIndex(0);
    Combo2->setEditText(Combo2->itemText(0));
}

QString QV_connexion::yesNo(const RightPair& pair) const {
    return pair.yes->isChecked() ? QStringLiteral("O") : QStringLiteral("N");
}

void QV_connexion::cmdajout_hab_Click() {
    if (!authorised()) return;
    txt_login->clear();
    txt_pwd->clear();
    txt_lib->clear();
    txt_dossier->clear();
    txt_abr->clear();
    txt_chemin->setText(kv::gv().racine_user);
    Frame6->show();
    charge_profils();
}

// The checks run before anything is written, and each refusal returns with the frame still open
// and the entry kept, so that the user can correct it.
void QV_connexion::cmdval_hab_Click() {
    if (!authorised()) return;
    const QString choice = Combo1->currentText();
    // Has to come before the search for the code: the "00000" entry has no "#", and would
    // otherwise be reported as an error instead of a request to choose a profile.
    if (choice.left(5) == QLatin1String("00000")) {
        kv::ui::inform(msg::ChooseProfile);
        return;
    }
    const std::optional<QString> profile = rules::code_before_hash(choice);
    if (!profile) {
        kv::set_error(msg::NoCodeNumber, msg::no_code(choice));
        kv::aff_erreur();
        return;
    }
    // The private folder and the abbreviation end up in paths and file names.
    if (!rules::valid_user_folder(txt_dossier->text())) {
        kv::ui::inform(msg::BadFolder);
        return;
    }
    if (!rules::valid_abbreviation(txt_abr->text())) {
        kv::ui::inform(msg::BadAbbreviation);
        return;
    }
    // The new account gets its work folder and work databases, as the installer gives them.
    // The account and its folder together: a row the table refuses makes no folder, a
    // folder that cannot be made leaves no account.
    const kv::GlobalContext& g = kv::gv();
    // The insert goes first and the folder second. An exception from either leaves the
    // transaction, so the lists are not read again and the frame stays open with what was typed.
    kv::db::in_transaction(Db1, [&] {
        Db1.execute(QStringLiteral("insert into strparam (par_login, par_lib, par_pwd, "
                                   "par_dossier, par_abr, par_profil) values (?, ?, ?, ?, ?, ?)"),
                    {txt_login->text(), txt_lib->text(),
                     kv::secret::hash_password(txt_pwd->text()), txt_dossier->text(),
                     txt_abr->text(), *profile});
        kv::data::prepare_user_folder({g.chemin_app, g.chemin_data, g.racine_user}, txt_dossier->text());
    });
    aff_listes();
}

void QV_connexion::cmdabd_hab_Click() {
    Frame6->hide();
    aff_listes();
}

// The lambda holds what is particular to accounts: it refuses by returning nothing, after telling
// the user why, or gives the query that finds the row again.
void QV_connexion::CmdSupprime_hab_Click() {
    deleteChosen({DBGrid2, &Rs2, msg::ConfirmAccount, [this](int row) -> std::optional<RowQuery> {
                      // The grid's record index serves as the position in Rs2, which holds only as
                      // long as Rs2 is the recordset DBGrid2 is bound to.
                      Rs2.setAbsolutePosition(row);
                      const QString login = Rs2.text(QStringLiteral("par_login"));
                      // The account is the row itself: logins need not be unique.
                      const qint64 key = Rs2.rowId();
                      if (login == QLatin1String("admin")) {
                          kv::ui::inform(msg::CannotDelete);
                          return std::nullopt;
                      }
                      // Both conditions are needed: the row number picks one account among equal
                      // logins, and the login makes sure that this row still holds the account the
                      // user chose.
                      return RowQuery{QStringLiteral("Select ") + kAccountColumns +
                                          QStringLiteral(" from strparam where rowid = ? and par_login = ?"),
                                      {key, login}};
                  }});
}

void QV_connexion::cmdajout_profil_Click() {
    if (!authorised()) return;
    Frame11->show();
    txt_cod_profil->clear();
    txt_lib_profil->clear();
    for (auto& pair : rights_) pair.yes->setChecked(true);
    charge_zones();
}

void QV_connexion::cmdval_profil_Click() {
    if (!authorised()) return;
    // Done before the duplicate check, so that "abc" and "ABC" count as one code, and written back
    // to the box so that the user sees the code that will be stored. The deletion compares with
    // codes in capitals too.
    txt_cod_profil->setText(txt_cod_profil->text().toUpper());
    const QString code = txt_cod_profil->text();
    // The check goes through Rs1 and DBGrid1 on purpose of display: when the code is taken, the
    // grid shows the profile that has it, and stays on that row until aff_listes() runs.
    Rs1 = Db1.openRecordset(QStringLiteral("Select * from strprofil where profil_code = ?"),
                            {code});
    DBGrid1->bind(Rs1);
    if (!Rs1.eof()) {
        kv::ui::inform(msg::ProfileExists);
        return;
    }
    const QString choice = Combo2->currentText();
    const std::optional<QString> zone = rules::code_before_hash(choice);
    if (!zone) {
        kv::set_error(msg::NoCodeNumber, msg::no_code(choice));
        kv::aff_erreur();
        return;
    }
    // The first pair is Droit 1, the right that a zone restricts. With "Oui" and the zone text "03
    // # Nord", profil_d1 gets "O" and profil_d0 "03"; with "Non" they get "N" and "X", whatever
    // zone is chosen.
    const bool zoneRight = rights_[0].yes->isChecked();
    // The columns are not in numerical order: profil_d0 comes between profil_d4 and profil_d5, and
    // the values follow the same order. The pairs are counted from 0, so rights_[4] is Droit 5.
    Db1.execute(
        QStringLiteral("insert into strprofil (profil_code, profil_lib, profil_d1, profil_d2, "
                       "profil_d3, profil_d4, profil_d0, profil_d5, profil_d6) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {code, txt_lib_profil->text(), yesNo(rights_[0]), yesNo(rights_[1]),
         yesNo(rights_[2]), yesNo(rights_[3]), zoneRight ? *zone : QStringLiteral("X"),
         yesNo(rights_[4]), yesNo(rights_[5])});
    aff_listes();
}

void QV_connexion::cmdabd_profil_Click() {
    // Nothing is written before the validation, so abandoning only means hiding the frame and
    // showing the full lists again.
    aff_listes();
}

void QV_connexion::CmdSupprime_profil_Click() {
    deleteChosen({DBGrid1, &Rs1, msg::ConfirmProfile, [this](int row) -> std::optional<RowQuery> {
                      const QString code = DBGrid1->valueAt(row, QStringLiteral("profil_code")).toString();
                      // These two profiles are refused before any query, so neither grid changes.
                      if (code == QLatin1String("SUPER") || code == QLatin1String("ADMIN")) {
                          kv::ui::inform(msg::CannotDelete);
                          return std::nullopt;
                      }
                      // A profile that an account still has stays; the account list shows them.
                      Rs2 = Db1.openRecordset(QStringLiteral("Select ") + kAccountColumns +
                                                  QStringLiteral(" from strparam where par_profil = ?"),
                                              {code});
                      // On a refusal the account grid is left showing just the accounts that still
                      // have the profile, which tells the user which ones to deal with first.
                      DBGrid2->bind(Rs2);
                      if (!Rs2.eof()) {
                          kv::ui::inform(msg::ProfileInUse);
                          return std::nullopt;
                      }
                      return RowQuery{QStringLiteral("Select * from strprofil where profil_code = ?"), {code}};
                  }});
}

// The order matters: the right, the current row, the refusals particular to the list, the row read
// again, then the question. The user is thus asked only about a row that may be deleted and was
// still there a moment before.
void QV_connexion::deleteChosen(const DeletableList& list) {
    if (!authorised()) return;
    const int current = list.grid->currentRecord();
    if (current < 0) return;  // no current row: nothing to delete
    // Must be called before the recordset is replaced below, since the account list reads the
    // chosen row from it. An empty result needs no message here: the callback has already given
    // one.
    const std::optional<RowQuery> again = list.again(current);
    if (!again) return;
    // The row read again by its key: another workstation may have deleted it meanwhile.
    *list.rs = Db1.openRecordset(again->sql, again->params);
    // The grid now shows only the row about to be deleted, so the user sees what the question is
    // about.
    list.grid->bind(*list.rs);
    // No row came back: the list on screen no longer matches the database. The window is closed
    // rather than left working on it, and opening it again reads everything afresh.
    if (list.rs->eof()) {
        kv::ui::inform(msg::Problem);
        unload();
        return;
    }
    if (kv::ui::ask_yes_no(list.confirm)) {
        // deleteCurrent() acts on the current row, so the recordset is placed on the one just read
        // instead of relying on where binding it to the grid left it.
        list.rs->moveFirst();
        list.rs->deleteCurrent();
    }
    // Also runs when the answer is no, because the grid was narrowed to one row for the question
    // and has to get its full list back.
    aff_listes();
}

}  // namespace kv::shell
