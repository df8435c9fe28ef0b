// The journal of the untracked articles: its selection, the entry and deletion of movements
// in the window as the operator makes them, the four listings with their totals, and the
// hand-off from the article card.
#include "master/QV_artges.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "products/QV_nsvges.h"
#include "products/nsvges_print.h"
#include "products/nsvges_query.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"
#include "tests/support/support.h"

#include <QButtonGroup>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using kv::test::click;
using kv::test::find;
using kv::test::type_into;

namespace {

using kv::products::MovementEntry;

// Each test gets a fresh installation with mondrel.mdb open and the user signed in. Tests act on
// the widgets by name, then read the result back from the grid, the scripted messages or the table
// itself, so both what the operator sees and what is stored are checked.
class Movements : public ::testing::Test {
protected:
    void SetUp() override {
        kv::test::reset_context();
        messages.emplace();
        inst = std::make_unique<kv::test::Installation>("QX", "ORTHO SUD");
        inst->signIn();
        db = inst->open("mondrel.mdb");
        // Three articles carry 'K' and count as untracked; TR01, with 'O', is the tracked one that
        // must be refused. AB12 starts with a stock of 7 so that a test can see whether an entry
        // alters it.
        db.execute("insert into strarticle (art_ref, art_li1, art_aig, art_stk) values "
                   "('AB12', 'VIS CORTICALE 3,5 MM LONGUE 40', 'K', 7), ('AB13', 'PLAQUE A VIS', 'K', 0), "
                   "('CD01', 'VISSERIE DIVERSE', 'K', 0), ('TR01', 'TIGE SUIVIE', 'O', 0)");
    }
    void TearDown() override {
        // The window goes first, while its database is still open. If a test has already deleted
        // it, the QPointer is null and this delete does nothing.
        delete w.data();
        // The windows this folder's tests wire go with the test, so no other test finds them.
        kv::WindowRegistry::instance().closeAll();
        // The registry is a single instance shared by the tests of the process, so factories left
        // here would reach the next one.
        kv::WindowRegistry::instance().clearFactories();
        db.close();
    }
    // Movements through the journal's write path.
    void add(const char* ref, const char* state, const char* qty, const char* price, const char* date,
             const char* comment = "") {
        // Quantity and price are passed as text, as typed in the boxes. This path skips the window
        // and its messages, so a test can prepare rows without scripting answers.
        kv::products::add_movement(db, MovementEntry{ref, state, qty, price, comment, "", date});
    }
    // Two references over two months: a January period drops only the movement of 05/02, and the
    // totals by reference differ from the global ones.
    void journal() {
        add("AB12", "I", "10", "2", "05/01/2024", "COMPTAGE");
        add("AB12", "E", "5", "3", "28/01/2024", "BL : 12/HANCHE SA");
        add("AB12", "S", "3", "4", "05/02/2024");
        add("ZZ01", "S", "2", "1", "15/01/2024");  // a reference without article
    }
    // Only the last window opened is remembered. A test that opens several must delete each before
    // the next, or TearDown will not reach the earlier ones.
    kv::products::QV_nsvges* open() {
        w = new kv::products::QV_nsvges;
        w->show();
        return w;
    }
    kv::ui::DataGrid* list() const { return find<kv::ui::DataGrid>(w, "DBGrid2"); }
    // Each shown row becomes "reference:field", so one comparison checks the content, the count
    // and the order together.
    QStringList listed(const char* field = "tri_stk") const {
        QStringList out;
        for (int i = 0; i < list()->rowCountShown(); ++i)
            out << list()->valueAt(i, "ref_stk").toString() + ":" + list()->valueAt(i, field).toString();
        return out;
    }
    // Counts the whole table, whatever the window's criteria, so a refused entry is proved not
    // written rather than merely not listed.
    int rows() const { return db.scalar("select count(*) from strmvtstk").toInt(); }

