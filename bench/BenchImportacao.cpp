// Times the import of last December's bank and cash account file (CTB1213.TXT) into the balances by
// source of funds, and prints the process's peak memory. The file is written for the open accounts
// of entity 1 of the base given (one made by karvo-bench-municipio, or a copy of the demo): N record
// 11 lines, each account with its sources in turn, then the closing record.
//   karvo-bench-importacao <base.fdb> [--linhas N] [--inteiro]
// N is 800,000 by default, the size of the file that froze the window. --inteiro reads the file
// whole into memory first and parses every line into a list, as the import did before it read a line
// at a time, and prints that reading's time and peak memory alone (run it apart: the peak memory of
// a process only grows). The import writes into the base given: use a copy.
#include "Medida.h"
#include "config/accounts/ExercicioAnterior.h"
#include "config/accounts/UCadFonteConta.h"
#include "generator/analysis/AnaliseSql.h"
#include "generator/treasury/SaldosCtb.h"
#include "platform/core/Memoria.h"
#include "platform/db/Database.h"

#include <sys/resource.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>

using namespace karvo;

namespace {

// The court identities of entity 1's open accounts, as the bank and cash account file writes them;
// only those of one account each (the cash and the other fixed identities are shared, and their lines
// would only be told as not imported).
QList<generator::ctb::ContaCtb> contasAbertas(db::Connection& conexao, const QString& contaTce) {
    db::Transaction tx(conexao, db::Transaction::Mode::ReadOnly);
    const generator::analise::Linhas rows(
        tx, QStringLiteral(
                "SELECT CONTA, CLASSPI, BANCO, AGENCIA, AGENCIA_XML, CONTA_XML, DV_CONTA_XML FROM DESCON "
                "WHERE EMPRESA = 1 AND DATA_ENCERRA IS NULL ORDER BY CONTA"));
    tx.commit();
    QList<generator::ctb::ContaCtb> todas;
    for (int i = 0; i < rows.count(); ++i) {
        const auto v = [&](const char* c) { return rows.value(i, QString::fromLatin1(c)).toString(); };
        todas.append(generator::ctb::identidadeCtb({v("CLASSPI"), v("BANCO"), v("AGENCIA"), v("AGENCIA_XML"),
                                                    v("CONTA"), v("CONTA_XML"), v("DV_CONTA_XML")},
                                                   contaTce));
    }
    QHash<QString, int> vezes;
    for (const generator::ctb::ContaCtb& c : todas)
        ++vezes[c.banco + u'|' + c.agencia + u'|' + c.conta + u'|' + c.digVerif];
    QList<generator::ctb::ContaCtb> contas;
    for (const generator::ctb::ContaCtb& c : todas)
        if (vezes.value(c.banco + u'|' + c.agencia + u'|' + c.conta + u'|' + c.digVerif) == 1)
            contas.append(c);
    return contas;
}

// Record 11 lines of 96 characters: organ, unit, bank, agency, account, check digit, type, source,
// three amounts of 13, the final balance of 17 and the sequence.
bool escreveArquivo(const QString& caminho, const QList<generator::ctb::ContaCtb>& contas, qint64 linhas) {
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray valores =
        "0000000000,00"
        "0000000000,00"
        "0000000000,00";
    for (qint64 i = 0; i < linhas; ++i) {
        const generator::ctb::ContaCtb& c = contas.at(static_cast<qsizetype>(i % contas.size()));
        const qint64 fonte = 100000 + (i / contas.size()) % 8;
        const QByteArray saldo = QByteArray::number(i % 100000 + 1).rightJustified(14, '0') + ",00";
        QByteArray linha =
            "110101" + c.banco.toLatin1().rightJustified(3, '0') +
            c.agencia.toLatin1().rightJustified(4, '0') + c.conta.toLatin1().rightJustified(12, '0') +
            c.digVerif.toLatin1().leftJustified(1, ' ') + c.tipoConta.toLatin1().rightJustified(2, '0') +
            QByteArray::number(fonte) + valores + saldo +
            QByteArray::number((i + 1) % 1000000).rightJustified(6, '0') + "\r\n";
        if (f.write(linha) != linha.size())
            return false;
    }
    const QByteArray fechamento = "99" + QByteArray(88, ' ') + "000000\r\n";
    return f.write(fechamento) == fechamento.size();
}

}  // namespace

