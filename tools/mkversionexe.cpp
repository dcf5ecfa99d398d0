// Writes a minimal Windows executable that carries a file version, for the family's auxiliary tool
// "pirno8.exe" that the program's start-up checks (demo set-up and tests).
//   karvo-mkversionexe <arquivo.exe> <versão a.b.c.d | sem-versao>
#include "PeImageWriter.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "uso: karvo-mkversionexe <arquivo.exe> <versão a.b.c.d | sem-versao>\n";
        return 2;
    }
    std::optional<std::array<quint16, 4>> version;
    if (args.at(1) != QLatin1String("sem-versao")) {
        const QStringList parts = args.at(1).split(u'.');
        std::array<quint16, 4> numbers{};
        bool valid = parts.size() == 4;
        for (int i = 0; valid && i < 4; ++i) {
            bool ok = false;
            const uint n = parts.at(i).toUInt(&ok);
            valid = ok && n <= 0xFFFF;
            numbers[i] = static_cast<quint16>(n);
        }
        if (!valid) {
            err << "Versão inválida: " << args.at(1)
                << " (use quatro números de 0 a 65535, como 8.0.0.157)\n";
            return 2;
        }
        version = numbers;
    }
    QSaveFile file(args.at(0));
    if (!file.open(QIODevice::WriteOnly) || file.write(karvo::tools::makePeImage(version)) < 0 ||
        !file.commit()) {
        err << "Não foi possível gravar " << args.at(0) << ": " << file.errorString() << "\n";
        return 1;
    }
    return 0;
}
