#pragma once
// The company variants of the standard edition, each a profile of differences over the one
// edition engine: the second company variant QV_docedtKstr, the Swiss edition QV_docCH and
// the factoring edition QV_docZK.

#include "editions/edition_profile.h"

namespace kv::editions {

const EditionProfile& kstr_profile();
const EditionProfile& swiss_profile();
const EditionProfile& factoring_profile();

}  // namespace kv::editions
