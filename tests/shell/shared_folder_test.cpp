// A data folder shared by several workstations: a folder on a file system without locks
// between workstations is refused at the company opening, and each workstation's path to the
// folder is recorded at sign-in, a workstation on another path than the others being told so.
#include "platform/db/db.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "shell/workstations.h"
#include "tests/support/support.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <gtest/gtest.h>

using kv::gv;
using kv::shell::QV_menu;
using namespace kv::test;

namespace {

class SharedFolder : public ::testing::Test {
protected:
    void SetUp() override { reset_context(); }
    QString folder() const { return QDir::cleanPath(inst.data()); }
    QStringList recorded() const {
        QFile f(inst.data() + "postes.txt");
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    Installation inst;
    ScriptedMessages messages;
};

TEST_F(SharedFolder, AFolderOnAFileSystemWithoutLocksIsRefusedAtTheOpening) {
    kv::db::set_file_system_probe([](const QString&) {
        return kv::db::FileSystemKind{0x65735546, "fuse.sshfs", "rw,relatime"};
    });
    QV_menu menu(inst.program());
    kv::db::set_file_system_probe({});
    EXPECT_TRUE(menu.ended());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.last().contains("ne peut pas servir à plusieurs postes")) << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains("fuse.sshfs")) << messages.last().toStdString();
    EXPECT_TRUE(gv().nom_ste.isEmpty());  // nothing of the company was read
}

// The program folder, where the users, the postal batch and the cross-zone confirmations are
// written every day, is refused the same way at the start, whatever the data folder stands on.
TEST_F(SharedFolder, AProgramFolderOnAFileSystemWithoutLocksIsRefusedAtTheStart) {
    const QString program = QDir(inst.program()).canonicalPath();
    QStringList asked;
    kv::db::set_file_system_probe([&](const QString& f) {
        asked << f;
        if (QDir(f).canonicalPath() == program) return kv::db::FileSystemKind{0x65735546, "fuse.sshfs", "rw,relatime"};
        return kv::db::FileSystemKind{0xEF53, "ext4", "rw,relatime"};
    });
    QV_menu menu(inst.program());
    kv::db::set_file_system_probe({});
    EXPECT_TRUE(menu.ended());
    ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(messages.last().contains("Le dossier du programme")) << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains("ne peut pas servir à plusieurs postes")) << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains("fuse.sshfs")) << messages.last().toStdString();
    EXPECT_TRUE(gv().nom_ste.isEmpty());  // nothing of the company was read
    EXPECT_FALSE(asked.isEmpty());
}

// Another workstation reached the folder by another path (recorded while the folder stood
// elsewhere); this one is told at its first sign-in, once.
TEST_F(SharedFolder, EachWorkstationsPathIsRecordedAndAnotherPathIsToldOnce) {
    const QString elsewhere = folder() + "_serveur";
    ASSERT_TRUE(QDir().rename(folder(), elsewhere));
    EXPECT_TRUE(kv::shell::record_workstation_path(elsewhere, "poste-serveur").isEmpty());  // alone so far
    ASSERT_TRUE(QDir().rename(elsewhere, folder()));

    {
        QV_menu menu(inst.program());
        sign_in_at(&menu, "admin", "adm2026");
        ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(" | ").toStdString();
        EXPECT_TRUE(messages.last().contains("poste-serveur")) << messages.last().toStdString();
        EXPECT_TRUE(messages.last().contains("« " + elsewhere + " »")) << messages.last().toStdString();
        EXPECT_TRUE(messages.last().contains("même chemin")) << messages.last().toStdString();
        // What holds: a commit stopped half-way is undone whole, even by a workstation already
        // open on another path; only a journal that can be neither found nor ruled out stops it.
        EXPECT_TRUE(messages.last().contains("annulé en entier")) << messages.last().toStdString();
        EXPECT_TRUE(messages.last().contains("ni retrouvé ni écarté")) << messages.last().toStdString();
        EXPECT_FALSE(messages.last().contains("la moitié")) << messages.last().toStdString();
    }
    const QString host = QSysInfo::machineHostName();
    const QStringList lines = recorded();
    ASSERT_EQ(lines.size(), 2) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines[0].startsWith("poste-serveur\t" + elsewhere + "\t")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(host + "\t" + folder() + "\t")) << lines[1].toStdString();

    // The next sign-in tells nothing more; the first workstation, back, is told of this one's path.
    messages.clear();
    reset_context();
    {
        QV_menu menu(inst.program());
        sign_in_at(&menu, "admin", "adm2026");
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    }
    ASSERT_TRUE(QDir().rename(folder(), elsewhere));
    const QString told = kv::shell::record_workstation_path(elsewhere, "poste-serveur");
    EXPECT_TRUE(told.contains("« " + folder() + " »")) << told.toStdString();
    EXPECT_TRUE(kv::shell::record_workstation_path(elsewhere, "poste-serveur").isEmpty());
    ASSERT_TRUE(QDir().rename(elsewhere, folder()));
    EXPECT_EQ(recorded().size(), 2);
}

