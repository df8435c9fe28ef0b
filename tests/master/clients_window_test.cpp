// The client window driven as the operator does: create, modify, delete, validation refusals,
// clean new cards, pickers and selection.
#include "tests/master/clients_fixture.h"

#include "reference/QV_param.h"

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace kv::test::clients {
namespace {

using ui::Answer;

class ClientWindow : public ClientsFixture {};

// On a 1366 x 768 screen (the window's area below its title bar) the list of clients takes the
// room the selection leaves: a screenful of clients shows, nothing of the window stays empty
// below the selection, and every selection box stays in reach.
TEST_F(ClientWindow, TheListTakesTheRoomOfTheWindowOnA1366By768Screen) {
    // The codes are padded to six digits, 000001 to 000040, and there are more rows than the 12
    // the list must show at once.
    for (int i = 1; i <= 40; ++i)
        client(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("CLINIQUE %1").arg(i));
    open();
    w->resize(1366, 712);
    // Visibility and laid-out sizes are measured below, so the window has to be really shown here.
    w->show();
    settle();
    // The picture is saved when KV_SCREENSHOTS names a folder; the result of the test does not
    // depend on it.
    if (const QByteArray dir = qgetenv("KV_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/clients-1366x768.png"));
    ui::DataGrid* list = grid();
    ASSERT_EQ(list->rowCountShown(), 40);
    const int rowHeight = list->rowHeight(0);
    // Guards the division below. The count of 40 checked above also guarantees that row 0 exists.
    ASSERT_GT(rowHeight, 0);
    EXPECT_GE(list->viewport()->height() / rowHeight, 12);
    // What lies lowest in the window ends near its bottom edge.
    int lowest = 0;
    // findChildren() goes down through all levels, but geometry() is relative to the parent, so
    // only direct children of the window can be compared with its height.
    for (const QWidget* c : w->findChildren<QWidget*>())
        if (c->isVisible() && c->parentWidget() == w) lowest = std::max(lowest, c->geometry().bottom());
    // With a height of 712 the lowest widget must reach at least 672.
    EXPECT_GE(lowest, w->height() - 40);
    const QRect area = w->rect();
    for (const char* name : {"selnom", "selcodd", "selcodf", "Combo10", "Combo11", "Combo30", "Combo40", "Combo50",
                             "Combo60", "Combo70", "Option3_0", "Option3_1", "cmdajout", "CmdQuitte"}) {
        auto* c = find<QWidget>(w, QString::fromLatin1(name));
        EXPECT_TRUE(c->isVisible()) << name;
        // The boxes may sit inside frames, so their corner is converted to window coordinates
        // before the test. contains() asks for the whole box, not just a part of it.
        EXPECT_TRUE(area.contains(QRect(c->mapTo(w, QPoint(0, 0)), c->size()))) << name;
    }
}

// Types a name and an accounting code and ticks one box; the other expected values come from the
// card's own defaults. The table is empty, so the proposed code is 000001, and the account takes
// it too.
TEST_F(ClientWindow, CreatesAClientWithTheDefaultsOfANewCard) {
    open();
    click(w, QStringLiteral("cmdajout"));
    EXPECT_TRUE(inEntry());
    EXPECT_EQ(text("Txtcod"), QStringLiteral("000001"));
    type_into(w, QStringLiteral("txtnom"), QStringLiteral("CLINIQUE DU PARC"));
    // The spaces at both ends must be gone from the stored value, "411PAR".
    type_into(w, QStringLiteral("txtccmx"), QStringLiteral("  411PAR "));
    find<QCheckBox>(w, QStringLiteral("Check5"))->setChecked(true);
    click(w, QStringLiteral("cmdvalide"));
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(inEntry());
    EXPECT_EQ(listed(), QStringList{QStringLiteral("000001")});
    const std::pair<const char*, const char*> expected[] = {
        {"clt_cpt", "000001"}, {"clt_rgt", "01"}, {"clt_exp", "N"},  {"clt_fac", "O"},
        {"clt_fam", "000"},    {"clt_dep", "000"}, {"clt_zone", "000"}, {"clt_rem", "0"},
        {"clt_edtr", "O"},     {"clt_rbl", "N"},  {"clt_ccmx", "411PAR"}, {"clt_l4", ""}};
    for (const auto& [f, v] : expected) EXPECT_EQ(field("000001", f), QString::fromLatin1(v)) << f;
}

// The checks run in the order of the cases: code, name, zone, then unknown entries. The first case
// leaves both code and name empty and must get the message about the code alone, so validation
// stops at the first refusal.
TEST_F(ClientWindow, ValidationRefusesInItsOrderAndKeepsTheCard) {
    struct Case {
        const char* label;
        const char* code;
        const char* name;
        const char* droitZone;
        const char* depotEntry;  // picked in Combo4, or nullptr
        const char* message;
    };
    const Case cases[] = {
        {"code and name empty", "", "", "N", nullptr, " N° Client obligatoire"},
        {"name empty", "000009", "", "N", nullptr, " Nom obligatoire"},
        {"zone required", "000009", "X", "O", nullptr, "la zone commerciale est obligatoire"},
        {"unknown code", "000009", "X", "N", "Inconnu - Créer un dépôt", "des codes sont inconnus, validation impossible"},
    };
    open();
    for (const Case& c : cases) {
        // Changed after the window was opened: the third case gets its refusal only if the window
        // reads this right later than that.
        gv().droit_zone = QString::fromLatin1(c.droitZone);
        click(w, QStringLiteral("cmdajout"));
        type_into(w, QStringLiteral("Txtcod"), QString::fromUtf8(c.code));
        type_into(w, QStringLiteral("txtnom"), QString::fromUtf8(c.name));
        // Puts the "Inconnu" entry in the picker without the activated() signal that choose()
        // sends, so validation itself has to notice it.
        if (c.depotEntry) find<QComboBox>(w, QStringLiteral("Combo4"))->setCurrentText(QString::fromUtf8(c.depotEntry));
        // Drops whatever the typing may have raised, so that the comparison below covers the
        // validation alone.
        msgs.clear();
        click(w, QStringLiteral("cmdvalide"));
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.message)}) << c.label;
        EXPECT_TRUE(inEntry()) << c.label;
        // A refused card stays open with its contents, so it is cancelled before the next case
        // asks for a new one.
        click(w, QStringLiteral("cmdannule"));
    }
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from strclient")).toInt(), 0);
}

