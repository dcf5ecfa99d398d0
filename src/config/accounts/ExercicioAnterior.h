#pragma once

#include "platform/core/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the windows of the new exercise read from the court files generated for December of the
// previous one (LQD1213.TXT, CTB1213.TXT): the files are found in any letter case, read as
// Windows-1252, their closing record never examined, their amounts written with a decimal comma
// whatever the user's locale.
namespace karvo::config::anterior {

// A court file read a line at a time, so that memory stays the same however large the file is: the
// line breaks CR LF, LF or CR, the closing record (the last line) never given. A line is kept up to
// kLinhaMaxima characters (no record of the court's files is that long; the rest of a longer one is
// passed over), so that a file without line breaks does not fill the memory either.
class LeitorLinhas {
  public:
    static constexpr qsizetype kLinhaMaxima = 4096;

    // The file of that name in the folder, in any letter case; aberto() says whether it was found
    // and opened.
    LeitorLinhas(const QString& pasta, const QString& nome);
    LeitorLinhas(const LeitorLinhas&) = delete;
    LeitorLinhas& operator=(const LeitorLinhas&) = delete;

    bool aberto() const { return m_arquivo.isOpen(); }
    QString caminho() const { return m_arquivo.fileName(); }
    // The next line, decoded from Windows-1252, without its line break; false after the last one.
    bool proxima(QString& linha);
    // The 1-based number of the line proxima() gave last.
    int numero() const { return m_numero; }
    // Bytes read from the file so far, and its size: the progress of the reading.
    qint64 lidos() const { return m_lidos; }
    qint64 tamanho() const { return m_tamanho; }

  private:
    // The next line's bytes as they stand in the file; false at its end.
    bool linhaCrua(QByteArray& linha);
    // A block of the file read when the last one is used up; false at the file's end.
    bool enche();

    QFile m_arquivo;
    QByteArray m_bloco;
    qsizetype m_posicao = 0;
    qint64 m_lidos = 0;
    qint64 m_tamanho = 0;
    int m_numero = 0;
    // One line ahead: a line is given only once another follows it (the last one is the closing
    // record).
    QByteArray m_seguinte;
    bool m_temSeguinte = false;
};

// A court file as lines, the closing record (the last line) left out. Nothing when the folder has
// no file of that name in any letter case. The whole file in memory: for the files of a few lines.
struct Arquivo {
    QString caminho;  // as found in the folder
    QStringList linhas;
};
std::optional<Arquivo> leArquivo(const QString& pasta, const QString& nome);

// An amount of the court's fixed-width format: optional sign, digits, a decimal comma and two
// digits ("-0000000000150,00"); nothing when it is not one.
std::optional<Decimal> valorTribunal(const QString& texto);

// A date written DDMMYYYY; invalid when it is not one.
QDate dataTribunal(const QString& texto);

// Record 11 of the liquidation file (LQD), the fields the carried-over liquidations take.
struct LinhaLqd {
    int linha = 0;  // 1-based, for the messages
    QString unidade;
    qint64 numEmpenho = 0;
    QDate dataEmpenho;
    qint64 numLiquidacao = 0;
    QDate dataLiquidacao;
    Decimal valor;
};
// The record 11 lines; a line that cannot be read gives its number and what is wrong in `erro`
// and no rows.
QList<LinhaLqd> linhasLqd(const QStringList& linhas, QString* erro);

// Record 11 of the bank and cash account file (CTB): the account as the court file writes it
// (agency of four digits, no agency check digit; the account type's last digit at position 28).
struct LinhaCtb {
    int linha = 0;
    QString orgao, unidade;
    QString banco;      // 3 digits
    QString agencia;    // 4 digits
    QString conta;      // 12 digits
    QString digVerif;   // 1 character
    QString tipoConta;  // 2 characters (positions 27-28)
    QString fonte;      // 6 digits
    Decimal saldoFinal;
};
// One line of the file (its 1-based number for the messages): a record 11, or nothing for a line of
// another record and for a record 11 whose balance cannot be read, which is then named in `erro`.
std::optional<LinhaCtb> linhaCtb(const QString& linha, int numero, QString* erro);
// Every record 11; a line whose balance cannot be read is left out and named in `erros`.
QList<LinhaCtb> linhasCtb(const QStringList& linhas, QStringList* erros);

// A number of the file written back without leading zeros ("0" and blanks become empty); nothing
// when it is not a number.
std::optional<QString> semZeros(const QString& texto);

}  // namespace karvo::config::anterior
