// Showing the confirmation on screen, clearing the header, finding a confirmation by its year
// and number, and the list of confirmations of a client or a patient.
#include "confirmations/QV_gespose.h"
#include "data/coded_lists.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kv::confirmations {

namespace {

// The fields of the search list's columns, in their order: a header click sorts on one of them.
const QStringList& search_list_fields() {
    static const QStringList fields = {"fac_no", "fac_dat", "fac_pat", "fac_dos", "fac_clt", "fac_nom"};
    return fields;
}

}  // namespace

// Empties the header boxes before a confirmation is shown or after an entry is abandoned. txtaa is
// left alone, so the year last shown is still there for the next search by number.
void QV_gespose::efface_saisie() {
    txtno->clear();
    Mskdat->setText(QString());
    Mskint->setText(QString());
    mskliv->setText(QString());
    txtdep->clear();
    Lbldep->clear();
    Txtclt->clear();
    txtnclt->clear();
    txtnom->clear();
    for (QLineEdit* e : {Txtl1, Txtl2, txtl3, txtl4, txtl5}) e->setText(QStringLiteral(" "));
    txtpat->clear();
    txtchr->setText(QStringLiteral("000"));
    lblchr->clear();
    Mskhre->setText(QString());
    txtdem->clear();
    txtdos->clear();
    txtnom_aff->clear();
    txtlivn->clear();
    for (QLineEdit* e : {Txtliv1, Txtliv2, Txtliv3, Txtliv4, Txtliv5}) e->clear();
    txthor->clear();
    txttext1->clear();
    txttext2->clear();
    x_cpt = QStringLiteral("N");
}

// Shows the row Rs1 stands on and does nothing when there is none, so callers must position Rs1
// first. The boxes are cleared before they are filled, or a null column would leave the previous
// confirmation's value on screen.
void QV_gespose::affiche_confirmation() {
    if (!Rs1.isOpen() || Rs1.eof() || Rs1.bof()) return;
    ui::busy_pointer();
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid2, DBGrid3, DBGrid5, DBGrid6}) w->hide();
    Frame1->show();
    Cmdclt->hide();
    efface_saisie();
    Lbltypdoc->setText(QStringLiteral("CDE"));
    txtaa->setText(Rs1.text("fac_aa"));
    txtno->setText(Rs1.text("fac_no"));
    // A null column leaves what efface_saisie put in the box: 000 in txtchr, a single space in the
    // five address boxes, nothing in the others.
    auto put = [this](QLineEdit* box, const char* field) {
        const QVariant v = Rs1.value(QString::fromLatin1(field));
        if (!v.isNull()) box->setText(v.toString());
    };
    put(Txtclt, "fac_clt");
    put(txtnom, "fac_nom");
    put(Txtl1, "fac_l1");
    put(Txtl2, "fac_l2");
    put(txtl3, "fac_l3");
    put(txtl4, "fac_l4");
    put(txtl5, "fac_l5");
    put(txtpat, "fac_pat");
    put(txtdep, "fac_dep");
    const QVariant dat = Rs1.value(QStringLiteral("fac_dat"));
    // Two slashes among blanks are a date mask left unfilled and stored as text; it counts as no
    // date.
    if (!dat.isNull() && dat.toString() != QLatin1String("  /  /")) Mskdat->setText(dat.toString());
    put(txtdos, "fac_dos");
    put(txtdem, "fac_dem");
    put(txtchr, "fac_chr");
    const QVariant hre = Rs1.value(QStringLiteral("fac_hre"));
    if (!hre.isNull()) Mskhre->setText(hre.toString());
    const QVariant interv = Rs1.value(QStringLiteral("fac_int"));
    if (!interv.isNull()) Mskint->setText(interv.toString());
    const QVariant liv = Rs1.value(QStringLiteral("fac_liv"));
    if (!liv.isNull()) mskliv->setText(liv.toString());
    put(txtnclt, "fac_nclt");
    put(txtlivn, "fac_lvn");
    put(Txtliv1, "fac_lv1");
    put(Txtliv2, "fac_lv2");
    put(Txtliv3, "fac_lv3");
    put(Txtliv4, "fac_lv4");
    put(Txtliv5, "fac_lv5");
    put(txthor, "fac_hor");
    put(txttext1, "fac_text1");
    put(txttext2, "fac_text2");
    x_cpt = Rs1.text("fac_cpt");
    // The header as read here is kept for cmdvalide_Click to hand to update_header, which refuses
    // the change if another desk altered the stored one since.
    headerCard_ = header_card(Rs1);
    Lbldep->setText(txtdep->text());
    showSurgeonName();
    // Reads txtno and txtaa, so it must follow the filling of the boxes.
    openLines();
    copyFlags();
    txtnom_aff->setText(txtlivn->text());
    Frame4->show();
    DBGrid2->show();
    Frmopt->show();
    ui::default_pointer();
}

