#pragma once

#include <QString>

namespace karvo::shell {

// The generation window's last options, section `ZOZAV` of TCEMSPARAM.INI in the data folder.
// Item positions are indexes of the window's lists (entities in code order); booleans are written
// 1/0 and read as "not 0". The configuration windows read COMBOTIPOENT and COMBOMES too.
struct GeraKarvoSettings {
    QString caminho;             // CAMINHO
    QString edtOrgao;            // EDTORGAO
    QString edtUnidade;          // EDTUNIDADE
    int comboTipo = 1;           // COMBOTIPO
    int comboMes = -1;           // COMBOMES (written only)
    int comboTipoEnt = 0;        // COMBOTIPOENT
    bool checkZipar = true;      // CHECKZIPAR
    bool checkDotacao = false;   // CHECKDOTACAO
    int comboDescrExtra = 2;     // COMBODESCREXTRA
    bool checkFazReg93 = false;  // CHECKFAZREG93

    static QString fileName() { return QStringLiteral("TCEMSPARAM.INI"); }
    // Missing file or keys give the defaults above.
    static GeraKarvoSettings load(const QString& dataFolder);
    // Keeps the file's other sections and keys. false (with errorText) when it cannot be written.
    bool save(const QString& dataFolder, QString* errorText = nullptr) const;
};

}  // namespace karvo::shell
