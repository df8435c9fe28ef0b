// The client, the due date and the price of a confirmation line for a confirmation invoice.
#include "confirmations/facpose_rules.h"

#include "data/line_amount.h"
#include "documents/line_pricing.h"
#include "master/vat_rule.h"
#include "platform/ui/numbers.h"
#include "reference/due_date.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace kv::confirmations {

namespace {

// NULL and a missing row both end as an empty text, so callers can compare with a code without
// testing for NULL first.
QString facpose_text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

double facpose_round(double v) { return ui::round_money(v); }

}  // namespace

// Setting a name that is already there replaces its value and keeps its column position.
// price_pose_line counts on this: it first writes a default for the line's fields, then overwrites
// those it works out, and no column comes twice in the insert.
void FacRow::set(const QString& name, const QVariant& value) {
    const int i = names.indexOf(name);
    if (i >= 0) {
        values[i] = value;
        return;
    }
    names << name;
    values << value;
}

// An unknown name gives an invalid QVariant and no error, so a misspelt name reads as an empty
// text.
QVariant FacRow::get(const QString& name) const {
    const int i = names.indexOf(name);
    return i >= 0 ? values.at(i) : QVariant();
}

// The guard on found keeps row_value away from an empty column list; without it, a missing row
// would be reported as a missing column.
QVariant FacposeRow::value(const QString& field) const {
    return found ? db::row_value(columns, values, field) : QVariant();
}

QString FacposeRow::text(const QString& field) const { return facpose_text(value(field)); }

double FacposeRow::number(const QString& field) const { return db::number_value(value(field)); }

// The callback ignores the rows after the first but cannot end the read, so the queries given here
// carry their own "limit 1".
FacposeRow facpose_first_row(const db::Database& d, const QString& sql, const QVariantList& params) {
    FacposeRow r;
    d.forEachRow(sql, params, [&](const QStringList& columns, const QVariantList& values) {
        if (r.found) return;
        r.found = true;
        r.columns = columns;
        r.values = values;
    });
    return r;
}

std::optional<InvoiceClient> read_invoice_client(const db::Database& mondrel, const QString& code) {
    const FacposeRow rs = facpose_first_row(
        mondrel,
        QStringLiteral("select clt_cod, clt_nom, clt_l1, clt_l2, clt_l3, clt_l4, clt_l5, clt_dep, clt_rep, clt_exp, "
                       "clt_rgt, clt_rem, clt_fac1, clt_fac2, clt_fac3, clt_fac4, clt_fac5 from strclient "
                       "where clt_cod = ? order by rowid limit 1"),
        {code});
    if (!rs.found) return std::nullopt;
    InvoiceClient c;
    c.code = code;
    c.nom = rs.text(QStringLiteral("clt_nom"));
    // The loops below write l1 to l5 through these pointers, so their order must match clt_l1 to
    // clt_l5 and clt_fac1 to clt_fac5.
    QString* lines[] = {&c.l1, &c.l2, &c.l3, &c.l4, &c.l5};
    for (int i = 0; i < 5; ++i) *lines[i] = rs.text(QStringLiteral("clt_l%1").arg(i + 1));
    c.dep = rs.text(QStringLiteral("clt_dep"));
    c.rep = rs.text(QStringLiteral("clt_rep"));
    c.exp = rs.text(QStringLiteral("clt_exp"));
    // After these two lines price_pose_line has only O and N to test: N is subject to VAT, O
    // forces the VAT code 0. Another value passes unchanged; its lines are not taxed and keep the
    // article's VAT code.
    if (c.exp == QLatin1String("I")) c.exp = QStringLiteral("O");
    if (c.exp == QLatin1String("M")) c.exp = QStringLiteral("N");
    c.rglt = rs.text(QStringLiteral("clt_rgt"));
    c.remc = rs.text(QStringLiteral("clt_rem"));
    bool invoicingAddress = false;
    for (int i = 1; i <= 5; ++i)
        if (!rs.value(QStringLiteral("clt_fac%1").arg(i)).isNull()) invoicingAddress = true;
    // The five lines are replaced as a block, never mixed with the ordinary address. With only
    // clt_fac1 present, l1 takes it and l2 to l5 become empty, even if clt_l2 to clt_l5 had text.
    if (invoicingAddress)
        for (int i = 0; i < 5; ++i) *lines[i] = facpose_text(rs.value(QStringLiteral("clt_fac%1").arg(i + 1)));
    return c;
}

