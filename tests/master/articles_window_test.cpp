// The article card driven as an operator does: list, card, entries, refusals and the
// per-company rules, the coding, the supplier quotes, the accounts and the manufactured
// reference.
#include "master/article_pricing.h"
#include "master/artges_store.h"
#include "platform/db/db.h"
#include "platform/ui/dateedit.h"
#include "tests/master/articles_fixture.h"

#include <QComboBox>
#include <QPushButton>

namespace a = kv::master::artges;
using kv::gv;
using kv::test::articles::CardTest;
using kv::ui::Answer;

namespace {

// Taken once when the program loads, in the yyyyMMdd text form in which the articles' date stamps
// are stored, so it can be compared with them directly.
const QString kToday = QDate::currentDate().toString("yyyyMMdd");

// Adds to CardTest the helpers these tests share. They work on the window currently held in w_, so
// a test must have called open() before it uses choose or pick.
class ArticleCard : public CardTest {
protected:
    void choose(const QString& combo, const QString& entry) {
        kv::test::choose_entry(w_, combo, entry);
    }
    // Activates the first shown row whose field has the given text and stops there, so with
    // duplicates the later rows are left alone. A value that is not found is recorded as a
    // non-fatal failure and the test goes on, so the expectations after it may fail as well.
    void pick(const QString& gridName, const QString& field, const QString& value) {
        auto* g = grid(gridName);
        for (int r = 0; r < g->rowCountShown(); ++r) {
            if (g->valueAt(r, field).toString() != value) continue;
            g->activateRow(r);
            return;
        }
        ADD_FAILURE() << value.toStdString() << " not in " << gridName.toStdString();
    }
    // Every row of a table for one key, as text, for before/after comparisons.
    QStringList rows(const kv::db::Database& d, const QString& sql, const QString& key) {
        QStringList out;
        auto rs = d.openRecordset(sql, {key});
        for (; !rs.eof(); rs.moveNext()) {
            QStringList fields;
            // The column name goes with each value, so a failed comparison tells which field
            // changed. A null and an empty text both come out as "name=" and are not told apart
            // here.
            for (const QString& f : rs.fieldNames()) fields << f + "=" + rs.value(f).toString();
            out << fields.join('|');
        }
        return out;
    }
};

TEST_F(ArticleCard, LoadShowsTheListOrTheHandedArticle) {
    store("HAN-CUP");
    store("GEN-PTG");
    open();
    EXPECT_TRUE(shown("Frame00"));
    EXPECT_FALSE(shown("Frame01"));
    EXPECT_EQ(grid("DBGrid1")->rowCountShown(), 2);
    // GEN-PTG was stored second but comes first: the list is in order of reference, not of
    // insertion.
    EXPECT_EQ(grid("DBGrid1")->valueAt(0, "art_ref").toString(), "GEN-PTG");
    EXPECT_EQ(w_->windowTitle(), "Les Articles ");
    delete w_.data();

    // The reference is handed over through the shared globals and has to be set before open(),
    // which reads it while loading. The card clears it once used, as checked below; left in place,
    // it would send the next opening to this card instead of the list.
    gv().ref_sel = "HAN-CUP";
    open();
    EXPECT_TRUE(shown("Frame01"));
    EXPECT_EQ(text("txtref"), "HAN-CUP");
    EXPECT_EQ(text("txtttc"), "120,50");
    EXPECT_EQ(label("Label7"), "ORTHOGENESE SA");
    EXPECT_EQ(label("Label41"), "HANCHE, COTYLE METAL-BACK");
    // Label2 describes the TIPS code. An unknown code is reported on the label alone while a card
    // is being shown, which is why no message is expected at the end of the test.
    EXPECT_EQ(label("Label2"), "Ce code n'existe pas");
    EXPECT_EQ(label("Label33"), "Article tenu en stock et suivi");
    EXPECT_TRUE(gv().ref_sel.isEmpty());
    EXPECT_EQ(text("selref"), "HAN-CUP");
    EXPECT_TRUE(messages().texts().isEmpty());
}

// Follows one new card from entry to storage: the reference typed in lower case is put in
// capitals, the codes bring their labels and prices, and the stored row is then read back field by
// field.
TEST_F(ArticleCard, CreatesAnArticleWithItsStampsAndStaysInAddMode) {
    open();
    new_card("gen-ptg");
    EXPECT_EQ(text("txtref"), "GEN-PTG");
    EXPECT_EQ(text("txtfou"), "000001");
    EXPECT_EQ(label("Label7"), "ORTHOGENESE SA");
    EXPECT_EQ(label("Label41"), "GENOU, PROTHESE TOTALE");
    EXPECT_EQ(text("txtttc"), "100,00");
    EXPECT_EQ(text("Txtpv1"), "94,79");  // 100 / 105.5 * 100 at the rate of VAT code "1"
    EXPECT_EQ(text("Txtres"), "100,00");
    press("cmdvalide");
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().texts().join("\n").toStdString();
    EXPECT_EQ(article("GEN-PTG", "art_li1").toString(), "PROTHESE TOTALE GENOU");
    EXPECT_DOUBLE_EQ(article("GEN-PTG", "art_pv1").toDouble(), 94.79);
    EXPECT_DOUBLE_EQ(article("GEN-PTG", "art_ttc").toDouble(), 100.0);
    EXPECT_EQ(article("GEN-PTG", "art_tar").toString(), "T");
    EXPECT_EQ(article("GEN-PTG", "art_cat").toString(), "L");
    EXPECT_EQ(article("GEN-PTG", "art_aig").toString(), "O");
    EXPECT_EQ(article("GEN-PTG", "art_creation").toString(), gv().user_abr);
    EXPECT_EQ(article("GEN-PTG", "art_dat_creation").toString(), kToday);
    EXPECT_EQ(article("GEN-PTG", "art_maj").toString(), gv().user_abr);
    EXPECT_TRUE(article("GEN-PTG", "art_li3").isNull());  // another company's field
    EXPECT_FALSE(shown("Frmmaj"));
    // Validating hides the entry frame but leaves the add flag at -1, the value it has during an
    // entry; 0 is its value when no entry is going on.
    EXPECT_EQ(gv().aig_ajout_art, -1);
}

// Each round fills a complete card and then spoils one box, so exactly one message can be
// expected. Comparing the whole list of messages shows that validation stops at the first refusal
// instead of reporting several.
TEST_F(ArticleCard, ValidationStopsAtTheFirstMissingItem) {
    struct Case {
        const char* box;
        const char* value;
        const char* message;
    };
    // The last two rows are number boxes. "12a" does not read as a number, and an empty box is
    // refused in the same way instead of being taken as zero.
    const Case cases[] = {
        {"txtref", "", " Référence obligatoire"},
        {"txtli1", "", " Libellé obligatoire"},
        {"Txttyp", "", " Type F/N obligatoire"},
        {"Txthom", "", " Homologation O/N obligatoire"},
        {"txtste", "", " Stérilisation O/N obligatoire"},
        {"txtlpp", "", " LPP obligatoire"},
        {"txtfou", "", " Fournisseur obligatoire"},
        {"txtfam", "", " Famille obligatoire"},
        {"txtnho", "", "N° Homologation/CE obligatoire"},
        {"Txtpv1", "12a", "La zone \"P.V. HT\" doit contenir un nombre"},
        {"Txtmin", "", "La zone \"Stock Mini\" doit contenir un nombre"},
    };
    open();
    for (const Case& k : cases) {
        new_card("GEN-NEW");
        // The text is set directly instead of being typed, so the box is never left and its own
        // checks do not run. Only the validation gets to judge the value.
        c(k.box)->setText(QString::fromUtf8(k.value));
        messages().clear();
        press("cmdvalide");
        EXPECT_EQ(messages().texts(), QStringList{QString::fromUtf8(k.message)}) << k.box;
        EXPECT_TRUE(shown("Frmmaj")) << k.box;
        EXPECT_EQ(count("select count(*) from strarticle"), 0) << k.box;
    }
    // A text line needs only its reference and first designation line.
    press("cmdajout");
    type("txtref", "TX1");
    type("txtli1", "texte libre");
    press("Option3_1");
    EXPECT_EQ(text("txtaig"), "T");
    messages().clear();
    press("cmdvalide");
    EXPECT_TRUE(messages().texts().isEmpty());
    EXPECT_EQ(article("TX1", "art_aig").toString(), "T");
}

// The LPP code's tariff sets the card's prices: a price typed before it is replaced, and the
// operator is told, with the prices the card now holds; a card without a typed price, or whose
// price is already the tariff, says nothing.
TEST_F(ArticleCard, AnLppCodeThatReplacesATypedPriceSaysSo) {
    const struct {
        const char* typed;
        QStringList said;
    } cases[] = {
        {"450", {"Le prix saisi (450,00 TTC) est remplacé par le tarif du code LPP 3184480 : 100,00 TTC, 94,79 HT."}},
        {"", {}},
        {"100", {}},
    };
    open();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        press("cmdajout");
        type("txtref", "GEN-LPP");
        // For the empty case the price box is not touched at all, which differs from entering it
        // and leaving it blank.
        if (*k.typed) type("txtttc", k.typed);
        messages().clear();
        type("txtlpp", "3184480");
        EXPECT_EQ(messages().texts(), k.said);
        EXPECT_EQ(text("txtttc"), "100,00");
        // Cancelling ends the entry, so the price and code of one case are not on the card when
        // the next one begins.
        press("cmdannule");
    }
}

