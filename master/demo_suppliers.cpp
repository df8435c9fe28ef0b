// The suppliers of the demo company: implant manufacturers and distributors.
#include "data/installation.h"
#include "master/fouges_records.h"

#include <QDir>

namespace kv::master {

void fill_demo_suppliers(const kv::data::InstallationPaths& paths) {
    const auto db = db::Database::open(QDir(paths.data).filePath(QStringLiteral("mondrel.mdb")));
    const QString company = db.scalar(QStringLiteral("select spe_cod from strspecif")).toString();
    struct Row {
        const char *cod, *nom, *resp, *l1, *l2, *l5, *tel, *fax, *mail, *abr, *rglt, *exp, *cpt;
    };
    const Row rows[] = {
        {"000001", "ORTHOGENESE SA", "M. LAURENT", "ZI des Vignes", "12 rue Ampère",
         "69800 SAINT-PRIEST FRANCE", "04 72 11 20 30", "04 72 11 20 31",
         "commandes@orthogenese.fr", "OG", "60", "N", "401001"},
        {"000002", "ARTICULA IMPLANTS", "Mme ROUSSEAU", "Parc Technologique", "3 allée Newton",
         "38330 MONTBONNOT FRANCE", "04 76 52 40 00", "04 76 52 40 09", "adv@articula.fr", "AI",
         "30", "N", "401002"},
        {"000003", "GENUFLEX MEDICAL GMBH", "Herr BAUER", "Industriestrasse 14", "78532",
         "TUTTLINGEN ALLEMAGNE", "+49 7461 96 00", "+49 7461 96 01", "order@genuflex.de",
         "GF", "60", "O", "401003"},
        {"000004", "COXA TECHNOLOGIES", "M. MERCIER", "18 avenue de l'Europe", "BP 204",
         "25000 BESANCON FRANCE", "03 81 47 80 10", "03 81 47 80 11", "contact@coxatech.fr",
         "CT", "30", "N", "401004"},
        {"000005", "IBERIA ORTOPEDIA SL", "Sr. GARCIA", "Calle Mayor 45", "Poligono Norte",
         "28100 ALCOBENDAS ESPAGNE", "+34 916551200", "+34 916551201",
         "pedidos@iberiaorto.es", "IO", "VR", "O", "401005"},
        {"000006", "MEDIDISTRIB FRANCE", "Mme LEFEBVRE", "Zone Actipole", "7 rue des Artisans",
         "59810 LESQUIN FRANCE", "03 20 61 70 70", "03 20 61 70 71", "adv@medidistrib.fr", "MD",
         "4F", "N", "401006"},
    };
    for (const Row& r : rows) {
        suppliers::Supplier s;
        s.cod = QString::fromUtf8(r.cod);
        s.nom = QString::fromUtf8(r.nom);
        s.resp = QString::fromUtf8(r.resp);
        s.l1 = QString::fromUtf8(r.l1);
        s.l2 = QString::fromUtf8(r.l2);
        s.l5 = QString::fromUtf8(r.l5);
        s.tel1 = QString::fromUtf8(r.tel);
        s.fax1 = QString::fromUtf8(r.fax);
        s.mail = QString::fromUtf8(r.mail);
        s.abr = QString::fromUtf8(r.abr);
        s.rglt = QString::fromUtf8(r.rglt);
        s.exp = QString::fromUtf8(r.exp);
        s.cpt = QString::fromUtf8(r.cpt);
        // Manufacturers of implants, and the one distributor of instruments.
        s.fam = s.abr == QLatin1String("MD") ? QStringLiteral("INS") : QStringLiteral("IMP");
        suppliers::add_supplier(db, s, company);  // an existing code is left as it is
    }
}

}  // namespace kv::master
