#pragma once
// Invoice statements: for a period and one client or all, the invoice and credit-note headers
// of the sales ledger, client by client, each client that receives statements getting a list
// of its invoices with the amount still due and the statement's total. Shown page by page on
// the window and printed with the company's letterhead and footer.
//
// What is not about the screen lives here: the period checks the three follow-up windows of
// the sales ledger share, the amounts and texts of an invoice line, the selection, the screen
// pages and the printed run.

#include "editions/edition_profile.h"
#include "platform/db/db.h"

#include <QHash>
#include <QImage>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv::print {
class Printer;
}

namespace kv::documents::statements {

// ---- Period entry --------------------------------------------------------------------------

// The checks of a period typed in two masked date boxes, in the order the operator reads their
// messages: "date obligatoire" (once), "date début non valide", "date fin non valide",
// "date fin < date début" (on the keys of the texts as they stand, an empty box giving eight
// "_", which sort after every digit). The caller ends a refused period with
// "Opération abandonnée".
struct PeriodCheck {
    QStringList messages;
    QString deb, fin;  // "yyyymmdd" keys of the two texts
    bool ok() const { return messages.isEmpty(); }
};
PeriodCheck check_period(const QString& debText, const QString& finText);

// A client code box left: a number written on at least six digits ("42" -> "000042"), any
// other text (the empty text included) as it stands.
QString client_box_text(const QString& typed);
inline const QString kAllClients = QStringLiteral("000000");

// An amount as the follow-up prints show it ("#####0.00"): rounded half away from zero to the
// cent, the decimal comma, no grouping, a leading minus sign.
QString format_amount(double value);

// ---- Invoices ------------------------------------------------------------------------------

struct Invoice {
    QString clt, no, datf, mon, rglt, ech, nomEdt, nom;
    QString l[5];
    std::optional<double> ttc;   // empty until the invoice is printed
    std::optional<double> acpt;  // deposit already paid
};

// fac_ttc (0 when empty) less the deposit (when there is one).
double amount_due(const Invoice& inv);
// An invoice never printed: its total is empty. It shows "Non Editée", on screen as on paper,
// and counts in no total.
inline bool not_edited(const Invoice& inv) { return !inv.ttc.has_value(); }
// "Avoir N° : " when the amount due is below 0, else "Facture N° : "; then the number, " du "
// and the invoice date.
QString line_text(const Invoice& inv);
inline const QString kNotEdited = QStringLiteral("Non Editée");

// The header rows ("ENT") of `table` whose key `dateField` lies from deb to fin, both included,
// of one client unless `client` is "000000", ordered by client, then `order`. Every value is a
// bound parameter.
std::vector<Invoice> select_invoices(const db::Database& d, const QString& deb, const QString& fin,
                                     const QString& client, const QString& dateField = QStringLiteral("tri_datf"),
                                     const QString& order = QStringLiteral("fac_no"),
                                     const QString& table = QStringLiteral("strface"), bool headersOnly = true);

// The clients that receive statements ("Relevé" ticked on their card: clt_edtr "O"). A client
// without a card receives none.
QSet<QString> statement_clients(const db::Database& mondrel);
// The labels of the payment modes by code.
QHash<QString, QString> payment_labels(const db::Database& mondrel);

// ---- Screen pages ------------------------------------------------------------------------------

// One text of a screen page, at twips of the window's drawing surface; a right-aligned text
// ends at x, measured in the window's font.
struct DrawItem {
    double x = 0, y = 0;
    QString text;
    bool rightAligned = false;
    bool operator==(const DrawItem&) const = default;
};
struct ScreenPage {
    std::vector<DrawItem> items;
    // The text drawn at (x, y) ("" when none); a right-aligned text is found at its end.
    QString at(double x, double y) const;
    QStringList texts() const;
};

// Where the screen pages stand in one selection between two clicks.
struct ScreenCursor {
    size_t pos = 0;          // current invoice
    bool newStatement = true;  // aig "1": the next page starts a statement
    QString x_cli;
    double totgene = 0;
};

// The next page of a selection: at most one client and 17 lines (Y 1300 to 6100), the
// statement's total 600 below its last line once the client is done. Clients that receive
// no statement are passed over; nothing left gives an empty page.
ScreenPage statement_screen_page(const std::vector<Invoice>& sel, const QSet<QString>& clients, ScreenCursor& c);

// ---- Company rules of the printed statements -------------------------------------------------

// What differs from one company to the next on a printed statement: the printer dialog, the
// placement of the letterhead and of the footer picture (none when null), and the client
// block. One table for every company (statement_company()).
struct StatementCompany {
    bool printerDialog = true;
    editions::PicturePlacement letterhead;
    editions::PicturePlacement footer;  // empty: no footer picture
    QPointF clientBlock{6000, 3300};
};
const StatementCompany& statement_company(const editions::Company& company);
// The companies that print their follow-up listings without the printer dialog.
bool prints_without_dialog(const QString& companyCode);

// The letterhead and footer pictures of the program folder: "ent_" and "pied_" followed by the
// company code, ".BMP" or ".JPG" (a JPG replaces a BMP of the same kind).
struct Letterheads {
    QImage ent, pied;
    QString xent() const { return ent.isNull() ? QStringLiteral("N") : QStringLiteral("O"); }
    QString xpied() const { return pied.isNull() ? QStringLiteral("N") : QStringLiteral("O"); }
};
Letterheads load_letterheads(const QString& programFolder, const QString& companyCode);

// ---- The printed run ---------------------------------------------------------------------------

struct StatementRun {
    editions::Company company;
    QString debText, finText;  // the period as typed, for the titles
    const std::vector<Invoice>* main = nullptr;
    const std::vector<Invoice>* second = nullptr;  // company ZJ: "doranel.mdb"
    QSet<QString> clients;
    QHash<QString, QString> paymentLabels;
    Letterheads pictures;
};

// Prints every statement of both selections, each client from a new page, on `p` (the
// document is left open: the caller ends it). Returns the number of statements printed.
int print_statements(print::Printer& p, const StatementRun& run);

}  // namespace kv::documents::statements
