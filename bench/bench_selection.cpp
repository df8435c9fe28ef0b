// The figures of the product selection: a selection by a range of references returning 2,000
// units of the master and the archive with its counts, and the work copy of 10,000 units, each
// beside the same statements run alone through Qt Sql on the same files. On a company of a
// distributor's shape at two sizes (bench_sizes.h), the selection window by each single
// criterion it offers, from "&Valider" until its counts show.

#include "bench/bench_sizes.h"
#include "bench/bench_support.h"
#include "data/installation.h"
#include "data/schema.h"
#include "data/unit_moves.h"
#include "data/zone_files.h"
#include "products/QV_proedt.h"
#include "products/proedt_query.h"
#include "shell/QV_variable.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace kv::bench {

namespace {

// The same counts, copy and grouping through Qt Sql alone.
double selection_plain(const QString& tri, const QString& master, const QString& archive,
                       const products::ProductSelection& s, bool counts) {
    double elapsed = 0;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_selection"));
        d.setDatabaseName(tri);
        d.open();
        QSqlQuery q(d);
        q.exec(QStringLiteral("ATTACH DATABASE '%1' AS p").arg(master));
        q.exec(QStringLiteral("ATTACH DATABASE '%1' AS h").arg(archive));
        elapsed = elapsed_ms([&] {
            for (const char* schema : {"p", "h"}) {
                QSqlQuery c(d);
                c.prepare(QStringLiteral("select count(*) from %1.strproduit where ").arg(QLatin1String(schema)) + s.where);
                for (const QVariant& v : s.params) c.addBindValue(v);
                c.exec();
                c.next();
            }
            q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            q.exec(QStringLiteral("delete from tripro"));
            for (const char* schema : {"p", "h"}) {
                QSqlQuery ins(d);
                ins.prepare(QStringLiteral("insert into tripro select * from (select imm_art, ref_art, num_cde, dat_cde, "
                                           "tri_cde, fou_cde, num_liv, dat_liv, tri_liv, dat_dlv, tri_dlv, lot_art, "
                                           "ino_cer, pee_cer, reg_art, pie_art, num_ste, dat_ste, dat_per, num_dep, "
                                           "clt_dep, nom_dep, nbl_dep, tes_vte, num_vte, dat_vte, tri_vte, clt_vte, "
                                           "ref_vte, pro_pac, pro_vte, pro_li1, pro_tip, pro_lpp, pro_nho, pro_typ, "
                                           "pro_tar, reg_pat, reg_clt, reg_dat, fab_con, fab_cau, fou_imm, fou_ref, "
                                           "pro_ann, nof_art, ind_ste, num_conf, fam_dep, pro_ean, pro_ang, '', "
                                           "etat_chrono, etat_num, fac_datl, fac_datl_tri, fac_datlp, fac_datlp_tri "
                                           "from %1.strproduit u where ")
                                .arg(QLatin1String(schema)) +
                            s.where + QStringLiteral(" order by ") + s.orderBy + QStringLiteral(")"));
                for (const QVariant& v : s.params) ins.addBindValue(v);
                ins.exec();
            }
            q.exec(QStringLiteral("COMMIT"));
            if (counts) {
                q.exec(QStringLiteral("BEGIN IMMEDIATE"));
                q.exec(QStringLiteral("delete from cumul"));
                q.exec(QStringLiteral("insert into cumul (dep_tri, ref_tri, lot_tri, ste_tri, tes_tri, qte_tri, lib_tri) "
                                      "select num_dep, ref_art, lot_art, num_ste, tes_vte, count(*), min(pro_li1) "
                                      "from tripro group by num_dep, trim(ref_art), lot_art, num_ste, tes_vte"));
                q.exec(QStringLiteral("COMMIT"));
            }
        });
        q.finish();
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_selection"));
    return elapsed;
}

// The steps of the plan of the selection's count in one product database.
QString count_plan(const db::Database& products, const products::ProductSelection& s) {
    QStringList steps;
    for (db::Recordset r = products.openRecordset(QStringLiteral("explain query plan select count(*) from strproduit where ") +
                                                      s.where,
                                                  s.params);
         !r.eof(); r.moveNext())
        steps << r.text(QStringLiteral("detail"));
    return steps.join(QStringLiteral(" | "));
}

}  // namespace

