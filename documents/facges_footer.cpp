// The header row and the footer of a client document: the one mapping from the boxes to the
// header row, the re-reading of the header with its lines and their total, the payment mode
// and due date, and the footer tab.
#include "documents/QV_facges.h"
#include "documents/facges_header_rules.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <stdexcept>

namespace kv::documents {

HeaderWrite QV_facges::header_write() const {
    HeaderWrite w;
    w.kind = kind() ? kind()->rules : xtypdoc;
    w.companyCode = gv().cod_ste;
    w.exitDepot = exit_depot();
    w.footerShown = Frame9->isVisible();
    // The total of the lines as "Cumul HT" shows it once re-read: read from the lines, so that
    // a header written right after an opening (which does not re-read them) keeps its total.
    const QString number = txtno->text();
    w.ht = (Db2.isOpen() && kind() && !number.isEmpty())
               ? cumul_value(format_cumul(lines_total(Db2, number, kind()->line_table)))
               : cumul_value(lblht->text());
    if (kind()) {
        w.headerTable = kind()->header_table;
        w.lineTable = kind()->line_table;
    }
    w.headerRow = header_row_;
    w.loaded = &header_card_;
    QString error;
    const auto amounts = footer_amounts(header_values(), &error);
    if (!amounts) throw std::runtime_error(error.toStdString());
    w.amounts = *amounts;
    return w;
}

void QV_facges::ecrit_entete() {
    const HeaderWrite w = header_write();
    write_header_fields(Rs3, header_values(), w);
    if (w.kind == QLatin1String("BTR")) {
        btr_depot_depart = w.exitDepot;
        Option1_[btr_depot_depart == QLatin1String("001") ? 2 : 1]->setChecked(true);
    }
}

QString QV_facges::current_document_number() const {
    if (Rs3.isOpen() && !Rs3.eof() && !Rs3.bof()) return Rs3.text(QStringLiteral("fac_no"));
    return txtno->text();
}

void QV_facges::relit_entete() {
    const QString number = current_document_number();
    Data3.set(Db2,
              QStringLiteral("select * from %1 where fac_no = ?").arg(kind()->header_table),
              {number});
    Data3.refresh();
    ui::default_pointer();
    cumul_lignes();
    Option100_[2]->setEnabled(true);
}

void QV_facges::cumul_lignes() {
    DBGrid2->hide();
    DBGrid7->hide();
    const QString number = current_document_number();
    Data4.set(Db2,
              QStringLiteral("select * from %1 where fac_no = ? and fac_lg <> '000' order by fac_lg")
                  .arg(kind()->line_table),
              {number});
    Data4.refresh();
    Rs4 = Data4.recordset;
    lblht->setText(format_cumul(lines_total(Db2, number, kind()->line_table)));
    DBGrid4->show();
}

void QV_facges::calcul_echeance() {
    if (gv().aig_modif == -1 && Txtrglt->text() == anc_rglt) return;
    Data6.set(Db1, QStringLiteral("select * from strparrgt where cde_rglt = ?"), {Txtrglt->text()});
    Data6.refresh();
    const PaymentTerms t = payment_terms(Db1, Txtrglt->text(), Mskfdat->text());
    if (t.found) Label18->setText(t.label);
    Mskedat->setText(t.dueDate);
}

void QV_facges::Combo6_LostFocus() {
    const QString t = Combo6->currentText();
    if (!t.contains(QLatin1Char('#'))) return;  // a typed text without a code changes nothing
    Txtrglt->setText(entry_code(t));
    calcul_echeance();
}

void QV_facges::affiche_pied() {
    aig_clt = 1;
    Label23->setText(QStringLiteral("Acompte"));
    Frame9->show();
    const bool delivery = kind() && kind()->is("LIV");
    for (QWidget* w : std::initializer_list<QWidget*>{Combo6, Txtrem, Txtesc, Txtacpt, Txtrglt, Label18}) {
        w->setVisible(!delivery);
    }
    for (const char* name : {"Label_rem", "Label_esc", "Label23", "Label_rglt"}) {
        if (auto* l = Frame9->findChild<QLabel*>(QString::fromLatin1(name))) l->setVisible(!delivery);
    }
    gv().aig_modif = -1;
    charge_document();
}

}  // namespace kv::documents
