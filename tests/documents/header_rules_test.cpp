// The header rules of the client documents without their window: defaults, client loading,
// client look-ups within a zone, checks, payment terms, the cumulated HT.
#include "documents/facges_header_rules.h"
#include "master/cltges_records.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

namespace kv::documents {
namespace {

// Runs the header rules on plain values first, then on a database. init_header fills a
// HeaderValues with defaults, load_client lays a client record over it, and check_header and
// footer_amounts judge or read such values. Table-driven tests name the current case through
// SCOPED_TRACE, so a failure shows which row broke. The HeaderRulesDb tests write payment modes or
// clients first and then query them, with an empty zone meaning no restriction. Message texts,
// dates and formatted amounts are compared exactly.
TEST(HeaderDefaults, CarrierCurrencyAndConversionPerCompanyAndKind) {
    // carrierBefore is placed in txttrs before init_header runs, to show whether the company
    // imposes a carrier. QX replaces ABC by "FP " on LIV and BTR and by NOS on DEV, while ZK keeps
    // ABC and JX keeps an empty carrier.
    struct Case {
        const char* company;
        const char* kind;
        const char* carrierBefore;
        const char* carrier;
        const char* currency;
        double conversion;
    } cases[] = {
        {"QX", "LIV", "ABC", "FP ", "EUR", 655957}, {"QX", "BTR", "ABC", "FP ", "EUR", 655957},
        {"QX", "DEV", "ABC", "NOS", "EUR", 655957}, {"QX", "FAC", "", "NOS", "EUR", 655957},
        {"CH", "LIV", "ABC", "TNT", "CHF", 6777},   {"CH", "DEV", "", "TNT", "CHF", 6777},
        {"ZK", "LIV", "ABC", "ABC", "EUR", 655957}, {"JX", "FAC", "", "", "EUR", 655957},
    };
    for (const Case& c : cases) {
        HeaderValues v;
        v.txttrs = QString::fromLatin1(c.carrierBefore);
        init_header(v, QString::fromLatin1(c.kind), QString::fromLatin1(c.company), false);
        SCOPED_TRACE(std::string(c.company) + " " + c.kind);
        EXPECT_EQ(v.txttrs, QString::fromLatin1(c.carrier));
        EXPECT_EQ(v.txtsai, QString::fromLatin1(c.currency));
        EXPECT_EQ(v.Txteur, c.conversion);
        EXPECT_EQ(v.Txtrglt, "01");
        EXPECT_EQ(v.txtexp, "N");
        EXPECT_EQ(v.txtchr, "000");
        EXPECT_EQ(v.Txtrep, "000");
        EXPECT_EQ(v.Txttar, "1");
        EXPECT_EQ(v.Txtrem, "0");
        EXPECT_EQ(v.mskcdat, "__/__/____");
        EXPECT_EQ(v.mskldat, "__/__/____");
        EXPECT_EQ(v.Txtesc, "0");
        EXPECT_EQ(v.Txtport, "0");
    }
}

// With the last argument true, the reference, order date, carriage and conversion already held
// survive: Txteur stays 1 instead of becoming 655957. The client name is still emptied and the
// payment mode still returns to 01, so those have to be filled again after the call.
TEST(HeaderDefaults, AReloadKeepsTheStoredReferenceDatesAndAmounts) {
    HeaderValues v;
    v.Txtfrn = "REF-9";
    v.mskcdat = "02/03/2025";
    v.Txtport = "12,50";
    v.txtsai = "EUR";
    v.Txteur = 1;
    v.txtnom = "ANCIEN";
    init_header(v, "FAC", "QX", true);
    EXPECT_EQ(v.Txtfrn, "REF-9");
    EXPECT_EQ(v.mskcdat, "02/03/2025");
    EXPECT_EQ(v.Txtport, "12,50");
    EXPECT_EQ(v.Txteur, 1);
    EXPECT_EQ(v.txtnom, "");
    EXPECT_EQ(v.Txtrglt, "01");
}

TEST(HeaderRules, ArchivesCannotBeCreated) {
    for (const char* k : {"DEV", "BTR", "CDE", "LIV", "FAC"}) EXPECT_TRUE(kind_can_be_created(k));
    // An empty kind and AVO are refused as well as the three archive kinds.
    for (const char* k : {"FAH", "LIH", "BTH", "", "AVO"}) EXPECT_FALSE(kind_can_be_created(k));
}

TEST(HeaderRules, TaxTerritoryKeepsOnlyNationalAndOutside) {
    EXPECT_EQ(document_tax_territory("M"), "N");
    EXPECT_EQ(document_tax_territory("I"), "O");
    EXPECT_EQ(document_tax_territory("N"), "N");
    EXPECT_EQ(document_tax_territory("O"), "O");
}

TEST(HeaderRules, PickListCodesAndPositioning) {
    EXPECT_EQ(entry_code("001 # PRINCIPAL"), "001");
    EXPECT_EQ(entry_code("999999 # Choisir un client"), "999999");
    // Without the " # " separator the whole text is taken as the code.
    EXPECT_EQ(entry_code("sans diese"), "sans diese");
    const QStringList reps{"000 # AUCUN", "012 # DUPONT", "013 # MARTIN"};
    EXPECT_EQ(position_on_code(reps, "013"), 2);
    // An unknown code falls back to row 0, here "000 # AUCUN". An empty list gives 0 too, so the
    // result does not prove that such a row exists.
    EXPECT_EQ(position_on_code(reps, "099"), 0);
    EXPECT_EQ(position_on_code({}, "013"), 0);
    // The carrier list compares one more character: "FP " finds "FP", "NOS" finds "NOS".
    const QStringList carriers{"CO # COLISSIMO", "FP # FEDERAL", "NOS # NOS SOINS"};
    EXPECT_EQ(position_on_code(carriers, "FP ", true), 1);
    EXPECT_EQ(position_on_code(carriers, "NOS", true), 2);
    EXPECT_EQ(position_on_code(carriers, "XX ", true), 0);
}

// Digits are filled with zeros up to six places; a code containing letters is left as typed.
TEST(HeaderRules, ClientCodesArePaddedWhenNumeric) {
    EXPECT_EQ(pad_client_code("123"), "000123");
    EXPECT_EQ(pad_client_code("000123"), "000123");
    EXPECT_EQ(pad_client_code("AB12"), "AB12");
}

// The profile X stands for no restriction. The empty result means "no limit", which is how the
// client searches below take an empty zone.
TEST(HeaderRules, ZoneLimitOnlyForARestrictedProfileWorkingByZone) {
    EXPECT_EQ(client_zone_limit("KOD", "O"), "KOD");
    EXPECT_EQ(client_zone_limit("X", "O"), "");
    EXPECT_EQ(client_zone_limit("KOD", "N"), "");
}

// Builds a client record from the named fields alone. A QVariant() gives a field that is present
// but null, unlike a field left out of the list.
ClientRecord rec(std::initializer_list<std::pair<const char*, QVariant>> fields) {
    ClientRecord r;
    for (const auto& [k, v] : fields) r.insert(QString::fromLatin1(k), v);
    return r;
}

// init_header is not called between the two loads, so load_client itself has to reset each field
// the second client leaves null. Otherwise the VAT number, memo or address of the first client
// would be printed on the second one's document.
TEST(ClientLoading, ASecondClientClearsWhatTheFirstFilled) {
    HeaderValues v;
    init_header(v, "DEV", "QX", false);
    load_client(v, rec({{"clt_cod", "000001"}, {"clt_nom", "CLINIQUE A"}, {"clt_l1", "1 RUE A"},
                        {"clt_l5", "LYON"}, {"clt_rep", "012"}, {"clt_exp", "I"},
                        {"clt_rgt", "03"}, {"clt_nic", "FR123"}, {"clt_memo", "appeler"},
                        {"clt_dep", "101"}, {"clt_zone", "KOD"}, {"clt_fam", "002"}}),
                "DEV", "SOCIETE TEST", "QX");
    EXPECT_EQ(v.txtexp, "O");
    EXPECT_EQ(v.Txtnic, "FR123");
    // The second client has no address line 1, no VAT number, no memo, no payment mode.
    load_client(v, rec({{"clt_cod", "000002"}, {"clt_nom", "HOPITAL B"}, {"clt_l1", QVariant()},
                        {"clt_l5", "NICE"}, {"clt_rep", QVariant()}, {"clt_exp", "M"},
                        {"clt_rgt", QVariant()}, {"clt_nic", QVariant()},
                        {"clt_memo", QVariant()}, {"clt_dep", "102"}, {"clt_zone", "PEV"},
                        {"clt_fam", QVariant()}}),
                "DEV", "SOCIETE TEST", "QX");
    EXPECT_EQ(v.txtcde, "000002");
    EXPECT_EQ(v.txtnom, "HOPITAL B");
    EXPECT_EQ(v.txtnom_fac, "HOPITAL B");
    EXPECT_EQ(v.txtl1, "");
    EXPECT_EQ(v.txtl5, "NICE");
    // Null codes fall back to a default code, not to an empty text: representative 000, payment
    // mode 01, family 000.
    EXPECT_EQ(v.Txtrep, "000");
    EXPECT_EQ(v.txtexp, "N");
    EXPECT_EQ(v.Txtrglt, "01");
    EXPECT_EQ(v.Txtnic, "");
    EXPECT_EQ(v.txtmemoc, "");
    EXPECT_EQ(v.txtdep, "102");
    EXPECT_EQ(v.txtfam_clt, "000");
    EXPECT_EQ(v.x_clt_zone_arrivee, "PEV");
}

TEST(ClientLoading, AddressBlockAndPrintedNamePerKind) {
    const ClientRecord c = rec({{"clt_cod", "005102"}, {"clt_nom", "GROUPE"},
                                {"clt_l1", "SIEGE"}, {"clt_l5", "PARIS"},
                                {"clt_fac1", "GROUPE FACTURATION"}, {"clt_fac2", "BP 12"},
                                {"clt_fac5", "LILLE"}, {"clt_liv1", "ENTREPOT"},
                                {"clt_liv5", "ROUEN"}});
    struct Case {
        const char* kind;
        const char* company;
        const char* name;
        const char* l1;
        const char* l2;
        const char* l5;
    } cases[] = {
        {"FAC", "SOCIETE TEST", "GROUPE FACTURATION", "", "BP 12", "LILLE"},
        {"FAC", "TAMBRIX", "GROUPE", "GROUPE FACTURATION", "BP 12", "LILLE"},
        {"LIV", "SOCIETE TEST", "GROUPE", "ENTREPOT", "", "ROUEN"},
        {"BTR", "SOCIETE TEST", "GROUPE", "ENTREPOT", "", "ROUEN"},
        {"DEV", "SOCIETE TEST", "GROUPE", "SIEGE", "", "PARIS"},
        {"CDE", "SOCIETE TEST", "GROUPE", "SIEGE", "", "PARIS"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.kind) + " " + k.company);
        // Fresh values for each case, so that no line left by the previous kind can hide a missing
        // one.
        HeaderValues v;
        init_header(v, k.kind, "QX", false);
        load_client(v, c, k.kind, k.company, "QX");
        EXPECT_EQ(v.txtnom_fac, QString::fromUtf8(k.name));
        EXPECT_EQ(v.txtl1, QString::fromUtf8(k.l1));
        EXPECT_EQ(v.txtl2, QString::fromUtf8(k.l2));
        EXPECT_EQ(v.txtl5, QString::fromUtf8(k.l5));
    }
    // A client whose billing lines are all empty keeps its own address on an invoice.
    HeaderValues v;
    load_client(v, rec({{"clt_cod", "000009"}, {"clt_nom", "X"}, {"clt_l1", "ICI"},
                        {"clt_fac1", ""}, {"clt_fac2", QVariant()}}),
                "FAC", "SOCIETE TEST", "QX");
    // An empty text and a null both count as an empty billing line.
    EXPECT_EQ(v.txtl1, "ICI");
}

TEST(ClientLoading, Refusals) {
    EXPECT_EQ(check_client(rec({{"clt_fac", "N"}}), "FAC", ""), ClientRefusal::NotBillable);
    // The last argument is the exit depot. A client of that same depot is refused on a transfer
    // note, while the delivery note below accepts the identical pair.
    EXPECT_EQ(check_client(rec({{"clt_fac", "O"}, {"clt_dep", "101"}}), "BTR", "101"),
              ClientRefusal::SameDepot);
    EXPECT_EQ(check_client(rec({{"clt_fac", "O"}, {"clt_dep", "101"}}), "LIV", "101"),
              ClientRefusal::None);
    // A deleted client is recognised by the text in clt_resp; the row itself still exists.
    EXPECT_EQ(check_client(rec({{"clt_fac", "O"}, {"clt_resp", "FICHE SUPPRIMEE"}}), "FAC", ""),
              ClientRefusal::Deleted);
    EXPECT_EQ(client_refusal_text(ClientRefusal::Deleted), "Impossible cette fiche est supprimée");
    EXPECT_EQ(client_refusal_text(ClientRefusal::SameDepot), "dépots identiques !! impossible");
}

TEST(HeaderChecks, RefusalsInTheirOrder) {
    auto values = [](const char* client, const char* date) {
        HeaderValues v;
        v.txtcde = QString::fromLatin1(client);
        v.Mskfdat = QString::fromLatin1(date);
        return v;
    };
    // The client is checked first, then the depot, then the date, and the first refusal ends the
    // check. The first row has no client, depot, date or right, yet reports the client alone; the
    // third lacks both depot and date and reports the depot. Depots 999 and QUA need the right
    // "O". An abandoned header carries a second message, a depot refusal does not.
    struct Case {
        const char* client;
        const char* date;
        const char* kind;
        const char* depot;
        const char* right;
        CheckOutcome outcome;
        QStringList messages;
    } cases[] = {
        {"999999", "__/__/____", "BTR", "", "N", CheckOutcome::Abandoned,
         {"N° Client obligatoire", "Opération abandonnée"}},
        {"", "01/02/2025", "FAC", "", "O", CheckOutcome::Abandoned,
         {"N° Client obligatoire", "Opération abandonnée"}},
        {"000001", "__/__/____", "BTR", "", "O", CheckOutcome::RefusedOnDepot,
         {"Dépot non sélectionné"}},
        {"000001", "01/02/2025", "LIV", "999", "N", CheckOutcome::RefusedOnDepot,
         {"Vous n'avez pas d'habilitation sur ce dépôt"}},
        {"000001", "01/02/2025", "BTR", "QUA # QUARANTAINE", "N", CheckOutcome::RefusedOnDepot,
         {"Vous n'avez pas d'habilitation sur ce dépôt"}},
        {"000001", "01/02/2025", "BTR", "999", "O", CheckOutcome::Accepted, {}},
        {"000001", "__/__/____", "FAC", "", "O", CheckOutcome::Abandoned,
         {"date obligatoire", "Opération abandonnée"}},
        {"000001", "01/02/____", "FAC", "", "O", CheckOutcome::Accepted, {}},
        {"000001", "01/02/2025", "FAC", "", "O", CheckOutcome::Accepted, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.client) + " " + c.date + " " + c.kind + " " + c.depot);
        const HeaderCheckResult r = check_header(values(c.client, c.date), c.kind,
                                           QString::fromLatin1(c.depot), c.right);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.messages, c.messages);
    }
}

