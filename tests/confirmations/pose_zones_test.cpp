// Confirmations by commercial zone: a zone user's window on its zone's databases and counter,
// the cross-zone list over the seven zone databases, the consultation window opened from it,
// the invoice-number field added to an older database, finding a confirmation.
#include "tests/confirmations/pose_fixture.h"
#include "confirmations/QV_docpose.h"
#include "integration/QV_integration.h"
#include "master/cltges_records.h"
#include "master/cltges_units.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "shell/QV_menu.h"
#include "tests/support/busy_timeout.h"
#include "tests/support/unit_census.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <memory>

namespace kv::test::pose {
namespace {

class PoseZones : public PoseCompany {
protected:
    // The census keys ("20" + imm_art) of the zone's placed units of the condition, in order.
    QStringList placedKeys(const QString& where) const {
        QStringList keys;
        for (db::Recordset rs = zoneProducts.openRecordset("select coalesce(pro_ann, '') || imm_art as k from strproduit "
                                                           "where tes_vte = 'L' and " + where + " order by imm_art");
             !rs.eof(); rs.moveNext())
            keys << rs.text("k");
        return keys;
    }
};

TEST_F(PoseZones, AZoneUserWorksInItsZonesDatabasesAndCounter) {
    makeZone();
    signInZone();
    QV_gespose* w = open();
    EXPECT_TRUE(w->files().confirmations.endsWith("cdekstr_KOD.mdb"));
    EXPECT_TRUE(w->files().products.endsWith("produit_KOD.mdb"));
    // A clinic of another zone is not found.
    click(w, "cmdajout");
    type_into(w, "Txtclt", "000100");
    EXPECT_EQ(messages->last(), "Ce code n'existe pas");
    click(w, "cmdannule");
    enterHeader(w, "000200");
    EXPECT_EQ(text(w, "txtno"), "110001");
    enterLine(w, "IMP100", 0, "2");
    EXPECT_EQ(confirmations("KOD").scalar("select count(*) from strcdel where fac_lg = '001' and fac_no = '110001'").toInt(),
              1);
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdee").toInt(), 0);
    EXPECT_EQ(units(zoneProducts, "lot_art = 'K1' and tes_vte = 'L' and nbl_dep = '110001' and imm_sam = '001'"), 2);
    EXPECT_EQ(units(mondrel, "tes_vte = 'L'"), 0);
    EXPECT_EQ(inst->open("numerotation_cdp_KOD.mdb").scalar("select doc_num from strnumero").toString(), "110001");
    EXPECT_EQ(inst->open("numerotation_cdp.mdb").scalar("select doc_num from strnumero where doc_aa = '2026'").toString(),
              "000010");

    // A unit placed in the zone that its depot lacks is created in the zone's database.
    click(w, "Cmdajoutlig");
    messages->answer(ui::Answer::Yes);
    type_into(w, "txtref", "IMP300");
    type_into(w, "stk_lot", "Z1");
    type_into(w, "txtdperstk", "022028");
    click(w, "cmdval_stk");
    EXPECT_EQ(units(zoneProducts, "ref_art = 'IMP300' and num_dep = '201' and num_liv = 'CDP 110001'"), 1);
    EXPECT_EQ(units(mondrel, "ref_art = 'IMP300'"), 0);
    grid(w, "DBGrid11")->activateRow(0);
    type_into(w, "txtqte", "1");
    click(w, "cmdValidlig");
    click(w, "Cmdquitlig");

    // Deleting the confirmation gives the zone's units back; the unit created for it goes with
    // it, and the article's stock count with it.
    const double stockBefore = mondrel.scalar("select coalesce(art_stk, 0) from strarticle where art_ref = 'IMP300'").toDouble();
    delete w;
    w = open();
    messages->answer(ui::Answer::Yes);
    click(w, "cmdsup");
    EXPECT_EQ(units(zoneProducts, "tes_vte = 'L'"), 0);
    EXPECT_EQ(units(zoneProducts, "tes_vte = 'N' and num_dep = '201'"), 3);
    EXPECT_EQ(units(zoneProducts, "ref_art = 'IMP300'"), 0);
    EXPECT_DOUBLE_EQ(mondrel.scalar("select coalesce(art_stk, 0) from strarticle where art_ref = 'IMP300'").toDouble(),
                     stockBefore - 1);
    EXPECT_EQ(confirmations("KOD").scalar("select count(*) from strcdee").toInt(), 0);
}

TEST_F(PoseZones, AZoneUserSeesOnlyItsZonesConfirmations) {
    makeZone("KOD", "201");
    makeZone("PEV", "301");
    confirmations("PEV").execute("insert into strcdee (fac_aa, fac_no, fac_lg, fac_clt, fac_cpt) values "
                                 "('2026', '210001', 'ENT', '000300', 'N')");
    confirmations("KOD").execute("insert into strcdee (fac_aa, fac_no, fac_lg, fac_clt, fac_cpt) values "
                                 "('2026', '110001', 'ENT', '000200', 'N'), ('2026', '110002', 'ENT', '000200', 'N')");
    signInZone("KOD");
    QV_gespose* w = open();
    EXPECT_EQ(w->confirmations().recordCount(), 2);
    EXPECT_EQ(text(w, "txtno"), "110002");
    type_into(w, "txtno", "210001");
    EXPECT_EQ(messages->last(), "N° inconnu");
    EXPECT_EQ(text(w, "txtno"), "110002");
}

TEST_F(PoseZones, AZoneCodeThatNamesNoZoneOpensNothing) {
    inst->addProfile("ZXX", "X", "ONNNNN");
    inst->addAccount("bad", "pw", "ZXX", "A/B");
    inst->signIn("bad");
    QV_gespose* w = open();
    EXPECT_TRUE(messages->last().contains("n'est pas une zone commerciale"));
    EXPECT_TRUE(w->files().confirmations.isEmpty());
}

class PoseCrossZone : public PoseCompany {
protected:
    void SetUp() override {
        PoseCompany::SetUp();
        for (const QString& z : confirmations::pose_list_zones())
            zoneFile("cdekstr_zone.mdb", "cdekstr_" + z + ".mdb").close();
        confirmations("KOD").execute("insert into strcdee (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_pat, fac_dat, "
                                     "fac_cpt, numero_fac) values "
                                     "('2026', '110001', 'ENT', '000200', 'CLINIQUE DE KOD', 'MARTIN', '05/02/2026', 'N', NULL), "
                                     "('2025', '110007', 'ENT', '000200', 'CLINIQUE DE KOD', 'BERNARD', '20/12/2025', 'T', '000321')");
        confirmations("PEV").execute("insert into strcdee (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_pat, fac_dat, "
                                     "fac_cpt) values ('2026', '210003', 'ENT', '000300', 'CLINIQUE DE PEV', 'LEROY', "
                                     "'01/03/2026', 'N')");
        makeProducts("KOD");
        makeProducts("PEV");
        inst->addProfile("COM", "X", "ONNNNN");
        inst->addAccount("com", "pw", "COM", "COM");
        inst->signIn("com");
        WindowRegistry::instance().add("QV_affiposesuite", [] { return new QV_affiposesuite; });
    }
    void makeProducts(const QString& zone) { zoneFile("produit_zone.mdb", "produit_" + zone + ".mdb").close(); }

