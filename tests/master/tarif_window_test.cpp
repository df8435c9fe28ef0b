// The client price grids: the window driven as the operator does, the rows it leaves in
// "grille.mdb", and the printed grid.
#include "master/QV_tarif.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/ui/datagrid.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"
#include "tests/editions/pdf_words.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QRegularExpression>
#include <QDate>
#include <array>
#include <tuple>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace kv::test {
namespace {

// Each test gets its own installation holding three clients, two families and four articles, and
// an operator sign-in. SetUp opens no window, so a test can add rows first; open_window() must
// come before the helpers that take w_. Checks on saved entries go through stored(), which reads
// the database and not the window's grid.
class TarifTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_context();
        messages_.emplace();
        inst_ = std::make_unique<Installation>(QStringLiteral("KJ"), QStringLiteral("ORTHO SUD"));
        const auto m = inst_->open(QStringLiteral("mondrel.mdb"));
        // The names differ in case on purpose: a search for "du" has to find both DUPONT CLINIQUE
        // and durand sa, and leave MARTIN out.
        for (auto [code, name, town] : {std::tuple{"000001", "DUPONT CLINIQUE", "LYON"},
                                        {"000002", "durand sa", "NICE"}, {"000003", "MARTIN", "PAU"}})
            m.execute("insert into strclient (clt_cod, clt_nom, clt_l5) values (?, ?, ?)",
                      {QString::fromLatin1(code), QString::fromLatin1(name), QString::fromLatin1(town)});
        for (auto [code, label] : {std::pair{"GEN", "Genou"}, {"HAN", "Hanche"}})
            m.execute("insert into strparam (cod_par, num_par, lib_par) values ('A', ?, ?)",
                      {QString::fromLatin1(code), QString::fromLatin1(label)});
        // Three articles can be offered as references; HAN-TXT, of kind T, must not be. The counts
        // of the references list in the tests rest on these four rows.
        for (auto [ref, fam, kind] : {std::tuple{"HAN-001", "HAN", "O"}, {"HAN-002", "HAN", "K"}, {"GEN-001", "GEN", "O"},
                                      {"HAN-TXT", "HAN", "T"}})
            m.execute("insert into strarticle (art_ref, art_li1, art_fam, art_aig) values (?, ?, ?, ?)",
                      {QString::fromLatin1(ref), QStringLiteral("LIB ") + QString::fromLatin1(ref),
                       QString::fromLatin1(fam), QString::fromLatin1(kind)});
        inst_->signIn();
    }
    void TearDown() override {
        // After a print the window has closed itself and w_ is null, and deleting null does
        // nothing. In the other tests this is what frees the window.
        delete w_.data();
        // Deferred deletions wait for an event loop, and none runs here, so they are carried out
        // by hand while the scripted messages and the installation still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        messages_.reset();
    }

    db::Database grille() const { return inst_->open(QStringLiteral("grille.mdb")); }
    // The client's rows as "family|reference|end|rate|amount", in the order written.
    QStringList stored(const QString& client = QStringLiteral("000001")) const {
        QStringList out;
        for (auto rs = grille().openRecordset("select * from strgrille where grille_client_cod = ? order by rowid", {client});
             !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (const char* f : {"grille_fam_cod", "grille_ref_cod", "grille_ref_fin", "grille_taux", "grille_montant"}) {
                const QVariant v = rs.value(QString::fromLatin1(f));
                // A null is written "-", which sets it apart from an empty string and from 0. A
                // row with a rate of 5, no end and no amount reads "GEN|GAMME|-|5|-".
                cells << (v.isNull() ? QStringLiteral("-") : v.toString());
            }
            out << cells.join('|');
        }
        return out;
    }
    void open_window() {
        w_ = new master::QV_tarif;
        w_->show();
    }
    ui::DataGrid* grid(const QString& name) { return find<ui::DataGrid>(w_, name); }
    QLineEdit* box(const QString& name) { return find<QLineEdit>(w_, name); }
    // Looks the client up by code and not by row number, since sorting and filtering move the
    // rows. A missing client is recorded as a failure without stopping the test, so the checks
    // that follow run with no client opened.
    void open_client(const QString& code) {
        auto* g = grid("DBGrid1");
        for (int r = 0; r < g->rowCountShown(); ++r)
            if (g->valueAt(r, "clt_cod").toString() == code) {
                double_click_cell(g, r, 0);
                return;
            }
        ADD_FAILURE() << "no client " << code.toStdString();
    }
    // One entry as the operator makes it: add, the lists, the range, the values, validate.
    void enter(const QString& family, const QString& reference, const QString& begin, const QString& end,
               const QString& amount, const QString& rate) {
        click(w_, "cmdajout_l");
        // An empty family, reference, beginning or end means the operator leaves that control
        // alone, so it keeps what the add button put there. It does not mean that the control is
        // emptied.
        if (!family.isEmpty()) {
            choose_entry(w_, "Combo1", family);
            focus_on(find<QComboBox>(w_, "Combo2"));  // leaving the families list offers its references
        }
        if (!reference.isEmpty()) choose_entry(w_, "Combo2", reference);
        // The references list is left even when nothing was chosen in it, so the window goes
        // through the same steps before the range is typed.
        enter_and_leave(w_, "Combo2");
        if (!begin.isEmpty()) type_into(w_, "selref", begin);
        if (!end.isEmpty()) type_into(w_, "selreffin", end);
        // Unlike the range, the amount and the rate are typed on each call, even when empty: an
        // empty argument here clears the box.
        type_into(w_, "txtmont", amount);
        type_into(w_, "txttaux", rate);
        click(w_, "cmdvalide_l");
    }

    ScriptedMessages& messages() { return *messages_; }

    std::unique_ptr<Installation> inst_;
    // Set in SetUp and reset in TearDown once the window is gone, so messages() may be called only
    // between the two.
    std::optional<ScriptedMessages> messages_;
    // Watches the window without owning it. It turns null when the window is destroyed, which is
    // how the print test sees that the window has closed.
    QPointer<master::QV_tarif> w_;
};

