#include "products/proges_card.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dates.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "products/QV_proges.h"
#include "products/proges_display.h"
#include "products/proges_placement.h"
#include "shell/QV_variable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace kv::products {

namespace {

// "mm/yyyy" read as month and four-digit year.
bool read_month(const QString& text, int& month, int& year) {
    static const QRegularExpression re(QStringLiteral("^(\\d\\d)/(\\d{4})$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return false;
    month = m.captured(1).toInt();
    year = m.captured(2).toInt();
    return true;
}

QString key_of(const QString& month) { return month.right(4) + month.left(2); }

}  // namespace

bool free_sterilisation_dates(const QString& c) {
    return c == QLatin1String("JV") || c == QLatin1String("JX") || c == QLatin1String("QX") ||
           c == QLatin1String("CH") || c == QLatin1String("ZK");
}

QString proposed_expiry(const QString& sterilMonth) {
    int month = 0, year = 0;
    if (!read_month(sterilMonth, month, year) || month < 1 || month > 12) return empty_month();
    if (month == 1) return QStringLiteral("12/%1").arg(year + 4);
    return QStringLiteral("%1/%2").arg(month - 1, 2, 10, QLatin1Char('0')).arg(year + 5);
}

MonthCheck check_expiry(const QString& expiry, const QString& sterilMonth) {
    MonthCheck r;
    r.text = expiry;
    if (month_box_empty(expiry) || month_box_empty(sterilMonth)) return r;
    bool bad = key_of(expiry) < key_of(sterilMonth);
    if (!bad) {
        QString t = expiry;
        if (t.size() > 1 && t.at(1) == QLatin1Char('/')) t.prepend(QLatin1Char('0'));
        int month = 0, year = 0;
        bad = !read_month(t, month, year) || month < 1 || month > 12;
        if (!bad) r.text = t;
    }
    if (bad) {
        r.ok = false;
        r.text = proposed_expiry(sterilMonth);
    }
    return r;
}

MonthCheck check_sterilisation(const QString& sterilMonth, int currentYear,
                               const QString& companyCode) {
    MonthCheck r;
    r.text = sterilMonth;
    // A box left empty is not a month typed: nothing to test.
    if (month_box_empty(sterilMonth)) return r;
    if (sterilMonth == QStringLiteral("00/%1").arg(currentYear)) return r;
    const bool strict = !free_sterilisation_dates(companyCode);
    QString t = sterilMonth.trimmed();
    bool bad = strict && t.right(4).toInt() > currentYear;
    if (!bad) {
        if (t.size() > 1 && t.at(1) == QLatin1Char('/')) t.prepend(QLatin1Char('0'));
        if (t.size() > 4 && t.at(2) != QLatin1Char('/')) {
            t = t.left(t.size() - 4) + QLatin1Char('/') + t.right(4);
            if (t.size() > 1 && t.at(1) == QLatin1Char('/')) t.prepend(QLatin1Char('0'));
        }
        int month = 0, year = 0;
        bad = !read_month(t, month, year) || month < 1 || month > 12 ||
              (strict && year < currentYear - 5);
    }
    if (bad) {
        r.ok = false;
        r.text = empty_month();
        return r;
    }
    r.text = t;
    r.expiry = proposed_expiry(t);
    return r;
}

}  // namespace kv::products

// The window's card: browsing, modification, cancel and reposition, save, and the checks of
// its boxes.

namespace kv::products {

void QV_proges::openSelection(const QString& sql, const QVariantList& params) {
    Dbpro = Db1;
    openUnits(sql, params);
}

void QV_proges::openUnits(const QString& sql, const QVariantList& params) {
    req_sql = sql;
    Rs2 = Dbpro.openRecordset(sql, params);
    DBGrid2->bind(Rs2);
    DBGrid2lb->bind(Rs2);
}

void QV_proges::openUnitsForCard(const QString& sql, const QVariantList& params) {
    req_sql = sql;
    Rs2 = Dbpro.openRecordset(sql, params);
}

// The selection narrowed to the unit on the card (its key, so that a number shared by two
// centuries never brings the other unit).
void QV_proges::reopenOnCurrentNumber() {
    const UnitKey key{Rs2.text(QStringLiteral("pro_ann")), Rs2.text(QStringLiteral("imm_art"))};
    openUnits(QStringLiteral("select * from strproduit where pro_ann = ? and imm_art = ? "
                             "order by pro_ann, imm_art"),
              {key.century, key.number});
}

void QV_proges::init_produit() {
    for (const char* n : {"Lblimm", "Lblref", "Lbldliv", "Lblfou", "lbltips", "Lbllpp", "lblhom",
                          "lblprovte", "Lbltrac1", "Lbltrac2", "Lblconform", "Lblproli1",
                          "Lblnumliv", "Lblnumcde", "Lbldatcde", "Lblfoucde", "lblregpat",
                          "Lblregclt", "Lblregdat", "lblnumste", "Lbldatste", "Lbldatper",
                          "Lblpropac", "Lbllotart"})
        label(n)->clear();
    for (const char* n : {"txtnumliv", "Txtnumcde", "txtfoucde", "txtregpat", "Txtregclt",
                          "txtpropac", "txtinocer", "txtpeecer", "txtregart", "Txtnofart",
                          "txtinocerg", "Txtpeecerg", "txtlotart", "txtnumste", "Txtdatste",
                          "Txtdatper", "txtindstemaj", "txtnumconf"})
        box(n)->clear();
    for (kv::ui::DateEdit* d : {Mskdatcde, Mskregdat, mskregartg}) d->setText(kv::ui::empty_date());
    txtean.clear();
    txtang.clear();
}

// Navigation: nothing on an empty selection or one positioned outside its rows.
void QV_proges::cmdFirst_Click() {
    try {
        if (!Rs2.isOpen() || Rs2.recordCount() == 0 || Rs2.bof()) return;
        Rs2.moveFirst();
        affiche_produit();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

void QV_proges::cmdLast_Click() {
    try {
        if (!Rs2.isOpen() || Rs2.recordCount() == 0 || Rs2.eof()) return;
        Rs2.moveLast();
        affiche_produit();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

void QV_proges::CmdPrecede_Click() {
    try {
        if (!Rs2.isOpen() || Rs2.recordCount() == 0 || Rs2.bof()) return;
        Rs2.movePrevious();
        if (Rs2.bof()) Rs2.moveFirst();
        affiche_produit();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

void QV_proges::CmdSuivant_Click() {
    try {
        if (!Rs2.isOpen() || Rs2.recordCount() == 0 || Rs2.eof()) return;
        Rs2.moveNext();
        if (Rs2.eof()) Rs2.moveLast();
        affiche_produit();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

// Only a unit in stock may be changed.
void QV_proges::CmdModifier_Click() {
    try {
        if (!Rs2.isOpen() || Rs2.eof() || Rs2.bof()) return;
        reopenOnCurrentNumber();
        if (Rs2.eof()) return;
        auto& g = kv::gv();
        g.aig_ajout_pro = 0;
        g.aig_modif_pro = -1;
        placement_ = false;
        affiche_produit();
        if (Rs2.text(QStringLiteral("tes_vte")) != QLatin1String("N")) {
            kv::ui::inform(QStringLiteral("cette immatriculation n'est pas modifiable"));
            cmdAnnule_Click();
            return;
        }
        card_ = unit_card(Rs2);
        Frmopt->hide();
        Frmmaj->show();
        box("txtnumliv")->setFocus();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

// Back to the whole product file in key order, on the unit of the card key or the next one.
void QV_proges::cmdAnnule_Click() {
    try {
        Frame27->hide();
        Frame29->hide();
        DBGrid2->hide();
        DBGrid2lb->hide();
        openUnitsForCard(QStringLiteral("select * from strproduit order by pro_ann, imm_art"));
        if (Rs2.recordCount() > 0) Rs2.moveLast();
        auto& g = kv::gv();
        g.aig_modif_pro = 0;
        g.aig_ajout_pro = 0;
        placement_ = false;
        kv::ui::default_pointer();
        Frmopt->show();
        Frmmaj->hide();
        const QString century = ancimm.left(2);
        g.der_imm = ancimm.mid(2, 8);
        // The first unit of the century, in key order, whose number is at or after the key:
        // one indexed seek, then the browse goes on from that unit.
        bool found = false;
        if (Rs2.recordCount() > 0) {
            const QVariant rowid = Dbpro.scalar(
                QStringLiteral("select rowid from strproduit where pro_ann = ? and imm_art >= ? "
                               "order by pro_ann, imm_art limit 1"),
                {century, g.der_imm});
            found = rowid.isValid() && Rs2.moveToRowId(rowid.toLongLong());
        }
        g.der_imm.clear();
        // No unit at or after the key: the last unit of the file (the search has left the
        // selection past its end, where the button itself would do nothing).
        if (!found && Rs2.recordCount() > 0) Rs2.moveLast();
        if (Rs2.recordCount() > 0) affiche_produit();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

// Save of a change or of a placement. Only the boxes the card lets the operator change are
// written: the manufacturing data, the currency and the conformity stay as stored.
void QV_proges::cmdValide_Click() {
    UnitChanges changes;
    if (!placement_) {
        const auto price = kv::ui::parse_number(box("txtpropac")->text());
        if (!price) {
            kv::ui::inform(QStringLiteral("Prix d'achat incorrect"));
            box("txtpropac")->setFocus();
            return;
        }
        changes.deliveryNote = box("txtnumliv")->text();
        changes.order = box("Txtnumcde")->text();
        changes.orderDate = Mskdatcde->text();
        changes.orderSupplier = box("txtfoucde")->text();
        changes.purchasePrice = *price;
        changes.lot = box("txtlotart")->text();
        changes.sterilisation = !Frame6->isHidden();
        changes.sterilNumber = box("txtnumste")->text();
        changes.sterilMonth = box("Txtdatste")->text();
        changes.expiryMonth = box("Txtdatper")->text();
    }
    try {
        Frmmaj->hide();
        kv::ui::busy_pointer();
        const UnitKey key = UnitKey::from(ancimm);
        openUnits(QStringLiteral("select * from strproduit where pro_ann = ? and imm_art = ? "
                                 "order by pro_ann, imm_art"),
                  {key.century, key.number});
        const bool found = Rs2.recordCount() > 0;
        if (found && addMode()) {
            kv::ui::default_pointer();
            kv::ui::inform(QStringLiteral("Cette immatriculation existe déjà"));
            cmdAnnule_Click();
            return;
        }
        // Units are created by the stock entry only: a save that finds no unit writes nothing.
        const WriteResult r = !found || !modifyMode()
                                  ? WriteResult::NotFound
                                  : placement_ ? save_placement(Dbpro, key, box("txtregpat")->text(),
                                                                box("Txtregclt")->text(), Mskregdat->text())
                                               : save_unit_changes(Dbpro, key, changes, &card_);
        kv::ui::default_pointer();
        if (r != WriteResult::Done) {
            kv::ui::inform(QStringLiteral("Cette immatriculation n'existe pas"));
            cmdAnnule_Click();
            return;
        }
        ancimm = key.text();
        cmdAnnule_Click();
        CmdQuitte_Click();
    } catch (const kv::data::CardChanged& refused) {
        // Another desk's change of the unit stays: the card shows the unit as stored.
        kv::ui::default_pointer();
        kv::ui::inform(refused.text());
        cmdAnnule_Click();
    } catch (const std::exception& e) {
        kv::ui::default_pointer();
        // Nothing was written: the entry stays open with its buttons, to correct and retry
        // or to cancel.
        Frmmaj->show();
        kv::aff_erreur(e);
    }
}

void QV_proges::Txtdatper_LostFocus() {
    const MonthCheck r = check_expiry(box("Txtdatper")->text(), box("Txtdatste")->text());
    box("Txtdatper")->setText(r.text);
    if (!r.ok) {
        kv::ui::inform(QStringLiteral("date péremption incorrecte"));
        box("Txtdatper")->setFocus();
    }
}

void QV_proges::Txtdatste_LostFocus() {
    const MonthCheck r =
        check_sterilisation(box("Txtdatste")->text(), xdatjour.left(4).toInt(), kv::gv().cod_ste);
    box("Txtdatste")->setText(r.text);
    if (!r.ok) {
        kv::ui::inform(QStringLiteral("date stérilisation incorrecte"));
        box("Txtdatste")->setFocus();
        return;
    }
    if (!r.expiry.isEmpty()) box("Txtdatper")->setText(r.expiry);
}

void QV_proges::Mskregdat_LostFocus() {
    if (Mskregdat->isEmpty()) return;
    if (Mskregdat->isValidDate()) {
        cmdValide->setFocus();
        return;
    }
    Mskregdat->setText(kv::ui::empty_date());
    Mskregdat->setFocus();
}

void QV_proges::txtfoucde_LostFocus() {
    if (!addMode() && !modifyMode()) return;
    try {
        Rs3 = Db1.openRecordset(QStringLiteral("select * from strfournis where fou_cod = ?"),
                                {box("txtfoucde")->text()});
        DBGrid3->bind(Rs3);
        if (Rs3.recordCount() > 0) {
            label("Lblfou")->setText(Rs3.text(QStringLiteral("fou_nom")));
            return;
        }
        label("Lblfou")->setText(QStringLiteral("Ce code n'existe pas"));
        Cmdfou_Click();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

}  // namespace kv::products
