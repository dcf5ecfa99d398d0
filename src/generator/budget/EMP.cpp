// EMP: the commitments of the month, each with its source of funds and, for works, its works.
#include "generator/budget/BudgetWriters.h"
#include "generator/budget/Empenhos.h"
#include "generator/engine/GenerationRun.h"
#include "generator/engine/PacoteDeLinha.h"
#include "generator/engine/TextSpool.h"
#include "generator/engine/TextoDaBase.h"
#include "generator/registries/ChaveLnc.h"
#include "generator/validators/Validadores.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

#include <QSet>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace karvo::generator {

using enum RetKind;

namespace {

// The key of a commitment that its three records repeat: classification and commitment number.
const Campos kChave{
    bloco(empenhos::classificacao()),
    campo(QStringLiteral("Número do Empenho"), N, 6),
};

// Record 10: the commitment, its bidding, dates, value, creditor, description and authoriser.
const RecordLayout kReg10{"10",
                          {
                              bloco(kChave),
                              campo(QStringLiteral("Modalidade da Licitação"), N, 2),
                              campo(QStringLiteral("Fundamentação Legal"), N, 2),
                              campo(QStringLiteral("Justificativa da Dispensa"), S, 250),
                              campo(QStringLiteral("Razão da Escolha"), S, 245),
                              campo(QStringLiteral("Número do Processo Licitatório"), N, 8),
                              campo(QStringLiteral("Ano do Processo Licitatório"), N, 4),
                              campo(QStringLiteral("Processo Administrativo"), N, 20),
                              ultimosDigitos(QStringLiteral("Instrumento do Contrato"), 3),
                              campo(QStringLiteral("Assunto"), N, 2),
                              fixo(QStringLiteral("Campo Fixo"), QStringLiteral("01")),
                              campo(QStringLiteral("Data do Empenho"), DSBarra, 8),
                              campo(QStringLiteral("Valor Bruto"), V, 13),
                              campo(QStringLiteral("Nome do Credor"), S, 50),
                              campo(QStringLiteral("Tipo do Credor"), N, 1),
                              campo(QStringLiteral("CPF/CNPJ do Credor"), CPFSemPontos, 14),
                              campo(QStringLiteral("Especificação do Empenho"), S, 255),
                              campo(QStringLiteral("CPF do Responsável"), CPFSemPontos, 11),
                              campo(QStringLiteral("Nome do Responsável"), S, 50),
                          }};
// Record 11: the commitment's source of funds.
const RecordLayout kReg11{"11",
                          {
                              bloco(kChave),
                              campo(QStringLiteral("Fonte de Recursos"), N, 6),
                              campo(QStringLiteral("Valor Bruto"), V, 13),
                              emBranco(921),
                          }};
// Record 12: the works of the commitment.
const RecordLayout kReg12{"12",
                          {
                              bloco(kChave),
                              campo(QStringLiteral("Unidade da Obra"), N, 2),
                              campo(QStringLiteral("Código da Obra"), N, 4),
                              campo(QStringLiteral("Ano da Obra"), N, 4),
                              campo(QStringLiteral("Valor Bruto"), V, 13),
                              emBranco(917),
                          }};
const FileLayout kEmp{"EMP", {&kReg10, &kReg11, &kReg12}};

const QString kRegistro10 = QStringLiteral("10 - Detalhamento dos Empenhos do Mês");
const QString kRegistro11 = QStringLiteral("11 - Detalhamento dos Empenhos do mês por Fonte de Recurso");
const QString kRegistro12 = QStringLiteral("12 - Detalhamento das Obras relacionados aos Empenhos do mês");
const QString kContratos = QStringLiteral("VORNIS > Cadastros Auxiliares > Contratos > ");
const QString kCadastroObras = QStringLiteral("VORNIS > Cadastros Auxiliares > 15 - Cadastro de Obras");

// The month's commitments and reinforcements (REFORCO 'S', summed by the commitment they reinforce
// before any commitment is written): one read through the date index in the table's own order, no
// join per row. The ficha's entity, the creditor and the contract are looked up by the program in
// kFichas, kCredores and kContratosDoMes, each read once for the file; the commitments are put in
// the file's order by the program (staged on disk: a month of a large municipality is never held in
// memory). The free filter goes where %1 stands.
const QString kMes = QStringLiteral(
    "SELECT A.PKEMP, A.NEMPG, A.FICHA, A.CODIF, A.REFORCO, A.PKEMPA, A.VADEM, A.DATAE, A.CODOBRA, "
    "A.LICIT, A.CONTRATO, SUBSTRING(A.PROCLIC FROM 1 FOR 6) AS PROCLIC6, RIGHT(A.PROCLIC, 2) AS PROCLIC2, "
    "A.PROC, CAST(SUBSTRING(A.PRODU FROM 1 FOR 200) AS VARCHAR(200)) AS ESPECIFICACAO "
    "FROM DESPES A WHERE A.DATAE BETWEEN ? AND ? AND ((A.REFORCO = 'S' AND A.PKEMPA IS NOT NULL) OR "
    "((A.REFORCO = 'N' OR A.REFORCO IS NULL) AND CAST(COALESCE(A.VADEM, 0) AS NUMERIC(14,2)) > 0 "
    "AND A.CODIF IS NOT NULL%1))");
// The contracts with the columns a commitment takes from its own (the month's are kept).
const QString kContratosDoMes = QStringLiteral(
    "SELECT E.CODIGO, E.MODALIDADE_LIC, SUBSTRING(E.PROCLIC FROM 1 FOR 6) AS PROCLIC6, "
    "RIGHT(E.PROCLIC, 2) AS PROCLIC2, E.NPROLI, E.FUNDAMENTACAOLEGAL, E.JUSTIFICATIVA, E.RAZAOESCOLHA, "
    "E.NUM_INSTRCONTRATO, E.TIPOCO FROM CONTRATOS E");
// The entity's budget fichas with the columns a commitment takes from them: classification, source
// of funds, the unit's name and the authoriser. A ficha whose entity has no record lists nothing.
// The action's nature and number are taken with the built-in SUBSTRING, which gives what the
// database function substr gives for these positions, with the column's own width.
const QString kFichas = QStringLiteral(
    "SELECT B.FICHA AS FICHA_EMPENHO, B.PROGRAMA AS CODPROGRAMA, B.FUNCAO AS CODFUNCAO, "
    "B.SUBFUNCAO AS CODSUBFUNCAO, "
    "SUBSTRING(B.projativ FROM 1 FOR 1) AS NATUREZAACAO, SUBSTRING(B.projativ FROM 2 FOR 3) AS NROPROJATIV, "
    "B.CATEGORIA||B.GRUPO||B.MODALIDADE||B.ELEMENTO AS ELEMENTODESPESA, B.DESDOBRO AS SUBELEMENTO, "
    "C.NOME AS NOMEUnidade, B.fongrupo||B.foncodigo||B.vingrupo AS CODFONTRECURSOS, "
    "I.CPF AS cpfRespEmpenho, I.NOME AS nomeRespEmpenho "
    "FROM desdis B INNER JOIN tabempresa C ON C.empresa = B.empresa "
    "LEFT JOIN TABAUTORIZADOR I ON I.PODER = b.PODER AND I.ORGAO = b.ORGAO AND I.UNIDADE = b.UNIDADE "
    "WHERE B.extra = 'N' AND b.EMPRESA = ?");
// The creditors with the columns a commitment takes from them.
const QString kCredores = QStringLiteral(
    "SELECT D.CODIF AS CODIF_EMPENHO, D.nome AS NOMECREDOR, D.CODTIP, coalesce(D.insmf, '0') AS CPFCNPJ "
    "FROM desfor D");

// A ficha's columns as a commitment writes them, each trimmed once for the file.
struct Ficha {
    QString programa, funcao, subFuncao, natureza, projAtiv, elemento, subElemento;
    QString nomeUnidade, fonte, cpfResp, nomeResp;
    // The court tables' answers for its codes, asked on the first commitment of the ficha.
    empenhos::FuncaoSubFuncaoConferidas conferidas;
    std::optional<bool> detalhamentoValido;
    // Its classification block as formatted for the file, kept once it is formatted without a
    // finding (one that logs a finding is formatted again on each commitment, which logs it again).
    std::optional<BlocoFormatado> classificacao;
};
// A creditor's columns as a commitment writes them.
struct Credor {
    QString nome, tipo, cpfCnpj;
};

// The entity's fichas by number (kFichas, its columns in that order).
QHash<qint64, Ficha> fichasDaEntidade(GenerationRun& run, db::Transaction& tx) {
    QHash<qint64, Ficha> porChave;
    const QVariantList params{run.ctx().entidade()};
    run.EcoSQL(kFichas, params);
    db::Statement q(run.db(), kFichas);
    q.execute(tx, params);
    while (q.next())
        porChave.insert(q.value(0).toLongLong(), Ficha{empenhos::textoDaColuna(q, 1),
                                                       empenhos::textoDaColuna(q, 2),
                                                       empenhos::textoDaColuna(q, 3),
                                                       empenhos::textoDaColuna(q, 4),
                                                       empenhos::textoDaColuna(q, 5),
                                                       empenhos::textoDaColuna(q, 6),
                                                       empenhos::textoDaColuna(q, 7),
                                                       empenhos::textoDaColuna(q, 8),
                                                       empenhos::textoDaColuna(q, 9),
                                                       empenhos::textoDaColuna(q, 10),
                                                       empenhos::textoDaColuna(q, 11),
                                                       {},
                                                       {},
                                                       {}});
    return porChave;
}

// Every creditor by code (kCredores, its columns in that order).
QHash<qint64, Credor> credores(GenerationRun& run, db::Transaction& tx) {
    QHash<qint64, Credor> porChave;
    run.EcoSQL(kCredores, {});
    db::Statement q(run.db(), kCredores);
    q.execute(tx, {});
    while (q.next())
        porChave.insert(q.value(0).toLongLong(),
                        Credor{empenhos::textoDaColuna(q, 1), empenhos::tipoCredor(q.value(2)),
                               empenhos::textoDaColuna(q, 3)});
    return porChave;
}

// A contract's columns as its commitments write them (kContratosDoMes); a commitment without a
// contract takes the defaults.
struct Contrato {
    QVariant modalidade;  // MODALIDADE_LIC, null when none
    // PROCLIC's first 6 (trimmed) and last 2 (as stored), NPROLI (trimmed).
    std::optional<QString> processo, anoProcesso, procAdm;
    QString fundamento = QStringLiteral("01");
    QString justificativa = QStringLiteral("NAO INFORMADO");
    QString razao = QStringLiteral("NAO INFORMADO");
    QString instrumento = QStringLiteral("001");
    QString assunto = QStringLiteral("99");
};

// A nullable text column of the current row, trimmed.
std::optional<QString> textoOuNulo(const db::Statement& q, int coluna) {
    if (q.isNull(coluna))
        return std::nullopt;
    return empenhos::textoDaColuna(q, coluna);
}

// The key a contract code is matched by: the database compares texts as if padded with blanks.
QString chaveContrato(QString codigo) {
    return textoDaBase::semBrancosAoFim(std::move(codigo));
}

// The contracts of `codigos` (keys of chaveContrato), read once.
QHash<QString, Contrato> contratos(GenerationRun& run, db::Transaction& tx, const QSet<QString>& codigos) {
    QHash<QString, Contrato> porCodigo;
    run.EcoSQL(kContratosDoMes, {});
    db::Statement q(run.db(), kContratosDoMes);
    q.execute(tx, {});
    while (q.next()) {
        QString codigo = chaveContrato(q.value(0).toString());
        if (!codigos.contains(codigo) || porCodigo.contains(codigo))
            continue;
        Contrato k;
        k.modalidade = q.value(1);
        k.processo = textoOuNulo(q, 2);
        if (!q.isNull(3))
            k.anoProcesso = q.value(3).toString();  // '20' goes before it, then the whole is trimmed
        k.procAdm = textoOuNulo(q, 4);
        if (!q.isNull(5))
            k.fundamento = empenhos::textoDaColuna(q, 5);
        if (!q.isNull(6))
            k.justificativa = empenhos::textoDaColuna(q, 6);
        if (!q.isNull(7))
            k.razao = empenhos::textoDaColuna(q, 7);
        if (!q.isNull(8))
            k.instrumento = empenhos::textoDaColuna(q, 8);
        if (!q.isNull(9))
            k.assunto = empenhos::textoDaColuna(q, 9);
        porCodigo.insert(std::move(codigo), std::move(k));
    }
    return porCodigo;
}

// The columns of kMes, in its order.
enum ColunaDoMes {
    kPkemp,
    kNempg,
    kFicha,
    kCodif,
    kReforco,
    kPkempa,
    kVadem,
    kDatae,
    kCodObra,
    kLicit,
    kContrato,
    kProclic6,
    kProclic2,
    kProc,
    kEspecificacao
};

// A commitment of the month as staged on disk until its turn in the file: the values its records
// read, the texts trimmed where they are written trimmed. The file's order (NEMPG, nulls first, then
// PKEMP) stays in memory with where the rest lies.
struct EmpenhoDoMes {
    qint64 ficha = 0, codif = 0;
    QDate data;
    Decimal valor;
    QString codObra, licit, especificacao;
    std::optional<QString> processo, anoProcesso, proc, contrato;
};
struct OrdemDoEmpenho {
    qint64 nempg;  // kSemNumero when null
    qint64 pkemp;
    TextSpool::Ref onde;
    static constexpr qint64 kSemNumero = std::numeric_limits<qint64>::min();
    bool operator<(const OrdemDoEmpenho& o) const {
        return nempg != o.nempg ? nempg < o.nempg : pkemp < o.pkemp;
    }
};

constexpr qint64 kSemData = std::numeric_limits<qint64>::min();
// The staged bytes: integers as they are, texts in UTF-8 after their length (0xFFFF for null),
// written straight from the cursor's row.
constexpr quint16 kTextoNulo = 0xFFFF;
// The column's text (trimmed when asked), or the null mark.
void poeColuna(Empacota& b, QStringEncoder& utf8, const db::Statement& q, int coluna, bool aparado) {
    if (q.isNull(coluna)) {
        b.numero(kTextoNulo);
        return;
    }
    const QString t = q.value(coluna).toString();
    b.texto<quint16>(utf8, aparado ? QStringView(t).trimmed() : QStringView(t));
}
std::optional<QString> textoOuNulo(Desempacota& d) {
    const quint16 n = d.numero<quint16>();
    if (n == kTextoNulo)
        return std::nullopt;
    return QString::fromUtf8(d.bruto(n));
}
EmpenhoDoMes desempacota(const QByteArray& b) {
    Desempacota d(b);
    EmpenhoDoMes e;
    e.ficha = d.numero<qint64>();
    e.codif = d.numero<qint64>();
    const qint64 dia = d.numero<qint64>();
    if (dia != kSemData)
        e.data = QDate::fromJulianDay(dia);
    const qint64 unidades = d.numero<qint64>();
    e.valor = Decimal(unidades, d.numero<qint32>());
    e.codObra = textoOuNulo(d).value_or(QString());
    e.licit = textoOuNulo(d).value_or(QString());
    e.especificacao = textoOuNulo(d).value_or(QString());
    e.processo = textoOuNulo(d);
    e.anoProcesso = textoOuNulo(d);
    e.proc = textoOuNulo(d);
    e.contrato = textoOuNulo(d);
    return e;
}

// The texts of a commitment that its findings and record 10 both read.
struct Empenho {
    QString nroEmpenho, fundamento, justificativa, razao;
};

// The findings of a record 10, in the order the file reports them.
void verificaEmpenho(GenerationRun& run, const Empenho& e, Ficha& f, const QString& modalidade,
                     bool temProcesso) {
    const auto log = [&](const char* campo, const QString& descricao, const QString& resolver) {
        run.erro(QString::fromUtf8(campo), descricao, resolver);
    };
    empenhos::verificaFuncaoSubFuncao(run, f.funcao, f.subFuncao, f.conferidas);
    const QString& nroEmpenho = e.nroEmpenho;
    const QString& fundamento = e.fundamento;
    if (modalidade.isEmpty())
        log("Modalidade da Licitação", QStringLiteral("A Modalidade da Licitação é Obrigatório"),
            kContratos + QStringLiteral("Campo Modalidade da Licitação "));
    if ((modalidade == u"10" || modalidade == u"11") && fundamento.isEmpty())
        log("Fundamento Legal", QStringLiteral("O Fundamento Legal é Obrigatório"),
            kContratos + QStringLiteral("Campo Fundam. Legal "));
    if (modalidade == u"11" && !temProcesso)
        log("Numero e Ano da Licitação",
            QStringLiteral("Número do Procedimento Licitatório do Empenho: \"") + nroEmpenho +
                QStringLiteral(
                    "\"  não foi informado para esta modalidade. (Modalidade: \"11 - Inexigibilidade "
                    "de Licitação\") "),
            kContratos + QStringLiteral("Campo Nº Proc. Licitatório "));
    const auto foraDosFundamentos = [&] {
        const QString fundamentoN = formatField(N, fundamento, 2).text;
        return fundamentoN != u"01" && fundamentoN != u"02";
    };
    const bool exigeJustificativa = modalidade == u"11" || (modalidade == u"10" && foraDosFundamentos());
    if (exigeJustificativa && e.justificativa.isEmpty())
        log("Justificativa para Contratação",
            QStringLiteral("A Justificativa para Contratação é Obrigatório"),
            kContratos + QStringLiteral("Campo Justificativa para Contratação "));
    if (exigeJustificativa && e.razao.isEmpty())
        log("Razão da Escolha do Fornecedor",
            QStringLiteral("A Razão da Escolha do Fornecedor é Obrigatório"),
            kContratos + QStringLiteral("Campo Razão da Escolha do Fornecedor "));
    // The messages below are built only when logged.
    const auto autorizador = [] {
        return QStringLiteral(
            "VORNIS > Cadastros Auxiliares > Autorizador de Despesa por Unidade Orçamentária ");
    };
    const auto unidade = [&] { return QStringLiteral(" é Obrigatório. Unidade: ") + f.nomeUnidade; };
    if (f.nomeResp.isEmpty())
        log("Nome do Responsável pelo Empenho",
            QStringLiteral("O Nome do Responsável pelo Empenho ") + nroEmpenho + unidade(), autorizador());
    if (f.cpfResp.isEmpty())
        log("CPF do Responsável pelo Empenho",
            QStringLiteral("O CPF do Responsável pelo Empenho ") + nroEmpenho + unidade(), autorizador());
    const QString& fonte = f.fonte;
    if (!f.detalhamentoValido)
        f.detalhamentoValido = ValidarDetalhamentoFR(fonte.mid(3, 3));
    if (!*f.detalhamentoValido) {
        const QString detalhamento = fonte.mid(3, 3);
        log("Código de Detalhamento das Fontes/Destinação de Recursos",
            QStringLiteral("O código de Detalhamento da Fonte de Recursos  \"") + fonte +
                QStringLiteral(" - (") + detalhamento +
                QStringLiteral(")\" não existe na tabela oficial do TCE"),
            QStringLiteral(
                "Analise as Despesas Orçamentárias e seus Cód. de Fontes de Recursos. Precisam ser "
                "válidos conforme \"SUBANEXO V - FONTES/DESTINAÇÃO DE RECURSOS\" do Layout."));
    }
}

// The classification block of the ficha's commitments.
BlocoFormatado classificacao(GenerationRun& run, Ficha& f) {
    if (f.classificacao)
        return *f.classificacao;
    const RunContext& ctx = run.ctx();
    const int achados = run.QtdErros() + run.ErroIgnorado();
    BlocoFormatado bloco =
        run.formata(empenhos::classificacao(), {f.programa, ctx.orgao, ctx.unidade, f.funcao, f.subFuncao,
                                                f.natureza, f.projAtiv, f.elemento, f.subElemento});
    if (run.QtdErros() + run.ErroIgnorado() == achados)
        f.classificacao = bloco;
    return bloco;
}

// Record 12: the works of the commitment, owned by the run's entity.
void gravaRegistro12(GenerationRun& run, const BlocoFormatado& chave, const QString& nroEmpenho,
                     const QString& codObra, const empenhos::CadastroObras& obras, const Decimal& vlBruto) {
    QString unidadeObra, codigoObra;
    const QString ondeObra =
        QStringLiteral("Empenho: \"") + nroEmpenho + QStringLiteral("\" - Obra: ") + codObra;
    if (codObra.size() <= 4) {
        if (const empenhos::CadastroObras::Obra* obra = obras.daEntidade(codObra)) {
            unidadeObra = obra->codUnidade.toString().trimmed();
            codigoObra = funcoes::Right(obra->codigo.trimmed(), 4);
        } else {
            run.erro(QStringLiteral("Código da Obra"),
                     QStringLiteral("O Código da Obra não existe no Cadastro de Obras. ") + ondeObra,
                     kCadastroObras);
        }
    } else {
        run.erro(QStringLiteral("Código da Obra"),
                 QStringLiteral("O Código da Obra não pode conter mais que 4 Digitos. ") + ondeObra,
                 kCadastroObras);
    }
    run.GravaRegistro(kReg12, {chave, unidadeObra, codigoObra, obras.ano(codObra), vlBruto});
}

}  // namespace

