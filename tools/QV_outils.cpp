/*
 * Builds a maintenance window where the user picks one tool, fills in its frame and starts it, and
 * supplies two routines of the same kind that need no such window. The first two characters of the
 * chosen line select the frame in frames_, the file label in fileLabels_ and the button names. A
 * start button calls a run method, whose body passes through handler to maintenance_routine for
 * the profile check and error reporting. A finished run ends in cancelRoutine, which closes the
 * window. Tool 08 needs two steps in order: run08 lists invoices and keeps them in members, then
 * confirm08 writes from those members.
 */
#include "tools/QV_outils.h"

#include "data/installation.h"

#include "data/settings.h"
#include "editions/factoring_notice.h"
#include "editions/variant_profiles.h"
#include "platform/db/db.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/places.h"
#include "platform/ui/run_report.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "shell/desk_entry.h"
#include "tools/article_tools.h"
#include "tools/invoice_tools.h"
#include "tools/lpp_tools.h"
#include "tools/tool_rules.h"
#include "tools/zone_tools.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace kv::tools {
namespace {

const QString kBold = QStringLiteral("font-family: 'Trebuchet MS'; font-size: 9pt; font-weight: bold;");

// Zones are compared by the first three characters of their line. A shorter text comes back whole
// and an empty one stays empty, so typed text of any length can be passed in.
QString code_of(const QString& item) { return item.left(3); }

// The boxes of the factoring frame: the setting each one holds, its caption and its name.
struct FactoringBox {
    const char* key;
    const char* caption;
    const char* name;
};
// One row drives three places: build makes the box, showFactoring fills it and run60 saves it. The
// boxes have no member pointers and are found again by name, so a name must be unique in the
// window. The first row's box gets the focus when the tool opens.
constexpr FactoringBox kFactoringBoxes[] = {
    {editions::kFactorNameSetting, "Société d'affacturage", "txtaffnom"},
    {editions::kFactorAddressSetting, "Adresse", "txtaffadr"},
    {editions::kFactorPhoneSetting, "Téléphone", "txtafftel"},
    {editions::kFactorAccountSetting, "RIB", "txtaffrib"},
    {editions::kFactorBankSetting, "Domiciliation", "txtaffbqe"},
    {editions::kIbanSetting, "IBAN de la société", "txtiban"},
    {editions::kBicSetting, "BIC de la société", "txtbic"}};

// A warning put before a question's last sentence, on its own line; a space when there is none.
QString before_question(const QString& warning) {
    // With no warning the question reads "fiche client. Voulez-vous continuer ?". With one, the
    // warning comes straight after the full stop and "Voulez-vous" starts a new line, so any gap
    // before the warning has to be part of its own text.
    return warning.isEmpty() ? QStringLiteral(" ") : warning + QLatin1Char('\n');
}

// A tool's handler, in the box as from the main window's menu: the profile checked, any error
// reported with the pointer set back.
template <typename F>
void maintenance_routine(F&& run) {
    // The check is repeated at each call and not left to the window's constructor, because
    // mnu_util_lpp and mnu_duq come here without a window having been opened.
    if (!tools::may_run_maintenance(gv().user_profil)) {
        ui::inform(maintenance_refusal());
        return;
    }
    // The callers are mostly slots, and Qt does not support exceptions thrown through its signal
    // code, so both kinds of failure are stopped here.
    try {
        run();
    } catch (const std::exception& e) {
        // The body may have thrown between busy_pointer and default_pointer. The pointer is put
        // back before the message, which would otherwise be shown under the busy one.
        ui::default_pointer();
        aff_erreur(e);
    } catch (...) {
        // Something not derived from std::exception carries no text that could be read, so an
        // error number and a general text are recorded first and aff_erreur is called without an
        // argument.
        ui::default_pointer();
        set_error(err_program::Unknown, QStringLiteral("Erreur inconnue du programme."));
        aff_erreur();
    }
}

}  // namespace

// The two characters before " - " are a key, not decoration: chooseTool cuts them off and looks
// for a frame of that number, so a new line here also needs a frame and its buttons in build. The
// first line is a heading, whose "Ve" matches no frame. The list is built on the first call and
// lives as long as the program, which lets callers hold the reference.
const QStringList& tool_lines() {
    static const QStringList lines{
        QStringLiteral("Veuillez choisir votre maintenance"),
        QStringLiteral("00 - Vérification de la relation produits en dépôt et zone commerciale"),
        QStringLiteral("40 - Mise à jour des dates livraison prévue dans produits à partir de cde fournisseurs"),
        QStringLiteral("01 - MAJ facture : code représentant à partir d'une date de facturation "),
        QStringLiteral("03 - Extraction Excel du catalogue d'achat + recalcul de la remise"),
        QStringLiteral("04 - Extraction Excel des articles -- gestion des doublons"),
        QStringLiteral("05 - Mise à jour des libellés articles -- TAMBRIX"),
        QStringLiteral("08 - MAJ adresses livraison/facturation sur les factures d'un client"),
        QStringLiteral("10 - Mise à jour des zones fiche articles"),
        QStringLiteral("11 - Regénérer strfouach à partir des fiches articles fournisseur/reference/PA "),
        QStringLiteral("12 - Contrôle des tarifs LPP (table et Articles)-Mise à jour PV HT"),
        QStringLiteral("50 - Article tarif LPP : Mise à jour du TTC au 21 aout 2017"),
        QStringLiteral("20 - Mise à jour des PA à partir de % remise/reference (tableau excel)"),
        QStringLiteral("21 - Mise à jour des PA à partir des PV articles"),
        QStringLiteral("60 - Paramètres de l'affacturage (avis de subrogation des factures)")};
    return lines;
}

