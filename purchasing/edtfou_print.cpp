// The supplier-order and return-note print: page header, lines, footer, write-back.
//
// Positions are twips on a portrait page. Y is the current row: the page header leaves it at
// 6100, every line starts 200 lower with its column rules (which leave Y 50 lower than they
// found it), a line other than the first of its page is preceded by a separator row, and a
// page ends before a line when the previous one ended below 11500.
#include "purchasing/edtfou_print.h"

#include "data/entries_in_progress.h"
#include "data/unit_marks.h"
#include "platform/print/column_text.h"
#include "platform/print/picture_files.h"
#include "platform/ui/numbers.h"
#include "purchasing/order_rules.h"
#include "reference/currency.h"

#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace kv::purchasing {

namespace {

// The last column to 11400, as the invoices' tables: wide enough for its head "TVA" whole.
constexpr double kEdtfouRules[] = {0, 1100, 4700, 7900, 8600, 9400, 9900, 10900, 11400};
constexpr double kEdtfouPageFirstRow = 6100;

QString edtfou_money(double v) { return ui::format_number(v, 2); }

// "#######.00": no integer digit below one.
QString edtfou_money_no_zero(double v) {
    QString s = ui::format_number(v, 2);
    if (s.startsWith(QStringLiteral("0,"))) s.remove(0, 1);
    else if (s.startsWith(QStringLiteral("-0,"))) s.remove(1, 1);
    return s;
}

int edtfou_vat_index(const QVariant& code) {
    const QString c = code.toString();
    if (c == QStringLiteral("0")) return 0;
    if (c == QStringLiteral("1")) return 1;
    if (c == QStringLiteral("2")) return 2;
    return 3;
}

double edtfou_num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

bool edtfou_present(const QVariant& v) { return v.isValid() && !v.isNull(); }

// Two fields equal as the merge of units reads them: an absent field equals nothing.
bool edtfou_same(const QVariant& a, const QVariant& b) {
    return edtfou_present(a) && edtfou_present(b) && a.toString() == b.toString();
}

std::vector<QVariantMap> edtfou_rows(db::Recordset rs) {
    std::vector<QVariantMap> out;
    const QStringList names = rs.fieldNames();
    for (; !rs.eof(); rs.moveNext()) {
        QVariantMap row;
        for (int i = 0; i < names.size(); ++i) row.insert(names.at(i), rs.value(i));
        out.push_back(std::move(row));
    }
    return out;
}

class EdtfouRun {
public:
    EdtfouRun(print::Printer& p, const db::Database& docs, const db::Database& mondrel, const SupplierPrintRun& run,
              QStringList* held)
        : p_(p), docs_(docs), m_(mondrel), run_(run), orders_(run.kind == QStringLiteral("CDE")),
          remainder_(orders_ && !run.complete), heldOut_(held) {}

    int edite_plage();

private:
    // Drawing helpers: text at a point in the current font, a row of column rules, a text rule.
    void text(double x, double y, const QString& t) {
        if (t.isEmpty()) return;
        p_.setCurrentX(x);
        p_.setCurrentY(y);
        p_.print(t);
    }
    void bars(double y) {
        for (double x : kEdtfouRules) text(x, y, QStringLiteral("|"));
        X_ = 0;
    }
    void underline(double y, int n = 155) { text(0, y, QString(n, QLatin1Char('_'))); }
    // Texts of one row, each inside its column (from x to the column's mark at right), by the
    // one column rule: what a column does not hold on the row goes on the rows under it, each
    // opened with its column marks, and the line goes on under its last row.
    struct Cell {
        double x, right;
        QString text;
    };
    void cells(const std::vector<Cell>& row);
    void picture(const QImage& img, double x, double y, double divisor) {
        if (img.isNull()) return;
        const QSizeF s = print::Printer::pictureSize(img);
        p_.paintPicture(img, x, y, s.width() / divisor, s.height() / divisor);
    }
    const QVariantMap& header() const { return rs1_[doc_]; }
    QVariant h(const char* field) const { return header().value(QLatin1String(field)); }

