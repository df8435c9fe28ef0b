// The factoring edition (company ZK and the companies without an edition of their own): its
// captions by kind, the second sales database, the consignment notes, the factoring answer
// and the subrogation notice, the lines area down to 12500 with rules of 155 underscores, its
// heads and columns, the VAT box at 13200 (on a page of its own when the lines end too low),
// the bank references of client 030003, the delivery-file and terms pages after each copy,
// and the layouts of companies KJ (and its site VQ), JZ and ZJ.
#include "editions/variant_profiles.h"

#include "data/settings.h"
#include "editions/edition_engine.h"
#include "editions/edition_format.h"
#include "editions/factoring_notice.h"
#include "reference/currency.h"

namespace kv::editions {

namespace {

bool factoring_is(const QString& value, const char* text) { return value == QLatin1String(text); }

bool factoring_invoice(const QString& kind) { return factoring_is(kind, "FAC") || factoring_is(kind, "AVO"); }

// What the companies KJ, JZ and ZJ and the site VQ print differently.
void factoring_tailor(EditionProfile& p, const EditionContext& c) {
    const bool kj = factoring_is(c.codSte, "KJ");
    const bool site = factoring_is(c.codDossier, "VQ");
    if (site) p.pictureCode = QStringLiteral("VQ");
    if (kj) {
        // Letterhead at half size (the site's at its own), the recipient block higher and the
        // client line lower, the footer picture at half size under a black rule.
        p.addressTop = 2300;
        p.clientY = 4750;
        p.letterheadPlacement = [site](const PictureContext&, const QSizeF& own) {
            return QRectF(QPointF(200, 200), site ? own : own / 2.0);
        };
        // The rule and the picture under the company footer text at 15000, not over it.
        p.footerRule = QLineF(100, 15250, 11500, 15250);
        p.footerPlacement = [site](const PictureContext&, const QSizeF& own) {
            return QRectF(QPointF(site ? 500 : 2000, 15300), own / 2.0);
        };
        p.unitImmSuffix = true;
    }
    if (kj && site) {
        // No column rule at 10900; the VAT code at 11200; codes not submitted are not printed.
        for (double& x : p.marks)
            if (x == 10900) x = -1;
        for (double& x : p.subMarks)
            if (x == 10900) x = -1;
        for (ColumnHead& h : p.heads)
            if (h.text == QLatin1String("T")) h.x = 11200;
        p.lineVatX = 11200;
        p.recapVatX = 11200;
        p.silentCodes = {QStringLiteral("NON SOUMIS"), QStringLiteral("NSOUMIS")};
    }
    if (factoring_is(c.codSte, "JZ")) p.surgeonX = 9000;
    if (factoring_is(c.codSte, "ZJ")) {
        p.heads.push_back({QStringLiteral("TTC"), 11200});
        p.ttcX = 11170;  // clear of the column mark at 11100
    }
}

EditionProfile make_factoring_profile() {
    EditionProfile p = standard_profile();
    p.windowName = QStringLiteral("QV_docZK");
    p.caption = QStringLiteral("Edition des Factures/Avoirs");
    p.tailor = factoring_tailor;
    p.captionOf = [](const QString& kind) {
        if (factoring_is(kind, "LIV") || factoring_is(kind, "LIH")) return QStringLiteral("Edition des Bons de Livraisons");
        if (factoring_is(kind, "CSG")) return QStringLiteral("Edition des Bons de Consignation");
        return QStringLiteral("Edition des Factures/Avoirs");
    };
    p.kindCaptions = [](const QString& kind) -> std::pair<QString, QString> {
        if (factoring_is(kind, "LIV") || factoring_is(kind, "LIH"))
            return {{}, QStringLiteral("SELECTION DES BONS DE LIVRAISON A EDITER")};
        if (factoring_is(kind, "CSG")) return {{}, QStringLiteral("SELECTION DES BONS DE CONSIGNATION A EDITER")};
        return {{}, QStringLiteral("SELECTION DES FACTURES/AVOIRS A EDITER")};
    };
    // Invoices and consignment notes from the second sales database when the follow-up asks
    // for it; delivery notes from the delivery-note database, where the client documents keep
    // them.
    p.fileOf = [](const QString& kind, const EditionContext& c) {
        if (factoring_invoice(kind) || factoring_is(kind, "CSG"))
            return factoring_is(c.aigSuivi, "O") ? QStringLiteral("doranel.mdb") : QStringLiteral("vente.mdb");
        return edition_file(kind);
    };
    p.tablesOf = [](const QString& kind) {
        if (factoring_is(kind, "CSG")) return std::pair{QStringLiteral("strcsge"), QStringLiteral("strcsgl")};
        return std::pair{QStringLiteral("strface"), QStringLiteral("strfacl")};
    };
    p.deliveryAddresses = true;
    p.copyCounts = [](const QString& kind, const Company&) {
        if (factoring_is(kind, "LIV") || factoring_is(kind, "LIH"))
            return CopyCounts{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")};
        return CopyCounts{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")};
    };
    p.proFormaBox = false;
    p.printerDialog = [](const Company&) { return true; };
    p.editionEnCours = false;
    p.headingQuestionZK = false;
    p.headingQuestionEvery = true;
    p.shippingStep = false;
    p.jpgLetterheads = false;
    p.option3Captions = {QStringLiteral("par immatriculation"), QStringLiteral("récap par référence")};
    p.letterheadControls = false;  // Frame5 holds the factoring answer here
    p.showLetterheadFrame = [](const Company&) { return false; };
    p.showLineOrderFrame = [](const Company& c) { return factoring_is(c.code, "ZJ") || factoring_is(c.code, "KJ"); };
    p.letterheadOverride = [](const Company&, int) { return false; };
    p.recapMode = [](int option3) { return option3 == 1; };
    p.sortByReference = [](int option3) { return option3 == 1; };
    p.referenceOrder = QStringLiteral("fac_no, fac_nbl, fac_ref, fac_id1, fac_id2, rowid");
    p.letterheadPlacement = [](const PictureContext&, const QSizeF& own) { return QRectF(QPointF(0, 0), own); };
    p.footerPlacement = [](const PictureContext& c, const QSizeF& own) {
        if (factoring_is(c.company.code, "ZK")) return QRectF(QPointF(300, 15100), own / 3.0);
        if (factoring_is(c.company.code, "JX")) return QRectF(QPointF(0, 14200), own);
        return QRectF();
    };
    p.trailingPictures = {{QStringLiteral("dosbl_"), {QStringLiteral("LIV")}},
                          {QStringLiteral("cgv_"), {QStringLiteral("FAC"), QStringLiteral("AVO")}}};

    p.marks = {0, 1100, 4700, 7900, 8600, 9400, 9900, 10600, 10900, 11100};
    p.subMarks = {0, 7900, 8600, 9400, 9900, 10600, 10900, 11100};
    p.traceRows = 2;
    p.headingMarkRows = 3;
    p.ruleChars = 155;
    p.linesBottom = 12500;
    p.marksBottom = 12300;
    p.closingRuleGap = 300;
    p.reportOnClose = [](const QString& kind, bool valued) {
        return valued && (factoring_is(kind, "LIV") || factoring_is(kind, "LIH"));
    };
    p.clientX = 200;
    p.titleX = 200;
    p.title = [](const TitleContext& t) -> QString {
        if (factoring_is(t.kind, "LIV") || factoring_is(t.kind, "LIH")) return QStringLiteral("BON DE LIVRAISON N° ");
        if (factoring_invoice(t.kind)) return t.credit ? QStringLiteral("AVOIR N° ") : QStringLiteral("FACTURE N° ");
        if (factoring_is(t.kind, "CSG")) return QStringLiteral("BON DE CONSIGNATION N° ");
        return {};
    };
    p.depotLine = [](const QString& kind, bool) { return factoring_is(kind, "LIV") || factoring_is(kind, "LIH"); };
    using W = ColumnHead::When;
    p.heads = {{QStringLiteral("Référence"), 100},      {QStringLiteral("Désignation"), 2000},
               {QStringLiteral("Identification"), 6000}, {QStringLiteral("Pérempt"), 8000},
               {QStringLiteral("P.unit."), 8800},        {QStringLiteral("%"), 9600, 9, W::Discount},
               {QStringLiteral("Prix"), 10100},          {QStringLiteral("Qté"), 10650},
               {QStringLiteral("T"), 11000}};
    p.factoringAnswer = true;
    p.headerAddition = factoring_notice_addition;
    p.lineRemX = 9450;
    p.lineAmountX = 10100;
    p.lineVatX = 11000;
    p.recapVatX = 11000;
    p.lineQtyX = 10700;
    p.maxCodeGroups = 2;
    p.textLineDesignationOnly = true;
    p.recapInPlace = true;
    p.refSize = 8;
    p.refWithSuffix = false;
    p.orderLabelNeedsReference = true;
    p.recapByLot = true;
    p.recapQtyX = 10800;
    p.recapAmountX = 10100;
    p.approvalRow = true;
    p.unitRefOnSecondRow = true;
    p.expiryAsStored = true;
    p.breakAtLineStart = true;
    p.textBlocks = true;
    p.subHeaderKinds = {QStringLiteral("FAC"), QStringLiteral("CSG")};
    p.transferSubTitle = false;

    p.legalMentions = false;
    p.lowLinesGap = 100;
    p.summaryOverflow = 12900;
    p.discountAmountX = 10100;
    p.vatBoxTop = [](double) { return 13200.0; };
    // Exempt carriage and deposit in the rows of the box, under its heading rule, not on it.
    p.boxOffsets = {700, 900, 900};
    p.boxLowestRow = 14500;  // four rows from 13900: the terms follow at 14700
    p.paymentY = 13500;  // 14700 below the box at 13200
    p.termsBottom = 14800;  // the bank references row ends where the footer text starts
    p.euroAmount = [](double net, const PageContext& c) -> std::optional<double> {
        const QString mon = c.header.text(QStringLiteral("fac_mon"));
        const double eur = c.header.num(QStringLiteral("fac_eur"));
        if (mon.isEmpty() || factoring_is(mon, "EUR") || eur <= 1) return std::nullopt;
        const std::optional<double> euros = reference::to_euros(to_cent(net), reference::rate_from_stored(eur));
        if (!euros) return std::nullopt;
        return to_cent(*euros);
    };
    p.paymentAddition = [](const PageContext& c) {
        PageAddition a;
        if (bank_references_client(c.header.text(QStringLiteral("fac_clt"))))
            a.items.push_back({0, c.y + 200, bank_references(c.context.cheminApp)});
        return a;
    };
    return p;
}

}  // namespace

const EditionProfile& factoring_profile() {
    static const EditionProfile p = make_factoring_profile();
    return p;
}

}  // namespace kv::editions