TEST_F(TarifTest, NameSearchAndClientGrid) {
    open_window();
    EXPECT_EQ(grid("DBGrid1")->rowCountShown(), 3);
    // isHidden() reads the frame's own state, whatever its parents show. The frame stays hidden
    // until a client is double-clicked.
    EXPECT_TRUE(find<QGroupBox>(w_, "Frame2")->isHidden());
    // Case and surrounding spaces must not count: both spellings keep two of the three clients.
    for (const char* typed : {"du", "  DU  "}) {
        type_into(w_, "selnom", QString::fromLatin1(typed));
        EXPECT_EQ(grid("DBGrid1")->rowCountShown(), 2) << typed;
    }
    type_into(w_, "selnom", "");
    EXPECT_EQ(grid("DBGrid1")->rowCountShown(), 3);
    type_into(w_, "selnom", "du");
    // The header click reorders the rows. If it also dropped the filter, MARTIN would come back
    // and the count would be 3.
    click_header(grid("DBGrid1"), 0);
    EXPECT_EQ(grid("DBGrid1")->valueAt(0, "clt_cod").toString(), "000001") << "the filter stays";
    EXPECT_EQ(grid("DBGrid1")->rowCountShown(), 2);

    open_client("000001");
    EXPECT_FALSE(find<QGroupBox>(w_, "Frame2")->isHidden());
    EXPECT_EQ(find<QGroupBox>(w_, "Frame2")->title(),
              "Les montants de remise accordés à ce client : 000001 - DUPONT CLINIQUE");
    EXPECT_EQ(grid("DBGrid3")->rowCountShown(), 0);
    auto* refs = find<QComboBox>(w_, "Combo2");
    EXPECT_EQ(refs->itemText(0), "GAMME# Toute la gamme");
    // No family has been chosen yet, so the list covers both: the whole-range entry, HAN-001,
    // HAN-002 and GEN-001 make 4. HAN-TXT would make it 5.
    EXPECT_EQ(refs->count(), 4) << "text articles are left out";
}

