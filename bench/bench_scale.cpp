// The daily actions of the documents window at two sizes: the company of bench_documents.cpp
// (20,000 invoices), then sixteen times its documents. Each action is timed as the user sees it
// (the real window, until it has painted), beside the same work done alone through SQLite, and
// the growth from one size to the other is printed with its limit.

#include "bench/bench_support.h"
#include "data/installation.h"
#include "data/numbering.h"
#include "data/schema.h"
#include "documents/QV_facges.h"
#include "platform/db/db.h"
#include "platform/ui/datagrid.h"
#include "shell/QV_variable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <functional>
#include <vector>

namespace kv::bench {

namespace {

constexpr int kScaleDocuments = 20000;  // the invoices bench_documents.cpp made
constexpr int kScaleFactor = 16;
constexpr int kScaleClients = 10000;
constexpr int kScaleRuns = 5;  // the best of a few: the machine may be busy with other work

struct ScaleFigure {
    const char* what;
    double limit;
    double at1 = 0, base1 = 0, atN = 0, baseN = 0;
};

// A click as the mouse makes it: the focus first (the rule of the box left runs), then the
// button's handler.
void scale_click(QAbstractButton* b) {
    b->setFocus(Qt::MouseFocusReason);
    b->click();
}

documents::QV_facges* scale_window() {
    gv().typ_doc = QStringLiteral("FAC");
    auto* w = new documents::QV_facges;
    w->show();
    QApplication::processEvents();
    return w;
}

void scale_close(documents::QV_facges*& w) {
    delete w;
    w = nullptr;
    QApplication::processEvents();
}

// The field list of a table as the registry declares it, with one field's value replaced by an
// expression: the copies of the documents under other numbers.
QString scale_copy(const QString& table, const QString& numberExpression) {
    const db::TableDef* def = data::registry().table(QStringLiteral("vente.mdb"), table);
    QStringList names, values;
    for (const db::FieldDef& f : def->fields) {
        names << f.name;
        values << (f.name == QLatin1String("fac_no") ? numberExpression : f.name);
    }
    return QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < %1) "
                          "INSERT INTO %2 (%3) SELECT %4 FROM %2, k "
                          "WHERE length(fac_no) = 6 AND fac_no BETWEEN '000001' AND '%5'")
        .arg(kScaleFactor - 1)
        .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
             QString::number(kScaleDocuments).rightJustified(6, QLatin1Char('0')));
}

// Every action once at the present size, best of three.
void scale_measure(const data::InstallationPaths& paths, std::vector<ScaleFigure>& figures, bool grown) {
    const QString vente = paths.data + QStringLiteral("vente.mdb");
    QSqlDatabase base = QSqlDatabase::database(QStringLiteral("bench_scale_plain"));
    QSqlDatabase master = QSqlDatabase::database(QStringLiteral("bench_scale_master"));
    const db::Database m = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"));
    const QString client = m.scalar(QStringLiteral("select clt_cod from strclient where rowid = 1234")).toString();
    auto put = [&](size_t i, double value, double baseline) {
        (grown ? figures[i].atN : figures[i].at1) = value;
        (grown ? figures[i].baseN : figures[i].base1) = baseline;
    };

    // 0: new document to the lines tab (the header written on the move).
    documents::QV_facges* w = nullptr;
    const auto headers = [&] {
        return db::Database::open(vente).scalar(QStringLiteral("select count(*) from strface where fac_lg = 'ENT'")).toInt();
    };
    const int before = headers();
    const double header = best_ms(
        kScaleRuns,
        [&] {
            if (w) scale_close(w);
            w = scale_window();
            if (auto* b = w->findChild<QPushButton*>(QStringLiteral("cmdajout2"))) scale_click(b);
            QApplication::processEvents();
            // The client code typed and the box left (the focus is not moved there: a list box
            // left on the way would show the list again).
            if (auto* code = w->findChild<QLineEdit*>(QStringLiteral("txtcde"))) {
                code->setText(client);
                leave_box(code);
            }
            QApplication::processEvents();
        },
        [&] {
            if (auto* lines = w->findChild<QRadioButton*>(QStringLiteral("Option100_1"))) scale_click(lines);
        });
    const int written = headers() - before;
    const double headerBase = best_ms(kScaleRuns, nullptr, [&] {
        QSqlQuery q(base);
        base.transaction();
        q.prepare(QStringLiteral("insert into strface (fac_aa, fac_no, fac_lg, fac_clt) values ('2026', 'X1', 'ENT', ?)"));
        q.addBindValue(client);
        q.exec();
        q.prepare(QStringLiteral("insert into strfacl (fac_aa, fac_no, fac_lg, fac_clt) values ('2026', 'X1', '000', ?)"));
        q.addBindValue(client);
        q.exec();
        base.commit();
        q.exec(QStringLiteral("delete from strface where fac_no = 'X1'"));
        q.exec(QStringLiteral("delete from strfacl where fac_no = 'X1'"));
    });
    put(0, header, headerBase);
    std::printf("  (%s : %d en-têtes écrits sur %d)\n", grown ? "16x" : "1x", written, kScaleRuns);
    scale_close(w);

    // 1: the list opened until painted.
    const QString listSql = QStringLiteral("select * from strface where fac_lg = 'ENT' order by fac_no desc");
    const double list = best_ms(kScaleRuns, [&] { if (w) scale_close(w); }, [&] { w = scale_window(); });
    put(1, list, best_ms(kScaleRuns, nullptr, [&] { plain_rows(base, listSql, {}, 60); }));

    // 2: a client's documents (the client code box left).
    auto* selclt = w->findChild<QLineEdit*>(QStringLiteral("selclt"));
    const double clientDocs = selclt ? best_ms(kScaleRuns, [&] {
        selclt->setText(QStringLiteral("999999"));
        leave_box(selclt);
    }, [&] {
        selclt->setText(client);
        leave_box(selclt);
    }) : 0;
    put(2, clientDocs,
        best_ms(kScaleRuns, nullptr, [&] {
            plain_rows(base, QStringLiteral("select * from strface where fac_lg = 'ENT' and fac_clt = ? order by fac_no desc"),
                       {client}, 60);
        }));
    scale_close(w);

    // 3: "Nouveau document" with the company's clients.
    w = scale_window();
    auto* add = w->findChild<QPushButton*>(QStringLiteral("cmdajout2"));
    const double fresh = add ? best_ms(kScaleRuns, [&] {
        scale_close(w);
        w = scale_window();
        add = w->findChild<QPushButton*>(QStringLiteral("cmdajout2"));
        add->setFocus(Qt::MouseFocusReason);  // the box left on the way shows its list first
        QApplication::processEvents();
    }, [&] { add->click(); }) : 0;
    put(3, fresh,
        best_ms(kScaleRuns, nullptr, [&] {
            plain_rows(master, QStringLiteral("select * from strclient where clt_fac = 'O' order by clt_nom"), {}, 60);
        }));
    scale_close(w);
}

}  // namespace

