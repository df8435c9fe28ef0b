// The measurements of the client documents: a company with 20,000 invoices (100,000 lines)
// and the documents window's list, searches and opening, each beside the same queries run
// alone through Qt Sql. (The taking of a number is bench_numbering.cpp's figure.)

#include "bench/bench_support.h"
#include "data/installation.h"
#include "data/schema.h"
#include "documents/QV_facges.h"
#include "platform/db/db.h"
#include "platform/ui/datagrid.h"
#include "shell/QV_variable.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QHash>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace kv::bench {

namespace {

// The ratios the window's figures are judged by (the opening, the searches by number, client and
// name, a document opened), each beside the reads of the rows it shows: its former limit in
// milliseconds over its baseline measured on the shared machine.
constexpr double kDocumentsRatios[5] = {150, 60, 60, 40, 60};

// The company's documents: one kind, in its database file.
struct DocbenchSize {
    const char* kind = "FAC";
    const char* file = "vente.mdb";
    int documents = 20000;
    int lines = 100000;     // besides the placeholder line "000" of each document
    int bigEvery = 100;     // every hundredth document has 30 lines
    int bigLines = 30;
};

QString docbench_number(int n) { return QString::number(n + 1).rightJustified(6, QLatin1Char('0')); }

// The documents, numbered in the order of their dates over the last two years, each with its
// placeholder line and its lines; the clients and articles of the generated company. Set-based:
// one statement for the lines, one for the headers (their totals from the lines).
void docbench_generate(const data::InstallationPaths& paths, const DocbenchSize& size) {
    const QString file = QString::fromLatin1(size.file);
    db::Database master = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"));
    const int clients = master.scalar(QStringLiteral("select count(*) from strclient")).toInt();
    const int articles = master.scalar(QStringLiteral("select count(*) from strarticle")).toInt();
    if (clients == 0 || articles == 0) throw std::runtime_error("société sans clients ni articles");
    // The clients are invoiced: the documents window lists them in its client boxes.
    master.execute(QStringLiteral("update strclient set clt_fac = 'O'"));
    master.close();

    // Lines per document: the big documents have 30; the others share what remains, 4 or 5.
    const int big = size.documents / size.bigEvery;
    const int small = size.documents - big;
    const int rest = size.lines - big * size.bigLines;
    const int perSmall = rest / small;
    const int extra = rest - perSmall * small;  // the first ones of the small documents get one more

    const db::Database d = db::Database::open(paths.data + file);
    const QDate first = QDate::currentDate().addYears(-2);
    const int days = static_cast<int>(first.daysTo(QDate::currentDate()));
    // Each document i: its date, its client (by position among the clients) and its line count.
    const QString documents =
        QStringLiteral(
            "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < :docs), "
            "doc AS (SELECT i, printf('%06d', i + 1) AS no, date(:first, '+' || (i * :days / :docs) || ' days') AS d, "
            "(i * 7919) % :clients AS c, "
            "CASE WHEN (i + 1) % :every = 0 THEN :bigLines "
            "ELSE :perSmall + (i - (i + 1) / :every < :extra) END AS n FROM k), "
            "cl AS (SELECT row_number() OVER (ORDER BY rowid) - 1 AS c, clt_cod, clt_nom FROM m.strclient), "
            "ar AS (SELECT row_number() OVER (ORDER BY rowid) - 1 AS a, art_ref FROM m.strarticle), "
            "ln(l) AS (SELECT 0 UNION ALL SELECT l + 1 FROM ln WHERE l < :bigLines), "
            "line AS (SELECT doc.*, l, CASE WHEN l = 0 THEN 0 ELSE 1 + (i + l) % 3 END AS qte, "
            "CASE WHEN l = 0 THEN 0 ELSE 10 + (i * 13 + l * 7) % 490 END AS px FROM doc JOIN ln ON l <= doc.n) ");
    const QVariantList values{size.documents, first.toString(Qt::ISODate), days, clients, size.bigEvery,
                              size.bigLines,  perSmall,                    extra, articles};
    const auto bound = [&](const QString& body) {
        // The named values in the order of their first appearance.
        QVariantList out;
        const QStringList names = {QStringLiteral(":docs"),     QStringLiteral(":first"),    QStringLiteral(":days"),
                                   QStringLiteral(":clients"),  QStringLiteral(":every"),    QStringLiteral(":bigLines"),
                                   QStringLiteral(":perSmall"), QStringLiteral(":extra"),    QStringLiteral(":articles")};
        std::vector<std::pair<qsizetype, int>> seen;
        for (int n = 0; n < names.size(); ++n) {
            const qsizetype at = body.indexOf(names[n]);
            if (at >= 0) seen.emplace_back(at, n);
        }
        std::sort(seen.begin(), seen.end());
        for (const auto& [at, n] : seen) out << values[n];
        return out;
    };
    db::Attached m(d, paths.data + QStringLiteral("mondrel.mdb"), QStringLiteral("m"));
    db::in_transaction(d, [&] {
        const QString lines =
            documents +
            QStringLiteral(
                "INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_li1, fac_qte, fac_px, fac_remx, fac_ht, "
                "fac_ttc, fac_tva, fac_clt, fac_nbl, fac_cpt) "
                "SELECT strftime('%Y', d), no, printf('%03d', l * 3), "
                "CASE WHEN l = 0 THEN '' ELSE (SELECT art_ref FROM ar WHERE a = (i + l * 31) % :articles) END, "
                "CASE WHEN l = 0 THEN '' ELSE 'ARTICLE ' || l END, qte, px, 0.0, qte * px, qte * px * 1.2, '1', "
                "(SELECT clt_cod FROM cl WHERE cl.c = line.c), '000000', 'N' FROM line ORDER BY i, l");
        d.execute(lines, bound(lines));
        const QString headers =
            documents +
            QStringLiteral(
                "INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_nom_edt, fac_l1, fac_l5, fac_datf, "
                "tri_datf, fac_ech, fac_datc, fac_exp, fac_mon, fac_eur, fac_cpt, fac_blv, fac_rglt, fac_rem, fac_esc, "
                "fac_acpt, fac_port, fac_exo, fac_ht, fac_ttc) "
                "SELECT strftime('%Y', d), no, 'ENT', clt_cod, clt_nom, clt_nom, clt_nom, '69007 LYON', "
                "strftime('%d/%m/%Y', d), strftime('%Y%m%d', d), strftime('%d/%m/%Y', date(d, '+30 days')), "
                "'__/__/____', 'N', 'EUR', 655957.0, 'N', '000000', '01', 0.0, 0.0, 0.0, 0.0, 0.0, ht, ht * 1.2 "
                "FROM (SELECT i, no, d, c, sum(qte * px) AS ht FROM line GROUP BY i) t JOIN cl USING (c) ORDER BY i");
        d.execute(headers, bound(headers));
    });
}

}  // namespace