    // Members are destroyed in reverse order, so the installation, declared first, outlives the
    // messages, the database handle and the window pointer.
    std::unique_ptr<kv::test::Installation> inst;
    std::optional<kv::test::ScriptedMessages> messages;
    kv::db::Database db;
    QPointer<kv::products::QV_nsvges> w;
};

TEST_F(Movements, SelectionCriteriaAndHeaderSort) {
    journal();
    open();
    // By reference, the newest first.
    EXPECT_EQ(listed(), (QStringList{"AB12:20240205", "AB12:20240128", "AB12:20240105", "ZZ01:20240115"}));
    // The spaces around the reference are removed before the search and in the box itself.
    type_into(w, "selref", "  AB12 ");
    EXPECT_EQ(find<QLineEdit>(w, "selref")->text(), "AB12");
    EXPECT_EQ(listed().size(), 3);
    // This box filters on the movement's state and adds to the reference already typed: a
    // lower-case "s" keeps only the AB12 exit.
    type_into(w, "selnom", "s");
    EXPECT_EQ(listed(), QStringList{"AB12:20240205"});
    type_into(w, "selnom", "");
    type_into(w, "selref", "");
    type_into(w, "Mskdeb", "01012024");
    type_into(w, "Mskfin", "31012024");
    EXPECT_EQ(listed(), (QStringList{"AB12:20240128", "AB12:20240105", "ZZ01:20240115"}));
    // "Date" sorts on the sortable date, "Quantité" on the quantity.
    list()->clickHeader(4);
    // The two references now interleave: the header sorts the whole list, not the rows within each
    // reference. The period stays applied, so the February exit is still absent.
    EXPECT_EQ(listed(), (QStringList{"AB12:20240105", "ZZ01:20240115", "AB12:20240128"}));
    list()->clickHeader(2);
    // The sort is numeric: as text, "10" would come before "2" and "5".
    EXPECT_EQ(listed("qte_stk"), (QStringList{"ZZ01:2", "AB12:5", "AB12:10"}));
}

// One fault is corrected at a time, so each click on the store button reaches the next check:
// reference, then quantity, then state. The table must stay empty until the last step.
TEST_F(Movements, StoreChecksInOrderAndWritesNothingRefused) {
    open();
    click(w, "cmdajout");
    EXPECT_TRUE(find<QGroupBox>(w, "Frame01")->isVisible());
    // Every untracked article is offered, and only those.
    EXPECT_EQ(find<kv::ui::DataGrid>(w, "DBGrid1")->rowCountShown(), 3);
    click(w, "cmdvalide");
    EXPECT_EQ(messages->last(), " Référence obligatoire");
    type_into(w, "txtref", "AB12");
    // Zero is refused as soon as it is typed and the box is emptied, which is why the next click
    // reports a missing quantity.
    type_into(w, "txtqte", "0");
    EXPECT_EQ(messages->last(), "Taper une valeur positive !!");
    EXPECT_EQ(find<QLineEdit>(w, "txtqte")->text(), "");
    click(w, "cmdvalide");
    EXPECT_EQ(messages->last(), " quantité obligatoire");
    type_into(w, "txtqte", "5");
    type_into(w, "txteta", "x");
    EXPECT_EQ(messages->last(), "Taper E ou S ou I!!");
    click(w, "cmdvalide");
    EXPECT_EQ(messages->last(), " Etat du mouvement incorrecte");
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(find<QGroupBox>(w, "Frame01")->isVisible());
    // A tracked article has no place in this journal, whatever the case it is typed in: its
    // units are counted one by one.
    type_into(w, "txteta", "E");
    type_into(w, "txtref", "tr01");
    // Emptying the log first lets the next comparison prove that the click gives this message and
    // no other.
    messages->clear();
    click(w, "cmdvalide");
    EXPECT_EQ(messages->texts(), QStringList{"Ce choix est réservé aux références non suivies"});
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(find<QGroupBox>(w, "Frame01")->isVisible());
    // The cursor returns to the faulty box so that the reference can be corrected at once.
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "txtref"));
    // A reference the article file does not hold stays accepted: its listing reads it unknown.
    type_into(w, "txtref", "ZZ01");
    // State E and quantity 5 are still in the boxes from the earlier steps, so the reference alone
    // makes the difference between refusal and acceptance.
    messages->clear();
    click(w, "cmdvalide");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("|").toStdString();
    EXPECT_EQ(rows(), 1);
}

