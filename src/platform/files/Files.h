#pragma once

// Everything a data-file declaration or a procedure needs from the engine.
#include "platform/files/DataFile.h"
#include "platform/files/DecimalField.h"
#include "platform/files/FileErrors.h"
#include "platform/files/FileHooks.h"
#include "platform/files/GroupField.h"
#include "platform/files/IntegerField.h"
#include "platform/files/Key.h"
#include "platform/files/MemoField.h"
#include "platform/files/StringField.h"
#include "platform/files/Transaction.h"
