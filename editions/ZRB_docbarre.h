#pragma once
// The older barcode edition: the older edition's layout (kind in typ_doc2, BMP letterheads) with the lines of the barcode edition. No window opens it; whatever does sets typ_doc2, mode_edt and the range first.

#include "editions/edition_window.h"

namespace kv::editions {

class ZRB_docbarre : public EditionWindow {
    Q_OBJECT
public:
    explicit ZRB_docbarre(QWidget* parent = nullptr);
};

}  // namespace kv::editions
