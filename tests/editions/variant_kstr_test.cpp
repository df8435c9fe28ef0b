// The second company variant of the standard edition: its copy counts, its footer without
// legal mentions, the payment terms on row 13700, and the standard parts unchanged.
#include "variant_fixture.h"
#include "editions/QV_docedtKstr.h"

#include <QLineEdit>
#include <tuple>

namespace kv::test {
namespace {

// Prints documents through the Kstr profile, or through its window, and checks what it shares with
// the standard edition and where its footer and copy counts differ. Documents are stored first,
// answers to the dialog and messages are queued next, and the print or the click on OK comes last.
// The recording, the message list and the header rows then show the result. A second fixture with
// the same company code and another name covers the shipping record, and the last tests follow the
// calling windows that are hidden and shown again.
class KstrEdition : public VariantFixture {
protected:
    KstrEdition() : VariantFixture(QStringLiteral("QX"), QStringLiteral("NUVETH")) {}
};

// Net 2 x 10.00 + 30.00 = 50,00, tax 10,00, total 60,00. The lines point to their delivery notes
// by fac_nbl, which matches fac_blv of the sub-header rows F01 and F02.
TEST_F(KstrEdition, InvoiceWithSubHeadersKeepsTheStandardPartsAndItsOwnFooter) {
    invoiceWithNotes("vente.mdb", "000300");
    print("FAC", "000300", "000300", {}, editions::kstr_profile());
    EXPECT_EQ(messages.texts(), QStringList{"Edition en cours"});  // QX: the dialog, then the message
    // Standard parts: title, client line, intra-EU number, heads, sub-headers.
    EXPECT_EQ(at(0, 5050), "FACTURE N° 000300 du 15/03/2026");
    EXPECT_EQ(at(0, 4550), "CLIENT N° : 000001");
    EXPECT_EQ(at(6500, 4550), " N° Intracommunautaire : FR40123456789");
    EXPECT_EQ(at(9950, 5800), "Montant HT");
    const print::PrintOp* first = rec().findTextContaining("Bon de Livraison N° 000501 du 02/03/2026", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, 100);
    // The order reference of row F01 is added behind the date. Row F02 has none of its own.
    EXPECT_EQ(first->text, "Bon de Livraison N° 000501 du 02/03/2026       Commande : CDE-7");
    const print::PrintOp* second = rec().findTextContaining("N° 000602 du 05/03/2026", 0);
    ASSERT_NE(second, nullptr);
    // fac_mon "BTR" on row F02 makes it a transfer note, which is why the search above uses the
    // number and date without the title.
    EXPECT_TRUE(second->text.startsWith("Bon de Transfert N° "));
    EXPECT_LT(first->y, printed("Article A")->y);
    // Heights grow down the page, so these three comparisons fix the order: first note, its
    // article, second note, its article.
    EXPECT_LT(printed("Article A")->y, second->y);
    EXPECT_LT(second->y, printed("Article B")->y);
    // The VAT summary where the standard edition prints it.
    EXPECT_EQ(at(300, 12700), "2");
    EXPECT_EQ(at(2300, 12700), "50,00");
    EXPECT_EQ(at(3500, 12700), "10,00");
    EXPECT_EQ(at(7600, 13100), "60,00  EUR");
    // Its own footer: the payment terms on 13700 and no legal mention.
    EXPECT_EQ(at(0, 13700), "Mode de Règlement : Virement à 30 jours - Echéance : 14/04/2026");
    // The terms must be found on 13700 and not on this row as well.
    EXPECT_EQ(at(0, 13500), "");
    EXPECT_EQ(rec().findTextContaining("Le client déclare", 0), nullptr);
    EXPECT_EQ(rec().findTextContaining("Escompte pour paiement", 0), nullptr);
    // The company footer stays, although the legal mentions above it are gone.
    EXPECT_NE(printed("SOCIETE TEST - SAS au capital de 10 000 EUR"), nullptr);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000300", "fac_ht").toDouble(), 50.0);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000300", "fac_ttc").toDouble(), 60.0);
}

