/*
 * Lays out the head of a supplier document, with its number, date, supplier and address, and makes
 * the lists from which a supplier, a currency or an article is picked. The head's controls are
 * handed back through SupplierHead, while each list is returned without rows for the caller to
 * fill.
 */
#include "purchasing/supplier_head.h"

#include "platform/ui/order_frames.h"
#include "platform/ui/widgets.h"
#include "shell/window_fit.h"

#include <QGridLayout>

namespace kv::purchasing {

void build_supplier_head(QGridLayout* grid, const SupplierHead& h, const QString& kind, const char* supplierCaption) {
    // The grid must already be installed on a widget: parentWidget() is null otherwise, and the
    // controls would be made without a parent.
    QWidget* frame = grid->parentWidget();
    h.Lbltypdoc = ui::make_label(QStringLiteral("Lbltypdoc"), kind, frame);
    h.txtno = ui::make_edit(QStringLiteral("txtno"), 6, frame);
    h.Mskdatf = ui::make_date(QStringLiteral("Mskdatf"), frame);
    h.Txtclt = ui::make_edit(QStringLiteral("Txtclt"), 6, frame);
    h.Cmdclt = ui::make_button(QStringLiteral("Cmdclt"), QStringLiteral("&Fournisseur"), frame);
    // The name and the address lines take the sizes of their fields.
    h.txtnom = ui::make_edit(QStringLiteral("txtnom"), 0, frame);
    h.Txtl1 = ui::make_edit(QStringLiteral("Txtl1"), 0, frame);
    h.Txtl2 = ui::make_edit(QStringLiteral("Txtl2"), 0, frame);
    h.txtl3 = ui::make_edit(QStringLiteral("txtl3"), 0, frame);
    h.txtl4 = ui::make_edit(QStringLiteral("txtl4"), 0, frame);
    h.txtl5 = ui::make_edit(QStringLiteral("txtl5"), 0, frame);
    // The table copies the pointers, so it has to come after all the boxes are made. The boxes are
    // bound to fields of strcdee whatever kind says.
    const std::pair<QLineEdit*, const char*> bound[] = {
        {h.txtno, "fac_no"}, {h.Txtclt, "fac_clt"}, {h.txtnom, "fac_nom"}, {h.Txtl1, "fac_l1"},
        {h.Txtl2, "fac_l2"}, {h.txtl3, "fac_l3"},   {h.txtl4, "fac_l4"},   {h.txtl5, "fac_l5"}};
    for (const auto& [box, field] : bound) bind_box(box, QStringLiteral("strcdee"), QLatin1String(field));
    // Each entry gives row, then column: name and address lines stack in column 3, rows 1 to 6,
    // beside the supplier code.
    ui::place(grid, {{h.Lbltypdoc, 0, 0}, {h.txtno, 0, 1}, {"Du ", 0, 2}, {h.Mskdatf, 0, 3},
                     {supplierCaption, 1, 0}, {h.Txtclt, 1, 1}, {h.Cmdclt, 1, 2}, {h.txtnom, 1, 3},
                     {h.Txtl1, 2, 3}, {h.Txtl2, 3, 3}, {h.txtl3, 4, 3}, {h.txtl4, 5, 3}, {h.txtl5, 6, 3}});
}

ui::DataGrid* supplier_list(QWidget* parent) {
    // The first text of each pair is the field name, the second the caption. Captions can be
    // reworded freely, but code that reads a cell by its field name depends on the first.
    return ui::make_grid(QStringLiteral("DBGrid3"), {{"fou_cod", "Code"}, {"fou_nom", "Nom"}, {"fou_l5", "Ville"}}, parent);
}

ui::DataGrid* currency_list(QWidget* parent) {
    return ui::make_grid(QStringLiteral("DBGrid7"),
                         {{"mon_cle", "Abréviation"}, {"mon_lib", "Libellé "}, {"mon_euro", "/Euros"}}, parent);
}

ui::DataGrid* article_list(QWidget* parent) {
    // These fields must be present in the recordset that fills the list, so a query with a
    // narrower select has to keep all six.
    return ui::make_grid(QStringLiteral("DBGrid5"),
                         {{"art_ref", "Référence"}, {"art_li1", "Désignation "}, {"art_fam", "Famille"},
                          {"art_tip", "TIPS"}, {"art_lpp", "LPP"}, {"art_aig", "aig"}},
                         parent);
}

}  // namespace kv::purchasing
