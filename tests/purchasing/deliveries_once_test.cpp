// A supplier delivery counts once: a delivery note integrated once per order, a supplier
// registration number once per supplier, a file that no stop leaves ready for a second run;
// what the order cannot take and prices of 0 said before anything is written; negative prices
// refused; files of the Windows code page or UTF-8; a file larger than a month's numbers.
#include "purchasing/gesfouliv_import.h"
#include "tests/purchasing/delivery_file_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>

namespace kv::test::deliveries {
namespace {

using DeliveryOnce = DeliveryFileTest;

TEST_F(DeliveryOnce, TwoFilesOfOneNoteGiveTheirUnitsOnce) {
    mondrel.execute("update strarticle set art_cdef = 6 where art_ref = 'F200'");
    order("000610", {{"F200", 4}});
    order("000611", {{"F200", 2}});
    writeFile("000050", unitLine("S1", "F200") + unitLine("S2", "F200"));
    readFile("610", "50");
    integrate();
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(units("F200").size(), 2);
    EXPECT_DOUBLE_EQ(line("000610", "001", "fac_qrel").toDouble(), 2);
    EXPECT_DOUBLE_EQ(article("F200", "art_cdef").toDouble(), 4);  // two received of the six on order

    // The same note again in another file: refused whole, the file left as it is.
    const QString second = writeFile("000051", unitLine("S3", "F200") + unitLine("S4", "F200"));
    readFile("610", "51");
    integrate();
    EXPECT_EQ(messages->last(),
              "Le bon de livraison BLF de ce fournisseur est déjà intégré pour la commande 000610 : rien n'a été intégré.");
    EXPECT_TRUE(lw.isNull());
    EXPECT_EQ(units("F200").size(), 2);
    EXPECT_DOUBLE_EQ(line("000610", "001", "fac_qrel").toDouble(), 2);
    EXPECT_DOUBLE_EQ(article("F200", "art_stk").toDouble(), 2);
    EXPECT_DOUBLE_EQ(article("F200", "art_cdef").toDouble(), 4);
    EXPECT_TRUE(QFileInfo::exists(second));

    // The supplier's note of the same number for another order is another delivery.
    messages->clear();
    readFile("611", "51");
    integrate();
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(units("F200").size(), 4);
    EXPECT_DOUBLE_EQ(line("000611", "001", "fac_qrel").toDouble(), 0);
}

TEST_F(DeliveryOnce, AStopRightAfterTheCommitLeavesNothingToIntegrateTwice) {
    order("000620", {{"F200", 3}});
    const QString path = writeFile("000060", unitLine("K1", "F200") + unitLine("K2", "F200"));
    QProcess desk;
    desk.start(QCoreApplication::applicationDirPath() + "/kv_delivery_desk",
               {inst->data(), inst->users() + "admin/tri.mdb", path, "000620", "10/03/2024", "000001", "BLF",
                "15/03/2024"});
    ASSERT_TRUE(desk.waitForStarted());
    QByteArray printed;
    while (!printed.contains('\n') && desk.waitForReadyRead(60000)) printed += desk.readAllStandardOutput();
    ASSERT_EQ(printed.trimmed(), "integre 2") << desk.readAllStandardError().toStdString();
    desk.kill();  // SIGKILL: committed, the file not yet removed
    desk.waitForFinished();
    EXPECT_EQ(units("F200").size(), 2);
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_TRUE(QFileInfo::exists(path + ".encours"));

    // Its number finds it under its work name: integrated again, it is refused.
    readFile("620", "60");
    EXPECT_EQ(ltext("txtfic"), path + ".encours");
    integrate();
    EXPECT_EQ(messages->last(),
              "Le bon de livraison BLF de ce fournisseur est déjà intégré pour la commande 000620 : rien n'a été intégré.");
    EXPECT_EQ(units("F200").size(), 2);
    EXPECT_DOUBLE_EQ(article("F200", "art_stk").toDouble(), 2);
    EXPECT_DOUBLE_EQ(line("000620", "001", "fac_qrel").toDouble(), 1);
    // Put back under its own name by the operator, it is refused all the same.
    ASSERT_TRUE(QFile::rename(path + ".encours", path));
    readFile("620", "60");
    integrate();
    EXPECT_TRUE(messages->last().startsWith("Le bon de livraison BLF de ce fournisseur est déjà intégré"));
    EXPECT_EQ(units("F200").size(), 2);
}

// Stops at random points of a run: never half a delivery, never a file left under its name
// once its units are written; the file is found again by its number and a second run ends
// the delivery, with its units once.
TEST_F(DeliveryOnce, StopsAnywhereInARunNeverCountADeliveryTwice) {
    order("000621", {{"F200", 200}});
    const QString desk = QCoreApplication::applicationDirPath() + "/kv_delivery_desk";
    const QString tri = inst->users() + "admin/tri.mdb";
    int stopped = 0;
    auto run = [&](const QString& path, const QString& note, int stopAfterMs) {
        QProcess p;
        p.start(desk, {inst->data(), tri, path, "000621", "10/03/2024", "000001", note, "15/03/2024"});
        EXPECT_TRUE(p.waitForStarted());
        if (stopAfterMs >= 0 && !p.waitForFinished(stopAfterMs)) {
            p.kill();
            p.waitForFinished();
            ++stopped;
            return;
        }
        p.write("\n");
        p.closeWriteChannel();
        p.waitForFinished(60000);
    };
    auto ofNote = [&](const QString& note) {
        return mondrel.scalar("select count(*) from strproduit where num_liv = ?", {note}).toInt();
    };
    // A whole run first, to know how long one takes on this machine.
    QElapsedTimer clock;
    clock.start();
    run(writeFile("000200", unitLine("Z0-1", "F200", "L", "10", "BLZ0") + unitLine("Z0-2", "F200", "L", "10", "BLZ0")),
        "BLZ0", -1);
    const int whole = static_cast<int>(clock.elapsed());
    ASSERT_EQ(ofNote("BLZ0"), 2);
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        const QString note = QStringLiteral("BLZ%1").arg(i);
        const QString number = QStringLiteral("%1").arg(200 + i, 6, 10, QLatin1Char('0'));
        const QString path = writeFile(number, unitLine(note + "-1", "F200", "L", "10", note) +
                                                   unitLine(note + "-2", "F200", "L", "10", note));
        run(path, note, static_cast<int>(QRandomGenerator::global()->bounded(qMax(2, whole))));
        const int written = ofNote(note);
        ASSERT_TRUE(written == 0 || written == 2) << written;
        if (written == 2) {
            EXPECT_FALSE(QFileInfo::exists(path));
        }
        const QString found = purchasing::delivery_file_path(folder, number);
        if (written == 0) {
            ASSERT_TRUE(QFileInfo::exists(found)) << found.toStdString();
        }
        if (QFileInfo::exists(found)) run(found, note, -1);  // the operator reads the number again
        EXPECT_EQ(ofNote(note), 2);
    }
    EXPECT_GT(stopped, 0);
    EXPECT_EQ(mondrel.scalar("select count(distinct fou_imm) from strproduit").toInt(), 18);
    EXPECT_EQ(unitCount(), 18);
    EXPECT_DOUBLE_EQ(line("000621", "001", "fac_qliv").toDouble(), 18);
}

TEST_F(DeliveryOnce, ASupplierNumberIsTakenOnceInTheFileAndInStock) {
    order("000630", {{"F200", 5}});
    writeFile("000069", unitLine("S2", "F200", "L1", "10", "BL-A"));
    readFile("630", "69");
    integrate();
    ASSERT_EQ(units("F200").size(), 1);
    // Another note brings S2 again (in stock for this supplier) and S1 twice.
    const QString path =
        writeFile("000070", unitLine("S1", "F200", "L1", "10", "BL-B") + unitLine("S2", "F200", "L1", "10", "BL-B") +
                                unitLine("s1", "F200", "L2", "10", "BL-B") + unitLine("S3", "F200", "L2", "10", "BL-B"));
    messages->clear();
    readFile("630", "70");
    integrate();
    ASSERT_EQ(messages->texts().size(), 1);
    const QString said = messages->last();
    EXPECT_TRUE(said.startsWith("2 produit(s) créé(s), 2 ligne(s) refusée(s)")) << said.toStdString();
    EXPECT_TRUE(said.contains("Immatriculation fournisseur S2 (référence F200) déjà en stock : produit non créé"));
    EXPECT_TRUE(said.contains("Immatriculation fournisseur s1 (référence F200) en double dans le fichier"));
    EXPECT_EQ(units("F200", "fou_imm"), (QStringList{"S2", "S1", "S3"}));
    EXPECT_DOUBLE_EQ(line("000630", "001", "fac_qrel").toDouble(), 2);
    EXPECT_DOUBLE_EQ(article("F200", "art_stk").toDouble(), 3);
    EXPECT_TRUE(QFileInfo::exists(path + ".refus"));
}

TEST_F(DeliveryOnce, RowsBeyondTheOrderAreSaidBeforeAnythingIsWritten) {
    mondrel.execute("update strarticle set art_cdef = 1 where art_ref = 'F200'");
    order("000650", {{"F200", 1}});
    const QString path = writeFile("000080", unitLine("S1", "F200") + unitLine("S2", "F200"));
    readFile("650", "80");
    messages->answer(ui::Answer::No);
    integrate();
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->last().startsWith("1 produit(s) du fichier au-delà du reliquat de la commande :\n"
                                            "Référence F200, immatriculation S2 : en sus de la commande"));
    EXPECT_TRUE(messages->last().endsWith("Qté livrée > Qté reliquat!! Etes-vous sûr de entrer cette quantité en stock ? "));
    EXPECT_EQ(unitCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(lw.isNull());
    // Yes: both units, one counted on the line; the quantity on order falls by that one.
    messages->answer(ui::Answer::Yes);
    click(lw, "Cmdint");
    settle();
    EXPECT_EQ(units("F200").size(), 2);
    EXPECT_DOUBLE_EQ(line("000650", "001", "fac_qrel").toDouble(), 0);
    EXPECT_DOUBLE_EQ(line("000650", "001", "fac_qliv").toDouble(), 1);
    EXPECT_DOUBLE_EQ(article("F200", "art_cdef").toDouble(), 0);
    EXPECT_FALSE(QFileInfo::exists(path));

    // An order for a client order takes no more than it ordered.
    order("000651", {{"F200", 1}}, "000777");
    const QString client = writeFile("000081", unitLine("S3", "F200") + unitLine("S4", "F200"));
    messages->clear();
    readFile("651", "81");
    integrate();
    ASSERT_EQ(messages->texts().size(), 2);
    EXPECT_TRUE(messages->texts().at(0).startsWith("Cette commande correspondant à celle d'un client, vous devez rentrer "
                                                   "les produits en sus par la gestion des stocks"));
    EXPECT_TRUE(messages->texts().at(1).contains("S4 : en sus de la commande, produit non créé"));
    EXPECT_EQ(units("F200", "fou_imm || tes_vte || num_vte").mid(2), QStringList{"S3A000777"});
    EXPECT_TRUE(QFileInfo::exists(client + ".refus"));
}

TEST_F(DeliveryOnce, AFreeFileUnitIsAskedAboutFirst) {
    order("000660", {{"F200", 2}});
    mondrel.execute("update strarticle set art_stk = 2, art_pam = 10, art_dpa = 10 where art_ref = 'F200'");
    const QString path = writeFile("000090", unitLine("S1", "F200", "L1", "0") + unitLine("S2", "F200", "L1", "20"));
    readFile("660", "90");
    messages->answer(ui::Answer::No);
    integrate();
    EXPECT_EQ(messages->last(), "1 produit(s) du fichier ont un prix d'achat de 0 : le dernier prix d'achat et le prix "
                                "moyen de leurs articles en tiendront compte. Continuer l'intégration ?");
    EXPECT_EQ(unitCount(), 0);
    EXPECT_DOUBLE_EQ(article("F200", "art_dpa").toDouble(), 10);
    EXPECT_TRUE(QFileInfo::exists(path));
    messages->answer(ui::Answer::Yes);
    click(lw, "Cmdint");
    EXPECT_EQ(units("F200", "pro_pac"), (QStringList{"0", "20"}));
    EXPECT_DOUBLE_EQ(article("F200", "art_pam").toDouble(), 10);  // (2 × 10 + 0) / 3 = 6.67, then (6.67 × 3 + 20) / 4
    EXPECT_DOUBLE_EQ(article("F200", "art_dpa").toDouble(), 20);
}

TEST_F(DeliveryOnce, ADeliveredLineRefusesANegativePriceAndAsksAboutAFreeOne) {
    order("000640", {{"U300", 2}});
    openDelivery();
    chooseAndValidate("640", "BL4", "15/03/2024");
    pickLine("U300");
    type_into(lw, "Txtpa", "-5");
    click(lw, "Cmdcrepro");
    EXPECT_EQ(messages->last(), "Prix d'achat incorrect");
    EXPECT_TRUE(lshown("Frame3"));
    messages->clear();
    type_into(lw, "Txtpa", "0");
    messages->answer(ui::Answer::No);
    click(lw, "Cmdcrepro");
    EXPECT_EQ(messages->texts(), QStringList{"Prix d'achat de 0 : le dernier prix d'achat et le prix moyen de l'article en "
                                             "tiendront compte. Continuer ?"});
    EXPECT_EQ(mondrel.scalar("select count(*) from strmvtstk").toInt(), 0);
    EXPECT_DOUBLE_EQ(article("U300", "art_pam").toDouble(), 2);
    EXPECT_DOUBLE_EQ(article("U300", "art_stk").toDouble(), 4);
    messages->answer(ui::Answer::Yes);
    click(lw, "Cmdcrepro");
    EXPECT_DOUBLE_EQ(article("U300", "art_stk").toDouble(), 6);
    EXPECT_DOUBLE_EQ(article("U300", "art_pam").toDouble(), 1.33);  // (4 × 2 + 2 × 0) / 6
    EXPECT_DOUBLE_EQ(article("U300", "art_dpa").toDouble(), 0);
    EXPECT_DOUBLE_EQ(article("U300", "art_cdef").toDouble(), 8);
}

TEST_F(DeliveryOnce, FilesOfTheWindowsCodePageOrOfUtf8KeepTheirCharacters) {
    struct Case {
        const char* what;
        QByteArray before, lot;
    };
    const Case cases[] = {
        {"Windows-1252", "", "L\x92\x8CIL \x80"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF", "L\xE2\x80\x99\xC5\x92IL \xE2\x82\xAC"},
        {"UTF-8 without a mark", "", "L\xE2\x80\x99\xC5\x92IL \xE2\x82\xAC"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString no = QStringLiteral("%1").arg(700 + n, 6, 10, QLatin1Char('0'));
        order(no, {{"F200", 1}});
        const QString number = QString::number(100 + n);
        QFile f(folder + "MVTBL000" + number + ".csv");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.before + kHeader + "W" + number.toLatin1() + ",,F200," + c.lot +
                ",,,2026/08,,BL,BLW,15/03/2024,C1,CLINIQUE,10,H\r\n");
        f.close();
        ++n;
        messages->clear();
        readFile(no, number);
        integrate();
        EXPECT_EQ(messages->texts(), QStringList{});
        EXPECT_EQ(mondrel.scalar("select lot_art from strproduit where num_cde = ?", {no}).toString(),
                  QString::fromUtf8("L’ŒIL €"));
    }
}

TEST_F(DeliveryOnce, AFileBeyondAMonthsNumbersIsRefusedWithItsCount) {
    order("000670", {{"F200", 5}});
    QByteArray body;
    body.reserve(20000 * 64);
    for (int i = 0; i < 20000; ++i) body += unitLine(QStringLiteral("N%1").arg(i), "F200");
    const QString path = writeFile("000095", body);
    readFile("670", "95");
    EXPECT_EQ(messages->texts(), QStringList{"Le fichier MVTBL000095.csv contient 20000 produits : un mois ne peut en "
                                             "recevoir que 9999. Rien n'a été intégré."});
    EXPECT_FALSE(lshown("DBGrid4"));
    click(lw, "Cmdint");  // nothing was read: nothing to integrate
    EXPECT_EQ(messages->last(), "Lire d'abord le fichier à intégrer");
    db::Database tri = kv::test::desk_work();
    EXPECT_EQ(tri.scalar("select count(*) from tripro").toInt(), 0);
    EXPECT_EQ(unitCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(path));
}

// The window closed for good while its own message box is open (the program ending): the
// handler stops with the box, and the box goes with its window.
TEST_F(DeliveryOnce, TheWindowDestroyedUnderItsMessageBoxStopsCleanly) {
    openDelivery();
    lw->activateWindow();
    settle();
    ui::MessageSeam* scripted = ui::set_message_seam(nullptr);  // the real message box
    QTimer::singleShot(300, [this] { delete lw.data(); });
    QTimer::singleShot(3000, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    type_into(lw, "txtnumliv", "BL1");
    click(lw, "cmdvalide");  // "Choisir d'abord la commande à livrer", then the focus would move
    ui::set_message_seam(scripted);
    EXPECT_TRUE(lw.isNull());
    EXPECT_EQ(cptfou.scalar("select count(*) from strbonliv").toInt(), 0);
}

}  // namespace
}  // namespace kv::test::deliveries
