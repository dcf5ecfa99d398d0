#pragma once

// The bank-balance comparison `CdsFR` (FONTES_RECURSOS.XML of the output folder).
//
// Every money movement a monthly writer writes is added, per organ, unit, account, class, source
// of funds and direction ("ENT" or "SAI"), to the writer's column; the account file CTB, written
// last, adds its own movements. A row whose CTB amount differs from the sum of the other files is
// marked ERRO = "ERRO":
//   exit ("SAI"):  REC + ARE + EXT + AEX + OPS + TRB + TFR
//   entry (other): REC + ARE + EXT + AEX + AOP + TRB + TFR
//
//   // EXT, per movement (empty organ and unit: the run's own are taken):
//   run.registries().GravarARQ_FR_Comparativo(run, "", "", conta, fonteRecurso, "ENT", "EXT", valor);
//
// An account is compared on a normalised identity. The account file CTB writes every account of
// class 3, 4 or 5 as the one account of its class (999/9999/999999999999/9, 888/.../8,
// 777/.../7), while the other writers write a class 4 or 5 account with its ledger account
// (BALCO_TCE) as account number: both sides are brought to the class's fixed identity
// (contaComparada), so that the amounts of all accounts of such a class meet CTB's one account.
//
// Rows are found through a hash index on their nine key fields. The file is written when a writer
// ends (at the first amount of the next writer, and at the end of the monthly writers), with the
// content it would have had if it were saved after every amount; the comparison is kept only while
// "Marcar/Desmarcar Todos." is ticked.

#include "platform/core/Decimal.h"
#include "platform/dataset/DataSet.h"

#include <QHash>
#include <QString>

#include <optional>

namespace karvo::generator {

class GenerationRun;

// The account fields a comparison row keeps. Classes 3, 4 and 5 (the class trimmed, leading zeros
// ignored) become the fixed identity of the class and the class itself ("04" -> "4"); any other
// account stays as given.
struct ContaComparada {
    QString banco, agencia, conta, dv, tc;
};
ContaComparada contaComparada(const QString& banco, const QString& agencia, const QString& conta,
                              const QString& dv, const QString& tc);

class ComparativoFR {
  public:
    static QString fileName() { return QStringLiteral("FONTES_RECURSOS.XML"); }
    // ORGAO, UNIDADE, BANCO, AGENCIA, CONTA, DIGVERIF, TIPOCONTA, TIPO, FONTERECURSO, the nine money
    // columns CTB, AEX, AOP, ARE, EXT, REC, TFR, TRB, OPS, then ERRO.
    static QList<dataset::FieldDef> fields();
    // The columns of the grid "Erros dos Saldos", in order, with their titles.
    struct Coluna {
        QString campo;
        QString titulo;
    };
    static QList<Coluna> colunasGrade();

    ComparativoFR();

    // Start of a run: nothing is pending. The table keeps the last run's rows (the grid shows them)
    // until CriarARQ_FR_Comparativo. Amounts a failed run added after its last completed writer
    // are not written.
    void iniciarExecucao();

    // `CriarARQ_FR_Comparativo`: a new, empty comparison, saved at once as FONTES_RECURSOS.XML in
    // the output folder (an old file is replaced).
    void CriarARQ_FR_Comparativo(GenerationRun& run);
    // `GravarARQ_FR_Comparativo`: adds `valor` to the column `registro` ("REC", "ARE", "EXT",
    // "AEX", "OPS", "AOP", "TRB", "TFR" or "CTB"; any other throws std::invalid_argument) of the
    // row of the key, and tests that row's balance. Does nothing while "Marcar/Desmarcar Todos." is
    // unticked. Empty organ and unit stand for the run's.
    void GravarARQ_FR_Comparativo(GenerationRun& run, const QString& orgao, const QString& unidade,
                                  const QString& banco, const QString& agencia, const QString& conta,
                                  const QString& dv, const QString& tc, const QString& fr,
                                  const QString& tipo, const QString& registro, const Decimal& valor);
    // Writes the file when amounts were added since it was last written. Throws
    // dataset::DataPacketError when it cannot be written.
    void gravarPendente();
    // The end of a monthly run: loads FONTES_RECURSOS.XML of the output folder and keeps only the
    // rows that do not balance; true when there is one. Throws dataset::DataPacketError on a
    // missing or unreadable file.
    bool carregarDivergencias(GenerationRun& run);

    dataset::DataSet& CdsFR() { return m_cds; }
    const dataset::DataSet& CdsFR() const { return m_cds; }

  private:
    static constexpr int kCamposChave = 9;
    // The places of the table's columns: the key's, the money columns' (in the order of fields()),
    // and those the balance reads.
    struct Indices {
        const dataset::FieldDef* campos = nullptr;
        qsizetype quantos = 0;
        int chave[kCamposChave] = {};
        int valor[9] = {};
        int ctb = 0, aex = 0, aop = 0, are = 0, ext = 0, rec = 0, tfr = 0, trb = 0, ops = 0, tipo = 0,
            erro = 0;
    };
    void criar();
    const Indices& indices();

    dataset::DataSet m_cds;
    std::optional<Indices> m_indices;
    QHash<QString, int> m_linhas;  // the row each key made, by the key's texts
    QString m_path;                // the file the pending amounts go to
    QString m_arquivo;             // the court file whose writer added the pending amounts
    bool m_pendente = false;
};

}  // namespace karvo::generator
