#include "shell/QV_connexion.h"
#include "platform/ui/widgets.h"
#include "platform/ui/desktop.h"

#include "data/installation.h"

#include "platform/secret/password.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"
#include "shell/connexion_rules.h"
#include "shell/window_fit.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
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

std::vector<DataGrid::Column> rightColumns() {
    return {{QStringLiteral("droit_code"), QStringLiteral("code"), 0, false},
            {QStringLiteral("droit_lib"), QStringLiteral("libellé"), 0, false}};
}

DataGrid* makeGrid(const QString& name, std::vector<DataGrid::Column> columns, QWidget* parent) {
    auto* grid = new DataGrid(parent);
    grid->setObjectName(name);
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

}  // namespace

namespace kv::shell {

QV_connexion::QV_connexion(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("QV_connexion"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Gestion des Habilitations gérées par le logiciel"));
    build();

    if (!authorised()) return;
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

QV_connexion::~QV_connexion() {
    Rs1.close();
    Rs2.close();
    Rs3.close();
    Rs4.close();
    for (auto& pair : rights_) pair.rs.close();
    Db1.close();
    Db2.close();
}

void QV_connexion::setVisible(bool visible) {
    if (visible && refused_) return;
    QWidget::setVisible(visible);
}

bool QV_connexion::authorised() {
    if (rules::may_administer(kv::gv().user_profil)) return true;
    kv::ui::inform(msg::NoRight);
    unload();
    return false;
}

void QV_connexion::unload() {
    refused_ = true;
    for (DataGrid* grid : findChildren<DataGrid*>()) grid->clear();
    Rs1.close();
    Rs2.close();
    Rs3.close();
    Rs4.close();
    for (auto& pair : rights_) pair.rs.close();
    Db1.close();
    Db2.close();
    close();
}

void QV_connexion::build() {
    auto* root = new QVBoxLayout(this);

    // The three lists.
    auto* lists = new QHBoxLayout;
    root->addLayout(lists);

    auto* profiles = new QGroupBox(QStringLiteral("Les Profils"), this);
    auto* profilesLayout = new QVBoxLayout(profiles);
    DBGrid1 = makeGrid(QStringLiteral("DBGrid1"),
                       {{QStringLiteral("profil_code"), QStringLiteral("code"), 0, false},
                        {QStringLiteral("profil_lib"), QStringLiteral("libellé"), 0, false},
                        {QStringLiteral("profil_d1"), QStringLiteral("Droit 1"), 0, false},
                        {QStringLiteral("profil_d0"), QStringLiteral("restriction Droit 1"), 0, false},
                        {QStringLiteral("profil_d2"), QStringLiteral("Droit 2"), 0, false},
                        {QStringLiteral("profil_d3"), QStringLiteral("Droit 3"), 0, false},
                        {QStringLiteral("profil_d4"), QStringLiteral("Droit 4"), 0, false},
                        {QStringLiteral("profil_d5"), QStringLiteral("Droit 5"), 0, false},
                        {QStringLiteral("profil_d6"), QStringLiteral("Droit 6"), 0, false}},
                       profiles);
    profilesLayout->addWidget(DBGrid1);
    auto* profileButtons = new QGridLayout;
    auto* cmdajout_profil = makeImage(QStringLiteral("cmdajout_profil"),
                                      kv::ui::Picture::Add,
                                      QStringLiteral("Ajout d'un profil"), profiles);
    auto* CmdSupprime_profil = new QPushButton(QStringLiteral("Suppression d'un profil"), profiles);
    CmdSupprime_profil->setObjectName(QStringLiteral("CmdSupprime_profil"));
    profileButtons->addWidget(cmdajout_profil, 0, 0);
    profileButtons->addWidget(new QLabel(QStringLiteral("Ajout d'un profil"), profiles), 0, 1);
    profileButtons->addWidget(CmdSupprime_profil, 0, 2);
    profilesLayout->addLayout(profileButtons);
    lists->addWidget(profiles, 3);

    auto* accounts =
        new QGroupBox(QStringLiteral("Les Habilitations : les identifiants et mots de passe"), this);
    auto* accountsLayout = new QVBoxLayout(accounts);
    DBGrid2 = makeGrid(QStringLiteral("DBGrid2"),
                       {{QStringLiteral("par_login"), QStringLiteral("Identifiant"), 0, false},
                        {QStringLiteral("par_lib"), QStringLiteral("Nom de l'utilisateur"), 0, false},
                        {QStringLiteral("par_dossier"), QStringLiteral("Dossier privé"), 0, false},
                        {QStringLiteral("par_abr"), QStringLiteral("Abréviation"), 0, false},
                        {QStringLiteral("par_profil"), QStringLiteral("le profil"), 0, false}},
                       accounts);
    accountsLayout->addWidget(DBGrid2);
    auto* accountButtons = new QGridLayout;
    auto* cmdajout_hab = makeImage(QStringLiteral("cmdajout_hab"), kv::ui::Picture::AddUser,
                                   QStringLiteral("Ajout d'une habilitation"), accounts);
    auto* CmdSupprime_hab =
        new QPushButton(QStringLiteral("Suppression d'une habilitation"), accounts);
    CmdSupprime_hab->setObjectName(QStringLiteral("CmdSupprime_hab"));
    accountButtons->addWidget(cmdajout_hab, 0, 0);
    accountButtons->addWidget(new QLabel(QStringLiteral("Ajout d'une habilitation"), accounts), 0, 1);
    accountButtons->addWidget(CmdSupprime_hab, 0, 2);
    accountsLayout->addLayout(accountButtons);
    lists->addWidget(accounts, 3);

    auto* rights = new QGroupBox(QStringLiteral("Les droits "), this);
    auto* rightsLayout = new QVBoxLayout(rights);
    DBGrid3 = makeGrid(QStringLiteral("DBGrid3"), rightColumns(), rights);
    rightsLayout->addWidget(DBGrid3);
    auto* support = new QLabel(
        QStringLiteral("De nouveaux droits pourront être paramétrés par le service support"), rights);
    support->setWordWrap(true);
    rightsLayout->addWidget(support);
    lists->addWidget(rights, 2);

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
    txt_chemin->setEnabled(false);
    txt_dossier = ui::make_edit(QStringLiteral("txt_dossier"), 20, Frame6);
    txt_abr = ui::make_edit(QStringLiteral("txt_abr"), 3, Frame6);
    // The boxes take at most what their fields hold (the password is stored as its hash).
    for (auto [box, field] : {std::pair{txt_login, "par_login"}, {txt_lib, "par_lib"},
                              {txt_dossier, "par_dossier"}, {txt_abr, "par_abr"}})
        kv::bind_box(box, QStringLiteral("strparam"), QLatin1String(field));
    Combo1 = new QComboBox(Frame6);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    auto* folder = new QHBoxLayout;
    folder->addWidget(txt_chemin, 2);
    folder->addWidget(txt_dossier, 1);
    int row = 0;
    accountForm->addWidget(new QLabel(QStringLiteral("Identifiant :"), Frame6), row, 0);
    accountForm->addWidget(txt_login, row++, 1);
    accountForm->addWidget(new QLabel(QStringLiteral("Mot de passe :"), Frame6), row, 0);
    accountForm->addWidget(txt_pwd, row++, 1);
    accountForm->addWidget(new QLabel(QStringLiteral("Nom de l'utilisateur :"), Frame6), row, 0);
    accountForm->addWidget(txt_lib, row++, 1);
    accountForm->addWidget(new QLabel(QStringLiteral("Dossier privé :"), Frame6), row, 0);
    accountForm->addLayout(folder, row++, 1);
    accountForm->addWidget(new QLabel(QStringLiteral("Abréviation :"), Frame6), row, 0);
    accountForm->addWidget(txt_abr, row++, 1);
    accountForm->addWidget(new QLabel(QStringLiteral("Profil associé :"), Frame6), row, 0);
    accountForm->addWidget(Combo1, row++, 1);
    auto* accountActions = new QHBoxLayout;
    auto* cmdval_hab = makeImage(QStringLiteral("cmdval_hab"), kv::ui::Picture::Validate,
                                 QStringLiteral("Valider"), Frame6);
    auto* cmdabd_hab = makeImage(QStringLiteral("cmdabd_hab"), kv::ui::Picture::Cancel,
                                 QStringLiteral("Abandonner"), Frame6);
    accountActions->addStretch();
    accountActions->addWidget(cmdval_hab);
    accountActions->addWidget(cmdabd_hab);
    accountForm->addLayout(accountActions, row, 0, 1, 2);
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
    profileForm->addWidget(new QLabel(QStringLiteral("Code du profil :"), Frame11), 0, 0);
    profileForm->addWidget(txt_cod_profil, 0, 1);
    profileForm->addWidget(new QLabel(QStringLiteral("Libellé :"), Frame11), 1, 0);
    profileForm->addWidget(txt_lib_profil, 1, 1);
    profileForm->addWidget(new QLabel(QStringLiteral("Restriction à la zone :"), Frame11), 2, 0);
    profileForm->addWidget(Combo2, 2, 1);
    auto* rightFrames = new QGridLayout;
    const int numbers[6] = {7, 8, 9, 10, 13, 14};
    for (int i = 0; i < 6; ++i) {
        RightPair& pair = rights_[i];
        pair.code = QStringLiteral("D%1").arg(i + 1);
        auto* frame = new QGroupBox(Frame11);
        auto* layout = new QHBoxLayout(frame);
        pair.yes = new QRadioButton(QStringLiteral("Oui"), frame);
        pair.yes->setObjectName(QStringLiteral("Option%1_0").arg(numbers[i]));
        pair.no = new QRadioButton(QStringLiteral("Non"), frame);
        pair.no->setObjectName(QStringLiteral("Option%1_1").arg(numbers[i]));
        pair.yes->setChecked(true);
        pair.grid = makeGrid(QStringLiteral("DBGrid%1").arg(numbers[i]), rightColumns(), frame);
        pair.grid->setMaximumHeight(60);
        layout->addWidget(pair.yes);
        layout->addWidget(pair.no);
        layout->addWidget(pair.grid, 1);
        rightFrames->addWidget(frame, i / 2, i % 2);
    }
    profileForm->addLayout(rightFrames, 3, 0, 1, 2);
    auto* profileActions = new QHBoxLayout;
    auto* cmdval_profil = makeImage(QStringLiteral("cmdval_profil"), kv::ui::Picture::Validate,
                                    QStringLiteral("Valider"), Frame11);
    auto* cmdabd_profil = makeImage(QStringLiteral("cmdabd_profil"), kv::ui::Picture::Cancel,
                                    QStringLiteral("Abandonner"), Frame11);
    profileActions->addStretch();
    profileActions->addWidget(cmdval_profil);
    profileActions->addWidget(cmdabd_profil);
    profileForm->addLayout(profileActions, 4, 0, 1, 2);
    entries->addWidget(Frame11, 2);

    Frame6->hide();
    Frame11->hide();

    connect(cmdajout_hab, &QAbstractButton::clicked, this, &QV_connexion::cmdajout_hab_Click);
    connect(cmdval_hab, &QAbstractButton::clicked, this, &QV_connexion::cmdval_hab_Click);
    connect(cmdabd_hab, &QAbstractButton::clicked, this, &QV_connexion::cmdabd_hab_Click);
    connect(CmdSupprime_hab, &QAbstractButton::clicked, this, &QV_connexion::CmdSupprime_hab_Click);
    connect(cmdajout_profil, &QAbstractButton::clicked, this, &QV_connexion::cmdajout_profil_Click);
    connect(cmdval_profil, &QAbstractButton::clicked, this, &QV_connexion::cmdval_profil_Click);
    connect(cmdabd_profil, &QAbstractButton::clicked, this, &QV_connexion::cmdabd_profil_Click);
    connect(CmdSupprime_profil, &QAbstractButton::clicked, this,
            &QV_connexion::CmdSupprime_profil_Click);
}

void QV_connexion::aff_listes() {
    Frame6->hide();
    Frame11->hide();
    Rs1 = Db1.openRecordset(QStringLiteral("Select * from strprofil order by profil_code"));
    DBGrid1->bind(Rs1);
    Rs2 = Db1.openRecordset(QStringLiteral("Select ") + kAccountColumns +
                            QStringLiteral(" from strparam order by par_login"));
    DBGrid2->bind(Rs2);
    Rs3 = Db1.openRecordset(QStringLiteral("Select * from strdroits order by droit_code"));
    DBGrid3->bind(Rs3);
    for (auto& pair : rights_) {
        pair.rs = Db1.openRecordset(QStringLiteral("Select * from strdroits where droit_code = ?"),
                                    {pair.code});
        pair.grid->bind(pair.rs);
    }
}

void QV_connexion::charge_profils() {
    Combo1->clear();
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
    Rs4 = Db2.openRecordset(
        QStringLiteral("select * from strparam where cod_par = ? order by num_par"),
        {QStringLiteral("Z")});
    Combo2->clear();
    Combo2->addItem(QStringLiteral("X # Choisir une zone"));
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
    try {
        if (!authorised()) return;
        txt_login->clear();
        txt_pwd->clear();
        txt_lib->clear();
        txt_dossier->clear();
        txt_abr->clear();
        txt_chemin->setText(kv::gv().racine_user);
        Frame6->show();
        charge_profils();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

void QV_connexion::cmdval_hab_Click() {
    try {
        if (!authorised()) return;
        const QString choice = Combo1->currentText();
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
        kv::db::in_transaction(Db1, [&] {
            Db1.execute(QStringLiteral("insert into strparam (par_login, par_lib, par_pwd, "
                                       "par_dossier, par_abr, par_profil) values (?, ?, ?, ?, ?, ?)"),
                        {txt_login->text(), txt_lib->text(),
                         kv::secret::hash_password(txt_pwd->text()), txt_dossier->text(),
                         txt_abr->text(), *profile});
            kv::data::prepare_user_folder({g.chemin_app, g.chemin_data, g.racine_user}, txt_dossier->text());
        });
        aff_listes();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

void QV_connexion::cmdabd_hab_Click() {
    try {
        Frame6->hide();
        aff_listes();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

void QV_connexion::CmdSupprime_hab_Click() {
    try {
        if (!authorised()) return;
        const int current = DBGrid2->currentRecord();
        if (current < 0) return;  // no current row: nothing to delete
        Rs2.setAbsolutePosition(current);
        const QString login = Rs2.text(QStringLiteral("par_login"));
        // The account is the row itself: logins need not be unique.
        const qint64 key = Rs2.rowId();
        if (login == QLatin1String("admin")) {
            kv::ui::inform(msg::CannotDelete);
            return;
        }
        Rs2 = Db1.openRecordset(QStringLiteral("Select ") + kAccountColumns +
                                    QStringLiteral(" from strparam where rowid = ? and par_login = ?"),
                                {key, login});
        DBGrid2->bind(Rs2);
        if (Rs2.eof()) {
            kv::ui::inform(msg::Problem);
            unload();
            return;
        }
        if (kv::ui::ask_yes_no(msg::ConfirmAccount)) {
            Rs2.moveFirst();
            Rs2.deleteCurrent();
        }
        aff_listes();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

void QV_connexion::cmdajout_profil_Click() {
    try {
        if (!authorised()) return;
        Frame11->show();
        txt_cod_profil->clear();
        txt_lib_profil->clear();
        for (auto& pair : rights_) pair.yes->setChecked(true);
        charge_zones();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

void QV_connexion::cmdval_profil_Click() {
    try {
        if (!authorised()) return;
        txt_cod_profil->setText(txt_cod_profil->text().toUpper());
        const QString code = txt_cod_profil->text();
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
        const bool zoneRight = rights_[0].yes->isChecked();
        Db1.execute(
            QStringLiteral("insert into strprofil (profil_code, profil_lib, profil_d1, profil_d2, "
                           "profil_d3, profil_d4, profil_d0, profil_d5, profil_d6) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {code, txt_lib_profil->text(), yesNo(rights_[0]), yesNo(rights_[1]),
             yesNo(rights_[2]), yesNo(rights_[3]), zoneRight ? *zone : QStringLiteral("X"),
             yesNo(rights_[4]), yesNo(rights_[5])});
        aff_listes();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

void QV_connexion::cmdabd_profil_Click() {
    try {
        aff_listes();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

void QV_connexion::CmdSupprime_profil_Click() {
    try {
        if (!authorised()) return;
        const int current = DBGrid1->currentRecord();
        if (current < 0) return;  // no current row: nothing to delete
        const QString code = DBGrid1->valueAt(current, QStringLiteral("profil_code")).toString();
        if (code == QLatin1String("SUPER") || code == QLatin1String("ADMIN")) {
            kv::ui::inform(msg::CannotDelete);
            return;
        }
        Rs2 = Db1.openRecordset(QStringLiteral("Select ") + kAccountColumns +
                                    QStringLiteral(" from strparam where par_profil = ?"),
                                {code});
        DBGrid2->bind(Rs2);
        if (!Rs2.eof()) {
            kv::ui::inform(msg::ProfileInUse);
            return;
        }
        Rs1 = Db1.openRecordset(QStringLiteral("Select * from strprofil where profil_code = ?"),
                                {code});
        DBGrid1->bind(Rs1);
        if (Rs1.eof()) {
            kv::ui::inform(msg::Problem);
            unload();
            return;
        }
        if (kv::ui::ask_yes_no(msg::ConfirmProfile)) {
            Rs1.moveFirst();
            Rs1.deleteCurrent();
        }
        aff_listes();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

}  // namespace kv::shell
