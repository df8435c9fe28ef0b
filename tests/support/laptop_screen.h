#pragma once
// The commonest laptop screen, 1366 x 768, for the tests that look at windows as they show on
// it. The screen of a test run is set when the program starts: a test run elsewhere runs
// itself again on that screen and reports what that run found.

#include <QSize>

namespace kv::test {

inline const QSize kLaptop(1366, 768);

// Whether this program runs on the laptop screen.
bool on_the_laptop_screen();

// Runs the test (its full gtest name) again in a program started on the laptop screen and
// fails the current test unless that run passed.
void run_on_the_laptop_screen(const char* test);

}  // namespace kv::test
