// The stock takeovers ("3", "6", "C" from a file, "8" through the codification) run from their
// window, beside a client of zone KOD, a client of the main files and the company's stock: a
// unit made for the zone client's depot stands in that zone's product file, every other unit in
// the main database, each in exactly one file; a zone file that is absent refuses the run with
// nothing written anywhere; a client whose zone or depot another workstation changes while the
// run is under way refuses it, with nothing written either.
#include "integration_fixture.h"
#include "tests/products/sample_entry.h"
#include "tests/support/unit_census.h"

#include "integration/QV_integration.h"
#include "integration/file_choice.h"
#include "master/cltges_units.h"
#include "products/stock_entry.h"
#include "reference/param_zone.h"

#include <QListWidget>
#include <QPointer>
#include <QTest>

using namespace kv;
using namespace kv::test;

namespace {

class TakeoverZones : public IntegrationFixture {
protected:
    TakeoverZones() {
        // The articles through the catalogue, the codification of the other firm through its file.
        EXPECT_TRUE(run("1", file("cat.csv",
                                  "h\n"
                                  "PTH-01;tige;3166850;100;5.50;105.50;H2\n"
                                  "NV-9;plaque;;20;20.00;24;N1\n"))
                        .ok);
        EXPECT_TRUE(run("9", file("codif.csv",
                                  "liste;code;libelle;kestran;rem1;rem2\n"
                                  "F;050;Fournisseur 50;000050;;\n"
                                  "D;201;Depot zone;571;;\n"
                                  "D;202;Depot centre;101;;\n"
                                  "D;203;Depot port;680;;\n"))
                        .ok);
        // A clinic of the main files with a depot of its own, beside 920187 of zone KOD (depot 571).
        client("930100", "CLINIQUE CENTRALE", "000", "101");
        // Zone KOD has its files, made as a new zone gets them; zone PEV has none.
        const reference::param::ZoneCopy made =
            reference::param::copy_zone_files(gv().chemin_data, gv().chemin_user, QStringLiteral("KOD"));
        EXPECT_TRUE(made.failed.isEmpty()) << made.details.join(' ').toStdString();
        // A unit already in each of the three neighbours' stocks, through the stock entry.
        for (const char* depot : {"571", "101", "001"}) enter(QString::fromLatin1(depot));
    }

    void enter(const QString& depot) {
        products::StockEntry e = stock::sample_entry(1, depot);
        e.reference = QStringLiteral("PTH-01");
        products::EntryContext c;
        c.dataFolder = gv().chemin_data;
        c.zoneRight = QStringLiteral("O");
        c.companyCode = gv().cod_ste;
        c.companyName = gv().nom_ste;
        c.currency = QStringLiteral("EUR");
        c.user = gv().user_abr;
        c.today = QDate(2016, 4, 15);
        const products::EntryResult r = products::entree_stock(db, c, e);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
    }

    // Units of the other firm, waiting in its table to be taken over.
    void source_unit(const QString& imm, const QString& depot) {
        db.execute("insert into strproduitVL (imm_art, pro_ann, ref_art, fou_cde, num_dep, tes_vte, lot_art, num_ste, "
                   "dat_per, pie_art, etat_chrono, etat_num) values (?, '20', 'PTH-01', 'X050', ?, 'N', 'LOTVL', "
                   "'01/05/2027', '2027/05', 0, '00', '00')",
                   {imm, depot});
    }

