// The demo company as a newcomer meets it: every code a record names is in its list, every zone
// the programs walk has its databases, its documents read as real ones (lines, totals printed,
// due dates from the payment mode, a real credit note), the first accounting transfer runs
// through, and a user who works across the zones can enter and invoice confirmations.
#include "app/demo.h"
#include "app/windows.h"
#include "documents/QV_facges.h"
#include "documents/commissions.h"
#include "documents/facges_header_rules.h"
#include "platform/ui/datagrid.h"
#include "platform/db/db.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/process/process.h"
#include "reservation/loan_requests.h"
#include "reservation/planning_export.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"
#include "statistics/staedt_build.h"
#include "platform/ui/numbers.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dates.h"
#include "tests/app/demo_suite.h"
#include "tests/support/support.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <map>
#include <gtest/gtest.h>

using namespace kv::test;
namespace db = kv::db;

namespace {

class DemoCompany : public DemoSuite {
protected:
    static QSet<QString> column(const db::Database& d, const QString& sql, const QVariantList& args = {}) {
        QSet<QString> out;
        for (auto rs = d.openRecordset(sql, args); !rs.eof(); rs.moveNext()) out.insert(rs.value(0).toString());
        return out;
    }
    static QSet<QString> list(const char* letter) {
        return column(open(QStringLiteral("mondrel.mdb")), QStringLiteral("select num_par from strparam where cod_par = ?"),
                      {QString::fromLatin1(letter)});
    }
    // Every stored value of the query is one of the known codes.
    static void expectKnown(const char* what, const db::Database& d, const QString& sql, const QSet<QString>& known) {
        for (const QString& code : column(d, sql))
            EXPECT_TRUE(known.contains(code)) << what << " in " << QFileInfo(d.path()).fileName().toStdString() << ": \""
                                              << code.toStdString() << "\"";
    }
};

const QStringList kZones{"KOD", "PEV", "TIR", "MUX", "LAZ", "DUQ", "WYN", "ZOT"};
const QStringList kDocumentFiles{"devis.mdb", "commande.mdb", "bontrs.mdb", "bonliv.mdb", "vente.mdb",
                                 "histobtr.mdb", "histoliv.mdb", "historic.mdb"};

TEST_F(DemoCompany, EveryCodeOfEveryRecordIsInItsList) {
    const db::Database m = open(QStringLiteral("mondrel.mdb"));
    const QSet<QString> depots = list("D");
    const QSet<QString> lotDepots = list("K");
    const QSet<QString> clients = column(m, QStringLiteral("select clt_cod from strclient"));
    const QSet<QString> suppliers = column(m, QStringLiteral("select fou_cod from strfournis"));
    const QSet<QString> articles = column(m, QStringLiteral("select art_ref from strarticle"));
    const QSet<QString> payment = column(m, QStringLiteral("select cde_rglt from strparrgt"));
    const QSet<QString> currencies = column(m, QStringLiteral("select mon_cle from strmonnaie"));
    const QSet<QString> accounts = column(open(QStringLiteral("compta.mdb")), QStringLiteral("select cpt_aff from strplan"));

    // The main depot, where deliveries come in, and the carriers new documents default to.
    EXPECT_TRUE(depots.contains(QStringLiteral("001")));
    for (const char* carrier : {"NOS", "FP"}) EXPECT_TRUE(list("E").contains(QLatin1String(carrier))) << carrier;
    // "000" stands for no representative and no surgeon.
    EXPECT_TRUE(list("R").contains(QStringLiteral("000")));
    EXPECT_TRUE(list("H").contains(QStringLiteral("000")));

    // Units, in the main database and in every zone's: their depot (a client depot, a lot
    // depot, or the states "000" sold and "XXX" returned), article and supplier.
    QStringList productFiles{QStringLiteral("mondrel.mdb")};
    for (const QString& z : kZones) productFiles << QStringLiteral("produit_%1.mdb").arg(z);
    for (const QString& f : productFiles) {
        const db::Database p = open(f);
        expectKnown("unit depot", p, QStringLiteral("select num_dep from strproduit"),
                    depots + lotDepots + QSet<QString>{"000", "XXX"});
        expectKnown("unit article", p, QStringLiteral("select ref_art from strproduit"), articles);
        expectKnown("unit supplier", p, QStringLiteral("select fou_cde from strproduit"), suppliers);
    }

    // Client documents of every kind, current and archived.
    for (const QString& f : kDocumentFiles) {
        const db::Database d = open(f);
        const bool transfer = f == QLatin1String("bontrs.mdb") || f == QLatin1String("histobtr.mdb");
        const QString head = QStringLiteral(" from strface where fac_lg = 'ENT'");
        expectKnown("document client", d, QStringLiteral("select fac_clt") + head, clients);
        expectKnown("document representative", d, QStringLiteral("select fac_rep") + head, list("R"));
        expectKnown("document surgeon", d, QStringLiteral("select fac_chr") + head, list("H"));
        expectKnown("document carrier", d, QStringLiteral("select trim(fac_trs)") + head + QStringLiteral(" and fac_trs <> ''"),
                    list("E"));
        expectKnown("document payment mode", d, QStringLiteral("select fac_rglt") + head, payment);
        // A transfer note keeps its exit depot where the others keep their currency.
        expectKnown(transfer ? "transfer exit depot" : "document currency", d, QStringLiteral("select fac_mon") + head,
                    transfer ? depots : currencies);
        expectKnown("line article", d,
                    QStringLiteral("select fac_ref from strfacl where fac_lg <> '000' and fac_ref <> 'TX' and fac_ref <> ''"),
                    articles);
        expectKnown("line depot", d, QStringLiteral("select fac_dep from strfacl where fac_lg <> '000' and fac_dep <> ''"),
                    depots + lotDepots + QSet<QString>{"000"});
    }

    // Supplier orders and placement confirmations (main and zone files).
    const db::Database orders = open(QStringLiteral("cdefou.mdb"));
    expectKnown("order supplier", orders, QStringLiteral("select fac_clt from strcdee where fac_lg = 'ENT'"), suppliers);
    expectKnown("order payment mode", orders, QStringLiteral("select fac_rglt from strcdee where fac_lg = 'ENT'"), payment);
    expectKnown("order currency", orders, QStringLiteral("select fac_mon from strcdee where fac_lg = 'ENT'"), currencies);
    expectKnown("order line article", orders,
                QStringLiteral("select fac_ref from strcdel where fac_lg <> '000' and fac_ref <> 'TX' and fac_ref <> ''"),
                articles);
    QStringList confirmationFiles{QStringLiteral("cdekstr.mdb")};
    for (const QString& z : kZones) confirmationFiles << QStringLiteral("cdekstr_%1.mdb").arg(z);
    for (const QString& f : confirmationFiles) {
        const db::Database c = open(f);
        expectKnown("confirmation client", c, QStringLiteral("select fac_clt from strcdee where fac_lg = 'ENT'"), clients);
        expectKnown("confirmation surgeon", c, QStringLiteral("select fac_chr from strcdee where fac_lg = 'ENT'"), list("H"));
        expectKnown("confirmation depot", c, QStringLiteral("select fac_dep from strcdee where fac_lg = 'ENT'"), depots);
    }

    // Every account the transfer posts to is in the chart of accounts.
    expectKnown("VAT account", m, QStringLiteral("select par1_cpt from strparfac"), accounts);
    for (const char* f : {"art_cpt", "art_cpte", "art_cpta", "art_cpts", "art_cptm"})
        expectKnown(f, m, QStringLiteral("select %1 from strarticle").arg(QLatin1String(f)), accounts);
}

TEST_F(DemoCompany, EveryZoneOfTheFixedListsHasItsDatabases) {
    const QSet<QString> zones = list("Z");
    for (const QString& z : kZones) {
        SCOPED_TRACE(z.toStdString());
        EXPECT_TRUE(zones.contains(z));
        EXPECT_TRUE(open(QStringLiteral("produit_%1.mdb").arg(z)).hasTable(QStringLiteral("strproduit")));
        EXPECT_TRUE(open(QStringLiteral("cdekstr_%1.mdb").arg(z)).hasTable(QStringLiteral("strcdee")));
        for (const char* kind : {"btr", "cde", "cdp", "dev", "fac", "frs", "liv", "res"})
            EXPECT_TRUE(open(QStringLiteral("numerotation_%1_%2.mdb").arg(QLatin1String(kind), z))
                            .hasTable(QStringLiteral("strnumero")))
                << kind;
    }
}

TEST_F(DemoCompany, ItsDocumentsReadAsRealOnes) {
    const db::Database m = open(QStringLiteral("mondrel.mdb"));
    for (const QString& f : kDocumentFiles) {
        SCOPED_TRACE(f.toStdString());
        const db::Database d = open(f);
        // A document has lines, but for a withdrawn proforma that keeps its header alone.
        EXPECT_EQ(d.scalar(QStringLiteral("select count(*) from strface h where fac_lg = 'ENT' and fac_cpt <> 'T' and "
                                          "not exists (select 1 from strfacl l where l.fac_no = h.fac_no and "
                                          "l.fac_aa = h.fac_aa and l.fac_lg <> '000')"))
                      .toInt(),
                  0);
        // Its due date is the one its payment mode gives (confirmation invoices have their own
        // half month and are left to their tests).
        for (auto rs = d.openRecordset(QStringLiteral(
                 "select fac_no, fac_rglt, fac_datf, fac_ech from strface h where fac_lg = 'ENT' and not exists "
                 "(select 1 from strfacl l where l.fac_no = h.fac_no and l.fac_aa = h.fac_aa and l.fac_cpt = 'P')"));
             !rs.eof(); rs.moveNext())
            EXPECT_EQ(rs.text("fac_ech"),
                      kv::documents::payment_terms(m, rs.text("fac_rglt"), rs.text("fac_datf")).dueDate)
                << rs.text("fac_no").toStdString();
    }

    // Every invoice was printed: its totals are written back, so the transfer can take it.
    const db::Database vente = open(QStringLiteral("vente.mdb"));
    EXPECT_EQ(vente.scalar(QStringLiteral("select count(*) from strface where fac_lg = 'ENT' and "
                                          "(fac_ht is null or fac_ttc is null)"))
                  .toInt(),
              0);
    // The credit note is a real one: a negative total of negative lines only.
    const QSet<QString> credits = column(vente, QStringLiteral("select fac_no from strface where fac_lg = 'ENT' and fac_ttc < 0"));
    ASSERT_FALSE(credits.isEmpty());
    for (const QString& no : credits)
        EXPECT_EQ(vente.scalar(QStringLiteral("select count(*) from strfacl where fac_no = ? and fac_lg <> '000' and fac_ht > 0"),
                               {no})
                      .toInt(),
                  0)
            << no.toStdString();

    // A unit sold on an invoice is on one of its lines.
    for (auto rs = m.openRecordset(QStringLiteral("select imm_art, num_vte from strproduit where tes_vte = 'O' and "
                                                  "num_dep <> 'XXX' and num_vte <> ''"));
         !rs.eof(); rs.moveNext())
        EXPECT_GT(vente.scalar(QStringLiteral("select count(*) from strfacl where fac_no = ? and fac_lg <> '000'"),
                               {rs.text("num_vte")})
                      .toInt(),
                  0)
            << rs.text("imm_art").toStdString();

    // Reimbursement: lines under two and three LPP codes, and under a TIPS code.
    QSet<int> lengths;
    for (const QString& f : kDocumentFiles)
        for (const QString& tip : column(open(f), QStringLiteral("select fac_tip from strfacl where fac_tip <> ''")))
            lengths.insert(tip.size());
    EXPECT_TRUE(lengths.contains(14));
    EXPECT_TRUE(lengths.contains(21));
    EXPECT_FALSE(column(vente, QStringLiteral("select fac_tip from strfacl where fac_tip glob '*[A-Z]*' and fac_tip <> 'NSOUMIS'"))
                     .isEmpty());

    // Price grids, auxiliary accounts, and no family tariff that gives a family away.
    EXPECT_GT(open(QStringLiteral("grille.mdb")).scalar(QStringLiteral("select count(*) from strgrille")).toInt(), 0);
    EXPECT_EQ(m.scalar(QStringLiteral("select count(*) from strclient where coalesce(clt_ccmx, '') = ''")).toInt(), 0);
    // Each as long as the client card's box holds.
    EXPECT_EQ(m.scalar(QStringLiteral("select count(*) from strclient where length(clt_ccmx) > 8")).toInt(), 0);
    EXPECT_EQ(m.scalar(QStringLiteral("select count(*) from strtariffam where coalesce(tar_pvt, 0) <= 0")).toInt(), 0);
    const QSet<QString> clients = column(m, QStringLiteral("select clt_cod from strclient"));
    for (const char* t : {"strtariffam", "strtarifclt"})
        for (const QString& c : column(m, QStringLiteral("select tar_clt from %1").arg(QLatin1String(t))))
            EXPECT_TRUE(clients.contains(c)) << t << ": " << c.toStdString();

    // The letterheads of its editions and the back pages of the barcode editions.
    for (const char* picture : {"ent_QX.jpg", "pied_QX.jpg", "ent_KSTR.jpg", "pied_KSTR.jpg", "cgv_QX.BMP", "dosbl_QX.BMP"})
        EXPECT_TRUE(QFileInfo::exists(QDir(folder_).filePath(QLatin1String(picture)))) << picture;
    // The standard edition of a QX company prints the "Kestran" letterhead by default: the
    // demo's shows the company itself, as the postal pages (its company-code letterhead) do.
    for (const char* role : {"ent_", "pied_"}) {
        const QImage own = QImage(QDir(folder_).filePath(QLatin1String(role) + QStringLiteral("QX.jpg")));
        ASSERT_FALSE(own.isNull()) << role;
        EXPECT_EQ(QImage(QDir(folder_).filePath(QLatin1String(role) + QStringLiteral("KSTR.jpg"))), own) << role;
    }
}

// The demo's VAT table says what its codes stand for: "1" the reduced rate of the implants,
// "2" the normal rate of the instruments, "3" the intermediate rate. Every article's price
// excluding VAT at its code's rate gives its price including VAT; every document line carries
// its article's code, and every printed invoice's VAT totals are its lines at their rates.
TEST_F(DemoCompany, ItsVatCodesAreTheRatesOfItsTable) {
    const db::Database m = open(QStringLiteral("mondrel.mdb"));
    std::map<QString, double> rates;
    for (auto rs = m.openRecordset(QStringLiteral("select par1_cde, par1_tx from strparfac order by rowid")); !rs.eof();
         rs.moveNext())
        rates.emplace(rs.text("par1_cde"), rs.number("par1_tx"));
    EXPECT_DOUBLE_EQ(rates["1"], 5.5);
    EXPECT_DOUBLE_EQ(rates["2"], 20.0);
    EXPECT_DOUBLE_EQ(rates["3"], 10.0);
    std::map<QString, QString> codeOf;
    for (auto rs = m.openRecordset(QStringLiteral("select art_ref, art_fam, art_tva, art_pv1, art_ttc from strarticle"));
         !rs.eof(); rs.moveNext()) {
        const QString ref = rs.text("art_ref"), code = rs.text("art_tva");
        codeOf[ref.toUpper()] = code;
        // Instruments at the normal rate, implants and cement at the reduced rate, as sold.
        EXPECT_EQ(code, rs.text("art_fam") == QLatin1String("ANC") ? QStringLiteral("2") : QStringLiteral("1"))
            << ref.toStdString();
        ASSERT_TRUE(rates.count(code)) << ref.toStdString();
        EXPECT_NEAR(rs.number("art_pv1") * (1 + rates[code] / 100), rs.number("art_ttc"), 0.006) << ref.toStdString();
    }
    for (const QString& f : kDocumentFiles) {
        const db::Database d = open(f);
        for (auto rs = d.openRecordset(QStringLiteral("select fac_no, fac_ref, fac_tva from strfacl where fac_lg <> '000' and "
                                                      "coalesce(fac_ref, '') <> '' and fac_qte <> 0"));
             !rs.eof(); rs.moveNext()) {
            const auto article = codeOf.find(rs.text("fac_ref").toUpper());
            if (article == codeOf.end()) continue;
            // A document that bears no VAT (export) has code "0".
            if (rs.text("fac_tva") == QLatin1String("0")) continue;
            EXPECT_EQ(rs.text("fac_tva"), article->second) << f.toStdString() << " " << rs.text("fac_no").toStdString();
        }
    }
    // The printed invoices without discount nor carriage: the VAT of each code is its lines'
    // amount at that code's rate, and the total is their sum.
    const db::Database vente = open(QStringLiteral("vente.mdb"));
    int checked = 0;
    for (auto h = vente.openRecordset(QStringLiteral(
             "select fac_aa, fac_no, fac_ht, fac_ttc, fac_tv1, fac_tv2, fac_tv3 from strface where fac_lg = 'ENT' and "
             "coalesce(fac_rem, 0) = 0 and coalesce(fac_esc, 0) = 0 and coalesce(fac_port, 0) = 0 and "
             "coalesce(fac_exo, 0) = 0 and coalesce(fac_acpt, 0) = 0 and fac_exp = 'N'"));
         !h.eof(); h.moveNext()) {
        const std::string no = h.text("fac_no").toStdString();
        double tv[4] = {0, 0, 0, 0};
        for (auto l = vente.openRecordset(QStringLiteral("select fac_tva, coalesce(fac_ht, 0) from strfacl where fac_aa = ? "
                                                         "and fac_no = ? and fac_lg <> '000'"),
                                          {h.value("fac_aa"), h.value("fac_no")});
             !l.eof(); l.moveNext()) {
            const int k = l.value(0).toString().toInt();
            if (k >= 1 && k <= 3) tv[k] += l.value(1).toDouble() * rates[QString::number(k)] / 100;
        }
        for (int k = 1; k <= 3; ++k)
            EXPECT_NEAR(h.number(QStringLiteral("fac_tv%1").arg(k)), tv[k], 0.011) << no << " code " << k;
        EXPECT_NEAR(h.number("fac_ttc"), h.number("fac_ht") + h.number("fac_tv1") + h.number("fac_tv2") + h.number("fac_tv3"),
                    0.011)
            << no;
        ++checked;
    }
    EXPECT_GT(checked, 5);
}

// The statistics of the demo's invoices: a line's price excludes VAT whatever the card's price
// basis, so its gross is that price times the quantity and, without a discount, its net.
TEST_F(DemoCompany, ItsStatisticsGrossIsThePriceOfEachLineTimesItsQuantity) {
    const QString user = dir_->path() + QStringLiteral("/stats/");
    ASSERT_TRUE(QDir().mkpath(user));
    db::Database tri = kv::statistics::open_work_database(user);
    kv::statistics::BuildRequest r;
    r.company = QStringLiteral("QX");
    r.kind = QStringLiteral("1");
    r.deb = QStringLiteral("19000101");
    r.fin = QStringLiteral("29991231");
    r.dataFolder = folder_ + QStringLiteral("/donnees/");
    ASSERT_GT(kv::statistics::regenerate(tri, r), 10);
    const auto check = [&](const char* build) {
        int priced = 0;
        for (auto rs = tri.openRecordset(QStringLiteral("select sta_no, sta_ref, sta_tar, sta_px, sta_qte, sta_net, sta_brut, "
                                                        "sta_rem, sta_remx from statd"));
             !rs.eof(); rs.moveNext()) {
            const std::string what = std::string(build) + " " + rs.text("sta_no").toStdString() + " " +
                                     rs.text("sta_ref").toStdString() + " " + rs.text("sta_tar").toStdString();
            EXPECT_DOUBLE_EQ(rs.number("sta_brut"), kv::ui::round_money(rs.number("sta_px") * rs.number("sta_qte"))) << what;
            if (rs.number("sta_rem") == 0 && rs.number("sta_remx") == 0) EXPECT_NEAR(rs.number("sta_brut"), rs.number("sta_net"), 0.011) << what;
            if (rs.text("sta_tar") == QLatin1String("T")) ++priced;
        }
        EXPECT_GT(priced, 5) << build;  // lines sold at a price including VAT among them
    };
    check("statistiques");
    kv::documents::commissions::rebuild_statd(tri, r.dataFolder, r.deb, r.fin);
    check("commissions");
}

// Confirms every print dialog on the recording printer.
class ConfirmPrints : public kv::print::PrintDialogSeam {
public:
    ConfirmPrints() { kv::print::set_print_dialog_seam(this); }
    ~ConfirmPrints() override { kv::print::set_print_dialog_seam(nullptr); }
    std::optional<kv::print::DialogChoice> show(QWidget*, const kv::print::DialogPreset&) override {
        kv::print::DialogChoice c;
        c.device_name = QStringLiteral("KORVALIS TEST");
        return c;
    }
};

TEST_F(DemoCompany, ItsFirstAccountingTransferRunsThrough) {
    // A demo of its own, so that the other checks see theirs untransferred.
    QTemporaryDir own;
    const QString demo = own.path() + QStringLiteral("/demo");
    kv::app::create_demo(demo);
    reset_context();
    kv::app::register_windows();
    ScriptedMessages messages;
    const kv::print::RecordingScope recording;
    ConfirmPrints prints;
    kv::shell::QV_menu menu(demo);
    sign_in_at(&menu, QStringLiteral("admin"), QStringLiteral("adm2026"));
    ASSERT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
    trigger(&menu, QStringLiteral("mnu_vte_fac_cpt"));
    settle();
    QWidget* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("QV_trsfac") && top->isVisible()) w = top;
    ASSERT_NE(w, nullptr) << messages.texts().join(QLatin1Char('|')).toStdString();
    if (find<QWidget>(w, QStringLiteral("cmdnew"))->isVisible() && !find<QWidget>(w, QStringLiteral("Frame1"))->isVisible())
        click(w, QStringLiteral("cmdnew"));
    type_into(w, QStringLiteral("Mskdat"), QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
    click(w, QStringLiteral("Cmdok"));
    // No invoice waits to be printed first.
    EXPECT_FALSE(find<QWidget>(w, QStringLiteral("Frame4"))->isVisible());
    ASSERT_TRUE(find<QWidget>(w, QStringLiteral("cmdvalide"))->isVisible()) << messages.texts().join(QLatin1Char('|')).toStdString();
    messages.answer(kv::ui::Answer::No);   // no printed journal
    messages.answer(kv::ui::Answer::Ok);   // the file is written
    messages.answer(kv::ui::Answer::Yes);  // and exported
    click(w, QStringLiteral("cmdvalide"));
    settle();

    const db::Database vente = db::Database::open(demo + QStringLiteral("/donnees/vente.mdb"));
    EXPECT_EQ(vente.scalar(QStringLiteral("select count(*) from strface where fac_lg = 'ENT' and fac_cpt = 'N' and fac_ttc <> 0"))
                  .toInt(),
              0);
    // The clients are posted to their auxiliary accounts.
    const db::Database compta = db::Database::open(demo + QStringLiteral("/donnees/compta.mdb"));
    EXPECT_GT(compta.scalar(QStringLiteral("select count(*) from strecrit")).toInt(), 0);
    EXPECT_GT(compta.scalar(QStringLiteral("select count(*) from strecrit where mvt_cpt like 'C0%' and mvt_cpcl = '411'"))
                  .toInt(),
              0);
}

// A document opened shows the carrier it holds, in its list as in its box.
TEST_F(DemoCompany, ADocumentShowsTheCarrierItHolds) {
    reset_context();
    ScriptedMessages messages;
    kv::shell::QV_menu menu(folder_);
    sign_in_at(&menu, QStringLiteral("admin"), QStringLiteral("adm2026"));
    const db::Database bonliv = open(QStringLiteral("bonliv.mdb"));
    for (const char* carrier : {"FP", "COL"}) {
        SCOPED_TRACE(carrier);
        const QString no = bonliv.scalar(QStringLiteral("select fac_no from strface where fac_lg = 'ENT' and trim(fac_trs) = ? "
                                                        "order by rowid limit 1"),
                                         {QString::fromLatin1(carrier)})
                               .toString();
        ASSERT_FALSE(no.isEmpty());
        kv::gv().typ_doc = QStringLiteral("LIV");
        QPointer<kv::documents::QV_facges> w = new kv::documents::QV_facges;
        w->show();
        settle();
        auto* grid = find<kv::ui::DataGrid>(w, QStringLiteral("DBGrid3"));
        int row = -1;
        for (int i = 0; i < grid->rowCountShown(); ++i)
            if (grid->valueAt(i, QStringLiteral("fac_no")).toString() == no) row = i;
        ASSERT_GE(row, 0);
        grid->setCurrentRecord(row);
        grid->activateRow(row);
        settle();
        EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("txttrs"))->text().trimmed(), QLatin1String(carrier));
        EXPECT_TRUE(find<QComboBox>(w, QStringLiteral("Combo4"))->currentText().startsWith(QLatin1String(carrier)))
            << find<QComboBox>(w, QStringLiteral("Combo4"))->currentText().toStdString();
        delete w.data();
        settle();
    }
    // Opening a document only asks whether to print it (answered no: to change it).
    for (const QString& t : messages.texts())
        EXPECT_EQ(t, QStringLiteral("Voulez-vous imprimer ce document ? (non-> modifer/supprimer)"));
}

