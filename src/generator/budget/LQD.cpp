// LQD: the liquidations of the month, of the exercise's commitments and of carried-over ones, each
// with its source of funds and its fiscal documents.
#include "generator/budget/BudgetWriters.h"
#include "generator/budget/Empenhos.h"
#include "generator/budget/Liquidacoes.h"
#include "generator/engine/GenerationRun.h"
#include "generator/engine/TextSpool.h"
#include "generator/engine/TextoDaBase.h"
#include "generator/engine/ValorGuardado.h"
#include "generator/registries/ChaveLnc.h"
#include "platform/core/Cp1252.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace karvo::generator {

using enum RetKind;

namespace {

// The head of a liquidation that its three records repeat.
const Campos kCabeca{
    bloco(liquidacoes::cabecaDespesa()),
    campo(QStringLiteral("Data do Empenho"), DSBarra, 8),
    campo(QStringLiteral("Número da Liquidação"), N, 6),
    campo(QStringLiteral("Data da Liquidação"), DSBarra, 8),
};

// Record 10: the liquidation, its kind, value, the person responsible and what it pays for.
const RecordLayout kReg10{"10",
                          {
                              bloco(kCabeca),
                              campo(QStringLiteral("Tipo da Liquidação"), N, 1),
                              campo(QStringLiteral("Valor Liquidado"), V, 13),
                              campo(QStringLiteral("Nome do Responsável pela Liquidação"), S, 50),
                              campo(QStringLiteral("CPF do Responsável pela Liquidação"), CPFSemPontos, 11),
                              campo(QStringLiteral("Especificação da Liquidação"), S, 200),
                          }};
// Record 11: the liquidation by source of funds.
const RecordLayout kReg11{"11",
                          {
                              bloco(kCabeca),
                              campo(QStringLiteral("Fonte de Recursos"), N, 6),
                              campo(QStringLiteral("Valor Liquidado da Fonte"), V, 13),
                              emBranco(256),
                          }};
// Record 12: a fiscal document of the liquidation and its creditor.
const RecordLayout kReg12{"12",
                          {
                              bloco(kCabeca),
                              campo(QStringLiteral("Tipo do Documento Fiscal"), N, 2),
                              campo(QStringLiteral("Número do Documento Fiscal"), N, 10),
                              campo(QStringLiteral("Série do Documento Fiscal"), S, 8),
                              campo(QStringLiteral("Data do Documento Fiscal"), DSBarra, 8),
                              inicio(QStringLiteral("Chave de Acesso da NF-e"), N, 44),
                              campo(QStringLiteral("Valor Total do Documento Fiscal"), V, 13),
                              campo(QStringLiteral("Valor Associado à Liquidação"), V, 13),
                              campo(QStringLiteral("CPF/CNPJ do Credor"), CPFSemPontos, 14),
                              campo(QStringLiteral("Tipo do Credor"), N, 1),
                              campo(QStringLiteral("Inscrição Estadual"), CPFSemPontos, 15),
                              campo(QStringLiteral("Inscrição Municipal"), CPFSemPontos, 15),
                              inicio(QStringLiteral("CEP"), N, 8),
                              campo(QStringLiteral("UF"), S, 2),
                              campo(QStringLiteral("Nome do Credor"), S, 50),
                              emBranco(72),
                          }};
const FileLayout kLqd{"LQD", {&kReg10, &kReg11, &kReg12}};

const QString kRegistro10 = QStringLiteral("10 - Detalhamento da Liquidação da Despesa");
const QString kRegistro11 = QStringLiteral("11 - Detalhamento da Liquidação da Despesa por Fonte de Recurso");
const QString kRegistro12 = QStringLiteral("Registro 12 - Detalhamento dos Documentos Fiscais");
const QString kLiquidacao = QStringLiteral("VORNIS > Despesa > Liquidação");

// The liquidations of the month, read once through the date index with nothing joined; their
// commitments and invoices are read after by ranges of the commitment key (empenhosSql, kNotas), each
// range once: joined by key to every liquidation, they took eight times the page reads of the month.
// The ficha is not joined either: the entity's fichas are read once (kFichas) and give each
// liquidation its kinds and, for the exercise's, its classification: of the exercise's commitments
// (kind 1, classified by the ficha) and of carried-over commitments (kind 2, classified as in their
// exercise by the commitment's own columns, in their own court unit, with the authoriser of that
// unit); a ficha of both kinds has its liquidations written under each. A liquidation has one
// source of funds (carried-over fichas take the commitment's own): record 11 carries the row's own
// value. The unit's name, the authoriser (by the key in AUTPODER, AUTORGAO, AUTUNIDADE) and the
// creditor (by CODIF) come from tables read once for the file too.
const QString kLiquidacoes = QStringLiteral(
    "SELECT A.PKEMP, A.NUMSUB, A.DATAE AS DTLIQUIDACAO, "
    "CAST(SUBSTRING(A.PRODU FROM 1 FOR 200) AS VARCHAR(200)) AS ESPECIFICACAOLIQUIDACAO, "
    "CAST(A.VADEM AS NUMERIC(14,2)) AS VLLIQUIDADO, A.DOC, A.NUMERODOC FROM VIEWLIQ A "
    "WHERE CAST(A.VADEM AS NUMERIC(14,2)) > 0 AND A.DATAE BETWEEN ? AND ?");
// The commitments of a range of keys that liquidations are written under; the commitment filter
// goes where %1 stands.
QString empenhosSql(const QString& filtro) {
    return QStringLiteral(
               "SELECT B.PKEMP, B.FICHA, B.NEMPG AS NROEMPENHO, B.DATAE AS DTEMPENHO, B.CODIF, B.CFPRO_ANT, "
               "B.CATEC_ANT, B.CODLO_ANT, B.CODUNI_MS, B.FRG||B.FRC||B.VINGRUPO AS FONTEANTERIOR "
               "FROM DESPES B WHERE B.PKEMP BETWEEN ? AND ? AND B.FICHA IS NOT NULL %1 "
               "AND CAST(B.VADEM AS NUMERIC(14,2)) <> 0")
        .arg(filtro);
}
// The invoices of the commitments of a range of keys; those of one number, series and access key
// make one fiscal document.
const QString kNotas = QStringLiteral(
    "SELECT N.PKEMP, N.NUMSUB, COALESCE(N.NOTA, '0') AS NOTA, COALESCE(N.SERIE, 'U') AS SERIE, "
    "N.NFE_CHAVE_ACESSO, N.SERIE AS SERIENOTA, N.VALOR AS VALORNOTA FROM NOTA N "
    "WHERE N.PKEMP BETWEEN ? AND ?");

// The entity's fichas that liquidations are written under: of the exercise (EXTRA 'N', kind 1)
// and of the carried-over ledger (kind 2), with the classification of kind 1 and the source of
// funds of the exercise's fichas.
const QString kFichas = QStringLiteral(
    "SELECT C.FICHA, CASE WHEN C.EXTRA = 'N' THEN 1 ELSE 0 END AS EXERCICIO, "
    "CASE WHEN C.BALCO LIKE '3211%' THEN 1 ELSE 0 END AS ANTERIOR, C.PROGRAMA AS CODPROGRAMA, "
    "C.FUNCAO AS CODFUNCAO, C.SUBFUNCAO AS CODSUBFUNCAO, SUBSTRING(C.PROJATIV FROM 1 FOR 1) AS "
    "NATUREZAACAO, SUBSTRING(C.PROJATIV FROM 2 FOR 3) AS NROPROJATIV, "
    "REPLACE(C.CATEGORIA||C.GRUPO||C.MODALIDADE||C.ELEMENTO, '.', '') AS ELEMENTODESPESA, "
    "C.DESDOBRO AS SUBELEMENTO, C.PODER AS AUTPODER, C.ORGAO AS AUTORGAO, C.UNIDADE AS AUTUNIDADE, "
    "C.FONGRUPO||C.FONCODIGO||C.VINGRUPO AS CODFONTRECURSOS FROM DESDIS C "
    "WHERE C.EMPRESA = ? AND (C.EXTRA = 'N' OR C.BALCO LIKE '3211%')");

// The entity's name (its unit's, in the messages).
const QString kEntidade =
    QStringLiteral("SELECT D.NOME AS NOMEUNIDADE FROM TABEMPRESA D WHERE D.EMPRESA = ?");
// The authorisers of expense by unit, and the creditors.
const QString kAutorizadores =
    QStringLiteral("SELECT I.PODER, I.ORGAO, I.UNIDADE, I.NOME, I.CPF FROM TABAUTORIZADOR I");
const QString kCredores =
    QStringLiteral("SELECT E.CODIF, E.INSMF, E.CODTIP, E.INEST, E.NIM, E.CEP, E.UF, E.NOME FROM DESFOR E");

// The authoriser of a unit, by its key as the database compares it: trailing blanks do not count.
using textoDaBase::semBrancosAoFim;
QString chaveAutorizador(const QVariant& poder, const QVariant& orgao, const QVariant& unidade) {
    return semBrancosAoFim(poder.toString()) + u'\x1f' + semBrancosAoFim(orgao.toString()) + u'\x1f' +
           semBrancosAoFim(unidade.toString());
}
struct Autorizador {
    QVariant nome, cpf;
};
// A creditor's columns as its documents write them (tax id and kind as stored, the others trimmed),
// one after the other in one text: a large body's creditors are thousands.
class Credor {
  public:
    enum Campo { Insmf, Codtip, Inest, Nim, Cep, Uf, Nome, Campos };
    Credor() = default;
    explicit Credor(const db::Statement& e) {
        for (int i = 0; i < Campos; ++i) {
            const QString valor = e.value(i + 1).toString();
            m_dados += i <= Codtip ? valor : valor.trimmed();
            m_fim[i] = quint16(m_dados.size());
        }
        m_dados.squeeze();
    }
    QString operator[](Campo campo) const {
        const qsizetype inicio = campo == 0 ? 0 : m_fim[campo - 1];
        return m_dados.mid(inicio, m_fim[campo] - inicio);
    }
    // What is wrong with the tax id, checked on the creditor's first document.
    liquidacoes::FalhaCredor falha() const {
        if (!m_falha)
            m_falha = liquidacoes::falhaCredor((*this)[Insmf]);
        return *m_falha;
    }

