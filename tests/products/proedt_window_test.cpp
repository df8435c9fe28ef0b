// The product selection window driven as a user does: criteria typed and picked, the
// validation over the product database of the master or of a zone and the archive, the work
// copy and the counts, the depot correction.
#include "tests/products/proedt_fixture.h"

#include <QDir>

#include "platform/ui/progress.h"
#include "products/proedt_query.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using kv::test::click;
using kv::test::find;
using kv::test::type_into;

namespace kv::test::proedt {
namespace {

class ProductSelectionWindow : public ProedtFixture {
protected:
    QString trproMessage() const {
        // The user folder named from the installation folder on, with its trailing separator.
        return QStringLiteral("le fichier TRIPRO a été créé dans la base TRI.MDB sous ") +
               kv::test::from_installation(gv().chemin_user) + "/";
    }
    QStringList workNumbers() const {
        QStringList out;
        db::Recordset rs = tri().openRecordset(QStringLiteral("select imm_art from tripro order by rowid"));
        for (; !rs.eof(); rs.moveNext()) out << rs.text(QStringLiteral("imm_art"));
        return out;
    }
};

// Every common field of each work row equals the field of the unit it copies, in the product
// database or in the archive; the archived units come after the current ones.
TEST_F(ProductSelectionWindow, ReferenceSelectionCopiesCurrentThenArchivedUnits) {
    open();
    click(w, "Option2_0");
    type_into(w, "txtref", "han-cup-52");
    EXPECT_EQ(find<QLineEdit>(w, "txtref")->text(), "HAN-CUP-52");
    click(w, "Cmdvalide");
    EXPECT_EQ(messages_->texts(), QStringList{trproMessage()});
    EXPECT_EQ(label("Label17"), "Nbre sélection : 5");
    EXPECT_FALSE(shown("Frame0"));
    EXPECT_TRUE(shown("Frame20"));
    EXPECT_TRUE(shown("DBGrid2"));
    EXPECT_EQ(workRows(), 5);
    // The TRI.MDB the message names holds the selection too, for use once the program is closed.
    {
        const db::Database users = db::Database::open(QDir(gv().chemin_user).filePath(QStringLiteral("tri.mdb")));
        QStringList own;
        db::Recordset rs = users.openRecordset(QStringLiteral("select imm_art from tripro order by rowid"));
        for (; !rs.eof(); rs.moveNext()) own << rs.text(QStringLiteral("imm_art"));
        EXPECT_EQ(own, workNumbers());
    }

    const db::Database m = mondrel();
    const db::Database h = archive();
    const db::Database t = tri();
    db::Recordset rs = t.openRecordset(QStringLiteral("select * from tripro order by rowid"));
    int row = 0;
    for (; !rs.eof(); rs.moveNext(), ++row) {
        const QString imm = rs.text(QStringLiteral("imm_art"));
        const db::Database& source = row < 3 ? m : h;
        db::Recordset u = source.openRecordset(QStringLiteral("select * from strproduit where imm_art = ?"), {imm});
        ASSERT_FALSE(u.eof()) << imm.toStdString();
        for (const QString& f : rs.fieldNames()) {
            if (f == QLatin1String("e_llpp") || f == QLatin1String("pro_ean") || f == QLatin1String("pro_ang")) {
                EXPECT_TRUE(rs.value(f).isNull()) << f.toStdString();  // company QX
                continue;
            }
            EXPECT_EQ(rs.value(f), u.value(f)) << f.toStdString() << " of " << imm.toStdString();
        }
    }
    EXPECT_EQ(row, 5);
    // Per depot (the preset sort): the archived lot first, then the unsold and the sold unit.
    EXPECT_EQ(counts(), (QStringList{"001:HAN-CUP-52/ARCH/N/2", "001:HAN-CUP-52/L23A/N/2", "001:HAN-CUP-52/L23A/O/1"}));
    EXPECT_EQ(find<kv::ui::DataGrid>(w, "DBGrid2")->rowCountShown(), 3);
}

TEST_F(ProductSelectionWindow, SecondValidationReplacesTheWorkCopyAndTheCounts) {
    open();
    click(w, "Option4_2");
    type_into(w, "txtlotart", "L23A");
    click(w, "Option12_0");
    click(w, "Cmdvalide");
    EXPECT_EQ(counts(), (QStringList{"HAN-CUP-52/L23A/N/2", "HAN-CUP-52/L23A/O/1"}));
    // Back to the criteria through the grid, the command bar kept.
    find<kv::ui::DataGrid>(w, "DBGrid2")->activateRow(0);
    EXPECT_TRUE(shown("Frame0"));
    EXPECT_TRUE(shown("Frame20"));
    type_into(w, "txtlotart", "L54");
    click(w, "Cmdvalide");
    EXPECT_EQ(counts(), QStringList{"HAN-CUP-54/L54/N/1"});
    EXPECT_EQ(workRows(), 1);
}

// Return in the lot box validates the selection, as its button does.
TEST_F(ProductSelectionWindow, ReturnInTheLotValidatesTheSelection) {
    open();
    click(w, "Option4_2");
    click(w, "Option12_0");
    auto* lot = find<QLineEdit>(w, "txtlotart");
    focus_on(lot);
    QTest::keyClicks(lot, "L54");
    press_key(lot, Qt::Key_Return);
    settle();
    EXPECT_EQ(counts(), QStringList{"HAN-CUP-54/L54/N/1"});
}

TEST_F(ProductSelectionWindow, DocumentNumberPatientAndYear) {
    open();
    type_into(w, "txtnumvtef", "777");
    EXPECT_EQ(find<QLineEdit>(w, "txtnumvtef")->text(), "000777");
    type_into(w, "txtdatf", "2024");
    type_into(w, "txtregpat", "ab");  // the patient "ABCD", whatever the case typed
    click(w, "Cmdvalide");
    EXPECT_EQ(workNumbers(), QStringList{mainUnits.front()});
    // An emptied year box stays empty and selects nothing more narrowly.
    find<kv::ui::DataGrid>(w, "DBGrid2")->activateRow(0);
    type_into(w, "txtnumvtef", "");
    type_into(w, "txtregpat", "");
    type_into(w, "txtdatf", "");
    EXPECT_EQ(find<QLineEdit>(w, "txtdatf")->text(), "");
    click(w, "Cmdvalide");
    EXPECT_EQ(workRows(), 8);
    EXPECT_EQ(label("Label17"), "Nbre sélection : 8");
}

TEST_F(ProductSelectionWindow, ExpiryLimitAndItsPreset) {
    open();
    // Entering the empty box shows the far-future preset; leaving it so sets no limit.
    kv::test::enter_and_leave(w, "mskdatper");
    EXPECT_EQ(find<QLineEdit>(w, "mskdatper")->text(), "00/2999");
    click(w, "Cmdvalide");
    EXPECT_EQ(workRows(), 8);  // the unit without expiry included
    find<kv::ui::DataGrid>(w, "DBGrid2")->activateRow(0);
    type_into(w, "mskdatper", "1/2021");
    EXPECT_EQ(find<QLineEdit>(w, "mskdatper")->text(), "01/2021");
    messages_->clear();
    click(w, "Cmdvalide");
    EXPECT_EQ(workRows(), 2);  // the archived units of January 2019
    find<kv::ui::DataGrid>(w, "DBGrid2")->activateRow(0);
    type_into(w, "mskdatper", "05/2021");
    click(w, "Cmdvalide");
    EXPECT_EQ(workRows(), 7);  // May 2021 included, no expiry excluded
    find<kv::ui::DataGrid>(w, "DBGrid2")->activateRow(0);
    messages_->clear();
    type_into(w, "mskdatper", "13/2021");
    EXPECT_EQ(messages_->last(), "date péremption incorrecte");
}

TEST_F(ProductSelectionWindow, ReminderQuestionForJx) {
    company("JX", "SOCIETE JX");
    mondrel().execute(QStringLiteral("update strproduit set dat_rel = '20200101' where lot_art = 'G1'"));
    mondrel().execute(QStringLiteral("update strproduit set dat_rel = '00000000' where lot_art <> 'G1'"));
    open();
    type_into(w, "mskdatper", "05/2021");
    messages_->answer(kv::ui::Answer::No);
    click(w, "Cmdvalide");
    EXPECT_EQ(messages_->texts().front(), "Voulez-vous que l'on sélectionne ceux qui ont été déjà relancés ? ");
    // The archived units were never reminded either (their dat_rel is empty: not "00000000").
    EXPECT_EQ(workRows(), 3);
}

TEST_F(ProductSelectionWindow, NoUnitKeepsTheCriteria) {
    open();
    click(w, "Option2_0");
    type_into(w, "txtref", "NOPE");
    click(w, "Cmdvalide");
    EXPECT_EQ(messages_->texts(), QStringList{"Aucun produit correspondant à ce critère"});
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(shown("Frame0"));
    EXPECT_EQ(find<QLineEdit>(w, "txtref")->text(), "NOPE");
}

TEST_F(ProductSelectionWindow, ZoneUserSeesOnlyItsZone) {
    // Archived beside the main depot's two: a unit of the zone's client depot 101, one of the
    // other zone's depot 201, one of the depot 102 of a client without zone.
    const db::Database m = mondrel();
    m.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('D', '102', 'DEPOT CHU')"));
    m.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_dep, clt_zone) values "
                             "('000102', 'CHU', '102', '000')"));
    const QStringList kodArchived = enter(QStringLiteral("HAN-CUP-52"), QStringLiteral("COTYLE HA D52"), 1,
                                          QStringLiteral("101"), QStringLiteral("ARK"));
    enter(QStringLiteral("HAN-CUP-52"), QStringLiteral("COTYLE HA D52"), 1, QStringLiteral("201"), QStringLiteral("ARP"));
    enter(QStringLiteral("HAN-CUP-52"), QStringLiteral("COTYLE HA D52"), 1, QStringLiteral("102"), QStringLiteral("ARZ"));
    for (const auto& [file, lot] : {std::pair{QStringLiteral("produit_KOD.mdb"), QStringLiteral("ARK")},
                                    std::pair{QStringLiteral("produit_PEV.mdb"), QStringLiteral("ARP")},
                                    std::pair{QStringLiteral("mondrel.mdb"), QStringLiteral("ARZ")}})
        data::move_units(m, QDir(inst_->data()).filePath(file), archive().path(), {{QStringLiteral("lot_art"), lot}});
    ASSERT_EQ(archive().scalar(QStringLiteral("select count(*) from strproduit")).toInt(), 5);

    inst_->signIn(QStringLiteral("zkod"));
    open();
    auto* zones = find<QComboBox>(w, "Combo2");
    ASSERT_EQ(zones->count(), 1);
    EXPECT_EQ(zones->itemText(0), "KOD # ZONE KOD");
    EXPECT_EQ(find<QLineEdit>(w, "txtnumzone")->text(), "KOD");
    // No depot: the zone database (the main depot's units are not part of it) and the zone's
    // own archived units, none of another zone's depot nor of the main depot.
    click(w, "Cmdvalide");
    EXPECT_EQ(label("Label17"), "Nbre sélection : 3");
    const QStringList kodAndArchive = kodUnits + kodArchived;
    EXPECT_EQ(workNumbers(), kodAndArchive);
    find<kv::ui::DataGrid>(w, "DBGrid2")->activateRow(0);

    // Another zone's depot is refused before any query; the work copy stays as it was.
    messages_->clear();
    type_into(w, "txtnumdep", "201");
    click(w, "Cmdvalide");
    ASSERT_EQ(messages_->texts().size(), 1);
    EXPECT_TRUE(messages_->last().contains("zone KOD")) << messages_->last().toStdString();
    EXPECT_EQ(workNumbers(), kodAndArchive);
    EXPECT_TRUE(shown("Frame0"));

    // Its own zone's depot.
    messages_->clear();
    type_into(w, "txtnumdep", "101");
    click(w, "Cmdvalide");
    EXPECT_EQ(messages_->texts(), (QStringList{"la recherche du dépôt 101 se fera uniquement sur le stock de la zone KOD",
                                               trproMessage()}));
    EXPECT_EQ(workNumbers(), kodAndArchive);

    // A user of every zone reads the whole archive with the zone he chose (PEV's one unit).
    delete w.data();
    messages_->clear();
    inst_->signIn(QStringLiteral("zall"));
    open();
    ASSERT_EQ(find<QLineEdit>(w, "txtnumzone")->text(), "PEV");
    click(w, "Cmdvalide");
    EXPECT_EQ(label("Label17"), "Nbre sélection : 6");
}