TEST_F(DemoCompany, ItsCrossZoneUserEntersAndInvoicesConfirmations) {
    reset_context();
    kv::app::register_windows();
    ScriptedMessages messages;
    kv::shell::QV_menu menu(folder_);
    sign_in_at(&menu, QStringLiteral("marc"), QStringLiteral("marc26"));
    ASSERT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
    EXPECT_EQ(kv::gv().droit_zone, QStringLiteral("O"));
    EXPECT_EQ(kv::gv().zone_profil, QStringLiteral("X"));
    for (const char* entry : {"mnu_clt_con", "mnu_fac_con"}) {
        EXPECT_TRUE(menu.findChild<QAction*>(QLatin1String(entry))->isEnabled()) << entry;
    }
    trigger(&menu, QStringLiteral("mnu_fac_con"));
    settle();
    bool opened = false;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("QV_facpose") && top->isVisible()) {
            opened = true;
            top->close();
        }
    EXPECT_TRUE(opened) << messages.texts().join(QLatin1Char('|')).toStdString();
    settle();
}

// Every account of the demo can sign in and work: an account whose profile works by zone
// has a zone of the list as its abbreviation, so its documents are numbered in that zone's
// files; the account that works across the zones numbers its own documents in its zone.
TEST_F(DemoCompany, EveryAccountSignsInAndAZoneUserWorksInAZoneOfTheList) {
    const QSet<QString> zones = list("Z");
    const db::Database users = open(QStringLiteral("droits_users.mdb"));
    int byZone = 0;
    for (auto rs = users.openRecordset(QStringLiteral("select a.par_login, a.par_abr from strparam a join strprofil p "
                                                      "on p.profil_code = a.par_profil where p.profil_d1 = 'O'"));
         !rs.eof(); rs.moveNext()) {
        ++byZone;
        EXPECT_TRUE(zones.contains(rs.text(QStringLiteral("par_abr"))))
            << rs.text(QStringLiteral("par_login")).toStdString() << ": " << rs.text(QStringLiteral("par_abr")).toStdString();
    }
    EXPECT_GE(byZone, 2);
    kv::app::register_windows();
    const std::pair<const char*, const char*> accounts[] = {
        {"admin", "adm2026"}, {"claire", "claire26"}, {"sophie", "sophie26"}, {"marc", "marc26"}};
    for (const auto& [login, password] : accounts) {
        SCOPED_TRACE(login);
        reset_context();
        ScriptedMessages messages;
        kv::shell::QV_menu menu(folder_);
        sign_in_at(&menu, QString::fromLatin1(login), QString::fromLatin1(password));
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
        EXPECT_FALSE(kv::gv().user_profil.isEmpty());
    }
    // The cross-zone account numbers a new client order in its zone's band, for any client.
    reset_context();
    ScriptedMessages messages;
    kv::shell::QV_menu menu(folder_);
    sign_in_at(&menu, QStringLiteral("marc"), QStringLiteral("marc26"));
    EXPECT_EQ(kv::gv().user_abr, QStringLiteral("PEV"));
    kv::gv().typ_doc = QStringLiteral("CDE");
    QPointer<kv::documents::QV_facges> w = new kv::documents::QV_facges;
    w->show();
    settle();
    messages.clear();
    click(w, QStringLiteral("cmdajout2"));
    settle();
    type_into(w, QStringLiteral("txtcde"), QStringLiteral("000001"));
    settle();
    click(w, QStringLiteral("Option100_1"));  // on to the lines: the number is taken
    settle();
    for (const QString& m : messages.texts()) EXPECT_FALSE(m.contains(QStringLiteral("zone"))) << m.toStdString();
    const QString number = find<QLineEdit>(w, QStringLiteral("txtno"))->text();
    EXPECT_FALSE(number.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(open(QStringLiteral("commande.mdb"))
                  .scalar(QStringLiteral("select count(*) from strface where fac_no = ? and fac_lg = 'ENT'"), {number})
                  .toInt(),
              1);
    messages.answer(kv::ui::Answer::Yes);
    delete w.data();
    settle();
}

// The commissions of the demo's representatives: the statement's preset range of three-digit
// codes takes them, and the period the statement proposes is that of its invoices, whose
// numbers follow their dates.
TEST_F(DemoCompany, TheCommissionStatementTakesItsRepresentativesWithThePresetRange) {
    QTemporaryDir own;
    const QString demo = own.path() + QStringLiteral("/demo");
    kv::app::create_demo(demo);
    // The invoice numbers of the year follow their dates.
    const db::Database vente = db::Database::open(demo + QStringLiteral("/donnees/vente.mdb"));
    QString previous;
    for (auto rs = vente.openRecordset(QStringLiteral("select fac_no, fac_datf from strface where fac_lg = 'ENT' "
                                                      "order by fac_no"));
         !rs.eof(); rs.moveNext()) {
        const QString key = kv::ui::date_sort_key(rs.text(QStringLiteral("fac_datf")));
        EXPECT_LE(previous, key) << rs.text(QStringLiteral("fac_no")).toStdString() << " "
                                 << rs.text(QStringLiteral("fac_datf")).toStdString();
        previous = key;
    }
    for (const QString& rep : column(db::Database::open(demo + QStringLiteral("/donnees/mondrel.mdb")),
                                     QStringLiteral("select num_par from strparam where cod_par = 'R'")))
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{3}$")).match(rep).hasMatch()) << rep.toStdString();

    reset_context();
    kv::app::register_windows();
    ScriptedMessages messages;
    kv::print::ScriptedPrintDialog dialog;
    kv::print::FixedPrinters printers{{{QStringLiteral("KORVALIS TEST"), QStringLiteral("winspool"), QStringLiteral("NUL:")}}};
    const kv::print::RecordingScope recording;
    kv::shell::QV_menu menu(demo);
    sign_in_at(&menu, QStringLiteral("admin"), QStringLiteral("adm2026"));
    const QString year = QString::number(QDate::currentDate().year());
    {
        messages.answer(kv::ui::Answer::Yes);  // the commission table built afresh
        trigger(&menu, QStringLiteral("mnu_div_com"));
        settle();
        QPointer<QWidget> w = kv::WindowRegistry::instance().loaded(QStringLiteral("QV_comrep"));
        ASSERT_FALSE(w.isNull());
        type_into(w, QStringLiteral("Mskdeb"), QStringLiteral("0101") + year);
        type_into(w, QStringLiteral("Mskfin"), QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
        click(w, QStringLiteral("cmdvalide"));
        settle();
        ASSERT_FALSE(w.isNull()) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("txtrepdeb"))->text(), QStringLiteral("001"));
        EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("Txtrepfin"))->text(), QStringLiteral("999"));
        dialog.confirm(QStringLiteral("KORVALIS TEST"));
        click(w, QStringLiteral("cmdimp"));
        settle();
        EXPECT_FALSE(messages.texts().contains(QStringLiteral("Edition vide"))) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_NE(recording.recording().findTextContaining(QStringLiteral("Julien MARCHAND"), 0), nullptr);
        EXPECT_NE(recording.recording().findTextContaining(QStringLiteral("Sophie LEROUX"), 0), nullptr);
        kv::WindowRegistry::instance().closeAll();
        settle();
    }
    // Opened again and kept ("Non"), the statement proposes the period of the table, from its
    // first invoice, the year's first one.
    messages.clear();
    messages.answer(kv::ui::Answer::No);
    trigger(&menu, QStringLiteral("mnu_div_com"));
    settle();
    QPointer<QWidget> w = kv::WindowRegistry::instance().loaded(QStringLiteral("QV_comrep"));
    ASSERT_FALSE(w.isNull());
    const QString first = vente.scalar(QStringLiteral("select fac_datf from strface where fac_lg = 'ENT' and fac_aa = ? "
                                                      "order by fac_no limit 1"),
                                       {year})
                              .toString();
    EXPECT_TRUE(find<QLabel>(w, QStringLiteral("Label4"))->text().endsWith(QStringLiteral(" du ") + first))
        << find<QLabel>(w, QStringLiteral("Label4"))->text().toStdString();
    click(w, QStringLiteral("cmdsuit"));
    settle();
    EXPECT_EQ(find<kv::ui::DateEdit>(w, QStringLiteral("Mskdeb"))->text(), first);
    kv::WindowRegistry::instance().closeAll();
    settle();
}

