// Clients of the demo company moved through the client card into the zones that come last in
// the zone list (ZOT, WYN): their units stay visible to a recall and are counted by the
// inventory of every zone.
#include "app/demo.h"
#include "app/windows.h"
#include "data/upgrade.h"
#include "confirmations/pose_store.h"
#include "data/unit_moves.h"
#include "documents/line_commit.h"
#include "documents/line_units.h"
#include "master/QV_artges.h"
#include "master/QV_cltges.h"
#include "master/cltges_units.h"
#include "platform/db/db.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/ui/datagrid.h"
#include "products/QV_stkedt.h"
#include "purchasing/gesbon_store.h"
#include "products/stock_entry.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"
#include "tests/app/demo_suite.h"
#include "tests/support/commit_watch.h"
#include "tests/support/support.h"
#include "tests/support/unit_census.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QRandomGenerator>
#include <QProcess>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::test;
namespace db = kv::db;

namespace {

const QString kKit = QStringLiteral("HAN-KIT-52");

class DemoZoneClients : public FreshDemo {
protected:
    QString data(const QString& file) const { return QDir(folder_ + QStringLiteral("/donnees")).filePath(file); }
    db::Database open(const QString& file) const { return db::Database::open(data(file)); }

    // Units of the kit entered through the stock entry into a depot (a client's depot takes
    // them into the product database of the client's zone).
    void enter(const QString& depot, int quantity) {
        const db::Database mondrel = open(QStringLiteral("mondrel.mdb"));
        db::Recordset art = mondrel.openRecordset(QStringLiteral("select * from strarticle where art_ref = ?"), {kKit});
        ASSERT_FALSE(art.eof());
        kv::products::StockEntry e = kv::products::entry_for_article(art);
        e.depot = depot;
        e.quantity = QString::number(quantity);
        e.supplier = QStringLiteral("000001");
        e.deliveryNote = QStringLiteral("BL-KIT");
        e.deliveryDate = QStringLiteral("02/03/2026");
        e.plannedDate = e.deliveryDate;
        e.order = QStringLiteral("CF-KIT");
        e.orderDate = QStringLiteral("20/02/2026");
        e.purchasePrice = 900;
        e.lot = QStringLiteral("KIT1");
        e.expiryMonth = QStringLiteral("03/2031");
        e.sterilMonth = e.expiryMonth;
        e.sterilNumber = QStringLiteral("01/03/2031");
        kv::products::EntryContext c;
        c.dataFolder = folder_ + QStringLiteral("/donnees/");
        c.zoneRight = QStringLiteral("O");
        c.companyCode = kv::gv().cod_ste;
        c.companyName = kv::gv().nom_ste;
        c.currency = QStringLiteral("EUR");
        c.user = QStringLiteral("MBE");
        const kv::products::EntryResult r = kv::products::entree_stock(mondrel, c, e);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
    }
    // `quantity` kits of a depot sold to a client on an invoice line, written by the documents'
    // line commit as the invoice window writes it.
    void sell(const QString& depot, const QString& client, int quantity, const QString& invoice) {
        issue(QStringLiteral("FAC"), depot, depot, client, quantity, invoice);
    }
    // `quantity` kits taken from the depot `from` on a document of the kind ("FAC", "LIV" or
    // "BTR") for a client, whose header names the depot `to`: the units then stand in `to`.
    // The units are those of the product file `products` (a zone client's depot: its zone's file).
    void issue(const QString& kind, const QString& from, const QString& to, const QString& client, int quantity,
               const QString& number, const QString& products = QStringLiteral("mondrel.mdb")) {
        const QString depot = to;
        const QString invoice = number;
        const db::Database mondrel = open(QStringLiteral("mondrel.mdb"));
        const db::Database tri = db::Database::open(kv::gv().chemin_user + QStringLiteral("tri.mdb"));
        kv::documents::UnitLookup l;
        l.ref = kKit;
        l.state = QStringLiteral("N");
        l.depots = {from};
        ASSERT_EQ(kv::documents::check_new_tracked_line(tri, open(products), {l, double(quantity), false, from, "000"}).outcome,
                  kv::documents::StockCheck::Outcome::Enough);
        int chosen = 0;
        for (const kv::documents::CumulRow& r : kv::documents::read_cumul(tri, kv::documents::cumul_available_sql(false)))
            chosen += kv::documents::take_available(tri, r, quantity - chosen);
        ASSERT_EQ(chosen, quantity);
        kv::documents::DocumentHeader h;
        h.kind = kind;
        h.docNo = invoice;
        h.docDate = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        h.client = client;
        h.clientName = mondrel.scalar(QStringLiteral("select clt_nom from strclient where clt_cod = ?"), {client}).toString();
        h.depot = depot;
        h.companyCode = kv::gv().cod_ste;
        h.companyName = kv::gv().nom_ste;
        kv::documents::TrackedLineInput in;
        in.lineNo = 1;
        in.entry.ref = kKit;
        in.entry.aig = QStringLiteral("O");
        in.entry.li1 = QStringLiteral("KIT");
        in.entry.qtel = QString::number(quantity);
        in.entry.px = QStringLiteral("100");
        in.entry.remx = QStringLiteral("0");
        in.entry.tva = QStringLiteral("1");
        in.entry.pa = QStringLiteral("40");
        const kv::documents::TrackedLineResult r = kv::documents::commit_tracked_line(
            open(kind_file(kind)), tri, mondrel, data(products), h, in);
        ASSERT_EQ(r.outcome, kv::documents::TrackedLineResult::Outcome::Written) << r.message.toStdString();
    }
    static QString kind_file(const QString& kind) {
        if (kind == QLatin1String("LIV")) return QStringLiteral("bonliv.mdb");
        if (kind == QLatin1String("BTR")) return QStringLiteral("bontrs.mdb");
        return QStringLiteral("vente.mdb");
    }
    int units(const QString& file) const {
        return open(file).scalar(QStringLiteral("select count(*) from strproduit where ref_art = ?"), {kKit}).toInt();
    }

    // The client card: the zone of a client changed and both questions answered yes.
    void changeZone(kv::master::QV_cltges* card, const QString& code, const QString& zone) {
        auto* list = find<kv::ui::DataGrid>(card, QStringLiteral("DBGrid1"));
        int row = -1;
        for (int i = 0; i < list->rowCountShown(); ++i)
            if (list->valueAt(i, QStringLiteral("clt_cod")).toString() == code) row = i;
        ASSERT_GE(row, 0) << code.toStdString();
        list->setCurrentRecord(row);
        click(card, QStringLiteral("CmdModifier"));
        type_into(card, QStringLiteral("txtzone"), zone);
        messages_.answer(kv::ui::Answer::Yes);
        messages_.answer(kv::ui::Answer::Yes);
        click(card, QStringLiteral("cmdvalide"));
    }

    // Signed in as the administrator, the client card shown.
    QPointer<kv::master::QV_cltges> openCard(kv::shell::QV_menu& menu) {
        sign_in_at(&menu, QStringLiteral("admin"), QStringLiteral("adm2026"));
        EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.last().toStdString();
        QPointer<kv::master::QV_cltges> card = new kv::master::QV_cltges;
        EXPECT_TRUE(card->prepared());
        card->show();
        return card;
    }
    static void modify(kv::master::QV_cltges* card, const QString& code) {
        auto* list = find<kv::ui::DataGrid>(card, QStringLiteral("DBGrid1"));
        for (int i = 0; i < list->rowCountShown(); ++i)
            if (list->valueAt(i, QStringLiteral("clt_cod")).toString() == code) list->setCurrentRecord(i);
        click(card, QStringLiteral("CmdModifier"));
    }
    // A client's depot typed on its card and saved, with the answers given to the questions of
    // the save (none when the depot is refused): every answer given is taken.
    void saveDepot(kv::master::QV_cltges* card, const QString& code, const QString& typed, int questions = 2) {
        modify(card, code);
        type_into(card, QStringLiteral("Txtcdsf"), typed);
        for (int i = 0; i < questions; ++i) messages_.answer(kv::ui::Answer::Yes);
        click(card, QStringLiteral("cmdvalide"));
        EXPECT_EQ(messages_.unanswered(), 0) << messages_.texts().join(QLatin1Char('|')).toStdString();
    }
    QString client(const QString& code, const char* field) const {
        return open(QStringLiteral("mondrel.mdb"))
            .scalar(QStringLiteral("select %1 from strclient where clt_cod = ?").arg(QString::fromLatin1(field)), {code})
            .toString();
    }
    QStringList keys(const QString& where) const {
        QStringList k;
        const db::Database mondrel = open(QStringLiteral("mondrel.mdb"));
        for (db::Recordset rs = mondrel.openRecordset(QStringLiteral("select coalesce(pro_ann, '') || imm_art as k from "
                                                                     "strproduit where ") +
                                                      where + QStringLiteral(" order by imm_art"));
             !rs.eof(); rs.moveNext())
            k << rs.text(QStringLiteral("k"));
        return k;
    }

    // The census around a run of the card: only the units meant moved or relabelled, none
    // changed state.
    static void expectOnly(const UnitCensus& before, const QString& donnees, const QStringList& meant) {
        expect_only_these_changed(before, donnees, meant);
        expect_states_kept(before, donnees);
    }

    // Each of `keys` stands in `file`, by the census.
    static void expectIn(const UnitCensus& c, const QStringList& keys, const QString& file) {
        for (const QString& k : keys) EXPECT_EQ(c.placeOf(k), file) << k.toStdString();
    }
    // Each of `keys` has the "<num_dep>/<clt_dep>" `owner`, by the census.
    static void expectOwner(const UnitCensus& c, const QStringList& keys, const QString& owner) {
        for (const QString& k : keys) EXPECT_EQ(c.owners.value(k), owner) << k.toStdString();
    }
    // Each of `keys` stands in depot `depot` ("<num_dep>/" begins its owner), by the census.
    static void expectDepot(const UnitCensus& c, const QStringList& keys, const QString& depot) {
        for (const QString& k : keys) EXPECT_TRUE(c.owners.value(k).startsWith(depot + QLatin1Char('/'))) << k.toStdString();
    }
    // A kit of `depot` placed under a new confirmation of `client` through the entry window
    // ("Gestion des Confirmations Pose" of the menu), one line of `ref` from the group of lot
    // `lot`; the window closed. Returns the confirmation's number.
    QString place(kv::shell::QV_menu& menu, const QString& client, const QString& patient, const QString& ref,
                  const QString& lot) {
        trigger(&menu, QStringLiteral("mnu_clt_con"));
        settle();
        QWidget* w = kv::WindowRegistry::instance().loaded(QStringLiteral("QV_gespose"));
        EXPECT_NE(w, nullptr);
        if (!w) return {};
        const QString day = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        click(w, QStringLiteral("cmdajout"));
        type_into(w, QStringLiteral("Txtclt"), client);
        type_into(w, QStringLiteral("txtpat"), patient);
        type_into(w, QStringLiteral("Mskint"), day);
        type_into(w, QStringLiteral("mskliv"), day);
        click(w, QStringLiteral("cmdvalide"));
        const QString number = find<QLineEdit>(w, QStringLiteral("txtno"))->text();
        addLine(w, ref, lot);
        click(w, QStringLiteral("Cmdquitlig"));
        w->close();
        settle();
        return number;
    }
    // A line of the confirmation shown in the entry window: the groups offered for `ref` (lot
    // and count, "lot|n"), and when `lot` is among them one unit of it placed.
    QStringList addLine(QWidget* w, const QString& ref, const QString& lot) {
        click(w, QStringLiteral("Cmdajoutlig"));
        type_into(w, QStringLiteral("txtref"), ref);
        auto* g = find<kv::ui::DataGrid>(w, QStringLiteral("DBGrid11"));
        QStringList offered;
        int row = -1;
        if (g->isVisible())
            for (int r = 0; r < g->rowCountShown(); ++r) {
                if (g->valueAt(r, QStringLiteral("ref_tri")).toString() == QLatin1String("SAISIE STOCK")) continue;
                const QString l = g->valueAt(r, QStringLiteral("lot_tri")).toString().trimmed();
                offered << l + QLatin1Char('|') + g->valueAt(r, QStringLiteral("qte_tri")).toString().trimmed();
                if (l == lot) row = r;
            }
        if (row >= 0) {
            g->activateRow(row);
            type_into(w, QStringLiteral("txtqte"), QStringLiteral("1"));
            click(w, QStringLiteral("cmdValidlig"));
        }
        return offered;
    }
    QString confirmation(const QString& file, const QString& no, const char* field) const {
        return open(file).scalar(QStringLiteral("select %1 from strcdee where fac_no = ?").arg(QString::fromLatin1(field)), {no})
            .toString();
    }
    int confirmationRows(const QString& file, const QString& no) const {
        return open(file).scalar(QStringLiteral("select count(*) from strcdee where fac_no = ?"), {no}).toInt() +
               open(file).scalar(QStringLiteral("select count(*) from strcdel where fac_no = ?"), {no}).toInt();
    }

