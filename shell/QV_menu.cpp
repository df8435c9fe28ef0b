/*
 * Runs the main window from start-up to sign-in: it checks the installation, lets the operator
 * pick a company, opens that company and unlocks the menus for the signed-in user. The constructor
 * calls load(), which goes to ouverture_societe() at once when there is no company list; otherwise
 * a chosen row leads there through controle_acces(). openCompany() then upgrades and reads the
 * company, and connexion() handles the login. Folders and the user's profile travel between these
 * steps in the shared gv() context, so the order of the steps matters. A refusal that cannot be
 * retried goes through fail(), which tells the operator and ends the program.
 */
#include "shell/QV_menu.h"

#include "data/installation.h"
#include "data/settings.h"
#include "data/upgrade.h"
#include "data/upkeep.h"
#include "platform/db/db.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"
#include "shell/company.h"
#include "shell/connexion_rules.h"
#include "shell/menu_tree.h"
#include "shell/signin.h"
#include "shell/window_registry.h"
#include "shell/window_fit.h"
#include "shell/workstations.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QSysInfo>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace kv::shell {
namespace {

// A function-local static is built at the first call, so a routine registered while other static
// objects are still being initialised finds the map ready.
std::map<QString, MainRoutine>& routines() {
    static std::map<QString, MainRoutine> r;
    return r;
}

const QString kTitle = QStringLiteral("Korvalis - LOGICIEL DE TRACABILITE");

// The company list: kept open only while the operator chooses.
struct CompanyList {
    // Members are destroyed in reverse order: the rows go before the database they were opened
    // from. Keep this order.
    db::Database database;
    db::Recordset rows;
};
// Keyed by window. An entry is added at the end of a successful load() and erased once access is
// granted, or by the window's destructor at the latest.
std::map<const QV_menu*, CompanyList>& company_lists() {
    static std::map<const QV_menu*, CompanyList> lists;
    return lists;
}

// The lines of a marker's runs that need every other workstation closed (this process's own
// and stale ones left out).
std::vector<db::MarkerHolder> runs_needing_every_desk_closed(const QString& database) {
    std::vector<db::MarkerHolder> runs;
    for (db::MarkerHolder& h : db::marker_holders(database))
        if (h.everyDeskClosed) runs.push_back(std::move(h));
    return runs;
}

// The refusal of the opening, each run named with its workstation, its process and its age.
QString run_refusal(const std::vector<db::MarkerHolder>& runs) {
    // Each holder is copied because its run name is taken out before described_holder() sees it;
    // the caller's vector keeps its names. The two-argument arg() fills both places in one pass,
    // so a "%2" inside a run name is not taken for a placeholder.
    QStringList named;
    for (db::MarkerHolder h : runs) {
        const QString run = std::exchange(h.run, QString());
        named << QStringLiteral("%1 est en cours au poste %2").arg(run, data::described_holder(h));
    }
    return QStringLiteral("La société ne peut pas être ouverte maintenant : %1 et demande que tous les autres postes "
                          "soient fermés. Attendez la fin de ce traitement, puis rouvrez la société.")
        .arg(named.join(QStringLiteral(", ")));
}

}  // namespace

// Registering an entry a second time replaces the earlier routine. runRoutine() looks the routine
// up by the same entry name.
void register_main_routine(const QString& entry, MainRoutine routine) {
    routines()[entry] = std::move(routine);
}

// load() may already have ended the program through fail(); the window is then not fitted to the
// screen.
QV_menu::QV_menu(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), programFolder_(QDir::cleanPath(programFolder)) {
    setObjectName(QStringLiteral("QV_menu"));
    buildWindow();
    load();
    if (!ended_) fit_window(this);
}

// An entry left behind would keep the company list open, and a later window created at the same
// address would find it as its own.
QV_menu::~QV_menu() { company_lists().erase(this); }