void bench_scale(const data::InstallationPaths& paths) {
    const QString vente = paths.data + QStringLiteral("vente.mdb");
    const QString mondrel = paths.data + QStringLiteral("mondrel.mdb");
    // The clients up to 10,000, invoiced, and the invoice counter past every number copied.
    {
        const db::Database m = db::Database::open(mondrel);
        const int have = m.scalar(QStringLiteral("select count(*) from strclient")).toInt();
        m.execute(QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < ?) "
                                 "INSERT INTO strclient (clt_cod, clt_nom, clt_fac) "
                                 "SELECT printf('D%05d', n), printf('CLIENT AJOUTE %05d', n), 'O' FROM k"),
                  {kScaleClients - have});
        const db::Database counter = db::Database::open(paths.data + data::numbering_file(QStringLiteral("FAC")));
        counter.execute(QStringLiteral("update strnumero set doc_num = '700000' where doc_typ = 'FAC'"));
    }
    QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_scale_plain"));
    base.setDatabaseName(vente);
    base.open();
    QSqlDatabase master = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_scale_master"));
    master.setDatabaseName(mondrel);
    master.open();

    std::vector<ScaleFigure> figures = {
        {"Nouveau document : en-tête écrit (onglet lignes)", 30},
        {"Liste des factures : ouverture jusqu'à l'affichage", 50},
        {"Documents d'un client", 10},
        {"\"Nouveau document\" avec 10 000 clients", 30},
    };
    std::printf("\nÉchelle : %d factures, %d clients\n", kScaleDocuments, kScaleClients);
    // A first pass warms the window and the files as the 16x pass finds them; the second counts.
    scale_measure(paths, figures, false);
    scale_measure(paths, figures, false);

    QElapsedTimer grow;
    grow.start();
    {
        const db::Database d = db::Database::open(vente);
        const QString renumbered = QStringLiteral("printf('%06d', CAST(fac_no AS INTEGER) + n * %1)").arg(kScaleDocuments);
        db::in_transaction(d, [&] {
            d.execute(scale_copy(QStringLiteral("strface"), renumbered));
            d.execute(scale_copy(QStringLiteral("strfacl"), renumbered));
        });
        std::printf("Échelle : %d factures, %d lignes (%.1f s, une instruction par table)\n",
                    d.scalar(QStringLiteral("select count(*) from strface where fac_lg = 'ENT'")).toInt(),
                    d.scalar(QStringLiteral("select count(*) from strfacl")).toInt(), grow.elapsed() / 1000.0);
    }
    scale_measure(paths, figures, true);

    std::printf("%-52s %9s %9s %9s %9s %7s %7s\n", "", "1x ms", "SQLite", "16x ms", "SQLite", "crois.", "limite");
    for (const ScaleFigure& f : figures) {
        const double growth = f.at1 > 0 ? f.atN / f.at1 : 0;
        const bool ok = f.atN <= f.limit && growth <= 1.5;
        std::printf("%-52s %9.2f %9.2f %9.2f %9.2f %7.2f %5.0f ms  %s\n", f.what, f.at1, f.base1, f.atN, f.baseN, growth,
                    f.limit, ok ? "ok" : "DEPASSE");
    }
}

}  // namespace kv::bench
