/*
 * Exercises the choice of stocked units for a tracked line: which database holds them, how they
 * are grouped and how groups move into a selection. Lookups read strproduit in a product database;
 * the stock check and the listings write the groups to the cumul table of a second database, tri,
 * which read_cumul then reads. The functions that take and give back units shift quantities
 * between qte and sel in that table and return the number moved. The running total stays with the
 * caller, which must pass the right remainder to the next call.
 */
#include "tests/documents/lines_fixture.h"

#include "platform/db/db.h"

#include <stdexcept>

namespace kv::test::lines {
namespace {

using documents::CumulRow;
using documents::DepotOption;
using documents::StockCheck;
using documents::UnitLookup;

class LinesUnits : public LinesFixture {
protected:
    // State N stands for units in stock; the tests pass another state, such as A for reserved
    // units, when they want those instead.
    UnitLookup lookup(const QString& state = QStringLiteral("N"), QStringList depots = {"001"}) const {
        UnitLookup l;
        l.ref = QStringLiteral("HAN-CUP-52");
        l.state = state;
        l.depots = depots;
        return l;
    }
    // Both lists come from the same cumul table. They are read again on each call, so they show
    // the effect of the last move.
    std::vector<CumulRow> available() const { return documents::read_cumul(tri(), documents::cumul_available_sql(false)); }
    std::vector<CumulRow> selected() const { return documents::read_cumul(tri(), documents::cumul_selected_sql(false)); }
};

TEST_F(LinesUnits, OptionClickSetsTheZoneOfTheUnits) {
    const struct {
        DepotOption option;
        const char* profile;
        const char* right;
        const char* kind;
        const char* expected;
    } cases[] = {
        {DepotOption::MainOnly, "X", "O", "FAC", "000"},
        {DepotOption::MainOnly, "KOD", "N", "FAC", "000"},
        {DepotOption::ClientOnly, "X", "O", "FAC", "KOD"},
        {DepotOption::ClientOnly, "X", "O", "BTR", "PEV"},   // a transfer note keeps it
        {DepotOption::ClientOnly, "KOD", "O", "FAC", "PEV"},  // restricted to one zone
        {DepotOption::ClientOnly, "X", "N", "FAC", "PEV"},
        {DepotOption::ClientAndMain, "X", "O", "FAC", "PEV"},
    };
    for (const auto& c : cases) {
        // The last two arguments are the client's zone and the zone currently set. KOD is returned
        // only when the option is ClientOnly, the profile is X, the right is O and the document is
        // no transfer note; MainOnly gives 000 whatever the profile or right, and the remaining
        // rows keep PEV.
        EXPECT_EQ(documents::zone_after_option(c.option, QString::fromLatin1(c.profile), QString::fromLatin1(c.right),
                                               QString::fromLatin1(c.kind), "KOD", "PEV"),
                  QString::fromLatin1(c.expected))
            << c.profile << " " << c.kind;
    }
}

TEST_F(LinesUnits, ProductDatabaseRuleAndUncheckedZonesRefused) {
    // The zone's own file is chosen only when three conditions hold together: ClientOnly, the
    // right O and a zone other than 000. Each step below breaks one of them and expects the main
    // file.
    documents::UnitScope s{inst_->data(), "O", "KOD", DepotOption::ClientOnly};
    const auto m = mondrel();
    EXPECT_EQ(documents::product_database_path(m, s), zonePath());
    s.option = DepotOption::ClientAndMain;
    EXPECT_EQ(documents::product_database_path(m, s), mondrelPath());
    s.option = DepotOption::ClientOnly;
    s.droitZone = "N";
    EXPECT_EQ(documents::product_database_path(m, s), mondrelPath());
    s.droitZone = "O";
    s.zone = "000";
    EXPECT_EQ(documents::product_database_path(m, s), mondrelPath());
    // A zone code read from a client card never names a file outside the zone list.
    for (const char* bad : {"../x", "ABCD", "PEV", "k/d"}) {
        // The scope still has ClientOnly and the right O, so each code would select a zone file.
        // PEV has the same three-letter form as the accepted KOD, which means that a check of the
        // form alone would let it through.
        s.zone = QString::fromLatin1(bad);
        EXPECT_THROW(documents::product_database_path(m, s), std::runtime_error) << bad;
    }
}

TEST_F(LinesUnits, GroupsByDepotLotSterilisationAndState) {
    const auto m = mondrel();
    units(m, 1, 3, "HAN-CUP-52", "L1", "S1", "001");
    units(m, 10, 2, "HAN-CUP-52", "L1", "S1", "101");
    unit(m, "00000020", "HAN-CUP-52", "L1", "S1", "001", "A");  // reserved: not in stock
    unit(m, "00000021", "HAN-CUP-52", "l1", "S1", "001");       // another lot by its letter case
    // These two units differ only in having NULL or an empty text for lot and sterilisation. They
    // must come out as one group of 2, not as two groups of 1.
    m.execute("INSERT INTO strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, num_dep, tes_vte, etat_chrono, "
              "etat_num) VALUES ('00000030', '20', 'HAN-CUP-52', NULL, NULL, '001', 'N', '00', '00'), "
              "('00000031', '20', 'HAN-CUP-52', '', '', '001', 'N', '00', '00')");
    // The depots are passed as 101 then 001, yet the groups are expected with 001 first: the order
    // comes from sorting, not from the argument. L1 sorts before l1 because letter case counts.
    const auto groups = documents::look_up_groups(m, lookup("N", {"101", "001"}));
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].depot, "001");  // depot first, then lot: the missing lot with the empty one
    EXPECT_EQ(groups[0].lot, "");
    EXPECT_EQ(groups[0].count, 2);
    EXPECT_EQ(groups[1].lot, "L1");
    EXPECT_EQ(groups[1].count, 3);
    EXPECT_EQ(groups[2].lot, "l1");
    EXPECT_EQ(groups[2].count, 1);
    EXPECT_EQ(groups[3].depot, "101");
    EXPECT_EQ(groups[3].count, 2);
}