void QV_menu::buildWindow() {
    setWindowTitle(kTitle);
    build_main_menu(menuBar());

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    logo_ = new QLabel(central);
    logo_->setObjectName(QStringLiteral("Imglogo"));
    logo_->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo_);

    frameCompanies_ = new QGroupBox(QStringLiteral("LES DIFFERENTES SOCIETES"), central);
    frameCompanies_->setObjectName(QStringLiteral("Frame6"));
    auto* companyLayout = new QVBoxLayout(frameCompanies_);
    grid_ = new ui::DataGrid(frameCompanies_);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    // The names are fields of strsociete. chooseCompanyRow() reads soc_chemin by the name given
    // here, and also soc_mot, which has no column in the grid.
    grid_->setColumns({{QStringLiteral("soc_nom"), QStringLiteral("Intitulé de la société"), 300, false},
                       {QStringLiteral("soc_chemin"), QStringLiteral("chemin access aux données"), 300, false},
                       {QStringLiteral("soc_utilisateur"), QStringLiteral("nom dossier"), 150, false}});
    companyLayout->addWidget(grid_);
    connect(grid_, &ui::DataGrid::rowActivated, this, &QV_menu::chooseCompanyRow);
    layout->addWidget(frameCompanies_);

    frameLogin_ = new QGroupBox(QStringLiteral("Identification"), central);
    frameLogin_->setObjectName(QStringLiteral("Frame4"));
    auto* loginLayout = new QHBoxLayout(frameLogin_);
    auto* lblLogin = new QLabel(QStringLiteral("Login"), frameLogin_);
    txtLogin_ = new QLineEdit(frameLogin_);
    txtLogin_->setObjectName(QStringLiteral("txt_login"));
    txtLogin_->setMaxLength(10);
    auto* lblPwd = new QLabel(QStringLiteral("Mot de passe"), frameLogin_);
    txtPwd_ = new QLineEdit(frameLogin_);
    txtPwd_->setObjectName(QStringLiteral("txt_pwd"));
    txtPwd_->setMaxLength(10);
    txtPwd_->setEchoMode(QLineEdit::Password);
    cmdLogin_ = new QPushButton(frameLogin_);
    cmdLogin_->setObjectName(QStringLiteral("Cmdok_login"));
    cmdLogin_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    cmdLogin_->setAccessibleName(QStringLiteral("Valider"));
    loginLayout->addWidget(lblLogin);
    loginLayout->addWidget(txtLogin_);
    loginLayout->addWidget(lblPwd);
    loginLayout->addWidget(txtPwd_);
    loginLayout->addWidget(cmdLogin_);
    connect(cmdLogin_, &QPushButton::clicked, this, &QV_menu::connexion);
    // Return in the password field clicks the button, so both ways of signing in go through
    // connexion().
    connect(txtPwd_, &QLineEdit::returnPressed, cmdLogin_, &QPushButton::click);
    layout->addWidget(frameLogin_, 0, Qt::AlignHCenter);

    frameChooser_ = new QGroupBox(QStringLiteral("DORANEL DIFFUSION"), central);
    frameChooser_->setObjectName(QStringLiteral("Frame2"));
    auto* chooserLayout = new QVBoxLayout(frameChooser_);
    option0_ = new QRadioButton(QStringLiteral("Factures Articles Non Suivis"), frameChooser_);
    option0_->setObjectName(QStringLiteral("Option1_0"));
    // Radio buttons with the same parent exclude each other, so one is checked from the start and
    // invoiceChooserOption() can test option0_ alone: 0 when it is checked, 1 otherwise.
    option0_->setChecked(true);
    option1_ = new QRadioButton(QStringLiteral("Factures Produits Suivis"), frameChooser_);
    option1_->setObjectName(QStringLiteral("Option1_1"));
    auto* cmdok = new QPushButton(QStringLiteral("&Ok"), frameChooser_);
    cmdok->setObjectName(QStringLiteral("cmdok"));
    auto* cmdnonok = new QPushButton(QStringLiteral("&Abandon"), frameChooser_);
    cmdnonok->setObjectName(QStringLiteral("cmdnonok"));
    chooserLayout->addWidget(option0_);
    chooserLayout->addWidget(option1_);
    auto* chooserButtons = new QHBoxLayout;
    chooserButtons->addWidget(cmdok);
    chooserButtons->addWidget(cmdnonok);
    chooserLayout->addLayout(chooserButtons);
    connect(cmdok, &QPushButton::clicked, this, [this] { invoice_chooser_ok(this); });
    connect(cmdnonok, &QPushButton::clicked, this, [this] { invoice_chooser_cancel(this); });
    layout->addWidget(frameChooser_, 0, Qt::AlignHCenter);
    // Both stay hidden until needed: the chooser until showInvoiceChooser(), the logo until
    // openCompany() finds an image for the firm.
    frameChooser_->hide();
    logo_->hide();

    layout->addStretch();
    setCentralWidget(central);
    connect_menu_dispatch(this, this);
}

