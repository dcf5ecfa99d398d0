/*
 * Runs the month analysis and turns its findings into the end of a generation run. analisarMes
 * builds the list of checks, where checks 1 and 5 depend on the run's options, and runs them one
 * by one. Each check returns lines, and only the checks with lines go into the result, under their
 * fixed number and header. The progress callback runs before each check and can stop the analysis,
 * which marks the result as cancelled. AnaliseMensal::ANALISAR calls this through analisa and
 * shows either the findings or the cancellation. It returns true to end the run.
 */
#include "generator/analysis/AnaliseMensal.h"

#include "generator/analysis/AnaliseVerificacoes.h"
#include "generator/engine/GenerationRun.h"
#include "generator/engine/RunContext.h"
#include "platform/db/Database.h"

namespace karvo::generator {

// This is a linear search by check number. It returns the first match, or an empty list when that
// check found nothing or was not run.
QStringList AnaliseResultado::linhas(int numero) const {
    for (const AnaliseVerificacao& v : verificacoes) {
        if (v.numero == numero)
            return v.linhas;
    }
    return {};
}

QStringList AnaliseResultado::memo() const {
    QStringList text;
    for (const AnaliseVerificacao& v : verificacoes)
        text << QStringLiteral(" ") << v.linhas << QStringLiteral(" ");
    return text;
}

namespace {

// One entry of the check list: its fixed number, its UTF-8 header and the closure that runs it.
struct Verificacao {
    int numero;
    const char* cabecalho;
    std::function<QStringList()> executa;
};

}  // namespace

AnaliseResultado analisarMes(const RunContext& ctx, db::Connection& connection,
                             const ProgressoAnalise& progresso) {
    using namespace analise;
    const Parametros p{ctx.entidade(), ctx.mesNum(), ctx.exercNum()};
    // Every check reads in a transaction of its own, so each sees the data as committed when it runs.
    const auto le = [&](QStringList (*check)(db::Transaction&, const Parametros&)) {
        return [&connection, &p, check] {
            db::Transaction tx(connection, db::Transaction::Mode::ReadOnly);
            QStringList findings = check(tx, p);
            tx.commit();
            return findings;
        };
    };

    // Skipped checks leave no gap in numbering: with option 1 off, check 2 keeps number 2. Only
    // `total`, the count passed to progress, shrinks.
    QList<Verificacao> verificacoes;
    if (ctx.options.cnpjCpf)
        verificacoes << Verificacao{1, "########## => VERIFICANDO CPF/CNPJ DOS FORNECEDORES",
                                    le(verificaCnpjCpf)};
    verificacoes << Verificacao{2, "########## => VERIFICANDO EMPENHOS DE REFORÇO",
                                le(verificaEmpenhosReforco)}
                 << Verificacao{3, "########## => VERIFICANDO A UNIDADE EXECUTORA DA OBRA COM A DO EMPENHO",
                                le(verificaUnidadeObra)}
                 << Verificacao{4, "########## => VERIFICANDO CADASTRO DE OBRAS", le(verificaCadastroObras)};
    if (ctx.options.fornecedorContrato)
        verificacoes << Verificacao{5, "########## => CONTRATOS - Verificação dos Fornecedores",
                                    le(verificaFornecedorContrato)};
    verificacoes
        << Verificacao{6, "########## => CONTRATOS - Verificação da Data de Vigência...",
                       le(verificaVigenciaContrato)}
        << Verificacao{7, "########## => CONTRATOS - Verificação da Data de Publicação...",
                       le(verificaPublicacaoContrato)}
        << Verificacao{8, "########## => ORDENS DE PAGAMENTO - Histórico da OP", le(verificaHistoricoOP)}
        << Verificacao{9, "########## => VERIFICANDO FICHAS EXTRA-ORÇAMENTÁRIA", le(verificaFichasExtra)}
        << Verificacao{10, "########## => VERIFICANDO RESTOS À PAGAR", le(verificaRestosPagar)}
        << Verificacao{11, "########## => VERIFICANDO SALDO DAS CONTAS CORRENTES", le(verificaSaldoContas)}
        << Verificacao{12, "########## => UNIDADE DE MEDIDA - Verificação da Unidade de Medida...",
                       [&connection] { return verificaUnidadesMedida(connection); }}
        << Verificacao{13, "########## => DESPESAS - Verificação da Fonte de Recurso...",
                       le(verificaFonteRecurso)}
        << Verificacao{14, "########## => FECHAMENTO - Verificação de Fechamento...", le(verificaFechamento)};

    AnaliseResultado result;
    const int total = static_cast<int>(verificacoes.size());
    for (int i = 0; i < total; ++i) {
        const Verificacao& v = verificacoes.at(i);
        // The callback receives the number of checks already done. With 14 checks, before the
        // fourth it gets 3, 14 and the fourth header. A false return stops before that check runs;
        // the findings already kept come back with `cancelada` set.
        if (progresso && !progresso(i, total, QString::fromUtf8(v.cabecalho))) {
            result.cancelada = true;
            return result;
        }
        const QStringList findings = v.executa();
        if (!findings.isEmpty()) {
            // The stored lines are the header, a line holding one blank, and then the findings.
            // This is the layout that `memo` and the window read.
            QStringList lines{QString::fromUtf8(v.cabecalho), QStringLiteral(" ")};
            lines << findings;
            result.verificacoes << AnaliseVerificacao{v.numero, lines};
        }
    }
    // The final call reports done == total with an empty heading. Its return value is ignored
    // because nothing is left to stop.
    if (progresso)
        progresso(total, total, QString());
    return result;
}

QString analiseCanceladaTexto() {
    return QStringLiteral(
        "A análise do mês foi cancelada antes do fim: nenhum arquivo foi gerado e as verificações "
        "não concluídas não foram mostradas. Confirme a geração de novo para analisar o mês inteiro.");
}

AnaliseMensal::AnaliseMensal(Apresentacao apresentacao) : m_apresentacao(std::move(apresentacao)) {}

bool AnaliseMensal::ANALISAR(GenerationRun& run) {
    // `m_ultimo` is cleared first, so an early return leaves no result from an earlier run in
    // `ultimoResultado`.
    m_ultimo = {};
    const RunContext& ctx = run.ctx();
    // Without an entity, or with a month outside 1 to 12, no check runs and the run goes on
    // (false).
    if (!ctx.codEntidade || ctx.mesNum() < 1 || ctx.mesNum() > 12)
        return false;
    m_ultimo = analisa(run);
    if (m_ultimo.cancelada) {
        // Whatever was found so far is not the month's analysis: the run stops and says why.
        RunMessage message;
        message.caption = QStringLiteral("Análise de Inconsistências");
        message.text = analiseCanceladaTexto();
        message.icon = MessageIcon::Warning;
        run.observer().message(message);
        return true;
    }
    // A complete analysis with no findings lets the run continue.
    if (!m_ultimo.encontrou())
        return false;
    if (m_apresentacao) {
        m_apresentacao(run, m_ultimo);
    } else {
        RunMessage message;
        message.caption = QStringLiteral("Análise de Inconsistências");
        message.text = m_ultimo.memo().join(u'\n');
        message.icon = MessageIcon::Warning;
        run.observer().message(message);
    }
    return true;
}

AnaliseResultado AnaliseMensal::analisa(GenerationRun& run) {
    RunObserver& observer = run.observer();
    AnaliseResultado result =
        analisarMes(run.ctx(), run.db(), [&run, &observer](int feitas, int total, const QString&) {
            observer.partialProgress(feitas, total);
            observer.currentRecordText(
                feitas < total
                    ? QStringLiteral("Analisando o mês: verificação %1 de %2").arg(feitas + 1).arg(total)
                    : QString());
            run.processEvents();
            return !run.Fechar();
        });
    return result;
}

}  // namespace karvo::generator
