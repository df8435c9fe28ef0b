#include "accounting/trsfac_commit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <filesystem>
#include <system_error>

namespace kv::accounting {
namespace {

const QString kSales = QStringLiteral("vte");

// The file under its work name, whole, flushed to the disk; ExportFileError otherwise.
void commit_write_pending(const QString& path, const QStringList& lines) {
    const QString pending = pending_file_path(path);
    QFile file(pending);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw ExportFileError(db::err::Generic, QStringLiteral("Le fichier %1 ne peut pas être créé : %2")
                                                    .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    const QByteArray bytes = export_file_bytes(lines);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.errorString();
        file.close();
        QFile::remove(pending);
        throw ExportFileError(db::err::Generic, QStringLiteral("Le fichier %1 n'a pas pu être écrit : %2")
                                                    .arg(QDir::toNativeSeparators(path), why));
    }
    file.close();
}

// The staging rows and the pending file of the journal entries.
void commit_export(const db::Database& compta, const ExportTarget& t, const std::vector<JournalEntry>& entries,
                   CommitResult& out) {
    write_staging(compta, t.package, staging_rows(t.package, entries, t.nomSte));
    out.rows = read_staging(compta, t.package);
    out.totals = staging_totals(t.package, out.rows);
    out.path = QDir(t.userFolder).filePath(export_file_name(t.package));
    out.entries = static_cast<int>(entries.size());
    const QStringList lines = file_lines(t.package, out.rows);
    out.lines = static_cast<int>(lines.size());
    commit_write_pending(out.path, lines);
}

// The pending file takes its name, replacing the previous file at once.
void commit_rename(CommitResult& out) {
    if (out.path.isEmpty()) return;
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(pending_file_path(out.path).toStdU16String()),
                            std::filesystem::path(out.path.toStdU16String()), ec);
    if (ec)
        out.renameProblem = QStringLiteral("Le fichier %1 n'a pas pu être mis en place : %2")
                                .arg(QDir::toNativeSeparators(out.path), QString::fromStdString(ec.message()));
}

void commit_discard_pending(const CommitResult& out) {
    if (!out.path.isEmpty()) QFile::remove(pending_file_path(out.path));
}

// A file left under its work name by a run that stopped: when it is the file of the journal now
// kept, that run was committed and only the rename is missing, which is done now; any other
// (a run rolled back) is removed.
void commit_finish_pending(const db::Database& compta, const ExportTarget& t) {
    if (t.package == Package::None) return;
    const QString path = QDir(t.userFolder).filePath(export_file_name(t.package));
    const QString pending = pending_file_path(path);
    if (!QFileInfo::exists(pending)) return;
    QFile file(pending);
    QByteArray left;
    if (file.open(QIODevice::ReadOnly)) left = file.readAll();
    file.close();
    const std::vector<JournalEntry> entries = read_journal(compta);
    bool kept = false;
    if (!entries.empty()) {
        kept = left == export_file_bytes(file_lines(t.package, staging_rows(t.package, entries, t.nomSte)));
    }
    if (!kept) {
        QFile::remove(pending);
        return;
    }
    CommitResult done;
    done.path = path;
    commit_rename(done);
}

}  // namespace

QString pending_file_path(const QString& path) { return path + QStringLiteral(".tmp"); }

CommitResult commit_transfer(const db::Database& vente, const db::Database& compta, const TransferResult& plan,
                             const ExportTarget& target) {
    CommitResult out;
    commit_finish_pending(compta, target);
    db::Attached sales(compta, vente.path(), kSales);
    try {
        db::in_transaction(compta, [&] {
            compta.execute(QStringLiteral("delete from strecrit"));
            for (const auto& [row, imp] : plan.lineAccounts)
                compta.execute(QStringLiteral("update vte.strfacl set fac_imp = ? where rowid = ?"), {imp, row});
            for (const JournalEntry& e : plan.journal)
                compta.execute(
                    QStringLiteral("insert into strecrit (mvt_num, mvt_pie, mvt_mvt, mvt_lib, mvt_licp, mvt_cpt, "
                                   "mvt_cpcl, mvt_mon, mvt_cod, mvt_let, mvt_rel1, mvt_rel2, dte_mvt, dech_mvt, "
                                   "tri_mvt) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {e.num, e.pie, e.mvt, e.lib, e.licp, e.cpt, e.cpcl, e.mon, e.cod, e.let, e.rel1, e.rel2, e.dte,
                     e.dech, e.tri});
            for (const InvoiceKey& k : plan.toMark)
                out.marked +=
                    compta.execute(QStringLiteral("update vte.strface set fac_cpt = 'T' where rowid = ?"), {k.rowid});
            if (target.package != Package::None && !plan.journal.empty())
                commit_export(compta, target, read_journal(compta), out);
        });
    } catch (...) {
        commit_discard_pending(out);
        throw;
    }
    commit_rename(out);
    return out;
}

CommitResult commit_redo(const db::Database& vente, const db::Database& compta, const ExportTarget& target) {
    CommitResult out;
    commit_finish_pending(compta, target);
    db::Attached sales(compta, vente.path(), kSales);
    try {
        db::in_transaction(compta, [&] {
            const std::vector<JournalEntry> entries = read_journal(compta);
            if (entries.empty()) return;
            QSet<QString> seen;
            for (const JournalEntry& e : entries) {
                const QString key = QString::number(e.pie) + QLatin1Char('|') + e.tri;
                if (seen.contains(key)) continue;
                seen.insert(key);
                const QString number = piece_invoice_number(target.codSte, e.lib);
                if (number.isEmpty()) continue;
                out.marked += compta.execute(
                    QStringLiteral("update vte.strface set fac_cpt = 'T' where fac_lg = 'ENT' and fac_cpt = 'N' and "
                                   "fac_no = ? and tri_datf = ?"),
                    {number, e.tri});
            }
            commit_export(compta, target, entries, out);
        });
    } catch (...) {
        commit_discard_pending(out);
        throw;
    }
    commit_rename(out);
    return out;
}

}  // namespace kv::accounting
