#pragma once

#include "generator/engine/CourtFile.h"
#include "generator/engine/GenerationLog.h"
#include "generator/engine/RecordLayout.h"
#include "generator/engine/Ret.h"
#include "generator/engine/RunContext.h"
#include "generator/engine/RunHooks.h"
#include "generator/engine/RunObserver.h"
#include "platform/dataset/DataSet.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <limits>
#include <memory>

namespace karvo::db {
class Connection;
}

namespace karvo::generator {

// One generation: the run context, the run globals of the record writer and its operations.
//
// The writer contract. A writer is a function `void ANEXO_II_XXX(GenerationRun& run)` registered in
// engine/Writers.cpp, in the file named after its court file. It:
//   1. describes its records once, as data (RecordLayout, FileLayout);
//   2. calls Criar_Arquivo(layout) and returns at once when it is false (file not ticked, or
//      "Fechar" pressed);
//   3. sets DescrREG before each record kind ("10 – Identificação do Município");
//   4. runs its queries with ExecutaSQL into a scratch dataset (CdsAux(n)), or reads a large result
//      through its own cursor, the run context bound as parameters (never put into the SQL text),
//      and walks its own rows (percorre, or its own loop calling avancaProgresso per row);
//   5. reports its findings with erro or advertencia (the open file and the line about to be
//      written are the run's own) and writes each record with GravaRegistro(layout, values);
//   6. ends with Fechar_Arquivo(), which writes the closing record the layout gives.
// Every line has exactly the width its layout gives: a value never moves the fields after it, and
// GravaRegistro refuses a record of another file or with another number of values.
//
// Errors: a court file that cannot be written throws RunError; a value that does not convert
// throws std::invalid_argument; a database error throws db::Error. Any of them ends the run (the
// driver abandons the open file, so nothing half-written is left looking complete). A layout used
// against its own table (a record of another file, a wrong number of values) throws
// std::logic_error.
class GenerationRun {
  public:
    // The log belongs to the caller: the window shows it after the run.
    GenerationRun(const RunEnvironment& environment, RunObserver& observer, RunHooks& hooks,
                  GenerationLog& log);
    ~GenerationRun();
    GenerationRun(const GenerationRun&) = delete;
    GenerationRun& operator=(const GenerationRun&) = delete;

    // --- context ---
    const RunContext& ctx() const { return m_ctx; }
    RunContext& context() { return m_ctx; }
    const RunEnvironment& env() const { return m_env; }
    db::Connection& db() const;
    RunObserver& observer() const { return m_observer; }
    RunHooks& hooks() const { return m_hooks; }
    Registries& registries() const { return *m_hooks.registries; }
    GenerationLog& log() { return m_log; }
    const GenerationLog& log() const { return m_log; }

    // --- run globals ---
    const QString& NomeARQ() const { return m_nomeArq; }
    const QString& Arq() const { return m_arq; }
    const QString& DescrARQ() const { return m_descrArq; }
    const QString& DescrREG() const { return m_descrReg; }
    const QString& VsLinha() const { return m_vsLinha; }
    const QString& TipoERRO() const { return m_tipoErro; }
    int Seq() const { return m_seq; }
    int QtdLinha() const { return m_qtdLinha; }
    int QtdErros() const { return m_qtdErros; }
    int ErrosGeral() const { return m_errosGeral; }
    int ErroIgnorado() const { return m_erroIgnorado; }
    bool Fechar() const { return m_fechar; }

    void setDescrREG(const QString& text) { m_descrReg = text; }
    void clearVsLinha() { m_vsLinha.clear(); }
    // For checks whose findings count as errors of the run whatever the log made of them.
    void addErrosGeral(int count = 1);
    // "Fechar" pressed: no further file starts.
    void requestClose() { m_fechar = true; }

    // --- the record writer ---
    // The file name of a code: planning files code + Exerc, monthly files code + MesAno; IDE and
    // ORGAO as they stand.
    QString nomeArquivo(const QString& code) const;
    // Starts the court file of the layout (named by nomeArquivo of its code): false when it must
    // not be written.
    bool Criar_Arquivo(const FileLayout& layout);
    // Whether the file of nomeArq is ticked in the file list (says so when it is not listed).
    bool VerificaSeFazArquivo(const QString& nomeArq);

    // Writes a record of the open file: its type, the values formatted by the layout's fields (a
    // value that does not fit is cut and logged as an error naming the field, the file and the
    // line) and the line number.
    void GravaRegistro(const RecordLayout& layout, const Valores& valores);
    // Formats a block of fields once, for records that repeat it (a key): its findings are reported
    // now, against the line about to be written.
    BlocoFormatado formata(const Campos& fields, const Valores& valores);
    // Writes the closing record the open file's layout gives and completes the file.
    void Fechar_Arquivo();

    // Writes one whole line built elsewhere (CR LF added); writers write records instead. Throws
    // std::logic_error for a line of another width than the open file's.
    void GravaLinha(const QString& linha);

