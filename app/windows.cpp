#include "app/windows.h"

#include "shell/QV_connexion.h"
#include "shell/upkeep_routines.h"
#include "shell/window_registry.h"

namespace kv::app {

void register_windows() {
    auto& r = WindowRegistry::instance();
    // One line per window: its class name and how it is loaded.
    r.add("QV_connexion", [] { return new shell::QV_connexion; });

    shell::register_upkeep_routines();
}

}  // namespace kv::app
