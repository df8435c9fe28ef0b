#include "platform/ui/places.h"

#include <QLabel>
#include <QSizePolicy>
#include <QWidget>

#include <algorithm>

namespace kv::ui {

void keep_place(QWidget* widget) {
    if (!widget) return;
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

void keep_places(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) keep_place(w);
}

bool keeps_place(const QWidget* widget) { return widget && widget->sizePolicy().retainSizeWhenHidden(); }

void keep_room(QLabel* label, const QString& shown) {
    if (!label) return;
    const int frame = 2 * (label->frameWidth() + label->margin()) + std::max(label->indent(), 0);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(shown) + frame + 4);
    QSizePolicy policy = label->sizePolicy();
    // Ignored: the layout reads the minimum width only, never the width of the text shown.
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    label->setSizePolicy(policy);
}

}  // namespace kv::ui
