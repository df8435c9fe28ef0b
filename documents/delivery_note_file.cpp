// Gathering delivery notes into the work table and writing the movement file.
#include "documents/delivery_note_file.h"

#include "data/csv.h"
#include "data/schema.h"
#include "data/text_file.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace kv::documents::delivery_note {
namespace {

// The company codes whose units carry the sterilisation index, depot family and confirmation.
bool carries_extra_fields(const QString& company) {
    return company == QLatin1String("QX") || company == QLatin1String("JV") || company == QLatin1String("JX") ||
           company == QLatin1String("CH");
}

QString value_text(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return data::csv::format_field(data::csv::Cell::number(v.toDouble()));
    return v.toString();
}

}  // namespace

QString note_number(const QString& typed) {
    bool ok = false;
    const qlonglong n = typed.trimmed().toLongLong(&ok);
    if (!ok || n < 0) return typed;
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

Gathering gather_note(const db::Database& bonliv, const db::Database& tripro, const QString& mondrelPath,
                      const QString& number, const QString& companyCode, bool alreadyGathered) {
    Gathering g;
    db::Recordset header = bonliv.openRecordset(
        QStringLiteral("select fac_mon from strface where fac_no = ? order by fac_lg, rowid"), {number});
    if (header.eof()) {
        g.outcome = Gathering::Outcome::Unknown;
        g.message = QStringLiteral("Bon Livraison inconnu");
        return g;
    }
    g.currency = header.text(QStringLiteral("fac_mon"));
    // A note whose units the work table holds already would give them twice to the file the
    // partner imports: the run, or the table itself, knows it.
    if (alreadyGathered ||
        tripro.scalar(QStringLiteral("select count(*) from tripro where num_vte = ?"), {number}).toInt() > 0) {
        g.outcome = Gathering::Outcome::AlreadyGathered;
        g.message = QStringLiteral("Le Bon Livraison %1 est déjà dans le fichier à transférer : il n'est pas intégré une "
                                   "seconde fois")
                        .arg(number);
        return g;
    }
    const int lines = bonliv.scalar(QStringLiteral("select count(*) from strfacl where fac_no = ? and fac_lg <> '000'"),
                                    {number}).toInt();
    if (lines == 0) {
        g.outcome = Gathering::Outcome::NoLine;
        g.message = QStringLiteral("Aucune ligne sur ce Bon Livraison");
        return g;
    }
    const db::TableDef* work = data::registry().table(QStringLiteral("tripro.mdb"), QStringLiteral("tripro"));
    const bool extra = carries_extra_fields(companyCode);
    QStringList names, values;
    QVariantList params;
    // The work table is the product selection's work copy: only its fields that a unit row
    // holds are copied (its LPP label and follow-up fields stay empty).
    const db::TableDef* units = data::registry().table(QStringLiteral("mondrel.mdb"), QStringLiteral("strproduit"));
    for (const db::FieldDef& f : work->fields) {
        const QString& n = f.name;
        if (units && !units->field(n)) continue;
        if (!extra && (n == QLatin1String("ind_ste") || n == QLatin1String("fam_dep") || n == QLatin1String("num_conf")))
            continue;
        names << n;
        if (n == QLatin1String("lot_art") || n == QLatin1String("reg_art"))
            values << QStringLiteral("case when %1 = '' then '  ' else %1 end").arg(n);
        else if (n == QLatin1String("pro_pac"))
            values << QStringLiteral("0");
        else if (n == QLatin1String("pro_mon")) {
            values << QStringLiteral("?");
            params << g.currency;
        } else
            values << n;
    }
    params << number;
    db::Attached m(tripro, mondrelPath, QStringLiteral("m"));
    db::in_transaction(tripro, [&] {
        g.units = tripro.execute(QStringLiteral("insert into tripro (%1) select %2 from %3.strproduit "
                                                "where num_vte = ? and tes_vte = 'L' order by rowid")
                                     .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), m.name()),
                                 params);
    });
    // A note whose units are all invoiced since has nothing left to give the partner: it adds
    // nothing, and the run goes on without a word.
    if (g.units == 0) g.outcome = Gathering::Outcome::NoUnit;
    return g;
}

QString movement_file_holding(const QString& dataFolder, const QString& number) {
    const QDir folder(dataFolder);
    for (const QString& name :
         folder.entryList({QStringLiteral("Mvtbl*.csv")}, QDir::Files | QDir::Readable, QDir::Name)) {
        QFile f(folder.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const data::TextLines text = data::decode_text_lines(f.readAll(), name);
        // After the header, the document's kind and number are the ninth and tenth fields.
        for (int i = 1; i < text.lines.size(); ++i) {
            const QStringList cells = text.lines.at(i).split(QLatin1Char(','));
            if (cells.size() > 9 && cells.at(8) == QLatin1String("BL") && cells.at(9) == number) return name;
        }
    }
    return {};
}

QString movement_file_name(const QString& firstNote) {
    return QStringLiteral("Mvtbl") + firstNote + QStringLiteral(".csv");
}

QByteArray movement_file(db::Recordset& rs) {
    QString out = QStringLiteral(
        "immat-mondrel,immat_frs,reference,lot,LPP,nho,peremption,num-ste,type-doc,no-doc,date-doc,"
        "no-client,nom-client,P-Vente,tarif\r\n");
    auto field = [&rs](const char* name) {
        return value_text(rs.value(QString::fromLatin1(name))).replace(QLatin1Char(','), QLatin1Char('.'));
    };
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant lot = rs.value(QStringLiteral("lot_art"));
        // The lot, or the grouping label when the lot is blank.
        const QString lotField = !lot.isNull() && !lot.toString().trimmed().isEmpty() ? field("lot_art") : field("reg_art");
        const QStringList cells = {field("imm_art"), field("fou_imm"), field("ref_art"), lotField,
                                   field("pro_lpp"), field("pro_nho"), field("dat_per"), field("num_ste"),
                                   QStringLiteral("BL"), field("num_vte"), field("dat_vte"), field("clt_dep"),
                                   field("nom_dep"), field("pro_vte"), field("pro_tar")};
        out += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return data::csv::encode_windows1252(out);
}

}  // namespace kv::documents::delivery_note
