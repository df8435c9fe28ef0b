// The demo company's documents: every kind present, numbered from its counter, consistent with
// the clients; made once.
#include "tests/documents/header_fixture.h"

#include "master/cltges_records.h"
#include "platform/ui/dates.h"
#include "reference/QV_parrgt.h"

namespace kv::test::header {
namespace {

TEST(HeaderDemo, EveryKindHasNumberedDocumentsOfTheDemoClients) {
    // A bare installation, without HeaderFixture, so that the clients read below come from the
    // demo fill alone.
    Installation inst;
    inst.signIn();
    reference::fill_demo_parrgt(inst.paths());
    // Clients go in before the headers, whose client codes and names are compared with them below.
    master::fill_demo_clients(inst.paths());
    documents::fill_demo_headers(inst.paths());
    documents::fill_demo_headers(inst.paths());  // a second run adds nothing
    db::Database mondrel = inst.open("mondrel.mdb");
    for (const char* k : {"DEV", "BTR", "CDE", "LIV", "FAC"}) {
        SCOPED_TRACE(k);
        db::Database d = inst.open(documents::doc_kind(k)->file);
        db::Recordset rs = d.openRecordset("select * from strface where fac_lg = 'ENT' order by fac_no");
        ASSERT_GE(rs.recordCount(), 2);
        int expected = 0;
        for (; !rs.eof(); rs.moveNext()) {
            ++expected;
            const QString number = rs.text("fac_no");
            EXPECT_EQ(number.size(), 6);
            // The year is the end of the dd/MM/yyyy date: "28/02/2026" gives "2026".
            EXPECT_EQ(rs.text("fac_aa"), rs.text("fac_datf").right(4));
            // Each header's client must exist, and the assertion stops the test before a missing
            // one is dereferenced.
            const auto client = documents::find_client(mondrel, rs.text("fac_clt"), QString());
            ASSERT_TRUE(client);
            EXPECT_EQ(rs.text("fac_nom"), client->value("clt_nom").toString());
            EXPECT_TRUE(ui::parse_french_date(rs.text("fac_ech")).isValid());
            // Exactly one '000' line goes with each number. A second fill that wrote the same
            // numbers again would make this 2.
            EXPECT_EQ(d.scalar("select count(*) from strfacl where fac_no = ? and fac_lg = '000'", {number}).toInt(), 1);
            if (QString::fromLatin1(k) == "BTR") {
                EXPECT_EQ(rs.text("fac_mon"), "001");
            }
        }
        EXPECT_GE(expected, 2);
    }
}

}  // namespace
}  // namespace kv::test::header
