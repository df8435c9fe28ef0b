#pragma once
// A recorded print checked for texts under its rules, frames and pictures, measured as the
// printer measures: needs only the recording printer, so that the prints of every folder are
// checked as the editions are.
#include "pdf_words.h"
#include "platform/print/printer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRectF>
#include <vector>

namespace kv::test {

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

}  // namespace kv::test
