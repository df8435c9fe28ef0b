// The migration phases through the migration window, in the order of the menu (1, 5, 6, 7,
// 2, 3, 8) and then phase 4, each run a second time; the databases are read back with the
// sqlite3 shell.

#include "integration/QV_tambrix.h"
#include "integration/migration_phases.h"
#include "shell/QV_menu.h"
#include "tests/integration/migration_fixture.h"
#include "tests/support/db_holder.h"
#include "tests/support/immutable_file.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <utility>
#include <QDateTime>
#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QFileInfo>
#include <QSysInfo>

namespace kv::test::migration {
namespace {

QByteArray read_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QStringList kMoved{QStringLiteral("num_dep"), QStringLiteral("clt_dep"), QStringLiteral("tva_art")};

class Migration : public MigrationFixture {
protected:
    // The phase through the window, as its menu entry opens it; the texts shown after the
    // confirmation.
    QStringList phase(const QString& number, ui::Answer confirmation = ui::Answer::Yes) {
        messages_->clear();
        messages_->answer(confirmation);
        gv().typ_int = number;
        auto* w = new integration::QV_tambrix;
        last_ = w->outcome();
        w->show();
        w->close();
        settle();
        QStringList t = messages_->texts();
        if (!t.isEmpty() && t.front().startsWith(QStringLiteral("Migration TAMBRIX, phase"))) t.pop_front();
        return t;
    }
    // The window opened on a phase as its menu entry opens it, its answers scripted already.
    integration::MigrationOutcome windowOutcome(const QString& number) {
        gv().typ_int = number;
        auto* w = new integration::QV_tambrix;
        const integration::MigrationOutcome outcome = w->outcome();
        w->close();
        settle();
        return outcome;
    }
    // Everything a phase may write: units of every database, clients of the main and exchange
    // databases, depots.
    QStringList snapshot() const {
        QStringList s;
        const UnitMap units = all_units(data());
        for (auto it = units.begin(); it != units.end(); ++it)
            for (const Holding& h : it.value()) s << h.database + QLatin1Char(' ') + it.key() + QLatin1Char(' ') + h.fields;
        s += sqlite_lines(data(), QStringLiteral("select 'client', clt_cod, clt_cpt, clt_dep, clt_zone, clt_nom from strclient order by clt_cod"));
        if (QFileInfo::exists(exchange()))
            s += sqlite_lines(data(), QStringLiteral("select 'echange', clt_cod, clt_cpt, clt_dep, clt_zone, clt_bque, clt_rgt from xch.strclient order by rowid"),
                              exchange());
        s += sqlite_lines(data(), QStringLiteral("select 'depot', num_par, lib_par, quote(fam_dep) from strparam where cod_par = 'D' order by num_par"));
        return s;
    }
    // Phase 1 asked for through the window while otherDesk has mondrel.mdb open: refused with
    // `expected`, said before anything is asked, nothing written; otherDesk then closes.
    void expectPhaseOneRefused(DbHolder& otherDesk, const QStringList& before, const QString& expected) {
        messages_->clear();
        const integration::MigrationOutcome refused = windowOutcome(QStringLiteral("1"));
        EXPECT_FALSE(refused.ran);
        EXPECT_EQ(refused.error, expected);
        ASSERT_FALSE(messages_->texts().isEmpty());
        EXPECT_EQ(messages_->texts().front(), expected);  // asked nothing first
        EXPECT_EQ(otherDesk.finish(), 0);
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(QFileInfo::exists(exchange()));
    }
    int units(const QString& schema, const QString& condition = QStringLiteral("1")) const {
        return count(QStringLiteral("select count(*) from %1.strproduit where %2").arg(schema, condition));
    }
    integration::MigrationOutcome last_;
};

TEST_F(Migration, ThePhasesInMenuOrderLeaveEveryUnitInExactlyOneDatabase) {
    // Units of depot 002 that a zone database holds, for phase 4 to bring back.
    enter(QStringLiteral("ART-T1"), QStringLiteral("002"), 2);
    data::move_units(mondrel(), QDir(data()).filePath(QStringLiteral("mondrel.mdb")), zonePath(QStringLiteral("KOD")),
                     {{QStringLiteral("num_dep"), QStringLiteral("002")}});
    const UnitMap before = all_units(data(), kMoved);
    ASSERT_EQ(before.size(), 62);

    auto twice = [&](const QString& number, const QStringList& expected) {
        SCOPED_TRACE("phase " + number.toStdString());
        EXPECT_EQ(phase(number), expected);
        EXPECT_TRUE(last_.ran) << last_.error.toStdString();
        const QStringList after = snapshot();
        phase(number);
        EXPECT_EQ(snapshot(), after) << "the second run changed something";
    };

    twice("1", {"fin tva", "fin", "fin"});
    EXPECT_EQ(count("select count(*) from xch.strclient"), 6);
    // The exchange database holds bank details: inside the company folder, for its owner only.
    EXPECT_TRUE(exchange().startsWith(data()));
    EXPECT_EQ(QFileInfo(exchange()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    EXPECT_EQ(sqlite_lines(data(), "select clt_cod, clt_cpt, clt_dep, clt_zone, clt_bque from xch.strclient order by rowid", exchange()),
              (QStringList{"000270|000270|106|PEV|30004", "000271|000271|107|PEV|30004", "000272|000272|003|PEV|30004",
                           "000273|000273|108|PEV|30004", "000274|000274|992|PEV|30004", "000275|000275|004|PEV|30004"}));
    // A field without a value in the main database is an empty text in the copy.
    EXPECT_EQ(count("select count(*) from xch.strclient where clt_resp = '' and clt_memo = ''"), 6);
    EXPECT_EQ(sqlite_lines(data(), "select num_par, lib_par, quote(fam_dep) from strparam where cod_par = 'D' and num_par in "
                                   "('003','004','106','107','108','992') order by num_par"),
              (QStringList{"003|CLINIQUE 000012|' '", "004|CLINIQUE 000016|' '", "106|CLINIQUE 000010|' '",
                           "107|CLINIQUE 000011|' '", "108|CLINIQUE 000013|' '", "992|CLINIQUE 000015|' '"}));
    // Every unit has its article's class; the reference without an article gets "1".
    EXPECT_EQ(sqlite_lines(data(), "select ref_art, group_concat(distinct quote(tva_art)) from strproduit group by ref_art order by ref_art"),
              (QStringList{"ART-GONE|'1'", "ART-T0|''", "ART-T1|'1'", "ART-T2|'2'", "ART-T3|'3'"}));
    // In-stock units of class 1 of the depots 101, 102
    // and 995, under the first client's new depot and code; the main depot 001 stays.
    EXPECT_EQ(sqlite_lines(data(), "select num_dep, clt_dep, count(*) from z_PEV.strproduit group by 1, 2 order by 1"),
              (QStringList{"106|000270|2", "108|000273|2", "992|000274|2"}));
    EXPECT_EQ(units("z_PEV", "tes_vte <> 'N' or tva_art <> '1'"), 0);

    twice("5", {"fin"});
    EXPECT_EQ(units("z_KOD", "tva_art = '1' and tes_vte = 'O'"), 6);
    twice("6", {"fin"});
    EXPECT_EQ(units("z_KOD", "tva_art = '2'"), 6);
    EXPECT_EQ(units("z_KOD", "num_dep in ('001', '002')"), 2);  // the depot 002 units of the fixture

    // Phase 7 says what it took out and what waits for phase 8, then what stays.
    const QStringList shown7 = phase("7");
    ASSERT_EQ(shown7.size(), 3) << shown7.join('|').toStdString();
    EXPECT_EQ(shown7.front(), QStringLiteral("Phase 7 : 18 produit(s) retiré(s) de mondrel.mdb ; 0 produit(s) des autres "
                                             "dépôts, déjà dans produit_KOD.mdb, y restent en attendant la phase 8, qui les "
                                             "retirera."));
    EXPECT_TRUE(shown7.at(1).startsWith(QStringLiteral("12 produits restent dans mondrel.mdb"))) << shown7.at(1).toStdString();
    EXPECT_EQ(shown7.back(), "fin");
    // Classes 3 and empty are copied by none of the phases: they stay in the main database.
    EXPECT_EQ(units("main", "num_dep in ('101', '102', '995')"), 12);
    EXPECT_EQ(units("main", "num_dep in ('101', '102', '995') and tva_art in ('1', '2')"), 0);
    const QStringList after7 = snapshot();
    phase("7");
    EXPECT_EQ(snapshot(), after7);

    twice("2", {"fin"});
    EXPECT_FALSE(QFileInfo::exists(exchange())) << "the exchange database holds bank details: it goes after phase 2";
    EXPECT_EQ(sqlite_lines(data(), "select clt_cod, clt_cpt, clt_dep, clt_zone, clt_rgt from strclient where clt_cod >= '000270' and clt_cod < '000300' order by clt_cod"),
              (QStringList{"000270|000270|106|PEV|03", "000271|000271|107|PEV|03", "000272|000272|003|PEV|03",
                           "000273|000273|108|PEV|03", "000274|000274|992|PEV|03", "000275|000275|004|PEV|03"}));

    twice("3", {"fin"});
    EXPECT_EQ(units("z_KOD"), 2 + 12 + 32);
    twice("8", {"fin"});
    EXPECT_EQ(units("main", "num_dep not in ('001', '002')"), 0);
    twice("4", {"fin"});
    EXPECT_EQ(units("z_KOD", "num_dep in ('001', '002')"), 0);

    const UnitMap after = all_units(data(), kMoved);
    EXPECT_TRUE(not_in_exactly_one(after).isEmpty()) << not_in_exactly_one(after).join(',').toStdString();
    ASSERT_EQ(after.keys(), before.keys());
    for (const QString& n : after.keys()) EXPECT_EQ(after[n].front().fields, before[n].front().fields) << n.toStdString();
    QMap<QString, int> where;
    for (const auto& h : after) where[h.front().database] += 1;
    EXPECT_EQ(where, (QMap<QString, int>{{"mondrel", 12}, {"PEV", 6}, {"KOD", 44}}));
}

// Phases 1, 3 then 8: the units phase 1 copied into the PEV database are refused by phase 3
// (PEV holds them) and so stay in the main database after phase 8, where phase 7 will take
// them out. Phase 8 says they wait for phase 7, not that no zone database holds them.
TEST_F(Migration, PhaseEightSaysWhichUnitsWaitForPhaseSeven) {
    phase("1");
    const int inPev = units("z_PEV");
    ASSERT_GT(inPev, 0);
    phase("3");
    const QStringList shown = phase("8");
    ASSERT_FALSE(shown.isEmpty());
    const QString waiting = QStringLiteral("%1 produits restent dans mondrel.mdb en attendant la phase 7 : ils sont déjà "
                                           "dans produit_PEV.mdb, et la phase 7 les retirera de mondrel.mdb : ")
                                .arg(inPev);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const QString& m) { return m.startsWith(waiting); }))
        << shown.join('|').toStdString();
    for (const QString& m : shown) EXPECT_FALSE(m.contains(QStringLiteral("faute d'être"))) << m.toStdString();
    EXPECT_EQ(last_.waitingPhase7.size(), inPev);
    EXPECT_TRUE(last_.leftInPlace.isEmpty()) << last_.leftInPlace.join(',').toStdString();
}

// Phases 3 then 7: phase 7 takes out of mondrel.mdb the migrated clients' units that a zone
// database holds, and says so with its count; the units of the other depots that phase 3
// copied into produit_KOD.mdb stay for phase 8, which the end of phase 7 says too.
TEST_F(Migration, PhaseSevenTellsWhatItRemovedAndWhatWaitsForPhaseEight) {
    phase("3");
    const int copied = units("z_KOD");
    ASSERT_GT(copied, 0);
    const QStringList shown = phase("7");
    ASSERT_TRUE(last_.ran) << last_.error.toStdString();
    ASSERT_GT(last_.unitsRemoved, 0);
    const int waiting = count(QStringLiteral("select count(*) from main.strproduit m where num_dep not in ('001', '002', '000', '') "
                                             "and exists (select 1 from z_KOD.strproduit k where k.imm_art = m.imm_art)"));
    ASSERT_GT(waiting, 0);
    EXPECT_EQ(last_.unitsRemoved + waiting, copied);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.front(), QStringLiteral("Phase 7 : %1 produit(s) retiré(s) de mondrel.mdb ; %2 produit(s) des autres "
                                            "dépôts, déjà dans produit_KOD.mdb, y restent en attendant la phase 8, qui les "
                                            "retirera.")
                                 .arg(last_.unitsRemoved)
                                 .arg(waiting));
    EXPECT_EQ(shown.back(), "fin");
    // Phase 8 takes them out.
    phase("8");
    EXPECT_EQ(count(QStringLiteral("select count(*) from main.strproduit m where num_dep not in ('001', '002', '000', '') and "
                                   "exists (select 1 from z_KOD.strproduit k where k.imm_art = m.imm_art)")),
              0);
}

