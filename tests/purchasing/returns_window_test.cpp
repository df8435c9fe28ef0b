// Supplier return notes: a note numbered from the stored notes, units of the supplier picked
// and marked returned, a line and a note deleted with their units back where they were.
#include "purchasing/QV_gesbon.h"
#include "purchasing/gesbon_store.h"
#include "tests/purchasing/deliveries_fixture.h"

#include <QTest>

namespace kv::test::deliveries {
namespace {

using purchasing::QV_gesbon;

// Fixture for return notes. Units are inserted straight into strproduit, the tests act through the
// window or the store functions, and unitState and noteLines read the stored rows back, so what is
// checked is the database and not the display.
class ReturnNotes : public DeliveryCompany {
protected:
    void SetUp() override {
        // The base comes first: inst and mondrel, used just below, are ready only after it.
        DeliveryCompany::SetUp();
        bonfou = inst->open(QStringLiteral("bonfou.mdb"));
        // Three implants of lot L1 from supplier 000001 in a client's consignment depot, one of
        // them back from a client earlier, and one of another supplier.
        for (const char* imm : {"24030001", "24030002", "24030003"})
            unit(imm, "000001", "002", "BL1");
        // This unit has an earlier movement, which a deletion must bring back as it was; blank
        // fields would not do.
        mondrel.execute("update strproduit set num_vte = 'AV0001', ref_vte = 'retour clt', clt_vte = '000777' "
                        "where imm_art = '24030002'");
        unit("24030009", "000002", "001", "BL7");
    }
    void TearDown() override {
        // The window goes before the base tears down the installation it works on. In a test that
        // has already deleted it the pointer is null, and deleting null does nothing.
        delete bw.data();
        DeliveryCompany::TearDown();
    }
    // Adds an unsold unit of T100, lot L1, at 40. The values are bound in column order, depot
    // before supplier, which is the reverse of the parameters.
    void unit(const QString& imm, const QString& supplier, const QString& depot, const QString& note) {
        mondrel.execute("insert into strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, tes_vte, num_dep, fou_cde, "
                        "num_liv, dat_liv, pro_pac, pro_li1, pro_typ, pro_nho, num_vte, ref_vte, clt_vte) values "
                        "(?, '20', 'T100', 'L1', 'ST1', 'N', ?, ?, ?, '15/03/2024', 40, 'IMPLANT T100', 'N', 'HOM1', '', '', '')",
                        {imm, depot, supplier, note});
    }
    // The window has no parent, so the test owns it. Opening another replaces the pointer without
    // deleting the first window: delete bw before calling this again.
    QV_gesbon* openReturns() {
        bw = new QV_gesbon;
        bw->show();
        settle();
        return bw;
    }
    // State, depot, then the number, reference and client of the last movement: "N|002|||" is a
    // unit in depot 002 with no movement. In SQL a null makes the whole joined text null, which is
    // why unit() stores empty strings.
    QString unitState(const QString& imm) {
        return mondrel
            .scalar("select tes_vte || '|' || num_dep || '|' || num_vte || '|' || ref_vte || '|' || clt_vte from strproduit "
                    "where imm_art = ?", {imm})
            .toString();
    }
    QStringList noteLines(const QString& no, const QString& fields = "fac_lg || '|' || fac_ref || '|' || fac_imm") {
        QStringList out;
        auto rs = bonfou.openRecordset(
            QStringLiteral("select %1 from strcdel where fac_no = ? and fac_lg <> '000' order by fac_lg").arg(fields), {no});
        for (; !rs.eof(); rs.moveNext()) out << rs.value(0).toString();
        return out;
    }

