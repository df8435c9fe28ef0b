// The moves of units between the main and the zone databases (tool 00), the planned delivery
// dates (tool 40) and the merge of the DUQ snapshot.
#include "tests/tools/tools_fixture.h"

#include "data/unit_moves.h"
#include "data/zone_files.h"
#include "tests/support/commit_watch.h"
#include "tests/support/progress_record.h"
#include "tests/support/unit_census.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>

namespace kv::test::tools_fixture {
namespace {

using ui::Answer;

// The zone ZOT of the list has no database in this folder: the runs name it once at their end.
const QString kZotAbsent = QStringLiteral("\nBase absente : produit_ZOT.mdb (zone ZOT).");

class ZoneTools : public ToolsFixture {
protected:
    // The tools name their files from the data folder, never by the workstation's path.
    void TearDown() override {
        if (messages) expectNoMachinePath(messages->texts());
        ToolsFixture::TearDown();
    }
    void expectNoMachinePath(const QStringList& texts) const {
        const QString program = QDir::toNativeSeparators(QDir::cleanPath(inst->program()));
        for (const QString& t : texts) EXPECT_FALSE(t.contains(program)) << t.toStdString();
    }
    // One unit of the main database moved into a zone file, as an earlier run or another
    // workstation left it there.
    void moveOne(const QString& number, const QString& zone) {
        const db::Database m = mondrel();
        const qint64 row = m.scalar("select rowid from strproduit where imm_art = ?", {number}).toLongLong();
        data::move_units(m, m.path(), zonePath(zone), {{"rowid", row}});
    }
    // A copy of a unit of the main database in another product file (a zone's, the archive),
    // left by an interrupted move.
    void copyOne(const QString& number, const QString& file) {
        const db::Database m = mondrel();
        db::Attached z(m, file, "z");
        m.execute(QStringLiteral("insert into z.strproduit (%1) select %1 from strproduit where imm_art = ?")
                      .arg(data::moved_unit_fields().join(",")),
                  {number});
    }
    void expectIn(const QStringList& numbers, const QString& file) {
        for (const QString& n : numbers) EXPECT_EQ(whereIs(n), QStringList{file}) << n.toStdString();
    }
};

// A unit that stands in two source files of the move (the main database and another zone's)
// is refused from each of them: the end report names it once, with both reasons; the client
// on the main depot is named, its units stay.
TEST_F(ZoneTools, AUnitInTwoSourceFilesIsNamedOnceInTheReport) {
    const QStringList dep101 = enter(2, "101");
    setZone("000001", "KOD");
    copyOne(dep101.at(0), zonePath("PEV"));
    messages->answer(Answer::Yes);
    tools::QV_outils* w = openTool("00");
    click(w, "cmdval00");
    settle();
    const QString end = messages->last();
    EXPECT_EQ(end.count(dep101.at(0)), 1) << end.toStdString();
    EXPECT_TRUE(end.contains("  Produit " + dep101.at(0) + " (aussi dans produit_PEV.mdb, aussi dans mondrel.mdb) : non "
                             "déplacé, laissé tel quel\n"))
        << end.toStdString();
    EXPECT_EQ(whereIs(dep101.at(0)), (QStringList{"mondrel.mdb", "produit_PEV.mdb"}));
    expectIn({dep101.at(1)}, "produit_KOD.mdb");
}

TEST_F(ZoneTools, ZoneMoveGathersTheZonesDepotsAndReturnsTheMainDepot) {
    const QStringList main001 = enter(2, "001");
    const QStringList dep101 = enter(3, "101");
    const QStringList dep102 = enter(2, "102");
    setZone("000001", "PEV");
    const QStringList pev101 = enter(2, "101");  // entered while the client was in zone PEV
    setZone("000001", "KOD");
    setZone("000003", "KOD");  // a zone client whose depot is the main depot
    setZone("000002", "PEV");
    moveOne(main001.at(0), "KOD");   // a main-depot unit in the zone's file
    copyOne(dep101.at(0), zonePath("KOD"));  // already at the destination
    const QStringList all = main001 + dep101 + dep102 + pev101;

    // Cancelled at the confirmation: nothing moves.
    messages->answer(Answer::No);
    tools::QV_outils* w = openTool("00");
    auto* zones = find<QComboBox>(w, "Combo2");
    EXPECT_EQ(zones->count(), 4);
    EXPECT_EQ(zones->currentText(), "KOD # ZONE KOD");
    EXPECT_EQ(zones->itemText(3), "000 # aucune zone commerciale");
    click(w, "cmdval00");
    settle();
    EXPECT_FALSE(closed());
    EXPECT_EQ(whereIs(dep101.at(0)), (QStringList{"mondrel.mdb", "produit_KOD.mdb"}));
    EXPECT_EQ(whereIs(main001.at(0)), QStringList{"produit_KOD.mdb"});
    expectIn(pev101, "produit_PEV.mdb");
    delete window.data();

    messages->clear();
    messages->answer(Answer::Yes);
    w = openTool("00");
    click(w, "cmdval00");
    settle();
    EXPECT_TRUE(closed());
    ASSERT_EQ(messages->texts().size(), 2);
    EXPECT_TRUE(messages->texts().at(0).contains("produit_KOD.mdb"));
    expectNoMachinePath(messages->texts());
    // One end message: what moved in and out of each file, then the client passed over.
    EXPECT_EQ(messages->texts().at(1), "Ok Termine - il y a eu 6 de produits déplacés" + kZotAbsent +
                                           "\n\nLignes écrites :\n"
                                           "  strproduit (produit_KOD.mdb), produits entrés : 5\n"
                                           "  strproduit (mondrel.mdb), produits sortis : 3\n"
                                           "  strproduit (produit_PEV.mdb), produits sortis : 2\n"
                                           "  strproduit (mondrel.mdb), produits entrés : 1\n"
                                           "  strproduit (produit_KOD.mdb), produits sortis : 1\n"
                                           "\nLignes ignorées (1) :\n"
                                           "  Client 000003 : dépôt 001/002, ses produits restent dans la base principale\n"
                                           "\nVoulez-vous enregistrer la liste des lignes dans un fichier ?");
    expectIn(dep101 + pev101, "produit_KOD.mdb");
    expectIn(main001, "mondrel.mdb");
    expectIn(dep102, "mondrel.mdb");
    EXPECT_EQ(units("produit_KOD.mdb"), 5);
    EXPECT_EQ(units("mondrel.mdb") + units("produit_KOD.mdb") + units("produit_PEV.mdb"), all.size());
}

// The move is set-based over the zone's depots, each once: clients sharing a depot, a client
// of depot "000" and one of the main depot move nothing of their own; a unit already in the
// zone's file in a later state keeps it there; one whose copy disagrees, and one that a third
// file (the archive) holds, stay as they were in both places and are named. Every unit of every
// file is counted before and after.
// The units a client left in a depot of nobody (105) by an earlier depot change go with its
// zone, and so does a unit naming it in another client's depot (102): the unit is its own.
TEST_F(ZoneTools, ZoneMoveTakesTheUnitsAClientLeftInAFormerDepot) {
    const QStringList own = enter(1, "101");
    // Sold from depot 105 while it was the client's (the stock entry takes no unit into a depot
    // of nobody).
    const QStringList left = enter(2, "101");
    const QStringList other = enter(1, "102");
    for (const QString& n : left)
        mondrel().execute("update strproduit set num_dep = '105', clt_dep = '000001', tes_vte = 'O' where imm_art = ?", {n});
    for (const QString& n : other)
        mondrel().execute("update strproduit set clt_dep = '000001', tes_vte = 'O' where imm_art = ?", {n});
    setZone("000001", "KOD");
    const UnitCensus before = unit_census(data());
    messages->answer(Answer::Yes);
    tools::QV_outils* w = openTool("00");
    click(w, "cmdval00");
    settle();
    EXPECT_TRUE(closed());
    expectIn(own + left + other, "produit_KOD.mdb");
    const UnitCensus after = unit_census(data());
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after.doubled().isEmpty()) << after.doubled().join(',').toStdString();
}

TEST_F(ZoneTools, ZoneMoveOverTheZonesDepotsWithItsNeighbours) {
    const QStringList d101 = enter(6, "101");
    // A unit left without depot ("000" is no depot: nothing is entered there).
    const QStringList none = enter(1, "103");
    mondrel().execute("update strproduit set num_dep = '000' where imm_art = ?", {none.value(0)});
    const QStringList main001 = enter(2, "001");
    const QStringList d103 = enter(1, "103");
    setZone("000001", "PEV");
    setZone("000004", "PEV");
    const QStringList pev101 = enter(1, "101");  // entered while the client was in zone PEV
    const QStringList pev103 = enter(1, "103");
    const db::Database m = mondrel();
    m.execute("insert into strclient (clt_cod, clt_nom, clt_dep, clt_zone) values ('000006', 'CLIENT 000006', '105', 'KOD')");
    m.execute("insert into strclient (clt_cod, clt_nom, clt_dep, clt_zone) values ('000007', 'CLIENT 000007', '000', 'KOD')");
    setZone("000001", "KOD");
    setZone("000003", "KOD");  // the main depot
    setZone("000004", "000");
    // d101[1]: sold at another desk from the zone's file, its main row left behind.
    copyOne(d101.at(1), zonePath("KOD"));
    db("produit_KOD.mdb").execute("update strproduit set tes_vte = 'O', num_vte = '000123', clt_vte = '000001', "
                                  "dat_vte = '02/05/2016' where imm_art = ?",
                                  {d101.at(1)});
    // d101[2]: a copy that is not the same unit's state.
    copyOne(d101.at(2), zonePath("KOD"));
    db("produit_KOD.mdb").execute("update strproduit set lot_art = 'AUTRE' where imm_art = ?", {d101.at(2)});
    // d101[3]: the archive holds it too; d101[5] as well, and the zone's file in the same state.
    for (const int i : {3, 5}) copyOne(d101.at(i), data::archive_database_path(data()));
    copyOne(d101.at(5), zonePath("KOD"));
    moveOne(main001.at(0), "KOD");
    const UnitCensus before = unit_census(data());
    ASSERT_EQ(before.size(), d101.size() + none.size() + main001.size() + d103.size() + pev101.size() + pev103.size());
    const auto key = [&](const QString& number) {
        for (auto it = before.places.begin(); it != before.places.end(); ++it)
            if (it.key().endsWith(number)) return it.key();
        return QString();
    };

    messages->answer(Answer::Yes);
    tools::QV_outils* w = openTool("00");
    click(w, "cmdval00");
    settle();
    EXPECT_TRUE(closed());
    EXPECT_EQ(messages->last(),
              "Ok Termine - il y a eu 5 de produits déplacés" + kZotAbsent +
                  "\n\nLignes écrites :\n"
                  "  strproduit (produit_KOD.mdb), produits entrés : 4\n"
                  "  strproduit (mondrel.mdb), produits sortis : 3\n"
                  "  strproduit (produit_PEV.mdb), produits sortis : 1\n"
                  "  strproduit (mondrel.mdb), produits entrés : 1\n"
                  "  strproduit (produit_KOD.mdb), produits sortis : 1\n"
                  "\nLignes ignorées (4) :\n"
                  "  Client 000003 : dépôt 001/002, ses produits restent dans la base principale\n"
                  "  Produit " + d101.at(3) + " (aussi dans historic.mdb) : non déplacé, laissé tel quel\n"
                  "  Produit " + d101.at(5) + " (aussi dans historic.mdb) : non déplacé, laissé tel quel\n"
                  "  Produit " + d101.at(2) + " (autre état dans produit_KOD.mdb) : non déplacé, laissé tel quel\n"
                  "\nVoulez-vous enregistrer la liste des lignes dans un fichier ?");

    // Every unit where it was, but those of depot 101 gathered into KOD and depot 001 back.
    QMap<QString, QStringList> expected = before.places;
    for (const QString& n : {d101.at(0), d101.at(1), d101.at(4), pev101.at(0)}) expected[key(n)] = {"produit_KOD.mdb"};
    expected[key(main001.at(0))] = {"mondrel.mdb"};
    const UnitCensus after = unit_census(data());
    EXPECT_EQ(after.places, expected);
    EXPECT_EQ(after.places.value(key(d101.at(2))), (QStringList{"mondrel.mdb", "produit_KOD.mdb"}));
    EXPECT_EQ(after.places.value(key(d101.at(3))), (QStringList{"historic.mdb", "mondrel.mdb"}));
    EXPECT_EQ(after.places.value(key(d101.at(5))), (QStringList{"historic.mdb", "mondrel.mdb", "produit_KOD.mdb"}));
    EXPECT_EQ(after.places.value(key(none.at(0))), QStringList{"mondrel.mdb"});
    EXPECT_EQ(after.places.value(key(pev103.at(0))), QStringList{"produit_PEV.mdb"});
    // The later state stays; the disagreeing rows stay as they were.
    EXPECT_EQ(field("produit_KOD.mdb", "select tes_vte || num_vte from strproduit where imm_art = ?", {d101.at(1)}).toString(),
              "O000123");
    EXPECT_EQ(field("produit_KOD.mdb", "select lot_art from strproduit where imm_art = ?", {d101.at(2)}).toString(), "AUTRE");
    EXPECT_NE(field("mondrel.mdb", "select lot_art from strproduit where imm_art = ?", {d101.at(2)}).toString(), "AUTRE");
}

// A depot two clients of the zone hold (left from before a depot was one client's): its units
// that name no client are neither's and stay where they are, named in the end report; the
// units naming one of them go with the zone, and its confirmation awaiting invoicing that
// stands in the main files joins the zone's confirmations file.
TEST_F(ZoneTools, ZoneMoveLeavesTheUnitsOfNoClientOfASharedDepot) {
    const QStringList d101 = enter(3, "101");
    mondrel().execute("update strproduit set clt_dep = '000001', tes_vte = 'L' where imm_art = ?", {d101.at(0)});
    const db::Database m = mondrel();
    m.execute("insert into strclient (clt_cod, clt_nom, clt_dep, clt_zone) values ('000006', 'CLIENT 000006', '101', 'KOD')");
    setZone("000001", "KOD");
    data::create_database(QDir(data()).filePath("cdekstr_KOD.mdb"), *data::registry().database("cdekstr_zone.mdb")).close();
    db("cdekstr.mdb").execute("insert into strcdee (fac_aa, fac_no, fac_lg, fac_clt, fac_nclt, fac_cpt) values "
                              "('2026', '000031', 'ENT', '000001', '000001', 'N'), ('2026', '000032', 'ENT', '000002', "
                              "'000002', 'N')");
    db("cdekstr.mdb").execute("insert into strcdel (fac_aa, fac_no, fac_lg, fac_ref, fac_qte) values "
                              "('2026', '000031', '001', 'HAN-CUP-52', 1)");
    const UnitCensus before = unit_census(data());
    messages->answer(Answer::Yes);
    tools::QV_outils* w = openTool("00");
    const CommitWatch watch;
    click(w, "cmdval00");
    settle();
    // The units and the confirmation in one commit over the four files.
    const CommitWatch::Seen seen = watch.seen();
    ASSERT_EQ(seen.commits.size(), 1) << seen.journalsCreated.join(' ').toStdString();
    EXPECT_EQ(seen.commits.front().files, (QStringList{"cdekstr.mdb", "cdekstr_KOD.mdb", "mondrel.mdb", "produit_KOD.mdb"}));
    EXPECT_EQ(seen.commits.front().masterJournals, 1);
    EXPECT_TRUE(closed()) << messages->texts().join(" | ").toStdString();
    for (const QString& n : {d101.at(1), d101.at(2)})
        EXPECT_TRUE(messages->last().contains("  Produit " + n + " (dépôt 101, sans client) : dans un dépôt de plusieurs "
                                              "clients, il n'est à aucun d'eux : non déplacé"))
            << messages->last().toStdString();
    const UnitCensus after = unit_census(data());
    EXPECT_EQ(after.doubled(), QStringList());
    EXPECT_EQ(after.lostSince(before), QStringList());
    QStringList changed = after.changedSince(before);
    EXPECT_EQ(changed.size(), 1) << changed.join(" | ").toStdString();
    EXPECT_EQ(after.placeOf("20" + d101.at(0)), "produit_KOD.mdb");
    for (const QString& n : {d101.at(1), d101.at(2)}) EXPECT_EQ(after.placeOf("20" + n), "mondrel.mdb");
    EXPECT_EQ(after.statesChangedSince(before), QStringList());
    // The zone client's confirmation went with it; the other client's stayed.
    EXPECT_EQ(field("cdekstr_KOD.mdb", "select count(*) from strcdee where fac_no = '000031'").toInt(), 1);
    EXPECT_EQ(field("cdekstr_KOD.mdb", "select count(*) from strcdel where fac_no = '000031'").toInt(), 1);
    EXPECT_EQ(field("cdekstr.mdb", "select group_concat(fac_no) from strcdee").toString(), "000032");
    EXPECT_EQ(field("cdekstr.mdb", "select count(*) from strcdel where fac_no = '000031'").toInt(), 0);
}

// A zone database of an older layout lacks the newest field of the units: nothing moves, and
// the message names the file that lacks it.
TEST_F(ZoneTools, ZoneMoveNamesTheZoneFileOfAnOlderLayout) {
    const QStringList dep101 = enter(2, "101");
    setZone("000001", "KOD");
    db("produit_KOD.mdb").execute("alter table strproduit drop column num_cde_clt");
    messages->answer(Answer::Yes);
    tools::QV_outils* w = openTool("00");
    click(w, "cmdval00");
    settle();
    ASSERT_EQ(messages->texts().size(), 2) << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(messages->last(), "L'erreur suivante s'est produite:\r\n\r\nLa table des produits (produit_KOD.mdb) n'a pas la "
                                "colonne num_cde_clt : aucun produit n'a été copié.\r\nNuméro d'erreur: 3265");
    expectIn(dep101, "mondrel.mdb");
}

// The run for the clients without zone brings their units back from every zone file of the
// list, WYN included; a zone without clients moves nothing and ends normally.
TEST_F(ZoneTools, NoZoneRunAndZoneWithoutClients) {
    const QStringList dep103 = enter(3, "103");
    const QStringList main001 = enter(1, "001");
    moveOne(dep103.at(0), "WYN");
    moveOne(dep103.at(1), "DUQ");
    moveOne(main001.at(0), "TIR");
    messages->answer(Answer::Yes);
    tools::QV_outils* w = openTool("00");
    pick(w, "Combo2", "000 # aucune zone commerciale");
    click(w, "cmdval00");
    settle();
    // Client 000003, without zone, has the main depot: its units come back too.
    const QString end = messages->last();
    EXPECT_TRUE(end.startsWith("Ok Termine - il y a eu 3 de produits déplacés" + kZotAbsent +
                               "\n\nLignes écrites :\n  strproduit (mondrel.mdb), produits entrés : 3\n"))
        << end.toStdString();
    for (const char* from : {"WYN", "DUQ", "TIR"})
        EXPECT_TRUE(end.contains(QStringLiteral("  strproduit (produit_%1.mdb), produits sortis : 1").arg(from))) << from;
    expectIn(dep103 + main001, "mondrel.mdb");

    // ZOT: a zone of the list without clients nor a place in the fixed list.
    data::create_database(zonePath("ZOT"), *data::registry().database("produit_zone.mdb")).close();
    messages->clear();
    messages->answer(Answer::Yes);
    w = openTool("00");
    pick(w, "Combo2", "ZOT # ZONE SANS CLIENT");
    click(w, "cmdval00");
    settle();
    EXPECT_EQ(messages->last(), "Ok Termine - il y a eu 0 de produits déplacés\n\nLignes écrites :\n"
                                "  strproduit (produit_ZOT.mdb), produits entrés : 0");
    EXPECT_TRUE(closed());
}

// A zone of the list beyond the fixed one, once it has its database, is searched like the
// others: the run for the clients without zone brings a unit back from it, the planned dates
// reach its units, and nothing is named missing.
TEST_F(ZoneTools, AZoneAddedToTheListIsSearchedToo) {
    data::create_database(zonePath("ZOT"), *data::registry().database("produit_zone.mdb")).close();
    const QStringList dep103 = enter(2, "103", "CF12", "20/03/2016");
    moveOne(dep103.at(0), "ZOT");
    db("cdefou.mdb").execute("insert into strcdee (fac_aa, fac_no, fac_datc) values ('2016', 'CF12', '30/04/2016')");
    messages->answer(Answer::Yes);
    tools::QV_outils* w = openTool("40");
    click(w, "cmdval40");
    settle();
    EXPECT_TRUE(messages->last().startsWith("Ok Termine - \n\nLignes écrites :\n  strproduit (mondrel.mdb) : 1\n"))
        << messages->last().toStdString();
    EXPECT_TRUE(messages->last().endsWith("\n  strproduit (produit_ZOT.mdb) : 1")) << messages->last().toStdString();
    EXPECT_EQ(db("produit_ZOT.mdb").scalar("select dat_dlv from strproduit where imm_art = ?", {dep103.at(0)}).toString(),
              "30/04/2016");

    messages->clear();
    messages->answer(Answer::Yes);
    w = openTool("00");
    pick(w, "Combo2", "000 # aucune zone commerciale");
    click(w, "cmdval00");
    settle();
    EXPECT_EQ(messages->last(), "Ok Termine - il y a eu 1 de produits déplacés\n\nLignes écrites :\n"
                                "  strproduit (mondrel.mdb), produits entrés : 1\n"
                                "  strproduit (produit_ZOT.mdb), produits sortis : 1");
    expectIn(dep103, "mondrel.mdb");
    EXPECT_EQ(units("produit_ZOT.mdb"), 0);
}

// A typed zone is taken only when it is a zone of the list: nothing else names a file.
TEST_F(ZoneTools, TypedZoneOutsideTheListIsRefused) {
    enter(2, "101");
    setZone("000001", "KOD");
    tools::QV_outils* w = openTool("00");
    for (const char* typed : {"../x", "WYN", "XYZ"}) {
        messages->clear();
        type_into(w, "Combo2", QString::fromLatin1(typed));
        click(w, "cmdval00");
        settle();
        ASSERT_EQ(messages->texts().size(), 1) << typed;
        EXPECT_TRUE(messages->last().contains("n'est pas une zone de la liste des zones")) << typed;
    }
    EXPECT_EQ(units("mondrel.mdb"), 2);
    EXPECT_FALSE(closed());
}

// A workstation stopped at any moment of a zone move of 3,000 units leaves every unit in
// exactly one database.
TEST_F(ZoneTools, AMoveKilledHalfWayLeavesEveryUnitInExactlyOneDatabase) {
    const QString helper = QCoreApplication::applicationDirPath() + "/kv_zone_mover";
    ASSERT_TRUE(QFileInfo::exists(helper)) << helper.toStdString();
    constexpr int kUnits = 3000;
    {
        const db::Database m = mondrel();
        db::in_transaction(m, [&] {
            for (int i = 0; i < kUnits; ++i)
                m.execute("insert into strproduit (imm_art, pro_ann, ref_art, num_dep, tes_vte, etat_chrono, etat_num) "
                          "values (?, '20', 'HAN-CUP-52', '101', 'N', '00', '00')",
                          {QStringLiteral("1603%1").arg(i, 4, 10, QLatin1Char('0'))});
        });
    }
    // The client's confirmations awaiting invoicing go with its units, in the same commit.
    constexpr int kConfirmations = 100;
    data::create_database(QDir(data()).filePath("cdekstr_KOD.mdb"), *data::registry().database("cdekstr_zone.mdb")).close();
    {
        const db::Database c = db("cdekstr.mdb");
        db::in_transaction(c, [&] {
            for (int i = 0; i < kConfirmations; ++i) {
                const QString no = QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
                c.execute("insert into strcdee (fac_aa, fac_no, fac_lg, fac_clt, fac_nclt, fac_cpt, fac_dep) values "
                          "('2026', ?, 'ENT', '000001', '000001', 'N', '101')",
                          {no});
                c.execute("insert into strcdel (fac_aa, fac_no, fac_lg, fac_ref, fac_qte) values ('2026', ?, '001', "
                          "'HAN-CUP-52', 1)",
                          {no});
            }
        });
    }
    const UnitCensus census = unit_census(data());
    const auto confirmations = [&](const QString& file) {
        return field(file, "select count(*) from strcdee where fac_nclt = '000001'").toInt();
    };
    auto check = [&] {
        const int inMain = units("mondrel.mdb"), inKod = units("produit_KOD.mdb");
        ASSERT_EQ(inMain + inKod, kUnits);
        ASSERT_TRUE(inMain == kUnits || inKod == kUnits) << inMain << " " << inKod;
        expect_one_unit_one_place(census, data());
        // Every confirmation stands where the units stand.
        EXPECT_EQ(confirmations(inKod == kUnits ? "cdekstr_KOD.mdb" : "cdekstr.mdb"), kConfirmations);
        EXPECT_EQ(confirmations(inKod == kUnits ? "cdekstr.mdb" : "cdekstr_KOD.mdb"), 0);
    };
    QString zone = "KOD";
    setZone("000001", zone);
    QElapsedTimer clock;
    clock.start();
    {
        QProcess p;
        p.start(helper, {data(), zone});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    const int whole = static_cast<int>(clock.elapsed());
    check();
    int stopped = 0;
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        // Back and forth: the client's zone says where the units go.
        zone = units("produit_KOD.mdb") == kUnits ? "000" : "KOD";
        setZone("000001", zone);
        QProcess p;
        p.start(helper, {data(), zone});
        ASSERT_TRUE(p.waitForStarted());
        const int delay = 1 + static_cast<int>(QRandomGenerator::global()->bounded(qMax(2, whole)));
        if (!p.waitForFinished(delay)) {
            p.kill();
            p.waitForFinished();
            ++stopped;
        } else {
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        }
        data::roll_back_interrupted_writes(data());
        check();
    }
    EXPECT_GT(stopped, 0);
}

// Tool 40: the units of the 2016 orders, in every product database, take the order's date; a
// unit of an order of another year under the same number is left alone.
TEST_F(ZoneTools, PlannedDatesFollowTheOrdersOf2016Only) {
    const QStringList main2016 = enter(2, "001", "CF12", "20/03/2016");
    const QStringList zone2016 = enter(1, "102", "CF12", "20/03/2016");
    const QStringList main2015 = enter(1, "001", "CF12", "20/03/2015");
    const QStringList other = enter(1, "001", "CF99", "20/03/2016");
    moveOne(zone2016.at(0), "WYN");
    const db::Database c = db("cdefou.mdb");
    c.execute("insert into strcdee (fac_aa, fac_no, fac_datc) values ('2016', 'CF12', '30/04/2016')");
    c.execute("insert into strcdee (fac_aa, fac_no, fac_datc) values ('2015', 'CF12', '01/01/2015')");
    c.execute("insert into strcdee (fac_aa, fac_no, fac_datc) values ('2016', 'CF99', '')");
    auto dates = [&](const QString& n) {
        const QString file = whereIs(n).value(0);
        db::Recordset r = db(file).openRecordset("select dat_dlv, tri_dlv from strproduit where imm_art = ?", {n});
        return QStringList{r.text("dat_dlv"), r.text("tri_dlv")};
    };
    const QStringList before = dates(main2015.at(0));
    messages->answer(Answer::No);
    tools::QV_outils* w = openTool("40");
    click(w, "cmdval40");
    settle();
    EXPECT_EQ(dates(main2016.at(0)), before);
    delete window.data();
    messages->clear();
    messages->answer(Answer::Yes);
    w = openTool("40");
    click(w, "cmdval40");
    settle();
    // Every database searched is named with the units it had written: the main database's
    // units of CF12 and CF99 (2016), the unit of WYN.
    const QString end = messages->last();
    EXPECT_TRUE(end.startsWith("Ok Termine - " + kZotAbsent + "\n\nLignes écrites :\n  strproduit (mondrel.mdb) : 3\n"))
        << end.toStdString();
    EXPECT_TRUE(end.contains("\n  strproduit (produit_WYN.mdb) : 1")) << end.toStdString();
    EXPECT_TRUE(end.contains("\n  strproduit (produit_KOD.mdb) : 0")) << end.toStdString();
    EXPECT_TRUE(closed());
    for (const QString& n : main2016 + zone2016) EXPECT_EQ(dates(n), (QStringList{"30/04/2016", "20160430"})) << n.toStdString();
    EXPECT_EQ(dates(main2015.at(0)), before);
    EXPECT_EQ(dates(other.at(0)), (QStringList{"", ""}));
}

// The DUQ merge run twice writes each unit once; bounds excluded; the snapshot untouched.
TEST_F(ZoneTools, DuqMergeTwiceWritesEachUnitOnce) {
    const QString snapshot = QDir(data()).filePath("produit_duq_hier.mdb");
    data::create_database(snapshot, *data::registry().database("produit_zone.mdb")).close();
    db::Database s = db::Database::open(snapshot);
    int i = 0;
    for (const char* bl : {"540938", "540939", "540950", "540960", "540961", "640950"})
        s.execute("insert into strproduit (imm_art, pro_ann, ref_art, nbl_dep, num_dep, tes_vte, etat_chrono, etat_num, "
                  "fac_datl, num_cde_clt, lot_art) values (?, '20', 'HAN-CUP-52', ?, '104', 'D', '01', '02', '01/01/2020', "
                  "'000042', 'L1')",
                  {QStringLiteral("1905%1").arg(++i, 4, 10, QLatin1Char('0')), QString::fromLatin1(bl)});
    // The unit of 540950 is already in the zone file.
    {
        db::Attached z(s, zonePath("DUQ"), "z");
        s.execute("insert into z.strproduit (imm_art, pro_ann, ref_art, nbl_dep, etat_chrono, etat_num) "
                  "select imm_art, pro_ann, ref_art, nbl_dep, etat_chrono, etat_num from strproduit where nbl_dep = '540950'");
    }
    // A unit of the snapshot that is back in the main database stands there: it is not added.
    const QString back = enter(1, "104").value(0);
    s.execute("insert into strproduit (imm_art, pro_ann, ref_art, nbl_dep, num_dep, tes_vte, etat_chrono, etat_num, lot_art) "
              "values (?, '20', 'HAN-CUP-52', '540945', '104', 'D', '01', '02', 'L1')",
              {back});
    s.close();
    const qint64 snapshotCounter = db::file_change_counter(snapshot);
    messages->answer(Answer::Ok);
    messages->answer(Answer::Yes);
    tools::mnu_duq(nullptr);
    ASSERT_EQ(messages->texts().size(), 3);
    EXPECT_TRUE(messages->texts().at(1).contains(back + " (aussi dans mondrel.mdb)")) << messages->texts().at(1).toStdString();
    EXPECT_EQ(messages->texts().at(0), "2");
    // The zone file's row of 540950 is not the snapshot's unit as it stood: it is named, not added.
    EXPECT_TRUE(messages->texts().at(1).contains("19050003 (autre état dans produit_DUQ.mdb)")) << messages->texts().at(1).toStdString();
    EXPECT_TRUE(messages->texts().at(2).startsWith("2 produits ajoutés à produit_DUQ.mdb.")) << messages->texts().at(2).toStdString();
    // The end counts the rows written and names the units left out.
    EXPECT_TRUE(messages->texts().at(2).contains("Lignes écrites :\n  strproduit (produit_DUQ.mdb) : 2\n"))
        << messages->texts().at(2).toStdString();
    EXPECT_TRUE(messages->texts().at(2).contains("Lignes ignorées (2) :\n")) << messages->texts().at(2).toStdString();
    EXPECT_TRUE(messages->texts().at(2).contains("\n  19050003 (autre état dans produit_DUQ.mdb)")) << messages->texts().at(2).toStdString();
    EXPECT_EQ(units("produit_DUQ.mdb"), 3);
    const db::Database z = db("produit_duq.mdb");
    db::Recordset r = z.openRecordset("select * from strproduit where nbl_dep = '540939'");
    ASSERT_FALSE(r.eof());
    EXPECT_EQ(r.text("num_dep"), "104");
    EXPECT_EQ(r.text("tes_vte"), "D");
    EXPECT_EQ(r.text("lot_art"), "L1");
    EXPECT_EQ(r.text("fac_datl"), "__/__/____");
    EXPECT_EQ(r.text("fac_datlp_tri"), "________");
    EXPECT_EQ(r.text("num_cde_clt"), "");
    EXPECT_FALSE(r.value("num_cde_clt").isNull());
    // Twice: nothing more to add, said so, nothing asked.
    messages->clear();
    tools::mnu_duq(nullptr);
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts().at(0).startsWith("Aucun produit de produit_duq_hier.mdb")) << messages->texts().at(0).toStdString();
    EXPECT_TRUE(messages->texts().at(0).contains("Lignes écrites :\n  strproduit (produit_DUQ.mdb) : 0")) << messages->texts().at(0).toStdString();
    EXPECT_EQ(units("produit_DUQ.mdb"), 3);
    EXPECT_EQ(z.scalar("select count(distinct imm_art) from strproduit").toInt(), 3);
    EXPECT_EQ(db::file_change_counter(snapshot), snapshotCounter);
}

