// The second company variant of the standard edition (the QX companies other than TAMBRIX):
// its caption, its copy counts, no pro-forma count, no legal mentions, the payment terms on
// row 13700, the sub-header for invoices only and the recap row with the group's amount.
#include "editions/variant_profiles.h"

namespace kv::editions {

namespace {

EditionProfile make_kstr_profile() {
    EditionProfile p = standard_profile();
    p.windowName = QStringLiteral("QV_docedtKstr");
    p.caption = QStringLiteral("Korvalis -  Edition des documents de vente  Maileva");
    p.copyCounts = [](const QString& kind, const Company&) {
        if (kind == QLatin1String("LIV") || kind == QLatin1String("LIH"))
            return CopyCounts{QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0")};
        return CopyCounts{QStringLiteral("0"), QStringLiteral("0"),
                          kind == QLatin1String("FAC") ? QStringLiteral("3") : QStringLiteral("2")};
    };
    p.proFormaBox = false;
    p.reversedRangeHidesButtons = true;
    p.subHeaderKinds = {QStringLiteral("FAC"), QStringLiteral("FAH")};
    p.legalMentions = false;
    p.paymentY = 13700;
    p.memoBreakAfterMarks = true;
    p.shippingUnlessFromShipping = true;
    p.showVisibleCallerOnly = true;
    // The letterhead of the last case takes the footer picture's size, reduced by 1.1.
    const PicturePlacement standard = p.letterheadPlacement;
    p.letterheadPlacement = [standard](const PictureContext& c, const QSizeF& own) {
        const bool own_case = c.company.code == QLatin1String("ZK") || c.option1 == 3 ||
                              c.company.name == QLatin1String("TAMBRIX") || c.option1 == 1;
        if (own_case) return standard(c, own);
        return QRectF(QPointF(0, 0), c.footerOwn / 1.1);
    };
    return p;
}

}  // namespace

const EditionProfile& kstr_profile() {
    static const EditionProfile p = make_kstr_profile();
    return p;
}

}  // namespace kv::editions
