// Times a monthly run of entity 1 through the real driver on a database made by
// karvo-bench-municipio, and prints, per court file written, its lines, its time and its lines per
// second beside the time of the same queries fetched with nothing else (every query the file ran,
// run again after the run with the same values, each row read) and the ratio of the two; then the
// whole run's time against all its queries, and the process's peak memory during the run.
//   karvo-bench-mensal <base.fdb> [--mes N] [--sem-plano-contas] [--zipar] [--completo] [--consultas]
//                      [--arquivos EMP,ANL,...] [--saida pasta] [--sem-aquecimento] [--repeticoes N]
//                      [--entidade N --orgao OO --unidade UU]
// --completo runs the pre-generation checks, adjustments and month analysis as well (the synthetic
// data is not meant to pass them); by default only the writers and the cross-file registries run.
// --consultas also prints each query of a file with the time until the next one; --arquivos ticks
// only the files of the codes given. A first run, not counted, warms the caches (unless
// --sem-aquecimento); the peak memory is then that of both runs, which do the same. --repeticoes N
// runs N times, each run followed by all its queries alone, and keeps the least of each time (and
// of each file's): on a shared machine whose speed drifts from minute to minute, the least is the
// time of the work itself. Each file's queries alone are then fetched N times too, keeping the least.
#include "Medida.h"
#include "generator/engine/Driver.h"
#include "generator/engine/FileLists.h"
#include "generator/registries/Registros.h"
#include "platform/core/CNumericLocale.h"
#include "platform/core/Memoria.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <sys/resource.h>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextStream>
#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>

using namespace karvo::generator;

namespace {

// The queries a run executed, with their values, kept in a temporary file in the order run, so
// that recording a run of hundreds of thousands of queries does not weigh on the memory measured.
class Gravadas {
  public:
    Gravadas() {
        if (!m_arquivo.open())
            throw std::runtime_error("não foi possível criar o arquivo temporário das consultas");
        m_fluxo.setDevice(&m_arquivo);
    }
    qint64 size() const { return static_cast<qint64>(m_posicoes.size()); }
    // Forgets the queries recorded (the next run records its own).
    void limpa() {
        m_arquivo.resize(0);
        m_arquivo.seek(0);
        m_posicoes.clear();
    }
    void grava(const QString& sql, const QVariantList& valores) {
        auto it = m_idSql.find(sql);
        if (it == m_idSql.end()) {
            it = m_idSql.insert(sql, static_cast<qint32>(m_sqls.size()));
            m_sqls << sql;
        }
        m_posicoes.push_back(m_arquivo.pos());
        m_fluxo << it.value() << static_cast<qint32>(valores.size());
        for (const QVariant& v : valores) {
            if (v.isNull() || !v.isValid()) {
                m_fluxo << qint8(0);
            } else if (v.metaType() == QMetaType::fromType<karvo::Decimal>()) {
                m_fluxo << qint8(1) << v.value<karvo::Decimal>().toString();
            } else if (v.typeId() == QMetaType::QDate) {
                m_fluxo << qint8(2) << v.toDate();
            } else if (v.typeId() == QMetaType::QDateTime) {
                m_fluxo << qint8(3) << v.toDateTime();
            } else if (v.typeId() == QMetaType::Double) {
                m_fluxo << qint8(4) << v.toDouble();
            } else if (v.typeId() == QMetaType::QByteArray) {
                m_fluxo << qint8(5) << v.toByteArray();
            } else if (v.typeId() == QMetaType::QString) {
                m_fluxo << qint8(6) << v.toString();
            } else if (v.canConvert<qlonglong>()) {
                m_fluxo << qint8(7) << v.toLongLong();
            } else {
                m_fluxo << qint8(6) << v.toString();
            }
        }
    }
    // Calls `consulta(sql, valores)` for the queries [primeira, primeira + quantas), in order.
    template <typename F>
    void cada(qint64 primeira, qint64 quantas, F consulta) {
        if (quantas <= 0)
            return;
        const qint64 fim = m_arquivo.pos();
        m_arquivo.seek(m_posicoes[size_t(primeira)]);
        for (qint64 i = 0; i < quantas; ++i) {
            qint32 id = 0, n = 0;
            m_fluxo >> id >> n;
            QVariantList valores;
            for (qint32 k = 0; k < n; ++k) {
                qint8 tipo = 0;
                m_fluxo >> tipo;
                switch (tipo) {
                    case 1: {
                        QString t;
                        m_fluxo >> t;
                        valores << QVariant::fromValue(*karvo::Decimal::parse(t));
                        break;
                    }
                    case 2:
                        valores << le<QDate>();
                        break;
                    case 3:
                        valores << le<QDateTime>();
                        break;
                    case 4:
                        valores << le<double>();
                        break;
                    case 5:
                        valores << le<QByteArray>();
                        break;
                    case 6:
                        valores << le<QString>();
                        break;
                    case 7:
                        valores << le<qint64>();
                        break;
                    default:
                        valores << QVariant();
                }
            }
            consulta(m_sqls.at(id), valores);
        }
        m_arquivo.seek(fim);
    }

