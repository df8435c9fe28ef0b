// The follow-up prints of the sales ledger driven as a user does: the invoice statements
// ("Edition des relevés de factures"), the listing by due date and the representatives'
// commissions, from invoices entered through the documents' own commits.
#include "tests/editions/pdf_words.h"
#include "documents/QV_comrep.h"
#include "documents/commissions.h"
#include "documents/QV_echedt.h"
#include "documents/QV_reledt.h"
#include "data/schema.h"
#include "platform/ui/dateedit.h"
#include "tests/documents/statements_fixture.h"
#include "tests/support/progress_record.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

using kv::gv;
using kv::test::click;
using kv::test::find;
using kv::test::type_into;
using kv::ui::Answer;
namespace kv::test::statements {
namespace {

class Statements : public StatementsFixture {
protected:
    kv::documents::QV_reledt* openReledt(bool pictures) {
        messages->answer(pictures ? Answer::Yes : Answer::No);
        auto* w = new kv::documents::QV_reledt;
        window = w;
        w->show();
        kv::test::settle();
        return w;
    }
    kv::documents::QV_reledt* statement(const QString& deb, const QString& fin, bool pictures = true) {
        auto* w = openReledt(pictures);
        type_into(w, "Mskdeb", deb);
        type_into(w, "Mskfin", fin);
        click(w, "cmdvalide");
        return w;
    }
    const kv::documents::statements::ScreenPage& reledtPage() {
        return static_cast<kv::documents::QV_reledt*>(window.data())->page();
    }
    bool visible(const char* name) { return find<QWidget>(window, name)->isVisible(); }

