#include "platform/ui/places.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStyle>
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

void keep_height(QWidget* frame) {
    if (!frame) return;
    QSizePolicy policy = frame->sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Maximum);
    frame->setSizePolicy(policy);
    // Where nothing below takes the room, the frame stands at the top of it.
    if (QWidget* parent = frame->parentWidget(); parent && parent->layout())
        parent->layout()->setAlignment(frame, Qt::AlignTop);
}

void keep_room(QLabel* label, const QString& shown) {
    if (!label) return;
    const int frame = 2 * (label->frameWidth() + label->margin()) + std::max(label->indent(), 0);
    // A fixed width: the layout gives it that room in every cell, a cell spanning several
    // columns included (a label the layout may ignore the size of gets none there, and its
    // text is drawn over the next control).
    label->setFixedWidth(label->fontMetrics().horizontalAdvance(shown) + frame + 4);
    QSizePolicy policy = label->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Fixed);
    label->setSizePolicy(policy);
}

void show_entries_whole(QComboBox* box) {
    if (!box) return;
    int longest = 0;
    for (int i = 0; i < box->count(); ++i) longest = std::max(longest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    box->view()->setMinimumWidth(longest + 4 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                                 box->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    if (box->sizeAdjustPolicy() != QComboBox::AdjustToContents) return;
    // The size a list adjusted to its contents asks for holds its longest entry; its layout
    // would otherwise squeeze it down to its minimum, which does not.
    const QScreen* screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    const int cap = screen ? screen->availableGeometry().width() / 3 : 455;
    box->setMinimumWidth(std::min(box->sizeHint().width(), cap));
}

}  // namespace kv::ui
