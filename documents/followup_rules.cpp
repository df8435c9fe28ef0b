// The selection, sort, listing and export of the open-order follow-up windows.
#include "documents/followup_rules.h"

#include "data/csv.h"
#include "platform/print/printer.h"
#include "platform/ui/numbers.h"

#include <QDate>
#include <cmath>

namespace kv::documents::followup {
namespace {

using C = GridColumn;

// The first eight columns are common to both sides. The supplier picker appends five more after
// them, so the shared columns keep the same positions whichever side asks.
std::vector<GridColumn> article_columns(bool supplier) {
    std::vector<GridColumn> c = {{"Référence", "art_ref"}, {"désignation", "art_li1"},
                                 {"Code T.I.P.S.", "art_tip"}, {"Type", "art_typ"},
                                 {"Hom.", "art_hom"},         {"Stér.", "art_ste"},
                                 {"Famille", "art_fam"},      {"Fournis.", "art_fou"}};
    if (supplier)
        for (const GridColumn& x : std::vector<GridColumn>{{"Homologation", "art_nho"}, {"genre", "art_aig"},
                                                           {"Origine", "art_ori"},
                                                           {"Désignation  Suite", "art_li2"},
                                                           {"Memo", "art_memo"}})
            c.push_back(x);
    return c;
}

// Fills the descriptor that the shared functions below read in place of branching by side. Table
// and column names set here go straight into SQL text, so they must be exact identifiers.
FollowupSide make_client() {
    FollowupSide s;
    s.window = QStringLiteral("QV_visclt");
    s.caption = QStringLiteral("Encours Clients");
    s.orderDatabase = QStringLiteral("commande.mdb");
    s.headerTable = QStringLiteral("strface");
    s.lineTable = QStringLiteral("strfacl");
    s.partyTable = QStringLiteral("strclient");
    s.partyCode = QStringLiteral("clt_cod");
    s.partyName = QStringLiteral("clt_nom");
    s.partyExtra = {QStringLiteral("clt_l4"), QStringLiteral("clt_l5")};
    s.workDatabase = QStringLiteral("tricdeclt.mdb");
    // Besides naming the outstanding-quantity column in the SQL and in the listing, this value is
    // what print_listing compares with "fac_ral" to recognise the client side. Renaming it also
    // switches how the delivery date is read.
    s.remainder = QStringLiteral("fac_ral");
    // The order follows the sort numbers handled in selection(): 0 is the order number, 1 the
    // reference, 2 the party code. Reordering the captions alone would make a choice sort by
    // something else.
    s.sortCaptions = {QStringLiteral("N° Commande"), QStringLiteral("Référence"), QStringLiteral("N° client")};
    s.partyOptions = {QStringLiteral("Un client"), QStringLiteral("Une tranche de client"),
                      QStringLiteral("Tous les clients")};
    s.partyButtons = {QStringLiteral("&Client"), QStringLiteral("&Client début"), QStringLiteral("&Client fin")};
    s.criteriaCaption = QStringLiteral("SELECTION DES LIGNES ENCOURS DE COMMANDE CLIENTS");
    s.gridCaption = QStringLiteral("ENCOURS COMMANDES CLIENTS");
    // header_sort_field indexes this list by grid column, so the position of an entry decides
    // which field a header yields.
    s.columns = {C{"N°", "fac_no"},           C{"lig", "fac_lg"},        C{"Client", "fac_clt"},
                 C{"Date Liv", "fac_datl"},   C{"Référence", "fac_ref"}, C{"libellé", "fac_li1"},
                 C{"qté cdée", "fac_qte"},    C{"Reliquat", "fac_ral"},  C{"PU HT", "fac_pv", 2},
                 C{"Ref/fourn", "fac_fref"},  C{"liv_tri", "fac_datl_tri"}};
    s.title = QStringLiteral("LISTE DES ENCOURS COMMANDE CLIENTS");
    s.codeHeading = QStringLiteral("Client");
    s.recapOffered = true;
    s.articleCaption = QStringLiteral("LES ARTICLES");
    s.partyCaption = QStringLiteral("LES CLIENTS");
    s.articleColumns = article_columns(false);
    s.partyColumns = {C{"Code", "clt_cod"}, C{"Nom", "clt_nom"}, C{"Adresse", "clt_l4"}, C{"Ville", "clt_l5"}};
    // The planned delivery date of a client order is its fac_datl.
    s.orderColumns = {C{"année", "fac_aa"}, C{"Numéro", "fac_no"}, C{"Client", "fac_clt"},
                      C{"Nom", "fac_nom"},  C{"Commande", "fac_datf"}, C{"Livraison", "fac_datl"}};
    return s;
}

// The supplier counterpart of make_client. Fields not set here, such as recapOffered, keep the
// defaults of FollowupSide.
FollowupSide make_supplier() {
    FollowupSide s;
    s.window = QStringLiteral("QV_visfou");
    s.caption = QStringLiteral("Encours Fournisseurs");
    s.orderDatabase = QStringLiteral("cdefou.mdb");
    s.headerTable = QStringLiteral("strcdee");
    s.lineTable = QStringLiteral("strcdel");
    s.partyTable = QStringLiteral("strfournis");
    s.partyCode = QStringLiteral("fou_cod");
    s.partyName = QStringLiteral("fou_nom");
    s.partyExtra = {QStringLiteral("fou_l4"), QStringLiteral("fou_l5")};
    s.workDatabase = QStringLiteral("tricdefou.mdb");
    s.remainder = QStringLiteral("fac_qrel");
    // Lets selection() apply the date conditions and accept sort 3, both of which use fac_imm. The
    // fourth sort caption below depends on this flag.
    s.dateCriterion = true;
    s.sortCaptions = {QStringLiteral("N° Commande"), QStringLiteral("Référence"), QStringLiteral("N° fournisseur"),
                      QStringLiteral("Date de livraison prévue")};
    s.partyOptions = {QStringLiteral("Un fournisseur"), QStringLiteral("Une tranche de fournisseur"),
                      QStringLiteral("Tous les fournisseurs")};
    s.partyButtons = {QStringLiteral("&Fournisseur"), QStringLiteral("&Fourn. début"),
                      QStringLiteral("&Fourn. fin")};
    s.criteriaCaption = QStringLiteral("SELECTION DES LIGNES ENCOURS DE COMMANDE FOURNISSEURS");
    s.gridCaption = QStringLiteral("ENCOURS COMMANDES FOURNISSEURS");
    s.columns = {C{"N°", "fac_no"},         C{"lig", "fac_lg"},        C{"Fournis", "fac_clt"},
                 C{"Date Liv", "fac_imm"},  C{"Référence", "fac_ref"}, C{"libellé", "fac_li1"},
                 C{"qté cdée", "fac_qte"},  C{"Reliquat", "fac_qrel"}, C{"PU HT", "fac_pv", 2},
                 C{"TIPS", "fac_tip"},      C{"Ref/fourn", "fac_fref"}};
    s.title = QStringLiteral("LISTE DES ENCOURS COMMANDE FOURNISSEURS");
    s.codeHeading = QStringLiteral("Fournis");
    s.exportOffered = true;
    s.hidePrintAfterRun = true;
    s.articleColumns = article_columns(true);
    s.partyColumns = {C{"Code", "fou_cod"}, C{"Nom", "fou_nom"}, C{"Adresse", "fou_l4"}, C{"Ville", "fou_l5"}};
    s.orderColumns = {C{"année", "fac_aa"}, C{"Numéro", "fac_no"}, C{"fournis.", "fac_clt"},
                      C{"Nom Fournisseur", "fac_nom"}, C{"Commande", "fac_datf"}, C{"Livraison", "fac_datc"}};
    return s;
}

// Null becomes an empty string, which at() then skips, so an unknown quantity leaves a blank cell
// while a real zero is still passed on as a formatted number.
QString num(const db::Recordset& rs, const QString& field) {
    const QVariant v = rs.value(field);
    return v.isNull() ? QString() : ui::format_number(v.toDouble(), 2);
}

// "yyyymmdd" -> "dd/mm/yyyy"; nothing for an empty key.
QString key_to_date(const QString& key) {
    // "20240315" is cut into "15", "03" and "2024" and gives "15/03/2024". The cuts are by
    // position, so the key must be eight characters long.
    if (key.isEmpty()) return {};
    return key.right(2) + QLatin1Char('/') + key.mid(4, 2) + QLatin1Char('/') + key.left(4);
}

// Horizontal positions of the bars between the seven columns. They have to stay between the text
// positions used in head() and print_listing: the bar at 1400, for example, separates the order
// number at 200 from the reference at 1700.
const double kSeparators[] = {1400, 3100, 7400, 8200, 9000, 9900};

void separators(print::Printer& p, double y) {
    for (double x : kSeparators) {
        p.setCurrentX(x);
        p.setCurrentY(y);
        p.print(QStringLiteral("|"));
    }
}

// Empty text returns before the position is set, so the printer's current position stays where the
// previous call left it. Callers should therefore give coordinates for every piece of text.
void at(print::Printer& p, double x, double y, const QString& text) {
    if (text.isEmpty()) return;
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.print(text);
}

// Carries the vertical position and page number from row to row. It holds the printer and side by
// reference, so both must outlive it.
struct Page {
    print::Printer& p;
    const FollowupSide& side;
    QString company, today;
    int pages = 0;
    int number = 0;
    double y = 0;