    // The march invoices of the company: an invoice, a credit note, an unprinted invoice with
    // a deposit and a paid one for the first client, one invoice of a client without
    // statements, one for the second client, and an april invoice beside them.
    void marchInvoices() {
        simple("000101", "000001", "05/03/2026", 1200.0, "0", "vente.mdb", "30/04/2026", "03");
        simple("000102", "000001", "12/03/2026", -300.0);
        simple("000103", "000001", "20/03/2026", std::nullopt, "100");
        simple("000104", "000001", "31/03/2026", 500.0, "500");
        simple("000105", "000003", "10/03/2026", 999.0);
        simple("000106", "000002", "01/03/2026", 250.0);
        simple("000107", "000001", "01/04/2026", 444.0);
        simple("000050", "000001", "15/03/2026", 77.0, "0", "historic.mdb");
    }
};

TEST_F(Statements, PeriodChecksSpeakInOrderThenCloseTheWindow) {
    company("QX");
    struct Case {
        const char *deb, *fin;
        QStringList messages;
    };
    const Case cases[] = {
        {"", "", {"date obligatoire", "Opération abandonnée"}},
        {"", "31032026", {"date obligatoire", "date fin < date début", "Opération abandonnée"}},
        {"01032026", "", {"date obligatoire", "Opération abandonnée"}},
        {"31022024", "31032026", {"date début non valide", "Opération abandonnée"}},
        {"31032026", "01032026", {"date fin < date début", "Opération abandonnée"}},
        {"01032026", "31032026", {"Edition vide"}},  // no invoice yet
        // A period reaches the whole history, from 1900 on.
        {"01012000", "31032026", {"Edition vide"}},
        {"01011900", "31032026", {"Edition vide"}},
        {"31121899", "31032026",
         {"Date invalide (Date début) : l'année 1899 est antérieure à 1900.", "date début non valide",
          "Opération abandonnée"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.deb) + " " + c.fin);
        messages->clear();
        statement(QString::fromLatin1(c.deb), QString::fromLatin1(c.fin), false);
        QStringList shown = messages->texts();
        shown.removeFirst();  // the letterhead question
        EXPECT_EQ(shown, c.messages);
        EXPECT_TRUE(closed());
    }
}

TEST_F(Statements, ScreenPagesShowOneStatementClientAPage) {
    company("QX");
    marchInvoices();
    auto* w = statement("01032026", "31032026", false);
    EXPECT_EQ(w->xent(), "N");
    EXPECT_FALSE(visible("Frame1"));
    EXPECT_TRUE(visible("FrmVisu"));
    const auto& p = reledtPage();
    EXPECT_EQ(p.at(5300, 200), "Client : 000001");
    EXPECT_EQ(p.at(100, 1300), "Facture N° : 000101 du 05/03/2026");
    EXPECT_EQ(p.at(100, 1600), "Avoir N° : 000102 du 12/03/2026");
    // Never printed, with a deposit: a credit by its amount due, but not edited and not counted.
    EXPECT_EQ(p.at(100, 1900), "Avoir N° : 000103 du 20/03/2026");
    EXPECT_EQ(p.at(6500, 1900), "Non Editée");
    EXPECT_EQ(p.at(100, 2200), "Facture N° : 000104 du 31/03/2026");
    std::vector<kv::documents::statements::DrawItem> amounts;
    for (const auto& i : p.items)
        if (i.rightAligned) amounts.push_back(i);
    ASSERT_EQ(amounts.size(), 4u);
    EXPECT_EQ(amounts[0].text, "1200,00");
    EXPECT_EQ(amounts[1].text, "-300,00");
    EXPECT_EQ(amounts[2].text, "0,00");  // paid: its amount due, 0.00
    EXPECT_EQ(amounts[3].text, "900,00");
    EXPECT_EQ(amounts[3].y, 2800);
    EXPECT_EQ(p.at(100, 2800), "TOTAL DU RELEVE ");
    // The window fits a laptop screen with its page in view.
    EXPECT_LE(w->frameGeometry().width(), 1366);
    EXPECT_LE(w->frameGeometry().height(), 768);
    const QString shot = qEnvironmentVariable("KV_STATEMENTS_SHOT");
    if (!shot.isEmpty()) w->grab().save(shot);

    click(w, "Cmdsuite");  // the client without statements is passed over
    EXPECT_EQ(reledtPage().at(5300, 200), "Client : 000002");
    EXPECT_EQ(reledtPage().at(100, 1300), "Facture N° : 000106 du 01/03/2026");
    EXPECT_FALSE(reledtPage().texts().join('|').contains("000105"));
    // Only the client without statements is left: the surface is cleared and stays empty.
    click(w, "Cmdsuite");
    EXPECT_TRUE(reledtPage().items.empty());
    click(w, "Cmdsuite");
    EXPECT_TRUE(reledtPage().items.empty());
    click(w, "CmdDébut");
    EXPECT_EQ(reledtPage().at(5300, 200), "Client : 000001");
    EXPECT_EQ(reledtPage().at(100, 2800), "TOTAL DU RELEVE ");
}

TEST_F(Statements, PrintedStatementsCarryTheCompanyLetterheadAndCountLikeTheScreen) {
    company("QX");
    pictures("QX");
    marchInvoices();
    auto* w = statement("01032026", "31032026");
    EXPECT_EQ(w->xent(), "O");
    EXPECT_EQ(w->xpied(), "O");
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(w, "CmdImp");
    EXPECT_TRUE(closed());
    ASSERT_EQ(pages(), 2);
    // Letterhead of a QX company without a name of its own: (0, 0) at its size / 3.4; the
    // footer after the total at (20, 14300), size / 3.3.
    const auto pics = rec().opsOf(kv::print::OpKind::Picture, 1);
    ASSERT_EQ(pics.size(), 2u);
    EXPECT_EQ(pics[0].x, 0);
    EXPECT_EQ(pics[0].y, 0);
    EXPECT_NEAR(pics[0].x2, 600 * 15 / 3.4, 1);
    EXPECT_EQ(pics[1].x, 20);
    EXPECT_EQ(pics[1].y, 14300);
    EXPECT_NEAR(pics[1].x2, 700 * 15 / 3.3, 1);
    EXPECT_EQ(at(6000, 3300, 1), "CLINIQUE DU PARC - COMPTA");
    EXPECT_EQ(at(6000, 3600, 1), "Service comptable");
    EXPECT_EQ(at(2000, 6800, 1), "RELEVE DE FACTURES  Du 01/03/2026 au 31/03/2026");
    EXPECT_EQ(at(8000, 6800, 1), "Page : 1");
    EXPECT_EQ(at(1000, 7500, 1), "Facture N° : 000101 du 05/03/2026");
    EXPECT_EQ(at(1000, 8100, 1), "Avoir N° : 000103 du 20/03/2026");
    EXPECT_EQ(at(6500, 8100, 1), "Non Editée");
    // The paid invoice prints its amount due, 0.00, as the screen shows it.
    const auto* paid = printed("0,00 EUR", 1);
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ(paid->y, 8400);
    EXPECT_EQ(at(1000, 9200, 1), "TOTAL DU RELEVE ");
    const auto* total = printed("900,00 EUR", 1);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->y, 9200);
    EXPECT_TRUE(total->font.bold);
    EXPECT_EQ(total->font.name, "Arial Narrow");
    // The number ends at 7000 in the printer's font.
    auto printer = kv::print::Printer::makeRecording();
    printer->setFontName("Arial Narrow");
    printer->setFontSize(10);
    printer->setFontBold(true);
    EXPECT_NEAR(total->x + printer->textWidth("900,00"), 7000, 0.5);
    EXPECT_EQ(printed("Mode de Règlement"), nullptr);  // TAMBRIX only
    EXPECT_EQ(at(6000, 3300, 2), "HOPITAL NORD - COMPTA");
    EXPECT_EQ(at(8000, 6800, 2), "Page : 1");
    EXPECT_EQ(printed("Facture N° : 000105"), nullptr);
    EXPECT_EQ(printed("Facture N° : 000107"), nullptr);
}

TEST_F(Statements, OneClientFromTheArchiveAndCodesMatchedAsPlainText) {
    company("QX");
    marchInvoices();
    auto* w = openReledt(false);
    EXPECT_TRUE(visible("Frame4"));
    EXPECT_FALSE(visible("Frame3"));
    click(w, "Option1_0");
    EXPECT_TRUE(visible("Frame3"));
    type_into(w, "Txtcli", "1");
    EXPECT_EQ(find<QLineEdit>(w, "Txtcli")->text(), "000001");
    click(w, "Option2_1");
    type_into(w, "Mskdeb", "01032026");
    type_into(w, "Mskfin", "31032026");
    click(w, "cmdvalide");
    EXPECT_EQ(reledtPage().at(100, 1300), "Facture N° : 000050 du 15/03/2026");
    EXPECT_EQ(reledtPage().at(100, 1900), "TOTAL DU RELEVE ");
    EXPECT_EQ(gv().nbre_enr, 1);
    delete window.data();

    w = openReledt(false);
    click(w, "Option1_0");
    type_into(w, "Txtcli", "1' OR '1'='1");
    EXPECT_EQ(find<QLineEdit>(w, "Txtcli")->text(), "1' OR '1'='1");
    type_into(w, "Mskdeb", "01032026");
    type_into(w, "Mskfin", "31032026");
    click(w, "cmdvalide");
    EXPECT_EQ(messages->last(), "Edition vide");
    EXPECT_TRUE(closed());

    w = openReledt(false);
    click(w, "Option1_0");
    type_into(w, "Txtcli", "2");
    click(w, "Option1_1");
    EXPECT_FALSE(visible("Frame3"));
    EXPECT_EQ(find<QLineEdit>(w, "Txtcli")->text(), "000000");
}

TEST_F(Statements, OneClientPrintsOnlyThatClientsStatement) {
    company("QX");
    pictures("QX");
    marchInvoices();
    auto* w = openReledt(true);
    click(w, "Option1_0");
    type_into(w, "Txtcli", "2");
    EXPECT_EQ(find<QLineEdit>(w, "Txtcli")->text(), "000002");
    type_into(w, "Mskdeb", "01032026");
    type_into(w, "Mskfin", "31032026");
    click(w, "cmdvalide");
    EXPECT_EQ(gv().nbre_enr, 1);
    EXPECT_EQ(reledtPage().at(5300, 200), "Client : 000002");
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(w, "CmdImp");
    EXPECT_TRUE(closed());
    ASSERT_EQ(pages(), 1);
    EXPECT_EQ(at(6000, 3300, 1), "HOPITAL NORD - COMPTA");
    EXPECT_EQ(at(2000, 6800, 1), "RELEVE DE FACTURES  Du 01/03/2026 au 31/03/2026");
    EXPECT_EQ(at(1000, 7500, 1), "Facture N° : 000106 du 01/03/2026");
    EXPECT_EQ(at(1000, 8300, 1), "TOTAL DU RELEVE ");
    // Its one invoice and the statement's total, both 250.00.
    std::vector<double> amounts;
    for (const auto& op : rec().opsOf(kv::print::OpKind::Text, 1))
        if (op.text.startsWith("250,00 EUR")) amounts.push_back(op.y);
    EXPECT_EQ(amounts, (std::vector<double>{7500, 8300}));
    EXPECT_EQ(rec().opsOf(kv::print::OpKind::Picture, 1).size(), 2u);
    // Nothing of the neighbours: the first client's invoices, the client without statements.
    for (const char* no : {"000101", "000102", "000103", "000104", "000105", "000107", "000050"})
        EXPECT_EQ(printed(QStringLiteral("Facture N° : %1").arg(QLatin1String(no))), nullptr) << no;
    EXPECT_EQ(printed("CLINIQUE DU PARC"), nullptr);
    EXPECT_EQ(printed("CABINET SANS RELEVE"), nullptr);
}

// Twenty or twenty-one invoices leave room for the total on their page: it is held at the foot
// of the lines, above the footer picture, instead of standing alone on a second sheet.
TEST_F(Statements, TwentyOrTwentyOneInvoicesKeepTheirTotalOnTheirPage) {
    company("QX");
    pictures("QX");
    for (int i = 1; i <= 20; ++i)
        simple(QStringLiteral("0004%1").arg(i, 2, 10, QChar('0')), "000001", "10/03/2026", 10.0);
    for (int i = 1; i <= 21; ++i)
        simple(QStringLiteral("0005%1").arg(i, 2, 10, QChar('0')), "000002", "11/03/2026", 5.0);
    auto* w = statement("01032026", "31032026");
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(w, "CmdImp");
    ASSERT_EQ(pages(), 2);
    EXPECT_EQ(at(1000, 13200, 1), "Facture N° : 000420 du 10/03/2026");
    EXPECT_EQ(at(1000, 13500, 2), "Facture N° : 000521 du 11/03/2026");
    for (int page : {1, 2}) {
        EXPECT_EQ(at(1000, 13700, page), "TOTAL DU RELEVE ") << page;
        const auto pics = rec().opsOf(kv::print::OpKind::Picture, page);
        ASSERT_FALSE(pics.empty());
        EXPECT_GE(pics.back().y, 13700 + 250) << page;  // the footer picture under the total
    }
    EXPECT_EQ(printed("200,00 EUR", 1)->y, 13700);
    EXPECT_EQ(printed("105,00 EUR", 2)->y, 13700);
}

TEST_F(Statements, ATotalThatDoesNotFitStartsANewPageWithOnlyThatStatementsPaymentTerms) {
    company("QX", "TAMBRIX");
    pictures("QX");
    for (int i = 1; i <= 22; ++i)
        simple(QStringLiteral("0002%1").arg(i, 2, 10, QChar('0')), "000001", "10/03/2026", 10.0, "0", "vente.mdb",
               "30/04/2026", "03");
    simple("000300", "000002", "11/03/2026", 80.0, "0", "vente.mdb", "__/__/____", "");
    for (bool pdf : {false, true}) {
        SCOPED_TRACE(pdf ? "pdf" : "recording");
        QTemporaryDir out;
        const QString file = out.filePath("releves.pdf");
        auto* w = statement("01032026", "31032026");
        if (pdf) dialog.confirmFile(file);
        else dialog.confirm(QStringLiteral("KORVALIS TEST"));
        click(w, "CmdImp");
        EXPECT_TRUE(closed());
        if (!pdf) {
            ASSERT_EQ(pages(), 3);
            EXPECT_EQ(at(1000, 7500, 1), "Facture N° : 000201 du 10/03/2026");
            EXPECT_EQ(at(1000, 13800, 1), "Facture N° : 000222 du 10/03/2026");
            EXPECT_EQ(printed("TOTAL DU RELEVE ", 1), nullptr);
            // TAMBRIX: letterhead at (50, 600), own size; footer at (0, 14500) after the total.
            const auto pics1 = rec().opsOf(kv::print::OpKind::Picture, 1);
            ASSERT_EQ(pics1.size(), 1u);
            EXPECT_EQ(pics1[0].x, 50);
            EXPECT_EQ(pics1[0].y, 600);
            EXPECT_NEAR(pics1[0].x2, 600 * 15, 1);
            EXPECT_EQ(at(8000, 6800, 2), "Page : 2");
            EXPECT_EQ(at(6000, 3300, 2), "CLINIQUE DU PARC - COMPTA");
            EXPECT_EQ(at(0, 8000, 2), "TOTAL DU RELEVE ");
            EXPECT_EQ(printed("220,00 EUR", 2)->y, 8000);
            EXPECT_EQ(at(1000, 8400, 2), "Mode de Règlement : VIREMENT 30 JOURS - Echéance : 30/04/2026");
            EXPECT_EQ(rec().opsOf(kv::print::OpKind::Picture, 2).back().y, 14500);
            // The next client's statement has no payment mode nor due date: no payment line.
            EXPECT_EQ(at(8000, 6800, 3), "Page : 1");
            EXPECT_EQ(printed("Mode de Règlement", 3), nullptr);
        } else {
            const QString text = kv::test::pdf_text(file);
            EXPECT_TRUE(text.contains("TOTAL DU RELEVE"));
            EXPECT_TRUE(text.contains("VIREMENT 30 JOURS"));
            EXPECT_TRUE(text.contains("Facture N° : 000222 du 10/03/2026"));
            const QString keep = qEnvironmentVariable("KV_STATEMENTS_PDF");
            if (!keep.isEmpty()) {
                QFile::remove(keep);
                QFile::copy(file, keep);
            }
        }
    }
}

TEST_F(Statements, PrinterDialogCancelKeepsTheWindowAndKQPrintsWithoutIt) {
    company("QX");
    simple("000101", "000001", "05/03/2026", 1200.0);
    auto* w = statement("01032026", "31032026", false);
    dialog.cancel();
    click(w, "CmdImp");
    EXPECT_FALSE(closed());
    EXPECT_TRUE(rec().ops().empty());
    EXPECT_EQ(reledtPage().at(5300, 200), "Client : 000001");
    delete window.data();

    company("KQ");
    simple("000101", "000001", "05/03/2026", 1200.0);
    w = statement("01032026", "31032026", false);
    click(w, "CmdImp");  // no dialog: a shown one would find no answer and cancel
    EXPECT_TRUE(closed());
    EXPECT_EQ(pages(), 1);
    EXPECT_EQ(at(6000, 3300), "CLINIQUE DU PARC - COMPTA");
}

TEST_F(Statements, CompanyZKPlacesItsClientBlockAndPicturesItsOwnWay) {
    company("ZK");
    pictures("ZK");
    simple("000101", "000001", "05/03/2026", 1200.0);
    auto* w = statement("01032026", "31032026");
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(w, "CmdImp");
    EXPECT_TRUE(closed());
    EXPECT_EQ(at(6500, 2900), "CLINIQUE DU PARC - COMPTA");
    EXPECT_EQ(at(2000, 6400), "RELEVE DE FACTURES  Du 01/03/2026 au 31/03/2026");
    const auto pics = rec().opsOf(kv::print::OpKind::Picture);
    ASSERT_EQ(pics.size(), 2u);
    EXPECT_EQ(pics[0].x, 0);
    EXPECT_NEAR(pics[0].x2, 600 * 15, 1);
    EXPECT_EQ(pics[1].x, 300);
    EXPECT_EQ(pics[1].y, 15100);
    EXPECT_NEAR(pics[1].x2, 700 * 15 / 3.0, 1);
}

TEST_F(Statements, CompanyZJFollowsWithTheSecondSalesLedger) {
    company("ZJ");
    // The second sales database of the company, in the layout of "vente.mdb".
    kv::data::create_database(QDir(inst->data()).filePath("doranel.mdb"), *kv::data::registry().database("vente.mdb"))
        .close();
    simple("000101", "000001", "05/03/2026", 120.0);
    simple("000101", "000002", "06/03/2026", 60.0, "0", "doranel.mdb", "05/04/2026", "01");
    auto* w = statement("01032026", "31032026", false);
    EXPECT_EQ(gv().nbre_enr, 2);
    EXPECT_EQ(reledtPage().at(5300, 200), "Client : 000001");
    click(w, "Cmdsuite");
    EXPECT_EQ(reledtPage().at(5300, 200), "Client : 000002");
    EXPECT_EQ(reledtPage().at(100, 1300), "Facture N° : 000101 du 06/03/2026");
    click(w, "Cmdsuite");  // the second ledger done: an empty surface
    EXPECT_TRUE(reledtPage().items.empty());
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(w, "CmdImp");
    ASSERT_EQ(pages(), 2);
    EXPECT_EQ(at(6000, 3300, 2), "HOPITAL NORD");  // fac_nom on the second ledger's statements
    EXPECT_EQ(printed("Page : ", 2), nullptr);
    EXPECT_EQ(at(1000, 8700, 2), "Mode de Règlement : CHEQUE A RECEPTION - Echéance : 05/04/2026");
}

TEST_F(Statements, DueDateListingOnScreenAndOnPaperWithItsTotals) {
    company("QX");
    simple("000301", "000001", "01/02/2026", 100.0, "0", "vente.mdb", "10/03/2026");
    simple("000302", "000001", "02/02/2026", 200.0, "50", "vente.mdb", "31/03/2026");
    simple("000303", "000001", "03/02/2026", 300.0, "0", "vente.mdb", "01/04/2026");
    simple("000304", "000001", "04/02/2026", 400.0, "0", "vente.mdb", "__/__/____");
    simple("000305", "000001", "05/02/2026", std::nullopt, "40", "vente.mdb", "15/03/2026");
    simple("000306", "000002", "06/02/2026", -80.0, "0", "vente.mdb", "20/03/2026");
    messages->clear();
    auto* w = new kv::documents::QV_echedt;
    window = w;
    w->show();
    kv::test::settle();
    EXPECT_EQ(w->windowTitle(), "Edition des factures par date d'echeance");
    type_into(w, "Mskdeb", "01032026");
    type_into(w, "Mskfin", "31032026");
    click(w, "cmdvalide");
    EXPECT_EQ(gv().nbre_enr, 6);
    auto tridu = kv::test::desk_work("tridu.mdb");
    EXPECT_EQ(tridu.scalar("select count(*) from strface").toInt(), 6);
    EXPECT_EQ(tridu.scalar("select tri_datf from strface where fac_no = '000302'").toString(), "20260331");
    EXPECT_EQ(tridu.scalar("select tri_datf from strface where fac_no = '000304'").toString(), "");
    tridu.close();

    const auto& p = w->page();
    EXPECT_EQ(p.at(5300, 200), "Client : 000001");
    EXPECT_EQ(p.at(100, 1300), "Facture N° : 000301 du 01/02/2026");
    EXPECT_EQ(p.at(8000, 1300), "10/03/2026");
    EXPECT_EQ(p.at(100, 1600), "Avoir N° : 000305 du 05/02/2026");
    EXPECT_EQ(p.at(6500, 1600), "Non Editée");
    EXPECT_EQ(p.at(7000, 1900), "150,00");
    EXPECT_EQ(p.at(100, 2500), "TOTAL DU CLIENT ");
    EXPECT_EQ(p.at(7000, 2500), "250,00");
    click(w, "Cmdsuite");
    EXPECT_EQ(w->page().at(100, 1300), "Avoir N° : 000306 du 06/02/2026");
    EXPECT_EQ(w->page().at(7000, 1900), "-80,00");

    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(w, "CmdImp");
    EXPECT_TRUE(closed());
    EXPECT_EQ(at(2000, 500), "RELEVE DE FACTURES - ECHEANCES   Du 01/03/2026 au 31/03/2026");
    EXPECT_EQ(at(9000, 500), "   Page : 1");
    EXPECT_EQ(at(500, 1400), "CLINIQUE DU PARC");
    EXPECT_EQ(at(4000, 1400), "Facture N° : 000301 du 01/02/2026");
    EXPECT_EQ(at(10000, 1400), "10/03/2026");
    EXPECT_EQ(at(8000, 1700), "Non Editée");  // never printed: not counted on paper either
    EXPECT_EQ(at(500, 2500), "TOTAL DU CLIENT : CLINIQUE DU PARC");
    EXPECT_EQ(printed("250,00")->y, 2500);
    EXPECT_EQ(at(500, 3600), "TOTAL DU CLIENT : HOPITAL NORD");
    EXPECT_EQ(at(500, 4400), "TOTAL DE L'ENSEMBLE : ");
    const auto* grand = printed("170,00");
    ASSERT_NE(grand, nullptr);
    EXPECT_EQ(grand->y, 4400);
    EXPECT_TRUE(grand->font.bold);
    EXPECT_EQ(printed("Facture N° : 000303"), nullptr);
    EXPECT_EQ(printed("Facture N° : 000304"), nullptr);
}

TEST_F(Statements, DueDateListingToPdfReadsBack) {
    company("QX");
    simple("000301", "000001", "01/02/2026", 100.0, "0", "vente.mdb", "10/03/2026");
    simple("000302", "000001", "02/02/2026", 200.0, "50", "vente.mdb", "31/03/2026");
    simple("000303", "000001", "03/02/2026", 300.0, "0", "vente.mdb", "01/04/2026");
    simple("000306", "000002", "06/02/2026", -80.0, "0", "vente.mdb", "20/03/2026");
    auto* w = new kv::documents::QV_echedt;
    window = w;
    w->show();
    kv::test::settle();
    type_into(w, "Mskdeb", "01032026");
    type_into(w, "Mskfin", "31032026");
    click(w, "cmdvalide");
    QTemporaryDir out;
    const QString file = out.filePath("echeances.pdf");
    dialog.confirmFile(file);
    click(w, "CmdImp");
    EXPECT_TRUE(closed());
    ASSERT_TRUE(QFile::exists(file));
    const QString text = kv::test::pdf_text(file);
    EXPECT_TRUE(text.contains("RELEVE DE FACTURES - ECHEANCES")) << text.toStdString();
    EXPECT_TRUE(text.contains("Du 01/03/2026 au 31/03/2026"));
    EXPECT_TRUE(text.contains("Page : 1"));
    EXPECT_TRUE(text.contains("Facture N° : 000301 du 01/02/2026"));
    EXPECT_TRUE(text.contains("Facture N° : 000302 du 02/02/2026"));
    EXPECT_TRUE(text.contains("Avoir N° : 000306 du 06/02/2026"));
    EXPECT_TRUE(text.contains("TOTAL DU CLIENT : CLINIQUE DU PARC"));
    EXPECT_TRUE(text.contains("TOTAL DU CLIENT : HOPITAL NORD"));
    EXPECT_TRUE(text.contains("TOTAL DE L'ENSEMBLE"));
    EXPECT_TRUE(text.contains("250,00"));  // 100 + (200 - 50)
    EXPECT_TRUE(text.contains("170,00"));  // 250 - 80
    EXPECT_FALSE(text.contains("000303"));  // due in april
    EXPECT_EQ(text.count(QChar('\f')), 1);  // one page
    // The rule under the title ends inside the paper.
    EXPECT_EQ(kv::test::pdf_rules_outside(kv::test::pdf_pages(file)), QStringList());
}

// A client whose name is wide capitals at its field's full length, between two clients of
// short names: its name whole before the invoice's text, its total's name clear of the amount.
TEST_F(Statements, DueDateListingKeepsAWideNameInsideItsColumn) {
    company("QX");
    master::add_client(mondrel, {{"clt_cod", "000004"}, {"clt_nom", QString(21, u'W')}, {"clt_edtr", "O"},
                                 {"clt_rep", "012"}, {"clt_fam", "CLI"}, {"clt_l5", "69003 LYON"},
                                 {"clt_zone", "000"}, {"clt_fac", "O"}, {"clt_rgt", "01"}});
    simple("000301", "000001", "01/02/2026", 100.0, "0", "vente.mdb", "10/03/2026");
    simple("000304", "000004", "04/02/2026", 123456.78, "0", "vente.mdb", "12/03/2026");
    simple("000305", "000004", "05/02/2026", 200.0, "0", "vente.mdb", "13/03/2026");
    simple("000306", "000002", "06/02/2026", -80.0, "0", "vente.mdb", "20/03/2026");
    // The invoices' name at its field's full length (the entry adds its own suffix to the
    // printed name, which the field would not hold).
    inst->open(QStringLiteral("vente.mdb"))
        .execute(QStringLiteral("update strface set fac_nom = ? where fac_clt = '000004'"), {QString(30, u'W')});
    auto* w = new kv::documents::QV_echedt;
    window = w;
    w->show();
    kv::test::settle();
    type_into(w, "Mskdeb", "01032026");
    type_into(w, "Mskfin", "31032026");
    click(w, "cmdvalide");
    QTemporaryDir out;
    const QString file = out.filePath("echeances-large.pdf");
    dialog.confirmFile(file);
    click(w, "CmdImp");
    EXPECT_TRUE(closed());
    const std::vector<kv::test::PdfPage> pages = kv::test::pdf_pages(file);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(kv::test::pdf_overlaps(pages), QStringList());
    EXPECT_EQ(kv::test::pdf_outside(pages), QStringList());
    EXPECT_TRUE(kv::test::pdf_whole(pages, QString(30, u'W')));
    EXPECT_TRUE(pages.front().text().contains("123656,78")) << pages.front().text().toStdString();
    if (qEnvironmentVariableIsSet("KV_LOT_PDFS")) QFile::copy(file, qEnvironmentVariable("KV_LOT_PDFS") + "/echeances-large.pdf");
}

class Commissions : public StatementsFixture {
protected:
    void SetUp() override {
        company("QX");
        // A current invoice with a header discount of 10 and the client's representative.
        InvoiceEntry a;
        a.no = "000201";
        a.client = "000001";
        a.date = "05/03/2026";
        a.rem = "10";
        a.ttc = 300.0;
        a.lines = {{"PROT01", "2", "10,55", "250", "30", "T", "1", "Prothèse"},
                   {"VIS02", "3", "19,999", "59,997", "0", "H", "2", "Vis", "longue"}};
        invoice(a);
        // A text line without quantity gives no row.
        textLine("vente.mdb", a, 3, "Posée au bloc B");
        // An archived credit note without representative nor discount, its VAT code unknown.
        InvoiceEntry b;
        b.file = "histofac.mdb";
        b.no = "000150";
        b.client = "000001";
        b.date = "20/03/2026";
        b.rem = "NULL";
        b.ttc = -60.0;
        b.lines = {{"KIT03", "-1", "120", "-50", "30", "T", "9", "Kit"}};
        invoice(b);
        // The second client's representative takes over an empty header code.
        InvoiceEntry c;
        c.no = "000202";
        c.client = "000002";
        c.date = "06/03/2026";
        c.rep = "";
        c.ttc = 120.0;
        c.lines = {{"PROT01", "1", "100", "100"}};
        invoice(c);
        // Outside the period.
        InvoiceEntry d = c;
        d.no = "000203";
        d.date = "01/04/2026";
        invoice(d);
    }
    kv::documents::QV_comrep* open() {
        auto* w = new kv::documents::QV_comrep;
        window = w;
        w->show();
        kv::test::settle();
        return w;
    }
    void rebuild() {
        messages->answer(Answer::Yes);
        auto* w = open();
        type_into(w, "Mskdeb", "01032026");
        type_into(w, "Mskfin", "31032026");
        click(w, "cmdvalide");
    }
    QVariantMap row(const QString& no, const QString& lg) {
        auto tri = kv::db::Database::open(QDir(gv().chemin_user).filePath("tri.mdb"));
        kv::db::Recordset rs = tri.openRecordset("select * from statd where sta_no = ? and sta_lg = ?", {no, lg});
        QVariantMap m;
        if (!rs.eof())
            for (const QString& f : rs.fieldNames()) m[f] = rs.value(f);
        return m;
    }
};

TEST_F(Commissions, RebuildWorksEachLineOutAsTheRulesSay) {
    rebuild();
    EXPECT_EQ(messages->texts(), QStringList{"Voulez-vous regénérer le fichiers des statistiques ? "});
    EXPECT_TRUE(find<QWidget>(window, "Frame3")->isVisible());
    EXPECT_FALSE(find<QWidget>(window, "Frame7")->isVisible());
    EXPECT_EQ(find<QLineEdit>(window, "txtrepdeb")->text(), "001");
    EXPECT_EQ(find<QLineEdit>(window, "Txtrepfin")->text(), "999");
    auto tri = kv::db::Database::open(QDir(gv().chemin_user).filePath("tri.mdb"));
    EXPECT_EQ(tri.scalar("select count(*) from statd").toInt(), 4);
    EXPECT_EQ(tri.scalar("select sta_no from statd order by rowid desc limit 1").toString(), "000150");

    // Discount 10 on 250: net 225.00; the line's price excludes VAT whatever its price basis
    // "T": gross 2 x 10.55 = 21.10; purchase 60.00, margin 165.00, 73.33 %.
    QVariantMap a = row("000201", "001");
    EXPECT_DOUBLE_EQ(a["sta_net"].toDouble(), 225.00);
    EXPECT_DOUBLE_EQ(a["sta_brut"].toDouble(), 21.10);
    EXPECT_DOUBLE_EQ(a["sta_achat"].toDouble(), 60.00);
    EXPECT_DOUBLE_EQ(a["sta_marge"].toDouble(), 165.00);
    EXPECT_DOUBLE_EQ(a["sta_pourc"].toDouble(), 73.33);
    EXPECT_EQ(a["sta_rep"].toString(), "012");  // "000" on the header: the client's
    EXPECT_EQ(a["sta_fam"].toString(), "HAN");
    EXPECT_EQ(a["sta_fou"].toString(), "000123");
    EXPECT_EQ(a["sta_crp"].toString(), "C01");
    EXPECT_EQ(a["sta_cdf"].toString(), "CLI");
    EXPECT_EQ(a["sta_cp"].toString(), "75001");
    EXPECT_EQ(a["sta_vil"].toString(), "PARIS");
    EXPECT_EQ(a["sta_imp"].toString(), "000000000");
    EXPECT_EQ(a["sta_datf"].toString(), "20260305");
    EXPECT_EQ(a["sta_mac"].toString(), "EUR");
    EXPECT_EQ(a["sta_chr"].toString(), "007");
    // Tariff "H": 3 x 19.999 = 60.00 gross; net 59.997 less 10 % = 54.00; no purchase price.
    QVariantMap b = row("000201", "002");
    EXPECT_DOUBLE_EQ(b["sta_brut"].toDouble(), 60.00);
    EXPECT_DOUBLE_EQ(b["sta_net"].toDouble(), 54.00);
    EXPECT_DOUBLE_EQ(b["sta_achat"].toDouble(), 0.00);
    EXPECT_DOUBLE_EQ(b["sta_pourc"].toDouble(), 100.00);
    EXPECT_TRUE(row("000201", "003").isEmpty());
    // Archived credit note, its VAT code unknown: gross -1 x 120 = -120.00, never divided by a
    // rate; net -50, purchase -30, margin -20, 40 %; the archive never takes the client's
    // representative.
    QVariantMap c = row("000150", "001");
    EXPECT_DOUBLE_EQ(c["sta_qte"].toDouble(), -1);
    EXPECT_DOUBLE_EQ(c["sta_brut"].toDouble(), -120.00);
    EXPECT_DOUBLE_EQ(c["sta_net"].toDouble(), -50.00);
    EXPECT_DOUBLE_EQ(c["sta_achat"].toDouble(), -30.00);
    EXPECT_DOUBLE_EQ(c["sta_marge"].toDouble(), -20.00);
    EXPECT_DOUBLE_EQ(c["sta_pourc"].toDouble(), 40.00);
    EXPECT_EQ(c["sta_rep"].toString(), "000");
    EXPECT_EQ(c["sta_fam"].toString(), "000");
    EXPECT_EQ(c["sta_fou"].toString(), "000000");
    // "6900": the whole of clt_l5 as postcode and no city; an empty header code takes the client's.
    QVariantMap d = row("000202", "001");
    EXPECT_EQ(d["sta_rep"].toString(), "020");
    EXPECT_EQ(d["sta_cp"].toString(), "6900");
    EXPECT_EQ(d["sta_vil"].toString(), "");
    tri.close();

    // Opened again, the window tells which invoices the table covers.
    delete window.data();
    messages->clear();
    messages->answer(Answer::No);
    open();
    EXPECT_EQ(find<QLabel>(window, "Label4")->text(), "Facture n° 000201 du 05/03/2026");
    EXPECT_EQ(find<QLabel>(window, "Label5")->text(), "Facture n° 000150 du 20/03/2026");
    EXPECT_EQ(find<kv::ui::DateEdit>(window, "Mskfin")->text(), "20/03/2026");
    click(window, "cmdsuit");
    EXPECT_TRUE(find<QWidget>(window, "Frame3")->isVisible());
}

// The rebuild makes the index its print reads by and leaves the statistics' own orders to the
// statistics window; a rebuild again starts from a table without the others.
TEST_F(Commissions, RebuildMakesTheIndexItsPrintReadsBy) {
    rebuild();
    auto tri = kv::db::Database::open(QDir(gv().chemin_user).filePath("tri.mdb"));
    const auto names = [&] {
        QStringList out;
        for (const kv::db::IndexDef& i : tri.tableDef("statd").indexes) out << i.name;
        out.sort();
        return out;
    };
    EXPECT_EQ(names(), QStringList{"idx_statd_rep_clt"});
    ASSERT_EQ(kv::documents::commissions::commission_indexes().size(), 1u);
    const QString plan =
        tri.openRecordset("explain query plan select sta_rep from statd where sta_rep >= '001' and sta_rep <= '020' "
                          "order by sta_rep, sta_clt, sta_chr, sta_fam, sta_ref, rowid")
            .value(3)
            .toString();
    EXPECT_TRUE(plan.contains("idx_statd_rep_clt")) << qPrintable(plan);
    tri.close();
}

// The invoice files read one invoice at a time: the same rows in the same order as the whole
// read, and the same count of headers.
TEST_F(Commissions, AnInvoiceByInvoiceReadGivesTheSameTable) {
    auto tri = kv::db::Database::open(QDir(gv().chemin_user).filePath("tri.mdb"));
    const auto table = [&] {
        std::vector<QVariantList> out;
        kv::db::Recordset rs = tri.openRecordset("select * from statd order by rowid");
        for (; !rs.eof(); rs.moveNext()) {
            QVariantList row;
            for (int c = 0; c < rs.fieldNames().size(); ++c) row << rs.value(c);
            out.push_back(row);
        }
        return out;
    };
    namespace com = kv::documents::commissions;
    EXPECT_EQ(com::rebuild_statd(tri, gv().chemin_data, "20260301", "20260331"), 3);  // the headers
    const std::vector<QVariantList> whole = table();
    ASSERT_EQ(whole.size(), 4u);
    EXPECT_EQ(com::rebuild_statd(tri, gv().chemin_data, "20260301", "20260331", 1), 3);
    EXPECT_TRUE(table() == whole);
    QStringList numbers;
    for (const QVariantList& row : table()) numbers << row.at(1).toString() + "/" + row.at(2).toString();
    EXPECT_EQ(numbers, QStringList({"000201/001", "000201/002", "000202/001", "000150/001"}));
    EXPECT_FALSE(tri.hasTable("statd_com"));
}

TEST_F(Commissions, StatementOfTwoRepresentativesWithRatesByFamilyAndForEveryFamily) {
    rebuild();
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(window, "cmdimp");
    EXPECT_TRUE(closed());
    ASSERT_EQ(pages(), 2);
    EXPECT_EQ(at(20, 0, 1), "COMMISSIONS REPRESENTANTS Du 01/03/2026 au 31/03/2026  N° : 012 DUPONT");
    EXPECT_EQ(at(0, 200, 1), "client : 000001 CLINIQUE DU PARC");
    EXPECT_EQ(at(0, 600, 1), "Chirurgien : 007 DR LEROUX");
    EXPECT_EQ(at(11000, 0, 2), "2");
    const QStringList p1 = rec().texts(1);
    // PROT01, family HAN: the representative's own rate 5: 225 x 5 % = 11.25; VIS02, family
    // RAC: his "ZZZ" rate 2: 54 x 2 % = 1.08.
    EXPECT_EQ(at(50, 1300, 1), "PROT01");
    EXPECT_EQ(at(5700, 1300, 1), "HAN");
    for (const char* t : {"225,00", "5,00", "11,25", "54,00", "2,00", "1,08", "12,33"})
        EXPECT_TRUE(p1.contains(QString::fromLatin1(t))) << t;
    EXPECT_EQ(at(1600, 1800, 1), "longue");  // the second label under the first
    EXPECT_TRUE(p1.contains("TOTAL CHIRURGIEN DR LEROUX"));
    EXPECT_TRUE(p1.contains("TOTAL CLIENT CLINIQUE DU PARC"));
    EXPECT_TRUE(p1.contains("TOTAL REPRESENTANT DUPONT"));
    EXPECT_FALSE(p1.join('|').contains("KIT03"));  // representative "000": outside 001-999
    // Representative 020 has only a "ZZZ" rate: 100 x 3 % = 3.00.
    const QStringList p2 = rec().texts(2);
    EXPECT_EQ(at(20, 0, 2), "COMMISSIONS REPRESENTANTS Du 01/03/2026 au 31/03/2026  N° : 020 MARTIN");
    EXPECT_TRUE(p2.contains("3,00"));
    EXPECT_TRUE(p2.contains("TOTAL REPRESENTANT MARTIN"));
    const auto* value = printed("11,25", 1);
    auto printer = kv::print::Printer::makeRecording();
    printer->setFontName("Courier New");
    printer->setFontSize(8);
    EXPECT_NEAR(value->x + printer->textWidth("11,25"), 11000, 0.5);
}

TEST_F(Commissions, StatementToPdfReadsBack) {
    rebuild();
    QTemporaryDir out;
    const QString file = out.filePath("commissions.pdf");
    dialog.confirmFile(file);
    click(window, "cmdimp");
    EXPECT_TRUE(closed());
    ASSERT_TRUE(QFile::exists(file));
    const QString text = kv::test::pdf_text(file);
    QStringList pages;
    for (const QString& page : text.split(QChar('\f')))
        if (!page.trimmed().isEmpty()) pages << page;
    ASSERT_EQ(pages.size(), 2) << text.toStdString();
    // One representative a page, each with his clients, surgeons and totals.
    EXPECT_TRUE(pages[0].contains("COMMISSIONS REPRESENTANTS Du 01/03/2026 au 31/03/2026")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("012 DUPONT"));
    EXPECT_TRUE(pages[0].contains("client : 000001 CLINIQUE DU PARC"));
    EXPECT_TRUE(pages[0].contains("Chirurgien : 007 DR LEROUX"));
    EXPECT_TRUE(pages[0].contains("PROT01"));
    for (const char* t : {"225,00", "11,25", "1,08", "12,33"}) EXPECT_TRUE(pages[0].contains(QLatin1String(t))) << t;
    EXPECT_TRUE(pages[0].contains("TOTAL REPRESENTANT DUPONT"));
    EXPECT_FALSE(pages[0].contains("MARTIN"));
    EXPECT_TRUE(pages[1].contains("020 MARTIN"));
    EXPECT_TRUE(pages[1].contains("client : 000002 HOPITAL NORD"));
    EXPECT_TRUE(pages[1].contains("3,00"));
    EXPECT_TRUE(pages[1].contains("TOTAL REPRESENTANT MARTIN"));
    EXPECT_FALSE(text.contains("KIT03"));  // representative "000": outside 001-999
}

TEST_F(Commissions, NoTotalIsPrintedBelowTheFootOfThePage) {
    // 45 references for one surgeon fill the body down to 14500: the surgeon total goes to
    // the next page instead of under the frame.
    InvoiceEntry many;
    many.no = "000210";
    many.client = "000001";
    many.date = "07/03/2026";
    many.rep = "030";
    for (int i = 1; i <= 45; ++i)
        many.lines.push_back({QStringLiteral("R%1").arg(i, 3, 10, QChar('0')), "1", "10", "10"});
    invoice(many);
    rebuild();
    type_into(window, "txtrepdeb", "030");
    type_into(window, "Txtrepfin", "030");
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(window, "cmdimp");
    EXPECT_TRUE(closed());
    ASSERT_EQ(pages(), 2);
    EXPECT_EQ(at(50, 14500, 1), "R045");
    const auto* total = printed("TOTAL CHIRURGIEN ");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->page, 2);
    EXPECT_EQ(total->y, 1700);
    for (const auto& op : rec().ops())
        if (op.kind == kv::print::OpKind::Text) {
            EXPECT_LT(op.y, 15000) << op.text.toStdString();
        }
}

