// The clients of the demo company: clinics and hospitals, some with a consignment depot, in a
// few commercial zones; written through the same functions as the client card.
#include "master/cltges_records.h"
#include "master/cltges_units.h"

#include "data/installation.h"
#include "data/schema.h"

#include <QDir>
#include <QFileInfo>

namespace kv::master {

namespace {

// Every member points to a literal, which lets the table below be constexpr. The code must hold at
// least six characters, because the sixth one is read to choose the payment mode.
struct DemoClient {
    const char *code, *name, *contact, *l1, *l2, *l5, *tel, *fax, *mail, *family, *depot, *rep,
        *zone, *exp;
};

// A depot other than "000" needs its row in kCodes: 101 to 107 are named here and all seven are
// listed there. A client added with a new depot needs a new kCodes row too, or its depot code will
// have no label from this fill.
constexpr DemoClient kClients[] = {
    {"000001", "CLINIQUE DU PARC", "Dr MARTIN", "12 rue des Lilas", "", "69006 LYON", "04 78 52 10 10", "04 78 52 10 11", "bloc@cliniqueduparc.fr", "CLI", "101", "002", "KOD", "N"},
    {"000002", "CHU DE LILLE", "Service achats", "2 avenue Oscar Lambret", "", "59037 LILLE", "03 20 44 59 62", "03 20 44 59 63", "achats@chu-lille.fr", "HOP", "102", "001", "000", "N"},
    {"000003", "HOPITAL SAINT JOSEPH", "Mme LEROY", "26 boulevard de Louvain", "", "13008 MARSEILLE", "04 91 80 65 00", "04 91 80 65 01", "pharmacie@hsj.fr", "HOP", "103", "001", "PEV", "N"},
    {"000004", "CLINIQUE DE L'ANJOU", "M. PETIT", "9 rue de Rennes", "", "49000 ANGERS", "02 41 44 70 70", "", "bloc@clinique-anjou.fr", "CLI", "000", "001", "000", "N"},
    {"000005", "POLYCLINIQUE DU NORD", "Dr DUBOIS", "5 rue Jean Jaures", "", "62000 ARRAS", "03 21 21 45 45", "03 21 21 45 46", "", "CLI", "104", "001", "000", "N"},
    {"000006", "CENTRE HOSPITALIER D'AVIGNON", "Pharmacie centrale", "305 rue Raoul Follereau", "", "84000 AVIGNON", "04 32 75 33 33", "", "pui@ch-avignon.fr", "HOP", "000", "001", "PEV", "N"},
    {"000007", "CLINIQUE SAINTE ANNE", "Mme GARNIER", "4 place Sainte Anne", "", "67000 STRASBOURG", "03 88 45 82 00", "03 88 45 82 01", "", "CLI", "107", "001", "WYN", "N"},
    {"000008", "HOPITAL PRIVE DE BRETAGNE", "M. ROBERT", "1 rue du Moulin", "", "35000 RENNES", "02 99 25 25 25", "", "achats@hpb.fr", "CLI", "105", "001", "000", "N"},
    {"000009", "CLINIQUE ORTHOPEDIQUE DU LEMAN", "Dr FAVRE", "18 quai du Mont Blanc", "1201 GENEVE", "SUISSE", "+41 22 700 0000", "", "", "CLI", "000", "001", "000", "O"},
    {"000010", "CHU DE NANTES", "Service biomedical", "5 allee Ile Gloriette", "", "44093 NANTES", "02 40 08 33 33", "02 40 08 33 34", "", "HOP", "000", "001", "000", "N"},
    {"000011", "CLINIQUE DES CEVENNES", "Mme FABRE", "7 avenue de la Gare", "", "30100 ALES", "04 66 56 56 56", "", "", "CLI", "106", "001", "PEV", "N"},
    {"000012", "HOPITAL SAINT VINCENT", "Pharmacie", "Boulevard de Belfort", "", "59000 LILLE", "03 20 87 48 48", "", "pharma@ghicl.fr", "HOP", "000", "001", "000", "N"},
};

// One row of strparam: list goes to cod_par, code to num_par and label to lib_par.
struct DemoCode {
    const char *list, *code, *label;
};
constexpr DemoCode kCodes[] = {
    {"D", "101", "DEPOT CLINIQUE DU PARC"},   {"D", "102", "DEPOT CHU LILLE"},
    {"D", "103", "DEPOT SAINT JOSEPH"},       {"D", "104", "DEPOT POLYCLINIQUE NORD"},
    {"D", "105", "DEPOT HP BRETAGNE"},        {"D", "106", "DEPOT CEVENNES"},
    {"D", "107", "DEPOT SAINTE ANNE"},
};

}  // namespace

// Each step looks for what exists before it writes, so a second run adds what is absent and leaves
// the rest alone. No transaction spans the steps here: after a failure, the rows and files already
// made stay, and the next run carries on from them.
void fill_demo_clients(const data::InstallationPaths& paths) {
    db::Database mondrel =
        db::Database::open(QDir(paths.data).filePath(QStringLiteral("mondrel.mdb")), db::OpenMode::Shared);
    // The consignment depots the clients name, when the coded list does not hold them yet
    // (the zones come with the coded lists of the demo).
    for (const DemoCode& c : kCodes) {
        // The same two values serve the lookup and, with the label appended, the insert. Their
        // order must therefore follow both the where clause and the column list: for the first row
        // "D", "101", then "DEPOT CLINIQUE DU PARC".
        const QVariantList key{QString::fromLatin1(c.list), QString::fromLatin1(c.code)};
        // Only the list and the code are compared, so a depot whose label has been changed keeps
        // that label.
        if (mondrel.scalar(QStringLiteral("select count(*) from strparam where cod_par = ? and num_par = ?"), key)
                .toInt() == 0)
            mondrel.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values (?, ?, ?)"),
                            key + QVariantList{QString::fromLatin1(c.label)});
    }
    // Each zone has its product database.
    const data::DatabaseSchema* zoneTemplate = data::registry().database(QStringLiteral("produit_zone.mdb"));
    // The zones are read from the database and not from kClients, so a zone named only in the
    // client table gets no product database here.
    for (const QString& zone : data::zone_codes(mondrel)) {
        const QString path = data::zone_database_path(mondrel, paths.data, zone);
        // A file already on disk is never created again, which would put its contents at risk. The
        // new database is closed at once because only its creation is wanted, and an unknown
        // template or an empty path skips the zone.
        if (zoneTemplate && !path.isEmpty() && !QFileInfo::exists(path))
            data::create_database(path, *zoneTemplate).close();
    }
    for (const DemoClient& c : kClients) {
        // An existing client is skipped whole, so changes made to its card are not overwritten by
        // the table's values.
        if (client_exists(mondrel, QString::fromLatin1(c.code))) continue;
        // A fresh row for each client, so no field is carried over from the one before.
        ClientRow row;
        // Field names are plain ASCII, but values go through UTF-8. Further down, the payment mode
        // follows the parity of the code's last character: '1' is 49, odd, so 000001 gets "30",
        // while '2' is 50 and '0' is 48, so 000002 and 000010 get "45".
        auto set = [&row](const char* field, const char* value) {
            row.insert(QString::fromLatin1(field), QString::fromUtf8(value));
        };
        set("clt_cod", c.code);
        set("clt_nom", c.name);
        set("clt_resp", c.contact);
        set("clt_l1", c.l1);
        set("clt_l2", c.l2);
        set("clt_l5", c.l5);
        set("clt_fac1", c.l1);
        set("clt_fac5", c.l5);
        set("clt_liv1", c.l1);
        set("clt_liv5", c.l5);
        set("clt_tel1", c.tel);
        set("clt_fax1", c.fax);
        set("clt_mail", c.mail);
        set("clt_rgt", c.code[5] % 2 ? "30" : "45");
        set("clt_exp", c.exp);
        set("clt_fam", c.family);
        set("clt_dep", c.depot);
        set("clt_rep", c.rep);
        set("clt_rem", "0");
        set("clt_rbl", "N");
        set("clt_edtr", "O");
        set("clt_fac", "O");
        set("clt_zone", c.zone);
        // The client's auxiliary account in the accounts, carried by the accounting exports: a
        // letter code the card's box holds (8 characters), posted under the collective account.
        row.insert(QStringLiteral("clt_ccmx"), QStringLiteral("C") + QString::fromLatin1(c.code));
        // By now the row also holds the auxiliary account, "C" plus the six-digit code: C000001
        // for the first client, seven characters, within the eight the box holds.
        add_client(mondrel, row);
    }
}

}  // namespace kv::master
