// A second desk of the program typing a supplier order, a return note or a placement
// confirmation, for the tests of what every other desk leaves alone while it lives. It makes
// the document as its window does (its header written, its entry recorded, a first line
// committed under that very header row), prints "pret <number>"; then each "ligne" read commits
// one more line and prints "ok", or "refus <text>" when it is refused; "fin" ends the entry.
//   kv_typing_desk commande <program> <user> <data> <supplier> <date> <reference> <quantity> [<client order>]
//     with a client order: the order is generated from it, its first line the client order's
//     line of that reference, marked ordered in the line's transaction (only while still to order)
//   kv_typing_desk retour <program> <user> <data> <supplier> <date> <reference> <lot> <sterilisation> <depot>
//   kv_typing_desk pose <program> <user> <data> <client> <date> <reference> <lot> <key> <depot>
//   kv_typing_desk livraison <program> <user> <data> <order> <date> <line> <quantity> <price> [sans]
//     opens the delivery of that stored order as the delivery window does (its entry recorded
//     over the order, unless "sans": a desk that delivers without it), prints "pret <order>";
//     each "ligne" then delivers that quantity of that line (lot "LOT-D", expiry 02/2028, depot
//     001) on note "BL-DESK-B".
// A record that cannot be written prints "refus <why>" and the document is not started.

#include "confirmations/pose_store.h"
#include "data/entries_in_progress.h"
#include "platform/db/db.h"
#include "purchasing/gesbon_store.h"
#include "purchasing/gesfouliv_stock.h"
#include "purchasing/order_numbering.h"
#include "purchasing/order_store.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

