#pragma once
// The schema registry: every database file of the system and its tables, declared once as
// data. It creates a new installation's databases, the test fixtures and the work databases,
// and it is the reference the schema upgrade compares an older database with.

#include "platform/db/db.h"

#include <QString>
#include <utility>
#include <vector>

namespace kv::data {

// Where a database file lives.
enum class Location {
    ProgramFolder,  // beside the program: "societe.mdb", ...
    DataFolder,     // the company data folder: "mondrel.mdb", "droits_users.mdb", ...
    UserFolder,     // each user's work folder: "tri.mdb", the "_zone" templates, ...
};

struct DatabaseSchema {
    QString file;  // "mondrel.mdb"
    Location location = Location::DataFolder;
    std::vector<db::TableDef> tables;

    const db::TableDef* table(const QString& name) const;
};

// Field helpers for the declarations.
db::FieldDef text(const QString& name, int size, bool allowEmpty = true);
db::FieldDef memo(const QString& name, bool allowEmpty = true);
db::FieldDef dbl(const QString& name);
db::FieldDef lng(const QString& name);

class SchemaRegistry {
public:
    // Adds a table to a database file (declared once; a second declaration is a fault).
    void table(const QString& file, Location location, db::TableDef def);

    const std::vector<DatabaseSchema>& databases() const { return databases_; }
    const DatabaseSchema* database(const QString& file) const;  // case-insensitive file name
    const db::TableDef* table(const QString& file, const QString& name) const;

private:
    std::vector<DatabaseSchema> databases_;
};

// The registry of the whole system, built once from every subsystem's declarations.
const SchemaRegistry& registry();

// Creates a database file with every table the registry declares for it (the file must not
// exist). Returns the opened database.
db::Database create_database(const QString& path, const DatabaseSchema& schema);
// Creates the tables of the registry that the database lacks (a work database rebuilt per run).
void create_missing_tables(const db::Database& database, const DatabaseSchema& schema);
// Creates the indexes of the registry that the database's tables lack (a company made before
// they were declared); a table or field the database lacks, and a unique index (which rows
// already written may not satisfy: its own upgrade step makes it), are passed over. Returns
// the number of indexes created.
int create_missing_indexes(const db::Database& database, const DatabaseSchema& schema);
// The indexes create_missing_indexes would create: (table, index).
std::vector<std::pair<QString, db::IndexDef>> missing_indexes(const db::Database& database,
                                                              const DatabaseSchema& schema);

}  // namespace kv::data
