// The kinds that create or price articles: the manufacturer catalogue ("1"), the takeovers
// with the manufacturer table ("5") and with supplier codes ("0"), and the sale prices of the
// articles without LPP code ("A").
#include "integration_fixture.h"
#include "integration/integration_file.h"
#include "platform/ui/numbers.h"

using namespace kv;
using namespace kv::test;

namespace {

class Articles : public IntegrationFixture {
protected:
    QVariantMap article(const QString& ref) const {
        QVariantMap m;
        db::Recordset r = db.openRecordset("select * from strarticle where art_ref = ?", {ref});
        if (r.eof()) return m;
        for (const QString& f : r.fieldNames()) m.insert(f, r.value(f));
        return m;
    }
};

TEST_F(Articles, CatalogueLinesBecomeArticlesFieldByField) {
    const QString des41 = QString(40, 'a') + "z";
    const QString path = file("catalogue.csv",
                              "ref;designation;lpp;ht;tva;ttc;famille\r\n"
                              "DP-100;tige femorale;3166850;100.00;5.50;105,50;h2\r\n"
                              "DP-101;" + des41.toUtf8() + ";9999999;1 234,50;20.00;1481.40;ab\r\n"
                              "DP-102;vis;;12;5.5;;fam\r\n"
                              "DP-100;doublon;;;;;\r\n"
                              "dp-101;casse differente;;;;;\r\n"
                              "O'NEIL-1;apostrophe;;;20,00;;X1\r\n");
    const auto r = run("1", path);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.count, 4);
    EXPECT_EQ(r.message, "Génération des 4 articles terminée..  ");
    EXPECT_EQ(r.notices, (QStringList{"Ligne 5 du fichier « catalogue.csv » : la référence DP-100 est déjà créée TIGE FEMORALE",
                                      "Ligne 6 du fichier « catalogue.csv » : la référence dp-101 est déjà créée " + QString(40, 'A')}));
    const QVariantMap a = article("DP-100");
    const std::map<QString, QVariant> expected = {
        {"art_rfou", "DP-100"}, {"art_cpt", "707005500"}, {"art_cpte", "701005030"}, {"art_cpta", "607005000"},
        {"art_cpts", "701005030"}, {"art_cptm", "707005500"}, {"art_li1", "TIGE FEMORALE"}, {"art_li2", ""},
        {"art_tip", "TIPS-A"}, {"art_lpp", "3166850"}, {"art_typ", "N"}, {"art_hom", "O"}, {"art_ste", "O"},
        {"art_fam", "H2"}, {"art_sfam", "H2"}, {"art_fou", "000041"}, {"art_nho", "CE"}, {"art_tva", "1"},
        {"art_tar", "H"}, {"art_aig", "O"}, {"art_cat", "L"}, {"art_typste", "0"}, {"art_fab", "000"},
        {"art_datexpce", "__/__/____"}, {"art_distri", "000000"}};
    for (const auto& [field, value] : expected) EXPECT_EQ(a.value(field).toString(), value.toString()) << field.toStdString();
    EXPECT_DOUBLE_EQ(a.value("art_pv1").toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(a.value("art_ttc").toDouble(), 105.5);  // the comma of the producer is a decimal mark
    EXPECT_DOUBLE_EQ(a.value("art_res").toDouble(), 105.5);
    EXPECT_TRUE(a.value("art_dat_creation").isNull());       // the catalogue writes no stamps

    const QVariantMap b = article("DP-101");
    EXPECT_EQ(b.value("art_li1").toString(), QString(40, 'A'));
    EXPECT_EQ(b.value("art_li2").toString(), "Z");
    EXPECT_EQ(b.value("art_tip").toString(), "");  // code unknown to strlpp: kept, no TIPS
    EXPECT_EQ(b.value("art_lpp").toString(), "9999999");
    EXPECT_EQ(b.value("art_tva").toString(), "2");
    EXPECT_DOUBLE_EQ(b.value("art_pv1").toDouble(), 1234.5);
    EXPECT_EQ(article("DP-102").value("art_tva").toString(), "1");  // "5.5" is the rate "5.50"
    EXPECT_DOUBLE_EQ(article("DP-102").value("art_ttc").toDouble(), 0);
    EXPECT_EQ(article("O'NEIL-1").value("art_fam").toString(), "X1");

    // The same file again writes nothing twice.
    const QString before = dump(mondrelPath());
    const auto again = run("1", path);
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.count, 0);
    EXPECT_EQ(count("select count(*) from strarticle where art_ref like 'DP-%'"), 3);
    // A run that gave nothing is not recorded as an integration.
    EXPECT_EQ(count("select count(*) from strinteg where integ_typ = '1'"), 1);
    (void)before;
}

