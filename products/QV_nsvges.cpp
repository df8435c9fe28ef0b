/*
 * Lists the stock movements of strmvtstk by criteria, and adds, deletes and prints them. sel_mvt()
 * is the centre: it turns the criteria boxes into a query, opens Rs2 with it and binds Rs2 to
 * DBGrid2; saving, cancelling and deleting come back to it through cmdannule_Click(). Rs2 is
 * shared, since deletion and printing work on the recordset the grid shows, while Rs1 and DBGrid1
 * serve the choice of an article. The global aig_ajout_mvt is set to -1 when an entry begins and
 * to 0 when it ends.
 */
#include "products/QV_nsvges.h"

#include "platform/print/printer.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/desktop.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/widgets.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "products/nsvges_print.h"
#include "products/nsvges_query.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kv::products {

namespace {

kv::ui::DateEdit* dateBox(QWidget* parent, const QString& name) {
    auto* d = new kv::ui::DateEdit(parent);
    d->setObjectName(name);
    return d;
}

}  // namespace

QV_nsvges::QV_nsvges(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_nsvges"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Has to come first: everything below works on the widgets made here, whose signals are
    // already connected when it returns.
    build();
    kv::init_feuille(this, QStringLiteral("Entrées / Sorties de stock pour des Articles non suivis"));
    Frame01->hide();
    Frame02->hide();
    try {
        Db1 = kv::db::Database::open(QDir(kv::gv().chemin_data).filePath(QStringLiteral("mondrel.mdb")));
        Rs1 = Db1.openRecordset(QStringLiteral("select * from strarticle order by rowid"));
        DBGrid1->bind(Rs1);
        DBGrid1->hide();
        // Signals are blocked because a change in txtref or Txtlib would run article_search(),
        // which shows the DBGrid1 hidden just above.
        for (QLineEdit* e : {txtref, Txtlib, txteta, txtqte, txtpri, txtcom}) {
            const QSignalBlocker quiet(e);
            e->clear();
        }
        txtmemo->clear();
        for (kv::ui::DateEdit* d : {mskdatstk, Mskdeb, Mskfin}) d->setText(QString());
        const QDate today = QDate::currentDate();
        // The day is kept in two forms: Mskdatjour as the date proposed for a new movement,
        // xdatjour with the year first for the date check. Both are set once, when the window
        // opens.
        Mskdatjour->setText(today.toString(QStringLiteral("dd/MM/yyyy")));
        xdatjour = today.toString(QStringLiteral("yyyyMMdd"));
        kv::gv().aig_ajout_mvt = 0;
        kv::ui::default_pointer();
        // An article reference left in ref_sel becomes the first criterion. It is set without a
        // signal, as sel_mvt() runs just below anyway.
        if (!kv::gv().ref_sel.isEmpty()) {
            const QSignalBlocker quiet(selref);
            selref->setText(kv::gv().ref_sel);
        }
        sel_mvt();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

// The grids let go of their recordsets first, then the recordsets close, then the database. The
// isOpen() tests matter because the constructor may have failed before opening them.
QV_nsvges::~QV_nsvges() {
    DBGrid1->clear();
    DBGrid2->clear();
    if (Rs1.isOpen()) Rs1.close();
    if (Rs2.isOpen()) Rs2.close();
    if (Db1.isOpen()) Db1.close();
}

void QV_nsvges::closeEvent(QCloseEvent* event) {
    // Opened from the article card: the card comes back.
    if (!shownCardAtClose_ && !kv::gv().ref_sel.isEmpty()) {
        // A window can receive more than one close event; the flag brings the card back for the
        // first one only.
        shownCardAtClose_ = true;
        if (QWidget* card = kv::WindowRegistry::instance().loaded(QStringLiteral("QV_artges"))) card->show();
    }
    QWidget::closeEvent(event);
}

void QV_nsvges::build() {
    auto* main = new QVBoxLayout(this);

    auto* criteria = new QGroupBox(QStringLiteral("Critères de sélection :"), this);
    criteria->setObjectName(QStringLiteral("FrameCriteres"));
    {
        auto* l = new QGridLayout(criteria);
        selref = ui::make_edit(QStringLiteral("selref"), 13, criteria);
        selnom = ui::make_edit(QStringLiteral("selnom"), 1, criteria);
        Mskdeb = dateBox(criteria, QStringLiteral("Mskdeb"));
        Mskdeb->setPeriodBound();
        Mskfin = dateBox(criteria, QStringLiteral("Mskfin"));
        Mskfin->setPeriodBound();
        l->addWidget(new QLabel(QStringLiteral("Réfrence"), criteria), 0, 0);
        l->addWidget(selref, 0, 1);
        l->addWidget(new QLabel(QStringLiteral("Etat"), criteria), 0, 2);
        l->addWidget(selnom, 0, 3);
        l->addWidget(new QLabel(QStringLiteral("Mouvements date >= "), criteria), 1, 0);
        l->addWidget(Mskdeb, 1, 1);
        l->addWidget(new QLabel(QStringLiteral("Mouvements date <= "), criteria), 1, 2);
        l->addWidget(Mskfin, 1, 3);
    }
    auto* Frame300 = new QGroupBox(QStringLiteral("Choix"), this);
    Frame300->setObjectName(QStringLiteral("Frame300"));
    {
        auto* l = new QGridLayout(Frame300);
        cmdajout = ui::make_button(QStringLiteral("cmdajout"), QString(), Frame300);
        ui::picture_button(cmdajout, ui::Picture::Add, QStringLiteral("Ajout d'un mouvement"));
        CmdSupprime = ui::make_button(QStringLiteral("CmdSupprime"), QString(), Frame300);
        ui::picture_button(CmdSupprime, ui::Picture::Delete, QStringLiteral("Suppression d'un mouvement"));
        cmdimp = ui::make_button(QStringLiteral("cmdimp"), QString(), Frame300);
        ui::picture_button(cmdimp, ui::Picture::Print, QStringLiteral("Edition des mouvements "));
        // Each picture with its caption under it.
        const std::pair<QPushButton*, const char*> pictures[] = {{cmdajout, "Ajout d'un mouvement"},
                                                                 {CmdSupprime, "Suppression d'un mouvement"},
                                                                 {cmdimp, "Edition des mouvements "}};
        int column = 0;
        // The picture and its caption share a column; the increment in the second call moves on to
        // the next pair.
        for (const auto& [b, caption] : pictures) {
            l->addWidget(b, 0, column, Qt::AlignHCenter);
            l->addWidget(new QLabel(QString::fromUtf8(caption), Frame300), 1, column++, Qt::AlignHCenter);
        }
    }
    auto* top = new QHBoxLayout;
    top->addWidget(criteria, 1);
    top->addWidget(Frame300);
    main->addLayout(top);

    using C = kv::ui::DataGrid::Column;
    DBGrid2 = new kv::ui::DataGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // The field names are more than headings: CmdSupprime_Click() reads the cells of the chosen
    // row by field name.
    DBGrid2->setColumns({C{"ref_stk", "Référence"}, C{"eta_stk", "E/S"}, C{"qte_stk", "Quantité"},
                         C{"pri_stk", "Prix", 0, true, 3}, C{"dat_stk", "Date"}, C{"com_stk", "Commentaires"},
                         C{"tri_stk", "tri date"}});
    auto* listCaption = new QLabel(QStringLiteral("LES MOUVEMENTS DE STOCK"), this);
    main->addWidget(listCaption);
    main->addWidget(DBGrid2, 1);

    Frame01 = new QGroupBox(this);
    Frame01->setObjectName(QStringLiteral("Frame01"));
    {
        auto* l = new QGridLayout(Frame01);
        txtref = ui::make_edit(QStringLiteral("txtref"), 13, Frame01);
        Txtlib = ui::make_edit(QStringLiteral("Txtlib"), 20, Frame01);
        Cmdref = ui::make_button(QStringLiteral("Cmdref"), QStringLiteral("&Référence"), Frame01);
        DBGrid1 = new kv::ui::DataGrid(Frame01);
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        DBGrid1->setColumns({C{"art_ref", "Référence"}, C{"art_li1", "Désignation"}});
        txteta = ui::make_edit(QStringLiteral("txteta"), 1, Frame01);
        txtqte = ui::make_edit(QStringLiteral("txtqte"), 4, Frame01);
        txtpri = ui::make_edit(QStringLiteral("txtpri"), 12, Frame01);
        mskdatstk = dateBox(Frame01, QStringLiteral("mskdatstk"));
        txtcom = ui::make_edit(QStringLiteral("txtcom"), 30, Frame01);
        txtmemo = new QTextEdit(Frame01);
        txtmemo->setObjectName(QStringLiteral("txtmemo"));
        txtmemo->setMaximumHeight(60);
        // Never shown to the operator: it only carries the day's date from the constructor to
        // cmdajout_Click().
        Mskdatjour = ui::make_edit(QStringLiteral("Mskdatjour"), 10, Frame01);
        Mskdatjour->hide();
        // r is the current row, and the last widget of a row moves it on. DBGrid1 spans rows 0 to
        // 6, beside the reference down to the comment; the memo then takes row 7 and the buttons
        // row 8. A new row among the first seven needs a longer span.
        int r = 0;
        l->addWidget(new QLabel(QStringLiteral("Référence"), Frame01), r, 0);
        l->addWidget(txtref, r, 1);
        l->addWidget(Cmdref, r++, 2);
        l->addWidget(new QLabel(QStringLiteral("Désignation (%)"), Frame01), r, 0);
        l->addWidget(Txtlib, r++, 1);
        l->addWidget(DBGrid1, 0, 3, 7, 1);
        l->addWidget(new QLabel(QStringLiteral("(E)ntrée ou (S)ortie (I)ventaire"), Frame01), r, 0);
        l->addWidget(txteta, r++, 1);
        l->addWidget(new QLabel(QStringLiteral("Quantité "), Frame01), r, 0);
        l->addWidget(txtqte, r++, 1);
        l->addWidget(new QLabel(QStringLiteral("Prix Achat unitaire"), Frame01), r, 0);
        l->addWidget(txtpri, r++, 1);
        l->addWidget(new QLabel(QStringLiteral("Date du mouvement"), Frame01), r, 0);
        l->addWidget(mskdatstk, r++, 1);
        l->addWidget(new QLabel(QStringLiteral("Commentaire"), Frame01), r, 0);
        l->addWidget(txtcom, r++, 1);
        l->addWidget(txtmemo, r++, 0, 1, 3);
        auto* Frmmaj = new QGroupBox(QStringLiteral("Mise à jour"), Frame01);
        Frmmaj->setObjectName(QStringLiteral("Frmmaj"));
        auto* lm = new QHBoxLayout(Frmmaj);
        cmdvalide = ui::make_button(QStringLiteral("cmdvalide"), QString(), Frmmaj);
        ui::picture_button(cmdvalide, ui::Picture::Validate, QStringLiteral("Enregistrer le mouvement"));
        cmdannule = ui::make_button(QStringLiteral("cmdannule"), QString(), Frmmaj);
        ui::picture_button(cmdannule, ui::Picture::Cancel, QStringLiteral("Abandonner"));
        lm->addWidget(cmdvalide);
        lm->addWidget(cmdannule);
        l->addWidget(Frmmaj, r, 0, 1, 3);
        l->addWidget(Mskdatjour, r, 3);
    }
    main->addWidget(Frame01);

    Frame02 = new QGroupBox(QStringLiteral("Choix de l'édition :"), this);
    Frame02->setObjectName(QStringLiteral("Frame02"));
    {
        auto* l = new QHBoxLayout(Frame02);
        Option3 = new QButtonGroup(Frame02);
        const char* captions[] = {"Cumul quantité par référence", "Cumul quantité global",
                                  "Cumul valorisé par référence", "Cumul valorisé global"};
        // The button ids 0 to 3 are cast to MovementLayout when printing, so the order of the
        // captions has to follow that type. The last one is chosen at the start.
        for (int i = 0; i < 4; ++i) {
            auto* r = new QRadioButton(QString::fromUtf8(captions[i]), Frame02);
            r->setObjectName(QStringLiteral("Option3_%1").arg(i));
            r->setChecked(i == 3);
            Option3->addButton(r, i);
            l->addWidget(r);
        }
        Cmdok = ui::make_button(QStringLiteral("Cmdok"), QString(), Frame02);
        ui::picture_button(Cmdok, ui::Picture::Print, QStringLiteral("Imprimer"));
        l->addWidget(Cmdok);
    }
    main->addWidget(Frame02);

    // textChanged comes with each typed character, and also when code sets the text, so the list
    // follows the typing. Code that must not start a query blocks the signal.
    connect(selref, &QLineEdit::textChanged, this, [this] { kv::trapped([this] { sel_mvt(); }); });
    connect(selnom, &QLineEdit::textChanged, this, [this] { kv::trapped([this] { sel_mvt(); }); });
    // The period boxes query when they are left, not at each character, so a half-typed date does
    // not filter the list.
    kv::ui::on_lost_focus(Mskdeb, [this] { kv::trapped([this] { sel_mvt(); }); });
    kv::ui::on_lost_focus(Mskfin, [this] { kv::trapped([this] { sel_mvt(); }); });
    connect(DBGrid2, &kv::ui::DataGrid::headerClicked, this,
            [this](int, const QString& field) { kv::trapped([&] { DBGrid2_HeaderClick(field); }); });
    // Printing takes two steps: this button only opens the choice of layout, and Cmdok starts the
    // print.
    connect(cmdimp, &QPushButton::clicked, this, [this] { Frame02->show(); });
    connect(cmdajout, &QPushButton::clicked, this, [this] { kv::trapped([this] { cmdajout_Click(); }); });
    connect(txtref, &QLineEdit::textChanged, this, [this] { kv::trapped([this] { article_search(); }); });
    connect(Txtlib, &QLineEdit::textChanged, this, [this] { kv::trapped([this] { article_search(); }); });
    connect(Cmdref, &QPushButton::clicked, this, [this] { kv::trapped([this] { Cmdref_Click(); }); });
    connect(DBGrid1, &kv::ui::DataGrid::rowActivated, this,
            [this](int row) { kv::trapped([&] { DBGrid1_RowActivated(row); }); });
    kv::ui::on_lost_focus(txteta, [this] { kv::trapped([this] { txteta_LostFocus(); }); });
    kv::ui::on_lost_focus(txtqte, [this] { kv::trapped([this] { txtqte_LostFocus(); }); });
    // The price is put in its form when the box is left, and again on entry by eventFilter(), so
    // both go through movement_price_text().
    kv::ui::on_lost_focus(txtpri, [this] { txtpri->setText(movement_price_text(txtpri->text())); });
    txtpri->installEventFilter(this);
    kv::ui::on_lost_focus(mskdatstk, [this] { kv::trapped([this] { mskdatstk_LostFocus(); }); });
    connect(cmdvalide, &QPushButton::clicked, this, [this] { kv::trapped([this] { cmdvalide_Click(); }); });
    connect(cmdannule, &QPushButton::clicked, this, [this] { kv::trapped([this] { cmdannule_Click(); }); });
    connect(CmdSupprime, &QPushButton::clicked, this, [this] { kv::trapped([this] { CmdSupprime_Click(); }); });
    // Not wrapped in trapped(), because Cmdok_Click() catches its own errors: it has a print job
    // to abandon before it reports them.
    connect(Cmdok, &QPushButton::clicked, this, [this] { Cmdok_Click(); });
}

// Only rewrites the text when the price box gains the focus; the event then goes on to the box as
// usual.
bool QV_nsvges::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtpri && event->type() == QEvent::FocusIn) txtpri->setText(movement_price_text(txtpri->text()));
    return QWidget::eventFilter(watched, event);
}

