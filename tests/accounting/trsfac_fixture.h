/*
 * Builds a small company on disk for the transfer tests and reads back what a run did to it.
 * AccountingCompany signs in, opens its three databases and inserts rows by SQL; a TestInvoice
 * becomes one header row in strface and, with its TestLine list, the rows of strfacl. A test fills
 * the company, runs the transfer, then checks the marks with mark() and the files with userFile(),
 * expected_file() and pending_files(). AnswersByText replies to the messages of a run by their
 * text.
 */
#pragma once
// A company with clients, articles, accounts of the footer amounts and invoices in "vente.mdb",
// for the accounting transfer. The invoices of the shared set mix two VAT rates, carriage and a
// document discount (000101), a credit note with a missing sales account (000102), an invoice in
// Swiss francs with a cash discount whose conversion leaves 0.01 to balance (000103), an
// unbalanced invoice (000104) and an invoice after the transfer date (000105).

#include "accounting/QV_trsfac.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace kv::test {

// tva is a code, not a rate: fillStandard() gives "1" and "2" a VAT rate, while "0" has no row
// there.
struct TestLine {
    QString ref;
    QVariant ht;  // invalid = Null
    QString tva = QStringLiteral("1");
    QVariant pv = QVariant();
};

// A QVariant left unset is stored as Null. Nothing here checks that the amounts add up to ttc,
// which lets a test build an unbalanced invoice.
struct TestInvoice {
    QString no, datf, ech, clt, nom;
    QVariant ht, ttc, tv1, tv2, tv3, port, tvp, exo, ffa, esc, mes, rem;
    QString mon = QStringLiteral("EUR");
    // The rate times 100000: this default means 1 to 1, and 170000 means 1.7 units of mon for one
    // euro.
    double eur = 100000;
    QString cpt = QStringLiteral("N");
    std::vector<TestLine> lines;
};

// An invoice of client 000001 with its date and due date, the rest to fill.
inline TestInvoice clinic_invoice(const QString& no, const QString& datf, const QString& ech) {
    TestInvoice f;
    f.no = no;
    f.datf = datf;
    f.ech = ech;
    f.clt = QStringLiteral("000001");
    f.nom = QStringLiteral("CLINIQUE SUD");
    return f;
}

// An invoice of 150.00 excluding VAT over two lines, to client 000001 or, for `other`, 000003.
inline TestInvoice two_line_invoice(const QString& no, bool other) {
    TestInvoice f = clinic_invoice(no, QStringLiteral("12/03/2024"), QStringLiteral("12/04/2024"));
    if (other) f.clt = QStringLiteral("000003");
    f.ht = 150.0;
    f.tv1 = 30.0;
    f.ttc = 180.0;
    f.lines = {{QStringLiteral("PROT01"), 100.0}, {QStringLiteral("VIS02"), 50.0}};
    return f;
}

// The work files an export left in a folder ("sam.TXT.<run>.tmp", "sam.TXT.tmp").
inline QStringList pending_files(const QString& folder, const QString& file = QStringLiteral("sam.TXT")) {
    // The star may match nothing, so one pattern takes both forms, while the finished "sam.TXT"
    // has no second dot and stays out.
    return QDir(folder).entryList({file + QStringLiteral(".*tmp")}, QDir::Files);
}

class AccountingCompany {
public:
    explicit AccountingCompany(const QString& code, const QString& name = QStringLiteral("SOCIETE TEST"))
        : inst(code, name) {
        inst.signIn();
        vente = inst.open(QStringLiteral("vente.mdb"));
        mondrel = inst.open(QStringLiteral("mondrel.mdb"));
        compta = inst.open(QStringLiteral("compta.mdb"));
        QDir().mkpath(gv().chemin_user);
    }