    // Starts a page: counts it, draws the banner and headings, then resets y. It leaves the font
    // at size 9, not bold, which the rows rely on since they never set a font themselves.
    void head() {
        ++number;
        p.setFontName(QStringLiteral("Arial Narrow"));
        p.setFontBold(true);
        p.setFontSize(10);
        at(p, 0, 0, QString(85, QLatin1Char('_')) + company);
        at(p, 8100, 250,
           QStringLiteral("Edition du ") + today + QStringLiteral("   Page : ") + QString::number(number) +
               QLatin1Char('/') + QString::number(pages));
        // The size must be set before textWidth is called, because the centring on the next line
        // needs the width of the title as it will be printed.
        p.setFontSize(12);
        at(p, (p.scaleWidth() - p.textWidth(side.title)) / 2, 450, side.title);
        p.setFontSize(10);
        at(p, 0, 700, QString(150, QLatin1Char('_')));
        at(p, 0, 1100, QString(150, QLatin1Char('_')));
        p.setFontSize(9);
        for (double row : {900.0, 1050.0, 1200.0}) separators(p, row);
        const std::pair<double, QString> heads[] = {
            {100, QStringLiteral("N° Commande")}, {2000, QStringLiteral("Référence")},
            {5000, QStringLiteral("Désignation")}, {7500, side.codeHeading},
            {8300, QStringLiteral("Qte cdée")},   {9100, QStringLiteral("Reliquat")},
            {10000, QStringLiteral("Prévue Liv")}};
        for (const auto& [x, text] : heads) at(p, x, 1050, text);
        p.setFontBold(false);
        p.setFontSize(9);
        // Base position for the rows. The first call to rowSeparators moves it to 1500 and then
        // 1650, where the text of the first row is printed.
        y = 1350;
    }
    // Advances one row, 300 units in two steps, with bars at both steps so that the vertical rules
    // look continuous. It must run before the row's text, which is printed at the new y.
    void rowSeparators() {
        y += 150;
        separators(p, y);
        y += 150;
        separators(p, y);
    }
    // After n rows y is 1350 + 300n. Row 43 ends at 14250 and still fits, row 44 ends at 14550 and
    // triggers the break, so a page holds 44 rows. Changing the row height, start or limit changes
    // that number, and kLinesPerPage must agree with it for the announced page total to be right.
    void breakIfFull() {
        if (y > 14500) {
            p.newPage();
            head();
        }
    }
};

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference. The same goes for supplier_side.
const FollowupSide& client_side() {
    static const FollowupSide s = make_client();
    return s;
}
const FollowupSide& supplier_side() {
    static const FollowupSide s = make_supplier();
    return s;
}

// Turns "15/03/2024" into "20240315", so that comparing keys as text also compares the dates. An
// empty or unfilled date becomes eight underscores; the underscore has a higher character code
// than the digits, so as an upper bound in a plain character comparison it lets every dated key
// through.
QString date_key(const QString& t) {
    if (t.isEmpty() || t == QLatin1String("__/__/____")) return QStringLiteral("________");
    return t.mid(6, 4) + t.mid(3, 2) + t.mid(0, 2);
}

// Builds the statement in two parts: where holds the whole select with its conditions, orderBy
// only the list of sort fields. Values typed by the user travel in params, never in the text.
Query selection(const FollowupSide& side, const Criteria& c) {
    Query q;
    // Table and column names cannot be bound as parameters, hence arg(). Lines numbered '000' are
    // left out, as are settled ones; a null remainder is also excluded, since in SQL null <> 0 is
    // not true.
    q.where = QStringLiteral("select * from %1 where fac_lg <> '000' and %2 <> 0").arg(side.lineTable, side.remainder);
    // Adds a condition together with its values, which keeps params in the same order as the
    // question marks. Conditions added any other way must preserve that order.
    auto add = [&q](const QString& cond, QVariantList values) {
        q.where += QStringLiteral(" and ") + cond;
        q.params += values;
    };
    // Any choice other than One or Range adds no condition and so selects all references; the
    // criteria below work the same way. Ranges include both ends, and a start above the end
    // matches nothing.
    if (c.references == One) add(QStringLiteral("fac_ref = ?"), {c.ref});
    else if (c.references == Range) add(QStringLiteral("fac_ref >= ? and fac_ref <= ?"), {c.refFrom, c.refTo});
    if (c.parties == One) add(QStringLiteral("fac_clt = ?"), {c.party});
    else if (c.parties == Range) add(QStringLiteral("fac_clt >= ? and fac_clt <= ?"), {c.partyFrom, c.partyTo});
    // A range of orders lies within its start year.
    if (c.orders == One) add(QStringLiteral("fac_aa = ? and fac_no = ?"), {c.year, c.order});
    else if (c.orders == Range)
        add(QStringLiteral("fac_aa = ? and fac_no >= ? and fac_no <= ?"), {c.yearFrom, c.orderFrom, c.orderTo});
    // On a side without the date criterion, dates left in the criteria are ignored.
    if (side.dateCriterion) {
        if (c.dates == One) add(QStringLiteral("fac_imm = ?"), {date_key(c.date)});
        else if (c.dates == Range)
            add(QStringLiteral("fac_imm >= ? and fac_imm <= ?"), {date_key(c.dateFrom), date_key(c.dateTo)});
    }
    switch (c.sort) {
    case 0: q.orderBy = QStringLiteral("fac_no, fac_lg"); break;
    case 2: q.orderBy = QStringLiteral("fac_clt"); break;
    // Without a date criterion, sort 3 falls back to the reference, as does any unlisted number
    // through the default.
    case 3: q.orderBy = side.dateCriterion ? QStringLiteral("fac_imm") : QStringLiteral("fac_ref"); break;
    default: q.orderBy = QStringLiteral("fac_ref"); break;
    }
    // Equal keys keep the order the lines were written in.
    q.orderBy += QStringLiteral(", rowid");
    return q;
}

// Returns an empty string for a column outside the grid, so callers must test for that before
// using the result in an order clause. The negative check has to come before the cast to size_t.
QString header_sort_field(const FollowupSide& side, int column) {
    if (column < 0 || column >= int(side.columns.size())) return {};
    return side.columns[size_t(column)].field;
}

// Adding kLinesPerPage - 1 before the integer division rounds up: exactly one full page of lines
// gives 1, one line more gives 2.
int page_count(int lines) { return lines <= 0 ? 0 : (lines + kLinesPerPage - 1) / kLinesPerPage; }

// Counts runs of equal consecutive references, not distinct ones: A, A, B, A gives 3. The recap
// loop in print_listing groups in the same way, so the two agree whatever the sort, but one total
// per reference needs rows sorted by reference. The cursor ends past the last row.
int recap_groups(db::Recordset& rs) {
    int groups = 0;
    QString last;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString ref = rs.text(QStringLiteral("fac_ref"));
        // The test on zero makes the first row open a group even when its reference is empty and
        // thus equal to the initial value of last.
        if (groups == 0 || ref != last) ++groups;
        last = ref;
    }
    return groups;
}

// Counts first, then prints, because every page heading shows the total number of pages. Both
// counting paths move the cursor, which is why it returns to the first row before the loop.
void print_listing(print::Printer& p, db::Recordset& rs, const FollowupSide& side, bool recap,
                   const QString& companyName, const QDate& today) {
    // The page total announced is the one printed: lines, or groups in a recap.
    int printed = 0;
    if (recap) printed = recap_groups(rs);
    else {
        rs.moveLast();
        printed = rs.recordCount();
    }
    Page page{p, side, companyName, today.toString(QStringLiteral("dd/MM/yyyy")), page_count(printed)};
    rs.moveFirst();
    page.head();
    const bool client = side.remainder == QLatin1String("fac_ral");
    // Each pass prints one row of the listing and must advance the recordset itself: by one line
    // in the plain listing, by a whole group in the recap.
    while (!rs.eof()) {
        page.rowSeparators();
        if (!recap) {
            // A null order number leaves the cell blank instead of printing a lone slash.
            if (!rs.value(QStringLiteral("fac_no")).isNull())
                at(p, 200, page.y, rs.text(QStringLiteral("fac_no")) + QStringLiteral(" / ") + rs.text(QStringLiteral("fac_aa")));
            at(p, 1700, page.y, rs.text(QStringLiteral("fac_ref")));
            at(p, 3200, page.y, rs.text(QStringLiteral("fac_li1")));
            at(p, 7600, page.y, rs.text(QStringLiteral("fac_clt")));
            at(p, 8400, page.y, num(rs, QStringLiteral("fac_qte")));
            at(p, 9200, page.y, num(rs, side.remainder));
            QString date;
            // Client lines hold a date already in display form, where the unfilled mask is
            // blanked. Supplier lines hold a sortable key that has to be converted back.
            if (client) {
                date = rs.text(QStringLiteral("fac_datl"));
                if (date == QLatin1String("__/__/____")) date.clear();
            } else {
                date = key_to_date(rs.text(QStringLiteral("fac_imm")));
            }
            at(p, 10200, page.y, date);
            rs.moveNext();
        } else {
            // Both are read before the inner loop moves on, so the label shown for a group is that
            // of its first line.
            const QString ref = rs.text(QStringLiteral("fac_ref"));
            const QString label = rs.text(QStringLiteral("fac_li1"));
            double ordered = 0, remaining = 0;
            // A single null in a group hides that total. Quantities 5, null and 3 add up to 8,
            // since null converts to 0, but the cell stays blank rather than show an incomplete
            // sum.
            bool orderedNull = false, remainingNull = false;
            // The end test must come first, so that no field is read past the last row when the
            // final group finishes.
            while (!rs.eof() && rs.text(QStringLiteral("fac_ref")) == ref) {
                const QVariant q = rs.value(QStringLiteral("fac_qte"));
                const QVariant r = rs.value(side.remainder);
                orderedNull = orderedNull || q.isNull();
                remainingNull = remainingNull || r.isNull();
                ordered += q.toDouble();
                remaining += r.toDouble();
                rs.moveNext();
            }
            at(p, 1700, page.y, ref);
            at(p, 3200, page.y, label);
            if (!orderedNull) at(p, 8400, page.y, ui::format_number(ordered, 2));
            if (!remainingNull) at(p, 9200, page.y, ui::format_number(remaining, 2));
        }
        // Breaks only when another row follows, so a listing that exactly fills its last page does
        // not produce an extra page with headings alone.
        if (!rs.eof()) page.breakIfFull();
    }
    page.y += 250;
    at(p, 0, page.y, QString(150, QLatin1Char('_')));
}

// For 15 March 2024 this gives Encours_Fournisseurs20240315.csv. A second export on the same day
// gets the same name.
QString export_file_name(const QDate& today) {
    return QStringLiteral("Encours_Fournisseurs") + today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".csv");
}

