// The tools on the articles and the purchase catalogue: the two exports, the labels and the
// article data from files, the catalogue rebuild and the purchase prices.
#include "tests/tools/tools_fixture.h"

#include "platform/spreadsheet/spreadsheet.h"
#include "tests/support/progress_record.h"
#include "tools/article_tools.h"

#include <functional>

namespace kv::test::tools_fixture {
namespace {

using ui::Answer;

// Starts each test with catalogue rows that cover the cases the tools must tell apart: P1 has two
// suppliers, P2 has no catalogue row, and ORPHELIN has a catalogue row but no article. The article
// HAN-CUP-52, seen in the exports, is not added here.
class CatalogueTools : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        // The list of requested paths outlives a test, and the catalogue export test compares it
        // whole, so it must start empty.
        spreadsheet::clear_requested_paths();
        // Of the two numbers, 120 is read back as art_ttc and 100 is the sale price that the
        // exports show and the discounts are worked from.
        article("P1", "L", "1111111", "2", 120, 100);
        article("P2", "L", "NSOUMIS", "2", 15, 12.5);
        // The comma in the label forces the CSV writer to quote the field, which the duplicates
        // export checks.
        mondrel().execute("update strarticle set art_li1 = 'TIGE, LONGUE' where art_ref = 'P2'");
        // Supplier 000002 is inserted before 000001, while the export is expected to list 000001
        // first: the order of insertion must not show through.
        catalogue("P1", "000002", 64);
        catalogue("P1", "000001", 99);
        catalogue("ORPHELIN", "000001", 10);
    }
    // Empty lines are dropped by the split, so a comparison with this list says nothing about
    // blank lines in the file.
    QStringList lines(const QString& path) const {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    }
    // Runs a tool from its frame, answering its confirmation.
    void run(const QString& number, Answer answer = Answer::Yes) {
        // The answer has to be queued before the click, since the confirmation is asked while the
        // click is being handled.
        messages->answer(answer);
        tools::QV_outils* w = openTool(number);
        click(w, "cmdval" + number);
        settle();
    }
};

TEST_F(CatalogueTools, CatalogueExportRecomputesTheDiscountsAndKeepsOnePercent) {
    messages->answer(Answer::Yes);
    tools::QV_outils* w = openTool("03");
    click(w, "cmdval03");
    settle();
    const QString path = QDir(data()).filePath("CATALOGUE" + QDate::currentDate().toString("yyyyMMdd") + ".csv");
    // The discount is the part of the sale price saved on purchase: at a sale price of 100, buying
    // at 99 gives 1 and buying at 64 gives 36. Articles without a catalogue row still get a line,
    // with the supplier columns empty, whereas ORPHELIN, which has no article, gets none.
    EXPECT_EQ(lines(path), (QStringList{"ref_article,PV art,code_fournisseur,nom_fournisseur,ref_fournisseur,famille,prix_achat,"
                                        "remise,prix_vente,libelle_article",
                                        "HAN-CUP-52,635.33,,,,,,,",
                                        "P1,100,000001,FOURNISSEUR,C-P1,FAM,99,1,100,LIBELLE P1",
                                        "P1,100,000002,FOURNISSEUR,C-P1,FAM,64,36,100,LIBELLE P1",
                                        "P2,12.5,,,,,,,"}));
    // The recomputed rates are stored in the catalogue as well as exported. One percent is the
    // small case to watch: it must stay 1 and not be dropped.
    EXPECT_DOUBLE_EQ(cat("P1", "000001", "fouach_taux").toDouble(), 1.00);
    EXPECT_DOUBLE_EQ(cat("P1", "000002", "fouach_taux").toDouble(), 36.00);
    EXPECT_DOUBLE_EQ(cat("ORPHELIN", "000001", "fouach_pv").toDouble(), 7);
    // mid(1) skips the confirmation, which is the first text. The two rows reported as written are
    // those of P1; the row without an article is not among them.
    EXPECT_EQ(messages->texts().mid(1),
              (QStringList{"FICHIER " + path + "TERMINE", "Ok Termine\n\nLignes écrites :\n  strfouach (fouach.mdb) : 2"}));
    EXPECT_EQ(spreadsheet::requested_paths(), QStringList{path});
    EXPECT_TRUE(closed());
}