// The typed "5" is masked to 000005, which exists. The message comes as soon as the code is
// entered, without cmdvalide, and the window leaves entry with the existing client untouched.
TEST_F(ClientWindow, ATakenCodeAbandonsTheNewCard) {
    client("000005", "EXISTANT");
    open();
    click(w, QStringLiteral("cmdajout"));
    type_into(w, QStringLiteral("Txtcod"), QStringLiteral("5"));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Ce code existe déjà")});
    EXPECT_FALSE(inEntry());
    EXPECT_EQ(field("000005", "clt_nom"), QStringLiteral("EXISTANT"));
}

// The stored client differs from the defaults of a new card in territory, invoicing, payment,
// discount, family and depot. Its card is shown and cancelled first, so a value left behind in a
// widget would appear on the new card and be saved with it.
TEST_F(ClientWindow, ANewCardInheritsNothingFromTheCardShownBefore) {
    client("000001", "CHU DE LILLE", "000", "101",
           {{"clt_exp", "I"}, {"clt_fac", "N"}, {"clt_rgt", "02"}, {"clt_rem", "1"}, {"clt_fam", "001"}});
    open();
    modify(QStringLiteral("000001"));
    // "I" in clt_exp checks Option1_2 and "N" in clt_fac checks Option2_1; the new card below must
    // go back to Option1_1 and Option2_0, saved as "N" and "O".
    EXPECT_TRUE(find<QRadioButton>(w, QStringLiteral("Option1_2"))->isChecked());
    EXPECT_TRUE(find<QRadioButton>(w, QStringLiteral("Option2_1"))->isChecked());
    EXPECT_EQ(shown("Combo4"), QStringLiteral("101 # DEPOT PARC"));
    click(w, QStringLiteral("cmdannule"));

    click(w, QStringLiteral("cmdajout"));
    EXPECT_TRUE(find<QRadioButton>(w, QStringLiteral("Option1_1"))->isChecked());
    EXPECT_TRUE(find<QRadioButton>(w, QStringLiteral("Option2_0"))->isChecked());
    // "000 # Non défini" appears although the fixture puts no 000 row in the coded lists. The
    // discount entry "0 # A # 0" joins the three columns of its strparrem row.
    const std::pair<const char*, const char*> pickers[] = {
        {"Combo2", "01 # CHEQUE 30 JOURS"}, {"Combo3", "000 # Non défini"}, {"Combo4", "000 # Non défini"},
        {"Combo5", "000 # Non défini"},     {"Combo6", "0 # A # 0"},       {"Combo7", "000 # Non défini"}};
    for (const auto& [combo, entry] : pickers) EXPECT_EQ(shown(combo), QString::fromUtf8(entry)) << combo;
    type_into(w, QStringLiteral("txtnom"), QStringLiteral("NOUVELLE CLINIQUE"));
    click(w, QStringLiteral("cmdvalide"));
    EXPECT_EQ(field("000002", "clt_exp"), QStringLiteral("N"));
    EXPECT_EQ(field("000002", "clt_fac"), QStringLiteral("O"));
    EXPECT_EQ(field("000002", "clt_dep"), QStringLiteral("000"));
    EXPECT_EQ(field("000002", "clt_rgt"), QStringLiteral("01"));
}

