// One unit, one place: the runs that move units between the main database and the zone
// databases (the zone product move, the migration phases in any order) leave every unit in
// one file, keep the later of two states of a unit, and refuse a copy that disagrees. The
// census of every product file is taken before and after each run.

#include "integration/migration_phases.h"
#include "integration/zone_product_move.h"
#include "tests/integration/migration_fixture.h"
#include "tests/integration/run_context.h"
#include "tests/support/commit_watch.h"
#include "tests/support/entry_desk.h"
#include "tests/support/unit_census.h"

namespace kv::test::migration {
namespace {

class OnePlace : public MigrationFixture {
protected:
    integration::ZoneMoveResult zoneMove() {
        messages_->clear();
        messages_->answer(ui::Answer::Yes);
        return integration::move_zone_products({mondrel(), context()});
    }
    integration::MigrationOutcome phase(const QString& number) {
        messages_->clear();
        messages_->answer(ui::Answer::Yes);
        const integration::MigrationOutcome out = integration::run_migration_phase({mondrel(), context(), number});
        EXPECT_TRUE(out.ran) << number.toStdString() << ": " << out.error.toStdString();
        return out;
    }
    QString mainPath() const { return QDir(data()).filePath(QStringLiteral("mondrel.mdb")); }
    // A unit of the main database copied to a zone file as it stands (an earlier run's copy).
    void copyToZone(const QString& number, const QString& zone) {
        const data::UnitCopyResult c = data::copy_units(mondrel(), mainPath(), zonePath(zone),
                                                        {QStringLiteral("imm_art = ?"), {number}},
                                                        data::moved_unit_fields());
        ASSERT_EQ(c.copied, 1);
    }
    void sell(const QString& number, const QString& invoice) {
        mondrel().execute(QStringLiteral("update strproduit set tes_vte = 'O', num_vte = ?, clt_vte = '000014', dat_vte = "
                                         "'05/05/2016', tri_vte = '20160505' where imm_art = ?"),
                          {invoice, number});
    }
    QString field(const QString& schema, const QString& number, const QString& f) const {
        return sqlite_lines(data(), QStringLiteral("select %1 from %2.strproduit where imm_art = '%3'").arg(f, schema, number),
                            exchange())
            .value(0);
    }
    // The first unit in stock of a depot.
    QString inStock(const QString& depot) const {
        return sqlite_lines(data(), QStringLiteral("select imm_art from main.strproduit where num_dep = '%1' and tes_vte = 'N' "
                                                   "and ref_art = 'ART-T1' order by imm_art limit 1")
                                        .arg(depot))
            .value(0);
    }
    // The zone-code file the operator chose, and the run of kind "2" as its window starts it.
    QString zoneCodeFile(const QByteArray& text) const {
        const QString path = QDir(data()).filePath(QStringLiteral("zones.csv"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        return path;
    }
    static integration::RunContext zoneCodeRun(const db::Database& mondrel) { return signed_in_run(mondrel); }
};

// A sold unit whose unsold copy the zone held keeps its sale; a copy that disagrees (its lot
// corrected since) leaves both rows and is named; depot "000" is no client's depot.
TEST_F(OnePlace, TheZoneMoveKeepsTheLaterStateAndRefusesADisagreeingCopy) {
    const QString sold = inStock(QStringLiteral("104"));
    ASSERT_FALSE(sold.isEmpty());
    copyToZone(sold, QStringLiteral("PEV"));
    sell(sold, QStringLiteral("000010"));
    const QString changed = sqlite_lines(data(), "select imm_art from main.strproduit where num_dep = '104' and ref_art = "
                                                 "'ART-T2' order by imm_art limit 1")
                                .value(0);
    copyToZone(changed, QStringLiteral("PEV"));
    mondrel().execute(QStringLiteral("update strproduit set lot_art = 'LOT-CORRIGE' where imm_art = ?"), {changed});
    // A PEV client with depot "000", beside units of depot "000" sold to a client without zone.
    mondrel().execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_fam, clt_dep, clt_zone) values ('000006', "
                                     "'CLINIQUE SANS DEPOT', '003', '000', 'PEV')"));
    const QStringList noDepot = enter(QStringLiteral("ART-T1"), QStringLiteral("000"), 3);
    const UnitCensus before = unit_census(data());
    ASSERT_EQ(before.doubled().size(), 2);

    const integration::ZoneMoveResult r = zoneMove();
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.refusedUnits, QStringList{changed + " (autre état dans produit_PEV.mdb)"});
    // The end message counts the units that left the main database and names the one left there.
    const QString end = messages_->last();
    EXPECT_TRUE(end.contains(QStringLiteral("  strproduit (mondrel.mdb), produits sortis : %1\n").arg(r.moved))) << end.toStdString();
    EXPECT_TRUE(end.contains(QStringLiteral("\n  Produit ") + changed + " (autre état dans produit_PEV.mdb) : resté dans mondrel.mdb"))
        << end.toStdString();

