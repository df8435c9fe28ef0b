#include "editions/ZRB_docbarre.h"

#include "editions/barcode_profiles.h"
#include "editions/factoring_notice.h"
#include "shell/QV_variable.h"

namespace kv::editions {

ZRB_docbarre::ZRB_docbarre(QWidget* parent)
    : EditionWindow(older_barcode_profile(), parent),
      factoring_(this, QStringLiteral("txtaffacturage"), QString::fromUtf8(kFactoringQuestion)) {
    // The base window reached the copies entry before the question existed.
    if (loaded() && (mode() == QLatin1String("EDT") || mode() == QLatin1String("XXX"))) copiesEntry();
}

void ZRB_docbarre::copiesEntry() { factoring_.copiesEntry(kind(), gv().cod_ste); }

bool ZRB_docbarre::fillChoices(EditionChoices& c) {
    c.option1 = 0;  // no letterhead choice here: the pictures found at the load
    return factoring_.fill(c);
}

}  // namespace kv::editions
