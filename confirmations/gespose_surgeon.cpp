// The surgeon of a confirmation: a code of the coded list "H" typed (and shown with its name)
// or picked from the list of surgeons.
#include "confirmations/QV_gespose.h"
#include "data/coded_lists.h"

#include "platform/ui/datagrid.h"
#include "shell/QV_variable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace kv::confirmations {

void QV_gespose::txtchr_GotFocus() { txtchr->selectAll(); }

void QV_gespose::txtchr_LostFocus() {
    // The code is compared as typed; a code that is not a surgeon's never passes.
    db::Recordset rs = data::list_entry(Db2, QStringLiteral("H"), txtchr->text());
    if (rs.eof() || txtchr->text().isEmpty()) {
        focusTo(txtchr);
        return;
    }
    lblchr->setText(rs.text("lib_par"));
}

void QV_gespose::cmdchr_Click() {
    copyFlags();
    if (consultation()) return;
    Frame1->hide();
    Rs6 = Db2.openRecordset(QStringLiteral("select num_par, lib_par from strparam where cod_par = 'H' order by lib_par, rowid"));
    DBGrid6->bind(Rs6);
    DBGrid6->show();
}

void QV_gespose::DBGrid6_HeadClick(int column) {
    static const QStringList fields = {"num_par", "lib_par"};
    if (column < 0 || column >= fields.size()) return;
    Rs6 = Db2.openRecordset(QStringLiteral("select num_par, lib_par from strparam where cod_par = 'H' order by %1, rowid")
                                .arg(fields.at(column)));
    DBGrid6->bind(Rs6);
}

void QV_gespose::DBGrid6_DblClick(int row) {
    if (row < 0) return;
    txtchr->setText(DBGrid6->valueAt(row, QStringLiteral("num_par")).toString());
    lblchr->setText(DBGrid6->valueAt(row, QStringLiteral("lib_par")).toString());
    DBGrid6->hide();
    Frame1->show();
    focusTo(txtpat);
}

}  // namespace kv::confirmations
