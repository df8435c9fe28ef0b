#pragma once
// "Attente de Livraison": the units set apart for pending client orders and placement
// confirmations, one row per order or confirmation, reference, depot, lot and sterilisation
// number; from the chosen row it hands the order over to the client-documents window, which
// creates the delivery note ("LIV") or the transfer note ("BTR"). The constructor is the
// load. It writes only the user's work table `cumul` and the hand-off fields of the context.

#include "platform/db/db.h"

#include <QWidget>

class QPushButton;

namespace kv::ui {
class DataGrid;
}

namespace kv::documents {

class QV_attente : public QWidget {
    Q_OBJECT
public:
    explicit QV_attente(QWidget* parent = nullptr);
    ~QV_attente() override;

private:
    void build();
    void load();
    void bindCumul(const QString& where, const QVariantList& params, const QString& order);
    bool profileRefused() const;
    bool documentsWindowOpen() const;
    void livraison_Click();
    void transfert_Click();

    db::Database Db1, Db2, Db3;
    ui::DataGrid* DBGrid2 = nullptr;
    QPushButton *cmdtransfert1 = nullptr, *cmdtransfert2 = nullptr, *cmdtransfert3 = nullptr,
                *cmdtransfert4 = nullptr;
};

}  // namespace kv::documents
