/*
 * Decides which stock units and which confirmations awaiting invoicing belong to a client, and
 * moves them between database files when the client's depot or zone changes. Ownership is built as
 * an SQL condition with its bound values, so counts, relabels and moves share one rule. A single
 * client's move runs in steps: plan_client_move reads and lists the files concerned, MoveFiles
 * attaches them to the master connection, and client_move_in writes through the attached names.
 * ConfirmationsTransfer instead keeps its own connection and one transaction over the confirmation
 * files for a series of moves. Before a client moves, the entries in progress are searched for a
 * live desk holding one of its documents, which refuses the move.
 */
#include "data/client_units.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace kv::data {

namespace {

bool has_clients(const db::Database& d) {
    // An unopened database or one without strclient counts as having no clients, so the depot
    // checks below answer "not shared" instead of failing on a missing table.
    return d.isOpen() && !table_columns(d, QStringLiteral("main"), QStringLiteral("strclient")).isEmpty();
}

// A confirmation awaiting invoicing of one of the clients of temp.kv_conf_clients, over the
// columns of a header named with the prefix `h`: its clinic is fac_nclt, or fac_clt when the
// confirmation names no other.
QString awaiting_of_clients_sql(const QString& h) {
    // The condition reads temp.kv_conf_clients, so fill_conf_clients must have run on the same
    // connection just before. A header with fac_nclt " " and fac_clt "C12" belongs to C12; with
    // fac_nclt "C40" it belongs to C40. A null fac_cpt becomes '' and so does not count as
    // awaiting.
    return QStringLiteral("coalesce(%1fac_cpt, '') = 'N' and coalesce(nullif(trim(%1fac_nclt), ''), trim(%1fac_clt)) in "
                          "(select clt from temp.kv_conf_clients)")
        .arg(h);
}

// The numbers of the awaiting confirmations of the clients of temp.kv_conf_clients in the
// source that already name a confirmation (its header or a line) in the destination.
QStringList numbers_held_at(const db::Database& connection, const QString& src, const QString& dst) {
    // Numbers are compared without the year, so 000012 of one year in the source collides with
    // 000012 of another year in the destination. A destination line without its header is enough
    // to hold a number, because a moved header would otherwise pick up that line.
    QStringList taken;
    connection.forEachRow(QStringLiteral("select distinct h.fac_no from %1.strcdee h where %3 and (exists (select 1 from "
                                         "%2.strcdee d where d.fac_no = h.fac_no) or exists (select 1 from %2.strcdel d "
                                         "where d.fac_no = h.fac_no)) order by h.fac_no")
                              .arg(src, dst, awaiting_of_clients_sql(QStringLiteral("h."))),
                          {}, [&](const QStringList&, const QVariantList& v) { taken << v.value(0).toString(); });
    return taken;
}

// Replaces the client list that awaiting_of_clients_sql tests against. The temporary table lives
// as long as the connection and holds one list at a time, so a later call discards the earlier
// list, and each query must follow its own fill.
void fill_conf_clients(const db::Database& connection, const QStringList& codes) {
    connection.execute(QStringLiteral("create temp table if not exists kv_conf_clients (clt text primary key)"));
    connection.execute(QStringLiteral("delete from temp.kv_conf_clients"));
    const db::Statement insert = connection.prepare(QStringLiteral("insert or ignore into temp.kv_conf_clients values (?)"));
    // Blank codes are left out because a header with both client fields blank would otherwise
    // match them. A code given twice is absorbed by "insert or ignore" on the primary key.
    for (const QString& c : codes)
        if (!c.trimmed().isEmpty()) insert.execute({c.trimmed()});
}

}  // namespace

// Returns the trimmed codes, without duplicates, of the depots that some client other than
// clientCode has on its card. Company depots are passed over, since they are not a client's own.
QStringList depots_shared_with_others(const db::Database& clients, const QString& clientCode, const QStringList& depots) {
    QStringList shared;
    if (!has_clients(clients)) return shared;
    for (const QString& d : depots) {
        if (is_company_depot(d) || shared.contains(d.trimmed())) continue;
        if (clients.scalar(QStringLiteral("select 1 from main.strclient where trim(clt_dep) = ? and clt_cod <> ? limit 1"),
                           {d.trimmed(), clientCode})
                .isValid())
            shared << d.trimmed();
    }
    return shared;
}

// Finds the shared depots in one query, for callers that test many clients with the set form of
// client_units_filter. It lists depots held by at least two clients. A depot on the card of client
// A alone is therefore absent here, while depots_shared_with_others asked for client B does return
// it.
QSet<QString> shared_depots(const db::Database& clients) {
    QSet<QString> shared;
    if (!has_clients(clients)) return shared;
    clients.forEachRow(QStringLiteral("select trim(clt_dep) from main.strclient where coalesce(trim(clt_dep), '') not in "
                                      "('', '000', '001', '002') group by trim(clt_dep) having count(distinct clt_cod) > 1"),
                       {}, [&](const QStringList&, const QVariantList& v) { shared << v.value(0).toString(); });
    return shared;
}

