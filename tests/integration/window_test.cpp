// The integration windows driven as the operator does: the kind left in typ_int by the
// opening command, the file chosen in the file list, the run button, the messages answered.
#include "integration_fixture.h"
#include "tests/support/progress_record.h"

#include "data/settings.h"
#include "integration/QV_integration.h"
#include "integration/file_choice.h"
#include "integration/QV_integration_grille.h"
#include "shell/QV_menu.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_tree.h"
#include "shell/window_registry.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

using namespace kv;
using namespace kv::test;

namespace {

class Window : public IntegrationFixture {
protected:
    void click_file(QWidget* w, const QString& name) {
        auto* list = find<QListWidget>(w, "File1");
        ASSERT_TRUE(list->isVisible());
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        list->scrollToItem(items.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.front()).center());
    }
    QPointer<QWidget> open(const QString& kind) {
        gv().typ_int = kind;
        auto* w = new integration::QV_integration;
        w->show();
        settle();
        return w;
    }
    ScriptedMessages messages;
};

TEST_F(Window, AStockFileIsChosenConfirmedAndRunThenTheWindowCloses) {
    ASSERT_TRUE(run("1", file("cat.csv", "h\nPTH-01;tige;3166850;100;5.50;105.50;H2\n")).ok);
    file("stock.csv", "h\nPTH-01;001;x;l;06/2017;2;10.5\nINCONNUE;001;x;l;;1;1\n");
    QPointer<QWidget> w = open("3");
    EXPECT_EQ(w->windowTitle(), "Intégration d'un  fichier");
    EXPECT_LE(w->frameGeometry().width(), 1366);  // a laptop screen
    EXPECT_LE(w->frameGeometry().height(), 768);
    EXPECT_EQ(find<QLabel>(w, "Label1")->text(), "Intégration Stocks KESTRAN");
    EXPECT_TRUE(find<QGroupBox>(w, "Frame1")->isVisible());
    EXPECT_FALSE(find<QGroupBox>(w, "Frame3")->isVisible());
    click_file(w, "stock.csv");
    EXPECT_FALSE(find<QGroupBox>(w, "Frame1")->isVisible());
    EXPECT_TRUE(find<QGroupBox>(w, "Frame3")->isVisible());
    EXPECT_EQ(find<QLabel>(w, "lbl_bdd_name")->text(), gv().chemin_data + "mondrel.mdb (strproduit)");
    EXPECT_NE(find<QLabel>(w, "lbl_fic_name")->text().indexOf("stock.csv"), -1);
    const QString before = dump(mondrelPath());
    click(w, "cmdvalide_integration");
    settle();
    // One message: the refusal, then the lines that explain it.
    EXPECT_EQ(messages.texts(), (QStringList{"intégration du stock impossible, des références sont inconnues\n\n"
                                             "Lignes refusées (1) :\n  Ligne 3 du fichier « stock.csv » : référence inconnue INCONNUE\n\n"
                                             "Voulez-vous enregistrer la liste des lignes dans un fichier ?"}));
    EXPECT_EQ(dump(mondrelPath()), before);
    // Refused: the window offers the file choice again; a good file goes through.
    ASSERT_TRUE(w);
    file("stock2.csv", "h\nPTH-01;001;x;l;06/2017;2;10.5\n");
    find<integration::FileChoice>(w, "Frame1")->setFolder(gv().chemin_user);
    messages.clear();
    click_file(w, "stock2.csv");
    click(w, "cmdvalide_integration");
    settle();
    // The header line is named among the lines passed over: line 1 is never integrated. Alone,
    // it is no list worth saving: the message has its OK button only.
    EXPECT_EQ(messages.texts(),
              QStringList{"Génération des 2 produits en stocks terminée..  \n\nLignes écrites :\n  strproduit (mondrel.mdb) : 2"
                          "\n\nLignes ignorées (1) :\n  Ligne 1 du fichier « stock2.csv » : ligne de titres passée « h »"});
    EXPECT_FALSE(w);  // closed
    EXPECT_EQ(count("select count(*) from strproduit where num_cde = 'INVKSTR'"), 2);
}

// The file list answers the keyboard: Down to a file, then Return or Space chooses it.
TEST_F(Window, AFileIsChosenWithTheKeyboard) {
    file("a.csv", "h\n");
    file("stock.csv", "h\nPTH-01;001;x;l;06/2017;2;10.5\n");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        QPointer<QWidget> w = open("3");
        auto* list = find<QListWidget>(w, "File1");
        ASSERT_TRUE(list->isVisible());
        ASSERT_EQ(list->count(), 2);
        focus_on(list);
        list->setCurrentRow(0);
        press_key(list, Qt::Key_Down);
        ASSERT_EQ(list->currentItem()->text(), "stock.csv");
        press_key(list, key);
        settle();
        EXPECT_FALSE(find<QGroupBox>(w, "Frame1")->isVisible());
        EXPECT_TRUE(find<QGroupBox>(w, "Frame3")->isVisible());
        EXPECT_NE(find<QLabel>(w, "lbl_fic_name")->text().indexOf("stock.csv"), -1);
        // The button takes the focus: Return starts the run at once.
        EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "cmdvalide_integration"));
        if (key == Qt::Key_Space) {
            messages.clear();
            press_key(QApplication::focusWidget(), Qt::Key_Return);
            settle();
            // The run read the file (its article is unknown to this company: it says so).
            ASSERT_FALSE(messages.texts().isEmpty());
            EXPECT_NE(messages.texts().front().indexOf("« stock.csv »"), -1) << messages.texts().join(" | ").toStdString();
        }
        delete w.data();
        settle();
    }
}