TEST_F(Commissions, WholeRangeTakesLinesWithoutRepresentativeAndACancelPrintsNothing) {
    rebuild();
    type_into(window, "txtrepdeb", "000");
    type_into(window, "Txtrepfin", "999");
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(window, "cmdimp");
    EXPECT_TRUE(closed());
    EXPECT_EQ(pages(), 3);  // representatives 000, 012 and 020
    ASSERT_NE(printed("KIT03"), nullptr);
    EXPECT_EQ(printed("KIT03")->page, 1);
    EXPECT_NE(printed("-50,00"), nullptr);

    messages->clear();
    messages->answer(Answer::No);
    open();
    click(window, "cmdsuit");  // keep the table
    const size_t before = rec().opsOf(kv::print::OpKind::Text, 0, 0).size();
    dialog.cancel();
    click(window, "cmdimp");
    EXPECT_TRUE(closed());
    // A cancel says nothing.
    EXPECT_EQ(messages->texts(), QStringList{"Voulez-vous regénérer le fichiers des statistiques ? "});
    EXPECT_EQ(rec().opsOf(kv::print::OpKind::Text, 0, 0).size(), before);  // the job ended with nothing in it
}

TEST_F(Commissions, APeriodWithoutInvoicesEmptiesTheTableAndKeepsThePeriodOpen) {
    rebuild();
    delete window.data();
    messages->clear();
    messages->answer(Answer::Yes);
    open();
    click(window, "cmdsuit");
    type_into(window, "Mskdeb", "01012020");
    type_into(window, "Mskfin", "31012020");
    click(window, "cmdvalide");
    EXPECT_EQ(messages->last(), "aucune facture sélectionnée");
    EXPECT_TRUE(find<QWidget>(window, "Frame1")->isVisible());
    EXPECT_TRUE(find<QWidget>(window, "Frame7")->isVisible());
    auto tri = kv::db::Database::open(QDir(gv().chemin_user).filePath("tri.mdb"));
    EXPECT_EQ(tri.scalar("select count(*) from statd").toInt(), 0);
}

