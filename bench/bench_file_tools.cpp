// The file tools on files of 20,000 and 200,000 lines: the purchase prices from a discount file
// (tool 20) and the LPP tariff load, each beside the same work done set-based through Qt Sql
// alone on the same files: the file read into a work table by one prepared insert, then one
// UPDATE ... FROM and one INSERT ... SELECT of the rows it changes. The files hold what real
// ones hold beside their data: a header line, unknown keys, decimal commas, keys given twice.
// The limit is twice the set-based work; a run the program refuses fails.
#include "bench/bench_support.h"
#include "bench/kept_files.h"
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
#include <cstdio>

namespace kv::bench {
namespace {

struct FileToolFigure {
    double value = 0, baseline = 0;
    bool refused = false;
};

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
            "insert into strarticle (art_ref, art_rfou, art_cat, art_lpp, art_tva, art_ttc, art_pv1, art_fou) "
            "values (?, ?, 'L', ?, '2', ?, ?, '000041')"));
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

// A file of `lines` lines: a header line, then keys of the company in turn (a key comes back
// when the file is longer than the table), one line in twenty an unknown key, one rate in three
// with a decimal comma.
void write_lines(const QString& path, const QByteArray& header, int lines, int articles,
                 const std::function<QByteArray(int key, int n)>& line) {
    QByteArray out = header;
    out.reserve(lines * 24);
    for (int n = 1; n < lines; ++n) out += n % 20 == 0 ? "INCONNU" + QByteArray::number(n) + ";12;\r\n" : line(n % articles, n);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(out);
}

// Qt Sql alone on the same files: the file read into a work table of (key, value) by one
// prepared insert in one transaction, as a bulk load does.
void plain_load(QSqlDatabase& d, const QString& path) {
    QSqlQuery q(d);
    q.exec(QStringLiteral("create temp table kv_file (k text collate nocase, v real)"));
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QList<QByteArray> lines = f.readAll().split('\n');
    q.exec(QStringLiteral("begin"));
    q.prepare(QStringLiteral("insert into kv_file (k, v) values (?, ?)"));
    for (const QByteArray& raw : lines) {
        const QList<QByteArray> fields = raw.trimmed().split(';');
        if (fields.size() < 2) continue;
        q.bindValue(0, QString::fromLatin1(fields.at(0)));
        q.bindValue(1, QByteArray(fields.at(1)).replace(',', '.').toDouble());
        q.exec();
    }
    q.exec(QStringLiteral("commit"));
    q.exec(QStringLiteral("create index temp.kv_file_k on kv_file (k)"));
}

QSqlDatabase plain_connection(const QString& path) {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_file_tools"));
    d.setDatabaseName(path);
    d.open();
    return d;
}

void plain_close(QSqlDatabase& d) {
    d.close();
    d = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench_file_tools"));
}

// Tool 20: the catalogue rows of supplier "000041" from the discount file.
FileToolFigure discount_figure(int lines) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const int articles = std::min(lines, 100000);
    file_tools_company(folder, articles);
    const QString file = folder + QStringLiteral("pa.csv");
    write_lines(file, "reference;remise;\r\n", lines, articles, [](int key, int n) {
        return (article_ref(key) + QLatin1Char(';') + QString::number(n % 30) + (n % 3 ? QStringLiteral(";\r\n") : QStringLiteral(",5;\r\n")))
            .toLatin1();
    });
    const QString fouach = folder + QStringLiteral("fouach.mdb");
    const KeptFiles kept({fouach});
    const auto reset = [&] { kept.putBack(); };
    FileToolFigure out;
    const tools::ToolContext ctx{folder, folder, QStringLiteral("MESURE")};
    out.value = best_ms(3, reset, [&] { out.refused = out.refused || !tools::purchase_prices_from_file(ctx, file); });
    out.baseline = best_ms(3, reset, [&] {
        QSqlDatabase d = plain_connection(fouach);
        {
            QSqlQuery q(d);
            plain_exec(q, QStringLiteral("attach database ? as m"), {folder + QStringLiteral("mondrel.mdb")});
            plain_load(d, file);
            q.exec(QStringLiteral("begin"));
            // The last line of each key; the article by its reference, or with a leading "0".
            plain_exec(q, QStringLiteral(
                              "create temp table kv_rows as select a.art_rfou as code, round(a.art_pv1, 2) as pv, t.v as rate "
                              "from kv_file t join m.strarticle a on a.art_ref = t.k "
                              "where t.rowid in (select max(rowid) from kv_file group by k)"));
            plain_exec(q, QStringLiteral(
                              "update strfouach set fouach_pv = r.pv, fouach_taux = r.rate, "
                              "fouach_pa = round(r.pv - r.pv * r.rate / 100, 2), top_maj = '1' from kv_rows r "
                              "where strfouach.fouach_fou = '000041' and strfouach.fouach_ref = r.code"));
            plain_exec(q, QStringLiteral(
                              "insert into strfouach (fouach_ref, fouach_fou, fouach_nom, fouach_code, fouach_fam, fouach_pv, "
                              "fouach_taux, fouach_pa, top_maj) select r.code, '000041', 'DEPUY FRANCE SAS', r.code, '', r.pv, "
                              "r.rate, round(r.pv - r.pv * r.rate / 100, 2), '1' from kv_rows r where not exists (select 1 "
                              "from strfouach c where c.fouach_fou = '000041' and c.fouach_ref = r.code)"));
            q.exec(QStringLiteral("commit"));
        }
        plain_close(d);
    });
    return out;
}

