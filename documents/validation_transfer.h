#pragma once
// The take-overs of a transfer note by a new transfer note, as plain functions: the depot
// transfer (the tracked lines of the replaced note copied with the units still on them,
// re-assigned to the new client's depot, and the depot's units moved to the window's zone
// database) and the take-over of an old note unit by unit (one line per unit). Each is one
// transaction over the transfer-note database and the product databases it touches; the
// messages are returned to be shown once everything is written.

#include "platform/db/db.h"

#include <QString>
#include <QStringList>

namespace kv::documents {

// The new note in the window.
struct NewTransferNote {
    QString number;     // Txtno
    QString date;       // Mskfdat
    QString client;     // Txtcde
    QString clientName; // Txtnom
    QString depot;      // txtdep
    QString patient;    // txtpat
};

struct DepotTransferInput {
    NewTransferNote note;
    QString oldNumber;           // txtno_bl_trs
    QString companyName;         // nom_ste (TAMBRIX orders its units by expiry)
    QString dataFolder;          // chemin_data
    QString droitZone, zoneProfil;
    bool clientDepotOption = false;  // Option1(1) "Seulement sur  le depot client  N°"
    QString zoneDepart;          // x_clt_zone_depart
    QString zone;                // x_clt_zone
};
struct TransferResult {
    QStringList messages;        // in their order
    int linesWritten = 0;
    int unitsAssigned = 0;
    int unitsMoved = 0;
};
// The depot transfer of the replaced note into the new one (the transfer-note database is the
// connection).
TransferResult take_over_transfer_lines(const db::Database& transferDb, const db::Database& mondrel,
                                        const DepotTransferInput& in);

// The units still on an old transfer note (state "N", its number in num_vte and nbl_dep), in
// the company database, in stored order.
int old_note_units(const db::Database& mondrel, const QString& oldNumber, QString* firstDepot = nullptr);

// The take-over of the old note unit by unit into the new note: lines "003", "006", ... The
// units are read again at the commit, so that a second commit of the note finds none and adds
// no line twice.
TransferResult take_over_transfer_units(const db::Database& transferDb, const db::Database& mondrel,
                                        const NewTransferNote& note, const QString& oldNumber);

}  // namespace kv::documents
