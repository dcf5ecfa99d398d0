// AOC: the month's budget amendments per action, element of expense and source of funds, with the
// balances before and after them, and the laws and decrees that authorised them (records 90 to 94,
// whose texts the user puts in the run's folder as documents).
#include "generator/budget/BudgetWriters.h"
#include "generator/engine/Driver.h"
#include "generator/engine/GenerationRun.h"
#include "generator/registries/ChaveLnc.h"
#include "generator/validators/TabelasTce.h"
#include "platform/core/SaveFile.h"
#include "platform/dataset/FileNames.h"
#include "shell/Funcoes.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace karvo::generator {

using enum RetKind;

namespace {

// Programme, organ, unit, function, sub-function and action: the key of records 10 to 12.
const Campos kAcao{campo(QStringLiteral("Código do Programa"), N, 4),
                   campo(QStringLiteral("Código do Órgão"), N, 2),
                   campo(QStringLiteral("Código da Unidade"), N, 2),
                   campo(QStringLiteral("Código da Função"), N, 2),
                   campo(QStringLiteral("Código da Subfunção"), N, 3),
                   campo(QStringLiteral("Natureza da Ação"), N, 1),
                   campo(QStringLiteral("Número do Projeto/Atividade"), N, 3)};
// Element, date, running number and type of an amendment: records 11 and 12.
const Campos kAlteracao{campo(QStringLiteral("Elemento de Despesa"), N, 6),
                        campo(QStringLiteral("Data da Alteração"), DSBarra, 8),
                        campo(QStringLiteral("Número da Alteração"), N, 3),
                        campo(QStringLiteral("Tipo da Alteração"), N, 2)};

// Record 10: the action's balance before and at the end of the month.
const RecordLayout kReg10{"10",
                          {bloco(kAcao), campo(QStringLiteral("Saldo Anterior da Ação"), V, 13),
                           campo(QStringLiteral("Saldo Atual da Ação"), V, 13), emBranco(35)}};
// Record 11: an amendment on an element of expense.
const RecordLayout kReg11{
    "11",
    {bloco(kAcao), bloco(kAlteracao), campo(QStringLiteral("Valor da Alteração"), V, 13),
     campo(QStringLiteral("Saldo Anterior do Elemento"), V, 13),
     campo(QStringLiteral("Saldo Atual do Elemento"), V, 13), emBranco(3)}};
// Record 12: the amendment on one source of funds.
const RecordLayout kReg12{"12",
                          {bloco(kAcao), bloco(kAlteracao), campo(QStringLiteral("Fonte de Recursos"), N, 3),
                           campo(QStringLiteral("Valor da Alteração"), V, 13),
                           campo(QStringLiteral("Saldo Anterior da Fonte"), V, 13),
                           campo(QStringLiteral("Saldo Atual da Fonte"), V, 13)}};
// Records 90 to 92: a law of supplementation, of special credit, of reallocation, with its amount.
const Campos kLei{campo(QStringLiteral("Número da Lei"), N, 6), dataOuZeros(QStringLiteral("Data da Lei"))};
const RecordLayout kReg90{"90",
                          {bloco(kLei), campo(QStringLiteral("Valor Autorizado"), V, 13), emBranco(51)}};
const RecordLayout kReg91{"91",
                          {bloco(kLei), campo(QStringLiteral("Valor Autorizado"), V, 13), emBranco(51)}};
const RecordLayout kReg92{"92",
                          {bloco(kLei), campo(QStringLiteral("Valor da Realocação"), V, 13), emBranco(51)}};
// Record 93: a law amending the plan.
const RecordLayout kReg93{"93", {bloco(kLei), emBranco(64)}};
// Record 94: a law opening additional credits by decree.
const RecordLayout kReg94{"94",
                          {bloco(kLei), campo(QStringLiteral("Valor dos Decretos"), V, 13),
                           fixo(QStringLiteral("Campo Fixo"), QStringLiteral("1")), emBranco(50)}};
const FileLayout kAoc{"AOC", {&kReg10, &kReg11, &kReg12, &kReg90, &kReg91, &kReg92, &kReg93, &kReg94}};

const QString kTitulo10 = QStringLiteral("10 - Detalhamento das Alterações Orçamentárias");
const QString kTitulo11 =
    QStringLiteral("11 - Detalhamento das Alterações Orçamentárias por Elemento de Despesa");
const QString kTitulo12 =
    QStringLiteral("12 - Detalhamento das Alterações Orçamentárias por Fonte de Recurso");

const QString kAno = QStringLiteral("(SELECT CADCLI.MEXER FROM CADCLI)");

// The dotation of the entity's fichas that share `colunas` with B, plus the amendments of such
// fichas that `condicao` selects (Z the amendment): one bound entity each.
QString saldo(const QStringList& colunas, const QString& condicao) {
    QString igual;
    for (const QString& c : colunas)
        igual += QStringLiteral(" AND %1.") + c + QStringLiteral(" IS NOT DISTINCT FROM B.") + c;
    return QStringLiteral("(SELECT COALESCE(SUM(H.DOTAC), 0) FROM DESDIS H WHERE H.EMPRESA = ?") +
           igual.arg(QStringLiteral("H")) +
           QStringLiteral(
               ") + (SELECT COALESCE(SUM(Z.VALOR), 0) FROM DESALD Z INNER JOIN DESDIS Y ON Y.FICHA = "
               "Z.FICHA WHERE Y.EMPRESA = ?") +
           igual.arg(QStringLiteral("Y")) + QStringLiteral(" AND ") + condicao + u')';
}

const QStringList kColunasAcao{QStringLiteral("PROGRAMA"), QStringLiteral("ORGAO"), QStringLiteral("FUNCAO"),
                               QStringLiteral("SUBFUNCAO"), QStringLiteral("PROJATIV")};
const QStringList kColunasElemento =
    kColunasAcao + QStringList{QStringLiteral("CATEGORIA"), QStringLiteral("GRUPO"),
                               QStringLiteral("MODALIDADE"), QStringLiteral("ELEMENTO")};
const QStringList kColunasFonte =
    kColunasElemento + QStringList{QStringLiteral("FONGRUPO"), QStringLiteral("FONCODIGO")};

// The amendments of the month of the entity that have a registered decree.
const QString kOrigem =
    QStringLiteral(
        " FROM DESALD A INNER JOIN DESDIS B ON B.FICHA = A.FICHA INNER JOIN TABEMPRESA C ON C.EMPRESA = "
        "B.EMPRESA "
        "INNER JOIN CADDECRETO D ON D.DECRETO = A.DECRETO WHERE EXTRACT(MONTH FROM A.DTLAN) = ? %1 "
        "AND C.EMPRESA = ? AND EXTRACT(YEAR FROM A.DTLAN) = ") +
    kAno;

// The actions with amendments, in the order of their key: balance of the exercise before the month and
// at its end.
QString acoes(const QString& filtro) {
    const QString ano = QStringLiteral("EXTRACT(YEAR FROM Z.DTLAN) = ") + kAno;
    return QStringLiteral(
               "SELECT B.PROGRAMA AS CODPROGRAMA, B.ORGAO, B.FUNCAO AS CODFUNCAO, B.SUBFUNCAO AS "
               "CODSUBFUNCAO, B.PROJATIV, CAST(SUBSTRING(B.PROJATIV FROM 1 FOR 1) AS VARCHAR(1)) AS "
               "NATUREZAACAO, CAST(SUBSTRING(B.PROJATIV FROM 2 FOR 4) AS VARCHAR(3)) AS NROPROJATIV, ") +
           saldo(kColunasAcao, ano + QStringLiteral(" AND EXTRACT(MONTH FROM Z.DTLAN) < ?")) +
           QStringLiteral(" AS VLSALDOANT, ") +
           saldo(kColunasAcao, ano + QStringLiteral(" AND EXTRACT(MONTH FROM Z.DTLAN) <= ?")) +
           QStringLiteral(" AS VLSALDOATUAL") + kOrigem.arg(filtro) +
           QStringLiteral(
               " GROUP BY B.PROGRAMA, B.ORGAO, B.FUNCAO, B.SUBFUNCAO, B.PROJATIV "
               "ORDER BY B.PROGRAMA, B.ORGAO, B.FUNCAO, B.SUBFUNCAO, B.PROJATIV");
}

// Every amendment of the month (one row each), by action, date and number, with the balances of its
// element and of its element and source before and after it. The earlier amendments of each balance
// are found through their fichas ("+ 0"): through the key's range, each amendment read every one
// before it, more as the year fills.
QString alteracoes() {
    return QStringLiteral(
               "SELECT B.PROGRAMA, B.ORGAO, B.FUNCAO, B.SUBFUNCAO, B.PROJATIV, "
               "B.CATEGORIA||B.GRUPO||B.MODALIDADE||B.ELEMENTO AS ELEMENTODESPESA, A.DTLAN AS "
               "DTALTERACAO, SUBSTRING(A.TIPO_MS FROM 1 FOR 2) AS TIPOALTERACAO, A.NLANC AS SEQUENCIA, "
               "A.VALOR, B.FONGRUPO||B.FONCODIGO AS FONTERECURSO, ") +
           saldo(kColunasElemento, QStringLiteral("Z.NLANC + 0 < A.NLANC")) +
           QStringLiteral(" AS VLSALDOANT, ") +
           saldo(kColunasElemento, QStringLiteral("Z.NLANC + 0 <= A.NLANC")) +
           QStringLiteral(" AS VLSALDOATUAL, ") +
           saldo(kColunasFonte, QStringLiteral("Z.NLANC + 0 < A.NLANC")) +
           QStringLiteral(" AS FRSALDOANT, ") +
           saldo(kColunasFonte, QStringLiteral("Z.NLANC + 0 <= A.NLANC")) +
           QStringLiteral(" AS FRSALDOATUAL") + kOrigem.arg(QString()) +
           QStringLiteral(
               " ORDER BY B.PROGRAMA, B.ORGAO, B.FUNCAO, B.SUBFUNCAO, B.PROJATIV, A.DTLAN, A.NLANC");
}

// The month's amendments of any entity by action, for the journal links.
const QString kLancamentosDoMes = QStringLiteral(
    "SELECT A.NLANC, B.PROGRAMA, B.FUNCAO, B.SUBFUNCAO, SUBSTRING(B.PROJATIV FROM 1 FOR 1) AS NATUREZA, "
    "SUBSTRING(B.PROJATIV FROM 2 FOR 4) AS NUMERO FROM DESALD A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
    "WHERE EXTRACT(MONTH FROM A.DTLAN) = ? AND EXTRACT(YEAR FROM A.DTLAN) = (SELECT CADCLI.MEXER FROM "
    "CADCLI) "
    "ORDER BY A.NLANC");

// The decrees of the month that name a law and amend a ficha of the entity (each decree once,
// whatever number of its amendments meet `condicoes`), with the decree's amount V.VALOR: the sum of its
// positive amendments on any ficha.
QString decretos(const QString& colunas, const QString& condicoes, const QString& fim) {
    return QStringLiteral("SELECT X.LEI, X.DATALEI, ") + colunas +
           QStringLiteral(
               " FROM (SELECT DISTINCT A.LEI, A.DTLEI AS DATALEI, A.DECRETO FROM CADDECRETO A "
               "INNER JOIN DESALD B ON B.DECRETO = A.DECRETO INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
               "WHERE A.LEI IS NOT NULL AND C.EMPRESA = ? AND EXTRACT(MONTH FROM A.DTLAN) = ? ") +
           condicoes +
           QStringLiteral(
               ") X LEFT JOIN (SELECT Z.DECRETO, SUM(Z.VALOR) AS VALOR FROM DESALD Z WHERE Z.VALOR > 0 "
               "GROUP BY Z.DECRETO) V ON V.DECRETO = X.DECRETO ") +
           fim;
}
const QString kForaLeiOrcamento = QStringLiteral("AND A.LEI <> (SELECT PARAMORC.LEI FROM PARAMORC) ");
const QString kPorLei = QStringLiteral("GROUP BY 1, 2 ORDER BY 1, 2");
const QString kPorDecreto = QStringLiteral("ORDER BY X.LEI, X.DATALEI, X.DECRETO");

// One kind of law record.
struct TipoLei {
    const RecordLayout* layout;
    QString titulo;
    QString documento;  // the kind of the law document ("SUP")
    QString assunto;    // the subject of the document warning
    QString campo;      // the caption of the law-field finding
    QString lei;        // "O Numero da Lei ..." of that finding
    QString sql;
    bool temValor = true;
};

QList<TipoLei> tiposLei() {
    const QString soma = QStringLiteral("SUM(V.VALOR) AS VALOR");
    const QString valor = QStringLiteral("V.VALOR");
    return {
        {&kReg90, QStringLiteral("90 - Registro da Lei de Suplementação"), QStringLiteral("SUP"),
         QStringLiteral("Suplementação"), QStringLiteral("Lei da Suplementação/Remanejamento"),
         QStringLiteral("O Numero da Lei da Suplementação/Remanejamento (Lei: "),
         decretos(soma, kForaLeiOrcamento + QStringLiteral("AND C.DOTAC > 0 AND (C.CREDITO <> 'RE')"),
                  kPorLei)},
        {&kReg91, QStringLiteral("91 - Registro da Lei de Crédito Especial"), QStringLiteral("ESP"),
         QStringLiteral("Credito Especial"), QStringLiteral("Lei do Credito Especial"),
         QStringLiteral("O Numero da Lei do Credito Especial (Lei: "),
         decretos(valor, QStringLiteral("AND C.DOTAC = 0 AND ((C.CREDITO IS NULL) OR (C.CREDITO = 'ES'))"),
                  kPorDecreto)},
        {&kReg92, QStringLiteral("92 – Registro da Lei para Realocação de Recursos"), QStringLiteral("REA"),
         QStringLiteral("Realocação de Recursos"), QStringLiteral("Lei do Realocação de Recursos"),
         QStringLiteral("O Numero da Lei da Realocação de Recursos (Lei: "),
         decretos(soma, kForaLeiOrcamento + QStringLiteral("AND ((C.CREDITO IS NULL) OR (C.CREDITO = 'RE'))"),
                  kPorLei)},
        {&kReg93, QStringLiteral("93 – Registro da Lei de Alteração do PPA"), QStringLiteral("PPA"),
         QStringLiteral("Alteração do PPA"), QStringLiteral("Lei de Alteração do PPA"),
         QStringLiteral("O Numero da Lei de Alteração do PPA (Lei: "),
         QStringLiteral(
             "SELECT DISTINCT A.LEI, A.DTLEI AS DATALEI FROM PPA_CADASTRO A WHERE A.MODULO = 'ALT' "
             "AND A.TIPO_LANC = 'AL' AND EXTRACT(MONTH FROM A.DTINIALT) = ? "
             "AND EXTRACT(YEAR FROM A.DTINIALT) = (SELECT CADCLI.MEXER FROM CADCLI) ORDER BY A.LEI DESC"),
         false},
        {&kReg94, QStringLiteral("94 – Registro dos Decretos de Abertura de Créditos Adicionais"),
         QStringLiteral("DEC"), QStringLiteral("Abertura de Créditos Adicionais"),
         QStringLiteral("Lei de Abertura de Créditos Adicionais"),
         QStringLiteral("O Numero da Lei de Abertura de Créditos Adicionais (Lei: "),
         decretos(valor,
                  kForaLeiOrcamento +
                      QStringLiteral("AND C.DOTAC = 0 AND ((C.CREDITO IS NULL) OR (C.CREDITO = 'DEC'))"),
                  kPorDecreto)},
    };
}

const QString kFimLei =
    QStringLiteral(" esta inválido. Mascara Padrão \"LLLLAA\" (LLLL = Numero da Lei, AA = Ano da Lei)");
const QString kResolverLei =
    QStringLiteral("VORNIS > Despesas > Manutenção de Dotação > Suplementação ou Remanejamento ");

// The law as the court writes it: its first four digits, zero-padded, and the last two digits of
// the law's year when it has a date ("12" of 2014 -> "001214").
QString campoLei(const QString& lei, const QDate& data) {
    QString campo = funcoes::StrZero(funcoes::OnlyDigit(lei).left(4), 4);
    if (data.isValid())
        campo += QString::number(data.year() % 100).rightJustified(2, u'0');
    return campo;
}

QString chaveAcao(const dataset::DataSet& q, const char* programa, const char* funcao, const char* subFuncao,
                  const QString& natureza, const QString& numero) {
    return q.asString(QString::fromLatin1(programa)) + u'|' + q.asString(QString::fromLatin1(funcao)) + u'|' +
           q.asString(QString::fromLatin1(subFuncao)) + u'|' + natureza + u'|' + numero;
}

void verificaFuncaoSubFuncao(GenerationRun& run, const QString& funcao, const QString& subFuncao) {
    TabelasTce& tabelas = tabelasTce(run);
    if (!funcao.isEmpty() &&
        !tabelas.Valida_Campos_Arquivos(formatField(N, funcao, 2).text, QStringLiteral("FC")))
        run.erro(QStringLiteral("Código Função"),
                 QStringLiteral("O código ") + funcao +
                     QStringLiteral(" de Função não existe na tabela oficial do TCE"),
                 QString());
    if (!subFuncao.isEmpty() &&
        !tabelas.Valida_Campos_Arquivos(formatField(N, subFuncao, 3).text, QStringLiteral("SF")))
        run.erro(QStringLiteral("Código Sub Função"),
                 QStringLiteral("O código ") + subFuncao +
                     QStringLiteral(" de Sub Função não existe na tabela oficial do TCE"),
                 QString());
}

// The running number of the amendments: 1 at each new date, the next number on the same date,
// across the actions of the file.
class NumeroAlteracao {
  public:
    int proximo(const QString& data) {
        m_numero = (m_primeiro || data != m_data) ? 1 : m_numero + 1;
        m_primeiro = false;
        m_data = data;
        return m_numero;
    }

