/*
 * Turns the row on which Rs2 stands into what the product window shows. The wording rules are free
 * functions that touch no widget; affiche_produit does the widget work. It fills the boxes from
 * the row, copies them into the read-only labels, then sets visibility from the mode. Sales and
 * depot fields travel through a map to unit_status, which returns two status lines. Callers must
 * open and position the selection first. Afterwards ancimm holds the displayed unit's key, which
 * cancel and save read later.
 */
#include "products/proges_display.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dates.h"
#include "products/QV_proges.h"
#include "products/proges_entry_frame.h"
#include "shell/QV_variable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kv::products {

namespace {

// A field as the status composes it: a null field adds nothing.
QString part(const QVariantMap& unit, const char* field) {
    // A key absent from the map gives an invalid variant, so a column the selection lacks is
    // treated like a null one.
    const QVariant v = unit.value(QLatin1String(field));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

bool is_null(const QVariantMap& unit, const char* field) {
    const QVariant v = unit.value(QLatin1String(field));
    return !v.isValid() || v.isNull();
}

// A comparison with a null field is false.
bool equals(const QVariantMap& unit, const char* field, const char* value) {
    // The null test comes first because part() turns null into an empty string, which would
    // otherwise equal an empty value.
    return !is_null(unit, field) && part(unit, field) == QLatin1String(value);
}

}  // namespace

// Close to the list of shows_supplier_codification but not the same: JX is only here and ZJ only
// there, so the two can't be merged.
bool status_has_family_suffix(const QString& c) {
    return c == QLatin1String("CH") || c == QLatin1String("JX") || c == QLatin1String("JV") ||
           c == QLatin1String("QX") || c == QLatin1String("ZK");
}

bool shows_supplier_codification(const QString& c) {
    return c == QLatin1String("ZJ") || c == QLatin1String("JV") || c == QLatin1String("QX") ||
           c == QLatin1String("CH") || c == QLatin1String("ZK");
}

// The sale state tes_vte picks the branch, then the depot, the client and the note refine it. For
// example "L" with client C12, depot D3, number 45 and date 02/05/2024 gives "Produit livré au
// client C12 Dépôt : D3" and "Bon de Livraison N° 45 du 02/05/2024".
UnitStatus unit_status(const QVariantMap& u, const QString& companyCode) {
    const QString dep = part(u, "num_dep"), clt = part(u, "clt_vte");
    const QString doc = part(u, "num_vte") + QStringLiteral(" du ") + part(u, "dat_vte");
    const QString atDepot = QStringLiteral(" Dépôt : ") + dep;
    UnitStatus s;
    bool suffix = true;
    const bool returned = equals(u, "num_dep", "XXX");
    if (equals(u, "tes_vte", "N")) {
        // The order of these tests matters: depot XXX wins over everything, and a unit without a
        // client is plain stock whatever its note says. Only a unit with a client can be a credit
        // return (AVOIR) or, failing that, a transfer.
        if (returned) {
            s.line1 = QStringLiteral("Produit retourné au fournisseur ") + clt + atDepot;
            s.line2 = QStringLiteral("Bon de retour N° ") + doc;
        } else if (clt.isEmpty()) {
            s.line1 = QStringLiteral("Produit stocké au dépôt : ") + dep;
        } else if (equals(u, "nbl_dep", "AVOIR")) {
            s.line1 = QStringLiteral("Produit stocké au dépôt : ") + dep;
            s.line2 = QStringLiteral("Reprise au client, Avoir N° ") + doc;
        } else {
            s.line1 = QStringLiteral("Produit transféré au client ") + clt + atDepot;
            s.line2 = QStringLiteral("Bon de Transfert N° ") + doc;
        }
    } else if (equals(u, "tes_vte", "L")) {
        s.line1 = QStringLiteral("Produit livré au client ") + clt + atDepot;
        s.line2 = QStringLiteral("Bon de Livraison N° ") + doc;
    } else if (equals(u, "tes_vte", "O")) {
        if (returned) {
            s.line1 = QStringLiteral("Produit retourné au fournisseur ") + clt + atDepot;
            s.line2 = QStringLiteral("Bon de retour N° ") + doc;
        } else {
            s.line1 = QStringLiteral("Produit vendu au client ") + clt + atDepot;
            s.line2 = QStringLiteral("Facture N° ") + doc;
        }
    } else if (equals(u, "tes_vte", "A")) {
        // Units in state "A" get one line only and no family suffix. Any depot other than A01, a
        // null one included, reads as being with the client.
        suffix = false;
        const QString anc = QStringLiteral("Ancillaire : ") + part(u, "stk_anc_cod");
        if (equals(u, "num_dep", "A01"))
            s.line1 = anc + QStringLiteral(" stocké au dépôt : ") + dep;
        else
            s.line1 = anc + QStringLiteral(" en dépôt chez le client ") + clt + atDepot;
    } else {
        // An unknown or null state leaves both lines empty; without this the family suffix could
        // stand alone on the first line.
        suffix = false;
    }
    if (suffix && status_has_family_suffix(companyCode) && !is_null(u, "fam_dep"))
        s.line1 += QStringLiteral("(famille: ") + part(u, "fam_dep") + QStringLiteral(")");
    return s;
}

// Stored months put the year first: "2024/05" becomes "05/2024". Only the two ends of the text are
// read, so the separator isn't checked.
QString month_shown(const QString& stored) {
    if (stored.isEmpty()) return QString();
    return stored.right(2) + QLatin1Char('/') + stored.left(4);
}

// An untouched box may hold the blank form instead of no text, and both count as empty. The month
// checks of the card use this same test.
bool month_box_empty(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() || t == empty_month();
}

// Inverse of month_shown: "05/2024" becomes "2024/05", and an empty box gives an empty string.
// Year first makes text order the same as date order.
QString month_to_store(const QString& shown) {
    if (month_box_empty(shown)) return QString();
    return shown.right(4) + QLatin1Char('/') + shown.left(2);
}

}  // namespace kv::products

