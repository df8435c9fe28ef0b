// The stock takeovers from a file ("3", "6", "C"), the client zone codes ("2"), the refusal of
// malformed files with nothing written, the rerun of a completed file and the administrator
// right.
#include "integration_fixture.h"

#include "data/settings.h"
#include "reference/param_zone.h"

using namespace kv;
using namespace kv::test;

namespace {

// Feeds small hand-written files to the integration runs and checks what they leave behind: the
// result's message, count and notices, the rows of strproduit and strclient, and the main database
// as a whole. The constructor loads three articles through kind "1", because a stock line is
// refused when its reference is unknown. Refusal tests take a dump or the raw bytes of the
// database before the refused run and compare them after it, so a setup step added later must come
// before that snapshot. Tests on registration numbers depend on the order of their runs, since
// each run continues the numbers already given.
class Stock : public IntegrationFixture {
protected:
    Stock() {
        // The articles come in through the catalogue integration.
        const QString catalogue = file("cat.csv",
                                       "h\n"
                                       "PTH-01;tige;3166850;100;5.50;105.50;H2\n"
                                       "B1234;vis;;10;20.00;12;V1\n"
                                       "NV-9;plaque;;20;20.00;24;N1\n");
        EXPECT_TRUE(run("1", catalogue).ok);
        // The catalogue line gives neither of these values. The field test below finds them again
        // on the units, as fou_cde "000050" and pro_vte 150, so changing them here changes what it
        // must expect.
        db.execute("update strarticle set art_fou = '000050', art_pv1 = 150 where art_ref = 'PTH-01'");
    }
    // A unit of the main database, or of the product file given.
    QVariantMap unit(const QString& imm, const QString& file = QString()) const {
        // The map stays empty when no unit has the number, so a test can assert absence with
        // isEmpty().
        QVariantMap m;
        // Without a file name the fixture's own connection is used. With one, a second connection
        // is opened on that product file in the data folder, which must already exist there.
        const db::Database from = file.isEmpty() ? db : db::Database::open(gv().chemin_data + file);
        db::Recordset r = from.openRecordset("select * from strproduit where imm_art = ?", {imm});
        if (r.eof()) return m;
        for (const QString& f : r.fieldNames()) m.insert(f, r.value(f));
        return m;
    }
};

TEST_F(Stock, KestranQuimelAndNuvethUnitsFieldByFieldInOneSequence) {
    // The quantities 2, 2.5 and 0 make 2 + 3 + 0 units, hence the count of 5 below. The third line
    // is accepted although it makes nothing.
    const auto k = run("3", file("kestran.csv",
                                 "ref;dep;x;lot;per;qte;prix\n"
                                 "PTH-01;001;x;ab12x;06/2017;2;12,5\n"
                                 "PTH-01;002;x;L2;;2.5;8.00;ignored;40.25\n"
                                 "PTH-01;001;x;L3;06/2017;0;1\n"));
    ASSERT_TRUE(k.ok) << k.message.toStdString();
    EXPECT_EQ(k.count, 5);
    EXPECT_EQ(k.message, "Génération des 5 produits en stocks terminée..  ");
    // The number is the year and month of the fixed order date 01/02/2015, then four digits: 1502
    // and 0001. The lot "ab12x" is stored in capitals, and the expiry "06/2017" is spread over a
    // full date on the first of the month and two year/month fields.
    const QVariantMap u = unit("15020001");
    const std::map<QString, QString> expected = {
        {"ref_art", "PTH-01"}, {"num_cde", "INVKSTR"}, {"dat_cde", "01/02/2015"}, {"tri_cde", "20150201"},
        {"num_liv", "INVKSTR"}, {"dat_liv", "01/02/2015"}, {"tri_dlv", "20150201"}, {"lot_art", "AB12X"},
        {"num_ste", "01/06/2017"}, {"dat_ste", "2017/06"}, {"dat_per", "2017/06"}, {"num_dep", "001"},
        {"clt_dep", ""}, {"nbl_dep", ""}, {"tes_vte", "N"}, {"num_vte", ""}, {"pro_ann", "20"}, {"pro_mon", "EUR"},
        {"dat_cre", "20261217"}, {"mot_pas", "ADM"}, {"etat_chrono", "00"}, {"etat_num", "00"},
        {"pro_li1", "TIGE"}, {"pro_tip", "TIPS-A"}, {"pro_lpp", "3166850"}, {"pro_nho", "CE"}, {"pro_typ", "N"},
        {"pro_tar", "H"}, {"fou_cde", "000050"}, {"fac_datl", "__/__/____"}, {"fac_datl_tri", "________"},
        {"num_cde_clt", ""}};
    // A null or a field that is not in the row also reads as an empty string here, so the entries
    // expecting "" do not tell null from empty.
    for (const auto& [f, v] : expected) EXPECT_EQ(u.value(f).toString(), v) << f.toStdString();
    EXPECT_DOUBLE_EQ(u.value("pro_pac").toDouble(), 12.5);  // a number, whatever the decimal mark
    EXPECT_DOUBLE_EQ(u.value("pro_vte").toDouble(), 150);
    // Both units of the first line carry its lot. Only their numbers differ.
    EXPECT_EQ(unit("15020002").value("lot_art").toString(), "AB12X");
    // 2.5 gives three units; an empty expiry leaves the three fields empty; the price is the
    // last piece of the line.
    for (const char* imm : {"15020003", "15020004", "15020005"}) {
        EXPECT_EQ(unit(imm).value("num_ste").toString(), "") << imm;
        EXPECT_DOUBLE_EQ(unit(imm).value("pro_pac").toDouble(), 40.25) << imm;
    }
    // The line with quantity 0 has used up no number, so 15020006 is still free for the next run.
    EXPECT_TRUE(unit("15020006").isEmpty());

    // Kind "6" continues the same sequence; "B-" becomes "B", the depot is padded.
    const auto q = run("6", file("quimel.csv",
                                 "h\n"
                                 " B-1234 ;001;x;l;15/06/2017;1;3\n"
                                 "PTH-01;7;x;l;;1;3\n"));
    ASSERT_TRUE(q.ok) << q.message.toStdString();
    EXPECT_EQ(unit("15020006").value("ref_art").toString(), "B1234");
    // A full date keeps its day in num_ste, while dat_per holds only year and month.
    EXPECT_EQ(unit("15020006").value("num_ste").toString(), "15/06/2017");
    EXPECT_EQ(unit("15020006").value("dat_per").toString(), "2017/06");
    EXPECT_EQ(unit("15020006").value("num_dep").toString(), "001");
    EXPECT_EQ(unit("15020006").value("num_cde").toString(), "INVQML");
    // An empty expiry is handled differently by the two kinds: "6" gives 01/12/2099, where "3"
    // left the fields empty above.
    EXPECT_EQ(unit("15020007").value("num_ste").toString(), "01/12/2099");
    EXPECT_EQ(unit("15020007").value("dat_ste").toString(), "2099/12");

    // Kind "C" has its own prefix and client depots; depot 990 is 920385's, a client of zone PEV,
    // whose units go into its zone's file.
    ASSERT_TRUE(reference::param::copy_zone_files(gv().chemin_data, gv().chemin_user, "PEV").failed.isEmpty());
    // The text is longer than what the unit keeps: nom_dep is expected to hold its first ten
    // characters, "DEPOT SUD " with the trailing space.
    data::set_setting(gv().chemin_app, integration::setting_key::NuvethDepot990, "DEPOT SUD ET PLUS");
    // The file says depot 880 and the unit is stored under 990. The expiry is written year first
    // in this kind, so "2017/06" becomes 01/06/2017.
    const auto c = run("C", file("nuveth.csv",
                                 "h\n"
                                 "NV-9;880;x;l;2017/06;1;a;b;5\n"
                                 "NV-9;001;x;l;;1;5\n"));
    ASSERT_TRUE(c.ok) << c.message.toStdString();
    // Absence from the main database is checked as well as presence in the zone's file, since a
    // unit must stand in one file only.
    EXPECT_TRUE(unit("16040001").isEmpty());
    const QVariantMap n = unit("16040001", "produit_PEV.mdb");
    EXPECT_EQ(n.value("num_dep").toString(), "990");
    EXPECT_EQ(n.value("clt_dep").toString(), "920385");
    EXPECT_EQ(n.value("clt_vte").toString(), "920385");
    EXPECT_EQ(n.value("nom_dep").toString(), "DEPOT SUD ");
    EXPECT_EQ(n.value("nbl_dep").toString(), "999999");
    EXPECT_EQ(n.value("num_ste").toString(), "01/06/2017");
    EXPECT_EQ(n.value("mot_pas").toString(), "HOV");
    EXPECT_EQ(n.value("dat_cde").toString(), "01/04/2016");
    // Both files draw on one sequence: 16040001 went into the zone's file, so the unit kept in the
    // main database gets 16040002.
    const QVariantMap other = unit("16040002");
    EXPECT_EQ(other.value("num_dep").toString(), "001");
    EXPECT_TRUE(other.value("clt_dep").isNull());
    EXPECT_EQ(other.value("num_vte").toString(), "999999");
}

TEST_F(Stock, ARerunOfACompletedStockFileIsRefused) {
    const QString path = file("kestran.csv", "h\nPTH-01;001;x;l;06/2017;3;1\n");
    ASSERT_TRUE(run("3", path).ok);
    // Taken after the successful run, so its units and journal row are part of the reference. The
    // refused rerun must not add even a journal row.
    const QString before = dump(mondrelPath());
    const auto again = run("3", path);
    EXPECT_FALSE(again.ok);
    EXPECT_NE(again.message.indexOf("a déjà été intégré le 17/12/2026 par ADM"), -1) << again.message.toStdString();
    EXPECT_EQ(dump(mondrelPath()), before);
    EXPECT_EQ(count("select count(*) from strproduit"), 3);
}

// The same file given twice: a stock file is refused the second time; a table kind runs again
// and writes nothing twice. Either way the tables stay as the first run left them (only the
// journal of the integrated files gains a row).
TEST_F(Stock, EachKindGivenTheSameFileTwiceWritesNothingTwice) {
    // The flag tells which of the two outcomes the second run must have. The comparison of the
    // tables is the same for both.
    struct Twice {
        const char* kind;
        QByteArray content;
        bool refused;
    };
    const Twice cases[] = {
        {"6", "h\nPTH-01;001;x;l;;2;1\n", true},
        {"C", "h\nNV-9;001;x;l;2017/06;1;a;b;5\n", true},
        {"2", "code;nom;3;4;5;zone\n241;CH;;;;kod\n500;SUD;;;;PEV\n", false},
        {"5", "h\nx;x;STRYKER;x;cotyle;STK-1;3166850;;;x;;x;x\nx;x;LINK;x;vis;LNK-1;;;;x;;x;x\n", false},
        {"0", "h\nQML-1;BIOMET;tige;;;;;3166850\nQML-2;AUTRE;vis;;;;;\n", false},
        {"A", "h\nx;x;X;x;x;B1234;;x;x;x;14,40;x;x\n", false},
    };
    // The dump is filtered by text: any line mentioning strinteg is dropped, which hides the
    // journal row that an accepted second run adds.
    const auto tables = [&] {
        QStringList lines = dump(mondrelPath()).split(QLatin1Char('\n'));
        lines.removeIf([](const QString& l) { return l.contains(QLatin1String("strinteg")); });
        return lines;
    };
    // The cases share one database and build on each other's rows, so the reference is taken again
    // for each case, between its two runs.
    for (const Twice& t : cases) {
        SCOPED_TRACE(t.kind);
        const QString path = file(QStringLiteral("twice_%1.csv").arg(QLatin1String(t.kind)), t.content);
        const auto first = run(t.kind, path);
        ASSERT_TRUE(first.ok) << first.message.toStdString();
        // Without this, a first run that did nothing would make the comparison below pass for no
        // reason.
        EXPECT_GT(first.count, 0);
        const QStringList before = tables();
        const auto again = run(t.kind, path);
        if (t.refused) {
            EXPECT_FALSE(again.ok);
            EXPECT_NE(again.message.indexOf("a déjà été intégré le 17/12/2026 par ADM"), -1) << again.message.toStdString();
        } else {
            EXPECT_TRUE(again.ok) << again.message.toStdString();
        }
        EXPECT_EQ(tables(), before);
    }
}

TEST_F(Stock, AMonthSequencePastNineThousandNineHundredAndNinetyNineIsRefusedBeforeWriting) {
    ASSERT_TRUE(run("3", file("a.csv", "h\nPTH-01;001;x;l;06/2017;2;1\n")).ok);
    // Leaves 15020001 and 15029998 in the table. The next run needs two numbers after the highest,
    // 9999 and 10000, and the second does not fit in four digits. The free numbers between 0001
    // and 9998 are not used to fill the need.
    db.execute("update strproduit set imm_art = '15029998' where imm_art = '15020002'");
    const QString before = dump(mondrelPath());
    const auto r = run("6", file("b.csv", "h\nPTH-01;001;x;l;;2;1\n"));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.indexOf("9999"), -1) << r.message.toStdString();
    EXPECT_EQ(dump(mondrelPath()), before);
}

