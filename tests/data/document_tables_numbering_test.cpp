// The tables of the client documents and of their number counters, as a new installation
// creates them.
#include "data/numbering.h"
#include "data/zone_bands.h"
#include "data/schema.h"
#include "data/schema_documents.h"
#include "data/upgrade.h"
#include "platform/db/db.h"
#include "tests/support/support.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kv;
using db::Database;

namespace {

const QStringList kDocumentFiles = {"devis.mdb",    "bontrs.mdb",   "commande.mdb", "bonliv.mdb",
                                    "vente.mdb",    "histobtr.mdb", "histoliv.mdb", "historic.mdb"};

QStringList names_of(const db::TableDef& t) {
    QStringList out;
    for (const auto& f : t.fields) out << f.name;
    return out;
}

TEST(DocumentTables, EveryDocumentDatabaseHasTheHeaderAndLineLayouts) {
    test::Installation inst;
    for (const QString& file : kDocumentFiles) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QFileInfo::exists(inst.data() + file));
        Database d = inst.open(file);
        const db::TableDef header = d.tableDef("strface");
        const db::TableDef lines = d.tableDef("strfacl");
        const QStringList h = names_of(header);
        const QStringList l = names_of(lines);
        // The fields the window, the editions and the invoicing of notes read and write.
        for (const char* f : {"fac_aa", "fac_no", "fac_lg", "fac_clt", "fac_nom", "fac_nom_edt", "fac_l1", "fac_l5",
                              "fac_rep", "fac_refc", "fac_datc", "fac_datf", "tri_datf", "fac_ech", "fac_pat",
                              "fac_btr", "fac_chr", "fac_trs", "fac_exp", "fac_mon", "fac_eur", "fac_cpt", "fac_blv",
                              "fac_rglt", "fac_rem", "fac_esc", "fac_acpt", "fac_port", "fac_exo", "fac_fco",
                              "fac_ht", "fac_ttc", "fac_tv1", "fac_tv2", "fac_tv3", "fac_tvp", "fac_mes", "fac_ffa",
                              "fac_clm"})
            EXPECT_TRUE(h.contains(f)) << f;
        EXPECT_EQ(h.size(), file == "commande.mdb" ? 43 : (file == "vente.mdb" || file == "historic.mdb") ? 46 : 42);
        EXPECT_EQ(h.contains("fac_datl"), file == "commande.mdb");
        EXPECT_EQ(h.contains("pln_reg"), file == "vente.mdb" || file == "historic.mdb");
        // The line fields in the order the line commit writes them.
        EXPECT_EQ(l.mid(0, 35).join(','),
                  "fac_aa,fac_no,fac_lg,fac_imm,fac_ref,fac_li1,fac_li2,fac_id1,fac_id2,fac_pvt,fac_typ,fac_ste,"
                  "fac_dst,fac_dpr,fac_qte,fac_pa,fac_px,fac_remx,fac_pv,fac_ht,fac_tva,fac_clt,fac_nho,fac_tip,"
                  "fac_dep,fac_tar,fac_ttc,fac_nbl,fac_cpt,fac_fimm,fac_fref,fac_lot,fac_memo,fac_fou,fac_imp");
        EXPECT_EQ(l.mid(35).join(','), file == "commande.mdb" ? "fac_ral,fac_liv,fac_datl,fac_datl_tri" : "");
        EXPECT_EQ(header.field("fac_nom_edt")->size, 30);
        EXPECT_EQ(lines.field("fac_memo")->type, db::FieldType::Memo);
        EXPECT_EQ(lines.field("fac_qte")->type, db::FieldType::Double);
        if (file == "commande.mdb") {
            EXPECT_EQ(header.field("fac_datl")->size, 10);
            EXPECT_EQ(lines.field("fac_datl_tri")->size, 8);
        }
    }
    // The unit archive keeps its units beside the archived invoices.
    EXPECT_TRUE(inst.open("historic.mdb").hasTable("strproduit"));
    // The consignment notes of the invoices' database share the layouts.
    Database sales = inst.open("vente.mdb");
    EXPECT_EQ(names_of(sales.tableDef("strcsge")).size(), 42);
    EXPECT_EQ(names_of(sales.tableDef("strcsgl")), names_of(inst.open("bonliv.mdb").tableDef("strfacl")));
}