    // exp decides which account of an article the sale goes to; cpt and ccmx serve the client's
    // own account, depending on the company code.
    void addClient(const QString& code, const QString& name, const QVariant& exp, const QVariant& cpt,
                   const QVariant& ccmx) {
        mondrel.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_exp, clt_cpt, clt_ccmx) values "
                                       "(?, ?, ?, ?, ?)"),
                        {code, name, exp, cpt, ccmx});
    }
    void addArticle(const QString& ref, const QVariant& cpt, const QVariant& cpte, const QVariant& cpts,
                    const QVariant& cptm) {
        mondrel.execute(QStringLiteral("insert into strarticle (art_ref, art_cpt, art_cpte, art_cpts, art_cptm) "
                                       "values (?, ?, ?, ?, ?)"),
                        {ref, cpt, cpte, cpts, cptm});
    }
    // Codes 1 and 2 are VAT rates in percent; B, C and D just give the accounts of carriage, its
    // VAT and the cash discount.
    void addCode(const QString& code, double rate, const QVariant& account) {
        mondrel.execute(QStringLiteral("insert into strparfac (par1_cde, par1_tx, par1_cpt) values (?, ?, ?)"),
                        {code, rate, account});
    }
    void addInvoice(const TestInvoice& f) {
        // The dates are cut by position, so datf must be dd/mm/yyyy: "15/03/2024" gives "2024"
        // here and "20240315" below, a text that sorts in date order, as the selection up to a
        // date needs.
        const QString aa = f.datf.right(4);
        const QString tri = f.datf.mid(6, 4) + f.datf.mid(3, 2) + f.datf.left(2);
        // The values bind by position, in the order of the columns and not of the fields of
        // TestInvoice. 'ENT' stands in the SQL itself, so 22 values fill 23 columns.
        vente.execute(
            QStringLiteral("insert into strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_datf, tri_datf, fac_ech, "
                           "fac_mon, fac_eur, fac_cpt, fac_rem, fac_esc, fac_port, fac_exo, fac_ht, fac_ttc, fac_tv1, "
                           "fac_tv2, fac_tv3, fac_tvp, fac_mes, fac_ffa) values "
                           "(?, ?, 'ENT', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {aa, f.no, f.clt, f.nom, f.datf, tri, f.ech, f.mon, f.eur, f.cpt, f.rem, f.esc, f.port, f.exo, f.ht, f.ttc,
             f.tv1, f.tv2, f.tv3, f.tvp, f.mes, f.ffa});
        // Line '000' has no article or amount and is marked N whatever f.cpt says; article lines
        // start at '001'.
        vente.execute(QStringLiteral("insert into strfacl (fac_aa, fac_no, fac_lg, fac_cpt) values (?, ?, '000', 'N')"),
                      {aa, f.no});
        int lg = 1;
        for (const TestLine& l : f.lines)
            vente.execute(QStringLiteral("insert into strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_ht, fac_tva, fac_pv, "
                                         "fac_clt, fac_cpt) values (?, ?, ?, ?, ?, ?, ?, ?, 'N')"),
                          {aa, f.no, QStringLiteral("%1").arg(lg++, 3, 10, QLatin1Char('0')), l.ref, l.ht, l.tva, l.pv,
                           f.clt});
    }

    // The shared set of the header comment.
    void fillStandard() {
        addCode(QStringLiteral("1"), 20, QStringLiteral("445710000"));
        addCode(QStringLiteral("2"), 5.5, QStringLiteral("445720000"));
        addCode(QStringLiteral("B"), 0, QStringLiteral("708500000"));
        addCode(QStringLiteral("C"), 0, QStringLiteral("445730000"));
        addCode(QStringLiteral("D"), 0, QStringLiteral("665000000"));
        addClient(QStringLiteral("000001"), QStringLiteral("CLINIQUE SUD"), QStringLiteral("N"), QStringLiteral("C00001"),
                  QStringLiteral("CLISUD"));
        addClient(QStringLiteral("000002"), QStringLiteral("CENTRE MEDICAL"), QStringLiteral("I"), QVariant(), QVariant());
        addClient(QStringLiteral("000003"), QStringLiteral("HOPITAL NORD SA"), QStringLiteral("O"),
                  QStringLiteral("000003"), QStringLiteral("411000003"));
        addArticle(QStringLiteral("PROT01"), QStringLiteral("707010000"), QStringLiteral("707030000"),
                   QStringLiteral("707020000"), QVariant());
        addArticle(QStringLiteral("VIS02"), QStringLiteral("707011000"), QStringLiteral("707031000"), QVariant(),
                   QStringLiteral("707012000"));

        TestInvoice a;
        a.no = QStringLiteral("000101");
        a.datf = QStringLiteral("15/03/2024");
        a.ech = QStringLiteral("14/04/2024");
        a.clt = QStringLiteral("000001");
        a.nom = QStringLiteral("CLINIQUE SUD");
        // Lines of 1500.00 at 20 % and 200.00 at 5.5 %, less 10 %, leave 1350.00 and 180.00: ht
        // 1530.00, tv1 270.00, tv2 9.90. Carriage of 20.00 and its VAT of 4.00 bring the total to
        // 1833.90.
        a.rem = 10;
        a.ht = 1530.0;
        a.tv1 = 270.0;
        a.tv2 = 9.9;
        a.port = 20.0;
        a.tvp = 4.0;
        a.ttc = 1833.9;
        a.lines = {{QStringLiteral("PROT01"), 1000.0}, {QStringLiteral("VIS02"), 200.0, QStringLiteral("2")},
                   {QStringLiteral("PROT01"), 500.0}, {QStringLiteral(""), QVariant()}};
        addInvoice(a);

        TestInvoice b;
        b.no = QStringLiteral("000102");
        b.datf = QStringLiteral("20/03/2024");
        // The due date is a blank input mask here, neither a date nor Null.
        b.ech = QStringLiteral("__/__/____");
        b.clt = QStringLiteral("000002");
        b.nom = QStringLiteral("CENTRE MEDICAL");
        b.ht = -400.0;
        b.tv1 = -80.0;
        b.ttc = -480.0;
        b.lines = {{QStringLiteral("PROT01"), -300.0}, {QStringLiteral("VIS02"), -100.0}};
        addInvoice(b);

        TestInvoice c;
        c.no = QStringLiteral("000103");
        c.datf = QStringLiteral("25/03/2024");
        c.ech = QStringLiteral("30/04/2024");
        c.clt = QStringLiteral("000003");
        c.nom = QStringLiteral("HOPITAL NORD SA");
        c.mon = QStringLiteral("CHF");
        // At 1.7 the debits become 259.41 for the total and 5.29 for the discount, 264.70
        // together; the credits become 176.47 and 88.24, or 264.71. Each line is rounded by
        // itself, which leaves the 0.01 to add as a debit.
        c.eur = 170000;
        c.esc = 2;
        c.mes = 9.0;
        c.ht = 450.0;
        c.ttc = 441.0;
        c.lines = {{QStringLiteral("PROT01"), 300.0, QStringLiteral("0")}, {QStringLiteral("XX99"), 150.0, QStringLiteral("0")}};
        addInvoice(c);

        TestInvoice d;  // its total says 130.00, its lines 120.00
        d.no = QStringLiteral("000104");
        d.datf = QStringLiteral("28/03/2024");
        d.ech = QStringLiteral("28/04/2024");
        d.clt = QStringLiteral("000001");
        d.nom = QStringLiteral("CLINIQUE SUD");
        d.ht = 100.0;
        d.tv1 = 20.0;
        // A gap of 10.00 is too wide for a closing line, so the invoice is reported as unbalanced
        // and keeps its mark N.
        d.ttc = 130.0;
        d.lines = {{QStringLiteral("PROT01"), 100.0}};
        addInvoice(d);

        TestInvoice e;
        e.no = QStringLiteral("000105");
        e.datf = QStringLiteral("05/04/2024");
        e.ech = QStringLiteral("05/05/2024");
        e.clt = QStringLiteral("000001");
        e.nom = QStringLiteral("CLINIQUE SUD");
        e.ht = 100.0;
        e.tv1 = 20.0;
        e.ttc = 120.0;
        e.lines = {{QStringLiteral("PROT01"), 100.0}};
        addInvoice(e);
    }

    QString mark(const QString& no) const {
        return vente.scalar(QStringLiteral("select fac_cpt from strface where fac_no = ? and fac_lg = 'ENT'"), {no})
            .toString();
    }
    QByteArray userFile(const QString& name) const {
        QFile f(QDir(gv().chemin_user).filePath(name));
        if (!f.open(QIODevice::ReadOnly)) return QByteArray();
        return f.readAll();
    }

    // Members are destroyed in reverse order, so the databases go before the installation that
    // opened them.
    Installation inst;
    db::Database vente, mondrel, compta;
};

