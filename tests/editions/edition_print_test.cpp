// Each kind printed on the recording printer: the texts of the page header, the lines, the
// sub-headers, the totals and VAT summary, the page bottom, at their positions in twips.
#include "edition_fixture.h"

namespace kv::test {
namespace {

using Edition = EditionFixture;

// One invoice with two VAT codes, checked from the page header down to the values stored back in
// the header row. Positions are exact twips, so a layout change that moves one block makes its own
// checks fail.
TEST_F(Edition, InvoiceHeaderLinesTotalsAndMentions) {
    // These extra header fields each feed one optional text: the order reference and date make the
    // "Commande" row, the patient gets a label and a separate bold text, and the shipping code
    // with its note number ends up on the expedition row.
    document("vente.mdb", edition_header("000010", {{"fac_refc", "BC-881"}, {"fac_datc", "10/03/2026"}, {"fac_pat", "M. MARTIN"},
                                                    {"fac_trs", "COL"}, {"fac_btr", "B77"}}),
             {edition_line("000010", 1, "PROT01", 2, 150.00, "2", 20.0, {{"fac_fref", "CR"}, {"fac_li2", "Taille M"}}),
              edition_line("000010", 2, "GANT", 1, 12.50, "1", 5.5, {{"fac_tip", "12345671234567"}})});
    EXPECT_EQ(print("FAC", "000010", "000010"), 1);
    EXPECT_EQ(messages.texts(), QStringList{"Edition en cours"});
    EXPECT_EQ(dialog.shown(), 1);

    // The standard layout takes the printed name here, whereas the older profile prints plain
    // fac_nom at the same position, so the two layouts must be kept apart when this block changes.
    EXPECT_EQ(at(6500, 2900), "CLINIQUE DU PARC - BLOC");  // fac_nom_edt
    EXPECT_EQ(at(6500, 3150), "Service achats");
    EXPECT_EQ(at(6500, 4150), "69003 LYON");
    EXPECT_EQ(at(0, 4550), "CLIENT N° : 000001");
    EXPECT_EQ(at(6500, 4550), " N° Intracommunautaire : FR40123456789");
    EXPECT_EQ(at(0, 5050), "FACTURE N° 000010 du 15/03/2026");
    EXPECT_EQ(at(0, 5300), "Commande : BC-881 du 10/03/2026");
    EXPECT_EQ(at(6500, 5300), "Patient : ");
    EXPECT_EQ(at(7100, 5300), "M. MARTIN");
    EXPECT_TRUE(printed("M. MARTIN")->font.bold);
    EXPECT_EQ(at(100, 5800), "Référence");
    EXPECT_EQ(at(11100, 5800), "TVA");
    EXPECT_EQ(at(10650, 5800), "Qté");
    EXPECT_EQ(at(8000, 5800), "Pérempt");
    // The percent head depends on the lines of the document: it appears once a line carries
    // fac_remx, as the credit note test shows at this same position.
    EXPECT_EQ(at(9600, 5800), "");  // no discounted line: no "%" head
    EXPECT_EQ(printed("Montant HT")->font.size, 7);
    EXPECT_EQ(printed("CLIENT N° : 000001")->font.name, "Arial Narrow");

    // First line: opened 200 below the heads' band, its texts 50 below after the rules.
    EXPECT_EQ(at(100, 6350), "PROT01CR");
    EXPECT_EQ(printed("PROT01CR")->font.size, 7);
    EXPECT_EQ(at(1200, 6350), "Article PROT01");
    EXPECT_EQ(at(10700, 6350), "2");
    EXPECT_EQ(at(8800, 6350), "150,00");
    EXPECT_EQ(at(10000, 6350), "300,00");
    EXPECT_EQ(at(11100, 6350), "2");
    EXPECT_EQ(at(1200, 6600), "Taille M");
    // The row of the second article is looked up because the first line took an extra row for
    // "Taille M". The 14 digits of fac_tip are split into two codes of seven, printed with a slash
    // between them.
    EXPECT_EQ(at(4800, rec().findText("Article GANT", 0)->y), "LPP : 1234567/1234567");

    // Totals: a row per VAT code, the net to pay in bold, the payment terms, the mentions.
    EXPECT_EQ(at(100, 12300), "Code TVA");
    EXPECT_EQ(at(7500, 12300), "NET A PAYER");
    // The summary rows follow the VAT code and not the order of the lines: code 1 comes first
    // although its line is the second of the invoice.
    EXPECT_EQ(at(300, 12700), "1");
    EXPECT_EQ(at(1300, 12700), "5,50");
    EXPECT_EQ(at(2300, 12700), "12,50");
    // 12.50 at 5.5 % is 0.6875, printed as 0,69, which gives 13,19 with tax in the next column.
    EXPECT_EQ(at(3500, 12700), "0,69");
    EXPECT_EQ(at(4800, 12700), "13,19");
    EXPECT_EQ(at(300, 12900), "2");
    EXPECT_EQ(at(1300, 12900), "20,00");
    EXPECT_EQ(at(3500, 12900), "60,00");
    // The net adds both rows with their tax: 300.00 + 60.00 + 12.50 + 0.69 = 373.19.
    EXPECT_EQ(at(7600, 13100), "373,19  EUR");
    EXPECT_TRUE(printed("373,19  EUR")->font.bold);
    EXPECT_EQ(at(0, 13500), "Mode de Règlement : Virement à 30 jours - Echéance : 14/04/2026");
    EXPECT_TRUE(at(0, 13700).startsWith("Le client déclare avoir pris connaissance"));
    EXPECT_EQ(at(0, 14100), "Escompte pour paiement anticipé : néant.");
    EXPECT_EQ(at(7000, 13500), "Mode Expédition :  Colissimo     N° Bon : B77");  // clear of the mention
    EXPECT_EQ(at(2400, 15000), "SOCIETE TEST - SAS au capital de 10 000 EUR");
    EXPECT_NE(printed("Page : 1"), nullptr);
    EXPECT_EQ(pages(), 1);

    // The totals go back to the header row.
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000010", "fac_ht").toDouble(), 312.50);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000010", "fac_ttc").toDouble(), 373.19);
    // Each VAT code has its own tax column in the header row: fac_tv1 takes the 0.69 of code 1 and
    // fac_tv2 the 60.00 of code 2.
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000010", "fac_tv1").toDouble(), 0.69);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000010", "fac_tv2").toDouble(), 60.00);
    // Without a cash discount the column stays null instead of receiving 0; the credit note test
    // covers the case where an amount is stored.
    EXPECT_TRUE(headerField("vente.mdb", "000010", "fac_mes").isNull());
}

