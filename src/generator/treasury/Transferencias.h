#pragma once

// The month's transfers between the entity's bank and cash accounts (TRANSFERENCIA), read alike by
// TRB (transfers between different court accounts) and TFR (transfers between different sources of
// funds), and the staging both writers share: rows found by their key and written in the order of
// their first insertion, each record 11 under its record 10.

#include "generator/engine/RecordLayout.h"
#include "generator/validators/ContaCorrente.h"
#include "platform/core/Decimal.h"
#include "platform/dataset/DataSet.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace karvo::generator {

class GenerationRun;

namespace transferencias {

// TRB's condition: the two sides are different court accounts (a side without its court account
// always counts as different; a missing check digit or class compares as empty).
QString condicaoContasDiferentes();
// TFR's condition: the two sides' sources of funds differ.
QString condicaoFontesDiferentes();

// The transfers of the run's entity and month that meet `condicao`, in date and account order,
// into CdsAux. Columns: EMPRESA; BANCOORIGEM, AGENCIAORIGEM, CONTACORRENTEORIGEM, TIPOCONTAORIGEM,
// CODFONTERECURSOORIGEM, CONTA1; the same for DESTINO and CONTA2; VLTRANSFERENCIA.
void le(GenerationRun& run, const QString& condicao);

// One side of a transfer as the query gives it (columns BANCO<lado> ... of `le`).
struct Conta {
    QString banco, agencia, contaCorrente, tipoConta;
};
Conta contaDaLinha(const dataset::DataSet& q, const QString& lado);
// Its court identity (VerificaTipoContaCorrente: faults logged against the line about to be
// written).
IdentidadeConta verifica(GenerationRun& run, const Conta& conta, const QString& empresa);
// The identity as part of a staging key.
QStringList chave(const IdentidadeConta& conta);

// The run's organ and unit, and an account's court identity, as the transfer records write them.
Campos orgaoUnidade();
Campos conta(const QString& lado);

// Saves a staging table as `nome` beside the program (a working file nothing reads). A folder that
// refuses it is a warning of the open file naming it; the run goes on.
void salvaArquivoTrabalho(GenerationRun& run, const QString& nome, const dataset::DataSet& tabela);

// A working table of text fields of the given widths (0: an integer) and currency fields (-1), and
// a row of values in field order appended to it.
dataset::DataSet tabelaTrabalho(const QList<QPair<QString, int>>& campos);
void acrescenta(dataset::DataSet& tabela, const QVariantList& valores);

// A record 10 being staged: an origin account and source with its total.
struct Linha10 {
    int sequencia = 0;
    IdentidadeConta conta;
    QString fonte;
    Decimal valor;
};
// A record 11 being staged under its record 10: TRB's destination account, TFR's destination
// source, with its total.
struct Linha11 {
    int sequencia = 0;
    int origem = 0;  // position of its record 10
    IdentidadeConta destino;
    QString fonteDestino;
    QString contaOri, contaDes;  // TRB: the accounts as the query gives them, for the journal links
    Decimal valor;
};

// The staging of one writer call: rows found by their key, one running number over both kinds,
// written in the order of their first insertion, each record 10 followed by its records 11.
class Agrupamento {
  public:
    // The record 10 of the key (a new one with the account and source when there is none); its
    // position.
    int origem(const QStringList& chave, const IdentidadeConta& conta, const QString& fonte);
    // The record 11 of the key under the record 10 at `origem`.
    Linha11& destino(int origem, const QStringList& chave);

    Linha10& linha10(int posicao) { return m_linhas10[posicao]; }
    const std::vector<Linha10>& linhas10() const { return m_linhas10; }
    const std::vector<Linha11>& linhas11() const { return m_linhas11; }
    bool vazio() const { return m_linhas10.empty(); }
    // Calls `cada10(linha10)` for each record 10, then `cada11(linha10, linha11)` for each of its
    // records 11.
    template <typename Cada10, typename Cada11>
    void percorre(Cada10 cada10, Cada11 cada11) const {
        for (std::size_t i = 0; i < m_linhas10.size(); ++i) {
            cada10(m_linhas10[i]);
            for (const int j : m_filhos[i])
                cada11(m_linhas10[i], m_linhas11[j]);
        }
    }

  private:
    int m_sequencia = 0;
    QHash<QString, int> m_indice10, m_indice11;
    std::vector<Linha10> m_linhas10;
    std::vector<Linha11> m_linhas11;
    std::vector<std::vector<int>> m_filhos;
};

}  // namespace transferencias
}  // namespace karvo::generator
