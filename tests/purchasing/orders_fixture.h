/*
 * Builds a small purchasing company in fresh databases and drives the supplier-order window
 * against it. SetUp seeds the tables and counters, open() creates the window, and typeHeader and
 * addLine play the operator. The reading helpers split in two: text, label and shown look at
 * widgets, while header, lines, line, onOrder and counter query the stored rows. Tests can thus
 * compare what the window displays with what it wrote. The window lives in w, which the widget
 * helpers use, so open() has to come before them.
 */
#pragma once
// A company with suppliers, articles, catalogue prices, currencies, VAT codes, payment modes
// and the supplier-order counters, for the supplier-order tests.
#include "data/schema.h"
#include "platform/db/db.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "purchasing/QV_gesfoucde.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace kv::test::orders {

using purchasing::QV_gesfoucde;

// Databases, window and scripted messages are rebuilt for each test. A derived fixture that
// overrides SetUp must call this one first, because its own seeding relies on inst and the open
// handles.
class OrderCompany : public ::testing::Test {
protected:
    void SetUp() override { setUpCompany(QStringLiteral("QX"), QStringLiteral("SOCIETE TEST")); }

    // Separate from SetUp so that a fixture can run the same seeding under another company code
    // and name.
    void setUpCompany(const QString& code, const QString& name) {
        reset_context();
        // The registry is a single shared instance, so requests left by an earlier test would
        // upset checks that count them, such as one print request per run.
        WindowRegistry::instance().clearRequests();
        messages.emplace();
        inst = std::make_unique<Installation>(code, name);
        inst->signIn();
        mondrel = inst->open(QStringLiteral("mondrel.mdb"));
        cdefou = inst->open(QStringLiteral("cdefou.mdb"));
        fouach = inst->open(QStringLiteral("fouach.mdb"));
        mondrel.execute("insert into strfournis (fou_cod, fou_nom, fou_l1, fou_l5, fou_exp, fou_rglt) values "
                        "('000001', 'ORTHOMED', '12 RUE DES LILAS', '69000 LYON', 'N', '02'), "
                        "('000002', 'ZIMMO EXPORT', 'ZONE FRANCHE', 'GENEVE', 'O', '03'), "
                        "('000003', 'ARTICULA', '3 AVENUE FOCH', '75016 PARIS', 'N', '01')");
        // The order date and the mode give the due date. For an order of 10/04/2024 the tests
        // expect 31/05/2024 with '02', 15/06/2024 with '03' and 20/04/2024 with '04'.
        mondrel.execute("insert into strparrgt (cde_rglt, lib_rglt, A, B, C) values "
                        "('01', 'Comptant', 0, 0, 0), ('02', '30 jours fin de mois', 1, 1, 0), "
                        "('03', '45J fin de Mois', 1, 1, 15), ('04', '10 jours', 0, 8, 0)");
        mondrel.execute("delete from strmonnaie");  // the rates these tests work with
        mondrel.execute("insert into strmonnaie (mon_cle, mon_lib, mon_euro) values "
                        "('EUR', 'Euro', 1), ('CHF', 'Franc suisse', 0.95), ('USD', 'Dollar US', 1.1)");
        mondrel.execute("insert into strparfac (par1_cde, par1_tx) values ('1', 20), ('2', 5.5)");
        addArticle("A100", "000001", "N", 10, 2);
        addArticle("A200", "000001", "O", 40, 0);
        // A101 has no row in strfouach, so its price comes from the article: 3 pieces at 12 make
        // 36.
        addArticle("A101", "000001", "N", 12, 0);
        addArticle("B300", "000002", "N", 100, 1);
        addArticle("C400", "000003", "N", 7, 0);
        // The supplier '000009' is not among those inserted above, and the memo holds two lines.
        mondrel.execute("insert into strarticle (art_ref, art_li1, art_fou, art_aig, art_memo, art_tva) values "
                        "('NOTE1', 'NOTE DE LIVRAISON', '000009', 'T', ?, '1')",
                        {QStringLiteral("Livrer au bloc\r\nAvant 10 heures")});
        // These prices differ from the article's own on purpose: A100 is ordered at 12.5, not 10.
        // B300 has one price per currency, and a generated order takes the 90 in EUR.
        fouach.execute("insert into strfouach (fouach_ref, fouach_fou, fouach_pa, fouach_mon) values "
                       "('A100', '000001', 12.5, 'EUR'), ('B300', '000002', 90, 'EUR'), ('B300', '000002', 95, 'CHF')");
        counters = inst->open(QStringLiteral("numerotation_frs.mdb"));
        // doc_num is the last number given, so the first order dated 2024 becomes 000101.
        counters.execute("insert into strnumero (doc_typ, doc_aa, doc_num) values "
                         "('FRS', '2024', '000100'), ('FRS', '2025', '000000')");
        counters.close();
    }

