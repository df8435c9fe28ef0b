#pragma once
// "Le Plan Comptable": the chart of accounts of the company (strplan of "compta.mdb").

#include "platform/db/db.h"
#include "reference/list_window.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace kv::ui {
class DataGrid;
}

namespace kv::reference {

// Controls: the list DBGrid1; the card Frmcarte with txtcode ("Code"), txtlib ("Libellé") and
// the frame Frmedt "Edition Détaillé ou centralisée" with optdetail ("Détaillée") and
// optcentral ("Centralisée"); the bars of ListBars.
class QV_plan : public QWidget {
    Q_OBJECT
public:
    explicit QV_plan(QWidget* parent = nullptr);
    ~QV_plan() override;

private:
    void build();
    void browse(Browse how);
    void ajouter();
    void modifier();
    void supprimer();
    void valider();
    void annuler();
    void rowActivated(int row);
    void editer();
    void quitter();

    void openAll();           // the cursor over the whole table, the list sorted
    void openOne(const QString& number);  // the cursor and the list on one account
    void clearCard();
    void showRow();            // the cursor's current row on the card
    QString targetAccount() const;

    db::Database Db1;
    db::Recordset Rs1;         // browse cursor
    data::LoadedCard card_;    // the account's card as it was shown for a change
    ListBars bars_;
    ui::DataGrid* DBGrid1 = nullptr;
    QGroupBox* Frmcarte = nullptr;
    QLineEdit* txtcode = nullptr;
    QLineEdit* txtlib = nullptr;
    QRadioButton* optdetail = nullptr;
    QRadioButton* optcentral = nullptr;
    bool cardView_ = false;    // reached by a double click: the card shows the cursor's row
    QString shown_;            // account number shown on the card
};

}  // namespace kv::reference
