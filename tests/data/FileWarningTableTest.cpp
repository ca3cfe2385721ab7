/*
 * Checks the table of file warnings against a second copy of its wording. Given a number, an error
 * and two texts, compose yields a warning with caption, text, icon, buttons, default button and
 * ending; from that, message() builds the box and endsProgram() tells whether an answer ends the
 * program. The first tests go through the numbers with fixed texts. The later ones cover what a
 * single row cannot show: numbers outside the table, and warnings whose wording depends on the
 * error code or on the first text.
 */
#include "data/opening/FileWarning.h"

#include <gtest/gtest.h>

using data::FileWarning;
using data::FileWarningError;
using win::Icon;
using Ending = FileWarning::Ending;

namespace {

// One expected warning, with the error and both texts already filled in. A change of wording in
// the table has to be made here too, down to the blanks.
struct WarningCase
{
    int number;
    const char *caption;
    const char *text;
    Icon icon;
    // The sum of the values of the buttons offered: 70 is 2 + 4 + 64, and 6 is 2 + 4.
    int buttons;
    // One of the values contained in buttons, such as 64 out of 70. Warning 7 has 0 here: it names
    // no default.
    int defaultButton;
    Ending ending;
    // Empty for the warnings that never end the program, and filled for the others, including
    // warning 2, which ends it on some answers.
    const char *haltText;
};

constexpr auto W = Icon::Warning;
constexpr auto Q = Icon::Question;
// The remaining ending, UnlessYes, occurs in the row of warning 2 alone and is written out there.
constexpr auto never = Ending::Never;
constexpr auto always = Ending::Always;

// E is "Acesso negado (5)", T1 "PRODUTO" (given with trailing blanks), T2 "Loja 1".
const WarningCase cases[] = {
    {1, "Arquivo Inválido",
     "Erro: (Acesso negado (5)) acessando PRODUTO.  Press OK p/ terminar esta aplicação.", W, 1, 1,
     always, "Arquivo Inválido!"},
    {2, "Chave Inválida", "PRODUTO chave do arquivo é inválida.  Você deseja reconstruir a chave?",
     Q, 6, 2, Ending::UnlessYes, "Chave Inválida!"},
    {3, "Erro de reconstrução de chave",
     "Erro: (Acesso negado (5)) reparando chave para PRODUTO.  Press OK p/ terminar esta "
     "aplicação.",
     W, 1, 1, always, "Erro reconstruindo chave!"},
    {4, "Erro de criação de Arquivo",
     "Erro: (Acesso negado (5)) criando PRODUTO.  Press OK p/ terminar esta aplicação.", W, 1, 1,
     always, "Erro de criação de Arquivo!"},
    {5, "Erro de Criação de Arquivo",
     "Erro: (Acesso negado (5)) abrindo arquivo criado:PRODUTO.  Press OK p/ terminar esta "
     "aplicação.",
     W, 1, 1, always, "Erro de Criação de Arquivo!"},
    {6, "Procedure não definida", "A Procedure PRODUTO não foi definida.", W, 1, 1, never, ""},
    {7, "", "Incapaz de ler registro chaveado.  Erro: Acesso negado (5).  Inclusão Abortada", W, 1,
     0, never, ""},
    {8, "Erro de Limite", "O valor de PRODUTO deve ser menor do que Loja 1.", W, 1, 1, never, ""},
    {9, "Erro de Limite", "O valor de PRODUTO deve ser maior do que Loja 1.", W, 1, 1, never, ""},
    {10, "Erro de Limite", "O valor de PRODUTO deve estar entre Loja 1.", W, 1, 1, never, ""},
    {11, "Registro contém erro", "O valor de PRODUTO deve estar localizado no arquivo de Loja 1.",
     W, 1, 1, never, ""},
    {12, "Erro de alteração de Integridade Referencial",
     "Este registro está referenciado do arquivo PRODUTO.  registro(s) linkado(s) não deve(em) "
     "sofrer alteração e deve(em) ser reiniciado(s) com o(s) valore(s) originl(ais).",
     W, 1, 1, never, ""},
    {13, "Erro de exclusão de Integridade Referencial",
     "Este registro é referenciado no arquivo PRODUTO.  Este registro não pode ser excluído "
     "enquanto essas referencias existirem.",
     W, 1, 1, never, ""},
    {14, "Erro de Inclusão de Registro",
     "Um erro aconteceu durante a atualização do registro.  Erro: Acesso negado (5).", W, 1, 1,
     never, ""},
    {15, "Erro de Operação de Atualização",
     "Um erro (Acesso negado (5)) aconteceu quando tentava atualizar um registro do arquivo.  "
     "Causa provável: PRODUTO.",
     W, 1, 1, never, ""},
    {16, "Erro de Atualização de Registro",
     "Um erro aconteceu alterando este registro.  Você deseja tentar gravar outra vez?", W, 70, 2,
     never, ""},
    {17, "Erro de Operação de Exclusão",
     "Um erro (Acesso negado (5)) aconteceu quando tentava excluir um registro do arquivo "
     "PRODUTO.",
     W, 1, 1, never, ""},
    {18, "Erro de Atualização de Registro",
     "Um erro aconteceu excluindo este registro.  Você deseja tentar gravar outra vez?", W, 70, 64,
     never, ""},
    {19, "Requisição Inválida",
     "Esta procedure foi chamada para incluir um registro, entretanto inclusões não são "
     "permitidas para esta procedure.  Press OK p/ retornar a procedure chamadora",
     W, 1, 1, never, ""},
    {20, "Requisição Inválida",
     "Esta procedure foi chamada para alterar um registro, entretanto alterações não são "
     "permitidas para esta procedure.  Press OK p/ retornar a procedure chamadora",
     W, 1, 1, never, ""},
    {21, "Requisição Inválida",
     "Esta procedure foi chamada para excluir um registro, entretanto exclusões não são "
     "permitidas para esta procedure.  Press OK p/ retornar a procedure chamadora",
     W, 1, 1, never, ""},
    {22, "Criação de Arquivo Não Permitida",
     "O Arquivo PRODUTOnão foi localizado, e a criação do arquivo não é permitida.  Press OK p/ "
     "terminar esta aplicação.",
     W, 1, 1, always, "Erro de Criação de Arquivo!"},
    {23, "Alteração Cancelada", "Tem certeza que deseja abandonar?", Q, 6, 4, never, ""},
    {24, "Erro de Chave Duplicada",
     "A inclusão deste registro cria uma entrada duplicada para a chave:PRODUTO", W, 1, 1, never,
     ""},
    {25, "Erro de Auto Incremento",
     "A tentativa de numerar automaticamente este registro falhou.  Erro: Acesso negado (5).", W,
     80, 64, never, ""},
    {26, "Erro de Carga de Arquivo", "PRODUTO Erro de Carga de Arquivo.  Erro: Acesso negado (5).",
     W, 1, 1, never, ""},
    {27, "Requisição de Cancelamento", "Tem certeza que deseja parar a carga PRODUTO?", Q, 65, 64,
     never, ""},
    {28, "Erro de Carga de Arquivo",
     "PRODUTO Erro de Carga de Arquivo.  O Arquivo que você requisitou não contém texto.", W, 1, 1,
     never, ""},
    {29, "Erro de Iníco de Arquivo",
     "O início do arquivo visto foi encontrado.  Você deseja começar outra vez desde o final do "
     "arquivo?",
     Q, 6, 2, never, ""},
    {30, "Erro de Acesso de Arquivo",
     "Arquivo (PRODUTO) não pode ser aberto.  Erro: Acesso negado (5).", W, 1, 1, never, ""},
    {31, "Erro no Processo de 'DELETE'",
     "Um erro aconteceu quando excluia um registro do arquivo Loja 1.  Erro: Acesso negado (5)", W,
     1, 1, never, ""},
    {32, "Confirmação de Exclusão",
     "Você selecionou excluir o registro iluminado.  Press OK p/ confirmar a exclusão deste "
     "registro.",
     Q, 65, 64, never, ""},
    {33, "Alteração Cancelada", "Você deseja gravar as alteraçãoes deste registro?", Q, 70, 4,
     never, ""},
    {34, "Erro de Composição de Transação",
     "Erro: (Acesso negado (5)) tentando compor produto transação em Loja 1.  PRODUTO transação "
     "cancelada.",
     W, 1, 1, never, ""},
    {35, "Erro de Acesso ao Registro",
     "Erro: (Acesso negado (5)) tentando acessar um registro do arquivo PRODUTO.  Retornando "
     "para janela anterior.",
     W, 1, 1, never, ""},
    {36, "Erro de Abertura de 'View'",
     "Erro: (Acesso negado (5)) tentando abrir a 'VIEW' corrente . Nenhum registro foi lido.", W, 1,
     1, never, ""},
    {37, "Registro Incluído",
     "Este registro foi incluído no arquivo. Você deseja incluir outro registro?", Q, 6, 2, never,
     ""},
    {38, "Registro Não Foi Atualizado",
     "Este registro foi alterado por outra estação. Essas mudanças serão agora mostradas. Use o "
     "botão 'Ditto' ou 'Ctrl+' p/ recuperar suas alterações.",
     W, 1, 1, never, ""},
};

// The text already carries the code in brackets; compose puts it in as it stands. In warning 1 it
// becomes "Erro: (Acesso negado (5)) acessando PRODUTO."
const FileWarningError accessDenied{5, QStringLiteral("Acesso negado (5)")};

} // namespace