TEST_F(ArticleCard, AddingAnExistingReferenceWritesNothing) {
    store("GEN-PTG");
    open();
    press("cmdajout");
    // The mandatory items are filled so that validation gets past its checks for missing ones and
    // reaches the test for an existing reference. The homologation number needs no typing, because
    // answering "N" to the homologation fills it with "NON SOUMIS".
    type("txtli1", "autre");
    type("Txttyp", "N");
    type("Txthom", "N");
    type("txtste", "N");
    type("txtfam", "GEN");
    type("txtfou", "000002");
    type("txtlpp", "3184480");
    c("txtref")->setText("GEN-PTG");  // the box was not left: only the validation sees it
    messages().clear();
    press("cmdvalide");
    EXPECT_EQ(messages().texts(), QStringList{"Ce code existe déjà"});
    EXPECT_EQ(article("GEN-PTG", "art_li1").toString(), "COTYLE D52");
    EXPECT_EQ(count("select count(*) from strarticle"), 1);
    // A trade article: the cancel ends the entry and shows the stored article.
    EXPECT_EQ(gv().aig_ajout_art, 0);
    EXPECT_EQ(text("txtli1"), "COTYLE D52");
}

TEST_F(ArticleCard, ModifiesAnArticleOpenedFromTheList) {
    store("HAN-CUP");
    open();
    // Answering No still shows the card, but for consultation only: the modify flag stays at 0.
    // The card has to be left again before the same row can be opened for an entry.
    open_row("HAN-CUP", Answer::No);
    EXPECT_EQ(gv().aig_modif_art, 0);
    EXPECT_EQ(messages().last(), "Voulez-vous modifier cet article ? ");
    press("cmdsortir7");
    open_row("HAN-CUP", Answer::Yes);
    EXPECT_EQ(gv().aig_modif_art, -1);
    EXPECT_TRUE(shown("Frmmaj"));
    type("txtli1", "cotyle modifie");
    type("Txtrem", "b");
    press("cmdvalide");
    EXPECT_EQ(article("HAN-CUP", "art_li1").toString(), "COTYLE MODIFIE");
    EXPECT_EQ(article("HAN-CUP", "art_rem").toString(), "B");
    // A modification renews the update stamp only. The creation date keeps the value the fixture
    // stored, while art_dat_maj moves to today.
    EXPECT_EQ(article("HAN-CUP", "art_dat_creation").toString(), "20250102");
    EXPECT_EQ(article("HAN-CUP", "art_dat_maj").toString(), kToday);
    EXPECT_EQ(gv().aig_modif_art, -1);
}