TEST_F(KstrEdition, CreditNoteWritesItsNegativeTotalsBack) {
    creditNote("vente.mdb", "000301");
    print("FAC", "000301", "000301", {}, editions::kstr_profile());
    EXPECT_EQ(at(0, 5050), "AVOIR N° 000301 du 15/03/2026");
    EXPECT_EQ(at(2300, 12700), "-50,00");
    EXPECT_EQ(at(7600, 13100), "-60,00  EUR");
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000301", "fac_ht").toDouble(), -50.0);
    // The tax amount has a field of its own, written with the sign of the net: -50 x 20 % = -10,
    // which makes the total -60.
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000301", "fac_tv2").toDouble(), -10.0);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000301", "fac_ttc").toDouble(), -60.0);
}

// The row 13700 that holds the payment terms on an invoice carries the shipping details on a
// delivery note, starting at x 7000.
TEST_F(KstrEdition, DeliveryNoteHasNoPaymentLineAndItsShippingOn13700) {
    deliveryNote("000310");
    editions::EditionChoices c;
    c.nbBl = 1;
    c.nbFa = 0;
    print("LIV", "000310", "000310", c, editions::kstr_profile());
    EXPECT_EQ(at(0, 5050), "BON DE LIVRAISON N° 000310 du 15/03/2026");
    EXPECT_EQ(at(0, 5300), "Les produits sortent du dépôt principal");
    EXPECT_EQ(rec().findTextContaining("Mode de Règlement", 0), nullptr);
    EXPECT_EQ(at(7000, 13700), "Mode Expédition :  Colissimo     N° Bon : B77");
}

// The proposed number of copies depends on the kind: 3 for FAC, 2 for FAH and 2 for LIV. Each
// document is stored in the database of its kind before the window is opened on it.
TEST_F(KstrEdition, WindowProposesItsOwnCopyCounts) {
    document("vente.mdb", edition_header("000320"), {edition_line("000320", 1, "A", 1, 10.00)});
    document("historic.mdb", edition_header("000321"), {edition_line("000321", 1, "A", 1, 10.00)});
    deliveryNote("000322");
    auto* w = open<editions::QV_docedtKstr>("FAC", "EDT", "000320", "000320");
    EXPECT_EQ(w->objectName(), "QV_docedtKstr");
    EXPECT_EQ(w->windowTitle(), "Korvalis -  Edition des documents de vente  Maileva");
    EXPECT_EQ(find<QLineEdit>(w, "txtexpfa")->text(), "3");
    // The window is deleted before the next is opened, so the lookups by name meet one set of
    // boxes.
    delete w;
    w = open<editions::QV_docedtKstr>("FAH", "EDT", "000321", "000321");
    EXPECT_EQ(find<QLineEdit>(w, "txtexpfa")->text(), "2");
    delete w;
    w = open<editions::QV_docedtKstr>("LIV", "EDT", "000322", "000322");
    EXPECT_EQ(find<QLineEdit>(w, "Txtexpbl")->text(), "2");
    EXPECT_EQ(find<QLineEdit>(w, "txtexpfp")->text(), "0");
    EXPECT_FALSE(shown("txtexpfp"));  // the pro-forma count is never shown
    EXPECT_TRUE(shown("Frame3"));
    // OK prints the two delivery-note copies.
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(w, "Cmdok");
    settle();
    // The title is printed once per copy, so counting it gives the copies: the proposed 2, left
    // unchanged.
    EXPECT_EQ(count("BON DE LIVRAISON N° 000322 du 15/03/2026"), 2);
}

