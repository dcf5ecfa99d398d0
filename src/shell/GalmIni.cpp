/*
 * Loads the GALM section of GALM.INI into a GalmIni value. read() looks up each key with the
 * struct's own initial value as the fallback, so an absent key keeps that default. load() and
 * path() locate the file through camIniUsuario, which picks the program folder or a per-user copy,
 * and through fileInFolder, which matches the file name without regard to letter case.
 */
#include "shell/GalmIni.h"

#include "platform/core/IniFile.h"
#include "shell/Paths.h"
#include "shell/ProgramFolder.h"

namespace karvo::shell {

GalmIni GalmIni::read(const QString& path) {
    const IniFile ini = IniFile::load(path);
    const QString section = QString::fromLatin1(kSection);
    GalmIni g;
    // Every lookup uses the same section; def is the member's initial value, read before it is
    // overwritten.
    auto get = [&](const char* key, const QString& def) {
        return ini.value(section, QString::fromLatin1(key), def);
    };
    g.TERMINAL_SERVICES = get("TERMINAL_SERVICES", g.TERMINAL_SERVICES);
    g.Ano = get("Ano", g.Ano);
    g.Servidor = get("Servidor", g.Servidor);
    g.SO_Servidor = get("SO_Servidor", g.SO_Servidor);
    g.Caminho_Base_Dados = get("Caminho_Base_Dados", g.Caminho_Base_Dados);
    g.Diretorio_Servidor = get("Diretorio_Servidor", g.Diretorio_Servidor);
    g.Diretorio_Servidor_MELDRA = get("Diretorio_Servidor_MELDRA", g.Diretorio_Servidor_MELDRA);
    g.DLL = get("DLL", g.DLL);
    g.Usuario_Base_Dados = get("Usuario_Base_Dados", g.Usuario_Base_Dados);
    g.Senha_Base_Dados = get("Senha_Base_Dados", g.Senha_Base_Dados);
    g.Site_Suporte = get("Site_Suporte", g.Site_Suporte);
    g.Site_Analisador = get("Site_Analisador", g.Site_Analisador);
    g.Site_Regra_Devolucao = get("Site_Regra_Devolucao", g.Site_Regra_Devolucao);
    return g;
}

GalmIni GalmIni::load() {
    return read(path());
}

QString GalmIni::path() {
    const QString name = QString::fromLatin1(kFileName);
    return fileInFolder(camIniUsuario(name), name);
}

}  // namespace karvo::shell
