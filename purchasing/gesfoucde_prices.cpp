// The article of a line: whether it may be bought at the order date, its card, and its
// purchase price from the supplier catalogue; then the amounts of the line.
#include "purchasing/QV_gesfoucde.h"

#include "platform/ui/dateedit.h"
#include "platform/ui/dates.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QLineEdit>
#include <cmath>

namespace kv::purchasing {

// Fills the line from the article in Rs5, or returns false if it may not be bought. Both refusals
// come before the first copy, so a refused article leaves the boxes untouched.
bool QV_gesfoucde::lit_article_ligne() {
    auto fab = Db2.openRecordset(QStringLiteral("select fab_datarret, fab_achat from strfabrique where fab_art = ? "
                                                "order by rowid limit 1"),
                                 {txtref->text()});
    if (!fab.eof()) {
        const QString stop = fab.text(QStringLiteral("fab_datarret"));
        // The stop day itself is refused: with a stop on 15/03, an order of 14/03 passes and one
        // of 15/03 does not. An empty or unreadable stop date blocks nothing.
        if (ui::parse_french_date(stop).isValid() &&
            ui::date_sort_key(Mskdatf->text()) >= ui::date_sort_key(stop)) {
            ui::inform(QStringLiteral("l'article est arrêté au ") + stop);
            focusTo(txtref);
            return false;
        }
        if (fab.text(QStringLiteral("fab_achat")) == QLatin1String("N")) {
            ui::inform(QStringLiteral("cet article n'est pas autorisé à l'achat"));
            focusTo(txtref);
            return false;
        }
    }
    // A null column leaves the box as it was.
    const auto copy = [this](QLineEdit* box, const char* field) {
        const QVariant v = Rs5.value(QString::fromLatin1(field));
        if (!v.isNull()) box->setText(v.toString());
    };
    copy(txtref, "art_ref");
    copy(txtfref, "art_rfou");
    copy(txtli1, "art_li1");
    copy(txtli2, "art_li2");
    copy(Txttva, "art_tva");
    // This must follow the copy of art_tva, which would otherwise put the article's code back.
    if (txtexp->text() == QLatin1String("O")) Txttva->setText(QStringLiteral("0"));
    const QVariant dpa = Rs5.value(QStringLiteral("art_dpa"));
    if (!dpa.isNull()) Txtpx->setText(money_text(dpa.toDouble()));
    const QVariant pam = Rs5.value(QStringLiteral("art_pam"));
    if (!pam.isNull()) Txtpa->setText(money_text(pam.toDouble()));
    Txtremx->setText(QStringLiteral("0"));

    // The article's category decides where the code comes from. Outside "T" and "L", the three
    // codes of strartlpp are joined without a separator, or "MULTI" stands in when the article has
    // no row there.
    const QString cat = Rs5.text(QStringLiteral("art_cat"));
    if (cat == QLatin1String("T")) {
        copy(txttip, "art_tip");
    } else if (cat == QLatin1String("L")) {
        copy(txttip, "art_lpp");
    } else {
        auto lpp = Db2.openRecordset(
            QStringLiteral("select lpp_1, lpp_2, lpp_3 from strartlpp where lpp_ref = ? order by rowid limit 1"),
            {txtref->text()});
        if (!lpp.eof()) {
            QString codes;
            for (const char* f : {"lpp_1", "lpp_2", "lpp_3"}) codes += lpp.text(QString::fromLatin1(f));
            txttip->setText(codes);
        } else {
            txttip->setText(QStringLiteral("MULTI"));
        }
    }
    copy(txtnho, "art_nho");
    if (txtnho->text() == QLatin1String("NON SOUMIS")) txtnho->clear();

    // The catalogue price replaces the article's own price set above, so it has to come second. A
    // NaN price keeps the article's, yet the currency message can still appear.
    const auto price = catalogue_price(Db3, Txtclt->text(), txtref->text(), gv().cod_ste, txtmon->text());
    if (price) {
        if (!std::isnan(price->price)) Txtpx->setText(money_text(price->price));
        if (price->otherCurrency) ui::inform(QStringLiteral("Attention Prix Achat affiché en ") + price->currency);
    }
    Txtpx->setText(money_text(read_number(Txtpx->text())));
    Txtremx->setText(money_text(read_number(Txtremx->text())));
    // The discount has just been set to 0, so the net price equals the price.
    Txtpv->setText(money_text(read_number(Txtpx->text())));
    txtqte->setText(money_text(0));
    if (!generating()) focusTo(txtqte);
    return true;
}

// Computes the line's amounts from the boxes and writes them back to Txtpv, Txtht and txtttc.
void QV_gesfoucde::calc_ligne() {
    const bool bearsVat = txtexp->text() == QLatin1String("N");
    // Stays empty for an order without VAT or an unknown code, and line_vat_rate is told so.
    std::optional<double> codeRate;
    if (bearsVat) {
        auto vat = Db2.openRecordset(QStringLiteral("select par1_tx from strparfac where par1_cde = ? order by rowid limit 1"),
                                     {Txttva->text()});
        if (!vat.eof()) codeRate = vat.number(QStringLiteral("par1_tx"));
    }
    // The year is the last four characters of the date: 15/03/2024 gives 2024.
    const double rate = line_vat_rate(bearsVat, codeRate, Mskdatf->text().right(4).toInt());
    const LineAmounts a = line_amounts(read_number(Txtpx->text()), read_number(Txtremx->text()),
                                       read_number(txtqte->text()), Txttar->text(), bearsVat, rate);
    Txtpv->setText(money_text(a.pv));
    Txtht->setText(money_text(a.ht));
    txtttc->setText(money_text(a.ttc));
}

}  // namespace kv::purchasing
