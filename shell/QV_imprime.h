#pragma once
// The shared printer dialog that print runs call before printing.

#include <cstdint>

class QWidget;

namespace kv {

// Lets the operator choose the printer, the copies, the duplex mode and the orientation, and
// applies the choice to the current printer (kv::print::current_printer()). The dialog is
// preset from the current printer and modal to owner; flags go to the dialog (0: the standard
// dialog).
//
// Nothing is raised on a cancel: the current error number becomes 32755
// (kv::print::err::Cancel), which the caller reads right after the call, and the current
// printer keeps its settings. On a confirmation the current error is cleared. In every case
// gv().imp_ok is "O" on return. The dialog also offers a PDF file as a printer (the only one
// when no printer is installed): choosing it makes a printer that writes that file current.
void choix_imprimante(QWidget* owner, int16_t flags);

}  // namespace kv