// A counter past 999999 keeps all its digits, in the documents too; the sizes hold on write.
TEST(DocumentTables, SevenDigitNumbersAreStoredAndSizesAreEnforced) {
    test::Installation inst;
    Database d = inst.open("vente.mdb");
    d.execute("insert into strface (fac_aa, fac_no, fac_lg, fac_clt) values ('2026', '1000000', 'ENT', '000123')");
    d.execute("insert into strfacl (fac_aa, fac_no, fac_lg, fac_clt) values ('2026', '1000000', '000', '000123')");
    EXPECT_EQ(d.scalar("select count(*) from strface where fac_no = ? and fac_aa = ?", {"1000000", "2026"}).toInt(), 1);
    EXPECT_THROW(d.execute("insert into strface (fac_no, fac_exp) values ('000001', 'OUI')"), db::DbError);
    EXPECT_THROW(d.execute("insert into strfacl (fac_no, fac_lg) values ('000001', '0001')"), db::DbError);
}

TEST(DocumentTables, NumberCountersInTheDataFolderAndZoneTemplatesInTheUserFolder) {
    test::Installation inst;
    for (const char* kind : {"btr", "cde", "cdp", "dev", "fac", "frs", "liv", "res"}) {
        SCOPED_TRACE(kind);
        const QString file = QStringLiteral("numerotation_%1.mdb").arg(kind);
        Database d = inst.open(file);
        EXPECT_EQ(names_of(d.tableDef("strnumero")).join(','), "doc_typ,doc_aa,doc_num");
        const QString zoneTemplate = inst.users() + "admin/" + QStringLiteral("numerotation_%1_zone.mdb").arg(kind);
        ASSERT_TRUE(QFileInfo::exists(zoneTemplate)) << zoneTemplate.toStdString();
        EXPECT_TRUE(Database::open(zoneTemplate).hasTable("strnumero"));
    }
}

QString counter_rows(const QString& path) {
    Database d = Database::open(path);
    QStringList out;
    for (auto r = d.openRecordset("select * from strnumero order by rowid"); !r.eof(); r.moveNext())
        out << r.text("doc_typ") + "/" + r.text("doc_aa") + "/" + r.text("doc_num");
    return out.join(',');
}

// A new installation numbers its documents from the first day: each kind has the counter row
// of the year in its file, and the zone templates of a user folder carry the same rows.
// (and of the next one, so that a company installed in December does not stop on 1 January).
TEST(DocumentTables, ANewInstallationHasTheCountersOfTheYear) {
    test::Installation inst;
    const QString year = QDate::currentDate().toString("yyyy");
    const QString next = QString::number(QDate::currentDate().year() + 1);
    for (const QString& kind : data::numbered_kinds()) {
        SCOPED_TRACE(kind.toStdString());
        const QString k = kind.toLower();
        const QString both = kind + "/" + year + "/000000," + kind + "/" + next + "/000000";
        EXPECT_EQ(counter_rows(inst.data() + "numerotation_" + k + ".mdb"), both);
        EXPECT_EQ(counter_rows(inst.users() + "admin/numerotation_" + k + "_zone.mdb"), both);
    }
    data::NumberRequest r;
    r.dataFolder = inst.data();
    r.kind = "FAC";
    r.year = year;
    EXPECT_EQ(data::take_number(r), "000001");

    // A new account's folder gets its templates with the rows; an existing folder keeps its own.
    Database t = Database::open(inst.users() + "admin/numerotation_liv_zone.mdb");
    t.execute("update strnumero set doc_num = '500000'");
    t.close();
    inst.addProfile("COM");
    inst.addAccount("marc", "marc26", "COM", "MRC");
    EXPECT_EQ(counter_rows(inst.users() + "marc/numerotation_liv_zone.mdb"),
              "LIV/" + year + "/000000,LIV/" + next + "/000000");
    data::prepare_user_folder(inst.paths(), "admin");
    EXPECT_EQ(counter_rows(inst.users() + "admin/numerotation_liv_zone.mdb"),
              "LIV/" + year + "/500000,LIV/" + next + "/500000");
}