TEST_F(LinesUnits, StockCheckOutcomes) {
    const auto m = mondrel();
    const auto t = tri();
    units(m, 1, 3, "HAN-CUP-52", "L1", "S1", "001");
    units(m, 10, 4, "HAN-CUP-52", "L2", "S2", "001");
    documents::StockCheckInput in{lookup(), 7, false, "001 # DEPOT PRINCIPAL", "000"};
    // The 3 units of L1 and the 4 of L2 add up to the 7 wanted, and the two groups are left in
    // cumul for the operator to choose from.
    StockCheck c = documents::check_new_tracked_line(t, m, in);
    EXPECT_EQ(c.outcome, StockCheck::Outcome::Enough);
    EXPECT_EQ(c.found, 7);
    EXPECT_EQ(c.caption, "QUANTITES EN STOCK : 7");
    EXPECT_EQ(available().size(), 2u);
    // The comparison uses 7,5 itself, not its whole part. Comparing wantedWhole, which is 7, with
    // the 7 units found would let the line through.
    in.wanted = 7.5;
    c = documents::check_new_tracked_line(t, m, in);
    EXPECT_EQ(c.outcome, StockCheck::Outcome::Refused);
    EXPECT_EQ(c.wantedWhole, 7);
    EXPECT_EQ(c.message, "La quantité disponible en stock : 7 n'est pas suffisante");
    // The same shortage no longer refuses the line when it comes from a confirmation: the outcome
    // is Lowered and the message gives both quantities.
    in.fromConfirmation = true;
    c = documents::check_new_tracked_line(t, m, in);
    EXPECT_EQ(c.outcome, StockCheck::Outcome::Lowered);
    EXPECT_EQ(c.message, "La quantité posées : 7,5 - disponible en stock : 7");
    // Finding no unit at all has its own outcome, even with fromConfirmation still set. The check
    // also empties cumul, so the groups of the previous reference cannot be picked for this one.
    in.lookup.ref = "ANC-GUI-01";
    c = documents::check_new_tracked_line(t, m, in);
    EXPECT_EQ(c.outcome, StockCheck::Outcome::NoUnit);
    EXPECT_EQ(c.message, "aucun produit en stock dans le dépôt 001 zone 000 pour référence ANC-GUI-01 !!!");
    EXPECT_TRUE(available().empty());
    // The proposals' table is declared with the supplier orders.
    if (!data::registry().table(QStringLiteral("tri.mdb"), QStringLiteral("cdefrs"))) return;
    // Reached only when the registry declares cdefrs in tri.mdb; otherwise the test has already
    // returned without failing.
    documents::add_order_proposal(t, "000042", "ANC-GUI-01", 3, "000001");
    EXPECT_EQ(t.scalar("SELECT frs_qte FROM cdefrs WHERE frs_confirm = '000042'").toDouble(), 3.0);
}

TEST_F(LinesUnits, ReservedUnitsOfOneLotForTambrixComparedByExpiry) {
    start("QX", "TAMBRIX");
    const auto m = mondrel();
    units(m, 1, 2, "HAN-CUP-52", "L1", "S1", "001", "A");
    m.execute("UPDATE strproduit SET dat_per = '2027/05'");
    UnitLookup l = lookup("A");
    l.byExpiry = true;
    l.oneLot = true;
    l.lot = "L1";
    // The units were stored with sterilisation S1, so finding both through 2027/05 shows that ste
    // is matched against dat_per when byExpiry is set. The group returns the expiry date in ste as
    // well.
    l.ste = "2027/05";  // the caller holds the expiry date for this company
    const auto groups = documents::look_up_groups(m, l);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].count, 2);
    EXPECT_EQ(groups[0].ste, "2027/05");
}

