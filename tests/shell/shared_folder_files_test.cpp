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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using kv::gv;
using kv::shell::QV_menu;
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

// A folder under the name: the sign-in and the files work; a folder in place of the record
// of workstations is named, nothing is written in it.
TEST_P(SharedFolderFiles, AFolderUnderTheNameIsLeftAndTheWorkGoesOn) {
    const QString name = QString::fromLatin1(GetParam());
    ASSERT_TRUE(QDir().mkpath(at(name)));
    const QStringList told = signInOpenAndClose();
    if (name == QLatin1String("postes.txt")) {
        ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
        EXPECT_TRUE(told.front().contains("« postes.txt »")) << told.front().toStdString();
        EXPECT_TRUE(told.front().contains("dossier")) << told.front().toStdString();
    } else {
        EXPECT_TRUE(told.isEmpty()) << told.join(" | ").toStdString();
    }
    EXPECT_TRUE(QFileInfo(at(name)).isDir());
    EXPECT_TRUE(QDir(at(name)).isEmpty());
    EXPECT_FALSE(gv().user_profil.isEmpty());  // signed in
}

INSTANTIATE_TEST_SUITE_P(EachFile, SharedFolderFiles,
                         ::testing::Values("postes.txt", "mondrel.ldb", "droits_users.ldb", "vente.ldb"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             QString n = QString::fromLatin1(info.param);
                             return n.replace('.', '_').toStdString();
                         });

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
