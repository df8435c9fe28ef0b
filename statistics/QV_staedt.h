#pragma once
// "Edition des Statistiques": the one window of the sales statistics, opened by every entry of
// the statistics menu with the kind in num_choix. It shows which invoices the work table
// "statd" of the user's "tri.mdb" covers, rebuilds it for a period on request, takes the
// selection, and shows the selected lines as screen pages, prints them, or writes them to the
// CSV file and the text files. The constructor is the load.

#include "platform/db/db.h"
#include "statistics/staedt_build.h"
#include "statistics/staedt_pages.h"
#include "statistics/staedt_rows.h"

#include <QString>
#include <QWidget>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv::ui {
class DateEdit;
}

namespace kv::statistics {

// The drawing surface of the screen pages: paints the page's texts at their twips positions.
class StaedtSurface : public QWidget {
public:
    explicit StaedtSurface(QWidget* parent = nullptr);
    void setPage(const ScreenPage* page) {
        page_ = page;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ScreenPage* page_ = nullptr;
};

class QV_staedt : public QWidget {
    Q_OBJECT
public:
    explicit QV_staedt(QWidget* parent = nullptr);
    ~QV_staedt() override;

    // The page shown on the window (its texts at their positions), for the tests.
    const ScreenPage& page() const { return page_; }
    const ScreenTotals& totals() const { return totals_; }
    // The statistics recordset: the whole table at load, the selection afterwards (read when
    // the pages, the print or a file need its lines).
    kv::db::Recordset& selection() { return Rs3; }
    const QString& query() const { return req_sql; }

private:
    // Layout, load and regeneration (staedt_window.cpp).
    void build();
    void sync_steps();
    void cmdsuit_Click();
    void cmdvalide_Click();
    void cmdannule_Click();
    void aff_selection();
    BuildRequest build_request() const;

    // Selection boxes and validation (staedt_handlers.cpp).
    void Option1_Click(int index);
    void Option4_Click(int index);
    void code_LostFocus(QLineEdit* box);
    void txtselmon_LostFocus();
    void cmdval_Click();
    void open_rows();  // the selected lines into Rs3, when they are not read yet

    // Output: screen pages, print, files (staedt_output.cpp).
    void debut_edition();
    void Cmdsuite_Click();
    void Cmdfin_Click();
    void cmdimp_Click();
    void cmdval_titre_Click();
    void cmdchxedt_Click();
    void cmdfic_Click();
    void genere_csv_stat();
    // The rows of statd are still those of the build this window took up (its own rebuild, or
    // the one it opened on); otherwise says which desk rebuilt them, closes the window and
    // answers false.
    bool own_rows();
    QString foreign_rows() const;  // the refusal, empty while they are

    QString kind_;     // num_choix at load
    QString company_;  // cod_ste at load
    QString dataFolder_, userFolder_, programFolder_;

    kv::db::Database Db2, Db3, Db4;  // "tri.mdb", "mondrel.mdb", "compta.mdb"
    kv::db::Recordset Rs3;
    StatCursor cursor_;
    Labels labels_;
    QString req_sql, deb, fin;
    QVariantList params_;  // the values of req_sql
    data::WorkBuild build_;  // the build of statd the window works on
    ScreenPage page_;
    ScreenTotals totals_;
    // The one-level and two-level kinds page over their groups summed by the database.
    bool grouped_ = false;
    OneLevelGroups groups_;
    TwoLevelGroups pairs_;
    ClientPages clients_;  // kind "52"
    bool output_ = false;

    QWidget *stepCurrent = nullptr, *stepPeriod = nullptr, *stepSelect = nullptr, *stepOutput = nullptr;
    StaedtSurface* surface = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr, *Frame5 = nullptr,
              *Frame6 = nullptr, *Frame7 = nullptr, *Frame8 = nullptr, *Frame9 = nullptr, *Frame10 = nullptr,
              *Frame11 = nullptr, *Frame12 = nullptr, *Frame13 = nullptr, *Frame14 = nullptr, *Frame15 = nullptr,
              *Frame16 = nullptr, *Frame17 = nullptr, *Frame18 = nullptr, *Frame19 = nullptr, *Frame20 = nullptr,
              *Frame21 = nullptr, *Frame22 = nullptr, *Frame23 = nullptr, *Frame24 = nullptr, *Frame25 = nullptr,
              *Frame26 = nullptr, *Frame27 = nullptr, *Frame28 = nullptr, *Frame29 = nullptr, *Frame30 = nullptr,
              *Frame31 = nullptr, *FrmVisu = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr;
    kv::ui::DateEdit *Mskdeb = nullptr, *Mskfin = nullptr;
    QLineEdit *txtselcltdeb = nullptr, *Txtselcltfin = nullptr, *txtselfam = nullptr, *txtselref = nullptr,
              *txtselfama = nullptr, *txtselregf = nullptr, *txtselrep = nullptr, *txtselchr = nullptr,
              *txtselmon = nullptr, *txtselfrs = nullptr, *lbltitre = nullptr;
    QPushButton *cmdsuit = nullptr, *cmdvalide = nullptr, *cmdannule = nullptr, *cmdval = nullptr,
                *cmdann = nullptr, *CmdDebut = nullptr, *Cmdfin = nullptr, *Cmdsuite = nullptr, *cmdfic = nullptr,
                *cmdimp = nullptr, *cmdval_titre = nullptr, *cmdchxedt = nullptr;
    QButtonGroup *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr, *Option5 = nullptr;
    // Option1: eighteen buttons, one exclusive pair in each criterion's frame.
    QRadioButton* Option1[18] = {};
};

}  // namespace kv::statistics
