// The zone product move on the TAMBRIX fixture: units of the zones' client depots leave the
// main database for the zone databases, each unit ending in exactly one database with its
// fields as they were.

#include "integration/QV_integration.h"
#include "integration/zone_product_move.h"
#include "tests/integration/migration_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace kv::test::migration {
namespace {

const QString kEnd = QStringLiteral("fin de maintenance sur les produits/zone commerciale");
const QStringList kNoTva{QStringLiteral("tva_art")};
// The depot passed over on the fixture, as the end message lists it.
const QString kLeft = QStringLiteral("Lignes ignorées (1) :\n  Client 000012 (dépôt 001) : produits laissés dans mondrel.mdb "
                                     "(dépôt de la société ou dépôt vide)");
const QString kSave = QStringLiteral("\n\nVoulez-vous enregistrer la liste des lignes dans un fichier ?");

class ZoneMove : public MigrationFixture {
protected:
    void SetUp() override {
        MigrationFixture::SetUp();
        // Neighbours in the main stock 001: a unit given back by 000012 (whose card names
        // depot 001), and one that names 000010 (a client of depot 101).
        mondrel().execute(QStringLiteral("update strproduit set clt_dep = '000012' where rowid = (select min(rowid) from "
                                         "strproduit where num_dep = '001')"));
        mondrel().execute(QStringLiteral("update strproduit set clt_dep = '000010' where rowid = (select max(rowid) from "
                                         "strproduit where num_dep = '001')"));
    }
    integration::ZoneMoveResult run(ui::Answer confirmation = ui::Answer::Yes) {
        messages_->clear();
        messages_->answer(confirmation);
        return integration::move_zone_products({mondrel(), context()});
    }
    QStringList shown() const {
        QStringList t = messages_->texts();
        if (!t.isEmpty() && t.front().startsWith(QStringLiteral("Transfert des produits par zone"))) t.pop_front();
        return t;
    }
    QMap<QString, int> perDatabase(const UnitMap& units) const {
        QMap<QString, int> n;
        for (const auto& h : units) n[h.front().database] += 1;
        return n;
    }
    int inDepot(const QString& database, const QString& depot) const {
        const QString schema = database == QLatin1String("mondrel") ? QStringLiteral("main") : QStringLiteral("z_") + database;
        return count(QStringLiteral("select count(*) from %1.strproduit where num_dep = '%2'").arg(schema, depot));
    }
};

TEST_F(ZoneMove, EachZoneTakesItsClientsDepotsAndEveryUnitStaysWhole) {
    const UnitMap before = all_units(data(), kNoTva);
    ASSERT_EQ(before.size(), 60);
    const auto r = run();
    EXPECT_TRUE(r.ran);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.moved, 40);
    // One count per depot: the TIR clients hold depots 101 and 105 (empty); the KOD client of the main
    // depot and the PEV client without a depot move nothing; DUQ has no client; WYN is not a
    // zone of the move.
    // Then one end message: the units that entered each zone file and left the main one.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("TIR : 10 produits à transférer"), QStringLiteral("PEV : 10 produits à transférer"),
                                    QStringLiteral("LAZ : 10 produits à transférer"), QStringLiteral("MUX : 10 produits à transférer"),
                                    kEnd + QStringLiteral("\n\nLignes écrites :\n"
                                                          "  strproduit (produit_TIR.mdb), produits entrés : 10\n"
                                                          "  strproduit (mondrel.mdb), produits sortis : 40\n"
                                                          "  strproduit (produit_PEV.mdb), produits entrés : 10\n"
                                                          "  strproduit (produit_LAZ.mdb), produits entrés : 10\n"
                                                          "  strproduit (produit_MUX.mdb), produits entrés : 10\n\n") +
                                        kLeft + kSave}));
    const UnitMap after = all_units(data(), kNoTva);
    EXPECT_TRUE(not_in_exactly_one(after).isEmpty()) << not_in_exactly_one(after).join(',').toStdString();
    ASSERT_EQ(after.keys(), before.keys());
    for (const QString& n : after.keys()) EXPECT_EQ(after[n].front().fields, before[n].front().fields) << n.toStdString();
    EXPECT_EQ(perDatabase(after), (QMap<QString, int>{{"mondrel", 20}, {"TIR", 10}, {"PEV", 10}, {"LAZ", 10}, {"MUX", 10}}));
    EXPECT_EQ(inDepot("mondrel", "001"), 10);
    EXPECT_EQ(inDepot("mondrel", "103"), 10);
    EXPECT_EQ(inDepot("TIR", "101"), 10);
    EXPECT_EQ(inDepot("PEV", "104"), 10);
    // Sold, placed and in-stock units went alike, their state unchanged.
    EXPECT_EQ(count("select count(*) from z_TIR.strproduit where tes_vte = 'O'"), 5);

    // Straight after, a second run finds nothing more to move.
    const auto again = run();
    EXPECT_EQ(again.moved, 0);
    EXPECT_EQ(shown().back(), kEnd + QStringLiteral("\n\n") + kLeft + kSave);
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(all_units(data(), kNoTva).size(), 60);
    EXPECT_EQ(perDatabase(all_units(data(), kNoTva)), perDatabase(after));
}

