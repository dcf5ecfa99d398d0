/*
 * Builds the listing's SQL statement and its bound values from EscolhasListagem. The chosen
 * stage's value indexes kEstagios, which supplies the date, value, item and source pieces spliced
 * into the SELECT and FROM. Condicoes collects each filter's fragment together with its values, so
 * the WHERE text and the parameter list grow in step. padraoMascara turns masked-edit text into
 * LIKE patterns. niveisAgrupamento holds the grouping levels, built on first use, which
 * RetornaNomeLogicoCampo and ordemListagem use to map captions to listing fields.
 */
#include "reports/expenses/ListaEmpPorCodConsulta.h"

#include "shell/SqlFilters.h"

namespace karvo::reports {

namespace {

// Pictures of the functional and category masked edits: each '9' is a digit position, and every
// other character is a separator that is copied into the pattern unchanged.
const QString kMascaraFuncional = QStringLiteral("99.999.9999.9999.9999");
const QString kMascaraCategoria = QStringLiteral("9.9.99.99.99.99");

// Stage-specific SQL pieces: the date column, the FROM source, the value column, the expressions
// selected as NUMSUB and NUMLIQ, the PRODU description (which ends with its own comma) and the
// CPF_DIARIA expression.
struct Estagio {
    const char* data;
    const char* origem;
    const char* valor;
    const char* item;
    const char* liquidacao;
    const char* descricao;
    const char* cpf;
};

// Rows are read by EstagioDespesa's value, so they must stay in the order Empenhado, Liquidado,
// Pago. The first row selects a literal 0 for NUMSUB and NUMLIQ and an empty CPF_DIARIA.
const Estagio kEstagios[] = {
    {"DESPES.DATAE", " DESPES ", "DESPES.VADEM", "0", "0",
     "CAST(SUBSTRING(DESPES.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS PRODU, ", "'' AS CPF_DIARIA"},
    {"VIEWLIQ.DATAE", " DESPES INNER JOIN VIEWLIQ ON DESPES.PKEMP=VIEWLIQ.PKEMP ", "VIEWLIQ.VADEM",
     "VIEWLIQ.NUMSUB", "VIEWLIQ.NUMSUB",
     "CAST(SUBSTRING(VIEWLIQ.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS PRODU, ",
     "(  SELECT FIRST 1 CPF FROM TCMCE_DIARIA  WHERE PKEMP  = DESPES.PKEMP             AND NUMSUB = "
     "VIEWLIQ.NUMSUB  )   as CPF_DIARIA "},
    {"VIEWVAPAG.DTPAG",
     " DESPES INNER JOIN VIEWVAPAG ON DESPES.PKEMP = VIEWVAPAG.PKEMP LEFT JOIN DESSUB ON DESSUB.pkemp = "
     "VIEWVAPAG.pkemp AND DESSUB.numsub = VIEWVAPAG.numsub ",
     "VIEWVAPAG.VAPAG", "VIEWVAPAG.NUMSUB", "DESSUB.NUMLIQ",
     "CAST(SUBSTRING(COALESCE(DESSUB.PRODU, DESPES.PRODU) FROM 1 FOR 255) AS VARCHAR(255)) AS PRODU, ",
     "(  SELECT FIRST 1 CPF FROM TCMCE_DIARIA  WHERE PKEMP  = DESPES.PKEMP             AND NUMSUB = "
     "DESSUB.NUMLIQ  )   as CPF_DIARIA "},
};

// A bound text, typed so that a value longer than the column compares instead of failing.
QString texto(const QString& valor) {
    // The length is at least 1, so an empty value still gives varchar(1). For example, the pattern
    // "3211%" gives cast(? as varchar(5)).
    return QStringLiteral("cast(? as varchar(%1))").arg(qMax<qsizetype>(1, valor.size()));
}

// Collects WHERE fragments and their values. Each add appends the fragment and its values in the
// same call, which keeps the values in the order of the "?" marks once the fragments are joined.
class Condicoes {
  public:
    void add(const QString& sql, const QVariantList& params = {}) {
        m_sql << sql;
        m_params << params;
    }
    // An empty shell condition adds neither a fragment nor a value.
    void add(const shell::SqlCondition& c) {
        if (!c.isEmpty())
            add(c.sql, c.params);
    }
    // campo LIKE the typed beginning, matched literally.
    void comeco(const QString& campo, const QString& valor) {
        // The value is escaped before the '%' is appended, so only that trailing '%' acts as a
        // wildcard. The ESCAPE clause makes the backslash the escape character in the pattern.
        const QString padrao = shell::escapeLike(valor) + u'%';
        add(u' ' + campo + QStringLiteral(" LIKE ") + texto(padrao) + QStringLiteral(" ESCAPE '\\' "),
            {padrao});
    }
    QString where() const {
        // Without any condition the result is empty and the statement gets no WHERE. Otherwise the
        // fragments are ANDed in the order they were added.
        return m_sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + m_sql.join(QStringLiteral(" AND "));
    }
    const QVariantList& params() const { return m_params; }

