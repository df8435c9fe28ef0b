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

}  // namespace