// Menus are disabled and both frames hidden first, so nothing can be started while the checks run.
// Each check that fails calls fail() and returns; the path ends either with the company list on
// show or in ouverture_societe().
void QV_menu::load() {
    disable_menus_at_load(this);
    frameCompanies_->hide();
    frameLogin_->hide();

    GlobalContext& g = gv();
    g.chemin_app = programFolder_;

    const QDir program(programFolder_);
    // Each start-up file names its folder relative to the installation or as an absolute path;
    // a damaged file, or a folder it names that is not there, is said before anything is opened.
    QString problem;
    if (const QString refusal = data::settings_file_refusal(programFolder_); !refusal.isEmpty()) {
        fail(refusal);
        return;
    }
    const QString dataLine = data::read_startup_line(programFolder_, QStringLiteral("chemin_data.txt"), &problem);
    if (dataLine.isEmpty()) {
        fail(problem + QStringLiteral("\r\nLe dossier des données de la société est inconnu."));
        return;
    }
    const QString userLine = data::read_startup_line(programFolder_, QStringLiteral("chemin_user.txt"), &problem);
    if (userLine.isEmpty()) {
        fail(problem + QStringLiteral("\r\nLe dossier des utilisateurs est inconnu."));
        return;
    }
    g.chemin_data = data::startup_folder(programFolder_, dataLine);
    // The text closes one quotation and opens another, so it has to be placed between « and ».
    // With dataLine "base" the result reads « base », nommé par le fichier « chemin_data.txt ».
    dataNamed_ = QStringLiteral("%1 », nommé par le fichier « chemin_data.txt").arg(dataLine);
    g.chemin_user = data::startup_folder(programFolder_, userLine);
    g.racine_user = g.chemin_user;
    // Only the user folder is tested for existence here. The data folder may still be replaced by
    // the choice of a company, so its test waits for ouverture_societe().
    if (!QFileInfo(g.racine_user).isDir()) {
        fail(QStringLiteral("Le dossier des utilisateurs « %1 », nommé par le fichier « chemin_user.txt », n'existe pas : "
                            "le programme ne démarre pas.")
                 .arg(userLine));
        return;
    }
    // The program folder holds databases every workstation writes: checked before any is read.
    // So does the root of the user folders (each user's work databases and zone files).
    for (const auto& [folder, which] : {std::pair{programFolder_, db::SharedFolder::Program},
                                        std::pair{g.racine_user, db::SharedFolder::Users}}) {
        const QString lockless = db::lockless_share_refusal(folder, which);
        if (!lockless.isEmpty()) {
            fail(lockless);
            return;
        }
    }
    // Where a commit over several files may have left its master journal.
    db::set_company_folders({programFolder_, g.chemin_data, g.racine_user});

    const QString companyFile = program.filePath(QStringLiteral("societe.mdb"));
    // Without a company list there is nothing to choose: the folder from chemin_data.txt is the
    // company's, and neither the row choice nor controle_acces() takes place.
    if (!QFileInfo::exists(companyFile)) {
        ouverture_societe();
        return;
    }

    // While the list is on show the data folder is the program folder, where societe.mdb lies;
    // chooseCompanyRow() puts the company's own folder in its place.
    g.chemin_data = programFolder_ + QLatin1Char('/');
    try {
        data::roll_back_interrupted_writes(programFolder_);  // before the list is read read-only
    } catch (const db::DbError& e) {
        fail(e.text());
        return;
    }
    try {
        // Local until everything has succeeded: a missing table or a DbError drops it on the way
        // out, and company_lists() receives only a list that is already bound to the grid.
        CompanyList list;
        list.database = db::Database::open(companyFile, db::OpenMode::ReadOnly);
        if (!list.database.hasTable(QStringLiteral("strsociete"))) {
            fail(QStringLiteral("La liste des sociétés « %1 » ne contient pas la table des sociétés.")
                     .arg(companyFile));
            return;
        }
        list.rows = list.database.openRecordset(QStringLiteral("select * from strsociete"));
        grid_->bind(list.rows);
        company_lists()[this] = std::move(list);
    } catch (const db::DbError& e) {
        fail(QStringLiteral("Impossible de lire la liste des sociétés « %1 » :\r\n%2").arg(companyFile, e.text()));
        return;
    }
    setWindowTitle(kTitle + QStringLiteral("   "));
    frameCompanies_->show();
}

