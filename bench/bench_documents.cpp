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
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace kv::bench {

namespace {

// The company's documents: one kind, in its database file.
struct DocbenchSize {
    const char* kind = "FAC";
    const char* file = "vente.mdb";
    int documents = 20000;
    int lines = 100000;     // besides the placeholder line "000" of each document
    int bigEvery = 100;     // every hundredth document has 30 lines
    int bigLines = 30;
};




// Runs the query and reads its first rows (all of them for rows < 0), every column of each.
int docbench_step(const QSqlDatabase& d, const QString& sql, const QVariantList& values, int rows) {
    QSqlQuery q(d);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    q.exec();
    int n = 0;
    const int columns = q.record().count();
    while ((rows < 0 || n < rows) && q.next()) {
        for (int c = 0; c < columns; ++c) q.value(c);
        ++n;
    }
    return n;
}

void docbench_leave(QWidget* w) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

QString docbench_number(int n) { return QString::number(n + 1).rightJustified(6, QLatin1Char('0')); }

// Inserts rows into a table as the registry declares it: the given values by field name, the
// other fields left empty (NULL). One statement, prepared once.
class DocbenchInserter {
public:
    DocbenchInserter(const db::Database& d, const QString& file, const QString& table) : d_(d) {
        const db::TableDef* def = data::registry().table(file, table);
        if (!def) throw std::runtime_error("table absente du registre");
        QStringList marks;
        for (const db::FieldDef& f : def->fields) {
            names_ << f.name;
            marks << QStringLiteral("?");
        }
        sql_ = QStringLiteral("insert into %1 (%2) values (%3)")
                   .arg(table, names_.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    void insert(const QHash<QString, QVariant>& given) {
        QVariantList values;
        values.reserve(names_.size());
        for (const QString& n : names_) values << given.value(n);
        d_.execute(sql_, values);
    }

private:
    db::Database d_;
    QStringList names_;
    QString sql_;
};

// The documents, numbered in the order of their dates over the last two years, each with its
// placeholder line and its lines; the clients and articles of the generated company.
void docbench_generate(const data::InstallationPaths& paths, const DocbenchSize& size) {
    const QString file = QString::fromLatin1(size.file);
    const db::Database master = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"));
    QStringList clients, names, articles;
    for (db::Recordset rs = master.openRecordset(QStringLiteral("select clt_cod, clt_nom from strclient order by rowid"));
         !rs.eof(); rs.moveNext()) {
        clients << rs.text(QStringLiteral("clt_cod"));
        names << rs.text(QStringLiteral("clt_nom"));
    }
    for (db::Recordset rs = master.openRecordset(QStringLiteral("select art_ref from strarticle order by rowid"));
         !rs.eof(); rs.moveNext())
        articles << rs.text(QStringLiteral("art_ref"));
    if (clients.isEmpty() || articles.isEmpty()) throw std::runtime_error("société sans clients ni articles");
    // The clients are invoiced: the documents window lists them in its client boxes.
    master.execute(QStringLiteral("update strclient set clt_fac = 'O'"));

    // Lines per document: the big documents have 30; the others share what remains, 4 or 5.
    const int big = size.documents / size.bigEvery;
    const int small = size.documents - big;
    const int rest = size.lines - big * size.bigLines;
    const int perSmall = rest / small;
    int extra = rest - perSmall * small;  // the first ones of the small documents get one more

    const db::Database d = db::Database::open(paths.data + file);
    DocbenchInserter headers(d, file, QStringLiteral("strface"));
    DocbenchInserter lines(d, file, QStringLiteral("strfacl"));
    const QDate first = QDate::currentDate().addYears(-2);
    const int days = first.daysTo(QDate::currentDate());
    db::in_transaction(d, [&] {
        for (int i = 0; i < size.documents; ++i) {
            const QString no = docbench_number(i);
            const QDate date = first.addDays(static_cast<qint64>(i) * days / size.documents);
            const QString year = date.toString(QStringLiteral("yyyy"));
            const int c = (i * 7919) % clients.size();
            int count = (i + 1) % size.bigEvery == 0 ? size.bigLines : perSmall;
            if (count == perSmall && extra > 0) {
                ++count;
                --extra;
            }
            double ht = 0;
            for (int l = 0; l <= count; ++l) {
                const double qte = l == 0 ? 0 : 1 + (i + l) % 3;
                const double px = l == 0 ? 0 : 10 + (i * 13 + l * 7) % 490;
                ht += qte * px;
                lines.insert({{QStringLiteral("fac_aa"), year},
                              {QStringLiteral("fac_no"), no},
                              {QStringLiteral("fac_lg"), QString::number(l * 3).rightJustified(3, QLatin1Char('0'))},
                              {QStringLiteral("fac_ref"), l == 0 ? QString() : articles[(i + l * 31) % articles.size()]},
                              {QStringLiteral("fac_li1"), l == 0 ? QString() : QStringLiteral("ARTICLE %1").arg(l)},
                              {QStringLiteral("fac_qte"), qte},
                              {QStringLiteral("fac_px"), px},
                              {QStringLiteral("fac_remx"), 0.0},
                              {QStringLiteral("fac_ht"), qte * px},
                              {QStringLiteral("fac_ttc"), qte * px * 1.2},
                              {QStringLiteral("fac_tva"), QStringLiteral("1")},
                              {QStringLiteral("fac_clt"), clients[c]},
                              {QStringLiteral("fac_nbl"), QStringLiteral("000000")},
                              {QStringLiteral("fac_cpt"), QStringLiteral("N")}});
            }
            headers.insert({{QStringLiteral("fac_aa"), year},
                            {QStringLiteral("fac_no"), no},
                            {QStringLiteral("fac_lg"), QStringLiteral("ENT")},
                            {QStringLiteral("fac_clt"), clients[c]},
                            {QStringLiteral("fac_nom"), names[c]},
                            {QStringLiteral("fac_nom_edt"), names[c]},
                            {QStringLiteral("fac_l1"), names[c]},
                            {QStringLiteral("fac_l5"), QStringLiteral("69007 LYON")},
                            {QStringLiteral("fac_datf"), date.toString(QStringLiteral("dd/MM/yyyy"))},
                            {QStringLiteral("tri_datf"), date.toString(QStringLiteral("yyyyMMdd"))},
                            {QStringLiteral("fac_ech"), date.addDays(30).toString(QStringLiteral("dd/MM/yyyy"))},
                            {QStringLiteral("fac_datc"), QStringLiteral("__/__/____")},
                            {QStringLiteral("fac_exp"), QStringLiteral("N")},
                            {QStringLiteral("fac_mon"), QStringLiteral("EUR")},
                            {QStringLiteral("fac_eur"), 655957.0},
                            {QStringLiteral("fac_cpt"), QStringLiteral("N")},
                            {QStringLiteral("fac_blv"), QStringLiteral("000000")},
                            {QStringLiteral("fac_rglt"), QStringLiteral("01")},
                            {QStringLiteral("fac_rem"), 0.0},
                            {QStringLiteral("fac_esc"), 0.0},
                            {QStringLiteral("fac_acpt"), 0.0},
                            {QStringLiteral("fac_port"), 0.0},
                            {QStringLiteral("fac_exo"), 0.0},
                            {QStringLiteral("fac_ht"), ht},
                            {QStringLiteral("fac_ttc"), ht * 1.2}});
        }
    });
}

}  // namespace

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
    const double openBase = kv::bench::elapsed_shown_ms([&] { docbench_step(base, listSql, {}, 60); });
    kv::bench::print_figure("Documents : liste du type (ouverture)", open, openBase, 100);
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
    const double byNumber = selfac ? kv::bench::best_ms(5, nullptr, [&] {
        wanted = docbench_number(size.documents * 3 / 4 + 37 * k++);
        selfac->setText(wanted);
        docbench_leave(selfac);
    })
                                   : 0;
    const double byNumberBase = kv::bench::best_ms(5, nullptr, [&] {
        docbench_step(base, QStringLiteral("select * from strface where fac_lg = 'ENT' and fac_no >= ? order by fac_no"),
                      {wanted}, 60);
    });
    kv::bench::print_figure("Documents : recherche par numéro", byNumber, byNumberBase, 50);
    if (grid) std::printf("  (cherché %s, premier listé %s)\n", qPrintable(wanted), qPrintable(grid->currentText(QStringLiteral("fac_no"))));
    if (selfac) {
        selfac->setText(QStringLiteral("0"));
        docbench_leave(selfac);
    }

    // A search by client: the client code box left, then the client name typed.
    auto* selclt = w->findChild<QLineEdit*>(QStringLiteral("selclt"));
    const db::Database master = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"));
    const QString client = master.scalar(QStringLiteral("select clt_cod from strclient where rowid = 1234")).toString();
    const QString name = master.scalar(QStringLiteral("select clt_nom from strclient where rowid = 1234")).toString();
    const double byClient = selclt ? kv::bench::best_ms(5, nullptr, [&] {
        selclt->setText(client);
        docbench_leave(selclt);
    })
                                   : 0;
    const double byClientBase = kv::bench::best_ms(5, nullptr, [&] {
        docbench_step(base,
                      QStringLiteral("select * from strface where fac_lg = 'ENT' and fac_clt = ? order by fac_no desc"),
                      {client}, 60);
    });
    kv::bench::print_figure("Documents : recherche par client", byClient, byClientBase, 50);
    if (grid) std::printf("  (client %s : %d documents)\n", qPrintable(client), grid->rowCountShown());
    if (selclt) {
        selclt->setText(QStringLiteral("999999"));
        docbench_leave(selclt);
    }
    // The name typed (the client list follows each keystroke), then the list filled for the
    // client it found when the client box is left.
    auto* selnom = w->findChild<QLineEdit*>(QStringLiteral("selnom"));
    const double byName = selnom && selclt ? kv::bench::best_ms(5, nullptr, [&] {
        selnom->clear();
        selnom->setText(name);
        docbench_leave(selclt);
    })
                                           : 0;
    QSqlDatabase masterBase = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_documents_master"));
    masterBase.setDatabaseName(paths.data + QStringLiteral("mondrel.mdb"));
    masterBase.open();
    const double byNameBase = kv::bench::best_ms(5, nullptr, [&] {
        docbench_step(masterBase,
                      QStringLiteral("select * from strclient where clt_fac = 'O' and substr(clt_nom, 1, ?) = ? "
                                     "order by clt_nom"),
                      {name.size(), name}, 60);
        docbench_step(base,
                      QStringLiteral("select * from strface where fac_lg = 'ENT' and fac_clt = ? order by fac_no desc"),
                      {client}, 60);
    });
    kv::bench::print_figure("Documents : recherche par nom de client", byName, byNameBase, 50);
    if (grid && selclt)
        std::printf("  (nom \"%s\" : client %s, %d documents)\n", qPrintable(name), qPrintable(selclt->text()),
                    grid->rowCountShown());
    if (selnom && selclt) {
        selnom->clear();
        selclt->setText(QStringLiteral("999999"));
        docbench_leave(selclt);
    }

    // Opening a document of 30 lines: its row activated in the list (the questions answered No).
    const QString bigNumber = docbench_number(size.documents / 2 / size.bigEvery * size.bigEvery + size.bigEvery - 1);
    double opened = 0;
    if (selfac && grid) {
        selfac->setText(bigNumber);
        docbench_leave(selfac);
        opened = kv::bench::elapsed_shown_ms([&] { grid->activateRow(0); });
    }
    const double openedBase = kv::bench::elapsed_shown_ms([&] {
        docbench_step(base, QStringLiteral("select * from strface where fac_no = ? and fac_lg = 'ENT' order by rowid"),
                      {bigNumber}, -1);
        docbench_step(base, QStringLiteral("select * from strfacl where fac_no = ? and fac_lg <> '000' order by fac_lg"),
                      {bigNumber}, -1);
    });
    kv::bench::print_figure("Documents : ouverture d'un document de 30 lignes", opened, openedBase, 50);
    if (auto* shown = w->findChild<QLineEdit*>(QStringLiteral("txtno")))
        std::printf("  (document affiché : %s, cherché %s)\n", qPrintable(shown->text()), qPrintable(bigNumber));
    w->close();
    delete w;
    QApplication::processEvents();
}

}  // namespace kv::bench