// Negative quantities run through the line discount, the document discount and the cash discount
// in turn, so both the signs and the order of the deductions are held here.
TEST_F(Edition, CreditNoteWithDiscountAndCashDiscountWritesItsTotals) {
    // The seeded fac_ht of -100 differs from the sum of the lines, so finding -318.33 there
    // afterwards proves that the run replaced it.
    document("vente.mdb", edition_header("000011", {{"fac_ht", -100.0}, {"fac_rem", 10.0}, {"fac_esc", 2.0}}),
             {edition_line("000011", 1, "PROT01", -3, 100.00, "2", 20.0, {{"fac_remx", 5.0}}),
              edition_line("000011", 2, "GANT", -1, 33.33, "2", 20.0)});
    print("FAC", "000011", "000011");
    EXPECT_EQ(at(0, 5050), "AVOIR N° 000011 du 15/03/2026");
    EXPECT_EQ(at(9600, 5800), "%");  // a discounted line shows the head
    EXPECT_EQ(at(10700, 6350), "-3");
    EXPECT_EQ(at(9450, 6350), "5,00");
    // -3 x 100.00 is -300.00, and the line's own 5 % brings it to -285.00. With the -33.33 of the
    // second line the gross total is -318.33.
    EXPECT_EQ(at(10000, 6350), "-285,00");
    const print::PrintOp* rem = rec().findTextContaining("REMISE/MONTANT HT : ", 0);
    ASSERT_NE(rem, nullptr);
    EXPECT_EQ(rem->text, "REMISE/MONTANT HT : 10,00%");
    // The first minus is part of the deduction's text and the second is the sign of the amount: 10
    // % of -318.33 is -31.83.
    EXPECT_EQ(at(10000, rem->y), "- -31,83");
    const print::PrintOp* esc = rec().findTextContaining("ESCOMPTE : ", 0);
    ASSERT_NE(esc, nullptr);
    // The cash discount is taken on what the first discount leaves: 2 % of -286.497 is -5.73.
    // Taken on the gross amount it would be -6.37.
    EXPECT_EQ(at(10000, esc->y), "- -5,73");
    // Base -318.33 less 10 % less 2 % = -280.766..., VAT cut towards minus infinity.
    EXPECT_EQ(at(2300, 12700), "-280,77");
    // 20 % of the base is about -56.153. The expected result is the next lower cent, where
    // rounding to the nearest would give -56.15.
    EXPECT_EQ(at(3500, 12700), "-56,16");
    // fac_ht keeps the total before both discounts, while fac_ttc below is built from the reduced
    // base: -280.77 - 56.16 = -336.93.
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000011", "fac_ht").toDouble(), -318.33);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000011", "fac_mes").toDouble(), -5.73);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000011", "fac_tv2").toDouble(), -56.16);
    EXPECT_NEAR(headerField("vente.mdb", "000011", "fac_ttc").toDouble(), -336.93, 0.001);
}

