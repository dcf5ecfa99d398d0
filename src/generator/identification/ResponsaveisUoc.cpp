/*
 * Writes the person records 11 to 14 of one budget unit and reports the gaps in the persons'
 * registration. gravaResponsaveisUoc builds a Responsaveis from a unit row. Its grava queries the
 * entity's responsible persons into the run's aux dataset 2 and walks them in role order. Each row
 * gets the common checks, its role's own checks and then its record. After the loop, each role
 * that wrote nothing is reported. The record layouts are built once from shared field groups, and
 * their value lists are assembled in the same group order by cabeca, endereco and terceirizada.
 */
#include "generator/identification/ResponsaveisUoc.h"

#include "generator/engine/GenerationRun.h"
#include "generator/identification/IdentificacaoComum.h"
#include "shell/AnaliseCnpjCpf.h"
#include "shell/Funcoes.h"

namespace karvo::generator {

using enum RetKind;
using identificacao::vazio;

namespace {

// The head of every person record: organ and unit of the unit row, the person's CPF and the first
// day of the month.
Campos camposCabeca() {
    // Its four values come from cabeca() in this order, so a change here must be mirrored there.
    return {campo("Código do Órgão", N, 2), campo("Código da Unidade", N, 2), campo("CPF", CPFSemPontos, 11),
            campo("Data de Início", DSBarra, 8)};
}

// Street and number, district, city, state, postal code, phone and e-mail.
Campos camposEndereco() {
    // Filled by endereco(), in which street and number share the one 50-character field and DDD
    // and phone are joined into Telefone.
    return {campo("Endereço", S, 50), campo("Bairro", S, 20), campo("Cidade", S, 20),
            campo("UF", S, 2),        campo("CEP", N, 8),     ultimosDigitos("Telefone", 10),
            campo("E-mail", S, 80)};
}

// Kind of appointment and the outsourced firm (records 12 and 14).
Campos camposTerceirizada() {
    // Filled by terceirizada(). The kind of appointment is codigoProvimento's result, which is
    // empty when PROVIMENTO matches none of its texts.
    return {campo("Tipo de Provimento", S, 2), campo("CNPJ da Empresa Terceirizada", CPFSemPontos, 14),
            campo("Nome da Empresa Terceirizada", S, 80)};
}

}  // namespace

// Record 11: manager or ordering officer, with its role code, the last day of the month, its name
// and office.
const RecordLayout& registroGestorOuOrdenador() {
    // A function-local static, so the layout is built on first call and every caller gets the same
    // reference. The fixed constant and blank tail take no entries in the value list.
    static const RecordLayout registro{
        "11", camposCabeca() +
                  Campos{campo("Tipo de Responsável", N, 1), campo("Data de Fim", DSBarra, 8),
                         campo("Nome", S, 50), campo("Cargo", S, 50)} +
                  camposEndereco() + Campos{fixo("Constante", "06"), emBranco(58)}};
    return registro;
}

// Record 12: accountant, with its CRC registration and outsourced firm.
const RecordLayout& registroContador() {
    // Built once like record 11. Its values come from registro12 in this order: head, end date,
    // name, CRC, its state, firm, address.
    static const RecordLayout registro{
        "12", camposCabeca() +
                  Campos{campo("Data de Fim", DSBarra, 8), campo("Nome", S, 50),
                         campo("Número do CRC", S, 11), campo("UF do CRC", S, 2)} +
                  camposTerceirizada() + camposEndereco() + Campos{fixo("Constante", "06")}};
    return registro;
}

// Record 13: internal control.
const RecordLayout& registroControleInterno() {
    // Built once. Its values come from registro13: head, end date, name and address; the constant
    // and blanks are fixed.
    static const RecordLayout registro{
        "13", camposCabeca() + Campos{campo("Data de Fim", DSBarra, 8), campo("Nome", S, 50)} +
                  camposEndereco() + Campos{fixo("Constante", "06"), emBranco(109)}};
    return registro;
}

// Record 14: legal department, with its bar registration and outsourced firm.
const RecordLayout& registroSetorJuridico() {
    // Built once. registro14 supplies the bar number from the first eight characters of CRC and
    // its state from UF_CRC.
    static const RecordLayout registro{
        "14", camposCabeca() +
                  Campos{campo("Data de Fim", DSBarra, 8), campo("Nome", S, 50), campo("Número da OAB", N, 8),
                         campo("UF da OAB", S, 2)} +
                  camposTerceirizada() + camposEndereco() + Campos{emBranco(5)}};
    return registro;
}

namespace {

// What-to-do path of the errors for no person at all and for a role with no record.
const QString kResolverCadastro = QStringLiteral("KARVO > Cadastro > Responsáveis");

// `CodProv`: the kind of appointment, from PROVIMENTO compared exactly.
QString codigoProvimento(const QString& provimento) {
    // The comparison is exact and case-sensitive, so other casing or trailing blanks give an empty
    // code. Only records 12 and 14 check and use it.
    if (provimento == u"CARGO EFETIVO")
        return QStringLiteral("01");
    if (provimento == u"CARGO COMISSÃO")
        return QStringLiteral("02");
    if (provimento == u"TERC. PESSOA FISICA")
        return QStringLiteral("03");
    if (provimento == u"TERC. PESSOA JURIDIC")
        return QStringLiteral("04");
    return {};
}

// The checks of every person: a field empty (or the CPF invalid), in the order made.
struct ChecagemComum {
    // Column read from the person's row and tested with vazio.
    const char* coluna;
    // First argument of the error, naming the field.
    const char* arquivo;
    const char* inicio;   // the message before TIPO_RELAT
    const char* caminho;  // the end of the what-to-do path
};

// Checked after the CPF, in this order; each empty column gives its own error, so one person can
// raise up to six here.
const ChecagemComum kChecagensComuns[] = {
    {"EMAIL", "E-Mail", "E-Mail do ", " > E-Mail."},
    {"ENDERECO", "Endereço", "Endereço do ", " > Endereço."},
    {"NUMERO", "Nº do Endereço", "Nº do Endereço do ", " > Numero do Endereço."},
    {"BAIRRO", "Bairro", "Bairro do ", " > Bairro."},
    {"MUNICIPIO", "Municipio", "Municipio do ", " > Municipio."},
    {"ESTADO", "Estado", "Estado do ", " > Estado do Municipio."},
};

// Holds one unit row's codes and the run's aux dataset 2. The private methods read the current row
// of that dataset, so they only make sense inside grava's loop.
class Responsaveis {
  public:
    // The codes are copied out of the unit row here, so later moves of `unidade` do not change the
    // records.
    Responsaveis(GenerationRun& run, const dataset::DataSet& unidade)
        : m_run(run),
          m_ctx(run.ctx()),
          m_empresa(unidade.asString(QStringLiteral("EMPRESA"))),
          m_codOrgao(unidade.asString(QStringLiteral("CODORGAO"))),
          m_codUnid(unidade.asString(QStringLiteral("CODUNID"))),
          m_p(run.CdsAux(2)) {}

