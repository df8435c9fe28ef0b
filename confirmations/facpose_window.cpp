/*
 * Lets the user invoice fitting confirmations in steps, each one revealing the next frame: zone,
 * selection, invoicing date, run. load opens the shared databases and either shows the zone list
 * or goes straight to openFiles, which opens the confirmation and product files and lists what
 * remains to invoice. The date box, the client box and the pair x_aa/x_fac form the selection;
 * currentSelection gathers them for the list queries and for the run. Buttons and focus changes
 * drive the steps, and genere_factures hands everything to generate_invoices, then closes the
 * window.
 */
#include "confirmations/QV_facpose.h"

#include "confirmations/pose_store.h"
#include "data/settings.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/desktop.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/desk_entry.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv::confirmations {

QV_facpose::QV_facpose(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_facpose"));
    // Closing the window also deletes it, so a caller must not keep using its pointer after ferme
    // has run.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    init_feuille(this, QStringLiteral("Korvalis - Facturation des confirmations de pose"));
    // Must follow build: load hides frames and clears a box that build creates.
    trapped([this] { load(); });
    ui::default_pointer();
}

QV_facpose::~QV_facpose() = default;

// Creates the widgets once, each parented to the window or to one of its frames, so Qt frees them
// with it. What is visible at the start is decided afterwards by load.
void QV_facpose::build() {
    auto* v = new QVBoxLayout(this);

    Frame4 = ui::make_frame("Frame4", QStringLiteral("Sélection de la zone commerciale à facturer"), this);
    auto* zl = new QHBoxLayout(Frame4);
    // A drop-down of the zone list only: no typed text ever names a file.
    Combo1 = new QComboBox(Frame4);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    cmdzone_ok = ui::make_button("cmdzone_ok", QStringLiteral("&Ok"), Frame4);
    zl->addWidget(Combo1, 1);
    zl->addWidget(cmdzone_ok);
    v->addWidget(Frame4);

    Frame1 = ui::make_frame("Frame1", QString(), this);
    auto* sl = new QHBoxLayout(Frame1);
    Label1 = ui::make_label("Label1", QStringLiteral("Nous allons facturer toutes les confirmations de pose pour la journée du : "),
                           Frame1);
    mskdatcon = new ui::DateEdit(Frame1);
    mskdatcon->setObjectName(QStringLiteral("mskdatcon"));
    mskdatcon->setPeriodBound();
    Label3 = ui::make_label("Label3", QStringLiteral("et pour le client :"), Frame1);
    txtcltconf = ui::make_edit(QStringLiteral("txtcltconf"), 6, Frame1);
    bind_box(txtcltconf, QStringLiteral("strcdee"), QStringLiteral("fac_clt"));
    Label5 = ui::make_label("Label5", QStringLiteral("Facturation d'1 seule confirmation, cliquer sur la ligne"), Frame1);
    Label4 = ui::make_label("Label4", QString(), Frame1);
    sl->addWidget(Label1);
    sl->addWidget(mskdatcon);
    sl->addWidget(Label3);
    sl->addWidget(txtcltconf);
    sl->addWidget(Label5);
    sl->addWidget(Label4);
    v->addWidget(Frame1);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("CONFIRMATIONS DE POSE A FACTURER"));
    // The keys are field names of strcdee. DBGrid1_DblClick reads fac_no and fac_aa back under
    // these same names.
    DBGrid1->setColumns({{QStringLiteral("fac_aa"), QStringLiteral("Année"), 0, false},
                         {QStringLiteral("fac_no"), QStringLiteral("N° Confirm"), 0, false},
                         {QStringLiteral("fac_dat"), QStringLiteral("date conf"), 0, false},
                         {QStringLiteral("fac_clt"), QStringLiteral("N° Client"), 0, false},
                         {QStringLiteral("fac_nom"), QStringLiteral("nom client"), 0, false},
                         {QStringLiteral("fac_pat"), QStringLiteral("Nom Patient"), 0, false},
                         {QStringLiteral("fac_dos"), QStringLiteral("N° Dossier"), 0, false},
                         {QStringLiteral("fac_int"), QStringLiteral("Intervention"), 0, false}});
    auto* gridCaption = ui::make_label("lblgrid", QStringLiteral("CONFIRMATIONS DE POSE A FACTURER"), this);
    v->addWidget(gridCaption);
    v->addWidget(DBGrid1, 1);

    frame3 = ui::make_frame("frame3", QString(), this);
    auto* bl = new QHBoxLayout(frame3);
    cmdvalide = ui::make_button("cmdvalide", QStringLiteral("&Valider"), frame3);
    Cmdannule = ui::make_button("Cmdannule", QStringLiteral("&Annuler"), frame3);
    bl->addWidget(cmdvalide);
    bl->addWidget(Cmdannule);
    v->addWidget(frame3);

    Frame2 = ui::make_frame("Frame2", QString(), this);
    auto* dl = new QHBoxLayout(Frame2);
    Label2 = ui::make_label("Label2", QStringLiteral("La date de facturation sera le :"), Frame2);
    Mskdatfac = new ui::DateEdit(Frame2);
    Mskdatfac->setObjectName(QStringLiteral("Mskdatfac"));
    mskedat = ui::make_edit(QStringLiteral("mskedat"), 10, Frame2);
    mskedat->setReadOnly(true);
    frmfac = ui::make_frame("frmfac", QString(), Frame2);
    auto* fl = new QHBoxLayout(frmfac);
    cmdvalfac = ui::make_button("cmdvalfac", QStringLiteral("&Valider"), frmfac);
    cmdannfac = ui::make_button("cmdannfac", QStringLiteral("&Annuler"), frmfac);
    fl->addWidget(cmdvalfac);
    fl->addWidget(cmdannfac);
    dl->addWidget(Label2);
    dl->addWidget(Mskdatfac);
    dl->addWidget(mskedat);
    dl->addWidget(frmfac);
    v->addWidget(Frame2);

    Frame5 = ui::make_frame("Frame5", QString(), this);
    auto* ol = new QVBoxLayout(Frame5);
    Label6 = ui::make_label("Label6", QStringLiteral("Le prix facturé en fonction du LPP :"), Frame5);
    ol->addWidget(Label6);
    // The position of a caption is the value genere_factures stores in run.vintage: 0 is the
    // tariff in force, 1 and 2 the earlier ones. Reordering the captions alone would invoice at
    // another tariff than the one displayed.
    const QString captions[3] = {QStringLiteral("LPP en vigueur"), QStringLiteral("LPP avant le 27 avril 2016"),
                                 QStringLiteral("LPP avant le 15 janvier 2017")};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(captions[i], Frame5);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        ol->addWidget(Option1[i]);
    }
    v->addWidget(Frame5);

    connect(cmdzone_ok, &QPushButton::clicked, this, [this] { trapped([this] { cmdzone_ok_Click(); }); });
    connect(DBGrid1, &ui::DataGrid::rowActivated, this, [this](int row) { trapped([&] { DBGrid1_DblClick(row); }); });
    // Leaving either box refreshes the list, so the grid follows the typed criteria without a
    // button.
    ui::on_lost_focus(mskdatcon, [this] { trapped([this] { filtre_selection(); }); });
    ui::on_lost_focus(txtcltconf, [this] { trapped([this] { filtre_selection(); }); });
    connect(cmdvalide, &QPushButton::clicked, this, [this] { trapped([this] { cmdvalide_Click(); }); });
    connect(cmdvalfac, &QPushButton::clicked, this, [this] { trapped([this] { cmdvalfac_Click(); }); });
    // Return in the day to invoice (or its client) validates the selection, and Return in the
    // invoicing date validates it, as their buttons do.
    ui::return_presses(Frame1, cmdvalide);
    ui::return_presses(Frame2, cmdvalfac);
    // Both cancel buttons close the whole window; cancelling at the invoicing date does not return
    // to the selection.
    connect(Cmdannule, &QPushButton::clicked, this, [this] { trapped([this] { ferme(); }); });
    connect(cmdannfac, &QPushButton::clicked, this, [this] { trapped([this] { ferme(); }); });
}

