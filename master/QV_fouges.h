#pragma once
// "Gestion des fournisseurs": the supplier list with its selection, the supplier card, the
// deletion with the reassignment of the supplier's articles, the printed list and the CSV
// extraction. The constructor is the load.

#include "master/fouges_records.h"
#include "platform/db/db.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv::ui {
class DataGrid;
}

namespace kv::master {

class QV_fouges : public QWidget {
    Q_OBJECT
public:
    explicit QV_fouges(QWidget* parent = nullptr);
    ~QV_fouges() override;

    // The list recordset (the rows on screen).
    kv::db::Recordset& list() { return Rs1; }

protected:

private:
    // Layout (fouges_window.cpp).
    void build();
    QWidget* buildListArea();
    QWidget* buildCardArea();
    void showListArea();
    void showCardArea();
    void bindList(const QString& sql, const QVariantList& params);

    // Selection (fouges_selection.cpp).
    void selection_fournisseurs();
    void selref_LostFocus();
    void selnom_Change();
    void DBGrid1_HeadClick(int column);

    // Card (fouges_card.cpp).
    void init_fournisseur();
    void aff_fournisseur();
    suppliers::Supplier card() const;
    void modif_fournisseur();
    void cmdajout_Click();
    void DBGrid1_DblClick(int row);
    void Txtcod_LostFocus();
    void Txtnom_LostFocus();
    void cmdrglt_Click();
    void DBGrid4_DblClick(int row);
    void cmdValide_Click();
    void cmdannule_Click();

    // Deletion (fouges_delete.cpp).
    void CmdSupprime_Click();
    void txtnewfrs_LostFocus();

    // Outputs (fouges_window.cpp).
    void Cmdimp_Click();
    void cmdexcel_Click();

    kv::db::Database Db1;
    kv::db::Recordset Rs1;      // the list on screen
    kv::db::Recordset Rsrgt;    // payment modes of the picker
    suppliers::Selection req_sql1;
    QString modifCode_;         // code of the supplier opened for modification (locked)
    kv::data::LoadedCard card_;  // the supplier's card as it was shown
    QString deleteCode_;        // code of the supplier being deleted, kept apart from the card

    // Hidden values of the card.
    QString fam_, clt_, abr_, cpt_;

    // List area.
    QWidget* listArea = nullptr;
    QLineEdit* selref = nullptr;
    QLineEdit* selnom = nullptr;
    kv::ui::DataGrid* DBGrid1 = nullptr;
    QGroupBox* Framechoix = nullptr;
    QPushButton* cmdajout = nullptr;
    QPushButton* CmdSupprime = nullptr;
    QLabel* lblsupprime = nullptr;
    QPushButton* Cmdimp = nullptr;
    QPushButton* cmdexcel = nullptr;
    QLabel* Label9 = nullptr;
    QGroupBox* Framenewfrs = nullptr;
    QLineEdit* txtnewfrs = nullptr;

    // Card area.
    QWidget* cardArea = nullptr;
    QLineEdit *Txtcod = nullptr, *Txtnom = nullptr, *Txtresp = nullptr;
    QLineEdit *Txtl1 = nullptr, *Txtl2 = nullptr, *Txtl3 = nullptr, *Txtl4 = nullptr,
              *Txtl5 = nullptr;
    QLineEdit *Txttel1 = nullptr, *Txttel2 = nullptr, *Txtfax1 = nullptr, *Txtfax2 = nullptr,
              *Txtmail = nullptr;
    QPushButton* cmdrglt = nullptr;
    QLabel* lblrglt = nullptr;
    QLineEdit* txtrglt = nullptr;
    QRadioButton* Option1_0 = nullptr;  // "Oui"
    QRadioButton* Option1_1 = nullptr;  // "Non"
    QGroupBox* Framemaj = nullptr;
    QPushButton* cmdValide = nullptr;
    QPushButton* cmdannule = nullptr;
    kv::ui::DataGrid* DBGrid4 = nullptr;
};

}  // namespace kv::master
