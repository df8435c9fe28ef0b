/*
 * Checks, writes, deletes and prints the accounts of strplan. The refusal test, the write and the
 * deletion all look a number up with the same query, so they agree on which row it means.
 * plan_save looks up, decides and writes inside one transaction, so the decision still holds when
 * the row is written. Printing reads the table with a query of its own and abandons the print run
 * if a page fails.
 */
#include "reference/plan_rules.h"

#include "platform/print/printer.h"
#include "reference/list_print.h"

namespace kv::reference {
namespace {

// The order by rowid makes "the first row" of a number the same one for each caller, even if the
// number occurs twice.
const QString kByNumber = QStringLiteral("select * from strplan where cpt_aff = ? order by rowid");

void print_rows(const db::Database& db, print::Printer& p) {
    db::Recordset rs = db.openRecordset(QStringLiteral("select * from strplan order by cpt_aff"));
    if (rs.eof()) return;
    p.setOrientation(1);
    p.setFontName(QStringLiteral("Courier New"));
    ListPrint list(p, kPlanPrintTitle, 12000);
    list.pageHead();
    for (;;) {
        p.setFontSize(9);
        const double y = list.nextLine();
        p.setCurrentX(0);
        p.setCurrentY(y);
        p.print(rs.text(QStringLiteral("cpt_aff")) + QLatin1Char(' ') + rs.text(QStringLiteral("cpt_lib")));
        p.setCurrentX(6500);
        p.setCurrentY(y);
        p.print(rs.text(QStringLiteral("cpt_edt")));
        rs.moveNext();
        // The end is tested between moveNext and afterRow, so afterRow runs only when another row
        // follows; the last row goes straight to the closing rule.
        if (rs.eof()) break;
        list.afterRow();
    }
    list.closingRule(9);
    p.endDoc();
    p.setOrientation(1);
}

}  // namespace

PlanRefusal plan_refusal(const db::Database& db, const PlanAccount& account) {
    // The account form is asked only of a number that has no row yet. A stored number of another
    // form, say "40A", can therefore still have its label changed.
    const bool known = !db.openRecordset(kByNumber, {account.cpt_aff}).eof();
    const QString box = QStringLiteral("Code");
    QString why = known ? text_refusal(box, account.cpt_aff) : code_refusal(box, account.cpt_aff, kAccountForm);
    if (!why.isEmpty()) return {why, false};
    why = text_refusal(QStringLiteral("Libellé"), account.cpt_lib);
    return {why, !why.isEmpty()};
}

ValidateOutcome plan_save(const db::Database& db, const PlanAccount& account, bool adding,
                          bool modifying, const data::LoadedCard* loaded) {
    return db::in_transaction(db, [&] {
    db::Recordset rs = db.openRecordset(kByNumber, {account.cpt_aff});
    const ValidateOutcome outcome = list_validate(!rs.eof(), adding, modifying);
    if (outcome != ValidateOutcome::Write) return outcome;
    if (!adding && !rs.eof() && loaded) loaded->check(db);
    // The recordset has the last word: without a row there is nothing to edit, so a change that
    // list_validate lets through is then written as a new row.
    if (adding || rs.eof())
        rs.addNew();
    else
        rs.edit();
    rs.setValue(QStringLiteral("cpt_aff"), account.cpt_aff);
    rs.setValue(QStringLiteral("cpt_lib"), account.cpt_lib);
    rs.setValue(QStringLiteral("cpt_edt"), account.cpt_edt);
    rs.update();
    return outcome;
    });
}

data::LoadedCard plan_card(const db::Recordset& row) {
    data::LoadedCard card(data::CardName::masculine(QStringLiteral("Le compte ") + row.text("cpt_aff")));
    return card.add(row, QStringLiteral("strplan"), {QStringLiteral("cpt_aff")},
                    {QStringLiteral("cpt_lib"), QStringLiteral("cpt_edt")});
}

bool plan_delete(const db::Database& db, const QString& number) {
    db::Recordset rs = db.openRecordset(kByNumber, {number});
    if (rs.eof()) return false;
    rs.deleteCurrent();
    return true;
}

void plan_print(const db::Database& db, print::Printer& p) {
    try {
        print_rows(db, p);
    } catch (...) {
        // A listing that failed half-way is abandoned, not sent in part.
        print::abandon_print_run(&p);
        throw;
    }
}

}  // namespace kv::reference
