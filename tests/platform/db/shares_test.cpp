// The file systems a data folder may stand on: those that keep no byte-range locks between
// workstations are refused, the others accepted.
#include "platform/db/db.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kv::db {
namespace {

struct ProbeSeam {
    explicit ProbeSeam(FileSystemKind k) {
        set_file_system_probe([k](const QString&) { return k; });
    }
    ~ProbeSeam() { set_file_system_probe({}); }
};

TEST(Shares, FileSystemsWithoutLocksBetweenWorkstationsAreRefused) {
    struct Case {
        FileSystemKind kind;
        const char* named;  // in the refusal; nullptr when accepted
    };
    const Case cases[] = {
        {{0x65735546, "fuse.sshfs", "rw,relatime,user_id=0,group_id=0"}, "fuse.sshfs"},
        {{0x65735546, "fuse.rclone", "rw"}, "fuse.rclone"},
        {{0x6969, "nfs", "rw,vers=3,nolock,proto=tcp"}, "nolock"},
        {{0x6969, "nfs4", "rw,vers=4.2,local_lock=posix"}, "verrous locaux"},
        {{0xFF534D42, "cifs", "rw,vers=3.1.1,nobrl"}, "nobrl"},
        // Where the locks reach the other workstations, or stay on one machine's disk.
        {{0x6969, "nfs4", "rw,vers=4.2,local_lock=none"}, nullptr},
        {{0x6969, "nfs", "rw,vers=3,proto=tcp"}, nullptr},
        {{0xFF534D42, "cifs", "rw,vers=3.1.1,cache=strict"}, nullptr},
        {{0xEF53, "ext4", "rw,relatime"}, nullptr},
        {{0x65735546, "fuseblk", "rw,allow_other"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.type.toStdString() + " " + c.kind.options.toStdString());
        ProbeSeam seam(c.kind);
        const QString refusal = lockless_share_refusal("/srv/donnees/");
        if (!c.named) {
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
            continue;
        }
        EXPECT_TRUE(refusal.contains(QString::fromLatin1(c.named))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains("« /srv/donnees/ »")) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains("SMB avec verrous de plages d'octets")) << refusal.toStdString();
    }
    // The real probe of the disk the tests run on.
    QTemporaryDir local;
    EXPECT_TRUE(lockless_share_refusal(local.path()).isEmpty());
}

}  // namespace
}  // namespace kv::db
