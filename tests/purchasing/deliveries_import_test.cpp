// The supplier's delivery file: read into the work rows, shown, and integrated as units of the
// order on display; refused rows listed and the file kept; malformed files refused whole.
#include "purchasing/gesfouliv_import.h"
#include "platform/ui/progress.h"
#include "tests/purchasing/delivery_file_fixture.h"
#include "tests/support/pipe_watch.h"

#include <QFileInfo>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace kv::test::deliveries {
namespace {

TEST_F(DeliveryFileTest, AFileWithARefusedRowIsIntegratedAndKept) {
    order("000600", {{"F200", 2}});
    // Takes 0041 of the month, so the run has to start at 24030042 instead of 0001.
    mondrel.execute("insert into strproduit (imm_art, pro_ann, ref_art) values ('24030041', '20', 'X')");
    const QString path = writeFile("000012",
                                   "S0001,,F200,LOTF,,,2026/08,,BL,BLF-9,15/03/2024,C1,CLINIQUE,20.5,H\r\n"
                                   "S0002,,ZZZ9,LOTF,,,2026/08,,BL,BLF-9,15/03/2024,C1,CLINIQUE,20.5,H\r\n"
                                   "S0003,,F200,LOTG,,,2026/09,,BL,BLF-9,15/03/2024,C1,CLINIQUE,21,H\r\n");
    // Short numbers are typed on purpose: 12 must be completed to 000012, and 600 finds the order
    // 000600.
    readFile("600", "12");
    EXPECT_EQ(ltext("txtchoix"), "000012");
    EXPECT_EQ(ltext("txtfic"), path);
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(ltext("txtnumliv"), "BLF-9");
    EXPECT_EQ(ltext("mskdatliv"), "15/03/2024");
    click(lw, "cmdvalide");
    EXPECT_TRUE(lshown("DBGrid4"));
    // The row with the unknown reference is still listed here: it is refused at integration, not
    // when the file is read.
    EXPECT_EQ(find<ui::DataGrid>(lw, "DBGrid4")->rowCountShown(), 3);
    click(lw, "Cmdint");
    settle();
    // The window closes itself once the run has ended, even with a refused row.
    EXPECT_TRUE(lw.isNull());
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->last().contains("Référence FOURNISSEUR inconnue ZZZ9 impossible de créer : S0002"));
    EXPECT_TRUE(messages->last().contains("conservé"));
    // The refused row's number stays unused: the two units are two apart.
    EXPECT_EQ(units("F200"), (QStringList{"24030042", "24030044"}));
    // One joined string per unit checks all the columns at once. The file's month 2026/08 appears
    // in both dat_per and dat_ste, and num_ste is the first day of that month. The price 21 reads
    // back as 21.0 because a real number keeps its decimal when joined into text.
    EXPECT_EQ(units("F200", "lot_art || '|' || dat_per || '|' || dat_ste || '|' || num_ste || '|' || fou_imm || '|' || "
                            "fou_ref || '|' || pro_pac || '|' || pro_mon || '|' || num_dep || '|' || tes_vte || '|' || "
                            "num_liv || '|' || dat_dlv || '|' || num_cde"),
              (QStringList{"LOTF|2026/08|2026/08|01/08/2026|S0001|F200|20.5|EUR|001|N|BLF-9|15/03/2024|000600",
                           "LOTG|2026/09|2026/09|01/09/2026|S0003|F200|21.0|EUR|001|N|BLF-9|15/03/2024|000600"}));
    // Both units counted on the order line, the refused one not.
    EXPECT_DOUBLE_EQ(line("000600", "001", "fac_qrel").toDouble(), 0);
    // Two units were ordered and two created, so the delivered quantity is 2 and the remainder 2 -
    // 2 = 0.
    EXPECT_DOUBLE_EQ(line("000600", "001", "fac_qliv").toDouble(), 2);
    EXPECT_DOUBLE_EQ(article("F200", "art_stk").toDouble(), 2);
    // The article had no stock and no average before, so the average comes from the two units
    // alone: (20.5 + 21) / 2 = 20.75. The last purchase price is that of the later row, 21.
    EXPECT_DOUBLE_EQ(article("F200", "art_pam").toDouble(), 20.75);
    EXPECT_DOUBLE_EQ(article("F200", "art_dpa").toDouble(), 21);
    // The file is renamed, not copied: its first name is gone, so the same number cannot be
    // integrated a second time.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(path + ".refus"));
    // The note number and its date are joined without a separator, hence the 9 running into the
    // 15.
    EXPECT_EQ(cptfou.scalar("select liv_num || liv_dat from strbonliv").toString(), "BLF-915/03/2024");
}

