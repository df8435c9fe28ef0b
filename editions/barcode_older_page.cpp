// The page of the older barcode edition ZRB_docbarre: its page header (the barcode edition's
// header with its own pictures, a new sheet for each later document of the range, the name of
// the client's record, no title for archived invoices, a narrower lines table and its own
// column heads) and its footer (the totals box of the barcode edition without the legal
// mentions, its own footer picture, the page left open for the back pages).
#include "editions/delivery_address.h"
#include "editions/edition_engine.h"
#include "editions/edition_format.h"
#include "editions/edition_totals.h"

#include "platform/print/printer.h"
#include "platform/ui/messages.h"

#include <algorithm>

namespace kv::editions {

namespace {
const QString kOlderPageFont = QStringLiteral("Arial Narrow");
const QString kOlderPageNoDate = QStringLiteral("__/__/____");
constexpr double kOlderFirstLine = 6400;
constexpr double kOlderRight = 11200;  // right edge of the lines table and of its rules

bool older_is(const QString& value, const char* text) { return value == QLatin1String(text); }

// The companies whose page ends higher: "Page : " row, frame bottom and totals box.
bool older_short_page(const QString& code) {
    return older_is(code, "JX") || older_is(code, "JV") || older_is(code, "QX");
}

// The footer picture of a page the header closes; a null rectangle: none.
QRectF older_closing_footer(const EditionContext& c, const QSizeF& own) {
    if (older_is(c.codSte, "QX") || older_is(c.codSte, "JX")) return QRectF(QPointF(0, 14200), own / 1.1);
    if (older_is(c.codSte, "KJ") && older_is(c.codDossier, "VQ")) return QRectF(QPointF(500, 15100), own);
    if (older_is(c.codSte, "KJ")) return QRectF(QPointF(2000, 15100), own / 2.0);
    return {};
}

// The footer picture of a document's last page.
QRectF older_last_footer(const EditionContext& c, const QSizeF& own) {
    if (older_is(c.codSte, "QX") || older_is(c.codSte, "JX")) return QRectF(QPointF(0, 14200), own / 1.1);
    if (older_is(c.codSte, "KJ")) return QRectF(QPointF(2000, 15100), own / 2.0);
    return {};
}

// The letterhead: at site VQ of company KJ at its own size, elsewhere at KJ at half size; any
// other company at the top-left corner, sized as the footer picture is divided by 1.1 (its
// own size when there is no footer picture to take the size from).
QRectF older_letterhead(const EditionContext& c, const QSizeF& own, const QSizeF& footerOwn) {
    if (older_is(c.codSte, "KJ") && older_is(c.codDossier, "VQ")) return QRectF(QPointF(200, 200), own);
    if (older_is(c.codSte, "KJ")) return QRectF(QPointF(200, 200), own / 2.0);
    return QRectF(QPointF(0, 0), (footerOwn.isEmpty() ? own : footerOwn) / 1.1);
}
}  // namespace

void EditionEngine::olderPicture(const QImage& img, const QRectF& at) {
    if (img.isNull() || at.isNull()) return;
    p().paintPicture(img, at.x(), at.y(), at.width(), at.height());
}

void EditionEngine::entete_barre_ancien() {
    print::Printer& out = p();
    out.setFontName(kOlderPageFont);
    out.setFontBold(false);
    fontSize(9);
    const bool shortPage = older_short_page(ctx_.codSte);

    if (xpage != 0) {
        // Closing the full page: its number, the amount carried forward, the company footer.
        const double b = shortPage ? 12300 : 13500;
        text(10000, b, QStringLiteral("Page : ") + QString::number(xpage));
        if (txtval_ != QLatin1String("N"))
            text(9500, b + 600,
                 QStringLiteral("Report : ") + fmt_amount(xreport) + QLatin1Char(' ') + current().text(QStringLiteral("fac_mon")));
        bold(true);
        text(100, 14000, ctx_.piedSte);
        bold(false);
        if (xpied_ == QLatin1String("O") && !imgpied_.isNull())
            olderPicture(imgpied_, older_closing_footer(ctx_, print::Printer::pictureSize(imgpied_)));
        out.newPage();
    }
    // Every document after the first of the range starts on a sheet of its own. Asked for
    // right after another page change, or before anything is printed, it makes no sheet.
    if (num_doc != ctx_.numDeb) out.newPage();
    ++xpage;
    if (xent_ == QLatin1String("O") && !imgent_.isNull()) {
        const QSizeF footerOwn = imgpied_.isNull() ? QSizeF() : print::Printer::pictureSize(imgpied_);
        olderPicture(imgent_, older_letterhead(ctx_, print::Printer::pictureSize(imgent_), footerOwn));
    }
    actuel = current().text(QStringLiteral("fac_lg"));
    const EditionRow& h = header();
    const bool kj = older_is(ctx_.codSte, "KJ");
    // Company ZK: the factoring answer on the invoice, the subrogation notice at the top.
    record_factoring_answer(h);
    if (profile_.headerAddition) printItems(profile_.headerAddition(pageContext(0)).items);

    // Address block: the delivery address recorded for the note at the site that keeps them,
    // otherwise the client's, headed by the name of its record.
    fontSize(12);
    bold(true);
    Y = kj ? 2300 : 2900;
    const std::optional<DeliveryAddress> delivery =
        Db3.isOpen() ? find_delivery_address(Db3, h.text(QStringLiteral("fac_no"))) : std::nullopt;
    if (delivery) {
        text(6500, Y, QStringLiteral("Adresse de Livraison"));
        for (const QString& l : *delivery) {
            Y += 250;
            if (!l.isEmpty()) text(6500, Y, l);
        }
    } else {
        const char* address[6] = {"fac_nom", "fac_l1", "fac_l2", "fac_l3", "fac_l4", "fac_l5"};
        for (const char* f : address) {
            if (!h.isNull(QLatin1String(f))) text(6500, Y, h.text(QLatin1String(f)));
            Y += 250;
        }
        Y -= 250;
    }

    // Client line.
    fontSize(11);
    Y += kj ? 1200 : 400;
    text(0, Y, QStringLiteral("CLIENT N° : ") + h.text(QStringLiteral("fac_clt")));
    if (!older_is(ctx_.nomSte, "TAMBRIX")) {
        db::Recordset c = Db2.openRecordset(QStringLiteral("select clt_nic from strclient where clt_cod = ? order by rowid"),
                                            {h.text(QStringLiteral("fac_clt"))});
        if (!c.eof() && !c.value(QStringLiteral("clt_nic")).isNull())
            text(6500, Y, QStringLiteral(" N° Intracommunautaire : ") + c.text(QStringLiteral("clt_nic")));
    }

    // Title: an invoice or a consignment note is a credit when one of its lines is. Archived
    // invoices and the other kinds have none; their order line stays where it is.
    QString title;
    if (kindIs({"LIV"})) title = QStringLiteral("BON DE LIVRAISON N° ");
    else if (kindIs({"FAC", "AVO"})) title = negative_ ? QStringLiteral("AVOIR N° ") : QStringLiteral("FACTURE N° ");
    else if (kindIs({"CSG", "AVG"}))
        title = negative_ ? QStringLiteral("AVOIR/BON CONSIGNATION N° ") : QStringLiteral("BON DE CONSIGNATION N° ");
    Y += 500;
    if (!title.isEmpty()) {
        title += h.text(QStringLiteral("fac_no")) + QStringLiteral(" du ") + h.text(QStringLiteral("fac_datf"));
        if (kindIs({"LIV"}) && ctx_.cdcSte == QLatin1String("O") && h.hasText(QStringLiteral("fac_clm")))
            title += QStringLiteral("  CLM/") + h.text(QStringLiteral("fac_clm"));
        text(0, Y, title);
    }
    if (kindIs({"LIV"})) {
        fontSize(9);
        bold(false);
        Y += 250;
        text(0, Y, QStringLiteral("Les produits sortent du dépôt principal"));
    }

    // Order and patient.
    fontSize(9);
    bold(false);
    Y += 250;
    QString order = QStringLiteral("Commande : ");
    if (h.hasText(QStringLiteral("fac_refc"))) order += h.text(QStringLiteral("fac_refc"));
    const QString datc = h.text(QStringLiteral("fac_datc"));
    if (!datc.isEmpty() && datc != kOlderPageNoDate) order += QStringLiteral(" du ") + datc;
    text(0, Y, order);
    if (h.hasText(QStringLiteral("fac_pat"))) {
        text(6500, Y, QStringLiteral("Patient : "));
        bold(true);
        text(7100, Y, h.text(QStringLiteral("fac_pat")));
        bold(false);
    }

    // The lines table.
    out.setDrawWidth(3);
    const double bottomY = shortPage ? 12000 : 13200;
    out.box(0, 6000, kOlderRight, bottomY);
    out.line(0, 6500, kOlderRight, 6500);
    for (double x : {1100, 4700, 7900, 8600, 9400, 9900, 10600, 10900}) out.line(x, 6000, x, bottomY);
    struct Head {
        const char* text;
        double x, size;
        bool shown;
    };
    const Head heads[] = {
        {"Référence", 100, 9, true},   {"Désignation", 2000, 9, true}, {"Codification TIPS / LPP", 5500, 9, true},
        {"Pérempt", 8000, 9, true},    {"P.U. HT", 8800, 9, true},     {"%", 9600, 9, aig_rem && valued()},
        {"Montant HT", 10000, 7, true}, {"Qté", 10650, 9, true},       {"Tva", 10950, 9, true},
    };
    Y = 6200;
    for (const Head& hd : heads) {
        if (!hd.shown) continue;
        fontSize(hd.size);
        text(hd.x, Y, QString::fromUtf8(hd.text));
    }
    fontSize(8);
    Y = kOlderFirstLine;
    X = 0;
    pageTop_ = Y;
}

void EditionEngine::pied_barre_ancien() {
    // The closing rule under the lines.
    Y += 200;
    p().line(0, Y, kOlderRight, Y);
    const EditionRow& h = header();
    actuel = current().text(QStringLiteral("fac_lg"));
    const bool shortPage = older_short_page(ctx_.codSte);
    auto pageNumber = [&] { text(10000, shortPage ? 12300 : 13500, QStringLiteral("Page : ") + QString::number(xpage)); };
    auto footerText = [&](double y) {
        bold(true);
        text(100, y, ctx_.piedSte);
        bold(false);
    };
    auto footerPicture = [&] {
        if (xpied_ == QLatin1String("O") && !imgpied_.isNull())
            olderPicture(imgpied_, older_last_footer(ctx_, print::Printer::pictureSize(imgpied_)));
    };

    if (txtval_ == QLatin1String("N")) {
        Y += 200;
        const QString ship = shippingText(h);
        Y += 450;
        if (!ship.isEmpty()) text(1200, Y, ship);
        pageNumber();
        footerText(14000);
        footerPicture();
        return;  // the back pages follow; the next copy or document changes the sheet
    }

    const TotalsInput in = totals_input(h);
    const Totals t = compute_totals(in);

    if (in.rem != 0) {
        Y += 200;
        fontSize(8);
        text(1200, Y, QStringLiteral("REMISE/MONTANT HT : ") + fmt_amount(in.rem) + QLatin1Char('%'));
        text(profile_.discountAmountX, Y, QStringLiteral("- ") + fmt_amount(t.remAmount));
    }
    if (in.esc != 0) {
        Y += 200;
        fontSize(8);
        text(1200, Y, QStringLiteral("ESCOMPTE : ") + fmt_amount(in.esc) + QLatin1Char('%'));
        text(profile_.discountAmountX, Y, QStringLiteral("- ") + fmt_amount(t.escAmount));
    }
    pageNumber();

    // Totals box.
    print::Printer& out = p();
    const double top = shortPage ? 12000 : 13200;
    out.box(0, top, 9000, top + 1200);
    out.line(0, top + 300, 9000, top + 300);
    for (double x : {1100, 2000, 3200, 4500, 5800, 7400}) out.line(x, top, x, top + 1200);
    const std::pair<double, const char*> heads[] = {{100, "Code TVA"},     {1200, "Taux TVA"},    {2100, "Base Taxable"},
                                                    {3300, "Montant TVA"}, {4600, "Montant TTC"}, {7700, "NET A PAYER"}};
    for (const auto& [x, s] : heads) text(x, top + 100, QString::fromUtf8(s));
    Y = top + 200;
    vat_rows(h, in, t);
    const double lastRow = Y;
    if (in.exo != 0) text(5900, top + 200, QStringLiteral("Port Exo : ") + fmt_amount(in.exo));
    if (in.acpt != 0) text(5900, top + 400, QStringLiteral("Acompte : ") + fmt_amount(in.acpt));
    bold(true);
    fontSize(9);
    text(7600, top + 600, fmt_amount(t.net) + QStringLiteral("  ") + in.mon);
    if (t.foreign && in.eur > 1 && t.euro) {
        const double x = 9900 - p().textWidth(fmt_no_int(*t.euro));
        text(x, top + 700, QStringLiteral("Soit :     ") + fmt_amount(*t.euro) + QStringLiteral(" Euros"));
    } else if (t.foreign && !euroWarned_.contains(num_doc)) {
        // No division by a missing rate: the copy is printed without its euro amount.
        euroWarned_.insert(num_doc);
        ui::inform(QStringLiteral("Le document N° %1 est en %2 sans taux de conversion : son montant en euros "
                                  "n'est pas imprimé.")
                       .arg(num_doc, in.mon));
    }
    bold(false);

    // The payment line at the foot of the box, below its last row when the rows reach it.
    Y = std::max(top + 1200, lastRow + 200);
    if (!kindIs({"LIV"})) {
        QString pay = QStringLiteral("Mode de Règlement : ");
        if (h.hasText(QStringLiteral("fac_rglt"))) {
            const QVariant lib = Db2.scalar(QStringLiteral("select lib_rglt from strparrgt where cde_rglt = ? order by rowid"),
                                            {h.text(QStringLiteral("fac_rglt"))});
            if (!lib.isNull()) pay += lib.toString();
        }
        const QString ech = h.text(QStringLiteral("fac_ech"));
        if (!ech.isEmpty() && ech != QLatin1String("  /  /")) pay += QStringLiteral(" - Echéance : ") + ech;
        text(0, Y, pay);
    }
    const QString ship = shippingText(h);
    Y += 300;
    if (!ship.isEmpty()) text(7000, Y, ship);
    // The company footer text at its row, or under the box when the box stands over that row.
    footerText(std::max(14000.0, (14000.0 < top + 1200 ? Y : 0.0) + 250));
    footerPicture();

    // The totals of the copy go back to the document's header row.
    Db1.execute(QStringLiteral("update strface set fac_tv1 = ?, fac_tv2 = ?, fac_tv3 = ?, fac_tvp = ?, fac_mes = ?, "
                               "fac_ht = ?, fac_ttc = ? where rowid = ?"),
                {to_cent(t.tva[1]), to_cent(t.tva[2]), to_cent(t.tva[3]), to_cent(t.tvap),
                 in.esc != 0 ? QVariant(t.escAmount) : QVariant(QMetaType(QMetaType::Double)), t.netHt,
                 to_cent(t.totTtc), h.rowid});
    // The page stays open: the back pages follow, and the next copy or document changes sheet.
}

}  // namespace kv::editions
