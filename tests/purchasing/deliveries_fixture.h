/*
 * Seeds a test company with articles, depots and supplier orders, then drives the delivery window
 * over it the way an operator would. SetUp fills the tables through mondrel, and order() adds the
 * order header and lines through cdefou. openDelivery() creates the window and keeps it in lw,
 * which the typing, grid and reading helpers all use, so it has to run before them. The remaining
 * helpers query the articles and units directly, so a test compares what the window shows with
 * what was stored.
 */
#pragma once
// A company with supplier orders to deliver: a tracked sterile trading article, a tracked
// manufactured article, an article not followed unit by unit, depots and lot depots.
#include "products/stock_entry.h"
#include "purchasing/QV_gesfouliv.h"
#include "tests/purchasing/orders_fixture.h"

#include <QFile>

namespace kv::test::deliveries {

using purchasing::QV_gesfouliv;

class DeliveryCompany : public orders::OrderCompany {
protected:
    void SetUp() override {
        // The base set-up runs first because the inserts below go through mondrel and inst, which
        // this class does not declare itself.
        orders::OrderCompany::SetUp();
        mondrel.execute("insert into strparam (cod_par, num_par, lib_par) values ('D', '001', 'DEPOT PRINCIPAL'), "
                        "('D', '002', 'DEPOT LYON'), ('K', 'LIB', 'LIBERE'), ('K', 'STK', 'EN STOCK')");
        // Tracked sterile implant: 10 in stock at 12.00, 5 on order.
        tracked("T100", "N", "O", 10, 12, 5, "FT100");
        // Tracked manufactured article, not sterile.
        tracked("F200", "F", "N", QVariant(), QVariant(), 0, "F200");
        // Here art_aig is 'N' where tracked() writes 'O', which is what sets this article apart
        // from the two above. It starts with 4 in stock at 2.
        mondrel.execute("insert into strarticle (art_ref, art_li1, art_fou, art_aig, art_typ, art_stk, art_pam, "
                        "art_cdef, art_tar, art_pv1) values ('U300', 'COMPRESSES', '000001', 'N', 'N', 4, 2, 10, 'H', 3)");
        cptfou = inst->open(QStringLiteral("cptfou.mdb"));
    }

    void TearDown() override {
        // The window goes before the base takes the company down, so it cannot outlive it. If a
        // test's window has already closed itself, lw is null and the delete does nothing.
        delete lw.data();
        orders::OrderCompany::TearDown();
    }

    // A default QVariant for stk or pam is bound as NULL, so F200 starts with no stock figure and
    // no average price rather than zero. supplierRef goes to art_rfou: it differs from the
    // reference for T100 (FT100) and equals it for F200.
    void tracked(const QString& ref, const QString& kind, const QString& sterile, const QVariant& stk,
                 const QVariant& pam, double cdef, const QString& supplierRef) {
        mondrel.execute("insert into strarticle (art_ref, art_li1, art_fou, art_aig, art_typ, art_ste, art_stk, "
                        "art_pam, art_cdef, art_tar, art_pv1, art_tip, art_lpp, art_nho, art_rfou) values "
                        "(?, ?, '000001', 'O', ?, ?, ?, ?, ?, 'H', 90, 'TIPS1', '1234567', 'HOM1', ?)",
                        {ref, QStringLiteral("IMPLANT ") + ref, kind, sterile, stk, pam, cdef, supplierRef});
    }

    // Units of T100 from supplier 000001 delivered on 15/03/2024 into the depot, entered as the
    // stock entry does (numbers 2403xxxx, consecutive from the month's first free one).
    QStringList enterUnits(int count, const QString& depot = QStringLiteral("002")) {
        products::EntryContext c;
        c.dataFolder = inst->data();
        c.companyCode = QStringLiteral("FR");
        c.currency = QStringLiteral("EUR");
        c.user = QStringLiteral("ADM");
        products::StockEntry e;
        e.reference = QStringLiteral("T100");
        e.label = QStringLiteral("IMPLANT T100");
        e.type = QStringLiteral("N");
        e.sterile = QStringLiteral("O");
        e.sterilNumber = QStringLiteral("ST1");
        e.sterilMonth = QStringLiteral("03/2024");
        e.expiryMonth = QStringLiteral("03/2029");
        e.depot = depot;
        e.quantity = QString::number(count);
        e.supplier = QStringLiteral("000001");
        e.deliveryNote = QStringLiteral("BL1");
        e.deliveryDate = QStringLiteral("15/03/2024");
        e.purchasePrice = 40;
        e.lot = QStringLiteral("L1");
        // The units are made by the real stock entry, not by inserts, so numbers and totals follow
        // its rules. A refusal is reported with ADD_FAILURE because the fatal assertions need a
        // void function; the test goes on with whatever numbers came back.
        const products::EntryResult r = products::entree_stock(mondrel, c, e);
        if (!r.ok) ADD_FAILURE() << r.message.toStdString();
        return r.numbers;
    }