TEST_F(ProductSelectionWindow, DepotDrivesTheZoneForAnUnrestrictedZoneUser) {
    inst_->signIn(QStringLiteral("zall"));
    open();
    EXPECT_EQ(find<QComboBox>(w, "Combo2")->count(), 2);
    EXPECT_EQ(find<QComboBox>(w, "Combo2")->currentText(), "PEV # ZONE PEV");
    type_into(w, "txtnumdep", "101");
    click(w, "Cmdvalide");
    EXPECT_EQ(messages_->texts().front(), "la recherche du dépôt 101 se fera uniquement sur le stock de la zone KOD");
    EXPECT_EQ(find<QLineEdit>(w, "txtnumzone")->text(), "KOD");
    EXPECT_EQ(workNumbers(), kodUnits);
    find<kv::ui::DataGrid>(w, "DBGrid2")->activateRow(0);
    // The main depot reads the master database; an empty depot box is refused and set to it.
    messages_->clear();
    type_into(w, "txtnumdep", "");
    EXPECT_EQ(messages_->texts(), QStringList{"le n° dépôt est obligatoire"});
    EXPECT_EQ(find<QLineEdit>(w, "txtnumdep")->text(), "001");
    click(w, "Cmdvalide");
    EXPECT_EQ(workRows(), 8);
}

