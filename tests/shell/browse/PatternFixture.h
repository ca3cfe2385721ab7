#pragma once

#include "PatternDemo.h"
#include "SecurityFixture.h"
#include "WindowHarness.h"

#include "platform/win/browse/BrowsePanel.h"
#include "platform/win/browse/FormPanel.h"

#include <QStringList>
#include <memory>

class QDir;

// A data folder with the pattern demo's representatives and manufacturers, the
// program's browse services and a user logged in with every right on the demo form.
class PatternFixture : public SecurityFixture
{
protected:
    static constexpr int representativeCount = 1000;

    void SetUp() override;
    void TearDown() override;

    // Representative n: a capital letter of its own order, then its code
    // ("HREP 0001"); codes 1001 to 1003 have lower-case names.
    static QString representativeName(int n);
    static void addRepresentatives(); // 1 to 1,000 and the three lower-case ones
    static void addRepresentative(quint32 code, const QString &name);
    static void removeRepresentative(quint32 code);
    static void addManufacturer(quint32 code, const QString &name);
    // Every representative as "code/name/registration date".
    static QStringList representatives();
    // The position of a representative's record.
    static qint64 positionOf(quint32 code);
    // The names in the order of the case-sensitive name key.
    static QStringList namesInOrder();

    win::BrowsePanel *
    openBrowse(const QString &procedure = QStringLiteral("PesquisaPadraoRepresentantes"));
    win::FormPanel *formPanel(int wait = WindowHarness::timeout);
    QString highlighted(win::BrowsePanel *panel, int column) const;
    // Clicks a tab of a sheet of the browse and waits for the list to follow.
    void clickTab(win::BrowsePanel *panel, const QString &sheet, int tab);
    void selectOrder(win::BrowsePanel *panel, int tab);
    // The user's rights word on the demo form.
    void grantForm(int word);

    WindowHarness harness;
    int answer = -1; // GLO:Resposta of the procedure a test started

private:
    std::unique_ptr<QDir> m_saved;
    int16_t m_user = 0;
};
