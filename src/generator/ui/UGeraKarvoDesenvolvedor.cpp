// The developer controls of the generation window (shown with the developer marker).
#include "generator/ui/UGeraKarvoDesenvolvedor.h"

#include "generator/ui/UGeraKarvo.h"
#include "platform/core/Cp1252.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetError.h"
#include "platform/ui/MessageBox.h"
#include "shell/ErrorExplanations.h"
#include "shell/Funcoes.h"
#include "shell/ShellErrors.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace karvo::generator {

// Builds an in-memory table of four string fields from the text file and saves it beside it; every
// failure comes back as the returned message rather than an exception, so a caller only has to
// show the text.
QString importaReceitasTce(const QString& pasta) {
    const QDir dir(pasta);
    const QString origem = dir.filePath(QStringLiteral("MS_RECEITAS_2014.txt"));
    // A missing source file returns before anything is read or deleted, so an existing
    // MS_RECEITAS_2014.xml stays as it was.
    if (!QFile::exists(origem))
        return QStringLiteral("Arquivo MS_RECEITAS_2014.txt não foi encontrado em %1. Verifique!")
            .arg(QDir::toNativeSeparators(dir.absolutePath() + u'/'));
    try {
        QFile file(origem);
        if (!file.open(QIODevice::ReadOnly))
            throw shell::ShellError(file.errorString());
        dataset::DataSet tabela;
        tabela.createDataSet({dataset::FieldDef::string(QStringLiteral("Codigo"), 20),
                              dataset::FieldDef::string(QStringLiteral("Especificacao"), 300),
                              dataset::FieldDef::string(QStringLiteral("Tipo"), 20),
                              dataset::FieldDef::string(QStringLiteral("Superior"), 20)});
        int numero = 0;
        while (!file.atEnd()) {
            // The counter advances for blank lines too, so the number in the error message matches
            // the line's position in the file.
            ++numero;
            // The CR and LF are stripped so the last field, the description, carries no line
            // ending into the table.
            const QString linha = cp1252::decode(file.readLine()).remove(u'\r').remove(u'\n');
            if (linha.isEmpty())
                continue;
            const QStringList campos = linha.split(u'|');
            // Field 0 is never read, but fields 1 to 4 are, so a line needs at least five pieces;
            // for example "x|1|2|A" splits into 4 and stops the whole import with "linha N com 4
            // campos".
            if (campos.size() < 5)
                throw shell::ShellError(
                    QStringLiteral("linha %1 com %2 campos").arg(numero).arg(campos.size()));
            tabela.append();
            tabela.setValue(QStringLiteral("Codigo"), funcoes::OnlyDigit(campos[1]));
            tabela.setValue(QStringLiteral("Superior"), funcoes::OnlyDigit(campos[2]));
            tabela.setValue(QStringLiteral("Tipo"), campos[3]);
            tabela.setValue(QStringLiteral("Especificacao"), campos[4]);
            tabela.post();
        }
        const QString destino = dir.filePath(QStringLiteral("MS_RECEITAS_2014.xml"));
        // The old xml is deleted only after every line has parsed; a parse error therefore leaves
        // it in place, and a failed delete stops before saving.
        if (QFile::exists(destino) && !QFile::remove(destino))
            throw shell::ShellError(QStringLiteral("não foi possível apagar %1").arg(destino));
        tabela.saveToFile(destino);
        return QStringLiteral("Processo Terminado!");
    } catch (...) {
        // catch (...) turns the ShellErrors thrown above and anything thrown by the data set into
        // the returned text.
        return QStringLiteral("Erro ao fazer a Importação. \nErro: ") +
               shell::describeException(std::current_exception()).message;
    }
}

// The system's temporary folder stands for the developer's fixed C:\TEMP.
void TFrmGeraKarvo::RzBitBtn1Click() {
    ui::MessageBox::showMessage(importaReceitasTce(QDir::tempPath()), this);
}

void TFrmGeraKarvo::RzBitBtn2Click() {}

}  // namespace karvo::generator