  private:
    QString m_dados;
    std::array<quint16, Campos> m_fim{};
    mutable std::optional<liquidacoes::FalhaCredor> m_falha;
};

// The month's rows come in the order of the date index; the file wants them by kind, commitment
// number (none first), commitment and liquidation, and a liquidation's documents by invoice number,
// series, access key and the invoice's own series. Sorted by the database, the month's wide rows
// cost more than the rest of the read: each liquidation is put aside as one record in a temporary
// file, and only its narrow key is kept and sorted in memory.
namespace lqd {

// The columns of a liquidation, and those of each of its invoice rows, by their names in the query.
enum Coluna {
    Tipo,
    Programa,
    Funcao,
    SubFuncao,
    Natureza,
    NroProjAtiv,
    Elemento,
    SubElemento,
    CodUni,
    NroEmpenho,
    DtEmpenho,
    DtLiquidacao,
    Pkemp,
    Numsub,
    Codif,
    AutPoder,
    AutOrgao,
    AutUnidade,
    Especificacao,
    Fonte,
    Valor,
    Doc,
    NumeroDoc,
    Colunas
};
constexpr std::array<const char*, Colunas> kNomes{"TPLIQUIDACAO",
                                                  "CODPROGRAMA",
                                                  "CODFUNCAO",
                                                  "CODSUBFUNCAO",
                                                  "NATUREZAACAO",
                                                  "NROPROJATIV",
                                                  "ELEMENTODESPESA",
                                                  "SUBELEMENTO",
                                                  "CODUNI_MS",
                                                  "NROEMPENHO",
                                                  "DTEMPENHO",
                                                  "DTLIQUIDACAO",
                                                  "PKEMP",
                                                  "NUMSUB",
                                                  "CODIF",
                                                  "AUTPODER",
                                                  "AUTORGAO",
                                                  "AUTUNIDADE",
                                                  "ESPECIFICACAOLIQUIDACAO",
                                                  "CODFONTRECURSOS",
                                                  "VLLIQUIDADO",
                                                  "DOC",
                                                  "NUMERODOC"};
enum ColunaNota { Nota, Serie, Chave, SerieNota, ValorNota, ColunasNota };
constexpr std::array<const char*, ColunasNota> kNomesNota{"NOTA", "SERIE", "NFE_CHAVE_ACESSO", "SERIENOTA",
                                                          "VALORNOTA"};

// A ficha of the entity: the kinds its liquidations are written under, and its columns of kind 1
// (classification and authoriser) and its source of funds, by the liquidation's columns.
struct Ficha {
    bool exercicio = false, anterior = false;
    std::array<QVariant, Colunas> colunas;
};
// Where a record is put aside, in eight bytes (the last two free for its holder): a month's
// records are far under a block (a megabyte, 20 bits of offset) and 4 KB each (12 bits of size),
// and its blocks far under 65,536.
struct Lugar {
    quint32 inicioETamanho = 0;
    quint16 bloco = 0;
    Lugar() = default;
    explicit Lugar(const TextSpool::Ref& r)
        : inicioETamanho(r.offset << 12 | r.size), bloco(quint16(r.block)) {}
    TextSpool::Ref ref() const { return {bloco, inicioETamanho >> 12, inicioETamanho & 0xfff}; }
    bool operator<(const Lugar& o) const {
        return bloco != o.bloco ? bloco < o.bloco : inicioETamanho < o.inicioETamanho;
    }
};
// Puts a record aside and tells where.
Lugar lugar(TextSpool& spool, const QByteArray& registro) {
    const TextSpool::Ref r = spool.append(registro);
    if (r.block > 0xffff || r.offset >= (1u << 20) || r.size > 0xfff)
        throw std::logic_error("LQD: registro do mês fora do lugar previsto");
    return Lugar(r);
}

// Where a liquidation stands in the file, and where its records are.
struct Entrada {
    qint32 nroEmpenho = 0;
    qint32 pkemp = 0;
    qint32 numsub = 0;
    // Its commitment's ficha, date (Julian day) and creditor; the other columns of its commitment
    // are put aside for kind 2 only.
    qint32 ficha = 0;
    qint32 dtEmpenho = 0;
    qint32 codif = 0;
    // Where its own columns are; also the order the month was read in (a Lugar's fields, so that
    // what follows takes the two bytes a Lugar leaves).
    quint32 inicioETamanho = 0;
    quint16 bloco = 0;
    // '1', '2', both ('3') until the liquidation is put under each; 0 without commitment or ficha.
    char tipo = 0;
    // Which of its commitment's columns are null.
    quint8 nulos = 0;
    enum : quint8 { SemEmpenho = 1, SemDtEmpenho = 2, SemCodif = 4 };
    bool semEmpenho() const { return nulos & SemEmpenho; }
    Lugar registro() const {
        Lugar l;
        l.inicioETamanho = inicioETamanho;
        l.bloco = bloco;
        return l;
    }
    void setRegistro(const Lugar& l) {
        inicioETamanho = l.inicioETamanho;
        bloco = l.bloco;
    }
};
static_assert(sizeof(Entrada) == 32);
bool antes(const Entrada& a, const Entrada& b) {
    if (a.tipo != b.tipo)
        return a.tipo < b.tipo;
    if (a.semEmpenho() != b.semEmpenho())
        return a.semEmpenho();
    if (a.nroEmpenho != b.nroEmpenho)
        return a.nroEmpenho < b.nroEmpenho;
    if (a.pkemp != b.pkemp)
        return a.pkemp < b.pkemp;
    if (a.numsub != b.numsub)
        return a.numsub < b.numsub;
    return a.registro() < b.registro();
}
bool antesPorChave(const Entrada& a, const Entrada& b) {
    return a.pkemp != b.pkemp ? a.pkemp < b.pkemp : a.numsub < b.numsub;
}

// A liquidation read back: its columns, and its invoice rows in the order of the file.
struct Liquidacao {
    std::array<QVariant, Colunas> v;
    std::vector<std::array<QVariant, ColunasNota>> notas;
    const QVariant& valor(Coluna c) const { return v[size_t(c)]; }
    QString texto(Coluna c) const { return v[size_t(c)].toString().trimmed(); }
    // By name, as the classification asks.
    QString texto(const char* nome) const {
        for (size_t i = 0; i < kNomes.size(); ++i)
            if (std::strcmp(kNomes[i], nome) == 0)
                return v[i].toString().trimmed();
        return {};
    }
};

// Texts as the database orders them; a null before any text.
int comparaTexto(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return int(b.isNull()) - int(a.isNull());
    return textoDaBase::compara(a.toString(), b.toString());
}
bool notaAntes(const std::array<QVariant, ColunasNota>& a, const std::array<QVariant, ColunasNota>& b) {
    for (const ColunaNota c : {Nota, Serie, Chave, SerieNota})
        if (const int r = comparaTexto(a[c], b[c]); r != 0)
            return r < 0;
    return false;
}

QHash<qint64, Ficha> leFichas(db::Statement& q) {
    std::array<int, Colunas> col;
    for (size_t i = 0; i < kNomes.size(); ++i)
        col[i] = empenhos::coluna(q, kNomes[i]);
    const int exercicio = empenhos::coluna(q, "EXERCICIO"), anterior = empenhos::coluna(q, "ANTERIOR");
    QHash<qint64, Ficha> fichas;
    while (q.next()) {
        Ficha f;
        f.exercicio = q.value(exercicio).toInt() == 1;
        f.anterior = q.value(anterior).toInt() == 1;
        for (size_t i = 0; i < col.size(); ++i)
            if (col[i] >= 0)
                f.colunas[i] = q.value(col[i]);
        fichas.insert(q.value(0).toLongLong(), std::move(f));
    }
    return fichas;
}

// SUBSTRING(texto FROM inicio FOR tamanho) as the database gives it: null stays null.
QVariant parte(const QVariant& texto, int inicio, int tamanho) {
    if (texto.isNull())
        return {};
    return texto.toString().mid(inicio - 1, tamanho);
}

// The columns a liquidation's row gives of its own (those of kind 2 from its commitment).
enum Propria {
    NroEmpenhoProprio,
    DtEmpenhoProprio,
    DtLiquidacaoProprio,
    PkempProprio,
    NumsubProprio,
    CodifProprio,
    EspecificacaoPropria,
    ValorProprio,
    DocProprio,
    NumeroDocProprio,
    CfproAnterior,
    CatecAnterior,
    CodloAnterior,
    CodUniAnterior,
    FonteAnterior,
    Proprias
};
constexpr std::array<const char*, Proprias> kNomesProprias{"NROEMPENHO",
                                                           "DTEMPENHO",
                                                           "DTLIQUIDACAO",
                                                           "PKEMP",
                                                           "NUMSUB",
                                                           "CODIF",
                                                           "ESPECIFICACAOLIQUIDACAO",
                                                           "VLLIQUIDADO",
                                                           "DOC",
                                                           "NUMERODOC",
                                                           "CFPRO_ANT",
                                                           "CATEC_ANT",
                                                           "CODLO_ANT",
                                                           "CODUNI_MS",
                                                           "FONTEANTERIOR"};

// The columns of a liquidation written under kind `tipo` ('1' or '2') of its ficha.
void colunasDoTipo(char tipo, const Ficha& ficha, const std::array<QVariant, Proprias>& p,
                   std::array<QVariant, Colunas>& v) {
    v[Tipo] = QString(QLatin1Char(tipo));
    v[NroEmpenho] = p[NroEmpenhoProprio];
    v[DtEmpenho] = p[DtEmpenhoProprio];
    v[DtLiquidacao] = p[DtLiquidacaoProprio];
    v[Pkemp] = p[PkempProprio];
    v[Numsub] = p[NumsubProprio];
    v[Codif] = p[CodifProprio];
    v[Especificacao] = p[EspecificacaoPropria];
    v[Valor] = p[ValorProprio];
    v[Doc] = p[DocProprio];
    v[NumeroDoc] = p[NumeroDocProprio];
    if (tipo == '1') {
        for (const Coluna c : {Programa, Funcao, SubFuncao, Natureza, NroProjAtiv, Elemento, SubElemento,
                               AutPoder, AutOrgao, AutUnidade})
            v[c] = ficha.colunas[c];
        v[CodUni] = QVariant();
    } else {
        const QVariant& cfpro = p[CfproAnterior];
        const QVariant& codlo = p[CodloAnterior];
        v[Programa] = parte(cfpro, 8, 4);
        v[Funcao] = parte(cfpro, 1, 2);
        v[SubFuncao] = parte(cfpro, 4, 3);
        v[Natureza] = parte(cfpro, 13, 1);
        v[NroProjAtiv] = parte(cfpro, 14, 3);
        v[Elemento] = p[CatecAnterior].isNull()
                          ? QVariant()
                          : QVariant(p[CatecAnterior].toString().left(9).remove(QLatin1Char('.')));
        v[SubElemento] = QStringLiteral("00");
        v[CodUni] = p[CodUniAnterior];
        v[AutPoder] = parte(codlo, 1, 2);
        v[AutOrgao] = parte(codlo, 3, 2);
        v[AutUnidade] = parte(codlo, 5, 2);
    }
    // Carried-over fichas take the commitment's own source of funds.
    v[Fonte] = ficha.anterior ? p[FonteAnterior] : ficha.colunas[Fonte];
}

// The columns of the liquidation's own record, and its commitment's of kind 2, in the order put
// aside.
constexpr std::array<Propria, 7> kDaLiquidacao{PkempProprio,         NumsubProprio, DtLiquidacaoProprio,
                                               EspecificacaoPropria, ValorProprio,  DocProprio,
                                               NumeroDocProprio};
constexpr std::array<Propria, 5> kDoEmpenhoAnterior{CfproAnterior, CatecAnterior, CodloAnterior,
                                                    CodUniAnterior, FonteAnterior};

// Commitment keys this close are read in one range: the rows between cost less than a query more.
constexpr qint32 kSaltoFaixa = 64;

// The liquidations of the month, put aside as they are read and given back in the file's order.
// Their commitments and invoices are read by ranges of the commitment key, each range once.
class Mes {
  public:
    // `fichas`: the entity's, by number, kept for the reading back.
    explicit Mes(const QHash<qint64, Ficha>& fichas) : m_fichas(fichas) {}

