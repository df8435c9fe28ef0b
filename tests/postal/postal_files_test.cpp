// The invoice PDF files of the postal sending: their names, the folder they stay in, and the
// names the batch list reads back.
#include "postal/postal_files.h"
#include "data/schema.h"
#include "tests/support/support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// The ASSERT returns from this helper alone: a failed open is recorded as a failure, but the
// calling test carries on. The QFile destructor closes and flushes the file, so it is on disk once
// the call returns.
void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("%PDF");
}

// The accepted rows fix the format: the six-digit client gets two zeros in front (030003 gives
// 00030003), the invoice stays as it is, and the sheets take at least two digits (3 gives 03, 105
// stays 105). The refused sheet counts 0 and 1000 lie just outside the range 1 to 999. The digits
// of another script have the right length and would pass QChar::isDigit, so only a check for ASCII
// digits refuses them.
TEST(PostalFileName, OnlyPlainNumbersOfTheirLengthMakeAName) {
    struct Case {
        const char* client;
        const char* invoice;
        int sheets;
        const char* expected;  // nullptr: no name
    } cases[] = {
        {"030003", "000123", 3, "Client_00030003_FN°_000123_Page_03.pdf"},
        {"000001", "999999", 30, "Client_00000001_FN°_999999_Page_30.pdf"},
        {"030003", "000123", 105, "Client_00030003_FN°_000123_Page_105.pdf"},
        {"03000", "000123", 3, nullptr},       // short client
        {"0300031", "000123", 3, nullptr},     // long client
        {"030003", "00012A", 3, nullptr},      // not digits
        {"../../x", "000123", 3, nullptr},     // a path in a stored code
        {"030003", "00/123", 3, nullptr},
        {"03 003", "000123", 3, nullptr},
        {"030003", "", 3, nullptr},
        {"030003", "000123", 0, nullptr},      // nothing printed
        {"030003", "000123", 1000, nullptr},
        {"٠٣٠٠٠٣", "000123", 3, nullptr},      // digits of another script
    };
    for (const Case& c : cases) {
        const QString name = postal::invoice_file_name(QString::fromUtf8(c.client),
                                                       QString::fromUtf8(c.invoice), c.sheets);
        // A refusal has to be a null string: an empty but non-null one would fail the isNull check
        // below.
        if (c.expected)
            EXPECT_EQ(name, QString::fromUtf8(c.expected)) << c.client << " " << c.invoice;
        else
            EXPECT_TRUE(name.isNull()) << c.client << " " << c.invoice << ": " << name.toStdString();
    }
}

// Reading back undoes the padding: 00030003 returns as client 030003. The extension matches in any
// case, while the "Client" prefix must match exactly, and a leading space or a trailing ".part" is
// enough to refuse a name.
TEST(PostalFileName, TheListReadsBackOnlyInvoiceNamesAndCountsEverySheetDigit) {
    struct Case {
        const char* name;
        bool listed;
        const char* client;
        const char* invoice;
        int sheets;
    } cases[] = {
        {"Client_00030003_FN°_000123_Page_03.pdf", true, "030003", "000123", 3},
        {"Client_00030003_FN°_000124_Page_105.pdf", true, "030003", "000124", 105},  // not "10"
        {"Client_00030003_FN°_000125_Page_12.PDF", true, "030003", "000125", 12},
        {"Client_00030003_FN°_000126_Page_07.Pdf", true, "030003", "000126", 7},
        {"Maileva.pdf", false, "", "", 0},
        {"myfile.pdf", false, "", "", 0},
        {"Client_00030003_FN°_000123_Page_03.pdf.part", false, "", "", 0},
        {"Client_00030003_FN°_000123_Page_.pdf", false, "", "", 0},
        {"Client_00030003_FN°_00123_Page_03.pdf", false, "", "", 0},
        {"Client_0003000A_FN°_000123_Page_03.pdf", false, "", "", 0},
        {"Client_00030003_FN_000123_Page_03.pdf", false, "", "", 0},
        {"client_00030003_FN°_000123_Page_03.pdf", false, "", "", 0},
        {"Client_00030003_FN°_000123_Page_03.txt", false, "", "", 0},
        {" Client_00030003_FN°_000123_Page_03.pdf", false, "", "", 0},
    };
    for (const Case& c : cases) {
        const auto f = postal::parse_invoice_file_name(QString::fromUtf8(c.name));
        // Stopping here on a mismatch keeps the lines below from dereferencing an empty optional.
        ASSERT_EQ(f.has_value(), c.listed) << c.name;
        // For refused names the remaining columns of the table are only fillers and are not
        // compared.
        if (!f) continue;
        EXPECT_EQ(f->client, QString::fromUtf8(c.client)) << c.name;
        EXPECT_EQ(f->invoice, QString::fromUtf8(c.invoice)) << c.name;
        EXPECT_EQ(f->sheets, c.sheets) << c.name;
        // The name comes back unchanged, including the case of its extension (".PDF", ".Pdf"), so
        // it still designates the file on a case-sensitive disk.
        EXPECT_EQ(f->name, QString::fromUtf8(c.name));
    }
}

