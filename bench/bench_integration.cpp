// The figures of the file integrations: a manufacturer catalogue of 20,000 lines and a stock
// takeover of 10,000 units, each beside the same rows inserted alone through Qt Sql in one
// transaction into a database of the same layout.

#include "bench/bench_support.h"
#include "integration/integration_file.h"
#include "data/installation.h"
#include "data/schema.h"
#include "integration/integration_kinds.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace kv::bench {

namespace {

// A refused run measured nothing: it fails the bench instead of standing as a time. A run is
// judged by its ratio to the same rows inserted alone; `again` measures both once more.
void figure(const char* what, double ms, double plainMs, double ratio, const QString& note, bool done,
            const std::function<InTurn()>& again) {
    if (!run_done(done, what, note)) return;
    ratio_figure(what, ratio, {ms, plainMs}, again);
    std::printf("  (%s)\n", qPrintable(note));
}

// The rows of a table of the baseline's file, read after its run.
int plain_count(const QString& path, const QString& table) {
    int n = -1;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_integration_count"));
        d.setDatabaseName(path);
        d.open();
        QSqlQuery q(d);
        if (q.exec(QStringLiteral("select count(*) from %1").arg(table)) && q.next()) n = q.value(0).toInt();
        q.finish();
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_integration_count"));
    return n;
}

// The rows a run wrote, per table, as its end says them.
QString written_note(const integration::RunResult& r) {
    QStringList parts;
    for (const auto& [table, rows] : r.written) parts << QStringLiteral("%1 : %2").arg(table).arg(rows);
    return parts.isEmpty() ? QStringLiteral("aucune ligne") : parts.join(QStringLiteral(", "));
}

// The rows alone: `rows` inserts of `columns` bound values into `table`, one transaction.
double plain_inserts(const QString& path, const QString& table, const QStringList& columns, int rows,
                     const std::function<QVariantList(int)>& values) {
    double ms = 0;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_integration"));
        d.setDatabaseName(path);
        d.open();
        ms = elapsed_ms([&] {
            QSqlQuery q(d);
            q.exec(QStringLiteral("BEGIN"));
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
            q.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
            for (int r = 0; r < rows; ++r) {
                const QVariantList v = values(r);
                for (int i = 0; i < v.size(); ++i) q.bindValue(i, v[i]);
                q.exec();
            }
            q.exec(QStringLiteral("COMMIT"));
        });
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_integration"));
    return ms;
}

}  // namespace