  private:
    QStringList m_sql;
    QVariantList m_params;
};

// A whole number typed in the named field; nullopt when blank.
std::optional<qint64> numero(const QString& valor, const QString& campo) {
    // A blank text, after trimming, means no condition. A text that is not a whole number, such as
    // "12a", throws EscolhaInvalida quoting the field's caption and the trimmed text.
    const QString t = valor.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok)
        throw EscolhaInvalida(
            QStringLiteral("Informe apenas números em \"%1\" (foi digitado \"%2\").").arg(campo, t));
    return n;
}

}  // namespace

// Walks the mask, not the text: text positions line up with mask positions, separators come from
// the mask, and each '9' takes the text's digit or '_'. For example, "01.12" against
// "99.999.9999.9999.9999" gives "01.12_.____.____.____".
QString padraoMascara(const QString& texto, const QString& mascara) {
    QString padrao;
    bool temDigito = false;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar m = mascara.at(i);
        if (m != u'9') {
            padrao += m;
            continue;
        }
        // Positions past the end of the text count as blank, so a short text is padded with '_'.
        const QChar c = i < texto.size() ? texto.at(i) : QChar(u' ');
        if (c >= u'0' && c <= u'9') {
            padrao += c;
            temDigito = true;
        } else {
            padrao += u'_';
        }
    }
    // With no digit at all the result is empty, which callers treat as no filter, so an untouched
    // mask does not narrow the listing.
    return temDigito ? padrao : QString();
}

