// The standard edition at scale: 100 invoices of 10 lines printed in one run to one PDF file,
// the time per page, beside the same pages drawn by QPainter alone into a QPdfWriter (the
// operations of the run recorded once and replayed), and the peak memory of the process.

#include "bench/bench_support.h"
#include "data/installation.h"
#include "editions/edition_engine.h"
#include "platform/db/db.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// 100 invoices numbered from 900001, 10 lines each, written straight into "vente.mdb".
void bench_editions_fill(const kv::db::Database& vente) {
    kv::db::in_transaction(vente, [&] {
        for (int d = 1; d <= 100; ++d) {
            const QString no = QString::number(900000 + d);
            vente.execute(QStringLiteral(
                              "insert into strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_nom_edt, fac_l1, fac_l5, "
                              "fac_datf, tri_datf, fac_mon, fac_eur, fac_blv, fac_rglt, fac_trs, fac_fco) values "
                              "('2026', ?, 'ENT', '000001', 'CLINIQUE BENCH', 'CLINIQUE BENCH', '1 rue du Banc', '69000 LYON', "
                              "'15/03/2026', '20260315', 'EUR', 100000, '000000', '01', 'COL', 'N')"),
                          {no});
            vente.execute(QStringLiteral("insert into strfacl (fac_aa, fac_no, fac_lg, fac_ref) values ('2026', ?, '000', '')"), {no});
            for (int l = 1; l <= 10; ++l) {
                const double px = 10.0 * l + d, ht = px * 2;
                vente.execute(QStringLiteral("insert into strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_li1, fac_li2, fac_qte, "
                                             "fac_px, fac_remx, fac_ht, fac_ttc, fac_tva, fac_nbl, fac_imm, fac_id1, fac_dpr) "
                                             "values ('2026', ?, ?, ?, ?, 'Stérile', 2, ?, 0, ?, ?, '2', '000000', ?, 'LOT42', '2028/06')"),
                              {no, QString::number(l).rightJustified(3, QLatin1Char('0')), QStringLiteral("REF%1").arg(l),
                               QStringLiteral("Implant de bench %1").arg(l), px, ht, ht * 1.2,
                               l % 2 ? QVariant(QStringLiteral("%1").arg(d * 100 + l, 8, 10, QLatin1Char('0'))) : QVariant()});
            }
        }
    });
}

// The recorded operations drawn again with QPainter alone into a QPdfWriter.
void bench_editions_replay(const kv::print::Recording& rec, const QString& file) {
    QPdfWriter w(file);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(9, 9, 9, 9), QPageLayout::Point);
    w.setResolution(1200);
    QPainter p(&w);
    const double k = 1200.0 / kv::print::kTwipsPerInch;
    int page = 1, document = 1;
    QFont font;
    QString key;
    for (const kv::print::PrintOp& op : rec.ops()) {
        if (op.document != document || op.page != page) {
            w.newPage();
            document = op.document;
            page = op.page;
        }
        if (op.kind == kv::print::OpKind::Text) {
            const QString k2 = op.font.name + QString::number(op.font.size) + (op.font.bold ? u'b' : u'r');
            if (k2 != key) {
                font = kv::print::make_font(op.font);
                font.setPointSizeF(op.font.size);
                p.setFont(font);
                key = k2;
            }
            p.drawText(QPointF(op.x * k, op.y * k + p.fontMetrics().ascent()), op.text);
        }
    }
}

}  // namespace

namespace kv::bench {

void bench_editions(const data::InstallationPaths& paths) {
    std::printf("\nÉdition des documents : 100 factures de 10 lignes dans un PDF\n");
    const kv::db::Database vente = kv::db::Database::open(QDir(paths.data).filePath(QStringLiteral("vente.mdb")));
    bench_editions_fill(vente);
    kv::GlobalContext& g = kv::gv();
    g.typ_doc = QStringLiteral("FAC");
    g.mode_edt = QStringLiteral("RED");
    g.num_deb = QStringLiteral("900001");
    g.num_fin = QStringLiteral("900100");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("factures.pdf"));
    kv::pdf::PdfDriver driver;
    driver.setValue(QStringLiteral("Output"), file);
    driver.writeSettings();
    kv::print::ScriptedPrintDialog dialog;

    const kv::editions::EditionProfile& profile = kv::editions::standard_profile();
    // The best of two runs, as the first one also loads the fonts and warms the file cache.
    double run = 1e12, first = 0;
    int copies = 0, pages = 0;
    for (int i = 0; i < 2; ++i) {
        dialog.confirm(kv::pdf::PdfDriver::printerName());
        QElapsedTimer t;
        t.start();
        kv::editions::EditionEngine engine(profile, kv::editions::context_from_globals(profile));
        engine.open();
        copies = engine.lance_edition(nullptr, {});
        const double took = static_cast<double>(t.nsecsElapsed()) / 1e6;
        if (i == 0) first = took;
        run = std::min(run, took);
        pages = driver.pageCount();
    }

    // The same pages recorded, then drawn by QPainter alone (best of two as well).
    double replay = 1e12, recorded = 0;
    int ops = 0;
    {
        kv::print::RecordingScope scope;
        dialog.confirm(QStringLiteral("KORVALIS TEST"));
        kv::editions::EditionEngine again(profile, kv::editions::context_from_globals(profile));
        again.open();
        QElapsedTimer a;
        a.start();
        again.lance_edition(nullptr, {});
        recorded = static_cast<double>(a.nsecsElapsed()) / 1e6;
        ops = static_cast<int>(scope.recording().ops().size());
        for (int i = 0; i < 2; ++i) {
            QElapsedTimer r;
            r.start();
            bench_editions_replay(scope.recording(), dir.filePath(QStringLiteral("seul.pdf")));
            replay = std::min(replay, static_cast<double>(r.nsecsElapsed()) / 1e6);
        }
    }
    const double limit = 3000;
    std::printf("%-46s %9.2f ms   QPainter seul %8.2f ms   rapport %6.1f   limite %5.0f ms  %s\n",
                "Edition de 100 factures vers un PDF", run, replay, replay > 0 ? run / replay : 0, limit,
                run <= limit ? "ok" : "DEPASSE");
    std::printf("%-46s %9d documents, %d pages, %.2f ms par page (QPainter seul %.2f ms)\n", "  imprimés", copies, pages,
                pages ? run / pages : 0, pages ? replay / pages : 0);
    std::printf("%-46s %9.2f ms   (la première, polices à charger)\n", "  premier passage", first);
    std::printf("%-46s %9.2f ms   (%d opérations)\n", "  la même édition sur l'imprimante d'essai", recorded, ops);
    kv::bench::print_memory("  mémoire maximale après l'édition", kv::bench::process_peak_mb());
}

}  // namespace kv::bench
