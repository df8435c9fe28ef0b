#include "master/partner_lists.h"

#include "platform/print/column_text.h"
#include "platform/print/printer.h"

#include <algorithm>

namespace kv::master {

namespace {

using print::Printer;

void at(Printer& p, double x, double y, const QString& text) {
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.print(text);
}

// A field printed only when it is not NULL, after its label.
void field_at(Printer& p, double x, double y, const db::Recordset& rs, const char* field,
              const QString& label = QString()) {
    const QVariant v = rs.value(QString::fromLatin1(field));
    if (v.isNull()) return;
    at(p, x, y, label + v.toString());
}

// A directory's text drawn no smaller than this on one row: smaller is not read on paper; a
// text that this size does not hold goes on over the rows under it.
constexpr double kSmallestCell = 8;

QString value_of(const db::Recordset& rs, const char* field) {
    const QVariant v = rs.value(QString::fromLatin1(field));
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString code_and_name(const db::Recordset& rs, const char* code, const char* name) {
    return rs.text(QString::fromLatin1(code)) + QLatin1Char(' ') + rs.text(QString::fromLatin1(name));
}

QString printed_on(const QDateTime& when) {
    return when.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ") +
           when.time().toString(QStringLiteral("hh:mm"));
}

// The right edge of a list's frames: where the layout puts it, but never past the printable
// width of the landscape page less the 12 mm a printer cannot reach (the frames of 16800 and
// 16000 ran past the 16480 twips of an A4 sheet in landscape).
double frame_right(const Printer& p, double right) { return std::min(right, p.scaleWidth() - 500); }

void font(Printer& p, const QString& name, double size, bool bold) {
    p.setFontName(name);
    p.setFontSize(size);
    p.setFontBold(bold);
}

// ---- Phone directory ----

double directory_header(Printer& p, const QString& company, const QDateTime& when) {
    p.box(100, 100, frame_right(p, 16800), 500);
    for (const double x : {4900.0, 6900.0, 8900.0, 10900.0, 12900.0, 13900.0}) p.line(x, 500, x, 10500);
    font(p, QStringLiteral("Trebuchet MS"), 13, true);
    at(p, 200, 200, company);
    at(p, 6000, 200, QStringLiteral("REPERTOIRE TELEPHONIQUE"));
    p.setFontSize(10);
    at(p, 11000, 200, QStringLiteral("Edition du : ") + printed_on(when));
    at(p, 15000, 200, QStringLiteral("Page : "));
    // The number inside the frame, clear of its right rule where the frame ends short of 16800.
    const QString number = QLatin1Char(' ') + QString::number(p.page());
    at(p, std::min(15800.0, frame_right(p, 16800) - 100 - p.textWidth(number)), 200, number);
    p.setFontBold(false);
    p.setFontSize(10);
    return 500;
}

// ---- Client list ----

double client_list_header(Printer& p, const QString& company, const QDateTime& when) {
    p.box(100, 100, frame_right(p, 16000), 500);
    font(p, QStringLiteral("Times New Roman"), 13, true);
    at(p, 200, 200, company);
    at(p, 6000, 200, QStringLiteral("LISTE DES CLIENTS"));
    p.setFontSize(10);
    at(p, 11000, 200, QStringLiteral("Edition du : ") + printed_on(when));
    at(p, 14000, 200, QStringLiteral("Page : "));
    at(p, 15000, 200, QLatin1Char(' ') + QString::number(p.page()));
    p.setFontBold(false);
    p.setFontSize(10);
    return 500;
}

// ---- Supplier list ----

QString rule(int n) { return QString(n, QLatin1Char('_')); }

int supplier_header(Printer& p, const QString& company, int page, int pages, const QDateTime& when) {
    font(p, QStringLiteral("Arial Narrow"), 10, true);
    at(p, 0, 0, rule(130) + company);
    at(p, 12500, 250,
       QStringLiteral("Edition du ") + when.date().toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral("   Page : ") + QString::number(page) + QLatin1Char('/') + QString::number(pages));
    p.setFontSize(12);
    const QString title = QStringLiteral("LISTE DES FOURNISSEURS");
    at(p, (p.scaleWidth() - p.textWidth(title)) / 2, 350, title);
    p.setFontSize(10);
    at(p, 0, 600, rule(250));
    p.setFontSize(9);
    return 700;
}

}  // namespace

void print_phone_directory(Printer& printer, db::Recordset& clients, const QString& companyName,
                           const QDateTime& printedAt) {
    clients.moveFirst();
    if (clients.eof()) return;
    double y = directory_header(printer, companyName, printedAt);
    // The rules of the columns run down to here; the first entry of a page after the first
    // starts a row under the frame.
    constexpr double kFoot = 10500, kRow = 400, kStep = 200, kFirstAfterBreak = 900;
    for (; !clients.eof(); clients.moveNext()) {
        printer.setFontSize(11);
        const double right = frame_right(printer, 16800);
        // Each text within its column, up to the next rule, the last one up to the frame: on
        // one row, drawn smaller as far as it is read, or on the rows under it, the entry's box
        // growing with the rows its texts take.
        struct Cell {
            double x, right;
            QString text;
        };
        const std::vector<Cell> cells{{150, 4900, code_and_name(clients, "clt_cod", "clt_nom")},
                                      {5000, 6900, value_of(clients, "clt_tel1")},
                                      {7000, 8900, value_of(clients, "clt_tel2")},
                                      {9000, 10900, value_of(clients, "clt_fax1")},
                                      {11000, 12900, value_of(clients, "clt_fax2")},
                                      {14000, right, value_of(clients, "clt_resp")}};
        size_t rows = 1;
        for (const Cell& c : cells)
            rows = std::max(rows, print::column_rows(printer, c.right - print::kColumnGap - c.x, {{c.text, {}}},
                                                     kSmallestCell, kStep)
                                      .size());
        const double height = rows <= 2 ? kRow : kStep * static_cast<double>(rows) + kStep / 2;
        if (y + height > kFoot && y > kFirstAfterBreak) {
            printer.newPage();
            directory_header(printer, companyName, printedAt);
            y = kFirstAfterBreak;
        }
        printer.box(100, y, right, y + height);
        for (const Cell& c : cells) print::print_column(printer, c.x, y, c.right, c.text, kStep, kSmallestCell);
        y += height;
        if (y + kRow > kFoot) {
            printer.newPage();
            directory_header(printer, companyName, printedAt);
            y = kFirstAfterBreak;
        }
    }
    // The last page is filled with empty rows down to the foot of the rules.
    for (; y + kRow <= kFoot; y += kRow) printer.box(100, y, frame_right(printer, 16800), y + kRow);
}

void print_client_list(Printer& printer, db::Recordset& clients, const QString& companyName,
                       const QDateTime& printedAt) {
    clients.moveFirst();
    if (clients.eof()) return;
    double y = client_list_header(printer, companyName, printedAt);
    while (true) {
        printer.setFontSize(8);
        // The name and the address lines inside their columns (up to the next column's start):
        // a text no size holds on one row goes on the rows under it, the client's second row
        // and its box's foot moving down by the rows it takes.
        struct Cell {
            double x, right;
            QString text;
        };
        const auto value = [&](const char* f) {
            const QVariant v = clients.value(QString::fromLatin1(f));
            return v.isNull() ? QString() : v.toString();
        };
        const std::vector<Cell> first{{300, 4000, code_and_name(clients, "clt_cod", "clt_nom")},
                                      {4000, 7000, value("clt_l1")},
                                      {7000, 10000, value("clt_l2")}};
        const std::vector<Cell> second{{300, 4000, value("clt_resp")}, {4000, 7000, value("clt_l3")},
                                       {7000, 10000, value("clt_l5")}};
        const auto rowsOf = [&](const std::vector<Cell>& cells) {
            size_t rows = 1;
            for (const Cell& c : cells)
                rows = std::max(rows, print::column_rows(printer, c.right - print::kColumnGap - c.x, {{c.text, {}}}, 5, 200).size());
            return static_cast<int>(rows);
        };
        const int firstRows = rowsOf(first), secondRows = rowsOf(second);
        printer.box(100, y, frame_right(printer, 16000), y + 200 * (firstRows + secondRows));
        for (const Cell& c : first) print::print_column(printer, c.x, y, c.right, c.text);
        field_at(printer, 10000, y, clients, "clt_tel1", QStringLiteral("Tel  "));
        field_at(printer, 11500, y, clients, "clt_tel2", QStringLiteral("Tel  "));
        field_at(printer, 13000, y, clients, "clt_fax1", QStringLiteral("Fax  "));
        field_at(printer, 14500, y, clients, "clt_fax2", QStringLiteral("Fax  "));
        y += 200 * firstRows;
        for (const Cell& c : second) print::print_column(printer, c.x, y, c.right, c.text);
        field_at(printer, 10000, y, clients, "clt_mail", QStringLiteral("Courriel "));
        y += 200 * (secondRows - 1);
        clients.moveNext();
        if (clients.eof()) break;
        if (y > 10000) {
            printer.newPage();
            y = client_list_header(printer, companyName, printedAt);
        }
        y += 200;
    }
}

int supplier_list_page_total(int suppliers) { return suppliers <= 0 ? 0 : (suppliers + 7) / 8; }

void print_supplier_list(Printer& printer, db::Recordset& suppliers, const QString& companyName,
                         int pageTotal, const QDateTime& printedAt) {
    suppliers.moveFirst();
    if (suppliers.eof()) return;
    int page = 1;
    printer.setOrientation(2);
    double y = supplier_header(printer, companyName, page, pageTotal, printedAt);
    while (true) {
        y += 300;
        // The name and the contact inside their columns, up to the telephone's: smaller where
        // the column does not hold them, on rows under them where no size does.
        int rows = print::print_column(printer, 0, y, 3500, code_and_name(suppliers, "fou_cod", "fou_nom"));
        field_at(printer, 3500, y, suppliers, "fou_tel1");
        field_at(printer, 5000, y, suppliers, "fou_fax1");
        field_at(printer, 6500, y, suppliers, "fou_l1");
        y += 200 * rows;
        const QVariant resp = suppliers.value(QStringLiteral("fou_resp"));
        rows = resp.isNull() ? 1 : std::max(1, print::print_column(printer, 0, y, 3500, resp.toString()));
        field_at(printer, 3500, y, suppliers, "fou_tel2");
        field_at(printer, 5000, y, suppliers, "fou_fax2");
        field_at(printer, 6500, y, suppliers, "fou_l2");
        y += 200 * (rows - 1);
        for (const char* f : {"fou_l3", "fou_l4", "fou_l5"}) {
            y += 200;
            field_at(printer, 6500, y, suppliers, f);
        }
        y += 200;
        at(printer, 0, y, rule(250));
        suppliers.moveNext();
        if (suppliers.eof()) break;
        if (y > 10200) {
            printer.newPage();
            y = supplier_header(printer, companyName, ++page, pageTotal, printedAt);
        }
    }
    y += 250;
    at(printer, 0, y, rule(250));
    printer.endDoc();
    printer.setOrientation(1);
}

}  // namespace kv::master
