// The login library's costs: a login (one Argon2id verify and a session written to the
// data folder), a refused one, and the rights lookup that every guarded window makes
// when it opens and at each focus gain.
#include "BenchSupport.h"

#include "platform/seclib/Security.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct SecurityFixture
{
    QTemporaryDir dir;
    int32_t admin = 0;
    SecurityFixture()
    {
        auto &security = seclib::Security::instance();
        security.setDataFolder(dir.path());
        security.declareAccess(seclib::Security::maintenanceAccessName(),
                               seclib::Security::maintenanceTemplate());
        security.insertFirstUser(QStringLiteral("PHJ"), QStringLiteral("Adm"),
                                 QStringLiteral("PHJ"));
        admin = security.login(QStringLiteral("PHJ"), QStringLiteral("PHJ"));
        // 20 users with rights on 100 access names.
        for (int u = 0; u < 20; ++u) {
            const QString login = QStringLiteral("U%1").arg(u);
            security.addUser(admin, login, login);
            const int16_t id = security.store()->userByLogin(login)->id;
            for (int a = 0; a < 100; ++a)
                security.setRights(admin, id, QStringLiteral("Rotina%1").arg(a), 1 | (a << 1));
        }
    }
};

SecurityFixture &fixture()
{
    static SecurityFixture instance;
    return instance;
}

void BM_LoginAndLogout(benchmark::State &state)
{
    fixture();
    auto &security = seclib::Security::instance();
    for (auto _ : state) {
        const int32_t handle = security.login(QStringLiteral("PHJ"), QStringLiteral("PHJ"));
        security.logout(handle);
    }
}
BENCHMARK(BM_LoginAndLogout)->Unit(benchmark::kMillisecond);

void BM_LoginRefusedUnknownUser(benchmark::State &state)
{
    fixture();
    auto &security = seclib::Security::instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(security.login(QStringLiteral("NINGUEM"), QStringLiteral("X")));
}
BENCHMARK(BM_LoginRefusedUnknownUser)->Unit(benchmark::kMillisecond);

void BM_AllowedOnAccessName(benchmark::State &state)
{
    fixture();
    auto &security = seclib::Security::instance();
    // A user who has replaced its initial password.
    static int32_t handle = [&] {
        const int32_t h = security.login(QStringLiteral("U7"), QStringLiteral("U7"));
        security.changePassword(h, QStringLiteral("U7"), QStringLiteral("nova"),
                                QStringLiteral("nova"));
        return h;
    }();
    int a = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            security.allowed(handle, QStringLiteral("Rotina%1").arg(a++ % 100)));
}
BENCHMARK(BM_AllowedOnAccessName)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The login tables close while the application still lives.
    return bench::runBenchmarks(argc, argv, [] { seclib::Security::instance().shutdown(); });
}