// A catalogue's rate is given the code whose rate in the company's table it is, whichever
// decimal mark it is written with and whatever the code means elsewhere; a rate the table
// does not hold names its line in the end report and writes nothing of it. Kind "A" prices
// each article at the rate its code has in that table.
TEST_F(Articles, RatesOfTheFilesArePairedWithTheCodesOfTheCompanysTable) {
    const struct {
        const char* name;
        std::vector<std::pair<const char*, double>> table;
        const char *reduced, *normal, *intermediate;  // the codes of 5.5, 20 and 10
    } tables[] = {{"1 = 5,5 %", {{"1", 5.5}, {"2", 20.0}, {"3", 10.0}}, "1", "2", "3"},
                  {"1 = 20 %", {{"1", 20.0}, {"2", 5.5}, {"3", 10.0}}, "2", "1", "3"}};
    for (const auto& t : tables) {
        db.execute("delete from strparfac");
        db.execute("delete from strarticle");
        db.execute("delete from strinteg");
        for (const auto& [code, rate] : t.table)
            db.execute("insert into strparfac (par1_cde, par1_tx) values (?, ?)", {QString::fromLatin1(code), rate});
        const QString path = file("catalogue.csv",
                                  "ref;designation;lpp;ht;tva;ttc;famille\r\n"
                                  "KA-1;virgule;;100,00;5,5;105,50;h2\r\n"
                                  "KA-2;deux decimales;;100,00;5,50;105,50;h2\r\n"
                                  "KA-3;point;;100.00;5.50;105.50;h2\r\n"
                                  "KA-4;normal;;82,50;20;99,00;h2\r\n"
                                  "KA-5;normal point;;82.50;20.00;99.00;h2\r\n"
                                  "KA-6;intermediaire;;90;10,00;99;h2\r\n"
                                  "KA-7;inconnu;;100;7;107;h2\r\n"
                                  "KA-8;sans taux;;100;;107;h2\r\n"
                                  "KA-9;apres;;100;5,5;105,5;h2\r\n");
        const auto r = run("1", path);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.count, 7) << t.name;
        EXPECT_EQ(r.notices, (QStringList{
                                 integration::line_head(path, 8) + "référence « KA-7 » : le taux de TVA « 7 » n'est celui d'aucun code "
                                                      "TVA de la société : la ligne n'est pas intégrée",
                                 integration::line_head(path, 9) + "référence « KA-8 » : le taux de TVA est vide : la ligne n'est pas intégrée"}))
            << t.name;
        const std::pair<const char*, const char*> codes[] = {{"KA-1", t.reduced}, {"KA-2", t.reduced}, {"KA-3", t.reduced},
                                                             {"KA-4", t.normal},  {"KA-5", t.normal},  {"KA-6", t.intermediate},
                                                             {"KA-9", t.reduced}};
        for (const auto& [ref, code] : codes) {
            const QVariantMap a = article(ref);
            EXPECT_EQ(a.value("art_tva").toString(), QString::fromLatin1(code)) << t.name << " " << ref;
            // Invoiced at the rate of its code, the article keeps the file's price.
            const double rate = db.scalar("select par1_tx from strparfac where par1_cde = ?", {a.value("art_tva")}).toDouble();
            EXPECT_NEAR(a.value("art_pv1").toDouble() * (1 + rate / 100), a.value("art_ttc").toDouble(), 0.006)
                << t.name << " " << ref;
        }
        EXPECT_TRUE(article("KA-7").isEmpty()) << t.name;
        EXPECT_TRUE(article("KA-8").isEmpty()) << t.name;

        // Kind "A": a price including VAT of 99,00 is 82,50 before VAT at 20 %, 93,84 at 5,5 %.
        // An article whose code the table no longer holds is taken at the rate of its code in
        // the takeover's files: 20 for "2", 5,5 for any other.
        db.execute("insert into strparfac (par1_cde, par1_tx) values ('9', 7)");
        ASSERT_TRUE(run("1", file("catalogue9.csv", "ref;designation;lpp;ht;tva;ttc;famille\r\n"
                                                     "KA-90;ancien code;;100;7;107;h2\r\n"))
                        .ok);
        ASSERT_EQ(article("KA-90").value("art_tva").toString(), "9");
        db.execute("delete from strparfac where par1_cde = '9'");
        const auto prices = run("A", file("kestran.csv",
                                          "c1;c2;fabricant;c4;designation;reference;lpp1;lpp2;lpp3;c10;prix;c12;c13\n"
                                          "x;x;STRYKER;x;reduit;KA-1;;;;x;99.00;x;x\n"
                                          "x;x;STRYKER;x;normal;KA-4;0;;;x;99.00;x;x\n"
                                          "x;x;STRYKER;x;intermediaire;KA-6;;;;x;99.00;x;x\n"
                                          "x;x;STRYKER;x;ancien code;KA-90;;;;x;99.00;x;x\n"));
        ASSERT_TRUE(prices.ok) << prices.message.toStdString();
        EXPECT_EQ(prices.count, 4) << t.name;
        const std::pair<const char*, double> ht[] = {{"KA-1", 93.84}, {"KA-4", 82.50}, {"KA-6", 90.0}, {"KA-90", 93.84}};
        for (const auto& [ref, expected] : ht) {
            EXPECT_DOUBLE_EQ(article(ref).value("art_pv1").toDouble(), expected) << t.name << " " << ref;
            EXPECT_DOUBLE_EQ(article(ref).value("art_ttc").toDouble(), 99.0) << t.name << " " << ref;
        }
        // Kind "5" codes a reimbursed article "1" and prices it at that code's rate: the
        // tariff 105,50 is 100,00 before VAT at 5,5 %, 87,92 at 20 %.
        ASSERT_TRUE(run("5", file("kestran5.csv", "c1;c2;fabricant;c4;designation;reference;lpp1;lpp2;lpp3;c10;prix;c12;c13\n"
                                                  "x;x;STRYKER;x;cotyle;KA-50;3166850;;;x;;x;x\n"))
                        .ok);
        const double rateOfOne = t.normal == QLatin1String("1") ? 20.0 : 5.5;
        EXPECT_EQ(article("KA-50").value("art_tva").toString(), "1") << t.name;
        EXPECT_DOUBLE_EQ(article("KA-50").value("art_pv1").toDouble(), kv::ui::round_money(105.5 / (1 + rateOfOne / 100)))
            << t.name;
    }
    // A rate that is no number refuses the file: nothing of it is written.
    const QString before = dump(mondrelPath());
    const QString bad = file("catalogue_bad.csv", "ref;designation;lpp;ht;tva;ttc;famille\r\n"
                                                  "KB-1;bon;;100;5,5;105,5;h2\r\n"
                                                  "KB-2;mauvais;;100;cinq;105,5;h2\r\n");
    const auto refused = run("1", bad);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, integration::line_head(bad, 3) + "référence « KB-2 » : le taux de TVA « cinq » n'est pas un nombre : rien n'a "
                                                   "été intégré");
    EXPECT_EQ(dump(mondrelPath()), before);
}