TEST_F(ProductSelectionWindow, DepotCheckAndPickers) {
    open();
    type_into(w, "txtnumdep", "999");
    EXPECT_EQ(label("lblnumdep"), "Ce dépôt 999 n'existe pas");
    EXPECT_EQ(find<QLineEdit>(w, "txtnumdep")->text(), "");
    EXPECT_TRUE(messages_->texts().isEmpty());

    click(w, "cmdnumdep");
    auto* depots = find<kv::ui::DataGrid>(w, "DBGrid3");
    EXPECT_TRUE(depots->isVisible());
    EXPECT_FALSE(shown("Frame0"));
    depots->clickHeader(1);
    EXPECT_EQ(depots->valueAt(0, "num_par").toString(), "201");  // "DEPOT CLINIQUE DES PINS" first
    depots->clickHeader(0);
    EXPECT_EQ(depots->valueAt(0, "num_par").toString(), "001");
    depots->activateRow(1);
    EXPECT_EQ(find<QLineEdit>(w, "txtnumdep")->text(), "101");
    EXPECT_EQ(label("lblnumdep"), "DEPOT CLINIQUE DU PARC");
    EXPECT_TRUE(shown("Frame0"));

    // The range picker for the first reference fills that box alone.
    click(w, "Option2_1");
    click(w, "cmddebref");
    find<kv::ui::DataGrid>(w, "DBGrid1")->activateRow(2);
    EXPECT_EQ(find<QLineEdit>(w, "txtdebref")->text(), "HAN-CUP-54");
    EXPECT_EQ(find<QLineEdit>(w, "txtfinref")->text(), "");
    EXPECT_EQ(find<QLineEdit>(w, "txtref")->text(), "");
    click(w, "Option2_2");
    EXPECT_EQ(find<QLineEdit>(w, "txtdebref")->text(), "");

    auto* lots = find<QComboBox>(w, "Combo1");
    EXPECT_EQ(lots->itemText(0), "000 # Faire votre choix");
    EXPECT_EQ(lots->itemText(1), "LIB # LOTS LIBERES");
}

