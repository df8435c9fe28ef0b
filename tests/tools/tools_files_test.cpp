// The tools as a company's own data and files drive them: the rates of the company's VAT
// table, the purchase prices the catalogue rebuild keeps, the question of the catalogue export,
// the files chosen by the operator on a fresh installation, numbers written with a decimal
// comma, the lines refused with nothing written, and the one end message of a run.
#include "tests/tools/tools_fixture.h"

#include "platform/spreadsheet/spreadsheet.h"
#include "tools/article_tools.h"
#include "tests/support/pipe_watch.h"

#include <QLabel>

#include <sys/stat.h>

namespace kv::test::tools_fixture {
namespace {

using ui::Answer;

class FileTools : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        spreadsheet::clear_requested_paths();
        // The demo company's VAT table: code 1 is the normal rate, the implants carry code 2.
        mondrel().execute("delete from strparfac");
        for (const auto& [code, rate] : {std::pair{"1", 20.0}, std::pair{"2", 5.5}, std::pair{"3", 10.0}})
            mondrel().execute("insert into strparfac (par1_cde, par1_tx, par1_cpt) values (?, ?, '445710')",
                              {QString::fromLatin1(code), rate});
        article("P1", "L", "NSOUMIS", "1", 120, 100);
        article("P2", "L", "NSOUMIS", "2", 15, 12.5);
        catalogue("F-P1", "000041", 64);
        catalogue("P1", "000016", 50, "12,5");
    }
    // Every table the tools write, counted and dumped: a refused run leaves them as they were.
    QStringList state() const {
        QStringList s;
        for (const char* t : {"strarticle", "strlpp"})
            for (db::Recordset r = mondrel().openRecordset(QStringLiteral("select * from %1 order by rowid").arg(t)); !r.eof();
                 r.moveNext()) {
                QStringList v;
                for (const QString& f : r.fieldNames()) v << r.value(f).toString();
                s << v.join('|');
            }
        for (db::Recordset r = db("fouach.mdb").openRecordset("select * from strfouach order by rowid"); !r.eof(); r.moveNext()) {
            QStringList v;
            for (const QString& f : r.fieldNames()) v << r.value(f).toString();
            s << v.join('|');
        }
        return s;
    }
    // A tool run from its frame, the question answered Yes.
    void run(const QString& number) {
        messages->answer(Answer::Yes);
        tools::QV_outils* w = openTool(number);
        click(w, "cmdval" + number);
        settle();
    }
};

