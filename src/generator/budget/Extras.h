#pragma once

// What the extra-budgetary files EXT and AEX share: the court's classification of an entry by the
// extra-budgetary type of its ficha (`TIPO_EXTRA`), with its checks.

#include "generator/engine/RecordLayout.h"

#include <QString>
#include <QVariant>

namespace karvo::generator {

class GenerationRun;

namespace extras {

// The head every record of an entry repeats: organ, unit, category, the court's type and the
// entry's number (AEX adds the annulment date).
const Campos& cabecalho();
// The bank account of a movement.
const Campos& contaMovimento();

// The texts of the findings that differ between EXT's receipts, EXT's payments and AEX.
struct TextosClassificacao {
    QString tipoInvalido;             // the type is not one of 01 to 05
    QString subTipoZero;              // the subtype is 000
    QString campoDesdobramentoVazio;  // caption of an empty breakdown
    QString campoDesdobramento;       // caption of a breakdown the type and subtype do not allow
    QString caminhoDesdobramento;     // path of that finding, before the ficha in quotes
};
// EXT receipts, EXT payments, AEX.
const TextosClassificacao& textosReceitaExt();
const TextosClassificacao& textosDespesaExt();
const TextosClassificacao& textosAex();

// The classified type (2 digits), subtype (3) and breakdown (3); a field whose check failed is
// empty.
struct Classificacao {
    QString tipo;
    QString subTipo;
    QString desdobramento;
};

// Classifies an entry by the type columns of its ficha (`CODTIPO`, `CODSUBTIPO`, `CODDESDSUBTIPO`,
// null when the ficha has no type), logging each failure as an error of the open file. `ficha` is
// the entry's ficha as the finding's path names it.
Classificacao classifica(GenerationRun& run, const QVariant& tipo, const QVariant& subTipo,
                         const QVariant& desdobramento, const QString& ficha,
                         const TextosClassificacao& textos);

// The organ check of every entry (an empty organ edit).
void verificaOrgao(GenerationRun& run, const QString& orgao);

// The what-to-do text of a source of funds of records 11 and 12 unknown to the court.
QString resolverFonte();

// The path of the type findings: "KARVO > Configurações > Tipo Ficha Extra > Procure por FICHA: "
// and the ficha in double quotes.
QString caminhoTipo(const QString& ficha);

}  // namespace extras

}  // namespace karvo::generator
