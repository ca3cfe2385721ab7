#pragma once

#include "../../data/CurrentFolder.h"
#include "../ShellFixture.h"

#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/FormPanel.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

namespace data {
struct UsuarioRecord;
}

// A data folder that is also the current and working folder, with the company profile
// files (USUARIO, FILIAIS), the program's browse services and the harness.
class ProfileFixture : public ShellFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a profile record on a context of its own, filled by `fill`.
    static void addProfile(const std::function<void(data::UsuarioRecord &)> &fill);
    // Every profile record, in record order, as fill() of the profile's columns:
    // "company/short/cep/entertab zebras preview twocopies/author company/author fax".
    static QStringList profiles();
    // The same, one line a record, for readable failures.
    static std::string profileText() { return profiles().join(u'\n').toStdString(); }
    // Changes the first profile record on a context of its own.
    static void changeElsewhere(const std::function<void(data::UsuarioRecord &)> &change);

    // Starts the profile browse on a context of its own and waits for its first page.
    win::BrowsePanel *openBrowse();
    win::BrowsePanel *browsePanel(int wait = WindowHarness::timeout);
    static inline const QString formName = QStringLiteral("CadastraUsuarios");
    win::FormPanel *formPanel(int wait = WindowHarness::timeout);
    // The form the browse called has ended (see WindowHarness::ended).
    bool formClosed() { return h.ended(formName); }
    // Replaces a line's text as a user would and accepts it with Enter.
    void retype(const QString &control, const QString &text);
    QString textOf(const QString &control);

    rt::Context *browseContext = nullptr;
    int browseAnswer = -1;

private:
    std::unique_ptr<CurrentFolder> m_current;
};
