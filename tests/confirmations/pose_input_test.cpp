// What the confirmation boxes refuse, as an operator types it: absurd numbers and prices, an
// unknown surgeon, an impossible time or date, more characters than a field holds; each
// refusal says why in one line and nothing is written.
#include "confirmations/QV_docpose.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "shell/window_fit.h"

#include <QTest>
#include "tests/confirmations/facpose_fixture.h"

namespace kv::test::pose {
namespace {

class PoseInput : public FacposeCompany {};

TEST_F(PoseInput, TheStockEntryRefusesAPriceItCannotReadOrANegativeOne) {
    QV_gespose* w = open();
    messages->answer(ui::Answer::No);
    enterHeader(w);
    click(w, "Cmdajoutlig");
    messages->answer(ui::Answer::Yes);
    type_into(w, "txtref", "IMP300");
    ASSERT_TRUE(shown(w, "Frame5"));
    type_into(w, "stk_lot", "L5");
    type_into(w, "txtdperstk", "052027");
    for (const char* price : {"-5", "1e308", "NaN", "12,5,3", "", "abc"}) {
        messages->clear();
        type_into(w, "stk_pa", price);
        EXPECT_EQ(messages->texts(), QStringList{"Prix d'achat incorrect"}) << price;
        EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "stk_pa")) << price;
        messages->clear();
        click(w, "cmdval_stk");
        EXPECT_TRUE(messages->texts().contains("Prix d'achat incorrect")) << price;
        EXPECT_EQ(units(mondrel, "ref_art = 'IMP300'"), 0) << price;
    }
    // A price that reads, nought included, creates the unit at that price.
    messages->clear();
    type_into(w, "stk_pa", "0");
    EXPECT_TRUE(messages->texts().isEmpty());
    type_into(w, "stk_pa", "1 234,5");
    click(w, "cmdval_stk");
    ASSERT_EQ(units(mondrel, "ref_art = 'IMP300'"), 1);
    EXPECT_DOUBLE_EQ(mondrel.scalar("select pro_pac from strproduit where ref_art = 'IMP300'").toDouble(), 1234.5);
}

// The header's save refuses a surgeon code that names no surgeon and a time that is not one:
// the message, the focus on the box, no header and the counter as it was.
TEST_F(PoseInput, TheSaveRefusesAnUnknownSurgeonAndAnImpossibleTime) {
    struct Case {
        const char *box, *value, *message;
    } cases[] = {
        {"txtchr", "ZZZ", "Chirurgien inconnu : ce code n'est pas celui d'un chirurgien"},
        {"txtchr", "' OR 1=1 --", "Chirurgien inconnu : ce code n'est pas celui d'un chirurgien"},
        {"Mskhre", "9999", "Heure invalide"},
        {"Mskhre", "2460", "Heure invalide"},
        {"Mskhre", "12", "Heure invalide"},
    };
    for (const Case& c : cases) {
        QV_gespose* w = open();
        click(w, "cmdajout");
        type_into(w, "Mskdat", "16/03/2026");
        type_into(w, "Txtclt", "000100");
        type_into(w, "txtpat", "DUPONT JEAN");
        type_into(w, "Mskint", "14/03/2026");
        type_into(w, "txtchr", "005");
        type_into(w, "Mskhre", "1030");
        messages->clear();
        if (QString(c.box) == "txtchr") find<QLineEdit>(w, "txtchr")->setText(c.value);
        else type_into(w, c.box, c.value);
        click(w, "cmdvalide");
        EXPECT_TRUE(messages->texts().contains(c.message)) << c.box << " " << c.value << " "
                                                           << messages->texts().join(" | ").toStdString();
        EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, c.box)) << c.value;
        EXPECT_EQ(confirmations().scalar("select count(*) from strcdee").toInt(), 0) << c.value;
        EXPECT_EQ(inst->open("numerotation_cdp.mdb").scalar("select doc_num from strnumero where doc_aa = '2026'").toString(),
                  "000010");
        delete w;
    }
    // The same header with a surgeon of the list and a real time is saved.
    messages->answer(ui::Answer::No);
    enterHeader(open());
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdee").toInt(), 1);
}

