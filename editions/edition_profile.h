#pragma once
// What tells one edition window of the client documents from another: the positions, rules and
// company tests that differ between the standard edition and its older copy (and the later
// variants). The engine (edition_engine.h) is written once and reads every difference here.

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>
#include <utility>

namespace kv {
struct GlobalContext;
}

namespace kv::editions {

struct EditionRow;
struct EditionContext;
struct EditionChoices;

// What the company tests of a window read: the company code and name.
struct Company {
    QString code;  // cod_ste
    QString name;  // nom_ste
};

// Where a letterhead or footer picture is painted, from its own size in twips.
struct PictureContext {
    Company company;
    int option1 = 0;  // letterhead option chosen
    QString cod1;     // letterhead code chosen for the run ("TRV"...), empty when none
    QSizeF footerOwn; // own size of the footer picture, empty when there is none
};
using PicturePlacement = std::function<QRectF(const PictureContext&, const QSizeF& own)>;

// The copy counts a window proposes for a kind: delivery notes, pro formas, copies.
struct CopyCounts {
    QString bl, fp, fa;
};

// One text a profile adds to a page, at (x, y), in the size given (0: the size in use).
struct PrintItem {
    double x = 0, y = 0;
    QString text;
    double size = 0;
    bool bold = false;
    QColor color = QColor(Qt::black);  // the text colour, black again after the text
};

// What a profile's additions to a page read.
struct PageContext {
    const EditionContext& context;
    const EditionRow& header;
    const EditionChoices& choices;
    bool valued = true;
    double y = 0;  // where the addition starts
};
// The texts added and the position reached after them.
struct PageAddition {
    std::vector<PrintItem> items;
    double y = 0;
};
using PageHook = std::function<PageAddition(const PageContext&)>;

// What the title of a document reads: its kind, header row, the copy's valuation and whether
// it is a credit note (its total excluding tax is negative).
struct TitleContext {
    const QString& kind;
    const EditionRow& header;
    bool valued = true;
    bool credit = false;
};

// One column head of the lines area.
struct ColumnHead {
    enum class When { Always, Discount, NotOrder, Order };
    QString text;
    double x = 0;
    double size = 9;
    When when = When::Always;
};

// Positions of the barcode editions' pages and lines (barcode_page.cpp, barcode_lines.cpp);
// the defaults are those of QV_docbarre, the company variant shifts its table to the right.
struct BarcodeGeometry {
    double left = 0, right = 11400;  // the frame, the rules across the lines and under a sub-header
    double frameTop = 6000;
    double headRule = 6500;          // the rule under the column heads
    double headsY = 6200;
    double firstLine = 6400;         // Y left by the page header
    std::vector<double> columnRules{1100, 4700, 7900, 8600, 9400, 9900, 10600, 11000};
    double referenceHeadX = 100;
    QString vatHead = QStringLiteral("Tva");
    double vatHeadSize = 9;
    double blockX = 0;               // client, title, depot and order lines
    bool kjAddress = true;           // company KJ: address block at 2300, client line 800 lower
    double refX = 100;               // the reference of a line
    double textX = 1200;             // designations, memo, identification rows
    double sideX = 4800;             // fractional quantity, TIPS text, "Code Ce", harvest date
    double labelLeft = 4700;         // the code labels are centred from here
    double lineStartSize = 8;        // font size at the start of a line
    bool designationAtReferenceSize = false;  // an article's designation in the reference's 7 pt
    bool textLinePrefix = false;     // a text line's designation after fac_id1 and " - "
    double subHeaderX = 100;
    double discountX = 1200;
    QString codeHead = QStringLiteral("Code TVA");
    double codeHeadX = 100;
    double paymentX = 0;
    double paymentMinY = 13500;      // the payment row never above this ...
    double paymentBelowTop = 1300;   // ... nor above this far under the top of the totals box
    double unvaluedShippingX = 1200;
    // The lines stop as much higher as the page ends higher for the companies of the shorter
    // page (barcode_page_end.h), keeping a line and its codes above the totals box.
    bool linesRiseWithPage = false;
    // The code labels of the postal pages: at most two rows, cut at the last blank before the
    // 41st character, 500 and 700 under the symbol, each at 5000 + (4350 - w) / 3 where w is
    // its width in the edition window's face (8.25-point sans serif); the next symbol 700
    // under this one, whatever the label.
    bool fixedLabelBlock = false;
    // "Commande : " printed also without an order reference or date; the client's VAT number
    // printed for every company, TAMBRIX too (the postal pages).
    bool orderLabelAlone = false;
    bool vatNumberEveryCompany = false;
};

struct EditionProfile {
    QString windowName;  // objectName of the window
    QString caption;
    bool kindFromTypDoc2 = false;  // the kind is typ_doc2, not typ_doc

