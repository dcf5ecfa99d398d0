/*
 * Builds SUBANEXO XVIII as a card of labelled lines per row: montaCorpo describes the lines and
 * passes them to montaCartao, and instrucao returns the rows. The statement unions one row per
 * contract signed in the month with one row per amendment entered in the month. Both halves share
 * the same contract columns, so an amendment row repeats its contract's data with the amendment
 * columns filled, while a contract row has them empty or zero.
 */
#include "reports/annual/Prest_Anexo_XVIII.h"

namespace karvo::reports {

using namespace karvo::report;

namespace {

// A date as day/month/year text; empty for no date.
QString dataTexto(const QString& coluna) {
    // Returns SQL text: day and month are padded to two digits, and a null date yields ''.
    return QStringLiteral(
               "coalesce(lpad(cast(extract(day from %1) as varchar(2)), 2, '0')||'/'||"
               "lpad(cast(extract(month from %1) as varchar(2)), 2, '0')||'/'||"
               "cast(extract(year from %1) as varchar(4)), '')")
        .arg(coluna);
}

}  // namespace

TFrmPrest_Anexo_XVIII::TFrmPrest_Anexo_XVIII(shell::ServicosRelatorio& servicos,
                                             const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    montaLayout();
}

QString TFrmPrest_Anexo_XVIII::titulo() const {
    return QStringLiteral("TCE MS - SUBANEXO XVIII - DEMONSTRATIVO / CONTRATOS / TERMOS ADITIVOS");
}

void TFrmPrest_Anexo_XVIII::montaCorpo() {
    Relatorio().detail().name = QStringLiteral("ppDetailBand1");
    // A line whose element name and field are the same column; nota and prefixo default to empty
    // strings.
    const auto linha = [](const char* rotulo, const char* campo, const char* nota = "",
                          const char* prefixo = "") {
        LinhaCartao l;
        l.rotulo = QString::fromUtf8(rotulo);
        l.nota = QString::fromUtf8(nota);
        l.prefixo = QString::fromUtf8(prefixo);
        l.nome = l.campo = QString::fromLatin1(campo);
        return l;
    };
    LinhaCartao contrato;
    contrato.rotulo = QStringLiteral("Contrato Nº:");
    contrato.nome = QStringLiteral("ppContrato");
    // The contract line has no field; its text is the code, five spaces, "Data: " and the signing
    // date as dd/MM/yyyy, with an empty date part when the date is null.
    contrato.composto = [](const PrintContext& c) {
        return c.value(QStringLiteral("CODCONTRATO")).toString() + QStringLiteral("     Data: ") +
               c.value(QStringLiteral("DATCONTRATO")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    };
    LinhaCartao valor = linha("Valor Contratado:", "VALCONTRATO");
    valor.formato = mascaraValor();
    LinhaCartao objeto = linha("Alteração do Objeto:", "ALTEROBJETO");
    objeto.quebra = true;
    LinhaCartao alterValor = linha("Alteração do Valor:", "ALTERVALOR");
    alterValor.formato = mascaraValor();
    // Both its field and its element name end up empty.
    LinhaCartao outras = linha("Outras Alterações:", "");
    outras.nome.clear();
    // The list order is the order of the card's lines; the three numbers go to montaCartao as they
    // stand.
    montaCartao(
        {
            contrato,
            linha("Contratantes:", "CONTRATANTE"),
            linha("Concorrente:", "CONCORRENTE", "(Nome - Razão Social - CNPJ ou CPF)", "Contratado:"),
            valor,
            linha("Prazo de Vigência:", "PRAZOVIGENCIA", " (Termo Inicial e Final)"),
            linha("Publicação Extrato do Contrato:", "PUBLICCONTRATO", "(Nome do Jornal - Data)"),
            linha("Termo Aditivo:", "TERMOADIT"),
            linha("Representante Legal Contratante:", "REPRESLEGAL", "(Nome - CPF)",
                  "Representante Legal Contratada:"),
            objeto,
            linha("Alteração do Prazo:", "ALTERPRAZO"),
            alterValor,
            outras,
            linha("Publicação Extrato do Termo Aditivo:", "PUBLICTERMO", "(Nome do Jornal - Data)"),
        },
        62, 150, 6.0);
}

Instrucao TFrmPrest_Anexo_XVIII::instrucao(const shell::SqlCondition& filtro) const {
    // The head shared by both selects, up to "contratante, "; each half then appends its five
    // amendment columns in the same order.
    const QString contrato =
        QStringLiteral(
            "select b.empresa, b.codigo as codcontrato, b.dtassi as datcontrato, "
            "coalesce(c.nome,'')||' - '||coalesce(c.nom_fant,'')||' - '||coalesce(c.insmf,'') as "
            "concorrente, "
            "cast(b.valcon as numeric(18,2)) as valcontrato, ") +
        dataTexto(QStringLiteral("b.vigeni")) + QStringLiteral("||' até '||") +
        dataTexto(QStringLiteral("b.vigenf")) +
        QStringLiteral(" as prazovigencia, coalesce(b.veicpub,'')||' - '||") +
        dataTexto(QStringLiteral("b.dtpubl")) +
        QStringLiteral(
            " as publiccontrato, coalesce(b.respon,'')||' - '||coalesce(b.respon_doc,'') as represlegal, "
            "t.nome as contratante, ");
    Instrucao i;
    // The first half casts the amendment columns to empty text or zero so their types match the
    // second half's termo, descricao, closing date text, value and publication. union drops
    // identical rows, and ORDER BY 1,2,3 sorts by entity, contract code and signing date.
    i.sql = contrato +
            QStringLiteral(
                "cast('' as varchar(10)) as termoadit, cast('' as varchar(2000)) as alterobjeto, "
                "cast('' as varchar(10)) as alterprazo, cast(0 as numeric(18,2)) as altervalor, "
                "cast('' as varchar(120)) as publictermo "
                "from contratos b inner join desfor c on c.codif = b.codif "
                "left join tabempresa t on t.empresa = b.empresa "
                "where extract(month from b.dtassi) = ? "
                "AND extract(year FROM b.dtassi) = (SELECT cadcli.mexer FROM cadcli) ") +
            filtro.sql + QStringLiteral(" union ") + contrato + QStringLiteral("a.termo, a.descricao, ") +
            dataTexto(QStringLiteral("a.dataencerramento")) +
            QStringLiteral(", cast(a.valor as numeric(18,2)), coalesce(a.veicpub,'')||' - '||") +
            dataTexto(QStringLiteral("a.dtpubl")) +
            QStringLiteral(
                " from contratos b inner join contratosaditamento a on a.contrato = b.codigo "
                "inner join desfor c on c.codif = b.codif "
                "left join tabempresa t on t.empresa = b.empresa "
                "where extract(month from a.dtlan) = ? "
                "AND extract(year FROM a.dtlan) = (SELECT cadcli.mexer FROM cadcli) ") +
            filtro.sql + QStringLiteral(" ORDER BY 1,2,3");
    // Parameters follow the placeholders in text order: month and filter for the first half, then
    // the same again for the second.
    i.parametros << mes();
    i.parametros += filtro.params;
    i.parametros << mes();
    i.parametros += filtro.params;
    return i;
}

}  // namespace karvo::reports
