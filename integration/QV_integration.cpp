/*
 * Carries one integration from its kind code to its reported result. load() copies gv().typ_int
 * into kind_, opens Db1 (and Db3 for kind "B") and shows either the file list or the confirmation
 * frame. File1_Click then fixes name_fic and the captions, and the run button picks a procedure by
 * kind. Except for kind "4", the procedures end in run(), which packs the databases, paths and
 * user into a RunContext and calls run_integration. Since run() takes Db1, Db3 and name_fic as it
 * finds them, load() and File1_Click must have gone before it.
 */
#include "integration/QV_integration.h"

#include "data/installation.h"
#include "data/schema.h"
#include "data/settings.h"
#include "integration/file_choice.h"
#include "platform/ui/messages.h"
#include "platform/ui/pickers.h"
#include "platform/ui/widgets.h"
#include "shell/QV_variable.h"
#include "shell/desk_entry.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::integration {

namespace {

// The tables of the integrations that a company made before them lacks.
void ensure_integration_tables(const db::Database& db) {
    const data::DatabaseSchema* schema = data::registry().database(QStringLiteral("mondrel.mdb"));
    if (!schema) return;
    for (const char* name : {"strcodification", "strarticleVL", "strproduitVL", "strinteg"}) {
        const db::TableDef* t = schema->table(QString::fromLatin1(name));
        // Only an absent table is created, so this can be repeated at every load without touching
        // the rows of a table already there. A name the schema does not know is skipped.
        if (t && !db.hasTable(t->name)) db.createTable(*t);
    }
}

}  // namespace

// gv().typ_int must be set before construction, because load() reads it here. build_ui() has to
// come first: load() hides, clears and fills the widgets it creates.
QV_integration::QV_integration(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_integration"));
    setAttribute(Qt::WA_DeleteOnClose);
    build_ui();
    init_feuille(this, QStringLiteral("Intégration d'un  fichier"));
    trapped([this] { load(); });
}

QV_integration::~QV_integration() {
    Db1.close();
    Db3.close();
}

// Widgets created without a parent are adopted by the window when the layout takes them, so the
// window deletes them and the members are plain pointers.
void QV_integration::build_ui() {
    auto* v = new QVBoxLayout(this);
    Label1 = new QLabel;
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    Label1->setFont(f);
    Label1->setAlignment(Qt::AlignCenter);
    v->addWidget(Label1);
    Frame1 = new FileChoice;
    v->addWidget(Frame1, 1);
    const RunFrame runFrame = make_run_frame(true);
    Frame3 = runFrame.frame;
    Label3 = runFrame.fileHead;
    lbl_fic_name = runFrame.file;
    Label4 = runFrame.databaseHead;
    lbl_bdd_name = runFrame.database;
    cmdvalide_integration = runFrame.start;
    v->addWidget(Frame3);
    cmddossiers = ui::make_button(QStringLiteral("cmddossiers"), QStringLiteral("Choisir les dossiers des sociétés..."), this);
    cmddossiers->hide();
    v->addWidget(cmddossiers, 0, Qt::AlignLeft);
    v->addStretch();
    resize(720, 460);
    Frame1->onFile = [this](const QString& name) { trapped([&] { File1_Click(name); }); };
    Frame1->onCancel = [this] { trapped([this] { cmdannule_Click(); }); };
    connect(cmdvalide_integration, &QPushButton::clicked, this, [this] { trapped([this] { cmdvalide_integration_Click(); }); });
    connect(cmddossiers, &QPushButton::clicked, this, [this] {
        trapped([this] {
            // The order matters: the folders are chosen, the databases reopened on them, and only
            // then does File1_Click refresh the two captions. Giving up stops the chain before
            // anything is reopened.
            if (chooseFamilyCopyFolders(true) && openFamilyCopyDatabases()) File1_Click(QString());
        });
    });
}