// The window's display of the current unit of its selection.

namespace kv::products {

namespace {

// A price as stored, with the decimal comma.
QString price_text(const QVariant& v) {
    // Fifteen significant digits hide the noise of binary fractions, and trailing zeros are
    // dropped: 1234.50 shows as "1234,5".
    return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

void QV_proges::affiche_produit() {
    const auto& g = kv::gv();
    modchgt = false;
    hideUnitGrids();
    Frame1->show();
    const bool codification = shows_supplier_codification(g.cod_ste);
    Cmdimmlb->setVisible(codification);
    Cmdreflb->setVisible(codification);
    for (QGroupBox* f : {Frame2, Frame7, Frame8, Frame9}) f->show();
    for (QGroupBox* f : {Frame3, Frame4, Frame5, Frame6}) f->hide();
    Frame11->hide();
    // Has to run before any field is read: null fields are skipped below, so without it the
    // previous unit's values would stay on the card.
    init_produit();

    auto value = [this](const char* field) { return Rs2.value(QLatin1String(field)); };
    auto present = [&value](const char* field) {
        const QVariant v = value(field);
        return v.isValid() && !v.isNull();
    };
    // Two characters of century followed by the number; cmdAnnule_Click cuts the key back at that
    // position to find the unit again.
    ancimm = Rs2.text(QStringLiteral("pro_ann")) + Rs2.text(QStringLiteral("imm_art"));
    label("Lblimm")->setText(ancimm);
    label("Lblref")->setText(Rs2.text(QStringLiteral("ref_art")));

    const std::pair<const char*, const char*> labelsFromFields[] = {
        {"Lblproli1", "pro_li1"}, {"Lbldliv", "dat_liv"}, {"lbltips", "pro_tip"},
        {"Lbllpp", "pro_lpp"},    {"lblhom", "pro_nho"}};
    for (const auto& [name, field] : labelsFromFields)
        if (present(field)) label(name)->setText(value(field).toString());
    const std::pair<const char*, const char*> boxesFromFields[] = {
        {"txtnumliv", "num_liv"}, {"Txtnumcde", "num_cde"}, {"txtfoucde", "fou_cde"},
        {"txtlotart", "lot_art"}, {"txtnumste", "num_ste"}};
    for (const auto& [name, field] : boxesFromFields)
        if (present(field)) box(name)->setText(value(field).toString());
    if (present("dat_cde")) Mskdatcde->setText(value("dat_cde").toString());
    if (present("pro_pac")) box("txtpropac")->setText(price_text(value("pro_pac")));
    if (present("pro_vte")) label("lblprovte")->setText(price_text(value("pro_vte")));
    if (present("fou_cde")) {
        // Written first and replaced only when a name is found, so an unknown code and a supplier
        // with a null name both keep this message.
        label("Lblfou")->setText(QStringLiteral("Ce fournisseur n'existe pas"));
        const QVariant name = Db1.scalar(
            QStringLiteral("select fou_nom from strfournis where fou_cod = ? order by rowid limit 1"),
            {value("fou_cde")});
        if (name.isValid() && !name.isNull()) label("Lblfou")->setText(name.toString());
    }

    Cmdchgconf->hide();
    Cmdvisconf->hide();
    Frame4->show();
    // Shown again after the hiding above, then hidden below when no sterilisation month was
    // loaded. This visibility is more than looks: cmdValide_Click reads it to decide whether the
    // sterilisation data is part of the save.
    Frame6->show();
    if (present("dat_ste") && !value("dat_ste").toString().isEmpty())
        box("Txtdatste")->setText(month_shown(value("dat_ste").toString()));
    if (present("dat_per") && !value("dat_per").toString().isEmpty())
        box("Txtdatper")->setText(month_shown(value("dat_per").toString()));
    if (box("Txtdatste")->text().isEmpty()) Frame6->hide();

    QVariantMap unit;
    // Only columns present in the selection are copied; unit_status takes the others as null.
    for (const char* f : {"tes_vte", "num_dep", "clt_vte", "nbl_dep", "num_vte", "dat_vte",
                          "fam_dep", "stk_anc_cod"})
        if (Rs2.hasField(QLatin1String(f))) unit.insert(QLatin1String(f), value(f));
    const UnitStatus status = unit_status(unit, g.cod_ste);
    label("Lbltrac1")->setText(status.line1);
    label("Lbltrac2")->setText(status.line2);

    if (present("reg_pat")) box("txtregpat")->setText(value("reg_pat").toString());
    if (present("reg_clt")) box("Txtregclt")->setText(value("reg_clt").toString());
    // A date that can't be parsed is not shown, and the box keeps the empty date set by
    // init_produit.
    if (present("reg_dat") && kv::ui::parse_french_date(value("reg_dat").toString()).isValid())
        Mskregdat->setText(value("reg_dat").toString());

    // Read-only copies of the boxes.
    const std::pair<const char*, const char*> copies[] = {
        {"Lblnumliv", "txtnumliv"},   {"Lblnumcde", "Txtnumcde"},   {"Lblfoucde", "txtfoucde"},
        {"lblregpat", "txtregpat"},   {"Lblregclt", "Txtregclt"},   {"lblnumste", "txtnumste"},
        {"Lbldatste", "Txtdatste"},   {"Lbldatper", "Txtdatper"},   {"Lblpropac", "txtpropac"},
        {"Lblinocer", "txtinocer"},   {"Lblpeecer", "txtpeecer"},   {"Lblregart", "txtregart"},
        {"Lblpieart", "txtpieart"},   {"Lblnofart", "Txtnofart"},   {"Lblinocerg", "txtinocerg"},
        {"Lblpeecerg", "Txtpeecerg"}, {"Lbllotart", "txtlotart"}};
    // Copied from the boxes and not from the row, so labels show the same formatted months and
    // prices. This must stay after the last box is filled.
    for (const auto& [l, b] : copies) label(l)->setText(box(b)->text());
    label("Lbldatcde")->setText(Mskdatcde->text());
    label("Lblregdat")->setText(Mskregdat->text());
    label("Lblregartg")->setText(mskregartg->text());

    // Presentation: boxes to type into in modify mode, read-only labels otherwise.
    const bool modify = modifyMode();
    // The placement labels stay visible in both modes, so they are kept out of the switch between
    // labels and boxes.
    const QStringList placementLabels = {QStringLiteral("lblregpat"), QStringLiteral("Lblregclt"),
                                         QStringLiteral("Lblregdat")};
    for (const auto& [l, b] : copies)
        if (!placementLabels.contains(QLatin1String(l))) label(l)->setVisible(!modify);
    for (const char* l : {"Lbldatcde", "Lblregartg"}) label(l)->setVisible(!modify);
    for (const QString& l : placementLabels) label(l.toLatin1().constData())->show();
    for (const char* b : {"txtnumliv", "Txtnumcde", "txtfoucde", "txtnumste", "Txtdatste",
                          "Txtdatper", "txtpropac", "txtinocer", "txtpeecer", "txtregart",
                          "txtpieart", "Txtnofart", "txtinocerg", "Txtpeecerg", "txtlotart"})
        box(b)->setVisible(modify);
    Mskdatcde->setVisible(modify);
    mskregartg->setVisible(modify);
    // Browsing hides the placement boxes; in modify mode their visibility is left as it was.
    if (!modify) {
        box("txtregpat")->hide();
        box("Txtregclt")->hide();
        Mskregdat->hide();
    }

    lblfournis->hide();
    if (codification) {
        lblfournis->setText(QStringLiteral("(Four.: immat. ") + Rs2.text(QStringLiteral("fou_imm")) +
                            QStringLiteral(" / Réf. ") + Rs2.text(QStringLiteral("fou_ref")) +
                            QStringLiteral(")"));
        lblfournis->show();
    }
    Frame8->setTitle(present("pro_mon") ? QStringLiteral(" PRIX EN : ") + value("pro_mon").toString()
                                        : QString());
    lblgencode->clear();
    lblgencode->hide();
    // The column test comes before the value is read, as a selection may lack pro_ean. A blank
    // code leaves the label without its caption.
    if (g.cod_ste == QLatin1String("JX") && Rs2.hasField(QStringLiteral("pro_ean")) && present("pro_ean")) {
        const QString ean = value("pro_ean").toString();
        lblgencode->setText(ean.trimmed().isEmpty() ? QString() : QStringLiteral("Code barre : ") + ean);
        lblgencode->show();
    }
}

}  // namespace kv::products
