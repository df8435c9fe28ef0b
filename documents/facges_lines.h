#pragma once
// The line entry of the client-documents window: the frame Frame5 on the lines tab, with the
// article search, the price frame, the choice of units (Frame400), the line commits, the
// opening of a stored line and the deletion of a line. It is attached to the window once
// (attach_line_entry), builds its controls inside the window's frames and calls the plain
// functions of line_pricing.h, line_units.h, line_commit.h and line_search.h.
//
//   facges_lines.cpp         controls, the new line, the opening of a line, the cancel
//   facges_lines_price.cpp   article search and pick, price frame
//   facges_lines_units.cpp   the quantity, the choice of units, the commit, the deletion
//   facges_lines_footer.cpp  the footer fields of the document

#include "documents/line_commit.h"
#include "documents/line_pricing.h"
#include "documents/line_search.h"

#include <QObject>
#include <array>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace kv::documents {

class QV_facges;

class FacgesLines : public QObject {
    Q_OBJECT
public:
    explicit FacgesLines(QV_facges* window);

    // --- controls of Frame5
    QLineEdit *Txtlg = nullptr, *txtref = nullptr, *Txtli1 = nullptr, *txtli2 = nullptr, *txtaig = nullptr,
              *txtfam = nullptr, *txttip = nullptr, *txtfou = nullptr, *txtlot = nullptr, *txtste = nullptr,
              *txttarif = nullptr;
    QLineEdit *Txtqtel = nullptr, *Txtpx = nullptr, *Txtremx = nullptr, *Txtpv = nullptr, *Txtht = nullptr,
              *Txtpa = nullptr, *Txttva = nullptr, *txtttc = nullptr;
    QTextEdit* txtmemo = nullptr;
    QGroupBox *Frame4 = nullptr, *Frame11 = nullptr, *Frame12 = nullptr, *Frame7_l = nullptr;
    QButtonGroup* Option3 = nullptr;
    std::array<QRadioButton*, 3> Option3_{};
    QPushButton *cmdvalide_l = nullptr, *cmdannul_l = nullptr;
    // --- controls of Frame400
    QGroupBox *Frame2 = nullptr, *Frame6 = nullptr;
    QPushButton *cmdval_sel = nullptr, *cmdsup_sel = nullptr;
    QLabel *Label35 = nullptr, *Label39 = nullptr, *Label17 = nullptr;
    QComboBox* Combo5 = nullptr;

    // --- facges_lines.cpp
    void cmdajout_l_Click();
    void ouvre_ligne();
    void charge_ligne();
    void cmdannul_l_Click();
    // --- facges_lines_price.cpp
    void txtref_Change();
    void txtref_LostFocus();
    void Txtli1_Change();
    void free_text_line(bool leaving);
    void DBGrid2_DblClick();
    void DBGrid2_HeadClick(int column);
    void tarif_ligne();
    void Option3_Click(int member);
    void Txtpx_GotFocus();
    void Txtpx_LostFocus();
    void Txtremx_LostFocus();
    void calcul_ligne();
    // A line value out of its bounds (line_pricing.h): told, the box back to 0 with the focus;
    // false then.
    bool within_bounds(QLineEdit* box, const QString& refusal);
    void not_a_number(QLineEdit* box, const QString& typed);
    // --- facges_lines_units.cpp
    void Txtqtel_GotFocus();
    void Txtqtel_LostFocus();
    void charge_cumul_ajout();
    void liste_unites_vendues();
    void DBGrid7_DblClick();
    void DBGrid1_DblClick();
    void DBGrid7_HeadClick(int column);
    void txtqtel2_GotFocus();
    void txtqtel2_LostFocus();
    void cmdval_sel_Click();
    void cmdsup_sel_Click();
    void cmdvalide_l_Click();
    void valide_ligne();
    void Cmdsupprime_l_Click();

    // The entry as the plain functions read it, and back.
    LineEntry entry() const;
    void show_entry(const LineEntry& e);
    LineContext context() const;
    DocumentHeader header() const;
    UnitScope scope() const;
    db::Database product_database();  // the units' database of the scope (Db5 afterwards)
    db::Database tri();               // the user's work database (Db4)
    bool by_expiry() const;
    void refresh_units(bool outgoing);

private:
    void build();
    void connect_handlers();
    void connect_footer();  // facges_lines_footer.cpp
    void select_basis(PriceBasis basis);
    void line_error(const std::exception& e);
    void document_gone(const DocumentGone& e);
    void show_article_grid(const ArticleSearch& s);

    QV_facges* w_;
    ArticleSearch search_;  // req_sql2: the article grid's search without its order
    bool in_pricing_ = false;
};

// Builds the line entry into the window and wires its hand-offs (the new line, the opening
// and deletion of a line, the depot option of the header). Returns the entry (owned by the
// window).
FacgesLines* attach_line_entry(QV_facges* window);
// The same for the window the registry creates: attaches the entry when it is the
// client-documents window, returns the window.
QWidget* with_line_entry(QWidget* window);
// The entry attached to a window, nullptr when none.
FacgesLines* line_entry_of(QV_facges* window);

}  // namespace kv::documents
