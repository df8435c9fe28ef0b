// Two desks on a company of half a million invoice lines: one rebuilds its statistics, then
// its commissions; the other saves a whole invoice (header, tracked line and units) every
// 200 ms meanwhile. The rebuilds read the invoice files in pieces, so that no save waits for
// more than a piece: none is refused, and the slowest of each run is printed.
// Run by CTest as an entry of its own (test_statistics_desks), beside the other tests.
#include "platform/db/db.h"
#include "shell/QV_variable.h"
#include "tests/statistics/stat_fixture.h"
#include "tests/support/support.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>
#include <gtest/gtest.h>

using kv::gv;
namespace fx = kv::test::stat;

namespace {

constexpr int kInvoices = 100000;  // five lines each

// The invoices in bulk: the headers of 2024 and 2025 and their lines, as the line entry writes
// them (a placeholder "000", then the lines), in one statement per table.
void bulk_invoices(const kv::db::Database& v) {
    const QString numbers = QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM k WHERE n < %1) ")
                                .arg(kInvoices - 1);
    kv::db::in_transaction(v, [&] {
        v.execute(numbers + QStringLiteral(
                                "INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_datf, tri_datf, fac_clt, fac_rep, fac_chr, "
                                "fac_rem, fac_mon, fac_cpt) SELECT 2024 + n % 2, printf('%06d', 200000 + n / 2), 'ENT', "
                                "printf('%02d/%02d/%d', 1 + n % 28, 1 + n / 28 % 12, 2024 + n % 2), "
                                "printf('%d%02d%02d', 2024 + n % 2, 1 + n / 28 % 12, 1 + n % 28), "
                                "CASE n % 3 WHEN 0 THEN '000101' WHEN 1 THEN '000102' ELSE '000103' END, 'R01', 'H01', "
                                "CASE WHEN n % 7 = 0 THEN 5 ELSE 0 END, 'EUR', 'N' FROM k"));
        v.execute(numbers + QStringLiteral(
                                "INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_li1, fac_qte, fac_px, fac_tar, "
                                "fac_ht, fac_pa, fac_tva, fac_clt, fac_cpt) "
                                "SELECT 2024 + n % 2, printf('%06d', 200000 + n / 2), printf('%03d', g), "
                                "CASE g WHEN 0 THEN NULL WHEN 1 THEN 'A100' WHEN 2 THEN 'B200' ELSE 'C300' END, 'LIB', "
                                "CASE g WHEN 0 THEN 0 ELSE 1 + g % 3 END, 10 + n % 200, 'H', "
                                "CASE g WHEN 0 THEN NULL ELSE (1 + g % 3) * (10 + n % 200) END, 4, '2', "
                                "CASE n % 3 WHEN 0 THEN '000101' WHEN 1 THEN '000102' ELSE '000103' END, 'N' "
                                "FROM k, (SELECT 0 AS g UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 "
                                "UNION ALL SELECT 4 UNION ALL SELECT 5) ORDER BY n, g"));
    });
}

struct Save {
    qint64 start = 0, ms = 0;
};

