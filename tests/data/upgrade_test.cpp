// The schema upgrade of the master and users databases, on databases laid out as older
// installations had them.
#include "data/schema.h"
#include "data/schema_documents.h"
#include "data/settings.h"
#include "data/upgrade.h"
#include "platform/db/db.h"
#include "tests/support/support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using data::dbl;
using data::memo;
using data::text;
using db::Database;
using db::FieldDef;

namespace {

// Fixed day handed to maj_structure, so the dates the back-fill writes are known in advance:
// art_dat_creation and art_dat_maj must read 20260314 whatever the clock says.
const QDate kRunDay(2026, 3, 14);
// SetUp stores this text as the administrator's initial password hash, and the tests expect it
// back unchanged in par_pwd. It is compared as a string; nothing here verifies a password against
// it.
const QString kAdminHash = QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$c2VsZGUxMjM0$bm90IGEgcmVhbCBoYXNo");

// Hashes the raw bytes of the file, not its rows, so that even a rewrite leaving the same data
// shows as a difference. The "writes nothing" tests rest on this.
QByteArray checksum(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

std::vector<FieldDef> fields_of(const Database& d, const QString& table) { return d.tableDef(table).fields; }

// Compares a table's columns, in order, with the expected definitions.
void expect_layout(const Database& d, const QString& table, const std::vector<FieldDef>& expected) {
    SCOPED_TRACE(table.toStdString());
    // A failed ASSERT leaves this helper but not the calling test, which goes on to its next
    // table. The size check below also keeps actual[i] within bounds in the loop.
    ASSERT_TRUE(d.hasTable(table));
    const auto actual = fields_of(d, table);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].type, expected[i].type);
        EXPECT_EQ(actual[i].size, expected[i].size);
        // Zero length has a meaning for text and memo columns; for a Double such as suivi_qte the
        // flag is not compared.
        if (expected[i].type != db::FieldType::Double) {
            EXPECT_EQ(actual[i].allowZeroLength, expected[i].allowZeroLength);
        }
        // No column may be required, whatever its other flags: rows that were there before a step
        // can hold null in the columns it adds, as suivi_lot does for the old lot row.
        EXPECT_FALSE(actual[i].required);
    }
}

