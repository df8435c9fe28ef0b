#pragma once
// The layout shared by the list windows of the reference tables (commission rates, chart of
// accounts, reimbursement codes): a grid, a card hidden outside an entry, the "Options" bar of
// browse and entry buttons, the "Mise à jour" bar shown in its place during an entry, and, where
// the window prints, a print bar reached by "Visu    Edition".
//
// The bars are built once here, with their captions and object names; each window connects
// the buttons to its own handlers and asks for its views.

#include "platform/db/db.h"

#include <QString>
#include <functional>

class QGroupBox;
class QPushButton;
class QWidget;
class QBoxLayout;

namespace kv::reference {

struct ListBars {
    // "Options" bar (Frmopt)
    QGroupBox* frmopt = nullptr;
    QPushButton* cmdFirst = nullptr;     // "|<&Début"
    QPushButton* CmdPrecede = nullptr;   // "&Précédent"
    QPushButton* CmdSuivant = nullptr;   // "&Suivant"
    QPushButton* CmdAjout = nullptr;     // "&Ajouter"
    QPushButton* CmdModifier = nullptr;  // "&Modifier"
    QPushButton* CmdSupprime = nullptr;  // "&Supprimer"
    QPushButton* CmdQuitte = nullptr;    // "Quitter"
    QPushButton* cmdLast = nullptr;      // "&Fin>|"
    // "Mise à jour" bar (Frmmaj)
    QGroupBox* frmmaj = nullptr;
    QPushButton* cmdAnnule = nullptr;    // "&Annuler"
    QPushButton* cmdValide = nullptr;    // "&Valider"
    // Print bar (Frame5), reached by Cmdvisu "Visu    Edition"; absent when the window does not print.
    QPushButton* Cmdvisu = nullptr;
    QGroupBox* frame5 = nullptr;
    QPushButton* Cmdquit = nullptr;      // "&Quitter"
    QPushButton* Cmdimp = nullptr;       // "&Editer"

    // Builds the bars as children of owner and adds them to layout.
    static ListBars build(QWidget* owner, QBoxLayout* layout, bool withPrint);

    // The four browse buttons, "&Modifier" and "&Supprimer" are disabled for the life of the
    // window when the table is empty at opening.
    void disableForEmptyTable();

    // The opening of a list window: the cursor on its last row (true: show it on the card), or,
    // for an empty table, the buttons above disabled for the life of the window (false).
    bool openOnLast(db::Recordset& cursor);

    // Views: list view (list and "Options"), entry view (card and "Mise à jour"), card view
    // (card and "Options", list hidden), print choice (print bar alone).
    void showListView(QWidget* list, QWidget* card);
    void showEntryView(QWidget* list, QWidget* card);
    void showCardView(QWidget* list, QWidget* card);
    void showPrintChoice(QWidget* card);
};

// The common rule of "&Valider" once the code is known not to be empty: with a row found for the
// typed key, adding is refused ("Ce code existe déjà"); modifying a key that has no row is refused
// ("Ce code n'existe pas"); otherwise the card is written (added or updated).
enum class ValidateOutcome { Exists, Write, Missing };
ValidateOutcome list_validate(bool rowExists, bool adding, bool modifying);

// The four browse buttons: nothing happens before the first row (first, previous), after the
// last row (next, last) or on an empty cursor; otherwise the cursor moves. True when it stands
// on a row to show.
enum class Browse { First, Previous, Next, Last };
bool list_browse(db::Recordset& cursor, Browse how);

// The texts of the shared refusals.
inline const QString kCodeRequired = QStringLiteral(" Code obligatoire");
inline const QString kCodeExists = QStringLiteral("Ce code existe déjà");
inline const QString kCodeMissing = QStringLiteral("Ce code n'existe pas");

// The form of the codes of a list: how many characters, and which. A code names rows that other
// tables and file names take up, so it holds only digits or letters and digits (Latin letters,
// accented ones included), and blanks where the list keeps codes as typed.
struct CodeForm {
    int minLength = 1;
    int maxLength = 3;
    bool digitsOnly = false;
    bool blanks = false;  // blanks inside or around the code are part of it
};
// Why a code typed in the box captioned `box` is refused ("" when it is not): an invisible or
// control character (the one check every typed box makes), then a character outside its form
// or a length outside its bounds. The message names the box.
QString code_refusal(const QString& box, const QString& code, const CodeForm& form);
// The same first check for any other text of a card (a label); a pictograph (emoji) is refused
// there too.
QString text_refusal(const QString& box, const QString& text);

}  // namespace kv::reference
