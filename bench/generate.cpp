#include "bench/generate.h"

#include "data/schema.h"
#include "platform/db/db.h"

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

}  // namespace

void insert_rows(const db::Database& d, const QString& file, const QString& table, int count,
                 const QHash<QString, QString>& given) {
    const db::TableDef* def = data::registry().table(file, table);
    if (!def) throw std::runtime_error("table absente du registre");
    QStringList names, values;
    for (const db::FieldDef& f : def->fields) {
        names << f.name;
        values << given.value(f.name, filler(f));
    }
    d.execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < ?) "
                             "INSERT INTO %1 (%2) SELECT %3 FROM k")
                  .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
              {count});
}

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

}  // namespace kv::bench
