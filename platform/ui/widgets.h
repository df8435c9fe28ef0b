#pragma once
// Small constructors of named controls shared by the windows' layouts.

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include <vector>

namespace kv::ui {

// A line box with its object name and, when maxLength > 0, its maximum length.
inline QLineEdit* make_edit(const QString& name, int maxLength, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    return edit;
}

inline QPushButton* make_button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// A label; an empty name leaves it unnamed.
inline QLabel* make_label(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty()) l->setObjectName(name);
    return l;
}

inline QGroupBox* make_frame(const QString& name, const QString& caption, QWidget* parent) {
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(name);
    return g;
}

inline QRadioButton* make_option(const QString& name, const QString& caption, QWidget* parent) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

inline DateEdit* make_date(const QString& name, QWidget* parent) {
    auto* d = new DateEdit(parent);
    d->setObjectName(name);
    return d;
}

// A box of a mask other than a date's (an hour "99:99;_"), entered as the date boxes are.
inline MaskedEdit* make_masked(const QString& name, const QString& mask, QWidget* parent) {
    auto* m = new MaskedEdit(mask, parent);
    m->setObjectName(name);
    return m;
}

// A grid that shows its columns read-only.
inline DataGrid* make_grid(const QString& name, std::vector<DataGrid::Column> columns, QWidget* parent) {
    auto* g = new DataGrid(parent);
    g->setObjectName(name);
    for (auto& c : columns) c.editable = false;
    g->setColumns(std::move(columns));
    return g;
}

}  // namespace kv::ui