void bench_integration(const data::InstallationPaths& paths) {
    QTemporaryDir work;
    const QString mondrel = paths.data + QStringLiteral("mondrel.mdb");
    integration::RunContext c;
    c.mondrel = db::Database::open(mondrel);
    c.dataFolder = paths.data;
    c.programFolder = paths.program;
    c.user = QStringLiteral("ADM");
    c.profile = QStringLiteral("ADMIN");

    // The catalogue is the one of supplier "000041": the company must know it, or the run is
    // refused before it reads a line and measures nothing.
    c.mondrel.execute(QStringLiteral("insert into strfournis (fou_cod, fou_nom) select '000041', 'DEPUY FRANCE SAS' "
                                     "where not exists (select 1 from strfournis where fou_cod = '000041')"));
    // The catalogue: 20,000 new references, a quarter of them with an LPP code of the table.
    constexpr int kLines = 20000;
    const QString lpp = c.mondrel.scalar(QStringLiteral("select lpp_code from strlpp order by rowid limit 1")).toString();
    QByteArray catalogue = "reference;designation;lpp;ht;tva;ttc;famille\r\n";
    // Each price including tax is the one of its rate, as a supplier's catalogue gives it.
    for (int i = 0; i < kLines; ++i) {
        const double ht = 100.5 + i % 50;
        catalogue += QStringLiteral("BCAT-%1;IMPLANT DE BANC NUMERO %1 POUR LA MESURE;%2;%3;5.50;%4;BCH\r\n")
                         .arg(i, 6, 10, QLatin1Char('0'))
                         .arg(i % 4 == 0 ? lpp : QString())
                         .arg(QString::number(ht, 'f', 2))
                         .arg(QString::number(integration::two_decimals(ht * 105.5 / 100), 'f', 2)
                                  .replace(QLatin1Char('.'), QLatin1Char(',')))
                         .toLatin1();
    }
    c.filePath = work.filePath(QStringLiteral("catalogue.csv"));
    QFile f(c.filePath);
    f.open(QIODevice::WriteOnly);
    f.write(catalogue);
    f.close();
    integration::RunResult r;
    const QString catalogueFile = c.filePath;
    // Before a second run: the rows the first one wrote gone.
    const auto undo = [&](const char* table, const char* key) {
        c.mondrel.execute(QStringLiteral("delete from %1 where %2 like 'BCAT-%'").arg(QLatin1String(table), QLatin1String(key)));
    };
    const auto catalogueRun = [&] {
        c.filePath = catalogueFile;
        return elapsed_ms([&] { r = integration::run_integration(QStringLiteral("1"), c); });
    };
    // Every line of the catalogue is a new article: a run that wrote fewer measured less.
    const auto articlesWritten = [&] {
        return c.mondrel.scalar(QStringLiteral("select count(*) from strarticle where art_ref like 'BCAT-%'")).toInt();
    };
    const double catalogueMs = catalogueRun();
    const int articles = articlesWritten();
    const QString catalogueWritten = written_note(r);
    const bool catalogueDone = r.ok && r.count == kLines && articles == kLines;
    const QString catalogueEnd = r.message.trimmed();

    // The baseline database: the same layout, empty (made again for each baseline).
    const QString plainPath = work.filePath(QStringLiteral("plain.mdb"));
    const auto empty_plain = [&] {
        QFile::remove(plainPath);
        data::create_database(plainPath, *data::registry().database(QStringLiteral("mondrel.mdb"))).close();
    };
    empty_plain();
    const QStringList articleColumns = {
        "art_ref", "art_rfou", "art_cpt", "art_cpte", "art_cpta", "art_cpts", "art_cptm", "art_li1", "art_li2",
        "art_tip", "art_lpp", "art_typ", "art_hom", "art_ste", "art_fam", "art_sfam", "art_fou", "art_nho",
        "art_tva", "art_pv1", "art_ttc", "art_res", "art_tar", "art_rem", "art_pam", "art_dpa", "art_stk",
        "art_min", "art_cdec", "art_cdef", "art_aig", "art_crp", "art_ori", "art_gpie", "art_pays", "art_memo",
        "art_cat", "art_refeq", "art_typste", "art_li3", "art_li1a", "art_li2a", "art_li3a", "art_fab",
        "art_datexpce", "art_noce", "art_distri"};
    const auto articleValues = [&](int i) {
        QVariantList v;
        v << QStringLiteral("BCAT-%1").arg(i, 6, 10, QLatin1Char('0')) << QStringLiteral("BCAT") << "707005500"
          << "701005030" << "607005000" << "701005030" << "707005500" << "IMPLANT DE BANC" << "" << "" << lpp << "N"
          << "O" << "O" << "BCH" << "BCH" << "000041" << "CE" << "1" << 100.5 << 105.2 << 105.2 << "H" << "0" << 0.0
          << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << "O" << "" << "" << "0" << "" << "" << "L" << "" << "0" << "" << ""
          << "" << "" << "000" << "__/__/____" << "" << "000000";
        return v;
    };
    const double cataloguePlain = plain_inserts(plainPath, QStringLiteral("strarticle"), articleColumns, kLines, articleValues);
    const int plainArticles = plain_count(plainPath, QStringLiteral("strarticle"));
    figure("Intégration : catalogue de 20 000 lignes", catalogueMs, cataloguePlain, 2,
           QStringLiteral("%1 ; %2 articles écrits sur %3 lignes (%4) ; %5 insérés seuls dans une base vide")
               .arg(catalogueEnd)
               .arg(articles)
               .arg(kLines)
               .arg(catalogueWritten)
               .arg(plainArticles),
           catalogueDone && plainArticles == kLines, [&] {
               undo("strarticle", "art_ref");
               const double again = catalogueRun();
               const bool done = r.ok && articlesWritten() == kLines;
               empty_plain();
               return InTurn{done ? again : 1e12,
                             plain_inserts(plainPath, QStringLiteral("strarticle"), articleColumns, kLines, articleValues)};
           });

    // The stock takeover of 10,000 units: a month's sequence holds 9,999 numbers, so the units
    // come as two files of 5,000 (50 lines of 100), one numbered under "1502" (kind "3"), the
    // other under "1604" (kind "C").
    bool stockDone = true;
    QStringList ends, written;
    const auto stockRun = [&] {
    double stockMs = 0;
    stockDone = true;
    ends.clear();
    written.clear();
    for (const char* kind : {"3", "C"}) {
        QByteArray stock = "ref;dep;x;lot;per;qte;prix\r\n";
        const bool nuveth = QLatin1String(kind) == QLatin1String("C");
        for (int i = 0; i < 50; ++i)
            stock += QStringLiteral("BCAT-%1;001;x;LOT%2;%3;100;12,50\r\n")
                         .arg(i * 7, 6, 10, QLatin1Char('0'))
                         .arg(i)
                         .arg(nuveth ? QStringLiteral("2030/06") : QStringLiteral("06/2030"))
                         .toLatin1();
        c.filePath = work.filePath(QStringLiteral("stock_%1.csv").arg(QLatin1String(kind)));
        QFile s(c.filePath);
        s.open(QIODevice::WriteOnly);
        s.write(stock);
        s.close();
        stockMs += elapsed_ms([&] { r = integration::run_integration(QString::fromLatin1(kind), c); });
        stockDone = stockDone && r.ok && r.count == 5000;
        ends << r.message.trimmed();
        written << written_note(r);
    }
    return stockMs;
    };
    const auto unitsWritten = [&] {
        return c.mondrel.scalar(QStringLiteral("select count(*) from strproduit where ref_art like 'BCAT-%'")).toInt();
    };
    const double stockMs = stockRun();
    const int units = unitsWritten();
    const QStringList unitColumns = {
        "imm_art", "ref_art", "num_cde", "dat_cde", "tri_cde", "num_liv", "dat_liv", "tri_liv", "dat_dlv", "tri_dlv",
        "ino_cer", "pee_cer", "reg_art", "pie_art", "lot_art", "num_ste", "dat_ste", "dat_per", "num_dep", "clt_dep",
        "nom_dep", "nbl_dep", "tes_vte", "num_vte", "clt_vte", "ref_vte", "reg_clt", "reg_dat", "fou_imm", "fou_ref",
        "pro_ann", "pro_mon", "dat_cre", "mot_pas", "etat_chrono", "etat_num", "pro_li1", "pro_tip", "pro_lpp",
        "pro_nho", "pro_typ", "pro_tar", "fou_cde", "pro_pac", "pro_vte", "reg_pat", "fac_datl", "fac_datl_tri",
        "fac_datlp", "fac_datlp_tri", "num_cde_clt"};
    const auto unitValues = [&](int i) {
        QVariantList v;
        v << QStringLiteral("%1%2").arg(i < 5000 ? "1502" : "1604").arg(i % 5000 + 1, 4, 10, QLatin1Char('0')) << "BCAT-000000" << "INVKSTR" << "01/02/2015"
          << "20150201" << "INVKSTR" << "01/02/2015" << "20150201" << "01/02/2015" << "20150201" << "" << "" << "" << 0
          << "LOT1" << "01/06/2030" << "2030/06" << "2030/06" << "001" << "" << "" << "" << "N" << "" << "" << ""
          << "" << "" << "" << "" << "20" << "EUR" << "20261217" << "ADM" << "00" << "00" << "IMPLANT" << "" << ""
          << "CE" << "N" << "H" << "000041" << 12.5 << 100.5 << "" << "__/__/____" << "________" << "__/__/____"
          << "________" << "";
        return v;
    };
    const double stockPlain = plain_inserts(plainPath, QStringLiteral("strproduit"), unitColumns, 10000, unitValues);
    const int plainUnits = plain_count(plainPath, QStringLiteral("strproduit"));
    figure("Intégration : reprise de stock de 10 000 produits", stockMs, stockPlain, 2,
           QStringLiteral("%1 ; %2 produits écrits sur 10000 (%3) ; %4 insérés seuls dans une base vide")
               .arg(ends.join(QStringLiteral(" ; ")))
               .arg(units)
               .arg(written.join(QStringLiteral(" ; ")))
               .arg(plainUnits),
           stockDone && units == 10000 && plainUnits == 10000, [&] {
               // The same files again: their units gone, and the record that they were taken in.
               undo("strproduit", "ref_art");
               c.mondrel.execute(QStringLiteral("delete from strinteg where integ_typ in ('3', 'C')"));
               const double again = stockRun();
               const bool done = stockDone && unitsWritten() == 10000;
               empty_plain();
               return InTurn{done ? again : 1e12,
                             plain_inserts(plainPath, QStringLiteral("strproduit"), unitColumns, 10000, unitValues)};
           });
}

}  // namespace kv::bench
