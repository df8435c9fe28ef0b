// The figure of the zone product move: 20,000 units of the depots of a zone's clients moved
// from the main database into the zone database, beside the same INSERT ... SELECT and DELETE
// run alone through Qt Sql over the attached file. The company is its own (made in a
// temporary folder), so that the other figures keep their units.

#include "bench/bench_support.h"
#include "data/installation.h"
#include "data/schema.h"
#include "integration/zone_product_move.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace kv::bench {

namespace {

// Stands in for the person at the screen: a yes/no question gets Yes and any other message gets
// Ok, so the move runs through without waiting for a click. It works only between the two
// set_message_seam calls of the timed run.
class Confirming : public ui::MessageSeam {
public:
    ui::Answer show(const ui::Message& m) override { return m.buttons == ui::Buttons::YesNo ? ui::Answer::Yes : ui::Answer::Ok; }
};

constexpr int kUnits = 20000;

// Fills the installation and leaves the source rows in the main database. The local database
// object is destroyed on return, before bench_migration copies the files.
void fill(const data::InstallationPaths& paths) {
    db::Database m = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"));
    // One transaction holds the parameters, the clients and the 25,000 units, so SQLite does not
    // commit after each insert.
    db::in_transaction(m, [&] {
        m.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('Z', 'TIR', 'ZONE TIR')"));
        // Clients 000001 to 000040 get depots 100 to 139, all in zone TIR. The move's plain SQL
        // finds its units through this link, from clt_zone to clt_dep to num_dep.
        for (int c = 0; c < 40; ++c) {
            const QString depot = QString::number(100 + c);
            m.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('D', ?, ?)"), {depot, depot});
            m.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_dep, clt_zone) values (?, ?, ?, 'TIR')"),
                      {QString::number(c + 1).rightJustified(6, QLatin1Char('0')), QStringLiteral("CLIENT"), depot});
        }
        QStringList values;
        // With i % 40 each client depot receives 500 units; for example, i = 41 goes to depot 101.
        // From i = 20000 on the depot is 001, which no client holds, so those units must stay
        // behind.
        for (int i = 0; i < kUnits + 5000; ++i) {
            // 20,000 units in the 40 client depots, 5,000 in the main depot.
            const QString depot = i < kUnits ? QString::number(100 + i % 40) : QStringLiteral("001");
            m.execute(QStringLiteral("insert into strproduit (imm_art, pro_ann, ref_art, num_dep, clt_dep, tes_vte, lot_art, "
                                     "dat_liv, tri_liv, pro_vte, etat_chrono, etat_num) values (?, '20', 'REF-BENCH', ?, '', "
                                     "'N', 'LOT1', '28/03/2016', '20160328', 635.33, '00', '00')"),
                      {QString::number(16030000 + i + 1), depot});
        }
    });
    // Each zone file is built from the one produit_zone.mdb definition under its own name and
    // closed at once. produit_TIR.mdb has to exist here, because its empty state is copied as the
    // starting point of each run.
    for (const char* z : {"TIR", "KOD", "PEV", "LAZ", "DUQ", "MUX"})
        data::create_database(paths.data + QStringLiteral("produit_%1.mdb").arg(QLatin1String(z)),
                              *data::registry().database(QStringLiteral("produit_zone.mdb")))
            .close();
    // Adds the five other zones; TIR already has its row from the transaction above.
    m.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) select 'Z', z, z from (select 'KOD' as z union "
                             "select 'PEV' union select 'LAZ' union select 'DUQ' union select 'MUX')"));
}

}  // namespace

void bench_migration() {
    QTemporaryDir dir;
    data::CompanyOptions company;
    company.name = QStringLiteral("TAMBRIX");
    const data::InstallationPaths paths = data::create_installation(dir.filePath(QStringLiteral("korvalis")), company);
    fill(paths);
    const QString main = paths.data + QStringLiteral("mondrel.mdb");
    const QString zone = paths.data + QStringLiteral("produit_TIR.mdb");
    const QString keptMain = dir.filePath(QStringLiteral("mondrel.kept")), keptZone = dir.filePath(QStringLiteral("zone.kept"));
    // A move takes the units out of the main file, so a second run on the same files would find
    // nothing to do. These untouched copies let every run start from the same state.
    QFile::copy(main, keptMain);
    QFile::copy(zone, keptZone);
    // The old files are removed first because QFile::copy refuses to overwrite an existing target.
    auto reset = [&] {
        QFile::remove(main);
        QFile::remove(zone);
        QFile::copy(keptMain, main);
        QFile::copy(keptZone, zone);
    };

    // The run's question answered Yes while it is timed.
    Confirming seam;
    int moved = 0;
    const auto run = [&] {
        ui::MessageSeam* previous = ui::set_message_seam(&seam);
        const db::Database m = db::Database::open(main);
        moved = integration::move_zone_products({m, {paths.data, paths.program, QStringLiteral("TAMBRIX"), QStringLiteral("ADMIN")}}).moved;
        ui::set_message_seam(previous);
    };

    QStringList columns;
    for (const QString& f : integration::zone_move_fields()) columns << f;
    const QString list = columns.join(QStringLiteral(", "));
    
    // Braced initialisation evaluates from left to right, so the program's three runs come before
    // the three plain ones. Both sides get the same reset.
    const auto measured = [&] { return InTurn{best_ms(3, reset, run), best_ms(3, reset, [&] {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_migration"));
        d.setDatabaseName(main);
        d.open();
        {
            // The inner block destroys the query before the connection is closed and removed.
            QSqlQuery q(d);
            q.exec(QStringLiteral("ATTACH DATABASE '%1' AS z").arg(zone));
            // The transaction is opened after the ATTACH and spans both files, so the insert and
            // the delete are committed together.
            q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            // arg() replaces both %1 markers with the same list, which keeps the target and source
            // columns in the same order.
            q.exec(QStringLiteral("insert into z.strproduit (%1) select %1 from main.strproduit where num_dep in (select "
                                  "clt_dep from strclient where clt_zone = 'TIR') order by imm_art")
                       .arg(list));
            q.exec(QStringLiteral("delete from main.strproduit where num_dep in (select clt_dep from strclient where "
                                  "clt_zone = 'TIR')"));
            q.exec(QStringLiteral("COMMIT"));
        }
        d.close();
        // Qt expects no live handle on a connection when its name is removed, so the local one is
        // emptied first.
        d = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("bench_migration"));
    })}; };
    // A run that moved nothing measured nothing.
    const InTurn first = measured();
    if (run_done(moved > 0, "Transfert de 20 000 unités vers leur zone", QStringLiteral("aucune unité transférée")))
        ratio_figure("Transfert de 20 000 unités vers leur zone", 2, first, measured);
    std::printf("(transfert par zone : %d unités)\n", moved);
}

}  // namespace kv::bench
