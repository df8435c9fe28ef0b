// What a card loaded, compared with its stored rows: a value changed at another connection
// (letter case, a number, a NULL made a text) is a change, an empty box and NULL are one value,
// a row removed is told apart, and the refusal names the record with its noun's agreement.
#include "data/loaded_card.h"
#include "data/schema.h"
#include "platform/db/db.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace d = kv::data;
namespace db = kv::db;
using State = d::LoadedCard::State;

// Two connections to one temporary database play two desks: "mine" loads a card and checks it,
// "other" alters the stored rows in between. Tests go through load(), which records row A1 or
// another row as the card first shows it, then compare the card with the file through state() or
// check(). The last test needs no database, since it looks only at the wording of the refusals.
class LoadedCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        mine = db::Database::create(dir.filePath("cards.mdb"));
        mine.createTable({"card", {d::text("code", 3), d::text("label", 30), d::dbl("rate"), d::text("memo", 10)}, {}});
        mine.createTable({"extra", {d::text("code", 3), d::text("slot", 3)}, {}});
        mine.execute("insert into card values ('A1', 'Hanche', 4.5, null), ('B2', 'Genou', 3, 'x')");
        mine.execute("insert into extra values ('A1', 'L1')");
        // Opened last, once the tables and rows exist. Being a separate connection, it sees only
        // what "mine" has committed.
        other = db::Database::open(dir.filePath("cards.mdb"));  // another desk's connection
    }
    // Records the row the recordset stands on, with "code" as its key and the three other columns
    // as the values to compare. Rows of further tables are added by the tests with read().
    d::LoadedCard load(const QString& code) {
        db::Recordset rs = mine.openRecordset("select * from card where code = ?", {code});
        d::LoadedCard card(d::CardName::masculine("Le code " + code));
        return card.add(rs, "card", {"code"}, {"label", "rate", "memo"});
    }

    // Declared before the connections: members are destroyed in reverse order, so both databases
    // go before the folder that holds their file is removed.
    QTemporaryDir dir;
    db::Database mine, other;
};

