// Invoicing of placement confirmations: the rules (due date, amounts, client) and the window
// run over a company, with a failure in the middle of a run completed by a second run.
#include "tests/confirmations/facpose_fixture.h"
#include "data/numbering.h"

#include "confirmations/facpose_rules.h"
#include "confirmations/pose_store.h"
#include "documents/commissions.h"
#include "platform/ui/numbers.h"
#include "statistics/staedt_build.h"
#include "reference/due_date.h"
#include "tests/support/commit_watch.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <map>

namespace kv::test::pose {
namespace {

using namespace kv::confirmations;

TEST(FacposeDueDate, FollowsThePaymentMode) {
    struct Case {
        double a, b, c;
        QString invoice, due;
    } cases[] = {
        {0, 1, 0, "10/01/2024", "10/02/2024"}, {0, 1, 0, "31/01/2023", "28/02/2023"},
        {1, 1, 0, "10/01/2024", "29/02/2024"}, {1, 1, 0, "10/01/2023", "28/02/2023"},
        {1, 2, 0, "10/01/2024", "31/03/2024"}, {1, 1, 15, "10/01/2024", "15/03/2024"},
        {0, 0, 10, "05/03/2024", "10/03/2024"}, {0, 0, 10, "12/03/2024", "10/04/2024"},
        {0, 1.5, 0, "20/01/2023", "07/03/2023"}, {0, 0.5, 0, "20/12/2023", "04/01/2024"},
        // 8 and 9 are days, as the payment-mode table defines them and as a document invoice
        // counts them: "45 jours fin de mois le 10".
        {0, 8, 0, "10/01/2024", "20/01/2024"}, {0, 9, 0, "10/01/2024", "24/02/2024"},
        {1, 9, 10, "17/12/2026", "10/02/2027"}, {1, 8, 0, "25/01/2024", "29/02/2024"},
        // The half month from the day kept, before it is brought into February.
        {0, 1.5, 0, "31/01/2023", "18/03/2023"},
        // Ten months and more: that many months.
        {0, 10, 0, "31/01/2023", "30/11/2023"}, {0, 11, 0, "31/01/2023", "31/12/2023"},
        {0, 12, 0, "31/01/2023", "31/01/2024"}, {1, 12, 0, "10/02/2023", "29/02/2024"},
    };
    for (const Case& k : cases) {
        const QDate d = reference::due_date(QDate::fromString(k.invoice, "dd/MM/yyyy"), k.a, k.b, k.c);
        EXPECT_EQ(d.toString("dd/MM/yyyy"), k.due) << k.a << " " << k.b << " " << k.c << " " << k.invoice.toStdString();
    }
}

TEST(FacposeAmounts, ByTariffCodeAndVatFlag) {
    struct Case {
        double px, rem, qte;
        const char* tar;
        double vat;
        bool subject;
        double fac_px, pv, ht, ttc;
    } cases[] = {
        {100, 10, 2, "H", 20, true, 100, 90, 180, 216},
        {120, 0, 1, "T", 20, true, 100, 100, 100, 120},
        {100, 10, 2, "H", 0, false, 100, 90, 180, 180},
        {9, 0, 3, "T", 0, false, 9, 9, 27, 27},
        {2.675, 0, 1, "H", 20, true, 2.68, 2.68, 2.68, 3.22},
    };
    for (const Case& k : cases) {
        const LineAmounts a = pose_line_amounts(k.px, k.rem, k.qte, k.tar, k.vat, k.subject);
        EXPECT_NEAR(a.px, k.fac_px, 1e-9) << k.px;
        EXPECT_NEAR(a.pv, k.pv, 1e-9) << k.px;
        EXPECT_NEAR(a.ht, k.ht, 1e-9) << k.px;
        EXPECT_NEAR(a.ttc, k.ttc, 1e-9) << k.px;
    }
}

class FacposeRules : public FacposeCompany {};

TEST_F(FacposeRules, ClientFoldsTheTaxAreaAndTakesTheInvoicingAddress) {
    const auto parc = read_invoice_client(mondrel, "000100");
    ASSERT_TRUE(parc);
    EXPECT_EQ(parc->exp, "N");  // "M"
    EXPECT_EQ(parc->l1, "1 RUE DE LA GARE");
    const auto alpes = read_invoice_client(mondrel, "000120");
    ASSERT_TRUE(alpes);
    EXPECT_EQ(alpes->exp, "O");  // "I"
    EXPECT_EQ(alpes->l1, "SERVICE COMPTABLE");
    EXPECT_EQ(alpes->l2, "");  // its null invoicing line, not the ordinary address
    EXPECT_EQ(alpes->l5, "38000 GRENOBLE");
    EXPECT_EQ(alpes->nom, "CLINIQUE DES ALPES");
    EXPECT_FALSE(read_invoice_client(mondrel, "000999"));
}

TEST_F(FacposeRules, LinePricingOfTheVintagesAndWarnings) {
    db::Database grille = inst->open("grille.mdb");
    const PricingFiles files{&mondrel, &grille, inst->data()};
    PoseLineInput in;
    in.invoiceDate = "20/03/2026";
    in.invoiceNo = "000042";
    in.lineNo = 7;
    in.ref = "IMP100";
    in.lot = "LOT-0123456789AB";
    in.qte = 2;
    in.client = *read_invoice_client(mondrel, "000100");
    QStringList warnings;
    FacRow r = price_pose_line(files, in, warnings);
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(r.get("fac_lg").toString(), "007");
    EXPECT_EQ(r.get("fac_id1").toString(), "LOT-012345");
    EXPECT_EQ(r.get("fac_id2").toString(), "6789AB");
    EXPECT_EQ(r.get("fac_tip").toString(), "LPP100");
    EXPECT_DOUBLE_EQ(r.get("fac_remx").toDouble(), 10);  // the cross discount
    EXPECT_DOUBLE_EQ(r.get("fac_ht").toDouble(), 180);

    in.vintage = 2;  // before 15 January 2017
    r = price_pose_line(files, in, warnings);
    EXPECT_DOUBLE_EQ(r.get("fac_px").toDouble(), 95);
    EXPECT_DOUBLE_EQ(r.get("fac_ht").toDouble(), 171);

    in.ref = "IMP200";  // no tariff of 2016
    in.vintage = 1;
    r = price_pose_line(files, in, warnings);
    EXPECT_EQ(warnings, QStringList{"Attention la référence IMP200 n'a pas d'ancien tarif LPP "});

    warnings.clear();
    in.ref = "GONE";
    r = price_pose_line(files, in, warnings);
    EXPECT_EQ(warnings, QStringList{"la référence GONE - FN° 000042 n'existe plus -- Vérifier la ligne de facturation "
                                    "qui n'est pas valorisée."});
    EXPECT_DOUBLE_EQ(r.get("fac_ht").toDouble(), 0);
    EXPECT_EQ(r.get("fac_cpt").toString(), "P");
    EXPECT_EQ(r.get("fac_imm").toString(), "99999999");
}

TEST_F(FacposeRules, MissingPriceWarningsOfOneCompanySpareTheAllowedUsers) {
    mondrel.execute("update strarticle set art_ttc = 0, art_pv1 = 0 where art_ref = 'IMP200'");
    db::Database grille = inst->open("grille.mdb");
    const PricingFiles files{&mondrel, &grille, inst->data()};
    PoseLineInput in;
    in.invoiceDate = "20/03/2026";
    in.invoiceNo = "000042";
    in.lineNo = 3;
    in.ref = "IMP200";
    in.qte = 1;
    in.client = *read_invoice_client(mondrel, "000100");
    in.companyName = "KESTRAN SAM";
    QStringList warnings;
    price_pose_line(files, in, warnings);
    EXPECT_EQ(warnings, (QStringList{"Attention la référence IMP200 n'a pas de PV d'enregistré ",
                                     "ATTENTION TTC=0   Référence  IMP200 - FN° 000042"}));
    warnings.clear();
    in.silenceWarnings = true;
    price_pose_line(files, in, warnings);
    EXPECT_TRUE(warnings.isEmpty());
    in.silenceWarnings = false;
    in.companyName = "KESTRAN";  // only the exact name
    price_pose_line(files, in, warnings);
    EXPECT_TRUE(warnings.isEmpty());
}

// A single row read once reads its fields as a recordset over the same query reads them: the
// numbers from their texts (and from bytes) alike, and a field the query does not select is
// refused alike rather than read as nothing.
TEST_F(FacposeRules, ASingleRowReadsItsFieldsAsARecordsetDoes) {
    const QString sql =
        "select '1 234,5' as a, '1e3' as b, x'332c35' as c, null as d, ' 12,5 ' as e, 'douze' as f, 2.25 as g";
    const FacposeRow row = facpose_first_row(mondrel, sql);
    ASSERT_TRUE(row.found);
    db::Recordset rs = mondrel.openRecordset(sql);
    for (const char* f : {"a", "b", "c", "d", "e", "f", "G"}) {
        EXPECT_EQ(row.number(f), rs.number(f)) << f;
        EXPECT_EQ(row.text(f), rs.text(f)) << f;
    }
    EXPECT_EQ(row.number("b"), 1000);
    EXPECT_EQ(row.number("c"), 3.5);
    EXPECT_EQ(row.text("d"), "");
    auto refusal = [](const auto& read) {
        try {
            read();
        } catch (const db::DbError& e) {
            return QString::number(e.number()) + " " + e.text();
        }
        return QString();
    };
    const QString unknown = refusal([&] { row.number("art_pam"); });
    EXPECT_FALSE(unknown.isEmpty());
    EXPECT_EQ(unknown, refusal([&] { rs.number("art_pam"); }));
}

TEST_F(FacposeRules, OlderTariffUsersAreASetting) {
    EXPECT_TRUE(data::may_use_older_tariffs(inst->program(), "BEX"));
    EXPECT_FALSE(data::may_use_older_tariffs(inst->program(), "ADM"));
    data::set_setting(inst->program(), data::key::OlderTariffUsers, "ABC, XYZ");
    EXPECT_FALSE(data::may_use_older_tariffs(inst->program(), "BEX"));
    EXPECT_TRUE(data::may_use_older_tariffs(inst->program(), "XYZ"));
}

class FacposeWindow : public FacposeCompany {
protected:
    void SetUp() override {
        FacposeCompany::SetUp();
        addConfirmation(conf, mondrel, "2026", "000020", "000100", "16/03/2026",
                        {{"001", "IMP100", "L1", "26010001", 2}, {"002", "TX", "", "", 0},
                         {"004", "IMP200", "LOTVIS123456", "26010010", 1}});
        addConfirmation(conf, mondrel, "2026", "000021", "000120", "16/03/2026",
                        {{"001", "IMP200", "LOTVIS123456", "26010011", 3}}, "MARTINEZ-FERNANDEZ ANA");
        addConfirmation(conf, mondrel, "2026", "000022", "000100", "17/03/2026", {{"001", "IMP100", "L2", "26010004", 1}});
    }
};

// The invoicing date is a small question: Return in its box validates it, as its button does.
TEST_F(FacposeWindow, ReturnInTheInvoicingDateValidatesIt) {
    QV_facpose* w = openInvoicing();
    type_into(w, "mskdatcon", "16/03/2026");
    click(w, "cmdvalide");
    ASSERT_FALSE(find<QWidget>(w, "Frame2")->isHidden());
    auto* date = find<QLineEdit>(w, "Mskdatfac");
    focus_on(date);
    date->selectAll();
    QTest::keyClicks(date, "20032026");
    QPointer<QV_facpose> alive(w);
    press_key(date, Qt::Key_Return);
    settle();
    EXPECT_FALSE(alive);
    EXPECT_EQ(messages->last(), "Veuillez lancer l'édition des factures de la N° 000042 à 000043");
    EXPECT_EQ(header("000042", "tri_datf"), "20260320");
}

// The day to invoice has the focus as the list opens: typed there, Return validates the
// selection as its button does and the invoicing date is asked next; an impossible day is
// refused in silence, the focus kept in the box, and nothing goes on.
TEST_F(FacposeWindow, ReturnInTheDayToInvoiceValidatesTheSelection) {
    QV_facpose* w = openInvoicing();
    auto* day = find<QLineEdit>(w, "mskdatcon");
    ASSERT_EQ(QApplication::focusWidget(), day);
    QTest::keyClicks(day, "32032026");
    messages->clear();
    press_key(day, Qt::Key_Return);
    settle();
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(QApplication::focusWidget(), day);
    EXPECT_TRUE(find<QWidget>(w, "Frame2")->isHidden());
    EXPECT_FALSE(find<QWidget>(w, "frame3")->isHidden());

    day->selectAll();
    QTest::keyClicks(day, "16032026");
    messages->clear();
    press_key(day, Qt::Key_Return);
    settle();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
    EXPECT_FALSE(find<QWidget>(w, "Frame2")->isHidden());
    EXPECT_TRUE(find<QWidget>(w, "frame3")->isHidden());
    EXPECT_EQ(w->selection().recordCount(), 2);
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Mskdatfac"));
    // Return again, in the invoicing date, runs the invoicing of that day only.
    QTest::keyClicks(QApplication::focusWidget(), "20032026");
    QPointer<QV_facpose> alive(w);
    press_key(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(alive);
    EXPECT_EQ(messages->last(), "Veuillez lancer l'édition des factures de la N° 000042 à 000043");
    EXPECT_EQ(header("000042", "tri_datf"), "20260320");
}

TEST_F(FacposeWindow, InvoicesTheConfirmationsOfADay) {
    EXPECT_EQ(gv().droit_zone, "N");
    QV_facpose* w = openInvoicing();
    EXPECT_TRUE(find<QWidget>(w, "Frame4")->isHidden());
    EXPECT_FALSE(find<QWidget>(w, "DBGrid1")->isHidden());
    EXPECT_EQ(w->selection().recordCount(), 3);
    type_into(w, "txtcltconf", "100");
    EXPECT_EQ(text(w, "txtcltconf"), "000100");
    EXPECT_EQ(w->selection().recordCount(), 2);
    type_into(w, "txtcltconf", "0");
    type_into(w, "mskdatcon", "16/03/2026");
    EXPECT_EQ(w->selection().recordCount(), 2);
    click(w, "cmdvalide");
    EXPECT_FALSE(find<QWidget>(w, "Frame2")->isHidden());
    EXPECT_TRUE(find<QWidget>(w, "Frame5")->isHidden());  // not a user of the earlier tariffs
    type_into(w, "Mskdatfac", "20/03/2026");
    QPointer<QV_facpose> alive(w);
    click(w, "cmdvalfac");
    settle();
    EXPECT_FALSE(alive);  // the run closes the window
    EXPECT_EQ(messages->last(), "Veuillez lancer l'édition des factures de la N° 000042 à 000043");
    EXPECT_EQ(gv().num_deb, "000042");
    EXPECT_EQ(gv().num_fin, "000043");
    EXPECT_EQ(counterValue(), "000043");

    // Invoice of the clinic of the park: subject to VAT, due at the end of the next month.
    EXPECT_EQ(header("000042", "fac_clt"), "000100");
    EXPECT_EQ(header("000042", "fac_aa"), "2026");
    EXPECT_EQ(header("000042", "fac_l1"), "1 RUE DE LA GARE");
    EXPECT_EQ(header("000042", "fac_exp"), "N");
    EXPECT_EQ(header("000042", "fac_ech"), "30/04/2026");
    EXPECT_EQ(header("000042", "tri_datf"), "20260320");
    EXPECT_EQ(header("000042", "fac_refc"), "DOS-000020");
    EXPECT_EQ(header("000042", "fac_datc"), "14/03/2026");
    EXPECT_EQ(header("000042", "fac_eur"), "655957");
    EXPECT_EQ(header("000042", "fac_nom_edt"), "CLINIQUE DU PARC");
    EXPECT_EQ(vente.scalar("select group_concat(fac_lg, ',') from (select fac_lg from strfacl where fac_no = '000042' "
                           "order by fac_lg)")
                  .toString(),
              "000,001,002,003");
    EXPECT_EQ(line("000042", "001", "fac_li1").toString(), "Pose à : BLOC DU PARC");
    EXPECT_EQ(line("000042", "001", "fac_li2").toString(), "69000 LYON");
    EXPECT_EQ(line("000042", "001", "fac_id1").toString(), "000020");
    // IMP100 at 100 excluding VAT, the cross discount of 10 %, 2 units.
    EXPECT_DOUBLE_EQ(line("000042", "002", "fac_remx").toDouble(), 10);
    EXPECT_DOUBLE_EQ(line("000042", "002", "fac_pv").toDouble(), 90);
    EXPECT_DOUBLE_EQ(line("000042", "002", "fac_ht").toDouble(), 180);
    EXPECT_DOUBLE_EQ(line("000042", "002", "fac_ttc").toDouble(), 216);
    EXPECT_EQ(line("000042", "002", "fac_nho").toString(), "CE0123");
    EXPECT_EQ(line("000042", "002", "fac_fou").toString(), "000001");
    // IMP200 at 12 including VAT: 10 excluding it.
    EXPECT_DOUBLE_EQ(line("000042", "003", "fac_px").toDouble(), 10);
    EXPECT_DOUBLE_EQ(line("000042", "003", "fac_ht").toDouble(), 10);
    EXPECT_DOUBLE_EQ(line("000042", "003", "fac_ttc").toDouble(), 12);
    EXPECT_EQ(line("000042", "003", "fac_nho").toString(), "NON SOUMIS ");
    EXPECT_EQ(line("000042", "003", "fac_tip").toString(), "TIPS200");

    // Invoice of the clinic of the Alps: exempt, its invoicing address, its grid price.
    EXPECT_EQ(header("000043", "fac_l1"), "SERVICE COMPTABLE");
    EXPECT_EQ(header("000043", "fac_exp"), "O");
    EXPECT_EQ(header("000043", "fac_ech"), "20/03/2026");
    EXPECT_DOUBLE_EQ(line("000043", "002", "fac_px").toDouble(), 9);
    EXPECT_DOUBLE_EQ(line("000043", "002", "fac_ht").toDouble(), 27);
    EXPECT_DOUBLE_EQ(line("000043", "002", "fac_ttc").toDouble(), 27);
    EXPECT_EQ(line("000043", "002", "fac_tva").toString(), "0");
    EXPECT_EQ(line("000043", "002", "fac_id1").toString(), "LOTVIS1234");
    EXPECT_EQ(line("000043", "002", "fac_id2").toString(), "56");

    // The confirmations and their units.
    EXPECT_EQ(confField("2026", "000020", "fac_cpt"), "T");
    EXPECT_EQ(confField("2026", "000020", "numero_fac"), "000042");
    EXPECT_EQ(confField("2026", "000021", "numero_fac"), "000043");
    EXPECT_EQ(confField("2026", "000022", "fac_cpt"), "N");
    EXPECT_EQ(units(mondrel, "tes_vte = 'O' and num_vte = '000042' and fou_sam = '002'"), 2);
    EXPECT_EQ(units(mondrel, "tes_vte = 'O' and num_vte = '000043' and fou_sam = '002'"), 3);
    // An invoiced unit keeps its placement mark: its confirmation's number in nbl_dep is still
    // read as a confirmation's, never as a delivery note's of the same number.
    EXPECT_EQ(units(mondrel, "tes_vte = 'O' and num_vte = '000043' and coalesce(ann_sam, '') = ''"), 0);
    EXPECT_EQ(unit(mondrel, "26010001", "nom_dep"), "CLINIQUE D");
    EXPECT_EQ(unit(mondrel, "26010011", "ref_vte"), "MARTINEZ-F");
    EXPECT_EQ(unit(mondrel, "26010011", "reg_pat"), "MARTINEZ-FERNANDEZ ANA");
    EXPECT_EQ(unit(mondrel, "26010001", "tri_vte"), "20260320");
    EXPECT_EQ(unit(mondrel, "26010004", "tes_vte"), "L");  // placed by the confirmation of the 17th
}

// Each invoice's due date shows in the due-date box as it is computed, and is the one its
// header holds.
// The window opens with the focus in the day to invoice: the first digits typed go into it.
TEST_F(FacposeWindow, TheFirstDigitsTypedGoIntoTheDayToInvoice) {
    QV_facpose* w = openInvoicing();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    settle();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "mskdatcon");
    QTest::keyClicks(QApplication::focusWidget(), "16032026");
    EXPECT_EQ(find<kv::ui::DateEdit>(w, "mskdatcon")->text(), "16/03/2026");
}

TEST_F(FacposeWindow, TheDueDateBoxShowsEachInvoicesDueDate) {
    QV_facpose* w = openInvoicing();
    auto* due = find<QLineEdit>(w, "mskedat");
    ASSERT_NE(due, nullptr);
    EXPECT_EQ(due->text(), "");
    std::map<QString, QString> shown;
    w->run_checkpoint = [&shown, due](const QString& step, const QString& no) {
        if (step == "header") shown[no] = due->text();
    };
    type_into(w, "mskdatcon", "16/03/2026");
    click(w, "cmdvalide");
    type_into(w, "Mskdatfac", "20/03/2026");
    QPointer<QLineEdit> box(due);
    click(w, "cmdvalfac");
    ASSERT_TRUE(box);  // the window is deleted once the events run
    EXPECT_EQ(box->text(), "20/03/2026");  // the last invoice's
    settle();
    EXPECT_EQ(shown, (std::map<QString, QString>{{"000042", "30/04/2026"}, {"000043", "20/03/2026"}}));
    EXPECT_EQ(header("000042", "fac_ech"), "30/04/2026");
    EXPECT_EQ(header("000043", "fac_ech"), "20/03/2026");
}

// The invoices of a run fall due by their clients' payment modes: a half month after a month,
// counted from the 31st, and a delay of a year.
TEST_F(FacposeWindow, AHalfMonthAndAYearOfDelayReachTheInvoices) {
    mondrel.execute("update strparrgt set A = 0, B = 1.5 where cde_rglt = '30'");
    mondrel.execute("insert into strparrgt (cde_rglt, lib_rglt, A, B, C) values ('12', 'UN AN', 0, 12, 0)");
    mondrel.execute("update strclient set clt_rgt = '12' where clt_cod = '000120'");
    QV_facpose* w = openInvoicing();
    invoiceDay(w, "16/03/2026", "31/01/2027");
    EXPECT_EQ(header("000042", "fac_clt") + " " + header("000042", "fac_ech"), "000100 18/03/2027");
    EXPECT_EQ(header("000043", "fac_clt") + " " + header("000043", "fac_ech"), "000120 31/01/2028");
}

// A failed invoice gives its number back: the next run completes the work with the same
// number, no duplicate and no gap in the sequence.
TEST_F(FacposeWindow, AFailureMidRunIsCompletedByTheNextRunWithoutDuplicateOrGap) {
    QV_facpose* w = openInvoicing();
    w->run_checkpoint = [](const QString& step, const QString& no) {
        if (step == "units" && no == "000043") throw db::DbError(db::err::Locked, "disque plein");
    };
    invoiceDay(w, "16/03/2026", "20/03/2026");
    EXPECT_TRUE(messages->texts().join("\n").contains("disque plein"));
    EXPECT_EQ(vente.scalar("select count(*) from strface where fac_no = '000043'").toInt(), 0);
    EXPECT_EQ(vente.scalar("select count(*) from strfacl where fac_no = '000043'").toInt(), 0);
    EXPECT_EQ(confField("2026", "000020", "fac_cpt"), "T");
    EXPECT_EQ(confField("2026", "000021", "fac_cpt"), "N");
    EXPECT_EQ(units(mondrel, "nbl_dep = '000021' and tes_vte = 'L'"), 3);
    EXPECT_EQ(gv().num_fin, "000042");
    EXPECT_EQ(counterValue(), "000042");

    messages->clear();
    QV_facpose* again = openInvoicing();
    invoiceDay(again, "16/03/2026", "20/03/2026");
    EXPECT_EQ(messages->last(), "Veuillez lancer l'édition des factures de la N° 000043 à 000043");
    EXPECT_EQ(vente.scalar("select count(*) from strface where fac_refc = 'DOS-000020'").toInt(), 1);
    EXPECT_EQ(vente.scalar("select count(*) from strface where fac_refc = 'DOS-000021'").toInt(), 1);
    EXPECT_EQ(confField("2026", "000021", "numero_fac"), "000043");
    EXPECT_EQ(units(mondrel, "nbl_dep = '000021' and tes_vte = 'O' and num_vte = '000043'"), 3);
}

TEST_F(FacposeWindow, MissingUnitsOrClientLeaveTheConfirmationOpen) {
    addConfirmation(conf, mondrel, "2026", "000023", "000100", "18/03/2026", {{"001", "IMP100", "L2", "", 0}});
    conf.execute("update strcdel set fac_qte = 1 where fac_no = '000023' and fac_lg = '001'");
    addConfirmation(conf, mondrel, "2026", "000024", "000999", "18/03/2026", {{"001", "IMP100", "L2", "26010005", 1}});
    QV_facpose* w = openInvoicing();
    invoiceDay(w, "18/03/2026", "20/03/2026");
    const QStringList t = messages->texts();
    EXPECT_TRUE(t.contains("la ligne N° 001 - confirmation n° 000023 pas transférée : ses produits placés sont "
                           "introuvables, la confirmation n'est pas facturée."))
        << t.join("\n").toStdString();
    EXPECT_TRUE(t.contains("Ce code n'existe pas : le client 000999 de la confirmation n° 000024 est introuvable, "
                           "cette confirmation n'est pas facturée."));
    EXPECT_EQ(confField("2026", "000023", "fac_cpt"), "N");
    EXPECT_EQ(confField("2026", "000024", "fac_cpt"), "N");
    EXPECT_EQ(vente.scalar("select count(*) from strface").toInt(), 0);
    EXPECT_EQ(counterValue(), "000041");
    EXPECT_EQ(unit(mondrel, "26010005", "tes_vte"), "L");
}

// The run of the company's confirmations of a day, invoiced on 20/03/2026, as the window starts it.
confirmations::InvoicingRun company_run(const QString& day) {
    confirmations::InvoicingRun run;
    run.dataFolder = gv().chemin_data;
    run.confirmationsPath = QDir(gv().chemin_data).filePath("cdekstr.mdb");
    run.productsPath = QDir(gv().chemin_data).filePath("mondrel.mdb");
    run.invoiceDate = "20/03/2026";
    run.companyCode = gv().cod_ste;
    run.companyName = gv().nom_ste;
    run.selection.date = day;
    return run;
}

// Two desks invoicing the same day: the confirmations the other desk invoiced while this one
// was at work are each said once, never as units gone missing line by line.
TEST_F(FacposeWindow, ConfirmationsInvoicedByAnotherDeskMeanwhileAreSaidOnce) {
    // The first confirmation of the day is refused (unknown client): the other desk runs then.
    addConfirmation(conf, mondrel, "2026", "000019", "000999", "16/03/2026", {{"001", "IMP100", "L2", "26010005", 1}});
    const confirmations::InvoicingRun run = company_run("16/03/2026");
    QStringList said, saidThere;
    confirmations::InvoicingResult here, there;
    confirmations::generate_invoices(
        run,
        [&](const QString& text) {
            said << text;
            if (said.size() == 1)
                confirmations::generate_invoices(run, [&](const QString& t) { saidThere << t; }, there);
        },
        here);
    EXPECT_EQ(there.invoiced, 2);
    EXPECT_EQ(here.invoiced, 0);
    EXPECT_EQ(said, (QStringList{"Ce code n'existe pas : le client 000999 de la confirmation n° 000019 est introuvable, "
                                 "cette confirmation n'est pas facturée.",
                                 "La confirmation n° 000020 a été facturée par un autre poste.",
                                 "La confirmation n° 000021 a été facturée par un autre poste."}));
    EXPECT_EQ(vente.scalar("select count(*) from strface").toInt(), 2);
    EXPECT_EQ(confField("2026", "000019", "fac_cpt"), "N");
}

// A confirmation deleted at another desk while this one is at work is said once as deleted,
// never as a client or units gone missing; the others are invoiced.
TEST_F(FacposeWindow, AConfirmationDeletedByAnotherDeskMeanwhileIsSaidOnce) {
    addConfirmation(conf, mondrel, "2026", "000019", "000999", "16/03/2026", {{"001", "IMP100", "L2", "26010005", 1}});
    const confirmations::InvoicingRun run = company_run("16/03/2026");
    QStringList said;
    confirmations::InvoicingResult here;
    confirmations::generate_invoices(
        run,
        [&](const QString& text) {
            said << text;
            if (said.size() == 1) {
                // The other desk deletes confirmation 000020, its units given back to stock.
                const confirmations::PoseDeletion where{conf.path(), mondrel.path(), mondrel.path(), {"2026"}};
                EXPECT_EQ(confirmations::delete_confirmation(where, "2026", "000020"), QStringList());
            }
        },
        here);
    EXPECT_EQ(here.invoiced, 1);
    EXPECT_EQ(said, (QStringList{"Ce code n'existe pas : le client 000999 de la confirmation n° 000019 est introuvable, "
                                 "cette confirmation n'est pas facturée.",
                                 "La confirmation n° 000020 a été supprimée par un autre poste : elle n'est pas facturée."}));
    EXPECT_EQ(vente.scalar("select count(*) from strface").toInt(), 1);
    EXPECT_EQ(vente.scalar("select fac_clt from strface").toString(), "000120");
    // The deleted confirmation's units stand in stock, not invoiced.
    EXPECT_EQ(mondrel.scalar("select count(*) from strproduit where imm_art in ('26010001', '26010002') and tes_vte = 'N'")
                  .toInt(),
              2);
}

// A run opens and attaches its files once, whatever the number of its invoices: each invoice is
// one commit over them (its number taken inside it), never files opened again per invoice.
TEST_F(FacposeWindow, ARunOpensItsFilesOnceWhateverTheNumberOfItsInvoices) {
    addUnits(mondrel, "26020001", "IMP100", "L5", "2027/05", "101", 6);
    for (int i = 0; i < 6; ++i)
        addConfirmation(conf, mondrel, "2026", QString::number(30 + i).rightJustified(6, '0'), "000100", "19/03/2026",
                        {{"001", "IMP100", "L5", QString::number(26020001 + i), 1}});
    struct Measured {
        qint64 opened;
        confirmations::InvoicingResult result;
    };
    const auto run_day = [&](const QString& day) {
        Measured m{};
        const qint64 before = db::files_opened();
        confirmations::generate_invoices(company_run(day), [](const QString&) {}, m.result);
        m.opened = db::files_opened() - before;
        return m;
    };
    const Measured one = run_day("17/03/2026");
    const Measured six = run_day("19/03/2026");
    EXPECT_EQ(one.result.invoiced, 1);
    EXPECT_EQ(six.result.invoiced, 6);
    EXPECT_GT(one.opened, 0);
    EXPECT_EQ(six.opened, one.opened);
    // The numbers go on without a gap, and every confirmation and unit carries its invoice's.
    EXPECT_EQ(one.result.first, "000042");
    EXPECT_EQ(six.result.first, "000043");
    EXPECT_EQ(six.result.last, "000048");
    EXPECT_EQ(counterValue(), "000048");
    EXPECT_EQ(confField("2026", "000035", "numero_fac"), "000048");
    EXPECT_EQ(units(mondrel, "nbl_dep in ('000030', '000035') and tes_vte = 'O' and num_vte in ('000043', '000048')"), 2);
}

// Each invoice is one commit over its four files (the invoices, the confirmations, the units
// and the counter), made durable as the engine makes a commit of several files: no commit of
// its own for the number, none per statement, none into another file; each journal synced
// twice (its pages, then its header) before the database files, the master journal synced, and
// every journal deleted at the commit's end.
TEST_F(FacposeWindow, EachInvoiceIsOneDurableCommitOverItsFourFiles) {
    confirmations::InvoicingResult result;
    CommitWatch::Seen seen;
    {
        // The run's files opened as the program opens them: waiting for the disk at each commit.
        struct SyncedWrites {
            SyncedWrites() { db::use_unsynchronised_writes_for_tests(false); }
            ~SyncedWrites() { db::use_unsynchronised_writes_for_tests(); }
        } const synced;
        const CommitWatch watch;
        confirmations::generate_invoices(company_run("16/03/2026"), [](const QString&) {}, result);
        seen = watch.seen();
    }
    ASSERT_EQ(result.invoiced, 2);
    const QStringList four = {"cdekstr.mdb", "mondrel.mdb", "numerotation_fac.mdb", "vente.mdb"};
    ASSERT_EQ(seen.commits.size(), 2) << seen.journalsCreated.join(' ').toStdString();
    for (const CommitWatch::Commit& c : seen.commits) {
        EXPECT_EQ(c.files, four);
        EXPECT_EQ(c.masterJournals, 1);
    }
    EXPECT_EQ(seen.journalsCreated.size(), 8);
    EXPECT_EQ(seen.masterJournalsCreated, 2);
    EXPECT_EQ(seen.masterJournalSyncs, 2);
    EXPECT_EQ(seen.journalSyncs, 2 * 8);
    EXPECT_EQ(seen.databaseSyncs, 8);
    EXPECT_EQ(seen.journalsDeleted, 8);
    EXPECT_EQ(seen.masterJournalsDeleted, 2);
    EXPECT_EQ(counterValue(), "000043");
    EXPECT_EQ(confField("2026", "000021", "numero_fac"), "000043");
}

TEST_F(FacposeWindow, SelectionRefusalsAndAMissingCounter) {
    QV_facpose* w = openInvoicing();
    click(w, "cmdvalide");
    EXPECT_EQ(messages->last(), "Veuillez faire une sélection");
    grid(w, "DBGrid1")->activateRow(1);  // 000021
    EXPECT_EQ(find<QLabel>(w, "Label4")->text(), "Pose N° 000021");
    EXPECT_EQ(w->selection().recordCount(), 1);
    type_into(w, "txtcltconf", "120");
    click(w, "cmdvalide");
    EXPECT_EQ(messages->last(), "Veuillez faire une sélection cohérente");
    type_into(w, "txtcltconf", "0");
    click(w, "cmdvalide");
    type_into(w, "Mskdatfac", "05/01/2029");  // a year without its counter row (the next one has its own)
    click(w, "cmdvalfac");
    settle();
    const QStringList t = messages->texts();
    ASSERT_GE(t.size(), 2);
    EXPECT_EQ(t.at(t.size() - 2), "la numérotation de des factures pour l'année '2029' n'est pas paramétrée");
    EXPECT_EQ(t.last(), "Opération abandonnée");
    EXPECT_EQ(vente.scalar("select count(*) from strface").toInt(), 0);
    EXPECT_EQ(confField("2026", "000021", "fac_cpt"), "N");
}

// The first invoicing dated in January of the next year, on a company that invoiced this year:
// the new year's counter row (made ahead at its start value) goes on from this year's invoices,
// so no number is found taken and nothing is to be checked.
TEST_F(FacposeWindow, TheFirstInvoicingOfJanuaryNextGoesOnFromThisYearsInvoices) {
    QV_facpose* w = openInvoicing();
    invoiceDay(w, "16/03/2026", "20/03/2026");
    ASSERT_EQ(gv().num_fin, "000043");
    data::add_counter_row(inst->data() + "numerotation_fac.mdb", "FAC", "2027");  // as the company opening makes it
    messages->clear();
    w = openInvoicing();
    invoiceDay(w, "17/03/2026", "04/01/2027");
    EXPECT_EQ(messages->texts(), QStringList{"Veuillez lancer l'édition des factures de la N° 000044 à 000044"});
    EXPECT_EQ(header("000044", "fac_aa"), "2027");
    EXPECT_EQ(header("000044", "fac_datf"), "04/01/2027");
    EXPECT_EQ(confField("2026", "000022", "numero_fac"), "000044");
    EXPECT_EQ(counterValue("2027"), "000044");
    EXPECT_EQ(counterValue("2026"), "000043");
}

TEST_F(FacposeWindow, ATakenNumberIsSkippedWithAMessage) {
    vente.execute("insert into strface (fac_aa, fac_no, fac_lg, fac_clt) values ('2025', '000042', 'ENT', '000100')");
    QV_facpose* w = openInvoicing();
    grid(w, "DBGrid1")->activateRow(0);
    click(w, "cmdvalide");
    type_into(w, "Mskdatfac", "20/03/2026");
    click(w, "cmdvalfac");
    settle();
    EXPECT_TRUE(messages->texts().contains("Veuillez vérifier le contenu de la FN° 000042"));
    EXPECT_EQ(confField("2026", "000020", "numero_fac"), "000043");
}

TEST_F(FacposeWindow, AnEarlierTariffUserChoosesTheVintage) {
    inst->addProfile("PBEX", "X", "NOOOOO");
    inst->addAccount("bex", "pw", "PBEX", "BEX");
    inst->signIn("bex");
    QV_facpose* w = openInvoicing();
    grid(w, "DBGrid1")->activateRow(0);
    click(w, "cmdvalide");
    EXPECT_FALSE(find<QWidget>(w, "Frame5")->isHidden());
    EXPECT_TRUE(find<QRadioButton>(w, "Option1_0")->isChecked());
    click(w, "Option1_2");
    type_into(w, "Mskdatfac", "20/03/2026");
    click(w, "cmdvalfac");
    settle();
    EXPECT_DOUBLE_EQ(line("000042", "002", "fac_px").toDouble(), 95);
}

TEST_F(FacposeWindow, AnEmptyRereadSaysSoAndTakesNoNumber) {
    QV_facpose* w = openInvoicing();
    type_into(w, "mskdatcon", "16/03/2026");
    click(w, "cmdvalide");
    type_into(w, "Mskdatfac", "20/03/2026");
    // Another workstation invoices them meanwhile.
    conf.execute("update strcdee set fac_cpt = 'T' where fac_dat = '16/03/2026'");
    messages->clear();
    click(w, "cmdvalfac");
    settle();
    EXPECT_EQ(messages->texts(), QStringList{"Aucune confirmation à facturer "});
    EXPECT_EQ(counterValue(), "000041");
    EXPECT_EQ(vente.scalar("select count(*) from strface").toInt(), 0);
}

TEST_F(FacposeWindow, ThePrintedNameOfTheThreeInstitutionClients) {
    for (const char* company : {"SOCIETE TEST", "TAMBRIX"}) {
        gv().nom_ste = company;
        mondrel.execute("delete from strclient where clt_cod = '005102'");
        addClient("005102", "HOPITAUX REUNIS", "510", "000", "002", "O");
        const QString no = QString(company) == "TAMBRIX" ? "000051" : "000050";
        addConfirmation(conf, mondrel, "2026", no, "005102", "19/03/2026", {});
        messages->clear();
        QV_facpose* w = openInvoicing();
        invoiceDay(w, "19/03/2026", "20/03/2026");
        const QString invoice = confField("2026", no, "numero_fac");
        if (QString(company) == "TAMBRIX") {
            EXPECT_EQ(header(invoice, "fac_nom_edt"), "HOPITAUX REUNIS");
            EXPECT_EQ(header(invoice, "fac_l1"), "1 RUE DE LA GARE");
        } else {
            EXPECT_EQ(header(invoice, "fac_nom_edt"), "1 RUE DE LA GARE");
            EXPECT_EQ(header(invoice, "fac_l1"), " ");
        }
        // A confirmation without lines still gets its opening lines.
        EXPECT_EQ(vente.scalar("select count(*) from strfacl where fac_no = ?", {invoice}).toInt(), 2);
    }
}

TEST_F(FacposeWindow, AZoneUserInvoicesTheZoneFromItsListWithItsOwnCounter) {
    makeZone();
    zoneFile("numerotation_fac_zone.mdb", "numerotation_fac_KOD.mdb").close();
    invoiceCounter("2026", "110500", "numerotation_fac_KOD.mdb");
    db::Database kod = confirmations("KOD");
    addConfirmation(kod, zoneProducts, "2026", "110001", "000200", "16/03/2026", {{"001", "IMP100", "K1", "26010101", 2}});
    signInZone();
    ASSERT_EQ(gv().droit_zone, "O");
    QV_facpose* w = openInvoicing();
    EXPECT_FALSE(find<QWidget>(w, "Frame4")->isHidden());
    auto* zones = find<QComboBox>(w, "Combo1");
    EXPECT_FALSE(zones->isEditable());  // only the zones of the list name a file
    ASSERT_EQ(zones->count(), 2);
    EXPECT_EQ(zones->itemText(0), "KOD # ZONE KOD");
    click(w, "cmdzone_ok");
    ASSERT_FALSE(find<QWidget>(w, "DBGrid1")->isHidden());
    EXPECT_EQ(w->selection().recordCount(), 1);
    invoiceDay(w, "16/03/2026", "20/03/2026");
    EXPECT_EQ(messages->last(), "Veuillez lancer l'édition des factures de la N° 110501 à 110501");
    EXPECT_EQ(kod.scalar("select numero_fac from strcdee where fac_no = '110001'").toString(), "110501");
    EXPECT_EQ(zoneProducts.scalar("select count(*) from strproduit where tes_vte = 'O' and num_vte = '110501'").toInt(), 2);
    EXPECT_EQ(counterValue(), "000041");  // the company's counter is not touched
    EXPECT_EQ(confField("2026", "000020", "fac_cpt"), "N");
}

// A user who works across the zones (his abbreviation names no zone) invoices the zone he
// chooses, from that zone's counter.
TEST_F(FacposeWindow, ACrossZoneUserInvoicesTheZoneChosenFromItsCounter) {
    makeZone("PEV", "301");
    makeZone();  // zoneProducts: KOD's
    for (const char* zone : {"KOD", "PEV"}) {
        zoneFile("numerotation_fac_zone.mdb", QStringLiteral("numerotation_fac_%1.mdb").arg(zone)).close();
        invoiceCounter("2026", QString(zone) == "KOD" ? "110500" : "210500",
                       QStringLiteral("numerotation_fac_%1.mdb").arg(zone));
    }
    db::Database kod = confirmations("KOD");
    addConfirmation(kod, zoneProducts, "2026", "110001", "000200", "16/03/2026", {{"001", "IMP100", "K1", "26010101", 2}});
    signInZone("CDU", "X");
    ASSERT_EQ(gv().droit_zone, "O");
    ASSERT_EQ(gv().user_abr, "CDU");
    QV_facpose* w = openInvoicing();
    choose_entry(w, "Combo1", "KOD # ZONE KOD");
    click(w, "cmdzone_ok");
    ASSERT_FALSE(find<QWidget>(w, "DBGrid1")->isHidden());
    // The zone chosen, the focus is in the day to invoice, not on the hidden zone frame.
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "mskdatcon"));
    invoiceDay(w, "16/03/2026", "20/03/2026");
    EXPECT_EQ(messages->last(), "Veuillez lancer l'édition des factures de la N° 110501 à 110501");
    EXPECT_EQ(kod.scalar("select numero_fac from strcdee where fac_no = '110001'").toString(), "110501");
    EXPECT_EQ(inst->open("numerotation_fac_KOD.mdb").scalar("select doc_num from strnumero").toString(), "110501");
    EXPECT_EQ(inst->open("numerotation_fac_PEV.mdb").scalar("select doc_num from strnumero").toString(), "210500");
    EXPECT_EQ(counterValue(), "000041");
}

}  // namespace
}  // namespace kv::test::pose

