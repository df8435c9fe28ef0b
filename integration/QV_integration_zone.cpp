// Kind "4" of the integration window: the move of the units held in the clients' depots into
// the product database of each client's zone. The move itself checks the right and the
// company, asks its confirmation and says its messages.
#include "integration/QV_integration.h"

#include "integration/zone_product_move.h"
#include "shell/QV_variable.h"

namespace kv::integration {

void QV_integration::integ_zone_clients() {
    const GlobalContext& g = gv();
    move_zone_products({Db1, {g.chemin_data, g.chemin_app, g.nom_ste, g.user_profil}});
}

}  // namespace kv::integration
