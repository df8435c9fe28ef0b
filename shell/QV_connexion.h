#pragma once
// The administration of the accounts that may sign in and of the profiles that group their
// rights ("droits_users.mdb"). Accounts and profiles are listed, added and deleted; a change
// is made by deleting a row and adding it again.

#include "platform/db/db.h"

#include <QVariantList>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QAbstractButton;

namespace kv::ui {
class DataGrid;
}

namespace kv::shell {

class QV_connexion : public QWidget {
    Q_OBJECT
public:
    // The load: opens both databases and loads every list.
    explicit QV_connexion(QWidget* parent = nullptr);
    ~QV_connexion() override;

    // Reloads every list with its whole table and hides both entry frames.
    void aff_listes();
    // Fills the profile choice of a new account from the profile list as it stands.
    void charge_profils();
    // Fills the zone choice of a new profile from the commercial zones.
    void charge_zones();

    // A window refused to its user never shows.
    void setVisible(bool visible) override;

private slots:
    void cmdajout_hab_Click();
    void cmdval_hab_Click();
    void cmdabd_hab_Click();
    void CmdSupprime_hab_Click();
    void cmdajout_profil_Click();
    void cmdval_profil_Click();
    void cmdabd_profil_Click();
    void CmdSupprime_profil_Click();

private:
    struct RightPair {
        QRadioButton* yes = nullptr;
        QRadioButton* no = nullptr;
        kv::ui::DataGrid* grid = nullptr;
        kv::db::Recordset rs;
        QString code;  // "D1" ... "D6"
    };

    // The query that reads a chosen row again by its key.
    struct RowQuery {
        QString sql;
        QVariantList params;
    };
    // A list whose chosen row the administrator deletes (the accounts, the profiles): `again`
    // gives the query of the row at a position of the grid, or nothing when that row must stay
    // (the reason told).
    struct DeletableList {
        kv::ui::DataGrid* grid;
        kv::db::Recordset* rs;
        QString confirm;  // the question asked before the delete
        std::function<std::optional<RowQuery>(int row)> again;
    };

    void build();
    // Deletes the chosen row of a list once confirmed, then reloads every list.
    void deleteChosen(const DeletableList& list);
    // Closes the recordsets and both databases.
    void release();
    // Whether the signed-in profile may use this window; otherwise says so and closes it.
    bool authorised();
    // Closes the window and releases the databases.
    void unload();
    QString yesNo(const RightPair& pair) const;

    kv::db::Database Db1;  // "droits_users.mdb"
    kv::db::Database Db2;  // "mondrel.mdb"
    kv::db::Recordset Rs1, Rs2, Rs3, Rs4;
    RightPair rights_[6];
    bool refused_ = false;

    kv::ui::DataGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr;
    QGroupBox *Frame6 = nullptr, *Frame11 = nullptr;
    QLineEdit *txt_login = nullptr, *txt_pwd = nullptr, *txt_lib = nullptr,
              *txt_chemin = nullptr, *txt_dossier = nullptr, *txt_abr = nullptr;
    QLineEdit *txt_cod_profil = nullptr, *txt_lib_profil = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr;
};

}  // namespace kv::shell
