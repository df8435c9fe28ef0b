// The lines of the barcode editions: each line tests the page break with the height of its
// reimbursement codes, is ruled off from the previous line, prints its kind (text, untracked
// article, registered unit) and, beside its text rows, its codes as Code 128 symbols with
// their labels.
#include "editions/barcode_lpp.h"
#include "editions/barcode_page_end.h"
#include "editions/edition_engine.h"
#include "editions/edition_format.h"

#include "platform/barcode/code128.h"
#include "platform/print/printer.h"
#include "shell/QV_imprime.h"

#include <algorithm>
#include <cmath>

namespace kv::editions {

namespace {
constexpr double kBarcodeMaxLg = 11500;  // bottom of the lines area
constexpr double kBarcodeMemoLimit = 11600;
const QString kBarcodeLabelFont = QStringLiteral("Arial Narrow");
constexpr double kCodeColumnRule = 7900;    // right edge of the column of codes
constexpr double kCodeColumnLabels = 5000;  // left edge of the labels under the symbols
constexpr double kCodeSymbolX = 5800;       // left edge of the codes' symbols
}  // namespace

void EditionEngine::edite_ligne_barre() {
    const EditionRow& l = lines_[static_cast<size_t>(rs2_)];
    const BarcodeGeometry& g = profile_.barcode;
    // Where the page ends higher, the lines may stop as much higher (they otherwise ran into
    // the totals box).
    const double rise = g.linesRiseWithPage ? barcode_page_rise(ctx_.codSte) : 0;
    const double maxLg = lineLimit();
    if (Y > maxLg) entete_page();
    fontSize(g.lineStartSize);
    if (Y != pageTop_) {
        Y += 200;
        p().line(g.left, Y, g.right, Y);
    }
    // An invoice or a consignment note reaching the lines of another delivery note prints that
    // note's sub-header first; the sub-header is found among the document's own rows.
    // A credit note of the older window (its kind then reads "AVO" or "AVG") prints none.
    if (kindIs({"FAC", "CSG"}) && !((profile_.olderBarcodePage || !profile_.creditSubHeaders) && credit_) && l.hasText(QStringLiteral("fac_nbl")) && current().hasText(QStringLiteral("fac_blv")) &&
        l.text(QStringLiteral("fac_nbl")) != current().text(QStringLiteral("fac_blv"))) {
        sous_entete_barre(l.text(QStringLiteral("fac_nbl")));
        if (Y > maxLg) entete_page();
    }

    const QString ref = l.text(QStringLiteral("fac_ref"));
    const double qte = l.num(QStringLiteral("fac_qte"));
    const bool registered = l.hasText(QStringLiteral("fac_imm"));
    const QString tip = l.text(QStringLiteral("fac_tip"));
    const bool tipNull = l.isNull(QStringLiteral("fac_tip"));

    auto referenceCell = [&](bool keepSize) {
        fontSize(7);
        QString r = ref;
        if (!l.isNull(QStringLiteral("fac_fref"))) r += l.text(QStringLiteral("fac_fref"));
        columnText(g.refX, r, 0, 5);
        if (!keepSize) fontSize(8);
    };
    auto amounts = [&] {
        if (!valued()) return;
        fontSize(8);
        cell(8800, Y, fmt_amount(l.num(QStringLiteral("fac_px"))));
        if (l.num(QStringLiteral("fac_remx")) != 0) cell(9450, Y, fmt_amount(l.num(QStringLiteral("fac_remx"))));
        cell(profile_.lineAmountX, Y, fmt_amount(l.num(QStringLiteral("fac_ht"))));
        text(profile_.lineVatX, Y, l.text(QStringLiteral("fac_tva")));
    };
    // The codes start on the line's first row; the line ends on the lower of its last text
    // row and the end of its codes.
    auto column = [&](double first, bool print) {
        const double end = Y;
        Y = first;
        if (print && !tip.isEmpty()) codes_lpp(tip);
        Y = std::max(Y, end);
    };

    if (ref == QLatin1String("TX")) {
        Y += 200;
        const QString memo = l.text(QStringLiteral("fac_memo"));
        if (memo.isEmpty() || memo == QLatin1String("VIDE")) {
            std::vector<ColumnPiece> designation;
            if (g.textLinePrefix && !l.isNull(QStringLiteral("fac_id1")))
                designation.push_back({l.text(QStringLiteral("fac_id1")) + QStringLiteral(" - "), {}});
            designation.push_back({l.text(QStringLiteral("fac_li1")), {}});
            columnText(g.textX, designation);
            if (!l.isNull(QStringLiteral("fac_li2"))) columnText(g.sideX, l.text(QStringLiteral("fac_li2")));
            flushRowOverflow();
        } else if (!memo.contains(QLatin1Char('\r'))) {
            text(g.textX, Y, memo);
        } else {
            const QStringList rows = memo_rows(memo);
            for (int i = 0; i < rows.size(); ++i) {
                if (i > 0) Y += 200;
                text(g.textX, Y, rows[i]);
                if (i + 1 < rows.size() && Y > kBarcodeMemoLimit - rise) entete_page();
            }
        }
        return;
    }

    if (!registered && qte != 0) {
        const bool whole = qte == std::floor(qte);
        if (Y + (whole ? hauteur_lpp(tip, tipNull) : 0) > maxLg) entete_page();
        Y += 200;
        const double first = Y;
        referenceCell(g.designationAtReferenceSize);
        columnText(g.textX, l.text(QStringLiteral("fac_li1")));
        fontSize(8);
        if (whole)
            text(10700, Y, fmt_whole(qte));
        else
            text(g.sideX, Y, QStringLiteral("Quantité : ") + fmt_amount(qte));
        amounts();
        xreport += to_cent(l.num(QStringLiteral("fac_ht")));
        const bool ce = ctx_.cnsSte == QLatin1String("O") && l.hasText(QStringLiteral("fac_nho"));
        // The conformity code left of the codes' symbols beside it; longer, on a row of its
        // own under the codes' column.
        const QString ceText = QStringLiteral("Code Ce : ") + l.text(QStringLiteral("fac_nho"));
        const bool ceUnder = ce && whole && !tip.isEmpty() && !fitsBefore(g.sideX, kCodeSymbolX - 40, ceText);
        if (l.hasText(QStringLiteral("fac_li2")) || ce) {
            nextRow();
            if (!l.isNull(QStringLiteral("fac_li2"))) columnText(g.textX, l.text(QStringLiteral("fac_li2")));
            if (ce && !ceUnder) columnText(g.sideX, ceText);
        }
        flushRowOverflow();
        column(first, whole);
        if (ceUnder) {
            Y += 200;
            columnText(g.sideX, ceText);
            flushRowOverflow();
        }
        return;
    }

    // A registered unit, or an empty line (which only takes its row).
    if (Y + hauteur_lpp(tip, tipNull) > maxLg) entete_page();
    Y += 200;
    if (!registered) return;
    const double first = Y;
    columnText(g.textX, l.text(QStringLiteral("fac_li1")));
    if (!l.isNull(QStringLiteral("fac_dpr"))) text(8000, Y, expiry_text(l.text(QStringLiteral("fac_dpr"))));
    text(10700, Y, fmt_whole(qte));
    amounts();
    nextRow();
    referenceCell(false);
    columnText(g.textX, l.text(QStringLiteral("fac_li2")));
    nextRow();
    const QString typ = l.text(QStringLiteral("fac_typ"));
    const QString id1 = l.text(QStringLiteral("fac_id1")), id2 = l.text(QStringLiteral("fac_id2"));
    // The unit's identification in its column: the lot and its serial on one row when they
    // fit, each on a row of its own otherwise.
    std::vector<ColumnPiece> trace;
    if (typ == QLatin1String("G")) {
        trace = {{QStringLiteral("Donneur ") + id1, {}}, {QStringLiteral("Tissu ") + id2, QStringLiteral(" ")}};
    } else {
        const data::LineLot lot = lineLot(l);
        if (typ == QLatin1String("N")) {
            trace = lotPieces(QStringLiteral("Lot : "), lot);
        } else {
            trace = {{QStringLiteral("Lot : ") + lot.lot, {}}};
            if (!lot.serial.isEmpty()) trace.push_back({QStringLiteral("Pièce : ") + lot.serial, QStringLiteral(" -- ")});
        }
        if (ctx_.codSte == QLatin1String("KJ") && l.hasText(QStringLiteral("fac_fref")))
            trace.push_back({QStringLiteral("Imm : ") + l.text(QStringLiteral("fac_fref")), QStringLiteral(" -- ")});
    }
    columnText(g.textX, trace);
    const bool qx = ctx_.codSte == QLatin1String("QX");
    if (!qx && l.hasText(QStringLiteral("fac_nho"))) {
        nextRow();
        columnText(g.textX, QStringLiteral("Homologation : ") + l.text(QStringLiteral("fac_nho")));
    }
    if (!qx && l.hasText(QStringLiteral("fac_ste"))) {
        nextRow();
        columnText(g.textX, QStringLiteral("N° Stérilisation : ") + l.text(QStringLiteral("fac_ste")));
    }
    flushRowOverflow();
    xreport += to_cent(l.num(QStringLiteral("fac_ht")));
    column(first, true);
    // The harvest date of a tissue on a row of its own, under the codes' labels that share
    // its column.
    if (l.hasText(QStringLiteral("fac_pvt"))) {
        Y += 200;
        columnText(g.sideX, QStringLiteral("Date Prélèvement : ") + l.text(QStringLiteral("fac_pvt")));
        flushRowOverflow();
    }
}

double EditionEngine::lineLimit() const {
    if (max_lg_) return *max_lg_;
    const double rise = profile_.barcode.linesRiseWithPage ? barcode_page_rise(ctx_.codSte) : 0;
    return profile_.barcodeMaxLg ? profile_.barcodeMaxLg(Company{ctx_.codSte, ctx_.nomSte})
           : kindIs({"BTR", "BTH"}) ? bottom()
                                    : kBarcodeMaxLg - rise;
}

void EditionEngine::codes_lpp(const QString& tip) {
    if (!lpp_numeric(tip)) {
        text(profile_.barcode.sideX, Y, QStringLiteral("Code TIPS : ") + tip);
        return;
    }
    const QStringList codes = lpp_codes(tip);
    for (int k = 0; k < codes.size(); ++k) {
        if (k > 0) Y += 200;
        const QString& code = codes[k];
        // The label of the first row of strlpp holding the code; a code without a row has none.
        xlib = lookup(QStringLiteral("select lpp_lib from strlpp where lpp_code = ? order by rowid"), code).toString();
        // A complete symbol that scans, where the code's readable text stood; the code in
        // plain characters under its bars.
        barcode::draw_code128(p(), kCodeSymbolX, Y, code, {15, 300, true, 6});
        libelle_lpp();
    }
}

void EditionEngine::libelle_lpp() {
    print::Printer& out = p();
    out.setFontSize(7);
    out.setFontName(kBarcodeLabelFont);
    const double row = Y;
    if (profile_.barcode.fixedLabelBlock) {
        const QStringList rows = lpp_label_rows(xlib);
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].isEmpty()) continue;
            // Placed by its width in the window's face, printed in the label's own.
            const print::FontSpec label = out.font();
            out.setFontName(QStringLiteral("Arial"));
            out.setFontSize(8.25);
            out.setFontBold(false);
            out.setFontItalic(false);
            const double w = out.textWidth(rows[i]);
            out.setFontName(label.name);
            out.setFontSize(label.size);
            out.setFontBold(label.bold);
            out.setFontItalic(label.italic);
            // Where that puts a row across the column's rule, the row ends before the rule,
            // drawn smaller or cut when the column cannot hold it.
            const double x = kCodeColumnLabels + (4350 - w) / 3;
            const double right = kCodeColumnRule - 60;
            if (x + out.textWidth(rows[i]) <= right)
                text(x, row + 500 + 200 * i, rows[i]);
            else
                print_right_within(out, std::min(x, kCodeColumnLabels), right, row + 500 + 200 * i, rows[i]);
        }
        Y = row + 700;
        return;
    }
    // The label stays under the symbols, inside the code column up to its rule at 7900:
    // centred there, a row too wide wrapped at its blanks, a word too wide cut after a hyphen
    // or where the room ends.
    const double left = std::max(profile_.barcode.labelLeft, kCodeColumnLabels), right = kCodeColumnRule;
    const double room = right - left - 100;
    QStringList rows;
    for (const QString& r : lpp_label_rows(xlib)) {
        // A row that fits keeps its text as the label's rows give it.
        if (out.textWidth(r) <= room)
            rows << r;
        else
            rows << wrap_rows(r, room, [&](const QString& t) { return out.textWidth(t); }, true);
    }
    Y += 500;
    double last = Y;
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0) Y += 200;
        if (rows[i].isEmpty()) continue;
        text(left + (right - left - out.textWidth(rows[i])) / 2, Y, rows[i]);
        last = Y;
    }
    // The next symbol at least 100 twips under the label's last row.
    Y = std::max(row + 700, last + out.textHeight() - 100);
}

}  // namespace kv::editions
