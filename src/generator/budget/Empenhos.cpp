/*
 * Gives the shared commitment helpers their bodies. A Linha reads a column by name from its
 * complements first, then from its cursor, then from its dataset. decimalDe turns any field value
 * into a Decimal. The function and sub-function checks ask the court tables through a cache the
 * caller keeps. Bidding modalities are mapped from the contract or from the LICIT text.
 * CadastroObras::carregar fills two hashes keyed by trimmed works code, and it must run before
 * daEntidade, ano or existe, which otherwise find nothing.
 */
#include "generator/budget/Empenhos.h"

#include "generator/engine/GenerationRun.h"
#include "generator/validators/TabelasTce.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

#include <iterator>

namespace karvo::generator::empenhos {

using enum RetKind;

// Complements are searched in order, a then b, and the first column whose name matches wins, so it
// hides a cursor column of the same name. Null complements are skipped. The last line is reached
// only by a Linha built on a dataset, because either constructor sets a cursor or a dataset.
QVariant Linha::valor(const char* name) const {
    for (const Complemento* complemento : m_complementos) {
        if (!complemento)
            continue;
        for (const auto& [coluna, valor] : *complemento)
            if (coluna == name)
                return valor;
    }
    if (m_cursor) {
        // coluna gives -1 for an unknown name, and the value is then asked for by its QString
        // name.
        const int i = coluna(*m_cursor, name);
        return i < 0 ? m_cursor->value(QString::fromLatin1(name)) : m_cursor->value(i);
    }
    return m_dataSet->value(QString::fromLatin1(name));
}

// Names of up to 64 characters are copied, one Latin-1 byte per UTF-16 unit, into the stack
// buffer; "CODFUNCAO" becomes a view of 9 units. A longer name leaves name[64] non-zero and takes
// the QString path.
int coluna(const db::Statement& q, const char* name) {
    // Read many times a row: the name goes as it is, without a string made for it.
    char16_t texto[64];
    qsizetype n = 0;
    for (; name[n] != '\0' && n < qsizetype(std::size(texto)); ++n)
        texto[n] = char16_t(static_cast<unsigned char>(name[n]));
    if (name[n] == '\0')
        return q.columnIndex(QStringView(texto, n));
    return q.columnIndex(QString::fromLatin1(name));
}

// A Decimal is kept, an integer is widened, and text is parsed leniently. Null, other kinds and
// text that is no number all give zero.
Decimal decimalDe(const QVariant& valor) {
    const FieldValue v = fieldValue(valor);
    if (const Decimal* d = std::get_if<Decimal>(&v))
        return *d;
    if (const qint64* i = std::get_if<qint64>(&v))
        return Decimal::fromInt(*i);
    if (const QString* t = std::get_if<QString>(&v))
        return Decimal::parseLenient(*t).value_or(Decimal());
    return Decimal();
}

// The dataset path trims the dataset's own text conversion. The cursor path goes through valor, so
// complements apply.
QString Linha::texto(const char* name) const {
    if (m_dataSet)
        return m_dataSet->asString(QString::fromLatin1(name)).trimmed();
    return valor(name).toString().trimmed();
}

// The dataset does its own conversion; a cursor row goes through decimalDe, so null is zero.
Decimal Linha::decimal(const char* name) const {
    if (m_dataSet)
        return m_dataSet->asDecimal(QString::fromLatin1(name));
    return decimalDe(valor(name));
}

QString textoDaColuna(const db::Statement& q, int coluna) {
    return q.value(coluna).toString().trimmed();
}

const Campos& classificacao() {
    static const Campos campos{
        campo(QStringLiteral("Código do Programa"), N, 4),
        campo(QStringLiteral("Código do Órgão"), N, 2),
        campo(QStringLiteral("Código da Unidade"), N, 2),
        campo(QStringLiteral("Código da Função"), N, 2),
        campo(QStringLiteral("Código da Sub Função"), N, 3),
        campo(QStringLiteral("Natureza da Ação"), N, 1),
        campo(QStringLiteral("Número do Projeto/Atividade"), N, 3),
        campo(QStringLiteral("Elemento da Despesa"), N, 6),
        campo(QStringLiteral("Subelemento"), N, 2),
    };
    return campos;
}

Valores valoresClassificacao(const Linha& row, const RunContext& ctx) {
    return valoresClassificacao(row, ctx, ctx.unidade);
}

void verificaFuncaoSubFuncao(GenerationRun& run, const Linha& row) {
    verificaFuncaoSubFuncao(run, row.texto("CODFUNCAO"), row.texto("CODSUBFUNCAO"));
}

void verificaFuncaoSubFuncao(GenerationRun& run, const QString& funcao, const QString& subFuncao) {
    FuncaoSubFuncaoConferidas conferidas;
    verificaFuncaoSubFuncao(run, funcao, subFuncao, conferidas);
}

// Each answer is asked only while its optional is empty; later calls reuse it but still raise the
// error when it is false. An empty code skips both the lookup and the error. Codes are formatted
// as numeric fields of width 2 and 3 before the lookup.
void verificaFuncaoSubFuncao(GenerationRun& run, const QString& funcao, const QString& subFuncao,
                             FuncaoSubFuncaoConferidas& conferidas) {
    TabelasTce& tabelas = tabelasTce(run);
    if (!funcao.isEmpty()) {
        if (!conferidas.funcao)
            conferidas.funcao =
                tabelas.Valida_Campos_Arquivos(formatField(N, funcao, 2).text, QStringLiteral("FC"));
        if (!*conferidas.funcao)
            run.erro(QStringLiteral("Código Função"),
                     QStringLiteral("O código ") + funcao +
                         QStringLiteral(" de Função não existe na tabela oficial do TCE"),
                     QString());
    }
    if (!subFuncao.isEmpty()) {
        if (!conferidas.subFuncao)
            conferidas.subFuncao =
                tabelas.Valida_Campos_Arquivos(formatField(N, subFuncao, 3).text, QStringLiteral("SF"));
        if (!*conferidas.subFuncao)
            run.erro(QStringLiteral("Código Sub Função"),
                     QStringLiteral("O código ") + subFuncao +
                         QStringLiteral(" de Sub Função não existe na tabela oficial do TCE"),
                     QString());
    }
}

// "01" reads as 1 and gives "2"; "" fails to parse and gives "1".
QString tipoCredor(const QVariant& codtip) {
    bool ok = false;
    const int kind = codtip.toString().trimmed().toInt(&ok);
    return ok && kind == 1 ? QStringLiteral("2") : QStringLiteral("1");
}

// A non-null contract modality wins, even when its trimmed text is empty. LICIT must match exactly
// after trimming, case included. Any other text gives "99".
QString modalidadeLicitacao(const QVariant& modalidadeContrato, const QString& licit, bool temObra) {
    if (!modalidadeContrato.isNull())
        return modalidadeContrato.toString().trimmed();
    const QString l = licit.trimmed();
    if (l == u"DISPENSA" || l == u"DISPENSA (ART. 24)")
        return QStringLiteral("10");
    if (l == u"INEXIGIBILIDADE" || l == u"INEXIGIBILIDADE (ART. 25)")
        return QStringLiteral("11");
    if (l == u"LICITAÇÃO")
        return QStringLiteral("13");
    if (l == u"MAT / SERV - CONCORRENCIA")
        return temObra ? QStringLiteral("08") : QStringLiteral("07");
    if (l == u"MAT / SERV - CONVITE")
        return QStringLiteral("03");
    if (l == u"MAT / SERV - TOMADA")
        return QStringLiteral("05");
    if (l == u"OBRA CONVITE")
        return QStringLiteral("04");
    if (l == u"OBRA TOMADA")
        return QStringLiteral("06");
    if (l == u"OUTRO NÃO APLICÁVEL")
        return QStringLiteral("00");
    if (l == u"PREGÃO ELETRÔNICO" || l == u"PREGÃO PRESENCIAL")
        return QStringLiteral("13");
    return QStringLiteral("99");
}

// first() rewinds the dataset, and rows with the same PKEMPA add up. The dataset is closed
// afterwards.
QHash<qint64, Decimal> somaPorEmpenho(dataset::DataSet& rows) {
    QHash<qint64, Decimal> sums;
    for (rows.first(); !rows.eof(); rows.next())
        sums[rows.asInt64(QStringLiteral("PKEMPA"))] += rows.asDecimal(QStringLiteral("VALOR"));
    rows.close();
    return sums;
}

// Both hashes are cleared, so a second load replaces the first. For each trimmed code,
// m_anoQualquer keeps the year of the first row from any entity. m_daEntidade keeps the first row
// whose EMPRESA equals the run entity as an integer, storing SEQUENCIAL untrimmed. A null entity
// leaves m_daEntidade empty, and blank codes are skipped.
void CadastroObras::carregar(GenerationRun& run, dataset::DataSet& scratch) {
    m_daEntidade.clear();
    m_anoQualquer.clear();
    run.ExecutaSQL(QStringLiteral("SELECT C.SEQUENCIAL, C.EMPRESA, C.ANO, B.COD_UNID FROM CADOBRA C "
                                  "LEFT JOIN TABEMPRESA B ON B.EMPRESA = C.EMPRESA"),
                   {}, scratch);
    const QVariant entidade = run.ctx().entidade();
    for (scratch.first(); !scratch.eof(); scratch.next()) {
        const QString codigo = scratch.asString(QStringLiteral("SEQUENCIAL"));
        const QString chave = codigo.trimmed();
        if (chave.isEmpty())
            continue;
        const QVariant ano = scratch.value(QStringLiteral("ANO"));
        if (!m_anoQualquer.contains(chave))
            m_anoQualquer.insert(chave, ano);
        const bool daEntidade = !entidade.isNull() && !scratch.isNull(QStringLiteral("EMPRESA")) &&
                                scratch.asInt(QStringLiteral("EMPRESA")) == entidade.toInt();
        if (daEntidade && !m_daEntidade.contains(chave))
            m_daEntidade.insert(chave, Obra{codigo, ano, scratch.value(QStringLiteral("COD_UNID"))});
    }
    scratch.close();
}

const CadastroObras::Obra* CadastroObras::daEntidade(const QString& codigo) const {
    const auto it = m_daEntidade.constFind(codigo.trimmed());
    return it == m_daEntidade.cend() ? nullptr : &it.value();
}

// For code " 12 " held only by another entity, daEntidade gives nullptr, so the year comes from
// m_anoQualquer under "12".
QVariant CadastroObras::ano(const QString& codigo) const {
    if (const Obra* obra = daEntidade(codigo))
        return obra->ano;
    return m_anoQualquer.value(codigo.trimmed());
}

}  // namespace karvo::generator::empenhos
