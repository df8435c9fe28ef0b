#pragma once
// A printed PDF read back word by word with its boxes (pdftotext -bbox), and the checks every
// printed page must pass: no two texts over each other, no text under a rule or a column mark
// drawn as "_" or "|", nothing past the paper's edge. Needs only Qt and poppler's tools, so
// that the lists and forms of every folder are checked as the editions are.
#include <QFile>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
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
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    if (!tool.waitForFinished(60000)) return pages;
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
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

// Whether a text (a lot, a serial) is printed whole: as one word, or its start with its rest
// on the rows just under it in the same column, each row beginning at the column's left or
// left of the row above (a text no size of its column holds, after its label). A lot glued to
// its serial is neither.
inline bool pdf_continues(const PdfPage& page, const PdfWord& w, const QString& rest) {
    if (rest.isEmpty()) return true;
    for (const PdfWord& below : page.words)
        if (below.box.left() < w.box.left() + 1 && below.box.left() > w.box.left() - 150 &&
            below.box.top() > w.box.top() + 0.5 * w.box.height() && below.box.top() < w.box.top() + 1.6 * w.box.height() &&
            rest.startsWith(below.text) && pdf_continues(page, below, rest.mid(below.text.size())))
            return true;
    return false;
}
inline bool pdf_whole(const std::vector<PdfPage>& pages, const QString& text) {
    for (const PdfPage& page : pages)
        for (const PdfWord& w : page.words) {
            if (w.text == text) return true;
            if (w.text.size() >= text.size() || !text.startsWith(w.text)) continue;
            if (pdf_continues(page, w, text.mid(w.text.size()))) return true;
        }
    return false;
}

// The words that hold a text glued to what follows or precedes it ("L2026…0001SN0045").
inline QStringList pdf_glued(const std::vector<PdfPage>& pages, const QString& text) {
    QStringList found;
    for (const PdfPage& page : pages)
        for (const PdfWord& w : page.words)
            if (w.text != text && w.text.contains(text)) found << w.text;
    return found;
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
// letters of a word over more than a point, a vertical one through its box (not at its ends)
// over more than half a point, or a mark run into a word.
inline QStringList pdf_rule_crossings(const std::vector<PdfPage>& pages) {
    QStringList found;
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::vector<PdfSegment> rules = pdf_rule_segments(pages[p]);
        for (const PdfWord& w : pages[p].words) {
            if (pdf_rule(w.text)) continue;
            // A mark drawn so close to a text that the reader takes it for one of its letters
            // ("1|0,00").
            if (w.text.contains(u'|')) {
                found << QStringLiteral("page %1: « %2 » (%3, %4) holds a mark")
                             .arg(p + 1)
                             .arg(w.text)
                             .arg(w.box.left(), 0, 'f', 1)
                             .arg(w.box.top(), 0, 'f', 1);
                continue;
            }
            const QRectF l = pdf_letters(w);
            for (const PdfSegment& s : rules) {
                bool crossed = false;
                if (s.a.y() == s.b.y())
                    crossed = s.a.y() > l.top() && s.a.y() < l.bottom() &&
                              std::min(s.b.x(), l.right()) - std::max(s.a.x(), l.left()) > 1;
                else  // a mark through the word's box, its room above the letters included
                    crossed = s.a.x() > l.left() + 0.5 && s.a.x() < l.right() - 0.5 &&
                              std::min(s.b.y(), w.box.bottom()) - std::max(s.a.y(), w.box.top()) > 0.5;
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

// The rules and column marks drawn as "_" and "|" that reach past the paper's edges.
inline QStringList pdf_rules_outside(const std::vector<PdfPage>& pages) {
    QStringList found;
    for (size_t p = 0; p < pages.size(); ++p)
        for (const PdfWord& w : pages[p].words)
            if (pdf_rule(w.text) && (w.box.right() > pages[p].width || w.box.bottom() > pages[p].height ||
                                     w.box.left() < 0 || w.box.top() < 0))
                found << QStringLiteral("page %1: « %2 » (%3-%4, %5)")
                             .arg(p + 1)
                             .arg(w.text.left(3))
                             .arg(w.box.left(), 0, 'f', 1)
                             .arg(w.box.right(), 0, 'f', 1)
                             .arg(w.box.top(), 0, 'f', 1);
    return found;
}

// Every check of a printed page at once: texts over each other, texts under a rule or a
// mark, texts past the printable area, rules and marks past the paper's edges.
inline QStringList pdf_layout_faults(const std::vector<PdfPage>& pages) {
    QStringList found = pdf_overlaps(pages);
    found << pdf_rule_crossings(pages) << pdf_outside(pages) << pdf_rules_outside(pages);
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

}  // namespace kv::test