// A client whose card names a company depot holds no consigned units: the end message names it
// only for units that name it (the unit it gave back to 001), never for the units another
// client bought from that depot.
TEST_F(ZoneMove, ACompanyDepotIsToldOnlyForTheClientsOwnUnits) {
    mondrel().execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_fam, clt_dep, clt_zone) values "
                                     "('000018', 'CLINIQUE 000018', '001', '000', 'LAZ')"));
    const QStringList sold = enter(QStringLiteral("ART-T1"), QStringLiteral("000"), 2);
    ASSERT_EQ(sold.size(), 2);
    for (const QString& n : sold)
        mondrel().execute(QStringLiteral("update strproduit set clt_dep = '000013', tes_vte = 'O' where imm_art = ?"), {n});
    const UnitMap before = all_units(data(), kNoTva);
    const auto r = run();
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.moved, 40);
    ASSERT_FALSE(shown().isEmpty());
    EXPECT_TRUE(shown().back().contains(kLeft)) << shown().back().toStdString();
    EXPECT_FALSE(shown().back().contains(QStringLiteral("000018"))) << shown().back().toStdString();
    const UnitMap after = all_units(data(), kNoTva);
    ASSERT_EQ(after.keys(), before.keys());
    for (const QString& n : sold) EXPECT_EQ(after[n].front().database, "mondrel") << n.toStdString();
}

// A client's units are also those it left in a former depot (991 is in the depot list and no
// client's; 103 is another client's own depot now): they go with it, as do those naming it in
// another client's depot. A unit naming it in the main stock (given back on a credit note) is
// nobody's and stays.
TEST_F(ZoneMove, TheUnitsAClientLeftInAFormerDepotGoWithIt) {
    const QStringList left = enter(QStringLiteral("ART-T1"), QStringLiteral("991"), 2);
    const QStringList elsewhere = enter(QStringLiteral("ART-T1"), QStringLiteral("103"), 1);
    const QStringList returned = enter(QStringLiteral("ART-T1"), QStringLiteral("001"), 1);
    ASSERT_EQ(left.size(), 2);
    ASSERT_EQ(elsewhere.size(), 1);
    ASSERT_EQ(returned.size(), 1);
    for (const QString& n : left + elsewhere + returned)
        mondrel().execute(QStringLiteral("update strproduit set clt_dep = '000013', tes_vte = 'O' where imm_art = ?"), {n});
    mondrel().execute(QStringLiteral("update strproduit set tes_vte = 'N', nbl_dep = 'AVOIR' where imm_art = ?"),
                      {returned.front()});
    const auto r = run();
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.moved, 43);
    EXPECT_EQ(shown().at(2), QStringLiteral("LAZ : 13 produits à transférer"));
    const UnitMap after = all_units(data(), kNoTva);
    EXPECT_TRUE(not_in_exactly_one(after).isEmpty()) << not_in_exactly_one(after).join(',').toStdString();
    for (const QString& n : left + elsewhere) EXPECT_EQ(after[n].front().database, "LAZ") << n.toStdString();
    for (const QString& n : returned) EXPECT_EQ(after[n].front().database, "mondrel") << n.toStdString();
}

