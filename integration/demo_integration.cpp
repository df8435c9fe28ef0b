// The demo company's codification of the firm it takes over: loaded from a codification file
// through the integration itself, as the operator would load it, and left in the
// administrator's work folder with it.
#include "integration/demo_integration.h"

#include "data/installation.h"
#include "integration/integration_kinds.h"

#include <QDir>
#include <QFile>

namespace kv::integration {

void fill_demo_integration(const data::InstallationPaths& paths) {
    db::Database mondrel = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"));
    if (mondrel.scalar(QStringLiteral("select count(*) from strcodification")).toInt() > 0) return;
    const QString folder = paths.users + QStringLiteral("admin/");
    QDir().mkpath(folder);
    RunContext c;
    c.mondrel = mondrel;
    c.filePath = folder + QStringLiteral("codification_veldrin.csv");
    c.dataFolder = paths.data;
    c.programFolder = paths.program;
    c.user = QStringLiteral("ADM");
    c.profile = QStringLiteral("ADMIN");
    QFile f(c.filePath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    // Families and suppliers of the other firm mapped onto the demo's own lists; its depot of
    // the Parc clinic onto that clinic's consignment depot.
    f.write(QStringLiteral("liste;code;libelle;kestran;remarque veldrin;remarque\r\n"
                           "A;HA;Hanches;HAN;;\r\n"
                           "A;GE;Genoux;GEN;;\r\n"
                           "A;INS;Instruments de prêt;non repris;;\r\n"
                           "F;1;Orthogenèse;000001;;\r\n"
                           "F;2;Articula;000002;;\r\n"
                           "F;9;Ancien fournisseur;non repris;;\r\n"
                           "D;V01;Dépôt clinique du Parc;101;;\r\n")
                .toUtf8());
    f.close();
    run_integration(QStringLiteral("9"), c);
}

}  // namespace kv::integration
