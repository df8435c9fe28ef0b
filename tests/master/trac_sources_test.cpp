// The traceability reads any number of product databases: more than SQLite attaches to one
// connection at a time (a company with many zones, the main database and the archive).
#include "data/schema.h"
#include "master/artges_trac.h"
#include "platform/db/db.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

TEST(TracSources, MoreFilesThanOneConnectionAttachesAreAllCounted) {
    QTemporaryDir dir;
    std::vector<master::trac::ProductBase> bases;
    for (int i = 0; i < 12; ++i) {
        const QString path = dir.filePath(QStringLiteral("produit_Z%1.mdb").arg(i, 2, 10, QLatin1Char('0')));
        db::Database d = data::create_database(path, *data::registry().database("produit_zone.mdb"));
        for (int u = 0; u <= i % 3; ++u)
            d.execute("insert into strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, num_dep, tes_vte, etat_chrono, "
                      "etat_num) values (?, '20', 'HAN-KIT-52', 'L1', 'S1', '001', 'N', '00', '00')",
                      {QStringLiteral("2603%1").arg(i * 10 + u, 4, 10, QLatin1Char('0'))});
        d.close();
        bases.push_back({QStringLiteral("Z%1").arg(i), path});
    }
    db::Database tri = data::create_database(dir.filePath("tri.mdb"), *data::registry().database("tri.mdb"));
    // A unit already counted in the work table goes with the rebuild.
    tri.execute("insert into cumul (lot_tri, ste_tri, tes_tri, dep_tri, qte_tri) values ('OLD', 'OLD', 'N', '001', 99)");
    const master::trac::StockResult r = master::trac::build_stock(tri, QStringLiteral("HAN-KIT-52"), bases);
    ASSERT_EQ(r.units.size(), 12u);
    EXPECT_EQ(r.total, 24);  // 1 + 2 + 3 units, four times
    EXPECT_EQ(r.units.back(), 3);
    EXPECT_EQ(tri.scalar("select sum(qte_tri) from cumul").toInt(), 24);
    EXPECT_TRUE(tri.attachedNames().isEmpty());
}

}  // namespace
