/*
 * Turns the outcome of a password change into the Portuguese text shown to the user, adding the
 * store's own reason when saving failed.
 */
#include "platform/seclib/PasswordChange.h"

namespace seclib {

QString passwordChangeText(PasswordChange result, const QString &storeError)
{
    // Handled ahead of the switch because it needs storeError; a StoreFailed without a reason goes
    // on to its case below, which suggests trying again.
    if (result == PasswordChange::StoreFailed && !storeError.isEmpty())
        return QStringLiteral("Não foi possível gravar a nova senha.|") + storeError;
    switch (result) {
    case PasswordChange::Changed:
        return QStringLiteral("Senha alterada.");
    case PasswordChange::NotLoggedIn:
        return QStringLiteral(
            "Nenhum usuário conectado.|Entre no sistema antes de trocar a senha.");
    case PasswordChange::WrongPassword:
        return QStringLiteral("A senha atual não confere.");
    case PasswordChange::Mismatch:
        return QStringLiteral("A nova senha e a senha redigitada não são iguais.");
    case PasswordChange::Empty:
        return QStringLiteral("Digite a nova senha.");
    case PasswordChange::TooLong:
        return QStringLiteral("A nova senha pode ter no máximo 12 caracteres.");
    case PasswordChange::SameAsOld:
        return QStringLiteral("A nova senha deve ser diferente da senha atual.");
    case PasswordChange::StoreFailed:
        return QStringLiteral("Não foi possível gravar a nova senha.|Tente novamente.");
    }
    // Reached only by a value outside the enumerators, which gives an empty text.
    return {};
}

} // namespace seclib