// Phase 1 takes each migrated client's units by whose they are: a unit standing in the depot of
// 000013 that names 000014 (a client the migration does not take) is not given to 000013's new
// code and stays where it is, named at the end; one naming 000010 there goes with 000010 under
// its new depot and code, and the unit 000013 left in its former depot 991 goes with 000013.
TEST_F(Migration, PhaseOneGivesAMigratedClientItsOwnUnitsOnly) {
    const QStringList foreign = enter(QStringLiteral("ART-T1"), QStringLiteral("102"), 1);
    const QStringList of10 = enter(QStringLiteral("ART-T1"), QStringLiteral("102"), 1);
    const QStringList left13 = enter(QStringLiteral("ART-T1"), QStringLiteral("991"), 1);
    ASSERT_EQ(foreign.size() + of10.size() + left13.size(), 3);
    const auto name = [&](const QStringList& units, const char* client) {
        for (const QString& n : units)
            mondrel().execute(QStringLiteral("update strproduit set clt_dep = ? where imm_art = ?"),
                              {QString::fromLatin1(client), n});
    };
    name(foreign, "000014");
    name(of10, "000010");
    name(left13, "000013");
    const QStringList retyped{QStringLiteral("tva_art")};  // phase 1 gives every unit its article's class
    const UnitMap before = all_units(data(), retyped);
    const QStringList shown = phase("1");
    ASSERT_TRUE(last_.ran) << last_.error.toStdString();
    const QString told = QStringLiteral("1 produit, dans le dépôt d'un client migré, est à un autre client : il n'a pas été "
                                        "donné au client migré et reste dans mondrel.mdb : %1 (client 000014, dans le dépôt "
                                        "102 du client 000013)")
                             .arg(foreign.front());
    EXPECT_TRUE(shown.contains(told)) << shown.join('|').toStdString();
    const auto inPev = [&](const QString& n) {
        return sqlite_lines(data(), QStringLiteral("select num_dep || '/' || clt_dep from z_PEV.strproduit where imm_art = '%1'").arg(n));
    };
    EXPECT_EQ(inPev(foreign.front()), QStringList());
    EXPECT_EQ(inPev(of10.front()), QStringList{"106/000270"});
    EXPECT_EQ(inPev(left13.front()), QStringList{"108/000273"});
    // The main database is as it was: phase 1 copies.
    const UnitMap after = all_units(data(), retyped);
    for (auto it = before.begin(); it != before.end(); ++it) {
        ASSERT_TRUE(after.contains(it.key())) << it.key().toStdString();
        EXPECT_EQ(after[it.key()].front().database, it.value().front().database) << it.key().toStdString();
        EXPECT_EQ(after[it.key()].front().fields.toStdString(), it.value().front().fields.toStdString()) << it.key().toStdString();
    }
    // No unit of another client carries a migrated client's new code.
    EXPECT_EQ(count(QStringLiteral("select count(*) from z_PEV.strproduit p where p.clt_dep = '000273' and exists (select 1 "
                                   "from main.strproduit m where m.imm_art = p.imm_art and coalesce(m.clt_dep, '') not in "
                                   "('', '000013'))")),
              0);
}

