/*
 * Defines the rows of the report chooser's three tabs; each row is a caption plus what picking it
 * does. A row may build a RelatorioAnexo through a factory, or open a window through an
 * AbreJanela. It may instead appear disabled, with an AcaoLinha that names the other module; the
 * texto functions hold the messages for those modules. The helpers fill only the LinhaAnexo fields
 * that each kind needs and leave the rest at their defaults. Each list is a function-local static,
 * built on its first call and kept for the program's lifetime, so callers may hold the references
 * returned; linhasDaAba picks a tab's list.
 */
#include "reports/chooser/CatalogoAnexos.h"

#include "reports/annual/Prest_Anexo_I.h"
#include "reports/annual/Prest_Anexo_II.h"
#include "reports/annual/Prest_Anexo_IV.h"
#include "reports/annual/Prest_Anexo_IX.h"
#include "reports/annual/Prest_Anexo_V.h"
#include "reports/annual/Prest_Anexo_VI.h"
#include "reports/annual/Prest_Anexo_VII.h"
#include "reports/annual/Prest_Anexo_X.h"
#include "reports/annual/Prest_Anexo_XIX.h"
#include "reports/annual/Prest_Anexo_XVI.h"
#include "reports/annual/Prest_Anexo_XVII.h"
#include "reports/annual/Prest_Anexo_XVIII.h"
#include "reports/annual/Prest_Anexo_XX.h"
#include "reports/annual/Prest_Anexo_XXI.h"
#include "reports/annual/Prest_Anexo_XXII.h"
#include "reports/annual/Prest_Anexo_XXIV.h"
#include "reports/annual/Prest_Anexo_XXIX.h"
#include "reports/annual/Prest_Anexo_XXVI.h"
#include "reports/annual/Prest_Anexo_XXVII.h"
#include "reports/annual/Prest_Anexo_XXVIII.h"
#include "reports/annual/Prest_Anexo_XXXI.h"
#include "reports/annual/Prest_Anexo_XXXIV.h"
#include "reports/balances/AcompOrc.h"
#include "reports/balances/Anexo_I.h"
#include "reports/balances/Financeiro.h"
#include "reports/balances/LrfSimples.h"
#include "reports/expenses/ListaEmpPorCod.h"
#include "reports/monthly/Mensal_Anexo_I.h"
#include "reports/monthly/Mensal_Anexo_III.h"
#include "reports/monthly/Mensal_Anexo_IV.h"
#include "reports/monthly/Mensal_Anexo_Rendas_Locais.h"
#include "reports/monthly/Mensal_Anexo_V.h"
#include "reports/monthly/Mensal_Anexo_VI.h"
#include "reports/monthly/Mensal_Anexo_VII.h"
#include "reports/monthly/Mensal_Anexo_VIII.h"
#include "reports/monthly/Mensal_DespElem.h"
#include "reports/monthly/Mensal_Disponivel_vinculo.h"
#include "reports/monthly/Mensal_Ensino_212.h"
#include "reports/monthly/Mensal_Ensino_Fundef.h"
#include "reports/monthly/Mensal_Saude_I.h"
#include "reports/monthly/Mensal_Termo.h"
#include "reports/monthly/UMediaFicha.h"

