// The moves of units between the main and the zone databases (tool 00), the planned delivery
// dates (tool 40) and the merge of the DUQ snapshot.
#include "tests/tools/tools_fixture.h"

#include "data/unit_moves.h"
#include "tests/support/progress_record.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>

namespace kv::test::tools_fixture {
namespace {

using ui::Answer;

class ZoneTools : public ToolsFixture {
protected:
    // One unit of the main database moved into a zone file, as an earlier run or another
    // workstation left it there.
    void moveOne(const QString& number, const QString& zone) {
        const db::Database m = mondrel();
        const qint64 row = m.scalar("select rowid from strproduit where imm_art = ?", {number}).toLongLong();
        data::move_units(m, m.path(), zonePath(zone), {{"rowid", row}});
    }
    // A copy of a unit of the main database in a zone file, left by an interrupted move.
    void copyOne(const QString& number, const QString& zone) {
        const db::Database m = mondrel();
        db::Attached z(m, zonePath(zone), "z");
        QStringList cols;
        for (const QString& f : data::moved_unit_fields()) cols << f;
        m.execute(QStringLiteral("insert into z.strproduit (%1) select %1 from strproduit where imm_art = ?").arg(cols.join(",")),
                  {number});
    }
    void expectIn(const QStringList& numbers, const QString& file) {
        for (const QString& n : numbers) EXPECT_EQ(whereIs(n), QStringList{file}) << n.toStdString();
    }
};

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
    copyOne(dep101.at(0), "KOD");    // already at the destination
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
    EXPECT_EQ(messages->texts().at(1), "Ok Termine - il y a eu 6 de produits déplacés\n"
                                       "Les dépôts 001/002 des clients 000003 restent dans la base principale.");
    expectIn(dep101 + pev101, "produit_KOD.mdb");
    expectIn(main001, "mondrel.mdb");
    expectIn(dep102, "mondrel.mdb");
    EXPECT_EQ(units("produit_KOD.mdb"), 5);
    EXPECT_EQ(units("mondrel.mdb") + units("produit_KOD.mdb") + units("produit_PEV.mdb"), all.size());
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
    EXPECT_EQ(messages->last(), "Ok Termine - il y a eu 3 de produits déplacés");
    expectIn(dep103 + main001, "mondrel.mdb");

    // ZOT: a zone of the list without clients nor a place in the fixed list.
    data::create_database(zonePath("ZOT"), *data::registry().database("produit_zone.mdb")).close();
    messages->clear();
    messages->answer(Answer::Yes);
    w = openTool("00");
    pick(w, "Combo2", "ZOT # ZONE SANS CLIENT");
    click(w, "cmdval00");
    settle();
    EXPECT_EQ(messages->last(), "Ok Termine - il y a eu 0 de produits déplacés");
    EXPECT_TRUE(closed());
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
    auto check = [&] {
        const int inMain = units("mondrel.mdb"), inKod = units("produit_KOD.mdb");
        ASSERT_EQ(inMain + inKod, kUnits);
        ASSERT_TRUE(inMain == kUnits || inKod == kUnits) << inMain << " " << inKod;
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
    EXPECT_EQ(messages->last(), "Ok Termine - ");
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
    s.close();
    const qint64 snapshotCounter = db::file_change_counter(snapshot);
    messages->answer(Answer::Ok);
    messages->answer(Answer::Yes);
    tools::mnu_duq(nullptr);
    ASSERT_EQ(messages->texts().size(), 2);
    EXPECT_EQ(messages->texts().at(0), "2");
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
    // Twice: nothing more to add, nothing asked, and said.
    messages->clear();
    tools::mnu_duq(nullptr);
    EXPECT_EQ(messages->texts(), QStringList{"Aucun produit de produit_duq_hier.mdb (bons 540939 à 540960) n'est à ajouter à la "
                                             "base produit_DUQ.mdb : rien n'a été modifié."});
    EXPECT_EQ(units("produit_DUQ.mdb"), 3);
    EXPECT_EQ(z.scalar("select count(distinct imm_art) from strproduit").toInt(), 3);
    EXPECT_EQ(db::file_change_counter(snapshot), snapshotCounter);
}

// The zone move counts the zone's clients and the return of the main depot; the planned dates
// count the databases, one statement each. Their end message comes once the window is closed.
TEST_F(ZoneTools, MovesAndDatesCountTheirClientsOrTheirDatabases) {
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
    // Zone KOD: clients 000001 and 000003, then depot 001 back; the main and the seven zone
    // databases of the list.
    for (const Case& c : {Case{"00", "Déplacement des produits", 3, "Ok Termine - il y a eu 2 de produits déplacés\n"
                                                                     "Les dépôts 001/002 des clients 000003 restent dans "
                                                                     "la base principale."},
                          Case{"40", "Mise à jour des dates de livraison prévue", 8, "Ok Termine - "}}) {
        SCOPED_TRACE(c.tool);
        messages->clear();
        ProgressRecord progress;
        messages->answer(Answer::Yes);
        tools::QV_outils* w = openTool(QString::fromLatin1(c.tool));
        click(w, QStringLiteral("cmdval") + QString::fromLatin1(c.tool));
        settle();
        EXPECT_EQ(progress.windows(), QStringList{QStringLiteral("%1 0..%2/%2").arg(QString::fromUtf8(c.title)).arg(c.total)});
        EXPECT_EQ(messages->last(), QString::fromUtf8(c.end));
        EXPECT_EQ(progress.behind(), QStringList{});
        EXPECT_TRUE(closed());
        if (window) delete window.data();
    }
}

}  // namespace
}  // namespace kv::test::tools_fixture