TEST(PostalFileName, AFolderListsItsInvoiceFilesAndNothingElse) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir d(dir.path());
    for (const char* n : {"Client_00030003_FN°_000123_Page_03.pdf", "Maileva.pdf", "myfile.pdf",
                          "Client_00010001_FN°_000200_Page_110.pdf", "notes.pdf"})
        touch(d.filePath(QString::fromUtf8(n)));
    // Its name is a valid invoice name, so only the check that the entry is a file can keep it out
    // of the list.
    ASSERT_TRUE(d.mkdir(QString::fromUtf8("Client_00020002_FN°_000300_Page_02.pdf")));  // a folder
    const auto files = postal::list_invoice_files(dir.path());
    ASSERT_EQ(files.size(), 2u);
    // The order follows the file name, client first: 000200 of client 010001 precedes 000123 of
    // client 030003, although the latter has the lower number and was created first.
    EXPECT_EQ(files[0].invoice, "000200");
    EXPECT_EQ(files[0].sheets, 110);
    EXPECT_EQ(files[1].invoice, "000123");
    // An absent folder gives an empty list, the same result as a folder without invoices.
    EXPECT_TRUE(postal::list_invoice_files(d.filePath("absent")).empty());
}

TEST(PostalFileName, APathStaysInsideItsFolder) {
    QTemporaryDir dir, elsewhere;
    ASSERT_TRUE(dir.isValid() && elsewhere.isValid());
    const QString folder = QDir(dir.path()).filePath("FACTURE");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The temporary directory may itself be reached through a link, so the expected path is built
    // on the resolved folder.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QString name = QString::fromUtf8("Client_00030003_FN°_000123_Page_03.pdf");
    // No file of this name has been created yet: a path is also given for a file still to be
    // written.
    EXPECT_EQ(postal::path_inside(folder, name), QDir(canonical).filePath(name));
    // Only a bare file name is accepted: "a/b.pdf" would stay below the folder and is refused all
    // the same.
    for (const QString& bad : {QString(), QStringLiteral(".."), QStringLiteral("."),
                               QStringLiteral("../x.pdf"), QStringLiteral("a/b.pdf"),
                               QStringLiteral("a\\b.pdf")})
        EXPECT_TRUE(postal::path_inside(folder, bad).isNull()) << bad.toStdString();
    // A link of the folder pointing elsewhere is no file of the folder.
    touch(QDir(elsewhere.path()).filePath("target.pdf"));
    ASSERT_TRUE(QFile::link(QDir(elsewhere.path()).filePath("target.pdf"),
                            QDir(folder).filePath("lien.pdf")));
    // The name is plain, so the refusal can only come from following the link to its target.
    EXPECT_TRUE(postal::path_inside(folder, "lien.pdf").isNull());
    // The same name was accepted above; here the missing folder alone makes the result null.
    EXPECT_TRUE(postal::path_inside(QDir(folder).filePath("absent"), name).isNull());
}

TEST(PostalInstallation, TheInstallerMakesTheBatchListAndTheInvoiceFolder) {
    test::Installation inst;
    const QString path = QDir(inst.program()).filePath("maileva.mdb");
    // Checked before the open, so that an open which created the file could not hide its absence.
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo(postal::invoice_folder(inst.program())).isDir());
    db::Database d = db::Database::open(path);
    ASSERT_TRUE(d.hasTable("strmaileva"));
    // The list holds what the batch needs, three-digit places ordered as text.
    for (const char* rang : {"010", "002", "100"})
        d.execute("insert into strmaileva (maileva_rang, maileva_client, maileva_facture, "
                  "maileva_page, maileva_cumul, maileva_erreur, maileva_name) values (?, ?, ?, ?, ?, ?, ?)",
                  {QString::fromUtf8(rang), QStringLiteral("030003"), QStringLiteral("000123"),
                   QStringLiteral("105"), 105.0, QStringLiteral("ERREUR"),
                   QString::fromUtf8("Client_00030003_FN°_000123_Page_105.pdf")});
    // The places are text and compare character by character, which agrees with number order only
    // because of the zero padding: unpadded, "10" would come before "2". The rows were inserted as
    // 010, 002, 100, so insertion order would not pass either.
    db::Recordset rs = d.openRecordset("select * from strmaileva order by maileva_rang");
    QStringList order;
    for (; !rs.eof(); rs.moveNext()) order << rs.value("maileva_rang").toString();
    EXPECT_EQ(order, (QStringList{"002", "010", "100"}));
    EXPECT_EQ(data::registry().database("maileva.mdb")->location, data::Location::ProgramFolder);
}

}  // namespace
