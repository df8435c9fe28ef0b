// The pending-deliveries window: the units set apart for an order or a confirmation grouped
// as the operator sees them, and the hand-offs to the client-documents window.
#include "documents/QV_attente.h"
#include "documents/QV_facges.h"
#include "documents/facges_lines.h"
#include "documents/line_commit.h"
#include "documents/validation_window.h"
#include "master/cltges_records.h"
#include "platform/ui/datagrid.h"
#include "tests/documents/entered_units.h"
#include "shell/QV_variable.h"
#include "shell/menu_dispatch.h"
#include "shell/window_registry.h"
#include "tests/support/db_holder.h"
#include "tests/support/entry_desk.h"
#include "tests/support/support.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <gtest/gtest.h>

using kv::gv;
using kv::test::click;
using kv::test::find;
using kv::ui::Answer;

namespace {

class Attente : public ::testing::Test {
protected:
    void SetUp() override {
        kv::test::reset_context();
        inst = std::make_unique<kv::test::Installation>("QX", "ORTHO SUD");
        inst->signIn();
        messages = std::make_unique<kv::test::ScriptedMessages>();
        const auto m = inst->open("mondrel.mdb");
        for (const char* d : {"001", "LIB"})
            m.execute("insert or replace into strparam (cod_par, num_par, lib_par) values ('D', ?, ?)",
                      {QString::fromLatin1(d), QStringLiteral("DEPOT ") + d});
        m.execute("insert into strarticle (art_ref, art_li1, art_typ, art_ste, art_aig, art_fou, art_pv1, art_tar, "
                  "art_typste) values ('CUP-52', 'CUPULE 52', 'N', 'O', 'O', '000001', 600, 'H', '0')");
        kv::WindowRegistry::instance().clearRequests();
    }
    void TearDown() override {
        kv::WindowRegistry::instance().closeAll();
        delete w.data();
        messages.reset();
        inst.reset();
    }
    // Units entered into stock, then set apart for an order as the delivery of a supplier order
    // raised for it leaves them.
    void setApart(const char* order, int count, const char* depot, const char* lot, const char* ste) {
        kv::products::StockEntry e = kv::test::followup::delivered_entry("CUP-52", count, QString::fromLatin1(depot),
                                                                          QString::fromLatin1(lot));
        e.sterile = "O";
        e.sterilNumber = QString::fromLatin1(ste);
        e.sterilMonth = "02/2024";
        const auto m = inst->open("mondrel.mdb");
        for (const QString& imm : kv::test::followup::enter_units(*inst, e))
            m.execute("update strproduit set tes_vte = 'A', num_vte = ? where imm_art = ?", {QString::fromLatin1(order), imm});
    }
    kv::documents::QV_attente* open() {
        auto* win = new kv::documents::QV_attente;
        w = win;
        win->show();
        return win;
    }
    kv::ui::DataGrid* grid() const { return find<kv::ui::DataGrid>(w, "DBGrid2"); }
    QStringList rows() const {
        QStringList out;
        for (int r = 0; r < grid()->rowCountShown(); ++r) {
            QStringList cells;
            for (const char* f : {"num_tri", "dep_tri", "lot_tri", "ste_tri", "qte_tri", "lib_tri"})
                cells << grid()->valueAt(r, QString::fromLatin1(f)).toString();
            out << cells.join('|');
        }
        return out;
    }
    // Order 000003 of client 000001 with two units set apart for it, delivered from this window:
    // the documents window's note on its lines, the order's line proposed and its lot chosen,
    // ready to be validated. The edition of a print hand-off hides the documents window while
    // it runs and shows it again as it closes, as the editions do.
    QPointer<QWidget> deliveryReadyToValidate() {
        auto& registry = kv::WindowRegistry::instance();
        registry.add("QV_facges", [] {
            return kv::documents::with_validation(kv::documents::with_line_entry(kv::documents::create_facges()));
        });
        for (const char* edition : {"QV_docedtKstr", "QV_docbarreKstr"})
            registry.add(QString::fromLatin1(edition), [] {
                QPointer<QWidget> documents = kv::WindowRegistry::instance().loaded(QStringLiteral("QV_facges"));
                if (documents) documents->hide();
                auto* e = new QWidget;
                e->setObjectName(QStringLiteral("edition"));
                QObject::connect(e, &QObject::destroyed, [documents] {
                    if (documents) documents->show();
                });
                return e;
            });
        const auto m = inst->open("mondrel.mdb");
        m.execute("insert into strclient (clt_cod, clt_nom, clt_zone, clt_dep, clt_fac) values "
                  "('000001', 'CLINIQUE DU PARC', '000', '001', 'O')");
        m.execute("insert into strclient (clt_cod, clt_nom, clt_zone, clt_dep, clt_fac) values "
                  "('000005', 'CENTRE ORTHO NORD', '000', '001', 'O')");
        kv::documents::DocumentHeader h;
        h.kind = "CDE";
        h.docNo = "000003";
        h.docDate = "01/03/2024";
        h.client = "000001";
        h.depot = "001";
        kv::documents::LineEntry e;
        e.ref = "CUP-52";
        e.aig = "O";
        e.qtel = "2";
        kv::documents::add_untracked_line(inst->open("commande.mdb"), h, 1, e);
        setApart("000003", 2, "001", "L1", "S1");

        open();
        messages->answer(Answer::Yes);
        click(w, "cmdtransfert2");
        flush();
        QPointer<QWidget> note = registry.loaded("QV_facges");
        if (note.isNull()) return note;
        kv::test::settle();
        click(note, "Option100_1");
        kv::test::settle();
        kv::test::enter_and_leave(note, "Txtqtel");
        auto* groups = find<kv::ui::DataGrid>(note, "DBGrid7");
        EXPECT_EQ(groups->rowCountShown(), 1) << messages->texts().join("|").toStdString();
        groups->setCurrentRecord(0);
        groups->activateRow(0);
        kv::test::settle();
        click(note, "cmdval_sel");
        kv::test::settle();
        kv::test::enter_and_leave(note, "Txtpx");
        return note;
    }
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<kv::test::Installation> inst;
    std::unique_ptr<kv::test::ScriptedMessages> messages;
    QPointer<QWidget> w;
    // The order file held by another workstation (`hold`: how it holds it) while the delivery
    // line of a pending order is validated: one French message names the order file, not the
    // window's own, and nothing of the line is written.
    void expectHeldOrderFileNamed(const char* hold) {
        kv::test::BusyTimeout shortly(200);  // the window's files open with a short wait
        QPointer<QWidget> note = deliveryReadyToValidate();
        ASSERT_FALSE(note.isNull());
        const QString delivery = find<QLineEdit>(note, "txtno")->text();
        kv::test::DbHolder other;
        ASSERT_TRUE(other.hold(QDir(inst->data()).filePath("commande.mdb"), hold, 3000));
        messages->clear();
        click(note, "cmdvalide_l");
        kv::test::settle();
        EXPECT_EQ(other.finish(), 0);
        ASSERT_EQ(messages->texts().size(), 1) << messages->texts().join("|").toStdString();
        const QString said = messages->texts().front();
        EXPECT_TRUE(said.contains(QStringLiteral("« commande.mdb »"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("bonliv"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("SQLite"))) << said.toStdString();
        EXPECT_EQ(inst->open("bonliv.mdb")
                      .scalar("select count(*) from strfacl where fac_no = ? and fac_ref = 'CUP-52'", {delivery})
                      .toInt(),
                  0);
        EXPECT_EQ(inst->open("mondrel.mdb").scalar("select count(*) from strproduit where tes_vte = 'A'").toInt(), 2);
        EXPECT_DOUBLE_EQ(inst->open("commande.mdb")
                             .scalar("select fac_ral from strfacl where fac_no = '000003' and fac_ref = 'CUP-52'")
                             .toDouble(),
                         2);
    }
};

TEST_F(Attente, UnitsGroupedByOrderReferenceDepotLotAndSterilisation) {
    setApart("000123", 3, "001", "L1", "S1");
    setApart("000123", 2, "LIB", "L1", "S1");
    setApart("000123", 1, "001", "L1", "S2");
    setApart("000124", 1, "001", "L1", "S1");  // another order, same lot and number
    open();
    EXPECT_TRUE(messages->texts().isEmpty());
    ASSERT_TRUE(grid()->isVisible());
    EXPECT_EQ(rows(), (QStringList{"000123|001|L1|S1|3|CUPULE 52", "000123|001|L1|S2|1|CUPULE 52",
                                   "000123|LIB|L1|S1|2|CUPULE 52", "000124|001|L1|S1|1|CUPULE 52"}));
    // Every column reads side by side, the label at the end included.
    kv::test::settle();
    int needed = 0;
    for (int c = 0; c < grid()->model()->columnCount(); ++c) needed += grid()->columnWidth(c);
    EXPECT_LE(needed, grid()->viewport()->width());
    kv::test::click_header(grid(), 5);  // "Quantité"
    EXPECT_EQ(grid()->valueAt(0, "qte_tri").toInt(), 1);
}

TEST_F(Attente, NothingSetApartShowsTheMessageAndNoGrid) {
    open();
    EXPECT_EQ(messages->texts(), QStringList{"Aucun produit en attente de livraison"});
    EXPECT_FALSE(grid()->isVisible());
    click(w, "cmdtransfert2");  // nothing listed: nothing handed over
    EXPECT_TRUE(kv::WindowRegistry::instance().requests().isEmpty());
    EXPECT_EQ(messages->texts().size(), 1);
}

TEST_F(Attente, UnitsUnderReleaseWarnAndANoKeepsOnlyThem) {
    setApart("000123", 3, "001", "L1", "S1");
    setApart("000123", 2, "LIB", "L1", "S1");
    open();
    messages->answer(Answer::Yes);
    messages->answer(Answer::Ok);
    messages->answer(Answer::No);
    click(w, "cmdtransfert2");
    EXPECT_EQ(messages->texts(), (QStringList{"Etes-vous sûr de vouloir livrer la commande client 000123 ? ",
                                              "il faut libérer les lots en attente ou faire une livraison partielle",
                                              "Voulez-vous continuer à livrer la commande client 000123 ? "}));
    EXPECT_EQ(rows(), QStringList{"000123|LIB|L1|S1|2|CUPULE 52"});
    EXPECT_FALSE(w.isNull());
    EXPECT_TRUE(kv::WindowRegistry::instance().requests().isEmpty());
    EXPECT_EQ(gv().cre_auto, "");
}

TEST_F(Attente, DeliveryHandOffOpensTheDocumentsWindow) {
    setApart("000123", 2, "001", "L1", "S1");
    gv().pat_orig = "LEFT OVER";
    open();
    messages->answer(Answer::Yes);
    click(w, "cmdtransfert1");
    flush();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(kv::WindowRegistry::instance().requests(), QStringList{"QV_facges"});
    EXPECT_EQ(gv().cde_att, "000123");
    EXPECT_EQ(gv().cre_auto, "O");
    EXPECT_EQ(gv().typ_doc, "LIV");
    EXPECT_EQ(gv().num_orig, "");
    EXPECT_EQ(gv().pat_orig, "");
}

// An order in entry at a live desk (another process of the program) is not delivered: the desk
// is named and nothing is handed over; once that desk is done, it is.
TEST_F(Attente, AnOrderInEntryAtALiveDeskIsNotDelivered) {
    setApart("000123", 2, "001", "L1", "S1");
    open();
    kv::test::EntryDesk desk;
    ASSERT_TRUE(desk.hold(gv().chemin_app, "claire", "000123", 0, "CDE"));
    click(w, "cmdtransfert1");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("La commande 000123 est en cours de saisie sur le poste %1 "
                                                            "(claire) : elle ne peut pas être livrée tant que sa saisie "
                                                            "n'y est pas terminée.")
                                                 .arg(kv::db::this_host())});
    EXPECT_FALSE(w.isNull());
    EXPECT_TRUE(kv::WindowRegistry::instance().requests().isEmpty());
    EXPECT_EQ(gv().cre_auto, "");
    EXPECT_EQ(desk.finish(), 0);
    messages->clear();
    messages->answer(Answer::Yes);
    click(w, "cmdtransfert1");
    flush();
    EXPECT_EQ(kv::WindowRegistry::instance().requests(), QStringList{"QV_facges"});
}

// A confirmation a live desk still types keeps its products here until its entry there ends,
// the desk named; a record of the same number in another confirmations file does not hold it.
TEST_F(Attente, AConfirmationInEntryAtALiveDeskIsNotTransferred) {
    struct Case {
        const char* zoning;  // the signed-in user's zone right
        const char* number;
        const char* file;   // the zone of the confirmation's file ("" : the single file)
        const char* other;  // another file's zone, whose record of the same number holds nothing
    };
    const Case cases[] = {{"N", "000456", "", "KOD"}, {"O", "100456", "KOD", ""}, {"O", "300457", "TIR", "KOD"}};
    auto& registry = kv::WindowRegistry::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        gv().droit_zone = c.zoning;
        gv().cre_auto.clear();
        gv().typ_doc.clear();
        registry.clearRequests();
        setApart(c.number, 1, "001", "L1", "S1");
        open();
        const QString confirm = QStringLiteral("Etes-vous sûr de vouloir transférer les produits de la pose%1 ? ").arg(c.number);
        {
            kv::test::EntryDesk elsewhere;
            ASSERT_TRUE(elsewhere.hold(gv().chemin_app, "claire", c.number, 0, "CDP", c.other));
            messages->clear();
            messages->answer(Answer::No);
            click(w, "cmdtransfert4");
            EXPECT_EQ(messages->texts(), QStringList{confirm});
            EXPECT_EQ(elsewhere.finish(), 0);
        }
        kv::test::EntryDesk desk;
        ASSERT_TRUE(desk.hold(gv().chemin_app, "claire", c.number, 0, "CDP", c.file));
        for (const char* button : {"cmdtransfert3", "cmdtransfert4"}) {
            messages->clear();
            click(w, button);
            EXPECT_EQ(messages->texts(),
                      QStringList{QStringLiteral("La confirmation %1 est en cours de saisie sur le poste %2 (claire) : ses "
                                                 "produits ne peuvent pas être transférés tant que sa saisie n'y est pas "
                                                 "terminée.")
                                      .arg(c.number, kv::db::this_host())})
                << button;
        }
        EXPECT_FALSE(w.isNull());
        EXPECT_TRUE(registry.requests().isEmpty());
        EXPECT_EQ(gv().cre_auto, "");
        EXPECT_EQ(gv().typ_doc, "");
        EXPECT_EQ(desk.finish(), 0);
        messages->clear();
        messages->answer(Answer::Yes);
        click(w, "cmdtransfert4");
        flush();
        EXPECT_EQ(messages->texts(), QStringList{confirm});
        EXPECT_EQ(gv().cde_att, c.number);
        EXPECT_EQ(registry.requests(), QStringList{"QV_facges"});
        // Its units are taken: the next case's confirmation is the one listed first.
        inst->open("mondrel.mdb").execute("update strproduit set tes_vte = 'N', num_vte = '' where num_vte = ?",
                                          {QString::fromLatin1(c.number)});
    }
}