// Also called on a window already in use, from showEvent and the run button, so it first returns
// to a blank state: both frames hidden, title cleared, both databases closed. An unknown kind
// stops there, with no database open and nothing to run.
void QV_integration::load() {
    const GlobalContext& g = gv();
    kind_ = g.typ_int;
    Frame1->hide();
    Frame3->hide();
    Label1->clear();
    Db1.close();
    Db3.close();
    const KindInfo* info = find_kind(kind_);
    if (!info) return;
    Label1->setText(info->title);
    // Set before the early return below, so an operator who gave up the folder choice still has
    // this button to try again.
    cmddossiers->setVisible(kind_ == QLatin1String("B"));
    if (kind_ == QLatin1String("B")) {
        if (!chooseFamilyCopyFolders(false)) return;
        openFamilyCopyDatabases();
    } else {
        // The folder and the file name are joined as they stand, so chemin_data has to end with a
        // separator.
        Db1 = db::Database::open(g.chemin_data + QStringLiteral("mondrel.mdb"));
        ensure_integration_tables(Db1);
    }
    if (info->readsFile) {
        chemin_txt = start_folder(g.chemin_user);
        Frame1->setFolder(chemin_txt);
        Frame1->show();
    } else {
        // An empty name means "no file": File1_Click then leaves name_fic empty and goes straight
        // to the confirmation.
        File1_Click(QString());
        Frame3->show();
    }
}

namespace {

const QString kMainDatabase = QStringLiteral("mondrel.mdb");

bool holds_main_database(const QString& folder) {
    // The empty test is needed because QDir treats an empty path as the current directory, where a
    // file of that name could be found by accident. isFile() also rejects a directory bearing the
    // database's name.
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(kMainDatabase)).isFile();
}

}  // namespace

// Handles the target folder first, then the source. Accepted choices are written to the settings
// and not handed back; openFamilyCopyDatabases and File1_Click read them from there. Each is saved
// at once, so a target accepted before the source is given up stays saved.
bool QV_integration::chooseFamilyCopyFolders(bool always) {
    const QString program = gv().chemin_app;
    struct Role {
        const char* key;
        QString current, refusal, what;
    };
    Role roles[] = {
        {setting_key::TambrixFolder, {}, {}, QStringLiteral("qui reçoit les articles copiés")},
        {setting_key::KestranFolder, {}, {}, QStringLiteral("d'où les articles sont copiés")},
    };
    roles[0].current = family_copy_target_folder(program, &roles[0].refusal);
    roles[1].current = family_copy_source_folder(program, &roles[1].refusal);
    const auto lacking = [&](const QString& folder, const QString& what) {
        return QStringLiteral("Le dossier « %1 » ne contient pas la base « %2 » : choisissez le dossier de la société %3.")
            .arg(data::named_path(program, folder), kMainDatabase, what);
    };
    for (const Role& r : roles) {
        // With always false, only a folder lacking its database is asked for: if the target holds
        // mondrel.mdb and the source does not, the picker opens once, for the source. With always
        // true it opens for both.
        if (!always && holds_main_database(r.current)) continue;
        // A folder of another installation is named and never opened: the operator chooses
        // this installation's own.
        if (!r.refusal.isEmpty()) ui::inform(r.refusal);
        else if (!holds_main_database(r.current)) ui::inform(lacking(r.current, r.what));
        QString start = r.current;
        for (;;) {
            // Starts on the last folder looked at, or on the data folder when that one does not
            // exist or is empty.
            const QString picked = ui::pick_folder(this, QStringLiteral("Dossier de la société %1").arg(r.what),
                                                   QFileInfo(start).isDir() ? start : gv().chemin_data);
            if (picked.isEmpty()) {
                // Given up: the folders already kept stay usable; a missing one offers no run.
                if (holds_main_database(r.current)) break;
                Frame3->hide();
                return false;
            }
            // The trailing slash is part of the kept value, since File1_Click appends the file
            // name directly to the folder it reads back: "D:/x/" gives "D:/x/mondrel.mdb".
            const QString folder = QDir(picked).absolutePath() + QLatin1Char('/');
            QString refusal;
            // An empty result means the folder is refused, with the reason in refusal. This is
            // tested before the database, so a refused folder is never saved even if it holds one.
            if (data::setting_path(program, folder, &refusal).isEmpty()) {
                ui::inform(refusal);
            } else if (holds_main_database(picked)) {
                // Inside the installation, kept relative to it: a copy of the installation copies
                // its own company folders.
                data::set_setting(program, QLatin1String(r.key), data::setting_path_line(program, folder));
                break;
            } else {
                ui::inform(lacking(picked, r.what));
            }
            // Reached only after a refused pick: the picker reopens where the operator was, not at
            // the first folder.
            start = picked;
        }
    }
    return true;
}

