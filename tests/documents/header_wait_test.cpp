// An invoice saved while a long run at another workstation reads the invoice file: the save
// waits with the busy pointer, says after a second which run of which workstation holds which
// file, and goes through.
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

// A save that meets another workstation's long read or write: the waiting line while it waits,
// then, past the busy timeout, one message that says the save was not made and why; nothing of
// the invoice is written, its number goes back, and the typed document stays on screen.
class HeaderRefused : public HeaderWait {
protected:
    void refusedDuring(const char* how, const QString& run, const QString& doing) {
        ScriptedMessages msgs;
        {
            const BusyTimeout shortWait(1500);  // the window's connections take it at their open
            open(QStringLiteral("FAC"));
        }
        startDocument(QStringLiteral("1"));
        msgs.clear();
        ASSERT_TRUE(other.hold(dataPath("vente.mdb"), how, 4000, run));
        const SeenWaits waits(w.data());
        toLines();
        const auto& seen = waits.seen;
        const QString held = QStringLiteral("« vente.mdb » est %1 par %2 au poste %3")
                                 .arg(doing, run, QSysInfo::machineHostName());
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].line, QStringLiteral("Attente : ") + held + QChar(0x2026));
        EXPECT_TRUE(seen[0].noteShown);
        EXPECT_EQ(seen[1].line, QString());
        ASSERT_EQ(msgs.texts().size(), 1) << msgs.texts().join(" | ").toStdString();
        EXPECT_EQ(msgs.texts().front(), QStringLiteral("L'enregistrement n'a pas été fait : ") + held +
                                            QStringLiteral(", et l'attente a dépassé 1,5 s. Rien n'a été écrit ; le "
                                                           "document reste à l'écran : enregistrez-le de nouveau "
                                                           "dans un moment."));
        EXPECT_FALSE(msgs.texts().front().contains(inst.data())) << msgs.texts().front().toStdString();
        EXPECT_EQ(other.finish(), 0);
        EXPECT_EQ(headers("FAC"), 0);
        EXPECT_EQ(kindDb("FAC").scalar("select count(*) from strfacl").toInt(), 0);
        EXPECT_EQ(counterValue("FAC", this_year()), "000000");  // the number went back
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblattente")), nullptr);
        // The typed document is still there, to be saved again.
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(text("txtcde"), "000001");  // the client typed, as the box shows it
    }
};

TEST_F(HeaderRefused, ASaveDuringAnotherDesksLongWriteIsRefusedInOneMessageAndTheDocumentKept) {
    refusedDuring("write", QStringLiteral("le transfert en comptabilité"), QStringLiteral("en cours d'écriture"));
}

TEST_F(HeaderRefused, ASaveDuringAnotherDesksLongReadIsRefusedInOneMessageAndTheDocumentKept) {
    refusedDuring("read", QStringLiteral("la régénération des statistiques"), QStringLiteral("en cours de lecture"));
}

}  // namespace
}  // namespace kv::test::header
