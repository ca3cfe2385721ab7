/*
 * Shows a user's named criteria sets for one form and lets the user choose, add, rename or delete
 * one. fill() loads m_rows and builds the list in the same order, so a list index is also an index
 * into m_rows; code that changes one must change the other. Choosing stores the set's number and
 * the answer and then closes the window. The actions that wait for another window are coroutines,
 * and they copy the set's number before waiting. Set data passes through the shared QBESET_
 * buffer, so the order of reads matters.
 */
#include "qbe/CriteriaSetWindow.h"

#include "data/files/QBESET_.h"
#include "platform/rt/DayDate.h"
#include "platform/win/Message.h"
#include "qbe/CriteriaFiles.h"
#include "qbe/CriteriaMessages.h"
#include "qbe/QbeUnits.h"
#include "qbe/SetDescriptionWindow.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace qbe {

namespace {

// Waits for the description window; empty when it was cancelled.
QCoro::Task<std::optional<QString>> askSetDescription(QString description)
{
    // The window lives in the coroutine's frame, so it outlasts the wait and its text can still be
    // read after it closes.
    SetDescriptionWindow window(description);
    window.open();
    co_await window.closed();
    if (!window.accepted())
        co_return std::nullopt;
    co_return window.description();
}

} // namespace

CriteriaSetWindow::CriteriaSetWindow(const QString &source, int user, Mode mode)
    : m_source(source), m_user(user), m_mode(mode)
{
    setObjectName(QStringLiteral("QbeCriteriaSets"));
    setWindowTitle(QStringLiteral("Selecione Conjunto de Critérios para Pesquisa"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("?SetList"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Último Gravado"), QStringLiteral("Descrição")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Keeps the default role with m_select when the focus moves to another button.
        b->setAutoDefault(false);
        return b;
    };
    m_select =
        button("?Select", mode == SaveMode ? QStringLiteral("&Grava") : QStringLiteral("&Carrega"));
    m_cancel = button("?Close", QStringLiteral("Cancela"));
    m_insert = button("?Insert", QStringLiteral("&Inclui"));
    m_change = button("?Change", QStringLiteral("&Altera"));
    m_delete = button("?Delete", QStringLiteral("&Exclui"));
    m_select->setDefault(true);
    m_insert->setEnabled(mode == SaveMode);
    on(m_select, &QPushButton::clicked, [this]() { choose(); });
    // A double click does not pass through the button, so the button's state is checked here.
    on(m_list, &QTreeWidget::itemDoubleClicked, [this]() {
        if (m_select->isEnabled())
            choose();
    });
    on(m_cancel, &QPushButton::clicked, [this]() { close(); });
    on(m_insert, &QPushButton::clicked, [this]() { return insert(); });
    on(m_change, &QPushButton::clicked, [this]() { return change(); });
    on(m_delete, &QPushButton::clicked, [this]() { return remove(); });

    const QbeUnits u(*this);
    m_list->setGeometry(u.rect(6, 6, 240, 120));
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    const std::pair<QPushButton *, int> buttons[] = {
        {m_select, 6}, {m_cancel, 22}, {m_insert, 48}, {m_change, 64}, {m_delete, 80}};
    for (const auto &[b, y] : buttons)
        b->setGeometry(u.rect(252, y, 50, 14));
    setFixedSize(u.across(308), u.down(132));
    centreOnScreen(*this);

    // Set numbers start at 1, so 0 matches no row and the first one is highlighted.
    fill(0);
    if (m_rows.empty())
        m_insert->setFocus();
    else
        m_list->setFocus();
}

void CriteriaSetWindow::fill(int32_t selectNo)
{
    m_rows = CriteriaSetStore::listSets(m_user, m_source);
    // Clearing and refilling would otherwise send out selection signals for a half-built list.
    const QSignalBlocker block(m_list);
    m_list->clear();
    // Stays at the first row when selectNo is not in the list.
    int select = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const CriteriaSetRow &row = m_rows[i];
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, rt::toQDate(row.date).toString(QStringLiteral("dd/MM/yyyy")));
        item->setText(1, row.description);
        if (row.no == selectNo)
            select = int(i);
    }
    if (!m_rows.empty())
        m_list->setCurrentItem(m_list->topLevelItem(select));
    enableButtons();
}

