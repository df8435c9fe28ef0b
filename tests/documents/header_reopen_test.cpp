// A stored document reopened and its header changed; the footer and its payment terms.
#include "tests/documents/header_fixture.h"
#include "tests/support/card_desk.h"

#include "documents/line_commit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dates.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace kv::test::header {
namespace {

// Helpers for documents that already exist. create() leaves no window open and returns the number,
// reopen() goes back in through the grid as the operator does, and quoteOnItsFooter() leaves its
// window open for the test to act on.
class HeaderReopen : public HeaderFixture {
protected:
    // A document made through the window, then the window closed.
    QString create(const QString& kind, const QString& clientCode) {
        ScriptedMessages msgs;
        open(kind);
        startDocument(clientCode);
        if (kind == "BTR") chooseExitDepot(QStringLiteral("101"));
        toLines();
        // The number is read before the window goes, since text() looks the box up in w.
        const QString number = text("txtno");
        delete w.data();
        return number;
    }
    // A free text line written through the line commit, so that the new document is kept when
    // its entry ends.
    void freeTextLine(const QString& kind, const QString& number) {
        // The date and client are copied from the open window, so this must be called while the
        // document is still on screen.
        documents::DocumentHeader h;
        h.kind = kind;
        h.docNo = number;
        h.docDate = find<ui::DateEdit>(w, QStringLiteral("Mskfdat"))->text();
        h.client = text("txtcde");
        documents::LineEntry e;
        e.ref = QStringLiteral("TX");
        e.li1 = QStringLiteral("Livraison urgente");
        documents::add_untracked_line(kindDb(kind), h, 3, e);
    }
    // A new quote with one line, its footer shown; returns the quote's number.
    QString quoteOnItsFooter() {
        // No ScriptedMessages is made here: the caller must already hold one to receive what the
        // window says.
        open(QStringLiteral("DEV"));
        startDocument(QStringLiteral("1"));
        toLines();
        const QString number = text("txtno");
        freeTextLine(QStringLiteral("DEV"), number);
        click(w, QStringLiteral("Option100_2"));
        settle();
        return number;
    }
    void reopen(const QString& kind, const QString& number, ScriptedMessages& msgs) {
        open(kind);
        auto* grid = find<ui::DataGrid>(w, QStringLiteral("DBGrid3"));
        focus_on(grid);
        // The row is found by its number; when none matches, the current record stays where it
        // was.
        for (int r = 0; r < grid->rowCountShown(); ++r)
            if (grid->valueAt(r, QStringLiteral("fac_no")).toString() == number) grid->setCurrentRecord(r);
        // Both answers are queued before the row is activated, because the questions come up
        // during the activation. A quote or an order asks a second one, so the order of these two
        // lines matters.
        msgs.answer(ui::Answer::No);  // not printed
        if (kind == "DEV" || kind == "CDE") msgs.answer(ui::Answer::No);  // not deleted
        grid->activateRow(grid->currentRecord());
        settle();
    }
};

TEST_F(HeaderReopen, AChangedHeaderIsWrittenWithoutANewNumber) {
    const QString number = create(QStringLiteral("DEV"), QStringLiteral("1"));
    ASSERT_EQ(number, "000001");
    ScriptedMessages msgs;
    reopen(QStringLiteral("DEV"), number, msgs);
    EXPECT_EQ(text("txtno"), number);
    EXPECT_EQ(text("txtnom"), "CLINIQUE DU PARC");
    type_into(w, QStringLiteral("Txtfrn"), QStringLiteral("REF MODIFIEE"));
    type_into(w, QStringLiteral("txtpat"), QStringLiteral("PATIENT X"));
    toLines();
    EXPECT_EQ(headerField("DEV", number, "fac_refc").toString(), "REF MODIFIEE");
    EXPECT_EQ(headerField("DEV", number, "fac_pat").toString(), "PATIENT X");
    EXPECT_EQ(headers("DEV"), 1);
    // The counter still shows the number given at creation: rewriting a stored header takes no new
    // one.
    EXPECT_EQ(counterValue("DEV", this_year()), "000001");
}

TEST_F(HeaderReopen, AHeaderChangedRightAfterTheOpeningKeepsTheTotalOfItsLines) {
    const QString number = create(QStringLiteral("LIV"), QStringLiteral("1"));
    // The line and the header total are written straight to the database, both at 150.75, so that
    // the header has a total other than zero to lose when it is rewritten.
    kindDb("LIV").execute(QStringLiteral("insert into strfacl (fac_aa, fac_no, fac_lg, fac_clt, fac_ref, fac_ht) "
                                         "values (?, ?, '003', '000001', 'ART', 150.75)"),
                          {this_year(), number});
    kindDb("LIV").execute(QStringLiteral("update strface set fac_ht = 150.75 where fac_no = ?"), {number});
    ScriptedMessages msgs;
    reopen(QStringLiteral("LIV"), number, msgs);
    type_into(w, QStringLiteral("Txtfrn"), QStringLiteral("BL CORRIGE"));
    // The header is saved without the lines having been shown since the reopening, so the total
    // must come from what the opening itself loaded.
    toLines();
    EXPECT_EQ(headerField("LIV", number, "fac_refc").toString(), "BL CORRIGE");
    EXPECT_DOUBLE_EQ(headerField("LIV", number, "fac_ht").toDouble(), 150.75);
}

TEST_F(HeaderReopen, AHeaderRemovedMeanwhileIsRefusedWhenWritten) {
    const QString number = create(QStringLiteral("CDE"), QStringLiteral("1"));
    ScriptedMessages msgs;
    reopen(QStringLiteral("CDE"), number, msgs);
    // The row vanishes while the window still shows the document, so the window finds out only
    // when it writes.
    kindDb("CDE").execute(QStringLiteral("delete from strface"));
    // Drops whatever the reopening said, so that the comparison covers the refused write alone.
    msgs.clear();
    toLines();
    EXPECT_EQ(msgs.texts(), QStringList({"cette facture n'existe pas", "Opération abandonnée"}));
    EXPECT_TRUE(find<QGroupBox>(w, "Frame100")->isHidden());
}

TEST_F(HeaderReopen, TheDueDateFollowsAChangedPaymentModeOnly) {
    const QString number = create(QStringLiteral("FAC"), QStringLiteral("2"));  // mode 01
    // A due date far from anything a payment mode would give; if the reopening worked it out
    // again, the next check would show it.
    kindDb("FAC").execute(QStringLiteral("update strface set fac_ech = '05/05/2040' where fac_no = ?"), {number});
    ScriptedMessages msgs;
    reopen(QStringLiteral("FAC"), number, msgs);
    EXPECT_EQ(find<ui::DateEdit>(w, "Mskedat")->text(), "05/05/2040");  // the stored due date
    auto* modes = find<QComboBox>(w, "Combo6");
    const auto choose = [&](const QString& code) {
        // The separator is part of the match, so the whole code is compared and not just its
        // beginning.
        for (int i = 0; i < modes->count(); ++i)
            if (modes->itemText(i).startsWith(code + " # ")) modes->setCurrentIndex(i);
        focus_on(modes);
        leave_focus(modes);
    };
    choose(QStringLiteral("03"));
    // Mode 03 is seeded as one month, then the end of that month. A document of 15/01/2026 goes to
    // 15/02/2026 and is due on 28/02/2026. addMonths() also shortens 31/01 to the last day of
    // February, so the month is never overshot.
    const QDate d = ui::parse_french_date(find<ui::DateEdit>(w, "Mskfdat")->text()).addMonths(1);
    EXPECT_EQ(text("Txtrglt"), "03");
    EXPECT_EQ(find<ui::DateEdit>(w, "Mskedat")->text(),
              QDate(d.year(), d.month(), d.daysInMonth()).toString("dd/MM/yyyy"));
    EXPECT_EQ(find<QLabel>(w, "Label18")->text(), "TRAITE 30 J FIN DE MOIS");
    // Back to the stored mode: the due date shown stays.
    const QString shown = find<ui::DateEdit>(w, "Mskedat")->text();
    choose(QStringLiteral("01"));
    EXPECT_EQ(find<ui::DateEdit>(w, "Mskedat")->text(), shown);
}

// An impossible date is refused on its box, the focus kept there and nothing taken or
// written: the document date of a new or a stored document when the entry moves to the
// lines, the due date when the document is closed from its footer.
TEST_F(HeaderReopen, ImpossibleDatesAreRefusedOnTheirBox) {
    ScriptedMessages msgs;
    // A day its month does not have, figures out of range, and a mask filled only in part.
    for (const char* date : {"31/02/2026", "99/99/9999", "12/03/____"}) {
        SCOPED_TRACE(date);
        open(QStringLiteral("FAC"));
        startDocument(QStringLiteral("1"));
        type_into(w, QStringLiteral("Mskfdat"), QString::fromLatin1(date));
        msgs.clear();
        toLines();
        EXPECT_EQ(msgs.texts(), QStringList{});  // refused in silence, the focus back in the box
        // The entry stays on the header: the option for the lines was clicked, but the choice is
        // back on the first one.
        EXPECT_TRUE(find<QRadioButton>(w, "Option100_0")->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Mskfdat"));
        // The date is checked before a number is taken, so a refused entry leaves neither a gap in
        // the numbering nor a header. This also lets each turn of the loop start from the same
        // state.
        EXPECT_EQ(counterValue("FAC", this_year()), "000000");
        EXPECT_EQ(headers("FAC"), 0);
        delete w.data();
    }

    const QString stored = create(QStringLiteral("FAC"), QStringLiteral("1"));
    // Kept for comparison, as a new document's date is not fixed by the test.
    const QString storedDate = headerField("FAC", stored, "fac_datf").toString();
    reopen(QStringLiteral("FAC"), stored, msgs);
    type_into(w, QStringLiteral("Mskfdat"), QStringLiteral("30/02/2026"));
    msgs.clear();
    toLines();
    EXPECT_EQ(msgs.texts(), QStringList{});  // refused in silence, the focus back in the box
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Mskfdat"));
    EXPECT_EQ(headerField("FAC", stored, "fac_datf").toString(), storedDate);
    delete w.data();

    const QString number = quoteOnItsFooter();
    // The due date worked out at creation, which must survive each refused close below.
    const QString due = headerField("DEV", number, "fac_ech").toString();
    for (const char* date : {"31/02/2026", "99/99/9999"}) {
        SCOPED_TRACE(date);
        type_into(w, QStringLiteral("Mskedat"), QString::fromLatin1(date));
        msgs.clear();
        // Closing from the footer first commits the header, so an invalid due date must stop the
        // close as well as the write.
        w->close();
        settle();
        // w becomes null if its window is destroyed. The assertion ends the test there, since the
        // lines that follow look inside the window.
        ASSERT_FALSE(w.isNull());
        EXPECT_EQ(msgs.texts(), QStringList{"Date d'échéance invalide"});
        EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Mskedat"));
        EXPECT_FALSE(find<QGroupBox>(w, "Frame9")->isHidden());
        EXPECT_EQ(headerField("DEV", number, "fac_ech").toString(), due);
    }
    // A real date is written.
    type_into(w, QStringLiteral("Mskedat"), QStringLiteral("28/02/2026"));
    msgs.clear();
    w->close();
    settle();
    // Read from the database and not from the window, which may be gone after a close that
    // succeeds.
    EXPECT_EQ(headerField("DEV", number, "fac_ech").toString(), "28/02/2026");
}

TEST_F(HeaderReopen, TheFooterOfADeliveryNoteHidesItsPaymentFields) {
    ScriptedMessages msgs;
    open(QStringLiteral("LIV"));
    startDocument(QStringLiteral("1"));
    toLines();
    ASSERT_EQ(text("txtno"), "000001");
    click(w, QStringLiteral("Option100_2"));
    settle();
    EXPECT_FALSE(find<QGroupBox>(w, "Frame9")->isHidden());
    // These belong to payment and are hidden on a delivery note; the due date, checked in the next
    // loop, stays.
    for (const char* hidden : {"Combo6", "Txtrem", "Txtesc", "Txtacpt", "Txtrglt", "Label18"})
        EXPECT_TRUE(find<QWidget>(w, hidden)->isHidden()) << hidden;
    for (const char* shown : {"Mskedat", "Txtport", "Txtexo"})
        EXPECT_FALSE(find<QWidget>(w, shown)->isHidden()) << shown;
    // The way back to the lines is closed once the footer is shown.
    EXPECT_FALSE(find<QRadioButton>(w, "Option100_1")->isEnabled());
    EXPECT_EQ(gv().aig_modif, -1);
}

TEST_F(HeaderReopen, FooterAmountsAreWrittenAsShownWithTheDecimalComma) {
    ScriptedMessages msgs;
    const QString number = quoteOnItsFooter();
    // Typed with a decimal comma and stored as a number: "12,50" is read back as 12.5 and "2,5" as
    // 2.5.
    type_into(w, QStringLiteral("Txtport"), QStringLiteral("12,50"));
    type_into(w, QStringLiteral("Txtrem"), QStringLiteral("2,5"));
    click(w, QStringLiteral("Option2_0"));
    msgs.clear();
    w->close();  // the close request on the footer commits the header
    settle();
    EXPECT_DOUBLE_EQ(headerField("DEV", number, "fac_port").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(headerField("DEV", number, "fac_rem").toDouble(), 2.5);
    EXPECT_EQ(headerField("DEV", number, "fac_fco").toString(), "O");
    // The client was typed as "1"; the commit from the footer keeps the full six-digit code in the
    // header.
    EXPECT_EQ(headerField("DEV", number, "fac_clt").toString(), "000001");
}

TEST_F(HeaderReopen, AnAmountThatIsNotANumberIsToldAndNothingIsWritten) {
    ScriptedMessages msgs;
    const QString number = quoteOnItsFooter();
    type_into(w, QStringLiteral("Txtport"), QStringLiteral("douze"));
    msgs.clear();
    w->close();
    settle();
    // Must stop the test when there is no message, as front() on an empty list is undefined.
    ASSERT_FALSE(msgs.texts().isEmpty());
    // The message has to quote the text as typed, so that the operator can tell which entry was
    // refused.
    EXPECT_TRUE(msgs.texts().front().contains("douze")) << msgs.texts().front().toStdString();
    // The carriage keeps the value it had when the quote was created; no part of "douze" is turned
    // into a number.
    EXPECT_DOUBLE_EQ(headerField("DEV", number, "fac_port").toDouble(), 0);
    EXPECT_FALSE(w.isNull());
}

TEST_F(HeaderReopen, TheCumulatedHtOfTheLinesIsShownAndWritten) {
    ScriptedMessages msgs;
    open(QStringLiteral("DEV"));
    startDocument(QStringLiteral("1"));
    toLines();
    const QString number = text("txtno");
    // A document without lines shows a formatted zero, not an empty label.
    EXPECT_EQ(find<QLabel>(w, "lblht")->text(), "0,00");
    // Two lines written as the line entry writes them, then the header re-read.
    for (const auto& [line, ht] : {std::pair{"003", 1000.25}, std::pair{"006", 234.25}})
        kindDb("DEV").execute(QStringLiteral("insert into strfacl (fac_aa, fac_no, fac_lg, fac_clt, fac_ref, fac_ht) "
                                             "values (?, ?, ?, '000001', 'ART', ?)"),
                              {this_year(), number, QString::fromLatin1(line), ht});
    // The rows were added behind the window's back, so the total on screen changes only once the
    // header is read again.
    w->relit_entete();
    // 1000.25 + 234.25 = 1234.50, shown with grouped thousands and a decimal comma. Only the lines
    // were inserted and the header's fac_ht was left alone, so the figure can come only from
    // adding them up.
    EXPECT_EQ(find<QLabel>(w, "lblht")->text(), "1 234,50");
    click(w, QStringLiteral("Option100_2"));
    settle();
    // The close from the footer writes the total shown into the header, which the last check reads
    // as a plain number.
    w->close();
    settle();
    EXPECT_DOUBLE_EQ(headerField("DEV", number, "fac_ht").toDouble(), 1234.5);
}

}  // namespace
}  // namespace kv::test::header

namespace kv::test::header {
namespace {

// Two desks on one document: desk B reopens a stored proforma and types the patient, desk A
// (another process of the program) rewrites the header with another client reference; desk B's
// header is refused, naming the document, desk A's reference stays, and the header tab shows
// the document as stored; typed again from there, both changes stand.
TEST_F(HeaderReopen, AHeaderLoadedBeforeAnotherDesksRewriteIsRefusedAndShownAsStored) {
    const QString number = create(QStringLiteral("DEV"), QStringLiteral("1"));
    ScriptedMessages msgs;
    reopen(QStringLiteral("DEV"), number, msgs);
    ASSERT_EQ(text("txtno"), number);
    const QString before = headerField("DEV", number, "fac_refc").toString();
    // Typed before the other desk saves, so this window holds an unsaved change on top of a header
    // that is about to become out of date.
    type_into(w, QStringLiteral("txtpat"), QStringLiteral("PATIENT B"));
    // The assertion matters: without a successful save at the other desk there is no conflict, and
    // the checks below would prove nothing.
    ASSERT_EQ(save_at_another_desk("entete", inst.data(), "DEV/" + number, "fac_refc", "REF A-DESK", {gv().cod_ste}), "ok");
    msgs.clear();
    toLines();
    EXPECT_EQ(msgs.texts(), QStringList{"La proforma " + number +
                                        " a été modifiée sur un autre poste depuis son affichage : rien n'est "
                                        "enregistré ; elle est affichée telle qu'elle est maintenant."});
    // Guards the next check: had the reference been "REF A-DESK" from the start, finding it there
    // would not show that the other desk's save went through.
    EXPECT_NE(before, "REF A-DESK");
    EXPECT_EQ(headerField("DEV", number, "fac_refc").toString(), "REF A-DESK");
    // The header is refused as a whole. The patient is not merged in, although the other desk
    // changed a different field.
    EXPECT_EQ(headerField("DEV", number, "fac_pat").toString(), "");
    EXPECT_TRUE(find<QWidget>(w, QStringLiteral("Frame1"))->isVisible());
    // The window has reloaded the header: the other desk's reference appears, and the patient
    // typed here is gone from its box.
    EXPECT_EQ(text("Txtfrn"), "REF A-DESK");
    EXPECT_EQ(text("txtpat"), "");

    // This time the entry starts from the reloaded header, so it no longer counts as out of date
    // and is accepted.
    type_into(w, QStringLiteral("txtpat"), QStringLiteral("PATIENT B"));
    msgs.clear();
    toLines();
    // Only the conflict message is ruled out; other messages during the save would not fail this
    // check.
    EXPECT_EQ(msgs.texts().filter("autre poste"), QStringList());
    EXPECT_EQ(headerField("DEV", number, "fac_refc").toString(), "REF A-DESK");
    EXPECT_EQ(headerField("DEV", number, "fac_pat").toString(), "PATIENT B");
    EXPECT_EQ(headers("DEV"), 1);
}

}  // namespace
}  // namespace kv::test::header