// An empty field reads as 0, blanks between thousands are dropped, and both comma and point are
// taken as the decimal sign. Text that is not a number gives no result at all, and the error names
// the field concerned.
TEST(HeaderRules, FooterAmountsReadWithTheDecimalComma) {
    HeaderValues v;
    v.Txtrem = "2,5";
    v.Txtesc = "";
    v.Txtacpt = "1 000,00";
    v.Txtport = "12.5";
    v.Txtexo = "0";
    QString error;
    const auto a = footer_amounts(v, &error);
    // ASSERT stops the test here, since the lines below dereference the result.
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->rem, 2.5);
    EXPECT_DOUBLE_EQ(a->esc, 0);
    EXPECT_DOUBLE_EQ(a->acpt, 1000);
    EXPECT_DOUBLE_EQ(a->port, 12.5);
    v.Txtport = "12,5€";
    EXPECT_FALSE(footer_amounts(v, &error));
    EXPECT_TRUE(error.contains("Frais de Port"));
}

TEST(HeaderRules, CumulHtShowsABlankBetweenThousands) {
    EXPECT_EQ(format_cumul(0), "0,00");
    EXPECT_EQ(format_cumul(1234.5), "1 234,50");
    EXPECT_EQ(format_cumul(1234567.891), "1 234 567,89");
    // Rounding to two decimals comes before the grouping: -999.999 becomes -1000.00 and so gains a
    // thousands blank.
    EXPECT_EQ(format_cumul(-999.999), "-1 000,00");
    EXPECT_DOUBLE_EQ(cumul_value("1 234,50"), 1234.5);
    EXPECT_EQ(document_year("20/01/2013"), "2013");
}

