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
