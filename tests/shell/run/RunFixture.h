#pragma once

#include "../browse/DemoFixture.h"

#include <QCoro/QCoroTask>
#include <functional>

// Sixty demo manufacturers and the range 1 to 1000, for the runs over them.
class RunFixture : public DemoFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a procedure on a context of its own; `answer` gets its GLO:Resposta.
    void startRun(std::function<QCoro::Task<>()> run);
    bool finished()
    {
        return harness.waitFor([&] { return answer != -1; });
    }

    int answer = -1;
    rt::Context *runContext = nullptr; // the run's own, for its GLO:Resposta while it runs
    qsizetype queueAfter = -1;         // FRGLO:ProcedureQueue entries left behind
};
