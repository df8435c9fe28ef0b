// The printed lines of a document: text lines, article lines without and with a registration
// number (lot, expiry, reimbursement codes), the price columns, the amount carried forward,
// and the recap by reference of consecutive unit lines.
#include "editions/edition_engine.h"
#include "editions/edition_format.h"

#include "data/unit_marks.h"
#include "platform/print/printer.h"

#include <algorithm>
#include <cmath>

namespace kv::editions {

namespace {
// A row printed in place stands this far under the row the rule above it closed: the rule's
// stroke lies under that row's letters, and would run through this row's at the same place.
constexpr double kInPlaceGap = 150;
}  // namespace

// Prints at the profile's reference size and puts size 8 back, which the callers count on for the
// rest of the row.
void EditionEngine::printReferenceCell(const EditionRow& l) {
    fontSize(profile_.refSize);
    QString ref = l.text(QStringLiteral("fac_ref"));
    if (profile_.refWithSuffix && ctx_.codSte != QLatin1String("ZK") && !l.isNull(QStringLiteral("fac_fref")))
        ref += l.text(QStringLiteral("fac_fref"));
    // A reference at its field's full length, suffix included, stays left of the designation.
    columnText(100, ref, 0, 5);
    fontSize(8);
}

// Gathers the five fields that data::line_lot needs. ligne_recap makes the same call from the
// group's copies, so both paths must pass the fields in the same order.
data::LineLot EditionEngine::lineLot(const EditionRow& l) {
    return data::line_lot(l.text(QStringLiteral("fac_typ")), l.text(QStringLiteral("fac_id1")),
                          l.text(QStringLiteral("fac_id2")), l.text(QStringLiteral("fac_lot")),
                          l.text(QStringLiteral("fac_imm")));
}

// The serial is a piece of its own, so that columnText can put it on the next row when both do not
// fit on one. Without a serial there is a single piece.
std::vector<EditionEngine::ColumnPiece> EditionEngine::lotPieces(const QString& label, const data::LineLot& lot) {
    std::vector<ColumnPiece> pieces{{label + lot.lot, {}}};
    if (!lot.serial.isEmpty()) pieces.push_back({lot.serial, QStringLiteral(" ")});
    return pieces;
}

// Prints nothing on a document that is not valued; the callers still add the line's amount to
// xreport. A zero fac_remx leaves its cell blank, and a ttcX of zero or less turns the
// tax-included column off.
void EditionEngine::printPriceColumns(const EditionRow& l) {
    if (!valued()) return;
    cell(8800, Y, fmt_amount(l.num(QStringLiteral("fac_px"))));
    if (l.num(QStringLiteral("fac_remx")) != 0) cell(profile_.lineRemX, Y, fmt_amount(l.num(QStringLiteral("fac_remx"))));
    cell(profile_.lineAmountX, Y, fmt_amount(l.num(QStringLiteral("fac_ht"))));
    text(profile_.lineVatX, Y, l.text(QStringLiteral("fac_tva")));
    if (profile_.ttcX > 0) amountWithTax(l.num(QStringLiteral("fac_ttc")));
}

void EditionEngine::amountWithTax(double value) {
    fontSize(6);
    // Right of the column mark at the VAT column's end and on the page: a wide amount ends
    // at the page's edge.
    const QString s = fmt_plain(value);
    // The smaller of the two positions wins: on a page 11000 wide, a text 400 wide with ttcX at
    // 10800 starts at 10600. The size is set before this, so that the width measured is that of
    // the text as printed.
    text(std::min(profile_.ttcX, p().scaleWidth() - p().textWidth(s)), Y, s);
    fontSize(8);
}

bool EditionEngine::silentCode(const QString& tip) const { return profile_.silentCodes.contains(tip.trimmed()); }

// Prints the line at rs2_ in one of four ways: free text, article without registration, registered
// unit, or block of designations. Y is the running row position and is moved down before a row is
// printed. In recap mode a registered unit is not printed here but gathered in the edt_ fields,
// and ligne_recap prints the group once a line that does not belong to it arrives. A block
// consumes several lines and advances rs2_ itself.
void EditionEngine::ligne_document() {
    const EditionRow& l = lines_[static_cast<size_t>(rs2_)];
    if (profile_.breakAtLineStart && Y > bottom()) entete_page();
    fontSize(8);
    // The line's fac_nbl is compared with the document's fac_blv, not with the previous line, so
    // two neighbouring lines with the same differing number both call sous_entete. An empty value
    // on either side prevents the call.
    if (profile_.subHeaderKinds.contains(ctx_.kind) && (profile_.creditSubHeaders || !credit_) &&
        l.hasText(QStringLiteral("fac_nbl")) &&
        current().hasText(QStringLiteral("fac_blv")) &&
        l.text(QStringLiteral("fac_nbl")) != current().text(QStringLiteral("fac_blv")))
        sous_entete(l.text(QStringLiteral("fac_nbl")));

    const QString ref = l.text(QStringLiteral("fac_ref"));
    const double qte = l.num(QStringLiteral("fac_qte"));
    const bool registered = l.hasText(QStringLiteral("fac_imm"));
    const bool cde = profile_.orderColumns && kindIs({"CDE"});
    const bool textLine = ref == QLatin1String("TX");
    // The reference "TX" wins over the other tests: such a line is text even when it has a
    // quantity or a registration number.
    const bool plain = !textLine && qte != 0 && !registered;

    // The pending group of units must be printed before this line takes its row, or the printed
    // order would differ from that of the lines.
    if (textLine || plain) {
        // A text line or an article without registration: printed in full, never grouped.
        if (recap_) ligne_recap();
        if (!(recap_ && profile_.recapInPlace)) {
            Y += 200;
            trace_colonnes();
        } else {
            // In place, under the rule that closed the row above, clear of its stroke.
            Y += kInPlaceGap;
        }
        // ligne_recap has just opened a group from this very line. Left with its quantity, an
        // article of 3 would be printed a second time as a recap row and counted twice in xreport.
        edt_qte = 0;
    }

    if (textLine) {
        const QString memo = l.text(QStringLiteral("fac_memo"));
        // The trimmed copy serves only to tell whether there is a memo: blank or "VIDE" means
        // none, and the designation is printed instead. A real memo is printed as stored, blanks
        // included.
        const QString trimmed = memo.trimmed();
        if (profile_.textLineDesignationOnly) {
            columnText(1200, l.text(QStringLiteral("fac_li1")));
        } else if (trimmed.isEmpty() || trimmed == QLatin1String("VIDE")) {
            const QString label = !profile_.textLineIdPrefix || l.isNull(QStringLiteral("fac_id1"))
                                      ? l.text(QStringLiteral("fac_li1"))
                                      : l.text(QStringLiteral("fac_id1")) + QStringLiteral(" - ") + l.text(QStringLiteral("fac_li1"));
            if (!profile_.textLineIdPrefix || l.isNull(QStringLiteral("fac_id1")))
                columnText(1200, label);
            else
                columnText(1200, {{l.text(QStringLiteral("fac_id1")) + QStringLiteral(" - "), {}}, {l.text(QStringLiteral("fac_li1")), {}}});
            if (!l.isNull(QStringLiteral("fac_li2"))) columnText(4800, l.text(QStringLiteral("fac_li2")));
        } else if (!memo.contains(QLatin1Char('\r'))) {
            text(1200, Y, memo);
        } else if (profile_.memoTightRows) {
            const QStringList rows = memo_rows(memo);
            // A memo can run past the page in the middle of a line, whereas fin_de_page is called
            // only once the line is done, so the loops test a limit of their own.
            const double limit = kindIs({"BTR", "BTH"}) ? 13000 : 11600;
            // Takes back the step made above, because rows here stand 150 apart except the last,
            // which stands 200 below. With Y at 5000 and no page change, three rows go at 4950,
            // 5100 and 5300.
            Y -= 200;
            for (int i = 0; i + 1 < rows.size(); ++i) {
                Y += 150;
                text(1200, Y, rows[i]);
                trace_colonnes();
                if (Y > limit) {
                    entete_page();
                    // Set again because the page header may leave another size in force.
                    fontSize(8);
                }
            }
            Y += 200;
            // The last row is printed outside the loop and starts no page itself; fin_de_page at
            // the end of the method follows it.
            text(1200, Y, rows.back());
            trace_colonnes();
        } else {
            const QStringList rows = memo_rows(memo);
            const double limit = kindIs({"BTR", "BTH"}) ? 13000 : 11600;
            for (int i = 0; i < rows.size(); ++i) {
                if (i > 0) Y += 200;
                text(1200, Y, rows[i]);
                // The row's position before trace_colonnes runs. The profile chooses whether the
                // limit is tested against this or against Y as it stands after the marks.
                const double printed = Y;
                trace_colonnes();
                if (i + 1 < rows.size() && (profile_.memoBreakAfterMarks ? Y : printed) > limit) {
                    entete_page();
                    if (profile_.memoBreakAfterMarks) fontSize(8);
                }
            }
        }
    } else if (plain) {
        printReferenceCell(l);
        columnText(1200, l.text(QStringLiteral("fac_li1")));
        // The quantity column prints whole numbers, where 2.5 would show as 3. A fractional
        // quantity is therefore written out in the designation column ("Quantité : 2,50") and
        // takes the place of the reimbursement code.
        const bool whole = qte == std::floor(qte);
        const QString tip = l.text(QStringLiteral("fac_tip"));
        const bool code = whole && !tip.isEmpty() && !(profile_.unsubmittedCodes && tip == QLatin1String("NSOUMIS")) &&
                          !silentCode(tip);
        if (code) columnText(4800, reimbursement_text(tip, profile_.maxCodeGroups));
        const data::LineLot lot = lineLot(l);
        // The test is on the stored code, not on whether it was printed, so a silent or
        // unsubmitted code still gets its lot row. The quantity and prices come after nextRow and
        // so stand beside the lot.
        if (profile_.untrackedLotRow && whole && !tip.isEmpty() && !(lot.lot + lot.serial).isEmpty()) {
            // The lot of a reimbursed article on a row of its own, with the quantity.
            nextRow();
            columnText(4800, lotPieces(QStringLiteral("N° Lot : "), lot));
        }
        if (whole && cde) {
            text(8200, Y, fmt_whole(qte));
            text(10700, Y, fmt_whole(l.num(QStringLiteral("fac_ral"))));
        } else if (whole) {
            text(profile_.lineQtyX, Y, fmt_whole(qte));
        } else {
            columnText(4800, QStringLiteral("Quantité : ") + fmt_amount(qte));
        }
        printPriceColumns(l);
        // Each amount is rounded before it is added, so that the amount carried forward agrees
        // with the printed column: two lines of 10.004 show 10,00 each and add up to 20,00, not
        // 20,01. It is added even when prices are not printed.
        xreport += to_cent(l.num(QStringLiteral("fac_ht")));
        const bool ce = ctx_.cnsSte == QLatin1String("O") && l.hasText(QStringLiteral("fac_nho"));
        // The second designation and the Ce code share one extra row, which is taken when either
        // is present.
        if (l.hasText(QStringLiteral("fac_li2")) || ce) {
            nextRow();
            if (!l.isNull(QStringLiteral("fac_li2"))) columnText(1200, l.text(QStringLiteral("fac_li2")));
            if (ce) columnText(4800, QStringLiteral("Code Ce : ") + l.text(QStringLiteral("fac_nho")));
        }
    } else if (registered) {
        if (recap_) {
            // A line with one of these fields null cannot join the open group; it closes that
            // group and starts another.
            const bool amounts = !l.isNull(QStringLiteral("fac_px")) && !l.isNull(QStringLiteral("fac_remx")) &&
                                 !l.isNull(QStringLiteral("fac_ht"));
            // Compares with edt_ht, the amount of the group's first line, which must stay apart
            // from the running total in edt_sum. Three units at 100 with the same reference become
            // one row with quantity 3 and amount 300,00. The two identifiers count only when the
            // recap goes by lot.
            if (amounts && ref == edt_ref && l.num(QStringLiteral("fac_px")) == edt_px &&
                l.num(QStringLiteral("fac_remx")) == edt_remx && l.num(QStringLiteral("fac_ht")) == edt_ht &&
                (!profile_.recapByLot ||
                 (l.text(QStringLiteral("fac_id1")) == edt_id1 && l.text(QStringLiteral("fac_id2")) == edt_id2))) {
                edt_qte += qte;
                edt_sum += l.num(QStringLiteral("fac_ht"));
                edt_ttc += l.num(QStringLiteral("fac_ttc"));
            } else {
                ligne_recap();
            }
            // Nothing of this line has been printed, so the end-of-page check is skipped;
            // ligne_recap makes its own after printing a group.
            return;
        }
        Y += 200;
        trace_colonnes();
        if (!profile_.unitRefOnSecondRow) printReferenceCell(l);
        columnText(1200, l.text(QStringLiteral("fac_li1")));
        const QString typ = l.text(QStringLiteral("fac_typ"));
        const QString id1 = l.text(QStringLiteral("fac_id1")), id2 = l.text(QStringLiteral("fac_id2"));
        // Here this name holds the lot and serial of the unit, not the whole-quantity flag of the
        // branch above.
        const data::LineLot whole = lineLot(l);
        // The identification of the unit in its column: the lot and its serial (the donor and
        // the tissue) on one row when they fit, each on a row of its own otherwise.
        if (typ == QLatin1String("G")) {
            // For type "G" the two identifiers are printed directly, without going through the lot
            // and serial.
            columnText(4800, {{QStringLiteral("Donneur ") + id1, {}}, {QStringLiteral("Tissu ") + id2, QStringLiteral(" ")}});
        } else if (profile_.unitImmSuffix || (profile_.unitRefOnSecondRow && typ != QLatin1String("N"))) {
            std::vector<ColumnPiece> ident;
            if (typ == QLatin1String("N")) {
                ident = lotPieces(QStringLiteral("Lot N° : "), whole);
            } else {
                ident = {{QStringLiteral("Lot : ") + whole.lot, {}}};
                if (!whole.serial.isEmpty())
                    ident.push_back({QStringLiteral("Pièce : ") + whole.serial, QStringLiteral(" -- ")});
            }
            if (profile_.unitImmSuffix && l.hasText(QStringLiteral("fac_fref")))
                ident.push_back({QStringLiteral("Imm : ") + l.text(QStringLiteral("fac_fref")), QStringLiteral(" -- ")});
            columnText(4800, ident);
        } else if (typ == QLatin1String("N")) {
            columnText(4800, lotPieces(QStringLiteral("Lot N° : "), whole));
        } else {
            const QString lot = QStringLiteral("Lot N° : ") + whole.lot, piece = QStringLiteral("Pièce : ") + whole.serial;
            if (whole.serial.isEmpty()) {
                // Lot and piece get fixed columns only if the lot ends 40 units before 6800 and
                // the piece fits in its own column. Otherwise both are handed to columnText as
                // pieces, so that neither runs into the other or into the next column.
                columnText(4800, lot);
            } else if (fitsBefore(4800, 6800 - 40, lot) && fitsBefore(6800, columnEnd(6800), piece)) {
                text(4800, Y, lot);
                text(6800, Y, piece);
            } else {
                columnText(4800, {{lot, {}}, {piece, QStringLiteral("  ")}});
            }
        }
        if (cde) {
            text(8200, Y, fmt_whole(qte));
            text(10700, Y, fmt_whole(l.num(QStringLiteral("fac_ral"))));
        } else {
            // Order documents print the fac_ral quantity instead of the expiry. Elsewhere a null
            // expiry leaves the cell blank, which avoids a lone "/" from expiry_text.
            if (!l.isNull(QStringLiteral("fac_dpr")))
                text(8000, Y, profile_.expiryAsStored ? l.text(QStringLiteral("fac_dpr")) : expiry_text(l.text(QStringLiteral("fac_dpr"))));
            text(profile_.lineQtyX, Y, fmt_whole(qte));
        }
        printPriceColumns(l);
        xreport += to_cent(l.num(QStringLiteral("fac_ht")));
        // The quantity and prices belong to the first row, so they must be printed before Y moves
        // on to the second.
        nextRow();
        if (profile_.unitRefOnSecondRow) printReferenceCell(l);
        fontSize(8);
        columnText(1200, l.text(QStringLiteral("fac_li2")));
        const QString tip = l.text(QStringLiteral("fac_tip"));
        if (profile_.unsubmittedCodes || profile_.approvalRow) {
            // The approval on the second row, the code on a third (unless not submitted).
            const bool skip = profile_.unsubmittedCodes;
            const QString nho = l.text(QStringLiteral("fac_nho"));
            // The two fields mark "not submitted" with different words, and each is tested on its
            // own: an approval can be left out while the code is still printed. When the profile
            // has only approvalRow, neither word is special.
            if (!nho.isEmpty() && !(skip && nho == QLatin1String("NON SOUMIS")))
                columnText(4800, QStringLiteral("Homologation : ") + nho);
            if (!tip.isEmpty() && !(skip && tip == QLatin1String("NSOUMIS"))) {
                // A code left out still takes its row.
                nextRow();
                if (!silentCode(tip)) columnText(4800, reimbursement_text(tip, profile_.maxCodeGroups));
            }
        } else if (!tip.isEmpty() && !silentCode(tip)) {
            // Without an approval row, the code stands on the second row beside the second
            // designation.
            columnText(4800, reimbursement_text(tip, profile_.maxCodeGroups));
        }
        if (l.hasText(QStringLiteral("fac_pvt"))) {
            nextRow();
            columnText(4800, QStringLiteral("Date Prélèvement : ") + l.text(QStringLiteral("fac_pvt")));
        }
    } else if (profile_.textBlocks) {
        // A row without quantity or registration number opens a block of designations under
        // its reference; the block ends at the first row that has a quantity or a registration
        // number, which then prints and counts as the line it is.
        if (recap_) ligne_recap();
        if (!(recap_ && profile_.recapInPlace)) {
            Y += 200;
            trace_colonnes();
        } else {
            Y += kInPlaceGap;
        }
        edt_qte = 0;
        fontSize(8);
        // In such a row fac_remx is read as a number of rows to reserve. With Y at 12000 and a
        // value of 6, the block would reach 13200, beyond 13000, so it starts on a new page
        // instead of being split.
        if (!l.isNull(QStringLiteral("fac_remx")) && Y + 200 * l.num(QStringLiteral("fac_remx")) > 13000) entete_page();
        // A row with a null reference has nothing to match the following rows against, so its
        // block is that single row.
        const bool keyed = !l.isNull(QStringLiteral("fac_ref"));
        const QString blockRef = ref;
        // The loop steps down before each row, the first included, so the step already made is
        // taken back.
        Y -= 200;
        for (;;) {
            const EditionRow& row = lines_[static_cast<size_t>(rs2_)];
            flushRowOverflow();
            Y += 200;
            columnText(1200, row.text(QStringLiteral("fac_li1")));
            trace_colonnes();
            const size_t next = static_cast<size_t>(rs2_) + 1;
            if (!keyed || next >= lines_.size()) break;
            const EditionRow& n = lines_[next];
            if (n.isNull(QStringLiteral("fac_ref")) || n.text(QStringLiteral("fac_ref")) != blockRef ||
                n.hasText(QStringLiteral("fac_imm")) || n.num(QStringLiteral("fac_qte")) != 0)
                break;
            // Advanced only once the next row is known to belong to the block, so rs2_ ends on the
            // last row printed, as it does after a line of another kind.
            ++rs2_;
        }
    }
    // Reached once per call, after the whole line or block, except for units gathered into a recap
    // group, which return earlier.
    fin_de_page();
}

// Copies all that the recap row will need, because rs2_ already stands on a later line when the
// group is printed. edt_ht keeps the line's amount for comparison, while edt_sum and edt_ttc start
// from this line and grow with each unit that joins.
void EditionEngine::startGroup(const EditionRow& l) {
    edt_qte = edt_px = edt_remx = edt_ht = edt_sum = edt_ttc = 0;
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
    edt_id1 = l.text(QStringLiteral("fac_id1"));
    edt_id2 = l.text(QStringLiteral("fac_id2"));
    edt_typ = l.text(QStringLiteral("fac_typ"));
    edt_lot = l.text(QStringLiteral("fac_lot"));
    edt_imm = l.text(QStringLiteral("fac_imm"));
    edt_qte = l.num(QStringLiteral("fac_qte"));
    edt_sum = edt_ht;
    edt_ttc = l.num(QStringLiteral("fac_ttc"));
}

// Prints the open group, if there is one, then opens a new group from the line at rs2_. A zero
// edt_qte means that no group is open, as before the first unit or after a line printed in full.
void EditionEngine::ligne_recap() {
    if (edt_qte != 0) {
        Y += 200;
        trace_colonnes();
        fontSize(8);
        columnText(100, edt_ref, 0, 5);
        columnText(1200, edt_li1);
        // The lot is printed only when the recap goes by lot. Otherwise units of different lots
        // may share the group, and the copied identifiers would be those of the first unit alone.
        if (profile_.recapByLot) columnText(4800, lotPieces(QStringLiteral("Lot N° : "), data::line_lot(edt_typ, edt_id1, edt_id2, edt_lot, edt_imm)));
        text(profile_.recapQtyX, Y, fmt_whole(edt_qte));
        // The group's amount is the sum of its lines' amounts.
        const double amount = edt_sum;
        if (valued()) {
            cell(8800, Y, fmt_amount(edt_px));
            if (edt_remx != 0) cell(9450, Y, fmt_amount(edt_remx));
            cell(profile_.recapAmountX, Y, fmt_amount(amount));
            text(profile_.recapVatX, Y, edt_tva);
            if (profile_.ttcX > 0) amountWithTax(edt_ttc);
        }
        // The sum is rounded once, like the amount printed on the row: three lines of 0.334 give
        // 1.002, shown and carried as 1,00.
        xreport += to_cent(amount);
        if (!edt_li2.isEmpty()) {
            nextRow();
            columnText(1200, edt_li2);
        }
        fin_de_page();
    }
    // With rs2_ past the last line, the call only prints the final group. That group is not
    // cleared, so a second such call would print it and add it to xreport again.
    if (rs2_ >= static_cast<int>(lines_.size())) return;
    startGroup(lines_[static_cast<size_t>(rs2_)]);
}

}  // namespace kv::editions
