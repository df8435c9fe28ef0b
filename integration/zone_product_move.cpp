#include "integration/zone_product_move.h"

#include "data/client_units.h"
#include "data/installation.h"
#include "data/unit_moves.h"
#include "data/zone_files.h"
#include "platform/ui/messages.h"
#include "platform/ui/progress.h"
#include "platform/ui/run_report.h"
#include "shell/desk_entry.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <exception>
#include <optional>
#include <vector>

namespace kv::integration {
namespace {

const QString kZoneSchema = QStringLiteral("kv_zone");
const QString kEnd = QStringLiteral("fin de maintenance sur les produits/zone commerciale");

QString confirmation(const MigrationContext& context, const QStringList& zones) {
    QStringList files;
    for (const QString& z : zones) files << QStringLiteral("produit_%1.mdb").arg(z);
    return QStringLiteral("Transfert des produits par zone commerciale : les produits des dépôts des clients des zones "
                          "%1 quittent mondrel.mdb pour %2, dans le dossier %3.\nLes dépôts 001, 002, 000 et les "
                          "dépôts vides restent dans mondrel.mdb.\n\nContinuer ?")
        .arg(zones.join(QStringLiteral(", ")), files.join(QStringLiteral(", ")),
             data::shown_path(context.programFolder, context.dataFolder));
}

struct ZoneClient {
    QString code, depot;
};

std::vector<ZoneClient> zone_clients(const db::Database& mondrel, const QString& zone) {
    std::vector<ZoneClient> clients;
    db::Recordset rs = mondrel.openRecordset(
        QStringLiteral("select clt_cod, clt_dep from strclient where clt_zone = ? order by rowid"), {zone});
    while (!rs.eof()) {
        clients.push_back({rs.text("clt_cod"), rs.text("clt_dep")});
        rs.moveNext();
    }
    return clients;
}

}  // namespace

const QStringList& zone_move_zones() {
    static const QStringList zones{"TIR", "KOD", "PEV", "LAZ", "DUQ", "MUX"};
    return zones;
}

const QStringList& zone_move_fields() {
    static const QStringList fields{
        "imm_art",  "ref_art",  "num_cde",  "dat_cde",     "tri_cde",      "fou_cde",   "num_liv",       "dat_liv",
        "tri_liv",  "dat_dlv",  "tri_dlv",  "lot_art",     "ino_cer",      "pee_cer",   "reg_art",       "pie_art",
        "num_ste",  "dat_ste",  "dat_per",  "num_dep",     "clt_dep",      "nom_dep",   "nbl_dep",       "tes_vte",
        "num_vte",  "dat_vte",  "tri_vte",  "clt_vte",     "ref_vte",      "pro_pac",   "pro_vte",       "pro_li1",
        "pro_tip",  "pro_nho",  "pro_typ",  "pro_tar",     "reg_pat",      "reg_clt",   "reg_dat",       "fab_con",
        "fab_cau",  "fou_imm",  "fou_ref",  "pro_ann",     "nof_art",      "dat_cre",   "mot_pas",       "pro_mon",
        "pro_lpp",  "ind_ste",  "fam_dep",  "num_conf",    "imm_sam",      "fou_sam",   "ann_sam",       "etat_chrono",
        "etat_num", "fac_datl", "fac_datl_tri", "fac_datlp", "fac_datlp_tri", "num_cde_clt"};
    return fields;
}

ZoneMoveResult move_zone_products(const ZoneMoveRequest& request) {
    ZoneMoveResult result;
    const db::Database& mondrel = request.mondrel;
    QString zone;
    try {
        const QString refusal = run_refusal(mondrel, request.context);
        if (!refusal.isEmpty()) {
            ui::msg_box(refusal, ui::Buttons::Ok, ui::Icon::Warning);
            return result;
        }
        // The zones of the move in their order, then every other zone of list "Z" whose
        // database exists: a company that adds a zone has its clients' units moved too.
        const data::ZoneWalk beyond = data::zone_walk_beyond(mondrel, request.context.dataFolder, zone_move_zones());
        QStringList zones = zone_move_zones();
        for (const data::ZoneFile& f : beyond.files) zones << f.zone;
        if (!ui::ask_yes_no(confirmation(request.context, zones))) return result;
        result.ran = true;
        result.missingZones = beyond.missingNote();
        ui::busy_pointer();
        // First every zone's clients are counted and their counts told, then the zones are
        // moved under one progress window, so that no message comes while it is shown. A
        // client's units are those that carry its code, wherever they stand but in a company
        // depot, and those of its depot that carry no client's code; in a depot that several
        // clients hold, the units without a client's code are none of theirs and stay, named.
        // The zone's clients' confirmations awaiting invoicing go with them into the zone's
        // confirmations file, in the same transaction.
        struct ZoneMove {
            QString zone, path;
            QList<data::DepotUnits> clients;  // the rows of the clients that have units to move
            QStringList codes;                // every client of the zone
            int units = 0, confirmations = 0;
        };
        const QString mainConfirmations = data::zone_confirmations_path(mondrel, request.context.dataFolder, data::kNoZone);
        const QSet<QString> shared = data::shared_depots(mondrel);
        QStringList sharedSeen;
        std::vector<ZoneMove> planned;
        QSet<QString> claimedDepots;
        // A client a document of which another desk holds stays where it is with its units and
        // its confirmations, named; asked again in each zone's transaction.
        const data::ClientDocumentsHeld held(request.context.programFolder, mondrel, request.context.dataFolder);
        int units = 0;
        std::exception_ptr failure;
        QString failedZone;
        try {
            for (const QString& z : zones) {
                zone = z;
                const QString prefix = zone + QStringLiteral(" : ");
                const QString path = kv::data::zone_database_path(mondrel, request.context.dataFolder, zone);
                if (path.isEmpty() || !QFileInfo::exists(path)) {
                    result.error = QStringLiteral("La base produit_%1.mdb est absente du dossier %2 (ou la zone %1 n'est pas "
                                                  "dans la liste des zones) : le transfert s'arrête à la zone %1, les "
                                                  "zones précédentes sont transférées.")
                                       .arg(zone, data::shown_path(request.context.programFolder, request.context.dataFolder));
                    break;
                }
                ZoneMove move{zone, path, {}, {}, 0, 0};
                // The count told is what will leave mondrel.mdb: a unit another file holds, or
                // whose copy in the zone is in another state, stays and is not counted.
                db::Attached attached(mondrel, path, kZoneSchema);
                // The zone's clients in their order, each by one row: its units by the rule of
                // owned_units_sql (those naming it wherever they stand, and those of its depot
                // naming no client, which go with the first client of the depot); then one plan
                // over all of them, counted by client.
                QList<data::DepotUnits> rows;
                for (const ZoneClient& c : zone_clients(mondrel, zone)) {
                    if (const std::optional<data::EntryInProgress> e = held.of(c.code)) {
                        result.heldClients << data::held_client_passed_over(c.code, data::entry_held_text(*e));
                        result.heldRecords.push_back(*e);
                        // Its depot's units that name no client do not go with another client either.
                        claimedDepots.insert(c.depot);
                        continue;
                    }
                    move.codes << c.code;
                    if (shared.contains(c.depot.trimmed()) && !sharedSeen.contains(c.depot.trimmed()))
                        sharedSeen << c.depot.trimmed();
                    if (data::is_company_depot(c.depot)) {
                        // The units of the company depot that name it are nobody's: they stay,
                        // told; those it left in a former depot of its own go with it.
                        if (mondrel.scalar(QStringLiteral("select count(*) from strproduit where coalesce(trim(num_dep), '') = ? "
                                                          "and clt_dep = ?"),
                                           {c.depot.trimmed(), c.code})
                                .toInt() > 0)
                            result.skippedDepots << QStringLiteral("%1 (%2)").arg(
                                c.code, c.depot.isEmpty() ? QStringLiteral("dépôt vide") : QStringLiteral("dépôt ") + c.depot);
                        rows << data::DepotUnits{QString(), c.code, data::DepotUnits::ClientOnly};
                        continue;
                    }
                    rows << data::DepotUnits{c.depot, c.code,
                                             claimedDepots.contains(c.depot) ? data::DepotUnits::ClientOnly
                                                                             : data::DepotUnits::ClientOrNone};
                    claimedDepots.insert(c.depot);
                }
                const std::vector<int> counts =
                    data::plan_depot_units_move_in(mondrel, QStringLiteral("main"), kZoneSchema, rows, zone_move_fields());
                for (qsizetype i = 0; i < rows.size(); ++i) {
                    const int count = counts[static_cast<size_t>(i)];
                    if (count <= 0) continue;
                    move.clients << rows[i];
                    move.units += count;
                    ui::default_pointer();
                    ui::inform(prefix + QString::number(count) +
                               (count == 1 ? QStringLiteral(" produit à transférer") : QStringLiteral(" produits à transférer")));
                    ui::busy_pointer();
                }
                // The confirmations awaiting invoicing that go with the zone's clients.
                if (QFileInfo::exists(mainConfirmations)) {
                    const db::Database cdekstr = db::Database::open(mainConfirmations, db::OpenMode::Shared);
                    for (const QString& code : move.codes)
                        move.confirmations += data::count_client_confirmations_in(cdekstr, QStringLiteral("main"), code);
                }
                if (move.confirmations > 0) {
                    ui::default_pointer();
                    ui::inform(prefix + QString::number(move.confirmations) +
                               (move.confirmations == 1 ? QStringLiteral(" confirmation de pose non facturée à transférer")
                                                        : QStringLiteral(" confirmations de pose non facturées à transférer")));
                    ui::busy_pointer();
                }
                units += move.units;
                planned.push_back(move);
            }
        } catch (const std::exception&) {
            // The zones counted before it are moved all the same; the failure is told at the
            // end, naming its zone.
            failure = std::current_exception();
            failedZone = zone;
        }
        result.noClientUnits = data::units_of_no_client_in(mondrel, QStringLiteral("main"), sharedSeen);
        {
            ui::Progress progress(QStringLiteral("Transfert des produits"), units);
            int done = 0;
            for (const ZoneMove& move : planned) {
                zone = move.zone;
                if (!move.clients.isEmpty() || move.confirmations > 0) {
                    db::Attached attached(mondrel, move.path, kZoneSchema);
                    const QString zoneConfirmations =
                        data::zone_confirmations_path(mondrel, request.context.dataFolder, move.zone);
                    std::optional<db::Attached> fromConfirmations, toConfirmations;
                    if (move.confirmations > 0) {
                        if (!QFileInfo::exists(zoneConfirmations))
                            throw db::DbError(db::err::ItemNotFound,
                                              QStringLiteral("La base %1 est introuvable : les confirmations de pose non "
                                                             "facturées des clients de la zone ne peuvent pas la rejoindre.")
                                                  .arg(QFileInfo(zoneConfirmations).fileName()));
                        fromConfirmations.emplace(mondrel, mainConfirmations, QStringLiteral("kv_conf_src"));
                        toConfirmations.emplace(mondrel, zoneConfirmations, QStringLiteral("kv_conf_dst"));
                    }
                    const data::UnitFilter filter =
                        move.clients.isEmpty() ? data::UnitFilter{QStringLiteral("0"), {}}
                                               : data::depot_units_filter(mondrel, move.clients, QStringLiteral("kv_depot_units"));
                    // A unit the zone holds already keeps the later of its two states; one whose
                    // copy disagrees, or that another file holds, stays where it is, named.
                    int entered = 0, confirmations = 0;
                    const int removed = db::in_transaction(mondrel, [&] {
                        data::refuse_move_of_held_clients(request.context.programFolder, mondrel,
                                                          request.context.dataFolder, move.codes);
                        int gone = 0;
                        if (!move.clients.isEmpty()) {
                            const data::UnitSetMoveResult moved = data::move_unit_set_in(
                                mondrel, QStringLiteral("main"), kZoneSchema, filter, zone_move_fields());
                            result.refusedUnits += moved.refused;
                            entered = moved.entered;
                            gone = moved.removed;
                        }
                        if (fromConfirmations)
                            confirmations = data::move_client_confirmations_in(mondrel, fromConfirmations->name(),
                                                                               toConfirmations->name(), move.codes,
                                                                               QFileInfo(zoneConfirmations).fileName())
                                                .moved;
                        return gone;
                    });
                    result.moved += removed;
                    if (!move.clients.isEmpty()) {
                        result.written.append(
                            {QStringLiteral("strproduit (%1), produits entrés").arg(QFileInfo(move.path).fileName()), entered});
                        result.written.append({QStringLiteral("strproduit (mondrel.mdb), produits sortis"), removed});
                    }
                    if (confirmations > 0) {
                        result.written.append({QStringLiteral("strcdee (%1), confirmations entrées")
                                                   .arg(QFileInfo(zoneConfirmations).fileName()),
                                               confirmations});
                        result.written.append({QStringLiteral("strcdee (cdekstr.mdb), confirmations sorties"), confirmations});
                    }
                }
                result.zonesDone << zone;
                done += move.units;
                progress.setDone(done);
            }
        }
        if (failure) {
            zone = failedZone;
            std::rethrow_exception(failure);
        }
    } catch (const db::DbError& e) {
        if (const auto* held = dynamic_cast<const data::ClientDocumentHeldError*>(&e)) result.heldRecords.push_back(held->entry());
        result.error = QStringLiteral("Le transfert des produits s'est arrêté à la zone %1 : %2\nRien n'a été écrit pour "
                                      "cette zone ; les zones précédentes sont transférées.")
                           .arg(zone, e.text());
    } catch (const std::exception& e) {
        result.error = QStringLiteral("Le transfert des produits s'est arrêté à la zone %1 : %2").arg(zone, QString::fromUtf8(e.what()));
    }
    ui::default_pointer();
    if (!result.ran) {
        if (!result.error.isEmpty()) ui::msg_box(result.error, ui::Buttons::Ok, ui::Icon::Critical);
        return result;
    }
    result.refusedUnits.removeDuplicates();
    ui::RunReport report(result.error.isEmpty() ? kEnd : result.error);
    for (const auto& [table, rows] : result.written) report.wrote(table, rows);
    for (const QString& d : result.skippedDepots)
        report.skip(QStringLiteral("Client %1 : produits laissés dans mondrel.mdb (dépôt de la société ou dépôt vide)").arg(d));
    // A unit held elsewhere, or whose zone copy is in another state, stays as it was in both.
    for (const QString& u : result.refusedUnits)
        report.skip(QStringLiteral("Produit %1 : resté dans mondrel.mdb").arg(u));
    for (const QString& u : result.noClientUnits)
        report.skip(QStringLiteral("Produit %1 : dans un dépôt de plusieurs clients, il n'est à aucun d'eux et reste dans "
                                   "mondrel.mdb").arg(u));
    for (const QString& c : result.heldClients) report.skip(c);
    if (!result.missingZones.isEmpty()) report.skip(result.missingZones);
    ui::show_run_report(report);
    offer_to_end_records_of_passed_over(result.heldRecords);
    return result;
}

}  // namespace kv::integration
