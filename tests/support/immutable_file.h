#pragma once
// A file made immutable (as "chattr +i" makes it) for the life of the guard: no process, not
// even one with every privilege, may open it for writing. Not every file system allows it: made()
// then says false, and the test says why it skips.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kv::test {

class ImmutableFile {
public:
    explicit ImmutableFile(const QString& path) : path_(path) { made_ = set(true); }
    ~ImmutableFile() {
        if (made_) set(false);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    bool made() const { return made_; }

private:
    bool set(bool on) const {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        if (!done || !on) return done;
        // Made so: an opening for writing is refused now.
        const int probe = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (probe >= 0) ::close(probe);
        return probe < 0;
    }

    QString path_;
    bool made_ = false;
};

}  // namespace kv::test