    void grava() {
        // ordemReg sorts the file as all 11 records, then 12, 13 and 14. Within 11, Tipo_relat
        // puts GESTOR before ORDENADOR. The persons are those of the run's entity
        // (ctx.entidade()); m_empresa only appears in messages.
        m_run.ExecutaSQL(
            QStringLiteral(
                "SELECT DISTINCT   R.*,   CASE     WHEN R.TIPO_RELAT IN ('GESTOR', 'ORDENADOR') THEN '11'    "
                " "
                "WHEN R.TIPO_RELAT = 'CONTADOR' THEN '12'     WHEN R.TIPO_RELAT = 'CONTROLE INTERNO' THEN "
                "'13'     "
                "WHEN R.TIPO_RELAT = 'SETOR JURIDICO' THEN '14'     ELSE '0'   END AS ordemReg FROM   "
                "RESPONSAVEIS R WHERE   EMPRESA = ?  and TIPO_RELAT IN "
                "('CONTADOR','GESTOR','ORDENADOR','CONTROLE "
                "INTERNO','SETOR JURIDICO') Order by ordemReg, Tipo_relat, Data_inicio, Codigo"),
            {m_ctx.entidade()}, m_p);
        // With no person at all there is one error and none of the missing-role errors below.
        if (m_p.eof()) {
            m_run.erro(QStringLiteral("Responsaveis"),
                       QStringLiteral("Nenhum Responsavel foi cadastrado. Empresa: ") + m_empresa,
                       kResolverCadastro);
            return;
        }
        // Each flag is set once its role has written a record, and checked after the loop.
        bool tipoOrd = false, tipoCont = false, tipoInt = false, tipoJur = false;
        // Starts empty, and a key always holds a role name, so the first row is never taken as a
        // duplicate.
        QString regDuplic;
        for (; !m_p.eof(); m_p.next()) {
            const QString tipo = m_p.asString(QStringLiteral("TIPO_RELAT"));
            const QString codProv = codigoProvimento(m_p.asString(QStringLiteral("PROVIMENTO")));
            // Only consecutive rows are compared: the query sorts a role's persons by start date.
            const QString chave = tipo + m_p.asString(QStringLiteral("DATA_INICIO"));
            // For two consecutive GESTOR rows with the same DATA_INICIO, the second gives this
            // error yet still writes its record, because no check stops a write.
            if (chave == regDuplic)
                m_run.erro(QStringLiteral("Registro Duplicado"),
                           QStringLiteral("Existe mais de 1 ") + tipo +
                               QStringLiteral(" cadastrado. Empresa: ") + m_empresa,
                           QStringLiteral("KARVO > Cadastro > Responsáveis > Procure por ") + tipo + u'.');
            else
                regDuplic = chave;
            // Every row is checked, whatever its role.
            checagensComuns(tipo);
            // contains is a substring test on the literal. The query lets only the five roles
            // through, so here it matches exactly GESTOR and ORDENADOR.
            if (QStringLiteral("GESTOR,ORDENADOR").contains(tipo)) {
                tipoOrd = true;
                registro11(tipo);
            } else if (tipo == u"CONTADOR") {
                tipoCont = true;
                registro12(codProv);
            } else if (tipo == u"CONTROLE INTERNO") {
                tipoInt = true;
                registro13();
            } else if (tipo == u"SETOR JURIDICO") {
                tipoJur = true;
                registro14(codProv);
            }
        }
        // Reports each role that wrote nothing, in a fixed order after all records.
        const auto falta = [&](bool flag, const QString& arquivo, const QString& descricao) {
            if (!flag)
                m_run.erro(arquivo, descricao + m_empresa, kResolverCadastro);
        };
        falta(tipoOrd, QStringLiteral("Ordenador/Gestor"),
              QStringLiteral("Responsavel Ordenador/Gestor não foi cadastrado. Empresa: "));
        falta(tipoCont, QStringLiteral("Contador"),
              QStringLiteral("Responsavel Contador não foi cadastrado.Empresa: "));
        falta(tipoInt, QStringLiteral("Controle Interno"),
              QStringLiteral("Responsavel Controle Interno não foi cadastrado.Empresa: "));
        falta(tipoJur, QStringLiteral("Setor Juridico"),
              QStringLiteral("Responsavel Setor Juridico não foi cadastrado.Empresa: "));
    }

