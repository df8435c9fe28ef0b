// The data-error report gives each error the number of its kind: the engine's own numbers
// for engine errors, numbers of their own for the program's other errors.
#include "platform/db/db.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QDir>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

TEST(ErrorReport, EachKindOfErrorHasItsOwnNumber) {
    struct Case {
        std::function<void()> raise;
        int number;
    };
    const Case cases[] = {
        {[] { throw kv::db::DbError(kv::db::err::DuplicateKey, "doublon"); }, kv::db::err::DuplicateKey},
        {[] { throw std::runtime_error("refus"); }, kv::err_program::InvalidCall},
        {[] { throw std::invalid_argument("argument"); }, kv::err_program::InvalidCall},
        {[] { throw std::out_of_range("indice"); }, kv::err_program::OutOfRange},
        {[] { throw std::overflow_error("trop grand"); }, kv::err_program::Overflow},
        {[] { throw std::bad_alloc(); }, kv::err_program::OutOfMemory},
        {[] { throw 42; }, kv::err_program::Unknown},
    };
    for (const Case& c : cases) {
        kv::test::reset_context();
        kv::test::ScriptedMessages messages;
        kv::trapped(c.raise);
        EXPECT_EQ(kv::current_error().number, c.number);
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.last().endsWith(QStringLiteral("Numéro d'erreur: %1").arg(c.number)))
            << messages.last().toStdString();
        EXPECT_NE(kv::current_error().number, kv::db::err::Generic);
    }
}

// Messages name the files of the installation from its folder on, never with the folders
// above it; a folder the operator chose elsewhere is named whole.
TEST(ErrorReport, MessagesNameFilesWithoutTheInstallationsPath) {
    kv::test::reset_context();
    kv::gv().chemin_app = "/srv/korvalis";
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/srv/korvalis/users/ADM/Inventaire_20260316.csv", "users/ADM/Inventaire_20260316.csv"},
        {"/srv/korvalis/users/ADM/", "users/ADM/"},
        {"/srv/korvalis/data/TRI.MDB", "data/TRI.MDB"},
        {"/srv/korvalis2/data/TRI.MDB", "/srv/korvalis2/data/TRI.MDB"},  // a neighbour, not inside
        {"/media/cle/compta/", "/media/cle/compta/"},
    };
    for (const auto& c : cases) EXPECT_EQ(kv::shown_path(QString::fromLatin1(c.path)), QString::fromLatin1(c.shown)) << c.path;
    kv::test::reset_context();
}

// The end of a run that wrote a file names it in full, so that the operator can fetch it: also a
// file of the installation's own folders, and a path given from the working folder.
TEST(ErrorReport, TheEndOfAWrittenFileNamesItsFullPath) {
    kv::test::reset_context();
    kv::gv().chemin_app = "/srv/korvalis";
    const struct {
        QString path;
        QString shown;
    } cases[] = {
        {"/srv/korvalis/users/ADM/liste.csv", "FICHIER /srv/korvalis/users/ADM/liste.csvTERMINE"},
        {"/srv/korvalis/data/../users/ADM/stat_20260316.csv", "FICHIER /srv/korvalis/users/ADM/stat_20260316.csvTERMINE"},
        {"/media/cle/compta/doublons.csv", "FICHIER /media/cle/compta/doublons.csvTERMINE"},
        {"users/ADM/liste.csv", "FICHIER " + QDir::current().filePath("users/ADM/liste.csv") + "TERMINE"},
    };
    for (const auto& c : cases) EXPECT_EQ(kv::file_done_message(c.path), c.shown) << c.path.toStdString();
    kv::test::reset_context();
}

}  // namespace
