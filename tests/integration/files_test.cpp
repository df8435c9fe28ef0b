// The integrations on files made from their layouts: a price grid given twice, a corrected
// codification, a missing fixed client, quantities and prices that give nothing, control
// characters, decimal commas, and the counts of what each run wrote.
#include "integration_fixture.h"

#include "data/schema.h"
#include "reference/param_zone.h"

using namespace kv;
using namespace kv::test;

namespace {

class Files : public IntegrationFixture {
protected:
    Files() {
        EXPECT_TRUE(run("1", file("cat.csv", "h\nPTH-01;tige;3166850;100;5.50;105.50;H2\nNV-9;plaque;;20;20.00;24;N1\n")).ok);
    }
    // Every table a run may write, counted.
    QList<int> counts() const {
        QList<int> c;
        for (const char* t : {"strarticle", "strproduit", "strcodification", "strinteg", "strclient", "strfournis"})
            c << count(QStringLiteral("select count(*) from %1").arg(t));
        return c;
    }
    db::Database grid() const {
        db::Database g = inst.open("grille.mdb");
        const data::DatabaseSchema* schema = data::registry().database("grille.mdb");
        for (const char* name : {"strtxt", "strinteg"})
            if (!g.hasTable(name)) g.createTable(*schema->table(name));
        return g;
    }
    integration::RunResult grid_file(const QByteArray& content) const {
        const db::Database g = grid();
        const auto first = integration::grille_step1(g, file("grille.csv", content), gv().user_profil);
        EXPECT_TRUE(first.ok) << first.message.toStdString();
        return integration::integ_grille_tarifs(g, gv().user_profil, gv().user_abr, QDate(2026, 12, 17));
    }
};

// A grid given a second time with other prices replaces the client's first grid, so that its
// newest prices are the ones a document line finds; a header line is passed over.
TEST_F(Files, ThePriceGridTheClientWasLastGivenIsTheOneThatPrices) {
    auto r = grid_file("fam;nom;ref;designation;taux;montant;x\nH2;Hanches;PTH-01;tige;10;;\nN1;Plaques;;;;12,50;\n");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The header line passed over is named in the end report, as every reader names it.
    EXPECT_EQ(r.headerPassed, "Ligne 1 du fichier intégré : ligne de titres passée « fam;nom;ref;designation;taux;montant;x »");
    r = grid_file("fam;nom;ref;designation;taux;montant;x\nH2;Hanches;PTH-01;tige;20,5;;\n");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.written, (QList<QPair<QString, int>>{{"strgrille, lignes de l'ancienne grille supprimées (grille.mdb)", 2},
                                                      {"strgrille (grille.mdb)", 1}}));
    const db::Database g = grid();
    EXPECT_EQ(g.scalar("select count(*) from strgrille where grille_client_cod = '000241'").toInt(), 1);
    EXPECT_DOUBLE_EQ(g.scalar("select grille_taux from strgrille where grille_ref_cod = 'PTH-01' order by rowid limit 1").toDouble(),
                     20.5);
}

// A grid line that cannot price a document line refuses the file: nothing of it is written and
// the client keeps its grid.
TEST_F(Files, AGridLineOutsideTheLinesBoundsIsRefused) {
    ASSERT_TRUE(grid_file("H2;Hanches;PTH-01;tige;10;;\n").ok);
    const std::pair<QByteArray, QString> cases[] = {
        {"H2;Hanches;PTH-01;tige;150;;\n", "Ligne 1 du fichier intégré : référence « PTH-01 » : Le taux de remise doit être compris entre 0 et 100 %."},
        {"H2;Hanches;PTH-01;tige;-20;;\n", "Le taux de remise doit être compris entre 0 et 100 %."},
        {"h;h;h;h;t;m;x\nH2;Hanches;PTH-01;tige;;-50;\n", "Ligne 2 du fichier intégré : référence « PTH-01 » : Le montant spécifique ne peut pas être négatif."},
        {"h;h;h;h;t;m;x\nH2;Hanches;PTH-01;tige;;abc;\n", "Ligne 2 du fichier intégré : le montant « abc » n'est pas un nombre"},
        {"h;h;h;h;t;m;x\nH2;Hanches;PTH-01;tige;;  ;\n", "Ligne 2 du fichier intégré : la ligne ne donne ni taux ni montant"},
    };
    for (const auto& [content, told] : cases) {
        SCOPED_TRACE(content.toStdString());
        const auto r = grid_file(content);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(told)) << r.message.toStdString();
        EXPECT_TRUE(r.message.endsWith("rien n'a été intégré")) << r.message.toStdString();
        const db::Database g = grid();
        EXPECT_EQ(g.scalar("select count(*) from strgrille").toInt(), 1);
        EXPECT_DOUBLE_EQ(g.scalar("select grille_taux from strgrille").toDouble(), 10);
    }
    // A line short of its 7 fields (the final ";" missing: its amount would land in the closing
    // field) is named and passed over; the good lines are written.
    const auto shortLine = grid_file("h;h;h;h;t;m;x\nH2;Hanches;PTH-01;tige;;12,5\nH3;Genoux;PTG-01;femur;8;;\n");
    EXPECT_TRUE(shortLine.ok) << shortLine.message.toStdString();
    EXPECT_EQ(shortLine.notices, QStringList{"Ligne 2 du fichier intégré : ligne incomplète passée (6 champs sur 7) "
                                             "« H2;Hanches;PTH-01;tige;;12,5 »"});
    EXPECT_EQ(grid().scalar("select group_concat(grille_ref_cod) from strgrille").toString(), "PTG-01");
    // A control character in a grid key is refused at the first step.
    const auto r = integration::grille_step1(grid(), file("grille.csv", "H2;Hanches;PTH\xe2\x80\xae-01;tige;10;;\n"), gv().user_profil);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Ligne 1 du fichier « grille.csv » : caractère de contrôle U+202E : rien n'a été intégré");
}