void QV_facpose::load() {
    // The casts give the braced list a single element type, which the loop needs because the grid
    // and the frames are of different classes.
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2), static_cast<QWidget*>(frame3),
                       static_cast<QWidget*>(Frame4), static_cast<QWidget*>(Frame5), static_cast<QWidget*>(DBGrid1)})
        w->hide();
    mskdatcon->setText(QString());
    const GlobalContext& g = gv();
    const QDir data(g.chemin_data);
    Db2 = db::Database::open(data.filePath(QStringLiteral("mondrel.mdb")));
    Db3 = db::Database::open(data.filePath(QStringLiteral("vente.mdb")));
    Db5 = db::Database::open(data.filePath(QStringLiteral("grille.mdb")));
    // Any right other than "N" stops here with the zone list shown, and cmdzone_ok_Click carries
    // on from there. With "N" the files are resolved at once for an empty zone, and the numbering
    // zone stays empty too.
    if (g.droit_zone != QLatin1String("N")) {
        liste_zones();
        Frame4->show();
        return;
    }
    const PoseFiles f = pose_files(Db2, g.chemin_data, QString());
    numberingZone_.clear();
    openFiles(f);
}

void QV_facpose::liste_zones() {
    Combo1->clear();
    // The item shows number and label, while its data holds the number alone: number 03 with label
    // Sud reads "03 # Sud" and currentData gives "03". Sorting on rowid last keeps equal numbers
    // in a fixed order.
    for (db::Recordset rs = Db2.openRecordset(
             QStringLiteral("select num_par, lib_par from strparam where cod_par = 'Z' order by num_par, rowid"));
         !rs.eof(); rs.moveNext())
        Combo1->addItem(rs.text(QStringLiteral("num_par")) + QStringLiteral(" # ") + rs.text(QStringLiteral("lib_par")),
                        rs.text(QStringLiteral("num_par")));
    if (Combo1->count() > 0) Combo1->setCurrentIndex(0);
}