// The first half covers the question asked before a deletion, with both answers. The second half
// signs in without the right and checks the two barriers separately: the hidden button, then the
// refusal in the handler itself.
TEST_F(ArticleCard, DeletesOnlyAfterConfirmationAndWithTheRight) {
    store("HAN-CUP");
    store("GEN-PTG");
    open();
    select_row("HAN-CUP");
    messages().answer(Answer::No);
    press("CmdSupprime");
    EXPECT_EQ(count("select count(*) from strarticle"), 2);
    select_row("HAN-CUP");
    messages().answer(Answer::Yes);
    press("CmdSupprime");
    EXPECT_EQ(messages().last(), "Etes-vous sûr de vouloir supprimer cette fiche ? ");
    EXPECT_EQ(count("select count(*) from strarticle where art_ref = 'HAN-CUP'"), 0);
    EXPECT_EQ(grid("DBGrid1")->rowCountShown(), 1);
    delete w_.data();

    // The letters are read by position. Compared with "ONOOOO", used further down, where only
    // manufacturing is refused, the second letter governs manufacturing and the third one
    // deletion.
    sign_in_with_rights("ONNOOO");  // no deletion, no manufacturing right
    open();
    EXPECT_FALSE(shown("CmdSupprime"));
    EXPECT_FALSE(shown("Label55"));
    EXPECT_TRUE(shown("cmdajout"));
    select_row("GEN-PTG");
    messages().clear();
    // A Yes is held ready, yet the refusal is the only message that appears: the right is tested
    // before the confirmation is asked, and the row stays.
    messages().answer(Answer::Yes);
    press("CmdSupprime");  // reached without the button: the handler refuses
    EXPECT_EQ(messages().texts(), QStringList{"Vous n'avez pas le droit de faire cette opération"});
    EXPECT_EQ(count("select count(*) from strarticle"), 1);
}

// The same rights string leaves the add button visible for the default company in the deletion
// test. For this company name, lacking the deletion right also takes away adding, range
// complements and modification.
TEST_F(ArticleCard, KestranWithoutDeleteRightOnlyConsults) {
    company("QX", "KESTRAN SAM");
    store("HAN-CUP");
    sign_in_with_rights("ONNOOO");
    open();
    for (const char* name : {"cmdajout", "Label52", "Cmdsuitart", "Label54", "CmdSupprime"})
        EXPECT_FALSE(shown(name)) << name;
    // The Yes is never used, because no question is asked: the card opens straight for
    // consultation and the modify flag stays at 0.
    open_row("HAN-CUP", Answer::Yes);
    EXPECT_TRUE(messages().texts().isEmpty());
    EXPECT_EQ(gv().aig_modif_art, 0);
    press("cmdajout");
    EXPECT_EQ(messages().texts(), QStringList{"Vous n'avez pas le droit de faire cette opération"});
    EXPECT_EQ(gv().aig_ajout_art, 0);
}

// Some rules follow the company code and others its name. The three QX rows share the stock
// caption and the "H" tariff, but only two of the names bring default accounts. The rules are
// applied when the window loads, so a new window is opened for each case.
TEST_F(ArticleCard, CompanyRulesAtLoadAndOnANewCard) {
    const struct {
        const char* code;
        const char* name;
        const char* stock;
        bool currency;
        const char* cpt;
        const char* cpte;
    } cases[] = {
        {"JV", "ORTHO EST", "Stock", false, "", ""},
        {"CH", "ORTHO SUISSE", "Intracom", true, "", ""},
        {"QX", "VELDRIN", "Intracom", false, "70700600", "70701000"},
        {"QX", "HALDERWYN", "Intracom", false, "70700550", "70100503"},
        {"QX", "AUTRE", "Intracom", false, "", ""},
    };
    for (const auto& k : cases) {
        company(k.code, k.name);
        open();
        EXPECT_EQ(c<QPushButton>("Cmdstk")->text(), k.stock) << k.name;
        EXPECT_EQ(shown("Frame11"), k.currency) << k.name;
        EXPECT_EQ(c<QGroupBox>("Frame15")->title(), "Prix en : EUR");
        press("cmdajout");
        EXPECT_EQ(text("Txtcpt"), k.cpt) << k.name;
        EXPECT_EQ(text("Txtcpte"), k.cpte) << k.name;
        EXPECT_EQ(text("txtfam"), "000");
        EXPECT_EQ(text("Txttva"), "1");
        EXPECT_EQ(text("txtaig"), "O");
        EXPECT_EQ(text("Txttar"), QString(QLatin1String(k.code) == "QX" ? "H" : "T")) << k.name;
        delete w_.data();
    }
    company("QX", "TAMBRIX");
    open();
    // Option1_0 is the choice that switches a card to a TIPS code, as the coding test uses it; it
    // cannot be chosen for this company.
    EXPECT_FALSE(c<QRadioButton>("Option1_0")->isEnabled());
    EXPECT_FALSE(shown("cmdsfam"));
    for (const char* name : {"txtli3", "txtrefequiv", "Combo1", "Combo3", "Label69"}) EXPECT_TRUE(shown(name)) << name;
}

// A card of company QX names its manufacturer: none for the code "000" every article gets until
// one is chosen, the list's label for a code it holds (kept with a trailing blank or not), and
// "Ce code n'existe pas" for a code it does not hold.
TEST_F(ArticleCard, TheManufacturerOfACardIsNamed) {
    company("QX", "VELDRIN");
    // The label is filed under "AE" while the article of the third case holds "AE ". The lookup
    // must therefore ignore the trailing blank, and must still keep this code apart from "AES".
    mondrel().execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('W', 'AE', 'Aesculor Europe')"));
    const struct {
        const char *ref, *code, *shown;
    } cases[] = {
        {"A-000", "000", ""},
        {"A-AES", "AES", "Aesculor Medical"},
        {"A-AEB", "AE ", "Aesculor Europe"},
        {"A-ZZZ", "ZZZ", "Ce code n'existe pas"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.ref);
        store(k.ref, {{"art_sfam", k.code}});
        gv().ref_sel = k.ref;
        open();
        ASSERT_TRUE(shown("Frame01"));
        EXPECT_EQ(label("Label43"), k.shown);
        delete w_.data();
    }
}

TEST_F(ArticleCard, QxNewReferenceIsProposedAsTradeArticle) {
    company("QX", "AUTRE");
    open();
    press("cmdajout");
    // Leaving the reference box triggers the proposals: the reference, now in capitals, is copied
    // as the supplier's reference, the kind becomes "N" for trade, and the homologation becomes
    // "O" with "CE" as its number.
    type("txtref", "han-new");
    EXPECT_EQ(text("Txtrfou"), "HAN-NEW");
    EXPECT_EQ(text("Txttyp"), "N");
    EXPECT_EQ(text("Txthom"), "O");
    EXPECT_EQ(text("txtnho"), "CE");
}

