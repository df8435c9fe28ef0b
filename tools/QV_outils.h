#pragma once
// The maintenance tool box "Outils de Maintenance": a list of one-off tools; picking one shows
// its frame (explanation, fields, run and cancel buttons) and locks the list, so that one tool
// runs per opening. Each run is a procedure beside the window (lpp_tools.h, article_tools.h,
// zone_tools.h, invoice_tools.h); the window asks the operator's confirmation of every run that
// rewrites the company's data, and every handler checks that the signed-in profile may run the
// maintenance tools.

#include "tools/invoice_tools.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;

namespace kv::ui {
class DataGrid;
class DateEdit;
}  // namespace kv::ui

class QDate;

namespace kv::tools {

struct ToolContext;

// The lines of the tool list, in their order (the first is the prompt).
const QStringList& tool_lines();

class QV_outils : public QWidget {
    Q_OBJECT
public:
    explicit QV_outils(QWidget* parent = nullptr);  // the load handler

    // charge_outils: the fourteen lines, the first shown.
    void charge_outils();
    // The zone list of tool 00.
    void charge_zones();

private:
    void build();
    QGroupBox* frame(const QString& number, const QString& caption, const QStringList& labels);
    void chooseTool(int index);
    // The cancel routine of a frame: plain (12, 50, 40) or with the pointer set back first.
    void cancelRoutine(const QString& number);
    // Runs a tool's handler: the right checked, any error reported; the window stays as the
    // handler leaves it.
    template <typename F>
    void handler(F&& run);
    bool confirmed(const QString& question);
    // A tool that rewrites data: the operator's confirmation, then the work under the busy
    // pointer; the box closes when the work says it is done.
    void confirmedRun(const QString& number, const QString& question, const std::function<bool()>& work);
    // An Excel extraction under the busy pointer: its error shown, or the file shown and the
    // box closed.
    void exportRun(const QString& number,
                   const std::function<QString(const ToolContext&, const QDate&, QString*)>& exporter,
                   const int* recomputed = nullptr);

    // The input file of tools 05, 10 and 20: its label in the frame (the setting's file, shown
    // when the tool is chosen), the button that chooses another, and the file a run reads (the
    // operator chooses it when the setting's file is not there; empty when cancelled).
    void showInputFile(const QString& number);
    QPushButton* fileButton(QGroupBox* f, const QString& number);
    std::vector<QWidget*> fileFields(QGroupBox* f, const QString& number, const char* key);
    QString runFile(const QString& number);

    void run00();
    void run40();
    void run01();
    void run03();
    void run04();
    void run05();
    void run08();
    void confirm08();
    void run10();
    void run11();
    void run12();
    void run50();
    void run20();
    void run21();
    // The factoring company's references printed on the invoices assigned to it.
    void showFactoring();
    void run60();

    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    ui::DateEdit* Mskdate = nullptr;
    ui::DateEdit* Mskdatefin = nullptr;
    QLineEdit* Txtcod = nullptr;
    ui::DateEdit* Mskdatfac = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* cmdvalide = nullptr;
    QStackedLayout* stack_ = nullptr;
    std::map<QString, QGroupBox*> frames_;
    struct FileLabel {
        QLabel* label = nullptr;
        const char* key = nullptr;
        QString head;  // the text before the file's path
    };
    std::map<QString, FileLabel> fileLabels_;
    // Tool 08: the client and the rows of the listing, which the confirmation writes.
    QString listedClient_;
    std::vector<qint64> listedRows_;
    InvoiceSelection listed_;
};

// The two routines of the main window's toolbox menu, wired to "mnu_util_lpp" and "mnu_duq".
void register_tool_routines();
void mnu_util_lpp(QWidget* mainWindow);
void mnu_duq(QWidget* mainWindow);

}  // namespace kv::tools