// An article of the company is known by its reference whatever its fields hold: one without a
// designation is passed over as already created, never made a second time.
TEST_F(Articles, AnArticleWithoutDesignationIsKnownToTheCatalogue) {
    db.execute("insert into strarticle (art_ref, art_rfou, art_fou) values ('DP-NUL', 'DP-NUL', '000041')");
    const auto r = run("1", file("catalogue.csv", "ref;designation;lpp;ht;tva;ttc;famille\r\n"
                                                  "dp-nul;nouvelle;;10;5.50;12;h2\r\n"
                                                  "DP-200;vis;;10;5.50;10.55;h2\r\n"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.notices, QStringList{"Ligne 2 du fichier « catalogue.csv » : la référence dp-nul est déjà créée "});
    EXPECT_EQ(count("select count(*) from strarticle where art_ref = 'DP-NUL'"), 1);
    EXPECT_TRUE(article("DP-NUL").value("art_li1").isNull());
    EXPECT_EQ(article("DP-200").value("art_li1").toString(), "VIS");
}

TEST_F(Articles, KestranTakeoverCodesFamiliesSuppliersAndSeveralLppCodes) {
    const QString path = file("kestran.csv",
                              "c1;c2;fabricant;c4;designation;reference;lpp1;lpp2;lpp3;c10;prix;c12;c13\n"
                              "x;x; STRYKER ;x;cotyle;  STK-1  ;3166850;;;x;;x;x\n"
                              "x;x;STRYKER;x;cupule;STK-2;;;;x;59.90;x;x\n"
                              "x;x;STRYKER;x;multi;STK-3;;3166850;3134771;x;;x;x\n"
                              "x;x;DEPUY;x;exclu;DEP-1;;;;x;;x;x\n"
                              "x;x;depuy;x;pas exclu;DEP-2;;;;x;;x;x\n"
                              "x;x;STRYKER;x;trop long;ABCDEFGHIJKLMN;;;;x;;x;x\n"
                              "x;x;STRYKER;x;point;AB.;;;;x;;x;x\n"
                              "x;x;STRYKER;x;treize;ABCDEFGHIJKLM;;;;x;;x;x\n");
    const int suppliersBefore = count("select count(*) from strfournis");
    const auto r = run("5", path);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.count, 5);
    // The article is written: what the report says of it is a remark, not a line passed over.
    EXPECT_EQ(r.remarks, QStringList{"Ligne 6 du fichier « kestran.csv » : non codifié depuy"});
    EXPECT_TRUE(r.notices.isEmpty()) << r.notices.join(" | ").toStdString();
    const QVariantMap one = article("STK-1");
    EXPECT_EQ(one.value("art_fam").toString(), "STR");
    EXPECT_EQ(one.value("art_tva").toString(), "1");
    EXPECT_EQ(one.value("art_tip").toString(), "TIPS-A");
    EXPECT_DOUBLE_EQ(one.value("art_ttc").toDouble(), 105.5);
    EXPECT_DOUBLE_EQ(one.value("art_pv1").toDouble(), 100.0);
    EXPECT_EQ(one.value("art_creation").toString(), "ADM");
    EXPECT_EQ(one.value("art_dat_creation").toString(), "20261217");
    // The new family got its two list rows and one supplier, shared by the later lines.
    EXPECT_EQ(count("select count(*) from strparam where cod_par in ('A','W') and num_par = 'STR' and lib_par = 'STRYKER'"), 2);
    EXPECT_EQ(count("select count(*) from strfournis"), suppliersBefore + 1);
    const QString supplier = text("select fou_cod from strfournis where fou_fam = 'STR'");
    EXPECT_EQ(text("select fou_rglt || fou_exp || fou_cpt from strfournis where fou_fam = 'STR'"), "03N" + supplier);
    for (const char* ref : {"STK-1", "STK-2", "STK-3", "ABCDEFGHIJKLM"})
        EXPECT_EQ(article(ref).value("art_fou").toString(), supplier) << ref;
    const QVariantMap none = article("STK-2");
    EXPECT_EQ(none.value("art_lpp").toString(), "NSOUMIS");
    EXPECT_EQ(none.value("art_tip").toString(), "NONSOUMIS");
    EXPECT_EQ(none.value("art_tva").toString(), "2");
    // Several codes: both tariffs added, the fixed VAT code and rate of a reimbursed article.
    const QVariantMap multi = article("STK-3");
    EXPECT_EQ(multi.value("art_cat").toString(), "M");
    EXPECT_EQ(multi.value("art_lpp").toString(), "MULTI");
    EXPECT_EQ(multi.value("art_tva").toString(), "1");
    EXPECT_DOUBLE_EQ(multi.value("art_ttc").toDouble(), 228.95);
    EXPECT_DOUBLE_EQ(multi.value("art_pv1").toDouble(), 217.01);
    EXPECT_EQ(text("select lpp_1 || '|' || lpp_2 || '|' || lpp_3 from strartlpp where lpp_ref = 'STK-3'"), "|3166850|3134771");
    // An unknown manufacturer: empty family, no list row and no supplier for the empty code.
    EXPECT_EQ(article("DEP-2").value("art_fam").toString(), "");
    EXPECT_EQ(article("DEP-2").value("art_fou").toString(), "000000");
    EXPECT_EQ(count("select count(*) from strparam where num_par = ''"), 0);
    EXPECT_TRUE(article("DEP-1").isEmpty());
    EXPECT_TRUE(article("ABCDEFGHIJKLMN").isEmpty());
    EXPECT_TRUE(article("AB.").isEmpty());

    // Kind "A" on the same file prices the article without LPP code only.
    const auto prices = run("A", path);
    ASSERT_TRUE(prices.ok) << prices.message.toStdString();
    EXPECT_EQ(prices.count, 1);
    EXPECT_DOUBLE_EQ(article("STK-2").value("art_ttc").toDouble(), 59.90);
    EXPECT_DOUBLE_EQ(article("STK-2").value("art_pv1").toDouble(), 49.92);
    EXPECT_DOUBLE_EQ(article("STK-1").value("art_ttc").toDouble(), 105.5);
}

