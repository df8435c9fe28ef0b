#include "app/demo.h"

#include "data/installation.h"
#include "platform/db/db.h"

namespace kv::app {

QString create_demo(const QString& folder) {
    data::CompanyOptions company;
    company.code = QStringLiteral("QX");
    company.name = QStringLiteral("MEDIORTHO DIFFUSION");
    company.footer = QStringLiteral(
        "MEDIORTHO DIFFUSION - SAS au capital de 150 000 EUR - 12 rue des Tanneurs 69007 LYON - "
        "RCS Lyon 812 345 678 - TVA FR12812345678");
    company.currency = QStringLiteral("EUR");
    const data::InstallSecrets secrets;
    const data::InstallationPaths paths = data::create_installation(folder, company, secrets);

    // Coded lists a new user expects to find: depots, zones, families, representatives.
    db::Database master = db::Database::open(paths.data + "mondrel.mdb");
    master.beginTrans();
    const struct {
        const char* list;
        const char* code;
        const char* label;
    } rows[] = {
        {"D", "001", "Dépôt principal Lyon"},      {"D", "002", "Clinique du Parc (dépôt)"},
        {"D", "003", "Hôpital Edouard Herriot"},   {"K", "001", "Stock principal"},
        {"K", "LIB", "Lots libérés"},              {"K", "QUA", "Quarantaine"},
        {"Z", "LYO", "Rhône-Alpes"},               {"Z", "MAR", "Provence"},
        {"C", "CLI", "Cliniques privées"},         {"C", "HOP", "Hôpitaux publics"},
        {"A", "HAN", "Prothèses de hanche"},       {"A", "GEN", "Prothèses de genou"},
        {"A", "ANC", "Ancillaires"},               {"R", "R01", "Julien MARCHAND"},
        {"R", "R02", "Sophie LEROUX"},             {"E", "COL", "Colissimo"},
        {"E", "COU", "Coursier"},                  {"T", "1", "Oxyde d'éthylène"},
        {"T", "2", "Rayonnement gamma"},           {"J", "TIT", "Titane"},
        {"J", "CRC", "Chrome-cobalt"},             {"M", "IIB", "Classe IIb"},
        {"M", "III", "Classe III"},
    };
    for (const auto& r : rows)
        master.execute("insert into strparam (cod_par, num_par, lib_par) values (?, ?, ?)",
                       {QString::fromUtf8(r.list), QString::fromUtf8(r.code), QString::fromUtf8(r.label)});
    master.commitTrans();
    master.close();

    data::add_profile(paths, QStringLiteral("COM"), QStringLiteral("Représentant"), QStringLiteral("LYO"),
                      "O", "N", "N", "N", "N", "N");
    data::add_account(paths, QStringLiteral("sophie"), QStringLiteral("sophie26"),
                      QStringLiteral("Sophie LEROUX"), QStringLiteral("sophie"), QStringLiteral("LYO"),
                      QStringLiteral("COM"));
    data::add_account(paths, QStringLiteral("claire"), QStringLiteral("claire26"),
                      QStringLiteral("Claire DUMONT"), QStringLiteral("claire"), QStringLiteral("CDU"),
                      QStringLiteral("SUPER"));

    return QStringLiteral(
               "Installation de démonstration créée dans %1\n"
               "Société : %2 (code %3)\n"
               "Comptes : admin / %4 (administrateur), claire / claire26 (SUPER), "
               "sophie / sophie26 (représentant, profil COM)\n")
        .arg(paths.program, company.name, company.code, secrets.adminInitialPassword);
}

}  // namespace kv::app
