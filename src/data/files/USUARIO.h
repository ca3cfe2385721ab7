/*
 * Lays out the settings record and declares the file object through which the program shares it.
 * There is no key, so the record cannot be looked up by value and has to be read in file order.
 * Several company fields have a second version ending in 2, followed by modem settings, receipt
 * footers, a block of AUTOR fields, messages and option switches.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// The company profile: one record with the company's data and program options.
struct UsuarioRecord : files::Record<UsuarioRecord>
{
    files::StringField USUARIOEMPRESA{this, "USUARIOEMPRESA", 50};
    files::StringField USUARIOENDERECO{this, "USUARIOENDERECO", 50};
    files::StringField USUARIOENDERECO2{this, "USUARIOENDERECO2", 50};
    files::StringField USUARIOCONTATO{this, "USUARIOCONTATO", 28};
    // The street number has no second version, so an address number for USUARIOENDERECO2 has no
    // numeric field of its own.
    files::LongField USUARIOENDERECONUMERO{this, "USUARIOENDERECONUMERO"};
    files::StringField USUARIOBAIRRO{this, "USUARIOBAIRRO", 15};
    files::StringField USUARIOBAIRRO2{this, "USUARIOBAIRRO2", 15};
    files::StringField USUARIOCIDADE{this, "USUARIOCIDADE", 15};
    files::StringField USUARIOCIDADE2{this, "USUARIOCIDADE2", 15};
    files::StringField USUARIOESTADO{this, "USUARIOESTADO", 2};
    files::StringField USUARIOESTADO2{this, "USUARIOESTADO2", 2};
    // The postal code has 8 characters, one less than CEP_R and CEP_C in REPRESEN, which leaves no
    // room for a hyphen after 8 digits.
    files::StringField USUARIOCEP{this, "USUARIOCEP", 8};
    files::StringField USUARIOCEP2{this, "USUARIOCEP2", 8};
    files::StringField USUARIOEMPRRESU{this, "USUARIOEMPRRESU", 30};
    files::StringField USUARIOCGC{this, "USUARIOCGC", 25};
    files::StringField USUARIOCGC2{this, "USUARIOCGC2", 25};
    files::StringField USUARIOINSCREST{this, "USUARIOINSCREST", 20};
    files::StringField USUARIOINSCRMUN{this, "USUARIOINSCRMUN", 20};
    files::StringField USUARIOINSCRMUN2{this, "USUARIOINSCRMUN2", 20};
    files::StringField USUARIOTELS{this, "USUARIOTELS", 30};
    files::StringField USUARIOTELS2{this, "USUARIOTELS2", 30};
    files::StringField USUARIOFAX{this, "USUARIOFAX", 14};
    files::StringField USUARIOFAX2{this, "USUARIOFAX2", 14};
    files::DecimalField SALDOANTERIOR{this, "SALDOANTERIOR", 11, 2};
    files::StringField EMAIL{this, "EMAIL", 30};
    files::StringField EMAIL2{this, "EMAIL2", 30};
    files::StringField TIPODOESTABELECIMENTO{this, "TIPODOESTABELECIMENTO", 10};
    files::ByteField MODEM_PORTA{this, "MODEM_PORTA"};
    // The speed needs a wide type: 115200 exceeds the 65535 of a UShort, while the other numeric
    // modem settings fit in a byte.
    files::ULongField MODEM_VELOCIDADE{this, "MODEM_VELOCIDADE"};
    files::ByteField MODEM_DATABITS{this, "MODEM_DATABITS"};
    files::ByteField MODEM_STOPBITS{this, "MODEM_STOPBITS"};
    files::StringField MODEM_PARIDADE{this, "MODEM_PARIDADE", 1};
    // The footer is eight separate fields of 40 characters, 320 in all. Longer lines have to be
    // split by the code that fills them, because nothing here flows from one field to the next.
    files::StringField RODAPE_CUPOM_1{this, "RODAPE_CUPOM_1", 40};
    files::StringField RODAPE_CUPOM_2{this, "RODAPE_CUPOM_2", 40};
    files::StringField RODAPE_CUPOM_3{this, "RODAPE_CUPOM_3", 40};
    files::StringField RODAPE_CUPOM_4{this, "RODAPE_CUPOM_4", 40};
    files::StringField RODAPE_CUPOM_5{this, "RODAPE_CUPOM_5", 40};
    files::StringField RODAPE_CUPOM_6{this, "RODAPE_CUPOM_6", 40};
    files::StringField RODAPE_CUPOM_7{this, "RODAPE_CUPOM_7", 40};
    files::StringField RODAPE_CUPOM_8{this, "RODAPE_CUPOM_8", 40};
    files::StringField TROCATURNO{this, "TROCATURNO", 1};
    files::LongField HORAFECHAMENTOZ{this, "HORAFECHAMENTOZ"};
    files::LongField DATAINICIOVERAO{this, "DATAINICIOVERAO"};
    files::LongField DATAFIMVERAO{this, "DATAFIMVERAO"};
    files::StringField AUTOREMPRESA{this, "AUTOREMPRESA", 40};
    files::StringField AUTORENDERECO{this, "AUTORENDERECO", 40};
    files::StringField AUTORBAIRRO{this, "AUTORBAIRRO", 15};
    files::StringField AUTORCIDADE{this, "AUTORCIDADE", 15};
    files::StringField AUTORESTADO{this, "AUTORESTADO", 2};
    files::StringField AUTORCEP{this, "AUTORCEP", 8};
    // Phone and fax have 10 characters in this block, against 30 and 14 for the company's own, so
    // those values may not fit here.
    files::StringField AUTORTELEFONE{this, "AUTORTELEFONE", 10};
    files::StringField AUTORFAX{this, "AUTORFAX", 10};
    // With 20 characters this holds only a short path; the PATH field of Paths allows 255.
    files::StringField CAMINHODACOPIA{this, "CAMINHODACOPIA", 20};
    // This is a signed Short, whereas the document files keep CODIGOFILIAL as a UShort, so branch
    // codes above 32767 cannot be represented here.
    files::ShortField FILIALATUAL{this, "FILIALATUAL"};
    files::StringField MENSAGEM_1{this, "MENSAGEM_1", 70};
    files::StringField MENSAGEM_2{this, "MENSAGEM_2", 70};
    files::StringField MENSAGEM_3{this, "MENSAGEM_3", 70};
    files::StringField MENSAGEM_4{this, "MENSAGEM_4", 70};
    // The last four options are numeric bytes, while TROCATURNO above is a one-character string,
    // so the two kinds need different comparisons.
    files::ByteField ENTERTAB{this, "ENTERTAB"};
    files::ByteField PREVISAOORCAMENTO{this, "PREVISAOORCAMENTO"};
    files::ByteField IMPRIMEDUASVIAS{this, "IMPRIMEDUASVIAS"};
    files::ByteField EMITE_ZEBRAS{this, "EMITE_ZEBRAS"};
};

extern files::File<UsuarioRecord> USUARIO;

} // namespace data
