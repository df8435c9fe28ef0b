// The coded lists a new user of the demonstration company expects to find, written through the
// coded-list window's own write path.
#include "data/installation.h"
#include "platform/db/db.h"
#include "reference/QV_param.h"
#include "reference/param_rules.h"
#include "reference/param_zone.h"

#include <stdexcept>

namespace kv::reference {

void fill_demo_param(const kv::data::InstallationPaths& paths) {
    const db::Database db = db::Database::open(param::path_inside(paths.data, QStringLiteral("mondrel.mdb")));
    struct Row {
        const char* list;
        const char* code;
        const char* label;
        const char* famDep;  // depot family, grouping or representative
    };
    const Row rows[] = {
        {"B", "HOP", "Dépôts hospitaliers", nullptr},
        {"B", "CLI", "Dépôts en clinique", nullptr},
        {"G", "ORT", "Orthopédie", nullptr},
        {"G", "RAC", "Rachis", nullptr},
        // The lot-tracking depots are the steps of a lot's follow-up (a code is never in both
        // lists); the company's own stocks "001" and "002" come with its database (below).
        {"D", "100", "Dépôt principal Lyon", "HOP"},
        {"D", "003", "Hôpital Edouard Herriot", "HOP"},
        // The clients' consignment depots, each of its family: the units that lie there or
        // leave from there carry it, and the inventory selects them by it.
        {"D", "101", "DEPOT CLINIQUE DU PARC", "CLI"},
        {"D", "102", "DEPOT CHU LILLE", "HOP"},
        {"D", "103", "DEPOT SAINT JOSEPH", "HOP"},
        {"D", "104", "DEPOT POLYCLINIQUE NORD", "CLI"},
        {"D", "105", "DEPOT HP BRETAGNE", "CLI"},
        {"D", "106", "DEPOT CEVENNES", "CLI"},
        {"D", "107", "DEPOT SAINTE ANNE", "CLI"},
        {"K", "LIB", "Lots libérés", nullptr},
        {"K", "QUA", "Quarantaine", nullptr},
        // Every zone the programs walk by their fixed lists, each with its databases.
        {"Z", "KOD", "Rhône-Alpes", nullptr},
        {"Z", "PEV", "Provence", nullptr},
        {"Z", "TIR", "Bretagne - Pays de Loire", nullptr},
        {"Z", "MUX", "Nord - Picardie", nullptr},
        {"Z", "LAZ", "Ile-de-France", nullptr},
        {"Z", "DUQ", "Aquitaine", nullptr},
        {"Z", "WYN", "Alsace - Lorraine", nullptr},
        {"Z", "ZOT", "Occitanie", nullptr},
        {"C", "CLI", "Cliniques privées", nullptr},
        {"C", "HOP", "Hôpitaux publics", nullptr},
        {"A", "HAN", "Prothèses de hanche", "ORT"},
        {"A", "GEN", "Prothèses de genou", "ORT"},
        {"A", "ANC", "Ancillaires", "ORT"},
        {"A", "RAC", "Implants rachidiens", "RAC"},
        // "000" is what a document, a confirmation or a client without representative or
        // surgeon holds: the lists show it as such.
        {"R", "000", "Sans représentant", nullptr},
        {"R", "001", "Julien MARCHAND", nullptr},
        {"R", "002", "Sophie LEROUX", nullptr},
        {"H", "000", "Sans chirurgien", "000"},
        {"H", "C01", "Antoine BERTRAND", "001"},
        {"H", "C02", "Hélène FAURE", "002"},
        {"H", "C03", "Olivier MERCIER", "001"},
        // The carriers new documents of the company take by default.
        {"E", "NOS", "Nos soins", nullptr},
        {"E", "FP", "Franco de port", nullptr},
        {"E", "COL", "Colissimo", nullptr},
        {"E", "COU", "Coursier", nullptr},
        {"E", "TRS", "Transporteur express", nullptr},
        {"F", "IMP", "Fabricants d'implants", nullptr},
        {"F", "INS", "Instrumentation", nullptr},
        {"T", "1", "Oxyde d'éthylène", nullptr},
        {"T", "2", "Rayonnement gamma", nullptr},
        {"J", "TIT", "Titane", nullptr},
        {"J", "CRC", "Chrome-cobalt", nullptr},
        {"J", "PEK", "PEEK", nullptr},
        {"M", "IIA", "Classe IIa", nullptr},
        {"M", "IIB", "Classe IIb", nullptr},
        {"M", "III", "Classe III", nullptr},
        {"W", "AES", "Aesculor Medical", nullptr},
        {"W", "ORL", "Orthalis Implants", nullptr},
    };
    db.beginTrans();
    try {
        for (const Row& r : rows) {
            param::CodeEntry e{QString::fromUtf8(r.list), QString::fromUtf8(r.code), QString::fromUtf8(r.label),
                               {}, {}, {}};
            if (r.famDep) e.famDep = QString::fromUtf8(r.famDep);
            if (param::code_exists(db, e.letter, e.code)) continue;
            const param::SaveResult saved = param::save_code(db, e, true);
            if (saved.status != param::Status::Written)
                throw std::runtime_error(("demo coded list refused: " + saved.message).toStdString());
        }
        db.commitTrans();
    } catch (...) {
        db.rollback();
        throw;
    }
    // The lists that no window writes come with the company's database: subcontractors,
    // legal manufacturers, causes of reworked and of derogated units.
    const Row given[] = {
        // "001" is the main stock, where supplier deliveries come in; "002" the stock of the
        // units given back on credit notes.
        {"D", "001", "Stock principal", nullptr},
        {"D", "002", "Stock des retours", nullptr},
        {"I", "S01", "Stérilisation Rhône Services", nullptr},
        {"I", "S02", "Usinage Précision Alpes", nullptr},
        {"Q", "OGN", "Orthogenèse SA", nullptr},
        {"Q", "ART", "Articula Implants", nullptr},
        {"X", "R01", "Reprise d'usinage", nullptr},
        {"X", "R02", "Reconditionnement", nullptr},
        {"Y", "D01", "Défaut d'aspect accepté", nullptr},
        {"Y", "D02", "Cote hors tolérance acceptée", nullptr},
    };
    for (const Row& r : given) {
        const QVariantList key{QString::fromUtf8(r.list), QString::fromUtf8(r.code)};
        if (db.scalar(QStringLiteral("select count(*) from strparam where cod_par = ? and num_par = ?"), key).toInt() == 0)
            db.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values (?, ?, ?)"),
                       key + QVariantList{QString::fromUtf8(r.label)});
    }
    // The zones' databases, from the administrator's templates (a missing template is left for
    // a later validation of the zone to complete).
    for (const char* zone : {"KOD", "PEV", "TIR", "MUX", "LAZ", "DUQ", "WYN", "ZOT"})
        param::copy_zone_files(paths.data, paths.users + QStringLiteral("admin/"), QString::fromLatin1(zone));
}

}  // namespace kv::reference
