// The standard edition at scale, on companies with a sales history of 20,000 invoices and of
// sixteen times as many: 100 invoices (every tenth on two pages) printed in one run to one PDF
// file chosen in the printer dialog, as an operator prints them, and one invoice of 60 lines;
// each with the company's letterhead and footer pictures on every page, beside the same pages
// drawn by QPainter alone into a QPdfWriter (the operations of the run recorded once and
// replayed: texts, rules, boxes and the same pictures, each loaded once), with the peak memory
// of the run. The client window's openings are measured on the same companies.

#include "bench/bench_sizes.h"
#include "bench/bench_support.h"
#include "bench/generate.h"
#include "bench/replay.h"
#include "data/installation.h"
#include "editions/edition_engine.h"
#include "editions/edition_profile.h"
#include "platform/db/db.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace kv::bench {

void bench_client_window(const data::InstallationPaths& paths, int size, SizedFigures& figures);  // bench_clients.cpp

namespace {

constexpr int kInvoices = 100;
constexpr int kFirst = 900001;
constexpr int kLong = 900200;  // the invoice of 60 lines

// An invoice with its lines, written straight into "vente.mdb".
void bench_editions_invoice(const db::Database& vente, int number, int lines) {
    const QString no = QString::number(number);
    vente.execute(QStringLiteral(
                      "insert into strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_nom_edt, fac_l1, fac_l5, "
                      "fac_datf, tri_datf, fac_mon, fac_eur, fac_blv, fac_rglt, fac_trs, fac_fco) values "
                      "('2026', ?, 'ENT', '000001', 'CLINIQUE BENCH', 'CLINIQUE BENCH', '1 rue du Banc', '69000 LYON', "
                      "'15/03/2026', '20260315', 'EUR', 100000, '000000', '01', 'COL', 'N')"),
                  {no});
    vente.execute(QStringLiteral("insert into strfacl (fac_aa, fac_no, fac_lg, fac_ref) values ('2026', ?, '000', '')"), {no});
    for (int l = 1; l <= lines; ++l) {
        const double px = 10.0 * l + number % 1000, ht = px * 2;
        vente.execute(QStringLiteral("insert into strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_li1, fac_li2, fac_qte, "
                                     "fac_px, fac_remx, fac_ht, fac_ttc, fac_tva, fac_nbl, fac_imm, fac_id1, fac_dpr) "
                                     "values ('2026', ?, ?, ?, ?, 'Stérile', 2, ?, 0, ?, ?, '2', '000000', ?, 'LOT42', '2028/06')"),
                      {no, QString::number(l).rightJustified(3, QLatin1Char('0')), QStringLiteral("REF%1").arg(l),
                       QStringLiteral("Implant de bench %1").arg(l), px, ht, ht * 1.2,
                       l % 2 ? QVariant(QStringLiteral("%1").arg(number % 1000 * 100 + l, 8, 10, QLatin1Char('0'))) : QVariant()});
    }
}

// The 100 invoices of the run (10 lines, every tenth 40) and the invoice of 60 lines.
void bench_editions_fill(const db::Database& vente) {
    db::in_transaction(vente, [&] {
        for (int d = 0; d < kInvoices; ++d) bench_editions_invoice(vente, kFirst + d, d % 10 == 9 ? 40 : 10);
        bench_editions_invoice(vente, kLong, 60);
    });
}

// A letterhead or a footer as a company's are: a 300-dpi scan across the page, drawn with some
// shapes and words so that it does not compress to nothing.
QImage bench_editions_picture(int width, int height, const QString& words) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 12; ++i) {
        p.setPen(QPen(QColor::fromHsv(i * 30, 200, 180), 6));
        p.drawEllipse(QPointF(height / 2.0 + i * 37, height / 2.0), height / 2.5 - i * 3, height / 3.0);
    }
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(height / 4);
    p.setFont(font);
    p.setPen(QColor(20, 40, 120));
    p.drawText(QRect(height * 2, 0, width - height * 2, height), Qt::AlignVCenter | Qt::TextWordWrap, words);
    return image;
}


// The company's pictures, named as the edition looks them up in the program folder: by the
// company's code, and by the letterhead code of the edition's first option (which the
// generated company prints by).
Pictures bench_editions_pictures(const QString& programFolder, const QString& company) {
    Pictures pictures{bench_editions_picture(2300, 480, QStringLiteral("SOCIETE DE BANC - DISPOSITIFS MEDICAUX ET IMPLANTS")),
                      bench_editions_picture(2300, 230, QStringLiteral("SAS au capital de 100 000 EUR - RCS LYON - TVA FR00"))};
    for (const QString& code : {company, editions::letterhead_code(1)}) {
        pictures.letterhead.save(QDir(programFolder).filePath(QStringLiteral("ent_%1.bmp").arg(code)), "BMP");
        pictures.footer.save(QDir(programFolder).filePath(QStringLiteral("pied_%1.bmp").arg(code)), "BMP");
    }
    return pictures;
}

struct EditionRun {
    double ms = 1e12, bare = 1e12, recorded = 0;
    qint64 bytes = 0, bareBytes = 0;  // of the file and of QPainter's
    int pages = 0, pictures = 0;
    long peakMb = -1;
    bool done = false;
};

