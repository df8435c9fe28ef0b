#pragma once
// The printer object every window prints through, in the manner the windows were designed
// around: positions in twips (1440 per inch) from the top-left corner of the printable area,
// a current position (currentX/currentY), a current font (name, size, bold, italic,
// underline), text printed with its top-left corner at the current position, lines and boxes,
// pictures, text width and height, new page, end of document, copies, duplex, orientation.
//
// How a window prints:
//
//     kv::print::Printer& p = kv::print::current_printer();
//     kv::gv().imp_ok = "N";
//     choix_imprimante(this, 0);                  // shell/QV_imprime.h: the printer dialog
//     if (kv::current_error().number == kv::print::err::Cancel) {   // 32755: cancelled
//         p.endDoc();
//         p.setOrientation(1);
//         return;                                  // nothing printed, nothing reported
//     }
//     kv::print::Printer& out = kv::print::current_printer();  // the dialog may change it
//     out.setFontName("Arial Narrow");
//     out.setFontSize(12);
//     out.setFontBold(true);
//     out.setCurrentX((out.scaleWidth() - out.textWidth(title)) / 2);
//     out.setCurrentY(0);
//     out.print(title);
//     out.line(0, 250, out.scaleWidth(), 250);
//     out.newPage();                                // takes effect with the next output
//     out.endDoc();                                 // sends the pages
//
// Fetch current_printer() again after the dialog: confirming another printer replaces the
// current one. Errors are PrintError exceptions (a DbError, so the error traps and aff_erreur
// read their number and text as for any other error of the system).
//
// A new page takes effect with the next output: a page break that follows another with nothing
// printed in between, that comes before the first output of a document or that is followed by
// the end of the document produces no empty sheet. page() already gives the new number right
// after newPage(), so a page header can print it.
//
// Font names are those the windows ask for; they are drawn and measured with installed
// metric-compatible fonts ("Arial" -> "Liberation Sans", "Arial Narrow" -> "Liberation Sans
// Narrow", "Courier New" -> "Liberation Mono", "Times New Roman" -> "Liberation Serif"; any
// other name is left to the font configuration). textWidth() is the real width of the text in
// that font at the printer's resolution, the same in every back end, so that layout code
// computes the same positions in tests and on paper.
//
// Back ends: a real printer or a PDF file (QPainter on a QPrinter), and a recording back end
// that keeps every operation for tests (see Recording and RecordingScope).

#include "platform/db/db.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QPrinterInfo;
class QPaintDevice;

namespace kv::print {

constexpr double kTwipsPerInch = 1440.0;

// Error numbers of the printer, kept from the object the windows were designed around.
namespace err {
constexpr int FileNotFound = 53;     // picture file missing
constexpr int InvalidValue = 380;    // a setting the printer refuses (copies, orientation...)
constexpr int BadPicture = 481;      // file is not a picture
constexpr int PrinterError = 482;    // the job cannot be started on the device
constexpr int NotSupported = 483;    // the printer has no such setting (duplex)
constexpr int NoPrinter = 484;       // no printer installed
constexpr int PdfUnavailable = 1000; // the PDF output cannot be written
constexpr int Cancel = 32755;        // the printer dialog was cancelled (never raised)
}  // namespace err

class PrintError : public db::DbError {
public:
    using db::DbError::DbError;
};

// The installed font that stands for a font name the windows ask for.
QString mapped_font_family(const QString& name);

struct FontSpec {
    QString name = QStringLiteral("Arial");  // as the window asked for it
    double size = 10.0;                      // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
// The font a FontSpec is drawn and measured with (mapped family, no hinting, no kerning).
QFont make_font(const FontSpec& spec);

// Device name, driver name and port of a printer.
struct PrinterInfo {
    QString device_name;
    QString driver_name;
    QString port;
};

// What a printer accepts; a setting outside it is refused with PrintError.
struct Capabilities {
    bool duplex = true;    // without it, reading or setting the duplex mode raises NotSupported
    int max_copies = 999;
};

// What a PDF printer's file holds: the whole run, or the last document.
enum class PdfFile { Run, Document };

// ---- Recording -------------------------------------------------------------------------

enum class OpKind { Text, Line, Box, FilledBox, Picture, NewPage, EndDoc, KillDoc };

// One recorded operation. Documents and pages count from 1. Text: x, y, font, text, colour. Line and
// boxes: (x, y)-(x2, y2) and draw_width. Picture: x, y, x2 = width, y2 = height, text = file
// (empty when drawn from an image in memory). NewPage: the page it starts. EndDoc: page = the
// number of pages of the document ended (0 when nothing was printed). KillDoc: the document
// that was abandoned. Every operation also carries the two-sided mode its document is printed
// with (duplex: 1 one-sided, 2 long edge, 3 short edge), the job setting in force when the
// document began.
struct PrintOp {
    OpKind kind = OpKind::Text;
    int document = 1;
    int page = 1;
    double x = 0, y = 0, x2 = 0, y2 = 0;
    FontSpec font;
    QString text;
    int draw_width = 1;
    int duplex = 1;
    QColor color = QColor(Qt::black);  // Text: the fore colour it was printed in
};

// Every operation of a recording printer, with queries for tests. A document argument of 0
// means every document.
class Recording {
public:
    const std::vector<PrintOp>& ops() const { return ops_; }
    // Texts in the order printed; page 0 = every page.
    QStringList texts(int page = 0, int document = 1) const;
    // The first text operation whose text equals (or contains) the given text, or nullptr.
    const PrintOp* findText(const QString& text, int document = 1) const;
    const PrintOp* findTextContaining(const QString& part, int document = 1) const;
    // Operations of one kind; page 0 = every page.
    std::vector<PrintOp> opsOf(OpKind kind, int page = 0, int document = 1) const;
    // Pages that received output in a document (ended or still open).
    int pageCount(int document = 1) const;
    // Documents that received output (ended, killed or still open).
    int documentCount() const;
    // The two-sided mode a document was printed with; 1 for a document without output.
    int duplex(int document = 1) const;
    void clear() { ops_.clear(); }

