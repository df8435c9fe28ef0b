// A write over a row the desk read earlier, with another desk (a process of its own) writing
// that row between the read and the write: the first desk's write is refused, or passes over
// the row, and says so; the other desk's write stays whole and nothing of the refused one is
// written.
#include "accounting/trsfac_commit.h"
#include "accounting/trsfac_export.h"
#include "accounting/trsfac_journal.h"
#include "accounting/trsfac_transfer.h"
#include "master/artges_store.h"
#include "products/nsvges_query.h"
#include "products/proedt_query.h"
#include "products/proges_placement.h"
#include "products/suivilot_status.h"
#include "purchasing/order_numbering.h"
#include "purchasing/order_store.h"
#include "data/numbering.h"
#include "editions/edition_engine.h"
#include "editions/edition_profile.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/ui/messages.h"
#include "tests/accounting/trsfac_fixture.h"
#include "tests/products/stock_entry_fixture.h"
#include "tests/support/desk_process.h"

#include <QProcess>
#include <QRegularExpression>
#include <utility>
#include <functional>

namespace kv::test::stock {
namespace {

// The other desk's write, through the program's own write paths; true once it said it wrote.
// A transfer is the accounting desk's whole run, which says how many invoices it marked.
bool other_desk_writes(const QStringList& what, const QString& dataFolder) {
    QProcess desk;
    // The two programs take their arguments in different orders. The transfer desk gets the data
    // folder first, then the rest. The row desk gets the name of the write, then the folder, then
    // the rest: {"order-abandon", "000001", "2016"} becomes order-abandon, folder, 000001, 2016.
    const bool transfer = what.front() == QLatin1String("transfer");
    if (!start_desk_process(desk, transfer ? QStringLiteral("kv_transfer_desk") : QStringLiteral("kv_row_desk"),
                            transfer ? QStringList{dataFolder} + what.mid(1)
                                     : QStringList{what.front(), dataFolder} + what.mid(1)))
        return false;
    const QString answer = read_desk_answer(desk);
    // The process is given up to 120 seconds to end after its answer, so that it has normally
    // closed its databases before the first desk writes.
    desk.waitForFinished(120000);
    // For a transfer, an answer that is no number converts to 0 and counts as a failure, as does a
    // run that marked no invoice.
    return transfer ? answer.toInt() > 0 : answer == QLatin1String("ok");
}

// The message seam of a desk whose question waits while another desk writes: the question that
// starts with `question` runs `meanwhile` before it is answered Yes; every message is kept.
class WhileAsked : public ui::MessageSeam {
public:
    // The seam is put in place by the last initialiser, once the question and the action are
    // stored. Members initialise in declaration order, so previous_ has to stay declared after the
    // other two.
    WhileAsked(QString question, std::function<void()> meanwhile)
        : question_(std::move(question)), meanwhile_(std::move(meanwhile)), previous_(ui::set_message_seam(this)) {}
    // Putting back the seam found at construction lets the object serve one scope only, and lets
    // scopes nest as long as they end in reverse order.
    ~WhileAsked() override { ui::set_message_seam(previous_); }
    ui::Answer show(const ui::Message& m) override {
        // The message is kept before it is compared, so the question itself is in the list and the
        // message that follows it sits at the next index.
        shown << m.text;
        if (!m.text.startsWith(question_)) return ui::Answer::Ok;
        // The action is taken out of the member before it runs. If the question comes a second
        // time it is still answered Yes, but the other desk does not write again, and a message
        // shown during the action cannot start it anew.
        if (meanwhile_) std::exchange(meanwhile_, {})();
        return ui::Answer::Yes;
    }
    QStringList shown;

private:
    QString question_;
    std::function<void()> meanwhile_;
    ui::MessageSeam* previous_;
};

// The case lambdas are not members of the fixture and reach it through a reference, so what they
// use has to be public here, including the two names taken over from StockFixture.
class WritesOverARead : public StockFixture {
public:
    // Company TAMBRIX follows its manufactured lots by status from their stock entry.
    void SetUp() override { company(QStringLiteral("TB"), QStringLiteral("TAMBRIX")); }
    using StockFixture::company;
    using StockFixture::mondrel;

