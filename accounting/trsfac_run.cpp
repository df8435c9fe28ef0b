#include "accounting/trsfac_run.h"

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
    if (!company.eof()) {
        ctx.cod_ste = company.text(QStringLiteral("spe_cod"));
        nomSte = company.text(QStringLiteral("spe_nom"));
        ctx.mon_cpt = company.text(QStringLiteral("spe_cpt"));
    }
    ctx.accounts = load_footer_accounts(mondrel);

    RunOutcome out;
    const std::vector<InvoiceKey> invoices = selected_invoices(vente, selection, TotalFilter::NonZeroTotal);
    if (invoices.empty()) return out;
    out.transfer = write_transfer(vente, mondrel, compta, ctx, selection, invoices);
    const Package p = package_of(ctx.cod_ste);
    std::set<int> skipped;
    if (p != Package::None) {
        QDir().mkpath(userFolder);
        out.exported = export_journal(compta, p, userFolder, nomSte);
        for (const RemovedPiece& r : out.exported.removed) skipped.insert(r.piece);
    }
    out.marked = mark_transferred(vente, out.transfer, skipped);
    return out;
}

RunOutcome fill_demo_transfer(const data::InstallationPaths& paths, const QString& date) {
    const db::Database mondrel = db::Database::open(QDir(paths.data).filePath(QStringLiteral("mondrel.mdb")));
    const QString code = mondrel.scalar(QStringLiteral("select spe_cod from strspecif order by rowid")).toString();
    const std::optional<Selection> s = make_selection(code, date);
    if (!s) throw db::DbError(db::err::InvalidArgument, QStringLiteral("date non valide"));
    return transfer_and_export(paths.data, QDir(paths.users).filePath(QStringLiteral("admin")), *s);
}

}  // namespace kv::accounting
