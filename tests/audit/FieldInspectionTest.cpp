/*
 * Runs the field-inspection window against an audit trail made by actual record writes, so the
 * rows it lists are the ones the file trigger left behind. department() writes the history, open()
 * starts the window as a coroutine and hands back its list, and the tests then click, read cells
 * and wait for answer to leave -1. Closing a window stores its column layout in the ini folder,
 * which SetUp points at the fixture's own folder. FieldHistory and RecordIdOf are also called
 * directly, without a window.
 */
#include "AuditTrailFixture.h"
#include "WindowHarness.h"

#include "audit/AuditFieldInspection.h"
#include "audit/FieldHistory.h"

#include "data/files/Audit.h"
#include "data/files/AuditRec.h"
#include "data/files/CLIENTES.h"
#include "data/files/FORNECE.h"
#include "platform/rt/Ini.h"
#include "platform/win/Message.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

using namespace data;

class FieldInspectionTest : public AuditTrailFixture
{
protected:
    void SetUp() override
    {
        AuditTrailFixture::SetUp();
        rt::IniLocations::setUserFolder(folder());
        rt::IniLocations::setWorkingFolder(folder());
    }
    void TearDown() override
    {
        // Windows are closed first, because closing one writes its column layout and the ini
        // locations must still point at the test folder then.
        EXPECT_TRUE(harness.closeAll());
        rt::IniLocations::setUserFolder(QString());
        rt::IniLocations::setWorkingFolder(QString());
        AuditTrailFixture::TearDown();
    }

    // A department written through its trigger: added, then each change in turn.
    void department(quint32 code, const std::vector<std::pair<QString, QString>> &names)
    {
        // A failed ASSERT returns from the lambda only, so the remaining writes are dropped while
        // the calling test goes on to its own checks.
        elsewhere({&CLIENTES, &Audit}, [&] {
            auto &cli = CLIENTES.rec();
            bool first = true;
            for (const auto &[name, city] : names) {
                if (first) {
                    cli.clear();
                    cli.CODIGOCLIENTE = code;
                } else {
                    // The record is read back by its code before anything is set, so put() changes
                    // the stored row and the fields not named here keep their values.
                    cli.CODIGOCLIENTE = code;
                    ASSERT_TRUE(CLIENTES.get(cli.CHAVE_01));
                }
                cli.NOMECLIENTE = name;
                cli.CIDADER = city;
                ASSERT_TRUE(first ? CLIENTES.add() : CLIENTES.put())
                    << files::error().toStdString();
                first = false;
            }
        });
    }
    QTableWidget *open(quint32 code, const char *field, const QString &picture)
    {
        // -1 means the window has not returned yet. Without the reset, a second open() in one test
        // would find the previous answer and its wait would end at once.
        answer = -1;
        // The key is a blank followed by the code padded to six digits, so 12 becomes " 000012".
        const QString key = QStringLiteral(" %1").arg(code, 6, 10, QLatin1Char('0'));
        const int index = CLIENTES.fieldIndex(QString::fromLatin1(field));
        // The values are captured by copy because the coroutine is still waiting on the window
        // after open() has returned and its locals are gone.
        harness.start([this, key, index, picture]() -> QCoro::Task<> {
            co_await audit::BrowseAUDITField(picture, QStringLiteral("CLIENTES"), key,
                                             CLIENTES.fieldName(index), &CLIENTES, index);
            answer = rt::Context::current().resposta;
        });
        return harness.find<QTableWidget>(QStringLiteral("?List1"));
    }
    // Gives the shown texts of column c from top to bottom. Each cell needs an item, since item()
    // returns null for a cell that has none.
    static QStringList column(QTableWidget *list, int c)
    {
        QStringList texts;
        for (int r = 0; r < list->rowCount(); ++r)
            texts << list->item(r, c)->text();
        return texts;
    }

    WindowHarness harness;
    int answer = -1;
};

