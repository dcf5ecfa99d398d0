/*
 * Builds the SQL select items that read an account's bank, agency, account number and class, and
 * turns one fetched account into the bank/agency/account/check-digit identity that the court files
 * write. PreparaSQL_ContaCorrente only assembles text around a checked alias and suffix.
 * VerificaTipoContaCorrente takes the selected columns row by row, normalises them, logs each
 * missing or invalid part through run.erro and calls ValidaBanco for bank accounts. No state is
 * kept between calls.
 */
#include "generator/validators/ContaCorrente.h"

#include "generator/engine/GenerationRun.h"
#include "generator/validators/Validadores.h"
#include "shell/Funcoes.h"

#include <stdexcept>

namespace karvo::generator {
namespace {

// Accepts a non-empty run of ASCII letters, digits and '_' only, because alias and suffix are
// pasted unquoted into SQL text: "H" and "_2" pass, "H.X" and "H " fail.
bool validAlias(const QString& alias) {
    if (alias.isEmpty())
        return false;
    for (const QChar c : alias) {
        const char16_t u = c.unicode();
        const bool ok =
            (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_';
        if (!ok)
            return false;
    }
    return true;
}

// Menu path placed before every resolution hint; each finding appends the field to fix.
const QString kResolverManutencao = QStringLiteral("VORNIS > Conta Corrente > Manutenção > ");

}  // namespace

// The prefix is always checked, the suffix only when given. contaTce must equal "S" exactly, so
// "s" or " S" select the non-XML columns.
QString PreparaSQL_ContaCorrente(const QString& prefixo, const QString& contaTce, const QString& sufixo) {
    if (!validAlias(prefixo))
        throw std::invalid_argument("PreparaSQL_ContaCorrente: invalid alias");
    if (!sufixo.isEmpty() && !validAlias(sufixo))
        throw std::invalid_argument("PreparaSQL_ContaCorrente: invalid column suffix");
    const QString& p = prefixo;
    const bool xml = contaTce == u"S";
    QString sql;
    // Classes 3, 4 and 5 get the fixed bank codes 999, 888 and 777 instead of the stored bank; any
    // other class takes BANCO, or '000' when it is null, which VerificaTipoContaCorrente then
    // reports.
    sql += QStringLiteral("  case     when ") + p + QStringLiteral(".CLASSPI = '3' then '999'  ");
    sql += QStringLiteral("    when ") + p + QStringLiteral(".CLASSPI = '4' then '888'  ");
    sql += QStringLiteral("    when ") + p + QStringLiteral(".CLASSPI = '5' then '777'  ");
    sql += QStringLiteral("    else Coalesce(") + p + QStringLiteral(".BANCO, '000') ");
    sql += QStringLiteral("  end AS BANCO") + sufixo + QStringLiteral(", ");
    sql += QStringLiteral("  case ");
    sql += QStringLiteral("    when ") + p + QStringLiteral(".CLASSPI = '3' then '9999' ");
    sql += QStringLiteral("    when ") + p + QStringLiteral(".CLASSPI = '4' then '8888' ");
    sql += QStringLiteral("    when ") + p + QStringLiteral(".CLASSPI = '5' then '7777' ");
    sql += QStringLiteral("    else COALESCE(") + p +
           (xml ? QStringLiteral(".Agencia_Xml, '0000') ") : QStringLiteral(".AGENCIA, '0000') "));
    sql += QStringLiteral("  end AS AGENCIA") + sufixo + QStringLiteral(", ");
    sql += QStringLiteral("  case ");
    // Class 3 gets twelve nines, classes 4 and 5 the ledger column balco_tce. In the XML form the
    // account and its check-digit columns are concatenated, so the last character of CONTACORRENTE
    // is the digit that VerificaTipoContaCorrente splits off.
    sql += QStringLiteral("    when ") + p + QStringLiteral(".CLASSPI = '3' then '999999999999' ");
    sql += QStringLiteral("    when ") + p + QStringLiteral(".CLASSPI = '4' then ") + p +
           QStringLiteral(".balco_tce ");
    sql += QStringLiteral("    when ") + p + QStringLiteral(".CLASSPI = '5' then ") + p +
           QStringLiteral(".balco_tce ");
    if (xml)
        sql += QStringLiteral("    else coalesce(") + p +
               QStringLiteral(".Conta_XML,'00000000000') || coalesce(") + p +
               QStringLiteral(".DV_Conta_xml, '0') ");
    else
        sql += QStringLiteral("    else coalesce(") + p + QStringLiteral(".CONTA, '000000000000') ");
    sql += QStringLiteral("  end AS CONTACORRENTE") + sufixo + QStringLiteral(", ");
    // The trailing comma lets the caller continue the select list straight after these items.
    sql +=
        QStringLiteral("  ") + p + QStringLiteral(".Classpi as TipoConta") + sufixo + QStringLiteral(",  ");
    return sql;
}

QString PreparaSQL_ContaCorrente(const GenerationRun& run, const QString& prefixo, const QString& sufixo) {
    return PreparaSQL_ContaCorrente(prefixo, run.ctx().contaTce, sufixo);
}

void ValidaBanco(GenerationRun& run, const QString& banco, const QString& conta, const QString& empresa) {
    // The lookup uses the bank code as codigoBanco converts it, while the message quotes `banco`
    // as the account holds it.
    const QString codigo = codigosTce::codigoBanco(banco);
    if (codigosTce::bancoAceito(codigo))
        return;
    run.erro(
        QStringLiteral("Codigo do Banco"),
        QStringLiteral("O Codigo do Banco (") + banco + QStringLiteral(") da Conta Corrente \"") + conta +
            QStringLiteral("\" da Empresa \"") + empresa +
            QStringLiteral("\" não consta na tabela de Códigos de Instituições Bancárias disponível no site "
                           "do Tribunal"),
        kResolverManutencao + QStringLiteral("Campo Banco"));
}

IdentidadeConta VerificaTipoContaCorrente(GenerationRun& run, const QString& tipoConta,
                                          const QString& codEmpresa, const QString& banco,
                                          const QString& agencia, const QString& conta) {
    // The class is trimmed before every comparison, so " 3" counts as class 3; an empty class
    // returns a default identity with every field empty.
    const QString classe = tipoConta.trimmed();
    const QString daConta = QStringLiteral("\"") + conta + QStringLiteral("\" da Empresa \"") + codEmpresa;
    if (classe.isEmpty()) {
        run.erro(
            QStringLiteral("Tipo de Conta Corrente"),
            QStringLiteral("O Tipo da Conta Corrente ") + daConta + QStringLiteral("\" não foi informado"),
            kResolverManutencao + QStringLiteral("Campo Classificação das Contas Correntes"));
        return {};
    }

    IdentidadeConta id;
    id.tipoConta = classe;
    id.banco = codigosTce::codigoBanco(banco);
    // The agency's digits are cut to their first four and passed to StrZero with width 4; a result
    // of "0000" is what the agency check below reports.
    id.agencia = funcoes::StrZero(funcoes::OnlyDigit(agencia).left(4), 4);
    if (classe == u"3") {
        id.contaCor = conta;
        id.digVerif = QStringLiteral("9");
    } else if (classe == u"4") {
        id.contaCor = conta;
        id.digVerif = QStringLiteral("8");
    } else if (classe == u"5") {
        id.contaCor = conta;
        id.digVerif = QStringLiteral("7");
    } else {
        // For other classes the last character of the trimmed account is the check digit and the
        // rest goes through StrZero with width 12: "123456" gives the account from "12345" and
        // digit "6". An empty account gives an empty digit.
        const QString texto = conta.trimmed();
        id.contaCor = funcoes::StrZero(texto.left(texto.size() - 1), 12);
        id.digVerif = texto.right(1);
    }

    // Only classes 1 and 2 count as bank accounts: their messages say the field must be valid, and
    // only they have the bank checked against the court table; other classes are reported as not
    // informed.
    const bool contaBancaria = classe == u"1" || classe == u"2";
    const QString invalido =
        contaBancaria
            ? QStringLiteral("\" deve ser válido quando a classificação da conta for diferente de 3,4,5")
            : QStringLiteral("\" não foi informado");
    // A bank code of "000" is reported here and skips ValidaBanco, so one bad bank logs one
    // finding, not two.
    if (id.banco == u"000")
        run.erro(QStringLiteral("Codigo do Banco"),
                 QStringLiteral("O Codigo do Banco da Conta Corrente ") + daConta + invalido,
                 kResolverManutencao + QStringLiteral("Campo Banco = ") + conta);
    else if (contaBancaria)
        ValidaBanco(run, banco, id.contaCor, codEmpresa);
    if (id.agencia == u"0000")
        run.erro(QStringLiteral("Codigo da Agencia"),
                 QStringLiteral("O Codigo da Agencia da Conta Corrente ") + daConta + invalido,
                 kResolverManutencao + QStringLiteral("Campo Agencia = ") + conta);
    // No check stops the others: one row can log bank, agency and account findings together, and
    // the identity is still returned for writing.
    if (id.contaCor == u"000000000000")
        run.erro(QStringLiteral("Codigo da Conta Corrente"),
                 QStringLiteral("Existe algum Codigo de Conta Corrente da Empresa \"") + codEmpresa +
                     (contaBancaria ? invalido : QStringLiteral("\" que não foi informado")),
                 kResolverManutencao + QStringLiteral("Campo Conta = ") + conta);
    return id;
}

}  // namespace karvo::generator
