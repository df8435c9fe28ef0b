#pragma once
// The print of placement confirmations: a range of numbers (typed, or the confirmation on
// screen of the window that opened it, mode "EDT") and a number of copies, then the printer
// dialog and the print. QV_affiposeedt is the same window for a confirmation of the
// cross-zone consultation, on its zone's database, in the narrower layout. The constructor is
// the load.

#include "platform/db/db.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kv::confirmations {

class QV_docpose : public QWidget {
    Q_OBJECT
public:
    explicit QV_docpose(QWidget* parent = nullptr) : QV_docpose(false, parent) {}
    ~QV_docpose() override;

protected:
    QV_docpose(bool consultation, QWidget* parent);

private:
    void build();
    void load();
    void cmdvalide_Click();
    void Cmdok_Click();
    void lance_edition();

    bool consultation_ = false;
    db::Database Db1, Db2;
    QGroupBox *Frame1 = nullptr, *Frmmaj = nullptr, *Frame2 = nullptr, *Frame4 = nullptr;
    QLineEdit *txtannee = nullptr, *txtfirstfac = nullptr, *txtlastfac = nullptr, *txtexpfa = nullptr;
    QPushButton *cmdvalide = nullptr, *cmdannule = nullptr, *Cmdok = nullptr;
    double xnbfa = 0;
};

}  // namespace kv::confirmations
