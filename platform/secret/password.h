#pragma once
// Passwords are never stored in the clear: a salted slow hash (libsodium crypto_pwhash_str).
// User passwords are folded to upper case before hashing, so that the comparison still
// ignores letter case; exact secrets (the company access value) are hashed as given.

#include <QString>

namespace kv::secret {

QString hash_password(const QString& password);        // folded to upper case
bool verify_password(const QString& hash, const QString& password);

QString hash_exact(const QString& secret);              // hashed as given
bool verify_exact(const QString& hash, const QString& secret);

// Whether a stored value looks like one of our hashes (and not a clear text).
bool is_hash(const QString& stored);

// Lowers the hashing cost (tests only: the fixtures hash many passwords).
void use_fast_hashing_for_tests();

}  // namespace kv::secret
