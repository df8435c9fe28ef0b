/*
 * Builds a small company for each test and holds the follow-up window under test. SetUp fills the
 * clients, suppliers and articles of mondrel.mdb; a test then adds its order lines to commande.mdb
 * or cdefou.mdb, opens a window and reads the selection back through grid() and shown(). The lines
 * go through the program's own write functions rather than plain inserts, so the windows read rows
 * as those functions store them. The window opened last is kept in w, which TearDown deletes while
 * the installation still exists.
 */
#pragma once
// A company for the open-order follow-up: two clients, two suppliers, three articles, client
// orders written through the documents' line commit (two years with the same number, a
// negative remainder, a line with nothing left), supplier orders through purchasing's order
// store.

#include "documents/QV_visclt.h"
#include "documents/line_commit.h"
#include "platform/ui/datagrid.h"
#include "purchasing/order_store.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

namespace kv::test::followup {

class FollowupCompany : public ::testing::Test {
protected:
    // The installation comes first because the databases are opened through it.
    void SetUp() override {
        reset_context();
        inst = std::make_unique<Installation>(QStringLiteral("QX"), QStringLiteral("ORTHO SUD"));
        inst->signIn();
        messages = std::make_unique<ScriptedMessages>();
        const db::Database m = inst->open(QStringLiteral("mondrel.mdb"));
        for (auto [code, name] : {std::pair{"000001", "CLINIQUE DU PARC"}, {"000002", "HOPITAL NORD"}})
            m.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_zone) values (?, ?, 'KOD')"),
                      {QString::fromLatin1(code), QString::fromLatin1(name)});
        for (auto [code, name] : {std::pair{"000010", "IMPLANTS SA"}, {"000020", "ORTHOFAB"}})
            m.execute(QStringLiteral("insert into strfournis (fou_cod, fou_nom) values (?, ?)"),
                      {QString::fromLatin1(code), QString::fromLatin1(name)});
        for (auto [ref, label] : {std::pair{"ANC-01", "ANCILLAIRE"}, {"CUP-52", "CUPULE 52"}, {"VIS-20", "VIS 20"}})
            m.execute(QStringLiteral("insert into strarticle (art_ref, art_li1, art_aig) values (?, ?, 'K')"),
                      {QString::fromLatin1(ref), QString::fromLatin1(label)});
    }
    void TearDown() override {
        // The window goes before the messages and the installation it works with. If it has
        // already deleted itself, w is null and the delete does nothing.
        delete w.data();
        messages.reset();
        inst.reset();
    }

    // One client order line through the line commit of the documents.
    void clientLine(const char* order, const char* date, const char* client, int line, const char* ref,
                    const char* qty, const char* price = "10", const char* planned = "__/__/____") {
        // Quantities, prices and dates are passed as text. The default planned date is the empty
        // mask, meaning no date, and the one price given fills both px and pv.
        documents::DocumentHeader h;
        h.kind = QStringLiteral("CDE");
        h.docNo = QString::fromLatin1(order);
        h.docDate = QString::fromLatin1(date);
        h.client = QString::fromLatin1(client);
        h.depot = QStringLiteral("001");
        h.plannedDelivery = QString::fromLatin1(planned);
        documents::LineEntry e;
        e.ref = QString::fromLatin1(ref);
        e.aig = QStringLiteral("K");
        e.li1 = QStringLiteral("LIBELLE ") + e.ref;
        e.qtel = QString::fromLatin1(qty);
        e.px = e.pv = QString::fromLatin1(price);
        documents::add_untracked_line(inst->open(QStringLiteral("commande.mdb")), h, line, e);
    }
    // One supplier order line through the order store.
    void supplierLine(const char* order, const char* year, const char* supplier, int line, const char* ref,
                      double qty, double remaining, QVariant price, const char* plannedKey,
                      const char* label = nullptr) {
        QVariantMap row{{"fac_no", order},   {"fac_aa", year},        {"fac_lg", QStringLiteral("%1").arg(line, 3, 10, QLatin1Char('0'))},
                        {"fac_ref", ref},    {"fac_li1", label ? label : (QStringLiteral("LIB ") + ref)},
                        {"fac_clt", supplier}, {"fac_qte", qty},      {"fac_qrel", remaining},
                        {"fac_pv", price},   {"fac_imm", plannedKey}, {"fac_tip", "TIP1"}};
        purchasing::write_order_line(inst->open(QStringLiteral("cdefou.mdb")), {row}, QString(), 0);
    }

    template <typename W>
    W* open() {
        // The window has no parent, and w holds one window at a time: a test that opens several
        // deletes the current one first.
        auto* win = new W;
        w = win;
        win->show();
        return win;
    }
    ui::DataGrid* grid() const { return find<ui::DataGrid>(w, QStringLiteral("DBGrid4")); }
    // The selection shown, one "number/line" (or a field) per row.
    QStringList shown(const QString& field = QString()) const {
        QStringList out;
        ui::DataGrid* g = grid();
        for (int r = 0; r < g->rowCountShown(); ++r)
            out << (field.isEmpty() ? g->valueAt(r, QStringLiteral("fac_no")).toString() + QLatin1Char('/') +
                                          g->valueAt(r, QStringLiteral("fac_lg")).toString()
                                    : g->valueAt(r, field).toString());
        return out;
    }
    // Carries out pending deleteLater() calls, which otherwise wait for an event loop. Call it
    // before checking that a closed window is gone.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<Installation> inst;
    std::unique_ptr<ScriptedMessages> messages;
    QPointer<QWidget> w;
};

}  // namespace kv::test::followup