namespace kv::test::pose {
namespace {

// A workstation killed in the middle of an invoice: the invoices committed before stay, the
// killed one leaves nothing (no header, no line, its confirmation and units as they were, its
// number given back), and the next runs go on with the following numbers: no gap.
TEST_F(FacposeWindow, AKillDuringInvoicingLeavesNoGapInTheNumbers) {
    QProcess desk;
    desk.start(QCoreApplication::applicationDirPath() + "/kv_pose_invoicer",
               {inst->data(), "16/03/2026", "20/03/2026", "2"});
    ASSERT_TRUE(desk.waitForFinished(60000));
    EXPECT_EQ(desk.exitStatus(), QProcess::CrashExit) << desk.readAllStandardError().toStdString();
    EXPECT_EQ(vente.scalar("select group_concat(fac_no, ',') from strface").toString(), "000042");
    EXPECT_EQ(vente.scalar("select count(*) from strfacl where fac_no = '000043'").toInt(), 0);
    EXPECT_EQ(counterValue(), "000042");
    EXPECT_EQ(confField("2026", "000021", "fac_cpt"), "N");
    EXPECT_EQ(units(mondrel, "nbl_dep = '000021' and tes_vte = 'L'"), 3);

    invoiceDay(openInvoicing(), "16/03/2026", "20/03/2026");
    invoiceDay(openInvoicing(), "17/03/2026", "20/03/2026");
    EXPECT_EQ(vente.scalar("select group_concat(fac_no, ',') from (select fac_no from strface order by fac_no)").toString(),
              "000042,000043,000044");
    EXPECT_EQ(confField("2026", "000021", "numero_fac"), "000043");
    EXPECT_EQ(confField("2026", "000022", "numero_fac"), "000044");
    EXPECT_EQ(counterValue(), "000044");
}

// Lines priced from a price including VAT keep a unit price excluding VAT of many decimals; the
// statistics and the commissions work out a line's gross as the invoice line works out its
// amount, so that without a discount the gross is the net to the cent at any quantity.
class FacposeGross : public FacposeCompany {};

TEST_F(FacposeGross, TheGrossOfALinePricedWithVatIsItsNetToTheCent) {
    mondrel.execute("insert into strparfac (par1_cde, par1_tx) values ('5', 5.5)");
    const struct {
        const char* ref;
        const char* vat;
        double ttc;
    } articles[] = {{"TTC055", "5", 176.21}, {"TTC200", "1", 100.00}};
    int unit = 26020000;
    std::vector<Line> lines;
    int lg = 1;
    for (const auto& a : articles) {
        mondrel.execute("insert into strarticle (art_ref, art_li1, art_fou, art_aig, art_typ, art_tar, art_pv1, art_ttc, "
                        "art_tva, art_fam) values (?, 'IMPLANT', '000001', 'O', 'I', 'T', ?, ?, ?, 'HAN')",
                        {a.ref, a.ttc, a.ttc, a.vat});
        addUnits(mondrel, QString::number(unit), a.ref, "LG1", "2028/01", "101", 6);
        for (int qte = 1; qte <= 3; ++qte) {
            lines.push_back({QString::number(lg++).rightJustified(3, '0'), a.ref, "LG1", QString::number(unit), qte});
            unit += qte;
        }
        unit = 26020100;
    }
    addConfirmation(conf, mondrel, "2026", "000030", "000100", "18/03/2026", lines);
    invoiceDay(openInvoicing(), "18/03/2026", "20/03/2026");
    ASSERT_EQ(messages->last(), "Veuillez lancer l'édition des factures de la N° 000042 à 000042")
        << messages->texts().join(" | ").toStdString();

    // The statistics build and the commission build, over the same invoice.
    db::Database tri = statistics::open_work_database(gv().chemin_user);
    statistics::BuildRequest r;
    r.company = gv().cod_ste;
    r.kind = "1";
    r.deb = "20260301";
    r.fin = "20260331";
    r.dataFolder = gv().chemin_data;
    ASSERT_EQ(statistics::regenerate(tri, r), 6);
    std::map<QString, double> statistics;
    for (db::Recordset rs = tri.openRecordset("select sta_lg, sta_brut, sta_net from statd"); !rs.eof(); rs.moveNext()) {
        EXPECT_DOUBLE_EQ(rs.number("sta_brut"), rs.number("sta_net")) << "statistics, line " << rs.text("sta_lg").toStdString();
        statistics[rs.text("sta_lg")] = rs.number("sta_brut");
    }
    ASSERT_EQ(documents::commissions::rebuild_statd(tri, gv().chemin_data, "20260301", "20260331"), 1);
    std::map<QString, double> commissions;
    for (db::Recordset rs = tri.openRecordset("select sta_lg, sta_brut, sta_net from statd"); !rs.eof(); rs.moveNext()) {
        EXPECT_DOUBLE_EQ(rs.number("sta_brut"), rs.number("sta_net")) << "commissions, line " << rs.text("sta_lg").toStdString();
        commissions[rs.text("sta_lg")] = rs.number("sta_brut");
    }
    // Each gross is the invoice line's own amount, and the table holds lines whose stored price
    // times the quantity rounds a cent away from it (2 x 167,0237 and 2 or 3 x 83,3333).
    int apart = 0;
    for (db::Recordset rs = vente.openRecordset("select fac_lg, fac_px, fac_qte, fac_ht from strfacl where fac_no = '000042' "
                                                "and fac_lg <> '000' and fac_qte <> 0");
         !rs.eof(); rs.moveNext()) {
        const QString lgNo = rs.text("fac_lg");
        EXPECT_DOUBLE_EQ(statistics[lgNo], rs.number("fac_ht")) << lgNo.toStdString();
        EXPECT_DOUBLE_EQ(commissions[lgNo], rs.number("fac_ht")) << lgNo.toStdString();
        if (ui::round_money(rs.number("fac_px") * rs.number("fac_qte")) != rs.number("fac_ht")) ++apart;
    }
    EXPECT_EQ(statistics.size(), 6u);
    EXPECT_EQ(commissions.size(), 6u);
    EXPECT_GE(apart, 3);
}

}  // namespace
}  // namespace kv::test::pose
