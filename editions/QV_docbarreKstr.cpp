#include "editions/QV_docbarreKstr.h"

#include "editions/barcode_profiles.h"
#include "editions/factoring_notice.h"
#include "shell/QV_variable.h"

namespace kv::editions {

QV_docbarreKstr::QV_docbarreKstr(QWidget* parent)
    : EditionWindow(company_barcode_profile(), parent), factoring_(this, QStringLiteral("txtdureraro"), QStringLiteral("Edition Dureraro ?")) {
    // The base window reached the copies entry before the question existed.
    if (loaded() && (mode() == QLatin1String("EDT") || mode() == QLatin1String("XXX"))) copiesEntry();
}

void QV_docbarreKstr::copiesEntry() { factoring_.copiesEntry(kind(), gv().cod_ste); }

bool QV_docbarreKstr::fillChoices(EditionChoices& c) {
    c.option1 = 0;  // no letterhead choice here: the company's own pictures
    return factoring_.fill(c);
}

}  // namespace kv::editions
