// The document list: search boxes, name search, header sort, kind switch and zone bands.
#include "documents/facges_rules.h"
#include "tests/documents/facges_fixture.h"

using kv::gv;
using kv::test::FacgesFixture;
using kv::test::find;
using kv::test::focus_on;
using kv::test::type_into;

namespace {

// Covers what fills and orders the list. Expected results are whole number sequences, so each
// check tests the condition and the sort together.
class FacgesList : public FacgesFixture {
protected:
    // Number and amount rise together, while the dates do not: 000502 has the highest number and
    // the oldest date, 01/01/2025. Each client has two invoices, so a client filter leaves a pair
    // whose order can be checked.
    void invoices() {
        const struct {
            const char* no;
            const char* clt;
            const char* nom;
            double ht;
            const char* datf;
        } rows[] = {
            {"000400", "000100", "CLINIQUE DU PARC", 90, "10/01/2026"},
            {"000500", "000200", "HOPITAL NORD", 150.20, "05/03/2026"},
            {"000501", "000100", "CLINIQUE DU PARC", 150.80, "20/02/2026"},
            {"000502", "000200", "HOPITAL NORD", 1200, "01/01/2025"},
        };
        for (const auto& r : rows) {
            Doc d = number(QString::fromLatin1(r.no));
            d.clt = QString::fromLatin1(r.clt);
            d.nom = QString::fromLatin1(r.nom);
            d.ht = r.ht;
            // Gives 108, 180.24, 180.96 and 1440, the figures the amount checks rely on.
            d.ttc = r.ht * 1.2;
            d.datf = QString::fromLatin1(r.datf);
            doc("vente.mdb", d);
        }
        // A line row is never listed.
        inst->open("vente.mdb").execute("insert into strface (fac_aa, fac_no, fac_lg) values ('2026', '000999', 'F01')");
        client("000100", "CLINIQUE DU PARC");
        client("000200", "HOPITAL NORD", "LILLE");
    }
};

TEST_F(FacgesList, HighestNumberFirstWithoutCondition) {
    invoices();
    open("FAC");
    // Without a criterion the list runs downwards from the latest number; a number or amount typed
    // in a box turns it to ascending.
    EXPECT_EQ(listed(), (QStringList{"000502", "000501", "000500", "000400"}));
}

TEST_F(FacgesList, NumberBoxStartsTheListAtItsNumber) {
    invoices();
    open("FAC");
    // Padded to 000500, which becomes the lower bound, itself included.
    type_into(w, "Selfac", "500");
    EXPECT_EQ(text("Selfac"), "000500");
    EXPECT_EQ(listed(), (QStringList{"000500", "000501", "000502"}));
    // Text that is not a number falls back to 000000, which counts as no condition, so the
    // descending order returns.
    type_into(w, "Selfac", "abc");
    EXPECT_EQ(text("Selfac"), "000000");
    EXPECT_EQ(listed(), (QStringList{"000502", "000501", "000500", "000400"}));
}

TEST_F(FacgesList, AmountsAreReadWithTheDecimalCommaTheyShow) {
    invoices();
    open("FAC");
    type_into(w, "selmontht", "150,75");
    EXPECT_EQ(text("selmontht"), "150,75");
    // 150.20 is below 150,75: only the amounts from 150,75 up, in amount order.
    EXPECT_EQ(listed(), (QStringList{"000501", "000502"}));
    // An unreadable amount resets to 0,00, so the next check depends on selmontttc alone.
    type_into(w, "selmontht", "x");
    EXPECT_EQ(text("selmontht"), "0,00");
    type_into(w, "selmontttc", "180,3");
    EXPECT_EQ(text("selmontttc"), "180,30");
    EXPECT_EQ(listed(), (QStringList{"000501", "000502"}));  // 180.24 is below 180,30
}

TEST_F(FacgesList, NumberAndAmountTogetherOrderByTheAmount) {
    invoices();
    open("FAC");
    type_into(w, "Selfac", "500");
    type_into(w, "selmontht", "100");
    EXPECT_EQ(listed(), (QStringList{"000500", "000501", "000502"}));
    // These are stored values and so have a decimal point, unlike the comma shown on screen.
    EXPECT_EQ(listed("fac_ht"), (QStringList{"150.2", "150.8", "1200"}));
}

// The amounts show with two decimals and the decimal comma, rounded as money is; the other
// columns as they are stored.
TEST_F(FacgesList, TheAmountColumnsShowTwoDecimals) {
    invoices();
    Doc d = number("000503");
    // 2.675 has no exact binary form and lies slightly below, so plain rounding of the double
    // gives 2,67. The expected 2,68 requires rounding on the decimal value.
    d.ht = 2.675;
    d.ttc = 0;
    doc("vente.mdb", d);
    open("FAC");
    kv::ui::DataGrid* g = list();
    // Reads the display text from the model, where the formatting is applied; valueAt would return
    // the unformatted value. Inside this test the name hides the fixture's own shown().
    auto shown = [g](int row, int column) {
        return g->model()->data(g->model()->index(row, column), Qt::DisplayRole).toString();
    };
    // The columns are read by position below, so the headings are checked first and a moved column
    // stops the test here.
    ASSERT_EQ(g->model()->headerData(5, Qt::Horizontal).toString(), "Mont TTC");
    ASSERT_EQ(g->model()->headerData(6, Qt::Horizontal).toString(), "Mont HT");
    QStringList ttc, ht, years;
    for (int i = 0; i < g->rowCountShown(); ++i) {
        ttc << shown(i, 5);
        ht << shown(i, 6);
        years << shown(i, 0);
    }
    EXPECT_EQ(listed(), (QStringList{"000503", "000502", "000501", "000500", "000400"}));
    EXPECT_EQ(ht, (QStringList{"2,68", "1200,00", "150,80", "150,20", "90,00"}));
    EXPECT_EQ(ttc, (QStringList{"0,00", "1440,00", "180,96", "180,24", "108,00"}));
    EXPECT_EQ(years.front(), "2026");
    EXPECT_EQ(shown(0, 1), "000503");
}

TEST_F(FacgesList, ClientFilterAndNameSearch) {
    invoices();
    open("FAC");
    // The first part of the entry is the client code; it goes to selclt, which is what filters the
    // list.
    choose("Combo1", "000200 # HOPITAL NORD # LILLE");
    EXPECT_EQ(text("selclt"), "000200");
    EXPECT_EQ(listed(), (QStringList{"000502", "000500"}));

    // The name search shows the one client whose name begins with the letters; the list
    // follows at its next fill.
    type_into(w, "selnom", "clin");
    EXPECT_EQ(find<QComboBox>(w, "Combo1")->currentText(), "000100 # CLINIQUE DU PARC # PARIS");
    EXPECT_EQ(text("selclt"), "000100");
    EXPECT_EQ(listed(), (QStringList{"000502", "000500"}));
    // Entering and leaving the code box triggers the refill that the name search did not make;
    // only then do the invoices of 000100 appear.
    kv::test::enter_and_leave(w, "selclt");
    EXPECT_EQ(listed(), (QStringList{"000501", "000400"}));

    // An emptied client box lists nothing; "999999" lists every client.
    type_into(w, "selclt", "");
    EXPECT_TRUE(listed().isEmpty());
    type_into(w, "selclt", "999999");
    EXPECT_EQ(listed().size(), 4);
}

TEST_F(FacgesList, HeaderClickSortsTheFilterAndFlipsItsDirection) {
    invoices();
    open("FAC");
    // Leaves 000400 of 10/01/2026 and 000501 of 20/02/2026, so two rows are enough to show the
    // direction.
    type_into(w, "selclt", "000100");
    list()->clickHeader(9);  // "Date Document": by its sort key, ascending first
    EXPECT_EQ(listed(), (QStringList{"000400", "000501"}));
    list()->clickHeader(9);
    EXPECT_EQ(listed(), (QStringList{"000501", "000400"}));
    list()->clickHeader(12);  // the same direction as the date column: ascending again
    EXPECT_EQ(listed(), (QStringList{"000400", "000501"}));
    list()->clickHeader(8);  // "Commande" and "Echeance" do not sort
    list()->clickHeader(10);
    EXPECT_EQ(listed(), (QStringList{"000400", "000501"}));
    // Starts ascending, 90 before 150.80, although the next flip of the date columns would be
    // descending: the amount column keeps a direction of its own.
    list()->clickHeader(6);
    EXPECT_EQ(listed(), (QStringList{"000400", "000501"}));
    list()->clickHeader(6);
    EXPECT_EQ(listed(), (QStringList{"000501", "000400"}));
    // The next fill goes back to the list's own order; the client filter stays.
    w->charge_liste_doc();
    EXPECT_EQ(listed(), (QStringList{"000501", "000400"}));
}

TEST_F(FacgesList, KindSwitchKeepsTheSearchBoxes) {
    invoices();
    doc("bonliv.mdb", number("000450"));
    doc("bonliv.mdb", number("000600"));
    open("FAC");
    // The box keeps 000500 through the switch, so of the two delivery notes 000600 is listed and
    // 000450 falls below the bound.
    type_into(w, "Selfac", "500");
    choose("Combo10", QStringLiteral("3 - Les Bons de Livraison"));
    // The switch also updates the context, which until then held FAC from open().
    EXPECT_EQ(gv().typ_doc, "LIV");
    EXPECT_EQ(find<QLabel>(w, "lblDBGrid3")->text(), "Les Bons de Livraison");
    EXPECT_EQ(list()->palette().color(QPalette::Base), QColor(192, 192, 255));
    EXPECT_EQ(listed(), QStringList{"000600"});
    EXPECT_FALSE(shown("Frame8"));
}

// --- zone bands

struct BandCase {
    const char* zone;
    const char* inside;
    const char* below;  // the lower bound itself, never inside
};

// Each pair tests one band from within and on its edge: for PEV, 250000 lies inside while 210000,
// the bound, does not.
const BandCase kBandCases[] = {
    {"BEX", "050000", "010000"}, {"KOD", "150000", "110000"}, {"PEV", "250000", "210000"},
    {"TIR", "350000", "310000"}, {"LAZ", "450000", "410000"}, {"DUQ", "550000", "510000"},
    {"MUX", "650000", "610000"}, {"ZOT", "750000", "710000"}, {"WYN", "850000", "810000"},
    {"FIQ", "950000", "910000"},
};

class FacgesZones : public FacgesFixture {
protected:
    // Writes twenty quotations, ten inside a band and ten on a lower bound. The totals of 20 and
    // 21 expected below come from this.
    void everyBand() {
        for (const BandCase& c : kBandCases) {
            doc("devis.mdb", number(QString::fromLatin1(c.inside)));
            doc("devis.mdb", number(QString::fromLatin1(c.below)));
        }
    }
    // Zone mode is on and the profile is a zone code instead of "X", which is what restricts the
    // list. Call it before open().
    void restrictTo(const QString& zoneCode) {
        gv().droit_zone = QStringLiteral("O");
        gv().zone_profil = zoneCode;
        gv().user_abr = zoneCode;
    }
};

TEST_F(FacgesZones, ARestrictedProfileSeesOnlyItsBandForEveryZoneCode) {
    everyBand();
    // All the zones are created first, each with its product database, so every restricted profile
    // finds its own when the window opens.
    for (const BandCase& c : kBandCases) zone(QString::fromLatin1(c.zone));
    for (const BandCase& c : kBandCases) {
        SCOPED_TRACE(c.zone);
        restrictTo(QString::fromLatin1(c.zone));
        open("DEV");
        // One document of the twenty remains: the nine other bands and every bound are excluded.
        EXPECT_EQ(listed(), QStringList{QString::fromLatin1(c.inside)});
        EXPECT_FALSE(find<QComboBox>(w, "Combo8")->isEnabled());
        // The zone box has no effect for a restricted profile.
        choose("Combo8", "X # toutes les zones");
        EXPECT_EQ(listed(), QStringList{QString::fromLatin1(c.inside)});
        // Clears w before the next round opens a window under another profile.
        delete w.data();
    }
}

TEST_F(FacgesZones, ARestrictedCodeWithoutBandSeesNothing) {
    everyBand();
    zone("ABC");
    restrictTo("ABC");
    open("DEV");
    // For a restricted profile an unknown band means no documents. The same situation in the zone
    // box of an unrestricted profile means all of them, as the next test shows.
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(FacgesZones, AllZonesChooseABandInTheZoneBox) {
    everyBand();
    // A second number inside the FIQ band, so that its order can be checked; 910000, the bound,
    // must stay out.
    doc("devis.mdb", number("960000"));
    param("Z", "FIQ", "ILES");
    param("Z", "QQQ", "SANS TRANCHE");
    gv().droit_zone = QStringLiteral("O");
    gv().zone_profil = QStringLiteral("X");
    open("DEV");
    EXPECT_EQ(listed().size(), 21);
    EXPECT_TRUE(find<QComboBox>(w, "Combo8")->isEnabled());
    choose("Combo8", "FIQ # ILES");
    EXPECT_EQ(text("selzone"), "FIQ");
    EXPECT_EQ(listed(), (QStringList{"960000", "950000"}));
    // QQQ is a declared zone without a band, so choosing it puts no condition and all 21 documents
    // return.
    choose("Combo8", "QQQ # SANS TRANCHE");
    EXPECT_EQ(listed().size(), 21);
}

TEST_F(FacgesZones, OutsideZoneModeNoBandApplies) {
    everyBand();
    param("Z", "KOD", "NORD");
    gv().droit_zone = QStringLiteral("N");
    // A zone profile alone restricts nothing: with droit_zone at "N", neither the profile nor the
    // choice in the box has an effect.
    gv().zone_profil = QStringLiteral("KOD");
    open("DEV");
    EXPECT_EQ(listed().size(), 20);
    choose("Combo8", "KOD # NORD");
    EXPECT_EQ(listed().size(), 20);
}

TEST_F(FacgesZones, ARestrictedProfileSeesTheClientsOfItsZone) {
    // Creates produit_PEV.mdb, which the last check expects the window to have opened.
    zone("PEV");
    client("000100", "CLINIQUE DU PARC", "PARIS", "PEV");
    client("000200", "HOPITAL NORD", "LILLE", "KOD");
    restrictTo("PEV");
    open("DEV");
    auto* combo = find<QComboBox>(w, "Combo1");
    focus_on(combo);  // the clients are read as the box is first used
    // The first entry is not a client, so a count of 2 means one client, and 000200 of zone KOD
    // has been left out.
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), "000100 # CLINIQUE DU PARC # PARIS");
    // Its product database is its zone's.
    EXPECT_TRUE(w->Db5.path().endsWith("produit_PEV.mdb"));
}