ConsultaListagem montaConsulta(const EscolhasListagem& e) {
    // Relies on the enum's values 0 to 2 matching the three rows of kEstagios.
    const Estagio& st = kEstagios[static_cast<int>(e.tipo)];
    const QString data = QString::fromLatin1(st.data);
    Condicoes c;

    // 1. Kinds of record.
    QStringList tipos;
    // The ticked record kinds are ORed inside one parenthesised group that becomes a single AND
    // condition. With none ticked, there is no condition on kind.
    if (e.orc)
        tipos << QStringLiteral("DESDIS.EXTRA='N' ");
    if (e.restos)
        tipos << QStringLiteral("(DESDIS.BALCO LIKE '3211%' AND DESDIS.EXTRA='S' )");
    if (e.extra)
        tipos << QStringLiteral("(DESDIS.BALCO NOT LIKE '3211%' AND DESDIS.EXTRA='S' )");
    if (!tipos.isEmpty())
        c.add(QStringLiteral("  (") + tipos.join(QStringLiteral(" OR ")) + u')');
    // 2.-3. Period.
    if (e.dataInicial.isValid())
        c.add(data + QStringLiteral(" >= ?"), {e.dataInicial});
    // Both dates are inclusive bounds on the stage's own date column, and an invalid (blank) date
    // drops that bound.
    if (e.dataFinal.isValid())
        c.add(data + QStringLiteral(" <= ?"), {e.dataFinal});
    // 4. Kind of ficha.
    c.add(shell::DEVOLVE_FILTRO_OU(e.ens,
                                   QStringLiteral(" CASE WHEN (DESDIS.extra = 'N' or ( DESDIS.extra = 'S' "
                                                  "AND DESDIS.BALCO NOT LIKE '3211%')) THEN DESDIS.TIPO "
                                                  "ELSE DESPES.TIPO END ")));
    // 5. Entity.
    if (e.escopo == EscopoListagem::Entidade) {
        // The blank check must come first because numero returns nullopt for blank text and the
        // next line dereferences its result without checking.
        if (e.empresa.trimmed().isEmpty())
            throw EscolhaInvalida(QStringLiteral("Empresa deve ser informada!"));
        c.add(QStringLiteral(" DESDIS.EMPRESA=?"), {*numero(e.empresa, QStringLiteral("Entidade"))});
    } else if (e.escopo == EscopoListagem::Grupo && !e.empresasDoGrupo.isEmpty()) {
        // One "?" is bound per entity. For example, entities {3, 7} give DESDIS.EMPRESA IN (?,?)
        // with values 3 and 7. An empty group adds no entity condition.
        QStringList marcas;
        QVariantList valores;
        for (int empresa : e.empresasDoGrupo) {
            marcas << QStringLiteral("?");
            valores << empresa;
        }
        c.add(QStringLiteral(" DESDIS.EMPRESA IN (") + marcas.join(u',') + u')', valores);
    }
    // 6.-7. Commitment kinds.
    c.add(shell::DEVOLVE_FILTRO_OU(e.listaemp, QStringLiteral("DESPES.TIPO")));
    c.add(shell::DEVOLVE_FILTRO_OU(e.tpem, QStringLiteral("DESPES.TPEM")));
    // 8.-10.
    if (!e.vinGrupo.trimmed().isEmpty())
        c.comeco(QStringLiteral("DESPES.VINGRUPO"), e.vinGrupo.trimmed());
    if (!e.vinCodigo.trimmed().isEmpty())
        c.comeco(QStringLiteral("DESPES.VINCODIGO"), e.vinCodigo.trimmed());
    if (e.incorpa)
        c.add(QStringLiteral(" DESPES.incorpa = 'S' "));
    // 11.-14. Source of funds and fund.
    if (const auto idu = numero(e.fonInduso, QStringLiteral("Idu:")))
        c.add(QStringLiteral(" COALESCE(DESPES.FRI, DESDIS.FONINDUSO) = ? "), {*idu});
    // The source group and code are compared as cast text and are not parsed. Idu and Fundo go
    // through numero and throw on anything that is not a whole number.
    if (const QString g = e.fonGrupo.trimmed(); !g.isEmpty())
        c.add(QStringLiteral(" COALESCE(DESPES.FRG,DESDIS.FONGRUPO)= ") + texto(g) + u' ', {g});
    if (const QString f = e.fonCodigo.trimmed(); !f.isEmpty())
        c.add(QStringLiteral(" COALESCE(DESPES.FRC, DESDIS.FONCODIGO) = ") + texto(f) + u' ', {f});
    if (const auto fundo = numero(e.fundo, QStringLiteral("Fundo")))
        c.add(QStringLiteral(" DESDIS.FUNDO= ?"), {*fundo});
    // 15.-16. Ledger accounts.
    if (!e.contaDebito.trimmed().isEmpty())
        c.comeco(QStringLiteral("DESPES.balco_debito"), e.contaDebito.trimmed());
    if (!e.contaCredito.trimmed().isEmpty())
        c.comeco(QStringLiteral("DESPES.balco_credito"), e.contaCredito.trimmed());
    // 17.-20. Supplier and payroll id ranges.
    if (const auto de = numero(e.fornecedorDe, QStringLiteral("Fornecedor De:")))
        c.add(QStringLiteral(" DESPES.CODIF >= ? "), {*de});
    // Each end of a range is optional and inclusive, and a blank end leaves that side open.
    if (const auto ate = numero(e.fornecedorAte, QStringLiteral("Fornecedor Até")))
        c.add(QStringLiteral(" DESPES.CODIF <= ? "), {*ate});
    if (const auto de = numero(e.idFolhaDe, QStringLiteral("N º do ID Folha De:")))
        c.add(QStringLiteral(" DESPES.FOLHA_CTRL_ID >= ?"), {*de});
    if (const auto ate = numero(e.idFolhaAte, QStringLiteral("N º do ID Folha Até:")))
        c.add(QStringLiteral(" DESPES.FOLHA_CTRL_ID <= ?"), {*ate});
    // 21.-23. Unit, functional and category.
    if (!e.local.trimmed().isEmpty())
        c.comeco(QStringLiteral(" DESDIS.codlo"), e.local.trimmed());
    // The functional pattern has no trailing '%', so it must match the whole value position by
    // position, with '_' standing for any one character.
    if (const QString p = padraoMascara(e.funcional, kMascaraFuncional); !p.isEmpty())
        c.add(QStringLiteral(" COALESCE(DESDIS.cfpro,DESPES.CFPRO_ANT) like ") + texto(p) + u' ', {p});
    // The category pattern gets a trailing '%' and is compared with catec plus '.' plus
    // SUBDESDOBRO (or '00'), so a partly typed category also matches longer codes that begin with
    // it.
    if (const QString p = padraoMascara(e.categoria, kMascaraCategoria); !p.isEmpty()) {
        const QString padrao = p + u'%';
        c.add(QStringLiteral(
                  "  COALESCE(DESPES.catec||'.'||COALESCE(DESPES.SUBDESDOBRO,'00'),DESPES.CATEC_ANT||'.'"
                  "||COALESCE(DESPES.SUBDESDOBRO,'00')) like ") +
                  texto(padrao) + u' ',
              {padrao});
    }

    // The statement is the stage's pieces and fixed text joined in order, with the WHERE from
    // Condicoes last. Only the user's values travel as parameters; the stage pieces are the
    // constant strings of kEstagios.
    ConsultaListagem q;
    q.sql =
        QStringLiteral("SELECT DESPES.PKEMP, ") + QString::fromLatin1(st.descricao) +
        QStringLiteral("DESPES.NEMPG,DESPES.SUBEM,") + QString::fromLatin1(st.item) +
        QStringLiteral(" as NUMSUB,") + QString::fromLatin1(st.liquidacao) +
        QStringLiteral(
            " as NUMLIQ,DESPES.PROC AS PROCESSO, DESPES.CODIF,DESDIS.PROJATIV,DESDIS.ACAO, "
            "DESDIS.TIPO AS TIPO,DESPES.TPEM,DESDIS.EXTRA,") +
        data + QStringLiteral(" AS DT,") + QString::fromLatin1(st.valor) +
        QStringLiteral(
            " AS VA,DESDIS.FICHA,DESDIS.CODLO,COALESCE(DESDIS.CFPRO,DESPES.CFPRO_ANT) CFPRO, "
            "COALESCE(DESPES.CATEC,DESPES.CATEC_ANT) CATEC, DESPES.SUBDESDOBRO, DESDIS.FONINDUSO, "
            "COALESCE(DESPES.FRG,DESDIS.FONGRUPO) FONGRUPO,COALESCE(DESPES.FRC,DESDIS.FONCODIGO) FONCODIGO, "
            " DESPES.EVGRUPO||'-'||DESPES.EVCODIGO AS CCUSTOCODIGO, "
            " COALESCE((SELECT EVCODIGO.EVNOME FROM EVCODIGO WHERE EVCODIGO.EVCODIGO = DESPES.EVCODIGO AND "
            "EVCODIGO.EVGRUPO = DESPES.EVGRUPO),'Não Preenchido no Empenho') AS CCUSTONOME, "
            "DESDIS.EMPRESA, DESPES.balco_credito,DESPES.balco_debito,"
            "CC.TITCO BALCO_CREDITONOME,CD.TITCO BALCO_DEBITONOME,"
            "C.NOME, DESPES.VINGRUPO||'.'||DESPES.VINCODIGO AS VINCULO,  "
            "FONGRUPO.FONGRUPODESC FONTE_GRUPO_NOME, "
            "FONCODIGO.FONCODIGODESC FONTE_CODIGO_NOME, "
            "VINGRUPO.VINGRUPONOME CA_GRUPO_NOME, "
            "VINCODIGO.VINCODIGONOME CA_NOME, "
            "TABFUNCAO.FUNCAO,TABSUBFUNCAO.SUBFUNCAO,TABPROGRAMA.PROGRAMA,TABPROJATIV.PROJATIV,TABCATEGORIA."
            "CATEGORIA,DESPES.CATEGORIA,TABGRUPO.GRUPO,"
            "DESPES.VINGRUPO, VINGRUPO.VINGRUPONOME, DESPES.VINGRUPO||'.'||DESPES.VINCODIGO as VINCODIGO, "
            "DESDIS.EMPRESA,TABEMPRESA.NOME EMPRESANOME,TIPEMP.discri TIPONOME, C.NOME||' "
            "(cod:'||C.CODIF||')' "
            "AS FORNECEDORNOME, FONGRUPODESC FONGRUPONOME, FONCODIGODESC FONCODIGONOME, "
            "VINGRUPO.VINGRUPONOME,VINCODIGO.VINCODIGONOME,TABCATEGORIA.NOME CATEGORIANOME, TABGRUPO.NOME "
            "GRUPONOME,"
            "TABELEMENTO.ELEMENTO,TABELEMENTO.NOME ELEMENTONOME,"
            "TABCATEC.CATEC,TABCATEC.NOME CATECNOME,"
            "TABFUNCAO.NOME FUNCAONOME,TABSUBFUNCAO.NOME SUBFUNCAONOME, TABPROGRAMA.NOME "
            "PROGRAMANOME,TABPROJATIV.NOME PROJATIVNOME,"
            "TABPODER.NOME PODERNOME, TABORGAO.NOME ORGAONOME, TABUNIDADE.NOME UNIDADENOME, "
            "TABPODER.PODER PODER,TABORGAO.PODER||TABORGAO.ORGAO ORGAO,TABUNIDADE.CODLO UNIDADE,"
            "TABCATEGORIA.CATEGORIA,TABGRUPO.GRUPO,TABPROGRAMA.PROGRAMA,TABPROJATIV.PROJATIV,"
            "COALESCE(DESPES.TIPO,DESDIS.TIPO) TIPO,"
            "coalesce(coalesce(DESPES.fri,DESDIS.FONINDUSO), "
            "'_')||'.'||coalesce(coalesce(DESPES.frg,DESDIS.FONGRUPO),'__')||'.'||coalesce(coalesce(DESPES."
            "frc, "
            "DESDIS.FONCODIGO),'__') AS FONTE, "
            " DESPES.FOLHA_CTRL_ID as ID_FOLHA, ") +
        QString::fromLatin1(st.cpf) + QStringLiteral(" FROM  ") + QString::fromLatin1(st.origem) +
        QStringLiteral(
            " "
            "INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA "
            "INNER JOIN DESFOR C ON C.CODIF = DESPES.CODIF  "
            "LEFT JOIN CADCONV D ON D.CONVENIO = DESPES.CONVENIO  "
            "LEFT JOIN FONGRUPO ON FONGRUPO.FONGRUPO=COALESCE(DESPES.FRG,DESDIS.FONGRUPO) "
            "LEFT JOIN FONCODIGO ON FONCODIGO.FONCODIGO=COALESCE(DESPES.FRC,DESDIS.FONCODIGO) "
            "LEFT JOIN VINGRUPO ON VINGRUPO.VINGRUPO=DESPES.VINGRUPO "
            "LEFT JOIN VINCODIGO ON VINCODIGO.VINGRUPO=DESPES.VINGRUPO AND "
            "VINCODIGO.VINCODIGO=DESPES.VINCODIGO "
            "LEFT JOIN TABCATEGORIA ON TABCATEGORIA.CATEGORIA = COALESCE(SUBSTRING(DESPES.CATEC_ANT FROM 1 "
            "FOR "
            "1),DESPES.CATEGORIA) "
            "LEFT JOIN TABCATEC ON TABCATEC.CATEC = COALESCE(DESPES.CATEC_ANT,DESPES.CATEC) "
            "LEFT JOIN TABELEMENTO ON TABELEMENTO.ELEMENTO = COALESCE(SUBSTRING(DESPES.CATEC_ANT FROM 8 FOR "
            "2),DESPES.ELEMENTO) "
            "LEFT JOIN TABGRUPO ON TABGRUPO.GRUPO = COALESCE(SUBSTRING(DESPES.CATEC_ANT FROM 3 FOR "
            "1),DESPES.GRUPO) "
            "LEFT JOIN TABPODER ON TABPODER.PODER = SUBSTRING(COALESCE(DESPES.CODLO_ANT,DESDIS.CODLO) FROM 1 "
            "FOR "
            "2) "
            "LEFT JOIN TABORGAO ON TABORGAO.PODER||TABORGAO.ORGAO = "
            "SUBSTRING(COALESCE(DESPES.CODLO_ANT,DESDIS."
            "CODLO) FROM 1 FOR 4) "
            "LEFT JOIN TABUNIDADE ON TABUNIDADE.PODER||TABUNIDADE.ORGAO||TABUNIDADE.UNIDADE = "
            "COALESCE(SUBSTRING(DESPES.CODLO_ANT FROM 1 FOR 6),DESDIS.CODLO) "
            "LEFT JOIN TABFUNCAO ON TABFUNCAO.FUNCAO=COALESCE(SUBSTRING(DESPES.CFPRO_ANT FROM 1 FOR "
            "2),DESDIS.FUNCAO) "
            "LEFT JOIN TABSUBFUNCAO ON TABSUBFUNCAO.SUBFUNCAO=COALESCE(SUBSTRING(DESPES.CFPRO_ANT FROM 4 FOR "
            "3),DESDIS.SUBFUNCAO) "
            "LEFT JOIN TABPROGRAMA ON TABPROGRAMA.PROGRAMA=COALESCE(SUBSTRING(DESPES.CFPRO_ANT FROM 8 FOR "
            "4),DESDIS.PROGRAMA) "
            "LEFT JOIN TABPROJATIV ON TABPROJATIV.PROJATIV=COALESCE(SUBSTRING(DESPES.CFPRO_ANT FROM 13 FOR "
            "4),DESDIS.PROJATIV) "
            "LEFT JOIN TIPEMP ON TIPEMP.TIP=COALESCE(DESPES.TIPO,DESDIS.TIPO) "
            "LEFT JOIN CONPLA_TCE CD ON CD.BALCO=DESPES.BALCO_DEBITO "
            "LEFT JOIN CONPLA_TCE CC ON CC.BALCO=DESPES.BALCO_CREDITO "
            "INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA=DESDIS.EMPRESA ") +
        c.where();
    // The values come from the same Condicoes whose where() ends the statement. The SELECT and
    // FROM text holds no "?", so the values line up with the marks.
    q.params = c.params();
    return q;
}