TEST(StatisticsDesks, InvoiceSavesPassDuringTheStatisticsAndCommissionRebuilds) {
    const QString desk = QCoreApplication::applicationDirPath() + "/kv_stat_desk";
    const QString saver = QCoreApplication::applicationDirPath() + "/kv_invoice_saver";
    ASSERT_TRUE(QFileInfo::exists(desk)) << desk.toStdString();
    ASSERT_TRUE(QFileInfo::exists(saver)) << saver.toStdString();
    kv::test::Installation inst("JX", "SOCIETE JX");
    inst.signIn();
    fx::fill_company(inst);
    bulk_invoices(inst.open("vente.mdb"));
    ASSERT_GE(inst.open("vente.mdb").scalar("SELECT count(*) FROM strfacl WHERE fac_lg <> '000'").toInt(), 500000);
    // The saving desk's tracked article and its units in the main depot, and its invoice
    // numbers after those of the company.
    {
        const kv::db::Database m = inst.open("mondrel.mdb");
        fx::insert(m, "strarticle", {{"art_ref", "T900"}, {"art_li1", "IMPLANT SUIVI"}, {"art_aig", "O"}, {"art_tar", "H"},
                                     {"art_pv1", 100.0}, {"art_tva", "2"}, {"art_fam", "HAN"}, {"art_typste", "0"}});
        m.execute("WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM k WHERE n < 1999) "
                  "INSERT INTO strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, num_dep, tes_vte, pro_typ, "
                  "etat_chrono, etat_num) SELECT printf('%08d', 70000000 + n), '26', 'T900', 'LOT' || (n / 50), "
                  "'01/01/2030', '001', 'N', 'N', '00', '00' FROM k");
        inst.open("numerotation_fac.mdb")
            .execute("UPDATE strnumero SET doc_num = '300000' WHERE doc_typ = 'FAC' AND doc_aa = ?",
                     {QString::number(QDate::currentDate().year())});
    }
    const QString saverUser = QDir(gv().chemin_user).filePath("../bureau2");
    ASSERT_TRUE(QDir().mkpath(saverUser));
    const QString stop = QDir(saverUser).filePath("stop");

    QProcess saving;
    saving.start(saver, {gv().chemin_data, saverUser, "JX", "000101", "T900", stop, "200"});
    ASSERT_TRUE(saving.waitForStarted());
    // The rebuilds start once the other desk has saved its first invoice.
    for (int i = 0; i < 300 && !saving.canReadLine() && saving.state() == QProcess::Running; ++i) saving.waitForReadyRead(100);
    QProcess rebuilding;
    rebuilding.start(desk, {gv().chemin_data, gv().chemin_user, "JX", "1", "commissions"});
    ASSERT_TRUE(rebuilding.waitForStarted());
    const bool ended = rebuilding.waitForFinished(180000);
    QFile(stop).open(QIODevice::WriteOnly);
    ASSERT_TRUE(saving.waitForFinished(60000));
    ASSERT_TRUE(ended);
    EXPECT_EQ(rebuilding.exitCode(), 0) << rebuilding.readAllStandardError().toStdString();
    EXPECT_EQ(saving.exitCode(), 0) << saving.readAllStandardError().toStdString();

    // The runs' times, then each save: which run it met, and the slowest of each.
    const QStringList runLines = QString::fromUtf8(rebuilding.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(runLines.size(), 3) << runLines.join(" | ").toStdString();
    EXPECT_GE(runLines[0].toInt(), 500000);
    struct Run {
        QString name;
        qint64 start = 0, end = 0, slowest = -1;
        int saves = 0;
    };
    std::vector<Run> runs;
    for (int i = 1; i < 3; ++i) {
        const QStringList f = runLines[i].split(' ');
        ASSERT_EQ(f.size(), 3);
        runs.push_back({f[0], f[1].toLongLong(), f[2].toLongLong()});
    }
    int saves = 0;
    QStringList refusals;
    const QString saved = QString::fromUtf8(saving.readAllStandardOutput());
    for (const QString& line : saved.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith("refused")) refusals << line;
        if (!line.startsWith("save ")) continue;
        ++saves;
        const QStringList f = line.split(' ');
        const Save s{f[2].toLongLong(), f[3].toLongLong()};
        for (Run& r : runs)
            if (s.start + s.ms >= r.start && s.start <= r.end) {
                ++r.saves;
                r.slowest = std::max(r.slowest, s.ms);
            }
    }
    EXPECT_EQ(refusals, QStringList{});
    for (const Run& r : runs) {
        std::printf("  %s : %.1f s, %d enregistrements de facture pendant, le plus lent %lld ms\n", qPrintable(r.name),
                    (r.end - r.start) / 1000.0, r.saves, static_cast<long long>(r.slowest));
        EXPECT_GT(r.saves, 0) << r.name.toStdString();
    }
    // Each save is whole: its header, its line and its two units sold.
    const kv::db::Database v = inst.open("vente.mdb");
    EXPECT_EQ(v.scalar("SELECT count(*) FROM strface WHERE fac_lg = 'ENT' AND fac_no > '300000'").toInt(), saves);
    EXPECT_EQ(v.scalar("SELECT count(*) FROM strfacl WHERE fac_ref = 'T900'").toInt(), saves);
    EXPECT_EQ(inst.open("mondrel.mdb").scalar("SELECT count(*) FROM strproduit WHERE tes_vte = 'O' AND ref_art = 'T900'").toInt(),
              2 * saves);
    // The commissions are whole: the work table holds every line the rebuild read.
    const kv::db::Database tri = kv::db::Database::open(gv().chemin_user + "tri.mdb");
    EXPECT_GE(tri.scalar("SELECT count(*) FROM statd").toInt(), 500000);
    EXPECT_FALSE(tri.hasTable("statd_build"));
    EXPECT_FALSE(tri.hasTable("statd_com"));
}

}  // namespace