// Lists, as display text, the units standing in shared depots without a client's name, which the
// ownership filter attributes to none of the clients sharing the depot.
QStringList units_of_no_client_in(const db::Database& connection, const QString& schema, const QStringList& sharedDepots) {
    QStringList units;
    // The schema name is spliced into the SQL text, where a parameter cannot stand, so it is
    // checked first; the depot codes are bound as values.
    check_schema_name(schema);
    QStringList marks;
    QVariantList values;
    for (const QString& d : sharedDepots) {
        if (is_company_depot(d)) continue;
        marks << QStringLiteral("?");
        values << d.trimmed();
    }
    // With no depot left after the company ones are dropped there is nothing to search, and a
    // products database without strproduit also gives an empty list.
    if (marks.isEmpty() || table_columns(connection, schema, QStringLiteral("strproduit")).isEmpty()) return units;
    connection.forEachRow(QStringLiteral("select imm_art, trim(num_dep) from %1.strproduit where trim(num_dep) in (%2) and "
                                         "coalesce(trim(clt_dep), '') = '' order by imm_art")
                              .arg(schema, marks.join(QStringLiteral(", "))),
                          values, [&](const QStringList&, const QVariantList& v) {
                              units << QStringLiteral("%1 (dépôt %2, sans client)")
                                           .arg(v.value(0).toString().trimmed(), v.value(1).toString());
                          });
    return units;
}

UnitFilter client_units_filter(const db::Database& clients, const QString& clientCode, const QStringList& ownDepots) {
    // A blank client owns nothing: the condition "0" is false for each row. Without this case, a
    // blank code could match the units that name no client.
    if (clientCode.trimmed().isEmpty()) return {QStringLiteral("0"), {}};
    // A depot two clients hold (left from before a depot was one client's): its units naming
    // no client are neither's.
    const QStringList shared = depots_shared_with_others(clients, clientCode, ownDepots);
    // Only the depots in ownDepots are looked up, so the set passed on holds just what this one
    // client needs.
    return client_units_filter(QSet<QString>(shared.begin(), shared.end()), clientCode, ownDepots);
}

// Builds the condition that a unit is the client's: it names the client, or it names none and
// stands in one of the client's own depots. With ownDepots "150 ", "150" and "160", and 160
// shared, one depot mark remains and the values are the client code then 150.
UnitFilter client_units_filter(const QSet<QString>& shared, const QString& clientCode, const QStringList& ownDepots) {
    if (clientCode.trimmed().isEmpty()) return {QStringLiteral("0"), {}};
    QStringList marks;
    QVariantList depots;
    for (const QString& d : ownDepots) {
        // Company and shared depots do not prove ownership, so they are dropped; units standing
        // there count only when they name the client. The repeated-code test keeps marks and
        // values equal in number.
        if (is_company_depot(d) || depots.contains(d.trimmed()) || shared.contains(d.trimmed())) continue;
        marks << QStringLiteral("?");
        depots << d.trimmed();
    }
    // The client code is bound before the depots, in the order of the placeholders. It is bound
    // exactly as passed, while the depots are trimmed, so the planning and moving functions below
    // trim the code first.
    return {owned_units_sql(QString(), QStringLiteral("?"), marks.join(QStringLiteral(", "))),
            QVariantList{clientCode} + depots};
}

// A unit is in stock unless its state is "O" or "L". The coalesce matters for a null state: a bare
// "not in" would yield null, and the unit would fail both this condition and its negation,
// dropping out of the relabel and of the naming of the units left behind. The argument is a column
// prefix, empty for bare columns.
QString in_stock_sql(const QString& unit) {
    return QStringLiteral("coalesce(%1tes_vte, '') not in ('O', 'L')").arg(unit);
}

UnitFilter client_stock_filter(const db::Database& clients, const QString& clientCode, const QStringList& ownDepots) {
    UnitFilter f = client_units_filter(clients, clientCode, ownDepots);
    // The parentheses keep the stock test applied to the whole ownership rule even if that rule
    // contains an "or". The added test has no placeholder, so the values stay as they were.
    f.condition = QLatin1Char('(') + f.condition + QStringLiteral(") and ") + in_stock_sql();
    return f;
}

// Writes the client's code on the units that are its own only through their depot and are no
// longer in stock. Once the client's card names another depot, that depot would stop telling whose
// they are. Returns the number of units named.
int name_client_on_left_units(const db::Database& connection, const QString& schema, const QString& clientCode,
                              const UnitFilter& owned) {
    check_schema_name(schema);
    if (clientCode.trimmed().isEmpty()) return 0;
    // The new code fills the first placeholder, in the "set", and the filter's values follow.
    // Units that already name a client are not touched.
    return connection.execute(QStringLiteral("update %1.strproduit set clt_dep = ? where (%2) and coalesce(trim(clt_dep), '') "
                                             "= '' and not (%3)")
                                  .arg(schema, owned.condition, in_stock_sql()),
                              QVariantList{clientCode} + owned.values);
}

QString zone_confirmations_path(const db::Database& mondrel, const QString& dataFolder, const QString& zone) {
    // The zone is accepted or refused by the same function that names the products file, so both
    // files of a zone follow one rule. An empty result means the zone names no file; a path
    // returned here may still point to a file that does not exist.
    if (zone_database_path(mondrel, dataFolder, zone).isEmpty()) return {};
    const QDir folder(dataFolder);
    // Zone "ZOT" gives "cdekstr_ZOT.mdb", and the code for no zone gives "cdekstr.mdb".
    return QDir::cleanPath(folder.absoluteFilePath(zone == kNoZone ? QStringLiteral("cdekstr.mdb")
                                                                   : QStringLiteral("cdekstr_%1.mdb").arg(zone)));
}

// Lists the confirmation files that exist, the main one first and then the zones in list order. A
// zone without its file is passed over silently, and a path already listed is not repeated.
QStringList confirmations_files(const db::Database& mondrel, const QString& dataFolder) {
    QStringList files;
    const QString main = zone_confirmations_path(mondrel, dataFolder, kNoZone);
    if (QFileInfo::exists(main)) files << main;
    for (const QString& z : zone_codes(mondrel)) {
        const QString path = zone_confirmations_path(mondrel, dataFolder, z);
        if (!path.isEmpty() && QFileInfo::exists(path) && !files.contains(path)) files << path;
    }
    return files;
}

