// The daily actions of the documents window at two sizes: the company of bench_documents.cpp
// (20,000 invoices), then sixteen times its documents. Each action is timed as the user sees it
// (the real window, until it has painted), beside the same work done alone through SQLite, and
// the growth from one size to the other is printed with its limit.

#include "bench/bench_support.h"
#include "data/installation.h"
#include "data/numbering.h"
#include "data/schema.h"
#include "documents/QV_facges.h"
#include "documents/facges_lines.h"
#include "documents/line_commit.h"
#include "documents/line_units.h"
#include "documents/validation_window.h"
#include "platform/db/db.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <vector>

namespace kv::bench {

namespace {

constexpr int kScaleDocuments = 20000;  // the invoices bench_documents.cpp made
constexpr int kScaleFactor = 16;
constexpr int kScaleClients = 10000;
constexpr int kScaleRuns = 5;  // the best of a few: the machine may be busy with other work
// The delivery note invoiced through the window: 50 lines of 10 tracked units, one lot each.
constexpr int kScaleNoteLines = 50;
constexpr int kScaleNotePerLine = 10;
const QString kScaleNoteRef = QStringLiteral("BENCH-ECH-BL");

// The ratios the figures below are judged by, in their order: each former limit in milliseconds
// over its baseline measured on the shared machine (the invoicing beside the same writes).
constexpr double kScaleRatios[5] = {5, 100, 20, 50, 3};

struct ScaleFigure {
    const char* what;
    double ratio;  // the figure's time over its baseline's at most, at both sizes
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

// The message boxes answered as the user answers them: the answers given in turn, then No to a
// question and Ok to the rest; the texts kept to be shown when a step goes wrong.
class ScaleAnswers : public ui::MessageSeam {
public:
    ScaleAnswers() : previous_(ui::set_message_seam(this)) {}
    ~ScaleAnswers() override { ui::set_message_seam(previous_); }
    ui::Answer show(const ui::Message& m) override {
        texts << m.text;
        if (!answers.empty()) {
            const ui::Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return m.buttons == ui::Buttons::YesNo ? ui::Answer::No : ui::Answer::Ok;
    }
    std::deque<ui::Answer> answers;
    QStringList texts;

private:
    ui::MessageSeam* previous_;
};

// The delivery note to invoice, and its units as the note left them: every invoicing is undone
// by putting them back, so that each run invoices the same note.
struct ScaleNote {
    QString number;
    QString client;
    QStringList unitColumns;
    std::vector<QVariantList> units;  // rowid first, then the columns
};

documents::QV_facges* scale_window_of(const QString& kind) {
    gv().typ_doc = kind;
    auto* w = new documents::QV_facges;
    documents::attach_line_entry(w);
    documents::attach_validation(w);
    w->show();
    QApplication::processEvents();
    return w;
}

QString scale_text(QWidget* w, const char* name) {
    auto* box = w->findChild<QLineEdit*>(QString::fromLatin1(name));
    return box ? box->text() : QString();
}

// "Nouveau document" clicked and the client code typed, the box left (the focus is not moved
// there: a list box left on the way would show the list again).
void scale_new_document(documents::QV_facges* w, const QString& client) {
    if (auto* b = w->findChild<QPushButton*>(QStringLiteral("cmdajout2"))) scale_click(b);
    QApplication::processEvents();
    if (auto* code = w->findChild<QLineEdit*>(QStringLiteral("txtcde"))) {
        code->setText(client);
        leave_box(code);
    }
    QApplication::processEvents();
}

// The note made as the program makes it: its header written by the documents window on the
// move to the lines tab, then 50 tracked lines committed through the line commit, each taking
// the 10 units of one lot from the main depot.
ScaleNote scale_make_note(const data::InstallationPaths& paths, const QString& client) {
    namespace kd = documents;
    ScaleNote note;
    note.client = client;
    const QString mondrelPath = paths.data + QStringLiteral("mondrel.mdb");
    const db::Database mondrel = db::Database::open(mondrelPath);
    db::in_transaction(mondrel, [&] {
        mondrel.execute(QStringLiteral("INSERT INTO strarticle (art_ref, art_li1, art_aig, art_tar, art_pv1, art_tva, "
                                       "art_typste) VALUES (?, 'ARTICLE DE MESURE BL', 'O', 'H', 100, '1', '0')"),
                        {kScaleNoteRef});
        for (int i = 0; i < kScaleNoteLines * kScaleNotePerLine; ++i)
            mondrel.execute(QStringLiteral("INSERT INTO strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, num_dep, "
                                           "tes_vte, pro_typ, etat_chrono, etat_num) VALUES (?, '26', ?, ?, '01/01/2030', "
                                           "'001', 'N', 'N', '00', '00')"),
                            {QStringLiteral("6%1").arg(i, 7, 10, QChar(u'0')), kScaleNoteRef,
                             QStringLiteral("BLOT%1").arg(i / kScaleNotePerLine, 3, 10, QChar(u'0'))});
    });

    documents::QV_facges* w = scale_window_of(QStringLiteral("LIV"));
    scale_new_document(w, client);
    if (auto* lines = w->findChild<QRadioButton*>(QStringLiteral("Option100_1"))) scale_click(lines);
    QApplication::processEvents();
    note.number = scale_text(w, "txtno");
    kd::DocumentHeader h;
    h.kind = QStringLiteral("LIV");
    h.docNo = note.number;
    h.client = client;
    h.clientName = scale_text(w, "txtnom");
    h.depot = scale_text(w, "txtdep");
    h.companyCode = gv().cod_ste;
    h.companyName = gv().nom_ste;
    delete w;
    QApplication::processEvents();
    if (h.depot.isEmpty()) h.depot = QStringLiteral("101");

    const QString triPath = gv().chemin_user + QStringLiteral("tri.mdb");
    if (!QFile::exists(triPath))
        data::create_database(triPath, *data::registry().database(QStringLiteral("tri.mdb"))).close();
    const db::Database tri = db::Database::open(triPath);
    const db::Database bonliv = db::Database::open(paths.data + QStringLiteral("bonliv.mdb"));
    h.docDate = bonliv.scalar(QStringLiteral("select fac_datf from strface where fac_no = ? and fac_lg = 'ENT'"),
                              {note.number}).toString();
    kd::UnitLookup lookup;
    lookup.ref = kScaleNoteRef;
    lookup.state = QStringLiteral("N");
    lookup.depots = {kd::kMainDepot};
    const kd::StockCheckInput check{lookup, double(kScaleNotePerLine), false, kd::kMainDepot, kd::kMainZone};
    int written = 0;
    for (int l = 0; l < kScaleNoteLines; ++l) {
        kd::check_new_tracked_line(tri, mondrel, check);
        const QString lot = QStringLiteral("BLOT%1").arg(l, 3, 10, QChar(u'0'));
        for (const kd::CumulRow& r : kd::read_cumul(tri, kd::cumul_available_sql(false)))
            if (r.lot == lot) kd::take_available(tri, r, kScaleNotePerLine);
        kd::TrackedLineInput in;
        in.lineNo = kd::new_line_number(bonliv, h.kind, h.docNo).number;
        in.entry.ref = kScaleNoteRef;
        in.entry.aig = QStringLiteral("O");
        in.entry.qtel = QString::number(kScaleNotePerLine);
        in.entry.px = QStringLiteral("100");
        in.entry.tva = QStringLiteral("1");
        written += kd::commit_tracked_line(bonliv, tri, mondrel, mondrelPath, h, in).linesWritten;
    }
    const int taken = mondrel.scalar(QStringLiteral("select count(*) from strproduit where ref_art = ? and tes_vte = 'L' "
                                                    "and num_vte = ?"),
                                     {kScaleNoteRef, note.number}).toInt();
    std::printf("  (BL %s du client %s : %d lignes écrites, %d unités)\n", qPrintable(note.number), qPrintable(client),
                written, taken);

    // Its units as they stand: every column, to put back after each invoicing.
    QSqlDatabase master = QSqlDatabase::database(QStringLiteral("bench_scale_master"));
    QSqlQuery q(master);
    q.prepare(QStringLiteral("select rowid, * from strproduit where ref_art = ?"));
    q.addBindValue(kScaleNoteRef);
    q.exec();
    const QSqlRecord rec = q.record();
    for (int c = 1; c < rec.count(); ++c) note.unitColumns << rec.fieldName(c);
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < rec.count(); ++c) row << q.value(c);
        note.units.push_back(row);
    }
    return note;
}

// The note open again and its units back as they were.
void scale_note_restore(const data::InstallationPaths& paths, const ScaleNote& note) {
    const db::Database bonliv = db::Database::open(paths.data + QStringLiteral("bonliv.mdb"));
    bonliv.execute(QStringLiteral("update strface set fac_cpt = 'N' where fac_no = ?"), {note.number});
    QSqlDatabase master = QSqlDatabase::database(QStringLiteral("bench_scale_master"));
    QStringList sets;
    for (const QString& c : note.unitColumns) sets << c + QStringLiteral(" = ?");
    master.transaction();
    QSqlQuery q(master);
    q.prepare(QStringLiteral("update strproduit set %1 where rowid = ?").arg(sets.join(QStringLiteral(", "))));
    for (const QVariantList& row : note.units) {
        for (int c = 1; c < row.size(); ++c) q.bindValue(c - 1, row[c]);
        q.bindValue(row.size() - 1, row[0]);
        if (!q.exec()) std::printf("  (remise des unités : %s)\n", qPrintable(q.lastError().text()));
    }
    master.commit();
}

// The writes of the invoicing done alone through Qt Sql over the three files attached, in one
// transaction: the note's header and lines read, the sub-header written and the note closed,
// each line copied with its article read and its units marked sold.
void scale_plain_invoice(QSqlDatabase& d, const ScaleNote& note, const QString& invoice) {
    d.transaction();
    QSqlQuery q(d);
    kv::bench::plain_exec(q, QStringLiteral("SELECT rowid, fac_cpt FROM note.strface WHERE fac_no = ? ORDER BY fac_lg LIMIT 1"),
               {note.number});
    q.next();
    const QVariant headRow = q.value(0);
    QSqlQuery lines(d);
    kv::bench::plain_exec(lines, QStringLiteral("SELECT rowid, fac_lg, fac_ref FROM note.strfacl WHERE fac_no = ? AND fac_lg <> '000' "
                                     "ORDER BY fac_lg"),
               {note.number});
    struct L {
        QVariant id;
        QString lg, ref;
    };
    std::vector<L> ls;
    while (lines.next()) ls.push_back({lines.value(0), lines.value(1).toString(), lines.value(2).toString()});
    kv::bench::plain_exec(q, QStringLiteral("SELECT fac_lg FROM strfacl WHERE fac_no = ? ORDER BY fac_lg DESC LIMIT 1"), {invoice});
    int lineNo = q.next() ? q.value(0).toInt() : 0;
    kv::bench::plain_exec(q, QStringLiteral("INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_cpt, fac_blv, fac_mon, fac_clt, fac_nom, "
                                 "fac_ht) SELECT fac_aa, ?, 'F01', 'N', ?, fac_mon, fac_clt, fac_nom, fac_ht FROM "
                                 "note.strface WHERE rowid = ?"),
               {invoice, note.number, headRow});
    kv::bench::plain_exec(q, QStringLiteral("UPDATE note.strface SET fac_cpt = 'T' WHERE rowid = ?"), {headRow});
    QSqlQuery ins(d), art(d), upd(d);
    for (const L& l : ls) {
        const QString lg = QStringLiteral("%1").arg(++lineNo, 3, 10, QChar(u'0'));
        kv::bench::plain_exec(ins, QStringLiteral("INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_nbl, fac_ref, fac_qte, fac_px, "
                                       "fac_ht, fac_tva, fac_clt, fac_lot) SELECT fac_aa, ?, ?, fac_no, fac_ref, fac_qte, "
                                       "fac_px, fac_ht, fac_tva, fac_clt, fac_lot FROM note.strfacl WHERE rowid = ?"),
                   {invoice, lg, l.id});
        kv::bench::plain_exec(art, QStringLiteral("SELECT art_aig FROM prod.strarticle WHERE art_ref = ?"), {l.ref});
        art.next();
        kv::bench::plain_exec(upd, QStringLiteral("UPDATE prod.strproduit SET tes_vte = 'O', num_vte = ?, dat_vte = '20/03/2026', "
                                       "tri_vte = '20260320', fou_sam = ? WHERE tes_vte = 'L' AND ref_art = ? AND "
                                       "num_vte = ? AND substr(fou_sam, 1, 3) = ?"),
                   {invoice, lg, l.ref, note.number, l.lg});
    }
    d.commit();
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
void scale_measure(const data::InstallationPaths& paths, const ScaleNote& note, std::vector<ScaleFigure>& figures,
                   bool grown) {
    const QString vente = paths.data + QStringLiteral("vente.mdb");
    QSqlDatabase base = QSqlDatabase::database(QStringLiteral("bench_scale_plain"));
    QSqlDatabase master = QSqlDatabase::database(QStringLiteral("bench_scale_master"));
    const db::Database m = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"));
    const QString client = m.scalar(QStringLiteral("select clt_cod from strclient where rowid = 1234")).toString();
    // The best of each side over the passes at a size.
    auto put = [&](size_t i, double value, double baseline) {
        double& v = grown ? figures[i].atN : figures[i].at1;
        double& b = grown ? figures[i].baseN : figures[i].base1;
        v = v > 0 ? std::min(v, value) : value;
        b = b > 0 ? std::min(b, baseline) : baseline;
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
            scale_new_document(w, client);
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

    // 4: the delivery note invoiced from the invoice's footer: the note chosen in the list of
    // the notes not invoiced and the question answered, until the window has painted.
    {
        ScaleAnswers answers;
        ui::DataGrid* notes = nullptr;
        int row = -1;
        QString invoice;
        const double invoicing = best_ms(
            kScaleRuns,
            [&] {
                scale_note_restore(paths, note);
                if (w) scale_close(w);
                w = scale_window_of(QStringLiteral("FAC"));
                if (auto* b = w->findChild<QPushButton*>(QStringLiteral("cmdajout2"))) scale_click(b);
                QApplication::processEvents();
                if (auto* code = w->findChild<QLineEdit*>(QStringLiteral("txtcde"))) {
                    code->setText(note.client);
                    leave_box(code);
                }
                QApplication::processEvents();
                if (auto* lines = w->findChild<QRadioButton*>(QStringLiteral("Option100_1"))) scale_click(lines);
                QApplication::processEvents();
                invoice = scale_text(w, "txtno");
                answers.texts.clear();
                answers.answers = {ui::Answer::Yes};  // Voulez-vous facturer un Bon de Livraison ?
                if (auto* footer = w->findChild<QRadioButton*>(QStringLiteral("Option100_2"))) scale_click(footer);
                QApplication::processEvents();
                notes = w->findChild<ui::DataGrid*>(QStringLiteral("DBGrid5"));
                row = -1;
                if (notes && notes->isVisible())
                    for (int r = 0; r < notes->rowCountShown(); ++r)
                        if (notes->valueAt(r, QStringLiteral("fac_no")).toString() == note.number) row = r;
                if (row < 0) {
                    std::printf("  (BL %s absent de la liste ; messages : %s)\n", qPrintable(note.number),
                                qPrintable(answers.texts.join(QStringLiteral(" | "))));
                    return;
                }
                notes->setCurrentRecord(row);
                answers.answers = {ui::Answer::Yes};  // êtes-vous sûr ...; No to another note
            },
            [&] {
                if (row >= 0) notes->activateRow(row);
            });
        const db::Database v = db::Database::open(vente);
        const int copied = v.scalar(QStringLiteral("select count(*) from strfacl where fac_no = ? and fac_nbl = ?"),
                                    {invoice, note.number}).toInt();
        const int sold = m.scalar(QStringLiteral("select count(*) from strproduit where tes_vte = 'O' and num_vte = ? and "
                                                 "ref_art = ?"),
                                  {invoice, kScaleNoteRef}).toInt();
        std::printf("  (%s : facture %s, %d lignes copiées, %d unités vendues ; messages : %s)\n", grown ? "16x" : "1x",
                    qPrintable(invoice), copied, sold, qPrintable(answers.texts.join(QStringLiteral(" | "))));
        scale_close(w);

        QSqlDatabase plain = QSqlDatabase::database(QStringLiteral("bench_scale_invoice"));
        const QString plainInvoice = QStringLiteral("X2");
        const auto undo = [&] {
            QSqlQuery q(plain);
            kv::bench::plain_exec(q, QStringLiteral("delete from strfacl where fac_no = ?"), {plainInvoice});
            kv::bench::plain_exec(q, QStringLiteral("delete from strface where fac_no = ?"), {plainInvoice});
            scale_note_restore(paths, note);
        };
        const double invoicingBase = best_ms(kScaleRuns, undo, [&] { scale_plain_invoice(plain, note, plainInvoice); });
        undo();
        put(4, invoicing, invoicingBase);
    }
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
    QSqlDatabase invoicing = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_scale_invoice"));
    invoicing.setDatabaseName(vente);
    invoicing.open();
    {
        QSqlQuery a(invoicing);
        kv::bench::plain_exec(a, QStringLiteral("ATTACH DATABASE ? AS note"), {paths.data + QStringLiteral("bonliv.mdb")});
        kv::bench::plain_exec(a, QStringLiteral("ATTACH DATABASE ? AS prod"), {mondrel});
    }
    // The client of the measures is a large one: some three hundred invoices at the first size,
    // more than its list reads at its opening (the first 256 keys), so that both sizes read and
    // paint the same rows and the growth is the files' alone.
    const QString client =
        db::Database::open(mondrel).scalar(QStringLiteral("select clt_cod from strclient where rowid = 1234")).toString();
    {
        const db::Database v = db::Database::open(vente);
        db::in_transaction(v, [&] {
            const QString chosen = QStringLiteral("fac_lg = 'ENT' and cast(fac_no as integer) % 64 = 32");
            v.execute(QStringLiteral("update strfacl set fac_clt = ? where fac_no in (select fac_no from strface where %1)")
                          .arg(chosen),
                      {client});
            v.execute(QStringLiteral("update strface set fac_clt = ?, fac_nom = (select fac_nom from strface where fac_clt "
                                     "= ? limit 1) where %1")
                          .arg(chosen),
                      {client, client});
        });
    }
    // The delivery note invoiced at both sizes, made once for the client the other actions use.
    const ScaleNote note = scale_make_note(paths, client);

    // Each beside the reads (or the writes) it needs through Qt Sql alone.
    std::vector<ScaleFigure> figures = {
        {"Nouveau document : en-tête écrit (onglet lignes)", kScaleRatios[0]},
        {"Liste des factures : ouverture jusqu'à l'affichage", kScaleRatios[1]},
        {"Documents d'un client", kScaleRatios[2]},
        {"\"Nouveau document\" avec 10 000 clients", kScaleRatios[3]},
        {"BL de 50 l. / 500 u. facturé par la fenêtre", kScaleRatios[4]},
    };
    {
        const db::Database v = db::Database::open(vente);
        std::printf("\nÉchelle : %d factures, %d clients ; le client %s : %d factures\n",
                    v.scalar(QStringLiteral("select count(*) from strface where fac_lg = 'ENT'")).toInt(), kScaleClients,
                    qPrintable(client),
                    v.scalar(QStringLiteral("select count(*) from strface where fac_lg = 'ENT' and fac_clt = ?"), {client})
                        .toInt());
    }
    // A first pass warms the window and the files as the 16x pass finds them; the second counts.
    scale_measure(paths, note, figures, false);
    scale_measure(paths, note, figures, false);

    QElapsedTimer grow;
    grow.start();
    {
        const db::Database d = db::Database::open(vente);
        const QString renumbered = QStringLiteral("printf('%06d', CAST(fac_no AS INTEGER) + n * %1)").arg(kScaleDocuments);
        db::in_transaction(d, [&] {
            d.execute(scale_copy(QStringLiteral("strface"), renumbered));
            d.execute(scale_copy(QStringLiteral("strfacl"), renumbered));
        });
        std::printf("Échelle : %d factures, %d lignes (%.1f s, une instruction par table) ; le client %s : %d factures\n",
                    d.scalar(QStringLiteral("select count(*) from strface where fac_lg = 'ENT'")).toInt(),
                    d.scalar(QStringLiteral("select count(*) from strfacl")).toInt(), grow.elapsed() / 1000.0,
                    qPrintable(client),
                    d.scalar(QStringLiteral("select count(*) from strface where fac_lg = 'ENT' and fac_clt = ?"), {client})
                        .toInt());
    }
    // As at the first size, a pass that warms the grown files (just written) before the one that counts.
    scale_measure(paths, note, figures, true);
    scale_measure(paths, note, figures, true);

    // Each figure within its ratio to its baseline at both sizes and its growth within 1.5 beyond
    // its baseline's (the same reads grow with the files too: the growth held is the window's
    // own, as in the tables of the distributor's shapes); the 16x figures measured once more when
    // one misses, the best of each side kept.
    const auto ownGrowth = [](const ScaleFigure& f) {
        const double growth = f.at1 > 0 ? f.atN / f.at1 : 0;
        const double baseGrowth = f.base1 > 0 && f.baseN > 0 ? f.baseN / f.base1 : 0;
        return baseGrowth > 0 ? growth / baseGrowth : growth;
    };
    const auto holds = [&](const ScaleFigure& f) {
        return kv::bench::within_ratio({f.at1, f.base1}, f.ratio) && kv::bench::within_ratio({f.atN, f.baseN}, f.ratio) &&
               ownGrowth(f) <= 1.5;
    };
    if (!std::all_of(figures.begin(), figures.end(), holds)) {
        std::printf("  (un chiffre hors limite : les mesures à 16x reprises une fois)\n");
        scale_measure(paths, note, figures, true);
    }
    std::printf("%-52s %9s %9s %9s %9s %7s %7s %8s %7s\n", "", "1x ms", "SQLite", "16x ms", "SQLite", "rapp.1x", "rapport",
                "crois./b", "limite");
    for (const ScaleFigure& f : figures) {
        const double growth = ownGrowth(f);
        const double ratio = f.baseN > 0 ? f.atN / f.baseN : 0, ratio1 = f.base1 > 0 ? f.at1 / f.base1 : 0;
        std::printf("%-52s %9.2f %9.2f %9.2f %9.2f %7.1f %7.1f %8.2f rapp. %3.0f  %s\n", f.what, f.at1, f.base1, f.atN,
                    f.baseN, ratio1, ratio, growth, f.ratio, kv::bench::verdict(holds(f)));
    }
}

}  // namespace kv::bench