    void TearDown() override {
        // The window goes before the context it works with is reset. If it has already closed and
        // destroyed itself, w is null and the delete does nothing.
        delete w.data();
        settle();
        WindowRegistry::instance().closeAll();
        reset_context();
    }

    // dpa also sets art_pam, one unit lower, and cdef is the quantity already on order that
    // onOrder() reads back. A100 gets 10, 9 and 2.
    void addArticle(const QString& ref, const QString& supplier, const QString& aig, double dpa, double cdef) {
        mondrel.execute("insert into strarticle (art_ref, art_li1, art_li2, art_fou, art_aig, art_tva, art_dpa, "
                        "art_pam, art_cdef, art_cat, art_tip, art_nho, art_rfou) values (?, ?, 'STERILE', ?, ?, '1', "
                        "?, ?, ?, 'T', 'TIPS' || ?, 'HOMOL', 'F-' || ?)",
                        {ref, QStringLiteral("ARTICLE ") + ref, supplier, aig, dpa, dpa - 1, cdef, ref, ref});
    }

    // A zone counter file of the data folder, made from the zone template of the registry.
    void zoneCounter(const QString& abbreviation, const QString& year, const QString& last) {
        const auto* schema = data::registry().database(QStringLiteral("numerotation_frs_zone.mdb"));
        db::Database d = data::create_database(inst->data() + "numerotation_frs_" + abbreviation + ".mdb", *schema);
        d.execute("insert into strnumero (doc_typ, doc_aa, doc_num) values ('FRS', ?, ?)", {year, last});
    }

    // An order header written as a stored order of the company.
    void storedOrder(const QString& no, const QString& aa = "2024", const QString& supplier = "000001",
                     const QString& cpt = "N") {
        // The row is written directly, so no counter moves and the totals stay zero whatever lines
        // are added. For 2024 the date is stored as 10/03/2024 and as the sortable 20240310.
        cdefou.execute("insert into strcdee (fac_no, fac_aa, fac_lg, fac_clt, fac_nom, fac_datf, tri_datf, fac_rep, "
                       "fac_mon, fac_eur, fac_clm, fac_exp, fac_blv, fac_cpt, fac_rglt, fac_ht, fac_port, fac_exo) "
                       "values (?, ?, 'ENT', ?, 'FOURNISSEUR', ?, ?, 'CDE', 'EUR', 100000, 'ONNN', 'N', '000000', ?, "
                       "'01', 0, 0, 0)",
                       {no, aa, supplier, "10/03/" + aa, aa + "0310", cpt});
    }
    // qrel is the quantity still to come; the delivered part is derived. With qte 5 and qrel 2, 3
    // are delivered and the amount is 50. The supplier is fixed at 000001, and art_cdef is left
    // alone.
    void storedLine(const QString& no, const QString& lg, const QString& ref, double qte, double qrel,
                    const QString& aa = "2024") {
        cdefou.execute("insert into strcdel (fac_no, fac_aa, fac_lg, fac_ref, fac_li1, fac_qte, fac_qliv, fac_qrel, "
                       "fac_px, fac_pv, fac_ht, fac_clt, fac_imm) values (?, ?, ?, ?, 'LIGNE', ?, ?, ?, 10, 10, ?, "
                       "'000001', '')",
                       {no, aa, lg, ref, qte, qte - qrel, qrel, qte * 10});
    }