  private:
    template <typename T>
    QVariant le() {
        T valor{};
        m_fluxo >> valor;
        return QVariant::fromValue(valor);
    }

    QTemporaryFile m_arquivo;
    QDataStream m_fluxo;
    QStringList m_sqls;
    QHash<QString, qint32> m_idSql;
    std::vector<qint64> m_posicoes;
};

// The time of each file, from the row that starts it to the row that completes it.
class Cronometro : public RunObserver {
  public:
    struct Arquivo {
        QString nome;
        qint64 linhas = 0;
        qint64 nanos = 0;
        qint64 primeiraConsulta = 0, consultas = 0;  // in `todas`
    };
    QList<Arquivo> arquivos;
    // All the run's queries; those of a file are the ones run while it was open.
    Gravadas todas;
    // Every SELECT the run executes.
    void executada(const QString& sql, const QVariantList& valores) {
        const QStringView inicio = QStringView(sql).trimmed().left(6);
        if (inicio.compare(u"SELECT", Qt::CaseInsensitive) != 0)
            return;
        todas.grava(sql, valores);
    }
    QStringList mensagens;

    void fileStarted(int row, const FileRow&) override {
        m_linha = row;
        m_relogio.start();
        m_primeiraConsulta = todas.size();
    }
    void fileFinished(int row, const FileRow& content) override {
        // A writer not built yet shows a row without lines and writes no file.
        if (row != m_linha || !m_relogio.isValid() || content.linhas.toLongLong() == 0)
            return;
        fechaConsulta();
        arquivos.append({content.arquivo, content.linhas.toLongLong(), m_relogio.nsecsElapsed(),
                         m_primeiraConsulta, todas.size() - m_primeiraConsulta});
        m_relogio.invalidate();
    }
    // With --consultas: each query of a file and the time until the next one (or the file's end).
    bool consultas = false;
    void sqlEcho(const QStringList& lines) override {
        if (!consultas)
            return;
        fechaConsulta();
        m_consulta = lines.value(1) + u' ' + lines.value(3).left(60);
        m_relogioConsulta.start();
    }
    void fechaConsulta() {
        if (m_relogioConsulta.isValid())
            out() << QStringLiteral("  %1 s  %2")
                         .arg(m_relogioConsulta.nsecsElapsed() / 1e9, 8, 'f', 3)
                         .arg(m_consulta)
                  << Qt::endl;
        m_relogioConsulta.invalidate();
    }
    void message(const RunMessage& message) override { mensagens << message.text; }
    // Findings recorded (duplicates are not).
    qint64 achados = 0;
    void logChanged() override { ++achados; }
    int choose(const RunMessage& message, const QStringList&) override {
        mensagens << message.text;
        return -1;
    }