// The LPP tariff load: lpp_ttc of each code from the tariff file.
FileToolFigure lpp_figure(int lines) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const int articles = std::min(lines, 100000);
    file_tools_company(folder, articles);
    const QString file = folder + QStringLiteral("lpp201905.csv");
    const QString mondrel = folder + QStringLiteral("mondrel.mdb");
    const tools::ToolContext ctx{folder, folder, QStringLiteral("MESURE")};
    // A first load adds and fills the copy of the former tariffs: the measured runs find it.
    write_lines(file, "code;tarif\r\n", 2, articles, [](int key, int) { return (lpp_code(key) + QStringLiteral(";1\r\n")).toLatin1(); });
    tools::load_lpp_2019(ctx, file);
    const KeptFiles kept({mondrel});
    write_lines(file, "code;tarif\r\n", lines, articles, [](int key, int n) {
        return (lpp_code(key) + QLatin1Char(';') + QString::number(150 + n % 70) + (n % 3 ? QStringLiteral(".25\r\n") : QStringLiteral(",75\r\n")))
            .toLatin1();
    });
    const auto reset = [&] { kept.putBack(); };
    FileToolFigure out;
    out.value = best_ms(3, reset, [&] { tools::load_lpp_2019(ctx, file); });
    out.refused = db::Database::open(mondrel).scalar(QStringLiteral("select count(*) from strlpp where lpp_ttc >= 150")).toInt() == 0;
    out.baseline = best_ms(3, reset, [&] {
        QSqlDatabase d = plain_connection(mondrel);
        {
            QSqlQuery q(d);
            plain_load(d, file);
            q.exec(QStringLiteral("begin"));
            plain_exec(q, QStringLiteral("update strlpp set lpp_ttc = t.v from (select k, v from kv_file where rowid in "
                                         "(select max(rowid) from kv_file group by k)) t where strlpp.lpp_code = t.k"));
            q.exec(QStringLiteral("commit"));
        }
        plain_close(d);
    });
    return out;
}

}  // namespace

// Returns false when a figure is over its limit or a run was refused.
bool bench_file_tools() {
    std::printf("\nOutils sur fichiers : 20 000 et 200 000 lignes, limite 2 fois le traitement ensembliste\n");
    bool ok = true;
    for (const int lines : {20000, 200000}) {
        const struct {
            const char* what;
            FileToolFigure (*measure)(int);
        } figures[] = {{"Outil 20 : remises", discount_figure}, {"Tarifs LPP 2019", lpp_figure}};
        for (const auto& f : figures) {
            const FileToolFigure m = f.measure(lines);
            const QString what = QStringLiteral("%1, %2 lignes").arg(QString::fromUtf8(f.what)).arg(lines);
            print_figure(qPrintable(what), m.value, m.baseline, 2 * m.baseline);
            if (m.refused) std::printf("  (traitement refusé : la mesure ne vaut pas)\n");
            ok = ok && !m.refused && m.value <= 2 * m.baseline;
            std::fflush(stdout);
        }
    }
    return ok;
}

}  // namespace kv::bench
