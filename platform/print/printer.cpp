#include "platform/print/printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kv::print {

// ---- Fonts -----------------------------------------------------------------------------

QString mapped_font_family(const QString& name) {
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("arial")) return QStringLiteral("Liberation Sans");
    if (key == QLatin1String("arial narrow")) return QStringLiteral("Liberation Sans Narrow");
    if (key == QLatin1String("courier new")) return QStringLiteral("Liberation Mono");
    if (key == QLatin1String("times new roman")) return QStringLiteral("Liberation Serif");
    return name.trimmed();
}

QFont make_font(const FontSpec& spec) {
    QFont font(mapped_font_family(spec.name));
    font.setPointSizeF(spec.size);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    // Unhinted outlines and no kerning: the advance widths are the font's own, the same at
    // every resolution, and the metric-compatible faces then measure as the named ones do.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setKerning(false);
    return font;
}

namespace {

// The PDF file and the recording printer share one page: A4 with a printable area 1/8 inch
// inside each edge, as on a common office laser printer.
QPageLayout a4_layout(int orientation) {
    return QPageLayout(QPageSize(QPageSize::A4),
                       orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(9, 9, 9, 9), QPageLayout::Point);
}

QSizeF printable_twips(const QPageLayout& layout) {
    const QRectF r = layout.paintRect(QPageLayout::Point);
    return QSizeF(r.width() * 20.0, r.height() * 20.0);
}

// Resolution at which the recording printer measures text: that of the PDF file.
constexpr int kRecordingDpi = 1200;

const QPaintDevice& recording_metrics_device() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dpm = static_cast<int>(std::lround(kRecordingDpi / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        return image;
    }();
    return device;
}

QStringList split_lines(const QString& text) {
    // Most texts are one line: they are not run through the expression.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) return {text};
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

bool same_font(const FontSpec& a, const FontSpec& b) {
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.name == b.name;
}

PrintError invalid(const QString& what) {
    return PrintError(err::InvalidValue, QStringLiteral("Valeur de propriété non valide : %1.").arg(what));
}

}  // namespace

// ---- Back ends -------------------------------------------------------------------------

namespace detail {

struct Where {
    int document = 1;
    int page = 1;
};

struct JobSettings {
    int copies = 1;
    int duplex = 1;
    int orientation = 1;
};

enum class Stroke { Line, Box, Filled };

class Backend {
public:
    virtual ~Backend() = default;
    virtual PrinterInfo info() const = 0;
    virtual Capabilities capabilities() const = 0;
    virtual const QPaintDevice& metricsDevice() const = 0;
    virtual int resolution() const = 0;
    virtual QSizeF printable() const = 0;
    virtual int defaultDuplex() const { return 1; }
    // Settings changed; orientation applies at once (the next page when a document is under
    // way), copies and duplex at the next document.
    virtual void settingsChanged(const JobSettings& settings, bool inDocument) = 0;
    virtual void begin(const JobSettings& settings, Where where) = 0;
    virtual void newSheet(Where where) = 0;
    virtual void text(Where where, const FontSpec& spec, const QFont& font, const QColor& color,
                      QPointF at, const QString& text) = 0;
    virtual void stroke(Where where, Stroke kind, QPointF a, QPointF b, int width) = 0;
    virtual void picture(Where where, const QImage& image, const QString& path, QRectF at) = 0;
    virtual void end(Where where, bool hadOutput, int pages) = 0;
    virtual void abort(Where where, bool hadOutput) = 0;
    virtual const Recording* recording() const { return nullptr; }

    // The QFont of a printer's font and its metrics on this back end's device, made again only
    // when the font changes: a run prints thousands of texts in a few fonts.
    struct Measured {
        FontSpec spec;
        QFont font;
        std::optional<QFontMetricsF> metrics;
    };
    const Measured& measure(const FontSpec& spec) const {
        if (!measured_.metrics || !same_font(measured_.spec, spec)) {
            measured_.spec = spec;
            measured_.font = make_font(spec);
            measured_.metrics.emplace(measured_.font, &metricsDevice());
        }
        return measured_;
    }

private:
    mutable Measured measured_;
};

namespace {

class RecordingBackend : public Backend {
public:
    RecordingBackend(PrinterInfo info, Capabilities caps) : info_(std::move(info)), caps_(caps) {}

    PrinterInfo info() const override { return info_; }
    Capabilities capabilities() const override { return caps_; }
    const QPaintDevice& metricsDevice() const override { return recording_metrics_device(); }
    int resolution() const override { return kRecordingDpi; }
    QSizeF printable() const override { return printable_twips(a4_layout(orientation_)); }
    void settingsChanged(const JobSettings& s, bool) override { orientation_ = s.orientation; }
    void begin(const JobSettings& s, Where) override {
        orientation_ = s.orientation;
        duplex_ = s.duplex;  // the two-sided mode of the whole document
    }

