/*
 * Holds one error state per context and gives access to its parts. Setters overwrite the state, so
 * only the latest outcome can be read; takeError() and restoreError() carry it across other
 * operations. The file label has its own setter and outlasts both setError() and clearError(),
 * while the key and storage details are wiped by them.
 */
#include "FileErrors.h"
#include "ErrorSnapshot.h"

#include "platform/rt/Context.h"

namespace files {

namespace {

using ErrorState = ErrorSnapshot;

ErrorState &state()
{
    // The reference belongs to the context current at the time of the call, so it is fetched anew
    // in each function and not kept.
    return rt::Context::current().slot<ErrorState>();
}

} // namespace

int errorCode()
{
    return state().code;
}

QString error()
{
    return state().text;
}

QString fileErrorCode()
{
    return state().fileCode;
}

QString fileError()
{
    return state().fileText;
}

QString errorFile()
{
    return state().file;
}

QString errorKey()
{
    return state().key;
}

QString errorText(int code)
{
    switch (code) {
    case NoError:
        return {};
    case FileNotFound:
        return QStringLiteral("Arquivo não encontrado");
    case PathNotFound:
        return QStringLiteral("Caminho não encontrado");
    case AccessDenied:
        return QStringLiteral("Acesso negado");
    case FileLocked:
        return QStringLiteral("Arquivo travado por outro programa");
    case RecordNotAvailable:
        return QStringLiteral("Registro não disponível");
    case RecordNotFound:
        return QStringLiteral("Registro não encontrado");
    case InvalidDataFile:
        return QStringLiteral("Arquivo de dados inválido");
    case FileNotOpen:
        return QStringLiteral("Arquivo não aberto");
    case InvalidKeyFile:
        return QStringLiteral("Arquivo de chaves inválido");
    case DuplicateKey:
        return QStringLiteral("Cria chave duplicada");
    case RecordLocked:
        return QStringLiteral("Registro já travado");
    case KeysMustBeRebuilt:
        return QStringLiteral("Chaves devem ser reconstruídas");
    case LayoutMismatch:
        return QStringLiteral("Estrutura do arquivo não combina");
    case FileAlreadyOpen:
        return QStringLiteral("Arquivo já aberto");
    case TransactionActive:
        return QStringLiteral("Transação já ativa");
    case MemoFileMissing:
        return QStringLiteral("Arquivo de memo ausente");
    case ChangedByOtherStation:
        return QStringLiteral("Registro alterado por outra estação");
    case FileSystemError:
        return QStringLiteral("Erro do sistema de arquivos");
    case NoTransaction:
        return QStringLiteral("Nenhuma transação ativa");
    case DiskFull:
        return QStringLiteral("Disco ou pasta temporária cheio");
    case DriverError:
        return QStringLiteral("Erro do driver de arquivos");
    default:
        // A code without a text of its own still gets one: 77 gives "Erro 77".
        return QStringLiteral("Erro %1").arg(code);
    }
}

void setError(int code, const QString &text)
{
    auto &s = state();
    s.code = code;
    s.text = text.isEmpty() ? errorText(code) : text;
    // Details of an earlier error must not appear beside the new code. The file label stays as it
    // was.
    s.fileCode.clear();
    s.fileText.clear();
    s.key.clear();
}

void setFileError(int code, const QString &fileCode, const QString &fileText)
{
    // Must come first, because setError() clears the two details stored below.
    setError(code);
    auto &s = state();
    s.fileCode = fileCode;
    s.fileText = fileText;
}

void clearError()
{
    auto &s = state();
    s.code = 0;
    s.text.clear();
    s.fileCode.clear();
    s.fileText.clear();
    s.key.clear();
}

// Engine-only: the file and key that go with the error just set.
ErrorSnapshot takeError()
{
    // Returned by value, so later errors do not alter the snapshot.
    return state();
}

void restoreError(const ErrorSnapshot &snapshot)
{
    state() = snapshot;
}

void setErrorFile(const QString &file)
{
    state().file = file;
}

void restoreError(int code, const QString &text, const QString &fileCode, const QString &fileText,
                  const QString &file, const QString &key)
{
    auto &s = state();
    s.code = code;
    // Taken as given: unlike in setError(), an empty text stays empty.
    s.text = text;
    s.fileCode = fileCode;
    s.fileText = fileText;
    s.file = file;
    s.key = key;
}

void setErrorKey(const QString &key)
{
    auto &s = state();
    s.key = key;
    // Call this after setError(), which would clear the key and replace the text. The code is not
    // set here. For "PRO:CHAVE_01" the text becomes "Cria chave duplicada: PRO:CHAVE_01".
    s.text = errorText(DuplicateKey) + QStringLiteral(": ") + key;
}

} // namespace files
