#pragma once

// The month's transfers between the entity's bank and cash accounts (TRANSFERENCIA), read alike by
// TRB (transfers between different court accounts) and TFR (transfers between different sources of
// funds), and the staging both writers share: rows found by their key and written in the order of
// their first insertion, each record 11 under its record 10.

#include "generator/engine/GenerationRun.h"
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

// What a transfer file writes alike: its layout, its record 10 (the run's organ and unit, the
// origin account, a source and the total), its progress texts, the transfers it reads and the
// working tables' columns.
struct Arquivo {
    const FileLayout& layout;
    const RecordLayout& reg10;
    QString descr10, descr11;
    QString condicao;
    QList<QPair<QString, int>> trabalho10, trabalho11;
};

// The course of TRB and TFR: the file started, the month's transfers read and each row staged by
// `estagia(q, grupos)`; with rows, the working files saved (temporario2.XML's rows by
// `trabalho11(o, d)`) and the records written, each record 11 by `escreve11(o, d)`; the file closed.
template <typename Estagia, typename Trabalho11, typename Escreve11>
void escreveArquivo(GenerationRun& run, const Arquivo& a, Estagia estagia, Trabalho11 trabalho11,
                    Escreve11 escreve11) {
    if (!run.Criar_Arquivo(a.layout))
        return;
    const RunContext& ctx = run.ctx();
    run.setDescrREG(a.descr10);
    le(run, a.condicao);
    dataset::DataSet& q = run.CdsAux();
    Agrupamento grupos;
    run.percorre(q, [&] { estagia(q, grupos); });
    if (!grupos.vazio()) {
        const auto valores10 = [&ctx](const Linha10& o) {
            const IdentidadeConta& c = o.conta;
            return Valores{ctx.orgao,  ctx.unidade, c.banco, c.agencia, c.contaCor,
                           c.digVerif, c.tipoConta, o.fonte, o.valor};
        };
        // No working file of a month without transfers: the last run's stay.
        dataset::DataSet t1 = tabelaTrabalho(a.trabalho10);
        dataset::DataSet t2 = tabelaTrabalho(a.trabalho11);
        grupos.percorre(
            [&](const Linha10& o) {
                const IdentidadeConta& c = o.conta;
                acrescenta(t1, {ctx.orgao, ctx.unidade, c.banco, c.agencia, c.contaCor, c.digVerif,
                                c.tipoConta, o.fonte, QVariant::fromValue(o.valor), o.sequencia});
            },
            [&](const Linha10& o, const Linha11& d) { acrescenta(t2, trabalho11(o, d)); });
        salvaArquivoTrabalho(run, QStringLiteral("temporario1.XML"), t1);
        salvaArquivoTrabalho(run, QStringLiteral("temporario2.XML"), t2);

        grupos.percorre(
            [&](const Linha10& o) {
                run.setDescrREG(a.descr10);
                run.GravaRegistro(a.reg10, valores10(o));
            },
            [&](const Linha10& o, const Linha11& d) {
                run.setDescrREG(a.descr11);
                escreve11(o, d);
            });
    }
    run.Fechar_Arquivo();
}

}  // namespace transferencias
}  // namespace karvo::generator
