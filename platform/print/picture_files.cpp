#include "platform/print/picture_files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace kv::print {

namespace {

// The pictures read, by path, with the date and size of the file they were read from: every
// print run loads its letterhead and footer, and a run of one document would otherwise spend
// more time decoding them than drawing its pages. A file changed on disk is read again.
struct ReadPicture {
    QDateTime modified;
    qint64 size = 0;
    QImage image;
};

QImage read_picture(const QString& path) {
    static QHash<QString, ReadPicture> read;
    const QFileInfo file(path);
    const auto known = read.constFind(path);
    if (known != read.constEnd() && known->modified == file.lastModified() && known->size == file.size())
        return known->image;
    const QImage image(path);
    // A few pictures per company: the cache is let go of rather than grown without bound.
    if (read.size() >= 16) read.clear();
    if (!image.isNull()) read.insert(path, {file.lastModified(), file.size(), image});
    return image;
}

}  // namespace

QImage find_program_picture(const QString& folder, const QString& baseName, bool jpgReplacesBmp) {
    if (folder.isEmpty() || baseName.isEmpty()) return {};
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files);
    QImage found;
    for (const char* ext : {".bmp", ".jpg"}) {
        if (!jpgReplacesBmp && QLatin1String(ext) == QLatin1String(".jpg")) break;
        const QString wanted = baseName + QLatin1String(ext);
        for (const QString& n : names) {
            if (n.compare(wanted, Qt::CaseInsensitive) != 0) continue;
            const QImage img = read_picture(dir.filePath(n));
            if (!img.isNull()) found = img;
            break;
        }
    }
    return found;
}

}  // namespace kv::print