// What the demo's own windows look for: beside the program, the forms of the loan requests
// and of the reception letters of its users of every zone, the exchange folder of the
// delivery-note movement files; its clients' depots carry their family, which the units sold
// from there take; and a client of a zone other than the representative's keeps consigned
// units in that zone's file.
TEST_F(DemoCompany, ItsOwnWindowsFindWhatTheyLookFor) {
    const kv::print::RecordingScope recording;
    const db::Database resa = open(QStringLiteral("reservation.mdb"));
    kv::reservation::PageContext c;
    c.programFolder = folder_;
    c.codSte = QStringLiteral("QX");
    c.nomSte = QStringLiteral("MEDIORTHO DIFFUSION");
    c.userLib = QStringLiteral("Marc BENOIT");
    c.zoneProfil = QStringLiteral("X");
    const QString no = resa.scalar(QStringLiteral("select int_resa_num from strintervention order by rowid limit 1")).toString();
    ASSERT_FALSE(no.isEmpty());
    for (auto kind : {kv::reservation::LetterKind::LoanConfirmation, kv::reservation::LetterKind::ReceptionCheck})
        EXPECT_TRUE(kv::reservation::print_letter(recording.printer(), kind, resa, no, QStringLiteral("001"),
                                                  QStringLiteral("001"), c));
    EXPECT_EQ(kv::reservation::print_loan_requests(recording.printer(), resa, no, {QStringLiteral("001")}, c), 1);
    QStringList pictures;
    for (const auto& op : recording.recording().ops())
        if (op.kind == kv::print::OpKind::Picture) pictures << QFileInfo(op.text).fileName();
    EXPECT_TRUE(pictures.contains(QStringLiteral("acc_X.jpg"))) << pictures.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(pictures.contains(QStringLiteral("ver_X.jpg"))) << pictures.join(QLatin1Char(' ')).toStdString();
    for (const char* form : {"resa_frs_1.jpg", "resa_frs_2.jpg"})
        EXPECT_FALSE(QImage(QDir(folder_).filePath(QLatin1String(form))).isNull()) << form;

    // The planning export runs to its end: the demo's command files start a command.
    {
        kv::process::RecordingStarter starter;
        QTemporaryDir work;
        QDir(work.path()).mkpath(QStringLiteral("resa"));
        QStringList said;
        const int rows = kv::reservation::export_planning(
            resa, open(QStringLiteral("mondrel.mdb")), {QStringLiteral("N"), QStringLiteral("X"), QStringLiteral("ADM"), QString()},
            {work.path() + QLatin1Char('/'), folder_}, QDate::currentDate(), [&](const QString& m) { said << m; });
        EXPECT_GT(rows, 0);
        ASSERT_FALSE(said.isEmpty());
        EXPECT_EQ(said.back(), QStringLiteral("Le planning a été mis à jour")) << said.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(starter.requests().size(), 2u);
    }

    QFile exchange(QDir(folder_).filePath(QStringLiteral("CHEMIN.BL")));
    ASSERT_TRUE(exchange.open(QIODevice::ReadOnly));
    const QString named = QString::fromUtf8(exchange.readLine()).trimmed();
    EXPECT_TRUE(named.endsWith(QLatin1Char('/'))) << named.toStdString();
    // Named from the installation, so that a copy of it elsewhere reads its own folder.
    EXPECT_TRUE(QDir::isRelativePath(named)) << named.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(folder_).filePath(named)).isDir()) << named.toStdString();

    const db::Database mondrel = open(QStringLiteral("mondrel.mdb"));
    for (const QString& depot : column(mondrel, QStringLiteral("select clt_dep from strclient where clt_dep not in ('000', '001')")))
        EXPECT_TRUE(list("B").contains(mondrel.scalar(QStringLiteral("select fam_dep from strparam where cod_par = 'D' and "
                                                                     "num_par = ?"),
                                                      {depot})
                                           .toString()))
            << depot.toStdString();
    EXPECT_GT(mondrel.scalar(QStringLiteral("select count(*) from strproduit where fam_dep = 'HOP'")).toInt(), 0);
    EXPECT_GT(open(QStringLiteral("produit_WYN.mdb"))
                  .scalar(QStringLiteral("select count(*) from strproduit where num_dep = '107' and tes_vte = 'N'"))
                  .toInt(),
              0);
}

}  // namespace
