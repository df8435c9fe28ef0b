// The print window of supplier orders and return notes: the choice of the range, the copies,
// the printer dialog and the run.
#include "purchasing/QV_edtfou.h"

#include "platform/print/printer.h"
#include "platform/ui/desktop.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "purchasing/edtfou_print.h"
#include "purchasing/order_rules.h"
#include "shell/desk_entry.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"

#include <QDir>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace kv::purchasing {

// Lets the operator choose a range of document numbers, a supplier and a number of copies, then
// prints the orders or return notes in it. The constructor builds the controls, and load() opens
// the two databases and shows the frames for the way the window was opened: in EDT mode it goes
// straight to the copies, otherwise cmdvalide_Click must first accept a range. Both ways leave the
// range in first_ and last_, which Cmdok_Click, through lance_edition, hands to
// print_supplier_documents. Printing and cancelling both clear the range in gv() and close the
// window.
QV_edtfou::QV_edtfou(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_edtfou"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Anything but "CDE" means return notes. The choice is kept in kind_ because the title, the
    // database and the print must agree on it, even if gv().typ_doc changes while the window is
    // open.
    kind_ = gv().typ_doc == QStringLiteral("CDE") ? QStringLiteral("CDE") : QStringLiteral("BON");
    build();
    init_feuille(this, kind_ == QStringLiteral("CDE") ? QStringLiteral("Edition des commandes")
                                                      : QStringLiteral("Edition des bons de retours"));
    trapped([this] { load(); });
}

QV_edtfou::~QV_edtfou() = default;

// The range handed over serves one run only: the next opening chooses its own.
void QV_edtfou::resetRange() {
    gv().num_deb = QStringLiteral("000000");
    gv().num_fin = QStringLiteral("000000");
}

