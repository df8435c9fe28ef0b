#pragma once
// The edition engine of the client documents: the print run over a range of numbers, one
// copy of a document (page header, lines with their sub-headers, column rules and page
// breaks, recap by reference, totals and VAT summary with the write-back, page bottom), and
// the shipping record of delivery and transfer notes. Everything is laid out in twips on the
// current printer (kv::print::current_printer()), so the same run prints to a printer, to a
// PDF file and to the recording back end. A window is a profile of differences
// (edition_profile.h) over this one engine.

#include "editions/edition_profile.h"
#include "editions/edition_totals.h"
#include "data/unit_marks.h"
#include "platform/db/db.h"
#include "platform/print/column_text.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace kv::print {
class Printer;
}
namespace kv::ui {
class Progress;
}

namespace kv::editions {

// One row of a header or line table, read whole; a field missing or Null reads as absent.
struct EditionRow {
    qint64 rowid = -1;
    QHash<QString, QVariant> values;

    bool isNull(const QString& f) const;
    QString text(const QString& f) const;  // "" for Null
    double num(const QString& f) const;    // 0 for Null
    bool hasText(const QString& f) const { return !text(f).isEmpty(); }
};

// What the print run reads of the global context, copied at the window's load.
struct EditionContext {
    QString kind;  // typ_doc (or typ_doc2 for the older window)
    QString mode;  // mode_edt
    QString numDeb, numFin, numOrig;
    QString codSte, nomSte, piedSte, cdcSte, cnsSte;
    QString userAbr;
    QString cheminApp, cheminData;
    QString webAddress;  // the company's web address of the general-terms mention
    QString aigSuivi;    // aig_suivi: the second sales database is read
    QString codInst;     // cod_inst
    QString codDossier;  // cod_dossier: the company row, "VQ" a site with layouts of its own
    QString cheminSte2;  // chemin_ste2: the second company's folder
};
EditionContext context_from_globals(const EditionProfile& profile);

// The operator's choices of the copy entry.
struct EditionChoices {
    QString txtval = QStringLiteral("O");  // "Edition valorisée" of the delivery-note series
    int nbBl = 0, nbFp = 0, nbFa = 1;      // Txtexpbl, txtexpfp, txtexpfa
    int option1 = 1;                       // letterhead option
    int option3 = 0;                       // line order
    // The Swiss edition's choices: material text (0 implantable, 1 instrumental, 2 none),
    // origin (3 France, 2 USA), the euro total and its rate for one franc.
    int material = 0;
    int origin = 3;
    bool euroTotal = false;
    double euroRate = 0;
    QString factoring = QStringLiteral("O");  // the factoring answer of company ZK
    bool fromShipping = false;  // the shipping follow-up was the visible caller of the window
};

// A line the totals count: not a text line, and a registration number or a quantity.
bool counted_line(const EditionRow& line);

// The database file of a document kind; empty for a kind the edition does not print.
QString edition_file(const QString& kind);

// The setting of the installation holding the company's web address.
inline constexpr const char* kWebAddressSetting = "editions/site_web";

// The letterhead picture "ent_<code>" or "pied_<code>" of the program folder, found without
// regard to case: the ".BMP" file, replaced by the ".JPG" one when jpg is true and it exists.
// A null image when there is none.
QImage find_letterhead(const QString& folder, const QString& prefix, const QString& code, bool jpg);

class EditionEngine {
public:
    EditionEngine(const EditionProfile& profile, EditionContext context);
    EditionEngine(const EditionEngine&) = delete;
    EditionEngine& operator=(const EditionEngine&) = delete;

    // The load: the kind's database and "mondrel.mdb" (DbError for a kind without a database),
    // and the company's own letterhead pictures.
    void open();
    const EditionProfile& profile() const { return profile_; }
    const EditionContext& context() const { return ctx_; }

    // The whole print request after OK: checks the counts and the range, the printer dialog
    // and its cancel, the run under its error trap. owner is the dialog's owner.
    // Returns the number of copies printed.
    int lance_edition(QWidget* owner, const EditionChoices& choices);