// Copies the awaiting headers and their lines into the destination, then deletes them from the
// source. Both schemas must be on this one connection. It opens no transaction of its own: the
// exception thrown after a copy relies on the caller's transaction being rolled back.
ConfirmationMoveResult move_client_confirmations_in(const db::Database& connection, const QString& src,
                                                    const QString& dst, const QStringList& clientCodes,
                                                    const QString& destinationName) {
    ConfirmationMoveResult result;
    // Moving a file onto itself would insert each row again beside the original, so it is a no-op.
    // Schema names are compared without regard to case, as SQLite does.
    if (src.compare(dst, Qt::CaseInsensitive) == 0 || clientCodes.isEmpty()) return result;
    check_schema_name(src);
    check_schema_name(dst);
    const QStringList headerColumns = table_columns(connection, src, QStringLiteral("strcdee"));
    if (headerColumns.isEmpty()) return result;
    fill_conf_clients(connection, clientCodes);
    // The list is distinct by number while the result's moved counts headers: 000012 of two
    // different years gives one entry here and two headers moved.
    connection.forEachRow(QStringLiteral("select distinct fac_no from %1.strcdee where %2 order by fac_no")
                              .arg(src, awaiting_of_clients_sql(QString())),
                          {}, [&](const QStringList&, const QVariantList& v) { result.numbers << v.value(0).toString(); });
    // The destination is examined only after this point, so a client with nothing awaiting can
    // move even where the destination has no confirmation tables.
    if (result.numbers.isEmpty()) return result;
    const QString shown = destinationName.isEmpty() ? dst : destinationName;
    const QStringList destinationHeaders = table_columns(connection, dst, QStringLiteral("strcdee"));
    const QStringList destinationLines = table_columns(connection, dst, QStringLiteral("strcdel"));
    if (destinationHeaders.isEmpty() || destinationLines.isEmpty())
        throw db::DbError(db::err::ItemNotFound,
                          QStringLiteral("La base %1 n'a pas les tables des confirmations de pose : aucune confirmation "
                                         "n'a été déplacée.")
                              .arg(shown));
    // A number that the destination holds names another confirmation there: nothing moves.
    const QStringList taken = numbers_held_at(connection, src, dst);
    if (!taken.isEmpty())
        throw db::DbError(db::err::DuplicateKey,
                          QStringLiteral("La base %1 contient déjà une confirmation sous le numéro %2 : aucune "
                                         "confirmation ni aucun produit n'a été déplacé.")
                              .arg(shown, taken.join(QStringLiteral(", "))));
    // The year and number of each header to move are noted before anything is written. The loop
    // deletes the source headers in its first pass, so the second pass could no longer find the
    // lines through them.
    connection.execute(QStringLiteral("create temp table if not exists kv_conf_moved (aa text, no text)"));
    connection.execute(QStringLiteral("delete from temp.kv_conf_moved"));
    connection.execute(QStringLiteral("insert into temp.kv_conf_moved select fac_aa, fac_no from %1.strcdee where %2")
                           .arg(src, awaiting_of_clients_sql(QString())));
    // The year is compared with "is" so that a header without a year still finds its lines; "="
    // would never be true between two nulls.
    const QString ofMoved = QStringLiteral("exists (select 1 from temp.kv_conf_moved m where m.no = t.fac_no and m.aa is t.fac_aa)");
    for (const auto& [table, target] : {std::pair{QStringLiteral("strcdee"), destinationHeaders},
                                        std::pair{QStringLiteral("strcdel"), destinationLines}}) {
        // The columns both files have, each with its value unchanged.
        QStringList columns;
        // Only columns present in both files are named, because files may differ in structure. A
        // column that only the destination has takes its default. The quotes allow names that SQL
        // would otherwise read as keywords.
        for (const QString& c : table_columns(connection, src, table))
            if (target.contains(c, Qt::CaseInsensitive)) columns << QLatin1Char('"') + c + QLatin1Char('"');
        const QString list = columns.join(QStringLiteral(", "));
        // Inserting in rowid order keeps the rows in the order they were entered. The placeholders
        // are filled by a single arg call, so text already substituted is not scanned again for
        // markers.
        const int written = connection.execute(QStringLiteral("insert into %1.%2 (%3) select %3 from %4.%2 t where %5 order by "
                                                              "t.rowid")
                                                   .arg(dst, table, list, src, ofMoved));
        // The inner select supplies the alias t that the shared condition refers to, so the same
        // text picks the rows to copy and the rows to delete.
        const int removed = connection.execute(QStringLiteral("delete from %1.%2 where rowid in (select t.rowid from %1.%2 t "
                                                              "where %3)")
                                                   .arg(src, table, ofMoved));
        // A last check that no row was lost or doubled: 5 rows written for 4 removed raises the
        // error, and the caller's rollback restores both files.
        if (written != removed)
            throw db::DbError(db::err::Generic, QStringLiteral("Le déplacement des confirmations a été annulé : %1 lignes "
                                                               "écrites pour %2 retirées.")
                                                    .arg(written)
                                                    .arg(removed));
        // The result counts confirmations, so the pass over strcdel does not add to it.
        if (table == QLatin1String("strcdee")) result.moved = written;
    }
    return result;
}

