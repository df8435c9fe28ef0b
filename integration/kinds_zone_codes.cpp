#include "integration/kind_run.h"
#include "data/client_units.h"
#include "data/unit_moves.h"
#include "data/zone_files.h"
#include "master/cltges_units.h"
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QHash>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace kv::integration {

// "2": client zone codes --------------------------------------------------------------------------

namespace {

// The clients a file of zone codes names, each with the zones its lines give it in their order,
// read from the file's bytes before the run (the run reads the file itself): to find the files
// its moves write. A line this reading takes otherwise than the run is refused by the run when
// it needs a file not found here.
QHash<QString, QStringList> zones_named(const QString& path) {
    QHash<QString, QStringList> named;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return named;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.isEmpty() || piece_count(line) < 2) continue;
        const QStringList f = split_fields(line, 6);
        const QString code = db::nocase_key(pad_code(field(f, 1), 6));
        QString zone = field(f, 6).trimmed().toUpper();
        if (zone.isEmpty() || zone == QLatin1String("COMMUN")) zone = data::kNoZone;
        named[code] << zone;
    }
    return named;
}

}  // namespace

RunResult integ_codes_zone(const RunContext& c) {
    // A client whose zone changes takes its units and its confirmations awaiting invoicing along,
    // as on its card, in the run's transaction: the files its moves write are found first and
    // attached before the transaction, so that the codes, the units and the confirmations commit
    // together.
    std::vector<std::unique_ptr<db::Attached>> zoneFiles;
    std::optional<data::MoveFiles> moveFiles;
    QHash<QString, QString> schemaOf{{data::kNoZone, QStringLiteral("main")}};
    QHash<QString, QString> fileOf{{data::kNoZone, QStringLiteral("mondrel.mdb")}};
    QHash<QString, QString> confirmationsSchemaOf, confirmationsFileOf;
    QSet<QString> awaitingClients;  // the clients with confirmations awaiting invoicing, by the plan
    // Only when the files to write are more than one connection takes: the confirmations on a
    // connection of their own, committed right after the run.
    std::optional<data::ConfirmationsTransfer> confirmations;
    const bool company = c.mondrel.isOpen() && c.mondrel.hasTable(QStringLiteral("strparam"));
    if (company) {
        const QHash<QString, QStringList> named = zones_named(c.filePath);
        const QSet<QString> sharedDepots = data::shared_depots(c.mondrel);
        moveFiles.emplace(c.mondrel);
        // Each zone's two files, found once.
        QHash<QString, QPair<QString, QString>> filesOf;
        const auto zoneFilesOf = [&](const QString& z) {
            auto it = filesOf.find(z);
            if (it == filesOf.end())
                it = filesOf.insert(z, {data::zone_database_path(c.mondrel, c.dataFolder, z),
                                        data::zone_confirmations_path(c.mondrel, c.dataFolder, z)});
            return it.value();
        };
        c.mondrel.forEachRow(
            QStringLiteral("select clt_cod, clt_zone, coalesce(clt_dep, '') from strclient order by rowid"), {},
            [&](const QStringList&, const QVariantList& v) {
                const auto it = named.find(db::nocase_key(v.at(0).toString()));
                if (it == named.end()) return;
                const QString code = v.at(0).toString();
                const QString from = v.at(1).toString().isEmpty() ? data::kNoZone : v.at(1).toString();
                QStringList path{from};
                for (const QString& z : it.value())
                    if (path.back() != z) path << z;
                if (path.size() < 2) return;
                const QString products = zoneFilesOf(from).first;
                const data::UnitFilter units = data::client_units_filter(sharedDepots, code, {v.at(2).toString()});
                const bool hasUnits = data::count_units(c.mondrel, products, units) > 0;
                const QString confirmationsFrom = zoneFilesOf(from).second;
                int awaiting = 0;
                if (!confirmationsFrom.isEmpty() && QFileInfo(confirmationsFrom).isFile()) {
                    const db::Database cf = db::Database::open(confirmationsFrom, db::OpenMode::ReadOnly);
                    awaiting = data::count_client_confirmations_in(cf, QStringLiteral("main"), code);
                }
                if (awaiting > 0) awaitingClients.insert(db::nocase_key(code));
                for (const QString& z : path) {
                    const QString p = zoneFilesOf(z).first;
                    if (hasUnits && !p.isEmpty() && QFileInfo(p).isFile()) moveFiles->add(p);
                    const QString cp = zoneFilesOf(z).second;
                    if (awaiting > 0 && !cp.isEmpty() && QFileInfo(cp).isFile()) moveFiles->add(cp);
                }
            });
        if (moveFiles->toAttach() <= moveFiles->room()) {
            moveFiles->attach();
            for (auto it = filesOf.begin(); it != filesOf.end(); ++it) {
                const QString& z = it.key();
                const QString p = it.value().first;
                if (!p.isEmpty() && !moveFiles->schema(p).isEmpty()) {
                    schemaOf.insert(z, moveFiles->schema(p));
                    fileOf.insert(z, QFileInfo(p).fileName());
                }
                const QString cp = it.value().second;
                if (!cp.isEmpty() && !moveFiles->schema(cp).isEmpty()) {
                    confirmationsSchemaOf.insert(z, moveFiles->schema(cp));
                    confirmationsFileOf.insert(z, QFileInfo(cp).fileName());
                }
            }
        } else {
            moveFiles.reset();
            for (const data::ZoneFile& f : data::zone_walk(c.mondrel, c.dataFolder).files) {
                const QString name = QStringLiteral("kv_zone%1").arg(zoneFiles.size());
                zoneFiles.push_back(std::make_unique<db::Attached>(c.mondrel, f.path, name));
                schemaOf.insert(f.zone, name);
                fileOf.insert(f.zone, QFileInfo(f.path).fileName());
            }
            confirmations.emplace(c.mondrel, c.dataFolder);
        }
    }
    // A file the plan did not attach holds none of the client's units or confirmations, or the
    // run is refused: nothing is ever left behind in silence.
    const auto notAttached = [&](const QString& path, const QString& table, const QString& condition,
                                 const QVariantList& values) {
        if (path.isEmpty() || !QFileInfo(path).isFile()) return 0;
        const db::Database d = db::Database::open(path, db::OpenMode::ReadOnly);
        if (!d.hasTable(table)) return 0;
        return d.scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, condition), values).toInt();
    };
    // A client's confirmations follow it from file to file: the plan attached the files of every
    // zone its lines give it; a zone whose file is absent holds none of them.
    const auto moveConfirmations = [&](const QString& from, const QString& to, const QString& code) {
        if (confirmations) return confirmations->move(from, to, {code});
        if (!company || !awaitingClients.contains(db::nocase_key(code))) return data::ConfirmationMoveResult{};
        const QString src = confirmationsSchemaOf.value(from), dst = confirmationsSchemaOf.value(to);
        if (src.isEmpty()) return data::ConfirmationMoveResult{};
        const QString toName = QFileInfo(data::zone_confirmations_path(c.mondrel, c.dataFolder, to)).fileName();
        if (dst.isEmpty()) {
            if (data::count_client_confirmations_in(c.mondrel, src, code) > 0)
                throw db::DbError(db::err::ItemNotFound, QStringLiteral("La base %1 est introuvable : les confirmations de "
                                                                        "pose non facturées ne peuvent pas la rejoindre.")
                                                             .arg(toName));
            return data::ConfirmationMoveResult{};
        }
        return data::move_client_confirmations_in(c.mondrel, src, dst, {code}, toName);
    };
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
        // The documents other desks hold, read in the run's transaction: a client with one keeps
        // its zone, its units and its confirmations, named in the report.
        const data::ClientDocumentsHeld held(c.programFolder, c.mondrel, c.dataFolder);
        QSet<QString> passedOver;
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
            if (oldZone != zone) {
                if (const std::optional<data::EntryInProgress> e = held.of(code)) {
                    if (!passedOver.contains(found.key())) {
                        run.out.notices << data::held_client_passed_over(code, data::entry_held_text(*e));
                        run.out.heldRecords.push_back(*e);
                    }
                    passedOver.insert(found.key());
                    return;
                }
            }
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
                    if (moveFiles && notAttached(data::zone_database_path(c.mondrel, c.dataFolder, oldZone),
                                                 QStringLiteral("strproduit"), units.condition, units.values) > 0)
                        run.refuse(QStringLiteral("la base des produits de la zone %1 n'a pas pu être jointe : les produits "
                                                  "du client %2 ne peuvent pas le suivre")
                                       .arg(oldZone, code));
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
            if (oldZone != zone && company) {
                try {
                    const data::ConfirmationMoveResult m = moveConfirmations(oldZone, zone, code);
                    if (m.moved > 0) {
                        const auto nameOf = [&](const QString& z) {
                            return QFileInfo(data::zone_confirmations_path(c.mondrel, c.dataFolder, z)).fileName();
                        };
                        tally(confirmationsEntered, nameOf(zone), m.moved);
                        tally(confirmationsLeft, nameOf(oldZone), m.moved);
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
