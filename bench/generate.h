#pragma once
// A company of a distributor's size made for measurements: an installation made by the
// installer, then articles, clients, suppliers, depots, lots and tracked units inserted in
// bulk through the tables the schema registry declares.

#include "data/installation.h"
#include "platform/db/db.h"

#include <QHash>

namespace kv::bench {

struct CompanySize {
    int articles = 5000;
    int clients = 3000;
    int suppliers = 300;
    int units = 50000;
    int lots = 500;
    int depots = 196;
};

// Creates the installation in FOLDER (which must not hold one) and fills it.
data::InstallationPaths generate_company(const QString& folder, const CompanySize& size = {});

// Inserts count rows into a table of the file (its registry name, "mondrel.mdb") as the registry
// declares it, in one statement: each field given by its SQL expression of the row number i
// (0 to count - 1), the others filled.
void insert_rows(const db::Database& d, const QString& file, const QString& table, int count,
                 const QHash<QString, QString>& given);

// The registration number of the unit n (0-based) of the generated company.
QString unit_number(int n);

}  // namespace kv::bench
