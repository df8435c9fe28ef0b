// A file cut in transit inside its last field still has all its fields: every kind that reads a
// file asks before it takes a last line without its line end, writes nothing on "Non" (the
// default) and reads the file as it stands on "Oui". A file of one line, or whose lines all lack
// their line end, is read without the question. Every line a kind passes over is named with its
// number.
#include "tests/integration/integration_fixture.h"

#include "integration/integration_kinds.h"

namespace kv::test {
namespace {

using ui::Answer;

class CutFiles : public IntegrationFixture {
protected:
    CutFiles() {
        EXPECT_TRUE(run("1", file("catalogue.csv", "h\nPTH-01;tige;3166850;100;5.50;105.50;H2\n")).ok);
        // A zone whose code the cut zone line gives, so that the cut line is one the kind writes.
        db.execute("insert into strparam (cod_par, num_par, lib_par) values ('Z', 'PE', 'ZONE PE')");
    }
    QString question(const QString& name, int line, const QString& text) const {
        return QStringLiteral("Fichier « %1 » : la dernière ligne (ligne %2, « %3 ») n'a pas de fin de ligne : le fichier est "
                              "peut-être incomplet. L'intégrer quand même ?")
            .arg(name)
            .arg(line)
            .arg(text);
    }
};

TEST_F(CutFiles, EveryKindAsksBeforeItTakesALastLineWithoutItsEnd) {
    struct Kind {
        const char* kind;
        QByteArray header, whole, cut;  // the cut line is the whole one stopped inside its last field
        QString sql;                    // what the cut line wrote, as it stands, on "Oui"
        QString asItStands;
    };
    const std::vector<Kind> kinds = {
        {"1", "h", "NEW-1;tige;3166850;100;5.50;105.50;H2", "NEW-1;tige;3166850;100;5.50;105.50;H",
         "select art_fam from strarticle where art_ref = 'NEW-1'", "H"},
        {"2", "code;nom;a;b;c;zone", "241;CH;;;;PEV", "241;CH;;;;PE", "select clt_zone from strclient where clt_cod = '000241'",
         "PE"},
        {"3", "ref;dep;x;lot;per;qte;prix", "PTH-01;001;x;L1;06/2017;1;20.25", "PTH-01;001;x;L1;06/2017;1;20",
         "select pro_pac from strproduit where lot_art = 'L1'", "20"},
        {"6", "ref;dep;x;lot;per;qte;prix", "PTH-01;001;x;L1;01/06/2017;1;20.25", "PTH-01;001;x;L1;01/06/2017;1;20",
         "select pro_pac from strproduit where lot_art = 'L1'", "20"},
        {"5", "c1;c2;fabricant;c4;designation;reference;lpp1;lpp2;lpp3;c10;prix;c12;c13",
         "x;x;STRYKER;x;cupule;STK-2;;;;x;59.90;x;fin", "x;x;STRYKER;x;cupule;STK-2;;;;x;59.90;x;fi",
         "select art_li1 from strarticle where art_ref = 'STK-2'", "CUPULE"},
        {"0", "ref;fab;des;4;5;6;7;lpp", "B-12345;TAMBRIX ;plaque;;;;;3166850", "B-12345;TAMBRIX ;plaque;;;;;31668",
         "select art_lpp from strarticle where art_ref = 'B12345'", "31668"},
        {"9", "h;a;b;c;d;e", "A;001;lib;val;x;yy", "A;001;lib;val;x;y", "select count(*) from strcodification", "1"},
        {"A", "h;a;b", "x;x;X;x;x;PTH-01;;x;x;x;99;x;xx", "x;x;X;x;x;PTH-01;;x;x;x;99;x;x", "", ""},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        const QString before = dump(mondrelPath());
        // "Non" (and no answer at all: the default) writes nothing and says so.
        for (const bool answered : {true, false}) {
            ScriptedMessages messages;
            if (answered) messages.answer(Answer::No);
            const integration::RunResult r = run(QString::fromLatin1(k.kind), file("cut.csv", k.header + "\r\n" + k.cut));
            ASSERT_EQ(messages.messages().size(), 1u);
            EXPECT_EQ(messages.messages().front().text, question("cut.csv", 2, QString::fromUtf8(k.cut)));
            EXPECT_TRUE(messages.messages().front().noByDefault);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.count, 0);
            EXPECT_EQ(r.message, "Ligne 2 du fichier « cut.csv » : la dernière ligne n'a pas de fin de ligne, le fichier est "
                                 "peut-être incomplet : rien n'a été intégré");
            EXPECT_EQ(dump(mondrelPath()), before);
        }
        // The whole file is read without a question.
        {
            ScriptedMessages messages;
            const integration::RunResult whole = run(QString::fromLatin1(k.kind), file("whole.csv", k.header + "\r\n" + k.whole + "\r\n"));
            EXPECT_TRUE(messages.messages().empty());
            EXPECT_TRUE(whole.ok) << whole.message.toStdString();
        }
        db.execute("delete from strinteg");
        db.execute("delete from strproduit");
        db.execute("delete from strcodification");
        db.execute("delete from strarticle where art_ref <> 'PTH-01'");
        db.execute("update strclient set clt_zone = 'KOD' where clt_cod = '000241'");
        // "Oui" reads it as it stands.
        ScriptedMessages messages;
        messages.answer(Answer::Yes);
        const integration::RunResult r = run(QString::fromLatin1(k.kind), file("cut.csv", k.header + "\r\n" + k.cut));
        EXPECT_EQ(messages.texts(), QStringList{question("cut.csv", 2, QString::fromUtf8(k.cut))});
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        if (!k.sql.isEmpty()) EXPECT_EQ(db.scalar(k.sql).toString(), k.asItStands);
    }
}

// The question is the reader's, before anything is checked by the kind; a file of one line, or
// of lines that all lack their end, is taken as it stands.
TEST_F(CutFiles, AFileOfOneLineOrWithoutAnyLineEndIsReadAsItStands) {
    ScriptedMessages messages;
    // One line: the header alone.
    const auto one = run("1", file("one.csv", "ref;lib;lpp;pv;tva;ttc;fam"));
    EXPECT_TRUE(one.ok) << one.message.toStdString();
    // Lines ended by a lone carriage return, the last one too.
    const auto r = run("1", file("cr.csv", "h\rNEW-7;tige;3166850;100;5.50;105.50;H2\r"));
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.count, 1);
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(" | ").toStdString();
    // Blanks after the last line end are no line.
    const auto blank = run("1", file("blank.csv", "h\nNEW-8;tige;3166850;100;5.50;105.50;H2\n   "));
    EXPECT_TRUE(blank.ok) << blank.message.toStdString();
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(" | ").toStdString();
}

