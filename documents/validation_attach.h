#pragma once
// The files a validation step writes, attached to one connection for one transaction: each
// file once, under a schema name of its own ("main" for the connection's own file). Detached
// when the set ends.

#include "platform/db/db.h"

#include <QFileInfo>
#include <QString>
#include <memory>
#include <vector>

namespace kv::documents {

class ValidationFiles {
public:
    explicit ValidationFiles(db::Database connection) : db_(std::move(connection)) {}
    ValidationFiles(const ValidationFiles&) = delete;
    ValidationFiles& operator=(const ValidationFiles&) = delete;

    const db::Database& connection() const { return db_; }

    // The schema name of a file, attaching it the first time (before the transaction).
    QString schema(const QString& path) {
        const QString key = QFileInfo(path).absoluteFilePath();
        if (key == QFileInfo(db_.path()).absoluteFilePath()) return QStringLiteral("main");
        for (const auto& f : files_)
            if (f.first == key) return f.second->name();
        const QString name = QStringLiteral("kv_val%1").arg(files_.size() + 1);
        files_.emplace_back(key, std::make_unique<db::Attached>(db_, path, name));
        return name;
    }
    // "schema.strproduit" and the like.
    QString table(const QString& path, const QString& table) { return schema(path) + QLatin1Char('.') + table; }

private:
    db::Database db_;
    std::vector<std::pair<QString, std::unique_ptr<db::Attached>>> files_;
};

}  // namespace kv::documents