TEST_F(Window, ATableKindStartsOnItsConfirmationAndTheZoneKindIsDispatched) {
    QPointer<QWidget> w = open("7");
    EXPECT_EQ(find<QLabel>(w, "Label1")->text(), "INTEGRATION ARTICLES VELDRIN");
    EXPECT_FALSE(find<QGroupBox>(w, "Frame1")->isVisible());
    EXPECT_TRUE(find<QGroupBox>(w, "Frame3")->isVisible());
    EXPECT_EQ(find<QLabel>(w, "lbl_bdd_name")->text(), gv().chemin_data + "mondrel.mdb (strarticle)");
    click(w, "cmdvalide_integration");
    settle();
    EXPECT_EQ(messages.texts(), QStringList{"Génération des 0 articles terminées..  "});
    EXPECT_FALSE(w);

    messages.clear();
    QPointer<QWidget> z = open("4");
    EXPECT_EQ(find<QLabel>(z, "Label1")->text(), "zone - clients");
    // It reads no file: no file is named, and no caption stands in its place.
    EXPECT_FALSE(find<QLabel>(z, "lbl_fic_name")->isVisible());
    EXPECT_FALSE(find<QLabel>(z, "Label3")->isVisible());
    click(z, "cmdvalide_integration");
    settle();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(z);  // kind "4" leaves the window open
    // Opened again for another kind, the window follows it.
    gv().typ_int = "2";
    z->hide();
    z->show();
    settle();
    EXPECT_EQ(find<QLabel>(z, "Label1")->text(), "Codification des zones Clients");
    EXPECT_TRUE(find<QGroupBox>(z, "Frame1")->isVisible());
    // Its folder is named from the installation, without the machine's path.
    const QString folder = find<QLabel>(z, "folderLabel")->text();
    EXPECT_FALSE(folder.isEmpty());
    EXPECT_FALSE(folder.contains(inst.program())) << folder.toStdString();
    z->close();
    settle();
}

TEST_F(Window, TheRunButtonChecksTheAdministratorRight) {
    inst.addProfile("COM");
    inst.addAccount("vendeur", "secret", "COM", "VEN");
    inst.signIn("vendeur");
    QPointer<QWidget> w = open("7");
    db.execute("insert into strarticleVL (art_ref, art_fam, art_fou) values ('VL-1', '', 'X50')");
    const QString before = dump(mondrelPath());
    click(w, "cmdvalide_integration");
    settle();
    EXPECT_EQ(messages.texts(), QStringList{integration::kNoRight});
    EXPECT_EQ(dump(mondrelPath()), before);
    ASSERT_TRUE(w);
    w->close();
    settle();
}

TEST_F(Window, TheFamilyCopyAsksBeforeWritingNamingBothFolders) {
    Installation source(QStringLiteral("KS"), QStringLiteral("KESTRAN"));
    integration::RunContext sc = context(file("h2.csv", "h\nH2-1;cupule;;100;5.50;105.50;H2\n"));
    sc.mondrel = source.open("mondrel.mdb");
    vat_table(sc.mondrel);
    master::suppliers::add_supplier(sc.mondrel, {.cod = "000041", .nom = "FOURNISSEUR"}, "KS");
    ASSERT_TRUE(integration::integ_catalogue_fabricant(sc).ok);
    sc.mondrel.close();
    // The source company's folder inside the installation, beside its data folder.
    const QString kestran = gv().chemin_app + "/kestran/";
    QDir().mkpath(kestran);
    ASSERT_TRUE(QFile::copy(source.data() + "mondrel.mdb", kestran + "mondrel.mdb"));
    data::set_setting(gv().chemin_app, integration::setting_key::KestranFolder, "kestran/");
    data::set_setting(gv().chemin_app, integration::setting_key::TambrixFolder, "donnees/");
    QPointer<QWidget> w = open("B");
    EXPECT_EQ(find<QLabel>(w, "Label1")->text(), "INTEGRATION ARTICLES KESTRAN");
    messages.answer(ui::Answer::No);
    click(w, "cmdvalide_integration");
    settle();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.last(), "Les articles de la famille H2 du dossier « " + QDir::toNativeSeparators("kestran/") +
                                   " » vont être copiés dans le dossier « " + QDir::toNativeSeparators("donnees/") +
                                   " ». Voulez-vous continuer ? ");
    EXPECT_EQ(count("select count(*) from strarticle where art_ref = 'H2-1'"), 0);
    messages.clear();
    messages.answer(ui::Answer::Yes);
    ProgressRecord log;
    click(w, "cmdvalide_integration");
    settle();
    EXPECT_EQ(messages.last(), "Génération des 1 articles terminées..  \n\nLignes écrites :\n  strarticle (mondrel.mdb) : 1");
    EXPECT_EQ(log.windows(), QStringList{"Intégration des articles 0..1/1"});  // the source's rows of the family
    EXPECT_TRUE(log.behind().isEmpty());
    EXPECT_EQ(count("select count(*) from strarticle where art_ref = 'H2-1'"), 1);
    EXPECT_FALSE(w);
}

