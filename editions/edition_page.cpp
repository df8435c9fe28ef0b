// The page of a printed document: the page header (closing the full page first), the column
// marks of the lines area, the end of a printed line with its page break, and the sub-header
// of a delivery or transfer note taken over into an invoice.
#include "editions/edition_engine.h"
#include "data/coded_lists.h"
#include "editions/delivery_address.h"
#include "editions/edition_format.h"

#include "platform/print/column_text.h"
#include "platform/print/printer.h"
#include "shell/QV_imprime.h"

#include <algorithm>
#include <vector>

namespace kv::editions {

namespace {
const QString kEditionFont = QStringLiteral("Arial Narrow");
}  // namespace

void EditionEngine::text(double x, double y, const QString& s) {
    print::Printer& out = p();
    out.setCurrentX(x);
    out.setCurrentY(y);
    out.print(s);
}

std::vector<double> EditionEngine::columnStrokes() const {
    print::Printer& out = p();
    std::vector<double> strokes;
    if (columnRules_) {
        // A page whose columns are ruled lines, drawn when the page is done.
        strokes = columnRules_->xs;
    } else {
        // A mark's stroke stands in the middle of its "|", printed in the lines' size.
        const double size = out.fontSize();
        out.setFontSize(8);
        const double half = out.textWidth(QStringLiteral("|")) / 2;
        out.setFontSize(size);
        for (double m : profile_.marks)
            if (m >= 0) strokes.push_back(m + half);
    }
    std::sort(strokes.begin(), strokes.end());
    return strokes;
}

void EditionEngine::cell(double x, double y, const QString& s) {
    print::Printer& out = p();
    // An amount stands clear of a stroke by the room its column gives it at its left (the
    // amounts start 50 twips right of a mark), and by that room when it has to be moved.
    constexpr double touch = 20, gap = 40;
    const double w = out.textWidth(s);
    const std::vector<double> strokes = columnStrokes();
    const bool clear = std::none_of(strokes.begin(), strokes.end(),
                                    [&](double k) { return k > x - touch && k < x + w + touch; });
    if (clear || strokes.size() < 2) {
        text(x, y, s);
        return;
    }
    const double centre = x + w / 2;
    auto right = std::upper_bound(strokes.begin(), strokes.end(), centre);
    if (right == strokes.begin()) ++right;
    if (right == strokes.end()) --right;
    const double left = *(right - 1);
    text(std::max(left + gap, *right - gap - w), y, s);
}

double EditionEngine::columnEnd(double x) const {
    print::Printer& out = p();
    constexpr double gap = 40;
    for (double k : columnStrokes())
        if (k > x + gap) return k - gap;
    // Right of the last mark: the page's printable width, less the same gap.
    return out.scaleWidth() - gap;
}

bool EditionEngine::fitsBefore(double x, double right, const QString& s) const { return x + p().textWidth(s) <= right; }

void EditionEngine::columnText(double x, const std::vector<ColumnPiece>& pieces, double right, double smallest) {
    print::Printer& out = p();
    const double size = out.fontSize();
    const std::vector<print::ColumnRow> rows =
        print::column_rows(out, (right > 0 ? right : columnEnd(x)) - x, pieces, smallest, 200);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i == 0) {
            out.setFontSize(rows[i].size);
            text(x, Y, rows[i].text);
            out.setFontSize(size);
            continue;
        }
        if (overflow_.size() < i) overflow_.resize(i);
        overflow_[i - 1].push_back({x, rows[i].text, rows[i].size});
    }
}

void EditionEngine::flushRowOverflow() {
    if (overflow_.empty()) return;
    const std::vector<std::vector<OverflowText>> rows = std::move(overflow_);
    overflow_.clear();
    print::Printer& out = p();
    const double size = out.fontSize();
    for (const std::vector<OverflowText>& row : rows) {
        Y += 200;
        // The barcode editions rule their columns when the page is done.
        if (!profile_.barcodeLines) trace_colonnes();
        for (const OverflowText& t : row) {
            out.setFontSize(t.size);
            text(t.x, Y, t.text);
        }
        out.setFontSize(size);
    }
}