// Every item that can change the net besides the lines is put in one document, so the test also
// fixes which of them enter the stored total and which only the printed net.
TEST_F(Edition, CarriageFrancoExemptCarriageDownPaymentAndForeignCurrency) {
    document("vente.mdb",
             edition_header("000012", {{"fac_port", 10.0}, {"fac_fco", "O"}, {"fac_exo", 15.0}, {"fac_acpt", 100.0},
                                       {"fac_mon", "FRF"}, {"fac_eur", 655957.0}}),
             {edition_line("000012", 1, "PROT01", 1, 1000.00, "2", 20.0)});
    print("FAC", "000012", "000012");
    EXPECT_EQ(at(300, 12700), "2");
    // Taxed carriage has a row of its own under the VAT codes and takes the 20 % rate here: 10.00
    // + 2.00 = 12.00.
    EXPECT_EQ(at(300, 12900), "PORT:");
    EXPECT_EQ(at(1300, 12900), "20,00");
    EXPECT_EQ(at(2300, 12900), "10,00");
    EXPECT_EQ(at(3500, 12900), "2,00");
    EXPECT_EQ(at(4800, 12900), "12,00");
    // The franco flag adds a label only; the carriage above it is still counted in the total.
    EXPECT_EQ(at(300, 13100), "FRANCO");
    EXPECT_EQ(at(5900, 12800), "Port Exo : 15,00");
    EXPECT_EQ(at(5900, 13000), "Acompte : 100,00");
    // 1200.00 for the line, 12.00 for taxed carriage and 15.00 for exempt carriage make 1227.00,
    // and the down payment of 100.00 leaves 1127.00 to pay.
    EXPECT_EQ(at(7600, 13100), "1127,00  FRF");
    const print::PrintOp* euro = rec().findTextContaining("Soit :     ", 0);
    ASSERT_NE(euro, nullptr);
    // fac_eur holds the rate multiplied by 100000, so 655957 means 6.55957 for one euro, and
    // 1127.00 / 6.55957 gives 171.81.
    EXPECT_EQ(euro->text, "Soit :     171,81 Euros");
    EXPECT_EQ(euro->y, 13100);
    EXPECT_LT(euro->x, 9900);
    // The stored total is the one before the down payment, so it differs from the printed net by
    // 100.00.
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000012", "fac_ttc").toDouble(), 1227.00);
}

