#include "integration/migration_phases.h"
#include "data/coded_lists.h"

#include "data/client_units.h"
#include "data/installation.h"

#include "data/schema.h"
#include "data/unit_moves.h"
#include "data/upkeep.h"
#include "data/zone_files.h"
#include "platform/ui/messages.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <exception>
#include <optional>
#include <vector>

namespace kv::integration {
namespace {

const QString kMain = QStringLiteral("main");
const QString kPev = QStringLiteral("kv_pev");
const QString kKod = QStringLiteral("kv_kod");
const QString kExchange = QStringLiteral("kv_echange");
const QString kConfirmations = QStringLiteral("kv_cdekstr");
const QString kKodConfirmations = QStringLiteral("kv_cdekstr_kod");

// The company's own depots and "000" (no depot): their units belong to no client's zone.
bool never_in_a_zone(const QString& depot) {
    return depot.isEmpty() || depot == QLatin1String("001") || depot == QLatin1String("002") ||
           depot == QLatin1String("000");
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

struct Client {
    qint64 rowid = 0;
    QString code, name, depot;
};

std::vector<Client> selected_clients(const db::Database& d) {
    std::vector<Client> clients;
    db::Recordset rs = d.openRecordset(QStringLiteral("select rowid as rid, clt_cod, clt_nom, clt_dep from strclient where ") +
                                       kMigrationClients + QStringLiteral(" order by clt_cod"));
    while (!rs.eof()) {
        clients.push_back({rs.value("rid").toLongLong(), rs.text("clt_cod"), rs.text("clt_nom"), rs.text("clt_dep")});
        rs.moveNext();
    }
    return clients;
}

// The client's units by the one rule of every run that moves a client's units
// (data::client_units_filter): those naming it wherever they stand, and those of its own depot
// naming no client. A depot that several clients hold is neither's: its units naming no client
// stay, and are named once (`nobodys`).
data::UnitFilter units_of(const db::Database& d, const Client& c, const QString& also, QStringList* nobodys = nullptr) {
    const QString depot = c.depot.trimmed();
    if (nobodys)
        *nobodys += data::units_of_no_client_in(d, kMain, data::depots_shared_with_others(d, c.code, {depot}));
    data::UnitFilter f = data::client_units_filter(d, c.code, QStringList{depot});
    f.condition = QStringLiteral("(%1) and %2").arg(f.condition, also);
    return f;
}

// The files a phase writes besides the main database.
struct PhaseFiles {
    bool pev = false, kod = false, exchange = false;
};

PhaseFiles files_of(const QString& phase) {
    const int n = phase.toInt();
    PhaseFiles f;
    f.pev = n == 1 || n == 7;
    f.kod = n >= 3;
    f.exchange = n == 1 || n == 2;
    return f;
}

QString zone_path(const MigrationRequest& r, const QString& zone) {
    const QString path = kv::data::zone_database_path(r.mondrel, r.context.dataFolder, zone);
    if (path.isEmpty() || !QFileInfo::exists(path))
        throw db::DbError(db::err::FileNotFound,
                          QStringLiteral("La base produit_%1.mdb est absente du dossier %2 (ou la zone %1 n'est pas dans la "
                                         "liste des zones).")
                              .arg(zone, data::shown_path(r.context.programFolder, r.context.dataFolder)));
    return path;
}

// The exchange database for phase 1: made when absent, readable by its owner only (it holds
// the clients' bank details). It is made under another name and renamed once whole, so that a
// stop while it is made leaves no file without its table; one found without it gets it.
void make_exchange(const QString& path) {
    const db::TableDef* clients = data::registry().table(QStringLiteral("mondrel.mdb"), QStringLiteral("strclient"));
    if (QFileInfo::exists(path)) {
        db::Database x = db::Database::open(path);
        if (!x.hasTable(clients->name)) x.createTable(*clients);
        return;
    }
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    QFile::setPermissions(info.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString made = path + QStringLiteral(".nouveau");
    QFile::remove(made);
    {
        db::Database x = db::Database::create(made);
        x.createTable(*clients);
        x.close();
    }
    QFile::setPermissions(made, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!QFile::rename(made, path))
        throw db::DbError(db::err::CannotOpen,
                          QStringLiteral("La base d'échange %1 n'a pas pu être créée.").arg(native(path)));
}

// A depot number is taken when the coded list "D" has it or a client already uses it (in the
// main database, or in the exchange database of an earlier run).
bool depot_taken(const db::Database& d, const QString& number) {
    if (data::list_holds(d, QStringLiteral("D"), number)) return true;
    return d.scalar(QStringLiteral("select 1 where exists (select 1 from main.strclient where clt_dep = ?) or exists (select 1 "
                                   "from %1.strclient where clt_dep = ?)")
                        .arg(kExchange),
                    {number, number})
        .isValid();
}

// Phase 1's depot search: the first free depot number from the old depot, created in the
// coded list "D" with the client's name; "ZZZ" (and a message) when none is free up to 999.
QString new_depot(const db::Database& d, const QString& oldDepot, const QString& clientName, int newCode,
                  MigrationOutcome& out) {
    int candidate;
    if (oldDepot == QLatin1String("995")) candidate = 991;
    else if (oldDepot == QLatin1String("996")) candidate = 992;
    else if (oldDepot == QLatin1String("997")) candidate = 993;
    else {
        int leading = 0;
        for (const QChar c : oldDepot) {
            if (!c.isDigit() || c.unicode() > 127 || leading > 100000) break;
            leading = leading * 10 + c.digitValue();
        }
        candidate = leading + 1;
    }
    // A depot number has three digits: past 999 the depot is left to be completed by hand.
    while (candidate <= 999) {
        const QString number = QString::number(candidate).rightJustified(3, QLatin1Char('0'));
        if (!depot_taken(d, number)) {
            d.execute(QStringLiteral("insert into strparam (cod_par, lib_par, num_par, fam_dep) values ('D', ?, ?, ' ')"),
                      {clientName, number});
            ++out.depotsCreated;
            return number;
        }
        ++candidate;
    }
    out.messages << QStringLiteral("depot a compléter pour : ") + QString::number(newCode);
    return QStringLiteral("ZZZ");
}

// What phase 1 gave a client in an earlier run: its code and depot, found by the client
// itself (every field the copy carries over unchanged), in the exchange database or, once
// phase 2 brought it back, in the main database. Null when it was not done.
struct GivenBefore {
    QString code, depot;
};
std::optional<GivenBefore> given_before(const db::Database& d, qint64 sourceRowid) {
    static const QStringList set{"clt_cod", "clt_cpt", "clt_dep", "clt_zone"};
    QStringList same;
    for (const QString& f : migration_client_fields())
        if (!set.contains(f)) same << QStringLiteral("coalesce(x.%1, '') = coalesce(m.%1, '')").arg(f);
    const QString match = same.join(QStringLiteral(" and "));
    for (const QString& where : {QStringLiteral("%1.strclient x").arg(kExchange), QStringLiteral("main.strclient x")}) {
        const QString extra = where.startsWith(QLatin1String("main"))
                                  ? QStringLiteral(" and x.rowid <> m.rowid and x.clt_zone = 'PEV' and x.clt_cod >= '000270'")
                                  : QString();
        db::Recordset rs = d.openRecordset(
            QStringLiteral("select x.clt_cod as code, coalesce(x.clt_dep, '') as depot from %1 join main.strclient m on "
                           "m.rowid = ? where %2%3 order by x.rowid limit 1")
                .arg(where, match, extra),
            {sourceRowid});
        if (!rs.eof()) return GivenBefore{rs.text("code"), rs.text("depot")};
    }
    return std::nullopt;
}

bool client_code_taken(const db::Database& d, const QString& code) {
    return d.scalar(QStringLiteral("select 1 where exists (select 1 from main.strclient where clt_cod = ?) or exists "
                                   "(select 1 from %1.strclient where clt_cod = ?)")
                        .arg(kExchange),
                    {code, code})
        .isValid();
}

// A migrated client's confirmations awaiting invoicing stay in cdekstr.mdb under the code it
// had, which the main database keeps: invoiceable where they stand, and named in the phase's
// report so that none is forgotten under the new code. `newCodes` gives a client's new code
// where the phase knows it.
void name_awaiting_confirmations(const db::Database& d, const QString& phase, const std::vector<Client>& clients,
                                 const QHash<QString, QString>& newCodes, MigrationOutcome& out) {
    if (data::table_columns(d, kConfirmations, QStringLiteral("strcdee")).isEmpty()) return;
    QStringList named;
    for (const Client& c : clients) {
        QStringList numbers;
        d.forEachRow(QStringLiteral("select fac_no from %1.strcdee where coalesce(fac_cpt, '') = 'N' and coalesce(nullif("
                                    "trim(fac_nclt), ''), trim(fac_clt)) = ? order by fac_no, rowid")
                         .arg(kConfirmations),
                     {c.code.trimmed()}, [&](const QStringList&, const QVariantList& v) { numbers << v.value(0).toString(); });
        numbers.removeDuplicates();
        if (numbers.isEmpty()) continue;
        const QString now = newCodes.value(c.code);
        named << (now.isEmpty() ? QStringLiteral("client %1 : %2").arg(c.code, numbers.join(QStringLiteral(", ")))
                                : QStringLiteral("client %1 (nouveau code %2) : %3")
                                      .arg(c.code, now, numbers.join(QStringLiteral(", "))));
    }
    if (named.isEmpty()) return;
    out.messages << QStringLiteral("Phase %1 : les confirmations de pose non facturées des clients migrés restent dans "
                                   "cdekstr.mdb sous leur ancien code, à facturer là où elles sont : %2")
                        .arg(phase, named.join(QStringLiteral(" ; ")));
}

void phase_1(const db::Database& d, MigrationOutcome& out, ui::Progress& progress) {
    // Every unit gets its article's VAT class, "1" when the reference has no article.
    const QString tva = QStringLiteral(
        "(case when exists (select 1 from main.strarticle a where a.art_ref = strproduit.ref_art) then (select a.art_tva "
        "from main.strarticle a where a.art_ref = strproduit.ref_art order by a.rowid limit 1) else '1' end)");
    out.unitsRetyped =
        d.execute(QStringLiteral("update main.strproduit set tva_art = %1 where tva_art is not %1").arg(tva));
    out.messages << QStringLiteral("fin tva");
    // The codes follow the clients' order from 000270; a client an earlier run took keeps the
    // code and depot it was given, and a new one takes the next code no client holds.
    int counter = 269;
    const std::vector<Client> clients = selected_clients(d);
    QHash<QString, QString> newCodes;
    progress.setTotal(static_cast<int>(clients.size()));
    for (const Client& c : clients) {
        const ui::Progress::Step turn(progress);
        QString depot, newCode;
        if (const auto before = given_before(d, c.rowid)) {
            depot = before->depot;
            newCode = before->code;
        } else {
            int code = counter + 1;
            while (code <= 999999 && client_code_taken(d, QString::number(code).rightJustified(6, QLatin1Char('0')))) ++code;
            counter = code;
            newCode = QString::number(code).rightJustified(6, QLatin1Char('0'));
            depot = new_depot(d, c.depot, c.name, code, out);
            copy_client_in(d, kMain, c.rowid, kExchange, {newCode, newCode, depot, QStringLiteral("PEV")});
            ++out.clientsAdded;
        }
        newCodes.insert(c.code, newCode);
        const data::UnitFilter units =
            units_of(d, c, QStringLiteral("tva_art = '1' and tes_vte = 'N'"), &out.noClientUnits);
        const data::UnitCopyResult copy = data::copy_units_in(
            d, kMain, kPev, units, migration_unit_fields(),
            {{QStringLiteral("num_dep"), depot}, {QStringLiteral("clt_dep"), newCode}});
        out.unitsCopied += copy.copied;
        out.refusedUnits += copy.refused;
    }
    // A unit standing in a migrated client's depot that names another client is that client's:
    // it is not given to the migrated client, and stays where it is unless its own client took it.
    for (const Client& c : clients) {
        if (never_in_a_zone(c.depot)) continue;
        d.forEachRow(QStringLiteral("select s.imm_art, s.clt_dep from main.strproduit s where s.num_dep = ? and s.tva_art = "
                                    "'1' and s.tes_vte = 'N' and coalesce(trim(s.clt_dep), '') not in ('', ?) and not exists "
                                    "(select 1 from %1.strproduit p where p.imm_art = s.imm_art and p.pro_ann is s.pro_ann) "
                                    "order by s.imm_art")
                         .arg(kPev),
                     {c.depot, c.code}, [&](const QStringList&, const QVariantList& v) {
                         out.otherClientsUnits << QStringLiteral("%1 (client %2, dans le dépôt %3 du client %4)")
                                                      .arg(v.value(0).toString(), v.value(1).toString().trimmed(),
                                                           c.depot.trimmed(), c.code);
                     });
    }
    out.otherClientsUnits.removeDuplicates();
    out.noClientUnits.removeDuplicates();
    name_awaiting_confirmations(d, QStringLiteral("1"), clients, newCodes, out);
    out.messages << QStringLiteral("fin");
}

// Phase 2 brings the exchange clients into the main database; a code the main database holds
// for the same client is passed over, for another client it is refused and named.
void phase_2(const db::Database& d, MigrationOutcome& out, QStringList& refused, ui::Progress& progress) {
    db::Recordset rs = d.openRecordset(
        QStringLiteral("select rowid as rid, clt_cod, clt_nom, clt_dep from %1.strclient order by rowid").arg(kExchange));
    struct Row {
        qint64 rowid;
        QString code, name, depot;
    };
    std::vector<Row> rows;
    while (!rs.eof()) {
        rows.push_back({rs.value("rid").toLongLong(), rs.text("clt_cod"), rs.text("clt_nom"), rs.text("clt_dep")});
        rs.moveNext();
    }
    progress.setTotal(static_cast<int>(rows.size()));
    for (const Row& r : rows) {
        const ui::Progress::Step turn(progress);
        const QString code = format_digits(r.code, 6);
        if (code.isEmpty()) {
            refused << QStringLiteral("(sans code) %1").arg(r.name);
            continue;
        }
        const QVariant held =
            d.scalar(QStringLiteral("select coalesce(clt_nom, '') from main.strclient where clt_cod = ? limit 1"), {code});
        if (held.isValid()) {
            if (held.toString() != r.name) refused << QStringLiteral("%1 %2").arg(code, r.name);
            continue;
        }
        copy_client_in(d, kExchange, r.rowid, kMain, {code, code, format_digits(r.depot, 3), QStringLiteral("PEV")});
        ++out.clientsAdded;
    }
    name_awaiting_confirmations(d, QStringLiteral("2"), selected_clients(d), {}, out);
}

const QString kOutsideOwnDepots =
    QStringLiteral("num_dep <> '001' and num_dep <> '002' and num_dep <> '000' and num_dep <> ''");
// Phase 1 gives the units it copies their client's new depot and code.
const QStringList kRewrittenByPhase1{QStringLiteral("num_dep"), QStringLiteral("clt_dep")};
const QString kOwnDepots = QStringLiteral("num_dep = '001' or num_dep = '002'");

void copy_by_client(const db::Database& d, const QString& unitCondition, MigrationOutcome& out, ui::Progress& progress) {
    const std::vector<Client> clients = selected_clients(d);
    progress.setTotal(static_cast<int>(clients.size()));
    for (const Client& c : clients) {
        const ui::Progress::Step turn(progress);
        const data::UnitCopyResult copy = data::copy_units_in(d, kMain, kKod, units_of(d, c, unitCondition, &out.noClientUnits),
                                                              migration_unit_fields());
        out.unitsCopied += copy.copied;
        out.refusedUnits += copy.refused;
    }
}

void phase_7(const db::Database& d, MigrationOutcome& out, ui::Progress& progress, bool hasConfirmations,
             bool hasKodConfirmations, const data::ClientDocumentsHeld* held) {
    // A client a document of which another desk holds keeps its units in mondrel.mdb and its
    // confirmations in cdekstr.mdb, named: read in the phase's transaction.
    std::vector<Client> clients;
    for (const Client& c : selected_clients(d)) {
        if (const std::optional<data::EntryInProgress> e = held ? held->of(c.code) : std::nullopt) {
            out.messages << QStringLiteral("Phase 7 : ") + data::held_client_passed_over(c.code, data::entry_held_text(*e));
            out.heldRecords.push_back(*e);
            continue;
        }
        clients.push_back(c);
    }
    progress.setTotal(static_cast<int>(clients.size()));
    for (const Client& c : clients) {
        const ui::Progress::Step turn(progress);
        const data::UnitFilter units = units_of(d, c, QStringLiteral("1"), &out.noClientUnits);
        out.leftInPlace += data::units_not_held_in(d, kMain, units, {kPev, kKod});
        const data::UnitRemovalResult removal = data::remove_units_held_in(d, kMain, units, {kPev, kKod}, kRewrittenByPhase1);
        out.unitsRemoved += removal.removed;
        out.refusedUnits += removal.refused;
    }
    out.leftInPlace.removeDuplicates();
    out.refusedUnits.removeDuplicates();
    // A client's confirmations awaiting invoicing follow its placed units into zone KOD's file
    // once none of them stands in mondrel.mdb any more; those whose units wait stay, told.
    if (hasConfirmations) {
        QStringList following, waiting;
        for (const Client& c : clients) {
            if (data::count_client_confirmations_in(d, kConfirmations, c.code) == 0) continue;
            const bool unitsLeft =
                d.scalar(QStringLiteral("select 1 from %1.strcdee h join main.strproduit u on u.ann_sam = h.fac_aa || h.fac_no "
                                        "and u.tes_vte = 'L' where coalesce(h.fac_cpt, '') = 'N' and coalesce(nullif(trim("
                                        "h.fac_nclt), ''), trim(h.fac_clt)) = ? limit 1")
                             .arg(kConfirmations),
                         {c.code.trimmed()})
                    .isValid();
            (unitsLeft || !hasKodConfirmations ? waiting : following) << c.code;
        }
        if (!following.isEmpty()) {
            const data::ConfirmationMoveResult m =
                data::move_client_confirmations_in(d, kConfirmations, kKodConfirmations, following, QStringLiteral("cdekstr_KOD.mdb"));
            if (m.moved > 0)
                out.messages << QStringLiteral("Phase 7 : %1 confirmation(s) de pose non facturée(s) déplacée(s) de "
                                               "cdekstr.mdb vers cdekstr_KOD.mdb : %2")
                                    .arg(m.moved)
                                    .arg(m.numbers.join(QStringLiteral(", ")));
        }
        if (!waiting.isEmpty())
            out.messages << QStringLiteral("Phase 7 : les confirmations de pose non facturées des clients %1 restent dans "
                                           "cdekstr.mdb : %2")
                                .arg(waiting.join(QStringLiteral(", ")),
                                     hasKodConfirmations ? QStringLiteral("des produits qu'elles ont placés sont encore dans "
                                                                          "mondrel.mdb")
                                                         : QStringLiteral("la base cdekstr_KOD.mdb est absente"));
    }
    // The units of the other depots that produit_KOD.mdb holds stay in mondrel.mdb until phase 8.
    const data::UnitFilter others{kOutsideOwnDepots, {}};
    const int outside =
        d.scalar(QStringLiteral("select count(*) from %1.strproduit where %2").arg(kMain, kOutsideOwnDepots)).toInt();
    const int waiting = outside - static_cast<int>(data::units_not_held_in(d, kMain, others, {kKod}).size());
    out.messages << QStringLiteral("Phase 7 : %1 produit(s) retiré(s) de mondrel.mdb ; %2 produit(s) des autres dépôts, "
                                   "déjà dans produit_KOD.mdb, y restent en attendant la phase 8, qui les retirera.")
                        .arg(out.unitsRemoved)
                        .arg(waiting);
}

// The units of phase 8 (outside the company's own depots) but those of the clients a document of
// which another desk holds: they stay in mondrel.mdb with their documents, and each such client
// is named.
data::UnitFilter outside_but_held_clients(const db::Database& d, const data::ClientDocumentsHeld& held,
                                          MigrationOutcome& out) {
    data::UnitFilter f{kOutsideOwnDepots, {}};
    for (const QString& code : held.clients()) {
        const QVariant depot = d.scalar(QStringLiteral("select coalesce(clt_dep, '') from main.strclient where clt_cod = ? "
                                                       "order by rowid limit 1"),
                                        {code});
        if (!depot.isValid()) continue;
        const data::UnitFilter own = data::client_units_filter(d, code, {depot.toString()});
        // A client none of whose units the phase would take is not named: it was not passed over.
        if (!d.scalar(QStringLiteral("select 1 from %1.strproduit where (%2) and (%3) limit 1")
                          .arg(kMain, kOutsideOwnDepots, own.condition),
                      own.values)
                 .isValid())
            continue;
        f.condition = QStringLiteral("(%1) and not (%2)").arg(f.condition, own.condition);
        f.values += own.values;
        out.messages << QStringLiteral("Phase 8 : ") + data::held_client_passed_over(code, held.text(code));
        if (const std::optional<data::EntryInProgress> e = held.of(code)) out.heldRecords.push_back(*e);
    }
    return f;
}

// The phases that go through clients or rows count them; those made of one or two statements
// over all the units count their statements.
void run_phase(const db::Database& d, const QString& phase, MigrationOutcome& out, QStringList& refused,
               ui::Progress& progress, bool hasConfirmations = false, bool hasKodConfirmations = false,
               const data::ClientDocumentsHeld* held = nullptr) {
    switch (phase.toInt()) {
    case 1: phase_1(d, out, progress); break;
    case 2: phase_2(d, out, refused, progress); break;
    case 3: {
        progress.setTotal(1);
        const data::UnitCopyResult copy =
            data::copy_units_in(d, kMain, kKod, {kOutsideOwnDepots, {}}, migration_unit_fields());
        out.unitsCopied = copy.copied;
        out.refusedUnits = copy.refused;
        progress.step();
        break;
    }
    case 4: {
        progress.setTotal(2);
        const data::UnitCopyResult copy = data::copy_units_in(d, kKod, kMain, {kOwnDepots, {}}, migration_unit_fields());
        out.unitsCopied = copy.copied;
        progress.step();
        const data::UnitRemovalResult removal = data::remove_units_held_in(d, kKod, {kOwnDepots, {}}, {kMain});
        out.unitsRemoved = removal.removed;
        out.refusedUnits = copy.refused + removal.refused;
        out.refusedUnits.removeDuplicates();
        progress.step();
        break;
    }
    case 5: copy_by_client(d, QStringLiteral("tva_art = '1' and tes_vte <> 'N'"), out, progress); break;
    case 6: copy_by_client(d, QStringLiteral("tva_art = '2'"), out, progress); break;
    case 7: phase_7(d, out, progress, hasConfirmations, hasKodConfirmations, held); break;
    case 8: {
        progress.setTotal(2);
        const data::UnitFilter outside = held ? outside_but_held_clients(d, *held, out) : data::UnitFilter{kOutsideOwnDepots, {}};
        out.leftInPlace = data::units_not_held_in(d, kMain, outside, {kKod});
        progress.step();
        {
            const data::UnitRemovalResult removal = data::remove_units_held_in(d, kMain, outside, {kKod});
            out.unitsRemoved = removal.removed;
            out.refusedUnits = removal.refused;
        }
        progress.step();
        break;
    }
    default: break;
    }
}

QString shown_list(const QStringList& items) {
    constexpr int kShown = 30;
    QString text = items.mid(0, kShown).join(QStringLiteral(", "));
    if (items.size() > kShown) text += QStringLiteral(", … (%1 en tout)").arg(items.size());
    return text;
}

// The workstations that still have mondrel.mdb open, each named with its process and how long
// it has had it; an administrator may first clear one that no longer answers.
QString still_open_refusal(const db::Database& mondrel, const QString& dataFolder, bool offerToClear) {
    // A folder in the marker's place hides who has the company open.
    if (const QString inTheWay = data::marker_in_the_way(mondrel.path()); !inTheWay.isEmpty())
        return QStringLiteral("Migration %1, phase 1 : le dossier des données contient %2, et on ne peut pas y voir si "
                              "un autre poste a la société ouverte. Faites-le supprimer ou renommer, puis recommencez. "
                              "Rien n'a été modifié.")
            .arg(kMigrationCompany, inTheWay);
    std::vector<db::MarkerHolder> holders = db::marker_holders(mondrel.path());
    if (!holders.empty() && offerToClear && data::offer_to_clear_workstations(dataFolder, holders, ui::ask_yes_no))
        holders = db::marker_holders(mondrel.path());
    if (holders.empty()) return {};
    return QStringLiteral("Migration %1, phase 1 : tous les postes doivent être fermés. La société est encore ouverte "
                          "au poste %2 : fermez-la sur ce poste, puis recommencez. Rien n'a été modifié.")
        .arg(kMigrationCompany, data::described_holders(holders));
}

}  // namespace

bool is_migration_phase(const QString& phase) {
    static const QStringList phases{"1", "2", "3", "4", "5", "6", "7", "8"};
    return phases.contains(phase);
}

QString migration_phase_summary(const QString& phase, const MigrationContext& context) {
    const QString exchange = data::named_path(context.programFolder, exchange_database_path(context));
    switch (phase.toInt()) {
    case 1:
        return QStringLiteral("classe de TVA de chaque produit de mondrel.mdb ; clients des familles 001 et 002 (codes "
                              "inférieurs à 000270) copiés sous de nouveaux codes et dépôts dans la base d'échange %1 ; "
                              "leurs produits en stock de TVA 1 copiés dans produit_PEV.mdb")
            .arg(exchange);
    case 2:
        return QStringLiteral("clients de la base d'échange %1 ajoutés à mondrel.mdb (zone PEV), puis base d'échange "
                              "supprimée")
            .arg(exchange);
    case 3: return QStringLiteral("produits de mondrel.mdb hors dépôts 001 et 002 copiés dans produit_KOD.mdb");
    case 4:
        return QStringLiteral("produits des dépôts 001 et 002 de produit_KOD.mdb ramenés dans mondrel.mdb et retirés de "
                              "produit_KOD.mdb");
    case 5:
        return QStringLiteral("produits de TVA 1 hors stock des dépôts des clients migrés copiés de mondrel.mdb dans "
                              "produit_KOD.mdb");
    case 6:
        return QStringLiteral("produits de TVA 2 des dépôts des clients migrés copiés de mondrel.mdb dans produit_KOD.mdb");
    case 7:
        return QStringLiteral("produits des dépôts des clients migrés retirés de mondrel.mdb, s'ils sont dans "
                              "produit_PEV.mdb ou produit_KOD.mdb");
    case 8:
        return QStringLiteral("produits hors dépôts 001 et 002 retirés de mondrel.mdb, s'ils sont dans produit_KOD.mdb");
    default: return {};
    }
}

MigrationOutcome run_migration_phase(const MigrationRequest& request) {
    MigrationOutcome out;
    const QString& phase = request.phase;
    if (!is_migration_phase(phase)) return out;
    const db::Database& d = request.mondrel;
    QStringList refused;
    try {
        const QString refusal = run_refusal(d, request.context, kMigrationCompany);
        if (!refusal.isEmpty()) {
            out.error = refusal;
            ui::msg_box(refusal, ui::Buttons::Ok, ui::Icon::Warning);
            return out;
        }
        // Phase 1 rewrites the units of mondrel.mdb and reads its clients in one transaction, longer
        // on a large company than a save at another workstation waits: the others close first, and
        // none opens the company while it runs (its line in the marker says so from here on).
        std::optional<db::RunLabel> alone;
        if (phase == QLatin1String("1")) {
            alone.emplace(QStringLiteral("la migration %1, phase 1").arg(kMigrationCompany),
                          db::RunLabel::Others::MustBeClosed);
            out.error = still_open_refusal(d, request.context.dataFolder, true);
            if (!out.error.isEmpty()) {
                ui::msg_box(out.error, ui::Buttons::Ok, ui::Icon::Warning);
                return out;
            }
        }
        const PhaseFiles files = files_of(phase);
        const QString exchangePath = exchange_database_path(request.context);
        const QString pevPath = files.pev ? zone_path(request, QStringLiteral("PEV")) : QString();
        const QString kodPath = files.kod ? zone_path(request, QStringLiteral("KOD")) : QString();
        if (phase == QLatin1String("2") && !QFileInfo::exists(exchangePath)) {
            ui::inform(QStringLiteral("La base d'échange %1 n'existe pas (déjà reprise, ou phase 1 non faite) : aucun client "
                                      "n'a été ajouté.")
                           .arg(data::shown_path(request.context.programFolder, exchangePath)));
            return out;
        }
        if (!ui::ask_yes_no(QStringLiteral("Migration %1, phase %2 : %3, dans le dossier %4.\n\nContinuer ?")
                                .arg(kMigrationCompany, phase, migration_phase_summary(phase, request.context),
                                     data::named_path(request.context.programFolder, request.context.dataFolder))))
            return out;
        if (phase == QLatin1String("1")) {
            // A workstation may have opened the company while the question waited.
            out.error = still_open_refusal(d, request.context.dataFolder, false);
            if (!out.error.isEmpty()) {
                ui::msg_box(out.error, ui::Buttons::Ok, ui::Icon::Warning);
                return out;
            }
        }
        if (phase == QLatin1String("1")) make_exchange(exchangePath);
        std::optional<db::Attached> pev, kod, exchange;
        if (files.pev) pev.emplace(d, pevPath, kPev);
        // Phase 8 reads the PEV database, when there is one, to tell the units that wait there
        // for phase 7 from those that are in no zone database.
        if (phase == QLatin1String("8")) {
            const QString waiting = kv::data::zone_database_path(request.mondrel, request.context.dataFolder, QStringLiteral("PEV"));
            if (!waiting.isEmpty() && QFileInfo::exists(waiting)) pev.emplace(d, waiting, kPev);
        }
        if (files.kod) kod.emplace(d, kodPath, kKod);
        if (files.exchange) exchange.emplace(d, exchangePath, kExchange);
        // Phase 7 completes the move of the clients' placed units into zone KOD: their
        // confirmations awaiting invoicing go into that zone's confirmations file with them.
        std::optional<db::Attached> confirmationsFile, kodConfirmations;
        // Phases 1 and 2 read it to name the migrated clients' confirmations awaiting invoicing.
        if (phase == QLatin1String("7") || phase == QLatin1String("1") || phase == QLatin1String("2")) {
            const QString main = data::zone_confirmations_path(request.mondrel, request.context.dataFolder, data::kNoZone);
            const QString ofKod = data::zone_confirmations_path(request.mondrel, request.context.dataFolder, QStringLiteral("KOD"));
            if (!main.isEmpty() && QFileInfo::exists(main)) confirmationsFile.emplace(d, main, kConfirmations);
            if (phase == QLatin1String("7") && confirmationsFile && !ofKod.isEmpty() && QFileInfo::exists(ofKod))
                kodConfirmations.emplace(d, ofKod, kKodConfirmations);
        }
        ui::busy_pointer();
        {
            // Closed before the phase's messages.
            ui::Progress progress(QStringLiteral("Migration"));
            db::in_transaction(d, [&] {
                std::optional<data::ClientDocumentsHeld> held;
                if (phase == QLatin1String("7") || phase == QLatin1String("8"))
                    held.emplace(request.context.programFolder, request.mondrel, request.context.dataFolder);
                run_phase(d, phase, out, refused, progress, confirmationsFile.has_value(), kodConfirmations.has_value(),
                          held ? &*held : nullptr);
                if (phase == QLatin1String("8") && pev && !out.leftInPlace.isEmpty()) {
                    const QStringList inNoZone = data::units_not_held_in(d, kMain, {kOutsideOwnDepots, {}}, {kKod, kPev});
                    for (const QString& u : out.leftInPlace)
                        if (!inNoZone.contains(u)) out.waitingPhase7 << u;
                    out.leftInPlace = inNoZone;
                }
            });
        }
        out.ran = true;
        exchange.reset();
        if (phase == QLatin1String("2") && refused.isEmpty()) {
            // Every client of the exchange database is now in the main database: the file,
            // which holds bank details, goes.
            QFile::remove(exchangePath);
            const QString folder = QFileInfo(exchangePath).absolutePath();
            if (QDir(folder).isEmpty() && QFileInfo(folder).fileName() == QLatin1String("HGX")) QDir().rmdir(folder);
        }
    } catch (const db::DbError& e) {
        out.error = QStringLiteral("La phase %1 de la migration n'a pas été faite : %2\nRien n'a été modifié.").arg(phase, e.text());
    } catch (const std::exception& e) {
        out.error = QStringLiteral("La phase %1 de la migration n'a pas été faite : %2\nRien n'a été modifié.")
                        .arg(phase, QString::fromUtf8(e.what()));
    }
    ui::default_pointer();
    if (!out.ran) {
        if (!out.error.isEmpty()) ui::msg_box(out.error, ui::Buttons::Ok, ui::Icon::Critical);
        return out;
    }
    for (const QString& m : out.messages) ui::inform(m);
    if (!out.waitingPhase7.isEmpty())
        ui::inform(QStringLiteral("%1 %2 dans mondrel.mdb en attendant la phase 7 : %3 déjà dans produit_PEV.mdb, et la "
                                  "phase 7 %4 de mondrel.mdb : %5")
                       .arg(out.waitingPhase7.size())
                       .arg(out.waitingPhase7.size() == 1 ? QStringLiteral("produit reste") : QStringLiteral("produits restent"),
                            out.waitingPhase7.size() == 1 ? QStringLiteral("il est") : QStringLiteral("ils sont"),
                            out.waitingPhase7.size() == 1 ? QStringLiteral("le retirera") : QStringLiteral("les retirera"),
                            shown_list(out.waitingPhase7)));
    if (!out.leftInPlace.isEmpty())
        ui::inform(QStringLiteral("%1 %2 dans mondrel.mdb, faute d'être dans une base de zone (classe de TVA que les copies "
                                  "ne prennent pas, ou copie non faite) : %3")
                       .arg(out.leftInPlace.size())
                       .arg(out.leftInPlace.size() == 1 ? QStringLiteral("produit reste") : QStringLiteral("produits restent"),
                            shown_list(out.leftInPlace)));
    if (!out.otherClientsUnits.isEmpty())
        ui::inform(out.otherClientsUnits.size() == 1
                       ? QStringLiteral("1 produit, dans le dépôt d'un client migré, est à un autre client : il n'a pas été "
                                        "donné au client migré et reste dans mondrel.mdb : %1")
                             .arg(shown_list(out.otherClientsUnits))
                       : QStringLiteral("%1 produits, dans le dépôt d'un client migré, sont à d'autres clients : ils n'ont "
                                        "pas été donnés au client migré et restent dans mondrel.mdb : %2")
                             .arg(out.otherClientsUnits.size())
                             .arg(shown_list(out.otherClientsUnits)));
    out.noClientUnits.removeDuplicates();
    if (!out.noClientUnits.isEmpty())
        ui::inform(QStringLiteral("%1 dans un dépôt de plusieurs clients sans nommer de client : %2 à aucun d'eux et %3 dans "
                                  "mondrel.mdb : %4")
                       .arg(out.noClientUnits.size() == 1 ? QStringLiteral("1 produit est")
                                                          : QStringLiteral("%1 produits sont").arg(out.noClientUnits.size()),
                            out.noClientUnits.size() == 1 ? QStringLiteral("il n'est") : QStringLiteral("ils ne sont"),
                            out.noClientUnits.size() == 1 ? QStringLiteral("reste") : QStringLiteral("restent"),
                            shown_list(out.noClientUnits)));
    if (!out.refusedUnits.isEmpty())
        ui::inform(out.refusedUnits.size() == 1
                       ? QStringLiteral("1 produit n'a été ni copié ni retiré : il se trouve déjà dans une autre base, ou sa "
                                        "copie y est dans un autre état ; les deux lignes sont laissées telles quelles : %1")
                             .arg(shown_list(out.refusedUnits))
                       : QStringLiteral("%1 produits n'ont été ni copiés ni retirés : ils se trouvent déjà dans une autre "
                                        "base, ou leur copie y est dans un autre état ; les deux lignes sont laissées telles "
                                        "quelles : %2")
                             .arg(out.refusedUnits.size())
                             .arg(shown_list(out.refusedUnits)));
    if (!refused.isEmpty())
        ui::inform(QStringLiteral("Clients de la base d'échange non repris (code déjà pris dans mondrel.mdb par un autre "
                                  "client, ou code vide) ; la base d'échange est gardée : %1")
                       .arg(shown_list(refused)));
    return out;
}

}  // namespace kv::integration
