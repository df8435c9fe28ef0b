// The stock-entry panel driven as the operator does: typed into and clicked by object names.
#include "products/QV_proges.h"
#include "products/proges_entry_frame.h"
#include "tests/products/stock_entry_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>
#include <utility>

namespace kv::test::stock {
namespace {

class FrameTest : public StockFixture {
protected:
    void SetUp() override {
        StockFixture::SetUp();
        gv().mon_ste = QStringLiteral("EUR");
        frame_ = std::make_unique<products::ProgesEntryFrame>(nullptr);
        frame_->show();
        frame_->start();
    }
    void TearDown() override {
        frame_.reset();
        StockFixture::TearDown();
    }
    QWidget* w() const { return frame_.get(); }
    bool shown(const char* name) const { return !find<QWidget>(w(), QString::fromLatin1(name))->isHidden(); }
    QString text(const char* name) const {
        if (auto* l = w()->findChild<QLabel*>(QString::fromLatin1(name))) return l->text();
        return find<QLineEdit>(w(), QString::fromLatin1(name))->text();
    }
    // Article, depot and quantity of a sterile implant, then the delivery of today.
    void fillUpToPrice(const QString& quantity) { fillUpToPrice(w(), quantity, QStringLiteral("001")); }
    static void fillUpToPrice(QWidget* root, const QString& quantity, const QString& depot) {
        type_into(root, QStringLiteral("Txtrefstk"), QStringLiteral("HAN-CUP-52"));
        type_into(root, QStringLiteral("txtdepstk"), depot);
        type_into(root, QStringLiteral("Txtnumpro"), quantity);
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        type_into(root, QStringLiteral("Txtnlivstk"), QStringLiteral("BL9"));
        type_into(root, QStringLiteral("Mskdlivstk"), today);
        type_into(root, QStringLiteral("Mskdlvstk"), today);
        type_into(root, QStringLiteral("Mskdcdestk"), today);
        type_into(root, QStringLiteral("Txtfoustk"), QStringLiteral("1"));
        type_into(root, QStringLiteral("Txtpacstk"), QStringLiteral("410,5"));
    }
    std::unique_ptr<products::ProgesEntryFrame> frame_;
};

// The expiry month is a masked box like the dates: "__/____" until digits are typed over it,
// and only digits go in.
TEST_F(FrameTest, TheExpiryMonthIsMasked) {
    auto* expiry = w()->findChild<QLineEdit*>(QStringLiteral("txtdperstk"));
    ASSERT_NE(expiry, nullptr);
    EXPECT_EQ(expiry->inputMask(), QStringLiteral("00/0000;_"));
    EXPECT_EQ(expiry->property("text").toString(), QStringLiteral("__/____"));
    expiry->setFocus();
    expiry->selectAll();
    for (const QChar c : QStringLiteral("05x2030")) expiry->insert(QString(c));
    EXPECT_EQ(expiry->property("text").toString(), QStringLiteral("05/2030"));
}

TEST_F(FrameTest, FullEntryCreatesTheUnits) {
    QStringList done;
    QObject::connect(frame_.get(), &products::ProgesEntryFrame::entryDone,
                     [&done](const QString& last) { done << last; });
    EXPECT_EQ(gv().aig_ajout_pro, -1);
    fillUpToPrice(QStringLiteral("2"));
    EXPECT_EQ(text("lbllibste"), QStringLiteral("SOUMIS A STERILISATION"));
    EXPECT_EQ(text("lbllibdep"), QStringLiteral("DEPOT PRINCIPAL"));
    EXPECT_EQ(text("Txtfoustk"), QStringLiteral("000001"));
    EXPECT_EQ(text("lbllibfou"), QStringLiteral("HANCHE SA"));
    ASSERT_TRUE(shown("Frame18"));
    EXPECT_FALSE(shown("txtderog"));
    type_into(w(), QStringLiteral("txtlotartstk"), QStringLiteral("lx1"));
    ASSERT_TRUE(shown("Frame21"));
    EXPECT_FALSE(shown("Frame25"));
    type_into(w(), QStringLiteral("txtdperstk"), QStringLiteral("04/2029"));
    EXPECT_EQ(text("txtdperstk"), QStringLiteral("04/2029"));
    EXPECT_EQ(text("Txtnumstestk"), QStringLiteral("01/04/2029"));
    ASSERT_TRUE(shown("Cmdvalstk"));
    EXPECT_FALSE(shown("cmdsuistk"));
    click(w(), QStringLiteral("Cmdvalstk"));
    ASSERT_EQ(done.size(), 1);
    const QString last = done.front();
    EXPECT_EQ(last.size(), 8);
    EXPECT_EQ(gv().der_imm, last);
    ASSERT_EQ(frame_->createdNumbers().size(), 2);
    EXPECT_EQ(frame_->createdNumbers().back(), last);
    EXPECT_EQ(units(mondrel()), 2);
    EXPECT_EQ(mondrel().scalar(QStringLiteral("select dat_per from strproduit where imm_art = ?"), {last}).toString(),
              QStringLiteral("2029/04"));
    // QX opens the next entry at once, keeping the delivery note.
    EXPECT_EQ(gv().aig_ajout_pro, -1);
    EXPECT_EQ(text("Txtnlivstk"), QStringLiteral("BL9"));
    EXPECT_EQ(text("Txtnumpro"), QStringLiteral("1"));
    EXPECT_EQ(text("Txtrefstk"), QString());
}

// An expiry typed in a far year ("032929" for 2029) is refused as it is typed, naming its box;
// left so, it is refused again, and neither the box nor "Valider" makes a unit with it. Typed
// within reach, it is taken.
TEST_F(FrameTest, AnExpiryMoreThanTwentyYearsAheadIsRefused) {
    const QString farOff = QStringLiteral("Date invalide (Péremption) : l'année 2929 est à plus de 20 ans d'aujourd'hui.");
    for (const bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst ? "box left" : "Valider at once");
        frame_ = std::make_unique<products::ProgesEntryFrame>(nullptr);
        frame_->show();
        frame_->start();
        fillUpToPrice(QStringLiteral("1"));
        type_into(w(), QStringLiteral("txtlotartstk"), QStringLiteral("L26N1229"));
        auto* expiry = find<QLineEdit>(w(), QStringLiteral("txtdperstk"));
        focus_on(expiry);
        expiry->selectAll();
        messages_->clear();
        QTest::keyClicks(expiry, QStringLiteral("032929"));
        EXPECT_EQ(messages_->texts(), QStringList{farOff});
        EXPECT_EQ(expiry->selectedText(), expiry->displayText());
        messages_->clear();
        if (leftFirst) {
            leave_focus(expiry);
            EXPECT_EQ(messages_->texts(), QStringList{QStringLiteral("date péremption incorrecte")});
            EXPECT_EQ(expiry->property("text").toString(), QStringLiteral("__/____"));
        } else if (shown("Cmdvalstk")) {
            click(w(), QStringLiteral("Cmdvalstk"));
            // Refused as the expiry, or as the sterilisation month that follows it.
            EXPECT_EQ(messages_->texts().filter(QStringLiteral(" incorrecte")).size(), 1)
                << messages_->texts().join(" | ").toStdString();
        }
        EXPECT_EQ(units(mondrel()), 0);
        EXPECT_EQ(mondrel().scalar(QStringLiteral("select count(*) from strproduit where dat_per like '2929%'")).toInt(), 0);
    }
    type_into(w(), QStringLiteral("txtdperstk"), QStringLiteral("032029"));
    ASSERT_TRUE(shown("Cmdvalstk"));
    click(w(), QStringLiteral("Cmdvalstk"));
    EXPECT_EQ(mondrel().scalar(QStringLiteral("select dat_per from strproduit")).toString(), QStringLiteral("2029/03"));
}

// The order date refuses only what was typed: with no order number an order date left empty
// is no fault and the entry goes on to the lot; an order number without its date, or a date
// that is none or falls after the delivery, is refused with the focus kept on the date.
TEST_F(FrameTest, TheOrderDateRefusesOnlyWhatWasTyped) {
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
    const struct {
        const char* number;
        QString date;
        bool refused;
    } cases[] = {
        {"", QString(), false}, {"", today, false}, {"CDE7", today, false},
        {"CDE7", QString(), true}, {"", tomorrow, true}, {"", QStringLiteral("31/02/2026"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.date.toStdString());
        frame_ = std::make_unique<products::ProgesEntryFrame>(nullptr);
        frame_->show();
        frame_->start();
        type_into(w(), QStringLiteral("Txtrefstk"), QStringLiteral("HAN-CUP-52"));
        type_into(w(), QStringLiteral("txtdepstk"), QStringLiteral("001"));
        type_into(w(), QStringLiteral("Txtnumpro"), QStringLiteral("1"));
        type_into(w(), QStringLiteral("Txtnlivstk"), QStringLiteral("BL9"));
        type_into(w(), QStringLiteral("Mskdlivstk"), today);
        type_into(w(), QStringLiteral("Mskdlvstk"), today);
        type_into(w(), QStringLiteral("txtncdestk"), QString::fromLatin1(c.number));
        messages_->clear();
        type_into(w(), QStringLiteral("Mskdcdestk"), c.date);
        EXPECT_EQ(messages_->texts().contains(QStringLiteral("date commande invalide")), c.refused);
        if (c.refused) {
            EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w(), QStringLiteral("Mskdcdestk")));
            continue;
        }
        type_into(w(), QStringLiteral("Txtfoustk"), QStringLiteral("1"));
        type_into(w(), QStringLiteral("Txtpacstk"), QStringLiteral("410,5"));
        EXPECT_TRUE(messages_->texts().isEmpty()) << messages_->texts().join(" | ").toStdString();
        EXPECT_TRUE(shown("Frame18"));
        EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w(), QStringLiteral("txtlotartstk")));
    }
}

