/*
 * Builds the article CSV, one header line and one line per article, in a short price shape or a
 * wide regulatory shape. write_article_extraction picks the shape from the company name, walks the
 * selection, has a row built from each current record and hands everything to the CSV writer at
 * the end. The price row needs only the article record; the regulatory row also queries related
 * tables for each article. Cells are matched to titles by position alone, so a header text and its
 * row function have to change together.
 */
#include "master/artlist_extract.h"
#include "data/coded_lists.h"

#include "platform/db/db.h"
#include "platform/ui/numbers.h"

#include <QDir>
#include <QRegularExpression>

namespace kv::master {

namespace csv = kv::data::csv;

namespace {

const QString kPriceHeader = QStringLiteral(
    "Reference,Code LPP,Prix HT,TVA,Prix TTC,Famille,sous-famille,vente,export,monaco,Désignation,Libellé 2");
// The pieces are joined as they stand, so each piece but the last ends with a comma; without it
// two titles would merge and the later ones would shift by a column.
const QString kRegulatoryHeader =
    QStringLiteral(
        "Reference,Etat achat,Etat vente,FR_libelle_1,FR_libelle_2,FR_libelle_3,EN_libelle_1,"
        "EN_libelle_2,EN_libelle_3,") +
    QStringLiteral(
        "Dossier CE,Classe,Homologation,Expiration CE,GDDN,Marquage CE,Info ANSM,Arret reference,"
        "Distributeur,") +
    QStringLiteral(
        "Equivalent,Matériaux_1,Matériaux_2,Matériaux_3,Matériaux_4,Matériaux_5,Fabricant,"
        "Fournisseur,N° CDC,P.Achat,Prix LPP,Famille, Suivi O/N,type sterilisation");

// Splits at each comma, so a title cannot contain one, and blanks are kept: " Suivi O/N" goes out
// with its leading space.
csv::Row header_of(const QString& line) {
    csv::Row row;
    for (const QString& title : line.split(QLatin1Char(','))) row.emplace_back(title);
    return row;
}

// An amount of two decimals, rounded half away from zero before it is written (the writer
// itself rounds the binary value, which would take 2.675 down); NULL gives an empty column.
csv::Cell amount(const QVariant& v) {
    // Zero is not treated as empty: a price of 0 is written as a number and stays distinct from a
    // NULL one.
    if (v.isNull() || v.toString().isEmpty()) return csv::Cell(QString());
    const double rounded = kv::ui::parse_number(kv::ui::format_number(v.toDouble(), 2)).value_or(0.0);
    return csv::Cell::number(rounded, 2);
}

// Any other number in its shortest exact form; NULL gives an empty column.
csv::Cell plain_number(const QVariant& v) {
    if (v.isNull() || v.toString().isEmpty()) return csv::Cell(QString());
    return csv::Cell::number(v.toDouble());
}

// The label of a code of a coded list, or the code itself when the list does not hold it.
QString coded_label(const db::Database& mondrel, const QString& list, const QString& code) {
    return data::list_label(mondrel, list, code).value_or(code);
}
// Empty field: no lookup, empty column.
QString coded_or_empty(const db::Database& mondrel, const QString& list, const QString& code) {
    return code.isEmpty() ? QString() : coded_label(mondrel, list, code);
}

}  // namespace

bool uses_regulatory_extraction(const QString& companyName) {
    return companyName == QStringLiteral("TAMBRIX");
}

QString extraction_file_path(const QString& userFolder, const QDate& day) {
    return QDir(userFolder)
        .filePath(QStringLiteral("Extraction_Article_") + day.toString(QStringLiteral("yyyyMMdd")) +
                  QStringLiteral(".csv"));
}

csv::Row price_extraction_header() {
    return header_of(kPriceHeader);
}
csv::Row regulatory_extraction_header() {
    return header_of(kRegulatoryHeader);
}

QString extraction_date(const QString& stored) {
    // Checks digits and slashes only, not the calendar: a day of 99 would pass. The captures are
    // then put back as year, month, day.
    static const QRegularExpression shape(QStringLiteral("^(\\d\\d)/(\\d\\d)/(\\d\\d\\d\\d)$"));
    const auto m = shape.match(stored);
    if (!m.hasMatch()) return QString();
    return m.captured(3) + QLatin1Char('/') + m.captured(2) + QLatin1Char('/') + m.captured(1);
}

csv::Row price_extraction_row(const db::Recordset& a) {
    const auto t = [&a](const char* f) { return csv::Cell(a.text(QString::fromLatin1(f))); };
    return {t("art_ref"),
            t("art_lpp"),
            amount(a.value(QStringLiteral("art_pv1"))),
            t("art_tva"),
            amount(a.value(QStringLiteral("art_ttc"))),
            t("art_fam"),
            t("art_sfam"),
            t("art_cpt"),
            t("art_cpte"),
            t("art_cptm"),
            t("art_li1"),
            t("art_li2")};
}

// Gathers the related records first, then assembles the cells in the order of kRegulatoryHeader.
// Where several rows match, the queries here go by lowest rowid, so the choice does not vary
// between runs on the same data.
csv::Row regulatory_extraction_row(const db::Recordset& a, const db::Database& mondrel,
                                   const db::Database& fouach) {
    const auto text = [&a](const char* f) { return a.text(QString::fromLatin1(f)); };
    const QString ref = text("art_ref");

    // Manufacturing record: defaults, each replaced by a value the record holds.
    struct Fab {
        // The field names are also the keys that fabValue searches. A date placeholder that no
        // record replaces becomes an empty column later, in extraction_date.
        const char* field;
        QString value;
    } fab[] = {{"fab_cdm", QStringLiteral("0")},
               {"fab_gmdn", {}},
               {"fab_datansm", QStringLiteral("__/__/____")},
               {"fab_datarret", QStringLiteral("__/__/____")},
               {"fab_refcdc", {}},
               {"fab_datce", QStringLiteral("__/__/____")},
               {"fab_datexpce", QStringLiteral("__/__/____")},
               {"fab_noce", {}},
               {"fab_achat", QStringLiteral("O")},
               {"fab_vente", QStringLiteral("O")}};
    db::Recordset record = mondrel.openRecordset(
        QStringLiteral("SELECT * FROM strfabrique WHERE fab_art = ? ORDER BY rowid LIMIT 1"), {ref});
    // Without a record all the defaults stand, so such an article reports "O" for both purchase
    // and sale; an empty field keeps just its own default.
    if (!record.eof()) {
        for (auto& f : fab) {
            const QString v = record.text(QString::fromLatin1(f.field));
            if (!v.isEmpty()) f.value = v;
        }
    }
    record.close();
    const auto fabValue = [&fab](const char* field) {
        for (const auto& f : fab)
            if (qstrcmp(f.field, field) == 0) return f.value;
        // A name that is not in the table above gives an empty column and no error, so a new field
        // has to be added there first.
        return QString();
    };

    QString distributor;
    // A distributor code with no customer row gives an empty column, because an invalid QVariant
    // converts to an empty text. The supplier further down falls back to its code instead.
    if (!text("art_distri").isEmpty()) {
        distributor =
            mondrel
                .scalar(
                    QStringLiteral("SELECT clt_nom FROM strclient WHERE clt_cod = ? ORDER BY rowid LIMIT 1"),
                    {text("art_distri")})
                .toString();
    }

    QStringList materials;
    db::Recordset mats = mondrel.openRecordset(
        QStringLiteral("SELECT mat_code FROM strmateriaux WHERE mat_ref = ? ORDER BY rowid LIMIT 5"), {ref});
    // A material with an empty code still takes a slot. The list is then padded to five: two rows
    // found give two entries and three empty texts, which keeps Fabricant and the columns after it
    // in place.
    for (; !mats.eof(); mats.moveNext())
        materials << coded_or_empty(mondrel, QStringLiteral("J"), mats.text("mat_code"));
    mats.close();
    while (materials.size() < 5) materials << QString();

    QString supplier;
    if (!text("art_fou").isEmpty()) {
        const QVariant name = mondrel.scalar(
            QStringLiteral("SELECT fou_nom FROM strfournis WHERE fou_cod = ? ORDER BY rowid LIMIT 1"),
            {text("art_fou")});
        // isValid tells a missing supplier from one whose name is NULL: the first shows the code,
        // the second an empty column.
        supplier = name.isValid() ? name.toString() : text("art_fou");
    }

    db::Recordset quotes = fouach.openRecordset(
        QStringLiteral("SELECT fouach_pa FROM strfouach WHERE fouach_ref = ? ORDER BY rowid LIMIT 1"), {ref});
    // No purchase row writes 0, while a row with a NULL price writes an empty column. The value is
    // read before the recordset is closed.
    const csv::Cell purchase = quotes.eof() ? csv::Cell::number(0) : plain_number(quotes.value("fouach_pa"));
    quotes.close();

    // The class uses coded_label directly, since fab_cdm falls back to "0" and is never empty.
    csv::Row row = {ref,
                    fabValue("fab_achat"),
                    fabValue("fab_vente"),
                    text("art_li1"),
                    text("art_li2"),
                    text("art_li3"),
                    text("art_li1a"),
                    text("art_li2a"),
                    text("art_li3a"),
                    fabValue("fab_noce"),
                    coded_label(mondrel, QStringLiteral("M"), fabValue("fab_cdm")),
                    text("art_nho"),
                    extraction_date(fabValue("fab_datexpce")),
                    fabValue("fab_gmdn"),
                    extraction_date(fabValue("fab_datce")),
                    extraction_date(fabValue("fab_datansm")),
                    extraction_date(fabValue("fab_datarret")),
                    distributor,
                    text("art_refeq")};
    for (const QString& m : materials) row.emplace_back(m);
    row.emplace_back(coded_or_empty(mondrel, QStringLiteral("Q"), text("art_fab")));
    row.emplace_back(supplier);
    row.emplace_back(fabValue("fab_refcdc"));
    row.push_back(purchase);
    row.push_back(plain_number(a.value(QStringLiteral("art_res"))));
    row.emplace_back(coded_or_empty(mondrel, QStringLiteral("A"), text("art_fam")));
    row.emplace_back(text("art_aig"));
    row.emplace_back(coded_or_empty(mondrel, QStringLiteral("T"), text("art_typste")));
    return row;
}

int write_article_extraction(db::Recordset& selection, const QString& companyName,
                             const db::Database& mondrel, const db::Database& fouach, const QString& path,
                             QString* error) {
    // Decided once for the whole run, so that the header and the lines have the same shape.
    const bool regulatory = uses_regulatory_extraction(companyName);
    std::vector<csv::Row> rows;
    // All the lines are built in memory before write_file is called, so a database error raised in
    // this loop comes before any writing. The loop leaves the selection past its last row.
    for (selection.moveFirst(); !selection.eof(); selection.moveNext()) {
        rows.push_back(regulatory ? regulatory_extraction_row(selection, mondrel, fouach)
                                  : price_extraction_row(selection));
    }
    const csv::Row header = regulatory ? regulatory_extraction_header() : price_extraction_header();
    if (!csv::write_file(path, header, rows, {}, error)) return -1;
    return static_cast<int>(rows.size());
}

}  // namespace kv::master
