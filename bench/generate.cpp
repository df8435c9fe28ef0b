/*
 * Fills company databases with invented rows, each value computed from a row number, so that equal
 * sizes give equal rows. insert_rows does the bulk of the writing with one INSERT ... SELECT per
 * table; its callers supply SQL expressions for the columns that have to agree from one table to
 * another. generate_company writes the master tables, then the units, either in the main database
 * or spread over eight files. spread_zone_units adds zones, clients and units to an installation
 * that exists, with a depot numbering of its own. generate_invoices comes after the clients and
 * articles, which it counts, and can reuse a ledger made earlier in the process.
 */
#include "bench/generate.h"

#include "master/artges_trac.h"

#include "data/schema.h"
#include "platform/db/db.h"

#include "data/zone_files.h"

#include <QDir>
#include <QFileInfo>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <exception>
#include <stdexcept>

namespace kv::bench {
namespace {

// The SQL value of a field not given: a short text or a number made from the row number i, as
// the declaration allows.
QString filler(const db::FieldDef& f, bool zeroNumbers) {
    switch (f.type) {
    case db::FieldType::Text: {
        // For a text field fou_nom this gives 'FOU' || (i % 1000), so row 1234 holds FOU234. With
        // a declared size of 5, substr cuts it to FOU23. Such values repeat, at the latest after
        // 1000 rows, so a field that must be unique has to be given by the caller.
        const QString t = QLatin1Char('\'') + f.name.left(3).toUpper() + QStringLiteral("' || (i % 1000)");
        return f.size > 0 ? QStringLiteral("substr(%1, 1, %2)").arg(t).arg(f.size) : t;
    }
    case db::FieldType::Memo: return QStringLiteral("''");
    case db::FieldType::Boolean: return QStringLiteral("0");
    default: return zeroNumbers ? QStringLiteral("0") : QStringLiteral("i % 100");
    }
}

}  // namespace

// Writes the rows 0 to count - 1 of a counter i, each column being an SQL expression in i: the one
// in `given`, or else the filler. `file` is the name of a file in the registry, not a path, so a
// zone file is described by produit_zone.mdb. `only` is an SQL condition on i that keeps part of
// the rows. The count must be at least 1, because the counter yields row 0 before any test.
void insert_rows(const db::Database& d, const QString& file, const QString& table, int count,
                 const QHash<QString, QString>& given, const QString& only, bool zeroNumbers, bool indexesAfter) {
    // An unknown table stops here, before an index is dropped or a row written.
    const db::TableDef* def = data::registry().table(file, table);
    if (!def) throw std::runtime_error("table absente du registre");
    QStringList names, values;
    for (const db::FieldDef& f : def->fields) {
        names << f.name;
        // The columns come from the declaration, so a key of `given` that names no field of the
        // table is ignored without a word.
        values << given.value(f.name, filler(f, zeroNumbers));
    }
    // Asked for: the table's indexes made again after the rows, each by one sort, rather than
    // grown a row at a time (the same indexes, the same rows).
    QStringList indexes, dropped;
    if (indexesAfter) {
        // The indexes SQLite makes by itself for UNIQUE or PRIMARY KEY have a null sql and cannot
        // be dropped, hence the condition. The order by rowid lets the others be made again in the
        // order they had.
        d.forEachRow(QStringLiteral("select name, sql from sqlite_master where type = 'index' and tbl_name = ? and sql is "
                                    "not null order by rowid"),
                     {table}, [&](const QStringList&, const QVariantList& v) {
                         dropped << v.value(0).toString();
                         indexes << v.value(1).toString();
                     });
        // Done after the select has ended, since SQLite refuses to drop an index while a statement
        // is still reading. The callers here run inside a transaction, so a failure before the
        // indexes are back undoes the drops too.
        for (const QString& name : dropped) d.execute(QStringLiteral("DROP INDEX \"%1\"").arg(name));
    }
    // The four texts go to a single arg() call, which fills the markers in one pass. This matters
    // because the values contain printf formats: with chained calls, the %02 of a '%02d' already
    // inserted would be taken for a marker and replaced.
    d.execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < ?) "
                             "INSERT INTO %1 (%2) SELECT %3 FROM k%4")
                  .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                       only.isEmpty() ? QString() : QStringLiteral(" WHERE ") + only),
              {count});
    for (const QString& index : indexes) d.execute(index);
}