// A company whose master database records no level: its document databases that lack tables
// get them, an older order database the planned-delivery fields, filled as empty; but a
// document database it lost is not made anew (the opening refuses it).
TEST(DocumentTables, TheUpgradeCompletesTheDocumentDatabasesAndMakesNoneAnew) {
    test::Installation inst;
    inst.open("mondrel.mdb").execute("PRAGMA user_version = 0");
    for (const char* file : {"devis.mdb", "bonliv.mdb"}) QFile::remove(inst.data() + file);
    {
        Database h = inst.open("historic.mdb");
        h.execute("drop table strfacl");
        h.execute("insert into strproduit (imm_art, pro_ann, etat_chrono, etat_num) "
                  "values ('16030001', '20', '01', '01')");
        Database v = inst.open("vente.mdb");
        v.execute("drop table strcsge");
        QFile::remove(inst.data() + "commande.mdb");
        Database c = Database::create(inst.data() + "commande.mdb");
        c.createTable({"strface", {data::text("fac_aa", 4), data::text("fac_no", 6), data::text("fac_lg", 3)}, {}});
        c.createTable({"strfacl", {data::text("fac_aa", 4), data::text("fac_no", 6), data::text("fac_lg", 3)}, {}});
        c.execute("insert into strface values ('2025', '000017', 'ENT')");
        c.execute("insert into strfacl values ('2025', '000017', '000'), ('2025', '000017', '003')");
    }
    const QStringList report = data::maj_structure(inst.data(), inst.program());
    EXPECT_TRUE(report.isEmpty()) << report.join(" | ").toStdString();
    for (const char* file : {"devis.mdb", "bonliv.mdb"}) EXPECT_FALSE(QFileInfo::exists(inst.data() + file)) << file;
    EXPECT_EQ(data::databases_level(inst.data()), 0);  // not whole: the mark is not set
    for (const QString& file : data::document_database_files()) {
        SCOPED_TRACE(file.toStdString());
        if (file == "devis.mdb" || file == "bonliv.mdb") continue;
        ASSERT_TRUE(QFileInfo::exists(inst.data() + file));
        Database d = inst.open(file);
        EXPECT_TRUE(d.hasTable("strface"));
        EXPECT_TRUE(d.hasTable("strfacl"));
    }
    EXPECT_TRUE(inst.open("vente.mdb").hasTable("strcsge"));
    EXPECT_EQ(inst.open("historic.mdb").scalar("select count(*) from strproduit").toInt(), 1);  // kept
    Database c = inst.open("commande.mdb");
    EXPECT_EQ(c.scalar("select fac_no || fac_datl from strface").toString(), "000017__/__/____");
    EXPECT_EQ(c.scalar("select group_concat(fac_lg || fac_datl || fac_datl_tri) from strfacl").toString(),
              "000__/__/____________,003__/__/____________");
    c.close();

    // The next opening writes nothing more.
    const auto stamp = [&](const char* file) { return QFileInfo(inst.data() + file).lastModified(); };
    const QDateTime before = stamp("commande.mdb");
    EXPECT_TRUE(data::maj_structure(inst.data(), inst.program()).isEmpty());
    EXPECT_EQ(stamp("commande.mdb"), before);
    EXPECT_EQ(inst.open("commande.mdb").scalar("select count(*) from strface").toInt(), 1);
}

// The demo's zones number inside their bands, apart from the company and from each other.
TEST(DocumentTables, DemoZonesNumberApart) {
    test::Installation inst;
    const QString year = QDate::currentDate().toString("yyyy");
    inst.open("mondrel.mdb").execute("insert into strparam (cod_par, num_par, lib_par) values ('Z', 'KOD', 'K'), "
                                     "('Z', 'PEV', 'P')");
    for (const char* zone : {"KOD", "PEV"})
        for (const QString& kind : data::numbered_kinds())
            ASSERT_TRUE(QFile::copy(inst.users() + "admin/numerotation_" + kind.toLower() + "_zone.mdb",
                                    inst.data() + data::numbering_file(kind, zone)));
    data::fill_demo_numbering(inst.data());
    data::NumberRequest r;
    r.dataFolder = inst.data();
    r.kind = "FAC";
    r.year = year;
    EXPECT_EQ(data::take_number(r), "000001");
    r.zone = "KOD";
    EXPECT_EQ(data::take_number(r), "110001");
    EXPECT_TRUE(data::zone_band("KOD")->contains("110001"));
    r.zone = "PEV";
    r.kind = "LIV";
    EXPECT_EQ(data::take_number(r), "210001");
}

}  // namespace