// The stored discount "9" has no entry, so the picker shows its first one while the text box keeps
// 9. If merely leaving the picker copied its entry, validating the card would silently turn 9 into
// 0.
TEST_F(ClientWindow, TabbingThroughAPickerWritesNothingAPickDoes) {
    client("000001", "CLINIQUE", "000", "000", {{"clt_rem", "9"}});  // no discount row for "9"
    open();
    // Focus moves are the point of this test, and they need a shown window.
    w->show();
    modify(QStringLiteral("000001"));
    EXPECT_EQ(shown("Combo6"), QStringLiteral("0 # A # 0"));
    find<QComboBox>(w, QStringLiteral("Combo6"))->setFocus();
    find<QLineEdit>(w, QStringLiteral("txtnom"))->setFocus();
    EXPECT_EQ(text("Txtcrem"), QStringLiteral("9"));
    // A real pick copies the part before " # " into the code box: "102 # DEPOT CHU" gives 102.
    choose(QStringLiteral("Combo4"), QStringLiteral("102 # DEPOT CHU"));
    EXPECT_EQ(text("Txtcdsf"), QStringLiteral("102"));
    // The "Inconnu" entry has no code part, and the family box must read 000 after it.
    choose(QStringLiteral("Combo3"), QStringLiteral("Inconnu - Créer cette famille"));
    EXPECT_EQ(text("Txtcdf"), QStringLiteral("000"));
}

// A card marked FICHE SUPPRIMEE is refused before entry starts. For the other client, saving
// rewrites the whole row, so "Q", which no territory button stands for, has to survive a change
// made to other fields.
TEST_F(ClientWindow, ModifyRewritesTheRowAndRefusesADeletedCard) {
    client("000001", "CLINIQUE", "000", "000", {{"clt_exp", "Q"}});
    client("000002", "ANCIENNE", "000", "000", {{"clt_resp", "FICHE SUPPRIMEE"}});
    open();
    modify(QStringLiteral("000002"));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Impossible cette fiche est supprimée")});
    EXPECT_FALSE(inEntry());
    msgs.clear();
    modify(QStringLiteral("000001"));
    // The code identifies the row to rewrite, so it cannot be edited while modifying.
    EXPECT_FALSE(find<QLineEdit>(w, QStringLiteral("Txtcod"))->isEnabled());
    type_into(w, QStringLiteral("Txtresp"), QStringLiteral("Dr MARTIN"));
    find<QPlainTextEdit>(w, QStringLiteral("txtmemo"))->setPlainText(QStringLiteral("ligne 1\nligne 2"));
    click(w, QStringLiteral("cmdvalide"));
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_EQ(field("000001", "clt_resp"), QStringLiteral("Dr MARTIN"));
    EXPECT_EQ(field("000001", "clt_exp"), QStringLiteral("Q"));  // an unknown territory is kept
    EXPECT_EQ(field("000001", "clt_memo"), QStringLiteral("ligne 1\nligne 2"));
}

