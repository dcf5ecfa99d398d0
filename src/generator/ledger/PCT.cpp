// PCT: the court chart of accounts in use, level by level, for the entity's unit type. Written only
// while "Gerar Arquivos do Plano de Contas" is ticked; otherwise the file holds its closing record.
#include "generator/engine/GenerationRun.h"
#include "generator/ledger/LedgerWriters.h"
#include "generator/validators/TabelasTce.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

namespace karvo::generator {

using enum RetKind;

namespace {

// Account codes are written with zeros on the right up to the field.
constexpr int kLarguraConta = 30;

// Record 10: the unit type whose chart follows.
const RecordLayout kReg10{"10",
                          {
                              campo(QStringLiteral("Tipo da Unidade"), N, 2),
                              fixo(QStringLiteral("Tipo de Envio"), QStringLiteral("2")),
                              emBranco(174),
                          }};
// Record 11: one level of the chart and the digits of its segment.
const RecordLayout kReg11{"11",
                          {
                              campo(QStringLiteral("Tipo da Unidade"), N, 2),
                              campo(QStringLiteral("Nível"), N, 2),
                              campo(QStringLiteral("Quantidade de Dígitos do Nível"), N, 2),
                              emBranco(171),
                          }};
// Record 12: one account of the level (always an inclusion).
const RecordLayout kReg12{"12",
                          {
                              campo(QStringLiteral("Tipo da Unidade"), N, 2),
                              campo(QStringLiteral("Código da Conta"), N, kLarguraConta),
                              campo(QStringLiteral("Indicador de Superávit Financeiro"), N, 1),
                              campo(QStringLiteral("Código da Conta Superior"), N, kLarguraConta),
                              campo(QStringLiteral("Nível"), N, 2),
                              campo(QStringLiteral("Descrição da Conta"), S, 100),
                              campo(QStringLiteral("Natureza da Conta"), S, 1),
                              campo(QStringLiteral("Tipo da Conta"), S, 1),
                              campo(QStringLiteral("Conta do PCASP"), N, 9),
                              campo(QStringLiteral("Indicador de Superávit do PCASP"), N, 1),
                          }};
const FileLayout kPct{"PCT", {&kReg10, &kReg11, &kReg12}};

const QString kRegistro10 = QStringLiteral("10 – Plano de Contas por Tipo de Unidade");
const QString kRegistro11 = QStringLiteral("11 – Formatação das Contas Contábeis por Tipo de Unidade");
const QString kRegistro12 = QStringLiteral("12 – Detalhamento das Contas Contábeis - INCLUSÃO");

const QString kEntidade = QStringLiteral(
    "SELECT EMPRESA, CODAUDESP AS CODORGAO, TIPO_TCE AS TIPOORGAO FROM TABEMPRESA WHERE EMPRESA = ?");

// The accounts with a court account sent by the run's month, by level, digits of the level and
// code. An account is the level whose code it equals (N1 to N6; 7 below them); levels 1 to 5 take
// one digit, the others two.
const QString kContas = QStringLiteral(
    "SELECT "
    "CASE WHEN ct.BALCO = ct.N1 THEN '1' WHEN ct.BALCO = ct.N2 THEN '2' WHEN ct.BALCO = ct.N3 THEN '3' "
    "WHEN ct.BALCO = ct.N4 THEN '4' WHEN ct.BALCO = ct.N5 THEN '5' WHEN ct.BALCO = ct.N6 THEN '6' "
    "ELSE '7' END AS NIVEL, "
    "CASE WHEN ct.BALCO IN (ct.N1, ct.N2, ct.N3, ct.N4, ct.N5) THEN '1' ELSE '2' END AS QTDIGITOSNIVEL, "
    "ct.BALCO AS CODCONTA, "
    "CASE WHEN COALESCE(ct.IDENTIFICADOR_SUP_FINAN, '') = '' THEN '0' "
    "WHEN ct.IDENTIFICADOR_SUP_FINAN = 'F' THEN '1' WHEN ct.IDENTIFICADOR_SUP_FINAN = 'P' THEN '2' "
    "END AS INDICADORCALCSUPFINANCEIRO, "
    "CASE WHEN ct.BALCO = ct.N1 THEN '' WHEN ct.BALCO = ct.N2 THEN ct.N1 WHEN ct.BALCO = ct.N3 THEN ct.N2 "
    "WHEN ct.BALCO = ct.N4 THEN ct.N3 WHEN ct.BALCO = ct.N5 THEN ct.N4 WHEN ct.BALCO = ct.N6 THEN ct.N5 "
    "ELSE ct.N6 END AS CODCONTASUPERIOR, "
    "ct.TITCO AS DESCRICAO, COALESCE(ct.D_C, '') AS NATUREZACONTA, ct.TIPO AS TIPOCONTA, "
    "CASE WHEN ct.CODIGO_TCE <> '' THEN ct.CODIGO_TCE ELSE ct.BALCO END AS CONTAPCASP, "
    "CASE WHEN ct.IDENTIFICADOR_SUP_FINAN = 'F' THEN '1' WHEN ct.IDENTIFICADOR_SUP_FINAN = 'P' THEN '2' "
    "ELSE '0' END AS INDICADORCALCSUPPCASP "
    "FROM CONPLA_TCE ct "
    "WHERE ct.CODIGO_TCE IS NOT NULL AND ct.CODIGO_TCE <> '' AND ? >= ct.ENVIADO_TCE "
    "ORDER BY 1, 2, 3");

// The nature of the first account below a code (in code order) that has one.
const QString kNaturezaAbaixo = QStringLiteral(
    "SELECT FIRST 1 c.D_C FROM CONPLA_TCE c "
    "WHERE c.BALCO STARTING WITH ? AND c.D_C IS NOT NULL AND c.D_C <> '' ORDER BY c.BALCO");

// An account without nature takes the nature of the first account below it that has one.
class NaturezaAbaixo {
  public:
    explicit NaturezaAbaixo(GenerationRun& run)
        : m_run(run), m_tx(run.db(), db::Transaction::Mode::ReadOnly), m_q(run.db(), kNaturezaAbaixo) {}