  private:
    int m_linha = -1;
    qint64 m_primeiraConsulta = 0;
    QElapsedTimer m_relogio;
    QString m_consulta;
    QElapsedTimer m_relogioConsulta;
};

// Copies the files of `origem` into `destino` (created); false, with the file, when one fails.
bool copiaPasta(const QDir& origem, const QString& destino, QString* falha) {
    QDir().mkpath(destino);
    for (const QString& nome : origem.entryList(QDir::Files)) {
        if (!QFile::copy(origem.filePath(nome), QDir(destino).filePath(nome))) {
            *falha = origem.filePath(nome);
            return false;
        }
    }
    return true;
}

// Runs the queries again with their values, reading every row and nothing else; seconds.
// Reading them back from the file is not timed.
double buscaCrua(karvo::db::Connection& connection, Gravadas& gravadas, qint64 primeira, qint64 quantas) {
    std::unordered_map<QString, std::unique_ptr<karvo::db::Statement>> preparadas;
    QElapsedTimer relogio;
    qint64 nanos = 0;
    karvo::db::Transaction tx(connection, karvo::db::Transaction::Mode::ReadOnly);
    gravadas.cada(primeira, quantas, [&](const QString& sql, const QVariantList& valores) {
        relogio.start();
        auto& q = preparadas[sql];
        if (!q)
            q = std::make_unique<karvo::db::Statement>(connection, sql);
        q->execute(tx, valores);
        while (q->next()) {
        }
        nanos += relogio.nsecsElapsed();
    });
    return nanos / 1e9;
}

// The limit a month's run is measured against: the month's rows of entity 1 in every table the
// monthly files read, each through its date index (the entity's table reached by its key), every
// column fetched. A run that read each of them once, and nothing else, would take this long.
struct Referencia {
    QString tabela, sql;
};
const QList<Referencia>& referencias() {
    static const QList<Referencia> lista{
        {QStringLiteral("DESPES (empenhos, anulações, reforços)"),
         QStringLiteral("SELECT A.* FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                        "WHERE A.DATAE BETWEEN ? AND ? AND B.EMPRESA = ?")},
        {QStringLiteral("DESSUB (liquidações)"),
         QStringLiteral(
             "SELECT A.* FROM DESSUB A INNER JOIN DESPES E ON E.PKEMP = A.PKEMP "
             "INNER JOIN DESDIS B ON B.FICHA = E.FICHA WHERE A.DATAE BETWEEN ? AND ? AND B.EMPRESA = ?")},
        {QStringLiteral("ORDPAG (ordens)"),
         QStringLiteral("SELECT A.* FROM ORDPAG A WHERE A.DTPAG BETWEEN ? AND ? AND A.EMPRESA = ?")},
        {QStringLiteral("RATEIO_PAGAMENTO (movimentos das ordens)"),
         QStringLiteral(
             "SELECT A.* FROM RATEIO_PAGAMENTO A WHERE A.DTLAN BETWEEN ? AND ? AND A.EMPRESA = ?")},
        {QStringLiteral("RECEIT (receitas e extraorçamentárias)"),
         QStringLiteral("SELECT A.* FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = A.FICHA "
                        "WHERE A.DTLAN BETWEEN ? AND ? AND B.EMPRESA = ?")},
        {QStringLiteral("CONDIA_TCE (diário)"),
         QStringLiteral("SELECT A.* FROM CONDIA_TCE A WHERE A.DATAE BETWEEN ? AND ? AND A.UG = ?")},
        {QStringLiteral("ORDCAI (movimentos bancários)"),
         QStringLiteral("SELECT A.* FROM ORDCAI A INNER JOIN DESCON C ON C.CONTA = A.CONTA "
                        "WHERE A.DTLAN BETWEEN ? AND ? AND C.EMPRESA = ?")},
        {QStringLiteral("TRANSFERENCIA (transferências)"),
         QStringLiteral(
             "SELECT A.* FROM TRANSFERENCIA A INNER JOIN DESCON_DETALHE L ON L.CONTAD = A.CONTADORIGEM "
             "INNER JOIN DESCON C ON C.CONTA = L.CONTA WHERE A.DTLAN BETWEEN ? AND ? AND C.EMPRESA = ?")},
        {QStringLiteral("CONTRATOS (contratos)"),
         QStringLiteral("SELECT A.* FROM CONTRATOS A WHERE A.DTASSI BETWEEN ? AND ? AND A.EMPRESA = ?")},
        {QStringLiteral("CONTRATOSADITAMENTO (aditivos)"),
         QStringLiteral(
             "SELECT A.* FROM CONTRATOSADITAMENTO A INNER JOIN CONTRATOS B ON B.CODIGO = A.CONTRATO "
             "WHERE A.DTLAN BETWEEN ? AND ? AND B.EMPRESA = ?")},
    };
    return lista;
}

// Seconds to read each table's month (`porTabela`, rows in `linhas`) and in all.
double buscaReferencia(karvo::db::Connection& connection, const QDate& inicio, const QDate& fim,
                       std::vector<double>& porTabela, std::vector<qint64>& linhas) {
    karvo::db::Transaction tx(connection, karvo::db::Transaction::Mode::ReadOnly);
    porTabela.assign(size_t(referencias().size()), 0);
    linhas.assign(size_t(referencias().size()), 0);
    double total = 0;
    for (qsizetype i = 0; i < referencias().size(); ++i) {
        QElapsedTimer relogio;
        relogio.start();
        karvo::db::Statement q(connection, referencias()[i].sql);
        q.execute(tx, {inicio, fim, 1});
        qint64 n = 0;
        // Each row fetched whole from the base; values are decoded only when read, as the run's
        // queries replayed alone are.
        while (q.next())
            ++n;
        porTabela[size_t(i)] = relogio.nsecsElapsed() / 1e9;
        linhas[size_t(i)] = n;
        total += porTabela[size_t(i)];
    }
    return total;
}

QString razao(double tempo, double cru) {
    return cru > 0 ? QString::number(tempo / cru, 'f', 2) + u'x' : QStringLiteral("-");
}

}  // namespace

int main(int argc, char** argv) {
    // As the program does, so that the peak measured is the program's.
    karvo::devolveBlocosGrandesAoSistema();
    QCoreApplication app(argc, argv);
    karvo::useCNumericLocale();  // as the program does
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    QString base, saida;
    int mes = 3;
    bool planoContas = true, zipar = false, completo = false, consultas = false, aquecer = true;
    int repeticoes = 1, entidade = 1;
    // The city hall's court organ and unit (db/demo).
    QString orgao = QStringLiteral("01"), unidade = QStringLiteral("02");
    QStringList codigos;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == u"--mes" && !args.isEmpty()) {
            mes = args.takeFirst().toInt();
        } else if (arg == u"--saida" && !args.isEmpty()) {
            saida = args.takeFirst();
        } else if (arg == u"--sem-plano-contas") {
            planoContas = false;
        } else if (arg == u"--sem-aquecimento") {
            aquecer = false;
        } else if (arg == u"--repeticoes" && !args.isEmpty()) {
            repeticoes = args.takeFirst().toInt();
        } else if (arg == u"--entidade" && !args.isEmpty()) {
            entidade = args.takeFirst().toInt();
        } else if (arg == u"--orgao" && !args.isEmpty()) {
            orgao = args.takeFirst();
        } else if (arg == u"--unidade" && !args.isEmpty()) {
            unidade = args.takeFirst();
        } else if (arg == u"--zipar") {
            zipar = true;
        } else if (arg == u"--completo") {
            completo = true;
        } else if (arg == u"--consultas") {
            consultas = true;
        } else if (arg == u"--arquivos" && !args.isEmpty()) {
            codigos = args.takeFirst().toUpper().split(u',', Qt::SkipEmptyParts);
        } else if (base.isEmpty() && !arg.startsWith(u'-')) {
            base = arg;
        } else {
            base.clear();
            break;
        }
    }
    if (base.isEmpty() || mes < 1 || mes > 12 || repeticoes < 1 || entidade < 1) {
        err << "uso: karvo-bench-mensal <base.fdb> [--mes N] [--sem-plano-contas] [--zipar] [--completo] "
               "[--consultas] [--arquivos EMP,ANL,...] [--saida pasta] [--sem-aquecimento] "
               "[--repeticoes N] [--entidade N --orgao OO --unidade UU]\n";
        return 2;
    }