    void add(PrintOp op) { ops_.push_back(std::move(op)); }

private:
    std::vector<PrintOp> ops_;
};

namespace detail {
class Backend;
}

// ---- The printer -----------------------------------------------------------------------

class Printer {
public:
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // A recording printer (A4, the same printable area as a PDF file).
    static std::unique_ptr<Printer> makeRecording(
        const PrinterInfo& info = {QStringLiteral("KORVALIS TEST"), QStringLiteral("winspool"),
                                   QStringLiteral("NUL:")},
        const Capabilities& capabilities = {});
    // An installed printer of the platform.
    static std::unique_ptr<Printer> makeDevice(const QPrinterInfo& info);
    // A printer that writes to a PDF file (A4), complete when each document ends. Run: the
    // file holds every document of the printer one after the other (a print run to a file
    // chosen in the printer dialog). Document: the file holds the last document only (a run
    // that names each document's file once the document has ended).
    static std::unique_ptr<Printer> makePdf(const QString& path,
                                            const QString& deviceName = QStringLiteral("PDF"),
                                            PdfFile mode = PdfFile::Run);
    // The printer of a workstation without any installed printer: every output and every device
    // query raises NoPrinter; ending a document (there is none) and setting the orientation
    // do not, so that a run cancelled in the printer dialog ends quietly.
    static std::unique_ptr<Printer> makeNone();

    // Device.
    QString deviceName() const;
    QString driverName() const;
    QString port() const;
    Capabilities capabilities() const;

    // Position, in twips from the top-left of the printable area.
    double currentX() const;
    double currentY() const;
    void setCurrentX(double x);
    void setCurrentY(double y);

    // Font, kept until changed (it carries over from one routine of a window to the next).
    QString fontName() const;
    double fontSize() const;
    bool fontBold() const;
    bool fontItalic() const;
    bool fontUnderline() const;
    void setFontName(const QString& name);
    void setFontSize(double points);
    void setFontBold(bool on);
    void setFontItalic(bool on);
    void setFontUnderline(bool on);
    FontSpec font() const;

    // Colour of the text printed from now on; black until changed, kept from one document to
    // the next as the font is. Lines, boxes and pictures keep their own colours.
    QColor foreColor() const;
    void setForeColor(const QColor& color);

    // Text with its top-left corner at the current position. print() then goes to the start of
    // the next line (currentX 0, currentY + text height); printInline() stays on the line,
    // after the text (the trailing ";" of a print statement). A line break in the text starts
    // the next line at x 0.
    void print(const QString& text);
    void printInline(const QString& text);

    // Size of a text in the current font, in twips (height: one line per line of text).
    double textWidth(const QString& text) const;
    double textHeight(const QString& text = QStringLiteral("X")) const;

    // The printable area in twips, for the current orientation.
    double scaleWidth() const;
    double scaleHeight() const;

    // Lines and boxes between two corners; the current position moves to (x2, y2).
    void line(double x1, double y1, double x2, double y2);
    void box(double x1, double y1, double x2, double y2);
    void filledBox(double x1, double y1, double x2, double y2);
    // Width of lines in printer dots, counted at 600 dots per inch whatever the device, so that
    // lines look the same on every printer and in a PDF file.
    int drawWidth() const;
    void setDrawWidth(int dots);

    // A picture at (x, y), stretched to width x height; a width or height <= 0 takes the
    // picture's own size (pictureSize).
    void paintPicture(const QString& path, double x, double y, double width = -1,
                      double height = -1);
    void paintPicture(const QImage& image, double x, double y, double width = -1,
                      double height = -1);
    // Own size of a picture in twips, from the resolution the file records (a 96-dpi picture
    // 15 twips a pixel, a 144-dpi one 10; 96 when it records none). FileNotFound or
    // BadPicture when it cannot be loaded.
    static QSizeF pictureSize(const QString& path);
    static QSizeF pictureSize(const QImage& image);

