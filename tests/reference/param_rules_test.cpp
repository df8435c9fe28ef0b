// The rules of the coded lists, through the one write path the window and the demo use.
#include "data/schema.h"
#include "reference/param_rules.h"
#include "reference/param_zone.h"
#include "reference/list_window.h"
#include "tests/support/support.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace p = kv::reference::param;
namespace t = kv::test;

namespace {

// Calls the rules directly on the company's database, with no window. inst_ is declared before
// db_, so the connection is closed before the installation it came from is destroyed.
class ParamRules : public ::testing::Test {
protected:
    void SetUp() override { db_ = inst_.open(QStringLiteral("mondrel.mdb")); }
    // Writes to the table without passing through save_code, so a test can start from a state the
    // rules would refuse. The label "x" lets a test see whether a later save has changed it.
    void add(const QString& list, const QString& code) {
        db_.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values (?, ?, 'x')"), {list, code});
    }
    // The codes come back in the order in which they were inserted.
    QStringList codes(const QString& list) {
        QStringList out;
        auto rs = db_.openRecordset(QStringLiteral("select num_par from strparam where cod_par = ? order by rowid"), {list});
        for (; !rs.eof(); rs.moveNext()) out << rs.text(QStringLiteral("num_par"));
        return out;
    }
    t::Installation inst_;
    kv::db::Database db_;
};

TEST_F(ParamRules, SaveChecksInTheOrderOfValidation) {
    // These rows are what the cases collide with: a lot-tracking depot 005 against a new client
    // depot, a client depot 002 against a new lot-tracking one, and R01 against itself.
    add(QStringLiteral("K"), QStringLiteral("QUA"));
    add(QStringLiteral("K"), QStringLiteral("005"));
    add(QStringLiteral("D"), QStringLiteral("002"));
    add(QStringLiteral("R"), QStringLiteral("R01"));
    struct Case {
        const char* list;
        const char* code;
        const char* label;
        bool adding;
        p::Status status;
        QString message;
        // The code as it must be found in the table, or null when nothing may be written.
        const char* stored;
    };
    // The cases run in order on one table, and what one writes the next ones see: "ly" is stored
    // as "LY", so "Ly" is then refused as existing. Most fixed-length codes are trimmed before
    // they are measured: " TIT" is stored as "TIT", while " I " counts as one character and is
    // refused. List C keeps its blanks, so " 5 " is stored as typed. The same code may stand in
    // two lists, as QUA does in K and C; only D and K exclude each other.
    const Case cases[] = {
        {"R", "", "Nom", true, p::Status::KeepOpen, kv::reference::kCodeRequired, nullptr},
        {"R", "R09", "", true, p::Status::KeepOpen, p::kLabelRequired, nullptr},
        {"J", "TI", "Titane", true, p::Status::KeepOpen, QStringLiteral("le code doit avoir 3 caractères"), nullptr},
        {"M", " I ", "Classe I", true, p::Status::KeepOpen, QStringLiteral("le code doit avoir 3 caractères"), nullptr},
        {"T", "10", "Vapeur", true, p::Status::KeepOpen, QStringLiteral("le code doit avoir 1 caractères"), nullptr},
        {"J", " TIT", "Titane", true, p::Status::Written, {}, "TIT"},
        {"T", " 5 ", "Vapeur", true, p::Status::Written, {}, "5"},
        {"C", " 5 ", "Famille", true, p::Status::Written, {}, " 5 "},
        {"R", "R01", "Autre", true, p::Status::Refused, kv::reference::kCodeExists, nullptr},
        {"R", "R07", "Autre", false, p::Status::Refused, kv::reference::kCodeMissing, nullptr},
        {"D", "005", "Quarantaine", true, p::Status::Refused, p::kDepotIsLotDepot, nullptr},
        {"K", "002", "Clinique", true, p::Status::Refused, p::kLotDepotIsDepot, nullptr},
        {"C", "QUA", "Même code ailleurs", true, p::Status::Written, {}, "QUA"},
        {"Z", "ly", "Lyon", true, p::Status::Written, {}, "LY"},  // upper-cased as the file names
        {"Z", "Ly", "Lyon", true, p::Status::Refused, kv::reference::kCodeExists, nullptr},
        {"Z", "L/Y", "Lyon", true, p::Status::KeepOpen, p::kZoneCodeRefused, nullptr},
        {"Z", " LY", "Lyon", true, p::Status::KeepOpen, p::kZoneCodeRefused, nullptr},
        {"Z", "..", "Lyon", true, p::Status::KeepOpen, p::kZoneCodeRefused, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " '" + c.code + "'");
        // The count is taken anew for each case, since the rows written earlier remain. A refusal
        // must leave it unchanged, and a success must add exactly one row.
        const int before = db_.scalar(QStringLiteral("select count(*) from strparam")).toInt();
        const p::SaveResult r = p::save_code(
            db_, {QString::fromUtf8(c.list), QString::fromUtf8(c.code), QString::fromUtf8(c.label), {}, {}, {}}, c.adding);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.message, c.message);
        const int after = db_.scalar(QStringLiteral("select count(*) from strparam")).toInt();
        EXPECT_EQ(after, before + (c.stored ? 1 : 0));
        if (c.stored) {
            EXPECT_TRUE(codes(QString::fromUtf8(c.list)).contains(QString::fromUtf8(c.stored)));
        }
    }
}

