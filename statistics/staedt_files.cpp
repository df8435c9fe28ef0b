/*
 * Builds the texts of CASTAT.TXT and CADATA.TXT in one pass over the statistics rows, then saves
 * them. StaedtTextFiles walks the cursor and breaks on the key columns; the neighbouring rows of a
 * key are summed into the x_ figures, which become one detail line in both texts and feed the tot_
 * figures of the total block. Both texts stay in memory until the last row is composed, so a
 * figure too wide for its field throws TextFileError before a file is touched. compose_text_files
 * gives the texts alone, write_text_files composes and saves them.
 */
#include "statistics/staedt_files.h"

#include "data/csv.h"
#include "data/settings.h"

#include <QDir>
#include <QSaveFile>

namespace kv::statistics {

// To be asked before composing: run() does not test the kind, and would group any kind outside
// this list by representative, then article.
bool has_text_files(const QString& kind) {
    return kind == QLatin1String("1") || kind == QLatin1String("2") || kind == QLatin1String("5") ||
           kind == QLatin1String("6") || kind == QLatin1String("10");
}

QString text_files_folder(const QString& programFolder) {
    const QString f = data::setting(programFolder, QStringLiteral("statistiques/dossier_fichiers")).toString();
    return f.isEmpty() ? programFolder : f;
}

namespace {

// An amount of the files: two decimals and a decimal point.
QString staedt_file_amount(double v) { return amount(v).replace(QLatin1Char(','), QLatin1Char('.')); }

// A figure in its fixed field; the fields keep their widths, so a figure wider than its field
// refuses the export, naming the figure, before any file is written.
QString staedt_field(const QString& text, int width, const char* column, const QString& line) {
    // A text of exactly the width passes: "1234567.89" has 10 characters and fits a field of 10,
    // "12345678.90" has 11 and throws. Letting it through would shift the columns after it.
    if (text.size() > width)
        throw TextFileError(QStringLiteral("La valeur %1 de la colonne %2 (ligne « %3 ») ne tient pas dans ses %4 "
                                           "caractères : les fichiers CASTAT.TXT et CADATA.TXT ne sont pas écrits.")
                                .arg(text, QLatin1String(column), line.trimmed())
                                .arg(width)
                                .toStdString());
    return fill_before(text, width) + QLatin1Char(',');
}

// A label made fit for its fixed column: trimmed, cut, no comma.
QString staedt_clean(const QString& text, int width) {
    // Cut first, then each comma replaced by one blank, so the length no longer changes before the
    // padding. A comma left in the label would read as a field separator.
    QString t = text.trimmed().left(width);
    t.replace(QLatin1Char(','), QLatin1Char(' '));
    return fill_after(t, width);
}

// One object serves one run(): the texts and the heading flag are not cleared for a second one.
// The cursor, the labels and the request are held by reference and must outlive it.
class StaedtTextFiles {
public:
    StaedtTextFiles(StatCursor& c, Labels& l, const TextFilesRequest& r) : c_(c), labels_(l), r_(r) {}

    TextFiles run();

private:
    void castat(const QString& line) { out_.castat += line + QStringLiteral("\r\n"); }
    void cadata(const QString& line) { out_.cadata += line + QStringLiteral("\r\n"); }
    QString prefix() const;
    QString values(double brut, double net, double achat, double marge, double qte, const QString& line) const;
    QString column_heading() const;
    void cumul_ligne();
    void entete_fichier();
    void ligne_fichier();
    void total_fichier();

