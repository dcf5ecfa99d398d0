#include "generator/analysis/AnaliseMensal.h"

#include "generator/analysis/AnaliseVerificacoes.h"
#include "generator/engine/GenerationRun.h"
#include "generator/engine/RunContext.h"
#include "platform/db/Database.h"

namespace karvo::generator {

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

AnaliseResultado analisarMes(const RunContext& ctx, db::Connection& connection,
                             const std::function<void()>& processEvents) {
    using namespace analise;
    const Parametros p{ctx.entidade(), ctx.mesNum()};
    AnaliseResultado result;
    const auto registra = [&](int numero, const char* header, const QStringList& findings) {
        if (!findings.isEmpty()) {
            QStringList lines{QString::fromUtf8(header), QStringLiteral(" ")};
            lines << findings;
            result.verificacoes << AnaliseVerificacao{numero, lines};
        }
        if (processEvents)
            processEvents();
    };
    // Every check reads in a transaction of its own, so each sees the data as committed when it runs.
    const auto le = [&](QStringList (*check)(db::Transaction&, const Parametros&)) {
        db::Transaction tx(connection, db::Transaction::Mode::ReadOnly);
        QStringList findings = check(tx, p);
        tx.commit();
        return findings;
    };

    if (ctx.options.cnpjCpf)
        registra(1, "########## => VERIFICANDO CPF/CNPJ DOS FORNECEDORES", le(verificaCnpjCpf));
    registra(2, "########## => VERIFICANDO EMPENHOS DE REFORÇO", le(verificaEmpenhosReforco));
    registra(3, "########## => VERIFICANDO A UNIDADE EXECUTORA DA OBRA COM A DO EMPENHO",
             le(verificaUnidadeObra));
    registra(4, "########## => VERIFICANDO CADASTRO DE OBRAS", le(verificaCadastroObras));
    if (ctx.options.fornecedorContrato)
        registra(5, "########## => CONTRATOS - Verificação dos Fornecedores", le(verificaFornecedorContrato));
    registra(6, "########## => CONTRATOS - Verificação da Data de Vigência...", le(verificaVigenciaContrato));
    registra(7, "########## => CONTRATOS - Verificação da Data de Publicação...",
             le(verificaPublicacaoContrato));
    registra(8, "########## => ORDENS DE PAGAMENTO - Histórico da OP", le(verificaHistoricoOP));
    registra(9, "########## => VERIFICANDO FICHAS EXTRA-ORÇAMENTÁRIA", le(verificaFichasExtra));
    registra(10, "########## => VERIFICANDO RESTOS À PAGAR", le(verificaRestosPagar));
    registra(11, "########## => VERIFICANDO SALDO DAS CONTAS CORRENTES", le(verificaSaldoContas));
    registra(12, "########## => UNIDADE DE MEDIDA - Verificação da Unidade de Medida...",
             verificaUnidadesMedida(connection));
    registra(13, "########## => DESPESAS - Verificação da Fonte de Recurso...", le(verificaFonteRecurso));
    registra(14, "########## => FECHAMENTO - Verificação de Fechamento...", le(verificaFechamento));
    return result;
}

AnaliseMensal::AnaliseMensal(Apresentacao apresentacao) : m_apresentacao(std::move(apresentacao)) {}

bool AnaliseMensal::ANALISAR(GenerationRun& run) {
    m_ultimo = {};
    const RunContext& ctx = run.ctx();
    if (!ctx.codEntidade || ctx.mesNum() < 1 || ctx.mesNum() > 12)
        return false;
    m_ultimo = analisarMes(ctx, run.db(), [&run] { run.processEvents(); });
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

}  // namespace karvo::generator