TEST_F(Window, ThePriceGridInTwoStepsAndNotTwice) {
    auto* w = new integration::QV_integration_grille;
    QPointer<QWidget> guard = w;
    w->show();
    settle();
    file("grille.csv",
         "fam;nom famille;reference;designation;taux;montant;x\n"
         " H2 ; Hanches ;PTH-01; tige ;12,5;;x\n"
         "V2;Vis 2;R-2;vis;   ;99.90;x\n");
    // Step 2 before any file: refused, nothing written.
    find<QRadioButton>(w, "Option1_1")->click();
    click(w, "cmdvalide_choix");
    settle();
    EXPECT_NE(messages.last().indexOf("Aucune ligne"), -1) << messages.last().toStdString();
    find<QRadioButton>(w, "Option1_0")->click();
    click(w, "cmdvalide_choix");
    click_file(w, "grille.csv");
    EXPECT_EQ(find<QLabel>(w, "lbl_bdd_name")->text(), gv().chemin_data + "grille.mdb");
    click(w, "cmdvalide_integration");
    settle();
    EXPECT_EQ(messages.last(), "Intégration terminée, vous pouvez passer à la validation ");
    EXPECT_TRUE(find<QRadioButton>(w, "Option1_1")->isChecked());
    db::Database grid = inst.open("grille.mdb");
    EXPECT_EQ(grid.scalar("select count(*) from strtxt").toInt(), 3);
    click(w, "cmdvalide_choix");
    settle();
    // The header line is passed over, and named.
    EXPECT_EQ(messages.last(), "Génération de la base de données terminée.. Vous pouvez contôler les tarifs \n\nLignes écrites :\n"
                               "  strgrille (grille.mdb) : 2\n\nLignes ignorées (1) :\n  Ligne 1 du fichier intégré : ligne "
                               "de titres passée « fam;nom famille;reference;designation;taux;montant;x »");
    EXPECT_EQ(grid.scalar("select count(*) from strgrille").toInt(), 2);
    db::Recordset r = grid.openRecordset("select * from strgrille where grille_fam_cod = 'H2'");
    ASSERT_FALSE(r.eof());
    EXPECT_EQ(r.text("grille_client_cod"), "000241");
    EXPECT_EQ(r.text("grille_client_nom"), "CH LORVENNE");
    EXPECT_EQ(r.text("grille_fam_nom"), "Hanches");
    EXPECT_EQ(r.text("grille_ref_nom"), "tige");
    EXPECT_EQ(r.text("grille_ref_fin"), "");
    EXPECT_DOUBLE_EQ(r.number("grille_taux"), 12.5);
    EXPECT_TRUE(r.value("grille_montant").isNull());
    r.close();
    // A rate of blanks gives no rate (never a discount of 0 read from nothing).
    EXPECT_TRUE(grid.scalar("select grille_taux from strgrille where grille_fam_cod = 'V2'").isNull());
    EXPECT_DOUBLE_EQ(grid.scalar("select grille_montant from strgrille where grille_fam_cod = 'V2'").toDouble(), 99.9);
    // The same lines a second time replace the client's grid: nothing added twice.
    click(w, "cmdvalide_choix");
    settle();
    EXPECT_EQ(grid.scalar("select count(*) from strgrille").toInt(), 2);
    grid.close();
    w->close();
    settle();
}

// The first step of the price grid through its window: the file chosen, then the run.
class PriceGrid : public Window {
protected:
    void SetUp() override {
        w = new integration::QV_integration_grille;
        w->show();
        settle();
    }
    void TearDown() override {
        if (w) w->close();
        settle();
    }
    void stepOne(const QString& name) {
        find<QRadioButton>(w, "Option1_0")->click();
        click(w, "cmdvalide_choix");
        click_file(w, name);
        click(w, "cmdvalide_integration");
        settle();
    }
    void stepTwo() {
        find<QRadioButton>(w, "Option1_1")->click();
        click(w, "cmdvalide_choix");
        settle();
    }
    QString gridPath() const { return gv().chemin_data + QStringLiteral("grille.mdb"); }
    QPointer<integration::QV_integration_grille> w;
};

