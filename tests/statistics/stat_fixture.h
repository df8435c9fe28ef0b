#pragma once
// A small company worked by hand for the statistics: three clients and an unknown one, three
// articles and an unknown one, two article families, two client families, one representative,
// one surgeon, four départements, invoices of two years in "vente.mdb" (a credit note among
// them, with the number of an invoice of the year before) and one archived invoice.
//
// Expected statistics lines, period 01/01/2024 - 31/01/2025 (company JX):
//   #  invoice       client  ref   fam qte  net     brut   achat   marge   pourc
//   0  2024/000001   000101  A100  HAN  2   180.00  200.00 120.00   60.00  33.33   (discount 10)
//   1  2024/000001   000101  B200  GEN  1    89.70   99.67  50.00   39.70  44.26   (sold TTC 119.6, code 3: 20 %)
//   2  2024/000002   000102  C300  000  3    30.00   30.00  12.00   18.00  60.00
//   3  2024/000003   000999  ZZZ   000  1    40.00   40.00  10.00   30.00  75.00   (unknown client, article)
//   4  2025/000001   000101  A100  HAN -1  -100.00 -100.00 -60.00  -40.00  40.00   (credit note)
//   5  2023/000040   000103  B200  GEN  1    50.00   50.00  empty   empty  empty   (archive, no purchase price)

#include "platform/db/db.h"
#include "shell/QV_variable.h"
#include "statistics/staedt_build.h"
#include "tests/support/support.h"

#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace kv::test::stat {

using Fields = std::initializer_list<std::pair<const char*, QVariant>>;

inline void insert(const db::Database& db, const QString& table, Fields fields) {
    QStringList names, marks;
    QVariantList values;
    for (const auto& [name, value] : fields) {
        names << QString::fromLatin1(name);
        marks << QStringLiteral("?");
        values << value;
    }
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(',')), values);
}

// An invoice header "ENT" and its placeholder line.
inline void header(const db::Database& db, const QString& aa, const QString& no, const QString& date,
                   const QString& client, Fields more = {}) {
    QStringList names = {"fac_aa", "fac_no", "fac_lg", "fac_datf", "tri_datf", "fac_clt", "fac_mon", "fac_cpt"};
    QVariantList values = {aa, no, "ENT", date, date.mid(6, 4) + date.mid(3, 2) + date.left(2), client, "EUR", "N"};
    for (const auto& [name, value] : more) {
        names << QString::fromLatin1(name);
        values << value;
    }
    QStringList marks;
    for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    db.execute(QStringLiteral("INSERT INTO strface (%1) VALUES (%2)").arg(names.join(','), marks.join(',')), values);
    insert(db, "strfacl", {{"fac_aa", aa}, {"fac_no", no}, {"fac_lg", "000"}, {"fac_qte", 0}});
}

inline void line(const db::Database& db, const QString& aa, const QString& no, const QString& lg, const QString& ref,
                 double qte, double px, const QString& tar, QVariant ht, QVariant pa, const QString& tva,
                 Fields more = {}) {
    QStringList names = {"fac_aa", "fac_no", "fac_lg", "fac_ref", "fac_li1", "fac_qte", "fac_px",
                         "fac_tar", "fac_ht", "fac_pa", "fac_tva", "fac_cpt"};
    QVariantList values = {aa, no, lg, ref, QStringLiteral("LIB ") + ref, qte, px, tar, ht, pa, tva, "N"};
    for (const auto& [name, value] : more) {
        names << QString::fromLatin1(name);
        values << value;
    }
    QStringList marks;
    for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    db.execute(QStringLiteral("INSERT INTO strfacl (%1) VALUES (%2)").arg(names.join(','), marks.join(',')), values);
    // A line carries its document's client, as the line entry writes it.
    db.execute(QStringLiteral("UPDATE strfacl SET fac_clt = (SELECT h.fac_clt FROM strface h WHERE h.fac_aa = ? AND "
                              "h.fac_no = ? AND h.fac_lg = 'ENT') WHERE fac_aa = ? AND fac_no = ? AND fac_clt IS NULL"),
               {aa, no, aa, no});
}