// A desk that begins typing the order or the confirmation after the hand-off holds it: the
// note that would take its units is not written, the desk named.
TEST_F(Attente, AHandOffWhoseSourceADeskBeganMeanwhileWritesNoNote) {
    struct Case {
        const char* button;
        const char* kind;  // the source's record
        const char* number;
        const char* notes;  // the file of the note the hand-off makes
        const char* told;
    };
    const Case cases[] = {
        {"cmdtransfert2", "CDE", "000123", "bonliv.mdb",
         "La commande 000123 est en cours de saisie sur le poste %1 (claire) : elle ne peut pas être livrée tant que sa "
         "saisie n'y est pas terminée."},
        {"cmdtransfert4", "CDP", "000456", "bontrs.mdb",
         "La confirmation 000456 est en cours de saisie sur le poste %1 (claire) : ses produits ne peuvent pas être "
         "transférés tant que sa saisie n'y est pas terminée."},
    };
    auto& registry = kv::WindowRegistry::instance();
    registry.add("QV_facges", [] {
        return kv::documents::with_validation(kv::documents::with_line_entry(kv::documents::create_facges()));
    });
    kv::master::add_client(inst->open("mondrel.mdb"), {{"clt_cod", "000001"}, {"clt_nom", "CLINIQUE DU PARC"},
                                                       {"clt_zone", "000"}, {"clt_dep", "001"}, {"clt_fac", "O"}});
    gv().droit_zone = "N";
    // The order, through the line commit; the confirmation, of the same client, in the single
    // confirmations file.
    kv::documents::DocumentHeader h;
    h.kind = "CDE";
    h.docNo = "000123";
    h.docDate = "01/03/2024";
    h.client = "000001";
    h.depot = "001";
    kv::documents::LineEntry e;
    e.ref = "CUP-52";
    e.aig = "O";
    e.qtel = "1";
    kv::documents::add_untracked_line(inst->open("commande.mdb"), h, 1, e);
    inst->open("cdekstr.mdb").execute("insert into strcdee (fac_no, fac_aa, fac_lg, fac_nclt, fac_dat) values "
                                      "('000456', '2024', 'ENT', '000001', '01/03/2024')");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        inst->open("mondrel.mdb").execute("update strproduit set tes_vte = 'N', num_vte = '' where tes_vte = 'A'");
        setApart(c.number, 1, "001", "L1", "S1");
        gv().cre_auto.clear();
        registry.clearRequests();
        open();
        messages->clear();
        messages->answer(Answer::Yes);
        click(w, c.button);
        flush();
        QPointer<QWidget> note = registry.loaded("QV_facges");
        ASSERT_FALSE(note.isNull()) << messages->texts().join("|").toStdString();
        kv::test::settle();
        const int before = inst->open(c.notes).scalar("select count(*) from strface").toInt();
        kv::test::EntryDesk desk;
        ASSERT_TRUE(desk.hold(gv().chemin_app, "claire", c.number, 0, c.kind));
        messages->clear();
        click(note, "Option100_1");
        kv::test::settle();
        EXPECT_EQ(messages->texts(),
                  (QStringList{QString::fromUtf8(c.told).arg(kv::db::this_host()), QStringLiteral("Opération abandonnée")}));
        EXPECT_EQ(inst->open(c.notes).scalar("select count(*) from strface").toInt(), before);
        EXPECT_FALSE(find<QWidget>(note, "Frame5")->isVisible());  // no line proposed from its units
        EXPECT_EQ(inst->open("mondrel.mdb")
                      .scalar("select count(*) from strproduit where tes_vte = 'A' and num_vte = ?",
                              {QString::fromLatin1(c.number)})
                      .toInt(),
                  1);
        EXPECT_EQ(desk.finish(), 0);
        note->close();
        flush();
        kv::test::settle();
        if (registry.loaded("QV_facges")) registry.loaded("QV_facges")->close();
        flush();
        kv::test::settle();
        ASSERT_EQ(registry.loaded("QV_facges"), nullptr) << messages->texts().join("|").toStdString();
    }
}

