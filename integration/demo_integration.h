#pragma once
// The demo company's part of the file integrations.

namespace kv::data {
struct InstallationPaths;
}

namespace kv::integration {
// The codification of the firm the demo company takes over, loaded from its file.
void fill_demo_integration(const data::InstallationPaths& paths);
}  // namespace kv::integration