// Storing a movement writes the journal row only: after an entry of 5, the article's stock must
// still read 7, not 12.
TEST_F(Movements, StoredEntryKeepsTheArticleStock) {
    open();
    click(w, "cmdajout");
    EXPECT_EQ(find<kv::ui::DateEdit>(w, "mskdatstk")->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    // A future date and a date that does not exist are refused.
    type_into(w, "mskdatstk", QDate::currentDate().addDays(1).toString("ddMMyyyy"));
    EXPECT_EQ(messages->last(), "date invalide");
    EXPECT_EQ(find<kv::ui::DateEdit>(w, "mskdatstk")->text(), "__/__/____");
    // This day is in the past but not in the calendar, so the comparison with today cannot be what
    // refuses it.
    type_into(w, "mskdatstk", "31022024");
    EXPECT_EQ(messages->last(), "date invalide");
    type_into(w, "mskdatstk", "15032024");
    type_into(w, "txtref", "AB12");
    type_into(w, "txteta", "e");
    EXPECT_EQ(find<QLineEdit>(w, "txteta")->text(), "E");
    type_into(w, "txtqte", "5");
    type_into(w, "txtpri", "12,5");
    // The price is rewritten with three decimals and a comma for display, while the column below
    // receives the number 12.5.
    EXPECT_EQ(find<QLineEdit>(w, "txtpri")->text(), "12,500");
    type_into(w, "txtcom", "RECEPTION");
    messages->clear();
    click(w, "cmdvalide");
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_FALSE(find<QGroupBox>(w, "Frame01")->isVisible());
    kv::db::Recordset rs = db.openRecordset("select * from strmvtstk");
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("ref_stk"), "AB12");
    EXPECT_EQ(rs.text("eta_stk"), "E");
    EXPECT_DOUBLE_EQ(rs.number("qte_stk"), 5);
    EXPECT_DOUBLE_EQ(rs.number("pri_stk"), 12.5);
    EXPECT_EQ(rs.text("dat_stk"), "15/03/2024");
    // The sortable key is the date turned round, 15/03/2024 giving 20240315; the list sorts on it
    // and shows it here.
    EXPECT_EQ(rs.text("tri_stk"), "20240315");
    EXPECT_EQ(rs.text("com_stk"), "RECEPTION");
    EXPECT_DOUBLE_EQ(db.scalar("select art_stk from strarticle where art_ref = 'AB12'").toDouble(), 7);
    // The list is refreshed by the store itself, without reopening the window.
    EXPECT_EQ(listed(), QStringList{"AB12:20240315"});
}