// Follows the key under which a row is saved: client, family, reference or beginning, and end,
// where no end is a value of its own. An entry on an existing key replaces that row, and one on a
// new key adds a row.
TEST_F(TarifTest, EntriesSaveOverAndRangesWithAndWithoutEnd) {
    open_window();
    open_client("000001");
    // Right after add, the lists untouched: a whole-family row for the first family.
    enter({}, {}, {}, {}, "0", "5");
    // The amount typed as 0 is stored as null, not as zero: a row holds either a rate or an
    // amount. GAMME stands in the reference field when the whole family is meant.
    EXPECT_EQ(stored(), QStringList({"GEN|GAMME|-|5|-"}));
    // One reference, then saved over with an amount: one row, the rate gone.
    enter("HAN# Hanche", "HAN-001# LIB HAN-001", {}, {}, "0", "3");
    enter("HAN# Hanche", "HAN-001# LIB HAN-001", {}, {}, "12,456", "0");
    // The second entry replaces the whole row: the rate of 3 becomes null and 12,456 is rounded to
    // two decimals, 12.46. The GEN row keeps its values.
    EXPECT_EQ(stored(), QStringList({"GEN|GAMME|-|5|-", "HAN|HAN-001|-|-|12.46"}));
    // Ranges of one beginning, with and without an end.
    enter("HAN# Hanche", "GAMME# Toute la gamme", "abc", "x", "0", "7");
    // This differs from the entry before only by its missing end, so it must add a second row. The
    // beginning takes the place of GAMME in the reference field, and both bounds are stored in
    // capitals, so "abc" and "ABC" are one key.
    enter("HAN# Hanche", "GAMME# Toute la gamme", "abc", {}, "0", "8");
    // Entries made so far may have raised messages of their own; clearing them lets the next check
    // compare the full list with the single expected text.
    messages().clear();
    // A beginning with no end replaces only the row without an end, whatever their order.
    enter("HAN# Hanche", "GAMME# Toute la gamme", "abc", {}, "0", "9");
    EXPECT_EQ(messages().texts(), QStringList({"Cette famille-référence a déjà un montant/taux dans la grille"}));
    // The row ending in X was stored first. A search on the beginning alone would have found it
    // and turned its 7 into 9.
    EXPECT_EQ(stored().filter("ABC"), QStringList({"HAN|ABC|X|7|-", "HAN|ABC|-|9|-"}));
    // Another end is another key.
    enter("HAN# Hanche", "GAMME# Toute la gamme", "ABC", "z", "0", "6");
    EXPECT_EQ(stored().filter("ABC").size(), 3);
    EXPECT_EQ(stored("000002"), QStringList()) << "other clients untouched";

    // Delete the row without an end: the ranges with an end stay.
    auto* g = grid("DBGrid3");
    // The beginning alone fits three rows here, so the null end is needed to pick the right one.
    // The row made current is the one the delete button acts on.
    for (int r = 0; r < g->rowCountShown(); ++r)
        if (g->valueAt(r, "grille_ref_cod").toString() == "ABC" && g->valueAt(r, "grille_ref_fin").isNull())
            g->setCurrentRecord(r);
    click(w_, "Cmdsupprime_l");
    EXPECT_EQ(stored().filter("ABC"), QStringList({"HAN|ABC|X|7|-", "HAN|ABC|Z|6|-"}));
    // The reference box still reads ABC after the deletion, a beginning that both remaining ranges
    // share.
    EXPECT_EQ(box("txtref")->text(), "ABC");
}