    // An open order of the supplier 000001 dated 10/03/2024 with its lines (reference, quantity).
    void order(const QString& no, const std::vector<std::pair<QString, double>>& lines,
               const QString& clientOrder = "000000") {
        storedOrder(no);
        // The update finds the header by its number, so storedOrder must have written it just
        // before.
        cdefou.execute("update strcdee set fac_nom = 'ORTHOMED', fac_datc = '30/03/2024', fac_blv = ? where fac_no = ?",
                       {clientOrder, no});
        cdefou.execute("insert into strcdel (fac_no, fac_aa, fac_lg) values (?, '2024', '000')", {no});
        int lg = 1;
        for (const auto& [ref, q] : lines) {
            storedLine(no, QStringLiteral("%1").arg(lg, 3, 10, QLatin1Char('0')), ref, q, q);
            // Line numbers advance by three and are padded to three digits: two lines become 001
            // and 004. A test reading the first line asks for 001.
            lg += 3;
        }
    }

    QV_gesfouliv* openDelivery(const QString& mode = "LIV") {
        // The mode sits in the shared gv() and is set before the window is constructed. lw follows
        // just the latest window, so a test opening several deletes an earlier one that is still
        // open.
        gv().typ_doc = mode;
        lw = new QV_gesfouliv;
        lw->show();
        settle();
        return lw;
    }

    // The operator chooses an order by its number and validates the delivery note.
    void chooseAndValidate(const QString& no, const QString& note, const QString& date) {
        type_into(lw, "txtcde", no);
        type_into(lw, "txtnumliv", note);
        type_into(lw, "mskdatliv", date);
        click(lw, "cmdvalide");
    }

    // Opens the line of the grid whose reference is ref.
    void pickLine(const QString& ref) {
        auto* grid = find<ui::DataGrid>(lw, "DBGrid3");
        for (int r = 0; r < grid->rowCountShown(); ++r)
            if (grid->valueAt(r, "fac_ref").toString() == ref) {
                // Stops at the first row with that reference, so a reference present on two lines
                // opens the upper one. With no match the failure is recorded and the test
                // continues.
                grid->activateRow(r);
                settle();
                return;
            }
        ADD_FAILURE() << "no line " << ref.toStdString();
    }

    QString ltext(const char* name) {
        // findChild gives null when no child of that type bears the name, so each miss falls
        // through to the next kind of field and the plain line edit comes last.
        if (auto* d = lw->findChild<ui::DateEdit*>(name)) return d->text();
        if (auto* m = lw->findChild<ui::MonthEdit*>(name)) return m->text();
        return find<QLineEdit>(lw, name)->text();
    }
    // isHidden looks at the widget's own state, so the answer does not depend on its parents being
    // on screen.
    bool lshown(const char* name) { return !find<QWidget>(lw, name)->isHidden(); }
    QVariant article(const QString& ref, const QString& field) {
        // A column name cannot be bound as a parameter, so field is put into the text while the
        // reference stays bound.
        return mondrel.scalar(QStringLiteral("select %1 from strarticle where art_ref = ?").arg(field), {ref});
    }
    // field may be a whole SQL expression, such as several columns joined with ||. The order is by
    // unit number whatever is selected, so lists can be compared position by position.
    QStringList units(const QString& ref, const QString& field = "imm_art") {
        QStringList out;
        auto rs = mondrel.openRecordset(
            QStringLiteral("select %1 from strproduit where ref_art = ? order by imm_art").arg(field), {ref});
        for (; !rs.eof(); rs.moveNext()) out << rs.value(0).toString();
        return out;
    }
    int unitCount() { return mondrel.scalar("select count(*) from strproduit").toInt(); }

    db::Database cptfou;
    // Becomes null by itself when the window is destroyed, which is how tests see that it has
    // closed.
    QPointer<QV_gesfouliv> lw;
};

}  // namespace kv::test::deliveries