    StatCursor& c_;
    Labels& labels_;
    const TextFilesRequest& r_;
    TextFiles out_;
    const QString txligne = QString(112, QLatin1Char('_'));
    bool edt_aig = false;
    // x_cli and x_nom hold the outer key and its name whatever the kind: the client for "1" and
    // "5", the article for "2" and "6", the representative for "10". x_art and x_lib hold the
    // inner key and its name, for the two-level kinds only.
    QString texte, x_cli, x_nom, x_art, x_lib;
    double x_brut = 0, x_net = 0, x_achat = 0, x_marge = 0, x_qte = 0;
    double tot_brut = 0, tot_net = 0, tot_achat = 0, tot_marge = 0, totgqte = 0;
};

// The group key that leads a CASTAT detail or total line, comma included; empty for "1" and "2",
// whose key already stands in the label. A reference over 13 characters refuses the export instead
// of being cut, since two references cut alike could no longer be told apart.
QString StaedtTextFiles::prefix() const {
    if (r_.kind == QLatin1String("5")) return zero_mask(x_cli, 6) + QLatin1Char(',');
    if (r_.kind == QLatin1String("6")) {
        if (x_cli.size() > 13)
            throw TextFileError(QStringLiteral("La référence %1 ne tient pas dans ses 13 caractères : les fichiers "
                                               "CASTAT.TXT et CADATA.TXT ne sont pas écrits.")
                                    .arg(x_cli)
                                    .toStdString());
        return fill_after(x_cli, 13) + QLatin1Char(',');
    }
    if (r_.kind == QLatin1String("10")) return zero_mask(x_cli, 3) + QLatin1Char(',');
    return {};
}

// The rate is worked out from the summed margin and net, because the rates of single rows cannot
// be added up. The line text serves only to name the row when a figure is refused.
QString StaedtTextFiles::values(double brut, double net, double achat, double marge, double qte,
                                const QString& line) const {
    return staedt_field(staedt_file_amount(brut), 10, "MT BRUT", line) +
           staedt_field(staedt_file_amount(net), 12, "MT NET", line) +
           staedt_field(staedt_file_amount(achat), 12, "MT ACHAT", line) +
           staedt_field(staedt_file_amount(marge), 12, "MARGE", line) +
           staedt_field(staedt_file_amount(margin_rate(marge, net)), 8, "%", line) +
           staedt_field(staedt_file_amount(qte), 10, "QTE", line);
}

// For "5" and "6" the lead is 14 characters long ("Client", 7 blanks and the comma), and
// entete_fichier drops exactly 14 to make the CADATA heading. Change a lead and that cut together.
QString StaedtTextFiles::column_heading() const {
    QString pre, heading;
    if (r_.kind == QLatin1String("1")) heading = QStringLiteral("Code et Nom du Client");
    else if (r_.kind == QLatin1String("2")) heading = QStringLiteral("Code et Libellé Article");
    else if (r_.kind == QLatin1String("5")) { pre = QStringLiteral("Client       ,"); heading = QStringLiteral("Code et Libellé Article"); }
    else if (r_.kind == QLatin1String("6")) { pre = QStringLiteral("Article      ,"); heading = QStringLiteral("Code et nom client"); }
    else if (r_.kind == QLatin1String("10")) { pre = QStringLiteral("Rep,"); heading = QStringLiteral("Code et nom Client"); }
    return pre + fill_after(heading, 50) + QLatin1Char(',') +
           QStringLiteral("   MT BRUT,      MT NET,    MT ACHAT,       MARGE,    %   ,   QTE    ,");
}

void StaedtTextFiles::cumul_ligne() {
    x_qte += c_.number(F::qte);
    x_brut += c_.number(F::brut);
    x_net += c_.number(F::net);
    x_achat += c_.number(F::achat);
    x_marge += c_.number(F::marge);
}

// Opens a CASTAT block: once for the whole report with "1" and "2", once per outer key with the
// other kinds. For those, x_cli and x_nom must be set before the call, as they are printed here.
void StaedtTextFiles::entete_fichier() {
    const QString& k = r_.kind;
    QString title;
    if (k == QLatin1String("1")) title = QStringLiteral("   ,Statistiques par Client");
    else if (k == QLatin1String("2")) title = QStringLiteral("   ,Statistiques par Articles");
    else if (k == QLatin1String("5")) title = QStringLiteral("      ,Statistiques par Client/Articles");
    else if (k == QLatin1String("6")) title = QString(13, QLatin1Char(' ')) + QStringLiteral(",Statistiques par Article/Client");
    else title = QStringLiteral("   ,Statistiques par Représentant/Client");
    castat(title);
    castat(QStringLiteral("   , Du ") + r_.mskdeb + QStringLiteral(" au ") + r_.mskfin);
    castat(txligne);
    if (k == QLatin1String("5") || k == QLatin1String("6") || k == QLatin1String("10")) {
        if (k == QLatin1String("5")) castat(QStringLiteral("    , Client : ") + x_cli + QLatin1Char(' ') + x_nom);
        else if (k == QLatin1String("6"))
            castat(QString(13, QLatin1Char(' ')) + QStringLiteral(", Article : ") + x_cli + QLatin1Char(' ') + x_nom);
        else castat(QStringLiteral("   ,représentant : ") + x_cli + QLatin1Char(' ') + x_nom);
        castat(txligne);
    }
    const QString heading = column_heading();
    castat(heading);
    // Three clients under kind "5" give three CASTAT headers but a single CADATA heading: the flag
    // stays set for the rest of the run.
    if (!edt_aig) {
        if (k == QLatin1String("5")) cadata(QStringLiteral("Client,Nom du client ,") + heading.mid(14));
        else if (k == QLatin1String("6")) cadata(QStringLiteral("Article,Libellé Article ,") + heading.mid(14));
        else cadata(heading);
        edt_aig = true;
    }
    castat(txligne);
}

void StaedtTextFiles::ligne_fichier() {
    const QString line = prefix() + staedt_clean(texte, 50) + QLatin1Char(',') +
                         values(x_brut, x_net, x_achat, x_marge, x_qte, texte);
    // The totals take the group's sums, not the rows, so each group must pass here once, before
    // run() zeroes the x_ figures for the next one.
    totgqte += x_qte;
    tot_brut += x_brut;
    tot_net += x_net;
    tot_achat += x_achat;
    tot_marge += x_marge;
    castat(line);
    if (r_.kind == QLatin1String("5") || r_.kind == QLatin1String("6")) {
        const bool k5 = r_.kind == QLatin1String("5");
        const QString key = k5 ? zero_mask(x_cli, 6) : fill_after(x_cli, 13);
        // The 7 characters dropped for "5" are the client code on 6 and its comma, the 14 for "6"
        // the reference on 13 and its comma. The key is put back in front of the group's name,
        // which CASTAT shows only in its block header.
        cadata(key + QLatin1Char(',') + staedt_clean(x_nom, 40) + QLatin1Char(',') + line.trimmed().mid(k5 ? 7 : 14));
    } else {
        cadata(line);
    }
}

void StaedtTextFiles::total_fichier() {
    castat(txligne);
    castat(prefix() + fill_after(QStringLiteral("TOTAL : "), 50) + QLatin1Char(',') +
           values(tot_brut, tot_net, tot_achat, tot_marge, totgqte, QStringLiteral("TOTAL : ")));
    // Zeroed once printed, so that the next outer key starts its own total from nothing.
    tot_brut = tot_net = tot_achat = tot_marge = totgqte = 0;
    castat(txligne);
    castat(QStringLiteral(" "));
}

TextFiles StaedtTextFiles::run() {
    const QString& k = r_.kind;
    c_.first();
    // One level: a single block. An empty selection still gets its header and total lines here,
    // whereas the two-level loop below then writes nothing.
    if (k == QLatin1String("1") || k == QLatin1String("2")) {
        const bool k1 = k == QLatin1String("1");
        entete_fichier();
        while (!c_.eof()) {
            x_cli = k1 ? c_.text(F::clt) : c_.text(F::ref);
            x_nom = k1 ? c_.text(F::nom) : c_.text(F::li1);
            x_brut = x_net = x_achat = x_marge = x_qte = 0;
            // The key and name were read before next() moves the cursor on to another group. Only
            // neighbouring rows are gathered, so the selection must come sorted on the key: a
            // client met again further down would get a second line.
            do {
                cumul_ligne();
                c_.next();
            } while (!c_.eof() && (k1 ? c_.text(F::clt) : c_.text(F::ref)) == x_cli);
            texte = x_cli + QStringLiteral("  ") + x_nom;
            ligne_fichier();
        }
        total_fichier();
        return out_;
    }
    // Two levels: "5" client / article, "6" article / client, "10" representative / client.
    auto key1 = [&] { return k == QLatin1String("5") ? c_.text(F::clt) : k == QLatin1String("6") ? c_.text(F::ref) : c_.text(F::rep); };
    auto key2 = [&] { return k == QLatin1String("6") || k == QLatin1String("10") ? c_.text(F::clt) : c_.text(F::ref); };
    while (!c_.eof()) {
        x_cli = key1();
        if (k == QLatin1String("5")) x_nom = c_.text(F::nom);
        else if (k == QLatin1String("6")) x_nom = c_.text(F::li1);
        else x_nom = labels_.list_label(QStringLiteral("R"), x_cli);
        entete_fichier();
        while (!c_.eof() && key1() == x_cli) {
            x_brut = x_net = x_achat = x_marge = x_qte = 0;
            x_art = key2();
            x_lib = k == QLatin1String("5") ? c_.text(F::li1) : c_.text(F::nom);
            // Both keys are tested. When client 000012 ends on article A1 and client 000013 begins
            // with A1, the inner key alone would add the second client's rows to the first one's
            // line.
            do {
                cumul_ligne();
                c_.next();
            } while (!c_.eof() && key2() == x_art && key1() == x_cli);
            texte = x_art + QStringLiteral("  ") + x_lib;
            ligne_fichier();
        }
        total_fichier();
    }
    return out_;
}

void staedt_save(const QString& path, const QString& text) {
    // QSaveFile writes beside the target and replaces it only at commit(), so a failed open or a
    // short write leaves the former file as it was.
    QSaveFile f(path);
    const QByteArray bytes = data::csv::encode_windows1252(text);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw TextFileError("Impossible d'écrire " + path.toStdString() + " : " + f.errorString().toStdString());
}

}  // namespace

TextFiles compose_text_files(StatCursor& c, Labels& labels, const TextFilesRequest& request) {
    return StaedtTextFiles(c, labels, request).run();
}

void write_text_files(StatCursor& c, Labels& labels, const TextFilesRequest& request,
                      const std::function<QString()>& refusal) {
    // Composing comes first since it reads every row and may throw. The refusal is asked
    // afterwards, so that it can tell of rows changed during the reading, and the folder is
    // checked before the first save.
    const TextFiles files = compose_text_files(c, labels, request);
    if (refusal)
        if (const QString r = refusal(); !r.isEmpty()) throw TextFileError(r.toStdString());
    if (!QDir(request.folder).exists())
        throw TextFileError("Le dossier " + request.folder.toStdString() + " n'existe pas.");
    staedt_save(QDir(request.folder).filePath(QStringLiteral("CASTAT.TXT")), files.castat);
    staedt_save(QDir(request.folder).filePath(QStringLiteral("CADATA.TXT")), files.cadata);
}

}  // namespace kv::statistics