// With WA_DeleteOnClose, close() ends the object's life, but Qt defers the deletion to the event
// loop. A handler can therefore call cancelRoutine as its last step and still return through this
// object. Nothing should keep a pointer to the window after it has closed.
QV_outils::QV_outils(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_outils"));
    setAttribute(Qt::WA_DeleteOnClose);
    try {
        build();
        init_feuille(this, QStringLiteral("Outils de Maintenance"));
        charge_outils();
        // The validation button and the grid belong to the second step of tool 08. They stay
        // hidden until run08 has found invoices to list.
        cmdvalide->hide();
        DBGrid1->hide();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
    // The tool box is for the administrator profiles only, whatever the menu shows.
    // The window stays, inert: it can only be closed.
    if (!tools::may_run_maintenance(gv().user_profil)) {
        // Without the list no frame can be brought up, so no start button is within reach. The
        // handlers would refuse this profile as well.
        Combo1->setEnabled(false);
        ui::inform(maintenance_refusal());
    }
}

// Makes the box, writes its texts one under another and files it in frames_ under its number. It
// does not put the box in the stack: addButtons does that, so each frame needs both calls. The
// number must be the two characters that open the tool's line.
QGroupBox* QV_outils::frame(const QString& number, const QString& caption, const QStringList& labels) {
    auto* f = new QGroupBox(caption, this);
    f->setObjectName(QStringLiteral("Frame") + number);
    f->setStyleSheet(QStringLiteral("QGroupBox { background-color: rgb(255, 224, 192); %1 }").arg(kBold));
    // fileFields, addButtons and build cast this layout back to QVBoxLayout without a check, so
    // its type cannot be changed here alone.
    auto* v = new QVBoxLayout(f);
    for (const QString& text : labels) {
        auto* l = new QLabel(text, f);
        l->setWordWrap(true);
        v->addWidget(l);
    }
    frames_[number] = f;
    return f;
}

namespace {
// The run flag picks the icon and the tooltip together. The button does nothing until the caller
// connects it.
QPushButton* picture_button(QWidget* parent, const QString& name, bool run) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(run ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
    b->setToolTip(run ? QStringLiteral("Lancer le traitement") : QStringLiteral("Abandonner"));
    b->setFixedSize(48, 36);
    return b;
}
}  // namespace

// Rewrites the label from the path that the tool's settings function gives now. chooseTool calls
// it for whichever tool is picked, so a number without a file label simply returns.
void QV_outils::showInputFile(const QString& number) {
    const auto it = fileLabels_.find(number);
    if (it == fileLabels_.end()) return;
    const ToolContext ctx = session_context();
    QString file;
    // Three numbers are registered in fileLabels_, "05", "10" and "20", and the last one is the
    // final else. A further tool with an input file needs its own branch, or its label would show
    // the discount file.
    if (number == QLatin1String("05")) file = label_file(ctx.programFolder);
    else if (number == QLatin1String("10")) file = extraction_file(ctx.programFolder);
    else file = discount_file(ctx.programFolder);
    // The head must stay in front unchanged, because fileButton and runFile recover the path by
    // cutting off as many characters as the head has. "Fichier : " has 10, so the path begins at
    // position 10.
    it->second.label->setText(it->second.head + QDir::toNativeSeparators(file));
}

// The label is looked up at the click and not when the button is made. The path on display is
// handed over as the starting choice, then showInputFile reads the setting again, so what is shown
// follows the setting and not the dialog's answer.
QPushButton* QV_outils::fileButton(QGroupBox* f, const QString& number) {
    auto* b = new QPushButton(QStringLiteral("Choisir le fichier…"), f);
    b->setObjectName(QStringLiteral("cmdfic") + number);
    connect(b, &QPushButton::clicked, this, [this, number] {
        handler([this, number] {
            const auto it = fileLabels_.find(number);
            if (it == fileLabels_.end()) return;
            const ToolContext ctx = session_context();
            // The label shows native separators for the user, while the path passed on uses Qt's
            // forward slashes, hence the conversion on the way back.
            QString current = it->second.label->text().mid(it->second.head.size());
            choose_input_file(this, ctx, it->second.key, QDir::fromNativeSeparators(current));
            showInputFile(number);
        });
    });
    return b;
}

// Adds the label to the frame's column itself and returns just the button for addButtons to place.
// As an argument it is evaluated before addButtons runs, so the file name sits above the row of
// buttons.
std::vector<QWidget*> QV_outils::fileFields(QGroupBox* f, const QString& number, const char* key) {
    auto* label = new QLabel(f);
    label->setObjectName(QStringLiteral("lblfic") + number);
    label->setWordWrap(true);
    static_cast<QVBoxLayout*>(f->layout())->addWidget(label);
    fileLabels_[number] = {label, key, QStringLiteral("Fichier : ")};
    return {fileButton(f, number)};
}

// Gives the file a run is to read, or an empty string, on which the callers stop without asking
// anything and leave the window open. The label is refreshed before the result is returned, even
// when that result is empty.
QString QV_outils::runFile(const QString& number) {
    const auto it = fileLabels_.find(number);
    if (it == fileLabels_.end()) return {};
    const ToolContext ctx = session_context();
    const QString current = QDir::fromNativeSeparators(it->second.label->text().mid(it->second.head.size()));
    const QString file = input_file_for_run(this, ctx, it->second.key, current);
    showInputFile(number);
    return file;
}

// Creates the list, the stack of frames, then the grid and its validation button, from top to
// bottom. The pointer f is used again for each frame in turn, so every addButtons call must come
// before the next frame call.
void QV_outils::build() {
    setStyleSheet(QStringLiteral("QV_outils { background-color: rgb(255, 224, 192); }"));
    setAutoFillBackground(true);
    // Qt does not by default paint a style sheet background for a subclass of QWidget. The same
    // colour, 255, 224, 192, is therefore given to the palette, which autoFillBackground does
    // paint.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 224, 192));
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // The list can be typed in, but typed text is not added to it, so its items remain the lines
    // of tool_lines().
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(255, 255, 192); }"));
    Combo1->setMinimumWidth(620);
    layout->addWidget(Combo1);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // charge_outils can select the heading without starting chooseTool.
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this](int i) { chooseTool(i); });
    // The frames lie below the list, one at a time, in a place as large as the largest: the
    // window keeps its size whichever is shown.
    auto* place = new QWidget(this);
    place->setObjectName(QStringLiteral("framePlace"));
    stack_ = new QStackedLayout(place);
    stack_->setContentsMargins(0, 0, 0, 0);
    // QStackedLayout shows the first page it is given, so this empty page has to be added before
    // the frames to keep the window blank until a choice is made.
    stack_->addWidget(new QWidget(place));  // no tool chosen
    layout->addWidget(place);

    // Finishes a frame: its fields, a stretch that pushes the two buttons to the right, and the
    // page in the stack. The number must be the one given to frame, since chooseTool looks for
    // "cmdval" plus that number to set the focus and cancelRoutine receives it. The run method
    // travels as a member pointer, which lets one lambda serve all the tools.
    auto addButtons = [this](QGroupBox* f, const QString& n, void (QV_outils::*run)(), std::vector<QWidget*> fields = {}) {
        auto* row = new QHBoxLayout;
        for (QWidget* w : fields) row->addWidget(w);
        row->addStretch();
        QPushButton* val = picture_button(f, QStringLiteral("cmdval") + n, true);
        QPushButton* abd = picture_button(f, QStringLiteral("cmdabd") + n, false);
        row->addWidget(val);
        row->addWidget(abd);
        static_cast<QVBoxLayout*>(f->layout())->addLayout(row);
        connect(val, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
        connect(abd, &QPushButton::clicked, this, [this, n] { cancelRoutine(n); });
        // setCurrentWidget in chooseTool works only on a page of this stack. The call also moves
        // the frame from the window to the stack's own parent widget.
        stack_->addWidget(f);
    };

    // 00
    QGroupBox* f = frame(QStringLiteral("00"), QStringLiteral("Controle des produits dans une zone commerciale"),
                         {QStringLiteral("Tous les postes doivent être fermés"), QStringLiteral("Ne pas interrompre le traitement")});
    auto* l9 = new QLabel(QStringLiteral("Choisir la zone commerciale à vérifier"), f);
    l9->setObjectName(QStringLiteral("Label9"));
    Combo2 = new QComboBox(f);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo2->setMinimumWidth(280);
    // The list of zones is still empty here. charge_zones fills it when tool 00 is chosen, so
    // opening the window does not read the zones.
    addButtons(f, QStringLiteral("00"), &QV_outils::run00, {l9, Combo2});
    // 40
    f = frame(QStringLiteral("40"), QStringLiteral("Mise à jour des dates prévues livraison  2016"),
              {QStringLiteral("Mise à jour de la date prévue livraison à partir de la date de la cde fornisseurs")});
    addButtons(f, QStringLiteral("40"), &QV_outils::run40);
    // 01
    f = frame(QStringLiteral("01"), QStringLiteral("Mise à jour du code représentant"),
              {QStringLiteral("Nous allons mettre à jour le code représentant sur les factures de vente  à partir de la "
                              "fiche Client")});
    auto* l2 = new QLabel(QStringLiteral("Ce traitement va s'effectuer sur les factures émises et dont la date de "
                                         "facturation est >= au"),
                          f);
    l2->setWordWrap(true);
    // This label is added before addButtons so that the sentence ending in ">= au" stands just
    // above the row that holds the two dates.
    static_cast<QVBoxLayout*>(f->layout())->addWidget(l2);
    Mskdate = new ui::DateEdit(f);
    Mskdate->setObjectName(QStringLiteral("Mskdate"));
    Mskdate->setPeriodBound();
    Mskdatefin = new ui::DateEdit(f);
    Mskdatefin->setObjectName(QStringLiteral("Mskdatefin"));
    Mskdatefin->setPeriodBound();
    addButtons(f, QStringLiteral("01"), &QV_outils::run01,
               {Mskdate, new QLabel(QStringLiteral("et <= au"), f), Mskdatefin});
    // 03, 04, 05
    f = frame(QStringLiteral("03"), QStringLiteral("Extraction Excel du catalogue d'achat"), {});
    addButtons(f, QStringLiteral("03"), &QV_outils::run03);
    f = frame(QStringLiteral("04"), QStringLiteral("Extraction Excel des articles - gestion doublons"), {});
    addButtons(f, QStringLiteral("04"), &QV_outils::run04);
    f = frame(QStringLiteral("05"), QStringLiteral("Mise à jour des libellés articles -- TAMBRIX"), {});
    addButtons(f, QStringLiteral("05"), &QV_outils::run05, fileFields(f, QStringLiteral("05"), setting_key::LabelFile));
    // 08
    f = frame(QStringLiteral("08"), QStringLiteral("MAJ des adresses livraison/facturation "),
              {QStringLiteral("l'adresse de facturation sera présente sur la fiche client")});
    Txtcod = new QLineEdit(f);
    Txtcod->setObjectName(QStringLiteral("Txtcod"));
    Txtcod->setMaxLength(6);
    Txtcod->setFixedWidth(90);
    // Padding on leaving the box shows the user the code that will be searched. run08 pads again,
    // so its result does not depend on the focus having moved.
    ui::on_lost_focus(Txtcod, [this] { Txtcod->setText(padded_client_code(Txtcod->text())); });
    Mskdatfac = new ui::DateEdit(f);
    Mskdatfac->setObjectName(QStringLiteral("Mskdatfac"));
    addButtons(f, QStringLiteral("08"), &QV_outils::run08,
               {new QLabel(QStringLiteral("Pour le client N°"), f), Txtcod,
                new QLabel(QStringLiteral("Pour les factures à partir du "), f), Mskdatfac});
    // 10, 11, 12, 50, 20, 21
    f = frame(QStringLiteral("10"), QStringLiteral("Mise à jour desP.Achat sur les articles "), {});
    addButtons(f, QStringLiteral("10"), &QV_outils::run10, fileFields(f, QStringLiteral("10"), setting_key::ExtractionFile));
    f = frame(QStringLiteral("11"), QStringLiteral("Regénération des références/fournisseurs"),
              {QStringLiteral("Regnération de la base Fouach")});
    addButtons(f, QStringLiteral("11"), &QV_outils::run11);
    const QString contact = tariff_contact(gv().chemin_app);
    // The second text becomes the VAT label: findChildren returns the labels in the order they
    // were made, and index 1 is picked just below. Adding or moving a text in this list means
    // changing that index too.
    f = frame(QStringLiteral("12"), QStringLiteral("Vérification les tarifs LPP"),
              {QStringLiteral("Vérification entre la table des LPP et les prix de vente de la fiche Article"),
               QStringLiteral("Attention le calcul se fait avec les taux de tva : 1=5.50 et 2=20.00"),
               QStringLiteral("Si différent -- voir avec ") + contact});
    // The rates shown are those of the company's VAT table, read when the tool is chosen.
    f->findChildren<QLabel*>().value(1)->setObjectName(QStringLiteral("lbltva12"));
    addButtons(f, QStringLiteral("12"), &QV_outils::run12);
    f = frame(QStringLiteral("50"), QStringLiteral("Mise à jour des fiches ARTICLES"),
              {QStringLiteral("Mise à jour des tarifs HT/TTC en fonction du LPP du 1 mai 2019")});
    addButtons(f, QStringLiteral("50"), &QV_outils::run50);
    // The first text is empty on purpose. It creates a label at the top of the frame, which the
    // block below takes as the place for the file name.
    f = frame(QStringLiteral("20"), QStringLiteral("Vérification les tarifs PA"),
              {QString(), QStringLiteral("Maj des % remise fournisseurs dans strfouach (catalogue)"),
               QStringLiteral("Maj de PV HT des articles - recalcul du montant du PA")});
    {
        // The file the tool reads is the setting's, shown as the frame has always named it.
        auto* label = f->findChildren<QLabel*>().value(0);
        label->setObjectName(QStringLiteral("Label20"));
        // This tool has its own head, 23 characters long against 10 for the others, which is why
        // the head is stored with each label and its length is not fixed. The label already
        // exists, so fileButton is called directly and not through fileFields.
        fileLabels_[QStringLiteral("20")] = {label, setting_key::DiscountFile, QStringLiteral("Intégration du fichier ")};
    }
    addButtons(f, QStringLiteral("20"), &QV_outils::run20, {fileButton(f, QStringLiteral("20"))});
    f = frame(QStringLiteral("21"), QStringLiteral("Recalcul des PA dans le catalogue"),
              {QStringLiteral("Maj de PV HT des articles - recalcul du montant du PA")});
    addButtons(f, QStringLiteral("21"), &QV_outils::run21);
    f = frame(QStringLiteral("60"), QStringLiteral("Paramètres de l'affacturage"),
              {QStringLiteral("Coordonnées imprimées dans l'avis de subrogation des factures cédées, et références "
                              "bancaires de la société")});
    {
        auto* form = new QFormLayout;
        for (const FactoringBox& b : kFactoringBoxes) {
            auto* box = new QLineEdit(f);
            box->setObjectName(QString::fromLatin1(b.name));
            box->setStyleSheet(QStringLiteral("font-weight: normal;"));
            // The captions hold accented letters and are decoded as UTF-8. The object names are
            // plain ASCII, for which Latin-1 gives the same text.
            form->addRow(QString::fromUtf8(b.caption), box);
        }
        static_cast<QVBoxLayout*>(f->layout())->addLayout(form);
    }
    addButtons(f, QStringLiteral("60"), &QV_outils::run60);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The field names and their order are those of the select in run08, which fills this grid. A
    // change to one calls for the same change to the other.
    DBGrid1->setColumns({{QStringLiteral("fac_no"), QStringLiteral("N° FACTURE"), 100, false, ui::DataGrid::Column::AsStored},
                         {QStringLiteral("fac_datf"), QStringLiteral("DATE FACTURE"), 110, false},
                         {QStringLiteral("fac_clt"), QStringLiteral("N° CLIENT"), 90, false},
                         {QStringLiteral("fac_nom"), QStringLiteral("Nom Client"), 220, false},
                         {QStringLiteral("fac_ttc"), QStringLiteral("Montant "), 110, false, ui::DataGrid::Column::AsStored}});
    DBGrid1->setMinimumHeight(220);
    // The listing of tool 08 shows in room kept for it.
    ui::keep_place(DBGrid1);
    layout->addWidget(DBGrid1);
    cmdvalide = picture_button(this, QStringLiteral("cmdvalide"), true);
    ui::keep_place(cmdvalide);
    layout->addWidget(cmdvalide, 0, Qt::AlignRight);
    connect(cmdvalide, &QPushButton::clicked, this, [this] { confirm08(); });
    // The stretch takes up the spare height when the window is enlarged, so the list and the
    // frames stay at the top.
    layout->addStretch();
}

