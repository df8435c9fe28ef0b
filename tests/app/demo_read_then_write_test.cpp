// Writes that depend on what a window read earlier, on the demo company: between desk A's read
// (a window of this process, signed in as admin) and its write, another desk (a process of its
// own) changes or deletes the row. Desk A's write is refused with the message that says so,
// nothing of it is written, the other desk's work stands, and where desk A can go on it does so
// over the row as it is now.
#include "app/demo.h"
#include "app/windows.h"
#include "confirmations/pose_store.h"
#include "data/entries_in_progress.h"
#include "data/numbering.h"
#include "documents/line_commit.h"
#include "purchasing/gesbon_store.h"
#include "platform/db/db.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "reservation/resa_store.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"
#include "tests/app/demo_suite.h"
#include "tests/support/card_desk.h"
#include "tests/support/support.h"
#include "tests/support/typing_desk.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace kv::test;
namespace db = kv::db;
namespace r = kv::reservation;

namespace {

// Gives each test a demo company with a menu already signed in as admin, which is desk A. The
// helpers open its windows and read the stored rows directly from the database files, so a test
// can compare what a window shows with what is really written.
class DemoReadThenWrite : public FreshDemo {
protected:
    // The base set-up has to run first: the menu is built on folder_, which comes from it.
    void SetUp() override {
        FreshDemo::SetUp();
        menu_ = std::make_unique<kv::shell::QV_menu>(folder_);
        sign_in_at(menu_.get(), QStringLiteral("admin"), QStringLiteral("adm2026"));
    }
    // The menu is still alive while the base tears down. It is then destroyed here, not with the
    // fixture, so that settle() runs after it is gone.
    void TearDown() override {
        FreshDemo::TearDown();
        menu_.reset();
        settle();
    }
    QString data() const { return folder_ + QStringLiteral("/donnees/"); }
    // Opens the file at each call, so a check made after another process has written does not rely
    // on a Database object kept from before.
    db::Database open(const QString& file) const { return db::Database::open(QDir(data()).filePath(file)); }
    // The first value of the query as text, which lets numbers and joined columns be compared with
    // plain strings. A null or a missing row reads as an empty string, while a count of none reads
    // as "0".
    QString field(const QString& file, const QString& sql, const QVariantList& params = {}) const {
        return open(file).scalar(sql, params).toString();
    }
    // Opens a window the way a user does, through the menu action, and looks it up in the registry
    // after settle(). The registry's pointer is handed on as it is; the caller does not own it.
    QWidget* window(const char* menuAction, const char* name) {
        trigger(menu_.get(), QString::fromLatin1(menuAction));
        settle();
        return kv::WindowRegistry::instance().loaded(QString::fromLatin1(name));
    }
    // Today's date shifted by a number of days, in the dd/MM/yyyy form the headers and boxes are
    // given here. today(1) on the last day of a month gives the first day of the next.
    static QString today(int days = 0) {
        return QDate::currentDate().addDays(days).toString(QStringLiteral("dd/MM/yyyy"));
    }
    // The reservation list's row of that number, opened by a double click.
    static void openReservation(QWidget* w, const QString& no) {
        auto* g = find<kv::ui::DataGrid>(w, QStringLiteral("DBGrid2"));
        // A double click needs a cell that is shown, so leading hidden columns are skipped: with
        // columns 0 and 1 hidden, column 2 is used.
        int column = 0;
        while (column < g->model()->columnCount() && g->isColumnHidden(column)) ++column;
        for (int i = 0; i < g->rowCountShown(); ++i)
            if (g->valueAt(i, QStringLiteral("resa_no")).toString() == no) {
                double_click_cell(g, i, column);
                return;
            }
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller still runs on
        // with the list in front of it.
        ADD_FAILURE() << "no reservation " << no.toStdString() << " in the list";
    }
    static void chooseSecond(QWidget* w, const char* combo) {
        auto* c = find<QComboBox>(w, QString::fromLatin1(combo));
        // Entry 1 is the second one, so at least two are needed. A failed ASSERT leaves this
        // helper alone; the calling code carries on with the combo unchanged.
        ASSERT_GT(c->count(), 1);
        choose_entry(w, QString::fromLatin1(combo), c->itemText(1));
    }

