// The demo company's first invoice printed by the standard edition to a PDF file: its own
// letterhead pictures are in the program folder, the invoice reads as one.
#include "app/demo.h"
#include "editions/edition_engine.h"
#include "platform/db/db.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/print_dialog.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::test;

TEST(DemoEdition, FirstInvoicePrintsWithTheCompanysLetterhead) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/demo";
    kv::app::create_demo(folder);
    const QImage head(folder + "/ent_QX.jpg"), foot(folder + "/pied_QX.jpg");
    ASSERT_FALSE(head.isNull());
    ASSERT_FALSE(foot.isNull());

    reset_context();
    ScriptedMessages messages;
    kv::shell::QV_menu menu(folder);
    type_into(&menu, "txt_login", "admin");
    type_into(&menu, "txt_pwd", "adm2026");
    click(&menu, "Cmdok_login");
    ASSERT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();

    auto& g = kv::gv();
    const kv::db::Database vente = kv::db::Database::open(QDir(g.chemin_data).filePath("vente.mdb"));
    const QString first = vente.scalar("select min(fac_no) from strface where fac_lg = 'ENT' and fac_ht > 0").toString();
    ASSERT_FALSE(first.isEmpty());
    g.typ_doc = "FAC";
    g.mode_edt = "EDT";
    g.num_deb = g.num_fin = first;
    const QString file = dir.path() + "/demo-facture.pdf";
    kv::pdf::PdfDriver driver;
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
        QFile::remove(keep);
        QFile::copy(file, keep);
    }
}
