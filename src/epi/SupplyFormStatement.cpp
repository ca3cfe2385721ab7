/*
 * Keeps the text of the statement in one string, built from UTF-8 on the first call and handed out
 * by reference on that call and later ones.
 */
#include "epi/SupplyFormStatement.h"

namespace epi {

const QString &supplyFormStatement()
{
    // Being static, the string lives until the program ends, so a caller may keep the reference.
    // The literal pieces are joined with nothing between them: a piece that ends inside a sentence
    // needs its trailing space, or two words run together. fromUtf8 is needed for the accented
    // letters and the long dashes.
    static const QString statement = QString::fromUtf8(
        "Declaro sob minha inteira responsabilidade a guarda e conservação dos "
        "equipamentos de proteção individual constantes nesta ficha-controle. Assumo "
        "também a responsabilidade de devolvê-los integralmente ou parcialmente, quando "
        "solicitado, ou por ocasião de eventual rescisão de contrato, na data do "
        "respectivo aviso de qualquer das partes.\r\n\r\n"
        "Também estou ciente que, na eventualidade de danificar ou extraviar o "
        "equipamento por ato doloso ou culposo, estarei sujeito ao desconto do valor em "
        "meu salário, conforme parágrafo único do art. 158 da CLT. Também me comprometo "
        "a utilizá-los de forma correta e de acordo com as instruções de treinamento "
        "referentes ao uso correto, guarda, conservação e higienização dos EPI, "
        "recebidas na presente data, fornecidas por profissional Técnico de Segurança "
        "do Trabalho. \r\n\r\n"
        "Também estou ciente que a não utilização dos mesmos em minhas atividades "
        "profissionais, é ato faltoso e passível de punições legais e disciplinares de "
        "acordo com a Consolidação das leis do Trabalho (CLT) – Capítulo V – Seção I – "
        "Art. 158o. c/c Norma Regulamentadora (NR) - NR-1 e NR-6, alínea 6.7, "
        "disciplinadas pela Portaria MTb. nº 3.214/78 e artigo 191, itens I e II da CLT "
        "e súmula n. 80 do TST.\r\n\r\n"
        "Além do referido treinamento, declaro ter recebido orientações sobre os danos "
        "da exposição ao ruído intenso, comprometendo-me a requisitar a reposição dos "
        "EPI, caso haja necessidade, ou com a periodicidade normal requerida.");
    return statement;
}

} // namespace epi