  private:
    bool m_primeiro = true;
    QString m_data;
    int m_numero = 0;
};

// The records of one amendment row `a` (an amendment has the one source of its ficha). Type "16"
// is reported as a type "16" of zeros followed by the amendment as type "01".
void gravaAlteracao(GenerationRun& run, const BlocoFormatado& acao, const dataset::DataSet& a, int numero) {
    const QString tipo = a.asString(QStringLiteral("TIPOALTERACAO"));
    const QString elemento = a.asString(QStringLiteral("ELEMENTODESPESA"));
    const QVariant data = a.value(QStringLiteral("DTALTERACAO"));
    const Decimal valor = funcoes::VarToDecimal(a.value(QStringLiteral("VALOR"))).abs();
    const Valores doElemento{valor, a.value(QStringLiteral("VLSALDOANT")),
                             a.value(QStringLiteral("VLSALDOATUAL"))};
    struct Fonte {
        QString codigo;
        Valores valores;
    };
    const QList<Fonte> fontes{
        {a.asString(QStringLiteral("FONTERECURSO")),
         {valor, a.value(QStringLiteral("FRSALDOANT")), a.value(QStringLiteral("FRSALDOATUAL"))}}};
    const auto registro = [&](const RecordLayout& layout, const QString& tipoRegistro, const Valores& inicio,
                              const Valores& valores) {
        run.setDescrREG(&layout == &kReg11 ? kTitulo11 : kTitulo12);
        const BlocoFormatado alteracao = run.formata(kAlteracao, {elemento, data, numero, tipoRegistro});
        run.GravaRegistro(layout, Valores{acao, alteracao} + inicio + valores);
    };
    const Valores zeros{Decimal(), Decimal(), Decimal()};
    if (tipo != u"16") {
        registro(kReg11, tipo, {}, doElemento);
        for (const Fonte& f : fontes)
            registro(kReg12, tipo, {f.codigo}, f.valores);
        return;
    }
    registro(kReg11, tipo, {}, zeros);
    for (const Fonte& f : fontes) {
        registro(kReg12, tipo, {f.codigo}, zeros);
        registro(kReg11, QStringLiteral("01"), {}, doElemento);
        registro(kReg12, QStringLiteral("01"), {f.codigo}, f.valores);
    }
}

// The law records of one kind.
void gravaLeis(GenerationRun& run, const TipoLei& tipo, bool desenvolvedor) {
    const RunContext& ctx = run.ctx();
    run.setDescrREG(tipo.titulo);
    dataset::DataSet& q = run.CdsAux(6);
    const QVariantList params =
        tipo.layout == &kReg93 ? QVariantList{ctx.mesNum()} : QVariantList{ctx.entidade(), ctx.mesNum()};
    run.ExecutaSQL(tipo.sql, params, q);
    for (; !q.eof(); q.next()) {
        const QString lei = q.asString(QStringLiteral("LEI"));
        const QDate data = q.asDate(QStringLiteral("DATALEI"));
        const QString numero = campoLei(lei, data);
        if (numero.size() < 6)
            run.erro(tipo.campo, tipo.lei + lei + kFimLei, kResolverLei, 1);
        if (tipo.layout == &kReg91 && !data.isValid()) {
            run.erro(tipo.campo, QStringLiteral("A Data da Lei do Credito Especial (Lei: ") + lei + kFimLei,
                     kResolverLei, 1);
            continue;
        }
        const QString documento = tipo.documento + numero + QStringLiteral(".doc");
        if (desenvolvedor && dataset::findFileNoCase(ctx.pathTXT, documento).isEmpty()) {
            const QString path = QDir(ctx.pathTXT).filePath(documento);
            QString motivo;
            if (!gravaArquivo(path, "Teste", &motivo))
                throw RunError(
                    QStringLiteral("Não foi possível gravar o arquivo \"%1\".\n%2").arg(path, motivo));
        }
        if (dataset::findFileNoCase(ctx.pathTXT, documento).isEmpty())
            run.advertencia(
                QStringLiteral("Arquivo \"") + tipo.documento + numero + QStringLiteral(".DOC\" da ") +
                    tipo.assunto,
                QStringLiteral("Deve-se apresentar juntamente com estes arquivos os textos das leis que "
                               "traduzam a Lei de ") +
                    tipo.assunto + u'.',
                QStringLiteral("O Vinculo deste arquivo deve ser feito manualmente pelo usuário."));
        const BlocoFormatado chave = run.formata(kLei, {numero, data.isValid() ? Valor(data) : Valor()});
        if (tipo.temValor)
            run.GravaRegistro(*tipo.layout, {chave, q.value(QStringLiteral("VALOR"))});
        else
            run.GravaRegistro(*tipo.layout, {chave});
    }
    q.close();
}

}  // namespace

