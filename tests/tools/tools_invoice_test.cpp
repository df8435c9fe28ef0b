// The corrections of the invoices from the client cards: the representative code over a range
// of dates (tool 01) and one client's name and addresses (tool 08).
#include "tests/tools/tools_fixture.h"

#include "platform/ui/datagrid.h"
#include "tests/support/progress_record.h"

#include <QLineEdit>

namespace kv::test::tools_fixture {
namespace {

using ui::Answer;

class InvoiceTools : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        mondrel().execute("insert into strclient (clt_cod, clt_nom, clt_dep, clt_zone, clt_rep) values "
                          "('009999', 'CLIENT PARTI', '105', '000', 'R09')");
        invoice("000001", "05/01/2016", "000001");
        invoice("000002", "31/01/2016", "009999");
        invoice("000003", "15/01/2016", "000001");
        invoice("000004", "01/02/2016", "000002");
        invoice("000005", "04/01/2016", "000002");
        invoice("000009", "20/01/2016", "000002");
        invoice("000006", "10/02/2016", "000001");
        // Since then: a client card is gone, an invoice lost its client code, the representatives
        // and the first client's name and address changed.
        mondrel().execute("delete from strclient where clt_cod = '009999'");
        db("vente.mdb").execute("update strface set fac_clt = null where fac_no = '000003'");
        mondrel().execute("update strclient set clt_rep = 'N' || substr(clt_rep, 2), clt_nom = 'NOUVEAU ' || clt_nom, clt_l1 = "
                          "'NOUVELLE RUE' where clt_cod in ('000001', '000002')");
    }
    QString rep(const QString& aa, const QString& no) const {
        return field("vente.mdb", "select fac_rep from strface where fac_aa = ? and fac_no = ?", {aa, no}).toString();
    }
    QVariant header(const QString& no, const QString& f) const {
        return field("vente.mdb", QStringLiteral("select %1 from strface where fac_no = ?").arg(f), {no});
    }
};

TEST_F(InvoiceTools, RepresentativeCodesOfARangeFromTheClientCards) {
    tools::QV_outils* w = openTool("01");
    EXPECT_TRUE(find<QWidget>(w, "Mskdate")->hasFocus());
    type_into(w, "Mskdate", "05012016");
    type_into(w, "Mskdatefin", "31012016");
    messages->answer(Answer::No);
    click(w, "cmdval01");
    settle();
    EXPECT_EQ(rep("2016", "000001"), "R01");
    EXPECT_FALSE(closed());
    messages->clear();
    messages->answer(Answer::Yes);
    click(w, "cmdval01");
    settle();
    EXPECT_TRUE(closed());
    EXPECT_EQ(rep("2016", "000001"), "N01");
    EXPECT_EQ(rep("2016", "000009"), "N02");
    EXPECT_EQ(rep("2016", "000002"), "R09");  // reported and left as it was
    EXPECT_EQ(rep("2016", "000003"), "R01");  // no client code
    EXPECT_EQ(rep("2016", "000004"), "R02");  // after the range
    EXPECT_EQ(rep("2016", "000005"), "R02");  // before the range
    // One end message: the invoices written, the one whose card is gone named.
    ASSERT_EQ(messages->texts().size(), 2);
    EXPECT_EQ(messages->texts().at(1),
              "Ok Termine\n\nLignes écrites :\n  factures et avoirs (strface de vente.mdb) : 2\n\nLignes ignorées (1) :\n"
              "  Facture 2016/000002 (client 009999) : fiche client introuvable, laissée telle quelle\n\n"
              "Voulez-vous enregistrer la liste des lignes dans un fichier ?");
}

TEST_F(InvoiceTools, RangeWithoutInvoicesAndDatesMissing) {
    tools::QV_outils* w = openTool("01");
    type_into(w, "Mskdate", "01032016");
    click(w, "cmdval01");
    settle();
    EXPECT_EQ(messages->last(), "date obligatoire");
    EXPECT_FALSE(closed());
    type_into(w, "Mskdatefin", "31012016");
    messages->answer(Answer::Yes);
    click(w, "cmdval01");
    settle();
    EXPECT_EQ(messages->last(), "Aucune facture concernée");
    EXPECT_TRUE(closed());
}

