// Supplier orders generated one per supplier from the open lines of a client order and from
// the proposals of a placement confirmation.
#include "tests/purchasing/orders_fixture.h"

#include "data/numbering.h"
#include "documents/QV_facges.h"
#include "documents/facges_lines.h"
#include "master/cltges_records.h"

#include <QDate>

namespace kv::test::orders {
namespace {

class Generation : public OrderCompany {
protected:
    void SetUp() override {
        OrderCompany::SetUp();
        year = QString::number(QDate::currentDate().year());
        inst->open("numerotation_frs.mdb").execute(
            "update strnumero set doc_num = '000300' where doc_typ = 'FRS' and doc_aa = ?", {year});
        clientOrders = inst->open("commande.mdb");
        tri = kv::test::desk_work();
    }
    // The client order 000001 of the clinic 000010, entered through the documents window: an
    // article of supplier 000001, a text line, one of 000002, another of 000001. Its lines name
    // their article's supplier as they are written.
    void clientOrder() {
        mondrel.execute("insert into strparam (cod_par, num_par, lib_par) values ('Z', 'KOD', 'ZONE KOD'), "
                        "('D', '001', 'PRINCIPAL'), ('D', '101', 'DEPOT PARC'), ('R', '000', 'AUCUN'), "
                        "('H', '000', 'AUCUN')");
        master::add_client(mondrel, {{"clt_cod", "000010"}, {"clt_nom", "CLINIQUE DU PARC"}, {"clt_zone", "KOD"},
                                     {"clt_dep", "101"}, {"clt_rgt", "01"}, {"clt_fam", "000"}, {"clt_rep", "000"},
                                     {"clt_exp", "N"}, {"clt_fac", "O"}});
        mondrel.execute("update strarticle set art_tar = 'H', art_pv1 = 50, art_fam = 'FA1'");
        data::add_counter_row(inst->data() + data::numbering_file("CDE", QString()), "CDE", year);
        auto& g = kv::gv();
        g.droit_zone = "N";
        g.zone_profil = "X";
        g.droit_dep = "O";
        g.typ_doc = "CDE";
        QPointer<documents::QV_facges> fw = new documents::QV_facges;
        fw->show();
        settle();
        documents::attach_line_entry(fw);
        click(fw, "cmdajout2");
        settle();
        type_into(fw, "txtcde", "000010");
        click(fw, "Option100_1");
        settle();
        ASSERT_EQ(find<QLineEdit>(fw, "txtno")->text(), "000001");
        const std::pair<const char*, const char*> typed[] = {
            {"A100", "2"}, {"tx", "POUR LE DR MARTIN"}, {"B300", "1"}, {"A101", "3"}};
        for (const auto& [ref, value] : typed) {
            click(fw, "cmdajout_l");
            settle();
            type_into(fw, "txtref", ref);
            // The client order's own designation of the first article.
            if (QString::fromLatin1(ref) == "A100") type_into(fw, "Txtli1", "PROTHESE SUR MESURE");
            if (QString::fromLatin1(ref) == "tx") {
                type_into(fw, "Txtli1", value);
            } else {
                type_into(fw, "Txtqtel", value);
                enter_and_leave(fw, "Txtpx");
            }
            click(fw, "cmdvalide_l");
            settle();
        }
        delete fw.data();
        g.typ_doc.clear();
        ASSERT_EQ(clientOrders.scalar("select count(*) from strfacl where fac_no = '000001' and fac_lg <> '000'").toInt(), 4);
    }
    QString sourceState(const QString& lg) {
        return clientOrders.scalar("select fac_cpt from strfacl where fac_no = '000001' and fac_lg = ?", {lg}).toString();
    }
    QString year;
    db::Database clientOrders, tri;
};

TEST_F(Generation, AClientOrderGivesOneOrderPerSupplierAndOnePrintRun) {
    clientOrder();
    kv::gv().num_orig = "000001";
    open();
    // The first supplier's header is prepared; the operator validates it.
    EXPECT_EQ(text("Txtclt"), "000001");
    EXPECT_EQ(text("txtnom"), "ORTHOMED");
    EXPECT_EQ(text("Mskdatf"), QDate::currentDate().toString("dd/MM/yyyy"));
    click(w, "cmdvalide");
    EXPECT_EQ(lines("000301", "fac_ref"), (QStringList{"A100", "A101"}));
    EXPECT_EQ(lines("000301", "fac_li1"), (QStringList{"PROTHESE SUR MESURE", "ARTICLE A101"}));
    EXPECT_EQ(line("000301", "001", "fac_qte").toDouble(), 2);
    EXPECT_DOUBLE_EQ(line("000301", "001", "fac_px").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(line("000301", "004", "fac_ht").toDouble(), 36);
    EXPECT_EQ(header("000301", "fac_blv"), "000001");
    EXPECT_DOUBLE_EQ(header("000301", "fac_ht").toDouble(), 61);
    EXPECT_FALSE(header("000301", "fac_ech").isEmpty());
    EXPECT_EQ(sourceState("003"), "T");
    EXPECT_EQ(sourceState("012"), "T");
    EXPECT_EQ(sourceState("009"), "N");
    EXPECT_EQ(onOrder("A100"), 4);
    // The next supplier's header waits for its validation.
    EXPECT_EQ(text("Txtclt"), "000002");
    EXPECT_EQ(kv::gv().aig_ajout_doc, -1);
    EXPECT_FALSE(WindowRegistry::instance().requests().contains("QV_edtfou"));
    click(w, "cmdvalide");
    EXPECT_EQ(lines("000302", "fac_ref"), QStringList{"B300"});
    EXPECT_EQ(line("000302", "001", "fac_tva").toString(), "0");  // a supplier not subject to VAT
    EXPECT_EQ(header("000302", "fac_clm"), "NONN");
    EXPECT_EQ(sourceState("009"), "T");
    EXPECT_EQ(sourceState("006"), "N");  // text lines are never ordered
    EXPECT_EQ(clientOrders.scalar("select fac_cpt from strface where fac_no = '000001' and fac_lg = 'ENT'").toString(),
              "T");
    EXPECT_EQ(kv::gv().num_orig, "");
    EXPECT_EQ(kv::gv().mode_edt, "RED");
    EXPECT_EQ(kv::gv().typ_doc, "CDE");
    EXPECT_EQ(kv::gv().num_deb, "000301");
    EXPECT_EQ(kv::gv().num_fin, "000302");
    EXPECT_EQ(WindowRegistry::instance().requests().count("QV_edtfou"), 1);
    EXPECT_EQ(kv::gv().aig_ajout_doc, 0);
    // No question about a zero total and no message on the way.
    EXPECT_EQ(messages->texts(), QStringList{});
}

// A client order written before its lines named their supplier: each line goes to its
// article's supplier; a line that names one keeps it (B300 here goes to 000001, whose article
// is bought from 000002).
TEST_F(Generation, LinesWithoutTheirSupplierGoToTheirArticlesSupplier) {
    clientOrder();
    clientOrders.execute("update strfacl set fac_ste = null where fac_no = '000001' and fac_ref = 'A100'");
    clientOrders.execute("update strfacl set fac_ste = '' where fac_no = '000001' and fac_ref = 'A101'");
    clientOrders.execute("update strfacl set fac_ste = '000001' where fac_no = '000001' and fac_ref = 'B300'");
    kv::gv().num_orig = "000001";
    open();
    EXPECT_EQ(text("Txtclt"), "000001");
    EXPECT_EQ(text("txtnom"), "ORTHOMED");
    click(w, "cmdvalide");
    EXPECT_EQ(lines("000301", "fac_ref"), (QStringList{"A100", "B300", "A101"}));
    EXPECT_EQ(header("000301", "fac_clt"), "000001");
    for (const char* lg : {"003", "009", "012"}) EXPECT_EQ(sourceState(QString::fromLatin1(lg)), "T") << lg;
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdee").toInt(), 1);
    EXPECT_EQ(kv::gv().num_deb, "000301");
    EXPECT_EQ(WindowRegistry::instance().requests().count("QV_edtfou"), 1);
}

TEST_F(Generation, ARunBrokenOffGoesOnWithWhatRemains) {
    clientOrder();
    kv::gv().num_orig = "000001";
    open();
    click(w, "cmdvalide");
    w->close();
    settle();
    open();
    EXPECT_EQ(text("Txtclt"), "000002");
    click(w, "cmdvalide");
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdee").toInt(), 2);
    EXPECT_EQ(kv::gv().num_deb, "000302");
    EXPECT_EQ(kv::gv().num_fin, "000302");  // a single order: the range of that number
}

TEST_F(Generation, AClientOrderWithNothingLeftToOrderClearsItsRequest) {
    clientOrders.execute("insert into strfacl (fac_aa, fac_no, fac_lg, fac_ste, fac_ref, fac_qte, fac_cpt) values "
                         "('2026', '000501', '001', '000001', 'A100', 1, 'T')");
    kv::gv().num_orig = "000501";
    open();
    EXPECT_EQ(messages->texts(), QStringList{"Aucune commande à générer"});
    EXPECT_EQ(kv::gv().num_orig, "");
    click(w, "cmdajout");  // a later creation is a plain one
    EXPECT_EQ(text("Txtclt"), "");
}

TEST_F(Generation, ProposalsOfAConfirmationGiveOrdersAndGoAway) {
    tri.execute("insert into cdefrs (frs_confirm, frs_fourn, frs_ref, frs_qte) values "
                "('000123', '000002', 'B300', 2), ('000123', '000001', 'A100', 1), ('000123', '000001', 'A200', 4)");
    kv::gv().cre_auto = "000123";
    open();
    EXPECT_EQ(text("Txtclt"), "000001");
    EXPECT_EQ(text("txtrefc"), "Confirmation 000123");
    click(w, "cmdvalide");
    EXPECT_EQ(lines("000301", "fac_ref"), (QStringList{"A100", "A200"}));
    EXPECT_EQ(lines("000301", "fac_li1"), (QStringList{"ARTICLE A100", "ARTICLE A200"}));
    EXPECT_EQ(line("000301", "004", "fac_qte").toDouble(), 4);
    EXPECT_EQ(header("000301", "fac_blv"), "000123");
    EXPECT_EQ(header("000301", "fac_refc"), "Confirmation 000123");
    EXPECT_EQ(tri.scalar("select count(*) from cdefrs").toInt(), 1);
    EXPECT_EQ(text("Txtclt"), "000002");
    click(w, "cmdvalide");
    EXPECT_EQ(tri.scalar("select count(*) from cdefrs").toInt(), 0);
    EXPECT_DOUBLE_EQ(line("000302", "001", "fac_px").toDouble(), 90);
    EXPECT_EQ(kv::gv().cre_auto, "");
    EXPECT_EQ(kv::gv().num_deb, "000301");
    EXPECT_EQ(kv::gv().num_fin, "000302");
    EXPECT_EQ(WindowRegistry::instance().requests().count("QV_edtfou"), 1);
}

TEST_F(Generation, NoProposalClosesTheWindowAndClearsTheRequest) {
    kv::gv().cre_auto = "000124";
    open();
    settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(kv::gv().cre_auto, "");
}

TEST_F(Generation, AnUnknownReferenceIsStillOrderedAtZero) {
    tri.execute("insert into cdefrs (frs_confirm, frs_fourn, frs_ref, frs_qte) values ('000125', '000001', 'A10', 2)");
    kv::gv().cre_auto = "000125";
    open();
    click(w, "cmdvalide");
    // A prefix of a reference is no article in a generation.
    EXPECT_EQ(messages->texts(), QStringList{"Référence inconnue"});
    EXPECT_EQ(lines("000301", "fac_ref"), QStringList{"A10"});
    EXPECT_EQ(line("000301", "001", "fac_px").toDouble(), 0);
    EXPECT_EQ(tri.scalar("select count(*) from cdefrs").toInt(), 0);
}

}  // namespace
}  // namespace kv::test::orders

namespace kv::test::orders {
namespace {

TEST_F(Generation, AHeaderGivenAnotherSupplierIsRemovedAndTheSourceOfferedAgain) {
    tri.execute("insert into cdefrs (frs_confirm, frs_fourn, frs_ref, frs_qte) values ('000126', '000001', 'A100', 2)");
    kv::gv().cre_auto = "000126";
    open();
    type_into(w, "Txtclt", "000003");  // the operator changes the supplier
    click(w, "cmdvalide");
    EXPECT_EQ(messages->last(), "Aucune ligne sur ce document, nous le supprimons");
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdee").toInt(), 0);
    EXPECT_EQ(tri.scalar("select count(*) from cdefrs").toInt(), 1);
    // The removed order gave its number back.
    EXPECT_EQ(inst->open("numerotation_frs.mdb")
                  .scalar("select doc_num from strnumero where doc_typ = 'FRS' and doc_aa = ?", {year})
                  .toString(),
              "000300");
    // The same proposal is prepared again; this time it is ordered under that number, alone in
    // the print range.
    EXPECT_EQ(text("Txtclt"), "000001");
    click(w, "cmdvalide");
    EXPECT_EQ(lines("000301", "fac_ref"), QStringList{"A100"});
    EXPECT_EQ(kv::gv().num_deb, "000301");
    EXPECT_EQ(kv::gv().num_fin, "000301");
}

}  // namespace
}  // namespace kv::test::orders
