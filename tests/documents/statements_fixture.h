/*
 * Builds a throwaway company on disk, fills it with known master data and invoices, and captures
 * what the windows print, so that a test can compare texts and positions exactly. A test calls
 * company() first, because the installation, the client database and the scripted messages exist
 * from then on; it then enters invoices, opens a window and stores it in the shared pointer.
 * Printing goes to the recording, which at() and printed() search. Invoices take their client's
 * name from the client database, so a client must exist before its invoices.
 */
#pragma once
// A company for the follow-up prints of the sales ledger: clients that receive statements and
// one that does not, payment modes, representatives, surgeons, commission rates, articles and
// VAT codes, and invoices written through the documents' own header and line commits.
#include "documents/facges_header_rules.h"
#include "documents/line_commit.h"
#include "master/cltges_records.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace kv::test::statements {

// Filled by position in the tests, so the field order matters: {"PROT01", "1", "100", "100"} sets
// ref, qte, px and ht and leaves the rest at their defaults. The figures are text and may carry a
// decimal comma, as in "10,55".
struct Line {
    QString ref;
    QString qte, px, ht, pa = QStringLiteral("0");
    QString tar = QStringLiteral("H");
    QString tva = QStringLiteral("2");
    QString li1 = QStringLiteral("Article"), li2;
};

// The text "NULL" in rep or rem asks for a database null, which differs from an empty text or "0".
// Dates are written dd/mm/yyyy, and the underscores in ech are an empty date mask.
struct InvoiceEntry {
    QString file = QStringLiteral("vente.mdb");
    QString no, client, date;
    std::optional<double> ttc;  // the printed total; none: never printed
    QString acpt = QStringLiteral("0");
    QString ech = QStringLiteral("__/__/____");
    QString rglt = QStringLiteral("01");
    QString rep = QStringLiteral("000");
    QString rem = QStringLiteral("0");
    QString chr = QStringLiteral("007");
    std::vector<Line> lines;
};

