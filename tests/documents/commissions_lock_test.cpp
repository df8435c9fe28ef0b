// The commissions rebuild while other desks save invoices: however fast the machine, it keeps
// the invoice file from their saves only for short reads, each piece of a few thousand lines
// under a lock of its own, and statd holds every line of the period at its end.
#include "documents/commissions.h"
#include "platform/db/db.h"
#include "shell/QV_variable.h"
#include "tests/statistics/stat_fixture.h"
#include "tests/support/read_lock_watch.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

namespace {

namespace fx = kv::test::stat;

TEST(CommissionsLocks, TheRebuildReadsTheInvoicesInShortPieces) {
    kv::test::Installation inst("JX", "SOCIETE JX");
    inst.signIn();
    fx::fill_company(inst);
    fx::bulk_invoices(inst.open("vente.mdb"), 20000);
    const kv::test::ReadLockWatch watch("vente.mdb");
    const kv::db::Database tri = kv::db::Database::open(kv::gv().chemin_user + "tri.mdb");
    kv::documents::commissions::rebuild_statd(tri, kv::gv().chemin_data, "20000101", "20991231");
    EXPECT_GE(tri.scalar("select count(*) from statd").toInt(), 100000);
    EXPECT_GT(watch.spans().size(), 10);
    EXPECT_LE(watch.mostPages(), fx::kMostPagesUnderOneLock);
}

}  // namespace
