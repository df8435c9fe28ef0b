// Every file tool reads its file through the one reader of the files the program takes in: the
// same files, well formed or not, are taken or refused the same way by tools 05, 10, 20 and the
// LPP load, and a refused file writes nothing.
#include "tests/tools/tools_fixture.h"

#include "platform/db/db.h"

#include <functional>

namespace kv::test::tools_fixture {
namespace {

using ui::Answer;

class Readers : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        article("P01", "L", "5000001", "2", 120, 100);
        tariff("5000001", 10);
    }
    QString state() const {
        return art("P01", "art_li1").toString() + "|" + art("P01", "art_dpa").toString() + "|" +
               cat("F-P01", "000041", "fouach_taux").toString() + "|" +
               field("mondrel.mdb", "select lpp_ttc from strlpp where lpp_code = '5000001'").toString();
    }
};

TEST_F(Readers, EveryToolTakesAndRefusesTheSameFiles) {
    struct Tool {
        const char* number;
        const char* key;
        QByteArray header, good, unknown;  // the good line changes P01 (or its code)
        QString written;                   // what the report names after the good line
    };
    const std::vector<Tool> tools = {
        // Tool 05's file has no line of titles: its lines are all labels.
        {"05", tools::setting_key::LabelFile, "", "P01;NOUVEAU;SECOND",
         "ZZZ-UNKNOWN;AUTRE;AUTRE", "strarticle (mondrel.mdb) : 1"},
        {"10", tools::setting_key::ExtractionFile, "ref;libelle;fam;tva;prix;vte;ach;x\r\n",
         "P01;LIBELLE;FAM;2;33;oui;oui;x", "ZZZ-UNKNOWN;LIBELLE;FAM;2;33;oui;oui;x", "strarticle (mondrel.mdb) : 1"},
        {"20", tools::setting_key::DiscountFile, "reference;remise;\r\n", "P01;15;", "ZZZ-UNKNOWN;15;",
         "lignes créées : 1"},
        {"LPP", tools::setting_key::LppTariffFile, "code;tarif\r\n", "5000001;110,5", "9999999;12", "strlpp (mondrel.mdb) : 1"},
    };
    for (const Tool& t : tools) {
        SCOPED_TRACE(t.number);
        const QString name = "« " + QString::fromLatin1(t.key).section('/', 1) + ".csv »";
        struct Case {
            const char* what;
            QByteArray content;
            bool written;
            QStringList said;
            bool asked;  // the report offers to save its list of lines
        };
        const QByteArray cutLine = t.good.left(t.good.indexOf(';'));
        const int first = t.header.isEmpty() ? 1 : 2;  // the first line after the titles
        const auto line = [&](int n) { return QStringLiteral("Ligne %1 du fichier ").arg(n) + name; };
        QByteArray commas = t.good;
        commas.replace(';', ',');
        const std::vector<Case> cases = {
            {"well formed", t.header + t.good + "\r\n", true, {t.written}, false},
            {"header only", t.header, false, {}, false},
            {"empty", "", false, {"Le fichier " + name + " est vide : rien n'a été intégré"}, false},
            {"cut last line", t.header + t.good + "\r\n" + cutLine, false,
             {line(first + 1) + " : la dernière ligne est incomplète"}, false},
            {"unknown key first", t.header + t.unknown + "\r\n" + t.good + "\r\n", true,
             {line(first), t.written}, true},
            {"\";\" header over \",\" lines", t.header + commas + "\r\n", false,
             {"n'est pas séparé par des « ; »", "des « , »"}, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The file goes through the tool's own command: tool 05 needs no header, the first
            // line of tool 10 is always its header.
            if (QLatin1String(t.number) == QLatin1String("05") && QByteArray(c.what) == "header only") continue;
            mondrel().execute("update strarticle set art_li1 = 'ANCIEN', art_dpa = 1 where art_ref = 'P01'");
            mondrel().execute("update strlpp set lpp_ttc = 10");
            db("fouach.mdb").execute("delete from strfouach where fouach_fou = '000041'");
            const QString before = state();
            runTool(QString::fromLatin1(t.number), t.key, c.content);
            ASSERT_FALSE(messages->texts().isEmpty());
            const QString told = messages->texts().last();
            for (const QString& s : c.said) EXPECT_TRUE(told.contains(s)) << told.toStdString();
            EXPECT_EQ(state() != before, c.written) << told.toStdString();
            EXPECT_EQ(told.contains("Voulez-vous enregistrer la liste"), c.asked) << told.toStdString();
            if (QByteArray(c.what) == "header only") {
                EXPECT_TRUE(told.contains("Ligne 1 du fichier " + name)) << told.toStdString();
                EXPECT_TRUE(told.contains("titres")) << told.toStdString();
                EXPECT_FALSE(told.contains("Voulez-vous")) << told.toStdString();
            }
        }
    }
}

// The lines that give nothing to write, by every tool alike: an empty line, one of blanks, one
// of separators only, one short of the columns the tool needs, one without ";", an empty last
// line: each named in the report, none taken for an unknown article, the good line written.
TEST_F(Readers, EveryToolNamesTheLinesThatGiveNothing) {
    struct Tool {
        const char* number;
        const char* key;
        QByteArray header, good;
        int needed;
    };
    const std::vector<Tool> tools = {
        {"05", tools::setting_key::LabelFile, "", "P01;NOUVEAU;SECOND", 3},
        {"10", tools::setting_key::ExtractionFile, "ref;libelle;fam;tva;prix;vte;ach;x\r\n", "P01;LIBELLE;FAM;2;33;oui;oui;x", 8},
        {"20", tools::setting_key::DiscountFile, "reference;remise;\r\n", "P01;15;", 2},
        {"LPP", tools::setting_key::LppTariffFile, "code;tarif\r\n", "5000001;110,5", 2},
    };
    for (const Tool& t : tools) {
        SCOPED_TRACE(t.number);
        const QString name = "« " + QString::fromLatin1(t.key).section('/', 1) + ".csv »";
        int n = t.header.isEmpty() ? 1 : 2;
        const auto line = [&](int at) { return QStringLiteral("  Ligne %1 du fichier ").arg(at) + name + " : "; };
        QByteArray content = t.header + t.good + "\r\n\r\n   \r\n;;;\r\n";
        QStringList said = {line(n + 1) + "ligne vide passée", line(n + 2) + "ligne vide passée",
                            line(n + 3) + "ligne sans valeur passée « ;;; »"};
        n += 4;
        if (t.needed > 2) {
            content += "P01;X\r\n";
            said << line(n++) + QStringLiteral("ligne incomplète passée (2 champs sur %1) « P01;X »").arg(t.needed);
        }
        content += "sans separateur\r\n\r\n";
        said << line(n) + "ligne sans « ; » passée « sans separateur »" << line(n + 1) + "ligne vide passée";
        mondrel().execute("update strarticle set art_li1 = 'ANCIEN', art_dpa = 1 where art_ref = 'P01'");
        mondrel().execute("update strlpp set lpp_ttc = 10");
        db("fouach.mdb").execute("delete from strfouach where fouach_fou = '000041'");
        const QString before = state();
        runTool(QString::fromLatin1(t.number), t.key, content);
        ASSERT_FALSE(messages->texts().isEmpty());
        const QString told = messages->texts().last();
        EXPECT_NE(state(), before) << told.toStdString();
        const int ignored = static_cast<int>(said.size()) + (t.header.isEmpty() ? 0 : 1);
        EXPECT_TRUE(told.contains(QStringLiteral("Lignes ignorées (%1) :\n").arg(ignored))) << told.toStdString();
        for (const QString& s : said) EXPECT_TRUE(told.contains(s + "\n")) << s.toStdString() << "\n" << told.toStdString();
        EXPECT_FALSE(told.contains("n'existe pas")) << told.toStdString();
        EXPECT_FALSE(told.contains("inconnu")) << told.toStdString();
        EXPECT_FALSE(told.contains("refusées")) << told.toStdString();
    }
}

}  // namespace
}  // namespace kv::test::tools_fixture