// ---- Selection ---------------------------------------------------------------------------

void QV_nsvges::sel_mvt() {
    // The trimmed text is written back with signals blocked, otherwise setText() would enter
    // sel_mvt() again. Typing " AB12" leaves "AB12" in the box and runs one query.
    const QString trimmed = selref->text().trimmed();
    if (trimmed != selref->text()) {
        const QSignalBlocker quiet(selref);
        selref->setText(trimmed);
    }
    MovementCriteria c{selref->text(), selnom->text(), Mskdeb->text(), Mskfin->text()};
    const MovementSelection s = build_movement_selection(c);
    // req_sql1 is kept without an order and params_ beside it, so that DBGrid2_HeaderClick() can
    // run the same selection in another order. The two belong together: the placeholders of one
    // are filled by the other.
    req_sql1 = QStringLiteral("select * from strmvtstk where ") + s.where;
    req_sql = req_sql1 + QStringLiteral(" order by ") + default_movement_order();
    params_ = s.params;
    Rs2 = Db1.openRecordset(req_sql, params_);
    DBGrid2->bind(Rs2);
    // Each new selection also closes the entry frame; cmdannule_Click() counts on this to end an
    // entry.
    Frame01->hide();
}

void QV_nsvges::DBGrid2_HeaderClick(const QString& field) {
    // Sorts the selection sel_mvt() built last without reading the criteria boxes again. The
    // clicked field goes through movement_column_order() and is not put into the query as it is.
    req_sql = req_sql1 + QStringLiteral(" order by ") + movement_column_order(field);
    Rs2 = Db1.openRecordset(req_sql, params_);
    DBGrid2->bind(Rs2);
}