TEST_F(Movements, ArticleSearchByBeginningOrContainedText) {
    using kv::products::build_untracked_article_search;
    // Runs the built condition on the real table with its bound values. The fixed order keeps the
    // comparisons independent of the order of insertion.
    auto refs = [this](const QString& ref, const QString& label) {
        const auto s = build_untracked_article_search(ref, label);
        QStringList out;
        kv::db::Recordset rs =
            db.openRecordset("select art_ref from strarticle where " + s.where + " order by art_ref", s.params);
        for (; !rs.eof(); rs.moveNext()) out << rs.text("art_ref");
        return out;
    };
    // Empty criteria still leave out TR01: the untracked condition is always part of the search.
    EXPECT_EQ(refs("", ""), (QStringList{"AB12", "AB13", "CD01"}));
    EXPECT_EQ(refs("AB", ""), (QStringList{"AB12", "AB13"}));
    // Without a leading "%", the label must begin with the text, in either case. "PLAQUE A VIS"
    // only contains it, so AB13 appears from the next search on.
    EXPECT_EQ(refs("", "vis"), (QStringList{"AB12", "CD01"}));
    EXPECT_EQ(refs("", "%vis"), (QStringList{"AB12", "AB13", "CD01"}));
    EXPECT_EQ(refs("", "%"), (QStringList{"AB12", "AB13", "CD01"}));
    EXPECT_EQ(refs("", "%3,5"), QStringList{"AB12"});
    EXPECT_EQ(refs("", "%_"), QStringList{});  // a wildcard typed is a character looked for

    // Picking an article shows its movements, oldest first.
    journal();
    open();
    click(w, "cmdajout");
    type_into(w, "Txtlib", "%plaque");
    auto* articles = find<kv::ui::DataGrid>(w, "DBGrid1");
    ASSERT_EQ(articles->rowCountShown(), 1);
    // The label is emptied before the reference is typed, since both criteria would otherwise
    // combine and hide AB12. Row 0 is then AB12.
    type_into(w, "Txtlib", "");
    type_into(w, "txtref", "AB12");
    articles->activateRow(0);
    EXPECT_EQ(find<QLineEdit>(w, "Txtlib")->text(), "VIS CORTICALE 3,5 MM");  // the box holds 20
    EXPECT_EQ(listed(), (QStringList{"AB12:20240105", "AB12:20240128", "AB12:20240205"}));
}

TEST_F(Movements, DeletionAsksAndResets) {
    journal();
    open();
    list()->setCurrentRecord(1);  // AB12 of 28/01/2024
    // The answer is queued before the click because the question is asked, and must be answered,
    // during the click.
    messages->answer(kv::ui::Answer::No);
    click(w, "CmdSupprime");
    EXPECT_EQ(messages->last(), "Etes-vous sûr de vouloir supprimer ce mouvement ? ");
    EXPECT_EQ(rows(), 4);
    // Selected again so that the second click aims at the same movement, wherever the refusal left
    // the current row.
    list()->setCurrentRecord(1);
    messages->answer(kv::ui::Answer::Yes);
    click(w, "CmdSupprime");
    EXPECT_EQ(rows(), 3);
    // This date key occurs once in the journal, so zero proves that the selected movement went and
    // not a neighbour.
    EXPECT_EQ(db.scalar("select count(*) from strmvtstk where tri_stk = '20240128'").toInt(), 0);
}

