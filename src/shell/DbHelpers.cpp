/*
 * Small database and file helpers for the shell. The SQL helpers each open their own transaction
 * on the TDM's connection and commit it before returning. ApagaArquivos deletes matching files in
 * a single folder.
 */
#include "shell/DbHelpers.h"

#include "platform/db/Statement.h"
#include "shell/BaseDados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace karvo::shell {

void execSql(TDM& dm, const QString& sql, const QVariantList& params) {
    db::Connection& c = dm.Conexao();
    // If execute throws, commit is never reached, and the transaction object is destroyed while
    // still uncommitted.
    db::Transaction tr(c);
    tr.execute(sql, params);
    tr.commit();
}

bool VerificaOrgaoDuplicado(TDM& dm) {
    db::Connection& c = dm.Conexao();
    db::Transaction tr(c, db::Transaction::Mode::ReadOnly);
    db::Statement s(c,
                    QStringLiteral("SELECT   COUNT(*),   CODAUDESP  FROM   TABEMPRESA  GROUP BY   CODAUDESP  "
                                   "HAVING   COUNT(*) > 1 "));
    s.execute(tr);
    // One fetched group is enough to know that some CODAUDESP occurs more than once.
    const bool duplicated = s.next();
    s.close();
    tr.commit();
    return duplicated;
}

int ApagaArquivos(const QString& mask) {
    const QFileInfo info(mask);
    const QDir dir = info.dir();
    const QRegularExpression pattern = QRegularExpression::fromWildcard(
        info.fileName(), Qt::CaseInsensitive, QRegularExpression::DefaultWildcardConversion);
    int deleted = 0;
    // Without QDir::Hidden and QDir::System: those files stay.
    for (const QString& name : dir.entryList(QDir::Files)) {
        // Only the folder itself is scanned, not subfolders, and a file that cannot be removed is
        // not counted.
        if (pattern.match(name).hasMatch() && QFile::remove(dir.filePath(name)))
            ++deleted;
    }
    return deleted;
}

}  // namespace karvo::shell
