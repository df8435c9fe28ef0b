/*
 * Lets the user choose a year, a range of placement confirmations and a number of copies, then
 * prints them. The window works in two steps: the range box, checked by cmdvalide_Click, then the
 * copies box, whose button runs Cmdok_Click and lance_edition. When it is opened for an edition or
 * a consultation, load takes the range from the shared global context and goes straight to the
 * second step. The first and last numbers reach the print job through that context, not directly
 * from the boxes. load must have opened both databases before anything can print.
 */
#include "confirmations/QV_affiposeedt.h"
#include "confirmations/QV_docpose.h"

#include "confirmations/docpose_print.h"
#include "confirmations/pose_store.h"
#include "data/settings.h"
#include "platform/print/printer.h"
#include "platform/ui/desktop.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "platform/ui/widgets.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"

#include <QDate>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

namespace kv::confirmations {

// build comes before load, because load fills and shows the boxes that build creates. Qt deletes
// the window once it is closed, so a caller must not use its pointer after that.
QV_docpose::QV_docpose(bool consultation, QWidget* parent) : QWidget(parent), consultation_(consultation) {
    setObjectName(QStringLiteral("QV_docpose"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    init_feuille(this, QStringLiteral("Korvalis - Edition des Confirmations de Pose"));
    trapped([this] { load(); });
}

QV_docpose::~QV_docpose() = default;

void QV_docpose::build() {
    auto* v = new QVBoxLayout(this);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f = new QFormLayout(Frame1);
    // Confirmation numbers start again every year: a range is a range of one year.
    txtannee = ui::make_edit(QStringLiteral("txtannee"), 4, Frame1);
    txtfirstfac = ui::make_edit(QStringLiteral("txtfirstfac"), 6, Frame1);
    txtlastfac = ui::make_edit(QStringLiteral("txtlastfac"), 6, Frame1);
    bind_box(txtannee, QStringLiteral("strcdee"), QStringLiteral("fac_aa"));
    bind_box(txtfirstfac, QStringLiteral("strcdee"), QStringLiteral("fac_no"));
    bind_box(txtlastfac, QStringLiteral("strcdee"), QStringLiteral("fac_no"));
    f->addRow(QStringLiteral("Année :"), txtannee);
    f->addRow(QStringLiteral("N° Document Début :"), txtfirstfac);
    f->addRow(QStringLiteral("N° Document Fin :"), txtlastfac);
    Frmmaj = new QGroupBox(Frame1);
    Frmmaj->setObjectName(QStringLiteral("Frmmaj"));
    auto* b = new QHBoxLayout(Frmmaj);
    cmdvalide = ui::make_button("cmdvalide", QStringLiteral("&Valider"), Frmmaj);
    cmdannule = ui::make_button("cmdannule", QStringLiteral("&Annuler"), Frmmaj);
    b->addWidget(cmdvalide);
    b->addWidget(cmdannule);
    f->addRow(Frmmaj);
    v->addWidget(Frame1);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* c = new QHBoxLayout(Frame2);
    Frame4 = new QGroupBox(Frame2);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* cf = new QFormLayout(Frame4);
    txtexpfa = ui::make_edit(QStringLiteral("txtexpfa"), 1, Frame4);
    cf->addRow(QStringLiteral("Nbre d'exemplaires"), txtexpfa);
    Cmdok = ui::make_button("Cmdok", QStringLiteral("OK"), Frame2);
    c->addWidget(Frame4);
    c->addWidget(Cmdok);
    v->addWidget(Frame2);

    // Leaving the first number copies it into the last one only when that box is empty: typing one
    // number and moving on prepares a single document, while a range already typed stays as it is.
    ui::on_lost_focus(txtfirstfac, [this] {
        txtfirstfac->setText(six_digits(txtfirstfac->text()));
        if (txtlastfac->text().isEmpty()) txtlastfac->setText(txtfirstfac->text());
    });
    ui::on_lost_focus(txtlastfac, [this] { txtlastfac->setText(six_digits(txtlastfac->text())); });
    connect(cmdvalide, &QPushButton::clicked, this, [this] { trapped([this] { cmdvalide_Click(); }); });
    connect(cmdannule, &QPushButton::clicked, this, [this] {
        ui::default_pointer();
        close();
    });
    connect(Cmdok, &QPushButton::clicked, this, [this] { trapped([this] { Cmdok_Click(); }); });
    ui::return_presses(Frame1, cmdvalide);
    ui::return_presses(Frame2, Cmdok);
}

void QV_docpose::load() {
    // All the boxes start hidden, so that a refusal further down leaves no button from which a
    // print could be started.
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frmmaj), static_cast<QWidget*>(Frame4),
                       static_cast<QWidget*>(Frame2)})
        w->hide();
    const GlobalContext& g = gv();
    const QDir data(g.chemin_data);
    Db2 = db::Database::open(data.filePath(QStringLiteral("mondrel.mdb")));
    // The zone code names a file only once checked against the zone list.
    QString zone;
    // A consultation wins over the edition kind, which wins over the user's own zone. When none of
    // the three cases holds, the zone stays empty.
    if (consultation_) zone = g.pose_zone;
    else if (g.typ_doc == QLatin1String("EDT")) zone = g.num_zone;
    else if (g.droit_zone == QLatin1String("O")) zone = g.user_abr;
    const PoseFiles files = pose_files(Db2, g.chemin_data, zone);
    // This return comes before Db1 is opened; lance_edition relies on that and does nothing while
    // Db1 is closed.
    if (!files.refusal.isEmpty()) {
        ui::inform(files.refusal);
        return;
    }
    Db1 = db::Database::open(files.confirmations);
    const QString thisYear = QString::number(QDate::currentDate().year());
    // The range is already known here, so Frame1 stays hidden. Its boxes are filled all the same:
    // lance_edition takes the numbers from the global context but reads the year from txtannee.
    if (g.typ_doc == QLatin1String("EDT") || consultation_) {
        // The confirmation on screen hands its year over with its number.
        txtannee->setText(g.num_aa.isEmpty() ? thisYear : g.num_aa);
        txtfirstfac->setText(g.num_deb);
        txtlastfac->setText(g.num_fin);
        Cmdok->show();
        Frame2->show();
        Frame4->show();
        txtexpfa->setText(QStringLiteral("1"));
    } else {
        Cmdok->hide();
        Frame1->show();
        Frmmaj->show();
        txtlastfac->clear();
        txtannee->setText(thisYear);
    }
}

