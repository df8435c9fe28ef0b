/*
 * Carries the interventions marked ready from the reservation tables to the planning tool. The
 * selection is first read into memory; the planning table and the rows of the intervention file
 * are then built side by side in one transaction, and only after it are the files written and the
 * import commands started. A failure in those last steps is reported through `say` and ends the
 * run, but the planning table keeps its new content and the row count is still returned.
 */
#include "reservation/planning_export.h"

#include "data/csv.h"
#include "data/installation.h"
#include "data/text_file.h"
#include "platform/process/process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

namespace kv::reservation {
namespace {

// What an export row needs of an equipment line, looked up by "reservation/line", for example
// "00001234/002".
struct MaterialInfo {
    QString ref;
    QString memo;
};

// A line of the intervention file is one line: each line break becomes "/".
QString one_line(QString text) {
    // The pair goes first: "a\r\nb" becomes "a/b", whereas replacing the single characters first
    // would give "a//b".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("/"));
    text.replace(QLatin1Char('\r'), QLatin1Char('/'));
    text.replace(QLatin1Char('\n'), QLatin1Char('/'));
    return text;
}

// Starts the command of a command file; false (with its message said) when it cannot be.
bool start_command(const QString& file, const std::function<void(const QString&)>& say) {
    if (!QFileInfo::exists(file)) {
        say(QStringLiteral("le fichier: ") + QDir::toNativeSeparators(file) +
            QStringLiteral(" n'existe pas -- MAJ non effectuée"));
        return false;
    }
    // Read as a plain file only: a pipe in its place would keep the export waiting, a link would
    // start the command of another file.
    QString problem;
    const QString command = data::program_file_line(QFileInfo(file).path(), QFileInfo(file).fileName(), &problem);
    if (!problem.isEmpty()) {
        say(problem + QStringLiteral(" -- MAJ non effectuée"));
        return false;
    }
    if (!QFileInfo(file).isReadable()) {
        say(QStringLiteral("Le fichier %1 ne peut pas être lu -- MAJ non effectuée").arg(QDir::toNativeSeparators(file)));
        return false;
    }
    // splitCommand keeps a double-quoted part together, so a program path with spaces has to be
    // quoted in the file. The first part is the program, the rest are its arguments.
    const QStringList parts = QProcess::splitCommand(command);
    if (parts.isEmpty()) {
        say(QStringLiteral("Le fichier %1 ne contient aucune commande -- MAJ non effectuée")
                .arg(QDir::toNativeSeparators(file)));
        return false;
    }
    QString error;
    if (!process::start_program(parts.first(), parts.mid(1), &error)) {
        say(QStringLiteral("La commande du fichier %1 n'a pas pu être lancée : %2 -- MAJ non effectuée")
                .arg(QDir::toNativeSeparators(file), error));
        return false;
    }
    return true;
}

}  // namespace

int export_planning(const db::Database& resa, const db::Database& master, const ResaScope& scope,
                    const PlanningPaths& paths, const QDate& today, const std::function<void(const QString&)>& say) {
    // Day "00" lies below each real day, so the text comparison lets in the current month from its
    // first day: the key "20310601" is greater than "20310600", and "20310531" is not.
    const QString threshold = today.toString(QStringLiteral("yyyyMM")) + QStringLiteral("00");
    const data::SqlCondition band = list_band_condition(scope, QStringLiteral("int_resa_num"));
    QString where = QStringLiteral("int_resa_date_tri > ? and int_ok_planning = 'O'");
    // The values must follow the order of the question marks in `where`: the threshold, those of
    // the band, then the deletion mark.
    QVariantList params = {threshold};
    if (!band.sql.isEmpty()) {
        where += QStringLiteral(" and ") + band.sql;
        params += band.params;
    }
    // Nothing of a reservation deleted (or gone) reaches the planning, whatever lines were saved
    // under it.
    where += QStringLiteral(" and int_resa_num in (select resa_no from strresa where resa_nom_clt <> ?)");
    params << QString::fromLatin1(kDeleted);

    // A copy of the row's values, so that the recordset is gone before the transaction starts
    // writing. `key` is the sortable date by which the slots of a day are grouped.
    struct Selected {
        QString num, lig, date, key, surgeon;
        std::array<QString, 5> mats;
    };
    std::vector<Selected> selected;
    {
        // The slot counter below needs the interventions of a day next to each other, which this
        // order gives. The loop reads the columns by position, so the select list and the indexes
        // must change together.
        db::Recordset r = resa.openRecordset(
            QStringLiteral("select int_resa_num, int_resa_lig, int_resa_date, int_resa_date_tri, "
                           "int_resa_chirurgien_nom, int_resa_mat1, int_resa_mat2, int_resa_mat3, int_resa_mat4, "
                           "int_resa_mat5 from strintervention where %1 order by int_resa_date_tri, rowid")
                .arg(where),
            params);
        for (; !r.eof(); r.moveNext()) {
            Selected s{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                       r.value(3).toString(), r.value(4).toString(), {}};
            for (int i = 0; i < 5; ++i) s.mats[i] = r.value(5 + i).toString();
            selected.push_back(std::move(s));
        }
    }
    // Returns before anything is deleted: with nothing selected, the planning table and the files
    // stay as they were.
    if (selected.empty()) {
        say(QStringLiteral("aucune intervention est planifiée à une date ultérieure au début du mois en cours "));
        return 0;
    }

    // The equipment lines and the clients of the reservations selected, read once.
    QHash<QString, MaterialInfo> materials;
    QHash<QString, QString> clients;
    {
        // The same condition serves as a subquery, so its values have to be passed again with each
        // query that contains it.
        const QString sub = QStringLiteral("select int_resa_num from strintervention where %1").arg(where);
        QVariantList p2 = params;
        db::Recordset m = resa.openRecordset(
            QStringLiteral("select mat_resa_num, mat_resa_lig, mat_resa_ref, mat_memo from strmateriel "
                           "where mat_resa_num in (%1)")
                .arg(sub),
            p2);
        for (; !m.eof(); m.moveNext())
            materials.insert(m.value(0).toString() + QLatin1Char('/') + m.value(1).toString(),
                             {m.value(2).toString(), m.value(3).toString()});
        db::Recordset c = resa.openRecordset(
            QStringLiteral("select resa_no, resa_num_clt from strresa where resa_no in (%1)").arg(sub), params);
        for (; !c.eof(); c.moveNext()) clients.insert(c.value(0).toString(), c.value(1).toString());
    }

    std::vector<data::csv::Row> lines;
    QStringList refused;
    db::in_transaction(resa, [&] {
        resa.execute(QStringLiteral("delete from strplanning"));
        QString group;
        int hour = 7;
        for (const Selected& s : selected) {
            if (s.key != group) {
                group = s.key;
                hour = 7;
            }
            // The first intervention of a day gets 08:00, the fifteenth 22:00; the sixteenth and
            // the rest of that day are refused, since the counter only goes back to 7 on a new
            // date key. A refused one enters neither the table nor the file.
            ++hour;
            if (hour > kLastPlanningStart) {
                refused << s.num + QLatin1Char('/') + s.lig + QStringLiteral(" du ") + s.date;
                continue;
            }
            QString ref = QStringLiteral(" "), memo = QStringLiteral(" ");
            QString matRef, matMemo;
            // Deleting an intervention keeps its row, puts the mark in the surgeon's name and
            // empties the slots. While such a row still has int_ok_planning 'O' it is exported,
            // with the mark in place of reference and memo.
            if (s.surgeon == QLatin1String(kDeleted)) {
                matRef = matMemo = QString::fromLatin1(kDeleted);
            } else {
                for (const QString& slot : s.mats) {
                    const auto it = materials.constFind(s.num + QLatin1Char('/') + slot);
                    if (slot.isEmpty() || it == materials.constEnd()) continue;
                    if (!it->ref.trimmed().isEmpty()) ref += it->ref.trimmed() + QStringLiteral("/ ");
                    if (!it->memo.trimmed().isEmpty()) memo += it->memo.trimmed() + QStringLiteral("/ ");
                }
                // The single space left over means that nothing was found. References "AB12" and
                // "C3" build " AB12/ C3/ ", which loses its last two characters; the reference is
                // then held to 30 characters, leading space included, the memo is not.
                matRef = ref == QLatin1String(" ") ? QStringLiteral("non renseigne") : ref.left(ref.size() - 2).left(30);
                matMemo = memo == QLatin1String(" ") ? QStringLiteral("non renseigne") : memo.left(memo.size() - 2);
            }
            const QString lieu = clients.value(s.num, QStringLiteral("000000"));
            const QString start = QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
            const QString end = QStringLiteral("%1:00").arg(hour + 1, 2, 10, QLatin1Char('0'));
            // Seven digits of the number, then the line: reservation "00001234" with line "002"
            // gives "0001234002".
            const QString index = s.num.right(7) + s.lig;
            resa.execute(QStringLiteral("insert into strplanning (pla_date_debut, pla_heure_debut, pla_date_fin, "
                                        "pla_heure_fin, pla_lieu_int, pla_mat_ref, pla_memo, pla_resa_lig, "
                                        "pla_chirurgien, pla_planning) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 'POSES')"),
                         {s.date, start, s.date, end, lieu, matRef, matMemo, index, s.surgeon});
            // The file row is not a plain copy of the table row: the place is padded to six
            // digits, the reference trimmed and the surgeon put before the memo.
            data::csv::Row row = {s.date, start, s.date, end, lieu.rightJustified(6, QLatin1Char('0')),
                                  matRef.trimmed(), s.surgeon + QStringLiteral(" - ") + matMemo, index,
                                  QStringLiteral("POSES"), QStringLiteral("KESTRAN")};
            for (data::csv::Cell& cell : row) cell.text = one_line(cell.text);
            lines.push_back(std::move(row));
        }
    });

    // The clinics: the invoiceable clients of the window's client list.
    std::vector<data::csv::Row> clinics;
    {
        QString sql = QStringLiteral("select clt_cod, clt_nom, clt_l5, clt_fac from strclient");
        QVariantList p;
        if (scope.droitZone == QLatin1String("O")) {
            sql += QStringLiteral(" where clt_zone = ?");
            p << scope.userAbr;
        }
        sql += QStringLiteral(" order by clt_nom");
        for (db::Recordset c = master.openRecordset(sql, p); !c.eof(); c.moveNext())
            if (c.value(3).toString() == QLatin1String("O"))
                clinics.push_back({c.value(0).toString().rightJustified(6, QLatin1Char('0')), one_line(c.value(1).toString()),
                                   one_line(c.value(2).toString()), QStringLiteral("KESTRAN")});
    }
    const QString folder = QDir(paths.userFolder).filePath(QStringLiteral("resa"));
    // The planning tool reads these files: its texts are written as typed ("-REF=1" stays so).
    const data::csv::Format format{QLatin1Char(';'), QLatin1Char(','), false};
    QString error;
    // The second file is not tried when the first fails, and no import command is started after a
    // failed write.
    if (!data::csv::write_file(QDir(folder).filePath(QStringLiteral("Planning_Clinique.csv")),
                               {"Code", "nom", "ville", "type1"}, clinics, format, &error) ||
        !data::csv::write_file(QDir(folder).filePath(QStringLiteral("Planning_Intervention.csv")),
                               {"debut", "heuredeb", "fin", "heurefin", "lieu", "mat", "memo", "index", "planning",
                                "type2"},
                               lines, format, &error)) {
        say(error + QStringLiteral(" -- MAJ non effectuée"));
        return static_cast<int>(lines.size());
    }
    // Refusals do not stop the export. At most 20 are listed: for 23 the message shows twenty and
    // then "...".
    if (!refused.isEmpty())
        say(QStringLiteral("Plus de %1 interventions le même jour : %2 intervention(s) non planifiée(s), à placer "
                           "à la main :\n")
                .arg(kLastPlanningStart - 7)
                .arg(refused.size()) +
            QStringList(refused.mid(0, 20)).join(QLatin1Char('\n')) +
            (refused.size() > 20 ? QStringLiteral("\n...") : QString()));

    const QDir program(paths.programFolder.trimmed());
    // The clients' command goes first; when it cannot be started, the interventions' command is
    // not tried.
    if (!start_command(program.filePath(QStringLiteral("planning_client.txt")), say)) return static_cast<int>(lines.size());
    if (!start_command(program.filePath(QStringLiteral("planning_intervention.txt")), say))
        return static_cast<int>(lines.size());
    say(QStringLiteral("Le planning a été mis à jour"));
    return static_cast<int>(lines.size());
}

}  // namespace kv::reservation
