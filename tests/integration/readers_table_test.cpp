// Every integration kind and the price grid read their file through the one reader of the files
// the program takes in: the same files, well formed or not, are taken or refused the same way,
// the line named, and a refused file writes nothing.
#include "tests/integration/integration_fixture.h"

#include "integration/integration_kinds.h"

namespace kv::test {
namespace {

class Readers : public IntegrationFixture {
protected:
    Readers() {
        // The article the stock and price lines name, through the catalogue integration.
        EXPECT_TRUE(run("1", file("catalogue.csv", "h\nPTH-01;tige;3166850;100;5.50;105.50;H2\n")).ok);
    }
};

TEST_F(Readers, EveryKindTakesAndRefusesTheSameFiles) {
    struct Kind {
        const char* kind;
        QByteArray good, unknown;  // a line the kind writes, and one whose key it does not know
        QString unknownSaid;       // how the run names the unknown line ("" : refused with it)
        bool unknownRefuses;
        QByteArray goodAgain = {};  // after the unknown line, a line it writes again (else `good`)
        QByteArray goodThird = {};  // after a line without ";", one more (else `goodAgain`, then `good`)
    };
    const std::vector<Kind> kinds = {
        {"1", "NEW-1;tige;3166850;100;5.50;105.50;H2", "PTH-01;tige;3166850;100;5.50;105.50;H2",
         "la référence PTH-01 est déjà créée", false, "NEW-2;tige;3166850;100;5.50;105.50;H2",
         "NEW-3;tige;3166850;100;5.50;105.50;H2"},
        {"2", "241;CH;;;;PEV", "999999;INCONNU;;;;PEV", "le client 999999 n'existe pas", false},
        {"3", "PTH-01;001;x;L1;06/2017;1;10", "ZZZ-UNKNOWN;001;x;L1;06/2017;1;10",
         "Ligne 2 du fichier « f.csv » : référence inconnue ZZZ-UNKNOWN", true},
        {"6", "PTH-01;001;x;L1;01/06/2017;1;10", "ZZZ-UNKNOWN;001;x;L1;01/06/2017;1;10",
         "Ligne 2 du fichier « f.csv » : référence inconnue ZZZ-UNKNOWN", true},
        {"A", "x;x;X;x;x;PTH-01;;x;x;x;99;x;x", "x;x;X;x;x;ZZZ-UNKNOWN;;x;x;x;99;x;x",
         "Ligne 2 du fichier « f.csv » : référence inconnue ZZZ-UNKNOWN", false},
        {"9", "A;001;lib;val;x;y", "", "", false},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        struct Case {
            const char* what;
            QByteArray content;
            bool ok;
            int count;
            QStringList said;
        };
        QByteArray commas = k.good;
        commas.replace(';', ',');
        std::vector<Case> cases = {
            {"header only", "h;a;b\n", true, 0, {"Génération des 0"}},
            {"empty", "", false, 0, {"Le fichier « f.csv » est vide : rien n'a été intégré"}},
            {"cut last line", "h;a;b\n" + k.good + "\n" + k.good.left(k.good.indexOf(';')), false, 0,
             {"Ligne 3 du fichier « f.csv » : la dernière ligne est incomplète (fichier tronqué) : rien n'a été intégré"}},
            {"\";\" header over \",\" lines", "h;a;b\n" + commas + "\n", false, 0,
             {"« f.csv » n'est pas séparé par des « ; »", "des « , »"}},
        };
        if (!k.unknown.isEmpty())
            cases.push_back({"unknown key first", "h;a;b\n" + k.unknown + "\n" + (k.goodAgain.isEmpty() ? k.good : k.goodAgain) + "\n", !k.unknownRefuses,
                             k.unknownRefuses ? 0 : 1, {}});
        cases.push_back({"well formed", "h;a;b\n" + k.good + "\r\n", true, 1, {}});
        // A line without any ";" between two others is passed over and named, whatever the kind:
        // never written with empty fields, nor taken for an unknown key.
        cases.push_back({"middle line without \";\"", "h;a;b\nA\n" + (!k.goodThird.isEmpty() ? k.goodThird : k.goodAgain.isEmpty() ? k.good : k.goodAgain) + "\n",
                         true, 1, {}});
        // UTF-8 letters above, one Windows-1252 byte below: the file is refused at that line.
        cases.push_back({"UTF-8 beside a Windows-1252 byte", "h;r\xC3\xA9f;b\n" + k.good + "\nx;10\x80;y\n", false, 0,
                         {"Fichier f.csv, ligne 3 illisible", "mêle des caractères UTF-8", "rien n'a été intégré"}});
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const QString before = dump(mondrelPath());
            const integration::RunResult r = run(QString::fromLatin1(k.kind), file("f.csv", c.content));
            EXPECT_EQ(r.ok, c.ok) << r.message.toStdString();
            EXPECT_EQ(r.count, c.count) << r.message.toStdString();
            for (const QString& s : c.said) EXPECT_TRUE(r.message.contains(s)) << r.message.toStdString();
            if (QByteArray(c.what) == "unknown key first")
                EXPECT_TRUE(r.notices.join(QLatin1Char('\n')).contains(k.unknownSaid)) << r.notices.join(" | ").toStdString();
            if (QByteArray(c.what).startsWith("middle line")) {
                EXPECT_TRUE(r.notices.contains(QString::fromUtf8("Ligne 2 du fichier « f.csv » : ligne sans « ; » passée « A »")))
                    << r.notices.join(" | ").toStdString();
                EXPECT_FALSE(r.notices.join(" ").contains("inconnue")) << r.notices.join(" | ").toStdString();
                if (QByteArray(k.kind) == "9")
                    EXPECT_EQ(db::Database::open(mondrelPath()).scalar("select count(*) from strcodification where coalesce(cod_par, '') = '' or "
                                               "coalesce(num_par, '') = '' or coalesce(lib_par, '') = ''")
                                  .toInt(),
                              0);
            }
            if (!c.ok || c.count == 0) EXPECT_EQ(dump(mondrelPath()), before) << r.message.toStdString();
        }
    }
}

// One rule for the lines that give nothing to write, in every kind: an empty line, a line of
// blanks, one of separators only, one short of the kind's closing field (its last piece would
// land there), one without ";", and an empty last line are each named and passed over, never
// written nor counted, and the good lines around them are written; the header is named apart.
TEST_F(Readers, EveryKindPassesOverAndNamesTheLinesThatGiveNothing) {
    struct Kind {
        const char* kind;
        QByteArray first, second;  // two lines the kind writes
        int needed;                // the pieces a line of the kind needs
        QString table;             // the table its rows go to, and how many
        int rows;
    };
    const std::vector<Kind> kinds = {
        {"1", "NEW-1;tige;3166850;100;5.50;105.50;H2", "NEW-2;vis;3166850;100;5.50;105.50;H2", 7, "strarticle", 2},
        {"2", "241;CH;;;;PEV", "920187;ACACIAS;;;;PEV", 6, "strclient", 2},
        {"3", "PTH-01;001;x;L1;06/2017;1;10", "PTH-01;001;x;L2;06/2017;1;10", 7, "strproduit", 2},
        {"6", "PTH-01;001;x;L1;01/06/2017;1;10", "PTH-01;001;x;L2;01/06/2017;1;10", 7, "strproduit", 2},
        {"C", "PTH-01;001;x;L1;2017/06;1;a;b;10", "PTH-01;001;x;L2;2017/06;1;a;b;10", 7, "strproduit", 2},
        {"5", "x;x;STRYKER;x;cotyle;STK-1;3166850;;;x;;x;x", "x;x;STRYKER;x;vis;STK-2;3166850;;;x;;x;x", 13, "strarticle", 2},
        {"0", "QML-1;BIOMET;tige;;;;;3166850", "QML-2;BIOMET;vis;;;;;3166850", 8, "strarticle", 2},
        {"9", "A;001;lib;val;x;y", "A;002;lib deux;val;x;y", 6, "strcodification", 2},
        {"A", "x;x;X;x;x;PTH-01;;x;x;x;99;x;x", "x;x;X;x;x;NEW-1;;x;x;x;98;x;x", 13, "strarticle", 2},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        const QByteArray content = "h;a;b\n" + k.first + "\n\n   \n;;;;;\nx;y\nA\n" + k.second + "\n\n";
        const auto rows = [&] { return count(QStringLiteral("select count(*) from %1").arg(k.table)); };
        const int before = rows();
        const integration::RunResult r = run(QString::fromLatin1(k.kind), file("f.csv", content));
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.count, 2) << r.message.toStdString();
        EXPECT_TRUE(r.message.startsWith("Génération des 2 ")) << r.message.toStdString();
        EXPECT_EQ(r.headerPassed, "Ligne 1 du fichier « f.csv » : ligne de titres passée « h;a;b »");
        EXPECT_EQ(r.notices, (QStringList{"Ligne 3 du fichier « f.csv » : ligne vide passée",
                                          "Ligne 4 du fichier « f.csv » : ligne vide passée",
                                          "Ligne 5 du fichier « f.csv » : ligne sans valeur passée « ;;;;; »",
                                          QStringLiteral("Ligne 6 du fichier « f.csv » : ligne incomplète passée (2 champs sur "
                                                         "%1) « x;y »")
                                              .arg(k.needed),
                                          "Ligne 7 du fichier « f.csv » : ligne sans « ; » passée « A »",
                                          "Ligne 9 du fichier « f.csv » : ligne vide passée"}));
        EXPECT_TRUE(r.remarks.isEmpty()) << r.remarks.join(" | ").toStdString();
        if (QByteArray(k.kind) != "2" && QByteArray(k.kind) != "A") EXPECT_EQ(rows(), before + k.rows);
        // No row of empty keys, whatever the kind writes.
        if (k.table == "strcodification")
            EXPECT_EQ(count("select count(*) from strcodification where coalesce(num_par, '') = '' or coalesce(lib_par, '') = '' "
                            "or rep_kstr = 'b'"),
                      0);
    }
    // A short line the kinds' files used to write with its last piece in the closing field:
    // a relation's label is not its "rep_kstr", a maker is not an LPP code.
    EXPECT_EQ(run("9", file("short9.csv", "h\nA;903;lib trois\n")).notices,
              QStringList{"Ligne 2 du fichier « short9.csv » : ligne incomplète passée (3 champs sur 6) « A;903;lib trois »"});
    EXPECT_EQ(count("select count(*) from strcodification where num_par = '903'"), 0);
    EXPECT_EQ(run("0", file("short0.csv", "h\nI9-Q1;TAMBRIX\n")).count, 0);
    EXPECT_EQ(count("select count(*) from strarticle where art_ref = 'I9-Q1'"), 0);
    // A stock file whose last line is empty, or of separators only, is taken whole.
    for (const QByteArray& tail : {QByteArray("\n"), QByteArray(";;;;;;\n")}) {
        const integration::RunResult r = run("3", file("stock_tail.csv", "h\nPTH-01;001;x;L9;06/2017;1;10\n" + tail + "PTH-01;001;x;L8;06/2017;1;10\n" + tail));
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.count, 2) << r.message.toStdString();
    }
}

// The price grid's file is stored line by line by the same reader: an empty file and a cut
// last line are refused, nothing stored.
TEST_F(Readers, ThePriceGridFileIsReadTheSameWay) {
    db::Database grille = inst.open(QStringLiteral("grille.mdb"));
    grille.execute("insert into strtxt (x_texte) values ('ancienne ligne')");
    for (const auto& [content, said] : std::vector<std::pair<QByteArray, QString>>{
             {"", "Le fichier « g.csv » est vide : rien n'a été intégré"},
             {"fam;lib;ref;lib;taux;montant;\nF1;F;R1;L;10;;\nF2", "Ligne 3 du fichier « g.csv » : la dernière ligne est incomplète"}}) {
        const integration::RunResult r = integration::grille_step1(grille, file("g.csv", content), gv().user_profil);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(said)) << r.message.toStdString();
        EXPECT_EQ(grille.scalar("select group_concat(x_texte) from strtxt").toString(), "ancienne ligne");
    }
}

}  // namespace
}  // namespace kv::test
