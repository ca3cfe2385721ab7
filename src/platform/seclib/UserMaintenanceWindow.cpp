/*
 * Builds the window for maintaining users and their rights and carries out its buttons through
 * Security. reload() copies the users and access names into m_users and m_access and fills the
 * table and list in the same order, so a row number is also an index into them. Selecting a row
 * leads to showRights(), which rebuilds the check boxes for that user and access name. The button
 * coroutines pass m_handle to Security, show refused() when it declines and normally finish with
 * reload().
 */
#include "platform/seclib/UserMaintenanceWindow.h"

#include "platform/seclib/RightsTemplate.h"
#include "platform/seclib/Security.h"
#include "platform/seclib/SecurityStyle.h"
#include "platform/win/Message.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace seclib {

namespace {

QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// The widgets are children of the window, which deletes them. m_rightsLayout can take rightsGroup
// because that member is declared earlier in the class and is thus already constructed.
UserMaintenanceWindow::UserMaintenanceWindow(int32_t handle, QWidget *parent)
    : win::Window(parent), userList(new QTableWidget(this)), loginEntry(new QLineEdit(this)),
      nameEntry(new QLineEdit(this)), addButton(button(u"&Inclui"_qs, u"?Incluir"_qs, this)),
      renameButton(button(u"&Altera Nome"_qs, u"?AlterarNome"_qs, this)),
      removeButton(button(u"&Exclui"_qs, u"?Excluir"_qs, this)),
      resetButton(button(u"&Reinicia Senha"_qs, u"?ReiniciarSenha"_qs, this)),
      accessList(new QListWidget(this)),
      administratorBox(new QCheckBox(u"Administrador (todos os direitos)"_qs, this)),
      rightsGroup(new QGroupBox(u"Direitos"_qs, this)),
      saveRightsButton(button(u"&Grava Direitos"_qs, u"?GravarDireitos"_qs, this)),
      closeButton(button(u"&Fecha"_qs, u"?Fechar"_qs, this)), m_handle(handle),
      m_rightsLayout(new QGridLayout(rightsGroup))
{
    setObjectName(u"ManutencaoUsuarios"_qs);
    setWindowTitle(u"Usuários do Sistema"_qs);
    userList->setObjectName(u"?ListaUsuarios"_qs);
    userList->setColumnCount(4);
    userList->setHorizontalHeaderLabels(
        {u"Login"_qs, u"Nome"_qs, u"Administrador"_qs, u"Senha inicial"_qs});
    // The table only displays; changes go through the entries and buttons.
    userList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    userList->setSelectionBehavior(QAbstractItemView::SelectRows);
    userList->setSelectionMode(QAbstractItemView::SingleSelection);
    userList->setAlternatingRowColors(true);
    userList->verticalHeader()->hide();
    userList->horizontalHeader()->setStretchLastSection(true);
    loginEntry->setObjectName(u"?Login"_qs);
    // The login doubles as the initial password, so it must not be longer than a password entry
    // accepts.
    loginEntry->setMaxLength(Security::passwordSize);
    nameEntry->setObjectName(u"?Nome"_qs);
    nameEntry->setMaxLength(40);
    accessList->setObjectName(u"?ListaAcessos"_qs);
    administratorBox->setObjectName(u"?Administrador"_qs);
    rightsGroup->setObjectName(u"?Direitos"_qs);

    auto *note = new QLabel(u"A senha inicial de um novo usuário é o seu login; "
                            u"ele deverá trocá-la ao entrar no sistema."_qs,
                            this);
    note->setObjectName(u"Note"_qs);
    note->setWordWrap(true);
    auto *form = new QFormLayout;
    form->addRow(u"Login:"_qs, loginEntry);
    form->addRow(u"Nome:"_qs, nameEntry);
    auto *userButtons = new QHBoxLayout;
    for (QPushButton *b : {addButton, renameButton, removeButton, resetButton})
        userButtons->addWidget(b);
    userButtons->addStretch();
    auto *users = new QVBoxLayout;
    users->addWidget(userList, 1);
    users->addLayout(form);
    users->addLayout(userButtons);
    users->addWidget(note);

    auto *rights = new QVBoxLayout;
    rights->addWidget(new QLabel(u"Rotinas:"_qs, this));
    rights->addWidget(accessList, 1);
    rights->addWidget(administratorBox);
    rights->addWidget(rightsGroup, 2);
    rights->addWidget(saveRightsButton, 0, Qt::AlignRight);

    auto *columns = new QHBoxLayout;
    columns->addLayout(users, 3);
    columns->addLayout(rights, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(titleBand(u"Usuários do Sistema"_qs, this));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 0);
    body->addLayout(columns, 1);
    body->addLayout(bottom);
    layout->addLayout(body, 1);
    applySecurityStyle(this);
    resize(900, 560);

    // The rights shown belong to a user and access name together, so a new user refreshes both the
    // entries and the boxes.
    connect(userList, &QTableWidget::itemSelectionChanged, this, [this] {
        showUser();
        showRights();
    });
    connect(accessList, &QListWidget::currentRowChanged, this, [this] { showRights(); });
    // An administrator has every right, so the single boxes are disabled while this is checked. It
    // also runs when showRights() sets the box from code.
    connect(administratorBox, &QCheckBox::toggled, this,
            [this](bool on) { rightsGroup->setEnabled(!on); });
    on(addButton, &QPushButton::clicked, [this] { return add(); });
    on(renameButton, &QPushButton::clicked, [this] { return rename(); });
    on(removeButton, &QPushButton::clicked, [this] { return remove(); });
    on(resetButton, &QPushButton::clicked, [this] { return reset(); });
    on(saveRightsButton, &QPushButton::clicked, [this] { return saveRights(); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // Comes last because it needs the finished widgets and the connections.
    reload();
}

void UserMaintenanceWindow::reload()
{
    // Remembered by login and name, not by row, since rows can shift. It must happen before
    // m_users and m_access are replaced, because the selection is looked up in them.
    const QString selected = selectedUser() ? selectedUser()->login : QString();
    const QString access = selectedAccess();
    auto &security = Security::instance();
    m_users = security.users(m_handle);
    m_access = security.accessNames();

    // Blocks the table until reload() ends, so no selection change is handled while it is half
    // filled. Reselecting the user below is therefore silent too: showUser() does not run and the
    // entries keep their text.
    const QSignalBlocker blockUsers(userList);
    userList->setRowCount(static_cast<int>(m_users.size()));
    for (int row = 0; row < userList->rowCount(); ++row) {
        const StoredUser &u = m_users[static_cast<size_t>(row)];
        const QString cells[] = {u.login, u.name, u.administrator ? u"Sim"_qs : QString(),
                                 u.initialPassword ? u"Sim"_qs : QString()};
        for (int column = 0; column < 4; ++column)
            userList->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    userList->resizeColumnsToContents();
    {
        // Blocked only while the list is refilled; choosing an access name afterwards does emit
        // its signal.
        const QSignalBlocker blockAccess(accessList);
        accessList->clear();
        for (const auto &a : m_access)
            accessList->addItem(a.accessName);
    }
    if (!selected.isEmpty())
        selectUser(selected);
    if (!access.isEmpty())
        selectAccess(access);
    else if (accessList->count() > 0)
        accessList->setCurrentRow(0);
    // Needed even though choosing an access name may already have refreshed the boxes: an empty
    // list or a vanished name emits nothing.
    showRights();
}

// Compares exactly, including case. Outside reload(), selecting a different row fires the
// selection signal and so updates the entries and boxes.
bool UserMaintenanceWindow::selectUser(const QString &login)
{
    for (int row = 0; row < static_cast<int>(m_users.size()); ++row) {
        if (m_users[static_cast<size_t>(row)].login == login) {
            userList->selectRow(row);
            return true;
        }
    }
    return false;
}

bool UserMaintenanceWindow::selectAccess(const QString &accessName)
{
    // MatchFixedString compares the whole text but ignores case, much as the store does for access
    // names.
    const auto found = accessList->findItems(accessName, Qt::MatchFixedString);
    if (found.isEmpty())
        return false;
    accessList->setCurrentItem(found.first());
    return true;
}

// Null for a bit out of range or without a name. The pointer is good only until the next
// showRights(), which deletes the boxes.
QCheckBox *UserMaintenanceWindow::rightBox(int bit) const
{
    return bit >= 0 && bit < m_rightBoxes.size() ? m_rightBoxes[bit] : nullptr;
}

// Returns a copy, so callers may keep it across a co_await or reload(). The range check covers a
// table that briefly has more rows than m_users.
std::optional<StoredUser> UserMaintenanceWindow::selectedUser() const
{
    const auto rows = userList->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.first().row() >= static_cast<int>(m_users.size()))
        return std::nullopt;
    return m_users[static_cast<size_t>(rows.first().row())];
}

QString UserMaintenanceWindow::selectedAccess() const
{
    // The current row is -1 when nothing is chosen, which gives an empty name.
    const int row = accessList->currentRow();
    return row >= 0 && row < static_cast<int>(m_access.size())
               ? m_access[static_cast<size_t>(row)].accessName
               : QString();
}

void UserMaintenanceWindow::showUser()
{
    const auto user = selectedUser();
    loginEntry->setText(user ? user->login : QString());
    nameEntry->setText(user ? user->name : QString());
}

void UserMaintenanceWindow::showRights()
{
    // Deleted widgets leave the layout by themselves, and deleting the null entries is harmless.
    // The list must be cleared too, or rightBox() would hand out dangling pointers.
    qDeleteAll(m_rightBoxes);
    m_rightBoxes.clear();
    const auto user = selectedUser();
    const QString access = selectedAccess();
    administratorBox->setChecked(user && user->administrator);
    rightsGroup->setTitle(access.isEmpty() ? u"Direitos"_qs : u"Direitos em "_qs + access);
    if (access.isEmpty())
        return;
    // The name was taken from m_access by selectedAccess(), so the search finds it and the
    // iterator can be used without a check.
    const auto it = std::find_if(m_access.begin(), m_access.end(),
                                 [&](const auto &a) { return a.accessName == access; });
    const RightsTemplate rights(it->rightsTemplate);
    // Without a selected user the word is 0, so the boxes appear unchecked and, below, disabled.
    const int32_t word = user ? Security::instance().store()->rights(user->id, access) : 0;
    // One slot for each possible bit, so that m_rightBoxes can be indexed by bit; slots of unnamed
    // bits stay null.
    m_rightBoxes.fill(nullptr, RightsTemplate::bits);
    int shown = 0;
    for (int bit : rights.namedBits()) {
        auto *box = new QCheckBox(bit == 0 ? u"Acesso (abrir)"_qs : rights.name(bit), rightsGroup);
        box->setObjectName(u"?Direito%1"_qs.arg(bit));
        // A word of 5, binary 101, checks the boxes of bits 0 and 2. The unsigned cast keeps the
        // shift plain for a negative word.
        box->setChecked((static_cast<uint32_t>(word) >> bit) & 1u);
        box->setEnabled(user.has_value());
        // Fills two columns by the count of boxes shown, not by bit, so unnamed bits leave no
        // holes: the third box lands in row 1, column 0.
        m_rightsLayout->addWidget(box, shown / 2, shown % 2);
        m_rightBoxes[bit] = box;
        ++shown;
    }
    // Set directly as well, because toggled is not emitted when the administrator box keeps its
    // state.
    rightsGroup->setEnabled(!administratorBox->isChecked());
}

QCoro::Task<> UserMaintenanceWindow::refused()
{
    co_await win::message(Security::instance().lastError(), u"Aviso"_qs, win::Icon::Warning);
}

QCoro::Task<> UserMaintenanceWindow::add()
{
    if (!Security::instance().addUser(m_handle, loginEntry->text(), nameEntry->text())) {
        co_await refused();
        co_return;
    }
    // selectUser() compares exactly, so surrounding blanks would keep the new row from being
    // found.
    const QString login = loginEntry->text().trimmed();
    reload();
    // Done after reload(), when the table's signals are no longer blocked, so the new user's
    // entries and rights are shown.
    selectUser(login);
}

QCoro::Task<> UserMaintenanceWindow::rename()
{
    const auto user = selectedUser();
    if (!user || !Security::instance().renameUser(m_handle, user->id, nameEntry->text())) {
        co_await refused();
        co_return;
    }
    reload();
}

QCoro::Task<> UserMaintenanceWindow::remove()
{
    // This copy stays the user named in the question, even if the selection changes while the
    // message is open.
    const auto user = selectedUser();
    if (!user)
        co_return;
    // No is the default button, so a hasty Enter does not delete.
    const int answer = co_await win::message(u"Excluir o usuário %1?"_qs.arg(user->login),
                                             u"Confirmação"_qs, win::Icon::Question,
                                             win::Button::Yes | win::Button::No, win::Button::No);
    if (answer != win::Button::Yes)
        co_return;
    if (!Security::instance().removeUser(m_handle, user->id)) {
        co_await refused();
        co_return;
    }
    reload();
}

QCoro::Task<> UserMaintenanceWindow::reset()
{
    const auto user = selectedUser();
    if (!user || !Security::instance().resetPassword(m_handle, user->id)) {
        co_await refused();
        co_return;
    }
    co_await win::message(u"A senha de %1 voltou a ser o seu login e deverá ser trocada "
                          u"no próximo acesso."_qs.arg(user->login),
                          u"Aviso"_qs, win::Icon::Information);
    reload();
}

// Saves the administrator flag first, then the rights word. On a refusal it returns without
// reload(), so the boxes keep what was chosen.
QCoro::Task<> UserMaintenanceWindow::saveRights()
{
    const auto user = selectedUser();
    const QString access = selectedAccess();
    if (!user)
        co_return;
    auto &security = Security::instance();
    // Security is called only when the flag really differs from the copy loaded.
    if (administratorBox->isChecked() != user->administrator &&
        !security.setAdministrator(m_handle, user->id, administratorBox->isChecked())) {
        co_await refused();
        co_return;
    }
    // While the administrator box is checked the word is not written, so the stored rights remain
    // and show again once the flag is removed.
    if (!access.isEmpty() && !administratorBox->isChecked()) {
        uint32_t word = 0;
        // Gathers the boxes back into a word, the reverse of showRights(): bits 0 and 2 checked
        // give 1 + 4 = 5. Bits without a box come out as 0.
        for (int bit = 0; bit < m_rightBoxes.size(); ++bit)
            if (m_rightBoxes[bit] && m_rightBoxes[bit]->isChecked())
                word |= 1u << bit;
        if (!security.setRights(m_handle, user->id, access, static_cast<int32_t>(word))) {
            co_await refused();
            co_return;
        }
    }
    reload();
}

} // namespace seclib
