/*
 * Hashes and verifies secrets with libsodium, giving text that carries its own salt and cost
 * settings. The password pair upper-cases its input, so "abc" and "ABC" match, while the exact
 * pair keeps case; verify with the pair that made the hash. Both share process-wide cost limits,
 * which apply to new hashes only.
 */
#include "platform/secret/password.h"

#include <sodium.h>

#include <stdexcept>

namespace kv::secret {
namespace {

unsigned long long g_ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
size_t g_mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;

void ensure_init() {
    // Runs once per process; sodium_init returns 1 when the library was already initialised, which
    // counts as success.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium cannot be initialised");
}

QString hash_bytes(const QByteArray& bytes) {
    ensure_init();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          g_ops, g_mem) != 0) {
        throw std::runtime_error("out of memory while hashing a password");
    }
    return QString::fromLatin1(out);
}

bool verify_bytes(const QString& hash, const QByteArray& bytes) {
    ensure_init();
    // A stored value without the Argon2 prefix matches no password, not even an identical text.
    if (!is_hash(hash)) return false;
    const QByteArray h = hash.toLatin1();
    return crypto_pwhash_str_verify(h.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

}  // namespace

QString hash_password(const QString& password) { return hash_bytes(password.toUpper().toUtf8()); }

bool verify_password(const QString& hash, const QString& password) {
    return verify_bytes(hash, password.toUpper().toUtf8());
}

QString hash_exact(const QString& secret) { return hash_bytes(secret.toUtf8()); }

bool verify_exact(const QString& hash, const QString& secret) { return verify_bytes(hash, secret.toUtf8()); }

bool is_hash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2")); }

void use_fast_hashing_for_tests() {
    g_ops = crypto_pwhash_OPSLIMIT_MIN;
    g_mem = crypto_pwhash_MEMLIMIT_MIN;
}

}  // namespace kv::secret
