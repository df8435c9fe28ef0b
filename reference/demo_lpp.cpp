// The reference data of the demo company: reimbursement codes, payment modes and the fixed
// tables a company database comes with.
#include "reference/QV_parlpp.h"
#include "reference/QV_parrgt.h"
#include "reference/fixed_tables.h"

#include <QDir>

namespace kv::reference {
namespace {

db::Database master_of(const data::InstallationPaths& paths) {
    return db::Database::open(QDir(paths.data).filePath(QStringLiteral("mondrel.mdb")));
}

struct TipsRow {
    const char* lpp;
    const char* tips;
    const char* label;
    double tariff;
};

// Hip and knee implants with the TIPS code each LPP code took over.
const TipsRow kImplants[] = {
    {"3102170", "3166107", "HANCHE, COTYLE, CUPULE METAL-BACK SANS CIMENT, REVETEMENT HA", 635.33},
    {"3146452", "3175370", "HANCHE, TIGE FEMORALE SANS CIMENT, MONOBLOC, REVETEMENT HA", 1037.80},
    {"3191630", "3114640", "HANCHE, TETE FEMORALE, CERAMIQUE ALUMINE-ZIRCONE, DIAMETRE 32 MM", 291.56},
    {"3137021", "3184920", "HANCHE, INSERT POLYETHYLENE RETICULE, DIAMETRE 32 MM", 176.21},
    {"3184480", "3143710", "GENOU, PROTHESE TOTALE TRICOMPARTIMENTAIRE A GLISSEMENT, CIMENTEE", 1866.90},
    {"3162520", "3121885", "GENOU, PROTHESE UNICOMPARTIMENTAIRE, FEMORALE ET TIBIALE", 1273.45},
    {"3117433", "3199112", "GENOU, IMPLANT ROTULIEN, POLYETHYLENE, CIMENTE", 148.50},
};

}  // namespace

void fill_demo_lpp(const data::InstallationPaths& paths) {
    db::Database master = master_of(paths);
    master.beginTrans();
    try {
        for (const TipsRow& r : kImplants) {
            LppEntry entry;
            entry.code = QString::fromLatin1(r.lpp);
            entry.label = QString::fromLatin1(r.label);
            entry.price = r.tariff;
            save_lpp_code(master, entry, true);
            // The TIPS code is kept by editing the list in place.
            master.execute(QStringLiteral("update strlpp set lpp_tips = ? where lpp_code = ?"),
                           {QString::fromLatin1(r.tips), entry.code});
        }
        // The code the instruments carry: not reimbursed.
        LppEntry none;
        none.code = QStringLiteral("NSOUMIS");
        none.label = QStringLiteral("NON SOUMIS A LA LPP");
        none.price = 0;
        save_lpp_code(master, none, true);
        master.commitTrans();
    } catch (...) {
        master.rollback();
        throw;
    }
}

void fill_demo_parrgt(const data::InstallationPaths& paths) {
    const PaymentMode modes[] = {
        {QStringLiteral("01"), QStringLiteral("Comptant"), 0, 0, 0},  // a new document's payment mode
        {QStringLiteral("30"), QStringLiteral("30 jours fin de mois"), 1, 1, 0},
        {QStringLiteral("45"), QStringLiteral("45 jours fin de mois le 10"), 1, 9, 10},
        {QStringLiteral("4F"), QStringLiteral("45J fin de Mois"), 1, 1, 15},
        {QStringLiteral("60"), QStringLiteral("60 jours nets"), 0, 2, 0},
        {QStringLiteral("VR"), QStringLiteral("Virement à 10 jours"), 0, 8, 0},
    };
    db::Database master = master_of(paths);
    master.beginTrans();
    try {
        for (const PaymentMode& m : modes) add_payment_mode(master, m);
        master.commitTrans();
    } catch (...) {
        master.rollback();
        throw;
    }
}

void fill_demo_fixed(const data::InstallationPaths& paths) {
    db::Database master = master_of(paths);
    const auto rows = [&master](const char* sql, std::initializer_list<QVariantList> values) {
        for (const QVariantList& v : values) master.execute(QString::fromLatin1(sql), v);
    };
    master.beginTrans();
    try {
        // VAT codes: "1" the reduced rate, "2" the normal rate, "3" the intermediate rate, each
        // with the account of its collected VAT.
        rows("insert into strparfac (par1_cde, par1_tx, par1_cpt) values (?, ?, ?)",
             {{"1", 5.5, "445712"}, {"2", 20.0, "445710"}, {"3", 10.0, "445713"}, {"8", 0.0, "411000"},
              {"A", 0.0, "707200"}, {"B", 0.0, "708500"}, {"C", 0.0, "445710"}, {"D", 0.0, "665000"}});
        rows("insert into strparrem (rem_clt, rem_art, rem_rem) values (?, ?, ?)",
             {{"0", "0", 0.0}, {"0", "1", 0.0}, {"0", "2", 0.0},  // class "0": no discount
              {"1", "1", 5.0}, {"1", "2", 10.0}, {"2", "1", 8.0}, {"2", "2", 12.5}});
        rows("insert into strtarifclt (tar_clt, tar_ref, tar_pvt) values (?, ?, ?)",
             {{"000002", "HAN-CUP-52", 590.0}, {"000002", "GEN-PTG-T3", 1720.0}});
        rows("insert into strtariffam (tar_clt, tar_fam, tar_pvt) values (?, ?, ?)",
             {{"000008", "ANC", 32.0}, {"000008", "HAN", 980.0}});
        for (const TipsRow& r : kImplants)
            master.execute(QStringLiteral("insert into strpartips (cod_tips, lib_tips, ttc_tips) values (?, ?, ?)"),
                           {QString::fromLatin1(r.tips), QString::fromLatin1(r.label), r.tariff});
        // A product still known by its TIPS code only, whose code is not a number.
        master.execute(QStringLiteral("insert into strpartips (cod_tips, lib_tips, ttc_tips) values (?, ?, ?)"),
                       {QStringLiteral("CIM-G40-ATB"), QStringLiteral("CIMENT OSSEUX 40 G AVEC ANTIBIOTIQUE"), 95.0});
        master.commitTrans();
    } catch (...) {
        master.rollback();
        throw;
    }
}

}  // namespace kv::reference