    // Reads the cursor of the month's liquidations to its end.
    void leLiquidacoes(db::Statement& q) {
        std::array<int, kDaLiquidacao.size()> col{};
        for (size_t i = 0; i < kDaLiquidacao.size(); ++i)
            col[i] = empenhos::coluna(q, kNomesProprias[kDaLiquidacao[i]]);
        QByteArray registro;
        while (q.next()) {
            Entrada e;
            e.pkemp = qint32(q.value(col[0]).toLongLong());
            e.numsub = qint32(q.value(col[1]).toLongLong());
            registro.clear();
            for (const int c : col)
                valorGuardado::grava(registro, q.value(c));
            e.setRegistro(lugar(m_spool, registro));
            m_entradas.push_back(e);
        }
        std::sort(m_entradas.begin(), m_entradas.end(), antesPorChave);
    }

    // The ranges of commitment keys (first, last) that hold the month's liquidations.
    std::vector<std::pair<qint32, qint32>> faixas() const {
        std::vector<std::pair<qint32, qint32>> out;
        for (const Entrada& e : m_entradas) {
            if (!out.empty() && qint64(e.pkemp) - out.back().second <= kSaltoFaixa)
                out.back().second = e.pkemp;
            else
                out.emplace_back(e.pkemp, e.pkemp);
        }
        return out;
    }