    void edite_document();
    void imprime_entete();
    void closePage();
    void companyFooter();
    void letterheads();
    void imprime_ligne();
    void textBlock();
    void articleLine();
    void imprime_pied();
    void traits_colonnes();
    void ligne_suivante();

    print::Printer& p_;
    const db::Database& docs_;
    const db::Database& m_;
    const SupplierPrintRun& run_;
    const bool orders_, remainder_;
    // The documents other live desks type, read once for the run, and whether the one being
    // printed is one of them (its totals are then not written back).
    QStringList* heldOut_ = nullptr;
    std::vector<data::EntryInProgress> held_;
    bool docHeld_ = false;

    std::vector<QVariantMap> rs1_;  // header rows of the range
    size_t doc_ = 0;                // header row of the document being printed
    std::vector<QVariantMap> rs2_;  // line rows of the document
    size_t cur_ = 0;
    QString num_doc_;
    int xpage_ = 0;
    double X_ = 0, Y_ = 0;
    double xreport_ = 0;
    bool aig_rem_ = false;
    double mht_[4] = {0, 0, 0, 0}, ttc_[4] = {0, 0, 0, 0};
    double txtqte_ = 0;
};

int EdtfouRun::edite_plage() {
    p_.setOrientation(1);
    QString sql = QStringLiteral("select rowid as edtfou_row, * from strcdee where fac_lg = 'ENT' and fac_no >= ? and fac_no <= ?");
    QVariantList params = {run_.first, run_.last};
    if (!run_.supplier.isEmpty()) {
        sql += QStringLiteral(" and fac_clt = ?");
        params << run_.supplier;
    }
    rs1_ = edtfou_rows(docs_.openRecordset(sql + QStringLiteral(" order by fac_no, fac_lg, rowid"), params));
    if (!run_.programFolder.isEmpty()) held_ = data::entries_held_elsewhere(run_.programFolder);
    const QString heldKind = orders_ ? data::entry_kinds::supplierOrder : data::entry_kinds::returnNote;
    if (!held_.empty() && run_.offerToEnd) {
        std::vector<data::EntryKey> documents;
        for (const QVariantMap& r : rs1_) documents.push_back({heldKind, r.value(QStringLiteral("fac_no")).toString()});
        const std::vector<data::EntryInProgress> refusing = data::records_naming(held_, documents);
        if (!refusing.empty() && run_.offerToEnd(refusing)) held_ = data::entries_held_elsewhere(run_.programFolder);
    }
    // The walk visits each header row once; the document read for it is the first row with
    // its number.
    for (size_t walk = 0; walk < rs1_.size(); ++walk) {
        num_doc_ = rs1_[walk].value(QStringLiteral("fac_no")).toString();
        if (num_doc_ > run_.last) break;
        doc_ = walk;
        for (size_t i = 0; i < walk; ++i)
            if (rs1_[i].value(QStringLiteral("fac_no")).toString() == num_doc_) {
                doc_ = i;
                break;
            }
        docHeld_ = false;
        if (const auto desk = data::entry_held_elsewhere(held_, {heldKind, num_doc_})) {
            docHeld_ = true;
            const QString text = data::entry_held_text(*desk) +
                                 QStringLiteral(" : imprimé%1 sans que ses totaux soient enregistrés.")
                                     .arg(orders_ ? QStringLiteral("e") : QString());
            if (heldOut_ && !heldOut_->contains(text)) heldOut_->append(text);
        }
        // Every year's lines of this number.
        rs2_ = edtfou_rows(docs_.openRecordset(
            QStringLiteral("select * from strcdel where fac_no = ? and fac_lg <> '000' order by fac_no, fac_lg, rowid"),
            {num_doc_}));
        aig_rem_ = false;
        for (const QVariantMap& l : rs2_) {
            const QVariant remx = l.value(QStringLiteral("fac_remx")), qte = l.value(QStringLiteral("fac_qte"));
            if (edtfou_present(remx) && edtfou_present(qte) && remx.toDouble() != 0 && qte.toDouble() != 0) aig_rem_ = true;
        }
        for (int copy = 1; copy <= run_.copies; ++copy) {
            if (copy > 1) p_.newPage();
            edite_document();
        }
    }
    return static_cast<int>(rs1_.size());
}

void EdtfouRun::edite_document() {
    for (int i = 0; i < 4; ++i) mht_[i] = ttc_[i] = 0;
    xreport_ = 0;
    xpage_ = 0;
    imprime_entete();
    for (cur_ = 0; cur_ < rs2_.size(); ++cur_) {
        imprime_ligne();
        const QVariantMap& row = rs2_[cur_];
        const QVariant qte = row.value(QStringLiteral("fac_qte"));
        const bool zero = !edtfou_present(qte) || qte.toDouble() == 0 || row.value(QStringLiteral("fac_ref")).toString() == QStringLiteral("TX");
        const bool add = orders_ ? (run_.complete && !zero) : txtqte_ == 0;
        if (add) {
            const int k = edtfou_vat_index(row.value(QStringLiteral("fac_tva")));
            mht_[k] += edtfou_num(row.value(QStringLiteral("fac_ht")));
            ttc_[k] += edtfou_num(row.value(QStringLiteral("fac_ttc")));
        }
    }
    imprime_pied();
}

void EdtfouRun::traits_colonnes() {
    Y_ -= 100;
    X_ = 0;
    for (int i = 0; i < 2; ++i) {
        bars(Y_);
        Y_ += 100;
    }
    Y_ -= 50;
}

void EdtfouRun::cells(const std::vector<Cell>& row) {
    const double size = p_.fontSize();
    std::vector<std::vector<print::ColumnRow>> laid;
    size_t rows = 1;
    for (const Cell& c : row) {
        laid.push_back(print::column_rows(p_, c.right - print::kColumnGap - c.x, {{c.text, {}}}, 5, 200));
        rows = std::max(rows, laid.back().size());
    }
    for (size_t r = 0; r < rows; ++r) {
        if (r > 0) {
            Y_ += 200;
            traits_colonnes();
        }
        for (size_t i = 0; i < row.size(); ++i) {
            if (r >= laid[i].size()) continue;
            p_.setFontSize(laid[i][r].size);
            text(row[i].x, Y_, laid[i][r].text);
        }
        p_.setFontSize(size);
    }
}

void EdtfouRun::ligne_suivante() {
    if (Y_ > 11500) {
        imprime_entete();
        return;
    }
    Y_ += 200;
    underline(Y_);
    traits_colonnes();
}

// The bottom of a page that the document continues on another: rules down to it, its number,
// the total carried forward, the company's footer text and, for two companies, its picture.
void EdtfouRun::closePage() {
    const double y0 = Y_;
    p_.setFontSize(9);
    bars(y0 - 100);
    bars(y0);
    p_.setFontSize(8);
    underline(y0 + 200);
    p_.setFontSize(9);
    text(10000, y0 + 400, QStringLiteral("Page : ") + QString::number(xpage_));
    text(9500, y0 + 1000, QStringLiteral("Report : ") + edtfou_money(xreport_) + QLatin1Char(' ') + h("fac_mon").toString());
    companyFooter();
    const QImage& foot = run_.pictures.footer;
    if (run_.companyCode == QStringLiteral("ZK")) {
        picture(foot, 300, 15100, 3);
    } else if (run_.companyCode == QStringLiteral("KJ") && !foot.isNull()) {
        p_.line(100, 15000, 11500, 15000);
        picture(foot, 2000, 15100, 2);
    }
}

// The company's footer text in bold at the foot of every page, whole inside the paper whatever
// size the page's last text left: moved left, and smaller only where the page's width does
// not hold it.
void EdtfouRun::companyFooter() {
    if (run_.footerText.isEmpty()) return;
    const double size = p_.fontSize();
    p_.setFontBold(true);
    const double x = print::fit_in_page(p_, 2400, run_.footerText.split(QLatin1Char('\n')));
    text(x, 15000, run_.footerText);
    p_.setFontBold(false);
    p_.setFontSize(size);
}

// The letterhead of the company, drawn at the top of every page; for QX and CH the footer
// picture too.
void EdtfouRun::letterheads() {
    const QImage& ent = run_.pictures.header;
    const QImage& pied = run_.pictures.footer;
    const QString& cc = run_.companyCode;
    if (cc == QStringLiteral("ZK")) {
        picture(ent, 0, 0, 1);
    } else if (cc == QStringLiteral("KJ")) {
        picture(ent, 200, 200, 2);
    } else if (cc == QStringLiteral("QX")) {
        if (run_.companyName == QStringLiteral("TAMBRIX")) {
            picture(ent, 50, 600, 1);
            picture(pied, 0, 14500, 1);
        } else if (run_.companyName == QStringLiteral("VELDRIN")) {
            // Both pictures take the footer picture's size; without one the header keeps its own.
            const QSizeF s = print::Printer::pictureSize(pied.isNull() ? ent : pied);
            if (!ent.isNull()) p_.paintPicture(ent, 0, 0, s.width() / 1.1, s.height() / 1.1);
            if (!pied.isNull()) p_.paintPicture(pied, 0, 14200, s.width() / 1.1, s.height() / 1.1);
        } else {
            picture(ent, 4000, 500, 3.4);
            picture(pied, 20, 14300, 3.3);
        }
    } else if (cc == QStringLiteral("CH")) {
        picture(ent, 600, 200, 3.1);
        picture(pied, 600, 14800, 3.1);
    }
}

void EdtfouRun::imprime_entete() {
    p_.setFontSize(9);
    if (xpage_ != 0) closePage();
    // Every page of every document on a sheet of its own; a request with nothing drawn since
    // the last one starts no sheet.
    p_.newPage();
    ++xpage_;
    letterheads();

    p_.setFontName(QStringLiteral("Arial Narrow"));
    p_.setFontSize(12);
    p_.setFontBold(true);
    Y_ = 2900;
    X_ = 6500;
    if (edtfou_present(h("fac_nom"))) text(6500, 2900, h("fac_nom").toString());
    const char* address[] = {"fac_l1", "fac_l2", "fac_l3", "fac_l4", "fac_l5"};
    for (int i = 0; i < 5; ++i)
        if (edtfou_present(h(address[i]))) text(6500, 3150 + 250 * i, h(address[i]).toString());
    p_.setFontSize(11);
    text(0, 4550, QStringLiteral("FOURNISSEUR N° : ") + h("fac_clt").toString());
    const QString no = h("fac_no").toString(), date = h("fac_datf").toString();
    QString title;
    if (!orders_)
        title = QStringLiteral("BON RETOUR N° ") + no + QStringLiteral(" du ") + date;
    else if (run_.complete)
        title = QStringLiteral("COMMANDE N° ") + no + QStringLiteral(" du ") + date;
    else
        title = QStringLiteral("RELIQUAT COMMANDE N° ") + no + QStringLiteral(" du ") + date +
                QStringLiteral(" (édition du : ") + run_.today.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(')');
    text(0, 5050, title);
    p_.setFontBold(false);
    p_.setFontSize(9);
    if (h("fac_clm").toString() == QStringLiteral("NNNO")) text(7500, 5050, QStringLiteral("Exonération de Tva, Art.275 du CGI"));
    QString ref = orders_ ? QStringLiteral("Référence Commande : ") : QStringLiteral("Référence Bon de retour : ");
    ref += h("fac_refc").toString();
    const QString datc = h("fac_datc").toString();
    if (!datc.isEmpty() && datc != QStringLiteral("__/__/____")) ref += QStringLiteral(" -- Livraison prévue le ") + datc;
    text(0, 5300, ref);
    const QString pat = h("fac_pat").toString();
    if (!pat.isEmpty()) {
        text(6500, 5300, QStringLiteral("Patient : "));
        p_.setFontBold(true);
        text(7100, 5300, pat);
        p_.setFontBold(false);
    }
    p_.setFontSize(8);
    underline(5500);
    p_.setFontSize(9);
    text(100, 5800, QStringLiteral("Référence"));
    text(2000, 5800, QStringLiteral("Désignation"));
    text(5000, 5800, QStringLiteral("TIPS /LPP /HOMOLOGATION"));
    text(8000, 5800, QStringLiteral("Quantité"));
    text(8800, 5800, QStringLiteral("P.Unit."));
    if (aig_rem_) text(9600, 5800, QStringLiteral("%"));
    text(10100, 5800, QStringLiteral("Prix HT"));
    text(11000, 5800, QStringLiteral("TVA"));
    p_.setFontSize(8);
    underline(6000);
    p_.setFontSize(9);
    Y_ = 6000 - 350;
    for (int i = 0; i < 3; ++i) {
        bars(Y_);
        Y_ += 150;
    }
    X_ = 0;
    Y_ = kEdtfouPageFirstRow;
}

void EdtfouRun::imprime_ligne() {
    if (Y_ != kEdtfouPageFirstRow) ligne_suivante();
    txtqte_ = 0;
    p_.setFontSize(8);
    Y_ += 200;
    traits_colonnes();
    const QVariantMap& row = rs2_[cur_];
    const QVariant qte = row.value(QStringLiteral("fac_qte"));
    if (row.value(QStringLiteral("fac_ref")).toString() == QStringLiteral("TX")) {
        cells({{1200, 4700, row.value(QStringLiteral("fac_li1")).toString()}});
    } else if (!edtfou_present(qte) || qte.toDouble() == 0) {
        textBlock();
    } else {
        articleLine();
    }
}

// Consecutive text rows of one reference, printed as one block that never breaks a page; the
// first row's count of rows moves it to the next page when it would end below the line area.
void EdtfouRun::textBlock() {
    const QVariant count = rs2_[cur_].value(QStringLiteral("fac_remx"));
    if (edtfou_present(count) && Y_ + 200 * count.toDouble() > 12000) imprime_entete();
    const QVariant r = rs2_[cur_].value(QStringLiteral("fac_ref"));
    Y_ -= 200;
    for (;;) {
        Y_ += 200;
        cells({{1200, 4700, rs2_[cur_].value(QStringLiteral("fac_li1")).toString()}});
        traits_colonnes();
        if (cur_ + 1 < rs2_.size() && edtfou_same(rs2_[cur_ + 1].value(QStringLiteral("fac_ref")), r)) ++cur_;
        else break;
    }
}

void EdtfouRun::articleLine() {
    const QVariantMap& first = rs2_[cur_];
    auto f = [](const QVariantMap& row, const char* name) { return row.value(QLatin1String(name)); };
    const QString fref = f(first, "fac_fref").toString(), imm = f(first, "fac_imm").toString();
    const bool unitLayout = fref.isEmpty() && !imm.isEmpty();
    const std::vector<Cell> firstRow{{100, 1100, unitLayout ? f(first, "fac_ref").toString() : fref},
                                     {1200, 4700, f(first, "fac_li1").toString()},
                                     {4800, 7900, reimbursement_text(f(first, "fac_tip"))}};
    const bool units = !orders_ && unitLayout;
    if (units) {
        // Consecutive units of one reference, lot, second identifier and sterilisation make
        // one printed line.
        const char* key[] = {"fac_ref", "fac_id1", "fac_id2", "fac_ste"};
        for (;;) {
            const QVariantMap& u = rs2_[cur_];
            txtqte_ += 1;
            const int k = edtfou_vat_index(f(u, "fac_tva"));
            mht_[k] += edtfou_num(f(u, "fac_ht"));
            ttc_[k] += edtfou_num(f(u, "fac_ttc"));
            if (cur_ + 1 >= rs2_.size()) break;
            const QVariantMap& next = rs2_[cur_ + 1];
            bool same = true;
            for (const char* name : key) same = same && edtfou_same(f(next, name), f(first, name));
            if (!same) break;
            ++cur_;
        }
    }
    const QVariantMap& last = rs2_[cur_];
    double quantity = edtfou_num(f(last, "fac_qte")), amount = edtfou_num(f(last, "fac_ht"));
    if (remainder_) {
        quantity = edtfou_num(f(last, "fac_qrel"));
        amount = quantity * edtfou_num(f(last, "fac_pv"));
        mht_[edtfou_vat_index(f(last, "fac_tva"))] += amount;
    } else if (units) {
        quantity = txtqte_;
        amount = edtfou_num(f(last, "fac_ht")) * txtqte_;
    }
    text(8200, Y_, ui::format_number(quantity, 0));
    text(8800, Y_, edtfou_money(edtfou_num(f(last, "fac_px"))));
    const QVariant remx = f(last, "fac_remx");
    if (edtfou_present(remx) && remx.toDouble() != 0) text(9450, Y_, edtfou_money(remx.toDouble()));
    text(10300, Y_, edtfou_money(amount));
    text(11000, Y_, f(last, "fac_tva").toString());
    xreport_ += ui::round_money(amount);
    cells(firstRow);

    Y_ += 200;
    traits_colonnes();
    cells({{100, 1100, unitLayout ? QString() : f(last, "fac_ref").toString()},
           {1200, 4700, f(last, "fac_li2").toString()},
           {4800, 7900, f(last, "fac_nho").toString()}});

    if (units) {
        // The lot whole and its expiry inside their column, side by side when they fit, else
        // the expiry on a row of its own; a unit without a lot prints no lot.
        const QString lot = data::line_lot(f(last, "fac_typ").toString(), f(last, "fac_id1").toString(),
                                           f(last, "fac_id2").toString(), f(last, "fac_lot").toString())
                                .lot;
        const QString expiry = f(last, "fac_dpr").toString();
        std::vector<print::ColumnPiece> pieces;
        if (!lot.isEmpty()) pieces.push_back({QStringLiteral("Lot : ") + lot, {}});
        if (!expiry.isEmpty())
            pieces.push_back({QStringLiteral("Péremption : ") + shown_month(expiry), QStringLiteral(" - ")});
        const double size = p_.fontSize();
        for (const print::ColumnRow& row : print::column_rows(p_, 7900 - print::kColumnGap - 4800, pieces, 5, 200)) {
            Y_ += 200;
            traits_colonnes();
            p_.setFontSize(row.size);
            text(4800, Y_, row.text);
            p_.setFontSize(size);
        }
    }
}

void EdtfouRun::imprime_pied() {
    // The line table closed and its rules carried down to the bottom of the line area.
    Y_ += 200;
    underline(Y_);
    traits_colonnes();

    double g = 0;
    for (double& b : mht_) b = ui::round_money(b);
    g = ui::round_money(mht_[1] + mht_[0] + mht_[2] + mht_[3]);
    const double rem = edtfou_num(h("fac_rem")), esc = edtfou_num(h("fac_esc"));
    double d = 0;
    std::optional<double> e;
    if (rem != 0) {
        Y_ += 200;
        traits_colonnes();
        p_.setFontSize(8);
        d = ui::round_money(g * rem / 100);
        text(1200, Y_, QStringLiteral("REMISE/MONTANT HT : ") + edtfou_money(rem) + QLatin1Char('%'));
        text(10100, Y_, QStringLiteral("- ") + edtfou_money(d));
    }
    if (esc != 0) {
        Y_ += 200;
        traits_colonnes();
        p_.setFontSize(8);
        e = ui::round_money((g - d) * esc / 100);
        text(1200, Y_, QStringLiteral("ESCOMPTE : ") + edtfou_money(esc) + QLatin1Char('%'));
        text(10100, Y_, QStringLiteral("- ") + edtfou_money(*e));
    }
    Y_ -= 100;
    while (Y_ < 11300) {
        bars(Y_);
        Y_ += 100;
    }
    Y_ += 200;
    underline(Y_);
    traits_colonnes();
    Y_ += 200;
    text(10000, Y_, QStringLiteral("Page : ") + QString::number(xpage_));
    companyFooter();
    Y_ += 200;
    if (Y_ < 12000) Y_ = 12000;
    const double t = Y_;

    // Frame of the totals block.
    underline(t, 117);
    const std::pair<double, const char*> heads[] = {{100, "Code TVA"}, {1100, "Taux TVA"}, {2100, "Base Taxable"},
                                                    {3300, "Montant TVA"}, {4600, "Montant TTC"}, {7500, "NET A PAYER"}};
    for (const auto& [x, label] : heads) text(x, t + 300, QString::fromUtf8(label));
    underline(t + 500, 117);
    underline(t + 1350, 117);
    for (double yy = t + 150; yy <= t + 1350; yy += 150)
        for (double x : {0.0, 1000.0, 2000.0, 3200.0, 4500.0, 5800.0, 7400.0, 8700.0}) text(x, yy, QStringLiteral("|"));

    const bool recompute = rem != 0 || esc != 0 || remainder_;
    if (rem != 0)
        for (double& b : mht_)
            if (b != 0) b -= b * rem / 100;
    if (esc != 0)
        for (double& b : mht_)
            if (b != 0) b -= b * esc / 100;
    double rate[4] = {0, 0, 0, 0};
    for (int i = 1; i <= 3; ++i) {
        const QVariant r = m_.scalar(QStringLiteral("select par1_tx from strparfac where par1_cde = ? order by rowid"),
                                     {QString::number(i)});
        if (edtfou_present(r)) rate[i] = r.toDouble();
    }
    double tva[4] = {0, 0, 0, 0};
    if (recompute) {
        ttc_[0] = mht_[0];
        for (int i = 1; i <= 3; ++i)
            if (mht_[i] != 0) {
                tva[i] = ui::round_money(mht_[i] * rate[i] / 100);
                ttc_[i] = mht_[i] + tva[i];
            }
        for (double& x : ttc_) x = ui::round_money(x);
    } else {
        for (int i = 0; i < 4; ++i) tva[i] = ttc_[i] - mht_[i];
    }
    const double port = edtfou_num(h("fac_port")), exo = edtfou_num(h("fac_exo")), acpt = edtfou_num(h("fac_acpt"));
    double tvap = 0, ttcp = 0;
    if (port != 0) {
        // Truncated down to the cent; the tolerance keeps an exact cent from falling below.
        tvap = std::floor(port * rate[2] + 1e-7) / 100;
        ttcp = port + tvap;
    }
    double row = t + 500;
    for (int i = 0; i < 4; ++i) {
        if (mht_[i] == 0) continue;
        row += 200;
        text(300, row, QString::number(i));
        text(1300, row, edtfou_money(rate[i]));
        text(2300, row, edtfou_money(mht_[i]));
        text(3500, row, edtfou_money(tva[i]));
        text(4800, row, edtfou_money(ttc_[i]));
    }
    if (tvap != 0) {
        row += 200;
        text(300, row, QStringLiteral("PORT:"));
        text(1300, row, edtfou_money(rate[2]));
        text(2300, row, edtfou_money(port));
        text(3500, row, edtfou_money(tvap));
        text(4800, row, edtfou_money(ttcp));
    }
    if (h("fac_fco").toString() == QStringLiteral("O")) {
        row += 200;
        text(300, row, QStringLiteral("FRANCO"));
    }
    double total = ttc_[0] + ttc_[1] + ttc_[2] + ttc_[3] + ttcp;
    if (exo != 0) {
        total += exo;
        text(5900, t + 300, QStringLiteral("Port Exo : ") + edtfou_money(exo));
    }
    double net = total;
    if (acpt != 0) {
        net = total - acpt;
        text(5900, t + 500, QStringLiteral("Acompte : ") + edtfou_money(acpt));
    }
    p_.setFontBold(true);
    p_.setFontSize(9);
    const QVariant currency = h("fac_mon");
    text(7600, t + 1100, edtfou_money(net) + QStringLiteral("  ") + currency.toString());
    // The counter-value needs a rate: a document without one prints none.
    // The rate is the units of the currency that make one euro.
    const double perEuro = reference::rate_from_stored(edtfou_num(h("fac_eur")));
    const double shown = ui::round_money(net);
    std::optional<double> counter;
    QString suffix;
    const bool euro = !edtfou_present(currency) || currency.toString() == QStringLiteral("EUR");
    if (!euro) {
        counter = reference::to_euros(shown, perEuro);
        suffix = QStringLiteral(" Euros");
    } else if (run_.companyCode == QStringLiteral("CH")) {
        counter = reference::from_euros(shown, perEuro);
        suffix = QStringLiteral(" CHF");
    }
    if (counter) {
        const QString measured = edtfou_money_no_zero(*counter);
        const double w = run_.windowTextWidth ? run_.windowTextWidth(measured)
                                              : QFontMetricsF(QGuiApplication::font()).horizontalAdvance(measured) * 15;
        text(9900 - w, t + 1100, QStringLiteral("Soit :     ") + edtfou_money(*counter) + suffix);
    }
    p_.setFontBold(false);
    if (orders_) {
        QString mode = QStringLiteral("Mode de Règlement : ");
        if (edtfou_present(h("fac_rglt")))
            mode += m_.scalar(QStringLiteral("select lib_rglt from strparrgt where cde_rglt = ? order by rowid"), {h("fac_rglt")})
                        .toString();
        text(0, t + 1700, mode);
    }
    const QImage& foot = run_.pictures.footer;
    if (run_.companyCode == QStringLiteral("ZK")) picture(foot, 300, 15100, 3);
    else if (run_.companyCode == QStringLiteral("KJ")) picture(foot, 2000, 15100, 2);

    // A remainder print leaves the order's own totals as they are.
    if (!remainder_ && !docHeld_)
        docs_.execute(QStringLiteral("update strcdee set fac_tv1 = ?, fac_tv2 = ?, fac_tv3 = ?, fac_tvp = ?, fac_mes = ?, "
                                     "fac_ht = ?, fac_ttc = ? where rowid = ? and fac_no = ? and fac_lg = 'ENT'"),
                      {tva[1], tva[2], tva[3], tvap, e ? QVariant(*e) : QVariant(QMetaType(QMetaType::Double)), g, total,
                       h("edtfou_row"), h("fac_no")});
}

}  // namespace

