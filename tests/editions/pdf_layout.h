#pragma once
// A printed PDF read back word by word with its boxes (pdftotext -bbox), for the checks every
// edition's pages must pass: no two texts over each other, the company footer whole on every
// page, each document of a two-sided run on the front of a sheet; and a recorded print checked
// for texts under its rules, frames and pictures.
#include "edition_fixture.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRectF>
#include <QRegularExpression>
#include <vector>

namespace kv::test {

struct PdfWord {
    QRectF box;  // points, from the page's top-left corner
    QString text;
};
struct PdfPage {
    double width = 0, height = 0;
    std::vector<PdfWord> words;
    QString text() const {
        QStringList all;
        for (const PdfWord& w : words) all << w.text;
        return all.join(u' ');
    }
};

inline std::vector<PdfPage> pdf_pages(const QString& file) {
    std::vector<PdfPage> pages;
    const QString html = run_tool("pdftotext", {"-bbox", file, "-"});
    static const QRegularExpression page(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    static const QRegularExpression word(
        R"re(<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re");
    for (const QString& line : html.split(u'\n')) {
        if (const auto m = page.match(line); m.hasMatch()) {
            pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        } else if (const auto w = word.match(line); w.hasMatch() && !pages.empty()) {
            const double x1 = w.captured(1).toDouble(), y1 = w.captured(2).toDouble();
            QString t = w.captured(5);
            t.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
            pages.back().words.push_back({QRectF(x1, y1, w.captured(3).toDouble() - x1, w.captured(4).toDouble() - y1), t});
        }
    }
    return pages;
}

// Rules and column marks are drawn with "_" and "|": they run through the rows by design.
inline bool pdf_rule(const QString& t) {
    for (QChar c : t)
        if (c != u'_' && c != u'|') return false;
    return true;
}

// The pairs of texts drawn over each other: their boxes share more than half a point across
// and more than 40 % of the lower one's height (rows 200 twips apart in 12-point bold touch by
// the font's box, not by their letters).
inline QStringList pdf_overlaps(const std::vector<PdfPage>& pages) {
    QStringList found;
    for (size_t p = 0; p < pages.size(); ++p) {
        const auto& ws = pages[p].words;
        for (size_t i = 0; i < ws.size(); ++i) {
            if (pdf_rule(ws[i].text)) continue;
            for (size_t j = i + 1; j < ws.size(); ++j) {
                if (pdf_rule(ws[j].text)) continue;
                const QRectF cut = ws[i].box.intersected(ws[j].box);
                if (cut.width() > 0.5 && cut.height() > 0.4 * std::min(ws[i].box.height(), ws[j].box.height()))
                    found << QStringLiteral("page %1: « %2 » over « %3 »").arg(p + 1).arg(ws[i].text, ws[j].text);
            }
        }
    }
    return found;
}

// The ink of a rule drawn as text, as a segment in points: a run of "_" is a horizontal stroke
// under its row's baseline, a "|" a vertical stroke from about the capitals' top down into
// the descent (measured on the rendered pages: the stroke of "_" lies at 93 % of the box).
struct PdfSegment {
    QPointF a, b;
    QString text;
};
inline std::vector<PdfSegment> pdf_rule_segments(const PdfPage& page) {
    std::vector<PdfSegment> out;
    for (const PdfWord& w : page.words) {
        if (!pdf_rule(w.text)) continue;
        const QRectF& r = w.box;
        const double h = r.height();
        if (!w.text.contains(u'|')) {
            const double y = r.top() + 0.93 * h;
            out.push_back({{r.left(), y}, {r.right(), y}, w.text});
        } else if (!w.text.contains(u'_')) {
            const double x = r.center().x();
            out.push_back({{x, r.top() + 0.2 / 1.117 * h}, {x, r.bottom() - 0.02 * h}, w.text});
        }
    }
    return out;
}

// The letters of a word: its box less the font's room above the capitals and below the
// baseline (the top fifth and bottom fifth of the box).
inline QRectF pdf_letters(const PdfWord& w) {
    const QRectF& r = w.box;
    return QRectF(QPointF(r.left(), r.top() + 0.2 * r.height()), QPointF(r.right(), r.bottom() - 0.2 * r.height()));
}

// The texts that a rule drawn as "_" or "|" runs through: a horizontal stroke across the
// letters of a word over more than a point, a vertical one through its letters (not at its
// ends) over more than a point.
inline QStringList pdf_rule_crossings(const std::vector<PdfPage>& pages) {
    QStringList found;
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::vector<PdfSegment> rules = pdf_rule_segments(pages[p]);
        for (const PdfWord& w : pages[p].words) {
            if (pdf_rule(w.text)) continue;
            const QRectF l = pdf_letters(w);
            for (const PdfSegment& s : rules) {
                bool crossed = false;
                if (s.a.y() == s.b.y())
                    crossed = s.a.y() > l.top() && s.a.y() < l.bottom() &&
                              std::min(s.b.x(), l.right()) - std::max(s.a.x(), l.left()) > 1;
                else
                    crossed = s.a.x() > l.left() + 0.5 && s.a.x() < l.right() - 0.5 &&
                              std::min(s.b.y(), l.bottom()) - std::max(s.a.y(), l.top()) > 1;
                if (crossed)
                    found << QStringLiteral("page %1: « %2 » (%3, %4) under « %5 » (%6, %7)")
                                 .arg(p + 1)
                                 .arg(w.text)
                                 .arg(w.box.left(), 0, 'f', 1)
                                 .arg(w.box.top(), 0, 'f', 1)
                                 .arg(s.text.left(3))
                                 .arg(s.a.x(), 0, 'f', 1)
                                 .arg(s.a.y(), 0, 'f', 1);
            }
        }
    }
    return found;
}

// Words past the page's right or bottom edge (less the printable margin of 1/8 inch).
inline QStringList pdf_outside(const std::vector<PdfPage>& pages) {
    QStringList found;
    for (size_t p = 0; p < pages.size(); ++p)
        for (const PdfWord& w : pages[p].words)
            if (!pdf_rule(w.text) &&
                (w.box.right() > pages[p].width - 8.5 || w.box.bottom() > pages[p].height - 8.5 || w.box.left() < 8.5))
                found << QStringLiteral("page %1: « %2 »").arg(p + 1).arg(w.text);
    return found;
}

// The words of the rows that hold the word anchor which stand nearer than margin points to
// the paper's left or right edge: a company line printed out of a printer's reach.
inline QStringList pdf_row_near_edges(const std::vector<PdfPage>& pages, const QString& anchor, double margin) {
    QStringList found;
    for (size_t p = 0; p < pages.size(); ++p)
        for (const PdfWord& a : pages[p].words) {
            if (a.text != anchor) continue;
            for (const PdfWord& w : pages[p].words)
                if (std::abs(w.box.top() - a.box.top()) < 1 &&
                    (w.box.left() < margin || w.box.right() > pages[p].width - margin))
                    found << QStringLiteral("page %1: « %2 » (%3-%4)")
                                 .arg(p + 1)
                                 .arg(w.text)
                                 .arg(w.box.left(), 0, 'f', 1)
                                 .arg(w.box.right(), 0, 'f', 1);
        }
    return found;
}

// The pages (from 1) on which a text appears whole: its words in order, on one row or
// wrapped onto the rows just under it.
inline std::vector<int> pdf_pages_with(const std::vector<PdfPage>& pages, const QString& text) {
    std::vector<int> found;
    const QStringList wanted = text.split(u' ', Qt::SkipEmptyParts);
    for (size_t p = 0; p < pages.size(); ++p) {
        const auto& ws = pages[p].words;
        for (size_t i = 0; i < ws.size(); ++i) {
            if (ws[i].text != wanted.front()) continue;
            // The words in order, other texts of the same rows (the amount carried forward
            // beside a wrapped footer) passed over.
            qsizetype k = 1;
            for (size_t j = i + 1; j < ws.size() && k < wanted.size(); ++j)
                if (std::abs(ws[j].box.top() - ws[i].box.top()) < 25 && ws[j].text == wanted[k]) ++k;
            if (k == wanted.size()) {
                found.push_back(static_cast<int>(p) + 1);
                break;
            }
        }
    }
    return found;
}

// The page numbers (from 1) on which each of the texts first appears.
inline std::vector<int> pdf_first_pages(const std::vector<PdfPage>& pages, const QStringList& texts) {
    std::vector<int> first;
    for (const QString& t : texts) {
        const std::vector<int> on = pdf_pages_with(pages, t);
        first.push_back(on.empty() ? 0 : on.front());
    }
    return first;
}

// The texts of a recorded print that a rule, a frame's edge, a filled box or a picture runs
// through: a horizontal rule across the middle band of a text's row (its top and bottom fifth
// are the font's own room above and below the letters), a vertical rule through its letters,
// a picture or a filled box over its letters. Measured as the printer measures (twips). A
// document of 0 checks every document.
inline QStringList recorded_crossings(const print::Recording& rec, int document = 0) {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(qRound(1200 / 0.0254));
        image.setDotsPerMeterY(qRound(1200 / 0.0254));
        return image;
    }();
    struct Ink {
        int document, page;
        QRectF box;  // the middle band of the letters
        QString text;
    };
    std::vector<Ink> inks;
    for (const print::PrintOp& op : rec.ops()) {
        if (op.kind != print::OpKind::Text || (document != 0 && op.document != document) || op.text.trimmed().isEmpty() ||
            pdf_rule(op.text.trimmed()))
            continue;
        const QFontMetricsF fm(print::make_font(op.font), &device);
        const double k = 1440.0 / 1200.0;
        const double w = fm.horizontalAdvance(op.text) * k, h = fm.height() * k;
        // The letters only: the blanks that pad a text at its ends take no ink.
        const QString t = op.text;
        qsizetype a = 0, b = t.size();
        while (a < b && t[a].isSpace()) ++a;
        while (b > a && t[b - 1].isSpace()) --b;
        const double left = op.x + fm.horizontalAdvance(t.left(a)) * k;
        const double right = op.x + w - fm.horizontalAdvance(t.mid(b)) * k;
        inks.push_back({op.document, op.page, QRectF(QPointF(left, op.y + 0.2 * h), QPointF(right, op.y + 0.8 * h)),
                        t.mid(a, b - a)});
    }
    QStringList found;
    auto say = [&](const Ink& i, const QString& what) {
        found << QStringLiteral("document %1 page %2: « %3 » under %4").arg(i.document).arg(i.page).arg(i.text, what);
    };
    auto segment = [&](const Ink& i, QPointF a, QPointF b, const QString& what) {
        const QRectF r = i.box;
        if (a.y() == b.y()) {  // horizontal
            const double x1 = std::min(a.x(), b.x()), x2 = std::max(a.x(), b.x());
            if (a.y() > r.top() && a.y() < r.bottom() && std::min(x2, r.right()) - std::max(x1, r.left()) > 20) say(i, what);
        } else if (a.x() == b.x()) {  // vertical
            const double y1 = std::min(a.y(), b.y()), y2 = std::max(a.y(), b.y());
            if (a.x() > r.left() + 10 && a.x() < r.right() - 10 && std::min(y2, r.bottom()) - std::max(y1, r.top()) > 20)
                say(i, what);
        }
    };
    for (const print::PrintOp& op : rec.ops()) {
        if (document != 0 && op.document != document) continue;
        for (const Ink& i : inks) {
            if (i.document != op.document || i.page != op.page) continue;
            const QString at = QStringLiteral("(%1, %2)-(%3, %4)").arg(op.x).arg(op.y).arg(op.x2).arg(op.y2);
            switch (op.kind) {
            case print::OpKind::Line:
                segment(i, {op.x, op.y}, {op.x2, op.y2}, QStringLiteral("the rule ") + at);
                break;
            case print::OpKind::Box:
                for (const auto& [a, b] : {std::pair{QPointF(op.x, op.y), QPointF(op.x2, op.y)},
                                           std::pair{QPointF(op.x, op.y2), QPointF(op.x2, op.y2)},
                                           std::pair{QPointF(op.x, op.y), QPointF(op.x, op.y2)},
                                           std::pair{QPointF(op.x2, op.y), QPointF(op.x2, op.y2)}})
                    segment(i, a, b, QStringLiteral("the frame ") + at);
                break;
            case print::OpKind::FilledBox:
            case print::OpKind::Picture: {
                const QRectF r = op.kind == print::OpKind::Picture ? QRectF(op.x, op.y, op.x2, op.y2)
                                                                   : QRectF(QPointF(op.x, op.y), QPointF(op.x2, op.y2)).normalized();
                const QRectF cut = r.intersected(i.box);
                if (cut.width() > 20 && cut.height() > 20)
                    say(i, (op.kind == print::OpKind::Picture ? QStringLiteral("the picture ") : QStringLiteral("the bar ")) + at);
                break;
            }
            case print::OpKind::Text: {
                // A rule drawn as "_" or "|" text is a stroke where its glyphs put their ink.
                const QString t = op.text.trimmed();
                if (t.isEmpty() || !pdf_rule(t) || (t.contains(u'_') && t.contains(u'|'))) break;
                const QFontMetricsF fm(print::make_font(op.font), &device);
                const double k = 1440.0 / 1200.0;
                const QRectF ink = fm.tightBoundingRect(op.text);  // from the baseline, device dots
                const double base = op.y + fm.ascent() * k;
                const QString what = QStringLiteral("the text rule « %1 » ").arg(t.left(3)) + at;
                if (t.contains(u'_')) {
                    const double y = base + ink.center().y() * k;
                    segment(i, {op.x + ink.left() * k, y}, {op.x + ink.right() * k, y}, what);
                } else {
                    const double x = op.x + ink.center().x() * k;
                    segment(i, {x, base + ink.top() * k}, {x, base + ink.bottom() * k}, what);
                }
                break;
            }
            default: break;
            }
        }
    }
    return found;
}

// Renders the pages of a PDF to PNG files beside it (prefix-1.png ...) for a look at them,
// when the environment names a folder.
inline void render_pages(const QString& file, const QString& prefix) {
    const QString folder = qEnvironmentVariable("KORVALIS_RENDER_EDITIONS");
    if (folder.isEmpty()) return;
    QFile::copy(file, folder + "/" + prefix + ".pdf");
    run_tool("pdftoppm", {"-png", "-r", "60", file, folder + "/" + prefix});
}

}  // namespace kv::test