void ANEXO_II_EMP(GenerationRun& run) {
    if (!run.Criar_Arquivo(kEmp))
        return;
    const RunContext& ctx = run.ctx();

    run.setDescrREG(kRegistro12);
    empenhos::CadastroObras obras;
    obras.carregar(run, run.CdsAux(3));

    run.setDescrREG(kRegistro10);
    QVariantList params{ctx.dataIni, ctx.dataFim};
    QString filtro;
    if (!ctx.options.filtroEmpenhos.isEmpty()) {
        filtro = QStringLiteral(" AND A.NEMPG IN (%1)")
                     .arg(GenerationRun::inMarkers(ctx.options.filtroEmpenhos.size()));
        for (const qint64 numero : ctx.options.filtroEmpenhos)
            params << numero;
    }
    const QString sql = kMes.arg(filtro);
    run.CdsAux().close();
    db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
    QHash<qint64, Ficha> fichas = fichasDaEntidade(run, tx);
    const QHash<qint64, Credor> credoresPorCodigo = credores(run, tx);

    // The month in the table's order: the reinforcements summed, the commitments to be written
    // staged with their place in the file's order.
    QHash<qint64, Decimal> reforcos;
    std::vector<OrdemDoEmpenho> ordem;
    TextSpool estagio;
    QSet<QString> codigosContrato;
    int total = 0;
    QByteArray linha;
    QStringEncoder utf8(QStringEncoder::Utf8);
    run.EcoSQL(sql, params);
    {
        db::Statement q(run.db(), sql);
        q.execute(tx, params);
        while (q.next()) {
            if (q.value(kReforco).toString() == u"S") {
                reforcos[q.value(kPkempa).toLongLong()] += empenhos::decimalDe(q.value(kVadem));
                continue;
            }
            if (q.isNull(kFicha))
                continue;
            const qint64 ficha = q.value(kFicha).toLongLong();
            if (!fichas.contains(ficha))
                continue;  // a ficha of another entity, extra-budgetary, or of an entity with no record
            ++total;
            const qint64 codif = q.value(kCodif).toLongLong();
            if (!credoresPorCodigo.contains(codif))
                continue;  // no creditor: never listed
            // In the order desempacota reads them.
            linha.resize(0);
            Empacota p(linha);
            p.numero(ficha).numero(codif);
            const QDate data = q.value(kDatae).toDate();
            p.numero(data.isValid() ? data.toJulianDay() : kSemData);
            const Decimal valor = empenhos::decimalDe(q.value(kVadem));
            p.numero(qint64(valor.units())).numero(qint32(valor.scale()));
            poeColuna(p, utf8, q, kCodObra, true);
            poeColuna(p, utf8, q, kLicit, true);
            poeColuna(p, utf8, q, kEspecificacao, false);
            poeColuna(p, utf8, q, kProclic6, true);
            poeColuna(p, utf8, q, kProclic2, false);  // '20' goes before it, then the whole is trimmed
            poeColuna(p, utf8, q, kProc, true);
            if (q.isNull(kContrato)) {
                p.numero(kTextoNulo);
            } else {
                const QString contrato = chaveContrato(q.value(kContrato).toString());
                p.texto<quint16>(utf8, contrato);
                codigosContrato.insert(contrato);
            }
            ordem.push_back({q.isNull(kNempg) ? OrdemDoEmpenho::kSemNumero : q.value(kNempg).toLongLong(),
                             q.value(kPkemp).toLongLong(), estagio.append(linha)});
        }
    }
    const QHash<QString, Contrato> contratosDoMes =
        codigosContrato.isEmpty() ? QHash<QString, Contrato>() : contratos(run, tx, codigosContrato);
    const Contrato semContrato;
    std::sort(ordem.begin(), ordem.end());
    run.setTotalRegistros(total);

    for (const OrdemDoEmpenho& o : ordem) {
        const EmpenhoDoMes m = desempacota(estagio.bytes(o.onde));
        Ficha& f = fichas[m.ficha];
        const Credor& credor = *credoresPorCodigo.constFind(m.codif);
        const Contrato* k = &semContrato;
        if (m.contrato)
            if (const auto it = contratosDoMes.constFind(*m.contrato); it != contratosDoMes.cend())
                k = &it.value();
        run.setDescrREG(kRegistro10);
        const QString nroEmpenho =
            o.nempg == OrdemDoEmpenho::kSemNumero ? QString() : QString::number(o.nempg);
        const Empenho e{nroEmpenho, k->fundamento, k->justificativa, k->razao};
        const bool temObra = !m.codObra.isEmpty();
        const QString modalidade = empenhos::modalidadeLicitacao(k->modalidade, m.licit, temObra);
        const std::optional<QString>& processo = m.processo ? m.processo : k->processo;
        const bool temProcesso = processo && !processo->isEmpty();
        verificaEmpenho(run, e, f, modalidade, temProcesso);

        const bool dispensa = modalidade == u"10" || modalidade == u"11";
        const QString fundamento = dispensa ? e.fundamento : QString();
        const QString justificativa = dispensa ? e.justificativa : QString();
        const QString razao = dispensa ? e.razao : QString();
        QString nroProcesso, anoProcesso;
        if (temProcesso) {
            nroProcesso = *processo;
            if (const std::optional<QString>& ano = m.anoProcesso ? m.anoProcesso : k->anoProcesso)
                anoProcesso = (QStringLiteral("20") + *ano).trimmed();
        }
        const std::optional<QString>& procAdm = k->procAdm ? k->procAdm : m.proc;
        Decimal vlBruto = m.valor + reforcos.value(o.pkemp);
        if (vlBruto.isNegative())
            vlBruto = -vlBruto;

        const BlocoFormatado chave = run.formata(kChave, {classificacao(run, f), e.nroEmpenho});
        run.GravaRegistro(kReg10, {chave, modalidade, fundamento, justificativa, razao, nroProcesso,
                                   anoProcesso, procAdm.value_or(QString()), k->instrumento, k->assunto,
                                   m.data, vlBruto, credor.nome, credor.tipo, credor.cpfCnpj,
                                   funcoes::TiraEnter(m.especificacao), f.cpfResp, f.nomeResp});
        if (ctx.options.gerarPlanoConta)
            run.registries().GravaLNC(run, CriterioLnc::empenho(QVariant(o.pkemp)), QStringLiteral("04"), 33);

        run.setDescrREG(kRegistro11);
        run.GravaRegistro(kReg11, {chave, f.fonte, vlBruto});

        if (temObra) {
            run.setDescrREG(kRegistro12);
            gravaRegistro12(run, chave, e.nroEmpenho, m.codObra, obras, vlBruto);
        }
        run.avancaProgresso();
    }
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
