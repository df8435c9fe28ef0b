#include "accounting/trsfac_commit.h"

#include "accounting/trsfac_copy.h"
#include "data/schema.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace kv::accounting {
namespace {

const QString kSales = QStringLiteral("vte");
const QString kRuns = QStringLiteral("strtransfert");

QString commit_new_mark() {
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz")) +
           QString::number(QRandomGenerator::global()->bounded(1000, 10000));
}

// Companies made before runs were recorded get the table at their first transfer, and those
// made before the hand-over was kept get its field.
void commit_runs_table(const db::Database& compta) {
    const data::DatabaseSchema* schema = data::registry().database(QStringLiteral("compta.mdb"));
    if (!schema) return;
    if (!compta.hasTable(kRuns)) {
        data::create_missing_tables(compta, *schema);
        return;
    }
    const db::TableDef* declared = schema->table(kRuns);
    if (!declared) return;
    const db::TableDef present = compta.tableDef(kRuns);
    for (const db::FieldDef& f : declared->fields) {
        const bool there = std::any_of(present.fields.begin(), present.fields.end(), [&](const db::FieldDef& p) {
            return p.name.compare(f.name, Qt::CaseInsensitive) == 0;
        });
        if (!there) compta.appendField(kRuns, f);
    }
}

// The run of this unit of work comes after the others, its file neither in place nor handed
// over yet; the rows of the runs before it stay.
void commit_record_run(const db::Database& compta, const QString& mark, const QString& file) {
    if (!compta.hasTable(kRuns) || mark.isEmpty()) return;
    compta.execute(QStringLiteral("insert into strtransfert (trs_run, trs_fichier, trs_place, trs_remis) "
                                  "values (?, ?, 'N', 'N')"),
                   {mark, file});
}

// Told once the file took its name. A failure here leaves the run waiting: the next opening
// finds the file in place, the same as the journal's, and records it then.
void commit_run_placed(const db::Database& compta, const QString& mark) {
    try {
        compta.execute(QStringLiteral("update strtransfert set trs_place = 'O' where trs_run = ?"), {mark});
    } catch (const db::DbError&) {
    }
}

// The file under its work name, written as it comes and flushed to the disk at its end;
// ExportFileError (the work file removed) when it cannot be.
class CommitPendingFile {
public:
    CommitPendingFile(const QString& path, const QString& mark)
        : pending_(pending_file_path(path, mark)), name_(QFileInfo(path).fileName()), file_(pending_) {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            const int why = errno;
            throw ExportFileError(db::err::Generic, QStringLiteral("Le fichier %1 ne peut pas être créé : %2.")
                                                        .arg(name_, file_system_text(std::error_code(why, std::generic_category()))));
        }
    }
    void write(const QByteArray& bytes) {
        if (file_.write(bytes) != bytes.size()) fail();
        digest_.addData(bytes);
    }
    QByteArray digest() const { return digest_.result().toHex(); }
    void finish() {
        if (!file_.flush()) fail();
        file_.close();
    }

private:
    [[noreturn]] void fail() {
        const int why = errno;
        file_.close();
        QFile::remove(pending_);
        throw ExportFileError(db::err::Generic, QStringLiteral("Le fichier %1 n'a pas pu être écrit : %2.")
                                                    .arg(name_, file_system_text(std::error_code(why, std::generic_category()))));
    }

    QString pending_, name_;
    QFile file_;
    QCryptographicHash digest_{QCryptographicHash::Sha256};
};

// The staging rows of the journal now in strecrit and the pending file they make, walked a
// batch at a time: a journal of any length is never held whole.
void commit_export(const db::Database& compta, const ExportTarget& t, const QString& mark, CommitResult& out) {
    compta.execute(QStringLiteral("delete from ") + staging_table(t.package));
    for_each_journal_batch(compta, JournalOrder::Journal, [&](const std::vector<JournalEntry>& entries) {
        append_staging(compta, t.package, staging_rows(t.package, entries, t.nomSte));
        out.entries += static_cast<int>(entries.size());
    });
    out.path = QDir(t.userFolder).filePath(export_file_name(t.package));
    CommitPendingFile file(out.path, mark);
    const StagedFile staged = staged_file(compta, t.package, [&](const QByteArray& bytes) { file.write(bytes); });
    file.finish();
    out.totals = staged.totals;
    out.lines = staged.lines;
    // The run's own file: where it was written and what its bytes are.
    if (compta.hasTable(kRuns) && compta.tableDef(kRuns).field(QStringLiteral("trs_empreinte")) != nullptr)
        compta.execute(QStringLiteral("update strtransfert set trs_dossier = ?, trs_empreinte = ? where trs_run = ?"),
                       {QDir(t.userFolder).dirName(), QString::fromLatin1(file.digest()), mark});
}