// Lets a caller learn of number collisions before attempting a move. It applies the same test as
// move_client_confirmations_in. Both files are attached only for the duration of the call, and
// identical or absent files give an empty list.
QStringList confirmation_numbers_taken(const db::Database& connection, const QString& sourcePath,
                                       const QString& destinationPath, const QString& clientCode) {
    if (sourcePath.isEmpty() || destinationPath.isEmpty() || same_file(sourcePath, destinationPath) ||
        !QFileInfo::exists(sourcePath) || !QFileInfo::exists(destinationPath))
        return {};
    const db::Attached source(connection, sourcePath, QStringLiteral("kv_conf_src"));
    const db::Attached destination(connection, destinationPath, QStringLiteral("kv_conf_dst"));
    if (table_columns(connection, source.name(), QStringLiteral("strcdee")).isEmpty() ||
        table_columns(connection, destination.name(), QStringLiteral("strcdee")).isEmpty())
        return {};
    fill_conf_clients(connection, {clientCode});
    return numbers_held_at(connection, source.name(), destination.name());
}

// Uses the same condition as the move, so the count is of the headers a move would take at that
// moment.
int count_client_confirmations_in(const db::Database& connection, const QString& schema, const QString& clientCode) {
    check_schema_name(schema);
    if (table_columns(connection, schema, QStringLiteral("strcdee")).isEmpty()) return 0;
    fill_conf_clients(connection, {clientCode});
    return connection.scalar(QStringLiteral("select count(*) from %1.strcdee where %2").arg(schema, awaiting_of_clients_sql(QString())))
        .toInt();
}

int set_client_confirmations_depot_in(const db::Database& connection, const QString& schema, const QString& clientCode,
                                      const QString& depot) {
    check_schema_name(schema);
    if (table_columns(connection, schema, QStringLiteral("strcdee")).isEmpty()) return 0;
    fill_conf_clients(connection, {clientCode});
    // The depot is bound twice, once to write and once to skip headers that already carry it, so
    // the result counts real changes. "is not" also selects headers whose depot is null.
    return connection.execute(QStringLiteral("update %1.strcdee set fac_dep = ? where %2 and fac_dep is not ?")
                                  .arg(schema, awaiting_of_clients_sql(QString())),
                              {depot, depot});
}

// A client holds units either because some name it or because some unnamed ones stand in its own
// depot. Unnamed units in a company depot are no client's, hence the exclusion.
bool UnitOwners::holdsUnitsOf(const QString& clientCode, const QString& ownDepot) const {
    return clients.contains(clientCode) || (!is_company_depot(ownDepot) && depots.contains(ownDepot.trimmed()));
}

// Reads a products database once and keeps its owners in memory, so that many clients can be
// tested with holdsUnitsOf without a query for each.
UnitOwners unit_owners(const db::Database& connection, const QString& schema) {
    UnitOwners owners;
    // The ownership rule is given the row's own clt_dep in place of a bound code, so one query
    // covers the clients together.
    connection.forEachRow(QStringLiteral("select distinct clt_dep from %1.strproduit where %2").arg(schema, owned_units_sql(
                              QString(), QStringLiteral("clt_dep"), QString())),
                          {}, [&](const QStringList&, const QVariantList& v) { owners.clients << v.value(0).toString(); });
    // The units of a client's depot that name no client: "num_dep in (num_dep)" holds for them.
    connection.forEachRow(
        QStringLiteral("select distinct trim(num_dep) from %1.strproduit where coalesce(trim(clt_dep), '') = '' and %2")
            .arg(schema, owned_units_sql(QString(), QStringLiteral("null"), QStringLiteral("num_dep"))),
        {}, [&](const QStringList&, const QVariantList& v) { owners.depots << v.value(0).toString(); });
    return owners;
}

// Opens the main confirmation file, attaches the zone files that exist and starts one transaction
// over them. Without the main file it returns before any of this, and move then does nothing.
ConfirmationsTransfer::ConfirmationsTransfer(const db::Database& mondrel, const QString& dataFolder) {
    const QString main = zone_confirmations_path(mondrel, dataFolder, kNoZone);
    if (main.isEmpty() || !QFileInfo::exists(main)) return;
    connection_ = db::Database::open(main, db::OpenMode::Shared);
    schemas_.insert(kNoZone, QStringLiteral("main"));
    names_.insert(kNoZone, QFileInfo(main).fileName());
    for (const QString& z : zone_codes(mondrel)) {
        const QString path = zone_confirmations_path(mondrel, dataFolder, z);
        // The name is recorded even when the file is absent, so that move can tell which file is
        // missing.
        names_.insert(z, QFileInfo(path).fileName());
        if (path.isEmpty() || !QFileInfo::exists(path)) continue;
        // Names follow the number already attached: kv_conf0, then kv_conf1. A zone whose file is
        // absent uses up no number.
        attached_.push_back(
            std::make_unique<db::Attached>(connection_, path, QStringLiteral("kv_conf%1").arg(attached_.size())));
        schemas_.insert(z, attached_.back()->name());
    }
    connection_.beginTrans();
    open_ = true;
    for (auto it = schemas_.begin(); it != schemas_.end(); ++it) {
        // Remembers per zone which clinics have something awaiting, so that move can dismiss a
        // client without running a query.
        QSet<QString>& clients = awaiting_[it.key()];
        connection_.forEachRow(QStringLiteral("select distinct coalesce(nullif(trim(fac_nclt), ''), trim(fac_clt)) from "
                                              "%1.strcdee where coalesce(fac_cpt, '') = 'N'")
                                   .arg(it.value()),
                               {}, [&](const QStringList&, const QVariantList& v) { clients << v.value(0).toString(); });
    }
}