    // The card closed and deleted, as the tests end.
    static void closeCard(QPointer<kv::master::QV_cltges>& card) {
        delete card.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Another demo company in the test's folder, for a second case of a table.
    void freshDemo(const QString& name) {
        folder_ = dir_.path() + QLatin1Char('/') + name;
        kv::app::create_demo(folder_);
        reset_context();
    }
};

TEST_F(DemoZoneClients, UnitsOfClientsMovedIntoTheLastZonesAreTracedAndCounted) {
    kv::shell::QV_menu menu(folder_);
    sign_in_at(&menu, QStringLiteral("marc"), QStringLiteral("marc26"));
    ASSERT_TRUE(messages_.texts().isEmpty()) << messages_.last().toStdString();
    ASSERT_EQ(kv::gv().droit_zone, QStringLiteral("O"));

    // CHU DE LILLE (depot 102) and POLYCLINIQUE DU NORD (depot 104), both without zone; one
    // kit in the main depot beside them.
    enter(QStringLiteral("102"), 2);
    enter(QStringLiteral("104"), 1);
    enter(QStringLiteral("001"), 1);
    ASSERT_EQ(units(QStringLiteral("mondrel.mdb")), 4);

    {
        QPointer<kv::master::QV_cltges> card = new kv::master::QV_cltges;
        ASSERT_TRUE(card->prepared());
        card->show();
        changeZone(card, QStringLiteral("000002"), QStringLiteral("ZOT"));
        EXPECT_TRUE(messages_.last().endsWith(QStringLiteral("produits à déplacer"))) << messages_.last().toStdString();
        changeZone(card, QStringLiteral("000005"), QStringLiteral("WYN"));
        EXPECT_EQ(messages_.last(), QStringLiteral("il y a 1 produit à déplacer"));
        delete card.data();
    }
    ASSERT_EQ(units(QStringLiteral("produit_ZOT.mdb")), 2);
    ASSERT_EQ(units(QStringLiteral("produit_WYN.mdb")), 1);
    ASSERT_EQ(units(QStringLiteral("mondrel.mdb")), 1);

    // The recall of the kit: one row per database, the two last zones with theirs.
    kv::gv().ref_sel = kKit;
    QPointer<kv::master::QV_artges> article = new kv::master::QV_artges;
    article->show();
    kv::gv().ref_sel.clear();
    messages_.clear();
    click(article, QStringLiteral("cmdtrac"));
    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join(QLatin1Char('|')).toStdString();
    auto* summary = find<kv::ui::DataGrid>(article, QStringLiteral("DBGrid13"));
    QStringList rows;
    for (int i = 0; i < summary->rowCountShown(); ++i) {
        QStringList cells;
        for (const char* f : {"lot", "dep", "qte_001", "qte_n", "qte_l", "qte_o"})
            cells << summary->valueAt(i, QString::fromLatin1(f)).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    EXPECT_EQ(rows, (QStringList{"KIT1|000|1|0|0|0", "KIT1|WYN|0|1|0|0", "KIT1|ZOT|0|2|0|0"}));

    // The stock view counts them all.
    click(article, QStringLiteral("cmdretour"));
    click(article, QStringLiteral("Cmdvisstk"));
    EXPECT_EQ(find<QLabel>(article, QStringLiteral("DBGrid7_caption"))->text(), QStringLiteral("Le Stock - Nbre produits : 4"));
    delete article.data();

    // The inventory of every zone, for the kit: every unit, wherever it lies.
    kv::print::RecordingScope scope;
    kv::print::ScriptedPrintDialog dialog;
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    messages_.clear();
    QPointer<kv::products::QV_stkedt> inventory = new kv::products::QV_stkedt;
    inventory->show();
    ASSERT_EQ(find<QLineEdit>(inventory, QStringLiteral("txtzone"))->text(), QStringLiteral("000"));
    type_into(inventory, QStringLiteral("txtref"), kKit);
    click(inventory, QStringLiteral("Cmdvalide"));
    EXPECT_EQ(find<QLabel>(inventory, QStringLiteral("Label17"))->text(), QStringLiteral("Nbre sélection : 4"));
    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join(QLatin1Char('|')).toStdString();
    delete inventory.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A client's units are its own: those of its depot that carry its code or none. On the demo,
// beside the client being changed: a client on depot "000" next to another client's units sold
// from depot "000", the main stock "001", and two units of CHU DE LILLE given back on a credit
// note (in the main stock, the client still named on them). Each change moves or relabels the
// client's units and none other: every unit keeps its file, depot and client unless it is one
// of them.
TEST_F(DemoZoneClients, AZoneOrDepotChangeTakesTheClientsOwnUnitsAndNoOther) {
    kv::shell::QV_menu menu(folder_);
    // The administrator: clients without a zone can be kept so.
    sign_in_at(&menu, QStringLiteral("admin"), QStringLiteral("adm2026"));
    ASSERT_TRUE(messages_.texts().isEmpty()) << messages_.last().toStdString();
    ASSERT_NE(kv::gv().droit_zone, QStringLiteral("O"));
    const QString donnees = folder_ + QStringLiteral("/donnees");
    const db::Database mondrel = open(QStringLiteral("mondrel.mdb"));
    const auto keys = [&](const QString& where) {
        QStringList k;
        for (db::Recordset rs = mondrel.openRecordset(
                 QStringLiteral("select coalesce(pro_ann, '') || imm_art as k from strproduit where ") + where +
                 QStringLiteral(" order by imm_art"));
             !rs.eof(); rs.moveNext())
            k << rs.text(QStringLiteral("k"));
        return k;
    };
    // Neighbours the demo holds: the units sold to CLINIQUE DE L'ANJOU from the main stock (depot
    // "000"), naming no owner.
    ASSERT_EQ(keys(QStringLiteral("num_dep = '000' and clt_vte = '000004' and tes_vte = 'O'")).size(), 3);
    ASSERT_GE(keys(QStringLiteral("num_dep = '001'")).size(), 10);
    // Two kits entered into the depot of CHU DE LILLE (102, no zone), beside its sold units.
    enter(QStringLiteral("102"), 2);
    const QStringList kits = keys(QStringLiteral("num_dep = '102' and tes_vte = 'N'"));
    ASSERT_EQ(kits.size(), 2);
    // Two of its units given back on a credit note into the main stock, through the line commit
    // of the credit note: they stand in depot 001, the client still in clt_dep.
    {
        const db::Database tri = db::Database::open(kv::gv().chemin_user + QStringLiteral("tri.mdb"));
        const kv::documents::ReturnListing listed =
            kv::documents::list_sold_units(tri, mondrel, QStringLiteral("HAN-TET-32"), QStringLiteral("000950"),
                                           QStringLiteral("102"), -2, false);
        ASSERT_TRUE(listed.enough) << listed.message.toStdString();
        int taken = 0;
        for (const kv::documents::CumulRow& r : kv::documents::read_cumul(tri, kv::documents::cumul_selected_sql(false)))
            taken += kv::documents::take_back_sold(tri, r, 2 - taken);
        ASSERT_EQ(taken, 2);
        kv::documents::DocumentHeader h;
        h.kind = QStringLiteral("FAC");
        h.docNo = QStringLiteral("000950");
        h.docDate = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        h.client = QStringLiteral("000002");
        h.clientName = QStringLiteral("CHU DE LILLE");
        h.depot = QStringLiteral("102");
        h.companyCode = kv::gv().cod_ste;
        h.companyName = kv::gv().nom_ste;
        kv::documents::TrackedLineInput in;
        in.lineNo = 3;
        in.entry.ref = QStringLiteral("HAN-TET-32");
        in.entry.aig = QStringLiteral("O");
        in.entry.li1 = QStringLiteral("TETE FEMORALE 32");
        in.entry.qtel = QStringLiteral("-2");
        in.entry.px = QStringLiteral("100");
        in.entry.remx = QStringLiteral("0");
        in.entry.tva = QStringLiteral("1");
        in.entry.pa = QStringLiteral("40");
        in.returnDepot = QStringLiteral("001");
        const kv::documents::TrackedLineResult r = kv::documents::commit_tracked_line(
            open(QStringLiteral("vente.mdb")), tri, mondrel, data(QStringLiteral("mondrel.mdb")), h, in);
        ASSERT_EQ(r.outcome, kv::documents::TrackedLineResult::Outcome::Written) << r.message.toStdString();
    }
    const QStringList returned = keys(QStringLiteral("num_dep = '001' and clt_dep = '000002'"));
    ASSERT_EQ(returned.size(), 2);
    ASSERT_EQ(keys(QStringLiteral("num_dep = '001' and clt_dep = '000002' and tes_vte = 'N'")), returned);
    const QStringList sold = keys(QStringLiteral("num_dep = '102' and tes_vte = 'O'"));
    ASSERT_EQ(sold.size(), 3);

    QPointer<kv::master::QV_cltges> card = new kv::master::QV_cltges;
    ASSERT_TRUE(card->prepared());
    card->show();
    const auto client = [&](const QString& code, const char* field) {
        return mondrel.scalar(QStringLiteral("select %1 from strclient where clt_cod = ?").arg(QString::fromLatin1(field)),
                              {code})
            .toString();
    };

    // A client on depot "000" has no consigned units: nothing moves, not the units sold from
    // depot "000" to another client.
    UnitCensus before = unit_census(donnees);
    messages_.clear();
    changeZone(card, QStringLiteral("000009"), QStringLiteral("KOD"));
    EXPECT_EQ(messages_.last(), QStringLiteral("Aucun produit dans le dépôt de ce client"));
    EXPECT_EQ(client(QStringLiteral("000009"), "clt_zone"), QStringLiteral("KOD"));
    expect_only_these_changed(before, donnees, {});

    // The main and the returned stock are nobody's depot: the card refuses them.
    for (const char* depot : {"001", "002"}) {
        SCOPED_TRACE(depot);
        messages_.clear();
        saveDepot(card, QStringLiteral("000012"), QString::fromLatin1(depot), 0);
        ASSERT_FALSE(messages_.texts().isEmpty());
        EXPECT_TRUE(messages_.last().startsWith(QStringLiteral("« Dépot » : le dépôt %1 est ").arg(QString::fromLatin1(depot))))
            << messages_.last().toStdString();
        EXPECT_EQ(client(QStringLiteral("000012"), "clt_dep"), QStringLiteral("000"));
        EXPECT_EQ(card->focusWidget(), find<QLineEdit>(card, QStringLiteral("Txtcdsf")));
        click(card, QStringLiteral("cmdannule"));
    }
    expect_only_these_changed(before, donnees, {});

    // Its zone change moves its own units, sold ones included: 5, not the 2 given back.
    messages_.clear();
    changeZone(card, QStringLiteral("000002"), QStringLiteral("ZOT"));
    EXPECT_EQ(messages_.last(), QStringLiteral("il y a 5 produits à déplacer"));
    EXPECT_EQ(client(QStringLiteral("000002"), "clt_zone"), QStringLiteral("ZOT"));
    expect_only_these_changed(before, donnees, kits + sold);
    UnitCensus after = unit_census(donnees);
    expectIn(after, kits + sold, QStringLiteral("produit_ZOT.mdb"));
    expectIn(after, returned, QStringLiteral("mondrel.mdb"));

    // A depot change then relabels its unsold units of its old depot: not its sold ones (they
    // keep the depot they were sold from), not the units given back to the main stock.
    before = after;
    messages_.clear();
    saveDepot(card, QStringLiteral("000002"), QStringLiteral("003"));
    EXPECT_EQ(client(QStringLiteral("000002"), "clt_dep"), QStringLiteral("003"));
    expect_only_these_changed(before, donnees, kits);
    after = unit_census(donnees);
    expectOwner(after, kits, QStringLiteral("003/"));
    expectOwner(after, returned, QStringLiteral("001/000002"));
    closeCard(card);
}

// A client's depot is a depot of list "D", three digits: the card pads what is typed and
// refuses, naming the box, a depot the list does not hold and the company's stocks; nothing is
// written and no unit changes. HOPITAL PRIVE DE BRETAGNE has two units entered into its depot 105,
// beside the units sold from depot "000" to CLINIQUE DE L'ANJOU and the main stock.
TEST_F(DemoZoneClients, TheCardTakesOnlyADepotOfTheListPaddedToThreeDigits) {
    kv::shell::QV_menu menu(folder_);
    QPointer<kv::master::QV_cltges> card = openCard(menu);
    const QString donnees = folder_ + QStringLiteral("/donnees");
    const QString hpb = QStringLiteral("000008");
    enter(QStringLiteral("105"), 2);
    const QStringList units = keys(QStringLiteral("num_dep = '105' and tes_vte = 'N'"));
    ASSERT_EQ(units.size(), 2);
    ASSERT_EQ(keys(QStringLiteral("num_dep = '000' and clt_vte = '000004' and tes_vte = 'O'")).size(), 3);
    const UnitCensus before = unit_census(donnees);
    struct Case {
        const char* typed;
        const char* shown;  // the depot the box holds once padded
        const char* refusal;
    } cases[] = {
        {"1", "001", "« Dépot » : le dépôt 001 est le stock principal de la société"},
        {"01", "001", "« Dépot » : le dépôt 001 est le stock principal de la société"},
        {"2", "002", "« Dépot » : le dépôt 002 est le stock des retours de la société"},
        {"999", "999", "« Dépot » : le dépôt « 999 » n'est pas un dépôt de la liste des dépôts"},
        {"5", "005", "« Dépot » : le dépôt « 005 » n'est pas un dépôt de la liste des dépôts"},
        {"10A", "10A", "« Dépot » : le dépôt « 10A » n'est pas un dépôt de la liste des dépôts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages_.clear();
        saveDepot(card, hpb, QString::fromLatin1(c.typed), 0);
        ASSERT_EQ(messages_.texts().size(), 1) << messages_.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messages_.last().startsWith(QString::fromUtf8(c.refusal))) << messages_.last().toStdString();
        EXPECT_EQ(find<QLineEdit>(card, QStringLiteral("Txtcdsf"))->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(card->focusWidget(), find<QLineEdit>(card, QStringLiteral("Txtcdsf")));
        EXPECT_EQ(client(hpb, "clt_dep"), QStringLiteral("105"));
        click(card, QStringLiteral("cmdannule"));
        messages_.clear();
    }
    expect_only_these_changed(before, donnees, {});

    // A new client is refused an unknown depot as well.
    messages_.clear();
    click(card, QStringLiteral("cmdajout"));
    type_into(card, QStringLiteral("Txtcod"), QStringLiteral("000950"));
    type_into(card, QStringLiteral("txtnom"), QStringLiteral("CLINIQUE NOUVELLE"));
    type_into(card, QStringLiteral("Txtcdsf"), QStringLiteral("999"));
    click(card, QStringLiteral("cmdvalide"));
    EXPECT_TRUE(messages_.last().startsWith(QStringLiteral("« Dépot » : le dépôt « 999 »"))) << messages_.last().toStdString();
    EXPECT_TRUE(client(QStringLiteral("000950"), "clt_cod").isEmpty());
    click(card, QStringLiteral("cmdannule"));

    // "3" is the depot "003" of the list: taken, its units relabelled into it.
    messages_.clear();
    saveDepot(card, hpb, QStringLiteral("3"));
    EXPECT_EQ(client(hpb, "clt_dep"), QStringLiteral("003"));
    expect_only_these_changed(before, donnees, units);
    const UnitCensus after = unit_census(donnees);
    expectDepot(after, units, QStringLiteral("003"));
    closeCard(card);
}

// A depot change to "000" would leave the client's unsold units in no stock at all: refused
// while its depot holds some, naming their count, before any question; once they are sold it
// is taken.
TEST_F(DemoZoneClients, ADepotChangeToNoDepotIsRefusedWhileTheDepotHoldsUnsoldUnits) {
    kv::shell::QV_menu menu(folder_);
    QPointer<kv::master::QV_cltges> card = openCard(menu);
    const QString donnees = folder_ + QStringLiteral("/donnees");
    const QString hpb = QStringLiteral("000008");
    enter(QStringLiteral("105"), 2);
    ASSERT_EQ(keys(QStringLiteral("num_dep = '105' and tes_vte = 'N'")).size(), 2);
    const UnitCensus before = unit_census(donnees);
    for (const char* typed : {"000", "0", ""}) {
        SCOPED_TRACE(typed);
        messages_.clear();
        saveDepot(card, hpb, QString::fromLatin1(typed), 0);
        ASSERT_EQ(messages_.texts().size(), 1) << messages_.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messages_.last().startsWith(
            QStringLiteral("« Dépot » : le dépôt 105 de ce client tient encore 2 produit(s) non vendu(s)")))
            << messages_.last().toStdString();
        EXPECT_EQ(client(hpb, "clt_dep"), QStringLiteral("105"));
        click(card, QStringLiteral("cmdannule"));
    }
    expect_only_these_changed(before, donnees, {});

    // Its units sold on an invoice, the depot can be given up: nothing is relabelled.
    sell(QStringLiteral("105"), hpb, 2, QStringLiteral("000951"));
    ASSERT_EQ(keys(QStringLiteral("num_dep = '105' and tes_vte = 'N'")).size(), 0);
    ASSERT_EQ(keys(QStringLiteral("num_dep = '105' and num_vte = '000951'")).size(), 2);
    const UnitCensus sold = unit_census(donnees);
    messages_.clear();
    saveDepot(card, hpb, QStringLiteral("000"));
    EXPECT_EQ(client(hpb, "clt_dep"), QStringLiteral("000"));
    expect_only_these_changed(sold, donnees, {});
    closeCard(card);
}

// A depot change saved, then a zone change saved apart: the zone change takes the units the
// first change left in the former depot (sold ones keep the depot they were sold from) with
// those of the new depot, as one save of both would. Units of other clients, the main stock
// and the units sold from depot "000" stay.
TEST_F(DemoZoneClients, AZoneChangeAfterADepotChangeSavedApartTakesTheUnitsLeftInTheFormerDepot) {
    kv::shell::QV_menu menu(folder_);
    QPointer<kv::master::QV_cltges> card = openCard(menu);
    const QString donnees = folder_ + QStringLiteral("/donnees");
    const QString chu = QStringLiteral("000002");
    enter(QStringLiteral("102"), 2);
    enter(QStringLiteral("104"), 1);  // POLYCLINIQUE DU NORD's own depot
    const QStringList kits = keys(QStringLiteral("num_dep = '102' and tes_vte = 'N'"));
    const QStringList sold = keys(QStringLiteral("num_dep = '102' and tes_vte = 'O'"));
    ASSERT_EQ(kits.size(), 2);
    ASSERT_EQ(sold.size(), 5);
    ASSERT_EQ(keys(QStringLiteral("num_dep = '104'")).size(), 1);
    UnitCensus before = unit_census(donnees);

    messages_.clear();
    saveDepot(card, chu, QStringLiteral("003"));
    EXPECT_EQ(client(chu, "clt_dep"), QStringLiteral("003"));
    expect_only_these_changed(before, donnees, kits);

    messages_.clear();
    changeZone(card, chu, QStringLiteral("ZOT"));
    EXPECT_EQ(messages_.last(), QStringLiteral("il y a 7 produits à déplacer"));
    EXPECT_EQ(client(chu, "clt_zone"), QStringLiteral("ZOT"));
    expect_only_these_changed(before, donnees, kits + sold);
    const UnitCensus after = unit_census(donnees);
    expectIn(after, kits, QStringLiteral("produit_ZOT.mdb"));
    expectDepot(after, kits, QStringLiteral("003"));
    expectIn(after, sold, QStringLiteral("produit_ZOT.mdb"));
    expectOwner(after, sold, QStringLiteral("102/000002"));
    closeCard(card);
}

// A depot is the own depot of one client: the card refuses, on a change and on a new client,
// a depot that another client already has, naming that client, and writes nothing. HOPITAL
// PRIVE DE BRETAGNE holds a unit entered straight into its depot 105 (no owner) and one
// transferred to it (its own); CHU DE LILLE's zone change afterwards takes its own units only.
TEST_F(DemoZoneClients, TheCardRefusesADepotThatIsAlreadyAnotherClientsOwnDepot) {
    kv::shell::QV_menu menu(folder_);
    QPointer<kv::master::QV_cltges> card = openCard(menu);
    const QString donnees = folder_ + QStringLiteral("/donnees");
    const QString hpb = QStringLiteral("000008");
    enter(QStringLiteral("105"), 1);
    enter(QStringLiteral("001"), 1);
    issue(QStringLiteral("BTR"), QStringLiteral("001"), QStringLiteral("105"), hpb, 1, QStringLiteral("000960"));
    const QStringList own = keys(QStringLiteral("num_dep = '105' and clt_dep = '000008' and tes_vte = 'N'"));
    const QStringList entered = keys(QStringLiteral("num_dep = '105' and coalesce(clt_dep, '') = ''"));
    ASSERT_EQ(own.size(), 1);
    ASSERT_EQ(entered.size(), 1);
    const UnitCensus before = unit_census(donnees);

    struct Case {
        const char *typed, *refusal;
    } cases[] = {
        {"102", "« Dépot » : le dépôt 102 est déjà le dépôt du client 000002 CHU DE LILLE : un dépôt est celui d'un "
                "seul client, validation impossible."},
        {"107", "« Dépot » : le dépôt 107 est déjà le dépôt du client 000007 CLINIQUE SAINTE ANNE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages_.clear();
        saveDepot(card, hpb, QString::fromLatin1(c.typed), 0);
        ASSERT_EQ(messages_.texts().size(), 1) << messages_.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messages_.last().startsWith(QString::fromUtf8(c.refusal))) << messages_.last().toStdString();
        EXPECT_EQ(card->focusWidget(), find<QLineEdit>(card, QStringLiteral("Txtcdsf")));
        EXPECT_EQ(client(hpb, "clt_dep"), QStringLiteral("105"));
        click(card, QStringLiteral("cmdannule"));
    }
    // A new client is refused another client's depot as well.
    messages_.clear();
    click(card, QStringLiteral("cmdajout"));
    type_into(card, QStringLiteral("Txtcod"), QStringLiteral("000950"));
    type_into(card, QStringLiteral("txtnom"), QStringLiteral("CLINIQUE NOUVELLE"));
    type_into(card, QStringLiteral("Txtcdsf"), QStringLiteral("107"));
    click(card, QStringLiteral("cmdvalide"));
    EXPECT_TRUE(messages_.last().startsWith(QString::fromUtf8(cases[1].refusal))) << messages_.last().toStdString();
    EXPECT_TRUE(client(QStringLiteral("000950"), "clt_cod").isEmpty());
    click(card, QStringLiteral("cmdannule"));
    expectOnly(before, donnees, {});

    // Its own depot stays accepted on a modification, and a free depot of the list is taken.
    messages_.clear();
    modify(card, hpb);
    click(card, QStringLiteral("cmdvalide"));
    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join(QLatin1Char('|')).toStdString();
    expectOnly(before, donnees, {});

    // CHU DE LILLE's zone change takes its five sold units of 102 and nothing of 105.
    messages_.clear();
    changeZone(card, QStringLiteral("000002"), QStringLiteral("ZOT"));
    EXPECT_EQ(messages_.last(), QStringLiteral("il y a 5 produits à déplacer"));
    const UnitCensus after = unit_census(donnees);
    QStringList moved;
    for (auto it = before.owners.begin(); it != before.owners.end(); ++it)
        if (it.value() == QStringLiteral("102/000002")) moved << it.key();
    ASSERT_EQ(moved.size(), 5);
    expectOnly(before, donnees, moved);
    expectIn(after, own + entered, QStringLiteral("mondrel.mdb"));
    closeCard(card);
}

// Units a client left in a former depot are its own, even once that depot is another client's:
// CHU DE LILLE gives up 102 for 003 (its sold units keep 102), POLYCLINIQUE DU NORD takes 102,
// and each zone change takes its own client's units only: CHU DE LILLE's sold units of 102 with
// its kits of 003, POLYCLINIQUE's kit that stands in 102 naming no client.
TEST_F(DemoZoneClients, UnitsLeftInAFormerDepotGivenToAnotherClientFollowTheirClient) {
    kv::shell::QV_menu menu(folder_);
    QPointer<kv::master::QV_cltges> card = openCard(menu);
    const QString donnees = folder_ + QStringLiteral("/donnees");
    const QString chu = QStringLiteral("000002"), poly = QStringLiteral("000005");
    enter(QStringLiteral("102"), 2);
    enter(QStringLiteral("104"), 1);
    const QStringList kits = keys(QStringLiteral("num_dep = '102' and tes_vte = 'N'"));
    const QStringList sold = keys(QStringLiteral("num_dep = '102' and tes_vte = 'O'"));
    const QStringList polyKit = keys(QStringLiteral("num_dep = '104'"));
    ASSERT_EQ(kits.size(), 2);
    ASSERT_EQ(sold.size(), 5);
    ASSERT_EQ(polyKit.size(), 1);
    UnitCensus before = unit_census(donnees);

    saveDepot(card, chu, QStringLiteral("003"));
    EXPECT_EQ(client(chu, "clt_dep"), QStringLiteral("003"));
    saveDepot(card, poly, QStringLiteral("102"));
    EXPECT_EQ(client(poly, "clt_dep"), QStringLiteral("102"));
    expectOnly(before, donnees, kits + polyKit);
    before = unit_census(donnees);
    expectOwner(before, polyKit, QStringLiteral("102/"));

    messages_.clear();
    changeZone(card, chu, QStringLiteral("ZOT"));
    EXPECT_EQ(messages_.last(), QStringLiteral("il y a 7 produits à déplacer"));
    expectOnly(before, donnees, kits + sold);
    UnitCensus after = unit_census(donnees);
    expectIn(after, kits + sold, QStringLiteral("produit_ZOT.mdb"));
    expectOwner(after, sold, QStringLiteral("102/000002"));

    before = after;
    messages_.clear();
    changeZone(card, poly, QStringLiteral("WYN"));
    EXPECT_EQ(messages_.last(), QStringLiteral("il y a 1 produit à déplacer"));
    expectOnly(before, donnees, polyKit);
    after = unit_census(donnees);
    expectIn(after, polyKit, QStringLiteral("produit_WYN.mdb"));
    closeCard(card);
}

// A client now on depot "000" still owns the units it left in its former depot: CHU DE NANTES,
// given depot 100, sells a kit from it, gives it up for "000", then changes zone: its sold kit
// goes with it; the units CLINIQUE DE L'ANJOU bought from depot "000" stay.
TEST_F(DemoZoneClients, AClientOnNoDepotTakesTheUnitsItLeftInItsFormerDepot) {
    kv::shell::QV_menu menu(folder_);
    QPointer<kv::master::QV_cltges> card = openCard(menu);
    const QString donnees = folder_ + QStringLiteral("/donnees");
    const QString nantes = QStringLiteral("000010");
    saveDepot(card, nantes, QStringLiteral("100"));
    ASSERT_EQ(client(nantes, "clt_dep"), QStringLiteral("100"));
    enter(QStringLiteral("100"), 1);
    sell(QStringLiteral("100"), nantes, 1, QStringLiteral("000961"));
    const QStringList sold = keys(QStringLiteral("num_dep = '100' and clt_dep = '000010' and tes_vte = 'O'"));
    ASSERT_EQ(sold.size(), 1);
    ASSERT_EQ(keys(QStringLiteral("num_dep = '000' and clt_vte = '000004' and tes_vte = 'O'")).size(), 3);
    UnitCensus before = unit_census(donnees);

    messages_.clear();
    saveDepot(card, nantes, QStringLiteral("000"));
    EXPECT_EQ(client(nantes, "clt_dep"), QStringLiteral("000"));
    expectOnly(before, donnees, {});

    messages_.clear();
    changeZone(card, nantes, QStringLiteral("KOD"));
    EXPECT_EQ(messages_.last(), QStringLiteral("il y a 1 produit à déplacer"));
    EXPECT_EQ(client(nantes, "clt_zone"), QStringLiteral("KOD"));
    expectOnly(before, donnees, sold);
    const UnitCensus after = unit_census(donnees);
    expectIn(after, sold, QStringLiteral("produit_KOD.mdb"));
    expectOwner(after, sold, QStringLiteral("100/000010"));
    closeCard(card);
}

// A depot change relabels the client's units in stock only: the CLINIQUE DU PARC's units placed
// under its confirmation 110001 (in produit_KOD.mdb) keep depot 101 with the confirmation, and
// HOPITAL PRIVE DE BRETAGNE's unit on a delivery note keeps 105; their units in stock take the
// new depot.
TEST_F(DemoZoneClients, ADepotChangeRelabelsOnlyTheClientsUnitsInStock) {
    kv::shell::QV_menu menu(folder_);
    QPointer<kv::master::QV_cltges> card = openCard(menu);
    const QString donnees = folder_ + QStringLiteral("/donnees");
    const QString hpb = QStringLiteral("000008");
    enter(QStringLiteral("105"), 1);
    enter(QStringLiteral("001"), 2);
    issue(QStringLiteral("LIV"), QStringLiteral("001"), QStringLiteral("105"), hpb, 1, QStringLiteral("000962"));
    issue(QStringLiteral("BTR"), QStringLiteral("001"), QStringLiteral("105"), hpb, 1, QStringLiteral("000963"));
    const QStringList delivered = keys(QStringLiteral("num_dep = '105' and tes_vte = 'L'"));
    const QStringList inStock = keys(QStringLiteral("num_dep = '105' and tes_vte = 'N'"));
    ASSERT_EQ(delivered.size(), 1);
    ASSERT_EQ(inStock.size(), 2);
    const db::Database kod = open(QStringLiteral("produit_KOD.mdb"));
    QStringList placed, parcStock;
    for (db::Recordset rs = kod.openRecordset(QStringLiteral("select coalesce(pro_ann, '') || imm_art as k, tes_vte from "
                                                             "strproduit where num_dep = '101' order by imm_art"));
         !rs.eof(); rs.moveNext())
        (rs.text(QStringLiteral("tes_vte")) == QLatin1String("L") ? placed : parcStock) << rs.text(QStringLiteral("k"));
    ASSERT_EQ(placed.size(), 3);
    ASSERT_EQ(parcStock.size(), 2);
    const UnitCensus before = unit_census(donnees);

    saveDepot(card, QStringLiteral("000001"), QStringLiteral("003"));
    saveDepot(card, hpb, QStringLiteral("100"));
    expectOnly(before, donnees, parcStock + inStock);
    const UnitCensus after = unit_census(donnees);
    expectOwner(after, placed, QStringLiteral("101/000001"));
    expectOwner(after, parcStock, QStringLiteral("003/"));
    expectOwner(after, delivered, QStringLiteral("105/000008"));
    expectDepot(after, inStock, QStringLiteral("100"));
    closeCard(card);
}

// A unit standing in one client's depot that names another is that other client's: the change
// of POLYCLINIQUE DU NORD to "000" is refused naming each depot that holds its units in stock,
// HOPITAL PRIVE DE BRETAGNE's depot change leaves it, and POLYCLINIQUE's zone change takes it.
TEST_F(DemoZoneClients, AUnitNamingAnotherClientInADepotIsThatClientsEverywhere) {
    kv::shell::QV_menu menu(folder_);
    QPointer<kv::master::QV_cltges> card = openCard(menu);
    const QString donnees = folder_ + QStringLiteral("/donnees");
    const QString hpb = QStringLiteral("000008"), poly = QStringLiteral("000005");
    enter(QStringLiteral("104"), 1);
    enter(QStringLiteral("105"), 1);
    enter(QStringLiteral("001"), 1);
    issue(QStringLiteral("BTR"), QStringLiteral("001"), QStringLiteral("105"), poly, 1, QStringLiteral("000964"));
    const QStringList polys = keys(QStringLiteral("num_dep = '104'"));
    const QStringList polyIn105 = keys(QStringLiteral("num_dep = '105' and clt_dep = '000005'"));
    const QStringList hpbs = keys(QStringLiteral("num_dep = '105' and coalesce(clt_dep, '') = ''"));
    ASSERT_EQ(polys.size(), 1);
    ASSERT_EQ(polyIn105.size(), 1);
    ASSERT_EQ(hpbs.size(), 1);
    UnitCensus before = unit_census(donnees);

    messages_.clear();
    saveDepot(card, poly, QStringLiteral("000"), 0);
    ASSERT_EQ(messages_.texts().size(), 1) << messages_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages_.last().startsWith(
        QStringLiteral("« Dépot » : ce client tient encore 2 produit(s) non vendu(s), 1 au dépôt 104 et 1 au dépôt 105 : il "
                       "ne peut pas passer à 000")))
        << messages_.last().toStdString();
    EXPECT_EQ(client(poly, "clt_dep"), QStringLiteral("104"));
    click(card, QStringLiteral("cmdannule"));
    expectOnly(before, donnees, {});

    saveDepot(card, hpb, QStringLiteral("003"));
    expectOnly(before, donnees, hpbs);
    before = unit_census(donnees);

    messages_.clear();
    changeZone(card, poly, QStringLiteral("ZOT"));
    EXPECT_EQ(messages_.last(), QStringLiteral("il y a 2 produits à déplacer"));
    expectOnly(before, donnees, polys + polyIn105);
    const UnitCensus after = unit_census(donnees);
    expectIn(after, polys + polyIn105, QStringLiteral("produit_ZOT.mdb"));
    expectOwner(after, polyIn105, QStringLiteral("105/000005"));
    closeCard(card);
}

// A kit placed under CHU DE LILLE's confirmation in its depot 102 names CHU DE LILLE: its depot
// change to 003 leaves the unit in 102 (the confirmation now says 003), POLYCLINIQUE DU NORD is
// then given 102 and its zone change takes nothing of CHU DE LILLE's; CHU DE LILLE's zone
// change takes the placed kit with its other units and its confirmation into zone TIR, where
// marc invoices it: every unit of it sold, the confirmation invoiced.
TEST_F(DemoZoneClients, APlacedUnitAndItsConfirmationFollowTheirClientToItsInvoicing) {
    const QString donnees = folder_ + QStringLiteral("/donnees");
    const QString chu = QStringLiteral("000002"), poly = QStringLiteral("000005");
    QString no;
    QStringList placed, stock, sold;
    {
        kv::shell::QV_menu menu(folder_);
        QPointer<kv::master::QV_cltges> card = openCard(menu);
        enter(QStringLiteral("102"), 2);
        UnitCensus before = unit_census(donnees);
        no = place(menu, chu, QStringLiteral("DURAND MARIE"), kKit, QStringLiteral("KIT1"));
        ASSERT_FALSE(no.isEmpty());
        placed = keys(QStringLiteral("num_dep = '102' and tes_vte = 'L' and nbl_dep = '") + no + QLatin1Char('\''));
        ASSERT_EQ(placed.size(), 1) << messages_.texts().join(QLatin1Char('|')).toStdString();
        stock = keys(QStringLiteral("ref_art = 'HAN-KIT-52' and tes_vte = 'N'"));
        ASSERT_EQ(stock.size(), 1);
        sold = keys(QStringLiteral("num_dep = '102' and clt_dep = '000002' and tes_vte = 'O'"));
        UnitCensus after = unit_census(donnees);
        // The placement changed its unit alone: placed, naming its client.
        expect_only_these_changed(before, donnees, placed);
        expectOwner(after, placed, QStringLiteral("102/000002"));
        EXPECT_EQ(after.statesChangedSince(before), QStringList{placed.front() + QStringLiteral(": N -> L")});
        EXPECT_EQ(confirmation(QStringLiteral("cdekstr.mdb"), no, "fac_dep"), QStringLiteral("102"));

        before = after;
        saveDepot(card, chu, QStringLiteral("003"));
        ASSERT_EQ(client(chu, "clt_dep"), QStringLiteral("003"));
        expectOnly(before, donnees, stock);
        after = unit_census(donnees);
        expectOwner(after, placed, QStringLiteral("102/000002"));
        expectOwner(after, stock, QStringLiteral("003/"));
        // The confirmation awaiting invoicing takes its client's new depot.
        EXPECT_EQ(confirmation(QStringLiteral("cdekstr.mdb"), no, "fac_dep"), QStringLiteral("003"));

        messages_.clear();
        saveDepot(card, poly, QStringLiteral("102"));
        EXPECT_EQ(client(poly, "clt_dep"), QStringLiteral("102")) << messages_.texts().join(QLatin1Char('|')).toStdString();
        before = unit_census(donnees);
        messages_.clear();
        changeZone(card, poly, QStringLiteral("ZOT"));
        EXPECT_EQ(client(poly, "clt_zone"), QStringLiteral("ZOT"));
        EXPECT_EQ(messages_.last(), QStringLiteral("Aucun produit dans le dépôt de ce client"));
        expectOnly(before, donnees, {});

        messages_.clear();
        changeZone(card, chu, QStringLiteral("TIR"));
        EXPECT_EQ(client(chu, "clt_zone"), QStringLiteral("TIR"));
        EXPECT_EQ(messages_.last(), QStringLiteral("il y a %1 produits à déplacer et 1 confirmation de pose non facturée")
                                        .arg(placed.size() + stock.size() + sold.size()));
        expectOnly(before, donnees, placed + stock + sold);
        after = unit_census(donnees);
        expectIn(after, placed + stock + sold, QStringLiteral("produit_TIR.mdb"));
        expectOwner(after, placed, QStringLiteral("102/000002"));
        // The confirmation, header and lines, stands in zone TIR's file under its number.
        EXPECT_EQ(confirmationRows(QStringLiteral("cdekstr.mdb"), no), 0);
        EXPECT_EQ(confirmationRows(QStringLiteral("cdekstr_TIR.mdb"), no), 3);
        EXPECT_EQ(confirmation(QStringLiteral("cdekstr_TIR.mdb"), no, "fac_cpt"), QStringLiteral("N"));
        closeCard(card);
        kv::WindowRegistry::instance().closeAll();
        settle();
    }
    reset_context();
    messages_.clear();
    const UnitCensus before = unit_census(donnees);
    {
        kv::shell::QV_menu menu(folder_);
        sign_in_at(&menu, QStringLiteral("marc"), QStringLiteral("marc26"));
        messages_.clear();
        trigger(&menu, QStringLiteral("mnu_fac_con"));
        settle();
        QWidget* w = kv::WindowRegistry::instance().loaded(QStringLiteral("QV_facpose"));
        ASSERT_NE(w, nullptr) << messages_.texts().join(QLatin1Char('|')).toStdString();
        auto* zones = find<QComboBox>(w, QStringLiteral("Combo1"));
        const int tir = zones->findData(QStringLiteral("TIR"));
        ASSERT_GE(tir, 0);
        choose_entry(w, QStringLiteral("Combo1"), zones->itemText(tir));
        ASSERT_GE(zones->currentIndex(), 0);
        click(w, QStringLiteral("cmdzone_ok"));
        settle();
        ASSERT_TRUE(find<QWidget>(w, QStringLiteral("Frame1"))->isVisible()) << messages_.texts().join(QLatin1Char('|')).toStdString();
        type_into(w, QStringLiteral("mskdatcon"), confirmation(QStringLiteral("cdekstr_TIR.mdb"), no, "fac_dat"));
        click(w, QStringLiteral("cmdvalide"));
        type_into(w, QStringLiteral("Mskdatfac"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        click(w, QStringLiteral("cmdvalfac"));
        settle();
        EXPECT_TRUE(messages_.texts().filter(QStringLiteral("introuvables")).isEmpty())
            << messages_.texts().join(QLatin1Char('|')).toStdString();
        kv::WindowRegistry::instance().closeAll();
        settle();
    }
    EXPECT_EQ(confirmation(QStringLiteral("cdekstr_TIR.mdb"), no, "fac_cpt"), QStringLiteral("T"))
        << messages_.texts().join(QLatin1Char('|')).toStdString();
    const UnitCensus after = unit_census(donnees);
    EXPECT_EQ(after.doubled(), QStringList());
    EXPECT_EQ(after.lostSince(before), QStringList());
    EXPECT_EQ(after.statesChangedSince(before), QStringList{placed.front() + QStringLiteral(": L -> O")});
    EXPECT_EQ(after.placeOf(placed.front()), QStringLiteral("produit_TIR.mdb"));
}

// After CHU DE LILLE's depot change to 003 and POLYCLINIQUE DU NORD's to 102, a new line of
// CHU DE LILLE's confirmation offers CHU DE LILLE's own kit of 003, never POLYCLINIQUE's kit
// that stands in 102 now, and places it.
TEST_F(DemoZoneClients, AConfirmationsNewLineTakesItsClientsOwnUnitsInItsCurrentDepot) {
    const QString donnees = folder_ + QStringLiteral("/donnees");
    const QString chu = QStringLiteral("000002"), poly = QStringLiteral("000005");
    kv::shell::QV_menu menu(folder_);
    QPointer<kv::master::QV_cltges> card = openCard(menu);
    enter(QStringLiteral("102"), 2);
    const QString no = place(menu, chu, QStringLiteral("DURAND MARIE"), kKit, QStringLiteral("KIT1"));
    const QStringList chuKit = keys(QStringLiteral("ref_art = 'HAN-KIT-52' and tes_vte = 'N'"));
    ASSERT_EQ(chuKit.size(), 1);
    saveDepot(card, chu, QStringLiteral("003"));
    enter(QStringLiteral("104"), 1);
    const QStringList polyKit = keys(QStringLiteral("ref_art = 'HAN-KIT-52' and num_dep = '104'"));
    ASSERT_EQ(polyKit.size(), 1);
    saveDepot(card, poly, QStringLiteral("102"));
    ASSERT_EQ(client(poly, "clt_dep"), QStringLiteral("102"));
    expectOwner(unit_census(donnees), polyKit, QStringLiteral("102/"));
    const UnitCensus before = unit_census(donnees);

    trigger(&menu, QStringLiteral("mnu_clt_con"));
    settle();
    QWidget* w = kv::WindowRegistry::instance().loaded(QStringLiteral("QV_gespose"));
    ASSERT_NE(w, nullptr);
    // The window opens on the last confirmation: CHU DE LILLE's.
    ASSERT_EQ(find<QLineEdit>(w, QStringLiteral("txtno"))->text(), no);
    click(w, QStringLiteral("CmdModifier"));
    click(w, QStringLiteral("cmdvalide"));
    messages_.clear();
    const QStringList offered = addLine(w, kKit, QStringLiteral("KIT1"));
    EXPECT_EQ(offered, QStringList{QStringLiteral("KIT1|1")}) << messages_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("txtdep"))->text(), QStringLiteral("003"));
    click(w, QStringLiteral("Cmdquitlig"));
    w->close();
    settle();
    const UnitCensus after = unit_census(donnees);
    expect_only_these_changed(before, donnees, chuKit);
    expectOwner(after, chuKit, QStringLiteral("003/000002"));
    expectOwner(after, polyKit, QStringLiteral("102/"));
    EXPECT_EQ(after.statesChangedSince(before), QStringList{chuKit.front() + QStringLiteral(": N -> L")});
    closeCard(card);
}

// A depot that holds units of no client (the company's stock in depot 100, as the company's
// older files hold it) is refused to a client on its card, naming their count; its zone change
// then takes none of them.
TEST_F(DemoZoneClients, TheCardRefusesADepotHoldingUnitsOfNoClient) {
    const QString donnees = folder_ + QStringLiteral("/donnees");
    const QString nantes = QStringLiteral("000010");
    kv::shell::QV_menu menu(folder_);
    QPointer<kv::master::QV_cltges> card = openCard(menu);
    enter(QStringLiteral("102"), 2);
    open(QStringLiteral("mondrel.mdb"))
        .execute(QStringLiteral("update strproduit set num_dep = '100' where ref_art = ? and num_dep = '102'"), {kKit});
    const QStringList company = keys(QStringLiteral("num_dep = '100'"));
    ASSERT_EQ(company.size(), 2);
    const UnitCensus before = unit_census(donnees);
    messages_.clear();
    saveDepot(card, nantes, QStringLiteral("100"), 0);
    ASSERT_EQ(messages_.texts().size(), 1) << messages_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messages_.last(), QStringLiteral("« Dépot » : le dépôt 100 tient 2 produit(s) qui ne sont à aucun client (le "
                                               "stock de la société, ou des produits sans propriétaire) : il ne peut pas "
                                               "devenir le dépôt d'un client, validation impossible. Choisissez un autre "
                                               "dépôt de la liste, ou 000 si le client n'en a pas."));
    EXPECT_EQ(card->focusWidget(), find<QLineEdit>(card, QStringLiteral("Txtcdsf")));
    click(card, QStringLiteral("cmdannule"));
    EXPECT_EQ(client(nantes, "clt_dep"), QStringLiteral("000"));
    expectOnly(before, donnees, {});
    // Its zone change then takes none of them.
    messages_.clear();
    changeZone(card, nantes, QStringLiteral("KOD"));
    EXPECT_EQ(messages_.last(), QStringLiteral("Aucun produit dans le dépôt de ce client"));
    expectOnly(before, donnees, {});
    closeCard(card);
}

// Two clients already sharing a depot (left from before a depot was one client's): the units
// there that name no client are neither's. POLYCLINIQUE DU NORD's zone change leaves them and
// names them; so does CLINIQUE ORTHOPEDIQUE DU LEMAN's; a unit naming POLYCLINIQUE goes with it.
TEST_F(DemoZoneClients, TheUnitsOfNoClientOfADepotTwoClientsShareStay) {
    const QString donnees = folder_ + QStringLiteral("/donnees");
    const QString poly = QStringLiteral("000005"), leman = QStringLiteral("000009");
    kv::shell::QV_menu menu(folder_);
    QPointer<kv::master::QV_cltges> card = openCard(menu);
    enter(QStringLiteral("104"), 2);
    const QStringList shared = keys(QStringLiteral("num_dep = '104'"));
    ASSERT_EQ(shared.size(), 2);
    // The second client on 104 and a unit naming POLYCLINIQUE, as an older version left them.
    open(QStringLiteral("mondrel.mdb")).execute(QStringLiteral("update strclient set clt_dep = '104' where clt_cod = ?"), {leman});
    open(QStringLiteral("mondrel.mdb"))
        .execute(QStringLiteral("update strproduit set clt_dep = ? where imm_art = ?"), {poly, shared.back().mid(2)});
    const QStringList polys{shared.back()}, nobodys{shared.front()};
    UnitCensus before = unit_census(donnees);
    messages_.clear();
    changeZone(card, poly, QStringLiteral("KOD"));
    EXPECT_EQ(client(poly, "clt_zone"), QStringLiteral("KOD"));
    EXPECT_TRUE(messages_.texts().contains(QStringLiteral("Produits laissés où ils sont : ils sont dans un dépôt de plusieurs "
                                                          "clients et ne sont à aucun d'eux : %1 (dépôt 104, sans client)")
                                               .arg(nobodys.front().mid(2))))
        << messages_.texts().join(QLatin1Char('|')).toStdString();
    expectOnly(before, donnees, polys);
    expectIn(unit_census(donnees), polys, QStringLiteral("produit_KOD.mdb"));
    before = unit_census(donnees);
    messages_.clear();
    changeZone(card, leman, QStringLiteral("WYN"));
    EXPECT_EQ(client(leman, "clt_zone"), QStringLiteral("WYN"));
    expectOnly(before, donnees, {});
    expectIn(unit_census(donnees), nobodys, QStringLiteral("mondrel.mdb"));
    closeCard(card);
}

// A confirmation number that the new zone's file holds already names another confirmation
// there: CHU DE LILLE's zone change to TIR is refused on its card, naming it, and nothing moves.
TEST_F(DemoZoneClients, AZoneChangeIsRefusedWhenTheNewZoneHoldsAConfirmationsNumber) {
    const QString donnees = folder_ + QStringLiteral("/donnees");
    const QString chu = QStringLiteral("000002");
    kv::shell::QV_menu menu(folder_);
    QPointer<kv::master::QV_cltges> card = openCard(menu);
    enter(QStringLiteral("102"), 1);
    const QString no = place(menu, chu, QStringLiteral("DURAND MARIE"), kKit, QStringLiteral("KIT1"));
    ASSERT_FALSE(no.isEmpty());
    // The zone's own confirmation under that number (its counter runs in another band: a file
    // brought from elsewhere).
    open(QStringLiteral("cdekstr_TIR.mdb"))
        .execute(QStringLiteral("insert into strcdee (fac_aa, fac_no, fac_lg, fac_clt, fac_cpt) values ('2025', ?, 'ENT', "
                                "'000008', 'T')"),
                 {no});
    const UnitCensus before = unit_census(donnees);
    messages_.clear();
    modify(card, chu);
    type_into(card, QStringLiteral("txtzone"), QStringLiteral("TIR"));
    click(card, QStringLiteral("cmdvalide"));
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("La base cdekstr_TIR.mdb contient déjà une confirmation sous le "
                                                            "numéro %1 : les confirmations de pose non facturées de ce client "
                                                            "ne peuvent pas l'y suivre, la zone commerciale n'est pas modifiée.")
                                                 .arg(no)});
    click(card, QStringLiteral("cmdannule"));
    EXPECT_EQ(client(chu, "clt_zone"), QStringLiteral("000"));
    expectOnly(before, donnees, {});
    EXPECT_EQ(confirmationRows(QStringLiteral("cdekstr.mdb"), no), 3);
    EXPECT_EQ(confirmation(QStringLiteral("cdekstr_TIR.mdb"), no, "fac_cpt"), QStringLiteral("T"));
    closeCard(card);
}