TEST_F(ArticleCard, FieldRulesOfTheKindAndDesignations) {
    open();
    press("cmdajout");
    type("txtli1", "TIGE D'ESSAI");
    // The forbidden apostrophe is taken out of the text as well as reported, so the rest of the
    // designation is kept.
    EXPECT_EQ(text("txtli1"), "TIGE DESSAI");
    EXPECT_EQ(messages().texts(), QStringList{"le symbole  ' est interdit"});
    press("Option4_1");
    EXPECT_EQ(text("txtaig"), "N");
    EXPECT_TRUE(c<QRadioButton>("Option5_1")->isChecked());
    EXPECT_EQ(text("Txthom"), "N");
    EXPECT_EQ(label("Label3"), "CODE CE :");
    press("Option4_0");
    EXPECT_EQ(text("txtaig"), "K");
    // Going to a text line and back gives "N", although the kind was "K" just before. The earlier
    // choice is not remembered, so code that relies on the kind must read it again after this
    // switch.
    press("Option3_1");
    press("Option3_0");
    EXPECT_EQ(text("txtaig"), "N");
    messages().clear();
    // The box is enabled by hand so that its check on leaving can be exercised whatever state the
    // options above have left it in.
    c("Txttyp")->setEnabled(true);
    type("Txttyp", "x");
    EXPECT_EQ(messages().texts(), QStringList{"Taper F / N  !!"});
    // A refused letter stays in the box, in capitals; the check reports it without clearing or
    // replacing it.
    EXPECT_EQ(text("Txttyp"), "X");
    type("Txttyp", "n");  // the operator cannot leave the box before the value is right
    c("Txthom")->setEnabled(true);
    type("Txthom", "n");
    EXPECT_EQ(text("txtnho"), "NON SOUMIS");
}