    std::unique_ptr<kv::shell::QV_menu> menu_;
};

// Runs a table of cases over one demo company. The rows made before the table are used by
// particular cases, and the cases follow one another on the same data, so their order counts: the
// generated order expects number 000004, and 000005 must still be free after it.
TEST_F(DemoReadThenWrite, AWriteOverARowAnotherDeskChangedSinceItsReadIsRefusedAndNothingIsLost) {
    const QString year = QString::number(QDate::currentDate().year());
    // CHU DE LILLE's confirmation, entered as the header's "Valider" writes it.
    kv::confirmations::PoseHeader pose;
    pose.clt = QStringLiteral("000002");
    pose.nom = QStringLiteral("CHU DE LILLE");
    pose.pat = QStringLiteral("DURAND MARIE");
    pose.chr = QStringLiteral("000");
    pose.dem = QStringLiteral("Bloc orthopédie");
    pose.dep = QStringLiteral("102");
    pose.dat = today();
    pose.intervention = today();
    pose.liv = today();
    pose.hre = QStringLiteral("__:__");
    // create_header() fills pose.no with the number it assigned. The first case names confirmation
    // 000002 literally, so the assert stops here if the numbering gives something else.
    kv::confirmations::create_header(open(QStringLiteral("cdekstr.mdb")), data(), QString(), pose);
    ASSERT_EQ(pose.no, QStringLiteral("000002"));
    // Two reservations whose interventions are ready for the planning: one stays beside the
    // deleted ones, the other (gone) is deleted at another desk before the planning is made.
    QString gone;
    {
        const db::Database resa = open(QStringLiteral("reservation.mdb"));
        r::ResaHeader h;
        h.num_clt = QStringLiteral("000003");
        h.nom_clt = QStringLiteral("HOPITAL SAINT JOSEPH");
        h.date = today();
        h.liv_date = today(1);
        const kv::data::NumberRequest counter = r::number_request(data(), {"N", "X", "ADM", ""});
        for (const char* ref : {"REF-KEPT", "REF-GONE"}) {
            // The header comes first because its number links the equipment and the intervention
            // to it. maj_dispo() comes last, once both lines are there to be taken into account.
            const QString no = r::create_reservation(resa, counter, h);
            r::add_material(resa, no, {ref, "ANCILLAIRE", "000001", "ORTHOMED", true, ""});
            r::add_intervention(resa, no, {today(2), "C01", "DR MARTIN", {"001", "", "", "", ""}});
            r::maj_dispo(resa, no);
            // Keeps the number of the reservation to delete later. The other one must survive, so
            // that an empty planning cannot pass for a correct one.
            if (QString::fromLatin1(ref) == "REF-GONE") gone = no;
        }
    }
    // An empty number would make the later contains() checks meaningless, as any text contains the
    // empty string.
    ASSERT_FALSE(gone.isEmpty());
    // Read before any case runs, as the starting point for the generation case, which expects
    // exactly 6 more on order.
    const double onOrderBefore =
        open(QStringLiteral("mondrel.mdb")).scalar("select art_cdef from strarticle where art_ref = 'HAN-INS-32'").toDouble();

    const QString confirmationKey = "fac_aa = '" + year + "' and fac_no = '000002' and fac_lg = 'ENT'";
    // One scenario in the order it is played: read, other, write, then the checks, then after. The
    // refusal is compared with the messages that mention "autre poste", and stored with the result
    // of storedQuery on storedFile. The functions capture locals of the test by reference, so the
    // table must not outlive it.
    struct Case {
        const char* name;
        std::function<QWidget*()> read;          // desk A's window, showing the row
        QStringList other;                       // the other desk: card, key, field, value
        QString otherSaid;                       // what it answered
        std::function<void(QWidget*)> write;     // desk A's write
        QString refusal;                         // desk A is told
        QString stored;                          // the rows, as the other desk left them
        QString storedQuery;
        QString storedFile;
        std::function<void(QWidget*)> after;     // desk A goes on (or is done)
    };
    const Case cases[] = {
        {"the confirmation's header, its depot moved meanwhile",
         [&] {
             QWidget* w = window("mnu_clt_con", "QV_gespose");
             EXPECT_EQ(find<QLineEdit>(w, "txtno")->text(), "000002");
             EXPECT_EQ(find<QLabel>(w, "Lbldep")->text(), "102");
             return w;
         },
         {"confirmation", year + "/000002", "fac_dep", "003"}, "ok",
         [](QWidget* w) {
             // Desk A opens the header for change after the other desk has saved, and edits
             // another field than the one changed there. The write is still refused, and the
             // stored "003|Bloc orthopédie" shows that the two changes were not mixed.
             click(w, "CmdModifier");
             type_into(w, "txtdem", "Bloc C");
             click(w, "cmdvalide");
         },
         "La confirmation 000002 a été modifiée sur un autre poste depuis son affichage : rien n'est enregistré ; elle "
         "est affichée telle qu'elle est maintenant.",
         "003|Bloc orthopédie", "select fac_dep || '|' || fac_dem from strcdee where " + confirmationKey, "cdekstr.mdb",
         [&](QWidget* w) {
             // Shown as stored, and changed again from there: both changes stand.
             EXPECT_EQ(find<QLabel>(w, "Lbldep")->text(), "003");
             EXPECT_EQ(find<QLineEdit>(w, "txtdem")->text(), "Bloc orthopédie");
             // The refusal is still in the list of messages; without clearing it, the check for no
             // further "autre poste" message would fail.
             messages_.clear();
             click(w, "CmdModifier");
             type_into(w, "txtdem", "Bloc C");
             click(w, "cmdvalide");
             EXPECT_EQ(messages_.texts().filter("autre poste"), QStringList());
             EXPECT_EQ(field("cdekstr.mdb", "select fac_dep || '|' || fac_dem from strcdee where " + confirmationKey),
                       "003|Bloc C");
             click(w, "Cmdquitlig");
         }},
        {"a supplier order's header, the order closed meanwhile",
         [&] {
             QWidget* w = window("mnu_cde_ges", "QV_gesfoucde");
             EXPECT_EQ(find<QLineEdit>(w, "txtno")->text(), "000003");
             // Unlike the confirmation case, the header is already open for change when the other
             // desk acts, so the boxes hold values older than the row at the time of validation.
             click(w, "CmdModifier");  // its boxes as stored, open for change
             return w;
         },
         {"solde", year + "/000003", "-", "-"}, "ok",
         [](QWidget* w) {
             // The expected row is "T|GENOU T3": the T comes from the other desk's closing, and
             // the reference is the one stored before, not the GENOU T4 typed here.
             type_into(w, "txtrefc", "GENOU T4");
             click(w, "cmdvalide");
         },
         "La commande fournisseur 000003 a été modifiée sur un autre poste depuis son affichage : rien n'est enregistré ; "
         "elle est affichée telle qu'elle est maintenant.",
         "T|GENOU T3", "select fac_cpt || '|' || fac_refc from strcdee where fac_no = '000003'", "cdefou.mdb",
         [](QWidget* w) { EXPECT_EQ(find<QLineEdit>(w, "txtrefc")->text(), "GENOU T3"); }},
        {"a return note's header, changed meanwhile",
         [&] {
             QWidget* w = window("mnu_bon_ges", "QV_gesbon");
             EXPECT_EQ(find<QLineEdit>(w, "txtno")->text(), "000001");
             click(w, "CmdModifier");  // its boxes as stored, open for change
             return w;
         },
         {"retour", year + "/000001", "fac_refc", "RETOUR LOT"}, "ok",
         [](QWidget* w) {
             // Both desks change the same field here. The other desk's RETOUR LOT must remain, and
             // RETOUR QUALITE B must not reach the file.
             type_into(w, "txtrefc", "RETOUR QUALITE B");
             click(w, "cmdvalide");
         },
         "Le bon de retour 000001 a été modifié sur un autre poste depuis son affichage : rien n'est enregistré ; il est "
         "affiché tel qu'il est maintenant.",
         "RETOUR LOT", "select fac_refc from strcdee where fac_no = '000001'", "bonfou.mdb",
         [&](QWidget* w) {
             EXPECT_EQ(find<QLineEdit>(w, "txtrefc")->text(), "RETOUR LOT");
             // Changed again from there, with no other desk: saved.
             messages_.clear();
             // The refusal has brought the window up to date with the stored row, so the same kind
             // of change now goes through. A window still comparing with its first read would be
             // refused again.
             click(w, "CmdModifier");
             type_into(w, "txtrefc", "RETOUR LOT B");
             click(w, "cmdvalide");
             EXPECT_EQ(messages_.texts().filter("autre poste"), QStringList());
             EXPECT_EQ(field("bonfou.mdb", "select fac_refc from strcdee where fac_no = '000001'"), "RETOUR LOT B");
         }},
        {"an equipment line under a reservation deleted meanwhile",
         [&] {
             QWidget* w = window("mnu_planning_1", "QV_resa");
             openReservation(w, "00000001");
             EXPECT_TRUE(find<QGroupBox>(w, "Frame1")->isVisible());
             return w;
         },
         {"supprime", "00000001", "-", "-"}, "ok",
         [&](QWidget* w) {
             // The new line is entered wholly after the deletion. The deleted reservation's row
             // remains, its client name replaced by SUPPRIME, and the expected "SUPPRIME|0" means
             // that no equipment is attached to it, TEST-MAT included.
             click(w, "Cmdajout_mat");
             chooseSecond(w, "Combo4");
             type_into(w, "txtmat_ref", "TEST-MAT");
             click(w, "cmdvalide_mat");
         },
         "La réservation 00000001 a été supprimée sur un autre poste depuis son affichage : rien n'est enregistré.",
         "SUPPRIME|0",
         "select resa_nom_clt || '|' || (select count(*) from strmateriel where mat_resa_num = resa_no) from strresa "
         "where resa_no = '00000001'",
         "reservation.mdb",
         [&](QWidget* w) {
             EXPECT_FALSE(find<QGroupBox>(w, "Frame1")->isVisible());  // back on the list
             // The planning leaves out every line of a deleted reservation, a ready intervention
             // included; the reservation beside them is planned.
             ASSERT_EQ(save_at_another_desk("supprime", data(), gone, "-", "-"), "ok");
             click(w, "CmdPlanning1");
             // Joins all planning rows into one text, so the checks below can search it for a
             // number or an equipment reference.
             const QString planned = field("reservation.mdb", "select group_concat(pla_resa_lig || ' ' || pla_mat_ref, '|') "
                                                              "from strplanning");
             EXPECT_FALSE(planned.contains("0000001")) << planned.toStdString();
             // Numbers are searched by their last seven digits: 00000004 is looked for as 0000004.
             // The check for REF-KEPT then proves that the planning was really filled.
             EXPECT_FALSE(planned.contains(gone.right(7))) << planned.toStdString();
             EXPECT_TRUE(planned.contains("REF-KEPT")) << planned.toStdString();
             // The exported file is checked as well as the table, since a deleted reservation
             // could be left out of one and still appear in the other.
             QFile csv(QDir(kv::gv().chemin_user).filePath("resa/Planning_Intervention.csv"));
             ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
             const QString exported = QString::fromLatin1(csv.readAll());
             EXPECT_FALSE(exported.contains("SUPPRIME")) << exported.toStdString();
             EXPECT_TRUE(exported.contains("REF-KEPT")) << exported.toStdString();
         }},
        {"an intervention under a reservation deleted meanwhile",
         [&] {
             QWidget* w = window("mnu_planning_1", "QV_resa");
             openReservation(w, "00000002");
             EXPECT_TRUE(find<QGroupBox>(w, "Frame1")->isVisible());
             return w;
         },
         {"supprime", "00000002", "-", "-"}, "ok",
         [&](QWidget* w) {
             // Here the deletion leaves the old intervention in place, with SUPPRIME as the
             // surgeon's name, so "SUPPRIME|1|0" is expected. Had desk A's intervention been
             // written, the counts would be 2 and 1.
             click(w, "Cmdajout_int");
             type_into(w, "Mskdate_int", today(20));
             chooseSecond(w, "Combo3");
             click(w, "cmdvalide_int");
         },
         "La réservation 00000002 a été supprimée sur un autre poste depuis son affichage : rien n'est enregistré.",
         "SUPPRIME|1|0",
         "select resa_nom_clt || '|' || (select count(*) from strintervention where int_resa_num = resa_no) || '|' || "
         "(select count(*) from strintervention where int_resa_num = resa_no and int_resa_chirurgien_nom <> 'SUPPRIME') "
         "from strresa where resa_no = '00000002'",
         "reservation.mdb", [](QWidget* w) { EXPECT_FALSE(find<QGroupBox>(w, "Frame1")->isVisible()); }},
        {"a client order generated at two desks",
         [&] {
             // num_orig tells the window which client order to generate from, so it is set before
             // the window opens. This goes through the registry, not the menu helper.
             kv::gv().num_orig = QStringLiteral("000004");
             kv::WindowRegistry::instance().open(QStringLiteral("QV_gesfoucde"));
             settle();
             QWidget* w = kv::WindowRegistry::instance().loaded(QStringLiteral("QV_gesfoucde"));
             EXPECT_EQ(find<QLineEdit>(w, "Txtclt")->text(), "000002");  // the prepared header
             return w;
         },
         {"generation", "000004", "-", "-"}, "ok 000004",
         [](QWidget* w) { click(w, "cmdvalide"); },
         "Les lignes de la commande client 000004 ont été commandées sur un autre poste depuis leur lecture (commande "
         "fournisseur 000004) : la commande fournisseur n'est pas enregistrée.",
         "000004|HAN-INS-32 6",
         "select group_concat(e.fac_no, ',') || '|' || (select group_concat(l.fac_ref || ' ' || cast(l.fac_qte as integer), ',') from "
         "strcdel l where l.fac_no = e.fac_no and l.fac_lg <> '000') from strcdee e where e.fac_blv = '000004'",
         "cdefou.mdb",
         [&](QWidget*) {
             // Ordered once: its quantity on order counted once, the client order marked.
             EXPECT_DOUBLE_EQ(open(QStringLiteral("mondrel.mdb"))
                                  .scalar("select art_cdef from strarticle where art_ref = 'HAN-INS-32'")
                                  .toDouble(),
                              onOrderBefore + 6);
             // The client order's single line carries T once, from the other desk's order. Desk
             // A's refused attempt must neither clear that mark nor add to the quantity checked
             // above.
             EXPECT_EQ(field("commande.mdb", "select group_concat(fac_cpt) from strfacl where fac_no = '000004' and "
                                             "fac_lg <> '000'"),
                       "T");
             // With no line left to order, the generation is over and num_orig is emptied, so that
             // a later opening of the window does not start from this client order.
             EXPECT_EQ(kv::gv().num_orig, "");
             // No header under the next number: desk A's attempt leaves no empty supplier order
             // behind.
             EXPECT_EQ(field("cdefou.mdb", "select count(*) from strcdee where fac_no = '000005'"), "0");
         }},
        {"a client order deleted before its generation is validated",
         [&] {
             kv::gv().num_orig = QStringLiteral("000003");
             kv::WindowRegistry::instance().open(QStringLiteral("QV_gesfoucde"));
             settle();
             QWidget* w = kv::WindowRegistry::instance().loaded(QStringLiteral("QV_gesfoucde"));
             // A filled client box shows that the order was read before its deletion. Without that
             // read, the case would test opening on a missing order.
             EXPECT_FALSE(find<QLineEdit>(w, "Txtclt")->text().isEmpty());  // the prepared header
             return w;
         },
         {"supprime_commande", "000003", "-", "-"}, "ok",
         [](QWidget* w) { click(w, "cmdvalide"); },
         "La commande client 000003 a été supprimée sur un autre poste depuis sa lecture : la commande fournisseur "
         "n'est pas enregistrée.",
         "0|0", "select count(*) || '|' || (select count(*) from strcdel where fac_no in (select fac_no from strcdee "
         "where fac_blv = '000003')) from strcdee where fac_blv = '000003'",
         "cdefou.mdb", [](QWidget*) { EXPECT_EQ(kv::gv().num_orig, ""); }},
    };
    // Plays each case on the windows and files left by the one before; the trace puts the case's
    // name in any failure message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.read();
        ASSERT_NE(w, nullptr);
        const QStringList& o = c.other;
        // The other desk saves between desk A's read and its write. Its answer is compared in
        // full, so a failed save there cannot pass for a refusal here. "-" fills the places an
        // action does not use.
        ASSERT_EQ(save_at_another_desk(o.at(0), data(), o.at(1), o.at(2), o.at(3)), c.otherSaid);
        // Cleared after the other desk's save and before desk A's write, so that the check below
        // sees what this write says and nothing older.
        messages_.clear();
        c.write(w);
        // Equality with a list of one entry demands the exact text, shown once. Messages that do
        // not mention another desk are left out of the comparison.
        EXPECT_EQ(messages_.texts().filter("autre poste"), QStringList{c.refusal}) << messages_.texts().join(" | ").toStdString();
        // Checked before after() runs, since that step may change the same row again.
        EXPECT_EQ(field(c.storedFile, c.storedQuery), c.stored);
        c.after(w);
        // Closing the windows makes the next case open its own and read the rows afresh; several
        // cases use the same window.
        kv::WindowRegistry::instance().closeAll();
        settle();
    }
}