    // The kind run as the operator runs it: its window opened, its file chosen in the list, the
    // run button clicked. Returns the messages the run showed.
    QStringList runFromWindow(const QString& kind, const QString& fileName) {
        messages.clear();
        gv().typ_int = kind;
        QPointer<QWidget> w = new integration::QV_integration;
        w->show();
        settle();
        if (!fileName.isEmpty()) {
            auto* list = find<QListWidget>(w, "File1");
            const auto items = list->findItems(fileName, Qt::MatchExactly);
            EXPECT_EQ(items.size(), 1) << fileName.toStdString();
            if (items.size() != 1) return {};
            list->scrollToItem(items.front());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.front()).center());
        }
        click(w, "cmdvalide_integration");
        settle();
        if (w) delete w.data();
        settle();
        return messages.texts();
    }

    // "<file> <depot>/<client>" of each unit the census holds that `before` did not, sorted.
    static QStringList newUnits(const UnitCensus& before, const UnitCensus& after) {
        QStringList out;
        for (auto it = after.places.begin(); it != after.places.end(); ++it)
            if (!before.places.contains(it.key())) out << it.value().join(',') + ' ' + after.owners.value(it.key());
        out.sort();
        return out;
    }

    // Another workstation's change of a client, through the card's own procedures on a connection
    // of its own: its zone (its units and confirmations moved to the new zone's files, then its
    // row), or its depot (its units relabelled, then its row).
    void changeZone(const db::Database& desk, const QString& code, const QString& from, const QString& to,
                    const QString& depot) const {
        master::move_client_zone(desk, gv().chemin_data, from, to, code, {depot});
        saveClient(desk, code, "clt_zone", to);
    }
    void changeDepot(const db::Database& desk, const QString& code, const QString& from, const QString& to) const {
        master::relabel_client_units(desk, gv().chemin_data, code, from, to);
        saveClient(desk, code, "clt_dep", to);
    }
    static void saveClient(const db::Database& desk, const QString& code, const QString& field, const QString& value) {
        master::ClientRow row;
        db::Recordset rs = desk.openRecordset("select * from strclient where clt_cod = ?", {code});
        for (const QString& f : rs.fieldNames()) row[f] = rs.text(f);
        rs.close();
        row[field] = value;
        master::update_client(desk, row);
    }

    ScriptedMessages messages;
};

struct Kind {
    const char* kind;
    const char* fileName;  // empty: the kind reads the other firm's table
    QByteArray content;
    QStringList made;      // "<file> <depot>/<client>" of the units made, sorted
    const char* zoneRows;  // the rows the end message counts in the zone's file
};

void PrintTo(const Kind& k, std::ostream* os) { *os << "kind " << k.kind; }

const Kind kKinds[] = {
    {"3", "kestran.csv",
     "ref;dep;x;lot;per;qte;prix\nPTH-01;571;x;LZ;06/2027;2;10\nPTH-01;101;x;LM;06/2027;1;10\nPTH-01;001;x;LS;06/2027;1;10\n",
     {"mondrel.mdb 001/", "mondrel.mdb 101/", "produit_KOD.mdb 571/", "produit_KOD.mdb 571/"},
     "strproduit (produit_KOD.mdb) : 2"},
    {"6", "quimel.csv",
     "h\nPTH-01;571;x;LZ;15/06/2027;2;10\nPTH-01;101;x;LM;15/06/2027;1;10\nPTH-01;1;x;LS;15/06/2027;1;10\n",
     {"mondrel.mdb 001/", "mondrel.mdb 101/", "produit_KOD.mdb 571/", "produit_KOD.mdb 571/"},
     "strproduit (produit_KOD.mdb) : 2"},
    {"C", "nuveth.csv",
     "h\nNV-9;571;x;LZ;2027/06;2;a;b;10\nNV-9;101;x;LM;2027/06;1;a;b;10\nNV-9;001;x;LS;2027/06;1;a;b;10\n",
     {"mondrel.mdb 001/", "mondrel.mdb 101/", "produit_KOD.mdb 571/920187", "produit_KOD.mdb 571/920187"},
     "strproduit (produit_KOD.mdb) : 2"},
    {"8", "", "",
     {"mondrel.mdb 001/", "mondrel.mdb 101/930100", "produit_KOD.mdb 571/920187", "produit_KOD.mdb 571/920187"},
     "strproduit (produit_KOD.mdb) : 2"},
};

class TakeoverZonesByKind : public TakeoverZones, public ::testing::WithParamInterface<Kind> {
protected:
    // The kind's file written into the operator's folder, or its source units into the table.
    void give(const Kind& k, const QList<QPair<QString, QString>>& sourceUnits) {
        if (QByteArray(k.fileName).isEmpty()) {
            for (const auto& [imm, depot] : sourceUnits) source_unit(imm, depot);
        } else {
            file(QString::fromLatin1(k.fileName), k.content);
        }
    }
    void expectRefusedAfterAChangeAtAnotherDesk(const Kind& k, const std::function<void(const db::Database&)>& change,
                                                const QString& refusal);
};