void QV_facpose::cmdzone_ok_Click() {
    const GlobalContext& g = gv();
    // The index is -1 when strparam has no zone row.
    if (Combo1->currentIndex() < 0) {
        ui::inform(QStringLiteral("Aucune zone commerciale n'est paramétrée : rien à facturer."));
        return;
    }
    QString zone;
    // Only the right "O" makes the chosen zone select the files; for another right the zone passed
    // is empty, though the choice still sets the numbering zone below.
    if (g.droit_zone == QLatin1String("O")) zone = Combo1->currentData().toString();
    const PoseFiles f = pose_files(Db2, g.chemin_data, zone);
    // A refusal leaves the zone frame in place, so another zone can be tried.
    if (!f.refusal.isEmpty()) {
        ui::inform(f.refusal);
        return;
    }
    Frame4->hide();
    // The invoices of a zone take their numbers from that zone's counter, whoever invoices it.
    numberingZone_ = Combo1->currentData().toString();
    openFiles(f);
}

void QV_facpose::openFiles(const PoseFiles& f) {
    confirmationsPath = f.confirmations;
    productsPath = f.products;
    // Works from the paths, before this window opens either file and before the list is read.
    mark_legacy_placements(confirmationsPath, productsPath);
    Db1 = db::Database::open(confirmationsPath);
    Db6 = db::Database::open(productsPath);
    liste_a_facturer();
}

