// The postal sending at scale: 100 invoices of 10 lines, every line with its reimbursement
// codes as Code 128 symbols, printed into the one batch file (three copies each) and into 100
// per-invoice files (three copies each), each figure beside the same pages drawn by QPainter
// alone into QPdfWriter (the operations of the run recorded once and replayed: texts, rules,
// boxes and bars).

#include "bench/bench_support.h"
#include "data/installation.h"
#include "editions/edition_engine.h"
#include "platform/db/db.h"
#include "platform/print/printer.h"
#include "postal/postal_files.h"
#include "postal/postal_profile.h"
#include "postal/postal_runs.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// 100 invoices numbered from 700001, 10 lines each with one or two codes, written straight
// into "vente.mdb".
QStringList bench_postal_fill(const kv::db::Database& vente) {
    QStringList numbers;
    // The whole fill is one transaction: 100 headers and 1,100 lines are committed once.
    kv::db::in_transaction(vente, [&] {
        for (int d = 1; d <= 100; ++d) {
            const QString no = QString::number(700000 + d);
            // Numbers are appended in ascending order, 700001 to 700100. The caller relies on this
            // when it takes front() and back() as the bounds of the range.
            numbers << no;
            vente.execute(QStringLiteral(
                              "insert into strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_nom_edt, fac_l1, fac_l5, "
                              "fac_datf, tri_datf, fac_mon, fac_eur, fac_blv, fac_rglt, fac_fco) values "
                              "('2026', ?, 'ENT', '000001', 'CLINIQUE POSTE', 'CLINIQUE POSTE', '1 rue du Banc', '69000 LYON', "
                              "'15/03/2026', '20260315', 'EUR', 100000, '000000', '01', 'N')"),
                          {no});
            vente.execute(QStringLiteral("insert into strfacl (fac_aa, fac_no, fac_lg, fac_ref) values ('2026', ?, '000', '')"), {no});
            for (int l = 1; l <= 10; ++l) {
                const double px = 10.0 * l + d, ht = px * 2;
                vente.execute(QStringLiteral("insert into strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_li1, fac_li2, fac_qte, "
                                             "fac_px, fac_remx, fac_ht, fac_ttc, fac_tva, fac_nbl, fac_imm, fac_id1, fac_dpr, "
                                             "fac_tip) values ('2026', ?, ?, ?, ?, 'Stérile', 2, ?, 0, ?, ?, '2', '000000', ?, "
                                             "'LOT42', '2028/06', ?)"),
                              {no, QString::number(l).rightJustified(3, QLatin1Char('0')), QStringLiteral("REF%1").arg(l),
                               QStringLiteral("Implant postal %1").arg(l), px, ht, ht * 1.2,
                               l % 2 ? QVariant(QStringLiteral("%1").arg(d * 100 + l, 8, 10, QLatin1Char('0'))) : QVariant(),
                               l % 3 ? QStringLiteral("3183410") : QStringLiteral("31834103112345")});
            }
        }
    });
    return numbers;
}