    const UnitCensus after = unit_census(data());
    EXPECT_EQ(after.lostSince(before), QStringList());
    EXPECT_EQ(after.doubled(), QStringList{"20" + changed + " (mondrel.mdb, produit_PEV.mdb)"});
    EXPECT_EQ(after.placeOf("20" + sold), "produit_PEV.mdb");
    EXPECT_EQ(field("z_PEV", sold, "tes_vte"), "O");
    EXPECT_EQ(field("z_PEV", sold, "num_vte"), "000010");
    EXPECT_EQ(field("main", changed, "lot_art"), "LOT-CORRIGE");
    EXPECT_NE(field("z_PEV", changed, "lot_art"), "LOT-CORRIGE");
    for (const QString& n : noDepot) EXPECT_EQ(after.placeOf("20" + n), "mondrel.mdb") << n.toStdString();
}

// The phases may run in any order: each checks every product file before it writes, and a
// unit changed between a copy and the removal keeps its later state.
TEST_F(OnePlace, PhasesOutOfMenuOrderNeverDoubleNorLoseAUnit) {
    struct Order {
        const char* name;
        QStringList phases;
    };
    for (const Order& o : {Order{"1-3-8", {"1", "3", "8"}}, Order{"8-1-3-7", {"8", "1", "3", "7"}}}) {
        SCOPED_TRACE(o.name);
        SetUp();
        const UnitCensus before = unit_census(data());
        ASSERT_EQ(before.doubled(), QStringList());
        QStringList refused;
        for (const QString& p : o.phases) {
            const integration::MigrationOutcome out = phase(p);
            refused += out.refusedUnits;
        }
        // Phase 1's copies in PEV are not taken again into KOD by phase 3: named instead.
        EXPECT_FALSE(refused.isEmpty());
        for (const QString& r : refused) EXPECT_TRUE(r.contains("produit_PEV.mdb")) << r.toStdString();
        const UnitCensus after = unit_census(data());
        EXPECT_EQ(after.lostSince(before), QStringList());
        // What a copy phase leaves beside its source until a removal phase takes the source
        // away stands in the main database and one zone file, never in two zone files.
        for (const QString& d : after.doubled())
            EXPECT_TRUE(d.endsWith("(mondrel.mdb, produit_PEV.mdb)") || d.endsWith("(mondrel.mdb, produit_KOD.mdb)"))
                << d.toStdString();
        TearDown();
    }
}

TEST_F(OnePlace, AUnitSoldBetweenItsCopyAndTheRemovalKeepsItsSale) {
    const QString unit = inStock(QStringLiteral("102"));
    ASSERT_FALSE(unit.isEmpty());
    phase(QStringLiteral("3"));
    ASSERT_EQ(unit_census(data()).placeOf("20" + unit), "mondrel.mdb, produit_KOD.mdb");
    sell(unit, QStringLiteral("000011"));
    const UnitCensus before = unit_census(data());
    const integration::MigrationOutcome out = phase(QStringLiteral("8"));
    EXPECT_EQ(out.refusedUnits, QStringList());
    const UnitCensus after = unit_census(data());
    EXPECT_EQ(after.doubled(), QStringList());
    EXPECT_EQ(after.lostSince(before), QStringList());
    EXPECT_EQ(after.placeOf("20" + unit), "produit_KOD.mdb");
    EXPECT_EQ(field("z_KOD", unit, "tes_vte"), "O");
    EXPECT_EQ(field("z_KOD", unit, "num_vte"), "000011");
}

// Depot "000" is no depot: a migrated client that has it takes no unit of it.
TEST_F(OnePlace, PhasesTakeNothingThroughDepotZeroZeroZero) {
    mondrel().execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_fam, clt_dep, clt_zone, clt_cpt) values "
                                     "('000007', 'CLINIQUE SANS DEPOT', '001', '000', 'PEV', '000007')"));
    QStringList units = enter(QStringLiteral("ART-T2"), QStringLiteral("000"), 2);
    units += enter(QStringLiteral("ART-T1"), QStringLiteral("000"), 2);
    setState({units.at(1), units.at(3)}, QStringLiteral("O"));
    for (const char* p : {"1", "5", "6", "7"}) phase(QString::fromLatin1(p));
    const UnitCensus after = unit_census(data());
    for (const QString& n : units) EXPECT_EQ(after.placeOf("20" + n), "mondrel.mdb") << n.toStdString();
}