// A number of copies takes one digit: a slash or a letter typed over it is not taken, and the
// copies printed are the ones typed.
TEST_F(KstrEdition, ACopiesBoxTakesOnlyADigit) {
    deliveryNote("000323");
    auto* w = open<editions::QV_docedtKstr>("LIV", "EDT", "000323", "000323");
    auto* copies = find<QLineEdit>(w, "Txtexpbl");
    for (const char* typed : {"/", "x", "-"}) {
        SCOPED_TRACE(typed);
        focus_on(copies);
        // With the old "2" selected, an accepted key would replace it. Finding "2" afterwards
        // therefore proves that the key was refused.
        copies->selectAll();
        // Real key events are needed here: setText() would put the character in without giving the
        // box a chance to refuse it.
        QTest::keyClicks(copies, QString::fromLatin1(typed));
        EXPECT_EQ(copies->text(), "2");
    }
    copies->selectAll();
    QTest::keyClicks(copies, QStringLiteral("1"));
    EXPECT_EQ(copies->text(), "1");
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(w, "Cmdok");
    settle();
    // One copy, as typed, and no longer the 2 the window proposed.
    EXPECT_EQ(count("BON DE LIVRAISON N° 000323 du 15/03/2026"), 1);
}

TEST_F(KstrEdition, RecapRowShowsTheGroupsAmount) {
    // Builds a unit whose fac_imm is the line number padded to eight digits, so 1 becomes
    // 00000001. Numbers differ while reference, price and lot L1 are shared, which lets the three
    // fall into one group.
    auto unit = [](int lg) {
        return edition_line("000330", lg, "R", 1, 100, "2", 20.0,
                            {{"fac_imm", QStringLiteral("%1").arg(lg, 8, 10, QChar(u'0'))}, {"fac_id1", "L1"}});
    };
    document("vente.mdb", edition_header("000330"), {unit(1), unit(2), unit(3)});
    editions::EditionChoices c;
    // Asks for the recap layout, in which units alike print as one row: 3 x 100 = 300,00.
    c.option3 = 1;
    print("FAC", "000330", "000330", c, editions::kstr_profile());
    QStringList amounts;
    for (const print::PrintOp& op : rec().ops())
        if (op.kind == print::OpKind::Text && op.x == 9950 && op.y > 6100) amounts << op.text;
    EXPECT_EQ(amounts, QStringList{"300,00"});  // company QX too: the group's amount
}

TEST_F(KstrEdition, TextOfSeveralLinesBreaksOnceItsMarksPass11600) {
    // Ten lines end at 11100; the text's lines stand 250 apart from 11350: after the second,
    // at 11600, the marks leave Y at 11650, above 11600, and the third goes to page 2.
    std::vector<QVariantMap> lines;
    for (int i = 1; i <= 10; ++i) lines.push_back(edition_line("000320", i, QStringLiteral("R%1").arg(i), 1, 1.0));
    QVariantMap memo = edition_line("000320", 11, "TX", 0, 0);
    // Quantity and price are 0, so the line is text alone, and each line break in the memo starts
    // a new printed line.
    memo["fac_memo"] = "M1\r\nM2\r\nM3\r\nM4";
    lines.push_back(memo);
    document("vente.mdb", edition_header("000320"), lines);
    print("FAC", "000320", "000320", {}, editions::kstr_profile());
    // The third and fourth lines continue on page 2 from 6300, again 250 apart.
    for (auto [text, page, y] : {std::tuple{"M1", 1, 11350.0}, {"M2", 1, 11600.0}, {"M3", 2, 6300.0}, {"M4", 2, 6550.0}}) {
        const print::PrintOp* op = printed(QString::fromLatin1(text));
        ASSERT_NE(op, nullptr) << text;
        EXPECT_EQ(op->page, page) << text;
        EXPECT_EQ(op->y, y) << text;
        EXPECT_EQ(op->font.size, 8) << text;
    }
    // The page number stands 400 below the height at which the text stopped, 11650, hence 12050.
    EXPECT_EQ(at(10000, 11650 + 400, 1), "Page : 1");
    EXPECT_NE(printed("Page : 2"), nullptr);
}