void EditionEngine::nextRow() {
    flushRowOverflow();
    Y += 200;
    if (!profile_.barcodeLines) trace_colonnes();
}

void EditionEngine::fontSize(double size) { p().setFontSize(size); }
void EditionEngine::bold(bool on) { p().setFontBold(on); }

void EditionEngine::rule(double y) { text(0, y, rule_within(p(), 0, profile_.ruleChars)); }

void EditionEngine::marks(double y) {
    for (double x : profile_.marks)
        if (x >= 0) text(x, y, QStringLiteral("|"));
    X = 0;
}

void EditionEngine::subMarks(double printed) {
    X = 0;
    Y = printed - 100;
    for (int r = 0; r < 2; ++r) {
        for (double x : profile_.subMarks)
            if (x >= 0) text(x, Y, QStringLiteral("|"));
        Y += 100;
    }
    Y -= 50;
}

double EditionEngine::bottom() const {
    return profile_.transferBottom && kindIs({"BTR", "BTH"}) ? 13000 : profile_.linesBottom;
}

void EditionEngine::trace_colonnes() {
    X = 0;
    Y -= (profile_.traceRows - 1) * 100.0;
    for (int r = 0; r < profile_.traceRows; ++r) {
        marks(Y);
        Y += 100;
    }
    Y -= 50;
}

void EditionEngine::fin_de_page() {
    // The rows the line's texts continue on belong to the line, above its closing rule.
    flushRowOverflow();
    if (Y > bottom()) {
        // At the line's end, or by the next line when the page breaks at a line's start.
        if (!profile_.breakAtLineStart) entete_page();
        return;
    }
    Y += 200;
    rule(Y);
    trace_colonnes();
}

QVariant EditionEngine::lookup(const QString& sql, const QString& code) const {
    const std::pair<QString, QString> key{sql, code};
    const auto known = lookups_.constFind(key);
    if (known != lookups_.constEnd()) return known.value();
    const QVariant value = Db2.scalar(sql, {code});
    lookups_.insert(key, value);
    return value;
}