TEST_F(Attente, TheSalesRepProfileIsRefusedBothHandOffs) {
    setApart("000123", 2, "001", "L1", "S1");
    open();
    gv().user_profil = "COM";
    for (const char* button : {"cmdtransfert2", "cmdtransfert4"}) {
        messages->clear();
        click(w, button);
        EXPECT_EQ(messages->texts(), QStringList{"vous n'avez d'habilitation pour ce choix..."}) << button;
    }
    EXPECT_FALSE(w.isNull());
    EXPECT_TRUE(kv::WindowRegistry::instance().requests().isEmpty());
    EXPECT_EQ(gv().cre_auto, "");
}

TEST_F(Attente, TransferHandOffTakesThePatientForCompanyZK) {
    gv().cod_ste = "ZK";
    setApart("000456", 1, "001", "L1", "S1");
    inst->open("cdekstr.mdb").execute("insert into strcdee (fac_no, fac_aa, fac_lg, fac_pat) values ('000456', '2024', 'ENT', 'DURAND PAUL')");
    open();
    messages->answer(Answer::Yes);
    click(w, "cmdtransfert3");
    EXPECT_EQ(messages->texts(), QStringList{"Etes-vous sûr de vouloir transférer les produits de la pose000456 ? "});
    EXPECT_EQ(gv().typ_doc, "BTR");
    EXPECT_EQ(gv().pat_orig, "DURAND PAUL");
    EXPECT_EQ(kv::WindowRegistry::instance().requests(), QStringList{"QV_facges"});
}

