// The equipment reservations at a distributor's size: 10,000 reservations (half of them in the
// band of the zone KOD, half in that of PEV) with 50,000 interventions and 20,000 equipment
// lines. The list of a zone's band in the reservation window and the planning export of a zone
// user, each beside the same query run alone through Qt Sql.
#include "bench/bench_support.h"
#include "data/installation.h"
#include "platform/db/db.h"
#include "reservation/QV_resa.h"
#include "reservation/planning_export.h"
#include "shell/QV_variable.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QSqlDatabase>
#include <cstdio>

namespace kv::bench {

// The zone's list beside the same rows read alone, the planning's export beside the same rows
// read and written alone through Qt Sql: each its former limit in milliseconds over its
// baseline measured on the shared machine, rounded down.
constexpr double kResaListRatio = 100;
constexpr double kResaExportRatio = 20;
namespace {

// The last two are counts per reservation: 10,000 reservations give 50,000 interventions and
// 20,000 equipment lines.
constexpr int kReservations = 10000, kInterventionsPer = 5, kLinesPer = 2;

// Writes all rows in one transaction. Dates are counted from the first of the current month, so
// the share of rows that passes the planning's date threshold stays about the same whenever the
// bench runs.
void reservation_generate(const QString& path) {
    const db::Database d = db::Database::open(path);
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    db::in_transaction(d, [&] {
        for (int i = 0; i < kReservations; ++i) {
            // Even and odd i alternate between the two bands: i = 0 gives 11000001, i = 1 gives
            // 21000001 and i = 9999 gives 21005000. The KOD half thus lies strictly between
            // 11000000 and 21000000, the bounds of the plain queries.
            const QString no = QString::number((i % 2 == 0 ? 11000001 : 21000001) + i / 2);
            // Spreads the dates from 20 days before the first of the month to 39 days after it.
            const QString date = first.addDays(i % 60 - 20).toString(QStringLiteral("dd/MM/yyyy"));
            // Turns day/month/year into a sortable key: 15/03/2026 becomes 20260315, for which
            // text order is date order.
            const QString key = date.mid(6, 4) + date.mid(3, 2) + date.left(2);
            d.execute(QStringLiteral("insert into strresa (resa_no, resa_num_clt, resa_nom_clt, resa_nom_emetteur, "
                                     "resa_date, resa_date_tri, resa_liv_date, resa_liv_date_tri, resa_liv_heure, "
                                     "resa_liv_lieu_num, resa_liv_lieu_nom, resa_retour_date, resa_retour_date_tri, "
                                     "resa_retour_lieu_nom, resa_frs_dispo, resa_mat_ref) "
                                     "values (?, ?, 'CLINIQUE', 'DR X', ?, ?, ?, ?, '08:00', ?, 'BLOC', '__/__/____', "
                                     "'________', 'BLOC', 'O', 'REF-1/ REF-2')"),
                      {no, QString::number(i % 3000 + 1).rightJustified(6, QLatin1Char('0')), date, key, date, key,
                       QString::number(i % 3000 + 1).rightJustified(6, QLatin1Char('0'))});
            for (int l = 1; l <= kLinesPer; ++l)
                d.execute(QStringLiteral("insert into strmateriel (mat_resa_num, mat_resa_lig, mat_resa_ref, mat_resa_lib, "
                                         "mat_frs_cod, mat_frs_nom, mat_frs_dispo, mat_memo) "
                                         "values (?, ?, ?, 'ANCILLAIRE', '000001', 'FOURNISSEUR', 'O', 'MEMO')"),
                          {no, QStringLiteral("%1").arg(l, 3, 10, QLatin1Char('0')), QStringLiteral("REF-%1").arg(l)});
            for (int k = 1; k <= kInterventionsPer; ++k) {
                // Interventions run from 30 days before the first of the month to 59 days after
                // it, so some fall below the threshold and some above.
                const QString idate = first.addDays((i + k) % 90 - 30).toString(QStringLiteral("dd/MM/yyyy"));
                // The fifth intervention of each reservation gets N in int_ok_planning, so the
                // plain planning query, which asks for O, leaves out one row in five.
                d.execute(QStringLiteral("insert into strintervention (int_resa_num, int_resa_lig, int_resa_date, "
                                         "int_resa_date_tri, int_resa_chirurgien, int_resa_chirurgien_nom, int_resa_mat1, "
                                         "int_resa_mat2, int_ok_planning) values (?, ?, ?, ?, 'C01', 'DR MARTIN', '001', "
                                         "'002', ?)"),
                          {no, QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0')), idate,
                           idate.mid(6, 4) + idate.mid(3, 2) + idate.left(2), k == 5 ? "N" : "O"});
            }
        }
    });
}

}  // namespace

void bench_reservation(const data::InstallationPaths& paths) {
    const QString path = QDir(paths.data).filePath(QStringLiteral("reservation.mdb"));
    reservation_generate(path);
    std::printf("\nRéservations : %d réservations, %d interventions, %d lignes de matériel\n", kReservations,
                kReservations * kInterventionsPer, kReservations * kLinesPer);
    GlobalContext& g = gv();
    // The user's zone settings are shared by the whole program; they are kept here and put back at
    // the end, so that later figures do not run as a KOD user.
    const QString droit = g.droit_zone, zone = g.zone_profil, abr = g.user_abr;
    g.droit_zone = QStringLiteral("O");
    g.zone_profil = QStringLiteral("KOD");
    g.user_abr = QStringLiteral("KOD");

    // The baseline connection is opened once and serves both figures, so opening it is not part of
    // the plain times.
    QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_reservation"));
    base.setDatabaseName(path);
    base.open();
    // Created after the zone settings are in place, and deleted before they are restored.
    auto* w = new reservation::QV_resa;
    w->show();
    // Handles the events queued by show() now, so that they do not fall inside the first timed
    // load.
    QApplication::processEvents();

    // The window's load is timed first, then the plain query, best of three each. There is no
    // reset between runs.
    ratio_figure("Réservations : liste de la zone", kResaListRatio, [&] { return InTurn{best_ms(3, nullptr, [&] { w->charge_liste(); }), best_ms(3, nullptr, [&] {
        plain_rows(base,
                   QStringLiteral("Select * from strresa where resa_nom_clt <> 'SUPPRIME' and resa_no > ? and "
                                  "resa_no < ? order by resa_no DESC"),
                   {QStringLiteral("11000000"), QStringLiteral("21000000")}, 60);
    })}; });
    delete w;

    db::Database resa = db::Database::open(path);
    db::Database master = db::Database::open(QDir(paths.data).filePath(QStringLiteral("mondrel.mdb")));
    int rows = 0;
    // Day 00 sorts below every real day: in March 2026 the threshold is 20260300, so a strict
    // comparison keeps everything from 20260301 on and drops February.
    const QString threshold = QDate::currentDate().toString(QStringLiteral("yyyyMM")) + QStringLiteral("00");

    // The export is handed the same zone scope, through the global settings, that the plain query
    // spells out as number bounds. The row count printed below is that of the last run.
    ratio_figure("Réservations : export du planning", kResaExportRatio, [&] { return InTurn{best_ms(3, nullptr, [&] {
        rows = reservation::export_planning(resa, master, reservation::scope_from_context(), {paths.users, paths.program},
                                            QDate::currentDate(), [](const QString&) {});
    }), best_ms(3, nullptr, [&] {
        plain_rows(base,
                   QStringLiteral("select int_resa_num, int_resa_lig, int_resa_date, int_resa_date_tri, "
                                  "int_resa_chirurgien_nom, int_resa_mat1, int_resa_mat2, int_resa_mat3, int_resa_mat4, "
                                  "int_resa_mat5 from strintervention where int_resa_date_tri > ? and int_ok_planning = 'O' "
                                  "and int_resa_num > ? and int_resa_num < ? order by int_resa_date_tri, rowid"),
                   {threshold, QStringLiteral("11000000"), QStringLiteral("21000000")}, -1);
    })}; });
    std::printf("  (%d lignes de planning)\n", rows);
    resa.close();
    master.close();
    base.close();
    // The handle is emptied before the name is removed, since Qt warns when a connection is still
    // in use at that point.
    base = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench_reservation"));
    g.droit_zone = droit;
    g.zone_profil = zone;
    g.user_abr = abr;
    // Lets events still waiting be handled here rather than during a later figure.
    QApplication::processEvents();
}

}  // namespace kv::bench