// CHU DE LILLE with a placed kit and a kit in stock in 102, its confirmation awaiting invoicing:
// its depot and zone changed at once on its card (003 and TIR) write the relabel, the move of
// its units and its confirmation and its row in one commit over the four files, so that a stop
// at any moment leaves the change whole or absent; the census after it changes the client's
// units alone.
TEST_F(DemoZoneClients, ADepotAndZoneChangeIsOneCommitOverEveryFileItWrites) {
    const QString donnees = folder_ + QStringLiteral("/donnees");
    const QString chu = QStringLiteral("000002");
    kv::shell::QV_menu menu(folder_);
    // Watching the connections the card opens (a database of the company is open already).
    const CommitWatch watch;
    QPointer<kv::master::QV_cltges> card = openCard(menu);
    enter(QStringLiteral("102"), 2);
    const QString no = place(menu, chu, QStringLiteral("DURAND MARIE"), kKit, QStringLiteral("KIT1"));
    ASSERT_FALSE(no.isEmpty());
    const QStringList kits = keys(QStringLiteral("ref_art = 'HAN-KIT-52'"));
    ASSERT_EQ(kits.size(), 2);
    const QStringList chuUnits = keys(QStringLiteral("num_dep = '102'"));
    const UnitCensus before = unit_census(donnees);
    const QStringList moveBefore = move_census(donnees);
    modify(card, chu);
    type_into(card, QStringLiteral("Txtcdsf"), QStringLiteral("003"));
    type_into(card, QStringLiteral("txtzone"), QStringLiteral("TIR"));
    for (int i = 0; i < 3; ++i) messages_.answer(kv::ui::Answer::Yes);
    messages_.clear();
    const qsizetype earlier = watch.seen().commits.size();
    click(card, QStringLiteral("cmdvalide"));
    CommitWatch::Seen seen = watch.seen();
    seen.commits = seen.commits.mid(earlier);
    EXPECT_EQ(client(chu, "clt_zone"), QStringLiteral("TIR")) << messages_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(client(chu, "clt_dep"), QStringLiteral("003"));
    ASSERT_EQ(seen.commits.size(), 1) << seen.journalsCreated.join(' ').toStdString();
    EXPECT_EQ(seen.commits.front().files,
              (QStringList{"cdekstr.mdb", "cdekstr_TIR.mdb", "mondrel.mdb", "produit_TIR.mdb"}));
    EXPECT_EQ(seen.commits.front().masterJournals, 1);
    expectOnly(before, donnees, chuUnits);
    const UnitCensus after = unit_census(donnees);
    expectIn(after, chuUnits, QStringLiteral("produit_TIR.mdb"));
    // The kit in stock took the new depot; the placed kit and the sold units keep the depot they
    // left from.
    int inStock = 0;
    for (const QString& k : chuUnits) {
        const bool stock = after.states.value(k) == QLatin1String("N");
        inStock += stock ? 1 : 0;
        EXPECT_TRUE(after.owners.value(k).startsWith(stock ? QStringLiteral("003/") : QStringLiteral("102/")))
            << k.toStdString() << ' ' << after.owners.value(k).toStdString();
    }
    EXPECT_EQ(inStock, 1);
    EXPECT_EQ(confirmation(QStringLiteral("cdekstr_TIR.mdb"), no, "fac_dep"), QStringLiteral("003"));
    EXPECT_EQ(confirmationRows(QStringLiteral("cdekstr.mdb"), no), 0);
    EXPECT_NE(move_census(donnees), moveBefore);
    closeCard(card);
}