// A rerun of phase 1 after a new client finds each client by itself, not by its place in the
// order: the new client gets a code and a depot nobody holds, and nobody is written twice.
TEST_F(OnePlace, APhaseOneRerunAfterANewClientGivesItItsOwnCodeAndDepot) {
    phase(QStringLiteral("1"));
    const QStringList first = sqlite_lines(data(), "select clt_cod, clt_dep, clt_nom from xch.strclient order by rowid", exchange());
    mondrel().execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_fam, clt_dep, clt_zone, clt_cpt) values "
                                     "('000003', 'HOPITAL SAINT VINCENT', '001', '991', '000', '000003')"));
    const QStringList added = enter(QStringLiteral("ART-T1"), QStringLiteral("991"), 1);
    const UnitCensus before = unit_census(data());
    phase(QStringLiteral("1"));
    const QStringList second = sqlite_lines(data(), "select clt_cod, clt_dep, clt_nom from xch.strclient order by rowid", exchange());
    ASSERT_EQ(second.size(), first.size() + 1);
    EXPECT_EQ(second.mid(0, first.size()), first);  // the earlier clients as they were
    const QStringList mine = second.last().split('|');
    EXPECT_EQ(mine.value(2), "HOPITAL SAINT VINCENT");
    for (const QString& c : first) {
        EXPECT_NE(c.split('|').value(0), mine.value(0));
        EXPECT_NE(c.split('|').value(1), mine.value(1));
    }
    EXPECT_EQ(field("z_PEV", added.value(0), "clt_dep"), mine.value(0));
    EXPECT_EQ(field("z_PEV", added.value(0), "num_dep"), mine.value(1));
    EXPECT_EQ(unit_census(data()).lostSince(before), QStringList());
}

}  // namespace
}  // namespace kv::test::migration

namespace kv::test::migration {
namespace {

// The zone codes file: a zone outside list "Z" refuses the file; a client whose zone changes
// takes its units from the old zone's file to the new one's, in the run's transaction.
TEST_F(OnePlace, ZoneCodesMoveTheClientsUnitsAndRefuseAZoneOutsideTheList) {
    zoneMove();
    const UnitCensus before = unit_census(data());
    ASSERT_EQ(before.doubled(), QStringList());
    const int inPev = count("select count(*) from z_PEV.strproduit where num_dep = '104'");
    ASSERT_GT(inPev, 0);
    integration::RunContext c = zoneCodeRun(mondrel());
    c.filePath = zoneCodeFile("code;nom;3;4;5;zone\n14;CLINIQUE;;;;KOD\n13;CLINIQUE;;;;XYZ\n");
    const integration::RunResult refused = integration::run_integration(QStringLiteral("2"), c);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.indexOf("« XYZ » n'est pas une zone de la liste des zones"), -1) << refused.message.toStdString();
    EXPECT_EQ(count("select count(*) from z_PEV.strproduit where num_dep = '104'"), inPev);
    EXPECT_EQ(sqlite_lines(data(), "select clt_zone from strclient where clt_cod = '000014'").value(0), "PEV");

