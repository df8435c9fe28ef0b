// Two desks on one card: desk B shows a card, desk A (another process of the program) changes
// one field of the same record and saves; desk B changes another field and saves. Desk B's
// save is refused, naming the record, desk A's change stays, and desk B's card shows the
// record as it is now stored; saved again from there, both changes stand.
#include "master/QV_cltges.h"
#include "master/QV_fouges.h"
#include "master/cltges_records.h"
#include "master/fouges_records.h"
#include "tests/master/articles_fixture.h"
#include "tests/support/card_desk.h"

namespace kv::test::articles {
namespace {

using ui::Answer;

class CardDesks : public CardTest {
protected:
    void SetUp() override {
        company(QStringLiteral("QX"), QStringLiteral("SOCIETE TEST"));
        gv().droit_supp = QStringLiteral("O");
        gv().droit_zone = QStringLiteral("N");
        gv().zone_profil = QStringLiteral("X");
        const auto m = mondrel();
        m.execute("insert into strparrgt (cde_rglt, lib_rglt) values ('01', 'CHEQUE 30 JOURS')");
        m.execute("insert into strparrem (rem_clt, rem_art, rem_rem) values ('0', 'A', 0)");
        for (const char* row : {"Z|TIR|ZONE TIR", "D|003|DEPOT TROIS", "C|001|CLINIQUES"}) {
            const QStringList p = QString::fromLatin1(row).split('|');
            m.execute("insert into strparam (cod_par, num_par, lib_par) values (?, ?, ?)", {p[0], p[1], p[2]});
        }
        // CHU DE LILLE and its neighbour of the list, written as their cards write them.
        for (const auto& [code, name, phone] : {std::tuple{"000001", "CLINIQUE DU PARC", "03 20 00 00 01"},
                                                std::tuple{"000002", "CHU DE LILLE", "03 20 44 59 62"}})
            master::add_client(m, {{"clt_cod", code}, {"clt_nom", name}, {"clt_tel1", phone}, {"clt_zone", "000"},
                                   {"clt_dep", "000"}, {"clt_rgt", "01"}, {"clt_fam", "000"}, {"clt_rep", "000"},
                                   {"clt_rem", "0"}, {"clt_exp", "N"}, {"clt_fac", "O"}});
        store("HAN-CUP", {{"art_li2", "TITANE"}});
        store("HAN-CUP2");
        m.execute("update strfournis set fou_tel1 = '04 72 00 00 01', fou_fax1 = '04 72 00 00 02' where fou_cod = '000001'");
    }
    void TearDown() override {
        delete clients_.data();
        delete suppliers_.data();
        CardTest::TearDown();
    }

    // Desk B: the card of the record shown for a change, through its window.
    void openCard(const QString& card, const QString& key) {
        if (card == "client") {
            clients_ = new master::QV_cltges;
            clients_->show();
            auto* g = find<ui::DataGrid>(clients_, "DBGrid1");
            for (int i = 0; i < g->rowCountShown(); ++i)
                if (g->valueAt(i, "clt_cod").toString() == key) g->setCurrentRecord(i);
            click(clients_, "CmdModifier");
        } else if (card == "article") {
            open();
            open_row(key, Answer::Yes);
        } else {
            suppliers_ = new master::QV_fouges;
            suppliers_->show();
            auto* g = find<ui::DataGrid>(suppliers_, "DBGrid1");
            for (int i = 0; i < g->rowCountShown(); ++i)
                if (g->valueAt(i, "fou_cod").toString() == key) {
                    messages().answer(Answer::Yes);
                    g->activateRow(i);
                }
        }
    }
    QWidget* window(const QString& card) {
        if (card == "client") return clients_;
        if (card == "article") return w_;
        return suppliers_;
    }
    void validate(const QString& card) {
        click(window(card), card == "fournisseur" ? "cmdValide" : "cmdvalide");
    }
    QString stored(const QString& table, const QString& keyField, const QString& key, const QString& field) {
        return mondrel().scalar(QStringLiteral("select %1 from %2 where %3 = ?").arg(field, table, keyField), {key}).toString();
    }

