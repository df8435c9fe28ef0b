#pragma once
// Workstations racing each other: one of the helper programs built beside the tests, started
// several times so that every copy begins its work at the same moment (KV_START_AT_S and
// KV_START_AT_MS, read by the helpers), once all of them are loaded.

#include <QString>
#include <QStringList>
#include <vector>

namespace kv::test {

// Starts `program` (a file name beside the test executable) once per argument list, waits for
// every copy, expects each to end with exit code 0 and returns what each printed, line by line.
std::vector<QStringList> run_side_by_side(const QString& program, const std::vector<QStringList>& arguments,
                                          int startDelayMs = 400, int timeoutMs = 120000);

}  // namespace kv::test
