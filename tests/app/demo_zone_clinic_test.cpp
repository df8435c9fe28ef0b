// The clinic of zone KOD of the demo company (CLINIQUE DU PARC, 000001, depot 101) seen from
// the main office: its placement confirmation entered from the menu by a user of the main
// files, in the files of its zone; the users who work across the zones reading it beside the
// main files' confirmations; and a recall of the reference finding its lot in the zone's file.
#include "app/demo.h"
#include "app/windows.h"
#include "master/QV_artges.h"
#include "platform/db/db.h"
#include "platform/ui/datagrid.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"
#include "tests/app/demo_suite.h"
#include "tests/support/support.h"
#include "tests/support/unit_census.h"

#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::test;
namespace db = kv::db;

namespace {

class DemoZoneClinic : public FreshDemo {
protected:
    QString data() const { return folder_ + QStringLiteral("/donnees/"); }
    db::Database open(const QString& file) const { return db::Database::open(QDir(data()).filePath(file)); }
    int count(const QString& file, const QString& sql) const { return open(file).scalar(sql).toInt(); }
    static QWidget* loaded(const char* name) { return kv::WindowRegistry::instance().loaded(QString::fromLatin1(name)); }
    // The rows of a grid, the fields joined by "|".
    static QStringList rows(QWidget* w, const QString& grid, const QStringList& fields) {
        QStringList out;
        auto* g = find<kv::ui::DataGrid>(w, grid);
        for (int r = 0; r < g->rowCountShown(); ++r) {
            QStringList cells;
            for (const QString& f : fields) cells << g->valueAt(r, f).toString().trimmed();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    static int rowOf(QWidget* w, const QString& grid, const QString& field, const QString& value,
                     const QString& field2 = {}, const QString& value2 = {}) {
        auto* g = find<kv::ui::DataGrid>(w, grid);
        for (int r = 0; r < g->rowCountShown(); ++r)
            if (g->valueAt(r, field).toString().trimmed() == value &&
                (field2.isEmpty() || g->valueAt(r, field2).toString().trimmed() == value2))
                return r;
        return -1;
    }

    // admin's confirmation of the client on `ref` (one unit of `lot`, from the clinic's depot or
    // made by the automatic stock entry), its line renewed; leaving the lines, "Oui" to the
    // automatic transfer note: the documents window, on its lines, or null.
    QWidget* transferNote(kv::shell::QV_menu& menu, const QString& client, const QString& ref, const QString& lot,
                          bool stockEntry) {
        sign_in_at(&menu, QStringLiteral("admin"), QStringLiteral("adm2026"));
        trigger(&menu, QStringLiteral("mnu_clt_con"));
        settle();
        QWidget* w = loaded("QV_gespose");
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        const QString day = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        click(w, QStringLiteral("cmdajout"));
        type_into(w, QStringLiteral("Txtclt"), client);
        type_into(w, QStringLiteral("txtpat"), QStringLiteral("ROUSSEL PAUL"));
        type_into(w, QStringLiteral("Mskint"), day);
        type_into(w, QStringLiteral("mskliv"), day);
        click(w, QStringLiteral("cmdvalide"));
        click(w, QStringLiteral("Cmdajoutlig"));
        if (stockEntry) {
            messages_.answer(kv::ui::Answer::Yes);  // the automatic stock entry
            type_into(w, QStringLiteral("txtref"), ref);
            EXPECT_TRUE(find<QWidget>(w, QStringLiteral("Frame5"))->isVisible()) << messages_.texts().join(" | ").toStdString();
            type_into(w, QStringLiteral("stk_lot"), lot);
            type_into(w, QStringLiteral("txtdperstk"), QStringLiteral("1/2029"));
            type_into(w, QStringLiteral("stk_qte"), QStringLiteral("1"));
            click(w, QStringLiteral("cmdval_stk"));
        } else {
            type_into(w, QStringLiteral("txtref"), ref);
        }
        const int group = rowOf(w, QStringLiteral("DBGrid11"), QStringLiteral("lot_tri"), lot);
        EXPECT_GE(group, 0) << messages_.texts().join(" | ").toStdString();
        if (group < 0) return nullptr;
        find<kv::ui::DataGrid>(w, QStringLiteral("DBGrid11"))->activateRow(group);
        type_into(w, QStringLiteral("txtqte"), QStringLiteral("1"));
        click(w, QStringLiteral("Option1_0"));  // "Renouvellement" Oui
        click(w, QStringLiteral("cmdValidlig"));
        messages_.clear();
        messages_.answer(kv::ui::Answer::Yes);
        click(w, QStringLiteral("Cmdquitlig"));
        settle();
        EXPECT_TRUE(messages_.texts().contains(QStringLiteral("Voulez-vous faire un Bon de Transfert automatique ? ")))
            << messages_.texts().join(" | ").toStdString();
        QWidget* docs = loaded("QV_facges");
        EXPECT_NE(docs, nullptr);
        if (!docs || !docs->isVisible()) return nullptr;
        click(docs, QStringLiteral("Option100_1"));  // "Lignes"
        settle();
        return docs;
    }
};

// admin and claire, from the menu: choosing the clinic tells once that the entry works in the
// files of zone KOD; the confirmation takes the zone's next number, stands in cdekstr_KOD.mdb
// and consumes the clinic's unit left in its depot in produit_KOD.mdb (a cup of lot L23A0459,
// then an insert of lot P4410-2). Nothing is created or changed in the main files.
TEST_F(DemoZoneClinic, AUserOfTheMainFilesEntersTheClinicsConfirmationFromTheMenuInItsZone) {
    struct Case {
        QString login, password, ref, lot;
    } cases[] = {{QStringLiteral("admin"), QStringLiteral("adm2026"), QStringLiteral("HAN-CUP-52"), QStringLiteral("L23A0459")},
                 {QStringLiteral("claire"), QStringLiteral("claire26"), QStringLiteral("HAN-INS-32"), QStringLiteral("P4410-2")}};
    for (const auto& [login, password, ref, lotCode] : cases) {
        SCOPED_TRACE(login.toStdString());
        const UnitCensus before = unit_census(data());
        const int mainConfirmations = count(QStringLiteral("cdekstr.mdb"), QStringLiteral("select count(*) from strcdee"));
        const int mainPlaced =
            count(QStringLiteral("mondrel.mdb"), QStringLiteral("select count(*) from strproduit where tes_vte = 'L'"));
        const int zoneConfirmations =
            count(QStringLiteral("cdekstr_KOD.mdb"), QStringLiteral("select count(*) from strcdee"));
        const QString next = QString::number(
            open(QStringLiteral("cdekstr_KOD.mdb")).scalar(QStringLiteral("select max(fac_no) from strcdee")).toInt() + 1);
        {
            kv::shell::QV_menu menu(folder_);
            sign_in_at(&menu, login, password);
            ASSERT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join(" | ").toStdString();
            trigger(&menu, QStringLiteral("mnu_clt_con"));
            settle();
            QWidget* w = loaded("QV_gespose");
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(w->isVisible());
            EXPECT_EQ(loaded("QV_affipose"), nullptr);
            const QString day = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
            click(w, QStringLiteral("cmdajout"));
            type_into(w, QStringLiteral("Txtclt"), QStringLiteral("000001"));
            EXPECT_EQ(messages_.texts(),
                      QStringList{QStringLiteral("Le client 000001 (CLINIQUE DU PARC) est un client de la zone KOD : ses "
                                                 "produits en dépôt sont dans produit_KOD.mdb. Sa confirmation de pose se "
                                                 "saisit dans les fichiers de la zone KOD : la saisie se fait dans "
                                                 "cdekstr_KOD.mdb et produit_KOD.mdb.")});
            EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("txtdep"))->text(), QStringLiteral("101"));
            type_into(w, QStringLiteral("txtpat"), QStringLiteral("LEFEVRE MARC"));
            type_into(w, QStringLiteral("Mskint"), day);
            type_into(w, QStringLiteral("mskliv"), day);
            click(w, QStringLiteral("cmdvalide"));
            EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("txtno"))->text(), next);
            click(w, QStringLiteral("Cmdajoutlig"));
            type_into(w, QStringLiteral("txtref"), ref);
            const int group = rowOf(w, QStringLiteral("DBGrid11"), QStringLiteral("lot_tri"), lotCode);
            ASSERT_GE(group, 0) << messages_.texts().join(" | ").toStdString();
            find<kv::ui::DataGrid>(w, QStringLiteral("DBGrid11"))->activateRow(group);
            type_into(w, QStringLiteral("txtqte"), QStringLiteral("1"));
            click(w, QStringLiteral("cmdValidlig"));
            click(w, QStringLiteral("Cmdquitlig"));
            // Told once; the save and the end of the lines ask their usual questions.
            EXPECT_EQ(messages_.texts().filter(QStringLiteral("zone")).size(), 1)
                << messages_.texts().join(" | ").toStdString();
            kv::WindowRegistry::instance().closeAll();
            settle();
        }
        messages_.clear();
        EXPECT_EQ(count(QStringLiteral("cdekstr_KOD.mdb"), QStringLiteral("select count(*) from strcdee")),
                  zoneConfirmations + 1);
        EXPECT_EQ(open(QStringLiteral("cdekstr_KOD.mdb"))
                      .scalar(QStringLiteral("select fac_pat from strcdee where fac_no = ?"), {next})
                      .toString(),
                  QStringLiteral("LEFEVRE MARC"));
        EXPECT_EQ(open(QStringLiteral("produit_KOD.mdb"))
                      .scalar(QStringLiteral("select count(*) from strproduit where lot_art = ? and "
                                             "tes_vte = 'L' and num_dep = '101' and nbl_dep = ?"),
                              {lotCode, next})
                      .toInt(),
                  1);
        EXPECT_EQ(count(QStringLiteral("cdekstr.mdb"), QStringLiteral("select count(*) from strcdee")), mainConfirmations);
        EXPECT_EQ(count(QStringLiteral("mondrel.mdb"), QStringLiteral("select count(*) from strproduit where tes_vte = 'L'")),
                  mainPlaced);
        // The unit consumed, and only it, is placed and names the clinic.
        const UnitCensus after = unit_census(data());
        EXPECT_EQ(after.size(), before.size());
        const QString consumed = open(QStringLiteral("produit_KOD.mdb"))
                                     .scalar(QStringLiteral("select coalesce(pro_ann, '') || imm_art from strproduit where "
                                                            "lot_art = ? and nbl_dep = ?"),
                                             {lotCode, next})
                                     .toString();
        EXPECT_EQ(after.changedSince(before),
                  QStringList{consumed + QStringLiteral(": produit_KOD.mdb 101/ -> produit_KOD.mdb 101/000001")});
        EXPECT_EQ(after.statesChangedSince(before), QStringList{consumed + QStringLiteral(": N -> L")});
        EXPECT_TRUE(after.doubled().isEmpty());
        reset_context();
    }
}

