// The integration kinds that read a file, on files of 20,000 and 200,000 lines in their own
// layouts: the manufacturer catalogue ("1"), the client zone codes ("2"), a stock takeover
// ("3"), the KESTRAN and QUIMEL article takeovers ("5", "0"), the prices of the articles
// without LPP code ("A") and the codification relations ("9"). Each beside the same work done
// set-based through Qt Sql alone on the same file and the same company: the file read into a
// work table by one prepared insert, then one INSERT ... SELECT, UPDATE ... FROM or DELETE of
// the rows the kind writes. The files hold what real ones hold beside their data: a header
// line, codes the company does not know, decimal commas, keys given again. The limit is twice
// the set-based work; a refused run fails.
#include "bench/bench_support.h"
#include "bench/kept_files.h"
#include "bench/plain_file.h"
#include "bench/written_rows.h"
#include "data/schema.h"
#include "integration/integration_kinds.h"
#include "platform/db/db.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace kv::bench {
// Named apart: the bench is built as one unit, beside the file tools' helpers of the same names.
namespace integration_files {
namespace {

QString six(int i) { return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')); }
QString article_ref(int i) { return QStringLiteral("ART") + six(i); }
QString lpp_code(int i) { return QString::number(2000000 + i); }

// The makers of the KESTRAN and QUIMEL files the company already codes (their family listed,
// their supplier there).
struct Maker {
    const char* name;
    const char* family;
    const char* supplier;
};
constexpr Maker kMakers[] = {{"STRYKER", "STR", "000101"}, {"ZIMMER FRANCE", "ZIM", "000102"}, {"LINK", "LIK", "000103"},
                             {"TAMBRIX", "F38", "000038"}, {"BIOMET", "F01", "000001"}};

// A company of `keys` articles (each with its LPP code, the odd ones without one), as many
// clients, the suppliers and families of the makers, two zones, the main depot, and half the
// codification relations a file of that size gives.
void integration_company(const QString& folder, int keys) {
    const db::Database m = data::create_database(QDir(folder).filePath(QStringLiteral("mondrel.mdb")),
                                                 *data::registry().database(QStringLiteral("mondrel.mdb")));
    db::in_transaction(m, [&] {
        m.execute(QStringLiteral("insert into strfournis (fou_cod, fou_nom) values ('000041', 'DEPUY FRANCE SAS')"));
        for (const Maker& k : kMakers) {
            m.execute(QStringLiteral("insert into strfournis (fou_cod, fou_nom, fou_fam) values (?, ?, ?)"),
                      {QString::fromLatin1(k.supplier), QString::fromLatin1(k.name), QString::fromLatin1(k.family)});
            for (const char* list : {"A", "W"})
                m.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values (?, ?, ?)"),
                          {QString::fromLatin1(list), QString::fromLatin1(k.family), QString::fromLatin1(k.name)});
        }
        for (const char* zone : {"KOD", "PEV"})
            m.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('Z', ?, 'ZONE')"),
                      {QString::fromLatin1(zone)});
        m.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('D', '001', 'STOCK')"));
        // The company's VAT codes: a file's rate is written under the code of that rate.
        add_vat_codes(m);
        const db::Statement a = m.prepare(QStringLiteral(
            "insert into strarticle (art_ref, art_rfou, art_li1, art_cat, art_lpp, art_tva, art_ttc, art_pv1, art_fou, "
            "art_tip, art_nho, art_typ, art_tar, art_dpa) values (?, ?, 'ARTICLE', 'L', ?, ?, ?, ?, '000041', 'TIPS', 'CE', "
            "'N', 'H', 10)"));
        const db::Statement t =
            m.prepare(QStringLiteral("insert into strlpp (lpp_code, lpp_lib, lpp_ttc, lpp_tips) values (?, 'TARIF', ?, 'TIPS')"));
        const db::Statement c = m.prepare(
            QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_zone, clt_dep) values (?, 'CLIENT', 'KOD', '')"));
        const db::Statement r = m.prepare(QStringLiteral(
            "insert into strcodification (cod_par, num_par, lib_par, kstr_val, rep_vld, rep_kstr) values (?, ?, 'ANCIEN', "
            "'ANCIEN', '', '')"));
        for (int i = 0; i < keys; ++i) {
            a.execute({article_ref(i), article_ref(i), i % 2 ? QString() : lpp_code(i), i % 3 ? QStringLiteral("1") : QStringLiteral("2"),
                       120.0 + i % 40, 100.0 + i % 40});
            t.execute({lpp_code(i), 100.0 + i % 50});
            c.execute({six(i)});
            if (i % 2 == 0) r.execute({QStringLiteral("L%1").arg(i % 100), QStringLiteral("%1").arg(i / 100 % 1000, 3, 10, QLatin1Char('0'))});
        }
    });
}

// One kind as measured: its file (line n of it naming key n modulo the company's keys), the
// fields after the first the baseline loads, and the baseline's statements after the load.
struct KindSpec {
    const char* what;
    const char* kind;
    QByteArray header;
    std::function<QByteArray(int n, int key, int lines)> line;
    int fields;
    QStringList plain;
};

// An amount of a file: one in three with a decimal comma.
QString amount(int n, int units) { return QString::number(units) + (n % 3 ? QStringLiteral(".50") : QStringLiteral(",50")); }

const QString kNewArticleColumns = QStringLiteral(
    "art_ref, art_rfou, art_cpt, art_cpte, art_cpta, art_cpts, art_cptm, art_typ, art_hom, art_ste, art_nho, art_tar, "
    "art_rem, art_pam, art_dpa, art_stk, art_min, art_cdec, art_cdef, art_aig, art_crp, art_ori, art_gpie, art_pays, "
    "art_memo, art_refeq, art_typste, art_li3, art_li1a, art_li2a, art_li3a, art_fab, art_datexpce, art_noce, art_distri");
// The values every new article of a takeover starts with, after its reference (twice).
const QString kNewArticleValues = QStringLiteral(
    "'707005500', '701005030', '607005000', '701005030', '707005500', 'N', 'O', 'O', 'CE', 'H', '0', 0, 0, 0, 0, 0, 0, "
    "'O', '', '', '0', '', '', '', '0', '', '', '', '', '000', '__/__/____', '', '000000'");

// The KESTRAN layout (13 fields): maker 3, designation 5, reference 6, LPP codes 7 to 9, price 11.
QByteArray kestran_line(const QString& maker, const QString& ref, const QString& lpp, const QString& price) {
    return QStringLiteral("x;x;%1;x;IMPLANT DE BANC;%2;%3;;;x;%4;x;x\r\n").arg(maker, ref, lpp, price).toLatin1();
}

// The rows of a KESTRAN or QUIMEL takeover set-based: `ref`, `maker`, `designation` and `lpp`
// are the work table's columns.
QStringList takeover_plain(const QString& ref, const QString& maker, const QString& designation, const QString& lpp,
                           double nonSubjectRate) {
    QString makers = QStringLiteral("insert into kv_maker values ");
    QStringList rows;
    for (const Maker& k : kMakers) rows << QStringLiteral("('%1', '%2')").arg(QLatin1String(k.name), QLatin1String(k.family));
    return {
        QStringLiteral("create temp table kv_maker (name text, fam text)"), makers + rows.join(QStringLiteral(", ")),
        QStringLiteral("create temp table kv_new as select trim(%1) as ref, trim(%2) as maker, %3 as des, %4 as lpp from kv_file "
                       "where rowid > 1 and rowid in (select min(rowid) from kv_file group by trim(%1))")
            .arg(ref, maker, designation, lpp),
        QStringLiteral("insert into strarticle (%1, art_li1, art_li2, art_fam, art_sfam, art_fou, art_tip, art_cat, art_lpp, "
                       "art_tva, art_pv1, art_ttc, art_res, art_creation, art_dat_creation, art_maj, art_dat_maj) "
                       "select n.ref, n.ref, %2, substr(upper(n.des), 1, 40), substr(upper(n.des), 41, 40), coalesce(m.fam, ''), "
                       "coalesce(m.fam, ''), coalesce((select fou_cod from strfournis s where s.fou_fam = m.fam order by "
                       "s.rowid limit 1), '000000'), case when n.lpp = '' then 'NONSOUMIS' else coalesce(l.lpp_tips, '') end, "
                       "'L', case when n.lpp = '' then 'NSOUMIS' else n.lpp end, case when n.lpp = '' then '2' else '1' end, "
                       "round(coalesce(l.lpp_ttc, 0) * 100 / case when n.lpp = '' then %3 else 105.5 end, 2), "
                       "round(coalesce(l.lpp_ttc, 0), 2), round(coalesce(l.lpp_ttc, 0), 2), 'MES', '20261219', 'MES', "
                       "'20261219' from kv_new n left join kv_maker m on m.name = n.maker left join strlpp l on l.lpp_code = "
                       "n.lpp where n.maker not in ('CERIA', 'DEPUY', 'SUPPRIME', 'HALDERWYN') and not exists (select 1 "
                       "from strarticle a where a.art_ref = n.ref)")
            .arg(kNewArticleColumns, kNewArticleValues, QString::number(100 + nonSubjectRate)),
    };
}

// A stock takeover's own values, as SQL of the baseline: its order, date (and as a key), the
// prefix of its registration numbers, who makes the units, the expiry fields from the work
// table's c4, and its delivery and sale notes.
struct StockTakeover {
    const char *order, *date, *key, *prefix, *madeBy, *sterile, *expiry, *note;
};

// A stock file of 5,000 units whatever its length (a month's numbers hold 9,999): the other
// lines give none. The units set-based: one INSERT ... SELECT numbered in the file's order.
KindSpec stock_spec(const char* what, const char* kind, const QString& expiry, const StockTakeover& t) {
    return {what, kind, "ref;dep;x;lot;per;qte;prix\r\n",
            [expiry](int n, int key, int lines) {
                const int units = n % (lines / 5000) == 0 ? 1 : 0;
                return QStringLiteral("%1;001;x;lot%2;%3;%4;%5\r\n")
                    .arg(article_ref(key), QString::number(n % 300), expiry, QString::number(units), amount(n, 12))
                    .toLatin1();
            },
            6,
            {QStringLiteral(
                 "insert into strproduit (imm_art, ref_art, num_cde, num_liv, dat_cde, dat_liv, dat_dlv, tri_cde, tri_liv, "
                 "tri_dlv, pro_ann, tes_vte, pro_mon, etat_chrono, etat_num, fac_datl, fac_datl_tri, fac_datlp, fac_datlp_tri, "
                 "num_cde_clt, fou_cde, pro_li1, pro_tip, pro_lpp, pro_nho, pro_typ, pro_tar, pro_vte, dat_cre, mot_pas, "
                 "ino_cer, pee_cer, reg_art, pie_art, lot_art, num_ste, dat_ste, dat_per, num_dep, clt_dep, nom_dep, nbl_dep, "
                 "num_vte, clt_vte, ref_vte, reg_clt, reg_dat, fou_imm, fou_ref, reg_pat, pro_pac) select '%1' || "
                 "substr('0000' || row_number() over (order by f.rowid), -4), f.k, '%2', '%2', '%3', '%3', '%3', '%4', '%4', '%4', '20', 'N', "
                 "'EUR', '00', '00', '__/__/____', '________', '__/__/____', '________', '', a.art_fou, a.art_li1, "
                 "a.art_tip, a.art_lpp, a.art_nho, a.art_typ, a.art_tar, a.art_pv1, '20261219', '%5', '', '', '', 0, "
                 "upper(f.c3), %6, %7, %7, f.c1, '', '', %8, %8, '', '', '', '', '', '', '', round(cast(replace(f.c6, ',', "
                 "'.') as real), 2) from kv_file f join strarticle a on a.rowid = (select min(rowid) from strarticle where "
                 "art_ref = f.k) where f.rowid > 1 and cast(f.c5 as real) > 0")
                 .arg(QLatin1String(t.prefix), QLatin1String(t.order), QLatin1String(t.date), QLatin1String(t.key),
                      QLatin1String(t.madeBy), QLatin1String(t.sterile), QLatin1String(t.expiry), QLatin1String(t.note))}};
}

std::vector<KindSpec> specs() {
    return {
        {"Intégration 1 : catalogue fabricant", "1", "reference;designation;lpp;ht;tva;ttc;famille\r\n",
         // Even keys name articles of the company (passed over), odd ones new articles; one line in
         // twenty an LPP code the table does not hold.
         [](int n, int key, int) {
             const QString ref = (key % 2 ? QStringLiteral("NEW") : QStringLiteral("ART")) + six(key);
             const QString lpp = n % 20 == 0 ? QStringLiteral("9999999") : lpp_code(key);
             return QStringLiteral("%1;implant de banc numero %2;%3;%4;5.50;%5;bch\r\n")
                 .arg(ref, QString::number(n % 97), lpp, amount(n, 100 + n % 50), amount(n + 1, 105 + n % 50))
                 .toLatin1();
         },
         6,
         {QStringLiteral("insert into strarticle (%1, art_li1, art_li2, art_tip, art_lpp, art_fam, art_sfam, art_fou, art_tva, "
                         "art_pv1, art_ttc, art_res, art_cat) select f.k, f.k, %2, substr(upper(f.c1), 1, 40), "
                         "substr(upper(f.c1), 41, 40), coalesce((select lpp_tips from strlpp l where l.lpp_code = f.c2 order by "
                         "l.rowid limit 1), ''), f.c2, upper(f.c6), upper(f.c6), '000041', case f.c4 when '5.50' then '1' when "
                         "'20.00' then '2' end, cast(replace(f.c3, ',', '.') as real), cast(replace(f.c5, ',', '.') as real), "
                         "cast(replace(f.c5, ',', '.') as real), 'L' from kv_file f where f.rowid > 1 and f.rowid in (select "
                         "min(rowid) from kv_file group by k) and not exists (select 1 from strarticle a where a.art_ref = f.k)")
              .arg(kNewArticleColumns, kNewArticleValues)}},
        {"Intégration 2 : codes zone des clients", "2", "code;nom;a;b;c;zone\r\n",
         // One line in twenty a client the company does not have; a client named again changes zone.
         [](int n, int key, int) {
             const QString code = n % 20 == 0 ? QStringLiteral("9") + six(n).right(5) : six(key);
             const QString zone = n % 7 == 0 ? QStringLiteral("commun") : (n / 3) % 2 ? QStringLiteral("PEV") : QStringLiteral("kod");
             return QStringLiteral("%1;CLIENT;;;;%2\r\n").arg(code, zone).toLatin1();
         },
         5,
         {QStringLiteral("update strclient set clt_zone = case when trim(t.c5) = '' or upper(trim(t.c5)) = 'COMMUN' then '000' "
                         "else upper(trim(t.c5)) end from kv_last t where strclient.clt_cod = t.k")}},
        stock_spec("Intégration 3 : reprise de stock KESTRAN", "3", QStringLiteral("06/2030"),
                   {"INVKSTR", "01/02/2015", "20150201", "1502", "MES", "'01/' || f.c4",
                    "substr(f.c4, 4, 4) || '/' || substr(f.c4, 1, 2)", "''"}),
        stock_spec("Intégration 6 : reprise de stock QUIMEL", "6", QStringLiteral("01/06/2030"),
                   {"INVQML", "01/02/2015", "20150201", "1502", "MES", "f.c4",
                    "substr(f.c4, 7, 4) || '/' || substr(f.c4, 4, 2)", "''"}),
        stock_spec("Intégration C : reprise de stock Nuvethal", "C", QStringLiteral("2030/06"),
                   {"INVNVT", "01/04/2016", "20160401", "1604", "HOV",
                    "'01/' || substr(f.c4, 6, 2) || '/' || substr(f.c4, 1, 4)", "f.c4", "'999999'"}),
        {"Intégration 5 : articles KESTRAN", "5",
         "c1;c2;fabricant;c4;designation;reference;lpp1;lpp2;lpp3;c10;prix;c12;c13\r\n",
         // New references, the makers in turn (one in ten a maker the company does not code, one
         // in twenty one the kind passes over), the even keys with an LPP code of the table.
         [](int n, int key, int) {
             const char* makers[] = {"STRYKER", "ZIMMER FRANCE", "LINK", "ACME"};
             const QString maker = n % 20 == 0 ? QStringLiteral("DEPUY") : QString::fromLatin1(makers[n % 10 == 0 ? 3 : n % 3]);
             return kestran_line(maker, QStringLiteral("K") + six(key), key % 2 ? QString() : lpp_code(key), {});
         },
         12, takeover_plain(QStringLiteral("c5"), QStringLiteral("c2"), QStringLiteral("c4"), QStringLiteral("c6"), 20)},
        {"Intégration 0 : articles QUIMEL", "0", "ref;fab;des;4;5;6;7;lpp\r\n",
         // The QUIMEL layout (8 fields): reference 1 ("B-" read "B"), maker 2, designation 3, LPP 8.
         [](int n, int key, int) {
             const char* makers[] = {"TAMBRIX", "BIOMET", "HALDERWYN", "ACME"};
             const QString maker = QString::fromLatin1(makers[n % 20 == 0 ? 2 : n % 10 == 0 ? 3 : n % 2]);
             return QStringLiteral("Q%1;%2;implant de banc;;;;;%3\r\n")
                 .arg(six(key), maker, key % 2 ? QString() : lpp_code(key))
                 .toLatin1();
         },
         7,
         takeover_plain(QStringLiteral("k"), QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c7"), 5.5)},
        {"Intégration A : tarifs des articles sans LPP", "A",
         "c1;c2;fabricant;c4;designation;reference;lpp1;lpp2;lpp3;c10;prix;c12;c13\r\n",
         // One line in twenty an article the company does not have; the last price of an article decides.
         [](int n, int key, int) {
             const QString ref = n % 20 == 0 ? QStringLiteral("ZZZ") + six(n) : article_ref(key);
             return kestran_line(QStringLiteral("STRYKER"), ref, {}, amount(n, 50 + n % 90));
         },
         12,
         {QStringLiteral("create temp table kv_price as select trim(c5) as ref, cast(replace(c10, ',', '.') as real) as ttc "
                         "from kv_file where rowid in (select max(rowid) from kv_file where c6 in ('', '0') and c10 not in "
                         "('', '0') and rowid > 1 group by trim(c5))"),
          QStringLiteral("update strarticle set art_pv1 = round(p.ttc * 100 / (100 + case strarticle.art_tva when '2' then 20 "
                         "else 5.5 end), 2), art_ttc = round(p.ttc, 2), art_res = round(p.ttc, 2) from kv_price p where "
                         "strarticle.art_ref = p.ref")}},
        {"Intégration 9 : relations de codification", "9", "liste;code;libelle;kestran;rem1;rem2\r\n",
         // A list and a code (padded to three digits) per key, half of them known already.
         [](int n, int key, int) {
             return QStringLiteral("L%1;%2;libelle %3;V%3;;\r\n").arg(key % 100).arg(key / 100 % 1000).arg(n % 500).toLatin1();
         },
         5,
         {QStringLiteral("create temp table kv_rel as select k, substr('000' || c1, -3) as num, c2, c3, c4, c5 from kv_file where "
                         "rowid > 1 and rowid in (select max(rowid) from kv_file group by k, substr('000' || c1, -3))"),
          // Through the index of the list and code, the code then compared exactly.
          QStringLiteral("delete from strcodification where rowid in (select c.rowid from kv_rel r join strcodification c "
                         "on c.cod_par = r.k and c.num_par = r.num where c.num_par = r.num collate binary)"),
          QStringLiteral("insert into strcodification (cod_par, num_par, lib_par, kstr_val, rep_vld, rep_kstr) select k, num, "
                         "c2, c3, c4, c5 from kv_rel order by rowid")}},
    };
}

struct KindFigure {
    double value = 0, baseline = 0;
    long peakMb = -1;  // the highest peak of the run's own timed runs
    QString refusal;   // the end message of a run that wrote nothing, or what it left unwritten
    QString written;   // the rows the run wrote, per table
};

// KV_BENCH_EMPTY_FILE=1: every file holds its header alone, so that every figure must be
// refused and the bench fail (the check that a run which writes nothing cannot pass).
bool empty_files() { return qEnvironmentVariableIntValue("KV_BENCH_EMPTY_FILE") == 1; }

KindFigure measure(const QString& folder, const KeptFiles& kept, const KindSpec& s, int lines, int keys) {
    const QString file = folder + QStringLiteral("integration_%1.csv").arg(QLatin1String(s.kind));
    {
        QByteArray out = s.header;
        out.reserve(lines * 72);
        for (int n = 1; n < lines && !empty_files(); ++n) out += s.line(n, n % keys, lines);
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(out);
    }
    const QString mondrel = folder + QStringLiteral("mondrel.mdb");
    KindFigure out;
    const auto program = [&] {
        integration::RunContext c;
        c.mondrel = db::Database::open(mondrel);
        c.filePath = file;
        c.dataFolder = folder;
        c.programFolder = folder;
        c.user = QStringLiteral("MES");
        c.profile = QStringLiteral("ADMIN");
        c.today = QDate(2026, 12, 19);
        const integration::RunResult r = integration::run_integration(QString::fromLatin1(s.kind), c);
        if (!r.ok || r.count == 0) out.refusal = r.message.isEmpty() ? QStringLiteral("rien n'a été écrit") : r.message;
        c.mondrel.close();
    };
    const auto plain = [&] { plain_file_run(mondrel, QString(), file, s.fields, s.plain); };
    // The rows each side wrote, read before the file is put back after the first run of each
    // (the program's, then the baseline's): the program must write the baseline's rows.
    int resets = 0;
    QMap<QString, int> programRows, plainRows;
    // The run's peak memory is taken over its own timed runs: the mark is reset before each
    // of them and read before the baseline that follows it.
    long peak = -1;
    const auto reset = [&] {
        if (resets % 2 == 1) peak = std::max(peak, peak_memory_mb());
        if (resets == 1) programRows = rows_written(mondrel, kept.keptPath(mondrel));
        if (resets == 2) plainRows = rows_written(mondrel, kept.keptPath(mondrel));
        kept.putBack();
        if (resets % 2 == 0) reset_peak_memory();
        ++resets;
    };
    // Five turns for the shorter files.
    const InTurn m = best_in_turn(lines <= 20000 ? 5 : 3, reset, program, plain);
    out.written = rows_note(programRows);
    if (out.refusal.isEmpty()) {
        const QString missing = rows_missing(programRows, plainRows);
        if (!missing.isEmpty())
            out.refusal = QStringLiteral("%1 ; lignes écrites : %2").arg(missing, out.written);
    }
    out.value = m.value;
    out.baseline = m.baseline;
    out.peakMb = peak;
    kept.putBack();
    QFile::remove(file);
    return out;
}

}  // namespace
}  // namespace integration_files

// Returns false when a figure is over its limit or a run was refused.
bool bench_integration_files() {
    using namespace integration_files;
    // KV_BENCH_INTEGRATION_KIND: one kind's code, to measure that kind alone.
    const QString only = qEnvironmentVariable("KV_BENCH_INTEGRATION_KIND");
    std::printf("\nIntégrations de fichiers : 20 000 et 200 000 lignes, limite 2 fois le traitement ensembliste\n");
    bool ok = true;
    for (const int lines : {20000, 200000}) {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const int keys = std::min(lines, 100000);
        integration_company(folder, keys);
        const KeptFiles kept({folder + QStringLiteral("mondrel.mdb")});
        for (const KindSpec& s : integration_files::specs()) {
            if (!only.isEmpty() && only != QLatin1String(s.kind)) continue;
            const KindFigure m = integration_files::measure(folder, kept, s, lines, keys);
            const QString what = QStringLiteral("%1, %2 lignes").arg(QString::fromUtf8(s.what)).arg(lines);
            ok = file_run_figure(what, m.refusal, {m.value, m.baseline}, m.peakMb, [&] {
                     const KindFigure again = integration_files::measure(folder, kept, s, lines, keys);
                     return again.refusal.isEmpty() ? InTurn{again.value, again.baseline} : InTurn{1e12, again.baseline};
                 }, m.written) && ok;
        }
    }
    return ok;
}

}  // namespace kv::bench