// The same change while zone TIR's confirmations file is absent: refused before anything is
// written, naming the file; the stock, the confirmation's depot and the card stay as they were,
// and a later change to TIR once the file is back takes the client's units and confirmation.
TEST_F(DemoZoneClients, AFileTheChangeNeedsAbsentRefusesItBeforeAnythingIsWritten) {
    const QString donnees = folder_ + QStringLiteral("/donnees");
    const QString chu = QStringLiteral("000002");
    kv::shell::QV_menu menu(folder_);
    QPointer<kv::master::QV_cltges> card = openCard(menu);
    enter(QStringLiteral("102"), 2);
    const QString no = place(menu, chu, QStringLiteral("DURAND MARIE"), kKit, QStringLiteral("KIT1"));
    ASSERT_FALSE(no.isEmpty());
    const QStringList chuUnits = keys(QStringLiteral("num_dep = '102'"));
    const QString kept = data(QStringLiteral("cdekstr_TIR.mdb.kept"));
    ASSERT_TRUE(QFile::rename(data(QStringLiteral("cdekstr_TIR.mdb")), kept));
    const UnitCensus before = unit_census(donnees);
    const QStringList moveBefore = move_census(donnees);
    modify(card, chu);
    type_into(card, QStringLiteral("Txtcdsf"), QStringLiteral("003"));
    type_into(card, QStringLiteral("txtzone"), QStringLiteral("TIR"));
    for (int i = 0; i < 3; ++i) messages_.answer(kv::ui::Answer::Yes);
    messages_.clear();
    click(card, QStringLiteral("cmdvalide"));
    EXPECT_EQ(messages_.last(), QStringLiteral("La base cdekstr_TIR.mdb est introuvable : les confirmations du client ne "
                                               "peuvent pas la rejoindre, aucun produit ni aucune confirmation n'a été "
                                               "déplacé. La fiche du client n'a pas été modifiée."))
        << messages_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages_.texts().filter(QStringLiteral("incomplète")).isEmpty());
    expectOnly(before, donnees, {});
    EXPECT_EQ(move_census(donnees), moveBefore);
    EXPECT_EQ(confirmation(QStringLiteral("cdekstr.mdb"), no, "fac_dep"), QStringLiteral("102"));
    click(card, QStringLiteral("cmdannule"));

    ASSERT_TRUE(QFile::rename(kept, data(QStringLiteral("cdekstr_TIR.mdb"))));
    messages_.clear();
    changeZone(card, chu, QStringLiteral("TIR"));
    EXPECT_EQ(client(chu, "clt_zone"), QStringLiteral("TIR")) << messages_.texts().join(QLatin1Char('|')).toStdString();
    expectOnly(before, donnees, chuUnits);
    expectIn(unit_census(donnees), chuUnits, QStringLiteral("produit_TIR.mdb"));
    EXPECT_EQ(confirmationRows(QStringLiteral("cdekstr_TIR.mdb"), no), 3);
    closeCard(card);
}

