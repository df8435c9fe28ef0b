#pragma once
// A table of the user's work file built again from the sales files while its readers keep its
// old rows: the rows go into a second table of the same layout, filled slice by slice (see
// sales_slices.h), which then takes the table's place in one short transaction. Until then the
// table keeps the rows it had; on an error the second table is dropped.
//
//   data::ShadowTable build(tri, *statd, QStringLiteral("statd_build"));
//   for (...) rows += build.fill(sql, slices, deb, fin, progress);
//   build.replace([&] { attachments.clear(); }, [&] { ...indexes... });

#include "data/desk_work.h"
#include "data/sales_slices.h"
#include "platform/db/db.h"

#include <QString>
#include <functional>

namespace kv::ui {
class Progress;
}

namespace kv::data {

class ShadowTable {
public:
    // Makes a table of this desk named from `name` (desk_table_name: two desks of one user
    // folder rebuilding at once each build their own) in the main file of `d`, empty, with the
    // layout of `def` and none of its indexes (made once the rows are in, which is quicker); a
    // table an earlier run left under that name, or a gone process of this workstation under
    // its own, is dropped first.
    ShadowTable(const db::Database& d, const db::TableDef& def, const QString& name);
    // Drops the table unless it has taken the place of def's.
    ~ShadowTable();
    ShadowTable(const ShadowTable&) = delete;
    ShadowTable& operator=(const ShadowTable&) = delete;

    // "main.<name>", the target of the statements that fill it.
    QString target() const;

    // Runs `sql` once per slice, with the parameters of sales_slice_params, one step of
    // `progress` after each; no transaction spans two slices, so that a desk saving an invoice
    // meanwhile waits for one slice at most. Returns the number of rows added.
    int fill(const QString& sql, const SalesSlices& slices, const QString& deb, const QString& fin,
             ui::Progress& progress);

    // Takes the place of def's table. `detach` lets go of the files attached for the reads
    // first: a change of the schema inside a transaction makes SQLite read the schema of every
    // attached file again, and keep it locked until the commit. Then one transaction of the
    // main file alone drops def's table, gives this one its name and runs `finish` (the
    // indexes, what else goes with the new rows); on any failure before its commit, def's
    // table is as it was. With a build given to stampAs, the same transaction records it as
    // the build def's table holds (stamp_work_table).
    void stampAs(const WorkBuild& build) { stamp_ = build; }
    void replace(const std::function<void()>& detach, const std::function<void()>& finish);

private:
    db::Database d_;
    QString table_, name_;
    bool replaced_ = false;
    WorkBuild stamp_;
};

}  // namespace kv::data
