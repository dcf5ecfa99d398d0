#pragma once

#include <QString>
#include <QVariantList>

namespace karvo::shell {

class TDM;

// ExecSQL's work: one statement in its own transaction, committed; the connection is opened first
// when closed. Values go as bound parameters. Throws db::Error (or ClientLibraryMissing) so the
// caller knows the statement did not run; the windows' ExecSQL (shell/ui/FormHelpers.h) explains it.
void execSql(TDM& dm, const QString& sql, const QVariantList& params = {});

// VerificaOrgaoDuplicado: whether some court organ code (TABEMPRESA.CODAUDESP) is held by more
// than one entity.
bool VerificaOrgaoDuplicado(TDM& dm);

// ApagaArquivos: deletes the ordinary files that match a mask such as "/dados/ARQ2014/*.TXT" (the
// file-name part; letter case ignored, as on the family's original system). Hidden files and folders
// are not touched. Returns the number of files deleted.
int ApagaArquivos(const QString& mask);

}  // namespace karvo::shell
