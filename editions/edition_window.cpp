/*
 * Asks for a range of document numbers and for copy counts, then has an EditionEngine print with
 * them. The constructor builds both stages, and load opens the engine and picks the first stage:
 * modes EDT and XXX start at the copy counts, other modes at the range. Validating a range
 * replaces the engine with one opened on that range and moves on to the counts. OK gathers the
 * choices, runs the edition and closes. Closing by button or by title bar passes through
 * closeEvent, which decides which window comes back.
 */
#include "editions/edition_window.h"

#include "documents/line_pricing.h"
#include "platform/ui/desktop.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"

#include <QRegularExpressionValidator>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kv::editions {

// build must run before load, which hides and fills the widgets that build creates. The window
// deletes itself when closed, so a caller must not use its pointer after that.
EditionWindow::EditionWindow(const EditionProfile& profile, QWidget* parent) : QWidget(parent), profile_(profile) {
    setObjectName(profile.windowName);
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    load();
}

EditionWindow::~EditionWindow() = default;

// Creates the widgets of both stages at once; load and init_exemplaires later only show, hide and
// fill them. Frame5 and its Option1 buttons exist only when the profile asks for letterhead
// controls, which is why other methods test those pointers before use.
void EditionWindow::build() {
    auto* root = new QVBoxLayout(this);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f1 = new QGridLayout(Frame1);
    Label1 = new QLabel(QStringLiteral("N° Document Début :"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtfirstfac = ui::make_edit(QStringLiteral("txtfirstfac"), 6, Frame1);
    Label2 = new QLabel(QStringLiteral("N° Document Fin :"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtlastfac = ui::make_edit(QStringLiteral("txtlastfac"), 6, Frame1);
    f1->addWidget(Label1, 0, 0);
    f1->addWidget(txtfirstfac, 0, 1);
    f1->addWidget(Label2, 1, 0);
    f1->addWidget(txtlastfac, 1, 1);
    // The two buttons have their own frame inside Frame1, so they can be hidden while the range
    // fields stay visible.
    frmmaj = new QFrame(Frame1);
    frmmaj->setObjectName(QStringLiteral("frmmaj"));
    auto* fm = new QHBoxLayout(frmmaj);
    cmdvalide = new QPushButton(QStringLiteral("&Valider"), frmmaj);
    cmdvalide->setObjectName(QStringLiteral("cmdvalide"));
    cmdannule = new QPushButton(QStringLiteral("&Annuler"), frmmaj);
    cmdannule->setObjectName(QStringLiteral("cmdannule"));
    fm->addWidget(cmdvalide);
    fm->addWidget(cmdannule);
    f1->addWidget(frmmaj, 2, 0, 1, 2);
    root->addWidget(Frame1);

    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* f2 = new QHBoxLayout(Frame2);
    Frame3 = new QGroupBox(Frame2);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* f3 = new QGridLayout(Frame3);
    Label3 = new QLabel(QStringLiteral("Edition valorisée"), Frame3);
    Label3->setObjectName(QStringLiteral("Label3"));
    Txtval = ui::make_edit(QStringLiteral("Txtval"), 1, Frame3);
    Label4 = new QLabel(QStringLiteral("Nbre Bon Livraison"), Frame3);
    Label4->setObjectName(QStringLiteral("Label4"));
    Txtexpbl = ui::make_edit(QStringLiteral("Txtexpbl"), 1, Frame3);
    Label5 = new QLabel(QStringLiteral("Nbre Pro Forma"), Frame3);
    Label5->setObjectName(QStringLiteral("Label5"));
    txtexpfp = ui::make_edit(QStringLiteral("txtexpfp"), 1, Frame3);
    f3->addWidget(Label3, 0, 0);
    f3->addWidget(Txtval, 0, 1);
    f3->addWidget(Label4, 1, 0);
    f3->addWidget(Txtexpbl, 1, 1);
    f3->addWidget(Label5, 2, 0);
    f3->addWidget(txtexpfp, 2, 1);
    Frame4 = new QGroupBox(Frame2);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* f4 = new QHBoxLayout(Frame4);
    Label6 = new QLabel(QStringLiteral("Nbre d'exemplaires"), Frame4);
    Label6->setObjectName(QStringLiteral("Label6"));
    txtexpfa = ui::make_edit(QStringLiteral("txtexpfa"), 1, Frame4);
    // A number of copies is one digit: a slash or a letter typed there would print none.
    for (QLineEdit* copies : {Txtexpbl, txtexpfp, txtexpfa})
        copies->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]")), copies));
    f4->addWidget(Label6);
    f4->addWidget(txtexpfa);
    Cmdok = new QPushButton(QStringLiteral("OK"), Frame2);
    Cmdok->setObjectName(QStringLiteral("Cmdok"));
    f2->addWidget(Frame3);
    f2->addWidget(Frame4);
    f2->addWidget(Cmdok);
    root->addWidget(Frame2);

    auto* options = new QHBoxLayout;
    if (profile_.letterheadControls) {
        Frame5 = new QGroupBox(QStringLiteral("Sélectionner l'entête"), this);
        Frame5->setObjectName(QStringLiteral("Frame5"));
        auto* f5 = new QVBoxLayout(Frame5);
        const char* letterheads[5] = {"", "Kestran", "Nuveth", "Teravel", "Halderwyn"};
        for (int i = 0; i < 5; ++i) {
            Option1[i] = new QRadioButton(QString::fromUtf8(letterheads[i]), Frame5);
            Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
            f5->addWidget(Option1[i]);
        }
    }
    Frame8 = new QGroupBox(QStringLiteral("Type d'edition"), this);
    Frame8->setObjectName(QStringLiteral("Frame8"));
    auto* f8 = new QVBoxLayout(Frame8);
    // At most three captions are used and any further ones are ignored. The profile must supply at
    // least one, because the first button is checked unconditionally below.
    for (int i = 0; i < profile_.option3Captions.size() && i < 3; ++i) {
        Option3[i] = new QRadioButton(profile_.option3Captions[i], Frame8);
        Option3[i]->setObjectName(QStringLiteral("Option3_%1").arg(i));
        f8->addWidget(Option3[i]);
    }
    Option3[0]->setChecked(true);
    if (Frame5) options->addWidget(Frame5);
    options->addWidget(Frame8);
    root->addLayout(options);

    // Leaving the start number copies it into an end number still empty (or "000000"): a
    // reprint of one document is its number typed once.
    ui::on_lost_focus(txtfirstfac, [this] {
        // Padding comes before the copy, so typing 42 and leaving the field gives 000042 in both
        // boxes.
        txtfirstfac->setText(six_digits(txtfirstfac->text()));
        const QString last = txtlastfac->text().trimmed();
        if (last.isEmpty() || last == QLatin1String("000000")) txtlastfac->setText(txtfirstfac->text());
    });
    ui::on_lost_focus(txtlastfac, [this] { txtlastfac->setText(six_digits(txtlastfac->text())); });
    ui::on_lost_focus(Txtval, [this] { checkTxtval(); });
    Txtval->installEventFilter(this);
    // Where a reversed range hides the buttons with its message, the range typed again brings
    // them back.
    if (profile_.reversedRangeHidesButtons)
        for (QLineEdit* box : {txtfirstfac, txtlastfac})
            connect(box, &QLineEdit::textEdited, this, [this] {
                // A hidden Cmdok means the range stage is still active; once the copy counts are
                // showing, the range buttons must not return. textEdited fires for typing only, so
                // the padding done through setText does not trigger this.
                if (Cmdok->isHidden()) frmmaj->show();
            });
    connect(cmdvalide, &QPushButton::clicked, this, [this] { trapped([this] { cmdvalide_Click(); }); });
    connect(cmdannule, &QPushButton::clicked, this, [this] { trapped([this] { cmdannule_Click(); }); });
    connect(Cmdok, &QPushButton::clicked, this, [this] { trapped([this] { Cmdok_Click(); }); });
    ui::return_presses(Frame1, cmdvalide);
    ui::return_presses(Frame2, Cmdok);
}

// Pads a number to six digits: " 42 " becomes "000042", while "1234567" keeps its seven digits.
// Text that is empty, negative, not a number or too large for 64 bits comes back unchanged, spaces
// included, so callers still have to test for a blank.
QString EditionWindow::six_digits(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n < 0) return text;
    return QString::number(n).rightJustified(6, QLatin1Char('0'));
}

// Copies the mode and num_orig from the globals, so closeEvent still works from the values of the
// opening if the globals change meanwhile. It then hides every frame and shows again only what the
// profile and the mode call for.
void EditionWindow::load() {
    const GlobalContext& g = gv();
    mode_ = g.mode_edt;
    numOrig_ = g.num_orig;
    if (Frame5) Frame5->hide();
    Frame1->hide();
    frmmaj->hide();
    Frame3->hide();
    Frame4->hide();
    Frame8->hide();
    Cmdok->hide();
    init_feuille(this, profile_.captionOf ? profile_.captionOf(profile_.kindFromTypDoc2 ? g.typ_doc2 : g.typ_doc)
                                          : profile_.caption);
    if (profile_.kindCaptions) {
        const auto [caption, frame] = profile_.kindCaptions(profile_.kindFromTypDoc2 ? g.typ_doc2 : g.typ_doc);
        // An empty string from the profile leaves the corresponding title as it was.
        if (!caption.isEmpty()) setWindowTitle(caption);
        if (!frame.isEmpty()) Frame1->setTitle(frame);
    }
    try {
        engine_ = std::make_unique<EditionEngine>(profile_, context_from_globals(profile_));
        kind_ = engine_->context().kind;
        engine_->open();
        const Company company{g.cod_ste, g.nom_ste};
        Frame2->show();
        if (Frame5) {
            Option1[0]->setText(profile_.option0Caption(company));
            Frame5->setVisible(profile_.showLetterheadFrame(company));
            // A button is checked even when the frame stays hidden, because Cmdok_Click reads the
            // choice either way. The profile's index must lie between 0 and 4.
            Option1[profile_.defaultLetterhead(company)]->setChecked(true);
        }
        Frame8->setVisible(profile_.showLineOrderFrame(company));
        // Set only after the engine has opened and the options are filled; Cmdok_Click refuses to
        // run without it.
        loaded_ = true;
    } catch (const std::exception& e) {
        aff_erreur(e);
        // Nothing can be printed: the window closes and its caller comes back.
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    ui::default_pointer();
    show();
    auto& reg = WindowRegistry::instance();
    auto visible = [&reg](const char* name) {
        QWidget* w = reg.loaded(QLatin1String(name));
        return w && w->isVisible();
    };
    // Visibility has to be recorded before the callers are hidden below, otherwise closeEvent
    // could not tell which one to bring back. When both are visible, QV_facges counts as the
    // caller and shippingCaller_ stays false.
    xxvisible_ = visible("QV_facges") || visible("QV_expedition");
    shippingCaller_ = !visible("QV_facges") && visible("QV_expedition");
    if (mode_ == QLatin1String("EDT") || mode_ == QLatin1String("XXX")) {
        if (QWidget* w = reg.loaded(QStringLiteral("QV_facges"))) w->hide();
        if (numOrig_.isEmpty())
            if (QWidget* w = reg.loaded(QStringLiteral("QV_expedition"))) w->hide();
        init_exemplaires();
    } else {
        Cmdok->hide();
        Frame1->show();
        frmmaj->show();
        txtfirstfac->setFocus();
    }
}

// Opens the copy-count stage, either straight from load or after a range is accepted. The
// profile's own copyCounts takes precedence; without it, the kinds LIV and LIH take the profile's
// delivery count and other kinds start at a single copy. Those two kinds show Frame3 with the
// valued-edition answer, the others only Frame4.
void EditionWindow::init_exemplaires() {
    Cmdok->show();
    const Company company{gv().cod_ste, gv().nom_ste};
    const bool delivery = kind_ == QLatin1String("LIV") || kind_ == QLatin1String("LIH");
    const CopyCounts counts = profile_.copyCounts ? profile_.copyCounts(kind_, company)
                              : delivery ? CopyCounts{profile_.deliveryCopies(company), QStringLiteral("0"), QStringLiteral("0")}
                                         : CopyCounts{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")};
    Txtexpbl->setText(counts.bl);
    txtexpfp->setText(counts.fp);
    txtexpfa->setText(counts.fa);
    Label5->setVisible(profile_.proFormaBox);
    txtexpfp->setVisible(profile_.proFormaBox);
    if (delivery) {
        Frame3->show();
        Frame4->hide();
        // The text is set here as well as in eventFilter, since the focus-in event arrives only if
        // the window is active.
        Txtval->setText(profile_.txtvalOnFocus);
        Txtval->setFocus();
    } else {
        Frame3->hide();
        Frame4->show();
        txtexpfa->setFocus();
    }
    copiesEntry();
}

// Each time the focus enters Txtval, the previous answer is replaced by the profile's value, so an
// N typed earlier does not survive a return to the field. The event is then passed on, so the
// field still handles its focus normally.
bool EditionWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Txtval && event->type() == QEvent::FocusIn) Txtval->setText(profile_.txtvalOnFocus);
    return QWidget::eventFilter(watched, event);
}

// Accepts O or N in either case, so "n" becomes "N". Other text, including an empty field, turns
// into O and the focus comes back, at which point eventFilter writes the profile's value.
void EditionWindow::checkTxtval() {
    const QString t = Txtval->text().toUpper();
    Txtval->setText(t);
    if (t != QLatin1String("O") && t != QLatin1String("N")) {
        Txtval->setText(QStringLiteral("O"));
        // Deferred until the current focus change is over, as the field is still losing the focus
        // when this runs. Using Txtval as context drops the call if the field is destroyed first.
        QTimer::singleShot(0, Txtval, [box = Txtval] { box->setFocus(); });
    }
}

void EditionWindow::cmdvalide_Click() {
    const QString deb = six_digits(txtfirstfac->text());
    const QString fin = six_digits(txtlastfac->text());
    txtfirstfac->setText(deb);
    txtlastfac->setText(fin);
    gv().num_deb = deb;
    gv().num_fin = fin;
    // This compares strings, which agrees with numeric order because both sides are padded:
    // "000009" sorts before "000010", whereas "9" would sort after "10". Equal numbers pass and
    // select one document. An empty end after a filled start also lands here, since an empty
    // string sorts first.
    if (fin < deb) {
        // The range entry stays open with Valider and Annuler for another try, unless the
        // window hides them until the range is typed again.
        if (profile_.reversedRangeHidesButtons) frmmaj->hide();
        ui::inform(QStringLiteral("N° FIN > N° DEBUT ??? "));
        txtfirstfac->setFocus();
        return;
    }
    if (deb.trimmed().isEmpty() || fin.trimmed().isEmpty()) {
        ui::inform(QStringLiteral("Veuillez donner le premier et le dernier numéro de document."));
        txtfirstfac->setFocus();
        return;
    }
    if (engine_) {
        EditionContext c = engine_->context();
        c.numDeb = deb;
        c.numFin = fin;
        // The new engine is opened before it replaces the old one. If opening throws, engine_
        // keeps its previous value and the range stage stays on screen, because the switch to the
        // copy counts comes afterwards.
        auto fresh = std::make_unique<EditionEngine>(profile_, c);
        fresh->open();
        engine_ = std::move(fresh);
    }
    frmmaj->hide();
    init_exemplaires();
}

void EditionWindow::Cmdok_Click() {
    if (!engine_ || !loaded_) return;
    EditionChoices c;
    c.nbBl = static_cast<int>(documents::leading_number(Txtexpbl->text()));
    c.nbFp = static_cast<int>(documents::leading_number(txtexpfp->text()));
    c.nbFa = static_cast<int>(documents::leading_number(txtexpfa->text()));
    // OK can be pressed without Txtval losing the focus, so checkTxtval may not have run and the
    // answer is tested again. A wrong answer is set to O and nothing is printed until OK is
    // pressed once more.
    if (kind_ == QLatin1String("LIV") || kind_ == QLatin1String("LIH")) {
        const QString t = Txtval->text().toUpper();
        Txtval->setText(t);
        if (t != QLatin1String("O") && t != QLatin1String("N")) {
            Txtval->setText(QStringLiteral("O"));
            Txtval->setFocus();
            return;
        }
        c.txtval = t;
    }
    // Buttons the profile did not create are skipped. With no letterhead button checked, option1
    // keeps the default given by EditionChoices, whereas option3 falls back to 0.
    for (int i = 0; i < 5; ++i)
        if (Option1[i] && Option1[i]->isChecked()) c.option1 = i;
    c.option3 = 0;
    for (int i = 0; i < 3; ++i)
        if (Option3[i] && Option3[i]->isChecked()) c.option3 = i;
    c.fromShipping = shippingCaller_;
    // A false result cancels the printing and leaves the window open. An exception from runEdition
    // likewise skips returnPath, so the choices stay on screen.
    if (!fillChoices(c)) return;
    runEdition(c);
    returnPath();
}

// Needs an open engine; Cmdok_Click checks that before coming here.
void EditionWindow::runEdition(const EditionChoices& c) { engine_->lance_edition(this, c); }

void EditionWindow::cmdannule_Click() { returnPath(); }

void EditionWindow::closeEvent(QCloseEvent* event) {
    // The flag keeps a second close event from showing or opening the caller again.
    if (!returned_) {
        returned_ = true;
        ui::default_pointer();
        // The caller comes back however the window is closed.
        auto& reg = WindowRegistry::instance();
        if (mode_ == QLatin1String("XXX")) {
            if (xxvisible_ && profile_.showVisibleCallerOnly) {
                // The one caller that was visible comes back.
                if (QWidget* w = reg.loaded(shippingCaller_ ? QStringLiteral("QV_expedition") : QStringLiteral("QV_facges")))
                    w->show();
            } else if (xxvisible_) {
                // Without showVisibleCallerOnly, both windows are shown if loaded, even when only
                // one was visible at the start. In mode XXX with neither visible, nothing is
                // brought back.
                if (QWidget* w = reg.loaded(QStringLiteral("QV_facges"))) w->show();
                if (QWidget* w = reg.loaded(QStringLiteral("QV_expedition"))) w->show();
            }
        } else if (mode_ != QLatin1String("RED")) {
            if (mode_ == QLatin1String("EDT") && numOrig_.isEmpty()) {
                if (QWidget* w = reg.loaded(QStringLiteral("QV_facges"))) w->show();
            } else {
                reg.open(QStringLiteral("QV_gespose"));
            }
        }
    }
    event->accept();
}

// Qt defers the deletion that follows close, so the click handler that called this still returns
// into a live object.
void EditionWindow::returnPath() { close(); }

}  // namespace kv::editions
