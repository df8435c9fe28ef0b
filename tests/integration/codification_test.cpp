// The codification of another firm's codes ("9"), the takeover of its articles ("7") and of
// its units ("8") through it, and the copy of a family between two company folders ("B").
#include "integration_fixture.h"

#include "data/settings.h"
#include "integration/integration_writers.h"
#include "reference/param_zone.h"

#include <QDir>

using namespace kv;
using namespace kv::test;

namespace {

// Each test starts from a company that already owns article PTH-01, from two clients sharing one
// depot, and from a codification file that is written but not yet loaded. A test needing the
// codification must run kind "9" before "7" or "8", since those two look codes up in
// strcodification.
class Codification : public IntegrationFixture {
protected:
    Codification() {
        // PTH-01 is the article that "7" and "B" must leave alone because the company already has
        // it. EXPECT is used since the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(run("1", file("cat.csv", "h\nPTH-01;tige;3166850;100;5.50;105.50;H2\n")).ok);
        // Both clients carry depot 555, so code 104 of the file below leads to two clients and a
        // unit sent there cannot be placed.
        client("930001", "DEPOT DOUBLE UN", "KOD", "555");
        client("930002", "DEPOT DOUBLE DEUX", "KOD", "555");
        // Nine complete lines of six fields, then a short one. The fourth field holds the
        // company's own code or an instruction: "non repris" leaves the code out, "A créer" asks
        // for a new supplier. Depot 571 leads to one client, 777 to none and 555 to two.
        codification = file("codif.csv",
                            "liste;code;libelle;kestran;rem1;rem2\n"
                            "A;7;Famille sept;H2;;\n"
                            "A;12;Famille douze; 12 ;;\n"
                            "A;NR;Non reprise;non repris;;\n"
                            "F;050;Fournisseur 50;000050;;\n"
                            "F;60;NOUVEAU FOURNISSEUR;A créer;;\n"
                            "F;070;Plus repris;non repris;;\n"
                            "D;101;Depot un;571;;\n"
                            "D;102;Depot sans client;777;;\n"
                            "D;104;Depot double;555;;\n"
                            "A;99;trois separateurs;X9\n");
    }
    // Family and supplier are the other firm's codes, to be translated. The fixed price 88.5,
    // stock 7 and memo are there to be found again unchanged in the copied article.
    void vl_article(const QString& ref, const QString& family, const QString& supplier) {
        db.execute("insert into strarticleVL (art_ref, art_fam, art_fou, art_li1, art_lpp, art_pv1, art_stk, art_typste, art_memo) "
                   "values (?, ?, ?, ?, '3166850', 88.5, 7, '0', 'note')",
                   {ref, family, supplier, "ARTICLE " + ref});
    }
    // The state goes to tes_vte: "N" is a unit still to be taken over, "O" one that is passed
    // over. The LPP code "AUTRE" differs on purpose from the article's 3166850, so that a test can
    // tell which of the two the new unit received.
    void vl_unit(const QString& imm, const QString& ref, const QString& supplier, const QString& depot,
                 const QString& state = "N") {
        db.execute("insert into strproduitVL (imm_art, pro_ann, ref_art, fou_cde, num_dep, tes_vte, lot_art, num_ste, "
                   "dat_per, pie_art, pro_lpp, etat_chrono, etat_num) values (?, '20', ?, ?, ?, ?, 'LOTVL', '01/05/2019', "
                   "'2019/05', 3, 'AUTRE', '00', '00')",
                   {imm, ref, supplier, depot, state});
    }
    // The code must be given as stored, padded: "007", not "7".
    QString codificationValue(const QString& letter, const QString& code) const {
        return text("select kstr_val from strcodification where cod_par = ? and num_par = ?", {letter, code});
    }
    // Path of the file written by the constructor; nothing of it is in the database until a test
    // runs kind "9" on it.
    QString codification;
};

TEST_F(Codification, TheFileLoadsOnceWithItsCodesPadded) {
    const auto r = run("9", codification);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.count, 9);
    EXPECT_EQ(r.message, "Génération des 9 articles terminée..  ");
    // The file's "7" is stored as "007" and its "60" as "060".
    EXPECT_EQ(codificationValue("A", "007"), "H2");
    EXPECT_EQ(codificationValue("F", "060"), "A créer");
    // Three separators: the fourth piece would land in the closing field; the line is named and
    // not written.
    EXPECT_TRUE(r.notices.last().endsWith("ligne incomplète passée (4 champs sur 6) « A;99;trois separateurs;X9 »"))
        << r.notices.join(" | ").toStdString();
    // The short line would have been stored under "099", the padded form of its 99.
    EXPECT_EQ(count("select count(*) from strcodification where num_par = '099'"), 0);
    // The search does not pad what it is given: "7" misses the row that "007" finds.
    EXPECT_FALSE(integration::cherche_codification(db, "A", "7").found());
    EXPECT_TRUE(integration::cherche_codification(db, "A", "007").found());
    // Loading is refused once the table is filled, and the refusal leaves the nine rows as they
    // were.
    const auto again = run("9", codification);
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(count("select count(*) from strcodification"), 9);
}

