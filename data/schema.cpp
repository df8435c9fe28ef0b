/*
 * Keeps the declared tables grouped by database file and turns them into real files, tables and
 * indexes. The first call of registry() runs the declare functions over one SchemaRegistry, which
 * is then read through lookups that ignore case. create_database builds a new file from one
 * schema, while create_missing_tables and create_missing_indexes add to an existing file what it
 * lacks by name.
 */
#include "data/schema.h"

#include "data/schema_declarations.h"

#include <QFileInfo>
#include <QSet>

namespace kv::data {

// The pointer leads into the `tables` vector, so it holds only until a table is added to this
// schema; null when no name matches.
const db::TableDef* DatabaseSchema::table(const QString& name) const {
    for (const auto& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

db::FieldDef text(const QString& name, int size, bool allowEmpty) {
    return db::FieldDef{name, db::FieldType::Text, size, allowEmpty, false};
}
db::FieldDef memo(const QString& name, bool allowEmpty) {
    return db::FieldDef{name, db::FieldType::Memo, 0, allowEmpty, false};
}
db::FieldDef dbl(const QString& name) { return db::FieldDef{name, db::FieldType::Double, 0, true, false}; }
db::FieldDef lng(const QString& name) { return db::FieldDef{name, db::FieldType::Long, 0, true, false}; }

// The first table declared for a file creates its entry and fixes its location; for later tables
// of that file the location argument is not read. Adding a table can move the stored ones, so
// pointers from earlier lookups must not be used afterwards.
void SchemaRegistry::table(const QString& file, Location location, db::TableDef def) {
    for (auto& d : databases_) {
        if (d.file.compare(file, Qt::CaseInsensitive) == 0) {
            Q_ASSERT_X(!d.table(def.name), "SchemaRegistry", "table declared twice");
            d.tables.push_back(std::move(def));
            return;
        }
    }
    databases_.push_back(DatabaseSchema{file, location, {std::move(def)}});
}

const DatabaseSchema* SchemaRegistry::database(const QString& file) const {
    for (const auto& d : databases_)
        if (d.file.compare(file, Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
}

const db::TableDef* SchemaRegistry::table(const QString& file, const QString& name) const {
    const DatabaseSchema* d = database(file);
    return d ? d->table(name) : nullptr;
}

const SchemaRegistry& registry() {
    static const SchemaRegistry r = [] {
        SchemaRegistry reg;
        declare_company_list(reg);
        declare_users(reg);
        declare_company(reg);
        declare_numbering(reg);
        declare_reference_lists(reg);
        declare_reference_tables(reg);
        declare_fixed_tables(reg);
        declare_articles(reg);
        declare_clients(reg);
        declare_suppliers(reg);
        declare_products(reg);
        declare_lots(reg);
        declare_selection(reg);
        declare_documents(reg);
        declare_statistics(reg);
        declare_statements(reg);
        declare_shipping(reg);
        declare_traceability(reg);
        declare_purchasing(reg);
        declare_accounting(reg);
        declare_pricing(reg);
        declare_confirmations(reg);
        declare_deliveries(reg);
        // Copies field definitions from strcdee and strcdel of "cdefou.mdb" through the registry,
        // so it must run after the call that declares them.
        declare_confirmation_invoicing(reg);
        declare_postal(reg);
        declare_integration(reg);
        declare_reservation(reg);
        return reg;
    }();
    return r;
}

db::Database create_database(const QString& path, const DatabaseSchema& schema) {
    db::Database database = db::Database::create(path);
    // One transaction spans all the tables: if one fails, those before it are undone and the
    // exception goes on to the caller.
    database.beginTrans();
    try {
        for (const auto& t : schema.tables) database.createTable(t);
        database.commitTrans();
    } catch (...) {
        database.rollback();
        throw;
    }
    return database;
}

// Only the table name is tested, so a table already there keeps its fields and indexes as they
// are.
void create_missing_tables(const db::Database& database, const DatabaseSchema& schema) {
    for (const auto& t : schema.tables)
        if (!database.hasTable(t.name)) database.createTable(t);
}

std::vector<std::pair<QString, db::IndexDef>> missing_indexes(const db::Database& database,
                                                              const DatabaseSchema& schema) {
    // The index names of the file, read once: at every opening most of them are there.
    QSet<QString> present;
    for (db::Recordset rs = database.openRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
         !rs.eof(); rs.moveNext())
        present.insert(rs.text(QStringLiteral("name")).toLower());
    std::vector<std::pair<QString, db::IndexDef>> out;
    for (const auto& t : schema.tables) {
        std::vector<const db::IndexDef*> absent;
        for (const db::IndexDef& index : t.indexes)
            if (!index.unique && !present.contains(index.name.toLower())) absent.push_back(&index);
        // The table's definition is read only when one of its indexes is absent, which keeps the
        // usual opening cheap.
        if (absent.empty() || !database.hasTable(t.name)) continue;
        const db::TableDef def = database.tableDef(t.name);
        for (const db::IndexDef* index : absent) {
            // An index counts only if the table has all its fields: with mvt_num and mvt_pie
            // present but mvt_mvt lacking, `fields` ends false and idx_strecrit_piece is left out.
            bool fields = true;
            for (const QString& f : index->fields) {
                bool has = false;
                for (const db::FieldDef& pf : def.fields) has = has || pf.name.compare(f, Qt::CaseInsensitive) == 0;
                fields = fields && has;
            }
            if (fields) out.emplace_back(t.name, *index);
        }
    }
    return out;
}

int create_missing_indexes(const db::Database& database, const DatabaseSchema& schema) {
    // The list is complete before the first index is created, so the read of sqlite_master is over
    // by then.
    const auto missing = missing_indexes(database, schema);
    for (const auto& [table, index] : missing) database.createIndex(table, index);
    return static_cast<int>(missing.size());
}

}  // namespace kv::data
