// A stored document: the single click on a list row, the row activation (print, delete or
// open), and charge_document, which puts the stored header back into the window.
#include "documents/QV_facges.h"
#include "documents/facges_rules.h"
#include "data/entries_in_progress.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "shell/desk_entry.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace kv::documents {

namespace {

// A stored number as a box shows it: the decimal comma, no useless zeros.
QString facges_open_number(double v) { return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')); }

// Positions a coded list on a stored code without running its handlers.
void facges_open_position(QComboBox* box, const QString& code, bool carriers = false) {
    QStringList entries;
    for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
    const QSignalBlocker b(box);
    if (entries.isEmpty()) return;
    // The list rule, and the code part of an entry for a code of another width (a stored "FP ").
    box->setCurrentIndex(position_on_code(entries, code, carriers));
}

}  // namespace

// The number and year of the current list row; false when the list has no current row.
bool QV_facges::current_row(QString* number, QString* year) const {
    if (DBGrid3->currentRecord() < 0) return false;
    *number = DBGrid3->currentText(QStringLiteral("fac_no"));
    if (year) *year = DBGrid3->currentText(QStringLiteral("fac_aa"));
    return !number->isEmpty();
}

// A zone-restricted profile reaches only the documents of its own band, whatever path names
// the document.
bool QV_facges::reachable(const QString& number) const {
    auto& g = gv();
    const facges::ListZone z = facges::list_zone(g.droit_zone, g.zone_profil, QStringLiteral("X"));
    if (!z.restricted) return true;
    const bool inside = z.band && number > z.band->lower && (z.band->upper.isEmpty() || number < z.band->upper);
    if (!inside) ui::inform(QStringLiteral("Ce document n'est pas dans votre zone commerciale : accès refusé."));
    return inside;
}

void QV_facges::DBGrid3_Click() {
    QString number;
    if (!current_row(&number)) return;
    auto& g = gv();
    g.num_doc = number;
    g.num_deb = number;
    g.num_fin = number;
}

void QV_facges::DBGrid3_activated() {
    QString number;
    if (!current_row(&number) || !reachable(number)) return;
    const QString right = gv().droit_supp_doc;
    if (right == QLatin1String("O")) {
        if (ui::ask_yes_no(QStringLiteral("Voulez-vous imprimer ce document ? (non-> modifer/supprimer)"))) {
            cmdedit_Click();
            return;
        }
        if (kind() && (kind()->is("DEV") || kind()->is("CDE")) &&
            ui::ask_yes_no(QStringLiteral("Voulez-vous supprimer ce document ? (non-> modifier)"))) {
            CmdSupprime_Click();
            return;
        }
    } else if (right == QLatin1String("N")) {
        if (ui::ask_yes_no(QStringLiteral("Voulez-vous imprimer ce document ? (non-> modifer)"))) {
            cmdedit_Click();
            return;
        }
    }
    open_current_document();
}

void QV_facges::open_current_document() {
    document_cree = false;
    Option100_[0]->setChecked(true);
    Option100_Click();
    // The entry area first: the focus leaving the kind switch as it is disabled then runs a
    // list fill that leaves the entry alone.
    Frame100->show();
    Combo10->setEnabled(false);
    if (!charge_document()) return;
    Mskfdat->setEnabled(true);
    for (QRadioButton* tab : Option100_) tab->setEnabled(true);
    Option100_[0]->setChecked(true);
    Option100_Click();
    Frame300->hide();
}

bool QV_facges::charge_document() {
    auto& g = gv();
    const DocKind* k = kind();
    QString number, year;
    if (!k || !Db2.isOpen() || !current_row(&number, &year)) return false;
    // 1, 2: the one header row of the document; the list shows it alone.
    txtaa->setText(year);
    txtno->setText(number);
    Data3.set(Db2,
              QStringLiteral("select * from ") + k->header_table +
                  QStringLiteral(" where fac_no = ? and fac_aa = ? and fac_lg = 'ENT' order by rowid"),
              {number, year});
    Data3.refresh();
    Rs3 = Data3.recordset;
    if (Rs3.recordCount() == 0) {
        // Withdrawn meanwhile at another workstation.
        ui::inform(QStringLiteral("Le document n° %1 n'existe plus.").arg(number));
        Frame100->hide();
        charge_liste_doc();
        return false;
    }
    Rs3.moveFirst();
    header_card_ = document_header_card(Rs3, k->rules);
    DBGrid3->setCurrentRecord(0);
    const auto present = [this](const char* field) { return !Rs3.value(QString::fromLatin1(field)).isNull(); };
    const auto text = [this](const char* field) { return Rs3.text(QString::fromLatin1(field)); };
    const auto number_of = [this](const char* field) { return facges_open_number(Rs3.number(QString::fromLatin1(field))); };

    // 3, 4: a transferred document is only shown; so is an invoice that a live desk has in
    // entry elsewhere, which only that desk changes.
    aig_affi = QStringLiteral("N");
    bool heldElsewhere = false;
    // The row of a document opened from the list; an entry that reads its document again (its
    // footer shown) keeps the row it had.
    if (header_row_ == 0)
        header_row_ = Db2.scalar(QStringLiteral("select rowid from %1 where fac_no = ? and fac_aa = ? and fac_lg = 'ENT' "
                                            "order by rowid limit 1")
                                 .arg(k->header_table),
                             {number, year})
                      .toLongLong();
    if (text("fac_cpt") == QLatin1String("T")) {
        ui::inform(QStringLiteral("Ce document n'est pas modifiable il est transféré"));
        aig_affi = QStringLiteral("O");
    } else if (!k->archive) {
        if (const auto held = entry_held_at_another_desk({k->code, number})) {
            // An invoice whose lines total below zero is a credit note, whatever its desk recorded.
            const DocumentNoun noun = document_noun(
                held->kind, k->is("FAC") && lines_total(Db2, number, k->line_table) < 0);
            const QString e = noun.agreed(QStringLiteral("e"), QString());
            ui::inform(data::entry_held_text(*held, noun) +
                       QStringLiteral(" : %1 ne peut être qu'affiché%2 ou imprimé%2 ici tant que sa saisie n'y est pas terminée.")
                           .arg(noun.agreed(QStringLiteral("elle"), QStringLiteral("il")), e));
            aig_affi = QStringLiteral("O");
            heldElsewhere = true;
        } else if (!record_entry(number, true)) {
            // Opened for change, it is held at every other desk: without its record (told why),
            // it is only shown.
            aig_affi = QStringLiteral("O");
        }
    }
    g.aig_modif = -1;
    g.aig_ajout = 0;
    entete_ecrit = false;
    nouveau_en_cours = false;
    // 5, 6: the header frame and its defaults in modify mode.
    Frame1->show();
    Label27->hide();
    init_entete();
    // 7 to 9: identity and the values as stored.
    txtaa->setText(text("fac_aa"));
    txtno->setText(text("fac_no"));
    txtcde->setText(text("fac_clt"));
    txtanccde = txtcde->text();
    anc_exp = text("fac_exp");
    anc_datfac = text("fac_datf");
    anc_pat = text("fac_pat");
    if (k->is("CDE")) anc_datliv = text("fac_datl");
    txtexp->setText(text("fac_exp"));
    btr_depot_depart = text("fac_mon");
    txtremc->setText(QStringLiteral("0"));
    txtdep->setText(QStringLiteral("001"));
    Txtrglt->setText(QStringLiteral("01"));
    // 10: the client, whatever its zone.
    Data1.set(Db1, QStringLiteral("select * from strclient where clt_cod = ? order by clt_nom"), {txtcde->text()});
    Data1.refresh();
    Rs1 = Data1.recordset;
    if (Rs1.recordCount() > 0) {
        Rs1.moveFirst();
        if (!Rs1.value(QStringLiteral("clt_zone")).isNull()) x_clt_zone = Rs1.text(QStringLiteral("clt_zone"));
        if (!Rs1.value(QStringLiteral("clt_dep")).isNull()) txtdep->setText(Rs1.text(QStringLiteral("clt_dep")));
        if (!Rs1.value(QStringLiteral("clt_rem")).isNull()) txtremc->setText(Rs1.text(QStringLiteral("clt_rem")));
        if (!Rs1.value(QStringLiteral("clt_memo")).isNull()) txtmemoc->setPlainText(Rs1.text(QStringLiteral("clt_memo")));
        x_clt_zone_arrivee = x_clt_zone;
    }
    // 11, 12: names and address; the name box's search lets this load pass.
    aig_clt = 1;
    txtnom->setText(text("fac_nom"));
    txtnom_fac->setText(text("fac_nom_edt"));
    const std::pair<QLineEdit*, const char*> address[] = {
        {txtl1, "fac_l1"}, {txtl2, "fac_l2"}, {txtl3, "fac_l3"}, {txtl4, "fac_l4"}, {txtl5, "fac_l5"}};
    for (const auto& [box, field] : address)
        if (present(field)) box->setText(text(field));
    // 13 to 15: representative, surgeon, carrier; an empty code shows "000".
    const auto coded = [&](QLineEdit* box, const char* field, QComboBox* list, bool carriers) {
        if (present(field)) box->setText(text(field));
        if (box->text().isEmpty()) box->setText(QStringLiteral("000"));
        facges_open_position(list, box->text(), carriers);
    };
    coded(Txtrep, "fac_rep", Combo16, false);
    coded(txtchr, "fac_chr", Combo3, false);
    coded(txttrs, "fac_trs", Combo4, true);
    // 16 to 18: references, dates, currency, payment mode.
    if (present("fac_refc")) Txtfrn->setText(text("fac_refc"));
    if (present("fac_datc")) mskcdat->setText(text("fac_datc"));
    if (present("fac_datf")) Mskfdat->setText(text("fac_datf"));
    if (present("fac_ech")) Mskedat->setText(text("fac_ech"));
    if (present("fac_mon")) txtsai = text("fac_mon");
    if (present("fac_eur")) Txteur = Rs3.number(QStringLiteral("fac_eur"));
    if (!k->is("BTR")) {
        if (txtsai.isEmpty()) txtsai = g.cod_ste == QLatin1String("CH") ? QStringLiteral("CHF") : QStringLiteral("EUR");
        QStringList currencies;
        for (int i = 0; i < Combo2->count(); ++i) currencies << Combo2->itemText(i);
        const QSignalBlocker b(Combo2);
        int found = -1;
        for (int i = 0; i < currencies.size(); ++i)
            if (facges::pick_code(currencies[i]) == txtsai) found = i;
        // A currency the table does not hold is shown as stored.
        if (found >= 0)
            Combo2->setCurrentIndex(found);
        else
            Combo2->setEditText(txtsai);
    }
    if (present("fac_rglt")) {
        Txtrglt->setText(text("fac_rglt"));
        anc_rglt = Txtrglt->text();
    }
    facges_open_position(Combo6, Txtrglt->text());
    // 19: the stored due date stays (the payment mode is the stored one).
    calcul_echeance();
    // 20 to 22: the footer amounts, with what invoiced notes bring.
    const std::pair<QLineEdit*, const char*> amounts[] = {
        {Txtesc, "fac_esc"}, {Txtrem, "fac_rem"}, {Txtacpt, "fac_acpt"}, {Txtport, "fac_port"}, {Txtexo, "fac_exo"}};
    for (const auto& [box, field] : amounts)
        if (present(field)) box->setText(number_of(field));
    const auto value_of = [](QLineEdit* box) { return ui::parse_number(box->text()).value_or(0.0); };
    Txtexo->setText(facges_open_number(value_of(Txtexo) + bl_txtexo));
    Txtport->setText(facges_open_number(value_of(Txtport) + bl_txtport));
    Option2_[text("fac_fco") == QLatin1String("O") ? 0 : 1]->setChecked(true);
    // 23 to 27.
    if (present("fac_btr")) txtbtr->setText(text("fac_btr"));
    if (present("fac_pat")) txtpat->setText(text("fac_pat"));
    for (QWidget* w : std::initializer_list<QWidget*>{Combo2, Combo1b, txtcde, txtnom, txtno}) w->setEnabled(false);
    if (k->is("BTR")) {
        facges_open_position(Combo7, text("fac_mon"));
        Combo7_LostFocus();
    }
    Combo7->setEnabled(false);
    txtmon->setText(text("fac_mon"));
    if (k->is("CDE")) mskldat->setText(text("fac_datl"));
    // 28: the lines of an invoice; an invoice without lines may change its client.
    if (k->is("FAC")) {
        Data4.set(Db2,
                  QStringLiteral("select * from ") + k->line_table +
                      QStringLiteral(" where fac_no = ? and fac_aa = ? and fac_lg <> '000' order by fac_lg"),
                  {number, year});
        Data4.refresh();
        Rs4 = Data4.recordset;
        if (Rs4.recordCount() == 0 && !heldElsewhere && ui::ask_yes_no(QStringLiteral("Voulez-vous modifier le client ?"))) {
            ui::inform(QStringLiteral("Choisir le client, attention a la date de la facture"));
            for (QWidget* w : std::initializer_list<QWidget*>{Combo2, Combo1b, txtcde, txtnom, txtno}) w->setEnabled(true);
        }
    }
    return true;
}

}  // namespace kv::documents
