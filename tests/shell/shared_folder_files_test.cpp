// The small files the program keeps beside the company's databases ("postes.txt" and the
// "*.ldb" lock markers) are in a folder every workstation can write: whatever stands under
// their names (a link to a file elsewhere, megabytes of random bytes, a folder), a sign-in, an
// opening and a close never write outside the company, read a bounded part only, and keep
// working. A run that needs every workstation closed refuses the others' openings meanwhile.
#include "platform/db/db.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "tests/support/db_holder.h"
#include "tests/support/support.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using kv::gv;
using kv::shell::QV_menu;
using kv::ui::Answer;
using namespace kv::test;

namespace {

QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray random_bytes(qsizetype size) {
    QByteArray b(size, Qt::Uninitialized);
    QRandomGenerator gen(83);
    for (char& c : b) c = char(gen.bounded(256));
    return b;
}

bool is_link(const QString& path) { return QFileInfo(path).isSymLink(); }

class SharedFolderFiles : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { reset_context(); }
    QString at(const QString& name) const { return QDir(inst.data()).filePath(name); }

    // The admin signs in at the main window, then a sales file is opened, written and closed,
    // as a window does; what the main window told meanwhile.
    QStringList signInOpenAndClose() {
        messages.clear();
        {
            QV_menu menu(inst.program());
            sign_in_at(&menu, "admin", "adm2026");
            EXPECT_FALSE(menu.ended()) << messages.texts().join(" | ").toStdString();
            kv::db::Database vente = kv::db::Database::open(at("vente.mdb"));
            vente.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS essai_83 (a TEXT)"));
            vente.close();
        }
        settle();
        return messages.texts();
    }

    Installation inst;
    ScriptedMessages messages;
};

// A link to a file outside the company under the name of the record of workstations or of a
// lock marker: the file it leads to keeps its bytes; the link is replaced by a plain file.
TEST_P(SharedFolderFiles, ALinkToAFileOutsideTheCompanyLeavesThatFileAsItWas) {
    const QString name = QString::fromLatin1(GetParam());
    QTemporaryDir outside;
    const QString target = outside.filePath("precieux.txt");
    const QByteArray bytes = "vm\t/un/fichier/precieux\t\nune ligne qui compte\n";
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    ASSERT_TRUE(QFile::link(target, at(name)));

    const QStringList told = signInOpenAndClose();
    EXPECT_TRUE(told.isEmpty()) << told.join(" | ").toStdString();
    EXPECT_EQ(read_all(target), bytes);
    EXPECT_FALSE(is_link(at(name)));
    if (name == QLatin1String("postes.txt"))
        EXPECT_TRUE(read_all(at(name)).startsWith((QSysInfo::machineHostName() + "\t").toUtf8()));
    else
        EXPECT_FALSE(QFileInfo::exists(at(name)));  // the last user of the file closed it
}

