// The page of the older barcode edition ZRB_docbarre: its page header (the barcode edition's
// header with its own pictures, a new sheet for each later document of the range, the name of
// the client's record, no title for archived invoices, a narrower lines table and its own
// column heads) and its footer (the totals box of the barcode edition without the legal
// mentions, its own footer picture, the page left open for the back pages).
#include "editions/barcode_page_end.h"
#include "editions/edition_engine.h"
#include "editions/edition_format.h"
#include "editions/edition_totals.h"

#include "platform/print/printer.h"

#include <algorithm>

namespace kv::editions {

namespace {
const QString kOlderPageFont = QStringLiteral("Arial Narrow");
constexpr double kOlderFirstLine = 6400;
constexpr double kOlderRight = 11200;  // right edge of the lines table and of its rules

bool older_is(const QString& value, const char* text) { return value == QLatin1String(text); }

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

std::optional<QRectF> EditionEngine::olderFooterRect(bool closing) const {
    if (xpied_ != QLatin1String("O") || imgpied_.isNull()) return std::nullopt;
    const QSizeF own = print::Printer::pictureSize(imgpied_);
    const QRectF r = closing ? older_closing_footer(ctx_, own) : older_last_footer(ctx_, own);
    if (r.isEmpty()) return std::nullopt;
    return r;
}

void EditionEngine::olderPicture(const QImage& img, const QRectF& at) {
    if (img.isNull() || at.isNull()) return;
    p().paintPicture(img, at.x(), at.y(), at.width(), at.height());
}

void EditionEngine::entete_barre_ancien() {
    print::Printer& out = p();
    out.setFontName(kOlderPageFont);
    out.setFontBold(false);
    fontSize(9);

    if (xpage != 0) {
        // Closing the full page: its number, the amount carried forward, the company footer.
        closingOlderPage_ = true;
        closeBarcodePage(current().text(QStringLiteral("fac_mon")), 100);
        closingOlderPage_ = false;
        if (const auto r = olderFooterRect(true)) olderPicture(imgpied_, *r);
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
    headerAddition();

    // Address block: the delivery address recorded for the note at the site that keeps them,
    // otherwise the client's, headed by the name of its record.
    barcodeAddress(h, kj ? 2300 : 2900, "fac_nom");
    barcodeClientLine(h, 0, kj ? 1200 : 400);

    // Title: an invoice or a consignment note is a credit when its total is negative. Archived
    // invoices and the other kinds have none; their order line stays where it is.
    QString title;
    if (kindIs({"LIV"})) title = QStringLiteral("BON DE LIVRAISON N° ");
    else if (kindIs({"FAC", "AVO"})) title = credit_ ? QStringLiteral("AVOIR N° ") : QStringLiteral("FACTURE N° ");
    else if (kindIs({"CSG", "AVG"}))
        title = credit_ ? QStringLiteral("AVOIR/BON CONSIGNATION N° ") : QStringLiteral("BON DE CONSIGNATION N° ");
    barcodeTitle(h, title, 0);
    barcodeOrderLine(h, 0);

    // The lines table.
    const std::vector<BarcodeHead> heads = {
        {QStringLiteral("Référence"), 100, 9, true},
        {QStringLiteral("Désignation"), 2000, 9, true},
        {QStringLiteral("Codification TIPS / LPP"), 5500, 9, true},
        {QStringLiteral("Pérempt"), 8000, 9, true},
        {QStringLiteral("P.U. HT"), 8800, 9, true},
        {QStringLiteral("%"), 9600, 9, aig_rem && valued()},
        {QStringLiteral("Montant HT"), 10000, 7, true},
        {QStringLiteral("Qté"), 10650, 9, true},
        {QStringLiteral("Tva"), 10950, 9, true},
    };
    barcodeLinesTable(0, 6000, 6500, kOlderRight, {1100, 4700, 7900, 8600, 9400, 9900, 10600, 10900}, heads, 6200);
    Y = kOlderFirstLine;
    X = 0;
    pageTop_ = Y;
}

void EditionEngine::pied_barre_ancien() {
    drawColumnRules();
    // The closing rule under the lines.
    Y += 200;
    p().line(0, Y, kOlderRight, Y);
    const EditionRow& h = header();
    actuel = current().text(QStringLiteral("fac_lg"));
    const bool shortPage = barcode_short_page(ctx_.codSte);
    auto footerText = [&](double y) { barcodeFooterText(100, y); };
    auto footerPicture = [&] {
        if (const auto r = olderFooterRect(false)) olderPicture(imgpied_, *r);
    };

    if (txtval_ == QLatin1String("N")) {
        Y += 200;
        const QString ship = shippingText(h);
        Y += 450;
        if (!ship.isEmpty()) text(1200, Y, ship);
        barcodePageNumber();
        footerText(14000);
        footerPicture();
        return;  // the back pages follow; the next copy or document changes the sheet
    }

    const TotalsInput in = totals_input(h);
    const Totals t = compute_totals(in);

    barcodeDiscounts(in, t, 1200, profile_.discountAmountX);
    barcodePageNumber();

    // Totals box.
    const double top = shortPage ? 12000 : 13200;
    Y = top + 200;
    vat_rows(h, in, t);
    const double lastRow = Y;
    barcodeTotalsBox(0, top, 100, QStringLiteral("Code TVA"), lastRow);
    barcodeNetToPay(in, t, top);

    // The payment line at the foot of the box, below its last row when the rows reach it.
    Y = std::max(top + 1200, lastRow + 250);
    const QString pay = kindIs({"LIV"}) ? QString() : paymentTerms(h);
    if (!pay.isEmpty()) text(0, Y, pay);
    const QString ship = shippingText(h);
    if (!ship.isEmpty()) {
        // On a row of its own, unless that row would leave the company line no room above the
        // footer picture: it then takes the free end of the payment row.
        const auto picture = footerPictureRect();
        const bool low = picture && Y + 300 + 200 > picture->top() - companyFooterRows();
        if (!low || p().textWidth(pay) >= 6900) Y += 300;
        text(7000, Y, ship);
    }
    // The company footer text at its row, or under the rows above when they reach it.
    footerText(std::max(14000.0, Y + 250));
    footerPicture();

    writeBackTotals(QStringLiteral("strface"), h, in, t);
    // The page stays open: the back pages follow, and the next copy or document changes sheet.
}

}  // namespace kv::editions
