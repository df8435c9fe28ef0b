// The plain rules of the confirmations: the groups of a depot by company, the line save's key,
// number formats, the expiry of units created on the spot.
#include "tests/confirmations/pose_fixture.h"

namespace kv::test::pose {
namespace {

TEST(PoseRules, NumberFormatsAndTypedNumbers) {
    EXPECT_EQ(confirmations::six_digits("241"), "000241");
    EXPECT_EQ(confirmations::six_digits("A12"), "A12");
    EXPECT_EQ(confirmations::three_digits(4), "004");
    EXPECT_EQ(confirmations::leading_number("12abc"), 12);
    EXPECT_EQ(confirmations::leading_number("abc"), 0);
    EXPECT_EQ(confirmations::leading_number("-2"), -2);
    EXPECT_EQ(confirmations::typed_number("12"), "000012");
    EXPECT_EQ(confirmations::typed_number("12'"), "");
    EXPECT_EQ(confirmations::typed_number("1234567"), "");
    EXPECT_EQ(confirmations::order_reference("ABC", "05/06/2024", "000123"), "ABC24-000123");
    // A month typed with one digit: what the box hands over once it is left.
    {
        QWidget window;
        auto* box = new ui::MonthEdit(&window);
        box->setObjectName(QStringLiteral("txtdperstk"));
        new QLineEdit(&window);  // where the focus goes when the box is left
        window.show();
        type_into(&window, QStringLiteral("txtdperstk"), QStringLiteral("5/2026"));
        EXPECT_EQ(box->text(), "05/2026");
        EXPECT_EQ(confirmations::checked_expiry(box->text()), "05/2026");
    }
    EXPECT_EQ(confirmations::checked_expiry("13/2026"), "");
    EXPECT_EQ(confirmations::checked_expiry("05/26"), "");
    EXPECT_EQ(confirmations::checked_expiry("__/____"), "");
    EXPECT_EQ(confirmations::cross_zone_sort_field(2), "fac_liv");
    EXPECT_EQ(confirmations::cross_zone_sort_field(1), "fac_no");
    EXPECT_EQ(confirmations::cross_zone_sort_field(99), "");
}

class PoseGroups : public PoseCompany {
protected:
    void SetUp() override {
        PoseCompany::SetUp();
        mondrel.execute("delete from strproduit");
        // Lot A: two units of one document, one of another, then one whose sterilisation month
        // differs from its expiry.
        unitRow("26020001", "A", "2026/01", "2027/05", "BL1", "01");
        unitRow("26020002", "A", "2026/01", "2027/05", "BL1", "02");
        unitRow("26020003", "A", "2026/01", "2027/05", "BL2", "03");
        unitRow("26020004", "A", "2026/02", "2027/05", "BL2", "04");
    }
    void unitRow(const QString& imm, const QString& lot, const QString& ste, const QString& per, const QString& doc,
                 const QString& num) {
        mondrel.execute("insert into strproduit (pro_ann, imm_art, ref_art, lot_art, num_ste, dat_ste, dat_per, num_dep, "
                        "tes_vte, pro_li1, nbl_dep) values ('20', ?, 'IMP100', ?, ?, ?, ?, '101', 'N', 'UNITE', ?)",
                        {imm, lot, num, ste, per, doc});
    }
    static QStringList shape(const std::vector<confirmations::DepotGroup>& groups) {
        QStringList out;
        for (const auto& g : groups) out << QStringLiteral("%1 %2 %3 x%4").arg(g.lot, g.key, g.document).arg(g.count);
        return out;
    }
};

TEST_F(PoseGroups, TheKeyAndTheDocumentDependOnTheCompany) {
    EXPECT_EQ(shape(confirmations::depot_groups(mondrel, "IMP100", "101", "QX", "SOCIETE")),
              (QStringList{"A 2026/01 000000 x3", "A 2026/02 000000 x1"}));
    EXPECT_EQ(shape(confirmations::depot_groups(mondrel, "IMP100", "101", "QX", "TAMBRIX")),
              (QStringList{"A 2027/05 000000 x4"}));
    EXPECT_EQ(shape(confirmations::depot_groups(mondrel, "IMP100", "101", "ZK", "TAMBRIX")),
              (QStringList{"A 2026/01 BL1 x2", "A 2026/01 BL2 x1", "A 2026/02 BL2 x1"}));
}

TEST_F(PoseGroups, TheLineSaveTakesOnlyUnitsOfThePickedGroup) {
    const QString cdp = inst->data() + "cdekstr.mdb", products = inst->data() + "mondrel.mdb";
    // Its confirmation's header, numbered 000011 by the year's counter: a line is written only
    // under its header.
    confirmations::PoseHeader h;
    h.clt = h.nclt = "000100";
    h.dep = "101";
    h.dat = "16/03/2026";
    confirmations::create_header(confirmations(), inst->data(), QString(), h);
    ASSERT_EQ(h.no, "000011");
    confirmations::PoseLine line{"2026", "000011", "001", "IMP100", "PROTHESE", "A", "000001", "ORTHOMED", "O", "OR26-000011", 2};
    // The company ZK takes the picked document's units only.
    const auto zk = confirmations::save_line(cdp, products, line, {"101", "2026/01", "BL2", "16/03/2026"}, "ZK", "");
    EXPECT_EQ(zk.status, confirmations::LineSave::Status::TooFew);
    EXPECT_EQ(zk.found, 1);
    // TAMBRIX matches the expiry: the four units are one group.
    const auto t = confirmations::save_line(cdp, products, line, {"101", "2027/05", "", "16/03/2026"}, "QX", "TAMBRIX");
    EXPECT_EQ(t.status, confirmations::LineSave::Status::Saved);
    EXPECT_EQ(units(mondrel, "tes_vte = 'L' and nbl_dep = '000011' and imm_sam = '001'"), 2);
    line.lg = "004";
    line.qte = 0;
    EXPECT_THROW(confirmations::save_line(cdp, products, line, {"101", "2026/01", "", "16/03/2026"}, "QX", ""), db::DbError);
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdel").toInt(), 1);
}

TEST_F(PoseGroups, TambrixTitlesTheSixthColumnPeremption) {
    setUpCompany("QX", "TAMBRIX");
    QV_gespose* w = open();
    EXPECT_EQ(grid(w, "DBGrid11")->columns().at(5).caption, "Péremption");
}

}  // namespace
}  // namespace kv::test::pose