TEST_F(ParamRules, ModifyingADepotIntoTheOtherListIsRefusedToo) {
    add(QStringLiteral("K"), QStringLiteral("003"));
    add(QStringLiteral("D"), QStringLiteral("003"));  // already there from an older installation
    // Only the label changes here, and the row of list D exists; the save is refused all the same,
    // because list K holds the same code. The label stays "x".
    const p::SaveResult r = p::save_code(db_, {"D", "003", "Hôpital", {}, {}, {}}, false);
    EXPECT_EQ(r.message, p::kDepotIsLotDepot);
    EXPECT_EQ(db_.scalar("select lib_par from strparam where cod_par = 'D'").toString(), "x");
}

TEST_F(ParamRules, ExtraFieldsAreWrittenOnlyWhenGiven) {
    // An empty {} stands for a field that is not given. On adding it leaves the column null; on
    // modifying it keeps what is stored.
    p::save_code(db_, {"A", "HAN", "Hanche", QStringLiteral("707100000"), {}, {}}, true);
    EXPECT_TRUE(db_.scalar("select fam_dep from strparam where num_par = 'HAN'").isNull());
    // The account is not given this time, so "707100000" from the first save must survive while
    // the label and fam_dep change.
    p::save_code(db_, {"A", "HAN", "Hanches", {}, QStringLiteral("ORT"), {}}, false);
    auto rs = db_.openRecordset("select * from strparam where num_par = 'HAN'");
    EXPECT_EQ(rs.text("lib_par"), "Hanches");
    EXPECT_EQ(rs.text("cpt_par"), "707100000");  // kept
    EXPECT_EQ(rs.text("fam_dep"), "ORT");
    EXPECT_TRUE(rs.value("fam_anc").isNull());
}

TEST_F(ParamRules, ProtectedCodesAreNeverDeleted) {
    // In list K, 001 and LIB are protected and QUA is not. The protection depends on the list as
    // well as the code: LIB can be deleted from D.
    for (const char* code : {"001", "LIB", "QUA"}) add(QStringLiteral("K"), QString::fromLatin1(code));
    add(QStringLiteral("D"), QStringLiteral("LIB"));
    add(QStringLiteral("Z"), QStringLiteral("LYO"));
    QString m;
    EXPECT_FALSE(p::delete_code(db_, "K", "001", &m));
    EXPECT_EQ(m, QStringLiteral("impossible de supprimer ce dépôt de suivi de  lots"));
    EXPECT_FALSE(p::delete_code(db_, "K", "LIB", &m));
    EXPECT_FALSE(p::delete_code(db_, "Z", "LYO", &m));
    EXPECT_EQ(m, p::kZoneNotDeleted);
    EXPECT_TRUE(p::delete_code(db_, "K", "QUA", &m));
    EXPECT_TRUE(p::delete_code(db_, "D", "LIB", &m));
    // The refused codes are still there and the deleted ones are gone, so the returned values
    // match what was done to the table.
    EXPECT_EQ(codes("K"), (QStringList{"001", "LIB"}));
    EXPECT_EQ(codes("Z"), QStringList{"LYO"});
    EXPECT_TRUE(codes("D").isEmpty());
}

