#pragma once
// Files a measured run writes, kept as they were so that every run starts from the same state:
// put back before each run, the kept copies removed at the end of the scope.

#include <QFile>
#include <QStringList>

namespace kv::bench {

class KeptFiles {
public:
    explicit KeptFiles(QStringList paths) : paths_(std::move(paths)) {
        for (const QString& p : paths_) QFile::copy(p, kept(p));
    }
    ~KeptFiles() {
        for (const QString& p : paths_) QFile::remove(kept(p));
    }
    KeptFiles(const KeptFiles&) = delete;
    KeptFiles& operator=(const KeptFiles&) = delete;

    // The copy of a file as it was.
    QString keptPath(const QString& p) const { return kept(p); }

    void putBack() const {
        for (const QString& p : paths_) {
            QFile::remove(p);
            QFile::copy(kept(p), p);
        }
    }

private:
    static QString kept(const QString& p) { return p + QStringLiteral(".kept"); }
    QStringList paths_;
};

}  // namespace kv::bench
