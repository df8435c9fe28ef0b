#include "tests/support/support.h"

#include "platform/db/db.h"
#include "platform/secret/password.h"
#include "shell/QV_variable.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

namespace kv::test {

void init_test_environment() {
    secret::use_fast_hashing_for_tests();
    db::use_unsynchronised_writes_for_tests();
    qputenv("KORVALIS_NO_SPREADSHEET", "1");
}

ScriptedMessages::ScriptedMessages() : previous_(ui::set_message_seam(this)) {}

ScriptedMessages::~ScriptedMessages() { ui::set_message_seam(previous_); }

ui::Answer ScriptedMessages::show(const ui::Message& message) {
    messages_.push_back(message);
    if (!answers_.empty()) {
        const ui::Answer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    switch (message.buttons) {
    case ui::Buttons::Ok: return ui::Answer::Ok;
    case ui::Buttons::OkCancel: return ui::Answer::Cancel;
    default: return ui::Answer::No;
    }
}

QStringList ScriptedMessages::texts() const {
    QStringList t;
    for (const auto& m : messages_) t << m.text;
    return t;
}

ScriptedPickers::ScriptedPickers() : previous_(ui::set_picker_seam(this)) {}
ScriptedPickers::~ScriptedPickers() { ui::set_picker_seam(previous_); }

QString ScriptedPickers::next() {
    ++asked_;
    if (answers_.empty()) return QString();
    QString a = answers_.front();
    answers_.pop_front();
    return a;
}

void reset_context() {
    gv() = GlobalContext{};
    clear_error();
    db::clear_engine_errors();
}

void type_into(QWidget* root, const QString& name, const QString& text) {
    QWidget* w = root->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << "control not found: " << name.toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setFocus();
        e->selectAll();
        e->insert(text);
        emit e->editingFinished();
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) c->setEditText(text);
        else c->setCurrentIndex(c->findText(text));
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->setPlainText(text);
    } else {
        FAIL() << "cannot type into " << name.toStdString();
    }
}

void click(QWidget* root, const QString& name) {
    auto* b = root->findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << "button not found: " << name.toStdString();
    ASSERT_TRUE(b->isEnabled()) << "button disabled: " << name.toStdString();
    b->click();
}

void trigger(QWidget* root, const QString& name) {
    auto* a = root->findChild<QAction*>(name);
    ASSERT_NE(a, nullptr) << "menu entry not found: " << name.toStdString();
    a->trigger();
}

}  // namespace kv::test
