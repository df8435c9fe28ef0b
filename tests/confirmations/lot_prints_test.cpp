// The confirmation print and the daily book with lots at their field's full length: a lot of 20
// characters (the GS1 maximum) and one of 30, each read back from the PDF whole, inside its
// column, under no rule and over no other figure, and checked on the recording printer against
// the table's drawn rules and frames.
#include "confirmations/cahier_book.h"
#include "confirmations/docpose_print.h"
#include "platform/print/printer.h"
#include "tests/confirmations/facpose_fixture.h"
#include "tests/editions/recorded_crossings.h"

#include <QTemporaryDir>
#include <functional>

namespace kv::test::pose {
namespace {

using namespace kv::confirmations;

const QString kLot20 = QStringLiteral("L2026045871200AB0001");
const QString kLot30 = QStringLiteral("L2026045871200AB0001XYZ9876543");

class LotPrints : public FacposeCompany {
protected:
    void SetUp() override {
        FacposeCompany::SetUp();
        mondrel.execute("update strproduit set lot_art = ? where ref_art = 'IMP100'", {kLot30});
        addUnits(mondrel, "26020010", "IMP200", kLot20, "2031/10", "101", 2);
        // Confirmation 000001: a line of each lot, beside a line of a short lot.
        addConfirmation(conf, mondrel, "2026", "000001", "000100", "16/03/2026",
                        {{"001", "IMP100", kLot30, "26010001", 1}, {"002", "IMP200", kLot20, "26020010", 1},
                         {"003", "IMP100", "L1", "26010002", 1}});
    }

    // What a print gives on the recording printer (its rules and frames checked against its
    // texts) and in a PDF file read back.
    std::vector<PdfPage> printBoth(const std::function<void(print::Printer&)>& run, const QString& name) {
        {
            print::RecordingScope rec;
            run(print::current_printer());
            print::current_printer().endDoc();
            print::current_printer().setOrientation(1);
            EXPECT_EQ(recorded_crossings(rec.recording()), QStringList()) << name.toStdString();
        }
        const QString file = dir.filePath(name + ".pdf");
        const std::shared_ptr<print::Printer> before = print::current_printer_handle();
        print::set_current_printer(std::shared_ptr<print::Printer>(print::Printer::makePdf(file)));
        run(print::current_printer());
        print::current_printer().endDoc();
        print::set_current_printer(before);
        if (qEnvironmentVariableIsSet("KV_LOT_PDFS"))
            QFile::copy(file, qEnvironmentVariable("KV_LOT_PDFS") + "/" + name + ".pdf");
        return pdf_pages(file);
    }

    static void lotsWhole(const std::vector<PdfPage>& pages) {
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pdf_layout_faults(pages), QStringList());
        for (const QString& lot : {kLot20, kLot30}) EXPECT_TRUE(pdf_whole(pages, lot)) << lot.toStdString();
    }

    QTemporaryDir dir;
};

TEST_F(LotPrints, TheConfirmationHoldsEachLotWholeInsideItsFrame) {
    for (const bool consultation : {false, true}) {
        SCOPED_TRACE(consultation ? "consultation" : "standard");
        PosePrintJob job;
        job.year = "2026";
        job.first = job.last = "000001";
        job.companyCode = "QX";
        job.companyName = "SOCIETE TEST";
        job.droitZone = "N";
        job.consultationLayout = consultation;
        const std::vector<PdfPage> pages = printBoth(
            [&](print::Printer& out) { print_pose_range(out, conf, mondrel, job); },
            consultation ? "confirmation-consultation" : "confirmation");
        lotsWhole(pages);
    }
}

// Wide capitals that no size of their columns holds on one row: a lot of 30, a reference of
// 13, a designation of 40. Each takes the table's rows it needs, inside its column, and the
// next line starts under its last row, whichever layout.
TEST_F(LotPrints, ALineOfWideCapitalsTakesTheRowsItNeedsAndTheNextComesUnder) {
    const QString wideLot(30, u'W'), wideRef(13, u'W'), wideLi1(40, u'W'), wideLi2(40, u'M');
    addConfirmation(conf, mondrel, "2026", "000002", "000100", "16/03/2026",
                    {{"001", wideRef, wideLot, "99999990", 1}, {"002", "ZIM-300", kLot30, "99999991", 1},
                     {"003", "IMP100", kLot20, "99999992", 1}, {"004", "IMP100", "L1", "99999993", 1}});
    conf.execute("update strcdel set fac_li1 = ? where fac_no = '000002' and fac_lg = '001'", {wideLi1});
    conf.execute("update strcdel set fac_li1 = ? where fac_no = '000002' and fac_lg = '003'", {wideLi2});
    for (const bool consultation : {false, true}) {
        SCOPED_TRACE(consultation ? "consultation" : "standard");
        PosePrintJob job;
        job.year = "2026";
        job.first = job.last = "000002";
        job.companyCode = "QX";
        job.companyName = "SOCIETE TEST";
        job.droitZone = "N";
        job.consultationLayout = consultation;
        const std::vector<PdfPage> pages = printBoth(
            [&](print::Printer& out) { print_pose_range(out, conf, mondrel, job); },
            consultation ? "wide-consultation" : "wide");
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pdf_layout_faults(pages), QStringList());
        QStringList wholes{wideLot, wideRef, kLot30, kLot20};
        if (!consultation) wholes << wideLi1 << wideLi2;
        for (const QString& t : wholes) EXPECT_TRUE(pdf_whole(pages, t)) << t.toStdString();
        // The rows of a line stand under each other, and the next line (in the order of the
        // references) under its last.
        double lastWide = 0, nextLot = 0;
        for (const PdfWord& w : pages.front().words) {
            if (w.text.startsWith(u'W') && wideLot.startsWith(w.text) && w.box.left() > (consultation ? 250 : 430))
                lastWide = std::max(lastWide, w.box.bottom());
            if (w.text == kLot30) nextLot = w.box.top();
        }
        EXPECT_GT(nextLot, 0);
        EXPECT_LT(lastWide, nextLot + 1) << lastWide << " " << nextLot;
    }
}

