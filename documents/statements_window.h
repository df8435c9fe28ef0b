#pragma once
// What the windows that list the invoices of a period page by page (the invoice statements,
// the listing by due date) have in common: the entry of the period and of one client or all
// with Valider and Annuler, then the pages on the drawing surface with Début, Fin, Page
// Suivante and Edition, and the printed run behind Edition. Each window adds its selection,
// its pages and what it prints.

#include "documents/statements_rules.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStackedLayout;

namespace kv::print {
class Printer;
}

namespace kv::ui {
class DateEdit;
}

namespace kv::documents::statements {

class StatementSurface;

class PeriodPagesWindow : public QWidget {
    Q_OBJECT
public:
    explicit PeriodPagesWindow(QWidget* parent = nullptr);
    ~PeriodPagesWindow() override;

    // The page on view (its texts at their positions).
    const ScreenPage& page() const;

protected:
    // How the two windows differ in their controls.
    struct Look {
        QString title;            // the entry's heading
        bool tinted = false;      // yellow window and frames, bold Calibri 9 heading, options and page buttons
        QString dateFormat;       // the date boxes' display format; empty keeps theirs
        int clientMaxLength = 0;  // 0: the client box takes any length
        QString finName;          // object name of the Fin button
        bool editionFirst = false;  // page buttons Edition, Page Suivante, Fin, Début; else Début, Fin, Page Suivante, Edition
        // The window's own rows of the entry, from row 5 of its grid, made after the client box.
        std::function<void(QGridLayout* grid, QGroupBox* frame)> moreEntry;
    };
    // Makes the two steps (the entry, then the pages) and connects their buttons.
    void build(const Look& look);
    // The pages hidden, the entry shown with both dates empty and every client.
    void resetEntry();
    // The period of the two date boxes with its messages shown; a refused period ends the
    // window with "Opération abandonnée" and gives no value.
    std::optional<PeriodCheck> takePeriod();
    // "Edition vide", then the window closes.
    void emptyListing();
    // The entry gives way to the pages; the first one is shown.
    void showPages();
    // The printed run of Edition: the printer chosen (no dialog for the companies that print
    // without it; a cancelled dialog leaves the page in view), `prepare` once it is chosen,
    // `run` under the busy pointer, the pages made so far sent even when the run stops, then
    // the window closes. A run that fails closes it without the data-error report.
    void printThenClose(const QString& company, const std::function<void(print::Printer&)>& run,
                        const std::function<void()>& prepare = {});

    virtual void cmdvalide_Click() = 0;
    virtual void CmdDebut_Click() = 0;
    virtual void Cmdsuite_Click() = 0;
    virtual void CmdImp_Click() = 0;
    void cmdannule_Click();
    void CmdFin_Click();
    void Option1_Click();

    StatementSurface* surface = nullptr;
    QStackedLayout* steps_ = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame7 = nullptr, *FrmVisu = nullptr;
    ui::DateEdit *Mskdeb = nullptr, *Mskfin = nullptr;
    QLineEdit* Txtcli = nullptr;
    QButtonGroup* Option1 = nullptr;
    QPushButton *cmdvalide = nullptr, *cmdannule = nullptr, *CmdImp = nullptr, *Cmdsuite = nullptr,
                *CmdFin = nullptr, *CmdDebut = nullptr;
};

}  // namespace kv::documents::statements