// Gives each test a signed-in installation and its mondrel.mdb. The tests write their own payment
// modes and clients into it before reading.
class HeaderRulesDb : public ::testing::Test {
protected:
    HeaderRulesDb() {
        inst.signIn();
        db = inst.open(QStringLiteral("mondrel.mdb"));
    }
    void mode(const char* code, const QVariant& a, const QVariant& b, const QVariant& c,
              const char* label = "MODE") {
        db.execute(QStringLiteral("insert into strparrgt (cde_rglt, lib_rglt, a, B, c) "
                                  "values (?, ?, ?, ?, ?)"),
                   {QString::fromLatin1(code), QString::fromLatin1(label), a, b, c});
    }
    // By default a client is billable and belongs to depot 000; the town is always VILLE, which
    // the list entry checked below shows.
    void client(const char* code, const char* name, const char* zone, const char* fac = "O",
                const char* depot = "000") {
        master::add_client(db, {{"clt_cod", code}, {"clt_nom", name}, {"clt_zone", zone},
                                {"clt_fac", fac}, {"clt_dep", depot}, {"clt_l5", "VILLE"}});
    }
    // Declared before db: members are destroyed in reverse order, so the database handle goes
    // before the installation it was opened from.
    test::Installation inst;
    db::Database db;
};