TEST(ParamAccount, PaddedToNineDigits) {
    // Leading blanks are skipped, the digits up to the first other character are kept, and zeros
    // are put in front to make nine: " 12ab" gives "12", then "000000012". Without any digit the
    // result is nine zeros. A longer account is not cut: the ten digits of "7071000001" come back
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"7071", "000007071"}, {"70710000", "070710000"}, {"", "000000000"}, {"abc", "000000000"},
        {"12ab", "000000012"}, {"7071000001", "7071000001"}, {"707100000", "707100000"},
        {"  7071", "000007071"}, {" 12ab", "000000012"}, {"   ", "000000000"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(p::pad_account(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(ParamZone, FileNamesAndPathsStayInTheFolder) {
    // The zone code is upper-cased in the names: "ly1" gives "produit_LY1.mdb". The entries are
    // checked by position, so their order is part of what is tested.
    const auto files = p::zone_files(QStringLiteral("ly1"));
    ASSERT_EQ(files.size(), 10);
    EXPECT_EQ(files[0].targetName, "produit_LY1.mdb");
    EXPECT_EQ(files[1].templateName, "cdekstr_zone.mdb");
    EXPECT_EQ(files[4].targetName, "numerotation_cdp_LY1.mdb");
    EXPECT_EQ(files[9].templateName, "numerotation_res_zone.mdb");
    EXPECT_EQ(p::path_inside("/srv/data/", "produit_LY1.mdb"), "/srv/data/produit_LY1.mdb");
    // A name with a separator, "..", or an empty name gives an empty path instead of one outside
    // the folder or the folder itself.
    for (const char* bad : {"../x.mdb", "a/b.mdb", "..", ""}) EXPECT_TRUE(p::path_inside("/srv/data/", bad).isEmpty()) << bad;
}

TEST(ParamZone, CopiesOnlyMissingFilesAndReportsMissingTemplates) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data/"), user = dir.filePath("user/");
    QDir().mkpath(data);
    QDir().mkpath(user);
    // A failed ASSERT in a lambda leaves only the lambda, not the test, which would go on with the
    // file missing.
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The counter and confirmation templates are databases (the zone's counters are set up in
    // the copies, from the numbers its confirmations' file holds).
    auto make_template = [&](const QString& name) {
        // The other templates are only copied, so any bytes will do for them.
        if (name.startsWith("numerotation_") || name == "cdekstr_zone.mdb")
            kv::data::create_database(user + name, *kv::data::registry().database(name)).close();
        else
            write(user + name, "template");
    };
    // The template of numerotation_dev is held back, so that exactly one copy fails.
    for (const auto& f : p::zone_files("MAR"))
        if (f.templateName != "numerotation_dev_zone.mdb") make_template(f.templateName);
    write(data + "numerotation_btr_MAR.mdb", "existing");  // already there: kept

    p::ZoneCopy c = p::copy_zone_files(data, user, "MAR");
    EXPECT_EQ(c.failed, QStringList{"numerotation_dev_MAR.mdb"});
    // Of the ten files, one was already there and one has no template, which leaves eight. One
    // failure does not stop the others from being copied.
    EXPECT_EQ(c.copied.size(), 8);
    // The failure list gives the file that could not be made; the report names the template to
    // supply.
    EXPECT_TRUE(p::zone_report(c).contains("numerotation_dev_zone.mdb"));
    QFile kept(data + "numerotation_btr_MAR.mdb");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("existing"));
    EXPECT_EQ(p::missing_zone_files(data, "MAR"), QStringList{"numerotation_dev_MAR.mdb"});

    make_template("numerotation_dev_zone.mdb");  // the template comes later
    // A second run is how an incomplete zone is finished: it copies only what is still missing,
    // and the files from the first run are not copied again.
    c = p::copy_zone_files(data, user, "MAR");
    EXPECT_EQ(c.copied, QStringList{"numerotation_dev_MAR.mdb"});
    EXPECT_TRUE(c.failed.isEmpty());
    EXPECT_TRUE(p::missing_zone_files(data, "MAR").isEmpty());
}

// A zone with a band gets counters that start at its band's lower bound, for each kind; the
// years of the templates are kept; the reservations start at their eight-digit band.
TEST(ParamZone, TheCountersOfANewZoneStartAtItsBand) {
    t::Installation inst;
    // The templates used here are those that the installation itself provides. The code is given
    // in lower case and the files are named with "KOD".
    const p::ZoneCopy c = p::copy_zone_files(inst.data(), inst.users() + "admin/", "kod");
    EXPECT_TRUE(c.failed.isEmpty()) << c.details.join('|').toStdString();
    const QString year = QString::number(QDate::currentDate().year());
    // Joins every number of one kind into a single string, so one comparison checks both the
    // values and the number of rows. The inner select puts the rows in order before they are
    // joined.
    const auto counter = [&](const QString& file, const QString& kind) {
        return inst.open(file)
            .scalar("select group_concat(doc_num) from (select doc_num from strnumero where doc_typ = ? "
                    "order by rowid)",
                    {kind})
            .toString();
    };
    // Two rows for each kind, both at the lower bound of the band.
    EXPECT_EQ(counter("numerotation_fac_KOD.mdb", "FAC"), "110000,110000");
    EXPECT_EQ(counter("numerotation_cdp_KOD.mdb", "CDP"), "110000,110000");
    EXPECT_EQ(counter("numerotation_frs_KOD.mdb", "FRS"), "160000,160000");
    // The numbers of the reservations have eight digits, those of the other kinds six.
    EXPECT_EQ(counter("numerotation_res_KOD.mdb", "RES"), "11000000,11000000");
    EXPECT_EQ(inst.open("numerotation_fac_KOD.mdb").scalar("select min(doc_aa) from strnumero").toString(), year);
    // The company's own counters are not touched.
    EXPECT_EQ(counter("numerotation_fac.mdb", "FAC"), "000000,000000");

    // A template of an older year: the zone gets the rows of this year and the next, at its band.
    t::Installation older;
    const QString templ = older.users() + "admin/numerotation_liv_zone.mdb";
    // There is no where clause: both rows of the template become rows of 2019.
    kv::db::Database::open(templ).execute("update strnumero set doc_aa = '2019'");
    EXPECT_TRUE(p::copy_zone_files(older.data(), older.users() + "admin/", "PEV").failed.isEmpty());
    // Four rows are expected. The two of 2019 are kept from the template and the rows of this year
    // and the next are added after them, all four at 210000.
    EXPECT_EQ(older.open("numerotation_liv_PEV.mdb")
                  .scalar("select group_concat(doc_aa || '/' || doc_num) from (select * from strnumero order by rowid)")
                  .toString(),
              "2019/210000,2019/210000," + year + "/210000," + QString::number(year.toInt() + 1) + "/210000");
}

TEST(ParamKinds, MenuCodesOpenTheirList) {
    struct Case {
        const char* menu;
        const char* letter;
        const char* caption;
    };
    // ANC and FAB share the letter W but have different captions, so a list is identified by its
    // menu code and not by its letter. PAN1 is a known menu code whose letter is empty, which
    // differs from an unknown code, for which the result is null.
    const Case cases[] = {{"DEP", "D", "les dépôts clients"}, {"DEL", "K", "les dépôts suivi de lots"},
                          {"CHG", "H", "les chirurgiens"},   {"ANC", "W", "les familles ancillaires"},
                          {"FAB", "W", "les fabricants"},    {"STE", "T", "les types de Stérilisation"},
                          {"PAN1", "", "les codes PAN"}};
    for (const Case& c : cases) {
        const p::ListKind* k = p::kind_for(QString::fromLatin1(c.menu));
        ASSERT_NE(k, nullptr) << c.menu;
        EXPECT_EQ(k->letter, QString::fromLatin1(c.letter));
        EXPECT_EQ(k->caption, QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(p::kind_for("XYZ"), nullptr);
}

}  // namespace

#include "reference/QV_param.h"

namespace {

TEST(ParamDemo, FillsTheListsThroughTheRulesAndTheZoneDatabases) {
    t::Installation inst;
    kv::reference::fill_demo_param(inst.paths());
    kv::reference::fill_demo_param(inst.paths());  // again: nothing doubled
    kv::db::Database db = inst.open(QStringLiteral("mondrel.mdb"));
    // The main depot "001" takes the deliveries: a depot of list D, not a lot-tracking one.
    EXPECT_EQ(db.scalar("select count(*) from strparam where cod_par = 'D' and num_par = '001'").toInt(), 1);
    // Joins the two lists on their codes: 0 means that no code of the demo stands in both D and K,
    // as save_code requires.
    EXPECT_EQ(db.scalar("select count(*) from strparam d join strparam k on d.num_par = k.num_par "
                        "where d.cod_par = 'D' and k.cod_par = 'K'").toInt(), 0);
    // A surgeon names his representative by its three-digit code.
    EXPECT_EQ(db.scalar("select fam_dep from strparam where cod_par = 'H' and num_par = 'C01'").toString(), "001");
    // The demo also creates the files of the zone KOD, not only its row in the table.
    EXPECT_TRUE(QFile::exists(inst.data() + "numerotation_fac_KOD.mdb"));
}

}  // namespace

namespace {

// A new code takes the form of its list: a client depot names where units stand (digits, as
// "001" and "002" of the main and returned stock); the other lists take letters and digits,
// blanks where they keep codes as typed; no list takes a sign, a dot, a slash, a symbol or an
// invisible character. The refusal names the box and the entry stays open; nothing is written.
TEST_F(ParamRules, ANewCodeTakesTheFormOfItsList) {
    // These strings are built from QChar because a U+0000 in a C string would end it; the cases
    // below hold QString codes for the same reason.
    const QString rlo = QString(QChar(0x202E)), nul = QString(QChar(0)), emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString depotForm = QStringLiteral("« Code » : le code doit comporter 3 chiffres, sans autre caractère");
    const QString listForm =
        QStringLiteral("« Code » : le code doit comporter de 1 à 3 lettres ou chiffres, sans autre caractère");
    struct Case {
        const char* list;
        QString code, label;
        QString message;  // empty: written
    };
    // The cases share one table, so order matters: 108 is refused twice for its label and then
    // written, which also shows that the refusals left no row behind. A depot code is not trimmed:
    // " 12" fails the form. An accented letter counts as a letter, as in "Ré1". List C accepts a
    // blank inside a code, as in "A 1", but not a code made only of blanks. The codes 000, 001 and
    // 002 have the right form and are still refused, with a message of their own.
    const Case cases[] = {
        {"D", "NaN", "Dépôt", depotForm},
        {"D", "-0", "Dépôt", depotForm},
        {"D", "../", "Dépôt", depotForm},
        {"D", "1e3", "Dépôt", depotForm},
        {"D", " 12", "Dépôt", depotForm},
        {"D", "12" + rlo, "Dépôt", "« Code » : le caractère invisible U+202E n'est pas accepté."},
        {"D", "1" + nul, "Dépôt", "« Code » : le caractère invisible U+0000 n'est pas accepté."},
        {"D", "108", "Dépôt Nord" + rlo, "« Nom » : le caractère invisible U+202E n'est pas accepté."},
        {"D", "108", "Depot " + emoji, "« Nom » : le symbole « " + emoji + " » (U+1F600) n'est pas accepté : les libellés et "
                                       "les codes s'écrivent en lettres, chiffres et signes de ponctuation."},
        {"Z", "ZZ1", "Zone " + emoji, "« Nom » : le symbole « " + emoji + " » (U+1F600) n'est pas accepté : les libellés et "
                                      "les codes s'écrivent en lettres, chiffres et signes de ponctuation."},
        {"D", "108", "Dépôt Nord", {}},
        {"D", "7", "Dépôt sept", depotForm},  // "7" and "007" would be two depots
        {"D", "07", "Dépôt sept", depotForm},
        {"D", "007", "Dépôt sept", {}},
        {"D", "000", "Sans dépôt", p::company_depot_message(QStringLiteral("000"))},
        {"D", "001", "Stock", p::company_depot_message(QStringLiteral("001"))},
        {"D", "002", "Retours", p::company_depot_message(QStringLiteral("002"))},
        {"D", "109", "Dépôt n° 2 – 50 €", {}},
        {"K", "L-B", "Lots", listForm},
        {"K", "LB2", "Lots", {}},
        {"R", emoji, "Représentant", listForm},
        {"R", "R.1", "Représentant", listForm},
        {"R", "Ré1", "Représentant", {}},
        {"C", "A 1", "Famille", {}},
        {"C", "   ", "Famille", listForm},
        {"J", "T/T", "Titane", QStringLiteral("« Code » : le code doit comporter 3 lettres ou chiffres, sans autre caractère")},
        {"T", "-", "Vapeur", QStringLiteral("« Code » : le code doit comporter 1 lettre ou chiffre, sans autre caractère")},
        {"Z", "Ly" + rlo, "Lyon", p::kZoneCodeRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " '" + c.code.toStdString() + "'");
        const int before = db_.scalar(QStringLiteral("select count(*) from strparam")).toInt();
        const p::SaveResult r = p::save_code(db_, {QString::fromUtf8(c.list), c.code, c.label, {}, {}, {}}, true);
        EXPECT_EQ(r.message, c.message);
        // An empty message means success here. Every refusal in this table keeps the entry open so
        // that it can be corrected.
        EXPECT_EQ(r.status, c.message.isEmpty() ? p::Status::Written : p::Status::KeepOpen);
        // labelRefused must be true exactly when the message names the label's box, and false for
        // a refused code or a success.
        EXPECT_EQ(r.labelRefused, c.message.startsWith(QStringLiteral("« Nom »")));
        EXPECT_EQ(db_.scalar(QStringLiteral("select count(*) from strparam")).toInt(), before + (c.message.isEmpty() ? 1 : 0));
    }
    // A code stored before the rule is still found and changed as it is.
    add(QStringLiteral("D"), QStringLiteral("A-1"));
    const p::SaveResult changed =
        p::save_code(db_, {QStringLiteral("D"), QStringLiteral("A-1"), QStringLiteral("Ancien"), {}, {}, {}}, false);
    EXPECT_EQ(changed.status, p::Status::Written) << changed.message.toStdString();
}

}  // namespace

namespace {

// Every label of a card goes through the one check of typed texts: an emoji is refused in the
// labels of the accounts and the LPP codes as in those of the lists; accents, "°", "–" and "€"
// are letters and signs of the labels.
TEST(LabelCheck, APictographIsRefusedInEveryLabel) {
    // The emoji U+1F600 takes two UTF-16 units and the sun U+2600 only one, so a check that looked
    // at just one of these sizes would let the other through.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"), sun = QString(QChar(0x2600));
    // The name of the box is given by the caller and comes back at the head of the message, so the
    // same check serves the accounts and the LPP labels.
    for (const QString& box : {QStringLiteral("Intitulé du Compte"), QStringLiteral("Libellé")}) {
        for (const QString& label : {"Compte " + emoji, "LPP " + emoji, "Soleil " + sun})
            EXPECT_TRUE(kv::reference::text_refusal(box, label).startsWith("« " + box + " » : le symbole « "))
                << label.toStdString();
        // The other side of the rule: signs beyond ASCII that belong in a label give an empty
        // refusal, which means accepted.
        EXPECT_TRUE(kv::reference::text_refusal(box, QStringLiteral("Prothèse n° 2 – 50 €")).isEmpty());
    }
}

}  // namespace
