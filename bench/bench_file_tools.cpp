// The file tools on files of 20,000 and 200,000 lines: the purchase prices from a discount file
// (tool 20), the LPP tariff load, the labels (tool 05) and the article data (tool 10) from their
// files, each beside the same work done set-based through Qt Sql alone on the same files: the
// file read into a work table by one prepared insert, then one UPDATE ... FROM (and, for tool
// 20, one INSERT ... SELECT) of the rows it changes, the last line of each key deciding. The
// files hold what real ones hold beside their data: a header line, unknown keys, decimal
// commas, keys given again. The limit is twice the set-based work; a run the program refuses
// fails.
#include "bench/bench_support.h"
#include "bench/kept_files.h"
#include "bench/plain_file.h"
#include "bench/written_rows.h"
#include "data/schema.h"
#include "platform/db/db.h"
#include "tools/article_tools.h"
#include "tools/lpp_tools.h"
#include "tools/tool_settings.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace kv::bench {
namespace {

QString article_ref(int i) { return QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0')); }
QString supplier_ref(int i) { return QStringLiteral("FR%1").arg(i, 6, 10, QLatin1Char('0')); }
QString lpp_code(int i) { return QString::number(1000000 + i); }

// A company of `articles` articles, each with its LPP code, half of them already in the
// catalogue of supplier "000041".
void file_tools_company(const QString& folder, int articles) {
    const db::Database m =
        data::create_database(QDir(folder).filePath(QStringLiteral("mondrel.mdb")), *data::registry().database(QStringLiteral("mondrel.mdb")));
    const db::Database f =
        data::create_database(QDir(folder).filePath(QStringLiteral("fouach.mdb")), *data::registry().database(QStringLiteral("fouach.mdb")));
    db::in_transaction(m, [&] {
        m.execute(QStringLiteral("insert into strfournis (fou_cod, fou_nom) values ('000041', 'DEPUY FRANCE SAS')"));
        const db::Statement a = m.prepare(QStringLiteral(
            "insert into strarticle (art_ref, art_rfou, art_li1, art_cat, art_lpp, art_tva, art_ttc, art_pv1, art_fou) "
            "values (?, ?, 'ARTICLE', 'L', ?, '2', ?, ?, '000041')"));
        const db::Statement t = m.prepare(QStringLiteral("insert into strlpp (lpp_code, lpp_lib, lpp_ttc) values (?, 'TARIF', ?)"));
        for (int i = 0; i < articles; ++i) {
            a.execute({article_ref(i), supplier_ref(i), lpp_code(i), 120.0 + i % 40, 100.0 + i % 40});
            t.execute({lpp_code(i), 100.0 + i % 50});
        }
    });
    db::in_transaction(f, [&] {
        const db::Statement c = f.prepare(QStringLiteral(
            "insert into strfouach (fouach_ref, fouach_fou, fouach_nom, fouach_code, fouach_fam, fouach_pv, fouach_taux, "
            "fouach_pa, top_maj) values (?, '000041', 'DEPUY FRANCE SAS', ?, '', 1, 1, 1, '0')"));
        for (int i = 0; i < articles; i += 2) c.execute({supplier_ref(i), supplier_ref(i)});
    });
}

// One file tool as measured: its file, what its program run is, and the set-based statements
// of the baseline over the work table kv_file (k, c1, c2, ...: the fields after the key, as
// text) whose last line per key is kv_last.
struct FileToolSpec {
    const char* what;
    const char* file;         // in the data folder
    const char* written;      // the database the run writes, kept and put back before each run
    QByteArray header;
    std::function<QByteArray(int key, int n)> line;  // line n of the file, for article `key`
    int fields;                                     // fields after the key the baseline loads
    std::function<bool(const tools::ToolContext&, const QString& file)> run;  // false: refused
    QStringList plain;                              // the baseline's statements after the load
    // What shows that the run wrote, read after it (for a run that says no refusal itself).
    std::function<bool(const QString& folder)> applied = {};
};

// Line n of a file: one in twenty an unknown key, the others keys of the company in turn (a
// key comes back when the file is longer than the table).
void write_lines(const QString& path, const FileToolSpec& s, int lines, int articles) {
    QByteArray out = s.header;
    out.reserve(lines * 32);
    for (int n = 1; n < lines; ++n) out += n % 20 == 0 ? "INCONNU" + QByteArray::number(n) + ";12;A;B;C;D;E;F\r\n" : s.line(n % articles, n);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(out);
}

struct FileToolFigure {
    double value = 0, baseline = 0;
    long peakMb = -1;  // the highest peak of the run's own timed runs
    bool refused = false;
    QString missing;  // the rows of the baseline's the run did not write
    QString written;  // the rows the run wrote, per table
};

// The company of a size, made once and copied for each tool's measurement (each starts from it
// as it was made).
class FileToolsCompany {
public:
    explicit FileToolsCompany(int lines) : articles_(std::min(lines, 100000)) {
        file_tools_company(made_.path() + QLatin1Char('/'), articles_);
    }
    int articles() const { return articles_; }
    // The company's files copied into `folder`.
    void copyInto(const QString& folder) const {
        for (const QString& name : QDir(made_.path()).entryList(QDir::Files))
            QFile::copy(QDir(made_.path()).filePath(name), folder + name);
    }

private:
    QTemporaryDir made_;
    int articles_;
};

FileToolFigure measure(const FileToolsCompany& company, const FileToolSpec& s, int lines) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const int articles = company.articles();
    company.copyInto(folder);
    const QString file = folder + QString::fromLatin1(s.file), written = folder + QString::fromLatin1(s.written);
    const tools::ToolContext ctx{folder, folder, QStringLiteral("MESURE")};
    // A first run makes what only a first run makes (the LPP load's copy of the former tariffs).
    write_lines(file, s, 2, articles);
    s.run(ctx, file);
    const KeptFiles kept({written});
    write_lines(file, s, lines, articles);
    FileToolFigure out;
    const auto program = [&] { out.refused = out.refused || !s.run(ctx, file); };
    // A run that changes nothing measures nothing: the first one is checked.
    program();
    if (s.applied && !s.applied(folder)) out.refused = true;
    // The rows each side wrote, read before the file is put back after the first run of each
    // (the program's, then the baseline's): the program must write the baseline's rows.
    int resets = 0;
    QMap<QString, int> programRows, plainRows;
    // The run's peak memory is taken over its own timed runs: the mark is reset before each
    // of them and read before the baseline that follows it.
    long peak = -1;
    const auto reset = [&] {
        if (resets % 2 == 1) peak = std::max(peak, peak_memory_mb());
        if (resets == 1) programRows = rows_written(written, kept.keptPath(written));
        if (resets == 2) plainRows = rows_written(written, kept.keptPath(written));
        kept.putBack();
        if (resets % 2 == 0) reset_peak_memory();
        ++resets;
    };
    const InTurn m = best_in_turn(lines <= 20000 ? 5 : 3, reset, program, [&] {
        plain_file_run(written, folder + QStringLiteral("mondrel.mdb"), file, s.fields, s.plain);
    });
    out.written = rows_note(programRows);
    out.missing = rows_missing(programRows, plainRows);
    out.value = m.value;
    out.baseline = m.baseline;
    out.peakMb = peak;
    kept.putBack();
    return out;
}

const QString kRate = QStringLiteral("cast(replace(c1, ',', '.') as real)");

std::vector<FileToolSpec> specs() {
    return {
        {"Outil 20 : remises", "pa.csv", "fouach.mdb", "reference;remise;\r\n",
         [](int key, int n) {
             return (article_ref(key) + QLatin1Char(';') + QString::number(n % 30) +
                     (n % 3 ? QStringLiteral(";\r\n") : QStringLiteral(",5;\r\n")))
                 .toLatin1();
         },
         1, [](const tools::ToolContext& c, const QString& f) { return tools::purchase_prices_from_file(c, f); },
         {QStringLiteral("create temp table kv_rows as select a.art_rfou as code, round(a.art_pv1, 2) as pv, %1 as rate "
                         "from kv_last t join m.strarticle a on a.art_ref = t.k")
              .arg(kRate),
          QStringLiteral("update strfouach set fouach_pv = r.pv, fouach_taux = r.rate, "
                         "fouach_pa = round(r.pv - r.pv * r.rate / 100, 2), top_maj = '1' from kv_rows r "
                         "where strfouach.fouach_fou = '000041' and strfouach.fouach_ref = r.code"),
          QStringLiteral("insert into strfouach (fouach_ref, fouach_fou, fouach_nom, fouach_code, fouach_fam, fouach_pv, "
                         "fouach_taux, fouach_pa, top_maj) select r.code, '000041', 'DEPUY FRANCE SAS', r.code, '', r.pv, "
                         "r.rate, round(r.pv - r.pv * r.rate / 100, 2), '1' from kv_rows r where not exists (select 1 "
                         "from strfouach c where c.fouach_fou = '000041' and c.fouach_ref = r.code)")}},
        {"Tarifs LPP 2019", "lpp201905.csv", "mondrel.mdb", "code;tarif\r\n",
         [](int key, int n) {
             return (lpp_code(key) + QLatin1Char(';') + QString::number(150 + n % 70) +
                     (n % 3 ? QStringLiteral(".25\r\n") : QStringLiteral(",75\r\n")))
                 .toLatin1();
         },
         1,
         [](const tools::ToolContext& c, const QString& f) {
             tools::load_lpp_2019(c, f);
             return true;
         },
         {QStringLiteral("update main.strlpp set lpp_ttc = %1 from kv_last t where strlpp.lpp_code = t.k").arg(kRate)},
         [](const QString& folder) {
             return db::Database::open(folder + QStringLiteral("mondrel.mdb"))
                        .scalar(QStringLiteral("select count(*) from strlpp where lpp_ttc >= 150"))
                        .toInt() > 0;
         }},
        {"Outil 05 : libellés", "libelles.csv", "mondrel.mdb", "reference;libelle;libelle 2\r\n",
         [](int key, int n) {
             return (article_ref(key) + QStringLiteral(";LIBELLE %1;SECOND %2\r\n").arg(n % 97).arg(n % 13)).toLatin1();
         },
         2, [](const tools::ToolContext& c, const QString& f) { return tools::update_labels(c, f); },
         {QStringLiteral("update main.strarticle set art_li1 = t.c1, art_li2 = t.c2 from kv_last t where strarticle.art_ref = t.k")}},
        {"Outil 10 : données articles", "extraction.csv", "mondrel.mdb", "ref;libelle;fam;tva;prix;vte;ach;x\r\n",
         [](int key, int n) {
             return (article_ref(key) + QStringLiteral(";LIBELLE %1;F%2;2;%3,50;oui;non;x\r\n").arg(n % 97).arg(n % 9).arg(n % 300))
                 .toLatin1();
         },
         6, [](const tools::ToolContext& c, const QString& f) { return tools::update_article_data(c, f); },
         {QStringLiteral("update main.strarticle set art_li1 = t.c1, art_fam = t.c2, art_dpa = round(cast(replace(t.c4, ',', "
                         "'.') as real), 2), art_dispo_vte = case t.c5 when 'oui' then 'O' else 'N' end, art_dispo_ach = "
                         "case t.c6 when 'oui' then 'O' else 'N' end from kv_last t where strarticle.art_ref = t.k")}},
    };
}

}  // namespace

// Returns false when a figure is over its limit or a run was refused.
bool bench_file_tools() {
    std::printf("\nOutils sur fichiers : 20 000 et 200 000 lignes, limite 2 fois le traitement ensembliste\n");
    bool ok = true;
    for (const int lines : {20000, 200000}) {
        const FileToolsCompany company(lines);
        for (const FileToolSpec& s : specs()) {
            const FileToolFigure m = measure(company, s, lines);
            const QString what = QStringLiteral("%1, %2 lignes").arg(QString::fromUtf8(s.what)).arg(lines);
            const QString refusal = m.refused ? QStringLiteral("traitement refusé : la mesure ne vaut pas")
                                    : !m.missing.isEmpty()
                                        ? QStringLiteral("%1 ; lignes écrites : %2").arg(m.missing, m.written)
                                        : QString();
            ok = file_run_figure(what, refusal, {m.value, m.baseline}, m.peakMb, [&] {
                     const FileToolFigure again = measure(company, s, lines);
                     const bool done = !again.refused && again.missing.isEmpty();
                     return done ? InTurn{again.value, again.baseline} : InTurn{1e12, again.baseline};
                 }, m.written) && ok;
        }
    }
    return ok;
}

}  // namespace kv::bench
