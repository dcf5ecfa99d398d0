// Block 3 of the pre-generation adjustments: document numbers of liquidations from the entity's
// yearly counters (TCE_CONTROLE), kept as 64-bit numbers: a counter created from 2022 on starts
// above the 32-bit range.
#include "generator/adjustments/AjustesPreGeracao.h"
#include "generator/analysis/AnaliseSql.h"
#include "generator/analysis/AnaliseVerificacoes.h"
#include "generator/engine/CourtFile.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

#include <array>

namespace karvo::generator::ajustes {

namespace {

using analise::FaixaDeDatas;
using analise::faixaDeDatas;
using analise::Linhas;
using analise::texto;

// The court's kind of fiscal document (`TipoDocFiscal`) of a liquidation's document name: invoices
// ('1') carry their own number, '4' numbers from RECIBO, '5' from FOLHA, '2' from CUPOM.
const QString kTipoDocFiscal = QStringLiteral(
    "CASE A.DOC WHEN 'FOLHA DE PAGAMEN' THEN '5' WHEN 'CONTRATO' THEN '4' WHEN 'DIÁRIA' THEN '4' "
    "WHEN 'NOTA FISCAL' THEN '1' WHEN 'RECIBO' THEN '4' WHEN 'BILHETE PASSAGEM' THEN '2' "
    "WHEN 'OUTROS' THEN '4' ELSE NULL END");

// One yearly counter per TIPO_CONTROLE: valor starts as read (or from inicioControle), grows by
// one for each liquidation it numbers, and is written back after the month is numbered.
struct Controle {
    const char* tipo;     // TIPO_CONTROLE
    const char* tipoDoc;  // the TipoDocFiscal it numbers
    qint64 valor = 0;     // the last number given
    int mesInicio = 0;    // the month from which it numbers
};

qint64 valorControle(const QVariant& value, const char* tipo, int exercicio) {
    bool ok = false;
    const qint64 number = texto(value).trimmed().toLongLong(&ok);
    // A counter that is not a number throws, so numeraDocumentos never reaches its commit.
    if (!ok)
        throw RunError(
            QStringLiteral("O controle de documentos %1 de %2 (TCE_CONTROLE) não é um número: \"%3\".")
                .arg(QString::fromLatin1(tipo))
                .arg(exercicio)
                .arg(texto(value)));
    return number;
}

void leControles(db::Transaction& tx, std::array<Controle, 3>& controles, int entidade, int exercicio,
                 int mes) {
    for (Controle& c : controles) {
        const QString tipo = QString::fromLatin1(c.tipo);
        const Linhas row(
            tx,
            QStringLiteral("SELECT COALESCE(CONTROLE,'0') AS CONTROLE, MES_INICIO FROM TCE_CONTROLE  "
                           "WHERE UF = 'MS'    AND EMPRESA = ?   AND ANO = ?   AND TIPO_CONTROLE = ? "),
            {entidade, exercicio, tipo});
        // COALESCE makes a null CONTROLE read as '0'.
        if (!row.isEmpty()) {
            c.valor = valorControle(row.value(0, QStringLiteral("CONTROLE")), c.tipo, exercicio);
            c.mesInicio = row.value(0, QStringLiteral("MES_INICIO")).toInt();
        } else {
            // A counter missing for the year is created with CONTROLE '0' and the current month as
            // MES_INICIO, but in memory it starts at inicioControle; numeraMes writes that start
            // back only when the month has liquidations to number.
            tx.execute(
                QStringLiteral("INSERT INTO TCE_CONTROLE (UF,EMPRESA,ANO,TIPO_CONTROLE,CONTROLE,MES_INICIO) "
                               "VALUES ( 'MS',?,?,?,'0',?)"),
                {entidade, exercicio, tipo, mes});
            c.valor = inicioControle(exercicio);
            c.mesInicio = mes;
        }
    }
}

// The month's liquidations without a number, each from its counter.
void numeraMes(db::Transaction& tx, std::array<Controle, 3>& controles, int entidade, int exercicio,
               int mes) {
    // The month also as a range of dates, beside its month and year tests.
    const FaixaDeDatas faixa = analise::faixaDoMes({entidade, mes, exercicio}, QStringLiteral("A.DATAE"));
    const Linhas liquidacoes(
        tx,
        QStringLiteral("SELECT A.PKEMP,A.NUMSUB,%1 AS TipoDocFiscal "
                       "FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP  "
                       "INNER JOIN DESDIS C ON C.FICHA = B.FICHA  WHERE C.EMPRESA = ?"
                       "   AND EXTRACT(MONTH FROM A.DATAE) = ?"
                       "   AND EXTRACT(YEAR  FROM A.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI) %2"
                       "   AND A.NUMERODOC IS NULL "
                       "   AND (C.EXTRA = 'N' OR C.BALCO LIKE '3211%' ) "
                       "   AND A.VADEM > 0 "
                       " ORDER BY A.DATAE,A.PKEMP,TipoDocFiscal ")
            .arg(kTipoDocFiscal, faixa.condicao),
        QVariantList{entidade, mes} + faixa.datas);
    // With nothing to number, the counters are left as they are in the table, and a counter
    // created just now keeps '0'.
    if (liquidacoes.isEmpty())
        return;
    db::Statement numera(
        tx.connection(),
        QStringLiteral("UPDATE VIEWLIQ     SET NUMERODOC = ? WHERE PKEMP  = ?   AND NUMSUB = ?"));
    for (int i = 0; i < liquidacoes.count(); ++i) {
        const QString tipoDoc = texto(liquidacoes.value(i, QStringLiteral("TIPODOCFISCAL")));
        for (Controle& c : controles) {
            // The counters' tipoDoc values are all different, so at most one matches each row.
            // Invoices ('1') and names that map to NULL match none and stay without a number, as
            // do rows of a month before the counter's MES_INICIO.
            if (tipoDoc == QLatin1String(c.tipoDoc) && mes >= c.mesInicio) {
                ++c.valor;
                numera.execute(tx, {c.valor, liquidacoes.value(i, QStringLiteral("PKEMP")),
                                    liquidacoes.value(i, QStringLiteral("NUMSUB"))});
            }
        }
    }
    db::Statement guarda(tx.connection(),
                         QStringLiteral("UPDATE TCE_CONTROLE    SET CONTROLE = ? WHERE UF = 'MS' "
                                        "   AND EMPRESA = ?   AND ANO = ?   AND TIPO_CONTROLE = ? "));
    // Every counter is written back, including those this month did not move.
    for (const Controle& c : controles)
        guarda.execute(tx, {QString::number(c.valor), entidade, exercicio, QString::fromLatin1(c.tipo)});
}

// In the month numbering starts, the liquidations of the earlier months get numbers from their keys.
void numeraAnteriores(db::Transaction& tx, int entidade, int exercicio, int mes) {
    // The earliest start month among the entity's counters for the year.
    const QVariant inicio = tx.scalar(QStringLiteral("SELECT FIRST 1 MES_INICIO FROM TCE_CONTROLE  "
                                                     "WHERE UF = 'MS'    AND EMPRESA = ?   AND ANO = ? "
                                                     "   AND MES_INICIO IS NOT NULL "
                                                     " ORDER BY MES_INICIO "),
                                      {entidade, exercicio});
    // Earlier months are numbered only in the start month itself. With start 4 and mes 4, the
    // range runs from January 1 to March 31, the day before April 1.
    if (inicio.isNull() || inicio.toInt() == 0 || inicio.toInt() != mes)
        return;
    const FaixaDeDatas faixa = faixaDeDatas(QStringLiteral("A.DATAE"), QDate(exercicio, 1, 1),
                                            QDate(exercicio, inicio.toInt(), 1).addDays(-1));
    const Linhas liquidacoes(
        tx,
        QStringLiteral("SELECT A.PKEMP,A.NUMSUB,Coalesce(N.NOTA,0) AS nroDocFiscal,%1 AS TipoDocFiscal "
                       "FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP  "
                       "INNER JOIN DESDIS C ON C.FICHA = B.FICHA  "
                       "LEFT JOIN NOTA   N ON N.PKEMP = B.PKEMP AND N.NUMSUB = A.NUMSUB "
                       " WHERE C.EMPRESA = ?"
                       "   AND EXTRACT(MONTH FROM A.DATAE) < ?"
                       "   AND EXTRACT(YEAR  FROM A.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI) %2"
                       "   AND A.NUMERODOC IS NULL "
                       "   AND C.EXTRA = 'N' "
                       "   AND A.VADEM > 0 "
                       " ORDER BY A.DATAE,A.PKEMP,A.NUMSUB ")
            .arg(kTipoDocFiscal, faixa.condicao),
        QVariantList{entidade, inicio.toInt()} + faixa.datas);
    db::Statement numera(
        tx.connection(),
        QStringLiteral("UPDATE VIEWLIQ     SET NUMERODOC = ? WHERE PKEMP  = ?   AND NUMSUB = ?"));
    for (int i = 0; i < liquidacoes.count(); ++i) {
        // Invoices keep their own number and are skipped here.
        if (texto(liquidacoes.value(i, QStringLiteral("TIPODOCFISCAL"))) == QLatin1String("1"))
            continue;
        const QVariant pkemp = liquidacoes.value(i, QStringLiteral("PKEMP"));
        const QVariant numsub = liquidacoes.value(i, QStringLiteral("NUMSUB"));
        // A missing note reads as 0 through Coalesce, so the number is then built from the keys
        // alone.
        const QString numero =
            numeroDocAnterior(pkemp, numsub, texto(liquidacoes.value(i, QStringLiteral("NRODOCFISCAL"))));
        numera.execute(tx, {numero.toLongLong(), pkemp, numsub});
    }
}

}  // namespace

qint64 inicioControle(int exercicio) {
    // The year's last two digits times 100,000,000: 2025 gives 2,500,000,000, so the first number
    // given is 2,500,000,001.
    return static_cast<qint64>(exercicio % 100) * 100000000LL;
}

QString numeroDocAnterior(const QVariant& pkemp, const QVariant& numsub, const QString& nota) {
    // The note's digits are cut to their last 10, and read as a number so that leading zeros drop.
    // An empty note reads as 0.
    const qint64 numeroNota = funcoes::Right(funcoes::OnlyDigit(nota), 10).toLongLong();
    // The keys' text and the note number are joined, and the rightmost 10 characters are kept:
    // pkemp 12, numsub 3 and note "00045" give "12345".
    return funcoes::Right(texto(pkemp) + texto(numsub) + QString::number(numeroNota), 10);
}

void numeraDocumentos(db::Connection& connection, int entidade, int exercicio, int mes) {
    // RECIBO numbers kind '4', FOLHA '5' and CUPOM '2'.
    std::array<Controle, 3> controles{{{"RECIBO", "4"}, {"FOLHA", "5"}, {"CUPOM", "2"}}};
    // The counters are read or created first, then the month is numbered, then the earlier months
    // are numbered from their keys, all in one transaction that is committed only when every step
    // returns.
    db::Transaction tx(connection);
    leControles(tx, controles, entidade, exercicio, mes);
    numeraMes(tx, controles, entidade, exercicio, mes);
    numeraAnteriores(tx, entidade, exercicio, mes);
    tx.commit();
}

}  // namespace karvo::generator::ajustes