namespace {

// One SQL expression per zone index (0 to 5) of a row: CASE over `index`.
QString zone_case(const QString& index) {
    // The CASE has no ELSE, so an index beyond the zones gives NULL. The index is any SQL
    // expression: 'i' gives one row per zone, 'i % 6' deals the rows out in turn.
    QString sql = QStringLiteral("CASE %1").arg(index);
    for (int z = 0; z < static_cast<int>(master::trac::trace_zones().size()); ++z) sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(z).arg(master::trac::trace_zones()[z]);
    return sql + QStringLiteral(" END");
}

// The units of a spread company: the unit i lies in the file of i % 8 (0 the main database,
// 1 to 6 the zones, 7 the archive); a zone file's units lie in its zone's depots.
void spread_units(const data::InstallationPaths& paths, const CompanySize& size) {
    // Rounded down to a multiple of 6 so that the zones have equally many depots: 100 becomes 96.
    // At least 6 are needed, or the remainders below would be taken by zero.
    const int depots = size.depots / 6 * 6;
    const QString perLot = QString::number(size.units / size.lots);
    const QString lot = QStringLiteral("(i / %1)").arg(perLot);
    // Depot d belongs to zone (d - 1) % 6, the rule generate_company follows for the clients. With
    // 12 depots, unit 13 has i % 8 = 5 and i / 8 = 1, hence depot 1 * 6 + 5 = 11, which is of zone
    // index 4, and file 5 is that zone's.
    const QString depot = QStringLiteral("(CASE WHEN i % 8 BETWEEN 1 AND 6 THEN ((i / 8) % %1) * 6 + i % 8 "
                                         "ELSE (i / 8) % %2 + 1 END)")
                              .arg(depots / 6)
                              .arg(depots);
    // The archive holds sold units only; in the other files one unit in three is sold.
    const QString sold = QStringLiteral("(i % 8 = 7 OR (i / 8) % 3 = 0)");
    // The article is lot / 10, as in the strsuivilot rows of generate_company, so a unit and its
    // lot name the same one. The client is the depot less one: depot 011 is that of C00010.
    // num_vte keeps the units of a sale in one file: among 256 consecutive units, the 32 with the
    // same i % 8 share a number, 000005 for unit 13 and 000013 for unit 269.
    const QHash<QString, QString> given = {
        {QStringLiteral("imm_art"), QStringLiteral("CAST(10000000 + i * 3 AS TEXT)")},
        {QStringLiteral("pro_ann"), QStringLiteral("'20'")},
        {QStringLiteral("ref_art"), QStringLiteral("printf('ART%06d', %1 / 10 % %2)").arg(lot).arg(size.articles)},
        {QStringLiteral("lot_art"), QStringLiteral("printf('LOT%05d', %1)").arg(lot)},
        {QStringLiteral("num_ste"), QStringLiteral("printf('S%05d', %1)").arg(lot)},
        {QStringLiteral("dat_per"), QStringLiteral("printf('%04d/%02d', 2026 + %1 / 12, %1 % 12 + 1)").arg(lot)},
        {QStringLiteral("num_dep"), QStringLiteral("printf('%03d', %1)").arg(depot)},
        {QStringLiteral("clt_dep"), QStringLiteral("printf('C%05d', %1 - 1)").arg(depot)},
        {QStringLiteral("tes_vte"),
         QStringLiteral("CASE WHEN %1 THEN 'O' WHEN (i / 8) % 3 = 1 THEN 'N' ELSE 'L' END").arg(sold)},
        {QStringLiteral("num_vte"), QStringLiteral("printf('%06d', (i / 256) * 8 + i % 8)")},
        {QStringLiteral("reg_pat"), QStringLiteral("CASE WHEN %1 THEN printf('PAT%07d', i / 2) ELSE '' END").arg(sold)},
        {QStringLiteral("num_liv"), QStringLiteral("printf('BL%06d', i / 2000)")},
        {QStringLiteral("fou_imm"), QStringLiteral("'FI' || i")},
        {QStringLiteral("fou_ref"), QStringLiteral("'FR' || (i % 700)")},
        {QStringLiteral("etat_chrono"), QStringLiteral("'01'")},
        {QStringLiteral("etat_num"), QStringLiteral("'01'")}};
    // Each file runs through the whole count and keeps its own remainder of i % 8. A unit thus has
    // the same values wherever it is written, and lies in one file only.
    const auto fill = [&](const QString& path, const QString& declared, int part) {
        db::Database d = db::Database::open(path);
        db::in_transaction(d, [&] {
            insert_rows(d, declared, QStringLiteral("strproduit"), size.units, given,
                        QStringLiteral("i % 8 = %1").arg(part));
        });
        d.close();
    };
    fill(paths.data + QStringLiteral("mondrel.mdb"), QStringLiteral("mondrel.mdb"), 0);
    const data::DatabaseSchema& zoneFile = *data::registry().database(QStringLiteral("produit_zone.mdb"));
    // Remainder 0 is the main database's, so zone z takes z + 1. This matches the depot formula,
    // which counts the zones from 1 to 6 as well.
    for (int z = 0; z < static_cast<int>(master::trac::trace_zones().size()); ++z) {
        const QString path = paths.data + QStringLiteral("produit_%1.mdb").arg(master::trac::trace_zones()[z]);
        data::create_database(path, zoneFile).close();
        fill(path, QStringLiteral("produit_zone.mdb"), z + 1);
    }
    fill(paths.data + QStringLiteral("historic.mdb"), QStringLiteral("historic.mdb"), 7);
}

}  // namespace

