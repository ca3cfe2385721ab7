/*
 * Puts a file's updates and deletes before its write guard, a null record standing for a delete.
 */
#include "data/triggers/FileTrigger.h"

#include "data/triggers/WriteGuard.h"

namespace data {

bool FileTrigger::beforeUpdate(files::DataFile &file, const files::RecordBase &stored,
                               files::RecordBase &record)
{
    return writeAllowed(file, stored, &record);
}

bool FileTrigger::beforeDelete(files::DataFile &file, const files::RecordBase &stored)
{
    return writeAllowed(file, stored, nullptr);
}

bool FileTrigger::takesPartInWrites() const
{
    // typeid gives the object's real class, so a derived trigger takes part with or without a
    // guard.
    return typeid(*this) != typeid(FileTrigger) || (m_file && hasWriteGuard(*m_file));
}

} // namespace data
