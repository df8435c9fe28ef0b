// The printed lists of clients and suppliers, on the recording printer: page breaks, positions,
// NULL and empty fields, and the client window's print run.
#include "tests/master/clients_fixture.h"
#include "tests/editions/pdf_words.h"

#include "master/partner_lists.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"

#include <algorithm>
#include <QCoreApplication>
#include <QTemporaryDir>

namespace kv::test::clients {
namespace {

using print::OpKind;
using print::PrintOp;

const QDateTime kWhen(QDate(2026, 3, 9), QTime(14, 5));

std::vector<PrintOp> boxes(const print::Recording& r, int page) { return r.opsOf(OpKind::Box, page); }
std::vector<double> tops(const std::vector<PrintOp>& ops) {
    std::vector<double> y;
    for (const PrintOp& op : ops) y.push_back(op.y);
    return y;
}
std::vector<double> range(double from, double to, double step) {
    std::vector<double> v;
    for (double y = from; y <= to; y += step) v.push_back(y);
    return v;
}

class Lists : public ClientsFixture {
protected:
    void clients(int n) {
        db.beginTrans();
        for (int i = 1; i <= n; ++i)
            client(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("CLIENT %1").arg(i));
        db.commitTrans();
    }
    db::Recordset all() { return db.openRecordset(QStringLiteral("select * from strclient order by clt_cod")); }
    print::RecordingScope rec;
};

// The frames of a list within the landscape page the window prints on, 12 mm clear of the
// paper's right edge; no text past the printable width.
void expect_within_landscape(const print::Recording& r, print::Printer& p) {
    const double width = p.scaleWidth();
    ASSERT_GT(width, 16000);  // landscape
    for (const PrintOp& op : r.opsOf(OpKind::Box)) EXPECT_LE(std::max(op.x, op.x2), width - 500) << op.y;
    for (const PrintOp& op : r.opsOf(OpKind::Text)) {
        p.setFontName(op.font.name);
        p.setFontSize(op.font.size);
        p.setFontBold(op.font.bold);
        EXPECT_LE(op.x + p.textWidth(op.text), width) << op.text.toStdString();
    }
}

TEST_F(Lists, PhoneDirectoryPagesAndBlankRows) {
    struct Case {
        int clients;
        int pages;
        std::vector<double> lastPageBoxes;  // the band first, then the rows
    };
    std::vector<double> page2Blank{100};
    for (double y : range(900, 10100, 400)) page2Blank.push_back(y);
    std::vector<double> one{100};
    for (double y : range(500, 10100, 400)) one.push_back(y);
    const Case cases[] = {{1, 1, one}, {25, 2, page2Blank}, {26, 2, page2Blank}};
    for (const Case& c : cases) {
        db.execute(QStringLiteral("delete from strclient"));
        clients(c.clients);
        print::RecordingScope scope;
        db::Recordset rs = all();
        scope.printer().setOrientation(2);  // as the window prints it
        master::print_phone_directory(scope.printer(), rs, QStringLiteral("SOCIETE TEST"), kWhen);
        scope.printer().endDoc();
        const print::Recording& r = scope.recording();
        EXPECT_EQ(r.pageCount(), c.pages) << c.clients;
        EXPECT_EQ(tops(boxes(r, c.pages)), c.lastPageBoxes) << c.clients;
        EXPECT_EQ(r.opsOf(OpKind::Line, 1).size(), 6u);
        EXPECT_TRUE(r.texts(c.pages).contains(QStringLiteral(" %1").arg(c.pages))) << c.clients;
        EXPECT_NE(r.findText(QStringLiteral("Edition du : 09/03/2026 à 14:05")), nullptr);
        EXPECT_EQ(r.findText(QStringLiteral("REPERTOIRE TELEPHONIQUE"))->font.name, QStringLiteral("Trebuchet MS"));
        expect_within_landscape(r, scope.printer());
        if (c.clients == 26) {  // the second page holds one entry, at 900
            const PrintOp* last = r.findText(QStringLiteral("000026 CLIENT 26"));
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(last->page, 2);
            EXPECT_EQ(last->y, 900);
            EXPECT_EQ(last->x, 150);
        }
    }
}

TEST_F(Lists, ClientListTwoLinesAnEntryNullFieldsAndTheirLabelsLeftOut) {
    clients(26);
    db.execute(QStringLiteral("update strclient set clt_tel1 = '' where clt_cod = '000001'"));
    db.execute(QStringLiteral("update strclient set clt_tel1 = null, clt_mail = 'a@b.fr' where clt_cod = '000002'"));
    db::Recordset rs = all();
    rec.printer().setOrientation(2);  // as the window prints it
    master::print_client_list(rec.printer(), rs, QStringLiteral("SOCIETE TEST"), kWhen);
    rec.printer().endDoc();
    const print::Recording& r = rec.recording();
    EXPECT_EQ(r.pageCount(), 2);
    std::vector<double> first{100};
    for (double y : range(500, 10100, 400)) first.push_back(y);
    EXPECT_EQ(tops(boxes(r, 1)), first);
    EXPECT_EQ(tops(boxes(r, 2)), (std::vector<double>{100, 700}));
    const PrintOp* tel = r.findText(QStringLiteral("Tel  "));
    ASSERT_NE(tel, nullptr);  // the empty telephone of the first client: the label alone
    EXPECT_EQ(tel->y, 500);
    EXPECT_EQ(tel->x, 10000);
    int tels = 0;
    for (const PrintOp& op : r.opsOf(OpKind::Text, 1))
        if (op.text.startsWith(QStringLiteral("Tel  ")) && op.y == 900 && op.x == 10000) ++tels;
    EXPECT_EQ(tels, 0);  // NULL for the second: nothing
    const PrintOp* mail = r.findText(QStringLiteral("Courriel a@b.fr"));
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->y, 1100);
    EXPECT_EQ(r.findText(QStringLiteral("LISTE DES CLIENTS"))->font.name, QStringLiteral("Times New Roman"));
    expect_within_landscape(r, rec.printer());
}

class SupplierList : public ::testing::Test {
protected:
    SupplierList() {
        d = db::Database::create(QDir(dir.path()).filePath(QStringLiteral("f.mdb")));
        std::vector<db::FieldDef> fields;
        for (const char* f : {"fou_cod", "fou_nom", "fou_resp", "fou_l1", "fou_l2", "fou_l3", "fou_l4", "fou_l5",
                              "fou_tel1", "fou_tel2", "fou_fax1", "fou_fax2"})
            fields.push_back(data::text(QString::fromLatin1(f), 30));
        d.createTable({"strfournis", fields, {}});
    }
    void suppliers(int n) {
        for (int i = 1; i <= n; ++i)
            d.execute(QStringLiteral("insert into strfournis (fou_cod, fou_nom, fou_l5) values (?, ?, ?)"),
                      {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("FAB %1").arg(i),
                       QStringLiteral("VILLE")});
    }
    QTemporaryDir dir;
    db::Database d;
    print::RecordingScope rec;
};

// A supplier whose name and contact are wide capitals at their fields' full length, between
// two suppliers of short texts, printed to a PDF file: each whole before the telephone's
// column, over no other text, and the eight suppliers of a page still on it.
TEST_F(SupplierList, WideCapitalsStayBeforeTheTelephones) {
    suppliers(3);
    d.execute(QStringLiteral("update strfournis set fou_nom = ?, fou_resp = ?, fou_tel1 = '04 78 00 00 00', "
                             "fou_tel2 = '04 78 00 00 01' where fou_cod = '000002'"),
              {QString(30, u'W'), QString(30, u'M')});
    const QString file = dir.filePath(QStringLiteral("fournisseurs-large.pdf"));
    {
        std::unique_ptr<print::Printer> pdf(print::Printer::makePdf(file));
        db::Recordset rs = d.openRecordset(QStringLiteral("select * from strfournis order by fou_cod"));
        master::print_supplier_list(*pdf, rs, QStringLiteral("SOCIETE TEST"), 1, kWhen);
    }
    const std::vector<PdfPage> pages = pdf_pages(file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pdf_overlaps(pages), QStringList());
    EXPECT_EQ(pdf_outside(pages), QStringList());
    for (const QString& t : {QString(30, u'W'), QString(30, u'M'), QStringLiteral("04 78 00 00 00")})
        EXPECT_EQ(pdf_pages_with(pages, t), std::vector<int>{1}) << t.toStdString();
    if (qEnvironmentVariableIsSet("KV_LOT_PDFS")) QFile::copy(file, qEnvironmentVariable("KV_LOT_PDFS") + "/fournisseurs-large.pdf");
}

TEST_F(SupplierList, EightAPageWithThePageTotalInEveryHeader) {
    const std::pair<int, int> totals[] = {{0, 0}, {1, 1}, {8, 1}, {9, 2}, {17, 3}};
    for (const auto& [n, pages] : totals) EXPECT_EQ(master::supplier_list_page_total(n), pages) << n;

    suppliers(9);
    db::Recordset rs = d.openRecordset(QStringLiteral("select * from strfournis order by fou_cod"));
    rec.printer().setOrientation(1);
    master::print_supplier_list(rec.printer(), rs, QStringLiteral("SOCIETE TEST"), 2, kWhen);
    const print::Recording& r = rec.recording();
    EXPECT_EQ(r.pageCount(), 2);
    EXPECT_EQ(rec.printer().orientation(), 1);
    EXPECT_NE(r.findText(QStringLiteral("Edition du 09/03/2026   Page : 1/2")), nullptr);
    const PrintOp* second = r.findText(QStringLiteral("Edition du 09/03/2026   Page : 2/2"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->page, 2);
    std::vector<double> lines;
    for (const PrintOp& op : r.opsOf(OpKind::Text, 1))
        if (op.text.startsWith(QStringLiteral("0000"))) lines.push_back(op.y);
    EXPECT_EQ(lines, range(1000, 10100, 1300));
    const PrintOp* ninth = r.findText(QStringLiteral("000009 FAB 9"));
    ASSERT_NE(ninth, nullptr);
    EXPECT_EQ(ninth->page, 2);
    EXPECT_EQ(ninth->y, 1000);
    EXPECT_EQ(r.findText(QStringLiteral("VILLE"))->y, 1800);
    const PrintOp* title = r.findText(QStringLiteral("LISTE DES FOURNISSEURS"));
    EXPECT_EQ(title->font.name, QStringLiteral("Arial Narrow"));
    EXPECT_EQ(title->y, 350);
    // The closing rule, 250 under the last entry's rule.
    const auto texts = r.opsOf(OpKind::Text, 2);
    EXPECT_EQ(texts.back().text, QString(250, QLatin1Char('_')));
    EXPECT_EQ(texts.back().y, 1000 + 1000 + 250);
}

class ClientPrintRun : public Lists {
protected:
    print::ScriptedPrintDialog dialog;
};

TEST_F(ClientPrintRun, TheAnswerChoosesTheListAndTheWindowClosesEveryTime) {
    clients(2);
    struct Case {
        const char* label;
        ui::Answer which;
        bool confirm;
        const char* title;  // nullptr: nothing printed
    };
    const Case cases[] = {{"directory", ui::Answer::Yes, true, "REPERTOIRE TELEPHONIQUE"},
                          {"list", ui::Answer::No, true, "LISTE DES CLIENTS"},
                          {"cancelled", ui::Answer::Yes, false, nullptr}};
    for (const Case& c : cases) {
        print::RecordingScope scope;
        open();
        msgs.answer(c.which);
        if (c.confirm) dialog.confirm(QStringLiteral("KORVALIS TEST"));
        else dialog.cancel();
        click(w, QStringLiteral("cmdimp"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << c.label;  // closed
        const print::Recording& r = scope.recording();
        if (c.title) {
            EXPECT_NE(r.findText(QString::fromLatin1(c.title)), nullptr) << c.label;
            EXPECT_NE(r.findText(QStringLiteral("000001 CLIENT 1")), nullptr) << c.label;
        } else {
            EXPECT_EQ(r.documentCount(), 0) << c.label;
        }
        EXPECT_EQ(print::current_printer().orientation(), 1) << c.label;
        if (w) delete w.data();
    }
}

// A client whose name, contact and address lines are wide capitals at their fields' full length,
// between two clients of short texts, printed to a PDF file: each text whole inside its
// column, the client's second row and the next client under the rows its name takes.
TEST_F(Lists, TheClientListKeepsWideCapitalsInsideTheirColumns) {
    const QString wideName(30, u'W'), wideLine(25, u'M'), wideTown(30, u'M');
    client(QStringLiteral("000001"), QStringLiteral("CLINIQUE DU PARC"));
    client(QStringLiteral("000002"), wideName, QStringLiteral("000"), QStringLiteral("000"),
           {{"clt_l1", wideLine}, {"clt_l2", wideLine}, {"clt_l3", wideLine}, {"clt_l5", wideTown},
            {"clt_resp", QString(30, u'W')}, {"clt_tel1", "04 78 00 00 00"}});
    client(QStringLiteral("000003"), QStringLiteral("CABINET MARTIN"), QStringLiteral("000"), QStringLiteral("000"),
           {{"clt_resp", "M. MARTIN"}});
    QTemporaryDir dir;
    const QString file = dir.filePath("clients-large.pdf");
    {
        std::unique_ptr<print::Printer> pdf(print::Printer::makePdf(file));
        pdf->setOrientation(2);
        db::Recordset rs = all();
        master::print_client_list(*pdf, rs, QStringLiteral("SOCIETE TEST"), kWhen);
        pdf->endDoc();
    }
    const std::vector<PdfPage> pages = pdf_pages(file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pdf_overlaps(pages), QStringList());
    EXPECT_EQ(pdf_outside(pages), QStringList());
    for (const QString& t : {QStringLiteral("000002"), wideName, wideLine, wideTown})
        EXPECT_TRUE(pdf_whole(pages, t)) << t.toStdString();
    // The wide client's rows come before the next client's code, each under the one before.
    double lastWide = 0, next = 0;
    for (const PdfWord& w : pages.front().words) {
        if (w.text.size() > 3 && (w.text == QString(w.text.size(), u'W') || w.text == QString(w.text.size(), u'M')))
            lastWide = std::max(lastWide, w.box.bottom());
        if (w.text == QLatin1String("000003")) next = w.box.top();
    }
    EXPECT_GT(next, lastWide - 1);
    if (qEnvironmentVariableIsSet("KV_LOT_PDFS")) QFile::copy(file, qEnvironmentVariable("KV_LOT_PDFS") + "/clients-large.pdf");
}

// A client whose name and contact are wide capitals at their fields' full length, between clients of short texts, printed
// to a PDF file: first on the page, then where the foot of the rules comes before its last row.
// Each text whole inside its column, clear of the column rules and of the foot, and the next
// client under the last row of the wide one.
TEST_F(Lists, ThePhoneDirectoryKeepsWideCapitalsInsideTheirColumns) {
    const QString wide(30, u'W');  // the fields' full length
    struct Case {
        int before;  // short clients before the wide one
        int widePage;
    };
    for (const Case c : {Case{1, 1}, Case{24, 2}}) {
        SCOPED_TRACE(c.before);
        db.execute(QStringLiteral("delete from strclient"));
        db.beginTrans();
        for (int i = 1; i <= c.before; ++i)
            client(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("CLINIQUE DU PARC %1").arg(i),
                   QStringLiteral("000"), QStringLiteral("000"), {{"clt_tel1", "04 78 00 00 00"}, {"clt_resp", "M. MARTIN"}});
        client(QStringLiteral("500000"), wide, QStringLiteral("000"), QStringLiteral("000"),
               {{"clt_tel1", "+41 22 700 0000"}, {"clt_resp", wide}});
        client(QStringLiteral("600000"), QStringLiteral("CABINET MARTIN"), QStringLiteral("000"), QStringLiteral("000"),
               {{"clt_resp", "M. MARTIN"}});
        db.commitTrans();
        QTemporaryDir dir;
        const QString file = dir.filePath("repertoire-large.pdf");
        {
            std::unique_ptr<print::Printer> pdf(print::Printer::makePdf(file));
            pdf->setOrientation(2);
            db::Recordset rs = all();
            master::print_phone_directory(*pdf, rs, QStringLiteral("SOCIETE TEST"), kWhen);
            pdf->endDoc();
        }
        const std::vector<PdfPage> pages = pdf_pages(file);
        ASSERT_EQ(static_cast<int>(pages.size()), c.widePage);
        EXPECT_EQ(pdf_overlaps(pages), QStringList());
        EXPECT_EQ(pdf_outside(pages), QStringList());
        const QString name = QStringLiteral("500000 ") + wide;
        EXPECT_EQ(pdf_pages_with(pages, QStringLiteral("500000")), std::vector<int>{c.widePage});
        const PdfPage& page = pages.back();
        // The name's letters after its code, on the rows under it, and the contact: every letter
        // printed, none lost at a column's edge.
        int letters = 0;
        double lastWide = 0, next = 0;
        for (const PdfWord& w : page.words) {
            if (!w.text.isEmpty() && w.text == QString(w.text.size(), u'W')) {
                letters += static_cast<int>(w.text.size());
                lastWide = std::max(lastWide, w.box.bottom());
            }
            if (w.text == QLatin1String("600000")) next = w.box.top();
            // No word across a column's rule (1/8 inch in) nor under the foot of the rules.
            for (double x : {4900.0, 6900.0, 8900.0, 10900.0, 12900.0, 13900.0}) {
                const double at = x / 20 + 9;
                if (w.box.top() > 30) EXPECT_FALSE(w.box.left() < at && w.box.right() > at) << w.text.toStdString() << " " << x;
            }
            EXPECT_LE(w.box.bottom(), 10500 / 20.0 + 9) << w.text.toStdString();
        }
        EXPECT_EQ(letters, 60);
        EXPECT_GT(lastWide, 0);
        EXPECT_GT(next, lastWide - 1);
        EXPECT_TRUE(page.text().contains("+41 22 700 0000")) << page.text().toStdString();
    }
}

// Printed to a PDF file through the window: the longest name and the widest numbers of the
// neighbours stay within their rules, the last column within the frame and the paper.
TEST_F(ClientPrintRun, TheDirectoryKeepsEachTextWithinItsColumn) {
    client(QStringLiteral("000009"), QStringLiteral("CLINIQUE ORTHOPEDIQUE DU LEMAN"), QStringLiteral("000"),
           QStringLiteral("000"),
           {{"clt_tel1", "+41 22 700 0000"}, {"clt_tel2", "+41 22 700 0001"}, {"clt_fax1", "+41 22 700 0002"},
            {"clt_fax2", "+41 22 700 0003"}, {"clt_resp", "Mme A-C. DUBOIS-FONTAINE ACHAT"}});
    client(QStringLiteral("000010"), QStringLiteral("CLINIQUE DU PARC"), QStringLiteral("000"), QStringLiteral("000"),
           {{"clt_tel1", "04 78 00 00 00"}, {"clt_resp", "M. MARTIN"}});
    QTemporaryDir dir;
    const QString file = dir.filePath("repertoire.pdf");
    open();
    msgs.answer(ui::Answer::Yes);  // the phone directory
    dialog.confirmFile(file);
    click(w, QStringLiteral("cmdimp"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::vector<PdfPage> pages = pdf_pages(file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pdf_overlaps(pages), QStringList());
    EXPECT_EQ(pdf_outside(pages), QStringList());
    const QString text = pages.front().text();
    EXPECT_TRUE(text.contains("+41 22 700 0000")) << text.toStdString();
    EXPECT_TRUE(text.contains("000009 CLINIQUE ORTHOPEDIQUE")) << text.toStdString();
    // No word runs across a column's rule (4900, 6900, ... 13900 twips, 1/8 inch in) nor past
    // the frame 12 mm inside the paper.
    const double frame = pages.front().width - 500 / 20.0 - 9;
    for (const PdfWord& wd : pages.front().words) {
        for (double x : {4900.0, 6900.0, 8900.0, 10900.0, 12900.0, 13900.0}) {
            const double at = x / 20 + 9;
            if (wd.box.top() > 30) EXPECT_FALSE(wd.box.left() < at && wd.box.right() > at) << wd.text.toStdString() << " " << x;
        }
        // The page heading's number too stays inside the frame, left of its right rule.
        EXPECT_LE(wd.box.right(), frame + 0.5) << wd.text.toStdString();
    }
    // A contact of 30 characters keeps every word, its surname with it.
    for (const char* word : {"Mme", "A-C.", "DUBOIS-FONTAINE", "ACHAT"})
        EXPECT_TRUE(std::any_of(pages.front().words.begin(), pages.front().words.end(),
                                [&](const PdfWord& wd) { return wd.text == QLatin1String(word); }))
            << word;
    EXPECT_TRUE(text.contains("Page : 1")) << text.toStdString();
    EXPECT_EQ(pdf_rule_crossings(pages), QStringList());
    if (qEnvironmentVariableIsSet("KV_KEEP_PDF")) QFile::copy(file, qEnvironmentVariable("KV_KEEP_PDF"));
    if (w) delete w.data();
}

TEST_F(ClientPrintRun, AnEmptySelectionIsSaidAndPrintsNothing) {
    open();
    msgs.answer(ui::Answer::Yes);
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(w, QStringLiteral("cmdimp"));
    EXPECT_EQ(msgs.last(), QStringLiteral("Aucun client à imprimer"));
    EXPECT_EQ(rec.recording().documentCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

}  // namespace
}  // namespace kv::test::clients