void ANEXO_II_AOC(GenerationRun& run) {
    if (!run.Criar_Arquivo(kAoc))
        return;
    const RunContext& ctx = run.ctx();
    run.setDescrREG(kTitulo10);

    // The hidden filter holds sub-function codes here, compared as numbers (82 finds "082").
    QString filtro = QStringLiteral(" ");
    QVariantList filtroParams;
    if (!ctx.options.filtroEmpenhos.isEmpty()) {
        filtro = QStringLiteral(
                     " AND CASE WHEN B.SUBFUNCAO SIMILAR TO '[0-9]+' THEN CAST(B.SUBFUNCAO AS INTEGER) END "
                     "IN (%1) ")
                     .arg(GenerationRun::inMarkers(ctx.options.filtroEmpenhos.size()));
        for (const qint64 codigo : ctx.options.filtroEmpenhos)
            filtroParams << codigo;
    }

    QHash<QString, QVariantList> lancamentos;
    dataset::DataSet& aux = run.CdsAux(4);
    if (ctx.options.gerarPlanoConta) {
        run.ExecutaSQL(kLancamentosDoMes, {ctx.mesNum()}, aux);
        for (; !aux.eof(); aux.next())
            lancamentos[chaveAcao(aux, "PROGRAMA", "FUNCAO", "SUBFUNCAO",
                                  aux.asString(QStringLiteral("NATUREZA")),
                                  aux.asString(QStringLiteral("NUMERO")))]
                << aux.value(QStringLiteral("NLANC"));
    }

    const QVariant entidade = ctx.entidade();
    const QVariant mes = ctx.mesNum();
    dataset::DataSet& alt = run.CdsAux(2);
    run.ExecutaSQL(
        alteracoes(),
        {entidade, entidade, entidade, entidade, entidade, entidade, entidade, entidade, mes, entidade}, alt);
    QHash<QString, QList<int>> alteracoesPorAcao;
    for (; !alt.eof(); alt.next())
        alteracoesPorAcao[alt.asString(QStringLiteral("PROGRAMA")) + u'|' +
                          alt.asString(QStringLiteral("ORGAO")) + u'|' +
                          alt.asString(QStringLiteral("FUNCAO")) + u'|' +
                          alt.asString(QStringLiteral("SUBFUNCAO")) + u'|' +
                          alt.asString(QStringLiteral("PROJATIV"))]
            << alt.recNo();

    QVariantList params{entidade, entidade, mes, entidade, entidade, mes, mes};
    params << filtroParams << entidade;
    dataset::DataSet& q = run.ExecutaSQL(acoes(filtro), params);
    NumeroAlteracao numeros;
    run.percorre(q, [&] {
        run.setDescrREG(kTitulo10);
        const QString funcao = q.asString(QStringLiteral("CODFUNCAO"));
        const QString subFuncao = q.asString(QStringLiteral("CODSUBFUNCAO"));
        const QString natureza = q.asString(QStringLiteral("NATUREZAACAO"));
        const QString numero = q.asString(QStringLiteral("NROPROJATIV"));
        verificaFuncaoSubFuncao(run, funcao, subFuncao);
        const BlocoFormatado acao = run.formata(kAcao, {q.value(QStringLiteral("CODPROGRAMA")), ctx.orgao,
                                                        ctx.unidade, funcao, subFuncao, natureza, numero});
        run.GravaRegistro(kReg10, {acao, funcoes::VarToDecimal(q.value(QStringLiteral("VLSALDOANT"))).abs(),
                                   funcoes::VarToDecimal(q.value(QStringLiteral("VLSALDOATUAL"))).abs()});
        for (const QVariant& nlanc :
             lancamentos.value(chaveAcao(q, "CODPROGRAMA", "CODFUNCAO", "CODSUBFUNCAO", natureza, numero)))
            run.registries().GravaLNC(run, CriterioLnc::alteracaoOrcamentaria(nlanc), QStringLiteral("03"),
                                      19);

        const QString chave = q.asString(QStringLiteral("CODPROGRAMA")) + u'|' +
                              q.asString(QStringLiteral("ORGAO")) + u'|' + funcao + u'|' + subFuncao + u'|' +
                              q.asString(QStringLiteral("PROJATIV"));
        for (const int row : alteracoesPorAcao.value(chave)) {
            alt.moveTo(row);
            const QString data =
                formatField(DSBarra, fieldValue(alt.value(QStringLiteral("DTALTERACAO"))), 8).text;
            gravaAlteracao(run, acao, alt, numeros.proximo(data));
        }
    });
    alt.close();
    aux.close();

    // The laws follow only the actions of a month that has any.
    if (q.recordCount() > 0) {
        const bool desenvolvedor =
            QFile::exists(QDir(run.env().programFolder).filePath(Driver::developerMarker()));
        for (const TipoLei& tipo : tiposLei()) {
            const bool soComRegistro93 =
                tipo.layout == &kReg91 || tipo.layout == &kReg92 || tipo.layout == &kReg93;
            if (!soComRegistro93 || ctx.options.fazReg93)
                gravaLeis(run, tipo, desenvolvedor);
        }
    }
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
