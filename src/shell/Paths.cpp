/*
 * Works out the program's locations from GALM.INI: where INI files are opened, the data, database,
 * code-table and report-template folders, and the yearly database file. caminhoDBText builds the
 * text from the INI's values alone. CaminhoDB converts that text for this machine and creates the
 * TD and RTM folders when needed. databaseLocation appends the file name. camIniUsuario reads the
 * program folder's GALM.INI directly to decide the terminal mode.
 */
#include "shell/Paths.h"

#include "platform/core/IniFile.h"
#include "shell/ProgramFolder.h"
#include "shell/ShellErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace karvo::shell {

namespace {

const QString kBackslash = QStringLiteral("\\");

}  // namespace

QString GetEnvVarValue(const QString& name) {
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString camIniUsuario(const QString& arqIni) {
    const QString program = programFolder();

    QString perUser;
    const QString appData = GetEnvVarValue(QStringLiteral("APPDATA"));
    if (!appData.trimmed().isEmpty()) {
        // The separator follows APPDATA's own style, so the per-user folder ends in that
        // separator.
        const QString s = appData.contains(u'/') ? QStringLiteral("/") : kBackslash;
        perUser = appData + s + QStringLiteral("Dranotek") + s + QStringLiteral("GALM_8") + s;
    }

    const IniFile programIni = IniFile::load(fileInFolder(program, QString::fromLatin1(GalmIni::kFileName)));
    // Only "S" after trimming counts; "s" or "SIM" leave the program folder in use.
    const bool terminal = programIni
                              .value(QString::fromLatin1(GalmIni::kSection),
                                     QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N"))
                              .trimmed() == QLatin1String("S");
    if (!terminal || perUser.isEmpty())
        return program;

    const QString userFolder = withTrailingSlash(localPath(perUser));
    // The copy is made only when the per-user file is absent, so later changes to the program
    // folder's file never reach it.
    if (!fileExistsInFolder(userFolder, arqIni)) {
        if (!QDir().mkpath(userFolder))
            return program;
        // Never overwrites: QFile::copy refuses an existing target.
        if (!QFile::copy(fileInFolder(program, arqIni), userFolder + arqIni))
            return program;
    }
    return fileExistsInFolder(userFolder, arqIni) ? userFolder : program;
}

QString familyFolder(const QString& folder) {
    const QString family = QStringLiteral("GALM_8");
    // "\dados\galm_8\ARQ2023\" gives "\dados\GALM_8": the text after the match is dropped, and the
    // family name is written in capitals.
    const qsizetype at = folder.indexOf(family, 0, Qt::CaseInsensitive);
    return at < 0 ? folder : folder.left(at) + family;
}

QString caminhoDBText(const GalmIni& ini, const QString& tipo) {
    const QString kind = tipo.toUpper();
    const QString meldraBase = ini.Diretorio_Servidor_MELDRA.trimmed().isEmpty()
                                   ? ini.Diretorio_Servidor
                                   : ini.Diretorio_Servidor_MELDRA;
    // Only the database separator follows SO_Servidor; the server-mode D, TD and RTM folders use
    // backslashes.
    const QString dbSep = ini.SO_Servidor == QLatin1String("LINUX") ? QStringLiteral("/") : kBackslash;
    const QString year = QStringLiteral("ARQ") + ini.Ano;

    if (ini.serverMode()) {
        if (kind == QLatin1String("D"))
            return ini.Diretorio_Servidor + year + kBackslash;
        if (kind == QLatin1String("B"))
            return ini.Servidor + u':' + ini.Caminho_Base_Dados + year + dbSep;
        if (kind == QLatin1String("TD")) {
            // The code tables lie in a MELDRA folder under the family folder of
            // Diretorio_Servidor_MELDRA, or of Diretorio_Servidor when that is blank.
            QString f = familyFolder(meldraBase);
            if (!f.endsWith(kBackslash))
                f += kBackslash;
            return f + QStringLiteral("MELDRA") + kBackslash;
        }
        if (kind == QLatin1String("RTM"))
            return ini.Diretorio_Servidor + QStringLiteral("RTM") + kBackslash;
        return {};
    }
    if (kind == QLatin1String("D") || kind == QLatin1String("B"))
        return ini.Caminho_Base_Dados + year + dbSep;
    if (kind == QLatin1String("TD")) {
        QString f = familyFolder(ini.Caminho_Base_Dados);
        if (!f.endsWith(dbSep))
            f += dbSep;
        return f + QStringLiteral("MELDRA") + dbSep;
    }
    if (kind == QLatin1String("RTM"))
        return ini.Caminho_Base_Dados + QStringLiteral("RTM") + dbSep;
    return {};
}

QString localPath(const QString& path) {
#ifdef Q_OS_WIN
    return path;
#else
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
#endif
}

QString CaminhoDB(const GalmIni& ini, const QString& tipo) {
    const QString kind = tipo.toUpper();
    const QString text = caminhoDBText(ini, tipo);
    if (text.isEmpty())
        return text;
    // A server-mode database location is a host:path for the database server, so neither
    // conversion nor creation applies.
    if (kind == QLatin1String("B") && ini.serverMode())
        return text;
    const QString local = localPath(text);
    if (kind == QLatin1String("TD") && ini.serverMode()) {
        // The TD folder is created with all its levels, and only in server mode; RTM gets a single
        // mkdir in both modes, so a missing parent folder makes it throw.
        if (!QFileInfo(local).isDir() && !QDir().mkpath(local))
            throw DirectoryError(text);
    } else if (kind == QLatin1String("RTM")) {
        if (!QFileInfo(local).isDir() && !QDir().mkdir(local))
            throw DirectoryError(text);
    }
    return local;
}

QString CaminhoDB(const QString& tipo) {
    return CaminhoDB(GalmIni::load(), tipo);
}

QString databaseLocation(const GalmIni& ini) {
    return CaminhoDB(ini, QStringLiteral("B")) + QStringLiteral("GALM") + ini.Ano + QStringLiteral(".FDB");
}

}  // namespace karvo::shell
