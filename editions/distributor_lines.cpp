// The lines of a distributor client on the postal invoice: text only, the reimbursement codes
// written out after "LPP : " instead of drawn as barcodes, on the page and with the rules and
// sub-headers of the barcode lines.
#include "editions/barcode_page_end.h"
#include "editions/edition_engine.h"
#include "editions/edition_format.h"

#include "platform/print/printer.h"

#include <cmath>

namespace kv::editions {

namespace {
// Added to Y before the rule is drawn. With the 200 that each text row then adds, a line starting
// from Y = 5000 without a sub-header has its rule at 5350 and its reference row at 5550.
constexpr double kDistriRuleGap = 350;  // between two lines, where the rule is drawn
constexpr double kDistriMemoLimit = 11600;
constexpr double kDistriTransferMemoLimit = 13000;
}  // namespace

// Prints the line at rs2_, called by edite_document for each line in turn. Y is left on the last
// row printed, and the next call starts from there. Only the running xreport is added to here; the
// VAT sums are the caller's work after the return.
void EditionEngine::ligne_distri() {
    const EditionRow& l = lines_[static_cast<size_t>(rs2_)];
    const BarcodeGeometry& g = profile_.barcode;
    // Used only to shorten the memo limits below: a rise of 300 would bring 11600 down to 11300.
    const double rise = g.linesRiseWithPage ? barcode_page_rise(ctx_.codSte) : 0;
    if (Y > lineLimit()) entete_page();
    fontSize(7);
    // The first line of a page has no line above it to be separated from, so it gets neither gap
    // nor rule.
    if (Y != pageTop_) {
        Y += kDistriRuleGap;
        p().line(g.left, Y, g.right, Y);
    }
    fontSize(8);
    // A sub-header is due when the line's fac_nbl differs from the fac_blv of the header row at
    // rs1_. Both must hold text, and a credit note gets one only if the profile allows it.
    if (kindIs({"CSG", "FAC", "FAH"}) && !(!profile_.creditSubHeaders && credit_) && l.hasText(QStringLiteral("fac_nbl")) &&
        current().hasText(QStringLiteral("fac_blv")) &&
        l.text(QStringLiteral("fac_nbl")) != current().text(QStringLiteral("fac_blv"))) {
        entete_bl(l.text(QStringLiteral("fac_nbl")));
        if (Y > lineLimit()) entete_page();
    }

    const QString ref = l.text(QStringLiteral("fac_ref"));
    // A text line returns before any amount or xreport, in step with counted_line, which keeps TX
    // out of the totals.
    if (ref == QLatin1String("TX")) {
        Y += 200;
        const QString memo = l.text(QStringLiteral("fac_memo"));
        const QString trimmed = memo.trimmed();
        if (trimmed.isEmpty() || trimmed == QLatin1String("VIDE")) {
            text(g.textX, Y, l.text(QStringLiteral("fac_li1")));
            if (!l.isNull(QStringLiteral("fac_li2"))) text(g.sideX, Y, l.text(QStringLiteral("fac_li2")));
            return;
        }
        if (!memo.contains(QLatin1Char('\r'))) {
            text(g.textX, Y, memo);
            return;
        }
        const QStringList rows = memo_rows(memo);
        for (int i = 0; i < rows.size(); ++i) {
            if (i > 0) Y += 200;
            text(g.textX, Y, rows[i]);
            // The limit is tested only when another row follows, so a memo ending at the bottom
            // does not open a page for nothing.
            if (i + 1 < rows.size()) {
                // The text's rows break against a lower bottom, which stays for the run.
                max_lg_ = (kindIs({"BTH", "BTR"}) ? kDistriTransferMemoLimit : kDistriMemoLimit) - rise;
                if (Y > *max_lg_) entete_page();
            }
        }
        return;
    }

    const double qte = l.num(QStringLiteral("fac_qte"));
    const bool registered = l.hasText(QStringLiteral("fac_imm"));
    // With neither a quantity nor fac_imm the line stops here, the same test as counted_line. A
    // line with fac_imm goes on even at quantity 0.
    const bool untracked = qte != 0 && !registered;
    if (!untracked && !registered) return;  // a line of no quantity: its rule only

    const bool order = kindIs({"CDE"});
    const QString tip = l.text(QStringLiteral("fac_tip"));
    // Must run before the other cells of the line: it moves Y down to the row they share.
    auto reference = [&] {
        Y += 200;
        fontSize(7);
        QString r = ref;
        if (ctx_.codSte != QLatin1String("ZK") && !l.isNull(QStringLiteral("fac_fref"))) r += l.text(QStringLiteral("fac_fref"));
        text(g.refX, Y, r);
        fontSize(8);
        text(g.textX, Y, l.text(QStringLiteral("fac_li1")));
    };
    auto quantities = [&] {
        if (order) {
            text(8200, Y, fmt_whole(qte));
            text(10700, Y, fmt_whole(l.num(QStringLiteral("fac_ral"))));
        } else {
            text(10700, Y, fmt_whole(qte));
        }
    };
    // An unvalued copy leaves these cells blank, yet the callers still add fac_ht to xreport.
    auto amounts = [&] {
        if (!valued()) return;
        cell(8800, Y, fmt_amount(l.num(QStringLiteral("fac_px"))));
        if (l.num(QStringLiteral("fac_remx")) != 0) cell(9450, Y, fmt_amount(l.num(QStringLiteral("fac_remx"))));
        cell(profile_.lineAmountX, Y, fmt_amount(l.num(QStringLiteral("fac_ht"))));
        text(profile_.lineVatX, Y, l.text(QStringLiteral("fac_tva")));
    };

    reference();
    if (untracked) {
        // A quantity of 3 goes in the quantity column. One of 2.5 is written out at sideX instead,
        // the place of the reimbursement code, which is then left out.
        const bool whole = qte == std::floor(qte);
        if (!tip.isEmpty() && whole) text(g.sideX, Y, reimbursement_text(tip));
        if (whole)
            quantities();
        else
            text(g.sideX, Y, QStringLiteral("Quantité : ") + fmt_amount(qte));
        amounts();
        xreport += to_cent(l.num(QStringLiteral("fac_ht")));
        const bool ce = ctx_.cnsSte == QLatin1String("O") && l.hasText(QStringLiteral("fac_nho"));
        // The second row is taken only when there is something to put on it, so a plain line stays
        // one row high.
        if (l.hasText(QStringLiteral("fac_li2")) || ce) {
            Y += 200;
            if (!l.isNull(QStringLiteral("fac_li2"))) text(1200, Y, l.text(QStringLiteral("fac_li2")));
            if (ce) text(4800, Y, QStringLiteral("Code Ce : ") + l.text(QStringLiteral("fac_nho")));
        }
        return;
    }

    // A registered unit: its identification beside the designation, its codes on the second row.
    const QString typ = l.text(QStringLiteral("fac_typ"));
    const QString id1 = l.text(QStringLiteral("fac_id1")), id2 = l.text(QStringLiteral("fac_id2"));
    // Inside its column, the lot whole and its serial apart; what the row does not hold goes on
    // the rows under it.
    if (typ == QLatin1String("G")) {
        columnText(g.sideX, {{QStringLiteral("Donneur ") + id1, {}}, {QStringLiteral("Tissu ") + id2, QStringLiteral(" ")}});
    } else if (typ == QLatin1String("N")) {
        columnText(g.sideX, lotPieces(QStringLiteral("Lot N° : "), lineLot(l)));
    } else {
        const data::LineLot lot = lineLot(l);
        // When a serial follows, the lot's column ends kColumnGap before 7100, where the serial
        // begins.
        columnText(g.sideX, QStringLiteral("Lot N° : ") + lot.lot, lot.serial.isEmpty() ? 0 : 7100 - print::kColumnGap, 5);
        if (!lot.serial.isEmpty()) columnText(7100, QStringLiteral("Pièce : ") + lot.serial);
    }
    if (order) {
        quantities();
    } else {
        // Orders have no expiry date here: at 8000 it would run into their first quantity, printed
        // at 8200.
        if (!l.isNull(QStringLiteral("fac_dpr"))) text(8000, Y, expiry_text(l.text(QStringLiteral("fac_dpr"))));
        text(10700, Y, fmt_whole(qte));
    }
    amounts();
    xreport += to_cent(l.num(QStringLiteral("fac_ht")));
    // Comes after the amounts, which belong on the first row, and before Y moves on to the row of
    // fac_li2.
    flushRowOverflow();
    Y += 200;
    text(g.textX, Y, l.text(QStringLiteral("fac_li2")));
    if (!tip.isEmpty()) text(g.sideX, Y, reimbursement_text(tip));
    if (l.hasText(QStringLiteral("fac_pvt"))) {
        Y += 200;
        text(g.sideX, Y, QStringLiteral("Date Prélèvement : ") + l.text(QStringLiteral("fac_pvt")));
    }
}

}  // namespace kv::editions
