#pragma once
// A suite of tests sharing one demo installation, made once in a temporary folder; and tests
// that each write into a demo installation of their own.

#include "app/demo.h"
#include "app/windows.h"
#include "platform/db/db.h"
#include "shell/window_registry.h"
#include "tests/support/support.h"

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

// Each test on a demo company of its own, made in a temporary folder, its windows registered;
// the windows left open are closed as the test ends.
class FreshDemo : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = dir_.path() + QStringLiteral("/demo");
        kv::app::create_demo(folder_);
        reset_context();
        kv::app::register_windows();
    }
    void TearDown() override {
        kv::WindowRegistry::instance().closeAll();
        settle();
    }

    QTemporaryDir dir_;
    QString folder_;
    ScriptedMessages messages_;
};

}  // namespace kv::test
