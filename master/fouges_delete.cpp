// Deletion of a supplier; when articles name it, they are first given to a replacement.
#include "master/QV_fouges.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QGroupBox>
#include <QLineEdit>

namespace kv::master {

namespace msg {
const QString kNoRight = QStringLiteral("Vous n'avez pas le droit de supprimer un fournisseur");
const QString kReplacementEmpty =
    QStringLiteral("Indiquez le code du fournisseur auquel attribuer les articles");
const QString kReplacementSame =
    QStringLiteral("Le fournisseur des articles doit être différent du fournisseur supprimé");
const QString kReplacementUnknown = QStringLiteral("Ce fournisseur n'existe pas");
}  // namespace msg

namespace {

// Shows the refusal itself, so callers simply return. Only the value "N" refuses.
bool may_delete() {
    if (kv::gv().droit_supp != QLatin1String("N")) return true;
    kv::ui::inform(msg::kNoRight);
    return false;
}

}  // namespace

// Deletes at once when no article names the supplier. Otherwise it records the code, opens the
// replacement frame and stops there; txtnewfrs_LostFocus finishes the work.
void QV_fouges::CmdSupprime_Click() {
    if (!may_delete()) return;
    try {
        const int row = DBGrid1->currentRecord();
        if (row < 0) return;
        // Read before the list is narrowed to this one supplier, which changes what the row number
        // refers to.
        const QString code = DBGrid1->valueAt(row, QStringLiteral("fou_cod")).toString();
        bindList(suppliers::selection_sql({QStringLiteral(" where fou_cod = ?"), {code}},
                                          QStringLiteral("fou_cod")),
                 {code});
        if (!kv::ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir supprimer ce fournisseur  ? "))) {
            cmdannule_Click();
            return;
        }
        // This count only chooses the path. delete_supplier counts again within its transaction,
        // so an article assigned in between prevents the deletion instead of being left without a
        // supplier.
        if (suppliers::article_count(Db1, code) == 0) {
            suppliers::delete_supplier(Db1, code);
            cmdannule_Click();
            return;
        }
        // Kept apart from the card: an add or a modification started meanwhile cannot change
        // which supplier is deleted.
        deleteCode_ = code;
        Framenewfrs->show();
        // The focus has to be in the box, because leaving it is what triggers the second step.
        txtnewfrs->setFocus();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

void QV_fouges::txtnewfrs_LostFocus() {
    // The box can lose focus with no deletion pending, for instance after a cancel.
    if (deleteCode_.isEmpty() || Framenewfrs->isHidden()) return;
    if (!may_delete()) return;
    try {
        // "12" becomes "000012", the form in which codes are saved, before it is compared and
        // looked up.
        txtnewfrs->setText(suppliers::six_digits(txtnewfrs->text().trimmed()));
        const QString replacement = txtnewfrs->text();
        // This refusal and the two after it leave the frame open and deleteCode_ set, so another
        // code can be entered.
        if (replacement.isEmpty()) return kv::ui::inform(msg::kReplacementEmpty);
        if (replacement == deleteCode_) return kv::ui::inform(msg::kReplacementSame);
        if (!suppliers::supplier_exists(Db1, replacement))
            return kv::ui::inform(msg::kReplacementUnknown);
        if (!kv::ui::ask_yes_no(QStringLiteral(
                "Etes-vous sûr de vouloir attribuer ce fournisseur aux articles et supprimer l'ancien ? "))) {
            cmdannule_Click();
            return;
        }
        // The articles are moved and the supplier deleted in a single transaction. If the
        // replacement has vanished since the test above, nothing is written and the frame stays
        // open.
        switch (suppliers::delete_supplier(Db1, deleteCode_, replacement)) {
        case suppliers::DeleteResult::ReplacementUnknown:  // deleted meanwhile elsewhere
            kv::ui::inform(msg::kReplacementUnknown);
            return;
        default:
            break;
        }
        cmdannule_Click();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

}  // namespace kv::master