    c.filePath = zoneCodeFile("code;nom;3;4;5;zone\n14;CLINIQUE;;;;KOD\n");
    const integration::RunResult r = integration::run_integration(QStringLiteral("2"), c);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(sqlite_lines(data(), "select clt_zone from strclient where clt_cod = '000014'").value(0), "KOD");
    EXPECT_EQ(count("select count(*) from z_PEV.strproduit where num_dep = '104'"), 0);
    EXPECT_EQ(count("select count(*) from z_KOD.strproduit where num_dep = '104'"), inPev);
    expect_one_unit_one_place(before, data());
}

// The zone codes take each client's own units, as its card does: a client on depot "000"
// beside another client's units sold from depot "000" moves nothing; a client's units given
// back on a credit note stay in the main stock; the end report counts the units per file.
TEST_F(OnePlace, ZoneCodesMoveOnlyTheClientsOwnUnitsAndCountThemPerFile) {
    const auto m = mondrel();
    const auto addClient = [&](const QString& code, const QString& depot) {
        m.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_fam, clt_dep, clt_zone, clt_cpt, clt_bque, "
                                 "clt_rgt) values (?, ?, '001', ?, '000', ?, '30004', '03')"),
                  {code, QStringLiteral("CLINIQUE ") + code, depot, code});
    };
    addClient(QStringLiteral("000020"), QStringLiteral("000"));  // no depot
    addClient(QStringLiteral("000021"), QStringLiteral("000"));  // buys from the main stock
    addClient(QStringLiteral("000022"), QStringLiteral("991"));  // a depot of its own
    // Units sold to 000021 out of depot "000"; units of depot 991, two of them given back on a
    // credit note to the main stock with the client still named on them.
    const QStringList soldTo21 = enter(QStringLiteral("ART-T1"), QStringLiteral("001"), 3);
    for (const QString& n : soldTo21)
        m.execute(QStringLiteral("update strproduit set num_dep = '000', clt_dep = '000021', tes_vte = 'O', num_vte = "
                                 "'000777' where imm_art = ?"),
                  {n});
    const QStringList of22 = enter(QStringLiteral("ART-T2"), QStringLiteral("991"), 4);
    for (const QString& n : of22.mid(0, 2))
        m.execute(QStringLiteral("update strproduit set num_dep = '001', clt_dep = '000022', tes_vte = 'N', nbl_dep = "
                                 "'AVOIR' where imm_art = ?"),
                  {n});
    const auto key = [&](const QString& n) {
        return sqlite_lines(data(), QStringLiteral("select coalesce(pro_ann, '') || imm_art from strproduit where imm_art = '%1'")
                                        .arg(n))
            .value(0);
    };
    QMap<QString, QString> keyOf;
    for (const QString& n : soldTo21 + of22) keyOf.insert(n, key(n));
    const UnitCensus before = unit_census(data());
    integration::RunContext c = zoneCodeRun(m);
    c.filePath = zoneCodeFile("code;nom;3;4;5;zone\n20;CLINIQUE;;;;TIR\n22;CLINIQUE;;;;TIR\n");
    const integration::RunResult r = integration::run_integration(QStringLiteral("2"), c);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.written, (QList<QPair<QString, int>>{{QStringLiteral("strclient (mondrel.mdb)"), 2},
                                                    {QStringLiteral("strproduit (produit_TIR.mdb), produits entrés"), 2},
                                                    {QStringLiteral("strproduit (mondrel.mdb), produits sortis"), 2}}));
    expect_only_these_changed(before, data(), {keyOf[of22.at(2)], keyOf[of22.at(3)]});
    const UnitCensus after = unit_census(data());
    EXPECT_EQ(after.placeOf(keyOf[of22.at(2)]), QStringLiteral("produit_TIR.mdb"));
    for (const QString& n : soldTo21 + of22.mid(0, 2))
        EXPECT_EQ(after.placeOf(keyOf[n]), QStringLiteral("mondrel.mdb")) << n.toStdString();
}

// A client now on depot "000" still owns the units it left in its former depots: the zone codes
// move them with it, the sold one of its former depot 991 and the one naming it in another
// client's depot 102; the units of 102 naming no client are 000013's and stay.
TEST_F(OnePlace, ZoneCodesTakeTheUnitsAClientOnNoDepotLeftInItsFormerDepots) {
    const auto m = mondrel();
    m.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_fam, clt_dep, clt_zone, clt_cpt, clt_bque, "
                             "clt_rgt) values ('000023', 'CLINIQUE 000023', '001', '000', '000', '000023', '30004', '03')"));
    const QStringList left = enter(QStringLiteral("ART-T1"), QStringLiteral("991"), 1);
    const QStringList in102 = enter(QStringLiteral("ART-T1"), QStringLiteral("102"), 1);
    for (const QString& n : left)
        m.execute(QStringLiteral("update strproduit set clt_dep = '000023', tes_vte = 'O', num_vte = '000778' where imm_art = ?"),
                  {n});
    for (const QString& n : in102) m.execute(QStringLiteral("update strproduit set clt_dep = '000023' where imm_art = ?"), {n});
    const auto key = [&](const QString& n) {
        return sqlite_lines(data(), QStringLiteral("select coalesce(pro_ann, '') || imm_art from strproduit where imm_art = '%1'")
                                        .arg(n))
            .value(0);
    };
    const QStringList moved{key(left.front()), key(in102.front())};
    const UnitCensus before = unit_census(data());
    integration::RunContext c = zoneCodeRun(m);
    c.filePath = zoneCodeFile("code;nom;3;4;5;zone\n23;CLINIQUE;;;;TIR\n");
    const integration::RunResult r = integration::run_integration(QStringLiteral("2"), c);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.written, (QList<QPair<QString, int>>{{QStringLiteral("strclient (mondrel.mdb)"), 1},
                                                    {QStringLiteral("strproduit (produit_TIR.mdb), produits entrés"), 2},
                                                    {QStringLiteral("strproduit (mondrel.mdb), produits sortis"), 2}}));
    expect_only_these_changed(before, data(), moved);
    expect_states_kept(before, data());
    const UnitCensus after = unit_census(data());
    for (const QString& k : moved) EXPECT_EQ(after.placeOf(k), QStringLiteral("produit_TIR.mdb")) << k.toStdString();
}