void QV_facpose::liste_a_facturer() {
    // The number sorts before the year, so 12 of 2016 and 12 of 2017 come next to each other.
    Rs1 = Db1.openRecordset(QStringLiteral("select * from strcdee where fac_cpt = 'N' order by fac_no, fac_aa, rowid"));
    if (Rs1.eof()) {
        Rs1.close();
        ui::inform(facpose_nothing_to_invoice());
        return;
    }
    mskdatcon->setText(QString());
    // "000000" stands for no client; cmdvalide_Click tests for this same value.
    txtcltconf->setText(QStringLiteral("000000"));
    x_fac.clear();
    x_aa.clear();
    DBGrid1->bind(Rs1);
    Frame1->show();
    frame3->show();
    DBGrid1->show();
    // The day to invoice is the first thing asked: the first digits typed go into it.
    mskdatcon->setFocus(Qt::OtherFocusReason);
}

FacposeSelection QV_facpose::currentSelection() const {
    // An empty date box is passed as an empty string, whatever text the box itself returns when
    // nothing is typed.
    return FacposeSelection{mskdatcon->isEmpty() ? QString() : mskdatcon->text(), txtcltconf->text(), x_aa, x_fac};
}

// Narrows the selection to one confirmation, identified by year and number together. The values
// are read before the grid is bound to the new recordset, and the client and date are reset before
// currentSelection reads them, since a picked row may not be combined with either.
void QV_facpose::DBGrid1_DblClick(int row) {
    if (row < 0 || !Db1.isOpen()) return;
    x_fac = DBGrid1->valueAt(row, QStringLiteral("fac_no")).toString();
    x_aa = DBGrid1->valueAt(row, QStringLiteral("fac_aa")).toString();
    Label4->setText(QStringLiteral("Pose N° ") + x_fac);
    txtcltconf->setText(QStringLiteral("000000"));
    mskdatcon->setText(QString());
    QVariantList params;
    const QString sql = selection_query(currentSelection(), params);
    Rs1 = Db1.openRecordset(sql, params);
    DBGrid1->bind(Rs1);
}

// Empty counts as acceptable here because the day is an optional criterion. The invoicing date in
// cmdvalfac_Click is mandatory and has its own stricter test.
bool QV_facpose::dateBoxAccepted() const { return mskdatcon->isEmpty() || mskdatcon->isValidDate(); }

// Refused in silence: the focus goes back into the box, which still shows what was typed.
void QV_facpose::refuseDate(ui::DateEdit* box) { box->setFocus(); }

void QV_facpose::filtre_selection() {
    // Focus can also leave a box before the files are open or while the frame is hidden; there is
    // then nothing to filter.
    if (!Db1.isOpen() || Frame1->isHidden()) return;
    if (!dateBoxAccepted()) {
        refuseDate(mskdatcon);
        return;
    }
    // The normalised number goes back into the box first, because currentSelection reads the box.
    txtcltconf->setText(six_digits(txtcltconf->text()));
    QVariantList params;
    const QString sql = selection_query(currentSelection(), params);
    Rs1 = Db1.openRecordset(sql, params);
    DBGrid1->bind(Rs1);
    if (Rs1.eof()) ui::inform(facpose_nothing_to_invoice());
}

bool QV_facpose::mayUseOlderTariffs() const {
    const GlobalContext& g = gv();
    return data::may_use_older_tariffs(g.chemin_app, g.user_abr);
}

