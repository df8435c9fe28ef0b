#include "documents/line_footer.h"

#include "documents/line_pricing.h"

namespace kv::documents {

FooterCheck check_footer_rate(const QString& text) {
    FooterCheck out{text, false, {}};
    if (!holds_number(text)) {
        out.text = QStringLiteral("0");
        out.focusBack = true;
    } else if (box_number(text) > 50) {
        out.message = QStringLiteral("Attention au taux de remise");
    }
    return out;
}

FooterCheck check_footer_amount(const QString& text) {
    FooterCheck out{text, false, {}};
    if (!holds_number(text)) {
        out.text = QStringLiteral("0");
        out.focusBack = true;
    }
    return out;
}

}  // namespace kv::documents