// Tool 08 writes the card of the client listed: the code box is locked once the list shows.
TEST_F(InvoiceTools, ClientAddressesWrittenFromTheListedClientsCard) {
    mondrel().execute("update strclient set clt_fac2 = 'SERVICE COMPTABLE', clt_fac3 = 'BP 12' where clt_cod = '000001'");
    tools::QV_outils* w = openTool("08");
    type_into(w, "Txtcod", "1");
    EXPECT_EQ(find<QLineEdit>(w, "Txtcod")->text(), "000001");
    type_into(w, "Mskdatfac", "05012016");
    click(w, "cmdval08");
    settle();
    auto* grid = find<ui::DataGrid>(w, "DBGrid1");
    EXPECT_TRUE(grid->isVisible());
    EXPECT_TRUE(find<QWidget>(w, "cmdvalide")->isVisible());
    EXPECT_EQ(grid->rowCountShown(), 2);
    EXPECT_EQ(grid->valueAt(0, "fac_no").toString(), "000001");
    EXPECT_EQ(grid->valueAt(1, "fac_no").toString(), "000006");
    EXPECT_TRUE(find<QLineEdit>(w, "Txtcod")->isReadOnly());
    if (qEnvironmentVariableIsSet("KV_SCREENSHOTS"))
        w->grab().save(QDir(qEnvironmentVariable("KV_SCREENSHOTS")).filePath("QV_outils_08.png"));
    // Cancelled at the confirmation: nothing written.
    messages->answer(Answer::No);
    click(w, "cmdvalide");
    settle();
    EXPECT_EQ(header("000001", "fac_nom").toString(), "CLIENT 000001");
    messages->answer(Answer::Yes);
    click(w, "cmdvalide");
    settle();
    EXPECT_TRUE(closed());
    EXPECT_EQ(gv().typ_doc, "FAC");
    for (const char* no : {"000001", "000006"}) {
        const QString n = QString::fromLatin1(no);
        EXPECT_EQ(header(n, "fac_nom").toString(), "NOUVEAU CLIENT 000001");
        EXPECT_EQ(header(n, "fac_nom_edt").toString(), "NOUVEAU CLIENT 000001");
        EXPECT_EQ(header(n, "fac_l1").toString(), "");
        EXPECT_FALSE(header(n, "fac_l1").isNull());
        EXPECT_EQ(header(n, "fac_l2").toString(), "SERVICE COMPTABLE");
        EXPECT_EQ(header(n, "fac_l3").toString(), "BP 12");
    }
    EXPECT_EQ(header("000004", "fac_nom").toString(), "CLIENT 000002");
}

// Without a billing address the client's own lines; the excepted clients of the companies other
// than TAMBRIX keep the first billing line as printed name.
TEST_F(InvoiceTools, AddressRulesByClient) {
    const db::Database m = mondrel();
    auto v = tools::invoice_address(data(), "000002", "ORTHO SUD");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->l1.toString(), "NOUVELLE RUE");
    EXPECT_EQ(v->l2.toString(), "VILLE");
    EXPECT_TRUE(v->l3.isNull());
    m.execute("insert into strclient (clt_cod, clt_nom, clt_fac1, clt_fac2) values ('005102', 'HOPITAL', 'CHU NORD', "
              "'SERVICE ACHATS')");
    v = tools::invoice_address(data(), "005102", "ORTHO SUD");
    EXPECT_EQ(v->nomEdt.toString(), "CHU NORD");
    EXPECT_EQ(v->l1.toString(), "");
    EXPECT_EQ(v->l2.toString(), "SERVICE ACHATS");
    v = tools::invoice_address(data(), "005102", "TAMBRIX");
    EXPECT_EQ(v->nomEdt.toString(), "HOPITAL");
    EXPECT_EQ(v->l1.toString(), "CHU NORD");
    EXPECT_FALSE(tools::invoice_address(data(), "009999", "ORTHO SUD"));
    EXPECT_FALSE(tools::update_invoice_addresses(data(), "009999", "ORTHO SUD", tools::client_invoices(data(), "009999", "20160101")));
    EXPECT_EQ(header("000002", "fac_nom").toString(), "CLIENT PARTI");
}