TEST_F(Articles, QuimelTakeoverWithItsSevenManufacturers) {
    const QString path = file("quimel.csv",
                              "ref;fab;des;4;5;6;7;lpp\n"
                              "B-12345;TAMBRIX ;plaque;;;;;3166850\n"
                              "B-12346; tambrix;plaque;;;;;\n"
                              "X-1;HALDERWYN;jamais;;;;;\n"
                              "AB-B-1;BIOMET;" + QByteArray(95, 'd') + ";;;;;\n"
                              "AB-B-2;BIOMET;" + QByteArray(40, 'p') + " vissee de compression;;;;;\n");
    const auto r = run("0", path);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.count, 4);
    // A designation over 80 characters is cut to two labels of 40, and the report says so.
    EXPECT_EQ(r.remarks, (QStringList{"Ligne 3 du fichier « quimel.csv » : non codifié tambrix",
                                      "Ligne 5 du fichier « quimel.csv » : référence « AB-B-1 » : la désignation a 95 caractères : "
                                      "seuls les 80 premiers sont repris, sur les deux libellés de l'article, « ddddddddddddddd » "
                                      "est laissé"}));
    EXPECT_TRUE(r.notices.isEmpty()) << r.notices.join(" | ").toStdString();
    const QVariantMap a = article("B12345");
    EXPECT_EQ(a.value("art_rfou").toString(), "B12345");
    EXPECT_EQ(a.value("art_fam").toString(), "F38");
    EXPECT_EQ(a.value("art_fou").toString(), "000038");
    EXPECT_DOUBLE_EQ(a.value("art_ttc").toDouble(), 105.5);
    EXPECT_DOUBLE_EQ(a.value("art_pv1").toDouble(), 100.0);
    EXPECT_EQ(article("B12346").value("art_lpp").toString(), "NSOUMIS");
    EXPECT_EQ(article("B12346").value("art_tva").toString(), "2");
    EXPECT_TRUE(article("X-1").isEmpty());
    EXPECT_EQ(article("AB-B-1").value("art_li2").toString(), QString(40, 'D'));
    // Cut between two words, the second label starts at the word, not at the blank before it.
    EXPECT_EQ(article("AB-B-2").value("art_li1").toString(), QString(40, 'P'));
    EXPECT_EQ(article("AB-B-2").value("art_li2").toString(), "VISSEE DE COMPRESSION");
    EXPECT_EQ(count("select count(*) from strparam where num_par = 'F38'"), 2);
    EXPECT_EQ(count("select count(*) from strparam where num_par = ''"), 0);
}

}  // namespace