ConfirmationsTransfer::~ConfirmationsTransfer() {
    // Anything not committed is undone here, including when an exception from move leaves the
    // scope. A failing rollback is swallowed because a destructor must not throw.
    if (!open_) return;
    try {
        connection_.rollback();
    } catch (...) {
    }
}

QString ConfirmationsTransfer::schemaOf(const QString& zone) const {
    // An empty result means the zone has no attached file; move treats that differently for the
    // source and for the destination.
    return schemas_.value(zone.isEmpty() ? kNoZone : zone);
}

QString ConfirmationsTransfer::fileName(const QString& zone) const {
    return names_.value(zone.isEmpty() ? kNoZone : zone);
}

// Moves the confirmations of several clients between two zones inside the open transaction;
// nothing is final until commit. An absent source file means nothing to move, while an absent
// destination is an error only if a confirmation is really waiting to go there.
ConfirmationMoveResult ConfirmationsTransfer::move(const QString& fromZone, const QString& toZone,
                                                   const QStringList& clientCodes) {
    const QString src = schemaOf(fromZone), dst = schemaOf(toZone);
    if (!open_ || src.isEmpty() || src == dst) return {};
    const QString from = fromZone.isEmpty() ? kNoZone : fromZone, to = toZone.isEmpty() ? kNoZone : toZone;
    QStringList holding;
    for (const QString& c : clientCodes)
        if (awaiting_.value(from).contains(c.trimmed())) holding << c.trimmed();
    if (holding.isEmpty()) return {};
    if (dst.isEmpty()) {
        // The remembered clients are checked against the table before refusing, so the error rests
        // on rows that exist at this moment.
        fill_conf_clients(connection_, holding);
        if (connection_.scalar(QStringLiteral("select count(*) from %1.strcdee where %2").arg(src, awaiting_of_clients_sql(QString())))
                .toInt() > 0)
            throw db::DbError(db::err::ItemNotFound, QStringLiteral("La base %1 est introuvable : les confirmations de pose "
                                                                    "non facturées ne peuvent pas la rejoindre.")
                                                         .arg(fileName(toZone)));
        return {};
    }
    const ConfirmationMoveResult moved = move_client_confirmations_in(connection_, src, dst, holding, fileName(toZone));
    // Keeps the memory in step with the rows: a client moved from zone A to B and then from B to C
    // in the same transaction is found in B the second time.
    for (const QString& c : holding) {
        awaiting_[from].remove(c);
        awaiting_[to].insert(c);
    }
    return moved;
}

void ConfirmationsTransfer::commit() {
    if (!open_) return;
    // Cleared before the commit, so the destructor will not roll back afterwards and a later move
    // returns an empty result.
    open_ = false;
    connection_.commitTrans();
}

// ---- the documents a live desk holds -------------------------------------------------------

namespace {

// Where a held document stands and what names the client whose move would take it: a
// confirmation in the confirmations file of the zone its record names, its clinic (the client
// whose depot it consumes, whose move takes it); a client document in its kind's file, its
// client. The supplier documents name no client.
struct HeldDocumentFile {
    // The last member is an SQL expression that yields the client's code, not the code itself;
    // clients_of_held places it directly in its query.
    QString path, table, client;
};

std::optional<HeldDocumentFile> held_document_file(const db::Database& mondrel, const QString& dataFolder,
                                                   const EntryInProgress& e) {
    // An entry without a kind is treated as an invoice.
    const QString kind = e.kind.trimmed().isEmpty() ? entry_kinds::invoice : e.kind.trimmed();
    if (kind == entry_kinds::placement) {
        // A placement record without a file mark means the main file; otherwise the mark is a zone
        // code, put in upper case before the path is looked up.
        const QString zone = e.docFile.trimmed().isEmpty() ? kNoZone : e.docFile.trimmed().toUpper();
        const QString path = zone_confirmations_path(mondrel, dataFolder, zone);
        if (path.isEmpty()) return std::nullopt;
        return HeldDocumentFile{path, QStringLiteral("strcdee"),
                                QStringLiteral("coalesce(nullif(trim(fac_nclt), ''), trim(fac_clt))")};
    }
    // The client documents, each kind in its own file; an invoice and a credit note share the
    // sales file, a consignment note and its credit its consignment tables.
    static const struct {
        const char* kinds;
        const char* file;
        const char* table;
    } files[] = {{"FAC AVO", "vente.mdb", "strface"}, {"CSG AVG", "vente.mdb", "strcsge"},
                 {"LIV", "bonliv.mdb", "strface"},    {"BTR", "bontrs.mdb", "strface"},
                 {"DEV", "devis.mdb", "strface"},     {"CDE", "commande.mdb", "strface"}};
    // The codes are split on spaces so that whole codes are compared, not fragments of the list. A
    // kind found in no row gives no file, and such an entry holds no client.
    for (const auto& f : files)
        if (QString::fromLatin1(f.kinds).split(QLatin1Char(' ')).contains(kind))
            return HeldDocumentFile{QDir(dataFolder).filePath(QString::fromLatin1(f.file)), QString::fromLatin1(f.table),
                                    QStringLiteral("trim(fac_clt)")};
    return std::nullopt;
}

// The clients the held document names in its file (none when the file or the document is not there).
QStringList clients_of_held(const db::Database& mondrel, const QString& dataFolder, const EntryInProgress& e) {
    // The document is sought by number alone, without its year. If two years used the number for
    // different clients, both are reported, and both are then considered held.
    const std::optional<HeldDocumentFile> f = held_document_file(mondrel, dataFolder, e);
    if (!f || !QFileInfo(f->path).isFile()) return {};
    // The master database is read through the connection already open; another file is opened
    // read-only for this query.
    const db::Database d = same_file(f->path, mondrel.path()) ? mondrel : db::Database::open(f->path, db::OpenMode::ReadOnly);
    if (table_columns(d, QStringLiteral("main"), f->table).isEmpty()) return {};
    QStringList clients;
    d.forEachRow(QStringLiteral("select distinct %1 from %2 where fac_no = ?").arg(f->client, f->table),
                 {e.number.trimmed()}, [&](const QStringList&, const QVariantList& v) {
                     if (!v.value(0).toString().isEmpty()) clients << v.value(0).toString();
                 });
    return clients;
}

// Why the move of a client is refused while a desk holds one of its documents.
QString held_client_refusal(const QString& heldText, const QString& clientCode) {
    return QStringLiteral("%1 : le dépôt et la zone du client %2 ne sont pas modifiés, rien n'a été déplacé.")
        .arg(heldText, clientCode.trimmed());
}

}  // namespace

