/*
 * Supplies reports with their entity header, their signature settings and their entity groups.
 * dadosEntidade reads an entity from TABEMPRESA and falls back to the installation's client
 * record. Retorna_Entidade puts that header into the one-row dataset m_cabecalho, while
 * Retorna_Entidade2 returns a single field. The signatures live in an XML file in the data folder;
 * abrirAssinaturas reopens it from disk at every check, and the rows are filtered per entity.
 * Groups come from TABEMPREL and become an entity list or a filter text.
 */
#include "shell/ServicosRelatorio.h"

#include "platform/dataset/FileNames.h"
#include "platform/db/Statement.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"
#include "shell/Paths.h"
#include "shell/ShellErrors.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace karvo::shell {

using dataset::FieldDef;

namespace {

const QString kTce = QStringLiteral("  (Cód. TCE - ");

// A group code as the tables hold it; nothing for a text that is not a whole number.
std::optional<int> codigoGrupo(const QString& grupo) {
    // Spaces around the number are allowed: " 12 " gives 12, while "" or "A" give nothing.
    bool ok = false;
    const int value = grupo.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

QString codigoEntidade(const QString& digitado) {
    // The result is the decimal form of toInt, so leading zeros are dropped, and a text that toInt
    // cannot read gives "0".
    return QString::number(funcoes::StrZero(digitado, 4).toInt());
}

QString nomeArquivoAssinatura() {
    return QStringLiteral("ASSINATURA_RELATORIO.XML");
}

const QStringList& posicoesAssinatura() {
    static const QStringList posicoes{QStringLiteral("ESQUERDA"), QStringLiteral("CENTRO"),
                                      QStringLiteral("DIREITA")};
    return posicoes;
}

QList<FieldDef> camposAssinatura() {
    // One key field, then a flag, name, role and CPF for each position, then the three TIPO_
    // fields after all the others: 16 fields in all.
    QList<FieldDef> campos{FieldDef::string(QStringLiteral("COD_EMPRESA"), 6)};
    for (const QString& p : posicoesAssinatura()) {
        campos << FieldDef::boolean(QStringLiteral("FAZ_") + p)
               << FieldDef::string(QStringLiteral("NOME_") + p, 200)
               << FieldDef::string(QStringLiteral("CARGO_") + p, 200)
               << FieldDef::string(QStringLiteral("CPF_") + p, 20);
    }
    for (const QString& p : posicoesAssinatura())
        campos << FieldDef::integer(QStringLiteral("TIPO_") + p);
    return campos;
}

ServicosRelatorio::ServicosRelatorio(TDM& dm) : m_dm(dm) {
    m_cabecalho.addField(FieldDef::string(QStringLiteral("NOME_ENTIDADE"), 255));
    m_cabecalho.addField(FieldDef::string(QStringLiteral("ENDERECO_ENTIDADE"), 255));
    m_cabecalho.addField(FieldDef::string(QStringLiteral("CNPJ_ENTIDADE"), 255));
    // m_assinatura gets its layout here; abrirAssinaturas later replaces it with the dataset read
    // from the file.
    for (const FieldDef& f : camposAssinatura())
        m_assinatura.addField(f);
}

// ---------------------------------------------------------------------------- header

ServicosRelatorio::Cabecalho_ ServicosRelatorio::dadosEntidade(int entidade, bool sufixoTce) {
    db::Connection& c = m_dm.Conexao();
    QVariantMap row;
    {
        db::Transaction tr(c, db::Transaction::Mode::ReadOnly);
        db::Statement s(c, QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = ?"));
        s.execute(tr, {entidade});
        // Only the first matching row is read; row stays empty when no entity has that EMPRESA.
        if (s.next()) {
            row = rowValues(s);
            s.close();
        }
        tr.commit();
    }
    // No entity (the consolidated print) and an entity marked "T" print under the installation's
    // own name.
    if (row.isEmpty() || row.value(QStringLiteral("MNOME")).toString() == QLatin1String("T")) {
        const ClientRecord cliente = m_dm.Cliente();
        return {cliente.CLNT1, cliente.ENDERE, cliente.CGC};
    }
    Cabecalho_ h{row.value(QStringLiteral("NOME")).toString(),
                 row.value(QStringLiteral("ENDERECO")).toString(),
                 row.value(QStringLiteral("CGC")).toString()};
    const QString codTce = row.value(QStringLiteral("COD_TCE")).toString();
    // Empty treats an all-space code as absent. With NOME "PREF" and COD_TCE "123", the name
    // becomes "PREF  (Cód. TCE - 123)".
    if (sufixoTce && !funcoes::Empty(codTce))
        h.nome += kTce + codTce + u')';
    return h;
}

void ServicosRelatorio::Retorna_Entidade(int entidade) {
    const Cabecalho_ h = dadosEntidade(entidade, true);
    dataset::DataSet& cliente = m_dm.CdsCliente();
    cliente.close();
    cliente.open();

    m_cabecalho.close();
    // The header dataset is recreated and given one row, which first() makes current.
    m_cabecalho.createDataSet();
    m_cabecalho.append();
    m_cabecalho.setValue(QStringLiteral("NOME_ENTIDADE"), h.nome);
    m_cabecalho.setValue(QStringLiteral("ENDERECO_ENTIDADE"), h.endereco);
    m_cabecalho.setValue(QStringLiteral("CNPJ_ENTIDADE"), h.cnpj);
    m_cabecalho.post();
    m_cabecalho.first();
}

QString ServicosRelatorio::Retorna_Entidade2(const QString& campo, int entidade) {
    // Any other field name returns an empty text before the database is read. "CNPJ" maps to the
    // CGC column, and no TCE suffix is added.
    if (campo != QLatin1String("NOME") && campo != QLatin1String("ENDERECO") &&
        campo != QLatin1String("CNPJ"))
        return QString();
    const Cabecalho_ h = dadosEntidade(entidade, false);
    if (campo == QLatin1String("NOME"))
        return h.nome;
    if (campo == QLatin1String("ENDERECO"))
        return h.endereco;
    return h.cnpj;
}

// ---------------------------------------------------------------------------- signatures

QString ServicosRelatorio::caminhoAssinatura() const {
    // The data folder comes from CaminhoDB("D"), which rereads GALM.INI at every call.
    return dataset::filePathNoCase(CaminhoDB(QStringLiteral("D")), nomeArquivoAssinatura());
}

void ServicosRelatorio::abrirAssinaturas() {
    const QString path = caminhoAssinatura();
    m_assinatura.clearFilter();
    m_assinatura.close();
    // A missing file is created empty with the full layout, so later calls and salvarAssinaturas
    // find it.
    if (!QFileInfo::exists(path)) {
        m_assinatura.clearFields();
        m_assinatura.createDataSet(camposAssinatura());
        m_assinatura.saveToFile(path);
        return;
    }
    dataset::DataSet lido;
    lido.loadFromFile(path);
    // The file is read into a separate dataset and checked for every expected field name. Extra
    // fields are allowed; when one is missing, m_assinatura stays closed.
    for (const FieldDef& f : camposAssinatura()) {
        if (lido.fieldIndex(f.name) < 0) {
            throw ShellError(QStringLiteral("O arquivo de assinaturas \"%1\" não tem o campo %2.")
                                 .arg(QDir::toNativeSeparators(path), f.name));
        }
    }
    // m_assinatura is replaced only after all the checks have passed.
    m_assinatura = std::move(lido);
}

void ServicosRelatorio::salvarAssinaturas() {
    m_assinatura.saveToFile(caminhoAssinatura());
}

QString ServicosRelatorio::perguntaAssinatura(const QString& entidade) {
    return QStringLiteral("Relatório sem Assinatura definida para a Entidade: \"") + entidade +
           QStringLiteral(
               "\" \rDeseja definir as assinaturas agora?\r\r"
               "Obs.: Caso escolha \"NÃO\" o relatório será apresentado sem as assinaturas.");
}

bool ServicosRelatorio::VerificaAssinatura(const QString& CodEMP, const Pergunta& perguntar) {
    abrirAssinaturas();
    const QString entidade = codigoEntidade(CodEMP);
    // The filter compares COD_EMPRESA with codigoEntidade's form of the code, which has no leading
    // zeros.
    m_assinatura.setFilter(dataset::Criterion::eq(QStringLiteral("COD_EMPRESA"), entidade));
    if (!m_assinatura.isEmpty())
        return true;
    // With no row for the entity, the caller's answer decides, inverted: perguntar returning true
    // gives false. The question text says that choosing "NÃO" shows the report without signatures.
    return !perguntar(QStringLiteral("Definir Assinaturas?"), perguntaAssinatura(entidade));
}

// ---------------------------------------------------------------------------- groups

QList<int> ServicosRelatorio::EmpresasDoGrupo(const QString& grupo) {
    QList<int> empresas;
    const std::optional<int> codigo = codigoGrupo(grupo);
    // A group text that is not a whole number gives an empty list without running a query.
    if (!codigo)
        return empresas;
    db::Connection& c = m_dm.Conexao();
    db::Transaction tr(c, db::Transaction::Mode::ReadOnly);
    db::Statement s(c, QStringLiteral("select EMPRESA from TABEMPREL WHERE GRUPO = ?"));
    s.execute(tr, {*codigo});
    // Entities come in the order the database returns them, since the query has no ORDER BY.
    while (s.next())
        empresas << s.value(0).toInt();
    tr.commit();
    return empresas;
}

QString ServicosRelatorio::ACHA_GRUPO(const QString& grupo) {
    const QList<int> empresas = EmpresasDoGrupo(grupo);
    if (empresas.isEmpty())
        return QString();
    QStringList codigos;
    for (int e : empresas)
        codigos << QString::number(e);
    // Entities 3 and 7 give "(3,7) ", with its trailing space; no entities give an empty text.
    return u'(' + codigos.join(u',') + QStringLiteral(") ");
}

QString ServicosRelatorio::ACHA_GRUPO_XML(const QString& campo, const QString& grupo) {
    const QList<int> empresas = EmpresasDoGrupo(grupo);
    if (empresas.isEmpty())
        return QString();
    QString filtro;
    // For campo "EMP" and entities 3 and 7, the result is "( (EMP = 3 )  OR (EMP = 7 ) )"; a
    // single entity gives "( (EMP = 3 ) )".
    for (int i = 0; i < empresas.size(); ++i) {
        filtro += (i == 0 ? QStringLiteral("( (") : QStringLiteral(" OR (")) + campo + QStringLiteral(" = ") +
                  QString::number(empresas.at(i)) + QStringLiteral(" ) ");
    }
    return filtro.trimmed() + QStringLiteral(" )");
}

}  // namespace karvo::shell
