// The size rule, the bound boxes and the reading order of the shared window fit, on small
// windows made for the purpose.
#include "shell/QV_variable.h"
#include "shell/window_fit.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// A card whose entry frame is hidden at load and shown by a handler.
struct Card {
    QWidget window;
    QGroupBox* entry;
    QLineEdit* code;
    QLineEdit* name;
    explicit Card(int entryRows) {
        auto* v = new QVBoxLayout(&window);
        v->addWidget(new QLabel("LES CLIENTS"));
        entry = new QGroupBox("Saisie", &window);
        auto* g = new QGridLayout(entry);
        for (int r = 0; r < entryRows; ++r) {
            g->addWidget(new QLabel(QStringLiteral("Ligne %1").arg(r)), r, 0);
            g->addWidget(new QLineEdit, r, 1);
        }
        code = new QLineEdit;
        code->setMaxLength(3);
        name = new QLineEdit;
        name->setMaxLength(30);
        g->addWidget(code, entryRows, 0);
        g->addWidget(name, entryRows, 1);
        v->addWidget(entry);
        entry->hide();
        v->addWidget(new QPushButton("Quitter"));
    }
};

TEST(WindowFit, OpensWithRoomForItsEntryFrameAndKeepsItsSize) {
    Card card(6);
    kv::init_feuille(&card.window, "Gestion");
    EXPECT_EQ(card.window.windowTitle(), "Gestion");
    card.window.show();
    settle();
    const QSize opened = card.window.size();
    card.entry->show();
    settle();
    EXPECT_EQ(card.window.size(), opened);
    // Every control of the frame has at least its minimum size: nothing overlaps.
    EXPECT_GE(card.name->width(), kv::box_width_for(card.name));
    card.entry->hide();
    settle();
    EXPECT_EQ(card.window.size(), opened);
}

TEST(WindowFit, NeverLargerThanTheScreenAndCentred) {
    Card card(80);  // far more rows than a screen holds
    kv::fit_window(&card.window);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(card.window.height(), screen.height());
    EXPECT_LE(card.window.width(), screen.width());
    card.window.show();
    settle();
    EXPECT_TRUE(screen.contains(card.window.frameGeometry()));
    EXPECT_NEAR(card.window.geometry().center().x(), screen.center().x(), 20);
    const QSize opened = card.window.size();
    card.entry->show();
    settle();
    EXPECT_EQ(card.window.size(), opened);  // the frame does not push the window off the screen
}

TEST(WindowFit, BoxesAreAsWideAsTheirLengthNeedsUpToACap) {
    QLineEdit code, name, designation, free;
    code.setMaxLength(7);
    name.setMaxLength(30);
    designation.setMaxLength(80);
    const QFontMetrics fm(code.font());
    // Seven digits and capitals show whole.
    EXPECT_GE(kv::box_width_for(&code), fm.horizontalAdvance("3143710"));
    EXPECT_GE(kv::box_width_for(&code), fm.horizontalAdvance("MEDIORT"));
    EXPECT_GT(kv::box_width_for(&name), kv::box_width_for(&code));
    EXPECT_GE(kv::box_width_for(&name), fm.horizontalAdvance("MEDIORTHO DIFFUSION LYON SUD"));
    // Long fields are capped: the box scrolls instead of taking the screen.
    EXPECT_EQ(kv::box_width_for(&designation), [] {
        QLineEdit forty;
        forty.setMaxLength(40);
        return kv::box_width_for(&forty);
    }());
    EXPECT_EQ(kv::box_width_for(&free), 0);
}

TEST(WindowFit, ABoxBoundToAFieldTakesItsDeclaredSize) {
    QLineEdit patient, shorter, number;
    kv::bind_box(&patient, "strproduit", "reg_pat");
    EXPECT_EQ(patient.maxLength(), kv::declared_size("strproduit", "reg_pat"));
    EXPECT_GT(patient.maxLength(), 0);
    shorter.setMaxLength(10);
    kv::bind_box(&shorter, "strproduit", "num_liv");  // declared 20: the window's 10 stays
    EXPECT_EQ(shorter.maxLength(), 10);
    kv::bind_box(&number, "strproduit", "pro_pac");  // a number: no text limit
    EXPECT_EQ(number.maxLength(), 32767);
    EXPECT_EQ(kv::declared_size("strproduit", "champ_absent"), 0);
    EXPECT_EQ(kv::declared_size("table_absente", "reg_pat"), 0);
}

// Controls created column by column (as a builder may) are still visited row by row.
TEST(WindowFit, TabFollowsTheReadingOrderOfTheLayouts) {
    QWidget window;
    auto* grid = new QGridLayout(&window);
    QLineEdit* boxes[3][2];
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r) {
            boxes[r][c] = new QLineEdit;
            boxes[r][c]->setObjectName(QStringLiteral("b%1%2").arg(r).arg(c));
            grid->addWidget(boxes[r][c], r, c);
        }
    kv::reading_order_tabs(&window);
    QStringList order;
    QWidget* w = boxes[0][0];
    for (int i = 0; i < 6; ++i, w = w->nextInFocusChain()) order << w->objectName();
    EXPECT_EQ(order, QStringList({"b00", "b01", "b10", "b11", "b20", "b21"}));
}

}  // namespace