// The company's master data, lists and invoices.
inline void fill_company(const Installation& inst) {
    db::Database m = inst.open("mondrel.mdb");
    insert(m, "strparfac", {{"par1_cde", "1"}, {"par1_tx", 5.5}, {"par1_cpt", "445711"}});
    insert(m, "strparfac", {{"par1_cde", "2"}, {"par1_tx", 20.0}, {"par1_cpt", "445712"}});
    insert(m, "strparam", {{"cod_par", "A"}, {"num_par", "HAN"}, {"lib_par", "HANCHE"}, {"fam_dep", "ORT"}});
    insert(m, "strparam", {{"cod_par", "A"}, {"num_par", "GEN"}, {"lib_par", "GENOU"}, {"fam_dep", "ORT"}});
    insert(m, "strparam", {{"cod_par", "C"}, {"num_par", "001"}, {"lib_par", "DISTRIBUTEUR"}});
    insert(m, "strparam", {{"cod_par", "C"}, {"num_par", "002"}, {"lib_par", "CLINIQUE"}});
    insert(m, "strparam", {{"cod_par", "R"}, {"num_par", "R01"}, {"lib_par", "DUPONT"}});
    insert(m, "strparam", {{"cod_par", "H"}, {"num_par", "H01"}, {"lib_par", "DR MARTIN"}});
    insert(m, "strarticle", {{"art_ref", "A100"}, {"art_li1", "TIGE FEMORALE"}, {"art_fam", "HAN"}, {"art_crp", "C1"},
                             {"art_lpp", "3101234"}, {"art_ttc", 263.75}, {"art_fou", "000012"}, {"art_dpa", 55.0}});
    insert(m, "strarticle", {{"art_ref", "B200"}, {"art_li1", "CUPULE"}, {"art_fam", "GEN"}});
    insert(m, "strarticle", {{"art_ref", "C300"}, {"art_li1", "ANCILLAIRE"}, {"art_fam", ""}});
    insert(m, "strclient", {{"clt_cod", "000101"}, {"clt_nom", "CLINIQUE DU PARC"}, {"clt_fam", "002"}, {"clt_l5", "75001 PARIS"}});
    insert(m, "strclient", {{"clt_cod", "000102"}, {"clt_nom", "HOPITAL NORD"}, {"clt_fam", "001"}, {"clt_l5", "69003 LYON"}});
    insert(m, "strclient", {{"clt_cod", "000103"}, {"clt_nom", "CENTRE SUD"}, {"clt_fam", "002"}, {"clt_l5", "13008 MARSEILLE"}});
    insert(m, "strfournis", {{"fou_cod", "000012"}, {"fou_nom", "ORTHO IMPLANTS SA"}});
    db::Database c = inst.open("compta.mdb");
    insert(c, "strplan", {{"cpt_aff", "000000000"}, {"cpt_lib", "VENTES A IMPUTER"}});

    db::Database v = inst.open("vente.mdb");
    header(v, "2024", "000001", "15/03/2024", "000101", {{"fac_rep", "R01"}, {"fac_chr", "H01"}, {"fac_rem", 10.0}});
    line(v, "2024", "000001", "001", "A100", 2, 100, "H", 200.0, 60.0, "2");
    line(v, "2024", "000001", "002", "TX", 0, 0, "H", QVariant(), QVariant(), "");
    // Sold at the card's price including VAT: the priced line holds its price excluding VAT.
    line(v, "2024", "000001", "003", "B200", 1, 99.67, "T", 99.67, 50.0, "3");
    header(v, "2024", "000002", "28/03/2024", "000102");
    line(v, "2024", "000002", "001", "C300", 3, 10, "H", 30.0, 4.0, "1", {{"fac_fou", "000012"}});
    header(v, "2024", "000003", "01/01/2024", "000999", {{"fac_rep", ""}, {"fac_chr", ""}});
    line(v, "2024", "000003", "001", "ZZZ", 1, 40, "H", 40.0, 10.0, "2", {{"fac_imp", "706100000"}});
    header(v, "2025", "000001", "10/01/2025", "000101", {{"fac_rep", "R01"}, {"fac_chr", "H01"}});
    line(v, "2025", "000001", "001", "A100", -1, 100, "H", -100.0, 60.0, "2");
    // Outside the period: the day before and the day after.
    header(v, "2023", "000060", "31/12/2023", "000101");
    line(v, "2023", "000060", "001", "A100", 1, 100, "H", 100.0, 60.0, "2");
    header(v, "2025", "000009", "01/02/2025", "000101");
    line(v, "2025", "000009", "001", "A100", 1, 100, "H", 100.0, 60.0, "2");

    db::Database h = inst.open("histofac.mdb");
    header(h, "2023", "000040", "02/01/2024", "000103", {{"fac_rep", "R01"}});
    line(h, "2023", "000040", "001", "B200", 1, 50, "H", 50.0, QVariant(), "2");
}

// Invoices in bulk, five lines each: the headers of 2024 and 2025 and their lines, as the line
// entry writes them (a placeholder "000", then the lines), in one statement per table, numbered
// from 200000 in each year.
inline void bulk_invoices(const db::Database& v, int invoices) {
    const QString numbers = QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM k WHERE n < %1) ")
                                .arg(invoices - 1);
    db::in_transaction(v, [&] {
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

// The most pages a rebuild may read from the invoice file under one lock: a save at another
// desk waits for such a read to end, so each is a short piece of a few thousand lines (about
// a hundred pages), never a piece of tens of thousands.
inline constexpr int kMostPagesUnderOneLock = 300;

// A rebuild of every invoice of the company's data folder, kind 1.
inline statistics::BuildRequest whole_period(const QString& company) {
    statistics::BuildRequest r;
    r.company = company;
    r.kind = QStringLiteral("1");
    r.deb = QStringLiteral("20000101");
    r.fin = QStringLiteral("20991231");
    r.dataFolder = gv().chemin_data;
    return r;
}

}  // namespace kv::test::stat