// A corrected codification file: the new relation of a code replaces the old one.
TEST_F(Files, ACorrectedCodificationReplacesTheRelationOfItsCode) {
    ASSERT_TRUE(run("9", file("codif.csv", "l;c;lib;val;r1;r2\nA;7;Famille sept;HAN;;\nA;8;Famille huit;H2;;\n")).ok);
    const auto r = run("9", file("codif2.csv", "l;c;lib;val;r1;r2\nA;7;Famille sept;GEN;;\n"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(count("select count(*) from strcodification where cod_par = 'A' and num_par = '007'"), 1);
    EXPECT_EQ(integration::cherche_codification(db, "A", "007").value, "GEN");
    EXPECT_EQ(integration::cherche_codification(db, "A", "008").value, "H2");
    EXPECT_EQ(r.written, (QList<QPair<QString, int>>{{"strcodification, relations remplacées (mondrel.mdb)", 1},
                                                      {"strcodification (mondrel.mdb)", 1}}));
}

// The codes a stock takeover writes must be there before anything is written: the client of a
// depot, the depot itself.
TEST_F(Files, AMissingFixedCodeRefusesTheRunBeforeAnythingIsWritten) {
    db.execute("delete from strclient where clt_cod = '920385'");
    const QList<int> before = counts();
    auto r = run("C", file("nuv.csv", "ref;dep;x;lot;per;qte;a;b;prix\nPTH-01;880;x;L1;2017/06;1;a;b;10\n"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Ligne 2 du fichier « nuv.csv » : référence « PTH-01 » : le client du dépôt 990, 920385 n'existe pas dans la société : "
                         "intégration impossible : rien n'a été intégré");
    EXPECT_EQ(counts(), before);
    r = run("3", file("k.csv", "ref;dep;x;lot;per;qte;prix\nPTH-01;777;x;L1;06/2017;1;10\n"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Ligne 2 du fichier « k.csv » : référence « PTH-01 » : le dépôt 777 n'existe pas dans la liste des dépôts : rien n'a été intégré");
    EXPECT_EQ(counts(), before);
    // The supplier a catalogue's articles are given, likewise.
    db.execute("delete from strfournis where fou_cod = '000041'");
    const QList<int> withoutSupplier = counts();
    r = run("1", file("cat3.csv", "h\nNV-11;plaque;;20;20.00;24;N1\n"));
    EXPECT_EQ(r.message, "Le fournisseur 000041 n'existe pas dans la société : intégration impossible : rien n'a été intégré");
    EXPECT_EQ(counts(), withoutSupplier);
    client("920385", "CLINIQUE DES TROIS VALLEES", "PEV", "990");
    // The client is of zone PEV: its unit goes into the zone's file.
    ASSERT_TRUE(reference::param::copy_zone_files(gv().chemin_data, gv().chemin_user, "PEV").failed.isEmpty());
    r = run("C", file("nuv.csv", "ref;dep;x;lot;per;qte;a;b;prix\nPTH-01;880;x;L1;2017/06;1;a;b;10\n"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.written, (QList<QPair<QString, int>>{{"strproduit (produit_PEV.mdb)", 1}}));
}

// A file whose lines give no unit or a negative price is refused with its line and is not
// recorded: once corrected it is integrated. The same for a control character in a lot.
TEST_F(Files, AFileThatGivesNothingIsRefusedAndNotRecorded) {
    const QList<int> before = counts();
    const std::pair<QByteArray, QString> cases[] = {
        {"h\nPTH-01;001;x;L1;06/2017;-5;10\n", "Ligne 2 du fichier « stock.csv » : référence « PTH-01 » : la quantité « -5 » n'est pas un nombre de produits"},
        {"h\nPTH-01;001;x;L1;06/2017;NaN;10\n", "Ligne 2 du fichier « stock.csv » : référence « PTH-01 » : la quantité « NaN » n'est pas un nombre de produits"},
        {"h\nPTH-01;001;x;L1;06/2017;2;-5\n", "Ligne 2 du fichier « stock.csv » : référence « PTH-01 » : le prix d'achat « -5 » est négatif"},
        {"h\nPTH-01;001;x;L\a1;06/2017;2;5\n", "Ligne 2 du fichier « stock.csv » : caractère de contrôle U+0007"},
        {"h\nPTH-01;001;x;L1;06/2017;0;5\n", "Génération des 0 produits en stocks terminée.."},
    };
    for (const auto& [content, told] : cases) {
        SCOPED_TRACE(content.toStdString());
        const auto r = run("3", file("stock.csv", content));
        EXPECT_TRUE(r.message.startsWith(told)) << r.message.toStdString();
        EXPECT_EQ(counts(), before);
    }
    const auto r = run("3", file("stock.csv", "h\nPTH-01;001;x;L1;06/2017;2,5;10,50\n"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.count, 3);
    EXPECT_DOUBLE_EQ(db.scalar("select pro_pac from strproduit order by rowid limit 1").toDouble(), 10.5);
    // A negative sale price in a catalogue likewise.
    const auto c = run("1", file("cat2.csv", "h\nNV-10;plaque;;-5;20.00;24;N1\n"));
    EXPECT_EQ(c.message, "Ligne 2 du fichier « cat2.csv » : référence « NV-10 » : le prix hors taxe « -5 » est négatif : rien n'a été intégré");
    EXPECT_EQ(count("select count(*) from strarticle where art_ref = 'NV-10'"), 0);
}

}  // namespace

namespace {

// A file saved by a spreadsheet whose list separator is "," (or a tab) holds no ";": every
// kind that reads a file, and the price grid, refuse it whole, saying so and naming its first
// line, instead of passing every line over as unknown.
TEST_F(Files, AFileWithAnotherSeparatorIsSaidAndNothingIsWritten) {
    const QList<int> before = counts();
    const QString dumped = dump(mondrelPath());
    const QString commas = file("virgules.csv", "ref,lib,prix\nPTH-01,tige,10\nNV-9,plaque,20\n");
    const QString tabs = file("tabulations.csv", "ref\tlib\tprix\nPTH-01\ttige\t10\n");
    const QString saidCommas = "Le fichier « virgules.csv » n'est pas séparé par des « ; » (ses colonnes sont séparées par "
                               "des « , ») ; sa première ligne est « ref,lib,prix » : rien n'a été intégré";
    for (const char* kind : {"1", "2", "3", "5", "0", "9", "6", "A", "C"}) {
        SCOPED_TRACE(kind);
        const auto r = run(kind, commas);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, saidCommas);
        const auto t = run(kind, tabs);
        EXPECT_FALSE(t.ok);
        EXPECT_NE(t.message.indexOf("séparées par des tabulations) ; sa première ligne est « ref lib prix »"), -1)
            << t.message.toStdString();
    }
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(dump(mondrelPath()), dumped);
    const auto step = integration::grille_step1(grid(), commas, gv().user_profil);
    EXPECT_FALSE(step.ok);
    EXPECT_EQ(step.message, saidCommas);
    EXPECT_EQ(grid().scalar("select count(*) from strtxt").toInt(), 0);
    // A header line alone, with neither separator, is still a file of no line.
    const auto empty = run("2", file("entete.csv", "clients\n"));
    EXPECT_TRUE(empty.ok) << empty.message.toStdString();
    EXPECT_EQ(empty.count, 0);
}

// The client zone file: each line is looked up by its client first; a line of a client the
// company does not have, or a line without ";" that names none, is passed over and named
// whatever its zone holds, and the others are written. A known client's zone that is not one still refuses the file.
TEST_F(Files, AZoneLineOfAnUnknownClientIsPassedOverWhateverItsZone) {
    const auto r =
        run("2", file("zones.csv", "code;nom;a;b;c;zone\n999999;INCONNU;;;;ZONE-X\nsans separateur\n241;CH;;;;KOD\n"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.notices, (QStringList{"Ligne 2 du fichier « zones.csv » : le client 999999 n'existe pas INCONNU",
                                      "Ligne 3 du fichier « zones.csv » : ligne sans « ; » passée « sans separateur »"}));
    EXPECT_EQ(r.headerPassed, "Ligne 1 du fichier « zones.csv » : ligne de titres passée « code;nom;a;b;c;zone »");
    // The end message lists the header first among the lines passed over, then the unknown ones.
    ScriptedMessages shown;
    shown.answer(ui::Answer::No);
    integration::show_result(r, nullptr);
    EXPECT_NE(shown.last().indexOf("Lignes ignorées (3) :\n  Ligne 1 du fichier « zones.csv » : ligne de titres passée « "
                                   "code;nom;a;b;c;zone »\n  Ligne 2 du fichier « zones.csv » : le client 999999 n'existe pas INCONNU\n"),
              -1)
        << shown.last().toStdString();
    EXPECT_EQ(text("select clt_zone from strclient where clt_cod = '000241'"), "KOD");
    const auto refused = run("2", file("zones2.csv", "code;nom;a;b;c;zone\n500;POLY;;;;ZONE-X\n241;CH;;;;PEV\n"));
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.indexOf("le code zone « ZONE-X » a plus de 3 caractères"), -1) << refused.message.toStdString();
    EXPECT_EQ(text("select clt_zone from strclient where clt_cod = '000241'"), "KOD");
}

// A client whose card names the main or the returned stock changes zone without any unit:
// the run counts it and says so; a client without a depot is counted without a word.
TEST_F(Files, AZoneLineOfAClientOfACompanyDepotSaysNoneOfItsUnitsFollow) {
    client("000777", "CLINIQUE DU STOCK", "KOD", "001");
    client("000778", "CLINIQUE DES RETOURS", "KOD", "002");
    const auto r = run("2", file("zones3.csv", "code;nom;a;b;c;zone\n777;STOCK;;;;PEV\n778;RETOURS;;;;KOD\n241;CH;;;;PEV\n"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.remarks, (QStringList{"Ligne 2 du fichier « zones3.csv » : le client 000777 a pour dépôt 001, un stock de la "
                                      "société : il passe en zone PEV sans aucun produit, ceux du dépôt 001 restent où ils sont"}));
    EXPECT_TRUE(r.notices.isEmpty()) << r.notices.join(" | ").toStdString();
    EXPECT_EQ(text("select clt_zone from strclient where clt_cod = '000777'"), "PEV");
    EXPECT_EQ(text("select clt_zone from strclient where clt_cod = '000241'"), "PEV");
}

}  // namespace

namespace {

// A catalogue line whose prices disagree with its rate is stored as the file gives it and named
// in the end report; a reference longer than the article card holds refuses the file with the
// line and the field named in French, nothing written.
TEST_F(Files, ACatalogueLineOfDisagreeingPricesIsNamedAndALongReferenceRefused) {
    auto r = run("1", file("cat4.csv", "h\nNV-20;vis;;100.00;5,5;120.00;N1\nNV-21;vis;;100.00;5,5;105.50;N1\n"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.remarks, QStringList{QString::fromUtf8(
        "Ligne 2 du fichier « cat4.csv » : référence « NV-20 » : le prix TTC « 120.00 » n'est pas le prix hors taxe "
        "« 100.00 » au taux « 5,5 » (105.50) : l'article est enregistré avec les prix du fichier")});
    EXPECT_TRUE(r.notices.isEmpty()) << r.notices.join(" | ").toStdString();
    EXPECT_EQ(text("select art_pv1 || '/' || art_ttc from strarticle where art_ref = 'NV-20'"), "100.0/120.0");

    const QList<int> before = counts();
    r = run("1", file("cat5.csv", "h\nNV-22;vis;;10;5,5;10.55;N1\nREF-DE-14-CARS;vis;;10;5,5;10.55;N1\n"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QString::fromUtf8("Ligne 3 du fichier « cat5.csv » : référence « REF-DE-14-CARS » : la référence a 14 "
                                           "caractères, la fiche article en admet 13 (champ art_ref) : rien n'a été intégré"));
    EXPECT_EQ(counts(), before);
}

}  // namespace