    QV_affipose* openList() {
        auto* l = new QV_affipose;
        windows.push_back(l);
        l->show();
        settle();
        return l;
    }
    static QStringList column(QV_affipose* l, const char* field) {
        QStringList out;
        ui::DataGrid* g = grid(l, "DBGrid2");
        for (int i = 0; i < g->rowCountShown(); ++i) out << g->valueAt(i, field).toString();
        return out;
    }
};

TEST_F(PoseCrossZone, TheListGathersEveryZoneHighestNumbersFirst) {
    QV_affipose* l = openList();
    EXPECT_EQ(l->windowTitle(), "CONFIRMATIONS DE POSE ");
    EXPECT_TRUE(shown(l, "DBGrid2"));
    EXPECT_EQ(column(l, "fac_no"), (QStringList{"210003", "110007", "110001"}));
    EXPECT_EQ(column(l, "fac_lg"), (QStringList{"PEV", "KOD", "KOD"}));
    EXPECT_EQ(column(l, "numero_fac"), (QStringList{"000000", "000321", "000000"}));
    EXPECT_EQ(column(l, "fac_liv"), (QStringList{"20260301", "20251220", "20260205"}));
    // The last column shows that key as the day it is.
    QAbstractItemModel* model = grid(l, "DBGrid2")->model();
    QStringList days;
    for (int i = 0; i < 3; ++i) days << model->index(i, 11).data().toString();
    EXPECT_EQ(days, (QStringList{"01/03/2026", "20/12/2025", "05/02/2026"}));

    type_into(l, "selzone", "kod");
    EXPECT_EQ(text(l, "selzone"), "KOD");
    EXPECT_EQ(column(l, "fac_no"), (QStringList{"110007", "110001"}));
    type_into(l, "selfacture", "0");
    EXPECT_EQ(column(l, "fac_no"), QStringList{"110001"});
    find<QLineEdit>(l, "selfacture")->clear();
    find<QLineEdit>(l, "selzone")->clear();
    click(l, "Picture1");
    EXPECT_EQ(column(l, "fac_no").size(), 3);
    // The date sorts by calendar, ascending first.
    grid(l, "DBGrid2")->clickHeader(2);
    EXPECT_EQ(column(l, "fac_no"), (QStringList{"110007", "110001", "210003"}));
    grid(l, "DBGrid2")->clickHeader(11);
    EXPECT_EQ(column(l, "fac_no"), (QStringList{"210003", "110001", "110007"}));
}

// The cross-zone list is rebuilt from the zones' files at each opening: lost, it is made anew,
// without a word, and holds every zone's confirmations.
TEST_F(PoseCrossZone, ALostListIsMadeAnewAtTheOpening) {
    ASSERT_TRUE(QFile::remove(QDir(gv().chemin_app).filePath("cdepose.mdb")));
    messages->clear();
    QV_affipose* l = openList();
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(column(l, "fac_no"), (QStringList{"210003", "110007", "110001"}));
}

// Desks opening the list at the same time, many times over: the list is one for the
// installation, and each opening rebuilds it whole, so that a desk reading it meanwhile always
// finds every confirmation once per zone it stands in (a number of three zones three times).
TEST_F(PoseCrossZone, DesksRebuildingTheListAtOnceNeverShowItHalfOrTwice) {
    const QString helper = QCoreApplication::applicationDirPath() + "/kv_cross_zone_desk";
    ASSERT_TRUE(QFileInfo::exists(helper)) << helper.toStdString();
    const kv::test::BusyTimeout wait(60000);
    // The same 1500 numbers in KOD, PEV and TIR, beside the fixture's rows; none in the main files.
    for (const QString z : {"KOD", "PEV", "TIR"})
        confirmations(z).execute(
            "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 1500) "
            "INSERT INTO strcdee (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_dat, fac_cpt) "
            "SELECT '2026', printf('%06d', 500000 + n), 'ENT', '000200', 'CLINIQUE', '02/01/2026', 'N' FROM k");
    int expected = 0;
    for (const QString& z : confirmations::pose_list_zones())
        expected += confirmations(z).scalar("select count(*) from strcdee").toInt();
    expected += confirmations().scalar("select count(*) from strcdee").toInt();
    ASSERT_EQ(expected, 3 * 1500 + 3);

    const db::Database list = db::Database::open(QDir(inst->program()).filePath("cdepose.mdb"));
    // The list as a first opening left it.
    ASSERT_EQ(confirmations::rebuild_cross_zone_list(list, inst->data()).failedZone, QString());
    std::vector<std::unique_ptr<QProcess>> desks;
    for (int i = 0; i < 2; ++i) {
        desks.push_back(std::make_unique<QProcess>());
        desks.back()->start(helper, {inst->program(), inst->data(), "6"});
        ASSERT_TRUE(desks.back()->waitForStarted());
    }
    const auto running = [&] {
        for (const auto& d : desks)
            if (d->state() != QProcess::NotRunning) return true;
        return false;
    };
    // This desk reads the list, and now and then opens it itself, while the others rebuild it.
    int reads = 0, own = 0;
    QStringList wrong;
    const QDeadlineTimer deadline(180000);
    while (running() && !deadline.hasExpired()) {
        const int rows = list.scalar("select count(*) from strcdee").toInt();
        const int twice = list.scalar("select count(*) from (select 1 from strcdee group by fac_lg, fac_aa, fac_no "
                                      "having count(*) > 1)")
                              .toInt();
        const int zones = list.scalar("select count(*) from strcdee where fac_no = '500007'").toInt();
        if (rows != expected || twice != 0 || zones != 3)
            wrong << QStringLiteral("%1 rows, %2 twice, 500007 in %3 zones").arg(rows).arg(twice).arg(zones);
        ++reads;
        if (reads % 10 == 0) {
            const confirmations::CrossZoneCopy copy = confirmations::rebuild_cross_zone_list(list, inst->data());
            EXPECT_EQ(copy.failedZone, QString()) << copy.error.toStdString();
            ++own;
        }
        for (const auto& d : desks) d->waitForFinished(1);
    }
    for (const auto& d : desks) {
        if (d->state() != QProcess::NotRunning) ASSERT_TRUE(d->waitForFinished(120000));
        EXPECT_EQ(d->exitCode(), 0) << d->readAllStandardError().toStdString();
        EXPECT_GT(d->readAllStandardOutput().trimmed().toInt(), 1);
    }
    EXPECT_GT(reads, 10);
    EXPECT_GT(own, 0);
    EXPECT_EQ(wrong.mid(0, 5), QStringList()) << wrong.size() << " wrong reads of " << reads;
    EXPECT_EQ(list.scalar("select count(*) from strcdee").toInt(), expected);
    // No table of a rebuild is left in the list's file.
    EXPECT_EQ(list.tableNames(), QStringList{"strcdee"});
}

TEST_F(PoseCrossZone, ARowOpensItsConfirmationInItsZoneReadOnlyAndAfreshEachTime) {
    QV_affipose* l = openList();
    ui::DataGrid* g = grid(l, "DBGrid2");
    // Another window's entry in progress does not turn the consultation into an entry.
    gv().aig_ajout_doc = -1;
    g->activateRow(0);  // 210003 of PEV
    EXPECT_EQ(gv().pose_zone, "PEV");
    auto* s = qobject_cast<QV_affiposesuite*>(WindowRegistry::instance().loaded("QV_affiposesuite"));
    ASSERT_NE(s, nullptr);
    windows.push_back(s);
    EXPECT_EQ(s->objectName(), "QV_affiposesuite");
    EXPECT_TRUE(s->files().confirmations.endsWith("cdekstr_PEV.mdb"));
    EXPECT_EQ(text(s, "txtno"), "210003");
    EXPECT_EQ(s->confirmations().recordCount(), 1);
    for (const char* b : {"cmdajout", "CmdModifier", "cmdsup", "Cmdrec", "cmdFirst", "cmdLast"}) EXPECT_FALSE(shown(s, b)) << b;
    EXPECT_TRUE(shown(s, "Cmdedt"));
    EXPECT_TRUE(shown(s, "CmdQuitte"));
    // The surgeon and client lists open nothing, the save writes nothing.
    click(s, "cmdchr");
    EXPECT_FALSE(shown(s, "DBGrid6"));
    QMetaObject::invokeMethod(find<QPushButton>(s, "cmdvalide"), "click");
    EXPECT_FALSE(shown(s, "Frment"));
    EXPECT_EQ(confirmations("PEV").scalar("select count(*) from strcdee").toInt(), 1);

    // The next pick reopens the window on its own zone.
    g->activateRow(1);  // 110007 of KOD
    settle();
    auto* s2 = qobject_cast<QV_affiposesuite*>(WindowRegistry::instance().loaded("QV_affiposesuite"));
    ASSERT_NE(s2, nullptr);
    windows.push_back(s2);
    EXPECT_TRUE(s2->files().confirmations.endsWith("cdekstr_KOD.mdb"));
    EXPECT_EQ(text(s2, "txtno"), "110007");
    gv().aig_ajout_doc = 0;
    EXPECT_TRUE(s2->close());
}

TEST_F(PoseCrossZone, AMissingZoneDatabaseStopsTheCopyThere) {
    QFile::remove(inst->data() + "cdekstr_MUX.mdb");
    QV_affipose* l = openList();
    EXPECT_FALSE(messages->texts().isEmpty());
    EXPECT_FALSE(shown(l, "DBGrid2"));
    click(l, "Picture1");
    // KOD, PEV and TIR were copied before MUX.
    EXPECT_EQ(column(l, "fac_no").size(), 3);
}

// Zones added to the list after the fixed seven: one with its confirmations is listed after
// them, one without is passed over and named once the list is shown.
TEST_F(PoseCrossZone, ZonesAddedToTheListAreGatheredAfterTheFixedOnes) {
    mondrel.execute("insert into strparam (cod_par, num_par, lib_par) values ('Z', 'ZOT', 'ZONE ZOT'), "
                    "('Z', 'ABC', 'ZONE SANS BASE')");
    zoneFile("cdekstr_zone.mdb", "cdekstr_ZOT.mdb").close();
    confirmations("ZOT").execute("insert into strcdee (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_pat, fac_dat, "
                                 "fac_cpt) values ('2026', '710004', 'ENT', '000700', 'CLINIQUE DE ZOT', 'GIRARD', "
                                 "'02/03/2026', 'N')");
    QV_affipose* l = openList();
    EXPECT_EQ(messages->texts(), QStringList{"Base absente : cdekstr_ABC.mdb (zone ABC)."});
    EXPECT_EQ(column(l, "fac_no"), (QStringList{"710004", "210003", "110007", "110001"}));
    EXPECT_EQ(column(l, "fac_lg"), (QStringList{"ZOT", "PEV", "KOD", "KOD"}));
}

TEST_F(PoseZones, TheInvoiceNumberFieldIsAddedToAnOlderDatabase) {
    // An older company database without the field.
    const QString path = inst->data() + "cdekstr.mdb";
    QFile::remove(path);
    {
        db::Database d = db::Database::create(path);
        db::TableDef h = *data::registry().table("cdekstr.mdb", "strcdee");
        h.fields.erase(std::remove_if(h.fields.begin(), h.fields.end(),
                                      [](const db::FieldDef& f) { return f.name == "numero_fac"; }),
                       h.fields.end());
        d.createTable(h);
        d.createTable(*data::registry().table("cdekstr.mdb", "strcdel"));
        d.execute("insert into strcdee (fac_aa, fac_no, fac_lg, fac_cpt, fac_dat) values ('2025', '000400', 'ENT', 'N', "
                  "'  /  /')");
    }
    QV_gespose* w = open();
    db::Database d = confirmations();
    const db::TableDef def = d.tableDef("strcdee");
    ASSERT_TRUE(def.hasField("numero_fac"));
    EXPECT_EQ(def.field("numero_fac")->size, 6);
    EXPECT_EQ(d.scalar("select numero_fac from strcdee").toString(), "000000");
    EXPECT_EQ(text(w, "txtno"), "000400");
    EXPECT_EQ(text(w, "Mskdat"), "__/__/____");
    delete w;
    open();  // the next opening changes nothing
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdee where numero_fac = '000000'").toInt(), 1);
}

TEST_F(PoseZones, FindingAndMovingAmongConfirmations) {
    confirmations().execute("insert into strcdee (fac_aa, fac_no, fac_lg, fac_clt, fac_pat, fac_chr, fac_cpt) values "
                            "('2025', '000012', 'ENT', '000100', 'ZOE', '005', 'N'), "
                            "('2026', '000012', 'ENT', '000100', 'ALAIN', '007', 'N'), "
                            "('2026', '000013', 'ENT', '000900', 'BRUNO', '005', 'N')");
    QV_gespose* w = open();
    EXPECT_EQ(text(w, "txtno"), "000013");
    click(w, "CmdPrecede");
    EXPECT_EQ(text(w, "txtno"), "000012");
    EXPECT_EQ(text(w, "txtaa"), "2026");
    EXPECT_EQ(find<QLabel>(w, "lblchr")->text(), "DR DURAND");
    click(w, "cmdFirst");
    EXPECT_EQ(text(w, "txtaa"), "2025");
    click(w, "CmdPrecede");  // before the first: the screen keeps it
    EXPECT_EQ(text(w, "txtaa"), "2025");
    // A typed number: digits only, the year on screen first.
    click(w, "Cmdrec");
    type_into(w, "txtno", "12");
    EXPECT_EQ(text(w, "txtno"), "000012");
    EXPECT_EQ(text(w, "txtaa"), "2025");
    type_into(w, "txtno", "12' or '1'='1");
    EXPECT_EQ(messages->last(), "N° inconnu");
    // The patient search list, then a pick by year and number.
    type_into(w, "txtpat", "AL");
    ASSERT_TRUE(shown(w, "DBGrid1"));
    EXPECT_EQ(grid(w, "DBGrid1")->rowCountShown(), 1);
    EXPECT_FALSE(w->close());
    grid(w, "DBGrid1")->activateRow(0);
    EXPECT_EQ(text(w, "txtaa"), "2026");
    EXPECT_EQ(text(w, "txtpat"), "ALAIN");
    type_into(w, "txtpat", "INCONNU");
    EXPECT_EQ(messages->last(), " Aucun document pour ce patient");
}


// A confirmation consumes the clinic's own consigned units, which stand in the file of its
// zone. A user of the main files who chooses a clinic of zone KOD, typed or picked in the list,
// is told once that the entry works in that zone's files, and the window then works there: the
// confirmation is numbered in the zone's band and kept in its confirmations, it consumes the
// clinic's units in produit_KOD.mdb, and a unit its depot lacks is created there. Nothing is
// written in the main files.
TEST_F(PoseZones, AMainUserIsToldOnceThatTheEntryWorksInTheClinicsZone) {
    makeZone();
    const UnitCensus before = unit_census(inst->data());
    const QString told = QStringLiteral("Le client 000200 (CLINIQUE DE KOD) est un client de la zone KOD : ses produits en "
                                        "dépôt sont dans produit_KOD.mdb. Sa confirmation de pose se saisit dans les "
                                        "fichiers de la zone KOD : la saisie se fait dans cdekstr_KOD.mdb et "
                                        "produit_KOD.mdb.");
    QV_gespose* w = open();
    ASSERT_TRUE(w->files().confirmations.endsWith("cdekstr.mdb"));
    // Picked in the list of clients, then abandoned: the window goes back to the main files.
    messages->clear();
    click(w, "cmdajout");
    click(w, "Cmdclt");
    ui::DataGrid* clients = grid(w, "DBGrid3");
    int row = -1;
    for (int i = 0; i < clients->rowCountShown(); ++i)
        if (clients->valueAt(i, "clt_cod").toString() == "000200") row = i;
    ASSERT_GE(row, 0);
    clients->activateRow(row);
    EXPECT_EQ(messages->texts(), QStringList{told});
    EXPECT_EQ(text(w, "Txtclt"), "000200");
    EXPECT_TRUE(w->files().products.endsWith("produit_KOD.mdb"));
    click(w, "cmdannule");
    EXPECT_TRUE(w->files().confirmations.endsWith("cdekstr.mdb"));
    EXPECT_TRUE(w->files().products.endsWith("mondrel.mdb"));

    // Typed, and saved.
    messages->clear();
    enterHeader(w, "000200");
    // Told once (the save then asks the question of its clinics' family).
    EXPECT_EQ(messages->texts().filter("zone").size(), 1) << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(messages->texts().front(), told);
    EXPECT_EQ(text(w, "txtdep"), "201");
    EXPECT_TRUE(w->files().confirmations.endsWith("cdekstr_KOD.mdb"));
    EXPECT_EQ(text(w, "txtno"), "110001");
    enterLine(w, "IMP100", 0, "2");
    // A reference its depot lacks: the units created in the clinic's zone file.
    enterStockOnTheSpot(w, "IMP300", "Z1", "022028", "1");
    EXPECT_EQ(units(zoneProducts, "ref_art = 'IMP300' and num_dep = '201' and num_liv = 'CDP 110001'"), 1);
    grid(w, "DBGrid11")->activateRow(0);
    type_into(w, "txtqte", "1");
    click(w, "cmdValidlig");
    click(w, "Cmdquitlig");
    EXPECT_EQ(messages->texts().filter("zone").size(), 1) << messages->texts().join(" | ").toStdString();
    // Its print, from the window, reads it where the window works.
    {
        WindowRegistry::instance().add("QV_docpose", [] { return new confirmations::QV_docpose; });
        print::ScriptedPrintDialog dialog;
        print::RecordingScope rec;
        click(w, "Cmdedt");
        settle();
        auto* p = qobject_cast<confirmations::QV_docpose*>(WindowRegistry::instance().loaded("QV_docpose"));
        ASSERT_NE(p, nullptr);
        dialog.confirm("KORVALIS TEST");
        click(p, "Cmdok");
        settle();
        EXPECT_GT(rec.recording().pageCount(), 0) << messages->texts().join(" | ").toStdString();
        EXPECT_NE(rec.recording().findText("DUPONT JEAN"), nullptr);
    }

    EXPECT_EQ(confirmations("KOD").scalar("select count(*) from strcdee where fac_no = '110001' and fac_clt = '000200' "
                                          "and fac_pat = 'DUPONT JEAN'")
                  .toInt(),
              1);
    EXPECT_EQ(confirmations("KOD").scalar("select count(*) from strcdel where fac_no = '110001' and fac_lg <> '000'").toInt(),
              2);
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdee").toInt(), 0);
    EXPECT_EQ(inst->open("numerotation_cdp.mdb").scalar("select doc_num from strnumero where doc_aa = '2026'").toString(),
              "000010");
    EXPECT_EQ(inst->open("numerotation_cdp_KOD.mdb").scalar("select doc_num from strnumero").toString(), "110001");
    EXPECT_EQ(units(zoneProducts, "lot_art = 'K1' and tes_vte = 'L' and nbl_dep = '110001' and imm_sam = '001'"), 2);
    EXPECT_EQ(units(zoneProducts, "ref_art = 'IMP300' and tes_vte = 'L' and nbl_dep = '110001'"), 1);
    EXPECT_EQ(units(mondrel, "tes_vte = 'L'"), 0);
    EXPECT_EQ(units(mondrel, "ref_art = 'IMP300'"), 0);
    // Only the two units consumed changed: placed ("L"), naming the confirmation's client; the
    // one created is the only new key.
    const UnitCensus after = unit_census(inst->data());
    const QStringList consumed = placedKeys("lot_art = 'K1' and nbl_dep = '110001'");
    ASSERT_EQ(consumed.size(), 2);
    QStringList moved, placed;
    for (const QString& k : consumed) {
        moved << k + ": produit_KOD.mdb 201/ -> produit_KOD.mdb 201/000200";
        placed << k + ": N -> L";
    }
    EXPECT_EQ(after.changedSince(before), moved);
    EXPECT_EQ(after.statesChangedSince(before), placed);
    EXPECT_TRUE(after.lostSince(before).isEmpty());
    EXPECT_TRUE(after.doubled().isEmpty());
    EXPECT_EQ(after.size(), before.size() + 1);
    delete w;

    // The next entry for a clinic of the main files is made there, with the main numbering.
    w = open();
    messages->clear();
    enterHeader(w, "000100");
    EXPECT_TRUE(messages->texts().filter("zone").isEmpty()) << messages->texts().join(" | ").toStdString();
    EXPECT_TRUE(w->files().confirmations.endsWith("cdekstr.mdb"));
    EXPECT_EQ(text(w, "txtno"), "000011");
}

// A unit taken over from a stock file for the depot of the clinic of zone KOD stands in its
// zone's file: the clinic's confirmation, entered by the administrator of the main files, finds
// it among the clinic's consigned units and places it there.
TEST_F(PoseZones, AUnitTakenOverForTheZoneClinicsDepotIsPlacedByItsConfirmation) {
    makeZone();
    mondrel.execute("insert into strparam (cod_par, num_par, lib_par) values ('D', '201', 'DEPOT KOD')");
    // The stock file, taken over from the integration window as the administrator runs it.
    {
        QFile f(gv().chemin_user + "kestran.csv");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("ref;dep;x;lot;per;qte;prix\nIMP200;201;x;TK;06/2027;1;12\n");
    }
    gv().typ_int = "3";
    {
        QPointer<QWidget> in = new integration::QV_integration;
        in->show();
        settle();
        auto* list = find<QListWidget>(in, "File1");
        const auto items = list->findItems("kestran.csv", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.front()).center());
        messages->clear();
        click(in, "cmdvalide_integration");
        settle();
        ASSERT_EQ(messages->texts().size(), 1);
        EXPECT_TRUE(messages->last().startsWith("Génération des 1 produits")) << messages->last().toStdString();
        if (in) delete in.data();
        settle();
    }
    const QString taken = zoneProducts.scalar("select imm_art from strproduit where ref_art = 'IMP200'").toString();
    ASSERT_FALSE(taken.isEmpty());
    EXPECT_EQ(units(mondrel, "ref_art = 'IMP200'"), 0);

