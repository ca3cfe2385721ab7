#pragma once

#include <QCoro/QCoroTask>

namespace shell {

struct SelectionDeclaration;

// "Trevolandime / Data do Lançamento": the working stock room and the posting date,
// entered straight into GLO:FilialAtual and GLO:DataLancamento. The stock room must be
// one that exists (0 included: it opens the lookup); the date is today at every
// opening. Left only through OK and its question.
const SelectionDeclaration &filialATrabalhar();
QCoro::Task<> Filial_a_Trabalhar();

} // namespace shell
