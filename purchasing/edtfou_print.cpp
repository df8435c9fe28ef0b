// The supplier-order and return-note print: header, lines, footer, write-back.
#include "purchasing/edtfou_print.h"

#include "platform/ui/numbers.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRegularExpression>
#include <cmath>

namespace kv::purchasing {

namespace {

constexpr double kEdtfouRules[] = {0, 1100, 4700, 7900, 8600, 9400, 9900, 10900, 11100};

QString edtfou_money(double v) { return ui::format_number(v, 2); }

int edtfou_vat_index(const QString& code) {
    if (code == QStringLiteral("0")) return 0;
    if (code == QStringLiteral("1")) return 1;
    if (code == QStringLiteral("2")) return 2;
    return 3;
}

class EdtfouRun {
public:
    EdtfouRun(print::Printer& p, const db::Database& docs, const db::Database& mondrel, const SupplierPrintRun& run)
        : p_(p), docs_(docs), m_(mondrel), run_(run) {}

    void document(const QVariantMap& header, const std::vector<QVariantMap>& lines);

private:
    void at(double x, double y, const QString& t) {
        p_.setCurrentX(x);
        p_.setCurrentY(y);
        p_.print(t);
    }
    void rule(double y, int n = 155) {
        p_.setFontSize(8);
        at(0, y, QString(n, QLatin1Char('_')));
    }
    void ruleRow(double y) {
        p_.setFontSize(9);
        for (double x : kEdtfouRules) at(x, y, QStringLiteral("|"));
    }
    void columns() {
        y_ -= 100;
        ruleRow(y_);
        y_ += 100;
        ruleRow(y_);
        y_ -= 50;
    }
    void pictures();
    void pageHeader(const QVariantMap& h);
    void nextLine(const QVariantMap& h);
    void footer(const QVariantMap& h);

