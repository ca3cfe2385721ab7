/*
 * Gives tests a private pair of saved-criteria files and the means to fill, read, lock and break
 * them. SavedCriteriaTest builds on the consumer file of QbeFileTest and makes the temporary
 * folder current, so that the program's own code finds the files there. The static helpers open
 * both files through a CriteriaFiles object for the length of one call, so tests can use them
 * between steps of a running form. Failures are produced by RefusedInsertHooks or by lockFiles,
 * and TearDown removes both.
 */
#pragma once

#include "QbeFixture.h"
#include "WindowHarness.h"
#include "data/files/QBECRIT_.h"
#include "data/files/QBESET_.h"
#include "platform/files/FileErrors.h"
#include "platform/files/FileHooks.h"
#include "platform/files/Transaction.h"
#include "platform/rt/DayDate.h"
#include "qbe/CriteriaFiles.h"
#include "qbe/CriteriaSetStore.h"
#include "qbe/StandardCriteriaWindows.h"

#include <QDir>
#include <memory>
#include <optional>
#include <vector>

// A hook that refuses every insert, as a full disk would.
class RefusedInsertHooks : public files::FileHooks
{
public:
    bool beforeInsert(files::DataFile &, files::RecordBase &) override
    {
        // The error is set before refusing, because callers build their message from it.
        files::setError(files::FileSystemError, QStringLiteral("Disco cheio"));
        return false;
    }
};

// A set record as stored.
struct StoredSet
{
    int32_t no = 0;
    int32_t user = 0;
    QString source;
    int32_t set = 0;
    int32_t date = 0;
    QString description;
    bool operator==(const StoredSet &) const = default;
};

// The saved criteria in the test's folder, which is the current folder meanwhile,
// with the program's criteria windows.
class SavedCriteriaTest : public QbeFileTest
{
protected:
    void SetUp() override
    {
        QbeFileTest::SetUp();
        // The old folder is remembered before the switch and restored in TearDown before the base
        // class does its own cleaning up.
        m_previous = QDir::currentPath();
        QDir::setCurrent(folder());
    }
    void TearDown() override
    {
        h.closeAll();
        // The lock and the hooks go before the base teardown, so neither reaches into the next
        // test.
        unlock();
        data::QBECRIT_.setHooks(nullptr);
        data::QBESET_.setHooks(nullptr);
        QDir::setCurrent(m_previous);
        QbeFileTest::TearDown();
    }

    static void emptySavedCriteria()
    {
        qbe::CriteriaFiles files;
        // The casts give both files one common type, which the braced list needs.
        for (files::DataFile *file : {static_cast<files::DataFile *>(&data::QBECRIT_),
                                      static_cast<files::DataFile *>(&data::QBESET_)}) {
            file->setRecordOrder();
            while (file->next())
                ASSERT_TRUE(file->deleteRecord()) << files::error().toStdString();
        }
    }
    static std::vector<StoredSet> storedSets()
    {
        qbe::CriteriaFiles files;
        std::vector<StoredSet> sets;
        auto &qs = data::QBESET_.rec();
        // Read in the order of set numbers, so the set with the highest number is the last one;
        // the insert test relies on that.
        data::QBESET_.setKeyOrder(qs.NOKEY);
        while (data::QBESET_.next())
            sets.push_back(StoredSet{qs.NO, qs.USER, qs.SOURCE.clipped(), qs.SET, qs.DATE,
                                     qs.DESCRIPTION.clipped()});
        return sets;
    }
    static std::vector<qbe::StoredCriterion> storedRows(int32_t setNo)
    {
        qbe::CriteriaFiles files;
        return qbe::CriteriaSetStore::readRows(setNo);
    }
    static qint64 allRows()
    {
        qbe::CriteriaFiles files;
        // Counts rows of every set, so rows left behind by a deleted set show up too.
        return data::QBECRIT_.records();
    }
    static void putSet(int32_t no, int32_t user, const QString &source, int32_t set,
                       int32_t date = 0, const QString &description = {})
    {
        qbe::CriteriaFiles files;
        auto &qs = data::QBESET_.rec();
        qs.clear();
        qs.NO = no;
        qs.USER = user;
        qs.SOURCE = source;
        qs.SET = set;
        // A date of 0 stands for today, so this helper cannot store a set without a date.
        qs.DATE = date ? date : rt::today();
        qs.DESCRIPTION = description;
        ASSERT_TRUE(data::QBESET_.add()) << files::error().toStdString();
    }
    static void putRows(int32_t setNo, const std::vector<qbe::StoredCriterion> &rows)
    {
        qbe::CriteriaFiles files;
        for (const auto &r : rows)
            ASSERT_TRUE(qbe::CriteriaSetStore::addRow(setNo, r)) << files::error().toStdString();
    }
    // Another window of the program holds both files in a transaction.
    void lockFiles()
    {
        {
            qbe::CriteriaFiles files;
        } // both exist
        m_other = std::make_unique<rt::Context>();
        // Current only within this function: afterwards the test's own context is current again
        // while the transaction stays open in the other one.
        rt::ContextScope scope(*m_other);
        data::QBECRIT_.open();
        data::QBESET_.open();
        m_lock.emplace(std::initializer_list<files::DataFile *>{&data::QBECRIT_, &data::QBESET_},
                       1);
        ASSERT_TRUE(m_lock->active());
    }
    void unlock()
    {
        // Does nothing without a lock, so TearDown may call it even after a test has unlocked.
        if (!m_other)
            return;
        rt::ContextScope scope(*m_other);
        // The transaction ends before the files it covers are closed.
        m_lock.reset();
        data::QBECRIT_.close();
        data::QBESET_.close();
        m_other.reset();
    }
    // The consumer form's engine with a criterion or two.
    static void consumerCriteria(qbe::QBEClass &q)
    {
        consumerQbe(q);
        q.findField("HISTORIC", "NomeHistorico");
        q.addCriterion(qbe::BeginsWith, "SIL", QString());
        // Three criteria are added in all, and saving them stores three rows, this one included;
        // loading passes over such a row.
        q.addCriterion(qbe::IgnoreField, QString(), QString());
        q.findField("HISTORIC", "GrupoHistorico");
        q.addCriterion(qbe::InsideRange, "3", "7");
    }
    // The text of the message box shown now, answered with `answer`.
    QString answerMessage(int answer)
    {
        win::MessageBox *box = h.messageBox();
        // The text returned here makes a missing box show up in the comparison as a readable
        // difference.
        if (!box)
            return QStringLiteral("(no message)");
        // The text is copied before answering, since the box may be gone afterwards.
        const QString text = box->message().caption + QStringLiteral(" / ") + box->message().text;
        h.answer(answer);
        return text;
    }

    qbe::StandardCriteriaWindows &windows = qbe::StandardCriteriaWindows::instance();
    WindowHarness h;

private:
    QString m_previous;
    std::unique_ptr<rt::Context> m_other;
    std::optional<files::Transaction> m_lock;
};