    // Replaces w, and TearDown deletes just the window w holds, so close or delete an earlier one
    // first. A window may close itself while opening; w then becomes null.
    QV_gesfoucde* open() {
        w = new QV_gesfoucde;
        w->show();
        settle();
        return w;
    }

    QString text(const char* name) {
        // Date boxes are looked up first, so one helper serves both kinds of field.
        if (auto* d = w->findChild<ui::DateEdit*>(name)) return d->text();
        return find<QLineEdit>(w, name)->text();
    }
    QString label(const char* name) { return find<QLabel>(w, name)->text(); }
    // isHidden() reads the widget's own state, so a widget inside a hidden frame can still count
    // as shown.
    bool shown(const char* name) { return !find<QWidget>(w, name)->isHidden(); }
    QString header(const QString& no, const QString& field) {
        // A column name cannot be bound, so it is spliced into the SQL, while the number is bound.
        // The year is not part of the search.
        return cdefou.scalar(QStringLiteral("select %1 from strcdee where fac_no = ?").arg(field), {no}).toString();
    }
    QStringList lines(const QString& no, const QString& field = "fac_lg") {
        QStringList out;
        // Line '000' is left out. Line numbers sort as text, which works because they are padded
        // to three digits.
        auto rs = cdefou.openRecordset(QStringLiteral("select %1 from strcdel where fac_no = ? and fac_lg <> '000' "
                                                      "order by fac_lg").arg(field), {no});
        for (; !rs.eof(); rs.moveNext()) out << rs.value(0).toString();
        return out;
    }
    QVariant line(const QString& no, const QString& lg, const QString& field) {
        return cdefou.scalar(QStringLiteral("select %1 from strcdel where fac_no = ? and fac_lg = ?").arg(field), {no, lg});
    }
    double onOrder(const QString& ref) {
        return mondrel.scalar("select art_cdef from strarticle where art_ref = ?", {ref}).toDouble();
    }
    QString counter(const QString& year, const QString& file = "numerotation_frs.mdb") {
        return inst->open(file).scalar("select doc_num from strnumero where doc_typ = 'FRS' and doc_aa = ?", {year}).toString();
    }

    // The operator starts a new order and types its header.
    void typeHeader(const QString& date, const QString& supplier) {
        // The header is left unvalidated, so a test can still change the VAT regime before
        // clicking cmdvalide.
        click(w, "cmdajout");
        type_into(w, "Mskdatf", date);
        type_into(w, "Txtclt", supplier);
    }
    // A line added at the end: reference, quantity, price (kept when empty) and discount.
    void addLine(const QString& ref, const QString& qte, const QString& price = QString(),
                 const QString& discount = "0") {
        click(w, "Cmdajoutlig");
        type_into(w, "txtref", ref);
        // When the quantity frame stays hidden after the reference is typed, the line is validated
        // as it is, and quantity, price and discount are ignored.
        if (!shown("Frame3")) {
            click(w, "cmdValidlig");
            return;
        }
        type_into(w, "txtqte", qte);
        if (!price.isEmpty()) type_into(w, "Txtpx", price);
        type_into(w, "Txtremx", discount);
        click(w, "cmdValidlig");
    }

    std::optional<ScriptedMessages> messages;
    std::unique_ptr<Installation> inst;
    // Declared after inst, so these handles are destroyed before the installation they were opened
    // from.
    db::Database mondrel, cdefou, fouach, counters;
    QPointer<QV_gesfoucde> w;
};

}  // namespace kv::test::orders