// The totals worked by hand: AB12 counted 10 at 2, entered 5 at 3, out 3 at 4; ZZ01 out 2 at 1.
TEST_F(Movements, FourListingsAndTheirTotals) {
    journal();
    struct Case {
        int option;
        QStringList expected;
    };
    // Options 0 and 1 total quantities, 2 and 3 add amounts; even ones total by reference, odd
    // ones globally. AB12 gives 10 + 5 - 3 = 12, valued 20 + 15 - 12 = 23. Globally the exits are
    // 3 + 2 = 5, valued 12 + 2 = 14, leaving 10 valued 20 + 15 - 14 = 21.
    const std::vector<Case> cases = {
        {0, {"Entrées :", "Soit qté/sélection :", "10,00", "5,00", "3,00", "12,00", "-2,00"}},
        {1, {"Entrées :", "10,00", "5,00", "5,00"}},
        {2, {"Entrees :", "Soit sélection :", "10,00 (20,00)", "5,00 (15,00)", "3,00 (12,00)", "12,00 (23,00)",
             "-2,00 (-2,00)"}},
        {3, {"Entrees :", "10,00 (20,00)", "5,00 (15,00)", "5,00 (14,00)", "10,00 (21,00)"}},
    };
    for (const Case& k : cases) {
        // A new recording for each option, so the document and block counts below start from
        // nothing.
        kv::print::RecordingScope scope;
        kv::print::ScriptedPrintDialog dialog;
        dialog.confirm("KORVALIS TEST");
        open();
        click(w, "cmdimp");
        EXPECT_TRUE(find<QGroupBox>(w, "Frame02")->isVisible());
        click(w, QStringLiteral("Option3_%1").arg(k.option));
        click(w, "Cmdok");
        EXPECT_FALSE(find<QGroupBox>(w, "Frame02")->isVisible());
        const auto& r = scope.recording();
        EXPECT_EQ(r.documentCount(), 1) << k.option;
        for (const QString& t : k.expected) EXPECT_NE(r.findText(t), nullptr) << k.option << " " << t.toStdString();
        EXPECT_EQ(static_cast<int>(r.opsOf(kv::print::OpKind::Text).size() > 0), 1);
        int blocks = 0;
        for (const auto& op : r.opsOf(kv::print::OpKind::Text))
            if (op.text == "TOTAUX") ++blocks;
        // One block for AB12 and one for ZZ01 when totals are by reference, a single block when
        // they are global.
        EXPECT_EQ(blocks, k.option % 2 == 0 ? 2 : 1) << k.option;
        EXPECT_NE(r.findText("Référence Inconnue"), nullptr);
        EXPECT_NE(r.findText("VIS CORTICALE 3,5 MM"), nullptr);  // the label cut to 20
        // The comment of one known movement serves to find a detail line and read its font.
        const auto* first = r.findText("COMPTAGE");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->font.name, "VERDANA");
        if (k.option == 3) {
            // Valued global: the amounts one line below their labels, under them.
            const auto* label = r.findText("Inventaire :");
            // This text is found once in the global listing: the balance is also 10,00 but is
            // valued 21,00.
            const auto* amount = r.findText("10,00 (20,00)");
            ASSERT_TRUE(label && amount);
            EXPECT_EQ(amount->y, label->y + 200);
            EXPECT_EQ(amount->x, label->x);
        }
        // Deleted before the next round, since open() would replace the pointer and leave this
        // window alive.
        delete w.data();
    }
}

TEST_F(Movements, SixtySixLinesFillAPage) {
    // One movement more than sixty-six, all identical, so the last falls on page two. The total of
    // 67 x 1 shows that the sum carries across the page break.
    for (int i = 0; i < 67; ++i) add("AB12", "E", "1", "1", "01/01/2024");
    kv::print::RecordingScope scope;
    kv::print::ScriptedPrintDialog dialog;
    dialog.confirm("KORVALIS TEST");
    open();
    click(w, "cmdimp");
    click(w, "Option3_1");
    click(w, "Cmdok");
    const auto& r = scope.recording();
    EXPECT_EQ(r.pageCount(), 2);
    EXPECT_NE(r.findTextContaining("/  Page : 2"), nullptr);
    EXPECT_NE(r.findText("67,00"), nullptr);
}

TEST_F(Movements, ListingToPdfReadsBack) {
    journal();
    QTemporaryDir out;
    const QString pdf = out.filePath("mouvements.pdf");
    kv::print::RecordingScope scope;  // puts the printer back afterwards
    kv::print::ScriptedPrintDialog dialog;
    dialog.confirmFile(pdf);
    open();
    click(w, "cmdimp");
    click(w, "Option3_0");
    click(w, "Cmdok");
    const QString text = kv::test::pdf_text(pdf);
    EXPECT_TRUE(text.contains("LES MOUVEMENTS DE STOCK"));
    EXPECT_TRUE(text.contains("Soit qté/sélection"));
    EXPECT_TRUE(text.contains("12,00"));
    // The temporary folder disappears with the test, so this variable names a place to keep the
    // listing for reading by eye. QFile::copy does not overwrite a file already there.
    if (qEnvironmentVariableIsSet("KV_KEEP_PDF")) QFile::copy(pdf, qEnvironmentVariable("KV_KEEP_PDF"));
}