  private:
    QString value(const char* column) const { return m_p.asString(QString::fromLatin1(column)); }
    QVariant col(const char* column) const { return m_p.value(QString::fromLatin1(column)); }
    // Goes through vazio, so a column of blanks only counts as empty.
    bool empty(const char* column) const { return vazio(col(column)); }
    // "Código da Empresa/Responsável: " + the unit row's entity + "/" + the person's code.
    QString pessoa() const { return m_empresa + u'/' + value("CODIGO"); }

    // An empty CPF is not also reported as invalid. The six checks of kChecagensComuns follow
    // either way.
    void checagensComuns(const QString& tipo) {
        const QString semPreenchimento =
            QStringLiteral(" esta sem preenchimento. Código da Empresa/Responsável: ");
        const QString procure = QStringLiteral("KARVO > Cadastro > Responsáveis > Procure por ") + tipo;
        if (empty("CPF"))
            m_run.erro(QStringLiteral("CPF"), QStringLiteral("CPF do ") + tipo + semPreenchimento + pessoa(),
                       procure + QStringLiteral(" > CPF."));
        else if (!funcoes::CPF(value("CPF")))
            m_run.erro(QStringLiteral("CPF"),
                       QStringLiteral("CPF do ") + tipo +
                           QStringLiteral(" esta inválido. Código da Empresa/Responsável: ") + pessoa(),
                       procure + QStringLiteral(" > CPF."));
        for (const ChecagemComum& c : kChecagensComuns) {
            if (empty(c.coluna))
                m_run.erro(QString::fromUtf8(c.arquivo),
                           QString::fromUtf8(c.inicio) + tipo + semPreenchimento + pessoa(),
                           procure + QString::fromUtf8(c.caminho));
        }
    }

