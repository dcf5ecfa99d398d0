#pragma once

// What the tests of the checks run through the driver share: the request of a monthly or planning
// run and a fresh municipality per test.
#include "ChecksFixture.h"
#include "generator/checks/VerificacoesPreGeracao.h"
#include "generator/engine/Driver.h"

#include <gtest/gtest.h>

namespace karvo::generator::test {

inline const QString kInvalidas = QStringLiteral("Existem Configurações Inválidas!");

inline QByteArray conteudo(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void grava(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A monthly run of March (or of `mes`), or a planning run with no month selected.
inline RunRequest pedido(const Pastas& pastas, RunKind kind, int entidade = 1,
                         std::optional<int> mes = std::nullopt) {
    if (!mes && kind == RunKind::Monthly)
        mes = 3;
    RunRequest r;
    r.kind = kind;
    r.outputFolder = pastas.saida() + u'/';
    r.files = fileList(kind, true);
    for (FileItem& item : r.files)
        item.ticked = item.text.startsWith(QStringLiteral("IDE"));  // one file is enough here
    if (kind == RunKind::Monthly) {
        r.kindText = QStringLiteral("SUBANEXO II - BALANCETES");
        r.mes = mes;
        r.entidade = entidade;
        r.entityText = QStringLiteral("%1 - ENTIDADE").arg(entidade, 4, 10, QLatin1Char('0'));
        r.orgao = QStringLiteral("02");
        r.unidade = QStringLiteral("05");
        r.kindIndex = 1;
    } else {
        r.kindText = QStringLiteral("SUBANEXO I - PPA - LDO - LOA");
        r.mes = mes;  // a planning run may still show the saved entity's first month
        r.kindIndex = 0;
    }
    return r;
}

// A fresh municipality per test: each test breaks one thing.
class VerificacoesTest : public ::testing::Test {
  protected:
    void SetUp() override { db.runFixture(QStringLiteral("checks/municipio.sql")); }

    RunOutcome::Status executa(const RunRequest& r) {
        RunHooks hooks;
        hooks.checks = std::make_unique<VerificacoesPreGeracao>();
        driver = std::make_unique<Driver>(ambiente(db.connection(), pastas), observer, std::move(hooks));
        return driver->BtnConfirmaClick(r).status;
    }
    // The checks' findings: "STATUS|TIPOARQUIVO|ARQUIVO|DESCRICAO|RESOLVER".
    QStringList achados() const {
        QStringList lines;
        for (const LogRow& row : driver->log().rows()) {
            if (row.tipoArquivo == u"FonteDeRecurso" || row.tipoArquivo == u"CTB")
                lines << QStringList{row.status, row.tipoArquivo, row.arquivo, row.descricao, row.resolver}
                             .join(u'|');
        }
        return lines;
    }
    QString ultimaMensagem() const {
        return observer.messages.isEmpty() ? QString() : observer.messages.last().text;
    }

    karvo::test::TestDatabase db;
    Pastas pastas;
    RecordingObserver observer;
    std::unique_ptr<Driver> driver;
};

}  // namespace karvo::generator::test