// An article that no supplier price names shows its empty supplier list with the reason; one
// that has prices lists them without it.
TEST_F(FrameTest, AnArticleWithoutSupplierPricesSaysWhyTheListIsEmpty) {
    inst_->open(QStringLiteral("fouach.mdb"))
        .execute(QStringLiteral("insert into strfouach (fouach_ref, fouach_fou, fouach_nom, fouach_code, fouach_pa) "
                                "values ('GEN-ROT-35', '000001', 'HANCHE SA', 'HS-35', 120)"));
    type_into(w(), QStringLiteral("Txtrefstk"), QStringLiteral("HAN-CUP-52"));
    ASSERT_TRUE(shown("DBGrid11"));
    EXPECT_EQ(find<QTableWidget>(w(), QStringLiteral("DBGrid11"))->rowCount(), 0);
    ASSERT_TRUE(shown("lblfouach"));
    EXPECT_EQ(text("lblfouach"), QStringLiteral("Aucun prix fournisseur n'est enregistré pour cette référence : la liste "
                                                "des fournisseurs est vide."));
    click(w(), QStringLiteral("Cmdabandon"));
    frame_ = std::make_unique<products::ProgesEntryFrame>(nullptr);
    frame_->show();
    frame_->start();
    type_into(w(), QStringLiteral("Txtrefstk"), QStringLiteral("GEN-ROT-35"));
    EXPECT_EQ(find<QTableWidget>(w(), QStringLiteral("DBGrid11"))->rowCount(), 1);
    EXPECT_FALSE(shown("lblfouach"));
}