// marc's entry opens the list of every zone's confirmations, the main files' beside them
// (zone "000"); a double click opens one of the main files there, read only.
TEST_F(DemoZoneClinic, TheCrossZoneListShowsTheMainFilesConfirmationsToo) {
    kv::shell::QV_menu menu(folder_);
    sign_in_at(&menu, QStringLiteral("marc"), QStringLiteral("marc26"));
    ASSERT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join(" | ").toStdString();
    trigger(&menu, QStringLiteral("mnu_clt_con"));
    settle();
    QWidget* l = loaded("QV_affipose");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(loaded("QV_gespose"), nullptr);
    const QStringList listed = rows(l, QStringLiteral("DBGrid2"), {"fac_no", "fac_lg"});
    EXPECT_TRUE(listed.contains(QStringLiteral("110001|KOD"))) << listed.join(" ").toStdString();
    QStringList main;
    for (db::Recordset rs = open(QStringLiteral("cdekstr.mdb"))
                                .openRecordset(QStringLiteral("select fac_no from strcdee order by fac_no"));
         !rs.eof(); rs.moveNext())
        main << rs.text(QStringLiteral("fac_no"));
    ASSERT_FALSE(main.isEmpty());
    for (const QString& no : main) EXPECT_TRUE(listed.contains(no + QStringLiteral("|000"))) << no.toStdString();
    const int row = rowOf(l, QStringLiteral("DBGrid2"), QStringLiteral("fac_no"), main.front(), QStringLiteral("fac_lg"),
                          QStringLiteral("000"));
    ASSERT_GE(row, 0);
    find<kv::ui::DataGrid>(l, QStringLiteral("DBGrid2"))->activateRow(row);
    settle();
    QWidget* s = loaded("QV_affiposesuite");
    ASSERT_NE(s, nullptr) << messages_.texts().join(" | ").toStdString();
    EXPECT_EQ(find<QLineEdit>(s, QStringLiteral("txtno"))->text(), main.front());
    EXPECT_EQ(find<QLineEdit>(s, QStringLiteral("txtnom"))->text(),
              open(QStringLiteral("cdekstr.mdb"))
                  .scalar(QStringLiteral("select fac_nom from strcdee where fac_no = ?"), {main.front()})
                  .toString());
}