    // Lines area; a mark at a negative x is left out.
    std::array<double, 10> marks{0, 1100, 4700, 7900, 8600, 9400, 9900, 10600, 11000, 11400};
    std::array<double, 8> subMarks{0, 7900, 8600, 9400, 9900, 10600, 11000, 11400};
    int traceRows = 3;       // rows of marks beside a printed row, 100 apart, ending at Y
    int headingMarkRows = 4; // rows of marks through the heading band (L + 350 ... every 150)
    double headTvaX = 11100;
    double lineAmountX = 10000;
    double lineVatX = 11100;
    double recapVatX = 11100;
    double discountAmountX = 10000;
    bool addressUsesFacNom = false;  // first address line: fac_nom instead of fac_nom_edt

    // Footer.
    bool vatCode2Before2014 = true;  // code 2 at 19.6 on documents dated before 2014
    bool legalMentions = true;
    double paymentY = 13500;

    // Print run.
    bool shippingStep = true;           // the shipping record of delivery and transfer notes
    // The shipping record for every user, except when the shipping follow-up opened the
    // edition; otherwise for every user but "ZOT".
    bool shippingUnlessFromShipping = false;
    // Closing in mode "XXX" shows again the one caller that was visible (the client documents
    // before the shipping follow-up), not both.
    bool showVisibleCallerOnly = false;
    bool emptyDocumentQuestion = false; // "Ce document est vide, voulez-vous l'annuler ? "
    bool jpgLetterheads = true;
    bool headingQuestionZK = true;      // "Edition avec Entete ? " for company ZK
    bool editionEnCours = true;         // "Edition en cours" after the printer dialog
    QStringList option3Captions;        // the line-order choices

    std::function<bool(const Company&)> printerDialog;
    std::function<QString(const Company&)> deliveryCopies;  // default of "Nbre Bon Livraison"
    std::function<bool(const Company&)> showLetterheadFrame;
    std::function<int(const Company&)> defaultLetterhead;
    std::function<QString(const Company&)> option0Caption;
    std::function<bool(const Company&)> showLineOrderFrame;
    // The run's letterhead override: true when the chosen option replaces the company's own
    // pictures by those of its code.
    std::function<bool(const Company&, int option1)> letterheadOverride;
    std::function<bool(int option3)> recapMode;
    std::function<bool(int option3)> sortByReference;  // else by line number
    QString referenceOrder;  // ORDER BY of the lines sorted by reference
    PicturePlacement letterheadPlacement;
    PicturePlacement footerPlacement;

    // Seams of the company variants; the defaults keep the standard edition as it is.
    // The copy counts proposed for a kind; empty: delivery notes deliveryCopies, others 1.
    std::function<CopyCounts(const QString& kind, const Company&)> copyCounts;
    bool proFormaBox = true;  // the pro-forma count is shown beside the delivery-note counts
    QString txtvalOnFocus = QStringLiteral("O");  // "Edition valorisée" when the box takes the focus
    std::function<QString(const QString& kind)> captionOf;  // the caption by kind; empty: caption
    bool headingQuestionEvery = false;
    // A reversed range hides Valider and Annuler with its message, until a range box is typed
    // into again; otherwise the range entry stays open with its buttons.
    bool reversedRangeHidesButtons = false;
    bool letterheadControls = true;     // the letterhead choice Frame5 / Option1 of the window  // "Edition avec Entete ? " for every company
    bool transferUnvalued = true;       // the copies after the delivery-note series of a transfer note carry no values
    // The kinds whose lines taken over from a note print that note's sub-header.
    QStringList subHeaderKinds{QStringLiteral("CSG"), QStringLiteral("FAC"), QStringLiteral("FAH")};