    QV_gespose* w = open();
    messages->clear();
    enterHeader(w, "000200");
    EXPECT_TRUE(w->files().products.endsWith("produit_KOD.mdb"));
    enterLine(w, "IMP200", 0, "1");
    click(w, "Cmdquitlig");
    EXPECT_EQ(unit(zoneProducts, taken, "tes_vte"), "L");
    EXPECT_EQ(unit(zoneProducts, taken, "nbl_dep"), "110001");
    EXPECT_EQ(unit(zoneProducts, taken, "clt_dep"), "000200");
    EXPECT_EQ(confirmations("KOD").scalar("select count(*) from strcdel where fac_no = '110001' and fac_ref = 'IMP200'").toInt(),
              1);
    EXPECT_EQ(units(zoneProducts, "ref_art = 'IMP200'"), 1);  // none created in its place
    EXPECT_EQ(units(mondrel, "ref_art = 'IMP200'"), 0);
}

// Through the menu, as each user meets it: the administrator's entry "Gestion des Confirmations
// Pose" opens the entry window, where the confirmation of the clinic of zone KOD is entered in
// that zone's files; the user who works across the zones gets the list of the confirmations of
// every zone and of the main files, where he finds it and opens it in its zone, read only.
TEST_F(PoseZones, AnAdministratorEntersAZoneClinicsConfirmationInItsZoneAndACrossZoneUserListsAndOpensThem) {
    makeZone(QStringLiteral("PEV"), QStringLiteral("301"));
    makeZone();
    for (const QString& z : confirmations::pose_list_zones())
        if (!QFileInfo::exists(inst->data() + "cdekstr_" + z + ".mdb")) zoneFile("cdekstr_zone.mdb", "cdekstr_" + z + ".mdb").close();
    confirmations().execute("insert into strcdee (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_pat, fac_dat, fac_cpt, "
                            "numero_fac) values ('2026', '000009', 'ENT', '000100', 'CLINIQUE DU PARC', 'PETIT', "
                            "'02/02/2026', 'N', '000000')");
    inst->addProfile(QStringLiteral("ADV"), QStringLiteral("X"), QStringLiteral("ONNNNN"));
    inst->addAccount(QStringLiteral("marc"), QStringLiteral("pw"), QStringLiteral("ADV"), QStringLiteral("PEV"));
    auto& reg = WindowRegistry::instance();
    reg.add("QV_gespose", [] { return new QV_gespose; });
    reg.add("QV_affipose", [] { return new QV_affipose; });
    reg.add("QV_affiposesuite", [] { return new QV_affiposesuite; });
    const UnitCensus before = unit_census(inst->data());
    {
        shell::QV_menu menu(inst->program());
        sign_in_at(&menu, QStringLiteral("admin"), QStringLiteral("adm2026"));
        messages->clear();
        trigger(&menu, QStringLiteral("mnu_clt_con"));
        settle();
        auto* w = qobject_cast<QV_gespose*>(reg.loaded(QStringLiteral("QV_gespose")));
        ASSERT_NE(w, nullptr) << messages->texts().join(" | ").toStdString();
        EXPECT_EQ(reg.loaded(QStringLiteral("QV_affipose")), nullptr);
        ASSERT_TRUE(w->files().products.endsWith("mondrel.mdb"));
        enterHeader(w, "000200");
        EXPECT_EQ(messages->texts().filter("zone").size(), 1) << messages->texts().join(" | ").toStdString();
        EXPECT_TRUE(w->files().products.endsWith("produit_KOD.mdb"));
        EXPECT_EQ(text(w, "txtno"), "110001");
        enterLine(w, "IMP100", 0, "2");
        click(w, "Cmdquitlig");
        EXPECT_TRUE(w->close());
        reg.closeAll();
        settle();
    }
    EXPECT_EQ(confirmations("KOD").scalar("select count(*) from strcdel where fac_lg = '001' and fac_no = '110001'").toInt(),
              1);
    EXPECT_EQ(confirmations("PEV").scalar("select count(*) from strcdee").toInt(), 0);
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdee").toInt(), 1);
    EXPECT_EQ(units(zoneProducts, "lot_art = 'K1' and tes_vte = 'L' and nbl_dep = '110001' and imm_sam = '001'"), 2);
    EXPECT_EQ(units(mondrel, "tes_vte = 'L'"), 0);
    EXPECT_EQ(units(inst->open("produit_PEV.mdb"), "tes_vte = 'L'"), 0);
    // The two units the line consumed changed, and only they: placed, naming the clinic.
    const UnitCensus after = unit_census(inst->data());
    const QStringList consumed = placedKeys("lot_art = 'K1' and nbl_dep = '110001'");
    ASSERT_EQ(consumed.size(), 2);
    QStringList moved, placed;
    for (const QString& k : consumed) {
        moved << k + ": produit_KOD.mdb 201/ -> produit_KOD.mdb 201/000200";
        placed << k + ": N -> L";
    }
    EXPECT_EQ(after.changedSince(before), moved);
    EXPECT_EQ(after.statesChangedSince(before), placed);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after.doubled().isEmpty());

