#pragma once

#include "config/accounts/CadastroTabelaPropria.h"
#include "config/accounts/ExercicioAnterior.h"
#include "platform/dataset/DataSet.h"

#include <functional>
#include <memory>
#include <optional>

class QToolButton;

namespace karvo::db {
class Connection;
}

namespace karvo::config {

// One row of ZOZAV_DESCON_FR as the balance import writes it.
struct SaldoFonte {
    QString conta, fonte, orgao, unidade;
    Decimal saldo;
    // Transfer 1 of the balance, when there is one.
    bool transfere = false;
    QString fonteTransf, orgaoTransf, unidadeTransf;
    Decimal saldoTransf;
};

// An account whose type differs from last year's file.
struct TipoDiferente {
    QString conta;  // the DESCON key
    QString nome;   // account and check digit as the file writes them, for the question
    QString tipo;   // the file's type (its last digit)
};

// What the file asks of the database, worked out before anything is written.
struct PlanoSaldos {
    // One row per account, source, organ and unit: a later line of the same four replaces an earlier
    // one, as its row would replace the earlier's in the table.
    QList<SaldoFonte> linhas;
    QList<TipoDiferente> tipos;
    QStringList mensagens;   // lines not imported, each with its reason
    QStringList errosSaldo;  // record 11 lines whose balance cannot be read: nothing is imported
    QString erro;            // a line whose account cannot be read: nothing is imported
};

// How far a long work has gone: done out of total (bytes of the file, rows of the table).
using ProgressoImportacao = std::function<void(qint64 feito, qint64 total)>;

// Reads the file a line at a time and works the import out. The entity's organ and unit and the
// court-field switch (CADCLI.CONTATCE) come with the call. An account is found as the bank and cash
// account file identifies it (agency of four digits, fixed identities of classes 3, 4 and 5), among
// the entity's open accounts.
PlanoSaldos planejaSaldos(db::Connection& conexao, int empresa, const QString& orgao, const QString& unidade,
                          const QString& contaTce, anterior::LeitorLinhas& arquivo,
                          const ProgressoImportacao& progresso = {});
// Writes the rows (each replacing the row of the same account, source, organ and unit) and the
// accepted type changes in one transaction; a database error undoes all and is passed on.
void gravaSaldos(db::Connection& conexao, const QList<SaldoFonte>& linhas, const QList<TipoDiferente>& tipos,
                 const ProgressoImportacao& progresso = {});

// "Implantação de Bancos por Fonte de Recurso" ("Configuração de Saldos de Banco por Fonte de
// Recurso"): the opening balance of each bank account per source of funds, organ and unit
// (ZOZAV_DESCON_FR), on the register cycle, with the import of last December's CTB file. Modal.
class TFrmCadFonteConta : public TFrmCadastroTabelaPropria {
    Q_OBJECT
  public:
    explicit TFrmCadFonteConta(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmCadFonteConta() override;

    QLineEdit* DbConta = nullptr;
    QLabel* LbConta = nullptr;
    QLineEdit* DbFonteRec = nullptr;
    QLineEdit* DbCodOrgao = nullptr;
    QLineEdit* DbCodUnid = nullptr;
    QLineEdit* DbSaldoInicial = nullptr;
    QLineEdit* DbFrTransf1 = nullptr;
    QLineEdit* DbOrgTransf1 = nullptr;
    QLineEdit* DbUniTransf1 = nullptr;
    QLineEdit* DbSaldoTransf1 = nullptr;
    QLineEdit* DbFrTransf2 = nullptr;
    QLineEdit* DbOrgTransf2 = nullptr;
    QLineEdit* DbUniTransf2 = nullptr;
    QLineEdit* DbSaldoTransf2 = nullptr;
    QLineEdit* EdImportar = nullptr;
    QToolButton* BtnPasta = nullptr;
    QLineEdit* EdEntidade = nullptr;
    QPushButton* BtnImportar = nullptr;

    dataset::DataSet& CdsCadFonteConta() { return linhas(); }

    void BtnImportarClick();
    void BtnPastaClick();
    void DbContaExit();
    void DbSaldoTransf2Exit();

  protected:
    // The account's full number (DESCON.CONTAC) beside the current row's account.
    void mostraNomes() override;

  private:
    void mostraImportacao(bool consulta);
    // DESCON.CONTAC of an account key; nothing when no account has it.
    std::optional<QString> contaCompleta(const QString& conta);
};

}  // namespace karvo::config
