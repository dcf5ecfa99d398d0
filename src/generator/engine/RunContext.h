#pragma once

#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace karvo::db {
class Connection;
}

namespace karvo::generator {

// Index of the run-kind list: 0 planning set, 1 monthly set.
enum class RunKind { Planning = 0, Monthly = 1 };

// One item of the file list (`CheckTXT`): its text ("EMP   - ARQUIVO DOS EMPENHOS DO MÊS"), its
// tick, and whether it can be ticked (items ending "(VETADO)" cannot).
struct FileItem {
    QString text;
    bool ticked = false;
    bool enabled = true;
};

// The option boxes that writers and steps of the run read.
struct RunOptions {
    bool zipar = true;               // "Zipar Arquivos Gerados?" (CheckZipar)
    bool dotacao2012 = false;        // "Preservar Dotação Antiga" (CheckDotacao2012): OPS, AOP, RSP
    bool fazReg93 = false;           // CheckFazReg93: AOC
    bool gerarLicitacao = false;     // CheckGerarLicitacao: the nine procurement files
    bool gerarPlanoConta = false;    // CheckGerarPlanoConta: PCT, LNC and the journal links
    bool fornecedorContrato = true;  // CheckFornecedorContrato: the analysis
    bool cnpjCpf = true;             // CheckCnpjCpf: the analysis
    bool gerarUoc = false;           // CheckGerarUoc: monthly UOC
    bool detalhamento = false;       // CheckDetalhamento: the adjustments
    bool marcarTodos = true;         // "Marcar/Desmarcar Todos." (CheckBoxTXT): the bank-balance comparison
    int descrExtra = 0;              // ComboDescrExtra item index: EXT
    // The free filter (hidden edit `Edit1`): commitment numbers that EMP, LQD, ALQ and OPS limit
    // themselves to, sub-function codes that AOC limits its actions to; empty means no filter. Only
    // integers ever get here, and writers bind them as parameters (see GenerationRun::inMarkers).
    QList<qint64> filtroEmpenhos;
};

// What the generation window hands the driver on "Confirmar": the controls as the user left them.
struct RunRequest {
    std::optional<RunKind> kind;  // empty: the run-kind list has no item selected
    QString kindText;             // the run-kind list's text (for the run record)
    // The month list shows only "< SEM FINALIZAÇÃO DO DIARIO >" (no month's journal is closed).
    bool semFinalizacao = false;
    std::optional<int> mes;       // the month chosen (1 to 12); empty when none is
    std::optional<int> entidade;  // the code of the entity chosen; empty when none is
    QString entityText;     // the entity list's text ("0001 - PREFEITURA MUNICIPAL"), for the run record
    QString orgao;          // EdtOrgao
    QString unidade;        // EdtUnidade
    QString outputFolder;   // EdtLocal
    QList<FileItem> files;  // CheckTXT
    RunOptions options;
    QString filtroEmpenhos;  // the raw text of `Edit1`
    // Item positions kept in TCEMSPARAM.INI.
    int kindIndex = -1;
    int monthIndex = -1;
    int entityIndex = -1;
};

// Opens the device a court file is written through. The default writes a QSaveFile, so a file is
// in place only once complete; tests give a device that fails to stand for a full disk.
using DeviceFactory = std::function<std::unique_ptr<QIODevice>(const QString& path)>;

// What stays the same from run to run of one window.
struct RunEnvironment {
    db::Connection* connection = nullptr;
    QString programFolder;     // "beside the program": LOG_ERROS.XML, CHAVE_LNC.XML, developer marker
    QString dataFolder;        // CaminhoDB "D": TCEMSPARAM.INI, TIPO_ORGAO.XML, AMP_DSP.XML
    QString tableFolder;       // CaminhoDB "TD": the court's code tables
    QString login;             // the operating-system user, for the run record
    DeviceFactory openDevice;  // empty: QSaveFile
    // The clock of the run (generation dates, log times, run record); empty: the system clock.
    std::function<QDateTime()> clock;
    // Asks `connection` whether it answers and, when its attachment is gone (a server restart, a
    // network failure), attaches it anew in place; throws db::Error when the database cannot be
    // reached. Every run asks first. Empty: the runs use `connection` as it is.
    std::function<void()> reconnect;
};

// The run context every writer reads (the unit's run globals that do not change during a run).
struct RunContext {
    RunKind kind = RunKind::Monthly;
    std::optional<int> codEntidade;  // CodENTIDADE
    // The entity the list shows (a planning run writes for the entity of organ type 1, but checks
    // the sending record of the entity chosen).
    std::optional<int> entidadeEscolhida;
    QString mes;            // Mes: "01".."12", empty in a planning run
    QString exerc;          // Exerc: CADCLI.MEXER, "yyyy"
    QString mesAno;         // MesAno: Mes + the last two digits of Exerc
    QDate dataIni;          // DataINI: first day of the month (invalid without a month)
    QDate dataFim;          // DataFIM: last day of the month
    QString orgao;          // EdtOrgao, two digits
    QString unidade;        // EdtUnidade, two digits
    QString codMunic;       // CodMunic: CADCLI.COD_MUNIC
    QString contaTce;       // ContaTce: CADCLI.CONTATCE ("S": accounts by their court fields)
    QString uf;             // CADCLI.EST
    QString outputFolder;   // EdtLocal, ending with '/'
    QString pathTXT;        // PathTXT: the run's subfolder, ending with '/'
    QString arqZIP;         // ArqZIP: "PPA_LDO_LOA" or "BALANCETE_" + Mes
    QString entityText;     // the entity list's text (run record)
    QString kindText;       // the run-kind list's text (run record)
    QList<FileItem> files;  // the file list as ticked
    RunOptions options;

    int mesNum() const { return mes.toInt(); }
    int exercNum() const { return exerc.toInt(); }
    // The first day of the exercise: with dataFim, the bounds of the exercise up to the month.
    // Periods are bound as first and last day (DATAE BETWEEN ? AND ?) so that the date indexes
    // serve; a filter on EXTRACT(MONTH ...) reads the whole table.
    QDate inicioExercicio() const { return QDate(exercNum(), 1, 1); }
    // dataIni and dataFim of a month (1 to 12) of the exercise.
    void limitesDoMes(int month) {
        dataIni = QDate(exercNum(), month, 1);
        dataFim = QDate(exercNum(), month, dataIni.daysInMonth());
    }
    // The entity as a bound parameter (null when the run has none).
    QVariant entidade() const { return codEntidade ? QVariant(*codEntidade) : QVariant(); }
    bool isMonthly() const { return kind == RunKind::Monthly; }
};

}  // namespace karvo::generator
