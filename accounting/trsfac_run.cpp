/*
 * Runs one transfer over three databases in the data folder: company settings come from mondrel,
 * invoices from vente, and the journal is committed with compta. The order matters: a file still
 * pending from the last run is finished first, then invoices are selected, planned into pieces and
 * committed with the export. Problems leave as exceptions, while an empty selection returns a
 * default outcome. The demo entry only builds a selection and follows the same path.
 */
#include "accounting/trsfac_run.h"

#include "accounting/trsfac_commit.h"

#include <QDir>

namespace kv::accounting {

RunOutcome transfer_and_export(const QString& dataFolder, const QString& userFolder, const Selection& selection) {
    const QDir data(dataFolder);
    const db::Database vente = db::Database::open(data.filePath(QStringLiteral("vente.mdb")));
    const db::Database mondrel = db::Database::open(data.filePath(QStringLiteral("mondrel.mdb")));
    const db::Database compta = db::Database::open(data.filePath(QStringLiteral("compta.mdb")));
    db::Recordset company = mondrel.openRecordset(QStringLiteral("select spe_cod, spe_nom, spe_cpt from strspecif order by rowid"));
    JournalContext ctx;
    QString nomSte;
    // Only the first row counts. Without one, code, name and currency stay empty and the run goes
    // on.
    if (!company.eof()) {
        ctx.cod_ste = company.text(QStringLiteral("spe_cod"));
        nomSte = company.text(QStringLiteral("spe_nom"));
        ctx.mon_cpt = company.text(QStringLiteral("spe_cpt"));
    }
    ctx.accounts = load_footer_accounts(mondrel);

    RunOutcome out;
    const Package p = package_of(ctx.cod_ste);
    const ExportTarget target{p, userFolder, nomSte, ctx.cod_ste};
    // The file of the last transfer is put in place first, also when nothing new is to go.
    const QString waiting = finish_pending_file(compta, target).problem;
    // Stops before any invoice is selected, so no new commit starts while the earlier file is
    // still unplaced.
    if (!waiting.isEmpty()) throw ExportFileError(db::err::Generic, waiting);
    const std::vector<InvoiceKey> invoices = selected_invoices(vente, selection, TotalFilter::NonZeroTotal);
    // Leaves before the folder is created: the path stays empty and the marked count 0.
    if (invoices.empty()) return out;
    out.transfer = plan_transfer(vente, mondrel, ctx, selection, invoices);
    if (p != Package::None) QDir().mkpath(userFolder);
    const CommitResult c = commit_transfer(vente, compta, out.transfer, target);
    if (!c.renameProblem.isEmpty()) throw db::DbError(db::err::Generic, c.renameProblem);
    out.exported.path = c.path;
    out.exported.lines = c.lines;
    out.exported.totals = c.totals;
    out.marked = c.marked;
    return out;
}

RunOutcome fill_demo_transfer(const data::InstallationPaths& paths, const QString& date) {
    const db::Database mondrel = db::Database::open(QDir(paths.data).filePath(QStringLiteral("mondrel.mdb")));
    const QString code = mondrel.scalar(QStringLiteral("select spe_cod from strspecif order by rowid")).toString();
    const std::optional<Selection> s = make_selection(code, date);
    // A selection that cannot be built from the date is refused here, before vente and compta are
    // opened.
    if (!s) throw db::DbError(db::err::InvalidArgument, QStringLiteral("date non valide"));
    return transfer_and_export(paths.data, QDir(paths.users).filePath(QStringLiteral("admin")), *s);
}

}  // namespace kv::accounting
