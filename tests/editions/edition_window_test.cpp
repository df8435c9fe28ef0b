// The edition window driven as an operator does: range entry of a reprint, copy counts,
// the priced-edition box, OK, and the return path to the calling window.
#include "edition_fixture.h"
#include "editions/QV_docedt.h"
#include "editions/QV_docCH.h"
#include "editions/QV_docZK.h"
#include "editions/QV_docbarre.h"
#include "editions/QV_docedtKstr.h"
#include "editions/ZRB_docedt.h"
#include "tests/support/entry_desk.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QtTest/QTest>
#include <functional>

namespace kv::test {
namespace {

class EditionWindowTest : public EditionFixture {
protected:
    EditionWindowTest() = default;
    explicit EditionWindowTest(const QString& name) : EditionFixture(QStringLiteral("QX"), name) {}
    void SetUp() override {
        EditionFixture::SetUp();
        stub_caller_windows();
        document("vente.mdb", edition_header("000012"), {edition_line("000012", 1, "A", 1, 10.00)});
        document("vente.mdb", edition_header("000015"), {edition_line("000015", 1, "A", 1, 10.00)});
        document("bonliv.mdb", edition_header("000080"), {edition_line("000080", 1, "A", 1, 10.00)});
    }
    void TearDown() override { close_edition_windows(window); }
    template <typename W = editions::QV_docedt>
    W* open(const QString& kind, const QString& mode, const QString& deb = {}, const QString& fin = {}) {
        gv().typ_doc = kind;
        gv().typ_doc2 = kind;
        gv().mode_edt = mode;
        gv().num_deb = deb;
        gv().num_fin = fin;
        return show_edition<W>(window);
    }
    bool shown(const char* name) const {
        QWidget* w = find<QWidget>(window, QLatin1String(name));
        return w->isVisibleTo(window);
    }
    QPointer<QWidget> window;
};

TEST_F(EditionWindowTest, ReprintTakesTheRangeThenTheCopiesAndCloses) {
    auto* w = open("FAC", "RED");
    EXPECT_EQ(w->objectName(), "QV_docedt");
    EXPECT_EQ(w->windowTitle(), "Korvalis -  Edition des documents de vente");
    EXPECT_TRUE(shown("Frame1"));
    EXPECT_TRUE(shown("frmmaj"));
    EXPECT_FALSE(shown("Cmdok"));
    type_into(w, "txtfirstfac", "15");
    type_into(w, "txtlastfac", "12");
    EXPECT_EQ(find<QLineEdit>(w, "txtfirstfac")->text(), "000015");
    EXPECT_EQ(find<QLineEdit>(w, "txtlastfac")->text(), "000012");
    click(w, "cmdvalide");
    EXPECT_EQ(messages.last(), "N° FIN > N° DEBUT ??? ");
    // The range entry stays open with its buttons for another try.
    EXPECT_TRUE(shown("frmmaj"));
    EXPECT_TRUE(shown("Frame1"));
    EXPECT_FALSE(shown("Cmdok"));
    type_into(w, "txtfirstfac", "12");
    EXPECT_TRUE(shown("frmmaj"));
    type_into(w, "txtlastfac", "15");
    click(w, "cmdvalide");
    EXPECT_FALSE(shown("frmmaj"));
    EXPECT_TRUE(shown("Cmdok"));
    EXPECT_TRUE(shown("Frame4"));
    EXPECT_FALSE(shown("Frame3"));
    EXPECT_EQ(find<QLineEdit>(w, "txtexpfa")->text(), "1");
    EXPECT_EQ(gv().num_deb, "000012");
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(w, "Cmdok");
    settle();
    EXPECT_TRUE(window.isNull());  // closed after the run
    EXPECT_EQ(pages(), 2);
    EXPECT_NE(printed("FACTURE N° 000015 du 15/03/2026"), nullptr);
    EXPECT_EQ(gv().num_doc, "000015");
    EXPECT_FALSE(WindowRegistry::instance().requests().contains("QV_gespose"));  // RED shows nothing
}

// A reprint of a range while another process of the program has one of its invoices, or one
// of its credit notes (the same table, reprinted as credit notes), in entry: that document is
// printed as it stands, named, and nothing of it is written back; the others of the range take
// their totals.
TEST_F(EditionWindowTest, AReprintWritesNothingBackIntoAnInvoiceInEntryAtALiveDesk) {
    // The credit notes are reprinted from the factoring company's window, whose edition reads
    // them from the invoices' table.
    const struct {
        const char* kind;
        const char* held;
        const char* text;
        std::function<QWidget*()> open;
    } cases[] = {{"FAC", "000012",
                  "La facture 000012 est en cours de saisie sur le poste %1 (claire) : elle est imprimée telle "
                  "qu'elle est, sans que ses totaux soient enregistrés.",
                  [this]() -> QWidget* { return open<editions::QV_docedt>("FAC", "RED"); }},
                 {"AVO", "000013",
                  "L'avoir 000013 est en cours de saisie sur le poste %1 (claire) : il est imprimé tel qu'il est, "
                  "sans que ses totaux soient enregistrés.",
                  [this]() -> QWidget* { return open<editions::QV_docZK>("AVO", "RED"); }},
                 // A credit note typed in the invoices' window: its desk records an invoice.
                 {"FAC", "000013",
                  "L'avoir 000013 est en cours de saisie sur le poste %1 (claire) : il est imprimé tel qu'il est, "
                  "sans que ses totaux soient enregistrés.",
                  [this]() -> QWidget* { return open<editions::QV_docedt>("FAC", "RED"); }}};
    // A credit note: an invoice of the same table whose lines carry negative quantities.
    document("vente.mdb", edition_header("000013"), {edition_line("000013", 1, "A", -2, 10.00)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        for (const char* no : {"000012", "000013", "000015"})
            inst.open("vente.mdb").execute("UPDATE strface SET fac_ht = 0, fac_ttc = 0 WHERE fac_no = ?",
                                           {QString::fromLatin1(no)});
        messages.clear();
        EntryDesk desk;
        ASSERT_TRUE(desk.hold(gv().chemin_app, QStringLiteral("claire"), QString::fromLatin1(c.held), 0,
                              QString::fromLatin1(c.kind)));
        QWidget* w = c.open();
        ASSERT_TRUE(window) << messages.texts().join(u'|').toStdString();
        type_into(w, "txtfirstfac", "12");
        type_into(w, "txtlastfac", "15");
        click(w, "cmdvalide");
        dialog.confirm(QStringLiteral("KORVALIS TEST"));
        click(w, "Cmdok");
        settle();
        EXPECT_TRUE(messages.texts().contains(QString::fromUtf8(c.text).arg(db::this_host())))
            << messages.texts().join(u'|').toStdString();
        if (QLatin1String(c.kind) == QLatin1String("FAC")) {
            EXPECT_NE(printed("FACTURE N° 000012 du 15/03/2026"), nullptr);
            EXPECT_NE(printed("FACTURE N° 000015 du 15/03/2026"), nullptr);
        }
        EXPECT_EQ(headerField("vente.mdb", c.held, "fac_ht").toDouble(), 0.0);
        EXPECT_EQ(headerField("vente.mdb", c.held, "fac_ttc").toDouble(), 0.0);
        EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000015", "fac_ht").toDouble(), 10.0);
        EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000015", "fac_ttc").toDouble(), 12.0);
        EXPECT_EQ(desk.finish(), 0);
        if (window) delete window.data();
        clearRecording();
    }
}

// A reprint of one document: its number typed in the start box, Tab, "Valider". Leaving the
// start box gives an end box still empty the same number; one already typed is kept.
TEST_F(EditionWindowTest, OneDocumentIsItsStartNumberAndTab) {
    auto* w = open("FAC", "RED");
    auto* first = find<QLineEdit>(w, "txtfirstfac");
    auto* last = find<QLineEdit>(w, "txtlastfac");
    focus_on(first);
    QTest::keyClicks(first, "15");
    QTest::keyClick(first, Qt::Key_Tab);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), last);
    EXPECT_EQ(first->text(), "000015");
    EXPECT_EQ(last->text(), "000015");
    messages.clear();
    click(w, "cmdvalide");
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_TRUE(shown("Cmdok"));
    EXPECT_EQ(gv().num_deb, "000015");
    EXPECT_EQ(gv().num_fin, "000015");
}

TEST_F(EditionWindowTest, AnEndNumberTypedIsKeptWhenTheStartBoxIsLeftAgain) {
    auto* w = open("FAC", "RED");
    type_into(w, "txtlastfac", "15");
    type_into(w, "txtfirstfac", "12");
    EXPECT_EQ(find<QLineEdit>(w, "txtlastfac")->text(), "000015");
}

TEST_F(EditionWindowTest, DeliveryNoteCopiesAndThePricedEditionBox) {
    QWidget* facges = WindowRegistry::instance().open("QV_facges");
    auto* w = open("LIV", "EDT", "000080", "000080");
    EXPECT_FALSE(facges->isVisible());  // hidden while the edition runs
    EXPECT_FALSE(shown("Frame1"));
    EXPECT_TRUE(shown("Frame3"));
    EXPECT_FALSE(shown("Frame5"));
    EXPECT_EQ(find<QLineEdit>(w, "Txtexpbl")->text(), "1");
    EXPECT_EQ(find<QLineEdit>(w, "txtexpfp")->text(), "0");
    auto* val = find<QLineEdit>(w, "Txtval");
    type_into(w, "Txtval", "x");
    settle();
    EXPECT_EQ(val->text(), "O");
    type_into(w, "Txtval", "n");
    EXPECT_EQ(val->text(), "N");
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(w, "Cmdok");
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(facges->isVisible());  // the return path shows the documents window again
    EXPECT_EQ(rec().findText("NET A PAYER", 0), nullptr);  // unvalued copy
}

TEST_F(EditionWindowTest, ShippingFollowUpModeShowsBothWindowsAgain) {
    QWidget* facges = WindowRegistry::instance().open("QV_facges");
    QWidget* expedition = WindowRegistry::instance().open("QV_expedition");
    open("LIV", "XXX", "000080", "000080");
    EXPECT_FALSE(facges->isVisible());
    EXPECT_FALSE(expedition->isVisible());
    click(window, "cmdannule");  // hidden, yet the window's own close runs the same path
    window->close();
    settle();
    EXPECT_TRUE(facges->isVisible());
    EXPECT_TRUE(expedition->isVisible());
}

TEST_F(EditionWindowTest, DocumentFromAPlacementConfirmationReturnsToIt) {
    gv().num_orig = QStringLiteral("000123");
    open("FAC", "EDT", "000012", "000012");
    window->close();
    settle();
    EXPECT_TRUE(WindowRegistry::instance().requests().contains("QV_gespose"));
}

TEST_F(EditionWindowTest, KindWithoutDatabaseEndsTheLoadWithTheReport) {
    QWidget* facges = WindowRegistry::instance().open("QV_facges");
    facges->hide();
    gv().typ_doc = "CSG";
    gv().mode_edt = "EDT";
    auto* w = new editions::QV_docedt;
    window = w;
    EXPECT_FALSE(w->loaded());
    settle();
    EXPECT_TRUE(window.isNull());      // closed at once
    EXPECT_TRUE(facges->isVisible());  // by the return path
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.last().contains("CSG"));
}