    reset_context();
    messages->clear();
    {
        shell::QV_menu menu(inst->program());
        sign_in_at(&menu, QStringLiteral("marc"), QStringLiteral("pw"));
        messages->clear();
        trigger(&menu, QStringLiteral("mnu_clt_con"));
        settle();
        EXPECT_EQ(reg.loaded(QStringLiteral("QV_gespose")), nullptr);
        auto* l = qobject_cast<QV_affipose*>(reg.loaded(QStringLiteral("QV_affipose")));
        ASSERT_NE(l, nullptr) << messages->texts().join(" | ").toStdString();
        ui::DataGrid* g = grid(l, "DBGrid2");
        QStringList rows;
        for (int i = 0; i < g->rowCountShown(); ++i)
            rows << g->valueAt(i, "fac_no").toString() + ' ' + g->valueAt(i, "fac_lg").toString();
        EXPECT_EQ(rows, (QStringList{"110001 KOD", "000009 000"}));
        // The confirmation of the main files opens there.
        g->activateRow(1);
        settle();
        auto* s = qobject_cast<QV_affiposesuite*>(reg.loaded(QStringLiteral("QV_affiposesuite")));
        ASSERT_NE(s, nullptr) << messages->texts().join(" | ").toStdString();
        EXPECT_TRUE(s->files().confirmations.endsWith("cdekstr.mdb"));
        EXPECT_EQ(text(s, "txtno"), "000009");
        EXPECT_EQ(text(s, "txtpat"), "PETIT");
        reg.closeAll();
        settle();
    }
}

}  // namespace
}  // namespace kv::test::pose

