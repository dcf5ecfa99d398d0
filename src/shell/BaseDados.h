#pragma once

#include "platform/dataset/DataSet.h"
#include "platform/db/Database.h"
#include "shell/ErrorExplanations.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

namespace karvo::shell {

// The installation record: the one row of table CADCLI.
struct ClientRecord {
    QString CLNT1;   // client name
    QString ENDERE;  // address
    QString CGC;     // tax id
    QString MEXER;   // exercise year stored in the database, as text
    int EMPRESA = 0;
    QVariant COD_MUNIC;
    QString CONTATCE;
    QString DATAHORAREL;
    QVariantMap values;  // every column, by its name in capitals
    bool found = false;  // the table had a row

    QVariant value(const QString& column) const { return values.value(column.toUpper()); }
};

// One entity (row of TABEMPRESA).
struct EntityRecord {
    int EMPRESA = 0;
    QString NOME;
    QString CGC;
    QString ENDERECO;
    QString MNOME;
    QString COD_TCE;
    QVariant CODAUDESP;
    QVariant TIPO_TCE;
    QVariant COD_UNID;
    QVariantMap values;

    QVariant value(const QString& column) const { return values.value(column.toUpper()); }
};

// A transaction descriptor: the slot of one explicit transaction that several windows share
// (TD for the data-entry windows, TD2 for the report-layout store). Read committed, waiting on
// locks; see TDM::StartTransaction.
class TransactionSlot {
  public:
    bool InTransaction() const { return m_transaction && m_transaction->isActive(); }

  private:
    friend class TDM;
    std::unique_ptr<db::Transaction> m_transaction;
};

// TDM, the data module: the one connection to the exercise year's database and the shared services
// around it. One instance (DM) lives from the program's start to its end; windows receive it by
// reference, and TDM::instance() gives it to code that has no window (the error handler).
//
// The connection opens on first use (the main window's first show) and stays open. Before every
// connect the INI file is read anew: the client library is checked, ExercicioAtual refreshed and
// the location "CaminhoDB("B") + GALM<Ano>.FDB" set (see ConnectionSettings.h).
//
// A transaction that starts on an attachment that went away while the program stood idle (a server
// restart) attaches anew first, with the INI read anew as at a connect (db::Connection), so the first
// read or save of any window does not fail on it. Every other way back (ConexaoViva, Reconnect, the
// error handler, Open after Close) attaches anew in place too: the Connection object is the same for
// the data module's life, so a window may keep the reference it took when it opened.
class TDM {
  public:
    TDM();
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // The data module of the program (the last one created), or null.
    static TDM* instance();

    // DM.Conexao: the open connection; connects first when closed. Throws ClientLibraryMissing
    // (the program cannot work) or db::Error.
    db::Connection& Conexao();
    // The connection checked first with a round trip (db::Connection::isAlive): when the attachment
    // is gone (the server restarted while the window stood idle, the network fell) it attaches anew,
    // as Reconnect does. A unit of work starts here (a generation run, a save's transaction, a report's
    // print), so that it does not fail on a drop it could not see. Throws as Open.
    db::Connection& ConexaoViva();
    bool Connected() const;
    // Connects when closed; the connection object made at the first connect is kept, attached anew.
    void Open();
    // Rolls back TD and TD2 and ends the attachment (the object stays, closed).
    void Close();
    // Rolls back TD and TD2 and attaches the same connection object anew, the INI read anew; what
    // other windows have under way on it ends. Throws as Open; a lost attachment then stays, and the
    // next read or save tries again.
    void Reconnect();
    // The parameters of the last connect (the location as "DataBase"; two windows read the previous
    // exercise's database through it). The password is part of it: never show or log it.
    const db::ConnectParams& DataBase() const { return m_params; }

    // The exercise year as the INI file gives it (key Ano), refreshed at every connect.
    QString ExercicioAtual;

    // The installation record, read anew ("SELECT * FROM CADCLI").
    ClientRecord Cliente();
    // Every entity, by code (CdsEntidade) and by name (CdsEmpresa).
    QList<EntityRecord> Entidades();
    QList<EntityRecord> EmpresasPorNome();