// Takes a snapshot of the live entries whose documents name a client; later openings are not seen,
// which is why client_move_in builds a new one. An empty program folder leaves the snapshot empty,
// so no move is refused.
ClientDocumentsHeld::ClientDocumentsHeld(const QString& programFolder, const db::Database& mondrel,
                                         const QString& dataFolder) {
    if (programFolder.isEmpty()) return;
    // This process's own desks count too: a window of it may be typing the client's document
    // while its card or a run moves the client, and the move would take it from under that desk.
    for (const EntryInProgress& e : entries_in_progress(programFolder)) {
        if (!e.live) continue;
        const QStringList clients = clients_of_held(mondrel, dataFolder, e);
        // An entry whose document is not in its file, such as one not yet saved, names no client
        // and is dropped.
        if (!clients.isEmpty()) held_.emplace_back(clients, e);
    }
}

std::optional<EntryInProgress> ClientDocumentsHeld::of(const QString& clientCode) const {
    const QString code = clientCode.trimmed();
    // Returns the first matching entry, so a client held by two desks is reported with one of
    // them. The stored codes were trimmed by the query, hence the trimmed comparison.
    for (const auto& [clients, entry] : held_)
        if (clients.contains(code)) return entry;
    return std::nullopt;
}

QStringList ClientDocumentsHeld::clients() const {
    QStringList out;
    for (const auto& [clients, entry] : held_)
        for (const QString& c : clients)
            if (!out.contains(c)) out << c;
    return out;
}

QString ClientDocumentsHeld::text(const QString& clientCode) const {
    const std::optional<EntryInProgress> e = of(clientCode);
    return e ? entry_held_text(*e) : QString();
}

QString held_client_passed_over(const QString& clientCode, const QString& heldText) {
    QString why = heldText;
    // The held text is placed after a colon in the sentence below, so its first letter becomes
    // lower case; the test avoids indexing an empty string.
    if (!why.isEmpty()) why[0] = why[0].toLower();
    return QStringLiteral("le client %1 n'a pas été déplacé : %2").arg(clientCode.trimmed(), why);
}

// Gives the refusal as text, empty when the client is free, for callers that show a message;
// refuse_move_of_held_clients throws for the same situation.
QString held_client_move_refusal(const QString& programFolder, const db::Database& mondrel, const QString& dataFolder,
                                 const QString& clientCode) {
    const QString held = ClientDocumentsHeld(programFolder, mondrel, dataFolder).text(clientCode);
    return held.isEmpty() ? QString() : held_client_refusal(held, clientCode);
}

void refuse_move_of_held_clients(const QString& programFolder, const db::Database& mondrel, const QString& dataFolder,
                                 const QStringList& clientCodes) {
    // One snapshot serves the whole list of clients, and the first one held stops the run by
    // exception. It therefore has to be called before the first write.
    const ClientDocumentsHeld held(programFolder, mondrel, dataFolder);
    if (held.empty()) return;
    for (const QString& code : clientCodes)
        if (const std::optional<EntryInProgress> e = held.of(code))
            throw ClientDocumentHeldError(held_client_refusal(entry_held_text(*e), code), *e);
}

// ---- a client's move across files ----------------------------------------------------------

MoveFiles::MoveFiles(const db::Database& mondrel) : mondrel_(mondrel) {}

MoveFiles::~MoveFiles() {
    // Detached in the reverse order of their attachment.
    while (!attached_.empty()) attached_.pop_back();
}

void MoveFiles::add(const QString& path) {
    // The master is already the connection's "main" schema and needs no attaching. A file added
    // twice is kept once, as attaching it again would use up another of the limited places.
    if (path.isEmpty() || same_file(path, mondrel_.path())) return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (const QString& p : paths_)
        if (same_file(p, absolute)) return;
    // The absolute path is stored because schema looks the name up by that form.
    paths_ << absolute;
}

QStringList MoveFiles::missing() const {
    QStringList names;
    for (const QString& p : paths_)
        if (!QFileInfo(p).isFile()) names << QFileInfo(p).fileName();
    return names;
}

int MoveFiles::toAttach() const { return static_cast<int>(paths_.size()); }

// Counts the places left on the connection, including what others have attached to it: a limit of
// 10 with 3 attached leaves 7.
int MoveFiles::room() const { return mondrel_.attachLimit() - static_cast<int>(mondrel_.attachedNames().size()); }