namespace kv::test::pose {
namespace {

// What the desk was doing when the clinic moved, and what its commit says is not written.
struct MovedAwayCase {
    const char* name;
    const char* refused;
};
const MovedAwayCase kMovedAway[] = {
    {"TextLine", "La ligne n'est pas enregistrée."},
    {"LineOfAGroupPickedBeforeTheMove", "La ligne n'est pas enregistrée."},
    {"StockEntry", "Les produits ne sont pas créés."},
    {"ChangeOfTheHeader", "La modification n'est pas enregistrée."},
};

// The clinic of zone KOD moves to zone PEV through its card's zone move while a desk has its
// confirmation open in the KOD files, halfway through a line, a stock entry or a change: that
// desk's commit is refused, naming the confirmation, and writes nothing in either zone.
class PoseMovedAway : public PoseZones, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        PoseZones::SetUp();
        makeZone(QStringLiteral("PEV"), QStringLiteral("301"));
        makeZone();
    }
    // The card's zone change: the client's units and its confirmations awaiting invoicing move
    // to the files of PEV, then its row takes the new zone.
    void moveClinicToPev() {
        const master::ClientZoneMove m =
            master::move_client_zone(mondrel, inst->data(), "KOD", "PEV", "000200", {"201"});
        ASSERT_EQ(m.confirmations, 1);
        master::ClientRow row;
        db::Recordset rs = mondrel.openRecordset("select * from strclient where clt_cod = '000200'");
        for (const QString& f : rs.fieldNames()) row[f] = rs.text(f);
        rs.close();
        row["clt_zone"] = "PEV";
        master::update_client(mondrel, row);
    }
    QStringList lines(const QString& zone) const {
        QStringList out;
        for (db::Recordset rs = confirmations(zone).openRecordset(
                 "select fac_no || '/' || fac_lg || '/' || coalesce(fac_ref, '') || '/' || coalesce(fac_li1, '') as l "
                 "from strcdel where fac_lg <> '000' order by fac_no, fac_lg");
             !rs.eof(); rs.moveNext())
            out << rs.text("l");
        return out;
    }
    // The desk's work up to its commit, as the operator does it.
    void begin(QV_gespose* w, int kind) {
        desk = w;
        switch (kind) {
        case 0:
            click(w, "Cmdajoutlig");
            type_into(w, "txtref", "TX");
            type_into(w, "txtli1", "pose difficile");
            break;
        case 1:
            click(w, "Cmdajoutlig");
            type_into(w, "txtref", "IMP100");
            ASSERT_TRUE(shown(w, "DBGrid11"));
            grid(w, "DBGrid11")->activateRow(0);
            type_into(w, "txtqte", "1");
            break;
        case 2:
            click(w, "Cmdajoutlig");
            messages->answer(ui::Answer::Yes);
            type_into(w, "txtref", "IMP300");
            ASSERT_TRUE(shown(w, "Frame5"));
            type_into(w, "stk_lot", "Z1");
            type_into(w, "txtdperstk", "022028");
            type_into(w, "stk_qte", "1");
            break;
        default:
            // Finished here; a desk of the zone opens it later for a change.
            click(w, "Cmdquitlig");
            delete w;
            signInZone();
            desk = open();
            ASSERT_EQ(text(desk, "txtno"), "110001");
            click(desk, "CmdModifier");
            type_into(desk, "txtdos", "DOS-78");
        }
    }
    QV_gespose* desk = nullptr;
    static void commit(QWidget* w, int kind) {
        click(w, kind == 2 ? "cmdval_stk" : kind == 3 ? "cmdvalide" : "cmdValidlig");
    }
};

