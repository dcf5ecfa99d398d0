// Block 2 of the pre-generation adjustments: the court fields of bank accounts.
#include "generator/adjustments/AjustesPreGeracao.h"
#include "generator/analysis/AnaliseSql.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

namespace karvo::generator::ajustes {

// Of the agency's digits, the first four are kept and StrZero pads them to 4. Of the characters
// OnlyDigit_Carac keeps from the account, the last one is the check digit and the rest, trimmed
// and padded by StrZero to 12, is the account: a kept "123456" gives digit "6" and an account
// built from "12345".
ContaTce contaTce(const QString& agencia, const QString& conta) {
    using namespace funcoes;
    ContaTce result;
    result.agencia = StrZero(OnlyDigit(agencia).left(4), 4);
    const QString digitos = OnlyDigit_Carac(conta);
    result.conta = StrZero(AllTrim(digitos.left(digitos.size() - 1)), 12);
    result.digito = digitos.right(1);
    return result;
}

void ajustaContasTce(db::Connection& connection, int entidade) {
    db::Transaction tx(connection);
    // Only the entity's accounts with CLASSPI below 3 and an empty CONTA_XML are read, and only
    // while some cadcli row has contaTce = 'S', so accounts already filled are never rewritten.
    const analise::Linhas contas(
        tx,
        QStringLiteral("SELECT AGENCIA,CONTA FROM DESCON WHERE ((CONTA_XML IS NULL) OR (CONTA_XML = '')) "
                       "AND exists ( select ContaTce from cadcli where contaTce = 'S' ) "
                       "AND ( CLASSPI < 3 ) AND EMPRESA = ?"),
        {entidade});
    // The update is prepared once for the whole loop and matches on CONTA alone, not on the
    // entity.
    db::Statement update(connection, QStringLiteral("UPDATE DESCON     SET AGENCIA_XML  = ?"
                                                    "      , CONTA_XML    = ?"
                                                    "      , DV_CONTA_XML = ? WHERE CONTA  = ?"));
    for (int i = 0; i < contas.count(); ++i) {
        const QVariant conta = contas.value(i, QStringLiteral("CONTA"));
        const ContaTce tce =
            contaTce(analise::texto(contas.value(i, QStringLiteral("AGENCIA"))), analise::texto(conta));
        update.execute(tx, {tce.agencia, tce.conta, tce.digito, conta});
    }
    tx.commit();
}

}  // namespace karvo::generator::ajustes