void QV_edtfou::build() {
    auto* v = new QVBoxLayout(this);
    Frame1 = ui::make_frame("Frame1", QString(), this);
    auto* g = new QGridLayout(Frame1);
    Option2_0 = ui::make_option("Option2_0", QStringLiteral("Tous les fournisseurs"), Frame1);
    Option2_1 = ui::make_option("Option2_1", QStringLiteral("Un seul fournisseur"), Frame1);
    Option2_0->setChecked(true);
    g->addWidget(Option2_0, 0, 0);
    g->addWidget(Option2_1, 0, 1);
    Frame6 = ui::make_frame("Frame6", QStringLiteral("Saisir le n° du fournisseur"), Frame1);
    auto* f6 = new QHBoxLayout(Frame6);
    txtnumfou = ui::make_edit(QStringLiteral("txtnumfou"), 6, Frame6);
    bind_box(txtnumfou, QStringLiteral("strcdee"), QStringLiteral("fac_clt"));
    txtnomfou = new QLabel(Frame6);
    txtnomfou->setObjectName(QStringLiteral("txtnomfou"));
    f6->addWidget(txtnumfou);
    f6->addWidget(txtnomfou);
    g->addWidget(Frame6, 1, 0, 1, 2);
    auto* label1 = new QLabel(QStringLiteral("N° Document Début :"), Frame1);
    label1->setObjectName(QStringLiteral("Label1"));
    g->addWidget(label1, 2, 0);
    txtfirstfac = ui::make_edit(QStringLiteral("txtfirstfac"), 6, Frame1);
    g->addWidget(txtfirstfac, 2, 1);
    auto* label2 = new QLabel(QStringLiteral("N° Document Fin :"), Frame1);
    label2->setObjectName(QStringLiteral("Label2"));
    g->addWidget(label2, 3, 0);
    txtlastfac = ui::make_edit(QStringLiteral("txtlastfac"), 6, Frame1);
    g->addWidget(txtlastfac, 3, 1);
    frmmaj = ui::make_frame("frmmaj", QString(), Frame1);
    auto* fm = new QHBoxLayout(frmmaj);
    cmdvalide = ui::make_button("cmdvalide", QStringLiteral("&Valider"), frmmaj);
    cmdannule = ui::make_button("cmdannule", QStringLiteral("&Annuler"), frmmaj);
    fm->addWidget(cmdvalide);
    fm->addWidget(cmdannule);
    g->addWidget(frmmaj, 4, 0, 1, 2);
    v->addWidget(Frame1);

    Frame2 = ui::make_frame("Frame2", QString(), this);
    auto* f2 = new QVBoxLayout(Frame2);
    Frame3 = ui::make_frame("Frame3", QStringLiteral("Type d'édition"), Frame2);
    auto* f3 = new QHBoxLayout(Frame3);
    Option1_0 = ui::make_option("Option1_0", QStringLiteral("Complète"), Frame3);
    Option1_1 = ui::make_option("Option1_1", QStringLiteral("Reliquat"), Frame3);
    Option1_0->setChecked(true);
    f3->addWidget(Option1_0);
    f3->addWidget(Option1_1);
    f2->addWidget(Frame3);
    Frame9 = ui::make_frame("Frame9", QString(), Frame2);
    auto* f9 = new QHBoxLayout(Frame9);
    Option4_0 = ui::make_option("Option4_0", QStringLiteral("Plentar"), Frame9);
    Option4_1 = ui::make_option("Option4_1", QStringLiteral("ZID"), Frame9);
    Option4_0->setChecked(true);
    f9->addWidget(Option4_0);
    f9->addWidget(Option4_1);
    f2->addWidget(Frame9);
    Frame4 = ui::make_frame("Frame4", QString(), Frame2);
    auto* f4 = new QHBoxLayout(Frame4);
    auto* label6 = new QLabel(QStringLiteral("Nbre d'exemplaires"), Frame4);
    label6->setObjectName(QStringLiteral("Label6"));
    f4->addWidget(label6);
    txtexpfa = ui::make_edit(QStringLiteral("txtexpfa"), 1, Frame4);
    f4->addWidget(txtexpfa);
    f2->addWidget(Frame4);
    Cmdok = new QPushButton(Frame2);
    Cmdok->setObjectName(QStringLiteral("Cmdok"));
    ui::picture_button(Cmdok, ui::Picture::Print, QStringLiteral("Imprimer"));
    f2->addWidget(Cmdok, 0, Qt::AlignHCenter);
    v->addWidget(Frame2);

    connect(cmdvalide, &QPushButton::clicked, this, [this] { trapped([&] { cmdvalide_Click(); }); });
    connect(cmdannule, &QPushButton::clicked, this, [this] { trapped([&] { cmdannule_Click(); }); });
    connect(Cmdok, &QPushButton::clicked, this, [this] { trapped([&] { Cmdok_Click(); }); });
    // clicked comes only from the operator, not from setChecked, so it is load() that hides Frame6
    // at the start. Hiding the frame leaves the number in txtnumfou; lance_edition therefore looks
    // at the option before using it.
    connect(Option2_0, &QRadioButton::clicked, this, [this] { Frame6->hide(); });
    connect(Option2_1, &QRadioButton::clicked, this, [this] { Frame6->show(); });
    ui::on_lost_focus(txtnumfou, [this] { trapped([&] { txtnumfou_LostFocus(); }); });
    ui::on_lost_focus(txtfirstfac, [this] { trapped([&] { txtfirstfac_LostFocus(); }); });
    ui::on_lost_focus(txtlastfac, [this] { trapped([&] { txtlastfac_LostFocus(); }); });
    ui::return_presses(Frame1, cmdvalide);
    ui::return_presses(Frame2, Cmdok);
}

