#pragma once
// The demo company's postal sending: its invoices exported one PDF file each into the
// "FACTURE" folder, as the staff would have done before preparing a batch.

#include <QString>

namespace kv::postal {

struct DemoPostalCompany {
    QString code, name, footer;
    QString programFolder;  // no trailing separator
    QString dataFolder;     // ends with "/"
};

// Exports every invoice and credit note in three copies; returns the files written.
int export_demo_invoices(const DemoPostalCompany& company);

}  // namespace kv::postal