QString pose_due_text(const db::Database& mondrel, const QString& paymentMode, const QString& invoiceDate) {
    const FacposeRow rs = facpose_first_row(
        mondrel, QStringLiteral("select A, B, C from strparrgt where cde_rglt = ? order by rowid limit 1"), {paymentMode});
    if (!rs.found) return invoiceDate;
    const QDate d = reference::due_date(QDate::fromString(invoiceDate, QStringLiteral("dd/MM/yyyy")),
                                        rs.number(QStringLiteral("A")), rs.number(QStringLiteral("B")),
                                        rs.number(QStringLiteral("C")));
    // When the rule gives no valid date, the text passed in comes back unchanged, so the invoice
    // header still gets a due date.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : invoiceDate;
}

// For a line subject to VAT, both tariffs end with px, pv and ht without VAT and ttc with it. At
// rate 20, discount 10 and quantity 2, a list price of 100 without VAT gives pv 90, ht 180 and ttc
// 216. With tariff T, a list price of 120 gives pv 108, then unitHt 90, px 100, ht 180, ttc 216
// and a final pv of 90.
LineAmounts pose_line_amounts(double listPrice, double discount, double qte, const QString& tariff, double vatRate,
                              bool subjectToVat) {
    LineAmounts a;
    a.px = facpose_round(listPrice);
    a.remx = facpose_round(discount);
    // A discount counts only when both it and the price are above zero; otherwise pv is the
    // rounded list price.
    a.pv = (a.px > 0 && a.remx > 0) ? a.px - a.px * a.remx / 100 : a.px;
    a.pv = facpose_round(a.pv);
    if (tariff != QLatin1String("T")) {
        a.ht = data::line_amount(a.pv, qte);
        a.ttc = subjectToVat ? facpose_round(a.ht + a.ht * vatRate / 100) : a.ht;
    } else {
        const double unitHt = facpose_round(a.pv / (vatRate + 100) * 100);
        a.px = a.px / (vatRate + 100) * 100;
        a.ht = data::line_amount(unitHt, qte);
        if (subjectToVat) {
            // ttc comes from the price with VAT, so it must be worked out before pv is overwritten
            // on the next line. Rebuilding it from ht could lose a cent: with pv 10, rate 20 and
            // quantity 3, unitHt is 8.33 and ht 24.99, which taxed again gives 29.99, while this
            // gives 30.
            a.ttc = facpose_round(qte * a.pv);
            a.pv = unitHt;
        } else {
            a.ttc = a.ht;
        }
    }
    return a;
}