void QV_menu::chooseCompanyRow(int row) {
    // companyChosen_ keeps a second activation, such as a repeated double click, from opening a
    // company twice. isHidden() tells whether the frame itself was hidden, and does not depend on
    // the main window being on screen yet.
    if (companyChosen_ || frameCompanies_->isHidden()) return;
    if (row < 0 || row >= grid_->rowCountShown()) return;
    const QString path = grid_->valueAt(row, QStringLiteral("soc_chemin")).toString().trimmed();
    // Left before companyChosen_ is set, so the operator can still pick another row.
    if (path.isEmpty()) {
        ui::inform(QStringLiteral("Le chemin d'accès aux données de cette société n'est pas renseigné."));
        return;
    }
    GlobalContext& g = gv();
    g.chemin_data = data::startup_folder(programFolder_, path);
    dataNamed_ = QStringLiteral("%1 », nommé par la liste des sociétés « societe.mdb").arg(path);
    g.cod_dossier = grid_->valueAt(row, QStringLiteral("soc_mot")).toString();
    companyChosen_ = true;
    controle_acces();
}

void QV_menu::controle_acces() {
    GlobalContext& g = gv();
    if (access_granted(programFolder_, g.cod_dossier)) {
        // The grid lets go of its rows before the list is erased, and both happen before the
        // opening, which undoes interrupted writes in the program folder and passes that folder to
        // the structure upgrade.
        grid_->clear();
        company_lists().erase(this);
        ouverture_societe();
        frameCompanies_->hide();
    } else {
        ui::inform(QStringLiteral(" Mot de Passe Incorrect"));
        frameCompanies_->hide();
    }
}

// Reached from load() when there is no list, or from controle_acces() once access is granted;
// g.chemin_data must already name the company's folder. The checks go from the folder, to its
// locking, to unfinished writes, to the zone files, and only then is openCompany() called.
void QV_menu::ouverture_societe() {
    GlobalContext& g = gv();
    frameLogin_->show();

    // A data folder that is not there, or a damaged database in it, is said before anything of
    // the company is opened or upgraded.
    if (const QString refusal = data::company_folder_refusal(g.chemin_data, dataNamed_); !refusal.isEmpty()) {
        fail(refusal);
        return;
    }
    const QString lockless = db::lockless_share_refusal(g.chemin_data);
    if (!lockless.isEmpty()) {
        fail(lockless);
        return;
    }
    // Set again because g.chemin_data may have changed since load(). It has to precede the
    // rollbacks below, which may need a master journal lying in any of these folders.
    db::set_company_folders({g.chemin_data, programFolder_, g.racine_user});

    // From here on, every way out puts the default pointer back before it shows a message; a new
    // early return must do the same.
    ui::busy_pointer();
    try {
        // A write a crash left unfinished is undone before any file of the company is opened
        // read-only (such an open cannot undo it and fails).
        data::roll_back_interrupted_writes(g.chemin_data);
        data::roll_back_interrupted_writes(programFolder_);
    } catch (const db::DbError& e) {
        ui::default_pointer();
        // When who_must_reopen() has something to say, it is added on a line of its own below the
        // database's message.
        const QString who = who_must_reopen(g.chemin_data);
        fail(who.isEmpty() ? e.text() : e.text() + QStringLiteral("\r\n") + who);
        return;
    }
    try {
        if (const QString refusal = data::zone_files_refusal(g.chemin_data, dataNamed_); !refusal.isEmpty()) {
            ui::default_pointer();
            fail(refusal);
            return;
        }
    } catch (const db::DbError& e) {
        ui::default_pointer();
        fail(e.text());
        return;
    }
    // The result is not needed: on return the login is ready, the opening waits for an
    // administrator, or the program has ended.
    openCompany(true);
}

