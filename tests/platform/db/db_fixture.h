#pragma once
// A new database in a temporary folder, and a helper to check the number of a refusal.

#include "platform/db/db.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace kv::db::test {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        clear_engine_errors();
    }
    QString file(const QString& name) const { return dir_.filePath(name); }
    Database make(const QString& name = QStringLiteral("base.mdb")) { return Database::create(file(name)); }

    QTemporaryDir dir_;
};

// The DbError number raised by f, or 0 when it raises nothing.
inline int error_of(const std::function<void()>& f, QString* text = nullptr) {
    try {
        f();
    } catch (const DbError& e) {
        if (text) *text = e.text();
        return e.number();
    }
    return 0;
}

// A marker's text without the time and the process's start each line gives ("host pid since
// ticks boot" read as "host pid"), for the tests that compare lines.
inline QString without_times(QString marker) {
    static const QRegularExpression since(QStringLiteral("^(\\S+ \\d+) \\d+(?: \\d+ [0-9A-Za-z-]+)?"), QRegularExpression::MultilineOption);
    return marker.replace(since, QStringLiteral("\\1"));
}

}  // namespace kv::db::test