const QList<NivelAgrupamento>& niveisAgrupamento() {
    // A function-local static is built once, on the first call, and returned by reference for the
    // rest of the program.
    static const QList<NivelAgrupamento> niveis = [] {
        // Each row is a caption (read as UTF-8 for its accents) and a field (read as Latin-1) that
        // names a column of the listing's SELECT. For example, "Fornecedor" groups by
        // FORNECEDORNOME.
        const char* const tabela[][2] = {
            {"Entidade", "EMPRESA"},
            {"Poder", "PODER"},
            {"Orgão", "ORGAO"},
            {"Unidade", "UNIDADE"},
            {"Função", "FUNCAO"},
            {"SubFunção", "SUBFUNCAO"},
            {"Programa", "PROGRAMA"},
            {"Proj.Atividade", "PROJATIV"},
            {"Categoria", "CATEGORIA"},
            {"Grupo", "GRUPO"},
            {"Elemento", "Elemento"},
            {"Subdesdobro", "CATEC"},
            {"Fonte Grupo", "FONGRUPO"},
            {"Fonte Codigo", "FONCODIGO"},
            {"CA Grupo", "VINGRUPO"},
            {"CA Codigo", "VINCODIGO"},
            {"Tipo Ficha", "Tipo"},
            {"Fornecedor", "FORNECEDORNOME"},
            {"Conta Debito", "BALCO_DEBITO"},
            {"Conta Credito", "BALCO_CREDITO"},
            {"CPF", "CPF_DIARIA"},
        };
        QList<NivelAgrupamento> l;
        for (const auto& n : tabela)
            l.push_back({QString::fromUtf8(n[0]), QString::fromLatin1(n[1])});
        return l;
    }();
    return niveis;
}

// A linear search by exact caption. An empty or unknown caption gives an empty field.
QString RetornaNomeLogicoCampo(const QString& caption) {
    for (const NivelAgrupamento& n : niveisAgrupamento()) {
        if (n.caption == caption)
            return n.campo;
    }
    return QString();
}

// Unknown captions are skipped. For example, {"Entidade", "Fornecedor"} gives
// "EMPRESA;FORNECEDORNOME;DT;NEMPG", and captions that map to no field give an empty string.
QString ordemListagem(const QStringList& captions) {
    QStringList campos;
    for (const QString& c : captions) {
        const QString campo = RetornaNomeLogicoCampo(c);
        if (!campo.isEmpty())
            campos << campo;
    }
    return campos.isEmpty() ? QString() : campos.join(u';') + QStringLiteral(";DT;NEMPG");
}

}  // namespace karvo::reports
