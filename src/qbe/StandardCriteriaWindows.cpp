/*
 * Opens the criteria dialogs as coroutines and moves criteria between a QBEClass and the stored
 * sets. The simple questions open a window, await its closing and return its result. Saving and
 * loading first open the criteria files; where a set has to be picked or found they go through
 * chooseCriteriaSet, which leaves its record in the QBESET_ buffer, and then write or read the
 * rows. They share the context's solicitacao and resposta with the windows, and put the QBEClass
 * back on its earlier field once the rows are done.
 */
#include "qbe/StandardCriteriaWindows.h"

#include "data/files/QBESET_.h"
#include "platform/rt/Context.h"
#include "platform/win/Message.h"
#include "qbe/ActionWindow.h"
#include "qbe/CriteriaFiles.h"
#include "qbe/CriteriaMessages.h"
#include "qbe/CriteriaSetStore.h"
#include "qbe/CriteriaSetWindow.h"
#include "qbe/MatchTypeWindow.h"
#include "qbe/QBEClass.h"
#include "qbe/QbeBusyWindow.h"
#include "qbe/TagSetStore.h"
#include "qbe/ValueWindow.h"

namespace qbe {

StandardCriteriaWindows &StandardCriteriaWindows::instance()
{
    static StandardCriteriaWindows windows;
    return windows;
}

QCoro::Task<int> StandardCriteriaWindows::askAction(QBEClass &qbe, bool ask, bool tagsPresent)
{
    // Answers 1 at once, without a window, when the caller does not want to ask.
    if (!ask)
        co_return 1;
    ActionWindow window(qbe.supportEdit, tagsPresent);
    window.open();
    co_await window.closed();
    co_return window.result();
}

QCoro::Task<int> StandardCriteriaWindows::askMatchType(QBEClass &qbe)
{
    MatchTypeWindow window(qbe, *this);
    window.open();
    co_await window.closed();
    co_return window.result();
}

QCoro::Task<bool> StandardCriteriaWindows::askValue(QBEClass &qbe)
{
    ValueWindow window(qbe);
    window.open();
    co_await window.closed();
    co_return window.confirmed();
}

QCoro::Task<int> StandardCriteriaWindows::chooseCriteriaSet(QString source, SetMode mode)
{
    rt::Context &context = rt::Context::current();
    const int user = TagSetStore::instance().userNumber();
    // Stays 2 when the files do not open or the last search's set cannot be found, so a failure
    // reads as "none chosen".
    int answer = 2;
    {
        // The block destroys the files object and the set window before the answer goes into the
        // context, so nothing that runs as they go can overwrite it.
        CriteriaFiles files;
        const bool open = co_await CriteriaMessages::opened(files, CriteriaMessages::notRead());
        if (open && mode == SetMode::LastSearch) {
            const CriteriaStoreResult found = CriteriaSetStore::findLastSearchSet(user, source);
            if (found.ok())
                answer = 1;
            else
                co_await CriteriaMessages::showFailure(found, CriteriaMessages::notSaved());
        } else if (open) {
            const auto windowMode =
                mode == SetMode::Save ? CriteriaSetWindow::SaveMode : CriteriaSetWindow::LoadMode;
            CriteriaSetWindow window(source, user, windowMode);
            window.open();
            co_await window.closed();
            answer = window.answer();
        }
    }
    context.resposta = answer;
    context.solicitacao = 0;
    co_return answer;
}

QCoro::Task<bool> StandardCriteriaWindows::saveCriteria(QBEClass &qbe, bool prompt)
{
    const int keepField = qbe.fieldIndex();
    // Lives to the end of the function, around the set window as well as the writing.
    CriteriaFiles files;
    if (!co_await CriteriaMessages::opened(files, CriteriaMessages::notSaved()))
        co_return false;
    CriteriaSetStore::WriteRequest request;
    request.user = TagSetStore::instance().userNumber();
    if (prompt) {
        // Tested before the set window opens, so nobody picks a set with nothing to put in it.
        if (!qbe.hasCriteria()) {
            co_await win::message(
                QStringLiteral("Você deve informar algum critério antes que possa salvar."),
                QStringLiteral("Não há nada a Gravar!"), win::Icon::Information);
            co_return false;
        }
        // Holds only for the choice: chooseCriteriaSet puts it back to 0 before returning.
        rt::Context::current().solicitacao = 4;
        const int chosen = co_await chooseCriteriaSet(qbe.source(), SetMode::Save);
        if (chosen != 1)
            co_return false;
        // Copied out of the buffer at once, since later file access may put another record there.
        request.setNo = data::QBESET_.rec().NO;
        // Only a set that already has rows raises the question; for an empty one `replace` keeps
        // its default.
        if (CriteriaSetStore::hasRows(request.setNo)) {
            const int answer = co_await win::message(
                QStringLiteral("Deseja descartar o critério que você já gravou?"),
                QStringLiteral("Regravrar?"), win::Icon::Question,
                win::Button::Yes | win::Button::No | win::Button::Cancel);
            // Cancel, or any answer but Yes and No, ends the save with nothing written.
            if (answer != win::Button::Yes && answer != win::Button::No)
                co_return false;
            // No keeps the rows there and adds these after them.
            request.replace = answer == win::Button::Yes;
        }
    } else {
        // No set number is given here: the request is marked as the last search instead.
        request.lastSearch = true;
    }
    // Declared outside the block so that the busy window is gone before a failure message appears.
    CriteriaStoreResult written;
    {
        QbeBusyWindow busy(QStringLiteral("Gravando"));
        written = CriteriaSetStore::writeCriteria(request, qbe);
    }
    qbe.setFieldIndex(keepField);
    if (!written.ok()) {
        co_await CriteriaMessages::showFailure(written, CriteriaMessages::notSaved());
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> StandardCriteriaWindows::loadCriteria(QBEClass &qbe, bool prompt)
{
    // Adding rows moves the current field: findField selects the row's field and addCriterion,
    // which is given none, adds to it. The index is put back after the loop.
    const int keepField = qbe.fieldIndex();
    CriteriaFiles files;
    if (!co_await CriteriaMessages::opened(files, CriteriaMessages::notRead()))
        co_return false;
    int32_t setNo = 0;
    if (prompt) {
        rt::Context::current().solicitacao = 4;
        const int chosen = co_await chooseCriteriaSet(qbe.source(), SetMode::Load);
        if (chosen != 1)
            co_return false;
        setNo = data::QBESET_.rec().NO;
        // Yes replaces the criteria already entered, No adds the set's rows to them, and anything
        // else leaves them as they are and loads nothing.
        if (qbe.hasCriteria()) {
            const int answer = co_await win::message(
                QStringLiteral("Deseja descartar o critério que você já informou?"),
                QStringLiteral("Descarta critério existente?"), win::Icon::Question,
                win::Button::Yes | win::Button::No | win::Button::Cancel);
            if (answer != win::Button::Yes && answer != win::Button::No)
                co_return false;
            if (answer == win::Button::Yes)
                qbe.clearAllCriteria();
        }
    } else {
        const int chosen = co_await chooseCriteriaSet(qbe.source(), SetMode::LastSearch);
        if (chosen != 1)
            co_return false;
        setNo = data::QBESET_.rec().NO;
        // Cleared before the question, so answering No leaves the form with no criteria rather
        // than with its former ones.
        qbe.clearAllCriteria();
        // A last search without rows raises no question: the loop below then adds nothing and the
        // answer is still true.
        if (CriteriaSetStore::hasRows(setNo)) {
            const int answer = co_await win::message(
                QStringLiteral("Deseja recuperar o critério de pesquisa da sua última procura?"),
                QStringLiteral("Recuperar critério anterior"), win::Icon::Question,
                win::Button::Yes | win::Button::No);
            if (answer != win::Button::Yes)
                co_return false;
        }
    }
    {
        // Shown only while the rows are read and added; it closes with the block.
        QbeBusyWindow busy(QStringLiteral("Carregando"));
        // Rows of fields this form does not register are passed over.
        for (const StoredCriterion &row : CriteriaSetStore::readRows(setNo))
            if (qbe.findField(row.file, row.field))
                qbe.addCriterion(row.type, row.value, row.limit);
        qbe.dropAllIgnored();
    }
    qbe.setFieldIndex(keepField);
    co_return true;
}

} // namespace qbe