SupplierLetterheads company_letterheads(const QString& programFolder, const QString& companyCode) {
    if (companyCode.isEmpty()) return {};
    return {print::find_program_picture(programFolder, QStringLiteral("ent_") + companyCode, true),
            print::find_program_picture(programFolder, QStringLiteral("pied_") + companyCode, true)};
}

SupplierLetterheads ch_letterheads(const QString& programFolder, bool firstChoice) {
    const QString brand = firstChoice ? QStringLiteral("pln_") : QStringLiteral("zid_");
    return {print::find_program_picture(programFolder, brand + QStringLiteral("ent"), false),
            print::find_program_picture(programFolder, brand + QStringLiteral("pied"), false)};
}

QString reimbursement_text(const QVariant& code) {
    if (!edtfou_present(code)) return {};
    const QString stored = code.toString();
    const QString t = stored.trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    if (!digits.match(t).hasMatch()) return QStringLiteral("Code TIPS : ") + stored;
    if (t.size() <= 7) return QStringLiteral("LPP : ") + t;
    if (t.size() <= 14) return QStringLiteral("LPP : ") + t.left(7) + QLatin1Char('/') + t.mid(7);
    return QStringLiteral("LPP : ") + t.left(7) + QStringLiteral(" / ") + t.mid(7, 7) + QStringLiteral(" / ") + t.mid(14);
}

int print_supplier_documents(print::Printer& p, const db::Database& docs, const db::Database& mondrel,
                             const SupplierPrintRun& run, QStringList* held) {
    EdtfouRun runner(p, docs, mondrel, run, held);
    return runner.edite_plage();
}

}  // namespace kv::purchasing
