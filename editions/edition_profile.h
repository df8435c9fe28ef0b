#pragma once
// What tells one edition window of the client documents from another: the positions, rules and
// company tests that differ between the standard edition and its older copy (and the later
// variants). The engine (edition_engine.h) is written once and reads every difference here.

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <utility>

namespace kv {
struct GlobalContext;
}

namespace kv::editions {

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
};
using PicturePlacement = std::function<QRectF(const PictureContext&, const QSizeF& own)>;

struct EditionProfile {
    QString windowName;  // objectName of the window
    QString caption;
    bool kindFromTypDoc2 = false;  // the kind is typ_doc2, not typ_doc

    // Lines area.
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

    // Barcode editions: each line tests the page break with the height its reimbursement codes
    // need, is ruled off from the previous one and prints its codes as Code 128 symbols with
    // their labels in a column of their own (barcode_lines.cpp).
    bool barcodeLines = false;
    // The page of the barcode editions: the lines table drawn as a frame with column rules,
    // the first line at 6400, and their own footer and totals box (barcode_page.cpp).
    bool barcodePage = false;
    // Default of "Nbre d'exemplaires" for the kinds other than delivery notes; none gives "1".
    std::function<QString(const Company&)> otherCopies;
    // x of the company footer text at the foot of the barcode editions' pages.
    double footerTextX = 100;
    // The head of the identification column.
    QString identificationHead = QStringLiteral("Identification");
    double identificationHeadX = 6000;
    // Captions of the window and of its range frame for a kind; none keeps the window's own.
    std::function<std::pair<QString, QString>(const QString& kind)> kindCaptions;
};

// The standard edition QV_docedt and its older copy ZRB_docedt.
const EditionProfile& standard_profile();
const EditionProfile& older_profile();

// The letterhead code of an option (1 "KSTR", 2 "NVT", 3 "TRV", 4 "HLD"), empty for 0.
QString letterhead_code(int option1);

}  // namespace kv::editions