// ---- Entry -------------------------------------------------------------------------------

void QV_nsvges::cmdajout_Click() {
    for (QLineEdit* e : {txteta, txtqte, txtpri, txtcom}) e->clear();
    txtmemo->clear();
    txtref->clear();
    Txtlib->clear();
    // Clearing a box that is already empty sends no textChanged, so the search is called here to
    // fill and show the article list in that case too.
    article_search();
    mskdatstk->setText(Mskdatjour->text());
    // From here on the checks of the type and quantity boxes are active, and cmdvalide_Click()
    // will store the entry.
    kv::gv().aig_ajout_mvt = -1;
    Frame01->show();
    kv::ui::default_pointer();
    txtref->setFocus();
}

// Runs at each change of the reference or label box. The typed texts shape the condition and its
// parameters, and the rowid keeps articles of equal reference in a steady order.
void QV_nsvges::article_search() {
    const MovementSelection s = build_untracked_article_search(txtref->text(), Txtlib->text());
    req_sql = QStringLiteral("select * from strarticle where ") + s.where + QStringLiteral(" order by art_ref, rowid");
    Rs1 = Db1.openRecordset(req_sql, s.params);
    DBGrid1->bind(Rs1);
    DBGrid1->show();
}

void QV_nsvges::Cmdref_Click() {
    // Lists the articles marked 'K' whatever the two search boxes hold, so the operator can pick
    // from the full list without clearing them.
    req_sql = QStringLiteral("select * from strarticle where art_aig = 'K' order by art_ref, rowid");
    Rs1 = Db1.openRecordset(req_sql);
    DBGrid1->bind(Rs1);
    DBGrid1->show();
}