// The confirmations of each zone, and the main files' one with confirmations awaiting
// invoicing of LAZ's client 000013 (one invoiced, which stays) and of TIR's client 000010.
class OnePlaceConfirmations : public OnePlace {
protected:
    void SetUp() override {
        OnePlace::SetUp();  // every zone has its confirmations' file
        const db::Database c = db::Database::open(confirmationsPath(QStringLiteral("000")));
        c.execute(QStringLiteral("insert into strcdee (fac_aa, fac_no, fac_lg, fac_clt, fac_nclt, fac_dep, fac_cpt) values "
                                 "('2026', '000051', 'ENT', '000013', '000013', '102', 'N'), "
                                 "('2026', '000052', 'ENT', '000013', '000013', '102', 'T'), "
                                 "('2026', '000053', 'ENT', '000099', '000010', '101', 'N')"));
        c.execute(QStringLiteral("insert into strcdel (fac_aa, fac_no, fac_lg, fac_ref, fac_qte) values "
                                 "('2026', '000051', '000', '', 0), ('2026', '000051', '001', 'ART-T1', 1), "
                                 "('2026', '000052', '001', 'ART-T1', 1), ('2026', '000053', '001', 'ART-T2', 1)"));
    }
    QString confirmationsPath(const QString& zone) const {
        return QDir(data()).filePath(zone == QLatin1String("000") ? QStringLiteral("cdekstr.mdb")
                                                                  : QStringLiteral("cdekstr_%1.mdb").arg(zone));
    }
    // "no:cpt" of the headers of a confirmations file, and its lines' count.
    QStringList headers(const QString& zone) const {
        QStringList h;
        for (db::Recordset rs = db::Database::open(confirmationsPath(zone))
                                    .openRecordset(QStringLiteral("select fac_no, fac_cpt from strcdee order by fac_no"));
             !rs.eof(); rs.moveNext())
            h << rs.text("fac_no") + ':' + rs.text("fac_cpt");
        return h;
    }
    int lines(const QString& zone) const {
        return db::Database::open(confirmationsPath(zone)).scalar(QStringLiteral("select count(*) from strcdel")).toInt();
    }
    // The phase names 000010, whose confirmation 000053 a desk of claire holds.
    static void expectPassedOver(const integration::MigrationOutcome& out, const QString& phase) {
        EXPECT_TRUE(out.messages.contains(QStringLiteral("Phase %1 : le client 000010 n'a pas été déplacé : la confirmation "
                                                         "000053 est en cours de saisie sur le poste %2 (claire)")
                                              .arg(phase, db::this_host())))
            << out.messages.join(QLatin1Char('|')).toStdString();
        // The desk's record comes with it, for the offer to end it once the phase is over.
        ASSERT_EQ(out.heldRecords.size(), 1u);
        EXPECT_EQ(out.heldRecords.front().number, QStringLiteral("000053"));
        EXPECT_EQ(out.heldRecords.front().userFolder, QStringLiteral("claire"));
    }
    // The first unit in stock of a depot and reference, placed under a confirmation.
    QString placeUnder(const QString& depot, const QString& tva, const QString& no) {
        const QString unit = sqlite_lines(data(), QStringLiteral("select imm_art from strproduit where num_dep = '%1' and "
                                                                 "ref_art = '%2' and tes_vte = 'N' order by imm_art limit 1")
                                                      .arg(depot, tva))
                                 .value(0);
        EXPECT_FALSE(unit.isEmpty());
        mondrel().execute(QStringLiteral("update strproduit set tes_vte = 'L', nbl_dep = ?, imm_sam = '001', ann_sam = ? "
                                         "where imm_art = ?"),
                          {no, QStringLiteral("2026") + no, unit});
        return unit;
    }
};

