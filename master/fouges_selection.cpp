// The supplier selection: code and name criteria, order by code, header sort.
#include "master/QV_fouges.h"

#include "platform/ui/datagrid.h"
#include "shell/QV_variable.h"

#include <QLineEdit>

namespace kv::master {

void QV_fouges::selection_fournisseurs() {
    const QString code = selref->text().trimmed();
    if (!code.isEmpty() && code != selref->text()) selref->setText(code);
    const QString name = selnom->text().trimmed();
    if (!name.isEmpty() && name != selnom->text()) {
        const QSignalBlocker quiet(selnom);  // the box is only tidied, not typed into
        selnom->setText(name);
    }
    req_sql1 = suppliers::build_selection(code, name);
    bindList(suppliers::selection_sql(req_sql1, QStringLiteral("fou_cod")), req_sql1.params);
    showListArea();
}

void QV_fouges::selref_LostFocus() {
    selref->setText(suppliers::six_digits(selref->text()));
    try {
        selection_fournisseurs();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

void QV_fouges::selnom_Change() {
    try {
        selection_fournisseurs();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

// The saved selection ordered by the clicked column's field, taken from the fixed list.
void QV_fouges::DBGrid1_HeadClick(int column) {
    try {
        bindList(suppliers::selection_sql(req_sql1, suppliers::sort_field(column)), req_sql1.params);
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

}  // namespace kv::master
