// The file tools on files as they come: each line looked up by its key first (an unknown key
// or a header line passed over, whatever the line holds), and a run that costs one read of
// each table and one statement per row it changes, however many lines the file has.
#include "tests/tools/tools_fixture.h"

#include "platform/db/db.h"

#include <functional>

namespace kv::test::tools_fixture {
namespace {

using ui::Answer;

constexpr int kArticles = 40;

class FileLines : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        for (int i = 0; i < kArticles; ++i) {
            article(ref(i), "L", code(i), "2", 120, 100);
            tariff(code(i), 10);
        }
    }
    static QString ref(int i) { return QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')); }
    static QString code(int i) { return QString::number(5000000 + i); }

    // A tool run from its frame, its question answered Yes (the offer to save the list of
    // lines answered No): the statements it ran.
    qint64 runTool(const QString& number, const char* key, const QByteArray& content) {
        inputFile(key, content);
        messages->clear();
        const qint64 before = db::statements_run();
        messages->answer(Answer::Yes);
        tools::QV_outils* w = openTool(number);
        click(w, "cmdval" + number);
        settle();
        const qint64 ran = db::statements_run() - before;
        if (window) delete window.data();
        return ran;
    }
    qint64 runLpp(const QByteArray& content) {
        inputFile(tools::setting_key::LppTariffFile, content);
        messages->clear();
        const qint64 before = db::statements_run();
        messages->answer(Answer::Yes);
        tools::mnu_util_lpp(nullptr);
        return db::statements_run() - before;
    }
};

// However long the file, a run reads each table once and writes each row it changes once:
// a file that changes three rows among hundreds of lines (a header line, unknown keys, blank
// lines, a key given many times, rows that already hold the file's values) runs as many
// statements as a file of the three lines alone; twenty rows more changed cost twenty
// statements more.
TEST_F(FileLines, ARunCostsOneStatementPerChangedRowNotPerLine) {
    struct Case {
        const char* what;
        std::function<qint64(const QByteArray&)> run;
        std::function<QByteArray(int i, int value)> line;  // the line that gives row i that value
        QByteArray header;
        std::function<QVariant(int i)> stored;  // what row i holds after a run
        bool writesUnchanged;                    // a row named again with its own values is written
    };
    const std::vector<Case> cases = {
        {"outil 20",
         [&](const QByteArray& c) { return runTool("20", tools::setting_key::DiscountFile, c); },
         [](int i, int v) { return (ref(i) + ";" + QString::number(v) + ";\r\n").toLatin1(); }, "reference;remise;\r\n",
         [&](int i) { return cat("F-" + ref(i), "000041", "fouach_taux"); }, false},
        {"tarifs LPP",
         [&](const QByteArray& c) { return runLpp(c); },
         [](int i, int v) { return (code(i) + ";" + QString::number(v) + ",50\r\n").toLatin1(); }, "code;tarif\r\n",
         [&](int i) { return field("mondrel.mdb", "select lpp_ttc from strlpp where lpp_code = ?", {code(i)}); }, false},
        {"outil 05",
         [&](const QByteArray& c) { return runTool("05", tools::setting_key::LabelFile, c); },
         [](int i, int v) { return (ref(i) + ";LIBELLE " + QString::number(v) + ";SECOND\r\n").toLatin1(); },
         "reference;libelle;libelle 2\r\n", [&](int i) { return art(ref(i), "art_li1"); }, true},
        {"outil 10",
         [&](const QByteArray& c) { return runTool("10", tools::setting_key::ExtractionFile, c); },
         [](int i, int v) { return (ref(i) + ";LIBELLE;FAM;2;" + QString::number(v) + ";oui;oui;x\r\n").toLatin1(); },
         "ref;libelle;fam;tva;prix;vte;ach;x\r\n", [&](int i) { return art(ref(i), "art_dpa"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto lines = [&](int from, int count, int value) {
            QByteArray out;
            for (int i = from; i < from + count; ++i) out += c.line(i, value);
            return out;
        };
        // A first run makes what only a first run makes (the LPP load's copy of the tariffs).
        c.run(c.header + lines(30, 2, 7));

        const qint64 three = c.run(c.header + lines(0, 3, 11));
        QByteArray crowded = c.header + lines(3, 3, 12);
        for (int n = 0; n < 200; ++n) crowded += "INCONNU" + QByteArray::number(n) + ";abc;x;;;;;\r\n";
        for (int n = 0; n < 50; ++n) crowded += c.line(4, 12) + "\r\nsans separateur\r\n";
        if (!c.writesUnchanged)
            for (int n = 0; n < 50; ++n) crowded += lines(0, 3, 11);  // rows that already hold these values
        EXPECT_EQ(c.run(crowded), three);
        EXPECT_TRUE(messages->last().contains(" : 3")) << messages->last().toStdString();

        const qint64 more = c.run(c.header + lines(6, 23, 13));
        EXPECT_EQ(more - three, 20);
        EXPECT_EQ(c.stored(28), c.stored(6));
        EXPECT_NE(c.stored(28), c.stored(3));
    }
    // The values each row holds after the last run that named it.
    EXPECT_DOUBLE_EQ(cat("F-P04", "000041", "fouach_taux").toDouble(), 12);
    EXPECT_DOUBLE_EQ(cat("F-P10", "000041", "fouach_pa").toDouble(), 87);
    EXPECT_DOUBLE_EQ(field("mondrel.mdb", "select lpp_ttc from strlpp where lpp_code = ?", {code(1)}).toDouble(), 11.5);
    EXPECT_EQ(art("P05", "art_li1").toString(), "LIBELLE");
    EXPECT_DOUBLE_EQ(art("P28", "art_dpa").toDouble(), 13);
}

// Each line is known by its key first. A key the company does not hold passes the line over
// whatever its other fields hold; a first line whose number field holds a title is the header
// line, whatever its key, passed over and listed; only a known key with a field that is no number refuses the
// file, and then nothing of it is written.
TEST_F(FileLines, EachLineIsKnownByItsKeyFirst) {
    article("REFERENCE", "L", "NSOUMIS", "2", 10, 10);
    struct Case {
        const char* tool;  // "LPP" for the menu entry
        QByteArray content;
        bool applied;
        QStringList told;  // in the end report
    };
    const QString lpp = "« fichier_tarif_lpp.csv » : ", pa = "« fichier_remises_pa.csv » : ";
    const std::vector<Case> cases = {
        {"LPP", "code;tarif\r\n5000001;110,5\r\n9999999;abc\r\n", true,
         {"Ligne 1 du fichier " + lpp + "ligne de titres passée « code;tarif »",
          "Ligne 3 du fichier " + lpp + "LPP inconnu : 9999999", "strlpp (mondrel.mdb) : 1"}},
        {"LPP", "5000001;tarif\r\n5000001;110,5\r\n", true,
         {"Ligne 1 du fichier " + lpp + "ligne de titres passée « 5000001;tarif »", "strlpp (mondrel.mdb) : 1"}},
        {"LPP", "5000001;110,5\r\n5000001;tarif\r\n", false,
         {"Ligne 2 du fichier " + lpp + "code « 5000001 » : le tarif « tarif » n'est pas un nombre"}},
        {"20", "reference;remise;\r\nP01;15;\r\nINCONNU;abc;\r\n", true,
         {"Ligne 1 du fichier " + pa + "ligne de titres passée « reference;remise; »",
          "Ligne 3 du fichier " + pa + "l article INCONNU n'existe pas (ni 0INCONNU) ", "lignes créées : 1"}},
        {"20", "ref;remise;\r\nP01;15;\r\n", true,
         {"Ligne 1 du fichier " + pa + "ligne de titres passée « ref;remise; »", "lignes créées : 1"}},
        {"20", "P01;15;\r\nREFERENCE;remise;\r\n", false,
         {"Ligne 2 du fichier " + pa + "référence « REFERENCE » : le taux de remise « remise » n'est pas un nombre"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        const bool isLpp = QLatin1String(c.tool) == QLatin1String("LPP");
        mondrel().execute("update strlpp set lpp_ttc = 10");
        db("fouach.mdb").execute("delete from strfouach where fouach_fou = '000041'");
        if (isLpp) runLpp(c.content);
        else runTool(QString::fromLatin1(c.tool), tools::setting_key::DiscountFile, c.content);
        for (const QString& t : c.told) EXPECT_TRUE(messages->last().contains(t)) << messages->last().toStdString();
        EXPECT_EQ(messages->last().startsWith("Aucun"), !c.applied) << messages->last().toStdString();
        if (isLpp)
            EXPECT_DOUBLE_EQ(field("mondrel.mdb", "select lpp_ttc from strlpp where lpp_code = '5000001'").toDouble(),
                             c.applied ? 110.5 : 10);
        else
            EXPECT_EQ(cat("F-P01", "000041", "fouach_taux").isValid(), c.applied);
    }
}

}  // namespace
}  // namespace kv::test::tools_fixture