// The documents window prepares the note as it loads: one already open (the invoices, say)
// is to be closed first, as the menu asks, and nothing is handed over meanwhile. Closed, the
// hand-off goes through to the delivery note of the order's units.
TEST_F(Attente, TheDocumentsWindowPreparesTheDeliveryOfThePendingOrder) {
    auto& registry = kv::WindowRegistry::instance();
    registry.add("QV_facges", [] {
        return kv::documents::with_validation(kv::documents::with_line_entry(kv::documents::create_facges()));
    });
    inst->open("mondrel.mdb").execute(
        "insert into strclient (clt_cod, clt_nom, clt_zone, clt_dep) values ('000001', 'CLINIQUE DU PARC', '000', '001')");
    // The client order, written through the line commit, with two units set apart for it.
    kv::documents::DocumentHeader h;
    h.kind = "CDE";
    h.docNo = "000123";
    h.docDate = "01/03/2024";
    h.client = "000001";
    h.depot = "001";
    kv::documents::LineEntry e;
    e.ref = "CUP-52";
    e.aig = "O";
    e.qtel = "2";
    kv::documents::add_untracked_line(inst->open("commande.mdb"), h, 1, e);
    setApart("000123", 2, "001", "L1", "S1");

    gv().typ_doc = "FAC";
    QPointer<QWidget> invoices = registry.open("QV_facges");
    ASSERT_FALSE(invoices.isNull());
    kv::test::settle();
    open();
    messages->clear();
    registry.clearRequests();
    click(w, "cmdtransfert2");
    flush();
    EXPECT_EQ(messages->texts(), QStringList{"vous devez fermer la fenêtre de gestion d'un document de Vente"});
    EXPECT_FALSE(w.isNull());
    EXPECT_TRUE(registry.requests().isEmpty());
    EXPECT_EQ(gv().cre_auto, "");
    EXPECT_EQ(gv().typ_doc, "FAC");
    ASSERT_TRUE(invoices->close());
    flush();
    kv::test::settle();
    ASSERT_EQ(registry.loaded("QV_facges"), nullptr);

    messages->clear();
    messages->answer(Answer::Yes);
    click(w, "cmdtransfert2");
    flush();
    EXPECT_TRUE(w.isNull());
    QPointer<QWidget> note = registry.loaded("QV_facges");
    ASSERT_FALSE(note.isNull());
    EXPECT_EQ(gv().clt_orig, "000001");  // the note is opened for the order's client
    for (const QString& m : messages->texts()) EXPECT_FALSE(m.startsWith("Problème")) << m.toStdString();
    kv::test::settle();

    // On its lines, the order's line is proposed with its units; the group chosen, the line kept.
    click(note, "Option100_1");
    kv::test::settle();
    ASSERT_TRUE(find<QWidget>(note, "Frame5")->isVisible()) << messages->texts().join("|").toStdString();
    EXPECT_EQ(find<QLineEdit>(note, "txtref")->text(), "CUP-52");
    kv::test::enter_and_leave(note, "Txtqtel");
    ASSERT_TRUE(find<QWidget>(note, "Frame400")->isVisible()) << messages->texts().join("|").toStdString();
    // Validated before its lot is chosen, the prepared line stays: the lot is asked for.
    messages->clear();
    kv::test::enter_and_leave(note, "Txtpx");
    auto* validate = find<QPushButton>(note, "cmdvalide_l");
    ASSERT_TRUE(validate->isVisible());
    validate->click();
    kv::test::settle();
    EXPECT_EQ(messages->texts(), QStringList{"Veuillez choisir le lot des produits de la ligne avant de la valider"});
    EXPECT_TRUE(find<QWidget>(note, "Frame5")->isVisible());
    EXPECT_TRUE(find<QWidget>(note, "Frame400")->isVisible());
    EXPECT_EQ(find<QLineEdit>(note, "txtref")->text(), "CUP-52");
    EXPECT_EQ(inst->open("bonliv.mdb").scalar("select count(*) from strfacl where fac_ref = 'CUP-52'").toInt(), 0);
    auto* groups = find<kv::ui::DataGrid>(note, "DBGrid7");
    ASSERT_EQ(groups->rowCountShown(), 1);
    groups->setCurrentRecord(0);
    groups->activateRow(0);
    kv::test::settle();
    click(note, "cmdval_sel");
    kv::test::settle();
    kv::test::enter_and_leave(note, "Txtpx");
    click(note, "cmdvalide_l");
    kv::test::settle();
    const QString delivery = find<QLineEdit>(note, "txtno")->text();
    ASSERT_FALSE(delivery.isEmpty());
    const auto bonliv = inst->open("bonliv.mdb");
    EXPECT_DOUBLE_EQ(bonliv.scalar("select sum(fac_qte) from strfacl where fac_no = ? and fac_ref = 'CUP-52'", {delivery})
                         .toDouble(),
                     2);
    const auto order = inst->open("commande.mdb");
    EXPECT_DOUBLE_EQ(order.scalar("select fac_liv from strfacl where fac_no = '000123' and fac_ref = 'CUP-52'").toDouble(), 2);
    EXPECT_DOUBLE_EQ(order.scalar("select fac_ral from strfacl where fac_no = '000123' and fac_ref = 'CUP-52'").toDouble(), 0);
    const auto units = inst->open("mondrel.mdb");
    EXPECT_EQ(units.scalar("select count(*) from strproduit where tes_vte = 'L' and num_vte = ? and num_cde_clt = '000123'",
                           {delivery})
                  .toInt(),
              2);
    EXPECT_EQ(units.scalar("select count(*) from strproduit where tes_vte = 'A'").toInt(), 0);

    // The order delivered, a new line is the operator's own: it starts in the reference, with
    // nothing left of the article before it.
    ASSERT_FALSE(find<QWidget>(note, "Frame5")->isVisible()) << messages->texts().join("|").toStdString();
    click(note, "cmdajout_l");
    kv::test::settle();
    ASSERT_TRUE(find<QWidget>(note, "Frame5")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(note, "txtref"));
    EXPECT_EQ(find<QLineEdit>(note, "txtref")->text(), "");
    EXPECT_EQ(find<QLineEdit>(note, "txttarif")->text(), "");
}

