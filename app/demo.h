#pragma once
#include <QString>
namespace kv::app {
// Creates an installation in FOLDER and fills a small, realistic demo company.
// Returns the text that tells the demo accounts and their passwords.
QString create_demo(const QString& folder);
}  // namespace kv::app
