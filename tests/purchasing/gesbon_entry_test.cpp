// Return notes entered as the operator does: the footer written and read back, a line
// inserted between two lines, units picked by reference, by lot and by delivery note, the
// unit list sorted by a click on its header, the supplier found by name, the currency list.
#include "purchasing/QV_gesbon.h"
#include "purchasing/gesbon_store.h"
#include "shell/window_fit.h"
#include "tests/purchasing/deliveries_fixture.h"

#include <QHeaderView>
#include <QSet>
#include <QTextEdit>

namespace kv::test::deliveries {
namespace {

using purchasing::QV_gesbon;

class GesbonEntry : public DeliveryCompany {
protected:
    void SetUp() override {
        DeliveryCompany::SetUp();
        bonfou = inst->open(QStringLiteral("bonfou.mdb"));
        mondrel.execute("update strarticle set art_tva = '1', art_cat = 'L' where art_ref = 'T100'");
        // Supplier 000001: three implants of lot L1 in a consignment depot, one of a long lot
        // in the main depot, one manufactured unit, one already returned; one unit of
        // supplier 000002.
        for (const char* imm : {"24030001", "24030002", "24030003"}) unit(imm, "T100", "L1", "000001", "002", "BL1", 40);
        unit("24030004", "T100", "ABCDEFGHIJKLMN", "000001", "001", "BL2", 125);
        unit("24030005", "F200", "AAA", "000001", "001", "BL3", 30, "F");
        mondrel.execute("update strproduit set reg_art = 'REG9', pie_art = '12', num_ste = '' where imm_art = '24030005'");
        unit("24030006", "T100", "L1", "000001", "001", "BL1", 40);
        mondrel.execute("update strproduit set tes_vte = 'O', num_dep = 'XXX' where imm_art = '24030006'");
        unit("24030009", "T100", "L7", "000002", "001", "BL7", 40);
    }
    void TearDown() override {
        delete bw.data();
        DeliveryCompany::TearDown();
    }
    void unit(const QString& imm, const QString& ref, const QString& lot, const QString& supplier, const QString& depot,
              const QString& note, double price, const QString& type = "N") {
        mondrel.execute("insert into strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, tes_vte, num_dep, fou_cde, "
                        "num_liv, dat_liv, pro_pac, pro_li1, pro_typ, pro_nho, dat_per, num_vte, ref_vte, clt_vte) values "
                        "(?, '20', ?, ?, 'ST1', 'N', ?, ?, ?, '16/03/2024', ?, ?, ?, 'HOM1', '12/2027', '', '', '')",
                        {imm, ref, lot, depot, supplier, note, price, QStringLiteral("UNITE ") + ref, type});
    }
    QV_gesbon* openReturns() {
        delete bw.data();
        bw = new QV_gesbon;
        bw->show();
        settle();
        return bw;
    }
    // "Créer", the date and the supplier code typed, "Valider".
    void newNote(const QString& date, const QString& supplier) {
        click(bw, "cmdajout");
        type_into(bw, "Mskdatf", date);
        type_into(bw, "Txtclt", supplier);
        click(bw, "cmdvalide");
    }
    ui::DataGrid* grid(const char* name) { return find<ui::DataGrid>(bw, name); }
    QStringList column(const char* name, const QString& field) {
        QStringList out;
        for (int r = 0; r < grid(name)->rowCountShown(); ++r) out << grid(name)->valueAt(r, field).toString();
        return out;
    }
    // The operator moves to the row with the keyboard and presses Enter.
    void chooseRow(const char* name, const QString& field, const QString& value) {
        ui::DataGrid* g = grid(name);
        ASSERT_FALSE(g->isHidden()) << name;
        const int row = static_cast<int>(column(name, field).indexOf(value));
        ASSERT_GE(row, 0) << value.toStdString() << " is not in " << name;
        press_key(g, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i) press_key(g, Qt::Key_Down);
        ASSERT_EQ(g->currentRecord(), row);
        press_key(g, Qt::Key_Return);
        settle();
    }
    // A mouse click on a column header of a grid, the column scrolled into view first.
    void clickHeader(const char* name, int col) {
        ui::DataGrid* g = grid(name);
        g->scrollTo(g->model()->index(0, col));
        click_header(g, col);
        settle();
    }
    // A new note of supplier 000001 dated 20/03/2024, at a line of its implant 24030004.
    void unitLineOnANewNote() {
        openReturns();
        newNote("20/03/2024", "1");
        click(bw, "Cmdajoutlig");
        type_into(bw, "txtref", "T100");
        chooseRow("DBGrid10", "imm_art", "24030004");
    }
    // A free text line appended.
    void addText(const QString& text) {
        click(bw, "Cmdajoutlig");
        type_into(bw, "txtref", "tx");
        type_into(bw, "txtli1", text);
        click(bw, "cmdValidlig");
    }
    QString text(const char* name) {
        if (auto* d = bw->findChild<ui::DateEdit*>(name)) return d->text();
        if (auto* l = bw->findChild<QLabel*>(name)) return l->text();
        return find<QLineEdit>(bw, name)->text();
    }
    bool shown(const char* name) { return !find<QWidget>(bw, name)->isHidden(); }
    QWidget* focused() { return QApplication::focusWidget(); }
    QString head(const QString& no, const QString& fields) {
        return bonfou.scalar(QStringLiteral("select %1 from strcdee where fac_no = ?").arg(fields), {no}).toString();
    }
    QStringList noteLines(const QString& no, const QString& fields = "fac_lg || '|' || fac_ref || '|' || fac_li1") {
        QStringList out;
        auto rs = bonfou.openRecordset(
            QStringLiteral("select %1 from strcdel where fac_no = ? and fac_lg <> '000' order by fac_lg").arg(fields), {no});
        for (; !rs.eof(); rs.moveNext()) out << rs.value(0).toString();
        return out;
    }
    QString unitState(const QString& imm) {
        return mondrel.scalar("select tes_vte || '|' || num_dep from strproduit where imm_art = ?", {imm}).toString();
    }