// The article card of HAN-CUP-52, "Tracabilité", as admin: the clinic's lot L23A0459 of
// produit_KOD.mdb is listed with its zone beside the main file's lots; its depot's units name
// the confirmation one of them was placed on, with that confirmation's patient.
TEST_F(DemoZoneClinic, TheMainOfficesRecallFindsTheZoneClinicsLotWithItsPatient) {
    kv::shell::QV_menu menu(folder_);
    sign_in_at(&menu, QStringLiteral("admin"), QStringLiteral("adm2026"));
    ASSERT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join(" | ").toStdString();
    kv::gv().ref_sel = QStringLiteral("HAN-CUP-52");
    QWidget* card = kv::WindowRegistry::instance().open(QStringLiteral("QV_artges"));
    ASSERT_NE(card, nullptr);
    settle();
    click(card, QStringLiteral("cmdtrac"));
    const QStringList summary = rows(card, QStringLiteral("DBGrid13"), {"lot", "dep", "qte_n", "qte_l"});
    EXPECT_TRUE(summary.contains(QStringLiteral("L23A0459|KOD|1|1"))) << summary.join(" ").toStdString();
    EXPECT_TRUE(summary.filter(QStringLiteral("L23A0452|000")).size() == 1) << summary.join(" ").toStdString();
    const int lot = rowOf(card, QStringLiteral("DBGrid13"), QStringLiteral("lot"), QStringLiteral("L23A0459"));
    ASSERT_GE(lot, 0);
    find<kv::ui::DataGrid>(card, QStringLiteral("DBGrid13"))->setCurrentRecord(lot);
    find<kv::ui::DataGrid>(card, QStringLiteral("DBGrid13"))->activateRow(lot);
    const int depot = rowOf(card, QStringLiteral("DBGrid14"), QStringLiteral("dep"), QStringLiteral("101"));
    ASSERT_GE(depot, 0) << rows(card, QStringLiteral("DBGrid14"), {"dep"}).join(" ").toStdString();
    find<kv::ui::DataGrid>(card, QStringLiteral("DBGrid14"))->setCurrentRecord(depot);
    find<kv::ui::DataGrid>(card, QStringLiteral("DBGrid14"))->activateRow(depot);
    QStringList docs = rows(card, QStringLiteral("DBGrid15"), {"num_bl", "ref_vte"});
    std::sort(docs.begin(), docs.end());
    EXPECT_EQ(docs, (QStringList{QStringLiteral("|"), QStringLiteral("|CP 110001 MOREAU ANNE")}));
    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join(" | ").toStdString();
}

