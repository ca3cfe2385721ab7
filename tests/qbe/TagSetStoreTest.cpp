#include "qbe/TagSetStore.h"

#include <gtest/gtest.h>
#include <thread>

using qbe::TagSetStore;

namespace {

// Each test uses set numbers of its own: the store is one for the process.
struct TagStep
{
    const char *what; // tag, untag, clear, is, first
    int set;
    const char *file;
    qint64 pointer;
    qint64 expected; // result of tag/is/first
};

const TagStep tagSteps[] = {
    {"first", 0, "FORNECE", 0, 0},
    {"tag", 0, "FORNECE", 5, 0},
    {"tag", 11, "FORNECE", 0, 0},
    {"is", 0, "FORNECE", 5, 0},
    {"is", 11, "FORNECE", 0, 0},
    {"is", 11, "FORNECE", 7, 0}, // a set never used: false, and it now exists empty
    {"first", 11, "FORNECE", 0, 0},
    {"tag", 11, "FORNECE", 7, 1},
    {"tag", 11, "FORNECE", 3, 1},
    {"tag", 11, "FORNECE", 12, 1},
    {"tag", 11, "FORNECE", 7, 0}, // twice: kept once
    {"first", 11, "FORNECE", 0, 3},
    {"untag", 11, "FORNECE", 99, 0},
    {"first", 11, "FORNECE", 0, 3},
    {"untag", 11, "FORNECE", 3, 0},
    {"first", 11, "FORNECE", 0, 7},
    {"is", 11, "fornece", 12, 1}, // labels ignore case
    // Per file: record 5 of the suppliers is not record 5 of the consumers.
    {"tag", 11, "FORNECE", 5, 1},
    {"is", 11, "HISTORIC", 5, 0},
    {"first", 11, "HISTORIC", 0, 0},
    {"untag", 0, "FORNECE", 5, 0},
    {"clear", 0, "FORNECE", 0, 0},
    {"is", 11, "FORNECE", 5, 1},
    {"clear", 11, "HISTORIC", 0, 0},
    {"is", 11, "FORNECE", 5, 1},
    {"clear", 11, "FORNECE", 0, 0},
    {"first", 11, "FORNECE", 0, 0},
    {"is", 11, "FORNECE", 12, 0},
};

TEST(TagSetStoreTest, StepsInOrder)
{
    auto &store = TagSetStore::instance();
    for (const TagStep &s : tagSteps) {
        const QString what = QString::fromLatin1(s.what);
        const QString file = QString::fromLatin1(s.file);
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4")
                         .arg(what)
                         .arg(s.set)
                         .arg(file)
                         .arg(s.pointer)
                         .toStdString());
        if (what == u"tag")
            EXPECT_EQ(store.tag(s.set, file, s.pointer), s.expected != 0);
        else if (what == u"untag")
            store.untag(s.set, file, s.pointer);
        else if (what == u"clear")
            store.clearSet(s.set, file);
        else if (what == u"is")
            EXPECT_EQ(store.isTagged(s.set, file, s.pointer), s.expected != 0);
        else
            EXPECT_EQ(store.firstTag(s.set, file), s.expected);
    }
    EXPECT_EQ(store.userNumber(), 0);
}

TEST(TagSetStoreTest, TwoThreadsTaggingAtOnceKeepTheUnion)
{
    auto &store = TagSetStore::instance();
    const QString file = QStringLiteral("PRODUTO");
    store.clearSet(12, file);
    int firstAdded = 0, secondAdded = 0;
    // Overlapping ranges: each pointer must end up once, whoever tagged it first.
    std::thread first([&] {
        for (qint64 p = 1; p <= 20000; ++p)
            firstAdded += store.tag(12, file, p * 2) ? 1 : 0;
    });
    std::thread second([&] {
        for (qint64 p = 20000; p >= 1; --p)
            secondAdded += store.tag(12, file, p * 3) ? 1 : 0;
    });
    first.join();
    second.join();
    int expected = 0;
    for (qint64 p = 1; p <= 60000; ++p) {
        const bool tagged = (p % 2 == 0 && p <= 40000) || p % 3 == 0;
        expected += tagged ? 1 : 0;
        ASSERT_EQ(store.isTagged(12, file, p), tagged) << p;
    }
    EXPECT_EQ(firstAdded + secondAdded, expected);
    EXPECT_EQ(store.firstTag(12, file), 2);
}

} // namespace