class StatementsFixture : public ::testing::Test {
protected:
    // May be called again within a test to change company. The window goes first, while the
    // messages and databases it may use still exist, and mondrel is closed before the installation
    // under it is dropped. The recording is not renewed here.
    void company(const QString& code, const QString& name = QStringLiteral("SOCIETE TEST")) {
        delete window.data();
        settle();
        messages.reset();
        if (mondrel.isOpen()) mondrel.close();
        inst.reset();
        reset_context();
        inst = std::make_unique<Installation>(code, name);
        inst->signIn();
        mondrel = inst->open(QStringLiteral("mondrel.mdb"));
        auto client = [&](const char* cod, const char* nom, const char* edtr, const char* rep, const char* fam,
                          const char* l5) {
            master::add_client(mondrel, {{"clt_cod", cod},  {"clt_nom", nom},  {"clt_edtr", edtr},
                                         {"clt_rep", rep},  {"clt_fam", fam},  {"clt_l5", l5},
                                         {"clt_zone", "000"}, {"clt_fac", "O"}, {"clt_rgt", "01"}});
        };
        client("000001", "CLINIQUE DU PARC", "O", "012", "CLI", "75001 PARIS");
        // "6900" has no space and no city, which gives the commissions a postcode without a town.
        client("000002", "HOPITAL NORD", "O", "020", "HOP", "6900");
        client("000003", "CABINET SANS RELEVE", "N", "012", "CAB", "69003 LYON");
        mondrel.execute(QStringLiteral("delete from strparrgt"));
        mondrel.execute(QStringLiteral("insert into strparrgt (cde_rglt, lib_rglt) values ('01', 'CHEQUE A RECEPTION')"));
        mondrel.execute(QStringLiteral("insert into strparrgt (cde_rglt, lib_rglt) values ('03', 'VIREMENT 30 JOURS')"));
        // Emptied first so that codes 1 and 2 are the whole table; a line with code 9 then has an
        // unknown VAT code.
        mondrel.execute(QStringLiteral("delete from strparfac"));
        // The first element names the pair type and the braces after it take that type; the lists
        // below work the same way.
        for (auto [c, t] : {std::pair{"1", 5.5}, {"2", 20.0}})
            mondrel.execute(QStringLiteral("insert into strparfac (par1_cde, par1_tx) values (?, ?)"), {QString::fromLatin1(c), t});
        for (auto [l, c, n] : {std::tuple{"R", "012", "DUPONT"}, {"R", "020", "MARTIN"}, {"H", "007", "DR LEROUX"}})
            mondrel.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values (?, ?, ?)"),
                            {QString::fromLatin1(l), QString::fromLatin1(c), QString::fromLatin1(n)});
        // "ZZZ" is the rate for families without one of their own: for 012, HAN earns 5 % but RAC
        // falls back to 2 %, so 54.00 gives 1.08.
        for (auto [r, f, t] : {std::tuple{"012", "HAN", 5.0}, {"012", "ZZZ", 2.0}, {"020", "ZZZ", 3.0}})
            mondrel.execute(QStringLiteral("insert into strtauxrep (c_rep, c_ref, c_tau) values (?, ?, ?)"),
                            {QString::fromLatin1(r), QString::fromLatin1(f), t});
        // Other references, such as KIT03, are left out, so their lines find no family or
        // supplier.
        for (auto [ref, fam, fou, crp] : {std::tuple{"PROT01", "HAN", "000123", "C01"}, {"VIS02", "RAC", "000456", "C02"}})
            mondrel.execute(QStringLiteral("insert into strarticle (art_ref, art_li1, art_fam, art_fou, art_crp) values (?, ?, ?, ?, ?)"),
                            {QString::fromLatin1(ref), QStringLiteral("Article"), QString::fromLatin1(fam),
                             QString::fromLatin1(fou), QString::fromLatin1(crp)});
        messages = std::make_unique<ScriptedMessages>();
    }
    void TearDown() override {
        // The window is destroyed here, before the members it may still use are.
        delete window.data();
        settle();
        reset_context();
    }

    // An invoice entered as the documents window writes it: the header with its placeholder
    // line, then its lines; a printed invoice then carries the total its edition wrote back.
    void invoice(const InvoiceEntry& s) {
        QString path = QDir(inst->data()).filePath(s.file);
        // FAIL() leaves this function alone, and the calling test goes on. A ledger that the
        // installation does not bring, such as a second sales file, must be created beforehand.
        if (!QFile::exists(path)) FAIL() << "missing " << s.file.toStdString();
        const db::Database d = db::Database::open(path);
        documents::HeaderValues v;
        v.txtno = s.no;
        v.Mskfdat = s.date;
        v.txtcde = s.client;
        const QString name = mondrel.scalar(QStringLiteral("select clt_nom from strclient where clt_cod = ?"), {s.client}).toString();
        v.txtnom = name;
        // The suffix keeps the two names apart, so a test can tell which of them a print used.
        v.txtnom_fac = name + QStringLiteral(" - COMPTA");
        v.txtl1 = QStringLiteral("Service comptable");
        v.txtl2 = QStringLiteral("12 avenue des Lilas");
        // The same for every client, unlike clt_l5, so a town taken from the invoice instead of
        // the client record would show.
        v.txtl5 = QStringLiteral("75001 PARIS");
        v.Txtrep = s.rep;
        v.txtchr = s.chr;
        v.Txtrglt = s.rglt;
        v.Mskedat = s.ech;
        v.txtexp = QStringLiteral("N");
        v.Txteur = 100000;
        documents::HeaderWrite w;
        w.kind = QStringLiteral("FAC");
        w.companyCode = gv().cod_ste;
        w.amounts.acpt = s.acpt.toDouble();
        w.amounts.rem = s.rem.toDouble();
        documents::add_document_header(d, mondrel, v, w);
        // The header commit has no way here to receive a null, so it is set afterwards; "NULL" in
        // rem has by then been converted to 0. Both updates select by number alone, so a number
        // must be unique within its file.
        if (s.rep == QLatin1String("NULL")) d.execute(QStringLiteral("update strface set fac_rep = null where fac_no = ?"), {s.no});
        if (s.rem == QLatin1String("NULL")) d.execute(QStringLiteral("update strface set fac_rem = null where fac_no = ?"), {s.no});
        documents::DocumentHeader h;
        h.kind = QStringLiteral("FAC");
        h.docNo = s.no;
        h.docDate = s.date;
        h.client = s.client;
        h.clientName = name;
        h.companyCode = gv().cod_ste;
        // Lines are numbered from 1 without gaps, so an invoice of two lines leaves 3 as the next
        // number for textLine().
        int lg = 1;
        for (const Line& l : s.lines) {
            documents::LineEntry e;
            e.ref = l.ref;
            e.li1 = l.li1;
            e.li2 = l.li2;
            e.qtel = l.qte;
            e.px = l.px;
            e.ht = l.ht;
            e.pa = l.pa;
            e.tar = l.tar;
            e.tva = l.tva;
            e.aig = QStringLiteral("N");
            documents::add_untracked_line(d, h, lg++, e);
        }
        // Limited to the 'ENT' row because the article lines now share this number. A total of 0.0
        // is still written; an empty one leaves the invoice unprinted.
        if (s.ttc) d.execute(QStringLiteral("update strface set fac_ttc = ? where fac_no = ? and fac_lg = 'ENT'"), {*s.ttc, s.no});
    }
    // A text line of an invoice, without quantity.
    void textLine(const QString& file, const InvoiceEntry& s, int lg, const QString& text) {
        // The ledger comes from the file argument, not from s.file, and lg must be a number the
        // invoice has not used yet.
        const db::Database d = db::Database::open(QDir(inst->data()).filePath(file));
        documents::DocumentHeader h;
        h.kind = QStringLiteral("FAC");
        h.docNo = s.no;
        h.docDate = s.date;
        h.client = s.client;
        h.companyCode = gv().cod_ste;
        documents::LineEntry e;
        e.li1 = text;
        documents::add_text_line(d, h, lg, e);
    }
    // A simple invoice of one line.
    void simple(const QString& no, const QString& client, const QString& date, std::optional<double> ttc,
                const QString& acpt = QStringLiteral("0"), const QString& file = QStringLiteral("vente.mdb"),
                const QString& ech = QStringLiteral("__/__/____"), const QString& rglt = QStringLiteral("01")) {
        InvoiceEntry s;
        s.file = file;
        s.no = no;
        s.client = client;
        s.date = date;
        s.ttc = ttc;
        s.acpt = acpt;
        s.ech = ech;
        s.rglt = rglt;
        // The line stays at 100 whatever ttc is: an invoice with a total of 1200 still has a line
        // of 100, so statement amounts can be traced to the header.
        s.lines = {{QStringLiteral("PROT01"), "1", "100", "100"}};
        invoice(s);
    }

    // Letterhead and footer pictures of the company in the program folder (96 dpi).
    void pictures(const QString& code) {
        // Needs company() first for the program folder, and the code given must be that company's:
        // "QX" writes ent_QX.JPG and pied_QX.JPG.
        for (auto [prefix, w, h, color] : {std::tuple{"ent_", 600, 140, Qt::darkBlue}, {"pied_", 700, 50, Qt::darkGreen}}) {
            QImage img(w, h, QImage::Format_RGB32);
            img.fill(color);
            // 3780 dots per metre is 96 dpi, or 15 twips a pixel: the 600 pixel letterhead is 9000
            // twips wide before any scaling.
            img.setDotsPerMeterX(3780);
            img.setDotsPerMeterY(3780);
            img.save(QDir(inst->program()).filePath(QString::fromLatin1(prefix) + code + QStringLiteral(".JPG")));
        }
    }

    const print::Recording& rec() const { return recording.recording(); }
    // Positions are compared exactly, which suits fixed coordinates; text placed by its measured
    // width is better found with printed(). Page 0 searches all pages, the first match wins, and
    // no match gives an empty text.
    QString at(double x, double y, int page = 0) const {
        for (const print::PrintOp& op : rec().ops())
            if (op.kind == print::OpKind::Text && op.x == x && op.y == y && (page == 0 || op.page == page)) return op.text;
        return {};
    }
    // The first text printed that starts with `start`.
    const print::PrintOp* printed(const QString& start, int page = 0) const {
        // The match is on the beginning, so "0,00 EUR" does not find "900,00 EUR". The result
        // points into the recording, and is null when nothing matches.
        for (const print::PrintOp& op : rec().ops())
            if (op.kind == print::OpKind::Text && op.text.startsWith(start) && (page == 0 || op.page == page)) return &op;
        return nullptr;
    }
    int pages() const { return rec().pageCount(1); }

    bool closed() {
        // Pending events run first so that a deferred deletion can take place; the pointer turns
        // null when the window is destroyed, not when it is merely hidden.
        settle();
        return window.isNull();
    }

    // Declared before mondrel so that it is destroyed after it.
    std::unique_ptr<Installation> inst;
    db::Database mondrel;
    std::unique_ptr<ScriptedMessages> messages;
    print::ScriptedPrintDialog dialog;
    // The tests confirm the print dialog with this same printer name.
    print::FixedPrinters printers{{{QStringLiteral("KORVALIS TEST"), QStringLiteral("winspool"), QStringLiteral("NUL:")}}};
    print::RecordingScope recording;
    // Does not own the window: a test that opens another one deletes the first or lets it close.
    QPointer<QWidget> window;
};

inline QString run_tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // A failed start or more than a minute's wait gives an empty text, the same as a tool that
    // prints nothing; the exit code is not looked at.
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace kv::test::statements