    // The run itself (no dialog, no trap): every document of the range in its copies.
    int edition_plage(const EditionChoices& choices);
    // The same run over a list of documents, in the list's order: each number is printed as
    // the range of that one number would be. A number without a document is passed over and
    // added to missing; a document without lines is passed over.
    int edition_liste(const QStringList& numbers, const EditionChoices& choices, QStringList* missing = nullptr);
    // Called once a document's copies are printed, with its main header row and the copies
    // printed of it: a run that gives each document a job of its own ends the job there.
    void setDocumentDone(std::function<void(const EditionRow& header, int copies)> done) {
        documentDone_ = std::move(done);
    }

    // A run that only counts the pages it lays out (on a recording printer) writes no totals
    // back to the documents.
    void setWriteBacks(bool on) { writeBacks_ = on; }

    // The procedures, public for the tests that drive one of them.
    void edite_document();
    void entete_page();
    void trace_colonnes();
    void fin_de_page();
    void sous_entete(const QString& nbl);
    void ligne_document();
    void ligne_recap();
    void pied_document();
    // The line of a barcode edition and its column of reimbursement codes (barcode_lines.cpp).
    void edite_ligne_barre();
    void codes_lpp(const QString& tip);
    void libelle_lpp();
    // The line of a distributor client on the postal invoice, text only (distributor_lines.cpp).
    void ligne_distri();
    // The postal invoice's names of the barcode routines it prints with: the line with its
    // codes, the delivery-note sub-header of the line's note, the footer and totals.
    void ligne_barre() { edite_ligne_barre(); }
    void entete_bl(const QString& nbl) { sous_entete_barre(nbl); }
    void pied_facture() { pied_document(); }
    bool distributorClient() const { return xdistri_; }
    // The page header and the footer of the barcode editions (barcode_page.cpp).
    void entete_barre();
    void pied_barre();
    void footerPicture();
    // Where the company's footer picture stands on the pages of the run; none without one.
    std::optional<QRectF> footerPictureRect() const;
    void sous_entete_barre(const QString& nbl);
    // The page header and the footer of the older barcode edition (barcode_older_page.cpp).
    void entete_barre_ancien();
    void pied_barre_ancien();

    // What tests read back.
    int copiesPrinted() const { return copies_; }
    bool letterheadLoaded() const { return xent_ == QLatin1String("O"); }
    bool footerLoaded() const { return xpied_ == QLatin1String("O"); }
    bool runStarted() const { return started_; }

private:
    TotalsInput totals_input(const EditionRow& h) const;
    void vat_rows(const EditionRow& h, const TotalsInput& in, const Totals& t);
    print::Printer& p() const;
    void text(double x, double y, const QString& s);
    // An amount of the lines area at x, or, where a column mark would run through it,
    // right-aligned inside the column that holds most of it.
    void cell(double x, double y, const QString& s);
    void fontSize(double size);
    void bold(bool on);
    // A text of the lines area kept inside its column, up to right (0: the stroke of the next
    // column mark, less a gap): at (x, Y) as it is when it fits; otherwise its pieces each
    // start a row of their own (a piece's separator is printed only after another piece on
    // the same row), and a row the column does not hold is drawn smaller, down to smallest,
    // or wrapped at its blanks, as print::column_rows lays them. The rows under the first are printed
    // when the line opens its next row, or at its end.
    using ColumnPiece = print::ColumnPiece;
    void columnText(double x, const std::vector<ColumnPiece>& pieces, double right = 0, double smallest = 6);
    void columnText(double x, const QString& s, double right = 0, double smallest = 6) {
        columnText(x, std::vector<ColumnPiece>{{s, {}}}, right, smallest);
    }
    // A unit's lot after its label, whole, and its serial apart (one blank between them when
    // they share a row).
    static std::vector<ColumnPiece> lotPieces(const QString& label, const data::LineLot& lot);
    static data::LineLot lineLot(const EditionRow& l);  // the line's lot whole and its serial
    double columnEnd(double x) const;  // where a text of the lines area starting at x must end
    std::vector<double> columnStrokes() const;  // the x of the lines area's column strokes, in order
    bool fitsBefore(double x, double right, const QString& s) const;
    // The rows a text of the line's current row continues on, each opened with its marks.
    void flushRowOverflow();
    void nextRow();  // the line's next row, under the rows its texts continue on
    struct OverflowText {
        double x = 0;
        QString text;
        double size = 8;
    };
    std::vector<std::vector<OverflowText>> overflow_;
    void rule(double y);              // 153 underscores at x 0
    void marks(double y);             // one row of the lines' column marks
    void subMarks(double printed);    // the marks beside a sub-header row
    void closeMarksToBottom();        // column marks down to the bottom of the lines area
    double bottom() const;            // 13000 for transfer notes, else 11500
    bool valued() const { return txtval_ == QLatin1String("O"); }
    bool kindIs(std::initializer_list<const char*> kinds) const;
    const EditionRow& header() const;   // the document's main header row
    const EditionRow& current() const;  // the header row Rs1 stands on
    void loadLetterheads(const QString& code);
    void loadDocument(const QString& number);
    void shippingStep();
    void cancelEmptyDocument();
    void startGroup(const EditionRow& line);
    void printReferenceCell(const EditionRow& line);
    void printPriceColumns(const EditionRow& line);
    void amountWithTax(double value);  // company ZJ's amount including tax, 6 pt
    bool silentCode(const QString& tip) const;
    QString shippingText(const EditionRow& row) const;
    // The first value a query of the company's lists gives for a code (a client's intra-EU
    // number, a label, a rate; invalid when no row has it), read once per run: a run prints the
    // same few codes on page after page. The values read are forgotten when a run starts.
    QVariant lookup(const QString& sql, const QString& code) const;
    double vatRate(int code, const QString& date) const;
    void pageBottom();                // closing rule, page number, footer text
    // pied_ste, whole, in the one size of the footer; wrapped left of right when it is given.
    void companyFooter(double x, double y, double right = 0);
    double companyFooterHeight();  // the company line's height in twips
    double companyFooterRows() const;  // the room its rows take above the footer picture (200 each)
    // The title of the document in hand with its number and date ("FACTURE N° 000123 du ...").
    QString documentTitle(const EditionRow& h) const;
    // A new page for the terms and mentions that do not fit under the totals: its number, and
    // the document's title, number, date and client at its top. Payment terms start at 1600.
    void termsPage();