TEST_F(Codification, ArticlesAndUnitsOfTheOtherFirmAreTakenOver) {
    ASSERT_TRUE(run("9", codification).ok);
    // The supplier entry is found by the end of the other firm's code: XX050 here and X050 on the
    // units below both lead to entry 050, hence 000050.
    vl_article("VL-1", "007", "XX050");
    vl_article("VL-2", "012", "X050");
    vl_article("VL-3", "NR", "X060");  // not taken over, but its supplier is created
    vl_article("VL-4", "", "Y060");    // empty family: "000"; the supplier created for VL-3
    vl_article("VL-5", "ZZ", "99999");
    vl_article("PTH-01", "007", "X050");  // already an article of the company
    // Despite its name this is the next free code, read before the run because the supplier
    // created for entry 060 will take it.
    const QString lastSupplier = integration::next_supplier_code(db).value();
    const auto a = run("7");
    ASSERT_TRUE(a.ok) << a.message.toStdString();
    // VL-1, VL-2 and VL-4 are written. VL-3 has a family marked "non repris", VL-5 has codes the
    // table lacks, and PTH-01 exists already.
    EXPECT_EQ(a.count, 3);
    EXPECT_EQ(a.message, "Génération des 3 articles terminées..  ");
    EXPECT_EQ(a.notices, (QStringList{"Article : VL-5 Famille Veldrin : ZZ inconnue dans codification",
                                      "Article : VL-5 Fournisseur Veldrin : 99999 inconnu dans codification"}));
    EXPECT_EQ(text("select art_fam || '|' || art_fou from strarticle where art_ref = 'VL-1'"), "H2|000050");
    // The file holds " 12 " with blanks around it; the article gets "12".
    EXPECT_EQ(text("select art_fam from strarticle where art_ref = 'VL-2'"), "12");
    EXPECT_EQ(text("select art_fam || '|' || art_fou from strarticle where art_ref = 'VL-4'"), "000|" + lastSupplier);
    EXPECT_EQ(count("select count(*) from strarticle where art_ref = 'VL-3'"), 0);
    EXPECT_EQ(text("select fou_nom || fou_rglt || fou_exp || fou_cpt from strfournis where fou_cod = ?", {lastSupplier}),
              "NOUVEAU FOURNISSEUR03N" + lastSupplier);
    // The instruction "A créer" is replaced by the code of the supplier created, so later lines
    // with 060 share that supplier instead of creating another.
    EXPECT_EQ(codificationValue("F", "060"), lastSupplier);
    EXPECT_EQ(text("select rep_kstr from strcodification where num_par = '060'"), "Créer ok");
    const QVariantMap copied = [&] {
        QVariantMap m;
        db::Recordset r = db.openRecordset("select * from strarticle where art_ref = 'VL-1'");
        for (const QString& f : r.fieldNames()) m.insert(f, r.value(f));
        return m;
    }();
    EXPECT_EQ(copied.value("art_li1").toString(), "ARTICLE VL-1");
    EXPECT_DOUBLE_EQ(copied.value("art_pv1").toDouble(), 88.5);
    EXPECT_DOUBLE_EQ(copied.value("art_stk").toDouble(), 7);
    // vl_article sets neither the account nor the expiry date nor the creator, so these three
    // values do not come from the other firm's row.
    EXPECT_EQ(copied.value("art_cpts").toString(), "701005030");
    EXPECT_EQ(copied.value("art_datexpce").toString(), "__/__/____");
    EXPECT_EQ(copied.value("art_creation").toString(), "ADM");
    EXPECT_EQ(copied.value("art_memo").toString(), "note");
    EXPECT_EQ(run("7").count, 0);  // a second run finds nothing left

    // Only the first two units can be taken over. The third has no article in the company, the
    // fourth unknown supplier and depot codes, the fifth a depot without client, the sixth a depot
    // with two clients, and the seventh is already in state "O". Depot 001 passes although the
    // codification has no entry for it.
    vl_unit("90000001", "VL-1", "X050", "001");
    vl_unit("90000002", "VL-4", "X050", "101");
    vl_unit("90000003", "ABSENT", "X060", "001");
    vl_unit("90000004", "VL-1", "999", "999");
    vl_unit("90000005", "VL-1", "X050", "102");
    vl_unit("90000006", "VL-1", "X050", "104");
    vl_unit("90000007", "VL-1", "X050", "001", "O");
    // Depot 571 is 920187's, a client of zone KOD: its unit goes into the zone's file.
    ASSERT_TRUE(reference::param::copy_zone_files(gv().chemin_data, gv().chemin_user, "KOD").failed.isEmpty());
    const auto u = run("8");
    ASSERT_TRUE(u.ok) << u.message.toStdString();
    EXPECT_EQ(u.count, 2);
    EXPECT_EQ(u.message, "Génération des 2 produits terminée..  ");
    // The unit of the absent article and the one in state "O" are passed over without a notice.
    EXPECT_EQ(u.notices, (QStringList{"Immat : 90000004 Fournisseur Veldrin : 999 inconnu dans codification",
                                      "Immat : 90000004 Depot Veldrin : 999 inconnu dans codification",
                                      "le depot 777 n'a pas de client rattaché",
                                      "plusieurs clients ont le depot : 555"}));
    // The unit gets a new number and the codified supplier, keeps its lot and its 3 pieces, and
    // takes its LPP code from the article: 3166850, not "AUTRE".
    EXPECT_EQ(text("select ref_art || '|' || num_dep || '|' || coalesce(clt_dep, '') || '|' || num_cde || '|' || lot_art || "
                   "'|' || pro_lpp || '|' || fou_cde || '|' || pie_art from strproduit where imm_art = '15020001'"),
              "VL-1|001||INVVLD|LOTVL|3166850|000050|3");
    // A unit in a client's depot is absent from the main table; it is looked for in the zone's
    // file instead. Depot code 101 has become 571 there, with that client's number and name.
    EXPECT_EQ(count("select count(*) from strproduit where imm_art = '15020002'"), 0);
    EXPECT_EQ(db::Database::open(gv().chemin_data + "produit_KOD.mdb")
                  .scalar("select num_dep || '|' || clt_dep || '|' || nom_dep || '|' || dat_liv || '|' || mot_pas from "
                          "strproduit where imm_art = '15020002'")
                  .toString(),
              "571|920187|CLINIQUE D|01/02/2015|ADM");
    // The source row is closed as sold, and its state "O" keeps the next run from taking it again.
    EXPECT_EQ(text("select tes_vte || num_dep || clt_dep || nom_dep || dat_vte || ref_vte from strproduitVL where imm_art = '90000001'"),
              "OHOV999999I-KESTRAN31/01/2015I-KESTRAN");
    // A unit that could not be placed stays "N", so it remains open to a later run.
    EXPECT_EQ(text("select tes_vte from strproduitVL where imm_art = '90000005'"), "N");
    // The units taken over are not taken over again.
    const auto again = run("8");
    EXPECT_EQ(again.count, 0);
    EXPECT_EQ(count("select count(*) from strproduit where num_cde = 'INVVLD'"), 1);
}

