#include "shell/profile/CompanyProfile.h"

#include "shell/ShellGlobals.h"

#include "data/FileUse.h"
#include "data/files/USUARIO.h"

#include <QByteArray>

namespace shell {

namespace {

using data::USUARIO;

// The file in use on this context while the reading lasts; a caller that has it
// open already keeps its instance as it was.
class ProfileUse
{
public:
    ProfileUse() { data::FileUse::take(USUARIO); }
    ~ProfileUse() { data::FileUse::release(USUARIO); }
    ProfileUse(const ProfileUse &) = delete;
    ProfileUse &operator=(const ProfileUse &) = delete;
};

// The read that runs off the end leaves the buffer with the last record read.
bool readToEnd()
{
    auto &usu = USUARIO.rec();
    USUARIO.setRecordOrder();
    QByteArray last;
    while (USUARIO.next())
        last = usu.image();
    if (last.isEmpty())
        return false;
    usu.setImage(last);
    return true;
}

} // namespace

bool CompanyProfile::readLast()
{
    ProfileUse use;
    return readToEnd();
}

bool CompanyProfile::readForReports()
{
    ProfileUse use;
    USUARIO.setRecordOrder();
    if (USUARIO.getPosition(1))
        return true;
    return readToEnd();
}

void CompanyProfile::toReportHeader()
{
    if (readForReports())
        ShellGlobals::reportHeaderName = headerName();
}

QString CompanyProfile::headerName()
{
    return USUARIO.rec().USUARIOEMPRESA.clipped().left(40);
}

long long CompanyProfile::records()
{
    ProfileUse use;
    return USUARIO.records();
}

} // namespace shell