void QV_edtfou::load() {
    GlobalContext& g = gv();
    const QDir data(g.chemin_data);
    Db2 = db::Database::open(data.filePath(QStringLiteral("mondrel.mdb")));
    const bool orders = kind_ == QStringLiteral("CDE");
    Db1 = db::Database::open(data.filePath(orders ? QStringLiteral("cdefou.mdb") : QStringLiteral("bonfou.mdb")));
    Frame1->setTitle(orders ? QStringLiteral("SELECTION DES COMMANDES FOURNISSEURS A EDITER")
                            : QStringLiteral("SELECTION DES BONS RETOUR FOURNISSEURS A EDITER"));
    // Letterheads of the company: a JPG replaces a BMP of the same role.
    pictures_ = company_letterheads(g.chemin_app, g.cod_ste);
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, frmmaj, Frame4, Frame6, Frame9}) w->hide();
    Frame9->setVisible(g.cod_ste == QStringLiteral("CH"));
    Frame3->setVisible(orders);
    // In this mode the range is taken from gv() as it stands. Frame1 stays hidden, so its option
    // remains on all suppliers and the run has no supplier filter.
    if (g.mode_edt == QStringLiteral("EDT")) {
        first_ = g.num_deb;
        last_ = g.num_fin;
        Cmdok->show();
        Frame4->show();
        txtexpfa->setText(QStringLiteral("1"));
        txtexpfa->setFocus();
        return;
    }
    Cmdok->hide();
    Frame1->show();
    frmmaj->show();
    // A range handed over, say "000120" to "000125", is copied to the boxes before gv() is
    // cleared, then goes through the same checks as a typed one. cmdvalide_Click writes it to gv()
    // again and moves on to the copies.
    if (!g.num_deb.isEmpty() && g.num_deb != QStringLiteral("000000")) {
        txtfirstfac->setText(g.num_deb);
        txtlastfac->setText(g.num_fin);
        g.num_deb = QStringLiteral("000000");
        g.num_fin = QStringLiteral("000000");
        cmdvalide_Click();
    } else {
        txtfirstfac->setFocus();
    }
}

// An empty box is left empty, because cmdvalide_Click tests for that. Any other number is
// rewritten by six_digits before the lookup; one without a supplier row shows INCONNU but stays in
// the box.
void QV_edtfou::txtnumfou_LostFocus() {
    if (txtnumfou->text().trimmed().isEmpty()) return;
    txtnumfou->setText(six_digits(txtnumfou->text()));
    const QVariant name = Db2.scalar(QStringLiteral("select fou_nom from strfournis where fou_cod = ?"), {txtnumfou->text()});
    txtnomfou->setText(name.isValid() ? name.toString() : QStringLiteral("INCONNU"));
}

// The end follows the start, so a single document needs one entry. A wider range is made by
// filling the end box afterwards; leaving the start box again overwrites that end.
void QV_edtfou::txtfirstfac_LostFocus() {
    txtfirstfac->setText(six_digits(txtfirstfac->text()));
    txtlastfac->setText(txtfirstfac->text());
}

void QV_edtfou::txtlastfac_LostFocus() { txtlastfac->setText(six_digits(txtlastfac->text())); }

void QV_edtfou::cmdvalide_Click() {
    if (Option2_1->isChecked() && txtnumfou->text().trimmed().isEmpty()) {
        ui::inform(QStringLiteral("saisir un N° Fournisseur"));
        return;
    }
    // Return in Frame1 is tied to this button, so the supplier box may not have been left yet. Its
    // rule is run here to have the number in its final form before the print uses it.
    if (!txtnumfou->text().trimmed().isEmpty()) txtnumfou_LostFocus();
    frmmaj->hide();
    if (txtfirstfac->text().trimmed().isEmpty()) txtfirstfac->setText(QStringLiteral("000000"));
    if (txtlastfac->text().trimmed().isEmpty()) txtlastfac->setText(QStringLiteral("999999"));
    GlobalContext& g = gv();
    g.num_deb = six_digits(txtfirstfac->text());
    g.num_fin = six_digits(txtlastfac->text());
    first_ = g.num_deb;
    last_ = g.num_fin;
    // This compares text, which agrees with the order of the numbers only at equal width: "99"
    // sorts after "100", but "000099" sorts before "000100". Both bounds must therefore go through
    // six_digits first.
    if (g.num_fin < g.num_deb) {
        ui::inform(QStringLiteral("N° FIN > N° DEBUT ??? "));
        frmmaj->show();
        txtfirstfac->setFocus();
        return;
    }
    Cmdok->show();
    Frame4->show();
    txtexpfa->setText(QStringLiteral("1"));
    txtexpfa->setFocus();
}