    // Reads the commitments of a range: each gives its liquidations their kinds and number.
    void leEmpenhos(db::Statement& q) {
        if (m_colAnterior.empty()) {
            m_colFicha = empenhos::coluna(q, "FICHA");
            m_colPkemp = empenhos::coluna(q, "PKEMP");
            m_colNroEmpenho = empenhos::coluna(q, kNomesProprias[NroEmpenhoProprio]);
            m_colDtEmpenho = empenhos::coluna(q, kNomesProprias[DtEmpenhoProprio]);
            m_colCodif = empenhos::coluna(q, kNomesProprias[CodifProprio]);
            for (const Propria p : kDoEmpenhoAnterior)
                m_colAnterior.push_back(empenhos::coluna(q, kNomesProprias[p]));
        }
        QByteArray registro;
        while (q.next()) {
            const qint32 pkemp = qint32(q.value(m_colPkemp).toLongLong());
            auto [primeira, fim] = daChave(pkemp);
            if (primeira == fim)
                continue;
            const qint64 numeroFicha = q.value(m_colFicha).toLongLong();
            const auto f = m_fichas.constFind(numeroFicha);
            if (f == m_fichas.cend())
                continue;
            const char tipo = f->exercicio && f->anterior ? '3' : f->exercicio ? '1' : f->anterior ? '2' : 0;
            if (tipo == 0)
                continue;
            // The columns of kind 2 only for the fichas of that kind.
            if (f->anterior) {
                registro.clear();
                for (const int c : m_colAnterior)
                    valorGuardado::grava(registro, q.value(c));
                m_anteriores.push_back({pkemp, 0, lugar(m_spool, registro)});
            }
            const QVariant& nroEmpenho = q.value(m_colNroEmpenho);
            const QVariant& dtEmpenho = q.value(m_colDtEmpenho);
            const QVariant& codif = q.value(m_colCodif);
            for (; primeira != fim; ++primeira) {
                primeira->tipo = tipo;
                primeira->ficha = qint32(numeroFicha);
                primeira->nulos = quint8((nroEmpenho.isNull() ? Entrada::SemEmpenho : 0) |
                                         (dtEmpenho.isNull() ? Entrada::SemDtEmpenho : 0) |
                                         (codif.isNull() ? Entrada::SemCodif : 0));
                primeira->nroEmpenho = qint32(nroEmpenho.toLongLong());
                primeira->dtEmpenho = dtEmpenho.isNull() ? 0 : qint32(dtEmpenho.toDate().toJulianDay());
                primeira->codif = qint32(codif.toLongLong());
            }
        }
    }