// A delivery note made from a pending order and committed (its print hand-off answered) leaves
// nothing of the hand-off behind: the next invoice and the next delivery note are new
// documents numbered by their counters, in the window reopened and in the one still loaded.
TEST_F(Attente, ACommittedDeliveryHandOffLeavesTheWindowReadyForTheNextDocument) {
    auto& registry = kv::WindowRegistry::instance();
    QPointer<QWidget> note = deliveryReadyToValidate();
    ASSERT_FALSE(note.isNull());
    click(note, "cmdvalide_l");
    kv::test::settle();
    const QString delivery = find<QLineEdit>(note, "txtno")->text();
    ASSERT_FALSE(delivery.isEmpty());
    // The footer, then the commit as the window is closed; the barcode question answered No.
    click(note, "Option100_2");
    kv::test::settle();
    messages->clear();
    note->close();
    kv::test::settle();
    ASSERT_FALSE(note.isNull());
    QPointer<QWidget> edition = registry.loaded("QV_docedtKstr");
    ASSERT_FALSE(edition.isNull()) << messages->texts().join("|").toStdString();
    EXPECT_FALSE(note->isVisible());
    edition->close();
    flush();
    kv::test::settle();
    ASSERT_FALSE(note.isNull());
    EXPECT_TRUE(note->isVisible());
    const auto bonliv = inst->open("bonliv.mdb");
    ASSERT_EQ(bonliv.scalar("select count(*) from strfacl where fac_no = ? and fac_ref = 'CUP-52'", {delivery}).toInt(), 1);

    const auto newDocument = [&](const char* entry, const char* client) {
        kv::shell::dispatch_menu_entry(QString::fromLatin1(entry), nullptr);
        kv::test::settle();
        QWidget* win = registry.loaded("QV_facges");
        if (!win) return QString();
        messages->clear();
        click(win, "cmdajout2");
        kv::test::settle();
        kv::test::type_into(win, "txtcde", QString::fromLatin1(client));
        click(win, "Option100_1");
        kv::test::settle();
        EXPECT_EQ(messages->texts(), QStringList()) << entry;
        return find<QLineEdit>(win, "txtno")->text();
    };
    // In the window still loaded: a delivery note of the operator's own, then an invoice.
    const QString own = newDocument("mnu_vte_liv_ges", "000005");
    EXPECT_FALSE(own.isEmpty());
    EXPECT_NE(own, delivery);
    EXPECT_EQ(bonliv.scalar("select fac_clt from strface where fac_no = ? and fac_lg = 'ENT'", {own}), "000005");
    registry.loaded("QV_facges")->close();  // left without a line: given up
    kv::test::settle();
    const QString invoice = newDocument("mnu_vte_fac_ges", "000005");
    EXPECT_EQ(invoice, "000001");
    EXPECT_EQ(inst->open("vente.mdb").scalar("select fac_clt from strface where fac_no = ? and fac_lg = 'ENT'", {invoice}),
              "000005");
    // The invoice left without a line; then a delivery note in the window loaded again.
    QWidget* win = registry.loaded("QV_facges");
    ASSERT_NE(win, nullptr);
    win->close();
    flush();
    kv::test::settle();
    if (registry.loaded("QV_facges")) registry.loaded("QV_facges")->close();
    flush();
    kv::test::settle();
    const QString next = newDocument("mnu_vte_liv_ges", "000005");
    EXPECT_FALSE(next.isEmpty());
    EXPECT_NE(next, delivery);
    EXPECT_EQ(bonliv.scalar("select fac_clt from strface where fac_no = ? and fac_lg = 'ENT'", {next}), "000005");
    EXPECT_EQ(gv().cre_auto, "");
}

// The order file held by another workstation in a write transaction while the delivery line of
// a pending order is validated.
TEST_F(Attente, ALockedOrderFileIsNamedAndTheDeliveryLineNotWritten) { expectHeldOrderFileNamed("write"); }

// The same file held in the middle of its commit, which keeps the readers out too: the line's
// reading of the order file is refused, and the message still names that file.
TEST_F(Attente, AnOrderFileHeldByACommitIsNamedAndTheDeliveryLineNotWritten) { expectHeldOrderFileNamed("commit"); }

}  // namespace