// Must follow the imm_art expression of generate_company and spread_units: unit 5 is 10000015. The
// step of 3 leaves gaps, so 10000016 belongs to no unit. Eight digits suffice below 30 million
// units. The units of spread_zone_units are numbered otherwise.
QString unit_number(int n) { return QString::number(10000000 + n * 3); }

// Inserts without looking at what the table holds; generate_company calls it only when strparfac
// is empty.
void add_vat_codes(const db::Database& mondrel) {
    const db::Statement code =
        mondrel.prepare(QStringLiteral("insert into strparfac (par1_cde, par1_tx, par1_cpt) values (?, ?, ?)"));
    code.execute({QStringLiteral("1"), 5.5, QStringLiteral("445712")});
    code.execute({QStringLiteral("2"), 20.0, QStringLiteral("445710")});
    code.execute({QStringLiteral("3"), 10.0, QStringLiteral("445713")});
}


// Writes the master rows in a single transaction on the main database. The codes are all built
// from row numbers starting at 0 (F00000, ART000000, C00000, LOT00000), and a reference to another
// table is a remainder by that table's size, so it falls on a row that exists.
data::InstallationPaths generate_company(const QString& folder, const CompanySize& size) {
    data::CompanyOptions company;
    company.code = QStringLiteral("QX");
    company.name = QStringLiteral("DISTRIBUTEUR MESURE");
    const data::InstallationPaths paths = data::create_installation(folder, company);
    const QString file = QStringLiteral("mondrel.mdb");
    db::Database d = db::Database::open(paths.data + file);

    // Whole division: the units should be a multiple of the lots and no fewer than them. With 105
    // units in 10 lots, perLot is 10 and units 100 to 104 would name LOT00010, which strsuivilot
    // does not have.
    const QString perLot = QString::number(size.units / size.lots);
    const QString articles = QString::number(size.articles);
    db::in_transaction(d, [&] {
        insert_rows(d, file, QStringLiteral("strfournis"), size.suppliers,
                    {{QStringLiteral("fou_cod"), QStringLiteral("printf('F%05d', i)")},
                     {QStringLiteral("fou_nom"), QStringLiteral("'FOURNISSEUR ' || i")}});
        // The manufacturer whose catalogue the company takes in (its supplier fixed by the
        // catalogue's integration), and the company's VAT codes.
        d.execute(QStringLiteral("insert into strfournis (fou_cod, fou_nom) values ('000041', 'DEPUY FRANCE SAS')"));
        if (d.scalar(QStringLiteral("select count(*) from strparfac")).toInt() == 0) add_vat_codes(d);
        insert_rows(d, file, QStringLiteral("strarticle"), size.articles,
                    {{QStringLiteral("art_ref"), QStringLiteral("printf('ART%06d', i)")},
                     {QStringLiteral("art_li1"), QStringLiteral("'ARTICLE ' || i")},
                     {QStringLiteral("art_fou"), QStringLiteral("printf('F%05d', i % %1)").arg(size.suppliers)}});
        // The depots are clients; the first ones of the file.
        QHash<QString, QString> clients = {{QStringLiteral("clt_cod"), QStringLiteral("printf('C%05d', i)")},
                                           {QStringLiteral("clt_nom"), QStringLiteral("'CLIENT ' || i")}};
        if (size.spread) {
            // The clients of a zone by hundreds, the depots the first clients', each with its label.
            const int depots = size.depots / 6 * 6;
            // Client i is of zone i % 6 and, among the first ones, has depot i + 1: client 10 has
            // depot 011 and zone index 4. spread_units counts on this same relation to place the
            // units.
            clients.insert(QStringLiteral("clt_zone"), zone_case(QStringLiteral("i % 6")));
            clients.insert(QStringLiteral("clt_dep"),
                           QStringLiteral("CASE WHEN i < %1 THEN printf('%03d', i + 1) ELSE '' END").arg(depots));
            insert_rows(d, file, QStringLiteral("strparam"), depots,
                        {{QStringLiteral("cod_par"), QStringLiteral("'D'")},
                         {QStringLiteral("num_par"), QStringLiteral("printf('%03d', i + 1)")},
                         {QStringLiteral("lib_par"), QStringLiteral("'DEPOT ' || (i + 1)")}});
            // Here i itself is the zone's index, so the row count must be the number of zones for
            // each to appear once.
            insert_rows(d, file, QStringLiteral("strparam"), static_cast<int>(master::trac::trace_zones().size()),
                        {{QStringLiteral("cod_par"), QStringLiteral("'Z'")},
                         {QStringLiteral("num_par"), zone_case(QStringLiteral("i"))},
                         {QStringLiteral("lib_par"), QStringLiteral("'ZONE ' || ") + zone_case(QStringLiteral("i"))}});
        } else {
            // Every company holds its own stock in depot 001, which the stock files name.
            insert_rows(d, file, QStringLiteral("strparam"), 1,
                        {{QStringLiteral("cod_par"), QStringLiteral("'D'")},
                         {QStringLiteral("num_par"), QStringLiteral("'001'")},
                         {QStringLiteral("lib_par"), QStringLiteral("'STOCK PRINCIPAL'")}});
        }
        // Comes after the branch above, which adds the zone and depot columns to `clients` for a
        // spread company.
        insert_rows(d, file, QStringLiteral("strclient"), size.clients, clients);
        // Lot i has article i % articles, or i / 10 % articles when spread, in step with the
        // ref_art of the units in either layout. suivi_qte is the number of units that bear the
        // lot.
        insert_rows(d, file, QStringLiteral("strsuivilot"), size.lots,
                    {{QStringLiteral("suivi_ref"),
                      QStringLiteral("printf('ART%06d', i %1 % %2)").arg(size.spread ? "/ 10" : "", articles)},
                     {QStringLiteral("suivi_lot"), QStringLiteral("printf('LOT%05d', i)")},
                     {QStringLiteral("suivi_qte"), perLot}});
        // Leaves the lambda, not generate_company: the transaction ends normally and the units are
        // written by spread_units further down.
        if (size.spread) return;
        // Consecutive units share a lot and go round the depots in turn. With 10 units per lot and
        // 4 depots, unit 25 is of LOT00002, in depot 002, under client C00001.
        insert_rows(d, file, QStringLiteral("strproduit"), size.units,
                    {{QStringLiteral("imm_art"), QStringLiteral("CAST(10000000 + i * 3 AS TEXT)")},
                     {QStringLiteral("pro_ann"), QStringLiteral("'20'")},
                     {QStringLiteral("ref_art"), QStringLiteral("printf('ART%06d', (i / %1) % %2)").arg(perLot, articles)},
                     {QStringLiteral("lot_art"), QStringLiteral("printf('LOT%05d', i / %1)").arg(perLot)},
                     {QStringLiteral("num_dep"), QStringLiteral("printf('%03d', i % %1 + 1)").arg(size.depots)},
                     {QStringLiteral("clt_dep"), QStringLiteral("printf('C%05d', i % %1)").arg(size.depots)},
                     {QStringLiteral("tes_vte"), QStringLiteral("CASE WHEN i % 3 = 0 THEN 'O' ELSE 'N' END")},
                     {QStringLiteral("fou_imm"), QStringLiteral("'FI' || i")},
                     {QStringLiteral("fou_ref"), QStringLiteral("'FR' || (i % 700)")},
                     {QStringLiteral("etat_chrono"), QStringLiteral("'01'")},
                     {QStringLiteral("etat_num"), QStringLiteral("'01'")}});
    });
    // Closed before spread_units opens the same file through its own connection.
    d.close();
    if (size.spread) spread_units(paths, size);
    return paths;
}

