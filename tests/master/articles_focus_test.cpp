// The article card's rules that run when a box is left, driven by real focus moves: a refused
// value stays refused on every exit and at validation, an untouched box runs its rule, the
// editable lists act on leaving; the traps of a new card after viewing another kind of
// article; one picker grid at a time under its own caption; quotes need the card's reference.
#include "master/artges_store.h"
#include "platform/db/db.h"
#include "tests/master/articles_fixture.h"

#include <QApplication>
#include <QComboBox>

using kv::gv;
using kv::test::articles::CardTest;
using kv::ui::Answer;
namespace t = kv::test;

namespace {

class ArticleFocus : public CardTest {};

TEST_F(ArticleFocus, ARefusedValueIsRefusedOnEveryExitAndAtValidation) {
    struct Case {
        const char* box;
        const char* message;
    };
    for (const Case& k : {Case{"Txttyp", "Taper F / N  !!"}, Case{"Txthom", "Taper O ou N !!"},
                          Case{"txtste", "Taper O ou N !!"}}) {
        SCOPED_TRACE(k.box);
        open();
        new_card("GEN-NEW");
        messages().clear();
        type(k.box, "x");
        EXPECT_EQ(messages().texts(), QStringList{QString::fromUtf8(k.message)});
        // The focus comes back to the box; leaving it again, untouched, refuses it again.
        EXPECT_EQ(QApplication::focusWidget(), c(k.box));
        t::leave_focus(c(k.box));
        t::enter_and_leave(w_, k.box);
        EXPECT_EQ(messages().texts(), (QStringList{QString::fromUtf8(k.message), QString::fromUtf8(k.message),
                                                   QString::fromUtf8(k.message)}));
        messages().clear();
        press("cmdvalide");
        EXPECT_TRUE(messages().texts().contains(QString::fromUtf8(k.message))) << messages().texts().join("|").toStdString();
        EXPECT_EQ(count("select count(*) from strarticle"), 0);
        EXPECT_TRUE(shown("Frmmaj"));
        delete w_.data();
    }
}

TEST_F(ArticleFocus, AnUntouchedEmptyBoxRunsItsRule) {
    open();
    press("cmdajout");
    messages().clear();
    // The supplier box: its rule completes the code and opens the supplier grid.
    t::enter_and_leave(w_, "txtfou");
    EXPECT_EQ(text("txtfou"), kv::master::artges::six_digits(""));
    EXPECT_TRUE(shown("DBGrid3"));
    // The sales account box passed through empty: no account typed, nothing to refuse yet.
    messages().clear();
    t::enter_and_leave(w_, "Txtcpt");
    EXPECT_EQ(messages().texts(), QStringList());
    EXPECT_FALSE(shown("DBGrid6"));
}

TEST_F(ArticleFocus, ANewCardAfterAnUntrackedArticleEnablesTheRegulatoryBoxes) {
    store("GEN-NSV", {{"art_aig", "N"}, {"art_hom", "N"}, {"art_ste", "N"}});
    open();
    open_row("GEN-NSV", Answer::No);
    for (const char* box : {"Txttyp", "Txthom", "txtste"}) EXPECT_FALSE(c(box)->isEnabled()) << box;
    press("cmdajout");
    for (const char* box : {"Txttyp", "Txthom", "txtste"}) EXPECT_TRUE(c(box)->isEnabled()) << box;
    EXPECT_TRUE(c<QRadioButton>("Option4_0")->isChecked());
    EXPECT_TRUE(c<QRadioButton>("Option5_0")->isChecked());
    // And the card can be completed and stored as a tracked article.
    delete w_.data();
    open();
    open_row("GEN-NSV", Answer::No);
    new_card("GEN-TRK");
    messages().clear();
    press("cmdvalide");
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().texts().join("|").toStdString();
    EXPECT_EQ(article("GEN-TRK", "art_aig").toString(), "O");
    EXPECT_EQ(article("GEN-TRK", "art_typ").toString(), "N");
}

TEST_F(ArticleFocus, OnePickerGridAtATimeUnderItsOwnCaption) {
    open();
    press("cmdajout");
    auto caption = [this] { return shown("lblpicker") ? label("lblpicker") : QString(); };
    struct Step {
        const char* button;
        const char* grid;
        const char* caption;
    };
    for (const Step& s : {Step{"cmdfam", "DBGrid4", "LES FAMILLES ARTICLES"}, Step{"cmdlpp", "DBGrid8", "LES CODES LPP"},
                          Step{"Cmdfou", "DBGrid3", "LES FOURNISSEURS"}, Step{"Cmdvte", "DBGrid6", "LES COMPTES COMPTABLES"},
                          Step{"cmdfam", "DBGrid4", "LES FAMILLES ARTICLES"}}) {
        SCOPED_TRACE(s.button);
        press(s.button);
        int visible = 0;
        for (const char* g : {"DBGrid2", "DBGrid3", "DBGrid4", "DBGrid6", "DBGrid8"}) visible += shown(g) ? 1 : 0;
        EXPECT_EQ(visible, 1);
        EXPECT_TRUE(shown(s.grid));
        EXPECT_EQ(caption(), s.caption);
    }
    grid("DBGrid4")->activateRow(0);
    EXPECT_EQ(caption(), QString());
}

TEST_F(ArticleFocus, TheSupplierListOfAQuoteActsOnLeaving) {
    store("HAN-CUP");
    open();
    open_row("HAN-CUP", Answer::Yes);
    press("Image3");
    ASSERT_TRUE(shown("Frame10"));
    type("Combo12", "000002- ARTICULA IMPLANTS");
    EXPECT_EQ(text("txtfouachfou"), "000002");
    EXPECT_EQ(text("txtfouachnom"), "ARTICULA IMPLANTS");
}

TEST_F(ArticleFocus, AQuoteNeedsTheCardsReference) {
    open();
    press("cmdajout");
    press("Image3");
    ASSERT_TRUE(shown("Frame10"));
    kv::test::choose_entry(w_, "Combo12", "000002- ARTICULA IMPLANTS");
    type("txtfouachpa", "45,5");
    messages().clear();
    press("cmdfouval");
    EXPECT_EQ(messages().texts(), QStringList{" Référence obligatoire"});
    EXPECT_EQ(fouach().scalar("select count(*) from strfouach").toInt(), 0);
    EXPECT_TRUE(shown("Frame10"));
    type("txtref", "GEN-Q1");
    messages().clear();
    press("cmdfouval");
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().texts().join("|").toStdString();
    EXPECT_EQ(fouach().scalar("select fouach_ref from strfouach").toString(), "GEN-Q1");
}

}  // namespace