void QV_gespose::showSurgeonName() {
    db::Recordset rs = data::list_entry(Db2, QStringLiteral("H"), txtchr->text());
    if (!rs.eof()) lblchr->setText(rs.text("lib_par"));
}

// Reopens Rs2 and the grid together. Without a number it takes the confirmation's lines except the
// placeholder 000; with one it takes just that line, which is how txtlg_LostFocus tells whether a
// number is free.
void QV_gespose::openLines(const QString& lg) {
    if (lg.isEmpty()) {
        Rs2 = Db1.openRecordset(QStringLiteral("select * from strcdel where fac_no = ? and fac_lg <> '000' and "
                                               "fac_aa = ? order by fac_no, fac_lg, rowid"),
                                {txtno->text(), txtaa->text()});
    } else {
        Rs2 = Db1.openRecordset(QStringLiteral("select * from strcdel where fac_no = ? and fac_aa = ? and fac_lg = ? "
                                               "order by rowid"),
                                {txtno->text(), txtaa->text(), lg});
    }
    DBGrid2->bind(Rs2);
}

// Success leaves Rs1 on the confirmation, ready for affiche_confirmation. The ids come from a
// separate query and are then looked for in Rs1, since the row must be one the browsing set holds.
bool QV_gespose::findConfirmation(const QString& year, const QString& number) {
    if (!Rs1.isOpen() || number.isEmpty()) return false;
    // The confirmation of the year shown when there is one, else the first of that number.
    QString sql = QStringLiteral("select rowid from strcdee where fac_no = ?");
    QVariantList params = {number};
    if (!year.isEmpty()) {
        sql += QStringLiteral(" and fac_aa = ?");
        params << year;
    }
    sql += QStringLiteral(" order by rowid");
    QList<qint64> ids;
    for (db::Recordset rs = Db1.openRecordset(sql, params); !rs.eof(); rs.moveNext()) ids << rs.value(0).toLongLong();
    // The first pass tries Rs1 as it is, the second after a requery; with no id in the file
    // neither runs.
    for (int pass = 0; pass < 2 && !ids.isEmpty(); ++pass) {
        for (qint64 id : ids)
            if (Rs1.moveToRowId(id)) return true;
        // A confirmation written since the set was opened.
        Rs1.requery();
    }
    // A year without that number is dropped and the search runs once more on the number alone: 15
    // asked for year 24 may show the 15 of year 23. The second call has no year and ends there.
    return !year.isEmpty() && findConfirmation(QString(), number);
}

void QV_gespose::cherche_confirmation() {
    if (findConfirmation(txtaa->text(), txtno->text())) {
        affiche_confirmation();
        return;
    }
    ui::inform(QStringLiteral("N° inconnu"));
    cmdLast_Click();
}

void QV_gespose::txtno_GotFocus() {
    copyFlags();
    // The number is not edited during an entry, so the focus moves on to a box that is.
    if (modAjout) focusTo(Mskdat);
    else if (modEdit) focusTo(txtdos);
}