// One unit to add and one left out: each count agrees with its noun.
TEST_F(ZoneTools, DuqMergeOfOneUnitSpeaksOfOne) {
    const QString snapshot = QDir(data()).filePath("produit_duq_hier.mdb");
    data::create_database(snapshot, *data::registry().database("produit_zone.mdb")).close();
    const QString back = enter(1, "104").value(0);  // back in the main database: not added
    db::Database s = db::Database::open(snapshot);
    const QStringList numbers{QStringLiteral("19050001"), back};
    for (const QString& n : numbers)
        s.execute("insert into strproduit (imm_art, pro_ann, ref_art, nbl_dep, num_dep, tes_vte, etat_chrono, etat_num, "
                  "lot_art) values (?, '20', 'HAN-CUP-52', '540940', '104', 'D', '01', '02', 'L1')",
                  {n});
    s.close();
    messages->answer(Answer::Ok);
    messages->answer(Answer::Yes);
    tools::mnu_duq(nullptr);
    ASSERT_EQ(messages->texts().size(), 3);
    EXPECT_EQ(messages->texts().at(0), "1");
    EXPECT_TRUE(messages->texts().at(1).startsWith("1 produit de produit_duq_hier.mdb (bons 540939 à 540960) va être ajouté "
                                                   "à la base produit_DUQ.mdb. Voulez-vous continuer ?\n1 produit n'est pas "
                                                   "ajouté (déjà dans une autre base, ou dans un autre état)."))
        << messages->texts().at(1).toStdString();
    EXPECT_TRUE(messages->texts().at(2).startsWith("1 produit ajouté à produit_DUQ.mdb.\n1 produit n'est pas ajouté"))
        << messages->texts().at(2).toStdString();
    EXPECT_EQ(units("produit_DUQ.mdb"), 1);
}

