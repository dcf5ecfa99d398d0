#pragma once

// The monthly analyses' tests: the fixture reports/base.sql with reports/analises.sql (March 2014),
// the chooser's context of a month, one entity or group, and the rows of a printed band.
#include "AnexoTestSupport.h"
#include "BalancetesTestSupport.h"

#include "reports/common/ContextoImpressao.h"

namespace karvo::reports::test {

// The printed lines holding the given elements: per line (page and height) their texts left to right,
// joined with " | " (empty texts left out).
inline QStringList linhasDe(const report::Document& doc, const QStringList& elementos) {
    QMap<std::pair<int, double>, QMap<double, QString>> linhas;
    for (const QString& linha : report::dumpText(doc).split(u'\n')) {
        const QStringList p = linha.split(u'\t');
        if (p.size() < 6 || !elementos.contains(p.at(2)) || p.mid(5).join(u'\t').isEmpty())
            continue;
        linhas[{p.at(0).toInt(), p.at(4).toDouble()}][p.at(3).toDouble()] = p.mid(5).join(u'\t');
    }
    QStringList out;
    for (auto it = linhas.cbegin(); it != linhas.cend(); ++it)
        out << it.value().values().join(QStringLiteral(" | "));
    return out;
}

// The element names "<prefixo><campo>" of a list of fields.
inline QStringList nomes(const QString& prefixo, const QStringList& campos, const QStringList& outros = {}) {
    QStringList out = outros;
    for (const QString& c : campos)
        out << prefixo + c;
    return out;
}

class AnalisesTest : public ReportsTest {
  protected:
    static void SetUpTestSuite() {
        database = new karvo::test::TestDatabase;
        database->runFixture(QStringLiteral("reports/base.sql"));
        database->runFixture(QStringLiteral("reports/analises.sql"));
    }

    static ContextoImpressao contexto(int mes) { return contextoDoMes(mes); }
    static ContextoImpressao entidade(int mes, int codigo) {
        return contextoDoMes(mes, kEntidade, QString::number(codigo));
    }
    static ContextoImpressao grupo(int mes) {
        ContextoImpressao c = contexto(mes);
        c.RgEntidade = kGrupo;
        c.EdtGrupo = QStringLiteral("1");
        c.CodEMPRESAS = QStringLiteral("(1,2) ");
        c.NomeGrupo = QStringLiteral("PODERES EXECUTIVO E LEGISLATIVO");
        return c;
    }
    static ContextoImpressao vinculo(int mes, const QString& grupoVinculo, const QString& codigo) {
        ContextoImpressao c = contexto(mes);
        c.EdVingrupo = grupoVinculo;
        c.EdVinCodigo = codigo;
        return c;
    }

    // Runs a window of the family as the chooser does (month in Tag, one print) and returns what
    // RBPrint previewed.
    template <class T>
    report::Document imprime(const ContextoImpressao& c, int mes) {
        servicos->VerificaAssinatura(c.CodEMP, [](const QString&, const QString&) { return false; });
        documentos.clear();
        T relatorio(*servicos, c, nullptr);
        relatorio.Tag = mes;
        relatorio.SpeedButton1Click();
        EXPECT_EQ(documentos.size(), 1u);
        return documentos.empty() ? report::Document() : documentos.front();
    }
};

}  // namespace karvo::reports::test