TEST_F(Migration, PhaseEightAloneDeletesOnlyWhatTheZoneHolds) {
    const QStringList before = snapshot();
    const QStringList shown = phase("8");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.front().startsWith(QStringLiteral("50 produits restent dans mondrel.mdb"))) << shown.front().toStdString();
    EXPECT_EQ(snapshot(), before);
    // Phase 7 alone likewise: nothing was copied, nothing goes.
    phase("7");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Migration, ADepotSearchPast999LeavesTheDepotToComplete) {
    mondrel().execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_fam, clt_dep, clt_zone) values ('000017', "
                                     "'CLINIQUE 17', '001', '998', 'KOD')"));
    mondrel().execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('D', '999', 'DEPOT 999')"));
    EXPECT_EQ(phase("1"), (QStringList{"fin tva", "depot a compléter pour : 276", "fin", "fin"}));
    EXPECT_EQ(sqlite_lines(data(), "select clt_dep from xch.strclient where clt_cod = '000276'", exchange()), QStringList{"ZZZ"});
    EXPECT_EQ(count("select count(*) from strparam where cod_par = 'D' and lib_par = 'CLINIQUE 17'"), 0);
}

TEST_F(Migration, AnExchangeDatabaseLeftWithoutItsTableIsCompleted) {
    // A file left by a run stopped while it made the exchange database.
    QDir().mkpath(QFileInfo(exchange()).absolutePath());
    db::Database::create(exchange()).close();
    EXPECT_EQ(phase("1"), (QStringList{"fin tva", "fin", "fin"}));
    EXPECT_TRUE(last_.ran) << last_.error.toStdString();
    EXPECT_EQ(count("select count(*) from xch.strclient"), 6);
}