// Two megabytes of random bytes: only a bounded part is read, no garbage line is kept or
// named, and the file is written back with the well-formed lines alone.
TEST_P(SharedFolderFiles, RandomBytesAreReadBoundedAndReplaced) {
    const QString name = QString::fromLatin1(GetParam());
    {
        QFile f(at(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(random_bytes(2 * 1024 * 1024));
    }
    const QStringList told = signInOpenAndClose();
    EXPECT_TRUE(told.isEmpty()) << told.join(" | ").left(500).toStdString();
    if (name == QLatin1String("postes.txt")) {
        const QByteArray now = read_all(at(name));
        EXPECT_LT(now.size(), 1024);
        EXPECT_TRUE(now.startsWith((QSysInfo::machineHostName() + "\t").toUtf8())) << now.left(200).toStdString();
        return;
    }
    EXPECT_FALSE(QFileInfo::exists(at(name)));  // replaced by this process's line, then closed
    // Read by the others as holding nobody.
    {
        QFile f(at(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(random_bytes(2 * 1024 * 1024));
    }
    const QString database = at(QFileInfo(name).completeBaseName() + ".mdb");
    EXPECT_TRUE(kv::db::marker_holders(database).empty());
    EXPECT_FALSE(kv::db::lock_marker_live(at(name)));
    // While a workstation has the file open, its marker holds its line alone.
    kv::db::Database held = kv::db::Database::open(database);
    const QByteArray during = read_all(at(name));
    EXPECT_LT(during.size(), 200);
    EXPECT_TRUE(during.startsWith((QSysInfo::machineHostName() + " " + QString::number(::getpid()) + " ").toUtf8()))
        << during.left(200).toStdString();
    EXPECT_EQ(during.count('\n'), 1);
}

// A second name of a file of the installation (a hard link) under the name: that file keeps
// its bytes, whether the record or marker is written at the sign-in, at an opening or at the
// close; the name is given to a plain file of its own.
TEST_P(SharedFolderFiles, AHardLinkToAFileLeavesThatFileAsItWas) {
    const QString name = QString::fromLatin1(GetParam());
    const QString victim = QDir(inst.program()).filePath("precieux.txt");
    const QByteArray bytes = "trente-huit octets qui doivent rester\n";
    ASSERT_EQ(bytes.size(), 38);
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    ASSERT_EQ(::link(QFile::encodeName(victim).constData(), QFile::encodeName(at(name)).constData()), 0);

    const QStringList told = signInOpenAndClose();
    EXPECT_TRUE(told.isEmpty()) << told.join(" | ").toStdString();
    EXPECT_EQ(read_all(victim), bytes);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(victim).constData(), &st), 0);
    EXPECT_EQ(st.st_nlink, 1u);  // the name was taken from it, never written through
    if (name == QLatin1String("postes.txt")) {
        EXPECT_TRUE(read_all(at(name)).startsWith((QSysInfo::machineHostName() + "\t").toUtf8()));
        return;
    }
    EXPECT_FALSE(QFileInfo::exists(at(name)));  // the last user of the file closed it

    // Linked again while nobody has the file open: an opening puts its line in a marker of its
    // own, and its close removes that marker alone.
    ASSERT_EQ(::link(QFile::encodeName(victim).constData(), QFile::encodeName(at(name)).constData()), 0);
    {
        kv::db::Database held = kv::db::Database::open(at(QFileInfo(name).completeBaseName() + ".mdb"));
        ASSERT_EQ(::stat(QFile::encodeName(at(name)).constData(), &st), 0);
        EXPECT_EQ(st.st_nlink, 1u);
        EXPECT_TRUE(read_all(at(name)).startsWith(
            (QSysInfo::machineHostName() + " " + QString::number(::getpid()) + " ").toUtf8()));
    }
    EXPECT_EQ(read_all(victim), bytes);
    EXPECT_FALSE(QFileInfo::exists(at(name)));
}

// A folder under the name: the sign-in and the files work, and the folder is named at the
// sign-in, nothing written in it: a folder in place of the record of workstations leaves this
// workstation's path unrecorded, one in place of a lock marker hides who has that database
// open, and the warning says what it stops: the backup for any database it copies, phase 1 of
// the migration for the master database's alone.
TEST_P(SharedFolderFiles, AFolderUnderTheNameIsNamedAndTheWorkGoesOn) {
    const QString name = QString::fromLatin1(GetParam());
    ASSERT_TRUE(QDir().mkpath(at(name)));
    const QStringList told = signInOpenAndClose();
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_TRUE(told.front().contains("un dossier « " + name + " »")) << told.front().toStdString();
    if (name != QLatin1String("postes.txt")) {
        EXPECT_TRUE(told.front().contains("à la place de la marque d'ouverture de la base « " +
                                          QFileInfo(name).completeBaseName() + ".mdb »"))
            << told.front().toStdString();
        // What each marker stops, as the backup and phase 1 look at them.
        const QString stops = name == QLatin1String("mondrel.ldb")
                                  ? "ouverte, et la sauvegarde et la phase 1 de la migration sont refusées tant qu'il est là."
                              : name == QLatin1String("vente.ldb") ? "ouverte, et la sauvegarde est refusée tant qu'il est là."
                                                                   : "ouverte. Faites-le supprimer ou renommer.";
        EXPECT_TRUE(told.front().contains(stops)) << told.front().toStdString();
        if (name != QLatin1String("mondrel.ldb")) EXPECT_FALSE(told.front().contains("phase 1")) << told.front().toStdString();
        if (name == QLatin1String("droits_users.ldb"))
            EXPECT_FALSE(told.front().contains("refusée")) << told.front().toStdString();
    }
    EXPECT_FALSE(told.front().contains(inst.program())) << told.front().toStdString();
    EXPECT_TRUE(QFileInfo(at(name)).isDir());
    EXPECT_TRUE(QDir(at(name)).isEmpty());
    EXPECT_FALSE(gv().user_profil.isEmpty());  // signed in
}

// A marker this workstation may neither write nor read (refused to it on a share) is named at
// the sign-in with what it stops; the work goes on and the file is left as it is.
TEST_P(SharedFolderFiles, AMarkerThisWorkstationCannotWriteIsNamedAtTheSignIn) {
    const QString name = QString::fromLatin1(GetParam());
    if (name == QLatin1String("postes.txt")) GTEST_SKIP() << "not a lock marker";
    {
        QFile f(at(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("AUTRE-POSTE 4242 1700000000\n");
    }
    kv::db::set_marker_access_probe([&](const QString& marker) { return marker == at(name) ? EACCES : 0; });
    const QStringList told = signInOpenAndClose();
    kv::db::set_marker_access_probe({});
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_TRUE(told.front().contains("la marque d'ouverture « " + name + " » de la base « " +
                                      QFileInfo(name).completeBaseName() + ".mdb », que ce poste ne peut ni écrire ni lire"))
        << told.front().toStdString();
    const QString stops = name == QLatin1String("mondrel.ldb")  ? "la sauvegarde et la phase 1 de la migration sont refusées"
                          : name == QLatin1String("vente.ldb") ? "la sauvegarde est refusée"
                                                               : "ouverte. Faites rendre";
    EXPECT_TRUE(told.front().contains(stops)) << told.front().toStdString();
    EXPECT_EQ(read_all(at(name)), "AUTRE-POSTE 4242 1700000000\n");
    EXPECT_FALSE(gv().user_profil.isEmpty());  // signed in
}

INSTANTIATE_TEST_SUITE_P(EachFile, SharedFolderFiles,
                         ::testing::Values("postes.txt", "mondrel.ldb", "droits_users.ldb", "vente.ldb"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             QString n = QString::fromLatin1(info.param);
                             return n.replace('.', '_').toStdString();
                         });

// The lock of the record of workstations ("postes.lck") is made anew at each sign-in: a link or
// a second name of a file under its name is put aside (the file it leads to keeps its bytes)
// and the path is recorded; a folder there is named, and the path is not recorded.
TEST(SharedFolderLock, ALinkOrAFolderInPlaceOfTheLockOfTheRecord) {
    struct Case {
        const char* what;
        std::function<bool(const QString& victim, const QString& lock)> make;
    };
    const Case cases[] = {
        {"hard link", [](const QString& v, const QString& l) {
             return ::link(QFile::encodeName(v).constData(), QFile::encodeName(l).constData()) == 0;
         }},
        {"symbolic link", [](const QString& v, const QString& l) { return QFile::link(v, l); }},
        {"folder", [](const QString&, const QString& l) { return QDir().mkpath(l); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_context();
        Installation inst;
        ScriptedMessages messages;
        const QString lock = QDir(inst.data()).filePath("postes.lck");
        const QString record = QDir(inst.data()).filePath("postes.txt");
        const QString victim = QDir(inst.program()).filePath("precieux.txt");
        const QByteArray bytes = "une ligne qui compte\n";
        {
            QFile f(victim);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        // Made just now: a lock of that age would be waited for.
        ASSERT_TRUE(c.make(victim, lock));
        QElapsedTimer took;
        took.start();
        {
            QV_menu menu(inst.program());
            sign_in_at(&menu, "admin", "adm2026");
            EXPECT_FALSE(menu.ended());
        }
        settle();
        EXPECT_LT(took.elapsed(), 4000);
        EXPECT_EQ(read_all(victim), bytes);
        if (QString::fromLatin1(c.what) == QLatin1String("folder")) {
            ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(" | ").toStdString();
            EXPECT_TRUE(messages.last().contains("un dossier « postes.lck »")) << messages.last().toStdString();
            EXPECT_TRUE(QFileInfo(lock).isDir());
            EXPECT_FALSE(QFileInfo::exists(record));
        } else {
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
            EXPECT_FALSE(QFileInfo(lock).isSymLink());
            EXPECT_TRUE(read_all(record).startsWith((QSysInfo::machineHostName() + "\t").toUtf8()));
        }
    }
}

// Phase 1 of the migration (or any run that needs every workstation closed) runs at another
// workstation: this one's opening of the company is refused, naming the run and where it
// runs, before anything of the company is read or changed.
TEST(SharedFolderOpening, IsRefusedWhileARunNeedingEveryWorkstationClosedGoesOn) {
    reset_context();
    Installation inst;
    ScriptedMessages messages;
    const QString mondrel = QDir(inst.data()).filePath("mondrel.mdb");
    const QByteArray before = read_all(mondrel);
    DbHolder otherDesk;
    ASSERT_TRUE(otherDesk.hold(mondrel, "read", 4000, QStringLiteral("la migration TAMBRIX, phase 1"), true));
    {
        QV_menu menu(inst.program());
        EXPECT_TRUE(menu.ended());
        ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(" | ").toStdString();
        const QString m = messages.last();
        EXPECT_TRUE(m.startsWith("La société ne peut pas être ouverte maintenant : la migration TAMBRIX, phase 1 est en "
                                 "cours au poste « " + QSysInfo::machineHostName() + " »"))
            << m.toStdString();
        EXPECT_TRUE(gv().nom_ste.isEmpty());  // nothing of the company was read
    }
    EXPECT_EQ(read_all(mondrel), before);
    EXPECT_EQ(otherDesk.finish(), 0);

    // A run that lets the others work does not refuse the opening.
    messages.clear();
    reset_context();
    DbHolder statistics;
    ASSERT_TRUE(statistics.hold(mondrel, "read", 4000, QStringLiteral("la régénération des statistiques")));
    {
        QV_menu menu(inst.program());
        EXPECT_FALSE(menu.ended()) << messages.texts().join(" | ").toStdString();
        EXPECT_FALSE(gv().nom_ste.isEmpty());
    }
    EXPECT_EQ(statistics.finish(), 0);
}

}  // namespace

namespace {

// Phase 1 of the migration begun at a workstation that stopped during it (or was retired) two
// hours ago: its line stays in the marker of the main database, beside the line of a desk that
// really has the company open.
void leave_a_stopped_phase_one(const QString& data) {
    QFile f(QDir(data).filePath("mondrel.ldb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const qint64 twoHoursAgo = QDateTime::currentSecsSinceEpoch() - (2 * 3600 + 5 * 60 + 20);
    f.write("PC-PARTI 4242 " + QByteArray::number(twoHoursAgo) + "\tla migration TAMBRIX, phase 1\tseul\n" +
            "PC-COMPTA 77 " + QByteArray::number(twoHoursAgo) + "\n");
}

QByteArray marker_of(const QString& data) { return read_all(QDir(data).filePath("mondrel.ldb")); }

}  // namespace

// Such a line stops every opening, the administrator's included: the refusal names the run, its
// workstation and its age, and the sign-in is awaited. Anyone but an administrator is refused
// there, and so is an administrator who keeps the line; an administrator who says the
// workstation is gone clears its lines, and the company opens. The desk really open keeps its
// line.
TEST(SharedFolderOpening, AStoppedRunOfAWorkstationThatIsGoneIsClearedByTheAdministratorAtSignIn) {
    reset_context();
    Installation inst;
    inst.addProfile("COM");
    inst.addAccount("sophie", "sophie26", "COM", "USR");
    ScriptedMessages messages;
    leave_a_stopped_phase_one(inst.data());
    const QString mondrel = QDir(inst.data()).filePath("mondrel.mdb");
    const QByteArray before = read_all(mondrel);
    const QString refusal = QStringLiteral(
        "La société ne peut pas être ouverte maintenant : la migration TAMBRIX, phase 1 est en cours au poste "
        "« PC-PARTI » (processus 4242, depuis 2 h 05 min) et demande que tous les autres postes soient fermés. "
        "Attendez la fin de ce traitement, puis rouvrez la société.");

    struct Attempt {
        const char* login;
        const char* password;
        std::optional<Answer> clear;  // the administrator's answer to the question naming the workstation
    };
    for (const Attempt& a : {Attempt{"sophie", "sophie26", std::nullopt}, Attempt{"admin", "adm2026", Answer::No}}) {
        SCOPED_TRACE(a.login);
        reset_context();
        messages.clear();
        QV_menu menu(inst.program());
        EXPECT_FALSE(menu.ended());
        ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(" | ").toStdString();
        EXPECT_EQ(messages.last(), refusal + " Si ce poste s'est arrêté sans finir ce traitement, un administrateur "
                                             "peut effacer sa marque en se connectant ici.");
        EXPECT_TRUE(gv().nom_ste.isEmpty());  // nothing of the company read yet
        if (a.clear) messages.answer(*a.clear);
        sign_in_at(&menu, a.login, a.password);
        EXPECT_TRUE(menu.ended());
        if (a.clear) {
            ASSERT_EQ(messages.texts().size(), 3) << messages.texts().join(" | ").toStdString();
            EXPECT_TRUE(messages.texts()[1].startsWith("La société est marquée ouverte au poste « PC-PARTI » (processus "
                                                       "4242, la migration TAMBRIX, phase 1, depuis 2 h 05 min)"))
                << messages.texts()[1].toStdString();
            EXPECT_EQ(messages.last(), refusal);
        } else {
            ASSERT_EQ(messages.texts().size(), 2) << messages.texts().join(" | ").toStdString();
            EXPECT_EQ(messages.last(), refusal + " Seul un administrateur peut effacer la marque d'un poste arrêté "
                                                 "sans finir ce traitement.");
        }
        EXPECT_TRUE(gv().nom_ste.isEmpty());
        EXPECT_EQ(read_all(mondrel), before);
        EXPECT_TRUE(marker_of(inst.data()).contains("PC-PARTI 4242 ")) << marker_of(inst.data()).toStdString();
    }

    // Cleared: the company opens and the administrator is signed in; the desk of the
    // accounting keeps its line.
    reset_context();
    messages.clear();
    {
        QV_menu menu(inst.program());
        messages.answer(Answer::Yes);
        sign_in_at(&menu, "admin", "adm2026");
        EXPECT_FALSE(menu.ended()) << messages.texts().join(" | ").toStdString();
        ASSERT_EQ(messages.texts().size(), 2) << messages.texts().join(" | ").toStdString();
        EXPECT_EQ(gv().nom_ste, "SOCIETE TEST");
        EXPECT_EQ(gv().user_profil, "ADMIN");
        EXPECT_TRUE(menu.windowTitle().endsWith(" - Utilisateur : admin - Profil : ADMIN")) << menu.windowTitle().toStdString();
        const QByteArray marker = marker_of(inst.data());
        EXPECT_FALSE(marker.contains("PC-PARTI")) << marker.toStdString();
        EXPECT_TRUE(marker.contains("PC-COMPTA 77 ")) << marker.toStdString();
    }
    // The next opening is not refused.
    reset_context();
    messages.clear();
    QV_menu again(inst.program());
    EXPECT_FALSE(again.ended());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(gv().nom_ste, "SOCIETE TEST");
}
