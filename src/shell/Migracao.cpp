/*
 * Runs the data migration inside one transaction, which is committed only after every statement
 * has run.
 */
#include "shell/Migracao.h"

#include "platform/db/Database.h"
#include "shell/BaseDados.h"

namespace karvo::shell {

void AplicaUpdate(TDM& dm) {
    db::Transaction tx(dm.Conexao());
    const bool vazia =
        tx.scalar(QStringLiteral("select count(codigo) as codigo from tipo_extra")).toLongLong() == 0;
    if (vazia) {
        // Seeding must come before the re-pointing, because its subselect looks up the new
        // TIPO_EXTRA rows; the old codes are cleared only after they have been used.
        tx.execute(QStringLiteral(
            "INSERT INTO TIPO_EXTRA(CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO) SELECT TT.CODTIPO, "
            "TT.CODSUBTIPO, NULL, TT.DESCSUBTIPO FROM ZOZAV_TIPOEXTRA TT"));
        tx.execute(QStringLiteral(
            "UPDATE EXTRA E SET E.COD_TIPOEXTRA = (SELECT TE.CODIGO FROM TIPO_EXTRA TE WHERE TE.CODTIPO = "
            "E.TIPO_TCE AND TE.CODSUBTIPO = E.SUBTIPO_TCE) WHERE E.TIPO_TCE IS NOT NULL"));
        tx.execute(QStringLiteral("UPDATE EXTRA E SET E.TIPO_TCE = null, E.SUBTIPO_TCE = null"));
    }
    tx.execute(QStringLiteral("UPDATE TABEMPRESA T SET T.COD_UNID = T.CODAUDESP WHERE T.COD_UNID IS null"));
    tx.commit();
}

}  // namespace karvo::shell
