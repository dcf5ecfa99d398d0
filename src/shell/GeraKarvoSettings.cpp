/*
 * Reads and writes the generation window's options in section ZOZAV of TCEMSPARAM.INI inside the
 * given data folder. load() reads each key as text or as a number and falls back to the struct's
 * defaults. save() first loads the existing file, so other sections and keys survive; it then
 * overwrites the ten option keys and writes the whole file back.
 */
#include "shell/GeraKarvoSettings.h"

#include "platform/core/IniFile.h"

#include <QDir>

namespace karvo::shell {
namespace {

const QString kSecaoOpcoes = QStringLiteral("ZOZAV");

// The value is trimmed before parsing. A missing key or a text that is not a whole number gives
// fallback: " 3 " gives 3, while "x" gives fallback.
int readInt(const IniFile& ini, const QString& key, int fallback) {
    bool ok = false;
    const int v = ini.value(kSecaoOpcoes, key).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// Any non-zero number reads as true, "2" included; unreadable text gives fallback.
bool readBool(const IniFile& ini, const QString& key, bool fallback) {
    return readInt(ini, key, fallback ? 1 : 0) != 0;
}

QString boolText(bool b) {
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

GeraKarvoSettings GeraKarvoSettings::load(const QString& dataFolder) {
    const IniFile ini = IniFile::load(QDir(dataFolder).filePath(fileName()));
    GeraKarvoSettings s;
    s.caminho = ini.value(kSecaoOpcoes, QStringLiteral("CAMINHO"));
    s.edtOrgao = ini.value(kSecaoOpcoes, QStringLiteral("EDTORGAO"));
    s.edtUnidade = ini.value(kSecaoOpcoes, QStringLiteral("EDTUNIDADE"));
    s.comboTipo = readInt(ini, QStringLiteral("COMBOTIPO"), 1);
    s.comboMes = readInt(ini, QStringLiteral("COMBOMES"), -1);
    s.comboTipoEnt = readInt(ini, QStringLiteral("COMBOTIPOENT"), 0);
    s.checkZipar = readBool(ini, QStringLiteral("CHECKZIPAR"), true);
    s.checkDotacao = readBool(ini, QStringLiteral("CHECKDOTACAO"), false);
    s.comboDescrExtra = readInt(ini, QStringLiteral("COMBODESCREXTRA"), 2);
    s.checkFazReg93 = readBool(ini, QStringLiteral("CHECKFAZREG93"), false);
    return s;
}

bool GeraKarvoSettings::save(const QString& dataFolder, QString* errorText) const {
    const QString path = QDir(dataFolder).filePath(fileName());
    // Loading before setting keeps any keys this struct does not know.
    IniFile ini = IniFile::load(path);
    ini.setValue(kSecaoOpcoes, QStringLiteral("CAMINHO"), caminho);
    ini.setValue(kSecaoOpcoes, QStringLiteral("EDTORGAO"), edtOrgao);
    ini.setValue(kSecaoOpcoes, QStringLiteral("EDTUNIDADE"), edtUnidade);
    ini.setValue(kSecaoOpcoes, QStringLiteral("COMBOTIPO"), QString::number(comboTipo));
    ini.setValue(kSecaoOpcoes, QStringLiteral("COMBOMES"), QString::number(comboMes));
    ini.setValue(kSecaoOpcoes, QStringLiteral("COMBOTIPOENT"), QString::number(comboTipoEnt));
    ini.setValue(kSecaoOpcoes, QStringLiteral("CHECKZIPAR"), boolText(checkZipar));
    ini.setValue(kSecaoOpcoes, QStringLiteral("CHECKDOTACAO"), boolText(checkDotacao));
    ini.setValue(kSecaoOpcoes, QStringLiteral("COMBODESCREXTRA"), QString::number(comboDescrExtra));
    ini.setValue(kSecaoOpcoes, QStringLiteral("CHECKFAZREG93"), boolText(checkFazReg93));
    // The write result and its error text come straight from IniFile::save.
    return ini.save(path, errorText);
}

}  // namespace karvo::shell
