#pragma once
// "Les Taux de Commissions représentants": the commission rate of each representative for each
// article family (strtauxrep of "mondrel.mdb").

#include "platform/db/db.h"
#include "reference/list_window.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kv::ui {
class DataGrid;
}

namespace kv::reference {

// Controls: the list DBGrid1; the card Frmcarte with the button cmdrep ("Représentant"),
// txtrep (representative code), txtnom ("Nom"), txttaux ("Taux "), the button cmdfam
// ("Famille Article"), txtfam (family code), txtlibfam ("Libellé"); the pick lists DBGrid2
// (representatives) and DBGrid3 (article families); the bars of ListBars.
class QV_partxrep : public QWidget {
    Q_OBJECT
public:
    explicit QV_partxrep(QWidget* parent = nullptr);
    ~QV_partxrep() override;

private:
    void build();
    void browse(Browse how);
    void ajouter();
    void modifier();
    void supprimer();
    void valider();
    void annuler();
    void rowActivated(int row);
    void pick(const QString& letter);
    void picked(bool representative, int row);
    void leaveCode(bool representative);
    void quitter();

    void openPair(const QString& rep, const QString& family);
    void clearCard();
    void showRow();

    db::Database Db1;
    db::Recordset Rs1;  // browse cursor
    data::LoadedCard card_;  // the rate's card as it was shown for a change
    ListBars bars_;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    ui::DataGrid* DBGrid3 = nullptr;
    QGroupBox* Frmcarte = nullptr;
    QPushButton* cmdrep = nullptr;
    QPushButton* cmdfam = nullptr;
    QLineEdit* txtrep = nullptr;
    QLineEdit* txtnom = nullptr;
    QLineEdit* txttaux = nullptr;
    QLineEdit* txtfam = nullptr;
    QLineEdit* txtlibfam = nullptr;
};

}  // namespace kv::reference
