#pragma once
// Stock entry of tracked units: one arrival of identical units of one tracked article becomes
// one strproduit row per unit, with consecutive registration numbers, in the product database
// that receives them (the master database, or the zone database of the client owning the
// depot). The registration-number allocation is shared by every path that creates units.

#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv::data {
struct InstallationPaths;
}

namespace kv::products {

// Registration numbers -------------------------------------------------------------------

// "yymm" from a delivery date "dd/mm/yyyy" (28/03/2016 -> "1603"); empty when the text is not
// a real date.
QString registration_prefix(const QString& arrivalDate);

// Century of an eight-digit number: "19" when it begins with 9, else "20".
QString registration_century(const QString& number);

// The first of `count` consecutive free numbers of the prefix in the database (eight digits:
// the prefix then a sequence from 0001), or nothing when the month's sequence cannot hold them
// without reaching 9999 + 1 or a number already in use.
std::optional<QString> allocate_registration(const db::Database& target, const QString& prefix,
                                             int count);
// The same over several databases: the sequence goes on after the highest number any of them
// holds, and the numbers must be free in all of them.
std::optional<QString> allocate_registration(const std::vector<db::Database>& databases, const QString& prefix,
                                             int count);
// The product databases of the company: the master (this connection), every zone database
// of list "Z" present in the data folder and the archive. A registration number is unique over
// all of them.
std::vector<db::Database> company_product_databases(const db::Database& mondrel, const QString& dataFolder);

// "Quantité incorrecte" unless the text is a whole number from 1 to 999.
std::optional<int> parse_quantity(const QString& text);

// The entry --------------------------------------------------------------------------------

// What the operator gave, as the entry panel holds it once every field has passed its check.
struct StockEntry {
    // Article, as shown by the panel (copied into each unit).
    QString reference, label, type, sterile = QStringLiteral("N"), tariff = QStringLiteral("H");
    double salePrice = 0;
    QString tips, lpp, homologation;
    // Where and how many.
    QString depot = QStringLiteral("001");
    QString quantity = QStringLiteral("1");
    // Supplier and documents ("dd/mm/yyyy" dates, "__/__/____" when not given).
    QString supplier, supplierName;
    QString deliveryNote, deliveryDate, plannedDate, order, orderDate;
    double purchasePrice = 0;
    QString lot, derogation;
    // Sterilisation: number and months "mm/yyyy" (ignored for an article not sterile).
    QString sterilNumber, sterilMonth, expiryMonth;
};

// An entry of the article of the current row of an article recordset, with the article's
// data as the panel shows it (sterility "N" and tariff "H" when not given).
StockEntry entry_for_article(const db::Recordset& article);

// The signed-in user and company the entry is made for.
struct EntryContext {
    QString dataFolder;  // company data folder (ends with "/")
    QString zoneRight = QStringLiteral("N");  // droit_zone
    QString companyCode, companyName, currency, user;
    QDate today = QDate::currentDate();
};

// Where the units go: the database path, or the refusal (French) when the depot cannot
// receive them. Nothing is written.
struct EntryTarget {
    QString path;
    QString zone;     // "000" for the master database
    QString refusal;  // empty when accepted
};
EntryTarget entry_target(const db::Database& mondrel, const EntryContext& context,
                         const QString& depot);

struct EntryResult {
    bool ok = false;
    QString message;          // the refusal, French, when !ok
    QStringList numbers;      // the eight-digit numbers created, in order
    QString databasePath;     // where they were written
    QString lastRegistration() const { return numbers.isEmpty() ? QString() : numbers.back(); }
};

// Creates the units of one entry. Every check (quantity, lot, dates, article, target, free
// numbers) runs before anything is written; the units, the article's stock count and, for the
// company TAMBRIX's manufactured articles, the lot step are written in one transaction over
// the master and the zone database, so a refused or failed entry leaves nothing behind. The
// numbers are taken under the master's write lock over every product database of the company.
EntryResult entree_stock(const db::Database& mondrel, const EntryContext& context,
                         const StockEntry& entry);

// "mm/yyyy" -> "yyyy/mm" (the stored form of the sterilisation and expiry months).
QString month_stored(const QString& month);

// Demo company: units of a few tracked implants in the main depot and in a client's
// consignment depot of a zone, entered through entree_stock.
void fill_demo_units(const data::InstallationPaths& paths);

}  // namespace kv::products
