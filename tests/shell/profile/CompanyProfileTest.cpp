/*
 * Checks which USUARIO record supplies the company name for reports and which one readLast()
 * takes. Records are added and deleted through contexts of their own, while CompanyProfile is
 * called from the report context. The file and the global reportHeaderName carry over from step to
 * step, so the order of the steps matters.
 */
#include "ProfileFixture.h"

#include "shell/ShellGlobals.h"
#include "shell/profile/CompanyProfile.h"

#include "data/files/USUARIO.h"
#include "platform/rt/Context.h"

namespace {

using shell::CompanyProfile;
using shell::ShellGlobals;

class CompanyProfileTest : public ProfileFixture
{
protected:
    void TearDown() override
    {
        ProfileFixture::TearDown();
        ShellGlobals::reportHeaderName.clear();
    }
    static void add(const char *company)
    {
        addProfile([company](data::UsuarioRecord &u) { u.USUARIOEMPRESA = company; });
    }
    static void removeFirst()
    {
        rt::Context writer;
        rt::ContextScope scope(writer);
        ASSERT_TRUE(data::USUARIO.open());
        ASSERT_TRUE(data::USUARIO.getPosition(1));
        ASSERT_TRUE(data::USUARIO.deleteRecord());
        data::USUARIO.close();
    }
};

TEST_F(CompanyProfileTest, ReportsTakeTheFirstRecordOrTheLastWhenItIsGone)
{
    const QString longName = u"Indústria de Trevos do Vale Verde Limitada e Filiais"_qs;
    rt::Context report;
    rt::ContextScope scope(report);

    ShellGlobals::reportHeaderName = u"COMO O QUADRO DEIXOU"_qs;
    CompanyProfile::toReportHeader(); // an empty file leaves the name as it was
    EXPECT_EQ(ShellGlobals::reportHeaderName, u"COMO O QUADRO DEIXOU"_qs);
    EXPECT_EQ(CompanyProfile::records(), 0);
    EXPECT_FALSE(CompanyProfile::readLast());

    add(longName.toUtf8().constData());
    add("SEGUNDA");
    CompanyProfile::toReportHeader();
    // The name has 52 characters and the header keeps the first 40, which end in "Limita".
    EXPECT_EQ(ShellGlobals::reportHeaderName, longName.left(40));
    ASSERT_TRUE(CompanyProfile::readLast()); // the frame and the exits take the last
    EXPECT_EQ(data::USUARIO.rec().USUARIOEMPRESA.clipped(), u"SEGUNDA"_qs);

    removeFirst();
    add("TERCEIRA");
    CompanyProfile::toReportHeader();
    // SEGUNDA is now the earliest record left, but with position 1 deleted the header takes the
    // last one.
    EXPECT_EQ(ShellGlobals::reportHeaderName, u"TERCEIRA"_qs);
    EXPECT_EQ(CompanyProfile::records(), 2);
    EXPECT_FALSE(data::USUARIO.isOpen()); // each call released what it took
}

} // namespace
