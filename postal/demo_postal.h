#pragma once
// The demo company's postal sending: its invoices exported one PDF file each into the
// "FACTURE" folder, as the staff would have done before preparing a batch.

#include "editions/demo_letterheads.h"

namespace kv::postal {

// The same company as the demo's printed invoices.
using DemoPostalCompany = editions::DemoPrintCompany;

// Exports every invoice and credit note in three copies; returns the files written.
int export_demo_invoices(const DemoPostalCompany& company);

}  // namespace kv::postal