TEST_F(Migration, AMissingZoneDatabaseStopsThePhaseBeforeAnything) {
    ASSERT_TRUE(QFile::remove(zonePath(QStringLiteral("KOD"))));
    const QStringList before = snapshot();
    const QStringList shown = phase("3");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.front(), QStringLiteral("La phase 3 de la migration n'a pas été faite : La base produit_KOD.mdb est "
                                            "absente du dossier %1 (ou la zone KOD n'est pas dans la liste des zones).\n"
                                            "Rien n'a été modifié.")
                                 .arg(QDir::toNativeSeparators(QStringLiteral("donnees/"))));
    EXPECT_EQ(shown.back(), "fin");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Migration, RefusedWithoutTheRightForAnotherCompanyOrUnconfirmed) {
    const QStringList before = snapshot();
    inst_->addProfile(QStringLiteral("VEND"));
    inst_->addAccount(QStringLiteral("vendeur"), QStringLiteral("secret"), QStringLiteral("VEND"));
    inst_->signIn(QStringLiteral("vendeur"));
    EXPECT_EQ(phase("8"), (QStringList{integration::msg::NoRight, "fin"}));
    inst_->signIn();
    EXPECT_EQ(phase("8", ui::Answer::No), QStringList{"fin"});
    EXPECT_EQ(phase("9"), QStringList{"fin"});  // no phase of that number: the closing alone
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(QFileInfo::exists(exchange()));
}

