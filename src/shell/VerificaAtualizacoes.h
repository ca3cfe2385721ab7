#pragma once

#include "shell/WindowProcedure.h"

namespace shell {

// Asks the maker's update server which version is published and tells the user
// whether his is the latest. Any failure ends silently; a server never set is named.
class VerificaAtualizacoes : public WindowProcedure
{
public:
    // ".\TREVOLANDIME.INI" [Atualizacao]: the server ("host" or "host:port"), its
    // account, and the web address the user is sent to.
    static constexpr const char *settingsSection = "Atualizacao";

    enum class Outcome
    {
        Failed,
        NoServer, // [Atualizacao] Servidor is blank
        Current,
        Newer
    };

    VerificaAtualizacoes();

    Outcome outcome() const { return m_outcome; }
    const QString &published() const { return m_published; }

    // The message for a newer version (the texts trimmed).
    static QString newVersionText(const QString &current, const QString &published,
                                  const QString &site);

protected:
    void createControls(ProcedureWindow &window) override;
    QCoro::Task<> windowShown() override;

private:
    QCoro::Task<> check();

    Outcome m_outcome = Outcome::Failed;
    QString m_published;
};

QCoro::Task<> runVerificaAtualizacoes();

} // namespace shell