// Accepts either one picked row, or a day and/or a client, but not both kinds at once. A selection
// that passes replaces the first pair of buttons with the invoicing date.
void QV_facpose::cmdvalide_Click() {
    if (!Db1.isOpen()) return;
    if (!dateBoxAccepted()) {
        refuseDate(mskdatcon);
        return;
    }
    const QString client = six_digits(txtcltconf->text());
    const bool noClient = client.isEmpty() || client == QLatin1String("000000");
    if (mskdatcon->isEmpty() && noClient && x_fac.isEmpty()) {
        ui::inform(QStringLiteral("Veuillez faire une sélection"));
        return;
    }
    if (!x_fac.isEmpty()) {
        // x_fac survives later typing, so picking a row and then entering a day ends up here.
        if (!mskdatcon->isEmpty() || !noClient) {
            ui::inform(QStringLiteral("Veuillez faire une sélection cohérente"));
            return;
        }
    } else {
        // The query is run again because Return can validate while the focus is still in the box,
        // before filtre_selection has seen the last text.
        txtcltconf->setText(client);
        QVariantList params;
        const QString sql = selection_query(currentSelection(), params);
        Rs1 = Db1.openRecordset(sql, params);
        DBGrid1->bind(Rs1);
        if (Rs1.eof()) {
            ui::inform(facpose_nothing_to_invoice());
            return;
        }
    }
    frame3->hide();
    Frame2->show();
    // Sibling radio buttons exclude each other, so this also drops an earlier tariff choice.
    Option1[0]->setChecked(true);
    Frame5->setVisible(mayUseOlderTariffs());
    Mskdatfac->setFocus();
}

void QV_facpose::cmdvalfac_Click() {
    if (Frame2->isHidden()) return;
    if (Mskdatfac->isEmpty() || !Mskdatfac->isValidDate()) {
        refuseDate(Mskdatfac);
        return;
    }
    // Hidden before the run starts, so a second validation meets the test at the top and does
    // nothing.
    Frame2->hide();
    genere_factures();
}

void QV_facpose::genere_factures() {
    GlobalContext& g = gv();
    InvoicingRun run;
    run.dataFolder = g.chemin_data;
    run.programFolder = g.chemin_app;
    run.offerToEnd = offer_to_end_records;
    run.confirmationsPath = confirmationsPath;
    run.productsPath = productsPath;
    run.numberingZone = numberingZone_;
    run.invoiceDate = Mskdatfac->text();
    // The earlier tariffs are a right checked here, not only by the frame being shown.
    const bool allowed = mayUseOlderTariffs();
    run.vintage = 0;
    // Without the right the loop body never runs and vintage stays 0, whatever is checked. With
    // it, checking Option1[2] gives 2.
    for (int i = 1; i < 3 && allowed; ++i)
        if (Option1[i]->isChecked()) run.vintage = i;
    run.silenceWarnings = allowed;
    run.companyCode = g.cod_ste;
    run.companyName = g.nom_ste;
    run.selection = currentSelection();
    run.checkpoint = run_checkpoint;
    run.dueDate = [this](const QString& due) { mskedat->setText(due); };
    // Both bounds read "0" while the run lasts, rather than the numbers of a previous one.
    g.num_deb = g.num_fin = QStringLiteral("0");

    InvoicingResult result;
    // The window's own recordset lets go of the confirmation database before the run writes.
    DBGrid1->clear();
    Rs1.close();
    ui::busy_pointer();
    try {
        generate_invoices(
            run,
            [](const QString& text) {
                // The busy pointer is lifted while the message waits for an answer, then put back
                // for the rest of the run.
                ui::default_pointer();
                ui::inform(text);
                ui::busy_pointer();
            },
            result);
        ui::default_pointer();
    } catch (const std::exception& e) {
        // Caught here so that the steps below still take place after a failure: result is filled
        // by reference, so whatever it held when the run stopped is published and the window
        // closes.
        ui::default_pointer();
        aff_erreur(e);
    }
    g.num_deb = result.first;
    g.num_fin = result.last;
    // With no invoice made, the window closes without a final message.
    if (result.invoiced > 0) ui::inform(facpose_final_message(result));
    ferme();
}

void QV_facpose::ferme() {
    // The recordset is released before the database it reads from. After a run it has already been
    // closed once.
    Rs1.close();
    for (db::Database* d : {&Db1, &Db2, &Db3, &Db5, &Db6})
        if (d->isOpen()) d->close();
    close();
}

}  // namespace kv::confirmations
