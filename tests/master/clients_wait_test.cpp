// A client card validated while a long run at another workstation writes the main database:
// the validation waits with the busy pointer, says after a second which run of which
// workstation holds the file, and the client is saved.
#include "tests/master/clients_fixture.h"
#include "tests/support/db_holder.h"

#include <QSysInfo>

namespace kv::test::clients {
namespace {

class ClientWait : public ClientsFixture {};

TEST_F(ClientWait, AClientValidatedDuringARunAtAnotherDeskWaitsAndSaysWhatFor) {
    open();
    click(w, QStringLiteral("cmdajout"));
    type_into(w, QStringLiteral("txtnom"), QStringLiteral("CLINIQUE DU PARC"));
    DbHolder other;
    ASSERT_TRUE(other.hold(dataPath("mondrel.mdb"), "write", 2500, QStringLiteral("la fusion des bases produits")));
    const SeenWaits waits(w.data());
    click(w, QStringLiteral("cmdvalide"));
    const auto& seen = waits.seen;
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].line, QStringLiteral("Attente : « mondrel.mdb » est en cours d'écriture par la fusion des bases "
                                           "produits au poste %1…")
                                .arg(QSysInfo::machineHostName()));
    EXPECT_TRUE(seen[0].busyPointer);
    EXPECT_TRUE(seen[0].noteShown);
    EXPECT_EQ(seen[1].line, QString());
    EXPECT_FALSE(inEntry());
    EXPECT_EQ(field("000001", "clt_nom"), "CLINIQUE DU PARC");
    EXPECT_EQ(other.finish(), 0);
}

}  // namespace
}  // namespace kv::test::clients
