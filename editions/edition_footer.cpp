// The end of one printed copy: discount lines, the lines area closed down to its bottom, the
// page number and the company footer, the VAT summary with the net to pay, the payment terms
// and legal mentions, the shipping line, and the write-back of the totals to the header row.
#include "editions/edition_engine.h"
#include "editions/edition_format.h"
#include "editions/variant_profiles.h"

#include "master/vat_rule.h"
#include "platform/print/column_text.h"
#include "platform/print/printer.h"
#include "platform/ui/messages.h"

#include <algorithm>

namespace kv::editions {

void EditionEngine::closeMarksToBottom() {
    const double end = profile_.marksBottom > 0 ? profile_.marksBottom : bottom();
    if (Y >= end) return;
    while (Y < end) {
        marks(Y);
        Y += 100;
    }
    // The marks end at the area's bottom whatever row the last line left them on (lines of
    // two rows end 50 lower than lines of one): the closing rule, the page number and the
    // box stand where the page's layout puts them, so that the box fits under as many lines
    // of one kind as of the other.
    Y = end;
}

void EditionEngine::pageBottom() {
    text(10000, Y, QStringLiteral("Page : ") + QString::number(xpage));
    if (profile_.pageFooterText) companyFooter(2400, profile_.footerTextY);
}

void EditionEngine::companyFooter(double x, double y, double right) {
    if (ctx_.piedSte.isEmpty()) return;
    print::Printer& out = p();
    const double size = out.fontSize();
    const bool wasBold = out.fontBold();
    // One size on every page, whatever the size the page's last text left, and the whole
    // text on the page.
    out.setFontBold(true);
    out.setFontSize(profile_.footerTextSize);
    // Within 12 mm of the paper's edges (the printable area starts 1/8 inch inside them), out
    // of the margin a printer cannot print.
    const double margin = 510;
    const double page = out.scaleWidth() - margin;
    QStringList rows = ctx_.piedSte.split(QLatin1Char('\n'));
    auto widest = [&] {
        double w = 0;
        for (const QString& row : rows) w = std::max(w, out.textWidth(row));
        return w;
    };
    if (right > 0 && right < page && x + widest() > right) {
        // A text printed beside it on the right (the amount carried forward): the footer
        // wraps at its blanks within the room left of that text.
        QStringList wrapped;
        for (const QString& row : rows) wrapped << wrap_rows(row, right - x, [&](const QString& t) { return out.textWidth(t); });
        rows = wrapped;
    }
    // Otherwise moved to the left as far as it needs; smaller only when the width of the
    // page does not hold it.
    const double left = print::fit_in_page(out, x, rows, margin);
    // Above the footer picture, never under it: rows that would reach the picture go up, the
    // last of them a row (200) above its top as the rows of the page stand one under another.
    if (const auto picture = footerPictureRect()) {
        const double height = 200 * static_cast<double>(rows.size() - 1) + out.textHeight();
        const QRectF band(left, y, widest(), height);
        if (band.bottom() > picture->top() && band.top() < picture->bottom() && band.right() > picture->left() &&
            band.left() < picture->right())
            y = picture->top() - 200 * static_cast<double>(rows.size());
    }
    for (int i = 0; i < rows.size(); ++i) text(left, y + 200 * i, rows[i]);
    out.setFontSize(size);
    out.setFontBold(wasBold);
}

double EditionEngine::companyFooterHeight() {
    if (ctx_.piedSte.isEmpty()) return 0;
    print::Printer& out = p();
    const double size = out.fontSize();
    const bool wasBold = out.fontBold();
    out.setFontBold(true);
    out.setFontSize(profile_.footerTextSize);
    const double height = out.textHeight(ctx_.piedSte);
    out.setFontSize(size);
    out.setFontBold(wasBold);
    return height;
}

double EditionEngine::vatRate(int code, const QString& date) const {
    if (code == 0) return 0;
    const QString c = QString::number(code);
    if (code == 2 && profile_.vatCode2Before2014 && master::document_year(date) < 2014) return 19.6;
    const QVariant v = lookup(QStringLiteral("select par1_tx from strparfac where par1_cde = ? order by rowid"), c);
    // A code without its row takes the legal rate of the document's year, as the lines did.
    const std::optional<double> row = v.isValid() ? std::optional<double>(v.isNull() ? 0.0 : v.toDouble()) : std::nullopt;
    return master::line_vat_rate(row, date, ctx_.codSte);
}

// What the totals of the document in hand are computed from: its lines' sums and its header.
TotalsInput EditionEngine::totals_input(const EditionRow& h) const {
    const QString date = h.text(QStringLiteral("fac_datf"));
    TotalsInput in;
    in.mht = mht;
    in.ttc = ttc;
    for (int k = 1; k < 4; ++k) in.rate[static_cast<size_t>(k)] = vatRate(k, date);
    in.rem = h.num(QStringLiteral("fac_rem"));
    in.esc = h.num(QStringLiteral("fac_esc"));
    in.port = h.num(QStringLiteral("fac_port"));
    in.exo = h.num(QStringLiteral("fac_exo"));
    in.acpt = h.num(QStringLiteral("fac_acpt"));
    in.mon = h.text(QStringLiteral("fac_mon"));
    in.eur = h.num(QStringLiteral("fac_eur"));
    return in;
}

// The rows of the VAT box from Y down: one per rate with a base, carriage, "FRANCO".
void EditionEngine::vat_rows(const EditionRow& h, const TotalsInput& in, const Totals& t) {
    auto row = [&](const QString& code, double rate, double base, double tva, double ttcv) {
        Y += 200;
        text(profile_.vatCodeX, Y, code);
        text(1300, Y, fmt_amount(rate));
        text(2300, Y, fmt_amount(base));
        text(3500, Y, fmt_amount(tva));
        text(4800, Y, fmt_amount(ttcv));
    };
    if (t.base[0] != 0) row(QStringLiteral("0"), 0, t.base[0], t.tva[0], t.ttc[0]);
    for (int k = 1; k < 4; ++k)
        if (t.base[static_cast<size_t>(k)] != 0)
            row(QString::number(k), in.rate[static_cast<size_t>(k)], t.base[static_cast<size_t>(k)],
                t.tva[static_cast<size_t>(k)], t.ttc[static_cast<size_t>(k)]);
    if (t.tvap != 0) row(QStringLiteral("PORT:"), in.rate[2], in.port, t.tvap, t.ttcp);
    if (h.text(QStringLiteral("fac_fco")) == QLatin1String("O")) {
        Y += 200;
        // In the code column when it holds the word, else in the rate column, which that row
        // leaves empty: never across the column's rule.
        const QString franco = QStringLiteral("FRANCO");
        const bool fits = profile_.vatCodeX + p().textWidth(franco) <= profile_.vatCodeColumnEnd - 40;
        text(fits ? profile_.vatCodeX : 1300, Y, franco);
    }
}

void EditionEngine::pied_document() {
    if (profile_.olderBarcodePage) {
        pied_barre_ancien();
        return;
    }
    if (profile_.barcodePage) {
        pied_barre();
        return;
    }
    const EditionRow& h = header();
    actuel = current().text(QStringLiteral("fac_lg"));
    if (!valued()) {
        Y -= 100;
        closeMarksToBottom();
        Y += 200;
        trace_colonnes();
        rule(Y);
        Y += 200;
        const QString ship = shippingText(h);
        Y += 450;
        if (!ship.isEmpty()) text(1200, Y, ship);
        pageBottom();
        if (profile_.unvaluedEnd) printItems(profile_.unvaluedEnd(pageContext(Y)).items);
        return;
    }

    const TotalsInput in = totals_input(h);
    const Totals t = compute_totals(in);
    if (profile_.lowLinesGap > 0 && Y > bottom()) Y += profile_.lowLinesGap;

    if (in.rem != 0) {
        Y += 200;
        trace_colonnes();
        fontSize(8);
        text(1200, Y, QStringLiteral("REMISE/MONTANT HT : ") + fmt_amount(in.rem) + QLatin1Char('%'));
        cell(profile_.discountAmountX, Y, QStringLiteral("- ") + fmt_amount(t.remAmount));
    }
    if (in.esc != 0) {
        Y += 200;
        trace_colonnes();
        fontSize(8);
        text(1200, Y, QStringLiteral("ESCOMPTE : ") + fmt_amount(in.esc) + QLatin1Char('%'));
        cell(profile_.discountAmountX, Y, QStringLiteral("- ") + fmt_amount(t.escAmount));
    }
    Y -= 100;
    closeMarksToBottom();
    // The rows of the VAT box: a rate with a base, the carriage, "FRANCO". A box whose last row
    // must stay clear of what follows it (the terms and the company line of a low box) rises
    // by the rows it holds past its own four.
    int boxRows = (t.tvap != 0 ? 1 : 0) + (h.text(QStringLiteral("fac_fco")) == QLatin1String("O") ? 1 : 0);
    for (size_t k = 0; k < 4; ++k) boxRows += t.base[k] != 0 ? 1 : 0;
    const auto boxTop = [&](double y) {
        const double top = profile_.vatBoxTop ? profile_.vatBoxTop(y) : 12000;
        return profile_.boxLowestRow > 0 ? std::min(top, profile_.boxLowestRow - 500 - 200.0 * boxRows) : top;
    };
    // The page number stands right of the box, on the row under the closing rule: a box risen
    // by its rows still fits below the lines when it starts on that row or lower.
    const double closingRule = Y + profile_.closingRuleGap;
    const double numberRow = closingRule + 200;
    if (profile_.summaryOverflow > 0 &&
        (numberRow > profile_.summaryOverflow || (profile_.boxLowestRow > 0 && boxTop(numberRow) < numberRow))) {
        // Lines that ended too low, or a box risen into them, leave no room for the summary:
        // the page is closed as any full page, its rule and number printed once, and the
        // summary goes to a page of its own under the head of the next.
        entete_page();
        // The company line stands on the summary's page as on every page.
        if (profile_.pageFooterText) companyFooter(2400, profile_.footerTextY);
        // The box in the size the lines leave, as on the page where they end: its rules keep
        // their length and their strokes their place.
        fontSize(8);
        // The page of its own carries its number right of the box's top, as the page of lines
        // carries it right of the box under its closing rule.
        text(10000, boxTop(Y), QStringLiteral("Page : ") + QString::number(xpage));
    } else {
        Y += profile_.closingRuleGap;
        rule(Y);
        trace_colonnes();
        Y += 200;
        pageBottom();
        if (profile_.tableClosed) {
            const PageAddition a = profile_.tableClosed(pageContext(Y));
            printItems(a.items);
            Y = a.y;
        }
    }

    // VAT summary frame, 12000 on the standard page.
    const double B = boxTop(Y);
    const double shift = B - 12000;
    // The box's rules run to its last column mark at 8700 (117 underscores stop short of it).
    QString rule117(117, QLatin1Char('_'));
    while (p().textWidth(rule117) < 8700 + p().textWidth(QStringLiteral("|"))) rule117 += QLatin1Char('_');
    text(0, B, rule117);
    const std::pair<double, const char*> heads[] = {{100, "Code TVA"},     {1100, "Taux TVA"},    {2100, "Base Taxable"},
                                                    {3300, "Montant TVA"}, {4600, "Montant TTC"}, {7500, "NET A PAYER"}};
    for (const auto& [x, s] : heads) text(x, B + 300, QString::fromUtf8(s));
    text(0, B + 500, rule117);

    Y = B + 500;
    vat_rows(h, in, t);
    // The box closes under its last row: four rows fit the standard box, the carriage and
    // "FRANCO" rows of a document with every VAT code make it longer.
    const double boxEnd = std::max(B + 1350, Y + 50);
    // The closing rule drawn a little higher than the box's end, under the last row's letters,
    // so that its stroke stays clear of the terms' first row; the strokes of the marks end on
    // it, not in the row under it.
    text(0, boxEnd - 30, rule117);
    for (double y = B + 150; y <= boxEnd; y += 150)
        for (double x : {0, 1000, 2000, 3200, 4500, 5800, 7400, 8700}) text(x, std::min(y, boxEnd - 50), QStringLiteral("|"));
    const double exoY = B + profile_.boxOffsets[0], acptY = B + profile_.boxOffsets[1], netY = B + profile_.boxOffsets[2];
    if (in.exo != 0) text(5900, exoY, QStringLiteral("Port Exo : ") + fmt_amount(in.exo));
    if (in.acpt != 0) text(5900, acptY, QStringLiteral("Acompte : ") + fmt_amount(in.acpt));
    bold(true);
    fontSize(9);
    text(7600, netY, fmt_amount(t.net) + profile_.netGap + (profile_.netCurrency.isEmpty() ? in.mon : profile_.netCurrency));
    std::optional<double> euro = t.euro;
    if (profile_.euroAmount) euro = profile_.euroAmount(t.net, pageContext(netY));
    if (!profile_.euroAmount && t.foreign && !t.euro) warnNoEuroRate(in);
    if (euro) {
        const double x = 9900 - p().textWidth(profile_.euroWidthLeadingZero ? fmt_amount(*euro) : fmt_no_int(*euro));
        text(x, netY, QStringLiteral("Soit :     ") + fmt_amount(*euro) + QStringLiteral(" Euros"));
    }
    bold(false);

    // The payment terms, the mentions and the shipping line under the box, never over its
    // rows; on a page of their own when they would reach the footer.
    const bool terms = !kindIs({"LIV", "LIH"});
    const bool mentions = profile_.legalMentions && terms;
    const QString ship = shippingText(h);
    const std::vector<PrintItem> addition =
        terms && profile_.paymentAddition ? profile_.paymentAddition(pageContext(0)).items : std::vector<PrintItem>{};
    double payY = std::max(profile_.paymentY + shift, boxEnd + 150);
    double lowest = payY;
    if (mentions) lowest = payY + 200 * static_cast<double>(legal_mentions(ctx_.webAddress).size());
    for (const PrintItem& it : addition) lowest = std::max(lowest, payY + it.y);
    if (!terms && profile_.legalMentions && !ship.isEmpty()) lowest = payY + 200;
    // The rows end a row above the company line, which stands above the footer picture.
    double termsBottom = profile_.termsBottom;
    if (const auto picture = footerPictureRect(); picture && profile_.pageFooterText && !ctx_.piedSte.isEmpty() &&
                                                  profile_.footerTextY + companyFooterHeight() > picture->top() &&
                                                  profile_.footerTextY < picture->bottom())
        termsBottom = std::min(termsBottom, picture->top() - companyFooterRows() - 200);
    if (profile_.termsDownToFooter) {
        // The rows may reach down to what stands under them: the footer picture, or the
        // printable page's margin; the lowest row's top stands a row's height above it.
        const double under = footerPictureRect() ? footerPictureRect()->top() : p().scaleHeight() - 510;
        termsBottom = under - p().textHeight() - 20;
    }
    if ((terms || !ship.isEmpty()) && lowest > termsBottom) {
        termsPage();
        if (profile_.pageFooterText) companyFooter(2400, profile_.footerTextY);
        payY = 1600;
    }
    if (terms) {
        text(0, payY, paymentTerms(h));
        std::vector<PrintItem> placed = addition;
        for (PrintItem& it : placed) it.y += payY;
        printItems(placed);
        if (profile_.factoringAnswer && !placed.empty()) warnFactoringSettings(true);
        if (mentions) {
            double y = payY + 200;
            for (const QString& mention : legal_mentions(ctx_.webAddress)) {
                text(0, y, mention);
                y += 200;
            }
        }
    }
    // The first legal mention runs across the whole row under the terms: the shipping line
    // then takes the free end of the payment terms' row instead of printing over the mention.
    const double shipY = mentions || !profile_.legalMentions ? payY : payY + 200;
    if (!ship.isEmpty()) text(7000, shipY, ship);

    writeBackTotals(headerTable_, h, in, t);
    // The typed rate is recorded as every document records its rate: units of the currency
    // for one euro, times 100000, so that a reprint converts the same way.
    if (writeBacks_ && profile_.writeEuroRate && choices_.euroRate > 0)
        Db1.execute(QStringLiteral("update %1 set fac_eur = ? where rowid = ?").arg(headerTable_),
                    {swiss_units_per_euro(choices_.euroRate) * 100000.0, h.rowid});
}

QString EditionEngine::paymentTerms(const EditionRow& h) const {
    QString pay = QStringLiteral("Mode de Règlement : ");
    if (h.hasText(QStringLiteral("fac_rglt"))) {
        const QVariant lib = lookup(QStringLiteral("select lib_rglt from strparrgt where cde_rglt = ? order by rowid"),
                                    h.text(QStringLiteral("fac_rglt")));
        if (!lib.isNull()) pay += lib.toString();
    }
    const QString ech = h.text(QStringLiteral("fac_ech"));
    if (has_date(ech)) pay += QStringLiteral(" - Echéance : ") + ech;
    return pay;
}

void EditionEngine::warnNoEuroRate(const TotalsInput& in) {
    if (euroWarned_.contains(num_doc)) return;
    // No division by a missing rate: the copy is printed without its euro amount.
    euroWarned_.insert(num_doc);
    ui::inform(QStringLiteral("Le document N° %1 est en %2 sans taux de conversion : son montant en euros "
                              "n'est pas imprimé.")
                   .arg(num_doc, in.mon));
}

void EditionEngine::writeBackTotals(const QString& table, const EditionRow& h, const TotalsInput& in, const Totals& t) {
    // The totals of the copy go back to the document's header row. A row that already holds
    // them (the copies after the first, a document printed again) is not written again, so
    // that a run of many copies does not commit the same row over and over.
    if (!writeBacks_) return;  // a run that only lays pages out writes nothing
    const QVariantList values{to_cent(t.tva[1]), to_cent(t.tva[2]), to_cent(t.tva[3]), to_cent(t.tvap),
                              in.esc != 0 ? QVariant(t.escAmount) : QVariant(QMetaType(QMetaType::Double)), t.netHt,
                              to_cent(t.totTtc)};
    if (profile_.writeBacksAtEnd) {
        // The last copy's totals are those kept: every copy prints the same.
        for (PendingTotals& p : pendingTotals_)
            if (p.table == table && p.rowid == h.rowid) {
                p.values = values;
                return;
            }
        pendingTotals_.push_back({table, h.rowid, values});
        return;
    }
    QVariantList params = values;
    params << h.rowid << values;
    Db1.execute(QStringLiteral("update %1 set fac_tv1 = ?, fac_tv2 = ?, fac_tv3 = ?, fac_tvp = ?, fac_mes = ?, "
                               "fac_ht = ?, fac_ttc = ? where rowid = ? and not (fac_tv1 is ? and fac_tv2 is ? and "
                               "fac_tv3 is ? and fac_tvp is ? and fac_mes is ? and fac_ht is ? and fac_ttc is ?)")
                    .arg(table),
                params);
}

void EditionEngine::writePendingTotals() {
    if (pendingTotals_.empty()) return;
    const std::vector<PendingTotals> pending = std::move(pendingTotals_);
    pendingTotals_.clear();
    db::in_transaction(Db1, [&] {
        for (const PendingTotals& p : pending) {
            QVariantList params = p.values;
            params << p.rowid << p.values;
            Db1.execute(QStringLiteral("update %1 set fac_tv1 = ?, fac_tv2 = ?, fac_tv3 = ?, fac_tvp = ?, fac_mes = ?, "
                                       "fac_ht = ?, fac_ttc = ? where rowid = ? and not (fac_tv1 is ? and fac_tv2 is ? and "
                                       "fac_tv3 is ? and fac_tvp is ? and fac_mes is ? and fac_ht is ? and fac_ttc is ?)")
                            .arg(p.table),
                        params);
        }
    });
}

}  // namespace kv::editions

namespace kv::editions {

double EditionEngine::companyFooterRows() const {
    if (ctx_.piedSte.isEmpty()) return 0;
    return 200 * static_cast<double>(ctx_.piedSte.split(QLatin1Char('\n')).size());
}

}  // namespace kv::editions