// The work file takes its name, replacing the previous file at once; the problem in French
// otherwise.
QString commit_rename(const QString& from, const QString& to) {
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()), ec);
    if (!ec) return QString();
    return QStringLiteral("Le fichier %1 n'a pas pu être mis en place : %2.")
        .arg(QFileInfo(to).fileName(), file_system_text(ec));
}

// The file the staging rows of the last run make, byte for byte.
QByteArray commit_staged_bytes(const db::Database& compta, Package p) {
    QByteArray out;
    staged_file(compta, p, [&](const QByteArray& bytes) { out += bytes; });
    return out;
}

QByteArray commit_file_bytes(const QString& path) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

// Runs the unit of work; a failure removes the work file it was writing.
template <typename F>
void commit_unit(const db::Database& compta, const CommitResult& out, const QString& mark, F work) {
    try {
        db::in_transaction(compta, work);
    } catch (...) {
        if (!out.path.isEmpty()) QFile::remove(pending_file_path(out.path, mark));
        throw;
    }
}

// After the commit: the file takes its name, and the run is recorded in place.
void commit_place(const db::Database& compta, const QString& mark, CommitResult& out) {
    if (out.path.isEmpty()) return;
    out.renameProblem = commit_rename(pending_file_path(out.path, mark), out.path);
    if (out.renameProblem.isEmpty()) commit_run_placed(compta, mark);
}

const QString kRedoAsked =
    QStringLiteral("\nRefaites le fichier à partir du dernier transfert existant avant un nouveau transfert.");

}  // namespace

QString pending_file_path(const QString& path, const QString& mark) {
    return path + QLatin1Char('.') + mark + QStringLiteral(".tmp");
}

namespace {

bool commit_field_present(const db::Recordset& rs, const char* field) {
    return rs.fieldIndex(QLatin1String(field)) >= 0;
}

// The run of the first row of a read of strtransfert (rowid first).
TransferRun commit_read_run(const db::Database& compta, const QString& where) {
    TransferRun run;
    if (!compta.hasTable(kRuns)) return run;
    db::Recordset rs = compta.openRecordset(QStringLiteral("select rowid as trs_rang, * from strtransfert ") + where +
                                            QStringLiteral(" order by rowid desc limit 1"));
    if (rs.eof()) return run;
    run.mark = rs.text(QStringLiteral("trs_run"));
    run.file = rs.text(QStringLiteral("trs_fichier"));
    run.placed = rs.text(QStringLiteral("trs_place")) == QLatin1String("O");
    run.handedOver = !commit_field_present(rs, "trs_remis") || rs.text(QStringLiteral("trs_remis")) != QLatin1String("N");
    run.copiedToAccounting =
        commit_field_present(rs, "trs_copie") && rs.text(QStringLiteral("trs_copie")) == QLatin1String("O");
    if (commit_field_present(rs, "trs_refait")) run.remadeBy = rs.text(QStringLiteral("trs_refait"));
    if (commit_field_present(rs, "trs_dossier")) run.folder = rs.text(QStringLiteral("trs_dossier"));
    if (commit_field_present(rs, "trs_empreinte")) run.digest = rs.text(QStringLiteral("trs_empreinte"));
    run.number = rs.value(QStringLiteral("trs_rang")).toInt();
    // The mark begins with the moment the run started, in universal time.
    QDateTime at = QDateTime::fromString(run.mark.left(17), QStringLiteral("yyyyMMddHHmmsszzz"));
    if (at.isValid()) {
        at.setTimeZone(QTimeZone::utc());
        run.started = at.toLocalTime().toString(QStringLiteral("dd/MM/yyyy à HH:mm"));
    }
    return run;
}

}  // namespace

TransferRun last_transfer_run(const db::Database& compta) { return commit_read_run(compta, QString()); }

TransferRun last_run_copied_to_accounting(const db::Database& compta) {
    if (!compta.hasTable(kRuns) || compta.tableDef(kRuns).field(QStringLiteral("trs_copie")) == nullptr) return {};
    return commit_read_run(compta, QStringLiteral("where trs_copie = 'O'"));
}

QByteArray run_file_digest(const db::Database& compta, const TransferRun& run, Package p) {
    if (!run.digest.isEmpty()) return run.digest.toLatin1();
    if (run.mark.isEmpty() || run.mark != last_transfer_run(compta).mark) return QByteArray();
    return file_digest(commit_staged_bytes(compta, p));
}

