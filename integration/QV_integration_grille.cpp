#include "integration/QV_integration_grille.h"

#include "data/schema.h"
#include "integration/file_choice.h"
#include "integration/integration_kinds.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv::integration {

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
    Frame2 = new QGroupBox(QStringLiteral("Choisr un traitement à effectuer :"));
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* c = new QVBoxLayout(Frame2);
    Option1_0 = new QRadioButton(QStringLiteral("Intégration du fichier .csv"));
    Option1_0->setObjectName(QStringLiteral("Option1_0"));
    Option1_1 = new QRadioButton(QStringLiteral("Intégration dans la grille des tarifs"));
    Option1_1->setObjectName(QStringLiteral("Option1_1"));
    Label2 = new QLabel(QStringLiteral("Veuillez valider votre choix"));
    Label2->setObjectName(QStringLiteral("Label2"));
    cmdvalide_choix = new QPushButton(QStringLiteral("Valider"));
    cmdvalide_choix->setObjectName(QStringLiteral("cmdvalide_choix"));
    c->addWidget(Option1_0);
    c->addWidget(Option1_1);
    c->addWidget(Label2);
    c->addWidget(cmdvalide_choix, 0, Qt::AlignRight);
    v->addWidget(Frame2);
    Frame1 = new FileChoice;
    v->addWidget(Frame1, 1);
    Frame3 = new QGroupBox;
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* f3 = new QVBoxLayout(Frame3);
    auto* l3 = new QLabel(QStringLiteral("Nous allons intégrer le fichier :"));
    l3->setObjectName(QStringLiteral("Label3"));
    lbl_fic_name = new QLabel(QStringLiteral("nom du fichier sélectionné"));
    lbl_fic_name->setObjectName(QStringLiteral("lbl_fic_name"));
    auto* l4 = new QLabel(QStringLiteral("Nous allons regénérer la base de données "));
    l4->setObjectName(QStringLiteral("Label4"));
    lbl_bdd_name = new QLabel(QStringLiteral("nom de la base de données"));
    lbl_bdd_name->setObjectName(QStringLiteral("lbl_bdd_name"));
    cmdvalide_integration = new QPushButton(QStringLiteral("Lancer l'intégration"));
    cmdvalide_integration->setObjectName(QStringLiteral("cmdvalide_integration"));
    f3->addWidget(l3);
    f3->addWidget(lbl_fic_name);
    f3->addWidget(l4);
    f3->addWidget(lbl_bdd_name);
    f3->addWidget(cmdvalide_integration, 0, Qt::AlignRight);
    v->addWidget(Frame3);
    v->addStretch();
    resize(720, 460);
    connect(cmdvalide_choix, &QPushButton::clicked, this, [this] { trapped([this] { cmdvalide_choix_Click(); }); });
    Frame1->onFile = [this](const QString& name) { trapped([&] { File1_Click(name); }); };
    Frame1->onCancel = [this] { trapped([this] { cmdannule_Click(); }); };
    connect(cmdvalide_integration, &QPushButton::clicked, this,
            [this] { trapped([this] { cmdvalide_integration_Click(); }); });
}

db::Database QV_integration_grille::open_grid() const {
    db::Database grid = db::Database::open(gv().chemin_data + QStringLiteral("grille.mdb"));
    const data::DatabaseSchema* schema = data::registry().database(QStringLiteral("grille.mdb"));
    for (const char* name : {"strtxt", "strinteg"}) {
        const db::TableDef* t = schema ? schema->table(QString::fromLatin1(name)) : nullptr;
        if (t && !grid.hasTable(t->name)) grid.createTable(*t);
    }
    return grid;
}

void QV_integration_grille::cmdvalide_choix_Click() {
    if (Option1_0->isChecked()) {
        Frame2->hide();
        chemin_txt = QDir(gv().chemin_user).exists() && !gv().chemin_user.isEmpty() ? gv().chemin_user : QDir::homePath();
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
    name_fic = QDir(chemin_txt).filePath(fileName);
    lbl_fic_name->setText(QDir::toNativeSeparators(name_fic));
    lbl_bdd_name->setText(gv().chemin_data + QStringLiteral("grille.mdb"));
    Frame3->show();
}

void QV_integration_grille::cmdannule_Click() {
    Frame1->hide();
    Frame2->show();
}

void QV_integration_grille::cmdvalide_integration_Click() {
    ui::busy_pointer();
    Frame3->hide();
    RunResult r;
    try {
        r = grille_step1(open_grid(), name_fic, gv().user_profil);
    } catch (...) {
        ui::default_pointer();
        Frame2->show();
        throw;
    }
    ui::default_pointer();
    ui::inform(r.message);
    if (r.ok) Option1_1->setChecked(true);
    Frame2->show();
}

void QV_integration_grille::integ_grille_tarifs() {
    ui::busy_pointer();
    RunResult r;
    try {
        r = integration::integ_grille_tarifs(open_grid(), gv().user_profil, gv().user_abr, QDate::currentDate());
    } catch (...) {
        ui::default_pointer();
        Frame2->show();
        throw;
    }
    ui::default_pointer();
    ui::inform(r.message);
    Frame2->show();
    Option1_1->setChecked(true);
}

}  // namespace kv::integration