// Has the same company code as the fixture above but another name, under which the shipping
// question is expected. records() opens the database afresh and counts its rows, so it shows what
// was really stored.
class KstrShipping : public VariantFixture {
protected:
    KstrShipping() : VariantFixture(QStringLiteral("QX"), QStringLiteral("KESTRAN SAM")) {}
    int records() const { return inst.open(QStringLiteral("expedition.mdb")).scalar("select count(*) from strexpedition").toInt(); }
};

TEST_F(KstrShipping, EveryUserRecordsTheNoteUnlessTheShippingFollowUpOpenedTheEdition) {
    const QString question = QStringLiteral("Voulez-vous envoyer ce document au service des expéditions ? ");
    gv().user_abr = QStringLiteral("ZOT");  // the standard edition passes this user over
    deliveryNote("000330");
    editions::EditionChoices c;
    c.nbBl = 1;
    c.nbFa = 0;
    // Answers are taken in the order the messages appear: Ok for "Edition en cours", then Yes for
    // the shipping question.
    messages.answer(ui::Answer::Ok);
    messages.answer(ui::Answer::Yes);
    print("LIV", "000330", "000330", c, editions::kstr_profile());
    EXPECT_EQ(messages.texts(), (QStringList{"Edition en cours", question}));
    EXPECT_EQ(records(), 1);
    // The recorded zone is the user's abbreviation set above.
    EXPECT_EQ(inst.open(QStringLiteral("expedition.mdb")).scalar("select exp_zone from strexpedition").toString(), "ZOT");

    // Opened from the shipping follow-up (visible, the client documents not): no record step.
    deliveryNote("000331");
    QWidget* shipping = WindowRegistry::instance().open(QStringLiteral("QV_expedition"));
    ASSERT_NE(shipping, nullptr);
    shipping->show();
    settle();
    // The list is compared as a whole further down, so the two messages of the first print must be
    // gone.
    messages.clear();
    auto* w = open<editions::QV_docedtKstr>("LIV", "XXX", "000331", "000331");
    EXPECT_FALSE(shipping->isVisible());  // hidden while the edition is open
    focus_on(find<QLineEdit>(w, "Txtval"));
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    // One answer is enough because one message is expected; the shipping question must not come.
    messages.answer(ui::Answer::Ok);
    click(w, "Cmdok");
    settle();
    EXPECT_EQ(messages.texts(), QStringList{"Edition en cours"});
    // Still the row of the first note: the second print adds none.
    EXPECT_EQ(records(), 1);
    EXPECT_NE(printed("BON DE LIVRAISON N° 000331 du 15/03/2026"), nullptr);
    EXPECT_TRUE(shipping->isVisible());  // its caller comes back
}

TEST_F(KstrEdition, ClosingShowsAgainTheOneCallerThatWasVisible) {
    // Both callers loaded, one of them visible: only that one comes back.
    for (const char* visible : {"QV_facges", "QV_expedition"}) {
        SCOPED_TRACE(visible);
        auto& reg = WindowRegistry::instance();
        QWidget* facges = reg.load(QStringLiteral("QV_facges"));
        QWidget* shipping = reg.load(QStringLiteral("QV_expedition"));
        ASSERT_NE(facges, nullptr);
        ASSERT_NE(shipping, nullptr);
        // Both windows are hidden first, so the one shown next is the single visible caller
        // whatever the previous pass left behind.
        facges->hide();
        shipping->hide();
        QWidget* caller = QLatin1String(visible) == QLatin1String("QV_facges") ? facges : shipping;
        QWidget* other = caller == facges ? shipping : facges;
        caller->show();
        settle();
        auto* w = open<editions::QV_docedtKstr>("FAC", "XXX", "000300", "000300");
        EXPECT_FALSE(caller->isVisible());
        ASSERT_TRUE(shown("Frame4"));
        w->close();
        // Lets pending events run after the close before visibility is checked.
        settle();
        EXPECT_TRUE(caller->isVisible());
        // Being loaded is not enough to be shown again; the window that was hidden before the
        // edition opened has to stay hidden.
        EXPECT_FALSE(other->isVisible());
        caller->hide();
    }
}

}  // namespace
}  // namespace kv::test