// CHU DE LILLE's kit placed from 102; CHU DE LILLE moves to 003, POLYCLINIQUE DU NORD takes
// 102. The kit given back, by the deletion of its line or of the whole confirmation, returns
// to CHU DE LILLE's depot 003, never into POLYCLINIQUE's, and CHU DE LILLE's next line finds it.
TEST_F(DemoZoneClients, AUnitGivenBackReturnsToItsClinicsCurrentDepot) {
    const QString chu = QStringLiteral("000002"), poly = QStringLiteral("000005");
    for (const bool wholeConfirmation : {false, true}) {
        SCOPED_TRACE(wholeConfirmation ? "the confirmation deleted" : "the line deleted");
        if (wholeConfirmation) freshDemo(QStringLiteral("demo2"));
        const QString donnees = folder_ + QStringLiteral("/donnees");
        messages_.clear();
        kv::shell::QV_menu menu(folder_);
        QPointer<kv::master::QV_cltges> card = openCard(menu);
        enter(QStringLiteral("102"), 1);
        const QString no = place(menu, chu, QStringLiteral("DURAND MARIE"), kKit, QStringLiteral("KIT1"));
        ASSERT_FALSE(no.isEmpty());
        const QStringList placed = keys(QStringLiteral("ref_art = 'HAN-KIT-52' and tes_vte = 'L'"));
        ASSERT_EQ(placed.size(), 1);
        saveDepot(card, chu, QStringLiteral("003"));
        saveDepot(card, poly, QStringLiteral("102"));
        ASSERT_EQ(client(poly, "clt_dep"), QStringLiteral("102")) << messages_.texts().join(QLatin1Char('|')).toStdString();
        const UnitCensus before = unit_census(donnees);

        trigger(&menu, QStringLiteral("mnu_clt_con"));
        settle();
        QWidget* w = kv::WindowRegistry::instance().loaded(QStringLiteral("QV_gespose"));
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(find<QLineEdit>(w, QStringLiteral("txtno"))->text(), no);
        messages_.clear();
        if (wholeConfirmation) {
            messages_.answer(kv::ui::Answer::Yes);
            click(w, QStringLiteral("cmdsup"));
            EXPECT_EQ(confirmationRows(QStringLiteral("cdekstr.mdb"), no), 0);
        } else {
            click(w, QStringLiteral("CmdModifier"));
            click(w, QStringLiteral("cmdvalide"));
            find<kv::ui::DataGrid>(w, QStringLiteral("DBGrid2"))->setCurrentRecord(0);
            messages_.answer(kv::ui::Answer::Yes);
            click(w, QStringLiteral("Cmdsuplig"));
            EXPECT_EQ(open(QStringLiteral("cdekstr.mdb"))
                          .scalar(QStringLiteral("select count(*) from strcdel where fac_no = ? and fac_lg = '001'"), {no})
                          .toInt(),
                      0);
        }
        EXPECT_EQ(messages_.unanswered(), 0) << messages_.texts().join(QLatin1Char('|')).toStdString();
        const UnitCensus after = unit_census(donnees);
        expect_only_these_changed(before, donnees, placed);
        expectOwner(after, placed, QStringLiteral("003/000002"));
        EXPECT_EQ(after.statesChangedSince(before), QStringList{placed.front() + QStringLiteral(": L -> N")});
        if (!wholeConfirmation) {
            // The confirmation's next line takes it from 003 without any stock entry.
            const QStringList offered = addLine(w, kKit, QStringLiteral("KIT1"));
            EXPECT_EQ(offered, QStringList{QStringLiteral("KIT1|1")}) << messages_.texts().join(QLatin1Char('|')).toStdString();
            expectOwner(unit_census(donnees), placed, QStringLiteral("003/000002"));
            EXPECT_EQ(unit_census(donnees).states.value(placed.front()), QStringLiteral("L"));
            click(w, QStringLiteral("Cmdquitlig"));
        }
        w->close();
        settle();
        closeCard(card);
        kv::WindowRegistry::instance().closeAll();
        settle();
        reset_context();
    }
}

