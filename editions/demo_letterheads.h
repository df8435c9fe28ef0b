#pragma once
// The letterhead pictures of the demo company, drawn at its creation into the program folder:
// "ent_<code>.jpg" (name, activity and address of the company) and "pied_<code>.jpg" (a band
// with its legal identity), sized so that the editions' layouts place them above the address
// block and above the company footer text.

#include <QString>

namespace kv::editions {

struct DemoLetterhead {
    QString code;      // company code: the files' suffix
    QString name;      // company name, large
    QString activity;  // one line under the name
    QString address;   // address and contact line
    QString legal;     // the footer band's text
};

// Writes both pictures; false when one of them cannot be written.
bool make_demo_letterheads(const QString& programFolder, const DemoLetterhead& company);

// The factoring settings of the demo: the factor's name, address, telephone, account and bank,
// the company's IBAN and BIC, so that its factoring notices print whole.
void set_demo_factoring_settings(const QString& programFolder);

}  // namespace kv::editions