// Phase 1 rewrites mondrel.mdb in one transaction, longer on a large company than a save at
// another workstation waits: it runs only once the other workstations have closed the company.
TEST_F(Migration, PhaseOneWaitsForTheOtherWorkstationsToClose) {
    const QStringList before = snapshot();
    DbHolder otherDesk;
    ASSERT_TRUE(otherDesk.hold(QDir(data()).filePath(QStringLiteral("mondrel.mdb")), "read", 1500));
    const QString expected = QStringLiteral("Migration TAMBRIX, phase 1 : tous les postes doivent être fermés. La société "
                                            "est encore ouverte au poste « %1 » (processus %2, depuis moins d'une minute) "
                                            ": fermez-la sur ce poste, puis recommencez. Rien n'a été modifié.")
                                 .arg(QSysInfo::machineHostName())
                                 .arg(otherDesk.pid());
    expectPhaseOneRefused(otherDesk, before, expected);
    // Closed there, the phase runs.
    EXPECT_EQ(phase("1"), (QStringList{"fin tva", "fin", "fin"}));
    EXPECT_TRUE(last_.ran) << last_.error.toStdString();
}

// A folder in place of the marker of mondrel.mdb hides the workstations that have the company
// open (a desk that opens it cannot put its line there): phase 1 is refused, naming it, until
// it is removed.
TEST_F(Migration, PhaseOneIsRefusedWhileAFolderStandsInPlaceOfTheMarker) {
    const QString marker = QDir(data()).filePath(QStringLiteral("mondrel.ldb"));
    ASSERT_TRUE(QDir().mkpath(marker));
    const QStringList before = snapshot();
    DbHolder otherDesk;
    ASSERT_TRUE(otherDesk.hold(QDir(data()).filePath(QStringLiteral("mondrel.mdb")), "read", 1500));
    const QString expected = QStringLiteral("Migration TAMBRIX, phase 1 : le dossier des données contient un dossier "
                                            "« mondrel.ldb » à la place de la marque d'ouverture de la base « mondrel.mdb », "
                                            "et on ne peut pas y voir si un autre poste a la société ouverte. Faites-le "
                                            "supprimer ou renommer, puis recommencez. Rien n'a été modifié.");
    expectPhaseOneRefused(otherDesk, before, expected);
    EXPECT_TRUE(QFileInfo(marker).isDir());

    // Removed, the phase runs.
    ASSERT_TRUE(QDir().rmdir(marker));
    EXPECT_EQ(phase("1"), (QStringList{"fin tva", "fin", "fin"}));
    EXPECT_TRUE(last_.ran) << last_.error.toStdString();
}

