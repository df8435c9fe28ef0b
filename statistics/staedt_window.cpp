/*
 * Drives the statistics window through four steps that share one grid cell: the current table, the
 * period, the selection and the output. The constructor builds the widgets, opens the databases
 * and shows the range that statd covers; cmdsuit_Click then leads to the period, whose validation
 * rebuilds the table, or straight to the selection. The handlers show and hide frames, and
 * sync_steps works out from them which step area is visible, so it has to run after such a change.
 * build_ identifies the build of statd that the window works on, and own_rows uses it to end the
 * window when the rows belong to another build.
 */
#include "statistics/QV_staedt.h"

#include "platform/ui/dateedit.h"
#include "platform/ui/dates.h"
#include "platform/ui/desktop.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QDir>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kv::statistics {

namespace {

// Page items carry their coordinates in twips; dividing by 15 gives pixels at 96 dots per inch, so
// the group total at 6600 stands at pixel 440.
constexpr double kStaedtTwipsPerPixel = 15.0;

QGroupBox* staedt_frame(QWidget* parent, const char* name, const QString& caption = QString()) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

QLabel* staedt_label(QWidget* parent, const char* name, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The name comes as a QString, unlike in the helpers above, because "CmdDébut" has an accent and
// must be decoded as UTF-8 by the caller.
QPushButton* staedt_button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// The object name joins group and index, as in "Option1_7", so the index given here must be the
// one used in the array or button group.
QRadioButton* staedt_radio(QWidget* parent, const QString& group, int index, const QString& caption) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QStringLiteral("%1_%2").arg(group).arg(index));
    return r;
}

// "yyyymmdd" as "dd/mm/yyyy".
QString staedt_date(const QString& key) { return key.mid(6, 2) + QLatin1Char('/') + key.mid(4, 2) + QLatin1Char('/') + key.left(4); }

}  // namespace

// In pixels the minimum is 733 by 493, from 11000 and 7400 twips with the fraction dropped.
StaedtSurface::StaedtSurface(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("surface"));
    // The pages stand below and to the right of the button bar, up to a group total at 6600
    // and the invoice lines of kind "52" beyond.
    setMinimumSize(static_cast<int>(11000 / kStaedtTwipsPerPixel), static_cast<int>(7400 / kStaedtTwipsPerPixel));
}

// Draws the page through the pointer given by setPage, without a copy of its own; a null pointer
// leaves the surface blank.
void StaedtSurface::paintEvent(QPaintEvent*) {
    if (!page_) return;
    QPainter p(this);
    QFont font = this->font();
    font.setPointSizeF(9);
    for (const DrawItem& item : page_->items) {
        // The weight is set before the metrics are taken, since bold text is wider and a
        // right-aligned amount would otherwise miss its column.
        font.setBold(item.bold);
        p.setFont(font);
        const QFontMetricsF m(font);
        double x = item.x / kStaedtTwipsPerPixel;
        // For right-aligned items x is the right edge: at 6600 twips a text 50 pixels wide starts
        // at 390 and ends at 440. drawText expects the baseline, so the ascent is added to y,
        // which is the top of the line.
        if (item.rightAligned) x -= m.horizontalAdvance(item.text);
        p.drawText(QPointF(x, item.y / kStaedtTwipsPerPixel + m.ascent()), item.text);
    }
}