    QTemporaryDir temporaria;
    if (saida.isEmpty())
        saida = temporaria.filePath(QStringLiteral("saida"));
    const QString programa = temporaria.filePath(QStringLiteral("programa"));
    QDir().mkpath(saida);
    QDir().mkpath(programa);
    // The run writes its options (TCEMSPARAM.INI) into the data folder: the demo's data and court
    // tables are copied so that the source tree stays untouched.
    const QDir fonte(QStringLiteral(KARVO_SOURCE_DIR));
    const QString dados = temporaria.filePath(QStringLiteral("dados"));
    const QString tabelas = temporaria.filePath(QStringLiteral("tabelas"));
    QString falha;
    if (!temporaria.isValid() ||
        !copiaPasta(QDir(fonte.filePath(QStringLiteral("db/demo/data"))), dados, &falha) ||
        !copiaPasta(QDir(fonte.filePath(QStringLiteral("db/demo/MELDRA"))), tabelas, &falha)) {
        err << "não foi possível copiar " << (falha.isEmpty() ? temporaria.path() : falha)
            << " para a pasta temporária\n";
        return 1;
    }

    try {
        karvo::db::ConnectParams params;
        params.database = QDir().absoluteFilePath(base);
        auto connection = karvo::db::Connection::attach(params);

        RunEnvironment env;
        env.connection = connection.get();
        env.programFolder = programa;
        env.dataFolder = dados;
        env.tableFolder = tabelas;
        env.login = QStringLiteral("bench");

        RunHooks hooks = completo ? RunHooks::standard() : RunHooks();
        if (!completo)
            hooks.registries = std::make_unique<Registros>();
        Cronometro cronometro;
        cronometro.consultas = consultas;
        Driver driver(env, cronometro, std::move(hooks));

        RunRequest request;
        request.kind = RunKind::Monthly;
        request.kindText = QStringLiteral("SUBANEXO II - BALANCETES");
        request.mes = mes;
        request.entidade = entidade;
        request.entityText = entidade == 1 ? QStringLiteral("0001 - PREFEITURA MUNICIPAL DE VALE DO SOL")
                                           : QStringLiteral("%1").arg(entidade, 4, 10, QChar(u'0'));
        request.orgao = orgao;
        request.unidade = unidade;
        request.outputFolder = saida + u'/';
        request.files = fileList(RunKind::Monthly, true);
        if (!codigos.isEmpty()) {
            for (FileItem& item : request.files)
                item.ticked = item.enabled && codigos.contains(item.text.left(3));
        }
        request.options.zipar = zipar;
        request.options.gerarPlanoConta = planoContas;
        request.kindIndex = 1;
        request.monthIndex = mes - 1;
        request.entityIndex = 0;

        // A first run, not counted, brings the database's pages into the caches: the run and its
        // queries alone are then timed alike.
        if (aquecer) {
            driver.BtnConfirmaClick(request);
            cronometro.arquivos.clear();
            cronometro.mensagens.clear();
            cronometro.achados = 0;
        }
        const double memoriaAntes = picoMemoriaMb();
        const auto grava = [&cronometro](const QString& sql, const QVariantList& valores) {
            cronometro.executada(sql, valores);
        };
        karvo::db::setExecuteTrace(grava);
        const QDate inicioMes = [&] {
            karvo::db::Transaction tx(*connection, karvo::db::Transaction::Mode::ReadOnly);
            karvo::db::Statement q(*connection, QStringLiteral("SELECT MEXER FROM CADCLI"));
            q.execute(tx);
            return QDate(q.next() ? q.value(0).toInt() : 0, mes, 1);
        }();
        const QDate fimMes = inicioMes.addMonths(1).addDays(-1);
        // Each file's least time over the repetitions (the files are the same in each run).
        double segundos = 0, cruTotal = 0, memoriaDepois = 0, referencia = 0;
        std::vector<double> referenciaTabela, menorTabela;
        std::vector<qint64> linhasTabela;
        RunOutcome outcome;
        std::vector<qint64> menorArquivo;
        for (int r = 0; r < repeticoes; ++r) {
            cronometro.arquivos.clear();
            cronometro.mensagens.clear();
            cronometro.achados = 0;
            cronometro.todas.limpa();
            QElapsedTimer total;
            total.start();
            outcome = driver.BtnConfirmaClick(request);
            const double s = total.nsecsElapsed() / 1e9;
            segundos = r == 0 ? s : std::min(segundos, s);
            menorArquivo.resize(size_t(cronometro.arquivos.size()), std::numeric_limits<qint64>::max());
            for (qsizetype i = 0; i < cronometro.arquivos.size(); ++i)
                menorArquivo[size_t(i)] = std::min(menorArquivo[size_t(i)], cronometro.arquivos[i].nanos);
            if (r == 0)
                memoriaDepois = picoMemoriaMb();
            // Every query of the run, inside the files or not (the month's journal, the
            // registries), right after it: the run and its queries alone take turns.
            karvo::db::setExecuteTrace({});
            const double cru = buscaCrua(*connection, cronometro.todas, 0, cronometro.todas.size());
            cruTotal = r == 0 ? cru : std::min(cruTotal, cru);
            // And the limit: the month's rows of every table the run reads, once.
            const double ref =
                buscaReferencia(*connection, inicioMes, fimMes, referenciaTabela, linhasTabela);
            referencia = r == 0 ? ref : std::min(referencia, ref);
            menorTabela.resize(referenciaTabela.size(), std::numeric_limits<double>::max());
            for (size_t i = 0; i < referenciaTabela.size(); ++i)
                menorTabela[i] = std::min(menorTabela[i], referenciaTabela[i]);
            karvo::db::setExecuteTrace(grava);
        }
        karvo::db::setExecuteTrace({});

        out() << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(QStringLiteral("Arquivo"), -14)
                     .arg(QStringLiteral("Linhas"), 10)
                     .arg(QStringLiteral("Segundos"), 10)
                     .arg(QStringLiteral("Linhas/s"), 12)
                     .arg(QStringLiteral("Consultas"), 10)
                     .arg(QStringLiteral("Razão"), 7)
              << Qt::endl;
        qint64 linhas = 0;
        double tempoArquivos = 0, cruArquivos = 0;
        for (qsizetype i = 0; i < cronometro.arquivos.size(); ++i) {
            const Cronometro::Arquivo& a = cronometro.arquivos[i];
            const double s = menorArquivo[size_t(i)] / 1e9;
            double cru = buscaCrua(*connection, cronometro.todas, a.primeiraConsulta, a.consultas);
            for (int r = 1; r < repeticoes; ++r)
                cru =
                    std::min(cru, buscaCrua(*connection, cronometro.todas, a.primeiraConsulta, a.consultas));
            linhas += a.linhas;
            tempoArquivos += s;
            cruArquivos += cru;
            out() << QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(a.nome, -14)
                         .arg(a.linhas, 10)
                         .arg(s, 10, 'f', 3)
                         .arg(s > 0 ? a.linhas / s : 0.0, 12, 'f', 0)
                         .arg(cru, 10, 'f', 3)
                         .arg(razao(s, cru), 7)
                  << Qt::endl;
        }
        out() << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(QStringLiteral("arquivos"), -14)
                     .arg(linhas, 10)
                     .arg(tempoArquivos, 10, 'f', 3)
                     .arg(tempoArquivos > 0 ? linhas / tempoArquivos : 0.0, 12, 'f', 0)
                     .arg(cruArquivos, 10, 'f', 3)
                     .arg(razao(tempoArquivos, cruArquivos), 7)
              << Qt::endl;
        out() << "execução completa: " << QString::number(segundos, 'f', 3)
              << " s; consultas sozinhas: " << QString::number(cruTotal, 'f', 3) << " s ("
              << cronometro.todas.size() << "); razão: " << razao(segundos, cruTotal) << "; situação "
              << static_cast<int>(outcome.status) << " (2 = concluída)";
        if (repeticoes > 1)
            out() << "; o menor tempo de " << repeticoes << " execuções e de " << repeticoes
                  << " buscas, alternadas";
        out() << Qt::endl;
        out() << "referência (as linhas do mês de cada tabela, pelo índice de data):" << Qt::endl;
        for (qsizetype i = 0; i < referencias().size(); ++i)
            out() << QStringLiteral("  %1 %2 linhas %3 s")
                         .arg(referencias()[i].tabela, -44)
                         .arg(linhasTabela[size_t(i)], 9)
                         .arg(menorTabela[size_t(i)], 8, 'f', 3)
                  << Qt::endl;
        out() << "execução completa: " << QString::number(segundos, 'f', 3)
              << " s; referência: " << QString::number(referencia, 'f', 3)
              << " s; razão: " << razao(segundos, referencia) << Qt::endl;
        out() << "pico de memória: " << QString::number(memoriaAntes, 'f', 1) << " MB antes da execução, "
              << QString::number(memoriaDepois, 'f', 1) << " MB ao fim; " << cronometro.achados
              << " achados no log" << Qt::endl;
        // The commonest findings, by file and field, so that a run slowed by its log is understood.
        QHash<QString, int> porCampo;
        for (int i = 0; i < driver.log().size(); ++i) {
            const LogRow r = driver.log().row(i);
            ++porCampo[r.tipoArquivo.trimmed() + u' ' + r.arquivo.trimmed()];
        }
        QList<QPair<int, QString>> maiores;
        for (auto it = porCampo.cbegin(); it != porCampo.cend(); ++it)
            maiores.append({it.value(), it.key()});
        std::sort(maiores.begin(), maiores.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        for (qsizetype i = 0; i < std::min<qsizetype>(maiores.size(), 5); ++i)
            out() << "  " << maiores[i].first << " achados: " << maiores[i].second << Qt::endl;
        if (!cronometro.mensagens.isEmpty())
            out() << "mensagens: " << cronometro.mensagens.join(QStringLiteral(" | ")) << Qt::endl;
        return outcome.status == RunOutcome::Status::Completed ? 0 : 1;
    } catch (const karvo::db::Error& e) {
        err << e.text() << "\n";
        return 1;
    }
}
