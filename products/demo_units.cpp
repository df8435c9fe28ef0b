// Units of the demo's tracked implants, entered through the stock entry itself: deliveries of
// the past weeks into the main depot, and consignment stocks at clients of two zones.
#include "products/stock_entry.h"

#include "data/installation.h"
#include "platform/db/db.h"
#include "platform/ui/dates.h"

#include <QDir>
#include <QFileInfo>

namespace kv::products {

namespace {

struct DemoDelivery {
    const char *ref, *depot, *supplier, *note, *order, *lot;
    int quantity, daysAgo, expiryYears;
    double price;
};

constexpr DemoDelivery kDeliveries[] = {
    {"HAN-CUP-52", "001", "000001", "BL240311", "CF2411", "L23A0452", 4, 40, 5, 412.50},
    {"HAN-TIG-12", "001", "000001", "BL240311", "CF2411", "L23B1187", 3, 40, 5, 655.00},
    {"HAN-TET-32", "001", "000002", "LV-88120", "CF2415", "C9921-07", 5, 25, 4, 188.40},
    {"GEN-PTG-T3", "001", "000003", "0051734", "CF2420", "GX7713", 2, 12, 5, 1210.00},
    // Consignment stock of the Clinique du Parc (its zone keeps its own product file).
    {"HAN-CUP-52", "101", "000001", "BL240402", "CF2430", "L23A0459", 2, 8, 5, 412.50},
    {"HAN-INS-32", "101", "000002", "LV-88342", "CF2430", "P4410-2", 3, 8, 3, 114.00},
    // And of the Clinique Sainte Anne, in the zone of Alsace - Lorraine.
    {"HAN-TET-32", "107", "000002", "LV-88401", "CF2432", "C9921-09", 2, 6, 4, 188.40},
};

}  // namespace

void fill_demo_units(const data::InstallationPaths& paths) {
    const QString mondrelPath = QDir(paths.data).filePath(QStringLiteral("mondrel.mdb"));
    if (!QFileInfo::exists(mondrelPath)) return;
    db::Database mondrel = db::Database::open(mondrelPath);
    EntryContext context;
    context.dataFolder = paths.data;
    context.zoneRight = QStringLiteral("O");
    context.companyCode = QStringLiteral("QX");
    context.currency = QStringLiteral("EUR");
    context.user = QStringLiteral("ADM");
    for (const DemoDelivery& d : kDeliveries) {
        db::Recordset art = mondrel.openRecordset(QStringLiteral("select * from strarticle where art_ref = ? and art_aig = 'O'"),
                                                  {QString::fromLatin1(d.ref)});
        if (art.eof()) continue;
        const QDate delivered = context.today.addDays(-d.daysAgo);
        const QDate expiry = delivered.addYears(d.expiryYears);
        StockEntry e = entry_for_article(art);
        e.depot = QString::fromLatin1(d.depot);
        e.quantity = QString::number(d.quantity);
        e.supplier = QString::fromLatin1(d.supplier);
        e.supplierName = mondrel.scalar(QStringLiteral("select fou_nom from strfournis where fou_cod = ?"), {e.supplier}).toString();
        e.deliveryNote = QString::fromLatin1(d.note);
        e.deliveryDate = ui::format_french_date(delivered);
        e.plannedDate = e.deliveryDate;
        e.order = QString::fromLatin1(d.order);
        e.orderDate = ui::format_french_date(delivered.addDays(-10));
        e.purchasePrice = d.price;
        e.lot = QString::fromLatin1(d.lot);
        e.expiryMonth = expiry.toString(QStringLiteral("MM/yyyy"));
        e.sterilMonth = e.expiryMonth;
        e.sterilNumber = QStringLiteral("01/") + e.expiryMonth;
        entree_stock(mondrel, context, e);  // a depot the demo lacks is simply refused
    }
}

}  // namespace kv::products