// A marker of mondrel.mdb this workstation may neither write nor read hides the workstations
// that have the company open: phase 1 is refused, naming it, until it can be written again.
TEST_F(Migration, PhaseOneIsRefusedWhileTheMarkerCannotBeWrittenHere) {
    const QString marker = QDir(data()).filePath(QStringLiteral("mondrel.ldb"));
    const QString expected = QStringLiteral("Migration TAMBRIX, phase 1 : le dossier des données contient la marque "
                                            "d'ouverture « mondrel.ldb » de la base « mondrel.mdb », que ce poste ne peut "
                                            "ni écrire ni lire (accès refusé), et on ne peut pas y voir si un autre poste a "
                                            "la société ouverte. Faites-le supprimer ou renommer, puis recommencez. Rien "
                                            "n'a été modifié.");
    const QStringList before = snapshot();
    {
        // Refused to this process alone, as a share refuses it to one workstation.
        db::set_marker_access_probe([](const QString& m) { return m.endsWith(QStringLiteral("/mondrel.ldb")) ? EACCES : 0; });
        DbHolder otherDesk;
        ASSERT_TRUE(otherDesk.hold(QDir(data()).filePath(QStringLiteral("mondrel.mdb")), "read", 1500));
        expectPhaseOneRefused(otherDesk, before, expected);
        db::set_marker_access_probe({});
    }
    if (!QFileInfo::exists(marker)) {
        QFile f(marker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        ImmutableFile frozen(marker);
        if (!frozen.made()) GTEST_SKIP() << "this file system cannot make a file immutable (chattr +i)";
        DbHolder otherDesk;
        ASSERT_TRUE(otherDesk.hold(QDir(data()).filePath(QStringLiteral("mondrel.mdb")), "read", 1500));
        expectPhaseOneRefused(otherDesk, before, expected);
    }
    // Writable again, the phase runs.
    EXPECT_EQ(phase("1"), (QStringList{"fin tva", "fin", "fin"}));
    EXPECT_TRUE(last_.ran) << last_.error.toStdString();
}

// The confirmation names the exchange database and the data folder from the installation,
// never by the machine's path.
TEST_F(Migration, PhaseOnesQuestionNamesItsFilesFromTheInstallation) {
    messages_->clear();
    messages_->answer(ui::Answer::No);
    EXPECT_FALSE(windowOutcome(QStringLiteral("1")).ran);
    ASSERT_FALSE(messages_->texts().isEmpty());
    const QString question = messages_->texts().front();
    EXPECT_TRUE(question.contains(QStringLiteral("dans la base d'échange donnees/HGX/tri.mdb ;"))) << question.toStdString();
    EXPECT_TRUE(question.endsWith(QStringLiteral(", dans le dossier donnees/.\n\nContinuer ?"))) << question.toStdString();
    EXPECT_FALSE(question.contains(inst_->program())) << question.toStdString();
    EXPECT_FALSE(QFileInfo::exists(exchange()));
}

// Runs a hook when a message whose text begins so is shown, then lets the test's script answer.
class MessageHook : public ui::MessageSeam {
public:
    MessageHook(QString begins, std::function<void()> hook)
        : begins_(std::move(begins)), hook_(std::move(hook)), previous_(ui::set_message_seam(this)) {}
    ~MessageHook() override { ui::set_message_seam(previous_); }
    ui::Answer show(const ui::Message& m) override {
        if (m.text.startsWith(begins_) && hook_) std::exchange(hook_, {})();
        return previous_->show(m);
    }

private:
    QString begins_;
    std::function<void()> hook_;
    ui::MessageSeam* previous_;
};

// A workstation that stopped without closing the company, or that was retired or renamed,
// left its line in the marker ("POSTE-A 4242", written before the lines gave their time): it
// would block phase 1 until it opened the company again. The refusal names it with its age;
// the administrator clears it after a question naming it, and the phase runs.
TEST_F(Migration, PhaseOneNamesAWorkstationThatIsGoneWithItsAgeAndTheAdministratorClearsIt) {
    const QString marker = QDir(data()).filePath(QStringLiteral("mondrel.ldb"));
    const QString vente = QDir(data()).filePath(QStringLiteral("vente.ldb"));
    for (const QString& m : {marker, vente}) {
        QFile f(m);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const qint64 twoDaysAgo = QDateTime::currentSecsSinceEpoch() - (2 * 86400 + 3 * 3600 + 30);
        f.write("POSTE-A 4242\nPOSTE-B 17 " + QByteArray::number(twoDaysAgo) + "\tla r\xc3\xa9gularisation des stocks\n");
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-(3 * 3600 + 5 * 60 + 10)),
                                  QFileDevice::FileModificationTime));
    }
    const QStringList before = snapshot();

    // Not cleared: refused, each line named with its age.
    messages_->clear();
    messages_->answer(ui::Answer::No);
    messages_->answer(ui::Answer::No);
    EXPECT_FALSE(windowOutcome(QStringLiteral("1")).ran);
    const QStringList texts = messages_->texts();
    ASSERT_GE(texts.size(), 3) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("La société est marquée ouverte au poste « POSTE-A » (processus "
                                                   "4242, depuis 3 h 05 min)")))
        << texts[0].toStdString();
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral("Effacer les marques d'ouverture du poste « POSTE-A » ?"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].contains(QStringLiteral("« POSTE-B » (processus 17, la régularisation des stocks, depuis "))) << texts[1].toStdString();
    EXPECT_EQ(texts[2], QStringLiteral("Migration TAMBRIX, phase 1 : tous les postes doivent être fermés. La société est "
                                       "encore ouverte au poste « POSTE-A » (processus 4242, depuis 3 h 05 min), « POSTE-B » "
                                       "(processus 17, la régularisation des stocks, depuis 2 j 3 h) : fermez-la sur ce "
                                       "poste, puis recommencez. Rien n'a été modifié."));
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(QFileInfo::exists(exchange()));

    // Cleared: both workstations after their questions, from every marker of the folder; the
    // phase then asks its confirmation and runs.
    messages_->clear();
    for (int i = 0; i < 3; ++i) messages_->answer(ui::Answer::Yes);
    last_ = windowOutcome(QStringLiteral("1"));
    EXPECT_TRUE(last_.ran) << last_.error.toStdString() << messages_->texts().join(" | ").toStdString();
    ASSERT_GE(messages_->texts().size(), 3);
    EXPECT_TRUE(messages_->texts()[2].startsWith(QStringLiteral("Migration TAMBRIX, phase 1 : "))) << messages_->texts()[2].toStdString();
    EXPECT_FALSE(QFileInfo::exists(vente));
    EXPECT_TRUE(db::marker_holders(QDir(data()).filePath(QStringLiteral("mondrel.mdb"))).empty());
}

