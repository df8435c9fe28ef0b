#pragma once
// The pages of a print run drawn again by QPainter alone into a QPdfWriter, from the operations
// the run recorded: the baseline of a figure whose work is drawing pages, which no statement
// can do set-based.

#include "platform/print/printer.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <algorithm>
#include <cmath>

namespace kv::bench {

// The company's letterhead and footer pictures of a run that prints them.
struct Pictures {
    QImage letterhead, footer;
};

// The recorded operations drawn again with QPainter alone into a QPdfWriter: the texts, rules,
// boxes and pictures (each picture the one of the two whose shape it is printed in; none drawn
// when the run has no pictures).
inline void replay_pages(const print::Recording& rec, const Pictures& pictures, const QString& file) {
    QPdfWriter w(file);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(9, 9, 9, 9), QPageLayout::Point);
    w.setResolution(1200);
    QPainter p(&w);
    const double k = 1200.0 / print::kTwipsPerInch;
    const double letterheadShape = static_cast<double>(pictures.letterhead.width()) / pictures.letterhead.height();
    const double footerShape = static_cast<double>(pictures.footer.width()) / pictures.footer.height();
    int page = 1, document = 1;
    QFont font;
    QString key;
    for (const print::PrintOp& op : rec.ops()) {
        if (op.kind == print::OpKind::EndDoc || op.kind == print::OpKind::NewPage || op.kind == print::OpKind::KillDoc)
            continue;
        if (op.document != document || op.page != page) {
            w.newPage();
            document = op.document;
            page = op.page;
        }
        switch (op.kind) {
        case print::OpKind::Text: {
            const QString k2 = op.font.name + QString::number(op.font.size) + (op.font.bold ? u'b' : u'r');
            if (k2 != key) {
                font = print::make_font(op.font);
                p.setFont(font);
                key = k2;
            }
            p.setPen(op.color);
            p.drawText(QPointF(op.x * k, op.y * k + p.fontMetrics().ascent()), op.text);
            break;
        }
        case print::OpKind::Line:
        case print::OpKind::Box:
        case print::OpKind::FilledBox: {
            p.setPen(QPen(Qt::black, std::max(1, op.draw_width) * 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            const QPointF a(op.x * k, op.y * k), b(op.x2 * k, op.y2 * k);
            if (op.kind == print::OpKind::Line) {
                p.drawLine(a, b);
            } else {
                p.setBrush(op.kind == print::OpKind::FilledBox ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
                p.drawRect(QRectF(a, b).normalized());
                p.setBrush(Qt::NoBrush);
            }
            break;
        }
        case print::OpKind::Picture: {
            if (pictures.letterhead.isNull() || pictures.footer.isNull()) break;
            const double shape = op.y2 > 0 ? op.x2 / op.y2 : 0;
            const QImage& image = std::abs(shape - letterheadShape) < std::abs(shape - footerShape) ? pictures.letterhead
                                                                                                  : pictures.footer;
            p.drawImage(QRectF(op.x * k, op.y * k, op.x2 * k, op.y2 * k), image);
            break;
        }
        default: break;
        }
    }
}

}  // namespace kv::bench