void QV_nsvges::DBGrid1_RowActivated(int row) {
    if (row < 0 || row >= DBGrid1->rowCountShown()) return;
    // Both cells are read before any box is filled: setting txtref runs article_search(), which
    // binds DBGrid1 to other rows, and the same row number could then be another article.
    const QString ref = DBGrid1->valueAt(row, QStringLiteral("art_ref")).toString();
    const QString label = DBGrid1->valueAt(row, QStringLiteral("art_li1")).toString();
    txtref->setText(ref);
    Txtlib->setText(label);
    // The movement list now shows what is already stored for the chosen article, in tri_stk order,
    // while the entry goes on.
    req_sql = QStringLiteral("select * from strmvtstk where ref_stk = ? order by tri_stk, rowid");
    Rs2 = Db1.openRecordset(req_sql, {ref});
    DBGrid2->bind(Rs2);
    // Comes after the two setText() calls, since each of them can show this grid again through
    // article_search().
    DBGrid1->hide();
    txteta->setFocus();
}

void QV_nsvges::txteta_LostFocus() {
    // An empty box is let go without a message, so the operator can move through the form or
    // cancel it. Outside an entry nothing is checked.
    if (kv::gv().aig_ajout_mvt != -1 || txteta->text().isEmpty()) return;
    // A small "e" becomes "E" before the test, so either case is accepted and the capital is what
    // gets stored.
    txteta->setText(txteta->text().toUpper());
    const QString t = txteta->text();
    if (t != QStringLiteral("E") && t != QStringLiteral("S") && t != QStringLiteral("I")) {
        kv::ui::inform(QStringLiteral("Taper E ou S ou I!!"));
        txteta->setFocus();
    }
}