// A workstation opens the company while the confirmation waits: the check is made again after
// it, and the phase does not run.
TEST_F(Migration, PhaseOneChecksAgainAfterItsConfirmation) {
    const QStringList before = snapshot();
    DbHolder otherDesk;
    MessageHook opensMeanwhile(QStringLiteral("Migration TAMBRIX, phase 1 : "), [&] {
        ASSERT_TRUE(otherDesk.hold(QDir(data()).filePath(QStringLiteral("mondrel.mdb")), "read", 1500));
    });
    const QStringList shown = phase("1");
    EXPECT_FALSE(last_.ran);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.front().startsWith(QStringLiteral("Migration TAMBRIX, phase 1 : tous les postes doivent être fermés. "
                                                        "La société est encore ouverte au poste « %1 » (processus %2")
                                             .arg(QSysInfo::machineHostName())
                                             .arg(otherDesk.pid())))
        << shown.join(" | ").toStdString();
    EXPECT_EQ(otherDesk.finish(), 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(QFileInfo::exists(exchange()));
}

// Phase 1 runs at another workstation (here stopped at its confirmation): this workstation's
// opening of the company is refused, naming the run and the workstation, and changes nothing;
// the phase then goes on there.
TEST_F(Migration, AnotherWorkstationsOpeningIsRefusedWhilePhaseOneRuns) {
    QProcess otherDesk;
    otherDesk.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kv_migration_phase"),
                    {inst_->program(), data(), QStringLiteral("1"), QStringLiteral("4000")});
    ASSERT_TRUE(otherDesk.waitForStarted());
    ASSERT_TRUE(otherDesk.waitForReadyRead(60000));
    ASSERT_EQ(otherDesk.readLine().trimmed(), "pret");
    const QByteArray mondrel = read_bytes(QDir(data()).filePath(QStringLiteral("mondrel.mdb")));
    messages_->clear();
    reset_context();
    {
        shell::QV_menu menu(inst_->program());
        EXPECT_TRUE(menu.ended());
        ASSERT_EQ(messages_->texts().size(), 1) << messages_->texts().join(" | ").toStdString();
        EXPECT_EQ(messages_->last(),
                  QStringLiteral("La société ne peut pas être ouverte maintenant : la migration TAMBRIX, phase 1 est en "
                                 "cours au poste « %1 » (processus %2, depuis moins d'une minute) et demande que tous "
                                 "les autres postes soient fermés. Attendez la fin de ce traitement, puis rouvrez la "
                                 "société.")
                      .arg(QSysInfo::machineHostName())
                      .arg(otherDesk.processId()));
        EXPECT_TRUE(gv().nom_ste.isEmpty());
    }
    EXPECT_EQ(read_bytes(QDir(data()).filePath(QStringLiteral("mondrel.mdb"))), mondrel);
    ASSERT_TRUE(otherDesk.waitForFinished(120000));
    EXPECT_EQ(otherDesk.exitCode(), 0) << otherDesk.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(exchange()));  // the phase ran there once this opening was refused
}