// The zone product move takes the zone clients' confirmations awaiting invoicing from the main
// files into their zone's file with their lines (an invoiced one stays); the zone codes then
// take 000013's from LAZ to KOD with its units; a number KOD already holds refuses the zone
// change, naming it: nothing moves, neither units nor codes nor confirmations.
TEST_F(OnePlaceConfirmations, TheZoneMoveAndTheZoneCodesTakeTheConfirmationsAwaitingInvoicing) {
    const integration::ZoneMoveResult moved = zoneMove();
    EXPECT_TRUE(moved.error.isEmpty()) << moved.error.toStdString();
    EXPECT_EQ(headers(QStringLiteral("000")), QStringList{QStringLiteral("000052:T")});
    EXPECT_EQ(headers(QStringLiteral("LAZ")), QStringList{QStringLiteral("000051:N")});
    EXPECT_EQ(headers(QStringLiteral("TIR")), QStringList{QStringLiteral("000053:N")});
    EXPECT_EQ(lines(QStringLiteral("000")), 1);
    EXPECT_EQ(lines(QStringLiteral("LAZ")), 2);
    EXPECT_TRUE(messages_->last().contains(QStringLiteral("strcdee (cdekstr_LAZ.mdb), confirmations entrées : 1")))
        << messages_->last().toStdString();

    // A confirmation of KOD under 000051: the zone change of 000013 to KOD is refused.
    db::Database::open(confirmationsPath(QStringLiteral("KOD")))
        .execute(QStringLiteral("insert into strcdee (fac_aa, fac_no, fac_lg, fac_clt, fac_cpt) values ('2025', '000051', "
                                "'ENT', '000014', 'T')"));
    UnitCensus before = unit_census(data());
    integration::RunContext c = zoneCodeRun(mondrel());
    c.filePath = zoneCodeFile("code;nom;3;4;5;zone\n13;CLINIQUE;;;;KOD\n");
    const integration::RunResult refused = integration::run_integration(QStringLiteral("2"), c);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.indexOf(QStringLiteral("La base cdekstr_KOD.mdb contient déjà une confirmation sous le numéro "
                                                     "000051")),
              -1)
        << refused.message.toStdString();
    EXPECT_EQ(sqlite_lines(data(), "select clt_zone from strclient where clt_cod = '000013'").value(0), "LAZ");
    EXPECT_EQ(headers(QStringLiteral("LAZ")), QStringList{QStringLiteral("000051:N")});
    expect_only_these_changed(before, data(), {});

    db::Database::open(confirmationsPath(QStringLiteral("KOD"))).execute(QStringLiteral("delete from strcdee"));
    // The codes, the units and the confirmations in one commit over the five files.
    const CommitWatch watch;
    integration::RunContext watched = zoneCodeRun(mondrel());
    watched.filePath = c.filePath;
    const integration::RunResult r = integration::run_integration(QStringLiteral("2"), watched);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const CommitWatch::Seen seen = watch.seen();
    ASSERT_EQ(seen.commits.size(), 1) << seen.journalsCreated.join(' ').toStdString();
    EXPECT_EQ(seen.commits.front().files, (QStringList{"cdekstr_KOD.mdb", "cdekstr_LAZ.mdb", "mondrel.mdb",
                                                       "produit_KOD.mdb", "produit_LAZ.mdb"}));
    EXPECT_EQ(seen.commits.front().masterJournals, 1);
    EXPECT_EQ(sqlite_lines(data(), "select clt_zone from strclient where clt_cod = '000013'").value(0), "KOD");
    EXPECT_EQ(headers(QStringLiteral("LAZ")), QStringList());
    EXPECT_EQ(lines(QStringLiteral("LAZ")), 0);
    EXPECT_EQ(headers(QStringLiteral("KOD")), QStringList{QStringLiteral("000051:N")});
    EXPECT_EQ(lines(QStringLiteral("KOD")), 2);
    EXPECT_TRUE(r.written.contains({QStringLiteral("strcdee (cdekstr_KOD.mdb), confirmations entrées"), 1}));
    const UnitCensus after = unit_census(data());
    QStringList of13;
    for (auto it = before.owners.begin(); it != before.owners.end(); ++it)
        if (it.value().startsWith(QStringLiteral("102/")) && before.placeOf(it.key()) == QLatin1String("produit_LAZ.mdb"))
            of13 << it.key();
    ASSERT_FALSE(of13.isEmpty());
    for (const QString& k : of13) EXPECT_EQ(after.placeOf(k), QStringLiteral("produit_KOD.mdb")) << k.toStdString();
    expect_states_kept(before, data());
}

// Phases 5, 6 and 7 carry the migrated clients' placed units into zone KOD: phase 7 takes the
// confirmation awaiting invoicing of 000010, whose placed unit now stands in produit_KOD.mdb,
// into cdekstr_KOD.mdb; 000013's, whose placed unit of class 3 no phase copies, stays, told.
TEST_F(OnePlaceConfirmations, PhaseSevenTakesAConfirmationWithItsPlacedUnitsIntoZoneKod) {
    const QString of10 = placeUnder(QStringLiteral("101"), QStringLiteral("ART-T1"), QStringLiteral("000053"));
    const QString of13 = placeUnder(QStringLiteral("102"), QStringLiteral("ART-T3"), QStringLiteral("000051"));
    for (const char* p : {"1", "5", "6"}) phase(QString::fromLatin1(p));
    EXPECT_EQ(headers(QStringLiteral("KOD")), QStringList());
    const integration::MigrationOutcome out = phase(QStringLiteral("7"));
    EXPECT_EQ(headers(QStringLiteral("KOD")), QStringList{QStringLiteral("000053:N")});
    EXPECT_EQ(headers(QStringLiteral("000")), (QStringList{QStringLiteral("000051:N"), QStringLiteral("000052:T")}));
    EXPECT_EQ(lines(QStringLiteral("KOD")), 1);
    EXPECT_TRUE(out.messages.contains(QStringLiteral("Phase 7 : 1 confirmation(s) de pose non facturée(s) déplacée(s) de "
                                                     "cdekstr.mdb vers cdekstr_KOD.mdb : 000053")))
        << out.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(out.messages.filter(QStringLiteral("000013 restent dans cdekstr.mdb")).isEmpty())
        << out.messages.join(QLatin1Char('|')).toStdString();
    const UnitCensus after = unit_census(data());
    EXPECT_EQ(after.placeOf("20" + of10), QStringLiteral("produit_KOD.mdb"));
    EXPECT_EQ(after.placeOf("20" + of13), QStringLiteral("mondrel.mdb"));
    EXPECT_EQ(after.states.value("20" + of10), QStringLiteral("L"));
}