void QV_docpose::cmdvalide_Click() {
    GlobalContext& g = gv();
    static const QRegularExpression yearForm(QStringLiteral("^\\d{4}$"));
    if (!yearForm.match(txtannee->text().trimmed()).hasMatch()) {
        ui::inform(QStringLiteral("Année invalide"));
        txtannee->setFocus();
        return;
    }
    g.num_aa = txtannee->text().trimmed();
    // Both numbers go through six_digits because the test below compares texts, and text order
    // agrees with number order only at equal width: "99" would sort after "100".
    g.num_deb = six_digits(txtfirstfac->text());
    g.num_fin = six_digits(txtlastfac->text());
    if (g.num_fin < g.num_deb) {
        ui::inform(QStringLiteral("N° FIN > N° DEBUT ??? "));
        txtfirstfac->setFocus();
        return;
    }
    Frmmaj->hide();
    Cmdok->show();
    Frame2->show();
    Frame4->show();
    txtexpfa->setText(QStringLiteral("1"));
    txtexpfa->setFocus();
}

void QV_docpose::Cmdok_Click() {
    // A whole number of zero or more is required: 1.5 differs from its floor 1 and is refused, as
    // are -1 and plain words. Zero passes here and is answered by lance_edition, which then prints
    // nothing.
    const std::optional<double> copies = ui::parse_number(txtexpfa->text().trimmed());
    if (!copies || *copies < 0 || *copies != std::floor(*copies)) {
        ui::inform(QStringLiteral("Nombre d'exemplaires incorrect"));
        txtexpfa->setFocus();
        return;
    }
    xnbfa = *copies;
    lance_edition();
    ui::default_pointer();
    close();
}

void QV_docpose::lance_edition() {
    if (!Db1.isOpen()) return;
    GlobalContext& g = gv();
    try {
        // The error is cleared first, so that the Cancel tested below can only come from this
        // choice of printer and not from an earlier one.
        set_error(0, QString());
        choix_imprimante(this, 0);
        if (current_error().number == print::err::Cancel) {
            print::current_printer().setOrientation(1);
            return;
        }
        if (xnbfa <= 0) {
            ui::inform(QStringLiteral("Aucun exemplaire demandé : rien n'est imprimé."));
            print::current_printer().setOrientation(1);
            return;
        }
        if (!consultation_) ui::inform(QStringLiteral("Edition en cours"));
        PosePrintJob job;
        job.consultationLayout = consultation_;
        job.year = txtannee->text().trimmed();
        job.first = g.num_deb;
        job.last = g.num_fin;
        job.copies = static_cast<int>(xnbfa);
        job.companyCode = g.cod_ste;
        job.companyName = g.nom_ste;
        job.droitZone = g.droit_zone;
        job.userZone = g.user_abr;
        // The contact of each zone is a setting of the installation ("suivi_zones/<zone>").
        job.zoneContact = data::setting(g.chemin_app, QStringLiteral("suivi_zones/") + g.user_abr).toString();
        const PoseLetterhead letterhead = pose_letterhead(g.chemin_app, g.cod_ste);
        job.headerPicture = letterhead.header;
        job.footerPicture = letterhead.footer;
        // The question is put only for company ZK, since && stops at the first false test; other
        // companies keep the pictures that pose_letterhead gave.
        if (g.cod_ste == QLatin1String("ZK") && !ui::ask_yes_no(QStringLiteral("Edition avec Entete ? "))) {
            job.headerPicture.clear();
            job.footerPicture.clear();
        }
        print::Printer& out = print::current_printer();
        ui::busy_pointer();
        const int printed = print_pose_range(out, Db1, Db2, job, &g.num_doc);
        // The document is ended before the orientation is put back, and even when no confirmation
        // was found. The two early returns above also put the orientation back to 1.
        out.endDoc();
        out.setOrientation(1);
        ui::default_pointer();
        if (printed == 0) ui::inform(QStringLiteral("Aucune confirmation à imprimer dans cette plage de numéros."));
    } catch (const std::exception& e) {
        ui::default_pointer();
        // A second failure while the document is being closed is swallowed, so that aff_erreur
        // still reports the first error, the one that explains the stop.
        print::Printer& out = print::current_printer();
        // The pages already printed go to the printer.
        try {
            out.endDoc();
            out.setOrientation(1);
        } catch (const std::exception&) {
        }
        aff_erreur(e);
    }
}

}  // namespace kv::confirmations
