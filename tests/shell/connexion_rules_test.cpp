/*
 * Runs the connexion rules as plain functions of a string, with no window and no database. The
 * longer input tables are looped over, and a failing row prints its own input.
 */
#include "shell/connexion_rules.h"

#include <gtest/gtest.h>

namespace c = kv::shell::connexion;

TEST(ConnexionRules, OnlySuperAndAdminAdminister) {
    EXPECT_TRUE(c::may_administer("SUPER"));
    EXPECT_TRUE(c::may_administer("ADMIN"));
    for (const char* p : {"COM", "super", "Admin", "", "ADMIN "}) EXPECT_FALSE(c::may_administer(p)) << p;
}

TEST(ConnexionRules, CodeEndsTwoCharactersBeforeTheFirstHash) {
    struct Case {
        const char* text;
        std::optional<QString> code;
    } cases[] = {
        {"SUPER # Super User", QString("SUPER")},
        {"X # Choisir une zone", QString("X")},
        {"NRD # Nord # bis", QString("NRD")},
        {"AB#", QString("A")},          // the character before "#" is dropped whatever it is
        {"A#", QString("")},            // "#" second: an empty code
        {"#A", std::nullopt},           // "#" first: no code
        {"00000 - Choisir un profil", std::nullopt},
        {"", std::nullopt},
    };
    // Comparing optionals keeps an empty code apart from no code. The code is as long as the index
    // of the first "#" minus one: "NRD # Nord # bis" has it at 4 and gives 3 characters, "A#" at 1
    // gives none.
    for (const auto& k : cases) EXPECT_EQ(c::code_before_hash(k.text), k.code) << k.text;
}

TEST(ConnexionRules, PrivateFolderIsOneFolderName) {
    for (const char* ok : {"jdupont", "a.b", "a..b", "...", "Dossier 1"})
        EXPECT_TRUE(c::valid_user_folder(ok)) << ok;
    // The empty name would make the root of every account's folders a private folder.
    for (const char* bad : {"", " ", ".", "..", "a/b", "/", "a\\b", "..\\x", "../x"})
        EXPECT_FALSE(c::valid_user_folder(bad)) << bad;
}

TEST(ConnexionRules, AbbreviationIsOneToThreeUpperLettersOrDigits) {
    for (const char* ok : {"A", "ADM", "Z9", "000"}) EXPECT_TRUE(c::valid_abbreviation(ok)) << ok;
    // "É" is upper case but not ASCII, and "A\n" would pass a regular expression that ends in "$".
    for (const char* bad : {"", "adm", "AB-", "A B", "ABCD", "É", "A/", "..", "A\n"})
        EXPECT_FALSE(c::valid_abbreviation(QString::fromUtf8(bad))) << bad;
}