// A label read from a file takes no pictograph, as a typed label takes none.
TEST_F(CutFiles, APictographInALineRefusesTheFile) {
    const QString before = dump(mondrelPath());
    const auto r = run("1", file("emoji.csv", "h\nNEW-9;tige \xe2\x9c\x85;3166850;100;5.50;105.50;H2\n"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Ligne 2 du fichier « emoji.csv » : le symbole « \xe2\x9c\x85 » (U+2705) n'est pas accepté : les "
                         "libellés et les codes s'écrivent en lettres, chiffres et signes de ponctuation : rien n'a été intégré");
    EXPECT_EQ(dump(mondrelPath()), before);
}

// The price grid's file is stored line by line by the same reader: the cut last line asked too.
TEST_F(CutFiles, ThePriceGridFileAsksToo) {
    db::Database grille = inst.open(QStringLiteral("grille.mdb"));
    grille.execute("insert into strtxt (x_texte) values ('ancienne ligne')");
    const QByteArray content = "fam;lib;ref;lib;taux;montant;x\nF1;F;R1;L;10;;x\nF2;F;R2;L;12,5;;x";
    {
        ScriptedMessages messages;
        messages.answer(Answer::No);
        const integration::RunResult r = integration::grille_step1(grille, file("g.csv", content), gv().user_profil);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(messages.messages().size(), 1u);  // the question alone: the window says the result
        EXPECT_TRUE(r.message.contains("Ligne 3 du fichier « g.csv » : la dernière ligne n'a pas de fin de ligne"))
            << r.message.toStdString();
        EXPECT_EQ(grille.scalar("select group_concat(x_texte) from strtxt").toString(), "ancienne ligne");
    }
    ScriptedMessages messages;
    messages.answer(Answer::Yes);
    const integration::RunResult r = integration::grille_step1(grille, file("g.csv", content), gv().user_profil);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(grille.scalar("select count(*) from strtxt").toInt(), 3);
}

// Every line a kind does not write is named in its report with its number: a zone line of an
// unknown client or without ";", and a first line that is a client line and no titles.
TEST_F(CutFiles, EveryLinePassedOverIsNamedWithItsNumber) {
    const auto r = run("2", file("zones.csv", "999998;AUTRE;;;;KOD\n999999;INCONNU;;;;KOD\nsans separateur\n241;CH;;;;PEV\n"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.notices, (QStringList{"Ligne 1 du fichier « zones.csv » : le client 999998 n'existe pas AUTRE",
                                      "Ligne 2 du fichier « zones.csv » : le client 999999 n'existe pas INCONNU",
                                      "Ligne 3 du fichier « zones.csv » : ligne sans « ; » passée « sans separateur »"}));
    EXPECT_TRUE(r.headerPassed.isEmpty()) << r.headerPassed.toStdString();
    // A first line of a known client is no line of titles either: the report says it holds data.
    const auto known = run("2", file("zones2.csv", "241;CH;;;;KOD\n500;POLY;;;;PEV\n"));
    ASSERT_TRUE(known.ok) << known.message.toStdString();
    EXPECT_EQ(known.headerPassed,
              "Ligne 1 du fichier « zones2.csv » : première ligne passée comme ligne de titres, mais elle porte des données "
              "« 241;CH;;;;KOD »");
    // The stock file's unknown reference, and the catalogue's article already there, named likewise.
    const auto cat = run("1", file("cat.csv", "h\nPTH-01;tige;3166850;100;5.50;105.50;H2\n"));
    EXPECT_EQ(cat.notices, QStringList{"Ligne 2 du fichier « cat.csv » : la référence PTH-01 est déjà créée TIGE"});
}

}  // namespace
}  // namespace kv::test
