#pragma once
// The measurements of the client documents: a company with 20,000 documents of one kind
// (100,000 lines) and the documents window's list, searches and opening, each beside the same
// queries run alone through Qt Sql. (The taking of a number is bench_numbering.cpp's figure.)

#include "data/installation.h"

namespace kv::bench {

void bench_documents(const data::InstallationPaths& paths);

}  // namespace kv::bench