// The company's invoices as the documents figures found them (the benches after them write
// their own): the scale starts from these at both of its sizes.
void bench_documents_again(const data::InstallationPaths& paths) {
    const DocbenchSize size;
    {
        const db::Database d = db::Database::open(paths.data + QString::fromLatin1(size.file));
        db::in_transaction(d, [&] {
            d.execute(QStringLiteral("delete from strfacl"));
            d.execute(QStringLiteral("delete from strface"));
        });
    }
    docbench_generate(paths, size);
}

void bench_documents(const data::InstallationPaths& paths) {
    const DocbenchSize size;
    QElapsedTimer made;
    made.start();
    docbench_generate(paths, size);
    std::printf("\nDocuments générés : %d documents \"%s\" de %s, %d lignes (%.1f s)\n", size.documents, size.kind,
                size.file, size.lines, made.elapsed() / 1000.0);

    const QString path = paths.data + QString::fromLatin1(size.file);
    QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_documents_plain"));
    base.setDatabaseName(path);
    base.open();
    GlobalContext& g = gv();
    g.typ_doc = QString::fromLatin1(size.kind);
    g.droit_supp_doc = QStringLiteral("O");
    g.zone_profil = QStringLiteral("X");
    g.droit_zone = QStringLiteral("N");

    // The list of the kind: the window opened for the kind, its list visible.
    const QString listSql = QStringLiteral("select * from strface where fac_lg = 'ENT' order by fac_no desc");
    // The best of three openings (the first one also warms the file cache); the last window stays.
    documents::QV_facges* w = nullptr;
    double cold = 0, built = 0;
    kv::bench::ratio_figure("Documents : liste du type (ouverture)", kDocumentsRatios[0], [&] {
    const double open = kv::bench::best_ms(3, nullptr, [&] {
        if (w) {
            w->close();
            delete w;
            QApplication::processEvents();
        }
        QElapsedTimer t;
        t.start();
        w = new documents::QV_facges;
        built = static_cast<double>(t.nsecsElapsed()) / 1e6;
        w->show();
        QApplication::processEvents();
        if (cold == 0) cold = static_cast<double>(t.nsecsElapsed()) / 1e6;
    });
    const double openBase = kv::bench::best_ms(3, nullptr, [&] { plain_rows(base, listSql, {}, 60); });
    return InTurn{open, openBase};
    });
    std::printf("  (première ouverture : %.2f ms ; dernière : chargement %.2f ms, le reste à l'affichage)\n", cold,
                built);
    auto* grid = w->findChild<ui::DataGrid*>(QStringLiteral("DBGrid3"));
    if (grid)
        std::printf("  (liste %s : %d documents, premier %s)\n", grid->isVisible() ? "visible" : "cachée",
                    grid->rowCountShown(), qPrintable(grid->currentText(QStringLiteral("fac_no"))));

    // A search by number: the number box left.
    auto* selfac = w->findChild<QLineEdit*>(QStringLiteral("Selfac"));
    QString wanted;
    int k = 0;
    if (selfac) kv::bench::ratio_figure("Documents : recherche par numéro", kDocumentsRatios[1], [&] {
    const double byNumber = selfac ? kv::bench::best_ms(5, nullptr, [&] {
        wanted = docbench_number(size.documents * 3 / 4 + 37 * k++);
        selfac->setText(wanted);
        leave_box(selfac);
    })
                                   : 0;
    const double byNumberBase = kv::bench::best_ms(5, nullptr, [&] {
        plain_rows(base, QStringLiteral("select * from strface where fac_lg = 'ENT' and fac_no >= ? order by fac_no"),
                      {wanted}, 60);
    });
    return InTurn{byNumber, byNumberBase};
    });
    if (grid) std::printf("  (cherché %s, premier listé %s)\n", qPrintable(wanted), qPrintable(grid->currentText(QStringLiteral("fac_no"))));
    if (selfac) {
        selfac->setText(QStringLiteral("0"));
        leave_box(selfac);
    }

    // A search by client: the client code box left, then the client name typed.
    auto* selclt = w->findChild<QLineEdit*>(QStringLiteral("selclt"));
    const db::Database master = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"));
    const QString client = master.scalar(QStringLiteral("select clt_cod from strclient where rowid = 1234")).toString();
    const QString name = master.scalar(QStringLiteral("select clt_nom from strclient where rowid = 1234")).toString();
    if (selclt) kv::bench::ratio_figure("Documents : recherche par client", kDocumentsRatios[2], [&] {
    const double byClient = selclt ? kv::bench::best_ms(5, nullptr, [&] {
        selclt->setText(client);
        leave_box(selclt);
    })
                                   : 0;
    const double byClientBase = kv::bench::best_ms(5, nullptr, [&] {
        plain_rows(base,
                      QStringLiteral("select * from strface where fac_lg = 'ENT' and fac_clt = ? order by fac_no desc"),
                      {client}, 60);
    });
    return InTurn{byClient, byClientBase};
    });
    if (grid) std::printf("  (client %s : %d documents)\n", qPrintable(client), grid->rowCountShown());
    if (selclt) {
        selclt->setText(QStringLiteral("999999"));
        leave_box(selclt);
    }
    // The name typed (the client list follows each keystroke), then the list filled for the
    // client it found when the client box is left.
    auto* selnom = w->findChild<QLineEdit*>(QStringLiteral("selnom"));
    QSqlDatabase masterBase = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_documents_master"));
    masterBase.setDatabaseName(paths.data + QStringLiteral("mondrel.mdb"));
    masterBase.open();
    if (selnom && selclt) kv::bench::ratio_figure("Documents : recherche par nom de client", kDocumentsRatios[3], [&] {
    const double byName = selnom && selclt ? kv::bench::best_ms(5, nullptr, [&] {
        selnom->clear();
        selnom->setText(name);
        leave_box(selclt);
    })
                                           : 0;
    const double byNameBase = kv::bench::best_ms(5, nullptr, [&] {
        plain_rows(masterBase,
                      QStringLiteral("select * from strclient where clt_fac = 'O' and substr(clt_nom, 1, ?) = ? "
                                     "order by clt_nom"),
                      {name.size(), name}, 60);
        plain_rows(base,
                      QStringLiteral("select * from strface where fac_lg = 'ENT' and fac_clt = ? order by fac_no desc"),
                      {client}, 60);
    });
    return InTurn{byName, byNameBase};
    });
    if (grid && selclt)
        std::printf("  (nom \"%s\" : client %s, %d documents)\n", qPrintable(name), qPrintable(selclt->text()),
                    grid->rowCountShown());
    if (selnom && selclt) {
        selnom->clear();
        selclt->setText(QStringLiteral("999999"));
        leave_box(selclt);
    }

    // Opening a document of 30 lines: its row activated in the list (the questions answered No).
    const QString bigNumber = docbench_number(size.documents / 2 / size.bigEvery * size.bigEvery + size.bigEvery - 1);
    if (selfac && grid) kv::bench::ratio_figure("Documents : ouverture d'un document de 30 lignes", kDocumentsRatios[4], [&] {
    // Once per measurement: the document stays open after it.
    selfac->setText(bigNumber);
    leave_box(selfac);
    const double opened = kv::bench::elapsed_shown_ms([&] { grid->activateRow(0); });
    const double openedBase = kv::bench::best_ms(3, nullptr, [&] {
        plain_rows(base, QStringLiteral("select * from strface where fac_no = ? and fac_lg = 'ENT' order by rowid"),
                      {bigNumber}, -1);
        plain_rows(base, QStringLiteral("select * from strfacl where fac_no = ? and fac_lg <> '000' order by fac_lg"),
                      {bigNumber}, -1);
    });
    return InTurn{opened, openedBase};
    });
    if (auto* shown = w->findChild<QLineEdit*>(QStringLiteral("txtno")))
        std::printf("  (document affiché : %s, cherché %s)\n", qPrintable(shown->text()), qPrintable(bigNumber));
    w->close();
    delete w;
    QApplication::processEvents();
}

}  // namespace kv::bench
