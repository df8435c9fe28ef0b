#include "platform/print/picture_files.h"

#include <QDir>

namespace kv::print {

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
            const QImage img(dir.filePath(n));
            if (!img.isNull()) found = img;
            break;
        }
    }
    return found;
}

}  // namespace kv::print