// The supplier list, by its button or for an unknown code, reads the fields of the supplier
// file and lists every supplier with its address and town.
TEST_F(FrameTest, TheSupplierListOpensByItsButtonAndForAnUnknownCode) {
    mondrel().execute(QStringLiteral("update strfournis set fou_l1 = '3 rue Ampère', fou_l5 = 'LYON' where fou_cod = '000001'"));
    type_into(w(), QStringLiteral("Txtrefstk"), QStringLiteral("HAN-CUP-52"));
    type_into(w(), QStringLiteral("txtdepstk"), QStringLiteral("001"));
    type_into(w(), QStringLiteral("Txtnumpro"), QStringLiteral("1"));
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        messages_->clear();
        kv::db::clear_engine_errors();
        if (way == 0) click(w(), QStringLiteral("Cmdfoustk"));
        else type_into(w(), QStringLiteral("Txtfoustk"), QStringLiteral("999"));
        EXPECT_TRUE(messages_->texts().isEmpty()) << messages_->last().toStdString();
        EXPECT_TRUE(kv::db::engine_errors().empty());
        auto* grid = find<QTableWidget>(w(), QStringLiteral("DBGrid3"));
        ASSERT_TRUE(shown("DBGrid3"));
        ASSERT_GE(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("000001"));
        EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("3 rue Ampère"));
        EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("LYON"));
    }
    EXPECT_EQ(text("lbllibfou"), QStringLiteral("Ce fournisseur n'existe pas"));
}

