#include "bench/generate.h"

#include "data/schema.h"
#include "platform/db/db.h"

#include "data/zone_files.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <stdexcept>

namespace kv::bench {
namespace {

// The SQL value of a field not given: a short text or a number made from the row number i, as
// the declaration allows.
QString filler(const db::FieldDef& f) {
    switch (f.type) {
    case db::FieldType::Text: {
        const QString t = QLatin1Char('\'') + f.name.left(3).toUpper() + QStringLiteral("' || (i % 1000)");
        return f.size > 0 ? QStringLiteral("substr(%1, 1, %2)").arg(t).arg(f.size) : t;
    }
    case db::FieldType::Memo: return QStringLiteral("''");
    case db::FieldType::Boolean: return QStringLiteral("0");
    default: return QStringLiteral("i % 100");
    }
}

// Inserts count rows into the table as the registry declares it, in one statement: each
// field given by its SQL expression of the row number i (0 to count - 1), the others filled.
void insert_rows(const db::Database& d, const QString& file, const QString& table, int count,
                 const QHash<QString, QString>& given, const QString& where = QString()) {
    const db::TableDef* def = data::registry().table(file, table);
    if (!def) throw std::runtime_error("table absente du registre");
    QStringList names, values;
    for (const db::FieldDef& f : def->fields) {
        names << f.name;
        values << given.value(f.name, filler(f));
    }
    d.execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < ?) "
                             "INSERT INTO %1 (%2) SELECT %3 FROM k WHERE %4")
                  .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                       where.isEmpty() ? QStringLiteral("1") : where),
              {count});
}

}  // namespace

QString unit_number(int n) { return QString::number(10000000 + n * 3); }

data::InstallationPaths generate_company(const QString& folder, const CompanySize& size) {
    data::CompanyOptions company;
    company.code = QStringLiteral("QX");
    company.name = QStringLiteral("DISTRIBUTEUR MESURE");
    const data::InstallationPaths paths = data::create_installation(folder, company);
    const QString file = QStringLiteral("mondrel.mdb");
    db::Database d = db::Database::open(paths.data + file);

    const QString perLot = QString::number(size.units / size.lots);
    const QString articles = QString::number(size.articles);
    db::in_transaction(d, [&] {
        insert_rows(d, file, QStringLiteral("strfournis"), size.suppliers,
                    {{QStringLiteral("fou_cod"), QStringLiteral("printf('F%05d', i)")},
                     {QStringLiteral("fou_nom"), QStringLiteral("'FOURNISSEUR ' || i")}});
        insert_rows(d, file, QStringLiteral("strarticle"), size.articles,
                    {{QStringLiteral("art_ref"), QStringLiteral("printf('ART%06d', i)")},
                     {QStringLiteral("art_li1"), QStringLiteral("'ARTICLE ' || i")},
                     {QStringLiteral("art_fou"), QStringLiteral("printf('F%05d', i % %1)").arg(size.suppliers)}});
        // The depots are clients; the first ones of the file.
        insert_rows(d, file, QStringLiteral("strclient"), size.clients,
                    {{QStringLiteral("clt_cod"), QStringLiteral("printf('C%05d', i)")},
                     {QStringLiteral("clt_nom"), QStringLiteral("'CLIENT ' || i")}});
        insert_rows(d, file, QStringLiteral("strsuivilot"), size.lots,
                    {{QStringLiteral("suivi_ref"), QStringLiteral("printf('ART%06d', i % %1)").arg(articles)},
                     {QStringLiteral("suivi_lot"), QStringLiteral("printf('LOT%05d', i)")},
                     {QStringLiteral("suivi_qte"), perLot}});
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
    d.close();
    return paths;
}

// ---- units spread over the product files ----------------------------------------------------

QString zone_client_depot(const ZoneSpread& spread, int z, int j) {
    switch (j % 6) {
    case 0: return QString();
    case 1: return QStringLiteral("000");
    case 2: return QStringLiteral("001");
    default: return QString::number(100 + z * spread.depotsPerZone + j % spread.depotsPerZone);
    }
}

void spread_zone_units(const QString& dataFolder, const ZoneSpread& spread) {
    const QString mainFile = QStringLiteral("mondrel.mdb");
    const db::Database m = db::Database::open(QDir(dataFolder).filePath(mainFile));
    const int zones = static_cast<int>(spread.zones.size());
    db::in_transaction(m, [&] {
        for (int z = 0; z < zones; ++z) {
            const QString zone = spread.zones.at(z);
            m.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('Z', ?, ?)"),
                      {zone, QStringLiteral("ZONE ") + zone});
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
    const QString depot = QStringLiteral("CASE WHEN i % 100 BETWEEN 20 AND 29 THEN (CASE WHEN i % 2 = 0 THEN '001' ELSE "
                                         "'002' END) ELSE CAST(100 + %1 * %2 + (i / %3) % %2 AS TEXT) END")
                              .arg(zoneOf)
                              .arg(spread.depotsPerZone)
                              .arg(zones);
    const QHash<QString, QString> unit{
        {QStringLiteral("imm_art"), QStringLiteral("CAST(20000000 + i AS TEXT)")},
        {QStringLiteral("pro_ann"), QStringLiteral("'20'")},
        {QStringLiteral("ref_art"), QStringLiteral("printf('ART%06d', (i / 7) % 5000)")},
        {QStringLiteral("lot_art"), QStringLiteral("printf('LOT%05d', (i / 100) % 500)")},
        {QStringLiteral("num_dep"), depot},
        {QStringLiteral("tes_vte"), QStringLiteral("CASE WHEN i % 100 < 20 THEN 'O' ELSE 'N' END")},
        {QStringLiteral("fou_imm"), QStringLiteral("'FI' || i")},
        {QStringLiteral("etat_chrono"), QStringLiteral("'01'")},
        {QStringLiteral("etat_num"), QStringLiteral("'01'")}};
    const auto fill = [&](const QString& path, const QString& registryFile, const QString& where) {
        const db::Database d = db::Database::open(path);
        db::in_transaction(d, [&] { insert_rows(d, registryFile, QStringLiteral("strproduit"), spread.units, unit, where); });
    };
    fill(QDir(dataFolder).filePath(mainFile), mainFile,
         QStringLiteral("(i % 100 BETWEEN 20 AND 27) OR i % 100 = 29 OR i % 100 BETWEEN 30 AND 31"));
    const QString zoneFile = QStringLiteral("produit_zone.mdb");
    for (int z = 0; z < zones; ++z) {
        const QString path = QDir(dataFolder).filePath(QStringLiteral("produit_%1.mdb").arg(spread.zones.at(z)));
        if (!QFileInfo::exists(path)) data::create_database(path, *data::registry().database(zoneFile)).close();
        const int previous = (z + zones - 1) % zones;
        fill(path, zoneFile,
             QStringLiteral("(%1 = %2 AND (i % 100 = 28 OR i % 100 BETWEEN 33 AND 99)) OR (%1 = %3 AND i % 100 = 32)")
                 .arg(zoneOf)
                 .arg(z)
                 .arg(previous));
    }
    const QString archive = data::archive_database_path(dataFolder);
    if (!QFileInfo::exists(archive))
        data::create_database(archive, *data::registry().database(QStringLiteral("historic.mdb"))).close();
    fill(archive, QStringLiteral("historic.mdb"), QStringLiteral("i % 100 < 20"));
}

}  // namespace kv::bench
