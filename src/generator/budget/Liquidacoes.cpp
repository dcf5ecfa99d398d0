/*
 * Implements the helpers the expense writers share: a record head built once as a static field
 * list, the cut of long liquidation numbers to their last six characters with a warning, the
 * mapping of a DOC text to the court's document kind, the creditor check split into a
 * classification (falhaCredor) and a report (reportaCredor), the date text the messages use, and a
 * detail statement that echoes its SQL only on its first run.
 */
#include "generator/budget/Liquidacoes.h"

#include "generator/budget/Empenhos.h"
#include "generator/engine/GenerationRun.h"
#include "generator/engine/TextoDaBase.h"
#include "shell/AnaliseCnpjCpf.h"
#include "shell/Funcoes.h"

#include <QDate>

#include <cstring>

namespace karvo::generator::liquidacoes {

using enum RetKind;

const Campos& cabecaDespesa() {
    // A function-local static: the list is built on the first call and every later call returns
    // the same reference.
    static const Campos campos{
        bloco(empenhos::classificacao()),
        fixo(QStringLiteral("Zeros"), QString(21, u'0')),
        campo(QStringLiteral("Número do Empenho"), N, 6),
    };
    return campos;
}

const QString& resolverSeisDigitos() {
    static const QString texto = QStringLiteral(
        "O Sistema irá utilizar os ultimos 6 digitos deste numero, porem pode ocorrer duplicidade de "
        "registro. Evite Utilizar Numero de Lançamentos de Liquidação Maior que 100.");
    return texto;
}

QString seisDigitos(GenerationRun& run, const QString& numero, const QString& campo,
                    const QString& descricao) {
    // Six characters or fewer, empty included, pass unchanged and warn nothing; "1234567" logs the
    // warning and comes back as its last six, "234567".
    if (numero.size() <= 6)
        return numero;
    run.advertencia(campo, descricao, resolverSeisDigitos());
    return funcoes::Right(numero, 6);
}

QString tipoDocumentoFiscal(const QString& doc) {
    // The database compares texts without trailing blanks.
    const QString d = textoDaBase::semBrancosAoFim(doc);
    // Matching is exact and case-sensitive once trailing blanks are gone, so leading blanks or
    // another case fall through to the empty result.
    if (d == u"FOLHA DE PAGAMEN")
        return QStringLiteral("5");
    if (d == u"CONTRATO" || d == u"DIÁRIA" || d == u"RECIBO" || d == u"OUTROS")
        return QStringLiteral("4");
    if (d == u"NOTA FISCAL")
        return QStringLiteral("1");
    if (d == u"BILHETE PASSAGEM")
        return QStringLiteral("2");
    return {};
}

void verificaCredor(GenerationRun& run, const QString& cpfCnpj, const QString& onde,
                    const QString& resolver) {
    reportaCredor(run, falhaCredor(cpfCnpj), onde, resolver);
}

FalhaCredor falhaCredor(const QString& cpfCnpj) {
    const QString digitos = funcoes::OnlyDigit(cpfCnpj);
    if (funcoes::Empty(cpfCnpj))
        return FalhaCredor::Vazio;
    // The CPF or CNPJ test is chosen only by the count of digits: 11 digits goes to the CPF check,
    // 14 or more to the CNPJ check, and a 12-digit value is judged as a CPF.
    if (digitos.size() < 14 && !funcoes::CPF(cpfCnpj))
        return FalhaCredor::Cpf;
    if (digitos.size() >= 14 && !funcoes::CNPJ(cpfCnpj))
        return FalhaCredor::Cnpj;
    return FalhaCredor::Nenhuma;
}

void reportaCredor(GenerationRun& run, FalhaCredor falha, const QString& onde, const QString& resolver) {
    // Each failure reports under its own field name; a value outside the four cases reports
    // nothing.
    switch (falha) {
        case FalhaCredor::Nenhuma:
            break;
        case FalhaCredor::Vazio:
            run.erro(QStringLiteral("CNPJ/CPF do Credor"),
                     QStringLiteral("O CNPJ/CPF do credor precisa ser informado. ") + onde + u'.', resolver);
            break;
        case FalhaCredor::Cpf:
            run.erro(QStringLiteral("CPF do Credor"),
                     QStringLiteral("O CNPJ/CPF do credor precisa ser válido. ") + onde + u'.', resolver);
            break;
        case FalhaCredor::Cnpj:
            run.erro(QStringLiteral("CNPJ do Credor"),
                     QStringLiteral("O CNPJ do credor precisa ser válido. ") + onde + u'.', resolver);
            break;
    }
}

QString textoData(const QVariant& data) {
    // A null gives empty text; a value that does not convert to a valid date comes back as its own
    // text, trimmed.
    if (data.isNull())
        return {};
    const QDate d = data.toDate();
    if (!d.isValid())
        return data.toString().trimmed();
    // Every message of a large month names a date: written digit by digit, not through a format.
    const int ano = d.year();
    // Only four-digit years fit the ten characters built below, so any other year goes through
    // QDate's format.
    if (ano < 1000 || ano > 9999)
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    // For 5 March 2014: day 5 gives '0','5', month 3 gives '0','3', year 2014 gives
    // '2','0','1','4', so the text is "05/03/2014".
    const auto digito = [](int n) { return QChar(u'0' + n); };
    const QChar texto[] = {digito(d.day() / 10),   digito(d.day() % 10),   u'/',
                           digito(d.month() / 10), digito(d.month() % 10), u'/',
                           digito(ano / 1000),     digito(ano / 100 % 10), digito(ano / 10 % 10),
                           digito(ano % 10)};
    return QString(texto, 10);
}

QString referencia(const QString& nroEmpenho, const QVariant& dataLiquidacao) {
    return u'"' + nroEmpenho + QStringLiteral("\" com Data de liquidação: \"") + textoData(dataLiquidacao) +
           u'"';
}

// The statement is prepared here against the run's database, and the run is held by reference, so
// it must outlive this object.
Detalhe::Detalhe(GenerationRun& run, const QString& sql)
    : m_run(run), m_sql(sql), m_statement(run.db(), sql) {}

db::Statement& Detalhe::executa(db::Transaction& tx, const QVariantList& params) {
    // The flag limits the echo to the first run, with that run's parameters; later parameters are
    // not echoed.
    if (!m_ecoada) {
        m_run.EcoSQL(m_sql, params);
        m_ecoada = true;
    }
    // The same statement object is returned on every call, so its rows are those of the latest
    // parameters.
    m_statement.execute(tx, params);
    return m_statement;
}

}  // namespace karvo::generator::liquidacoes
