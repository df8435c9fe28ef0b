// Places kept in a layout: the neighbours of a frame or a button that comes and goes keep
// their geometry, and so does the window around them.
#include "platform/ui/places.h"
#include "tests/support/support.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QRect placed(QWidget* w, QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

// A window of three rows: a box, a frame that comes and goes, a bar whose first button shows
// later beside the others.
struct Window {
    Window() {
        auto* v = new QVBoxLayout(&window);
        above = new QLineEdit(&window);
        v->addWidget(above);
        frame = new QGroupBox(QStringLiteral("Mise à jour"), &window);
        auto* inner = new QHBoxLayout(frame);
        inner->addWidget(new QLineEdit(frame));
        inner->addWidget(new QLineEdit(frame));
        frame->setMinimumWidth(600);
        v->addWidget(frame);
        below = new QLineEdit(&window);
        v->addWidget(below);
        auto* bar = new QHBoxLayout;
        later = new QPushButton(QStringLiteral("Valider"), &window);
        cancel = new QPushButton(QStringLiteral("Annuler"), &window);
        quit = new QPushButton(QStringLiteral("Sortir"), &window);
        bar->addWidget(later);
        bar->addWidget(cancel);
        bar->addStretch();
        bar->addWidget(quit);
        v->addLayout(bar);
        v->addStretch();
    }
    QWidget window;
    QLineEdit* above;
    QGroupBox* frame;
    QLineEdit* below;
    QPushButton* later;
    QPushButton* cancel;
    QPushButton* quit;
};

TEST(KeptPlaces, NeighboursKeepTheirGeometryAcrossAShowAndAHide) {
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "place kept" : "place not kept");
        Window w;
        if (kept) kv::ui::keep_places({w.frame, w.later});
        EXPECT_EQ(kv::ui::keeps_place(w.frame), kept);
        w.later->hide();
        w.window.show();
        kv::test::settle();
        const QSize size = w.window.size();
        const QRect below = placed(w.below, &w.window);
        const QRect cancel = placed(w.cancel, &w.window);
        const QRect quit = placed(w.quit, &w.window);
        w.frame->hide();
        w.later->show();
        kv::test::settle();
        const bool same = placed(w.below, &w.window) == below && placed(w.cancel, &w.window) == cancel &&
                          placed(w.quit, &w.window) == quit;
        // Without the kept place the neighbours move: the test shows what the rule prevents.
        EXPECT_EQ(same, kept);
        w.frame->show();
        w.later->hide();
        kv::test::settle();
        EXPECT_EQ(placed(w.below, &w.window), below);
        EXPECT_EQ(placed(w.cancel, &w.window), cancel);
        EXPECT_EQ(placed(w.quit, &w.window), quit);
        if (kept) {
            w.frame->hide();
            kv::test::settle();
            w.window.adjustSize();
            EXPECT_EQ(w.window.size(), size) << "the window is laid out again without the frame";
        }
    }
    kv::ui::keep_place(nullptr);  // nothing to keep
}

// A frame that keeps its height stays where it is when a list shows below it and takes the
// room left; without it the frame shares the room and its boxes move.
TEST(KeptPlaces, AFrameKeepsItsHeightAboveAListThatComesAndGoes) {
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "height kept" : "height not kept");
        QWidget window;
        auto* v = new QVBoxLayout(&window);
        auto* frame = new QGroupBox(QStringLiteral("Commande à livrer"), &window);
        auto* inner = new QVBoxLayout(frame);
        auto* box = new QLineEdit(frame);
        auto* next = new QLineEdit(frame);
        inner->addWidget(box);
        inner->addWidget(next);
        v->addWidget(frame);
        if (kept) kv::ui::keep_height(frame);
        auto* list = new QLineEdit(&window);  // stands for a list: it takes the room it is given
        list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        list->hide();
        v->addWidget(list, 1);
        window.resize(500, 400);
        window.show();
        kv::test::settle();
        const QRect before = placed(next, &window);
        list->show();
        kv::test::settle();
        EXPECT_EQ(placed(next, &window) == before, kept);
    }
}

}  // namespace
