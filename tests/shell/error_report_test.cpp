// The data-error report gives each error the number of its kind: the engine's own numbers
// for engine errors, numbers of their own for the program's other errors.
#include "platform/db/db.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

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

}  // namespace
