// The confirmation's dates and hour as the operator types them with the mouse: a box the window
// fills in (the delivery date proposed from the intervention date, the current time) entered by
// a click and typed over stores what was typed, and a year mistyped far off is refused.
#include "tests/confirmations/pose_fixture.h"

#include <QTest>

namespace kv::test::pose {
namespace {

using PoseTypedBoxes = PoseCompany;

// A click in the middle of a box, as the operator points at it.
void click_into(QWidget* w, const char* name) {
    auto* box = find<QLineEdit>(w, name);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    ASSERT_TRUE(box->hasFocus()) << name;
}

void type_keys(QWidget* w, const char* name, const char* keys) {
    QTest::keyClicks(find<QLineEdit>(w, name), QString::fromLatin1(keys));
}

// The head of a new confirmation up to its dates, typed as enterHeader does.
void start_header(QWidget* w) {
    click(w, "cmdajout");
    type_into(w, "Mskdat", "16/03/2026");
    type_into(w, "Txtclt", "000100");
    type_into(w, "txtchr", "005");
    type_into(w, "txtpat", "DUPONT JEAN");
    type_into(w, "txtdos", "DOS-77");
}

TEST_F(PoseTypedBoxes, DatesAndHourFilledByTheWindowAndClickedIntoStoreWhatIsTyped) {
    QV_gespose* w = open();
    messages->answer(ui::Answer::No);
    start_header(w);
    click_into(w, "Mskint");
    type_keys(w, "Mskint", "28122026");
    // Straight into the delivery date, which leaving the intervention date filled with the day
    // after: shown whole, then replaced by what is typed.
    click_into(w, "mskliv");
    auto* liv = find<ui::DateEdit>(w, "mskliv");
    EXPECT_EQ(liv->text(), "29/12/2026");
    EXPECT_EQ(liv->selectedText(), liv->displayText());
    type_keys(w, "mskliv", "30122026");
    EXPECT_EQ(liv->text(), "30/12/2026");
    // The hour, empty, takes the current time as the click enters it: the time typed replaces it.
    click_into(w, "Mskhre");
    auto* hour = find<QLineEdit>(w, "Mskhre");
    EXPECT_NE(hour->displayText(), "__:__");
    EXPECT_EQ(hour->selectedText(), hour->displayText());
    type_keys(w, "Mskhre", "1015");
    EXPECT_EQ(hour->displayText(), "10:15");
    messages->clear();
    click(w, "cmdvalide");
    db::Recordset h = confirmations().openRecordset("select * from strcdee");
    ASSERT_FALSE(h.eof()) << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(h.text("fac_int"), "28/12/2026");
    EXPECT_EQ(h.text("fac_liv"), "30/12/2026");
    EXPECT_EQ(h.text("fac_hre"), "10:15");
}

// "Créer" fills "Du" with today, selected, the focus in it: a click into the box, past the end
// of its text or on it, keeps it selected, and the date typed is the one stored; so is a date
// typed after a second click past the end.
TEST_F(PoseTypedBoxes, TheDateCreerFillsTakesWhatIsTypedAfterAClickIntoItsFocusedBox) {
    for (const ClicksIntoBox& c : clicks_before_typing()) {
        SCOPED_TRACE(c.how);
        QV_gespose* w = open();
        messages->answer(ui::Answer::No);
        click(w, "cmdajout");
        auto* du = find<ui::DateEdit>(w, "Mskdat");
        ASSERT_TRUE(du->hasFocus());
        ASSERT_EQ(du->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        for (const InBox where : c.clicks) click_in_box(du, where);
        type_keys(w, "Mskdat", "28122026");
        EXPECT_EQ(du->text(), "28/12/2026");
        type_into(w, "Txtclt", "000100");
        type_into(w, "txtchr", "005");
        type_into(w, "txtpat", "DUPONT JEAN");
        type_into(w, "txtdos", "DOS-77");
        type_into(w, "Mskint", "27122026");
        messages->clear();
        click(w, "cmdvalide");
        EXPECT_EQ(confirmations().scalar("select fac_dat from strcdee").toString(), "28/12/2026")
            << messages->texts().join(" | ").toStdString();
        confirmations().execute("delete from strcdee");
        delete w;
    }
}

// "Annuler" abandons a new confirmation whose "Du" holds a date refused: no check of the box runs
// on the way, nothing is written and the window is back to its list.
TEST_F(PoseTypedBoxes, AnnulerAbandonsAnEntryWhoseDateIsRefused) {
    QV_gespose* w = open();
    messages->answer(ui::Answer::No);
    click(w, "cmdajout");
    type_keys(w, "Mskdat", "31022026");
    ASSERT_TRUE(find<QWidget>(w, "Mskdat")->hasFocus());
    messages->clear();
    click(w, "cmdannule");
    EXPECT_FALSE(messages->texts().contains("Date commande invalide")) << messages->texts().join(" | ").toStdString();
    EXPECT_FALSE(find<QWidget>(w, "Mskdat")->hasFocus());
    EXPECT_FALSE(find<QWidget>(w, "cmdvalide")->isVisible());
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdee").toInt(), 0);
}

// The header's columns stay put when the client's depot fills in beside "dépôt :".
TEST_F(PoseTypedBoxes, TheHeaderStaysPutWhenTheDepotFillsIn) {
    QV_gespose* w = open();
    messages->answer(ui::Answer::No);
    click(w, "cmdajout");
    auto* depot = find<QLabel>(w, "Lbldep");
    ASSERT_TRUE(depot->text().trimmed().isEmpty());
    const auto x = [&](const char* name) { return find<QWidget>(w, name)->mapTo(w, QPoint()).x(); };
    settle();
    const int hour = x("Mskhre"), date = x("Mskdat"), doc = x("txtdem");
    type_into(w, "Mskdat", "16/03/2026");
    type_into(w, "Txtclt", "000100");
    settle();
    ASSERT_FALSE(depot->text().trimmed().isEmpty());
    EXPECT_EQ(x("Mskhre"), hour);
    EXPECT_EQ(x("Mskdat"), date);
    EXPECT_EQ(x("txtdem"), doc);
}

// A year typed far off (2812 for 2026) is refused as soon as it is typed, naming the box; the
// save refuses it too and writes nothing.
TEST_F(PoseTypedBoxes, AYearMoreThanTwentyYearsAwayIsRefusedNamingTheBox) {
    const struct {
        const char *box, *typed, *refusal, *caption;
    } cases[] = {
        {"Mskint", "28122812", "Date intervention invalide", "Date d'intervention"},
        {"mskliv", "30123012", "Date livraison invalide", "Date de livraison"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        QV_gespose* w = open();
        messages->answer(ui::Answer::No);
        start_header(w);
        if (c.box == std::string("mskliv")) {
            click_into(w, "Mskint");
            type_keys(w, "Mskint", "28122026");
        }
        messages->clear();
        click_into(w, c.box);
        type_keys(w, c.box, c.typed);
        const QString year = QString::fromLatin1(c.typed).right(4);
        EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Date invalide (%1) : l'année %2 est à plus de 20 ans "
                                                                "d'aujourd'hui.").arg(QLatin1String(c.caption), year)});
        messages->clear();
        click(w, "cmdvalide");
        EXPECT_TRUE(messages->texts().contains(QLatin1String(c.refusal))) << messages->texts().join(" | ").toStdString();
        EXPECT_EQ(confirmations().scalar("select count(*) from strcdee").toInt(), 0);
        // Typed again within reach, the date is taken and the confirmation saved with it.
        type_into(w, c.box, c.box == std::string("Mskint") ? "27122026" : "31122026");
        click(w, "cmdvalide");
        EXPECT_EQ(confirmations().scalar("select count(*) from strcdee").toInt(), 1);
        confirmations().execute("delete from strcdee");
        delete w;
    }
}

// A single click on a lot group takes it, as a double click does; a double click takes it once.
TEST_F(PoseTypedBoxes, AClickOnALotGroupTakesIt) {
    for (const bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "double click" : "click");
        QV_gespose* w = open();
        messages->answer(ui::Answer::No);
        enterHeader(w);
        click(w, "Cmdajoutlig");
        type_into(w, "txtref", "IMP100");
        ui::DataGrid* g = grid(w, "DBGrid11");
        ASSERT_TRUE(shown(w, "DBGrid11"));
        ASSERT_EQ(g->valueAt(1, "lot_tri").toString(), "L2");
        if (twice) {
            double_click_cell(g, 1, 1);
        } else {
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 1)).center());
        }
        EXPECT_EQ(text(w, "txtlot"), "L2");
        EXPECT_FALSE(shown(w, "DBGrid11"));
        EXPECT_FALSE(shown(w, "Frame5"));  // no stock entry opened by a second activation
        type_into(w, "txtqte", "1");
        messages->clear();
        click(w, "cmdValidlig");
        EXPECT_FALSE(messages->texts().contains("N° Lot ")) << messages->texts().join(" | ").toStdString();
        EXPECT_EQ(confirmations().scalar("select fac_lot from strcdel where fac_lg = '001'").toString(), "L2");
        confirmations().execute("delete from strcdel");
        confirmations().execute("delete from strcdee");
        delete w;
    }
}

}  // namespace
}  // namespace kv::test::pose