// admin renews the line of a confirmation and asks for the automatic transfer note: the
// documents window starts the note on the confirmation's line, for the clinic of zone KOD
// (whose confirmation stands in cdekstr_KOD.mdb) as for the CHU de Lille of the main files
// (whose reference is entered into its depot on the spot).
TEST_F(DemoZoneClinic, TheAutomaticTransferNoteHoldsTheConfirmationsLine) {
    struct Case {
        QString client, ref, lot;
        bool stockEntry;
    } cases[] = {{QStringLiteral("000001"), QStringLiteral("HAN-CUP-52"), QStringLiteral("L23A0459"), false},
                 {QStringLiteral("000002"), QStringLiteral("HAN-CUP-52"), QStringLiteral("RNV-01"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client.toStdString());
        kv::shell::QV_menu menu(folder_);
        QWidget* docs = transferNote(menu, c.client, c.ref, c.lot, c.stockEntry);
        ASSERT_NE(docs, nullptr);
        EXPECT_EQ(find<QLineEdit>(docs, QStringLiteral("txtcde"))->text(), c.client);
        EXPECT_EQ(find<QLineEdit>(docs, QStringLiteral("txtref"))->text(), c.ref) << messages_.texts().join(" | ").toStdString();
        EXPECT_EQ(find<QLineEdit>(docs, QStringLiteral("Txtqtel"))->text().toDouble(), 1.0)
            << find<QLineEdit>(docs, QStringLiteral("Txtqtel"))->text().toStdString();
        kv::WindowRegistry::instance().closeAll();
        settle();
        messages_.clear();
        reset_context();
    }
}

// admin, who works on the main files, completes the automatic transfer note of the zone clinic's
// confirmation: the unit of the main stock (lot L23A0452) picked for its line goes into the
// clinic's depot in produit_KOD.mdb with the note's final commit, where the clinic's next
// confirmation finds it; no other unit changes file, depot or owner.
TEST_F(DemoZoneClinic, TheTransferNoteOfAZoneClinicTypedOnTheMainFilesFillsItsDepotInTheZoneFile) {
    const QString donnees = folder_ + QStringLiteral("/donnees");
    kv::shell::QV_menu menu(folder_);
    QPointer<QWidget> docs =
        transferNote(menu, QStringLiteral("000001"), QStringLiteral("HAN-CUP-52"), QStringLiteral("L23A0459"), false);
    ASSERT_NE(docs, nullptr);
    const UnitCensus before = unit_census(donnees);
    // The line's quantity, taken from the confirmation, confirmed: the units to pick are shown.
    type_into(docs, QStringLiteral("Txtqtel"), QStringLiteral("1"));
    settle();
    ASSERT_TRUE(find<QWidget>(docs, QStringLiteral("Frame400"))->isVisible()) << messages_.texts().join(" | ").toStdString();
    auto* units = find<kv::ui::DataGrid>(docs, QStringLiteral("DBGrid7"));
    const int row = rowOf(docs, QStringLiteral("DBGrid7"), QStringLiteral("lot_tri"), QStringLiteral("L23A0452"));
    ASSERT_GE(row, 0) << rows(docs, QStringLiteral("DBGrid7"), {QStringLiteral("lot_tri")}).join(' ').toStdString();
    units->setCurrentRecord(row);
    units->activateRow(row);
    settle();
    click(docs, QStringLiteral("cmdval_sel"));
    settle();
    enter_and_leave(docs, QStringLiteral("Txtpx"));
    click(docs, QStringLiteral("cmdvalide_l"));
    settle();
    // The note's last line taken, the window goes on to its footer, the note's final commit.
    if (docs && docs->isVisible()) {
        click(docs, QStringLiteral("Option100_2"));
        settle();
    }
    const UnitCensus after = unit_census(donnees);
    const QStringList changed = after.changedKeys(before);
    ASSERT_EQ(changed.size(), 1) << after.changedSince(before).join(' ').toStdString() << ' '
                                 << messages_.texts().join(" | ").toStdString();
    EXPECT_EQ(after.placeOf(changed.front()), QStringLiteral("produit_KOD.mdb"));
    EXPECT_EQ(after.owners.value(changed.front()), QStringLiteral("101/000001"));
    EXPECT_EQ(after.states.value(changed.front()), QStringLiteral("N"));
    EXPECT_EQ(after.doubled(), QStringList());
    EXPECT_EQ(after.lostSince(before), QStringList());
}

}  // namespace
