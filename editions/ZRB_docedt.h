#pragma once
// The older standard edition: the same engine with the older layout (the last two column
// marks at 10900 and 11300, two rows of marks per printed row, the amount at 10100), the
// kind in typ_doc2, BMP letterheads only, no shipping record, no legal mentions, the
// printer dialog for company QX only, and the question on an empty document. No window
// opens it; whatever does sets typ_doc2, mode_edt and the range first.

#include "editions/edition_window.h"

namespace kv::editions {

class ZRB_docedt : public EditionWindow {
    Q_OBJECT
public:
    explicit ZRB_docedt(QWidget* parent = nullptr);
};

}  // namespace kv::editions
