/*
 * Paints one page of texts and prepares the client code box of the same windows. setPage() keeps a
 * copy of the page and asks for a repaint; paintEvent() later draws that copy at 15 twips to the
 * pixel, so X 6000 lands on pixel 400.
 */
#include "documents/statements_surface.h"

#include "platform/ui/lost_focus.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QTimer>
#include <QPainter>

namespace kv::documents::statements {

namespace {
constexpr double kSurfaceTwipsPerPixel = 15.0;

class SelectOnFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The selection waits for the event loop: a mouse press places its cursor after FocusIn
        // and would undo it. With the box as context, the call is dropped if the box is gone.
        if (event->type() == QEvent::FocusIn)
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
        return false;
    }
};
}  // namespace

void client_code_box(QLineEdit* box) {
    box->installEventFilter(new SelectOnFocus(box));
    ui::on_lost_focus(box, [box] { box->setText(client_box_text(box->text())); });
}

StatementSurface::StatementSurface(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("surface"));
    // The lines end at Y 6100, their total 600 lower; the due dates stand at X 8000.
    setMinimumSize(static_cast<int>(9600 / kSurfaceTwipsPerPixel), static_cast<int>(7000 / kSurfaceTwipsPerPixel));
}

void StatementSurface::setPage(const ScreenPage& page) {
    page_ = page;
    update();
}

void StatementSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont font = this->font();
    font.setPointSizeF(9);
    font.setBold(true);
    p.setFont(font);
    const QFontMetricsF m(font);
    for (const DrawItem& item : page_.items) {
        double x = item.x / kSurfaceTwipsPerPixel;
        if (item.rightAligned) x -= m.horizontalAdvance(item.text);
        // drawText() takes a baseline, hence the ascent: y marks the top of the text.
        p.drawText(QPointF(x, item.y / kSurfaceTwipsPerPixel + m.ascent()), item.text);
    }
}

}  // namespace kv::documents::statements
