/*
 * Checks the source-of-funds parts (group, specification and detail) stored on expense
 * allocations, bank accounts and revenue allocations, and collects each bad row into an in-memory
 * achados table. valida builds that table: expense and bank rows come from one UNION query and are
 * checked by validaDespesa against the generator::codigosTce checks, while revenue rows are
 * checked by validaReceita against the combinations that TabelasTce returns for the row's nature.
 * The revenue check also stores quoted criterion lists, which itensCriterio, criterioRestringe and
 * emLista later turn into SQL IN lists for the pick dialogs. atribuicoes turns the current achados
 * row into column assignments, and gravaCorrecoes applies them for all rows in one transaction.
 */
#include "config/codes/ValidaFonteRecurso.h"

#include "generator/validators/Validadores.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Database.h"

#include <QDir>

namespace karvo::config::fonterecurso {

using dataset::DataSet;
using dataset::FieldDef;
using generator::CombinacaoFonte;

namespace {

// These column names of the achados table are shared by criaTabela, acrescenta, atribuicoes and
// gravaCorrecoes.
const QString kTipo = QStringLiteral("Tipo");
const QString kCategoria = QStringLiteral("Categoria");
const QString kEmpresa = QStringLiteral("Empresa");
const QString kFicha = QStringLiteral("Ficha");
const QString kFonteRecurso = QStringLiteral("FonteRecurso");
const QString kGrupo = QStringLiteral("FonteGrupo");
const QString kEspecif = QStringLiteral("FonteEspecificacao");
const QString kDetalhe = QStringLiteral("FonteDetalhamento");
const QString kSubDetalhe = QStringLiteral("FonteSubDetalhamento");
const QString kErro = QStringLiteral("Erro");
const QString kErroGrupo = QStringLiteral("Erro_Grupo");
const QString kErroEspecif = QStringLiteral("Erro_Especif");
const QString kErroDetalhe = QStringLiteral("Erro_Detalhe");
const QString kErroCatec = QStringLiteral("Erro_Catec");
const QString kCriterioGru = QStringLiteral("CriterioGru");
const QString kCriterioEsp = QStringLiteral("CriterioEsp");
const QString kCriterioDet = QStringLiteral("CriterioDet");

// A group or code within the group as a number (empty is 0); nothing when it is not a number.
std::optional<int> numero(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    if (t.size() > 9)
        return std::nullopt;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return t.toInt();
}

// Produces the quoted form that itensCriterio strips again.
QString citado(const QString& valor) {
    return u'\'' + valor + u'\'';
}

// Example: errors in the group and the detail give "Grupo Detalhamento Inválido".
QString textoErro(const Achado& a) {
    QString erro;
    if (a.erroGrupo)
        erro += QStringLiteral("Grupo ");
    if (a.erroEspecif)
        erro += QStringLiteral("Especificação ");
    if (a.erroDetalhe)
        erro += QStringLiteral("Detalhamento ");
    return erro + QStringLiteral("Inválido");
}

// Any type other than bank or revenue, an empty one included, gets the expense message.
QString mensagemFalha(const QString& tipo) {
    if (tipo == kBanco)
        return QStringLiteral("Erro na atualização da Fonte de Recurso na Conta Banco.\rErro: ");
    if (tipo == kReceita)
        return QStringLiteral("Erro na atualização da Fonte de Recurso na Receita.\rErro: ");
    return QStringLiteral("Erro na atualização da Fonte de Recurso na Despesa.\rErro: ");
}

// A null EMPRESA becomes 0, and so does non-numeric text through toInt. The category is not set
// here: each caller fills it in.
Leitura leitura(const DataSet& q, const QString& tipo) {
    Leitura l;
    l.tipo = tipo;
    l.empresa = q.isNull(QStringLiteral("EMPRESA")) ? 0 : q.asString(QStringLiteral("EMPRESA")).toInt();
    l.ficha = q.asString(QStringLiteral("FICHA"));
    l.grupo = q.asString(QStringLiteral("FONTE_GRUPO"));
    l.especificacao = q.asString(QStringLiteral("FONTE_ESPECIFICACAO"));
    l.detalhamento = q.asString(QStringLiteral("FONTE_DETALHAMENTO"));
    l.subdetalhamento = q.asString(QStringLiteral("FONTE_SUBDETALHAMENTO"));
    return l;
}

}  // namespace

// Returns nothing when all three parts are accepted; the category comes from the read row (CATEC
// for an expense, empty for a bank account).
std::optional<Achado> validaDespesa(const Leitura& lida) {
    Achado a;
    a.lida = lida;
    a.categoria = lida.categoria;
    // Whole codes as stored: "0" is no code within the group and "00" no detail group.
    a.erroGrupo = !generator::codigosTce::grupoFonteAceito(lida.grupo);
    a.erroEspecif = !generator::codigosTce::especificacaoFonteAceita(lida.especificacao);
    a.erroDetalhe = !generator::codigosTce::detalhamentoFonteAceito(lida.detalhamento);
    if (!a.erroGrupo && !a.erroEspecif && !a.erroDetalhe)
        return std::nullopt;
    a.erro = textoErro(a);
    return a;
}

// A null combination list means the nature has no entry, so all four flags are set with
// kMensagemRubrica. An empty list accepts the row.
std::optional<Achado> validaReceita(const Leitura& lida, const QString& chave,
                                    const QList<CombinacaoFonte>* combinacoes) {
    Achado a;
    a.lida = lida;
    a.categoria = chave;
    if (!combinacoes) {
        a.erroGrupo = a.erroEspecif = a.erroDetalhe = a.erroCatec = true;
        a.erro = kMensagemRubrica;
        return a;
    }
    if (combinacoes->isEmpty())
        return std::nullopt;

    // A part that is no number matches no row: that part fails, and so do the parts tested within it.
    const std::optional<int> grupo = numero(lida.grupo);
    const std::optional<int> especif = numero(lida.especificacao);
    // The group is compared without leading zeros and the specification padded to two digits. For
    // example, group "05" and specification "3" are compared as "5" and "03".
    const QString grupoTexto = grupo ? QString::number(*grupo) : QString();
    const QString especifTexto = especif ? QStringLiteral("%1").arg(*especif, 2, 10, QChar(u'0')) : QString();

    bool grupoOk = false, especifOk = false, detalheOk = false;
    QList<const CombinacaoFonte*> doPar;
    // grupoOk is set as soon as any combination has the group; doPar collects the combinations
    // that match both the group and the specification.
    for (const CombinacaoFonte& c : *combinacoes) {
        if (!grupo || c.fonGrupo != grupoTexto)
            continue;
        grupoOk = true;
        if (especif && c.fonCodigo == especifTexto) {
            especifOk = true;
            doPar << &c;
        }
    }
    if (!doPar.isEmpty()) {
        // When the first matching combination's vinGrupo is XXX, any detail passes. Otherwise
        // "5XX" accepts any detail starting with 5 (for example 512), and any other value must
        // equal the detail exactly.
        if (doPar.first()->vinGrupo == u"XXX") {
            detalheOk = true;
        } else {
            for (const CombinacaoFonte* c : doPar) {
                if ((c->vinGrupo == u"5XX" && lida.detalhamento.startsWith(u'5')) ||
                    c->vinGrupo == lida.detalhamento) {
                    detalheOk = true;
                    break;
                }
            }
        }
    }
    if (grupoOk && especifOk && detalheOk)
        return std::nullopt;

    // The criterion lists cover every combination of the nature, not only those of the read group.
    // Group and specification repeats are kept, because itensCriterio removes them later; the
    // detail list stops growing once 'XXX' has been added.
    QStringList gru, esp, det;
    for (const CombinacaoFonte& c : *combinacoes) {
        gru << citado(c.fonGrupo);
        esp << citado(c.fonCodigo);
        if (!det.contains(QStringLiteral("'XXX'")))
            det << citado(c.vinGrupo);
    }
    a.erroGrupo = !grupoOk;
    a.erroEspecif = !especifOk;
    a.erroDetalhe = !detalheOk;
    if (a.erroGrupo)
        a.criterioGru = gru.join(u',');
    if (a.erroEspecif)
        a.criterioEsp = esp.join(u',');
    if (a.erroDetalhe)
        a.criterioDet = det.join(u',');
    a.erro = textoErro(a);
    return a;
}

// Example: "'1', '02' ,'1',," gives 1 and 02. Quotes are stripped only when both ends carry one,
// and an unquoted item is kept as it is.
QStringList itensCriterio(const QString& criterio) {
    QStringList itens;
    for (QString item : criterio.split(u',', Qt::SkipEmptyParts)) {
        item = item.trimmed();
        if (item.size() >= 2 && item.startsWith(u'\'') && item.endsWith(u'\''))
            item = item.mid(1, item.size() - 2);
        if (!item.isEmpty() && !itens.contains(item))
            itens << item;
    }
    return itens;
}

bool criterioRestringe(const QString& criterio) {
    return !criterio.trimmed().isEmpty() && !criterio.contains(u'X', Qt::CaseInsensitive);
}

// Example: 3 gives " IN (?, ?, ?)"; 0 would give " IN ()", which both dialogs avoid by checking
// for an empty list first.
QString emLista(int itens) {
    QStringList marcas;
    for (int i = 0; i < itens; ++i)
        marcas << QStringLiteral("?");
    return QStringLiteral(" IN (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Closing and recreating the table empties it on every call of valida. The field sizes match the
// left() cuts in acrescenta.
void criaTabela(DataSet& achados) {
    achados.close();
    achados.createDataSet(
        {FieldDef::string(kTipo, 20), FieldDef::string(kCategoria, 20), FieldDef::integer(kEmpresa),
         FieldDef::string(kFicha, 20), FieldDef::string(kFonteRecurso, 8), FieldDef::string(kGrupo, 1),
         FieldDef::string(kEspecif, 2), FieldDef::string(kDetalhe, 3), FieldDef::string(kSubDetalhe, 3),
         FieldDef::string(kErro, 100), FieldDef::boolean(kErroGrupo), FieldDef::boolean(kErroEspecif),
         FieldDef::boolean(kErroDetalhe), FieldDef::boolean(kErroCatec), FieldDef::string(kCriterioGru, 500),
         FieldDef::string(kCriterioEsp, 500), FieldDef::string(kCriterioDet, 500)});
}

// A part that failed is stored as X, XX or XXX. atribuicoes later writes only a part whose error
// flag is set and whose value no longer holds that placeholder.
void acrescenta(DataSet& achados, const Achado& a) {
    const Leitura& l = a.lida;
    achados.append();
    achados.setValue(kTipo, l.tipo);
    achados.setValue(kCategoria, a.categoria.left(20));
    achados.setValue(kEmpresa, l.empresa);
    achados.setValue(kFicha, l.ficha.left(20));
    // Example: "1", "00" and "500" give "1.00.500", exactly eight characters.
    achados.setValue(kFonteRecurso, (l.grupo + u'.' + l.especificacao + u'.' + l.detalhamento).left(8));
    achados.setValue(kGrupo, a.erroGrupo ? QStringLiteral("X") : l.grupo.left(1));
    achados.setValue(kEspecif, a.erroEspecif ? QStringLiteral("XX") : l.especificacao.left(2));
    achados.setValue(kDetalhe, a.erroDetalhe ? QStringLiteral("XXX") : l.detalhamento.left(3));
    achados.setValue(kSubDetalhe, l.subdetalhamento.left(3));
    achados.setValue(kErro, a.erro.left(100));
    achados.setValue(kErroGrupo, a.erroGrupo);
    achados.setValue(kErroEspecif, a.erroEspecif);
    achados.setValue(kErroDetalhe, a.erroDetalhe);
    achados.setValue(kErroCatec, a.erroCatec);
    achados.setValue(kCriterioGru, a.criterioGru);
    achados.setValue(kCriterioEsp, a.criterioEsp);
    achados.setValue(kCriterioDet, a.criterioDet);
    achados.post();
}

// When the court's validation file is missing, the returned warning names it and revenue rows are
// not checked, but expense and bank rows still are. An empty return means both checks ran.
QString valida(db::Connection& conexao, const QString& pastaTabelas, DataSet& achados) {
    criaTabela(achados);

    DataSet q;
    q.setConnection(&conexao);
    q.setCommandText(QStringLiteral(
        "SELECT DISTINCT 'DESPESA' AS TIPO, A.CATEC AS CATEGORIA, A.EMPRESA, A.FICHA, "
        "A.FONGRUPO AS FONTE_GRUPO, A.FONCODIGO AS FONTE_ESPECIFICACAO, A.VINGRUPO AS FONTE_DETALHAMENTO, "
        "A.VINCODIGO AS FONTE_SUBDETALHAMENTO FROM DESDIS A WHERE A.FICHA_EXTRA IS NULL "
        "UNION ALL "
        "SELECT DISTINCT 'BANCO' AS TIPO, '' AS CATEGORIA, E.EMPRESA, E.CONTA AS FICHA, "
        "E.FONGRUPO AS FONTE_GRUPO, E.FONCODIGO AS FONTE_ESPECIFICACAO, E.VINGRUPO AS FONTE_DETALHAMENTO, "
        "E.VINCODIGO AS FONTE_SUBDETALHAMENTO FROM DESCON E ORDER BY 1, 2, 3, 4"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        Leitura l = leitura(q, q.asString(QStringLiteral("TIPO")).trimmed());
        l.categoria = q.asString(QStringLiteral("CATEGORIA"));
        if (const auto a = validaDespesa(l))
            acrescenta(achados, *a);
    }
    q.close();

    QString aviso;
    generator::TabelasTce tabelas;
    tabelas.paraPastas(pastaTabelas, QString());
    if (!tabelas.existeValidaFonteRec()) {
        aviso = QStringLiteral("Arquivo \"%1\" não encontrado na pasta \"%2")
                    .arg(generator::TabelasTce::kValidaFonteRec, QDir::toNativeSeparators(pastaTabelas));
    } else {
        q.setCommandText(QStringLiteral(
            "SELECT FICHA, EMPRESA, CODRE, FONGRUPO AS FONTE_GRUPO, FONCODIGO AS FONTE_ESPECIFICACAO, "
            "VINGRUPO AS FONTE_DETALHAMENTO, VINCODIGO AS FONTE_SUBDETALHAMENTO, COD_MS AS CODRE_ORIGEM "
            "FROM RECDIS WHERE EXTRA = 'N' ORDER BY FICHA"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            // The combinations are keyed by the nature that TabelasTce derives from COD_MS, and
            // the same key is stored as the finding's category.
            const QString chave =
                generator::TabelasTce::natureza(q.asString(QStringLiteral("CODRE_ORIGEM")).trimmed());
            if (const auto a = validaReceita(leitura(q, kReceita), chave, tabelas.combinacoesFonte(chave)))
                acrescenta(achados, *a);
        }
        q.close();
    }
    // The findings end up sorted by type, category, entity and ficha, positioned on the first row.
    achados.setSort(QStringLiteral("Tipo;Categoria;Empresa;Ficha"));
    achados.first();
    return aviso;
}

// The columns and values are kept in matching order. A corrected detail writes both VINGRUPO and
// VINCODIGO, taking the code from FonteSubDetalhamento.
Atribuicoes atribuicoes(const DataSet& achados) {
    Atribuicoes a;
    if (achados.asBool(kErroGrupo) && achados.asString(kGrupo) != u"X") {
        a.colunas << QStringLiteral("FONGRUPO");
        a.valores << achados.asString(kGrupo);
    }
    if (achados.asBool(kErroEspecif) && achados.asString(kEspecif) != u"XX") {
        a.colunas << QStringLiteral("FONCODIGO");
        a.valores << achados.asString(kEspecif);
    }
    if (achados.asBool(kErroDetalhe) && achados.asString(kDetalhe) != u"XXX") {
        a.colunas << QStringLiteral("VINGRUPO") << QStringLiteral("VINCODIGO");
        a.valores << achados.asString(kDetalhe) << achados.asString(kSubDetalhe);
    }
    return a;
}

// The current position in achados is saved and restored on both success and failure. A lost
// connection is rethrown; any other database error rolls back every update and is returned as a
// message naming the type of the row being written.
std::optional<QString> gravaCorrecoes(db::Connection& conexao, DataSet& achados) {
    const int atual = achados.recNo();
    QString tipo;
    db::Transaction tx(conexao);
    try {
        for (achados.first(); !achados.eof(); achados.next()) {
            tipo = achados.asString(kTipo).trimmed();
            const Atribuicoes at = atribuicoes(achados);
            const QString detalhe = achados.asString(kDetalhe);
            // A corrected detail group that has no code of application yet gets code 000 before
            // the rows that use it are updated.
            if (achados.asBool(kErroDetalhe) && detalhe != u"XXX") {
                // A detail group without any code of application gets its code "000".
                const QVariant existe = tx.scalar(
                    QStringLiteral("SELECT FIRST 1 VINCODIGO FROM VINCODIGO WHERE VINGRUPO = ?"), {detalhe});
                if (existe.isNull())
                    tx.execute(
                        QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) "
                                       "VALUES (?, '000', 'recursos que não se enquadram nos detalh')"),
                        {detalhe});
            }
            if (at.colunas.isEmpty())
                continue;
            // Example: the columns FONGRUPO and FONCODIGO give "FONGRUPO = ?, FONCODIGO = ?", and
            // the ficha is then added as the last parameter.
            const QString set = at.colunas.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ?");
            QVariantList params = at.valores;
            const QString ficha = achados.asString(kFicha).trimmed();
            // Every row with that ficha or account number, whatever its entity.
            if (tipo == kBanco) {
                params << ficha;
                tx.execute(QStringLiteral("UPDATE DESCON SET ") + set + QStringLiteral(" WHERE CONTA = ?"),
                           params);
            } else {
                // The FICHA tables are matched by number, while the bank branch above matches
                // CONTA by text.
                params << ficha.toLongLong();
                const QStringList tabelas =
                    tipo == kReceita ? QStringList{QStringLiteral("RECORC"), QStringLiteral("RECDIS")}
                                     : QStringList{QStringLiteral("DESDIS"), QStringLiteral("DESORC")};
                for (const QString& tabela : tabelas)
                    tx.execute(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + set +
                                   QStringLiteral(" WHERE FICHA = ?"),
                               params);
            }
        }
        tx.commit();
    } catch (const db::Error& e) {
        if (e.isConnectionLost())
            throw;
        tx.rollback();
        // The position is restored only when it is still within the table's rows.
        if (atual >= 0 && atual < achados.recordCount())
            achados.moveTo(atual);
        return mensagemFalha(tipo) + e.text();
    }
    if (atual >= 0 && atual < achados.recordCount())
        achados.moveTo(atual);
    return std::nullopt;
}

}  // namespace karvo::config::fonterecurso