TEST(FileWarningTableTest, EveryWarningHasItsCaptionTextButtonsAndEnding)
{
    // A warning added to the table without a row here, or the reverse, fails at once instead of
    // going unchecked.
    ASSERT_EQ(std::size(cases), size_t(FileWarning::count));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        // Both texts end in blanks, as values from fixed-length fields do. They must be trimmed
        // before they go into a sentence: "PRODUTO   " has to give "acessando PRODUTO." without a
        // gap before the full stop.
        const auto w = FileWarning::compose(c.number, accessDenied, QStringLiteral("PRODUTO   "),
                                            QStringLiteral("Loja 1 "));
        // Stops the test before the members of an absent warning are read.
        ASSERT_TRUE(w.has_value());
        EXPECT_EQ(w->number, c.number);
        EXPECT_EQ(w->caption, QString::fromUtf8(c.caption));
        // Warning 34 uses the first text twice, in lower case within the sentence and as given at
        // the start of the next: "compor produto transação", then "PRODUTO transação cancelada".
        EXPECT_EQ(w->text, QString::fromUtf8(c.text));
        EXPECT_EQ(w->icon, c.icon);
        EXPECT_EQ(w->buttons, c.buttons);
        EXPECT_EQ(w->defaultButton, c.defaultButton);
        EXPECT_EQ(w->ending, c.ending);
        EXPECT_EQ(w->haltText, QString::fromUtf8(c.haltText));

        // The box must carry the same text and caption, with the buttons as a decimal string, so
        // 70 becomes "70".
        const auto m = w->message();
        EXPECT_EQ(m.text, w->text);
        EXPECT_EQ(m.caption, w->caption);
        EXPECT_EQ(m.buttons, QString::number(c.buttons));
    }
}

