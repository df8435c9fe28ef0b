#pragma once
// Another desk saving whole invoices while the bench runs a long run: the test helper
// kv_invoice_saver (an invoice with a tracked line and its units every 200 ms) started beside
// the run, and what its saves met: how many, how many refused, the slowest.

#include "data/installation.h"

#include <functional>

namespace kv::bench {

struct DeskSaves {
    int saves = 0, refused = 0;
    double slowestMs = -1;  // -1: the helper could not be run
};

// Runs `run` while the other desk saves; the desk's article, units and user folder are made
// the first time.
DeskSaves saves_beside(const data::InstallationPaths& paths, const std::function<void()>& run);

// "  (autre poste pendant <what> : ... )"
void print_saves(const char* what, const DeskSaves& s);

}  // namespace kv::bench