TEST_F(LinesUnits, PickingGroupByGroup) {
    const auto m = mondrel();
    const auto t = tri();
    units(m, 1, 3, "HAN-CUP-52", "LA", "01/02/2020", "001");
    units(m, 10, 4, "HAN-CUP-52", "LB", "01/02/2021", "001");
    ASSERT_EQ(documents::check_new_tracked_line(t, m, {lookup(), 5, false, "001", "000"}).outcome,
              StockCheck::Outcome::Enough);
    const int wanted = 5;
    int selectedQty = 0;
    // Reads the table again at each call, because a CumulRow obtained earlier does not follow
    // later moves. A lot that is not there gives a default row.
    auto row = [&](const char* lot) {
        for (const CumulRow& r : documents::read_cumul(t, "SELECT * FROM cumul ORDER BY rowid"))
            if (r.lot == QLatin1String(lot)) return r;
        return CumulRow{};
    };
    // Takes the smaller of what the group holds and what is still wanted: 3 of LA out of 5, then 2
    // of the 4 in LB.
    selectedQty += documents::take_available(t, row("LA"), wanted - selectedQty);
    EXPECT_EQ(selectedQty, 3);
    EXPECT_EQ(row("LA").qte, 0);
    EXPECT_EQ(row("LA").sel, 3);
    selectedQty += documents::take_available(t, row("LB"), wanted - selectedQty);
    EXPECT_EQ(selectedQty, 5);
    EXPECT_EQ(row("LB").qte, 2);
    EXPECT_EQ(row("LB").sel, 2);
    // Nothing left to take: a double click changes nothing.
    EXPECT_EQ(documents::take_available(t, row("LB"), wanted - selectedQty), 0);
    // A remaining quantity below 0 (the wanted quantity lowered below the selection) takes
    // nothing either.
    EXPECT_EQ(documents::take_available(t, row("LB"), 3 - selectedQty), 0);
    EXPECT_EQ(row("LB").qte, 2);
    // Giving back returns the group's whole selection, here 3, so the total falls from 5 to 2.
    selectedQty -= documents::give_back_selected(t, row("LA"));
    EXPECT_EQ(selectedQty, 2);
    EXPECT_EQ(row("LA").qte, 3);
    // Three units are still wanted but LB has only 2 left, so the total stops at 4.
    selectedQty += documents::take_available(t, row("LB"), wanted - selectedQty);
    EXPECT_EQ(selectedQty, 4);
    EXPECT_EQ(row("LB").sel, 4);
    ASSERT_EQ(selected().size(), 1u);
    // The company order puts the 2020 sterilisation date before the 2021 one.
    const auto all = available();
    // LB has nothing left and drops out of the available list, while LA is back in it with its 3
    // units.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].lot, "LA");
}

TEST_F(LinesUnits, WantedQuantityFollowsOnlyWhenConsistent) {
    const struct {
        const char* line;
        const char* wanted;
        double selected;
        const char* lineAfter;
        const char* wantedAfter;
        bool focusBack;
    } cases[] = {
        {"5", "4", 0, "4", "4", false},   {"5", "-4", 0, "5", "5", false}, {"5", "0", 0, "5", "5", false},
        {"5", "abc", 0, "5", "5", true},  {"5", "", 0, "5", "5", false},   {"-3", "-2", 0, "-2", "-2", false},
        {"5", "3", 4, "5", "5", false},   // below the units already chosen: refused
        {"5", "4", 4, "4", "4", false},
    };
    for (const auto& c : cases) {
        // A typed quantity is taken only if it is a number other than 0, has the sign of the line
        // and is not below the units already selected. Otherwise both boxes return to the line's
        // quantity; of these rows, only the letters call the focus back.
        const auto w = documents::leave_wanted_quantity(c.line, c.wanted, c.selected, false);
        EXPECT_EQ(w.line, QString::fromLatin1(c.lineAfter)) << c.line << " / " << c.wanted;
        EXPECT_EQ(w.wanted, QString::fromLatin1(c.wantedAfter)) << c.line << " / " << c.wanted;
        EXPECT_EQ(w.focusBack, c.focusBack) << c.line << " / " << c.wanted;
    }
    // The same 5 and 4 that were accepted above are turned down when the last argument is true.
    EXPECT_EQ(documents::leave_wanted_quantity("5", "4", 0, true).wanted, "5");
}