// Two clients of one zone, each with units left in a former depot: each count
// told is its own (a unit naming a client is that client's wherever it stands), in the
// clients' order, and every one of them goes, also one naming a client in another client's
// depot.
TEST_F(ZoneMove, EachClientOfAZoneIsToldItsOwnUnitsWithThoseItLeft) {
    const QStringList leftBy10 = enter(QStringLiteral("ART-T1"), QStringLiteral("105"), 1);
    const QStringList leftBy11 = enter(QStringLiteral("ART-T2"), QStringLiteral("991"), 2);
    const QStringList elsewhere = enter(QStringLiteral("ART-T1"), QStringLiteral("103"), 1);
    ASSERT_EQ(leftBy10.size() + leftBy11.size() + elsewhere.size(), 4);
    for (const QString& n : leftBy10)
        mondrel().execute(QStringLiteral("update strproduit set clt_dep = '000010', tes_vte = 'O' where imm_art = ?"), {n});
    for (const QString& n : leftBy11 + elsewhere)
        mondrel().execute(QStringLiteral("update strproduit set clt_dep = '000011', tes_vte = 'O' where imm_art = ?"), {n});
    const QString of11 = mondrel().scalar(QStringLiteral("select min(imm_art) from strproduit where num_dep = '101'")).toString();
    mondrel().execute(QStringLiteral("update strproduit set clt_dep = '000011' where imm_art = ?"), {of11});
    const UnitMap before = all_units(data(), kNoTva);
    const auto r = run();
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.moved, 44);
    ASSERT_GE(shown().size(), 3);
    EXPECT_EQ(shown().mid(0, 3), (QStringList{QStringLiteral("TIR : 10 produits à transférer"),
                                             QStringLiteral("TIR : 4 produits à transférer"),
                                             QStringLiteral("PEV : 10 produits à transférer")}));
    const UnitMap after = all_units(data(), kNoTva);
    EXPECT_TRUE(not_in_exactly_one(after).isEmpty()) << not_in_exactly_one(after).join(',').toStdString();
    ASSERT_EQ(after.keys(), before.keys());
    for (const QString& n : leftBy10 + leftBy11 + elsewhere + QStringList{of11})
        EXPECT_EQ(after[n].front().database, "TIR") << n.toStdString();
    EXPECT_EQ(perDatabase(after).value("TIR"), 14);
}

TEST_F(ZoneMove, AUnitTheZoneAlreadyHoldsIsNotWrittenTwice) {
    // A copy left in TIR by an earlier run that was stopped between its add and its delete.
    const QString number = mondrel().scalar(QStringLiteral("select min(imm_art) from strproduit where num_dep = '101'")).toString();
    {
        db::Database m = mondrel();
        db::Attached tir(m, zonePath(QStringLiteral("TIR")), QStringLiteral("tir"));
        db::in_transaction(m, [&] {
            data::copy_units_in(m, QStringLiteral("main"), QStringLiteral("tir"), {QStringLiteral("imm_art = ?"), {number}},
                                integration::zone_move_fields());
        });
    }
    EXPECT_EQ(count("select count(*) from z_TIR.strproduit"), 1);
    run();
    EXPECT_EQ(count("select count(*) from z_TIR.strproduit"), 10);
    EXPECT_EQ(count(QStringLiteral("select count(*) from z_TIR.strproduit where imm_art = '%1'").arg(number)), 1);
    EXPECT_TRUE(not_in_exactly_one(all_units(data())).isEmpty());
}

TEST_F(ZoneMove, AMissingZoneDatabaseStopsTheRunAtThatZone) {
    ASSERT_TRUE(QFile::remove(zonePath(QStringLiteral("LAZ"))));
    const auto r = run();
    EXPECT_EQ(r.zonesDone, (QStringList{"TIR", "KOD", "PEV"}));
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(shown().back().startsWith(QStringLiteral("La base produit_LAZ.mdb est absente"))) << shown().back().toStdString();
    EXPECT_FALSE(shown().contains(kEnd));
    EXPECT_EQ(inDepot("mondrel", "102"), 10);  // LAZ
    EXPECT_EQ(inDepot("mondrel", "995"), 10);  // MUX, after it
    EXPECT_EQ(inDepot("TIR", "101"), 10);
    EXPECT_TRUE(not_in_exactly_one(all_units(data())).isEmpty());
}

TEST_F(ZoneMove, RefusedWithoutTheRightForAnotherCompanyOrWithoutConfirmation) {
    const UnitMap before = all_units(data());
    inst_->addProfile(QStringLiteral("VEND"));
    inst_->addAccount(QStringLiteral("vendeur"), QStringLiteral("secret"), QStringLiteral("VEND"));
    inst_->signIn(QStringLiteral("vendeur"));
    auto r = run();
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(messages_->texts(), QStringList{integration::msg::NoRight});

    inst_->signIn();
    gv().nom_ste = QStringLiteral("KESTRAN SAM");  // the folder holds another company's data
    r = run();
    EXPECT_FALSE(r.ran);
    ASSERT_EQ(messages_->texts().size(), 1);
    EXPECT_TRUE(messages_->last().contains(QStringLiteral("non de la société ouverte « KESTRAN SAM »")));

    inst_->signIn();
    r = run(ui::Answer::No);
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(messages_->texts().size(), 1);
    EXPECT_EQ(all_units(data()), before);
}