// The rates are those of strparfac, whatever the code: tools 50 and 12 work HT back from the
// tariff, tool 10 TTC forward from the price; a code the table lacks is refused by name.
TEST_F(FileTools, VatRatesComeFromTheCompanysTable) {
    tariff("3137021", 650);
    article("HAN-CUP-2", "L", "3137021", "2", 600, 500);  // 650 / 1.055 = 616.11
    article("HAN-CUP-1", "L", "3137021", "1", 600, 500);  // 650 / 1.20 = 541.67
    article("HAN-CUP-3", "L", "3137021", "3", 600, 500);  // 650 / 1.10 = 590.91
    article("HAN-CUP-9", "L", "3137021", "9", 600, 500);  // code 9: no rate, kept
    {
        tools::QV_outils* w = openTool("12");
        EXPECT_EQ(find<QLabel>(w, "lbltva12")->text(), "Attention le calcul se fait avec les taux de tva : 1=20.00, 2=5.50 et 3=10.00");
        delete window.data();
    }
    print::RecordingScope printer;
    print::ScriptedPrintDialog dialog;
    dialog.confirm("KORVALIS TEST");
    run("50");
    const std::tuple<const char*, double> expected[] = {
        {"HAN-CUP-2", 616.11}, {"HAN-CUP-1", 541.67}, {"HAN-CUP-3", 590.91}, {"HAN-CUP-9", 500}};
    for (const auto& [ref, pv1] : expected) EXPECT_DOUBLE_EQ(art(ref, "art_pv1").toDouble(), pv1) << ref;
    EXPECT_DOUBLE_EQ(art("HAN-CUP-9", "art_ttc").toDouble(), 600);
    EXPECT_TRUE(printer.recording().texts(0, 1).contains(
        "article : HAN-CUP-9 - code TVA « 9 » inconnu dans la table des TVA : prix non modifié"));

    // Tool 10: a non-reimbursed article at the rate of its line's code.
    delete window.data();
    messages->clear();
    inputFile(tools::setting_key::ExtractionFile, "titres\r\nP2;TIGE;T01;3;12,50;oui;oui;x\r\n");
    run("10");
    EXPECT_DOUBLE_EQ(art("P2", "art_pv1").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(art("P2", "art_dpa").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(art("P2", "art_ttc").toDouble(), 13.75);
    EXPECT_EQ(art("P2", "art_tva").toString(), "3");
    delete window.data();
    messages->clear();
    inputFile(tools::setting_key::ExtractionFile, "titres\r\nP2;TIGE;T01;9;20;oui;oui;x\r\n");
    const QStringList before = state();
    run("10");
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(messages->last().contains("Ligne 2 du fichier « fichier_extraction.csv » : référence « P2 » : le code TVA « 9 » "
                                          "n'est pas dans la table des TVA de la société"))
        << messages->last().toStdString();
}

// Each file is read with either decimal mark, as a French workstation writes it.
TEST_F(FileTools, DecimalCommasInEveryFile) {
    tariff("3137021", 100);
    inputFile(tools::setting_key::LppTariffFile, "3137021;180,50\r\n");
    messages->answer(Answer::Yes);
    tools::mnu_util_lpp(nullptr);
    EXPECT_DOUBLE_EQ(field("mondrel.mdb", "select lpp_ttc from strlpp where lpp_code = '3137021'").toDouble(), 180.5);
    EXPECT_EQ(messages->last(), "Maj de la table des LPP OK,\n\nLignes écrites :\n  strlpp (mondrel.mdb) : 1");

    messages->clear();
    mondrel().execute("update strarticle set art_pv1 = 200, art_rfou = 'F-P1' where art_ref = 'P1'");
    inputFile(tools::setting_key::DiscountFile, "P1;12,5;\r\n");
    run("20");
    EXPECT_DOUBLE_EQ(cat("F-P1", "000041", "fouach_taux").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(cat("F-P1", "000041", "fouach_pa").toDouble(), 175);

    // Tool 21 reads the rate stored as text "12,5".
    delete window.data();
    messages->clear();
    run("21");
    EXPECT_DOUBLE_EQ(cat("P1", "000016", "fouach_pv").toDouble(), 200);
    EXPECT_DOUBLE_EQ(cat("P1", "000016", "fouach_pa").toDouble(), 175);
    EXPECT_EQ(messages->last(), "Ok Termine\n\nLignes écrites :\n  strfouach (fouach.mdb) : 1");
}

// A field that is no number, empty where an amount is needed, a negative price, a rate beyond
// 0..100, a label longer than its field or a control character refuses the line, named with
// its file, line and reference; then nothing of the file is written and the box stays open.
TEST_F(FileTools, ARefusedLineNamesItselfAndNothingIsWritten) {
    tariff("1111111", 100);
    struct Case {
        const char* tool;  // "LPP" for the menu entry
        const char* key;
        QByteArray content;
        QString told;
    };
    const QByteArray rlo = QString(QChar(0x202E)).toUtf8();
    const std::vector<Case> cases = {
        {"LPP", tools::setting_key::LppTariffFile, "1111111;110\r\n1111111;abc\r\n",
         "Ligne 2 du fichier « fichier_tarif_lpp.csv » : code « 1111111 » : le tarif « abc » n'est pas un nombre"},
        {"LPP", tools::setting_key::LppTariffFile, "1111111;-5\r\n", "code « 1111111 » : le tarif « -5 » est négatif"},
        {"LPP", tools::setting_key::LppTariffFile, "1111111;\r\n", "le tarif «  » n'est pas un nombre"},
        {"10", tools::setting_key::ExtractionFile, "t\r\nP1;A;F;1;12;oui;oui;x\r\nP2;B;F;2;;oui;oui;x\r\n",
         "Ligne 3 du fichier « fichier_extraction.csv » : référence « P2 » : le prix «  » n'est pas un nombre"},
        {"10", tools::setting_key::ExtractionFile, "t\r\nP2;B;F;2;-5;oui;oui;x\r\n", "référence « P2 » : le prix « -5 » est négatif"},
        {"10", tools::setting_key::ExtractionFile, "t\r\nP2;B;F;2;abc;oui;oui;x\r\n", "le prix « abc » n'est pas un nombre"},
        {"10", tools::setting_key::ExtractionFile, "t\r\nP1;" + QByteArray(41, 'L') + ";F;2;5;oui;oui;x\r\n",
         "Ligne 2 du fichier « fichier_extraction.csv » : référence « P1 » : le libellé a plus de 40 caractères"},
        {"10", tools::setting_key::ExtractionFile, "t\r\nP1;AB" + rlo + "C;F;2;5;oui;oui;x\r\n",
         "référence « P1 » : caractère de contrôle U+202E"},
        {"20", tools::setting_key::DiscountFile, "P1;15;\r\nP2;abc;\r\n",
         "Ligne 2 du fichier « fichier_remises_pa.csv » : référence « P2 » : le taux de remise « abc » n'est pas un nombre"},
        {"20", tools::setting_key::DiscountFile, "P2;;\r\n", "le taux de remise «  » n'est pas un nombre"},
        {"20", tools::setting_key::DiscountFile, "P2;150;\r\n", "le taux de remise « 150 » n'est pas compris entre 0 et 100"},
        {"20", tools::setting_key::DiscountFile, "P2;-20;\r\n", "le taux de remise « -20 » n'est pas compris entre 0 et 100"},
        {"05", tools::setting_key::LabelFile, "P1;NOUVEAU;X\r\nP2;A\aB;C\r\n",
         "Ligne 2 du fichier « fichier_libelles.csv » : référence « P2 » : caractère de contrôle U+0007"},
    };
    // A first load keeps the tariffs before it (a field of its own), whatever the file holds.
    inputFile(tools::setting_key::LppTariffFile, "1111111;100\r\n");
    messages->answer(Answer::Yes);
    tools::mnu_util_lpp(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        inputFile(c.key, c.content);
        messages->clear();
        const QStringList before = state();
        const QString tool = QString::fromLatin1(c.tool);
        if (tool == "LPP") {
            messages->answer(Answer::Yes);
            tools::mnu_util_lpp(nullptr);
        } else {
            run(tool);
            EXPECT_FALSE(closed());
        }
        EXPECT_EQ(state(), before);
        ASSERT_FALSE(messages->texts().isEmpty());
        EXPECT_TRUE(messages->last().contains(c.told)) << messages->last().toStdString();
        EXPECT_TRUE(messages->last().contains("Lignes refusées (1)")) << messages->last().toStdString();
        if (window) delete window.data();
    }
}

// Each line is looked up by its reference first: a header line and a line of an unknown
// reference are passed over and listed, whatever their other columns hold (a price that is no
// number, a control character); the known lines are written. A file saved with "," or a tab
// between its columns is refused whole, naming its separator and first line.
TEST_F(FileTools, AHeaderLineAndUnknownReferencesArePassedOverAndAnotherSeparatorIsSaid) {
    struct Case {
        const char* tool;
        const char* key;
        QByteArray content;
        QStringList told;  // in the end message
        QString field, value;  // what the known line wrote in P1
    };
    const std::vector<Case> cases = {
        {"05", tools::setting_key::LabelFile,
         "reference;libelle 1;libelle 2\r\nZZ9;A\aB;C\r\nP1;NOUVEAU;X\r\n",
         {"Lignes ignorées (2)",
          "Ligne 1 du fichier « fichier_libelles.csv » : ligne de titres passée « reference;libelle 1;libelle 2 »",
          "Ligne 2 du fichier « fichier_libelles.csv » : l article ZZ9 n'existe pas"},
         "art_li1", "NOUVEAU"},
        {"10", tools::setting_key::ExtractionFile,
         "ref;libelle;famille;tva;prix;vente;achat;x\r\nZZ9;B;F;2;abc;oui;oui;x\r\nP1;A;F;1;12;oui;oui;x\r\n",
         {"Lignes ignorées (2)",
          "Ligne 1 du fichier « fichier_extraction.csv » : ligne de titres passée « ref;libelle;famille;tva;prix;vente;achat;x »",
          "Ligne 2 du fichier « fichier_extraction.csv » : l article ZZ9 n'existe pas"},
         "art_dpa", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        inputFile(c.key, c.content);
        messages->clear();
        run(QString::fromLatin1(c.tool));
        ASSERT_FALSE(messages->texts().isEmpty());
        for (const QString& t : c.told) EXPECT_TRUE(messages->last().contains(t)) << messages->last().toStdString();
        EXPECT_FALSE(messages->last().contains("refusées")) << messages->last().toStdString();
        EXPECT_EQ(art("P1", c.field).toString(), c.value);
        if (window) delete window.data();
    }
    // The same files saved by a spreadsheet set to another list separator.
    const struct {
        const char* tool;
        const char* key;
        QByteArray content;
        QString told;
    } separators[] = {
        {"05", tools::setting_key::LabelFile, "reference,libelle 1,libelle 2\r\nP1,AUTRE,Y\r\n",
         "Le fichier « fichier_libelles.csv » n'est pas séparé par des « ; » (ses colonnes sont séparées par des « , ») ; "
         "sa première ligne est « reference,libelle 1,libelle 2 » : aucune mise à jour n'a été faite."},
        {"10", tools::setting_key::ExtractionFile, "ref\tlibelle\tprix\r\nP1\tA\t12\r\n",
         "Le fichier « fichier_extraction.csv » n'est pas séparé par des « ; » (ses colonnes sont séparées par des "
         "tabulations) ; sa première ligne est « ref libelle prix » : aucune mise à jour n'a été faite."},
    };
    for (const auto& c : separators) {
        SCOPED_TRACE(c.tool);
        inputFile(c.key, c.content);
        messages->clear();
        const QStringList before = state();
        run(QString::fromLatin1(c.tool));
        EXPECT_EQ(state(), before);
        EXPECT_EQ(messages->last(), c.told);
        if (window) delete window.data();
    }
}

// A pipe or a folder chosen in the picker as a tool's file is named for what it is, from the
// installation, and never opened (a pipe would keep the tool waiting for a writer); nothing is
// written.
TEST_F(FileTools, APipeOrAFolderInThePlaceOfTheFileIsNamedForWhatItIs) {
    const struct {
        const char* tool;
        const char* key;
        bool pipe;
        const char* name;
    } cases[] = {
        {"05", tools::setting_key::LabelFile, true, "fichier_libelles.csv"},
        {"10", tools::setting_key::ExtractionFile, true, "fichier_extraction.csv"},
        {"20", tools::setting_key::DiscountFile, false, "fichier_remises_pa.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        const QString path = inputFile(c.key, "P1;A;B\r\n");
        ASSERT_TRUE(QFile::remove(path));
        if (c.pipe) ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else ASSERT_TRUE(QDir().mkpath(path));
        messages->clear();
        const QStringList before = state();
        ScriptedPickers pickers;
        pickers.answer(path);  // the setting names no file: the picker is offered, the pipe chosen
        {
            const kv::test::PipeWatch watch(path, 20);
            run(QString::fromLatin1(c.tool));
            EXPECT_FALSE(c.pipe && watch.unblocked()) << "the tool waited on the pipe";
        }
        EXPECT_EQ(state(), before);
        ASSERT_FALSE(messages->texts().isEmpty());
        EXPECT_EQ(messages->last(),
                  QStringLiteral("le fichier : %1 %2 : il n'est pas lu.. veuillez rectifier et relancer ..")
                      .arg(QString::fromLatin1(c.name),
                           c.pipe ? QStringLiteral("n'est pas un fichier ordinaire (tube ou périphérique)")
                                  : QStringLiteral("n'est pas un fichier mais un dossier")));
        if (window) delete window.data();
        if (c.pipe) QFile::remove(path);
        else QDir(path).removeRecursively();
    }
}

// One message at the end, whatever the number of lines told: the tables written with their
// counts, the first lines passed over and how many in all; the whole list may be saved.
TEST_F(FileTools, EachRunEndsWithOneMessageThatMayBeSaved) {
    QByteArray content = "P1;NOUVEAU LIBELLE;SECONDE\r\nP2;AUTRE;\r\n";
    for (int i = 1; i <= 30; ++i) content += "INCONNU" + QByteArray::number(i) + ";A;B\r\n";
    inputFile(tools::setting_key::LabelFile, content);
    ScriptedPickers pickers;
    const QString saved = QDir(data()).filePath("compte_rendu.txt");
    pickers.answer(saved);
    messages->answer(Answer::Yes);  // the question
    messages->answer(Answer::Yes);  // the report: saved
    tools::QV_outils* w = openTool("05");
    click(w, "cmdval05");
    settle();
    EXPECT_TRUE(closed());
    ASSERT_EQ(messages->texts().size(), 2);
    const QString end = messages->last();
    EXPECT_TRUE(end.startsWith("Ok Termine\n\nLignes écrites :\n  strarticle (mondrel.mdb) : 2\n\nLignes ignorées (30) :\n"
                               "  Ligne 3 du fichier « fichier_libelles.csv » : l article INCONNU1 n'existe pas \n"))
        << end.toStdString();
    EXPECT_TRUE(end.contains("  … et 15 autre(s)\n\nVoulez-vous enregistrer la liste des lignes dans un fichier ?"));
    EXPECT_EQ(art("P1", "art_li1").toString(), "NOUVEAU LIBELLE");
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString list = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(list.contains("Ligne 32 du fichier « fichier_libelles.csv » : l article INCONNU30 n'existe pas "));
    EXPECT_FALSE(list.contains("autre(s)"));
}

// On a fresh installation the settings name files of another workstation: the run offers a
// picker, the choice is kept in the setting and shown in the frame; a cancel runs nothing.
TEST_F(FileTools, AFreshInstallationChoosesItsFiles) {
    tools::QV_outils* w = openTool("20");
    EXPECT_EQ(find<QLabel>(w, "Label20")->text(), "Intégration du fichier c:\\Korvalis\\pa.csv");
    ScriptedPickers pickers;
    pickers.answer(QString());  // cancelled
    const QStringList before = state();
    click(w, "cmdval20");
    settle();
    EXPECT_EQ(pickers.asked(), 1);
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(state(), before);

    const QString chosen = QDir(data()).filePath("remises 2026.csv");
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("P1;10;\r\n");
    f.close();
    pickers.answer(chosen);
    messages->answer(Answer::Yes);
    click(w, "cmdval20");
    settle();
    // Kept relative to the installation: a copy of it reads its own file.
    EXPECT_EQ(data::setting(inst->program(), tools::setting_key::DiscountFile).toString(), "donnees/remises 2026.csv");
    // The question names the file from the installation, without the machine's path.
    EXPECT_TRUE(messages->texts().value(0).contains("« donnees/remises 2026.csv »") ||
                messages->texts().value(0).contains("fichier donnees/remises 2026.csv"))
        << messages->texts().value(0).toStdString();
    EXPECT_FALSE(messages->texts().value(0).contains(inst->program())) << messages->texts().value(0).toStdString();
    EXPECT_TRUE(closed());
    EXPECT_DOUBLE_EQ(cat("F-P1", "000041", "fouach_taux").toDouble(), 10);

    // The frame shows the setting's file and its button chooses another.
    w = openTool("05");
    pickers.answer(chosen);
    click(w, "cmdfic05");
    settle();
    EXPECT_EQ(find<QLabel>(w, "lblfic05")->text(), "Fichier : " + QDir::toNativeSeparators("donnees/remises 2026.csv"));
    EXPECT_EQ(data::setting(inst->program(), tools::setting_key::LabelFile).toString(), "donnees/remises 2026.csv");

    // The supplier the tool writes for must be the company's: without it nothing is written.
    delete window.data();
    mondrel().execute("delete from strfournis where fou_cod = '000041'");
    messages->clear();
    const QStringList kept = state();
    run("20");
    EXPECT_EQ(messages->last(), "Le fournisseur 000041 n'existe pas dans la société : aucune modification n'a été faite.");
    EXPECT_EQ(state(), kept);
    EXPECT_FALSE(closed());

    // The tariff load of the main window's menu likewise.
    pickers.answer(QString());
    messages->clear();
    tools::mnu_util_lpp(nullptr);
    EXPECT_EQ(pickers.asked(), 4);
    EXPECT_TRUE(messages->texts().isEmpty());
}

// A catalogue price is never overwritten by an average price of 0 or none, and the question
// says how many rows change; the export asks before recomputing the catalogue.
TEST_F(FileTools, TheCatalogueKeepsItsPricesAndTheExportAsks) {
    mondrel().execute("update strarticle set art_pam = 0, art_fou = '000001' where art_ref = 'P1'");
    mondrel().execute("update strarticle set art_pam = null, art_fou = '000001' where art_ref = 'P2'");
    mondrel().execute("update strarticle set art_pam = 82.81, art_fou = '000001' where art_ref = 'HAN-CUP-52'");
    catalogue("P1", "000001", 541.04);
    catalogue("P2", "000001", 152);
    catalogue("HAN-CUP-52", "000001", 331.22);
    catalogue("HAN-CUP-52", "000001", 330);  // a duplicate
    messages->answer(Answer::Yes);
    tools::QV_outils* w = openTool("11");
    click(w, "cmdval11");
    settle();
    EXPECT_TRUE(messages->texts().value(0).contains(
        "3 ligne(s) réécrite(s), dont 1 prix d'achat remplacé(s) par le prix moyen de l'article ; 2 prix d'achat gardé(s), "
        "l'article n'ayant pas de prix moyen ; 0 ligne(s) créée(s) ; 1 doublon(s) supprimé(s)."))
        << messages->texts().value(0).toStdString();
    EXPECT_DOUBLE_EQ(cat("P1", "000001", "fouach_pa").toDouble(), 541.04);
    EXPECT_DOUBLE_EQ(cat("P2", "000001", "fouach_pa").toDouble(), 152);
    EXPECT_DOUBLE_EQ(cat("HAN-CUP-52", "000001", "fouach_pa").toDouble(), 82.81);
    EXPECT_EQ(field("fouach.mdb", "select count(*) from strfouach where fouach_ref = 'HAN-CUP-52'").toInt(), 1);

    delete window.data();
    messages->clear();
    const QStringList before = state();
    messages->answer(Answer::No);
    w = openTool("03");
    click(w, "cmdval03");
    settle();
    const QString path = QDir(data()).filePath("CATALOGUE" + QDate::currentDate().toString("yyyyMMdd") + ".csv");
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(messages->last().contains("de 4 ligne(s) du catalogue d'achat")) << messages->last().toStdString();
    EXPECT_TRUE(messages->last().endsWith("Voulez-vous continuer ?"));
}

}  // namespace
}  // namespace kv::test::tools_fixture
