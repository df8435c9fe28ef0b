// The traceability and stock pages of the article card, driven as the operator does.
#include "tests/products/trace_fixture.h"

#include "master/artges_trac.h"
#include "platform/ui/dateedit.h"
#include "shell/window_registry.h"

namespace kv::test::trace {
namespace {

const QStringList kSummary{"lot", "ste", "dep", "qte_001", "qte_n", "qte_l", "qte_o"};
const QStringList kDetail{"lot", "ste", "ste_tri", "dep", "qte_001", "qte_n", "qte_l", "qte_o"};
const QStringList kDocs{"num_cde", "dat_cde", "num_liv", "dat_liv", "num_bt", "num_bl", "num_fa", "dat_vte", "tri_vte"};

TEST(TraceKeys, SortKeyAndInvoiceBox) {
    const std::pair<const char*, const char*> keys[] = {
        {"12/05/2020", "20200512"}, {"ab", "abab"}, {"", ""}, {"15/03/2020", "20200315"}};
    for (auto [text, key] : keys) EXPECT_EQ(master::trac::sort_key(QString::fromLatin1(text)), QString::fromLatin1(key)) << text;
    const std::pair<const char*, const char*> boxes[] = {{"12", "000012"}, {"0", "000000"}, {"", ""}, {"F12", "F12"}};
    for (auto [typed, shown] : boxes)
        EXPECT_EQ(master::trac::invoice_box_text(QString::fromLatin1(typed)), QString::fromLatin1(shown)) << typed;
}

// A user who does not work by zone: the main database, every zone database and the archive,
// each row marked with the file it comes from.
TEST_F(TraceTest, SummaryOfTheMainOfficeKeepsEachFileApartAndDrillsDown) {
    scene();
    open();
    ASSERT_TRUE(shown("Frame01"));
    press("cmdtrac");
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().texts().join(" / ").toStdString();
    ASSERT_TRUE(shown("Frame02"));
    EXPECT_FALSE(shown("Frame01"));
    EXPECT_TRUE(shown("DBGrid13"));
    EXPECT_FALSE(shown("DBGrid14"));
    // Each grid of the page reads its caption above it, shown with it.
    EXPECT_TRUE(shown("DBGrid13_caption"));
    EXPECT_EQ(c<QLabel>("DBGrid13_caption")->text(), "Récapitulatif par N° lot + N° Stérilisation");
    EXPECT_FALSE(shown("DBGrid14_caption"));
    EXPECT_EQ(c<QGroupBox>("Frame02")->title(), "Tracabilité de la référence : " + kRef + " COTYLE D52");
    // The zones' clinics' units are found too; the archived unit without a document date is
    // left out.
    EXPECT_EQ(rows("DBGrid13", kSummary),
              QStringList({"L1|12/05/2020|000|4|2|1|2", "L1|12/05/2020|HIS|0|0|0|1", "L1|12/05/2020|KOD|0|2|0|0",
                           "L1|12/05/2020|PEV|0|1|0|0", "L2||000|2|0|0|0", "L2|01/01/2021|000|1|0|0|0"}));

    // Lot detail: main depots 001 and 014, the archive's 014 beside it, the zones' depots.
    activate("DBGrid13", "lot", "L1");
    ASSERT_TRUE(shown("DBGrid14"));
    EXPECT_TRUE(shown("DBGrid14_caption"));
    EXPECT_EQ(c<QLabel>("DBGrid14_caption")->text(), "Détail d'un N° Lot + N° Stérilisation");
    EXPECT_EQ(rows("DBGrid13", {"lot"}).size(), 4) << "the summary keeps the chosen lot only";
    EXPECT_EQ(rows("DBGrid14", kDetail),
              QStringList({"L1|12/05/2020|20200512|001|4|0|0|0", "L1|12/05/2020|20200512|014|0|2|1|2",
                           "L1|12/05/2020|20200512|014|0|0|0|2", "L1|12/05/2020|20200512|101|0|2|0|0",
                           "L1|12/05/2020|20200512|102|0|1|0|0"}))
        << "the detail counts the archived units whatever their date";

    // Documents of depot 014: the units of the main database and of the archive, by date.
    activate("DBGrid14", "dep", "014");
    ASSERT_TRUE(shown("DBGrid15"));
    EXPECT_EQ(rows("DBGrid14", {"dep"}), QStringList({"014", "014"}));
    const QStringList docs = rows("DBGrid15", kDocs);
    ASSERT_EQ(docs.size(), 7) << docs.join("\n").toStdString();
    // The two units without a date come first; the invoiced one keeps its note and invoice.
    EXPECT_TRUE(docs.mid(0, 2).contains("CF12|20/03/2020|BLF77|28/03/2020||000303|000779|-|-"));
    EXPECT_TRUE(docs.mid(0, 2).contains("CF12|20/03/2020|BLF77|28/03/2020||||-|-"));
    EXPECT_TRUE(docs.contains("CF12|20/03/2020|BLF77|28/03/2020|BT0001|||03/04/2020|20200403"));
    EXPECT_TRUE(docs.contains("CF12|20/03/2020|BLF77|28/03/2020||||10/04/2020|20200410")) << "L without note";
    EXPECT_TRUE(docs.contains("CF12|20/03/2020|BLF77|28/03/2020||000300|000777|15/05/2020|20200515"));
    EXPECT_EQ(docs.count("CF12|20/03/2020|BLF77|28/03/2020||000302|000777|15/05/2020|20200515"), 1)
        << "the archived unit";

    // A click on "N° Facture" orders by invoice; "Date liv" by its key.
    click_header(grid("DBGrid15"), 6);
    EXPECT_EQ(rows("DBGrid15", {"num_fa"}).back(), "000779");
    // A double click on a document changes nothing.
    double_click_cell(grid("DBGrid15"), 0, 0);
    EXPECT_TRUE(shown("DBGrid15"));

    // Return: documents -> detail -> summary (the request again) -> article.
    press("cmdretour");
    EXPECT_FALSE(shown("DBGrid15"));
    EXPECT_TRUE(shown("DBGrid14"));
    EXPECT_EQ(rows("DBGrid14", {"dep"}).size(), 5);
    press("cmdretour");
    EXPECT_FALSE(shown("DBGrid14"));
    EXPECT_EQ(rows("DBGrid13", {"lot"}).size(), 6);
    press("cmdretour");
    EXPECT_FALSE(shown("Frame02"));
    EXPECT_TRUE(shown("Frame01"));
}

TEST_F(TraceTest, NsRowListsOnlyUnitsWithoutSterilisationNumber) {
    scene();
    open();
    press("cmdtrac");
    activate("DBGrid13", "lot", "L2", "ste", "");
    EXPECT_EQ(rows("DBGrid14", kDetail), QStringList({"L2|ns|00000000|001|2|0|0|0"}));
    activate("DBGrid14", "ste", "ns");
    EXPECT_EQ(rows("DBGrid15", {"num_cde"}).size(), 2) << "the unit numbered 01/01/2021 is not one of them";
}

TEST_F(TraceTest, SortsDropTheRestrictionAndOrderByKeys) {
    scene();
    open();
    press("cmdtrac");
    activate("DBGrid13", "lot", "L1");
    click_header(grid("DBGrid13"), 1);  // "N° Stérilisation": by key, year first
    EXPECT_EQ(rows("DBGrid13", {"ste"}),
              QStringList({"", "12/05/2020", "12/05/2020", "12/05/2020", "12/05/2020", "01/01/2021"}));
    click_header(grid("DBGrid14"), 2);
    EXPECT_EQ(rows("DBGrid14", {"dep"}), QStringList({"001", "014", "014", "101", "102"}));
}

TEST_F(TraceTest, ZoneWideSummaryMarksEachDatabase) {
    scene();
    sign_in_by_zone();
    open();
    press("cmdtrac");
    EXPECT_EQ(rows("DBGrid13", kSummary),
              QStringList({"L1|12/05/2020|000|4|2|1|2", "L1|12/05/2020|HIS|0|0|0|1", "L1|12/05/2020|KOD|0|2|0|0",
                           "L1|12/05/2020|PEV|0|1|0|0", "L2||000|2|0|0|0", "L2|01/01/2021|000|1|0|0|0"}));
    activate("DBGrid13", "lot", "L1", "dep", "KOD");
    EXPECT_EQ(rows("DBGrid14", {"dep", "qte_n", "qte_o"}),
              QStringList({"001|0|0", "014|2|2", "014|0|2", "101|2|0", "102|1|0"}));
    activate("DBGrid14", "dep", "101");
    EXPECT_EQ(rows("DBGrid15", {"num_liv"}), QStringList({"BLF77", "BLF77"}));
}

TEST_F(TraceTest, MissingZoneDatabaseIsReportedAndLeavesTheTable) {
    scene();
    sign_in_by_zone();
    open();
    press("cmdtrac");
    ASSERT_EQ(work().scalar("select count(*) from tracabilite").toInt(), 6);
    press("cmdretour");
    QFile::remove(path("produit_MUX.mdb"));
    messages().clear();
    press("cmdtrac");
    ASSERT_FALSE(messages().texts().isEmpty());
    EXPECT_TRUE(messages().last().contains("L'erreur suivante s'est produite")) << messages().last().toStdString();
    EXPECT_EQ(work().scalar("select count(*) from tracabilite").toInt(), 6) << "nothing half rebuilt";
}

// For the main office a zone whose database is absent is passed over and named once; the
// other files are read.
TEST_F(TraceTest, TheMainOfficePassesOverAMissingZoneDatabaseAndNamesIt) {
    scene();
    QFile::remove(path("produit_MUX.mdb"));
    open();
    press("cmdtrac");
    EXPECT_EQ(messages().texts(), QStringList{"Base absente : produit_MUX.mdb (zone MUX)."});
    EXPECT_EQ(rows("DBGrid13", {"lot", "dep"}),
              QStringList({"L1|000", "L1|HIS", "L1|KOD", "L1|PEV", "L2|000", "L2|000"}));
    activate("DBGrid13", "lot", "L1", "dep", "KOD");
    EXPECT_EQ(rows("DBGrid14", {"dep"}), QStringList({"001", "014", "014", "101", "102"}));
    activate("DBGrid14", "dep", "101");
    EXPECT_EQ(rows("DBGrid15", {"num_liv"}), QStringList({"BLF77", "BLF77"}));
}

TEST_F(TraceTest, UntrackedReferenceAndNothingFound) {
    scene();
    open(QStringLiteral("HAN-NST-01"));
    press("cmdtrac");
    EXPECT_EQ(messages().last(), "Cette référence n'est pas suivie");
    EXPECT_TRUE(shown("Frame01"));
    press("Cmdvisstk");
    EXPECT_EQ(messages().last(), "Cette référence n'est pas suivie");
}

TEST_F(TraceTest, ArchiveOnlyReferenceFromTheSelectionList) {
    const QStringList n = enter(1, QStringLiteral("014"), QStringLiteral("L9"), kSte);
    mark("mondrel.mdb", n[0], "O", QStringLiteral("000300"), QStringLiteral("000777"), QStringLiteral("15/05/2020"));
    archive(n[0]);
    // Traced by a reference typed in the selection list, lower case.
    mondrel().execute("delete from strarticle where art_ref = ?", {kRef});
    w_ = new master::QV_artges;
    w_->show();
    type_into(w_, "selref", kRef.toLower());
    ASSERT_TRUE(shown("cmdtrac_art_inconnu"));
    press("cmdtrac_art_inconnu");
    EXPECT_EQ(messages().texts(), QStringList({"aucun produit pour cette référence en ligne"}));
    EXPECT_EQ(rows("DBGrid13", kSummary), QStringList({"L9|12/05/2020|HIS|0|0|0|1"}));
}

TEST_F(TraceTest, CompanyZkOptionsFilterPeriodInvoiceAndDepot) {
    company(QStringLiteral("ZK"), QStringLiteral("ZK MEDICAL"));
    scene();
    open();
    press("cmdtrac");
    ASSERT_TRUE(shown("Frame16"));
    EXPECT_TRUE(messages().texts().isEmpty());
    EXPECT_FALSE(shown("Frame02"));

    // Last date before the first: refused, nothing rebuilt.
    type_into(w_, "Msktrac_deb", "01062020");
    type_into(w_, "Msktrac_fin", "01012020");
    press("cmdtrac_val");
    EXPECT_EQ(messages().last(), "date fin < date début");
    EXPECT_EQ(work().scalar("select count(*) from tracabilite").toInt(), 0);

    // Invoice 777: the box shows it on six digits; main and archive give their unit each.
    c<ui::DateEdit>("Msktrac_deb")->setText("__/__/____");
    c<ui::DateEdit>("Msktrac_fin")->setText("__/__/____");
    type_into(w_, "txttrac_fac", "777");
    press("cmdtrac_val");
    EXPECT_EQ(c<QLineEdit>("txttrac_fac")->text(), "000777");
    EXPECT_EQ(rows("DBGrid13", kSummary), QStringList({"L1|12/05/2020|000|0|0|0|1", "L1|12/05/2020|HIS|0|0|0|1"}));

    // Only the last date: main units dated up to it (and undated ones are out as well, the
    // zones' undated units with them).
    press("cmdretour");
    press("cmdtrac");
    type_into(w_, "Msktrac_fin", "10042020");
    type_into(w_, "txttrac_dep", "014");
    press("cmdtrac_val");
    EXPECT_EQ(rows("DBGrid13", kSummary), QStringList({"L1|12/05/2020|000|0|1|1|0"}));
}

TEST_F(TraceTest, StockViewSingleDatabaseAndZoneWide) {
    scene();
    open();
    press("Cmdvisstk");
    ASSERT_TRUE(shown("Frame03"));
    EXPECT_FALSE(shown("Frame01"));
    EXPECT_EQ(c<QLabel>("DBGrid7_caption")->text(), "Le Stock - Nbre produits : 10");
    EXPECT_EQ(rows("DBGrid7", {"lot_tri", "ste_tri", "tes_tri", "dep_tri", "qte_tri"}),
              QStringList({"L1|12/05/2020|A|001|1", "L1|12/05/2020|L|014|1", "L1|12/05/2020|N|001|3",
                           "L1|12/05/2020|N|014|2", "L2||N|001|2", "L2|01/01/2021|N|001|1"}));
    click_header(grid("DBGrid7"), 2);  // "Quantité": smallest first
    EXPECT_EQ(rows("DBGrid7", {"qte_tri"}).front(), "1");
    press("cmdsortir03");
    EXPECT_TRUE(shown("Frame01"));
    EXPECT_FALSE(shown("lbl_txtli1")) << "the designation label stays hidden";

    sign_in_by_zone();
    press("Cmdvisstk");
    EXPECT_EQ(c<QLabel>("DBGrid7_caption")->text(), "Le Stock - Nbre produits : 13");
    EXPECT_EQ(rows("DBGrid7", {"lot_tri", "tes_tri", "dep_tri", "qte_tri"}).filter("L1|N|").size(), 4)
        << "groups of each database kept apart";
}

TEST_F(TraceTest, StockViewWithoutUnitsAndTambrix) {
    company(QStringLiteral("KJ"), QStringLiteral("TAMBRIX"));
    enter(2, QStringLiteral("101"), QStringLiteral("L1"), kSte);
    sign_in_by_zone();
    open();
    press("Cmdvisstk");
    EXPECT_EQ(messages().last(), "aucun produit en stock pour cette référence") << "single database for TAMBRIX";
    EXPECT_TRUE(shown("Frame01"));
}

TEST_F(TraceTest, MovementsOnlyForUntrackedReferences) {
    open();
    press("Cmdvismvt");
    EXPECT_EQ(messages().last(), "Ce choix est réservé aux références non suivies");
    delete w_.data();
    WindowRegistry::instance().clearRequests();
    open(QStringLiteral("HAN-NST-01"));
    messages().clear();
    press("Cmdvismvt");
    EXPECT_TRUE(messages().texts().isEmpty());
    EXPECT_EQ(gv().ref_sel, "HAN-NST-01");
    EXPECT_TRUE(WindowRegistry::instance().requests().contains("QV_nsvges"));
}


TEST_F(TraceTest, SetApartUnitShowsNoDocumentNumber) {
    scene();
    open();
    press("cmdtrac");
    activate("DBGrid13", "lot", "L1");
    activate("DBGrid14", "dep", "001");
    // Three in stock without a note and one set apart whose note and invoice are not shown.
    EXPECT_EQ(rows("DBGrid15", {"num_bt", "num_bl", "num_fa"}), QStringList({"||", "||", "||", "||"}));
}

TEST_F(TraceTest, CompanyZkUserByZoneFiltersOnlyTheArchive) {
    company(QStringLiteral("ZK"), QStringLiteral("ZK MEDICAL"));
    scene();
    sign_in_by_zone();
    open();
    press("cmdtrac");
    ASSERT_TRUE(shown("Frame16"));
    // The period is not read (even reversed), the invoice filters the archive alone.
    type_into(w_, "Msktrac_deb", "01062020");
    type_into(w_, "Msktrac_fin", "01012020");
    type_into(w_, "txttrac_fac", "777");
    press("cmdtrac_val");
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().texts().join(" / ").toStdString();
    EXPECT_EQ(rows("DBGrid13", kSummary),
              QStringList({"L1|12/05/2020|000|4|2|1|2", "L1|12/05/2020|HIS|0|0|0|1", "L1|12/05/2020|KOD|0|2|0|0",
                           "L1|12/05/2020|PEV|0|1|0|0", "L2||000|2|0|0|0", "L2|01/01/2021|000|1|0|0|0"}));
}

TEST_F(TraceTest, ZoneWideStockWithoutUnitsKeepsTheCaption) {
    scene();
    sign_in_by_zone();
    open();
    press("Cmdvisstk");
    ASSERT_EQ(c<QLabel>("DBGrid7_caption")->text(), "Le Stock - Nbre produits : 13");
    press("cmdsortir03");
    for (const char* file : {"mondrel.mdb", "produit_KOD.mdb", "produit_PEV.mdb"})
        inst_->open(QString::fromLatin1(file)).execute("update strproduit set tes_vte = 'O'");
    press("Cmdvisstk");
    EXPECT_EQ(messages().last(), "aucun produit en stock");
    EXPECT_EQ(c<QLabel>("DBGrid7_caption")->text(), "Le Stock - Nbre produits : 13");
    EXPECT_TRUE(shown("Frame01"));
}

}  // namespace
}  // namespace kv::test::trace