    QString operator()(const QString& codConta) {
        const QString prefixo = funcoes::RemoveZeroDireita(codConta);
        if (!m_ecoado) {
            m_run.EcoSQL(kNaturezaAbaixo, {prefixo});
            m_ecoado = true;
        }
        m_q.execute(m_tx, {prefixo});
        QString natureza;
        if (m_q.next())
            natureza = m_q.value(0).toString().trimmed();
        m_q.close();
        return natureza;
    }

  private:
    GenerationRun& m_run;
    db::Transaction m_tx;
    db::Statement m_q;
    bool m_ecoado = false;
};

QString conta(const QString& codigo) {
    return funcoes::ZerosDireita(codigo.trimmed(), u'0', kLarguraConta);
}

void gravaPlano(GenerationRun& run, const QString& tipoUnidade) {
    dataset::DataSet& contas = run.ExecutaSQL(kContas, {run.ctx().mes});
    NaturezaAbaixo naturezaAbaixo(run);
    QString nivelAtual, digitosAtual;
    run.percorre(contas, [&] {
        const QString nivel = contas.asString(QStringLiteral("NIVEL"));
        const QString digitos = contas.asString(QStringLiteral("QTDIGITOSNIVEL"));
        if (nivel != nivelAtual || digitos != digitosAtual) {
            run.setDescrREG(kRegistro11);
            run.GravaRegistro(kReg11, {tipoUnidade, nivel, digitos});
            nivelAtual = nivel;
            digitosAtual = digitos;
        }
        const QString codConta = contas.asString(QStringLiteral("CODCONTA"));
        QString natureza = contas.asString(QStringLiteral("NATUREZACONTA")).trimmed();
        if (natureza.isEmpty())
            natureza = naturezaAbaixo(codConta);
        if (natureza.isEmpty())
            return;
        run.setDescrREG(kRegistro12);
        run.GravaRegistro(
            kReg12, {tipoUnidade, conta(codConta), contas.value(QStringLiteral("INDICADORCALCSUPFINANCEIRO")),
                     conta(contas.asString(QStringLiteral("CODCONTASUPERIOR"))), nivel,
                     contas.value(QStringLiteral("DESCRICAO")), natureza,
                     contas.value(QStringLiteral("TIPOCONTA")), contas.value(QStringLiteral("CONTAPCASP")),
                     contas.value(QStringLiteral("INDICADORCALCSUPPCASP"))});
    });
}

}  // namespace

void ANEXO_II_PCT(GenerationRun& run) {
    if (!run.Criar_Arquivo(kPct))
        return;
    if (run.ctx().options.gerarPlanoConta) {
        run.setDescrREG(kRegistro10);
        dataset::DataSet& e = run.CdsAux(2);
        run.ExecutaSQL(kEntidade, {run.ctx().entidade()}, e);
        if (!e.eof()) {
            const QString tipoUnidade = tabelasTce(run).BuscaOrgao(run, e.asString(QStringLiteral("EMPRESA")),
                                                                   e.asString(QStringLiteral("CODORGAO")),
                                                                   e.asString(QStringLiteral("TIPOORGAO")));
            run.GravaRegistro(kReg10, {tipoUnidade});
            gravaPlano(run, tipoUnidade);
        }
    }
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
