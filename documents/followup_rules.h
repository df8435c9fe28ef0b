#pragma once
// The open-order follow-up of client and supplier orders: one set of rules for both sides, the
// differences of each side held as data (FollowupSide). What is not about the screen lives
// here: the selection of open lines, the header sort, the printed listing and the supplier CSV.

#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace kv::print {
class Printer;
}

namespace kv::documents::followup {

struct GridColumn {
    QString caption;
    QString field;
    int decimals = -1;
};

// Everything that differs between the client and the supplier window.
struct FollowupSide {
    QString window;          // object name
    QString caption;
    QString orderDatabase;   // in the data folder
    QString headerTable, lineTable;
    QString partyTable, partyCode, partyName;
    QStringList partyExtra;  // the picker's address and town columns
    QString workDatabase;    // in the user folder
    QString remainder;       // the remaining-quantity field
    bool dateCriterion = false;
    QStringList sortCaptions;          // by index of the sort group
    QStringList partyOptions;          // one, a range, all
    QStringList partyButtons;          // one, start, end
    QString criteriaCaption, gridCaption;
    std::vector<GridColumn> columns;   // the result grid, in order
    QString title, codeHeading;
    bool recapOffered = false;
    bool exportOffered = false;
    bool hidePrintAfterRun = false;
    QString articleCaption, partyCaption;
    std::vector<GridColumn> articleColumns, partyColumns, orderColumns;
};

const FollowupSide& client_side();
const FollowupSide& supplier_side();

// An option group: 0 one value, 1 a range, 2 every value.
enum Scope { One = 0, Range = 1, All = 2 };

struct Criteria {
    int references = All, parties = All, orders = All, dates = All;
    QString ref, refFrom, refTo;
    QString party, partyFrom, partyTo;
    QString year, order, yearFrom, orderFrom, orderTo;
    QString date, dateFrom, dateTo;  // "dd/mm/yyyy" or the empty mask
    int sort = 1;                    // index of the sort group; "Référence" at opening
};

// "dd/mm/yyyy" -> "yyyymmdd"; the empty mask gives "________".
QString date_key(const QString& boxText);

// The selection without its sort, its bound values, and the sort of the chosen option.
struct Query {
    QString where;   // "select * from <lines> where ..."
    QVariantList params;
    QString orderBy; // fields, without " order by "
    QString sql() const { return where + QStringLiteral(" order by ") + orderBy; }
};
Query selection(const FollowupSide& side, const Criteria& c);

// The field a click on a result-grid heading sorts by: the column's own field, from the fixed
// list of columns; an unknown column gives the empty text (no sort).
QString header_sort_field(const FollowupSide& side, int column);

// Lines on one printed page, and pages for that many printed lines (0 lines: 0 pages).
constexpr int kLinesPerPage = 44;
int page_count(int printedLines);

// Groups of consecutive rows of the same reference (the recap's printed lines).
int recap_groups(db::Recordset& rs);

// Prints the listing of the selection from its first row; recap: one line per run of equal
// references with the totals (client side only).
void print_listing(print::Printer& p, db::Recordset& rs, const FollowupSide& side, bool recap,
                   const QString& companyName, const QDate& today);

// The supplier export: "Encours_Fournisseurs<yyyymmdd>.csv" in the user folder, one line per
// row of the recordset from its first row. Returns false with *error when it cannot be written.
QString export_file_name(const QDate& today);
bool write_export(db::Recordset& rs, const QString& path, QString* error);

}  // namespace kv::documents::followup
