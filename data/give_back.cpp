/*
 * Returns the units a document line held to the depot and product file of whoever owns them now.
 * plan() does the reading on connections it opens itself: it finds the units of each part,
 * compares their number with the expected one and picks a destination for each, or stops with a
 * refusal text. give_back() then attaches the files concerned to the caller's connection, opens
 * one transaction, reads owners and counts again, and only then rewrites the rows and moves those
 * whose file changes. give_back_depots() stops after the plan and lists the depots it chose. Paths
 * are made absolute throughout, because they are compared as text and serve as keys to the
 * attached schemas.
 */
#include "data/give_back.h"

#include "data/zone_files.h"

#include <QFileInfo>
#include <map>
#include <memory>
#include <optional>

namespace kv::data {
namespace {

// A refusal found inside the transaction: rolled back, then told.
struct Refused {
    QString text;
};

QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

QString file_name(const QString& path) {
    return QFileInfo(path).fileName();
}

// What decides where a client's units go. The plan keeps one per client it looked up, and the
// transaction compares it with a fresh reading; two clients without a row compare equal, as both
// hold the defaults.
struct ClientNow {
    bool found = false;
    QString depot, zone;
    bool operator==(const ClientNow& o) const { return found == o.found && depot == o.depot && zone == o.zone; }
};

// Reads the row with the lowest rowid when a code occurs more than once, so that both readings of
// a client look at the same row. Nulls and blanks come back as empty strings.
ClientNow client_now(const db::Database& d, const QString& schema, const QString& code) {
    ClientNow c;
    db::Recordset rs = d.openRecordset(
        QStringLiteral("select coalesce(trim(clt_dep), ''), coalesce(trim(clt_zone), '') from %1.strclient where "
                       "clt_cod = ? order by rowid limit 1")
            .arg(schema),
        {code});
    if (rs.eof()) return c;
    c.found = true;
    c.depot = rs.value(0).toString();
    c.zone = rs.value(1).toString();
    // An empty zone is replaced only for a client that has a row; one without a row keeps zone
    // empty and found false.
    if (c.zone.isEmpty()) c.zone = kNoZone;
    return c;
}

// The one client whose own depot it is (none when no client or several hold it).
QString own_client_of(const db::Database& d, const QString& schema, const QString& depot) {
    // A company depot has no own client, even if some client rows carry its code.
    if (is_company_depot(depot)) return {};
    QStringList codes;
    // Two rows are enough to tell one holder from several. If C1 and C2 both have depot 102, two
    // codes come back and the answer is empty, as it is when there are none.
    for (db::Recordset rs = d.openRecordset(
             QStringLiteral("select clt_cod from %1.strclient where trim(clt_dep) = ? order by rowid limit 2").arg(schema),
             {depot});
         !rs.eof(); rs.moveNext())
        codes << rs.value(0).toString();
    return codes.size() == 1 ? codes.first() : QString();
}

// A unit as the plan saw it. The row is a rowid, so it means something only together with the path
// of its file; client is the unit's clt_dep, empty when it names nobody.
struct Found {
    qint64 row = 0;
    QString year, number, depot, client, state;
    QString path;  // absolute path of the file it stands in
};

// Where one unit goes. An empty owner means the main database and an emptied clt_dep; the path is
// absolute so that it can be compared with Found::path.
struct Destination {
    QString path, depot, owner;
};

// A blank condition becomes "0", which matches no row: a part without a filter finds nothing
// instead of breaking the statement's parentheses.
QString filter_sql(const UnitFilter& f) {
    return f.condition.trimmed().isEmpty() ? QStringLiteral("0") : f.condition;
}

// Serves both readings: the plan passes "main" on a file's own connection, the transaction passes
// the schema the file is attached under. The condition goes into the SQL text while its values are
// bound.
std::vector<Found> units_in(const db::Database& d, const QString& schema, const QString& path, const UnitFilter& f) {
    std::vector<Found> out;
    for (db::Recordset rs = d.openRecordset(
             QStringLiteral("select rowid, coalesce(pro_ann, ''), coalesce(imm_art, ''), coalesce(trim(num_dep), ''), "
                            "coalesce(trim(clt_dep), ''), coalesce(tes_vte, '') from %1.strproduit where (%2) "
                            "order by imm_art, rowid")
                 .arg(schema, filter_sql(f)),
             f.values);
         !rs.eof(); rs.moveNext()) {
        Found u;
        u.row = rs.value(0).toLongLong();
        u.year = rs.value(1).toString();
        u.number = rs.value(2).toString();
        u.depot = rs.value(3).toString();
        u.client = rs.value(4).toString();
        u.state = rs.value(5).toString();
        u.path = path;
        out.push_back(u);
    }
    return out;
}

// Where a unit stands now, said for a refusal: "dépôt 102, état N, produit_TIR.mdb".
QString where_is(const std::vector<ProductFile>& files, const QString& number) {
    // The first file holding the number answers, in the order product_files() gave them, the
    // archive included. The document number is added only when num_vte is not blank.
    for (const ProductFile& f : files) {
        db::Database d = db::Database::open(f.path);
        db::Recordset rs = d.openRecordset(
            QStringLiteral("select coalesce(trim(num_dep), ''), coalesce(tes_vte, ''), coalesce(num_vte, '') from "
                           "strproduit where imm_art = ? order by rowid limit 1"),
            {number});
        if (rs.eof()) continue;
        return QStringLiteral("il est maintenant au dépôt %1, état %2%3, dans %4")
            .arg(rs.value(0).toString(), rs.value(1).toString(),
                 rs.value(2).toString().trimmed().isEmpty() ? QString()
                                                            : QStringLiteral(" (document %1)").arg(rs.value(2).toString().trimmed()),
                 f.name());
    }
    return QStringLiteral("il n'est plus dans aucune base de produits");
}

// With the label "la ligne 003" the text starts "Suppression impossible (la ligne 003) : ";
// without a label the parentheses are left out.
QString refusal_start(const GiveBackPart& p) {
    return p.label.isEmpty() ? QStringLiteral("Suppression impossible : ")
                             : QStringLiteral("Suppression impossible (%1) : ").arg(p.label);
}

}  // namespace

// The company depot test comes first, so a client named on the unit does not count there. A named
// client without a row in strclient is passed over, and the sole holder of the depot is tried
// instead.
QString depot_owner(const db::Database& clients, const QString& schema, const QString& depot, const QString& unitClient) {
    if (is_company_depot(depot.trimmed())) return {};
    if (!unitClient.trimmed().isEmpty() && client_now(clients, schema, unitClient.trimmed()).found) return unitClient.trimmed();
    return own_client_of(clients, schema, depot.trimmed());
}

namespace {

// Where each part's units stand now and where each goes, read outside any transaction; the
// refusal instead when a part's units are not all found or an owner's file is absent.
struct Plan {
    QString refusal;
    // found[i][k] and to[i][k] speak of the same unit, the k-th of part i. After a refusal both
    // may be partly filled, so the refusal has to be tested before they are used.
    std::vector<std::vector<Found>> found;
    std::vector<std::vector<Destination>> to;
    std::map<QString, ClientNow> owners;  // client -> its row as planned
};

Plan plan(const GiveBackRequest& request) {
    Plan result;
    const QString mondrelPath = absolute(request.mondrelPath);
    db::Database mondrel = db::Database::open(request.mondrelPath);
    std::vector<ProductFile> files = product_files(mondrel, request.dataFolder);
    std::vector<ProductFile> live;  // the archive's units are never given back
    for (const ProductFile& f : files)
        if (f.place != QStringLiteral("HIS")) live.push_back(f);

    // Where each part's units stand now, read before the files are attached.
    std::vector<std::vector<Found>>& found = result.found;
    found.resize(request.parts.size());
    for (size_t i = 0; i < request.parts.size(); ++i) {
        const GiveBackPart& part = request.parts[i];
        for (const ProductFile& f : live) {
            const QString path = absolute(f.path);
            // The main database is already open and is used again; the other files are opened for
            // this one reading.
            const db::Database d = path == mondrelPath ? mondrel : db::Database::open(f.path);
            const std::vector<Found> here = units_in(d, QStringLiteral("main"), path, part.units);
            found[i].insert(found[i].end(), here.begin(), here.end());
        }
        const int count = static_cast<int>(found[i].size());
        // The number must match exactly: for 3 expected, both 2 and 4 refuse. The steps below only
        // look for the most precise reason to give, and the first part that fails ends the plan.
        if (count == part.expected) continue;
        QStringList why;
        QStringList seen;
        for (const Found& u : found[i]) seen << u.number;
        for (const QString& n : part.known)
            if (!seen.contains(n)) why << QStringLiteral("le produit %1 n'est plus où la ligne l'a mis : %2").arg(n, where_is(files, n));
        // A unit of the line that an archive run took is named with where it went.
        for (const ProductFile& f : files) {
            // The archive is searched only while no reason has been found, so the units named come
            // from the first archive file that holds some.
            if (f.place != QStringLiteral("HIS") || !why.isEmpty()) continue;
            db::Database d = db::Database::open(f.path);
            for (const Found& u : units_in(d, QStringLiteral("main"), absolute(f.path), part.units))
                why << QStringLiteral("le produit %1 est dans l'archive %2").arg(u.number, f.name());
        }
        // Last resort, when no unit could be named: the counts are told, with the numbers of the
        // units that were found.
        if (why.isEmpty())
            why << (count < part.expected
                        ? QStringLiteral("la ligne porte %1 produit(s), %2 seulement sont encore à leur place%3 ; les autres "
                                         "ont été déplacés ou repris sur un autre document")
                              .arg(part.expected)
                              .arg(count)
                              .arg(seen.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(seen.join(QStringLiteral(", "))))
                        : QStringLiteral("la ligne porte %1 produit(s), %2 lui sont rattachés (%3)")
                              .arg(part.expected)
                              .arg(count)
                              .arg(seen.join(QStringLiteral(", "))));
        result.refusal = refusal_start(part) + why.join(QStringLiteral(" ; ")) + QStringLiteral(". Rien n'est modifié.");
        return result;
    }

    // Whose each unit is now, and where it goes.
    std::map<QString, ClientNow>& owners = result.owners;
    // Reads each client once and keeps the answer, including "no row", so the transaction can
    // check every client the plan relied on. The reference returned stays valid when more are
    // added, since a std::map does not move its elements.
    const auto owner_row = [&](const QString& code) -> const ClientNow& {
        auto it = owners.find(code);
        if (it == owners.end()) it = owners.emplace(code, client_now(mondrel, QStringLiteral("main"), code)).first;
        return it->second;
    };
    std::vector<std::vector<Destination>>& to = result.to;
    to.resize(request.parts.size());
    for (size_t i = 0; i < request.parts.size(); ++i) {
        const GiveBackPart& part = request.parts[i];
        for (const Found& u : found[i]) {
            // The depot the unit left, by order of trust: the one the document records, then the
            // part's default for a unit naming no client, then where it stands. With departure
            // empty and unstamped "000", a unit without clt_dep left "000", while one naming a
            // client left its own num_dep.
            const QString left = !part.departure.trimmed().isEmpty() ? part.departure.trimmed()
                                 : (u.client.isEmpty() && !part.unstamped.isEmpty()) ? part.unstamped
                                                                                     : u.depot;
            Destination d;
            QString owner;
            if (!is_company_depot(left)) {
                // The client stamped on the unit comes before the holder of the depot, provided it
                // still has a row.
                if (!u.client.isEmpty() && owner_row(u.client).found) owner = u.client;
                else owner = own_client_of(mondrel, QStringLiteral("main"), left);
            }
            if (owner.isEmpty()) {
                d.path = mondrelPath;
                d.depot = left;
            } else {
                const ClientNow& c = owner_row(owner);
                const QString path = zone_database_path(mondrel, request.dataFolder, c.zone);
                // An absent zone file refuses here, while nothing has been attached or written.
                if (path.isEmpty() || !QFileInfo::exists(path)) {
                    result.refusal = refusal_start(part) +
                                     QStringLiteral("le produit %1 est au client %2, dont la base de la zone %3 est "
                                                    "absente. Rien n'est modifié.")
                                         .arg(u.number, owner, c.zone);
                    return result;
                }
                d.path = absolute(path);
                // The client's present depot wins over the one the unit left: if the client went
                // from 102 to 115 meanwhile, the unit goes to 115. When the client's depot is a
                // company one, the depot left is kept.
                d.depot = is_company_depot(c.depot) ? left : c.depot;
                d.owner = owner;
            }
            to[i].push_back(d);
        }
    }
    return result;
}

}  // namespace

// Each depot is listed once, in the order met. The answer holds for the moment of reading only, as
// give_back() makes its own plan again.
QStringList give_back_depots(const GiveBackRequest& request) {
    const Plan p = plan(request);
    QStringList depots;
    if (!p.refusal.isEmpty()) return depots;
    for (const auto& part : p.to)
        for (const Destination& d : part)
            if (!depots.contains(d.depot)) depots << d.depot;
    return depots;
}

GiveBackResult give_back(const db::Database& connection, const GiveBackRequest& request,
                         const std::function<void()>& alongside) {
    GiveBackResult result;
    const QString mondrelPath = absolute(request.mondrelPath);
    Plan planned = plan(request);
    if (!planned.refusal.isEmpty()) {
        result.refusal = planned.refusal;
        return result;
    }
    const std::vector<std::vector<Found>>& found = planned.found;
    const std::vector<std::vector<Destination>>& to = planned.to;
    const std::map<QString, ClientNow>& owners = planned.owners;

    // Every file the transaction reads or writes, attached before it begins.
    QHash<QString, QString> schemas;
    // The caller's files are entered first, under absolute paths, so that schema_of() finds them
    // and does not attach them a second time.
    for (auto it = request.attached.begin(); it != request.attached.end(); ++it) schemas.insert(absolute(it.key()), it.value());
    // Held until the function returns, so the attachments outlast the transaction that uses them.
    std::vector<std::unique_ptr<db::Attached>> attached;
    // Gives the schema of a file, attaching it at the first request. New names follow the number
    // attached so far: kv_gb_0, then kv_gb_1.
    const auto schema_of = [&](const QString& path) {
        auto it = schemas.find(path);
        if (it != schemas.end()) return it.value();
        const QString name = QStringLiteral("kv_gb_%1").arg(attached.size());
        attached.push_back(std::make_unique<db::Attached>(connection, path, name));
        schemas.insert(path, name);
        return name;
    };
    const QString clients = schema_of(mondrelPath);
    for (size_t i = 0; i < request.parts.size(); ++i)
        for (size_t k = 0; k < found[i].size(); ++k) {
            // Source and destination are both registered here, so the plain lookups in schemas
            // made during the transaction find a name for every unit.
            schema_of(found[i][k].path);
            schema_of(to[i][k].path);
        }

    try {
        db::in_transaction(connection, [&] {
            // What another desk changed since the look-up refuses: an owner's depot or zone, or
            // a unit of a line taken elsewhere.
            for (const auto& [code, planned] : owners)
                if (!(client_now(connection, clients, code) == planned))
                    throw Refused{QStringLiteral("Suppression impossible : le dépôt ou la zone du client %1 vient de "
                                                 "changer. Rien n'est modifié, recommencez la suppression.")
                                      .arg(code)};
            // All parts are counted again before the first update. The fields a part sets may be
            // the very marks its filter looks for, so a count made after writing could miss rows
            // already given back.
            for (size_t i = 0; i < request.parts.size(); ++i) {
                const GiveBackPart& part = request.parts[i];
                // Units found per file: a part with two units in one file and one in another must
                // give 2 and 1 again.
                QHash<QString, int> perFile;
                for (const Found& u : found[i]) ++perFile[u.path];
                for (auto it = perFile.begin(); it != perFile.end(); ++it) {
                    const std::vector<Found> now = units_in(connection, schemas.value(it.key()), it.key(), part.units);
                    if (static_cast<int>(now.size()) != it.value())
                        throw Refused{refusal_start(part) +
                                      QStringLiteral("les produits de la ligne viennent de changer de place. Rien n'est "
                                                     "modifié, recommencez la suppression.")};
                }
            }
            for (size_t i = 0; i < request.parts.size(); ++i) {
                const GiveBackPart& part = request.parts[i];
                for (size_t k = 0; k < found[i].size(); ++k) {
                    const Found& u = found[i][k];
                    const Destination& d = to[i][k];
                    const QString from = schemas.value(u.path);
                    // Placeholders are bound by position, so each assignment and its value are
                    // added together, and the rowid of the where clause comes last.
                    QStringList assignments = {QStringLiteral("num_dep = ?"), QStringLiteral("clt_dep = ?")};
                    QVariantList values = {d.depot, d.owner};
                    for (const auto& [field, value] : part.set) {
                        // A column name cannot be bound as a value and goes into the SQL text
                        // itself, hence the check before it is used.
                        check_schema_name(field);
                        assignments << field + QStringLiteral(" = ?");
                        values << value;
                    }
                    for (const auto& [field, value] : part.setWhereEmpty) {
                        check_schema_name(field);
                        // The field name fills all three places while the value is bound once. A
                        // null or '' takes the new value; a field already holding a date keeps it.
                        assignments << QStringLiteral("%1 = case when coalesce(%1, '') = '' then ? else %1 end").arg(field);
                        values << value;
                    }
                    values << u.row;
                    // The row is rewritten where it stands, before any move, because the planned
                    // rowid belongs to the source file.
                    connection.execute(QStringLiteral("update %1.strproduit set %2 where rowid = ?")
                                           .arg(from, assignments.join(QStringLiteral(", "))),
                                       values);
                    GiveBackUnit g{u.year, u.number, file_name(u.path), file_name(d.path), d.depot, d.owner};
                    if (d.path != u.path) {
                        // Chosen by rowid and not by the part's filter, whose marks the update
                        // above may just have emptied.
                        const UnitMoveResult moved = move_units_in(connection, from, schemas.value(d.path),
                                                                   UnitSelection{{QStringLiteral("rowid"), u.row}},
                                                                   file_name(d.path));
                        // Anything but one row moved is thrown as a DbError, which the catch below
                        // does not take: it reaches the caller as an error and not as a refusal
                        // text.
                        if (moved.moved != 1)
                            throw db::DbError(db::err::Generic,
                                              QStringLiteral("Le retour du produit %1 dans %2 a été annulé.")
                                                  .arg(u.number, file_name(d.path)));
                        ++result.moved;
                    }
                    ++result.given;
                    result.units.push_back(g);
                }
            }
            // Runs last, once every unit is written. The caller's writes belong to the same
            // transaction only if they go through this same connection.
            if (alongside) alongside();
        });
    } catch (const Refused& r) {
        // Refused comes only from the checks made before the first write; starting from a blank
        // result keeps a refusal free of counts and units.
        result = GiveBackResult{};
        result.refusal = r.text;
    }
    return result;
}

}  // namespace kv::data