class KestranWindow : public EditionWindowTest {
protected:
    KestranWindow() : EditionWindowTest(QStringLiteral("KESTRAN SAM")) {}
};

TEST_F(KestranWindow, LetterheadChoiceAndTwoDeliveryCopies) {
    auto* w = open("LIV", "EDT", "000080", "000080");
    EXPECT_TRUE(shown("Frame5"));
    EXPECT_TRUE(find<QRadioButton>(w, "Option1_1")->isChecked());
    EXPECT_EQ(find<QRadioButton>(w, "Option1_0")->text(), "Zodero");
    EXPECT_FALSE(shown("Frame8"));
    EXPECT_EQ(find<QLineEdit>(w, "Txtexpbl")->text(), "2");
}

TEST_F(EditionWindowTest, OlderEditionReadsTypDoc2AndAsksAboutAnEmptyDocument) {
    document("bonliv.mdb", edition_header("000090"), {});
    gv().typ_doc = QStringLiteral("FAC");
    auto* w = open<editions::ZRB_docedt>("LIV", "EDT", "000090", "000090");
    gv().typ_doc = QStringLiteral("FAC");
    EXPECT_EQ(w->objectName(), "ZRB_docedt");
    EXPECT_EQ(w->windowTitle(), "Edition des documents de vente");
    EXPECT_TRUE(shown("Frame5"));  // every QX company but NUVETH
    EXPECT_EQ(find<QRadioButton>(w, "Option1_0")->text(), "Veldrin");
    EXPECT_TRUE(find<QRadioButton>(w, "Option1_0")->isChecked());
    find<QLineEdit>(w, "Txtexpbl")->setText("2");
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    messages.answer(ui::Answer::Yes);  // first copy: cancel the empty document
    messages.answer(ui::Answer::No);
    click(w, "Cmdok");
    settle();
    EXPECT_EQ(messages.texts(), (QStringList{"Ce document est vide, voulez-vous l'annuler ? ",
                                             "Ce document est vide, voulez-vous l'annuler ? "}));
    EXPECT_EQ(headerField("bonliv.mdb", "000090", "fac_cpt").toString(), "T");
    EXPECT_EQ(pages(), 2);
    EXPECT_EQ(at(11000, 6050), "TVA");  // the older layout's head
    EXPECT_EQ(at(11300, 5900), "|");
    EXPECT_EQ(at(11400, 5900), "");
}