// ---- units spread over the product files ----------------------------------------------------

QString zone_client_depot(const ZoneSpread& spread, int z, int j) {
    // Gives clients of every kind in turn: no depot, '000', '001', then three with a depot of
    // their zone. With 10 depots per zone, client 9 of zone 1 has 9 % 6 = 3 and so depot 100 + 10
    // + 9 = 119. The numbering from 100 must stay that of the units in spread_zone_units.
    switch (j % 6) {
    case 0: return QString();
    case 1: return QStringLiteral("000");
    case 2: return QStringLiteral("001");
    default: return QString::number(100 + z * spread.depotsPerZone + j % spread.depotsPerZone);
    }
}

// Expects an installation in dataFolder and adds to it the zones, their clients and the units, but
// no article or lot rows. There must be at least one zone and one depot per zone, as both serve as
// divisors.
void spread_zone_units(const QString& dataFolder, const ZoneSpread& spread) {
    const QString mainFile = QStringLiteral("mondrel.mdb");
    const db::Database m = db::Database::open(QDir(dataFolder).filePath(mainFile));
    const int zones = static_cast<int>(spread.zones.size());
    db::in_transaction(m, [&] {
        for (int z = 0; z < zones; ++z) {
            const QString zone = spread.zones.at(z);
            m.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('Z', ?, ?)"),
                      {zone, QStringLiteral("ZONE ") + zone});
            // The code joins the zone's index and the client's rank on four digits: client 9 of
            // zone 1 is Z10009.
            for (int j = 0; j < spread.clientsPerZone; ++j)
                m.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_dep, clt_zone) values (?, ?, ?, ?)"),
                          {QStringLiteral("Z%1%2").arg(z).arg(j, 4, 10, QLatin1Char('0')), QStringLiteral("CLIENT ") + zone,
                           zone_client_depot(spread, z, j), zone});
        }
    });
    // The unit i: its zone z = i % zones, its depot one of the zone's depots; by i % 100, 0-19
    // sold and archived, 20-29 in the main depots (28 of them left in the zone's database),
    // 30-31 left in the main database, 32 in the next zone's database, the others at home.
    const QString zoneOf = QStringLiteral("(i % %1)").arg(zones);
    // The depot uses i / zones, not i, so that the choice of depot is independent of the zone.
    // With 6 zones of 10 depots, unit 135 is of zone 3, and 135 / 6 = 22 gives rank 2, hence depot
    // 100 + 30 + 2 = 132.
    const QString depot = QStringLiteral("CASE WHEN i % 100 BETWEEN 20 AND 29 THEN (CASE WHEN i % 2 = 0 THEN '001' ELSE "
                                         "'002' END) ELSE CAST(100 + %1 * %2 + (i / %3) % %2 AS TEXT) END")
                              .arg(zoneOf)
                              .arg(spread.depotsPerZone)
                              .arg(zones);
    // Each tri_ field is the date of its dat_ field written year first, from the same terms, so
    // that text order is date order; change both together. Unit 45 has dat_dlv 06/02/2020 and
    // tri_dlv 20200206. The days stop at 28 at most, which makes every date valid in February too.
    const QHash<QString, QString> unit{
        {QStringLiteral("imm_art"), QStringLiteral("CAST(20000000 + i AS TEXT)")},
        {QStringLiteral("pro_ann"), QStringLiteral("'20'")},
        {QStringLiteral("ref_art"), QStringLiteral("printf('ART%06d', (i / 7) % 5000)")},
        {QStringLiteral("lot_art"), QStringLiteral("printf('LOT%05d', (i / 100) % 500)")},
        {QStringLiteral("num_dep"), depot},
        {QStringLiteral("tes_vte"), QStringLiteral("CASE WHEN i % 100 < 20 THEN 'O' ELSE 'N' END")},
        {QStringLiteral("fou_imm"), QStringLiteral("'FI' || i")},
        // Ordered from one of 300 suppliers, delivered over five years (the delivery index).
        {QStringLiteral("fou_cde"), QStringLiteral("printf('F%05d', i % 300)")},
        {QStringLiteral("num_cde"), QStringLiteral("printf('C%06d', i / 40)")},
        {QStringLiteral("dat_cde"), QStringLiteral("printf('01/%02d/%d', 1 + i / 31 % 12, 2020 + i % 5)")},
        {QStringLiteral("tri_cde"), QStringLiteral("printf('%d%02d01', 2020 + i % 5, 1 + i / 31 % 12)")},
        {QStringLiteral("dat_dlv"), QStringLiteral("printf('%02d/%02d/%d', 1 + i % 20, 1 + i / 31 % 12, 2020 + i % 5)")},
        {QStringLiteral("tri_dlv"), QStringLiteral("printf('%d%02d%02d', 2020 + i % 5, 1 + i / 31 % 12, 1 + i % 20)")},
        {QStringLiteral("dat_liv"), QStringLiteral("printf('%02d/%02d/%d', 1 + i % 28, 1 + i / 31 % 12, 2020 + i % 5)")},
        {QStringLiteral("tri_liv"), QStringLiteral("printf('%d%02d%02d', 2020 + i % 5, 1 + i / 31 % 12, 1 + i % 28)")},
        {QStringLiteral("etat_chrono"), QStringLiteral("'01'")},
        {QStringLiteral("etat_num"), QStringLiteral("'01'")}};
    // Every file is given the full count with the same expressions, and `where` alone decides
    // which units it keeps. The conditions passed below must not overlap, or a unit would lie in
    // two files.
    const auto fill = [&](const QString& path, const QString& registryFile, const QString& where) {
        const db::Database d = db::Database::open(path);
        db::in_transaction(d, [&] { insert_rows(d, registryFile, QStringLiteral("strproduit"), spread.units, unit, where); });
    };
    // Eleven units in a hundred: 20 to 27 and 29 to 31. The archive takes 20 and the zone files
    // the other 69, so the shares add up to the whole.
    fill(QDir(dataFolder).filePath(mainFile), mainFile,
         QStringLiteral("(i % 100 BETWEEN 20 AND 27) OR i % 100 = 29 OR i % 100 BETWEEN 30 AND 31"));
    const QString zoneFile = QStringLiteral("produit_zone.mdb");
    for (int z = 0; z < zones; ++z) {
        const QString path = QDir(dataFolder).filePath(QStringLiteral("produit_%1.mdb").arg(spread.zones.at(z)));
        if (!QFileInfo::exists(path)) data::create_database(path, *data::registry().database(zoneFile)).close();
        // The zone before z, going round; adding `zones` first keeps the remainder from being
        // negative when z is 0. Unit 132, of zone 0 among 6, thus goes to the file of zone 1 while
        // its depot is still one of zone 0. With a single zone, it stays at home.
        const int previous = (z + zones - 1) % zones;
        fill(path, zoneFile,
             QStringLiteral("(%1 = %2 AND (i % 100 = 28 OR i % 100 BETWEEN 33 AND 99)) OR (%1 = %3 AND i % 100 = 32)")
                 .arg(zoneOf)
                 .arg(z)
                 .arg(previous));
    }
    // An archive already present is added to, not replaced.
    const QString archive = data::archive_database_path(dataFolder);
    if (!QFileInfo::exists(archive))
        data::create_database(archive, *data::registry().database(QStringLiteral("historic.mdb"))).close();
    fill(archive, QStringLiteral("historic.mdb"), QStringLiteral("i % 100 < 20"));
}