void bench_selection_spread(const data::InstallationPaths& paths, int size, SizedFigures& figures) {
    struct Criterion {
        const char* what;
        const char* box;
        QString typed;
        QString products::ProductCriteria::*field;
    };
    // Values the spread company holds at both sizes: a lot of 1,000 units, a depot of zone PEV, the
    // beginning of a hundred patients' names, a supplier's delivery note of two lots, an invoice
    // of zone KOD, the expiry of the first three lots.
    const Criterion criteria[] = {
        {"lot", "txtlotart", QStringLiteral("LOT00007"), &products::ProductCriteria::lot},
        {"dépôt", "txtnumdep", QStringLiteral("050"), &products::ProductCriteria::depot},
        {"patient", "txtregpat", QStringLiteral("PAT00012"), &products::ProductCriteria::patient},
        {"BL fournisseur", "txtnumliv", QStringLiteral("BL000003"), &products::ProductCriteria::deliveryNote},
        {"facture", "txtnumvtef", QStringLiteral("000081"), &products::ProductCriteria::invoice},
        {"péremption", "mskdatper", QStringLiteral("03/2026"), &products::ProductCriteria::expiry},
    };
    const QDir data(paths.data);
    const db::Database mondrel = db::Database::open(data.filePath(QStringLiteral("mondrel.mdb")));
    const QString archive = data.filePath(QStringLiteral("historic.mdb"));
    const QString triPath = QDir(gv().chemin_user).filePath(QStringLiteral("tri.mdb"));
    for (const Criterion& c : criteria) {
        // The zone of the representative; a depot's is its client's.
        QString zone = QStringLiteral("KOD");
        if (c.field == &products::ProductCriteria::depot)
            zone = mondrel.scalar(QStringLiteral("select clt_zone from strclient where clt_dep = ?"), {c.typed}).toString();
        const QString productsPath = data::zone_database_path(mondrel, paths.data, zone);

        // The window opened, the criterion typed and the selection run, the best of three; the
        // count shown kept.
        QString counted;
        const auto selected = [&](long* peak) {
        auto* w = new products::QV_proedt;
        w->show();
        QApplication::processEvents();
        auto* zoneBox = w->findChild<QLineEdit*>(QStringLiteral("txtnumzone"));
        auto* box = w->findChild<QLineEdit*>(QString::fromLatin1(c.box));
        auto* validate = w->findChild<QPushButton*>(QStringLiteral("Cmdvalide"));
        auto* count = w->findChild<QLabel*>(QStringLiteral("Label17"));
        double shown = 0;
        if (zoneBox && box && validate) {
            zoneBox->setText(zone);
            box->setFocus();
            box->setText(c.typed);
            leave_box(box);
            const auto clicks = [&] { shown = best_ms(3, {}, [&] { validate->click(); }); };
            if (peak) *peak = run_peak_mb(clicks);
            else clicks();
        } else {
            std::printf("  (contrôle de la sélection introuvable : %s)\n", c.box);
        }
        counted = count ? count->text().section(QLatin1Char(':'), 1).trimmed() : QString();
        w->close();
        QApplication::processEvents();
        return shown;
        };
        long peak = -1;
        const double shown = selected(&peak);

        products::ProductCriteria typed;
        typed.*c.field = c.typed;
        const products::ProductSelection s = products::build_product_selection(typed);
        const auto plainRun = [&] {
            double plain = 1e12;
            for (int i = 0; i < 3; ++i) plain = std::min(plain, selection_plain(triPath, productsPath, archive, s, true));
            return plain;
        };
        // The window's selection (its list shown) beside the same selection run alone: within ten
        // times, below its former limit in milliseconds over its baseline for every criterion but
        // the depot's (whose baseline is the largest).
        figures.recordRatio(QStringLiteral("Sélection de produits par %1").arg(QString::fromUtf8(c.what)), 10, size, shown,
                            plainRun(), peak,
                            QStringLiteral("%1 unités de %2 et de l'archive ; %3")
                                .arg(counted, QFileInfo(productsPath).fileName(),
                                     count_plan(db::Database::open(productsPath, db::OpenMode::ReadOnly), s)),
                            [&] {
                                const double again = selected(nullptr);
                                return InTurn{again, plainRun()};
                            });
    }
}

