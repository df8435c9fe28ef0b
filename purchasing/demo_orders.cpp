/*
 * Fills an empty supplier-order database with a few demo orders dated relative to today. Each
 * order in the table goes through the same path: supplier lookup, yearly counter row, header map,
 * numbering, lines, then footer. The header map is the shared state: it is numbered first and then
 * read for every line, so the lines inherit its number, year, supplier and VAT setting. Suppliers
 * or articles absent from the reference database are skipped, so the result may hold fewer orders
 * or lines than the table.
 */
#include "purchasing/demo_orders.h"

#include "data/numbering.h"
#include "platform/db/db.h"
#include "platform/ui/dates.h"
#include "purchasing/order_numbering.h"
#include "purchasing/order_rules.h"
#include "purchasing/order_store.h"
#include "reference/due_date.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <optional>

namespace kv::purchasing {

namespace {

// For an article, the texts come from its record and the text field here is ignored; for "TX" the
// quantity is stored as zero whatever is given.
struct DemoOrderLine {
    const char* ref;  // "TX" for a free text
    double quantity;
    const char* text;  // the text of a free-text line
};

// Both day counts are relative: the order date is today minus daysAgo, and the delivery date is
// counted from the order date, not from today. With 7 and 10, the order is a week old and its
// delivery falls three days from now.
struct DemoOrder {
    const char* supplier;
    int daysAgo;
    int deliveryInDays;  // 0: no desired delivery date
    const char* reference;
    std::vector<DemoOrderLine> lines;
};

// Builds the row without writing it. The header must already carry fac_no, because the number is
// copied from it. An empty map means the article was not found, and the caller must then write
// nothing.
QVariantMap demo_order_line(const db::Database& mondrel, const db::Database& fouach, const QVariantMap& header,
                            const DemoOrderLine& l, int number, const QString& deliveryKey) {
    // The line number is padded to three digits so that text order matches numeric order: 1 gives
    // "001", 4 gives "004". The print sorts lines on this field.
    QVariantMap row{{QStringLiteral("fac_no"), header.value(QStringLiteral("fac_no"))},
                    {QStringLiteral("fac_aa"), header.value(QStringLiteral("fac_aa"))},
                    {QStringLiteral("fac_lg"), QStringLiteral("%1").arg(number, 3, 10, QChar(u'0'))},
                    {QStringLiteral("fac_clt"), header.value(QStringLiteral("fac_clt"))},
                    {QStringLiteral("fac_nbl"), QStringLiteral("000000")},
                    {QStringLiteral("fac_qliv"), 0.0}};
    // A free text returns before the article lookup, since "TX" is no article to price. Its zero
    // amounts add nothing to the order.
    if (QString::fromLatin1(l.ref) == QLatin1String("TX")) {
        row.insert({{QStringLiteral("fac_ref"), QStringLiteral("TX")}, {QStringLiteral("fac_li1"), QString::fromUtf8(l.text)},
                    {QStringLiteral("fac_qte"), 0.0}, {QStringLiteral("fac_qrel"), 0.0}, {QStringLiteral("fac_px"), 0.0},
                    {QStringLiteral("fac_remx"), 0.0}, {QStringLiteral("fac_pv"), 0.0}, {QStringLiteral("fac_ht"), 0.0},
                    {QStringLiteral("fac_ttc"), 0.0}, {QStringLiteral("fac_tva"), QStringLiteral("0")},
                    {QStringLiteral("fac_pa"), 0.0}});
        return row;
    }
    auto art = mondrel.openRecordset(QStringLiteral("select * from strarticle where art_ref = ? order by rowid"),
                                     {QString::fromLatin1(l.ref)});
    if (art.eof()) return {};
    const bool bearsVat = header.value(QStringLiteral("fac_exp")).toString() == QLatin1String("N");
    // The article's own price is only the fallback: a supplier catalogue price replaces it, unless
    // there is no quote or the quote holds NaN.
    double price = art.number(QStringLiteral("art_dpa"));
    const auto quote = catalogue_price(fouach, header.value(QStringLiteral("fac_clt")).toString(), art.text(QStringLiteral("art_ref")),
                                       QStringLiteral("QX"), QStringLiteral("EUR"));
    if (quote && !std::isnan(quote->price)) price = quote->price;
    const QString vat = bearsVat ? art.text(QStringLiteral("art_tva")) : QStringLiteral("0");
    // Stays empty when no rate row exists for the code, which keeps "no rate found" distinct from
    // a rate of zero when it is handed to line_vat_rate.
    std::optional<double> codeRate;
    const QVariant rate = mondrel.scalar(QStringLiteral("select par1_tx from strparfac where par1_cde = ? order by rowid limit 1"), {vat});
    if (rate.isValid()) codeRate = rate.toDouble();
    // The amounts are worked out from the unrounded price; only the fac_px stored below is
    // rounded.
    const LineAmounts a = line_amounts(price, 0, l.quantity, QString(), bearsVat,
                                       line_vat_rate(bearsVat, codeRate, header.value(QStringLiteral("fac_aa")).toInt()));
    // Nothing is delivered yet, so fac_qrel starts at the full ordered quantity, beside a fac_qliv
    // of zero. fac_imm takes the delivery key only for articles whose art_aig is "O", and is empty
    // for the others.
    row.insert({{QStringLiteral("fac_ref"), art.text(QStringLiteral("art_ref"))},
                {QStringLiteral("fac_li1"), art.text(QStringLiteral("art_li1"))},
                {QStringLiteral("fac_li2"), art.text(QStringLiteral("art_li2"))},
                {QStringLiteral("fac_imm"), art.text(QStringLiteral("art_aig")) == QLatin1String("O") ? deliveryKey : QString()},
                {QStringLiteral("fac_qte"), l.quantity}, {QStringLiteral("fac_qrel"), l.quantity},
                {QStringLiteral("fac_px"), rounded(price)}, {QStringLiteral("fac_remx"), 0.0},
                {QStringLiteral("fac_pv"), a.pv}, {QStringLiteral("fac_ht"), a.ht}, {QStringLiteral("fac_ttc"), a.ttc},
                {QStringLiteral("fac_tva"), vat}, {QStringLiteral("fac_pa"), art.number(QStringLiteral("art_pam"))},
                {QStringLiteral("fac_imp"), header.value(QStringLiteral("fac_clt"))},
                {QStringLiteral("fac_fref"), art.text(QStringLiteral("art_rfou"))},
                {QStringLiteral("fac_nho"), art.text(QStringLiteral("art_nho"))},
                {QStringLiteral("fac_tip"), art.text(QStringLiteral("art_lpp"))},
                {QStringLiteral("fac_dep"), QStringLiteral("001")}, {QStringLiteral("fac_tar"), QString()}});
    return row;
}

}  // namespace

void fill_demo_supplier_orders(const data::InstallationPaths& paths) {
    const QDir data(paths.data);
    if (!QFileInfo::exists(data.filePath(QStringLiteral("cdefou.mdb")))) return;
    db::Database cdefou = db::Database::open(data.filePath(QStringLiteral("cdefou.mdb")));
    // Any existing row stops the fill, so a second run adds nothing, and a run that was cut short
    // is not completed later.
    if (cdefou.scalar(QStringLiteral("select count(*) from strcdee")).toInt() > 0) return;
    db::Database mondrel = db::Database::open(data.filePath(QStringLiteral("mondrel.mdb")));
    db::Database fouach = db::Database::open(data.filePath(QStringLiteral("fouach.mdb")));
    cdefou.attach(mondrel.path(), QStringLiteral("m"));

    const DemoOrder orders[] = {
        {"000001", 20, 0, "REASSORT HANCHE", {{"HAN-CUP-52", 4, ""}, {"HAN-TIG-12", 3, ""}, {"TX", 0, "Livraison au magasin central"}}},
        {"000002", 7, 10, "CONSIGNATION CHU", {{"HAN-TET-32", 6, ""}, {"HAN-INS-32", 6, ""}}},
        {"000003", 2, 21, "GENOU T3", {{"GEN-PTG-T3", 2, ""}}},
    };
    // Read once, so that all the orders count from the same day even if midnight passes during the
    // loop.
    const QDate today = QDate::currentDate();
    for (const DemoOrder& o : orders) {
        auto supplier = mondrel.openRecordset(QStringLiteral("select * from strfournis where fou_cod = ? order by rowid"),
                                              {QString::fromLatin1(o.supplier)});
        // Skipped before numbering, so an unknown supplier uses up no order number.
        if (supplier.eof()) continue;
        const QDate date = today.addDays(-o.daysAgo);
        const QString dateText = ui::format_french_date(date);
        // The year is the order date's, not today's. Run on 5 January, the order of 20 days ago is
        // dated 16 December and is numbered in the previous year, while the one of 2 days ago
        // belongs to the new year.
        const QString year = QString::number(date.year());
        // The counter row of the year, as a new year's set-up makes it.
        data::add_counter_row(data.filePath(QStringLiteral("numerotation_frs.mdb")), QStringLiteral("FRS"), year);
        // Anything but "O", an empty field included, becomes "N", the exact value the line builder
        // tests to decide that VAT applies.
        const QString exp = supplier.text(QStringLiteral("fou_exp")) == QLatin1String("O") ? QStringLiteral("O") : QStringLiteral("N");
        const QString delivery = o.deliveryInDays ? ui::format_french_date(date.addDays(o.deliveryInDays)) : QString();
        // fac_no is left out here because it is known only after numbering. "ENT" in fac_lg marks
        // the header row, and the print selects headers by it.
        QVariantMap header{{QStringLiteral("fac_aa"), year},
                           {QStringLiteral("fac_lg"), QStringLiteral("ENT")},
                           {QStringLiteral("fac_clt"), supplier.text(QStringLiteral("fou_cod"))},
                           {QStringLiteral("fac_nom"), supplier.text(QStringLiteral("fou_nom"))},
                           {QStringLiteral("fac_l1"), supplier.text(QStringLiteral("fou_l1"))},
                           {QStringLiteral("fac_l2"), supplier.text(QStringLiteral("fou_l2"))},
                           {QStringLiteral("fac_l3"), supplier.text(QStringLiteral("fou_l3"))},
                           {QStringLiteral("fac_l4"), supplier.text(QStringLiteral("fou_l4"))},
                           {QStringLiteral("fac_l5"), supplier.text(QStringLiteral("fou_l5"))},
                           {QStringLiteral("fac_refc"), QString::fromUtf8(o.reference)},
                           {QStringLiteral("fac_datf"), dateText},
                           {QStringLiteral("tri_datf"), ui::date_sort_key(dateText)},
                           {QStringLiteral("fac_datc"), delivery},
                           {QStringLiteral("fac_pat"), QString()},
                           {QStringLiteral("fac_rep"), QStringLiteral("CDE")},
                           {QStringLiteral("fac_mon"), QStringLiteral("EUR")},
                           {QStringLiteral("fac_eur"), 100000.0},
                           {QStringLiteral("fac_blv"), QStringLiteral("000000")},
                           {QStringLiteral("fac_cpt"), QStringLiteral("N")},
                           {QStringLiteral("fac_ht"), 0.0},
                           {QStringLiteral("fac_exo"), 0.0},
                           {QStringLiteral("fac_port"), 0.0},
                           {QStringLiteral("fac_clm"), exp == QLatin1String("N") ? QStringLiteral("ONNN") : QStringLiteral("NONN")},
                           {QStringLiteral("fac_exp"), exp},
                           {QStringLiteral("fac_rglt"), supplier.text(QStringLiteral("fou_rglt"))}};
        const OrderNumber n = add_numbered_order(cdefou, paths.data, QStringLiteral("N"), QString(), year, header);
        // Without a number there is nothing to attach lines or a footer to, so the order is
        // dropped and the next one tried.
        if (n.status != OrderNumber::Status::Given) continue;
        header[QStringLiteral("fac_no")] = n.number;  // the lines carry the order's number
        const QString deliveryKey = delivery.isEmpty() ? QString() : ui::date_sort_key(delivery);
        // Advances by three, and only after a line is written: the first order's lines become 001,
        // 004 and 007, and a missing article leaves no extra gap.
        int number = 1;
        for (const DemoOrderLine& l : o.lines) {
            const QVariantMap row = demo_order_line(mondrel, fouach, header, l, number, deliveryKey);
            if (row.isEmpty()) continue;
            const bool article = QString::fromLatin1(l.ref) != QLatin1String("TX");
            // A free text passes an empty article reference, so "TX" is not handed on as if it
            // were an article.
            write_order_line(cdefou, {row}, article ? row.value(QStringLiteral("fac_ref")).toString() : QString(), l.quantity);
            number += 3;
        }
        // The footer: payment mode of the supplier and its due date, the total of the lines.
        const QString mode = supplier.text(QStringLiteral("fou_rglt"));
        // A payment mode with no row in strparrgt makes the order due on its own date.
        auto rgt = mondrel.openRecordset(QStringLiteral("select A, B, C from strparrgt where cde_rglt = ? order by rowid limit 1"),
                                         {mode});
        const QDate due = rgt.eof() ? date
                                    : reference::due_date(date, rgt.number(QStringLiteral("A")), rgt.number(QStringLiteral("B")),
                                                          rgt.number(QStringLiteral("C")));
        // Must come after the line loop, since the footer totals the lines already written. It
        // finds the order by number and year together.
        write_order_footer(cdefou, {n.number, year},
                           {{QStringLiteral("fac_rglt"), mode},
                            {QStringLiteral("fac_ech"), ui::format_french_date(due)},
                            {QStringLiteral("fac_rem"), 0.0}, {QStringLiteral("fac_esc"), 0.0}, {QStringLiteral("fac_acpt"), 0.0},
                            {QStringLiteral("fac_fco"), QStringLiteral("N")}});
    }
}

}  // namespace kv::purchasing
