// The demo company's first invoice printed by the standard edition to a PDF file: its own
// letterhead pictures are in the program folder, the invoice reads as one.
#include "app/demo.h"
#include "accounting/trsfac_run.h"
#include "data/installation.h"
#include "editions/edition_engine.h"
#include "data/settings.h"
#include "editions/factoring_notice.h"
#include "editions/variant_profiles.h"
#include "platform/db/db.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/print_dialog.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::test;

// The test prints one invoice and reads the PDF back as text. It runs in order: create the demo in
// a temporary folder, sign in, pick an invoice, set the globals, point the PDF driver at a file,
// print, then extract the text with pdftotext, which must be installed on the machine.
TEST(DemoEdition, FirstInvoicePrintsWithTheCompanysLetterhead) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/demo";
    kv::app::create_demo(folder);
    // A QImage is null when its file is missing or cannot be decoded, so the two asserts below
    // stop the test before an edition without pictures is tried.
    const QImage head(folder + "/ent_QX.jpg"), foot(folder + "/pied_QX.jpg");
    ASSERT_FALSE(head.isNull());
    ASSERT_FALSE(foot.isNull());
    // The factoring notice and the bank references of the demo print whole.
    EXPECT_EQ(kv::editions::missing_factoring_settings(folder, true), QStringList());
    // The factoring company the notice names.
    EXPECT_EQ(kv::data::setting(folder, QLatin1String(kv::editions::kFactorNameSetting)).toString(), "NATEXIS DURERARO");

    reset_context();
    ScriptedMessages messages;
    kv::shell::QV_menu menu(folder);
    sign_in_at(&menu, "admin", "adm2026");
    ASSERT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();

    auto& g = kv::gv();
    const kv::db::Database vente = kv::db::Database::open(QDir(g.chemin_data).filePath("vente.mdb"));
    // The lowest invoice number whose header amount is above zero. With no such row min() gives
    // null, which becomes an empty string and is stopped by the assert.
    const QString first = vente.scalar("select min(fac_no) from strface where fac_lg = 'ENT' and fac_ht > 0").toString();
    ASSERT_FALSE(first.isEmpty());
    // These globals must be set before context_from_globals() builds the engine's context below.
    // The same number at both ends makes a range of one invoice, hence the 1 expected from
    // lance_edition().
    g.typ_doc = "FAC";
    g.mode_edt = "EDT";
    g.num_deb = g.num_fin = first;
    const QString file = dir.path() + "/demo-facture.pdf";
    kv::pdf::PdfDriver driver;
    // The output path is written to the driver's settings before the edition runs; the same path
    // is given to pdftotext afterwards.
    driver.setValue("Output", file);
    driver.writeSettings();
    kv::print::ScriptedPrintDialog dialog;
    dialog.confirm(kv::pdf::PdfDriver::printerName());

    kv::editions::EditionEngine engine(kv::editions::standard_profile(),
                                       kv::editions::context_from_globals(kv::editions::standard_profile()));
    engine.open();
    EXPECT_TRUE(engine.letterheadLoaded());
    kv::editions::EditionChoices choices;
    choices.option1 = 0;  // the company's own letterhead
    EXPECT_EQ(engine.lance_edition(nullptr, choices), 1);
    EXPECT_EQ(driver.pageCount(), 1);

    QProcess p;
    // The final "-" sends the text to standard output, and -layout keeps words of one printed line
    // side by side. If the program cannot start or takes over 30 seconds, waitForFinished()
    // returns false and the test stops.
    p.start("pdftotext", {"-layout", file, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("FACTURE N° " + first)) << text.toStdString();
    EXPECT_TRUE(text.contains("NET A PAYER"));
    EXPECT_TRUE(text.contains("www.mediortho-diffusion.fr"));
    EXPECT_TRUE(text.contains("MEDIORTHO DIFFUSION - SAS au capital"));
    // Kept for a look at the page when asked for.
    const QString keep = qEnvironmentVariable("KORVALIS_KEEP_EDITION_PDF");
    if (!keep.isEmpty()) {
        // QFile::copy() does not overwrite, so an earlier kept file has to be removed first or the
        // old page would stay.
        QFile::remove(keep);
        QFile::copy(file, keep);
    }
}

// The demo's invoices, once printed (the edition writes their totals back), go to accounting:
// their pieces balance and they are marked transferred.
TEST(DemoEdition, PrintedInvoicesTransferToAccounting) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/demo";
    kv::app::create_demo(folder);
    reset_context();
    ScriptedMessages messages;
    kv::shell::QV_menu menu(folder);
    sign_in_at(&menu, "admin", "adm2026");
    ASSERT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();

    auto& g = kv::gv();
    const kv::db::Database vente = kv::db::Database::open(QDir(g.chemin_data).filePath("vente.mdb"));
    g.typ_doc = "FAC";
    g.mode_edt = "EDT";
    // The range runs from the lowest to the highest invoice with fac_cpt 'N'. With none left both
    // ends are empty, and the assert stops the test before printing.
    g.num_deb = vente.scalar("select min(fac_no) from strface where fac_lg = 'ENT' and fac_cpt = 'N'").toString();
    g.num_fin = vente.scalar("select max(fac_no) from strface where fac_lg = 'ENT' and fac_cpt = 'N'").toString();
    ASSERT_FALSE(g.num_deb.isEmpty());
    kv::pdf::PdfDriver driver;
    driver.setValue("Output", dir.path() + "/factures.pdf");
    driver.writeSettings();
    kv::print::ScriptedPrintDialog dialog;
    dialog.confirm(kv::pdf::PdfDriver::printerName());
    kv::editions::EditionEngine engine(kv::editions::standard_profile(),
                                       kv::editions::context_from_globals(kv::editions::standard_profile()));
    engine.open();
    kv::editions::EditionChoices choices;
    choices.option1 = 0;
    // This must come before the transfer, which works on the totals the edition writes. The range
    // may hold several invoices, so the check asks for at least one.
    EXPECT_GT(engine.lance_edition(nullptr, choices), 0);

    const kv::accounting::RunOutcome run = kv::accounting::fill_demo_transfer(
        kv::data::installation_paths(folder), QDate::currentDate().toString("dd/MM/yyyy"));
    // An empty list of unbalanced pieces would also result from a run that transferred nothing.
    // The two checks after it rule that out: at least one invoice marked, and entries present in
    // compta.mdb.
    EXPECT_TRUE(run.transfer.unbalanced.empty()) << run.transfer.unbalanced.size() << " unbalanced";
    EXPECT_GT(run.marked, 0);
    EXPECT_GT(kv::db::Database::open(QDir(g.chemin_data).filePath("compta.mdb")).scalar("select count(*) from strecrit").toInt(), 0);
}
