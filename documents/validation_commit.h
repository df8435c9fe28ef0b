#pragma once
// The commit of a client document, as plain functions over the databases: the rewrite of a
// stored document's header with what its changes carry into the lines and units (the VAT
// codes of the lines when the client's tax territory changed, the date and patient into the
// units of the document, the planned delivery date into the lines of a client order), the
// moves of a depot's units to the product database of its zone at the final commit, and the
// edition a committed document is printed with.
//
// A rewrite is one transaction over every file it touches: the kind's database is the
// connection, the company database and the zone databases are attached to it, so that a
// failure anywhere leaves every file as it was.

#include "documents/facges_header_rules.h"
#include "documents/line_units.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kv::documents {

// ---- Zone moves ---------------------------------------------------------------------------

// What decides the moves of the final commit.
struct ZoneMoveInput {
    QString kind;                   // typ_doc
    QString droitZone;              // "O": the company works by commercial zone
    QString zoneDepart;             // x_clt_zone_depart
    QString zoneArrivee;            // x_clt_zone_arrivee
    QString depot;                  // txtdep
};
// One move: every unit of the depot from one product database to another. A zone "000" is
// the company database.
struct ZoneMove {
    QString fromZone, toZone, depot;
};
// The moves of the final commit, in their order: none for a proforma, without the zone right
// or with both zones "000"; A1 then A2 when both zones are the same zone (its own database,
// the zone the condition tests); B when they differ. A move between one file and itself is
// left out.
std::vector<ZoneMove> plan_zone_moves(const ZoneMoveInput& in);

// The product database of a zone: "mondrel.mdb" for "000" (or an empty zone), else the zone's
// own database. A zone that is not a code of the zone list, or whose database is missing, is
// refused with a French message (std::runtime_error).
QString zone_product_path(const db::Database& mondrel, const QString& dataFolder, const QString& zone);

// ---- Rewrite ------------------------------------------------------------------------------

struct RewriteInput {
    HeaderValues v;
    HeaderWrite w;
    // The header as last loaded into the window.
    QString anc_exp, anc_datfac, anc_pat, anc_datliv;
    // Where the units of the document are (the line entry's rule).
    UnitScope scope;
    QString dataFolder;
    // The final commit (footer shown, or a transfer note's footer): the zone moves run too.
    bool final = false;
    ZoneMoveInput zones;
};
struct RewriteResult {
    int linesRetaxed = 0;   // lines whose VAT code was rewritten
    int unitsRestamped = 0; // units given the new date and patient
    int linesDated = 0;     // client-order lines given the planned delivery date
    int unitsMoved = 0;     // units moved between product databases
};
// Rewrites the header row and carries its changes, in one transaction over the kind's
// database, the company database and the zone databases. Nothing is written when anything
// fails (the exception goes on).
RewriteResult rewrite_document(const db::Database& kindDb, const db::Database& mondrel, const RewriteInput& in);

// The early-payment discount a new document of the client starts with, when the company gives
// one by itself ("VELDRIN", client "000086": 2); empty otherwise.
QString creation_discount(const QString& companyName, const QString& client);

// ---- Print hand-off -----------------------------------------------------------------------

// Whether the commit asks "Edition Code Barre? " (delivery notes and invoices, but company CH).
bool commit_asks_barcode(const QString& kind, const QString& companyCode);
// The edition the committed document is printed with.
QString commit_edition(const QString& kind, const QString& companyCode, const QString& companyName, bool barcode);

}  // namespace kv::documents
