/*
 * Loads one client's price grid in two steps that share only the table strtxt. The first replaces
 * its content with the raw lines of the chosen file; the second reads them back, checks them and
 * puts the resulting rows in place of the client's rows in strgrille. The second therefore works
 * on whatever the last successful first step left there. Each step checks the user's profile
 * itself and does its writes in one transaction.
 */
#include "integration/kind_run.h"
#include "data/text_file.h"
#include "master/tarif_grid.h"
#include "platform/ui/numbers.h"
#include <QCryptographicHash>

namespace kv::integration {

// Price-grid file --------------------------------------------------------------------------------

RunResult grille_step1(const db::Database& grille, const QString& filePath, const QString& profile) {
    RunResult out;
    if (!may_integrate(profile)) {
        out.message = kNoRight;
        return out;
    }
    const IntegrationFile file = read_integration_file(filePath, false, 7);
    if (!file.ok()) {
        out.message = file.error;
        return out;
    }
    // Emptying and refilling strtxt go together, so a failure part way does not leave half a file
    // for the second step.
    db::in_transaction(grille, [&] {
        ui::Progress progress(kFileProgress, static_cast<int>(file.lines.size()));
        grille.execute(QStringLiteral("delete from strtxt"));
        RowInserter lines(grille, QStringLiteral("strtxt"));
        for (const FileLine& l : file.lines) {
            const ui::Progress::Step turn(progress);
            // The line is stored unsplit: its fields are checked only by integ_grille_tarifs.
            lines.add({{QStringLiteral("x_texte"), l.text}});
        }
    });
    out.ok = true;
    out.count = static_cast<int>(file.lines.size());
    out.message = QStringLiteral("Intégration terminée, vous pouvez passer à la validation ");
    return out;
}

// Turns the staged lines into grid rows, all or nothing: a refused line throws out of the
// transaction, which also undoes the delete of the old grid.
RunResult integ_grille_tarifs(const db::Database& grille, const QString& profile, const QString& user,
                              const QDate& today) {
    RunResult out;
    if (!may_integrate(profile)) {
        out.message = kNoRight;
        return out;
    }
    QStringList lines;
    // The order of insertion is the order of the file; the header test and the line numbers in
    // messages depend on it.
    for (db::Recordset r = grille.openRecordset(QStringLiteral("select x_texte from strtxt order by rowid")); !r.eof();
         r.moveNext())
        lines << r.text(QStringLiteral("x_texte"));
    if (lines.isEmpty()) {
        out.message = QStringLiteral("Aucune ligne de fichier n'est à intégrer : veuillez d'abord choisir « Intégration du "
                                     "fichier .csv »");
        return out;
    }
    // Taken over the staged text joined by line feeds, so the line endings of the file itself do
    // not change it.
    const QByteArray digest = QCryptographicHash::hash(lines.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256);
    const QString client = QStringLiteral("000241");
    // A rate or an amount is a number with either decimal mark; an empty piece gives no value.
    auto number = [](const QString& piece) -> std::optional<std::optional<double>> {
        // The outer optional tells whether the piece is acceptable, the inner one whether it holds
        // a value: "" gives an outer value with nothing inside, "abc" gives no outer value, "12,5"
        // gives 12.5.
        if (piece.trimmed().isEmpty()) return std::optional<double>();
        const std::optional<double> v = ui::parse_number(piece.trimmed());
        if (!v) return std::nullopt;
        return v;
    };
    auto head = [](int line) { return QStringLiteral("Ligne %1 du fichier intégré : ").arg(line); };
    // Kept outside the transaction because the database error handler names the line reached; 0
    // means the failure came before the first line.
    int line = 0;
    WriteCount written;
    try {
        db::in_transaction(grille, [&] {
            ui::Progress progress(kGridProgress, static_cast<int>(lines.size()));
            // The grid a client is given replaces the one it had: its rows go with the same
            // transaction, so that a document line is priced by the newest grid.
            execute_counted(grille, QStringLiteral("strgrille, lignes de l'ancienne grille supprimées"),
                            QStringLiteral("delete from strgrille where grille_client_cod = ?"), {client});
            RowInserter rows(grille, QStringLiteral("strgrille"));
            for (const QString& text : lines) {
                const ui::Progress::Step turn(progress);
                ++line;
                const QStringList f = split_fields(text, 7);
                // Read before the line is judged, since the header test below needs both results.
                // A first line whose two fields are numeric or empty is treated as data.
                const auto rate = number(field(f, 5)), amount = number(field(f, 6));
                // A first line of titles is the file's header, as in the other files.
                if (line == 1 && !text.trimmed().isEmpty() && (!rate || !amount)) {
                    out.headerPassed = head(line) + data::titles_line_passed(text);
                    continue;
                }
                // A line that gives no grid row (empty, separators only, short of its 7 fields) is
                // passed over and named, as every reader does.
                if (const QString passed = data::passed_over_reason(text, 7); !passed.isEmpty()) {
                    out.notices << head(line) + passed;
                    continue;
                }
                if (!rate || !amount)
                    throw Refusal{head(line) + QStringLiteral("%1 « %2 » n'est pas un nombre")
                                                   .arg(!rate ? QStringLiteral("le taux") : QStringLiteral("le montant"),
                                                        !rate ? field(f, 5) : field(f, 6)) +
                                  kNothing};
                // This tests the inner values: a typed 0 counts as given, two empty fields do not.
                if (!*rate && !*amount)
                    throw Refusal{head(line) + QStringLiteral("la ligne ne donne ni taux ni montant") + kNothing};
                if (const QString why = master::tarif::values_refusal(*rate, *amount); !why.isEmpty())
                    throw Refusal{head(line) + QStringLiteral("référence « %1 » : ").arg(field(f, 3).trimmed()) + why + kNothing};
                Row row{{QStringLiteral("grille_client_cod"), client},
                        {QStringLiteral("grille_client_nom"), QStringLiteral("CH LORVENNE")},
                        {QStringLiteral("grille_fam_cod"), field(f, 1).trimmed()},
                        {QStringLiteral("grille_fam_nom"), field(f, 2).trimmed()},
                        {QStringLiteral("grille_ref_cod"), field(f, 3).trimmed()},
                        {QStringLiteral("grille_ref_nom"), field(f, 4).trimmed()}};
                // An empty field leaves its column out of the row, so a missing amount or rate is
                // not stored as 0.
                if (*amount) set(row, QStringLiteral("grille_montant"), **amount);
                if (*rate) set(row, QStringLiteral("grille_taux"), **rate);
                set(row, QStringLiteral("grille_ref_fin"), QString());
                rows.add(row);
                ++out.count;
            }
            // Throwing here brings the old grid back; the notices are kept because they say why
            // each line was passed over.
            if (out.count == 0) throw Refusal{QStringLiteral("Le fichier ne donne aucune ligne de grille") + kNothing, true};
            record_integrated(grille, QStringLiteral("G"), QStringLiteral("strtxt"), digest, user, today, out.count);
        });
    } catch (const Refusal& r) {
        // Rows counted before the refusal were rolled back with the rest.
        out.count = 0;
        out.headerPassed.clear();
        if (!r.keepNotices) out.notices.clear();
        out.message = r.text;
        return out;
    } catch (const db::DbError& e) {
        out.count = 0;
        out.notices.clear();
        out.message = QStringLiteral("Ligne %1 : erreur de la base de données (%2) : rien n'a été intégré").arg(line).arg(e.text());
        return out;
    }
    // The run's own bookkeeping entries, named "strinteg " and more, are left out of the tables
    // reported.
    for (const auto& t : written.tables())
        if (!t.first.startsWith(QLatin1String("strinteg "))) out.written.append(t);
    out.ok = true;
    out.message = QStringLiteral("Génération de la base de données terminée.. Vous pouvez contôler les tarifs ");
    return out;
}

}  // namespace kv::integration