// The question, the stop at a missing zone database and the refusal of another company's
// data name the data folder from the installation, never by the workstation's full path.
TEST_F(ZoneMove, ItsMessagesNameTheDataFolderWithoutTheMachinePath) {
    const QString folder = QDir::toNativeSeparators(QStringLiteral("donnees/"));
    const QString program = QDir::toNativeSeparators(QDir::cleanPath(inst_->program()));
    run(ui::Answer::No);
    ASSERT_EQ(messages_->texts().size(), 1);
    const QString question = messages_->last();
    ASSERT_TRUE(QFile::remove(zonePath(QStringLiteral("LAZ"))));
    run();
    const QString missing = messages_->last();
    gv().nom_ste = QStringLiteral("KESTRAN SAM");
    run();
    const QString other = messages_->last();
    const std::pair<QString, QString> cases[] = {
        {question, QStringLiteral(".mdb, dans le dossier %1.\n").arg(folder)},
        {missing, QStringLiteral("La base produit_LAZ.mdb est absente du dossier %1 (ou la zone LAZ").arg(folder)},
        {other, QStringLiteral("La base mondrel.mdb du dossier %1 est celle de la société « TAMBRIX »").arg(folder)},
    };
    for (const auto& [text, part] : cases) {
        EXPECT_TRUE(text.contains(part)) << text.toStdString();
        EXPECT_FALSE(text.contains(program)) << text.toStdString();
    }
}

// Through the integration window: the counts of every zone are told first, then the units
// are moved under one progress window that counts them, gone before the closing messages. A
// run stopped by a missing zone database, then run again, counts only what is left.
TEST_F(ZoneMove, TheWindowCountsTheUnitsMovedAfterTheZonesCountsAndBeforeTheEnd) {
    const QString rerun = kEnd + QStringLiteral("\n\nLignes écrites :\n"
                                                "  strproduit (produit_LAZ.mdb), produits entrés : 10\n"
                                                "  strproduit (mondrel.mdb), produits sortis : 20\n"
                                                "  strproduit (produit_MUX.mdb), produits entrés : 10\n\n") +
                          kLeft + kSave;
    const QString missing = QStringLiteral("La base produit_LAZ.mdb est absente");
    struct Case {
        bool lazMissing;
        QString counts;
        QStringList shown;  // the message of a missing database by its start
    };
    const Case cases[] = {
        {true, QStringLiteral("Transfert des produits 0..20/20"),
         {QStringLiteral("TIR : 10 produits à transférer"), QStringLiteral("PEV : 10 produits à transférer"), missing}},
        {false, QStringLiteral("Transfert des produits 0..20/20"),
         {QStringLiteral("LAZ : 10 produits à transférer"), QStringLiteral("MUX : 10 produits à transférer"), rerun}},
        {false, QStringLiteral("Transfert des produits 0..0/0"), {kEnd + QStringLiteral("\n\n") + kLeft + kSave}},
    };
    ASSERT_TRUE(QFile::remove(zonePath(QStringLiteral("LAZ"))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counts.toStdString());
        if (!c.lazMissing && !QFileInfo::exists(zonePath(QStringLiteral("LAZ"))))
            data::create_database(zonePath(QStringLiteral("LAZ")), *data::registry().database(QStringLiteral("produit_zone.mdb")))
                .close();
        gv().typ_int = QStringLiteral("4");
        QPointer<QWidget> w = new integration::QV_integration;
        w->show();
        settle();
        messages_->clear();
        messages_->answer(ui::Answer::Yes);
        ProgressRecord log;
        click(w, "cmdvalide_integration");
        settle();
        EXPECT_EQ(log.windows(), QStringList{c.counts});
        QStringList t = shown();
        if (c.lazMissing && !t.isEmpty() && t.back().startsWith(missing)) t.back() = missing;
        EXPECT_EQ(t, c.shown);
        EXPECT_TRUE(log.behind().isEmpty()) << log.behind().join('|').toStdString();
        EXPECT_FALSE(ProgressRecord::window_open());
        ASSERT_TRUE(w);  // the window stays open
        w->close();
        settle();
    }
    EXPECT_EQ(inDepot("TIR", "101"), 10);
    EXPECT_EQ(inDepot("LAZ", "102"), 10);
    EXPECT_EQ(inDepot("MUX", "995"), 10);
    EXPECT_TRUE(not_in_exactly_one(all_units(data())).isEmpty());
}