// Each kind makes two units for the zone client's depot, one for the main-files client's and
// one for the company's stock: the zone client's go into produit_KOD.mdb, the others stay in the
// main database, each unit in one file with the depot and client the takeover gave it, and the
// neighbours' units as they were.
TEST_P(TakeoverZonesByKind, TheZoneClientsUnitsGoIntoItsZoneFileAndTheOthersStayInTheMainFile) {
    const Kind& k = GetParam();
    give(k, {{"90000001", "201"}, {"90000002", "201"}, {"90000003", "202"}, {"90000004", "001"}});
    const UnitCensus before = unit_census(gv().chemin_data);
    ASSERT_EQ(before.size(), 3);
    const QStringList shown = runFromWindow(QString::fromLatin1(k.kind), QString::fromLatin1(k.fileName));
    ASSERT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.front().startsWith("Génération des 4 produits")) << shown.front().toStdString();
    EXPECT_TRUE(shown.front().contains(QString::fromUtf8(k.zoneRows))) << shown.front().toStdString();
    EXPECT_TRUE(shown.front().contains("strproduit (mondrel.mdb) : 2")) << shown.front().toStdString();

    const UnitCensus after = unit_census(gv().chemin_data);
    EXPECT_EQ(after.doubled(), QStringList()) << "units in two files";
    EXPECT_EQ(newUnits(before, after), k.made);
    expect_only_these_changed(before, gv().chemin_data, {});
}

// A unit for the depot of a client of zone PEV, whose files are absent: the run is refused,
// naming the file, and no product file of the company is changed.
TEST_P(TakeoverZonesByKind, AZoneFileThatIsAbsentRefusesTheRunWithNothingWritten) {
    Kind k = GetParam();
    // The first line for the company's stock, the second for depot 680 of 920134 (zone PEV).
    k.content.replace("571", "680");
    QList<QByteArray> lines = k.content.split('\n');
    k.content = lines.value(0) + '\n' + lines.value(3) + '\n' + lines.value(1) + '\n';
    give(k, {{"90000001", "001"}, {"90000002", "203"}});
    QMap<QString, QString> dumps;
    for (const QString& f : unit_files(gv().chemin_data)) dumps.insert(f, dump(gv().chemin_data + f));
    const QStringList shown = runFromWindow(QString::fromLatin1(k.kind), QString::fromLatin1(k.fileName));
    ASSERT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.front().contains("la base produit_PEV.mdb de la zone PEV est absente du dossier des données : les "
                                       "produits du dépôt 680 du client 920134 ne peuvent pas y entrer"))
        << shown.front().toStdString();
    EXPECT_TRUE(shown.front().contains("rien n'a été intégré")) << shown.front().toStdString();
    for (auto it = dumps.begin(); it != dumps.end(); ++it)
        EXPECT_EQ(dump(gv().chemin_data + it.key()), it.value()) << it.key().toStdString();
}

// The kind's run with another workstation's `change` between the run's attaching of the zone
// files it plans for and its transaction: the run is refused with `refusal`, and since the
// change no product file nor the main database is changed (no unit made, moved or relabelled,
// nothing journalled, no source unit marked).
void TakeoverZonesByKind::expectRefusedAfterAChangeAtAnotherDesk(const Kind& k,
                                                                 const std::function<void(const db::Database&)>& change,
                                                                 const QString& refusal) {
    give(k, {{"90000001", "201"}, {"90000002", "201"}, {"90000003", "202"}, {"90000004", "001"}});
    integration::RunContext c =
        context(QByteArray(k.fileName).isEmpty() ? QString() : gv().chemin_user + QString::fromLatin1(k.fileName));
    UnitCensus changed;
    QMap<QString, QString> dumps;
    c.beforeTransaction = [&] {
        const db::Database desk = inst.open(QStringLiteral("mondrel.mdb"));
        change(desk);
        changed = unit_census(gv().chemin_data);
        for (const QString& f : unit_files(gv().chemin_data)) dumps.insert(f, dump(gv().chemin_data + f));
    };
    const integration::RunResult r = integration::run_integration(QString::fromLatin1(k.kind), c);
    ASSERT_FALSE(dumps.isEmpty()) << "the other workstation changed nothing";
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, refusal);
    EXPECT_EQ(r.count, 0);
    expect_only_these_changed(changed, gv().chemin_data, {});
    for (auto it = dumps.begin(); it != dumps.end(); ++it)
        EXPECT_EQ(dump(gv().chemin_data + it.key()), it.value()) << it.key().toStdString();
}

