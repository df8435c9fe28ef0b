// The open-order follow-up on a company of 20,000 client orders and 5,000 supplier orders
// (100,000 lines): the open lines of one client or supplier, and every open line sorted by
// reference, each beside the same query run alone through Qt Sql.
#include "bench/bench_support.h"
#include "data/installation.h"
#include "documents/QV_visclt.h"
#include "documents/followup_rules.h"
#include "platform/db/db.h"
#include "shell/QV_variable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

namespace kv::bench {
namespace {

constexpr int kClientOrders = 20000, kSupplierOrders = 5000, kLinesPerOrder = 4;

// Order lines written straight into the order file: `orders` orders of four lines, one party
// of `parties` each, a line in five with nothing left.
void followup_generate(const QString& path, const QString& remainder, int orders, int parties) {
    const db::Database d = db::Database::open(path);
    db::in_transaction(d, [&] {
        // The table follows from the file name, strcdel for cdefou.mdb and strfacl for any other,
        // but the name of the remainder column comes from the caller, so path and `remainder` must
        // be passed as a matching pair.
        const QString sql = QStringLiteral("insert into %1 (fac_aa, fac_no, fac_lg, fac_ref, fac_li1, fac_clt, fac_qte, "
                                           "%2, fac_pv, fac_imm) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                .arg(path.endsWith(QLatin1String("cdefou.mdb")) ? QStringLiteral("strcdel")
                                                                                : QStringLiteral("strfacl"),
                                     remainder);
        for (int o = 0; o < orders; ++o)
            for (int l = 1; l <= kLinesPerOrder; ++l) {
                // k numbers the lines of the whole file without a gap: order 0 has 1 to 4, order 1
                // has 5 to 8. It decides both reference and remainder, and as 5 divides 5000, a
                // reference such as REF-0005 has nothing left on any of its lines.
                const int k = o * kLinesPerOrder + l;
                // The order number o + 1 never repeats within a file, so the year, which
                // alternates between 2025 and 2026, is not needed to tell orders apart. Parties
                // run from 000001 to `parties`, in turn.
                d.execute(sql, {QString::number(2025 + o % 2), QString::number(o + 1).rightJustified(6, QLatin1Char('0')),
                                QString::number(l).rightJustified(3, QLatin1Char('0')),
                                QStringLiteral("REF-%1").arg(k % 5000, 4, 10, QLatin1Char('0')), QStringLiteral("ARTICLE"),
                                QString::number(o % parties + 1).rightJustified(6, QLatin1Char('0')), 3.0,
                                k % 5 == 0 ? 0.0 : 2.0, 12.5, QStringLiteral("2026%1").arg(o % 12 + 1, 2, 10, QLatin1Char('0')) + "15"});
            }
    });
}

// Binds the values by position, so their order must be that of the placeholders in `sql`. The
// measurements drop the returned count: what they time is the walk through the result.
int followup_plain_rows(const QSqlDatabase& d, const QString& sql, const QVariantList& values) {
    QSqlQuery q(d);
    // Set before the query runs, this spares Qt from caching rows already passed, which would add
    // to the baseline's time.
    q.setForwardOnly(true);
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    q.exec();
    // What the grid shows at once: the first rows, every column; the count, as the window's.
    int n = 0;
    while (q.next()) {
        if (n < 60)
            for (int c = 0; c < q.record().count(); ++c) q.value(c);
        // Rows after the 60th are still stepped over, so the baseline pays for producing the full
        // result.
        ++n;
    }
    return n;
}

// Drives the window through its own widgets, found by object name: both windows must have
// Option2_0, Option2_2, cmdvalide and txtfou.
void measure(const data::InstallationPaths& paths, const documents::followup::FollowupSide& side,
             documents::FollowupWindow* w, const char* label, const QString& party) {
    // The window's name in the connection name keeps the client and supplier connections apart.
    QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_followup_") + side.window);
    base.setDatabaseName(paths.data + side.orderDatabase);
    base.open();
    auto click = [w](const char* name) { w->findChild<QAbstractButton*>(QString::fromLatin1(name))->click(); };
    documents::followup::Criteria one;
    one.parties = documents::followup::One;
    one.party = party;
    // These criteria must say the same as the option and party set in the window below, or the two
    // sides would time different selections.
    const documents::followup::Query q1 = documents::followup::selection(side, one);
    click("Option2_0");
    w->findChild<QLineEdit*>(QStringLiteral("txtfou"))->setText(party);
    ratio_figure(QStringLiteral("%1 : lignes d'un tiers").arg(QString::fromLatin1(label)).toUtf8().constData(), 2,
                 in_turn(3, nullptr, [&] { click("cmdvalide"); }, [&] { followup_plain_rows(base, q1.sql(), q1.params); }));
    std::printf("  (%d pages)\n", w->pages());
    click("Option2_2");
    // Default criteria stand for the unrestricted selection, to pair with Option2_2.
    const documents::followup::Query all = documents::followup::selection(side, {});
    ratio_figure(QStringLiteral("%1 : toutes les lignes par référence").arg(QString::fromLatin1(label)).toUtf8().constData(),
                 2, in_turn(3, nullptr, [&] { click("cmdvalide"); }, [&] { followup_plain_rows(base, all.sql(), all.params); }));
    std::printf("  (%d lignes sélectionnées)\n", w->selection().recordCount());
    base.close();
}

}  // namespace

// Both order files are filled before a window opens. The parties measured must lie in the
// generated ranges: client 001234 of 3000 gets 7 orders, so 28 lines, 21 with a remainder;
// supplier 000123 of 300 gets 17 orders, 51 such lines.
void bench_followup(const data::InstallationPaths& paths) {
    followup_generate(paths.data + QStringLiteral("commande.mdb"), QStringLiteral("fac_ral"), kClientOrders, 3000);
    followup_generate(paths.data + QStringLiteral("cdefou.mdb"), QStringLiteral("fac_qrel"), kSupplierOrders, 300);
    std::printf("\nEncours : %d commandes clients, %d commandes fournisseurs, %d lignes\n", kClientOrders, kSupplierOrders,
                (kClientOrders + kSupplierOrders) * kLinesPerOrder);
    auto* clients = new documents::QV_visclt;
    clients->show();
    measure(paths, documents::followup::client_side(), clients, "Encours clients", QStringLiteral("001234"));
    delete clients;
    auto* suppliers = new documents::QV_visfou;
    suppliers->show();
    measure(paths, documents::followup::supplier_side(), suppliers, "Encours fournisseurs", QStringLiteral("000123"));
    delete suppliers;
    QApplication::processEvents();
}

}  // namespace kv::bench