// A confirmation of 16 lines of one supplier, with lots of 20 and of 30 characters, takes more
// than one page: the number of each full page stands clear of the page's last lot, nothing
// over anything else on any page, whichever layout.
TEST_F(LotPrints, AConfirmationOfSixteenLinesKeepsItsPageNumberOffTheLots) {
    for (const int size : {20, 30}) {
        const QString no = size == 20 ? QStringLiteral("000003") : QStringLiteral("000004");
        std::vector<Line> lines;
        QStringList lots;
        for (int i = 1; i <= 16; ++i) {
            lots << (size == 20 ? kLot20.left(16) : kLot30.left(26)) + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            lines.push_back({QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), "IMP100", lots.back(),
                             QStringLiteral("9999%1").arg(size * 100 + i, 4, 10, QLatin1Char('0')), 1});
        }
        addConfirmation(conf, mondrel, "2026", no, "000100", "16/03/2026", lines);
        for (const bool consultation : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + (consultation ? " consultation" : " standard"));
            PosePrintJob job;
            job.year = "2026";
            job.first = job.last = no;
            job.companyCode = "QX";
            job.companyName = "SOCIETE TEST";
            job.droitZone = "N";
            job.consultationLayout = consultation;
            const std::vector<PdfPage> pages =
                printBoth([&](print::Printer& out) { print_pose_range(out, conf, mondrel, job); },
                          QStringLiteral("sixteen-%1%2").arg(size).arg(consultation ? "-consultation" : ""));
            ASSERT_GT(pages.size(), 1u);
            EXPECT_EQ(pdf_layout_faults(pages), QStringList());
            EXPECT_FALSE(pdf_pages_with(pages, QStringLiteral("Page : 1")).empty());
            for (const QString& lot : lots) EXPECT_TRUE(pdf_whole(pages, lot)) << lot.toStdString();
        }
    }
}

TEST_F(LotPrints, TheDailyBookHoldsEachLotWholeInItsColumnClearOfTheAmount) {
    invoiceDay(openInvoicing(), "16/03/2026", "20/03/2026");
    vente.execute("update strface set fac_ht = 552.72 where fac_lg = 'ENT'");
    db::Database tri = db::Database::open(QDir(gv().chemin_user).filePath("tri.mdb"));
    build_daily_book(tri, {conf.path(), mondrel.path(), vente.path(), inst->data() + "bontrs.mdb"}, "16/03/2026");
    const std::vector<PdfPage> pages = printBoth(
        [&](print::Printer& out) { print_daily_book(out, tri, cahier_query(), "16/03/2026"); }, "cahier");
    lotsWhole(pages);
    EXPECT_TRUE(pages.front().text().contains("552,72")) << pages.front().text().toStdString();
    // The line after a lot that takes two rows comes under them.
    EXPECT_EQ(pdf_overlaps(pages), QStringList());
}

}  // namespace
}  // namespace kv::test::pose
