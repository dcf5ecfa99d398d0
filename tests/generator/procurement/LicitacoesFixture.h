#pragma once

// The procurement files' tests: one database per test program from
// tests/fixtures/procurement/licitacoes.sql, a run of March 2014 with "Gerar Arquivos da Licitação"
// ticked and items numbered by group (each test starts from that state).
#include "../EscritorFixture.h"
#include "generator/procurement/ProcurementWriters.h"

namespace karvo::generator::test {

class LicitacaoTest : public EscritorTest {
  protected:
    static void SetUpTestSuite() { abreBase(QStringLiteral("procurement/licitacoes.sql")); }
    void SetUp() override {
        EscritorTest::SetUp();
        ctx().options.gerarLicitacao = true;
        agrupamento(QStringLiteral("'1'"));
    }
    // PARAMCOPRAS row 1 with AGRUPACAO set to an SQL literal ("'1'", "'2'", "NULL"), or no row
    // (empty).
    static void agrupamento(const QString& valor) {
        db->run(QStringLiteral("DELETE FROM PARAMCOPRAS; COMMIT;"));
        if (!valor.isEmpty())
            db->run(
                QStringLiteral("INSERT INTO PARAMCOPRAS (ID, AGRUPACAO) VALUES (1, %1); COMMIT;").arg(valor));
    }
    // The lines of a file written with the option unticked.
    QStringList semOpcao(void (*writer)(GenerationRun&), const QString& code) {
        ctx().options.gerarLicitacao = false;
        writer(run());
        return linhas(code);
    }
};

// The closing record of a file: "99", blanks and the line number.
inline QString fechamento(int brancosAte, int seq) {
    return QStringLiteral("99") + brancos(brancosAte) + QString::number(seq).rightJustified(6, u'0');
}

// The entity's address as the procurement files write it: street, district, city, state.
inline QString enderecoEntidade() {
    return texto(QStringLiteral("RUA DA MATRIZ, 10"), 50) + texto(QStringLiteral("CENTRO"), 20) +
           texto(QStringLiteral("PREFEITURA MUNICIPAL"), 20) + QStringLiteral("MS");
}

inline QString seq(int n) {
    return QString::number(n).rightJustified(6, u'0');
}

}  // namespace karvo::generator::test