QV_staedt::QV_staedt(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_staedt"));
    // close() therefore also leads to the deletion of the window, and the destructor then closes
    // the databases.
    setAttribute(Qt::WA_DeleteOnClose);
    const GlobalContext& g = gv();
    // The context is read once, at opening: the later steps use these members and not gv().
    kind_ = g.num_choix;
    company_ = g.cod_ste;
    dataFolder_ = g.chemin_data;
    userFolder_ = g.chemin_user;
    programFolder_ = g.chemin_app;
    // The widgets must exist before the block below, which hides frames, checks buttons and fills
    // labels.
    build();
    init_feuille(this, QStringLiteral("Edition des Statistiques"));
    trapped([&] {
        Db2 = open_work_database(userFolder_);
        Db3 = db::Database::open(QDir(dataFolder_).filePath(QStringLiteral("mondrel.mdb")));
        Db4 = db::Database::open(QDir(dataFolder_).filePath(QStringLiteral("compta.mdb")));
        // Labels works on Db3 and Db4, so both are opened first.
        labels_ = Labels(Db3, Db4);

        // Frame14 is not a step frame but the entry frame inside Frame13. It is hidden here
        // because aff_selection leaves it out of its own list.
        for (QWidget* f : {static_cast<QWidget*>(Frame3), static_cast<QWidget*>(Frame11), static_cast<QWidget*>(Frame14),
                           static_cast<QWidget*>(Frame8), static_cast<QWidget*>(Frame9), static_cast<QWidget*>(Frame1),
                           static_cast<QWidget*>(Frame30), static_cast<QWidget*>(Frame7), static_cast<QWidget*>(Frame24),
                           static_cast<QWidget*>(Frame28)})
            f->hide();
        Frame2->show();
        // The starting choices are the catalogue price at delivery or invoice, the catalogue price
        // where the purchase price is zero, and "Non" for catalogue only. They also count for
        // companies that never see Frame24, as build_request reads the buttons in any case.
        // Checking a button from code does not emit idClicked, so Option4_Click does not run here.
        Option2->button(0)->setChecked(true);
        Option3->button(0)->setChecked(true);
        Option4->button(1)->setChecked(true);

        req_sql = QStringLiteral("select * from statd order by sta_datf,sta_aa,sta_no");
        // The build taken up, read before its rows: a rebuild in between is then told apart.
        build_ = data::work_table_build(Db2, QStringLiteral("statd"));
        Rs3 = Db2.openRecordset(req_sql);
        // cursor_ is given the address of Rs3 and not a recordset of its own, so Rs3 must stay in
        // place as long as cursor_ is used.
        cursor_ = StatCursor(&Rs3);
        sync_steps();
        // An empty table has no range to show, so the question about rebuilding comes at once. The
        // return leaves only the lambda.
        if (Rs3.eof()) {
            cmdsuit_Click();
            return;
        }
        Rs3.moveFirst();
        // Lines another desk still at work built: taken up, and said whose they are.
        if (const QString note = data::taken_up_build_note(QStringLiteral("statd"), build_); !note.isEmpty())
            ui::inform(note);
        QString date = staedt_date(Rs3.text(QStringLiteral("sta_datf")));
        // Mskdeb and Mskfin lie in Frame1, still hidden. They keep the range of the table if the
        // operator declines the rebuild, and cmdsuit_Click empties them if a new period is to be
        // entered.
        Mskdeb->setText(date);
        Label4->setText(QStringLiteral("Facture n° ") + Rs3.text(QStringLiteral("sta_no")) + QStringLiteral(" du ") + date);
        // The last line read on its own, the last of the same order among the lines of the last
        // date (the date index finds them): moving the recordset there would read the key of
        // every line of the statistics. Lines without a date all sort first: when no line has
        // one, the last is found by the walk.
        db::Recordset last = Db2.openRecordset(
            QStringLiteral("select sta_datf, sta_no from statd where sta_datf = (select max(sta_datf) from statd) "
                           "order by sta_aa desc, sta_no desc limit 1"));
        // When every sta_datf is null, max() is null and the equality holds for no row, hence an
        // empty result although statd has lines. Rs3 is already sorted by date, year and number,
        // so its last row is the one wanted.
        if (last.eof()) {
            Rs3.moveLast();
            last = Rs3;
        }
        date = staedt_date(last.text(QStringLiteral("sta_datf")));
        Mskfin->setText(date);
        Label5->setText(QStringLiteral("Facture n° ") + last.text(QStringLiteral("sta_no")) + QStringLiteral(" du ") + date);
    });
}

QV_staedt::~QV_staedt() {
    // The surface points at page_, a member of this window. Members are destroyed before the base
    // class deletes the child widgets, so the pointer is taken away while page_ still exists.
    surface->setPage(nullptr);
    // The recordset was opened on Db2 and is closed before it.
    if (Rs3.isOpen()) Rs3.close();
    // A failure while the constructor was opening the databases can leave some of them unopened,
    // hence the test on each.
    for (db::Database* d : {&Db2, &Db3, &Db4})
        if (d->isOpen()) d->close();
}

