// The printed lines of a document: text lines, article lines without and with a registration
// number (lot, expiry, reimbursement codes), the price columns, the amount carried forward,
// and the recap by reference of consecutive unit lines.
#include "editions/edition_engine.h"
#include "editions/edition_format.h"

#include "platform/print/printer.h"

#include <cmath>

namespace kv::editions {

void EditionEngine::printReferenceCell(const EditionRow& l) {
    fontSize(7);
    QString ref = l.text(QStringLiteral("fac_ref"));
    if (ctx_.codSte != QLatin1String("ZK") && !l.isNull(QStringLiteral("fac_fref"))) ref += l.text(QStringLiteral("fac_fref"));
    text(100, Y, ref);
    fontSize(8);
}

void EditionEngine::printPriceColumns(const EditionRow& l) {
    if (!valued()) return;
    text(8800, Y, fmt_amount(l.num(QStringLiteral("fac_px"))));
    if (l.num(QStringLiteral("fac_remx")) != 0) text(9450, Y, fmt_amount(l.num(QStringLiteral("fac_remx"))));
    text(profile_.lineAmountX, Y, fmt_amount(l.num(QStringLiteral("fac_ht"))));
    text(profile_.lineVatX, Y, l.text(QStringLiteral("fac_tva")));
}

void EditionEngine::ligne_document() {
    const EditionRow& l = lines_[static_cast<size_t>(rs2_)];
    fontSize(8);
    if (kindIs({"CSG", "FAC", "FAH"}) && l.hasText(QStringLiteral("fac_nbl")) &&
        current().hasText(QStringLiteral("fac_blv")) &&
        l.text(QStringLiteral("fac_nbl")) != current().text(QStringLiteral("fac_blv")))
        sous_entete(l.text(QStringLiteral("fac_nbl")));

    const QString ref = l.text(QStringLiteral("fac_ref"));
    const double qte = l.num(QStringLiteral("fac_qte"));
    const bool registered = l.hasText(QStringLiteral("fac_imm"));
    const bool cde = kindIs({"CDE"});
    const bool textLine = ref == QLatin1String("TX");
    const bool plain = !textLine && qte != 0 && !registered;

    if (textLine || plain) {
        // A text line or an article without registration: printed in full, never grouped.
        if (recap_) ligne_recap();
        Y += 200;
        trace_colonnes();
        edt_qte = 0;
    }

    if (textLine) {
        const QString memo = l.text(QStringLiteral("fac_memo"));
        const QString trimmed = memo.trimmed();
        if (trimmed.isEmpty() || trimmed == QLatin1String("VIDE")) {
            const QString label = l.isNull(QStringLiteral("fac_id1"))
                                      ? l.text(QStringLiteral("fac_li1"))
                                      : l.text(QStringLiteral("fac_id1")) + QStringLiteral(" - ") + l.text(QStringLiteral("fac_li1"));
            text(1200, Y, label);
            if (!l.isNull(QStringLiteral("fac_li2"))) text(4800, Y, l.text(QStringLiteral("fac_li2")));
        } else if (!memo.contains(QLatin1Char('\r'))) {
            text(1200, Y, memo);
        } else {
            const QStringList rows = memo_rows(memo);
            const double limit = kindIs({"BTR", "BTH"}) ? 13000 : 11600;
            for (int i = 0; i < rows.size(); ++i) {
                if (i > 0) Y += 200;
                text(1200, Y, rows[i]);
                const double printed = Y;
                trace_colonnes();
                if (i + 1 < rows.size() && printed > limit) entete_page();
            }
        }
    } else if (plain) {
        printReferenceCell(l);
        text(1200, Y, l.text(QStringLiteral("fac_li1")));
        const bool whole = qte == std::floor(qte);
        if (whole && l.hasText(QStringLiteral("fac_tip"))) text(4800, Y, reimbursement_text(l.text(QStringLiteral("fac_tip"))));
        if (whole && cde) {
            text(8200, Y, fmt_whole(qte));
            text(10700, Y, fmt_whole(l.num(QStringLiteral("fac_ral"))));
        } else if (whole) {
            text(10700, Y, fmt_whole(qte));
        } else {
            text(4800, Y, QStringLiteral("Quantité : ") + fmt_amount(qte));
        }
        printPriceColumns(l);
        xreport += to_cent(l.num(QStringLiteral("fac_ht")));
        const bool ce = ctx_.cnsSte == QLatin1String("O") && l.hasText(QStringLiteral("fac_nho"));
        if (l.hasText(QStringLiteral("fac_li2")) || ce) {
            Y += 200;
            trace_colonnes();
            if (!l.isNull(QStringLiteral("fac_li2"))) text(1200, Y, l.text(QStringLiteral("fac_li2")));
            if (ce) text(4800, Y, QStringLiteral("Code Ce : ") + l.text(QStringLiteral("fac_nho")));
        }
    } else if (registered) {
        if (recap_) {
            const bool amounts = !l.isNull(QStringLiteral("fac_px")) && !l.isNull(QStringLiteral("fac_remx")) &&
                                 !l.isNull(QStringLiteral("fac_ht"));
            if (amounts && ref == edt_ref && l.num(QStringLiteral("fac_px")) == edt_px &&
                l.num(QStringLiteral("fac_remx")) == edt_remx && l.num(QStringLiteral("fac_ht")) == edt_ht) {
                edt_qte += qte;
                edt_sum += l.num(QStringLiteral("fac_ht"));
            } else {
                ligne_recap();
            }
            return;
        }
        Y += 200;
        trace_colonnes();
        printReferenceCell(l);
        text(1200, Y, l.text(QStringLiteral("fac_li1")));
        const QString typ = l.text(QStringLiteral("fac_typ"));
        const QString id1 = l.text(QStringLiteral("fac_id1")), id2 = l.text(QStringLiteral("fac_id2"));
        if (typ == QLatin1String("G")) {
            text(4800, Y, QStringLiteral("Donneur ") + id1 + QStringLiteral(" Tissu ") + id2);
        } else if (typ == QLatin1String("N")) {
            text(4800, Y, QStringLiteral("Lot N° : ") + id1 + id2);
        } else {
            text(4800, Y, QStringLiteral("Lot N° : ") + id1);
            if (!id2.isEmpty()) text(6800, Y, QStringLiteral("Pièce : ") + id2);
        }
        if (cde) {
            text(8200, Y, fmt_whole(qte));
            text(10700, Y, fmt_whole(l.num(QStringLiteral("fac_ral"))));
        } else {
            if (!l.isNull(QStringLiteral("fac_dpr"))) text(8000, Y, expiry_text(l.text(QStringLiteral("fac_dpr"))));
            text(10700, Y, fmt_whole(qte));
        }
        printPriceColumns(l);
        xreport += to_cent(l.num(QStringLiteral("fac_ht")));
        Y += 200;
        trace_colonnes();
        text(1200, Y, l.text(QStringLiteral("fac_li2")));
        if (l.hasText(QStringLiteral("fac_tip"))) text(4800, Y, reimbursement_text(l.text(QStringLiteral("fac_tip"))));
        if (l.hasText(QStringLiteral("fac_pvt"))) {
            Y += 200;
            trace_colonnes();
            text(4800, Y, QStringLiteral("Date Prélèvement : ") + l.text(QStringLiteral("fac_pvt")));
        }
    }
    fin_de_page();
}

void EditionEngine::startGroup(const EditionRow& l) {
    edt_qte = edt_px = edt_remx = edt_ht = edt_sum = 0;
    edt_li1.clear();
    edt_li2.clear();
    edt_tva.clear();
    edt_ref = l.text(QStringLiteral("fac_ref"));
    edt_li1 = l.text(QStringLiteral("fac_li1"));
    edt_li2 = l.text(QStringLiteral("fac_li2"));
    edt_px = l.num(QStringLiteral("fac_px"));
    edt_remx = l.num(QStringLiteral("fac_remx"));
    edt_ht = l.num(QStringLiteral("fac_ht"));
    edt_tva = l.text(QStringLiteral("fac_tva"));
    edt_qte = l.num(QStringLiteral("fac_qte"));
    edt_sum = edt_ht;
}

void EditionEngine::ligne_recap() {
    if (edt_qte != 0) {
        Y += 200;
        trace_colonnes();
        fontSize(8);
        text(100, Y, edt_ref);
        text(1200, Y, edt_li1);
        text(10650, Y, fmt_whole(edt_qte));
        // The group's amount is the sum of its lines' amounts.
        const double amount = edt_sum;
        if (valued()) {
            text(8800, Y, fmt_amount(edt_px));
            if (edt_remx != 0) text(9450, Y, fmt_amount(edt_remx));
            text(9950, Y, fmt_amount(ctx_.codSte == QLatin1String("QX") ? edt_ht : amount));
            text(profile_.recapVatX, Y, edt_tva);
        }
        xreport += to_cent(amount);
        if (!edt_li2.isEmpty()) {
            Y += 200;
            trace_colonnes();
            text(1200, Y, edt_li2);
        }
        fin_de_page();
    }
    if (rs2_ >= static_cast<int>(lines_.size())) return;
    startGroup(lines_[static_cast<size_t>(rs2_)]);
}

}  // namespace kv::editions