// Runs one refused entry per case for a client with no rows, so a single look at the table at the
// end proves that none of them wrote anything.
TEST_F(TarifTest, RefusalsWriteNothing) {
    open_window();
    open_client("000002");
    struct Case {
        const char* reference;
        const char* begin;
        const char* end;
        const char* amount;
        const char* rate;
        const char* message;
    };
    // A single reference takes neither a beginning nor an end. An amount of 0,001 rounds to 0,00
    // and so gets the same answer as no value at all. Text that is not a number is refused even
    // when the other box holds a good value, as with "douze" and 3, and so is the exponent form
    // 1e300.
    const Case cases[] = {
        {"HAN-001# LIB HAN-001", "", "Z", "0", "5", "cration impossible"},
        {"HAN-001# LIB HAN-001", "AB", "", "0", "5", "cration impossible"},
        {"GAMME# Toute la gamme", "", "", "0", "0", "Veuillez saisir un montant ou un taux"},
        {"GAMME# Toute la gamme", "", "", "abc", "", "« abc » n'est pas un nombre : saisissez par exemple 1 234,50."},
        {"GAMME# Toute la gamme", "", "", "douze", "3", "« douze » n'est pas un nombre : saisissez par exemple 1 234,50."},
        {"GAMME# Toute la gamme", "", "", "0", "1e300", "« 1e300 » n'est pas un nombre : saisissez par exemple 1 234,50."},
        {"GAMME# Toute la gamme", "", "", "0,001", "0", "Veuillez saisir un montant ou un taux"},
        {"GAMME# Toute la gamme", "", "", "10", "5", "Saisir un montant OU un taux, veuillez choisir"},
        // What no document line could take.
        {"GAMME# Toute la gamme", "", "", "0", "150", "Le taux de remise doit être compris entre 0 et 100 %."},
        {"GAMME# Toute la gamme", "", "", "0", "-20", "Le taux de remise doit être compris entre 0 et 100 %."},
        {"GAMME# Toute la gamme", "", "", "-50", "0", "Le montant spécifique ne peut pas être négatif."},
        {"GAMME# Toute la gamme", "", "", "99999999999", "0", "Le montant spécifique ne peut pas dépasser 999 999 999,99."},
    };
    for (const Case& c : cases) {
        // Neighbouring cases can expect the same text: without this, the rate of -20 would pass on
        // the message left by the rate of 150.
        messages().clear();
        // A refused entry stays open, so it is cancelled before the next one is added. In the
        // first round there is no entry to cancel.
        click(w_, "cmdannul_l");
        enter("HAN# Hanche", QString::fromUtf8(c.reference), QString::fromUtf8(c.begin), QString::fromUtf8(c.end),
              QString::fromUtf8(c.amount), QString::fromUtf8(c.rate));
        EXPECT_EQ(messages().last(), QString::fromUtf8(c.message)) << c.reference << " " << c.amount;
        EXPECT_FALSE(find<QGroupBox>(w_, "Frame5")->isHidden()) << "the entry stays open";
    }
    EXPECT_EQ(stored("000002"), QStringList());
    // The bounds themselves are taken.
    click(w_, "cmdannul_l");
    // An empty box counts as no value, just as 0 does. The amount that follows is typed with
    // spaces between its thousands and is stored as a plain number.
    enter("HAN# Hanche", "GAMME# Toute la gamme", {}, {}, "", "100");
    enter("GEN# Genou", "GAMME# Toute la gamme", {}, {}, "999 999 999,99", "");
    EXPECT_EQ(stored("000002"), QStringList({"HAN|GAMME|-|100|-", "GEN|GAMME|-|-|999999999.99"}));
}

