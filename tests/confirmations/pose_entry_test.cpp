// The confirmation window driven as an operator does: a new confirmation's header and number,
// its lines consuming the clinic's consigned units lot by lot, the units created on the spot.
#include "confirmations/facpose_rules.h"
#include "tests/confirmations/pose_fixture.h"

#include <QTest>

namespace kv::test::pose {
namespace {

using PoseEntry = PoseCompany;

// With no confirmation stored there is nothing to move to, change or delete, so those buttons are
// disabled while the option frame stays shown and the entry frame hidden.
TEST_F(PoseEntry, AnEmptyDatabaseOpensWithTodayAndTheMovesDisabled) {
    QV_gespose* w = open();
    EXPECT_EQ(w->windowTitle(), "Korvalis - Les Confirmations de Pose");
    EXPECT_EQ(text(w, "Mskdat"), QDate::currentDate().toString("dd/MM/yyyy"));
    for (const char* b : {"cmdFirst", "CmdPrecede", "CmdSuivant", "cmdLast", "CmdModifier", "cmdsup"})
        EXPECT_FALSE(find<QPushButton>(w, b)->isEnabled()) << b;
    EXPECT_TRUE(shown(w, "Frmopt"));
    EXPECT_FALSE(shown(w, "Frment"));
    EXPECT_FALSE(shown(w, "cmdsuite_bt"));
    EXPECT_EQ(gv().typ_doc, "CDE");
}

// The counter stands at 000010 for 2026, so this confirmation gets 000011. The year comes from the
// date typed in the header, 02/01/2026, and not from the clock.
TEST_F(PoseEntry, ANewConfirmationTakesTheNextNumberOfItsDatesYear) {
    QV_gespose* w = open();
    // The client is typed as "100" and stored as "000100": the code is filled with zeros on the
    // left to six digits.
    enterHeader(w, "100", "02/01/2026");
    // The clinic is both the invoiced and the depot client.
    EXPECT_EQ(messages->texts(), QStringList{"Voulez-vous émettre la facture à un distributeur ? "});
    db::Database cdp = confirmations();
    EXPECT_EQ(cdp.scalar("select count(*) from strcdee").toInt(), 1);
    db::Recordset h = cdp.openRecordset("select * from strcdee");
    EXPECT_EQ(h.text("fac_no"), "000011");
    EXPECT_EQ(h.text("fac_aa"), "2026");
    EXPECT_EQ(h.text("fac_lg"), "ENT");
    EXPECT_EQ(h.text("fac_clt"), "000100");
    EXPECT_EQ(h.text("fac_nclt"), "000100");
    EXPECT_EQ(h.text("fac_nom"), "CLINIQUE DU PARC");
    EXPECT_EQ(h.text("fac_lvn"), "CLINIQUE DU PARC");
    EXPECT_EQ(h.text("fac_lv1"), "BLOC OPERATOIRE");
    EXPECT_EQ(h.text("fac_dep"), "101");
    EXPECT_EQ(h.text("fac_chr"), "005");
    EXPECT_EQ(h.text("fac_pat"), "DUPONT JEAN");
    EXPECT_EQ(h.text("fac_dos"), "DOS-77");
    EXPECT_EQ(h.text("fac_int"), "14/03/2026");
    EXPECT_EQ(h.text("fac_liv"), "15/03/2026");  // proposed when the intervention date was left
    EXPECT_EQ(h.text("fac_cpt"), "N");
    // A confirmation just entered has no invoice, and the column must hold a real null, which is
    // why the raw value is tested here and not its text.
    EXPECT_TRUE(h.value("numero_fac").isNull());
    h.close();
    // The counter keeps the last number given, not the next one: it read 000010 before and reads
    // 000011 once the header is written.
    EXPECT_EQ(inst->open("numerotation_cdp.mdb").scalar("select doc_num from strnumero where doc_aa = '2026'").toString(),
              "000011");
    EXPECT_EQ(text(w, "txtno"), "000011");
    EXPECT_EQ(find<QLabel>(w, "lblchr")->text(), "DR MARTIN");
    // Line entry follows.
    EXPECT_TRUE(shown(w, "frmlig"));
    EXPECT_FALSE(shown(w, "Frmopt"));
    EXPECT_FALSE(shown(w, "Frment"));
    // The flag stays at -1 while the lines of the new confirmation are entered; an abandoned entry
    // puts it back to 0, as the test of the year without counter shows.
    EXPECT_EQ(gv().aig_ajout_doc, -1);
}

// Each validation stops at the first refusal, so the test repairs one field at a time and expects
// the next message in turn: client, surgeon, intervention date, then the order of the two dates.
TEST_F(PoseEntry, HeaderChecksRefuseInTheirOrderAndWriteNothing) {
    QV_gespose* w = open();
    click(w, "cmdajout");
    click(w, "cmdvalide");
    EXPECT_EQ(messages->last(), "Client obligatoire");
    type_into(w, "Txtclt", "100");
    // The text is set directly, without the entering and leaving of the field that typing
    // involves, so that the refusal comes from the validation itself.
    find<QLineEdit>(w, "txtchr")->setText("");
    click(w, "cmdvalide");
    EXPECT_EQ(messages->last(), "Chirurgien obligatoire");
    find<QLineEdit>(w, "txtchr")->setText("005");
    click(w, "cmdvalide");
    EXPECT_EQ(messages->last(), "Date intervention invalide");
    find<ui::DateEdit>(w, "Mskint")->setText("14/03/2026");
    // One day before the intervention is the nearest delivery date that must be refused; the same
    // day passes, as the test of the rules below shows.
    find<ui::DateEdit>(w, "mskliv")->setText("13/03/2026");
    click(w, "cmdvalide");
    EXPECT_EQ(messages->last(), "Date livraison < date d'intervention");
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Mskint"));
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdee").toInt(), 0);
    // The number is taken only after the checks have passed. A refused header that moved the
    // counter to 000011 would leave a gap in the numbering.
    EXPECT_EQ(inst->open("numerotation_cdp.mdb").scalar("select doc_num from strnumero where doc_aa = '2026'").toString(),
              "000010");
}

// The rules are called here without window or database, which lets cases such as a 31 February be
// tried one by one, with both the message and the field that receives the focus.
TEST(PoseHeaderChecks, EachRefusalWithItsMessageAndFocus) {
    confirmations::PoseHeader ok;
    ok.clt = "000100";
    ok.chr = "000";  // a cleared form passes the surgeon check
    ok.dat = "16/03/2026";
    ok.intervention = "14/03/2026";
    ok.liv = "14/03/2026";  // the day of the intervention passes
    EXPECT_EQ(confirmations::check_header(ok).message, "");
    struct Case {
        QString field, value, message, focus;
    };
    // Each row spoils one field of the valid header. The blank date "__/__/____" and an impossible
    // date get the same refusal for the intervention. A refused delivery date sends the focus to
    // Mskint, the intervention's box.
    const Case cases[] = {
        {"clt", "", "Client obligatoire", "Txtclt"},
        {"chr", "", "Chirurgien obligatoire", "txtchr"},
        {"int", "__/__/____", "Date intervention invalide", "Mskint"},
        {"int", "31/02/2026", "Date intervention invalide", "Mskint"},
        {"liv", "__/__/____", "Date livraison invalide", "Mskint"},
        {"dat", "32/01/2026", "Date commande invalide", "Mskdat"},
        {"liv", "13/03/2026", "Date livraison < date d'intervention", "Mskint"},
    };
    // Every case starts from a fresh copy of the valid header; otherwise the fault of one row
    // would remain and hide the message of the next.
    for (const Case& c : cases) {
        confirmations::PoseHeader h = ok;
        if (c.field == "clt") h.clt = c.value;
        if (c.field == "chr") h.chr = c.value;
        if (c.field == "int") h.intervention = c.value;
        if (c.field == "liv") h.liv = c.value;
        if (c.field == "dat") h.dat = c.value;
        const auto r = confirmations::check_header(h);
        EXPECT_EQ(r.message, c.message) << c.field.toStdString() << " " << c.value.toStdString();
        EXPECT_EQ(r.focus, c.focus) << c.field.toStdString();
    }
    // The dates must be compared as dates across a change of year. As text, "31/12/2020" sorts
    // after "01/01/2021" and the delivery would wrongly pass.
    confirmations::PoseHeader y = ok;
    y.intervention = "01/01/2021";
    y.liv = "31/12/2020";
    EXPECT_EQ(confirmations::check_header(y).message, "Date livraison < date d'intervention");
    // The three calls that follow each change one argument of this accepted one, so each condition
    // is shown to be enough to suppress the question by itself.
    EXPECT_TRUE(confirmations::asks_distributor("QX", "000", true));
    EXPECT_FALSE(confirmations::asks_distributor("ZK", "000", true));
    EXPECT_FALSE(confirmations::asks_distributor("QX", "001", true));
    EXPECT_FALSE(confirmations::asks_distributor("QX", "000", false));
}

// The header itself is valid here, but no counter exists for 2024, the year of its date. The entry
// ends with nothing written, the option frame back and the adding flag at 0.
TEST_F(PoseEntry, AYearWithoutCounterIsAbandonedWithoutNumber) {
    QV_gespose* w = open();
    enterHeader(w, "000100", "16/03/2024");
    // This message is looked for among all those shown because a second one, "Opération
    // abandonnée", follows it and is the last.
    EXPECT_TRUE(messages->texts().contains(
        "la numérotation de confirmations de pose pour l'année '2024' n'est pas paramétrée"));
    EXPECT_EQ(messages->last(), "Opération abandonnée");
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdee").toInt(), 0);
    EXPECT_TRUE(shown(w, "Frmopt"));
    EXPECT_EQ(gv().aig_ajout_doc, 0);
}

TEST_F(PoseEntry, ADistributorBecomesTheInvoicedClientAndTheClinicStaysTheDepotClient) {
    QV_gespose* w = open();
    // The answer is prepared before the header is entered, since the question is asked while
    // enterHeader is still running.
    messages->answer(ui::Answer::Yes);
    enterHeader(w);
    ASSERT_TRUE(shown(w, "DBGrid3d"));
    // The pick swaps the roles: the distributor 000900 takes the place of the invoiced client with
    // its address, and the clinic 000100 moves to the depot client. Nothing is written until the
    // next validation.
    grid(w, "DBGrid3d")->activateRow(0);
    EXPECT_EQ(text(w, "Txtclt"), "000900");
    EXPECT_EQ(text(w, "txtnclt"), "000100");
    EXPECT_EQ(text(w, "txtl5"), "VILLE 000900");
    click(w, "cmdvalide");  // family 001: no second question
    db::Recordset h = confirmations().openRecordset("select * from strcdee");
    EXPECT_EQ(h.text("fac_clt"), "000900");
    EXPECT_EQ(h.text("fac_nom"), "DISTRIMED");
    EXPECT_EQ(h.text("fac_nclt"), "000100");
    EXPECT_EQ(h.text("fac_lvn"), "CLINIQUE DU PARC");
    // The depot remains the clinic's, 101, because the units to consume are consigned there and
    // not at the distributor.
    EXPECT_EQ(h.text("fac_dep"), "101");
    EXPECT_EQ(messages->texts().count("Voulez-vous émettre la facture à un distributeur ? "), 1);
}

// The two refusals leave the field differently: an unknown code is erased, while a known client
// that can't be invoiced keeps its code, completed to 000110.
TEST_F(PoseEntry, AClientOfNoInvoiceOrUnknownIsRefused) {
    QV_gespose* w = open();
    click(w, "cmdajout");
    type_into(w, "Txtclt", "999");
    EXPECT_EQ(messages->last(), "Ce code n'existe pas");
    EXPECT_EQ(text(w, "Txtclt"), "");
    type_into(w, "Txtclt", "110");
    EXPECT_EQ(messages->last(), "Ce client n'est pas facturable");
    EXPECT_EQ(text(w, "Txtclt"), "000110");
}

// Follows two lines from the article to the units. The units in stock are grouped by lot, the
// operator picks a group, the quantity is held to what the group contains, and the validation
// writes the line and marks as many units as placed.
TEST_F(PoseEntry, LinesConsumeTheClinicsUnitsLotByLot) {
    QV_gespose* w = open();
    enterHeader(w);
    click(w, "Cmdajoutlig");
    type_into(w, "txtref", "imp1");  // a prefix of one article
    EXPECT_EQ(text(w, "txtref"), "IMP100");
    EXPECT_EQ(text(w, "txtli1"), "PROTHESE DE HANCHE");
    EXPECT_EQ(text(w, "txtfou"), "000001");
    EXPECT_EQ(text(w, "txtnfou"), "ORTHOMED");
    ASSERT_TRUE(shown(w, "DBGrid11"));
    ui::DataGrid* g = grid(w, "DBGrid11");
    // Two groups of units, L1 with three and L2 with two, and a closing row "SAISIE STOCK" that is
    // not a lot: it carries no sterilization date.
    ASSERT_EQ(g->rowCountShown(), 3);
    EXPECT_EQ(g->valueAt(0, "lot_tri").toString(), "L1");
    EXPECT_EQ(g->valueAt(0, "qte_tri").toInt(), 3);
    EXPECT_EQ(g->valueAt(0, "ste_tri").toString(), "2027/05");
    // The month is kept as stored, and reads month first as in the other windows.
    EXPECT_EQ(g->model()->headerData(5, Qt::Horizontal).toString(), "N° Stérilisation");
    // valueAt gives the stored "2027/05", whereas the model's display text turns it into
    // "05/2027". Both are checked because the stored form must not change with the display.
    EXPECT_EQ(g->model()->index(0, 5).data().toString(), "05/2027");
    EXPECT_EQ(g->model()->index(2, 5).data().toString(), "");
    EXPECT_EQ(g->valueAt(1, "lot_tri").toString(), "L2");
    EXPECT_EQ(g->valueAt(1, "qte_tri").toInt(), 2);
    EXPECT_EQ(g->valueAt(2, "ref_tri").toString(), "SAISIE STOCK");
    g->activateRow(0);
    EXPECT_EQ(text(w, "txtlot"), "L1");
    // Asking for 5 when the lot holds 3 shows the quantity available and brings the box down to 3.
    type_into(w, "txtqte", "5");
    EXPECT_EQ(messages->last(), "quantité en dépot : 3");
    EXPECT_EQ(text(w, "txtqte"), "3");
    // A decimal quantity is cut, not rounded: "2,7" becomes 2.
    type_into(w, "txtqte", "2,7");
    EXPECT_EQ(text(w, "txtqte"), "2");
    click(w, "cmdValidlig");

    db::Database cdp = confirmations();
    db::Recordset l = cdp.openRecordset("select * from strcdel where fac_lg = '001'");
    ASSERT_FALSE(l.eof());
    EXPECT_EQ(l.text("fac_aa"), "2026");
    EXPECT_EQ(l.text("fac_no"), "000011");
    EXPECT_EQ(l.text("fac_ref"), "IMP100");
    EXPECT_EQ(l.text("fac_lot"), "L1");
    EXPECT_EQ(l.number("fac_qte"), 2);
    EXPECT_EQ(l.text("fac_fou"), "000001");
    EXPECT_EQ(l.text("fac_rnv"), "X");  // renewal Oui, supplier order Non
    // The order number contains the two-digit year and the confirmation's number, 26 and 000011.
    // Its prefix depends on the line: IMP200, from another supplier, gets XX in a later test.
    EXPECT_EQ(l.text("fac_cde"), "OR26-000011");
    l.close();
    // The lines table also holds one row numbered 000 beside the operator's lines, which is why
    // the counts elsewhere exclude it.
    EXPECT_EQ(cdp.scalar("select count(*) from strcdel where fac_lg = '000'").toInt(), 1);
    // Two units of lot L1 placed on line 001, the third still in stock.
    EXPECT_EQ(units(mondrel, "lot_art = 'L1' and tes_vte = 'L' and nbl_dep = '000011' and imm_sam = '001' and "
                             "dat_vte = '16/03/2026' and num_dep = '101'"),
              2);
    EXPECT_EQ(units(mondrel, "lot_art = 'L1' and tes_vte = 'N'"), 1);
    EXPECT_TRUE(shown(w, "frmlig"));

    // The next line, of lot L2, renewed with a supplier order.
    click(w, "Cmdajoutlig");
    // The label shows the line already written, 001, while the new line will be stored as 004:
    // numbers advance by three, which leaves room to insert lines between them.
    EXPECT_EQ(find<QLabel>(w, "lbllg")->text(), "001");
    type_into(w, "txtref", "IMP100");
    grid(w, "DBGrid11")->activateRow(1);
    click(w, "Option2_0");
    type_into(w, "txtqte", "2");
    click(w, "cmdValidlig");
    // Choosing Option2_0 changes the stored renewal from the X of the first line to O.
    EXPECT_EQ(cdp.scalar("select fac_rnv from strcdel where fac_lg = '004'").toString(), "O");
    EXPECT_EQ(units(mondrel, "lot_art = 'L2' and tes_vte = 'L' and imm_sam = '004'"), 2);
    ui::DataGrid* lines = grid(w, "DBGrid2");
    EXPECT_EQ(lines->rowCountShown(), 2);
    // The lines grid shows the lot placed, the supplier, the order and the renewal of each line.
    QStringList captions;
    for (const auto& c : lines->columns()) captions << c.caption;
    EXPECT_EQ(captions, QStringList({"N°", "lig", "Référence", "libellé", "Qté", "Immat.", "N° LOT", "Fournisseur",
                                     "N° Commande", "Renouv."}));
    // Reads the text as the operator sees it, through the display role, so the columns are checked
    // by position against the captions above.
    auto shownAt = [lines](int row, int column) {
        return lines->model()->data(lines->model()->index(row, column), Qt::DisplayRole).toString();
    };
    EXPECT_EQ(shownAt(0, 6), "L1");
    EXPECT_EQ(shownAt(0, 7), "000001");
    EXPECT_EQ(shownAt(0, 8), "OR26-000011");
    EXPECT_EQ(shownAt(0, 9), "X");
    EXPECT_EQ(shownAt(1, 6), "L2");
    EXPECT_EQ(shownAt(1, 9), "O");
}

// The quantity 2 is right when it is typed and wrong when it is validated. The units left must
// therefore be counted again at the validation, and the whole line refused, not reduced to what
// remains.
TEST_F(PoseEntry, AQuantityAboveTheGroupLeftIsRefusedWithoutWritingAnything) {
    QV_gespose* w = open();
    enterHeader(w);
    click(w, "Cmdajoutlig");
    type_into(w, "txtref", "IMP100");
    grid(w, "DBGrid11")->activateRow(1);  // L2, two units
    type_into(w, "txtqte", "2");
    // Another workstation places one of them meanwhile.
    mondrel.execute("update strproduit set tes_vte = 'L' where imm_art = '26010004'");
    click(w, "cmdValidlig");
    EXPECT_EQ(messages->last(), "vous n'avez plus que 1 produits identiques (ref+lot+stérilisation+n° Doc) dans ce "
                                "dépot- traitement de cette ligne abandonnée");
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdel where fac_lg <> '000'").toInt(), 0);
    // The one unit left must still be in stock: a validation that placed it before finding the
    // second one gone would leave a unit marked without a line.
    EXPECT_EQ(units(mondrel, "lot_art = 'L2' and tes_vte = 'N'"), 1);
    EXPECT_TRUE(shown(w, "frmlig"));
}

// Two separate steps: the stock entry creates units with tes_vte at N, then the ordinary pick and
// validation turn them to L. Creating them does not place them.
TEST_F(PoseEntry, AUnitNotInStockIsEnteredOnTheSpotThenPlaced) {
    QV_gespose* w = open();
    enterHeader(w);
    click(w, "Cmdajoutlig");
    // The Yes is for the question raised by typing a reference without any unit in stock; it opens
    // the stock entry in Frame5.
    messages->answer(ui::Answer::Yes);
    type_into(w, "txtref", "IMP200");
    EXPECT_EQ(messages->last(), "aucun produit pour cette référence, voulez-vous faire l'entrée en stock automatique ? ");
    ASSERT_TRUE(shown(w, "Frame5"));
    EXPECT_EQ(text(w, "stk_qte"), "1");
    EXPECT_EQ(text(w, "stk_pa"), "12,00");
    // The blanks around the lot are typed on purpose: the unit must be stored under "L7", or the
    // same lot would split into two groups.
    type_into(w, "stk_lot", " L7 ");
    type_into(w, "txtdperstk", "062027");
    type_into(w, "stk_qte", "2");
    type_into(w, "stk_cde", "CF-9");
    click(w, "cmdval_stk");
    EXPECT_FALSE(shown(w, "Frame5"));
    db::Recordset u = mondrel.openRecordset("select * from strproduit where ref_art = 'IMP200' order by imm_art");
    ASSERT_EQ(u.recordCount(), 2);
    // The unit's number starts with the year and month of the confirmation's date, 2603 for
    // 16/03/2026, followed by a four-digit sequence. The second unit therefore gets 26030002.
    EXPECT_EQ(u.text("imm_art"), "26030001");
    EXPECT_EQ(u.text("lot_art"), "L7");
    // The single expiry "062027" is stored in two forms: the first day of the month, 01/06/2027,
    // and the month with the year first, 2027/06, which sorts in date order as text. The same
    // holds for the delivery date and its tri_liv, 20260316.
    EXPECT_EQ(u.text("num_ste"), "01/06/2027");
    EXPECT_EQ(u.text("dat_ste"), "2027/06");
    EXPECT_EQ(u.text("dat_per"), "2027/06");
    EXPECT_EQ(u.text("num_liv"), "CDP 000011");
    EXPECT_EQ(u.text("num_cde"), "CF-9");
    EXPECT_EQ(u.text("dat_liv"), "16/03/2026");
    EXPECT_EQ(u.text("tri_liv"), "20260316");
    EXPECT_EQ(u.text("fou_cde"), "000002");
    EXPECT_EQ(u.text("num_dep"), "101");
    EXPECT_EQ(u.text("tes_vte"), "N");
    EXPECT_EQ(u.text("pro_mon"), "EUR");
    EXPECT_EQ(u.text("pro_ann"), "20");
    // A unit not yet placed keeps the blank date mask, not an empty text.
    EXPECT_EQ(u.text("dat_vte"), "__/__/____");
    EXPECT_DOUBLE_EQ(u.number("pro_pac"), 12);
    EXPECT_DOUBLE_EQ(u.number("pro_vte"), 250);
    u.moveNext();
    EXPECT_EQ(u.text("imm_art"), "26030002");
    u.close();
    ASSERT_TRUE(shown(w, "DBGrid11"));
    ui::DataGrid* g = grid(w, "DBGrid11");
    // The new units come back as an ordinary group of two under their lot, ready for the same pick
    // as units already in stock.
    EXPECT_EQ(g->valueAt(0, "lot_tri").toString(), "L7");
    EXPECT_EQ(g->valueAt(0, "qte_tri").toInt(), 2);
    g->activateRow(0);
    type_into(w, "txtqte", "2");
    click(w, "cmdValidlig");
    EXPECT_EQ(units(mondrel, "ref_art = 'IMP200' and tes_vte = 'L' and nbl_dep = '000011' and imm_sam = '001'"), 2);
    EXPECT_EQ(confirmations().scalar("select fac_cde from strcdel where fac_lg = '001'").toString(), "XX26-000011");
}

// Units created on the spot for a line that is then cancelled go with it: nothing stays in
// the clinic's depot and the article's stock count is as before; the other units stay.
TEST_F(PoseEntry, UnitsEnteredOnTheSpotGoWithTheCancelledLine) {
    // An article never stocked may hold a null count; coalesce makes it 0 so that the comparisons
    // before and after are between numbers.
    const auto stock = [&] {
        return mondrel.scalar("select coalesce(art_stk, 0) from strarticle where art_ref = 'IMP200'").toDouble();
    };
    const double before = stock();
    // The count of the other articles' units is taken first, to prove that the cancellation
    // removes only what this line created.
    const int others = units(mondrel, "ref_art <> 'IMP200'");
    QV_gespose* w = open();
    enterHeader(w);
    enterStockOnTheSpot(w, "IMP200", "AUTO-LOT-1", "062027", "2");
    ASSERT_EQ(units(mondrel, "ref_art = 'IMP200' and lot_art = 'AUTO-LOT-1'"), 2);
    // The units raise the article's count as soon as they are created, before the line is
    // validated, so the cancellation has to undo two things: the rows and the count.
    EXPECT_DOUBLE_EQ(stock(), before + 2);
    click(w, "cmdAnnlig");
    EXPECT_EQ(units(mondrel, "ref_art = 'IMP200'"), 0);
    EXPECT_DOUBLE_EQ(stock(), before);
    EXPECT_EQ(units(mondrel, "ref_art <> 'IMP200'"), others);
    // The confirmation left without a line is removed, as before.
    click(w, "Cmdquitlig");
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdee").toInt(), 0);
    EXPECT_EQ(units(mondrel, "ref_art = 'IMP200'"), 0);
}

// The expiry typed as the operator writes a month of one digit, "1/2028": the box reads
// "01/2028" and the units are created with it.
TEST_F(PoseEntry, AnExpiryMonthOfOneDigitIsTakenWithItsLeadingZero) {
    QV_gespose* w = open();
    enterHeader(w);
    // The messages of the header entry are dropped, so the next check concerns the stock entry
    // alone.
    messages->clear();
    enterStockOnTheSpot(w, "IMP200", "AUTO-LOT-2", "1/2028", "2");
    EXPECT_FALSE(messages->texts().contains("date péremption incorrecte")) << messages->texts().join('|').toStdString();
    // "1/2028" ends as 2028/01 in the units, the zero being needed for the months to keep their
    // order as text.
    EXPECT_EQ(units(mondrel, "ref_art = 'IMP200' and lot_art = 'AUTO-LOT-2' and dat_per = '2028/01'"), 2);
}

// The stock entry is typed with the keyboard alone: Return in "Quantité :" validates it as
// its button does, and the units are listed for the pick.
TEST_F(PoseEntry, ReturnInTheStockEntrysQuantityValidatesIt) {
    QV_gespose* w = open();
    enterHeader(w);
    click(w, "Cmdajoutlig");
    messages->answer(ui::Answer::Yes);
    type_into(w, "txtref", "IMP200");
    ASSERT_TRUE(shown(w, "Frame5"));
    type_into(w, "stk_lot", "L9");
    type_into(w, "txtdperstk", "062027");
    auto* quantity = find<QLineEdit>(w, "stk_qte");
    focus_on(quantity);
    // The box opens with the quantity 1. Without selecting it, the typed 2 would be added to it
    // and not replace it.
    quantity->selectAll();
    // Keys are sent one by one, and then Return, because the validation by keyboard is the subject
    // here; clicking the button would not show it.
    QTest::keyClicks(quantity, "2");
    press_key(quantity, Qt::Key_Return);
    settle();
    EXPECT_FALSE(shown(w, "Frame5"));
    EXPECT_EQ(units(mondrel, "ref_art = 'IMP200' and lot_art = 'L9' and tes_vte = 'N'"), 2);
    ASSERT_TRUE(shown(w, "DBGrid11"));
    EXPECT_EQ(grid(w, "DBGrid11")->valueAt(0, "qte_tri").toInt(), 2);
}

// Each refusal must leave the stock entry open and create nothing, and abandoning it afterwards
// returns to the line with the stock unchanged.
TEST_F(PoseEntry, TheStockEntryCreatesOnlyAWholeQuantityWithARealExpiry) {
    QV_gespose* w = open();
    enterHeader(w);
    click(w, "Cmdajoutlig");
    messages->answer(ui::Answer::Yes);
    type_into(w, "txtref", "IMP200");
    type_into(w, "stk_lot", "L8");
    click(w, "cmdval_stk");  // the expiry left blank
    EXPECT_EQ(messages->last(), "date péremption incorrecte");
    // There is no month 13, so the box goes back to its blank mask and the wrong value can't be
    // validated later.
    type_into(w, "txtdperstk", "132027");
    EXPECT_EQ(messages->last(), "date péremption incorrecte");
    EXPECT_EQ(text(w, "txtdperstk"), "__/____");
    // A month of one digit typed with its separator gets its leading zero.
    type_into(w, "txtdperstk", "1/2028");
    EXPECT_EQ(text(w, "txtdperstk"), "01/2028");
    EXPECT_EQ(messages->last(), "date péremption incorrecte");  // nothing new said
    messages->clear();
    type_into(w, "txtdperstk", "052027");
    // Unlike the line's quantity, where "2,7" is cut to 2, a decimal quantity of units to create
    // is refused outright.
    type_into(w, "stk_qte", "1,5");
    click(w, "cmdval_stk");
    EXPECT_EQ(messages->last(), "Quantité incorrecte");
    EXPECT_EQ(units(mondrel, "ref_art = 'IMP200'"), 0);
    click(w, "cmdabd_profil");
    EXPECT_FALSE(shown(w, "Frame5"));
    EXPECT_TRUE(shown(w, "frmlig"));
    EXPECT_EQ(units(mondrel, "ref_art = 'IMP200'"), 0);
}

// A text line is not tied to any unit: it is stored in capitals with quantity 0 and no renewal.
// The rest of the test uses such lines to try the numbering without touching the stock.
TEST_F(PoseEntry, ATextLineAndLineNumbersInsertedAndFull) {
    QV_gespose* w = open();
    enterHeader(w);
    click(w, "Cmdajoutlig");
    type_into(w, "txtref", "tx");
    type_into(w, "txtli1", "implant pose en urgence");
    click(w, "cmdValidlig");
    db::Database cdp = confirmations();
    EXPECT_EQ(cdp.scalar("select fac_li1 from strcdel where fac_lg = '001'").toString(), "IMPLANT POSE EN URGENCE");
    EXPECT_EQ(cdp.scalar("select fac_qte from strcdel where fac_lg = '001'").toInt(), 0);
    EXPECT_EQ(cdp.scalar("select fac_rnv from strcdel where fac_lg = '001'").toString(), "");
    click(w, "Cmdinsertlig");
    // The number proposed is the last line's plus three, 1 + 3 = 4.
    EXPECT_EQ(text(w, "txtlg"), "4");
    type_into(w, "txtlg", "1");
    EXPECT_EQ(messages->last(), "Cette ligne existe deja");
    // Zero is erased without being accepted, number 000 being already used in the lines table by
    // the row that is not an operator's line.
    type_into(w, "txtlg", "0");
    EXPECT_EQ(text(w, "txtlg"), "");
    // 999 is the highest number of three digits. It is free, so it is accepted and the number box
    // closes.
    type_into(w, "txtlg", "999");
    EXPECT_FALSE(shown(w, "txtlg"));
    type_into(w, "txtref", "TX");
    type_into(w, "txtli1", "fin");
    click(w, "cmdValidlig");
    EXPECT_EQ(cdp.scalar("select count(*) from strcdel where fac_lg = '999'").toInt(), 1);
    // After 999 the next step would be 1002, which no longer fits in three digits: the document is
    // declared full and the count below stays at the two lines already written.
    click(w, "Cmdajoutlig");  // after 999
    type_into(w, "txtref", "TX");
    click(w, "cmdValidlig");
    EXPECT_EQ(messages->last(), "Document plein - ligne non crée");
    EXPECT_EQ(cdp.scalar("select count(*) from strcdel where fac_lg <> '000'").toInt(), 2);
}

// A confirmation invoiced meanwhile by a run that did not see it in entry: the next line (an
// article line, a text line, or units entered on the spot) writes nothing under it, places no
// unit and creates none, and the operator is told the invoice's number.
TEST_F(PoseEntry, ALineUnderAConfirmationInvoicedMeanwhileIsRefusedAndWritesNothing) {
    db::Database fac = inst->open("numerotation_fac.mdb");
    // The update returns the number of rows changed; 0 means that the counter of 2026 does not
    // exist yet and has to be inserted. Either way it stands at 000011, so the run below issues
    // invoice 000012, the number expected in the message.
    if (fac.execute("update strnumero set doc_num = '000011' where doc_typ = 'FAC' and doc_aa = '2026'") == 0)
        fac.execute("insert into strnumero (doc_typ, doc_aa, doc_num) values ('FAC', '2026', '000011')");
    fac.close();
    const QString refused = "La confirmation N° 000011 a été facturée entre-temps (facture N° 000012). ";
    // Each case gives a way to add a line and the ending of the refusal, which differs because the
    // stock entry speaks of products not created and the others of a line not saved.
    struct Case {
        const char* name;
        std::function<void(QWidget*)> line;
        const char* notWritten;
    };
    const std::vector<Case> cases = {
        {"article line", [&](QWidget* w) { enterLine(w, "IMP100", 0, "1"); }, "La ligne n'est pas enregistrée."},
        {"text line",
         [&](QWidget* w) {
             click(w, "Cmdajoutlig");
             type_into(w, "txtref", "TX");
             type_into(w, "txtli1", "POSE COMPLEMENTAIRE");
             click(w, "cmdValidlig");
         },
         "La ligne n'est pas enregistrée."},
        {"units on the spot", [&](QWidget* w) { enterStockOnTheSpot(w, "IMP300", "LX", "052029", "1"); },
         "Les produits ne sont pas créés."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QV_gespose* w = open();
        enterHeader(w);
        ASSERT_EQ(text(w, "txtno"), "000011");
        // This first line gives the run something to invoice. The window then stays open on the
        // confirmation while the run invoices it from outside.
        enterLine(w, "IMP100", 0, "1");
        ASSERT_EQ(units(mondrel, "tes_vte = 'L' and nbl_dep = '000011'"), 1);
        confirmations::InvoicingRun run;
        run.dataFolder = inst->data();
        run.confirmationsPath = inst->data() + "cdekstr.mdb";
        run.productsPath = inst->data() + "mondrel.mdb";
        run.invoiceDate = "31/03/2026";
        run.selection.client = "000100";
        run.silenceWarnings = true;
        confirmations::InvoicingResult result;
        confirmations::generate_invoices(run, [](const QString&) {}, result);
        // Without an invoice actually made, the refusals below would not be tested at all, so the
        // case stops here if the run did not invoice exactly one confirmation.
        ASSERT_EQ(result.invoiced, 1);
        db::Database cdp = confirmations();
        // The counts are taken after the run and before the attempt, so any difference can only
        // come from the refused line.
        const int lines = cdp.scalar("select count(*) from strcdel").toInt();
        const int placed = units(mondrel, "tes_vte = 'L'");
        // The condition "1" is true for every row, which counts all the units whatever their
        // state.
        const int all = units(mondrel, "1");
        c.line(w);
        EXPECT_EQ(messages->last(), refused + c.notWritten);
        EXPECT_EQ(cdp.scalar("select count(*) from strcdel").toInt(), lines);
        EXPECT_EQ(units(mondrel, "tes_vte = 'L'"), placed);
        EXPECT_EQ(units(mondrel, "1"), all);
        // The run moved the first line's unit from L to O and gave it the invoice's number; the
        // refused line must not disturb it.
        EXPECT_EQ(units(mondrel, "tes_vte = 'O' and num_vte = '000012'"), 1);
        // Back to the start for the next case: the invoice and its confirmation go.
        windows.clear();
        delete w;
        settle();
        cdp.execute("delete from strcdee");
        cdp.execute("delete from strcdel");
        inst->open("vente.mdb").execute("delete from strface");
        inst->open("vente.mdb").execute("delete from strfacl");
        // The IMP100 units return to stock with their placement erased, so the next case finds the
        // same first group to pick from.
        mondrel.execute("update strproduit set tes_vte = 'N', nbl_dep = '', imm_sam = '', ann_sam = '', num_vte = '', "
                        "dat_vte = '' where ref_art = 'IMP100'");
        // Both counters go back as well, here 000010 and below 000011, because every case expects
        // confirmation 000011 and invoice 000012.
        counters("numerotation_cdp.mdb", "2026", "000010");
        fac = inst->open("numerotation_fac.mdb");
        fac.execute("update strnumero set doc_num = '000011' where doc_typ = 'FAC' and doc_aa = '2026'");
        fac.close();
        // The context is cleared and the operator signed in again, so the window of the next case
        // does not inherit the state left by this one.
        reset_context();
        inst->signIn();
    }
}

}  // namespace
}  // namespace kv::test::pose

namespace kv::test::pose {
namespace {

TEST_F(PoseEntry, AChangeRewritesTheEditableFieldsOnlyAndNewLinesKeepTheHeadersYear) {
    QV_gespose* w = open();
    enterHeader(w);
    enterLine(w, "IMP100", 1, "1");
    click(w, "Cmdquitlig");
    // The window is closed and opened again so that the change starts from the stored confirmation
    // and not from what the entry left on the screen.
    delete w;
    w = open();
    click(w, "CmdModifier");
    EXPECT_TRUE(shown(w, "Frment"));
    EXPECT_TRUE(shown(w, "Frmopt"));
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "txtdos"));
    type_into(w, "txtdos", "DOS-78");
    type_into(w, "Txtclt", "000900");  // not looked up in a change
    // The new date falls in another year on purpose. The number belongs to the counter of 2026, so
    // fac_aa must keep 2026 and fac_no 000011 while fac_dat changes.
    type_into(w, "Mskdat", "05/01/2027");
    click(w, "cmdvalide");
    db::Recordset h = confirmations().openRecordset("select * from strcdee");
    EXPECT_EQ(h.text("fac_dos"), "DOS-78");
    EXPECT_EQ(h.text("fac_dat"), "05/01/2027");
    EXPECT_EQ(h.text("fac_aa"), "2026");
    EXPECT_EQ(h.text("fac_no"), "000011");
    // The client typed above is not written: a change leaves the invoiced client as it was.
    EXPECT_EQ(h.text("fac_clt"), "000100");
    h.close();
    EXPECT_FALSE(messages->texts().contains("Voulez-vous émettre la facture à un distributeur ? ") &&
                 messages->texts().count("Voulez-vous émettre la facture à un distributeur ? ") > 1);
    // A line added afterwards is found under the header's year, its units given back with it.
    enterLine(w, "IMP100", 0, "1");
    // The line takes 2026 from the header's stored year. Under 2027, the year of the new date, it
    // would no longer be found with its confirmation. The units placed do take the new date, as
    // checked below.
    EXPECT_EQ(confirmations().scalar("select fac_aa from strcdel where fac_lg = '004'").toString(), "2026");
    EXPECT_EQ(grid(w, "DBGrid2")->rowCountShown(), 2);
    EXPECT_EQ(units(mondrel, "imm_sam = '004' and dat_vte = '05/01/2027'"), 1) << unit(mondrel, "26010001", "imm_sam").toStdString() << unit(mondrel, "26010004", "dat_vte").toStdString();
    grid(w, "DBGrid2")->setCurrentRecord(1);
    messages->answer(ui::Answer::Yes);
    click(w, "Cmdsuplig");
    EXPECT_EQ(units(mondrel, "tes_vte = 'L'"), 1);
    EXPECT_EQ(unit(mondrel, "26010001", "tes_vte"), "N");
}

TEST_F(PoseEntry, ASurgeonCodeIsLookedUpAsTypedAndPickedFromTheList) {
    QV_gespose* w = open();
    click(w, "cmdajout");
    focus_on(find<QWidget>(w, "txtchr"));
    // The surgeon's code is not completed with zeros as the client's is: "5" is not taken for 005,
    // and the focus returns to the box without a message.
    find<QLineEdit>(w, "txtchr")->setText("5");
    leave_focus(find<QWidget>(w, "txtchr"));
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "txtchr"));  // refused silently
    EXPECT_TRUE(messages->texts().isEmpty());
    type_into(w, "txtchr", "007");
    EXPECT_EQ(find<QLabel>(w, "lblchr")->text(), "DR DURAND");
    click(w, "cmdchr");
    ASSERT_TRUE(shown(w, "DBGrid6"));
    EXPECT_FALSE(shown(w, "Frame1"));
    EXPECT_EQ(grid(w, "DBGrid6")->valueAt(0, "lib_par").toString(), "DR DURAND");  // by name
    // The list is sorted by name, so code 007 comes before 005 and the second row gives 005.
    grid(w, "DBGrid6")->activateRow(1);
    EXPECT_EQ(text(w, "txtchr"), "005");
    EXPECT_EQ(find<QLabel>(w, "lblchr")->text(), "DR MARTIN");
    EXPECT_TRUE(shown(w, "Frame1"));
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "txtpat"));
}

}  // namespace
}  // namespace kv::test::pose

