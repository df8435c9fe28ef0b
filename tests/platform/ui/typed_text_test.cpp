// Invisible characters kept out of a box: the refusal names the box as the operator sees it.
#include "platform/ui/typed_text.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Four boxes, each captioned in another way: a form row, a label in the cell before it, a buddy
// label, and no caption at all. One pasted text goes through them in turn, and the message must
// carry the right name.
TEST(TypedText, TheInvisibleCharacterRefusalNamesItsBox) {
    QWidget window;
    auto* rows = new QVBoxLayout(&window);
    auto* form = new QFormLayout;
    auto* reference = new QLineEdit;
    reference->setObjectName(QStringLiteral("txtref"));
    // The shortcut's ampersand and the closing colon belong to the caption's display, so the
    // message says "Référence".
    form->addRow(QStringLiteral("Ré&férence :"), reference);
    rows->addLayout(form);
    auto* grid = new QGridLayout;
    auto* lot = new QLineEdit;
    lot->setObjectName(QStringLiteral("txtlot"));
    // This label has no buddy; only its place in the grid, left of the box, ties it to the lot.
    grid->addWidget(new QLabel(QStringLiteral("N° de lot")), 0, 0);
    grid->addWidget(lot, 0, 1);
    rows->addLayout(grid);
    auto* line = new QHBoxLayout;
    auto* buddyCaption = new QLabel(QStringLiteral("Client"));
    // A blank label stands between the caption and its box, so the nearest label is not a usable
    // name and the buddy has to be found.
    auto* spacer = new QLabel(QStringLiteral("   "));
    auto* client = new QLineEdit;
    client->setObjectName(QStringLiteral("txtcde"));
    buddyCaption->setBuddy(client);
    line->addWidget(buddyCaption);
    line->addWidget(spacer);
    line->addWidget(client);
    rows->addLayout(line);
    // With no label to go by, the refusal falls back on the object name.
    auto* bare = new QLineEdit;
    bare->setObjectName(QStringLiteral("txtmemo"));
    rows->addWidget(bare);
    window.show();

    const struct {
        QLineEdit* box;
        const char* named;
    } cases[] = {{reference, "Référence"}, {lot, "N° de lot"}, {client, "Client"}, {bare, "txtmemo"}};
    kv::test::ScriptedMessages msgs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        kv::ui::refuse_hidden_characters(c.box);
        // Each case must see its own refusal alone, as the list is compared whole.
        msgs.clear();
        // U+202E is the right-to-left override, which has no glyph of its own. Only that character
        // is dropped from the paste: "HAN", the override and "9" leave "HAN9".
        QApplication::clipboard()->setText(QStringLiteral("HAN") + QChar(0x202E) + QStringLiteral("9"));
        kv::test::focus_on(c.box);
        kv::test::press_key(c.box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.box->text(), "HAN9");
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Le caractère invisible U+202E n'est pas accepté dans « %1 ».")
                                                .arg(QString::fromUtf8(c.named))});
    }
}

}  // namespace
