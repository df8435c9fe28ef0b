#pragma once
// The Swiss edition of the client documents (company CH): the standard window's range and
// copy entry with the Swiss choices, the euro total and its rate, the Plentar letterhead, the
// material text and the origin text of the footer declaration.

#include "editions/edition_window.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace kv::editions {

class QV_docCH : public EditionWindow {
    Q_OBJECT
public:
    explicit QV_docCH(QWidget* parent = nullptr);

protected:
    bool fillChoices(EditionChoices& c) override;

private:
    QGroupBox *Frame10 = nullptr, *Frame9 = nullptr, *Frame6 = nullptr, *Frame7 = nullptr;
    QRadioButton* Option5[2] = {};
    QRadioButton* Option4[2] = {};
    QRadioButton* Option1[3] = {};
    QRadioButton* Option2[4] = {};  // indexes 2 (USA) and 3 (France)
    QLineEdit* txtchange = nullptr;
};

}  // namespace kv::editions
