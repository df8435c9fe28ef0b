#pragma once
// "Intégration d'un  fichier": the one window through which the file integrations and the
// takeovers of other firms' data run. The opening command leaves the kind in gv().typ_int; the
// window shows the file choice (or, for the kinds that read a table, the confirmation at once)
// and its run button dispatches to the kind's procedure (integration_kinds.h).

#include "integration/integration_kinds.h"
#include "platform/db/db.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

namespace kv::integration {

class FileChoice;

class QV_integration : public QWidget {
    Q_OBJECT
public:
    explicit QV_integration(QWidget* parent = nullptr);
    ~QV_integration() override;

    // The kind the window was loaded for.
    QString loadedKind() const { return kind_; }

    // The procedures of the kinds.
    void integ_catalogue_fabricant();
    void integ_codes_zone();
    void integ_stock_fichier();
    void integ_articles_kestran();
    void integ_articles_quimel();
    void integ_codification();
    void integ_articles_codification();
    void integ_stocks_codification();
    void integ_zone_clients();  // kind "4": the move of the clients' units into the zone databases
    void integ_tarif_non_lpp();
    void integ_articles_h2();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void build_ui();
    void load();
    void File1_Click(const QString& fileName);
    void cmdannule_Click();
    void cmdvalide_integration_Click();
    void run(const QString& kind);
    // Kind "B": the two company folders, from the settings; a folder without its main database
    // (or every folder when `always`) is chosen in a folder picker started on it, and the choice
    // is kept in the settings. False when the operator gave up.
    bool chooseFamilyCopyFolders(bool always);
    bool openFamilyCopyDatabases();

    db::Database Db1, Db3;  // main database; kind "B": Db1 the target, Db3 the source
    QString kind_;
    QString chemin_txt, name_fic;

    QLabel* Label1 = nullptr;
    FileChoice* Frame1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel *Label3 = nullptr, *lbl_fic_name = nullptr, *Label4 = nullptr, *lbl_bdd_name = nullptr;
    QPushButton* cmdvalide_integration = nullptr;
    QPushButton* cmddossiers = nullptr;  // kind "B": another choice of the two company folders
};

}  // namespace kv::integration
