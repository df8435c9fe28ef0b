// The lot steps table of a new installation and that of an older database brought up to date
// by the upgrade have the same layout.
#include "data/schema.h"
#include "data/upgrade.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

TEST(SuivilotSchema, NewInstallationMatchesAnUpgradedTable) {
    kv::test::Installation fresh;
    kv::test::Installation older;
    {
        kv::db::Database db = older.open(QStringLiteral("mondrel.mdb"));
        db.execute(QStringLiteral("drop table strsuivilot"));
        db.createTable({QStringLiteral("strsuivilot"),
                        {kv::data::text(QStringLiteral("suivi_ref"), 13),
                         kv::data::text(QStringLiteral("suivi_etat"), 10, false)},
                        {}});
    }
    kv::data::maj_structure(older.data(), older.program());
    const kv::db::TableDef a = fresh.open(QStringLiteral("mondrel.mdb")).tableDef(QStringLiteral("strsuivilot"));
    const kv::db::TableDef b = older.open(QStringLiteral("mondrel.mdb")).tableDef(QStringLiteral("strsuivilot"));
    ASSERT_EQ(a.fields.size(), 14u);
    ASSERT_EQ(a.fields.size(), b.fields.size());
    for (size_t i = 0; i < a.fields.size(); ++i) {
        SCOPED_TRACE(a.fields[i].name.toStdString());
        EXPECT_EQ(a.fields[i].name, b.fields[i].name);
        EXPECT_EQ(a.fields[i].type, b.fields[i].type);
        EXPECT_EQ(a.fields[i].size, b.fields[i].size);
        EXPECT_EQ(a.fields[i].allowZeroLength, b.fields[i].allowZeroLength);
    }
    // A zero-length lot is refused, a zero-length derogation accepted.
    kv::db::Database db = fresh.open(QStringLiteral("mondrel.mdb"));
    EXPECT_THROW(db.execute(QStringLiteral("insert into strsuivilot (suivi_lot) values ('')")), kv::db::DbError);
    EXPECT_NO_THROW(db.execute(QStringLiteral("insert into strsuivilot (suivi_lot, suivi_derog) values ('L1', '')")));
}
