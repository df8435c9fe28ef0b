// The page of the barcode editions: the page header (closing the full page first) with the
// lines table drawn as a frame and column rules, and the footer with its totals box, payment
// terms and legal mentions, and the write-back of the totals.
#include "editions/edition_engine.h"
#include "editions/edition_format.h"
#include "editions/edition_totals.h"
#include "editions/barcode_page_end.h"
#include "editions/delivery_address.h"
#include "editions/factoring_notice.h"

#include "platform/print/printer.h"
#include "platform/ui/messages.h"

#include <algorithm>
#include <cmath>

namespace kv::editions {

namespace {
const QString kBarcodePageFont = QStringLiteral("Arial Narrow");
constexpr double kFooterRowY = 14000;  // the company line of every page
}  // namespace

std::optional<QRectF> EditionEngine::footerPictureRect() const {
    // The older edition places its picture by its own rules: the company line keeps clear of
    // the picture that is printed.
    if (profile_.olderBarcodePage) return olderFooterRect(closingOlderPage_);
    if (xpied_ != QLatin1String("O") || imgpied_.isNull() || !profile_.footerPlacement) return std::nullopt;
    const QSizeF own = print::Printer::pictureSize(imgpied_);
    const PictureContext pc{Company{ctx_.codSte, ctx_.nomSte}, option1_, cod1_, own};
    const QRectF r = profile_.footerPlacement(pc, own);
    if (r.isEmpty()) return std::nullopt;
    return r;
}

void EditionEngine::footerPicture() {
    if (const auto r = footerPictureRect()) p().paintPicture(imgpied_, r->x(), r->y(), r->width(), r->height());
}

void EditionEngine::barcodePageNumber() {
    text(10000, barcode_short_page(ctx_.codSte) ? 12300 : 13500, QStringLiteral("Page : ") + QString::number(xpage));
}

void EditionEngine::barcodeFooterText(double x, double y, double right) { companyFooter(x, y, right); }

void EditionEngine::drawColumnRules() {
    if (!columnRules_) return;
    const ColumnRules r = *columnRules_;
    columnRules_.reset();
    print::Printer& out = p();
    const int pen = out.drawWidth();
    out.setDrawWidth(3);
    for (double x : r.xs) {
        double from = r.top;
        for (const auto& [gapTop, gapBottom] : r.gaps) {
            if (gapTop > from) out.line(x, from, x, gapTop);
            from = std::max(from, gapBottom);
        }
        if (from < r.bottom) out.line(x, from, x, r.bottom);
    }
    out.setDrawWidth(pen);
}

void EditionEngine::closeBarcodePage(const QString& mon, double footerTextX) {
    drawColumnRules();
    barcodePageNumber();
    if (txtval_ != QLatin1String("N")) {
        // The amount carried forward 600 under the page number, unless that is the company
        // line's row: it then goes up, just under the page number, and the company line
        // keeps its one row.
        const double pageY = barcode_short_page(ctx_.codSte) ? 12300 : 13500;
        const double reportY = std::abs(pageY + 600 - kFooterRowY) < 250 ? pageY + 250 : pageY + 600;
        text(9500, reportY, QStringLiteral("Report : ") + fmt_amount(xreport) + QLatin1Char(' ') + mon);
    }
    barcodeFooterText(footerTextX, kFooterRowY);
}

void EditionEngine::barcodeLinesTable(double left, double top, double headRule, double right,
                                      const std::vector<double>& rules, const std::vector<BarcodeHead>& heads,
                                      double headsY) {
    print::Printer& out = p();
    out.setDrawWidth(3);
    const double bottomY = barcode_short_page(ctx_.codSte) ? 12000 : 13200;
    out.box(left, top, right, bottomY);
    out.line(left, headRule, right, headRule);
    // The column rules are drawn when the page is done, around the sub-headers' rows.
    columnRules_ = ColumnRules{rules, top, bottomY, {}};
    for (const BarcodeHead& hd : heads) {
        if (!hd.shown) continue;
        fontSize(hd.size);
        text(hd.x, headsY, hd.text);
    }
    fontSize(8);
}

void EditionEngine::barcodeAddress(const EditionRow& h, double top, const char* nameField) {
    fontSize(12);
    bold(true);
    Y = top;
    std::optional<DeliveryAddress> delivery;
    if (Db3.isOpen()) delivery = find_delivery_address(Db3, h.text(QStringLiteral("fac_no")));
    if (delivery) {
        text(6500, Y, QStringLiteral("Adresse de Livraison"));
        for (const QString& l : *delivery) {
            Y += 250;
            if (!l.isEmpty()) text(6500, Y, l);
        }
    } else {
        const char* address[6] = {nameField, "fac_l1", "fac_l2", "fac_l3", "fac_l4", "fac_l5"};
        for (const char* f : address) {
            if (!h.isNull(QLatin1String(f))) text(6500, Y, h.text(QLatin1String(f)));
            Y += 250;
        }
        Y -= 250;
    }
}

void EditionEngine::barcodeClientLine(const EditionRow& h, double x, double gap) {
    fontSize(11);
    Y += gap;
    text(x, Y, QStringLiteral("CLIENT N° : ") + h.text(QStringLiteral("fac_clt")));
    if (profile_.barcode.vatNumberEveryCompany || ctx_.nomSte != QLatin1String("TAMBRIX")) {
        const QString nic = lookup(QStringLiteral("select clt_nic from strclient where clt_cod = ? order by rowid"),
                                   h.text(QStringLiteral("fac_clt")))
                                .toString();
        if (!nic.trimmed().isEmpty()) text(6500, Y, QStringLiteral(" N° Intracommunautaire : ") + nic);
    }
}

void EditionEngine::barcodeTitle(const EditionRow& h, QString title, double x) {
    Y += 500;
    if (!title.isEmpty()) {
        title += h.text(QStringLiteral("fac_no")) + QStringLiteral(" du ") + h.text(QStringLiteral("fac_datf"));
        if (kindIs({"LIV"}) && ctx_.cdcSte == QLatin1String("O") && h.hasText(QStringLiteral("fac_clm")))
            title += QStringLiteral("  CLM/") + h.text(QStringLiteral("fac_clm"));
        text(x, Y, title);
    }
    if (kindIs({"LIV"})) {
        fontSize(9);
        bold(false);
        Y += 250;
        text(x, Y, QStringLiteral("Les produits sortent du dépôt principal"));
    }
}

bool EditionEngine::barcodeOrderLine(const EditionRow& h, double x) {
    // Order and patient.
    fontSize(9);
    bold(false);
    Y += 250;
    QString order = QStringLiteral("Commande : ");
    if (h.hasText(QStringLiteral("fac_refc"))) order += h.text(QStringLiteral("fac_refc"));
    const QString datc = h.text(QStringLiteral("fac_datc"));
    if (has_date(datc)) order += QStringLiteral(" du ") + datc;
    // The label alone, without a reference or a date, is not printed (but where the page
    // always prints it).
    const bool ordered = h.hasText(QStringLiteral("fac_refc")) || has_date(datc) || profile_.barcode.orderLabelAlone;
    if (ordered) text(x, Y, order);
    if (h.hasText(QStringLiteral("fac_pat"))) {
        text(6500, Y, QStringLiteral("Patient : "));
        bold(true);
        text(7100, Y, h.text(QStringLiteral("fac_pat")));
        bold(false);
    }
    return ordered || h.hasText(QStringLiteral("fac_pat"));
}

void EditionEngine::barcodeDiscounts(const TotalsInput& in, const Totals& t, double labelX, double amountX) {
    if (in.rem != 0) {
        Y += 200;
        fontSize(8);
        text(labelX, Y, QStringLiteral("REMISE/MONTANT HT : ") + fmt_amount(in.rem) + QLatin1Char('%'));
        text(amountX, Y, QStringLiteral("- ") + fmt_amount(t.remAmount));
    }
    if (in.esc != 0) {
        Y += 200;
        fontSize(8);
        text(labelX, Y, QStringLiteral("ESCOMPTE : ") + fmt_amount(in.esc) + QLatin1Char('%'));
        text(amountX, Y, QStringLiteral("- ") + fmt_amount(t.escAmount));
    }
}

double EditionEngine::barcodeTotalsBox(double left, double top, double codeHeadX, const QString& codeHead, double lastRow) {
    print::Printer& out = p();
    // Five rows fit the box; the carriage and "FRANCO" rows of a document with every VAT
    // code make it longer.
    const double bottomY = std::max(top + 1200, lastRow + 250);
    out.box(left, top, 9000, bottomY);
    out.line(left, top + 300, 9000, top + 300);
    for (double x : {1100, 2000, 3200, 4500, 5800, 7400}) out.line(x, top, x, bottomY);
    const std::pair<double, QString> heads[] = {{codeHeadX, codeHead},
                                                {1200, QStringLiteral("Taux TVA")},
                                                {2100, QStringLiteral("Base Taxable")},
                                                {3300, QStringLiteral("Montant TVA")},
                                                {4600, QStringLiteral("Montant TTC")},
                                                {7700, QStringLiteral("NET A PAYER")}};
    for (const auto& [x, s] : heads) text(x, top + 100, s);
    return bottomY;
}

void EditionEngine::barcodeNetToPay(const TotalsInput& in, const Totals& t, double top) {
    // Under the rule of the heads (at top + 300), not across it.
    if (in.exo != 0) text(5900, top + 400, QStringLiteral("Port Exo : ") + fmt_amount(in.exo));
    if (in.acpt != 0) text(5900, top + 600, QStringLiteral("Acompte : ") + fmt_amount(in.acpt));
    bold(true);
    fontSize(9);
    text(7600, top + 600, fmt_amount(t.net) + QStringLiteral("  ") + in.mon);
    if (t.foreign && in.eur > 1 && t.euro) {
        const double x = 9900 - p().textWidth(fmt_no_int(*t.euro));
        text(x, top + 700, QStringLiteral("Soit :     ") + fmt_amount(*t.euro) + QStringLiteral(" Euros"));
    } else if (t.foreign) {
        warnNoEuroRate(in);
    }
    bold(false);
}

void EditionEngine::entete_barre() {
    print::Printer& out = p();
    out.setFontName(kBarcodePageFont);
    out.setFontBold(false);
    fontSize(9);

    if (xpage != 0) {
        // Closing the full page: its number, the amount carried forward, the company footer.
        closeBarcodePage(header().text(QStringLiteral("fac_mon")), profile_.footerTextX);
        footerPicture();
        out.newPage();
    }
    ++xpage;
    if (xent_ == QLatin1String("O") && !imgent_.isNull()) {
        const PictureContext pc{Company{ctx_.codSte, ctx_.nomSte}, option1_, cod1_};
        const QRectF r = clearOfHeaderTexts(profile_.letterheadPlacement(pc, print::Printer::pictureSize(imgent_)));
        out.paintPicture(imgent_, r.x(), r.y(), r.width(), r.height());
    }
    actuel = current().text(QStringLiteral("fac_lg"));
    const EditionRow& h = header();
    const BarcodeGeometry& g = profile_.barcode;
    const bool kj = g.kjAddress && ctx_.codSte == QLatin1String("KJ");
    record_factoring_answer(h);
    headerAddition();

    // Address block: the client's, or the delivery address recorded for the note.
    barcodeAddress(h, kj ? 2300 : 2900, "fac_nom_edt");
    barcodeClientLine(h, g.blockX, kj ? 1200 : 400);
    if (profile_.distributorLines) {
        // Told again on every page, from the client of the document.
        xdistri_ = lookup(QStringLiteral("select clt_fam from strclient where clt_cod = ? order by rowid"),
                          h.text(QStringLiteral("fac_clt")))
                       .toString() == QLatin1String("001");
    }

    // Title: a credit note when the document's total excluding tax is negative.
    const bool credit = credit_;
    QString title;
    if (kindIs({"LIV"})) title = QStringLiteral("BON DE LIVRAISON N° ");
    else if (kindIs({"FAC", "AVO"})) title = credit ? QStringLiteral("AVOIR N° ") : QStringLiteral("FACTURE N° ");
    else if (kindIs({"CSG", "AVG"}))
        title = credit ? QStringLiteral("AVOIR/BON CONSIGNATION N° ") : QStringLiteral("BON DE CONSIGNATION N° ");
    else if (kindIs({"FAH"}))
        title = credit ? QStringLiteral("AVOIR N° ") : QStringLiteral("FACTURE N° ");
    barcodeTitle(h, title, g.blockX);
    const bool orderRow = barcodeOrderLine(h, g.blockX);

    // The lines table.
    const bool zk = ctx_.codSte == QLatin1String("ZK");
    const std::vector<BarcodeHead> heads = {
        {QStringLiteral("Référence"), g.referenceHeadX, 9, true},
        {QStringLiteral("Désignation"), 2000, 9, true},
        {xdistri_ && profile_.distributorLines ? QStringLiteral("Identification") : profile_.identificationHead,
         profile_.identificationHeadX, 9, true},
        {QStringLiteral("Pérempt"), 8000, 9, true},
        {zk ? QStringLiteral("P.U.") : QStringLiteral("P.U. HT"), 8800, 9, true},
        {QStringLiteral("%"), 9600, 9, aig_rem && valued()},
        {zk ? QStringLiteral("Montant") : QStringLiteral("Montant HT"), 9950, 7, true},
        {QStringLiteral("Qté"), 10650, 9, true},
        {g.vatHead, 11100, g.vatHeadSize, true},
    };
    // The table starts under the order line: a delivery note's depot line pushes that line
    // down, and the table with it where its top rule would cross it.
    const double drop = orderRow ? std::max(0.0, Y + 250 - g.frameTop) : 0.0;
    barcodeLinesTable(g.left, g.frameTop + drop, g.headRule + drop, g.right, g.columnRules, heads, g.headsY + drop);
    Y = g.firstLine + drop;
    X = g.left;
    pageTop_ = Y;
}

void EditionEngine::pied_barre() {
    drawColumnRules();
    const BarcodeGeometry& g = profile_.barcode;
    // The closing rule under the lines.
    Y += 200;
    p().line(g.left, Y, g.right, Y);
    const EditionRow& h = header();
    actuel = current().text(QStringLiteral("fac_lg"));
    const bool shortPage = barcode_short_page(ctx_.codSte);
    auto footerText = [&](double y) { barcodeFooterText(profile_.footerTextX, y); };

    if (txtval_ == QLatin1String("N")) {
        Y += 200;
        const QString ship = shippingText(h);
        Y += 450;
        if (!ship.isEmpty()) text(g.unvaluedShippingX, Y, ship);
        barcodePageNumber();
        footerText(14000);
        footerPicture();
        return;  // the next copy's page break ends the page
    }

    const TotalsInput in = totals_input(h);
    const Totals t = compute_totals(in);

    barcodeDiscounts(in, t, g.discountX, 10000);
    barcodePageNumber();

    // Totals box.
    print::Printer& out = p();
    const double top = shortPage ? 12000 : 13200;
    Y = top + 200;
    vat_rows(h, in, t);
    const double boxBottom = barcodeTotalsBox(g.left, top, g.codeHeadX, g.codeHead, Y);
    barcodeNetToPay(in, t, top);

    Y = boxBottom;
    const QString ship = shippingText(h);
    // The rows under the box, and where the company line would follow them; when it would
    // meet the footer picture, the rows move up: the terms right under the box, the shipping
    // line on the terms' row when it fits beside them.
    const bool terms = !kindIs({"LIV"});
    const QString pay = terms ? paymentTerms(h) : QString();
    const QStringList mentions = terms && profile_.legalMentions ? legal_mentions(ctx_.webAddress) : QStringList();
    const bool bank = terms && factoring_company(ctx_.codSte) && bank_references_client(h.text(QStringLiteral("fac_clt")));
    const std::optional<QRectF> picture = footerPictureRect();
    const double lineHeight = companyFooterHeight();
    double payY = terms ? std::max(g.paymentMinY, boxBottom + g.paymentBelowTop - 1200) : boxBottom;
    bool shipBeside = false;
    auto lowestRow = [&] {
        // The last row under the terms: the mentions, then the bank references of their client.
        const double last = payY + 200 * static_cast<double>(mentions.size()) + (bank ? 200 : 0);
        // The shipping line takes a row of its own only when there is one to print.
        return shipBeside || ship.isEmpty() ? last : last + 300;
    };
    auto footerRow = [&] { return std::max(14000.0, lowestRow() + 250); };
    // A company line that would reach the picture stands a row above it (companyFooter): the
    // rows fit when that still leaves it a row under the lowest of them.
    auto meets = [&] {
        return picture && footerRow() + lineHeight > picture->top() &&
               lowestRow() + 200 > picture->top() - companyFooterRows();
    };
    if (terms && meets()) payY = std::min(payY, boxBottom + 100);
    if (terms && meets() && !ship.isEmpty() && g.paymentX + p().textWidth(pay) < 6900) shipBeside = true;
    if (terms && meets()) {
        // Still too low: the terms and the shipping line go to a page of their own, under its
        // number, and the company line keeps its row above the picture on both pages.
        footerText(14000);
        footerPicture();
        termsPage();
        payY = 1600;
        shipBeside = false;
    }
    if (terms) {
        // The payment terms and the mentions run across the page: under the totals box, not
        // over its rows and the net to pay.
        Y = payY;
        text(g.paymentX, Y, pay);
        for (const QString& mention : mentions) {
            Y += 200;
            text(0, Y, mention);
        }
        // The bank references of company ZK for the one client account that pays by them.
        if (bank) {
            text(0, Y + 200, bank_references(ctx_.cheminApp));
            warnFactoringSettings(true);
        }
    }
    if (shipBeside) {
        text(7000, payY, ship);
    } else {
        Y += 300;
        if (!ship.isEmpty()) text(7000, Y, ship);
    }
    // The company footer text at its row unless the totals, terms or shipping line reach it.
    footerText(footerRow());
    footerPicture();

    writeBackTotals(QStringLiteral("strface"), h, in, t);
    out.newPage();
}

void EditionEngine::sous_entete_barre(const QString& nbl) {
    // The sub-header row of the note the line comes from, among the document's own rows only:
    // a line entered on the document itself goes back to its main row and prints nothing.
    int found = -1;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].text(QStringLiteral("fac_blv")) == nbl) {
            found = static_cast<int>(i);
            break;
        }
    if (found < 0) return;
    rs1_ = found;
    if (found == 0) return;
    const EditionRow& s = current();
    const QString mon = s.text(QStringLiteral("fac_mon"));
    QString title = QStringLiteral("Bon de Livraison N° ") + s.text(QStringLiteral("fac_blv")) + QStringLiteral(" du ") +
                    s.text(QStringLiteral("fac_datf"));
    if (s.hasText(QStringLiteral("fac_refc"))) title += QStringLiteral("       Commande : ") + s.text(QStringLiteral("fac_refc"));
    const QString datc = s.text(QStringLiteral("fac_datc"));
    if (has_date(datc)) title += QStringLiteral(" du ") + datc;
    const BarcodeGeometry& g = profile_.barcode;
    // The sub-header runs across the columns: their rules stop above it and go on below it.
    const double bandTop = Y;
    Y += 150;
    text(g.subHeaderX, Y, title);
    if (s.hasText(QStringLiteral("fac_pat"))) {
        Y += 200;
        text(g.subHeaderX, Y, QStringLiteral("Patient : ") + s.text(QStringLiteral("fac_pat")));
    }
    QString ship = shippingText(s);
    if (s.num(QStringLiteral("fac_port")) != 0)
        ship += QStringLiteral(" Port ht: ") + fmt_amount(s.num(QStringLiteral("fac_port"))) + QStringLiteral("  ") + mon;
    if (s.num(QStringLiteral("fac_exo")) != 0)
        ship += QStringLiteral(" Port exo : ") + fmt_amount(s.num(QStringLiteral("fac_exo"))) + QStringLiteral("  ") + mon;
    if (!ship.isEmpty()) {
        Y += 200;
        text(g.subHeaderX, Y, ship);
    }
    Y += 200;
    p().line(g.left, Y, g.right, Y);
    if (columnRules_) columnRules_->gaps.emplace_back(bandTop, Y);
}

}  // namespace kv::editions