TEST_F(Stock, ZoneCodesOfTheClients) {
    const QString path = file("zones.csv",
                              "code;nom;3;4;5;zone\n"
                              "241;CH;;;;kod\n"
                              "920187;ACACIAS;;;;commun\n"
                              "920134;PORT;;;;\n"
                              "999;INCONNU;;;;KOD\n"
                              "\n"
                              "500;SUD;;; KOD \n");
    const auto r = run("2", path);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // Clients 241, 920187 and 920134. Lines that are only named in a notice are not counted, and
    // they do not make the run fail.
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.message, "Génération des 3 clients terminée..  ");
    // The empty line and the line short of the zone's field are named, not written.
    EXPECT_EQ(r.notices, (QStringList{"Ligne 5 du fichier « zones.csv » : le client 000999 n'existe pas INCONNU",
                                      "Ligne 6 du fichier « zones.csv » : ligne vide passée",
                                      "Ligne 7 du fichier « zones.csv » : ligne incomplète passée (5 champs sur 6) « 500;SUD;;; KOD »"}));
    // The zone is stored in capitals. Both "commun" and an empty zone give "000", the code of
    // clients kept in the main files.
    EXPECT_EQ(text("select clt_zone from strclient where clt_cod = '000241'"), "KOD");
    EXPECT_EQ(text("select clt_zone from strclient where clt_cod = '920187'"), "000");
    EXPECT_EQ(text("select clt_zone from strclient where clt_cod = '920134'"), "000");
    EXPECT_EQ(text("select clt_zone from strclient where clt_cod = '000500'"), "PEV");  // as it was
}

