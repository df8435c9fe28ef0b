#pragma once
// "Intégration d'un  fichier" for a client price grid: step 1 stores the lines of a ";" file
// in the work table strtxt of "grille.mdb", step 2 turns every stored line into a price-grid
// row of the hospital client. The operator chooses the step in Frame2.

#include "integration/integration_kinds.h"
#include "platform/db/db.h"

#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kv::integration {

class FileChoice;

class QV_integration_grille : public QWidget {
    Q_OBJECT
public:
    explicit QV_integration_grille(QWidget* parent = nullptr);
    ~QV_integration_grille() override;

    void integ_grille_tarifs();  // step 2

private:
    void build_ui();
    void cmdvalide_choix_Click();
    void File1_Click(const QString& fileName);
    void cmdannule_Click();
    void cmdvalide_integration_Click();  // step 1
    db::Database open_grid() const;
    // A step under the busy pointer, its message shown, then the choice of steps again.
    RunResult run_step(const std::function<RunResult()>& step);

    db::Database Db1;
    QString chemin_txt, name_fic;

    QGroupBox* Frame2 = nullptr;
    QRadioButton *Option1_0 = nullptr, *Option1_1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdvalide_choix = nullptr;
    FileChoice* Frame1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel *lbl_fic_name = nullptr, *lbl_bdd_name = nullptr;
    QPushButton* cmdvalide_integration = nullptr;
};

}  // namespace kv::integration