TEST_F(DeliveryFileTest, AFileWhollyIntegratedIsDeleted) {
    // Five are ordered and the file brings one, so the order line keeps 4 to deliver and the
    // month's first number, 0001, is used.
    order("000601", {{"F200", 5}});
    const QString path = writeFile("000013", "S1,,F200,L,,,2026/08,,BL,B1,15/03/2024,,,10,H\r\n");
    readFile("601", "13");
    click(lw, "cmdvalide");
    click(lw, "Cmdint");
    // With nothing refused and nothing passed over, the run ends without a message and leaves no
    // .refus file.
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(path + ".refus"));
    EXPECT_EQ(units("F200"), QStringList{"24030001"});
    EXPECT_DOUBLE_EQ(line("000601", "001", "fac_qrel").toDouble(), 4);
}

TEST_F(DeliveryFileTest, MalformedFilesAreRefusedWholeAndWriteNothing) {
    order("000602", {{"F200", 5}});
    struct Case {
        const char* what;
        // Held as bytes with their length because one body contains NUL characters, at which a C
        // string would end.
        QByteArray body;
        const char* message;
    };
    // The order counts: files are numbered from 000021, and the first and last messages name
    // 000021 and 000028, so a case added in between shifts them. The binary body gives its length,
    // 49, to keep its two NULs. The direction override is split in two literals because the hex
    // escape would otherwise take in the 1 that follows.
    const Case cases[] = {
        {"truncated last line", "S1,,F200,L,,,2026/08,,BL,B1,15/03/2024,,,10,H\r\nS2,,F20",
         "Ligne 3 du fichier « MVTBL000021.csv » : la dernière ligne est incomplète (fichier tronqué)"},
        {"binary content", QByteArray("S1,,F200,L,\0\0,,2026/08,,BL,B1,15/03/2024,,,10,H\r\n", 49), "caractère de contrôle"},
        {"price not a number", "S1,,F200,L,,,2026/08,,BL,B1,15/03/2024,,,dix,H\r\n", "prix"},
        {"expiry not yyyy/mm", "S1,,F200,L,,,08/2026,,BL,B1,15/03/2024,,,10,H\r\n", "péremption"},
        {"lot too long for the unit", "S1,,F200,L234567890123456789012345678901,,,2026/08,,BL,B1,15/03/2024,,,10,H\r\n",
         "champ 4"},
        {"negative price", "S1,,F200,L,,,2026/08,,BL,B1,15/03/2024,,,-5,H\r\n", "Prix d'achat incorrect"},
        {"direction override", "S1,,F200,L\xE2\x80\xAE" "1,,,2026/08,,BL,B1,15/03/2024,,,10,H\r\n", "U+202E"},
        {"byte without a character", "S1,,F200,L\x81,,,2026/08,,BL,B1,15/03/2024,,,10,H\r\n",
         "MVTBL000028.csv, ligne 2 illisible"},
    };
    int n = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString number = QString::number(++n);
        writeFile(number.rightJustified(6, '0'), c.body);
        // Cleared for each case so that the count of one message below concerns this file alone.
        messages->clear();
        readFile("602", number);
        ASSERT_EQ(messages->texts().size(), 1);
        EXPECT_TRUE(messages->last().contains(c.message)) << messages->last().toStdString();
        EXPECT_TRUE(messages->last().contains("Rien n'a été intégré"));
        // A refused file leaves the window open, unlike an empty or missing one, so the test
        // deletes it before the next case opens another.
        EXPECT_FALSE(lw.isNull());
        delete lw.data();
    }
    db::Database tri = kv::test::desk_work();
    // Checked after all the cases: neither the work rows nor the units hold anything, even from
    // the truncated file, whose first row was well formed.
    EXPECT_EQ(tri.scalar("select count(*) from tripro").toInt(), 0);
    EXPECT_EQ(unitCount(), 0);
}