    db::Database bonfou;
    QPointer<QV_gesbon> bw;
};

TEST_F(GesbonEntry, TheFooterIsWrittenWithItsDueDateAndReadBack) {
    openReturns();
    newNote("15/01/2024", "1");
    click(bw, "Cmdajoutlig");
    type_into(bw, "txtref", "T100");
    EXPECT_EQ(column("DBGrid10", "imm_art"),
              (QStringList{"24030001", "24030002", "24030003", "24030004", "24030009"}));  // every supplier, not returned
    chooseRow("DBGrid10", "imm_art", "24030004");
    // The unit's values in the line.
    EXPECT_EQ(text("Label10"), "N° Lot");
    EXPECT_EQ(text("Lblid1"), "ABCDEFGHIJ");
    EXPECT_EQ(text("lblid2"), "KLMN");
    EXPECT_EQ(text("lbldpr"), "12/2027");
    EXPECT_EQ(text("txttip"), "1234567");
    EXPECT_EQ(text("Txttva"), "1");
    EXPECT_EQ(text("txtqte"), "1");
    EXPECT_EQ(text("txtpx"), "125,00");
    EXPECT_EQ(text("Label4"), "Bon Livraison: BL2 du 16/03/2024");
    EXPECT_EQ(find<QGroupBox>(bw, "Frame3")->title(), "ce prix de vente est HT");
    EXPECT_EQ(focused(), find<QWidget>(bw, "txtqte"));
    // The price and the discount are the unit's: typing changes neither, and the net shown is
    // the one written.
    type_into(bw, "txtpx", "2,5");
    type_into(bw, "txtremx", "10");
    EXPECT_EQ(text("txtpx"), "125,00");
    EXPECT_EQ(text("txtremx"), "0,00");
    EXPECT_EQ(text("txtpv"), "125,00");
    EXPECT_EQ(focused(), find<QWidget>(bw, "cmdValidlig"));
    click(bw, "cmdValidlig");
    // The unit line carries the unit's own price.
    EXPECT_EQ(noteLines("000001", "fac_lg || '|' || fac_ref || '|' || fac_pv || '|' || fac_ht || '|' || coalesce(fac_tip, '')"),
              (QStringList{"001|TX|0.0|0.0|", "002|T100|125.0|125.0|1234567"}));

    click(bw, "Cmdquitlig");
    EXPECT_EQ(messages->texts(), QStringList{});
    ASSERT_TRUE(shown("Frame4"));
    EXPECT_EQ(text("Label31"), "Total HT : 125,00");
    EXPECT_EQ(text("lblrgt"), "01");
    EXPECT_EQ(text("lbllibrgt"), "Comptant");
    EXPECT_EQ(text("Mskedat"), "15/01/2024");
    EXPECT_FALSE(shown("Txtrem"));
    EXPECT_FALSE(shown("Frmopt"));
    EXPECT_EQ(focused(), find<QWidget>(bw, "Txtexo"));
    click(bw, "Cmdrgt");
    chooseRow("DBGrid8", "cde_rglt", "02");  // 30 days end of month
    EXPECT_EQ(text("lblrgt"), "02");
    EXPECT_EQ(text("lbllibrgt"), "30 jours fin de mois");
    EXPECT_EQ(text("Mskedat"), "29/02/2024");
    EXPECT_FALSE(shown("DBGrid8"));
    type_into(bw, "Txtport", "12,5");
    EXPECT_EQ(text("Txtport"), "12,50");
    EXPECT_TRUE(find<QRadioButton>(bw, "Option2_1")->isChecked());
    type_into(bw, "Txtexo", "3");
    EXPECT_EQ(text("Txtexo"), "3,00");
    click(bw, "Cmdvalpied");
    EXPECT_EQ(head("000001", "fac_rglt || '|' || fac_ech || '|' || fac_port || '|' || fac_exo || '|' || fac_fco || '|' || "
                             "fac_ht || '|' || fac_rem || '|' || fac_acpt"),
              "02|29/02/2024|12.5|3.0|N|125.0|0.0|0.0");
    EXPECT_TRUE(shown("Frmopt"));
    EXPECT_FALSE(shown("Frame4"));
    EXPECT_EQ(focused(), find<QWidget>(bw, "Cmdedt"));
    EXPECT_EQ(gv().aig_ajout_doc, 0);

    // Read back in a window opened again, through "Visu pied".
    openReturns();
    EXPECT_EQ(text("txtno"), "000001");
    click(bw, "Cmdvisupied");
    ASSERT_TRUE(shown("Frame4"));
    EXPECT_EQ(text("Mskedat"), "29/02/2024");
    EXPECT_EQ(text("Txtport"), "12,50");
    EXPECT_EQ(text("Txtexo"), "3,00");
    EXPECT_EQ(text("Label31"), "Total HT : 125,00");
    click(bw, "Cmdvisupied");
    EXPECT_FALSE(shown("Frame4"));

    // A change goes to the footer with the stored values; "oui" clears the carriage.
    click(bw, "CmdModifier");
    click(bw, "cmdvalide");
    click(bw, "Cmdquitlig");
    ASSERT_TRUE(shown("Frame4"));
    EXPECT_EQ(text("lblrgt"), "02");
    EXPECT_EQ(text("Txtport"), "12,50");
    EXPECT_EQ(text("Mskedat"), "29/02/2024");
    click(bw, "Option2_0");
    EXPECT_EQ(text("Txtport"), "0");
    click(bw, "Cmdvalpied");
    EXPECT_EQ(head("000001", "fac_fco || '|' || fac_port || '|' || fac_rglt"), "O|0.0|02");

    // A payment mode that is not in the table: said, and the due date kept.
    bonfou.execute("update strcdee set fac_rglt = '99'");
    openReturns();
    messages->clear();
    click(bw, "CmdModifier");
    click(bw, "cmdvalide");
    click(bw, "Cmdquitlig");
    EXPECT_EQ(messages->last(), "mode reglement inconnu");
    EXPECT_EQ(text("Mskedat"), "29/02/2024");
    EXPECT_EQ(text("lbllibrgt"), "");
}

TEST_F(GesbonEntry, ANewNoteLeftWithoutLinesOrAtZeroIsRemoved) {
    purchasing::create_return_note(bonfou, {"10/01/2024", "000001", "ORTHOMED"});
    purchasing::create_return_note(bonfou, {"11/01/2024", "000001", "ORTHOMED"});
    openReturns();
    newNote("20/03/2024", "1");
    ASSERT_EQ(text("txtno"), "000003");
    click(bw, "Cmdquitlig");
    EXPECT_EQ(messages->last(), "Aucune ligne sur ce document, nous le supprimons");
    EXPECT_EQ(head("000003", "count(*)"), "0");
    EXPECT_EQ(text("txtno"), "000002");  // no higher number: the last note
    EXPECT_TRUE(shown("Frmopt"));
    EXPECT_EQ(gv().aig_ajout_doc, 0);

    // A line entry started and cancelled leaves the placeholder: the question is asked.
    newNote("20/03/2024", "1");
    ASSERT_EQ(text("txtno"), "000003");
    click(bw, "Cmdajoutlig");
    click(bw, "cmdAnnlig");
    messages->answer(ui::Answer::No);
    click(bw, "Cmdquitlig");
    EXPECT_EQ(messages->last(), "Montant HT = 0 ,voulez-vous supprimer ce document ? ");
    EXPECT_TRUE(shown("Frame4"));  // No keeps the note and opens its footer
    click(bw, "Cmdvalpied");
    EXPECT_EQ(head("000003", "count(*) || '|' || (fac_ht = 0)"), "1|1");

    // A note of text lines only is at zero: Yes removes it, lines and placeholder included.
    newNote("21/03/2024", "1");
    ASSERT_EQ(text("txtno"), "000004");
    addText("RETOUR POUR AVOIR");
    messages->answer(ui::Answer::Yes);
    click(bw, "Cmdquitlig");
    EXPECT_EQ(messages->last(), "Montant HT = 0 ,voulez-vous supprimer ce document ? ");
    EXPECT_EQ(head("000004", "count(*)"), "0");
    EXPECT_EQ(bonfou.scalar("select count(*) from strcdel where fac_no = '000004'").toInt(), 0);
    EXPECT_EQ(text("txtno"), "000003");
}

TEST_F(GesbonEntry, ALineIsInsertedUnderAFreeNumberBetweenTwoLines) {
    openReturns();
    newNote("20/03/2024", "1");
    addText("A");
    addText("B");
    addText("C");
    ASSERT_EQ(noteLines("000001"), (QStringList{"001|TX|A", "004|TX|B", "007|TX|C"}));

    click(bw, "Cmdinsertlig");
    EXPECT_TRUE(shown("txtlg"));
    EXPECT_EQ(text("txtlg"), "10");  // the highest line and three
    EXPECT_EQ(focused(), find<QWidget>(bw, "txtlg"));
    type_into(bw, "txtlg", "4");
    EXPECT_EQ(messages->last(), "Cette ligne existe pas");
    EXPECT_EQ(text("txtlg"), "004");
    EXPECT_EQ(focused(), find<QWidget>(bw, "txtlg"));
    type_into(bw, "txtlg", "0");
    EXPECT_EQ(text("txtlg"), "");
    EXPECT_EQ(focused(), find<QWidget>(bw, "txtlg"));
    type_into(bw, "txtlg", "2");
    EXPECT_FALSE(shown("txtlg"));
    EXPECT_EQ(focused(), find<QWidget>(bw, "txtref"));
    type_into(bw, "txtref", "T100");
    chooseRow("DBGrid10", "imm_art", "24030001");
    click(bw, "cmdValidlig");
    // The unit's delivery-note line under the number typed, the unit right after it.
    EXPECT_EQ(noteLines("000001", "fac_lg || '|' || fac_ref || '|' || fac_imm"),
              (QStringList{"001|TX|", "002|TX|", "003|T100|24030001", "004|TX|", "007|TX|"}));
    EXPECT_EQ(unitState("24030001"), "O|XXX");

    // A text line inserted.
    click(bw, "Cmdinsertlig");
    type_into(bw, "txtlg", "5");
    type_into(bw, "txtref", "tx");
    type_into(bw, "txtli1", "D");
    click(bw, "cmdValidlig");
    EXPECT_EQ(noteLines("000001").at(4), "005|TX|D");

    // Two lines needed where one number is free: refused, nothing written, the unit in stock.
    const double stock = article("T100", "art_stk").toDouble();
    click(bw, "Cmdinsertlig");
    type_into(bw, "txtlg", "6");
    type_into(bw, "txtref", "T100");
    chooseRow("DBGrid10", "imm_art", "24030002");
    click(bw, "cmdValidlig");
    EXPECT_EQ(messages->last(), "Insertion ligne impossible");
    EXPECT_EQ(noteLines("000001").size(), 6);
    EXPECT_EQ(unitState("24030002"), "N|002");
    EXPECT_DOUBLE_EQ(article("T100", "art_stk").toDouble(), stock);
    EXPECT_TRUE(shown("frmlig"));

    // Appending goes on after the highest line.
    addText("E");
    EXPECT_EQ(noteLines("000001").last(), "010|TX|E");
    const auto numbers = noteLines("000001", "fac_lg");
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size());
}

TEST_F(GesbonEntry, UnitsArePickedByLotAndByDeliveryNoteAndSortedByAHeaderClick) {
    openReturns();
    newNote("20/03/2024", "1");
    click(bw, "Cmdajoutlig");
    click(bw, "Cmdlot");
    // The supplier's units in stock, by lot; the returned unit and the other supplier's are not offered.
    EXPECT_EQ(column("DBGrid10", "imm_art"), (QStringList{"24030005", "24030004", "24030001", "24030002", "24030003"}));
    clickHeader("DBGrid10", 6);  // "N° BL"
    EXPECT_EQ(column("DBGrid10", "num_liv"), (QStringList{"BL1", "BL1", "BL1", "BL2", "BL3"}));
    clickHeader("DBGrid10", 2);  // "Référence"
    EXPECT_EQ(column("DBGrid10", "ref_art").first(), "F200");
    chooseRow("DBGrid10", "imm_art", "24030005");
    EXPECT_EQ(text("Label10"), "Regroupement");
    EXPECT_EQ(text("Label11"), "N° pièce");
    EXPECT_EQ(text("Lblid1"), "REG9");
    EXPECT_EQ(text("lblid2"), "12");
    EXPECT_EQ(text("lbltyp"), "F");
    click(bw, "cmdAnnlig");

    // One delivery note typed: its units; a sort shows every returnable unit of the supplier.
    click(bw, "Cmdajoutlig");
    type_into(bw, "txtbl", "BL2");
    EXPECT_EQ(column("DBGrid10", "imm_art"), QStringList{"24030004"});
    clickHeader("DBGrid10", 3);  // "N° Lot"
    EXPECT_EQ(column("DBGrid10", "lot_art"), (QStringList{"AAA", "ABCDEFGHIJKLMN", "L1", "L1", "L1"}));
    // A unit of another delivery note than the one typed is not in its lot.
    chooseRow("DBGrid10", "imm_art", "24030001");
    EXPECT_EQ(messages->last(), "Aucun produit avec ce N° lot");
    EXPECT_EQ(text("txtref"), "");
    click(bw, "cmdAnnlig");

    click(bw, "Cmdajoutlig");
    click(bw, "cmdbl");
    EXPECT_EQ(column("DBGrid10", "num_liv"), (QStringList{"BL1", "BL1", "BL1", "BL2", "BL3"}));
    chooseRow("DBGrid10", "imm_art", "24030002");
    type_into(bw, "txtqte", "4");
    EXPECT_EQ(messages->last(), "Maximum : 3");
    EXPECT_EQ(text("txtqte"), "1");
    type_into(bw, "txtqte", "3");
    click(bw, "cmdValidlig");
    EXPECT_EQ(noteLines("000001", "fac_lg || '|' || fac_imm"), (QStringList{"001|", "002|24030001", "003|24030002", "004|24030003"}));
    for (const char* imm : {"24030001", "24030002", "24030003"}) EXPECT_EQ(unitState(imm), "O|XXX");

    // A supplier without units to return.
    click(bw, "Cmdquitlig");
    click(bw, "Cmdvalpied");
    newNote("20/03/2024", "3");
    click(bw, "Cmdajoutlig");
    click(bw, "Cmdlot");
    EXPECT_EQ(messages->last(), "Aucun produit à retourner ");
    click(bw, "cmdbl");
    EXPECT_EQ(messages->last(), "Aucune immatriculation à retourner ");
    EXPECT_FALSE(shown("DBGrid10"));
    EXPECT_EQ(focused(), find<QWidget>(bw, "txtref"));
}

TEST_F(GesbonEntry, ArticlesArePickedFromTheSupplierList) {
    openReturns();
    newNote("20/03/2024", "1");
    click(bw, "Cmdajoutlig");
    click(bw, "Cmdref");
    ASSERT_TRUE(shown("DBGrid5"));
    EXPECT_FALSE(shown("Frame2"));
    // The supplier's articles and the text articles of any supplier.
    EXPECT_EQ(column("DBGrid5", "art_ref"), (QStringList{"A100", "A101", "A200", "F200", "NOTE1", "T100", "U300"}));
    chooseRow("DBGrid5", "art_ref", "NOTE1");
    EXPECT_TRUE(shown("Txtmemo"));
    EXPECT_FALSE(shown("Frame3"));
    EXPECT_EQ(text("txtli1"), "NOTE DE LIVRAISON");
    EXPECT_EQ(find<QTextEdit>(bw, "Txtmemo")->toPlainText(), "Livrer au bloc\nAvant 10 heures");
    click(bw, "cmdValidlig");
    EXPECT_EQ(noteLines("000001"), (QStringList{"001|NOTE1|Livrer au bloc", "002|NOTE1|Avant 10 heures"}));

    click(bw, "Cmdajoutlig");
    click(bw, "Cmdref");
    chooseRow("DBGrid5", "art_ref", "T100");
    // The article's units of every supplier, by lot.
    EXPECT_EQ(column("DBGrid10", "lot_art"), (QStringList{"ABCDEFGHIJKLMN", "L1", "L1", "L1", "L7"}));
    chooseRow("DBGrid10", "imm_art", "24030009");  // delivered by another supplier
    EXPECT_EQ(messages->last(), "Aucun produit avec ce N° lot");
    EXPECT_EQ(text("txtref"), "");

    click(bw, "Cmdref");
    chooseRow("DBGrid5", "art_ref", "A100");  // no unit at all
    EXPECT_EQ(messages->last(), "aucun produit à retourner");
    EXPECT_EQ(text("txtref"), "");
    EXPECT_EQ(focused(), find<QWidget>(bw, "txtref"));
}

TEST_F(GesbonEntry, TheSupplierIsFoundByNameAndTheCurrencyFromItsList) {
    purchasing::create_return_note(bonfou, {"10/01/2024", "000003", "ARTICULA"});
    purchasing::create_return_note(bonfou, {"11/01/2024", "000001", "ORTHOMED"});
    openReturns();
    // Browsing: the number left empty leads to the supplier; a name finds its notes.
    click(bw, "Cmdrec");
    type_into(bw, "txtno", "");
    EXPECT_EQ(focused(), find<QWidget>(bw, "Txtclt"));
    type_into(bw, "txtnom", "  arti ");
    ASSERT_TRUE(shown("DBGrid3"));
    EXPECT_FALSE(shown("Frame1"));
    EXPECT_EQ(column("DBGrid3", "fou_nom"), QStringList{"ARTICULA"});
    chooseRow("DBGrid3", "fou_cod", "000003");
    ASSERT_TRUE(shown("DBGrid1"));
    EXPECT_EQ(column("DBGrid1", "fac_no"), QStringList{"000001"});

    // A new note: the name is a plain text, never a pattern.
    openReturns();
    click(bw, "cmdajout");
    type_into(bw, "Mskdatf", "20/03/2024");
    type_into(bw, "txtnom", "%");
    EXPECT_EQ(messages->last(), "Aucun fournisseur de ce nom");
    EXPECT_TRUE(shown("Frame1"));
    type_into(bw, "txtnom", "");
    EXPECT_EQ(column("DBGrid3", "fou_nom"), (QStringList{"ARTICULA", "ORTHOMED", "ZIMMO EXPORT"}));
    chooseRow("DBGrid3", "fou_cod", "000002");
    EXPECT_EQ(text("Txtclt"), "000002");
    EXPECT_EQ(text("txtnom"), "ZIMMO EXPORT");
    EXPECT_EQ(text("txtl5"), "GENEVE");
    EXPECT_EQ(text("txtexp"), "O");
    EXPECT_TRUE(shown("Frame1"));
    EXPECT_EQ(focused(), find<QWidget>(bw, "txtrefc"));

    // The currency: a code not in the table keeps the focus; one picked from the list.
    type_into(bw, "txtmon", "ZZZ");
    EXPECT_EQ(focused(), find<QWidget>(bw, "txtmon"));
    click(bw, "Cmdmon");
    ASSERT_TRUE(shown("DBGrid7"));
    EXPECT_FALSE(shown("Frame1"));
    EXPECT_EQ(column("DBGrid7", "mon_cle"), (QStringList{"EUR", "CHF", "USD"}));
    chooseRow("DBGrid7", "mon_cle", "USD");
    EXPECT_EQ(text("txtmon"), "USD");
    EXPECT_EQ(text("lblmon"), "Dollar US");
    EXPECT_TRUE(shown("Frame1"));
    click(bw, "cmdvalide");
    EXPECT_EQ(head("000003", "fac_clt || '|' || fac_mon || '|' || fac_eur || '|' || fac_exp"), "000002|USD|110000.0|O");
}

TEST_F(GesbonEntry, AnInsertionOfSeveralUnitsNeverTakesANumberInUse) {
    const QString no = purchasing::create_return_note(bonfou, {"20/03/2024", "000001", "ORTHOMED"});
    purchasing::ReturnRequest text{no, "2024", "20/03/2024", "000001", "N", "TX"};
    for (const char* t : {"A", "B", "C"}) ASSERT_TRUE(purchasing::commit_return_text(bonfou, text, t).ok);  // 001 004 007
    purchasing::ReturnRequest r{no, "2024", "20/03/2024", "000001", "N", "T100", "L1", "ST1", "002"};
    r.quantity = 3;
    r.insertAt = "005";
    const auto c = purchasing::commit_return_units(bonfou, inst->data() + "mondrel.mdb", r);
    // The delivery-note line at 005, one unit at 006; the next unit would need 007.
    EXPECT_TRUE(c.stopped);
    EXPECT_EQ(c.message, "Insertion ligne impossible");
    EXPECT_EQ(c.returned, 1);
    EXPECT_EQ(noteLines(no, "fac_lg || '|' || fac_imm"),
              (QStringList{"001|", "004|", "005|", "006|24030001", "007|"}));
    EXPECT_EQ(unitState("24030001"), "O|XXX");
    EXPECT_EQ(unitState("24030002"), "N|002");
    EXPECT_DOUBLE_EQ(article("T100", "art_stk").toDouble(), 9);

    // A memo becomes lines of at most 30 characters; an empty memo gives the label.
    EXPECT_EQ(purchasing::return_memo_lines("LABEL", "Livrer au bloc\r\n\r\n" + QString(35, 'x')),
              (QStringList{"Livrer au bloc", QString(30, 'x'), "xxxxx"}));
    EXPECT_EQ(purchasing::return_memo_lines("LABEL", ""), QStringList{"LABEL"});
}

TEST_F(GesbonEntry, WhatAnotherWorkstationChangedMeanwhileIsRefusedWithNothingWritten) {
    unitLineOnANewNote();
    // Sold elsewhere before the commit.
    mondrel.execute("update strproduit set tes_vte = 'O', num_vte = 'FA0001' where imm_art = '24030004'");
    click(bw, "cmdValidlig");
    EXPECT_EQ(messages->last(),
              "Aucun produit à retourner pour la référence T100, lot ABCDEFGHIJKLMN, dépôt 001, fournisseur 000001");
    EXPECT_EQ(noteLines("000001"), QStringList{});
    EXPECT_TRUE(shown("Frmmaj"));  // the entry stays open
    EXPECT_DOUBLE_EQ(article("T100", "art_stk").toDouble(), 10);
    click(bw, "cmdAnnlig");
    addText("TEXTE");

    // The note deleted elsewhere during its footer: reported, the footer stays to be left.
    messages->answer(ui::Answer::No);  // keep the note at zero
    click(bw, "Cmdquitlig");
    ASSERT_TRUE(shown("Frame4"));
    bonfou.execute("delete from strcdee where fac_no = '000001'");
    messages->clear();
    click(bw, "Cmdvalpied");
    ASSERT_FALSE(messages->texts().isEmpty());
    EXPECT_TRUE(messages->last().contains("Le bon n° 000001 n'existe plus")) << messages->last().toStdString();
    EXPECT_EQ(bonfou.scalar("select count(*) from strcdee").toInt(), 0);
    EXPECT_TRUE(shown("Cmdvalpied"));
}

// Absurd values typed into the quantity and the footer: each refused in one line, the focus
// kept in the box, nothing written and no unit taken.
TEST_F(GesbonEntry, AbsurdQuantitiesAndFooterValuesAreRefusedWithNothingWritten) {
    unitLineOnANewNote();
    for (const char* typed : {"-5", "0", "NaN", "1e308", "12,5,3", "0,5"}) {
        messages->clear();
        type_into(bw, "txtqte", typed);
        EXPECT_EQ(messages->texts(), QStringList{"Quantité incorrecte : au moins 1"}) << typed;
        EXPECT_EQ(focused(), find<QWidget>(bw, "txtqte")) << typed;
        messages->clear();
        click(bw, "cmdValidlig");
        EXPECT_EQ(messages->texts(), QStringList{"Quantité incorrecte : au moins 1"}) << typed;
        EXPECT_EQ(noteLines("000001"), QStringList{}) << typed;
        EXPECT_EQ(unitState("24030004"), "N|001") << typed;
    }
    // A readable quantity goes on: one unit returned.
    messages->clear();
    type_into(bw, "txtqte", "1");
    click(bw, "cmdValidlig");
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(unitState("24030004"), "O|XXX");

    click(bw, "Cmdquitlig");
    ASSERT_TRUE(shown("Frame4"));
    const struct {
        const char* box;
        const char* typed;
        const char* refusal;
    } footer[] = {{"Txtport", "-5", "Frais de port incorrects"},
                  {"Txtport", "1e308", "Frais de port incorrects"},
                  {"Txtport", "99999999999", "Frais de port incorrects"},
                  {"Txtexo", "NaN", "Montant exonéré incorrect"},
                  {"Txtexo", "1 000 000 000", "Montant exonéré incorrect"}};
    for (const auto& c : footer) {
        messages->clear();
        type_into(bw, c.box, c.typed);
        EXPECT_EQ(messages->texts(), QStringList{c.refusal}) << c.box << " " << c.typed;
        EXPECT_EQ(focused(), find<QWidget>(bw, c.box)) << c.box;
        messages->clear();
        click(bw, "Cmdvalpied");
        EXPECT_EQ(messages->texts(), QStringList{c.refusal}) << c.box << " " << c.typed;
        EXPECT_TRUE(shown("Cmdvalpied"));
        EXPECT_EQ(head("000001", "coalesce(fac_rglt, '')"), "") << "no footer written";
        type_into(bw, c.box, "0");
    }
    messages->clear();
    type_into(bw, "Txtport", "12,5");
    click(bw, "Cmdvalpied");
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_DOUBLE_EQ(bonfou.scalar("select fac_port from strcdee where fac_no = '000001'").toDouble(), 12.5);
}

// Every box that edits a field takes at most what the field holds.
TEST_F(GesbonEntry, BoxesTakeAtMostTheirFieldsSize) {
    openReturns();
    click(bw, "cmdajout");
    type_into(bw, "Txtclt", "1");  // the supplier first: the name box then searches nothing
    const QString flood(10000, QChar(u'W'));
    const std::pair<const char*, const char*> boxes[] = {
        {"txtnom", "fac_nom"}, {"Txtl1", "fac_l1"}, {"txtl5", "fac_l5"}, {"txtrefc", "fac_refc"}};
    for (const auto& [box, field] : boxes) {
        type_into(bw, box, flood);
        EXPECT_EQ(text(box).size(), kv::declared_size("strcdee", field)) << box;
    }
    EXPECT_EQ(find<QLineEdit>(bw, "txtli1")->maxLength(), kv::declared_size("strcdel", "fac_li1"));
    EXPECT_EQ(find<QLineEdit>(bw, "txtfref")->maxLength(), kv::declared_size("strcdel", "fac_fref"));
}

}  // namespace
}  // namespace kv::test::deliveries
