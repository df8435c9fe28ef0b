#include "shell/desk_entry.h"

#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <utility>

namespace kv {

QString desk_user_folder() { return QDir(gv().chemin_user).dirName(); }

DeskEntry::~DeskEntry() {
    try {
        end();
    } catch (...) {
    }
}

bool DeskEntry::record(const data::EntryKey& key) {
    const data::EntryWrite w = data::record_entry_in_progress(gv().chemin_app, desk_user_folder(), key);
    if (w) {
        kind_ = key.kind;
        return true;
    }
    end();
    ui::default_pointer();
    ui::inform(w.why);
    return false;
}

void DeskEntry::end() {
    const QString kind = std::exchange(kind_, QString());
    if (kind.isEmpty() || gv().chemin_app.isEmpty()) return;
    data::end_own_entry(gv().chemin_app, desk_user_folder(), kind);
}

bool held_at_another_desk(const data::EntryKey& key, const QString& notDone) {
    if (gv().chemin_app.isEmpty()) return false;
    const auto held = data::entry_held_elsewhere(gv().chemin_app, key);
    if (!held) return false;
    ui::inform(data::entry_held_text(*held) + QStringLiteral(" : ") + notDone);
    return true;
}

}  // namespace kv