// Takes the first list by value and appends to that copy, so the shared constants stay as they
// are. The order matters: expect_layout compares by position, and the upgrade puts its columns
// after the old ones.
std::vector<FieldDef> concat(std::vector<FieldDef> a, const std::vector<FieldDef>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the upgrade adds, as the rest of the system relies on it.
const std::vector<FieldDef> kArticleAdded = {
    text("art_refeq", 13), text("art_typste", 1, false), text("art_li3", 40), text("art_li1a", 40),
    text("art_li2a", 40), text("art_li3a", 40), text("art_fab", 3), text("art_datexpce", 10),
    text("art_noce", 5), text("art_distri", 6), text("art_creation", 3), text("art_dat_creation", 8),
    text("art_maj", 3), text("art_dat_maj", 8),
    // The availability the article data maintenance tool writes.
    text("art_dispo_vte", 1), text("art_dispo_ach", 1)};
// StepLeftHalfDoneIsCompleted cuts this list after its first 11 entries, which end with fab_datce.
// Inserting or moving an entry before that point changes what that test starts from.
const std::vector<FieldDef> kFabrique = {
    text("fab_art", 13, false), text("fab_gmdn", 5), text("fab_datansm", 10), text("fab_datarret", 10),
    text("fab_mmper", 2), memo("fab_memospec", false), memo("fab_memocarto", false), memo("fab_memoexi", false),
    text("fab_refcdc", 20, false), text("fab_refcontrat", 20, false), text("fab_datce", 10),
    text("fab_datexpce", 10), text("fab_noce", 5), text("fab_vente", 1), text("fab_achat", 1), text("fab_cdm", 3)};
// The same test keeps the first two entries, suivi_lot and suivi_etat_dep, and expects the upgrade
// to add the other ten in this order.
const std::vector<FieldDef> kLotAdded = {
    text("suivi_lot", 20, false), text("suivi_etat_dep", 3, false), text("suivi_etat_arr", 3, false),
    text("suivi_date", 10, false), text("suivi_date_tri", 8, false), dbl("suivi_qte"), text("suivi_user", 3, false),
    text("suivi_derog", 15), text("suivi_chrono", 2), text("suivi_num", 2), text("suivi_chrono_init", 2),
    text("suivi_num_init", 2)};
// In column order, profil_d0 stands between profil_d4 and profil_d5, and inserts without a column
// list must follow that. profil_d6 has to stay last: SixthRightAddedToAnOlderProfilesTable drops
// the last entry to obtain the older table.
const std::vector<FieldDef> kProfil = {
    text("profil_code", 5, false), text("profil_lib", 20, false), text("profil_d1", 1, false),
    text("profil_d2", 1, false),   text("profil_d3", 1, false),   text("profil_d4", 1, false),
    text("profil_d0", 3, false),   text("profil_d5", 1, false),   text("profil_d6", 1, false)};

// The layouts an older installation had before the fields of the upgrade.
const std::vector<FieldDef> kOldClient = {text("clt_code", 6), text("clt_nom", 30)};
const std::vector<FieldDef> kOldArticle = {text("art_ref", 13), text("art_li1", 40), text("art_li2", 40)};
const std::vector<FieldDef> kOldLot = {text("suivi_ref", 13)};
const std::vector<FieldDef> kOldUnit = {text("pro_imm", 8), text("pro_ref", 13)};
// makeOlderCompany inserts its accounts without a column list, so their values follow this order:
// login, label, password, folder.
const std::vector<FieldDef> kOldAccount = {text("par_login", 10), text("par_lib", 50), text("par_pwd", 255),
                                           text("par_dossier", 20)};

class Upgrade : public ::testing::Test {
protected:
    void SetUp() override {
        // The program folder is kept without a final slash and the data folder with one, because
        // file names are appended directly to data. Both must exist before a setting or a database
        // is written to them.
        program = dir.path() + "/prog";
        data = dir.path() + "/donnees/";
        QDir().mkpath(program);
        QDir().mkpath(data);
        // The profiles step needs this setting; StepThatCannotFinishLeavesNothingHalfWritten
        // blanks it to make that step fail.
        data::set_setting(program, data::key::AdminInitialPasswordHash, kAdminHash);
    }

    // Returns the new database still open, so that the caller can insert its rows; the callers
    // close it before they start the upgrade.
    Database create(const QString& file, const std::vector<db::TableDef>& tables) {
        Database d = Database::create(data + file);
        for (const auto& t : tables) d.createTable(t);
        return d;
    }

    // A company as an installation of before the upgrade steps left it.
    void makeOlderCompany() {
        // strmateriaux and strfabrique are left out on purpose: the upgrade has to create them,
        // while it extends the four tables given here.
        Database m = create("mondrel.mdb", {{"strclient", kOldClient, {}},
                                            {"strarticle", kOldArticle, {}},
                                            {"strsuivilot", kOldLot, {}},
                                            {"strproduit", kOldUnit, {}}});
        // Two clients without a zone, so the back-fill of clt_zone can be counted: both must end
        // with '000'.
        m.execute("insert into strclient values ('000001', 'Clinique A'), ('000002', 'Clinique B')");
        m.execute("insert into strarticle values ('ART1', 'Vis', 'titane'), ('ART2', 'Plaque', '')");
        // One lot row, to show that the lot step adds its columns without filling them. strproduit
        // stays empty.
        m.execute("insert into strsuivilot values ('ART1')");
        m.close();
        // This database has neither strprofil nor strdroits, so the upgrade must create both as
        // well as extend strparam.
        Database u = create("droits_users.mdb", {{"strparam", kOldAccount, {}}});
        // Each account covers one case: 'admin' gets the profile and the hash, 'user' is deleted,
        // 'Admin' differs from the first by case alone and must be left as it is, and 'marie' is
        // an ordinary account. The password 'clair1' must be gone afterwards.
        u.execute("insert into strparam values ('admin', 'Administrateur', 'clair1', 'admin'), "
                  "('user', 'Utilisateur', 'user', 'user'), ('Admin', 'Homonyme', 'autre', 'adm2'), "
                  "('marie', 'Marie', 'marie', 'marie')");
        u.close();
        // Comes last because createTheOthers skips files that exist; run earlier, it would make
        // mondrel.mdb and droits_users.mdb with the current layout.
        createTheOthers();
    }

    // The other databases of the company, which an older company held as well.
    void createTheOthers() {
        // Databases whose schema places them outside the data folder are passed over, and a file a
        // test has already laid out is kept.
        for (const auto& schema : data::registry().databases())
            if (schema.location == data::Location::DataFolder && !QFileInfo::exists(data + schema.file))
                createCurrent(schema.file);
    }

    // A database of the company with the current layout of the installer.
    void createCurrent(const QString& file) {
        // The file name is also the key of the schema, so it must be one the registry knows. A
        // file whose name differs from its schema's, such as that of a zone, has to be created
        // directly with create_database.
        data::create_database(data + file, *data::registry().database(file)).close();
    }

    // One opening of the company on the fixed day. Tests that need another day or another
    // installation call maj_structure themselves.
    void run() { data::maj_structure(data, program, kRunDay); }
    Database open(const QString& file) { return Database::open(data + file); }

    QTemporaryDir dir;
    QString program, data;
};

// Follows a single opening from the old layout to the current one: first the columns of each table
// in the master database, then the values filled into old rows, then the accounts, profiles and
// rights of the users database.
TEST_F(Upgrade, OlderCompanyComesOutOfOneOpeningWithTheCurrentLayout) {
    makeOlderCompany();
    run();

    Database m = open("mondrel.mdb");
    expect_layout(m, "strclient", concat(kOldClient, {text("clt_zone", 3, false)}));
    expect_layout(m, "strarticle", concat(kOldArticle, kArticleAdded));
    expect_layout(m, "strmateriaux", {text("mat_ref", 13, false), text("mat_code", 3), text("mat_lib", 30)});
    expect_layout(m, "strfabrique", kFabrique);
    expect_layout(m, "strsuivilot", concat(kOldLot, kLotAdded));
    expect_layout(m, "strproduit", concat(kOldUnit, {text("etat_chrono", 2, false), text("etat_num", 2, false)}));

    EXPECT_EQ(m.scalar("select count(*) from strclient where clt_zone = '000'").toInt(), 2);
    // The rowid order is the order of insertion, which gives the loop its two articles, ART1 and
    // then ART2.
    db::Recordset a = m.openRecordset("select * from strarticle order by rowid");
    for (int n = 0; n < 2; ++n, a.moveNext()) {
        // Fourteen of the sixteen added columns have a value to check; art_dispo_vte and
        // art_dispo_ach are covered by the layout comparison alone. The creation and change dates
        // come from kRunDay.
        const std::pair<const char*, const char*> filled[] = {
            {"art_refeq", ""},          {"art_typste", "0"},        {"art_li3", ""},        {"art_li1a", ""},
            {"art_li2a", ""},           {"art_li3a", ""},           {"art_fab", "000"},     {"art_datexpce", "__/__/____"},
            {"art_noce", ""},           {"art_distri", "000000"},   {"art_creation", "ADM"}, {"art_dat_creation", "20260314"},
            {"art_maj", "ADM"},         {"art_dat_maj", "20260314"}};
        for (const auto& [field, value] : filled) {
            // Tells a stored empty string from null: art_refeq must really hold "", not merely
            // read as empty text.
            EXPECT_TRUE(a.value(field).isValid()) << field;
            EXPECT_EQ(a.text(field), QString::fromUtf8(value)) << field;
        }
    }
    EXPECT_EQ(a.recordCount(), 2);
    // The two created tables start without rows, and the step that extends strproduit must not
    // invent any.
    for (const char* empty : {"strmateriaux", "strfabrique", "strproduit"})
        EXPECT_EQ(m.scalar(QStringLiteral("select count(*) from %1").arg(empty)).toInt(), 0) << empty;
    EXPECT_EQ(m.scalar("select count(*) from strsuivilot where suivi_lot is null").toInt(), 1);  // no back-fill

    Database u = open("droits_users.mdb");
    expect_layout(u, "strparam", concat(kOldAccount, {text("par_abr", 3, false), text("par_profil", 5, false)}));
    expect_layout(u, "strprofil", kProfil);
    expect_layout(u, "strdroits", {text("droit_code", 2, false), text("droit_lib", 50, false)});

    // An empty QVariant stands for a column expected to be null.
    struct Account {
        const char* login;
        QVariant abr, profil, pwd;
    };
    // The login is matched with its case: 'admin' receives the abbreviation, the profile and the
    // hash in place of its old password, while 'Admin' keeps 'autre' and two nulls.
    const Account accounts[] = {{"admin", "ADM", "ADMIN", kAdminHash},
                                {"Admin", QVariant(), QVariant(), "autre"},
                                {"marie", QVariant(), QVariant(), "marie"}};
    db::Recordset p = u.openRecordset("select * from strparam order by rowid");
    // Four accounts went in, so three remain. This is an ASSERT because the loop below steps
    // through the rows without testing for the end.
    ASSERT_EQ(p.recordCount(), 3);  // the "user" account is gone
    for (const Account& acc : accounts) {
        SCOPED_TRACE(acc.login);
        EXPECT_EQ(p.text("par_login"), acc.login);
        EXPECT_EQ(p.value("par_abr"), acc.abr);
        EXPECT_EQ(p.value("par_profil"), acc.profil);
        EXPECT_EQ(p.value("par_pwd"), acc.pwd);
        p.moveNext();
    }

    // Here profil_d0 is read before profil_d1, unlike in the table. "X|N|O|O|O|O|O" therefore
    // means d0 = X, d1 = N and O for d2 to d6.
    const QStringList profiles = {"ADMIN|Service support|X|N|O|O|O|O|O", "SUPER|Super User|X|N|O|O|O|O|O"};
    QStringList rows;
    for (db::Recordset r = u.openRecordset("select * from strprofil order by rowid"); !r.eof(); r.moveNext())
        rows << QStringList{r.text("profil_code"), r.text("profil_lib"), r.text("profil_d0"), r.text("profil_d1"),
                            r.text("profil_d2"),   r.text("profil_d3"),  r.text("profil_d4"), r.text("profil_d5"),
                            r.text("profil_d6")}
                    .join('|');
    EXPECT_EQ(rows, profiles);
    rows.clear();
    for (db::Recordset r = u.openRecordset("select * from strdroits order by rowid"); !r.eof(); r.moveNext())
        rows << r.text("droit_code") + "|" + r.text("droit_lib");
    EXPECT_EQ(rows, (QStringList{"D1|Gestion client par zone", "D2|Modification fabrication article",
                                 "D3|Suppression article/client/fournisseur", "D4|Transfert d'un lot",
                                 "D5|Suppression lignes/documents", "D6|Doc.à partir des dépôts 999/QUA"}));
}

// The second opening takes place a day later, still in the same year. A back-fill run again would
// write 20260315 and change the checksum, whereas the same day could hide it.
TEST_F(Upgrade, SecondOpeningWritesNothing) {
    makeOlderCompany();
    run();
    // Taken after the first opening, which is expected to write; what is compared is the effect of
    // the second one.
    const QByteArray master = checksum(data + "mondrel.mdb"), users = checksum(data + "droits_users.mdb");
    data::maj_structure(data, program, kRunDay.addDays(1));
    EXPECT_EQ(checksum(data + "mondrel.mdb"), master);
    EXPECT_EQ(checksum(data + "droits_users.mdb"), users);
}

// Uses the folders of test::Installation instead of those of the fixture, and leaves out the day
// so that the default of maj_structure applies.
TEST_F(Upgrade, NewInstallationIsLeftUntouched) {
    test::Installation inst;
    // Read before the checksums are taken, so that this opening of the file cannot come between
    // them and the upgrade.
    const QStringList tables = inst.open("mondrel.mdb").tableNames();
    const QByteArray master = checksum(inst.data() + "mondrel.mdb"), users = checksum(inst.data() + "droits_users.mdb");
    data::maj_structure(inst.data(), inst.program());
    EXPECT_EQ(checksum(inst.data() + "mondrel.mdb"), master);
    EXPECT_EQ(checksum(inst.data() + "droits_users.mdb"), users);
    // A new installation already has the current layout: the upgrade creates no table.
    EXPECT_EQ(inst.open("mondrel.mdb").tableNames(), tables);
}

// The opening of the last day of a year makes the counters of the next one, keeping those in use.
TEST_F(Upgrade, OpeningAddsTheCountersOfTheNextYear) {
    test::Installation inst;
    // The installation makes its counters from the real date, so the expected years are worked out
    // from it too.
    const int year = QDate::currentDate().year();
    Database fac = inst.open("numerotation_fac.mdb");
    // Gives next year's counter a number in use; an upgrade that made the row afresh would put it
    // back to 000000.
    fac.execute("update strnumero set doc_num = '000120' where doc_aa = ?", {QString::number(year + 1)});
    fac.close();
    // With 2026 as the current year, this is the opening of 31 December 2027: the rows for 2026
    // and 2027 are there, 2027 keeps 000120, and 2028 is added at 000000.
    data::maj_structure(inst.data(), inst.program(), QDate(year + 1, 12, 31));
    QStringList rows;
    for (auto r = inst.open("numerotation_fac.mdb").openRecordset("select * from strnumero order by rowid"); !r.eof();
         r.moveNext())
        rows << r.text("doc_aa") + "/" + r.text("doc_num");
    EXPECT_EQ(rows, (QStringList{QString::number(year) + "/000000", QString::number(year + 1) + "/000120",
                                 QString::number(year + 2) + "/000000"}));
}

// A step cut off part-way is completed, one missing field at a time; the back-fill and the
// follow-ups belong to the opening that adds the probe field.
TEST_F(Upgrade, StepLeftHalfDoneIsCompleted) {
    // Keeps art_refeq to art_fab; the nine columns from art_datexpce on are missing.
    const std::vector<FieldDef> articleHalf(kArticleAdded.begin(), kArticleAdded.begin() + 7);
    const std::vector<FieldDef> fabriqueHalf(kFabrique.begin(), kFabrique.begin() + 11);  // up to the probe
    const std::vector<FieldDef> lotHalf(kLotAdded.begin(), kLotAdded.begin() + 2);
    // Every table is cut at a point of its own: strclient is complete, strmateriaux lacks mat_lib
    // and strproduit lacks etat_num, so each step has to look for its missing fields one by one.
    Database m = create("mondrel.mdb", {{"strclient", concat(kOldClient, {text("clt_zone", 3, false)}), {}},
                                        {"strarticle", concat(kOldArticle, articleHalf), {}},
                                        {"strmateriaux", {text("mat_ref", 13, false), text("mat_code", 3)}, {}},
                                        {"strfabrique", fabriqueHalf, {}},
                                        {"strsuivilot", concat(kOldLot, lotHalf), {}},
                                        {"strproduit", concat(kOldUnit, {text("etat_chrono", 2, false)}), {}}});
    // 'EQ1' would be overwritten with an empty string if the article back-fill ran.
    m.execute("insert into strarticle (art_ref, art_refeq) values ('ART1', 'EQ1')");
    m.execute("insert into strproduit (pro_imm, etat_chrono) values ('00000001', '03')");
    m.close();
    createCurrent("droits_users.mdb");
    createTheOthers();
    run();

    m = open("mondrel.mdb");
    expect_layout(m, "strarticle", concat(kOldArticle, kArticleAdded));
    expect_layout(m, "strmateriaux", {text("mat_ref", 13, false), text("mat_code", 3), text("mat_lib", 30)});
    expect_layout(m, "strfabrique", kFabrique);
    expect_layout(m, "strsuivilot", concat(kOldLot, kLotAdded));
    expect_layout(m, "strproduit", concat(kOldUnit, {text("etat_chrono", 2, false), text("etat_num", 2, false)}));
    // The probes were there: no back-fill.
    EXPECT_EQ(m.scalar("select art_refeq || '|' || ifnull(art_dat_maj, 'null') from strarticle").toString(), "EQ1|null");
    EXPECT_EQ(m.scalar("select etat_chrono || '|' || ifnull(etat_num, 'null') from strproduit").toString(), "03|null");
}

TEST_F(Upgrade, SixthRightAddedToAnOlderProfilesTable) {
    // strprofil lacks profil_d6 alone, and strparam already has its two added columns, so the
    // account part of the profiles step has nothing to do.
    Database u = create("droits_users.mdb",
                        {{"strparam", concat(kOldAccount, {text("par_abr", 3, false), text("par_profil", 5, false)}), {}},
                         {"strprofil", std::vector<FieldDef>(kProfil.begin(), kProfil.end() - 1), {}},
                         {"strdroits", {text("droit_code", 2, false), text("droit_lib", 50, false)}, {}}});
    u.execute("insert into strparam values ('admin', 'Administrateur', 'x', 'admin', 'ADM', 'ADMIN')");
    // 'TBX' and 'tbx' differ by case alone, to show that the value given to the new right depends
    // on the exact code: TBX gets N, while tbx gets O like the others.
    u.execute("insert into strprofil values ('ADMIN', 'Admin', 'N', 'O', 'O', 'O', 'X', 'O'), "
              "('TBX', 'Tambrix', 'N', 'O', 'O', 'O', 'X', 'O'), ('tbx', 'autre', 'N', 'O', 'O', 'O', 'X', 'O')");
    // A single right with a label of its own: the upgrade must neither correct 'un' nor add D2 to
    // D5.
    u.execute("insert into strdroits values ('D1', 'un')");
    u.close();
    createCurrent("mondrel.mdb");
    createTheOthers();
    run();

    u = open("droits_users.mdb");
    expect_layout(u, "strprofil", kProfil);
    QStringList rights;
    for (db::Recordset r = u.openRecordset("select * from strprofil order by rowid"); !r.eof(); r.moveNext())
        rights << r.text("profil_code") + "=" + r.text("profil_d6");
    EXPECT_EQ(rights, (QStringList{"ADMIN=O", "TBX=N", "tbx=O"}));
    // D6 is the one row added. Its label here begins with "BT", whereas a rights table filled from
    // nothing gets "Doc."; the two texts are checked separately.
    EXPECT_EQ(u.scalar("select group_concat(droit_code || ':' || droit_lib, ',') from strdroits").toString(),
              "D1:un,D6:BT à partir des dépôts 999/QUA");
    EXPECT_EQ(u.scalar("select par_pwd from strparam").toString(), "x");  // accounts untouched
}

// Without the administrator's initial password the profiles step is not done at all: the
// steps before it keep their effect, and the next opening does it once the setting is there.
TEST_F(Upgrade, StepThatCannotFinishLeavesNothingHalfWritten) {
    // The step must check the setting before it changes anything: after the failure there is no
    // par_profil and no strprofil, and the account 'user' is still among the four, while par_abr
    // from an earlier step remains.
    makeOlderCompany();
    data::set_setting(program, data::key::AdminInitialPasswordHash, QString());
    EXPECT_THROW(run(), std::runtime_error);
    {
        Database u = open("droits_users.mdb");
        EXPECT_TRUE(u.tableDef("strparam").hasField("par_abr"));
        EXPECT_FALSE(u.tableDef("strparam").hasField("par_profil"));
        EXPECT_FALSE(u.hasTable("strprofil"));
        EXPECT_EQ(u.scalar("select count(*) from strparam").toInt(), 4);
    }
    data::set_setting(program, data::key::AdminInitialPasswordHash, kAdminHash);
    run();
    Database u = open("droits_users.mdb");
    // "collate binary" picks the exact login, since 'Admin' is also in the table. Profile and
    // password are joined so that one comparison checks both.
    EXPECT_EQ(u.scalar("select par_profil || par_pwd from strparam where par_login = 'admin' collate binary").toString(),
              "ADMIN" + kAdminHash);
    EXPECT_EQ(u.scalar("select count(*) from strprofil").toInt(), 2);
}

// A company made before the list indexes were declared gets them at its next opening, in
// every document database, and the lists use them; the opening after that writes nothing.
TEST_F(Upgrade, ListIndexesReachAnOlderCompany) {
    makeOlderCompany();
    // Brings the company to the current layout first; the older state is then made by dropping the
    // indexes.
    run();
    const QStringList added = {"idx_strface_cltlist", "idx_strface_ht", "idx_strface_ttc"};
    for (const QString& file : {QStringLiteral("vente.mdb"), QStringLiteral("bonliv.mdb")}) {
        Database d = open(file);
        for (const QString& index : added) d.execute("drop index " + index);
        // One row that must still be there after the indexes have been rebuilt.
        d.execute("insert into strface (fac_aa, fac_no, fac_lg, fac_clt) values ('2026', '000001', 'ENT', '000001')");
        d.close();
    }
    // Taken after the drop, so the difference expected below is the work of the upgrade and not of
    // the test's own changes.
    const QByteArray before = checksum(data + "vente.mdb");
    run();
    EXPECT_NE(checksum(data + "vente.mdb"), before);
    for (const QString& file : data::document_database_files()) {
        SCOPED_TRACE(file.toStdString());
        Database d = open(file);
        QStringList names;
        for (const db::IndexDef& i : d.tableDef("strface").indexes) names << i.name;
        for (const QString& index : added) EXPECT_TRUE(names.contains(index)) << index.toStdString();
    }
    Database vente = open("vente.mdb");
    EXPECT_EQ(vente.scalar("select count(*) from strface").toInt(), 1);
    QStringList plan;
    // SQLite names the index it chooses in the detail column. A "TEMP B-TREE" there would mean a
    // separate sort, which the index avoids when fac_no follows the two columns compared for
    // equality.
    for (auto r = vente.openRecordset("explain query plan select * from strface where fac_lg = 'ENT' and fac_clt = ? "
                                      "order by fac_no desc",
                                      {"000001"});
         !r.eof(); r.moveNext())
        plan << r.text("detail");
    EXPECT_TRUE(plan.join(" ").contains("idx_strface_cltlist")) << plan.join(" | ").toStdString();
    EXPECT_FALSE(plan.join(" ").contains("TEMP B-TREE")) << "the number order comes from the index";
    vente.close();
    const QByteArray upgraded = checksum(data + "vente.mdb");
    run();
    EXPECT_EQ(checksum(data + "vente.mdb"), upgraded);
}

// The indexes of the product selection, of the delivery index and of the accounting transfer
// reach an older company at its next opening: in the main product database, in each zone's
// and in the archive, and in the invoices' database. A zone file is found through the list of the zones.
TEST_F(Upgrade, SearchIndexesReachTheProductFilesAndTheInvoicesOfAnOlderCompany) {
    for (const char* file : {"mondrel.mdb", "droits_users.mdb", "historic.mdb", "vente.mdb"}) createCurrent(file);
    // A zone's file carries the zone's code in its name but takes its layout from the schema
    // registered as produit_zone.mdb.
    data::create_database(data + "produit_KOD.mdb", *data::registry().database("produit_zone.mdb")).close();
    createTheOthers();
    const QStringList units = {"lotno", "depot", "patient", "bl", "per", "liv"};
    const auto indexes = [&](const QString& file, const QString& table) {
        QStringList names;
        for (const db::IndexDef& i : open(file).tableDef(table).indexes) names << i.name;
        return names;
    };
    {
        Database m = open("mondrel.mdb");
        // Without this row the upgrade would not know that produit_KOD.mdb exists, because zone
        // files are found through this list and not by searching the folder.
        m.execute("insert into strparam (cod_par, num_par) values ('Z', 'KOD')");
        m.close();
    }
    // The archive's index names end in _hist: idx_strproduit_lotno in the main database is
    // idx_strproduit_lotno_hist in historic.mdb.
    for (const auto& [file, suffix] : {std::pair{"mondrel.mdb", ""}, {"produit_KOD.mdb", ""}, {"historic.mdb", "_hist"}}) {
        Database d = open(file);
        for (const QString& u : units) d.execute(QStringLiteral("drop index idx_strproduit_%1%2").arg(u, suffix));
        d.close();
    }
    {
        Database v = open("vente.mdb");
        v.execute("drop index idx_strface_cpt");
        v.close();
    }
    run();
    for (const auto& [file, suffix] : {std::pair{"mondrel.mdb", ""}, {"produit_KOD.mdb", ""}, {"historic.mdb", "_hist"}}) {
        const QStringList names = indexes(file, "strproduit");
        for (const QString& u : units)
            EXPECT_TRUE(names.contains(QStringLiteral("idx_strproduit_%1%2").arg(u, suffix))) << file << " " << u.toStdString();
    }
    EXPECT_TRUE(indexes("vente.mdb", "strface").contains("idx_strface_cpt"));
    EXPECT_TRUE(indexes("histofac.mdb", "strface").contains("idx_strface_cpt"));
    // The delivery notes use a table of the same name, so the index must be chosen by database and
    // not by table name.
    EXPECT_FALSE(indexes("bonliv.mdb", "strface").contains("idx_strface_cpt")) << "invoices only";
    const QByteArray zone = checksum(data + "produit_KOD.mdb");
    run();
    EXPECT_EQ(checksum(data + "produit_KOD.mdb"), zone);
}

// The steps on the master database run before the users database is opened, and an engine error
// later on does not undo them.
TEST_F(Upgrade, MissingDatabaseStopsWithAnEngineError) {
    makeOlderCompany();
    QFile::remove(data + "droits_users.mdb");
    EXPECT_THROW(run(), db::DbError);
    EXPECT_TRUE(open("mondrel.mdb").tableDef("strclient").hasField("clt_zone"));  // step 1 done
}

}  // namespace
