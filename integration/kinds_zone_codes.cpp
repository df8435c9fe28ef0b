#include "integration/kind_run.h"
#include "data/client_units.h"
#include "data/unit_moves.h"
#include "data/zone_files.h"
#include "master/cltges_units.h"
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace kv::integration {

// "2": client zone codes --------------------------------------------------------------------------

RunResult integ_codes_zone(const RunContext& c) {
    // A client whose zone changes takes its units along, as on its card: the zone files are
    // attached before the run's transaction, so that the codes and the units commit together.
    std::vector<std::unique_ptr<db::Attached>> zoneFiles;
    QHash<QString, QString> schemaOf{{data::kNoZone, QStringLiteral("main")}};
    QHash<QString, QString> fileOf{{data::kNoZone, QStringLiteral("mondrel.mdb")}};
    if (c.mondrel.isOpen() && c.mondrel.hasTable(QStringLiteral("strparam"))) {
        for (const data::ZoneFile& f : data::zone_walk(c.mondrel, c.dataFolder).files) {
            const QString name = QStringLiteral("kv_zone%1").arg(zoneFiles.size());
            zoneFiles.push_back(std::make_unique<db::Attached>(c.mondrel, f.path, name));
            schemaOf.insert(f.zone, name);
            fileOf.insert(f.zone, QFileInfo(f.path).fileName());
        }
    }
    // The clients' confirmations awaiting invoicing follow them: their files are held in a
    // transaction of their own (one connection cannot attach them beside every zone's product
    // file), committed right after the run's.
    std::optional<data::ConfirmationsTransfer> confirmations;
    if (c.mondrel.isOpen() && c.mondrel.hasTable(QStringLiteral("strparam"))) confirmations.emplace(c.mondrel, c.dataFolder);
    // The units moved, per file they entered and per file they left, for the end report; the
    // same for the confirmations.
    QList<QPair<QString, int>> entered, left, confirmationsEntered, confirmationsLeft;
    QStringList nobodys;
    const auto tally = [](QList<QPair<QString, int>>& list, const QString& file, int units) {
        for (auto& [name, count] : list)
            if (name == file) {
                count += units;
                return;
            }
        list.append({file, units});
    };
    RunResult result = guarded(c, QStringLiteral("2"), false, [&](Run& run, const IntegrationFile& file) {
        // The clients read once, each with the zone it stands in as the lines go (a client named
        // again starts from the zone its earlier line gave it); each client named is written
        // once at the end, with the zone of its last line.
        struct Client {
            qint64 rowid;
            QString zone, depot;
            int lastLine = 0;
        };
        QHash<QString, Client> clients;
        c.mondrel.forEachRow(QStringLiteral("select clt_cod, rowid, clt_zone, coalesce(clt_dep, '') from strclient order by rowid"),
                             {}, [&](const QStringList&, const QVariantList& v) {
                                 const QString key = db::nocase_key(v.at(0).toString());
                                 if (!clients.contains(key))
                                     clients.insert(key, {v.at(1).toLongLong(), v.at(2).toString(), v.at(3).toString()});
                             });
        // The first line is the file's titles; one that names a client the company does not
        // have is a client line of a file without titles, and is named as such.
        if (!file.header.isEmpty() && piece_count(file.header) >= 2) {
            const QString first = field(split_fields(file.header, 6), 1).trimmed();
            bool number = false;
            (void)first.toLongLong(&number);
            const QString code = pad_code(first, 6);
            if (number && !clients.contains(db::nocase_key(code))) {
                run.out.notices << line_head(c.filePath, 1) + QStringLiteral("le client ") + code +
                                       QStringLiteral(" n'existe pas ") + field(split_fields(file.header, 6), 2);
                run.headerNamed = true;
            }
        }
        QStringList named;  // the clients' keys, in the order the file first names them
        // The depots several clients hold, whose units naming no client are none of theirs.
        const QSet<QString> shared = data::shared_depots(c.mondrel);
        const QStringList zoneCodes = data::zone_codes(c.mondrel);
        // Who holds units in the product files, read once: a client without any unit changes
        // zone without a look into the files.
        std::vector<data::UnitOwners> owners;
        for (const QString& schema : schemaOf)
            if (schema != QLatin1String("main") || c.mondrel.hasTable(QStringLiteral("strproduit")))
                owners.push_back(data::unit_owners(c.mondrel, schema));
        const auto holdsUnits = [&](const QString& code, const QString& depot) {
            return std::any_of(owners.begin(), owners.end(),
                               [&](const data::UnitOwners& o) { return o.holdsUnitsOf(code, depot); });
        };
        each_line(run, file, 6, [&](const FileLine& l, const QStringList& f) {
            // The client first: a line of a client the company does not have is passed over
            // whatever its zone holds (a header line among them).
            const QString code = pad_code(field(f, 1), 6);
            run.names(QStringLiteral("client"), code);
            const auto found = clients.find(db::nocase_key(code));
            if (found == clients.end()) {
                run.out.notices << QStringLiteral("le client ") + code + QStringLiteral(" n'existe pas ") + field(f, 2);
                return;
            }
            Client& client = found.value();
            QString zone = field(f, 6).trimmed();
            if (zone.isEmpty() || zone.compare(QLatin1String("COMMUN"), Qt::CaseInsensitive) == 0)
                zone = QStringLiteral("000");
            zone = zone.toUpper();
            if (zone.size() > 3)
                run.refuse(QStringLiteral("le code zone « %1 » a plus de 3 caractères").arg(zone));
            if (!data::zone_usable(zoneCodes, zone))
                run.refuse(QStringLiteral("le code zone « %1 » n'est pas une zone de la liste des zones").arg(zone));
            const QString oldZone = client.zone.isEmpty() ? data::kNoZone : client.zone;
            // The client's own units, as on its card: those naming it wherever they stand (its
            // depot, a former depot it left) and those of its depot naming no client; never the
            // main or the returned stock nor another client's units.
            const data::UnitFilter units = data::client_units_filter(shared, code, {client.depot});
            int moved = 0;
            if (oldZone != zone && holdsUnits(code, client.depot)) {
                // A zone without its database holds none of the client's units: nothing to take.
                const QString source = schemaOf.value(oldZone);
                const QString destination = data::zone_database_path(c.mondrel, c.dataFolder, zone);
                if (source.isEmpty()) {
                } else if (!schemaOf.contains(zone)) {
                    // A client without units changes zone even where the zone has no file yet.
                    const int held = c.mondrel
                                         .scalar(QStringLiteral("select count(*) from %1.strproduit where %2")
                                                     .arg(source, units.condition),
                                                 units.values)
                                         .toInt();
                    if (held > 0)
                        run.refuse(QStringLiteral("la base %1 de la zone %2 est absente : les produits du client %3 ne "
                                                  "peuvent pas la rejoindre")
                                       .arg(QFileInfo(destination).fileName(), zone, code));
                } else {
                    moved = data::move_units_in(c.mondrel, source, schemaOf.value(zone), units,
                                                QFileInfo(destination).fileName())
                                .moved;
                    if (moved > 0) {
                        tally(entered, fileOf.value(zone), moved);
                        tally(left, fileOf.value(oldZone), moved);
                    }
                }
                // Units of its depot that another client holds too and that name no client stay.
                if (!source.isEmpty() && shared.contains(client.depot.trimmed()))
                    for (const QString& u : data::units_of_no_client_in(c.mondrel, source, {client.depot}))
                        nobodys << QStringLiteral("Produit %1 de %2 : dans un dépôt de plusieurs clients, il n'est à aucun "
                                                  "d'eux et n'a pas suivi le client %3")
                                       .arg(u.section(QLatin1Char(' '), 0, 0), fileOf.value(oldZone), code);
            }
            if (oldZone != zone && confirmations) {
                try {
                    const data::ConfirmationMoveResult m = confirmations->move(oldZone, zone, {code});
                    if (m.moved > 0) {
                        tally(confirmationsEntered, confirmations->fileName(zone), m.moved);
                        tally(confirmationsLeft, confirmations->fileName(oldZone), m.moved);
                    }
                } catch (const db::DbError& e) {
                    run.refuse(QStringLiteral("les confirmations de pose du client %1 ne peuvent pas suivre sa zone : %2")
                                   .arg(code, e.text()));
                }
            }
            // A client whose card names the main or the returned stock takes only the units it
            // left in a former depot of its own: those of the company's stock stay.
            if (oldZone != zone && !master::own_depot_refusal(client.depot).isEmpty())
                run.out.remarks << (moved == 0 ? QStringLiteral("le client %1 a pour dépôt %2, un stock de la société : il "
                                                                "passe en zone %3 sans aucun produit, ceux du dépôt %2 "
                                                                "restent où ils sont")
                                                     .arg(code, client.depot.trimmed(), zone)
                                               : QStringLiteral("le client %1 a pour dépôt %2, un stock de la société : il "
                                                                "passe en zone %3 avec les %4 produits laissés dans ses "
                                                                "anciens dépôts, ceux du dépôt %2 restent où ils sont")
                                                     .arg(code, client.depot.trimmed(), zone)
                                                     .arg(moved));
            if (client.lastLine == 0) named << found.key();
            client.zone = zone;
            client.lastLine = l.number;
            ++run.out.count;
        });
        const CountedWrite update(c.mondrel, QStringLiteral("strclient"),
                                  QStringLiteral("update strclient set clt_zone = ? where rowid = ?"));
        for (const QString& key : named) {
            const Client& client = clients[key];
            run.at(client.lastLine);
            update.execute({client.zone, client.rowid});
        }
    });
    if (result.ok && confirmations) {
        try {
            confirmations->commit();
        } catch (const db::DbError& e) {
            result.notices << QStringLiteral("Les codes zone et les produits sont écrits, mais les confirmations de pose non "
                                             "facturées n'ont pas suivi leurs clients : %1 Intégrez le fichier à nouveau "
                                             "après avoir remis les clients dans leur ancienne zone.")
                                  .arg(e.text());
        }
    }
    if (result.ok) {
        for (const auto& [name, n] : confirmationsEntered)
            result.written.append({QStringLiteral("strcdee (%1), confirmations entrées").arg(name), n});
        for (const auto& [name, n] : confirmationsLeft)
            result.written.append({QStringLiteral("strcdee (%1), confirmations sorties").arg(name), n});
        result.notices << nobodys;
        for (const auto& [name, units] : entered)
            result.written.append({QStringLiteral("strproduit (%1), produits entrés").arg(name), units});
        for (const auto& [name, units] : left)
            result.written.append({QStringLiteral("strproduit (%1), produits sortis").arg(name), units});
    }
    return result;
}

}  // namespace kv::integration