// A rate of zero must not be divided by: the euro line is dropped and the user is told, but the
// document still prints and its totals are still stored.
TEST_F(Edition, ForeignCurrencyWithoutRatePrintsNoEuroLine) {
    document("vente.mdb", edition_header("000013", {{"fac_mon", "CHF"}, {"fac_eur", 0.0}}),
             {edition_line("000013", 1, "PROT01", 1, 100.00)});
    print("FAC", "000013", "000013");
    EXPECT_EQ(at(7600, 13100), "120,00  CHF");
    EXPECT_EQ(rec().findTextContaining("Soit :", 0), nullptr);
    EXPECT_EQ(messages.texts(), (QStringList{"Edition en cours", "Le document N° 000013 est en CHF sans taux de conversion : "
                                                                 "son montant en euros n'est pas imprimé."}));
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000013", "fac_ttc").toDouble(), 120.00);
}

TEST_F(Edition, PageBreakCarriesTheAmountForwardAndNumbersThePages) {
    std::vector<QVariantMap> lines;
    for (int i = 1; i <= 14; ++i) lines.push_back(edition_line("000014", i, QStringLiteral("R%1").arg(i), 1, 10.00));
    document("vente.mdb", edition_header("000014"), lines);
    print("FAC", "000014", "000014");
    EXPECT_EQ(pages(), 2);
    const print::PrintOp* page1 = printed("Page : 1");
    ASSERT_NE(page1, nullptr);
    EXPECT_EQ(page1->page, 1);
    EXPECT_EQ(page1->x, 10000);
    // The report stands 600 below the page number, with the lines printed on page 1.
    const double B = page1->y - 400;
    // The third argument of at() restricts the search to one page, which matters once several
    // pages share the same positions.
    EXPECT_EQ(at(9500, B + 1000, 1).left(9), "Report : ");
    int onFirst = 0;
    // The lines on page 1 are counted from the recording, so the carried amount is compared with
    // what was really printed there and not with a fixed figure.
    for (int i = 1; i <= 14; ++i) onFirst += rec().findText(QStringLiteral("Article R%1").arg(i), 0)->page == 1;
    // The amount carried forward is before tax: twelve lines of 10.00 on the first page give
    // 120,00, while the 168,00 on page 2 is 140.00 with 20 % VAT.
    EXPECT_EQ(at(9500, B + 1000, 1), QStringLiteral("Report : %1 EUR").arg(editions::fmt_amount(onFirst * 10.0)));
    EXPECT_EQ(at(2400, 15000, 1), "SOCIETE TEST - SAS au capital de 10 000 EUR");
    // The second page has its own header and ends with the totals and "Page : 2".
    EXPECT_EQ(at(0, 5050, 2), "FACTURE N° 000014 du 15/03/2026");
    EXPECT_EQ(printed("Page : 2")->page, 2);
    EXPECT_EQ(at(7600, 13100, 2), "168,00  EUR");
    EXPECT_EQ(rec().findText("Article R14", 0)->page, 2);
}

