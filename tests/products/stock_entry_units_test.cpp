// Units created by a stock entry, in the master database and in a zone database, and the
// entries refused before anything is written.
#include "tests/products/stock_entry_fixture.h"

namespace kv::test::stock {
namespace {

TEST_F(StockFixture, MainDepotEntryCreatesConsecutiveUnits) {
    const auto m = mondrel();
    const auto r = products::entree_stock(m, context(), entry(3));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The month comes from the delivery date, 28/03/2016, and not from the day of entry,
    // 15/04/2016 (tri_liv and dat_cre below).
    EXPECT_EQ(r.numbers, (QStringList{"16030001", "16030002", "16030003"}));
    EXPECT_EQ(r.lastRegistration(), QStringLiteral("16030003"));
    EXPECT_EQ(units(m), 3);
    // The opening stock of 5 plus the three units entered.
    EXPECT_EQ(stock(QStringLiteral("HAN-CUP-52")), 8);
    db::Recordset u = m.openRecordset(QStringLiteral("select * from strproduit where imm_art = '16030002'"));
    ASSERT_FALSE(u.eof());
    // The same kind of date is stored in several forms: the tri_ fields hold yyyymmdd, dat_ste and
    // dat_per hold yyyy/mm, and num_ste holds the first day of that same month. The two fac_ dates
    // start as blank masks filled with underscores, so a query that looks for null or empty text
    // there would miss new units.
    const std::pair<const char*, const char*> expected[] = {
        {"pro_ann", "20"}, {"ref_art", "HAN-CUP-52"}, {"tes_vte", "N"}, {"num_dep", "001"}, {"lot_art", "L23A"},
        {"dat_ste", "2021/02"}, {"dat_per", "2021/02"}, {"num_ste", "01/02/2021"}, {"tri_liv", "20160328"},
        {"tri_cde", "20160320"}, {"tri_dlv", "20160327"}, {"fou_cde", "000001"}, {"etat_chrono", "00"},
        {"etat_num", "00"}, {"fac_datl", "__/__/____"}, {"fac_datlp_tri", "________"}, {"dat_cre", "20160415"},
        {"mot_pas", "ADM"}, {"pro_mon", "EUR"}, {"pro_tar", "H"}, {"clt_vte", ""}};
    for (const auto& [field, value] : expected)
        EXPECT_EQ(u.text(QString::fromLatin1(field)), QString::fromLatin1(value)) << field;
    EXPECT_DOUBLE_EQ(u.number("pro_pac"), 412.5);
    EXPECT_DOUBLE_EQ(u.number("pie_art"), 0);
    // A second delivery of the month continues the sequence.
    const auto again = products::entree_stock(m, context(), entry(1));
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.lastRegistration(), QStringLiteral("16030004"));
}

TEST_F(StockFixture, ArticleNotSterileKeepsNoSterilisation) {
    auto e = entry(1);
    e.sterile = QStringLiteral("N");
    // With sterile at N the month is not checked: text that is no month neither refuses the entry
    // nor reaches the unit.
    e.sterilMonth = QStringLiteral("garbage");
    const auto m = mondrel();
    ASSERT_TRUE(products::entree_stock(m, context(), e).ok);
    db::Recordset u = m.openRecordset(QStringLiteral("select num_ste, dat_ste, dat_per from strproduit"));
    // QString() compares equal to an empty string, so this check does not tell a null text from an
    // empty one.
    for (const char* f : {"num_ste", "dat_ste", "dat_per"}) EXPECT_EQ(u.text(QString::fromLatin1(f)), QString()) << f;
}

TEST_F(StockFixture, ZoneDepotEntryGoesToTheClientsZoneDatabase) {
    const auto m = mondrel();
    products::entree_stock(m, context(), entry(2));  // two units of the month in the master
    // The zone is used when two things hold together: the context is O and the depot, here 101,
    // belongs to a client with a zone. ProfileNotByZoneAndClientWithoutZoneUseTheMaster drops one
    // of them at a time.
    const auto r = products::entree_stock(m, context(QStringLiteral("O")), entry(2, QStringLiteral("101")));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.databasePath, zonePath(QStringLiteral("KOD")));
    // A registration number names one unit in the company: the zone goes on after the master.
    EXPECT_EQ(r.numbers, (QStringList{"16030003", "16030004"}));
    EXPECT_EQ(units(zone(QStringLiteral("KOD"))), 2);
    EXPECT_EQ(units(m), 2);
    // The units are split over two databases but the article has one stock figure: 5 + 2 + 2 = 9.
    EXPECT_EQ(stock(QStringLiteral("HAN-CUP-52")), 9);
    EXPECT_EQ(zone(QStringLiteral("KOD")).scalar(QStringLiteral("select num_dep from strproduit")).toString(),
              QStringLiteral("101"));
}

// The next number is taken over the master and every zone database of the company.
TEST_F(StockFixture, EntryNumbersGoOnAfterEveryZoneDatabase) {
    const auto m = mondrel();
    // This unit is in the zone only, while the entry below goes to the master. Numbering from the
    // master alone, as allocate_registration does for the one database it is given, would start at
    // 16030001.
    addUnit(zone(QStringLiteral("KOD")), QStringLiteral("16030007"));
    const auto r = products::entree_stock(m, context(), entry(1));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.numbers, QStringList{"16030008"});
    // Each product database refuses a second unit under the same key, whatever writes it.
    for (const db::Database& d : {m, zone(QStringLiteral("KOD"))}) {
        // The master already holds 16030008 from the entry above. The zone does not, so there the
        // first insert is stored and the second one has to clash. Two inserts therefore cover both
        // databases, and the failure line is reached only when neither was refused.
        try {
            addUnit(d, QStringLiteral("16030008"));
            addUnit(d, QStringLiteral("16030008"));
            ADD_FAILURE() << "a second unit under the same number was stored in " << d.path().toStdString();
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), db::err::DuplicateKey);
        }
    }
}

