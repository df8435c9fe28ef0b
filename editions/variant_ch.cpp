// The Swiss edition (company CH, amounts in Swiss francs): the fixed Plentar pictures, its
// titles (a valued delivery note is a pro forma invoice), the client and title lines at 200,
// its heads and column positions, rules of 155 underscores, the VAT box below the origin
// declaration and the warranty notice, the net in francs, the euro total at the rate typed for
// the run, and no company footer text.
#include "editions/variant_profiles.h"

#include "data/settings.h"
#include "editions/edition_engine.h"
#include "editions/edition_format.h"
#include "reference/currency.h"

namespace kv::editions {

namespace {

const QString kSwissDeclaration = QStringLiteral(
    "L'EXPORTATEUR DES PRODUITS COUVERTS PAR LE PRESENT DOCUMENT, DECLARE QUE SAUF INDICATION CLAIRE DU CONTRAIRE,");

bool swiss_is(const QString& value, const char* text) { return value == QLatin1String(text); }

// "CES PRODUITS ONT L'ORIGINE ..." with the material, and the company's VAT number on the
// site that prints it ("N° TVA : " on a copy without values).
QString swiss_origin_line(const PageContext& c) {
    QString s = QStringLiteral("CES PRODUITS ONT L'ORIGINE");
    s += c.choices.origin == 2 ? QStringLiteral(" USA. ") : QStringLiteral(" FRANCE. ");
    if (c.choices.material == 0) s += QStringLiteral(" MATERIEL IMPLANTABLE");
    else if (c.choices.material == 1) s += QStringLiteral(" MATERIEL INSTRUMENTAL");
    const QString folder = c.context.cheminApp;
    if (!folder.isEmpty()) {
        const QString site = data::setting(folder, QLatin1String(kSwissVatSiteSetting)).toString();
        const QString number = data::setting(folder, QLatin1String(kSwissVatNumberSetting)).toString();
        if (!site.isEmpty() && site == c.context.codInst)
            s += (c.valued ? QStringLiteral(" -- N° TVA ") : QStringLiteral(" -- N° TVA : ")) + number;
    }
    return s;
}

EditionProfile make_swiss_profile() {
    EditionProfile p = standard_profile();
    p.windowName = QStringLiteral("QV_docCH");
    p.caption = QStringLiteral("Korvalis - Edition PLENTAR");
    p.fileOf = [](const QString& kind, const EditionContext&) { return edition_file(kind); };
    p.copyCounts = [](const QString& kind, const Company&) {
        if (kind == QLatin1String("LIV") || kind == QLatin1String("LIH"))
            return CopyCounts{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")};
        return CopyCounts{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")};
    };
    p.txtvalOnFocus = QStringLiteral("N");
    p.printerDialog = [](const Company&) { return true; };
    p.editionEnCours = false;
    p.headingQuestionZK = false;
    p.shippingStep = false;
    p.jpgLetterheads = false;
    p.letterheadName = QStringLiteral("pln_ent");
    p.footerName = QStringLiteral("pln_pied");
    p.letterheadControls = false;  // Option1 holds the material text here
    p.showLetterheadFrame = [](const Company&) { return false; };
    p.showLineOrderFrame = [](const Company&) { return false; };
    p.letterheadOverride = [](const Company&, int) { return false; };
    p.recapMode = [](int) { return false; };
    p.sortByReference = [](int) { return false; };
    p.letterheadPlacement = [](const PictureContext&, const QSizeF& own) { return QRectF(QPointF(100, 200), own / 1.7); };
    p.footerPlacement = [](const PictureContext&, const QSizeF& own) { return QRectF(QPointF(100, 15600), own / 1.7); };

    p.marks = {0, 1100, 4700, 7900, 8600, 9400, 9800, 10500, 10900, 11100};
    p.subMarks = {0, 7900, 8600, 9400, 9800, 10500, 10900, 11100};
    p.traceRows = 2;
    p.headingMarkRows = 3;
    p.ruleChars = 155;
    p.marksBottom = 11300;
    p.pageFooterText = false;
    p.reportOnClose = [](const QString& kind, bool valued) { return valued && (swiss_is(kind, "LIV") || swiss_is(kind, "LIH")); };
    p.clientX = 200;
    p.titleX = 200;
    p.intraEuNumber = false;
    p.title = [](const TitleContext& t) -> QString {
        const bool credit = t.credit;
        if (swiss_is(t.kind, "LIV") || swiss_is(t.kind, "LIH")) {
            if (!t.valued) return QStringLiteral("BON DE LIVRAISON N° ");
            return credit ? QStringLiteral("AVOIR PRO FORMA N° ") : QStringLiteral("FACTURE PRO FORMA N° ");
        }
        if (swiss_is(t.kind, "BTR") || swiss_is(t.kind, "BTH")) return QStringLiteral("BON DE TRANSFERT ");
        if (swiss_is(t.kind, "FAC")) return credit ? QStringLiteral("AVOIR N° ") : QStringLiteral("FACTURE N° ");
        if (swiss_is(t.kind, "DEV")) return QStringLiteral("FACTURE PRO FORMA N° ");
        if (swiss_is(t.kind, "FAH")) return credit ? QStringLiteral("AVOIR N° ") : QStringLiteral("FACTURE N° ");
        return {};
    };
    p.depotLine = [](const QString& kind, bool valued) {
        return ((swiss_is(kind, "LIV") || swiss_is(kind, "LIH")) && !valued) || swiss_is(kind, "BTR") || swiss_is(kind, "BTH");
    };
    using W = ColumnHead::When;
    p.heads = {{QStringLiteral("Immat/Référ."), 100},  {QStringLiteral("Désignation"), 2000},
               {QStringLiteral("Identification"), 6000}, {QStringLiteral("Pérempt"), 8000},
               {QStringLiteral("P.unit."), 8800},        {QStringLiteral("%"), 9600, 9, W::Discount},
               // Inside its column (9800 to 10500): at 10050 the head ran across the mark at 10500.
               {QStringLiteral("Prix HT"), 9850},        {QStringLiteral("Qté"), 10650},
               {QStringLiteral("T"), 11000}};
    p.refSize = 8;
    p.lineRemX = 9350;
    p.lineAmountX = 9900;
    p.lineVatX = 11000;
    p.recapVatX = 11000;
    p.lineQtyX = 10600;
    p.maxCodeGroups = 2;
    p.unsubmittedCodes = true;
    p.untrackedLotRow = true;
    p.expiryAsStored = true;
    p.breakAtLineStart = true;
    p.textBlocks = true;
    p.memoTightRows = true;
    p.refWithSuffix = false;
    p.textLineIdPrefix = false;
    p.orderColumns = false;     // a client order's lines are laid out as any other kind's
    p.creditSubHeaders = false; // the sub-headers belong to invoices, not to credit notes
    p.transferBottom = false;  // every kind's lines end at 11500
    p.subHeaderKinds = {QStringLiteral("FAC")};
    p.transferSubTitle = false;
    p.transferUnvalued = false;  // every copy after the delivery-note series is valued

    p.vatCode2Before2014 = false;  // the dated rule of the company's VAT table applies alone
    p.legalMentions = false;
    p.discountAmountX = 10100;
    p.lowLinesGap = 100;
    p.vatBoxTop = [](double y) { return y < 12900 ? 13200.0 : y + 400; };
    // Exempt carriage and deposit in the rows of the box, under its heading rule, not on it.
    p.boxOffsets = {700, 900, 900};
    p.paymentY = 13500;  // 300 below the box
    // No footer text: the terms keep with the box down to the footer picture at 15600.
    p.termsDownToFooter = true;
    // The company invoices in Swiss francs: its net to pay reads in francs, whatever currency
    // the document was entered in.
    p.netGap = QStringLiteral(" ");
    p.netCurrency = QStringLiteral("CHF");
    p.euroAmount = [](double net, const PageContext& c) -> std::optional<double> {
        double perEuro = 0;  // units of the document's currency for one euro
        // A document in euros has no counter-value: its stored rate is not one of its own.
        if (c.header.text(QStringLiteral("fac_mon")).trimmed().compare(QLatin1String("EUR"), Qt::CaseInsensitive) == 0)
            return std::nullopt;
        if (c.context.mode == QLatin1String("RED")) {
            // A reprint takes each document's own recorded rate, none for the mark 6777.
            const double eur = c.header.num(QStringLiteral("fac_eur"));
            if (c.header.isNull(QStringLiteral("fac_eur")) || eur == kSwissNoRate || eur <= 0) return std::nullopt;
            perEuro = reference::rate_from_stored(eur);
        } else if (!c.choices.euroTotal || c.choices.euroRate <= 0) {
            return std::nullopt;
        } else {
            perEuro = swiss_units_per_euro(c.choices.euroRate);
        }
        const std::optional<double> euros = reference::to_euros(to_cent(net), perEuro);
        if (!euros) return std::nullopt;
        return to_cent(*euros);
    };
    p.writeEuroRate = true;
    p.euroWidthLeadingZero = true;
    p.tableClosed = [](const PageContext& c) {
        PageAddition a;
        a.items.push_back({100, c.y, kSwissDeclaration});
        a.items.push_back({100, c.y + 200, swiss_origin_line(c)});
        // The warranty notice in red, the text after it in black again.
        const QColor red(255, 0, 0);
        a.items.push_back({100, c.y + 500, QString::fromUtf8(kSwissWarranty1), 0, false, red});
        a.items.push_back({100, c.y + 700, QString::fromUtf8(kSwissWarranty2), 0, false, red});
        a.y = c.y + 1000;
        return a;
    };
    p.unvaluedEnd = [](const PageContext& c) {
        PageAddition a;
        a.items.push_back({100, c.y + 200, kSwissDeclaration, 0, true});
        a.items.push_back({100, c.y + 400, swiss_origin_line(c), 0, true});
        a.y = c.y + 400;
        return a;
    };
    return p;
}

}  // namespace

const EditionProfile& swiss_profile() {
    static const EditionProfile p = make_swiss_profile();
    return p;
}

}  // namespace kv::editions