TEST_F(FieldInspectionTest, DepartmentRenamedTwiceListsItsThreeNames)
{
    department(12, {{"COMPRAS", "SANTOS"},
                    {"COMPRAS", "CAMPINAS"}, // the name unchanged: no row
                    {"SUPRIMENTOS", "CAMPINAS"},
                    {"ALMOXARIFADO", "CAMPINAS"}});
    // A second department in the same trail shows that the list is filtered by key: neither of its
    // names may appear for 12.
    department(13, {{"OUTRO", "SANTOS"}, {"OUTRO 2", "SANTOS"}});
    QTableWidget *list = open(12, "NOMECLIENTE", QStringLiteral("@s50"));
    ASSERT_TRUE(list);
    EXPECT_EQ(column(list, 2), (QStringList{"COMPRAS", "SUPRIMENTOS", "ALMOXARIFADO"}));
    EXPECT_EQ(column(list, 1), (QStringList{"IN", "AL", "AL"}));
    EXPECT_EQ(column(list, 7), (QStringList{"CadastraOutro", "CadastraOutro", "CadastraOutro"}));
    EXPECT_EQ(list->window()->windowTitle(), QStringLiteral("Tela de Inspeção de Campos"));
    EXPECT_EQ(harness.find<QLineEdit>(QStringLiteral("?LOC:RecordID"))->text(),
              QStringLiteral("12"));
    EXPECT_EQ(harness.find<QLineEdit>(QStringLiteral("?LOC:FileName"))->text(),
              QStringLiteral("CLIENTES"));
    EXPECT_EQ(harness.find<QLineEdit>(QStringLiteral("?LOC:FieldName"))->text(),
              QStringLiteral("CLI:NOMECLIENTE"));
    // "Recuperar" starts nothing; the close box answers as "Saída" does.
    ASSERT_TRUE(harness.click(QStringLiteral("?RecButton")));
    ASSERT_TRUE(harness.delivered());
    EXPECT_TRUE(harness.find<QTableWidget>(QStringLiteral("?List1"), 0));
    list->window()->close();
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 2);
    // Four writes for department 12 and two for 13 make six entries.
    EXPECT_EQ(countOf(Audit), 6); // nothing written
}

// "Recuperar" on a row: one question, then that one field takes the row's value; the
// other fields changed since stay, and the restore lands in the trail and its history.
TEST_F(FieldInspectionTest, RecoverWritesTheRowsValueIntoThatFieldOnly)
{
    department(12,
               {{"COMPRAS", "SANTOS"}, {"SUPRIMENTOS", "SANTOS"}, {"ALMOXARIFADO", "CAMPINAS"}});
    // Reads the record from the file again on each call, so the checks see what was stored and not
    // what the window shows.
    auto stored = [this] {
        QStringList fields;
        elsewhere({&CLIENTES}, [&] {
            CLIENTES.rec().CODIGOCLIENTE = 12;
            ASSERT_TRUE(CLIENTES.get(CLIENTES.rec().CHAVE_01));
            fields << CLIENTES.rec().NOMECLIENTE.clipped() << CLIENTES.rec().CIDADER.clipped();
        });
        return fields;
    };
    // The refusal comes first because it must leave data and trail untouched: the second round
    // relies on finding the same three rows.
    for (const int reply : {int(win::Button::No), int(win::Button::Yes)}) {
        QTableWidget *list = open(12, "NOMECLIENTE", QStringLiteral("@s50"));
        ASSERT_TRUE(list);
        ASSERT_EQ(list->rowCount(), 3);
        list->selectRow(0);
        // The messages are emptied and the reply is set before the click, so captions() covers
        // this round only and the question finds its answer ready.
        recorder.messages.clear();
        recorder.answers["Recuperar"] = reply;
        ASSERT_TRUE(harness.click(QStringLiteral("?RecButton")));
        if (reply == win::Button::No) {
            ASSERT_TRUE(harness.waitFor([&] { return !recorder.messages.isEmpty(); }));
            ASSERT_TRUE(harness.delivered());
            EXPECT_EQ(captions(), QStringList{"Recuperar"});
            EXPECT_TRUE(recorder.messages[0].text.contains(u"\"COMPRAS\""));
            EXPECT_EQ(stored(), (QStringList{"ALMOXARIFADO", "CAMPINAS"}));
            EXPECT_EQ(countOf(AuditRec), 0);
            harness.click(QStringLiteral("?Close"));
            // The first window must have returned before the next open() sets answer back to -1.
            ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
            continue;
        }
        // The recovery is itself logged as a change, so the open list grows from three rows to
        // four and the new "AL" row carries the recovered name.
        ASSERT_TRUE(harness.waitFor([&] { return list->rowCount() == 4; }));
        EXPECT_EQ(captions(), (QStringList{"Recuperar", "Mensagem..."}));
        EXPECT_EQ(lastText(), QStringLiteral("Campo recuperado com sucesso..."));
        EXPECT_EQ(list->item(3, 2)->text().trimmed(), QStringLiteral("COMPRAS"));
        EXPECT_EQ(list->item(3, 1)->text(), QStringLiteral("AL"));
    }
    // The name is back to its first value, while the city keeps the CAMPINAS written along with
    // the third name.
    EXPECT_EQ(stored(), (QStringList{"COMPRAS", "CAMPINAS"}));
    EXPECT_EQ(countOf(AuditRec), 1);
}

