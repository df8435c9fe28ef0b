// The demo company's first invoice and first delivery note printed by each company variant
// of the standard edition to a PDF file, the context switched to the variant's company (the
// demo keeps its own), read back with pdftotext.
#include "app/demo.h"
#include "editions/edition_engine.h"
#include "editions/variant_profiles.h"
#include "platform/db/db.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/print_dialog.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::test;

namespace {

// Prints one invoice and one delivery note per variant and judges them by the text extracted from
// the PDF. For each case the company code and name, document type, mode and number go into the
// global context, the PDF driver's settings and the scripted dialog are prepared, and only then is
// the engine built from the profile and that context. This helper returns an empty string when
// pdftotext cannot start or exceeds thirty seconds, which makes the checks for expected text fail.
QString variant_demo_pdf_text(const QString& file) {
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The profile is held as a function pointer and called inside the loop, once the variant's code
// and name are in the global context.
struct VariantDemoCase {
    const char* code;
    const char* name;
    const kv::editions::EditionProfile& (*profile)();
    const char* invoiceText;   // a text of the variant's own on the invoice
    const char* absentText;    // a text of the standard edition the variant does not print
};

}  // namespace

TEST(VariantDemo, EachVariantPrintsTheDemoDocuments) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/demo";
    kv::app::create_demo(folder);
    reset_context();
    ScriptedMessages messages;
    kv::shell::QV_menu menu(folder);
    sign_in_at(&menu, "admin", "adm2026");
    ASSERT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();

    auto& g = kv::gv();
    // Kept for the end of the test, since the loop overwrites both. No ASSERT stands between the
    // switch and the restoration, so a failed check cannot return early and leave a variant's
    // company behind.
    const QString demoCode = g.cod_ste, demoName = g.nom_ste;
    const kv::db::Database vente = kv::db::Database::open(QDir(g.chemin_data).filePath("vente.mdb"));
    const QString invoice = vente.scalar("select min(fac_no) from strface where fac_lg = 'ENT' and fac_ht > 0").toString();
    const kv::db::Database bonliv = kv::db::Database::open(QDir(g.chemin_data).filePath("bonliv.mdb"));
    const QString note = bonliv.scalar("select min(fac_no) from strface where fac_lg = 'ENT'").toString();
    ASSERT_FALSE(invoice.isEmpty());
    ASSERT_FALSE(note.isEmpty());

    const VariantDemoCase cases[] = {
        {"QX", "NUVETH", &kv::editions::kstr_profile, "Mode de Règlement : ", "Le client déclare"},
        {"CH", "PLENTAR SA", &kv::editions::swiss_profile, "L'EXPORTATEUR DES PRODUITS COUVERTS", "Le client déclare"},
        {"ZK", "FACTOR SA", &kv::editions::factoring_profile, "Pour être libératoire", "Le client déclare"},
    };
    // When this variable names a folder, the six PDFs, from QX-FAC.pdf to ZK-LIV.pdf, are copied
    // there before the temporary folder disappears.
    const QString keep = qEnvironmentVariable("KORVALIS_KEEP_VARIANT_PDF");
    for (const VariantDemoCase& c : cases) {
        SCOPED_TRACE(c.code);
        g.cod_ste = QString::fromLatin1(c.code);
        g.nom_ste = QString::fromUtf8(c.name);
        for (const char* kind : {"FAC", "LIV"}) {
            SCOPED_TRACE(kind);
            const bool fac = QLatin1String(kind) == QLatin1String("FAC");
            g.typ_doc = QString::fromLatin1(kind);
            g.mode_edt = "EDT";
            g.num_deb = g.num_fin = fac ? invoice : note;
            const QString file = dir.path() + QStringLiteral("/%1-%2.pdf").arg(QLatin1String(c.code), QLatin1String(kind));
            kv::pdf::PdfDriver driver;
            driver.setValue("Output", file);
            // The output path is written to the settings before the engine runs, and the driver
            // object lives on because its page count is read after the run.
            driver.writeSettings();
            kv::print::ScriptedPrintDialog dialog;
            dialog.confirm(kv::pdf::PdfDriver::printerName());
            messages.answer(kv::ui::Answer::No);  // the letterhead question of the factoring edition
            const kv::editions::EditionProfile& profile = c.profile();
            // The same profile serves the engine and its context, which is taken from the globals
            // set above; changing those globals must therefore come before this line.
            kv::editions::EditionEngine engine(profile, kv::editions::context_from_globals(profile));
            engine.open();
            kv::editions::EditionChoices choices;
            // One copy of the kind being printed and none of the other: FAC gives nbBl 0 and nbFa
            // 1, LIV the reverse.
            choices.nbBl = fac ? 0 : 1;
            choices.nbFa = fac ? 1 : 0;
            EXPECT_EQ(engine.lance_edition(nullptr, choices), 1);
            EXPECT_GE(driver.pageCount(), 1);
            const QString text = variant_demo_pdf_text(file);
            EXPECT_TRUE(text.contains(QStringLiteral("CLIENT N° : "))) << text.toStdString();
            if (fac) {
                EXPECT_TRUE(text.contains("FACTURE N° " + invoice)) << text.toStdString();
                EXPECT_TRUE(text.contains("NET A PAYER"));
                EXPECT_TRUE(text.contains(QString::fromUtf8(c.invoiceText))) << text.toStdString();
                EXPECT_FALSE(text.contains(QString::fromUtf8(c.absentText)));
                // The factoring company the demo's notice names.
                if (QLatin1String(c.code) == QLatin1String("ZK")) {
                    // The words are matched across any run of blanks because the layout mode of
                    // pdftotext keeps column gaps and line breaks.
                    EXPECT_TRUE(text.contains(QRegularExpression(QString::fromUtf8("d'affacturage\\.\\s+NATEXIS\\s+DURERARO\\s+devra"))))
                        << text.toStdString();
                }
            } else {
                // For CH the delivery note is expected under a pro forma invoice title; QX and ZK
                // keep the delivery note title.
                const char* title = QLatin1String(c.code) == QLatin1String("CH") ? "FACTURE PRO FORMA N° " : "BON DE LIVRAISON N° ";
                EXPECT_TRUE(text.contains(QString::fromUtf8(title) + note)) << text.toStdString();
            }
            if (!keep.isEmpty()) {
                QDir().mkpath(keep);
                // QFile::copy refuses to overwrite, so a PDF kept from an earlier run is removed
                // first.
                QFile::remove(keep + "/" + QFileInfo(file).fileName());
                QFile::copy(file, keep + "/" + QFileInfo(file).fileName());
            }
        }
    }
    g.cod_ste = demoCode;
    g.nom_ste = demoName;
}
