/*
 * Turns a warning number, an error and two texts into a complete description of one message box.
 * compose picks the wording, buttons and default answer in a switch, building each result with
 * make and, where the program must end whatever the answer, wrapping it in endingWarning. Nothing
 * is shown here: the caller takes the box from message(), shows it, then passes the answer to
 * endsProgram to learn whether to halt with haltText. The wording reaches the user as it stands,
 * so spaces and full stops at the joins belong to the pieces being joined.
 */
#include "FileWarning.h"

namespace data {

namespace {

using win::Icon;
namespace B = win::Button;

// Button sets are masks of answer codes joined with |, while defaultButton holds a single code out
// of the set.
constexpr int okOnly = B::Ok;
constexpr int yesNo = B::Yes | B::No;
constexpr int yesNoCancel = B::Yes | B::No | B::Cancel;
constexpr int okCancel = B::Ok | B::Cancel;
constexpr int retryCancel = B::Retry | B::Cancel;

// Begins with the full stop that closes the sentence before it, so the text it is appended to must
// not bring its own.
const QString endNotice = QStringLiteral(".  Press OK p/ terminar esta aplicação.");
// The %1 takes the plural noun of the refused operation, and the leading comma continues the
// sentence that cases 19 to 21 begin.
const QString refusedRequest =
    QStringLiteral(", entretanto %1 não são permitidas para esta procedure.  Press OK p/ "
                   "retornar a procedure chamadora");

// Leaves ending at Never and number at 0: a case that ends the program sets the ending itself, and
// compose fills in the number last. The defaults give a plain warning with a single OK button.
FileWarning make(QString caption, QString text, Icon icon = Icon::Warning, int buttons = okOnly,
                 int defaultButton = B::Ok)
{
    FileWarning w;
    w.caption = std::move(caption);
    w.text = std::move(text);
    w.icon = icon;
    w.buttons = buttons;
    w.defaultButton = defaultButton;
    return w;
}

// Takes a finished warning by value and marks it as ending the program for any answer, even when
// its box offers only OK. haltText is separate from the box text because the halt shows it after
// the box has closed.
FileWarning endingWarning(FileWarning w, QString haltText)
{
    w.ending = FileWarning::Ending::Always;
    w.haltText = std::move(haltText);
    return w;
}

} // namespace

// Each case uses only the inputs its sentence needs, so a text passed to a warning that doesn't
// mention it is silently dropped. A new warning needs its own case here and a higher count in the
// header.
std::optional<FileWarning> FileWarning::compose(int number, const FileWarningError &error,
                                                const QString &text1, const QString &text2)
{
    // The text already ends with its code in parentheses, so wrapping it again nests them:
    // "Arquivo não encontrado (2)" in warning 1 gives "Erro: (Arquivo não encontrado (2))
    // acessando ...".
    const QString &e = error.text;
    // Padding would leave a gap before the words or full stop that follow: "CLIENTES  " becomes
    // "CLIENTES". It would also break the exact comparisons in cases 29 and 31.
    const QString t1 = clippedText(text1);
    const QString t2 = clippedText(text2);
    const QString limitError = QStringLiteral("Erro de Limite");
    const QString updateError = QStringLiteral("Erro de Atualização de Registro");
    const QString invalidRequest = QStringLiteral("Requisição Inválida");
    const QString loadError = QStringLiteral("Erro de Carga de Arquivo");
    const QString changeCancelled = QStringLiteral("Alteração Cancelada");

    FileWarning w;
    switch (number) {
    // OpenDataFile shows this when the layout doesn't match and the conversion did not open the
    // file.
    case 1:
        w = endingWarning(
            make(QStringLiteral("Arquivo Inválido"),
                 QStringLiteral("Erro: (") + e + QStringLiteral(") acessando ") + t1 + endNotice),
            QStringLiteral("Arquivo Inválido!"));
        break;
    // The one warning whose ending depends on the answer. Yes lets OpenDataFile go on to rebuild
    // the keys; No, or a box closed without an answer, ends the program with haltText.
    case 2:
        w = make(QStringLiteral("Chave Inválida"),
                 t1 + QStringLiteral(" chave do arquivo é inválida.  Você deseja reconstruir a "
                                     "chave?"),
                 Icon::Question, yesNo, B::Yes);
        w.ending = Ending::UnlessYes;
        w.haltText = QStringLiteral("Chave Inválida!");
        break;
    // Follows a Yes to warning 2 when the rebuild itself fails.
    case 3:
        w = endingWarning(make(QStringLiteral("Erro de reconstrução de chave"),
                               QStringLiteral("Erro: (") + e +
                                   QStringLiteral(") reparando chave para ") + t1 + endNotice),
                          QStringLiteral("Erro reconstruindo chave!"));
        break;
    // Also used by OpenDataFile when the file is missing and its options don't allow creating it,
    // so the error reported can be that of the opening or conversion and not of a creation.
    case 4:
        w = endingWarning(
            make(QStringLiteral("Erro de criação de Arquivo"),
                 QStringLiteral("Erro: (") + e + QStringLiteral(") criando ") + t1 + endNotice),
            QStringLiteral("Erro de criação de Arquivo!"));
        break;
    // Here the creation succeeded and the opening after it failed, which is what separates this
    // from warning 4.
    case 5:
        w = endingWarning(make(QStringLiteral("Erro de Criação de Arquivo"),
                               QStringLiteral("Erro: (") + e +
                                   QStringLiteral(") abrindo arquivo criado:") + t1 + endNotice),
                          QStringLiteral("Erro de Criação de Arquivo!"));
        break;
    case 6:
        w = make(QStringLiteral("Procedure não definida"),
                 QStringLiteral("A Procedure ") + t1 + QStringLiteral(" não foi definida."));
        break;
    // Has no caption, and the 0 means that no button is the default.
    case 7:
        w = make(QString(),
                 QStringLiteral("Incapaz de ler registro chaveado.  Erro: ") + e +
                     QStringLiteral(".  Inclusão Abortada"),
                 Icon::Warning, okOnly, 0);
        break;
    // In warnings 8 and 9 text1 names the field and text2 is the limit, already formatted as text.
    case 8:
        w = make(limitError, QStringLiteral("O valor de ") + t1 +
                                 QStringLiteral(" deve ser menor do que ") + t2 + u'.');
        break;
    case 9:
        w = make(limitError, QStringLiteral("O valor de ") + t1 +
                                 QStringLiteral(" deve ser maior do que ") + t2 + u'.');
        break;
    // text2 carries both bounds in one string: "1 e 9" gives "deve estar entre 1 e 9."
    case 10:
        w = make(limitError, QStringLiteral("O valor de ") + t1 +
                                 QStringLiteral(" deve estar entre ") + t2 + u'.');
        break;
    case 11:
        w = make(QStringLiteral("Registro contém erro"),
                 QStringLiteral("O valor de ") + t1 +
                     QStringLiteral(" deve estar localizado no arquivo de ") + t2 + u'.');
        break;
    // Warnings 12 and 13 name in text1 the file that refers to this record; 12 is for a refused
    // change and 13 for a refused deletion.
    case 12:
        w = make(QStringLiteral("Erro de alteração de Integridade Referencial"),
                 QStringLiteral("Este registro está referenciado do arquivo ") + t1 +
                     QStringLiteral(".  registro(s) linkado(s) não deve(em) sofrer alteração e "
                                    "deve(em) ser reiniciado(s) com o(s) valore(s) "
                                    "originl(ais)."));
        break;
    case 13:
        w = make(QStringLiteral("Erro de exclusão de Integridade Referencial"),
                 QStringLiteral("Este registro é referenciado no arquivo ") + t1 +
                     QStringLiteral(".  Este registro não pode ser excluído enquanto essas "
                                    "referencias existirem."));
        break;
    case 14:
        // Under another station's lock the error names the file it could not write.
        w = make(QStringLiteral("Erro de Inclusão de Registro"),
                 QStringLiteral("Um erro aconteceu durante a atualização do registro.  Erro: ") +
                     (error.code == 32 && !t1.isEmpty()
                          ? QString(e).replace(QStringLiteral("Arquivo travado"),
                                               QStringLiteral("Arquivo %1 travado").arg(t1))
                          : e) +
                     u'.');
        break;
    // Codes 0 and 89 are worded as a change made by another station, without error text or text1.
    // Any other code shows the error and gives text1 as the probable cause.
    case 15:
        w = make(QStringLiteral("Erro de Operação de Atualização"),
                 error.code == 0 || error.code == 89
                     ? QStringLiteral("Este registro foi alterado por outra estação.")
                     : QStringLiteral("Um erro (") + e +
                           QStringLiteral(") aconteceu quando tentava atualizar um registro do "
                                          "arquivo.  Causa provável: ") +
                           t1 + u'.');
        break;
    // Offers the same three answers as warning 18 but defaults to Yes, so that Enter tries the
    // write again; for a deletion the default is Cancel.
    case 16:
        w = make(updateError,
                 QStringLiteral("Um erro aconteceu alterando este registro.  Você deseja tentar "
                                "gravar outra vez?"),
                 Icon::Warning, yesNoCancel, B::Yes);
        break;
    case 17:
        w = make(QStringLiteral("Erro de Operação de Exclusão"),
                 QStringLiteral("Um erro (") + e +
                     QStringLiteral(") aconteceu quando tentava excluir um registro do arquivo ") +
                     t1 + u'.');
        break;
    case 18:
        w = make(updateError,
                 QStringLiteral("Um erro aconteceu excluindo este registro.  Você deseja tentar "
                                "gravar outra vez?"),
                 Icon::Warning, yesNoCancel, B::Cancel);
        break;
    // Warnings 19 to 21 differ only in the operation named. They end nothing: the text promises a
    // return to the calling procedure, which is left to the caller.
    case 19:
        w = make(invalidRequest,
                 QStringLiteral("Esta procedure foi chamada para incluir um registro") +
                     refusedRequest.arg(QStringLiteral("inclusões")));
        break;
    case 20:
        w = make(invalidRequest,
                 QStringLiteral("Esta procedure foi chamada para alterar um registro") +
                     refusedRequest.arg(QStringLiteral("alterações")));
        break;
    case 21:
        w = make(invalidRequest,
                 QStringLiteral("Esta procedure foi chamada para excluir um registro") +
                     refusedRequest.arg(QStringLiteral("exclusões")));
        break;
    // Names only the file and gives no error text. Its text spells out the closing notice itself,
    // so endNotice must not be added.
    case 22:
        w = endingWarning(
            make(QStringLiteral("Criação de Arquivo Não Permitida"),
                 QStringLiteral("O Arquivo ") + t1 +
                     QStringLiteral("não foi localizado, e a criação do arquivo não é "
                                    "permitida.  Press OK p/ terminar esta aplicação.")),
            QStringLiteral("Erro de Criação de Arquivo!"));
        break;
    // Defaults to No, so a stray Enter does not abandon the changes.
    case 23:
        w = make(changeCancelled, QStringLiteral("Tem certeza que deseja abandonar?"),
                 Icon::Question, yesNo, B::No);
        break;
    case 24:
        w = make(QStringLiteral("Erro de Chave Duplicada"),
                 QStringLiteral("A inclusão deste registro cria uma entrada duplicada para a "
                                "chave:") +
                     t1);
        break;
    // Retry and Cancel are only reported back as the answer; repeating the numbering is up to the
    // caller.
    case 25:
        w = make(QStringLiteral("Erro de Auto Incremento"),
                 QStringLiteral("A tentativa de numerar automaticamente este registro falhou.  "
                                "Erro: ") +
                     e + u'.',
                 Icon::Warning, retryCancel, B::Cancel);
        break;
    case 26:
        w = make(loadError, t1 + QStringLiteral(" Erro de Carga de Arquivo.  Erro: ") + e + u'.');
        break;
    // OK means stop the load, and the default Cancel lets it go on.
    case 27:
        w = make(QStringLiteral("Requisição de Cancelamento"),
                 QStringLiteral("Tem certeza que deseja parar a carga ") + t1 + u'?',
                 Icon::Question, okCancel, B::Cancel);
        break;
    case 28:
        w = make(loadError, t1 + QStringLiteral(" Erro de Carga de Arquivo.  O Arquivo que você "
                                                "requisitou não contém texto."));
        break;
    // text1 is a direction here and not a name. Exactly "Down" gives the end-of-file wording; any
    // other value, an empty one included, gives the start-of-file wording.
    case 29: {
        const bool down = t1 == QStringLiteral("Down");
        w = make(down ? QStringLiteral("Erro de Fim de Arquivo")
                      : QStringLiteral("Erro de Iníco de Arquivo"),
                 down ? QStringLiteral("O final do arquivo visto foi encontrado.  Você deseja "
                                       "começar outra vez desde o início do arquivo?")
                      : QStringLiteral("O início do arquivo visto foi encontrado.  Você deseja "
                                       "começar outra vez desde o final do arquivo?"),
                 Icon::Question, yesNo, B::Yes);
        break;
    }
    // ShowFileFailure borrows this caption for its own lock message by composing number 30 with
    // empty inputs, so this case must keep returning a warning.
    case 30:
        w = make(QStringLiteral("Erro de Acesso de Arquivo"),
                 QStringLiteral("Arquivo (") + t1 +
                     QStringLiteral(") não pode ser aberto.  Erro: ") + e + u'.');
        break;
    // text1 selects the operation and text2 names the file. Only the exact word "Put" selects the
    // write wording; anything else is reported as a deletion.
    case 31: {
        const bool put = t1 == QStringLiteral("Put");
        w = make(put ? QStringLiteral("Erro no Processo de 'PUT'")
                     : QStringLiteral("Erro no Processo de 'DELETE'"),
                 put ? QStringLiteral("Um erro aconteceu quando alterava um registro no arquivo") +
                           t2 + QStringLiteral(".  Erro: ") + e
                     : QStringLiteral("Um erro aconteceu quando excluia um registro do arquivo ") +
                           t2 + QStringLiteral(".  Erro: ") + e);
        break;
    }
    // The default is Cancel, so deleting takes a deliberate OK.
    case 32:
        w = make(QStringLiteral("Confirmação de Exclusão"),
                 QStringLiteral("Você selecionou excluir o registro iluminado.  Press OK p/ "
                                "confirmar a exclusão deste registro."),
                 Icon::Question, okCancel, B::Cancel);
        break;
    // Shares its caption with warning 23 but asks whether to save, so here Yes keeps the changes,
    // whereas in 23 Yes abandons them.
    case 33:
        w = make(changeCancelled,
                 QStringLiteral("Você deseja gravar as alteraçãoes deste registro?"),
                 Icon::Question, yesNoCancel, B::No);
        break;
    // text1 appears twice, in lower case inside the sentence and as given where a new one starts:
    // "Inclusão" gives "tentando compor inclusão transação em ..." and then "Inclusão transação
    // cancelada."
    case 34:
        w = make(QStringLiteral("Erro de Composição de Transação"),
                 QStringLiteral("Erro: (") + e + QStringLiteral(") tentando compor ") +
                     t1.toLower() + QStringLiteral(" transação em ") + t2 + QStringLiteral(".  ") +
                     t1 + QStringLiteral(" transação cancelada."));
        break;
    case 35:
        w = make(QStringLiteral("Erro de Acesso ao Registro"),
                 QStringLiteral("Erro: (") + e +
                     QStringLiteral(") tentando acessar um registro do arquivo ") + t1 +
                     QStringLiteral(".  Retornando para janela anterior."));
        break;
    case 36:
        // The views read nothing after a filter that failed to open, so the text says so.
        w = make(QStringLiteral("Erro de Abertura de 'View'"),
                 QStringLiteral("Erro: (") + e +
                     QStringLiteral(") tentando abrir a 'VIEW' corrente . Nenhum registro foi "
                                    "lido."));
        break;
    case 37:
        w = make(QStringLiteral("Registro Incluído"),
                 QStringLiteral("Este registro foi incluído no arquivo. Você deseja incluir outro "
                                "registro?"),
                 Icon::Question, yesNo, B::Yes);
        break;
    // Uses neither the error nor the two texts, since another station's change is not a failed
    // operation.
    case 38:
        w = make(QStringLiteral("Registro Não Foi Atualizado"),
                 QStringLiteral("Este registro foi alterado por outra estação. Essas mudanças "
                                "serão agora mostradas. Use o botão 'Ditto' ou 'Ctrl+' p/ "
                                "recuperar suas alterações."));
        break;
    // An unknown number yields no warning at all, and ShowFileWarningWithError then answers 0
    // without showing a box.
    default:
        return std::nullopt;
    }
    // Set once for all cases, because each of them replaces w as a whole and would lose a number
    // set earlier.
    w.number = number;
    return w;
}

// The answer matters only for UnlessYes, where everything but Yes ends the program, including 0
// for no answer.
bool FileWarning::endsProgram(int answer) const
{
    switch (ending) {
    case Ending::Always:
        return true;
    case Ending::UnlessYes:
        return answer != win::Button::Yes;
    case Ending::Never:
        break;
    }
    return false;
}

// Carries only what the box displays, with the button mask written as decimal text. The ending and
// haltText stay behind, so whoever shows the message must still call endsProgram afterwards.
win::Message FileWarning::message() const
{
    win::Message m;
    m.text = text;
    m.caption = caption;
    m.icon = icon;
    m.buttons = QString::number(buttons);
    m.defaultButton = defaultButton;
    return m;
}

} // namespace data