// A malformed file is refused at the first step with its message, and the lines read from the
// file before stay as they were, to the byte.
TEST_F(PriceGrid, AMalformedFileIsRefusedAtTheFirstStepAndTheLinesReadBeforeStay) {
    file("grille.csv", "fam;nom;ref;des;taux;montant;x\nH2;Hanches;PTH-01;tige;12,5;;x\n");
    EXPECT_LE(w->frameGeometry().width(), 1366);  // a laptop screen
    EXPECT_LE(w->frameGeometry().height(), 768);
    stepOne("grille.csv");
    ASSERT_EQ(messages.last(), "Intégration terminée, vous pouvez passer à la validation ");
    const QByteArray before = bytes(gridPath());
    const QString beforeDump = dump(gridPath());
    ASSERT_NE(beforeDump.indexOf("Hanches"), -1);
    struct Bad {
        const char* name;
        QByteArray content;
        const char* message;
    };
    const Bad cases[] = {
        {"vide.csv", "", "Le fichier « vide.csv » est vide : rien n'a été intégré"},
        {"coupe.csv", "fam;nom;ref;des;taux;montant;x\nV1;Vis;R-1;vis;;9;x\nV2;Vi",
         "Ligne 3 du fichier « coupe.csv » : la dernière ligne est incomplète (fichier tronqué) : rien n'a été intégré"},
        {"octet.csv", "fam;nom;ref;des;taux;montant;x\nV1;V\x81s;R-1;vis;;9;x\n", "ligne 2"},
    };
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.name);
        file(QString::fromLatin1(b.name), b.content);
        stepOne(QString::fromLatin1(b.name));
        EXPECT_NE(messages.last().indexOf(QString::fromUtf8(b.message), 0, Qt::CaseInsensitive), -1)
            << messages.last().toStdString();
        EXPECT_FALSE(find<QRadioButton>(w, "Option1_1")->isChecked());
        EXPECT_TRUE(find<QGroupBox>(w, "Frame2")->isVisible());
        EXPECT_EQ(bytes(gridPath()), before);
    }
    EXPECT_EQ(dump(gridPath()), beforeDump);
    // The lines read before still make the grid.
    stepTwo();
    EXPECT_TRUE(messages.last().startsWith("Génération de la base de données terminée.. Vous pouvez contôler les tarifs "));
    EXPECT_EQ(inst.open("grille.mdb").scalar("select count(*) from strgrille").toInt(), 1);  // the header passed over
}

// Both steps are refused to a user without the administrator right: the lines read by the
// administrator stay, and no grid is made.
TEST_F(PriceGrid, BothStepsAreRefusedWithoutTheAdministratorRight) {
    file("grille.csv", "fam;nom;ref;des;taux;montant;x\nH2;Hanches;PTH-01;tige;12,5;;x\n");
    stepOne("grille.csv");
    ASSERT_EQ(messages.last(), "Intégration terminée, vous pouvez passer à la validation ");
    w->close();
    settle();
    inst.addProfile("COM");
    inst.addAccount("vendeur", "secret", "COM", "VEN");
    inst.signIn("vendeur");
    w = new integration::QV_integration_grille;
    w->show();
    settle();
    file("autre.csv", "fam;nom;ref;des;taux;montant;x\nV1;Vis;R-1;vis;;9;x\n");
    const QByteArray before = bytes(gridPath());
    const QString beforeDump = dump(gridPath());
    stepOne("autre.csv");
    EXPECT_EQ(messages.last(), integration::kNoRight);
    EXPECT_FALSE(find<QRadioButton>(w, "Option1_1")->isChecked());
    stepTwo();
    EXPECT_EQ(messages.last(), integration::kNoRight);
    EXPECT_EQ(bytes(gridPath()), before);
    EXPECT_EQ(dump(gridPath()), beforeDump);
    EXPECT_EQ(inst.open("grille.mdb").scalar("select count(*) from strgrille").toInt(), 0);
}

}  // namespace