    // A date check of the role: fires when either mandate date is empty.
    void checaDatas(const QString& descricao, const QString& resolver) {
        // One error covers both dates, and the message does not say which one is empty.
        if (empty("DATA_INICIO") || empty("DATA_FIM"))
            m_run.erro(QStringLiteral("Data Inicio/Fim de Mandato"), descricao + pessoa(), resolver);
    }

    // CRC state, kind of appointment and the outsourced firm's CNPJ of records 12 and 14.
    // `quem` names the person in the CNPJ message, `procurePor` in its what-to-do path.
    void checaProvimento(const QString& papel, const QString& quem, const QString& procurePor,
                         const QString& codProv) {
        const QString procure = QStringLiteral("KARVO > Cadastro > Responsáveis > Procure por ") + papel;
        const QString semPreenchimento =
            QStringLiteral(" esta sem preenchimento. Código da Empresa/Responsável: ");
        // This also runs for the legal department, whose record takes UF_CRC as the bar's state.
        if (empty("UF_CRC"))
            m_run.erro(QStringLiteral("UF do CRC"),
                       QStringLiteral("UF do CRC do ") + papel + semPreenchimento + pessoa(),
                       procure + QStringLiteral(" > UF do CRC."));
        // An empty code means PROVIMENTO matched none of the four texts in codigoProvimento.
        if (codProv.isEmpty())
            m_run.erro(QStringLiteral("Situação do Cargo"),
                       QStringLiteral("Situação do Cargo do ") + papel + semPreenchimento + pessoa(),
                       procure + QStringLiteral(" > Situação do Cargo."));
        // Only code 04 requires the firm's CNPJ; for 03 nothing about the firm is checked.
        if (codProv == u"04" && empty("CNPJ_EMPRESA_TERC"))
            m_run.erro(QStringLiteral("CNPJ da Empresa Terceirizada"),
                       QStringLiteral("CNPJ da empresa terceirizada do ") + quem +
                           QStringLiteral(" com preenchimento obrigatório. Código da Empresa/Responsável: ") +
                           pessoa(),
                       QStringLiteral("KARVO > Cadastro > Responsáveis > Procure por ") + procurePor +
                           QStringLiteral(" > Campo CNPJ da Empresa Terceirizada."));
    }

    // The values of the record's head (camposCabeca).
    Valores cabeca() const { return {m_codOrgao, m_codUnid, col("CPF"), m_ctx.dataIni}; }
    // The values of the address (camposEndereco).
    Valores endereco() const {
        // For example, ENDERECO "Rua A" and NUMERO "12" give "Rua A,12".
        return {value("ENDERECO") + u',' + value("NUMERO"),
                col("BAIRRO"),
                col("MUNICIPIO"),
                col("ESTADO"),
                col("CEP"),
                col("DDDFONE").toString() + col("FONE").toString(),
                col("EMAIL")};
    }
    // The values of the outsourced firm (camposTerceirizada).
    Valores terceirizada(const QString& codProv) const {
        return {codProv, col("CNPJ_EMPRESA_TERC"), col("RAZAO_EMPRESA_TERC")};
    }

    // Manager or ordering officer.
    void registro11(const QString& tipo) {
        // The checks come before the write, and the record is written even when one of them fails.
        checaDatas(
            QStringLiteral("A Data Inicio ou Fim de Mandato do GESTOR ou ORDENADOR de Despesa esta sem "
                           "preenchimento. Código da Empresa/Responsável: "),
            QStringLiteral("KARVO > Cadastro > Responsáveis > Procure por Gestor ou Ordenador > Campo Data "
                           "Inicio ou Fim de Mandato."));
        // Role code of record 11: GESTOR gives 2, and ORDENADOR, the only other role reaching
        // here, gives 3.
        const QString codOrd = tipo == u"GESTOR" ? QStringLiteral("2") : QStringLiteral("3");
        // 4 head, 4 role and 7 address values match the 15 non-fixed fields of the layout.
        m_run.GravaRegistro(
            registroGestorOuOrdenador(),
            cabeca() + Valores{codOrd, m_ctx.dataFim, col("NOME"), col("CARGO")} + endereco());
    }