TEST_F(Movements, CancelledDialogPrintsNothing) {
    journal();
    kv::print::RecordingScope scope;
    kv::print::ScriptedPrintDialog dialog;
    dialog.cancel();
    open();
    click(w, "cmdimp");
    // No option is clicked, so the window's initial choice is used. The options frame must close
    // even when the dialog is cancelled.
    click(w, "Cmdok");
    EXPECT_TRUE(scope.recording().ops().empty());
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_FALSE(find<QGroupBox>(w, "Frame02")->isVisible());
}

// The card of an untracked article hands its reference over and comes back when the
// movements window closes; a tracked article is refused.
TEST_F(Movements, OpenedFromTheArticleCard) {
    journal();
    auto& reg = kv::WindowRegistry::instance();
    reg.add("QV_nsvges", [] { return new kv::products::QV_nsvges; });
    reg.add("QV_artges", [] {
        auto* card = new kv::master::QV_artges;
        // The card reaches the movements window only through this hook, which the test must wire
        // itself for the button to open anything.
        card->open_movements = [] { kv::WindowRegistry::instance().open("QV_nsvges"); };
        return card;
    });
    // The card takes its article from this shared reference when it opens, so it must be set
    // beforehand. That is also why the card is closed and reopened for AB12.
    kv::gv().ref_sel = "TR01";
    QWidget* card = reg.open("QV_artges");
    ASSERT_NE(card, nullptr);
    click(card, "Cmdvismvt");
    EXPECT_EQ(messages->last(), "Ce choix est réservé aux références non suivies");
    EXPECT_EQ(reg.loaded("QV_nsvges"), nullptr);

    kv::gv().ref_sel = "AB12";
    reg.closeAll();
    card = reg.open("QV_artges");
    click(card, "Cmdvismvt");
    QWidget* movements = reg.loaded("QV_nsvges");
    ASSERT_NE(movements, nullptr);
    // The card is hidden, not closed, while the movements are shown, so the same window can come
    // back afterwards.
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(find<QLineEdit>(movements, "selref")->text(), "AB12");
    EXPECT_EQ(find<kv::ui::DataGrid>(movements, "DBGrid2")->rowCountShown(), 3);
    movements->close();
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(kv::gv().ref_sel, "AB12");
}

TEST(MovementRules, DateKeyPriceAndRefusals) {
    using namespace kv::products;
    // The key only rearranges the characters and checks nothing: a day that does not exist still
    // gets a key, and an empty mask gives eight underscores. Refusing them is left to the date
    // check.
    EXPECT_EQ(movement_date_key("31/02/2024"), "20240231");
    EXPECT_EQ(movement_date_key("__/__/____"), "________");
    EXPECT_EQ(movement_price_text("7"), "7,000");
    EXPECT_EQ(movement_price_text(""), "");
    // The second argument is the latest day accepted, in key form: the 17th passes against
    // 20261217, the 18th does not.
    EXPECT_EQ(movement_date_refusal("17/12/2026", "20261217"), "");
    EXPECT_EQ(movement_date_refusal("18/12/2026", "20261217"), "date invalide");
    EXPECT_EQ(movement_date_refusal("__/__/____", "20261217"), "date invalide");
    int box = -1;
    // Text that is not a number counts as a missing quantity. The second argument receives the
    // index of the box at fault, starting at -1 here so that a written value shows.
    EXPECT_EQ(movement_refusal({"A", "I", "abc", "", "", "", ""}, &box), " quantité obligatoire");
    EXPECT_EQ(box, 1);
    // The rule itself accepts capitals only; typing "e" works in the window because the box turns
    // it into "E" first.
    EXPECT_EQ(movement_refusal({"A", "e", "2", "", "", "", ""}, &box), " Etat du mouvement incorrecte");
    // The displayed date would sort by day first, so its column is ordered by the key instead,
    // with rowid to settle equal dates.
    EXPECT_EQ(movement_column_order("dat_stk"), "tri_stk, rowid");
    // A name that is not a known column falls back to the default order, so its text never enters
    // the query.
    EXPECT_EQ(movement_column_order("art_ref; drop table x"), default_movement_order());
}

}  // namespace
