// The purchase catalogue window: its choices, the selection and the CSV export.
#include "master/QV_catedt.h"

#include "platform/spreadsheet/spreadsheet.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv::master {

namespace {

// Each button's id is its index in captions, and the window reads its choices through these ids,
// so reordering the captions changes what checkedId() means. chosen must be one of these indexes,
// for button() returns null on another. The frame must not have a layout yet.
QButtonGroup* catedt_options(QWidget* owner, QGroupBox* frame, const char* name, const QStringList& captions, int chosen) {
    auto* group = new QButtonGroup(owner);
    group->setObjectName(QString::fromLatin1(name));
    auto* l = new QVBoxLayout(frame);
    for (int i = 0; i < captions.size(); ++i) {
        auto* r = new QRadioButton(captions[i]);
        r->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
        group->addButton(r, i);
        l->addWidget(r);
    }
    // Checking a button from code does not emit idClicked, so the frames that depend on the choice
    // must be given their first visibility separately.
    group->button(chosen)->setChecked(true);
    return group;
}

// Created without a parent: the window takes it over when it is added to the top layout.
QGroupBox* catedt_frame(const char* name, const QString& caption) {
    auto* g = new QGroupBox(caption);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

}  // namespace

QV_catedt::QV_catedt(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_catedt"));
    // close() therefore also destroys the window, and the destructor closes the recordset and both
    // databases.
    setAttribute(Qt::WA_DeleteOnClose);
    build_ui();
    init_feuille(this, QStringLiteral("Edition du catalogue "));
    try {
        const auto& g = gv();
        // Folder and file name are joined as they stand, so chemin_data must end with a separator.
        Db1 = db::Database::open(g.chemin_data + QStringLiteral("mondrel.mdb"));
        Db2 = db::Database::open(g.chemin_data + QStringLiteral("fouach.mdb"));
        Combo1->clear();
        for (db::Recordset rs = Db1.openRecordset(QStringLiteral("select fou_cod, fou_nom from strfournis order by fou_nom, fou_cod"));
             !rs.eof(); rs.moveNext())
            Combo1->addItem(rs.text("fou_nom") + QStringLiteral(" # ") + rs.text("fou_cod"));
        Combo1->setCurrentIndex(Combo1->count() > 0 ? 0 : -1);
        // The list matches the starting choice, all suppliers; it appears when the second option
        // is clicked.
        Combo1->hide();
        Frame3->hide();
        Option3->button(0)->setChecked(true);
        // Where the discount edition is not allowed, the choice stays hidden on its first option,
        // the catalogue.
        Frame3->setVisible(discount_allowed());
        ui::default_pointer();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

QV_catedt::~QV_catedt() {
    // The recordset goes first, before the databases it may have been read from.
    Rs2.close();
    Db1.close();
    Db2.close();
}

void QV_catedt::build_ui() {
    auto* top = new QVBoxLayout(this);
    Frame1 = catedt_frame("Frame1", QStringLiteral("Choix Fournisseurs à Imprimer"));
    Option1 = catedt_options(this, Frame1, "Option1", {QStringLiteral("Tous les fournissseurs"), QStringLiteral("Un seul fournissseur")}, 0);
    Combo1 = new QComboBox;
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // A typed supplier serves for the selection without being added to the list.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Frame1->layout()->addWidget(Combo1);
    top->addWidget(Frame1);
    Frame3 = catedt_frame("Frame3", QStringLiteral("type d'édition"));
    Option3 = catedt_options(this, Frame3, "Option3", {QStringLiteral("Catalogue"), QStringLiteral("Remise")}, 0);
    top->addWidget(Frame3);
    Frame2 = catedt_frame("Frame2", QStringLiteral("Ordre de tri"));
    Option2 = catedt_options(this, Frame2, "Option2",
                             {QStringLiteral("Par Fournisseur / référence article"), QStringLiteral("Par référence article / Fournisseur")}, 0);
    top->addWidget(Frame2);
    Frame4 = catedt_frame("Frame4", QString());
    // The recap is the starting choice; print_discounts takes id 0 as the detail.
    Option4 = catedt_options(this, Frame4, "Option4", {QStringLiteral("Détail"), QStringLiteral("Récapitulatif par famille")}, 1);
    Frame4->hide();
    top->addWidget(Frame4);
    cmdval_sel = new QPushButton(QStringLiteral("Valider"));
    cmdval_sel->setObjectName(QStringLiteral("cmdval_sel"));
    top->addWidget(cmdval_sel);
    Frame5 = catedt_frame("Frame5", QString());
    auto* f5 = new QHBoxLayout(Frame5);
    auto* label = new QLabel(QStringLiteral("Fichier des Prix Achat + remise Fournisseurs"));
    label->setObjectName(QStringLiteral("Label1"));
    f5->addWidget(label);
    cmdexcel = new QPushButton(QStringLiteral("Excel"));
    cmdexcel->setObjectName(QStringLiteral("cmdexcel"));
    f5->addWidget(cmdexcel);
    top->addWidget(Frame5);

    connect(Option1, &QButtonGroup::idClicked, this, [this](int id) { Combo1->setVisible(id == 1); });
    // The sort order concerns the catalogue alone, since discount_rows has its own fixed order;
    // detail or recap concerns the discounts alone.
    connect(Option3, &QButtonGroup::idClicked, this, [this](int id) {
        Frame2->setVisible(id == 0);
        Frame4->setVisible(id == 1);
    });
    connect(cmdval_sel, &QAbstractButton::clicked, this, [this] { cmdval_sel_Click(); });
    connect(cmdexcel, &QAbstractButton::clicked, this, [this] { cmdexcel_Click(); });
}

// Both the company's code and its name must match, capitals included.
bool QV_catedt::discount_allowed() const {
    const auto& g = gv();
    return g.cod_ste == QLatin1String("QX") &&
           (g.nom_ste == QLatin1String("VELDRIN") || g.nom_ste == QLatin1String("HALDERWYN"));
}

// A null supplier means all the rows, whereas an empty one that is not null means a supplier whose
// code is empty: row_filter tests isNull(), so the two must not be confused.
catedt::Selection QV_catedt::selection() const {
    catedt::Selection s;
    // The supplier code is the last six characters of the list's text, typed or picked.
    if (Option1->checkedId() == 1) {
        // A text shorter than six characters is taken whole, so a short code typed alone still
        // works.
        s.supplier = Combo1->currentText().right(6);
        if (s.supplier.isNull()) s.supplier = QStringLiteral("");  // an empty list selects no row
    }
    s.byReference = Option2->checkedId() == 1;
    return s;
}

void QV_catedt::cmdval_sel_Click() {
    try {
        // Run for both editions, to stop on an empty selection before the printer dialog opens.
        // The catalogue then prints these very rows, while the discount edition reads its own
        // after the rewrite.
        Rs2 = catedt::select_rows(Db2, selection());
        if (Rs2.eof()) {
            ui::inform(QStringLiteral("edition vide"));
            return;
        }
        // The discount edition rewrites the catalogue: only for the companies that have it.
        if (Option3->checkedId() == 1 && discount_allowed())
            print_discounts();
        else
            print_catalogue();
    } catch (const std::exception& e) {
        ui::default_pointer();
        aff_erreur(e);
    }
}

void QV_catedt::cmdexcel_Click() {
    ui::busy_pointer();
    QString path, error;
    int rows = 0;
    try {
        path = catedt::export_catalogue(Db2, Db1, selection(), gv().chemin_data, QDate::currentDate(), &rows, &error);
        // A file that could not be written comes back as an empty path with its reason in error.
        // Throwing here sends it through the same handler as a database failure.
        if (path.isEmpty()) throw db::DbError(db::err::CannotOpen, error);
    } catch (const std::exception& e) {
        ui::default_pointer();
        aff_erreur(e);
        return;
    }
    ui::default_pointer();
    if (rows == 0) return;  // the header alone: nothing to show
    // The ordinary pointer is back before the message, which waits for the operator, and the busy
    // one returns only for the opening of the spreadsheet.
    ui::inform(kv::file_done_message(path));
    ui::busy_pointer();
    QString reason;
    const bool opened = spreadsheet::open_in_spreadsheet(path, &reason);
    ui::default_pointer();
    // The file is already written at this point: this failure concerns its opening alone.
    if (!opened) ui::inform(QStringLiteral("Acces Excel impossible \r\n") + reason);
}

}  // namespace kv::master