TEST_F(ProductSelectionWindow, JxWorkCopyCarriesTheLppLabel) {
    company("JX", "SOCIETE JX");
    mondrel().execute(QStringLiteral("insert into strlpp (lpp_code, lpp_lib) values ('3102170', 'COTYLE PRIMAIRE')"));
    mondrel().execute(QStringLiteral("update strproduit set pro_lpp = 'NOLPP' where lot_art = 'G1'"));
    open();
    click(w, "Cmdvalide");
    const db::Database t = tri();
    EXPECT_EQ(t.scalar(QStringLiteral("select count(*) from tripro where e_llpp = 'COTYLE PRIMAIRE'")).toInt(), 6);
    EXPECT_EQ(t.scalar(QStringLiteral("select count(*) from tripro where e_llpp = ''")).toInt(), 2);
}

TEST_F(ProductSelectionWindow, DepotCorrectionForZj) {
    company("ZJ", "SOCIETE ZJ");
    const db::Database m = mondrel();
    // Units on the transfer note 000052 (as its commit leaves them), one of them archived.
    m.execute(QStringLiteral("update strproduit set num_vte = '000052', clt_vte = '000101' where lot_art = 'G1'"));
    archive().execute(QStringLiteral("update strproduit set num_vte = '000052', clt_vte = '000101'"));
    open();
    EXPECT_FALSE(find<QWidget>(w, "cmdzj")->isVisibleTo(w));
    type_into(w, "txtnumvteb", "52");
    click(w, "Cmdvalide");
    EXPECT_EQ(workRows(), 4);
    ASSERT_TRUE(shown("cmdzj"));
    click(w, "cmdzj");
    EXPECT_FALSE(shown("cmdzj"));
    EXPECT_EQ(m.scalar(QStringLiteral("select count(*) from strproduit where num_dep = '900'")).toInt(), 2);
    EXPECT_EQ(archive().scalar(QStringLiteral("select count(*) from strproduit where num_dep = '900'")).toInt(), 0);
    // The work copy keeps the depots of before.
    EXPECT_EQ(tri().scalar(QStringLiteral("select count(*) from tripro where num_dep = '900'")).toInt(), 0);
    // Another criterion before the transfer note: not offered.
    find<kv::ui::DataGrid>(w, "DBGrid2")->activateRow(0);
    click(w, "Option3_1");
    click(w, "Cmdvalide");
    EXPECT_EQ(workRows(), 4);
    EXPECT_FALSE(shown("cmdzj"));
}