void QV_nsvges::txtqte_LostFocus() {
    if (kv::gv().aig_ajout_mvt != -1 || txtqte->text().isEmpty()) return;
    const auto q = ui::parse_number(txtqte->text());
    // A text that is no number gives an empty result, which is tested before the value is read.
    // "0" and "-2" are refused, "3" passes.
    if (!q || *q <= 0) {
        kv::ui::inform(QStringLiteral("Taper une valeur positive !!"));
        txtqte->clear();
        txtqte->setFocus();
    }
}

void QV_nsvges::mskdatstk_LostFocus() {
    // An empty answer means the date is accepted. Otherwise the box is emptied and takes the focus
    // back, so a refused date does not stay in the form.
    const QString refusal = movement_date_refusal(mskdatstk->text(), xdatjour);
    if (refusal.isEmpty()) return;
    kv::ui::inform(refusal);
    mskdatstk->setText(QString());
    mskdatstk->setFocus();
}

void QV_nsvges::cmdvalide_Click() {
    MovementEntry e{txtref->text(),  txteta->text(),           txtqte->text(),      txtpri->text(),
                    txtcom->text(),  txtmemo->toPlainText(),   mskdatstk->text()};
    // Tells which box gets the focus after a refusal: 0 the reference, 1 the quantity, any other
    // value the type.
    int boxIndex = 0;
    QString refusal = movement_refusal(e, &boxIndex);
    // The article is looked up in the database only once the entry itself has passed, so the
    // operator sees one refusal at a time.
    if (refusal.isEmpty()) refusal = movement_article_refusal(Db1, e.ref);  // box 0: the reference
    if (!refusal.isEmpty()) {
        kv::ui::inform(refusal);
        (boxIndex == 0 ? txtref : boxIndex == 1 ? txtqte : txteta)->setFocus();
        return;
    }
    // The date is checked when its box is left; a date that never passed that check is not
    // stored either.
    const QString dateRefusal = movement_date_refusal(e.date, xdatjour);
    if (!dateRefusal.isEmpty()) {
        kv::ui::inform(dateRefusal);
        mskdatstk->setFocus();
        return;
    }
    Frame01->hide();
    kv::ui::busy_pointer();
    // Stored only while an entry is open. cmdannule_Click() then sets the flag back to 0, so the
    // same entry is not added a second time.
    if (kv::gv().aig_ajout_mvt == -1) add_movement(Db1, e);
    cmdannule_Click();
}

