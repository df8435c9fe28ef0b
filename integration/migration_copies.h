#pragma once
// What the zone product move and the client migration share: the record copies (the fields of
// a unit and of a client carried from one database into another), the check that a run may
// rewrite the open company's data, and where the migration's exchange database lies.

#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QList>
#include <QPair>

namespace kv::integration {

// The unit copy of the migration: the 63 fields of a strproduit row, in their order.
const QStringList& migration_unit_fields();

// The client copy: the 42 fields of a strclient row in their order; clt_cod, clt_cpt, clt_dep
// and clt_zone are given by the phase, the others copied with Null read as the empty text.
const QStringList& migration_client_fields();

// The four fields of the client copy that the phase sets.
struct ClientSetFields {
    QString code, account, depot, zone;
};

// Adds to destinationSchema.strclient the copy of the row `sourceRowid` of
// sourceSchema.strclient (schemas of one connection), inside the caller's transaction.
void copy_client_in(const db::Database& connection, const QString& sourceSchema, qint64 sourceRowid,
                    const QString& destinationSchema, const ClientSetFields& set);

// Who runs a rewrite of the company's data, and on which company.
struct MigrationContext {
    QString dataFolder;     // the company data folder, ending with "/"
    QString programFolder;  // the installation's folder (its settings)
    QString companyName;    // nom_ste of the open company
    QString profile;        // the signed-in user's profile
};

// The company name recorded in the main database (strspecif), empty when none.
QString recorded_company(const db::Database& mondrel);

// Why the run may not go ahead, empty when it may: the user's profile must be an administrator
// profile, and the main database of the data folder must be that of the open company, which
// must be `expectedCompany` when one is given.
QString run_refusal(const db::Database& mondrel, const MigrationContext& context, const QString& expectedCompany = {});

// The refusal texts.
namespace msg {
inline const QString NoRight = QStringLiteral("vous n'avez d'habilitation pour ce choix...");
}

// The migration's exchange database: the setting "migration/base_echange" of the installation
// when it names a file, otherwise "HGX/tri.mdb" inside the company data folder.
QString exchange_database_path(const MigrationContext& context);

// "000000" and "000": a value made of digits padded with zeros on the left to the width (a
// longer number keeps its digits); any other value, the empty text included, unchanged.
QString format_digits(const QString& value, int width);

}  // namespace kv::integration