    // The database file of a kind (empty: the standard files).
    std::function<QString(const QString& kind, const EditionContext&)> fileOf;
    // Fixed picture names of the program folder instead of "ent_"/"pied_" + company code.
    QString letterheadName, footerName;
    // Pictures printed full size on a page of their own after each copy of the kinds given:
    // the prefix of the picture, followed by the company code.
    std::vector<std::pair<QString, QStringList>> trailingPictures;
    int ruleChars = 153;            // underscores of a rule across the lines area
    double linesBottom = 11500;     // page break below this (transfer notes 13000)
    double marksBottom = 0;         // column marks closing the table end here; 0: linesBottom
    double closingRuleGap = 200;    // from the last marks to the closing rule
    bool pageFooterText = true;     // pied_ste at the bottom of every page
    double footerTextSize = 9;      // pied_ste's size, bold, on every page
    double footerTextY = 15000;
    // The lowest row of the payment terms, mentions and shipping line under the VAT box; below
    // it they go to a page of their own (the footer text and pictures are further down).
    double termsBottom = 14700;
    // Instead, the rows go as low as the footer picture (or the page's margin) lets the
    // lowest of them stand.
    bool termsDownToFooter = false;
    std::function<bool(const QString& kind, bool valued)> reportOnClose;  // empty: valued copies
    double clientX = 0, titleX = 0; // client line; title, depot and order lines
    bool intraEuNumber = true;
    std::function<QString(const TitleContext&)> title;  // with its "N° "; empty: standard titles
    std::function<bool(const QString& kind, bool valued)> depotLine;  // empty: delivery and transfer notes
    std::vector<ColumnHead> heads;  // empty: the standard heads
    bool factoringAnswer = false;   // the factoring answer written to fac_clm of ZK invoices
    PageHook headerAddition;        // every page, after the pictures
    // Lines.
    double refSize = 7;
    double lineRemX = 9450, lineQtyX = 10700;
    int maxCodeGroups = 4;          // groups of seven of a reimbursement code before the rest
    bool transferSubTitle = true;   // "Bon de Transfert N° " for a transfer note taken over
    bool textLineDesignationOnly = false;  // a text line prints fac_li1 alone, no memo
    // Codes "NSOUMIS" and approvals "NON SOUMIS" are not printed; a unit's approval takes the
    // second row ("Homologation : ") and its code a third.
    bool unsubmittedCodes = false;
    bool untrackedLotRow = false;  // "N° Lot : " row of a reimbursed article without registration
    bool approvalRow = false;      // a unit's approval on its second row and its code on a third
    bool recapByLot = false;       // recap groups also by lot (fac_id1, fac_id2), printed at 4800
    double recapQtyX = 10650, recapAmountX = 9950;
    bool unitRefOnSecondRow = false;  // a unit's reference on its second row; "Lot : ... -- Pièce : " 
    bool expiryAsStored = false;   // fac_dpr as stored, not month/year
    bool breakAtLineStart = false; // the page breaks before a line that starts below the bottom
    bool textBlocks = false;       // a row without quantity or registration opens a block of designations
    // A text of several lines: the lines before the last break 200 apart (the first 200 below
    // the row's start), the page tested after each one's marks, the rest 250 below them.
    // Otherwise every line of the text is 250 below the previous one.
    bool memoTightRows = false;
    // The page test of a text's line reads Y after its marks; the lines after a break in size 8.
    bool memoBreakAfterMarks = false;
    bool textLineIdPrefix = true;  // a text line's designation after its fac_id1 and " - "
    bool orderColumns = true;      // client orders: quantity at 8200 and remainder at 10700, no expiry
    bool creditSubHeaders = true;  // a credit note prints the sub-headers of the notes it took over
    bool transferBottom = true;    // transfer notes' lines run down to 13000 instead of linesBottom
    // Totals.
    std::function<double(double y)> vatBoxTop;  // empty: 12000
    std::array<double, 3> boxOffsets{800, 1000, 1100};  // exempt carriage, deposit, net below the top
    // The lowest row the VAT box may print (0: the box grows down): a box of more rows rises.
    double boxLowestRow = 0;
    QString netGap = QStringLiteral("  ");      // between the net to pay and the document's currency
    // The currency printed after the net to pay whatever the document's own (empty: the
    // document's currency).
    QString netCurrency;
    // The net in euros (nullopt: no euro line); empty: by the document's currency and rate.
    std::function<std::optional<double>(double net, const PageContext&)> euroAmount;
    bool writeEuroRate = false;     // the rate typed for the run written to fac_eur
    bool euroWidthLeadingZero = false;  // the euro amount right-aligned as "#####0.00", not "#######.00"
    PageHook tableClosed;           // valued copy, after the page number of the closed table
    PageHook paymentAddition;       // valued copy, after the payment row
    PageHook unvaluedEnd;           // copy without values, after its page number
    // Barcode editions: each line tests the page break with the height its reimbursement codes
    // need, is ruled off from the previous one and prints its codes as Code 128 symbols with
    // their labels in a column of their own (barcode_lines.cpp).
    bool barcodeLines = false;
    // The page of the barcode editions: the lines table drawn as a frame with column rules,
    // the first line at 6400, and their own footer and totals box (barcode_page.cpp).
    bool barcodePage = false;
    // x of the company footer text at the foot of the barcode editions' pages.
    double footerTextX = 100;
    // The head of the identification column.
    QString identificationHead = QStringLiteral("Identification");
    double identificationHeadX = 6000;
    // Captions of the window and of its range frame for a kind; none keeps the window's own.
    std::function<std::pair<QString, QString>(const QString& kind)> kindCaptions;
    // The older barcode edition's own page header and footer (barcode_older_page.cpp).
    bool olderBarcodePage = false;
    // Bottom limit of the barcode lines for a company (a line starting below it goes to the
    // next page); empty: 11500, transfer notes linesBottom.
    std::function<double(const Company&)> barcodeMaxLg;
    // Two-sided printing for a run whose kind has one of its trailingPictures loaded; the
    // printer's own mode is set back at the end of the run.
    bool duplexWithTrailingPictures = false;
    // The load also opens the sales file of the follow-up ("doranel.mdb" when aig_suivi is
    // "O", else "vente.mdb"), which must exist for the window to open.
    bool salesFileAtLoad = false;