    // Reads the invoices of a range, keeping those of the month's liquidations.
    void leNotas(db::Statement& q) {
        if (m_colNota.empty()) {
            m_colPkempNota = empenhos::coluna(q, "PKEMP");
            m_colNumsubNota = empenhos::coluna(q, "NUMSUB");
            for (const char* nome : kNomesNota)
                m_colNota.push_back(empenhos::coluna(q, nome));
        }
        QByteArray registro;
        while (q.next()) {
            const qint32 pkemp = qint32(q.value(m_colPkempNota).toLongLong());
            const qint32 numsub = qint32(q.value(m_colNumsubNota).toLongLong());
            Entrada chave;
            chave.pkemp = pkemp;
            chave.numsub = numsub;
            const auto e = std::lower_bound(m_entradas.begin(), m_entradas.end(), chave, antesPorChave);
            if (e == m_entradas.end() || e->pkemp != pkemp || e->numsub != numsub || e->tipo == 0)
                continue;
            registro.clear();
            for (const int c : m_colNota)
                valorGuardado::grava(registro, q.value(c));
            m_notas.push_back({pkemp, numsub, lugar(m_spool, registro)});
        }
    }

    // After the commitments and invoices: the liquidations under each of their kinds, in the file's
    // order.
    void ordena() {
        const size_t lidas = m_entradas.size();
        for (size_t i = 0; i < lidas; ++i) {
            if (m_entradas[i].tipo == '3') {
                m_entradas[i].tipo = '1';
                Entrada anterior = m_entradas[i];
                anterior.tipo = '2';
                m_entradas.push_back(anterior);
            }
        }
        // Those written under no kind come first, and are dropped; each other is dropped as it is
        // given back, so that the memory of the month's keys goes to what the writing keeps (the
        // log's findings).
        std::sort(m_entradas.begin(), m_entradas.end(), antes);
        while (!m_entradas.empty() && m_entradas.front().tipo == 0)
            m_entradas.pop_front();
        // A liquidation's invoices together, in the order they were read.
        std::sort(m_notas.begin(), m_notas.end(), porChave);
        std::sort(m_anteriores.begin(), m_anteriores.end(), porChave);
    }

