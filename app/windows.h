#pragma once
namespace kv::app {
// Wires every window class of the system to the registry the menu opens windows through,
// and the routines of the main window to their menu entries.
void register_windows();
}  // namespace kv::app
