/*
 * Gives each declared file that has a trigger a factory for its hooks, picking files out by
 * address, not by name; removal puts an empty factory on every declared file.
 */
#include "data/triggers/FileTriggers.h"

#include "data/DeclaredFiles.h"
#include "data/files/CLIENTES.h"
#include "data/files/EMPRESAS.h"
#include "data/files/FORNECE.h"
#include "data/files/HelpFile.h"
#include "data/files/PRODUTO.h"
#include "data/files/QBECRIT_.h"
#include "data/files/QBESET_.h"
#include "data/files/QuickHelpFile.h"
#include "data/triggers/AuditedFileTrigger.h"

namespace data {

bool isAuditedFile(const files::DataFile &file)
{
    return &file == &PRODUTO || &file == &FORNECE || &file == &EMPRESAS || &file == &CLIENTES;
}

bool hasFileTrigger(const files::DataFile &file)
{
    return &file != &HelpFile && &file != &QuickHelpFile && &file != &QBECRIT_ && &file != &QBESET_;
}

void installFileTriggers()
{
    for (auto *file : declaredFiles()) {
        if (!hasFileTrigger(*file))
            continue;
        if (isAuditedFile(*file)) {
            // The label is copied into the factory, which then needs no pointer to the file.
            file->setHooks([label = file->label()]() -> std::unique_ptr<files::FileHooks> {
                return std::make_unique<AuditedFileTrigger>(label);
            });
        } else {
            // Captures the pointer, so the file must outlive its factory; guards set after the
            // installation still count.
            file->setHooks([file]() -> std::unique_ptr<files::FileHooks> {
                return std::make_unique<FileTrigger>(*file);
            });
        }
    }
}

void removeFileTriggers()
{
    for (auto *file : declaredFiles())
        file->setHooks({});
}

} // namespace data
