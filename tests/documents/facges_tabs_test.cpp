// The entry tabs of a stored document: the move to the lines and to the footer, the header
// lock, the footer questions of an invoice, the read-only consultation of a transferred
// document.
#include "documents/facges_lines.h"
#include "platform/ui/dateedit.h"
#include "tests/documents/facges_fixture.h"

#include <QPushButton>
#include <functional>

using kv::gv;
using kv::test::FacgesFixture;
using kv::test::find;
using kv::ui::Answer;

namespace {

class FacgesTabs : public FacgesFixture {
protected:
    bool enabled(const char* name) const { return find<QWidget>(w, QString::fromLatin1(name))->isEnabled(); }
};

TEST_F(FacgesTabs, TheLinesLockTheHeader) {
    client("000100", "CLINIQUE DU PARC");
    Doc d = number("000500");
    d.lines = 2;
    doc("bonliv.mdb", d);
    gv().droit_supp_doc = QStringLiteral("N");
    open("LIV");
    activate("000500");  // one question, No: opened
    EXPECT_TRUE(enabled("Option100_1"));
    EXPECT_FALSE(enabled("Option100_2"));
    EXPECT_FALSE(shown("lblht"));  // the lines total goes with the lines
    tab(1);
    EXPECT_EQ(w->selected_tab(), 1);
    EXPECT_FALSE(enabled("txtcde"));
    EXPECT_FALSE(enabled("txtnom"));
    EXPECT_FALSE(enabled("Combo1b"));
    EXPECT_FALSE(enabled("Mskfdat"));
    EXPECT_FALSE(enabled("Option100_0"));
    EXPECT_TRUE(enabled("Option100_2"));
    EXPECT_TRUE(shown("Frame300"));
    // A stored document changed without the deletion right: no line deletion.
    EXPECT_FALSE(shown("Cmdsupprime_l"));
    EXPECT_TRUE(shown("DBGrid4"));
    EXPECT_TRUE(shown("lblht"));
}

// Lines of a stored document are deleted with the right "O" only: "N" and an empty right alike
// keep the button hidden and the deletion refused.
TEST_F(FacgesTabs, LineDeletionOfAStoredDocumentNeedsTheRightO) {
    client("000100", "CLINIQUE DU PARC");
    Doc d = number("000500");
    d.lines = 2;
    doc("bonliv.mdb", d);
    for (const char* right : {"O", "N", ""}) {
        SCOPED_TRACE(std::string("right '") + right + "'");
        gv().droit_supp_doc = QString::fromLatin1(right);
        open("LIV");
        kv::documents::attach_line_entry(w);
        activate("000500");  // No to the questions: opened
        tab(1);
        const bool allowed = std::string(right) == "O";
        EXPECT_EQ(shown("Cmdsupprime_l"), allowed);
        if (!allowed) {
            messages->clear();
            find<QPushButton>(w, "Cmdsupprime_l")->click();
            kv::test::settle();
            EXPECT_EQ(messages->texts(), QStringList{"Vous n'avez pas le droit de supprimer une ligne de document"});
        }
        delete w.data();
    }
    EXPECT_EQ(inst->open("bonliv.mdb").scalar("select count(*) from strfacl where fac_no = '000500' and fac_lg <> '000'").toInt(), 2);
}

TEST_F(FacgesTabs, AnInvoiceOnTheFooterIsOfferedTheNotesToInvoice) {
    client("000100", "CLINIQUE DU PARC");
    Doc d = number("000600");
    d.lines = 1;
    doc("vente.mdb", d);
    open("FAC");
    int delivery = 0, transfer = 0;
    w->liste_bl_a_facturer = [&delivery] { ++delivery; };
    w->liste_bt_a_facturer = [&transfer] { ++transfer; };
    activate("000600");
    tab(1);
    {
        // Behind each question the window still shows the invoice's lines, not an empty frame.
        struct Watching : kv::test::ScriptedMessages {
            std::function<void()> seen;
            Answer show(const kv::ui::Message& m) override {
                if (seen) seen();
                return kv::test::ScriptedMessages::show(m);
            }
        } watching;
        QStringList behind;
        watching.seen = [&] { behind << (find<QWidget>(w, "DBGrid4")->isVisible() ? "lines" : "nothing"); };
        tab(2);  // No, No: the footer
        EXPECT_EQ(behind, (QStringList{"lines", "lines"}));
        EXPECT_EQ(watching.texts(), (QStringList{"Voulez-vous facturer un Bon de Livraison ?",
                                                 "Voulez-vous facturer un Bon de Transfert ?"}));
        EXPECT_FALSE(find<QWidget>(w, "DBGrid4")->isVisible());
        EXPECT_TRUE(find<QWidget>(w, "Frame9")->isVisible());
    }
    EXPECT_EQ(delivery + transfer, 0);
    EXPECT_FALSE(enabled("Option100_1"));
    EXPECT_FALSE(shown("Frame300"));

    // Yes to the first question hands over to the invoicing of delivery notes, and ends there.
    delete w.data();
    open("FAC");
    w->liste_bl_a_facturer = [&delivery] { ++delivery; };
    activate("000600");
    tab(1);
    messages->clear();
    messages->answer(Answer::Yes);
    tab(2);
    EXPECT_EQ(messages->texts(), QStringList{"Voulez-vous facturer un Bon de Livraison ?"});
    EXPECT_EQ(delivery, 1);
    EXPECT_TRUE(enabled("Option100_1"));  // the lines are not locked
}

TEST_F(FacgesTabs, OtherKindsGoToTheFooterWithoutQuestion) {
    client("000100", "CLINIQUE DU PARC");
    doc("devis.mdb", number("000010"));
    open("DEV");
    messages->answer(Answer::No);
    messages->answer(Answer::No);
    activate("000010");
    tab(1);
    messages->clear();
    tab(2);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
    EXPECT_FALSE(enabled("Option100_1"));
}

TEST_F(FacgesTabs, ATransferredInvoiceIsOnlyShown) {
    Doc d = number("000700");
    d.cpt = "T";
    d.lines = 2;
    doc("vente.mdb", d);
    open("FAC");
    activate("000700");
    ASSERT_EQ(w->aig_affi, "O");
    messages->clear();
    tab(1);
    EXPECT_TRUE(shown("DBGrid4"));
    EXPECT_FALSE(shown("Frame300"));  // no line entry
    EXPECT_EQ(gv().aig_modif, 0);
    tab(2);
    // No invoicing question (the footer's reload may tell again that the document is transferred).
    EXPECT_FALSE(messages->texts().contains("Voulez-vous facturer un Bon de Livraison ?"));
    // Nothing was written.
    EXPECT_EQ(inst->open("vente.mdb").scalar("select fac_cpt from strface where fac_no = '000700'").toString(), "T");
}

TEST_F(FacgesTabs, ATransferNoteEndsItsEntryOnTheFooterStep) {
    client("000100", "CLINIQUE DU PARC");
    doc("bontrs.mdb", number("000020"));
    inst->open("bontrs.mdb").execute("update strface set fac_mon = '001' where fac_no = '000020'");
    param("D", "001", "DEPOT PRINCIPAL");
    open("BTR");
    activate("000020");
    tab(1);
    ASSERT_EQ(w->selected_tab(), 1);
    messages->clear();
    tab(2);
    // Committed through the close request, and back to the list; no footer.
    EXPECT_FALSE(shown("Frame100"));
    EXPECT_TRUE(shown("Frame200"));
    EXPECT_FALSE(shown("Frame9"));
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(gv().aig_modif, 0);
}

TEST_F(FacgesTabs, AListFillDuringAnEntryKeepsTheEntry) {
    doc("bonliv.mdb", number("000500"));
    open("LIV");
    activate("000500");
    w->bt_txtno = QStringLiteral("000001");
    w->charge_liste_doc();
    EXPECT_TRUE(shown("Frame100"));
    EXPECT_TRUE(enabled("txtcde"));
    EXPECT_TRUE(enabled("txtno"));
    EXPECT_TRUE(w->bt_txtno.isEmpty());
    EXPECT_EQ(gv().aig_modif, -1);
}

}  // namespace