// Phase 7 passes over a migrated client whose confirmation awaiting invoicing another desk (a
// second process) holds open for change: its units stay in mondrel.mdb and its confirmation in
// cdekstr.mdb, and the phase names it; once that desk has ended, phase 7 run again takes them.
TEST_F(OnePlaceConfirmations, PhaseSevenPassesOverAClientWhoseConfirmationAnotherDeskHolds) {
    const QString of10 = placeUnder(QStringLiteral("101"), QStringLiteral("ART-T1"), QStringLiteral("000053"));
    for (const char* p : {"1", "5", "6"}) phase(QString::fromLatin1(p));
    EntryDesk desk;
    ASSERT_TRUE(desk.hold(gv().chemin_app, QStringLiteral("claire"), QStringLiteral("000053"), 0, QStringLiteral("CDP")));
    const UnitCensus before = unit_census(data());
    ASSERT_EQ(before.placeOf("20" + of10), QStringLiteral("mondrel.mdb, produit_KOD.mdb"));
    QStringList of10Units;
    for (auto it = before.owners.begin(); it != before.owners.end(); ++it)
        if (it.value().startsWith(QStringLiteral("101/"))) of10Units << it.key();
    ASSERT_FALSE(of10Units.isEmpty());
    expectPassedOver(phase(QStringLiteral("7")), QStringLiteral("7"));
    // 000013's confirmation, whose clinic no desk holds, follows it.
    EXPECT_EQ(headers(QStringLiteral("KOD")), QStringList{QStringLiteral("000051:N")});
    EXPECT_TRUE(headers(QStringLiteral("000")).contains(QStringLiteral("000053:N")));
    const UnitCensus held = unit_census(data());
    for (const QString& k : of10Units) EXPECT_EQ(held.placeOf(k), before.placeOf(k)) << k.toStdString();
    // Only its units wait in both files, for the phase run again.
    for (const QString& d : held.doubled()) EXPECT_TRUE(of10Units.contains(d.section(' ', 0, 0))) << d.toStdString();

    EXPECT_EQ(desk.finish(), 0);
    phase(QStringLiteral("7"));
    EXPECT_EQ(headers(QStringLiteral("KOD")), (QStringList{QStringLiteral("000051:N"), QStringLiteral("000053:N")}));
    EXPECT_EQ(unit_census(data()).placeOf("20" + of10), QStringLiteral("produit_KOD.mdb"));
}

// Phase 8 takes out of mondrel.mdb every unit that produit_KOD.mdb holds but those of a client
// whose confirmation another desk holds: they stay with it, and the phase names the client;
// once that desk has ended, phase 8 run again takes them.
TEST_F(OnePlaceConfirmations, PhaseEightLeavesTheUnitsOfAClientWhoseConfirmationAnotherDeskHolds) {
    placeUnder(QStringLiteral("101"), QStringLiteral("ART-T1"), QStringLiteral("000053"));
    phase(QStringLiteral("3"));
    EntryDesk desk;
    ASSERT_TRUE(desk.hold(gv().chemin_app, QStringLiteral("claire"), QStringLiteral("000053"), 0, QStringLiteral("CDP")));
    const UnitCensus before = unit_census(data());
    QStringList of10, others;
    for (auto it = before.places.begin(); it != before.places.end(); ++it) {
        if (it.value() != QStringList{QStringLiteral("mondrel.mdb"), QStringLiteral("produit_KOD.mdb")}) continue;
        (before.owners.value(it.key()).startsWith(QStringLiteral("101/")) ? of10 : others) << it.key();
    }
    ASSERT_FALSE(of10.isEmpty());
    ASSERT_FALSE(others.isEmpty());
    expectPassedOver(phase(QStringLiteral("8")), QStringLiteral("8"));
    const UnitCensus held = unit_census(data());
    for (const QString& k : of10) EXPECT_EQ(held.placeOf(k), before.placeOf(k)) << k.toStdString();
    for (const QString& k : others) EXPECT_EQ(held.placeOf(k), QStringLiteral("produit_KOD.mdb")) << k.toStdString();
    EXPECT_EQ(held.lostSince(before), QStringList());

    EXPECT_EQ(desk.finish(), 0);
    phase(QStringLiteral("8"));
    const UnitCensus after = unit_census(data());
    for (const QString& k : of10) EXPECT_EQ(after.placeOf(k), QStringLiteral("produit_KOD.mdb")) << k.toStdString();
}

