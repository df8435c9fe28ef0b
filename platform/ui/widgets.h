#pragma once
// Small constructors of named controls shared by the windows' layouts.

#include <QLineEdit>
#include <QString>

namespace kv::ui {

// A line box with its object name and, when maxLength > 0, its maximum length.
inline QLineEdit* make_edit(const QString& name, int maxLength, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    return edit;
}

}  // namespace kv::ui