    // Seams of the factoring edition's company layouts; the defaults keep every other edition.
    // The profile as the run tailors it to its company and site (empty: as it stands).
    std::function<void(EditionProfile&, const EditionContext&)> tailor;
    // The header and line tables of a kind (empty: strface and strfacl).
    std::function<std::pair<QString, QString>(const QString& kind)> tablesOf;
    QString pictureCode;              // code of the program folder's pictures; empty: the company code
    QLineF footerRule;                // drawn with the footer picture; null: none
    double addressTop = 2900;         // first row of the recipient block
    double clientY = 4550;            // client line; the title and the order line keep their distance to it
    bool orderLabelNeedsReference = false;  // "Commande : " only before a reference, the date alone otherwise
    double surgeonX = 0;              // fac_chr on the order line and after a sub-header's title; 0: never
    bool deliveryAddresses = false;   // a delivery note's address recorded apart replaces the client's
    bool refWithSuffix = true;        // fac_fref after the reference (company ZK apart)
    bool unitImmSuffix = false;       // " -- Imm : " and fac_fref after a unit's identification
    QStringList silentCodes;          // reimbursement codes not printed, compared trimmed
    double ttcX = 0;                  // the amount including tax, 6 pt, in the price columns; 0: none
    bool recapInPlace = false;        // recap mode: a text line, text block or article prints on the current Y
    double lowLinesGap = 0;           // added before the totals when the lines ended below the bottom
    double summaryOverflow = 0;       // the VAT box goes to a new page when the page number lands below; 0: never
    // Positions of the barcode editions' pages and lines.
    BarcodeGeometry barcode;
    double vatCodeX = 300;          // the code column of the VAT rows and "FRANCO"
    double vatCodeColumnEnd = 1000;  // the rule that closes that column on the right
    // The postal invoice: every page header tells a distributor client (client family "001")
    // from the others; a distributor's lines print as text, their reimbursement codes written
    // out, without barcodes (distributor_lines.cpp), under the head "Identification".
    bool distributorLines = false;
    // The totals of the documents go back to their header rows together, in one transaction,
    // once the run's documents are printed (also when the run stops on an error), rather
    // than one commit per copy: a run of a hundred documents does not wait on a hundred disk
    // writes.
    bool writeBacksAtEnd = false;
};

// The standard edition QV_docedt and its older copy ZRB_docedt.
const EditionProfile& standard_profile();
const EditionProfile& older_profile();

// The letterhead code of an option (1 "KSTR", 2 "NVT", 3 "TRV", 4 "HLD"), empty for 0.
QString letterhead_code(int option1);

}  // namespace kv::editions
