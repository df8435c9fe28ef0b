// Lines and totals of the supplier-order and return-note print, read on the recording
// printer: free text and text blocks, the units of a return note merged by lot, the remainder
// edition, the page header's optional parts, the counter-value, exempt carriage and deposit,
// and the choice of one supplier in the window.
#include "tests/purchasing/edtfou_fixture.h"

#include "platform/print/printer.h"

#include <algorithm>

namespace kv::test::deliveries {
namespace {


// Stores orders and return notes straight in the tables, prints them through the real print window
// and reads the recorded texts back by position, font and page. printOne opens the window on one
// number and runs the print; column and rowsOf then pick texts out of the recording, which belongs
// to the RecordingScope the test must open before printing. orderLine writes lines the order
// fixture does not make, such as free text and text blocks. Several tests also read the tables
// after the print, because an edition can store its totals in the header.
class SupplierLines : public SupplierPrintWindow {
protected:
    // The print window opened by an entry window on one number, printed on the recorder.
    void printOne(const QString& kind, const QString& number, bool remainder = false) {
        dialog.confirm("KORVALIS TEST");
        openOnNumber(kind, number);
        if (remainder) click(pw, "Option1_1");
        click(pw, "Cmdok");
        settle();
        // The window closes itself once it has printed, so one still open means the print did not
        // go through, and the messages tell why. A failed ASSERT here leaves only printOne: the
        // calling test goes on.
        ASSERT_TRUE(pw.isNull()) << messages->texts().join("|").toStdString();
    }
    // Texts printed at one x inside the line area, in order.
    static QStringList column(const print::Recording& rec, double x, int page = 0) {
        // The comparison of x is exact and both bounds of y are excluded. A row at y = 6100, where
        // a text block starts on a following page, is therefore not returned.
        QStringList out;
        for (const auto& op : rec.opsOf(print::OpKind::Text, page))
            if (op.x == x && op.y > 6100 && op.y < 12000) out << op.text;
        return out;
    }
    // Gives the height of every occurrence, so comparing the result with a list of one value also
    // proves that the text was printed once.
    static std::vector<double> rowsOf(const print::Recording& rec, const QString& text) {
        std::vector<double> out;
        for (const auto& op : rec.opsOf(print::OpKind::Text))
            if (op.text == text) out.push_back(op.y);
        return out;
    }
    // Every line is priced 10 with nothing delivered yet (fac_qrel equals fac_qte), and its amount
    // with tax equals the one without. A quantity of 0 makes a text line that adds nothing to the
    // total. remx is null by default; on the first row of a text block the tests use it to give
    // the block's row count.
    void orderLine(const QString& no, const QString& lg, const QString& ref, double qte, const QString& li1,
                   const QVariant& remx = QVariant()) {
        cdefou.execute("insert into strcdel (fac_no, fac_aa, fac_lg, fac_ref, fac_li1, fac_qte, fac_qrel, fac_px, "
                       "fac_remx, fac_pv, fac_ht, fac_ttc, fac_tva, fac_clt, fac_imm) values (?, '2024', ?, ?, ?, ?, ?, "
                       "10, ?, 10, ?, ?, '2', '000001', '')",
                       {no, lg, ref, li1, qte, qte, remx, qte * 10, qte * 10});
    }
};

TEST_F(SupplierLines, FreeTextAndTextBlocks) {
    storedOrder("000830");
    orderLine("000830", "001", "TX", 0, "TEXTE LIBRE");
    for (const char* lg : {"002", "003", "004"}) orderLine("000830", lg, "NOTE", 0, QStringLiteral("RANGEE %1").arg(lg));
    orderLine("000830", "007", "U300", 2, "COMPRESSES");
    print::RecordingScope printer;
    printOne("CDE", "000830");
    const auto& rec = printer.recording();
    // One row each: the free text at 6350, the block's three rows 250 apart, each 500 below
    // the separator of the line before (550 after a block).
    EXPECT_EQ(column(rec, 1200), (QStringList{"TEXTE LIBRE", "RANGEE 002", "RANGEE 003", "RANGEE 004", "COMPRESSES"}));
    EXPECT_EQ(rowsOf(rec, "TEXTE LIBRE"), std::vector<double>{6350});
    EXPECT_EQ(rowsOf(rec, "RANGEE 002"), std::vector<double>{6850});
    EXPECT_EQ(rowsOf(rec, "RANGEE 004"), std::vector<double>{7350});
    EXPECT_EQ(rowsOf(rec, "COMPRESSES"), std::vector<double>{7350 + 50 + 250 + 250});
    // Only the article counts.
    EXPECT_EQ(column(rec, 10300), QStringList{"20,00"});
    EXPECT_NE(rec.findText("20,00  EUR"), nullptr);
}

// Five articles, then a block of three text rows that says it has ten: the block would end
// below the line area and starts the next page; without a count it stays on the page.
TEST_F(SupplierLines, ATextBlockWithItsRowCountGoesToTheNextPage) {
    for (const QVariant& count : {QVariant(10.0), QVariant()}) {
        // Both passes use the number 000831, so the order of the first one has to go before the
        // second is stored.
        cdefou.execute("delete from strcdel");
        cdefou.execute("delete from strcdee");
        storedOrder("000831");
        // Numbers the articles 001, 004, 007, 010 and 013, which leaves 016 to 018 for the block
        // that follows them.
        for (int i = 0; i < 5; ++i) orderLine("000831", QStringLiteral("%1").arg(1 + 3 * i, 3, 10, QLatin1Char('0')), "U300", 1, "ARTICLE");
        for (const char* lg : {"016", "017", "018"}) orderLine("000831", lg, "NOTE", 0, QStringLiteral("RANGEE %1").arg(lg), count);
        print::RecordingScope printer;
        printOne("CDE", "000831");
        const auto& rec = printer.recording();
        const std::vector<print::PrintOp> ops = rec.opsOf(print::OpKind::Text);
        // Returns an iterator into ops, which must outlive it, and ops.end() when the text was not
        // printed; hence the ASSERT before any result is dereferenced. Inside this loop the name
        // hides the fixture's find for widgets.
        auto find = [&](const QString& t) {
            return std::find_if(ops.begin(), ops.end(), [&](const print::PrintOp& o) { return o.text == t; });
        };
        ASSERT_NE(find("RANGEE 016"), ops.end());
        if (count.isValid()) {
            ASSERT_EQ(rec.pageCount(), 2);
            EXPECT_EQ(find("RANGEE 016")->page, 2);
            // The block starts at the top of the line area on the new page and keeps its step of
            // 250: 6100, 6350, 6600.
            EXPECT_EQ(find("RANGEE 016")->y, 6100);
            EXPECT_EQ(find("RANGEE 018")->y, 6600);
            EXPECT_EQ(find("RANGEE 016")->font.size, 9);
            // The five articles at 10 each, carried over to the second page.
            EXPECT_NE(rec.findText("Report : 50,00 EUR"), nullptr);
        } else {
            EXPECT_EQ(rec.pageCount(), 1);
            // Five articles of 750 each put the block at 10100. Its three real rows end at 10600,
            // but ten rows would reach 10100 + 9 × 250 = 12350, below the 12000 where the totals
            // begin; that is why the count alone moves the block.
            EXPECT_EQ(find("RANGEE 016")->y, 6350 + 5 * 750);
            EXPECT_EQ(find("RANGEE 016")->font.size, 8);
        }
    }
}

TEST_F(SupplierLines, AReturnNoteMergesOnlyConsecutiveUnitsOfOneLot) {
    db::Database bonfou = inst->open("bonfou.mdb");
    bonfou.execute("insert into strcdee (fac_no, fac_aa, fac_lg, fac_clt, fac_nom, fac_datf, fac_rep, fac_mon, fac_eur, "
                   "fac_refc, fac_cpt) values ('000050', '2024', 'ENT', '000001', 'ORTHOMED', '20/03/2024', 'BON', 'EUR', "
                   "100000, 'RET-7', 'N')");
    struct Unit {
        const char* lg;
        const char* imm;
        const char* fref;
        QVariant id1, id2, ste, dpr;
        double qte, ht, ttc;
        const char* tva;
    };
    const QVariant none;
    const Unit units[] = {
        {"002", "24030001", "", "LOT9", "", "S1", "2028/02", 1, 40, 48, "1"},
        {"003", "24030002", "", "LOT9", "", "S1", "2028/02", 1, 40, 48, "1"},
        {"004", "24030003", "", "LOT9", "", "S1", "2028/02", 1, 40, 48, "1"},
        {"005", "24030004", "", "LOT9", "", "S2", "2028/02", 1, 40, 48, "1"},  // another sterilisation
        {"006", "24030005", "", "LOT9", "", "S1", "2028/02", 1, 40, 48, "1"},  // same lot, not next to it
        {"007", "24030006", "FT100", "LOT8", "", "S1", "2028/02", 1, 40, 48, "1"},  // supplier's reference
        {"008", "", "", none, none, none, none, 2, 6, 7.2, "2"},               // not followed unit by unit
        {"009", "24030007", "", "", none, "S3", none, 1, 10, 12, "1"},        // absent second identifier
        {"010", "24030008", "", "", none, "S3", none, 1, 10, 12, "1"},
    };
    bonfou.execute("insert into strcdel (fac_no, fac_aa, fac_lg, fac_ref, fac_li1, fac_qte, fac_ht, fac_ttc) values "
                   "('000050', '2024', '001', 'TX', 'Bon Livraison: BL1 du 15/03/2024', 0, 0, 0)");
    for (const Unit& u : units)
        bonfou.execute("insert into strcdel (fac_no, fac_aa, fac_lg, fac_ref, fac_fref, fac_imm, fac_li1, fac_id1, fac_id2, "
                       "fac_ste, fac_dpr, fac_qte, fac_px, fac_remx, fac_pv, fac_ht, fac_ttc, fac_tva) values ('000050', "
                       "'2024', ?, 'T100', ?, ?, 'IMPLANT T100', ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)",
                       {u.lg, u.fref, u.imm, u.id1, u.id2, u.ste, u.dpr, u.qte, u.ht / u.qte, u.ht / u.qte, u.ht, u.ttc, u.tva});
    print::RecordingScope printer;
    printOne("BON", "000050");
    const auto& rec = printer.recording();
    EXPECT_EQ(column(rec, 8200), (QStringList{"3", "1", "1", "1", "2", "1", "1"}));
    EXPECT_EQ(column(rec, 10300), (QStringList{"120,00", "40,00", "40,00", "40,00", "6,00", "10,00", "10,00"}));
    // The units without a lot or an expiry print no lot row.
    EXPECT_EQ(column(rec, 4800).filter("Lot :"),
              (QStringList{"Lot : LOT9 - Péremption : 02/2028", "Lot : LOT9 - Péremption : 02/2028",
                           "Lot : LOT9 - Péremption : 02/2028"}));
    // The supplier's reference on the first row, the article's on the second.
    EXPECT_TRUE(column(rec, 100).contains("FT100"));
    EXPECT_NE(rec.findText("BON RETOUR N° 000050 du 20/03/2024"), nullptr);
    EXPECT_NE(rec.findText("Référence Bon de retour : RET-7"), nullptr);
    EXPECT_EQ(rec.findTextContaining("Mode de Règlement"), nullptr);
    EXPECT_NE(rec.findText("319,20  EUR"), nullptr);  // 260.00 at code 1 (312.00) and 6.00 at code 2 (7.20)
    EXPECT_DOUBLE_EQ(bonfou.scalar("select fac_ht from strcdee").toDouble(), 266);
    EXPECT_DOUBLE_EQ(bonfou.scalar("select fac_ttc from strcdee").toDouble(), 319.2);
}

TEST_F(SupplierLines, TheRemainderEditionPrintsWhatIsLeftToDeliver) {
    storedOrder("000832");
    // The first line has 4 left of 10, the second nothing left of 3. The stored amounts, 125 and
    // 24, are those of the full quantities and must not appear in this edition.
    cdefou.execute("insert into strcdel (fac_no, fac_aa, fac_lg, fac_ref, fac_li1, fac_qte, fac_qrel, fac_px, fac_pv, "
                   "fac_ht, fac_ttc, fac_tva, fac_imm) values ('000832', '2024', '001', 'A100', 'PLAQUE', 10, 4, 12.5, "
                   "12.5, 125, 150, '1', ''), ('000832', '2024', '004', 'A200', 'VIS', 3, 0, 8, 8, 24, 28.8, '1', '')");
    print::RecordingScope printer;
    printOne("CDE", "000832", true);
    const auto& rec = printer.recording();
    EXPECT_EQ(column(rec, 8200), (QStringList{"4", "0"}));
    // 4 × 12.5 = 50. A line delivered in full is still printed, with 0.
    EXPECT_EQ(column(rec, 10300), (QStringList{"50,00", "0,00"}));
    // The VAT of what is left is computed from the rate (20 %), and the order keeps its totals.
    EXPECT_NE(rec.findText("60,00  EUR"), nullptr);
    EXPECT_EQ(header("000832", "fac_ht").toDouble(), 0);
}

TEST_F(SupplierLines, TheHeadersOptionalParts) {
    order("000833", {{"U300", 2}});
    cdefou.execute("update strcdee set fac_l1 = 'L1', fac_l2 = 'L2', fac_l3 = null, fac_l4 = 'L4', fac_l5 = 'L5', "
                   "fac_clm = 'NNNO', fac_pat = 'DURAND', fac_refc = 'R9'");
    cdefou.execute("update strcdel set fac_remx = 5 where fac_no = '000833'");
    print::RecordingScope printer;
    printOne("CDE", "000833");
    const auto& rec = printer.recording();
    // Each address line has its own fixed height, 250 apart. The null third line leaves its place
    // at 3650 empty and L4 does not move up.
    const std::pair<const char*, double> address[] = {{"L1", 3150}, {"L2", 3400}, {"L4", 3900}, {"L5", 4150}};
    for (const auto& [text, y] : address) {
        const print::PrintOp* op = rec.findText(text);
        ASSERT_NE(op, nullptr) << text;
        EXPECT_EQ(op->x, 6500);
        EXPECT_EQ(op->y, y);
        EXPECT_TRUE(op->font.bold);
        EXPECT_EQ(op->font.size, 12);
    }
    EXPECT_EQ(rec.findText("Exonération de Tva, Art.275 du CGI")->x, 7500);
    EXPECT_EQ(rec.findText("Patient : ")->x, 6500);
    EXPECT_TRUE(rec.findText("DURAND")->font.bold);
    EXPECT_NE(rec.findText("Référence Commande : R9 -- Livraison prévue le 30/03/2024"), nullptr);
    EXPECT_EQ(rec.findText("%")->x, 9600);
    EXPECT_EQ(rec.findText("5,00")->x, 9450);

    // Without any of them.
    cdefou.execute("update strcdee set fac_clm = 'ONNN', fac_pat = '', fac_datc = '__/__/____'");
    cdefou.execute("update strcdel set fac_remx = 0");
    print::RecordingScope again;
    printOne("CDE", "000833");
    const auto& bare = again.recording();
    EXPECT_EQ(bare.findTextContaining("Exonération"), nullptr);
    EXPECT_EQ(bare.findText("Patient : "), nullptr);
    EXPECT_NE(bare.findText("Référence Commande : R9"), nullptr);
    EXPECT_EQ(bare.findText("%"), nullptr);
    EXPECT_NE(bare.findText("Prix HT"), nullptr);
}

// A net to pay of 1000.00.
TEST_F(SupplierLines, TheCounterValueOfTheNetToPay) {
    order("000834", {{"U300", 100}});
    // Code 0 and equal amounts with and without tax keep VAT out of the net to pay.
    cdefou.execute("update strcdel set fac_tva = '0', fac_ttc = 1000 where fac_no = '000834'");
    // The rate is stored multiplied by 100000: 108500 stands for 1.085. Company CH gets the value
    // of a euro order in francs, by multiplying; the other company gets that of a foreign order in
    // euros, by dividing, so 1000 / 0.65 = 1538.46. An order without a currency counts as one in
    // euros.
    struct Case {
        const char* company;
        QVariant currency;
        double rate;
        const char* counter;  // nullptr: none
    } cases[] = {
        // The rate is the units of the currency that make one euro: 1000 USD at 1.085 are
        // 1000 / 1.085 = 921.658... euros; 1000 euros at 0.65 francs per euro are 650 francs.
        {"QX", "USD", 108500, "Soit :     921,66 Euros"},
        {"QX", "CHF", 65000, "Soit :     1538,46 Euros"},
        {"CH", "EUR", 65000, "Soit :     650,00 CHF"},
        {"CH", QVariant(), 65000, "Soit :     650,00 CHF"},
        {"QX", "EUR", 65000, nullptr},
        {"CH", "EUR", 0, nullptr},  // no rate, nothing to convert with
    };
    for (const Case& c : cases) {
        gv().cod_ste = c.company;
        cdefou.execute("update strcdee set fac_mon = ?, fac_eur = ?", {c.currency, c.rate});
        print::RecordingScope printer;
        printOne("CDE", "000834");
        const auto& rec = printer.recording();
        const std::string what = std::string(c.company) + " " + c.currency.toString().toStdString();
        // With a null currency the text looked for is the amount followed by its two spaces.
        ASSERT_NE(rec.findText("1000,00  " + c.currency.toString()), nullptr) << what;
        const print::PrintOp* counter = rec.findTextContaining("Soit :");
        if (!c.counter) {
            EXPECT_EQ(counter, nullptr) << what;
            continue;
        }
        ASSERT_NE(counter, nullptr) << what;
        EXPECT_EQ(counter->text, c.counter) << what;
        EXPECT_EQ(counter->y, 12000 + 1100) << what;
        EXPECT_LT(counter->x, 9900) << what;
        EXPECT_GT(counter->x, 8000) << what;
        EXPECT_TRUE(counter->font.bold) << what;
    }
}

TEST_F(SupplierLines, ExemptCarriageAndDeposit) {
    order("000835", {{"U300", 100}});
    cdefou.execute("update strcdel set fac_tva = '0', fac_ttc = 1000 where fac_no = '000835'");
    // The carriage is added without VAT and the deposit taken off, so the net printed is 1000 + 5
    // - 100 = 905.
    cdefou.execute("update strcdee set fac_exo = 5, fac_acpt = 100");
    print::RecordingScope printer;
    printOne("CDE", "000835");
    const auto& rec = printer.recording();
    const print::PrintOp* exo = rec.findText("Port Exo : 5,00");
    ASSERT_NE(exo, nullptr);
    EXPECT_EQ(exo->x, 5900);
    EXPECT_EQ(exo->y, 12000 + 300);
    const print::PrintOp* acpt = rec.findText("Acompte : 100,00");
    ASSERT_NE(acpt, nullptr);
    EXPECT_EQ(acpt->y, 12000 + 500);
    EXPECT_NE(rec.findText("905,00  EUR"), nullptr);
    // The total stored keeps the deposit: 1000 + 5.
    EXPECT_DOUBLE_EQ(header("000835", "fac_ttc").toDouble(), 1005);
}

// The range 836 to 837 covers the orders of two suppliers, so only the choice of supplier can keep
// 000836 out. Validating without a number is refused but leaves the window open, and the number is
// typed afterwards. An unknown number shows INCONNU and does not stop the operator: it is the
// print that finds no order and records no page.
TEST_F(SupplierLines, OneSupplierChosenInTheWindow) {
    order("000836", {{"U300", 1}});
    storedOrder("000837", "2024", "000003");
    storedLine("000837", "001", "A100", 1, 1);
    for (const bool unknown : {false, true}) {
        print::RecordingScope printer;
        dialog.confirm("KORVALIS TEST");
        openOnRange();
        EXPECT_EQ(find<QLabel>(pw, "Label1")->text(), "N° Document Début :");
        click(pw, "Option2_1");
        click(pw, "cmdvalide");
        EXPECT_EQ(messages->last(), "saisir un N° Fournisseur");
        type_into(pw, "txtnumfou", unknown ? "9" : "3");
        leave_focus(find<QLineEdit>(pw, "txtnumfou"));
        EXPECT_EQ(find<QLabel>(pw, "txtnomfou")->text(), unknown ? "INCONNU" : "ARTICULA");
        type_into(pw, "txtfirstfac", "836");
        type_into(pw, "txtlastfac", "837");
        click(pw, "cmdvalide");
        click(pw, "Cmdok");
        settle();
        const auto& rec = printer.recording();
        if (unknown) {
            EXPECT_EQ(messages->last(), "Aucune commande");
            EXPECT_EQ(rec.pageCount(), 0);
        } else {
            EXPECT_EQ(rec.pageCount(), 1);
            EXPECT_NE(rec.findText("COMMANDE N° 000837 du 10/03/2024"), nullptr);
            EXPECT_EQ(rec.findTextContaining("000836"), nullptr);
        }
    }
}

}  // namespace
}  // namespace kv::test::deliveries