TEST_F(Codification, AFamilyIsCopiedBetweenTwoCompanyFoldersOfTheList) {
    Installation source(QStringLiteral("KS"), QStringLiteral("KESTRAN"));
    db::Database src = source.open("mondrel.mdb");
    integration::RunContext sc = context(file("h2.csv",
                                              "h\n"
                                              "H2-1;cupule;3166850;100;5.50;105.50;H2\n"
                                              "H2-2;tige;;10;20.00;12;H2\n"
                                              "PTH-01;deja la;;1;20.00;1;H2\n"
                                              "Z-1;autre famille;;1;20.00;1;Z9\n"));
    // The context is turned to the source company's database, so the catalogue below fills that
    // one and not the tested company's. It needs its own VAT table there, since a line whose rate
    // has no code is not written.
    sc.mondrel = src;
    vat_table(src);
    master::suppliers::add_supplier(src, {.cod = "000041", .nom = "FOURNISSEUR"}, "KS");
    ASSERT_TRUE(integration::integ_catalogue_fabricant(sc).ok);
    // Three values that tell the copy's rules apart: the stock of 12 must arrive, while supplier
    // 000050 and the 33 of art_dpa must not.
    src.execute("update strarticle set art_stk = 12, art_fou = '000050', art_dpa = 33 where art_ref = 'H2-1'");
    const QString program = gv().chemin_app;
    // The source company's folder inside the installation, beside its data folder.
    src.close();
    const QString kestran = program + "/kestran/";
    // QFile::copy does not create missing folders, so the target folder has to be made first.
    QDir().mkpath(kestran);
    ASSERT_TRUE(QFile::copy(source.data() + "mondrel.mdb", kestran + "mondrel.mdb"));
    data::set_setting(program, integration::setting_key::KestranFolder, "kestran/");
    data::set_setting(program, integration::setting_key::TambrixFolder, "donnees/");
    const QString from = integration::family_copy_source_folder(program), to = integration::family_copy_target_folder(program);
    // An empty text means the copy is allowed. Swapping the two folders or giving a user other
    // than the administrator yields a reason instead.
    EXPECT_EQ(integration::family_copy_refusal(program, from, to, "ADM"), "");
    EXPECT_NE(integration::family_copy_refusal(program, to, from, "ADM").indexOf("liste des sociétés"), -1);
    EXPECT_NE(integration::family_copy_refusal(program, from, to, "VEN").indexOf("compte administrateur"), -1);
    EXPECT_NE(integration::family_copy_question(program, from, to).indexOf(data::shown_path(program, from)), -1);

    // A company folder of another installation is never copied from.
    EXPECT_NE(integration::family_copy_refusal(program, source.data(), to, "ADM").indexOf("dans une autre installation"), -1);

    // The copy does not consult the target's suppliers: the articles are given supplier 000017
    // whether the target has it or not.
    db.execute("delete from strfournis where fou_cod = '000017'");
    integration::RunContext c = context();
    // The source is opened read-only; the articles are written to the database of the context's
    // own company.
    c.source = db::Database::open(from + "mondrel.mdb", db::OpenMode::ReadOnly);
    const auto r = run_integration("B", c);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // H2-1 and H2-2 are copied; PTH-01 is already in the target and Z-1 belongs to family Z9.
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.message, "Génération des 2 articles terminées..  ");
    // Of the five accounts joined here, only the third, 607005000, equals what the catalogue run
    // gives an article of this family.
    EXPECT_EQ(text("select art_fou || '|' || art_stk || '|' || art_dpa || '|' || art_cpt || art_cpte || art_cpta || art_cpts || "
                   "art_cptm from strarticle where art_ref = 'H2-1'"),
              "000017|12.0|0.0|707200000707010000607005000707011000707008000");
    // The source calls this article "deja la"; the target's own label, from the constructor's
    // catalogue, stays.
    EXPECT_EQ(text("select art_li1 from strarticle where art_ref = 'PTH-01'"), "TIGE");  // kept as it was
    EXPECT_EQ(count("select count(*) from strarticle where art_ref = 'Z-1'"), 0);
    EXPECT_EQ(run_integration("B", c).count, 0);
}

}  // namespace

#include "integration/demo_integration.h"

namespace {

// The constructor only writes its codification file, so the seven rows counted here come from the
// demo alone. Filling a second time must leave them at seven.
TEST_F(Codification, TheDemoCompanyLoadsItsCodificationOnce) {
    integration::fill_demo_integration(inst.paths());
    EXPECT_EQ(count("select count(*) from strcodification"), 7);
    EXPECT_EQ(codificationValue("A", "HA"), "HAN");
    EXPECT_EQ(codificationValue("F", "001"), "000001");
    EXPECT_TRUE(QFile::exists(inst.users() + "admin/codification_veldrin.csv"));
    integration::fill_demo_integration(inst.paths());
    EXPECT_EQ(count("select count(*) from strcodification"), 7);
}

}  // namespace