namespace kv::test::pose {
namespace {

TEST_F(PoseEntry, ANegativeOrNonNumericQuantityIsRefused) {
    QV_gespose* w = open();
    enterHeader(w);
    click(w, "Cmdajoutlig");
    type_into(w, "txtref", "IMP100");
    grid(w, "DBGrid11")->activateRow(0);
    type_into(w, "txtqte", "-2");
    EXPECT_EQ(messages->last(), "Quantité incorrecte : la quantité doit être un nombre entier d'au moins 1");
    // The text is set directly and the button clicked, to show that the validation repeats the
    // check made on leaving the box.
    find<QLineEdit>(w, "txtqte")->setText("abc");
    click(w, "cmdValidlig");
    EXPECT_EQ(messages->last(), "Quantité incorrecte : la quantité doit être un nombre entier d'au moins 1");
    // A quantity too large is told as such, on leaving and at the validation.
    type_into(w, "txtqte", "999999");
    EXPECT_EQ(messages->last(), "Quantité incorrecte : une ligne place au plus 100 000 produits");
    find<QLineEdit>(w, "txtqte")->setText("999999");
    click(w, "cmdValidlig");
    EXPECT_EQ(messages->last(), "Quantité incorrecte : une ligne place au plus 100 000 produits");
    EXPECT_TRUE(shown(w, "Frame2"));
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdel where fac_lg <> '000'").toInt(), 0);
    EXPECT_EQ(units(mondrel, "tes_vte = 'L'"), 0);
    find<QLineEdit>(w, "txtqte")->setText("0");  // zero means one
    click(w, "cmdValidlig");
    // The 0 typed is stored as 1, so the line that is written never claims a quantity of zero for
    // an article.
    EXPECT_EQ(confirmations().scalar("select fac_qte from strcdel where fac_lg = '001'").toInt(), 1);
}

}  // namespace
}  // namespace kv::test::pose
