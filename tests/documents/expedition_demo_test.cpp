// The demo's shipping records follow its transfer and delivery notes.
#include "tests/documents/expedition_fixture.h"

using kv::test::kNoDate;

namespace {

class ExpeditionDemo : public kv::test::ShippingFixture {};

// The states follow each other in number order, whatever the order of insertion, and the turn
// starts again with the delivery notes: 000010 is waiting, though it comes third overall. Taking
// in charge is dated the day after the note, so 28/02/2026 gives 01/03/2026, but today at the
// latest, which is why 000002 keeps its own date.
TEST_F(ExpeditionDemo, OneRecordPerNoteInTurnWaitingTakenInChargeOrNotSent) {
    // Dated today: taken in charge today, never in the future.
    note("bontrs.mdb", "000002", "000042", "CLINIQUE DU PARC", today());
    note("bontrs.mdb", "000001", "000317", "POLYCLINIQUE", QStringLiteral("02/02/2026"));
    note("bonliv.mdb", "000010", "000500", "CENTRE ORTHO SUD", QStringLiteral("27/02/2026"));
    note("bonliv.mdb", "000011", "000500", "CENTRE ORTHO SUD", QStringLiteral("28/02/2026"));
    note("bonliv.mdb", "000012", "000042", "CLINIQUE DU PARC", QStringLiteral("02/03/2026"));
    kv::documents::fill_demo_shipping(inst.paths());

    // Reading by rowid checks the order in which the records were written, transfer notes before
    // delivery notes.
    kv::db::Recordset rs = expedition.openRecordset(QStringLiteral(
        "select exp_type, exp_numero, exp_client, exp_nom, exp_date_fac, exp_date_fac_tri, exp_date_charge, "
        "exp_date_charge_tri, exp_date_exp from strexpedition order by rowid"));
    QStringList rows;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (const QString& f : rs.fieldNames()) cells << rs.text(f);
        rows << cells.join(u'|');
    }
    EXPECT_EQ(rows, QStringList({
                        "BT|000001|000317|POLYCLINIQUE|02/02/2026|20260202|" + kNoDate + "|________|" + kNoDate,
                        "BT|000002|000042|CLINIQUE DU PARC|" + today() + "|" + key(today()) + "|" + today() + "|" +
                            key(today()) + "|" + kNoDate,
                        "BL|000010|000500|CENTRE ORTHO SUD|27/02/2026|20260227|" + kNoDate + "|________|" + kNoDate,
                        "BL|000011|000500|CENTRE ORTHO SUD|28/02/2026|20260228|01/03/2026|20260301|" + kNoDate,
                        "BL|000012|000042|CLINIQUE DU PARC|02/03/2026|20260302|01/01/2999|29990101|01/01/2999",
                    }));

    // The follow-up opens on the two notes taken in charge.
    kv::test::ScriptedMessages m;
    open();
    // The date decides the order here, not the number or the kind. The two waiting notes and the
    // one marked 01/01/2999 stay out of this list.
    EXPECT_EQ(column("DBGrid2", "exp_numero"), QStringList({"000011", "000002"}));  // by date
}

}  // namespace
