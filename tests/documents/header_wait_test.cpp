// An invoice saved while a long run at another workstation reads the invoice file: the save
// waits with the busy pointer, says after a second which run of which workstation holds which
// file, and goes through; a wait past the busy timeout is refused naming the file alone, and
// nothing of the invoice is written.
#include "tests/documents/header_fixture.h"
#include "tests/support/db_holder.h"

#include <QLabel>
#include <QSysInfo>

namespace kv::test::header {
namespace {

class HeaderWait : public HeaderFixture {
protected:
    DbHolder other;
};

TEST_F(HeaderWait, AnInvoiceSavedDuringARunAtAnotherDeskWaitsAndSaysWhatFor) {
    ScriptedMessages msgs;
    open(QStringLiteral("FAC"));
    startDocument(QStringLiteral("1"));
    msgs.clear();
    ASSERT_TRUE(other.hold(dataPath("vente.mdb"), "read", 2500, QStringLiteral("la régénération des statistiques")));
    const SeenWaits waits(w.data());
    toLines();
    const auto& seen = waits.seen;
    EXPECT_EQ(msgs.texts(), QStringList());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].line, QStringLiteral("Attente : « vente.mdb » est en cours de lecture par la régénération des "
                                           "statistiques au poste %1…")
                                .arg(QSysInfo::machineHostName()));
    EXPECT_TRUE(seen[0].busyPointer);
    EXPECT_TRUE(seen[0].noteShown);
    EXPECT_GE(seen[0].at, db::kWaitSaidAfterMs);
    EXPECT_EQ(seen[1].line, QString());  // gone with the wait
    EXPECT_EQ(ui::waiting_line(), QString());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblattente")), nullptr);
    // The invoice is saved, numbered once.
    EXPECT_EQ(text("txtno"), "000001");
    EXPECT_EQ(headers("FAC"), 1);
    EXPECT_EQ(counterValue("FAC", this_year()), "000001");
    EXPECT_EQ(other.finish(), 0);
}

TEST_F(HeaderWait, AWaitPastTheTimeoutIsRefusedNamingTheFileAloneAndNothingIsWritten) {
    ScriptedMessages msgs;
    {
        const BusyTimeout shortWait(400);  // the window's connections take it at their open
        open(QStringLiteral("FAC"));
    }
    startDocument(QStringLiteral("1"));
    msgs.clear();
    ASSERT_TRUE(other.hold(dataPath("vente.mdb"), "read", 2000, QStringLiteral("la régénération des statistiques")));
    const SeenWaits waits(w.data());
    toLines();
    const auto& seen = waits.seen;
    ASSERT_FALSE(msgs.texts().isEmpty());
    const QString refusal = msgs.texts().front();
    // The header's commit refused, under its tag.
    EXPECT_TRUE(refusal.startsWith("err_valid:3260/")) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(
        "Mise à jour impossible : la base de données « vente.mdb » est verrouillée par un autre poste ou une autre fenêtre."))
        << refusal.toStdString();
    EXPECT_FALSE(refusal.contains(inst.data())) << refusal.toStdString();
    EXPECT_TRUE(seen.empty());  // refused before a second: no waiting line
    EXPECT_EQ(other.finish(), 0);
    EXPECT_EQ(headers("FAC"), 0);
    EXPECT_EQ(kindDb("FAC").scalar("select count(*) from strfacl").toInt(), 0);
    EXPECT_EQ(counterValue("FAC", this_year()), "000000");  // the number went back
}

}  // namespace
}  // namespace kv::test::header