// Creates every widget once, step by step, and connects the signals last, when all the pointers
// they use are set. Everything hangs from a parent widget, so Qt deletes it with the window.
void QV_staedt::build() {
    auto* grid = new QGridLayout(this);

    // Current table.
    stepCurrent = new QWidget(this);
    {
        auto* l = new QVBoxLayout(stepCurrent);
        Frame2 = staedt_frame(stepCurrent, "Frame2", QStringLiteral("FICHIER DE STATISTIQUES ACTUEL "));
        auto* f = new QGridLayout(Frame2);
        Label6 = staedt_label(Frame2, "Label6", QStringLiteral("De la "));
        Label4 = staedt_label(Frame2, "Label4");
        Label7 = staedt_label(Frame2, "Label7", QStringLiteral("à la"));
        Label5 = staedt_label(Frame2, "Label5");
        cmdsuit = staedt_button(Frame2, QStringLiteral("cmdsuit"), QStringLiteral("&Suite"));
        f->addWidget(Label6, 0, 0);
        f->addWidget(Label4, 0, 1);
        f->addWidget(Label7, 1, 0);
        f->addWidget(Label5, 1, 1);
        f->addWidget(cmdsuit, 2, 1, Qt::AlignRight);
        l->addWidget(Frame2);
        l->addStretch();
    }

    // Period, with the purchase-price options.
    stepPeriod = new QWidget(this);
    {
        auto* l = new QVBoxLayout(stepPeriod);
        Frame1 = staedt_frame(stepPeriod, "Frame1");
        auto* f = new QGridLayout(Frame1);
        Label1 = staedt_label(Frame1, "Label1", QStringLiteral("VEUILLEZ  CHOISIR  LES  DATES  DE  VOTRE  STATISTIQUE"));
        Label2 = staedt_label(Frame1, "Label2", QStringLiteral("Date début :"));
        Label3 = staedt_label(Frame1, "Label3", QStringLiteral("Date fin :"));
        Mskdeb = new ui::DateEdit(Frame1);
        Mskdeb->setObjectName(QStringLiteral("Mskdeb"));
        Mskdeb->setPeriodBound();
        Mskfin = new ui::DateEdit(Frame1);
        Mskfin->setObjectName(QStringLiteral("Mskfin"));
        Mskfin->setPeriodBound();
        f->addWidget(Label1, 0, 0, 1, 2);
        f->addWidget(Label2, 1, 0);
        f->addWidget(Mskdeb, 1, 1);
        f->addWidget(Label3, 2, 0);
        f->addWidget(Mskfin, 2, 1);
        l->addWidget(Frame1);

        Frame24 = staedt_frame(stepPeriod, "Frame24", QStringLiteral("Prix d'Achat"));
        auto* p = new QVBoxLayout(Frame24);
        Frame27 = staedt_frame(Frame24, "Frame27");
        Option2 = new QButtonGroup(Frame27);
        {
            auto* v = new QVBoxLayout(Frame27);
            const QStringList captions = {QStringLiteral("P.A. catalogue lors du BL/Facture"),
                                          QStringLiteral("Prix Achat Moyen / ce jour"),
                                          QStringLiteral("Dernier Prix Achat connu ")};
            for (int i = 0; i < captions.size(); ++i) {
                QRadioButton* r = staedt_radio(Frame27, QStringLiteral("Option2"), i, captions[i]);
                // The id is the position in the captions, and build_request reads it as such:
                // reordering the captions would change the meaning of the choice.
                Option2->addButton(r, i);
                v->addWidget(r);
            }
            // The average purchase price of the day is not offered.
            Option2->button(1)->setEnabled(false);
        }
        Frame26 = staedt_frame(Frame24, "Frame26", QStringLiteral("Le Catalogue Achats"));
        Option4 = new QButtonGroup(Frame26);
        {
            auto* v = new QHBoxLayout(Frame26);
            v->addWidget(new QLabel(QStringLiteral("On considérera uniquement le Prix d'Achat catalogue "), Frame26));
            // In this group and in Option3 below, id 0 is "Oui" and id 1 is "Non"; build_request
            // tests for 0.
            for (int i = 0; i < 2; ++i) {
                QRadioButton* r = staedt_radio(Frame26, QStringLiteral("Option4"), i, i == 0 ? QStringLiteral("Oui") : QStringLiteral("Non"));
                Option4->addButton(r, i);
                v->addWidget(r);
            }
        }
        Frame25 = staedt_frame(Frame24, "Frame25", QStringLiteral("Si Prix Achat = 0"));
        Option3 = new QButtonGroup(Frame25);
        {
            auto* v = new QHBoxLayout(Frame25);
            v->addWidget(new QLabel(QStringLiteral("On considérera le Prix d'Achat du catalogue "), Frame25));
            for (int i = 0; i < 2; ++i) {
                QRadioButton* r = staedt_radio(Frame25, QStringLiteral("Option3"), i, i == 0 ? QStringLiteral("Oui") : QStringLiteral("Non"));
                Option3->addButton(r, i);
                v->addWidget(r);
            }
        }
        p->addWidget(Frame26);
        p->addWidget(Frame25);
        p->addWidget(Frame27);
        l->addWidget(Frame24);

        Frame7 = staedt_frame(stepPeriod, "Frame7");
        auto* b = new QHBoxLayout(Frame7);
        cmdvalide = staedt_button(Frame7, QStringLiteral("cmdvalide"), QStringLiteral("&Valider"));
        cmdannule = staedt_button(Frame7, QStringLiteral("cmdannule"), QStringLiteral("&Annuler"));
        b->addWidget(cmdvalide);
        b->addWidget(cmdannule);
        l->addWidget(Frame7);
        l->addStretch();
    }

    // Selection.
    stepSelect = new QWidget(this);
    {
        auto* l = new QGridLayout(stepSelect);
        // One criterion: its frame with the "all" and "one" buttons and its entry frame.
        auto criterion = [&](QGroupBox* parent, const char* name, const QString& caption, int allIndex,
                             const QString& all, int oneIndex, const QString& one, const char* entryName,
                             std::initializer_list<std::tuple<const char*, QString, int, QLineEdit**>> boxes,
                             QGroupBox** entry) {
            // The radio buttons go into Option1 at the two indexes given, and the entry frame and
            // its edits are handed back through the pointers, so one call sets all the members of
            // a criterion.
            QGroupBox* f = staedt_frame(parent, name, caption);
            auto* v = new QVBoxLayout(f);
            auto* buttons = new QHBoxLayout;
            // The two buttons exclude each other because they share the parent f; radio buttons
            // with one parent are exclusive without a QButtonGroup. Placing them under a common
            // parent with another criterion would tie the two criteria together.
            Option1[allIndex] = staedt_radio(f, QStringLiteral("Option1"), allIndex, all);
            Option1[oneIndex] = staedt_radio(f, QStringLiteral("Option1"), oneIndex, one);
            Option1[allIndex]->setChecked(true);
            buttons->addWidget(Option1[allIndex]);
            buttons->addWidget(Option1[oneIndex]);
            v->addLayout(buttons);
            *entry = staedt_frame(f, entryName);
            auto* e = new QHBoxLayout(*entry);
            for (const auto& [boxName, label, length, out] : boxes) {
                if (!label.isEmpty()) e->addWidget(new QLabel(label, *entry));
                *out = ui::make_edit(QString::fromLatin1(boxName), length, *entry);
                e->addWidget(*out);
            }
            v->addWidget(*entry);
            return f;
        };
        Frame3 = staedt_frame(stepSelect, "Frame3");
        {
            auto* v = new QVBoxLayout(Frame3);
            Frame4 = criterion(Frame3, "Frame4", QStringLiteral("Clients"), 0, QStringLiteral("Tous"), 1,
                               QStringLiteral("Un/Plusieurs"), "Frame10",
                               {{"txtselcltdeb", QStringLiteral("Du N°"), 6, &txtselcltdeb},
                                {"Txtselcltfin", QStringLiteral("Au N°"), 6, &Txtselcltfin}},
                               &Frame10);
            Frame6 = criterion(Frame3, "Frame6", QStringLiteral("Famille Clients"), 2, QStringLiteral("Tous"), 3,
                               QStringLiteral("Un"), "Frame5", {{"txtselfam", QString(), 3, &txtselfam}}, &Frame5);
            v->addWidget(Frame4);
            v->addWidget(Frame6);
        }
        Frame9 = staedt_frame(stepSelect, "Frame9");
        {
            auto* v = new QVBoxLayout(Frame9);
            // The "all" button has the higher index here, 7 against 6, where Clients has 0 for
            // "all" and 1 for "one". The index alone does not tell which button is meant, so check
            // the pair in each call.
            Frame18 = criterion(Frame9, "Frame18", QStringLiteral("Représentant"), 7, QStringLiteral("Tous"), 6,
                                QStringLiteral("Un"), "Frame19", {{"txtselrep", QString(), 3, &txtselrep}}, &Frame19);
            Frame12 = criterion(Frame9, "Frame12", QStringLiteral("Chirurgien"), 4, QStringLiteral("Tous"), 5,
                                QStringLiteral("Un"), "Frame17", {{"txtselchr", QString(), 3, &txtselchr}}, &Frame17);
            Frame20 = criterion(Frame9, "Frame20", QStringLiteral("Monnaie"), 13, QStringLiteral("Toutes"), 12,
                                QStringLiteral("Une"), "Frame21", {{"txtselmon", QString(), 3, &txtselmon}}, &Frame21);
            v->addWidget(Frame18);
            v->addWidget(Frame12);
            v->addWidget(Frame20);
        }
        Frame11 = staedt_frame(stepSelect, "Frame11");
        {
            auto* v = new QVBoxLayout(Frame11);
            Frame15 = criterion(Frame11, "Frame15", QStringLiteral("Articles"), 11, QStringLiteral("Tous"), 10,
                                QStringLiteral("Un"), "Frame16", {{"txtselref", QString(), 13, &txtselref}}, &Frame16);
            Frame13 = criterion(Frame11, "Frame13", QStringLiteral("Famille Articles"), 8, QStringLiteral("Tous"), 9,
                                QStringLiteral("Un"), "Frame14", {{"txtselfama", QString(), 3, &txtselfama}}, &Frame14);
            Frame22 = criterion(Frame11, "Frame22", QStringLiteral("Regroupement Famille Articles"), 14,
                                QStringLiteral("Tous"), 15, QStringLiteral("Un"), "Frame23",
                                {{"txtselregf", QString(), 3, &txtselregf}}, &Frame23);
            v->addWidget(Frame15);
            v->addWidget(Frame13);
            v->addWidget(Frame22);
        }
        auto* fourn = new QWidget(stepSelect);
        auto* fl = new QVBoxLayout(fourn);
        fl->setContentsMargins(0, 0, 0, 0);
        // Created without a parent and given to fourn right after; until then no widget owns it.
        Frame30 = criterion(nullptr, "Frame30", QStringLiteral("Fournisseurs"), 17, QStringLiteral("Tous"), 16,
                            QStringLiteral("Un"), "Frame31", {{"txtselfrs", QString(), 6, &txtselfrs}}, &Frame31);
        Frame30->setParent(fourn);
        fl->addWidget(Frame30);
        Frame8 = staedt_frame(fourn, "Frame8");
        {
            auto* b = new QHBoxLayout(Frame8);
            cmdval = staedt_button(Frame8, QStringLiteral("cmdval"), QStringLiteral("&Valider"));
            cmdann = staedt_button(Frame8, QStringLiteral("cmdann"), QStringLiteral("&Annuler"));
            b->addWidget(cmdval);
            b->addWidget(cmdann);
        }
        fl->addWidget(Frame8);
        fl->addStretch();
        l->addWidget(Frame3, 0, 0, Qt::AlignTop);
        l->addWidget(Frame9, 0, 1, Qt::AlignTop);
        l->addWidget(Frame11, 0, 2, Qt::AlignTop);
        l->addWidget(fourn, 0, 3, Qt::AlignTop);
    }

    // Output: the pages drawn on the surface, the button bar at its top-left corner, the
    // title and format frames below the page.
    stepOutput = new QWidget(this);
    {
        auto* l = new QVBoxLayout(stepOutput);
        l->setContentsMargins(0, 0, 0, 0);
        surface = new StaedtSurface(stepOutput);
        // The surface keeps the address of page_, so a change to page_ shows at the next repaint
        // without another setPage. The destructor undoes this link.
        surface->setPage(&page_);
        l->addWidget(surface);
        // The button bar at the top-left corner of the page, the title and the dates to its
        // right (X 5300), the column heading just below it (Y 900). The buttons take the width
        // their captions need.
        FrmVisu = staedt_frame(surface, "FrmVisu", QStringLiteral("Choix Visu/edition"));
        const struct { QPushButton** out; const char* name; const char* caption; } bar[] = {
            {&CmdDebut, "CmdDébut", "&Début"}, {&Cmdfin, "Cmdfin", "&Fin"}, {&Cmdsuite, "Cmdsuite", "&Page Suivante"},
            {&cmdfic, "cmdfic", "&Fichier"}, {&cmdimp, "cmdimp", "&Edition"}};
        int x = 6;
        // In pixels the buttons start at 16 and are 33 high, from 240 and 495 twips, so they end
        // at 49, within the frame height of 61.
        const int top = 240 / static_cast<int>(kStaedtTwipsPerPixel);
        const int height = 495 / static_cast<int>(kStaedtTwipsPerPixel);
        for (const auto& b : bar) {
            *b.out = staedt_button(FrmVisu, QString::fromUtf8(b.name), QString::fromUtf8(b.caption));
            // The ampersand marks the shortcut key and is not drawn, so it is removed before the
            // caption is measured; the 14 extra pixels leave room for the button's edges.
            const QString caption = QString::fromUtf8(b.caption).remove(QLatin1Char('&'));
            const int width = (*b.out)->fontMetrics().horizontalAdvance(caption) + 14;
            (*b.out)->setMinimumWidth(0);
            (*b.out)->setGeometry(x, top, width, height);
            x += width + 3;
        }
        // The width follows the buttons but is capped at 350 pixels (5250 twips), just short of
        // the title, which starts at 5300 twips, or pixel 353.
        FrmVisu->setGeometry(0, 0, std::min(x + 3, static_cast<int>(5250 / kStaedtTwipsPerPixel)), 855 / 15 + 4);
        auto* below = new QHBoxLayout;
        Frame29 = staedt_frame(stepOutput, "Frame29", QStringLiteral("Titre a imprimer sur votre statistiques"));
        {
            auto* h = new QHBoxLayout(Frame29);
            lbltitre = ui::make_edit(QStringLiteral("lbltitre"), 0, Frame29);
            cmdval_titre = staedt_button(Frame29, QStringLiteral("cmdval_titre"), QString());
            ui::picture_button(cmdval_titre, ui::Picture::Validate, QStringLiteral("Valider"));
            h->addWidget(lbltitre);
            h->addWidget(cmdval_titre);
        }
        Frame28 = staedt_frame(stepOutput, "Frame28", QStringLiteral("Format  d'Edition"));
        Option5 = new QButtonGroup(Frame28);
        {
            auto* v = new QVBoxLayout(Frame28);
            const QStringList captions = {QStringLiteral("Edition classique (portrait)"),
                                          QStringLiteral("Edition avec calcul des P.U. moyen  (paysage)"),
                                          QStringLiteral("Edition avec code et PV LPP")};
            for (int i = 0; i < captions.size(); ++i) {
                QRadioButton* r = staedt_radio(Frame28, QStringLiteral("Option5"), i, captions[i]);
                Option5->addButton(r, i);
                v->addWidget(r);
            }
            // One format is checked from the start, so the group has a checked id even if the
            // operator presses "Edition" without choosing.
            Option5->button(0)->setChecked(true);
            cmdchxedt = staedt_button(Frame28, QStringLiteral("cmdchxedt"), QStringLiteral("&Edition"));
            v->addWidget(cmdchxedt);
        }
        below->addWidget(Frame29);
        below->addWidget(Frame28);
        below->addStretch();
        l->addLayout(below);
        FrmVisu->hide();
        Frame28->hide();
        Frame29->hide();
    }
    // The steps take each other's place.
    for (QWidget* w : {stepCurrent, stepPeriod, stepSelect, stepOutput}) grid->addWidget(w, 0, 0);

    connect(cmdsuit, &QPushButton::clicked, this, [this] { trapped([&] { cmdsuit_Click(); }); });
    // cmdvalide_Click rethrows what regenerate throws, and Qt does not support exceptions leaving
    // a slot: keep the call inside trapped.
    connect(cmdvalide, &QPushButton::clicked, this, [this] { trapped([&] { cmdvalide_Click(); }); });
    // The period ends with its last date: Return there validates it, as "Valider" does.
    ui::return_presses_in(Mskfin, cmdvalide);
    // Both "Annuler" buttons, of the period and of the selection, close the whole window; neither
    // goes back a step.
    connect(cmdannule, &QPushButton::clicked, this, [this] { cmdannule_Click(); });
    connect(cmdann, &QPushButton::clicked, this, [this] { cmdannule_Click(); });
    connect(cmdval, &QPushButton::clicked, this, [this] { trapped([&] { cmdval_Click(); }); });
    // The criteria above fill the indexes 0 to 17 without a gap. A new pair must extend both the
    // array and this bound, and a missing one would leave connect with an unset pointer. clicked
    // comes from the operator only, not from setChecked.
    for (int i = 0; i < 18; ++i)
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    connect(Option4, &QButtonGroup::idClicked, this, [this](int i) { Option4_Click(i); });
    for (QLineEdit* box : {txtselcltdeb, Txtselcltfin, txtselfrs})
        ui::on_lost_focus(box, [this, box] { code_LostFocus(box); });
    ui::on_lost_focus(txtselmon, [this] { txtselmon_LostFocus(); });
    connect(CmdDebut, &QPushButton::clicked, this, [this] { trapped([&] { debut_edition(); }); });
    connect(Cmdsuite, &QPushButton::clicked, this, [this] { trapped([&] { Cmdsuite_Click(); }); });
    connect(Cmdfin, &QPushButton::clicked, this, [this] { Cmdfin_Click(); });
    connect(cmdimp, &QPushButton::clicked, this, [this] { trapped([&] { cmdimp_Click(); }); });
    connect(cmdval_titre, &QPushButton::clicked, this, [this] { trapped([&] { cmdval_titre_Click(); }); });
    connect(cmdchxedt, &QPushButton::clicked, this, [this] { cmdchxedt_Click(); });
    connect(cmdfic, &QPushButton::clicked, this, [this] { cmdfic_Click(); });
}

