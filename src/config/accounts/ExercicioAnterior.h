#pragma once

#include "platform/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the windows of the new exercise read from the court files generated for December of the
// previous one (LQD1213.TXT, CTB1213.TXT): the files are found in any letter case, read as
// Windows-1252, their closing record never examined, their amounts written with a decimal comma
// whatever the user's locale.
namespace karvo::config::anterior {

// A court file as lines, the closing record (the last line) left out. Nothing when the folder has
// no file of that name in any letter case.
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
// Every record 11; a line whose balance cannot be read is left out and named in `erros`.
QList<LinhaCtb> linhasCtb(const QStringList& linhas, QStringList* erros);

// A number of the file written back without leading zeros ("0" and blanks become empty); nothing
// when it is not a number.
std::optional<QString> semZeros(const QString& texto);

}  // namespace karvo::config::anterior