TEST_F(HeaderRulesDb, DueDatesOfThePaymentModes) {
    mode("10", 0, 1, 0);
    mode("11", 1, 1, 0);
    mode("12", 1, 1, 15);
    // The expected dates for this mode lie 45 days after the document date: 20/01/2013 gives
    // 06/03/2013. Mode 15 lies 10 days after, across the year end.
    mode("13", 0, 9, 0);
    // The 10th has already passed on 20/01, so the due date is 10/02.
    mode("14", 0, 0, 10);
    mode("15", 0, 8, 0);
    mode("16", QVariant(), QVariant(), QVariant(), "COMPTANT");
    mode("17", 0, 1, 30);
    // From 31/01/2023, one month on keeps day 31, and 15 more make day 46 of February; less its 28
    // days, that is 18/03. Bringing the day back to 28/02 first would give 15/03.
    mode("18", 0, 1.5, 0);
    mode("19", 0, 12, 0);
    // Ten months after 15/04/2023 is 15/02/2024, then the end of that month, the 29th in a leap
    // year.
    mode("20", 1, 10, 0);
    struct Case {
        const char* code;
        const char* date;
        const char* due;
    } cases[] = {
        {"10", "20/01/2013", "20/02/2013"}, {"11", "20/01/2013", "28/02/2013"},
        {"12", "20/01/2013", "15/03/2013"}, {"13", "20/01/2013", "06/03/2013"},
        {"14", "20/01/2013", "10/02/2013"}, {"10", "31/01/2012", "29/02/2012"},
        {"15", "25/12/2012", "04/01/2013"}, {"13", "20/12/2012", "03/02/2013"},
        {"16", "20/01/2013", "20/01/2013"},
        // A payment day beyond the due month's length falls on its last day, never 30/02.
        {"17", "31/01/2013", "28/02/2013"},
        // A half month counts from the day kept, before it is brought into February.
        {"18", "31/01/2023", "18/03/2023"},
        // Ten months or more: that many months.
        {"19", "31/01/2023", "31/01/2024"}, {"20", "15/04/2023", "29/02/2024"},
        {"99", "20/01/2013", "20/01/2013"},  // unknown mode: the document date
        {"10", "__/__/____", "__/__/____"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.date);
        EXPECT_EQ(payment_terms(db, c.code, c.date).dueDate, QString::fromLatin1(c.due));
    }
    // The due date cannot tell an unknown mode from one payable at once: mode 16, whose terms are
    // null, also returns the document date. The found flag makes the difference.
    EXPECT_FALSE(payment_terms(db, "99", "20/01/2013").found);
    EXPECT_EQ(payment_terms(db, "16", "20/01/2013").label, "COMPTANT");
    // A code that holds a quote is only a value.
    EXPECT_FALSE(payment_terms(db, "1' or '1'='1", "20/01/2013").found);
}

