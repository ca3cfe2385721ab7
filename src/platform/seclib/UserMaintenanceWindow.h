#pragma once

#include "platform/seclib/SecurityTypes.h"
#include "platform/win/Window.h"

#include <QList>
#include <vector>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace seclib {

// "Usuários do Sistema": the users, their names and initial passwords, and their
// rights on every declared access name as check boxes of its right names.
class UserMaintenanceWindow : public win::Window
{
    Q_OBJECT

public:
    explicit UserMaintenanceWindow(int32_t handle, QWidget *parent = nullptr);

    void reload();
    // Selects a user by login and an access name, as a click would.
    bool selectUser(const QString &login);
    bool selectAccess(const QString &accessName);
    QCheckBox *rightBox(int bit) const;

    QTableWidget *userList;
    QLineEdit *loginEntry;
    QLineEdit *nameEntry;
    QPushButton *addButton;
    QPushButton *renameButton;
    QPushButton *removeButton;
    QPushButton *resetButton;
    QListWidget *accessList;
    QCheckBox *administratorBox;
    QGroupBox *rightsGroup;
    QPushButton *saveRightsButton;
    QPushButton *closeButton;

private:
    std::optional<StoredUser> selectedUser() const;
    QString selectedAccess() const;
    void showUser();
    void showRights();
    QCoro::Task<> refused();
    QCoro::Task<> add();
    QCoro::Task<> rename();
    QCoro::Task<> remove();
    QCoro::Task<> reset();
    QCoro::Task<> saveRights();

    int32_t m_handle;
    std::vector<StoredUser> m_users;
    std::vector<AccessDeclaration> m_access;
    QGridLayout *m_rightsLayout;
    QList<QCheckBox *> m_rightBoxes; // by bit; nullptr for unnamed bits
};

} // namespace seclib