// Each malformed file is refused with a message naming what is wrong, and the main database
// stays byte for byte what it was.
TEST_F(Stock, MalformedFilesAreRefusedAndNothingIsWritten) {
    // The message is a fragment that the refusal must contain, not its whole text.
    struct Bad {
        const char* kind;
        QByteArray content;
        const char* message;
    };
    // Several cases put a good line before the bad one, to show that rows already accepted are
    // undone with the rest. The expiry format belongs to the kind: "06/2017" is valid for "3" and
    // unreadable for "C", which wants "2017/06".
    const Bad cases[] = {
        {"3", "", "est vide"},
        {"3", "h\nPTH-01;001;x;l;06/2017;1;1\nINCONNUE;001;x;l;06/2017;1;1\nAUTRE;001;x;l;;1;1\n",
         "intégration du stock impossible, des références sont inconnues"},
        {"3", "h\nPTH-01;001;x;l;13/2017;1;1\n", "Ligne 2 du fichier « bad.csv » : référence « PTH-01 » : la date de péremption « 13/2017 »"},
        {"6", "h\nPTH-01;001;x;l;31/02/2017;1;1\n", "Ligne 2 du fichier « bad.csv » : référence « PTH-01 » : la date de péremption"},
        {"3", "h\nPTH-01;001;x;l;06/2017;1;1\nPTH-01;001;x;l;06/2017;1;douze\n",
         "Ligne 3 du fichier « bad.csv » : référence « PTH-01 » : le prix d'achat « douze » n'est pas un nombre"},
        {"3", "h;a;b;c;d;e;f\nPTH-01;001;x;l;06/2017;1;1\nPTH-01;1;x", "Ligne 3 du fichier « bad.csv » : la dernière ligne est incomplète"},
        {"3", "h\nPTH-01;001;x;l\x81;06/2017;1;1\n", "ligne 2"},
        {"2", "h\n241;CH;;;;KODX\n", "Ligne 2 du fichier « bad.csv » : client « 000241 » : le code zone « KODX » a plus de 3 caractères"},
        {"1", "h\nNEW-1;des;;12 euros;5.50;1;F\n", "Ligne 2 du fichier « bad.csv » : référence « NEW-1 » : le prix hors taxe « 12 euros »"},
        {"1", "h\nNEW-1;des;;1;5.50;1;FAMILLE\n", "Ligne 2 du fichier « bad.csv » : référence « NEW-1 » : erreur de la base de données"},
        {"A", "h\nx;x;X;x;x;PTH-01;;x;x;x;9,9,9;x;x\n", "Ligne 2 du fichier « bad.csv » : référence « PTH-01 » : le prix TTC"},
        {"1", "h\nNEW-1;des;;1;5.50;1;F\n;des;;1;5.50;1;F\n", "la référence est vide"},
        // A good line first: its article, family rows and supplier go with the refusal.
        {"5", "h\nx;x;LINK;x;TIGE FEMORALE;NEW-5;3166850;;;;;;\nx;x;LINK;x;VIS;;;;;;;;\n",
         "Ligne 3 du fichier « bad.csv » : la référence de l'article est vide"},
        {"5", "", "est vide"},
        {"0", "h\nNEW-0;BIOMET;TIGE;;;;;3166850\n;BIOMET;VIS;;;;;\n",
         "Ligne 3 du fichier « bad.csv » : la référence de l'article est vide"},
        {"0", "h;a;b;c;d;e;f;g\nNEW-0;BIOMET;TIGE;;;;;\nNEW-1;BIO", "Ligne 3 du fichier « bad.csv » : la dernière ligne est incomplète"},
        {"9", "h\nR;1;lib;v;x;y\nTROPLONG;2;lib;v;x;y\n", "Ligne 3 du fichier « bad.csv » : code « TROPLONG 2 » : erreur de la base de données"},
        {"9", "h\nR;1;lib\x81;v;x;y\n", "ligne 2"},
        {"C", "h\nPTH-01;001;x;l;2017/06;001;x;y;1\nPTH-01;001;x;l;06/2017;001;x;y;1\n",
         "Ligne 3 du fichier « bad.csv » : référence « PTH-01 » : la date de péremption « 06/2017 » est illisible"},
        {"C", "h\nPTH-01;001;x;l;2017/06;001;x;y;1,2,3\n", "Ligne 2 du fichier « bad.csv » : référence « PTH-01 » : le prix d'achat « 1,2,3 » n'est pas un nombre"},
    };
    // Taken once for all the cases, so anything a refused run left behind would also fail the
    // cases after it.
    const QByteArray before = bytes(mondrelPath());
    const QString beforeDump = dump(mondrelPath());
    for (const Bad& b : cases) {
        // Each case overwrites the same bad.csv, the name the expected messages quote. Reusing it
        // works because a refused run leaves no journal row.
        const auto r = run(b.kind, file("bad.csv", b.content));
        EXPECT_FALSE(r.ok) << b.kind << " " << b.content.constData();
        // The fragments hold accents and guillemets, so they are decoded as UTF-8. Ignoring case
        // lets "ligne 2" match wherever it falls in the sentence.
        EXPECT_NE(r.message.indexOf(QString::fromUtf8(b.message), 0, Qt::CaseInsensitive), -1)
            << b.kind << ": " << r.message.toStdString();
        EXPECT_EQ(bytes(mondrelPath()), before) << b.kind << " " << b.content.constData();
    }
    EXPECT_EQ(dump(mondrelPath()), beforeDump);
    // The unknown references are each named, with their line, before the refusal.
    const auto unknown = run("3", file("bad.csv", cases[1].content));
    // The file is taken from the table by position: a case inserted before the second one would
    // change what is run here.
    ASSERT_EQ(unknown.notices.size(), 2);
    // Only the start and end of the notice are fixed, so the line number between them is not
    // checked.
    EXPECT_TRUE(unknown.notices[0].startsWith("Ligne ")) << unknown.notices[0].toStdString();
    EXPECT_TRUE(unknown.notices[0].endsWith(" du fichier « bad.csv » : référence inconnue INCONNUE")) << unknown.notices[0].toStdString();
    EXPECT_TRUE(unknown.notices[1].endsWith(" du fichier « bad.csv » : référence inconnue AUTRE")) << unknown.notices[1].toStdString();
}