TEST_F(Edition, InvoiceWithTakenOverNotesPrintsTheirSubHeaders) {
    // A line names the note it came from in fac_nbl, which matches the fac_blv of a sub-header
    // row. The first line has none and so prints ahead of both sub-headers.
    document("vente.mdb", edition_header("000020"),
             {edition_line("000020", 1, "OWN", 1, 10.00),
              edition_line("000020", 2, "BLA", 1, 20.00, "2", 20.0, {{"fac_nbl", "000501"}}),
              edition_line("000020", 3, "BTA", 1, 30.00, "2", 20.0, {{"fac_nbl", "000602"}})});
    subHeader("vente.mdb", edition_header("000020", {{"fac_lg", "F01"}, {"fac_blv", "000501"}, {"fac_datf", "02/03/2026"},
                                                     {"fac_refc", "CMD-1"}, {"fac_datc", "01/03/2026"}, {"fac_pat", "Mme DURAND"},
                                                     {"fac_trs", "COL"}, {"fac_btr", "X1"}, {"fac_port", 8.5}}));
    // "BTR" in fac_mon is what turns this sub-header into a transfer note; the same field is
    // printed after the carriage amount, hence "4,00  BTR" below.
    subHeader("vente.mdb", edition_header("000020", {{"fac_lg", "F02"}, {"fac_blv", "000602"}, {"fac_datf", "05/03/2026"},
                                                     {"fac_mon", "BTR"}, {"fac_exo", 4.0}}));
    print("FAC", "000020", "000020");
    const print::PrintOp* bl = rec().findTextContaining("Bon de Livraison N° 000501", 0);
    ASSERT_NE(bl, nullptr);
    EXPECT_EQ(bl->text, "Bon de Livraison N° 000501 du 02/03/2026       Commande : CMD-1 du 01/03/2026");
    EXPECT_EQ(bl->x, 100);
    EXPECT_EQ(at(100, bl->y + 250), "Patient : Mme DURAND");
    EXPECT_EQ(at(100, bl->y + 500), "Mode Expédition :  Colissimo     N° Bon : X1 Port ht: 8,50  EUR");
    // The closing rule follows the three rows used by this sub-header, at 0, 250 and 500 below its
    // start.
    EXPECT_EQ(at(0, bl->y + 750), QString(153, u'_'));
    // Beside a sub-header row the marks leave out 1100 and 4700.
    EXPECT_EQ(at(7900, bl->y), "|");
    EXPECT_EQ(at(1100, bl->y), "");
    const print::PrintOp* bt = rec().findTextContaining("Bon de Transfert N° 000602", 0);
    ASSERT_NE(bt, nullptr);
    // Rows without content take no space: with no patient on this note, the carriage moves up to
    // the row where the first note has its patient.
    EXPECT_EQ(at(100, bt->y + 250), " Port exo : 4,00  BTR");
    EXPECT_LT(rec().findText("Article OWN", 0)->y, bl->y);
    EXPECT_LT(bl->y, rec().findText("Article BLA", 0)->y);
    EXPECT_LT(rec().findText("Article BLA", 0)->y, bt->y);
    // The totals are those of the main header row.
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000020", "fac_ht").toDouble(), 60.00);
    // Sub-headers share the document number with the main row, so the write-back must also select
    // on fac_lg or it would overwrite them.
    EXPECT_EQ(inst.open("vente.mdb").scalar("select fac_ht from strface where fac_lg = 'F01'").toDouble(), 0.0);
}