// The zone move counts its source files and the return of the main depot; the planned dates
// count the databases, one statement each. Their end message comes once the window is closed.
TEST_F(ZoneTools, MovesCountTheirSourceFilesAndDatesTheirDatabases) {
    enter(2, "101");
    enter(1, "001");
    setZone("000001", "KOD");
    setZone("000003", "KOD");
    db("cdefou.mdb").execute("insert into strcdee (fac_aa, fac_no, fac_datc) values ('2016', 'CF12', '30/04/2016')");
    struct Case {
        const char* tool;
        const char* title;
        int total;
        const char* end;
    };
    // Zone KOD: one count per source file (the main database and the six other zone databases
    // of the list), then depot 001 back; the planned dates: the main and the seven zone
    // databases of the list.
    for (const Case& c : {Case{"00", "Déplacement des produits", 8, "Ok Termine - il y a eu 2 de produits déplacés"},
                          Case{"40", "Mise à jour des dates de livraison prévue", 8, "Ok Termine - "}}) {
        SCOPED_TRACE(c.tool);
        messages->clear();
        ProgressRecord progress;
        messages->answer(Answer::Yes);
        tools::QV_outils* w = openTool(QString::fromLatin1(c.tool));
        click(w, QStringLiteral("cmdval") + QString::fromLatin1(c.tool));
        settle();
        EXPECT_EQ(progress.windows(), QStringList{QStringLiteral("%1 0..%2/%2").arg(QString::fromUtf8(c.title)).arg(c.total)});
        EXPECT_TRUE(messages->last().startsWith(QString::fromUtf8(c.end) + kZotAbsent + "\n\nLignes écrites :\n"))
            << messages->last().toStdString();
        EXPECT_EQ(progress.behind(), QStringList{});
        EXPECT_TRUE(closed());
        if (window) delete window.data();
    }
}

}  // namespace
}  // namespace kv::test::tools_fixture