    void newSheet(Where w) override {
        PrintOp op;
        op.kind = OpKind::NewPage;
        place(op, w);
        rec_.add(op);
    }
    void text(Where w, const FontSpec& spec, const QFont&, const QColor& color, QPointF at,
              const QString& t) override {
        PrintOp op;
        op.kind = OpKind::Text;
        place(op, w);
        op.x = at.x();
        op.y = at.y();
        op.font = spec;
        op.text = t;
        op.color = color;
        rec_.add(op);
    }
    void stroke(Where w, Stroke kind, QPointF a, QPointF b, int width) override {
        PrintOp op;
        op.kind = kind == Stroke::Line ? OpKind::Line
                  : kind == Stroke::Box ? OpKind::Box
                                        : OpKind::FilledBox;
        place(op, w);
        op.x = a.x();
        op.y = a.y();
        op.x2 = b.x();
        op.y2 = b.y();
        op.draw_width = width;
        rec_.add(op);
    }
    void picture(Where w, const QImage&, const QString& path, QRectF at) override {
        PrintOp op;
        op.kind = OpKind::Picture;
        place(op, w);
        op.x = at.x();
        op.y = at.y();
        op.x2 = at.width();
        op.y2 = at.height();
        op.text = path;
        rec_.add(op);
    }
    void end(Where w, bool, int pages) override {
        PrintOp op;
        op.kind = OpKind::EndDoc;
        op.document = w.document;
        op.page = pages;
        op.duplex = duplex_;
        rec_.add(op);
    }
    void abort(Where w, bool) override {
        PrintOp op;
        op.kind = OpKind::KillDoc;
        place(op, w);
        rec_.add(op);
    }
    const Recording* recording() const override { return &rec_; }

private:
    void place(PrintOp& op, Where w) const {
        op.document = w.document;
        op.page = w.page;
        op.duplex = duplex_;
    }
    PrinterInfo info_;
    Capabilities caps_;
    int orientation_ = 1;
    int duplex_ = 1;
    Recording rec_;
};

QPrinter::DuplexMode to_qt_duplex(int mode) {
    switch (mode) {
    case 2: return QPrinter::DuplexLongSide;
    case 3: return QPrinter::DuplexShortSide;
    default: return QPrinter::DuplexNone;
    }
}

// A QPainter on a QPrinter: an installed printer, or a PDF file.
class PainterBackend : public Backend {
public:
    // Installed printer.
    explicit PainterBackend(const QPrinterInfo& device)
        : printer_(device, QPrinter::HighResolution) {
        info_.device_name = device.printerName();
        info_.driver_name = device.makeAndModel();
        info_.port = device.location();
        const auto modes = device.supportedDuplexModes();
        caps_.duplex = std::any_of(modes.begin(), modes.end(), [](QPrinter::DuplexMode m) {
            return m != QPrinter::DuplexNone;
        });
        switch (device.defaultDuplexMode()) {
        case QPrinter::DuplexLongSide:
        case QPrinter::DuplexAuto: defaultDuplex_ = 2; break;
        case QPrinter::DuplexShortSide: defaultDuplex_ = 3; break;
        default: defaultDuplex_ = 1; break;
        }
        printer_.setFullPage(false);
    }
    ~PainterBackend() override {
        if (painter_.isActive()) painter_.end();
    }

    PrinterInfo info() const override { return info_; }
    Capabilities capabilities() const override { return caps_; }
    const QPaintDevice& metricsDevice() const override { return printer_; }
    int resolution() const override { return printer_.resolution(); }
    int defaultDuplex() const override { return defaultDuplex_; }
    QSizeF printable() const override { return printable_twips(printer_.pageLayout()); }

    void settingsChanged(const JobSettings& s, bool) override {
        printer_.setPageOrientation(s.orientation == 2 ? QPageLayout::Landscape
                                                       : QPageLayout::Portrait);
        if (!painter_.isActive()) apply(s);
    }

    void begin(const JobSettings& s, Where) override {
        apply(s);
        printer_.setPageOrientation(s.orientation == 2 ? QPageLayout::Landscape
                                                       : QPageLayout::Portrait);
        if (!painter_.begin(&printer_)) {
            throw PrintError(err::PrinterError,
                             QStringLiteral("Impossible d'imprimer sur « %1 ».")
                                 .arg(info_.device_name));
        }
    }
    void newSheet(Where) override { printer_.newPage(); }