    db::Database bonfou;
    // Turns null by itself when the window is deleted, so TearDown can delete it whatever the test
    // did.
    QPointer<QV_gesbon> bw;
};

TEST_F(ReturnNotes, UnitsAreReturnedAndANoteDeletedPutsThemBack) {
    openReturns();
    EXPECT_EQ(bw->windowTitle(), "Gestion des Bons de retour Fournisseurs");
    // Nothing is stored yet, so there is no last note to go to. The button is enabled once the
    // note below exists.
    EXPECT_FALSE(find<QPushButton>(bw, "cmdLast")->isEnabled());
    click(bw, "cmdajout");
    type_into(bw, "Mskdatf", "20/03/2024");
    type_into(bw, "Txtclt", "1");
    EXPECT_EQ(find<QLineEdit>(bw, "txtnom")->text(), "ORTHOMED");
    type_into(bw, "txtrefc", "RMA-5");
    click(bw, "cmdvalide");
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(find<QLineEdit>(bw, "txtno")->text(), "000001");  // the first note of an empty table
    // Kind BON, year 2024 taken from the typed date, header mark ENT, not transferred (N), and the
    // reference, all joined in one text.
    EXPECT_EQ(bonfou.scalar("select fac_rep || fac_aa || fac_lg || fac_cpt || fac_refc from strcdee").toString(),
              "BON2024ENTNRMA-5");

    click(bw, "Cmdajoutlig");
    // The beginning of a reference, in lower case, is enough to list the units of T100.
    type_into(bw, "txtref", "t10");
    auto* units = find<ui::DataGrid>(bw, "DBGrid10");
    ASSERT_FALSE(units->isHidden());
    EXPECT_EQ(units->rowCountShown(), 4);  // every supplier's units of the reference
    units->activateRow(0);
    settle();
    // Four rows are listed but only three units match the supplier, lot and depot of the row
    // picked, so 4 is over the maximum.
    type_into(bw, "txtqte", "4");
    EXPECT_EQ(messages->last(), "Maximum : 3");
    type_into(bw, "txtqte", "2");
    click(bw, "cmdValidlig");
    EXPECT_EQ(messages->texts(), QStringList{"Maximum : 3"});
    // One request for two units gives three lines: a heading that names the delivery, then one
    // line per unit, the lowest unit number first.
    EXPECT_EQ(noteLines("000001"), (QStringList{"001|TX|", "002|T100|24030001", "003|T100|24030002"}));
    EXPECT_EQ(noteLines("000001", "fac_li1").first(), "Bon Livraison: BL1 du 15/03/2024");
    // One unit at 40.0, and 48.0 with tax at 20 %. Index 1 skips the heading.
    EXPECT_EQ(noteLines("000001", "fac_qte || '|' || fac_pv || '|' || fac_ht || '|' || fac_ttc || '|' || fac_dep").at(1),
              "1.0|40.0|40.0|48.0|001");
    EXPECT_EQ(unitState("24030001"), "O|XXX|000001|retour frn|000001");
    // The earlier movement AV0001 is overwritten here, yet it must come back when the note is
    // deleted.
    EXPECT_EQ(unitState("24030002"), "O|XXX|000001|retour frn|000001");
    EXPECT_EQ(unitState("24030003"), "N|002|||");
    // Two of the 10 in stock have left. The deletion below brings the stock back to 10.
    EXPECT_DOUBLE_EQ(article("T100", "art_stk").toDouble(), 8);
    click(bw, "Cmdquitlig");
    EXPECT_TRUE(find<QPushButton>(bw, "cmdLast")->isEnabled());

    // Deleting needs the right to delete documents.
    gv().droit_supp_doc = "N";
    click(bw, "cmdsup");
    EXPECT_EQ(messages->last(), "Vous n'avez pas le droit de supprimer un document");
    EXPECT_EQ(bonfou.scalar("select count(*) from strcdee").toInt(), 1);
    gv().droit_supp_doc = "O";
    messages->answer(ui::Answer::Yes);
    click(bw, "cmdsup");
    EXPECT_EQ(messages->last(), "Etes-vous sûr de vouloir supprimer ce bon ? ");
    EXPECT_EQ(bonfou.scalar("select count(*) from strcdee").toInt(), 0);
    EXPECT_EQ(bonfou.scalar("select count(*) from strcdel").toInt(), 0);
    // The rows kept in strbonetat for the returned units go with the note.
    EXPECT_EQ(bonfou.scalar("select count(*) from strbonetat").toInt(), 0);
    // Back in the client's depot, with the movement they had before.
    EXPECT_EQ(unitState("24030001"), "N|002|||");
    EXPECT_EQ(unitState("24030002"), "N|002|AV0001|retour clt|000777");
    EXPECT_DOUBLE_EQ(article("T100", "art_stk").toDouble(), 10);
}

// "Créer" dates a new note today in "Du", selected, the focus in it: clicked into, past the end of
// its text or on it, and typed over, the note is stored with the date typed.
TEST_F(ReturnNotes, TheDateOfANewNoteClickedIntoAndTypedOverIsStored) {
    // Each pass opens a new window and stores one more note, so the clicks of one case cannot
    // affect the next.
    for (const ClicksIntoBox& c : clicks_before_typing()) {
        SCOPED_TRACE(c.how);
        openReturns();
        click(bw, "cmdajout");
        auto* du = find<ui::DateEdit>(bw, "Mskdatf");
        // The clicks are meant to land in a box that already has the focus, so the case has no
        // sense without it.
        ASSERT_TRUE(du->hasFocus());
        for (const InBox where : c.clicks) click_in_box(du, where);
        // Digits alone: the box puts in the slashes. Exactly 28/12/2026 must come out, with
        // nothing left of today's date.
        QTest::keyClicks(du, QStringLiteral("28122026"));
        EXPECT_EQ(du->text(), "28/12/2026");
        type_into(bw, "Txtclt", "1");
        type_into(bw, "txtrefc", "RMA-5");
        messages->clear();
        click(bw, "cmdvalide");
        // The number is read from the window because the notes of the earlier passes are still
        // stored.
        const QString no = find<QLineEdit>(bw, "txtno")->text();
        EXPECT_EQ(bonfou.scalar("select fac_datf from strcdee where fac_no = ?", {no}).toString(), "28/12/2026")
            << messages->texts().join(" | ").toStdString();
        delete bw.data();
    }
}

TEST_F(ReturnNotes, AChangeKeepsOnlyTheReferenceAndATransferredNoteStays) {
    purchasing::ReturnHeader h{"20/03/2024", "000001", "ORTHOMED"};
    h.currency = "EUR";
    // Created through the store, without the window, so that the window opens on a note that
    // already exists.
    const QString no = purchasing::create_return_note(bonfou, h);
    openReturns();
    EXPECT_EQ(find<QLineEdit>(bw, "txtno")->text(), no);
    click(bw, "CmdModifier");
    EXPECT_EQ(messages->last(), "modifs possibles : ref/lignes ");
    type_into(bw, "txtrefc", "NOUVELLE REF");
    type_into(bw, "txtnom", "AUTRE NOM");
    click(bw, "cmdvalide");
    // The new reference is stored, while the name typed over in the same change is dropped.
    EXPECT_EQ(bonfou.scalar("select fac_refc || '|' || fac_nom from strcdee").toString(), "NOUVELLE REF|ORTHOMED");
    click(bw, "Cmdquitlig");
    bonfou.execute("update strcdee set fac_cpt = 'T'");
    // The mark was set directly in the table, so the window is opened afresh to read it.
    delete bw.data();
    openReturns();
    click(bw, "CmdModifier");
    EXPECT_EQ(messages->last(), "Document transféré non modifiable");
    // A supplier picked from the list fills a new note's header.
    click(bw, "cmdajout");
    click(bw, "Cmdclt");
    auto* list = find<ui::DataGrid>(bw, "DBGrid3");
    ASSERT_FALSE(list->isHidden());
    // Rows count from 0, so this is the third supplier, 000003.
    list->activateRow(2);
    settle();
    EXPECT_EQ(find<QLineEdit>(bw, "Txtclt")->text(), "000003");
    EXPECT_EQ(find<QLineEdit>(bw, "txtnom")->text(), "ARTICULA");
    EXPECT_FALSE(find<QWidget>(bw, "Frame1")->isHidden());
}

TEST_F(ReturnNotes, ALineDeletedGivesItsOwnUnitBack) {
    const QString no = purchasing::create_return_note(bonfou, {"20/03/2024", "000001", "ORTHOMED"});
    purchasing::ReturnRequest r{no, "2024", "20/03/2024", "000001", "N", "T100", "L1", "ST1", "002"};
    r.quantity = 3;
    // The path is made by plain joining, which relies on data() ending with a separator.
    const auto c = purchasing::commit_return_units(bonfou, inst->data() + "mondrel.mdb", r);
    ASSERT_TRUE(c.ok) << c.message.toStdString();
    EXPECT_EQ(c.lines, (QStringList{"001", "002", "003", "004"}));  // heading, then three units one apart
    purchasing::delete_return_line(bonfou, inst->data() + "mondrel.mdb", no, "2024", "003", "24030002");
    // The lines that remain keep their numbers, so a gap is left at 003.
    EXPECT_EQ(noteLines(no), (QStringList{"001|TX|", "002|T100|24030001", "004|T100|24030003"}));
    EXPECT_EQ(unitState("24030002"), "N|002|AV0001|retour clt|000777");
    EXPECT_EQ(unitState("24030001"), "O|XXX|" + no + "|retour frn|000001");
    // 10 in stock, less the 3 returned, plus the 1 given back.
    EXPECT_DOUBLE_EQ(article("T100", "art_stk").toDouble(), 8);
}

TEST_F(ReturnNotes, NumbersRunOnFromTheHighestStoredNote) {
    // The highest number belongs to 2023 and the 2024 note is far lower: a count kept by year
    // would give 000008 and not 000042.
    bonfou.execute("insert into strcdee (fac_no, fac_aa, fac_lg, fac_rep) values ('000041', '2023', 'ENT', 'BON'), "
                   "('000007', '2024', 'ENT', 'BON')");
    // Asking for the next number does not take it: the creation just below gets the same one.
    EXPECT_EQ(purchasing::next_return_number(bonfou), "000042");
    EXPECT_EQ(purchasing::create_return_note(bonfou, {"02/01/2024", "000001"}), "000042");
    // The year follows the date of the note and the number does not: a note dated in 2023 still
    // comes after 000042.
    EXPECT_EQ(purchasing::create_return_note(bonfou, {"31/12/2023", "000001"}), "000043");
    EXPECT_EQ(bonfou.scalar("select fac_aa from strcdee where fac_no = '000043'").toString(), "2023");
}

TEST_F(ReturnNotes, NoUnitToReturnIsAPlainMessageAndWritesNothing) {
    const QString no = purchasing::create_return_note(bonfou, {"20/03/2024", "000001"});
    // No unit belongs to lot L9, so the request finds nothing and not even the heading line may be
    // written.
    purchasing::ReturnRequest r{no, "2024", "20/03/2024", "000001", "N", "T100", "L9", "ST1", "002"};
    r.quantity = 1;
    const auto c = purchasing::commit_return_units(bonfou, inst->data() + "mondrel.mdb", r);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.message, "Aucun produit à retourner pour la référence T100, lot L9, dépôt 002, fournisseur 000001");
    EXPECT_FALSE(c.message.contains("select"));
    EXPECT_EQ(noteLines(no), QStringList{});
    // A transferred note cannot be deleted.
    bonfou.execute("update strcdee set fac_cpt = 'T'");
    // The function returns a message when it refuses and nothing when it deletes. A deletion would
    // give "" here and fail the check.
    EXPECT_EQ(purchasing::delete_return_note(bonfou, inst->data() + "mondrel.mdb", no, "2024").value_or(""),
              "cde fourn transférée !!! impossible");
}

// A unit line is committed only under the very header row the window created, still there and
// not transferred: a note deleted meanwhile by a desk that did not see it in entry (its units
// back in stock and offered again), transferred, or deleted and its number taken by a new note
// gets no line and marks no unit returned, and the operator is told.
TEST_F(ReturnNotes, AUnitLineUnderANoteGoneMeanwhileIsRefusedAndMarksNothing) {
    const QString mondrelPath = inst->data() + "mondrel.mdb";
    // Index i picks both the change and its name, and index 1 also selects the "transferred"
    // wording below, so keep the order of the two arrays the same.
    const std::function<void()> changes[] = {
        [&] { ASSERT_FALSE(purchasing::delete_return_note(bonfou, mondrelPath, "000001", "2024")); },
        [&] { bonfou.execute("update strcdee set fac_cpt = 'T' where fac_no = '000001'"); },
        [&] {
            ASSERT_FALSE(purchasing::delete_return_note(bonfou, mondrelPath, "000001", "2024"));
            // With the table empty the new note gets 000001 again. The number shown in the window
            // therefore exists but names another header row, so comparing numbers alone would let
            // the line through.
            EXPECT_EQ(purchasing::create_return_note(bonfou, {"21/03/2024", "000001", "ORTHOMED"}), "000001");
        },
    };
    const char* names[] = {"deleted", "transferred", "renumbered"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        for (const char* imm : {"24030001", "24030002", "24030003"})
            mondrel.execute("update strproduit set tes_vte = 'N', num_dep = '002', num_vte = '', ref_vte = '', "
                            "clt_vte = '' where imm_art = ?", {imm});
        // All three tables are emptied so that each pass starts again at note 000001 with no saved
        // unit states.
        bonfou.execute("delete from strcdee");
        bonfou.execute("delete from strcdel");
        bonfou.execute("delete from strbonetat");
        openReturns();
        click(bw, "cmdajout");
        type_into(bw, "Mskdatf", "20/03/2024");
        type_into(bw, "Txtclt", "1");
        click(bw, "cmdvalide");
        ASSERT_EQ(find<QLineEdit>(bw, "txtno")->text(), "000001");
        click(bw, "Cmdajoutlig");
        type_into(bw, "txtref", "t10");
        find<ui::DataGrid>(bw, "DBGrid10")->activateRow(0);
        settle();
        type_into(bw, "txtqte", "1");
        click(bw, "cmdValidlig");
        // A first line goes through while the note is still there, which shows that the later
        // refusal is due to the change and not to the entry.
        ASSERT_EQ(noteLines("000001"), (QStringList{"001|TX|", "002|T100|24030001"}));
        // Made behind the open window, which still shows note 000001.
        changes[i]();
        const auto states = [&] {
            QStringList out;
            for (const char* imm : {"24030001", "24030002", "24030003", "24030009"}) out << unitState(imm);
            return out;
        };
        // Taken after the change, because a deletion has already put unit 24030001 back in stock.
        // Only what the refused line does is compared.
        const QStringList before = states();
        const int rows = bonfou.scalar("select count(*) from strcdel").toInt();
        click(bw, "Cmdajoutlig");
        type_into(bw, "txtref", "t10");
        auto* units = find<ui::DataGrid>(bw, "DBGrid10");
        ASSERT_FALSE(units->isHidden());
        units->activateRow(0);
        settle();
        type_into(bw, "txtqte", "1");
        click(bw, "cmdValidlig");
        EXPECT_EQ(messages->last(), (i == 1 ? QString("Le bon de retour N° 000001 a été transféré entre-temps. ")
                                            : QString("Le bon de retour N° 000001 n'existe plus : il a été supprimé "
                                                      "entre-temps. ")) +
                                        "La ligne n'est pas enregistrée.");
        EXPECT_EQ(bonfou.scalar("select count(*) from strcdel").toInt(), rows);
        EXPECT_EQ(states(), before);
        // The transferred note rightly keeps the row of 24030001 from its first line, so that unit
        // is left out. No other unit may have one.
        EXPECT_EQ(bonfou.scalar("select count(*) from strbonetat where imm_art <> '24030001'").toInt(), 0);
        delete bw.data();
        settle();
    }
}

}  // namespace
}  // namespace kv::test::deliveries

