// Another desk of the program writing one row through the program's own write paths, between
// the first desk's read of that row and its write. Prints "ok" once written.
// Usage: kv_row_desk <what> <data folder> <args...>
//   quote-price <rowid> <price>        a supplier price changed (the article card's quote frame)
//   quote-replace <rowid>              the quote deleted and another entered, which takes its rowid
//   movement-replace <rowid>           the stock movement deleted and another entered in its rowid
//   unit-lot <products file> <number>  the unit's lot changed on its card (number: century + eight digits)
//   lot-status <ref> <lot> <chrono> <to> <quantity>   the sub-lot's status changed
//   order-line-price <order> <year> <line> <price>     a supplier order line's price changed (its frame)
//   note-line <kind> <file> <number> <client>          a text line added to a client document
//   order-abandon <order> <year>                       a supplier order abandoned, its number given back

#include "documents/line_commit.h"
#include "master/artges_store.h"
#include "products/nsvges_query.h"
#include "products/proges_placement.h"
#include "products/suivilot_status.h"
#include "purchasing/order_numbering.h"
#include "purchasing/order_store.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

namespace {

namespace db = kv::db;

db::Database open(const QString& folder, const char* file) {
    return db::Database::open(folder + QLatin1Char('/') + QString::fromLatin1(file));
}

int quote(const QStringList& a, bool replace) {
    const db::Database fouach = open(a.at(2), "fouach.mdb");
    const qint64 row = a.at(3).toLongLong();
    const db::Recordset rs = fouach.openRecordset(QStringLiteral("select * from strfouach where rowid = ?"), {row});
    if (rs.eof()) return 3;
    if (!replace)
        return kv::master::artges::update_supplier_quote(fouach, row, rs.text("fouach_code"), a.at(4).toDouble(), {}) ? 0 : 3;
    const QString ref = rs.text("fouach_ref");
    kv::master::artges::delete_supplier_quote(fouach, row);
    kv::master::artges::add_supplier_quote(fouach, {ref, QStringLiteral("000001"), QStringLiteral("HANCHE SA"),
                                                    QStringLiteral("HS-") + ref, 388.0, {}});
    return 0;
}

int movement(const QStringList& a) {
    const db::Database mondrel = open(a.at(2), "mondrel.mdb");
    const qint64 row = a.at(3).toLongLong();
    const db::Recordset rs = mondrel.openRecordset(QStringLiteral("select * from strmvtstk where rowid = ?"), {row});
    if (rs.eof()) return 3;
    const QString ref = rs.text("ref_stk");
    kv::products::delete_movement(mondrel, row);
    kv::products::add_movement(mondrel, {ref, QStringLiteral("S"), QStringLiteral("7"), {}, QStringLiteral("INVENTAIRE"), {},
                                         QStringLiteral("02/03/2016")});
    return 0;
}

int unit_lot(const QStringList& a) {
    const db::Database products = db::Database::open(a.at(3));
    const kv::products::UnitKey key = kv::products::UnitKey::from(a.at(4));
    const db::Recordset rs = products.openRecordset(
        QStringLiteral("select * from strproduit where pro_ann = ? and imm_art = ?"), {key.century, key.number});
    if (rs.eof()) return 3;
    kv::products::UnitChanges c;
    c.deliveryNote = rs.text("num_liv");
    c.order = rs.text("num_cde");
    c.orderDate = rs.text("dat_cde");
    c.orderSupplier = rs.text("fou_cde");
    c.purchasePrice = rs.number("pro_pac");
    c.lot = a.at(5);
    const kv::data::LoadedCard card = kv::products::unit_card(rs);
    return kv::products::save_unit_changes(products, key, c, &card) == kv::products::WriteResult::Done ? 0 : 3;
}

int lot_status(const QStringList& a) {
    const db::Database mondrel = open(a.at(2), "mondrel.mdb");
    const auto step = kv::products::current_step(mondrel, a.at(3), a.at(4), a.at(5));
    if (!step) return 3;
    kv::products::StatusChange c;
    c.ref = a.at(3);
    c.lot = a.at(4);
    c.chrono = a.at(5);
    c.from = step->arrival;
    c.to = a.at(6);
    c.quantity = a.at(7);
    c.stepQuantity = step->quantity;
    c.user = QStringLiteral("CLA");
    const kv::products::StatusResult r = kv::products::change_lot_status(mondrel, c);
    if (!r.ok) std::fprintf(stderr, "%s\n", r.message.toUtf8().constData());
    return r.ok ? 0 : 4;
}

int order_line_price(const QStringList& a) {
    const db::Database cdefou = open(a.at(2), "cdefou.mdb");
    const db::Recordset line = cdefou.openRecordset(
        QStringLiteral("select rowid as kv_row, * from strcdel where fac_no = ? and fac_aa = ? and fac_lg = ?"),
        {a.at(3), a.at(4), a.at(5)});
    if (line.eof()) return 3;
    const kv::data::LoadedCard card = kv::purchasing::order_line_card(line);
    const double price = a.at(6).toDouble();
    const double amount = price * line.number("fac_qrel");
    kv::purchasing::write_order_line_prices(cdefou, line.value("kv_row").toLongLong(),
                                            {line.number("fac_pa"), price, 0, price, amount, amount * 1.2}, &card,
                                            {a.at(3), a.at(4)});
    return 0;
}

// As the order window abandons an order: its lines and header go, its number given back.
int order_abandon(const QStringList& a) {
    const db::Database cdefou = open(a.at(2), "cdefou.mdb");
    kv::purchasing::remove_new_order(cdefou, a.at(2), QStringLiteral("N"), QString(), a.at(4), a.at(3), [&] {
        cdefou.execute(QStringLiteral("delete from strcdel where fac_no = ? and fac_aa = ?"), {a.at(3), a.at(4)});
        cdefou.execute(QStringLiteral("delete from strcdee where fac_no = ? and fac_aa = ?"), {a.at(3), a.at(4)});
    });
    return 0;
}

int note_line(const QStringList& a) {
    const db::Database kindDb = db::Database::open(a.at(2) + QLatin1Char('/') + a.at(4));
    kv::documents::DocumentHeader h;
    h.kind = a.at(3);
    h.docNo = a.at(5);
    h.client = a.at(6);
    h.docDate = QStringLiteral("15/04/2016");
    h.headerRequired = true;
    kv::documents::LineEntry e;
    e.ref = QStringLiteral("TX");
    e.li1 = QStringLiteral("LIVRER AU BLOC C");
    kv::documents::add_untracked_line(kindDb, h, 1, e);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    try {
        const QString what = a.at(1);
        int rc = 2;
        if (what == QLatin1String("quote-price") && a.size() == 5) rc = quote(a, false);
        else if (what == QLatin1String("quote-replace")) rc = quote(a, true);
        else if (what == QLatin1String("movement-replace")) rc = movement(a);
        else if (what == QLatin1String("unit-lot") && a.size() == 6) rc = unit_lot(a);
        else if (what == QLatin1String("lot-status") && a.size() == 8) rc = lot_status(a);
        else if (what == QLatin1String("order-line-price") && a.size() == 7) rc = order_line_price(a);
        else if (what == QLatin1String("note-line") && a.size() == 7) rc = note_line(a);
        else if (what == QLatin1String("order-abandon") && a.size() == 5) rc = order_abandon(a);
        if (rc == 0) std::printf("ok\n");
        return rc;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