// The first question confirms the deletion, the second asks whether to keep the client for the
// accounts. Yes then Yes marks the row and stops invoicing, Yes then No removes it, and a first No
// changes nothing.
TEST_F(ClientWindow, DeleteAsksTwiceAndChecksTheRightItself) {
    struct Case {
        const char* label;
        const char* right;
        std::vector<Answer> answers;
        const char* resp;  // nullptr: row gone
    };
    const Case cases[] = {
        {"no right", "N", {}, "Dr A"},
        {"first No", "O", {Answer::No}, "Dr A"},
        {"kept for the accounts", "O", {Answer::Yes, Answer::Yes}, "FICHE SUPPRIMEE"},
        {"deleted", "O", {Answer::Yes, Answer::No}, nullptr},
    };
    for (const Case& c : cases) {
        db.execute(QStringLiteral("delete from strclient"));
        client("000001", "CLINIQUE", "000", "000", {{"clt_resp", "Dr A"}});
        // Set before open(), since the button's visibility is checked as soon as the window
        // exists.
        gv().droit_supp = QString::fromLatin1(c.right);
        open();
        EXPECT_EQ(find<QWidget>(w, QStringLiteral("CmdSupprime"))->isHidden(), c.right[0] == 'N') << c.label;
        // The answers are queued before the click that raises the questions. The case without the
        // right queues none, as no question is expected.
        for (Answer a : c.answers) msgs.answer(a);
        selectRow(QStringLiteral("000001"));
        // Clicked even when the button is hidden: without the right, the row must stay as it was,
        // whatever the button's state.
        click(w, QStringLiteral("CmdSupprime"));
        if (c.resp) {
            EXPECT_EQ(field("000001", "clt_resp"), QString::fromLatin1(c.resp)) << c.label;
        } else {
            EXPECT_FALSE(master::client_exists(db, QStringLiteral("000001"))) << c.label;
        }
        if (c.resp && QString::fromLatin1(c.resp) == QLatin1String("FICHE SUPPRIMEE")) {
            EXPECT_EQ(field("000001", "clt_fac"), QStringLiteral("N"));
        }
        // open() replaces w on the next round, so this window is deleted here. w then becomes
        // null, which the fixture's destructor expects.
        delete w.data();
    }
}

// The list opens by name: ALPHA, DUPONT, DUPUIS. Typing "dup " loses its trailing space, matches
// the two names that begin so and refreshes the list at once.
TEST_F(ClientWindow, SelectionFollowsTheBoxesAndTheHeaderSortDropsTheOrderOfThePrint) {
    client("000001", "DUPONT", "KOD");
    client("000002", "ALPHA", "PEV", "000", {{"clt_l5", "ZURICH"}});
    client("000003", "DUPUIS", "KOD", "000", {{"clt_l5", "ANNECY"}});
    open();
    EXPECT_EQ(listed(), (QStringList{"000002", "000001", "000003"}));  // by name
    type_into(w, QStringLiteral("selnom"), QStringLiteral("dup "));
    EXPECT_EQ(text("selnom"), QStringLiteral("dup"));
    EXPECT_EQ(listed(), (QStringList{"000001", "000003"}));
    grid()->clickHeader(2);  // "Ville"
    EXPECT_EQ(listed(), (QStringList{"000001", "000003"}));
    // DUPONT has no town, and the empty value sorts before ANNECY. The order is the same as by
    // name, so the first row's town is checked too.
    EXPECT_EQ(grid()->valueAt(0, QStringLiteral("clt_l5")).toString(), QString());
    // The criteria add up, so the name is cleared before the zone is tested alone.
    type_into(w, QStringLiteral("selnom"), QString());
    choose(QStringLiteral("Combo70"), QStringLiteral("KOD # ZONE KOD"));
    EXPECT_EQ(listed(), (QStringList{"000001", "000003"}));
}