TEST_P(PoseMovedAway, TheCommitOfAConfirmationMovedMeanwhileIsRefusedAndWritesNothing) {
    const int kind = GetParam();
    QV_gespose* w = open();
    enterHeader(w, "000200");
    ASSERT_TRUE(w->files().confirmations.endsWith("cdekstr_KOD.mdb"));
    ASSERT_EQ(text(w, "txtno"), "110001");
    enterLine(w, "IMP100", 0, "2");
    begin(w, kind);
    if (HasFatalFailure()) return;
    moveClinicToPev();
    const QStringList moved = lines("PEV");
    ASSERT_EQ(moved, QStringList{"110001/001/IMP100/PROTHESE DE HANCHE"});
    const UnitCensus before = unit_census(inst->data());
    messages->clear();
    commit(desk, kind);
    EXPECT_EQ(messages->texts(), QStringList{"La confirmation N° 110001 n'est plus dans ce fichier : sa clinique a changé "
                                             "de zone entre-temps. " + QString::fromUtf8(kMovedAway[kind].refused)});
    // Neither file took anything: the old one holds nothing of it, the new one what moved.
    EXPECT_TRUE(lines("KOD").isEmpty()) << lines("KOD").join(" | ").toStdString();
    EXPECT_EQ(confirmations("KOD").scalar("select count(*) from strcdee").toInt(), 0);
    EXPECT_EQ(lines("PEV"), moved);
    EXPECT_EQ(confirmations("PEV").scalar("select fac_dos from strcdee where fac_no = '110001'").toString(), "DOS-77");
    // No unit was placed or created, nor changed file or owner.
    const UnitCensus after = unit_census(inst->data());
    EXPECT_TRUE(after.changedSince(before).isEmpty()) << after.changedSince(before).join(" | ").toStdString();
    EXPECT_TRUE(after.statesChangedSince(before).isEmpty());
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(units(zoneProducts, "ref_art = 'IMP300' or tes_vte = 'L'"), 0);
}

INSTANTIATE_TEST_SUITE_P(AtEachCommit, PoseMovedAway, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(kMovedAway[i.param].name); });

}  // namespace
}  // namespace kv::test::pose