// Once phase 8 has taken a client's units, a later phase 8 has nothing of it to pass over: a desk
// holding its confirmation then does not have it named as left behind.
TEST_F(OnePlaceConfirmations, PhaseEightNamesNoClientWhoseUnitsHaveAlreadyLeft) {
    phase(QStringLiteral("3"));
    phase(QStringLiteral("8"));
    ASSERT_EQ(db::Database::open(data() + QStringLiteral("mondrel.mdb"))
                  .scalar(QStringLiteral("select count(*) from strproduit where num_dep = '101'"))
                  .toInt(),
              0);
    EntryDesk desk;
    ASSERT_TRUE(desk.hold(gv().chemin_app, QStringLiteral("claire"), QStringLiteral("000053"), 0, QStringLiteral("CDP")));
    const integration::MigrationOutcome out = phase(QStringLiteral("8"));
    EXPECT_EQ(out.messages.filter(QStringLiteral("n'a pas été déplacé")), QStringList())
        << out.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(desk.finish(), 0);
}

// Phases 1 and 2 give the migrated clients 000010 and 000013 new codes: their confirmations
// awaiting invoicing (000053, 000051) stay in cdekstr.mdb under the codes they had, which the
// main database keeps, invoiceable there, and each phase's report names them; the invoiced
// one (000052) is not named.
TEST_F(OnePlaceConfirmations, PhasesOneAndTwoNameTheMigratedClientsConfirmationsAwaitingInvoicing) {
    const QStringList before = move_census(data());
    for (const char* p : {"1", "2"}) {
        SCOPED_TRACE(p);
        const integration::MigrationOutcome out = phase(QString::fromLatin1(p));
        const QStringList named =
            out.messages.filter(QStringLiteral("Phase %1 : les confirmations de pose non facturées des clients migrés restent "
                                               "dans cdekstr.mdb sous leur ancien code, à facturer là où elles sont : ")
                                    .arg(QString::fromLatin1(p)));
        ASSERT_EQ(named.size(), 1) << out.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(named.front().contains(QStringLiteral("client 000010")) && named.front().contains(QStringLiteral("000053")))
            << named.front().toStdString();
        EXPECT_TRUE(named.front().contains(QStringLiteral("client 000013")) && named.front().contains(QStringLiteral("000051")))
            << named.front().toStdString();
        EXPECT_FALSE(named.front().contains(QStringLiteral("000052"))) << named.front().toStdString();
        if (QString::fromLatin1(p) == QLatin1String("1"))
            EXPECT_TRUE(named.front().contains(QStringLiteral("(nouveau code "))) << named.front().toStdString();
    }
    EXPECT_EQ(headers(QStringLiteral("000")),
              (QStringList{QStringLiteral("000051:N"), QStringLiteral("000052:T"), QStringLiteral("000053:N")}));
    // The clients they name are still in the main database under those codes.
    EXPECT_EQ(sqlite_lines(data(), "select count(*) from strclient where clt_cod in ('000010', '000013')").value(0), "2");
    QStringList confirmationsAfter, confirmationsBefore;
    for (const QString& r : move_census(data()))
        if (!r.startsWith(QLatin1String("strclient"))) confirmationsAfter << r;
    for (const QString& r : before)
        if (!r.startsWith(QLatin1String("strclient"))) confirmationsBefore << r;
    EXPECT_EQ(confirmationsAfter, confirmationsBefore);
}

// Migration phase 1 on a depot two migrated clients hold: its units naming no client are
// neither's, copied for none of them, and named at the end.
TEST_F(OnePlace, PhaseOneCopiesNoUnitOfNoClientOfADepotTwoClientsHold) {
    mondrel().execute(QStringLiteral("update strclient set clt_dep = '101' where clt_cod = '000011'"));
    const QStringList nobodys = sqlite_lines(data(), "select imm_art from strproduit where num_dep = '101' and tes_vte = 'N' "
                                                     "and tva_art = '1' and coalesce(clt_dep, '') = '' order by imm_art");
    const integration::MigrationOutcome out = phase(QStringLiteral("1"));
    EXPECT_EQ(count("select count(*) from z_PEV.strproduit where imm_art in (select imm_art from main.strproduit where "
                    "num_dep = '101')"),
              0);
    QStringList named;
    for (const QString& u : out.noClientUnits) named << u.section(QLatin1Char(' '), 0, 0);
    for (const QString& n : nobodys) EXPECT_TRUE(named.contains(n)) << n.toStdString();
    EXPECT_TRUE(messages_->texts().filter(QStringLiteral("dans un dépôt de plusieurs clients")).size() == 1)
        << messages_->texts().join(QLatin1Char('|')).toStdString();
}

}  // namespace
}  // namespace kv::test::migration