// The zones after the fixed six: every other zone of list "Z" whose database exists is walked
// in the list's order (WYN, ZOT); one without its database is named in the end report. The
// count told for a zone is what leaves the main database: a unit another file holds already
// stays, is not counted and is named.
TEST_F(ZoneMove, EveryZoneOfTheListIsWalkedAndEachCountIsWhatMoves) {
    const auto m = mondrel();
    for (const char* z : {"WYN", "ZOT", "QQQ"})
        m.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('Z', ?, ?)"),
                  {QString::fromLatin1(z), QStringLiteral("ZONE ") + QString::fromLatin1(z)});
    for (const char* z : {"WYN", "ZOT"})
        data::create_database(zonePath(QString::fromLatin1(z)), *data::registry().database(QStringLiteral("produit_zone.mdb")))
            .close();
    // Units entered into depot 991 before the depot became a ZOT client's: in the main database.
    const QStringList ofZot = enter(QStringLiteral("ART-T1"), QStringLiteral("991"), 3);
    m.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_fam, clt_dep, clt_zone, clt_cpt, clt_bque, clt_rgt) "
                             "values ('000301', 'CLINIQUE OCCITANE', '001', '991', 'ZOT', '000301', '30004', '03')"));
    ASSERT_EQ(ofZot.size(), 3);
    ASSERT_EQ(inDepot("mondrel", "991"), 3);
    // A unit of the TIR depot that the PEV database holds already (left there by another run).
    const QString heldInPev = mondrel().scalar(QStringLiteral("select min(imm_art) from strproduit where num_dep = '101'")).toString();
    {
        db::Attached pev(m, zonePath(QStringLiteral("PEV")), QStringLiteral("pev"));
        db::in_transaction(m, [&] {
            data::copy_units_in(m, QStringLiteral("main"), QStringLiteral("pev"), {QStringLiteral("imm_art = ?"), {heldInPev}},
                                integration::zone_move_fields());
        });
    }
    const auto r = run();
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    const QStringList t = shown();
    ASSERT_GE(t.size(), 7);
    EXPECT_EQ(t.mid(0, 6), (QStringList{QStringLiteral("TIR : 9 produits à transférer"), QStringLiteral("PEV : 10 produits à transférer"),
                                        QStringLiteral("LAZ : 10 produits à transférer"), QStringLiteral("MUX : 10 produits à transférer"),
                                        QStringLiteral("WYN : 10 produits à transférer"), QStringLiteral("ZOT : 3 produits à transférer")}));
    EXPECT_EQ(r.moved, 9 + 10 + 10 + 10 + 10 + 3);
    EXPECT_TRUE(t.back().contains(QStringLiteral("strproduit (produit_WYN.mdb), produits entrés : 10"))) << t.back().toStdString();
    EXPECT_TRUE(t.back().contains(QStringLiteral("strproduit (produit_ZOT.mdb), produits entrés : 3"))) << t.back().toStdString();
    EXPECT_TRUE(t.back().contains(QStringLiteral("Base absente : produit_QQQ.mdb (zone QQQ)."))) << t.back().toStdString();
    EXPECT_TRUE(t.back().contains(QStringLiteral("Produit %1 (aussi dans produit_PEV.mdb) : resté dans mondrel.mdb").arg(heldInPev))) << t.back().toStdString();
    const auto inZone = [&](const char* zone, const char* depot) {
        return db::Database::open(zonePath(QString::fromLatin1(zone)))
            .scalar(QStringLiteral("select count(*) from strproduit where num_dep = ?"), {QString::fromLatin1(depot)})
            .toInt();
    };
    EXPECT_EQ(inZone("WYN", "103"), 10);
    EXPECT_EQ(inZone("ZOT", "991"), 3);
    EXPECT_EQ(inDepot("mondrel", "103"), 0);
    EXPECT_EQ(inDepot("mondrel", "001"), 10);
    EXPECT_EQ(count(QStringLiteral("select count(*) from main.strproduit where imm_art = '%1'").arg(heldInPev)), 1);
}

}  // namespace
}  // namespace kv::test::migration