TEST_F(CatalogueTools, DuplicatesExportWritesEveryArticleWithItsKey) {
    // Both references reduce to the key 123456A once dots, spaces and hyphens are taken out, so
    // the export shows them as possible duplicates of each other.
    article("12.345-6 A", "L", "NSOUMIS", "2", 1, 1);
    article("12 3456-A", "L", "NSOUMIS", "2", 1, 1);
    // This tool asks nothing, so no answer is queued, and the message texts below are compared
    // from the first one.
    tools::QV_outils* w = openTool("04");
    click(w, "cmdval04");
    settle();
    const QString path = QDir(data()).filePath("doublons_articles_" + QDate::currentDate().toString("yyyyMMdd") + ".csv");
    EXPECT_EQ(lines(path), (QStringList{"ref_article,recherche_doublon,libelle_article,PV art,famille,code fournisseur",
                                        "12 3456-A,123456A,LIBELLE 12 3456-A,1,,000001",
                                        "12.345-6 A,123456A,LIBELLE 12.345-6 A,1,,000001",
                                        "HAN-CUP-52,HANCUP52,COTYLE,635.33,,000001",
                                        "P1,P1,LIBELLE P1,100,,000001", "P2,P2,\"TIGE, LONGUE\",12.5,,000001"}));
    // The file is named by its full path, the data folder's own included.
    EXPECT_EQ(messages->texts(), (QStringList{"FICHIER " + path + "TERMINE", "Ok Termine"}));
}

// A file with a blank line, a line without ";", a two-column line, a label too long, a line of
// separators only and one that gives no label: each line that writes nothing is named.
TEST_F(CatalogueTools, LabelsFromAFile) {
    // Read before the run, because two lines of the file name P2 and neither may change its second
    // label.
    const QString p2second = art("P2", "art_li2").toString();
    // Of these eight lines only the first is applied; the seven others each fail in their own way.
    // The label of 41 characters is one over the limit of 40, and its reference "P1 " carries a
    // trailing blank that shows up again in the message.
    inputFile(tools::setting_key::LabelFile,
              "P1;NOUVEAU LIBELLE;SECONDE LIGNE\r\n\r\nsans separateur\r\nP2;SEULE SECONDE\r\nP1 ;" + QByteArray(41, 'X') +
                  ";Y\r\nINCONNU;A;B\r\n;;\r\nP2; ;\r\n");
    // The same file is first declined and then accepted, so the label that changes below can only
    // come from the accepted run.
    run("05", Answer::No);
    EXPECT_EQ(art("P1", "art_li1").toString(), "LIBELLE P1");
    // The declined run's frame and texts are removed, so that the next texts begin with the second
    // run's own confirmation, the one mid(1) skips.
    delete window.data();
    messages->clear();
    run("05");
    EXPECT_TRUE(closed());
    EXPECT_EQ(art("P1", "art_li1").toString(), "NOUVEAU LIBELLE");
    EXPECT_EQ(art("P1", "art_li2").toString(), "SECONDE LIGNE");
    // Two columns: the label would land in the second label's column, whatever it was meant for.
    EXPECT_EQ(art("P2", "art_li1").toString(), "TIGE, LONGUE");
    EXPECT_EQ(art("P2", "art_li2").toString(), p2second);
    // One end message: the articles written, the lines passed over with their file and line.
    EXPECT_EQ(messages->texts().mid(1),
              QStringList{"Ok Termine\n\nLignes écrites :\n  strarticle (mondrel.mdb) : 1\n\nLignes ignorées (7) :\n"
                          "  Ligne 2 du fichier « fichier_libelles.csv » : ligne vide passée\n"
                          "  Ligne 3 du fichier « fichier_libelles.csv » : ligne sans « ; » passée « sans separateur »\n"
                          "  Ligne 4 du fichier « fichier_libelles.csv » : ligne incomplète passée (2 champs sur 3) « P2;SEULE "
                          "SECONDE »\n"
                          "  Ligne 5 du fichier « fichier_libelles.csv » : le libellé est trop long -- référence : P1  - mise à "
                          "jour non effectuée\n"
                          "  Ligne 6 du fichier « fichier_libelles.csv » : l article INCONNU n'existe pas \n"
                          "  Ligne 7 du fichier « fichier_libelles.csv » : ligne sans valeur passée « ;; »\n"
                          "  Ligne 8 du fichier « fichier_libelles.csv » : aucun libellé donné -- référence : P2 - mise à jour "
                          "non effectuée\n\n"
                          "Voulez-vous enregistrer la liste des lignes dans un fichier ?"});
}

