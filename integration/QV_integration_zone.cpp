// Kind "4" of the integration window: the move of the units held in the clients' depots into
// the product database of each client's zone.
#include "integration/QV_integration.h"

#include "platform/ui/messages.h"

namespace kv::integration {

void QV_integration::integ_zone_clients() {
    ui::inform(QStringLiteral("Le transfert des produits par zone commerciale n'est pas disponible dans cette version"));
}

}  // namespace kv::integration