// The invoices numbered `from` to `to` printed to a PDF file chosen in the dialog (best of
// `runs`, the first also loads the fonts), then recorded and drawn by QPainter alone (best of as
// many): a short run takes more of them, a passing load weighing more on a few milliseconds.
EditionRun bench_editions_run(const QString& from, const QString& to, const Pictures& pictures, const QString& folder,
                              int runs) {
    GlobalContext& g = gv();
    g.typ_doc = QStringLiteral("FAC");
    g.mode_edt = QStringLiteral("RED");
    g.num_deb = from;
    g.num_fin = to;
    const QString file = QDir(folder).filePath(QStringLiteral("factures.pdf"));
    print::ScriptedPrintDialog dialog;
    const editions::EditionProfile& profile = editions::standard_profile();
    EditionRun run;
    const std::shared_ptr<print::Printer> before = print::current_printer_handle();
    for (int i = 0; i <= runs; ++i) {
        QFile::remove(file);
        dialog.confirmFile(file);
        auto once = [&] {
            editions::EditionEngine engine(profile, editions::context_from_globals(profile));
            engine.open();
            run.done = engine.lance_edition(nullptr, {}) > 0;
        };
        if (i < runs) {
            run.ms = std::min(run.ms, elapsed_ms(once));
        } else {
            run.peakMb = run_peak_mb(once);
        }
        print::set_current_printer(before);
    }
    run.done = run.done && QFile::exists(file);
    run.bytes = QFileInfo(file).size();
    {
        print::RecordingScope scope;
        dialog.confirm(QStringLiteral("KORVALIS TEST"));
        run.recorded = elapsed_ms([&] {
            editions::EditionEngine again(profile, editions::context_from_globals(profile));
            again.open();
            again.lance_edition(nullptr, {});
        });
        for (const print::PrintOp& op : scope.recording().ops()) {
            if (op.kind == print::OpKind::Picture) ++run.pictures;
        }
        for (int d = 1; d <= scope.recording().documentCount(); ++d) run.pages += scope.recording().pageCount(d);
        for (int i = 0; i < runs; ++i)
            run.bare = std::min(run.bare, elapsed_ms([&] {
                                    replay_pages(scope.recording(), pictures, QDir(folder).filePath(QStringLiteral("seul.pdf")));
                                }));
        run.bareBytes = QFileInfo(QDir(folder).filePath(QStringLiteral("seul.pdf"))).size();
    }
    return run;
}

}  // namespace

void bench_editions(const std::function<void(const data::InstallationPaths&)>& signIn) {
    SizedFigures figures;
    const GlobalContext signedIn = gv();
    const int factors[2] = {1, 16};
    for (int size = 0; size < 2; ++size) {
        QTemporaryDir dir;
        CompanySize company;
        company.units = 5000;
        company.lots = 50;
        InvoiceHistory ledger;
        ledger.invoices = 20000 * factors[size];
        QElapsedTimer made;
        made.start();
        const data::InstallationPaths paths = generate_company(dir.filePath(QStringLiteral("korvalis")), company);
        generate_invoices(paths, ledger);
        signIn(paths);
        bench_editions_fill(db::Database::open(QDir(paths.data).filePath(QStringLiteral("vente.mdb"))));
        const Pictures pictures = bench_editions_pictures(paths.program, gv().cod_ste);
        std::printf("\nÉditions (%dx) : %d factures de %d lignes en historique, en-tête et pied de page en images "
                    "(générée en %.1f s)\n",
                    factors[size], ledger.invoices, ledger.lines, made.elapsed() / 1000.0);
        std::fflush(stdout);

        // A run that wrote no file measured nothing: it fails the bench.
        const auto record = [&](const QString& name, const EditionRun& run, const std::function<EditionRun()>& again) {
            if (!run_done(run.done, qPrintable(name), QStringLiteral("aucun fichier PDF écrit"))) return;
            figures.recordRatio(name, 1.5, size, run.ms, run.bare, run.peakMb,
                                QStringLiteral("%1 pages, %2 images, %3 ms par page, sur l'imprimante d'essai %4 ms, "
                                               "%5 Ko (QPainter seul %6 Ko)")
                                    .arg(run.pages)
                                    .arg(run.pictures)
                                    .arg(run.pages ? run.ms / run.pages : 0, 0, 'f', 1)
                                    .arg(run.recorded, 0, 'f', 0)
                                    .arg(run.bytes / 1024)
                                    .arg(run.bareBytes / 1024),
                                [&] {
                                    const EditionRun next = again();
                                    return InTurn{next.ms, next.bare};
                                });
        };
        const auto hundred = [&] {
            return bench_editions_run(QString::number(kFirst), QString::number(kFirst + kInvoices - 1), pictures, dir.path(), 2);
        };
        const auto long_one = [&] {
            return bench_editions_run(QString::number(kLong), QString::number(kLong), pictures, dir.path(), 5);
        };
        record(QStringLiteral("Édition de 100 factures vers un PDF"), hundred(), hundred);
        record(QStringLiteral("Édition d'une facture de 60 lignes vers un PDF"), long_one(), long_one);
        bench_client_window(paths, size, figures);
        gv() = signedIn;
    }
    figures.print("Éditions vers un PDF, avec les images de la société (QPainter seul en base, limite 1,5 fois), et "
                  "fenêtre des clients, à deux tailles de l'historique (20 000 et 320 000 factures)");
}

}  // namespace kv::bench
