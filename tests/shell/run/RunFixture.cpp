/*
 * Sets up the rows and global range that runs select from, and copies a run's results into the
 * fixture.
 */
#include "RunFixture.h"

#include "shell/ProgramGlobals.h"

#include "platform/rt/Context.h"

void RunFixture::SetUp()
{
    DemoFixture::SetUp();
    shell::bindProgramGlobals();
    shell::SelectionRanges::Numero1 = 1;
    shell::SelectionRanges::Numero2 = 1000;
    addManufacturers(60);
}

void RunFixture::TearDown()
{
    shell::SelectionRanges::Numero1 = 0;
    shell::SelectionRanges::Numero2 = 0;
    DemoFixture::TearDown();
}

void RunFixture::startRun(std::function<QCoro::Task<>()> run)
{
    // finished() waits until this is no longer -1, so a second run cannot end on the first's
    // answer.
    answer = -1;
    runContext = &harness.start([this, run]() -> QCoro::Task<> {
        co_await run();
        answer = rt::Context::current().resposta;
        queueAfter = rt::Context::current().procedureQueue().size();
    });
}