// Both checks come before the first attachment, so a missing file or too many files leaves the
// connection unchanged. It must run after plan_client_move has added its files and before
// client_move_in asks for their names.
void MoveFiles::attach() {
    if (const QStringList absent = missing(); !absent.isEmpty())
        throw db::DbError(db::err::FileNotFound,
                          QStringLiteral("Base(s) introuvable(s) dans le dossier des données : %1 : rien n'a été déplacé.")
                              .arg(absent.join(QStringLiteral(", "))));
    // Only files not yet attached need a place. With 9 places free and 10 files to attach, the
    // message says 11 databases for a maximum of 10, the extra one on each side being the master.
    const int pending = toAttach() - static_cast<int>(schemas_.size());
    if (pending > room())
        throw db::DbError(db::err::InvalidArgument,
                          QStringLiteral("Le déplacement écrirait dans %1 bases à la fois, une seule transaction n'en "
                                         "tient que %2 : rien n'a été déplacé.")
                              .arg(toAttach() + 1)
                              .arg(room() + 1 + static_cast<int>(schemas_.size())));
    for (const QString& p : paths_) {
        // A second call attaches only the paths added since the first.
        if (schemas_.contains(p)) continue;
        const QString name = QStringLiteral("kv_mv%1").arg(attached_.size());
        attached_.push_back(std::make_unique<db::Attached>(mondrel_, p, name));
        schemas_.insert(p, name);
    }
}

QString MoveFiles::schema(const QString& path) const {
    // An empty answer means the path is empty or not attached; client_move_in turns it into an
    // error before any SQL is built with it.
    if (path.isEmpty()) return {};
    if (same_file(path, mondrel_.path())) return QStringLiteral("main");
    return schemas_.value(QFileInfo(path).absoluteFilePath());
}

bool ClientMove::zoneChanges() const {
    // An empty zone and the code for no zone are the same place, so going from one to the other is
    // not a change.
    const QString from = oldZone.isEmpty() ? kNoZone : oldZone, to = newZone.isEmpty() ? kNoZone : newZone;
    return from != to;
}

namespace {

// A client's confirmations awaiting invoicing, over a header's bare columns, the client bound.
const QString kAwaitingOfClient = QStringLiteral(
    "coalesce(fac_cpt, '') = 'N' and coalesce(nullif(trim(fac_nclt), ''), trim(fac_clt)) = ?");

// A count in a file of the data folder read apart (the master database through its connection);
// 0 when the file or its table is absent.
int count_in(const db::Database& mondrel, const QString& path, const QString& table, const QString& condition,
             const QVariantList& values) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return 0;
    const db::Database d = same_file(path, mondrel.path()) ? mondrel : db::Database::open(path, db::OpenMode::ReadOnly);
    if (table_columns(d, QStringLiteral("main"), table).isEmpty()) return 0;
    return d.scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, condition), values).toInt();
}

// Adds one placeholder after the filter's own values, for the new depot. The plan and the move
// both use this text, so the files chosen are those in which the update finds rows. "is not" also
// accepts a unit whose depot is null.
QString relabel_condition(const UnitFilter& stock) {
    return QStringLiteral("(%1) and num_dep is not ?").arg(stock.condition);
}

// Repeats the condition of name_client_on_left_units, so a file whose only concern is units to be
// named is still planned and attached.
QString left_condition(const UnitFilter& owned) {
    return QStringLiteral("(%1) and coalesce(trim(clt_dep), '') = '' and not (%2)").arg(owned.condition, in_stock_sql());
}

}  // namespace

