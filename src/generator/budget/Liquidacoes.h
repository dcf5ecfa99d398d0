#pragma once

// What the expense files after the commitments share (LQD, ALQ and OPS): the head of their records,
// the six-digit rule of liquidation and annulment numbers, the kind of a fiscal document, the
// creditor's tax-id checks, the text their messages name a liquidation by, and the detail query a
// writer prepares once and runs per row.

#include "generator/engine/RecordLayout.h"
#include "platform/db/Statement.h"

#include <QString>
#include <QVariant>

namespace karvo::db {
class Transaction;
}

namespace karvo::generator {

class GenerationRun;

namespace liquidacoes {

// The head of an expense record: the classification key (a block), 21 zeros and the commitment
// number. A writer formats it once per row:
//   const BlocoFormatado classificacao = run.formata(empenhos::classificacao(), valores);
//   const BlocoFormatado cabeca = run.formata(cabecaDespesa(), {classificacao, nroEmpenho});
const Campos& cabecaDespesa();

// What the warning of a number cut to six characters tells the user to do.
const QString& resolverSeisDigitos();
// A liquidation or annulment number (the commitment key followed by the instalment) as the files
// write it: a number longer than six characters becomes its last six, and the warning `descricao`
// under `campo` is logged against the line about to be written.
QString seisDigitos(GenerationRun& run, const QString& numero, const QString& campo,
                    const QString& descricao);

// The court's kind of fiscal document of a liquidation's DOC ("1" invoice, "2" ticket, "4" receipt,
// contract, daily allowance or other, "5" payroll); empty for any other DOC.
QString tipoDocumentoFiscal(const QString& doc);

// The creditor's CNPJ/CPF, as stored: empty, or fewer than 14 digits and not a valid CPF, or 14
// digits or more and not a valid CNPJ, is an error whose message ends with `onde` ("Empenho: ...",
// "Nº da Ordem Pagto: ...") followed by a full stop.
void verificaCredor(GenerationRun& run, const QString& cpfCnpj, const QString& onde, const QString& resolver);
// The same in two steps, for a writer that checks each creditor once and reports it on every line:
// what is wrong with the CNPJ/CPF, and the error of that.
enum class FalhaCredor { Nenhuma, Vazio, Cpf, Cnpj };
FalhaCredor falhaCredor(const QString& cpfCnpj);
void reportaCredor(GenerationRun& run, FalhaCredor falha, const QString& onde, const QString& resolver);

// A date as the messages show it ("05/03/2014"); empty without a date.
QString textoData(const QVariant& data);
// How the messages of LQD and ALQ name a liquidation: "15" com Data de liquidação: "05/03/2014"
// (each value between double quotes).
QString referencia(const QString& nroEmpenho, const QVariant& dataLiquidacao);

// A detail query of a writer: prepared once, run for each parent row with its values bound, in the
// writer's transaction. Its text is echoed to the SQL tab the first time it runs.
class Detalhe {
  public:
    Detalhe(GenerationRun& run, const QString& sql);
    // Runs the query; read its rows with next() and value().
    db::Statement& executa(db::Transaction& tx, const QVariantList& params);

  private:
    GenerationRun& m_run;
    QString m_sql;
    db::Statement m_statement;
    bool m_ecoada = false;
};

}  // namespace liquidacoes
}  // namespace karvo::generator