// 920187 leaves zone KOD for the main files once the run has attached produit_KOD.mdb for its
// depot 571: its new units would have gone into the zone it left.
TEST_P(TakeoverZonesByKind, AClientLeavingItsZoneDuringTheRunRefusesItWithNothingWritten) {
    expectRefusedAfterAChangeAtAnotherDesk(
        GetParam(), [&](const db::Database& desk) { changeZone(desk, "920187", "KOD", "000", "571"); },
        "Le client 920187 du dépôt 571 a changé de zone ou de dépôt sur un autre poste pendant l'intégration : rien "
        "n'a été intégré. Relancez l'intégration.");
}

// 930100 of the main files joins zone KOD once the run has planned its depot 101 for the main
// database: its new units would have stayed out of its zone's file.
TEST_P(TakeoverZonesByKind, AClientJoiningAZoneDuringTheRunRefusesItWithNothingWritten) {
    expectRefusedAfterAChangeAtAnotherDesk(
        GetParam(), [&](const db::Database& desk) { changeZone(desk, "930100", "000", "KOD", "101"); },
        "Le client 930100 du dépôt 101 a changé de zone ou de dépôt sur un autre poste pendant l'intégration : rien "
        "n'a été intégré. Relancez l'intégration.");
}

INSTANTIATE_TEST_SUITE_P(Kinds, TakeoverZonesByKind, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& i) { return std::string("Kind") + i.param.kind; });

// 920187 leaves its depot 571 for 102 once a file's run has attached produit_KOD.mdb for the
// units of 571 that name no client: they are nobody's now, and would have gone into KOD.
TEST_F(TakeoverZones, AClientLeavingItsDepotDuringTheRunRefusesItWithNothingWritten) {
    file("kestran.csv", "h\nPTH-01;571;x;LZ;06/2027;2;10\nPTH-01;001;x;LS;06/2027;1;10\n");
    integration::RunContext c = context(gv().chemin_user + "kestran.csv");
    UnitCensus changed;
    QMap<QString, QString> dumps;
    c.beforeTransaction = [&] {
        changeDepot(inst.open(QStringLiteral("mondrel.mdb")), "920187", "571", "102");
        changed = unit_census(gv().chemin_data);
        for (const QString& f : unit_files(gv().chemin_data)) dumps.insert(f, dump(gv().chemin_data + f));
    };
    const integration::RunResult r = integration::run_integration("3", c);
    ASSERT_TRUE(changed.owners.values().contains("102/")) << "the other workstation relabelled no unit";
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("Le client 920187 du dépôt 571 a changé de zone ou de dépôt sur un autre poste "
                                        "pendant l'intégration : rien n'a été intégré. Relancez l'intégration."));
    expect_only_these_changed(changed, gv().chemin_data, {});
    for (auto it = dumps.begin(); it != dumps.end(); ++it)
        EXPECT_EQ(dump(gv().chemin_data + it.key()), it.value()) << it.key().toStdString();
}

// A zone's file that has left list "Z" still holds its units: a takeover gives its new units
// numbers that no product file of the company holds.
TEST_F(TakeoverZones, NewUnitsTakeNumbersNoProductFileHolds) {
    db.execute("delete from strparam where cod_par = 'Z' and num_par = 'KOD'");
    const db::Database kod = db::Database::open(gv().chemin_data + "produit_KOD.mdb");
    kod.execute("insert into strproduit (pro_ann, imm_art, ref_art, num_dep, tes_vte) values ('20', '15020001', 'PTH-01', "
                "'571', 'N')");
    file("kestran.csv", "h\nPTH-01;001;x;LS;06/2027;2;10\n");
    const UnitCensus before = unit_census(gv().chemin_data);
    const QStringList shown = runFromWindow("3", "kestran.csv");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().startsWith("Génération des 2 produits")) << shown.front().toStdString();
    const UnitCensus after = unit_census(gv().chemin_data);
    EXPECT_EQ(after.doubled(), QStringList());
    EXPECT_EQ(after.placeOf("2015020001"), "produit_KOD.mdb");
    EXPECT_EQ(after.placeOf("2015020002"), "mondrel.mdb");
    EXPECT_EQ(after.placeOf("2015020003"), "mondrel.mdb");
    expect_only_these_changed(before, gv().chemin_data, {});
}

}  // namespace