// Returns true only when the company is open and its settings are read. On false, either the
// program has ended or, with mayWait, awaitingClearance_ is set and the login stays usable.
// clearStoppedRun() passes false, so the waiting happens at most once.
bool QV_menu::openCompany(bool mayWait) {
    GlobalContext& g = gv();
    // A run at another workstation that needs every workstation closed (phase 1 of the staged
    // migration) refuses this opening while it lasts. This workstation's line in the marker, put
    // there first and kept until the opening is done, shows it to such a run begun meanwhile.
    const QString master = g.chemin_data + QStringLiteral("mondrel.mdb");
    // The object needs a name: an unnamed temporary would be destroyed at the end of this
    // statement and take the line away before the upgrade. Reading the runs before adding the line
    // would leave a moment in which a run could begin without either side seeing the other.
    const db::MarkerPresence presence(master);
    if (const std::vector<db::MarkerHolder> runs = runs_needing_every_desk_closed(master); !runs.empty()) {
        ui::default_pointer();
        const QString refusal = run_refusal(runs);
        // A process of this workstation that is gone holds nothing (its line is not read): only a
        // workstation that does not answer here may have stopped without finishing.
        const bool elsewhere = std::any_of(runs.begin(), runs.end(), [](const db::MarkerHolder& h) {
            // Host names are compared without regard to case: on BUREAU1, a run marked "bureau1"
            // counts as this workstation's own. If all runs are local, the opening is refused
            // outright; a single one from POSTE2 is enough to allow the wait.
            return h.host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) != 0;
        });
        if (mayWait && elsewhere) {
            // Neither the upgrade nor the settings have run at this point. connexion() sees the
            // flag after a valid sign-in and resumes the opening through clearStoppedRun().
            awaitingClearance_ = true;
            ui::inform(refusal + QStringLiteral(" Si ce poste s'est arrêté sans finir ce traitement, un administrateur "
                                                "peut effacer sa marque en se connectant ici."));
            return false;
        }
        fail(refusal);
        return false;
    }
    QStringList upgraded;
    try {
        upgraded = data::maj_structure(g.chemin_data, programFolder_);
    } catch (const std::exception& e) {
        ui::default_pointer();
        // Failures other than database errors are caught too. The cast gives null for those, and
        // the text then comes from what(), read as UTF-8.
        const auto* dbError = dynamic_cast<const db::DbError*>(&e);
        fail(QStringLiteral("La mise à jour de la structure des bases de la société a échoué :\r\n%1")
                 .arg(dbError ? dbError->text() : QString::fromUtf8(e.what())));
        return false;
    }
    ui::default_pointer();
    // The databases this version added to an older company are named once, at the opening that
    // made them.
    if (!upgraded.isEmpty()) ui::inform(upgraded.join(QStringLiteral("\r\n")));

    QString problem;
    // Read after maj_structure(), so the settings come from databases whose structure is already
    // up to date.
    if (!read_company_settings(&problem)) {
        fail(problem);
        return false;
    }

    frameChooser_->hide();
    logo_->hide();
    g.chemin_app = programFolder_;
    const QString image = replace_firm_letterheads(programFolder_, g.nom_ste);
    if (!image.isEmpty()) {
        logo_->setPixmap(QPixmap(image));
        logo_->show();
    }
    init_feuille(this, QStringLiteral("Korvalis - LOGICIEL DE TRACABILITE : ") + g.nom_ste, 0);
    // Also happens in the middle of a sign-in, when connexion() reaches this through
    // clearStoppedRun().
    txtLogin_->clear();
    txtPwd_->clear();
    return true;
}

// Resumes an opening that was put off. The marker is read again because the run may have finished
// in the meantime; with no run left, any profile goes straight on to openCompany(). With a run
// left, an administrator is offered to clear it and any other profile ends the program. It relies
// on g.user_profil, so it may be called only after a successful sign_in().
bool QV_menu::clearStoppedRun() {
    awaitingClearance_ = false;
    const GlobalContext& g = gv();
    const QString master = g.chemin_data + QStringLiteral("mondrel.mdb");
    const std::vector<db::MarkerHolder> runs = runs_needing_every_desk_closed(master);
    if (!runs.empty() && !shell::connexion::may_administer(g.user_profil)) {
        fail(run_refusal(runs) + QStringLiteral(" Seul un administrateur peut effacer la marque d'un poste arrêté sans "
                                                "finir ce traitement."));
        return false;
    }
    if (!runs.empty()) data::offer_to_clear_workstations(g.chemin_data, runs, ui::ask_yes_no, g.chemin_app);
    ui::busy_pointer();
    return openCompany(false);  // a line still there ends the program
}