void EditionEngine::entete_page() {
    if (profile_.olderBarcodePage) {
        entete_barre_ancien();
        return;
    }
    if (profile_.barcodePage) {
        entete_barre();
        return;
    }
    print::Printer& out = p();
    out.setFontName(kEditionFont);
    out.setFontBold(false);
    fontSize(9);
    const EditionRow& h = header();

    if (xpage != 0) {
        // Closing the full page.
        const double B = Y;
        marks(B - 100);
        marks(B);
        fontSize(8);
        rule(B + 200);
        fontSize(9);
        text(10000, B + 400, QStringLiteral("Page : ") + QString::number(xpage));
        if (profile_.reportOnClose ? profile_.reportOnClose(ctx_.kind, valued()) : valued())
            text(9500, B + 1000,
                 QStringLiteral("Report : ") + fmt_amount(xreport) + QLatin1Char(' ') + h.text(QStringLiteral("fac_mon")));
        if (profile_.pageFooterText) companyFooter(2400, profile_.footerTextY);
        out.newPage();
    }
    if (num_doc != ctx_.numDeb) out.newPage();
    ++xpage;
    actuel = current().text(QStringLiteral("fac_lg"));

    // Pictures first.
    const PictureContext pc{Company{ctx_.codSte, ctx_.nomSte}, option1_, cod1_,
                            imgpied_.isNull() ? QSizeF() : print::Printer::pictureSize(imgpied_)};
    if (xent_ == QLatin1String("O") && !imgent_.isNull()) {
        const QRectF r = clearOfHeaderTexts(profile_.letterheadPlacement(pc, print::Printer::pictureSize(imgent_)));
        if (!r.isEmpty()) out.paintPicture(imgent_, r.x(), r.y(), r.width(), r.height());
    }
    if (xpied_ == QLatin1String("O") && !imgpied_.isNull()) {
        const QRectF r = profile_.footerPlacement(pc, print::Printer::pictureSize(imgpied_));
        if (!profile_.footerRule.isNull()) {
            out.setDrawWidth(3);
            out.line(profile_.footerRule.x1(), profile_.footerRule.y1(), profile_.footerRule.x2(), profile_.footerRule.y2());
        }
        if (!r.isEmpty()) out.paintPicture(imgpied_, r.x(), r.y(), r.width(), r.height());
    }
    // The operator's factoring answer on an invoice (not a credit note), kept apart from the
    // answers "Z" and "T".
    record_factoring_answer(h);
    headerAddition();

    // Address block: the client's, or the delivery address recorded for the note.
    fontSize(12);
    bold(true);
    const std::optional<DeliveryAddress> delivery =
        Db3.isOpen() ? find_delivery_address(Db3, h.text(QStringLiteral("fac_no"))) : std::nullopt;
    const double top = profile_.addressTop;
    if (delivery) {
        text(6500, top, QStringLiteral("Adresse de Livraison"));
        for (int i = 0; i < 5; ++i)
            if (!(*delivery)[static_cast<size_t>(i)].isEmpty()) text(6500, top + 250 * (i + 1), (*delivery)[static_cast<size_t>(i)]);
    } else {
        const QString nameField = profile_.addressUsesFacNom ? QStringLiteral("fac_nom") : QStringLiteral("fac_nom_edt");
        const QString address[6] = {nameField, QStringLiteral("fac_l1"), QStringLiteral("fac_l2"),
                                    QStringLiteral("fac_l3"), QStringLiteral("fac_l4"), QStringLiteral("fac_l5")};
        for (int i = 0; i < 6; ++i)
            if (!h.isNull(address[i])) text(6500, top + 250 * i, h.text(address[i]));
    }

    // Client and intra-EU VAT number; what follows keeps its distance to the client line.
    const double cy = profile_.clientY;
    const double shift = cy - 4550;
    fontSize(11);
    text(profile_.clientX, cy, QStringLiteral("CLIENT N° : ") + h.text(QStringLiteral("fac_clt")));
    if (profile_.intraEuNumber && ctx_.nomSte != QLatin1String("TAMBRIX")) {
        const QString nic = lookup(QStringLiteral("select clt_nic from strclient where clt_cod = ? order by rowid"),
                                   h.text(QStringLiteral("fac_clt")))
                                .toString();
        if (!nic.trimmed().isEmpty()) text(6500, cy, QStringLiteral(" N° Intracommunautaire : ") + nic);
    }

    // Title.
    QString title = documentTitle(h);
    if (!title.isEmpty()) {
        if (kindIs({"LIV", "LIH"}) && ctx_.cdcSte == QLatin1String("O") && h.hasText(QStringLiteral("fac_clm")))
            title += QStringLiteral("  CLM/") + h.text(QStringLiteral("fac_clm"));
        text(profile_.titleX, 5050 + shift, title);
    }

    // Second line of delivery and transfer notes.
    bold(false);
    fontSize(9);
    const bool second = profile_.depotLine ? profile_.depotLine(ctx_.kind, valued()) : kindIs({"LIV", "LIH", "BTR", "BTH"});
    if (!second) {
    } else if (kindIs({"LIV", "LIH"})) {
        text(profile_.titleX, 5300 + shift, QStringLiteral("Les produits sortent du dépôt principal"));
    } else if (kindIs({"BTR", "BTH"})) {
        const QString depot = h.text(QStringLiteral("fac_mon"));
        QString s = QStringLiteral("Les produits sortent du dépôt : ") + depot;
        if (depot == QLatin1String("001")) {
            s += QStringLiteral("(Renouvellement de dépot)");
        } else {
            if (const auto label = data::list_label(Db2, QStringLiteral("D"), depot)) s += QLatin1Char(' ') + *label;
        }
        text(profile_.titleX, 5300 + shift, s);
    }

    // Order reference and patient.
    x_derniere = h.text(QStringLiteral("fac_no"));
    const double L = (second ? 5550 : 5300) + shift;
    QString order = profile_.orderLabelNeedsReference ? QString() : QStringLiteral("Commande : ");
    bool appended = false;
    if (h.hasText(QStringLiteral("fac_refc"))) {
        if (profile_.orderLabelNeedsReference) order = QStringLiteral("Commande : ");
        order += h.text(QStringLiteral("fac_refc"));
        appended = true;
    }
    const QString datc = h.text(QStringLiteral("fac_datc"));
    if (has_date(datc)) {
        order += QStringLiteral(" du ") + datc;
        appended = true;
    }
    if (appended) text(profile_.titleX, L, order);
    if (h.hasText(QStringLiteral("fac_pat"))) {
        text(6500, L, QStringLiteral("Patient : "));
        bold(true);
        text(7100, L, h.text(QStringLiteral("fac_pat")));
        bold(false);
    }
    if (profile_.surgeonX > 0 && h.hasText(QStringLiteral("fac_chr"))) text(profile_.surgeonX, L, h.text(QStringLiteral("fac_chr")));

    // Column heads between two rules.
    fontSize(8);
    rule(L + 200);
    const bool cde = kindIs({"CDE"});
    struct Head {
        const char* text;
        double x;
        double size;
        bool shown;
    };
    const Head heads[] = {
        {"Référence", 100, 9, true},
        {"Désignation", 2000, 9, true},
        {nullptr, profile_.identificationHeadX, 9, true},  // the identification column
        {"P.U. HT", 8800, 9, true},
        {"%", 9600, 9, aig_rem && valued()},
        {"Montant HT", 9950, 7, true},
        {"Qté", 10650, 9, !cde},
        {"Pérempt", 8000, 9, !cde},
        {"RAL", 10650, 7, cde},
        {"Quantité", 8000, 7, cde},
        {"TVA", profile_.headTvaX, cde ? 7.0 : 9.0, true},
    };
    if (profile_.heads.empty()) {
        for (const Head& hd : heads) {
            if (!hd.shown) continue;
            fontSize(hd.size);
            text(hd.x, L + 500, hd.text ? QString::fromUtf8(hd.text) : profile_.identificationHead);
        }
    }
    for (const ColumnHead& hd : profile_.heads) {
        using W = ColumnHead::When;
        const bool shown = hd.when == W::Always || (hd.when == W::Discount && aig_rem && valued()) ||
                           (hd.when == W::NotOrder && !cde) || (hd.when == W::Order && cde);
        if (!shown) continue;
        fontSize(hd.size);
        text(hd.x, L + 500, hd.text);
    }
    fontSize(8);
    rule(L + 700);
    fontSize(9);
    for (int r = 0; r < profile_.headingMarkRows; ++r) marks(L + 350 + 150 * r);
    headingMarksRow_ = L + 350 + 150.0 * (profile_.headingMarkRows - 1);
    Y = L + 800;
    X = 0;
    pageTop_ = Y;
}

