// Two desks on a company of half a million invoice lines and 300 000 tracked units spread over
// the main database, three zone files and the archive: one runs its long runs in turn (the
// statistics and commission rebuilds, the inventory merge, the delivery index, the product
// selection's work copy, the zone check and move); the other saves a whole invoice (header,
// tracked line and units) every 200 ms meanwhile. The runs read the shared files a slice at a
// time and write them in short transactions, so that no save waits for more than one slice:
// none is refused, and the slowest of each run is printed.
// Run by CTest as an entry of its own (test_statistics_desks), beside the other tests.
#include "data/schema.h"
#include "data/zone_files.h"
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
#include <map>
#include <gtest/gtest.h>

using kv::gv;
namespace fx = kv::test::stat;

namespace {

constexpr int kInvoices = 100000;  // five lines each

constexpr int kUnits = 300000;
const QStringList kZones{"KOD", "PEV", "TIR", "MUX", "LAZ", "DUQ", "WYN"};

// The tracked units in bulk, as the deliveries write them: the unit i lies in the file of
// i % 10 (0-5 the main database, 6-8 the zone files of KOD, PEV and TIR, 9 the archive, sold),
// in its zone's depots, delivered over five years. What the zone check and move of KOD gathers:
// a few units of KOD's depots in the main database and in PEV's file, a few of the main depot
// in KOD's file (300 of each).
void bulk_units(const kv::test::Installation& inst) {
    const kv::db::Database m = inst.open("mondrel.mdb");
    kv::db::in_transaction(m, [&] {
        for (int z = 0; z < kZones.size(); ++z) {
            fx::insert(m, "strparam", {{"cod_par", "Z"}, {"num_par", kZones[z]}, {"lib_par", "ZONE " + kZones[z]}});
            for (int j = 1; j <= 4; ++j)
                fx::insert(m, "strclient", {{"clt_cod", QString("Z%1%2").arg(z).arg(j, 4, 10, QChar('0'))},
                                            {"clt_nom", "CLIENT " + kZones[z]},
                                            {"clt_dep", QString::number(100 * (z + 1) + j)},
                                            {"clt_zone", kZones[z]}});
        }
    });
    const auto fill = [&](const QString& path, const QString& where, const QString& depot, const QString& sold) {
        const kv::db::Database d = kv::db::Database::open(path);
        // Concatenated: the select list holds printf patterns that arg() would take for markers.
        d.execute("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < " + QString::number(kUnits) +
                  ") INSERT INTO strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, num_dep, tes_vte, pro_typ, "
                  "etat_chrono, etat_num, fou_cde, num_cde, dat_cde, tri_cde, dat_dlv, tri_dlv, dat_liv, tri_liv) "
                  "SELECT printf('%08d', 10000000 + i), '20', CASE i / 10 % 3 WHEN 0 THEN 'A100' WHEN 1 THEN 'B200' "
                  "ELSE 'C300' END, 'LOT' || (i / 100 % 500), 'S' || (i / 100 % 500), " +
                  depot + ", " + sold +
                  ", 'N', '01', '01', 'F0' || (i % 7), printf('C%05d', i / 50), "
                  "printf('01/%02d/%d', 1 + i / 28 % 12, 2020 + i % 5), printf('%d%02d01', 2020 + i % 5, 1 + i / 28 % 12), "
                  "printf('%02d/%02d/%d', 1 + i % 20, 1 + i / 28 % 12, 2020 + i % 5), "
                  "printf('%d%02d%02d', 2020 + i % 5, 1 + i / 28 % 12, 1 + i % 20), "
                  "printf('%02d/%02d/%d', 1 + i % 28, 1 + i / 28 % 12, 2020 + i % 5), "
                  "printf('%d%02d%02d', 2020 + i % 5, 1 + i / 28 % 12, 1 + i % 28) FROM k WHERE " + where);
    };
    const QString data = gv().chemin_data;
    const QString sales = "CASE WHEN i / 10 % 3 = 0 THEN 'O' ELSE 'N' END";
    const auto zoneDepot = [](int zone) { return "printf('%d%02d', " + QString::number(zone) + ", 1 + i / 10 % 4)"; };
    fill(data + "mondrel.mdb", "i % 10 < 6", "CASE WHEN i % 1000 = 1 THEN '101' ELSE '001' END", sales);
    for (const QString& z : kZones)
        kv::data::create_database(data + "produit_" + z + ".mdb", *kv::data::registry().database("produit_zone.mdb")).close();
    fill(data + "produit_KOD.mdb", "i % 10 = 6", "CASE WHEN i % 1000 = 6 THEN '001' ELSE " + zoneDepot(1) + " END", sales);
    fill(data + "produit_PEV.mdb", "i % 10 = 7", "CASE WHEN i % 1000 = 7 THEN '101' ELSE " + zoneDepot(2) + " END", sales);
    fill(data + "produit_TIR.mdb", "i % 10 = 8", zoneDepot(3), sales);
    const QString archive = kv::data::archive_database_path(data);
    if (!QFileInfo::exists(archive))
        kv::data::create_database(archive, *kv::data::registry().database("historic.mdb")).close();
    fill(archive, "i % 10 = 9", zoneDepot(1), "'O'");
}

// The units of every product file (the main database and the zones') that meet a condition.
int units_where(const QString& where) {
    QStringList files{"mondrel.mdb"};
    for (const QString& z : kZones) files << "produit_" + z + ".mdb";
    int n = 0;
    for (const QString& f : files)
        n += kv::db::Database::open(gv().chemin_data + f).scalar("SELECT count(*) FROM strproduit WHERE " + where).toInt();
    return n;
}

struct Save {
    qint64 start = 0, ms = 0;
};

TEST(StatisticsDesks, InvoiceSavesPassDuringEveryLongRun) {
    const QString desk = QCoreApplication::applicationDirPath() + "/kv_stat_desk";
    const QString saver = QCoreApplication::applicationDirPath() + "/kv_invoice_saver";
    ASSERT_TRUE(QFileInfo::exists(desk)) << desk.toStdString();
    ASSERT_TRUE(QFileInfo::exists(saver)) << saver.toStdString();
    kv::test::Installation inst("JX", "SOCIETE JX");
    inst.signIn();
    fx::fill_company(inst);
    fx::bulk_invoices(inst.open("vente.mdb"), kInvoices);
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
    bulk_units(inst);
    // What the runs should find, counted before they start (the saves only sell units of T900,
    // which has no delivery date).
    const int unsold = units_where("tes_vte <> 'O'");
    const int delivered = units_where("tri_liv IS NOT NULL") +
                          inst.open("mondrel.mdb").scalar("SELECT count(*) FROM strproduit WHERE tri_liv IS NOT NULL").toInt();
    const int selectable = inst.open("mondrel.mdb").scalar("SELECT count(*) FROM strproduit").toInt() +
                           kv::db::Database::open(kv::data::archive_database_path(gv().chemin_data))
                               .scalar("SELECT count(*) FROM strproduit")
                               .toInt();
    const int allUnits = units_where("1 = 1");
    const QString saverUser = QDir(gv().chemin_user).filePath("../bureau2");
    ASSERT_TRUE(QDir().mkpath(saverUser));
    const QString stop = QDir(saverUser).filePath("stop");

    QProcess saving;
    saving.start(saver, {gv().chemin_data, saverUser, "JX", "000101", "T900", stop, "200"});
    ASSERT_TRUE(saving.waitForStarted());
    // The runs start once the other desk has saved its first invoice.
    for (int i = 0; i < 300 && !saving.canReadLine() && saving.state() == QProcess::Running; ++i) saving.waitForReadyRead(100);
    QProcess rebuilding;
    rebuilding.start(desk, {gv().chemin_data, gv().chemin_user, "JX", "1", "all", "KOD"});
    ASSERT_TRUE(rebuilding.waitForStarted());
    const bool ended = rebuilding.waitForFinished(180000);
    QFile(stop).open(QIODevice::WriteOnly);
    ASSERT_TRUE(saving.waitForFinished(60000));
    ASSERT_TRUE(ended);
    EXPECT_EQ(rebuilding.exitCode(), 0) << rebuilding.readAllStandardError().toStdString();
    EXPECT_EQ(saving.exitCode(), 0) << saving.readAllStandardError().toStdString();

    // The runs' times, then each save: which run it met, and the slowest of each.
    const QStringList runLines = QString::fromUtf8(rebuilding.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(runLines.size(), 7) << runLines.join(" | ").toStdString();
    EXPECT_GE(runLines[0].toInt(), 500000);
    struct Run {
        QString name;
        qint64 start = 0, end = 0;
        int rows = 0;
        qint64 slowest = -1;
        int saves = 0;
    };
    std::vector<Run> runs;
    for (int i = 1; i < runLines.size(); ++i) {
        const QStringList f = runLines[i].split(' ');
        ASSERT_EQ(f.size(), 4) << runLines[i].toStdString();
        runs.push_back({f[0], f[1].toLongLong(), f[2].toLongLong(), f[3].toInt()});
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
        // A run shorter than two saves' interval may meet none.
        if (r.end - r.start >= 400) EXPECT_GT(r.saves, 0) << r.name.toStdString();
    }
    // Each run whole: what it read or wrote.
    std::map<QString, int> rows;
    for (const Run& r : runs) rows[r.name] = r.rows;
    EXPECT_GE(rows["commissions"], 500000);
    EXPECT_LE(rows["inventaire"], unsold);
    EXPECT_GE(rows["inventaire"], unsold - 2000);  // the units of T900 sold meanwhile
    EXPECT_EQ(rows["indice_livraison"], delivered);
    EXPECT_EQ(rows["selection_produits"], selectable);
    // Tool 00 of KOD: the units of KOD's depots from the main database and from PEV's file, those
    // of the main depot from KOD's file back to the main database; none lost, none twice.
    EXPECT_EQ(rows["outil_00"], 900);
    EXPECT_EQ(units_where("1 = 1"), allUnits);
    EXPECT_EQ(inst.open("mondrel.mdb").scalar("SELECT count(*) FROM strproduit WHERE num_dep = '101'").toInt(), 0);
    const kv::db::Database kod = kv::db::Database::open(gv().chemin_data + "produit_KOD.mdb");
    EXPECT_EQ(kod.scalar("SELECT count(*) FROM strproduit WHERE num_dep = '001'").toInt(), 0);
    EXPECT_EQ(kod.scalar("SELECT count(*) FROM strproduit WHERE num_dep = '101'").toInt(), kUnits / 10 / 4 - 300 + 600);
    // Each save is whole: its header, its line and its two units sold.
    const kv::db::Database v = inst.open("vente.mdb");
    EXPECT_EQ(v.scalar("SELECT count(*) FROM strface WHERE fac_lg = 'ENT' AND fac_no > '300000'").toInt(), saves);
    EXPECT_EQ(v.scalar("SELECT count(*) FROM strfacl WHERE fac_ref = 'T900'").toInt(), saves);
    EXPECT_EQ(inst.open("mondrel.mdb").scalar("SELECT count(*) FROM strproduit WHERE tes_vte = 'O' AND ref_art = 'T900'").toInt(),
              2 * saves);
    // The commissions are whole: the work table holds every line the rebuild read.
    const kv::db::Database tri = kv::db::Database::open(gv().chemin_user + "tri.mdb");
    EXPECT_GE(tri.scalar("SELECT count(*) FROM statd").toInt(), 500000);
    for (const QString& table : tri.tableNames()) EXPECT_FALSE(table.startsWith("statd_build")) << table.toStdString();
    for (const QString& table : tri.tableNames()) EXPECT_FALSE(table.startsWith("statd_com")) << table.toStdString();
}

}  // namespace
