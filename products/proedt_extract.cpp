/*
 * Builds the product extraction in memory from the work copy's tripro table, then hands it to the
 * shared CSV writer. write_product_extraction chooses the layout from the company name, fills a
 * header and one row per unit, and reads the master database only for the long layout. The small
 * helpers turn nulls into empty cells and put depot codes and date keys into their displayed form.
 * Header and rows are matched by position alone, so a column has to be added or moved in both.
 */
#include "products/proedt_extract.h"
#include "data/coded_lists.h"

#include "data/csv.h"
#include "products/proedt_query.h"

#include <QDir>
#include <QRegularExpression>

namespace kv::products {

namespace {

using data::csv::Cell;
using data::csv::Row;

QString text_of(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A null price gives an empty cell, which keeps an unknown price apart from a price of 0.
Cell price(const QVariant& v) { return v.isNull() ? Cell(QString()) : Cell::number(v.toDouble()); }

// Returns the first column of the first row as text. A null value gives an empty string, so a
// failed lookup leaves its cell blank and the line is still written.
QString first(const db::Database& m, const QString& sql, const QVariantList& params) {
    const QVariant v = m.scalar(sql, params);
    return text_of(v);
}

}  // namespace

// The name changes only with the day, so two extractions on the same day get the same path.
QString product_extraction_path(const QString& userFolder, const QDate& day) {
    return QDir(userFolder).filePath(QStringLiteral("Extraction_produits_") + day.toString(QStringLiteral("yyyyMMdd")) +
                                     QStringLiteral(".csv"));
}

// The comparison is exact, case and spaces included; any other name gets the short layout.
bool uses_long_extraction(const QString& companyName) { return companyName == QStringLiteral("TAMBRIX"); }

// "7" becomes "007" and "12" becomes "012"; "1234", "LIB" and an empty code stay as they are.
QString depot_mask(const QString& code) {
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (!digits.match(code).hasMatch()) return code;
    return code.size() >= 3 ? code : QString(3 - code.size(), QLatin1Char('0')) + code;
}

// "20240305" becomes "2024/03/05". An empty or incomplete key is passed through, so a missing date
// stays blank instead of showing bare slashes.
QString date_key_mask(const QString& key) {
    static const QRegularExpression digits(QStringLiteral("^\\d{8}$"));
    if (!digits.match(key).hasMatch()) return key;
    return key.left(4) + QLatin1Char('/') + key.mid(4, 2) + QLatin1Char('/') + key.mid(6, 2);
}

// order is placed in the query as SQL text, so it must be a valid sort list on the columns of
// tripro. An empty work copy returns 0 and is no failure; only the writing of the file gives -1.
int write_product_extraction(const db::Database& work, const db::Database& master, const QString& companyName,
                             const QString& order, const QString& path, QString* error) {
    const bool longLayout = uses_long_extraction(companyName);
    Row header;
    if (longLayout) {
        for (const char* h : {"Reference", "Désignation", "Lot", "N. derogation", "N. Sterilisation", "date peremption",
                              "date client prevue", "date client livree", "date fourn. prevue", "date fourn. livree",
                              "N. C des charges", "nom fournisseur", "dernier document", "nom client",
                              "adresse client", "type client", "num depot", "libellé depot", "prix achat"})
            header.push_back(Cell(QString::fromUtf8(h)));
    } else {
        for (const char* h : {"Depot", "Reference", "Designation", "Lot", "Peremption", "quantite", "P.Achat"})
            header.push_back(Cell(QString::fromUtf8(h)));
    }
    std::vector<Row> rows;
    db::Recordset rs = work.openRecordset(QStringLiteral("select * from tripro order by ") + order);
    for (; !rs.eof(); rs.moveNext()) {
        // v keeps the null, which the tests and price need; t flattens it to empty text for the
        // cells.
        const auto v = [&rs](const char* f) { return rs.value(QString::fromLatin1(f)); };
        const auto t = [&](const char* f) { return text_of(v(f)); };
        // A row of tripro is one unit, so the quantity is the constant 1 and equal units are not
        // grouped.
        if (!longLayout) {
            rows.push_back({Cell(depot_mask(t("num_dep"))), Cell(t("ref_art")), Cell(t("pro_li1")), Cell(t("lot_art")),
                            Cell(t("dat_per")), Cell::number(1), price(v("pro_pac"))});
            continue;
        }
        // A lot can have several steps; chrono and num pick the one this unit stands under, so two
        // units of one lot may show different derogations.
        const QString derog = first(master,
                                    QStringLiteral("select suivi_derog from strsuivilot where suivi_ref = ? and "
                                                   "suivi_lot = ? and suivi_chrono = ? and suivi_num = ? "
                                                   "order by rowid limit 1"),
                                    {v("ref_art"), v("lot_art"), v("etat_chrono"), v("etat_num")});
        const QString spec = first(
            master, QStringLiteral("select fab_refcdc from strfabrique where fab_art = ? order by rowid limit 1"),
            {v("ref_art")});
        const QString supplier = first(
            master, QStringLiteral("select fou_nom from strfournis where fou_cod = ? order by rowid limit 1"),
            {v("fou_cde")});
        // The sale number wins whenever it is not null, even if it is empty text; nbl_dep serves
        // only when it is null.
        const QString lastDocument = !v("num_vte").isNull() ? t("num_vte") : t("nbl_dep");
        QString clientName, clientAddress, clientType;
        // A unit whose depot has no client keeps the three client cells empty, as does a client
        // code not found in strclient.
        if (!v("clt_dep").isNull()) {
            db::Recordset c = master.openRecordset(
                QStringLiteral("select clt_nom, clt_l5, clt_fam from strclient where clt_cod = ? order by rowid limit 1"),
                {v("clt_dep")});
            if (!c.eof()) {
                clientName = text_of(c.value(QStringLiteral("clt_nom")));
                clientAddress = text_of(c.value(QStringLiteral("clt_l5")));
                // Family "001" gives "DIS" and any other family "EDS"; a null family leaves the
                // type blank instead of falling into "EDS".
                const QVariant fam = c.value(QStringLiteral("clt_fam"));
                if (!fam.isNull())
                    clientType = fam.toString() == QStringLiteral("001") ? QStringLiteral("DIS") : QStringLiteral("EDS");
            }
        }
        // The lookup uses the code as stored; the zero padding of depot_mask is applied only to
        // the cell.
        const db::Recordset depot =
            data::list_entry(master, QStringList{QStringLiteral("D"), QStringLiteral("K")}, t("num_dep"));
        const QString depotLabel = depot.eof() ? QString() : depot.text(QStringLiteral("lib_par"));
        // These 19 cells follow the order of the long header: the two client dates, planned then
        // delivered, come before the two supplier dates.
        rows.push_back({Cell(t("ref_art")), Cell(t("pro_li1")), Cell(t("lot_art")), Cell(derog), Cell(t("num_ste")),
                        Cell(t("dat_per")), Cell(date_key_mask(t("fac_datlp_tri"))),
                        Cell(date_key_mask(t("fac_datl_tri"))), Cell(date_key_mask(t("tri_dlv"))),
                        Cell(date_key_mask(t("tri_liv"))), Cell(spec), Cell(supplier), Cell(lastDocument),
                        Cell(clientName), Cell(clientAddress), Cell(clientType), Cell(depot_mask(t("num_dep"))),
                        Cell(depotLabel), price(v("pro_pac"))});
    }
    // The file is written only once all the rows are built, so a query that throws earlier leaves
    // an existing file of that name untouched.
    if (!data::csv::write_file(path, header, rows, {}, error)) return -1;
    return static_cast<int>(rows.size());
}

}  // namespace kv::products