QString run_file_elsewhere(const db::Database& compta, const TransferRun& run, const ExportTarget& target) {
    const QString name = export_file_name(target.package);
    const QString path = QDir(target.userFolder).filePath(name);
    const QByteArray expected = run_file_digest(compta, run, target.package);
    const bool present = QFileInfo(path).isFile();
    if (present && !expected.isEmpty() && file_digest(commit_file_bytes(path)) == expected) return QString();
    const QString mine = QDir(target.userFolder).dirName();
    QString which = QStringLiteral("Le fichier %1 du transfert n° %2").arg(name).arg(run.number);
    if (!run.started.isEmpty()) which += QStringLiteral(" du %1").arg(run.started);
    const QString here = present ? QStringLiteral("le fichier %1 du dossier de l'utilisateur %2 est celui d'un autre transfert")
                                 .arg(name, mine)
                           : QStringLiteral("le dossier de l'utilisateur %1 n'a pas de fichier %2").arg(mine, name);
    if (!run.folder.isEmpty() && run.folder != mine)
        return QStringLiteral("%1 n'a pas été transmis à la comptabilité, et %2 : ce fichier est dans le dossier de "
                              "l'utilisateur %3.\nRien n'est copié : transmettez-le depuis une session de %3, ou "
                              "refaites le fichier à partir du dernier transfert existant.")
            .arg(which, here, run.folder);
    return QStringLiteral("%1 n'a pas été transmis à la comptabilité, et %2.\nRien n'est copié : refaites le fichier à "
                          "partir du dernier transfert existant.")
        .arg(which, here);
}

void record_hand_over(const db::Database& compta, const QString& mark, bool copiedToAccounting) {
    if (mark.isEmpty() || !compta.hasTable(kRuns)) return;
    commit_runs_table(compta);
    compta.execute(QStringLiteral("update strtransfert set trs_remis = 'O', trs_copie = ? where trs_run = ?"),
                   {copiedToAccounting ? QStringLiteral("O") : QStringLiteral("N"), mark});
}

