#pragma once

#include "platform/files/DataFile.h"

namespace data {

// Puts a trigger on every declared data file that has one (all but the popup-help
// tables and the saved search criteria): the audited master files get an
// AuditedFileTrigger, the others a FileTrigger. Each context then gets its own trigger
// objects. Called once at start-up, before any file is used.
void installFileTriggers();
void removeFileTriggers(); // for tests: the files go back to no trigger

bool hasFileTrigger(const files::DataFile &file);
bool isAuditedFile(const files::DataFile &file);

} // namespace data
