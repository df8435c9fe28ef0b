#pragma once
// "Gestion des clients": the client list with its selection, and the client card for a new
// client or the client picked in the list. The window's work is split by concern:
//   cltges_build.cpp      the controls and their layout
//   cltges_card.cpp       load, browse and entry states, add, modify, delete, card <-> row
//   cltges_save.cpp       the validation of the card
//   cltges_zone.cpp       the confirmation and carry-over of a depot or zone change
//   cltges_pickers.cpp    the coded-list pickers of the card
//   cltges_selection.cpp  the selection frame and the list query
//   cltges_print.cpp      the printed lists and the CSV export
// The record and unit operations themselves are plain functions (cltges_records.h,
// cltges_units.h, partner_lists.h).

#include "master/cltges_records.h"
#include "platform/db/db.h"

#include <QHash>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

namespace kv::ui {
class DataGrid;
}

namespace kv::master {

class QV_cltges : public QWidget {
public:
    // The load: opens "mondrel.mdb" of chemin_data, fills the lists and shows the clients.
    explicit QV_cltges(QWidget* parent = nullptr);
    ~QV_cltges() override;

    bool prepared() const { return prepared_; }  // false when the load failed

private:
    struct Picker {
        QComboBox* combo = nullptr;
        QLineEdit* box = nullptr;
        int width = 3;
        QString unknown;  // the last, "Inconnu" entry; empty when the picker has none
        bool none = false;  // first entry "000 # Non défini"
    };

    // cltges_build.cpp
    void build();
    QWidget* buildCard();
    QWidget* buildSelection();
    QLineEdit* addBox(const QString& name, int maxLength, QWidget* parent);

    // cltges_card.cpp
    void load();
    void browseState();
    void entryState();
    void cmdajout_Click();
    void CmdModifier_Click();
    void CmdSupprime_Click();
    void cmdannule_Click();
    void CmdQuitte_Click();
    void Txtcod_LostFocus();
    void DBGrid1_HeadClick(int column);
    void Option1_Click();
    void Option2_Click();
    void init_client();
    void lit_client(const db::Recordset& row);
    ClientRow ecrit_client();
    void setOptionsFromBoxes();
    QString gridCode() const;

    // cltges_save.cpp
    void cmdvalide_Click();
    QString profileRefusal(const db::Recordset* stored) const;
    // The card as it was loaded, and its refusal when another desk changed or removed the
    // client since: said, and the card shown again as stored (true: the save stops).
    data::LoadedCard card_;
    bool changed_elsewhere(data::LoadedCard::State state);

    // cltges_zone.cpp: the two steps a modification runs around the write of the row.
    struct Change {
        bool zone = false, depot = false;
        QString oldZone, newZone, oldDepot, newDepot;
    };
    bool confirm_change(const db::Recordset& stored, Change& change);
    QString change_refusal(const db::Recordset& stored) const;
    // Relabel and move the units, then write the row; false after an error (reported).
    bool carry_over_and_write(const Change& change, const ClientRow& row);

    // cltges_pickers.cpp
    void remplit_listes();
    void fill(Picker& p, const QStringList& entries, double& counter);
    void remplit_rglt();
    void remplit_fam();
    void remplit_dep();
    void remplit_rep();
    void remplit_rem();
    void remplit_zone();
    // Shows the entry of the code in the picker's box; known: the code has a row in its table.
    void position(Picker& p, bool known);
    void cherche_rglt();
    void cherche_fam();
    void cherche_dep();
    void cherche_rep();
    void cherche_rem();
    void cherche_zone();
    void cherche_all();
    void pick(Picker& p);

    // cltges_selection.cpp
    void remplit_sel_codes();
    void remplit_sel_list(QComboBox* combo, const QString& first, const QString& letter);
    void remplit_sel_rem();
    void remplit_sel_zone();
    void selection_clients();
    void showList(const QString& sql, const QVariantList& params);

    // cltges_print.cpp
    void cmdimp_Click();
    void cmdexcel_Click();

    bool prepared_ = false;
    db::Database Db1;
    db::Recordset Rs1;       // the list on screen
    ClientQuery req_clt;     // the current selection (filter, params and order)
    QString req_edition;     // the printed list's query: the selection with or without order
    QVariantList req_edition_params;
    QString x_anc_zone;
    double nbre_combo2 = 0, nbre_combo3 = 0, nbre_combo4 = 0, nbre_combo5 = 0, nbre_combo6 = 0,
           nbre_combo7 = 0;
    bool selecting_ = false;

    // Browse state.
    ui::DataGrid* DBGrid1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame8 = nullptr;
    QToolButton *cmdajout = nullptr, *CmdModifier = nullptr, *CmdSupprime = nullptr,
                *cmdimp = nullptr, *cmdexcel = nullptr, *CmdQuitte = nullptr;
    QLineEdit *selnom = nullptr, *selcodd = nullptr, *selcodf = nullptr;
    QComboBox *Combo10 = nullptr, *Combo11 = nullptr, *Combo30 = nullptr, *Combo40 = nullptr,
              *Combo50 = nullptr, *Combo60 = nullptr, *Combo70 = nullptr;
    QRadioButton *Option3_0 = nullptr, *Option3_1 = nullptr;

    // Entry state: the card.
    QGroupBox* Frame100 = nullptr;
    QToolButton *cmdvalide = nullptr, *cmdannule = nullptr;
    QHash<QString, QLineEdit*> boxes_;  // field -> its box, for the fields 1 to 35
    QLineEdit *Txtcod = nullptr, *txtnom = nullptr, *Txtrglt = nullptr, *Txtexp = nullptr,
              *Txtcdf = nullptr, *Txtcdsf = nullptr, *Txtrep = nullptr, *Txtcrem = nullptr,
              *txtcpt = nullptr, *txtccmx = nullptr, *txtccmx_tbx = nullptr, *txtfac = nullptr,
              *txtzone = nullptr;
    QPlainTextEdit* txtmemo = nullptr;
    QCheckBox *Check5 = nullptr, *Check6 = nullptr;
    QLabel *lblccmx = nullptr, *lblzone = nullptr;
    QGroupBox* Frame10 = nullptr;
    QButtonGroup *Option1 = nullptr, *Option2 = nullptr, *Option4 = nullptr;
    QRadioButton *Option1_0 = nullptr, *Option1_1 = nullptr, *Option1_2 = nullptr,
                 *Option1_3 = nullptr, *Option2_0 = nullptr, *Option2_1 = nullptr,
                 *Option4_0 = nullptr, *Option4_1 = nullptr;
    Picker pRglt_, pFam_, pDep_, pRep_, pRem_, pZone_;
};

}  // namespace kv::master
