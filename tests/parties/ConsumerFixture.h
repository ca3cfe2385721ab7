#pragma once

#include "DepartmentFixture.h"

#include <QStringList>

class QFileDialog;
class QLineEdit;
#include <functional>

// The departments' folder with the consumers, their exits and deliveries, the saved
// criteria files, and a user with every right on the two consumer windows.
class ConsumerFixture : public DepartmentFixture
{
protected:
    static constexpr int allConsumerRights = 0b111111; // open, Inclui, Altera, Exclui, Saída, Ajuda
    static constexpr int formWithScreen = 0b11;        // open, Tela

    void SetUp() override;
    void TearDown() override;

    // The logged-in user's rights words on the consumer browse and form.
    void grantConsumers(int browseRights, int formRights = formWithScreen);

    static void addConsumer(int department, int code, const QString &name, const QString &job = {},
                            const QString &photo = {});
    // Every consumer as "department/code/name", in department and code order.
    static QStringList consumers();
    // One consumer's field, by department and code ("" when not there).
    static QString consumerPhoto(int department, int code);
    // The record pointer of a consumer.
    static qint64 consumerPointer(int department, int code);
    // Runs `found` with the consumer in the buffer of a context of its own.
    static bool readConsumer(int department, int code, const std::function<void()> &found);
    // ALMOXARIFADO (10) and COMPRAS (20); SILVA, a welder, is consumer 1 of 10.
    static void addTwoDepartmentsAndSilva();

    win::BrowsePanel *openConsumers(int request = 0);
    win::BrowsePanel *consumerList(int wait = WindowHarness::timeout);
    win::FormPanel *consumerForm(int wait = WindowHarness::timeout);
    // The form has ended (see WindowHarness::ended) and the browse that called it takes
    // input again.
    bool consumerFormClosed() { return harness.ended(QStringLiteral("CadastraConsumidores")); }
    // The consumer names the browse shows, top to bottom.
    static QStringList shownNames(win::BrowsePanel *panel);
    QString chosenConsumer; // the HISTORIC buffer's name when the browse answered
    // The browse, its first consumer highlighted, and the form by a key on its list.
    win::FormPanel *formByKey(Qt::Key key);
    static QLineEdit *edit(win::FormPanel *form, const char *name);
    // The first consumer's change form on its photo tab, with the photo dialog opened by
    // its "..." button (nullptr when either did not open).
    QFileDialog *photoDialog(win::FormPanel *&form);
    // Replaces a form control's text and leaves it with Tab.
    void retypeConsumer(const QString &control, const QString &text);
};