// The common end of an entry, whether saved or given up, of a deletion and of a print that did not
// take place: the flag goes down, the pointer returns to normal and the list is read again, which
// also closes the entry frame.
void QV_nsvges::cmdannule_Click() {
    kv::gv().aig_ajout_mvt = 0;
    kv::ui::default_pointer();
    sel_mvt();
}

void QV_nsvges::CmdSupprime_Click() {
    if (kv::ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir supprimer ce mouvement ? "))) {
        const int row = DBGrid2->currentRecord();
        // Without a current row, or with one past the end of the recordset, nothing is deleted and
        // the list is just read again.
        if (row >= 0 && Rs2.isOpen() && row < Rs2.recordCount()) {
            // The grid row is used as a position in Rs2, which holds only as long as the grid is
            // bound to this same recordset. Every place that opens Rs2 anew therefore binds
            // DBGrid2 at once.
            Rs2.setAbsolutePosition(row);
            // Built from the cells of the grid, that is from what the operator saw when answering,
            // so that delete_movement() can refuse when the stored movement is no longer that one.
            const data::LoadedCard shown =
                movement_card(Rs2.rowId(), [&](const QString& field) { return DBGrid2->valueAt(row, field); });
            try {
                delete_movement(Db1, Rs2.rowId(), &shown);
            } catch (const data::CardChanged& refused) {
                // Another desk's movement stays; the list shows the journal as stored.
                kv::ui::inform(refused.text());
            }
        }
    }
    cmdannule_Click();
}