int main(int argc, char** argv) {
    // As the program does, so that the peak measured is the program's.
    devolveBlocosGrandesAoSistema();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    QString base;
    qint64 linhas = 800000;
    bool inteiro = false;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == u"--linhas" && !args.isEmpty())
            linhas = args.takeFirst().toLongLong();
        else if (arg == u"--inteiro")
            inteiro = true;
        else if (base.isEmpty())
            base = arg;
        else {
            err << "Argumento desconhecido: " << arg << "\n";
            return 2;
        }
    }
    if (base.isEmpty() || linhas <= 0) {
        err << "Uso: karvo-bench-importacao <base.fdb> [--linhas N] [--inteiro]\n";
        return 2;
    }
    try {
        db::ConnectParams params;
        params.database = QDir().absoluteFilePath(base);
        auto conexao = db::Connection::attach(params);
        QString contaTce;
        {
            db::Transaction tx(*conexao, db::Transaction::Mode::ReadOnly);
            contaTce = tx.scalar(QStringLiteral("SELECT FIRST 1 CONTATCE FROM CADCLI")).toString().trimmed();
            tx.commit();
        }
        const QList<generator::ctb::ContaCtb> contas = contasAbertas(*conexao, contaTce);
        if (contas.isEmpty()) {
            err << "A entidade 1 da base não tem contas abertas.\n";
            return 1;
        }
        QTemporaryDir pasta;
        const QString caminho = pasta.filePath(QStringLiteral("CTB1213.TXT"));
        if (!escreveArquivo(caminho, contas, linhas)) {
            err << "Não foi possível escrever " << caminho << "\n";
            return 1;
        }
        out() << "arquivo: " << linhas << " linhas, " << QFileInfo(caminho).size() / (1024.0 * 1024.0)
              << " MB, " << contas.size() << " contas" << Qt::endl;
        out() << "memória antes da leitura: " << picoMemoriaMb() << " MB" << Qt::endl;

        QElapsedTimer relogio;
        relogio.start();
        if (inteiro) {
            const std::optional<config::anterior::Arquivo> lido =
                config::anterior::leArquivo(pasta.path(), QStringLiteral("CTB1213.TXT"));
            QStringList erros;
            const QList<config::anterior::LinhaCtb> lidas =
                config::anterior::linhasCtb(lido ? lido->linhas : QStringList(), &erros);
            out() << "leitura inteira: " << lidas.size() << " registros 11 em " << relogio.elapsed() / 1000.0
                  << " s; pico de memória " << picoMemoriaMb() << " MB" << Qt::endl;
            return 0;
        }
        config::anterior::LeitorLinhas arquivo(pasta.path(), QStringLiteral("CTB1213.TXT"));
        qint64 avisos = 0;
        const config::PlanoSaldos plano =
            config::planejaSaldos(*conexao, 1, QStringLiteral("01"), QStringLiteral("01"), contaTce, arquivo,
                                  [&](qint64, qint64) { ++avisos; });
        const double leitura = relogio.elapsed() / 1000.0;
        out() << "leitura e plano: " << leitura << " s; " << plano.linhas.size() << " saldos, "
              << plano.tipos.size() << " tipos, " << plano.mensagens.size() << " mensagens, "
              << plano.errosSaldo.size() << " saldos ilegíveis; progresso avisado " << avisos << " vezes; "
              << "pico de memória " << picoMemoriaMb() << " MB" << Qt::endl;
        relogio.restart();
        config::gravaSaldos(*conexao, plano.linhas, {});
        out() << "gravação: " << relogio.elapsed() / 1000.0 << " s; pico de memória " << picoMemoriaMb()
              << " MB" << Qt::endl;
        conexao->detach();
    } catch (const db::Error& e) {
        err << e.text() << "\n";
        return 1;
    }
    return 0;
}