bool QV_integration::openFamilyCopyDatabases() {
    const QString program = gv().chemin_app;
    const QString target = family_copy_target_folder(program), source = family_copy_source_folder(program);
    // Both folders are checked before anything is closed, so a false return leaves Db1 and Db3 as
    // they were.
    if (!holds_main_database(target) || !holds_main_database(source)) return false;
    Db1.close();
    Db3.close();
    Db1 = db::Database::open(QDir(target).filePath(kMainDatabase));
    // Read-only, as the copy takes articles from this database and must not write to it.
    Db3 = db::Database::open(QDir(source).filePath(kMainDatabase), db::OpenMode::ReadOnly);
    return true;
}

// On the first show the constructor has normally loaded this kind already, so the comparison
// avoids a second load.
void QV_integration::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Opened again for another kind while still open: the window follows the new kind.
    if (gv().typ_int != kind_) trapped([this] { load(); });
}

// Called with a name from the file list, or with an empty one by the kinds that read no file. It
// stores the path that run() will hand over, so an empty name also clears a path left from an
// earlier choice.
void QV_integration::File1_Click(const QString& fileName) {
    Frame1->hide();
    chemin_txt = Frame1->folder();
    name_fic = fileName.isEmpty() ? QString() : QDir(chemin_txt).filePath(fileName);
    if (!name_fic.isEmpty()) lbl_fic_name->setText(QDir::toNativeSeparators(name_fic));
    const KindInfo* info = find_kind(kind_);
    // For kind "B" this text is replaced just below by the target's path.
    if (info && !info->databaseText.isEmpty()) lbl_bdd_name->setText(gv().chemin_data + info->databaseText);
    if (kind_ == QLatin1String("B")) {
        // The copy reads no file: its two databases are named, from the installation.
        const QString program = gv().chemin_app;
        const QString source = family_copy_source_folder(program), target = family_copy_target_folder(program);
        lbl_fic_name->setText(data::shown_path(program, source + kMainDatabase) + QStringLiteral(" (strarticle)"));
        lbl_bdd_name->setText(data::shown_path(program, target + kMainDatabase) + QStringLiteral(" (strarticle)"));
    }
    // A kind that reads no file names none (its database only), rather than the label's caption.
    const bool namesFile = kind_ == QLatin1String("B") || (info && info->readsFile);
    Label3->setVisible(namesFile);
    lbl_fic_name->setVisible(namesFile);
    Frame3->show();
    // The file chosen, Return starts the run.
    if (!name_fic.isEmpty()) cmdvalide_integration->setFocus(Qt::OtherFocusReason);
}

void QV_integration::cmdannule_Click() { close(); }

