#pragma once
// The reimbursement codes (LPP codes, "strlpp" of "mondrel.mdb"): each code with its label, its
// tariff including VAT, the code it replaced and the TIPS code it corresponds to. The window
// lists, adds, changes, deletes and prints the codes; it changes no article (the article
// tariffs are brought into line by the maintenance tools). The Swiss company keeps no tariffs:
// for it the tariff is never shown, stored or printed.

#include "data/installation.h"
#include "data/loaded_card.h"
#include "platform/db/db.h"
#include "reference/list_window.h"

#include <QString>
#include <QWidget>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace kv::ui {
class DataGrid;
}

namespace kv::reference {

// One code as the card writes it.
struct LppEntry {
    QString code;                 // lpp_code
    QString ancien = QStringLiteral("-");  // lpp_ancien, "-" when it replaced none
    QString label;                // lpp_lib
    std::optional<double> price;  // lpp_ttc; not written when empty
};

// Saves a code as "&Valider" does once the card is checked: the row of that code (the first one
// stored) is looked up; adding refuses a code that exists, modifying refuses one that does not;
// otherwise a row is added, or the row found is rewritten (which, when the code was changed while
// modifying, is the row of the new code). No article is read or changed.
// A change with the card as it was loaded (lpp_card) is refused in the same transaction when
// another desk changed the code meanwhile (CardChanged, nothing written).
ValidateOutcome save_lpp_code(const db::Database& master, const LppEntry& entry, bool adding,
                              const data::LoadedCard* loaded = nullptr);
// The code's card as a desk shows it, on the recordset's row (its price where the card has it).
data::LoadedCard lpp_card(const db::Recordset& row, bool withPrice);
// A reimbursement code is 7 digits.
inline const CodeForm kLppCodeForm{7, 7, true, false};
// Why the card cannot be written, "" when it can: a code that has no row yet must take the
// form of a reimbursement code; neither the code nor the label may hold an invisible or
// control character. `label`: the refusal is about the label box.
QString lpp_refusal(const db::Database& master, const LppEntry& entry, bool* label);
// Deletes the (first stored) row of a code; false when there is none. No article is changed.
bool delete_lpp_code(const db::Database& master, const QString& code);

// Whether the company keeps tariffs (every company but "CH").
bool company_keeps_tariffs(const QString& companyCode);
// Whether the list print goes to the current printer without the dialog ("KQ", "CH").
bool company_prints_without_dialog(const QString& companyCode);

// The tariff in the entry box ("####0.00": 12,50) and on the print ("### ##0.00": 1 234,50).
QString lpp_entry_price(double value);
QString lpp_print_price(double value);

inline const QString kLppReminder = QStringLiteral(
    "Ne pas oubliez de faire la mise à jour des tarifs Articles en fonction des LPP (Outils de "
    "Maintenance- choix 50)");
inline const QString kLabelRequired = QStringLiteral(" Libellé obligatoire");
inline const QString kPriceInvalid = QStringLiteral(
    "Le prix de vente TTC doit être un nombre, par exemple 1250,50 : rien n'a été enregistré.");
inline const QString kDeleteQuestion = QStringLiteral("Etes-vous sûr de vouloir supprimer cette fiche ? ");

class QV_parlpp : public QWidget {
    Q_OBJECT
public:
    // The load: opens the company database and lists every code.
    explicit QV_parlpp(QWidget* parent = nullptr);
    ~QV_parlpp() override;

    void efface_lpp();
    void affiche_lpp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void openList(const QString& sql, const QVariantList& params = {});
    void openAll();
    bool hasCurrent() const;
    QWidget* list() const;
    ui::DataGrid* grid() const;

    void cmdFirst_Click();
    void cmdLast_Click();
    void CmdPrecede_Click();
    void CmdSuivant_Click();
    void CmdAjout_Click();
    void CmdModifier_Click();
    void CmdSupprime_Click();
    void cmdValide_Click();
    void cmdAnnule_Click();
    void Cmdvisu_Click();
    void Cmdimp_Click();
    void rowActivated(int row);
    void headerClicked(int column);

    QString company_;  // cod_ste at load
    bool tariffs_ = true;

    db::Database Db1;   // "mondrel.mdb"
    db::Recordset Rs1;  // the current list
    data::LoadedCard card_;  // the code's card as it was shown for a change
    db::Recordset Data1;  // the same query, shown by the grid
    QString req_sql;
    QVariantList req_params;

    ListBars bars_;
    ui::DataGrid* DBGrid1 = nullptr;  // company "CH"
    ui::DataGrid* DBGrid2 = nullptr;  // every other company
    QGroupBox* gridBox2_ = nullptr;   // "RELATIONS TIPS ET LPP"
    QGroupBox* Frame1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QLineEdit *Txtcod = nullptr, *txtcode_ancien = nullptr, *txtttc = nullptr, *Txtlib = nullptr;
};

// Adds the demo company's reimbursement codes (hip and knee implants) through save_lpp_code.
void fill_demo_lpp(const data::InstallationPaths& paths);

}  // namespace kv::reference