// The price box may hold a text its rule never saw (its rule runs on leaving the box, and the
// button's shortcut validates without leaving it): the validation checks the price it stores
// again and refuses the entry.
TEST_F(FrameTest, PurchasePriceIsCheckedAgainAtValidation) {
    fillUpToPrice(QStringLiteral("2"));
    type_into(w(), QStringLiteral("txtlotartstk"), QStringLiteral("lx1"));
    type_into(w(), QStringLiteral("txtdperstk"), QStringLiteral("04/2029"));
    ASSERT_TRUE(shown("Cmdvalstk"));
    auto* price = find<QLineEdit>(w(), QStringLiteral("Txtpacstk"));
    auto* validate = find<QPushButton>(w(), QStringLiteral("Cmdvalstk"));
    for (const char* bad : {"12,5 EUR", "abc", "-3", ""}) {
        SCOPED_TRACE(bad);
        price->setText(QString::fromUtf8(bad));
        messages_->clear();
        validate->click();  // as its Alt shortcut: the focus stays in the price box
        EXPECT_EQ(messages_->texts(), QStringList{QStringLiteral("Prix d'achat incorrect")});
        EXPECT_EQ(units(mondrel()), 0);
    }
    price->setText(QStringLiteral("12,5"));
    validate->click();
    EXPECT_EQ(units(mondrel()), 2);
    EXPECT_DOUBLE_EQ(mondrel().scalar(QStringLiteral("select max(pro_pac) from strproduit")).toDouble(), 12.5);
}

TEST_F(FrameTest, OtherCompaniesKeepTheEntryShownAfterCreation) {
    company(QStringLiteral("KJ"), QStringLiteral("ORTHO SUD"));
    frame_ = std::make_unique<products::ProgesEntryFrame>(nullptr);
    frame_->show();
    frame_->start();
    fillUpToPrice(QStringLiteral("3"));
    type_into(w(), QStringLiteral("txtlotartstk"), QStringLiteral("lx1"));
    type_into(w(), QStringLiteral("txtdperstk"), QStringLiteral("04/2029"));
    click(w(), QStringLiteral("Cmdvalstk"));
    EXPECT_EQ(units(mondrel()), 3);
    EXPECT_EQ(text("Txtnumpro"), QStringLiteral("0"));
    EXPECT_EQ(gv().aig_ajout_pro, 0);
    EXPECT_TRUE(shown("cmdsuistk"));
    EXPECT_FALSE(shown("Cmdvalstk"));
    click(w(), QStringLiteral("cmdsuistk"));
    EXPECT_EQ(text("Txtnumpro"), QStringLiteral("1"));
    EXPECT_EQ(text("Txtnlivstk"), QStringLiteral("BL9"));
}

