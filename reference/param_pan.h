#pragma once
// The normal purchase prices (strpan) of the purchase statistics, one row per article.

#include "platform/db/db.h"

namespace kv::reference::param {

// Brings strpan up to date with the articles (strarticle, in table order): an existing row of
// the reference gets the article's last purchase price, a missing one is added with the
// article's label, its last purchase price and a P.A.N. of 0. Rows of vanished articles stay.
// One transaction. Returns the number of rows added.
int generate_pan(const db::Database& db);

// Copies the last purchase price into the P.A.N. of every row whose price is not zero.
// Returns the number of rows changed.
int copy_pa_into_pan(const db::Database& db);

}  // namespace kv::reference::param