// A range's beginning and end are keys of the grid: they take no more than their fields hold,
// and no invisible character that would make them read otherwise.
TEST_F(TarifTest, RangeBoundsTakeTheirFieldsSizeAndNoHiddenCharacter) {
    open_window();
    open_client("000003");
    messages().clear();
    // Both bounds are 25 characters long and are stored as their first 20. The cut raises no
    // message, unlike the hidden characters below.
    enter("HAN# Hanche", "GAMME# Toute la gamme", QString(25, QChar(u'A')), QString(25, QChar(u'Z')), "0", "4");
    EXPECT_EQ(messages().texts(), QStringList());
    EXPECT_EQ(stored("000003"), QStringList({"HAN|" + QString(20, QChar(u'A')) + "|" + QString(20, QChar(u'Z')) + "|4|-"}));
    // U+202E reverses the direction in which the text after it is displayed, and 0x07 is a control
    // character. Either would give a key that looks like HAN9 without being equal to it.
    for (const QChar hidden : {QChar(0x202E), QChar(0x07)}) {
        messages().clear();
        click(w_, "cmdajout_l");
        // Such characters cannot be typed; they come with a paste.
        QApplication::clipboard()->setText(QStringLiteral("HAN") + hidden + QStringLiteral("9"));
        focus_on(box("selref"));
        // The paste goes through the keyboard shortcut, so the field handles it as it would the
        // operator's own; setting the text directly would bypass that.
        press_key(box("selref"), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box("selref")->text(), "HAN9");
        // Stops the test here when no message came, because front() on an empty list is undefined.
        ASSERT_FALSE(messages().texts().isEmpty());
        EXPECT_TRUE(messages().texts().front().contains("n'est pas accepté")) << messages().texts().front().toStdString();
        click(w_, "cmdannul_l");
    }
}

TEST_F(TarifTest, PrintedGridPagesAndColumns) {
    // The rows are inserted directly, before the window opens. R00 alone has a rate, R01 alone has
    // an end, and the 45 rows from R01 on have an amount, so "7 %" and "FIN" each point to one
    // known line.
    const auto g = grille();
    // 46 rows of the client: the 46th alone on page 2.
    for (int i = 0; i < 46; ++i)
        g.execute("insert into strgrille (grille_client_cod, grille_client_nom, grille_fam_cod, grille_fam_nom, "
                  "grille_ref_cod, grille_ref_fin, grille_ref_nom, grille_taux, grille_montant) values "
                  "('000001', 'DUPONT CLINIQUE', 'HAN', 'Hanche', ?, ?, ?, ?, ?)",
                  {QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')), i == 1 ? QVariant("FIN") : QVariant(),
                   i == 1 ? kv::master::tarif::kMultiple : QStringLiteral("Ref"), i == 0 ? QVariant(7.25) : QVariant(),
                   i == 0 ? QVariant() : QVariant(1234.5)});
    open_window();
    open_client("000001");
    print::RecordingScope printer;
    print::ScriptedPrintDialog dialog;
    // The cancelled dialog comes first: it must send nothing to the printer and leave the client
    // open for the print that follows.
    dialog.cancel();
    click(w_, "cmdimp");
    EXPECT_TRUE(printer.recording().ops().empty());
    ASSERT_FALSE(w_.isNull()) << "cancel leaves the window open";

    dialog.confirm("KORVALIS TEST");
    click(w_, "cmdimp");
    settle();
    const auto& rec = printer.recording();
    EXPECT_EQ(rec.pageCount(), 2);
    EXPECT_TRUE(rec.texts(2).contains(QStringLiteral(" Editée le : ") + QDate::currentDate().toString("dd/MM/yyyy") +
                                      " - Page : 2"));
    // R45 is the 46th row, as numbering starts at R00. Checking its absence from page 1 as well
    // shows that it was moved and not printed twice.
    EXPECT_TRUE(rec.texts(2).contains("R45"));
    EXPECT_FALSE(rec.texts(1).contains("R45"));
    // The stored rate is 7.25 but the grid prints it as a whole percentage. Only R00 has a rate,
    // so the height checked next is that of the first line.
    const print::PrintOp* rate = rec.findText("7 %");
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->y, 1300);
    const print::PrintOp* end = rec.findText("FIN");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->x, 5200);
    const print::PrintOp* amount = rec.findText("1 234,50 €");
    ASSERT_NE(amount, nullptr);
    // This is where the amount starts, so the check bounds its left side only; its right edge is
    // measured in the PDF test on wide texts.
    EXPECT_LT(amount->x, 11200);
    EXPECT_TRUE(w_.isNull()) << "the window closes after a print";
}

