/*
 * Decides whether a client may change depot or zone, and carries the client's units along when it
 * does. The units sit in strproduit tables spread over the master database and the zone databases,
 * so counts walk the list of database files and add up what each one holds. The refusal functions
 * write nothing and return a message for the user, or an empty text when the change may go on. The
 * moves follow one sequence: describe the move, plan it, attach the files it needs, then run it in
 * a single transaction on the master connection.
 */
#include "master/cltges_units.h"
#include "data/coded_lists.h"

#include "data/client_units.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <memory>
#include <vector>

namespace kv::master {

namespace {

// The master database is the window's own connection; the zone databases are opened here.
db::Database open_product_db(const db::Database& mondrel, const QString& path) {
    // The master file is read through the connection already in use, so the count sees what that
    // connection has written, even before a commit.
    if (data::same_file(path, mondrel.path())) return mondrel;
    return db::Database::open(path, db::OpenMode::Shared);
}

}  // namespace

QString zone_change_refusal(const db::Database& mondrel, const QString& dataFolder,
                            const QString& oldZone, const QString& newZone) {
    // An empty path means that the zone is not in the zone list; a path may still point to a
    // missing file, hence the separate test below.
    const QString destination = data::zone_database_path(mondrel, dataFolder, newZone);
    if (destination.isEmpty())
        return QStringLiteral("La zone commerciale \"%1\" n'est pas une zone de la liste des zones : "
                              "modification impossible.")
            .arg(newZone);
    if (!QFileInfo::exists(destination))
        return QStringLiteral("La base des produits de la zone %1 (%2) est introuvable : "
                              "modification impossible.")
            .arg(newZone, QFileInfo(destination).fileName());
    // A client without a zone has its units in the database of kNoZone, so that zone is looked up
    // in its place.
    const QString old = oldZone.isEmpty() ? data::kNoZone : oldZone;
    if (data::zone_database_path(mondrel, dataFolder, old).isEmpty())
        return QStringLiteral("L'ancienne zone \"%1\" n'est pas une zone de la liste des zones : "
                              "les produits de ce client ne peuvent pas être retrouvés, "
                              "modification impossible.")
            .arg(old);
    return {};
}

// Gives the database files in which a client's units may lie. The path may be empty or the file
// missing, so the callers test existence before opening.
QStringList relabel_databases(const db::Database& mondrel, const QString& dataFolder) {
    QStringList paths{data::zone_database_path(mondrel, dataFolder, data::kNoZone)};
    // Zones that share one file give it once; a repeated path would count its units twice.
    for (const data::ZoneFile& f : data::zone_walk(mondrel, dataFolder).files)
        if (!paths.contains(f.path)) paths << f.path;
    return paths;
}

// Refuses the two company depots, 001 (main stock) and 002 (returns), even when typed with spaces
// around them.
QString own_depot_refusal(const QString& depot) {
    const QString d = depot.trimmed();
    if (d != QLatin1String("001") && d != QLatin1String("002")) return {};
    return QStringLiteral("« Dépot » : le dépôt %1 est %2 de la société : il ne peut pas être le dépôt d'un client. "
                          "Choisissez le dépôt du client, ou 000 s'il n'en a pas.")
        .arg(d, d == QLatin1String("001") ? QStringLiteral("le stock principal") : QStringLiteral("le stock des retours"));
}

// "7" becomes "007" and an empty box "000". "A1" and "1234" come back trimmed but not padded, and
// are left for the depot list check to judge.
QString padded_depot(const QString& typed) {
    const QString d = typed.trimmed();
    if (d.isEmpty()) return QStringLiteral("000");
    if (d.size() > 3) return d;
    for (const QChar c : d)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return d;
    return d.rightJustified(3, QLatin1Char('0'));
}

// Counts the units in a depot whose clt_dep is null or blank, over all the database files. A
// company depot gives 0 without any file being read.
int units_of_no_client(const db::Database& mondrel, const QString& dataFolder, const QString& depot) {
    if (data::is_company_depot(depot)) return 0;
    int count = 0;
    for (const QString& path : relabel_databases(mondrel, dataFolder)) {
        if (!QFileInfo::exists(path)) continue;
        db::Database d = open_product_db(mondrel, path);
        // A database without the product table holds no units; without this test the query would
        // fail on it.
        if (!d.hasTable(QStringLiteral("strproduit"))) continue;
        count += d.scalar(QStringLiteral("select count(*) from strproduit where trim(num_dep) = ? and "
                                         "coalesce(trim(clt_dep), '') = ''"),
                          {depot.trimmed()})
                     .toInt();
    }
    return count;
}

// The order of the tests matters: the cheap ones come first, and each later one relies on those
// before it. The text of the first test that fails is returned.
QString depot_refusal(const db::Database& mondrel, const QString& dataFolder, const QString& depot,
                      const std::optional<QString>& stored, const QString& clientCode) {
    // Comes before the test on the stored depot, so 001 and 002 are refused even to a client who
    // already holds one.
    if (QString refusal = own_depot_refusal(depot); !refusal.isEmpty()) return refusal;
    // 000 means no depot, so many clients may share it; it must pass before the search for another
    // holder.
    if (depot == QLatin1String("000")) return {};
    // A depot the client already holds stays accepted, so that a card kept from before the list
    // was checked can still be modified.
    if (stored && depot == *stored) return {};
    // A depot is the own depot of one client: the units it holds that name no client are that
    // client's, and they would otherwise follow another client's zone.
    db::Recordset holder = mondrel.openRecordset(
        QStringLiteral("select clt_cod, clt_nom from strclient where trim(clt_dep) = ? and clt_cod <> ? order by clt_cod, rowid"),
        {depot, clientCode});
    // The query leaves out the client itself, so its own row does not block it. A client marked as
    // deleted still counts as a holder, because the mark leaves clt_dep in place. With several
    // holders, the lowest code is named.
    if (!holder.eof())
        return QStringLiteral("« Dépot » : le dépôt %1 est déjà le dépôt du client %2 %3 : un dépôt est celui d'un seul "
                              "client, validation impossible. Choisissez un autre dépôt de la liste, ou 000 si le client "
                              "n'en a pas.")
            .arg(depot, holder.text(QStringLiteral("clt_cod")), holder.text(QStringLiteral("clt_nom")).trimmed());
    // The list is checked before the units are counted, because the count may open every zone
    // database.
    const bool listed = data::list_holds(mondrel, QStringLiteral("D"), depot);
    if (listed) {
        // No client holds the depot: the units there that name no client are nobody's (the
        // company's stock, or units left by nobody), and a client given the depot would take them.
        const int nobodys = units_of_no_client(mondrel, dataFolder, depot);
        if (nobodys == 0) return {};
        return QStringLiteral("« Dépot » : le dépôt %1 tient %2 produit(s) qui ne sont à aucun client (le stock de la "
                              "société, ou des produits sans propriétaire) : il ne peut pas devenir le dépôt d'un client, "
                              "validation impossible. Choisissez un autre dépôt de la liste, ou 000 si le client n'en a pas.")
            .arg(depot)
            .arg(nobodys);
    }
    return QStringLiteral("« Dépot » : le dépôt « %1 » n'est pas un dépôt de la liste des dépôts : validation "
                          "impossible. Choisissez un dépôt de la liste, ou 000 si le client n'en a pas.")
        .arg(depot);
}

// Concerns only a client who goes from a real depot to 000; any other change passes at once.
QString depot_emptying_refusal(const db::Database& mondrel, const QString& dataFolder, const QString& clientCode,
                               const QString& oldDepot, const QString& depot) {
    if (depot != QLatin1String("000") || oldDepot == depot) return {};
    const QList<QPair<QString, int>> held = client_unsold_units(mondrel, dataFolder, clientCode, oldDepot);
    int total = 0;
    // Sums over the depots: 2 units in 014 and 1 in 020 give 3, and a single unsold unit is enough
    // to refuse.
    for (const auto& [d, n] : held) total += n;
    if (total == 0) return {};
    // The ending shared by both messages; its own placeholder is filled last, with the depot or
    // depots to empty.
    const QString tail = QStringLiteral(" : il ne peut pas passer à 000 (sans dépôt), ces produits ne seraient plus dans "
                                        "aucun stock. Donnez-lui un autre dépôt de la liste, ou sortez d'abord ces produits "
                                        "%1.");
    // The short message fits only when all the units are in the depot being left; a single former
    // depot takes the longer one, which names it.
    if (held.size() == 1 && held.front().first == oldDepot.trimmed())
        return QStringLiteral("« Dépot » : le dépôt %1 de ce client tient encore %2 produit(s) non vendu(s)")
                   .arg(held.front().first)
                   .arg(total) +
               tail.arg(QStringLiteral("du dépôt"));
    // Units the client left in a former depot count too: each depot is named with its own.
    QStringList each;
    for (const auto& [d, n] : held) each << QStringLiteral("%1 au dépôt %2").arg(n).arg(d);
    // Joins with commas and a final "et": "2 au dépôt 014, 1 au dépôt 020 et 4 au dépôt 031".
    const QString listed = each.size() == 1 ? each.front()
                                            : each.mid(0, each.size() - 1).join(QStringLiteral(", ")) +
                                                  QStringLiteral(" et ") + each.back();
    return QStringLiteral("« Dépot » : ce client tient encore %1 produit(s) non vendu(s), %2").arg(total).arg(listed) +
           tail.arg(held.size() == 1 ? QStringLiteral("du dépôt") : QStringLiteral("de ces dépôts"));
}

// Moves the client's units from the old depot to the new one without setting any zone, and returns
// how many were relabelled.
int relabel_client_units(const db::Database& mondrel, const QString& dataFolder,
                         const QString& clientCode, const QString& oldDepot, const QString& depot) {
    data::ClientMove move;
    move.client = clientCode;
    move.oldDepot = oldDepot;
    move.newDepot = depot;
    data::MoveFiles files(mondrel);
    const data::ClientMovePlan plan = data::plan_client_move(files, mondrel, dataFolder, move);
    // The attachment comes after the plan, which may add files to the set, and before the
    // transaction, so that one transaction covers them all.
    files.attach();
    return db::in_transaction(mondrel, [&] { return data::client_move_in(files, mondrel, plan, move).relabelled; });
}

QList<QPair<QString, int>> client_unsold_units(const db::Database& mondrel, const QString& dataFolder,
                                               const QString& clientCode, const QString& depot) {
    data::UnitFilter units = data::client_units_filter(mondrel, clientCode, QStringList{depot});
    // The parentheses keep the added test applied to the whole client filter, even if that
    // contains an "or". A unit counts as sold only when tes_vte is 'O'; null counts as unsold.
    units.condition = QStringLiteral("(%1) and coalesce(tes_vte, '') <> 'O'").arg(units.condition);
    // Merges the same depot across databases: 2 units in one file and 3 in another give 5. The map
    // also sorts the depots, which fixes their order in the messages.
    QMap<QString, int> byDepot;
    for (const QString& path : relabel_databases(mondrel, dataFolder)) {
        if (!QFileInfo::exists(path)) continue;
        db::Database d = open_product_db(mondrel, path);
        d.forEachRow(QStringLiteral("select trim(num_dep), count(*) from strproduit where ") + units.condition +
                         QStringLiteral(" group by trim(num_dep)"),
                     units.values, [&](const QStringList&, const QVariantList& v) {
                         byDepot[v.value(0).toString()] += v.value(1).toInt();
                     });
    }
    QList<QPair<QString, int>> held;
    for (auto it = byDepot.begin(); it != byDepot.end(); ++it) held.append({it.key(), it.value()});
    return held;
}

int count_client_units(const db::Database& mondrel, const QString& path, const QString& clientCode,
                       const QStringList& depots) {
    return data::count_units(mondrel, path, data::client_units_filter(mondrel, clientCode, depots));
}

int move_client_units(const db::Database& mondrel, const QString& sourcePath, const QString& destinationPath,
                      const QString& clientCode, const QStringList& depots) {
    return data::move_units(mondrel, sourcePath, destinationPath, data::client_units_filter(mondrel, clientCode, depots))
        .moved;
}

// Looks only at those of the given depots that other clients hold too, where a unit naming no
// client cannot be attributed to this one. With no such depot the file is not touched.
QStringList units_no_client_owns(const db::Database& mondrel, const QString& path, const QString& clientCode,
                                 const QStringList& depots) {
    const QStringList shared = data::depots_shared_with_others(mondrel, clientCode, depots);
    if (shared.isEmpty() || !QFileInfo::exists(path)) return {};
    // The master is already open under the name "main", so it is queried there rather than
    // attached a second time.
    if (data::same_file(path, mondrel.path())) return data::units_of_no_client_in(mondrel, QStringLiteral("main"), shared);
    // Held in a local variable so that the file stays attached under this name while the query
    // below runs.
    const db::Attached file(mondrel, path, QStringLiteral("kv_shared"));
    return data::units_of_no_client_in(mondrel, file.name(), shared);
}

ClientZoneMove move_client_zone(const db::Database& mondrel, const QString& dataFolder, const QString& oldZone,
                                const QString& newZone, const QString& clientCode, const QStringList& depots) {
    // The depots given are the client's own (after a relabel: the old and the new one).
    data::ClientMove move;
    move.client = clientCode;
    // Old and new depot are equal, so the move describes a change of zone alone. value(0) gives an
    // empty text when the list is empty, where an index would be out of range.
    move.oldDepot = move.newDepot = depots.value(0);
    move.oldZone = oldZone;
    move.newZone = newZone;
    data::MoveFiles files(mondrel);
    data::ClientMovePlan plan = data::plan_client_move(files, mondrel, dataFolder, move);
    // Raised before any file is attached or any row written, with the planner's own text as the
    // message.
    if (!plan.refusal.isEmpty()) throw db::DbError(db::err::ItemNotFound, plan.refusal);
    // The plan above knows only the first depot. After a relabel from 014 to 020, units may answer
    // to either, so the plan is widened to both and its count taken again.
    if (depots.size() > 1) {
        plan.depots = depots;
        plan.units = count_client_units(mondrel, plan.unitsFrom, clientCode, depots);
        // The first count may have been zero, in which case the plan may not have asked for these
        // two files; the move needs both attached.
        if (plan.units > 0) {
            files.add(plan.unitsFrom);
            files.add(plan.unitsTo);
        }
    }
    files.attach();
    ClientZoneMove result;
    // The counts are copied out inside the transaction; if the move throws, the exception leaves
    // the method and no result is returned.
    db::in_transaction(mondrel, [&] {
        const data::ClientMoveResult r = data::client_move_in(files, mondrel, plan, move);
        result.units = r.units;
        result.confirmations = r.confirmations;
        result.numbers = r.numbers;
    });
    return result;
}

int move_client_units(const db::Database& mondrel, const QString& sourcePath,
                      const QString& destinationPath, const QString& clientCode, const QString& depot) {
    return move_client_units(mondrel, sourcePath, destinationPath, clientCode, QStringList{depot});
}

}  // namespace kv::master