// A date box that cannot be read is refused on its box: said in one line in the confirmation
// screen, in silence in the invoicing (the focus goes back into the box); nothing is selected
// or invoiced.
TEST_F(PoseInput, AnImpossibleDateIsRefusedOnItsBox) {
    QV_gespose* w = open();
    click(w, "cmdajout");
    messages->clear();
    type_into(w, "Mskdat", "31022026");
    EXPECT_EQ(messages->texts(), QStringList{"Date commande invalide"});
    click(w, "cmdannule");

    addConfirmation(conf, mondrel, "2026", "000020", "000100", "16/03/2026", {{"001", "IMP100", "L1", "26010001", 1}});
    QV_facpose* f = openInvoicing();
    for (const char* date : {"31022026", "99992026", "1203"}) {
        messages->clear();
        type_into(f, "mskdatcon", date);
        // Refused in silence, the focus back in the box.
        EXPECT_EQ(messages->texts(), QStringList{}) << date;
        EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(f, "mskdatcon")) << date;
    }
    type_into(f, "mskdatcon", "16032026");
    click(f, "cmdvalide");
    for (const char* date : {"30022026", "00002026", ""}) {
        messages->clear();
        type_into(f, "Mskdatfac", date);
        click(f, "cmdvalfac");
        EXPECT_EQ(messages->texts(), QStringList{}) << date;
        EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(f, "Mskdatfac")) << date;
        EXPECT_EQ(vente.scalar("select count(*) from strface").toInt(), 0);
    }
    EXPECT_EQ(counterValue(), "000041");
}

// A box that edits a field takes at most what the field holds: a long paste keeps its first
// characters on screen, not a longer text the save would cut silently.
TEST_F(PoseInput, EveryBoxTakesAtMostItsFieldsSize) {
    QV_gespose* w = open();
    click(w, "cmdajout");
    const QString longText(10000, QLatin1Char('A'));
    struct Case {
        const char *box, *table, *field;
    } cases[] = {
        {"txtdos", "strcdee", "fac_dos"}, {"txtdem", "strcdee", "fac_dem"}, {"txtpat", "strcdee", "fac_pat"},
        {"txthor", "strcdee", "fac_hor"}, {"txttext1", "strcdee", "fac_text1"}, {"Txtl1", "strcdee", "fac_l1"},
        {"Txtliv5", "strcdee", "fac_lv5"}, {"txtnom", "strcdee", "fac_nom"}, {"txtli1", "strcdel", "fac_li1"},
        {"txtnfou", "strcdel", "fac_nfou"}, {"stk_lot", "strproduit", "lot_art"}, {"stk_cde", "strproduit", "num_cde"},
    };
    for (const Case& c : cases) {
        auto* box = find<QLineEdit>(w, c.box);
        const int size = declared_size(c.table, c.field);
        ASSERT_GT(size, 0) << c.field;
        EXPECT_LE(box->maxLength(), size) << c.box;
        box->setText(longText);
        EXPECT_LE(box->text().size(), size) << c.box;
    }
    find<QLineEdit>(w, "txtdos")->clear();
    type_into(w, "txtdos", longText.left(300));
    EXPECT_EQ(text(w, "txtdos"), longText.left(20));
    QV_facpose* f = openInvoicing();
    EXPECT_EQ(find<QLineEdit>(f, "txtcltconf")->maxLength(), 6);
}

