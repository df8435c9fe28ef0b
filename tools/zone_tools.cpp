#include "tools/zone_tools.h"

#include "data/client_units.h"
#include "data/unit_moves.h"
#include "master/artges_trac.h"
#include "data/zone_files.h"
#include "platform/db/db.h"
#include "platform/ui/dates.h"
#include "platform/ui/messages.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <memory>
#include <numeric>
#include <vector>

namespace kv::tools {
namespace {

const QString kMain = QStringLiteral("mondrel.mdb");

QString in_data(const QString& folder, const QString& name) { return data_file(folder, name); }

QString zone_file(const QString& zone) { return QStringLiteral("produit_%1.mdb").arg(zone); }

bool main_depot(const QString& depot) {
    return depot == QLatin1String("001") || depot == QLatin1String("002");
}

// Depot "000" is no depot: nobody's units are found by it.
bool no_depot(const QString& depot) { return depot.isEmpty() || depot == QLatin1String("000"); }

// The files of a run attached to the main database's connection under "z0", "z1", ...
struct Attachments {
    explicit Attachments(const db::Database& d) : db(d) {}
    QString add(const QString& path) {
        const QString name = QStringLiteral("z%1").arg(list.size());
        list.push_back(std::make_unique<db::Attached>(db, path, name));
        return name;
    }
    db::Database db;
    std::vector<std::unique_ptr<db::Attached>> list;
};

QString units_table(const QString& file) { return QStringLiteral("strproduit (%1)").arg(file); }

// Records a move of n units from one file to another in the run's counts.
void count_move(ZoneMoveResult& r, const QString& from, const QString& to, int n) {
    r.written.append({units_table(to) + QStringLiteral(", produits entrés"), n});
    if (n > 0) r.written.append({units_table(from) + QStringLiteral(", produits sortis"), n});
}

QStringList missing_files(const QString& folder, const QStringList& names) {
    QStringList missing;
    for (const QString& n : names)
        if (!QFileInfo(in_data(folder, n)).isFile()) missing << n;
    return missing;
}

}  // namespace

const QStringList& fixed_zones() {
    static const QStringList z{"KOD", "PEV", "TIR", "MUX", "LAZ", "DUQ", "WYN"};
    return z;
}

namespace {

// The two below on the main database already open (a run opens it once).
SearchedZones searched_zones_in(const db::Database& m, const QString& dataFolder) {
    const data::ZoneWalk beyond = data::zone_walk_beyond(m, dataFolder, fixed_zones());
    SearchedZones s{fixed_zones(), beyond.missingNote()};
    for (const data::ZoneFile& f : beyond.files) s.zones << f.zone;
    return s;
}

QString zone_move_refusal_in(const db::Database& m, const QString& dataFolder, const QString& zone);

}  // namespace

SearchedZones searched_zones(const QString& dataFolder) {
    return searched_zones_in(db::Database::open(in_data(dataFolder, kMain)), dataFolder);
}

QStringList zone_items(const QString& dataFolder) {
    const db::Database m = db::Database::open(in_data(dataFolder, kMain));
    QStringList items;
    db::Recordset r = m.openRecordset(
        QStringLiteral("select num_par, lib_par from strparam where cod_par = 'Z' order by num_par, rowid"));
    for (; !r.eof(); r.moveNext()) items << r.text("num_par") + QStringLiteral(" # ") + r.text("lib_par");
    items << kNoZoneItem;
    return items;
}

QString zone_move_refusal(const QString& dataFolder, const QString& zone) {
    return zone_move_refusal_in(db::Database::open(in_data(dataFolder, kMain)), dataFolder, zone);
}

namespace {

QString zone_move_refusal_in(const db::Database& m, const QString& dataFolder, const QString& zone) {
    if (kv::data::zone_database_path(m, dataFolder, zone).isEmpty())
        return QStringLiteral("La zone commerciale « %1 » n'est pas une zone de la liste des zones : "
                              "traitement abandonné.")
            .arg(zone);
    QStringList needed;
    for (const QString& z : fixed_zones())
        if (z != zone) needed << zone_file(z);
    if (zone != kv::data::kNoZone) needed.prepend(zone_file(zone));
    const QStringList missing = missing_files(dataFolder, needed);
    if (!missing.isEmpty())
        return QStringLiteral("Base(s) introuvable(s) dans le dossier des données : %1 : aucun produit n'a été déplacé.")
            .arg(missing.join(QStringLiteral(", ")));
    return {};
}

}  // namespace

QString zone_move_question(const QString& zone) {
    if (zone == kv::data::kNoZone)
        return QStringLiteral("Les produits des dépôts des clients sans zone commerciale vont être déplacés des bases des "
                              "zones (%1) vers la base principale mondrel.mdb.\nTous les postes doivent être fermés. "
                              "Voulez-vous continuer ?")
            .arg(fixed_zones().join(QStringLiteral(", ")));
    return QStringLiteral("Les produits des dépôts des clients de la zone %1 vont être déplacés de mondrel.mdb et des "
                          "bases des autres zones vers %2, puis les produits du dépôt 001 de %2 vers mondrel.mdb.\n"
                          "Tous les postes doivent être fermés. Voulez-vous continuer ?")
        .arg(zone, zone_file(zone));
}

ZoneMoveResult move_zone_products(const QString& dataFolder, const QString& zone, const QString& programFolder) {
    const db::RunLabel runLabel(QStringLiteral("le déplacement des produits de la zone"));
    ZoneMoveResult result;
    const db::Database m = db::Database::open(in_data(dataFolder, kMain));
    result.refusal = zone_move_refusal_in(m, dataFolder, zone);
    if (!result.refusal.isEmpty()) return result;
    const bool toMain = zone == kv::data::kNoZone;
    const QString destinationPath = in_data(dataFolder, toMain ? kMain : zone_file(zone));
    const SearchedZones searched = searched_zones_in(m, dataFolder);
    result.missingNote = searched.missingNote;
    // The product files the zone's units may come from: each with its zone's confirmations file.
    struct Source {
        QString zone, path, name;
        int units = 0, confirmations = 0;
    };
    std::vector<Source> sources;
    if (!toMain) sources.push_back({kv::data::kNoZone, in_data(dataFolder, kMain), kMain});
    for (const QString& z : searched.zones)
        if (z != zone) sources.push_back({z, in_data(dataFolder, zone_file(z)), zone_file(z)});

    // The units of the zone's clients, by the rule of owned_units_sql: each client's units
    // that carry its code wherever they stand (its depot, a former depot it left, also for a
    // client now on depot "000" or a main depot) and those of its depot that carry no client's
    // code, never another client's; the clients of the main depots are named (the units of those
    // depots stay with the main database). Toward the main database the units of the main
    // depots come back too.
    QList<data::DepotUnits> clients;
    QStringList mainDepots, codes;
    {
        // A client a document of which another desk holds stays where it is, named.
        const data::ClientDocumentsHeld held(programFolder, m, dataFolder);
        db::Recordset r = m.openRecordset(
            QStringLiteral("select clt_cod, clt_dep from strclient where clt_zone = ? order by clt_cod, rowid"), {zone});
        for (; !r.eof(); r.moveNext()) {
            if (const std::optional<data::EntryInProgress> e = held.of(r.text("clt_cod"))) {
                result.heldClients << data::held_client_passed_over(r.text("clt_cod"), data::entry_held_text(*e));
                result.heldRecords.push_back(*e);
                continue;
            }
            const QString depot = r.text("clt_dep").trimmed();
            if (main_depot(depot)) {
                if (toMain) {
                    if (!mainDepots.contains(depot)) mainDepots << depot;
                } else {
                    result.mainDepotClients << r.text("clt_cod");
                }
            }
            const bool own = !no_depot(depot) && !main_depot(depot);
            codes << r.text("clt_cod");
            clients << data::DepotUnits{own ? depot : QString(), r.text("clt_cod"),
                                        own ? data::DepotUnits::ClientOrNone : data::DepotUnits::ClientOnly};
        }
    }
    for (const QString& d : mainDepots) clients << data::DepotUnits{d, QString(), data::DepotUnits::WholeDepot};
    // Looked up by depot and client in a table of the connection, whatever the zone's size.
    const data::UnitFilter ofZone = data::depot_units_filter(m, clients, QStringLiteral("kv_depot_units"));
    QStringList shared;
    {
        const QSet<QString> held = data::shared_depots(m);
        for (const data::DepotUnits& c : clients)
            if (c.kind == data::DepotUnits::ClientOrNone && held.contains(c.depot) && !shared.contains(c.depot))
                shared << c.depot;
    }

    // What each file holds of the zone, read before anything is written: only the files that
    // give or take something are written, all of them in one transaction.
    const QString clinicIn = QStringLiteral("coalesce(fac_cpt, '') = 'N' and coalesce(nullif(trim(fac_nclt), ''), "
                                            "trim(fac_clt)) in (select value from json_each(?))");
    QJsonArray codeList;
    for (const QString& c : codes) codeList.append(c.trimmed());
    const QString boundCodes = QString::fromUtf8(QJsonDocument(codeList).toJson(QJsonDocument::Compact));
    const auto awaiting = [&](const QString& zoneCode) {
        const QString path = data::zone_confirmations_path(m, dataFolder, zoneCode);
        if (codes.isEmpty() || path.isEmpty() || !QFileInfo(path).isFile()) return 0;
        const db::Database c = db::Database::open(path, db::OpenMode::ReadOnly);
        if (!c.hasTable(QStringLiteral("strcdee"))) return 0;
        return c.scalar(QStringLiteral("select count(*) from strcdee where ") + clinicIn, {boundCodes}).toInt();
    };
    int confirmationsToMove = 0;
    for (Source& s : sources) {
        if (!clients.isEmpty()) {
            const auto count = [&](const QString& schema) {
                s.units = m.scalar(QStringLiteral("select count(*) from %1.strproduit where %2").arg(schema, ofZone.condition),
                                   ofZone.values)
                              .toInt();
                result.noClientUnits += data::units_of_no_client_in(m, schema, shared);
            };
            if (s.zone == kv::data::kNoZone) {
                count(QStringLiteral("main"));
            } else {
                const db::Attached probe(m, s.path, QStringLiteral("kv_probe"));
                count(probe.name());
            }
        }
        s.confirmations = awaiting(s.zone);
        confirmationsToMove += s.confirmations;
    }
    const QString confirmationsTo = data::zone_confirmations_path(m, dataFolder, zone);
    if (confirmationsToMove > 0 && !QFileInfo(confirmationsTo).isFile()) {
        result.refusal = QStringLiteral("La base %1 est introuvable : les confirmations de pose non facturées des clients "
                                        "de la zone ne peuvent pas la rejoindre, aucun produit ni aucune confirmation n'a "
                                        "été déplacé.")
                             .arg(QFileInfo(confirmationsTo).fileName());
        return result;
    }

    // The destination is named even when nothing reaches it.
    count_move(result, QString(), toMain ? kMain : zone_file(zone), 0);
    // The files of one transaction: the destination's two and those of the sources that give
    // something. A company whose zone's units and confirmations lie in more files than one
    // connection takes moves them a few sources at a time, each source's units with its
    // confirmations; run again, the tool completes what a stop between them left.
    std::vector<std::vector<const Source*>> batches(1);
    {
        data::MoveFiles probe(m);
        int fixed = toMain ? 0 : 1;
        if (confirmationsToMove > 0) ++fixed;
        int used = fixed;
        for (const Source& s : sources) {
            if (s.units == 0 && s.confirmations == 0) continue;
            const int needs = (s.units > 0 && s.zone != kv::data::kNoZone ? 1 : 0) + (s.confirmations > 0 ? 1 : 0);
            if (used + needs > probe.room() && !batches.back().empty()) {
                batches.emplace_back();
                used = fixed;
            }
            batches.back().push_back(&s);
            used += needs;
        }
    }
    ui::Progress progress(QStringLiteral("Déplacement des produits"), static_cast<int>(sources.size()) + (toMain ? 0 : 1));
    QList<QPair<QString, int>> confirmationsWritten;
    for (size_t b = 0; b < batches.size(); ++b) {
        const bool last = b + 1 == batches.size();
        try {
            data::MoveFiles files(m);
            files.add(destinationPath);
            if (confirmationsToMove > 0) files.add(confirmationsTo);
            for (const Source* s : batches[b]) {
                if (s->units > 0) files.add(s->path);
                if (s->confirmations > 0) files.add(data::zone_confirmations_path(m, dataFolder, s->zone));
            }
            files.attach();
            const QString destination = files.schema(destinationPath);
            // Per file one copy and one removal over the zone's depots: a unit another file holds, or
            // whose copy at the destination disagrees, stays where it is and is named at the end.
            QStringList refused;
            int moved = 0;
            QList<QPair<QString, int>> written, confirmationsDone;
            db::in_transaction(m, [&] {
                // A desk may have opened a document of one of them since they were counted.
                data::refuse_move_of_held_clients(programFolder, m, dataFolder, codes);
                refused.clear();
                written.clear();
                confirmationsDone.clear();
                moved = 0;
                const auto move = [&](const QString& from, const QString& to, const data::UnitFilter& filter) {
                    const data::UnitSetMoveResult n = data::move_unit_set_in(m, from, to, filter, data::moved_unit_fields());
                    refused += n.refused;
                    moved += n.removed;
                    return n.removed;
                };
                for (const Source* s : batches[b]) {
                    const ui::Progress::Step counted(progress);
                    if (s->units > 0) {
                        const int n = move(files.schema(s->path), destination, ofZone);
                        written.append({units_table(toMain ? kMain : zone_file(zone)) + QStringLiteral(", produits entrés"), n});
                        if (n > 0) written.append({units_table(s->name) + QStringLiteral(", produits sortis"), n});
                    }
                    if (s->confirmations > 0) {
                        const QString from = data::zone_confirmations_path(m, dataFolder, s->zone);
                        const data::ConfirmationMoveResult c = data::move_client_confirmations_in(
                            m, files.schema(from), files.schema(confirmationsTo), codes, QFileInfo(confirmationsTo).fileName());
                        if (c.moved == 0) continue;
                        confirmationsDone.append({QStringLiteral("strcdee (%1), confirmations entrées").arg(QFileInfo(confirmationsTo).fileName()), c.moved});
                        confirmationsDone.append({QStringLiteral("strcdee (%1), confirmations sorties").arg(QFileInfo(from).fileName()), c.moved});
                    }
                }
                // The units of depot 001 of the zone's file go back to the main stock, once every
                // source is done.
                if (last && !toMain) {
                    const ui::Progress::Step counted(progress);
                    const int n = move(destination, QStringLiteral("main"), {QStringLiteral("num_dep = '001'"), {}});
                    if (n > 0) {
                        written.append({units_table(kMain) + QStringLiteral(", produits entrés"), n});
                        written.append({units_table(zone_file(zone)) + QStringLiteral(", produits sortis"), n});
                    }
                }
            });
            result.refusedUnits += refused;
            result.moved += moved;
            result.written += written;
            confirmationsWritten += confirmationsDone;
        } catch (const db::DbError& e) {
            if (const auto* held = dynamic_cast<const data::ClientDocumentHeldError*>(&e))
                result.heldRecords.push_back(held->entry());
            // A file locked or refused: the transaction under way wrote nothing; the first one
            // leaves the whole run undone, told as any error. After an earlier transaction of
            // the run, what it moved is said. A desk that began on one of the clients' documents
            // since they were counted refuses the run as a refusal, not as an error.
            if (b == 0) {
                if (!dynamic_cast<const data::ClientDocumentHeldError*>(&e)) throw;
                result.refusal = e.text();
                return result;
            }
            const int done = std::accumulate(batches.begin(), batches.begin() + static_cast<long>(b), 0,
                                             [](int n, const auto& batch) { return n + static_cast<int>(batch.size()); });
            result.refusal = QStringLiteral("%1\nLes produits et les confirmations de %2 base(s) d'origine sont déplacés, "
                                            "pas ceux des suivantes : relancez le traitement pour terminer.")
                                 .arg(e.text())
                                 .arg(done);
            return result;
        }
    }
    for (const Source& s : sources) {
        if (s.units == 0 && s.confirmations == 0) {
            const ui::Progress::Step counted(progress);
        }
    }
    result.written += confirmationsWritten;
    // A unit refused from two files (it stands in both) is named once, with every reason.
    QStringList once, numbers;
    for (const QString& u : result.refusedUnits) {
        const QString number = u.section(QStringLiteral(" ("), 0, 0);
        const QString why = u.section(QStringLiteral(" ("), 1).chopped(u.endsWith(QLatin1Char(')')) ? 1 : 0);
        const qsizetype at = numbers.indexOf(number);
        if (at < 0) {
            numbers << number;
            once << u;
        } else if (!why.isEmpty() && !once[at].contains(why)) {
            if (once[at].endsWith(QLatin1Char(')'))) once[at].insert(once[at].size() - 1, QStringLiteral(", ") + why);
            else once[at] += QStringLiteral(" (") + why + QLatin1Char(')');
        }
    }
    result.refusedUnits = once;
    return result;
}

int update_planned_dates(const QString& dataFolder, QString* missingNote, QList<QPair<QString, int>>* written) {
    QStringList needed{QStringLiteral("cdefou.mdb")};
    for (const QString& z : fixed_zones()) needed << zone_file(z);
    const QStringList missing = missing_files(dataFolder, needed);
    if (!missing.isEmpty()) {
        ui::inform(QStringLiteral("Base(s) introuvable(s) dans le dossier des données : %1 : aucun produit n'a été modifié.")
                       .arg(missing.join(QStringLiteral(", "))));
        return -1;
    }
    const db::Database m = db::Database::open(in_data(dataFolder, kMain));
    Attachments files(m);
    const QString orders = files.add(in_data(dataFolder, QStringLiteral("cdefou.mdb")));
    if (m.scalar(QStringLiteral("select count(*) from %1.strcdee where fac_aa = '2016'").arg(orders)).toInt() == 0) {
        ui::inform(QStringLiteral("Aucune commande fournisseur de 2016 : aucun produit n'a été modifié."));
        return -1;
    }
    QStringList schemas{QStringLiteral("main")}, names{kMain};
    const SearchedZones searched = searched_zones(dataFolder);
    if (missingNote) *missingNote = searched.missingNote;
    for (const QString& z : searched.zones) {
        schemas << files.add(in_data(dataFolder, zone_file(z)));
        names << zone_file(z);
    }
    // The order of a unit: its number, in 2016, the year of the unit's order date.
    const QString order = QStringLiteral("(select %2 from %1.strcdee c where c.fac_aa = '2016' and c.fac_no = "
                                         "strproduit.num_cde and substr(strproduit.tri_cde, 1, 4) = c.fac_aa order by "
                                         "c.rowid limit 1)")
                              .arg(orders);
    const QString date = order.arg(QStringLiteral("c.fac_datc"));
    const QString key = order.arg(master::trac::sort_key_sql(QStringLiteral("c.fac_datc")));
    // One statement per database: the count is of the databases done.
    ui::Progress progress(QStringLiteral("Mise à jour des dates de livraison prévue"), static_cast<int>(schemas.size()));
    QList<QPair<QString, int>> perFile;
    const int total = db::in_transaction(m, [&] {
        int done = 0;
        perFile.clear();
        for (int i = 0; i < schemas.size(); ++i) {
            const QString& s = schemas.at(i);
            const ui::Progress::Step counted(progress);
            const int n = m.execute(
                QStringLiteral("update %1.strproduit set dat_dlv = %2, tri_dlv = %3 where exists (select 1 from "
                               "%4.strcdee c where c.fac_aa = '2016' and c.fac_no = strproduit.num_cde and "
                               "substr(strproduit.tri_cde, 1, 4) = c.fac_aa)")
                    .arg(s, date, key, orders));
            perFile.append({units_table(names.at(i)), n});
            done += n;
        }
        return done;
    });
    if (written) *written = perFile;
    return total;
}

const QStringList& duq_merge_fields() {
    static const QStringList f{
        "imm_art", "ref_art", "num_cde", "dat_cde", "tri_cde", "num_liv", "dat_liv", "tri_liv", "dat_dlv", "tri_dlv",
        "ino_cer", "pee_cer", "reg_art", "pie_art", "ind_ste", "lot_art", "num_ste", "dat_ste", "dat_per", "pro_lpp",
        "num_conf", "fab_cau", "fab_con", "nof_art", "num_dep", "clt_dep", "nom_dep", "fam_dep", "nbl_dep", "tes_vte",
        "num_vte", "clt_vte", "dat_vte", "tri_vte", "ref_vte", "reg_clt", "reg_dat", "reg_pat", "fou_imm", "fou_ref",
        "pro_ann", "pro_mon", "imm_sam", "fou_sam", "ann_sam", "dat_cre", "mot_pas", "etat_chrono", "etat_num",
        "pro_li1", "pro_tip", "pro_nho", "pro_typ", "pro_tar", "fou_cde", "pro_pac", "pro_vte"};
    return f;
}

namespace {
const QString kSnapshot = QStringLiteral("produit_duq_hier.mdb");
const QString kDuq = QStringLiteral("produit_duq.mdb");
const QString kRange = QStringLiteral("s.nbl_dep > ? and s.nbl_dep < ?");
const QVariantList kBounds{QStringLiteral("540938"), QStringLiteral("540961")};

QString duq_refusal(const QString& dataFolder) {
    const QStringList missing = missing_files(dataFolder, {kSnapshot, kDuq});
    if (missing.isEmpty()) return {};
    return QStringLiteral("Base(s) introuvable(s) dans le dossier des données : %1 : aucun produit n'a été ajouté.")
        .arg(missing.join(QStringLiteral(", ")));
}
}  // namespace

namespace {

// The merge over the snapshot attached to produit_duq.mdb's connection, inside its transaction.
data::UnitCopyResult merge_into(const db::Database& duq) {
    const data::UnitFieldValues fixed{{QStringLiteral("fac_datl"), ui::empty_date()},
                                      {QStringLiteral("fac_datl_tri"), ui::empty_sort_key()},
                                      {QStringLiteral("fac_datlp"), ui::empty_date()},
                                      {QStringLiteral("fac_datlp_tri"), ui::empty_sort_key()},
                                      {QStringLiteral("num_cde_clt"), QStringLiteral("")}};
    QStringList fields = duq_merge_fields();
    for (const auto& [field, value] : fixed)
        if (!fields.contains(field)) fields << field;
    return data::copy_units_in(duq, QStringLiteral("kv_snap"), QStringLiteral("main"), {kRange, kBounds}, fields, fixed);
}

}  // namespace

int duq_units_to_add(const QString& dataFolder, QString* refusal, QStringList* refused) {
    const QString why = duq_refusal(dataFolder);
    if (!why.isEmpty()) {
        if (refusal) *refusal = why;
        return -1;
    }
    // What the merge would do, found by the merge itself and rolled back: a unit that another
    // file holds, or whose copy is in another state, would not be added.
    const db::Database duq = db::Database::open(in_data(dataFolder, kDuq));
    db::Attached snap(duq, in_data(dataFolder, kSnapshot), QStringLiteral("kv_snap"));
    duq.beginTrans();
    data::UnitCopyResult c;
    try {
        c = merge_into(duq);
    } catch (...) {
        duq.rollback();
        throw;
    }
    duq.rollback();
    if (refused) *refused = c.refused;
    return c.copied + c.updated;
}

DuqMergeResult merge_duq_snapshot(const QString& dataFolder) {
    DuqMergeResult r;
    r.refusal = duq_refusal(dataFolder);
    if (!r.refusal.isEmpty()) return r;
    const db::Database duq = db::Database::open(in_data(dataFolder, kDuq));
    db::Attached snap(duq, in_data(dataFolder, kSnapshot), QStringLiteral("kv_snap"));
    const data::UnitCopyResult c = db::in_transaction(duq, [&] { return merge_into(duq); });
    r.selected = c.selected();
    r.added = c.copied + c.updated;
    r.present = c.present;
    r.refused = c.refused;
    return r;
}

}  // namespace kv::tools