    QPointer<master::QV_cltges> clients_;
    QPointer<master::QV_fouges> suppliers_;
};

struct CardCase {
    const char* card;
    const char* table;
    const char* keyField;
    const char* key;
    const char* fieldA;  // desk A's change
    const char* boxA;    // its box on desk B's card
    const char* valueA;
    const char* fieldB;  // desk B's change
    const char* boxB;
    const char* valueB;
    const char* before;  // desk B's field as both desks loaded it
    const char* refusal;
};

TEST_F(CardDesks, ACardLoadedBeforeAnotherDesksSaveIsRefusedAndShownAsStored) {
    const CardCase cases[] = {
        {"client", "strclient", "clt_cod", "000002", "clt_tel1", "Txttel", "01 02 03 04 05", "clt_fax1", "Txtfax",
         "09 08 07 06 05", "",
         "Le client 000002 a été modifié sur un autre poste depuis son affichage : rien n'est enregistré ; il est "
         "affiché tel qu'il est maintenant."},
        {"article", "strarticle", "art_ref", "HAN-CUP", "art_li1", "txtli1", "COTYLE A-DESK", "art_li2", "txtli2",
         "CHROME", "TITANE",
         "L'article HAN-CUP a été modifié sur un autre poste depuis son affichage : rien n'est enregistré ; il est "
         "affiché tel qu'il est maintenant."},
        {"fournisseur", "strfournis", "fou_cod", "000001", "fou_tel1", "Txttel1", "04 72 11 11 11", "fou_fax1", "Txtfax1",
         "04 72 22 22 22", "04 72 00 00 02",
         "Le fournisseur 000001 a été modifié sur un autre poste depuis son affichage : rien n'est enregistré ; il est "
         "affiché tel qu'il est maintenant."},
    };
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.card);
        openCard(c.card, c.key);
        QWidget* b = window(c.card);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(find<QLineEdit>(b, c.boxB)->isVisible());

        ASSERT_EQ(save_at_another_desk(c.card, inst_->data(), c.key, c.fieldA, c.valueA, {"QX", "SOCIETE TEST"}), "ok");
        ASSERT_EQ(stored(c.table, c.keyField, c.key, c.fieldA), c.valueA);

        type_into(b, c.boxB, c.valueB);
        messages().clear();
        validate(c.card);
        EXPECT_EQ(messages().texts(), QStringList{QString::fromUtf8(c.refusal)});
        // Nothing of desk B's card is written; desk A's change stays.
        EXPECT_EQ(stored(c.table, c.keyField, c.key, c.fieldA), c.valueA);
        EXPECT_EQ(stored(c.table, c.keyField, c.key, c.fieldB), c.before);
        // The card shows the record as stored, still open for the change.
        EXPECT_EQ(find<QLineEdit>(b, c.boxA)->text(), c.valueA);
        EXPECT_EQ(find<QLineEdit>(b, c.boxB)->text(), c.before);
        ASSERT_TRUE(find<QLineEdit>(b, c.boxB)->isVisible());

        // Typed again on the card as it is now, with no other desk: saved as always.
        type_into(b, c.boxB, c.valueB);
        messages().clear();
        validate(c.card);
        EXPECT_EQ(messages().texts(), QStringList());
        EXPECT_EQ(stored(c.table, c.keyField, c.key, c.fieldA), c.valueA);
        EXPECT_EQ(stored(c.table, c.keyField, c.key, c.fieldB), c.valueB);
        delete b;
    }
    // The neighbours are left as they were.
    EXPECT_EQ(stored("strclient", "clt_cod", "000001", "clt_tel1"), "03 20 00 00 01");
    EXPECT_EQ(stored("strarticle", "art_ref", "HAN-CUP2", "art_li1"), "COTYLE D52");
    EXPECT_EQ(stored("strfournis", "fou_cod", "000002", "fou_tel1"), "");
}

// A client card kept open while another desk moved the client to another zone: its save is
// refused before any question, so that it never offers the other desk's zone back as its own
// change, and the card shows the new zone.
TEST_F(CardDesks, AClientCardLoadedBeforeAnotherDesksZoneChangeNeverAsksToUndoIt) {
    openCard("client", "000002");
    type_into(clients_, "Txtcdsf", "003");
    ASSERT_EQ(save_at_another_desk("client", inst_->data(), "000002", "clt_zone", "TIR"), "ok");
    messages().clear();
    click(clients_, "cmdvalide");
    EXPECT_EQ(messages().texts(),
              QStringList{"Le client 000002 a été modifié sur un autre poste depuis son affichage : rien n'est "
                          "enregistré ; il est affiché tel qu'il est maintenant."});
    EXPECT_EQ(stored("strclient", "clt_cod", "000002", "clt_zone"), "TIR");
    EXPECT_EQ(stored("strclient", "clt_cod", "000002", "clt_dep"), "000");
    EXPECT_EQ(find<QLineEdit>(clients_, "txtzone")->text(), "TIR");
    EXPECT_EQ(find<QLineEdit>(clients_, "Txtcdsf")->text(), "000");
    EXPECT_FALSE(find<QWidget>(clients_, "Frame100")->isHidden());
}

}  // namespace
}  // namespace kv::test::articles
