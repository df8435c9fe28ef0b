// The profiles of the barcode editions: QV_docbarre, its older copy ZRB_docbarre and the
// company variant QV_docbarreKstr. They print as the standard edition does, with the lines of
// the barcode editions (codes as Code 128 symbols) and their own letterhead placing.
#include "editions/barcode_profiles.h"

#include "editions/edition_engine.h"
#include "editions/factoring_notice.h"

namespace kv::editions {

namespace {

bool barcode_is(const QString& value, const char* text) { return value == QLatin1String(text); }

std::pair<QString, QString> barcode_kind_captions(const QString& kind) {
    if (barcode_is(kind, "FAC") || barcode_is(kind, "AVO"))
        return {QStringLiteral("Edition des Factures/Avoirs"), QStringLiteral("SELECTION DES FACTURES/AVOIRS A EDITER")};
    if (barcode_is(kind, "LIV"))
        return {QStringLiteral("Edition des Bons de Livraisons"),
                QStringLiteral("SELECTION DES BONS DE LIVRAISON A EDITER")};
    if (barcode_is(kind, "CSG") || barcode_is(kind, "AVG"))
        return {QStringLiteral("Edition des Bons de Consignation"),
                QStringLiteral("SELECTION DES BONS DE CONSIGNATION A EDITER")};
    return {};
}

EditionProfile make_barcode_profile() {
    EditionProfile p = standard_profile();
    p.windowName = QStringLiteral("QV_docbarre");
    p.caption = QStringLiteral("Korvalis - Edition avec codes barre");
    p.barcodeLines = true;
    p.barcodePage = true;
    p.identificationHead = QStringLiteral("Codification TIPS / LPP");
    p.identificationHeadX = 5500;
    p.kindCaptions = barcode_kind_captions;
    p.shippingStep = false;
    p.editionEnCours = false;
    p.headingQuestionZK = true;
    p.option3Captions = {QStringLiteral("trié par N° Ligne")};
    p.printerDialog = [](const Company&) { return true; };
    p.deliveryCopies = [](const Company&) { return QStringLiteral("1"); };
    p.showLetterheadFrame = [](const Company&) { return false; };
    p.defaultLetterhead = [](const Company&) { return 0; };
    p.showLineOrderFrame = [](const Company&) { return false; };
    p.letterheadOverride = [](const Company&, int) { return false; };
    p.recapMode = [](int) { return false; };
    p.sortByReference = [](int) { return false; };
    p.letterheadPlacement = [](const PictureContext& c, const QSizeF& own) {
        if (barcode_is(c.company.code, "ZK")) return QRectF(QPointF(0, 0), own);
        if (barcode_is(c.company.name, "TAMBRIX")) return QRectF(QPointF(50, 600), own);
        return QRectF(QPointF(4000, 500), own / 3.4);
    };
    p.footerPlacement = [](const PictureContext& c, const QSizeF& own) {
        if (barcode_is(c.company.code, "ZK")) return QRectF(QPointF(300, 15100), own / 3.0);
        if (barcode_is(c.company.name, "TAMBRIX")) return QRectF(QPointF(0, 14500), own);
        return QRectF(QPointF(20, 14300), own / 3.3);
    };
    // Company ZK's factoring question: its Frame5 takes the place of the letterhead choice.
    p.letterheadControls = false;
    p.factoringAnswer = true;
    p.headerAddition = factoring_notice_addition;
    p.deliveryAddresses = true;
    return p;
}

EditionProfile make_older_barcode_profile() {
    // The barcode edition with the older window's differences: its kind in typ_doc2, its own
    // page header and footer, BMP pictures under the site's code, back pages printed two-sided.
    EditionProfile p = make_barcode_profile();
    p.windowName = QStringLiteral("ZRB_docbarre");
    p.caption = QStringLiteral("Edition avec codes barre");
    p.kindFromTypDoc2 = true;
    p.olderBarcodePage = true;
    p.jpgLetterheads = false;
    p.headingQuestionZK = false;
    p.vatCode2Before2014 = false;
    p.legalMentions = false;
    p.lineAmountX = 10100;
    p.lineVatX = 11000;
    p.discountAmountX = 10100;
    p.addressUsesFacNom = true;
    p.barcode.right = 11200;  // the rules between lines and under a sub-header
    p.barcodeMaxLg = [](const Company& c) {
        return barcode_is(c.code, "JV") || barcode_is(c.code, "JX") || barcode_is(c.code, "QX") ? 11500.0 : 12500.0;
    };
    // The pictures of site VQ are its own, whatever the company code.
    p.tailor = [](EditionProfile& t, const EditionContext& c) {
        if (barcode_is(c.codDossier, "VQ")) t.pictureCode = QStringLiteral("VQ");
    };
    // The delivery-note back page after each delivery note, the terms of sale after each
    // invoice and credit note.
    p.trailingPictures = {{QStringLiteral("dosbl_"), {QStringLiteral("LIV")}},
                          {QStringLiteral("cgv_"), {QStringLiteral("FAC"), QStringLiteral("AVO")}}};
    p.duplexWithTrailingPictures = true;
    p.salesFileAtLoad = true;
    // Invoices, archived invoices, delivery notes, proformas and transfer notes only.
    p.fileOf = [](const QString& kind, const EditionContext&) {
        for (const char* k : {"FAC", "FAH", "LIV", "DEV", "BTR"})
            if (kind == QLatin1String(k)) return edition_file(kind);
        return QString();
    };
    p.deliveryAddresses = true;  // company KJ at its site VQ, delivery notes only
    return p;
}

EditionProfile make_company_barcode_profile() {
    EditionProfile p = make_barcode_profile();
    p.windowName = QStringLiteral("QV_docbarreKstr");
    p.caption = QStringLiteral("Korvalis - Edition avec codes barre ");
    p.editionEnCours = true;
    p.deliveryCopies = [](const Company&) { return QStringLiteral("2"); };
    p.copyCounts = [](const QString& kind, const Company&) {
        if (barcode_is(kind, "LIV") || barcode_is(kind, "LIH"))
            return CopyCounts{QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0")};
        return CopyCounts{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("3")};
    };
    p.footerTextX = 700;
    p.deliveryAddresses = false;
    // The lines table shifted to the right and up: a frame from 600 from 5700, to 11400 as
    // the other editions' tables, so that the last column holds its head "TVA" whole.
    BarcodeGeometry& g = p.barcode;
    g.left = 600;
    g.right = 11400;
    g.frameTop = 5700;
    g.headRule = 6200;
    g.headsY = 5900;
    g.firstLine = 6100;
    g.columnRules = {1700, 5000, 7900, 8600, 9400, 9900, 10600, 11000};
    g.referenceHeadX = 700;
    g.vatHead = QStringLiteral("TVA");
    g.vatHeadSize = 8;
    g.blockX = 600;
    g.kjAddress = false;
    g.refX = 700;
    g.textX = 1800;
    g.sideX = 5100;
    g.labelLeft = 5000;
    g.lineStartSize = 7;
    g.designationAtReferenceSize = true;
    g.textLinePrefix = true;
    g.subHeaderX = 700;
    g.discountX = 1800;
    g.codeHead = QStringLiteral("Code");
    g.codeHeadX = 700;
    g.paymentX = 700;
    g.paymentMinY = 0;
    g.paymentBelowTop = 1200;
    g.unvaluedShippingX = 1800;
    g.linesRiseWithPage = true;
    p.vatCodeX = 700;
    p.vatCodeColumnEnd = 1100;
    p.legalMentions = false;
    p.letterheadPlacement = [](const PictureContext& c, const QSizeF& own) {
        if (barcode_is(c.company.code, "ZK")) return QRectF(QPointF(0, 0), own);
        if (barcode_is(c.company.name, "VELDRIN")) return QRectF(QPointF(0, 0), own / 1.1);
        return QRectF(QPointF(4000, 500), own / 3.4);
    };
    p.footerPlacement = [](const PictureContext& c, const QSizeF& own) {
        if (barcode_is(c.company.code, "ZK")) return QRectF(QPointF(300, 15100), own / 3.0);
        return QRectF(QPointF(20, 14300), own / (barcode_is(c.company.name, "VELDRIN") ? 1.1 : 3.3));
    };
    p.kindCaptions = [](const QString& kind) -> std::pair<QString, QString> {
        if (barcode_is(kind, "FAC"))
            return {QStringLiteral("Edition des Factures/Avoirs "), QStringLiteral("SELECTION DES FACTURES/AVOIRS A EDITER")};
        if (barcode_is(kind, "LIV"))
            return {QStringLiteral("Edition des Bons de Livraisons "),
                    QStringLiteral("SELECTION DES BONS DE LIVRAISON A EDITER")};
        return {};
    };
    return p;
}

}  // namespace

const EditionProfile& barcode_profile() {
    static const EditionProfile p = make_barcode_profile();
    return p;
}

const EditionProfile& older_barcode_profile() {
    static const EditionProfile p = make_older_barcode_profile();
    return p;
}

const EditionProfile& company_barcode_profile() {
    static const EditionProfile p = make_company_barcode_profile();
    return p;
}

}  // namespace kv::editions