TEST_F(PoseInput, AnInsertedLineNumberMustBeAWholeNumber) {
    QV_gespose* w = open();
    messages->answer(ui::Answer::No);
    enterHeader(w);
    enterLine(w, "IMP100", 0, "1");
    for (const char* number : {"12,5,3", "1e308", "NaN", "0", "-5", "2,5", "99999999999"}) {
        click(w, "Cmdinsertlig");
        messages->clear();
        type_into(w, "txtlg", number);
        EXPECT_EQ(messages->texts(), QStringList{"Numéro de ligne incorrect : un nombre entier de 1 à 999"}) << number;
        EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "txtlg")) << number;
        click(w, "cmdAnnlig");
    }
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdel where fac_lg <> '000'").toInt(), 1);
}

TEST_F(PoseInput, ACopiesBoxThatCannotBeReadPrintsNothing) {
    print::ScriptedPrintDialog dialog;
    print::RecordingScope rec;
    gv().num_aa = "2026";
    gv().num_deb = gv().num_fin = "000020";
    auto* w = openPrint("EDT");
    type_into(w, "txtexpfa", "x");
    click(w, "Cmdok");
    EXPECT_EQ(messages->last(), "Nombre d'exemplaires incorrect");
    EXPECT_EQ(rec.recording().documentCount(), 0);
}

}  // namespace
}  // namespace kv::test::pose

namespace kv::test::pose {
namespace {

// Tab from the client box goes on in reading order, once the client it names is loaded; a code
// that names no client brings the focus back to it.
TEST_F(PoseInput, TabFromTheClientGoesOnInReadingOrder) {
    QV_gespose* w = open();
    click(w, "cmdajout");
    type_into(w, "Mskdat", "16/03/2026");
    auto* client = find<QLineEdit>(w, "Txtclt");
    focus_on(client);
    client->selectAll();
    QTest::keyClicks(client, QStringLiteral("100"));
    press_key(client, Qt::Key_Tab);
    settle();
    EXPECT_EQ(text(w, "Txtclt"), "000100");
    EXPECT_EQ(find<QLineEdit>(w, "txtnom_aff")->text(), "CLINIQUE DU PARC");
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Cmdclt");
    const int clientRow = client->mapTo(w, QPoint(0, 0)).y();
    for (int i = 0; i < 4; ++i) {
        QWidget* f = QApplication::focusWidget();
        EXPECT_NE(f->objectName(), "txtdos");
        EXPECT_GE(f->mapTo(w, QPoint(0, 0)).y() + f->height(), clientRow) << f->objectName().toStdString();
        press_key(f, Qt::Key_Tab);
        settle();
    }

    messages->clear();
    focus_on(client);
    client->selectAll();
    QTest::keyClicks(client, QStringLiteral("999"));
    press_key(client, Qt::Key_Tab);
    settle();
    EXPECT_EQ(messages->texts(), QStringList{"Ce code n'existe pas"});
    EXPECT_EQ(QApplication::focusWidget(), client);
}

}  // namespace
}  // namespace kv::test::pose

namespace kv::test::pose {
namespace {

// A header that cannot be written (here a database that refuses the row, as a locked or
// damaged file would) gives its number back: the error is reported, nothing is stored and the
// next save takes the same number.
TEST_F(PoseInput, AHeaderWriteThatFailsGivesItsNumberBack) {
    const auto counter = [&] {
        return inst->open("numerotation_cdp.mdb").scalar("select doc_num from strnumero where doc_aa = '2026'").toString();
    };
    confirmations().execute("create trigger refuse_headers before insert on strcdee "
                            "begin select raise(abort, 'disque plein'); end");
    QV_gespose* w = open();
    messages->answer(ui::Answer::No);
    enterHeader(w);
    EXPECT_TRUE(messages->texts().join("\n").contains("disque plein")) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdee").toInt(), 0);
    EXPECT_EQ(counter(), "000010");
    delete w;

    confirmations().execute("drop trigger refuse_headers");
    messages->answer(ui::Answer::No);
    enterHeader(open());
    EXPECT_EQ(confirmations().scalar("select fac_no from strcdee").toString(), "000011");
    EXPECT_EQ(counter(), "000011");
}

}  // namespace
}  // namespace kv::test::pose