    db::Database fouach() const { return inst_->open(QStringLiteral("fouach.mdb")); }
    db::Database open(const char* file) const { return inst_->open(QString::fromLatin1(file)); }
    QString folder() const { return inst_->data(); }
    QString folder(const char* file) const { return QDir(inst_->data()).filePath(QString::fromLatin1(file)); }
    // Units entered as the stock entry enters them; returns their registration numbers
    // (century and eight digits) and the file they are in.
    QStringList enter(const QString& ref, const QString& type, int quantity, const QString& lot) {
        // The entry starts from the fixture's defaults for that quantity, and only the reference,
        // type and lot are replaced. A failed entry is reported without stopping, so callers that
        // take front() of the result rely on the entry having succeeded.
        products::StockEntry e = entry(quantity);
        e.reference = ref;
        e.type = type;
        e.lot = lot;
        const products::EntryResult r = products::entree_stock(mondrel(), context(), e);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        // The file is remembered for unitFile(), and a later entry replaces it. A case that enters
        // units twice and then opens one file relies on both entries having gone to the same file.
        unitsFile_ = r.databasePath;
        QStringList numbers;
        // The entry returns numbers without their century. "20" is put in front here, and cases
        // that query imm_art directly take it off again with mid(2).
        for (const QString& n : r.numbers) numbers << QStringLiteral("20") + n;
        return numbers;
    }
    // Needs an earlier enter(), which sets the path.
    db::Database unitFile() const { return db::Database::open(unitsFile_); }
    QString unitsFile_;
};

// What the first desk read, and its write over it once the other desk wrote: the refusal it
// says ("" when it writes).
struct Read {
    QStringList otherDesk;                // kv_row_desk arguments after the data folder (none: the
                                          // write itself has the other desk write at its question)
    std::function<QString()> write;       // the first desk's write
    // Runs after the first desk's write whether that was refused or not, so it checks both that
    // the other desk's values stand and that the first desk added nothing.
    std::function<void()> nothingLost;    // the rows as the other desk left them
    QString dataFolder = {};              // the company the other desk opens, when not the fixture's
};

// Calling `read` prepares the rows and does the first desk's reading. The write is only returned,
// as a function, which leaves the test room to run the other desk in between.
struct Case {
    const char* name;
    // Compared as a prefix, so a case can leave out the part of a message that varies. An empty
    // string is stricter than a prefix: it requires that no refusal was returned at all.
    const char* said;  // the start of the message the first desk shows ("": none, it writes)
    std::function<Read(WritesOverARead&)> read;
};

// Only CardChanged is turned into text. Another exception goes on to the test and fails it, so a
// write that breaks for a different reason is not taken for a refusal. An empty result means the
// write returned normally.
QString refusal_of(const std::function<void()>& write) {
    try {
        write();
    } catch (const data::CardChanged& refused) {
        return refused.text();
    }
    return {};
}

// A supplier's price of the article entered on its card, then as the card's grid shows it.
data::LoadedCard shown_quote(const db::Database& fouach, qint64* row) {
    // The price starts at 400.0, different from both the 455 the other desk writes and the 380 the
    // first desk types, so the value left in the row tells whose write stands.
    master::artges::add_supplier_quote(fouach, {"HAN-CUP-52", "000001", "HANCHE SA", "HS-52", 400.0, {}});
    // The rowid is selected under a name of its own so that it can be read like a column. The
    // first row is taken, which is the quote just added as long as the table was empty before.
    const db::Recordset rs = fouach.openRecordset(
        QStringLiteral("select rowid as quote_row, * from strfouach where fouach_ref = 'HAN-CUP-52' order by rowid"));
    *row = rs.value(QStringLiteral("quote_row")).toLongLong();
    // The card is built from the values read back from the table, not from those passed to the
    // insert, so it holds what the database stored and a later comparison does not differ over
    // formatting alone.
    return master::artges::supplier_quote_card(
        *row, {rs.text("fouach_ref"), rs.text("fouach_fou"), {}, rs.text("fouach_code"), rs.number("fouach_pa"), {}});
}

// Shared by the update and the delete of a quote. It names the supplier and the article that
// shown_quote enters, so the two have to change together.
const char* const kQuoteChanged =
    "Le prix fournisseur 000001 de l'article HAN-CUP-52 a été modifié sur un autre poste depuis son affichage : rien n'est "
    "enregistré";

// A supplier order of three lines ("000" and two of 4 x 412.50), as the order window writes
// them; returns its number.
QString typed_order(WritesOverARead& t) {
    const db::Database cdefou = t.open("cdefou.mdb");
    // The 2016 counter row goes in before a number is asked for. The expected messages name the
    // order 000001, so this has to be the first order numbered in the company.
    data::add_counter_row(t.folder("numerotation_frs.mdb"), QStringLiteral("FRS"), QStringLiteral("2016"));
    QVariantMap header{{"fac_aa", "2016"}, {"fac_lg", "ENT"}, {"fac_clt", "000001"}, {"fac_nom", "HANCHE SA"},
                       {"fac_datf", "15/04/2016"}, {"tri_datf", "20160415"}, {"fac_rep", "CDE"}, {"fac_mon", "EUR"},
                       {"fac_eur", 100000.0}, {"fac_cpt", "N"}, {"fac_ht", 0.0}};
    const purchasing::OrderNumber n =
        purchasing::add_numbered_order(cdefou, t.folder(), QStringLiteral("N"), QString(), "2016", header);
    EXPECT_EQ(n.status, purchasing::OrderNumber::Status::Given);
    // The article database stays attached to the order connection as "m" until the function
    // returns, which covers the three line writes below.
    const db::Attached articles(cdefou, t.folder("mondrel.mdb"), QStringLiteral("m"));
    for (const char* lg : {"000", "001", "002"}) {
        // The amount follows from the quantity and the price: 4 x 412.5 = 1650. Cases that expect
        // totals depend on these figures.
        const QVariantMap line{{"fac_no", n.number}, {"fac_aa", "2016"}, {"fac_lg", lg}, {"fac_ref", "HAN-CUP-52"},
                               {"fac_qte", 4.0}, {"fac_qrel", 4.0}, {"fac_qliv", 0.0}, {"fac_pa", 412.5},
                               {"fac_px", 412.5}, {"fac_remx", 0.0}, {"fac_pv", 412.5}, {"fac_ht", 1650.0}};
        purchasing::write_order_line(cdefou, {line}, QLatin1String(lg) == QLatin1String("000") ? QString() : "HAN-CUP-52",
                                     4.0, {}, {n.number, "2016"});
    }
    return n.number;
}

// The footer of an order as its frame was typed, with the total it showed (fac_ht).
QVariantMap typed_footer(double shownTotal) {
    // The total is the one value that can be out of date when the footer is written; the rest is
    // fixed. The 25.0 of fac_port is checked afterwards as proof that the footer was really
    // stored.
    return {{"fac_rglt", "01"}, {"fac_ech", "15/05/2016"}, {"fac_esc", 0.0}, {"fac_rem", 0.0}, {"fac_acpt", 0.0},
            {"fac_port", 25.0}, {"fac_exo", 0.0}, {"fac_fco", "N"}, {"fac_ht", shownTotal}};
}

// The functions in a Read run after the lambda that made them has returned, so they capture by
// value. Cards and plans are held through shared_ptr because std::function needs captures it can
// copy. The [&] lambdas inside refusal_of are fine, since they run at once.
const Case kCases[] = {
    {"a supplier price changed at the other desk", kQuoteChanged,
     [](WritesOverARead& t) {
         const db::Database f = t.fouach();
         qint64 row = 0;
         const auto card = std::make_shared<data::LoadedCard>(shown_quote(f, &row));
         return Read{{QStringLiteral("quote-price"), QString::number(row), QStringLiteral("455")},
                     [f, row, card] {
                         // The first desk types 380 over a card showing 400 while the row now
                         // holds 455. The card passed along is what lets the update notice the
                         // difference; the row number alone still matches.
                         return refusal_of([&] { master::artges::update_supplier_quote(f, row, "HS-52", 380.0, {}, card.get()); });
                     },
                     [f] {
                         EXPECT_EQ(f.scalar("select fouach_pa from strfouach where fouach_ref = 'HAN-CUP-52'").toDouble(), 455.0);
                         EXPECT_EQ(f.scalar("select count(*) from strfouach").toInt(), 1);
                     }};
     }},
    {"a supplier price deleted and another entered in its row", kQuoteChanged,
     [](WritesOverARead& t) {
         const db::Database f = t.fouach();
         qint64 row = 0;
         const auto card = std::make_shared<data::LoadedCard>(shown_quote(f, &row));
         // The other desk's new quote takes the same rowid as the deleted one. Deleting by rowid
         // alone would remove a quote this desk never displayed, so the card has to be compared
         // first.
         return Read{{QStringLiteral("quote-replace"), QString::number(row)},
                     [f, row, card] { return refusal_of([&] { master::artges::delete_supplier_quote(f, row, card.get()); }); },
                     [f, row] {
                         EXPECT_EQ(f.scalar("select fouach_code from strfouach where rowid = ?", {row}).toString(), "HS-HAN-CUP-52")
                             << "the other desk's quote took the row";
                         EXPECT_EQ(f.scalar("select count(*) from strfouach").toInt(), 1);
                     }};
     }},
    {"a stock movement deleted and another entered in its row",
     "Le mouvement du 01/03/2016 de l'article ANC-GUI-01 a été modifié sur un autre poste depuis son affichage : rien "
     "n'est enregistré",
     [](WritesOverARead& t) {
         const db::Database m = t.mondrel();
         // The movement read here has a quantity of 12 and the one the other desk puts in its
         // place has 7, which is how the final check tells them apart.
         products::add_movement(m, {"ANC-GUI-01", "E", "12", "", "RECEPTION", "", "01/03/2016"});
         const db::Recordset grid = m.openRecordset(QStringLiteral("select * from strmvtstk order by tri_stk, rowid"));
         // No move is made in the recordset, so this is the rowid of its first row, the single
         // movement the case has added.
         const qint64 row = grid.rowId();
         const auto card = std::make_shared<data::LoadedCard>(
             products::movement_card(row, [&](const QString& f) { return grid.value(f); }));
         return Read{{QStringLiteral("movement-replace"), QString::number(row)},
                     [m, row, card] { return refusal_of([&] { products::delete_movement(m, row, card.get()); }); },
                     [m] {
                         EXPECT_EQ(m.scalar("select count(*) from strmvtstk").toInt(), 1);
                         EXPECT_EQ(m.scalar("select qte_stk from strmvtstk").toDouble(), 7.0);
                     }};
     }},
    {"a unit's card saved after the other desk changed its lot",
     "L'immatriculation 20", [](WritesOverARead& t) {
         // Two units are entered and the first is used. The registration number is given out at
         // entry, so the expected message stops after its century, "20".
         const QString number = t.enter("HAN-CUP-52", "N", 2, "L23A").front();
         const db::Database u = t.unitFile();
         const products::UnitKey key = products::UnitKey::from(number);
         const db::Recordset card = u.openRecordset(
             QStringLiteral("select * from strproduit where pro_ann = ? and imm_art = ?"), {key.century, key.number});
         const auto shown = std::make_shared<data::LoadedCard>(products::unit_card(card));
         products::UnitChanges typed;
         typed.deliveryNote = card.text("num_liv");
         // Only the order is typed anew; the other fields repeat the card. The lot typed is
         // therefore still L23A, and saving it blindly would undo the L99 of the other desk
         // without the user having touched that field.
         typed.order = QStringLiteral("CF13");
         typed.orderDate = card.text("dat_cde");
         typed.orderSupplier = card.text("fou_cde");
         typed.purchasePrice = card.number("pro_pac");
         typed.lot = card.text("lot_art");
         return Read{{QStringLiteral("unit-lot"), t.unitsFile_, number, QStringLiteral("L99")},
                     [u, key, typed, shown] { return refusal_of([&] { products::save_unit_changes(u, key, typed, shown.get()); }); },
                     [u, key] {
                         EXPECT_EQ(u.scalar("select lot_art from strproduit where imm_art = ?", {key.number}).toString(), "L99");
                         // CF12 is still there instead of the typed CF13. The refusal covers the
                         // whole card, including a field the other desk did not change.
                         EXPECT_EQ(u.scalar("select num_cde from strproduit where imm_art = ?", {key.number}).toString(), "CF12");
                     }};
     }},
    {"a lot's status changed at the other desk while the frame was open",
     "Le sous-lot 01 du lot LG7 a changé de statut sur un autre poste depuis son affichage (maintenant QUA, quantité 4)",
     [](WritesOverARead& t) {
         t.enter("GEN-ROT-35", "F", 4, "LG7");
         const db::Database m = t.mondrel();
         const auto step = products::current_step(m, "GEN-ROT-35", "LG7", "01");
         // This check does not stop the case when the step is absent, so the lines below test
         // `step` again before reading from it.
         EXPECT_TRUE(step.has_value());
         products::StatusChange c;
         c.ref = "GEN-ROT-35";
         c.lot = "LG7";
         c.chrono = "01";
         // The change states the status and quantity it believes the lot has. The other desk moves
         // the lot to QUA first, so this starting point no longer holds when the change to REB is
         // tried.
         c.from = step ? step->arrival : QString();
         c.to = "REB";
         c.quantity = "4";
         c.stepQuantity = step ? step->quantity : 0;
         c.user = "ADM";
         return Read{{QStringLiteral("lot-status"), "GEN-ROT-35", "LG7", "01", "QUA", "4"},
                     [m, c] {
                         // A refusal comes back in the result here and is not thrown, so
                         // refusal_of is not used.
                         const products::StatusResult r = products::change_lot_status(m, c);
                         return r.ok ? QString() : r.message;
                     },
                     [m] {
                         EXPECT_EQ(m.scalar("select count(*) from strsuivilot where suivi_etat_arr = 'REB'").toInt(), 0);
                         // One current step has to remain. A second ENCOURS row would mean that
                         // the refused change had opened a step of its own beside the one of the
                         // other desk.
                         EXPECT_EQ(m.scalar("select count(*) from strsuivilot where suivi_etat = 'ENCOURS'").toInt(), 1);
                         EXPECT_EQ(m.scalar("select suivi_etat_arr from strsuivilot where suivi_etat = 'ENCOURS'").toString(), "QUA");
                     }};
     }},
    {"the depot-900 correction after the other desk moved units of its selection",
     "L'immatriculation 20", [](WritesOverARead& t) {
         // Two units come from a lot the other desk will move and one from an article it leaves
         // alone, so a single run shows both outcomes.
         const QStringList lot = t.enter("GEN-ROT-35", "F", 2, "LG8");
         const QStringList trade = t.enter("HAN-CUP-52", "N", 1, "L23A");
         const db::Database u = t.unitFile();
         // The units on transfer note 000052, as its commit leaves them.
         u.execute("update strproduit set num_vte = '000052'");
         // The update above has no condition and marks every unit in the file, so the selection
         // holds 2 + 1 = 3 units, each as it stood before the other desk wrote.
         const std::vector<products::SelectedUnit> selected =
             products::selected_units(u, {"num_vte = ?", {"000052"}, "pro_ann, imm_art", {}});
         EXPECT_EQ(selected.size(), 3u);
         // This write is not refused as a whole. Units that changed since the selection are passed
         // over and named in the returned text, and the rest are corrected.
         return Read{{QStringLiteral("lot-status"), "GEN-ROT-35", "LG8", "01", "QUA", "2"},
                     [u, selected] { return products::passed_over_text(products::move_units_to_depot_900(u, selected)); },
                     [u, lot, trade] {
                         // The numbers carry their century while imm_art does not, so mid(2) drops
                         // the leading "20". Both units of the lot have to keep the depot the
                         // other desk gave them.
                         for (const QString& n : lot)
                             EXPECT_EQ(u.scalar("select num_dep from strproduit where imm_art = ?", {n.mid(2)}).toString(), "QUA");
                         EXPECT_EQ(u.scalar("select num_dep from strproduit where imm_art = ?", {trade.front().mid(2)}).toString(),
                                   "900")
                             << "the unit no desk changed is corrected";
                     }};
     }},
    {"a supplier order line's prices changed at the other desk while its frame was open",
     "La ligne 001 de la commande 000001 a été modifiée sur un autre poste depuis son affichage : rien n'est enregistré",
     [](WritesOverARead& t) {
         const db::Database cdefou = t.open("cdefou.mdb");
         const QString number = typed_order(t);
         // The rowid is read along with the line because the price write addresses the line by it,
         // while the card made from the same recordset holds the values that were displayed.
         const db::Recordset frame = cdefou.openRecordset(
             QStringLiteral("select rowid as kv_row, * from strcdel where fac_no = ? and fac_aa = '2016' and fac_lg = '001'"),
             {number});
         const qint64 row = frame.value("kv_row").toLongLong();
         const auto shown = std::make_shared<data::LoadedCard>(purchasing::order_line_card(frame));
         return Read{{QStringLiteral("order-line-price"), number, "2016", "001", "398"},
                     [cdefou, row, shown, number] {
                         return refusal_of([&] {
                             // The typed amounts agree with each other: 4 x 380 = 1520, and 1824
                             // is that plus 20 %. The other desk has set 398 by then, so none of
                             // them may reach the row.
                             purchasing::write_order_line_prices(cdefou, row, {412.5, 380, 0, 380, 1520, 1824}, shown.get(),
                                                                 {number, "2016"});
                         });
                     },
                     [cdefou, number] {
                         EXPECT_EQ(cdefou.scalar("select fac_px from strcdel where fac_no = ? and fac_lg = '001'", {number})
                                       .toDouble(),
                                   398.0);
                         EXPECT_EQ(cdefou.scalar("select fac_px from strcdel where fac_no = ? and fac_lg = '002'", {number})
                                       .toDouble(),
                                   412.5);
                     }};
     }},
    {"a supplier order's footer after the other desk changed a line's price", "",
     [](WritesOverARead& t) {
         const QString number = typed_order(t);
         const db::Database cdefou = t.open("cdefou.mdb");
         // The total is read before the other desk writes: two lines of 1650 make 3300. It is
         // handed to the footer later as the figure the frame displayed.
         const double shown = purchasing::order_lines_total(cdefou, number, "2016");
         EXPECT_EQ(shown, 3300.0);
         return Read{{QStringLiteral("order-line-price"), number, "2016", "001", "398"},
                     [cdefou, number, shown] {
                         // No refusal is expected, although the total handed over is out of date.
                         // The footer is stored, but with a total summed again from the lines.
                         return refusal_of([&] { purchasing::write_order_footer(cdefou, {number, "2016"}, typed_footer(shown)); });
                     },
                     [cdefou, number] {
                         EXPECT_EQ(cdefou.scalar("select fac_ht from strcdee where fac_no = ?", {number}).toDouble(), 3242.0)
                             << "the total of the lines as the other desk left them";
                         EXPECT_EQ(cdefou.scalar("select fac_port from strcdee where fac_no = ?", {number}).toDouble(), 25.0);
                     }};
     }},
    {"a supplier order's footer after the other desk abandoned the order",
     "La commande N° 000001 n'existe plus : elle a été supprimée entre-temps. Le pied n'est pas enregistré.",
     [](WritesOverARead& t) {
         const QString number = typed_order(t);
         const db::Database cdefou = t.open("cdefou.mdb");
         const double shown = purchasing::order_lines_total(cdefou, number, "2016");
         return Read{{QStringLiteral("order-abandon"), number, "2016"},
                     [cdefou, number, shown] {
                         return refusal_of([&] { purchasing::write_order_footer(cdefou, {number, "2016"}, typed_footer(shown)); });
                     },
                     [cdefou] {
                         // The order stays gone: the late footer must not bring back a header
                         // without lines.
                         EXPECT_EQ(cdefou.scalar("select count(*) from strcdee").toInt(), 0);
                         EXPECT_EQ(cdefou.scalar("select count(*) from strcdel").toInt(), 0);
                     }};
     }},
    {"an empty delivery note cancelled while the other desk gave it a line",
     "Le document n° 000090 a reçu des lignes sur un autre poste depuis son affichage : il n'est pas annulé.",
     [](WritesOverARead& t) {
         t.company(QStringLiteral("QX"), QStringLiteral("SOCIETE TEST"));
         const db::Database note = t.open("bonliv.mdb");
         note.execute("insert into strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_datf, tri_datf, fac_mon, fac_eur, "
                      "fac_cpt, fac_ht, fac_ttc) values ('2016', '000090', 'ENT', '000001', 'CLIENT 000001', '15/04/2016', "
                      "'20160415', 'EUR', 100000, 'N', 0, 0)");
         note.execute("insert into strfacl (fac_aa, fac_no, fac_lg, fac_ref) values ('2016', '000090', '000', '')");
         const QString data = t.folder();
         // The other desk writes while this desk's question waits: its write is the case's own.
         return Read{{},
                     [data] {
                         // A made-up printer, a recording scope and a scripted dialog stand in for
                         // the real ones, so the edition runs to its end without a user or a
                         // device.
                         print::FixedPrinters printers{{{QStringLiteral("KORVALIS TEST"), QStringLiteral("winspool"),
                                                         QStringLiteral("NUL:")}}};
                         print::RecordingScope recording;
                         print::ScriptedPrintDialog dialog;
                         dialog.confirm(QStringLiteral("KORVALIS TEST"));
                         // Put in place before the edition runs, so the question is caught. The
                         // other desk adds its line after this desk found the note empty and
                         // before the Yes arrives, so the cancellation has to look at the lines
                         // again.
                         WhileAsked desk(QStringLiteral("Ce document est vide"), [data] {
                             EXPECT_TRUE(other_desk_writes({"note-line", "LIV", "bonliv.mdb", "000090", "000001"}, data));
                         });
                         // The edition takes its document type and number range from these
                         // globals, so they are set before context_from_globals reads them. The
                         // same first and last number limits the run to one note.
                         gv().typ_doc = gv().typ_doc2 = QStringLiteral("LIV");
                         gv().num_deb = gv().num_fin = QStringLiteral("000090");
                         editions::EditionEngine run(editions::older_profile(),
                                                     editions::context_from_globals(editions::older_profile()));
                         run.open();
                         run.lance_edition(nullptr, {});
                         // Returns the message shown right after the question. The pattern ends in
                         // ".*" because indexOf matches a regular expression against the whole
                         // text. value() gives an empty string when no message followed, and the
                         // comparison then fails instead of reading past the end.
                         return desk.shown.value(desk.shown.indexOf(QRegularExpression("^Ce document est vide.*")) + 1);
                     },
                     [note] {
                         // The note is still not cancelled, and the line checked next is the one
                         // the other desk added.
                         EXPECT_EQ(note.scalar("select fac_cpt from strface where fac_no = '000090'").toString(), "N");
                         EXPECT_EQ(note.scalar("select fac_li1 from strfacl where fac_no = '000090' and fac_lg = '001'").toString(),
                                   "LIVRER AU BLOC C");
                     }};
     }},
    {"an accounting transfer after the other desk transferred its invoices",
     "Les factures 000101, 000102, 000103, 200000, 200001, 200002 ont été transférées sur un autre poste depuis la préparation de ce transfert : "
     "rien n'est transféré.",
     [](WritesOverARead&) {
         // The transfer window's run up to its question, over the company's invoices and three more.
         auto co = std::make_shared<AccountingCompany>(QStringLiteral("QX"));
         co->fillStandard();
         for (int i = 0; i < 3; ++i) co->addInvoice(two_line_invoice(QString::number(200000 + i), i % 2));
         accounting::JournalContext ctx;
         ctx.cod_ste = gv().cod_ste;
         ctx.mon_cpt = co->mondrel.scalar("select spe_cpt from strspecif").toString();
         ctx.accounts = accounting::load_footer_accounts(co->mondrel);
         const accounting::Selection s{QStringLiteral("20240331"), false};
         // The invoices are selected and the entries prepared here, before the other desk runs.
         // The plan is then out of date when it is committed, as with a window left open at its
         // question.
         const auto plan = std::make_shared<accounting::TransferResult>(accounting::plan_transfer(
             co->vente, co->mondrel, ctx, s,
             accounting::selected_invoices(co->vente, s, accounting::TotalFilter::NonZeroTotal)));
         const accounting::ExportTarget target{accounting::package_of(ctx.cod_ste), gv().chemin_user, gv().nom_ste,
                                               ctx.cod_ste};
         // The other desk is given the same closing date as this plan, so it takes the same six
         // invoices.
         return Read{{QStringLiteral("transfer"), gv().chemin_user, QStringLiteral("20240331")},
                     [co, plan, target] {
                         try {
                             // The commit reports invoices already transferred with an exception
                             // type of its own, which refusal_of does not catch, hence the
                             // separate try.
                             accounting::commit_transfer(co->vente, co->compta, *plan, target);
                         } catch (const accounting::ExportFileError& refused) {
                             return refused.text();
                         }
                         return QString();
                     },
                     [co, plan] {
                         // Each invoice transferred once, by the other desk's run alone.
                         EXPECT_EQ(co->vente.scalar("select count(*) from strface where fac_cpt = 'T'").toInt(), 6);
                         // The other desk's entries are as many as this plan holds, because both
                         // cover the same invoices. A second posting would double the count.
                         EXPECT_EQ(co->compta.scalar("select count(*) from strecrit").toInt(),
                                   static_cast<int>(plan->journal.size()));
                         EXPECT_EQ(co->compta.scalar("select count(*) from strtransfert").toInt(), 1);
                         // The refused transfer must not leave an export file waiting in the user
                         // folder either.
                         EXPECT_TRUE(pending_files(gv().chemin_user).isEmpty());
                     },
                     co->inst.data()};
     }},
};

TEST_F(WritesOverARead, TheOtherDesksWriteBetweenTheReadAndTheWriteStaysAndIsNamed) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The company is set up again for each case. Some cases switch to another one, and checks
        // such as "one quote in the table" need tables without the rows of an earlier case.
        company(QStringLiteral("TB"), QStringLiteral("TAMBRIX"));
        const Read r = c.read(*this);
        // The case that has the other desk write during its own question leaves the list empty. If
        // the other desk fails to write, the whole test stops here, since the checks that follow
        // would prove nothing.
        if (!r.otherDesk.isEmpty())
            ASSERT_TRUE(other_desk_writes(r.otherDesk, r.dataFolder.isEmpty() ? inst_->data() : r.dataFolder));
        const QString said = r.write();
        // The expected text holds accented letters, so it is decoded as UTF-8 before the
        // comparison.
        if (*c.said) EXPECT_TRUE(said.startsWith(QString::fromUtf8(c.said))) << said.toStdString();
        else EXPECT_TRUE(said.isEmpty()) << "written without a refusal: " << said.toStdString();
        r.nothingLost();
    }
}

}  // namespace
}  // namespace kv::test::stock