TEST_F(Edition, UnitLinesWithLotExpiryTissueAndText) {
    // One line of each sort: a lot unit, a tissue unit, a free text, a fractional bulk quantity
    // and an empty quantity. Their VAT codes are out of order on purpose of the summary check at
    // the end.
    document("vente.mdb", edition_header("000030"),
             {edition_line("000030", 1, "IMPL", 1, 500.00, "2", 20.0,
                           {{"fac_imm", "00001234"}, {"fac_typ", "L"}, {"fac_id1", "LOT77"}, {"fac_id2", "P9"},
                            {"fac_dpr", "2027/05"}, {"fac_li2", "Stérile"}, {"fac_tip", "3171850"}}),
              edition_line("000030", 2, "GREF", 1, 800.00, "0", 0.0,
                           {{"fac_imm", "00001235"}, {"fac_typ", "G"}, {"fac_id1", "D12"}, {"fac_id2", "T4"},
                            {"fac_pvt", "01/02/2026"}}),
              edition_line("000030", 3, "TX", 0, 0, "0", 0.0, {{"fac_memo", "abc\r\ndef"}, {"fac_li1", ""}}),
              edition_line("000030", 4, "VRAC", 2.5, 4.00, "1", 5.5),
              edition_line("000030", 5, "ZERO", 0, 4.00, "1", 5.5)});
    print("FAC", "000030", "000030");
    const double y1 = rec().findText("Article IMPL", 0)->y;
    EXPECT_EQ(at(4800, y1), "Lot N° : LOT77");
    EXPECT_EQ(at(6800, y1), "Pièce : P9");
    // The expiry is stored year first and printed month first.
    EXPECT_EQ(at(8000, y1), "05/2027");
    EXPECT_EQ(at(1200, y1 + 250), "Stérile");
    // With a unit the lot text takes the first row of this column, so the LPP code drops 250
    // lower; on the plain line of the invoice test it stands beside the article name.
    EXPECT_EQ(at(4800, y1 + 250), "LPP : 3171850");
    const double y2 = rec().findText("Article GREF", 0)->y;
    EXPECT_EQ(at(4800, y2), "Donneur D12 Tissu T4");
    EXPECT_EQ(at(4800, y2 + 500), "Date Prélèvement : 01/02/2026");
    const double y3 = rec().findText("abc", 0)->y;
    EXPECT_GT(rec().findText("def", 0)->y, y3);
    const double y4 = rec().findText("Article VRAC", 0)->y;
    // A fractional quantity is written out in the description, and the quantity column, which
    // shows whole numbers such as the 2 of the invoice test, stays blank.
    EXPECT_EQ(at(4800, y4), "Quantité : 2,50");
    EXPECT_EQ(at(10700, y4), "");
    EXPECT_EQ(printed("Article ZERO"), nullptr);  // quantity 0 without a unit: nothing printed
    // Summed per bucket: the unit lines and the bulk line; the text and the empty line not.
    EXPECT_EQ(at(300, 12700), "0");
    EXPECT_EQ(at(2300, 12700), "800,00");
    // 2.5 x 4.00 = 10.00 for code 1, between the 800.00 of code 0 and the 500.00 of code 2.
    EXPECT_EQ(at(2300, 12900), "10,00");
    EXPECT_EQ(at(2300, 13100), "500,00");
}

TEST_F(Edition, ProformaOrderAndArchivedInvoiceTitles) {
    // Each kind is read from its own database, so all three documents must be stored in the
    // matching file before printing.
    document("devis.mdb", edition_header("000040"), {edition_line("000040", 1, "A", 1, 10.00)});
    document("commande.mdb", edition_header("000041"), {edition_line("000041", 1, "A", 5, 10.00, "2", 20.0, {{"fac_ral", 3.0}})});
    document("historic.mdb", edition_header("000042"), {edition_line("000042", 1, "A", 1, 10.00)});
    print("DEV", "000040", "000040");
    EXPECT_EQ(at(0, 5050), "PROFORMA N° 000040 du 15/03/2026");
    EXPECT_NE(rec().findTextContaining("Mode de Règlement", 0), nullptr);
    // The recording is emptied between runs; otherwise lookups by position could find texts of the
    // previous document.
    clearRecording();
    print("CDE", "000041", "000041");
    EXPECT_EQ(at(0, 5050), "COMMANDE N° 000041 du 15/03/2026");
    EXPECT_EQ(at(8000, 5800), "Quantité");
    EXPECT_EQ(at(10650, 5800), "RAL");
    EXPECT_EQ(printed("Pérempt"), nullptr);
    // On an order the expiry column holds the quantity ordered and the usual quantity column holds
    // fac_ral: 5 ordered, 3 in the last column.
    EXPECT_EQ(at(8200, 6350), "5");
    EXPECT_EQ(at(10700, 6350), "3");
    clearRecording();
    print("FAH", "000042", "000042");
    EXPECT_EQ(at(0, 5050), "FACTURE N° 000042 du 15/03/2026");
    // An archived invoice has its totals written back too, in the archive's own database.
    EXPECT_DOUBLE_EQ(headerField("historic.mdb", "000042", "fac_ht").toDouble(), 10.00);
}