// A damaged record: two workstations recorded by their sign-ins, then a thousand lines of
// garbage and a thousand lines of workstations that each reach the folder elsewhere. The
// sign-in keeps the well-formed lines, names only a few other workstations, and writes the
// record back no larger than it found it.
TEST_F(SharedFolder, ADamagedRecordOfWorkstationsIsReadDefensively) {
    const QString elsewhere = folder() + "_serveur";
    ASSERT_TRUE(QDir().rename(folder(), elsewhere));
    EXPECT_TRUE(kv::shell::record_workstation_path(elsewhere, "poste-serveur").isEmpty());
    ASSERT_TRUE(QDir().rename(elsewhere, folder()));
    {
        QFile f(inst.data() + "postes.txt");
        ASSERT_TRUE(f.open(QIODevice::Append));
        for (int i = 0; i < 1000; ++i) {
            switch (i % 4) {
            case 0: f.write(QByteArray(300, char('A' + i % 26)) + "\n"); break;           // no field at all
            case 1: f.write("poste\t\x01\x02garbage\t\n"); break;                           // no path
            case 2: f.write("\tposte-sans-nom\t/srv/x\n"); break;                            // no host
            default: f.write("a\tb\tc\td\te\n"); break;                                      // too many fields
            }
            f.write(QStringLiteral("intrus-%1\t/mnt/ailleurs-%1\t\n").arg(i).toUtf8());
        }
    }
    const qint64 before = QFileInfo(inst.data() + "postes.txt").size();

    QV_menu menu(inst.program());
    sign_in_at(&menu, "admin", "adm2026");
    ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(" | ").left(2000).toStdString();
    const QString told = messages.last();
    EXPECT_LT(told.size(), 2000) << told.left(3000).toStdString();
    EXPECT_EQ(told.count("intrus-") + told.count("poste-serveur"), 3) << told.toStdString();
    EXPECT_TRUE(told.contains(" et ")) << told.toStdString();
    EXPECT_TRUE(told.contains("même chemin")) << told.toStdString();

    const QStringList lines = recorded();
    EXPECT_LT(QFileInfo(inst.data() + "postes.txt").size(), before);
    EXPECT_LE(lines.size(), 1000);
    EXPECT_TRUE(lines.first().startsWith("poste-serveur\t" + elsewhere + "\t")) << lines.first().toStdString();
    for (const QString& l : lines) {
        const QStringList fields = l.split('\t');
        ASSERT_EQ(fields.size(), 3) << l.toStdString();
        EXPECT_TRUE(fields[1].startsWith('/')) << l.toStdString();
    }
    // This workstation's own line is there, the latest.
    EXPECT_TRUE(lines.last().startsWith(QSysInfo::machineHostName() + "\t" + folder() + "\t")) << lines.last().toStdString();
}

}  // namespace

namespace {

// The root of the user folders, where each user's work databases and zone files are written,
// is refused on a file system without locks like the program and data folders.
TEST_F(SharedFolder, AUsersRootOnAFileSystemWithoutLocksIsRefusedAtTheStart) {
    const QString users = QDir(inst.users()).canonicalPath();
    kv::db::set_file_system_probe([&](const QString& f) {
        if (QDir(f).canonicalPath() == users) return kv::db::FileSystemKind{0x6969, "nfs4", "rw,nolock"};
        return kv::db::FileSystemKind{0xEF53, "ext4", "rw,relatime"};
    });
    QV_menu menu(inst.program());
    kv::db::set_file_system_probe({});
    EXPECT_TRUE(menu.ended());
    ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(messages.last().contains("Le dossier des utilisateurs")) << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains("ne peut pas servir à plusieurs postes")) << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains("nolock")) << messages.last().toStdString();
    EXPECT_TRUE(gv().nom_ste.isEmpty());
}

}  // namespace