// The expected files of the tests, worked by hand (tests/accounting/expected).
inline QByteArray expected_file(const QString& name) {
    QFile f(QStringLiteral(KV_SOURCE_DIR "/tests/accounting/expected/") + name);
    // The message keeps a missing expected file from being equal to the empty bytes userFile()
    // returns for a missing export, which would let the test pass.
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("missing expected file ") + name.toUtf8();
    return f.readAll();
}

}  // namespace kv::test

namespace kv::test {

// Messages answered by their text (each text its own queue), every other one as
// ScriptedMessages does: OK, or No to a question.
class AnswersByText : public ScriptedMessages {
public:
    void on(const QString& text, ui::Answer a) { byText_[text].push_back(a); }
    // A question whose text begins so (its end names a run's date and time).
    void onStart(const QString& start, ui::Answer a) { byStart_[start].push_back(a); }
    // Runs while the message of that text is shown, before it is answered: what stands on the
    // disk and in the databases at that moment.
    void whenShown(const QString& text, std::function<void()> look) { looks_[text] = std::move(look); }
    ui::Answer show(const ui::Message& message) override {
        // The look stays registered and runs at each showing. The answers are searched after it,
        // so it can still queue one for this very message.
        if (auto look = looks_.find(message.text); look != looks_.end()) look->second();
        auto it = byText_.find(message.text);
        if (it != byText_.end() && !it->second.empty()) {
            answer(it->second.front());
            it->second.pop_front();
        } else {
            // Reached when the exact text has no answer left. The map runs in text order, so of
            // two matching beginnings the shorter is tried first.
            for (auto& [start, answers] : byStart_)
                if (message.text.startsWith(start) && !answers.empty()) {
                    answer(answers.front());
                    answers.pop_front();
                    break;
                }
        }
        return ScriptedMessages::show(message);
    }

private:
    std::map<QString, std::deque<ui::Answer>> byText_;
    std::map<QString, std::deque<ui::Answer>> byStart_;
    std::map<QString, std::function<void()>> looks_;
};

// The space at the end belongs to the text: on() matches the whole message, and without it no
// answer would be found.
inline const QString kAskJournal = QStringLiteral("Voulez-vous éditer le journal à transférer ? ");
inline const QString kAskDetailed = QStringLiteral("edition détaillée ? (si NON édition d'un récap) ");

}  // namespace kv::test