// A step area is shown while one of its frames is.
void QV_staedt::sync_steps() {
    // The test is isHidden and not isVisible: a frame inside a hidden step area is never visible,
    // so with isVisible a step once hidden could not come back.
    stepCurrent->setVisible(!Frame2->isHidden());
    stepPeriod->setVisible(!Frame1->isHidden() || !Frame7->isHidden() || !Frame24->isHidden());
    // Frame30 needs no test, as aff_selection shows it only together with the frames tested here.
    stepSelect->setVisible(!Frame3->isHidden() || !Frame9->isHidden() || !Frame11->isHidden() || !Frame8->isHidden());
    // The output step depends on the flag output_ and not on its frames, so setting the flag has
    // no effect on screen until this method runs.
    stepOutput->setVisible(output_);
}

// Decides whether statd is kept. "No" goes to the selection with the lines as they are; "yes" only
// opens the period, and nothing is rebuilt before cmdvalide_Click.
void QV_staedt::cmdsuit_Click() {
    const bool yes = ui::ask_yes_no(QStringLiteral("Voulez-vous regénérer le fichiers des statistiques ? "));
    Frame2->hide();
    if (!yes) {
        aff_selection();
        return;
    }
    FrmVisu->hide();
    Frame1->show();
    Frame7->show();
    // For the other companies the price frame stays hidden and the choices set by the constructor
    // go into the build.
    if (company_ == QLatin1String("CH") || company_ == QLatin1String("QX")) Frame24->show();
    Mskdeb->setText(ui::empty_date());
    Mskfin->setText(ui::empty_date());
    sync_steps();
}

