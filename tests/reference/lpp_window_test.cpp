// The reimbursement-code window, driven as the operator does.
#include "tests/reference/lpp_fixture.h"

#include <QGroupBox>
#include <QLabel>

namespace r = kv::reference;
using kv::test::LppWindow;

namespace {

// The hip code sorts before the knee code. Many expectations below rest on this: by code, the hip
// is record 0 and the knee record 1 when only these two are stored.
const QString kHip = QStringLiteral("3102170");
const QString kKnee = QStringLiteral("3184480");

TEST_F(LppWindow, AnEmptyTableOpensWithTheBrowseButtonsDisabledForGood) {
    open();
    EXPECT_EQ(w_->windowTitle(), "Les Codes LPP");
    for (const char* name : {"cmdFirst", "CmdPrecede", "CmdSuivant", "cmdLast", "CmdModifier", "CmdSupprime"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    // Both flags are 0 while browsing; the one for adding or the one for modifying goes to -1
    // while the card is open, and returns to 0 when it closes.
    EXPECT_EQ(kv::gv().aig_ajout_par, 0);
    EXPECT_EQ(kv::gv().aig_modif_par, 0);
    EXPECT_TRUE(grid()->isVisible());
    EXPECT_FALSE(grid("DBGrid1")->isVisible());
    EXPECT_FALSE(widget("Frame1")->isVisible());

    press("CmdAjout");
    EXPECT_EQ(kv::gv().aig_ajout_par, -1);
    // A new entry starts with a price of 0 and "-" as its former code, so both have a value even
    // if the operator leaves them alone.
    EXPECT_EQ(box("txtttc")->text(), "0");
    EXPECT_EQ(kv::test::find<QLabel>(w_, "Label3")->text(), "Ancien LPP : -");
    type("Txtcod", kHip);
    type("Txtlib", "HANCHE, COTYLE");
    type("txtttc", "635,33");
    press("cmdValide");
    // A successful write also shows one message, the reminder; the tests below take it as the sign
    // that the entry was accepted.
    EXPECT_EQ(messages_->texts(), QStringList({r::kLppReminder}));
    EXPECT_EQ(stored(kHip, "lpp_ancien").toString(), "-");
    EXPECT_DOUBLE_EQ(stored(kHip, "lpp_ttc").toDouble(), 635.33);
    EXPECT_EQ(grid()->rowCountShown(), 1);
    EXPECT_FALSE(button("cmdFirst")->isEnabled());  // until the window is opened again
    EXPECT_FALSE(widget("Frame1")->isVisible());
    EXPECT_TRUE(widget("Frmopt")->isVisible());
    EXPECT_EQ(kv::gv().aig_ajout_par, 0);
}

TEST_F(LppWindow, RefusalsKeepTheEntryOpenAndWriteNothing) {
    // Each case has one fault, and focus names the box that must receive the cursor for it. The
    // price takes a comma as its decimal sign: "1.234,5", with a dot for the thousands, is refused
    // like "12,5x" and an empty box.
    struct Case {
        const char* code;
        const char* label;
        const char* price;
        QString message;
        const char* focus;
    } cases[] = {
        {"", "HANCHE", "10", QStringLiteral(" Code obligatoire"), "Txtcod"},
        {"3102170", "", "10", QStringLiteral(" Libellé obligatoire"), "Txtlib"},
        {"3102170", "HANCHE", "12,5x", r::kPriceInvalid, "txtttc"},
        {"3102170", "HANCHE", "", r::kPriceInvalid, "txtttc"},
        {"3102170", "HANCHE", "1.234,5", r::kPriceInvalid, "txtttc"},
    };
    open();
    for (const Case& c : cases) {
        // All the cases share one window, so the messages of the previous case are dropped here
        // and its card is cancelled at the end of the loop.
        messages_->clear();
        press("CmdAjout");
        type("Txtcod", QString::fromLatin1(c.code));
        type("Txtlib", QString::fromLatin1(c.label));
        type("txtttc", QString::fromLatin1(c.price));
        press("cmdValide");
        EXPECT_EQ(messages_->texts(), QStringList({c.message})) << c.price;
        EXPECT_EQ(rows(), 0);
        EXPECT_TRUE(widget("Frmmaj")->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), widget(c.focus)) << c.focus;
        // A refusal must also leave the pointer out of its busy state, or the operator would face
        // an open card with a waiting cursor.
        EXPECT_FALSE(kv::ui::pointer_busy());
        press("cmdAnnule");
    }
}

// Unlike a missing field or a bad price, an existing code closes the card: the entry is lost, the
// stored row keeps its label and former code, and the window is back to browsing.
TEST_F(LppWindow, AddingACodeThatExistsDropsTheEntry) {
    add(kHip, "HANCHE, COTYLE", 635.33, "3100001");
    open();
    press("CmdAjout");
    type("Txtcod", kHip);
    type("Txtlib", "AUTRE");
    type("txtttc", "1");
    press("cmdValide");
    EXPECT_EQ(messages_->texts(), QStringList({"Ce code existe déjà"}));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(stored(kHip, "lpp_lib").toString(), "HANCHE, COTYLE");
    EXPECT_EQ(stored(kHip, "lpp_ancien").toString(), "3100001");
    EXPECT_FALSE(widget("Frame1")->isVisible());
    EXPECT_EQ(kv::gv().aig_ajout_par, 0);
}

TEST_F(LppWindow, ModifyingTheCodeChosenByTheBrowseButtons) {
    // The knee is inserted first on purpose: the browse buttons must follow the order of the
    // codes, not that of insertion.
    add(kKnee, "GENOU", 1866.9);
    add(kHip, "HANCHE", 635.33, "3100001");
    open();
    press("cmdFirst");
    press("CmdSuivant");  // by code: the knee code is second
    press("CmdModifier");
    EXPECT_EQ(kv::gv().aig_modif_par, -1);
    EXPECT_EQ(box("Txtcod")->text(), kKnee);
    // The card shows the stored 1866.9 with two decimals, a comma and no thousands separator.
    // Further down, "1900,5" typed the same way is stored as 1900.5.
    EXPECT_EQ(box("txtttc")->text(), "1866,90");
    EXPECT_EQ(QApplication::focusWidget(), box("Txtlib"));
    type("Txtlib", "GENOU, PROTHESE TOTALE");
    type("txtttc", "1900,5");
    press("cmdValide");
    EXPECT_EQ(messages_->texts(), QStringList({r::kLppReminder}));
    EXPECT_EQ(stored(kKnee, "lpp_lib").toString(), "GENOU, PROTHESE TOTALE");
    EXPECT_DOUBLE_EQ(stored(kKnee, "lpp_ttc").toDouble(), 1900.5);
    // The other row is checked too, so that an update reaching more than the chosen code would
    // show.
    EXPECT_EQ(stored(kHip, "lpp_lib").toString(), "HANCHE");

    // Moving back from the first code leaves none: Modifier then does nothing.
    press("cmdFirst");
    press("CmdPrecede");
    // One step back already leaves the first code; this second one must not wrap round to the last
    // code.
    press("CmdPrecede");
    press("CmdModifier");
    EXPECT_FALSE(widget("Frame1")->isVisible());
    EXPECT_EQ(kv::gv().aig_modif_par, 0);
}

// The code in the box when cmdValide is pressed decides which row is written, not the one the card
// was opened on. A code is therefore never renamed this way: an unknown one is refused and the
// card closes.
TEST_F(LppWindow, ChangingTheCodeWhileModifying) {
    add(kHip, "HANCHE", 635.33, "3100001");
    add(kKnee, "GENOU", 1866.9);
    open();
    press("cmdFirst");
    press("CmdModifier");
    type("Txtcod", "9999999");
    press("cmdValide");
    EXPECT_EQ(messages_->texts(), QStringList({"Ce code n'existe pas"}));
    EXPECT_EQ(rows(), 2);
    EXPECT_FALSE(widget("Frame1")->isVisible());

    // Another code that exists: its row takes the card.
    messages_->clear();
    press("cmdFirst");
    press("CmdModifier");
    type("Txtcod", kKnee);
    press("cmdValide");
    EXPECT_EQ(messages_->texts(), QStringList({r::kLppReminder}));
    // The card was opened on the hip and validated with the knee's code: the knee row takes the
    // label "HANCHE" and the former code "3100001", and the hip row stays as it was.
    EXPECT_EQ(stored(kKnee, "lpp_lib").toString(), "HANCHE");
    EXPECT_EQ(stored(kKnee, "lpp_ancien").toString(), "3100001");
    EXPECT_EQ(stored(kHip, "lpp_lib").toString(), "HANCHE");
}

TEST_F(LppWindow, ThePriceBoxIsFormattedOnFocus) {
    add(kHip, "HANCHE", 635.33);
    open();
    press("CmdAjout");
    type("txtttc", "12,5");
    // Moving the focus to the label is enough to format the price; no button is pressed. "12,5"
    // becomes "12,50".
    box("Txtlib")->setFocus();
    EXPECT_EQ(box("txtttc")->text(), "12,50");
    type("txtttc", "abc");
    box("Txtlib")->setFocus();
    EXPECT_EQ(box("txtttc")->text(), "abc");  // not a number: left as typed
}

TEST_F(LppWindow, TheSwissCompanyKeepsNoTariff) {
    // This replaces the installation made by SetUp, so the codes have to be added after it.
    company("CH");
    // The row is given a price although this company shows none, so that the end of the test can
    // prove that a change of label leaves it in place.
    add(kHip, "HANCHE", 635.33);
    open();
    EXPECT_TRUE(grid("DBGrid1")->isVisible());
    EXPECT_FALSE(grid("DBGrid2")->isVisible());
    EXPECT_FALSE(box("txtttc")->isVisible());
    EXPECT_FALSE(widget("Label2")->isVisible());
    // The grid of this company has two columns, with no price among them.
    EXPECT_EQ(grid("DBGrid1")->model()->columnCount(), 2);

    press("CmdAjout");
    type("Txtcod", kKnee);
    type("Txtlib", "GENOU");
    press("cmdValide");
    EXPECT_EQ(messages_->texts(), QStringList({r::kLppReminder}));
    // The price of a new code is stored as null here, not as 0, since its box was never shown.
    EXPECT_TRUE(stored(kKnee, "lpp_ttc").isNull());
    EXPECT_EQ(stored(kKnee, "lpp_ancien").toString(), "-");

    press("cmdFirst");  // the hip code
    press("CmdModifier");
    EXPECT_FALSE(box("txtttc")->isVisible());
    type("Txtlib", "HANCHE, COTYLE");
    press("cmdValide");
    EXPECT_EQ(stored(kHip, "lpp_lib").toString(), "HANCHE, COTYLE");
    EXPECT_DOUBLE_EQ(stored(kHip, "lpp_ttc").toDouble(), 635.33);  // never changed
}

TEST_F(LppWindow, DeletingTakesTheCodeOfTheGridsCurrentRow) {
    add(kHip, "HANCHE", 635.33);
    add(kKnee, "GENOU", 1866.9);
    open();
    // Records count from 0 in the order of the codes, so 1 is the second row.
    grid()->setCurrentRecord(1);  // the knee code
    // The answer has to be ready before the press, because the question is asked while the click
    // is being handled.
    messages_->answer(kv::ui::Answer::No);
    press("CmdSupprime");
    EXPECT_EQ(messages_->texts(), QStringList({r::kDeleteQuestion}));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(grid()->currentRecord(), 0);  // back to browsing on the first code

    // The refusal moved the grid back to the first code, so the knee has to be chosen again;
    // otherwise the hip would be deleted.
    grid()->setCurrentRecord(1);
    messages_->answer(kv::ui::Answer::Yes);
    press("CmdSupprime");
    EXPECT_EQ(rows(), 1);
    // A row that is gone gives an invalid QVariant, whereas a null column of an existing row only
    // gives a null one.
    EXPECT_FALSE(stored(kKnee, "lpp_code").isValid());
    EXPECT_TRUE(stored(kHip, "lpp_code").isValid());
}

// Activating a row opens the same card as CmdModifier, but from the list: the grid and the list's
// frame disappear while it is open, and cancelling brings back the grid and the buttons.
TEST_F(LppWindow, ActivatingARowOpensItsCodeWithTheListHidden) {
    add(kHip, "HANCHE", 635.33);
    add(kKnee, "GENOU", 1866.9);
    open();
    press("Cmdvisu");
    EXPECT_TRUE(widget("Frame5")->isVisible());
    EXPECT_FALSE(widget("Frmopt")->isVisible());
    grid()->activateRow(1);
    EXPECT_EQ(box("Txtcod")->text(), kKnee);
    EXPECT_EQ(box("Txtlib")->text(), "GENOU");
    EXPECT_EQ(kv::gv().aig_modif_par, -1);
    EXPECT_FALSE(grid()->isVisible());
    EXPECT_FALSE(widget("Frame5")->isVisible());
    EXPECT_TRUE(widget("Frmmaj")->isVisible());
    EXPECT_FALSE(widget("Frmopt")->isVisible());
    press("cmdAnnule");
    EXPECT_TRUE(grid()->isVisible());
    EXPECT_TRUE(widget("Frmopt")->isVisible());
    EXPECT_EQ(kv::gv().aig_modif_par, 0);
}

TEST_F(LppWindow, InPlaceEditsAndHeaderSorts) {
    add(kHip, "HANCHE", 635.33);
    add(kKnee, "GENOU", 1866.9);
    // Inserted last, yet second by code: 3102170, 3117433, 3184480.
    add("3117433", "ROTULE", 148.5);
    open();
    grid()->editCell(1, "lpp_tips", "3199112");  // by code: the patella code is second
    EXPECT_EQ(stored("3117433", "lpp_tips").toString(), "3199112");
    grid()->clickHeader(4);  // P.TTC
    // The prices in ascending order are 148.5, 635.33 and 1866.9, so the patella comes first and
    // the knee last.
    EXPECT_EQ(grid()->valueAt(0, "lpp_code").toString(), "3117433");
    EXPECT_EQ(grid()->valueAt(2, "lpp_code").toString(), kKnee);
    grid()->clickHeader(3);  // Libellé
    // By label the order is GENOU, HANCHE, ROTULE.
    EXPECT_EQ(grid()->valueAt(0, "lpp_code").toString(), kKnee);
    // The browse cursor follows the same order.
    press("cmdFirst");
    press("CmdModifier");
    EXPECT_EQ(box("Txtcod")->text(), kKnee);
}

// A code changed in its cell takes the form of a reimbursement code, as on the card: "-0" or
// "NaN" typed over a code is refused naming the column, the row keeps its code.
TEST_F(LppWindow, ACodeChangedInItsCellTakesTheFormOfACode) {
    add(kHip, "HANCHE", 635.33);
    open();
    // "12345678" has one digit too many; "31O5" is too short and holds the letter O in place of a
    // zero.
    for (const char* typed : {"-0", "NaN", "12345678", "31O5"}) {
        SCOPED_TRACE(typed);
        messages_->clear();
        grid()->editCell(0, "lpp_code", QString::fromLatin1(typed));
        EXPECT_TRUE(messages_->texts().join('|').contains(QStringLiteral("« LPP » : le code doit comporter")))
            << messages_->texts().join('|').toStdString();
        EXPECT_EQ(grid()->valueAt(0, "lpp_code").toString(), kHip);
        // Finding the label under the old code shows that the table was left alone as well as the
        // grid.
        EXPECT_EQ(stored(kHip, "lpp_lib").toString(), "HANCHE");
    }
}

TEST_F(LppWindow, QuittingClosesTheWindow) {
    open();
    press("CmdQuitte");
    EXPECT_TRUE(closed());
}

TEST_F(LppWindow, TheDemoCodes) {
    // The demo data is written through the paths of the installation and read back here through
    // master_, which was already open.
    r::fill_demo_lpp(inst_->paths());
    EXPECT_EQ(rows(), 8);  // seven implants and the code of the instruments, not reimbursed
    EXPECT_EQ(stored("NSOUMIS", "lpp_lib").toString(), "NON SOUMIS A LA LPP");
    EXPECT_EQ(stored(kHip, "lpp_ancien").toString(), "-");
    EXPECT_EQ(stored(kHip, "lpp_tips").toString(), "3166107");
}

TEST(LppFormats, EntryAndPrintPrices) {
    // The two forms differ only in the thousands: 1234.5 is "1234,50" in the entry box and "1
    // 234,50" in print. Both keep two decimals and the minus sign, and 123456.785 is rounded to
    // ",79".
    const struct {
        double value;
        const char* entry;
        const char* print;
    } cases[] = {{0, "0,00", "0,00"},           {12.5, "12,50", "12,50"},
                 {1234.5, "1234,50", "1 234,50"}, {1866.9, "1866,90", "1 866,90"},
                 {123456.785, "123456,79", "123 456,79"}, {-1234, "-1234,00", "-1 234,00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(r::lpp_entry_price(c.value), QString::fromLatin1(c.entry));
        EXPECT_EQ(r::lpp_print_price(c.value), QString::fromLatin1(c.print));
    }
}

}  // namespace

namespace {

// A reimbursement code is 7 digits: "-0" at a price of 0, a sign, a dot, a blank or a short code are
// refused naming the box; the entry stays open and nothing is written. An invisible character
// that reaches the label is refused by the one check every box makes.
TEST_F(LppWindow, ANewCodeIsSevenDigitsAndNoBoxTakesAnInvisibleCharacter) {
    const QString form = QStringLiteral("« Code » : le code doit comporter 7 chiffres, sans autre caractère");
    open();
    // Length alone is not enough: "31021 0", "-310217", "3.10217" and "1e30000" all have seven
    // characters, but not seven digits. "310217" has digits only, but six of them.
    for (const char* code : {"-0", "310217", "31021 0", "NaN", "-310217", "3.10217", "1e30000"}) {
        SCOPED_TRACE(code);
        messages_->clear();
        press("CmdAjout");
        type("Txtcod", QString::fromLatin1(code));
        type("Txtlib", "HANCHE");
        type("txtttc", "0");
        press("cmdValide");
        EXPECT_EQ(messages_->texts(), QStringList{form});
        EXPECT_EQ(rows(), 0);
        EXPECT_TRUE(widget("Frmmaj")->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), widget("Txtcod"));
        press("cmdAnnule");
    }
    // These checks call the rule directly, without the card. onLabel tells which box is refused:
    // true for the label, false for the code.
    bool onLabel = false;
    r::LppEntry entry;
    entry.code = kHip;
    entry.label = QStringLiteral("HANCHE") + QChar(0x202E);
    EXPECT_EQ(r::lpp_refusal(master_, entry, &onLabel),
              QStringLiteral("« Libellé » : le caractère invisible U+202E n'est pas accepté."));
    EXPECT_TRUE(onLabel);
    // With U+0000 at its end this code has seven characters but not seven digits, yet the message
    // names the invisible character: that check comes before the one on the form.
    entry.code = QStringLiteral("310217") + QChar(0);
    entry.label = QStringLiteral("HANCHE");
    EXPECT_EQ(r::lpp_refusal(master_, entry, &onLabel),
              QStringLiteral("« Code » : le caractère invisible U+0000 n'est pas accepté."));
    EXPECT_FALSE(onLabel);
    // With a proper code the same price of 0 is accepted, so the refusals above came from the code
    // alone.
    messages_->clear();
    press("CmdAjout");
    type("Txtcod", kHip);
    type("Txtlib", "HANCHE");
    type("txtttc", "0");
    press("cmdValide");
    EXPECT_EQ(messages_->texts(), QStringList{r::kLppReminder});
    EXPECT_EQ(rows(), 1);
}

}  // namespace
