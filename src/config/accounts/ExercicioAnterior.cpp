#include "config/accounts/ExercicioAnterior.h"

#include "platform/core/Cp1252.h"
#include "platform/dataset/FileNames.h"

#include <QFile>

namespace karvo::config::anterior {

std::optional<Arquivo> leArquivo(const QString& pasta, const QString& nome) {
    const QString caminho = dataset::findFileNoCase(pasta, nome);
    if (caminho.isEmpty())
        return std::nullopt;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString texto = cp1252::decode(f.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    QStringList linhas = texto.split(u'\n');
    // A final line break leaves an empty piece that is no line.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    // The closing record.
    if (!linhas.isEmpty())
        linhas.removeLast();
    return Arquivo{caminho, linhas};
}

std::optional<Decimal> valorTribunal(const QString& texto) {
    const QString t = texto.trimmed();
    const qsizetype virgula = t.indexOf(u',');
    if (virgula < 0 || t.size() - virgula != 3)
        return std::nullopt;
    return Decimal::parse(t, u',');
}

QDate dataTribunal(const QString& texto) {
    return QDate::fromString(texto, QStringLiteral("ddMMyyyy"));
}

namespace {

std::optional<qint64> inteiro(const QString& texto) {
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QString erroDeLinha(int linha, const QString& campo) {
    return QStringLiteral("Linha %1 do arquivo: %2 inválido.").arg(linha).arg(campo);
}

}  // namespace

QList<LinhaLqd> linhasLqd(const QStringList& linhas, QString* erro) {
    QList<LinhaLqd> lidas;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas.at(i);
        if (!l.startsWith(QLatin1String("11")))
            continue;
        LinhaLqd r;
        r.linha = i + 1;
        r.unidade = l.mid(8, 2).trimmed();
        const std::optional<qint64> emp = inteiro(l.mid(48, 6));
        const std::optional<qint64> liq = inteiro(l.mid(62, 6));
        r.dataEmpenho = dataTribunal(l.mid(54, 8));
        r.dataLiquidacao = dataTribunal(l.mid(68, 8));
        const std::optional<Decimal> valor = valorTribunal(l.mid(82, 13));
        QString campo;
        if (!emp)
            campo = QStringLiteral("Número do empenho");
        else if (!r.dataEmpenho.isValid())
            campo = QStringLiteral("Data do empenho");
        else if (!liq)
            campo = QStringLiteral("Número da liquidação");
        else if (!r.dataLiquidacao.isValid())
            campo = QStringLiteral("Data da liquidação");
        else if (!valor)
            campo = QStringLiteral("Valor da liquidação");
        if (!campo.isEmpty()) {
            if (erro)
                *erro = erroDeLinha(r.linha, campo);
            return {};
        }
        r.numEmpenho = *emp;
        r.numLiquidacao = *liq;
        r.valor = *valor;
        lidas.append(r);
    }
    return lidas;
}

QList<LinhaCtb> linhasCtb(const QStringList& linhas, QStringList* erros) {
    QList<LinhaCtb> lidas;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas.at(i);
        if (!l.startsWith(QLatin1String("11")))
            continue;
        LinhaCtb r;
        r.linha = i + 1;
        r.orgao = l.mid(2, 2);
        r.unidade = l.mid(4, 2);
        r.banco = l.mid(6, 3);
        r.agencia = l.mid(9, 4);
        r.conta = l.mid(13, 12);
        r.digVerif = l.mid(25, 1);
        r.tipoConta = l.mid(26, 2);
        r.fonte = l.mid(28, 6);
        const std::optional<Decimal> saldo = valorTribunal(l.mid(73, 17));
        if (!saldo) {
            if (erros)
                erros->append(erroDeLinha(r.linha, QStringLiteral("Saldo")));
            continue;
        }
        r.saldoFinal = *saldo;
        lidas.append(r);
    }
    return lidas;
}

std::optional<QString> semZeros(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QString();
    const std::optional<qint64> n = inteiro(t);
    if (!n || *n < 0)
        return std::nullopt;
    return *n == 0 ? QString() : QString::number(*n);
}

}  // namespace karvo::config::anterior