void bench_selection(const data::InstallationPaths& paths) {
    const QDir data(paths.data);
    const QString master = data.filePath(QStringLiteral("mondrel.mdb"));
    const QString archive = data.filePath(QStringLiteral("historic.mdb"));
    const QString triPath = QDir(paths.users).filePath(QStringLiteral("bench_selection_tri.mdb"));
    QFile::remove(triPath);
    db::Database tri = data::create_database(triPath, *data::registry().database(QStringLiteral("tri.mdb")));
    {
        // The archive holds as many units again, under other numbers (untimed).
        db::Database h = db::Database::open(archive);
        h.execute(QStringLiteral("delete from strproduit"));
        h.close();
        tri.attach(archive, QStringLiteral("h"));
        tri.attach(master, QStringLiteral("p"));
        const QString fields = data::moved_unit_fields().join(QStringLiteral(", "));
        tri.execute(QStringLiteral("insert into h.strproduit (%1) select %2 from p.strproduit")
                        .arg(fields, QString(fields).replace(QStringLiteral("imm_art"),
                                                             QStringLiteral("'9' || substr(imm_art, 2)"))));
        tri.detach(QStringLiteral("p"));
        tri.detach(QStringLiteral("h"));
    }

    // The range of references from the first that holds `units` units in the master and the
    // archive together (the earlier figures may have added units of their own).
    auto range = [&](int units) {
        const db::Database p = db::Database::open(master);
        db::Recordset rs = p.openRecordset(
            QStringLiteral("select ref_art, count(*) as n from strproduit group by ref_art order by ref_art"));
        products::ProductCriteria c;
        int total = 0;
        for (; !rs.eof() && total < units; rs.moveNext()) {
            if (c.refFrom.isEmpty()) c.refFrom = rs.text(QStringLiteral("ref_art"));
            c.refTo = rs.text(QStringLiteral("ref_art"));
            total += 2 * rs.value(QStringLiteral("n")).toInt();
        }
        return products::build_product_selection(c);
    };
    // Each side must copy every unit selected: the program's copy, then the work table the
    // baseline (run last) leaves.
    const auto copiedAlone = [&] { return tri.scalar(QStringLiteral("select count(*) from tripro")).toInt(); };
    const products::ProductSelection two = range(2000);
    int found = 0;
    int copiedTwo = 0;

    worked_figure("Sélection de 2 000 unités et leur cumul", 2, [&] { return InTurn{best_ms(3, {}, [&] {
        const db::Database p = db::Database::open(master);
        const db::Database h = db::Database::open(archive);
        found = products::count_selected(p, two) + products::count_selected(h, two);
        copiedTwo = products::copy_selected_units(tri, master, archive, master, two, QStringLiteral("QX"));
        products::count_units_into_cumul(tri, true);
    }), selection_plain(triPath, master, archive, two, true)}; }, [&](QString* note) {
        const int alone = copiedAlone();
        *note = QStringLiteral("%1 unités sélectionnées, %2 copiées, %3 par Qt Sql seul").arg(found).arg(copiedTwo).arg(alone);
        return found > 0 && copiedTwo == found && alone == found ? QString()
                                                                 : QStringLiteral("unités copiées : %1").arg(*note);
    });

    const products::ProductSelection ten = range(10000);
    int copied = 0;

    worked_figure("Copie de travail de 10 000 unités", 2, [&] { return InTurn{best_ms(3, {}, [&] {
        copied = products::copy_selected_units(tri, master, archive, master, ten, QStringLiteral("QX"));
    }), selection_plain(triPath, master, archive, ten, false)}; }, [&](QString* note) {
        const int alone = copiedAlone();
        *note = QStringLiteral("%1 unités copiées, %2 par Qt Sql seul").arg(copied).arg(alone);
        return copied >= 10000 && copied == alone ? QString() : QStringLiteral("unités copiées : %1").arg(*note);
    });
    tri.close();
}

}  // namespace kv::bench
