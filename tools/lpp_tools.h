#pragma once
// The tools on the LPP reimbursement tariffs: the check of the articles' prices against the
// tariff table and their update (tool 12, tool 50), and the load of the 2019 tariff file into
// the tariff table (the toolbox menu's "&Intégration tarifs LPP 2019").
//
// An article of category "L" (its code in art_lpp, "NSOUMIS" and empty passed over) has the
// tariff lpp_ttc of its code; an article of category "M" coded "MULTI" the sum of the tariffs
// of the codes of its strartlpp row. An article whose art_ttc differs from its tariff takes it
// as art_ttc and art_res, and art_pv1 worked back from it at the rate of its VAT code in the
// company's VAT table (strparfac), as the article card prices it; an article whose code that
// table does not hold is reported and left as it is. A missing value never counts as different.

#include "tools/tool_settings.h"

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace kv::tools {

struct PriceUpdate {
    qint64 rowid = 0;
    QString reference;
    double tariff = 0;      // art_ttc and art_res
    double beforeVat = 0;   // art_pv1
};

// What a pass over the articles finds, read afresh at each call.
struct LppCheck {
    QStringList singleReport, multiReport;  // the lines of tool 12's report
    QStringList singleUpdate, multiUpdate;  // the lines printed while updating
    bool anyMulti = false;                  // a multi-code article was selected
    std::vector<PriceUpdate> updates;
};
LppCheck check_lpp_prices(const QString& dataFolder);

// The rates the check works with, as the frame of tool 12 announces them:
// "Attention le calcul se fait avec les taux de tva : 1=20.00, 2=5.50 et 3=10.00".
QString vat_rates_text(const QString& dataFolder);

// Writes the updates in one transaction.
void apply_price_updates(const QString& dataFolder, const std::vector<PriceUpdate>& updates);

// The lines of a report, 300 twips apart from y = 500, 42 a page (a new page once y passes
// 12500). A blank line is an empty text; "\f" starts a new page.
void print_report_lines(const QStringList& lines);

// Tool 12 and tool 50, from the printer dialog to the end message (owner: the tool window).
// False when the run ended before anything (printer dialog cancelled).
bool run_tariff_check(QWidget* owner, const ToolContext& ctx);   // tool 12
bool run_tariff_update(QWidget* owner, const ToolContext& ctx);  // tool 50

// The 2019 tariff load: the field lpp_201905 through the schema upgrade and, on the first load,
// the copy of the tariffs into it; then the file's tariffs into lpp_ttc, in one transaction.
// Blank lines and lines without ";" are passed over. Each line is looked up by its code first:
// a code the table does not hold is passed over whatever the line holds ("LPP inconnu : " and
// the code, listed in the end report), and so is a first line whose tariff is a column title
// (the header line). A tariff of a known code that is no number or is negative refuses the
// file (nothing changed). The table is read once and each row the file changes is written
// once, with the tariff of its code's last line; a row that already holds it is not written.
void load_lpp_2019(const ToolContext& ctx, const QString& file);

}  // namespace kv::tools