// A line that gives no unit is named with the end of the run and passed over; the units of the
// lines around it are created, and it is never counted as a unit.
TEST_F(DeliveryFileTest, LinesThatGiveNoUnitAreNamedAtTheEndAndPassedOver) {
    order("000605", {{"F200", 5}});
    const QString path = writeFile("000050", unitLine("S1", "F200", "LA") +
                                                 "\r\n"
                                                 "   \t \r\n"
                                                 ",,,,,,,,,,,,,,\r\n"
                                                 " , ,\t,,\r\n"
                                                 "S7,,F200,LB,,,2026/08,,BL,BLF,15/03/2024,C1,CLINIQUE\r\n"
                                                 "S8 F200 LC\r\n" +
                                                 unitLine("S3", "F200", "LD") + "\r\n");
    readFile("605", "50");
    EXPECT_EQ(messages->texts(), QStringList{});
    // The passed-over lines are dropped while reading: the work table already holds just the two
    // units' rows before the integration.
    EXPECT_EQ(kv::test::desk_work().scalar("select group_concat(lot_art, '|') from tripro").toString(), "LA|LD");
    integrate();
    EXPECT_EQ(units("F200", "fou_imm || '/' || lot_art"), (QStringList{"S1/LA", "S3/LD"}));
    // Seven lines were passed over and none touched the order: 5 - 2 = 3 remain.
    EXPECT_DOUBLE_EQ(line("000605", "001", "fac_qrel").toDouble(), 3);
    EXPECT_DOUBLE_EQ(article("F200", "art_stk").toDouble(), 2);
    const QString f = QStringLiteral("du fichier « MVTBL000050.csv » : ");
    ASSERT_EQ(messages->texts().size(), 1);
    // Compared whole, so the order of the lines, the quoted text and the field count (13 of 15)
    // are all fixed by this test.
    EXPECT_EQ(messages->last(), "2 produit(s) créé(s)\n\n7 ligne(s) du fichier passée(s) :\n"
                                "Ligne 3 " + f + "ligne vide passée\n"
                                "Ligne 4 " + f + "ligne vide passée\n"
                                "Ligne 5 " + f + "ligne sans valeur passée « ,,,,,,,,,,,,,, »\n"
                                "Ligne 6 " + f + "ligne sans valeur passée « , ,\t,, »\n"
                                "Ligne 7 " + f + "ligne incomplète passée (13 champs sur 15) "
                                                 "« S7,,F200,LB,,,2026/08,,BL,BLF,15/03/2024,C1,CLINIQUE »\n"
                                "Ligne 8 " + f + "ligne sans « , » passée « S8 F200 LC »\n"
                                "Ligne 10 " + f + "ligne vide passée");
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The passed-over lines are named beside the refused rows of a file kept.
TEST_F(DeliveryFileTest, LinesPassedOverAreNamedBesideTheRowsRefused) {
    order("000606", {{"F200", 5}});
    const QString path = writeFile("000051", unitLine("S1", "F200") + ",,,\r\n" + unitLine("S2", "ZZZ9"));
    readFile("606", "51");
    integrate();
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_EQ(messages->last(), "1 produit(s) créé(s), 1 ligne(s) refusée(s) :\n"
                                "Référence FOURNISSEUR inconnue ZZZ9 impossible de créer : S2\n\n"
                                "1 ligne(s) du fichier passée(s) :\n"
                                "Ligne 3 du fichier « MVTBL000051.csv » : ligne sans valeur passée « ,,, »\n\n"
                                "Le fichier est conservé sous le nom : " + path + ".refus");
}

TEST_F(DeliveryFileTest, AnEmptyFileOrAMissingOneClosesTheWindow) {
    order("000603", {{"F200", 5}});
    // A heading and one blank line: the file exists but holds no unit, and the blank line is still
    // named under the message.
    writeFile("000030", "\r\n");
    readFile("603", "30");
    EXPECT_EQ(messages->last(), "fichier vide\n\n1 ligne(s) du fichier passée(s) :\n"
                                "Ligne 2 du fichier « MVTBL000030.csv » : ligne vide passée");
    // The closing takes effect once pending events have run, so lw is read after settle.
    settle();
    EXPECT_TRUE(lw.isNull());
    // No file 000031 was written, which gives a different message from a file that is there but
    // empty.
    readFile("603", "31");
    EXPECT_EQ(messages->last(), "Ce fichier n'existe pas");
}

TEST_F(DeliveryFileTest, AFileNumberIsDigitsOnlyAndNeedsAnOrderOnDisplay) {
    openDelivery();
    click(lw, "Option1_1");
    // Letters, dots and slashes are refused before the text can become part of a path, and the
    // field is emptied.
    type_into(lw, "txtchoix", "../../etc");
    EXPECT_EQ(messages->last(), "N° de fichier incorrect : six chiffres au plus");
    EXPECT_EQ(ltext("txtchoix"), "");
    messages->clear();
    // Zero clears the field like the refused text but says nothing.
    type_into(lw, "txtchoix", "0");
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(ltext("txtchoix"), "");
    type_into(lw, "txtchoix", "7");
    // The file is really there, so the missing order is the one reason left for the refusal.
    writeFile("000007", "S1,,F200,L,,,2026/08,,BL,B1,15/03/2024,,,10,H\r\n");
    click(lw, "cmdok2");
    EXPECT_EQ(messages->last(), "Choisir d'abord la commande à livrer");
    // The folder and the name are joined as they are, so the folder must already end with a slash.
    EXPECT_EQ(purchasing::delivery_file_path(folder, "000007"), folder + "MVTBL000007.csv");
}

TEST_F(DeliveryFileTest, ARunThatWouldPassTheMonthsLastNumberIsRefusedBeforeItStarts) {
    order("000604", {{"F200", 5}});
    // With 9998 taken, a single number is left in the month and the file needs two.
    mondrel.execute("insert into strproduit (imm_art, pro_ann, ref_art) values ('24039998', '20', 'X')");
    const QString path = writeFile("000040", "S1,,F200,L,,,2026/08,,BL,B1,15/03/2024,,,10,H\r\n"
                                             "S2,,F200,L,,,2026/08,,BL,B1,15/03/2024,,,10,H\r\n");
    readFile("604", "40");
    click(lw, "cmdvalide");
    click(lw, "Cmdint");
    EXPECT_EQ(messages->last(), "Création impossible il y a deja 9999 entrees");
    // The first row would still have fitted as 9999, but the whole run is counted beforehand, so
    // no unit is created, the order keeps its 5 and the file stays under its own name.
    EXPECT_EQ(units("F200"), QStringList{});
    EXPECT_DOUBLE_EQ(line("000604", "001", "fac_qrel").toDouble(), 5);
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST(DeliveryFileNumber, DigitsOnly) {
    // value_or turns an absent number into "-", so a wrong refusal shows as a failed comparison.
    // Surrounding blanks are dropped, zeros complete the number to six digits, and a number made
    // of zeros alone is refused.
    EXPECT_EQ(purchasing::delivery_file_number("12").value_or("-"), "000012");
    EXPECT_EQ(purchasing::delivery_file_number(" 000123 ").value_or("-"), "000123");
    for (const char* bad : {"", "0", "000000", "1234567", "12a", "-1", "1/2", "..", "1.5"})
        EXPECT_FALSE(purchasing::delivery_file_number(bad)) << bad;
}

TEST(DeliveryFileParse, FieldsAsTheFileGivesThem) {
    // The first row ends with a bare line feed and the second with carriage return and line feed:
    // both count as line ends. Empty fields, price included, are no error at this stage and come
    // back as empty strings.
    const auto f = purchasing::parse_delivery_file(QByteArray(kHeader) +
                                                   "A,,R1,,L,N,2026/08,S,BL,B,01/02/2024,C,NOM,,H\nB,F,R2,L2,,,,,,,,,,1.5,\r\n");
    ASSERT_EQ(f.error, "");
    ASSERT_EQ(f.rows.size(), 2u);
    EXPECT_EQ(f.rows[0].supplierImm, "");
    EXPECT_EQ(f.rows[0].lot, "");
    EXPECT_EQ(f.rows[0].price, "");
    EXPECT_EQ(f.rows[0].note, "B");
    EXPECT_EQ(f.rows[1].tariff, "");
    EXPECT_EQ(f.rows[1].price, "1.5");
    // The columns no unit takes are not held to a width: a client's name of any length passes
    // and is kept to its work field.
    const auto names = purchasing::parse_delivery_file(QByteArray(kHeader) +
                                                       "A,,R1,,,,2026/08,,BL,B,01/02/2024,C,CLINIQUE DU PARC,,HT\r\n");
    ASSERT_EQ(names.error, "");
    // The name is cut to its first ten characters and the tariff HT to its first one, without an
    // error.
    EXPECT_EQ(names.rows[0].clientName, "CLINIQUE D");
    EXPECT_EQ(names.rows[0].tariff, "H");
    // A heading alone and a file of no bytes at all give the same answer.
    EXPECT_EQ(purchasing::parse_delivery_file(kHeader).error, "fichier vide");
    EXPECT_EQ(purchasing::parse_delivery_file("").error, "fichier vide");
}

// Each kind of line that gives no unit, between two unit lines or last: named and passed over, the
// unit lines taken; a last line short of its columns without its line end refuses the file.
TEST(DeliveryFileParse, ALineThatGivesNoUnitIsPassedOverAndNamed) {
    // Has no line end, so that each case can place the line under test between two units or after
    // them.
    const QByteArray unit = "A,,R1,,,,2026/08,,BL,B,01/02/2024,C,NOM,1,H";
    struct Case {
        const char* what;
        QByteArray line;
        const char* named;
    } cases[] = {
        {"empty", "", "Ligne 3 du fichier « MVTBL000012.csv » : ligne vide passée"},
        {"blanks", " \t ", "Ligne 3 du fichier « MVTBL000012.csv » : ligne vide passée"},
        {"separators only", ",,,,,,,,,,,,,,,,",
         "Ligne 3 du fichier « MVTBL000012.csv » : ligne sans valeur passée « ,,,,,,,,,,,,,,,, »"},
        {"short", "B,,R2,L", "Ligne 3 du fichier « MVTBL000012.csv » : ligne incomplète passée (4 champs sur 15) « B,,R2,L »"},
        {"without a comma", "B R2 L", "Ligne 3 du fichier « MVTBL000012.csv » : ligne sans « , » passée « B R2 L »"},
        {"with a semicolon", "B;;R2;L;;;2026/08;;BL;B;01/02/2024;C;NOM;1;H",
         "Ligne 3 du fichier « MVTBL000012.csv » : ligne sans « , » passée « B;;R2;L;;;2026/08;;BL;B;01/02/2024;C;NOM;1;H »"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool last : {false, true}) {
            SCOPED_TRACE(last ? "last" : "between");
            const QByteArray body = last ? unit + "\r\n" + unit + "\r\n" + c.line + "\r\n"
                                         : unit + "\r\n" + c.line + "\r\n" + unit + "\r\n";
            const auto f = purchasing::parse_delivery_file(QByteArray(kHeader) + body, "MVTBL000012.csv");
            EXPECT_EQ(f.error, "");
            ASSERT_EQ(f.rows.size(), 2u);
            QString named = c.named;
            if (last) named.replace("Ligne 3 ", "Ligne 4 ");
            EXPECT_EQ(f.passed, QStringList{named});
            // A row remembers its line in the file, not its rank among the rows taken, so the
            // skipped line still counts.
            EXPECT_EQ(f.rows.back().line, last ? 3 : 4);
        }
    }
    // A last line short of its columns and without its line end was cut in transit: nothing of
    // the file is taken; a file of passed-over lines alone has no unit.
    const auto cut = purchasing::parse_delivery_file(QByteArray(kHeader) + unit + "\r\nB,,R2,L", "MVTBL000012.csv");
    // The same short line is passed over when it has its line end; without one it refuses the
    // file, including the complete row before it.
    EXPECT_EQ(cut.error, "Ligne 3 du fichier « MVTBL000012.csv » : la dernière ligne est incomplète (fichier tronqué). "
                         "Rien n'a été intégré.");
    EXPECT_TRUE(cut.rows.empty());
    const auto none = purchasing::parse_delivery_file(QByteArray(kHeader) + "\r\n,,,\r\nB,,R2\r\n", "MVTBL000012.csv");
    // The error does not empty the list of passed lines, so the caller can still name all three
    // beside it.
    EXPECT_EQ(none.error, "fichier vide");
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.passed.size(), 3);
}

// A file cut inside its last column still has all its columns: the operator is asked, and
// "Non" (the default) takes nothing of it.
TEST(DeliveryFileParse, ALastLineWithoutItsLineEndIsTakenOnlyOnYes) {
    // The second row has all fifteen columns but no line end. Nothing in the bytes tells whether
    // its last value is a whole H or the start of HT, as in the row above.
    const QByteArray bytes = QByteArray(kHeader) + "A,,R1,,,,2026/08,,BL,B,01/02/2024,C,NOM,20.25,HT\r\n"
                                                   "B,,R2,,,,2026/08,,BL,B,01/02/2024,C,NOM,20.25,H";
    {
        // No answer is prepared, so the question gets its default. The braces end this message
        // catcher before the second one is made.
        ScriptedMessages messages;
        const auto f = purchasing::parse_delivery_file(bytes, "MVTBL000012.csv");
        EXPECT_TRUE(f.rows.empty());
        EXPECT_EQ(f.error, "Ligne 3 du fichier « MVTBL000012.csv » : la dernière ligne n'a pas de fin de ligne, le fichier "
                           "est peut-être incomplet. Rien n'a été intégré.");
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_TRUE(messages.messages().front().noByDefault);
        EXPECT_TRUE(messages.last().startsWith("Fichier « MVTBL000012.csv » : la dernière ligne (ligne 3, « B,,R2,"))
            << messages.last().toStdString();
    }
    ScriptedMessages messages;
    // The answer has to be ready before the parse, because the question is asked in the middle of
    // it.
    messages.answer(ui::Answer::Yes);
    const auto f = purchasing::parse_delivery_file(bytes, "MVTBL000012.csv");
    EXPECT_EQ(f.error, "");
    ASSERT_EQ(f.rows.size(), 2u);
    EXPECT_EQ(f.rows[1].tariff, "H");
}

// The integration shows its progress: one count per row of the file.
TEST_F(DeliveryFileTest, TheIntegrationCountsTheRowsOfTheFile) {
    order("000600", {{"F200", 2}});
    writeFile("000012", "S0001,,F200,LOTF,,,2026/08,,BL,BLF-9,15/03/2024,C1,CLINIQUE,20.5,H\r\n"
                        "S0003,,F200,LOTG,,,2026/09,,BL,BLF-9,15/03/2024,C1,CLINIQUE,21,H\r\n");
    readFile("600", "12");
    click(lw, "cmdvalide");
    std::vector<std::pair<int, int>> counts;
    QString title;
    // The observer writes into this test's local variables, so it is removed again below before
    // they go out of scope.
    ui::set_progress_observer([&](const QString& t, int done, int total) {
        title = t;
        counts.emplace_back(done, total);
    });
    click(lw, "Cmdint");
    settle();
    ui::set_progress_observer({});
    EXPECT_EQ(title, QStringLiteral("Intégration du fichier de livraison"));
    ASSERT_FALSE(counts.empty());
    // The first report comes before any row is done, 0 of 2, and the last once both are, 2 of 2.
    // The steps in between are left free.
    EXPECT_EQ(counts.front(), std::make_pair(0, 2));
    EXPECT_EQ(counts.back(), std::make_pair(2, 2));
    EXPECT_EQ(mondrel.scalar("select count(*) from strproduit where lot_art in ('LOTF', 'LOTG')").toInt(), 2);
}

}  // namespace
}  // namespace kv::test::deliveries