    void text(Where, const FontSpec&, const QFont& font, const QColor& color, QPointF at,
              const QString& t) override {
        painter_.setFont(font);
        painter_.setPen(color);
        const QFontMetricsF fm(font, &printer_);
        const QPointF p = dev(at);
        painter_.drawText(QPointF(p.x(), p.y() + fm.ascent()), t);
    }
    void stroke(Where, Stroke kind, QPointF a, QPointF b, int width) override {
        const double w = std::max(1, width) * printer_.resolution() / 600.0;
        painter_.setPen(QPen(Qt::black, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        const QPointF pa = dev(a), pb = dev(b);
        if (kind == Stroke::Line) {
            painter_.setBrush(Qt::NoBrush);
            painter_.drawLine(pa, pb);
            return;
        }
        painter_.setBrush(kind == Stroke::Filled ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
        painter_.drawRect(QRectF(pa, pb).normalized());
        painter_.setBrush(Qt::NoBrush);
    }
    void picture(Where, const QImage& image, const QString&, QRectF at) override {
        painter_.drawImage(QRectF(dev(at.topLeft()), dev(at.bottomRight())), image);
    }
    void end(Where, bool hadOutput, int) override {
        if (hadOutput && painter_.isActive()) painter_.end();
    }
    void abort(Where, bool hadOutput) override {
        if (!hadOutput) return;
        printer_.abort();
        if (painter_.isActive()) painter_.end();
    }

private:
    QPointF dev(QPointF twips) const {
        const double k = printer_.resolution() / kTwipsPerInch;
        return QPointF(twips.x() * k, twips.y() * k);
    }
    void apply(const JobSettings& s) {
        printer_.setCopyCount(s.copies);
        if (caps_.duplex) printer_.setDuplex(to_qt_duplex(s.duplex));
    }

    mutable QPrinter printer_;
    QPainter painter_;
    PrinterInfo info_;
    Capabilities caps_;
    int defaultDuplex_ = 1;
};

// A PDF file. The pages are drawn as they come into a work file beside the file, which takes
// the file's place when the document ends, so that the file is complete as soon as endDoc()
// returns and a document of any length holds no more than the mark being drawn. A file that
// gathers the run (PdfFile::Run) holds every document of the printer one after the other: a
// document never writes over the pages of an earlier one, so the marks of the documents of
// the run are also kept in a spool file, from which the next document's work file first draws
// the earlier pages again. A file of its own per document (PdfFile::Document) holds the last
// document only, for runs that give each document's file its name once ended.
class PdfFileBackend : public Backend {
public:
    PdfFileBackend(const QString& path, const QString& deviceName, PdfFile mode)
        : metrics_(QPrinter::HighResolution), path_(path), mode_(mode) {
        metrics_.setOutputFormat(QPrinter::PdfFormat);
        metrics_.setFullPage(false);
        metrics_.setPageLayout(a4_layout(1));
        info_.device_name = deviceName;
        info_.driver_name = QStringLiteral("PDF");
        info_.port = path;
    }
    ~PdfFileBackend() override { dropWork(); }

    PrinterInfo info() const override { return info_; }
    Capabilities capabilities() const override { return caps_; }
    const QPaintDevice& metricsDevice() const override { return metrics_; }
    int resolution() const override { return metrics_.resolution(); }
    QSizeF printable() const override { return printable_twips(metrics_.pageLayout()); }

    // A PDF file just holds the pages one after the other: copies and duplex are not its own.
    void settingsChanged(const JobSettings& s, bool) override { orient(s.orientation); }

    void begin(const JobSettings& s, Where) override {
        orient(s.orientation);
        const bool earlier = mode_ == PdfFile::Run && spooled() > 0;
        // A file that cannot be written is said before anything is drawn.
        if (!earlier) {
            QFile probe(path_);
            if (!probe.open(QIODevice::WriteOnly)) throw unavailable();
            probe.close();
        }
        out_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        out_->setOutputFormat(QPrinter::PdfFormat);
        out_->setOutputFileName(workPath());
        out_->setFullPage(false);
        out_->setPageLayout(a4_layout(earlier ? firstOrientation_ : orientation_));
        if (!painter_.begin(out_.get())) {
            out_.reset();
            throw unavailable();
        }
        firstSheet_ = true;
        painterFont_ = -1;
        penIsText_ = false;
        if (earlier) replay();
        documentStart_ = spooled();
        if (!earlier) firstOrientation_ = orientation_;
        startSheet(orientation_);
    }
    void newSheet(Where) override { startSheet(orientation_); }

    void text(Where, const FontSpec&, const QFont& font, const QColor& color, QPointF at,
              const QString& t) override {
        Mark m;
        m.kind = Mark::Text;
        m.width = runFont(font);
        m.color = color;
        m.a = at;
        m.text = t;
        put(m);
    }
    void stroke(Where, Stroke kind, QPointF a, QPointF b, int width) override {
        Mark m;
        m.kind = kind == Stroke::Line ? Mark::Line : kind == Stroke::Box ? Mark::Box : Mark::Filled;
        m.a = a;
        m.b = b;
        m.width = width;
        put(m);
    }
    void picture(Where, const QImage& image, const QString&, QRectF at) override {
        Mark m;
        m.kind = Mark::Picture;
        m.a = at.topLeft();
        m.b = at.bottomRight();
        if (mode_ == PdfFile::Run) {
            // The run's copy of the picture is drawn, so that every page refers to one picture
            // of the file, and the spool keeps only its number.
            m.width = runPicture(image);
            m.image = pictures_[static_cast<size_t>(m.width)];
        } else {
            m.image = image;
        }
        put(m);
    }
    void end(Where, bool hadOutput, int) override {
        if (!hadOutput || !painter_.isActive()) return;
        painter_.end();
        out_.reset();
        // The complete file takes the place of the one written before (or of the probe).
        QFile::remove(path_);
        if (!QFile::rename(workPath(), path_)) {
            QFile::remove(workPath());
            throw unavailable();
        }
    }
    void abort(Where, bool hadOutput) override {
        if (!hadOutput) return;
        // The abandoned document's pages go; the documents ended before it stay as written.
        dropWork();
        if (mode_ == PdfFile::Run) {
            const qint64 written = spool_ ? spool_->size() : 0;
            if (documentStart_ >= written) {
                pending_.truncate(documentStart_ - written);
            } else {
                pending_.clear();
                spool_->resize(documentStart_);
                spool_->seek(documentStart_);
            }
        }
        if (spooled() == 0) QFile::remove(path_);
    }

private:
    struct Mark {
        enum Kind : quint8 { Text, Line, Box, Filled, Picture, Sheet } kind = Text;
        QColor color;
        QPointF a, b;
        QString text;
        QImage image;
        int width = 1;  // Sheet: the orientation; Picture, Text: its picture's, its font's number
    };
    // A mark as the spool keeps it, followed by the text's UTF-16 code units: written and read
    // back as it is in memory, the spool being read by the process that wrote it.
    struct Record {
        double ax, ay, bx, by;
        qint32 width;
        qint32 color;  // Text: the colour's number among the run's
        qint32 chars;  // Text: the length of its text
        quint8 kind;
    };
    static constexpr qsizetype kSpoolBlock = 256 * 1024;  // marks kept in memory before a write

    PrintError unavailable() const {
        return PrintError(err::PdfUnavailable,
                          QStringLiteral("Impossible d'écrire le fichier PDF « %1 ».").arg(path_));
    }
    // The file the document is drawn into, hidden beside the file it will replace.
    QString workPath() const {
        const QFileInfo f(path_);
        return f.dir().filePath(QLatin1Char('.') + f.fileName() + QStringLiteral(".kvpart"));
    }
    void dropWork() {
        if (painter_.isActive()) painter_.end();
        if (out_) {
            out_.reset();
            QFile::remove(workPath());
        }
    }
    void orient(int orientation) {
        orientation_ = orientation;
        metrics_.setPageOrientation(orientation == 2 ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait);
    }
    static QPageLayout::Orientation qt_orientation(int o) {
        return o == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    }

    void startSheet(int orientation) {
        Mark m;
        m.kind = Mark::Sheet;
        m.width = orientation;
        put(m);
    }
    // The number of a picture among the run's: the letterheads and footers of a run are the
    // same few pictures on every page, kept once here (a picture loaded again by a later
    // document is recognised by its pixels) instead of being encoded into the spool page after
    // page. Drawing the same picture also lets the PDF file hold it once.
    int runPicture(const QImage& image) {
        const auto known = pictureKeys_.constFind(image.cacheKey());
        if (known != pictureKeys_.constEnd()) return known.value();
        int number = -1;
        for (size_t i = 0; i < pictures_.size() && number < 0; ++i)
            if (pictures_[i] == image) number = static_cast<int>(i);
        if (number < 0) {
            number = static_cast<int>(pictures_.size());
            pictures_.push_back(image);
        }
        pictureKeys_.insert(image.cacheKey(), number);
        return number;
    }
    // The number of a font among the run's: a run prints in a few fonts, kept once here with
    // their ascent on the file's pages, so that neither the spool nor the drawing of a text
    // works its font out again.
    int runFont(const QFont& font) {
        if (lastFont_ >= 0 && fonts_[static_cast<size_t>(lastFont_)] == font) return lastFont_;
        for (size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i] == font) return lastFont_ = static_cast<int>(i);
        fonts_.push_back(font);
        ascents_.push_back(-1);
        return lastFont_ = static_cast<int>(fonts_.size() - 1);
    }
    // The number of a text colour among the run's (nearly always the first, black).
    int runColor(const QColor& color) {
        if (lastColor_ >= 0 && colors_[static_cast<size_t>(lastColor_)] == color) return lastColor_;
        for (size_t i = 0; i < colors_.size(); ++i)
            if (colors_[i] == color) return lastColor_ = static_cast<int>(i);
        colors_.push_back(color);
        return lastColor_ = static_cast<int>(colors_.size() - 1);
    }
    // Drawn at once, and kept in the run's spool for the documents after it (a picture, a font
    // and a colour by their numbers among the run's). The records gather in memory and go to
    // the spool file a block at a time, the file made with the first block.
    void put(const Mark& m) {
        draw(m);
        if (mode_ != PdfFile::Run) return;
        Record r{};
        r.ax = m.a.x();
        r.ay = m.a.y();
        r.bx = m.b.x();
        r.by = m.b.y();
        r.width = m.width;
        r.kind = static_cast<quint8>(m.kind);
        if (m.kind == Mark::Text) {
            r.color = runColor(m.color);
            r.chars = static_cast<qint32>(m.text.size());
        }
        pending_.append(reinterpret_cast<const char*>(&r), sizeof r);
        if (r.chars > 0)
            pending_.append(reinterpret_cast<const char*>(m.text.constData()), m.text.size() * qsizetype(sizeof(QChar)));
        if (pending_.size() >= kSpoolBlock) flushSpool();
    }
    // The marks spooled so far, in bytes, written or still in memory (a run of a few pages never
    // needs its spool file).
    qint64 spooled() const { return (spool_ ? spool_->size() : 0) + pending_.size(); }
    void flushSpool() {
        if (pending_.isEmpty()) return;
        if (!spool_) {
            spool_ = std::make_unique<QTemporaryFile>();
            if (!spool_->open()) throw unavailable();
        }
        const bool written = spool_->write(pending_) == pending_.size();
        pending_.clear();
        if (!written) throw unavailable();
    }
    // The pages of the documents ended before, drawn again at the start of the work file.
    void replay() {
        flushSpool();
        if (!spool_) return;
        spool_->flush();
        QFile in(spool_->fileName());
        if (!in.open(QIODevice::ReadOnly)) throw unavailable();
        const qint64 end = spool_->size();
        while (in.pos() < end) {
            Record r;
            if (in.read(reinterpret_cast<char*>(&r), sizeof r) != qint64(sizeof r)) throw unavailable();
            Mark m;
            m.kind = static_cast<Mark::Kind>(r.kind);
            m.a = QPointF(r.ax, r.ay);
            m.b = QPointF(r.bx, r.by);
            m.width = r.width;
            if (m.kind == Mark::Text) {
                if (m.width < 0 || static_cast<size_t>(m.width) >= fonts_.size() || r.color < 0 ||
                    static_cast<size_t>(r.color) >= colors_.size() || r.chars < 0)
                    throw unavailable();
                m.color = colors_[static_cast<size_t>(r.color)];
                m.text.resize(r.chars);
                const qint64 bytes = qint64(r.chars) * qint64(sizeof(QChar));
                if (in.read(reinterpret_cast<char*>(m.text.data()), bytes) != bytes) throw unavailable();
            }
            if (m.kind == Mark::Picture) {
                if (m.width < 0 || static_cast<size_t>(m.width) >= pictures_.size()) throw unavailable();
                m.image = pictures_[static_cast<size_t>(m.width)];
            }
            draw(m);
        }
    }

    // The glyphs of a text the run prints again and again in one font (the column marks, the
    // rules, the headings of every page), shaped once: shaping is most of the cost of drawing a
    // text. A text is shaped here at its second drawing, one printed once being drawn as it
    // comes. Only a text that is one run of glyphs of one font on one baseline is kept, with its
    // glyphs placed from the start of that baseline, so that it is drawn exactly as drawText()
    // draws it; any other (some of its characters taken from another font, an underlined font,
    // a tab) is drawn by drawText() each time.
    const QGlyphRun* shaped(int font, const QString& text) {
        const std::pair<int, QString> key{font, text};
        auto known = shapes_.find(key);
        if (known == shapes_.end()) {
            if (shapes_.size() >= kShapesKept) shapes_.clear();
            shapes_.insert(key, std::nullopt);  // seen once
            return nullptr;
        }
        if (known->has_value()) return known->value().glyphIndexes().isEmpty() ? nullptr : &known->value();
        QGlyphRun run;  // none: drawn by drawText()
        const QFont& f = painter_.font();
        if (!f.underline() && !f.strikeOut() && !f.overline() && !text.contains(QLatin1Char('\t'))) {
            QTextLayout layout(text, f, out_.get());
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            option.setTextDirection(Qt::LeftToRight);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            if (line.isValid()) line.setLineWidth(1e9);
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            if (runs.size() == 1 && !runs.front().positions().isEmpty() && line.isValid() && line.x() == 0) {
                QList<QPointF> positions = runs.front().positions();
                const double y = positions.front().y();
                bool flat = true;
                for (QPointF& at : positions) {
                    flat = flat && at.y() == y;
                    at.ry() -= y;
                }
                if (flat) {
                    run = runs.front();
                    run.setPositions(positions);
                }
            }
        }
        known.value() = run;
        return run.glyphIndexes().isEmpty() ? nullptr : &known.value().value();
    }

    void draw(const Mark& m) {
        QPrinter& out = *out_;
        const double k = out.resolution() / kTwipsPerInch;
        auto dev = [k](QPointF t) { return QPointF(t.x() * k, t.y() * k); };
        switch (m.kind) {
        case Mark::Sheet:
            if (!firstSheet_) {
                out.setPageOrientation(qt_orientation(m.width));
                out.newPage();
            }
            firstSheet_ = false;
            return;
        case Mark::Text: {
            const size_t f = static_cast<size_t>(m.width);
            if (m.width != painterFont_) {
                painter_.setFont(fonts_[f]);
                painterFont_ = m.width;
            }
            if (!penIsText_ || painterColor_ != m.color) {
                painter_.setPen(m.color);
                painterColor_ = m.color;
                penIsText_ = true;
            }
            if (ascents_[f] < 0) ascents_[f] = QFontMetricsF(fonts_[f], &out).ascent();
            const QPointF p = dev(m.a);
            const QPointF baseline(p.x(), p.y() + ascents_[f]);
            if (const QGlyphRun* run = shaped(m.width, m.text))
                painter_.drawGlyphRun(baseline, *run);
            else
                painter_.drawText(baseline, m.text);
            return;
        }
        case Mark::Picture:
            painter_.drawImage(QRectF(dev(m.a), dev(m.b)), m.image);
            return;
        default: break;
        }
        const double w = std::max(1, m.width) * out.resolution() / 600.0;
        painter_.setPen(QPen(Qt::black, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        penIsText_ = false;
        if (m.kind == Mark::Line) {
            painter_.setBrush(Qt::NoBrush);
            painter_.drawLine(dev(m.a), dev(m.b));
            return;
        }
        painter_.setBrush(m.kind == Mark::Filled ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
        painter_.drawRect(QRectF(dev(m.a), dev(m.b)).normalized());
        painter_.setBrush(Qt::NoBrush);
    }

    mutable QPrinter metrics_;
    QString path_;
    PdfFile mode_;
    PrinterInfo info_;
    Capabilities caps_;
    int orientation_ = 1;
    int firstOrientation_ = 1;  // of the run's first sheet
    std::unique_ptr<QPrinter> out_;
    QPainter painter_;
    bool firstSheet_ = true;
    std::unique_ptr<QTemporaryFile> spool_;  // the marks of the run (PdfFile::Run)
    qint64 documentStart_ = 0;               // where the document under way begins in the spool
    std::vector<QImage> pictures_;           // the run's pictures, each once, by number
    QHash<qint64, int> pictureKeys_;         // a picture's cache key: its number
    std::vector<QFont> fonts_;               // the run's fonts, each once, by number
    std::vector<double> ascents_;            // their ascent on the pages (-1 until drawn)
    std::vector<QColor> colors_;             // the run's text colours, each once, by number
    int lastColor_ = -1;                     // the colour of the last text spooled
    QByteArray pending_;                     // records not yet written to the spool
    static constexpr qsizetype kShapesKept = 4096;
    // Texts by font and text: seen once (no value), or shaped (no glyphs: not to be shaped).
    QHash<std::pair<int, QString>, std::optional<QGlyphRun>> shapes_;
    int lastFont_ = -1;                      // the font of the last text given
    int painterFont_ = -1;                   // the painter's font and pen now
    QColor painterColor_;
    bool penIsText_ = false;
};

}  // namespace
}  // namespace detail

// ---- Recording -------------------------------------------------------------------------

namespace {
bool in_document(const PrintOp& op, int document) {
    return document == 0 || op.document == document;
}
}  // namespace

QStringList Recording::texts(int page, int document) const {
    QStringList out;
    for (const auto& op : ops_)
        if (op.kind == OpKind::Text && in_document(op, document) && (page == 0 || op.page == page))
            out << op.text;
    return out;
}

const PrintOp* Recording::findText(const QString& text, int document) const {
    for (const auto& op : ops_)
        if (op.kind == OpKind::Text && in_document(op, document) && op.text == text) return &op;
    return nullptr;
}

const PrintOp* Recording::findTextContaining(const QString& part, int document) const {
    for (const auto& op : ops_)
        if (op.kind == OpKind::Text && in_document(op, document) && op.text.contains(part))
            return &op;
    return nullptr;
}

std::vector<PrintOp> Recording::opsOf(OpKind kind, int page, int document) const {
    std::vector<PrintOp> out;
    for (const auto& op : ops_)
        if (op.kind == kind && in_document(op, document) && (page == 0 || op.page == page))
            out.push_back(op);
    return out;
}

namespace {
bool is_output(OpKind k) {
    return k == OpKind::Text || k == OpKind::Line || k == OpKind::Box || k == OpKind::FilledBox ||
           k == OpKind::Picture;
}
}  // namespace

int Recording::pageCount(int document) const {
    int pages = 0;
    for (const auto& op : ops_)
        if (is_output(op.kind) && op.document == document) pages = std::max(pages, op.page);
    return pages;
}

int Recording::duplex(int document) const {
    for (const auto& op : ops_)
        if (op.document == document && is_output(op.kind)) return op.duplex;
    return 1;
}

int Recording::documentCount() const {
    int documents = 0;
    for (const auto& op : ops_)
        if (is_output(op.kind)) documents = std::max(documents, op.document);
    return documents;
}

// ---- Printer ---------------------------------------------------------------------------

Printer::Printer(std::unique_ptr<detail::Backend> backend) : backend_(std::move(backend)) {
    if (backend_) duplex_ = backend_->defaultDuplex();
}

Printer::~Printer() = default;

std::unique_ptr<Printer> Printer::makeRecording(const PrinterInfo& info, const Capabilities& caps) {
    return std::unique_ptr<Printer>(
        new Printer(std::make_unique<detail::RecordingBackend>(info, caps)));
}

std::unique_ptr<Printer> Printer::makeDevice(const QPrinterInfo& info) {
    if (info.isNull())
        throw PrintError(err::NoPrinter, QStringLiteral("Aucune imprimante n'est installée."));
    return std::unique_ptr<Printer>(new Printer(std::make_unique<detail::PainterBackend>(info)));
}

std::unique_ptr<Printer> Printer::makePdf(const QString& path, const QString& deviceName,
                                          PdfFile mode) {
    return std::unique_ptr<Printer>(
        new Printer(std::make_unique<detail::PdfFileBackend>(path, deviceName, mode)));
}

std::unique_ptr<Printer> Printer::makeNone() { return std::unique_ptr<Printer>(new Printer(nullptr)); }

detail::Backend& Printer::backend() const {
    if (!backend_)
        throw PrintError(err::NoPrinter, QStringLiteral("Aucune imprimante n'est installée."));
    return *backend_;
}

QString Printer::deviceName() const { return backend().info().device_name; }
QString Printer::driverName() const { return backend().info().driver_name; }
QString Printer::port() const { return backend().info().port; }
Capabilities Printer::capabilities() const { return backend().capabilities(); }

double Printer::currentX() const { backend(); return x_; }
double Printer::currentY() const { backend(); return y_; }
void Printer::setCurrentX(double x) { backend(); x_ = x; }
void Printer::setCurrentY(double y) { backend(); y_ = y; }

QString Printer::fontName() const { backend(); return font_.name; }
double Printer::fontSize() const { backend(); return font_.size; }
bool Printer::fontBold() const { backend(); return font_.bold; }
bool Printer::fontItalic() const { backend(); return font_.italic; }
bool Printer::fontUnderline() const { backend(); return font_.underline; }
FontSpec Printer::font() const { backend(); return font_; }
QColor Printer::foreColor() const { backend(); return foreColor_; }

void Printer::setFontName(const QString& name) {
    backend();
    if (name.trimmed().isEmpty()) throw invalid(QStringLiteral("nom de police vide"));
    font_.name = name;
}
void Printer::setFontSize(double points) {
    backend();
    if (!(points > 0 && points <= 2048))
        throw invalid(QStringLiteral("taille de police %1").arg(points));
    font_.size = points;
}
void Printer::setFontBold(bool on) { backend(); font_.bold = on; }
void Printer::setForeColor(const QColor& color) {
    backend();
    if (!color.isValid()) throw invalid(QStringLiteral("couleur non valide"));
    foreColor_ = color;
}
void Printer::setFontItalic(bool on) { backend(); font_.italic = on; }
void Printer::setFontUnderline(bool on) { backend(); font_.underline = on; }

QFont Printer::qfont() const { return backend().measure(font_).font; }

double Printer::textWidth(const QString& text) const {
    const detail::Backend& b = backend();
    const QFontMetricsF& fm = *b.measure(font_).metrics;
    double width = 0;
    for (const QString& line : split_lines(text)) width = std::max(width, fm.horizontalAdvance(line));
    return width * kTwipsPerInch / b.resolution();
}

double Printer::textHeight(const QString& text) const {
    const detail::Backend& b = backend();
    const QFontMetricsF& fm = *b.measure(font_).metrics;
    return split_lines(text).size() * fm.height() * kTwipsPerInch / b.resolution();
}

double Printer::scaleWidth() const { return backend().printable().width(); }
double Printer::scaleHeight() const { return backend().printable().height(); }

void Printer::beginOutput() {
    detail::Backend& b = backend();
    if (!inDocument_) {
        b.begin({copies_, duplex_, orientation_}, {document_, page_});
        inDocument_ = true;
    } else if (breakPending_) {
        b.newSheet({document_, page_});
    }
    breakPending_ = false;
    dirty_ = true;
}

void Printer::emitText(const QString& text, bool inline_) {
    detail::Backend& b = backend();
    const detail::Backend::Measured& measured = b.measure(font_);
    const QFont font = measured.font;
    const QFontMetricsF fm = *measured.metrics;
    const double toTwips = kTwipsPerInch / b.resolution();
    const double lineHeight = fm.height() * toTwips;
    const QStringList lines = split_lines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!line.isEmpty()) {
            beginOutput();
            b.text({document_, page_}, font_, font, foreColor_, QPointF(x_, y_), line);
        }
        const bool last = i == lines.size() - 1;
        if (last && inline_) {
            x_ += fm.horizontalAdvance(line) * toTwips;
        } else {
            x_ = 0;
            y_ += lineHeight;
        }
    }
}

void Printer::print(const QString& text) { emitText(text, false); }
void Printer::printInline(const QString& text) { emitText(text, true); }

void Printer::boxOp(double x1, double y1, double x2, double y2, int kind) {
    backend();
    beginOutput();
    backend_->stroke({document_, page_}, static_cast<detail::Stroke>(kind), QPointF(x1, y1),
                     QPointF(x2, y2), drawWidth_);
    x_ = x2;
    y_ = y2;
}

void Printer::line(double x1, double y1, double x2, double y2) {
    boxOp(x1, y1, x2, y2, static_cast<int>(detail::Stroke::Line));
}
void Printer::box(double x1, double y1, double x2, double y2) {
    boxOp(x1, y1, x2, y2, static_cast<int>(detail::Stroke::Box));
}
void Printer::filledBox(double x1, double y1, double x2, double y2) {
    boxOp(x1, y1, x2, y2, static_cast<int>(detail::Stroke::Filled));
}

int Printer::drawWidth() const { backend(); return drawWidth_; }
void Printer::setDrawWidth(int dots) {
    backend();
    if (dots < 1 || dots > 32767) throw invalid(QStringLiteral("épaisseur de trait %1").arg(dots));
    drawWidth_ = dots;
}

namespace {
QImage load_picture(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw PrintError(err::FileNotFound, QStringLiteral("Fichier introuvable : %1").arg(path));
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        throw PrintError(err::BadPicture, QStringLiteral("Image non valide : %1").arg(path));
    return image;
}
}  // namespace

QSizeF Printer::pictureSize(const QImage& image) {
    // The resolution the file records, in whole dots per inch (a file stores it per metre);
    // a picture that records none counts 96 dots an inch, 15 twips a pixel.
    auto twipsPerPixel = [](int dotsPerMeter) {
        const int dpi = qRound(dotsPerMeter * 0.0254);
        return dpi > 0 ? kTwipsPerInch / dpi : 15.0;
    };
    return QSizeF(image.width() * twipsPerPixel(image.dotsPerMeterX()), image.height() * twipsPerPixel(image.dotsPerMeterY()));
}

QSizeF Printer::pictureSize(const QString& path) { return pictureSize(load_picture(path)); }

void Printer::paintPicture(const QString& path, double x, double y, double width, double height) {
    backend();
    const QImage image = load_picture(path);
    const QSizeF own = pictureSize(image);
    const QRectF at(x, y, width > 0 ? width : own.width(), height > 0 ? height : own.height());
    beginOutput();
    backend_->picture({document_, page_}, image, path, at);
}

void Printer::paintPicture(const QImage& image, double x, double y, double width, double height) {
    backend();
    if (image.isNull())
        throw PrintError(err::BadPicture, QStringLiteral("Image non valide."));
    const QSizeF own = pictureSize(image);
    const QRectF at(x, y, width > 0 ? width : own.width(), height > 0 ? height : own.height());
    beginOutput();
    backend_->picture({document_, page_}, image, QString(), at);
}

void Printer::blankPage() {
    backend();
    beginOutput();
}

void Printer::newPage() {
    backend();
    if (dirty_) {
        ++page_;
        dirty_ = false;
        breakPending_ = true;
    }
    x_ = 0;
    y_ = 0;
}

void Printer::endDoc() {
    // Without a printer no output was ever accepted: there is no document to end (the end of
    // a run cancelled in the printer dialog).
    if (!backend_) return;
    detail::Backend& b = backend();
    const int pages = inDocument_ ? (breakPending_ ? page_ - 1 : page_) : 0;
    b.end({document_, page_}, inDocument_, pages);
    lastDocumentPages_ = pages;
    if (inDocument_) ++document_;
    inDocument_ = false;
    dirty_ = false;
    breakPending_ = false;
    page_ = 1;
    x_ = 0;
    y_ = 0;
}

void Printer::killDoc() {
    detail::Backend& b = backend();
    b.abort({document_, page_}, inDocument_);
    lastDocumentPages_ = 0;
    if (inDocument_) ++document_;
    inDocument_ = false;
    dirty_ = false;
    breakPending_ = false;
    page_ = 1;
    x_ = 0;
    y_ = 0;
}

int Printer::page() const { backend(); return page_; }
int Printer::lastDocumentPages() const { backend(); return lastDocumentPages_; }

int Printer::copies() const { backend(); return copies_; }
void Printer::setCopies(int copies) {
    detail::Backend& b = backend();
    if (copies < 1 || copies > b.capabilities().max_copies)
        throw invalid(QStringLiteral("nombre d'exemplaires %1").arg(copies));
    copies_ = copies;
    b.settingsChanged({copies_, duplex_, orientation_}, inDocument_);
}

int Printer::duplex() const {
    if (!backend().capabilities().duplex)
        throw PrintError(err::NotSupported,
                         QStringLiteral("L'imprimante n'imprime pas en recto verso."));
    return duplex_;
}
void Printer::setDuplex(int mode) {
    detail::Backend& b = backend();
    if (!b.capabilities().duplex)
        throw PrintError(err::NotSupported,
                         QStringLiteral("L'imprimante n'imprime pas en recto verso."));
    if (mode < 1 || mode > 3) throw invalid(QStringLiteral("recto verso %1").arg(mode));
    duplex_ = mode;
    b.settingsChanged({copies_, duplex_, orientation_}, inDocument_);
}

// Kept even without a printer (see setOrientation), so that the printer dialog is preset with
// the orientation a print run asked for and a PDF file chosen there gets it.
int Printer::orientation() const { return orientation_; }
void Printer::setOrientation(int orientation) {
    if (orientation != 1 && orientation != 2)
        throw invalid(QStringLiteral("orientation %1").arg(orientation));
    orientation_ = orientation;
    // Without a printer the orientation is kept for a printer chosen later.
    if (backend_) backend_->settingsChanged({copies_, duplex_, orientation_}, inDocument_);
}

const Recording* Printer::recording() const { return backend_ ? backend_->recording() : nullptr; }

// ---- Installed printers ----------------------------------------------------------------

namespace {

class PlatformPrinters : public PrinterSource {
public:
    std::vector<PrinterInfo> installed() override {
        std::vector<PrinterInfo> out;
        for (const QPrinterInfo& p : QPrinterInfo::availablePrinters())
            out.push_back({p.printerName(), p.makeAndModel(), p.location()});
        return out;
    }
    std::optional<PrinterInfo> defaultPrinter() override {
        QPrinterInfo p = QPrinterInfo::defaultPrinter();
        if (p.isNull()) {
            const auto all = QPrinterInfo::availablePrinters();
            if (all.isEmpty()) return std::nullopt;
            p = all.front();
        }
        return PrinterInfo{p.printerName(), p.makeAndModel(), p.location()};
    }
    std::unique_ptr<Printer> open(const PrinterInfo& info) override {
        const QPrinterInfo device = QPrinterInfo::printerInfo(info.device_name);
        if (device.isNull())
            throw PrintError(err::NoPrinter, QStringLiteral("L'imprimante « %1 » est introuvable.")
                                                 .arg(info.device_name));
        return Printer::makeDevice(device);
    }
};

PrinterSource* g_source = nullptr;

std::shared_ptr<Printer>& current_slot_storage() {
    static std::shared_ptr<Printer> slot;
    return slot;
}

void release_current_printer() { current_slot_storage().reset(); }

std::shared_ptr<Printer>& current_slot() {
    // The printer goes with the application, while the platform's print support is still there.
    static const bool registered = [] {
        qAddPostRoutine(release_current_printer);
        return true;
    }();
    (void)registered;
    return current_slot_storage();
}

}  // namespace

void set_printer_source(PrinterSource* source) { g_source = source; }

PrinterSource& printer_source() {
    static PlatformPrinters platform;
    return g_source ? *g_source : platform;
}

std::vector<PrinterInfo> installed_printers() { return printer_source().installed(); }

std::unique_ptr<Printer> open_printer(const PrinterInfo& info) {
    return printer_source().open(info);
}

FixedPrinters::FixedPrinters(std::vector<PrinterInfo> printers, const Capabilities& capabilities)
    : printers_(std::move(printers)), capabilities_(capabilities), previous_(g_source) {
    g_source = this;
}

FixedPrinters::~FixedPrinters() { g_source = previous_; }

std::optional<PrinterInfo> FixedPrinters::defaultPrinter() {
    if (printers_.empty()) return std::nullopt;
    return printers_.front();
}

std::unique_ptr<Printer> FixedPrinters::open(const PrinterInfo& info) {
    ++opened_;
    return Printer::makeRecording(info, capabilities_);
}

// ---- The current printer ---------------------------------------------------------------

std::shared_ptr<Printer> current_printer_handle() {
    auto& slot = current_slot();
    if (!slot) {
        PrinterSource& source = printer_source();
        const auto info = source.defaultPrinter();
        slot = info ? std::shared_ptr<Printer>(source.open(*info))
                    : std::shared_ptr<Printer>(Printer::makeNone());
    }
    return slot;
}

Printer& current_printer() { return *current_printer_handle(); }

void abandon_print_run(Printer* printer) noexcept {
    if (!printer) return;
    try {
        printer->killDoc();
    } catch (...) {
    }
}

void set_current_printer(std::shared_ptr<Printer> printer) { current_slot() = std::move(printer); }

RecordingScope::RecordingScope(const PrinterInfo& info, const Capabilities& capabilities)
    : previous_(current_slot()), printer_(Printer::makeRecording(info, capabilities)) {
    current_slot() = printer_;
}

RecordingScope::~RecordingScope() { current_slot() = previous_; }

}  // namespace kv::print