// Builds the line in layers: defaults, then the article's texts and codes, the purchase price, the
// list price, the client's rules and the amounts. The row has the same columns whichever return is
// taken, so generate_invoices can insert it in both cases.
FacRow price_pose_line(const PricingFiles& files, const PoseLineInput& in, QStringList& warnings) {
    const db::Database& mondrel = *files.mondrel;
    // Padded to three digits so that text order follows line order: 7 becomes 007 and sorts before
    // 010.
    const QString lg = QStringLiteral("%1").arg(in.lineNo, 3, 10, QLatin1Char('0'));
    FacRow r;
    r.set(QStringLiteral("fac_aa"), in.invoiceDate.right(4));
    r.set(QStringLiteral("fac_no"), in.invoiceNo);
    r.set(QStringLiteral("fac_lg"), lg);
    r.set(QStringLiteral("fac_imm"), QStringLiteral("99999999"));
    r.set(QStringLiteral("fac_ref"), in.ref);
    r.set(QStringLiteral("fac_id2"), QString());
    r.set(QStringLiteral("fac_id1"), QString());
    r.set(QStringLiteral("fac_clt"), in.client.code);
    r.set(QStringLiteral("fac_ste"), in.numSte);
    r.set(QStringLiteral("fac_dst"), in.datSte);
    r.set(QStringLiteral("fac_dpr"), in.datPer);
    r.set(QStringLiteral("fac_pvt"), QString());
    r.set(QStringLiteral("fac_qte"), in.qte);
    r.set(QStringLiteral("fac_remx"), 0.0);
    r.set(QStringLiteral("fac_dep"), in.client.dep);
    r.set(QStringLiteral("fac_nbl"), QStringLiteral("000000"));
    r.set(QStringLiteral("fac_cpt"), QStringLiteral("P"));
    r.set(QStringLiteral("fac_fimm"), QString());
    r.set(QStringLiteral("fac_fref"), QString());
    r.set(QStringLiteral("fac_typ"), QStringLiteral("N"));
    r.set(QStringLiteral("fac_nho"), QStringLiteral("NON SOUMIS "));
    for (const char* f : {"fac_li1", "fac_li2", "fac_tip", "fac_tva", "fac_tar"}) r.set(QString::fromLatin1(f), QString());
    for (const char* f : {"fac_pa", "fac_px", "fac_pv", "fac_ht", "fac_ttc"}) r.set(QString::fromLatin1(f), 0.0);
    r.set(QStringLiteral("fac_fou"), in.unitSupplier);
    // The lot cut over the two identification fields, and whole in the lot field: the
    // papers print the whole lot, never its tail as a piece number.
    r.set(QStringLiteral("fac_lot"), in.lot);
    if (!in.lot.isEmpty()) {
        // A lot of 14 characters puts its first 10 in fac_id1 and the other 4 in fac_id2; one of
        // 10 or fewer leaves fac_id2 empty.
        r.set(QStringLiteral("fac_id1"), in.lot.left(10));
        if (in.lot.size() > 10) r.set(QStringLiteral("fac_id2"), in.lot.mid(10));
    }

    const FacposeRow art = facpose_first_row(
        mondrel,
        QStringLiteral("select art_li1, art_li2, art_cat, art_tip, art_lpp, art_typ, art_hom, art_nho, art_pam, "
                       "art_tva, art_tar, art_pv1, art_ttc, art_pv1_201603, art_ttc_201603, art_pv1_201701, art_fam, "
                       "art_rem from strarticle where art_ref = ? order by rowid limit 1"),
        {in.ref});
    // The row goes back with its zero amounts and the run still writes it: a missing article gives
    // a warning but does not stop the invoice.
    if (!art.found) {
        warnings << QStringLiteral("la référence ") + in.ref + QStringLiteral(" - FN° ") + in.invoiceNo +
                        QStringLiteral(" n'existe plus -- Vérifier la ligne de facturation qui n'est pas valorisée.");
        return r;
    }
    r.set(QStringLiteral("fac_li1"), art.text(QStringLiteral("art_li1")));
    r.set(QStringLiteral("fac_li2"), art.text(QStringLiteral("art_li2")));

    // The reimbursement code by the article's category.
    const QString cat = art.text(QStringLiteral("art_cat"));
    QString tip;
    if (cat == QLatin1String("T")) tip = art.text(QStringLiteral("art_tip"));
    else if (cat == QLatin1String("L")) tip = art.text(QStringLiteral("art_lpp"));
    else tip = documents::several_reimbursement_codes(mondrel, in.ref);
    r.set(QStringLiteral("fac_tip"), tip);
    r.set(QStringLiteral("fac_typ"), art.text(QStringLiteral("art_typ")));
    if (art.text(QStringLiteral("art_hom")) == QLatin1String("O"))
        r.set(QStringLiteral("fac_nho"), art.text(QStringLiteral("art_nho")));

    // Purchase price: the article's average one for two companies, else the catalogue's.
    double pa = 0;
    if (in.companyCode == QLatin1String("CH") || in.companyCode == QLatin1String("ZK")) {
        pa = art.number(QStringLiteral("art_pam"));
    } else {
        const QString path = QDir(files.dataFolder).filePath(QStringLiteral("fouach.mdb"));
        // Declared outside the test that opens it, so that the pointer below stays good until the
        // query is done. A run hands over fouach already open; otherwise the file is opened here
        // for this line only. Without the file, or without a filled price for this reference and
        // supplier, pa stays 0.
        db::Database own;
        if (!files.fouach && QFileInfo::exists(path)) own = db::Database::open(path, db::OpenMode::ReadOnly);
        const db::Database* fouach = files.fouach ? files.fouach : (own.isOpen() ? &own : nullptr);
        if (fouach) {
            const QVariant v = fouach->scalar(
                QStringLiteral("select fouach_pa from strfouach where fouach_ref = ? and fouach_fou = ? order by rowid limit 1"),
                {in.ref, in.fou});
            if (v.isValid() && !v.isNull() && !v.toString().isEmpty()) pa = v.toDouble();
        }
    }
    r.set(QStringLiteral("fac_pa"), pa);

    const bool subject = in.client.exp == QLatin1String("N");
    QString vatCode = art.text(QStringLiteral("art_tva"));
    if (in.client.exp == QLatin1String("O")) vatCode = QStringLiteral("0");
    const QString tar = art.text(QStringLiteral("art_tar"));

    // List price of the vintage chosen; an article outside the list is always at today's.
    double price = 0;
    const bool outside = art.text(QStringLiteral("art_lpp")) == QLatin1String("NSOUMIS");
    if (in.vintage == 0 || outside) {
        price = art.number(tar == QLatin1String("H") ? QStringLiteral("art_pv1") : QStringLiteral("art_ttc"));
    } else {
        const QString field = in.vintage == 1
                                  ? (tar == QLatin1String("H") ? QStringLiteral("art_pv1_201603") : QStringLiteral("art_ttc_201603"))
                                  : QStringLiteral("art_pv1_201701");
        // There is no fallback to today's price: an empty older price leaves 0 and warns the
        // operator, whatever silenceWarnings says. That flag covers only the two messages further
        // down.
        const QVariant v = art.value(field);
        if (v.isNull() || v.toString().isEmpty())
            warnings << QStringLiteral("Attention la référence ") + in.ref + QStringLiteral(" n'a pas d'ancien tarif LPP ");
        else
            price = v.toDouble();
    }
    if (in.companyName == QLatin1String("KESTRAN SAM") && !in.silenceWarnings) {
        if (price == 0)
            warnings << QStringLiteral("Attention la référence ") + in.ref + QStringLiteral(" n'a pas de PV d'enregistré ");
        // NULL and zero are told apart here: a price recorded as 0 is reported, a price never
        // recorded is not.
        const QVariant ttc = art.value(QStringLiteral("art_ttc"));
        if (!ttc.isNull() && ttc.toDouble() == 0)
            warnings << QStringLiteral("ATTENTION TTC=0   Référence  ") + in.ref + QStringLiteral(" - FN° ") + in.invoiceNo;
    }

    // The client's price rules, the same as a document line's.
    documents::LineEntry e;
    e.ref = in.ref;
    e.fam = art.text(QStringLiteral("art_fam"));
    // The entry holds its price and discount as text, so the number goes in through
    // shortest_number and comes back through leading_number once the rules have run. The discount
    // starts at 0: one found afterwards comes from the rules, which are given the article's and
    // the client's own.
    e.px = documents::shortest_number(price);
    e.remx = QStringLiteral("0");
    documents::LineContext ctx;
    ctx.client = in.client.code;
    ctx.clientDiscount = in.client.remc;
    documents::ArticleCard card;
    card.rem = art.text(QStringLiteral("art_rem"));
    documents::PricingDatabases dbs;
    dbs.mondrel = &mondrel;
    dbs.grille = files.grille;
    documents::apply_client_price_rules(e, ctx, card, dbs);

    // The rate is looked up only for a client subject to VAT, at the invoice date. With a rate of
    // 0, the tariff T branch of pose_line_amounts divides by 100 and multiplies by 100, so the
    // price stays as listed and ttc equals ht.
    const double vat = subject ? master::line_vat_rate(mondrel, vatCode, in.invoiceDate, in.companyCode) : 0.0;
    const LineAmounts a = pose_line_amounts(documents::leading_number(e.px), documents::leading_number(e.remx), in.qte,
                                            tar, vat, subject);
    r.set(QStringLiteral("fac_px"), a.px);
    r.set(QStringLiteral("fac_remx"), a.remx);
    r.set(QStringLiteral("fac_pv"), a.pv);
    r.set(QStringLiteral("fac_ht"), a.ht);
    r.set(QStringLiteral("fac_tva"), vatCode);
    r.set(QStringLiteral("fac_tar"), tar);
    r.set(QStringLiteral("fac_ttc"), a.ttc);
    return r;
}

}  // namespace kv::confirmations