// The heading is selected and also written in the edit field, so the window opens with the
// invitation to choose and no tool running.
void QV_outils::charge_outils() {
    Combo1->clear();
    Combo1->addItems(tool_lines());
    Combo1->setCurrentIndex(0);
    Combo1->setEditText(tool_lines().front());
}

// Selects the first zone as the default. If no zone is found the list has no current line, and
// run00 then refuses whatever is typed, because it accepts only codes taken from these items.
void QV_outils::charge_zones() {
    Combo2->clear();
    Combo2->addItems(zone_items(gv().chemin_data));
    Combo2->setCurrentIndex(0);
}

// Turns the chosen line into a number, shows that frame and prepares its fields. It is a direct
// slot that does not go through handler, so it has its own try block around the steps that read
// data.
void QV_outils::chooseTool(int index) {
    if (!Combo1->isEnabled()) return;
    // One opening of the window serves one tool: the list is locked at the choice, and the runs
    // close the window when they are done.
    Combo1->setEnabled(false);
    const QString line = Combo1->itemText(index);
    Combo1->setEditText(line);
    // "40 - Mise à jour…" gives "40". The number is kept in the session's shared variables and not
    // in a member.
    gv().num_choix = line.left(2);
    auto it = frames_.find(gv().num_choix);
    if (it == frames_.end()) return;
    stack_->setCurrentWidget(it->second);
    // This is a reference to the shared variable, not a copy, so anything called below that
    // changed num_choix would also change the tests that follow.
    const QString& n = gv().num_choix;
    try {
        if (n == QLatin1String("00")) {
            charge_zones();
        } else if (n == QLatin1String("01")) {
            // An empty mask makes the user enter the start date. Left as it is, it is refused by
            // run01 if date_key finds no date in it.
            Mskdate->setText(QStringLiteral("__/__/____"));
            Mskdate->setFocus();
        } else if (n != QLatin1String("05")) {
            if (auto* b = findChild<QPushButton*>(QStringLiteral("cmdval") + n)) b->setFocus();
        }
        // Done at the choice and not in build, so the path shown is the setting's value at this
        // moment. Tools without a file label are unaffected.
        showInputFile(n);
        if (n == QLatin1String("12")) {
            if (auto* l = findChild<QLabel*>(QStringLiteral("lbltva12"))) l->setText(vat_rates_text(gv().chemin_data));
        }
        // Last on purpose: the focus was given to the start button above, and showFactoring moves
        // it to the first box.
        if (n == QLatin1String("60")) showFactoring();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Reads the settings through the same table that run60 writes with, so each value returns to the
// box it came from. Anything typed in the boxes before this call is replaced.
void QV_outils::showFactoring() {
    const QString app = session_context().programFolder;
    for (const FactoringBox& b : kFactoringBoxes)
        if (auto* box = findChild<QLineEdit*>(QString::fromLatin1(b.name)))
            box->setText(editions::factoring_setting(app, b.key));
    if (auto* first = findChild<QLineEdit*>(QString::fromLatin1(kFactoringBoxes[0].name))) first->setFocus();
}

// Serves both the cancel button and the end of a run. It stops no work under way: it puts the
// pointer back and closes the window. Tools 12, 50 and 40 are left out of the pointer reset, which
// their run methods do themselves before coming here.
void QV_outils::cancelRoutine(const QString& number) {
    if (number != QLatin1String("12") && number != QLatin1String("50") && number != QLatin1String("40"))
        ui::default_pointer();
    close();
}

bool QV_outils::confirmed(const QString& question) { return ui::ask_yes_no(question); }

// The run methods, confirm08 and the file buttons hand their bodies to this method. It exists
// because maintenance_routine is local to this source file and cannot be named in the class
// declaration.
template <typename F>
void QV_outils::handler(F&& run) {
    maintenance_routine(std::forward<F>(run));
}

// Asks, then works under the busy pointer. Answering no changes nothing and leaves the window
// open. The work returns true to close the window and false to keep it for another try. It must be
// called from inside handler, which puts the pointer back if the work throws.
void QV_outils::confirmedRun(const QString& number, const QString& question, const std::function<bool()>& work) {
    if (!confirmed(question)) return;
    ui::busy_pointer();
    const bool done = work();
    ui::default_pointer();
    if (done) cancelRoutine(number);
}

// An empty path from the exporter means failure: its error text is shown and the window stays
// open. Otherwise the file is presented, and the window closes only if show_export returns true.
void QV_outils::exportRun(const QString& number,
                          const std::function<QString(const ToolContext&, const QDate&, QString*)>& exporter,
                          const int* recomputed) {
    ui::busy_pointer();
    QString error;
    const QString path = exporter(session_context(), QDate::currentDate(), &error);
    ui::default_pointer();
    if (path.isEmpty()) {
        ui::inform(error);
        return;
    }
    // The counter is passed by address because its value is known only after the exporter has run.
    // With no counter an empty pair is sent, meaning that no table was written.
    const std::pair<QString, int> written =
        recomputed ? std::pair<QString, int>{QStringLiteral("strfouach (fouach.mdb)"), *recomputed} : std::pair<QString, int>{};
    if (show_export(path, written)) cancelRoutine(number);
}

// ---- runs ---------------------------------------------------------------------------------

void QV_outils::run00() {
    handler([this] {
        const QString zone = code_of(Combo2->currentText());
        // Only a zone of the list, or "000", names a database.
        QStringList codes;
        for (int i = 0; i < Combo2->count(); ++i) codes << code_of(Combo2->itemText(i));
        // The zone list can be typed in, so the code is compared with the items before
        // zone_move_refusal is consulted. An unknown code gets its own message and that function
        // is not called.
        const QString refusal = codes.contains(zone) ? zone_move_refusal(gv().chemin_data, zone)
                                                     : QStringLiteral("La zone commerciale « %1 » n'est pas une zone de la "
                                                                      "liste des zones : traitement abandonné.")
                                                           .arg(zone);
        if (!refusal.isEmpty()) {
            ui::inform(refusal);
            return;
        }
        if (!confirmed(zone_move_question(zone))) return;
        ui::busy_pointer();
        const ZoneMoveResult r = move_zone_products(gv().chemin_data, zone, gv().chemin_app);
        ui::default_pointer();
        // The move makes its own decision after the user has agreed, so its refusal is handled
        // separately. The user is then offered a way to deal with the records that held it up.
        if (!r.refusal.isEmpty()) {
            ui::inform(r.refusal);
            offer_to_end_records_of_passed_over(r.heldRecords);
            return;
        }
        // Three products moved give "Ok Termine - il y a eu 3 de produits déplacés". A note about
        // something missing, if there is one, goes on a second line.
        QString closing = QStringLiteral("Ok Termine - il y a eu %1 de produits déplacés").arg(r.moved);
        if (!r.missingNote.isEmpty()) closing += QLatin1Char('\n') + r.missingNote;
        ui::RunReport report(closing);
        for (const auto& [table, rows] : r.written) report.wrote(table, rows);
        for (const QString& c : r.mainDepotClients)
            report.skip(QStringLiteral("Client %1 : dépôt 001/002, ses produits restent dans la base principale").arg(c));
        // A unit held elsewhere too, or whose copy disagrees, stays as it was in both places.
        for (const QString& u : r.refusedUnits) report.skip(QStringLiteral("Produit %1 : non déplacé, laissé tel quel").arg(u));
        for (const QString& u : r.noClientUnits)
            report.skip(QStringLiteral("Produit %1 : dans un dépôt de plusieurs clients, il n'est à aucun d'eux : non déplacé")
                            .arg(u));
        for (const QString& c : r.heldClients) report.skip(c);
        ui::show_run_report(report, this);
        // Another workstation's record that kept a client where it was may be ended now.
        offer_to_end_records_of_passed_over(r.heldRecords);
        cancelRoutine(QStringLiteral("00"));
    });
}

// The question names the zones searched, so the user sees which databases will be touched before
// agreeing.
void QV_outils::run40() {
    handler([this] {
        if (!confirmed(QStringLiteral("Les dates de livraison prévue des produits des commandes fournisseurs de 2016 "
                                      "vont être remplacées par la date de la commande (cdefou.mdb), dans mondrel.mdb et "
                                      "les bases des zones (%1). Voulez-vous continuer ?")
                           .arg(searched_zones(gv().chemin_data).zones.join(QStringLiteral(", ")))))
            return;
        ui::busy_pointer();
        QString missing;
        QList<QPair<QString, int>> written;
        const int n = update_planned_dates(gv().chemin_data, &missing, &written);
        ui::default_pointer();
        // A negative count means there is no result to list, so the report is skipped. The window
        // closes either way.
        if (n >= 0) {
            ui::RunReport report(QStringLiteral("Ok Termine - ") + (missing.isEmpty() ? QString() : QLatin1Char('\n') + missing));
            for (const auto& [table, rows] : written) report.wrote(table, rows);
            ui::show_run_report(report, this);
        }
        cancelRoutine(QStringLiteral("40"));
    });
}

// Needs both dates. The selection made first serves to count the invoices and to warn about them.
// The update then receives the two dates, not that selection, so the report uses the count
// returned by the update.
void QV_outils::run01() {
    handler([this] {
        const QString first = date_key(Mskdate->text()), last = date_key(Mskdatefin->text());
        // If both dates are missing the focus goes to the first one, so the user fills them in
        // from left to right.
        if (first.isEmpty() || last.isEmpty()) {
            ui::inform(QStringLiteral("date obligatoire"));
            (first.isEmpty() ? Mskdate : Mskdatefin)->setFocus();
            return;
        }
        const InvoiceSelection sel = representative_selection(gv().chemin_data, first, last);
        if (sel.rows.empty()) {
            ui::inform(QStringLiteral("Aucune facture concernée"));
            cancelRoutine(QStringLiteral("01"));
            return;
        }
        // The count is put in first, then the last three texts in a single call. Qt replaces those
        // in one pass, so a percent sign followed by a digit inside the warning is not taken for a
        // marker.
        if (!confirmed(QStringLiteral("Le code représentant des %1 factures et avoirs de vente.mdb datés du %2 au %3 va être "
                                      "remplacé par celui de leur fiche client.%4Voulez-vous continuer ?")
                           .arg(sel.invoices)
                           .arg(Mskdate->text(), Mskdatefin->text(), before_question(transferred_warning(sel)))))
            return;
        ui::busy_pointer();
        const RepresentativeResult r = update_representatives(gv().chemin_data, first, last);
        ui::default_pointer();
        ui::RunReport report(QStringLiteral("Ok Termine"));
        report.wrote(QStringLiteral("factures et avoirs (strface de vente.mdb)"), r.invoices);
        for (const QString& m : r.missingCards)
            report.skip(QStringLiteral("Facture %1 : fiche client introuvable, laissée telle quelle").arg(m));
        ui::show_run_report(report, this);
        cancelRoutine(QStringLiteral("01"));
    });
}

// This export also changes data, since the catalogue is recalculated before it is extracted. That
// is why it asks first, while run04 does not.
void QV_outils::run03() {
    handler([this] {
        const ToolContext ctx = session_context();
        if (!confirmed(QStringLiteral("Le taux de remise et le prix de vente de %1 ligne(s) du catalogue d'achat (strfouach de "
                                      "fouach.mdb) vont être recalculés à partir des prix de vente des articles, puis le "
                                      "catalogue sera extrait dans le dossier des données. Voulez-vous continuer ?")
                           .arg(catalogue_rows_to_recompute(ctx))))
            return;
        // The exporter writes this count through the lambda's reference and exportRun reads it
        // through the pointer. Both happen before exportRun returns, so a local variable is
        // enough.
        int recomputed = 0;
        exportRun(QStringLiteral("03"),
                  [&recomputed](const ToolContext& c, const QDate& d, QString* e) { return export_catalogue(c, d, e, &recomputed); },
                  &recomputed);
    });
}

void QV_outils::run04() {
    handler([this] { exportRun(QStringLiteral("04"), [](const ToolContext& c, const QDate& d, QString* e) {
                         return export_duplicates(c, d, e);
                     }); });
}

// The file is settled before the question so that the question can name it. The same ctx and file
// are then used by the update, which keeps the work in line with what the user agreed to.
void QV_outils::run05() {
    handler([this] {
        const ToolContext ctx = session_context();
        const QString file = runFile(QStringLiteral("05"));
        if (file.isEmpty()) return;
        confirmedRun(QStringLiteral("05"),
                     QStringLiteral("Les libellés des articles de mondrel.mdb vont être remplacés par ceux du fichier %1. "
                                    "Voulez-vous continuer ?")
                         .arg(data::shown_path(ctx.programFolder, file)),
                     [&] { return update_labels(ctx, file); });
    });
}

// First step of tool 08: it finds the client's invoices from a date on, shows them and stops.
// Nothing is written until confirm08, which works from the three members set here. With no invoice
// found the window closes.
void QV_outils::run08() {
    handler([this] {
        const QString key = date_key(Mskdatfac->text());
        if (key.isEmpty()) {
            ui::inform(QStringLiteral("date obligatoire"));
            Mskdatfac->setFocus();
            return;
        }
        const QString client = padded_client_code(Txtcod->text());
        // The padded code is put back in the box, so the user sees the client that is really
        // searched.
        Txtcod->setText(client);
        ui::busy_pointer();
        listed_ = client_invoice_selection(gv().chemin_data, client, key);
        listedRows_ = listed_.rows;
        if (listedRows_.empty()) {
            ui::default_pointer();
            ui::inform(QStringLiteral("Aucune facture concernée"));
            cancelRoutine(QStringLiteral("08"));
            return;
        }
        listedClient_ = client;
        // The confirmation writes the card of the client listed: the boxes are locked.
        Txtcod->setReadOnly(true);
        Mskdatfac->setReadOnly(true);
        // The grid is for reading only. It shows header rows, while listedRows_ holds the rows
        // that confirm08 will update. The two question marks take the date key and then the
        // client, so their order in the braces matters.
        const db::Database v = db::Database::open(QDir(gv().chemin_data).filePath(QStringLiteral("vente.mdb")));
        // One line per invoice: its header row (a sub-header row is no invoice of its own).
        DBGrid1->bind(v.openRecordset(QStringLiteral("select fac_no, fac_datf, fac_clt, fac_nom, fac_ttc from strface where "
                                                     "tri_datf >= ? and fac_clt = ? and fac_lg = 'ENT' "
                                                     "order by fac_aa, fac_no, rowid"),
                                      {key, client}));
        DBGrid1->show();
        cmdvalide->show();
    });
}

// Second step of tool 08. It does not search again but uses the rows kept by run08, so an invoice
// created since the listing is left alone. Answering no keeps the listing on screen.
void QV_outils::confirm08() {
    handler([this] {
        // The rows are empty until run08 has found something, and without them there is nothing to
        // confirm.
        if (listedRows_.empty()) return;
        if (!confirmed(QStringLiteral("Le nom et l'adresse des %1 factures listées (vente.mdb) vont être remplacés par ceux de "
                                      "la fiche du client %2.%3Voulez-vous continuer ?")
                           .arg(listed_.invoices)
                           .arg(listedClient_, before_question(transferred_warning(listed_)))))
            return;
        gv().typ_doc = QStringLiteral("FAC");
        // A false result means the client's card was not found. The user is told that no invoice
        // was changed, and the window stays open with its listing.
        if (!update_invoice_addresses(gv().chemin_data, listedClient_, gv().nom_ste, listedRows_)) {
            ui::default_pointer();
            ui::inform(QStringLiteral("La fiche du client %1 est introuvable : aucune facture n'a été modifiée.")
                           .arg(listedClient_));
            return;
        }
        ui::default_pointer();
        ui::RunReport report(QStringLiteral("Ok Termine"));
        report.wrote(QStringLiteral("factures et avoirs (strface de vente.mdb)"), listed_.invoices);
        ui::show_run_report(report, this);
        cancelRoutine(QStringLiteral("08"));
    });
}

void QV_outils::run10() {
    handler([this] {
        const ToolContext ctx = session_context();
        const QString file = runFile(QStringLiteral("10"));
        if (file.isEmpty()) return;
        confirmedRun(QStringLiteral("10"),
                     QStringLiteral("Le libellé, la famille, le dernier prix d'achat, la disponibilité et, pour les "
                                    "articles non soumis, la TVA et les prix des articles de mondrel.mdb vont être "
                                    "remplacés par ceux du fichier %1. Voulez-vous continuer ?")
                         .arg(data::shown_path(ctx.programFolder, file)),
                     [&] { return update_article_data(ctx, file); });
    });
}

// The same function is called twice: with false it prepares the plan quoted in the question, with
// true it writes. The second call does not receive the plan, so it works from the data as it
// stands once the user has agreed.
void QV_outils::run11() {
    handler([this] {
        const ToolContext ctx = session_context();
        ui::busy_pointer();
        const CatalogueRebuild plan = rebuild_catalogue(ctx, false);
        ui::default_pointer();
        confirmedRun(QStringLiteral("11"), rebuild_question(plan), [&] {
            rebuild_catalogue(ctx, true);
            return true;
        });
    });
}

// No question is put here before the check starts. The window is passed along, so it has to stay
// open until the call returns.
void QV_outils::run12() {
    handler([this] {
        run_tariff_check(this, session_context());
        ui::default_pointer();
        cancelRoutine(QStringLiteral("12"));
    });
}

void QV_outils::run50() {
    handler([this] {
        if (!confirmed(QStringLiteral("Les prix TTC, les tarifs de remboursement et les prix HT des articles LPP de "
                                      "mondrel.mdb vont être mis au tarif de la table des LPP. Voulez-vous continuer ?")))
            return;
        run_tariff_update(this, session_context());
        ui::default_pointer();
        cancelRoutine(QStringLiteral("50"));
    });
}

// The supplier number is plain text in the question and is not passed to the function that does
// the work. If the supplier changes there, this text must follow, and the same goes for run21.
void QV_outils::run20() {
    handler([this] {
        const ToolContext ctx = session_context();
        const QString file = runFile(QStringLiteral("20"));
        if (file.isEmpty()) return;
        confirmedRun(QStringLiteral("20"),
                     QStringLiteral("Les remises, prix de vente et prix d'achat du fournisseur 000041 dans le catalogue "
                                    "(fouach.mdb) vont être mis à jour à partir du fichier %1. Voulez-vous continuer ?")
                         .arg(data::shown_path(ctx.programFolder, file)),
                     [&] { return purchase_prices_from_file(ctx, file); });
    });
}

// The work reports no failure by its return value: it returns true and the window closes, unless
// an exception takes it through handler's error message.
void QV_outils::run21() {
    handler([this] {
        confirmedRun(QStringLiteral("21"),
                     QStringLiteral("Les prix de vente et prix d'achat du fournisseur 000016 dans le catalogue (fouach.mdb) "
                                    "vont être recalculés à partir des prix de vente des articles. Voulez-vous continuer ?"),
                     [] {
                         purchase_prices_from_sale_prices(session_context());
                         return true;
                     });
    });
}

// ---- the main window's routines -----------------------------------------------------------

void mnu_util_lpp(QWidget* mainWindow) {
    maintenance_routine([mainWindow] {
        const ToolContext ctx = session_context();
        const QString file = input_file_for_run(mainWindow, ctx, setting_key::LppTariffFile, lpp_tariff_file(ctx.programFolder));
        if (file.isEmpty()) return;
        if (!ui::ask_yes_no(QStringLiteral("Les tarifs de la table des LPP (mondrel.mdb) vont être remplacés par ceux du "
                                           "fichier %1. Voulez-vous continuer ?")
                                .arg(data::shown_path(ctx.programFolder, file))))
            return;
        load_lpp_2019(ctx, file);
    });
}

// Saves without a question, trimming each value. A box left blank is stored as an empty setting.
// The values are written one by one, so a failure part way is reported with the earlier ones
// already passed on.
void QV_outils::run60() {
    handler([this] {
        const QString app = session_context().programFolder;
        for (const FactoringBox& b : kFactoringBoxes)
            if (auto* box = findChild<QLineEdit*>(QString::fromLatin1(b.name)))
                data::set_setting(app, QLatin1String(b.key), box->text().trimmed());
        ui::inform(QStringLiteral("Les paramètres de l'affacturage sont enregistrés."));
        cancelRoutine(QStringLiteral("60"));
    });
}

// Works in two passes. The first counts what could be added and lists what cannot, for the
// question. The second does the merge and returns its own figures, which the final report uses in
// place of the first ones. The widget argument is there to fit the type of the main window's
// routines.
void mnu_duq(QWidget*) {
    maintenance_routine([] {
        const QString folder = gv().chemin_data;
        QString refusal;
        QStringList left;
        const int n = duq_units_to_add(folder, &refusal, &left);
        // A negative number means refusal and comes with a text, zero means nothing to add, and a
        // positive number leads to the question.
        if (n < 0) {
            ui::inform(refusal);
            return;
        }
        // The units left out, named in the question and in the end message.
        const auto leftOut = [](const QStringList& units) {
            if (units.isEmpty()) return QString();
            // The .arg belongs to the plural branch alone, since the singular text has no marker.
            // Four units give "4 produits ne sont pas ajoutés…", and an empty list gives no
            // sentence at all.
            return (units.size() == 1
                        ? QStringLiteral("\n1 produit n'est pas ajouté (déjà dans une autre base, ou dans un autre état).")
                        : QStringLiteral("\n%1 produits ne sont pas ajoutés (déjà dans une autre base, ou dans un autre état).")
                              .arg(units.size()));
        };
        const auto report = [](const QString& closing, int added, const QStringList& units) {
            ui::RunReport r(closing);
            r.wrote(QStringLiteral("strproduit (produit_DUQ.mdb)"), added);
            for (const QString& u : units) r.skip(u);
            ui::show_run_report(r);
        };
        // The report is shown even though nothing is added, because it is where the units left out
        // are named.
        if (n == 0) {
            report(QStringLiteral("Aucun produit de produit_duq_hier.mdb (bons 540939 à 540960) n'est à ajouter à "
                                  "produit_DUQ.mdb.") +
                       leftOut(left),
                   0, left);
            return;
        }
        ui::inform(QString::number(n));
        QString question = n == 1 ? QStringLiteral("1 produit de produit_duq_hier.mdb (bons 540939 à 540960) va être ajouté "
                                                   "à la base produit_DUQ.mdb. Voulez-vous continuer ?")
                                  : QStringLiteral("%1 produits de produit_duq_hier.mdb (bons 540939 à 540960) vont être "
                                                   "ajoutés à la base produit_DUQ.mdb. Voulez-vous continuer ?")
                                        .arg(n);
        if (!left.isEmpty()) {
            // The question must remain readable, so it names at most 30 units. With 42 left out it
            // shows the first 30, then ", … (42 en tout)"; with exactly 30 it shows them all and
            // no total.
            constexpr int kShown = 30;
            QString list = left.mid(0, kShown).join(QStringLiteral(", "));
            if (left.size() > kShown) list += QStringLiteral(", … (%1 en tout)").arg(left.size());
            question += leftOut(left) + QStringLiteral(" : ") + list;
        }
        if (!ui::ask_yes_no(question)) return;
        const DuqMergeResult r = merge_duq_snapshot(folder);
        if (!r.refusal.isEmpty()) {
            ui::inform(r.refusal);
            return;
        }
        // French uses the singular for zero as well as one, hence the test on <= 1: a merge that
        // added nothing reads "0 produit ajouté".
        const QString added = r.added <= 1 ? QStringLiteral("%1 produit ajouté à produit_DUQ.mdb.").arg(r.added)
                                           : QStringLiteral("%1 produits ajoutés à produit_DUQ.mdb.").arg(r.added);
        report(added + leftOut(r.refused), r.added, r.refused);
    });
}

// Ties two routine names to their functions in the shell. Both functions share one signature, a
// widget in and nothing out, so a routine added here must have it too.
void register_tool_routines() {
    shell::register_main_routine(QStringLiteral("mnu_util_lpp"), &mnu_util_lpp);
    shell::register_main_routine(QStringLiteral("mnu_duq"), &mnu_duq);
}

}  // namespace kv::tools