// A name typed in lower case and without its capitals' accents finds the client whose name is
// stored in accented capitals, and the other way round; a name of other letters is not found.
TEST_F(ClientWindow, TheNameSearchFoldsCaseAndAccentsAlike) {
    client("000001", "ÉTABLISSEMENT ÉLYSÉE", "KOD");
    client("000002", "ETABLISSEMENT DUPONT", "KOD");
    client("000003", "clinique élysée", "PEV");
    client("000004", "CLINIQUE ELYSA", "PEV");
    open();
    // Accents and case are folded on both sides, for the match and for the sort: "%Élys" finds
    // ELYSA, then élysée, then ÉTABLISSEMENT ÉLYSÉE. Folding adds no tolerance: "cliniqueé" reads
    // as "cliniquee", which no name begins with, and the final s of "%élysées" matches nothing.
    const struct {
        const char* typed;
        QStringList found;
    } cases[] = {
        {"établissement", {"000002", "000001"}},
        {"ÉTABLISSEMENT", {"000002", "000001"}},
        {"cliniqueé", {}},
        {"%élysée", {"000003", "000001"}},
        {"%ELYSEE", {"000003", "000001"}},
        {"%Élys", {"000004", "000003", "000001"}},
        {"%élysées", {}},
    };
    for (const auto& c : cases) {
        type_into(w, QStringLiteral("selnom"), QString::fromUtf8(c.typed));
        EXPECT_EQ(listed(), c.found) << c.typed;
    }
}

// The profile KOD fixes the zone in both places: the selection list is locked on it, and a new
// card receives it in a box that cannot be edited.
TEST_F(ClientWindow, ARestrictedProfileCreatesInItsZoneAndSeesOnlyIt) {
    zoneDatabase(QStringLiteral("KOD"));
    client("000001", "EN PEV", "PEV");
    client("000002", "EN KOD", "KOD");
    // The profile must be in place before open(), as the first list is already restricted.
    gv().zone_profil = QStringLiteral("KOD");
    open();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("000002")});
    EXPECT_FALSE(find<QComboBox>(w, QStringLiteral("Combo70"))->isEnabled());
    EXPECT_EQ(shown("Combo70"), QStringLiteral("KOD # ZONE KOD"));
    click(w, QStringLiteral("cmdajout"));
    EXPECT_EQ(text("txtzone"), QStringLiteral("KOD"));
    EXPECT_FALSE(find<QLineEdit>(w, QStringLiteral("txtzone"))->isEnabled());
    type_into(w, QStringLiteral("txtnom"), QStringLiteral("NOUVEAU"));
    click(w, QStringLiteral("cmdvalide"));
    // The new code is 000003: numbering counts the clients of other zones, even those this profile
    // does not see.
    EXPECT_EQ(field("000003", "clt_zone"), QStringLiteral("KOD"));
}

}  // namespace
}  // namespace kv::test::clients