TEST_F(CatalogueTools, ArticleDataFromTheExtractionFile) {
    // The flags on the P2 line are written in different cases, "oui" and "OUI", on purpose: the
    // checks on art_dispo_vte and art_dispo_ach depend on it.
    inputFile(tools::setting_key::ExtractionFile,
              "ref;libelle;fam;tva;prix;vte;ach;x\r\n"
              "P2;TIGE COURTE;T01;1;100;oui;OUI;x\r\n"
              "\r\n"
              "P1;PLAQUE;P02;1;55.5;oui;oui\r\n"
              "INCONNU;A;B;1;2;oui;oui;x\r\n");
    run("10");
    EXPECT_EQ(messages->texts().mid(1),
              QStringList{"maj P Achat ok\n\nLignes écrites :\n  strarticle (mondrel.mdb) : 1\n\nLignes ignorées (4) :\n"
                          "  Ligne 1 du fichier « fichier_extraction.csv » : ligne de titres passée « ref;libelle;fam;tva;prix;vte;ach;x »\n"
                          "  Ligne 3 du fichier « fichier_extraction.csv » : ligne vide passée\n"
                          "  Ligne 4 du fichier « fichier_extraction.csv » : ligne incomplète passée (7 champs sur 8) "
                          "« P1;PLAQUE;P02;1;55.5;oui;oui »\n"
                          "  Ligne 5 du fichier « fichier_extraction.csv » : l article INCONNU n'existe pas \n\n"
                          "Voulez-vous enregistrer la liste des lignes dans un fichier ?"});
    EXPECT_TRUE(closed());
    EXPECT_EQ(art("P2", "art_li1").toString(), "TIGE COURTE");
    EXPECT_EQ(art("P2", "art_fam").toString(), "T01");
    EXPECT_DOUBLE_EQ(art("P2", "art_dpa").toDouble(), 100);
    EXPECT_EQ(art("P2", "art_dispo_vte").toString(), "O");
    // The flag is compared with its case: "oui" gives O for the sale, but "OUI" gives N for the
    // purchase.
    EXPECT_EQ(art("P2", "art_dispo_ach").toString(), "N");
    EXPECT_EQ(art("P2", "art_tva").toString(), "1");
    // The single price of the line, 100, goes to both art_dpa and art_pv1; art_ttc and art_res
    // follow from it under tva code 1, as 100 x 1.055 = 105.5.
    EXPECT_DOUBLE_EQ(art("P2", "art_pv1").toDouble(), 100);
    EXPECT_DOUBLE_EQ(art("P2", "art_ttc").toDouble(), 105.5);
    EXPECT_DOUBLE_EQ(art("P2", "art_res").toDouble(), 105.5);
    // Seven columns: the availability for purchase would land in the eighth; nothing written.
    EXPECT_EQ(art("P1", "art_li1").toString(), "LIBELLE P1");
    // P1 keeps the values of its card, although its line carried a price of 55.5 and tva code 1.
    EXPECT_DOUBLE_EQ(art("P1", "art_dpa").toDouble(), 0);
    EXPECT_DOUBLE_EQ(art("P1", "art_ttc").toDouble(), 120);
    EXPECT_EQ(art("P1", "art_tva").toString(), "2");
}

TEST_F(CatalogueTools, CatalogueRebuiltFromTheArticleCards) {
    // Four decimals make the rounding visible: the catalogue is expected to hold 12.346, rounded
    // to three.
    mondrel().execute("update strarticle set art_pam = 12.3456 where art_ref = 'P1'");
    catalogue("P1", "000001", 50);  // a duplicate of the row of its own supplier
    catalogue("P1", "000001", 51);
    run("11", Answer::No);
    // The four rows are three of supplier 000001 (prices 99, 50 and 51) and one of 000002, so
    // declining has removed none of them.
    EXPECT_EQ(field("fouach.mdb", "select count(*) from strfouach where fouach_ref = 'P1'").toInt(), 4);
    delete window.data();
    run("11");
    EXPECT_TRUE(closed());
    // The three rows of the article's own supplier become one, and its price is the art_pam of the
    // card rather than any of the three old prices.
    EXPECT_EQ(field("fouach.mdb", "select count(*) from strfouach where fouach_ref = 'P1' and fouach_fou = '000001'").toInt(), 1);
    EXPECT_DOUBLE_EQ(cat("P1", "000001", "fouach_pa").toDouble(), 12.346);
    EXPECT_EQ(cat("P1", "000001", "fouach_nom").toString(), "HANCHE SA");
    EXPECT_EQ(cat("P1", "000001", "fouach_code").toString(), "F-P1");
    EXPECT_EQ(cat("P1", "000001", "fouach_fam").toString(), "FAM");
    EXPECT_DOUBLE_EQ(cat("P1", "000002", "fouach_pa").toDouble(), 64);  // another supplier: kept
    EXPECT_EQ(cat("P2", "000001", "fouach_code").toString(), "F-P2");      // created
    // A created row has a null family, while the P1 row ends with the FAM that its rows already
    // showed in the catalogue.
    EXPECT_TRUE(cat("P2", "000001", "fouach_fam").isNull());
    // A row whose article does not exist is neither removed nor duplicated by the rebuild.
    EXPECT_EQ(field("fouach.mdb", "select count(*) from strfouach where fouach_ref = 'ORPHELIN'").toInt(), 1);
}