// ---- Listing -----------------------------------------------------------------------------

void QV_nsvges::Cmdok_Click() {
    Frame02->hide();
    // Stays null until a printer is taken, which tells the handler below whether a job may have
    // been started.
    print::Printer* started = nullptr;
    try {
        // The selection as it is listed, with each article's label.
        std::vector<MovementLine> lines;
        // Starts from the first row because a deletion or an earlier print may have left Rs2
        // elsewhere. As Rs2 is what the grid shows, the lines come in the order last chosen by a
        // header click.
        for (Rs2.moveFirst(); !Rs2.eof(); Rs2.moveNext()) {
            MovementLine l;
            l.ref = Rs2.text(QStringLiteral("ref_stk"));
            l.state = Rs2.text(QStringLiteral("eta_stk"));
            l.quantity = Rs2.number(QStringLiteral("qte_stk"));
            l.price = Rs2.number(QStringLiteral("pri_stk"));
            l.date = Rs2.text(QStringLiteral("dat_stk"));
            l.comment = Rs2.text(QStringLiteral("com_stk"));
            // Each movement looks up its own label. With two articles of one reference the lowest
            // rowid wins, the label is cut to 20 characters, and a reference without an article
            // still prints, with a text in place of the label.
            const QVariant label = Db1.scalar(
                QStringLiteral("select art_li1 from strarticle where art_ref = ? order by rowid limit 1"), {l.ref});
            l.label = label.isValid() ? label.toString().left(20) : QStringLiteral("Référence Inconnue");
            lines.push_back(l);
        }
        if (lines.empty()) {
            kv::ui::inform(QStringLiteral("Aucun mouvement à imprimer pour cette sélection"));
            cmdannule_Click();
            return;
        }
        // The printer choice reports a cancel through the current error, so an older error is
        // cleared first; a cancel left from before would otherwise end this print.
        kv::clear_error();
        kv::choix_imprimante(this, 0);
        if (kv::current_error().number == print::err::Cancel) {
            cmdannule_Click();
            return;
        }
        kv::ui::busy_pointer();
        print::Printer& printer = print::current_printer();
        printer.setCopies(1);
        // Noted before the first line is printed, so that an error in the middle of the listing
        // abandons the job.
        started = &printer;
        // The checked id is 0 to 3: one button is checked from the start, and an exclusive group
        // does not let the operator uncheck it without choosing another.
        print_movement_listing(printer, lines, static_cast<MovementLayout>(Option3->checkedId()),
                               QDateTime::currentDateTime());
        printer.endDoc();
        kv::ui::default_pointer();
    } catch (const std::exception& e) {
        // The job is abandoned before the message is shown. The list is then read again inside
        // trapped(), because that query can fail too and its exception would otherwise leave this
        // handler.
        print::abandon_print_run(started);
        kv::aff_erreur(e);
        kv::trapped([this] { cmdannule_Click(); });
    }
}

}  // namespace kv::products
