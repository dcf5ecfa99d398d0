#pragma once

#include <QString>

namespace karvo::shell {

// The product family's INI file "GALM.INI", section GALM: the keys the program reads, with their
// defaults (a missing file or key reads as its default). The program never writes it.
struct GalmIni {
    static constexpr const char* kFileName = "GALM.INI";
    static constexpr const char* kSection = "GALM";

    QString TERMINAL_SERVICES = QStringLiteral("N");
    QString Ano;
    QString Servidor;
    QString SO_Servidor = QStringLiteral("WINDOWS");
    QString Caminho_Base_Dados;
    QString Diretorio_Servidor;
    QString Diretorio_Servidor_MELDRA;
    QString DLL;
    // The program's database login. Defaults to the family's login; never shown or logged.
    QString Usuario_Base_Dados = QStringLiteral("JWDGALM8");
    QString Senha_Base_Dados = QStringLiteral("wuzo");
    // The maker's download site quoted by the structure-error explanations.
    QString Site_Suporte = QStringLiteral("www.karvo.example");
    // The host of the court's web analyser ("Analisador Web" of the main menu).
    QString Site_Analisador = QStringLiteral("www.tce.ms.gov.br");
    // The court's published rule on refunds whose financial movement is not found in the AEX file,
    // named after "Mais informações: " when a link is refused. No address is built in.
    QString Site_Regra_Devolucao;

    // Reads the file at path.
    static GalmIni read(const QString& path);
    // Reads the GALM.INI of the folder that camIniUsuario() chooses (anew at every call).
    static GalmIni load();
    // The full path of the file that load() reads (which may not exist).
    static QString path();

    bool serverMode() const { return !Servidor.trimmed().isEmpty(); }
};

}  // namespace karvo::shell