namespace {

// The administrator's submenu of the tools menu, chosen through the main window signed in as
// each account: every kind has its entry, which leaves its code in typ_int and opens the
// window on it; the price-grid file is there too; the migration phases belong to TAMBRIX only.
class MenuEntries : public Window {
protected:
    MenuEntries() {
        auto& reg = WindowRegistry::instance();
        reg.add("QV_integration_grille", [] { return new integration::QV_integration_grille; });
        reg.add("QV_integration", [] { return new integration::QV_integration; });
        inst.addProfile("COM", "X", "ONNNNN");
        inst.addAccount("sophie", "sophie26", "COM", "KOD");
    }
    ~MenuEntries() override {
        WindowRegistry::instance().closeAll();
        settle();
    }
    // The main window of the installation, signed in at its access frame.
    std::unique_ptr<shell::QV_menu> signedIn(const QString& login, const QString& password) {
        auto menu = std::make_unique<shell::QV_menu>(inst.program());
        sign_in_at(menu.get(), login, password);
        messages.clear();
        return menu;
    }
    static QWidget* loaded(const char* name) { return WindowRegistry::instance().loaded(QString::fromLatin1(name)); }
};

TEST_F(MenuEntries, TheAdministratorReachesEveryKindAndThePriceGrid) {
    auto menu = signedIn("admin", "adm2026");
    ASSERT_TRUE(shell::can_choose(menu.get(), "mnu_integ"));
    EXPECT_EQ(find<QMenu>(menu.get(), "mnu_integ")->title(), "Intégrations et reprises");
    EXPECT_EQ(find<QMenu>(menu.get(), "mnu_integ")->parent()->objectName(), "mnu_util");
    struct Case {
        const char* kind;
        QString title;
        bool file;  // the file choice first, else the confirmation at once
    } cases[] = {
        {"1", "INTEGRATION ARTICLES DEPUY", true},
        {"0", "INTEGRATION ARTICLES QUIMEL", true},
        {"2", "Codification des zones Clients", true},
        {"3", "Intégration Stocks KESTRAN", true},
        {"4", "zone - clients", false},
        {"5", "INTEGRATION ARTICLES KESTRAN", true},
        {"6", "produits Quimel", true},
        {"7", "INTEGRATION ARTICLES VELDRIN", false},
        {"8", "Intégration Stocks VELDRIN", false},
        {"9", "INTEGRATION relation codifications avec Veldrin", true},
        {"A", "INTEGRATION ARTICLES KESTRAN_tarif si non lpp", true},
        {"C", "produits Nuvethal", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString entry = QStringLiteral("mnu_integ_") + QString::fromLatin1(c.kind);
        ASSERT_TRUE(shell::can_choose(menu.get(), entry));
        EXPECT_EQ(shell::menu_entry(menu.get(), entry)->text(), c.title);
        trigger(menu.get(), entry);
        settle();
        EXPECT_EQ(gv().typ_int, QString::fromLatin1(c.kind));
        QWidget* w = loaded("QV_integration");
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(find<QLabel>(w, "Label1")->text(), c.title);
        EXPECT_EQ(find<QGroupBox>(w, "Frame1")->isVisible(), c.file);
        EXPECT_EQ(find<QGroupBox>(w, "Frame3")->isVisible(), !c.file);
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
        WindowRegistry::instance().closeAll();
        settle();
    }
    trigger(menu.get(), "mnu_grille");
    settle();
    ASSERT_NE(loaded("QV_integration_grille"), nullptr);
    EXPECT_TRUE(find<QGroupBox>(loaded("QV_integration_grille"), "Frame2")->isVisible());
    // The phases are written for the company TAMBRIX: this one does not see them.
    for (const char* phase : {"mnu_tambrix_1", "mnu_tambrix_5", "mnu_tambrix_6", "mnu_tambrix_7", "mnu_tambrix_2",
                              "mnu_tambrix_3", "mnu_tambrix_4", "mnu_tambrix_8"}) {
        EXPECT_EQ(static_cast<QObject*>(find<QMenu>(menu.get(), "mnu_integ")), shell::menu_entry(menu.get(), phase)->parent())
            << phase;
        EXPECT_FALSE(shell::can_choose(menu.get(), phase)) << phase;
    }
}

TEST_F(MenuEntries, ARepresentativeNeitherSeesNorRunsThem) {
    auto menu = signedIn("sophie", "sophie26");
    ASSERT_EQ(gv().user_profil, "COM");
    EXPECT_FALSE(shell::can_choose(menu.get(), "mnu_integ"));
    for (const char* entry : {"mnu_integ_1", "mnu_integ_3", "mnu_integ_C", "mnu_grille"}) {
        SCOPED_TRACE(entry);
        EXPECT_FALSE(shell::can_choose(menu.get(), entry));
        gv().typ_int.clear();
        trigger(menu.get(), entry);  // a hidden entry does nothing
        settle();
        EXPECT_EQ(loaded("QV_integration"), nullptr);
        EXPECT_EQ(loaded("QV_integration_grille"), nullptr);
        // Reached anyway (a shortcut, another window's call): the handler refuses by right.
        shell::dispatch_menu_entry(QString::fromLatin1(entry), nullptr);
        settle();
        EXPECT_EQ(messages.last(), "vous n'avez d'habilitation pour ce choix...");
        EXPECT_TRUE(gv().typ_int.isEmpty());
        EXPECT_EQ(loaded("QV_integration"), nullptr);
        EXPECT_EQ(loaded("QV_integration_grille"), nullptr);
    }
    // The administrator signs in after the representative at the same desk: the submenu is back.
    menu.reset();
    auto admin = signedIn("admin", "adm2026");
    EXPECT_TRUE(shell::can_choose(admin.get(), "mnu_integ_3"));
}

// The family copy writes another company's articles and keeps the folders chosen: a
// representative and a sales administrator are refused before any message or folder picker,
// and the settings file stays as it was.
TEST_F(MenuEntries, TheFamilyCopyIsRefusedToNonAdministratorsBeforeAnyPicker) {
    inst.addProfile("ADV", "X", "ONNNNN");
    inst.addAccount("marc", "marc26", "ADV", "PEV");
    const QString ini = QDir(inst.program()).filePath("korvalis.ini");
    const auto content = [&ini] {
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(absent)");
    };
    for (const char* login : {"sophie", "marc"}) {
        SCOPED_TRACE(login);
        auto menu = signedIn(login, QString::fromLatin1(login) + "26");
        ASSERT_NE(gv().user_profil, "ADMIN");
        const QByteArray before = content();
        ScriptedPickers pickers;
        pickers.answer(inst.data());
        gv().typ_int.clear();
        trigger(menu.get(), "int_art_kestran_B");
        shell::dispatch_menu_entry(QStringLiteral("int_art_kestran_B"), nullptr);
        settle();
        // Through the menu (when the entry is offered) and reached anyway: refused each time.
        ASSERT_FALSE(messages.texts().isEmpty());
        for (const QString& m : messages.texts()) EXPECT_EQ(m, "vous n'avez d'habilitation pour ce choix...");
        EXPECT_EQ(pickers.asked(), 0);
        EXPECT_TRUE(gv().typ_int.isEmpty());
        EXPECT_EQ(loaded("QV_integration"), nullptr);
        EXPECT_EQ(content(), before);
    }
}

// On a fresh installation the folders of the family copy are not there: the window says which
// folder to choose and offers a folder picker started on the kept one; the choice is kept.
TEST_F(MenuEntries, TheFamilyCopyAsksForTheCompanyFoldersItCannotFind) {
    // The source company's folder beside the installation's data folder, inside it.
    Installation source(QStringLiteral("KS"), QStringLiteral("KESTRAN"));
    const QString kestran = inst.program() + "/kestran/";
    QDir().mkpath(kestran);
    ASSERT_TRUE(QFile::copy(source.data() + "mondrel.mdb", kestran + "mondrel.mdb"));
    auto menu = signedIn("admin", "adm2026");
    ScriptedPickers pickers;
    pickers.answer(QString());  // given up at first
    trigger(menu.get(), "int_art_kestran_B");
    settle();
    EXPECT_EQ(gv().typ_int, "B");
    QWidget* w = loaded("QV_integration");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(find<QLabel>(w, "Label1")->text(), "INTEGRATION ARTICLES KESTRAN");
    ASSERT_EQ(messages.texts().size(), 1);
    // A folder outside the installation by its name alone, never by the machine's path.
    EXPECT_EQ(messages.last(), "Le dossier « tambrix » ne contient pas la base « mondrel.mdb » : "
                              "choisissez le dossier de la société qui reçoit les articles copiés.");
    EXPECT_EQ(pickers.asked(), 1);
    EXPECT_FALSE(find<QGroupBox>(w, "Frame3")->isVisible());
    WindowRegistry::instance().closeAll();
    settle();

    // Chosen again: a folder without a company first, then the company's own folders.
    messages.clear();
    const QString empty = gv().chemin_user + "vide";
    QDir().mkpath(empty);
    pickers.answer(empty);
    pickers.answer(inst.data());
    pickers.answer(source.data());  // a company of another installation: refused, chosen again
    pickers.answer(kestran);
    trigger(menu.get(), "int_art_kestran_B");
    settle();
    w = loaded("QV_integration");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(messages.texts().size(), 4) << messages.texts().join('|').toStdString();
    EXPECT_EQ(messages.texts().at(1), "Le dossier « " + QDir::toNativeSeparators("utilisateurs/admin/vide") +
                                          " » ne contient pas la base « mondrel.mdb » : choisissez le dossier de la société "
                                          "qui reçoit les articles copiés.");
    EXPECT_NE(messages.texts().at(2).indexOf("d'où les articles sont copiés"), -1);
    EXPECT_NE(messages.texts().at(3).indexOf("dans une autre installation du programme"), -1) << messages.texts().at(3).toStdString();
    EXPECT_TRUE(find<QGroupBox>(w, "Frame3")->isVisible());
    // Kept relative to the installation, and the window names the two databases.
    EXPECT_EQ(data::setting(gv().chemin_app, integration::setting_key::TambrixFolder).toString(), "donnees/");
    EXPECT_EQ(data::setting(gv().chemin_app, integration::setting_key::KestranFolder).toString(), "kestran/");
    EXPECT_EQ(integration::family_copy_target_folder(gv().chemin_app), inst.data());
    EXPECT_EQ(integration::family_copy_source_folder(gv().chemin_app), kestran);
    EXPECT_EQ(find<QLabel>(w, "lbl_fic_name")->text(), QDir::toNativeSeparators("kestran/mondrel.mdb") + " (strarticle)");
    EXPECT_EQ(find<QLabel>(w, "lbl_bdd_name")->text(), QDir::toNativeSeparators("donnees/mondrel.mdb") + " (strarticle)");
    // Asked to run: the question names both folders chosen.
    messages.clear();
    messages.answer(ui::Answer::No);
    click(w, "cmdvalide_integration");
    settle();
    EXPECT_EQ(messages.last(), "Les articles de la famille H2 du dossier « " + QDir::toNativeSeparators("kestran/") +
                                   " » vont être copiés dans le dossier « " + QDir::toNativeSeparators("donnees/") +
                                   " ». Voulez-vous continuer ? ");
    WindowRegistry::instance().closeAll();
    settle();

    // Kept: the next opening asks nothing, and the button offers another choice started on them.
    messages.clear();
    trigger(menu.get(), "int_art_kestran_B");
    settle();
    w = loaded("QV_integration");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(pickers.asked(), 5);
    EXPECT_TRUE(find<QGroupBox>(w, "Frame3")->isVisible());
    pickers.answer(QString());
    pickers.answer(QString());
    click(w, "cmddossiers");
    EXPECT_EQ(pickers.asked(), 7);
    EXPECT_EQ(integration::family_copy_source_folder(gv().chemin_app), kestran);
    EXPECT_TRUE(find<QGroupBox>(w, "Frame3")->isVisible());
}

}  // namespace

namespace {

TEST_F(Window, TheFolderListLeadsToAFileOfAnotherFolder) {
    QDir(gv().chemin_user).mkpath("arrivages");
    file("arrivages/zones.csv", "h\n241;CH;;;;KOD\n");
    QPointer<QWidget> w = open("2");
    auto* dirs = find<QListWidget>(w, "Dir1");
    const auto items = dirs->findItems("arrivages", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, dirs->visualItemRect(items.front()).center());
    EXPECT_NE(find<QLabel>(w, "folderLabel")->text().indexOf("arrivages"), -1);
    // By keyboard, with the real focus: the lists have a current row after entering a folder;
    // Return on ".." goes up with the folder left current, Return on it goes back in.
    EXPECT_EQ(dirs->currentItem() ? dirs->currentItem()->text() : QString(), "..");
    EXPECT_EQ(find<QListWidget>(w, "File1")->currentRow(), 0);
    focus_on(dirs);
    press_key(dirs, Qt::Key_Return);
    settle();
    EXPECT_EQ(find<QLabel>(w, "folderLabel")->text().indexOf("arrivages"), -1);
    ASSERT_NE(dirs->currentItem(), nullptr);
    EXPECT_EQ(dirs->currentItem()->text(), "arrivages");
    EXPECT_EQ(QApplication::focusWidget(), dirs);
    press_key(dirs, Qt::Key_Return);
    settle();
    EXPECT_NE(find<QLabel>(w, "folderLabel")->text().indexOf("arrivages"), -1);
    click_file(w, "zones.csv");
    EXPECT_NE(find<QLabel>(w, "lbl_fic_name")->text().indexOf(QDir::toNativeSeparators("arrivages/zones.csv")), -1);
    click(w, "cmdvalide_integration");
    settle();
    EXPECT_TRUE(messages.last().startsWith("Génération des 1 clients terminée..  \n\nLignes écrites :\n  strclient (mondrel.mdb) : 1"
                                           "\n\nLignes ignorées (1) :\n  Ligne 1 du fichier « zones.csv » : ligne de titres"))
        << messages.last().toStdString();
    EXPECT_EQ(text("select clt_zone from strclient where clt_cod = '000241'"), "KOD");
    EXPECT_FALSE(w);
}

}  // namespace

namespace {

// Each kind counts what it goes through, file lines or table rows, in a progress window that
// reaches its total and is gone before the kind's messages; a run that writes units counts them
// in a second window once the file is checked.
TEST_F(Window, EachKindCountsItsLinesOrRowsInAProgressWindowGoneBeforeItsMessages) {
    ASSERT_TRUE(run("1", file("base.csv", "h\nPTH-01;tige;3166850;100;5.50;105.50;H2\n")).ok);
    db.execute("insert into strarticleVL (art_ref, art_fam, art_fou) values ('VL-1', '', 'X50'), ('VL-2', '', 'X51')");
    db.execute("insert into strproduitVL (imm_art, pro_ann, ref_art, fou_cde, num_dep, tes_vte) values "
               "('90000001', '20', 'PTH-01', 'X50', '001', 'N'), ('90000002', '20', 'INCONNUE', 'X50', '001', 'N')");
    struct Case {
        const char* kind;
        const char* file;  // "" for a kind that reads its table
        QByteArray content;
        QStringList counts;
        QStringList messages;
    };
    const Case cases[] = {
        {"1", "cat.csv", "h\nPTH-02;cotyle;3134771;50;5.50;60;H2\n\nPTH-03;vis;;10;20.00;12;H2\n",
         {"Intégration du fichier 0..3/3"}, {"Génération des 2 articles terminée..  "}},
        {"2", "zones.csv", "h\n241;CH LORVENNE;;;;KOD\n999;INCONNU;;;;PEV\n", {"Intégration du fichier 0..2/2"},
         {"Ligne 3 du fichier « zones.csv » : le client 000999 n'existe pas INCONNU", "Génération des 1 clients terminée..  "}},
        {"3", "stock.csv", "h\nPTH-01;001;x;l1;06/2017;2;10.5\nPTH-01;001;x;l2;;1;10.5\n",
         {"Intégration du fichier 0..2/2", "Création des produits 0..3/3"},
         {"Génération des 3 produits en stocks terminée..  "}},
        {"7", "", {}, {"Intégration des articles 0..2/2"},
         {"Article : VL-1 Fournisseur Veldrin : X50 inconnu dans codification",
          "Article : VL-2 Fournisseur Veldrin : X51 inconnu dans codification", "Génération des 0 articles terminées..  "}},
        {"9", "codif.csv", "h\nF;X50;Fournisseur 50;000050;;\n", {"Intégration du fichier 0..1/1"},
         {"Génération des 1 articles terminée..  "}},
        // The units of the other firm are checked, then those taken are made.
        {"8", "", {}, {"Intégration des stocks 0..2/2", "Création des produits 0..1/1"},
         {"Génération des 1 produits terminée..  "}},
        // Refused at its second line: the count stops there and the window closes all the same.
        {"1", "refus.csv", "h\nPTH-04;a;;1;5.50;2;H2\nPTH-05;b;;x;5.50;2;H2\nPTH-06;c;;1;5.50;2;H2\n",
         {"Intégration du fichier 0..1/3"},
         {"Ligne 3 du fichier « refus.csv » : référence « PTH-05 » : le prix hors taxe « x » n'est pas un nombre : rien n'a été intégré"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.file);
        const QString name = QString::fromLatin1(c.file);
        if (!name.isEmpty()) file(name, c.content);
        QPointer<QWidget> w = open(QString::fromLatin1(c.kind));
        if (!name.isEmpty()) click_file(w, name);
        messages.clear();
        ProgressRecord log;
        click(w, "cmdvalide_integration");
        settle();
        EXPECT_EQ(log.windows(), c.counts);
        // One message: the end or the refusal first, then the lines the kind named on its way.
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.last().startsWith(c.messages.back())) << messages.last().toStdString();
        for (const QString& n : c.messages.mid(0, c.messages.size() - 1))
            EXPECT_TRUE(messages.last().contains("\n  " + n + "\n")) << n.toStdString();
        EXPECT_TRUE(log.behind().isEmpty()) << log.behind().join('|').toStdString();
        EXPECT_FALSE(ProgressRecord::window_open());
        if (w) w->close();
        settle();
    }
    EXPECT_EQ(count("select count(*) from strproduit where num_cde = 'INVKSTR'"), 3);
    EXPECT_EQ(count("select count(*) from strproduit where num_cde = 'INVVLD' and ref_art = 'PTH-01'"), 1);
    EXPECT_EQ(count("select count(*) from strarticle where art_ref in ('PTH-04', 'PTH-05', 'PTH-06')"), 0);
}

// Both steps of the price grid count their lines, the first the file's, the second the stored
// ones, and their messages come once the count is over.
TEST_F(PriceGrid, EachStepCountsItsLinesBeforeItsMessage) {
    file("grille.csv", "fam;nom;ref;des;taux;montant;x\nH2;Hanches;PTH-01;tige;12,5;;x\nV1;Vis;R-1;vis;;9;x\n");
    ProgressRecord log;
    stepOne("grille.csv");
    EXPECT_EQ(log.windows(), QStringList{"Intégration du fichier 0..3/3"});
    log.clear();
    stepTwo();
    EXPECT_EQ(log.windows(), QStringList{"Génération de la grille des tarifs 0..3/3"});
    EXPECT_EQ(messages.texts(), (QStringList{"Intégration terminée, vous pouvez passer à la validation ",
                                             "Génération de la base de données terminée.. Vous pouvez contôler les tarifs \n\n"
                                             "Lignes écrites :\n  strgrille (grille.mdb) : 2\n\nLignes ignorées (1) :\n  "
                                             "Ligne 1 du fichier intégré : ligne de titres passée « fam;nom;ref;des;taux;montant;x »"}));
    EXPECT_TRUE(log.behind().isEmpty());
    EXPECT_EQ(inst.open("grille.mdb").scalar("select count(*) from strgrille").toInt(), 2);  // the header passed over
}

}  // namespace