// --- plain rules

TEST(FacgesListRules, ListQueryBindsEveryTypedValue) {
    kv::documents::facges::ListCriteria c;
    // The quote would show up in the SQL text if the value were pasted in instead of bound.
    c.client = QStringLiteral("00'1");
    c.number = QStringLiteral("000500");
    // The blank groups thousands and the comma is the decimal sign, so 1234.5 is bound as a
    // number.
    c.amountHt = QStringLiteral("1 234,5");
    const auto q = kv::documents::facges::build_list_query(c);
    EXPECT_FALSE(q.sql().contains("00'1"));
    // Parameters are positional: client, number, then amount must follow the order of the
    // conditions in the text.
    EXPECT_EQ(q.params, (QVariantList{"00'1", "000500", 1234.5}));
    // With both a number and an amount given, the amount decides the order.
    EXPECT_EQ(q.order, " order by fac_ht asc");
}

TEST(FacgesListRules, BoundsBelongToNoBand) {
    // The arguments are the zone right, the profile and the zone chosen in the box. An "X" profile
    // leaves the decision to the box.
    const auto z = kv::documents::facges::list_zone("O", "X", "PEV");
    // Stops here when there is no band, as the next lines dereference it.
    ASSERT_TRUE(z.band);
    EXPECT_EQ(z.band->lower, "210000");
    // 310000 is also the lower bound of TIR. Both ends are excluded, so a document with that
    // number belongs to neither zone.
    EXPECT_EQ(z.band->upper, "310000");
    // "X" in the box means all zones, hence no band; with the right at "N" even two matching zone
    // codes give none.
    EXPECT_FALSE(kv::documents::facges::list_zone("O", "X", "X").band);
    EXPECT_FALSE(kv::documents::facges::list_zone("N", "PEV", "PEV").band);
}

}  // namespace

namespace {

TEST_F(FacgesList, ANameWithAQuoteIsSearchedAsTyped) {
    client("000004", "CLINIQUE DE L'ANJOU", "ANGERS");
    // Shares its beginning with the other client up to "CLINIQUE DE", so only the text after that,
    // quote included, can pick the right one.
    client("000005", "CLINIQUE DES CEVENNES", "ALES");
    open("DEV");
    const int beeps = kv::ui::beep_count();
    type_into(w, "selnom", "clinique de l'");
    EXPECT_EQ(find<QComboBox>(w, "Combo1")->currentText(), "000004 # CLINIQUE DE L'ANJOU # ANGERS");
    EXPECT_EQ(text("selclt"), "000004");
    // A query broken by the quote would be reported with a beep, so an unchanged count shows that
    // the search ran normally.
    EXPECT_EQ(kv::ui::beep_count(), beeps);
    EXPECT_TRUE(messages->texts().isEmpty());
}

}  // namespace