void EditionEngine::sous_entete(const QString& nbl) {
    // The sub-header of the note the line comes from, found among the document's own rows.
    int found = -1;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].text(QStringLiteral("fac_blv")) == nbl) {
            found = static_cast<int>(i);
            break;
        }
    if (found < 0) return;
    if (found == 0) {  // a line entered on the document itself, after the notes
        rs1_ = 0;
        return;
    }
    if (edt_qte != 0) {
        ligne_recap();
        edt_qte = 0;
    }
    rs1_ = found;
    const EditionRow& s = current();
    Y += 150;
    // The title spans the columns: right under the heads it starts below the strokes of
    // their last marks (in 9 points they reach 200 twips down), which do not run into it.
    Y = std::max(Y, headingMarksRow_ + 250);
    const QString mon = s.text(QStringLiteral("fac_mon"));
    QString title = profile_.transferSubTitle && mon == QLatin1String("BTR") ? QStringLiteral("Bon de Transfert N° ")
                                                                            : QStringLiteral("Bon de Livraison N° ");
    title += s.text(QStringLiteral("fac_blv")) + QStringLiteral(" du ") + s.text(QStringLiteral("fac_datf"));
    if (s.hasText(QStringLiteral("fac_refc"))) title += QStringLiteral("       Commande : ") + s.text(QStringLiteral("fac_refc"));
    const QString datc = s.text(QStringLiteral("fac_datc"));
    if (has_date(datc)) title += QStringLiteral(" du ") + datc;
    if (profile_.surgeonX > 0 && s.hasText(QStringLiteral("fac_chr"))) title += QStringLiteral("  /") + s.text(QStringLiteral("fac_chr"));
    text(100, Y, title);
    subMarks(Y);
    if (s.hasText(QStringLiteral("fac_pat"))) {
        Y += 200;
        text(100, Y, QStringLiteral("Patient : ") + s.text(QStringLiteral("fac_pat")));
        subMarks(Y);
    }
    QString ship = shippingText(s);
    if (s.num(QStringLiteral("fac_port")) != 0)
        ship += QStringLiteral(" Port ht: ") + fmt_amount(s.num(QStringLiteral("fac_port"))) + QStringLiteral("  ") + mon;
    if (s.num(QStringLiteral("fac_exo")) != 0)
        ship += QStringLiteral(" Port exo : ") + fmt_amount(s.num(QStringLiteral("fac_exo"))) + QStringLiteral("  ") + mon;
    if (!ship.isEmpty()) {
        Y += 200;
        text(100, Y, ship);
        subMarks(Y);
    }
    Y += 200;
    rule(Y);
    subMarks(Y);
}