    // ---- shared datasets
    // The SQL datasets are handed out on the current connection (connecting first when closed);
    // take them from here each time rather than keeping a connection of your own.
    //
    // Scratch datasets: the caller closes, sets the command text and parameters, opens, reads and
    // closes; nothing stays between uses. CdsAux and CdsAux2 serve every subsystem, CdsAux3 to
    // CdsAux7 the court-file writers, QrAtualiza the start-up check and ad-hoc reads,
    // CdsGerarLnc/CdsGerarLnc2 the journal entries of the month.
    dataset::DataSet& CdsAux() { return sql(m_sets->aux[0]); }
    dataset::DataSet& CdsAux2() { return sql(m_sets->aux[1]); }
    dataset::DataSet& CdsAux3() { return sql(m_sets->aux[2]); }
    dataset::DataSet& CdsAux4() { return sql(m_sets->aux[3]); }
    dataset::DataSet& CdsAux5() { return sql(m_sets->aux[4]); }
    dataset::DataSet& CdsAux6() { return sql(m_sets->aux[5]); }
    dataset::DataSet& CdsAux7() { return sql(m_sets->aux[6]); }
    dataset::DataSet& QrAtualiza() { return sql(m_sets->atualiza); }
    dataset::DataSet& CdsGerarLnc() { return sql(m_sets->gerarLnc); }
    dataset::DataSet& CdsGerarLnc2() { return sql(m_sets->gerarLnc2); }
    // Fixed queries, opened and closed by their users:
    // "SELECT * FROM CADCLI", the installation record.
    dataset::DataSet& CdsCliente() { return sql(m_sets->cliente); }
    // "SELECT * FROM LOGO", the client's logo.
    dataset::DataSet& CdsLogo() { return sql(m_sets->logo); }
    // "SELECT * FROM TABEMPRESA ORDER BY EMPRESA ASC"; its changes are written to TABEMPRESA by
    // EMPRESA (the entity window).
    dataset::DataSet& CdsEntidade() { return sql(m_sets->entidade); }
    // "select * from tabempresa order by nome ascending", the entity pick lists.
    dataset::DataSet& CdsEmpresa() { return sql(m_sets->empresa); }
    // "select Cod_Munic,ContaTce from cadcli" (read only: CADCLI has no key to write by).
    dataset::DataSet& CdsCliConfMunic() { return sql(m_sets->cliConfMunic); }
    // The registers: "SELECT * FROM CadDecretoPregao" (every entity's decrees, written to
    // CADDECRETOPREGAO by EMPRESA, TIPO and NUMERO) and the one sending of TCE_ENVIO selected by the
    // parameters UF, EMPRESA, ANO and MES (written by those four).
    dataset::DataSet& CdsCadDecretoPregao() { return sql(m_sets->cadDecretoPregao); }
    dataset::DataSet& CdsTceEnvio() { return sql(m_sets->tceEnvio); }
    // "select a.* from log_prestacao_contas a where a.id = -1": the empty run record to which the
    // generator appends a row (ID 0: the database assigns it) and applies it.
    dataset::DataSet& CDSLOGKARVO() { return sql(m_sets->logKarvo); }
    // The daily sums of the month analysis.
    dataset::DataSet& Query_DEVOLVIDO() { return sql(m_sets->devolvido); }
    dataset::DataSet& QueryReceit() { return sql(m_sets->receit); }
    dataset::DataSet& Query_Sub() { return sql(m_sets->sub); }
    dataset::DataSet& Query_Emp() { return sql(m_sets->emp); }
    dataset::DataSet& QueryDebCred() { return sql(m_sets->debCred); }
    dataset::DataSet& QueryTransf() { return sql(m_sets->transf); }
    // Local datasets (no database): the court files written in a run (field Endereco, text 100),
    // the organs of TIPO_ORGAO.XML and the court's code tables, loaded by their users.
    dataset::DataSet& CdsNomesArquivos() { return m_sets->nomesArquivos; }
    dataset::DataSet& CdsEnt() { return m_sets->ent; }
    dataset::DataSet& CdsPesqRec() { return m_sets->pesqRec; }
    dataset::DataSet& CdsPesqFuncao() { return m_sets->pesqFuncao; }
    dataset::DataSet& CdsPesqSubFuncao() { return m_sets->pesqSubFuncao; }
    dataset::DataSet& CdsPesqFontesRecursos() { return m_sets->pesqFontesRecursos; }

    // ---- transactions of the data-entry windows
    TransactionSlot TD;
    TransactionSlot TD2;
    // Rows refused by the last save of a data-entry window.
    int Erros = 0;

    bool InTransaction(const TransactionSlot& slot) const { return slot.InTransaction(); }
    // Starts the slot's transaction on a live connection (ConexaoViva); throws ShellError when it is
    // already active.
    void StartTransaction(TransactionSlot& slot);
    void Commit(TransactionSlot& slot);
    // Never throws: a transaction whose connection is gone has nothing left to undo.
    void Rollback(TransactionSlot& slot);
    // The slot's active transaction; throws ShellError when none is active.
    db::Transaction& Transaction(TransactionSlot& slot);

    // A second attachment with the settings read from the INI anew (same database, login, library).
    std::unique_ptr<db::Connection> AttachSecond() const;
    // Tratar_Erro's look-ups through a second attachment, each closed after use; failures read as
    // "not answered".
    DatabaseLookups ErrorLookups() const;

  private:
    struct Datasets {
        dataset::DataSet aux[7];
        dataset::DataSet atualiza, gerarLnc, gerarLnc2;
        dataset::DataSet cliente, logo, entidade, empresa, cliConfMunic, logKarvo;
        dataset::DataSet cadDecretoPregao, tceEnvio;
        dataset::DataSet devolvido, receit, sub, emp, debCred, transf;
        dataset::DataSet nomesArquivos, ent, pesqRec, pesqFuncao, pesqSubFuncao, pesqFontesRecursos;
    };
    db::ConnectParams ConexaoBeforeConnect();
    // The dataset on the current connection.
    dataset::DataSet& sql(dataset::DataSet& set);

    std::unique_ptr<db::Connection> m_connection;
    db::ConnectParams m_params;
    // Last, so the datasets (and their prepared statements) go before the connections.
    std::unique_ptr<Datasets> m_sets;
};

// The values of the current row of a statement, by column alias in capitals.
QVariantMap rowValues(const db::Statement& statement);

}  // namespace karvo::shell
