// The documents of a depot's units on the traceability page of the article card, when the
// units went through a delivery note, an invoice, a placement confirmation that shares the
// delivery note's number, and a credit note: each number under the kind of its document.
#include "tests/documents/lines_fixture.h"

#include "confirmations/pose_store.h"
#include "documents/line_commit.h"
#include "documents/line_units.h"
#include "master/QV_artges.h"
#include "platform/ui/datagrid.h"
#include "shell/QV_variable.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

namespace kv::test::lines {
namespace {

using documents::CumulRow;
using documents::TrackedLineInput;
using documents::TrackedLineResult;

const QString kRef = QStringLiteral("HAN-CUP-52");

class TraceDocumentKinds : public LinesFixture {
protected:
    void TearDown() override {
        delete card_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    documents::DocumentHeader document(const QString& kind, const QString& no, const QString& date) const {
        documents::DocumentHeader h = header(kind);
        h.docNo = no;
        h.docDate = date;
        return h;
    }
    TrackedLineResult commit(const documents::DocumentHeader& h, int qty, const QString& returnDepot = {}) const {
        TrackedLineInput in;
        in.lineNo = 1;
        in.entry.ref = kRef;
        in.entry.aig = QStringLiteral("O");
        in.entry.li1 = QStringLiteral("COTYLE");
        in.entry.qtel = QString::number(qty);
        in.entry.px = QStringLiteral("100");
        in.entry.remx = QStringLiteral("0");
        in.entry.tva = QStringLiteral("1");
        in.entry.pa = QStringLiteral("40");
        in.returnDepot = returnDepot;
        return documents::commit_tracked_line(kindDb(h.kind), tri(), mondrel(), mondrelPath(), h, in);
    }
    // A delivery note or an invoice of `qty` units of the main depot, into the clinic's depot.
    void deliver(const QString& kind, const QString& no, int qty) const {
        documents::UnitLookup l;
        l.ref = kRef;
        l.state = QStringLiteral("N");
        l.depots = {QStringLiteral("001")};
        const auto t = tri();
        ASSERT_EQ(documents::check_new_tracked_line(t, mondrel(), {l, double(qty), false, "001", "000"}).outcome,
                  documents::StockCheck::Outcome::Enough);
        int chosen = 0;
        for (const CumulRow& r : documents::read_cumul(t, documents::cumul_available_sql(false)))
            chosen += documents::take_available(t, r, qty - chosen);
        ASSERT_EQ(chosen, qty);
        const TrackedLineResult r = commit(document(kind, no, QStringLiteral("02/03/2024")), qty);
        ASSERT_EQ(r.outcome, TrackedLineResult::Outcome::Written) << r.message.toStdString();
    }
    // A credit note taking back one unit of the clinic's depot into that depot.
    void giveBack(const QString& no) const {
        const auto t = tri();
        ASSERT_TRUE(documents::list_sold_units(t, mondrel(), kRef, no, QStringLiteral("101"), -1, false).enough);
        const auto sold = documents::read_cumul(t, documents::cumul_selected_sql(false));
        ASSERT_EQ(sold.size(), 1u);
        ASSERT_EQ(documents::take_back_sold(t, sold[0], 1), 1);
        const TrackedLineResult r =
            commit(document(QStringLiteral("FAC"), no, QStringLiteral("20/03/2024")), -1, QStringLiteral("101 # DEPOT"));
        ASSERT_EQ(r.outcome, TrackedLineResult::Outcome::Written) << r.message.toStdString();
    }
    // The rows of a grid as "field|field|...", and a double click on the row that holds a value.
    QStringList rows(const QString& grid, const QStringList& fields) const {
        QStringList out;
        auto* g = find<ui::DataGrid>(card_, grid);
        for (int r = 0; r < g->rowCountShown(); ++r) {
            QStringList cells;
            for (const QString& f : fields) cells << g->valueAt(r, f).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    void activate(const QString& grid, const QString& field, const QString& value) const {
        auto* g = find<ui::DataGrid>(card_, grid);
        for (int r = 0; r < g->rowCountShown(); ++r)
            if (g->valueAt(r, field).toString() == value) {
                g->setCurrentRecord(r);
                g->activateRow(r);
                return;
            }
        ADD_FAILURE() << "no row " << value.toStdString() << " in " << grid.toStdString();
    }
    QPointer<master::QV_artges> card_;
};

TEST_F(TraceDocumentKinds, EachNumberOfADepotsUnitsStandsUnderItsOwnKind) {
    const auto m = mondrel();
    units(m, 1, 4, kRef, "L1", "S1", "001");
    // The clinic's depot 101: one unit on the delivery note 000002, two invoiced on 000010.
    deliver(QStringLiteral("LIV"), QStringLiteral("000002"), 1);
    deliver(QStringLiteral("FAC"), QStringLiteral("000010"), 2);
    // A unit of its consignment stock placed on the confirmation 000002 of 2024.
    units(m, 20, 1, kRef, "L1", "S1", "101");
    const QString confirmations = QDir(inst_->data()).filePath(QStringLiteral("cdekstr.mdb"));
    // Its header, 000002 of 2024 from that year's counter: a line is written only under its header.
    {
        const db::Database numbers = db::Database::open(QDir(inst_->data()).filePath(QStringLiteral("numerotation_cdp.mdb")));
        if (numbers.execute("update strnumero set doc_num = '000001' where doc_typ = 'CDP' and doc_aa = '2024'") == 0)
            numbers.execute("insert into strnumero (doc_typ, doc_aa, doc_num) values ('CDP', '2024', '000001')");
        confirmations::PoseHeader h;
        h.clt = h.nclt = QStringLiteral("000100");
        h.dep = QStringLiteral("101");
        h.dat = QStringLiteral("12/03/2024");
        confirmations::create_header(db::Database::open(confirmations), inst_->data(), QString(), h);
        ASSERT_EQ(h.no, QStringLiteral("000002"));
    }
    confirmations::PoseLine line;
    line.aa = QStringLiteral("2024");
    line.no = QStringLiteral("000002");
    line.lg = QStringLiteral("001");
    line.ref = kRef;
    line.li1 = QStringLiteral("COTYLE");
    line.lot = QStringLiteral("L1");
    line.qte = 1;
    const confirmations::LineSave placed = confirmations::save_line(
        confirmations, mondrelPath(), line, {QStringLiteral("101"), QStringLiteral("2024/01"), {}, QStringLiteral("12/03/2024")},
        gv().cod_ste, gv().nom_ste);
    ASSERT_EQ(placed.status, confirmations::LineSave::Status::Saved);
    // One invoiced unit given back on the credit note 000014.
    giveBack(QStringLiteral("000014"));
    ASSERT_EQ(count(m, "num_dep = '101'"), 4);

    gv().ref_sel = kRef;
    card_ = new master::QV_artges;
    card_->show();
    gv().ref_sel.clear();
    click(card_, QStringLiteral("cmdtrac"));
    activate(QStringLiteral("DBGrid13"), QStringLiteral("lot"), QStringLiteral("L1"));
    activate(QStringLiteral("DBGrid14"), QStringLiteral("dep"), QStringLiteral("101"));
    QStringList docs = rows(QStringLiteral("DBGrid15"), {"num_bt", "num_bl", "num_fa", "ref_vte"});
    std::sort(docs.begin(), docs.end());
    EXPECT_EQ(docs, (QStringList{
                        "|000002||MARTIN JEA",       // the delivery note
                        "|000010|000010|MARTIN JEA",  // the invoice, its own number in both
                        "||AV 000014|MARTIN JEA",     // the credit note, not a transfer note
                        "|||CP 000002",               // the confirmation, not the delivery note 000002
                    }))
        << docs.join(QLatin1Char('\n')).toStdString();
    // The unit given back carries the return's mark, the credit note's number in num_vte.
    EXPECT_EQ(count(m, "tes_vte = 'N' and num_dep = '101' and nbl_dep = 'AVOIR' and num_vte = '000014'"), 1);
}

}  // namespace
}  // namespace kv::test::lines