void say(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// Reads "ligne" and "fin": each line committed by commit, which answers "ok" or "refus ...".
void serve(const std::function<QString()>& commit) {
    std::string line;
    while (std::getline(std::cin, line) && line != "fin")
        if (line == "ligne") say(commit());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    namespace db = kv::db;
    namespace data = kv::data;
    namespace p = kv::purchasing;
    namespace c = kv::confirmations;
    db::set_busy_timeout(60000);  // the tests run on a busy machine
    if (a.size() < 8) {
        std::fprintf(stderr, "usage: kv_typing_desk commande|retour|pose <program> <user> <data> ...\n");
        return 2;
    }
    const QString kind = a.at(1), program = a.at(2), user = a.at(3);
    const QString folder = QDir(a.at(4)).absolutePath() + QLatin1Char('/');
    const QString party = a.at(5), date = a.at(6), ref = a.at(7);
    const QString year = date.right(4);
    const auto record = [&](const QString& entryKind, const QString& number, const QString& file = QString()) {
        const data::EntryWrite w = data::record_entry_in_progress(program, user, {entryKind, number, file});
        if (!w) say(QStringLiteral("refus ") + w.why);
        return bool(w);
    };
    try {
        if (kind == QLatin1String("commande") && (a.size() == 9 || a.size() == 10)) {
            db::Database cdefou = db::Database::open(folder + QStringLiteral("cdefou.mdb"));
            db::Attached m(cdefou, folder + QStringLiteral("mondrel.mdb"), QStringLiteral("m"));
            const QString source = a.size() == 10 ? a.at(9) : QString();
            std::optional<db::Attached> clientOrders;
            if (!source.isEmpty()) clientOrders.emplace(cdefou, folder + QStringLiteral("commande.mdb"), QStringLiteral("c"));
            QVariantMap head{{QStringLiteral("fac_aa"), year},     {QStringLiteral("fac_lg"), QStringLiteral("ENT")},
                             {QStringLiteral("fac_clt"), party},   {QStringLiteral("fac_datf"), date},
                             {QStringLiteral("fac_rep"), QStringLiteral("CDE")}, {QStringLiteral("fac_cpt"), QStringLiteral("N")},
                             {QStringLiteral("fac_ht"), 0.0}};
            if (!source.isEmpty()) head[QStringLiteral("fac_blv")] = source;
            const p::OrderNumber n = p::add_numbered_order(cdefou, folder, QStringLiteral("N"), QString(), year, head);
            if (n.status != p::OrderNumber::Status::Given) {
                std::fprintf(stderr, "no number: %s\n", n.message.toUtf8().constData());
                return 1;
            }
            if (!record(data::entry_kinds::supplierOrder, n.number)) return 0;
            const p::OrderHeaderRow header{n.number, year, party, date, n.row};
            const double q = a.at(8).toDouble();
            int lg = 1;
            const auto commit = [&] {
                const QVariantMap row{{QStringLiteral("fac_aa"), year},
                                      {QStringLiteral("fac_no"), n.number},
                                      {QStringLiteral("fac_lg"), QStringLiteral("%1").arg(lg, 3, 10, QLatin1Char('0'))},
                                      {QStringLiteral("fac_ref"), ref},
                                      {QStringLiteral("fac_li1"), QStringLiteral("LIGNE ") + ref},
                                      {QStringLiteral("fac_clt"), party},
                                      {QStringLiteral("fac_qte"), q},
                                      {QStringLiteral("fac_qliv"), 0.0},
                                      {QStringLiteral("fac_qrel"), q},
                                      {QStringLiteral("fac_px"), 10.0},
                                      {QStringLiteral("fac_pv"), 10.0},
                                      {QStringLiteral("fac_ht"), 10.0 * q}};
                std::function<void(const db::Database&)> mark;
                if (!source.isEmpty() && lg == 1)
                    mark = [&](const db::Database& d) {
                        if (d.execute(QStringLiteral("update c.strfacl set fac_cpt = 'T' where fac_no = ? and "
                                                     "fac_ref = ? and fac_cpt = 'N'"),
                                      {source, ref}) == 0)
                            throw std::runtime_error("the client order's line is ordered already");
                    };
                const p::OrderHeaderState state = p::write_order_line(cdefou, {row}, ref, q, mark, header);
                if (state != p::OrderHeaderState::Open)
                    return QStringLiteral("refus ") +
                           p::order_gone_text(n.number, state, QStringLiteral("La ligne n'est pas enregistrée."));
                lg += 3;
                return QStringLiteral("ok");
            };
            commit();
            say(QStringLiteral("pret ") + n.number);
            serve(commit);
        } else if (kind == QLatin1String("retour") && a.size() == 11) {
            db::Database bonfou = db::Database::open(folder + QStringLiteral("bonfou.mdb"));
            p::ReturnHeader h{date, party};
            h.currency = QStringLiteral("EUR");
            qint64 row = 0;
            const QString no = p::create_return_note(bonfou, h, &row);
            if (!record(data::entry_kinds::returnNote, no)) return 0;
            p::ReturnRequest r{no, year, date, party, QStringLiteral("N"), ref, a.at(8), a.at(9), a.at(10)};
            r.quantity = 1;
            r.under = p::pin_return_header(bonfou, no, year, row);
            const auto commit = [&] {
                const p::ReturnCommit done = p::commit_return_units(bonfou, folder + QStringLiteral("mondrel.mdb"), r);
                return done.ok ? QStringLiteral("ok") : QStringLiteral("refus ") + done.message;
            };
            commit();
            say(QStringLiteral("pret ") + no);
            serve(commit);
        } else if (kind == QLatin1String("pose") && a.size() == 11) {
            const QString cdp = folder + QStringLiteral("cdekstr.mdb");
            db::Database confirmations = db::Database::open(cdp);
            c::PoseHeader h;
            h.clt = party;
            h.chr = QStringLiteral("005");
            h.dat = h.intervention = h.liv = date;
            h.dep = a.at(10);
            c::create_header(confirmations, folder, QString(), h);
            if (!record(data::entry_kinds::placement, h.no, c::confirmations_file_zone(cdp))) return 0;
            int lg = 1;
            const auto commit = [&] {
                c::PoseLine line;
                line.aa = h.aa;
                line.no = h.no;
                line.lg = c::three_digits(lg);
                line.ref = ref;
                line.lot = a.at(8);
                line.qte = 1;
                c::UnitGroup group;
                group.depot = a.at(10);
                group.key = a.at(9);
                group.date = date;
                const c::LineSave s =
                    c::save_line(cdp, folder + QStringLiteral("mondrel.mdb"), line, group, QStringLiteral("QX"), QString());
                if (s.status == c::LineSave::Status::Invoiced)
                    return QStringLiteral("refus ") +
                           c::invoiced_confirmation_text(h.no, s.invoice, QStringLiteral("La ligne n'est pas enregistrée."));
                if (s.status != c::LineSave::Status::Saved) return QStringLiteral("refus %1").arg(int(s.status));
                lg += 3;
                return QStringLiteral("ok");
            };
            commit();
            say(QStringLiteral("pret ") + h.no);
            serve(commit);
        } else if (kind == QLatin1String("livraison") && (a.size() == 10 || a.size() == 11)) {
            const QString order = party, lineNo = ref;
            if (a.size() == 10 && !record(data::entry_kinds::supplierDelivery, order)) return 0;
            say(QStringLiteral("pret ") + order);
            db::Database mondrel = db::Database::open(folder + QStringLiteral("mondrel.mdb"));
            db::Database cdefou = db::Database::open(folder + QStringLiteral("cdefou.mdb"));
            const auto commit = [&] {
                db::Recordset h = cdefou.openRecordset(
                    QStringLiteral("select * from strcdee where fac_no = ? order by rowid limit 1"), {order});
                db::Recordset l = cdefou.openRecordset(
                    QStringLiteral("select * from strcdel where fac_no = ? and fac_lg = ? order by rowid limit 1"),
                    {order, lineNo});
                p::DeliveredLine d;
                d.order = order;
                d.year = h.text(QStringLiteral("fac_aa"));
                d.line = lineNo;
                d.orderDate = h.text(QStringLiteral("fac_datf"));
                d.plannedDate = h.text(QStringLiteral("fac_datc"));
                d.supplier = h.text(QStringLiteral("fac_clt"));
                d.supplierName = h.text(QStringLiteral("fac_nom"));
                d.note = QStringLiteral("BL-DESK-B");
                d.date = date;
                d.reference = l.text(QStringLiteral("fac_ref"));
                h.close();
                l.close();
                d.quantity = a.at(8);
                d.price = d.typedPrice = a.at(9).toDouble();
                d.lot = QStringLiteral("LOT-D");
                d.sterile = true;
                d.expiryMonth = QStringLiteral("02/2028");
                kv::products::EntryContext context;
                context.dataFolder = folder;
                context.currency = QStringLiteral("EUR");
                context.user = QStringLiteral("CLA");
                const p::DeliveryResult r = p::deliver_line(mondrel, context, d);
                return r.ok ? QStringLiteral("ok") : QStringLiteral("refus ") + r.message;
            };
            serve(commit);
        } else {
            std::fprintf(stderr, "usage: kv_typing_desk commande|retour|pose|livraison ...\n");
            return 2;
        }
        data::end_own_entry(program, user, kind == QLatin1String("commande")    ? data::entry_kinds::supplierOrder
                                           : kind == QLatin1String("retour")    ? data::entry_kinds::returnNote
                                           : kind == QLatin1String("livraison") ? data::entry_kinds::supplierDelivery
                                                                                : data::entry_kinds::placement);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
