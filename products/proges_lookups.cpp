/*
 * Turns what the operator types or picks into a list of units, or into one unit on the card. The
 * button handlers refill Rs1, Rs2 or Rs3 and show the matching grid; a double click or a search
 * box then leaves the unit's ten-character key in ancimm and calls cmdAnnule_Click. The list by
 * supplier codification also keeps its filter in req_sql2lb without an ordering, so that a header
 * click can sort it again.
 */
#include "products/proges_lookups.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "products/QV_proges.h"
#include "products/stock_entry.h"
#include "shell/QV_variable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace kv::products {

std::optional<QString> search_number(const QString& typed) {
    // The pattern asks for at least one digit, so a blank box gives nothing; nine digits or a sign
    // are refused too.
    static const QRegularExpression re(QStringLiteral("^\\d{1,8}$"));
    const QString t = typed.trimmed();
    if (!re.match(t).hasMatch()) return std::nullopt;
    return t.rightJustified(8, QLatin1Char('0'));
}

const QStringList& unit_list_fields() {
    static const QStringList f = {
        QStringLiteral("pro_ann"), QStringLiteral("imm_art"), QStringLiteral("ref_art"),
        QStringLiteral("fou_cde"), QStringLiteral("num_dep"), QStringLiteral("tes_vte"),
        QStringLiteral("num_vte"), QStringLiteral("dat_vte"), QStringLiteral("dat_per"),
        QStringLiteral("pro_li1")};
    return f;
}

const QStringList& codification_list_fields() {
    static const QStringList f = [] {
        QStringList l = unit_list_fields();
        // fou_imm goes in at 3, right after ref_art, and fou_ref at 4, counted with the first
        // insertion done. QV_proges::build() inserts the captions at the same two positions, so
        // both places must change together.
        l.insert(3, QStringLiteral("fou_imm"));
        l.insert(4, QStringLiteral("fou_ref"));
        return l;
    }();
    return f;
}

QString codification_sort_field(int column) {
    const QStringList& f = codification_list_fields();
    // A field name in an "order by" cannot be bound as a parameter, so it is taken from the fixed
    // list: column 3 gives fou_imm, while -1 or 12 gives pro_ann.
    return column >= 0 && column < f.size() ? f.at(column) : f.first();
}

std::optional<QString> first_of_batch(const db::Database& db, const QString& lastNumber) {
    const QString sql = QStringLiteral(
        "select ref_art, lot_art, num_liv, dat_cre from strproduit where imm_art = ? "
        "order by rowid limit 1");
    auto rs = db.openRecordset(sql, {lastNumber});
    if (rs.eof()) return std::nullopt;
    const QStringList same = {rs.text(QStringLiteral("ref_art")), rs.text(QStringLiteral("lot_art")),
                              rs.text(QStringLiteral("num_liv")), rs.text(QStringLiteral("dat_cre"))};
    QString first = lastNumber;
    // The walk stops once the last accepted number ends in 0001: from 12340003 it can accept
    // 12340002 and 12340001 but does not try 12340000.
    for (qint64 n = lastNumber.toLongLong() - 1; n > 0 && first.mid(4) != QLatin1String("0001"); --n) {
        // The subtraction works on a plain number, which drops leading zeros; padding to eight
        // digits restores them, so 120001 is looked up as 00120001.
        const QString candidate = QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
        auto c = db.openRecordset(sql, {candidate});
        if (c.eof()) break;
        const QStringList values = {c.text(QStringLiteral("ref_art")), c.text(QStringLiteral("lot_art")),
                                    c.text(QStringLiteral("num_liv")), c.text(QStringLiteral("dat_cre"))};
        // One differing field ends the batch, as a gap in the numbers does above; first moves down
        // only after a full match.
        if (values != same) break;
        first = candidate;
    }
    return first;
}

}  // namespace kv::products

// The window's lookups and searches.

