#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace files {
class DataFile;
}

namespace data {

// A change to the records of a data folder that runs once: the first start that does
// not find it in CONVLOG runs it, in batches, and records it there (when, how many
// records changed, and where) in the transaction of its last batch. Each batch keeps the
// conversion's running count in CONVPROG (ConversionProgress), so a run that stops
// halfway goes on at the next start from its last commit and logs what a run that never
// stopped logs; a conversion must still be one that a second run over what it did leaves
// as the first left it.
class OnceConversion
{
public:
    enum class Progress
    {
        More,
        Done,
        Failed // the context's error says why, errorFile() where
    };

    virtual ~OnceConversion() = default;
    virtual QString name() const = 0;                         // CONVLOG:NOME
    virtual std::vector<files::DataFile *> files() const = 0; // read and written
    virtual qint64 total() = 0; // records to look at, for the progress window
    // What runs before the batches in transactions of its own (processes of the runner);
    // false stops the conversion, the user having been told why.
    virtual QCoro::Task<bool> work();
    virtual Progress step() = 0; // one batch, inside the caller's transaction
    // After each batch: committed, or rolled back (the next step does it again).
    virtual void batchEnded(bool committed) = 0;
    // What the batches committed so far, and with the last one still open.
    virtual qint64 processed() const = 0;
    virtual qint64 changed() const = 0;
    virtual QString summary() const = 0; // CONVLOG:RESUMO
    // The conversions (by name) whose result it works on: it does not run in a start
    // where one of them failed.
    virtual QStringList buildsOn() const { return {}; }

    // Set by the runner: says in its window why the conversion waits (empty: no longer).
    std::function<void(const QString &)> waiting;
    // Set by the runner: processed() moved during work().
    std::function<void()> progressed;
    // Set by the conversion when the user cancelled its work: the program ends.
    bool cancelled = false;
};

// Runs the conversion unless CONVLOG has it. Resumes with true when it is (now) done;
// false when it stopped, the user having been told why (it runs again next time).
QCoro::Task<bool> RunOnceConversion(OnceConversion &conversion);

// A conversion of a library that this one does not know, run after this library's own,
// in the order added.
void addOnceConversion(std::function<std::unique_ptr<OnceConversion>()> make);

// Every one-time conversion of the program, in order, on the current data folder; one
// whose groundwork failed waits for the next start. Resumes with false when the user
// cancelled one (told what became of it): the program ends.
QCoro::Task<bool> RunOnceConversions();

// What the second line of a conversion's progress windows says its Cancela does.
QString conversionCancelText();

} // namespace data
