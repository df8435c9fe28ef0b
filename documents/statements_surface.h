#pragma once
// The drawing surface of the follow-up windows of the sales ledger (statements, due dates):
// the texts of one screen page at their twips positions, in the window's font at 9 points,
// bold; a right-aligned text ends at its x, measured in that font.

#include "documents/statements_rules.h"

#include <QWidget>

class QLineEdit;

namespace kv::documents::statements {

class StatementSurface : public QWidget {
public:
    explicit StatementSurface(QWidget* parent = nullptr);
    void setPage(const ScreenPage& page);
    void clear() { setPage({}); }
    const ScreenPage& page() const { return page_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScreenPage page_;
};

// The client code box of the follow-up windows: its whole text selected when it gets the focus,
// rewritten with client_box_text() each time it loses it.
void client_code_box(QLineEdit* box);

}  // namespace kv::documents::statements