// Goes through the numbers from 1 to count and asks about two answers each. Warning 2 is the one
// whose result changes with the answer; the five in alwaysEnds end the program on either.
TEST(FileWarningTableTest, OnlyTheEndingWarningsEndTheProgram)
{
    for (int n = 1; n <= FileWarning::count; ++n) {
        SCOPED_TRACE(n);
        const auto w = FileWarning::compose(n, accessDenied, QStringLiteral("X"));
        const bool alwaysEnds = n == 1 || n == 3 || n == 4 || n == 5 || n == 22;
        // Ok is not among the buttons of warning 2, yet it counts as an ending: whatever is not
        // Yes ends the program there.
        EXPECT_EQ(w->endsProgram(win::Button::Ok), alwaysEnds || n == 2);
        EXPECT_EQ(w->endsProgram(win::Button::Yes), alwaysEnds);
    }
    const auto keys = FileWarning::compose(2, accessDenied, QStringLiteral("X"));
    EXPECT_TRUE(keys->endsProgram(win::Button::No));
    EXPECT_TRUE(keys->endsProgram(win::NoAnswer)); // never rebuilds without a Yes
}

TEST(FileWarningTableTest, NumbersOutsideTheTableHaveNoWarning)
{
    // Valid numbers run from 1 to 38, so 0 and 39 are the nearest ones outside; -1 and 100 lie
    // further off.
    for (int n : {0, -1, 39, 100})
        EXPECT_FALSE(FileWarning::compose(n, accessDenied, QStringLiteral("X")).has_value()) << n;
}

