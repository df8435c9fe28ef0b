/*
 * Gives gtest readable Qt strings and looks up a named control under a root widget, reporting a
 * missing one as a test failure.
 */
#pragma once
#include <QWidget>
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <ostream>

// Readable QString values in failed comparisons.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (int i = 0; i < list.size(); ++i) *os << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *os << '}';
}
QT_END_NAMESPACE

namespace kv::test {
template <typename T>
T* find(QWidget* root, const QString& name) {
    T* w = root->findChild<T*>(name);
    // findChild searches descendants only, so the root is tried here; the result can still be
    // null, as EXPECT_NE does not stop the test.
    if (!w && root->objectName() == name) w = qobject_cast<T*>(root);
    EXPECT_NE(w, nullptr) << "control not found: " << name.toStdString();
    return w;
}
}  // namespace kv::test
