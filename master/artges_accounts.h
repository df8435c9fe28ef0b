#pragma once
// The five accounting accounts of an article: which class each box accepts, per company,
// and the check made when a box is left.

#include "platform/db/db.h"

#include <QString>
#include <optional>

namespace kv::master::artges {

struct AccountBox {
    QString code;        // picker code: "VEN", "VTE", "ACH", "STK", "MON"
    QChar pickerClass;   // first digit of the accounts its picker lists
    QChar checkClass;    // first digit the check accepts
    QString wrongClass;  // message when the number is of another class
    QString missing;     // message when the number is not in the chart of accounts
};

// The rules of a box for a company code; an unknown picker code gives an empty code.
AccountBox account_box(const QString& code, const QString& companyCode);

// The message of a refused account, or nullopt when the chart of accounts (strplan of
// "compta.mdb") holds it and it is of the box's class.
std::optional<QString> check_account(const db::Database& compta, const AccountBox& box, const QString& account);

}  // namespace kv::master::artges