TEST_F(FieldInspectionTest, ValuesAreShownWithThePicturePassed)
{
    department(7, {{"A", "SANTOS"}, {"B", "RIO"}});
    struct PictureCase
    {
        const char *field;
        const char *picture;
        QStringList values;
    };
    // Both cases read the same two writes. "@s3" cuts SANTOS to SAN, and "@n06" pads 7 to 000007.
    const PictureCase cases[] = {
        {"CODIGOCLIENTE", "@n06", {"000007"}}, // the code never changed: one row
        {"CIDADER", "@s3", {"SAN", "RIO"}},
    };
    for (const PictureCase &c : cases) {
        const auto rows = audit::FieldHistory(
            QStringLiteral("CLIENTES"), QStringLiteral(" 000007"), CLIENTES,
            CLIENTES.fieldIndex(QString::fromLatin1(c.field)), QString::fromLatin1(c.picture));
        QStringList values;
        for (const auto &row : rows)
            values << row.value.trimmed();
        EXPECT_EQ(values, c.values) << c.field;
    }
}

// The id is the number at the front of the key: blanks before it are skipped and reading stops at
// the first other character, so " 001 PARAFUSO" gives 1. An empty key gives 0, and the largest
// unsigned 32-bit code needs the 64-bit result to stay positive.
TEST_F(FieldInspectionTest, RecordIdIsTheKeyReadAsANumber)
{
    struct IdCase
    {
        const char *key;
        qint64 id;
    };
    const IdCase cases[] = {
        {" 000012", 12}, {" 001 PARAFUSO", 1}, // a product's key: its stock room
        {"", 0},         {" 000000", 0},       {" 4294967295", 4294967295LL},
    };
    for (const IdCase &c : cases)
        EXPECT_EQ(audit::RecordIdOf(QString::fromLatin1(c.key)), c.id) << c.key;
}

TEST_F(FieldInspectionTest, ReopeningRestoresTheColumnLayout)
{
    QTableWidget *list = open(3, "NOMECLIENTE", QStringLiteral("@s50"));
    ASSERT_TRUE(list);
    // No department 3 was written, so this also covers a window opened on an empty history.
    EXPECT_EQ(list->rowCount(), 0);
    list->horizontalHeader()->resizeSection(2, 222);
    harness.click(QStringLiteral("?Close"));
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    EXPECT_FALSE(rt::getIni(QStringLiteral("Preferences"),
                            QStringLiteral("ktBrowseFormat5_BrowseAUDITField_List1_Default"),
                            QString(), QStringLiteral("GALVERO.INI"))
                     .isEmpty());
    list = open(3, "NOMECLIENTE", QStringLiteral("@s50"));
    ASSERT_TRUE(list);
    // The width is polled, so a layout applied shortly after the list is first found still counts.
    EXPECT_TRUE(harness.waitFor([&] { return list->horizontalHeader()->sectionSize(2) == 222; }))
        << list->horizontalHeader()->sectionSize(2);
}

} // namespace
