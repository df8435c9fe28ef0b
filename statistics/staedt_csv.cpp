/*
 * Turns the rows of a statistics cursor into a semicolon-separated export, one line per row under
 * a fixed header. The writer walks the cursor from its first row and formats each row through the
 * line builder, which takes names of surgeons, representatives and suppliers from the shared label
 * lookup. Header and line builders receive the same kind and must list the same columns in the
 * same order, since nothing but position ties a value to its title. The whole text is gathered in
 * memory before the file is opened.
 */
#include "statistics/staedt_csv.h"

#include "data/csv.h"

#include <QDir>
#include <QSaveFile>

namespace kv::statistics {

namespace {

// Built on the first call and then shared, so text cells and the decimal mark of numbers follow
// one format.
const data::csv::Format& staedt_csv_format() {
    static const data::csv::Format f = data::csv::semicolon_format();
    return f;
}

// A text value, made safe by the CSV writer.
QString staedt_csv_text(const QString& t) { return data::csv::format_field(data::csv::Cell(t), staedt_csv_format()); }

// A number in its plain decimal form (no trailing zeros, decimal comma); empty for NULL.
QString staedt_csv_number(const StatCursor& c, F f) {
    if (c.isNull(f)) return {};
    // At 15 significant digits the binary noise of a double disappears: 12.50 gives "12.5", then
    // "12,5". The comma cannot split the cell because the separator is a semicolon.
    QString s = QString::number(c.number(f), 'g', 15);
    s.replace(QLatin1Char('.'), staedt_csv_format().decimalMark);
    return s;
}

}  // namespace

QString csv_path(const QString& userFolder, const QDate& day) {
    return QDir(userFolder).filePath(QStringLiteral("Statistiques_") + day.toString(QStringLiteral("yyyyMMdd")) +
                                     QStringLiteral(".csv"));
}

QString csv_header(const QString& kind) {
    QString h = QStringLiteral(
        "Annee;mois;NumFact;Reference;Imputation;tva;Fam article;Libelle;Libelle;Quantite;Prix Achat;Prix vente;"
        "Remise;PVente net;Prix TTC;marge;Depot;Nom Client;Ville Client;Fam Client;Chirurgien;Nom chirurgien;"
        "Pourcentage;Representant;Nom représentant;fournisseur;Nom fournisseur;dept;");
    // These two titles match the two cells csv_line appends for the same kind; 28 columns become
    // 30.
    if (kind == QLatin1String("5")) h += QStringLiteral("lpp;pv lpp;");
    return h;
}

QString csv_line(const StatCursor& c, Labels& labels, const QString& kind) {
    // An empty field stays empty, never filled.
    auto after = [&](F f, int n, QChar with) { return c.isNull(f) ? QString() : fill_after(c.text(f), n, with); };
    auto numAfter = [&](F f, int n) { return c.isNull(f) ? QString() : fill_after(staedt_csv_number(c, f), n); };
    auto numBefore = [&](F f, int n) { return c.isNull(f) ? QString() : fill_before(staedt_csv_number(c, f), n); };
    const QChar zero = QLatin1Char('0');
    const QChar blank = QLatin1Char(' ');

    QStringList v;
    // The month is cut from a yyyymmdd date: "20240315" gives "03".
    v << staedt_csv_text(c.text(F::aa)) << staedt_csv_text(c.text(F::datf).mid(4, 2)) << staedt_csv_text(c.text(F::no))
      << staedt_csv_text(after(F::ref, 13, blank)) << staedt_csv_text(after(F::imp, 9, zero))
      << staedt_csv_text(after(F::tva, 1, zero)) << staedt_csv_text(after(F::fam, 3, zero))
      << staedt_csv_text(after(F::li1, 40, blank)) << staedt_csv_text(after(F::li2, 40, blank))
      << numBefore(F::qte, 10) << numBefore(F::achat, 10) << numBefore(F::brut, 10) << numAfter(F::remx, 10)
      << numAfter(F::net, 10) << numAfter(F::ttc, 10) << numAfter(F::marge, 10)
      << staedt_csv_text(after(F::dep, 3, zero)) << staedt_csv_text(after(F::nom, 30, blank))
      << staedt_csv_text(after(F::vil, 25, blank)) << staedt_csv_text(c.isNull(F::cdf) ? QString() : zero_mask(c.text(F::cdf), 3))
      << staedt_csv_text(after(F::chr, 3, zero));
    // Each name is looked up with the field's own value; an empty field finds no row.
    const auto surgeon = c.isNull(F::chr) ? std::nullopt : labels.lib_par(QStringLiteral("H"), c.text(F::chr));
    // The leading space is there whether or not a name is found; the representative's cell does
    // the same, the supplier's has none.
    v << staedt_csv_text(surgeon ? QStringLiteral(" ") + *surgeon : QStringLiteral(" Inconnu"));
    v << numAfter(F::pourc, 10) << staedt_csv_text(after(F::rep, 3, zero));
    const auto rep = c.isNull(F::rep) ? std::nullopt : labels.lib_par(QStringLiteral("R"), c.text(F::rep));
    v << staedt_csv_text(rep ? QStringLiteral(" ") + *rep : QStringLiteral(" Inconnu"));
    v << staedt_csv_text(after(F::fou, 6, zero));
    const auto supplier = c.isNull(F::fou) ? std::nullopt : labels.supplier_name(c.text(F::fou));
    v << staedt_csv_text(supplier ? *supplier : QStringLiteral("Inconnu"));
    const QString cp = c.text(F::cp);
    // The department is the first two characters of the postcode, "75011" giving "75"; a shorter
    // one gives "00".
    v << staedt_csv_text(cp.size() >= 2 ? cp.left(2) : QStringLiteral("00"));
    // The LPP price is an amount like the others: its plain form with the decimal comma (a
    // text that is no number stays as stored).
    if (kind == QLatin1String("5")) {
        bool number = false;
        // The conversion expects a decimal point, so "12.5" is written as "12,5" while a stored
        // "12,5" fails it and goes out as text.
        c.text(F::pvt).toDouble(&number);
        v << staedt_csv_text(c.text(F::imp))
          << (number ? staedt_csv_number(c, F::pvt) : staedt_csv_text(c.text(F::pvt)));
    }
    // The closing semicolon mirrors the one ending the header.
    return v.join(QLatin1Char(';')) + QLatin1Char(';');
}

bool write_statistics_csv(const QString& path, StatCursor& c, Labels& labels, const QString& kind, QString* error) {
    QByteArray bytes = data::csv::encode_windows1252(csv_header(kind) + QStringLiteral("\r\n"));
    for (c.first(); !c.eof(); c.next())
        bytes += data::csv::encode_windows1252(csv_line(c, labels, kind) + QStringLiteral("\r\n"));
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure at
    // any of the three steps leaves an earlier export intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace kv::statistics
