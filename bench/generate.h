#pragma once
// A company of a distributor's size made for measurements: an installation made by the
// installer, then articles, clients, suppliers, depots, lots and tracked units inserted in
// bulk through the tables the schema registry declares.

#include "data/installation.h"
#include "platform/db/db.h"
#include "tools/zone_tools.h"

#include <QHash>

#include <QStringList>

namespace kv::bench {

struct CompanySize {
    int articles = 5000;
    int clients = 3000;
    int suppliers = 300;
    int units = 50000;
    int lots = 500;
    int depots = 196;
    // The units spread as a distributor's are, one in eight to each of the main database, the
    // six zone files (list "Z", the zones the traceability reads) and the archive; each depot a client's of one
    // zone (the zone files hold their zone's depots), ten lots per reference, a sterilisation
    // number and an expiry month per lot, a patient to two sold units, a supplier's delivery
    // note to two lots. `depots` should then be a multiple of six.
    bool spread = false;
};

// Creates the installation in FOLDER (which must not hold one) and fills it.
data::InstallationPaths generate_company(const QString& folder, const CompanySize& size = {});

// Inserts count rows into a table of the file (its registry name, "mondrel.mdb") as the registry
// declares it, in one statement: each field given by its SQL expression of the row number i
// (0 to count - 1), the others filled (the numbers with 0 when zeroNumbers); only the rows i
// that meet `only` when given. With indexesAfter, the table's indexes are dropped and made again
// after the rows (quicker for hundreds of thousands of rows in random key order; the pages of the
// indexes then lie packed, as after a rebuild).
void insert_rows(const db::Database& d, const QString& file, const QString& table, int count,
                 const QHash<QString, QString>& given, const QString& only = {}, bool zeroNumbers = false,
                 bool indexesAfter = false);

// A distributor's VAT codes in the company's table ("strparfac"): "1" the reduced rate 5.5 %,
// "2" the normal rate 20 %, "3" the intermediate rate 10 %, each with its collected VAT account.
void add_vat_codes(const db::Database& mondrel);

// The registration number of the unit n (0-based) of the generated company.
QString unit_number(int n);

// A distributor's tracked units spread over its product files, for the runs that walk them:
// the zones of list "Z" each with clients by hundreds (half of them with a consignment
// depot, several clients sharing one; the others with no depot, "000", or the main depot
// "001"), their depots' units in the zone's database, the main depots' in the main database
// and a fifth of every depot's units, sold, in the archive. A few units of each zone's
// depots stand in the main database or in the next zone's database, and a few of the main
// depot in the zone databases: what the zone check and move gathers. Each unit is ordered
// from a supplier and delivered within five years from 2020 (what the delivery index reads).
struct ZoneSpread {
    int clientsPerZone = 600;
    int units = 50000;
    int depotsPerZone = 120;
    QStringList zones = tools::fixed_zones();
};
// Into the data folder of an installation (its main database made by the installer): the
// zones' clients and databases, the archive and the units.
void spread_zone_units(const QString& dataFolder, const ZoneSpread& spread);
// An installation made by the installer in FOLDER for a company of that name, its units spread
// as above.
data::InstallationPaths zone_spread_company(const QString& folder, const QString& name, const ZoneSpread& spread);
// The consignment depot of the client j of zone z (0-based), "" when it has none of its own.
QString zone_client_depot(const ZoneSpread& spread, int z, int j);


// A sales ledger of several years in "vente.mdb", in bulk: `invoices` invoices of `lines`
// lines each (and their "000" placeholder) over the generated articles and clients, numbered
// from 100000 in date order. The oldest are transferred ("T") and spread over `years` years
// from January of `firstYear`; the last `toTransfer` + `later` are not ("N"): the first of
// them in the first quarter after those years, the others in the April after. The clients
// take the invoices in turn.
struct InvoiceHistory {
    int invoices = 20000;
    int lines = 5;
    int firstYear = 2021;
    int years = 4;
    int toTransfer = 5000;
    int later = 500;
};
void generate_invoices(const data::InstallationPaths& paths, const InvoiceHistory& history);

}  // namespace kv::bench
