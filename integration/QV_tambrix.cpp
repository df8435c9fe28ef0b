/*
 * Does its whole work during construction: the constructor creates the seven labels, then
 * Form_Load opens the database, binds the labels, runs the phase and shows its messages. When the
 * constructor returns, the phase is over and its outcome can be read.
 */
#include "integration/QV_tambrix.h"

#include "data/zone_files.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"
#include "shell/desk_entry.h"

#include <QDir>
#include <QLabel>

namespace kv::integration {

QV_tambrix::QV_tambrix(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_tambrix"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Data2 to Data7 share one place, and Qt stacks later siblings on top, so Data7 covers the
    // others there.
    auto control = [this](const char* name, int x, int y, int height) {
        auto* l = new QLabel(QStringLiteral("Data1"), this);
        l->setObjectName(QLatin1String(name));
        l->setFrameShape(QFrame::Panel);
        l->setGeometry(x, y, 89, height);
        return l;
    };
    Data1 = control("Data1", 8, 8, 20);
    Data2 = control("Data2", 0, 0, 23);
    Data3 = control("Data3", 0, 0, 23);
    Data4 = control("Data4", 0, 0, 23);
    Data5 = control("Data5", 0, 0, 23);
    Data6 = control("Data6", 0, 0, 23);
    Data7 = control("Data7", 0, 0, 23);
    init_feuille(this, QStringLiteral("Form1"));
    Form_Load();
}

// A data control shows a selection: its database and record source.
void QV_tambrix::bind(QLabel* control, const QString& databasePath, const QString& source) {
    // The label's text is untouched: database and query are kept as dynamic properties, which can
    // be read back by name, and appear in the tooltip on two lines.
    control->setProperty("databaseName", QDir::toNativeSeparators(databasePath));
    control->setProperty("recordSource", source);
    control->setToolTip(QDir::toNativeSeparators(databasePath) + QStringLiteral("\n") + source);
}

void QV_tambrix::Form_Load() {
    const GlobalContext& g = gv();
    const QString main = QDir(g.chemin_data).filePath(QStringLiteral("mondrel.mdb"));
    trapped([&] {
        // Must come before the bindings, since the paths for Data4 and Data5 are looked up through
        // Db1.
        Db1 = db::Database::open(main);
        const MigrationContext context{g.chemin_data, g.chemin_app, g.nom_ste, g.user_profil};
        const QString all = QStringLiteral("select * from strproduit");
        bind(Data1, main, QStringLiteral("select * from strclient"));
        bind(Data2, main, QStringLiteral("select * from strparam"));
        bind(Data3, main, all);
        bind(Data4, kv::data::zone_database_path(Db1, g.chemin_data, QStringLiteral("PEV")), all);
        bind(Data5, kv::data::zone_database_path(Db1, g.chemin_data, QStringLiteral("KOD")), all);
        bind(Data6, exchange_database_path(context), QStringLiteral("select * from strclient"));
        bind(Data7, main, QStringLiteral("select * from strarticle"));
        // typ_int is passed on unchecked; the outcome is kept for outcome() and supplies the held
        // records offered next.
        outcome_ = run_migration_phase({Db1, context, g.typ_int});
        // Once the phase's messages are read, an administrator may end another workstation's
        // record that kept a client where it was.
        offer_to_end_records_of_passed_over(outcome_.heldRecords);
    });
    ui::default_pointer();
    // Shown without looking at outcome_, so it marks the end of the load, not the success of the
    // phase.
    ui::inform(QStringLiteral("fin"));
}

}  // namespace kv::integration