    print::Printer& p_;
    const db::Database& docs_;
    const db::Database& m_;
    const SupplierPrintRun& run_;
    double y_ = 0;
    int page_ = 0;
    double report_ = 0;
    double mht_[4] = {0, 0, 0, 0}, ttc_[4] = {0, 0, 0, 0};
    bool firstOfPage_ = true;
    bool anyLine_ = false;
};

void EdtfouRun::pictures() {
    const QString& cc = run_.companyCode;
    auto draw = [this](const QString& file, double x, double y, double scale) {
        if (file.isEmpty() || !QFileInfo::exists(file)) return;
        const QSizeF s = print::Printer::pictureSize(file);
        p_.paintPicture(file, x, y, s.width() / scale, s.height() / scale);
    };
    if (cc == QStringLiteral("ZK")) draw(run_.headerPicture, 0, 0, 1);
    else if (cc == QStringLiteral("KJ")) draw(run_.headerPicture, 200, 200, 2);
    else if (cc == QStringLiteral("QX")) {
        if (run_.companyName == QStringLiteral("TAMBRIX")) {
            draw(run_.headerPicture, 50, 600, 1);
            draw(run_.footerPicture, 0, 14500, 1);
        } else {
            draw(run_.headerPicture, 4000, 500, 3.4);
            draw(run_.footerPicture, 20, 14300, 3.3);
        }
    } else if (cc == QStringLiteral("CH")) {
        draw(run_.headerPicture, 600, 200, 3.1);
        draw(run_.footerPicture, 600, 14800, 3.1);
    }
}

void EdtfouRun::pageHeader(const QVariantMap& h) {
    p_.setFontName(QStringLiteral("Arial Narrow"));
    p_.setFontSize(9);
    if (page_ != 0) {
        // Closing a full page: its number and the total carried forward.
        const double y0 = y_;
        ruleRow(y0 - 100);
        ruleRow(y0);
        rule(y0 + 200);
        p_.setFontSize(9);
        at(10000, y0 + 400, QStringLiteral("Page : %1").arg(page_));
        at(9500, y0 + 1000, QStringLiteral("Report : ") + edtfou_money(report_) + QLatin1Char(' ') + h.value("fac_mon").toString());
        p_.setFontBold(true);
        at(2400, 15000, run_.footerText);
        p_.setFontBold(false);
    }
    p_.newPage();  // no empty sheet when nothing was drawn yet
    ++page_;
    pictures();
    p_.setFontSize(12);
    p_.setFontBold(true);
    const char* address[] = {"fac_l1", "fac_l2", "fac_l3", "fac_l4", "fac_l5"};
    if (!h.value("fac_nom").isNull()) at(6500, 2900, h.value("fac_nom").toString());
    for (int i = 0; i < 5; ++i)
        if (!h.value(address[i]).isNull()) at(6500, 3150 + 250 * i, h.value(address[i]).toString());
    p_.setFontSize(11);
    at(0, 4550, QStringLiteral("FOURNISSEUR N° : ") + h.value("fac_clt").toString());
    const QString no = h.value("fac_no").toString(), date = h.value("fac_datf").toString();
    QString title;
    if (run_.kind == QStringLiteral("CDE"))
        title = run_.complete ? QStringLiteral("COMMANDE N° ") + no + QStringLiteral(" du ") + date
                              : QStringLiteral("RELIQUAT COMMANDE N° ") + no + QStringLiteral(" du ") + date +
                                    QStringLiteral(" (édition du : ") + run_.today.toString(QStringLiteral("dd/MM/yyyy")) +
                                    QLatin1Char(')');
    else
        title = QStringLiteral("BON RETOUR N° ") + no + QStringLiteral(" du ") + date;
    at(0, 5050, title);
    p_.setFontBold(false);
    p_.setFontSize(9);
    if (h.value("fac_clm").toString() == QStringLiteral("NNNO")) at(7500, 5050, QStringLiteral("Exonération de Tva, Art.275 du CGI"));
    QString ref = run_.kind == QStringLiteral("CDE") ? QStringLiteral("Référence Commande : ") : QStringLiteral("Référence Bon de retour : ");
    ref += h.value("fac_refc").toString();
    const QString datc = h.value("fac_datc").toString();
    if (!datc.isEmpty() && datc != QStringLiteral("__/__/____")) ref += QStringLiteral(" -- Livraison prévue le ") + datc;
    at(0, 5300, ref);
    const QString pat = h.value("fac_pat").toString();
    if (!pat.isEmpty()) {
        at(6500, 5300, QStringLiteral("Patient : "));
        p_.setFontBold(true);
        at(7100, 5300, pat);
        p_.setFontBold(false);
    }
    rule(5500);
    p_.setFontSize(9);
    at(100, 5800, QStringLiteral("Référence"));
    at(2000, 5800, QStringLiteral("Désignation"));
    at(5000, 5800, QStringLiteral("TIPS /LPP /HOMOLOGATION"));
    at(8000, 5800, QStringLiteral("Quantité"));
    at(8800, 5800, QStringLiteral("P.Unit."));
    at(10100, 5800, QStringLiteral("Prix HT"));
    at(11000, 5800, QStringLiteral("T"));
    rule(6000);
    for (double y : {5650.0, 5800.0, 5950.0}) ruleRow(y);
    y_ = 6100;
    firstOfPage_ = true;
}

void EdtfouRun::nextLine(const QVariantMap& h) {
    if (firstOfPage_) {
        firstOfPage_ = false;
        y_ = 6350;
        return;
    }
    if (y_ > 11500) {
        pageHeader(h);
        firstOfPage_ = false;
        y_ = 6350;
        return;
    }
    y_ += 200;
    rule(y_);
    columns();
    y_ += 250;
}

void EdtfouRun::document(const QVariantMap& h, const std::vector<QVariantMap>& lines) {
    page_ = 0;
    report_ = 0;
    anyLine_ = false;
    for (int i = 0; i < 4; ++i) mht_[i] = ttc_[i] = 0;
    pageHeader(h);
    bool withDiscount = false;
    for (const QVariantMap& l : lines)
        if (l.value("fac_remx").toDouble() != 0 && l.value("fac_qte").toDouble() != 0) withDiscount = true;
    const bool bon = run_.kind != QStringLiteral("CDE");
    for (size_t i = 0; i < lines.size(); ++i) {
        const QVariantMap& l = lines[i];
        const QString ref = l.value("fac_ref").toString();
        nextLine(h);
        anyLine_ = true;
        p_.setFontSize(8);
        if (ref == QStringLiteral("TX") || l.value("fac_qte").toDouble() == 0) {
            at(1200, y_, l.value("fac_li1").toString());
            continue;
        }
        double qte = run_.kind == QStringLiteral("CDE") && !run_.complete ? l.value("fac_qrel").toDouble()
                                                                            : l.value("fac_qte").toDouble();
        double ht = l.value("fac_ht").toDouble(), ttc = l.value("fac_ttc").toDouble();
        size_t j = i;
        if (bon) {
            // Units of one reference, lot and sterilisation print as one line.
            auto same = [](const QVariantMap& a, const QVariantMap& b) {
                for (const char* f : {"fac_ref", "fac_id1", "fac_id2", "fac_ste"})
                    if (a.value(f).isNull() || b.value(f).isNull() || a.value(f) != b.value(f)) return false;
                return true;
            };
            while (j + 1 < lines.size() && lines[j + 1].value("fac_ref").toString() != QStringLiteral("TX") && same(l, lines[j + 1])) {
                ++j;
                qte += lines[j].value("fac_qte").toDouble();
                ht += lines[j].value("fac_ht").toDouble();
                ttc += lines[j].value("fac_ttc").toDouble();
            }
        }
        const QString fref = l.value("fac_fref").toString();
        at(100, y_, fref.isEmpty() ? ref : fref);
        at(1200, y_, l.value("fac_li1").toString());
        at(4800, y_, reimbursement_text(l.value("fac_tip")));
        at(8200, y_, QString::number(std::llround(qte)));
        at(8800, y_, edtfou_money(l.value("fac_px").toDouble()));
        if (withDiscount && l.value("fac_remx").toDouble() != 0) at(9450, y_, edtfou_money(l.value("fac_remx").toDouble()));
        double amount = ui::round_money(ht);
        if (run_.kind == QStringLiteral("CDE") && !run_.complete) amount = ui::round_money(qte * l.value("fac_pv").toDouble());
        at(10300, y_, edtfou_money(amount));
        at(11000, y_, l.value("fac_tva").toString());
        const int k = edtfou_vat_index(l.value("fac_tva").toString());
        mht_[k] += run_.kind == QStringLiteral("CDE") && !run_.complete ? amount : ht;
        if (run_.complete || bon) ttc_[k] += ttc;
        report_ += amount;
        if (!fref.isEmpty()) {
            y_ += 250;
            at(100, y_, ref);
        }
        if (bon && !l.value("fac_id1").toString().isEmpty()) {
            y_ += 250;
            at(4800, y_, QStringLiteral("Lot : ") + l.value("fac_id1").toString() + QStringLiteral(" - ") +
                              QStringLiteral("Péremption : ") + l.value("fac_dpr").toString());
        }
        i = j;
    }
    footer(h);
}

void EdtfouRun::footer(const QVariantMap& h) {
    p_.setFontSize(anyLine_ ? 8 : 9);
    y_ += 200;
    rule(y_);
    columns();
    double g = 0;
    for (double& b : mht_) {
        b = ui::round_money(b);
        g += b;
    }
    g = ui::round_money(g);
    const double rem = h.value("fac_rem").toDouble(), esc = h.value("fac_esc").toDouble();
    double d = 0;
    std::optional<double> e;
    if (rem != 0) {
        y_ += 200;
        columns();
        p_.setFontSize(8);
        d = ui::round_money(g * rem / 100);
        at(1200, y_, QStringLiteral("REMISE/MONTANT HT : ") + edtfou_money(rem) + QLatin1Char('%'));
        at(10100, y_, QStringLiteral("- ") + edtfou_money(d));
    }
    if (esc != 0) {
        y_ += 200;
        columns();
        p_.setFontSize(8);
        e = ui::round_money((g - d) * esc / 100);
        at(1200, y_, QStringLiteral("ESCOMPTE : ") + edtfou_money(esc) + QLatin1Char('%'));
        at(10100, y_, QStringLiteral("- ") + edtfou_money(*e));
    }
    y_ -= 100;
    while (y_ < 11300) {
        ruleRow(y_);
        y_ += 100;
    }
    y_ += 200;
    rule(y_);
    columns();
    y_ += 200;
    p_.setFontSize(9);
    at(10000, y_, QStringLiteral("Page : %1").arg(page_));
    p_.setFontBold(true);
    at(2400, 15000, run_.footerText);
    p_.setFontBold(false);
    y_ += 200;
    const double t = std::max(12000.0, y_);

    const bool recompute = rem != 0 || esc != 0 || (run_.kind == QStringLiteral("CDE") && !run_.complete);
    double base[4];
    for (int i = 0; i < 4; ++i) {
        base[i] = mht_[i];
        if (rem != 0 && base[i] != 0) base[i] -= base[i] * rem / 100;
        if (esc != 0 && base[i] != 0) base[i] -= base[i] * esc / 100;
    }
    double rate[4] = {0, 0, 0, 0};
    for (int i = 1; i <= 3; ++i) {
        const QVariant r = m_.scalar(QStringLiteral("select par1_tx from strparfac where par1_cde = ? order by rowid"),
                                     {QString::number(i)});
        if (r.isValid() && !r.isNull()) rate[i] = r.toDouble();
    }
    double tva[4] = {0, 0, 0, 0}, ttc[4];
    for (int i = 0; i < 4; ++i) ttc[i] = ttc_[i];
    if (recompute) {
        for (int i = 0; i < 4; ++i) mht_[i] = base[i];
        ttc[0] = mht_[0];
        for (int i = 1; i <= 3; ++i)
            if (mht_[i] != 0) {
                tva[i] = ui::round_money(mht_[i] * rate[i] / 100);
                ttc[i] = mht_[i] + tva[i];
            }
        for (double& x : ttc) x = ui::round_money(x);
    } else {
        for (int i = 0; i < 4; ++i) tva[i] = ttc[i] - mht_[i];
    }
    const double port = h.value("fac_port").toDouble(), exo = h.value("fac_exo").toDouble(),
                 acpt = h.value("fac_acpt").toDouble();
    double tvap = 0, ttcp = 0;
    if (port != 0) {
        tvap = std::floor(port * rate[2] + 1e-9) / 100;
        ttcp = port + tvap;
    }
    double total = ttc[0] + ttc[1] + ttc[2] + ttc[3] + ttcp + exo;
    const double net = total - acpt;

    p_.setFontSize(9);
    rule(t, 117);
    p_.setFontSize(9);
    const std::pair<double, const char*> heads[] = {{100, "Code TVA"}, {1100, "Taux TVA"}, {2100, "Base Taxable"},
                                                    {3300, "Montant TVA"}, {4600, "Montant TTC"}, {7500, "NET A PAYER"}};
    for (const auto& [x, text] : heads) at(x, t + 300, QString::fromUtf8(text));
    rule(t + 500, 117);
    rule(t + 1350, 117);
    p_.setFontSize(9);
    for (double yy = t + 150; yy <= t + 1350; yy += 150)
        for (double x : {0.0, 1000.0, 2000.0, 3200.0, 4500.0, 5800.0, 7400.0, 8700.0}) at(x, yy, QStringLiteral("|"));
    double row = t + 500;
    for (int i = 0; i < 4; ++i) {
        if (mht_[i] == 0) continue;
        row += 200;
        at(300, row, QString::number(i));
        at(1300, row, edtfou_money(rate[i]));
        at(2300, row, edtfou_money(mht_[i]));
        at(3500, row, edtfou_money(tva[i]));
        at(4800, row, edtfou_money(ttc[i]));
    }
    if (tvap != 0) {
        row += 200;
        at(300, row, QStringLiteral("PORT:"));
        at(1300, row, edtfou_money(rate[2]));
        at(2300, row, edtfou_money(port));
        at(3500, row, edtfou_money(tvap));
        at(4800, row, edtfou_money(ttcp));
    }
    if (h.value("fac_fco").toString() == QStringLiteral("O")) at(300, row + 200, QStringLiteral("FRANCO"));
    if (exo != 0) at(5900, t + 300, QStringLiteral("Port Exo : ") + edtfou_money(exo));
    if (acpt != 0) at(5900, t + 500, QStringLiteral("Acompte : ") + edtfou_money(acpt));
    p_.setFontBold(true);
    const QString currency = h.value("fac_mon").toString();
    at(7600, t + 1100, edtfou_money(net) + QStringLiteral("  ") + currency);
    // The counter-value needs a rate: a document without one prints none.
    const double rateEur = h.value("fac_eur").toDouble() / 100000;
    const double shown = ui::round_money(net);
    std::optional<QString> counter;
    if (!currency.isEmpty() && currency != QStringLiteral("EUR") && rateEur != 0)
        counter = edtfou_money(shown * rateEur) + QStringLiteral(" Euros");
    else if ((currency == QStringLiteral("EUR") || currency.isEmpty()) && run_.companyCode == QStringLiteral("CH") && rateEur != 0)
        counter = edtfou_money(shown / rateEur) + QStringLiteral(" CHF");
    if (counter) {
        const QString amount = counter->section(QLatin1Char(' '), 0, 0);
        const double w = QFontMetricsF(QGuiApplication::font()).horizontalAdvance(amount) * 15;
        at(9900 - w, t + 1100, QStringLiteral("Soit :     ") + *counter);
    }
    p_.setFontBold(false);
    if (run_.kind == QStringLiteral("CDE")) {
        QString mode = QStringLiteral("Mode de Règlement : ");
        if (!h.value("fac_rglt").isNull())
            mode += m_.scalar(QStringLiteral("select lib_rglt from strparrgt where cde_rglt = ? order by rowid"),
                              {h.value("fac_rglt")})
                        .toString();
        at(0, t + 1700, mode);
    }
    // A remainder print leaves the order's own totals as they are.
    if (run_.kind != QStringLiteral("CDE") || run_.complete)
        docs_.execute(QStringLiteral("update strcdee set fac_tv1 = ?, fac_tv2 = ?, fac_tv3 = ?, fac_tvp = ?, fac_mes = ?, "
                                     "fac_ht = ?, fac_ttc = ? where fac_no = ? and fac_aa = ? and fac_lg = 'ENT'"),
                      {tva[1], tva[2], tva[3], tvap, e ? QVariant(*e) : QVariant(QMetaType(QMetaType::Double)), g, total,
                       h.value("fac_no"), h.value("fac_aa")});
}

}  // namespace

QString reimbursement_text(const QVariant& code) {
    if (code.isNull()) return {};
    const QString c = code.toString();
    if (c.isEmpty()) return QStringLiteral("LPP : ");
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (!digits.match(c).hasMatch()) return QStringLiteral("Code TIPS : ") + c;
    QStringList groups;
    for (int i = 0; i < c.size(); i += 7) groups << c.mid(i, 7);
    return QStringLiteral("LPP : ") + groups.join(groups.size() > 2 ? QStringLiteral(" / ") : QStringLiteral("/"));
}

int print_supplier_documents(print::Printer& p, const db::Database& docs, const db::Database& mondrel,
                             const SupplierPrintRun& run) {
    QString sql = QStringLiteral("select * from strcdee where fac_lg = 'ENT' and fac_no >= ? and fac_no <= ?");
    QVariantList params = {run.first, run.last};
    if (!run.supplier.isEmpty()) {
        sql += QStringLiteral(" and fac_clt = ?");
        params << run.supplier;
    }
    db::Recordset hs = docs.openRecordset(sql + QStringLiteral(" order by fac_no, fac_aa, rowid"), params);
    std::vector<QVariantMap> headers;
    const QStringList names = hs.fieldNames();
    for (; !hs.eof(); hs.moveNext()) {
        QVariantMap h;
        for (int i = 0; i < names.size(); ++i) h.insert(names.at(i), hs.value(i));
        headers.push_back(h);
    }
    hs.close();
    p.setOrientation(1);
    EdtfouRun runner(p, docs, mondrel, run);
    for (const QVariantMap& h : headers) {
        db::Recordset ls = docs.openRecordset(
            QStringLiteral("select * from strcdel where fac_no = ? and fac_aa = ? and fac_lg <> '000' order by fac_lg, rowid"),
            {h.value("fac_no"), h.value("fac_aa")});
        std::vector<QVariantMap> lines;
        const QStringList ln = ls.fieldNames();
        for (; !ls.eof(); ls.moveNext()) {
            QVariantMap l;
            for (int i = 0; i < ln.size(); ++i) l.insert(ln.at(i), ls.value(i));
            lines.push_back(l);
        }
        for (int c = 0; c < run.copies; ++c) runner.document(h, lines);
    }
    return static_cast<int>(headers.size());
}

}  // namespace kv::purchasing