// The choice of text in warning 15 goes by the error code, not by the wording of the error. Codes
// 0 and 89 give the short text; other codes, such as the 5 of the table row, give the long one.
TEST(FileWarningTableTest, UpdateWarningGivesTheShortTextForAChangeByAnotherStation)
{
    const auto shortText = QStringLiteral("Este registro foi alterado por outra estação.");
    for (int code : {0, 89}) {
        // Neither the error's text nor the first text may show up in the short version, so both
        // are given recognisable values.
        const auto w = FileWarning::compose(15, {code, QStringLiteral("Qualquer (89)")},
                                            QStringLiteral("Registro modificado"));
        EXPECT_EQ(w->text, shortText) << code;
    }
    // With code 90 the long text is back, holding the error and the first text as the probable
    // cause.
    const auto w = FileWarning::compose(15, {90, QStringLiteral("disk I/O error (10)")},
                                        QStringLiteral("PRODUTO"));
    EXPECT_EQ(w->text, QStringLiteral("Um erro (disk I/O error (10)) aconteceu quando tentava "
                                      "atualizar um registro do arquivo.  Causa provável: "
                                      "PRODUTO."));
}

// In warnings 29 and 31 the first text is not printed as it stands but selects a wording. The
// table rows pass "PRODUTO", which matches neither special word and so covers the fallback: the
// start of the file in 29, a deletion in 31.
TEST(FileWarningTableTest, DirectionAndOperationWordingFollowText1)
{
    // "Down" means that the end was reached, so the question offers to go on from the beginning;
    // the table's row for 29 has it the other way round.
    const auto down = FileWarning::compose(29, accessDenied, QStringLiteral("Down"));
    EXPECT_EQ(down->caption, QStringLiteral("Erro de Fim de Arquivo"));
    EXPECT_EQ(down->text, QStringLiteral("O final do arquivo visto foi encontrado.  Você deseja "
                                         "começar outra vez desde o início do arquivo?"));

    // "Put" selects the wording for a changed record and appears in capitals in the caption. The
    // file's name comes from the second text.
    const auto put = FileWarning::compose(31, accessDenied, QStringLiteral("Put"),
                                          QStringLiteral("Process:View"));
    EXPECT_EQ(put->caption, QStringLiteral("Erro no Processo de 'PUT'"));
    EXPECT_EQ(put->text, QStringLiteral("Um erro aconteceu quando alterava um registro no "
                                        "arquivoProcess:View.  Erro: Acesso negado (5)"));
    // What is not exactly "Put" counts as a deletion. The lower-case "put" is among the values to
    // show that case matters, and "Atualizar" to show that an unknown word also takes the
    // fallback.
    for (const auto *t1 : {"Delete", "Atualizar", "put"}) {
        const auto w = FileWarning::compose(31, accessDenied, QString::fromUtf8(t1),
                                            QStringLiteral("Process:View"));
        EXPECT_EQ(w->caption, QStringLiteral("Erro no Processo de 'DELETE'")) << t1;
        EXPECT_TRUE(w->text.startsWith(
            QStringLiteral("Um erro aconteceu quando excluia um registro do arquivo Process:View")))
            << t1;
    }
}