TEST_F(Stock, AUserWithoutTheAdministratorRightIsRefused) {
    inst.addProfile("COM");
    inst.addAccount("vendeur", "secret", "COM", "VEN");
    inst.signIn("vendeur");
    // A file that kind "3" accepts for an administrator, so its refusal can only come from the
    // missing right.
    const QString path = file("kestran.csv", "h\nPTH-01;001;x;l;06/2017;3;1\n");
    // Taken after the sign-in, so whatever creating the account wrote is not mistaken for a change
    // made by the runs.
    const QString before = dump(mondrelPath());
    // The same stock file goes to every kind, though most expect another layout. All must give the
    // identical message, which shows that the right is judged before the content.
    for (const char* kind : {"1", "2", "3", "5", "0", "9", "7", "8", "6", "A", "B", "C"}) {
        const auto r = run(kind, path);
        EXPECT_FALSE(r.ok) << kind;
        EXPECT_EQ(r.message, integration::kNoRight) << kind;
    }
    EXPECT_EQ(dump(mondrelPath()), before);
}

}  // namespace

namespace {

// The units of a takeover all carry its fixed date: the company has 9,999 registration numbers
// of that prefix over all its product databases, and the refusal says so, nothing written.
TEST_F(Stock, TheRegistrationCeilingIsNamedForWhatItIs) {
    // Uses numbers 0001 to 9998 and leaves a single one, 9999.
    ASSERT_TRUE(run("3", file("first.csv", "h\nPTH-01;001;x;l1;06/2017;9998;1\n")).ok);
    const QString before = dump(mondrelPath());
    // Two units are asked for with one number left. The run is refused whole rather than making
    // the one unit that would fit. The name and lot differ from the first file, so this is not the
    // refusal of a rerun.
    const auto r = run("3", file("second.csv", "h\nPTH-01;001;x;l2;06/2017;2;1\n"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains("les numéros d'immatriculation 1502 ne suffisent pas pour 2 produits")) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains("datés du 01/02/2015")) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains("9999 numéros de ce préfixe pour toutes ses bases de produits")) << r.message.toStdString();
    // The prefix comes from the fixed date, not from the day of the run, so waiting for another
    // month would free no number and the message must not suggest it.
    EXPECT_FALSE(r.message.contains("séquence du mois")) << r.message.toStdString();
    EXPECT_EQ(dump(mondrelPath()), before);
}

}  // namespace