// Between the selection and the correction another desk moves a selected unit away and a new
// unit is entered, taking its row: the correction moves the selected units that are still
// there, by their key, and never the new one.
TEST_F(ProductSelectionWindow, DepotCorrectionMovesOnlyTheSelectedUnitsByTheirKey) {
    company("ZJ", "SOCIETE ZJ");
    const db::Database m = mondrel();
    const QStringList last = enter(QStringLiteral("GEN-ROT-35"), QStringLiteral("ROTULE 35"), 1, QStringLiteral("001"),
                                   QStringLiteral("G9"), QStringLiteral("05/2021"));
    m.execute(QStringLiteral("update strproduit set num_vte = '000052', clt_vte = '000101' where lot_art in ('G1', 'G9')"));
    const qint64 row = m.scalar(QStringLiteral("select rowid from strproduit where imm_art = ?"), {last.front()}).toLongLong();
    open();
    type_into(w, "txtnumvteb", "52");
    click(w, "Cmdvalide");
    ASSERT_TRUE(shown("cmdzj"));

    data::move_units(m, m.path(), zone(QStringLiteral("KOD")).path(), {{QStringLiteral("imm_art"), last.front()}});
    const QStringList entered = enter(QStringLiteral("GEN-ROT-35"), QStringLiteral("ROTULE 35"), 1, QStringLiteral("001"),
                                      QStringLiteral("G8"), QStringLiteral("05/2021"));
    ASSERT_EQ(m.scalar(QStringLiteral("select rowid from strproduit where imm_art = ?"), {entered.front()}).toLongLong(), row)
        << "the new unit takes the row of the unit moved away";

    click(w, "cmdzj");
    QStringList moved;
    for (db::Recordset rs = m.openRecordset(QStringLiteral("select lot_art from strproduit where num_dep = '900' order by rowid"));
         !rs.eof(); rs.moveNext())
        moved << rs.text(QStringLiteral("lot_art"));
    EXPECT_EQ(moved, (QStringList{"G1", "G1"}));
    EXPECT_EQ(m.scalar(QStringLiteral("select num_dep from strproduit where imm_art = ?"), {entered.front()}).toString(), "001");
    EXPECT_EQ(zone(QStringLiteral("KOD")).scalar(QStringLiteral("select num_dep from strproduit where imm_art = ?"),
                                                 {last.front()}).toString(),
              "001");
}

