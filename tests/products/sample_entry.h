#pragma once
// The arrival the products tests enter units from: a sterile trade implant of supplier 000001
// delivered on 28/03/2016 against order CF12, expiring in February 2021. Each test changes
// what it is about (reference, depot, lot, dates) and keeps the rest.

#include "products/stock_entry.h"

namespace kv::test::stock {

inline products::StockEntry sample_entry(int quantity = 3, const QString& depot = QStringLiteral("001")) {
    products::StockEntry e;
    e.reference = QStringLiteral("HAN-CUP-52");
    e.label = QStringLiteral("COTYLE HA D52");
    e.type = QStringLiteral("N");
    e.sterile = QStringLiteral("O");
    e.salePrice = 635.33;
    e.tips = QStringLiteral("3102170");
    e.lpp = QStringLiteral("3102170");
    e.homologation = QStringLiteral("CE0123");
    e.depot = depot;
    e.quantity = QString::number(quantity);
    e.supplier = QStringLiteral("000001");
    e.supplierName = QStringLiteral("HANCHE SA");
    e.deliveryNote = QStringLiteral("BL77");
    e.deliveryDate = QStringLiteral("28/03/2016");
    e.plannedDate = QStringLiteral("27/03/2016");
    e.order = QStringLiteral("CF12");
    e.orderDate = QStringLiteral("20/03/2016");
    e.purchasePrice = 412.5;
    e.lot = QStringLiteral("l23a");
    e.sterilNumber = QStringLiteral("01/02/2021");
    e.sterilMonth = QStringLiteral("02/2021");
    e.expiryMonth = QStringLiteral("02/2021");
    return e;
}

}  // namespace kv::test::stock