TEST_F(FrameTest, BadQuantityIsRefusedAndReset) {
    type_into(w(), QStringLiteral("Txtrefstk"), QStringLiteral("HAN-CUP-52"));
    type_into(w(), QStringLiteral("txtdepstk"), QStringLiteral("001"));
    for (const char* bad : {"0", "1000", "-3", "2.5"}) {
        messages_->clear();
        type_into(w(), QStringLiteral("Txtnumpro"), QString::fromLatin1(bad));
        EXPECT_EQ(messages_->last(), QStringLiteral("Quantité incorrecte")) << bad;
        EXPECT_EQ(text("Txtnumpro"), QStringLiteral("1"));
    }
    EXPECT_FALSE(shown("Frame14"));
    type_into(w(), QStringLiteral("Txtnumpro"), QStringLiteral("999"));
    EXPECT_TRUE(shown("Frame14"));
}

TEST_F(FrameTest, ArticleAndDepotChecks) {
    type_into(w(), QStringLiteral("Txtrefstk"), QStringLiteral("ANC-GUI-01"));
    EXPECT_EQ(messages_->last(), QStringLiteral("référence non tenue en stock"));
    EXPECT_EQ(text("Txtrefstk"), QString());
    type_into(w(), QStringLiteral("Txtrefstk"), QStringLiteral("ZZZ"));
    EXPECT_EQ(messages_->last(), QStringLiteral("Cet article n'existe pas"));
    type_into(w(), QStringLiteral("Txtrefstk"), QStringLiteral("GEN-ROT"));
    EXPECT_EQ(text("lbllibtyp"), QStringLiteral("Article Fabriqué"));
    type_into(w(), QStringLiteral("txtdepstk"), QStringLiteral("zz9"));
    EXPECT_EQ(text("lbllibdep"), QStringLiteral("Ce dépôt n'existe pas"));
    EXPECT_TRUE(shown("DBGrid4"));
    auto* grid = find<QTableWidget>(w(), QStringLiteral("DBGrid4"));
    ASSERT_GE(grid->rowCount(), 1);
    const QString first = grid->item(0, 0)->text();
    double_click_cell(grid, 0, 0);
    EXPECT_EQ(text("txtdepstk"), first.toUpper());
    EXPECT_FALSE(shown("DBGrid4"));
    EXPECT_TRUE(shown("Frame13"));
}

TEST_F(FrameTest, RefusedZoneDepotKeepsTheEntryOpen) {
    gv().droit_zone = QStringLiteral("O");
    type_into(w(), QStringLiteral("Txtrefstk"), QStringLiteral("GEN-ROT-35"));
    type_into(w(), QStringLiteral("txtdepstk"), QStringLiteral("LIB"));
    type_into(w(), QStringLiteral("Txtnumpro"), QStringLiteral("1"));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    type_into(w(), QStringLiteral("Mskdlivstk"), today);
    type_into(w(), QStringLiteral("Mskdlvstk"), today);
    type_into(w(), QStringLiteral("Mskdcdestk"), today);
    type_into(w(), QStringLiteral("Txtpacstk"), QStringLiteral("10"));
    EXPECT_TRUE(shown("txtderog"));  // depot LIB asks a derogation number
    click(w(), QStringLiteral("Cmdvalstk"));
    EXPECT_EQ(messages_->last(), QStringLiteral("Le N° LOT est obligatoire en saisie"));
    type_into(w(), QStringLiteral("txtlotartstk"), QStringLiteral("A1"));
    click(w(), QStringLiteral("Cmdvalstk"));
    EXPECT_EQ(messages_->last(), QStringLiteral("Ce dépôt ne correspond pas à un dépôt client - la création est annulée"));
    EXPECT_EQ(units(mondrel()), 0);
    EXPECT_EQ(gv().aig_ajout_pro, -1);
    EXPECT_TRUE(shown("Cmdvalstk"));
}

