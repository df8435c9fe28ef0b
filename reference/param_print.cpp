/*
 * Turns the rows of a coded list into either CSV lines or a printed listing. Both outputs walk the
 * caller's recordset from its first row to its end and leave it there. The list letter decides the
 * columns of the export, while the menu code and the company decide the optional third column of
 * the listing.
 */
#include "reference/param_print.h"

#include "platform/print/printer.h"
#include "reference/list_print.h"
#include "reference/param_rules.h"

namespace kv::reference::param {

QString export_file_name(const QString& menuCode, const QDate& day) {
    return QStringLiteral("PARAMETRES_") + menuCode + QLatin1Char('_') + day.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".csv");
}

data::csv::Row export_header(const QString& letter) {
    data::csv::Row r = {QStringLiteral("code"), QStringLiteral("libelle")};
    // The same test on "H" stands in export_rows; the two must change together, or the header and
    // the lines would differ in their number of columns.
    if (letter == QLatin1String("H")) r.emplace_back(QStringLiteral("Représentant"));
    return r;
}

std::vector<data::csv::Row> export_rows(db::Recordset& rows, const QString& letter) {
    std::vector<data::csv::Row> out;
    // An empty recordset returns here, before moveFirst is called on it.
    if (rows.recordCount() == 0) return out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        data::csv::Row r = {rows.text(QStringLiteral("num_par")), rows.text(QStringLiteral("lib_par"))};
        if (letter == QLatin1String("H")) r.emplace_back(rows.text(QStringLiteral("fam_dep")));
        out.push_back(std::move(r));
    }
    return out;
}

void print_list(print::Printer& p, db::Recordset& rows, const QString& caption, const QString& menuCode,
                const QString& company) {
    p.setOrientation(1);
    if (rows.recordCount() > 0) {
        const bool account = menuCode == QLatin1String("FAR") && company == QLatin1String("KJ");
        // "KJ" is not one of the companies that link families, so account and family are never
        // both true.
        const bool family = company_links_families(company) &&
                            (menuCode == QLatin1String("DEP") || menuCode == QLatin1String("FAR"));
        p.setFontName(QStringLiteral("Courier New"));
        ListPrint list(p, caption, 12000);
        rows.moveFirst();
        list.pageHead();
        while (!rows.eof()) {
            p.setFontSize(7);
            // The height is taken once per row, and at() sets both coordinates before each text,
            // so the columns stay on one line wherever the previous print left the position.
            const double y = list.nextLine();
            auto at = [&](double x, const QString& text) {
                p.setCurrentX(x);
                p.setCurrentY(y);
                p.print(text);
            };
            at(200, rows.text(QStringLiteral("num_par")));
            at(1000, rows.text(QStringLiteral("lib_par")));
            const QString extra = account  ? QStringLiteral("cpt_par")
                                  : family ? QStringLiteral("fam_dep")
                                           : QString();
            // An empty field name means that the list has no third column; a null value leaves its
            // place blank.
            if (!extra.isEmpty() && !rows.value(extra).isNull()) at(5000, rows.text(extra));
            rows.moveNext();
            // Called only when another row follows, so the last row goes straight to the closing
            // rule.
            if (!rows.eof()) list.afterRow();
        }
        list.closingRule(7);
    }
    p.endDoc();
    p.setOrientation(1);
}

}  // namespace kv::reference::param
