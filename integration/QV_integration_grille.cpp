/*
 * Leads a price grid through its two steps, with Frame2 (choice of step), Frame1 (file list) and
 * Frame3 (confirmation) taking turns on screen. The first option goes through all three and ends
 * in grille_step1 with the path kept in name_fic; the second starts the grid step at once. Both go
 * through run_step, which reports the result and returns to Frame2, and both get grille.mdb from
 * open_grid.
 */
#include "integration/QV_integration_grille.h"

#include "data/schema.h"
#include "integration/file_choice.h"
#include "integration/integration_kinds.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv::integration {

// build_ui() comes first because the block below works on the frames it creates. That block leaves
// only the choice of steps visible.
QV_integration_grille::QV_integration_grille(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_integration_grille"));
    setAttribute(Qt::WA_DeleteOnClose);
    build_ui();
    init_feuille(this, QStringLiteral("Intégration d'un  fichier"));
    trapped([this] {
        Db1 = db::Database::open(gv().chemin_data + QStringLiteral("mondrel.mdb"));
        Frame1->hide();
        Frame3->hide();
        Frame2->show();
    });
}

QV_integration_grille::~QV_integration_grille() { Db1.close(); }

void QV_integration_grille::build_ui() {
    auto* v = new QVBoxLayout(this);
    Frame2 = ui::make_frame(QStringLiteral("Frame2"), QStringLiteral("Choisr un traitement à effectuer :"), nullptr);
    auto* c = new QVBoxLayout(Frame2);
    // Once laid out in Frame2 the two options have the same parent, which is what makes Qt keep at
    // most one of them checked.
    Option1_0 = ui::make_option(QStringLiteral("Option1_0"), QStringLiteral("Intégration du fichier .csv"), nullptr);
    Option1_1 = ui::make_option(QStringLiteral("Option1_1"), QStringLiteral("Intégration dans la grille des tarifs"), nullptr);
    Label2 = ui::make_label(QStringLiteral("Label2"), QStringLiteral("Veuillez valider votre choix"), nullptr);
    cmdvalide_choix = ui::make_button(QStringLiteral("cmdvalide_choix"), QStringLiteral("Valider"), nullptr);
    c->addWidget(Option1_0);
    c->addWidget(Option1_1);
    c->addWidget(Label2);
    c->addWidget(cmdvalide_choix, 0, Qt::AlignRight);
    v->addWidget(Frame2);
    Frame1 = new FileChoice;
    v->addWidget(Frame1, 1);
    const RunFrame runFrame = make_run_frame(false);
    Frame3 = runFrame.frame;
    lbl_fic_name = runFrame.file;
    lbl_bdd_name = runFrame.database;
    cmdvalide_integration = runFrame.start;
    v->addWidget(Frame3);
    v->addStretch();
    resize(720, 460);
    connect(cmdvalide_choix, &QPushButton::clicked, this, [this] { trapped([this] { cmdvalide_choix_Click(); }); });
    Frame1->onFile = [this](const QString& name) { trapped([&] { File1_Click(name); }); };
    Frame1->onCancel = [this] { trapped([this] { cmdannule_Click(); }); };
    connect(cmdvalide_integration, &QPushButton::clicked, this,
            [this] { trapped([this] { cmdvalide_integration_Click(); }); });
}

// Opens the grid database anew at each call and adds the two work tables when they are missing.
// Without a registered schema nothing is created and the database is returned as opened.
db::Database QV_integration_grille::open_grid() const {
    db::Database grid = db::Database::open(gv().chemin_data + QStringLiteral("grille.mdb"));
    const data::DatabaseSchema* schema = data::registry().database(QStringLiteral("grille.mdb"));
    for (const char* name : {"strtxt", "strinteg"}) {
        const db::TableDef* t = schema ? schema->table(QString::fromLatin1(name)) : nullptr;
        if (t && !grid.hasTable(t->name)) grid.createTable(*t);
    }
    return grid;
}

// With neither option checked nothing happens and the choice stays on screen. The second option
// has no confirmation: Valider starts it directly.
void QV_integration_grille::cmdvalide_choix_Click() {
    if (Option1_0->isChecked()) {
        Frame2->hide();
        chemin_txt = start_folder(gv().chemin_user);
        Frame1->setFolder(chemin_txt);
        Frame1->show();
    } else if (Option1_1->isChecked()) {
        Frame2->hide();
        integ_grille_tarifs();
    }
}

void QV_integration_grille::File1_Click(const QString& fileName) {
    Frame1->hide();
    chemin_txt = Frame1->folder();
    // Kept for the run button, which reads name_fic when pressed, so this must run before step 1.
    name_fic = QDir(chemin_txt).filePath(fileName);
    lbl_fic_name->setText(QDir::toNativeSeparators(name_fic));
    lbl_bdd_name->setText(gv().chemin_data + QStringLiteral("grille.mdb"));
    Frame3->show();
    // The file chosen, Return starts the run.
    cmdvalide_integration->setFocus(Qt::OtherFocusReason);
}

// Cancelling returns to the choice of steps; unlike in the general integration window, it does not
// close the window.
void QV_integration_grille::cmdannule_Click() {
    Frame1->hide();
    Frame2->show();
}

// Callers hide their own frame first; this brings Frame2 back whether the step succeeds, is
// refused or throws. An exception is passed on after the pointer is restored, so a caller's code
// after the call runs only when a result came back.
RunResult QV_integration_grille::run_step(const std::function<RunResult()>& step) {
    ui::busy_pointer();
    RunResult r;
    try {
        r = step();
    } catch (...) {
        ui::default_pointer();
        Frame2->show();
        throw;
    }
    ui::default_pointer();
    show_result(r, this);
    Frame2->show();
    return r;
}

void QV_integration_grille::cmdvalide_integration_Click() {
    Frame3->hide();
    // open_grid() is called inside the step, so a failure to open the database is also handled by
    // run_step. Success preselects step 2 for the next Valider; otherwise step 1 stays selected
    // and can be repeated.
    if (run_step([this] { return grille_step1(open_grid(), name_fic, gv().user_profil); }).ok)
        Option1_1->setChecked(true);
}

void QV_integration_grille::integ_grille_tarifs() {
    run_step([this] {
        // The namespace is needed: inside this method the bare name would find the method itself,
        // not the free function.
        return integration::integ_grille_tarifs(open_grid(), gv().user_profil, gv().user_abr, QDate::currentDate());
    });
    // Done whatever the result says, so that step 2 stays selected even when called without going
    // through the options.
    Option1_1->setChecked(true);
}

}  // namespace kv::integration
