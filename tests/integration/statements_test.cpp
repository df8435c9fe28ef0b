// A file integrated costs one read of each table it looks its lines up in and one statement per
// row it writes, however many lines the file has: a header line, codes the company does not
// know, blank lines and a key given on many lines cost no statement of their own.
#include "integration_fixture.h"

#include "integration/integration_writers.h"
#include "platform/db/db.h"

#include <functional>

using namespace kv;
using namespace kv::test;

namespace {

class Statements : public IntegrationFixture {
protected:
    // A run of a kind on a file: the statements it ran (the run must succeed).
    qint64 statements(const QString& kind, const QByteArray& content) {
        const QString path = file(QStringLiteral("lignes%1.csv").arg(++files_), content);
        const qint64 before = db::statements_run();
        const integration::RunResult r = run(kind, path);
        const qint64 ran = db::statements_run() - before;
        EXPECT_TRUE(r.ok) << kind.toStdString() << " " << r.message.toStdString();
        return ran;
    }
    QVariant value(const QString& sql, const QVariantList& params) const { return db.scalar(sql, params); }

    static QByteArray two(int i) { return QByteArray::number(i).rightJustified(2, '0'); }
    int files_ = 0;
};

TEST_F(Statements, ARunCostsOneStatementPerRowWrittenNotPerLine) {
    struct Case {
        const char* kind;
        QByteArray header;
        std::function<QByteArray(int i, int value)> line;  // the line that gives row i that value
        std::function<QByteArray(int n)> idle;             // a line that writes nothing (none: every line writes)
        std::function<QVariant(int i)> stored;             // what row i holds after a run
        std::function<QString(int value)> holding;         // what a row given that value holds
        bool firstWins;     // a key given again is passed over (the kinds that create rows)
        bool merges;        // the lines of one key make one row (a stock line makes its own units)
        QByteArray before;  // a run first made, for what only a first run makes (a family, the articles)
        const char* beforeKind = nullptr;
    };
    const auto article = [&](const char* field) {
        return [this, field](const QString& ref) {
            return value(QStringLiteral("select %1 from strarticle where art_ref = ?").arg(QLatin1String(field)), {ref});
        };
    };
    // Odd rows name an LPP code the table does not hold, even rows one it holds.
    const auto lpp = [](int i) { return QByteArray(i % 2 ? "3999999" : "3166850"); };
    const auto designation = [](int v) { return "DESIGNATION " + QString::number(v); };
    const std::vector<Case> cases = {
        {"1", "reference;designation;lpp;ht;tva;ttc;famille\r\n",
         [&](int i, int v) { return "CAT-" + two(i) + ";designation " + QByteArray::number(v) + ";" + lpp(i) + ";10;5.50;12,5;h2\r\n"; },
         [](int n) { return "PTH-00;deja creee " + QByteArray::number(n) + ";;;;;\r\n"; },
         [&](int i) { return article("art_li1")("CAT-" + two(i)); }, designation, true, true,
         "h\nPTH-00;tige;;1;5.50;1;H2\n", "1"},
        {"2", "code;nom;a;b;c;zone\r\n",
         [&](int i, int v) { return "9400" + two(i) + ";CLIENT;;;;" + (v % 2 ? "KOD" : "PEV") + "\r\n"; },
         [](int n) { return "8880" + two(n % 100) + ";INCONNU;;;;ZONE-INCONNUE\r\n"; },
         [&](int i) { return value("select clt_zone from strclient where clt_cod = ?", {QString("9400" + two(i))}); },
         [](int v) { return QString(v % 2 ? "KOD" : "PEV"); }, false, true, {}},
        {"3", "ref;dep;x;lot;per;qte;prix\r\n",
         [&](int i, int v) { return "STK-" + two(i) + ";001;x;LOT" + QByteArray::number(v) + ";06/2030;1;10,50\r\n"; },
         [](int n) { return "STK-" + two(n % 40) + ";001;x;VIDE;06/2030;0;10\r\n"; },
         [&](int i) {
             return value("select lot_art from strproduit where ref_art = ? order by rowid desc limit 1", {QString("STK-" + two(i))});
         },
         [](int v) { return "LOT" + QString::number(v); }, false, false, {}},
        {"5", "c1;c2;fabricant;c4;designation;reference;lpp1;lpp2;lpp3;c10;prix;c12;c13\r\n",
         [&](int i, int v) {
             return "x;x;STRYKER;x;designation " + QByteArray::number(v) + ";KST-" + two(i) + ";" + lpp(i) + ";;;x;;x;x\r\n";
         },
         [](int n) { return "x;x;DEPUY;x;exclu;DEP-" + QByteArray::number(n) + ";;;;x;;x;x\r\n"; },
         [&](int i) { return article("art_li1")("KST-" + two(i)); }, designation, true, true,
         "h\nx;x;STRYKER;x;premier;KST-XX;;;;x;;x;x\n", "5"},
        {"0", "ref;fab;des;4;5;6;7;lpp\r\n",
         [&](int i, int v) { return "QML-" + two(i) + ";TAMBRIX;designation " + QByteArray::number(v) + ";;;;;" + lpp(i) + "\r\n"; },
         [](int n) { return "HAL-" + QByteArray::number(n) + ";HALDERWYN;jamais;;;;;\r\n"; },
         [&](int i) { return article("art_li1")("QML-" + two(i)); }, designation, true, true,
         "h\nQML-XX;TAMBRIX;premier;;;;;\n", "0"},
        {"A", "c1;c2;fabricant;c4;designation;reference;lpp1;lpp2;lpp3;c10;prix;c12;c13\r\n",
         [&](int i, int v) { return "x;x;STRYKER;x;d;KSA-" + two(i) + ";;;;x;" + QByteArray::number(v) + ",50;x;x\r\n"; },
         [](int n) { return "x;x;STRYKER;x;d;INCONNU-" + QByteArray::number(n) + ";;;;x;12;x;x\r\n"; },
         [&](int i) { return article("art_ttc")("KSA-" + two(i)); }, [](int v) { return QString::number(v + 0.5); },
         false, true, {}, "5"},
        {"9", "liste;code;libelle;kestran;rem1;rem2\r\n",
         [&](int i, int v) { return "A;" + QByteArray::number(100 + i) + ";Famille;V" + QByteArray::number(v) + ";;\r\n"; },
         {}, [&](int i) { return value("select kstr_val from strcodification where num_par = ?", {QString::number(100 + i)}); },
         [](int v) { return "V" + QString::number(v); }, false, true, {}},
    };
    // The company's side of the rows: the clients of the zone file, the articles the stock file
    // and the prices name (made by the program's own takeovers).
    for (int i = 0; i < 40; ++i) client("9400" + two(i), "CLIENT " + two(i), "PEV", "");
    QByteArray catalogue = "h\n", kestran = "h\n";
    for (int i = 0; i < 40; ++i) {
        catalogue += "STK-" + two(i) + ";stock;;1;5.50;1;H2\n";
        kestran += "x;x;STRYKER;x;sans lpp;KSA-" + two(i) + ";;;;x;;x;x\n";
    }
    ASSERT_TRUE(run("1", file("articles_stock.csv", catalogue)).ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString kind = QString::fromLatin1(c.kind);
        if (c.beforeKind) EXPECT_TRUE(run(c.beforeKind, file("avant.csv", kind == "A" ? kestran : c.before)).ok);
        auto lines = [&](int from, int count, int value) {
            QByteArray out;
            for (int i = from; i < from + count; ++i) out += c.line(i, value);
            return out;
        };
        const qint64 three = statements(kind, c.header + lines(0, 3, 11));
        // The same number of rows among hundreds of lines: each key on many lines (its last
        // line, or for the kinds that create rows its first, deciding), codes the company does
        // not know and blank lines; for the prices, rows that already hold the file's values.
        QByteArray crowded = c.header;
        if (c.merges) {
            for (int n = 0; n < 20; ++n) crowded += lines(3, 3, c.firstWins ? 12 + n : 40 + n);
            crowded += lines(3, 3, c.firstWins ? 40 : 12);
        } else {
            crowded += lines(3, 3, 12);
        }
        if (c.idle)
            for (int n = 0; n < 200; ++n)  // blank lines among them (a stock file refuses one)
                crowded += c.idle(n) + (c.merges && n % 50 == 0 ? "\r\n" : "");
        if (kind == "A") crowded += lines(0, 3, 11);
        EXPECT_EQ(statements(kind, crowded), three);
        EXPECT_EQ(c.stored(0).toString(), c.holding(11));
        EXPECT_EQ(c.stored(3).toString(), c.holding(12));

        // Twenty rows more cost twenty statements more.
        EXPECT_EQ(statements(kind, c.header + lines(6, 23, 13)) - three, 20);
        EXPECT_EQ(c.stored(28).toString(), c.holding(13));
    }
}


// One inserter takes the rows of a run whatever their shape: a row giving a field its fixed
// value, another value, a value of another type, its fields in another order or one field
// fewer each lands as given, the fixed values written where the row gave them, and every row
// is counted.
TEST_F(Statements, AnInserterWritesEachRowAsGivenWhateverTheShapeOfTheRowBefore) {
    using integration::Row;
    db.execute("create table kv_probe (a text, b text, c)");
    const Row fixed{{"a", QStringLiteral("A")}, {"b", QStringLiteral("B")}, {"c", 7}};
    struct Case {
        Row row;
        QVariantList stored;  // a, b, c as read back
    };
    const std::vector<Case> cases = {
        {{{"a", QStringLiteral("A")}, {"b", QStringLiteral("B")}, {"c", 7}}, {"A", "B", 7}},
        {{{"a", QStringLiteral("A")}, {"b", QStringLiteral("x")}, {"c", 7}}, {"A", "x", 7}},
        {{{"a", QStringLiteral("A")}, {"b", QStringLiteral("B")}, {"c", QStringLiteral("7")}}, {"A", "B", "7"}},
        {{{"a", QStringLiteral("A")}, {"b", QStringLiteral("B")}, {"c", 7}}, {"A", "B", 7}},
        {{{"c", 8}, {"b", QStringLiteral("B")}, {"a", QStringLiteral("y")}}, {"y", "B", 8}},
        {{{"c", 7}, {"a", QStringLiteral("A")}}, {"A", QVariant(), 7}},
        {{{"a", QStringLiteral("z")}, {"b", QStringLiteral("B")}, {"c", 7}}, {"z", "B", 7}},
    };
    integration::WriteCount count;
    {
        integration::RowInserter rows(db, QStringLiteral("kv_probe"), fixed);
        for (const Case& c : cases) rows.add(c.row);
    }
    db::Recordset r = db.openRecordset("select a, b, c, typeof(c) as t from kv_probe order by rowid");
    for (size_t i = 0; i < cases.size(); ++i, r.moveNext()) {
        ASSERT_FALSE(r.eof()) << "row " << i;
        const QVariantList& want = cases[i].stored;
        EXPECT_EQ(r.value("a"), want.at(0)) << "row " << i;
        EXPECT_EQ(r.value("b").isNull(), want.at(1).isNull()) << "row " << i;
        if (!want.at(1).isNull()) EXPECT_EQ(r.text("b"), want.at(1).toString()) << "row " << i;
        EXPECT_EQ(r.text("t"), want.at(2).typeId() == QMetaType::QString ? QString("text") : QString("integer")) << "row " << i;
        EXPECT_EQ(r.text("c"), want.at(2).toString()) << "row " << i;
    }
    EXPECT_TRUE(r.eof());
    ASSERT_EQ(count.tables().size(), 1);
    EXPECT_EQ(count.tables().at(0).second, static_cast<int>(cases.size()));
}

}  // namespace
