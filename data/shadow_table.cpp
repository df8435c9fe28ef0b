/*
 * Rebuilds a work table beside the one in use: the constructor creates an empty copy of its
 * layout, fill() loads it slice by slice, and replace() swaps it in. Until that swap commits, the
 * old table stays in place and the destructor drops the copy.
 */
#include "data/shadow_table.h"

#include "platform/ui/progress.h"

namespace kv::data {

ShadowTable::ShadowTable(const db::Database& d, const db::TableDef& def, const QString& name)
    : d_(d), table_(def.name), name_(desk_table_name(name)) {
    d_.execute(QStringLiteral("DROP TABLE IF EXISTS main.") + name);
    drop_stale_desk_tables(d_, name);
    d_.execute(QStringLiteral("DROP TABLE IF EXISTS main.") + name_);
    db::TableDef shadow = def;
    shadow.name = name_;
    // The copy is filled without indexes; a rebuild that needs them must create them in finish(),
    // which runs once the final name is in place.
    shadow.indexes.clear();
    d_.createTable(shadow);
}

ShadowTable::~ShadowTable() {
    if (replaced_) return;
    try {
        d_.execute(QStringLiteral("DROP TABLE IF EXISTS main.") + name_);
    } catch (...) {
        // The half-built table is dropped by the next rebuild.
    }
}

QString ShadowTable::target() const { return QStringLiteral("main.") + name_; }

int ShadowTable::fill(const QString& sql, const SalesSlices& slices, const QString& deb, const QString& fin,
                      ui::Progress& progress) {
    int rows = 0;
    for (const SalesSlice& slice : slices.slices) {
        rows += d_.execute(sql, sales_slice_params(slice, deb, fin));
        progress.step();
    }
    return rows;
}

void ShadowTable::replace(const std::function<void()>& detach, const std::function<void()>& finish) {
    // Runs before the transaction, so a rollback does not undo it.
    detach();
    db::in_transaction(d_, [&] {
        d_.execute(QStringLiteral("DROP TABLE IF EXISTS main.") + table_);
        d_.execute(QStringLiteral("ALTER TABLE main.") + name_ + QStringLiteral(" RENAME TO ") + table_);
        finish();
        if (!stamp_.id.isEmpty()) stamp_work_table(d_, table_, stamp_);
    });
    // Reached only if nothing threw; otherwise the destructor still drops the copy.
    replaced_ = true;
}

}  // namespace kv::data
