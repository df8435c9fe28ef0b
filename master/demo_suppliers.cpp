// The suppliers of the demo company: implant manufacturers and distributors.
#include "data/installation.h"
#include "master/fouges_records.h"

#include <QDir>

namespace kv::master {

// Each supplier is added in a transaction of its own. If one fails, those before it stay, and a
// later run passes over them because add_supplier refuses a code already present.
void fill_demo_suppliers(const kv::data::InstallationPaths& paths) {
    const auto db = db::Database::open(QDir(paths.data).filePath(QStringLiteral("mondrel.mdb")));
    // The company code decides whether add_supplier stores the abbreviation: it does so for three
    // company codes only. With any other value, an empty one included, the abr column of the table
    // below is not written to the record.
    const QString company = db.scalar(QStringLiteral("select spe_cod from strspecif")).toString();
    // There is no column for l3, l4, tel2, fax2 or clt: those members keep the value a new
    // Supplier starts with.
    struct Row {
        const char *cod, *nom, *resp, *l1, *l2, *l5, *tel, *fax, *mail, *abr, *rglt, *exp, *cpt;
    };
    // The rows keep a few rules a new one should follow. The account is "401" followed by the last
    // three digits of the code (000025 gives 401025), codes and abbreviations are not repeated,
    // and exp is "O" for the suppliers whose last address line names a country other than France.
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
        // The suppliers the integrations and the tools write under codes of their own: each
        // named after the firm, or the run, whose it is.
        {"000016", "REMISES STOCKEES (OUTIL 21)", "Service achats", "Tarifs fournisseurs", "",
         "69007 LYON FRANCE", "04 78 00 00 16", "", "achats@mediortho.fr", "RS", "30", "N", "401016"},
        {"000017", "ARTICLES H2 REPRIS (KESTRAN)", "Service achats", "Reprise des articles H2", "",
         "69007 LYON FRANCE", "04 78 00 00 17", "", "achats@mediortho.fr", "H2", "30", "N", "401017"},
        {"000025", "IMPLANET", "Service clients", "Allée François Magendie", "Technopole Montesquieu",
         "33650 MARTILLAC FRANCE", "05 57 99 55 55", "", "commandes@implanet.fr", "IP", "60", "N", "401025"},
        {"000033", "TECHNIMED", "Service clients", "ZI des Grands Champs", "",
         "31600 MURET FRANCE", "05 61 00 33 33", "", "adv@technimed.fr", "TC", "60", "N", "401033"},
        {"000038", "TAMBRIX", "Service clients", "Parc des Berges", "",
         "69100 VILLEURBANNE FRANCE", "04 72 00 38 38", "", "commandes@tambrix.fr", "TB", "60", "N", "401038"},
        {"000041", "DEPUY FRANCE SAS", "Service clients", "7 allée I. Joliot-Curie", "",
         "69800 SAINT-PRIEST FRANCE", "04 72 79 27 27", "", "commandes@depuy.fr", "DP", "60", "N", "401041"},
        {"000043", "FNDI", "Service clients", "Zone industrielle", "",
         "33000 BORDEAUX FRANCE", "05 56 00 43 43", "", "adv@fndi.fr", "FN", "60", "N", "401043"},
        {"000044", "KONIGSEE", "Kundendienst", "Am Sand 4", "98746",
         "MELLENBACH ALLEMAGNE", "+49 36705 60 00", "", "order@koenigsee.de", "KO", "60", "O", "401044"},
        {"000060", "EXACTECH", "Service clients", "4 rue Jean Jaurès", "",
         "69007 LYON FRANCE", "04 78 00 60 60", "", "commandes@exactech.fr", "EX", "60", "N", "401060"},
    };
    for (const Row& r : rows) {
        // Built anew on each turn, so that the members with no column in the table cannot keep a
        // previous supplier's value.
        suppliers::Supplier s;
        // The codes are written with their six digits already, so the padding done by add_supplier
        // leaves them unchanged. The texts hold accented letters, hence the UTF-8 conversion.
        s.cod = QString::fromUtf8(r.cod);
        s.nom = QString::fromUtf8(r.nom);
        s.resp = QString::fromUtf8(r.resp);
        s.l1 = QString::fromUtf8(r.l1);
        s.l2 = QString::fromUtf8(r.l2);
        s.l5 = QString::fromUtf8(r.l5);
        s.tel1 = QString::fromUtf8(r.tel);
        s.fax1 = QString::fromUtf8(r.fax);
        s.mail = QString::fromUtf8(r.mail);
        // Must be set before the family, which is derived from it: "MD" gives "INS" and every
        // other abbreviation "IMP". Renaming that abbreviation in the table would move its
        // supplier to "IMP" without any error.
        s.abr = QString::fromUtf8(r.abr);
        // The mode is not checked here against strparrgt. A code absent from that table is still
        // stored, and the card then shows it as "Mode inconnu".
        s.rglt = QString::fromUtf8(r.rglt);
        // Stored as "O" only when it is exactly that letter; write_fields turns anything else into
        // "N".
        s.exp = QString::fromUtf8(r.exp);
        s.cpt = QString::fromUtf8(r.cpt);
        // Manufacturers of implants, and the one distributor of instruments.
        s.fam = s.abr == QLatin1String("MD") ? QStringLiteral("INS") : QStringLiteral("IMP");
        // The lookup of the code and the insert share one transaction inside add_supplier, so no
        // separate existence test is needed before the call.
        suppliers::add_supplier(db, s, company);  // an existing code is left as it is
    }
}

}  // namespace kv::master