    bool writeBacks_ = true;
    EditionProfile tailored_;  // the profile as tailored to the run's company and site
    const EditionProfile& profile_;
    EditionContext ctx_;
    db::Database Db1, Db2;
    db::Database Db3;  // delivery addresses, when the run prints them
    QString headerTable_ = QStringLiteral("strface"), lineTable_ = QStringLiteral("strfacl");
    print::Printer* printer_ = nullptr;
    std::function<void(const EditionRow& header, int copies)> documentDone_;

    // The document being printed: its header rows (main first, sub-headers in the order of
    // the take-overs), the header row in use, its lines in print order, the current line.
    QString num_doc;
    std::vector<EditionRow> rows_;
    int rs1_ = 0;
    std::vector<EditionRow> lines_;
    int rs2_ = 0;

    // Members of one copy.
    QString txtval_ = QStringLiteral("O");
    int option1_ = 1, option3_ = 0;
    bool recap_ = false;
    int xpage = 0;
    double X = 0, Y = 0;
    double xreport = 0;
    bool aig_rem = false;
    std::array<double, 4> mht{}, ttc{};
    QString actuel, x_derniere, cod1_;
    QString edt_ref, edt_li1, edt_li2, edt_tva;
    double edt_px = 0, edt_remx = 0, edt_ht = 0, edt_qte = 0;
    double edt_sum = 0;  // the summed amounts of the grouped lines
    double edt_ttc = 0;  // the summed amounts including tax of the grouped lines
    bool edt_nullAmounts = false;
    int xnbedt = 0;

