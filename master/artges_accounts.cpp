// The accounting imputation of the card: a picker on the chart of accounts per box, and the
// check of a box when it is left.
#include "master/artges_accounts.h"
#include "master/QV_artges.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QLineEdit>

namespace kv::master {

namespace artges {

namespace {
// Both messages of an imputation box are built here, so the texts differ only by the name put in
// place of %1. That name is decoded as UTF-8.
QString refused(const char* what) {
    return QStringLiteral("Cette imputation comptable %1 n'existe pas").arg(QString::fromUtf8(what));
}
}  // namespace

AccountBox account_box(const QString& code, const QString& companyCode) {
    // The ordinary sales box and the MON box share one rule: class 7 and the same wording.
    if (code == QLatin1String("VEN") || code == QLatin1String("MON"))
        return {code, u'7', u'7', refused("VENTE"), refused("VENTE")};
    if (code == QLatin1String("VTE")) return {code, u'7', u'7', refused("VENTE EXPORT"), refused("VENTE EXPORT")};
    if (code == QLatin1String("ACH")) return {code, u'6', u'6', refused("ACHAT"), refused("ACHAT")};
    if (code == QLatin1String("STK")) {
        // The stock box is the only one whose class depends on the company: "JV" and "JX" use
        // class 3.
        if (companyCode == QLatin1String("JV") || companyCode == QLatin1String("JX"))
            return {code, u'3', u'3', refused("STOCK"), refused("STOCK")};
        // Every other company keeps its intra-community sales account here: class 7, in the
        // picker and in the check alike.
        if (companyCode == QLatin1String("QX")) return {code, u'7', u'7', refused("Intracomm"), refused("STOCK")};
        return {code, u'7', u'7', refused("STOCK"), refused("STOCK")};
    }
    return {};
}

// A returned text means refusal and nullopt means accepted. The class is tested first, so for VEN
// "60700500" is refused without a query, while "70700600" passes the 7 and is then counted in
// strplan. The empty test must stay first because at(0) needs at least one character.
std::optional<QString> check_account(const db::Database& compta, const AccountBox& box, const QString& account) {
    if (account.isEmpty() || account.at(0) != box.checkClass) return box.wrongClass;
    const int rows = compta.scalar(QStringLiteral("select count(*) from strplan where cpt_aff = ?"), {account}).toInt();
    if (rows == 0) return box.missing;
    return std::nullopt;
}

}  // namespace artges

namespace {
QLineEdit* box_of(const QString& code, QLineEdit* cpt, QLineEdit* cpte, QLineEdit* cpta, QLineEdit* cpts,
                  QLineEdit* cptm) {
    if (code == QLatin1String("VEN")) return cpt;
    if (code == QLatin1String("VTE")) return cpte;
    if (code == QLatin1String("ACH")) return cpta;
    if (code == QLatin1String("STK")) return cpts;
    if (code == QLatin1String("MON")) return cptm;
    return nullptr;
}
}  // namespace

// xcpt remembers which box asked, since the one grid serves all five and DBGrid6_activated needs
// it to know where to write. For VEN the pattern is "7%".
void QV_artges::open_account_picker(const QString& code) {
    try {
        xcpt = code;
        const auto box = artges::account_box(code, gv().cod_ste);
        DBGrid6->bind(Db2.openRecordset(
            QStringLiteral("select cpt_aff, cpt_lib from strplan where cpt_aff like ? order by cpt_aff"),
            {QString(box.pickerClass) + QLatin1Char('%')}));
        for (QWidget* w : std::initializer_list<QWidget*>{DBGrid2, DBGrid3, DBGrid4}) w->hide();
        DBGrid6->show();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

void QV_artges::DBGrid6_activated(int row) {
    // Outside an entry mode, activating a row only closes the grids and leaves the card untouched.
    if (entry_mode()) {
        if (QLineEdit* box = box_of(xcpt, Txtcpt, Txtcpte, Txtcpta, Txtcpts, Txtcptm))
            box->setText(DBGrid6->valueAt(row, QStringLiteral("cpt_aff")).toString());
    }
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid2, DBGrid3, DBGrid4, DBGrid6}) w->hide();
}

void QV_artges::account_LostFocus(const QString& code) {
    // The message and the picker can move the focus and so trigger another leave rule. The flag
    // stops that nesting, and every way out must lower it again: the early return does so itself,
    // and the error path falls through to the last line.
    if (busy_rule) return;
    busy_rule = true;
    try {
        xcpt = code;
        QLineEdit* box = box_of(code, Txtcpt, Txtcpte, Txtcpta, Txtcpts, Txtcptm);
        // A box passed through empty is no imputation typed: nothing to check yet.
        if (box->text().trimmed().isEmpty()) {
            busy_rule = false;
            return;
        }
        if (const auto message = artges::check_account(Db2, artges::account_box(code, gv().cod_ste), box->text())) {
            ui::inform(*message);
            open_account_picker(code);
        }
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
    busy_rule = false;
}

void QV_artges::Txtrem_LostFocus() {
    if (entry_mode()) Txtrem->setText(Txtrem->text().toUpper());
}

}  // namespace kv::master