// Gathers the request for regenerate. deb and fin must have been set before, which cmdvalide_Click
// does once it has read the two date fields.
BuildRequest QV_staedt::build_request() const {
    BuildRequest r;
    r.company = company_;
    r.kind = kind_;
    r.deb = deb;
    r.fin = fin;
    r.dataFolder = dataFolder_;
    r.purchase.catalogueOnly = Option4->checkedId() == 0;
    // Id 1 is disabled in build, so the choice is between 0, the catalogue price at delivery or
    // invoice, and 2, the last known price.
    r.purchase.lastKnownPrice = Option2->checkedId() == 2;
    r.purchase.zeroTakesCatalogue = Option3->checkedId() == 0;
    return r;
}

void QV_staedt::cmdvalide_Click() {
    // The checks do not stop at the first error: each problem gets its message, and the count
    // decides at the end.
    int errors = 0;
    const QString empty = ui::empty_date();
    if (Mskdeb->text() == empty || Mskfin->text() == empty) {
        ui::inform(QStringLiteral("date obligatoire"));
        ++errors;
    }
    // An empty date has been reported above, so it is left out here to avoid a second message for
    // the same field.
    if (Mskdeb->text() != empty && !Mskdeb->isValidDate()) {
        ++errors;
        ui::inform(QStringLiteral("date début non valide"));
    }
    if (Mskfin->text() != empty && !Mskfin->isValidDate()) {
        ++errors;
        ui::inform(QStringLiteral("date fin non valide"));
    }
    // The order is tested on sort keys because the displayed text starts with the day: as text
    // "02/01/2024" comes after "01/02/2024", though January is earlier. Equal dates pass, which
    // allows a period of one day.
    deb = ui::date_sort_key(Mskdeb->text());
    fin = ui::date_sort_key(Mskfin->text());
    if (fin < deb) {
        ui::inform(QStringLiteral("date fin < date début"));
        ++errors;
    }
    // A single error ends the window instead of letting the operator correct the dates.
    if (errors != 0) {
        ui::inform(QStringLiteral("Opération abandonnée"));
        cmdannule_Click();
        return;
    }
    Frame24->hide();
    ui::busy_pointer();
    // The pointer must go back to normal on failure too, so the exception is caught, the screen
    // brought up to date, and the same exception passed on to the caller.
    try {
        // build_ is passed by address so that it can take the mark of the new build; foreign_rows
        // later checks the table against it.
        regenerate(Db2, build_request(), &build_);
    } catch (...) {
        ui::default_pointer();
        sync_steps();
        throw;
    }
    ui::default_pointer();
    aff_selection();
}