void QV_integration::cmdvalide_integration_Click() {
    const QString kind = gv().typ_int;
    // typ_int is shared and may have changed since the load. The window then reloads for the new
    // kind and runs nothing; the operator confirms again with the right captions and databases in
    // view.
    if (kind != kind_) {
        load();
        return;
    }
    // Kinds "3", "6" and "C" share one procedure, which passes kind_ on to keep them apart. A kind
    // not listed does nothing.
    if (kind == QLatin1String("1")) integ_catalogue_fabricant();
    else if (kind == QLatin1String("2")) integ_codes_zone();
    else if (kind == QLatin1String("3")) integ_stock_fichier();
    else if (kind == QLatin1String("5")) integ_articles_kestran();
    else if (kind == QLatin1String("0")) integ_articles_quimel();
    else if (kind == QLatin1String("9")) integ_codification();
    else if (kind == QLatin1String("7")) integ_articles_codification();
    else if (kind == QLatin1String("8")) integ_stocks_codification();
    else if (kind == QLatin1String("4")) {
        // Kind "4" does not pass through run(), where the other kinds have their right checked, so
        // it is checked here.
        if (!may_integrate(gv().user_profil)) {
            ui::inform(kNoRight);
            return;
        }
        integ_zone_clients();
    } else if (kind == QLatin1String("6")) integ_stock_fichier();
    else if (kind == QLatin1String("A")) integ_tarif_non_lpp();
    else if (kind == QLatin1String("B")) integ_articles_h2();
    else if (kind == QLatin1String("C")) integ_stock_fichier();
}

// Refusals and the question for kind "B" come before the frame is hidden, so answering no leaves
// the confirmation on screen. Past that point, every path either closes the window or shows a
// frame again.
void QV_integration::run(const QString& kind) {
    const GlobalContext& g = gv();
    if (!may_integrate(g.user_profil)) {
        ui::inform(kNoRight);
        return;
    }
    RunContext c;
    c.mondrel = Db1;
    c.source = Db3;
    c.filePath = name_fic;
    c.dataFolder = g.chemin_data;
    c.programFolder = g.chemin_app;
    c.user = g.user_abr;
    c.profile = g.user_profil;
    if (kind == QLatin1String("B")) {
        const QString source = family_copy_source_folder(g.chemin_app), target = family_copy_target_folder(g.chemin_app);
        const QString refusal = family_copy_refusal(g.chemin_app, source, target, g.user_abr);
        if (!refusal.isEmpty()) {
            ui::inform(refusal);
            return;
        }
        if (!ui::ask_yes_no(family_copy_question(g.chemin_app, source, target))) return;
        // The copy writes to the target company, so its folder replaces the current company's data
        // folder in the context.
        c.dataFolder = target;
    }
    ui::busy_pointer();
    Frame3->hide();
    RunResult r;
    try {
        r = run_integration(kind, c);
    } catch (...) {
        ui::default_pointer();
        Frame3->show();
        throw;
    }
    ui::default_pointer();
    show_result(r, this);
    // A client passed over for a document another workstation's record holds: once the
    // report is read, an administrator may end that record (running again then moves it).
    offer_to_end_records_of_passed_over(r.heldRecords);
    if (r.ok) {
        // WA_DeleteOnClose makes this the end of the window, so nothing may follow that uses its
        // members.
        close();
        return;
    }
    // Refused: nothing was written; the operator may choose another file.
    if (find_kind(kind) && find_kind(kind)->readsFile) {
        // Back to the list in the folder last used, ready for another file.
        Frame1->setFolder(chemin_txt);
        Frame1->show();
    } else {
        Frame3->show();
    }
}

void QV_integration::integ_catalogue_fabricant() { run(QStringLiteral("1")); }
void QV_integration::integ_codes_zone() { run(QStringLiteral("2")); }
// Passes kind_ where its neighbours pass a fixed code: started for "C", it reaches run_integration
// as "C", not as "3".
void QV_integration::integ_stock_fichier() { run(kind_); }
void QV_integration::integ_articles_kestran() { run(QStringLiteral("5")); }
void QV_integration::integ_articles_quimel() { run(QStringLiteral("0")); }
void QV_integration::integ_codification() { run(QStringLiteral("9")); }
void QV_integration::integ_articles_codification() { run(QStringLiteral("7")); }
void QV_integration::integ_stocks_codification() { run(QStringLiteral("8")); }
void QV_integration::integ_tarif_non_lpp() { run(QStringLiteral("A")); }
void QV_integration::integ_articles_h2() { run(QStringLiteral("B")); }

}  // namespace kv::integration