// ZJ and JV see the first unit created on the card. For a client's consignment depot in a
// zone the units are in the zone's product database, and the card reads them from there (the
// master holds other units only); the card then browses that database.
TEST_F(FrameTest, ZjSeesTheFirstUnitCreatedInTheZoneDatabase) {
    for (const char* code : {"ZJ", "JV"}) {
        SCOPED_TRACE(code);
        frame_.reset();
        company(QString::fromLatin1(code), QStringLiteral("SOCIETE TEST"));
        gv().mon_ste = QStringLiteral("EUR");
        gv().droit_zone = QStringLiteral("O");
        addUnit(mondrel(), QStringLiteral("00010001"));
        auto window = std::make_unique<products::QV_proges>();
        window->show();
        click(window.get(), QStringLiteral("cmdajoutmvt"));
        fillUpToPrice(window.get(), QStringLiteral("2"), QStringLiteral("101"));
        type_into(window.get(), QStringLiteral("txtlotartstk"), QStringLiteral("lz1"));
        type_into(window.get(), QStringLiteral("txtdperstk"), QStringLiteral("04/2029"));
        click(window.get(), QStringLiteral("Cmdvalstk"));
        EXPECT_EQ(units(zone(QStringLiteral("KOD"))), 2);
        EXPECT_EQ(units(mondrel()), 1);
        auto* entry = window->findChild<products::ProgesEntryFrame*>();
        ASSERT_NE(entry, nullptr);
        const QStringList created = entry->createdNumbers();
        ASSERT_EQ(created.size(), 2);
        EXPECT_TRUE(entry->isHidden());
        EXPECT_TRUE(!find<QWidget>(window.get(), QStringLiteral("Frmopt"))->isHidden());
        EXPECT_EQ(window->cardKey(), QStringLiteral("20") + created.front());
        EXPECT_EQ(find<QLabel>(window.get(), QStringLiteral("Lblimm"))->text(), QStringLiteral("20") + created.front());
        EXPECT_EQ(find<QLabel>(window.get(), QStringLiteral("Lblref"))->text(), QStringLiteral("HAN-CUP-52"));
        EXPECT_EQ(find<QLineEdit>(window.get(), QStringLiteral("txtlotart"))->text(), QStringLiteral("LZ1"));
        click(window.get(), QStringLiteral("CmdSuivant"));
        EXPECT_EQ(window->cardKey(), QStringLiteral("20") + created.back());
        click(window.get(), QStringLiteral("CmdSuivant"));
        EXPECT_EQ(window->cardKey(), QStringLiteral("20") + created.back());
    }
}

// The company TAMBRIX: a sterile manufactured article and a sterile graft besides the fixture's
// trade implant, and the panel opened for its first entry.
class TambrixFrameTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame_.reset();
        company(QStringLiteral("QX"), QStringLiteral("TAMBRIX"));
        gv().mon_ste = QStringLiteral("EUR");
        const auto m = mondrel();
        for (const auto& [ref, typ] : {std::pair{"FAB-VIS-40", "F"}, std::pair{"GRF-OS-10", "G"}})
            m.execute(QStringLiteral("insert into strarticle (art_ref, art_li1, art_typ, art_ste, art_aig, art_fou, "
                                     "art_dpa, art_pv1, art_tar, art_nho, art_stk, art_typste) values (?, ?, ?, 'O', 'O', "
                                     "'000001', 120, 300, 'H', 'CE0123', 0, '0')"),
                      {QString::fromLatin1(ref), QStringLiteral("LIBELLE ") + QString::fromLatin1(ref),
                       QString::fromLatin1(typ)});
        openPanel();
    }
    void openPanel() {
        frame_ = std::make_unique<products::ProgesEntryFrame>(nullptr);
        frame_->show();
        frame_->start();
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    QWidget* control(const char* name) const { return find<QWidget>(w(), QString::fromLatin1(name)); }
    // Article, quantity and delivery of today, then the lot left with Tab. The company's rule
    // sets the depot itself ("LIB" for a manufactured article, which asks a derogation number).
    void enterUpToLot(const char* reference, const char* quantity) {
        type_into(w(), QStringLiteral("Txtrefstk"), QString::fromLatin1(reference));
        type_into(w(), QStringLiteral("Txtnumpro"), QString::fromLatin1(quantity));
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        type_into(w(), QStringLiteral("Txtnlivstk"), QStringLiteral("BL9"));
        type_into(w(), QStringLiteral("Mskdlivstk"), today);
        type_into(w(), QStringLiteral("Mskdlvstk"), today);
        type_into(w(), QStringLiteral("Mskdcdestk"), today);
        type_into(w(), QStringLiteral("Txtfoustk"), QStringLiteral("1"));
        type_into(w(), QStringLiteral("Txtpacstk"), QStringLiteral("120"));
        if (shown("txtderog")) type_and_tab(w(), QStringLiteral("txtderog"), QStringLiteral("D4"));
        type_and_tab(w(), QStringLiteral("txtlotartstk"), QStringLiteral("lg1"));
    }
    QString stored(const char* reference, const char* field) const {
        return mondrel()
            .scalar(QStringLiteral("select max(%1) from strproduit where ref_art = ?").arg(QString::fromLatin1(field)),
                    {QString::fromLatin1(reference)})
            .toString();
    }
    int unitsOf(const char* reference) const {
        return mondrel().scalar(QStringLiteral("select count(*) from strproduit where ref_art = ?"),
                                {QString::fromLatin1(reference)}).toInt();
    }
};