// The typed text is matched against the start of the name whatever its case. A leading "%" looks
// for it anywhere in the name, and a trailing blank is ignored, as in "%nord ".
TEST_F(HeaderRulesDb, ClientSearchWithinTheZone) {
    client("000001", "CLINIQUE DU PARC", "KOD");
    client("000002", "CLINIQUE SAINT LUC", "PEV");
    client("000003", "HOPITAL NORD", "KOD");
    client("000004", "CENTRE 50% SOINS", "KOD", "N");
    auto names = [](const std::vector<ClientRecord>& rows) {
        QStringList out;
        for (const auto& r : rows) out << r.value("clt_nom").toString();
        return out;
    };
    EXPECT_EQ(names(search_clients(db, "", "")).size(), 4);
    // Rows come back in name order: CENTRE, written last, is first.
    EXPECT_EQ(names(search_clients(db, "%", "KOD")),
              QStringList({"CENTRE 50% SOINS", "CLINIQUE DU PARC", "HOPITAL NORD"}));
    EXPECT_EQ(names(search_clients(db, "clin", "")),
              QStringList({"CLINIQUE DU PARC", "CLINIQUE SAINT LUC"}));
    EXPECT_EQ(names(search_clients(db, "clin", "KOD")), QStringList({"CLINIQUE DU PARC"}));
    EXPECT_EQ(names(search_clients(db, "%nord ", "")), QStringList({"HOPITAL NORD"}));
    // "%" typed after the first one is a letter of the name, not a pattern.
    EXPECT_EQ(names(search_clients(db, "%50%", "")), QStringList({"CENTRE 50% SOINS"}));
    EXPECT_EQ(names(search_clients(db, "x' or 1=1 --", "")), QStringList());
    EXPECT_TRUE(find_client(db, "000002", ""));
    // The client exists but belongs to PEV, so within KOD it is not found, just like an unknown
    // code.
    EXPECT_FALSE(find_client(db, "000002", "KOD"));
    // Client 000004 is in the zone but has clt_fac "N", so it is left out here although the search
    // above finds it.
    EXPECT_EQ(names(billable_clients(db, "KOD")),
              QStringList({"CLINIQUE DU PARC", "HOPITAL NORD"}));
    EXPECT_EQ(client_entry(*find_client(db, "000003", "")), "000003 # HOPITAL NORD # VILLE");
}

TEST_F(HeaderRulesDb, ClientsOfADepotWithinTheZone) {
    client("000001", "CLINIQUE DU PARC", "KOD", "O", "101");
    client("000002", "CLINIQUE SAINT LUC", "PEV", "O", "102");
    EXPECT_EQ(clients_of_depot(db, "101", "").size(), 1u);
    // Both conditions must hold: depot 102 has a client, but its zone is PEV.
    EXPECT_EQ(clients_of_depot(db, "102", "KOD").size(), 0u);
    EXPECT_EQ(clients_of_depot(db, "102", "").front().value("clt_zone").toString(), "PEV");
}

}  // namespace
}  // namespace kv::documents