// While phase 1 runs, its line in the marker of mondrel.mdb says that it needs every other
// workstation closed (their openings are refused meanwhile); the line goes with the phase.
TEST_F(Migration, PhaseOneMarksItselfAsNeedingEveryWorkstationClosed) {
    QByteArray during;
    MessageHook look(QStringLiteral("Migration TAMBRIX, phase 1 : "), [&] {
        QFile f(QDir(data()).filePath(QStringLiteral("mondrel.ldb")));
        if (f.open(QIODevice::ReadOnly)) during = f.readAll();
    });
    EXPECT_EQ(phase("1"), (QStringList{"fin tva", "fin", "fin"}));
    EXPECT_TRUE(last_.ran) << last_.error.toStdString();
    EXPECT_TRUE(during.contains("\tla migration TAMBRIX, phase 1\tseul\n")) << during.toStdString();
    QFile f(QDir(data()).filePath(QStringLiteral("mondrel.ldb")));
    if (f.open(QIODevice::ReadOnly)) EXPECT_FALSE(f.readAll().contains("seul"));
}

class OtherCompany : public Migration {
protected:
    void SetUp() override {
        reset_context();
        messages_.emplace();
        inst_ = std::make_unique<Installation>(QStringLiteral("QX"), QStringLiteral("KESTRAN SAM"));
        seed();
        inst_->signIn();
    }
};

TEST_F(OtherCompany, TheMigrationIsRefused) {
    const QStringList before = snapshot();
    const QStringList shown = phase("1");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.front().startsWith(QStringLiteral("Ce traitement est réservé à la société TAMBRIX"))) << shown.front().toStdString();
    EXPECT_EQ(snapshot(), before);
}

// Each phase counts its clients or rows, or its statements when it is made of a few over all
// the units, in a progress window gone before the phase's messages and the closing "fin".
TEST_F(Migration, EachPhaseCountsItsWorkInAProgressWindowGoneBeforeItsMessages) {
    struct Case {
        const char* phase;
        const char* counts;
    };
    // Six clients of the migrated families; phase 1 puts them into the exchange database and
    // phase 2 goes through those six rows.
    const Case cases[] = {{"1", "Migration 0..6/6"}, {"2", "Migration 0..6/6"}, {"3", "Migration 0..1/1"},
                          {"4", "Migration 0..2/2"}, {"5", "Migration 0..6/6"}, {"6", "Migration 0..6/6"},
                          {"7", "Migration 0..6/6"}, {"8", "Migration 0..2/2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        ProgressRecord log;
        const QStringList shown = phase(QString::fromLatin1(c.phase));
        EXPECT_TRUE(last_.ran) << last_.error.toStdString();
        EXPECT_EQ(log.windows(), QStringList{QString::fromUtf8(c.counts)});
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.back(), "fin");
        EXPECT_TRUE(log.behind().isEmpty()) << log.behind().join('|').toStdString();
        EXPECT_FALSE(ProgressRecord::window_open());
    }
    EXPECT_EQ(units("main", "num_dep <> '001'"), 0);
}

}  // namespace
}  // namespace kv::test::migration