namespace karvo::reports {

namespace {

// Turns a report class into a factory. The captureless lambda creates a new T from the services,
// context and owner on each call and hands ownership to the caller as a RelatorioAnexo. T must
// derive from RelatorioAnexo and take those three arguments.
template <class T>
FabricaRelatorio fabrica() {
    return [](shell::ServicosRelatorio& s, const ContextoImpressao& c,
              QWidget* owner) -> std::unique_ptr<RelatorioAnexo> { return std::make_unique<T>(s, c, owner); };
}

// Row of kind Relatorio. Captions are UTF-8 literals with accented letters, hence fromUtf8. tag
// defaults to false; only some rows of the balance and LRF tabs pass true.
LinhaAnexo relatorio(const char* caption, FabricaRelatorio f, bool tag = false) {
    LinhaAnexo l;
    l.caption = QString::fromUtf8(caption);
    l.acao = AcaoLinha::Relatorio;
    l.fabrica = std::move(f);
    l.tag = tag;
    return l;
}

// A report over a typed annex table, whose values the data-entry window of "Digitação" keeps.
LinhaAnexo digitado(const char* caption, FabricaRelatorio f, const char* digitacao) {
    LinhaAnexo l = relatorio(caption, std::move(f));
    // The data-entry identifiers, such as TFrmDigVII, are plain ASCII, so Latin-1 decoding reads
    // them unchanged.
    l.digitacao = QString::fromLatin1(digitacao);
    return l;
}

// Row of kind Janela. abre receives the services, context, month, owner and a modal runner; the
// factory stays empty.
LinhaAnexo janela(const char* caption, AbreJanela abre) {
    LinhaAnexo l;
    l.caption = QString::fromUtf8(caption);
    l.acao = AcaoLinha::Janela;
    l.janela = std::move(abre);
    return l;
}

// A monthly analysis window: created, given the month in its Tag, printed once.
template <class T>
LinhaAnexo analiseMensal(const char* caption) {
    // The window is a local: the lambda builds it, puts the month in Tag before the single print
    // through SpeedButton1Click, and destroys it on return. The modal runner is ignored. T must
    // take (services, context, owner) and expose Tag and SpeedButton1Click.
    return janela(caption, [](shell::ServicosRelatorio& s, const ContextoImpressao& c, int mes,
                              QWidget* owner, const ExecutaModal&) {
        T relatorio(s, c, owner);
        relatorio.Tag = mes;
        relatorio.SpeedButton1Click();
    });
}

// Disabled row: only the caption, the action and the flag are set. fabrica and janela stay empty,
// so the action alone tells which module holds the report.
LinhaAnexo recusada(const char* caption, AcaoLinha acao) {
    LinhaAnexo l;
    l.caption = QString::fromUtf8(caption);
    l.acao = acao;
    l.desabilitada = true;
    return l;
}

}  // namespace

// Messages for reports held in other modules; within each message, lines are separated by \r.
QString textoQubren() {
    return QStringLiteral("Este Relatório esta disponivel no Sistema QUBREN!\rImpressão Cancelada!");
}

// Names the menu path in the other module where this annex is printed.
QString textoTorvel() {
    return QStringLiteral(
        "Este Relatório esta disponivel no Módulo TORVEL.\r"
        "Acesse modulo TORVEL > S.T.N. >> RREO 407 >>> Anexo I\rImpressão Cancelada!");
}

// Points to the bank reconciliation in the other module, which is printed there.
QString textoVornis() {
    return QStringLiteral(
        "Para imprimir a Conciliação Bancária acesse o módulo VORNIS >> Conta Corrente >> Conciliação "
        "Bancária.\rImpressão Cancelada!");
}

QString textoIndisponivel() {
    return QStringLiteral("Este relatório ainda não está disponível nesta versão do sistema.");
}

// Rows of the general annex tab. Rows backed by a data-entry window use digitado, and the rows
// held in other modules are disabled. The last row opens the expense listing through its static
// abre.
const QList<LinhaAnexo>& linhasAnexos() {
    static const QList<LinhaAnexo> linhas{
        relatorio("ANEXO I - Cadastro dos Responsáveis", fabrica<TFrmPrest_Anexo_I>()),
        relatorio("ANEXO II - Balancete de Verificação do Sistema Financeiro", fabrica<TFrmPrest_Anexo_II>()),
        relatorio("ANEXO III - Balancete de Verificação do Sistema Orçamentário",
                  fabrica<TFrmPrest_Anexo_III>()),
        relatorio("ANEXO IV - Demonstrativo das Ocorrências Mensais relativas aos repasses Concedidos",
                  fabrica<TFrmPrest_Anexo_IV>()),
        relatorio("ANEXO V - Demonstrativo Analítico dos Repasses Recebidos", fabrica<TFrmPrest_Anexo_V>()),
        relatorio(
            "ANEXO VI - Demonstrativo Analítico das ocorrências Mensais Relativas às Receitas e Despesas "
            "Extraorçamentárias",
            fabrica<TFrmPrest_Anexo_VI>()),
        digitado(
            "ANEXO VII - Demonstrativo Analítico das Ocorrências Mensais Relativas às Contrib. Previd. ao "
            "Regime Próprio de Previd. Social (RPPS)",
            fabrica<TFrmPrest_Anexo_VII>(), "TFrmDigVII"),
        digitado("ANEXO VIII - Demonstrativo Analítico das Ocorrências Mensais Relat. às Contrib. Previd. ao "
                 "Reg. Geral de Previd. Social (RGPS – INSS)",
                 fabrica<TFrmPrest_Anexo_VIII>(), "TFrmDigVIII"),
        relatorio("ANEXO IX - Demonstrativo Analítico das Ocorrências Mensais Relativas a Adiantamentos "
                  "Concedidos",
                  fabrica<TFrmPrest_Anexo_IX>()),
        relatorio("ANEXO X - Demonstrativo Analítico das Ocorrências Mensais Relativas a Diárias Concedidas",
                  fabrica<TFrmPrest_Anexo_X>()),
        recusada("ANEXO XI - Demonstrativo Analítico do Lotacionograma (Sistema QUBREN)", AcaoLinha::Qubren),
        recusada("ANEXO XII - Demonstrativo Analítico das Ocorrências Mensais Relativas ao Pessoal Admitido "
                 "(Sistema QUBREN)",
                 AcaoLinha::Qubren),
        recusada("ANEXO XIII - Demonstrativo Analítico das Ocorrências Mensais Relativas ao Pessoal "
                 "Exonerado/Demitido (Sistema QUBREN)",
                 AcaoLinha::Qubren),
        recusada(
            "ANEXO XV - Demonstrativo Analítico das Ocorrências Mensais Relativas aos Concursos Públicos "
            "para Admissão de Pessoal (Sistema QUBREN)",
            AcaoLinha::Qubren),
        relatorio("ANEXO XVI - Demonstrativo/Planilha dos Contratos com Vigência Ultrapassando o Exercício "
                  "Financeiro",
                  fabrica<TFrmPrest_Anexo_XVI>()),
        relatorio("ANEXO XVII - Demonstrativo/Contrato/Instrumentos Hábeis/Provenientes de Processo "
                  "Licitatório",
                  fabrica<TFrmPrest_Anexo_XVII>()),
        relatorio("ANEXO XVIII - Demonstrativo/Contratos/Termos Aditivos", fabrica<TFrmPrest_Anexo_XVIII>()),
        relatorio("ANEXO XIX - Demonstrativo Analítico das Ocorrências Mensais Relativas a Alterações "
                  "Contratuais",
                  fabrica<TFrmPrest_Anexo_XIX>()),
        relatorio("ANEXO XX - Demonstrativo Analítico das Ocorrências Mensais Relativas a Convênios",
                  fabrica<TFrmPrest_Anexo_XX>()),
        relatorio("ANEXO XXI - Demonstrativo Analítico das Ocorrências Mensais Relativas a Alterações de "
                  "Convênios",
                  fabrica<TFrmPrest_Anexo_XXI>()),
        relatorio(
            "ANEXO XXII - Demonstrativo Analítico das Ocorrências Mensais Relativas a Transferências de "
            "Convênios Recebidas e Concedidas",
            fabrica<TFrmPrest_Anexo_XXII>()),
        digitado(
            "ANEXO XXIV - Demonstrativo Analítico das Ocorrências Mensais Relativas a Benefícios Fiscais "
            "Concedidos",
            fabrica<TFrmPrest_Anexo_XXIV>(), "TFrmDigXXIV"),
        digitado("ANEXO XXV - Demonstrativo Analítico do Cadastro de Beneficiários de Benefícios Fiscais",
                 fabrica<TFrmPrest_Anexo_XXV>(), "TFrmDigXXV"),
        relatorio("ANEXO XXVI - Demonstrativo Analítico das Ocorrências Mensais Relativas a Bens Móveis e "
                  "Imóveis Adquiridos",
                  fabrica<TFrmPrest_Anexo_XXVI>()),
        relatorio("ANEXO XXVII - Demonstrativo Analítico das Ocorrências Mensais Relativas a bens Móveis e "
                  "Imóveis Baixados",
                  fabrica<TFrmPrest_Anexo_XXVII>()),
        relatorio("ANEXO XXVIII - Demonstrativo Analítico das Contas Bancárias",
                  fabrica<TFrmPrest_Anexo_XXVIII>()),
        digitado("ANEXO XXIX - Demonstrativo dos Processos de Tomadas de Contas Especiais Iniciados no mês",
                 fabrica<TFrmPrest_Anexo_XXIX>(), "TFrmDigXXIX"),
        digitado("ANEXO XXX - Demonstrativo dos Processos de Tomadas de Contas Especiais Concluídos no mês",
                 fabrica<TFrmPrest_Anexo_XXX>(), "TFrmDigXXX"),
        digitado("ANEXO XXXI - Demonstrativo Analítico das Ocorrências Mensais Relativas às Origens dos "
                 "Recursos Previdenciários",
                 fabrica<TFrmPrest_Anexo_XXXI>(), "TFrmDigXXXI"),
        digitado("ANEXO XXXII - Demonstrativo Analítico da Utilização dos recursos",
                 fabrica<TFrmPrest_Anexo_XXXII>(), "TFrmDigXXXII"),
        digitado("ANEXO XXXIII - Demonstrativo do Valor Total da Remuneração Utilizada como base de Cálculo "
                 "da Contribuição Previdenciária",
                 fabrica<TFrmPrest_Anexo_XXXIII>(), "TFrmDigXXXIII"),
        digitado("ANEXO XXXIV - Demonstrativo das Alíquotas de Contribuição ao RPPS",
                 fabrica<TFrmPrest_Anexo_XXXIV>(), "TFrmDigXXXIV"),
        recusada("ANEXO XXXV - Demonstrativo dos Benefícios Previd. Custeados pelo RPPS (Termo da Avaliação "
                 "Atuarial e da Lei da Previdência) (Sistema QUBREN)",
                 AcaoLinha::Qubren),
        recusada(
            "ANEXO XXXVI - Demonstrativo Analítico dos Aposentados e Pensionistas do RPPS (Sistema QUBREN)",
            AcaoLinha::Qubren),
        recusada(
            "ANEXO XXXVII - Demonstrativo dos Processos de Concessão de Benefícios pelo RPPS, cujos Benef. "
            "com Tempo de Serv. Certif. pelo RGPS (Sistema QUBREN)",
            AcaoLinha::Qubren),
        recusada("ANEXO XXXVIII - Demonstrativo Analítico dos Beneficiários do Salário família e Auxílio "
                 "Reclusão pelo RPPS (Sistema QUBREN)",
                 AcaoLinha::Qubren),
        recusada(
            "ANEXO XXXIX - Demonstrativo Analítico dos Servidores Vinculados ao RPPS: Cedidos, Licenciados "
            "e Afastados (Sistema QUBREN)",
            AcaoLinha::Qubren),
        recusada(
            "ANEXO XL - Demonstrativo da Remuneração, Proventos e Pensões dos Segurados Vinculados ao RPPS "
            "no Exercício Anterior (Sistema QUBREN)",
            AcaoLinha::Qubren),
        recusada("ANEXO XII (LEI 4320/64) - Balancete Orçamentário (Sistema TORVEL)", AcaoLinha::Torvel),
        janela("Lista de Despesa por Local/Funcional/Categoria/Fornecedor", &TFrmEmpPorCod::abre),
    };
    // The reference stays valid until program exit, since the list is static.
    return linhas;
}

const QList<LinhaAnexo>& linhasBalancetes() {
    static const QList<LinhaAnexo> linhas{
        janela("ANEXO I - Balancete Financeiro",
               [](shell::ServicosRelatorio& s, const ContextoImpressao& c, int mes, QWidget* owner,
                  const ExecutaModal&) {
                   // A local window: the month goes into Tag before the one print, and the window
                   // is destroyed when the lambda returns.
                   TFrmMen_Anexo_I relatorio(s, c, owner);
                   relatorio.Tag = mes;
                   relatorio.SpeedButton1Click();
               }),
        recusada("ANEXO II - Conciliação Bancária (Sistema VORNIS)", AcaoLinha::Vornis),
        relatorio("ANEXO III - Comparativo da Receita Orçada com a Arrecadada", fabrica<TFrmMen_Anexo_III>(),
                  true),
        relatorio("ANEXO IV - Comparativo da Despesa Autorizada com a Realizada", fabrica<TFrmMen_Anexo_IV>(),
                  true),
        relatorio("ANEXO V - Relação de Empenhos Emitidos", fabrica<TFrmMen_Anexo_V>(), true),
        relatorio("ANEXO VI - Relação dos Empenhos Pagos", fabrica<TFrmMen_Anexo_VI>(), true),
        relatorio("ANEXO VII - Relação dos Empenhos a Pagar no Ano", fabrica<TFrmMen_Anexo_VII>(), true),
        relatorio("ANEXO VIII - Alterações Orçamentárias", fabrica<TFrmMen_Anexo_VIII>(), true),
        relatorio("QUADRO - Rendas Locais", fabrica<TFrmMen_Anexo_rendas_Locais>(), true),
        janela("TERMO - Termo de Conferência de Caixa",
               [](shell::ServicosRelatorio& s, const ContextoImpressao& c, int mes, QWidget* owner,
                  const ExecutaModal&) {
                   // Same steps for the cash-check term: the month in Tag, one print, then
                   // destruction on return.
                   TFrmMen_Termo relatorio(s, c, owner);
                   relatorio.Tag = mes;
                   relatorio.SpeedButton1Click();
               }),
        analiseMensal<TFrmMen_Saude_I>("SAÚDE - Aplicação dos Recursos na Saúde E.C.29"),
        analiseMensal<TFrm_Ensino_212>("ENSINO - Aplicação na Manutenção do Ensino Art. 212 C.F."),
        analiseMensal<TFrm_Ensino_FUNDEF>("FUNDEF/FUNDEB - Aplicação do FUNDEF/FUNDEB - Lei 11.494/97"),
        relatorio("ORÇAMENTO - Análise da Execução para o Exercício Seguinte", fabrica<TFrmAnexo_I>()),
        analiseMensal<TFrmMediaFicha>("OUTROS - Balancete Analítico"),
        analiseMensal<TFRM_Mensal_DespElem>("OUTROS - Despesa por Elemento"),
        analiseMensal<TFRMDISPONIVEL>("OUTROS - Disponibilidade por Codigo de Aplicação"),
        janela("OUTROS - Balancete Financeiro GALM", &TFrmFinanceiro::abre),
        janela("OUTROS - Acompanhamento Orçamentário", &TFrmAcompOrc::abre),
    };
    return linhas;
}

// LRF tab. Both rows build LrfSimples reports, which read their bimester from Tag, and both pass
// true for tag.
const QList<LinhaAnexo>& linhasLrf() {
    static const QList<LinhaAnexo> linhas{
        relatorio("Dados para Digitação Receita", fabrica<TLrfSimplesReceita>(), true),
        relatorio("Dados pra Digitação Despesa", fabrica<TLrfSimplesDespesa>(), true),
    };
    return linhas;
}

// Maps a tab index to its list. kAbaBalancetes and kAbaLrf select their own lists, and any other
// value, including one out of range, falls back to the annex list. The result is therefore never
// an empty list.
const QList<LinhaAnexo>& linhasDaAba(int aba) {
    switch (aba) {
        case kAbaBalancetes:
            return linhasBalancetes();
        case kAbaLrf:
            return linhasLrf();
        default:
            return linhasAnexos();
    }
}

}  // namespace karvo::reports