void QV_gespose::txtno_LostFocus() {
    copyFlags();
    if (!consultation()) return;
    if (txtno->text().trimmed().isEmpty()) {
        focusTo(Txtclt);
        return;
    }
    // A click that left the box acts only on the confirmation shown when it was made: once the
    // number is refused (the confirmation gone from the file meanwhile, deleted or moved with its
    // clinic's zone) or names another one, the click stops at the message.
    const qint64 shown = Rs1.isOpen() && !Rs1.eof() && !Rs1.bof() ? Rs1.rowId() : -1;
    // A number is made of digits only; any other text names no confirmation.
    const QString number = typed_number(txtno->text());
    if (number.isEmpty()) {
        ui::inform(QStringLiteral("N° inconnu"));
        cmdLast_Click();
        ui::void_click();
        return;
    }
    txtno->setText(number);
    if (findConfirmation(txtaa->text(), number)) {
        affiche_confirmation();
        // Row ids are compared rather than numbers, as the same number can exist in two years.
        // Finding the same confirmation again lets the click go through.
        if (shown < 0 || Rs1.rowId() != shown) ui::void_click();
        return;
    }
    ui::inform(QStringLiteral("N° inconnu"));
    cmdLast_Click();
    ui::void_click();
}

void QV_gespose::DBGrid1_DblClick(int row) {
    if (row < 0) return;
    txtno->setText(DBGrid1->valueAt(row, QStringLiteral("fac_no")).toString());
    // With the year taken from the row as well, the search tries that year's confirmation before
    // another with the same number.
    txtaa->setText(DBGrid1->valueAt(row, QStringLiteral("fac_aa")).toString());
    cherche_confirmation();
}

void QV_gespose::DBGrid1_HeadClick(int column) {
    if (req_sql1.isEmpty() || column < 0 || column >= search_list_fields().size()) return;
    // The column name comes from the fixed list, while the filter's values stay bound. rowid
    // settles the order of equal values.
    const QString sql = req_sql1 + QStringLiteral(" order by ") + search_list_fields().at(column) + QStringLiteral(", rowid");
    // Rs1 takes the filter and order of the list too, so browsing then follows the list; the grid
    // is bound to a set of its own.
    Rs1 = Db1.openRecordset(sql, req_params1);
    req_sql = sql;
    RsList = Db1.openRecordset(sql, req_params1);
    DBGrid1->bind(RsList);
}

void QV_gespose::showFilter(const QString& condition, const QVariantList& params, const QString& none) {
    // Kept without an order by, so that DBGrid1_HeadClick can add the clicked column. The
    // parameters must match the question marks of the condition.
    req_sql1 = QStringLiteral("select * from strcdee where ") + condition;
    req_params1 = params;
    RsList = Db1.openRecordset(req_sql1 + QStringLiteral(" order by rowid"), params);
    DBGrid1->bind(RsList);
    if (RsList.recordCount() == 0) {
        ui::inform(none);
        cmdLast_Click();
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid2, DBGrid3, DBGrid5, DBGrid6, Frame1, Frmopt, Frmmaj,
                                                      Frment, frmlig})
        w->hide();
    DBGrid1->show();
}

void QV_gespose::filtre_client() {
    showFilter(QStringLiteral("fac_clt = ?"), {Txtclt->text()}, QStringLiteral(" Aucun document pour ce client"));
}

void QV_gespose::filtre_patient() {
    // Matches on the start of the name, where filtre_client asks for the exact code: MAR finds
    // MARTIN and MARIE.
    showFilter(db::folded_like(QStringLiteral("fac_pat")), {db::like_escape(txtpat->text().trimmed()) + QLatin1Char('%')},
               QStringLiteral(" Aucun document pour ce patient"));
}

}  // namespace kv::confirmations
