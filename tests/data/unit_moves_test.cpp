// Moves of tracked units between two product databases: one transaction over both files.
#include "data/schema.h"
#include "data/unit_moves.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using db::Database;

namespace {

class UnitMoves : public ::testing::Test {
protected:
    UnitMoves() {
        for (const char* name : {"mondrel.mdb", "produit_KOD.mdb", "produit_PEV.mdb"})
            data::create_database(path(name), *data::registry().database("produit_zone.mdb")).close();
    }
    QString path(const QString& name) const { return dir.path() + "/" + name; }

    void units(const QString& file, int from, int count, const QString& client, const QString& depot) {
        Database d = Database::open(path(file));
        d.beginTrans();
        for (int i = 0; i < count; ++i)
            d.execute("insert into strproduit (imm_art, pro_ann, ref_art, clt_dep, num_dep, tes_vte, lot_art, etat_chrono, "
                      "etat_num) values (?, '20', 'PTH-01', ?, ?, 'N', ?, '00', '00')",
                      {QStringLiteral("%1").arg(16030000 + from + i), client, depot, QStringLiteral("LOT%1").arg(from + i)});
        d.commitTrans();
    }
    int count(const QString& file) const {
        return Database::open(path(file)).scalar("select count(*) from strproduit").toInt();
    }
    // Units present in both files.
    int inBoth(const QString& a, const QString& b) const {
        Database d = Database::open(path(a));
        db::Attached other(d, path(b), "autre");
        return d.scalar("select count(*) from strproduit s join autre.strproduit o on o.imm_art = s.imm_art and "
                        "o.pro_ann is s.pro_ann")
            .toInt();
    }

    QTemporaryDir dir;
};

TEST_F(UnitMoves, TheUnitsOfTheClientAndOfItsDepotMoveWithEveryColumn) {
    units("produit_KOD.mdb", 1, 3, "000001", "");
    units("produit_KOD.mdb", 4, 2, "", "101");
    units("produit_KOD.mdb", 6, 2, "000002", "102");
    Database main = Database::open(path("mondrel.mdb"));
    const data::UnitSelection client{{"clt_dep", "000001"}, {"num_dep", "101"}};
    EXPECT_EQ(data::count_units(main, path("produit_KOD.mdb"), client), 5);
    const auto r = data::move_units(main, path("produit_KOD.mdb"), path("produit_PEV.mdb"), client);
    EXPECT_EQ(r.moved, 5);
    EXPECT_EQ(r.replaced, 0);
    EXPECT_EQ(count("produit_KOD.mdb"), 2);
    EXPECT_EQ(count("produit_PEV.mdb"), 5);
    EXPECT_EQ(Database::open(path("produit_PEV.mdb")).scalar("select lot_art from strproduit where imm_art = '16030004'").toString(),
              "LOT4");
    EXPECT_TRUE(main.attachedNames().isEmpty());  // the files are detached again
    // And back into the connection's own file.
    EXPECT_EQ(data::move_units(main, path("produit_PEV.mdb"), path("mondrel.mdb"), client).moved, 5);
    EXPECT_EQ(count("mondrel.mdb"), 5);
    // An empty depot matches nothing: only the client's own units are taken.
    EXPECT_EQ(data::count_units(main, path("mondrel.mdb"), {{"clt_dep", "000001"}, {"num_dep", ""}}), 3);
}

TEST_F(UnitMoves, AnotherUnitUnderTheSameNumberRefusesTheWholeMove) {
    units("produit_KOD.mdb", 1, 3, "000001", "101");
    units("produit_PEV.mdb", 2, 1, "000009", "109");
    Database main = Database::open(path("mondrel.mdb"));
    try {
        data::move_units(main, path("produit_KOD.mdb"), path("produit_PEV.mdb"), {{"clt_dep", "000001"}});
        ADD_FAILURE() << "no refusal";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::DuplicateKey);
        EXPECT_TRUE(e.text().contains("16030002")) << e.text().toStdString();
    }
    EXPECT_EQ(count("produit_KOD.mdb"), 3);
    EXPECT_EQ(count("produit_PEV.mdb"), 1);
}