// The first half refuses a value that is not a number and lets the entry continue. The second half
// makes the write itself fail and checks that nothing typed is lost, so the same entry can be
// validated again once the database is free.
TEST_F(ArticleCard, NumberBoxesAreCheckedAndAFailedWriteCanBeRetried) {
    store("HAN-CUP");
    open();
    open_row("HAN-CUP", Answer::Yes);
    messages().clear();
    type("Txtmin", "abc");
    press("cmdvalide");
    EXPECT_EQ(messages().texts(), QStringList{"La zone \"Stock Mini\" doit contenir un nombre"});
    EXPECT_TRUE(shown("Frmmaj"));
    type("Txtmin", "3");
    type("txtttc", "150,5");
    EXPECT_EQ(text("txtttc"), "150,50");

    // Another workstation holds the database: the write fails, the entry stays open.
    const int timeout = kv::db::busy_timeout();
    // The order matters. The window is reopened while the short timeout is set, so that its write
    // gives up quickly on a held database, and the former value is restored before the competing
    // connection is made.
    kv::db::set_busy_timeout(100);
    // Destroying the window drops the entry in progress, which is why the two values are typed a
    // second time after it is reopened.
    delete w_.data();
    open();
    open_row("HAN-CUP", Answer::Yes);
    type("Txtmin", "3");
    type("txtttc", "150,5");
    kv::db::set_busy_timeout(timeout);
    auto other = mondrel();
    // The open transaction keeps other connections from writing, but reading still works, so the
    // stored minimum can be checked while the lock is held.
    other.beginTrans();
    messages().clear();
    press("cmdvalide");
    ASSERT_EQ(messages().texts().size(), 1);
    EXPECT_TRUE(messages().last().startsWith("L'erreur suivante s'est produite:"));
    EXPECT_TRUE(shown("Frmmaj"));
    EXPECT_EQ(gv().aig_modif_art, -1);
    EXPECT_DOUBLE_EQ(article("HAN-CUP", "art_min").toDouble(), 0.0);
    // Releasing the lock is the only thing that changes between the two attempts. Nothing is typed
    // again, so the values stored below come from the entry that survived the failure.
    other.rollback();
    messages().clear();
    press("cmdvalide");
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().last().toStdString();
    EXPECT_DOUBLE_EQ(article("HAN-CUP", "art_min").toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(article("HAN-CUP", "art_ttc").toDouble(), 150.5);
    // The price before VAT follows from the typed one at the 5.5 % rate: 150.50 / 1.055 = 142.654,
    // stored as 142.65.
    EXPECT_DOUBLE_EQ(article("HAN-CUP", "art_pv1").toDouble(), 142.65);
}

// The codes are gathered on the card and reach strartlpp only when the article itself is
// validated. The table is counted after the choice is opened and again after it is closed, to show
// that neither step writes.
TEST_F(ArticleCard, MultiLppCodesAreWrittenWithTheArticle) {
    store("GEN-PTG");
    open();
    new_card("HAN-KIT");
    type("Txttva", "2");
    EXPECT_EQ(label("Label10"), "20,00");
    press("Option1_2");
    EXPECT_TRUE(shown("Frame8"));
    EXPECT_EQ(text("txtlpp"), "MULTI");
    EXPECT_EQ(count("select count(*) from strartlpp"), 0);  // nothing written yet
    grid("DBGrid9")->clickHeader(3);  // by tariff
    EXPECT_EQ(grid("DBGrid9")->valueAt(0, "lpp_code").toString(), "3137021");
    // Each row activated in the list goes to the next free code box, so two picks fill the first
    // and second in the order of picking.
    pick("DBGrid9", "lpp_code", "3102170");
    pick("DBGrid9", "lpp_code", "3137021");
    EXPECT_EQ(text("txtlpp1"), "3102170");
    EXPECT_EQ(label("lbllpp2"), "HANCHE, INSERT POLYETHYLENE");
    // A code that the table does not know is emptied at once, so it can neither be stored nor
    // count in the total.
    type("txtlpp3", "9999999");
    EXPECT_EQ(text("txtlpp3"), "");
    messages().clear();
    press("cmdfinlpp");
    EXPECT_EQ(messages().texts(),
              QStringList{" Prix Multi LPP TTC : 150,5 - ce tarif devient le TTC et le t.responsabilité de cet article"});
    EXPECT_EQ(text("txtttc"), "150,50");
    // The total of the codes is taken as the price including VAT and worked back at the 20 % of
    // code "2": 150.50 / 1.20 = 125.4167, shown as 125,42.
    EXPECT_EQ(text("Txtpv1"), "125,42");
    EXPECT_EQ(text("Txtres"), "150,50");
    EXPECT_EQ(count("select count(*) from strartlpp"), 0);
    messages().clear();
    press("cmdvalide");
    EXPECT_TRUE(messages().texts().isEmpty());
    EXPECT_EQ(article("HAN-KIT", "art_lpp").toString(), "MULTI");
    EXPECT_EQ(article("HAN-KIT", "art_cat").toString(), "M");
    EXPECT_EQ(article("HAN-KIT", "art_tip").toString(), "");
    EXPECT_DOUBLE_EQ(article("HAN-KIT", "art_res").toDouble(), 150.5);
    EXPECT_EQ(*a::read_lpp_codes(mondrel(), "HAN-KIT"), (a::LppCodes{"3102170", "3137021", "", "", ""}));

    // A new card that takes an existing reference writes no codes for it.
    press("cmdsortir7");
    new_card("GEN-PTG2");
    // The card is first filled under a free reference, then the taken one is put in without
    // leaving the box. The clash is therefore found only at validation, when codes are already
    // waiting to be written, and these must not end up on the existing article.
    c("txtref")->setText("GEN-PTG");
    press("Option1_2");
    pick("DBGrid9", "lpp_code", "3184480");
    press("cmdfinlpp");
    messages().clear();
    press("cmdvalide");
    EXPECT_EQ(messages().texts(), QStringList{"Ce code existe déjà"});
    EXPECT_FALSE(a::read_lpp_codes(mondrel(), "GEN-PTG"));
}

TEST_F(ArticleCard, RangeComplementCopiesTheCardAndTheMultiLppCodes) {
    store("HAN-KIT", {{"art_cat", "M"}, {"art_lpp", "MULTI"}, {"art_stk", 7.0}, {"art_pam", 40.0}});
    // Only the reference is given as a field; the call is made to attach the two LPP codes to the
    // article already stored.
    a::save_article(mondrel(), a::SaveMode::Modify, {{"art_ref", "HAN-KIT"}}, {"KJ", "ORTHO SUD"}, "ADM",
                    QDate(2025, 1, 2), a::LppCodes{"3102170", "3137021", "", "", ""});
    open();
    select_row("HAN-KIT");
    messages().answer(Answer::Yes);
    press("Cmdsuitart");
    EXPECT_FALSE(shown("Frame8"));
    EXPECT_EQ(text("txtlpp1"), "3102170");
    messages().clear();
    // The copied codes are visible but their list cannot be opened yet: until the complement is
    // validated, there is no article of its own for them to belong to.
    press("cmdlpp");
    EXPECT_EQ(messages().texts(),
              QStringList{"les codes LPP seront disponibles après la validation de cet article (complément de gamme)"});
    type("txtref", "HAN-KIT2");
    EXPECT_EQ(text("Txtrfou"), "HAN-KIT2");
    press("cmdvalide");
    EXPECT_EQ(*a::read_lpp_codes(mondrel(), "HAN-KIT2"), (a::LppCodes{"3102170", "3137021", "", "", ""}));
    // The copy carries the 150.50 that the same two codes total in the test above. The stock of 7
    // and the art_pam of 40 belong to the source article and start again at zero.
    EXPECT_DOUBLE_EQ(article("HAN-KIT2", "art_ttc").toDouble(), 150.5);
    EXPECT_DOUBLE_EQ(article("HAN-KIT2", "art_stk").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(article("HAN-KIT2", "art_pam").toDouble(), 0.0);
    EXPECT_EQ(article("HAN-KIT2", "art_li1").toString(), "COTYLE D52");
    // The codes are copied, not moved: the source article still has its own.
    EXPECT_EQ(*a::read_lpp_codes(mondrel(), "HAN-KIT"), (a::LppCodes{"3102170", "3137021", "", "", ""}));
}

// Quotes can be edited only while the article is in an entry. Two quotes from the same supplier
// are then created, so that changing or deleting by supplier alone would hit the wrong row or both
// of them.
TEST_F(ArticleCard, SupplierQuotesActInAnEntryOnTheRowOpened) {
    store("HAN-CUP");
    open();
    open_row("HAN-CUP", Answer::No);
    messages().clear();
    press("Image3");
    EXPECT_EQ(messages().texts(),
              QStringList{"Les prix fournisseurs se modifient en ajout ou en modification de l'article"});
    EXPECT_FALSE(shown("Frame10"));

    press("cmdsortir7");
    open_row("HAN-CUP", Answer::Yes);
    messages().clear();
    press("Image3");
    EXPECT_TRUE(shown("Frame10"));
    // The supplier's code is proposed as the article's own reference. The first quote keeps it and
    // is later found under HAN-CUP; the second is given AI-52.
    EXPECT_EQ(text("txtfouachcode"), "HAN-CUP");
    press("cmdfouval");
    EXPECT_EQ(messages().texts(), QStringList{"Veuillez choisir un fournisseur"});
    choose("Combo12", "000002- ARTICULA IMPLANTS");
    EXPECT_EQ(text("txtfouachfou"), "000002");
    EXPECT_EQ(text("txtfouachnom"), "ARTICULA IMPLANTS");
    type("txtfouachpa", "45,5");
    press("cmdfouval");
    press("Image3");
    choose("Combo12", "000002- ARTICULA IMPLANTS");
    type("txtfouachcode", "AI-52");
    type("txtfouachpa", "50");
    press("cmdfouval");
    EXPECT_FALSE(shown("Frame10"));
    EXPECT_TRUE(shown("Frmmaj"));  // the article's own entry goes on
    EXPECT_EQ(gv().aig_modif_art, -1);
    ASSERT_EQ(grid("DBGrid11")->rowCountShown(), 2);

    // The second quote of the same supplier is the one changed.
    pick("DBGrid11", "fouach_code", "AI-52");
    type("txtfouachpa", "55");
    press("cmdfouval");
    const auto f = fouach();
    // Only the row that was opened goes from 50 to 55; the other quote of that supplier keeps its
    // 45.5.
    EXPECT_EQ(f.scalar("select fouach_pa from strfouach where fouach_code = 'AI-52'").toDouble(), 55.0);
    EXPECT_EQ(f.scalar("select fouach_pa from strfouach where fouach_code = 'HAN-CUP'").toDouble(), 45.5);

    pick("DBGrid11", "fouach_code", "HAN-CUP");
    messages().clear();
    messages().answer(Answer::No);
    press("cmdsupval");
    EXPECT_EQ(messages().texts(), QStringList{"Voulez-vous supprimer ce prix fournisseur ? "});
    EXPECT_EQ(f.scalar("select count(*) from strfouach").toInt(), 2);
    pick("DBGrid11", "fouach_code", "HAN-CUP");
    type("txtfouachcode", "EDITED");  // the row opened is deleted, whatever the box holds now
    messages().answer(Answer::Yes);
    press("cmdsupval");
    EXPECT_EQ(f.scalar("select count(*) from strfouach").toInt(), 1);
    EXPECT_EQ(f.scalar("select fouach_code from strfouach").toString(), "AI-52");
}

TEST_F(ArticleCard, AccountBoxesAreCheckedWhenLeft) {
    store("HAN-CUP");
    open();
    open_row("HAN-CUP", Answer::Yes);
    messages().clear();
    // A box passed through empty says nothing and opens no list.
    type("Txtcpte", "");
    EXPECT_EQ(messages().texts(), QStringList());
    EXPECT_FALSE(shown("DBGrid6"));
    // This same account is accepted in the Txtcpt box further down. The purchase box refuses it,
    // so the check looks at the kind of account and not merely at whether the number exists.
    type("Txtcpta", "707100");
    EXPECT_EQ(messages().texts(), QStringList{"Cette imputation comptable ACHAT n'existe pas"});
    EXPECT_TRUE(shown("DBGrid6"));
    // Activating a row of the list puts its account in the box that caused the list to open, then
    // closes the list.
    pick("DBGrid6", "cpt_aff", "607100");
    EXPECT_EQ(text("Txtcpta"), "607100");
    EXPECT_FALSE(shown("DBGrid6"));
    messages().clear();
    type("Txtcpt", "707100");
    type("Txtcpts", "707200");  // class 7 in the picker and the check alike
    EXPECT_TRUE(messages().texts().isEmpty());
    press("cmdvalide");
    EXPECT_EQ(article("HAN-CUP", "art_cpta").toString(), "607100");
    EXPECT_EQ(article("HAN-CUP", "art_cpts").toString(), "707200");
}

// The follow-up has its own screen and its own validation. It opens only once the article's entry
// has been validated, and only for an article made in house; HAN-CUP, a trade article, is turned
// away at the end.
TEST_F(ArticleCard, ManufacturedReferenceFollowUpAndMaterials) {
    store("GEN-ROT", {{"art_typ", "F"}});
    store("HAN-CUP");
    open();
    open_row("GEN-ROT", Answer::Yes);
    messages().clear();
    press("cmdfabrication");
    EXPECT_EQ(messages().texts(), QStringList{"Veuillez valider votre mise à jour"});
    press("cmdvalide");
    press("cmdfabrication");
    EXPECT_TRUE(shown("Frame04"));
    EXPECT_TRUE(shown("cmdvalide_fab"));
    EXPECT_EQ(c<QGroupBox>("Frame04")->title(), "Suivi d'une référence fabriquée :GEN-ROT");
    EXPECT_EQ(c<QComboBox>("Combo2")->currentText(), "000 # Non défini");
    type("txtgmdn", "35667");
    type("txtmmperemp", "60");
    c<kv::ui::DateEdit>("MskdatCE")->setText("02/09/2021");
    choose("Combo2", "III # Classe III");
    // The entry shows the code and its label separated by " # "; only the code part is kept in the
    // box and stored.
    EXPECT_EQ(text("txtdm"), "III");
    press("Option8_1");
    press("cmdgesmat");
    EXPECT_TRUE(shown("Combo4"));
    choose("Combo4", "TIT # Titane");
    press("cmdvalmat");
    EXPECT_EQ(grid("DBGrid21")->rowCountShown(), 1);
    press("cmdvalide_fab");
    EXPECT_TRUE(shown("Frame00"));
    // Validating the follow-up returns to the list and ends the modification, unlike validating
    // the article, which leaves the flag at -1.
    EXPECT_EQ(gv().aig_modif_art, 0);
    const auto f = a::read_fabrique(mondrel(), "GEN-ROT");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->gmdn, "35667");
    EXPECT_EQ(f->cdm, "III");
    EXPECT_EQ(f->datce, "02/09/2021");
    // A date never entered is stored as its empty mask, and the memo left blank comes back as one
    // space, so readers of this record cannot test either for an empty text.
    EXPECT_EQ(f->datansm, "__/__/____");
    EXPECT_EQ(f->vente, "R");
    EXPECT_EQ(f->memoexi, " ");

    open_row("HAN-CUP", Answer::No);
    messages().clear();
    press("cmdfabrication");
    EXPECT_EQ(messages().texts(), QStringList{"ce produit n'est pas fabriqué mais est un produit négoce"});
}

TEST_F(ArticleCard, ManufacturingRightIsCheckedInTheHandlers) {
    store("GEN-ROT", {{"art_typ", "F"}});
    sign_in_with_rights("ONOOOO");
    open();
    open_row("GEN-ROT", Answer::Yes);
    // The article is validated first, because an open entry would stop the follow-up with another
    // message before the manufacturing right came into play.
    press("cmdvalide");
    press("cmdfabrication");
    EXPECT_FALSE(shown("cmdvalide_fab"));
    messages().clear();
    press("cmdvalide_fab");
    press("cmdgesmat");
    choose("Combo4", "TIT # Titane");
    press("cmdvalmat");
    const QString refused = "Vous n'avez pas le droit de modifier les données de fabrication";
    // Three buttons are pressed but only two refusals are expected, so one of them answers without
    // the right. What counts is that neither table receives a row.
    EXPECT_EQ(messages().texts(), (QStringList{refused, refused}));
    EXPECT_EQ(count("select count(*) from strfabrique"), 0);
    EXPECT_EQ(count("select count(*) from strmateriaux"), 0);
}

// A round trip: an article with data in five tables is opened, validated untouched, and its
// follow-up validated too. Every field must then read the same as before, which catches a box that
// reformats, drops or fails to load its value.
TEST_F(ArticleCard, AFullArticleSurvivesASaveAndAReopen) {
    store("HAN-KIT", {{"art_cat", "M"}, {"art_lpp", "MULTI"}, {"art_typ", "F"}, {"art_cpt", "707100"},
                      {"art_cpta", "607100"}, {"art_cpts", "707200"}, {"art_memo", "ligne 1\nligne 2"},
                      {"art_stk", 4.0}, {"art_pam", 12.25}, {"art_min", 2.0}, {"art_crp", "R1"}});
    // The stamps are written with the current user and today's date, the same ones the card will
    // write when it stores the article. With other values, the comparison at the end would differ
    // by the stamps alone.
    a::save_article(mondrel(), a::SaveMode::Modify, {{"art_ref", "HAN-KIT"}}, {"KJ", "ORTHO SUD"}, gv().user_abr,
                    QDate::currentDate(), a::LppCodes{"3102170", "", "3137021", "", ""});
    a::add_supplier_quote(fouach(), {"HAN-KIT", "000001", "ORTHOGENESE SA", "OG-KIT", 61.3, {}});
    a::Fabrique fab;
    fab.gmdn = "35667";
    fab.datce = "02/09/2021";
    fab.vente = "O";
    fab.achat = "N";
    a::save_fabrique(mondrel(), "HAN-KIT", fab, gv().user_abr, QDate::currentDate());
    a::add_material(mondrel(), "HAN-KIT", "CRC");

    const auto snapshot = [&] {
        return rows(mondrel(), "select * from strarticle where art_ref = ?", "HAN-KIT") +
               rows(mondrel(), "select * from strartlpp where lpp_ref = ?", "HAN-KIT") +
               rows(mondrel(), "select * from strfabrique where fab_art = ?", "HAN-KIT") +
               rows(mondrel(), "select * from strmateriaux where mat_ref = ?", "HAN-KIT") +
               rows(fouach(), "select * from strfouach where fouach_ref = ?", "HAN-KIT");
    };
    const QStringList before = snapshot();

    // Reopened, its codes shown, stored again untouched, and its follow-up stored again.
    open();
    open_row("HAN-KIT", Answer::Yes);
    EXPECT_TRUE(c<QRadioButton>("Option1_2")->isChecked());
    EXPECT_EQ(label("Label41"), " Plusieurs LPP");
    press("cmdlpp");
    EXPECT_EQ(text("txtlpp3"), "3137021");
    EXPECT_EQ(c<QTextEdit>("txtmemo")->toPlainText(), "ligne 1\nligne 2");
    press("cmdvalide");
    // The single message is the question asked when the row was opened, so the validation itself
    // said nothing.
    EXPECT_TRUE(messages().texts().size() == 1) << messages().texts().join("|").toStdString();
    press("cmdfabrication");
    EXPECT_EQ(text("txtgmdn"), "35667");
    EXPECT_TRUE(c<QRadioButton>("Option9_1")->isChecked());
    press("cmdvalide_fab");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ArticleCard, CodingBringsTariffsAndTheReferencePrice) {
    for (const char* code : {"KJ", "QX"}) {
        company(code, "AUTRE");
        open();
        press("cmdajout");
        type("txtref", "GEN-X");
        type("Txttva", "2");
        type("txtlpp", "3184480");
        // The tariff of 100.00 includes VAT, and code "2" is 20 %: 100 / 1.20 = 83.33.
        EXPECT_EQ(text("Txtpv1"), "83,33") << code;
        EXPECT_EQ(text("txtttc"), "100,00") << code;
        EXPECT_EQ(text("Txtres"), "100,00") << code;
        EXPECT_EQ(text("Txttar"), QString(QLatin1String(code) == "QX" ? "H" : "T")) << code;
        // Switching to a TIPS code empties the LPP code, so a card does not keep both.
        press("Option1_0");
        EXPECT_EQ(text("txtlpp"), "");
        type("txttip", "3166107");
        EXPECT_EQ(label("Label2"), "COTYLE TIPS");
        messages().clear();
        type("Txttva", "4");
        EXPECT_EQ(label("Label10"), "Ce code n'existe pas");
        // The unknown code is put back to "1" while the label keeps the warning, so the operator
        // can see that the code now in the box is not the one typed.
        EXPECT_EQ(text("Txttva"), "1");
        delete w_.data();
    }
}

// What code "1" means is the company's table's to say: a new card, and a code the card does
// not know, compute at the rate that table gives code "1" (the reduced rate only when it has
// no such row), and the card shows that rate from the start, before any box is left.
TEST_F(ArticleCard, ANewCardPricesAtTheRateItsCodeHasInTheCompanysTable) {
    const struct {
        const char* table;
        std::optional<double> codeOne;  // nullopt: the table has no row "1"
        const char* label;
    } tables[] = {{"1 = 20 %", 20.0, "20,00"}, {"1 = 5,5 %", 5.5, "5,50"}, {"no row 1", std::nullopt, "5,50"}};
    for (const auto& t : tables) {
        const double rate = t.codeOne.value_or(5.5);
        // Checks the stored pair of prices against each other. The price before VAT is rounded to
        // the cent, so it can be off by 0.005, which becomes 0.006 at 20 %; that is the tolerance.
        // For example 83.33 * 1.20 = 99.996, against 100.00.
        const auto stored_at_rate = [&](const QString& ref) {
            EXPECT_EQ(article(ref, "art_tva").toString(), "1") << t.table << " " << ref.toStdString();
            const double ht = article(ref, "art_pv1").toDouble(), ttc = article(ref, "art_ttc").toDouble();
            EXPECT_NEAR(ht * (1 + rate / 100), ttc, 0.006) << t.table << " " << ref.toStdString();
        };
        company("KJ", "ORTHO SUD");
        // The existing row is removed first, so each case decides alone what code "1" is worth,
        // including the case where the row is absent.
        mondrel().execute("delete from strparfac where par1_cde = '1'");
        if (t.codeOne) mondrel().execute("insert into strparfac (par1_cde, par1_tx) values ('1', ?)", {*t.codeOne});
        store("HAN-CUP", {{"art_tva", "2"}});
        store("HAN-NUL", {{"art_tva", "7"}});  // a code the table does not hold
        open();
        // A card shown first at another rate: the new card shows its own.
        open_row("HAN-CUP", Answer::No);
        EXPECT_EQ(label("Label10"), "20,00") << t.table;
        press("cmdsortir7");
        press("cmdajout");
        EXPECT_EQ(text("Txttva"), "1") << t.table;
        EXPECT_EQ(label("Label10"), t.label) << t.table;

        // Left at code "1": the LPP tariff 100,00 including VAT, the price before VAT at that rate.
        messages().clear();
        new_card("W7FA1");
        EXPECT_EQ(label("Label10"), t.label) << t.table;
        EXPECT_EQ(text("Txtpv1"), kv::master::format_amount(100 / (1 + rate / 100))) << t.table;
        press("cmdvalide");
        EXPECT_TRUE(messages().texts().isEmpty()) << messages().texts().join("\n").toStdString();
        stored_at_rate("W7FA1");

        // A code the table does not hold is put back to "1", at the same rate.
        new_card("W7FA2");
        type("Txttva", "0");
        EXPECT_EQ(text("Txttva"), "1") << t.table;
        EXPECT_EQ(label("Label10"), "Ce code n'existe pas") << t.table;
        type("txtttc", "126");
        // At 20 % this is 126 / 1.20 = 105.00, and at 5.5 % it is 126 / 1.055 = 119.43. The
        // warning on the label does not stop the calculation, which uses the rate of the code put
        // back.
        EXPECT_EQ(text("Txtpv1"), kv::master::format_amount(126 / (1 + rate / 100))) << t.table;
        press("cmdvalide");
        stored_at_rate("W7FA2");

        // An article stored with an unknown code shows "Inconnu" and is repriced at that rate.
        press("cmdsortir7");
        type("seltyp", "");
        open_row("HAN-NUL", Answer::Yes);
        EXPECT_EQ(label("Label10"), "Inconnu") << t.table;
        type("txtttc", "120");
        EXPECT_EQ(text("Txtpv1"), kv::master::format_amount(120 / (1 + rate / 100))) << t.table;
        delete w_.data();

        // Company QX types the price before VAT: 105,00 gives the price including VAT at the
        // rate the card shows.
        company("QX", "AUTRE");
        // The rate row is set up again after the change of company, because the table belongs to
        // the company.
        mondrel().execute("delete from strparfac where par1_cde = '1'");
        if (t.codeOne) mondrel().execute("insert into strparfac (par1_cde, par1_tx) values ('1', ?)", {*t.codeOne});
        open();
        press("cmdajout");
        EXPECT_EQ(label("Label10"), t.label) << t.table;
        type("Txtpv1", "105");
        // The calculation runs the other way here: at 20 %, 105 * 1.20 = 126.00.
        EXPECT_EQ(text("txtttc"), kv::master::format_amount(105 * (1 + rate / 100))) << t.table;
        delete w_.data();
    }
}

// In both cases the cancel restores the stored designation and hides the entry frame. The
// difference is the flag: it stays at -1 for the manufactured article and returns to 0 for the
// trade article.
TEST_F(ArticleCard, CancelKeepsTheEntryOnlyForAManufacturedArticle) {
    store("GEN-ROT", {{"art_typ", "F"}});
    store("HAN-CUP");
    open();
    const struct {
        const char* ref;
        short modeAfter;
    } cases[] = {{"GEN-ROT", -1}, {"HAN-CUP", 0}};
    for (const auto& k : cases) {
        press("cmdsortir7");
        type("seltyp", "");  // the list shows the card's last query until a new search
        open_row(k.ref, Answer::Yes);
        type("txtli1", "change abandonne");
        press("cmdannule");
        EXPECT_EQ(text("txtli1"), "COTYLE D52") << k.ref;
        EXPECT_EQ(gv().aig_modif_art, k.modeAfter) << k.ref;
        EXPECT_FALSE(shown("Frmmaj")) << k.ref;
    }
    // A range complement cancelled goes back to the list with no entry.
    press("cmdsortir7");
    type("seltyp", "");
    select_row("HAN-CUP");
    messages().answer(Answer::Yes);
    press("Cmdsuitart");
    EXPECT_EQ(gv().aig_ajout_art, -1);
    press("cmdannule");
    EXPECT_TRUE(shown("Frame00"));
    EXPECT_EQ(gv().aig_ajout_art, 0);
    EXPECT_EQ(count("select count(*) from strarticle"), 2);
}

TEST_F(ArticleCard, PreviousAndNextWalkTheLastQuery) {
    store("A1");
    store("A2");
    store("A3");
    open();
    open_row("A1", Answer::No);
    press("CmdSuivant");
    EXPECT_EQ(text("txtref"), "A2");
    press("CmdPrecede");
    EXPECT_EQ(text("txtref"), "A1");
    press("CmdPrecede");
    press("CmdPrecede");
    EXPECT_EQ(text("txtref"), "A1");
    // Going back from the first article leaves the card on A1 but moves the position to just
    // before it, and a second press goes no further. One press of Next therefore lands on A1
    // again, not on A2.
    press("CmdSuivant");
    EXPECT_EQ(text("txtref"), "A1");
    // The only message is the question from opening the row: reaching either side of the list is
    // silent.
    EXPECT_EQ(messages().texts(), QStringList{"Voulez-vous modifier cet article ? "});
}

TEST_F(ArticleCard, SearchBoxesAndTheExitAfterAnEmptySearch) {
    store("HAN-CUP");
    store("GEN-PTG", {{"art_fou", "000002"}});
    open();
    // A short supplier number is padded with zeros to six digits before the search, so "2" finds
    // the articles of 000002.
    type("selfournis", "2");
    EXPECT_EQ(text("selfournis"), "000002");
    ASSERT_EQ(grid("DBGrid1")->rowCountShown(), 1);
    EXPECT_EQ(grid("DBGrid1")->valueAt(0, "art_ref").toString(), "GEN-PTG");
    type("selfournis", "");
    // The % stands for any beginning, and the end is left open as well: "%D5" finds "COTYLE D52",
    // the designation both articles have.
    type("selnom", "%D5");
    EXPECT_EQ(grid("DBGrid1")->rowCountShown(), 2);
    grid("DBGrid1")->clickHeader(0);
    type("selref", "ZZ");
    EXPECT_TRUE(shown("cmdtrac_art_inconnu"));
    type("selref", "zz9");
    // Offered when a search finds nothing, this button opens a card that already carries the
    // reference searched for, in capitals.
    press("cmdtrac_art_inconnu");
    EXPECT_EQ(text("txtref"), "ZZ9");
    // From a card reached this way the exit closes the window, whereas in the other tests the same
    // button goes back to the list.
    press("cmdsortir7");
    EXPECT_TRUE(closed());
}

}  // namespace