// The message seam of desk A, where another desk acts while a question waits for the user.
class MessagesWithAnotherDesk : public ScriptedMessages {
public:
    // Left empty, it changes nothing and the class behaves as ScriptedMessages.
    std::function<void(const kv::ui::Message&)> whileShown;
    kv::ui::Answer show(const kv::ui::Message& m) override {
        // The callback runs before the base class answers, so it can still supply the answer to
        // the very question being shown.
        if (whileShown) whileShown(m);
        return ScriptedMessages::show(m);
    }
};

// Each supplier order generated from the client order: its lines ("ref quantity", '+' between),
// the orders in the order of those texts.
QString generatedOrders(const db::Database& cdefou, const QString& clientOrder) {
    // Two orders give "HAN-CUP-52 1,HAN-INS-32 6"; one order holding both lines would show a '+'
    // instead of the comma. Sorting on the texts makes the result independent of the order
    // numbers, and the lines numbered 000 are left out.
    return cdefou
        .scalar("select group_concat(refs, ',') from (select (select group_concat(l.fac_ref || ' ' || "
                "cast(l.fac_qte as integer), '+') from strcdel l where l.fac_no = e.fac_no and l.fac_aa = e.fac_aa and "
                "l.fac_lg <> '000') as refs from strcdee e where e.fac_blv = ? and e.fac_lg = 'ENT' order by refs)",
                {clientOrder})
        .toString();
}