TEST_F(ProductSelectionWindow, CancelClosesWithoutQuery) {
    open();
    click(w, "Cmdannule");
    settle();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(workRows(), 0);
}

}  // namespace
}  // namespace kv::test::proedt

namespace kv::test::proedt {
namespace {

// The work copy reads the product files in slices, each its own short read: between two
// slices another desk saves into the main database at once (it does not wait at all), and the
// work copy still holds the selection in its order, the archived units after the current ones.
TEST_F(ProedtFixture, WorkCopyLetsAnotherDeskSaveBetweenItsSlices) {
    const QStringList many = enter(QStringLiteral("HAN-CUP-52"), QStringLiteral("COTYLE HA D52"), 600,
                                   QStringLiteral("001"), QStringLiteral("L23B"));
    products::ProductCriteria c;
    c.ref = QStringLiteral("HAN-CUP-52");
    c.byReference = true;
    const products::ProductSelection s = products::build_product_selection(c);
    const int selected = products::count_selected(mondrel(), s) + products::count_selected(archive(), s);
    ASSERT_EQ(selected, 605);

    // Another desk: a connection of its own that never waits for a lock.
    QSqlDatabase desk = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other_desk"));
    desk.setDatabaseName(mondrel().path());
    desk.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    ASSERT_TRUE(desk.open());
    int slices = 0, saved = 0;
    QStringList refused;
    ui::set_progress_observer([&](const QString& title, int done, int) {
        if (title != QStringLiteral("Copie des produits sélectionnés") || done == 0) return;
        ++slices;
        QSqlQuery q(desk);
        const bool ok = q.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
                        q.exec(QStringLiteral("update strproduit set dat_rel = '%1' where imm_art = '%2'")
                                   .arg(QString::number(20160400 + slices), many.front())) &&
                        q.exec(QStringLiteral("COMMIT"));
        if (ok) ++saved;
        else {
            refused << q.lastError().text();
            q.exec(QStringLiteral("ROLLBACK"));
        }
    });
    const db::Database work = tri();
    const int written = products::copy_selected_units(work, mondrel().path(), archive().path(), mondrel().path(), s,
                                                      QStringLiteral("QX"), nullptr, 100);
    ui::set_progress_observer({});
    desk.close();
    desk = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other_desk"));

    EXPECT_GE(slices, 7);  // six slices or more of the main database, one of the archive
    EXPECT_EQ(saved, slices);
    EXPECT_EQ(refused, QStringList{});
    EXPECT_EQ(mondrel().scalar("select dat_rel from strproduit where imm_art = ?", {many.front()}).toString(),
              QString::number(20160400 + slices));
    EXPECT_EQ(written, selected);
    // The selection's order (reference, year, number) in each file, the current units first.
    QStringList expected;
    for (const db::Database& d : {mondrel(), archive()}) {
        db::Recordset rs = d.openRecordset(
            QStringLiteral("select imm_art from strproduit where %1 order by %2").arg(s.where, s.orderBy), s.params);
        for (; !rs.eof(); rs.moveNext()) expected << rs.text(QStringLiteral("imm_art"));
    }
    QStringList copied;
    db::Recordset rs = work.openRecordset(QStringLiteral("select imm_art from tripro order by rowid"));
    for (; !rs.eof(); rs.moveNext()) copied << rs.text(QStringLiteral("imm_art"));
    EXPECT_EQ(copied, expected);
    EXPECT_FALSE(work.scalar("select 1 from temp.sqlite_master where name = 'kv_tripro_new'").isValid());
}

// The window at the smallest screen it is used on: the criteria, the result grid and the
// command bar all within 1366 x 768.
TEST_F(ProedtFixture, FitsTheSmallestScreen) {
    open();
    settle();
    EXPECT_LE(w->frameGeometry().width(), 1366);
    EXPECT_LE(w->frameGeometry().height(), 768);
    const QSize size = w->size();
    if (qEnvironmentVariableIsSet("KV_SHOT")) w->grab().save(qEnvironmentVariable("KV_SHOT") + ".criteria.png");
    click(w, "Cmdvalide");
    settle();
    EXPECT_EQ(w->size(), size);
    if (qEnvironmentVariableIsSet("KV_SHOT")) w->grab().save(qEnvironmentVariable("KV_SHOT"));
}

}  // namespace
}  // namespace kv::test::proedt