// The recorded operations drawn again by QPainter alone: one file for the whole recording,
// or one file per document.
void bench_postal_replay(const kv::print::Recording& rec, const QString& folder, bool perDocument) {
    // Converts recorded twips into device dots. It must agree with the 1200 passed to
    // setResolution: at 1,440 twips to the inch, one inch becomes 1200 dots.
    const double k = 1200.0 / kv::print::kTwipsPerInch;
    // The writer is declared before its painter so that the painter is destroyed first; a QPainter
    // must end before the device it draws on goes away.
    std::unique_ptr<QPdfWriter> w;
    std::unique_ptr<QPainter> p;
    int page = 0, document = 0;
    // Remembers the font last set on the current painter, so that runs of text in one font do not
    // set it again.
    QString key;
    // Finishes the previous painter before its writer is replaced, then sets page size, margins
    // and resolution before the new painter begins the first page. The font key is cleared because
    // a new painter starts with a default font.
    auto open = [&](int doc) {
        p.reset();
        w = std::make_unique<QPdfWriter>(QDir(folder).filePath(QStringLiteral("seul_%1.pdf").arg(doc)));
        w->setPageSize(QPageSize(QPageSize::A4));
        w->setPageMargins(QMarginsF(9, 9, 9, 9), QPageLayout::Point);
        w->setResolution(1200);
        p = std::make_unique<QPainter>(w.get());
        key.clear();
    };
    for (const kv::print::PrintOp& op : rec.ops()) {
        // Page and document ends are not replayed as operations: the changes are read from the
        // page and document numbers of the drawing operations. A page without any drawing would
        // therefore not appear.
        if (op.kind == kv::print::OpKind::NewPage || op.kind == kv::print::OpKind::EndDoc) continue;
        // The first drawing operation always opens a file, since there is no writer yet. Later
        // ones do so only in per-document mode, when the document number changes.
        if (!w || (perDocument && op.document != document)) {
            open(op.document);
            document = op.document;
            page = op.page;
        } else if (op.page != page || op.document != document) {
            // In single-file mode a new document also starts a new page. Comparing the page alone
            // would miss page 1 of one invoice following page 1 of a one-page invoice.
            w->newPage();
            page = op.page;
            document = op.document;
        }
        switch (op.kind) {
        case kv::print::OpKind::Text: {
            const QString k2 = op.font.name + QString::number(op.font.size) + (op.font.bold ? u'b' : u'r');
            if (k2 != key) {
                QFont font = kv::print::make_font(op.font);
                font.setPointSizeF(op.font.size);
                p->setFont(font);
                key = k2;
            }
            // drawText places text by its baseline, so the ascent is added to the recorded y,
            // which is treated as the top of the text.
            p->drawText(QPointF(op.x * k, op.y * k + p->fontMetrics().ascent()), op.text);
            break;
        }
        case kv::print::OpKind::Line:
            p->drawLine(QPointF(op.x * k, op.y * k), QPointF(op.x2 * k, op.y2 * k));
            break;
        case kv::print::OpKind::Box:
            p->drawRect(QRectF(QPointF(op.x * k, op.y * k), QPointF(op.x2 * k, op.y2 * k)));
            break;
        case kv::print::OpKind::FilledBox:
            p->fillRect(QRectF(QPointF(op.x * k, op.y * k), QPointF(op.x2 * k, op.y2 * k)), Qt::black);
            break;
        default:
            break;
        }
    }
    // The painter ends first, which completes the PDF, and only then is the writer released. Both
    // happen inside the timed work.
    p.reset();
    w.reset();
}

// Runs the reset before the clock starts, so its cost is left out of the figure. An empty reset is
// skipped, which is how the QPainter baselines call it. The result is the lowest time in
// milliseconds, or 1e12 if runs is zero.
double bench_postal_best(int runs, const std::function<void()>& reset, const std::function<void()>& work) {
    double best = 1e12;
    for (int i = 0; i < runs; ++i) {
        if (reset) reset();
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    return best;
}


}  // namespace

