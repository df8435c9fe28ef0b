#include "bench/generate.h"

#include "data/schema.h"
#include "platform/db/db.h"

#include <QHash>
#include <stdexcept>

namespace kv::bench {
namespace {

// A value that fits the field: the explicit one when given, else a short text or a number.
QVariant filler(const db::FieldDef& f, int n) {
    switch (f.type) {
    case db::FieldType::Text: {
        QString t = QStringLiteral("%1%2").arg(f.name.left(3).toUpper()).arg(n % 1000);
        if (f.size > 0) t = t.left(f.size);
        return t;
    }
    case db::FieldType::Memo: return QString();
    case db::FieldType::Boolean: return 0;
    default: return n % 100;
    }
}

// Inserts count rows into the table as the registry declares it: the values of make(i) by
// field name, the other fields filled. One transaction, one statement prepared once.
template <typename Make>
void insert_rows(const db::Database& d, const QString& file, const QString& table, int count, Make make) {
    const db::TableDef* def = data::registry().table(file, table);
    if (!def) throw std::runtime_error("table absente du registre");
    QStringList names, marks;
    for (const db::FieldDef& f : def->fields) {
        names << f.name;
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    db::in_transaction(d, [&] {
        for (int i = 0; i < count; ++i) {
            const QHash<QString, QVariant> given = make(i);
            QVariantList values;
            values.reserve(names.size());
            for (const db::FieldDef& f : def->fields) values << given.value(f.name, filler(f, i));
            d.execute(sql, values);
        }
    });
}

QString code(const char* prefix, int n, int width) {
    return QLatin1String(prefix) + QString::number(n).rightJustified(width, QLatin1Char('0'));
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

    insert_rows(d, file, QStringLiteral("strfournis"), size.suppliers, [](int i) {
        return QHash<QString, QVariant>{{QStringLiteral("fou_cod"), code("F", i, 5)},
                                        {QStringLiteral("fou_nom"), QStringLiteral("FOURNISSEUR %1").arg(i)}};
    });
    insert_rows(d, file, QStringLiteral("strarticle"), size.articles, [&](int i) {
        return QHash<QString, QVariant>{{QStringLiteral("art_ref"), code("ART", i, 6)},
                                        {QStringLiteral("art_li1"), QStringLiteral("ARTICLE %1").arg(i)},
                                        {QStringLiteral("art_fou"), code("F", i % size.suppliers, 5)}};
    });
    // The depots are clients; the first ones of the file.
    insert_rows(d, file, QStringLiteral("strclient"), size.clients, [&](int i) {
        return QHash<QString, QVariant>{{QStringLiteral("clt_cod"), code("C", i, 5)},
                                        {QStringLiteral("clt_nom"), QStringLiteral("CLIENT %1").arg(i)}};
    });
    const int perLot = size.units / size.lots;
    insert_rows(d, file, QStringLiteral("strsuivilot"), size.lots, [&](int i) {
        return QHash<QString, QVariant>{{QStringLiteral("suivi_ref"), code("ART", i % size.articles, 6)},
                                        {QStringLiteral("suivi_lot"), code("LOT", i, 5)},
                                        {QStringLiteral("suivi_qte"), perLot}};
    });
    insert_rows(d, file, QStringLiteral("strproduit"), size.units, [&](int i) {
        const int lot = i / perLot;
        return QHash<QString, QVariant>{
            {QStringLiteral("imm_art"), unit_number(i)},
            {QStringLiteral("pro_ann"), QStringLiteral("20")},
            {QStringLiteral("ref_art"), code("ART", lot % size.articles, 6)},
            {QStringLiteral("lot_art"), code("LOT", lot, 5)},
            {QStringLiteral("num_dep"), QString::number(i % size.depots + 1).rightJustified(3, QLatin1Char('0'))},
            {QStringLiteral("clt_dep"), code("C", i % size.depots, 5)},
            {QStringLiteral("tes_vte"), i % 3 == 0 ? QStringLiteral("O") : QStringLiteral("N")},
            {QStringLiteral("fou_imm"), QStringLiteral("FI%1").arg(i)},
            {QStringLiteral("fou_ref"), QStringLiteral("FR%1").arg(i % 700)},
            {QStringLiteral("etat_chrono"), QStringLiteral("01")},
            {QStringLiteral("etat_num"), QStringLiteral("01")}};
    });
    d.close();
    return paths;
}

}  // namespace kv::bench
