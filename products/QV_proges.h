#pragma once
// "Gestion des Produits": the tracked units of the product file, one at a time on a card
// browsed in key order (century then registration number): its traceability status, the
// lookups and searches, the change of a unit in stock, the placement of a sold unit, the
// deletion of a unit in stock; and the stock-entry panel that creates units. The constructor
// is the load.

#include "data/loaded_card.h"
#include "platform/db/db.h"

#include <QHash>
#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::ui {
class DataGrid;
class DateEdit;
}  // namespace kv::ui

namespace kv::products {

class ProgesEntryFrame;

class QV_proges : public QWidget {
    Q_OBJECT
public:
    explicit QV_proges(QWidget* parent = nullptr);
    ~QV_proges() override;

    // The card's unit selection (the set the navigation buttons browse).
    kv::db::Recordset& selection() { return Rs2; }
    // Key of the unit on the card: century then registration number.
    QString cardKey() const { return ancimm; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Window (proges_window.cpp).
    void build();
    QWidget* buildCard();
    void CmdQuitte_Click();
    void Cmdvisustk_Click();
    void openStockEntry();
    void entryDone(const QString& lastRegistration);
    void entryCancelled();
    void hideUnitGrids();

    // Card and modes (proges_card.cpp).
    void init_produit();
    void cmdFirst_Click();
    void cmdLast_Click();
    void CmdPrecede_Click();
    void CmdSuivant_Click();
    void CmdModifier_Click();
    void cmdAnnule_Click();
    void cmdValide_Click();
    void Txtdatper_LostFocus();
    void Txtdatste_LostFocus();
    void Mskregdat_LostFocus();
    void txtfoucde_LostFocus();
    // A new selection of the master product file (the searches).
    void openSelection(const QString& sql, const QVariantList& params = {});
    // A selection of the product database the card is browsing (Dbpro).
    void openUnits(const QString& sql, const QVariantList& params = {});
    // The same selection for the card alone, while both unit grids stay hidden: every path that
    // shows one of them opens its own selection first, which binds them.
    void openUnitsForCard(const QString& sql, const QVariantList& params = {});
    void reopenOnCurrentNumber();

    // Display (proges_display.cpp).
    void affiche_produit();

    // Lookups and searches (proges_lookups.cpp).
    void Cmdref_Click();
    void Cmdimm_Click();
    void Cmdimmlb_Click();
    void Cmdreflb_Click();
    void Cmdfou_Click();
    void DBGrid1_DblClick(int row);
    void DBGrid2_DblClick(kv::ui::DataGrid* grid, int row);
    void DBGrid2lb_HeadClick(int column);
    void DBGrid3_DblClick(int row);
    void txtrecimm_LostFocus();
    void txtrecimmlb_LostFocus();

    // Placement and deletion (proges_placement.cpp).
    void cmdpose_Click();
    void CmdSupprime_Click();

    bool modifyMode() const;
    bool addMode() const;

    kv::db::Database Db1, Db2;
    // The product database of the card's selection: the master, or the zone database a stock
    // entry has just written its units into; a search goes back to the master.
    kv::db::Database Dbpro;
    kv::db::Recordset Rs1, Rs2, Rs3, Rs4, Rs5, Rs6, Rs9;
    QString req_sql, req_sql2lb, xref, ancimm, xdatjour, aigliv = QStringLiteral("0");
    bool modchgt = false;
    bool placement_ = false;    // the card's "Mise à jour" saves a placement
    data::LoadedCard card_;     // the unit as the card showed it for a change

    // Controls by object name (labels and boxes of the card).
    QHash<QString, QLabel*> labels_;
    QHash<QString, QLineEdit*> boxes_;
    QLabel* label(const char* name) const { return labels_.value(QLatin1String(name)); }
    QLineEdit* box(const char* name) const { return boxes_.value(QLatin1String(name)); }

    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr,
              *Frame5 = nullptr, *Frame6 = nullptr, *Frame7 = nullptr, *Frame8 = nullptr,
              *Frame9 = nullptr, *Frame16 = nullptr, *Frame27 = nullptr, *Frame29 = nullptr,
              *Frmopt = nullptr, *Frmmaj = nullptr;
    kv::ui::DateEdit *Mskdatcde = nullptr, *Mskregdat = nullptr, *mskregartg = nullptr;
    QLineEdit *txtrecimm = nullptr, *txtrecimmlb = nullptr;
    QPushButton *Cmdimmlb = nullptr, *Cmdreflb = nullptr, *Cmdchgconf = nullptr,
                *Cmdvisconf = nullptr, *cmdValide = nullptr;
    QLabel *lblfournis = nullptr, *lblgencode = nullptr;
    kv::ui::DataGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid2lb = nullptr,
                     *DBGrid3 = nullptr;
    ProgesEntryFrame* Frame11 = nullptr;
    QString txtean, txtang;
};

}  // namespace kv::products