// Both corrections count the invoices they walk; their messages come once the count is over.
TEST_F(InvoiceTools, EachCorrectionCountsItsInvoices) {
    {
        ProgressRecord progress;
        tools::QV_outils* w = openTool("01");
        type_into(w, "Mskdate", "05012016");
        type_into(w, "Mskdatefin", "31012016");
        messages->answer(Answer::Yes);
        click(w, "cmdval01");
        settle();
        // 000001, 000002, 000003 and 000009 are dated in the range; 000005 the day before.
        EXPECT_EQ(progress.windows(), QStringList{"Mise à jour des représentants 0..4/4"});
        EXPECT_TRUE(messages->last().startsWith("Ok Termine"));
        EXPECT_EQ(messages->texts().size(), 2);  // the question, the end with the card not found
        EXPECT_EQ(progress.behind(), QStringList{});
    }
    delete window.data();
    messages->clear();
    ProgressRecord progress;
    tools::QV_outils* w = openTool("08");
    type_into(w, "Txtcod", "1");
    type_into(w, "Mskdatfac", "05012016");
    click(w, "cmdval08");
    settle();
    messages->answer(Answer::Yes);
    click(w, "cmdvalide");
    settle();
    EXPECT_EQ(progress.windows(), QStringList{"Mise à jour des adresses 0..2/2"});
    EXPECT_EQ(messages->last(), "Ok Termine\n\nLignes écrites :\n  factures et avoirs (strface de vente.mdb) : 2");
    EXPECT_EQ(progress.behind(), QStringList{});
    EXPECT_FALSE(ProgressRecord::window_open());
}

}  // namespace
}  // namespace kv::test::tools_fixture

namespace kv::test::tools_fixture {
namespace {

// The questions count invoices, a sub-header row counting with its invoice, and name the
// invoices already transferred to accounting, which the correction rewrites too.
TEST_F(InvoiceTools, TheQuestionsCountInvoicesAndNameTheTransferredOnes) {
    const db::Database v = db("vente.mdb");
    // A sub-header row of invoice 000001, as older files hold beside the header.
    v.execute("insert into strface (fac_aa, fac_no, fac_lg, fac_clt, tri_datf, fac_datf) select fac_aa, fac_no, '000', "
              "fac_clt, tri_datf, fac_datf from strface where fac_no = '000001'");
    // Invoice 000006 went to accounting (the transfer marks its header).
    v.execute("update strface set fac_cpt = 'T' where fac_no = '000006'");
    tools::QV_outils* w = openTool("08");
    type_into(w, "Txtcod", "1");
    type_into(w, "Mskdatfac", "01012016");
    click(w, "cmdval08");
    settle();
    // One line per invoice in the grid: 000001 and 000006.
    EXPECT_EQ(find<ui::DataGrid>(w, "DBGrid1")->rowCountShown(), 2);
    messages->answer(Answer::No);
    click(w, "cmdvalide");
    settle();
    EXPECT_EQ(messages->last(), "Le nom et l'adresse des 2 factures listées (vente.mdb) vont être remplacés par ceux de la "
                                "fiche du client 000001.\nAttention : 1 d'entre elles ont déjà été transférées en comptabilité "
                                "et seront modifiées aussi : 2016/000006.\nVoulez-vous continuer ?");
    EXPECT_EQ(header("000006", "fac_nom").toString(), "CLIENT 000001");
    delete window.data();
    messages->clear();
    w = openTool("01");
    type_into(w, "Mskdate", "01012016");
    type_into(w, "Mskdatefin", "31122016");
    messages->answer(Answer::No);
    click(w, "cmdval01");
    settle();
    // Seven invoices, the sub-header row of 000001 not counted.
    EXPECT_TRUE(messages->last().startsWith("Le code représentant des 7 factures et avoirs de vente.mdb datés du 01/01/2016 au "
                                            "31/12/2016"))
        << messages->last().toStdString();
    EXPECT_TRUE(messages->last().contains("transférées en comptabilité et seront modifiées aussi : 2016/000006."));
    EXPECT_EQ(rep("2016", "000006"), "R01");
}

}  // namespace
}  // namespace kv::test::tools_fixture