// "R;15" gives the rate 15; blank lines are passed over and named; a reference found with a
// leading 0.
TEST_F(CatalogueTools, PurchasePricesFromTheDiscountFileAndFromTheSalePrices) {
    mondrel().execute("update strarticle set art_pv1 = 200 where art_ref = 'P1'");
    // The file says P3 and only 0P3 exists, so the line is applied through the second lookup with
    // a leading 0. INCONNU fails both lookups, and its message names both references.
    article("0P3", "L", "NSOUMIS", "2", 60, 50);
    // The closing separator is optional: "P1;15" and "P3;12,5;" are both applied.
    inputFile(tools::setting_key::DiscountFile, "P1;15\r\n\r\nP3;12,5;\r\nINCONNU;10;\r\n");
    run("20");
    EXPECT_TRUE(closed());
    // ASSERT and not EXPECT: the checks that follow read the last text as the end message, which
    // holds only if the confirmation came before it.
    ASSERT_EQ(messages->texts().size(), 2);
    EXPECT_TRUE(messages->last().contains("  strfouach (fouach.mdb), lignes créées : 2\n\nLignes ignorées (2) :\n"
                                          "  Ligne 2 du fichier « fichier_remises_pa.csv » : ligne vide passée\n"
                                          "  Ligne 4 du fichier « fichier_remises_pa.csv » : l article INCONNU n'existe pas (ni 0INCONNU) "))
        << messages->last().toStdString();
    // The rows created for supplier 000041 are keyed by the reference with an F- prefix, not by
    // the article's own. Their price is the sale price less the rate: 200 less 15 percent is 170.
    EXPECT_DOUBLE_EQ(cat("F-P1", "000041", "fouach_pv").toDouble(), 200);
    EXPECT_DOUBLE_EQ(cat("F-P1", "000041", "fouach_taux").toDouble(), 15);
    EXPECT_DOUBLE_EQ(cat("F-P1", "000041", "fouach_pa").toDouble(), 170);
    EXPECT_EQ(cat("F-P1", "000041", "top_maj").toString(), "1");
    EXPECT_EQ(cat("F-P1", "000041", "fouach_nom").toString(), "DEPUY FRANCE SAS");
    // "12,5" is read with its decimal comma.
    EXPECT_DOUBLE_EQ(cat("F-0P3", "000041", "fouach_taux").toDouble(), 12.5);
    // 50 less 12.5 percent is 43.75; reading only the 12 before the comma would give 44.
    EXPECT_DOUBLE_EQ(cat("F-0P3", "000041", "fouach_pa").toDouble(), 43.75);

    // Both rows start with a purchase price of 1. P1 has a rate of 20 and P2 a null one, which
    // separates a price that is recalculated from one that is not.
    catalogue("P1", "000016", 1, 20);
    catalogue("P2", "000016", 1, QVariant());
    messages->clear();
    delete window.data();
    run("21");
    EXPECT_TRUE(closed());
    EXPECT_DOUBLE_EQ(cat("P1", "000016", "fouach_pv").toDouble(), 200);
    // 200 less 20 percent is 160.
    EXPECT_DOUBLE_EQ(cat("P1", "000016", "fouach_pa").toDouble(), 160);
    EXPECT_DOUBLE_EQ(cat("P2", "000016", "fouach_pv").toDouble(), 12.5);
    // Without a rate the purchase price stays at 1, although the sale price of the same row has
    // been brought up to 12.5.
    EXPECT_DOUBLE_EQ(cat("P2", "000016", "fouach_pa").toDouble(), 1);
    EXPECT_DOUBLE_EQ(cat("P1", "000002", "fouach_pa").toDouble(), 64);
}

}  // namespace
}  // namespace kv::test::tools_fixture