    QImage imgent_, imgpied_;
    QString xent_ = QStringLiteral("N"), xpied_ = QStringLiteral("N");
    QSet<QString> shipped_;  // documents whose shipping step was taken in this run
    // The document printed now is an invoice that a live desk has in entry elsewhere: it is
    // printed as it stands and nothing of it is written (its totals stay that desk's to write).
    bool heldElsewhere_ = false;
    QSet<QString> euroWarned_;  // documents told to have no conversion rate
    double pageTop_ = 0;  // Y where the page header left the first line of the page
    double headingMarksRow_ = -1e9;  // the last row of column marks through the heads
    QString xlib;         // the label of the reimbursement code being printed
    int copies_ = 0;
    bool started_ = false;
    bool firstCopy_ = true;
    EditionChoices choices_;
    bool credit_ = false;  // the document's total excluding tax is negative: a credit note
    QString edt_id1, edt_id2, edt_typ, edt_lot, edt_imm;  // the lot of the recap group, for the editions that group by lot
    std::vector<std::pair<QImage, QStringList>> trailing_;
    void printItems(const std::vector<PrintItem>& items);
    // The run's start (orientation, two-sided printing, the letterhead question and override)
    // and the printing of the documents gathered, each its header rows.
    bool startRun(const EditionChoices& choices);
    void printDocuments(std::vector<std::vector<EditionRow>>& documents, const EditionChoices& choices, bool twoSided);
    void printEach(std::vector<std::vector<EditionRow>>& documents, const EditionChoices& choices, bool twoSided,
                   ui::Progress& progress, bool transfer);
    // The rows of a query of the kind's database read once, forward, in its order.
    std::vector<EditionRow> readRows(const QString& sql, const QVariantList& params) const;
    mutable QHash<std::pair<QString, QString>, QVariant> lookups_;  // by query and code
    // The bottom of the barcode and distributor lines; a text of several rows printed for a
    // distributor lowers it for the rest of the run.
    double lineLimit() const;
    std::optional<double> max_lg_;
    // The write-backs of a run that keeps them for its end (writeBacksAtEnd).
    struct PendingTotals {
        QString table;
        qint64 rowid = -1;
        QVariantList values;
    };
    std::vector<PendingTotals> pendingTotals_;
    void writePendingTotals();
    bool xdistri_ = false;  // the document's client is a distributor (client family "001")
    void headerAddition();  // the profile's texts of every page header
    QRectF clearOfHeaderTexts(QRectF r) const;  // a letterhead kept off those texts
    PageContext pageContext(double y) const;
    std::optional<int> duplexBefore_;  // the printer's mode before a run printed two-sided
    void olderPicture(const QImage& img, const QRectF& at);
    // The older edition's footer picture: on a page the header closes, or on a document's last.
    std::optional<QRectF> olderFooterRect(bool closing) const;
    bool closingOlderPage_ = false;  // the header is closing a full page of the older edition
    // The factoring answer of the run written to the invoice's fac_clm (factoring_notice.h).
    void record_factoring_answer(const EditionRow& h);
    // Once a run, the factoring settings that a printed notice or bank references leave empty.
    void warnFactoringSettings(bool bankReferences);
    bool factoringWarned_ = false;

    // Pieces of the document footer that every page layout prints the same way.
    QString paymentTerms(const EditionRow& h) const;  // "Mode de Règlement : ..." and the due date
    void warnNoEuroRate(const TotalsInput& in);        // once a document, a currency without rate
    void writeBackTotals(const QString& table, const EditionRow& h, const TotalsInput& in, const Totals& t);

    // Pieces of the barcode editions' page header and footer, placed by their callers.
    struct BarcodeHead {
        QString text;
        double x, size;
        bool shown;
    };
    void closeBarcodePage(const QString& mon, double footerTextX);  // number, carried amount, footer text
    void barcodePageNumber();
    void barcodeFooterText(double x, double y, double right = 0);
    // The lines table from top down to the end of the page: its frame, the rule under the
    // heads, the column rules and the heads shown.
    void barcodeLinesTable(double left, double top, double headRule, double right, const std::vector<double>& rules,
                           const std::vector<BarcodeHead>& heads, double headsY);
    // The column rules of the page's lines table, drawn when the page is done, with the rows
    // of the sub-headers left open.
    struct ColumnRules {
        std::vector<double> xs;
        double top = 0, bottom = 0;
        std::vector<std::pair<double, double>> gaps;
    };
    std::optional<ColumnRules> columnRules_;
    void drawColumnRules();
    void barcodeAddress(const EditionRow& h, double top, const char* nameField);
    void barcodeClientLine(const EditionRow& h, double x, double gap);
    void barcodeTitle(const EditionRow& h, QString title, double x);
    bool barcodeOrderLine(const EditionRow& h, double x);  // true when it printed a row
    void barcodeDiscounts(const TotalsInput& in, const Totals& t, double labelX, double amountX);
    // The box and its heads; returns its bottom, under the last row.
    double barcodeTotalsBox(double left, double top, double codeHeadX, const QString& codeHead, double lastRow);
    void barcodeNetToPay(const TotalsInput& in, const Totals& t, double top);
};

}  // namespace kv::editions