TEST_F(StockFixture, ProfileNotByZoneAndClientWithoutZoneUseTheMaster) {
    const auto m = mondrel();
    // Depot 101 leads to zone KOD under a context of O; with N the same depot stays in the master.
    ASSERT_TRUE(products::entree_stock(m, context(QStringLiteral("N")), entry(1, QStringLiteral("101"))).ok);
    // Here the context does ask for zones, but the client of depot 103 has none, so the entry
    // falls back to the master and is not refused.
    ASSERT_TRUE(products::entree_stock(m, context(QStringLiteral("O")), entry(1, QStringLiteral("103"))).ok);
    EXPECT_EQ(units(m), 2);
    EXPECT_EQ(units(zone(QStringLiteral("KOD"))), 0);
}

TEST_F(StockFixture, RefusedEntriesWriteNothing) {
    company(QStringLiteral("QX"), QStringLiteral("TAMBRIX"));  // manufactured articles write a lot step
    struct Case { const char *depot, *ref, *quantity, *lot, *delivery, *message; };
    // Each row spoils one field and keeps the others valid, so the message can only come from that
    // field. A lot made of a blank counts as missing. The delivery of 16/04/2016 is one day after
    // the day of entry seen in dat_cre, 15/04/2016.
    const Case cases[] = {
        {"999", "GEN-ROT-35", "2", "L1", "28/03/2016", "Ce dépôt ne correspond pas à un dépôt client - la création est annulée"},
        {"102", "GEN-ROT-35", "2", "L1", "28/03/2016", "plusieurs clients ont ce n° de dépôt - la créatioon est annulée"},
        {"104", "GEN-ROT-35", "2", "L1", "28/03/2016", "La base des produits de la zone PEV est introuvable - la création est annulée"},
        {"001", "GEN-ROT-35", "2.5", "L1", "28/03/2016", "Quantité incorrecte"},
        {"001", "GEN-ROT-35", "0", "L1", "28/03/2016", "Quantité incorrecte"},
        {"001", "GEN-ROT-35", "2", " ", "28/03/2016", "Le N° LOT est obligatoire en saisie"},
        {"001", "GEN-ROT-35", "2", "L1", "16/04/2016", "date livraison invalide"},
        {"001", "NOPE", "2", "L1", "28/03/2016", "Cet article n'existe pas"},
    };
    const auto m = mondrel();
    for (const Case& c : cases) {
        auto e = entry();
        e.reference = QString::fromLatin1(c.ref);
        // Type F under this company is the combination that writes a lot step when an entry
        // succeeds; without it the count of zero steps below would prove nothing.
        e.type = QStringLiteral("F");
        e.sterile = QStringLiteral("N");
        e.depot = QString::fromLatin1(c.depot);
        e.quantity = QString::fromLatin1(c.quantity);
        e.lot = QString::fromLatin1(c.lot);
        e.deliveryDate = QString::fromUtf8(c.delivery);
        const auto r = products::entree_stock(m, context(QStringLiteral("O")), e);
        EXPECT_FALSE(r.ok) << c.depot;
        // The expected messages hold accented letters as UTF-8, which fromLatin1 would garble.
        // They are compared in full, so any change of wording in the product must be made here
        // too.
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    }
    // Counted once after all the cases: a single write by any of them, in the master, the zone,
    // the lot steps or the stock, shows here.
    EXPECT_EQ(units(m), 0);
    EXPECT_EQ(units(zone(QStringLiteral("KOD"))), 0);
    EXPECT_EQ(lotSteps(), 0);
    EXPECT_EQ(stock(QStringLiteral("GEN-ROT-35")), 5);
}

TEST_F(StockFixture, TambrixManufacturedArticleGetsOneLotStepPerEntry) {
    company(QStringLiteral("QX"), QStringLiteral("TAMBRIX"));
    if (!mondrel().hasTable(QStringLiteral("strsuivilot"))) GTEST_SKIP() << "lot status table not declared yet";
    auto e = entry(2);
    e.reference = QStringLiteral("GEN-ROT-35");
    e.type = QStringLiteral("F");
    e.sterile = QStringLiteral("N");
    e.depot = QStringLiteral("LIB");
    const auto m = mondrel();
    ASSERT_TRUE(products::entree_stock(m, context(), e).ok);
    ASSERT_TRUE(products::entree_stock(m, context(), e).ok);
    // The steps follow the entries and not the units: two entries of two units give two steps, not
    // four.
    EXPECT_EQ(lotSteps(), 2);
    // Units entered in the first test stand at 00 in both fields. Here two of the four units stand
    // at 02, as many as there are lot steps.
    EXPECT_EQ(m.scalar(QStringLiteral("select count(*) from strproduit where etat_chrono = '02' and etat_num = '02'")).toInt(), 2);
    // The company keeps the supplier's purchase price of the reference.
    EXPECT_DOUBLE_EQ(inst_->open(QStringLiteral("fouach.mdb"))
                         .scalar(QStringLiteral("select fouach_pa from strfouach where fouach_ref = 'GEN-ROT-35' and fouach_fou = '000001'"))
                         .toDouble(),
                     412.5);
}

}  // namespace
}  // namespace kv::test::stock
