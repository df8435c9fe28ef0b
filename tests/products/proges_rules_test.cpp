// The unit card's rules apart from the window: status text, month checks, search numbers,
// and the writes on one unit.
#include "products/proges_card.h"
#include "products/proges_display.h"
#include "products/proges_lookups.h"
#include "products/proges_placement.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

using namespace kv::products;

namespace {

// One row of the status table. The texts are UTF-8 byte strings, so they pass through
// QString::fromUtf8 before they are compared.
struct StatusCase {
    const char* company;
    QVariantMap unit;
    const char* line1;
    const char* line2;
};

// An argument left as an invalid QVariant leaves its column out of the record, while an empty
// string puts the column in with an empty value, so the table can test both. Number and date are
// fixed, hence the repeated "N° 000123 du 12/03/2024".
QVariantMap unit(const char* state, const char* dep, const QVariant& clt = QVariant(),
                 const QVariant& nbl = QVariant(), const QVariant& fam = QVariant(),
                 const QVariant& anc = QVariant()) {
    QVariantMap u{{"tes_vte", state}, {"num_dep", dep}, {"num_vte", "000123"}, {"dat_vte", "12/03/2024"}};
    if (clt.isValid()) u.insert("clt_vte", clt);
    if (nbl.isValid()) u.insert("nbl_dep", nbl);
    if (fam.isValid()) u.insert("fam_dep", fam);
    if (anc.isValid()) u.insert("stk_anc_cod", anc);
    return u;
}

// State N branches further: with no client, absent or empty, the unit is in stock; with client
// 000042 it is a take-back when nbl_dep is AVOIR and a transfer when nbl_dep is empty; depot XXX
// makes it a return to the supplier. JV and CH rows show the family, ZJ does not, and the JX
// ancillary leaves it out. State R and an empty record give two empty lines.
TEST(ProgesStatus, DecisionTable) {
    const StatusCase cases[] = {
        {"ZJ", unit("N", "001"), "Produit stocké au dépôt : 001", ""},
        {"JV", unit("N", "001", QVariant(), QVariant(), "12"), "Produit stocké au dépôt : 001(famille: 12)", ""},
        {"ZJ", unit("N", "001", QVariant(), QVariant(), "12"), "Produit stocké au dépôt : 001", ""},
        {"ZJ", unit("N", "001", "", QVariant()), "Produit stocké au dépôt : 001", ""},
        {"ZJ", unit("N", "001", "000042", "AVOIR"), "Produit stocké au dépôt : 001",
         "Reprise au client, Avoir N° 000123 du 12/03/2024"},
        {"ZJ", unit("N", "001", "000042", ""), "Produit transféré au client 000042 Dépôt : 001",
         "Bon de Transfert N° 000123 du 12/03/2024"},
        {"ZJ", unit("N", "XXX", "000007"), "Produit retourné au fournisseur 000007 Dépôt : XXX",
         "Bon de retour N° 000123 du 12/03/2024"},
        {"ZJ", unit("L", "004", "000042"), "Produit livré au client 000042 Dépôt : 004",
         "Bon de Livraison N° 000123 du 12/03/2024"},
        {"ZJ", unit("O", "XXX", "000007"), "Produit retourné au fournisseur 000007 Dépôt : XXX",
         "Bon de retour N° 000123 du 12/03/2024"},
        {"CH", unit("O", "001", "000042", QVariant(), "03"), "Produit vendu au client 000042 Dépôt : 001(famille: 03)",
         "Facture N° 000123 du 12/03/2024"},
        {"JX", unit("A", "A01", QVariant(), QVariant(), "03", "ANC1"), "Ancillaire : ANC1 stocké au dépôt : A01", ""},
        {"ZJ", unit("A", "007", "000042", QVariant(), QVariant(), "ANC1"),
         "Ancillaire : ANC1 en dépôt chez le client 000042 Dépôt : 007", ""},
        {"CH", unit("R", "001", QVariant(), QVariant(), "03"), "", ""},
        {"CH", QVariantMap{}, "", ""},
    };
    for (const auto& c : cases) {
        const UnitStatus s = unit_status(c.unit, c.company);
        EXPECT_EQ(s.line1, QString::fromUtf8(c.line1)) << c.company << " " << c.line1;
        EXPECT_EQ(s.line2, QString::fromUtf8(c.line2)) << c.line1;
    }
}

// With the year first, stored months sort as text in date order. An untouched mask is stored as an
// empty string, not as underscores.
TEST(ProgesMonths, StoredYearFirstShownMonthFirst) {
    EXPECT_EQ(month_shown("2016/05"), "05/2016");
    EXPECT_EQ(month_to_store("05/2016"), "2016/05");
    EXPECT_EQ(month_to_store("__/____"), "");
    EXPECT_EQ(month_shown(""), "");
}

struct SterilCase {
    const char* company;
    const char* typed;
    bool ok;
    const char* box;
    const char* expiry;
};

// The expiry is five years later less one month: 06/2024 gives 05/2029, and 01/2024 steps back
// over the new year to 12/2028. With 2026 passed as the year, ZJ accepts 05/2021 but refuses
// 05/2020 and 05/2027, while CH accepts both of those.
TEST(ProgesMonths, SterilisationCheck) {
    const SterilCase cases[] = {
        {"ZJ", "06/2024", true, "06/2024", "05/2029"},
        {"ZJ", "01/2024", true, "01/2024", "12/2028"},
        {"ZJ", "6/2024", true, "06/2024", "05/2029"},
        {"ZJ", "062024", true, "06/2024", "05/2029"},
        {"ZJ", "13/2024", false, "__/____", ""},
        {"ZJ", "05/2027", false, "__/____", ""},
        {"ZJ", "05/2020", false, "__/____", ""},
        {"ZJ", "05/2021", true, "05/2021", "04/2026"},
        {"CH", "05/2027", true, "05/2027", "04/2032"},
        {"CH", "05/2020", true, "05/2020", "04/2025"},
        {"ZJ", "00/2026", true, "00/2026", ""},
        {"ZJ", "ab/cdef", false, "__/____", ""},
    };
    for (const auto& c : cases) {
        const MonthCheck r = check_sterilisation(c.typed, 2026, c.company);
        EXPECT_EQ(r.ok, c.ok) << c.company << " " << c.typed;
        EXPECT_EQ(r.text, QString::fromUtf8(c.box)) << c.typed;
        EXPECT_EQ(r.expiry, QString::fromUtf8(c.expiry)) << c.typed;
    }
}

// The second argument is the sterilisation month. An expiry before it is refused, and the text
// then offers the month derived from it: 06/2024 gives 05/2029. If either side is an empty mask
// there is nothing to compare, so even 01/2020 passes.
TEST(ProgesMonths, ExpiryCheck) {
    EXPECT_FALSE(check_expiry("05/2024", "06/2024").ok);
    EXPECT_EQ(check_expiry("05/2024", "06/2024").text, "05/2029");
    EXPECT_TRUE(check_expiry("05/2029", "06/2024").ok);
    EXPECT_EQ(check_expiry("5/2029", "06/2024").text, "05/2029");
    EXPECT_FALSE(check_expiry("13/2029", "06/2024").ok);
    EXPECT_TRUE(check_expiry("__/____", "06/2024").ok);
    EXPECT_TRUE(check_expiry("01/2020", "__/____").ok);
}

// Numbers are padded with zeros to eight digits; nine digits, a letter or an empty box give no
// number. With value_or a missing result fails as a mismatch instead of throwing.
TEST(ProgesLookups, SearchNumbers) {
    EXPECT_EQ(search_number("12345").value_or("-"), "00012345");
    EXPECT_EQ(search_number("0").value_or("-"), "00000000");
    EXPECT_FALSE(search_number("").has_value());
    EXPECT_FALSE(search_number("12A").has_value());
    EXPECT_FALSE(search_number("123456789").has_value());
    EXPECT_EQ(codification_sort_field(10), "dat_per");
    EXPECT_EQ(codification_sort_field(99), "pro_ann");
}

// Both units belong to PTH-01 but differ in state, N for 24030001 and O for 24030002, because
// deletion and placement accept or refuse a unit by its state.
class ProgesWrites : public ::testing::Test {
protected:
    void SetUp() override {
        kv::test::reset_context();
        inst = std::make_unique<kv::test::Installation>();
        db = inst->open("mondrel.mdb");
        db.execute("insert into strarticle (art_ref, art_stk) values ('PTH-01', 5)");
        db.execute("insert into strproduit (pro_ann, imm_art, ref_art, tes_vte, ino_cer, pie_art, pro_mon, fab_con, fab_cau, dat_ste, dat_per) "
                   "values ('20', '24030001', 'PTH-01', 'N', 'CERT', 3, 'EUR', 'X', '002', '2024/03', '2029/02'), "
                   "('20', '24030002', 'PTH-01', 'O', '', 0, 'EUR', 'O', '', '', '')");
    }
    // The column name goes into the SQL text because a placeholder can only stand for a value.
    // With no matching row the result is an invalid QVariant, which the deletion test relies on.
    QVariant field(const char* imm, const char* f) {
        return db.scalar(QStringLiteral("select %1 from strproduit where imm_art = ?").arg(f), {imm});
    }
    // Members are destroyed in reverse order, so db goes before the installation it was opened
    // from.
    std::unique_ptr<kv::test::Installation> inst;
    kv::db::Database db;
};

// The first save leaves the sterilisation flag unset, so both months stay as stored; the second
// sets it, and 04/2024 is written as 2024/04. The lot is stored in capitals.
TEST_F(ProgesWrites, ChangesKeepManufacturingCurrencyAndConformity) {
    UnitChanges c;
    c.deliveryNote = "BL77";
    c.purchasePrice = 812.4;
    c.lot = "lot9";
    EXPECT_EQ(save_unit_changes(db, {"20", "24030001"}, c), WriteResult::Done);
    EXPECT_EQ(field("24030001", "num_liv").toString(), "BL77");
    EXPECT_EQ(field("24030001", "lot_art").toString(), "LOT9");
    EXPECT_DOUBLE_EQ(field("24030001", "pro_pac").toDouble(), 812.4);
    EXPECT_EQ(field("24030001", "ino_cer").toString(), "CERT");
    EXPECT_EQ(field("24030001", "pie_art").toInt(), 3);
    EXPECT_EQ(field("24030001", "pro_mon").toString(), "EUR");
    EXPECT_EQ(field("24030001", "fab_con").toString(), "X");
    EXPECT_EQ(field("24030001", "dat_ste").toString(), "2024/03");  // not shown: kept
    c.sterilisation = true;
    c.sterilMonth = "04/2024";
    c.expiryMonth = "03/2029";
    save_unit_changes(db, {"20", "24030001"}, c);
    EXPECT_EQ(field("24030001", "dat_ste").toString(), "2024/04");
    EXPECT_EQ(field("24030001", "dat_per").toString(), "2029/03");
    // A unit is found by year and number together, so the right number under year 19 matches
    // nothing.
    EXPECT_EQ(save_unit_changes(db, {"19", "24030001"}, c), WriteResult::NotFound);
}

// The stock starts at 5: the refused deletion must leave it there and the accepted one must take
// it to 4. Deleting the same unit again reports NotFound.
TEST_F(ProgesWrites, DeletionLowersStockInOneStepAndRefusesSoldUnits) {
    EXPECT_EQ(delete_unit(db, {"20", "24030002"}), WriteResult::WrongState);
    EXPECT_EQ(db.scalar("select art_stk from strarticle").toInt(), 5);
    EXPECT_EQ(delete_unit(db, {"20", "24030001"}), WriteResult::Done);
    EXPECT_EQ(db.scalar("select art_stk from strarticle").toInt(), 4);
    EXPECT_FALSE(field("24030001", "imm_art").isValid());
    EXPECT_EQ(delete_unit(db, {"20", "24030001"}), WriteResult::NotFound);
}

// The state rule is the reverse of deletion: N is refused and O accepted. Unlike an empty month,
// an empty date mask is stored as it stands.
TEST_F(ProgesWrites, PlacementOnlyOnSoldUnits) {
    EXPECT_EQ(save_placement(db, {"20", "24030001"}, "P", "C", "01/01/2025"), WriteResult::WrongState);
    EXPECT_EQ(save_placement(db, {"20", "24030002"}, "M. DURAND", "CLINIQUE DU PARC", "__/__/____"),
              WriteResult::Done);
    EXPECT_EQ(field("24030002", "reg_pat").toString(), "M. DURAND");
    EXPECT_EQ(field("24030002", "reg_dat").toString(), "__/__/____");
}

}  // namespace