void CriteriaSetWindow::enableButtons()
{
    const bool rows = !m_rows.empty();
    m_select->setEnabled(rows);
    m_change->setEnabled(rows);
    m_delete->setEnabled(rows);
}

// Gives -1 when there is no current item or its index lies outside m_rows, so callers can index
// after one test.
int CriteriaSetWindow::highlighted() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    const int row = item ? m_list->indexOfTopLevelItem(item) : -1;
    return row >= 0 && size_t(row) < m_rows.size() ? row : -1;
}

void CriteriaSetWindow::choose()
{
    const int row = highlighted();
    if (row >= 0)
        choose(m_rows[size_t(row)].no);
}

void CriteriaSetWindow::choose(int32_t setNo)
{
    // The read also leaves the chosen record in the QBESET_ buffer. If it fails, the window stays
    // open without an answer.
    if (!CriteriaSetStore::readSet(setNo))
        return; // deleted meanwhile by another station
    m_chosen = setNo;
    m_answer = 1;
    close();
}

// Asks for a description, adds a set under it and, when saving, chooses the new set at once, which
// closes the window. Cancelling the description adds nothing.
QCoro::Task<> CriteriaSetWindow::insert()
{
    data::QBESET_.rec().clear();
    const std::optional<QString> description = co_await askSetDescription(QString());
    if (!description)
        co_return;
    const CriteriaStoreResult added =
        CriteriaSetStore::addCriteriaSet(m_user, m_source, false, *description);
    if (!added.ok()) {
        co_await CriteriaMessages::showFailure(added, CriteriaMessages::notSaved());
        co_return;
    }
    // Taken before fill(), which reads the whole list through the same buffer and would leave
    // another set's number there.
    const int32_t setNo = data::QBESET_.rec().NO;
    fill(setNo);
    if (m_mode == SaveMode)
        choose(setNo);
}

QCoro::Task<> CriteriaSetWindow::change()
{
    const int row = highlighted();
    // Reads the record again, so that the editor starts from the description in the file, not from
    // the one in the list. Nothing happens if the set is gone.
    if (row < 0 || !CriteriaSetStore::readSet(m_rows[size_t(row)].no))
        co_return;
    // Copied before the wait, so that the description goes to the set picked at the start.
    const int32_t setNo = m_rows[size_t(row)].no;
    const QString before = data::QBESET_.rec().DESCRIPTION.clipped();
    const std::optional<QString> description = co_await askSetDescription(before);
    if (!description)
        co_return;
    const CriteriaStoreResult put = CriteriaSetStore::putDescription(setNo, *description);
    if (!put.ok())
        co_await CriteriaMessages::showFailure(put, CriteriaMessages::notSaved());
}

QCoro::Task<> CriteriaSetWindow::remove()
{
    const int row = highlighted();
    if (row < 0)
        co_return;
    const int32_t setNo = m_rows[size_t(row)].no;
    CriteriaSetStore::readSet(setNo);
    // Cancel is the default button, so a hasty Enter deletes nothing.
    const int answer = co_await win::message(
        QStringLiteral("Você selecionou para excluir o registro iluminado.||Pressione OK "
                       "p/confirmar a exclusão do registro."),
        QStringLiteral("Confirma Exclusão"), win::Icon::Question,
        win::Button::Ok | win::Button::Cancel, win::Button::Cancel);
    if (answer != win::Button::Ok)
        co_return;
    // Declared outside the block because the result is needed after it. The block ends the use of
    // the files before a failure message waits for the user.
    CriteriaStoreResult deleted;
    {
        CriteriaFiles files; // a scope of its own, as every delete has
        deleted = CriteriaSetStore::deleteSet(setNo);
    }
    if (!deleted.ok()) {
        co_await CriteriaMessages::showFailure(deleted, CriteriaMessages::notDeleted());
        co_return;
    }
    // Only a committed delete takes the row away.
    m_rows.erase(m_rows.begin() + row);
    // The same index leaves both m_rows and the list, so the two still match. takeTopLevelItem()
    // hands over ownership, hence the delete.
    delete m_list->takeTopLevelItem(row);
    // Removing the last row must also turn off the buttons that need one.
    enableButtons();
}

} // namespace qbe