    // The scratch datasets `CdsAux` (1) to `CdsAux7` (7) of the run, on its connection.
    dataset::DataSet& CdsAux(int number = 1);
    // Echoes the query to the SQL tab and opens it in `data` (every row read, positioned on the
    // first). Parameters are `?` markers bound to `params`. Opening the same text again with other
    // values reuses its prepared statement.
    void ExecutaSQL(const QString& sql, const QVariantList& params, dataset::DataSet& data);
    // The same into CdsAux.
    dataset::DataSet& ExecutaSQL(const QString& sql, const QVariantList& params = {});
    // The echo of ExecutaSQL alone, for a query a writer reads row by row through its own cursor
    // (so that a large result is never held in memory).
    void EcoSQL(const QString& sql, const QVariantList& params);
    // "?, ?, ?" for a list of n bound values (the IN list of the commitment filter).
    static QString inMarkers(int n);

    // ProgParcial: rows of the current file.
    void setTotalRegistros(int total);
    // The row progress steps; window messages run.
    void avancaProgresso();
    // Walks every row of `rows` from its first, calling `body` for each and stepping the row
    // progress after it; the progress total is the row count.
    template <typename Body>
    void percorre(dataset::DataSet& rows, Body body) {
        setTotalRegistros(rows.recordCount());
        for (rows.first(); !rows.eof(); rows.next()) {
            body();
            avancaProgresso();
        }
    }

    // A finding of the open file, against the line about to be written.
    void erro(const QString& campo, const QString& descricao, const QString& resolver);
    // The same against another line of the open file (a finding the court reports on line 1).
    void erro(const QString& campo, const QString& descricao, const QString& resolver, int linha);
    void advertencia(const QString& campo, const QString& descricao, const QString& resolver);
    // A finding of a check made outside the court files: `origem` stands in the file column,
    // `registro` in the line's.
    enum class Gravidade { Erro, Advertencia };
    void achado(Gravidade gravidade, const QString& origem, const QString& campo, const QString& descricao,
                const QString& resolver, int registro = 0);

    void processEvents() { m_observer.processEvents(); }
    // The run's clock (the system's unless the environment gives one).
    QDateTime now() const { return m_env.clock ? m_env.clock() : QDateTime::currentDateTime(); }
    QDate today() const { return now().date(); }

    // --- used by the driver ---
    void resetCounters();
    void startFileList(int tickedFiles);
    void stepTotal();
    // A registered writer that does not exist yet: logged as a warning when its file is ticked.
    void writerNotAvailable(const QString& code);
    // The court files completed in this run (`CdsNomesArquivos`), in order.
    const QStringList& closedFiles() const { return m_closedFiles; }
    // Every court file completed in this run, with the archive asked for or not.
    const QStringList& writtenFiles() const { return m_writtenFiles; }
    // After an exception: drops the open file (nothing is left in its place) and marks its row.
    void abandonOpenFile();
    bool hasOpenFile() const { return m_file != nullptr; }

  private:
    bool Criar_Arquivo(const QString& nomeArq, int larguraLinha);
    // The record's text followed by the line number (Seq, N of 6).
    void GravaRegistro(QString semSequencia);
    // The closing record ("99", tambranco99 blanks, the line number) unless tambranco99 is 0.
    void Fechar_Arquivo(int tambranco99);
    // One field, always `width` characters (see formatField); a value that does not fit is cut and
    // logged as an error naming `campo`, the file and the line.
    QString Ret(RetKind kind, const FieldValue& value, int width, const QString& campo);
    // The same appended to `text`.
    void appendRet(RetKind kind, const FieldValue& value, int width, const QString& campo, QString& text);
    QString formataCampo(const LayoutField& field, const Valor& valor);
    // Appends the fields' texts to `text`.
    void formataCampos(const Campos& fields, const Valores& valores, int& next, QString& text);
    void record(bool warning, const QString& tipoArquivo, const QString& arquivo, const QString& descricao,
                const QString& resolver, int registro);
    void startFileCounters(const QString& nomeArq);
    void markRowNotGenerated();
    int addRow(const FileRow& row);

    RunEnvironment m_env;
    RunObserver& m_observer;
    RunHooks& m_hooks;
    RunContext m_ctx;
    GenerationLog& m_log;

    QString m_nomeArq, m_arq, m_descrArq, m_descrReg, m_vsLinha, m_tipoErro;
    // The buffer of the line written before the last one, emptied for the next record's text.
    QString m_linhaLivre;
    int m_seq = 1, m_qtdLinha = 0, m_qtdErros = 0, m_errosGeral = 0, m_erroIgnorado = 0;
    // The log keeps a finding's time to the second: the local time is worked out once a second,
    // not once a finding.
    QDateTime momentoDoAchado();
    qint64 m_segundoDoAchado = std::numeric_limits<qint64>::min();
    QDateTime m_momentoDoAchado;
    bool m_fechar = false;

    std::unique_ptr<dataset::DataSet> m_aux[7];
    std::unique_ptr<CourtFile> m_file;
    int m_larguraLinha = 0;
    const FileLayout* m_layout = nullptr;
    QList<FileRow> m_rows;
    int m_currentRow = -1;
    QStringList m_closedFiles;
    QStringList m_writtenFiles;
    int m_total = 0, m_totalMax = 1;
    int m_partial = 0, m_partialMax = 1;
};

}  // namespace karvo::generator