namespace kv::test::tools_fixture {
namespace {

// Every tool that rewrites the company's data asks first; No leaves every file as it was.
TEST_F(CatalogueTools, NoAtTheConfirmationLeavesEveryFileAsItWas) {
    // The files hold lines that name an existing article, so a tool that went on in spite of the
    // No would have something to write.
    inputFile(tools::setting_key::ExtractionFile, "titres\r\nP1;A;B;1;2;oui;oui;x\r\n");
    inputFile(tools::setting_key::DiscountFile, "P1;15\r\n");
    inputFile(tools::setting_key::LabelFile, "P1;A;B\r\n");
    // Comparing change counters rather than contents also reveals a write to a table or column
    // that no other check here reads.
    auto counters = [&] {
        QList<qint64> c;
        for (const char* f : {"mondrel.mdb", "fouach.mdb", "vente.mdb", "cdefou.mdb", "produit_KOD.mdb"})
            c << db::file_change_counter(tools::data_file(data(), QString::fromLatin1(f)));
        return c;
    };
    // Taken once the input files are in place, so that preparing them is not counted as a change.
    // The same values serve for all the tools, as none may write.
    const QList<qint64> before = counters();
    for (const char* tool : {"05", "10", "11", "20", "21", "40", "50"}) {
        messages->clear();
        print::ScriptedPrintDialog dialog;
        run(QString::fromLatin1(tool), Answer::No);
        // The question must be the only text: a declined tool adds no end message and opens no
        // print dialog.
        EXPECT_EQ(messages->texts().size(), 1) << tool;
        EXPECT_TRUE(messages->last().endsWith("Voulez-vous continuer ?")) << tool;
        EXPECT_EQ(dialog.shown(), 0) << tool;
        EXPECT_EQ(counters(), before) << tool;
        if (window) delete window.data();
    }
    messages->clear();
    // The snapshot is a copy of the DUQ zone file with one unit added, so going on with it could
    // be told from leaving the zone file alone.
    const QString snapshot = QDir(data()).filePath("produit_duq_hier.mdb");
    QFile::copy(zonePath("DUQ"), snapshot);
    db::Database::open(snapshot).execute("insert into strproduit (imm_art, pro_ann, nbl_dep, etat_chrono, etat_num) values "
                                         "('19050001', '20', '540940', '00', '00')");
    // The answers are taken in order: Ok closes the first message, whose text is "1", and No
    // declines the question after it.
    messages->answer(Answer::Ok);
    messages->answer(Answer::No);
    tools::mnu_duq(nullptr);
    EXPECT_EQ(messages->texts().value(0), "1");
    // The zone file still has no unit; the one inserted above exists only in the snapshot.
    EXPECT_EQ(units("produit_DUQ.mdb"), 0);
}

}  // namespace
}  // namespace kv::test::tools_fixture

namespace kv::test::tools_fixture {
namespace {

// A line the article table cannot hold (a label longer than its field) is refused with its file,
// line and reference, and the lines before it are not left applied.
TEST_F(CatalogueTools, ARefusedLineLeavesNoLineApplied) {
    inputFile(tools::setting_key::ExtractionFile,
              "titres\r\nP2;TIGE COURTE;T01;1;100;oui;oui;x\r\nP1;" + QByteArray(45, 'L') + ";P02;2;55;oui;oui;x\r\n");
    run("10");
    // After a refusal the frame stays open, unlike after a completed run.
    EXPECT_FALSE(closed());
    ASSERT_EQ(messages->texts().size(), 2);
    EXPECT_TRUE(messages->last().startsWith("Aucune modification n'a été faite")) << messages->last().toStdString();
    EXPECT_TRUE(messages->last().contains(
        "Ligne 3 du fichier « fichier_extraction.csv » : référence « P1 » : le libellé a plus de 40 caractères"));
    EXPECT_EQ(art("P2", "art_li1").toString(), "TIGE, LONGUE");
    EXPECT_DOUBLE_EQ(art("P2", "art_ttc").toDouble(), 15);
}

}  // namespace
}  // namespace kv::test::tools_fixture