    // Pages and documents.
    void newPage();
    // Starts the pending page and leaves it blank: the next newPage() then makes a new page
    // although nothing was drawn on this one (the back of a sheet in a two-sided run).
    void blankPage();
    void endDoc();   // sends the pages of the document (nothing when nothing was printed)
    void killDoc();  // abandons the document under way
    int page() const;              // number of the page being printed
    int lastDocumentPages() const; // pages of the last document ended (0 when empty)

    // Job settings, for the next document (orientation: from the next page).
    int copies() const;
    void setCopies(int copies);          // 1 to capabilities().max_copies
    int duplex() const;                  // 1 simplex, 2 long edge, 3 short edge
    void setDuplex(int mode);
    int orientation() const;             // 1 portrait, 2 landscape
    void setOrientation(int orientation);

    // The operations of a recording printer; nullptr for a real printer or a PDF file.
    const Recording* recording() const;

private:
    explicit Printer(std::unique_ptr<detail::Backend> backend);
    detail::Backend& backend() const;  // NoPrinter when there is none
    void beginOutput();
    void emitText(const QString& text, bool inline_);
    void boxOp(double x1, double y1, double x2, double y2, int kind);
    QFont qfont() const;

    std::unique_ptr<detail::Backend> backend_;
    FontSpec font_;
    QColor foreColor_ = QColor(Qt::black);
    double x_ = 0, y_ = 0;
    int drawWidth_ = 1;
    int copies_ = 1, duplex_ = 1, orientation_ = 1;
    int document_ = 1;
    int page_ = 1;
    bool inDocument_ = false;
    bool dirty_ = false;         // the current page has output
    bool breakPending_ = false;  // a new page was asked for and not yet started
    int lastDocumentPages_ = 0;
};

// ---- The current printer ---------------------------------------------------------------

// The printer every window prints through. On first use: the platform's default printer (or
// the first installed one), or the printer that raises NoPrinter when none is installed.
Printer& current_printer();

// A print run cut short by an error: its pages are dropped rather than sent in part. A second
// failure while dropping them (the printer already gone) is not reported over the first one.
void abandon_print_run(Printer* printer) noexcept;
std::shared_ptr<Printer> current_printer_handle();
void set_current_printer(std::shared_ptr<Printer> printer);

// Installs a recording printer as the current printer for its lifetime, then puts the
// previous one back.
class RecordingScope {
public:
    explicit RecordingScope(
        const PrinterInfo& info = {QStringLiteral("KORVALIS TEST"), QStringLiteral("winspool"),
                                   QStringLiteral("NUL:")},
        const Capabilities& capabilities = {});
    ~RecordingScope();
    RecordingScope(const RecordingScope&) = delete;
    RecordingScope& operator=(const RecordingScope&) = delete;

    Printer& printer() const { return *printer_; }
    const Recording& recording() const { return *printer_->recording(); }

private:
    std::shared_ptr<Printer> previous_;
    std::shared_ptr<Printer> printer_;
};

// ---- Installed printers ----------------------------------------------------------------

// The list of installed printers and the way to open one, behind a seam for tests.
class PrinterSource {
public:
    virtual ~PrinterSource() = default;
    virtual std::vector<PrinterInfo> installed() = 0;         // in the platform's order
    virtual std::optional<PrinterInfo> defaultPrinter() = 0;  // none when nothing is installed
    virtual std::unique_ptr<Printer> open(const PrinterInfo& info) = 0;
};

void set_printer_source(PrinterSource* source);  // nullptr: the platform's printers
PrinterSource& printer_source();
std::vector<PrinterInfo> installed_printers();
std::unique_ptr<Printer> open_printer(const PrinterInfo& info);

// A fixed list of installed printers whose every printer records (installed for its
// lifetime). The first one is the default.
class FixedPrinters : public PrinterSource {
public:
    explicit FixedPrinters(std::vector<PrinterInfo> printers, const Capabilities& capabilities = {});
    ~FixedPrinters() override;
    FixedPrinters(const FixedPrinters&) = delete;
    FixedPrinters& operator=(const FixedPrinters&) = delete;

    std::vector<PrinterInfo> installed() override { return printers_; }
    std::optional<PrinterInfo> defaultPrinter() override;
    std::unique_ptr<Printer> open(const PrinterInfo& info) override;
    int opened() const { return opened_; }

private:
    std::vector<PrinterInfo> printers_;
    Capabilities capabilities_;
    PrinterSource* previous_ = nullptr;
    int opened_ = 0;
};

}  // namespace kv::print