TEST_F(LoadedCardTest, EveryChangeOfAShownColumnCountsAndNoOther) {
    struct Case {
        const char* what;
        const char* change;  // another desk's statement on row A1
        State expected;
    };
    const Case cases[] = {
        {"nothing", "update card set label = label where code = 'A1'", State::Unchanged},
        {"the neighbour", "update card set label = 'GENOU' where code = 'B2'", State::Unchanged},
        {"letter case only", "update card set label = 'HANCHE' where code = 'A1'", State::Changed},
        {"a number", "update card set rate = 4.25 where code = 'A1'", State::Changed},
        {"the same number written again", "update card set rate = 4.5 where code = 'A1'", State::Unchanged},
        {"NULL made empty", "update card set memo = '' where code = 'A1'", State::Unchanged},
        {"NULL made a text", "update card set memo = 'y' where code = 'A1'", State::Changed},
        {"removed", "delete from card where code = 'A1'", State::Removed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded afresh for each case and before the change, so that the card holds the starting
        // values: 'Hanche', 4.5 and NULL.
        const d::LoadedCard card = load("A1");
        other.execute(c.change);
        EXPECT_EQ(card.state(mine), c.expected);
        // check() must agree with state(): it throws for Removed as well as for Changed.
        if (c.expected == State::Unchanged) EXPECT_NO_THROW(card.check(mine));
        else EXPECT_THROW(card.check(mine), d::CardChanged);
        // Puts both rows back whatever the case did. Emptying the table first avoids a second A1
        // after the cases that only updated it.
        other.execute("delete from card");
        other.execute("insert into card values ('A1', 'Hanche', 4.5, null), ('B2', 'Genou', 3, 'x')");
    }
}

TEST_F(LoadedCardTest, ASecondRowOfTheCardCountsAndIsTakenAgainWhenReadAgain) {
    d::LoadedCard card = load("A1");
    card.read(mine, "extra", {"code"}, {"A1"}, {"slot"});
    other.execute("update extra set slot = 'L2'");
    EXPECT_EQ(card.state(mine), State::Changed);
    // Were this reading added beside the first, the old 'L1' would still differ from the stored
    // 'L2' and the state would stay Changed.
    card.read(mine, "extra", {"code"}, {"A1"}, {"slot"});  // shown again: replaces the first reading
    EXPECT_EQ(card.state(mine), State::Unchanged);
    // A row absent when loaded and stored since is a change; a row of the card removed that
    // is not the record's own too.
    d::LoadedCard absent = load("A1");
    // No row of "extra" has the code B2 yet, so what the card records here is an absence.
    absent.read(mine, "extra", {"code"}, {"B2"}, {"slot"});
    other.execute("insert into extra values ('B2', 'L9')");
    EXPECT_EQ(absent.state(mine), State::Changed);
    other.execute("delete from extra");
    // Changed and not Removed, because A1 is still in "card"; only its row in "extra" has gone.
    EXPECT_EQ(card.state(mine), State::Changed);
    // Nothing loaded (a new card): nothing to refuse.
    EXPECT_NO_THROW(d::LoadedCard().check(mine));
}

TEST_F(LoadedCardTest, ARefusalRollsTheSaveBackAndNamesTheRecord) {
    const d::LoadedCard card = load("A1");
    other.execute("update card set label = 'Hanche droite' where code = 'A1'");
    try {
        db::in_transaction(mine, [&] {
            mine.execute("update card set rate = 9 where code = 'A1'");
            card.check(mine);
        });
        // Reached only if the transaction ends without an exception; it also leaves the test, so
        // the stored row is not examined.
        FAIL() << "not refused";
    } catch (const d::CardChanged& e) {
        EXPECT_EQ(e.state(), State::Changed);
        EXPECT_EQ(e.text(), "Le code A1 a été modifié sur un autre poste depuis son affichage : rien n'est "
                            "enregistré ; il est affiché tel qu'il est maintenant.");
    }
    // One string proves two things: 4.5 shows that the rate of 9 was rolled back, and "Hanche
    // droite" that the other desk's label was kept.
    EXPECT_EQ(other.scalar("select rate || label from card where code = 'A1'").toString(), "4.5Hanche droite");
}

TEST(LoadedCardText, TheNounsAgreementIsKept) {
    struct Case {
        d::CardName name;
        const char* changed;
        const char* removed;
    };
    // The agreement reaches the participle, the possessive and the pronoun: "modifiée ... son ...
    // elle est", "modifiés ... leur ... ils sont". The removal text ends at "enregistré", without
    // the clause on showing the record again.
    const Case cases[] = {
        {d::CardName::feminine("La réservation 00000001"),
         "La réservation 00000001 a été modifiée sur un autre poste depuis son affichage : rien n'est enregistré ; elle "
         "est affichée telle qu'elle est maintenant.",
         "La réservation 00000001 a été supprimée sur un autre poste depuis son affichage : rien n'est enregistré."},
        {d::CardName::masculine("L'article HAN-CUP"),
         "L'article HAN-CUP a été modifié sur un autre poste depuis son affichage : rien n'est enregistré ; il est "
         "affiché tel qu'il est maintenant.",
         "L'article HAN-CUP a été supprimé sur un autre poste depuis son affichage : rien n'est enregistré."},
        {d::CardName::masculinePlural("Les paramètres de la société"),
         "Les paramètres de la société ont été modifiés sur un autre poste depuis leur affichage : rien n'est "
         "enregistré ; ils sont affichés tels qu'ils sont maintenant.",
         "Les paramètres de la société ont été supprimés sur un autre poste depuis leur affichage : rien n'est "
         "enregistré."},
    };
    for (const Case& c : cases) {
        // A name is enough to build both texts; no row has to be loaded.
        const d::LoadedCard card(c.name);
        EXPECT_EQ(card.changedText(), QString::fromUtf8(c.changed));
        EXPECT_EQ(card.removedText(), QString::fromUtf8(c.removed));
    }
}

}  // namespace
