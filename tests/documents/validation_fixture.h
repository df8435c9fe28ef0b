/*
 * Seeds a small company in the database of the base fixture and drives the documents window
 * through its own controls, so that a test exercises the same handlers as an operator. A test
 * calls openWindow first, adds lines with trackedLine or creditLine, goes to the footer with
 * toFooter and may end with closeWindow. It then reads the outcome from the tables through units
 * and field, or from the window registry through requested. The database, the current window and
 * the registry are shared by the helpers, so the order of calls within a test matters.
 */
#pragma once
// A company for the validation tests: a tracked article with units in lots in the main depot,
// an untracked article, and the documents window with its line entry and its validation,
// driven as the operator does.
#include "tests/documents/header_fixture.h"

#include "documents/facges_lines.h"
#include "documents/validation_window.h"
#include "platform/ui/datagrid.h"
#include "shell/window_registry.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace kv::test::validation {

using header::HeaderFixture;
using header::this_year;
using documents::QV_facges;

class ValidationFixture : public HeaderFixture {
protected:
    // The table strparfac is emptied first so that only the three codes below remain; both
    // articles carry art_tva '1', the code given 20.
    ValidationFixture() {
        db.execute("DELETE FROM strparfac");
        db.execute("INSERT INTO strparfac (par1_cde, par1_tx) VALUES ('1', 20), ('2', 5.5), ('0', 0)");
        article("HAN-CUP-52", "O", 100);
        article("ANC-GUI-01", "K", 10);
        // The loops give 10000001 to 10000003 in lot LA and 10000010 to 10000013 in lot LB, so the
        // two number ranges never meet. A test can take at most three units from LA and four from
        // LB.
        for (int i = 0; i < 3; ++i) unit(QString("1000000%1").arg(i + 1), "LA", "01/02/2020", "001");
        for (int i = 0; i < 4; ++i) unit(QString("1000001%1").arg(i), "LB", "01/02/2021", "001");
        // The registry is a single instance for the whole process: a request left by an earlier
        // test would make requested() answer true here.
        WindowRegistry::instance().clearRequests();
    }
    void article(const char* ref, const char* aig, double price) {
        db.execute("INSERT INTO strarticle (art_ref, art_li1, art_aig, art_tar, art_pv1, art_tva, art_fam, art_cat, "
                   "art_typste) VALUES (?, ?, ?, 'H', ?, '1', 'FA1', 'T', '0')",
                   {QString::fromLatin1(ref), QStringLiteral("LIBELLE ") + ref, QString::fromLatin1(aig), price});
    }
    // A unit is in state 'N' unless told otherwise. Without a document or a line, num_vte and
    // fou_sam are stored as SQL NULL, not as empty text.
    void unit(const QString& imm, const char* lot, const char* ste, const char* depot, const char* state = "N",
              const char* doc = nullptr, const char* line = nullptr) {
        db.execute("INSERT INTO strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, num_dep, tes_vte, num_vte, "
                   "fou_sam, pro_typ, etat_chrono, etat_num) VALUES (?, '20', 'HAN-CUP-52', ?, ?, ?, ?, ?, ?, 'N', '00', "
                   "'00')",
                   {imm, QString::fromLatin1(lot), QString::fromLatin1(ste), QString::fromLatin1(depot),
                    QString::fromLatin1(state), doc ? QVariant(QString::fromLatin1(doc)) : QVariant(),
                    line ? QVariant(QString::fromLatin1(line)) : QVariant()});
    }
    // The next number of a kind starts after `last`.
    void numberFrom(const QString& kind, const QString& last) {
        // The update changes an existing row only; a kind with no row in strnumero stays without
        // one.
        db::Database n = db::Database::open(dataPath(data::numbering_file(kind, QString())));
        n.execute("UPDATE strnumero SET doc_num = ? WHERE doc_typ = ?", {last, kind});
    }
    QV_facges* openWindow(const QString& kind) {
        // A second call replaces the window of the first, which is deleted and not closed through
        // closeWindow.
        if (w) delete w.data();
        open(kind);
        documents::attach_line_entry(w);
        documents::attach_validation(w);
        return w.data();
    }
    // Qt reports a widget visible only when its parents are shown too, so a control on a hidden
    // tab counts as not shown.
    bool shown(const char* name) { return find<QWidget>(w, QString::fromLatin1(name))->isVisible(); }
    ui::DataGrid* grid(const char* name) { return find<ui::DataGrid>(w, QString::fromLatin1(name)); }
    // Gives the first matching row, comparing values as text, or -1 when none matches; callers
    // must test for -1 before selecting the row.
    int rowOf(ui::DataGrid* g, const char* field, const QString& value) {
        for (int r = 0; r < g->rowCountShown(); ++r)
            if (g->valueAt(r, QString::fromLatin1(field)).toString() == value) return r;
        return -1;
    }
    int units(const QString& where, const QVariantList& params = {}) {
        return db.scalar(QStringLiteral("SELECT count(*) FROM strproduit WHERE ") + where, params).toInt();
    }
    // Table and column names cannot be bound as parameters, so they are placed in the text of the
    // query; the number and the line are bound.
    QVariant field(const QString& kind, const QString& table, const QString& no, const QString& lg, const char* name) {
        return kindDb(kind).scalar(QStringLiteral("SELECT %1 FROM %2 WHERE fac_no = ? AND fac_lg = ?")
                                       .arg(QString::fromLatin1(name), table),
                                   {no, lg});
    }
    // A tracked line of HAN-CUP-52 taking the units of one lot (the whole quantity).
    void trackedLine(int quantity, const char* lot) {
        click(w, "cmdajout_l");
        settle();
        type_into(w, "txtref", "HAN-CUP-52");
        type_into(w, "Txtqtel", QString::number(quantity));
        // An ASSERT leaves this helper only, not the test that called it: the test goes on after a
        // failure here, with the line not validated.
        ASSERT_TRUE(shown("Frame400"));
        auto* g7 = grid("DBGrid7");
        const int row = rowOf(g7, "lot_tri", QString::fromLatin1(lot));
        ASSERT_GE(row, 0);
        g7->setCurrentRecord(row);
        g7->activateRow(row);
        settle();
        click(w, "cmdval_sel");
        settle();
        enter_and_leave(w, "Txtpx");
        click(w, "cmdvalide_l");
        settle();
    }
    // The credit line of one unit sold on an invoice (the return path).
    void creditLine() {
        // The quantity -1 makes the line a credit. The unit is then picked in DBGrid1, where
        // trackedLine uses DBGrid7, and it is the first one listed, so at least one unit must be
        // on offer.
        click(w, "cmdajout_l");
        settle();
        type_into(w, "txtref", "HAN-CUP-52");
        type_into(w, "Txtqtel", "-1");
        ASSERT_TRUE(shown("Frame400"));
        auto* g1 = grid("DBGrid1");
        ASSERT_GE(g1->rowCountShown(), 1);
        g1->setCurrentRecord(0);
        g1->activateRow(0);
        settle();
        click(w, "cmdval_sel");
        settle();
        enter_and_leave(w, "Txtpx");
        click(w, "cmdvalide_l");
        settle();
    }
    void toFooter() {
        click(w, QStringLiteral("Option100_2"));
        settle();
    }
    // The close request of the window (the final commit on the footer tab).
    void closeWindow() {
        w->close();
        settle();
    }
    bool requested(const QString& window) { return WindowRegistry::instance().requests().contains(window); }
};

}  // namespace kv::test::validation