    // The next liquidation in the file's order; false after the last.
    bool proxima(Liquidacao& l) {
        if (m_entradas.empty())
            return false;
        const Entrada e = m_entradas.front();
        m_entradas.pop_front();
        std::array<QVariant, Proprias> proprias;
        const QByteArray liquidacao = m_spool.bytes(e.registro().ref());
        const char* p = liquidacao.constData();
        for (const Propria c : kDaLiquidacao)
            proprias[c] = valorGuardado::le(p, liquidacao.constData() + liquidacao.size());
        if (!(e.nulos & Entrada::SemEmpenho))
            proprias[NroEmpenhoProprio] = int(e.nroEmpenho);
        if (!(e.nulos & Entrada::SemDtEmpenho))
            proprias[DtEmpenhoProprio] = QDate::fromJulianDay(e.dtEmpenho);
        if (!(e.nulos & Entrada::SemCodif))
            proprias[CodifProprio] = int(e.codif);
        const Ficha& ficha = *m_fichas.constFind(e.ficha);
        if (ficha.anterior) {
            const auto a = std::lower_bound(m_anteriores.begin(), m_anteriores.end(), Nota{e.pkemp, 0, {}},
                                            porLiquidacao);
            const QByteArray anterior = m_spool.bytes(a->registro.ref());
            p = anterior.constData();
            for (const Propria c : kDoEmpenhoAnterior)
                proprias[c] = valorGuardado::le(p, anterior.constData() + anterior.size());
        }
        colunasDoTipo(e.tipo, ficha, proprias, l.v);

        // Without invoices, one row of the invoice columns as the outer join gave it.
        l.notas.clear();
        const auto notas =
            std::equal_range(m_notas.begin(), m_notas.end(), Nota{e.pkemp, e.numsub, {}}, porLiquidacao);
        if (notas.first == notas.second)
            l.notas.push_back({QStringLiteral("0"), QStringLiteral("U"), QVariant(), QVariant(), QVariant()});
        for (auto n = notas.first; n != notas.second; ++n) {
            const QByteArray b = m_spool.bytes(n->registro.ref());
            const char* q = b.constData();
            auto& nota = l.notas.emplace_back();
            for (QVariant& valor : nota)
                valor = valorGuardado::le(q, b.constData() + b.size());
        }
        std::stable_sort(l.notas.begin(), l.notas.end(), notaAntes);
        return true;
    }

  private:
    // An invoice of one of the month's liquidations.
    struct Nota {
        qint32 pkemp = 0, numsub = 0;
        Lugar registro;
    };
    // By key, a liquidation's invoices in the order they were read.
    static bool porChave(const Nota& a, const Nota& b) {
        if (a.pkemp != b.pkemp)
            return a.pkemp < b.pkemp;
        return a.numsub != b.numsub ? a.numsub < b.numsub : a.registro < b.registro;
    }
    static bool porLiquidacao(const Nota& a, const Nota& b) {
        return a.pkemp != b.pkemp ? a.pkemp < b.pkemp : a.numsub < b.numsub;
    }
    // The month's liquidations of a commitment (sorted by key).
    std::pair<std::deque<Entrada>::iterator, std::deque<Entrada>::iterator> daChave(qint32 pkemp) {
        const auto primeira = std::partition_point(m_entradas.begin(), m_entradas.end(),
                                                   [pkemp](const Entrada& e) { return e.pkemp < pkemp; });
        auto fim = primeira;
        while (fim != m_entradas.end() && fim->pkemp == pkemp)
            ++fim;
        return {primeira, fim};
    }