// Works out what a move will touch without writing to a database. It fills the plan and adds to
// files only the databases that hold something to change, which keeps the number of attachments
// low. When the refusal is set, the move must not go on.
ClientMovePlan plan_client_move(MoveFiles& files, const db::Database& mondrel, const QString& dataFolder,
                                const ClientMove& move) {
    ClientMovePlan plan;
    plan.dataFolder = dataFolder;
    const QString code = move.client.trimmed();
    if (move.depotChanges() || move.zoneChanges()) {
        if (const std::optional<EntryInProgress> e = ClientDocumentsHeld(move.programFolder, mondrel, dataFolder).of(code)) {
            plan.refusal = held_client_refusal(entry_held_text(*e), code);
            plan.heldBy = e;
            return plan;
        }
    }
    if (move.depotChanges()) {
        // The client's units in stock wherever they stand take the new depot; those it leaves in
        // the old one (placed, delivered, sold) take its code. Only the files holding any are written.
        const UnitFilter stock = client_stock_filter(mondrel, code, {move.oldDepot});
        const UnitFilter owned = client_units_filter(mondrel, code, {move.oldDepot});
        // The main products file comes first, then those of the zones, each once: the client's
        // units may stand in another zone's file than its own.
        QStringList products{zone_database_path(mondrel, dataFolder, kNoZone)};
        for (const ZoneFile& f : zone_walk(mondrel, dataFolder).files)
            if (!products.contains(f.path)) products << f.path;
        for (const QString& path : products) {
            const int n = count_in(mondrel, path, QStringLiteral("strproduit"),
                                   QStringLiteral("(%1) or (%2)").arg(relabel_condition(stock), left_condition(owned)),
                                   stock.values + QVariantList{move.newDepot} + owned.values);
            if (n == 0) continue;
            plan.relabelled << path;
            files.add(path);
        }
        // Awaiting confirmations are looked for in the files of all zones, because their depot
        // must follow the card even where the client's zone does not change.
        for (const QString& path : confirmations_files(mondrel, dataFolder)) {
            if (count_in(mondrel, path, QStringLiteral("strcdee"), kAwaitingOfClient + QStringLiteral(" and fac_dep is not ?"),
                         {code, move.newDepot}) == 0)
                continue;
            plan.depotSet << path;
            files.add(path);
        }
    }
    if (!move.zoneChanges()) return plan;
    const QString from = move.oldZone.isEmpty() ? kNoZone : move.oldZone;
    const QString to = move.newZone.isEmpty() ? kNoZone : move.newZone;
    plan.unitsFrom = zone_database_path(mondrel, dataFolder, from);
    plan.unitsTo = zone_database_path(mondrel, dataFolder, to);
    plan.confirmationsFrom = zone_confirmations_path(mondrel, dataFolder, from);
    plan.confirmationsTo = zone_confirmations_path(mondrel, dataFolder, to);
    // When either zone names no file, or both lead to the same one, no rows change file and only
    // the depot part of the plan remains.
    if (plan.unitsFrom.isEmpty() || plan.unitsTo.isEmpty() || same_file(plan.unitsFrom, plan.unitsTo)) return plan;
    // After a relabel the client's units in stock carry the new depot, its sold ones the depot
    // they were sold from; those naming it go wherever they stand.
    plan.depots = QStringList{move.oldDepot};
    // Both depots are needed: this count runs while the stock still carries the old one, whereas
    // the move runs after the relabel, when it carries the new one.
    if (move.depotChanges()) plan.depots << move.newDepot;
    const UnitFilter units = client_units_filter(mondrel, code, plan.depots);
    // These two counts decide which steps client_move_in runs; what it reports comes from the rows
    // really moved.
    plan.units = count_in(mondrel, plan.unitsFrom, QStringLiteral("strproduit"), units.condition, units.values);
    plan.confirmations = count_in(mondrel, plan.confirmationsFrom, QStringLiteral("strcdee"), kAwaitingOfClient, {code});
    if (plan.units > 0) {
        // The destination is required only when there are units to receive, so a client without
        // units can change to a zone that has no products file yet.
        if (!QFileInfo(plan.unitsTo).isFile()) {
            plan.refusal = QStringLiteral("La base %1 est introuvable : les produits du client ne peuvent pas la rejoindre, "
                                          "aucun produit ni aucune confirmation n'a été déplacé.")
                               .arg(QFileInfo(plan.unitsTo).fileName());
            return plan;
        }
        files.add(plan.unitsFrom);
        files.add(plan.unitsTo);
    }
    if (plan.confirmations > 0) {
        // The same holds for confirmations, checked separately: a client may have units and no
        // confirmation, or the reverse.
        if (plan.confirmationsTo.isEmpty() || !QFileInfo(plan.confirmationsTo).isFile()) {
            plan.refusal = QStringLiteral("La base %1 est introuvable : les confirmations du client ne peuvent pas la "
                                          "rejoindre, aucun produit ni aucune confirmation n'a été déplacé.")
                               .arg(QFileInfo(plan.confirmationsTo).fileName());
            return plan;
        }
        files.add(plan.confirmationsFrom);
        files.add(plan.confirmationsTo);
    }
    return plan;
}

// Carries out a plan that has no refusal, once files.attach has run. It begins and commits no
// transaction, so the caller must hold one over the attached databases for an error to undo the
// steps already written. Depots are changed first and rows change file afterwards, so they arrive
// with their new depot.
ClientMoveResult client_move_in(const MoveFiles& files, const db::Database& mondrel, const ClientMovePlan& plan,
                                const ClientMove& move) {
    ClientMoveResult result;
    const QString code = move.client.trimmed();
    // A desk may have opened one of the client's documents since the plan: asked again here,
    // before the first write.
    if (move.depotChanges() || move.zoneChanges())
        refuse_move_of_held_clients(move.programFolder, mondrel, plan.dataFolder, {code});
    // Stops with a clear error instead of building a statement on an empty schema name.
    const auto schema = [&](const QString& path) {
        const QString s = files.schema(path);
        if (s.isEmpty())
            throw db::DbError(db::err::InvalidArgument,
                              QStringLiteral("La base %1 n'est pas attachée : rien n'a été déplacé.").arg(QFileInfo(path).fileName()));
        return s;
    };
    if (move.depotChanges()) {
        const UnitFilter stock = client_stock_filter(mondrel, code, {move.oldDepot});
        const UnitFilter owned = client_units_filter(mondrel, code, {move.oldDepot});
        for (const QString& path : plan.relabelled) {
            const QString s = schema(path);
            result.relabelled += mondrel.execute(
                QStringLiteral("update %1.strproduit set num_dep = ? where %2").arg(s, relabel_condition(stock)),
                QVariantList{move.newDepot} + stock.values + QVariantList{move.newDepot});
            // Runs on the units that stay in the old depot because they are out of stock; the
            // relabelled ones are excluded by their state.
            name_client_on_left_units(mondrel, s, code, owned);
        }
        // Done before the confirmations change file, while they are still in the files the plan
        // listed.
        for (const QString& path : plan.depotSet) set_client_confirmations_depot_in(mondrel, schema(path), code, move.newDepot);
    }
    if (plan.units > 0)
        result.units = move_units_in(mondrel, schema(plan.unitsFrom), schema(plan.unitsTo),
                                     client_units_filter(mondrel, code, plan.depots), QFileInfo(plan.unitsTo).fileName())
                           .moved;
    if (plan.confirmations > 0) {
        // Throws when the destination already holds one of the numbers; the units moved just above
        // then depend on the caller's rollback to return.
        const ConfirmationMoveResult c = move_client_confirmations_in(mondrel, schema(plan.confirmationsFrom),
                                                                      schema(plan.confirmationsTo), {code},
                                                                      QFileInfo(plan.confirmationsTo).fileName());
        result.confirmations = c.moved;
        result.numbers = c.numbers;
    }
    return result;
}

}  // namespace kv::data
