#pragma once
// The measurements of the client documents: a company with 20,000 documents of one kind
// (100,000 lines) and the documents window's list, searches and opening, and the taking of a
// number, each beside the same queries run alone through Qt Sql.

#include "data/installation.h"

namespace kv::bench {

void bench_documents(const data::InstallationPaths& paths);

}  // namespace kv::bench