namespace kv::test::deliveries {
namespace {

// "CHEMIN.BL" names its folder from the installation, so that a copied or moved installation
// reads its own exchange folder; the absolute line of an older file is still read as it is.
TEST(DeliveryFolder, ARelativeLineIsAFolderOfTheInstallationWhereverItStands) {
    // Each line is written into two installations, and the folder found must lie under the one
    // asked for. Surrounding blanks and the line end are dropped, backslashes become slashes, and
    // one slash closes the path whether or not the line had it. An empty line gives the
    // installation itself.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString first = root.filePath("korvalis"), moved = root.filePath("ailleurs/korvalis");
    struct Case {
        const char* line;
        QString expected;  // for the installation in `first`
    } cases[] = {
        {"echange/\r\n", first + "/echange/"},
        {"echange\r\n", first + "/echange/"},
        {"echange\\bl\\\r\n", first + "/echange/bl/"},
        {"  echange/  \r\n", first + "/echange/"},
        {"\r\n", first + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        for (const QString& program : {first, moved}) {
            QDir().mkpath(program);
            QFile f(program + "/CHEMIN.BL");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.line);
            f.close();
        }
        EXPECT_EQ(purchasing::delivery_folder(first), c.expected);
        QString there = c.expected;
        // Expected paths are written for the first place; swapping the root gives those of the
        // moved one.
        there.replace(first, moved);
        EXPECT_EQ(purchasing::delivery_folder(moved), there);
    }
    // An absolute line, as older installations wrote it, names that folder.
    const QString elsewhere = root.filePath("partage/bl");
    QFile f(first + "/CHEMIN.BL");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Written with the platform's own separators, while the result is expected with forward
    // slashes.
    f.write((QDir::toNativeSeparators(elsewhere) + "\r\n").toUtf8());
    f.close();
    EXPECT_EQ(purchasing::delivery_folder(first), elsewhere + "/");
    // No file: the installation itself.
    QFile::remove(moved + "/CHEMIN.BL");
    EXPECT_EQ(purchasing::delivery_folder(moved), moved + "/");
}

// A pipe or a link in the place of "CHEMIN.BL" is refused as the file is taken, named: the window
// neither waits on the pipe nor reads the folder a file elsewhere names; nothing is integrated.
TEST_F(DeliveryFileTest, APipeOrALinkInThePlaceOfTheExchangeFolderFileIsRefusedAtOnce) {
    order("000603", {{"F200", 1}});
    const QString path = writeFile("000014", unitLine("S1", "F200"));
    const QString chemin = inst->program() + "/CHEMIN.BL";
    struct Case {
        const char* what;
        bool pipe;
        QString said;
    };
    const std::vector<Case> cases = {
        {"pipe", true, "n'est pas un fichier ordinaire (tube ou périphérique) : il n'est pas lu"},
        {"link", false, "est un lien vers un autre fichier : il n'est pas lu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // mkfifo and link both fail on a name already in use, so the ordinary file, and in the
        // second pass the pipe, is removed first.
        ASSERT_TRUE(QFile::remove(chemin));
        if (c.pipe) {
            // Nobody writes to this pipe, so a plain opening for reading would block until a
            // writer came.
            ASSERT_EQ(::mkfifo(QFile::encodeName(chemin).constData(), 0600), 0);
        } else {
            // A file elsewhere that names the exchange folder itself: still never followed.
            const QString elsewhere = inst->program() + "/../ailleurs.BL";
            QFile f(elsewhere);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The link leads to the right folder, so following it would make the import succeed;
            // the absence of units below shows that it was not followed.
            f.write((folder + "\r\n").toUtf8());
            f.close();
            ASSERT_TRUE(QFile::link(elsewhere, chemin));
        }
        // Messages pile up over both passes, so those of this pass are taken from this position
        // on.
        const qsizetype before = messages->texts().size();
        QElapsedTimer clock;
        clock.start();
        {
            // The watch lives in this inner block alone and is gone before the elapsed time is
            // read.
            const PipeWatch watch(chemin, 20);
            readFile("603", "14");
            EXPECT_FALSE(watch.unblocked()) << "the window waited on the pipe";
        }
        EXPECT_LT(clock.elapsed(), 15000);
        const QStringList said = messages->texts().mid(before);
        ASSERT_EQ(said.size(), 1) << said.join(" | ").toStdString();
        EXPECT_TRUE(said[0].startsWith(QStringLiteral("Le fichier « CHEMIN.BL » du dossier du programme %1").arg(c.said)))
            << said[0].toStdString();
        EXPECT_EQ(units("F200"), QStringList{});
        // The delivery file stays in its place, ready to be read once the folder file is an
        // ordinary one again.
        EXPECT_TRUE(QFileInfo::exists(path));
    }
}

// The operator of a copied installation: its "CHEMIN.BL" says "echange/" and the file is read
// from the copy's own exchange folder.
TEST_F(DeliveryFileTest, ARelativeExchangeFolderIsReadFromTheInstallation) {
    QFile chemin(inst->program() + "/CHEMIN.BL");
    // Replaces the folder line already there, and is closed before the window reads it so that the
    // text is on disk.
    ASSERT_TRUE(chemin.open(QIODevice::WriteOnly | QIODevice::Truncate));
    chemin.write("echange/\r\n");
    chemin.close();
    order("000602", {{"F200", 1}});
    const QString path = writeFile("000014", "S1,,F200,L,,,2026/08,,BL,B2,15/03/2024,,,10,H\r\n");
    readFile("602", "14");
    EXPECT_EQ(messages->texts(), QStringList{});
    // Both paths are cleaned before the comparison, since the same file can be written with a
    // doubled slash or a step back in its folders.
    EXPECT_EQ(QDir::cleanPath(ltext("txtfic")), QDir::cleanPath(path));
    EXPECT_EQ(ltext("txtnumliv"), "B2");
    integrate();
    EXPECT_EQ(units("F200"), QStringList{"24030001"});
    // Its disappearance shows that the file integrated was the one in the installation's own
    // folder, not another of the same number.
    EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
}  // namespace kv::test::deliveries