TEST_F(LinesUnits, ReturnListingOfTheUnitsSoldToTheClient) {
    const auto m = mondrel();
    const auto t = tri();
    for (int i = 0; i < 2; ++i) unit(m, QString("0000010%1").arg(i), "HAN-CUP-52", "L1", "S1", "101", "O", "000120", "003");
    for (int i = 0; i < 4; ++i) unit(m, QString("0000020%1").arg(i), "HAN-CUP-52", "L1", "S1", "101", "O", "000135", "006");
    unit(m, "00000300", "HAN-CUP-52", "L1", "S1", "101", "O", "000100", "003");  // on this document
    unit(m, "00000301", "HAN-CUP-52", "L1", "S1", "001", "O", "000140", "003");  // another depot

    // Only units sold on other documents and lying in depot 101 count: 2 on 000120 and 4 on 000135
    // make the 6 found.
    documents::ReturnListing r = documents::list_sold_units(t, m, "HAN-CUP-52", "000100", "101", -2.5, false);
    EXPECT_TRUE(r.enough);
    EXPECT_EQ(r.found, 6);
    // The whole quantity is rounded down, which for a negative one means away from zero: -2,5
    // becomes -3, where the stock check turned 7,5 into 7.
    EXPECT_EQ(r.wantedWhole, -3);
    auto sold = selected();
    ASSERT_EQ(sold.size(), 2u);
    // Sold units are listed on the sel side, the reverse of a sale; taking them back moves them
    // over to qte.
    EXPECT_EQ(sold[0].doc, "000120");
    EXPECT_EQ(sold[0].sel, 2);
    EXPECT_EQ(sold[1].doc, "000135");
    EXPECT_EQ(sold[1].sel, 4);

    // Taking back 3: the whole first group, then one unit of the second.
    int taken = documents::take_back_sold(t, sold[0], 3);
    taken += documents::take_back_sold(t, sold[1], 3 - taken);
    EXPECT_EQ(taken, 3);
    const auto backs = available();
    ASSERT_EQ(backs.size(), 2u);
    // The sum is compared so that the order of the two rows does not matter. The second group,
    // split into 1 taken back and 3 still sold, appears in both lists.
    EXPECT_EQ(backs[0].qte + backs[1].qte, 3);
    EXPECT_EQ(selected().size(), 1u);
    EXPECT_EQ(selected()[0].sel, 3);

    // Seven units are asked back and six were sold, so the listing reports the shortage with the
    // quantity invoiced.
    r = documents::list_sold_units(t, m, "HAN-CUP-52", "000100", "101", -7, false);
    EXPECT_FALSE(r.enough);
    EXPECT_EQ(r.message, "La quantité facturée : 6 n'est pas suffisante");
    const QStringList depots = documents::return_depot_items(m);
    ASSERT_GE(depots.size(), 3);
    EXPECT_EQ(depots[0], "001 # DEPOT PRINCIPAL");
}

TEST_F(LinesUnits, ModifiedLineListsItsUnitsInTheStateOfTheKind) {
    const auto m = mondrel();
    const auto t = tri();
    units(m, 1, 2, "HAN-CUP-52", "L1", "S1", "001");
    for (int i = 0; i < 3; ++i) unit(m, QString("0000010%1").arg(i), "HAN-CUP-52", "L2", "S2", "101", "L", "000100", "006");
    unit(m, "00000200", "HAN-CUP-52", "L2", "S2", "101", "L", "000100", "009");  // another line
    // -1 cannot be a count, so it shows whether the call wrote to found.
    int found = -1;
    const int sel = documents::fill_for_modified_line(t, m, lookup(), "LIV", "101", "000100", "006", 3, found);
    EXPECT_EQ(sel, 3);
    EXPECT_EQ(found, 2);
    const auto on = selected();
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0].sel, 3);
    EXPECT_EQ(on[0].lot, "L2");
    // A credit line changes nothing.
    found = -1;
    // A negative quantity is returned as it came, before anything is looked up or cleared: found
    // stays at -1 and the selection of the previous call is still in cumul.
    EXPECT_EQ(documents::fill_for_modified_line(t, m, lookup(), "LIV", "101", "000100", "006", -2, found), -2);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(selected().size(), 1u);
}

TEST_F(LinesUnits, HeaderClickSortsByAFixedColumnList) {
    // The column number only picks from a fixed list, and an unknown one such as 42 falls back to
    // a default order. Ending on rowid keeps rows with equal keys in a stable order.
    EXPECT_EQ(documents::cumul_sorted_sql(5, false), "SELECT * FROM cumul WHERE sel_tri = 0 ORDER BY lot_tri, rowid");
    EXPECT_TRUE(documents::cumul_sorted_sql(42, true).endsWith("ste_tri, lot_tri, tes_tri, rowid"));
    // Year first makes the order of the texts the order of the dates. An unfilled mask becomes
    // underscores, which sort after digits in a plain character comparison.
    EXPECT_EQ(documents::date_sort_key("15/03/2024"), "20240315");
    EXPECT_EQ(documents::date_sort_key("__/__/____"), "________");
}

}  // namespace
}  // namespace kv::test::lines
