#pragma once
// The client file without its window: the record's fields, the code mask, the next code, the
// write paths (add, modify, soft and hard deletion) and the selection query. The client
// window calls these; the demo company is filled through the same functions.

#include "data/loaded_card.h"
#include "platform/db/db.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kv::data {
struct InstallationPaths;
}

namespace kv::master {

// The demo company's clients (clinics and hospitals, their zones, depots and zone databases),
// written through the functions below; clients already there are left alone.
void fill_demo_clients(const data::InstallationPaths& paths);

// The 42 fields of strclient in the order the card writes them.
const QStringList& client_fields();

// One client row: field name -> value. A field left out is written as an empty text.
using ClientRow = QMap<QString, QString>;

// The soft-deletion mark of clt_resp.
inline const QString kDeletedMark = QStringLiteral("FICHE SUPPRIMEE");

// A code through the mask "000000": a whole number becomes six digits with leading zeros
// ("12" -> "000012"); any other text is kept as typed.
QString mask_code(const QString& code);

// The code proposed for a new client: the last code in text order plus one ("000001" for an
// empty file). Company "ZK" walks back to the last code that reads as a number ("000000"
// when none does); for the other companies a last code that is not a number raises DbError 13.
QString propose_client_code(const db::Database& mondrel, const QString& companyCode);

bool client_exists(const db::Database& mondrel, const QString& code);

// Writes every field of the row (a missing one as ""), clt_cod and clt_cpt through the mask.
// add_client refuses an existing code with DbError DuplicateKey; update_client changes the
// row of that code and raises NoCurrentRecord when there is none.
// With the card as it was loaded (client_card), update_client first checks in its transaction
// that the stored row is still that one: CardChanged when another desk changed or removed it
// meanwhile, and nothing is written.
void add_client(const db::Database& mondrel, const ClientRow& row);
void update_client(const db::Database& mondrel, const ClientRow& row, const data::LoadedCard* loaded = nullptr);

// The client card as a desk shows it: every field of the row the recordset is on.
data::LoadedCard client_card(const db::Recordset& row);

// Deletion kept for the accounts: clt_resp "FICHE SUPPRIMEE", clt_fac "N", nothing else.
// Returns the number of rows marked.
int soft_delete_client(const db::Database& mondrel, const QString& code);
int delete_client(const db::Database& mondrel, const QString& code);

// ---- Selection -----------------------------------------------------------------------------

// The criteria as the selection frame holds them: the texts of its boxes and lists.
struct ClientCriteria {
    QString codeFromBox, codeFromList;  // selcodd, Combo10
    QString codeToBox, codeToList;      // selcodf, Combo11
    QString family, depot, representative, discount, zone;  // Combo30 .. Combo70
    QString name;                       // selnom, already trimmed
    bool byCode = false;                // Option3(0) "Code"; else by name
    QString companyCode;                // cod_ste
    QString zoneProfile;                // zone_profil ("X": all zones)
};

struct ClientQuery {
    QString filter;       // "select * from strclient where ..." without the order
    QVariantList params;  // bound in the order of the placeholders
    QString order;        // " order by clt_cod" or " order by clt_nom"
    QString ordered() const { return filter + order; }
};

// The code part of a selection list text: before the first "#", trailing spaces dropped; a
// text without "#" is taken whole.
QString selection_code_part(const QString& text);

ClientQuery build_client_selection(const ClientCriteria& c);

// The field of a grid column of the client list (the sort on a header click), from the fixed
// column list; empty for an unknown column.
QString client_column_field(int column);

}  // namespace kv::master
