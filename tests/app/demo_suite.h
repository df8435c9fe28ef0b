#pragma once
// A suite of tests sharing one demo installation, made once in a temporary folder.

#include "app/demo.h"
#include "platform/db/db.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kv::test {

class DemoSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        folder_ = dir_->path() + QStringLiteral("/demo");
        kv::app::create_demo(folder_);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // A database of the demo's data folder.
    static kv::db::Database open(const QString& file) {
        return kv::db::Database::open(QDir(folder_ + QStringLiteral("/donnees")).filePath(file));
    }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline QString folder_;
};

}  // namespace kv::test
