/*
 * Builds the two sets of settings the edition engine reads for its page layout and print run. The
 * older profile starts as a copy of the standard one and overrides only what differs, so a change
 * in the standard builder reaches both unless the older one sets that field again.
 * Company-dependent choices are stored as functions taking the company or the chosen option, which
 * lets one constant profile serve any company. Fields set by neither builder keep the defaults of
 * the struct.
 */
#include "editions/edition_profile.h"

namespace kv::editions {

namespace {

// Exact, case-sensitive comparison: a code with a trailing blank does not match.
bool profile_is(const QString& value, const char* text) { return value == QLatin1String(text); }

// Both sides are divided, so proportions hold: 6800 x 1700 divided by 3.4 gives 2000 x 500. The
// divisor must not be zero.
QSizeF profile_scaled(const QSizeF& own, double divisor) { return own / divisor; }

EditionProfile make_standard_profile() {
    EditionProfile p;
    p.windowName = QStringLiteral("QV_docedt");
    p.caption = QStringLiteral("Korvalis -  Edition des documents de vente");
    p.option3Captions = {QStringLiteral("trié par N° Ligne"), QStringLiteral("récap par référence"),
                         QStringLiteral("trié par référence")};
    p.printerDialog = [](const Company& c) { return profile_is(c.code, "ZK") || profile_is(c.code, "QX"); };
    p.deliveryCopies = [](const Company& c) {
        return profile_is(c.name, "KESTRAN SAM") ? QStringLiteral("2") : QStringLiteral("1");
    };
    p.showLetterheadFrame = [](const Company& c) { return profile_is(c.name, "KESTRAN SAM"); };
    p.defaultLetterhead = [](const Company& c) { return profile_is(c.name, "VELDRIN") ? 0 : 1; };
    p.option0Caption = [](const Company&) { return QStringLiteral("Zodero"); };
    p.showLineOrderFrame = [](const Company& c) { return profile_is(c.code, "ZK"); };
    p.letterheadOverride = [](const Company& c, int option1) {
        return profile_is(c.code, "QX") && !profile_is(c.name, "TAMBRIX") && !profile_is(c.name, "VELDRIN") &&
               !profile_is(c.name, "NUVETH") && option1 != 0;
    };
    // The numbers are positions in option3Captions: 1 groups without sorting by reference, 2 sorts
    // without grouping, 0 does neither. Reordering the captions means changing these tests too.
    p.recapMode = [](int option3) { return option3 == 1; };
    p.sortByReference = [](int option3) { return option3 == 2; };
    // The closing rowid settles ties, so lines with equal reference and price print in the same
    // order on each run.
    p.referenceOrder = QStringLiteral("fac_no, fac_ref, fac_px, rowid");
    // The first matching test wins: code "ZK" prints at full size even when option 1 is chosen.
    p.letterheadPlacement = [](const PictureContext& c, const QSizeF& own) {
        if (profile_is(c.company.code, "ZK") || c.option1 == 3) return QRectF(QPointF(0, 0), own);
        if (profile_is(c.company.name, "TAMBRIX")) return QRectF(QPointF(50, 600), own);
        if (c.option1 == 1) return QRectF(QPointF(4000, 500), profile_scaled(own, 3.4));
        return QRectF(QPointF(0, 0), profile_scaled(own, 1.1));
    };
    p.footerPlacement = [](const PictureContext& c, const QSizeF& own) {
        // The divisor is settled before the position, and cod1 "TRV" takes precedence over option
        // 1: a picture 3300 wide prints 1100 wide with that code, but 1000 wide with option 1
        // alone.
        const double divisor = profile_is(c.cod1, "TRV") || profile_is(c.company.code, "ZK") ? 3.0
                               : c.option1 == 1                                              ? 3.3
                                                                                             : 1.1;
        if (profile_is(c.company.code, "ZK") || c.option1 == 3)
            return QRectF(QPointF(300, 15100), profile_scaled(own, divisor));
        if (profile_is(c.company.name, "TAMBRIX")) return QRectF(QPointF(0, 14500), own);
        return QRectF(QPointF(20, 14300), profile_scaled(own, divisor));
    };
    return p;
}

EditionProfile make_older_profile() {
    EditionProfile p = make_standard_profile();
    p.windowName = QStringLiteral("ZRB_docedt");
    p.caption = QStringLiteral("Edition des documents de vente");
    p.kindFromTypDoc2 = true;
    // The last two marks stand 100 left of the standard ones. The VAT positions below follow to
    // 11000, keeping 100 between the mark at 10900 and the text, so move them together.
    p.marks = {0, 1100, 4700, 7900, 8600, 9400, 9900, 10600, 10900, 11300};
    p.subMarks = {0, 7900, 8600, 9400, 9900, 10600, 10900, 11300};
    // Two rows put marks at Y - 100 and Y, and trace_colonnes then leaves Y 50 lower.
    p.traceRows = 2;
    p.headingMarkRows = 3;
    p.headTvaX = 11000;
    p.lineAmountX = 10100;
    p.lineVatX = 11000;
    p.recapVatX = 11000;
    p.discountAmountX = 10100;
    p.addressUsesFacNom = true;
    p.vatCode2Before2014 = false;
    p.legalMentions = false;
    p.paymentY = 13700;
    p.shippingStep = false;
    p.emptyDocumentQuestion = true;
    p.jpgLetterheads = false;
    p.headingQuestionZK = false;
    p.editionEnCours = false;
    p.option3Captions = {QStringLiteral("par immatriculation"), QStringLiteral("récap par référence")};
    p.printerDialog = [](const Company& c) { return profile_is(c.code, "QX"); };
    p.deliveryCopies = [](const Company&) { return QStringLiteral("1"); };
    p.showLetterheadFrame = [](const Company& c) {
        return profile_is(c.code, "QX") && !profile_is(c.name, "NUVETH");
    };
    p.defaultLetterhead = [](const Company&) { return 0; };
    p.option0Caption = [](const Company& c) {
        return profile_is(c.name, "HALDERWYN") ? QStringLiteral("Halderwyn") : QStringLiteral("Veldrin");
    };
    p.showLineOrderFrame = [](const Company&) { return false; };
    p.letterheadOverride = [](const Company& c, int option1) {
        return profile_is(c.code, "QX") && !profile_is(c.name, "NUVETH") && option1 != 0;
    };
    // With only two captions, a nonzero choice turns on both grouping and sorting, so the grouped
    // lines arrive already ordered by reference.
    p.recapMode = [](int option3) { return option3 != 0; };
    p.sortByReference = [](int option3) { return option3 != 0; };
    p.referenceOrder = QStringLiteral("fac_no, fac_nbl, fac_ref, fac_px, rowid");
    p.letterheadPlacement = [](const PictureContext& c, const QSizeF& own) {
        return QRectF(QPointF(0, 0), profile_scaled(own, c.option1 == 1 ? 4.0 : 1.1));
    };
    p.footerPlacement = [](const PictureContext&, const QSizeF& own) {
        return QRectF(QPointF(0, 14200), profile_scaled(own, 1.1));
    };
    return p;
}

}  // namespace

const EditionProfile& standard_profile() {
    // Built on the first call and kept until the program ends, so the reference stays valid. It is
    // shared and constant: a caller that adapts a profile needs its own copy.
    static const EditionProfile p = make_standard_profile();
    return p;
}

const EditionProfile& older_profile() {
    static const EditionProfile p = make_older_profile();
    return p;
}

// Numbers outside 1 to 4 also give an empty code, not just 0.
QString letterhead_code(int option1) {
    switch (option1) {
    case 1: return QStringLiteral("KSTR");
    case 2: return QStringLiteral("NVT");
    case 3: return QStringLiteral("TRV");
    case 4: return QStringLiteral("HLD");
    default: return {};
    }
}

}  // namespace kv::editions