namespace kv::test::proedt {
namespace {

TEST_F(ProedtFixture, MissingArchiveIsReportedAndTheListsStayEmpty) {
    QFile::remove(QDir(inst_->data()).filePath(QStringLiteral("historic.mdb")));
    open();
    ASSERT_EQ(messages_->texts().size(), 1);
    EXPECT_TRUE(messages_->last().startsWith("L'erreur suivante s'est produite:"));
    EXPECT_EQ(find<QComboBox>(w, "Combo1")->count(), 0);
}

TEST_F(ProedtFixture, CodePickersAndTheirOptions) {
    open();
    click(w, "Option7_0");
    click(w, "Cmdtips");
    EXPECT_TRUE(shown("DBGrid5"));
    EXPECT_FALSE(shown("Frame0"));
    mondrel().execute(QStringLiteral("insert into strpartips (cod_tips, lib_tips) values ('3102170', 'COTYLE')"));
    click(w, "Cmdtips");
    find<kv::ui::DataGrid>(w, "DBGrid5")->activateRow(0);
    EXPECT_EQ(find<QLineEdit>(w, "Txttip")->text(), "3102170");
    EXPECT_EQ(label("Label23"), "COTYLE");
    // Choosing one LPP code empties the TIPS code and its label.
    click(w, "Option7_2");
    EXPECT_EQ(find<QLineEdit>(w, "Txttip")->text(), "");
    EXPECT_EQ(label("Label23"), "");
    // The LPP grid takes a new code through its empty last line.
    click(w, "cmdlpp");
    auto* lpp = find<kv::ui::DataGrid>(w, "DBGrid9");
    lpp->editCell(lpp->rowCountShown(), "lpp_code", "3102170");
    EXPECT_EQ(mondrel().scalar(QStringLiteral("select count(*) from strlpp where lpp_code = '3102170'")).toInt(), 1);
    // A stored row is not changed through it.
    lpp->editCell(0, "lpp_lib", "COTYLE PRIMAIRE");
    EXPECT_TRUE(mondrel().scalar(QStringLiteral("select lpp_lib from strlpp where lpp_code = '3102170'")).isNull());
}

}  // namespace
}  // namespace kv::test::proedt
