// The client file's plain functions: code mask, next code, write paths and selection query.
#include "tests/master/clients_fixture.h"

#include "master/cltges_records.h"

namespace kv::test::clients {
namespace {

using master::ClientCriteria;

// Padding applies to whole numbers shorter than six digits: "12" becomes "000012". Seven digits
// are not cut, and a letter or a leading space (" 12") leaves the text as it is.
TEST(ClientCode, MaskGivesSixDigitsToWholeNumbersOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"12", "000012"}, {"000012", "000012"}, {"1234567", "1234567"}, {"ABC", "ABC"},
        {"12A", "12A"},   {"", ""},             {" 12", " 12"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(master::mask_code(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

class Records : public ClientsFixture {};

// Codes are compared as text, where "C00001" comes after "000005". For QX that last code is not a
// number and the proposal fails with error 13. For ZK the same table gives "000006", and a table
// holding nothing but "C00001" gives "000000", not the "000001" of an empty one.
TEST_F(Records, NextCodeFollowsTheLastCodeInTextOrder) {
    struct Case {
        QStringList codes;
        const char* company;
        const char* proposed;  // nullptr: refused
    };
    const Case cases[] = {
        {{}, "QX", "000001"},
        {{"000041", "000001"}, "QX", "000042"},
        {{"000005", "C00001"}, "ZK", "000006"},
        {{"C00001"}, "ZK", "000000"},
        {{"000005", "C00001"}, "QX", nullptr},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty table. The codes go in as listed, so "000041" before
        // "000001" shows that the order of insertion does not count.
        db.execute(QStringLiteral("delete from strclient"));
        for (const QString& code : c.codes) client(code, QStringLiteral("X"));
        if (c.proposed) {
            EXPECT_EQ(master::propose_client_code(db, QString::fromLatin1(c.company)), QString::fromLatin1(c.proposed));
        } else {
            // A plain EXPECT_THROW would not give access to the error number, hence the try block;
            // the failure inside it is reached when nothing is thrown.
            try {
                master::propose_client_code(db, QString::fromLatin1(c.company));
                ADD_FAILURE() << "a code that is not a number was accepted";
            } catch (const kv::db::DbError& e) {
                EXPECT_EQ(e.number(), 13);
            }
        }
    }
}

// Code "7" is stored masked as "000007", and the account clt_cpt takes the same value as none was
// given. The name's apostrophe must come back unchanged.
TEST_F(Records, WritesEveryFieldAndRefusesATakenCode) {
    client(QStringLiteral("7"), QStringLiteral("CLINIQUE O'NEIL"));
    EXPECT_EQ(field("000007", "clt_cpt"), QStringLiteral("000007"));
    EXPECT_EQ(field("000007", "clt_nom"), QStringLiteral("CLINIQUE O'NEIL"));
    // clt_l4 was not supplied: it must be stored as an empty text, not as null. field() could not
    // tell the two apart.
    EXPECT_TRUE(db.scalar(QStringLiteral("select clt_l4 from strclient")).isValid());
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from strclient where clt_l4 is null")).toInt(), 0);
    EXPECT_THROW(client(QStringLiteral("000007"), QStringLiteral("AUTRE")), kv::db::DbError);
    // The soft delete keeps the row and its name: it marks clt_resp and turns clt_fac to "N". The
    // row must still be there for delete_client() below to count 1.
    EXPECT_EQ(master::soft_delete_client(db, QStringLiteral("000007")), 1);
    EXPECT_EQ(field("000007", "clt_resp"), QStringLiteral("FICHE SUPPRIMEE"));
    EXPECT_EQ(field("000007", "clt_fac"), QStringLiteral("N"));
    EXPECT_EQ(field("000007", "clt_nom"), QStringLiteral("CLINIQUE O'NEIL"));
    EXPECT_EQ(master::delete_client(db, QStringLiteral("000007")), 1);
    EXPECT_FALSE(master::client_exists(db, QStringLiteral("000007")));
}

TEST_F(Records, SelectionRule) {
    client("000001", "DUPONT CLINIQUE", "KOD", "101", {{"clt_fam", "001"}});
    client("000002", "CLINIQUE DUPRE", "PEV");
    client("000012", "dup% SANTE", "KOD");
    client("A00001", "ALPHA", "KOD");
    client("000020", "L'ESPERANCE", "PEV");
    struct Case {
        const char* label;
        ClientCriteria c;
        QStringList expected;  // in the query's order
    };
    // Builds criteria that restrict nothing but the code range, then lets f change the fields a
    // case is about. In a list entry the code is the part before " # ", and 999999 or 999 stands
    // for all.
    auto crit = [](auto f) {
        ClientCriteria c;
        c.codeFromList = c.codeToList = QStringLiteral("999999 # Tous les clients");
        c.family = c.depot = c.representative = c.discount = c.zone = QStringLiteral("999 # Toutes");
        c.zoneProfile = QStringLiteral("X");
        c.byCode = true;
        f(c);
        return c;
    };
    // The default range runs from 000000 to 999999 in text order, so "A00001" falls outside it,
    // even when its zone KOD is asked for; company ZK lists it. A typed "2" is masked to 000002
    // and beats the list's 000020. A leading % means "contains", a later one is a plain character.
    // By name, case is ignored and "dup%" comes before "DUPONT".
    const Case cases[] = {
        {"nothing chosen: codes 000000 to 999999", crit([](auto&) {}), {"000001", "000002", "000012", "000020"}},
        {"ZK: every client", crit([](auto& c) { c.companyCode = "ZK"; }), {"000001", "000002", "000012", "000020", "A00001"}},
        {"typed lowest code is masked", crit([](auto& c) { c.codeFromBox = "12"; }), {"000012", "000020"}},
        {"typed box wins over the list", crit([](auto& c) { c.codeFromBox = "2"; c.codeFromList = "000020 # X"; }), {"000002", "000012", "000020"}},
        {"chosen highest code is included", crit([](auto& c) { c.codeToList = "000002 # CLINIQUE DUPRE - "; }), {"000001", "000002"}},
        {"lowest above highest", crit([](auto& c) { c.codeFromBox = "20"; c.codeToBox = "2"; }), {}},
        {"name begins, any case", crit([](auto& c) { c.name = "dup"; }), {"000001", "000012"}},
        {"name contains", crit([](auto& c) { c.name = "%dup"; }), {"000001", "000002", "000012"}},
        {"% alone", crit([](auto& c) { c.name = "%"; }), {"000001", "000002", "000012", "000020"}},
        {"% later is a character", crit([](auto& c) { c.name = "dup%"; }), {"000012"}},
        {"apostrophe", crit([](auto& c) { c.name = "%'ESP"; }), {"000020"}},
        {"family code part", crit([](auto& c) { c.family = "001 # CLINIQUES"; }), {"000001"}},
        {"zone list", crit([](auto& c) { c.zone = "PEV # ZONE PEV"; }), {"000002", "000020"}},
        {"restricted profile ignores the list", crit([](auto& c) { c.zoneProfile = "KOD"; c.zone = "PEV # ZONE PEV"; }), {"000001", "000012"}},
        {"by name", crit([](auto& c) { c.byCode = false; }), {"000002", "000012", "000001", "000020"}},
    };
    for (const Case& k : cases) {
        const master::ClientQuery q = master::build_client_selection(k.c);
        QStringList got;
        // The text and its parameters come from the same query object and must be passed together.
        // The codes are gathered in reading order, so a wrong sort fails as well as a wrong
        // selection.
        for (db::Recordset rs = db.openRecordset(q.ordered(), q.params); !rs.eof(); rs.moveNext())
            got << rs.text("clt_cod");
        EXPECT_EQ(got, k.expected) << k.label;
    }
}

}  // namespace
}  // namespace kv::test::clients