// Reads fac_qrel and fac_imm by name, so it needs a recordset selected for the supplier side. Rows
// are written in the order of the recordset.
bool write_export(db::Recordset& rs, const QString& path, QString* error) {
    using data::csv::Cell;
    const data::csv::Row header = {"Commande", "Reference", "Designation", "Fournisseur", "Qte Commandee",
                                   "Reliquat", "Prix Unit HT", "HT RAL", "Prevue livraison"};
    // Keeps a null as an empty cell, distinct from a zero.
    auto number = [&rs](const char* field) {
        const QVariant v = rs.value(QString::fromLatin1(field));
        return v.isNull() ? Cell() : Cell::number(v.toDouble(), 2);
    };
    std::vector<data::csv::Row> rows;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // The outstanding value of the line: a unit price of 12.50 with 3 still to come gives
        // 37.50. It is rounded as money before being stored in the cell.
        const double amount = ui::round_money(rs.number(QStringLiteral("fac_pv")) * rs.number(QStringLiteral("fac_qrel")));
        // The cells must follow the order of the header above. Commas in the description become
        // full stops, so "Vis, 3 mm" is exported as "Vis. 3 mm".
        rows.push_back({rs.text(QStringLiteral("fac_no")) + QStringLiteral(" / ") + rs.text(QStringLiteral("fac_aa")),
                        rs.text(QStringLiteral("fac_ref")),
                        rs.text(QStringLiteral("fac_li1")).replace(QLatin1Char(','), QLatin1Char('.')),
                        rs.text(QStringLiteral("fac_clt")), number("fac_qte"), number("fac_qrel"), number("fac_pv"),
                        Cell::number(amount, 2), key_to_date(rs.text(QStringLiteral("fac_imm")))});
    }
    // The file is written only once all rows have been collected. The result and any error text
    // come straight from write_file.
    return data::csv::write_file(path, header, rows, {}, error);
}

}  // namespace kv::documents::followup