TEST_F(Commissions, EmptyRangeSaysSoAndClosesTheWindow) {
    rebuild();
    type_into(window, "txtrepdeb", "500");
    type_into(window, "Txtrepfin", "400");
    click(window, "cmdimp");
    EXPECT_EQ(messages->last(), "Edition vide");
    EXPECT_TRUE(closed());
    EXPECT_EQ(rec().ops().size(), 0u);
}

// The rebuild counts its work (the master data, each slice of the current and the archived
// invoices, the table replaced: here a slice of each); a period without invoices reads no slice
// and says so once the progress window has closed.
TEST_F(Commissions, RebuildCountsItsPhasesAndSpeaksAfterTheProgress) {
    const QString title = QStringLiteral("Reconstruction des commissions");
    {
        kv::test::ProgressRecord progress;
        rebuild();
        EXPECT_EQ(progress.titles(), QStringList{title});
        EXPECT_EQ(progress.of(title), (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    }
    delete window.data();
    messages->clear();
    kv::test::ProgressRecord progress;
    messages->answer(Answer::Yes);
    open();
    click(window, "cmdsuit");
    type_into(window, "Mskdeb", "01012020");
    type_into(window, "Mskfin", "31012020");
    click(window, "cmdvalide");
    EXPECT_EQ(progress.first(title), std::make_pair(0, 2));
    EXPECT_EQ(progress.last(title), std::make_pair(2, 2));
    EXPECT_EQ(messages->last(), "aucune facture sélectionnée");
    EXPECT_EQ(progress.behind(), QStringList{});
    EXPECT_FALSE(kv::test::ProgressRecord::window_open());
}

// Two sign-ins of one user: desk 1 rebuilds the commissions of March; desk 2, another process
// on the same user folder, rebuilds the statistics over the same table. Desk 1's print is
// refused with the desk named, and nothing is printed; at one desk it prints its own period.
TEST_F(Commissions, AnotherDesksRebuildIsNeverPrintedAsThisDesksCommissions) {
    const QString helper = QCoreApplication::applicationDirPath() + "/kv_stat_desk";
    ASSERT_TRUE(QFileInfo::exists(helper)) << helper.toStdString();
    rebuild();
    QProcess desk2;
    desk2.start(helper, {gv().chemin_data, gv().chemin_user, gv().cod_ste, "1", "period", "20260101", "20260131"});
    ASSERT_TRUE(desk2.waitForFinished(120000));
    ASSERT_EQ(desk2.exitCode(), 0) << desk2.readAllStandardError().toStdString();
    messages->clear();
    messages->answer(Answer::Ok);
    click(window, "cmdimp");
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts().front().startsWith(
        QStringLiteral("La table STATD a été reconstruite entre-temps par le poste %1 (%2, processus ")
            .arg(kv::db::this_host(), QDir(gv().chemin_user).dirName())))
        << messages->texts().front().toStdString();
    EXPECT_TRUE(closed());
    EXPECT_EQ(pages(), 0);

    // The same steps at one desk.
    rebuild();
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(window, "cmdimp");
    EXPECT_TRUE(closed());
    ASSERT_EQ(pages(), 2);
    EXPECT_EQ(at(20, 0, 1), "COMMISSIONS REPRESENTANTS Du 01/03/2026 au 31/03/2026  N° : 012 DUPONT");
}

}  // namespace
}  // namespace kv::test::statements
