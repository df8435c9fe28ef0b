/*
 * Gives each stock report test its own small company on disk, and the tools to fill it and drive a
 * window on it. SetUp goes through company(), which builds the installation, signs in and seeds
 * the reference rows; a test or derived fixture then calls enter() for units and open() for a
 * window. For a client's depot, the depot code, the client row and the zone's database must stand
 * before enter(), because they decide which database receives the unit.
 */
#pragma once
// A company for the stock reports: tracked units entered through the stock entry in the main
// depot, in an outside depot kept in the main database, and in a client's depot of each of two
// zones (KOD and PEV); two suppliers, a purchase catalogue and the coded lists.

#include "data/schema.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "products/stock_entry.h"
#include "shell/QV_variable.h"
#include "tests/products/sample_entry.h"
#include "tests/support/support.h"

#include <QDir>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace kv::test::stockreports {

class StockReportsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Nothing here unsets it, so it stays for the rest of the test process.
        qputenv("KORVALIS_NO_SPREADSHEET", "1");
        company(QStringLiteral("QX"), QStringLiteral("ORTHO SUD"));
    }
    // The window goes first, while the scripted messages and the installation still exist; inst_
    // is destroyed later, with the fixture. If the test has already deleted its window, the
    // QPointer is null and the delete does nothing.
    void TearDown() override {
        delete window.data();
        messages_.reset();
    }

    // Can be called again within a test to change company. seed() has to come last, since it opens
    // its databases through inst_. The new Installation is constructed before the assignment
    // destroys the former one, so both exist for a moment.
    void company(const QString& code, const QString& name) {
        delete window.data();
        reset_context();
        messages_.reset();
        messages_.emplace();
        inst_ = std::make_unique<Installation>(code, name);
        inst_->signIn();
        seed();
    }

    db::Database mondrel() const { return inst_->open(QStringLiteral("mondrel.mdb")); }
    // The zone's file must have been created already: seed() makes KOD and PEV, and a test that
    // adds a zone creates its own.
    db::Database zone(const QString& z) const {
        return db::Database::open(QDir(inst_->data()).filePath(QStringLiteral("produit_%1.mdb").arg(z)));
    }
    db::Database tri() const { return desk_work(); }

    // gv() is read at each call, not kept from SetUp, so an entry made after company() has run
    // again uses the values of that moment.
    products::EntryContext context() const {
        products::EntryContext c;
        c.dataFolder = inst_->data();
        c.zoneRight = QStringLiteral("O");
        c.companyCode = gv().cod_ste;
        c.companyName = gv().nom_ste;
        c.currency = QStringLiteral("EUR");
        c.user = QStringLiteral("ADM");
        return c;
    }

    struct Arrival {
        // Tests fill this by position (ref, label, depot, lot, expiry, quantity, price), so the
        // order of the fields matters: two swapped texts would still compile. Expiry is MM/yyyy,
        // the other dates dd/MM/yyyy.
        QString ref, label, depot, lot, expiry = QStringLiteral("02/2021");
        int quantity = 1;
        double price = 412.5;
        QString supplier = QStringLiteral("000001");
        QString delivered = QStringLiteral("28/03/2016"), planned = QStringLiteral("27/03/2016");
        QString order = QStringLiteral("CF12"), orderDate = QStringLiteral("20/03/2016");
    };
    // Units of one arrival, through the stock entry; their registration numbers.
    QStringList enter(const Arrival& a) {
        products::StockEntry e = stock::sample_entry(a.quantity, a.depot);
        e.reference = a.ref;
        e.label = a.label;
        e.type = QStringLiteral("N");
        // An empty expiry means a non-sterile unit: the three sterile fields are cleared below and
        // stay empty, so no value of the sample entry remains in them.
        e.sterile = a.expiry.isEmpty() ? QStringLiteral("N") : QStringLiteral("O");
        e.purchasePrice = a.price;
        e.lot = a.lot;
        e.supplier = a.supplier;
        // Every code but 000001 gets the second name, including supplier codes a test makes up.
        e.supplierName = a.supplier == QStringLiteral("000001") ? QStringLiteral("HANCHE SA") : QStringLiteral("GENOU SARL");
        e.deliveryDate = a.delivered;
        e.plannedDate = a.planned;
        e.order = a.order;
        e.orderDate = a.orderDate;
        e.sterilNumber.clear();
        e.sterilMonth.clear();
        e.expiryMonth.clear();
        if (!a.expiry.isEmpty()) {
            e.sterilNumber = QStringLiteral("ST9");
            e.sterilMonth = a.expiry;
            e.expiryMonth = a.expiry;
        }
        const products::EntryResult r = products::entree_stock(mondrel(), context(), e);
        // A refused entry fails the test without stopping it, as a fatal assertion cannot be used
        // in a function that returns a value. Callers that take front() of the result rely on the
        // entry having succeeded.
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        return r.numbers;
    }

    void seed() {
        const auto m = mondrel();
        // All three articles share supplier 000001 and the price 412.5, which is also Arrival's
        // default; the rotule's units are nevertheless entered from 000002 in inventoryUnits().
        auto article = [&](const char* ref, const char* label) {
            m.execute(QStringLiteral("insert into strarticle (art_ref, art_li1, art_typ, art_ste, art_aig, art_fou, "
                                     "art_dpa, art_pv1, art_tar, art_nho, art_stk, art_typste) values (?, ?, 'N', 'O', "
                                     "'O', '000001', 412.5, 635.33, 'H', 'CE0123', 0, '0')"),
                      {QString::fromLatin1(ref), QString::fromLatin1(label)});
        };
        article("HAN-CUP-52", "COTYLE HA D52");
        article("HAN-CUP-54", "COTYLE HA D54");
        article("GEN-ROT-35", "ROTULE 35");
        m.execute(QStringLiteral("insert into strfournis (fou_cod, fou_nom) values ('000001', 'HANCHE SA')"));
        m.execute(QStringLiteral("insert into strfournis (fou_cod, fou_nom) values ('000002', 'GENOU SARL')"));
        auto param = [&](const char* list, const char* code, const char* label) {
            m.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values (?, ?, ?)"),
                      {QString::fromLatin1(list), QString::fromLatin1(code), QString::fromLatin1(label)});
        };
        param("D", "001", "DEPOT PRINCIPAL");
        param("D", "101", "DEPOT CLINIQUE DU PARC");
        param("D", "201", "DEPOT CLINIQUE DES PINS");
        param("D", "301", "DEPOT CABINET MARTIN");
        param("Z", "KOD", "ZONE KOD");
        param("Z", "PEV", "ZONE PEV");
        param("B", "F1", "FAMILLE CLINIQUES");
        auto client = [&](const char* code, const char* depot, const char* zone) {
            m.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_dep, clt_zone, clt_l5) "
                                     "values (?, ?, ?, ?, 'RUE DU PARC, NICE')"),
                      {QString::fromLatin1(code), QStringLiteral("CLINIQUE ") + QString::fromLatin1(code),
                       QString::fromLatin1(depot), QString::fromLatin1(zone)});
        };
        client("000101", "101", "KOD");
        client("000201", "201", "PEV");
        // Zone 000 has no database of its own below: units of depot 301 stay in the main one,
        // whereas those of 101 go to KOD and those of 201 to PEV.
        client("000301", "301", "000");
        for (const char* z : {"KOD", "PEV"})
            data::create_database(QDir(inst_->data()).filePath(QStringLiteral("produit_%1.mdb").arg(QLatin1String(z))),
                                  *data::registry().database(QStringLiteral("produit_zone.mdb")))
                .close();
        const auto f = inst_->open(QStringLiteral("fouach.mdb"));
        // Differs on purpose from the entered prices (412.5, 400 and 420 for this reference), so
        // that a valuation by catalogue and one by real price cannot agree by chance.
        f.execute(QStringLiteral("insert into strfouach (fouach_ref, fouach_fou, fouach_pa) values ('HAN-CUP-52', "
                                 "'000001', 450)"));
        f.execute(QStringLiteral("insert into strfouach (fouach_ref, fouach_fou, fouach_pa) values ('HAN-CUP-54', "
                                 "'000001', 310)"));
        // The rotule of supplier 000002 has a catalogue row only at supplier 000001.
        f.execute(QStringLiteral("insert into strfouach (fouach_ref, fouach_fou, fouach_pa) values ('GEN-ROT-35', "
                                 "'000001', 95)"));
    }

    // The inventory company: 8 units held (2 + 2 + 1 in the main depot, 2 in KOD, 1 in PEV)
    // and one sold.
    void inventoryUnits() {
        sold = enter({QStringLiteral("HAN-CUP-52"), QStringLiteral("COTYLE HA D52"), QStringLiteral("001"),
                      QStringLiteral("L23A"), QStringLiteral("02/2021"), 3, 412.5});
        Arrival gen{QStringLiteral("GEN-ROT-35"), QStringLiteral("ROTULE 35"), QStringLiteral("001"), QStringLiteral("G1"),
                    QStringLiteral("05/2021"), 2, 100};
        gen.supplier = QStringLiteral("000002");
        enter(gen);
        enter({QStringLiteral("HAN-CUP-54"), QStringLiteral("COTYLE HA D54"), QStringLiteral("001"), QStringLiteral("L54"),
               QString(), 1, 300});
        enter({QStringLiteral("HAN-CUP-52"), QStringLiteral("COTYLE HA D52"), QStringLiteral("101"),
               QStringLiteral("L23A"), QStringLiteral("02/2021"), 2, 400});
        enter({QStringLiteral("HAN-CUP-52"), QStringLiteral("COTYLE HA D52"), QStringLiteral("201"),
               QStringLiteral("L24B"), QStringLiteral("03/2022"), 1, 420});
        // One unit of the first arrival sold: the state the invoice's commit leaves (the client
        // documents are not part of this folder's libraries).
        mondrel().execute(QStringLiteral("update strproduit set tes_vte = 'O', num_vte = '000777', dat_vte = "
                                         "'12/03/2024', tri_vte = '20240312' where imm_art = ?"),
                          {sold.front()});
    }

    // Only the latest window is remembered for TearDown; a test that opens several deletes each
    // one before opening the next.
    template <typename W>
    W* open() {
        auto* w = new W;
        window = w;
        w->show();
        return w;
    }

    std::unique_ptr<Installation> inst_;
    std::optional<ScriptedMessages> messages_;
    QPointer<QWidget> window;
    // Registration numbers of the whole first arrival of inventoryUnits(), three of them; only the
    // first is marked sold.
    QStringList sold;
};

}  // namespace kv::test::stockreports
