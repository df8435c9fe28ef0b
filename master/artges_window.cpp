// The article card: load, rights and company rules, entry modes, the list's query,
// navigation, sort and exit.
#include "master/QV_artges.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kv::master {

// Builds the card, opens its databases, adapts the controls to rights and company, then runs the
// first search. With WA_DeleteOnClose, closing the window also deletes it, so it has to be created
// with new. An exception inside the try block is shown and ends the setup at that point.
QV_artges::QV_artges(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_artges"));
    setAttribute(Qt::WA_DeleteOnClose);
    build_ui();
    connect_handlers();
    init_feuille(this, QStringLiteral("Les Articles "));
    auto& g = gv();
    try {
        Db1 = db::Database::open(g.chemin_data + QStringLiteral("mondrel.mdb"));
        Db2 = db::Database::open(g.chemin_data + QStringLiteral("compta.mdb"));
        Db5 = db::Database::open(g.chemin_data + QStringLiteral("fouach.mdb"));
        const artges::Company c = company();

        // Controls used by some companies only.
        for (QWidget* w : std::initializer_list<QWidget*>{txtli3, Label61, txtrefequiv, Label62, Combo1,
                                                          Label73, Combo5, Label69, Combo3, txtdistri,
                                                          cmdtrac_art_inconnu})
            w->hide();

        // Rights.
        maj_art_autorise = QStringLiteral("OUI");
        // Any value other than N leaves deletion allowed. For KESTRAN SAM the missing right also
        // hides cmdajout and Cmdsuitart, and maj_art_autorise becomes NON, which stops
        // open_from_list from offering to modify.
        const bool mayDelete = g.droit_supp != QLatin1String("N");
        CmdSupprime->setVisible(mayDelete);
        Label55->setVisible(mayDelete);
        if (!mayDelete && g.nom_ste == QLatin1String("KESTRAN SAM")) {
            for (QWidget* w : std::initializer_list<QWidget*>{cmdajout, Label52, Cmdsuitart, Label54}) w->hide();
            maj_art_autorise = QStringLiteral("NON");
        }
        // Must follow the general hiding above, as it shows those controls again, apart from
        // cmdtrac_art_inconnu, which depends on the search result.
        if (c.tambrix()) {
            for (QWidget* w : std::initializer_list<QWidget*>{Label69, Combo3, txtdistri, txtli3, Label61, txtrefequiv,
                                                              Label62, Combo1, Label73, Combo5})
                w->show();
            cmdsfam->hide();
            txtsfam->hide();
            Label43->hide();
            Option1->button(0)->setEnabled(false);
            Cmdtips->setEnabled(false);
            txttip->setEnabled(false);
            Label18->hide();
            Option10->button(0)->hide();
            Option10->button(1)->hide();
        }
        x_aig_trac = QStringLiteral("N");
        g.der_imm.clear();
        hide_pickers();
        DBGrid8->hide();
        Frame8->hide();
        Frame10->hide();
        Frame16->hide();
        Image3->hide();

        const bool ch = g.cod_ste == QLatin1String("CH");
        DBGrid11->setColumnHidden(4, !ch);
        Frame11->setVisible(ch);
        const bool manufacturer = c.qx() && !c.tambrix();
        cmdsfam->setEnabled(manufacturer);
        txtsfam->setEnabled(manufacturer);
        Label43->setVisible(manufacturer);
        Frame15->setTitle(QStringLiteral("Prix en : ") + g.mon_ste);
        if (g.cod_ste != QLatin1String("JV") && g.cod_ste != QLatin1String("JX"))
            Cmdstk->setText(QStringLiteral("Intracom"));

        aig_dupli = 0;
        show_frame(Frame00);
        {
            const QSignalBlocker b1(selref), b2(selnom);
            selref->clear();
            selnom->clear();
        }
        set_modes(false, false);
        ui::default_pointer();

        // A reference left in ref_sel opens the card directly on that article. The signals are
        // blocked so that filling the box does not set off its handlers before the explicit
        // search.
        if (!g.ref_sel.isEmpty()) {
            show();
            {
                const QSignalBlocker b(selref);
                selref->setText(g.ref_sel);
            }
            selection_articles();
            affiche_article();
        }
        selection_articles();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Rs1 was opened from Db1, so it is closed before the databases.
QV_artges::~QV_artges() {
    Rs1.close();
    for (db::Database* d : {&Db1, &Db2, &Db5}) d->close();
}

artges::Company QV_artges::company() const { return {gv().cod_ste, gv().nom_ste}; }

bool QV_artges::add_mode() const { return gv().aig_ajout_art == -1; }
bool QV_artges::modify_mode() const { return gv().aig_modif_art == -1; }

// The flags live in the shared gv(), with -1 for true. Both are written each time, so entering one
// mode ends the other.
void QV_artges::set_modes(bool add, bool modify) {
    gv().aig_ajout_art = add ? -1 : 0;
    gv().aig_modif_art = modify ? -1 : 0;
}

void QV_artges::show_frame(QWidget* frame) {
    for (QWidget* f : std::initializer_list<QWidget*>{Frame00, Frame01, Frame02, Frame03, Frame04}) f->setVisible(f == frame);
}

// Every query of the window on the articles replaces the card's recordset and the list's.
void QV_artges::run_articles(const QString& sql, const QVariantList& params) {
    req_sql = sql;
    Rs1 = Db1.openRecordset(sql, params);
    DBGrid1->bind(Rs1.clone());  // the same rows, read once; the list has its own current row
}

// The whole file in its order, on the article of that reference (found by the index), or past
// the last one when there is none.
void QV_artges::walk_to(const QString& ref) {
    // Loading the whole file rather than one article lets move_record step to the neighbours
    // afterwards. Both queries read strarticle, so the rowid found by the second one locates the
    // row in the first.
    run_articles(QStringLiteral("select * from strarticle order by rowid"), {});
    if (Rs1.recordCount() == 0) return;
    db::Recordset found = Db1.openRecordset(
        QStringLiteral("select art_ref from strarticle where art_ref = ? order by rowid"), {ref});
    for (; !found.eof(); found.moveNext())
        if (found.text(QStringLiteral("art_ref")) == ref && Rs1.moveToRowId(found.rowId())) return;
    // moveLast followed by moveNext leaves Rs1 past the end, the sign that no article was found.
    Rs1.moveLast();
    Rs1.moveNext();
}

void QV_artges::open_from_list() {
    try {
        // The reference is copied first because walk_to binds the list to other rows, after which
        // its current row can no longer be relied on.
        txtref->setText(DBGrid1->currentText(QStringLiteral("art_ref")));
        walk_to(txtref->text());
        if (Rs1.recordCount() > 0) affiche_article();
    } catch (const std::exception& e) {
        aff_erreur(e);
        return;
    }
    if (maj_art_autorise != QLatin1String("NON") &&
        ui::ask_yes_no(QStringLiteral("Voulez-vous modifier cet article ? ")))
        modif_fiche();
}

// Narrows the recordset to the current article and opens it for changes. The reference is taken
// from Rs1 before run_articles replaces it. Modify mode is set after the display, so a failed load
// leaves the modes unchanged.
void QV_artges::modif_fiche() {
    try {
        run_articles(QStringLiteral("select * from strarticle where art_ref = ?"),
                     {Rs1.text(QStringLiteral("art_ref"))});
        affiche_article();
        aig_dupli = 0;
        set_modes(false, true);
        Frmmaj->show();
        txtli1->setFocus();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Leaves add or modify mode first, even when there is no row to move to.
void QV_artges::move_record(bool forward) {
    try {
        set_modes(false, false);
        if (!Rs1.isOpen() || Rs1.recordCount() == 0) return;
        if (forward) {
            if (Rs1.eof()) return;
            Rs1.moveNext();
        } else {
            if (Rs1.bof()) return;
            Rs1.movePrevious();
        }
        if (!Rs1.text(QStringLiteral("art_ref")).isEmpty()) affiche_article();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Repeats the last search with another sort field, which is simply appended to req_sql1. walk_to
// does not touch req_sql1, so a sort after it brings back the search result instead of the whole
// file.
void QV_artges::sort_list(int column) {
    const QString field = artges::list_column_field(column);
    if (field.isEmpty() || req_sql1.isEmpty()) return;
    run_articles(req_sql1 + field, req_params);
}

// Returns to the list; after a search that found nothing (x_aig_trac is O) it also closes the
// window, which deletes it.
void QV_artges::sortir() {
    aig_dupli = 0;
    set_modes(false, false);
    show_frame(Frame00);
    if (x_aig_trac == QLatin1String("O")) close();
}

// Traces a reference that has no article record. request() refuses unless the tracking box holds O
// and reads the reference from txtref, so both are filled here. The call does not pass through the
// guarded wrapper of Pages, hence the catch.
void QV_artges::trace_unknown() {
    txtaig->setText(QStringLiteral("O"));
    txtref->setText(selref->text().toUpper());
    ancref = txtref->text();
    try {
        trac_->request();
    } catch (const std::exception& e) {
        ui::default_pointer();
        aff_erreur(e);
    }
}

void QV_artges::selection_articles() {
    try {
        artges::SearchCriteria c{selref->text(),     selnom->text(), selfam->text(), selsfam->text(),
                                 selfournis->text(), sellpp->text(), seltyp->text()};
        const artges::SearchQuery q = artges::build_search(c);
        // The boxes show their cleaned texts (the reference box keeps what was typed).
        const std::pair<QLineEdit*, QString> cleaned[] = {
            {selnom, q.cleaned.nom}, {selfam, q.cleaned.fam},         {selsfam, q.cleaned.sfam},
            {selfournis, q.cleaned.fournis}, {sellpp, q.cleaned.lpp}, {seltyp, q.cleaned.typ}};
        for (auto [box, text] : cleaned) {
            // setText would move the cursor to the end, so a box whose text is unchanged is left
            // alone.
            if (box->text() == text) continue;
            const QSignalBlocker b(box);
            box->setText(text);
        }
        req_sql1 = q.sqlWithoutSort;
        req_params = q.params;
        run_articles(q.sql(), q.params);
        // An empty result offers the tracing of an unknown reference and makes sortir() close the
        // window.
        const bool none = Rs1.recordCount() == 0;
        cmdtrac_art_inconnu->setVisible(none);
        x_aig_trac = none ? QStringLiteral("O") : QStringLiteral("N");
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

}  // namespace kv::master
