#pragma once

// What the commitment files EMP and ANL share: the budget classification key of their records, the
// creditor type, the function and sub-function checks, and the works register looked up by code.

#include "generator/engine/RecordLayout.h"
#include "generator/engine/RunContext.h"
#include "platform/core/Decimal.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

namespace karvo::dataset {
class DataSet;
}
namespace karvo::db {
class Statement;
}

namespace karvo::generator {

class GenerationRun;

namespace empenhos {

// Columns a cursor's row takes from elsewhere (tables read once per file and looked up by key),
// each by its name in capitals.
using Complemento = QList<std::pair<QByteArray, QVariant>>;

// A money or integer value of a row's column; null, or a text that is no number, is zero.
Decimal decimalDe(const QVariant& valor);

// The place of a column in the cursor's row by its name in capitals, -1 when none; looked up
// without a string made for the name.
int coluna(const db::Statement& q, const char* name);

// A row of a commitment query read by column name: the current row of a dataset, or of a cursor
// (EMP reads its month row by row), this one with the columns of up to two complements.
class Linha {
  public:
    explicit Linha(const dataset::DataSet& q) : m_dataSet(&q) {}
    explicit Linha(const db::Statement& q) : m_cursor(&q) {}
    Linha(const db::Statement& q, const Complemento* a, const Complemento* b)
        : m_cursor(&q), m_complementos{a, b} {}

    QVariant valor(const char* name) const;
    // The value as text, trimmed.
    QString texto(const char* name) const;
    // A money or integer column; null is zero.
    Decimal decimal(const char* name) const;

  private:
    const dataset::DataSet* m_dataSet = nullptr;
    const db::Statement* m_cursor = nullptr;
    const Complemento* m_complementos[2] = {nullptr, nullptr};
};

// The budget classification key that heads the expense records (EMP and ANL before the commitment
// number; LQD, ALQ, OPS and AOP before 21 zeros and the commitment number): programme, organ, unit,
// function, sub-function, action nature and number, element and sub-element. A writer formats it
// once per row and repeats it as a block field:
//   const BlocoFormatado chave = run.formata(classificacao(), valoresClassificacao(row, run.ctx()));
const Campos& classificacao();
// Its values: the row's columns CODPROGRAMA, CODFUNCAO, CODSUBFUNCAO, NATUREZAACAO, NROPROJATIV,
// ELEMENTODESPESA and SUBELEMENTO (each trimmed), with the run's organ and unit in their places.
Valores valoresClassificacao(const Linha& row, const RunContext& ctx);
// The same with the unit the record carries (a carried-over commitment keeps its own court unit),
// of any row that gives its columns' trimmed texts by name.
template <class Row>
Valores valoresClassificacao(const Row& row, const RunContext& ctx, const QString& unidade) {
    return {row.texto("CODPROGRAMA"),
            ctx.orgao,
            unidade,
            row.texto("CODFUNCAO"),
            row.texto("CODSUBFUNCAO"),
            row.texto("NATUREZAACAO"),
            row.texto("NROPROJATIV"),
            row.texto("ELEMENTODESPESA"),
            row.texto("SUBELEMENTO")};
}

// The function and sub-function of the row, when not empty, must be in the court's tables
// (errors of the open file, against the line about to be written, with an empty path).
void verificaFuncaoSubFuncao(GenerationRun& run, const Linha& row);
// The same of the function and sub-function codes given (trimmed).
void verificaFuncaoSubFuncao(GenerationRun& run, const QString& funcao, const QString& subFuncao);
// The court tables' answers for one pair of codes, each asked on first use: kept with codes that
// recur row after row (a ficha's), so that the tables are asked once.
struct FuncaoSubFuncaoConferidas {
    std::optional<bool> funcao, subFuncao;
};
void verificaFuncaoSubFuncao(GenerationRun& run, const QString& funcao, const QString& subFuncao,
                             FuncaoSubFuncaoConferidas& conferidas);

// A text column of a cursor's current row, trimmed.
QString textoDaColuna(const db::Statement& q, int coluna);

// TIPOCREDOR: "2" when the creditor kind (`DESFOR.CODTIP`) read as an integer is 1, else "1". A kind
// that is not a number counts as "1".
QString tipoCredor(const QVariant& codtip);

// The bidding modality of a commitment: the contract's modality when the contract has one, else by
// the commitment's `LICIT` (with "08" or "07" for a competition with or without works code).
QString modalidadeLicitacao(const QVariant& modalidadeContrato, const QString& licit, bool temObra);

// `DESPES` amounts of reinforcements by the commitment they reinforce (`PKEMPA`), from a query whose
// rows have PKEMPA and VALOR (the rows are dropped afterwards).
QHash<qint64, Decimal> somaPorEmpenho(dataset::DataSet& rows);

// The works register (`CADOBRA`) of every entity, read once per file, looked up by works code
// (blanks around the code do not count).
class CadastroObras {
  public:
    struct Obra {
        QString codigo;       // SEQUENCIAL as stored
        QVariant ano;         // ANO
        QVariant codUnidade;  // TABEMPRESA.COD_UNID of the entity that owns the works
    };

    // Reads the register into `scratch` (echoed as the record's query) and keeps it.
    void carregar(GenerationRun& run, dataset::DataSet& scratch);

    // The run entity's works with this code; nullptr when the entity has none.
    const Obra* daEntidade(const QString& codigo) const;
    // Whether some entity has a works with this code.
    bool existe(const QString& codigo) const { return m_anoQualquer.contains(codigo.trimmed()); }
    // The year of the works with this code: the run entity's, else the first of another entity;
    // null when no entity has it.
    QVariant ano(const QString& codigo) const;

  private:
    QHash<QString, Obra> m_daEntidade;
    QHash<QString, QVariant> m_anoQualquer;
};

}  // namespace empenhos
}  // namespace karvo::generator