    const QHash<qint64, Ficha>& m_fichas;
    // The liquidations' own records, the columns of kind 2 of their commitments and their invoices.
    TextSpool m_spool;
    // In blocks, not one array: a large month never holds a copy of its keys while they grow.
    std::deque<Entrada> m_entradas;
    // The invoices of the month's liquidations, and the columns of kind 2 of the commitments of
    // carried-over fichas (numsub 0), by key.
    std::deque<Nota> m_notas, m_anteriores;
    int m_colFicha = -1, m_colPkemp = -1, m_colNroEmpenho = -1, m_colDtEmpenho = -1, m_colCodif = -1;
    int m_colPkempNota = -1, m_colNumsubNota = -1;
    std::vector<int> m_colAnterior, m_colNota;
};

}  // namespace lqd

using lqd::Liquidacao;

// The findings of a record 10, in the order the file reports them; the liquidation number as the
// file writes it.
QString verificaLiquidacao(GenerationRun& run, const lqd::Liquidacao& l, const QString& ref,
                           const QString& numero, const QString& nomeUnidade, const QString& responsavel,
                           const QString& cpfResponsavel,
                           QHash<QString, empenhos::FuncaoSubFuncaoConferidas>& conferidas) {
    if (run.ctx().orgao.trimmed().isEmpty())
        run.erro(QStringLiteral("Código do Órgão"), QStringLiteral("O código do órgão não pode ser vazio"),
                 QStringLiteral("KARVO > Configurações > Entidade > Campo Órgão "));
    // A ficha's codes recur liquidation after liquidation: the court's tables are asked once a pair.
    const QString funcao = l.texto(lqd::Funcao), subFuncao = l.texto(lqd::SubFuncao);
    empenhos::verificaFuncaoSubFuncao(run, funcao, subFuncao, conferidas[funcao + u'\x1f' + subFuncao]);
    if (responsavel.isEmpty() || cpfResponsavel.isEmpty()) {
        const QString autorizador = QStringLiteral(
            "VORNIS > Cadastros Auxiliares > Autorizador de Despesa por Unidade Orçamentária ");
        const QString unidade = QStringLiteral(" é Obrigatório. Unidade: ") + nomeUnidade;
        if (responsavel.isEmpty())
            run.erro(QStringLiteral("Nome do Responsável pela Liquidação"),
                     QStringLiteral("O Nome do Responsável pela Liquidação") + unidade, autorizador);
        if (cpfResponsavel.isEmpty())
            run.erro(QStringLiteral("CPF do Responsável pela Liquidação"),
                     QStringLiteral("O CPF do Responsável pela Liquidação") + unidade, autorizador);
    }
    if (l.texto(lqd::Especificacao).isEmpty())
        run.erro(
            QStringLiteral("Especificação da Liquidação"),
            QStringLiteral("A Especificação do Empenho: ") + ref + QStringLiteral(" é Obrigatorio informar."),
            kLiquidacao);
    if (numero.size() <= 6)
        return numero;
    return liquidacoes::seisDigitos(run, numero, QStringLiteral("Numero da Liquidação"),
                                    QStringLiteral("O Numero da Liquidação do Empenho: ") + ref +
                                        QStringLiteral(" Excedeu o limite de 6 digitos."));
}

// The invoice columns a document is grouped by; the database compares texts without trailing
// blanks, and a null apart from any text.
struct GrupoNota {
    QString nota, serie, chave;
    bool serieNula = false, chaveNula = false;
    bool operator==(const GrupoNota&) const = default;
};
GrupoNota notaDe(const std::array<QVariant, lqd::ColunasNota>& n) {
    return {semBrancosAoFim(n[lqd::Nota].toString()), semBrancosAoFim(n[lqd::SerieNota].toString()),
            semBrancosAoFim(n[lqd::Chave].toString()), n[lqd::SerieNota].isNull(), n[lqd::Chave].isNull()};
}

// Records 12: the fiscal documents of a liquidation, each after its checks. A liquidation without
// commitment number has none written (its documents are found by it).
void gravaDocumentos(GenerationRun& run, const Liquidacao& l, const Credor& credor,
                     const BlocoFormatado& cabeca, const QString& ref) {
    if (l.valor(lqd::NroEmpenho).isNull())
        return;
    const QVariant& dataLiquidacao = l.valor(lqd::DtLiquidacao);
    const QString numeroLiquidacao = QString::number(l.valor(lqd::Pkemp).toLongLong()) +
                                     QString::number(l.valor(lqd::Numsub).toLongLong());
    const Decimal valorLiquidado = empenhos::decimalDe(l.valor(lqd::Valor));
    const QString cpfCnpj = credor[Credor::Insmf];
    const QString codtip = credor[Credor::Codtip];
    const QString inest = credor[Credor::Inest], nim = credor[Credor::Nim], cep = credor[Credor::Cep],
                  uf = credor[Credor::Uf], nome = credor[Credor::Nome];
    const QString tipo = liquidacoes::tipoDocumentoFiscal(l.texto(lqd::Doc));
    // An invoice is written by its own number, and the liquidation key stands as its series.
    const bool notaFiscal = tipo == u"1";
    for (size_t i = 0; i < l.notas.size();) {
        const auto& primeira = l.notas[i];
        const QString numero = notaFiscal ? funcoes::StrZero(primeira[lqd::Nota].toString().trimmed(), 10)
                                          : l.texto(lqd::NumeroDoc);
        const QString serie = notaFiscal ? numeroLiquidacao : primeira[lqd::Serie].toString().trimmed();
        const QString chave = primeira[lqd::Chave].toString().trimmed();
        // The document's value: its invoices' values, or the liquidation's once per invoice row.
        const GrupoNota grupo = notaDe(primeira);
        Decimal notas;
        bool comValor = false;
        qint64 linhas = 0;
        do {
            ++linhas;
            if (!l.notas[i][lqd::ValorNota].isNull()) {
                notas += empenhos::decimalDe(l.notas[i][lqd::ValorNota]);
                comValor = true;
            }
            ++i;
        } while (i < l.notas.size() && notaDe(l.notas[i]) == grupo);
        const Decimal valor = comValor ? notas : valorLiquidado * Decimal::fromInt(linhas);

        if (numero.isEmpty())
            run.erro(QStringLiteral("Numero do Documento Fiscal"),
                     QStringLiteral("O Numero do Documento Fiscal do Empenho: ") + ref +
                         QStringLiteral(" é Obrigatorio."),
                     kLiquidacao);
        if (serie.isEmpty())
            run.erro(QStringLiteral("Série do Documento Fiscal"),
                     QStringLiteral("A Série do Documento Fiscal do Empenho: ") + ref +
                         QStringLiteral(" é Obrigatorio."),
                     kLiquidacao);
        if (tipo.isEmpty())
            run.erro(QStringLiteral("Tipo do Documento Fiscal"),
                     QStringLiteral("O Tipo do Documento Fiscal do Empenho: ") + ref +
                         QStringLiteral(" é Obrigatorio."),
                     kLiquidacao);
        if (valor.isZero())
            run.erro(QStringLiteral("Valor do Documento Fiscal"),
                     QStringLiteral("O Valor do Documento Fiscal do Empenho: ") + ref +
                         QStringLiteral(" é Obrigatorio."),
                     kLiquidacao);
        if (const auto falha = credor.falha(); falha != liquidacoes::FalhaCredor::Nenhuma)
            liquidacoes::reportaCredor(run, falha, QStringLiteral("Empenho: ") + ref, kLiquidacao);

        run.GravaRegistro(
            kReg12, {cabeca, tipo, numero, serie, dataLiquidacao, chave, valor, valor, cpfCnpj.trimmed(),
                     empenhos::tipoCredor(codtip), inest, nim, funcoes::OnlyDigit(cep), uf, nome});
    }
}

}  // namespace

