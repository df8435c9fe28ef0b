#pragma once
// Units of a follow-up test entered into stock through the stock entry, as a supplier delivery
// enters them; the caller then gives them the state its case needs.

#include "products/stock_entry.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

namespace kv::test::followup {

inline products::StockEntry delivered_entry(const QString& ref, int count, const QString& depot, const QString& lot) {
    products::StockEntry e;
    e.reference = ref;
    e.label = QStringLiteral("CUPULE 52");
    e.type = QStringLiteral("N");
    e.depot = depot;
    e.quantity = QString::number(count);
    e.supplier = QStringLiteral("000001");
    e.deliveryNote = QStringLiteral("BL1");
    e.deliveryDate = QStringLiteral("10/03/2024");
    e.plannedDate = QStringLiteral("__/__/____");
    e.order = QStringLiteral("CF1");
    e.orderDate = QStringLiteral("01/03/2024");
    e.lot = lot;
    e.expiryMonth = QStringLiteral("02/2029");
    return e;
}

// The registration numbers created; an entry refused fails the test.
inline QStringList enter_units(const Installation& inst, const products::StockEntry& e) {
    products::EntryContext c;
    c.dataFolder = inst.data();
    c.companyCode = gv().cod_ste;
    c.companyName = gv().nom_ste;
    c.currency = QStringLiteral("EUR");
    c.user = QStringLiteral("ADM");
    const auto r = products::entree_stock(inst.open(QStringLiteral("mondrel.mdb")), c, e);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    return r.numbers;
}

}  // namespace kv::test::followup