// A confirmation window opened on CHU DE LILLE's confirmation while the clinic's zone change
// (made at the card meanwhile) takes it to TIR: deleting its line, or the whole confirmation,
// is refused, naming it; zone TIR's copy keeps its line and its placed kit.
TEST_F(DemoZoneClients, ADeletionAtAWindowWhoseConfirmationMovedAwayIsRefused) {
    const QString chu = QStringLiteral("000002");
    for (const bool wholeConfirmation : {false, true}) {
        SCOPED_TRACE(wholeConfirmation ? "the confirmation deleted" : "the line deleted");
        if (wholeConfirmation) freshDemo(QStringLiteral("demo2"));
        const QString donnees = folder_ + QStringLiteral("/donnees");
        messages_.clear();
        kv::shell::QV_menu menu(folder_);
        QPointer<kv::master::QV_cltges> card = openCard(menu);
        enter(QStringLiteral("102"), 1);
        const QString no = place(menu, chu, QStringLiteral("DURAND MARIE"), kKit, QStringLiteral("KIT1"));
        ASSERT_FALSE(no.isEmpty());
        trigger(&menu, QStringLiteral("mnu_clt_con"));
        settle();
        QWidget* w = kv::WindowRegistry::instance().loaded(QStringLiteral("QV_gespose"));
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(find<QLineEdit>(w, QStringLiteral("txtno"))->text(), no);
        if (!wholeConfirmation) {
            click(w, QStringLiteral("CmdModifier"));
            click(w, QStringLiteral("cmdvalide"));
            find<kv::ui::DataGrid>(w, QStringLiteral("DBGrid2"))->setCurrentRecord(0);
        } else {
            // The user has gone on to the window's buttons (its number box left while the
            // confirmation was still there).
            find<QWidget>(w, QStringLiteral("cmdsup"))->setFocus(Qt::TabFocusReason);
            settle();
        }
        // The zone change, as another desk makes it.
        kv::master::move_client_zone(open(QStringLiteral("mondrel.mdb")), donnees + QLatin1Char('/'), QStringLiteral("000"),
                                     QStringLiteral("TIR"), chu, {QStringLiteral("102")});
        open(QStringLiteral("mondrel.mdb")).execute(QStringLiteral("update strclient set clt_zone = 'TIR' where clt_cod = ?"), {chu});
        ASSERT_EQ(confirmationRows(QStringLiteral("cdekstr_TIR.mdb"), no), 3);
        const UnitCensus before = unit_census(donnees);
        const QStringList moveBefore = move_census(donnees);
        messages_.clear();
        messages_.answer(kv::ui::Answer::Yes);
        click(w, wholeConfirmation ? QStringLiteral("cmdsup") : QStringLiteral("Cmdsuplig"));
        EXPECT_EQ(messages_.last(),
                  QStringLiteral("La confirmation N° %1 n'est plus dans ce fichier : sa clinique a changé de zone entre-temps. %2")
                      .arg(no, wholeConfirmation ? QStringLiteral("La confirmation n'est pas supprimée.")
                                                 : QStringLiteral("La ligne n'est pas supprimée.")))
            << messages_.texts().join(QLatin1Char('|')).toStdString();
        expectOnly(before, donnees, {});
        EXPECT_EQ(move_census(donnees), moveBefore);
        EXPECT_EQ(confirmationRows(QStringLiteral("cdekstr_TIR.mdb"), no), 3);
        w->close();
        settle();
        closeCard(card);
        kv::WindowRegistry::instance().closeAll();
        settle();
        reset_context();
    }
}

