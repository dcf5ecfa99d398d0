#pragma once

// The court's lists of accepted codes and the small validators the writers share: the detail of a
// source of funds, the source-of-funds code of an account and the warning on old commitments.
//
// Codes are compared as the court files write them, never by "occurs inside the list's text": a
// bank "23" is written "023" and a detail "1" is written "001", and neither is a court code.

#include <QString>
#include <QVariant>

namespace karvo::generator {

class GenerationRun;

namespace codigosTce {

// The bank as the files write it: its first 3 characters, digits only, zero-padded to 3
// ("1" -> "001", "23" -> "023", "0001" -> "000").
QString codigoBanco(const QString& banco);
// The detail of a source of funds as the files write it: digits only, zero-padded to 3, the last
// 3 digits when longer ("1" -> "001", "50" -> "050", "" -> "000").
QString codigoDetalhamento(const QString& detalhamento);
// The especificação as the files write it: blanks trimmed, "0" in front up to 2 characters, never
// cut ("1" -> "01", "001" stays "001").
QString codigoEspecificacao(const QString& especificacao);

// One of the 160 codes of the court's table of banking institutions (three digits).
bool bancoAceito(const QString& codigo);
// The group of a source of funds: "1" or "2".
bool grupoFonteAceito(const QString& grupo);
// One of the 41 especificações (two characters).
bool especificacaoFonteAceita(const QString& codigo);
// One of the 47 details (three digits).
bool detalhamentoFonteAceito(const QString& codigo);

}  // namespace codigosTce

// `ValidarDetalhamentoFR`: whether the detail, as the files write it, is a court code.
bool ValidarDetalhamentoFR(const QString& codigo);

// `VerificaFonteRecurso`: logs (as an error of the open file, line Seq) an empty source-of-funds
// code, or one of 5 characters or fewer; 6 or more pass.
void VerificaFonteRecurso(GenerationRun& run, const QString& codFonte, const QString& conta);

// `VerificaDotacao`: warns when the commitment `numEmpenho` of the run's entity, of 2013 or earlier
// on a ficha of carried-over commitments (ledger account 3211...) and of a value above zero, has no
// preserved classification (`CATEC_ANT2` empty; also when no such commitment is found).
// `nroEmpenho` is the number as the writer's current row shows it (for the message).
void VerificaDotacao(GenerationRun& run, const QVariant& numEmpenho, const QString& nroEmpenho);

}  // namespace karvo::generator