TEST_F(TarifTest, PrintedGridToPdf) {
    open_window();
    open_client("000001");
    enter("HAN# Hanche", "GAMME# Toute la gamme", "abc", "x", "0", "7");
    const QString pdf = QDir(inst_->users()).filePath("grille.pdf");
    print::ScriptedPrintDialog dialog;
    dialog.confirmFile(pdf);
    click(w_, "cmdimp");
    const QString text = pdf_text(pdf);
    EXPECT_TRUE(text.contains("Grille tarifaire : 000001 - DUPONT CLINIQUE")) << text.toStdString();
    // A range has no single article name, so this text is printed in its place.
    EXPECT_TRUE(text.contains("Références multiples"));
    // The space before the percent sign is optional because text extracted from a PDF may lose it.
    EXPECT_TRUE(text.contains(QRegularExpression("7 ?%"))) << text.toStdString();
}

// A line of an article whose reference and name are wide capitals at their fields' full
// length, between lines of short texts, and a range of wide references: each text whole inside
// its column, over no other text, the rate and amount clear of it.
TEST_F(TarifTest, WideCapitalsStayInsideTheirColumns) {
    // W is among the widest letters in common fonts, so these lengths give about the widest text
    // the two fields can hold. The article is inserted before the window opens, so that its
    // references list can offer it.
    const QString wideRef(13, u'W'), wideLi1(40, u'W');
    inst_->open(QStringLiteral("mondrel.mdb"))
        .execute("insert into strarticle (art_ref, art_li1, art_fam, art_aig) values (?, ?, 'HAN', 'O')", {wideRef, wideLi1});
    open_window();
    open_client("000001");
    enter("HAN# Hanche", "HAN-001# LIB HAN-001", {}, {}, "0", "3");
    // The only entry with an amount; the others have rates. The euro sign and "234,50" looked for
    // below can therefore only come from this line.
    enter("HAN# Hanche", wideRef + "# " + wideLi1, {}, {}, "1234,5", "0");
    enter("HAN# Hanche", "GAMME# Toute la gamme", QString(10, u'W'), QString(10, u'M'), "0", "7");
    enter("HAN# Hanche", "HAN-002# LIB HAN-002", {}, {}, "0", "4");
    const QString pdf = QDir(inst_->users()).filePath("grille-large.pdf");
    print::ScriptedPrintDialog dialog;
    dialog.confirmFile(pdf);
    click(w_, "cmdimp");
    const std::vector<PdfPage> pages = pdf_pages(pdf);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pdf_layout_faults(pages), QStringList());
    for (const QString& t : {wideRef, wideLi1, QString(10, u'W'), QString(10, u'M')})
        EXPECT_TRUE(pdf_whole(pages, t)) << t.toStdString() << " " << pages.front().text().toStdString();
    // The amount's sign inside the frame, whose right edge stands 500 twips right of the
    // "Tarif" heading's start (25 points).
    const auto word = [&](const QString& t) {
        // Returns the box of the first word on page 1 that ends with the text, or a null rectangle
        // if there is none. Matching the end matters for the amount: "1 234,50" may come out as
        // one word or be split at its space.
        const auto w = std::find_if(pages.front().words.begin(), pages.front().words.end(),
                                    [&](const PdfWord& pw) { return pw.text.endsWith(t); });
        return w == pages.front().words.end() ? QRectF() : w->box;
    };
    const QRectF tarif = word("Tarif"), euro = word("€"), amount = word("234,50");  // the amount's end
    ASSERT_FALSE(tarif.isNull());
    ASSERT_FALSE(euro.isNull()) << pages.front().text().toStdString();
    ASSERT_FALSE(amount.isNull()) << pages.front().text().toStdString();
    EXPECT_LT(euro.right(), tarif.left() + 25.0);
    EXPECT_LT(amount.right(), euro.left());
    // With the variable set to a folder, a copy of the PDF is kept there for viewing. QFile::copy
    // does not overwrite, so a copy from an earlier run stays as it was.
    if (qEnvironmentVariableIsSet("KV_LOT_PDFS")) QFile::copy(pdf, qEnvironmentVariable("KV_LOT_PDFS") + "/grille-large.pdf");
}

}  // namespace
}  // namespace kv::test
