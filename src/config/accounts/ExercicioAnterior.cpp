/*
 * Reads the previous year's court text files and parses their fixed-width records. LeitorLinhas
 * reads the file in 64 KiB blocks, splits lines at LF, CR or CR LF, and truncates each line at
 * kLinhaMaxima bytes. It holds one line back, so the file's last line (its closing record) is
 * never returned. proxima decodes each line from CP-1252, leArquivo gathers all of them, and
 * linhasLqd and linhasCtb turn them into records. Court values need a comma followed by exactly
 * two digits, and dates are ddMMyyyy.
 */
#include "config/accounts/ExercicioAnterior.h"

#include "platform/core/Cp1252.h"
#include "platform/dataset/FileNames.h"

#include <QFile>

namespace karvo::config::anterior {

namespace {

// The file is read in blocks of this size.
constexpr qsizetype kBlocoLeitura = 64 * 1024;

}  // namespace

// The file name is matched ignoring case; if it is not found or cannot be opened, the constructor
// returns with the file closed and no line read ahead.
LeitorLinhas::LeitorLinhas(const QString& pasta, const QString& nome) {
    const QString caminho = dataset::findFileNoCase(pasta, nome);
    if (caminho.isEmpty())
        return;
    m_arquivo.setFileName(caminho);
    if (!m_arquivo.open(QIODevice::ReadOnly))
        return;
    m_tamanho = m_arquivo.size();
    // Reads the first line ahead, so proxima can tell whether a line is the last one.
    m_temSeguinte = linhaCrua(m_seguinte);
}

// Reads a new block only once the current one is used up; an empty read means end of file or a
// read error.
bool LeitorLinhas::enche() {
    if (m_posicao < m_bloco.size())
        return true;
    m_bloco = m_arquivo.read(kBlocoLeitura);
    m_posicao = 0;
    return !m_bloco.isEmpty();
}

bool LeitorLinhas::linhaCrua(QByteArray& linha) {
    linha.clear();
    if (!enche())
        return false;  // a final line break leaves nothing that is a line
    for (;;) {
        const char* inicio = m_bloco.constData() + m_posicao;
        const char* fim = m_bloco.constData() + m_bloco.size();
        const char* p = inicio;
        while (p < fim && *p != '\n' && *p != '\r')
            ++p;
        const qsizetype n = p - inicio;
        // Bytes past kLinhaMaxima are dropped, but they are still counted in m_posicao and
        // m_lidos, so reading continues at the next line.
        if (linha.size() < kLinhaMaxima)
            linha.append(inicio, qMin(n, kLinhaMaxima - linha.size()));
        m_posicao += n;
        m_lidos += n;
        // The line reaches the end of the block: load the next block and keep appending to the
        // same line.
        if (p == fim) {
            if (!enche())
                return true;  // the last line, without a break
            continue;
        }
        const char quebra = *p;
        ++m_posicao;
        ++m_lidos;
        // CR LF is one break, even with the LF in the next block.
        if (quebra == '\r' && enche() && m_bloco.at(m_posicao) == '\n') {
            ++m_posicao;
            ++m_lidos;
        }
        return true;
    }
}

// Returns the line held back only when another line follows it: a file of three lines yields two.
bool LeitorLinhas::proxima(QString& linha) {
    if (!m_temSeguinte)
        return false;
    QByteArray depois;
    if (!linhaCrua(depois))
        return false;  // m_seguinte is the closing record
    cp1252::decodeInto(m_seguinte, linha);
    m_seguinte.swap(depois);
    ++m_numero;
    return true;
}

// Returns nullopt only when the file cannot be found or opened; an empty file gives an empty list.
std::optional<Arquivo> leArquivo(const QString& pasta, const QString& nome) {
    LeitorLinhas leitor(pasta, nome);
    if (!leitor.aberto())
        return std::nullopt;
    Arquivo arquivo{leitor.caminho(), {}};
    QString linha;
    while (leitor.proxima(linha))
        arquivo.linhas.append(linha);
    return arquivo;
}

// The first comma must be followed by exactly two characters: " 12,50 " passes (comma at index 2,
// size 5), while "12,5" and "1250" fail.
std::optional<Decimal> valorTribunal(const QString& texto) {
    const QString t = texto.trimmed();
    const qsizetype virgula = t.indexOf(u',');
    if (virgula < 0 || t.size() - virgula != 3)
        return std::nullopt;
    return Decimal::parse(t, u',');
}

QDate dataTribunal(const QString& texto) {
    // Bad text, such as "31022014", gives an invalid QDate rather than an error.
    return QDate::fromString(texto, QStringLiteral("ddMMyyyy"));
}

namespace {

// Trims first; fails unless the whole text is an integer, so empty text fails too.
std::optional<qint64> inteiro(const QString& texto) {
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QString erroDeLinha(int linha, const QString& campo) {
    return QStringLiteral("Linha %1 do arquivo: %2 inválido.").arg(linha).arg(campo);
}

}  // namespace

// Reads only lines that start with "11". The first bad field stops everything: the result is empty
// and the error names that line and field, checked in order from the commitment number to the
// value.
QList<LinhaLqd> linhasLqd(const QStringList& linhas, QString* erro) {
    QList<LinhaLqd> lidas;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas.at(i);
        if (!l.startsWith(QLatin1String("11")))
            continue;
        LinhaLqd r;
        r.linha = i + 1;
        // Offsets count from 0; a short line yields short or empty fields, which then fail to
        // parse and report an error.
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

// A line that does not start with "11" returns nullopt and leaves erro untouched, so callers can
// tell a skipped line from a bad one.
std::optional<LinhaCtb> linhaCtb(const QString& l, int numero, QString* erro) {
    if (!l.startsWith(QLatin1String("11")))
        return std::nullopt;
    LinhaCtb r;
    r.linha = numero;
    // The text fields keep their padding; only the balance is checked.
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
        if (erro)
            *erro = erroDeLinha(r.linha, QStringLiteral("Saldo"));
        return std::nullopt;
    }
    r.saldoFinal = *saldo;
    return r;
}

// Unlike linhasLqd, a bad line is skipped and its message collected while the other lines are
// still read.
QList<LinhaCtb> linhasCtb(const QStringList& linhas, QStringList* erros) {
    QList<LinhaCtb> lidas;
    for (int i = 0; i < linhas.size(); ++i) {
        QString erro;
        if (std::optional<LinhaCtb> r = linhaCtb(linhas.at(i), i + 1, &erro))
            lidas.append(std::move(*r));
        else if (!erro.isEmpty() && erros)
            erros->append(erro);
    }
    return lidas;
}

// Empty text gives an empty string; text that is not an integer, or is negative, gives nullopt;
// zero gives an empty string; anything else loses its leading zeros, for example "  0042" becomes
// "42".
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