namespace kv::bench {

void bench_postal(const data::InstallationPaths& paths) {
    std::printf("\nEnvoi postal : 100 factures de 10 lignes avec codes barres, 3 exemplaires\n");
    const kv::db::Database vente = kv::db::Database::open(QDir(paths.data).filePath(QStringLiteral("vente.mdb")));
    const QStringList numbers = bench_postal_fill(vente);
    QTemporaryDir dir;
    // The run writes into this subfolder while the replays write into its parent, so the baseline
    // files are neither deleted by clear nor counted as invoices.
    const QString folder = QDir(dir.path()).filePath(kv::postal::invoice_folder_name());
    QDir().mkpath(folder);
    kv::GlobalContext& g = kv::gv();
    const QString code = g.cod_ste;
    g.cod_ste = QStringLiteral("KX");  // a company without questions before the run
    g.typ_doc = QStringLiteral("FAC");
    g.mode_edt = QStringLiteral("RED");
    g.num_deb = numbers.front();
    g.num_fin = numbers.back();
    // Before each timed run: no file in the folder, and totals that the run has to write back
    // again, as for invoices never sent.
    auto clear = [&] {
        for (const QString& f : QDir(folder).entryList(QDir::Files)) QFile::remove(QDir(folder).filePath(f));
        vente.execute(QStringLiteral("update strface set fac_ht = 0, fac_ttc = 0 where fac_no between ? and ?"),
                      {numbers.front(), numbers.back()});
    };
    kv::editions::EditionChoices c;
    c.nbBl = 0;
    c.nbFp = 0;
    c.nbFa = 3;
    c.option1 = 0;
    c.factoring = QStringLiteral("N");

    // The batch file.
    QStringList missing;
    int batchPages = 0;
    const auto batch = [&] {
        // The reset clears the folder before both runs. The page count is read straight after,
        // while the batch is still the printer's last document.
        const double ms = bench_postal_best(2, clear, [&] { kv::postal::print_batch(numbers, folder, missing); });
        batchPages = kv::print::current_printer().lastDocumentPages();
        return ms;
    };

    // The per-invoice files.
    int files = 0;
    const auto each = [&] {
        // Profile, context and engine are set up anew inside the timed work, so their cost belongs
        // to the figure. edition_plage takes no list of numbers, unlike the batch recording's
        // edition_liste.
        const double ms = bench_postal_best(2, clear, [&] {
            const kv::editions::EditionProfile& profile = kv::postal::postal_profile();
            kv::editions::EditionEngine engine(profile, kv::editions::context_from_globals(profile));
            engine.open();
            kv::postal::export_each_document(engine, folder, [&] { engine.edition_plage(c); });
        });
        // The folder was emptied before the last run, so this counts the files of that run alone.
        files = static_cast<int>(kv::postal::list_invoice_files(folder).size());
        return ms;
    };

    // The same pages recorded once, then drawn by QPainter alone.
    const kv::print::Recording batchPagesOps = [&] {
        // The scope lives only inside this immediately called lambda, and the recording is
        // returned by value, so it outlives the scope and capture has stopped before any timing
        // begins.
        kv::print::RecordingScope scope;
        const kv::editions::EditionProfile& profile = kv::postal::batch_profile();
        kv::editions::EditionEngine engine(profile, kv::editions::context_from_globals(profile));
        engine.open();
        engine.edition_liste(numbers, c);
        kv::print::current_printer().endDoc();
        return scope.recording();
    }();
    const kv::print::Recording eachPagesOps = [&] {
        kv::print::RecordingScope scope;
        const kv::editions::EditionProfile& profile = kv::postal::postal_profile();
        kv::editions::EditionEngine engine(profile, kv::editions::context_from_globals(profile));
        engine.open();
        // Ending the printer document after each invoice separates the invoices in the recording;
        // the per-document replay opens its files on that separation.
        engine.setDocumentDone([](const kv::editions::EditionRow&, int) { kv::print::current_printer().endDoc(); });
        engine.edition_plage(c);
        return scope.recording();
    }();
    // Each run is judged by its ratio to them, the run and the pages alone measured in turn (best
    // of two of each, and again once on a miss).
    const auto judged = [&](const char* what, const std::function<double()>& run, const std::function<double()>& alone) {
        // Calls the run first and the baseline second each time the figure asks for a measure, so
        // both times of a ratio are taken close together.
        kv::bench::ratio_figure(
            what, 2,
            [&] {
                kv::bench::InTurn m;
                m.value = run();
                m.baseline = alone();
                return m;
            },
            "QPainter seul");
    };
    judged("Fichier Maileva.pdf de 100 factures", batch,
           [&] { return bench_postal_best(2, {}, [&] { bench_postal_replay(batchPagesOps, dir.path(), false); }); });
    std::printf("%-46s %9d pages\n", "  imprimées", batchPages);
    judged("100 fichiers PDF, un par facture", each,
           [&] { return bench_postal_best(2, {}, [&] { bench_postal_replay(eachPagesOps, dir.path(), true); }); });
    std::printf("%-46s %9d fichiers\n", "  écrits", files);
    g.cod_ste = code;
}

}  // namespace kv::bench