// A copy at the destination in a later state of the unit (delivered there on a note) stays,
// and the source's row goes; a source in a later state gives its state to the copy. A unit
// that a third product file holds refuses the move. Nothing is doubled, nothing lost.
TEST_F(UnitMoves, TheLaterStateOfAUnitStaysWhicheverFileHoldsIt) {
    data::create_database(path("produit_TIR.mdb"), *data::registry().database("produit_zone.mdb")).close();
    units("produit_KOD.mdb", 1, 2, "", "101");
    units("produit_PEV.mdb", 1, 2, "", "101");
    Database pev = Database::open(path("produit_PEV.mdb"));
    pev.execute("update strproduit set tes_vte = 'L', num_vte = '000123', nbl_dep = '000123', clt_dep = '000009' where "
                "imm_art = '16030001'");
    Database kod = Database::open(path("produit_KOD.mdb"));
    kod.execute("update strproduit set tes_vte = 'O', num_vte = '000456' where imm_art = '16030002'");
    Database main = Database::open(path("mondrel.mdb"));
    const auto r = data::move_units(main, path("produit_KOD.mdb"), path("produit_PEV.mdb"), {{"num_dep", "101"}});
    EXPECT_EQ(r.moved, 2);
    EXPECT_EQ(r.replaced, 2);
    EXPECT_EQ(count("produit_KOD.mdb"), 0);
    EXPECT_EQ(count("produit_PEV.mdb"), 2);
    EXPECT_EQ(pev.scalar("select tes_vte || num_vte from strproduit where imm_art = '16030001'").toString(), "L000123");
    EXPECT_EQ(pev.scalar("select tes_vte || num_vte from strproduit where imm_art = '16030002'").toString(), "O000456");

    // The same unit in a third file: refused, named with the file, nothing written.
    units("produit_KOD.mdb", 5, 1, "", "105");
    units("produit_TIR.mdb", 5, 1, "", "105");
    try {
        data::move_units(main, path("produit_KOD.mdb"), path("produit_PEV.mdb"), {{"num_dep", "105"}});
        ADD_FAILURE() << "no refusal";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::DuplicateKey);
        EXPECT_TRUE(e.text().contains("16030005 (aussi dans produit_TIR.mdb)")) << e.text().toStdString();
    }
    EXPECT_EQ(count("produit_KOD.mdb"), 1);
    EXPECT_EQ(count("produit_PEV.mdb"), 2);
}

// A third file holding last year's unit of the same number does not hold this one: the move
// goes on; the same year there, with one unit of the move among many, refuses it, naming that
// unit alone.
TEST_F(UnitMoves, AThirdFileHoldsAUnitOnlyUnderItsOwnYear) {
    data::create_database(path("produit_TIR.mdb"), *data::registry().database("produit_zone.mdb")).close();
    units("produit_KOD.mdb", 1, 600, "", "101");
    units("produit_TIR.mdb", 7, 1, "", "101");
    Database tir = Database::open(path("produit_TIR.mdb"));
    tir.execute("update strproduit set pro_ann = '19' where imm_art = '16030007'");
    Database main = Database::open(path("mondrel.mdb"));
    EXPECT_EQ(data::move_units(main, path("produit_KOD.mdb"), path("produit_PEV.mdb"), {{"num_dep", "101"}}).moved, 600);
    EXPECT_EQ(count("produit_PEV.mdb"), 600);
    EXPECT_EQ(tir.scalar("select pro_ann from strproduit where imm_art = '16030007'").toString(), "19");

    tir.execute("update strproduit set pro_ann = '20', imm_art = '16030450' where imm_art = '16030007'");
    try {
        data::move_units(main, path("produit_PEV.mdb"), path("produit_KOD.mdb"), {{"num_dep", "101"}});
        ADD_FAILURE() << "no refusal";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::DuplicateKey);
        EXPECT_TRUE(e.text().contains("16030450 (aussi dans produit_TIR.mdb)")) << e.text().toStdString();
        EXPECT_FALSE(e.text().contains("16030007")) << e.text().toStdString();
    }
    EXPECT_EQ(count("produit_PEV.mdb"), 600);
    EXPECT_EQ(count("produit_KOD.mdb"), 0);
    EXPECT_EQ(count("produit_TIR.mdb"), 1);
}

TEST_F(UnitMoves, AttachingChecksItsNameAndFile) {
    Database main = Database::open(path("mondrel.mdb"));
    auto number = [&](const QString& file, const QString& name) {
        try {
            main.attach(file, name);
            main.detach(name);
            return 0;
        } catch (const db::DbError& e) {
            return e.number();
        }
    };
    EXPECT_EQ(number(path("absent.mdb"), "z"), db::err::FileNotFound);
    EXPECT_FALSE(QFileInfo::exists(path("absent.mdb")));
    EXPECT_EQ(number(path("produit_KOD.mdb"), "a b"), db::err::InvalidArgument);
    EXPECT_EQ(number(path("produit_KOD.mdb"), "main"), db::err::InvalidArgument);
    EXPECT_EQ(number(path("produit_KOD.mdb"), "z"), 0);
    main.beginTrans();
    EXPECT_EQ(number(path("produit_KOD.mdb"), "z"), db::err::InvalidArgument);
    main.rollback();
    // An attached file holds its lock marker while attached.
    {
        db::Attached a(main, path("produit_KOD.mdb"), "kod");
        EXPECT_TRUE(db::lock_marker_live(db::lock_marker_path(path("produit_KOD.mdb"))));
    }
    EXPECT_FALSE(db::lock_marker_live(db::lock_marker_path(path("produit_KOD.mdb"))));
}