void QV_menu::connexion() {
    // Copied now because openCompany(), when reached through clearStoppedRun(), empties the field,
    // while the window title set further down still shows the login.
    const QString login = txtLogin_->text();
    SignInStatus status;
    try {
        // A database error ends only this attempt: the login frame stays and the operator can try
        // again. The same holds for the Invalid, BadFolder and NotAZone results below.
        status = sign_in(login, txtPwd_->text());
    } catch (const db::DbError& e) {
        ui::inform(QStringLiteral("Impossible de lire les habilitations de la société :\r\n") + e.text());
        return;
    }
    if (status == SignInStatus::Invalid) {
        ui::inform(QStringLiteral("Login-Mot de passe invalide"));
        return;
    }
    if (status == SignInStatus::BadFolder) {
        ui::inform(QStringLiteral("Le dossier privé de ce compte n'est pas valable : il doit être un seul nom "
                                  "de dossier, non vide, sans « / » ni « \\ ». Faites-le corriger par "
                                  "l'administrateur."));
        return;
    }
    if (status == SignInStatus::NotAZone) {
        ui::inform(QStringLiteral("Votre profil travaille par zone commerciale, mais l'abréviation de votre compte "
                                  "n'est pas une zone de la liste des zones commerciales : la connexion est "
                                  "refusée. Faites corriger votre compte par l'administrateur."));
        return;
    }
    frameLogin_->hide();
    if (status == SignInStatus::ProfileGone) {
        ui::inform(QStringLiteral("Ce profil n'existe plus, votre habilitation n'est plus valable"));
        // Goes through closeEvent(), which ends the program.
        close();
        return;
    }
    // Must come before the menus are activated: on false the opening has failed and the program
    // has already ended.
    if (awaitingClearance_ && !clearStoppedRun()) return;
    GlobalContext& g = gv();
    init_feuille(this,
                 QStringLiteral("Korvalis - LOGICIEL DE TRACABILITE : ") + g.nom_ste +
                     QStringLiteral(" - Utilisateur : ") + login + QStringLiteral(" - Profil : ") +
                     g.user_profil,
                 0);
    frameCompanies_->hide();
    // The counterpart of disable_menus_at_load(), reached only with a company open and a user
    // signed in. The messages that follow are information and do not undo the sign-in.
    active_menus(this);
    const QString otherPath = record_workstation_path(g.chemin_data, QSysInfo::machineHostName());
    if (!otherPath.isEmpty()) ui::inform(otherPath);
    const QString markers = data::markers_in_the_way_warning(g.chemin_data);
    if (!markers.isEmpty()) ui::inform(markers);
}

void QV_menu::showInvoiceChooser() { frameChooser_->show(); }
void QV_menu::hideInvoiceChooser() { frameChooser_->hide(); }
int QV_menu::invoiceChooserOption() const { return option0_->isChecked() ? 0 : 1; }

void QV_menu::runRoutine(const QString& entry) {
    // Quit is handled before the lookup, so a routine registered under this entry would not run.
    // An entry without a registered routine does nothing.
    if (entry == QLatin1String("mnu1_fic_qui")) {
        close();
        return;
    }
    auto it = routines().find(entry);
    if (it != routines().end()) it->second(this);
}

// Returns to its caller after ending the program, so each caller must return at once rather than
// go on with the opening.
void QV_menu::fail(const QString& message) {
    ui::inform(message);
    endProgram();
}

void QV_menu::endProgram() {
    if (ended_) return;
    // Set before the windows are closed: if closing one of them leads back here through
    // closeEvent(), the second call returns at once and programEnded is emitted a single time.
    ended_ = true;
    WindowRegistry::instance().closeAll();
    emit programEnded();
}

// The close is not refused or questioned. If the program has already ended through fail(),
// endProgram() does nothing more.
void QV_menu::closeEvent(QCloseEvent* event) {
    event->accept();
    endProgram();
}

}  // namespace kv::shell
