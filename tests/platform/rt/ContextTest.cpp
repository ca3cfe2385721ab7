/*
 * Checks that a Context keeps its own data, becomes current only while a ContextScope lives, and
 * tracks the running procedures as a stack of names.
 */
#include "platform/rt/Context.h"

#include <gtest/gtest.h>

using rt::Context;
using rt::ContextScope;

namespace {
struct Counter
{
    int value = 0;
};
} // namespace

TEST(Context, SlotsArePerContext)
{
    Context a;
    Context b;
    a.slot<Counter>().value = 3;
    EXPECT_EQ(a.slot<Counter>().value, 3);
    EXPECT_EQ(b.slot<Counter>().value, 0);
    // findSlot does not create a missing slot, while slot() above made a default Counter for b.
    EXPECT_EQ(b.findSlot<int>(), nullptr);
}

TEST(Context, ScopeRestoresThePreviousContext)
{
    Context &before = Context::current();
    {
        Context a;
        ContextScope scope(a);
        EXPECT_EQ(&Context::current(), &a);
        {
            Context b;
            ContextScope inner(b);
            EXPECT_EQ(&Context::current(), &b);
        }
        EXPECT_EQ(&Context::current(), &a);
    }
    EXPECT_EQ(&Context::current(), &before);
}

TEST(Context, ProcedureQueueCutsNamesAndPopsTheLast)
{
    Context c;
    c.pushProcedure("Main");
    // Names are cut to 14 characters, so "PesquisaProdutosForne" is kept as "PesquisaProdut".
    c.pushProcedure("PesquisaProdutosForne");
    EXPECT_EQ(c.procedureQueue(), QStringList({"Main", "PesquisaProdut"}));
    EXPECT_EQ(c.lastProcedure(), "PesquisaProdut");
    c.popProcedure();
    EXPECT_EQ(c.lastProcedure(), "Main");
    c.popProcedure();
    // The queue is already empty here; one pop too many does nothing.
    c.popProcedure();
    EXPECT_TRUE(c.procedureQueue().isEmpty());
}