namespace kv::test::tools_fixture {
namespace {

// Each tool that walks the articles, the catalogue or the lines of its file shows its count
// from 0 to the number of rows or lines; a message told on the way (an article not found)
// never comes while the progress window is open.
TEST_F(CatalogueTools, EveryLoopCountsItsRowsAndNoMessageComesBehindTheProgress) {
    // `asks` says whether a confirmation must be answered, `total` is the count the progress must
    // reach, and `prepare` sets up the input just before the tool runs. `toldOnTheWay` holds
    // pieces of text to find in the end message, not whole messages.
    struct Case {
        const char* tool;
        bool asks;
        const char* title;
        int total;
        std::function<void()> prepare;
        QStringList toldOnTheWay;
    };
    // The cases share one set of data and their order matters. Tool 11 expects to read three
    // catalogue rows, the ones from SetUp, so it has to come before tool 20, which creates more.
    const std::vector<Case> cases = {
        // Three articles: HAN-CUP-52, P1, P2.
        {"03", true, "Extraction du catalogue d'achat", 3, [] {}, {}},
        {"04", false, "Extraction des articles", 3, [] {}, {}},
        {"05", true, "Mise à jour des libellés articles", 6,
         [&] {
             // All six lines count towards the total, including the blank one, the one without a
             // separator and the incomplete one: progress follows the lines read, not the articles
             // written.
             inputFile(tools::setting_key::LabelFile, "P1;NOUVEAU;SECONDE\r\n\r\nsans separateur\r\nINCONNU;A;B\r\nP1 ;" +
                                                          QByteArray(41, 'X') + ";Y\r\nP2;SEULE SECONDE\r\n");
         },
         {"l article INCONNU n'existe pas ", "le libellé est trop long -- référence : P1  - mise à jour non effectuée"}},
        // The titles' line is not counted.
        {"10", true, "Mise à jour des articles", 4,
         [&] {
             // Of the five lines, the four after the titles make the total, the blank one
             // included.
             inputFile(tools::setting_key::ExtractionFile, "ref;libelle;fam;tva;prix;vte;ach;x\r\nINCONNU;A;B;1;2;oui;oui;x\r\n"
                                                           "\r\nP2;TIGE;T01;1;100;oui;oui;x\r\nAUTRE;A;B;1;2;oui;oui;x\r\n");
         },
         {"l article INCONNU n'existe pas ", "l article AUTRE n'existe pas ", "maj P Achat ok"}},
        {"11", true, "Regénération du catalogue d'achat", 3, [] {}, {"Ok Termine"}},
        {"20", true, "Mise à jour des prix d'achat", 4,
         [&] { inputFile(tools::setting_key::DiscountFile, "INCONNU;10;\r\nP1;15\r\n\r\nP2;12,5;\r\n"); },
         {"l article INCONNU n'existe pas (ni 0INCONNU) "}},
        {"21", true, "Recalcul des prix d'achat", 2,
         [&] {
             // Added only now, so that the earlier cases do not count them. The total of 2 covers
             // just these rows of supplier 000016, although the catalogue also holds those of
             // other suppliers by then.
             catalogue("P1", "000016", 1, 20);
             catalogue("P2", "000016", 1, QVariant());
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        // Preparation comes before the recorder is created, so that only the tool's own run is
        // recorded.
        c.prepare();
        messages->clear();
        {
            ProgressRecord progress;
            // Tool 04 has no confirmation, so it is clicked directly instead of through run(),
            // which would queue an answer that no question takes.
            if (c.asks) {
                run(QString::fromLatin1(c.tool));
            } else {
                tools::QV_outils* w = openTool(QString::fromLatin1(c.tool));
                click(w, QStringLiteral("cmdval") + QString::fromLatin1(c.tool));
                settle();
            }
            // The text gives the title, the first count, the last count and the total, as in
            // "Extraction des articles 0..3/3". The list is compared whole, so an extra progress
            // window fails the case as a missing one does.
            QStringList windows{QStringLiteral("%1 0..%2/%2").arg(QString::fromUtf8(c.title)).arg(c.total)};
            // The rebuild reads the catalogue once for its question's counts.
            if (QLatin1String(c.tool) == QLatin1String("11")) windows.prepend(QStringLiteral("Lecture du catalogue d'achat 0..3/3"));
            EXPECT_EQ(progress.windows(), windows);
            EXPECT_EQ(progress.behind(), QStringList{});
        }
        EXPECT_FALSE(ProgressRecord::window_open());
        // What the run met on its way is in its one end message.
        for (const QString& told : c.toldOnTheWay)
            EXPECT_TRUE(messages->last().contains(told)) << told.toStdString() << messages->last().toStdString();
        EXPECT_TRUE(closed());
        // The next case opens its own frame, so one that still exists is deleted here.
        if (window) delete window.data();
    }
}

}  // namespace
}  // namespace kv::test::tools_fixture