// A workstation stopped at any moment of a move of 3,000 units leaves each unit in exactly
// one database: the move commits both files at once or not at all.
TEST_F(UnitMoves, AStopAtAnyMomentLeavesEveryUnitInExactlyOneDatabase) {
    const QString helper = QCoreApplication::applicationDirPath() + "/kv_unit_mover";
    ASSERT_TRUE(QFileInfo::exists(helper)) << helper.toStdString();
    constexpr int kUnits = 3000;
    units("produit_KOD.mdb", 0, kUnits, "000001", "101");
    QString from = "produit_KOD.mdb", to = "produit_PEV.mdb";
    const auto check = [&] {
        // The next open rolls back what a stop left half done.
        ASSERT_EQ(count(from) + count(to), kUnits);
        ASSERT_EQ(inBoth(from, to), 0);
        ASSERT_TRUE(count(from) == kUnits || count(to) == kUnits);
    };
    // A whole run first, to know how long one takes on this machine.
    QElapsedTimer clock;
    clock.start();
    {
        QProcess p;
        p.start(helper, {path("mondrel.mdb"), path(from), path(to), "000001", "101"});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    const int whole = static_cast<int>(clock.elapsed());
    std::swap(from, to);
    check();
    int stopped = 0;
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE(run);
        QProcess p;
        p.start(helper, {path("mondrel.mdb"), path(from), path(to), "000001", "101"});
        ASSERT_TRUE(p.waitForStarted());
        // Stops spread over the length of a run.
        const int delay = 1 + static_cast<int>(QRandomGenerator::global()->bounded(qMax(2, whole)));
        if (!p.waitForFinished(delay)) {
            p.kill();
            p.waitForFinished();
            ++stopped;
        } else {
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            std::swap(from, to);
        }
        check();
    }
    EXPECT_GT(stopped, 0);
}

}  // namespace

namespace {

// A move writes the 62 fields of a unit, in their order; a field of the table outside them
// takes the destination's default. Inside a caller's transaction the move rolls back with it.
TEST_F(UnitMoves, TheSixtyTwoFieldsMoveAndTheOthersTakeTheDestinationDefault) {
    ASSERT_EQ(data::moved_unit_fields().size(), 62);
    EXPECT_EQ(data::moved_unit_fields().front(), "imm_art");
    EXPECT_EQ(data::moved_unit_fields().back(), "num_cde_clt");
    units("produit_KOD.mdb", 1, 2, "000001", "101");
    Database kod = Database::open(path("produit_KOD.mdb"));
    kod.execute("update strproduit set pro_ean = '3700000000001', num_cde_clt = '000042', fac_datlp = '01/02/2026'");
    Database main = Database::open(path("mondrel.mdb"));
    EXPECT_EQ(data::move_units(main, path("produit_KOD.mdb"), path("produit_PEV.mdb"), {{"num_dep", "101"}}).moved, 2);
    Database pev = Database::open(path("produit_PEV.mdb"));
    EXPECT_EQ(pev.scalar("select count(*) from strproduit where num_cde_clt = '000042' and fac_datlp = '01/02/2026' "
                         "and pro_ean is null and lot_art like 'LOT%'")
                  .toInt(),
              2);

    // Within an outer transaction over attached files: rolled back with it.
    {
        db::Attached a(main, path("produit_PEV.mdb"), "pev");
        main.beginTrans();
        EXPECT_EQ(data::move_units_in(main, "pev", "main", {{"num_dep", "101"}}).moved, 2);
        EXPECT_EQ(main.scalar("select count(*) from strproduit").toInt(), 2);
        main.rollback();
    }
    EXPECT_EQ(count("produit_PEV.mdb"), 2);
    EXPECT_EQ(count("mondrel.mdb"), 0);
    EXPECT_EQ(data::move_units_in(main, "main", "main", {{"num_dep", "101"}}).moved, 0);
}

}  // namespace