// Entering the sterilisation month of a manufactured article proposes "00/" and the current
// year over whatever does not hold a "/" in third place; a text that does is left as it is.
// The operator types into the box, goes to another window (the box's rule does not run) and
// comes back into the box.
TEST_F(TambrixFrameTest, TheSterilisationMonthProposesTheCurrentYearOverATextWithoutItsSlash) {
    const QString year = QString::number(QDate::currentDate().year());
    const QString recent = QString::number(QDate::currentDate().year() - 2);
    const QString proposal = QStringLiteral("00/") + year;
    enterUpToLot("FAB-VIS-40", "1");
    ASSERT_TRUE(shown("Frame21"));
    ASSERT_EQ(focused(), control("Txtnumstestk"));
    auto* month = find<QLineEdit>(w(), QStringLiteral("txtdstestk"));
    ASSERT_EQ(month->text(), QStringLiteral("__/____"));
    type_and_tab(w(), QStringLiteral("Txtnumstestk"), QStringLiteral("S77"));
    ASSERT_EQ(focused(), month);
    EXPECT_EQ(month->text(), proposal);  // the empty month of the opening

    QLineEdit elsewhere;  // another window of the desktop
    const struct {
        QString typed, proposed;
    } cases[] = {
        {QString(), proposal},
        {QStringLiteral("__/____"), proposal},
        {QStringLiteral("05/") + recent, QStringLiteral("05/") + recent},
        {QStringLiteral("13/") + recent, QStringLiteral("13/") + recent},
        {proposal, proposal},
        {QStringLiteral("5/") + recent, proposal},
        {QStringLiteral("05") + recent, proposal},
        {QStringLiteral("05-") + recent, proposal},
        {QStringLiteral("12"), proposal},
        {QStringLiteral("1"), proposal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        press_key(month, Qt::Key_A, Qt::ControlModifier);
        if (c.typed.isEmpty()) press_key(month, Qt::Key_Delete);
        else QTest::keyClicks(month, c.typed);
        focus_on(&elsewhere);
        ASSERT_NE(focused(), month);
        EXPECT_EQ(month->text(), c.typed);  // leaving for another window runs no rule
        focus_on(month);
        ASSERT_EQ(focused(), month);
        EXPECT_EQ(month->text(), c.proposed);
    }
    // The proposal left as it is asks nothing and proposes no expiry.
    messages_->clear();
    press_key(month, Qt::Key_Tab);
    EXPECT_TRUE(messages_->texts().isEmpty()) << messages_->texts().join(" | ").toStdString();
    EXPECT_EQ(month->text(), proposal);
    EXPECT_EQ(control("txtdperstk")->property("text").toString(), QStringLiteral("__/____"));
    EXPECT_FALSE(shown("Frame25"));
}

// Only a manufactured article has a sterilisation number and month of its own: for a trade
// article and for a graft both follow the expiry, so the entry reaches "&Valider" and stores
// its units; the manufactured article keeps what the operator gave and its lot step.
TEST_F(TambrixFrameTest, EveryArticleButAManufacturedOneTakesItsSterilisationFromTheExpiry) {
    const int year = QDate::currentDate().year();
    const QString steMonth = QStringLiteral("05/%1").arg(year - 2);
    const QString expiry = QStringLiteral("04/%1").arg(year + 3);
    const struct {
        const char *reference, *type, *depot;
        bool ownSterilisation;
    } cases[] = {
        {"GRF-OS-10", "G", "001", false},
        {"HAN-CUP-52", "N", "001", false},
        {"FAB-VIS-40", "F", "LIB", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        openPanel();
        messages_->clear();
        enterUpToLot(c.reference, "2");
        ASSERT_TRUE(shown("Frame21"));
        EXPECT_EQ(text("txtdepstk"), QString::fromLatin1(c.depot));
        EXPECT_EQ(control("Txtnumstestk")->isEnabled(), c.ownSterilisation);
        EXPECT_EQ(control("txtdstestk")->isEnabled(), c.ownSterilisation);
        if (c.ownSterilisation) {
            ASSERT_EQ(focused(), control("Txtnumstestk"));
            type_and_tab(w(), QStringLiteral("Txtnumstestk"), QStringLiteral("S77"));
            type_and_tab(w(), QStringLiteral("txtdstestk"), steMonth);
            ASSERT_EQ(focused(), control("txtdperstk"));
            EXPECT_EQ(control("txtdperstk")->property("text").toString(), expiry);  // proposed five years later less one month
            press_key(control("txtdperstk"), Qt::Key_Tab);
        } else {
            ASSERT_EQ(focused(), control("txtdperstk"));
            type_and_tab(w(), QStringLiteral("txtdperstk"), expiry);
            EXPECT_EQ(text("txtdstestk"), expiry);
            EXPECT_EQ(text("Txtnumstestk"), QStringLiteral("01/") + expiry);
        }
        EXPECT_TRUE(messages_->texts().isEmpty()) << messages_->texts().join(" | ").toStdString();
        ASSERT_TRUE(shown("Frame25"));
        ASSERT_TRUE(shown("Cmdvalstk"));
        EXPECT_FALSE(shown("cmdsuistk"));
        ASSERT_EQ(focused(), control("Cmdvalstk"));
        press_key(control("Cmdvalstk"), Qt::Key_Space);
        ASSERT_EQ(unitsOf(c.reference), 2) << messages_->texts().join(" | ").toStdString();
        const QString years = QString::number(year + 3) + QStringLiteral("/04");
        EXPECT_EQ(stored(c.reference, "pro_typ"), QString::fromLatin1(c.type));
        EXPECT_EQ(stored(c.reference, "num_dep"), QString::fromLatin1(c.depot));
        EXPECT_EQ(stored(c.reference, "lot_art"), QStringLiteral("LG1"));
        EXPECT_EQ(stored(c.reference, "dat_per"), years);
        EXPECT_EQ(stored(c.reference, "dat_ste"),
                  c.ownSterilisation ? QString::number(year - 2) + QStringLiteral("/05") : years);
        EXPECT_EQ(stored(c.reference, "num_ste"), c.ownSterilisation ? QStringLiteral("S77") : QStringLiteral("01/") + expiry);
        EXPECT_EQ(stored(c.reference, "etat_chrono"), c.ownSterilisation ? QStringLiteral("01") : QStringLiteral("00"));
    }
    EXPECT_EQ(lotSteps(), 1);  // the manufactured article's only
}

}  // namespace
}  // namespace kv::test::stock