TEST_F(Edition, TransferNoteIsNeverValuedAndRunsItsMarksTo13000) {
    // The seeded 77.0 matches no line of the note, so it can only survive if the run writes no
    // totals.
    document("bontrs.mdb", edition_header("000050", {{"fac_mon", "001"}, {"fac_ht", 77.0}, {"fac_trs", "COL"}}),
             {edition_line("000050", 1, "IMPL", 1, 500.00, "2", 20.0, {{"fac_imm", "00009999"}, {"fac_id1", "L1"}})});
    document("histobtr.mdb", edition_header("000051", {{"fac_mon", "005"}}), {edition_line("000051", 1, "A", 1, 1.00)});
    print("BTR", "000050", "000050");
    EXPECT_EQ(at(0, 5050), "BON DE TRANSFERT 000050 du 15/03/2026");
    EXPECT_EQ(at(0, 5300), "Les produits sortent du dépôt : 001(Renouvellement de dépot)");
    // The first line of a note stands at 6600, 250 lower than on an invoice, so this looks at the
    // row where a price would be.
    EXPECT_EQ(at(8800, 6600), "");  // no price
    EXPECT_EQ(rec().findText("NET A PAYER", 0), nullptr);
    EXPECT_EQ(at(0, 12900), "|");   // marks down to 13000
    const print::PrintOp* page = printed("Page : 1");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(at(1200, page->y), "Mode Expédition :  Colissimo");
    EXPECT_EQ(at(0, page->y - 650), QString(153, u'_'));
    EXPECT_DOUBLE_EQ(headerField("bontrs.mdb", "000050", "fac_ht").toDouble(), 77.0);  // nothing written
    clearRecording();
    print("BTH", "000051", "000051");
    EXPECT_EQ(at(0, 5300), "Les produits sortent du dépôt : 005 Dépôt Grenoble");
}

TEST_F(Edition, DeliveryNoteValuedWithoutPaymentTermsThenUnvalued) {
    document("bonliv.mdb", edition_header("000060", {{"fac_trs", "COL"}, {"fac_btr", "N42"}}),
             {edition_line("000060", 1, "A", 2, 10.00)});
    editions::EditionChoices c;
    c.nbBl = 1;
    c.nbFa = 0;
    c.txtval = "O";
    print("LIV", "000060", "000060", c);
    EXPECT_EQ(at(0, 5050), "BON DE LIVRAISON N° 000060 du 15/03/2026");
    EXPECT_EQ(at(0, 5300), "Les produits sortent du dépôt principal");
    EXPECT_EQ(at(10000, 6600), "20,00");
    EXPECT_EQ(at(7600, 13100), "24,00  EUR");
    EXPECT_EQ(rec().findTextContaining("Mode de Règlement", 0), nullptr);
    EXPECT_EQ(rec().findTextContaining("Le client déclare", 0), nullptr);
    // Without payment terms and the client's declaration this row stands at 13700; on the invoice
    // it is printed 200 higher.
    EXPECT_EQ(at(7000, 13700), "Mode Expédition :  Colissimo     N° Bon : N42");
    EXPECT_DOUBLE_EQ(headerField("bonliv.mdb", "000060", "fac_ht").toDouble(), 20.00);

    // The first run already stored 20.00, so another value is put in its place; without it, the
    // last check would pass even if the second run wrote nothing.
    inst.open("bonliv.mdb").execute("update strface set fac_ht = 5");
    clearRecording();
    c.txtval = "N";
    // The choices of the first run are kept, so this run prints two copies: the unpriced note on
    // page 1 and the priced proforma on page 2.
    c.nbFp = 1;  // the proforma copy is priced
    print("LIV", "000060", "000060", c);
    EXPECT_EQ(pages(), 2);
    EXPECT_EQ(at(10000, 6600, 1), "");
    EXPECT_EQ(at(10000, 6600, 2), "20,00");
    // One priced copy is enough for the totals to be stored, even though the delivery note itself
    // is printed without prices.
    EXPECT_DOUBLE_EQ(headerField("bonliv.mdb", "000060", "fac_ht").toDouble(), 20.00);
}

}  // namespace
}  // namespace kv::test