void ANEXO_II_LQD(GenerationRun& run) {
    if (!run.Criar_Arquivo(kLqd))
        return;
    const RunContext& ctx = run.ctx();

    run.setDescrREG(kRegistro10);
    QString filtro = QStringLiteral(" ");
    QVariantList filtroParams;
    if (!ctx.options.filtroEmpenhos.isEmpty()) {
        filtro = QStringLiteral(" AND B.NEMPG IN (%1) ")
                     .arg(GenerationRun::inMarkers(ctx.options.filtroEmpenhos.size()));
        for (const qint64 numero : ctx.options.filtroEmpenhos)
            filtroParams << numero;
    }
    run.CdsAux().close();
    db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
    const auto consulta = [&run, &tx](db::Statement& q, const QString& sql, const QVariantList& valores) {
        run.EcoSQL(sql, valores);
        q.execute(tx, valores);
    };
    // The entity, the authorisers and the creditors, read once; without the entity's record the
    // month lists nothing.
    db::Statement entidade(run.db(), kEntidade);
    consulta(entidade, kEntidade, {ctx.entidade()});
    if (!entidade.next()) {
        tx.commit();
        run.Fechar_Arquivo();
        return;
    }
    const QString nomeUnidade = entidade.value(0).toString().trimmed();
    entidade.close();
    QHash<qint64, lqd::Ficha> fichas;
    {
        db::Statement f(run.db(), kFichas);
        consulta(f, kFichas, {ctx.entidade()});
        fichas = lqd::leFichas(f);
    }
    QHash<QString, Autorizador> autorizadores;
    {
        db::Statement a(run.db(), kAutorizadores);
        consulta(a, kAutorizadores, {});
        while (a.next())
            autorizadores.insert(chaveAutorizador(a.value(0), a.value(1), a.value(2)),
                                 {a.value(3), a.value(4)});
    }
    QHash<qint64, Credor> credores;
    {
        db::Statement e(run.db(), kCredores);
        consulta(e, kCredores, {});
        while (e.next())
            credores.insert(e.value(0).toLongLong(), Credor(e));
    }
    const Autorizador semAutorizador;
    const Credor semCredor;

    // The month read once in the order of the date index, each liquidation put aside; its
    // commitments and their invoices by ranges of keys; then written in the order of the file.
    lqd::Mes mes(fichas);
    {
        db::Statement q(run.db(), kLiquidacoes);
        consulta(q, kLiquidacoes, {ctx.dataIni, ctx.dataFim});
        mes.leLiquidacoes(q);
    }
    {
        const std::vector<std::pair<qint32, qint32>> faixas = mes.faixas();
        const QString sqlEmpenhos = empenhosSql(filtro);
        db::Statement empenhos(run.db(), sqlEmpenhos);
        bool ecoada = false;
        for (const auto& [primeira, ultima] : faixas) {
            const QVariantList valores = QVariantList{primeira, ultima} + filtroParams;
            if (!std::exchange(ecoada, true))
                run.EcoSQL(sqlEmpenhos, valores);
            empenhos.execute(tx, valores);
            mes.leEmpenhos(empenhos);
        }
        db::Statement notas(run.db(), kNotas);
        ecoada = false;
        for (const auto& [primeira, ultima] : faixas) {
            const QVariantList valores{primeira, ultima};
            if (!std::exchange(ecoada, true))
                run.EcoSQL(kNotas, valores);
            notas.execute(tx, valores);
            mes.leNotas(notas);
        }
    }
    mes.ordena();

    Liquidacao l;
    QHash<QString, empenhos::FuncaoSubFuncaoConferidas> conferidas;
    while (mes.proxima(l)) {
        run.setDescrREG(kRegistro10);
        const QString nroEmpenho = l.texto(lqd::NroEmpenho);
        const QString ref = liquidacoes::referencia(nroEmpenho, l.valor(lqd::DtLiquidacao));
        const auto autorizador =
            l.valor(lqd::AutPoder).isNull() || l.valor(lqd::AutOrgao).isNull() ||
                    l.valor(lqd::AutUnidade).isNull()
                ? autorizadores.cend()
                : autorizadores.constFind(chaveAutorizador(l.valor(lqd::AutPoder), l.valor(lqd::AutOrgao),
                                                           l.valor(lqd::AutUnidade)));
        const Autorizador& responsavel = autorizador == autorizadores.cend() ? semAutorizador : *autorizador;
        const QString nomeResponsavel = responsavel.nome.toString().trimmed();
        const QString cpfResponsavel = responsavel.cpf.toString().trimmed();
        const QString numero = verificaLiquidacao(run, l, ref, l.texto(lqd::Pkemp) + l.texto(lqd::Numsub),
                                                  nomeUnidade, nomeResponsavel, cpfResponsavel, conferidas);
        // A carried-over commitment keeps its own court unit.
        const QString unidade =
            l.valor(lqd::CodUni).isNull() ? funcoes::StrZero(ctx.unidade, 2) : l.texto(lqd::CodUni);
        const bool anterior = l.texto(lqd::Tipo) == u"2";

        const BlocoFormatado classificacao =
            run.formata(empenhos::classificacao(),
                        empenhos::valoresClassificacao(l, ctx, anterior ? unidade : ctx.unidade));
        const BlocoFormatado empenho = run.formata(liquidacoes::cabecaDespesa(), {classificacao, nroEmpenho});
        const BlocoFormatado cabeca =
            run.formata(kCabeca, {empenho, l.valor(lqd::DtEmpenho), numero, l.valor(lqd::DtLiquidacao)});
        const Decimal valor = empenhos::decimalDe(l.valor(lqd::Valor));
        run.GravaRegistro(kReg10, {cabeca, l.texto(lqd::Tipo), valor, nomeResponsavel, cpfResponsavel,
                                   funcoes::TiraEnter(l.valor(lqd::Especificacao).toString())});
        if (ctx.options.gerarPlanoConta)
            run.registries().GravaLNC(run, CriterioLnc::liquidacao(l.valor(lqd::Pkemp), l.valor(lqd::Numsub)),
                                      QStringLiteral("06"), 76);
        run.clearVsLinha();

        run.setDescrREG(kRegistro11);
        run.GravaRegistro(kReg11, {cabeca, l.texto(lqd::Fonte), valor});

        run.setDescrREG(kRegistro12);
        const auto credor = l.valor(lqd::Codif).isNull()
                                ? credores.cend()
                                : credores.constFind(l.valor(lqd::Codif).toLongLong());
        gravaDocumentos(run, l, credor == credores.cend() ? semCredor : *credor, cabeca, ref);
        run.avancaProgresso();
    }
    tx.commit();
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