// CLINIQUE DE NANTES has no depot (000): a confirmation entered for it is refused at its header,
// before any line could offer an automatic stock entry, and nothing is written.
TEST_F(DemoZoneClients, AConfirmationOfAClientWithoutDepotIsRefusedAtItsHeader) {
    const QString donnees = folder_ + QStringLiteral("/donnees");
    const QString nantes = QStringLiteral("000010");
    kv::shell::QV_menu menu(folder_);
    QPointer<kv::master::QV_cltges> card = openCard(menu);
    ASSERT_EQ(client(nantes, "clt_dep"), QStringLiteral("000"));
    const UnitCensus before = unit_census(donnees);
    const QStringList moveBefore = move_census(donnees);
    trigger(&menu, QStringLiteral("mnu_clt_con"));
    settle();
    QWidget* w = kv::WindowRegistry::instance().loaded(QStringLiteral("QV_gespose"));
    ASSERT_NE(w, nullptr);
    const QString day = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    click(w, QStringLiteral("cmdajout"));
    type_into(w, QStringLiteral("Txtclt"), nantes);
    type_into(w, QStringLiteral("txtpat"), QStringLiteral("DURAND MARIE"));
    type_into(w, QStringLiteral("Mskint"), day);
    type_into(w, QStringLiteral("mskliv"), day);
    messages_.clear();
    click(w, QStringLiteral("cmdvalide"));
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("Le client 000010 n'a pas de dépôt (dépôt 000) : ce client n'a "
                                                            "pas de dépôt, aucune confirmation de pose ne peut être saisie "
                                                            "pour lui. Donnez-lui d'abord son dépôt sur sa fiche.")});
    EXPECT_FALSE(find<QWidget>(w, QStringLiteral("frmlig"))->isVisible());
    click(w, QStringLiteral("cmdannule"));
    w->close();
    settle();
    expectOnly(before, donnees, {});
    EXPECT_EQ(move_census(donnees), moveBefore);
    closeCard(card);
}

// CHU DE LILLE, with three hundred kits in stock in 102 and a placed one under its confirmation
// awaiting invoicing, changes depot and zone together (102 and the main files, 003 and TIR) in a
// second process while this desk keeps the main database open; the process is stopped at random
// moments, back and forth. After each stop the files (every unit's file, depot, owner and state,
// every confirmation with its depot, every client row) are those of one side of the change, never
// a mix.
TEST_F(DemoZoneClients, ADepotAndZoneChangeStoppedAtAnyMomentIsWholeOrAbsent) {
    const QString donnees = folder_ + QStringLiteral("/donnees");
    const QString chu = QStringLiteral("000002");
    const QString helper = QCoreApplication::applicationDirPath() + QStringLiteral("/kv_client_mover");
    ASSERT_TRUE(QFileInfo::exists(helper)) << helper.toStdString();
    {
        kv::shell::QV_menu menu(folder_);
        QPointer<kv::master::QV_cltges> card = openCard(menu);
        enter(QStringLiteral("102"), 300);
        ASSERT_FALSE(place(menu, chu, QStringLiteral("DURAND MARIE"), kKit, QStringLiteral("KIT1")).isEmpty());
        closeCard(card);
        kv::WindowRegistry::instance().closeAll();
        settle();
    }
    // The other desk.
    const db::Database desk = open(QStringLiteral("mondrel.mdb"));
    struct Side {
        QString depot, zone;
    };
    const Side sides[2] = {{QStringLiteral("102"), QStringLiteral("000")}, {QStringLiteral("003"), QStringLiteral("TIR")}};
    struct State {
        UnitCensus units;
        QStringList rest;
        bool operator==(const State& o) const {
            return units.places == o.units.places && units.owners == o.units.owners && units.states == o.units.states &&
                   rest == o.rest;
        }
    };
    const auto state = [&] { return State{unit_census(donnees), move_census(donnees)}; };
    // From side `from` to the other; stopped after `stopAfter` ms when it has not ended (0: never).
    const auto change = [&](int from, int stopAfter) {
        QProcess p;
        p.start(helper, {donnees, chu, sides[from].depot, sides[1 - from].depot, sides[from].zone, sides[1 - from].zone});
        EXPECT_TRUE(p.waitForStarted());
        const bool ended = p.waitForFinished(stopAfter > 0 ? stopAfter : 120000);
        if (!ended && stopAfter > 0) {
            p.kill();
            p.waitForFinished();
            return true;
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return false;
    };
    // Once there and back: the units the first depot change names stay named, so both sides are
    // then fixed states.
    change(0, 0);
    const State there = state();
    QElapsedTimer clock;
    clock.start();
    change(1, 0);
    const int whole = static_cast<int>(clock.elapsed());
    const State back = state();
    ASSERT_FALSE(there == back);
    EXPECT_EQ(there.units.doubled(), QStringList());
    const State sideState[2] = {back, there};
    int at = 0, stopped = 0;
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        const int delay = 1 + static_cast<int>(QRandomGenerator::global()->bounded(qMax(2, whole)));
        if (change(at, delay)) ++stopped;
        kv::data::roll_back_interrupted_writes(donnees);
        const State now = state();
        const bool whole0 = now == sideState[0], whole1 = now == sideState[1];
        ASSERT_TRUE(whole0 || whole1) << "a mix of both sides: "
                                      << now.units.changedSince(sideState[at].units).join(' ').toStdString();
        at = whole1 ? 1 : 0;
        EXPECT_EQ(desk.scalar(QStringLiteral("select clt_zone from strclient where clt_cod = ?"), {chu}).toString(),
                  sides[at].zone);
    }
    EXPECT_GT(stopped, 0);
}


// Every path that gives a unit back, after every change of the unit's owner made before the
// deletion: the unit goes to its owner's depot and file as they are now (the company's stock
// back to the main depot), and no other unit of any file changes.
enum class GivingPath { InvoiceLine, InvoiceFromStock, DeliveryLine, TransferLine, ReturnLine, ReturnNote,
                        ConfirmationLine, Confirmation };
enum class OwnerChange { None, DepotTakenByAnother, MainToZone, ZoneToMain, ZoneToZone, AtAnotherDesk };

struct GivingCase {
    GivingPath path;
    OwnerChange change;
};

std::string giving_case_name(const ::testing::TestParamInfo<GivingCase>& info) {
    static const char* paths[] = {"InvoiceLine", "InvoiceFromStock", "DeliveryLine", "TransferLine",
                                  "ReturnLine",  "ReturnNote",       "ConfirmationLine", "Confirmation"};
    static const char* changes[] = {"None", "DepotTakenByAnother", "MainToZone", "ZoneToMain", "ZoneToZone", "AtAnotherDesk"};
    return std::string(paths[static_cast<int>(info.param.path)]) + "_" + changes[static_cast<int>(info.param.change)];
}

std::vector<GivingCase> giving_cases() {
    std::vector<GivingCase> cases;
    for (int p = 0; p <= static_cast<int>(GivingPath::Confirmation); ++p)
        for (int c = 0; c <= static_cast<int>(OwnerChange::AtAnotherDesk); ++c) {
            const auto path = static_cast<GivingPath>(p);
            const auto change = static_cast<OwnerChange>(c);
            // A return note takes units of the main files only: a zone clinic's are not returned.
            const bool zoneOwner = change == OwnerChange::ZoneToMain || change == OwnerChange::ZoneToZone;
            if (zoneOwner && (path == GivingPath::ReturnLine || path == GivingPath::ReturnNote)) continue;
            cases.push_back({path, change});
        }
    return cases;
}

// The keys the census holds now and did not before.
QStringList added(const UnitCensus& before, const UnitCensus& after) {
    QStringList keys;
    for (auto it = after.places.begin(); it != after.places.end(); ++it)
        if (!before.places.contains(it.key())) keys << it.key();
    return keys;
}

class GiveBackPaths : public DemoZoneClients, public ::testing::WithParamInterface<GivingCase> {
protected:
    struct Owner {
        QString code, depot, zone;
    };
    static QString product_file(const QString& zone) {
        return zone == QLatin1String("000") ? QStringLiteral("mondrel.mdb") : QStringLiteral("produit_%1.mdb").arg(zone);
    }
    static QString confirmations_file(const QString& zone) {
        return zone == QLatin1String("000") ? QStringLiteral("cdekstr.mdb") : QStringLiteral("cdekstr_%1.mdb").arg(zone);
    }
};

