// Delivery and transfer notes made from reserved units: the note is started with the order's
// client and reference, and each line is proposed from the units still reserved.
#include "tests/documents/header_fixture.h"

#include <QGroupBox>
#include <QRadioButton>

namespace kv::test::header {
namespace {

// Covers how notes are proposed from units reserved in strproduit: the units are grouped and
// counted, a delivery note walks the lines of an order, and a transfer note opens a line per
// group. Tests write their units, and order rows where needed, before calling the grouping
// functions or opening the window. Units go in through db, while order headers and lines go to the
// database of kind CDE. The window tests replace cmdajout_l_Click with a lambda, so they record
// what is proposed. The delivery tests hand over the order number through gv() before the window
// opens and clear it at the end.
class HeaderReserved : public HeaderFixture {
protected:
    HeaderReserved() : HeaderFixture(QStringLiteral("QX"), QStringLiteral("SOCIETE TEST")) {}
    // A unit counts as reserved for an order when state is "A" and number is that order's number.
    // The remaining fixed columns are the same for all units, so a test varies just the article,
    // lot, sterilisation, expiry and reservation.
    void unit(const char* imm, const char* ref, const char* lot, const char* ste, const char* per,
              const char* state, const char* number) {
        db.execute(QStringLiteral("insert into strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, "
                                  "dat_per, tes_vte, num_vte, etat_chrono, etat_num) "
                                  "values (?, '20', ?, ?, ?, ?, ?, ?, '01', '01')"),
                   {QString::fromLatin1(imm), QString::fromLatin1(ref), QString::fromLatin1(lot),
                    QString::fromLatin1(ste), QString::fromLatin1(per), QString::fromLatin1(state),
                    QString::fromLatin1(number)});
    }
    // The reference BC-77 and the date 02/03/2026 are the values the delivery note must show again
    // in its own header. The ENT row is the header; fac_datl gets the empty date mask.
    void order(const QString& number, const QString& client) {
        kindDb("CDE").execute(
            QStringLiteral("insert into strface (fac_aa, fac_no, fac_lg, fac_clt, fac_refc, fac_datc, fac_datl) "
                           "values ('2026', ?, 'ENT', ?, 'BC-77', '02/03/2026', '__/__/____')"),
            {number, client});
    }
    // ral is bound twice, as ordered and as remaining quantity, with 0 delivered, so the line
    // starts wholly undelivered.
    void orderLine(const QString& number, const char* line, const char* ref, double ral, double rem,
                   const QString& client = QStringLiteral("000002")) {
        kindDb("CDE").execute(
            QStringLiteral("insert into strfacl (fac_aa, fac_no, fac_lg, fac_clt, fac_ref, fac_qte, "
                           "fac_liv, fac_ral, fac_remx) values ('2026', ?, ?, ?, ?, ?, 0, ?, ?)"),
            {number, QString::fromLatin1(line), client, QString::fromLatin1(ref), ral, ral, rem});
    }
};

TEST_F(HeaderReserved, TheReservedUnitsAreGroupedByLotAndKey) {
    unit("16030001", "PROTH-A", "L1", "S1", "2027/01", "A", "500001");
    unit("16030002", "PROTH-A", "L1", "S1", "2027/01", "A", "500001");
    unit("16030003", "PROTH-A", "L1", "S2", "2027/01", "A", "500001");
    unit("16030004", "PROTH-A", "L2", "S3", "2027/05", "A", "500001");
    unit("16030005", "PROTH-A", "L2", "S3", "2027/05", "N", "");
    // This unit and the next must stay out of the groups: one is not reserved, the other is held
    // for order 500002.
    unit("16030006", "PROTH-A", "L2", "S3", "2027/05", "A", "500002");
    auto groups = [&](bool byExpiry) {
        QStringList out;
        for (const auto& g : documents::reserved_groups(db, "500001", byExpiry))
            out << QStringLiteral("%1/%2/%3/%4").arg(g.ref, g.lot, g.key).arg(g.count);
        return out;
    };
    EXPECT_EQ(groups(false), QStringList({"PROTH-A/L1/S1/2", "PROTH-A/L1/S2/1", "PROTH-A/L2/S3/1"}));
    // Grouped by the month of expiry: two sterilisation numbers of one month form one group.
    EXPECT_EQ(groups(true), QStringList({"PROTH-A/L1/2027/01/3", "PROTH-A/L2/2027/05/1"}));
    // Three units of L1 and one of L2, whichever way they are grouped.
    EXPECT_EQ(documents::reserved_count(db, "PROTH-A", "500001"), 4);
}

TEST_F(HeaderReserved, ADeliveryNoteFromAPendingOrderProposesItsLinesInTurn) {
    order(QStringLiteral("500010"), QStringLiteral("000002"));
    orderLine(QStringLiteral("500010"), "001", "SANS-RESERVE", 4, 0);
    orderLine(QStringLiteral("500010"), "002", "PROTH-A", 3, 10);
    orderLine(QStringLiteral("500010"), "003", "PROTH-B", 5, 0);
    for (const char* imm : {"16030001", "16030002", "16030003", "16030004", "16030005"})
        unit(imm, "PROTH-A", "L1", "S1", "2027/01", "A", "500010");
    unit("16030006", "PROTH-B", "L9", "S9", "2027/01", "A", "500010");
    unit("16030007", "PROTH-B", "L9", "S9", "2027/01", "A", "500010");
    auto& g = gv();
    g.cre_auto = QStringLiteral("O");
    g.cde_att = QStringLiteral("500010");
    g.num_orig.clear();
    ScriptedMessages msgs;
    open(QStringLiteral("LIV"));
    QStringList opened;
    // Must be in place before toLines(), which makes the first proposal.
    w->cmdajout_l_Click = [&] { opened << QStringLiteral("%1 x %2 - %3%").arg(w->x_ref).arg(w->x_cde_qte).arg(w->x_cde_rem); };
    EXPECT_EQ(text("txtcde"), "000002");
    EXPECT_EQ(text("txtnom"), "HOPITAL NORD");
    EXPECT_EQ(text("Txtfrn"), "BC-77");
    EXPECT_EQ(find<ui::DateEdit>(w, "mskcdat")->text(), "02/03/2026");
    toLines();
    EXPECT_EQ(text("txtno"), "000001");
    // The first order line has no reserved unit: the second is proposed, 3 of its 5 units.
    EXPECT_EQ(opened, QStringList({"PROTH-A x 3 - 10%"}));
    // Once those units are taken by the line, the next reading goes on from the next line.
    db.execute(QStringLiteral("update strproduit set tes_vte = 'L' where ref_art = 'PROTH-A'"));
    // The reading resumes from the row rs19 stands on. PROTH-B has 5 left to deliver but 2 units
    // reserved, so the smaller figure, 2, is proposed.
    w->rs19.moveNext();
    w->lit_reserves_ligne();
    EXPECT_EQ(opened.last(), "PROTH-B x 2 - 0%");
    EXPECT_EQ(msgs.texts(), QStringList());
    g.cre_auto.clear();
    g.cde_att.clear();
}

TEST_F(HeaderReserved, AnOrderWithNothingLeftToDeliverIsRefused) {
    order(QStringLiteral("500020"), QStringLiteral("000002"));
    // Nothing remains on the line although a unit is still reserved for the order: the remaining
    // quantity decides, and the order is refused.
    orderLine(QStringLiteral("500020"), "001", "PROTH-A", 0, 0);
    unit("16030001", "PROTH-A", "L1", "S1", "2027/01", "A", "500020");
    auto& g = gv();
    g.cre_auto = QStringLiteral("O");
    g.cde_att = QStringLiteral("500020");
    ScriptedMessages msgs;
    open(QStringLiteral("LIV"));
    EXPECT_EQ(msgs.texts(),
              QStringList({"Problème.. La commande N° : 500020 n'existe pas ou n'est plus en attente"}));
    EXPECT_TRUE(find<QGroupBox>(w, "Frame100")->isHidden());
    EXPECT_EQ(gv().aig_ajout, 0);
    g.cre_auto.clear();
    g.cde_att.clear();
}

TEST_F(HeaderReserved, ATransferNoteLeavesTheLastGroupOpen) {
    unit("16030001", "PROTH-A", "L1", "S1", "2027/01", "A", "300001");
    unit("16030002", "PROTH-A", "L1", "S1", "2027/01", "A", "300001");
    unit("16030003", "PROTH-A", "L1", "S2", "2027/01", "A", "300001");
    unit("16030004", "PROTH-C", "L2", "S3", "2027/05", "A", "300001");
    open(QStringLiteral("BTR"));
    int openings = 0;
    w->cmdajout_l_Click = [&] { ++openings; };
    // No order row exists here: the number alone selects the units. They form three groups, S1
    // with 2 units, S2 with 1 and S3 with 1, hence three openings, and the x_ fields keep the
    // values of the last.
    w->x_cde_clt = QStringLiteral("300001");
    w->lit_reserves_cde();
    EXPECT_EQ(openings, 3);
    EXPECT_EQ(w->x_ref, "PROTH-C");
    EXPECT_EQ(w->x_lot, "L2");
    EXPECT_EQ(w->x_ste, "S3");
    EXPECT_EQ(w->x_cde_qte, 1);
    // The depot transfer of a note checks Option1_1 instead.
    EXPECT_TRUE(find<QRadioButton>(w, "Option1_0")->isChecked());
}

}  // namespace
}  // namespace kv::test::header