// A reversed range in the editions that keep their range entry open: the message, the focus
// back in the first box, Valider and Annuler shown and working at once (Annuler closes the
// window, Valider takes the range typed again). The second company variant hides them with
// the message until a box is typed into.
TEST_F(EditionWindowTest, ReversedRangeKeepsValiderAndAnnulerShown) {
    struct Case {
        const char* name;
        std::function<QWidget*()> open;
        bool buttonsKept;
    } cases[] = {
        {"QV_docedt", [this]() -> QWidget* { return open<editions::QV_docedt>("FAC", "RED"); }, true},
        {"ZRB_docedt", [this]() -> QWidget* { return open<editions::ZRB_docedt>("FAC", "RED"); }, true},
        {"QV_docCH", [this]() -> QWidget* { return open<editions::QV_docCH>("FAC", "RED"); }, true},
        {"QV_docZK", [this]() -> QWidget* { return open<editions::QV_docZK>("FAC", "RED"); }, true},
        {"QV_docbarre", [this]() -> QWidget* { return open<editions::QV_docbarre>("FAC", "RED"); }, true},
        {"QV_docedtKstr", [this]() -> QWidget* { return open<editions::QV_docedtKstr>("FAC", "RED"); },
         false},
    };
    for (const Case& c : cases) {
        for (bool cancel : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (cancel ? " Annuler" : " Valider"));
            messages.clear();
            QWidget* w = c.open();
            ASSERT_TRUE(w);
            EXPECT_EQ(w->objectName(), QLatin1String(c.name));
            type_into(w, "txtfirstfac", "15");
            type_into(w, "txtlastfac", "12");
            click(w, "cmdvalide");
            settle();
            EXPECT_EQ(messages.last(), "N° FIN > N° DEBUT ??? ");
            EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>(w, "txtfirstfac"));
            EXPECT_FALSE(shown("Cmdok"));
            EXPECT_EQ(shown("frmmaj"), c.buttonsKept);
            EXPECT_EQ(shown("cmdannule"), c.buttonsKept);
            if (!c.buttonsKept) {
                type_into(w, "txtfirstfac", "12");  // the range typed again brings them back
                EXPECT_TRUE(shown("frmmaj"));
            }
            if (cancel) {
                click(w, "cmdannule");
                settle();
                EXPECT_TRUE(window.isNull());
                continue;
            }
            type_into(w, "txtfirstfac", "12");
            type_into(w, "txtlastfac", "15");
            click(w, "cmdvalide");
            settle();
            EXPECT_FALSE(shown("frmmaj"));
            EXPECT_TRUE(shown("Cmdok"));
            EXPECT_EQ(gv().num_deb, "000012");
            EXPECT_EQ(gv().num_fin, "000015");
            close_edition_windows(window);
            stub_caller_windows();
        }
    }
}

}  // namespace
}  // namespace kv::test