void QV_staedt::cmdannule_Click() { close(); }

// An empty text means that the rows of statd may be used; otherwise it is the message to show.
QString QV_staedt::foreign_rows() const { return data::foreign_build_refusal(Db2, QStringLiteral("statd"), build_); }

// Returns true when the rows are still those of this window. On false the operator has been warned
// and the window is closing, so the caller must stop there and read nothing more.
bool QV_staedt::own_rows() {
    const QString refusal = foreign_rows();
    if (refusal.isEmpty()) return true;
    // A caller may have set the busy pointer, so it is reset before the message waits for an
    // answer.
    ui::default_pointer();
    ui::msg_box(refusal, ui::Buttons::Ok, ui::Icon::Warning);
    output_ = false;
    FrmVisu->hide();
    cmdannule_Click();
    return false;
}

// Opens the selection step, either after "no" to the rebuild or after a successful one.
void QV_staedt::aff_selection() {
    Frame1->hide();
    Frame7->hide();
    Frame3->show();
    Frame8->show();
    Frame9->show();
    Frame11->show();
    // Each criterion starts on "all", so its entry frame is hidden until "one" is chosen.
    for (QWidget* f : {Frame5, Frame10, Frame23, Frame16, Frame17, Frame19, Frame21}) f->hide();
    // The supplier criterion is offered for kinds 97 and 98 only.
    Frame30->setVisible(kind_ == QLatin1String("97") || kind_ == QLatin1String("98"));
    // Index 17 is "all" for suppliers. The handler is called directly because no click takes
    // place, and its entry frame, Frame31, is not in the list above.
    Option1_Click(17);
    sync_steps();
}

}  // namespace kv::statistics
