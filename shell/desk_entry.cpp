/*
 * Writes and ends the entry record of the document being typed, and settles conflicts with records
 * held by other workstations. Each conflict path goes through offer_to_end_records(), and a true
 * answer makes the caller try or read again, since the offer itself grants nothing. The
 * installation folder and user come from gv() at each call, so they must not change between
 * record() and end().
 */
#include "shell/desk_entry.h"

#include "data/upkeep.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"
#include "shell/connexion_rules.h"

#include <QDir>
#include <utility>

namespace kv {

QString desk_user_folder() { return QDir(gv().chemin_user).dirName(); }

DeskEntry::~DeskEntry() {
    try {
        // An exception leaving a destructor would terminate the program, so it stops here.
        end();
    } catch (...) {
    }
}

bool DeskEntry::record(const data::EntryKey& key, Opening opening) {
    data::EntryWrite w = data::record_entry_in_progress(gv().chemin_app, desk_user_folder(), key);
    // Held by another workstation's record: an administrator may end it, and the record is
    // then tried again.
    if (!w && w.heldBy && offer_to_end_records({*w.heldBy}))
        w = data::record_entry_in_progress(gv().chemin_app, desk_user_folder(), key);
    if (w) {
        kind_ = key.kind;
        return true;
    }
    // Also ends a record this object wrote earlier, so after a failure kind_ is empty.
    end();
    ui::default_pointer();
    ui::inform(opening == Opening::StoredDocument ? w.readOnly : w.why);
    return false;
}

void DeskEntry::end() {
    // kind_ is emptied before the call, so a second end(), such as the destructor's, does nothing
    // even if this one throws.
    const QString kind = std::exchange(kind_, QString());
    if (kind.isEmpty() || gv().chemin_app.isEmpty()) return;
    data::end_own_entry(gv().chemin_app, desk_user_folder(), kind);
}

bool held_at_another_desk(const data::EntryKey& key, const QString& notDone) {
    const auto held = entry_held_at_another_desk(key);
    if (!held) return false;
    ui::inform(data::entry_held_text(*held) + QStringLiteral(" : ") + notDone);
    return true;
}

std::optional<data::EntryInProgress> entry_held_at_another_desk(const data::EntryKey& key) {
    if (gv().chemin_app.isEmpty()) return std::nullopt;
    auto held = data::entry_held_elsewhere(gv().chemin_app, key);
    // Read again because another record may still hold the document.
    if (held && offer_to_end_records({*held})) held = data::entry_held_elsewhere(gv().chemin_app, key);
    return held;
}

bool offer_to_end_records(const std::vector<data::EntryInProgress>& refusing) {
    const GlobalContext& g = gv();
    if (g.chemin_app.isEmpty() || !shell::connexion::may_administer(g.user_profil)) return false;
    std::vector<data::EntryInProgress> elsewhere;
    // Records without a host or from this host, whatever its case, are left out; if none remain,
    // no question is asked.
    for (const data::EntryInProgress& e : refusing)
        if (!e.host.isEmpty() && e.host.compare(db::this_host(), Qt::CaseInsensitive) != 0) elsewhere.push_back(e);
    if (elsewhere.empty()) return false;
    ui::default_pointer();
    return data::offer_to_clear_workstations(g.chemin_data, {}, ui::ask_yes_no, g.chemin_app, elsewhere);
}

bool offer_to_end_records_of_passed_over(const std::vector<data::EntryInProgress>& held) {
    if (held.empty() || !offer_to_end_records(held)) return false;
    ui::inform(QStringLiteral("La saisie en cours de l'autre poste a été terminée : les clients qu'elle retenait n'ont pas "
                              "été déplacés par ce traitement, relancez-le pour les déplacer."));
    return true;
}

}  // namespace kv