TEST_P(GiveBackPaths, TheUnitGoesToItsOwnersCurrentDepotAndFile) {
    const GivingCase c = GetParam();
    const QString donnees = folder_ + QStringLiteral("/donnees");
    const bool zoneOwner = c.change == OwnerChange::ZoneToMain || c.change == OwnerChange::ZoneToZone;
    // The client whose depot the unit leaves: CHU DE LILLE (102, main files), or CLINIQUE DU PARC
    // (101, zone KOD).
    const Owner was = zoneOwner ? Owner{"000001", "101", "KOD"} : Owner{"000002", "102", "000"};
    const bool fromStock = c.path == GivingPath::InvoiceFromStock || c.path == GivingPath::DeliveryLine;
    const QString year = QDate::currentDate().toString(QStringLiteral("yyyy"));

    kv::shell::QV_menu menu(folder_);
    QPointer<kv::master::QV_cltges> card = openCard(menu);
    const UnitCensus empty = unit_census(donnees);
    enter(fromStock ? QStringLiteral("001") : was.depot, 1);
    const QStringList keys = added(empty, unit_census(donnees));
    ASSERT_EQ(keys.size(), 1);
    const QString key = keys.first();
    const QString number = key.mid(2);

    // The document that takes the unit, written by its own write path.
    QString returnNote, returnLine, confirmationNo;
    const QString products = product_file(was.zone);
    switch (c.path) {
    case GivingPath::InvoiceLine:
        issue(QStringLiteral("FAC"), was.depot, was.depot, was.code, 1, QStringLiteral("009001"), products);
        break;
    case GivingPath::InvoiceFromStock:
        issue(QStringLiteral("FAC"), QStringLiteral("001"), was.depot, was.code, 1, QStringLiteral("009001"));
        break;
    case GivingPath::DeliveryLine:
        issue(QStringLiteral("LIV"), QStringLiteral("001"), was.depot, was.code, 1, QStringLiteral("009001"));
        break;
    case GivingPath::TransferLine:
        // To HOPITAL PRIVE DE BRETAGNE's depot 105, out of the owner's depot.
        issue(QStringLiteral("BTR"), was.depot, QStringLiteral("105"), QStringLiteral("000008"), 1, QStringLiteral("009001"),
              products);
        break;
    case GivingPath::ReturnLine:
    case GivingPath::ReturnNote: {
        const db::Database bonfou = open(QStringLiteral("bonfou.mdb"));
        kv::purchasing::ReturnHeader h;
        h.date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        h.supplier = QStringLiteral("000001");
        returnNote = kv::purchasing::create_return_note(bonfou, h);
        kv::purchasing::ReturnRequest r;
        r.note = returnNote;
        r.year = year;
        r.date = h.date;
        r.supplier = h.supplier;
        r.reference = kKit;
        r.lot = QStringLiteral("KIT1");
        r.sterilNumber = QStringLiteral("01/03/2031");
        r.depot = was.depot;
        r.quantity = 1;
        const kv::purchasing::ReturnCommit rc = kv::purchasing::commit_return_units(bonfou, data(QStringLiteral("mondrel.mdb")), r);
        ASSERT_TRUE(rc.ok) << rc.message.toStdString();
        returnLine = rc.lines.last();
        break;
    }
    case GivingPath::ConfirmationLine:
    case GivingPath::Confirmation:
        confirmationNo = place(menu, was.code, QStringLiteral("DURAND MARIE"), kKit, QStringLiteral("KIT1"));
        ASSERT_FALSE(confirmationNo.isEmpty());
        break;
    }
    {
        const UnitCensus taken = unit_census(donnees);
        ASSERT_TRUE(taken.states.value(key) != QLatin1String("N") || taken.owners.value(key).startsWith(QStringLiteral("105/")))
            << "the document took the unit";
    }

    // The owner's change, through its card or at another desk.
    Owner now = was;
    switch (c.change) {
    case OwnerChange::None:
        break;
    case OwnerChange::DepotTakenByAnother:
        saveDepot(card, was.code, QStringLiteral("003"));
        // CHU DE NANTES takes the depot left.
        modify(card, QStringLiteral("000010"));
        type_into(card, QStringLiteral("Txtcdsf"), was.depot);
        for (int i = 0; i < 2; ++i) messages_.answer(kv::ui::Answer::Yes);
        click(card, QStringLiteral("cmdvalide"));
        ASSERT_EQ(client(QStringLiteral("000010"), "clt_dep"), was.depot) << messages_.texts().join('|').toStdString();
        now.depot = QStringLiteral("003");
        break;
    case OwnerChange::MainToZone:
    case OwnerChange::ZoneToZone:
        changeZone(card, was.code, QStringLiteral("TIR"));
        now.zone = QStringLiteral("TIR");
        break;
    case OwnerChange::ZoneToMain:
        changeZone(card, was.code, QStringLiteral("000"));
        now.zone = QStringLiteral("000");
        break;
    case OwnerChange::AtAnotherDesk: {
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kv_client_mover"),
                {donnees, was.code, was.depot, QStringLiteral("003"), was.zone, QStringLiteral("TIR")});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        now.depot = QStringLiteral("003");
        now.zone = QStringLiteral("TIR");
        break;
    }
    }
    ASSERT_EQ(client(was.code, "clt_dep"), now.depot);
    ASSERT_EQ(client(was.code, "clt_zone").isEmpty() ? QStringLiteral("000") : client(was.code, "clt_zone"), now.zone);
    closeCard(card);

    // The deletion, as the window that opened the document before the change asks it.
    const UnitCensus before = unit_census(donnees);
    const db::Database mondrel = open(QStringLiteral("mondrel.mdb"));
    const kv::documents::UnitScope scope{donnees + QLatin1Char('/'), QStringLiteral("O"), was.zone,
                                         kv::documents::DepotOption::ClientOnly};
    QString refusal;
    switch (c.path) {
    case GivingPath::InvoiceLine:
    case GivingPath::InvoiceFromStock:
    case GivingPath::DeliveryLine:
    case GivingPath::TransferLine: {
        const QString kind = c.path == GivingPath::DeliveryLine   ? QStringLiteral("LIV")
                             : c.path == GivingPath::TransferLine ? QStringLiteral("BTR")
                                                                  : QStringLiteral("FAC");
        kv::documents::DocumentHeader h;
        h.kind = kind;
        h.docNo = QStringLiteral("009001");
        h.client = c.path == GivingPath::TransferLine ? QStringLiteral("000008") : was.code;
        const db::Database doc = open(kind_file(kind));
        const kv::documents::LineDeletion d = kv::documents::delete_line(doc, mondrel, scope, h, QStringLiteral("001"), was.depot);
        EXPECT_EQ(d.outcome, kv::documents::LineDeletion::Outcome::Deleted) << d.message.toStdString();
        EXPECT_EQ(doc.scalar(QStringLiteral("select count(*) from strfacl where fac_no = '009001'")).toInt(), 0);
        break;
    }
    case GivingPath::ReturnLine:
    case GivingPath::ReturnNote: {
        const db::Database bonfou = open(QStringLiteral("bonfou.mdb"));
        const std::optional<QString> refused =
            c.path == GivingPath::ReturnLine
                ? kv::purchasing::delete_return_line(bonfou, data(QStringLiteral("mondrel.mdb")), returnNote, year, returnLine,
                                                     number)
                : kv::purchasing::delete_return_note(bonfou, data(QStringLiteral("mondrel.mdb")), returnNote, year);
        EXPECT_FALSE(refused) << refused.value_or(QString()).toStdString();
        break;
    }
    case GivingPath::ConfirmationLine:
    case GivingPath::Confirmation: {
        // The confirmation follows its clinic into its current zone's files.
        const kv::confirmations::PoseDeletion where{data(confirmations_file(now.zone)), data(product_file(now.zone)),
                                                    data(QStringLiteral("mondrel.mdb")), {year}};
        const QString lg = open(confirmations_file(now.zone))
                               .scalar(QStringLiteral("select fac_lg from strcdel where fac_no = ? and fac_ref = ?"),
                                       {confirmationNo, kKit})
                               .toString();
        ASSERT_FALSE(lg.isEmpty());
        if (c.path == GivingPath::ConfirmationLine) {
            const kv::confirmations::LineRelease r = kv::confirmations::release_line(where, year, confirmationNo, lg);
            EXPECT_EQ(r.status, kv::confirmations::LineRelease::Status::Released) << kv::confirmations::release_refusal(r).toStdString();
        } else {
            EXPECT_EQ(kv::confirmations::delete_confirmation(where, year, confirmationNo), QStringList());
        }
        break;
    }
    }

    // Where it stands now: its owner's current depot and file, or the main stock.
    const UnitCensus after = unit_census(donnees);
    if (fromStock) {
        EXPECT_EQ(after.placeOf(key), QStringLiteral("mondrel.mdb"));
        EXPECT_EQ(after.owners.value(key), QStringLiteral("001/"));
    } else {
        EXPECT_EQ(after.placeOf(key), product_file(now.zone));
        EXPECT_EQ(after.owners.value(key), now.depot + QLatin1Char('/') + was.code);
    }
    EXPECT_EQ(after.states.value(key), QStringLiteral("N"));
    expect_only_these_changed(before, donnees, before.owners.value(key) == after.owners.value(key) &&
                                                       before.placeOf(key) == after.placeOf(key)
                                                   ? QStringList()
                                                   : QStringList{key});
    QStringList otherStates = after.statesChangedSince(before);
    otherStates.removeAll(key + QStringLiteral(": ") + before.states.value(key) + QStringLiteral(" -> N"));
    EXPECT_EQ(otherStates, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, GiveBackPaths, ::testing::ValuesIn(giving_cases()), giving_case_name);

// A clinic's sold units left in the depot it gave up (one sold out of its depot, one sold from
// the main stock) stay the clinic's: the depot's next client's zone change takes neither, and
// each invoice line deleted gives its unit back where it came from (and its question says
// where): the consigned one to the clinic's current depot, the main stock's to the main depot.
TEST_F(DemoZoneClients, SoldUnitsLeftInAFormerDepotStayTheirClientsAndGoBackWhereTheyCameFrom) {
    const QString donnees = folder_ + QStringLiteral("/donnees");
    kv::shell::QV_menu menu(folder_);
    QPointer<kv::master::QV_cltges> card = openCard(menu);
    UnitCensus was = unit_census(donnees);
    enter(QStringLiteral("102"), 1);
    const QStringList consigned = added(was, unit_census(donnees));
    was = unit_census(donnees);
    enter(QStringLiteral("001"), 1);
    const QStringList stock = added(was, unit_census(donnees));
    ASSERT_EQ(consigned.size(), 1);
    ASSERT_EQ(stock.size(), 1);
    // CHU DE LILLE buys one of each, both now standing sold in its depot 102.
    issue(QStringLiteral("FAC"), QStringLiteral("102"), QStringLiteral("102"), QStringLiteral("000002"), 1,
          QStringLiteral("009001"));
    issue(QStringLiteral("FAC"), QStringLiteral("001"), QStringLiteral("102"), QStringLiteral("000002"), 1,
          QStringLiteral("009002"));
    // CHU DE LILLE moves to depot 003 and CHU DE NANTES takes 102: the card does not count the
    // sold units as nobody's.
    saveDepot(card, QStringLiteral("000002"), QStringLiteral("003"));
    modify(card, QStringLiteral("000010"));
    type_into(card, QStringLiteral("Txtcdsf"), QStringLiteral("102"));
    for (int i = 0; i < 2; ++i) messages_.answer(kv::ui::Answer::Yes);
    click(card, QStringLiteral("cmdvalide"));
    ASSERT_EQ(client(QStringLiteral("000010"), "clt_dep"), QStringLiteral("102")) << messages_.texts().join('|').toStdString();
    for (const QString& k : consigned + stock) {
        const UnitCensus now = unit_census(donnees);
        EXPECT_EQ(now.owners.value(k), QStringLiteral("102/000002")) << k.toStdString();
        EXPECT_EQ(now.states.value(k), QStringLiteral("O")) << k.toStdString();
    }

    // CHU DE NANTES's zone change takes none of CHU DE LILLE's units.
    const UnitCensus beforeMove = unit_census(donnees);
    changeZone(card, QStringLiteral("000010"), QStringLiteral("TIR"));
    ASSERT_EQ(client(QStringLiteral("000010"), "clt_zone"), QStringLiteral("TIR")) << messages_.texts().join('|').toStdString();
    closeCard(card);
    const UnitCensus moved = unit_census(donnees);
    for (const QString& k : consigned + stock) {
        EXPECT_EQ(moved.placeOf(k), QStringLiteral("mondrel.mdb")) << k.toStdString();
        EXPECT_EQ(moved.owners.value(k), beforeMove.owners.value(k)) << k.toStdString();
    }

    // Each line deleted: the consigned unit to CHU DE LILLE's depot 003, the other to 001.
    const db::Database mondrel = open(QStringLiteral("mondrel.mdb"));
    const db::Database vente = open(QStringLiteral("vente.mdb"));
    const kv::documents::UnitScope scope{donnees + QLatin1Char('/'), QStringLiteral("O"), QStringLiteral("000"),
                                         kv::documents::DepotOption::ClientOnly};
    struct Given {
        const char* invoice;
        QString key, owner;
    };
    for (const Given& g : {Given{"009001", consigned.first(), QStringLiteral("003/000002")},
                           Given{"009002", stock.first(), QStringLiteral("001/")}}) {
        const UnitCensus before = unit_census(donnees);
        kv::documents::DocumentHeader h;
        h.kind = QStringLiteral("FAC");
        h.docNo = QString::fromLatin1(g.invoice);
        h.client = QStringLiteral("000002");
        // The question names the depot the unit goes to.
        EXPECT_EQ(kv::documents::deletion_question(vente, mondrel, scope, h, QStringLiteral("001"), QString()),
                  QStringLiteral("les produits vont retourner en stock au dépôt %1, le confirmez-vous ?").arg(g.owner.left(3)))
            << g.invoice;
        const kv::documents::LineDeletion d = kv::documents::delete_line(vente, mondrel, scope, h, QStringLiteral("001"), QString());
        EXPECT_EQ(d.outcome, kv::documents::LineDeletion::Outcome::Deleted) << g.invoice << " " << d.message.toStdString();
        const UnitCensus after = unit_census(donnees);
        EXPECT_EQ(after.placeOf(g.key), QStringLiteral("mondrel.mdb")) << g.invoice;
        EXPECT_EQ(after.owners.value(g.key), g.owner) << g.invoice;
        EXPECT_EQ(after.states.value(g.key), QStringLiteral("N")) << g.invoice;
        expect_only_these_changed(before, donnees, {g.key});
        EXPECT_EQ(after.statesChangedSince(before), QStringList{g.key + QStringLiteral(": O -> N")}) << g.invoice;
    }
}

// A line one of whose units an archive run took since is not deleted: the refusal names that
// unit and where it is, and no file changes.
TEST_F(DemoZoneClients, ALineWhoseUnitLeftIsRefusedNamingItAndNothingChanges) {
    const QString donnees = folder_ + QStringLiteral("/donnees");
    kv::shell::QV_menu menu(folder_);
    QPointer<kv::master::QV_cltges> card = openCard(menu);
    closeCard(card);
    const UnitCensus empty = unit_census(donnees);
    enter(QStringLiteral("102"), 2);
    QStringList keys = added(empty, unit_census(donnees));
    ASSERT_EQ(keys.size(), 2);
    keys.sort();
    sell(QStringLiteral("102"), QStringLiteral("000002"), 2, QStringLiteral("009002"));
    const db::Database mondrel = open(QStringLiteral("mondrel.mdb"));
    ASSERT_EQ(kv::data::move_units(mondrel, data(QStringLiteral("mondrel.mdb")), data(QStringLiteral("historic.mdb")),
                                   kv::data::UnitSelection{{QStringLiteral("imm_art"), keys.last().mid(2)}})
                  .moved,
              1);
    const UnitCensus before = unit_census(donnees);
    kv::documents::DocumentHeader h;
    h.kind = QStringLiteral("FAC");
    h.docNo = QStringLiteral("009002");
    h.client = QStringLiteral("000002");
    const db::Database vente = open(QStringLiteral("vente.mdb"));
    const kv::documents::LineDeletion d = kv::documents::delete_line(
        vente, mondrel, {donnees + QLatin1Char('/'), QStringLiteral("O"), QStringLiteral("000"), kv::documents::DepotOption::ClientOnly},
        h, QStringLiteral("001"), QString());
    EXPECT_EQ(d.outcome, kv::documents::LineDeletion::Outcome::UnitsMoved);
    EXPECT_EQ(d.message, QStringLiteral("Suppression impossible (ligne 001) : le produit %1 est dans l'archive historic.mdb. "
                                        "Rien n'est modifié.")
                             .arg(keys.last().mid(2)));
    EXPECT_EQ(vente.scalar(QStringLiteral("select count(*) from strfacl where fac_no = '009002'")).toInt(), 1);
    expectOnly(before, donnees, {});
}

}  // namespace