    // Accountant.
    void registro12(const QString& codProv) {
        checaDatas(
            QStringLiteral("A Data Inicio ou Fim de Mandato do Contador esta sem preenchimento. Código da "
                           "Empresa/Responsável: "),
            QStringLiteral("KARVO > Cadastro > Responsáveis > Procure por Contador > Campo Data Inicio ou "
                           "Fim de Mandato."));
        // The CRC number is checked here only, not in checaProvimento.
        if (empty("CRC"))
            m_run.erro(
                QStringLiteral("Numero do CRC"),
                QStringLiteral(
                    "Numero do CRC do CONTADOR esta sem preenchimento. Código da Empresa/Responsável: ") +
                    pessoa(),
                QStringLiteral("KARVO > Cadastro > Responsáveis > Procure por CONTADOR > Numero do CRC."));
        // "contador" in lower case names the person in the CNPJ message, and "Contador" names it
        // in the path.
        checaProvimento(QStringLiteral("CONTADOR"), QStringLiteral("contador"), QStringLiteral("Contador"),
                        codProv);
        m_run.GravaRegistro(registroContador(),
                            cabeca() + Valores{m_ctx.dataFim, col("NOME"), col("CRC"), col("UF_CRC")} +
                                terceirizada(codProv) + endereco());
    }

    // Internal control.
    void registro13() {
        checaDatas(
            QStringLiteral("A Data Inicio ou Fim de Mandato do Controle Interno esta sem preenchimento. "
                           "Código da Empresa/Responsável: "),
            QStringLiteral("KARVO > Cadastro > Responsáveis > Procure por Controle Interno > Campo Data "
                           "Inicio ou Fim de Mandato."));
        m_run.GravaRegistro(registroControleInterno(),
                            cabeca() + Valores{m_ctx.dataFim, col("NOME")} + endereco());
    }

    // Legal department: the bar registration is the first 8 characters of CRC, digits only.
    void registro14(const QString& codProv) {
        checaDatas(QStringLiteral("A Data Inicio ou Fim de Mandato do Setor Juridico esta sem preenchimento. "
                                  "Código da Empresa/Responsável: "),
                   QStringLiteral("KARVO > Cadastro > Responsáveis > Procure por Setor Juridico > Campo Data "
                                  "Inicio ou Fim de Mandato."));
        // Characters after the eighth are neither written nor checked; for example, CRC
        // "123456789" gives "12345678".
        const QString oab = value("CRC").left(8);
        const QString resolverCrc =
            QStringLiteral("KARVO > Cadastro > Responsáveis > Procure por SETOR JURIDICO > Numero do CRC.");
        // The empty and invalid cases exclude each other, and the record is written with oab
        // either way.
        if (funcoes::Empty(oab))
            m_run.erro(QStringLiteral("Numero do CRC"),
                       QStringLiteral("Numero do CRC do SETOR JURIDICO esta sem preenchimento. Código da "
                                      "Empresa/Responsável: ") +
                           pessoa(),
                       resolverCrc);
        else if (funcoes::SeTemCaracter(oab))
            m_run.erro(
                QStringLiteral("Numero do CRC"),
                QStringLiteral("Numero do CRC do SETOR JURIDICO com caracteres inválidos (Necessário somente "
                               "Numeros). Código da Empresa/Responsável: ") +
                    pessoa(),
                resolverCrc);
        checaProvimento(QStringLiteral("SETOR JURIDICO"), QStringLiteral("Setor Juridico"),
                        QStringLiteral("Setor Juridico"), codProv);
        m_run.GravaRegistro(registroSetorJuridico(),
                            cabeca() + Valores{m_ctx.dataFim, col("NOME"), oab, col("UF_CRC")} +
                                terceirizada(codProv) + endereco());
    }

    // A reference, so the run must outlive this object.
    GenerationRun& m_run;
    const RunContext& m_ctx;
    const QString m_empresa, m_codOrgao, m_codUnid;
    // The run's aux dataset 2, whose current row grava moves through; anything else using that
    // dataset in the run shares it.
    dataset::DataSet& m_p;
};

}  // namespace

// One object per unit row, so the persons are queried, checked and written again for each unit.
void gravaResponsaveisUoc(GenerationRun& run, const dataset::DataSet& unidade) {
    Responsaveis(run, unidade).grava();
}

}  // namespace karvo::generator