PendingFile finish_pending_file(const db::Database& compta, const ExportTarget& t) {
    PendingFile out;
    if (t.package == Package::None) return out;
    commit_runs_table(compta);
    const QString name = export_file_name(t.package);
    const QDir folder(t.userFolder);
    const QString path = folder.filePath(name);
    const TransferRun run = last_transfer_run(compta);
    const bool waits = !run.mark.isEmpty() && run.file == name && !run.placed;
    QString problem;
    bool found = false;
    // Work files of this export: the last run's is put in place; the others are of runs
    // rolled back, or of a run whose file was made again and put in place since.
    const QString prefix = name + QLatin1Char('.');
    for (const QString& f : folder.entryList({prefix + QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden)) {
        const QString mark = f.mid(prefix.size()).chopped(4);
        const QString pending = folder.filePath(f);
        if (waits && mark == run.mark) {
            found = true;
            problem = commit_rename(pending, path);
            out.placed = problem.isEmpty();
            if (out.placed) commit_run_placed(compta, run.mark);
        } else {
            QFile::remove(pending);
        }
    }
    // The work name of the runs before marks: its file is the last transfer's when it is the
    // one the staging rows make.
    const QString unmarked = path + QStringLiteral(".tmp");
    if (QFileInfo(unmarked).isFile()) {
        const bool journal =
            compta.scalar(QStringLiteral("select 1 from strecrit where mvt_num = '02' limit 1")).isValid();
        if (run.mark.isEmpty() && journal && commit_file_bytes(unmarked) == commit_staged_bytes(compta, t.package)) {
            problem = commit_rename(unmarked, path);
            out.placed = problem.isEmpty();
        } else
            QFile::remove(unmarked);
    }
    // No work file here: a stop after the file took its name (it is the staging rows' file),
    // or a file waiting on another workstation.
    if (waits && !found) {
        if (commit_file_bytes(path) == commit_staged_bytes(compta, t.package))
            commit_run_placed(compta, run.mark);
        else
        {
            problem = QStringLiteral("Le fichier %1 du dernier transfert n'est pas en place sur ce poste.").arg(name);
            if (!run.folder.isEmpty() && run.folder != folder.dirName())
                problem += QStringLiteral(" Il a été écrit dans le dossier de l'utilisateur %1.").arg(run.folder);
        }
    }
    if (!problem.isEmpty()) out.problem = problem + kRedoAsked;
    return out;
}

CommitResult commit_transfer(const db::Database& vente, const db::Database& compta, const TransferResult& plan,
                             const ExportTarget& target, const BeforeFile& beforeFile) {
    CommitResult out;
    // The pieces of the last transfer leave the journal only once their file is in place.
    const QString waiting = finish_pending_file(compta, target).problem;
    if (!waiting.isEmpty()) throw ExportFileError(db::err::Generic, waiting);
    db::Attached sales(compta, vente.path(), kSales);
    const bool exported = target.package != Package::None && !plan.journal.empty();
    const QString mark = exported ? commit_new_mark() : QString();
    commit_unit(compta, out, mark, [&] {
        compta.execute(QStringLiteral("delete from strecrit"));
        // One statement each, prepared once for the thousands of rows a transfer writes.
        const db::Statement lineAccount = compta.prepare(QStringLiteral("update vte.strfacl set fac_imp = ? where rowid = ?"));
        for (const auto& [row, imp] : plan.lineAccounts) lineAccount.execute({imp, row});
        const db::Statement entry = compta.prepare(
            QStringLiteral("insert into strecrit (mvt_num, mvt_pie, mvt_mvt, mvt_lib, mvt_licp, mvt_cpt, "
                           "mvt_cpcl, mvt_mon, mvt_cod, mvt_let, mvt_rel1, mvt_rel2, dte_mvt, dech_mvt, "
                           "tri_mvt) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (size_t i = 0; i < plan.journal.size(); ++i) {
            const JournalEntry e = plan.journal.at(i);
            entry.execute({e.num, e.pie, e.mvt, e.lib, e.licp, e.cpt, e.cpcl, e.mon, e.cod, e.let, e.rel1, e.rel2, e.dte,
                           e.dech, e.tri});
        }
        // Each invoice only while it is as the plan read it: one another desk's transfer took
        // since the plan would be exported twice. Then nothing of this run is written.
        const db::Statement invoiceMark = compta.prepare(
            plan.unmarkedOnly ? QStringLiteral("update vte.strface set fac_cpt = 'T' where rowid = ? and fac_no = ? and "
                                               "fac_cpt = 'N'")
                              : QStringLiteral("update vte.strface set fac_cpt = 'T' where rowid = ? and fac_no = ?"));
        QStringList taken;
        for (const InvoiceKey& k : plan.toMark) {
            const int marked = invoiceMark.execute({k.rowid, k.no});
            if (marked == 0) taken << k.no;
            out.marked += marked;
        }
        if (!taken.isEmpty())
            throw ExportFileError(db::err::Generic,
                                  QStringLiteral("%1 transférée%2 sur un autre poste depuis la préparation de ce "
                                                 "transfert : rien n'est transféré.")
                                      .arg(taken.size() == 1 ? QStringLiteral("La facture %1 a été").arg(taken.front())
                                                             : QStringLiteral("Les factures %1 ont été")
                                                                   .arg(taken.join(QStringLiteral(", "))),
                                           taken.size() == 1 ? QString() : QStringLiteral("s")));
        if (target.package != Package::None) commit_record_run(compta, mark, export_file_name(target.package));
        if (!exported) return;
        if (beforeFile) beforeFile(compta);
        commit_export(compta, target, mark, out);
    });
    commit_place(compta, mark, out);
    return out;
}

CommitResult commit_redo(const db::Database& vente, const db::Database& compta, const ExportTarget& target,
                         const BeforeFile& beforeFile) {
    CommitResult out;
    // A file waiting is put in place when it can be; the redo makes it again all the same.
    finish_pending_file(compta, target);
    db::Attached sales(compta, vente.path(), kSales);
    // A mark of its own: the work file of the run it makes again stays until the redo is kept.
    const QString mark = commit_new_mark();
    commit_unit(compta, out, mark, [&] {
        bool any = false;
        QSet<QString> seen;
        const db::Statement invoiceMark = compta.prepare(
            QStringLiteral("update vte.strface set fac_cpt = 'T' where fac_lg = 'ENT' and fac_cpt = 'N' and fac_no = ? and "
                           "tri_datf = ?"));
        for_each_journal_batch(compta, JournalOrder::Journal, [&](const std::vector<JournalEntry>& entries) {
            any = true;
            for (const JournalEntry& e : entries) {
                const QString key = QString::number(e.pie) + QLatin1Char('|') + e.tri;
                if (seen.contains(key)) continue;
                seen.insert(key);
                const QString number = piece_invoice_number(target.codSte, e.lib);
                if (number.isEmpty()) continue;
                out.marked += invoiceMark.execute({number, e.tri});
            }
        });
        if (!any) return;
        const QString remade = last_transfer_run(compta).mark;
        commit_record_run(compta, mark, export_file_name(target.package));
        if (!remade.isEmpty())
            compta.execute(QStringLiteral("update strtransfert set trs_refait = ? where trs_run = ?"), {mark, remade});
        if (beforeFile) beforeFile(compta);
        commit_export(compta, target, mark, out);
    });
    commit_place(compta, mark, out);
    return out;
}

}  // namespace kv::accounting
