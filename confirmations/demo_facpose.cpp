/*
 * Picks one confirmation still marked 'N' in the company's database and passes its year, number
 * and date to generate_invoices. It returns quietly when a database is absent, pose_files refuses
 * or nothing is left to invoice.
 */
#include "confirmations/demo_facpose.h"

#include "confirmations/facpose_rules.h"
#include "confirmations/pose_store.h"
#include "data/installation.h"

#include <QDir>
#include <QFileInfo>

namespace kv::confirmations {

void fill_demo_facpose(const data::InstallationPaths& paths) {
    const QDir data(paths.data);
    if (!QFileInfo::exists(data.filePath(QStringLiteral("mondrel.mdb")))) return;
    const db::Database mondrel = db::Database::open(data.filePath(QStringLiteral("mondrel.mdb")));
    const PoseFiles f = pose_files(mondrel, paths.data, QString());
    if (!f.refusal.isEmpty() || !QFileInfo::exists(f.confirmations)) return;
    QString aa, no, date;
    {
        // The three values are copied out so that this connection is gone before generate_invoices
        // works on the same file.
        const db::Database conf = db::Database::open(f.confirmations);
        db::Recordset rs = conf.openRecordset(
            QStringLiteral("select fac_aa, fac_no, fac_dat from strcdee where fac_cpt = 'N' order by fac_no, rowid limit 1"));
        if (rs.eof()) return;
        aa = rs.text(QStringLiteral("fac_aa"));
        no = rs.text(QStringLiteral("fac_no"));
        date = rs.text(QStringLiteral("fac_dat"));
    }
    InvoicingRun run;
    run.dataFolder = paths.data;
    run.confirmationsPath = f.confirmations;
    run.productsPath = f.products;
    run.invoiceDate = date;
    // Year and number go together, because the numbers start again every year.
    run.selection.pickedYear = aa;
    run.selection.pickedNo = no;
    InvoicingResult result;
    generate_invoices(run, [](const QString&) {}, result);
}

}  // namespace kv::confirmations
