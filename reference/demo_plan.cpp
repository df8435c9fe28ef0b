// Demo company rows of the chart of accounts and of the commission rates, written through the
// windows' own write paths.
#include "data/installation.h"
#include "platform/db/db.h"
#include "reference/partxrep_rules.h"
#include "reference/plan_demo.h"
#include "reference/plan_rules.h"

#include <QDir>

namespace kv::reference {

// Stores the nineteen demo accounts as one unit: they are saved inside a single transaction, so an
// exception on one account leaves none of the earlier ones behind and then reaches the caller. The
// database is the one named by kPlanDatabase, not the "mondrel.mdb" that the commission rates
// below go to.
void fill_demo_plan(const data::InstallationPaths& paths) {
    const db::Database db = db::Database::open(QDir(paths.data).filePath(kPlanDatabase));
    const PlanAccount accounts[] = {
        {"401000", "Fournisseurs", "C"},
        {"411000", "Clients", "C"},
        {"445660", "TVA déductible sur ABS", "D"},
        {"445710", "TVA collectée", "D"},
        {"445712", "TVA collectée 5,5 %", "D"},
        {"445713", "TVA collectée 10 %", "D"},
        {"512000", "Banque", "D"},
        {"530000", "Caisse", "D"},
        {"607000", "Achats de marchandises", "D"},
        {"607100", "Achats implants orthopédiques", "D"},
        {"609700", "RRR obtenus sur achats", "D"},
        {"622600", "Honoraires", "D"},
        {"624100", "Transports sur achats", "D"},
        {"707000", "Ventes de marchandises", "D"},
        {"707100", "Ventes implants orthopédiques", "D"},
        {"707200", "Ventes instruments ancillaires", "D"},
        {"708500", "Ports et frais facturés", "D"},
        {"709700", "RRR accordés sur ventes", "D"},
        {"665000", "Escomptes accordés", "D"},
    };
    db.beginTrans();
    try {
        for (const PlanAccount& a : accounts) plan_save(db, a, true, false);
        db.commitTrans();
    } catch (...) {
        // The rollback comes before the rethrow, because nothing after the throw runs; the bare
        // throw passes on the original exception with its type.
        db.rollback();
        throw;
    }
}

// Codes and labels are typed again here and must agree with the "R" and "A" rows of
// fill_demo_param. A family without its own row falls under "ZZZ": representative "001" has no
// "GEN" row, so knee prostheses count at 2.5, while "002" has no "ANC" row and gets 1.75 there.
void fill_demo_partxrep(const data::InstallationPaths& paths) {
    const db::Database db = db::Database::open(QDir(paths.data).filePath(QStringLiteral("mondrel.mdb")));
    // Representatives and families of the demo's own coded lists; "ZZZ" stands for every
    // other family.
    const CommissionRate rates[] = {
        {"001", "Julien MARCHAND", "HAN", "Prothèses de hanche", 4.5},
        {"001", "Julien MARCHAND", "ANC", "Ancillaires", 3},
        {"001", "Julien MARCHAND", "ZZZ", "Autres familles", 2.5},
        {"002", "Sophie LEROUX", "HAN", "Prothèses de hanche", 5},
        {"002", "Sophie LEROUX", "GEN", "Prothèses de genou", 4},
        {"002", "Sophie LEROUX", "ZZZ", "Autres familles", 1.75},
    };
    db.beginTrans();
    try {
        for (const CommissionRate& r : rates) partxrep_save(db, r, true, false);
        db.commitTrans();
    } catch (...) {
        db.rollback();
        throw;
    }
}

}  // namespace kv::reference