#include "master/QV_artges.h"
#include "master/fouges_records.h"
#include "purchasing/demo_deliveries.h"
#include "purchasing/demo_orders.h"
#include "reference/QV_parrgt.h"
#include "reference/fixed_tables.h"

namespace kv::test::deliveries {
namespace {

// Uses no fixture, so it builds its own installation and resets the shared context at both ends.
// The fills run from the tables others refer to up to the deliveries, which need suppliers,
// articles and orders in place.
TEST(DemoDeliveries, APartlyDeliveredOrderAndAReturnNote) {
    reset_context();
    ScriptedMessages messages;
    Installation inst;
    inst.signIn();
    reference::fill_demo_fixed(inst.paths());
    reference::fill_demo_parrgt(inst.paths());
    master::fill_demo_suppliers(inst.paths());
    master::fill_demo_articles(inst.paths());
    purchasing::fill_demo_supplier_orders(inst.paths());
    purchasing::fill_demo_deliveries(inst.paths());
    db::Database cdefou = inst.open("cdefou.mdb"), bonfou = inst.open("bonfou.mdb"), mondrel = inst.open("mondrel.mdb");
    // A line with both a delivered and a remaining quantity is one received in part.
    EXPECT_GT(cdefou.scalar("select count(*) from strcdel where fac_qliv > 0 and fac_qrel > 0").toInt(), 0);
    EXPECT_EQ(inst.open("cptfou.mdb").scalar("select liv_num from strbonliv").toString(), "BL-DEMO-1");
    EXPECT_EQ(bonfou.scalar("select fac_no from strcdee").toString(), "000001");
    // One demo unit went back to the supplier: out of stock, in depot XXX. The check after it
    // wants others of the same delivery still in stock.
    EXPECT_EQ(mondrel.scalar("select count(*) from strproduit where num_liv = 'BL-DEMO-1' and tes_vte = 'O' "
                             "and num_dep = 'XXX'").toInt(), 1);
    EXPECT_GT(mondrel.scalar("select count(*) from strproduit where num_liv = 'BL-DEMO-1' and tes_vte = 'N'").toInt(), 0);
    purchasing::fill_demo_deliveries(inst.paths());  // once only
    EXPECT_EQ(bonfou.scalar("select count(*) from strcdee").toInt(), 1);
    // The checks above are all EXPECT, so this reset is reached even when one of them fails, and
    // later tests start from a fresh context.
    reset_context();
}

}  // namespace
}  // namespace kv::test::deliveries