void QV_edtfou::cmdannule_Click() {
    ui::default_pointer();
    resetRange();
    close();
}

void QV_edtfou::Cmdok_Click() {
    // One digit, with blanks allowed around it, is the only form accepted: " 3 " gives 3, while an
    // empty box or "12" gives 0 and is refused below together with a typed "0".
    static const QRegularExpression whole(QStringLiteral("^\\s*[0-9]\\s*$"));
    const int copies = whole.match(txtexpfa->text()).hasMatch() ? txtexpfa->text().trimmed().toInt() : 0;
    if (copies < 1) {
        ui::inform(QStringLiteral("Nombre d'exemplaires incorrect : 1 au moins"));
        txtexpfa->setFocus();
        return;
    }
    // Company CH prints the letterhead chosen here, in place of its own.
    if (gv().cod_ste == QStringLiteral("CH")) pictures_ = ch_letterheads(gv().chemin_app, Option4_0->isChecked());
    // closeEvent refuses to close while this is set, so it must be cleared again before the
    // close() at the end of this method, which would otherwise be ignored and leave the window
    // open.
    printing_ = true;
    lance_edition(copies);  // never throws
    printing_ = false;
    ui::default_pointer();
    resetRange();
    close();
}

// The printer dialog and the messages wait for the operator, and a request to close can arrive
// meanwhile. Accepting it would delete the window, through WA_DeleteOnClose, while lance_edition
// still needs its databases and font.
void QV_edtfou::closeEvent(QCloseEvent* event) {
    if (printing_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void QV_edtfou::lance_edition(int copies) {
    print::Printer* p = nullptr;
    try {
        gv().imp_ok = QStringLiteral("N");
        // Cancelling the dialog is recognised below by the shared error number alone. Clearing it
        // first keeps a Cancel left from an earlier print from ending this one.
        clear_error();
        choix_imprimante(this, 0);
        p = &print::current_printer();
        if (current_error().number == print::err::Cancel) {
            p->endDoc();
            p->setOrientation(1);
            return;
        }
        SupplierPrintRun run;
        run.kind = kind_;
        // A return note has no remainder print, so it is complete whatever Option1 holds; this is
        // also what lets its totals be written back.
        run.complete = kind_ != QStringLiteral("CDE") || Option1_0->isChecked();
        run.first = first_;
        run.last = last_;
        if (Option2_1->isChecked()) run.supplier = txtnumfou->text();
        run.copies = copies;
        run.companyCode = gv().cod_ste;
        run.companyName = gv().nom_ste;
        run.footerText = gv().pied_ste;
        run.pictures = pictures_;
        // The width is measured in pixels and wanted in twips: at 96 pixels and 1440 twips to the
        // inch, one pixel is 15 twips, so a text 40 pixels wide gives 600.
        run.windowTextWidth = [this](const QString& t) { return QFontMetricsF(font()).horizontalAdvance(t) * 15; };
        run.programFolder = gv().chemin_app;
        run.offerToEnd = offer_to_end_records;
        ui::busy_pointer();
        QStringList held;
        const int printed = print_supplier_documents(*p, Db1, Db2, run, &held);
        ui::default_pointer();
        if (printed == 0) ui::inform(QStringLiteral("Aucune commande"));
        p->endDoc();
        // Each message waits for the operator, so the print job is ended first and does not stay
        // open behind them.
        for (const QString& text : held) ui::inform(text);
        p->setOrientation(1);
    } catch (const std::exception& e) {
        ui::default_pointer();
        if (current_error().number != print::err::Cancel) aff_erreur(e);
        // p is still null when the failure came from the printer dialog, and then there is no job
        // to end. The inner try keeps a second failure during this tidying from leaving the
        // method.
        if (p) {
            try {
                p->endDoc();
                p->setOrientation(1);
            } catch (...) {
            }
        }
    }
}

}  // namespace kv::purchasing