// A generation refused after its header: the other desk took a client-order line while desk A
// was asked about the next one (its supplier is not the article's usual one), or another desk
// still types the order it made of the lines. Either way nothing of desk A's order stays, the
// message names the order made elsewhere (and the desk typing it), and desk A goes on with
// what is left: in the end each client-order line is ordered once.
TEST_F(DemoReadThenWrite, AGenerationRefusedAfterItsHeaderLeavesEachClientLineOrderedOnce) {
    const QString year = QString::number(QDate::currentDate().year());
    const auto onOrder = [&](const char* ref) {
        return open(QStringLiteral("mondrel.mdb"))
            .scalar("select art_cdef from strarticle where art_ref = ?", {QString::fromLatin1(ref)})
            .toDouble();
    };
    const auto generation = [&](const QString& clientOrder) {
        // Set before the window opens, which prepares its header from this client order.
        kv::gv().num_orig = clientOrder;
        kv::WindowRegistry::instance().open(QStringLiteral("QV_gesfoucde"));
        settle();
        return kv::WindowRegistry::instance().loaded(QStringLiteral("QV_gesfoucde"));
    };

    {
        SCOPED_TRACE("another desk orders a line while desk A is asked about it");
        // Client order 000004 takes a second line for the same supplier, an article it does not
        // usually deliver: the generation asks before ordering it.
        const db::Database commande = open(QStringLiteral("commande.mdb"));
        kv::documents::DocumentHeader h;
        h.kind = QStringLiteral("CDE");
        h.docNo = QStringLiteral("000004");
        // Client and date are taken from the stored order, so the added line matches the header it
        // belongs to.
        h.client = commande.scalar("select fac_clt from strface where fac_no = '000004'").toString();
        h.docDate = commande.scalar("select fac_datf from strface where fac_no = '000004'").toString();
        kv::documents::LineEntry e;
        e.ref = QStringLiteral("HAN-CUP-52");
        e.aig = QStringLiteral("O");
        e.li1 = QStringLiteral("COTYLE METAL-BACK HA D52");
        e.qtel = QStringLiteral("1");
        e.ste = QStringLiteral("000002");
        kv::documents::add_untracked_line(commande, h, kv::documents::new_line_number(commande, h.kind, h.docNo).number, e);
        // Taken after the line is added and before anything is ordered, so later differences come
        // from the generations alone.
        const double insBefore = onOrder("HAN-INS-32"), cupBefore = onOrder("HAN-CUP-52");

        MessagesWithAnotherDesk messages;
        QString otherSaid;
        messages.whileShown = [&](const kv::ui::Message& m) {
            // otherSaid also serves as a guard: once the other desk has answered, later questions
            // return at once and no second generation is started there. Messages other than this
            // question are ignored too.
            if (!m.text.contains(QStringLiteral("habituellement commandée")) || !otherSaid.isEmpty()) return;
            otherSaid = save_at_another_desk("generation", data(), "000004", "-", "-");
            messages.answer(kv::ui::Answer::Yes);
        };
        QWidget* w = generation(QStringLiteral("000004"));
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(find<QLineEdit>(w, "Txtclt")->text(), "000002");
        click(w, "cmdvalide");
        settle();
        // Desk A's header had already taken 000004 when the question appeared, so the other desk
        // received 000005.
        EXPECT_EQ(otherSaid, "ok 000005");
        EXPECT_EQ(messages.texts().filter("autre poste"),
                  QStringList{"Les lignes de la commande client 000004 ont été commandées sur un autre poste depuis leur "
                              "lecture (commande fournisseur 000005) : la commande fournisseur n'est pas enregistrée."})
            << messages.texts().join(" | ").toStdString();
        // Desk A's order is gone whole; the line it had taken is to order again, and is offered.
        EXPECT_EQ(generatedOrders(open(QStringLiteral("cdefou.mdb")), "000004"), "HAN-CUP-52 1");
        // The refusal must undo three things together: the order's rows, the T mark on the client
        // line and the quantity on order. If the mark stayed, the line would not be offered again
        // and would go unordered.
        EXPECT_EQ(field("commande.mdb", "select fac_cpt from strfacl where fac_no = '000004' and fac_ref = 'HAN-INS-32'"), "N");
        EXPECT_DOUBLE_EQ(onOrder("HAN-INS-32"), insBefore);
        ASSERT_EQ(find<QLineEdit>(w, "Txtclt")->text(), "000002");
        // The second validation orders the line given back. The result is two supplier orders, one
        // from each desk, both client lines marked T and each quantity raised once.
        click(w, "cmdvalide");
        settle();
        EXPECT_EQ(generatedOrders(open(QStringLiteral("cdefou.mdb")), "000004"), "HAN-CUP-52 1,HAN-INS-32 6");
        EXPECT_EQ(field("commande.mdb", "select group_concat(fac_cpt, '') from strfacl where fac_no = '000004' and "
                                        "fac_lg <> '000'"),
                  "TT");
        EXPECT_DOUBLE_EQ(onOrder("HAN-INS-32"), insBefore + 6);
        EXPECT_DOUBLE_EQ(onOrder("HAN-CUP-52"), cupBefore + 1);
        kv::WindowRegistry::instance().closeAll();
        settle();
    }
    {
        SCOPED_TRACE("another desk still types the order it made of a line");
        const QString clientOrder = QStringLiteral("000003");
        QWidget* w = generation(clientOrder);
        ASSERT_NE(w, nullptr);
        // The suppliers are read from the window, not written into the test; the line to take
        // elsewhere is looked up from this value.
        const QString first = find<QLineEdit>(w, "Txtclt")->text();
        // The client-order line of that supplier.
        QString ref;
        // Looks for the client-order line whose article has this supplier as its usual one. If
        // none matches, ref stays empty and the assert stops the test.
        for (db::Recordset rs = open(QStringLiteral("commande.mdb"))
                                    .openRecordset("select fac_ref from strfacl where fac_no = ? and fac_lg <> '000'", {clientOrder});
             !rs.eof(); rs.moveNext())
            if (field("mondrel.mdb", "select art_fou from strarticle where art_ref = ?", {rs.text("fac_ref")}) == first)
                ref = rs.text("fac_ref");
        ASSERT_FALSE(ref.isEmpty());
        TypingDesk desk;
        // Starts an entry that stays open in the other process, and returns the number of its
        // order. It must still be open when desk A validates, or the message would not name a desk
        // typing it.
        const QString taken = desk.start("commande", {kv::gv().chemin_app, "claire", data(), first, today(), ref,
                                                      "2", clientOrder});
        ASSERT_FALSE(taken.isEmpty()) << desk.started().toStdString();
        // Reads who holds the entry, using the order's kind and number as key. The place found
        // here goes into the expected message, so the text does not depend on the machine running
        // the test.
        const auto held = kv::data::entry_held_elsewhere(kv::gv().chemin_app, {kv::data::entry_kinds::supplierOrder, taken});
        ASSERT_TRUE(held.has_value());
        messages_.clear();
        click(w, "cmdvalide");
        settle();
        EXPECT_EQ(messages_.texts().filter("autre poste"),
                  QStringList{"Les lignes de la commande client 000003 ont été commandées sur un autre poste depuis leur "
                              "lecture (commande fournisseur " + taken + ", en cours de saisie sur le poste " +
                              kv::data::entry_place(*held) + ") : la commande fournisseur n'est pas enregistrée."})
            << messages_.texts().join(" | ").toStdString();
        // Desk A goes on with the line of the other supplier, left to order.
        const QString second = find<QLineEdit>(w, "Txtclt")->text();
        // A different supplier shows that the window has moved past the line taken elsewhere and
        // not offered it again.
        EXPECT_NE(second, first);
        click(w, "cmdvalide");
        settle();
        // The other desk ends its entry after both validations by desk A, so the second one
        // succeeds while that order is still being typed.
        EXPECT_EQ(desk.finish(), 0);
        // Sorted by supplier, so the expected text relies on the supplier offered first having the
        // lower number: 000001 then 000002 would read "000001,000002". A line ordered twice would
        // show its supplier twice.
        EXPECT_EQ(field("cdefou.mdb", "select group_concat(fac_clt, ',') from (select fac_clt from strcdee where fac_blv = "
                                      "'000003' and fac_lg = 'ENT' order by fac_clt)"),
                  first + "," + second);
        EXPECT_EQ(field("commande.mdb", "select group_concat(fac_cpt, '') from strfacl where fac_no = '000003' and "
                                        "fac_lg <> '000'"),
                  "TT");
    }
}

}  // namespace