namespace kv::test::clients {
namespace {

// The company code CH, passed to the fixture, is what turns on the Swiss form of the window.
class SwissCompany : public ClientsFixture {
protected:
    SwissCompany() : ClientsFixture(QStringLiteral("CH"), QStringLiteral("SOCIETE SUISSE")) {}
};

// For this company clt_ccmx holds a language, chosen with the Option4 buttons. The stored "XX" is
// shown as German, so validating without any change rewrites it to "DE", while the territory "M"
// is kept. A new card starts on Option4_0 and saves "FR".
TEST_F(SwissCompany, LanguageTakesThePlaceOfTheAccountingCode) {
    client("000001", "KLINIK ZURICH", "000", "000", {{"clt_ccmx", "XX"}, {"clt_exp", "M"}});
    open();
    EXPECT_TRUE(find<QWidget>(w, QStringLiteral("Option1_0"))->isHidden());
    EXPECT_EQ(find<QRadioButton>(w, QStringLiteral("Option1_1"))->text(), QStringLiteral("Suisse"));
    EXPECT_TRUE(find<QWidget>(w, QStringLiteral("txtccmx"))->isHidden());
    EXPECT_FALSE(find<QWidget>(w, QStringLiteral("Frame10"))->isHidden());
    modify(QStringLiteral("000001"));
    EXPECT_TRUE(find<QRadioButton>(w, QStringLiteral("Option4_1"))->isChecked());  // any other value: German
    click(w, QStringLiteral("cmdvalide"));
    EXPECT_EQ(field("000001", "clt_ccmx"), QStringLiteral("DE"));
    EXPECT_EQ(field("000001", "clt_exp"), QStringLiteral("M"));
    click(w, QStringLiteral("cmdajout"));
    EXPECT_TRUE(find<QRadioButton>(w, QStringLiteral("Option4_0"))->isChecked());
    type_into(w, QStringLiteral("txtnom"), QStringLiteral("SPITAL BERN"));
    click(w, QStringLiteral("cmdvalide"));
    EXPECT_EQ(field("000002", "clt_ccmx"), QStringLiteral("FR"));
}

// The company code is the same QX as in the other tests; the name alone selects this form of the
// card.
class Tambrix : public ClientsFixture {
protected:
    Tambrix() : ClientsFixture(QStringLiteral("QX"), QStringLiteral("TAMBRIX")) {}
};

// The accounting code is typed in txtccmx_tbx, since txtccmx is hidden, and all 15 characters must
// reach clt_ccmx. The zone cannot be entered, yet the row still gets "000" rather than an empty
// zone.
TEST_F(Tambrix, WideAccountingCodeAndNoZoneOnTheCard) {
    open();
    for (const char* hidden : {"txtzone", "Combo7", "lblzone", "txtccmx"})
        EXPECT_TRUE(find<QWidget>(w, QString::fromLatin1(hidden))->isHidden()) << hidden;
    click(w, QStringLiteral("cmdajout"));
    type_into(w, QStringLiteral("txtnom"), QStringLiteral("CLINIQUE"));
    type_into(w, QStringLiteral("txtccmx_tbx"), QStringLiteral("411000000000123"));
    click(w, QStringLiteral("cmdvalide"));
    EXPECT_EQ(field("000001", "clt_ccmx"), QStringLiteral("411000000000123"));
    EXPECT_EQ(field("000001", "clt_zone"), QStringLiteral("000"));
}

// Uses a bare installation instead of the fixture, whose own coded lists would mix with the demo
// ones. The count must be exactly 12 after two runs, so a second run that added rows would fail
// here.
TEST(DemoClients, ADozenClientsWithTheirZonesAndZoneDatabases) {
    Installation inst;
    reference::fill_demo_param(inst.paths());  // the coded lists, zones included, come first
    master::fill_demo_clients(inst.paths());
    master::fill_demo_clients(inst.paths());  // a second run adds nothing
    db::Database db = inst.open(QStringLiteral("mondrel.mdb"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from strclient")).toInt(), 12);
    // Clients without zone, and clients of three zones: KOD, PEV and WYN.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(distinct clt_zone) from strclient")).toInt(), 4);
    EXPECT_GE(db.scalar(QStringLiteral("select count(*) from strclient where clt_dep <> '000'")).toInt(), 5);
    // Filling the clients must also leave one product database for each zone, such as
    // produit_KOD.mdb, in the data folder.
    for (const char* zone : {"KOD", "PEV", "WYN"})
        EXPECT_TRUE(QFile::exists(QDir(inst.data()).filePath(QStringLiteral("produit_%1.mdb").arg(QLatin1String(zone))))) << zone;
}

}  // namespace
}  // namespace kv::test::clients
