/*
 * Reads small files up to a bound and replaces them through a temporary file and a rename. The two
 * functions share no state and tell of a failure by their result alone.
 */
#include "platform/db/plain_file.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::db {

QByteArray read_plain_file(const QString& file, qint64 bound, bool* whole) {
    QByteArray data;
    // Stays true when nothing can be opened: empty data with true does not tell an absent file
    // from an empty one.
    if (whole) *whole = true;
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return data;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buf[8192];
        // Goes on at exactly the bound, to tell a full file from a longer one: with 10000, a file
        // of 10000 bytes ends on a read of 0, one of 10001 is cut.
        while (data.size() <= bound) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            data.append(buf, n);
        }
        if (data.size() > bound) {
            data.truncate(bound);
            if (whole) *whole = false;
        }
    }
    ::close(fd);
    return data;
}

bool replace_plain_file(const QString& file, const QByteArray& data) {
    const QByteArray path = QFile::encodeName(file);
    const QByteArray temporary = path + ".tmp" + QByteArray::number(qint64(::getpid()));
    struct stat before {};
    const bool plain = ::lstat(path.constData(), &before) == 0 && S_ISREG(before.st_mode);
    ::unlink(temporary.constData());  // left by a process of this number that stopped here
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // The creation mode was cut by the umask; fchmod is not.
    if (plain) (void)::fchmod(fd, before.st_mode & 07777);  // best effort: the new file serves anyway
    bool ok = true;
    for (qsizetype done = 0; ok && done < data.size();) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    // Closed first, so that a failed write leaves no descriptor open.
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temporary.constData(), path.constData()) == 0) return true;
    ::unlink(temporary.constData());
    return false;
}

}  // namespace kv::db