namespace kv::products {

void QV_proges::Cmdref_Click() {
    if (modifyMode()) return;
    Rs1 = Db1.openRecordset(QStringLiteral("select * from strarticle order by art_ref"));
    DBGrid1->bind(Rs1);
    // With no article the handler stops here and the grids keep the visibility they had.
    if (Rs1.recordCount() == 0) return;
    Rs1.moveFirst();
    DBGrid1->show();
    DBGrid2->hide();
    DBGrid3->hide();
    DBGrid2lb->hide();
}

void QV_proges::Cmdimm_Click() {
    if (modifyMode()) return;
    openSelection(QStringLiteral("select * from strproduit order by pro_ann, imm_art"));
    if (Rs2.recordCount() == 0) return;
    Rs2.moveFirst();
    DBGrid2->show();
    Frame27->show();
    // Leaving this box runs txtrecimm_LostFocus, which does nothing while the box is empty, so a
    // row can still be picked from the list.
    txtrecimm->setFocus();
    DBGrid1->hide();
    DBGrid3->hide();
    DBGrid2lb->hide();
    Frame29->hide();
}

void QV_proges::Cmdimmlb_Click() {
    if (modifyMode()) return;
    req_sql2lb = QStringLiteral("select * from strproduit where fou_imm is not null and fou_imm <> ''");
    openSelection(req_sql2lb + QStringLiteral(" order by fou_imm"));
    if (Rs2.recordCount() == 0) return;
    Rs2.moveFirst();
    DBGrid2lb->show();
    Frame29->show();
    txtrecimmlb->setFocus();
    // This leaves DBGrid2lb alone, so it can follow the show() above.
    hideUnitGrids();
    Frame27->hide();
}

void QV_proges::Cmdreflb_Click() {
    if (modifyMode()) return;
    req_sql2lb = QStringLiteral("select * from strproduit where fou_ref is not null and fou_ref <> ''");
    openSelection(req_sql2lb + QStringLiteral(" order by fou_ref, fou_imm"));
    if (Rs2.recordCount() == 0) return;
    Rs2.moveFirst();
    DBGrid2lb->show();
    hideUnitGrids();
    Frame27->hide();
    Frame29->hide();
}

void QV_proges::Cmdfou_Click() {
    // Unlike the other lookups, this one needs a card being changed or a stock entry in progress.
    if (!modifyMode() && !addMode()) return;
    Rs3 = Db1.openRecordset(QStringLiteral("select * from strfournis order by fou_cod"));
    DBGrid3->bind(Rs3);
    if (Rs3.recordCount() == 0) return;
    Rs3.moveFirst();
    DBGrid3->show();
    DBGrid1->hide();
    DBGrid2->hide();
}

// A reference picked in the article list: its units become the card's selection.
void QV_proges::DBGrid1_DblClick(int row) {
    if (addMode()) return;  // the stock entry's own article list serves the entry
    if (row < 0 || row >= DBGrid1->rowCountShown()) return;
    xref = DBGrid1->valueAt(row, QStringLiteral("art_ref")).toString();
    DBGrid1->hide();
    try {
        openSelection(QStringLiteral("select * from strproduit where ref_art = ? order by pro_ann, imm_art"),
                      {xref});
        if (Rs2.recordCount() > 0) {
            DBGrid2->show();
        } else {
            DBGrid2->hide();
            kv::ui::inform(QStringLiteral("Aucun produit pour la Référence : ") + xref);
        }
        DBGrid3->hide();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

void QV_proges::DBGrid2_DblClick(kv::ui::DataGrid* grid, int row) {
    if (row < 0 || row >= grid->rowCountShown()) return;
    // Century and number are joined into one key: "20" and "00012345" give "2000012345".
    ancimm = grid->valueAt(row, QStringLiteral("pro_ann")).toString() +
             grid->valueAt(row, QStringLiteral("imm_art")).toString();
    hideUnitGrids();
    // hideUnitGrids() does not cover DBGrid2lb, so a pick from that grid hides it here, with both
    // search frames.
    if (grid == DBGrid2lb) {
        DBGrid2lb->hide();
        Frame27->hide();
        Frame29->hide();
    }
    cmdAnnule_Click();
}

// The codification list re-sorted by a column's field from the fixed list; the filter stays.
void QV_proges::DBGrid2lb_HeadClick(int column) {
    if (req_sql2lb.isEmpty()) return;
    try {
        const QString sql = req_sql2lb + QStringLiteral(" Order By ") + codification_sort_field(column);
        // A question mark means that the filter came from txtrecimmlb_LostFocus, and its number
        // must be bound again; the filters set by the two buttons take no parameter.
        if (req_sql2lb.contains(QLatin1Char('?')))
            openSelection(sql, {txtrecimmlb->text()});
        else
            openSelection(sql);
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

void QV_proges::DBGrid3_DblClick(int row) {
    if (addMode()) return;  // the stock entry's own supplier list serves the entry
    if (!modifyMode() || row < 0 || row >= DBGrid3->rowCountShown()) return;
    box("txtfoucde")->setText(DBGrid3->valueAt(row, QStringLiteral("fou_cod")).toString());
    label("Lblfou")->setText(DBGrid3->valueAt(row, QStringLiteral("fou_nom")).toString());
    hideUnitGrids();
}

void QV_proges::txtrecimm_LostFocus() {
    const auto number = search_number(txtrecimm->text());
    if (!number) return;
    txtrecimm->setText(*number);
    // Typing 0 leaves eight zeros in the box but starts no search.
    if (*number == QLatin1String("00000000")) return;
    ancimm = registration_century(*number) + *number;
    cmdAnnule_Click();
}

void QV_proges::txtrecimmlb_LostFocus() {
    const auto number = search_number(txtrecimmlb->text());
    if (!number) return;
    txtrecimmlb->setText(*number);
    if (*number == QLatin1String("00000000")) return;
    try {
        // The filter replaces the one of the list buttons, so a later header click sorts just the
        // units found here.
        req_sql2lb = QStringLiteral("select * from strproduit where fou_imm = ?");
        openSelection(req_sql2lb, {*number});
        const int n = Rs2.recordCount();
        if (n == 0) {
            // Without a match the grids stay as they are and the card is not reloaded; ancimm just
            // stops holding the previous unit's key.
            ancimm = QStringLiteral("9999999999");
            return;
        }
        if (n == 1) {
            Rs2.moveFirst();
            const QString imm = Rs2.text(QStringLiteral("imm_art"));
            ancimm = registration_century(imm) + imm;
            cmdAnnule_Click();
            return;
        }
        // Several units share this supplier number, so the operator chooses one in the grid.
        DBGrid2lb->show();
        Frame29->show();
        Frame27->hide();
        hideUnitGrids();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

}  // namespace kv::products