// Holds what create_installation makes and what spread_zone_units adds, nothing of
// generate_company's suppliers, articles or lots.
data::InstallationPaths zone_spread_company(const QString& folder, const QString& name, const ZoneSpread& spread) {
    data::CompanyOptions company;
    company.name = name;
    const data::InstallationPaths paths = data::create_installation(folder, company);
    spread_zone_units(paths.data, spread);
    return paths;
}

namespace {

// The sales ledgers made in this process, by what makes their rows (the counts of clients and
// articles, the history's shape): a second company of the same counts takes a copy of the file
// instead of writing the same rows again. Kept until the process ends.
QTemporaryDir& ledger_store() {
    // Made at the first call; QTemporaryDir deletes the folder and the copies in it when it is
    // destroyed at the end of the process.
    static QTemporaryDir store;
    return store;
}
QHash<QString, QString>& ledgers() {
    // From the key built in generate_invoices to the path of the kept copy in ledger_store().
    static QHash<QString, QString> made;
    return made;
}

}  // namespace

// Writes the headers and lines of h.invoices invoices in vente.mdb, in three successive groups:
// the old ones already 'T', those to transfer, and the later ones. The client and article counts
// are read from the main database, so both tables must be filled beforehand.
void generate_invoices(const data::InstallationPaths& paths, const InvoiceHistory& h) {
    const db::Database m = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"), db::OpenMode::ReadOnly);
    const int clients = m.scalar(QStringLiteral("select count(*) from strclient")).toInt();
    const int articles = m.scalar(QStringLiteral("select count(*) from strarticle")).toInt();
    const QString ventePath = paths.data + QStringLiteral("vente.mdb");
    // Must contain everything the rows depend on: a new setting left out of it would let a ledger
    // of another shape be copied in. The hyphens keep 1 and 23 apart from 12 and 3.
    const QString key = QStringLiteral("%1-%2-%3-%4-%5-%6-%7-%8")
                            .arg(clients)
                            .arg(articles)
                            .arg(h.invoices)
                            .arg(h.lines)
                            .arg(h.firstYear)
                            .arg(h.years)
                            .arg(h.toTransfer)
                            .arg(h.later);
    // Only over the empty ledger an installation starts with: the rows are then the same.
    const bool fresh = [&] {
        // Opened inside the lambda so that the connection is closed before the file is removed or
        // replaced.
        const db::Database v = db::Database::open(ventePath, db::OpenMode::ReadOnly);
        return v.scalar(QStringLiteral("select (select count(*) from strface) + (select count(*) from strfacl)")).toInt() == 0;
    }();
    // The empty file is removed first because QFile::copy does not overwrite. The tests run in
    // this order, so nothing is removed unless a copy is known.
    if (fresh && ledgers().contains(key) && QFile::remove(ventePath) && QFile::copy(ledgers().value(key), ventePath)) return;
    // Stores the finished ledger from its destructor, that is, when generate_invoices ends.
    struct Keep {
        bool fresh;
        QString key, path;
        ~Keep() {
            // Nothing is kept if the ledger was not empty at the start, since its rows would not
            // match the key, nor while an exception is unwinding, when the rows were not all
            // written.
            if (!fresh || std::uncaught_exceptions() > 0 || !ledger_store().isValid()) return;
            const QString copy = ledger_store().filePath(QStringLiteral("vente_%1.mdb").arg(ledgers().size()));
            if (QFile::copy(path, copy)) ledgers().insert(key, copy);
        }
    };
    // What remains after the two recent groups. Invoices are numbered in that order: old, to
    // transfer, later.
    const int old = h.invoices - h.toTransfer - h.later;
    // The year after the history: with firstYear 2020 and 5 years, the old invoices run from 2020
    // to 2024, those to transfer over the first quarter of 2025 and the later ones over April
    // 2025.
    const int last = h.firstYear + h.years;
    const QDate first(h.firstYear, 1, 1), quarter(last, 1, 1), april(last, 4, 1);
    // The ISO date of the invoice n (an SQL expression of the row number).
    const auto date = [&](const QString& n) {
        // Within a group the dates rise with n, evenly. For 1000 old invoices over 1827 days,
        // invoice 500 falls 913 days after the start, and invoice 999 after 1825, still inside the
        // period. The product comes before the whole division, which would otherwise give 0. The
        // std::max calls prevent a division by zero for an empty group.
        return QStringLiteral("(CASE WHEN %1 < %2 THEN date('%3', '+' || (%1 * %4 / %2) || ' days') "
                              "WHEN %1 < %5 THEN date('%6', '+' || ((%1 - %2) * %7 / %8) || ' days') "
                              "ELSE date('%9', '+' || ((%1 - %5) * 30 / %10) || ' days') END)")
            .arg(n)
            .arg(std::max(old, 1))
            .arg(first.toString(Qt::ISODate))
            .arg(first.daysTo(quarter))
            .arg(old + h.toTransfer)
            .arg(quarter.toString(Qt::ISODate))
            .arg(quarter.daysTo(april))
            .arg(std::max(h.toTransfer, 1))
            .arg(april.toString(Qt::ISODate))
            .arg(std::max(h.later, 1));
    };
    // The columns a header and its lines have in common, from one expression of the invoice's rank
    // n: 'i' for the headers, i / (lines + 1) for the lines. Both tables therefore agree on year,
    // number, client and state.
    const auto invoice = [&](const QString& n) {
        return QHash<QString, QString>{
            {QStringLiteral("fac_aa"), QStringLiteral("strftime('%Y', %1)").arg(date(n))},
            {QStringLiteral("fac_no"), QStringLiteral("printf('%06d', 100000 + %1)").arg(n)},
            {QStringLiteral("fac_clt"), QStringLiteral("printf('C%05d', %1 % %2)").arg(n).arg(std::max(clients, 1))},
            {QStringLiteral("fac_cpt"), QStringLiteral("CASE WHEN %1 < %2 THEN 'T' ELSE 'N' END").arg(n).arg(old)}};
    };
    // The lines 1 to `lines` of an invoice: ((n % 97) + l) * 10 + l / 4 each.
    const QString sum = QStringLiteral("(%1 * 10.0 * (n % 97) + %2)").arg(h.lines).arg(h.lines * (h.lines + 1) / 2 * 10.25);
    // Declared before the connection v, so destroyed after it: the file is closed by the time it
    // is copied.
    const Keep keep{fresh, key, ventePath};
    const db::Database v = db::Database::open(ventePath);
    const QString file = QStringLiteral("vente.mdb");
    // Headers and lines are in one transaction, so a failure leaves neither without the other.
    db::in_transaction(v, [&] {
        QHash<QString, QString> head = invoice(QStringLiteral("i"));
        const QString datf = QStringLiteral("strftime('%d/%m/%Y', %1)").arg(date(QStringLiteral("i")));
        // The header's total in closed form, equal to the sum of its lines. With 4 lines, invoice
        // 2 has 4 * 10 * 2 + 102.5 = 182.5, and its lines are 30.25, 40.5, 50.75 and 61. A change
        // to `amount` below has to be carried into `sum`.
        const QString ht = QString(sum).replace(QStringLiteral("n %"), QStringLiteral("i %"));
        head.insert({{QStringLiteral("fac_lg"), QStringLiteral("'ENT'")},
                     {QStringLiteral("fac_nom"), QStringLiteral("'CLIENT ' || ") + head[QStringLiteral("fac_clt")]},
                     {QStringLiteral("fac_nom_edt"), QStringLiteral("'CLIENT ' || ") + head[QStringLiteral("fac_clt")]},
                     {QStringLiteral("fac_datf"), datf},
                     {QStringLiteral("fac_ech"), datf},
                     {QStringLiteral("tri_datf"), QStringLiteral("strftime('%Y%m%d', %1)").arg(date(QStringLiteral("i")))},
                     {QStringLiteral("fac_rep"), QStringLiteral("printf('%03d', i % 7)")},
                     {QStringLiteral("fac_rglt"), QStringLiteral("'01'")},
                     {QStringLiteral("fac_mon"), QStringLiteral("'EUR'")},
                     {QStringLiteral("fac_eur"), QStringLiteral("100000")},
                     {QStringLiteral("fac_ht"), ht},
                     {QStringLiteral("fac_tv1"), QStringLiteral("round(%1 * 0.2, 2)").arg(ht)},
                     {QStringLiteral("fac_ttc"), QStringLiteral("%1 + round(%1 * 0.2, 2)").arg(ht)}});
        // The last argument sets the number fields not given to 0, so that no filler amount
        // appears beside the computed ones.
        insert_rows(v, file, QStringLiteral("strface"), h.invoices, head, {}, true);
        // Each invoice's placeholder "000" and its lines.
        const QString n = QStringLiteral("(i / %1)").arg(h.lines + 1), l = QStringLiteral("(i % %1)").arg(h.lines + 1);
        const QString amount = QStringLiteral("CASE WHEN %1 = 0 THEN 0 ELSE ((%2 % 97) + %1) * 10.0 + %1 * 0.25 END").arg(l, n);
        QHash<QString, QString> line = invoice(n);
        line.insert({{QStringLiteral("fac_lg"), QStringLiteral("printf('%03d', %1)").arg(l)},
                     {QStringLiteral("fac_ref"),
                      QStringLiteral("CASE WHEN %1 = 0 THEN '' ELSE printf('ART%06d', (%2 * 7 + %1) % %3) END")
                          .arg(l, n)
                          .arg(std::max(articles, 1))},
                     {QStringLiteral("fac_li1"), QStringLiteral("'ARTICLE'")},
                     {QStringLiteral("fac_qte"), QStringLiteral("CASE WHEN %1 = 0 THEN 0 ELSE 1 END").arg(l)},
                     {QStringLiteral("fac_px"), amount},
                     {QStringLiteral("fac_pv"), amount},
                     {QStringLiteral("fac_ht"), amount},
                     {QStringLiteral("fac_pa"), QStringLiteral("(%1) / 2").arg(amount)},
                     {QStringLiteral("fac_tva"), QStringLiteral("'1'")},
                     {QStringLiteral("fac_tar"), QStringLiteral("'H'")}});
        // One row more than the lines of each invoice, for its '000'; the count must keep the same
        // lines + 1 as the expressions of n and l, or the last invoice would be cut short.
        insert_rows(v, file, QStringLiteral("strfacl"), h.invoices * (h.lines + 1), line, {}, true);
    });
}

}  // namespace kv::bench