QString EditionEngine::shippingText(const EditionRow& row) const {
    QString s;
    if (row.hasText(QStringLiteral("fac_trs"))) {
        // The heading stands for any carrier code; the label of list "E" follows it after one
        // more blank when the list knows the code, and a code it does not know leaves the
        // heading alone.
        s = QStringLiteral("Mode Expédition : ");
        if (const auto label = data::list_label(Db2, QStringLiteral("E"), row.text(QStringLiteral("fac_trs"))))
            s += QLatin1Char(' ') + *label;
    }
    if (row.hasText(QStringLiteral("fac_btr"))) s += QStringLiteral("     N° Bon : ") + row.text(QStringLiteral("fac_btr"));
    return s;
}

}  // namespace kv::editions

namespace kv::editions {

QString EditionEngine::documentTitle(const EditionRow& h) const {
    QString title;
    const bool credit = credit_;
    if (kindIs({"DEV"})) title = QStringLiteral("PROFORMA N° ");
    else if (kindIs({"CDE"})) title = QStringLiteral("COMMANDE N° ");
    else if (kindIs({"LIV", "LIH"})) title = QStringLiteral("BON DE LIVRAISON N° ");
    else if (kindIs({"FAC", "FAH"})) title = credit ? QStringLiteral("AVOIR N° ") : QStringLiteral("FACTURE N° ");
    else if (kindIs({"CSG"}))
        title = credit ? QStringLiteral("AVOIR/BON CONSIGNATION N° ") : QStringLiteral("BON CONSIGNATION N° ");
    else if (kindIs({"BTR", "BTH"})) title = QStringLiteral("BON DE TRANSFERT ");
    if (profile_.title) title = profile_.title(TitleContext{ctx_.kind, h, valued(), credit_});
    if (title.isEmpty()) return title;
    return title + h.text(QStringLiteral("fac_no")) + QStringLiteral(" du ") + h.text(QStringLiteral("fac_datf"));
}

void EditionEngine::termsPage() {
    p().newPage();
    ++xpage;
    fontSize(9);
    bold(false);
    text(10000, 1000, QStringLiteral("Page : ") + QString::number(xpage));
    // The sheet names the document it ends and its client: it may be read apart from the others.
    const EditionRow& h = header();
    QString client = QStringLiteral("CLIENT N° : ") + h.text(QStringLiteral("fac_clt"));
    const QString name = h.text(profile_.addressUsesFacNom ? QStringLiteral("fac_nom") : QStringLiteral("fac_nom_edt"));
    if (!name.trimmed().isEmpty()) client += QStringLiteral(" - ") + name.trimmed();
    bold(true);
    text(0, 1000, documentTitle(h));
    bold(false);
    text(0, 1200, client);
}

}  // namespace kv::editions
