#pragma once
// The conformity of a unit: its state fab_con, the cause fab_cau, and the history table
// strconform. The product window opens the history and the causes of retouched units, and
// leaves both fields of a unit as stored: no operation of the card changes them.

#include "platform/db/db.h"

#include <QString>

namespace kv::products {

struct ConformityState {
    QString code;        // fab_con: "O", "X", "Y" or "Z"
    QString caption;     // "Produit Conforme", ...
    QString label;       // conf_lib of the history: "Conforme", ...
    QString causeList;   // cod_par of the causes in strparam, empty when the state has none
};

// The state of a code; nothing (empty code) for an unknown one.
ConformityState conformity_state(const QString& code);

// The recordsets the window keeps for the conformity: the whole history and the causes of
// retouched units. A database without strconform raises the engine's error.
db::Recordset open_conformity_history(const db::Database& mondrel);
db::Recordset open_retouch_causes(const db::Database& mondrel);

}  // namespace kv::products
