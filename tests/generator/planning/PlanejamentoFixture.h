#pragma once

// What the tests of the planning files PRO, AMP, REC and DSP share: a fresh database with
// tests/fixtures/planning/municipio.sql, the court tables of tests/fixtures/planning/tabelas, a
// planning run through the driver with only the chosen files ticked and the program's registries,
// and the lines and findings of a file.
#include "../QtPrinters.h"
#include "../RecordingObserver.h"
#include "../checks/ChecksFixture.h"
#include "TestDatabase.h"
#include "generator/engine/Driver.h"
#include "generator/engine/FileLists.h"
#include "generator/registries/Registros.h"
#include "platform/core/Cp1252.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <memory>

namespace karvo::generator::test {

// A text blank-padded to `width` (the expected content of an S field; never cut, so a text
// written too long shows in the comparison).
inline QString txt(const char* text, int width) {
    return QString::fromUtf8(text).leftJustified(width, u' ');
}
inline QString brancos(int width) {
    return QString(width, u' ');
}

inline QByteArray lerArquivo(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PlanejamentoTest : public ::testing::Test {
  protected:
    void SetUp() override { novaBase(); }

    // A fresh database with the fixture (tests that change the data start from it again).
    void novaBase() {
        driver.reset();
        db.reset();
        db = std::make_unique<karvo::test::TestDatabase>();
        db->runFixture(QStringLiteral("planning/municipio.sql"));
    }

    // The demo municipality (db/demo) with its court tables in place of the fixture's.
    void baseDemo() {
        driver.reset();
        db.reset();
        db = std::make_unique<karvo::test::TestDatabase>(QStringList{QStringLiteral("db/demo")});
        QDir tabelas(pastas.tabelas());
        for (const QString& name : tabelas.entryList(QDir::Files))
            tabelas.remove(name);
        copiaPasta(QStringLiteral("db/demo/MELDRA"), pastas.tabelas());
    }

    // A planning run with only the files of `codes` ticked (no archive, so the files stay).
    RunOutcome::Status gerar(const QStringList& codes) {
        RunHooks hooks;
        hooks.registries = std::make_unique<Registros>();
        driver = std::make_unique<Driver>(ambiente(db->connection(), pastas), observer, std::move(hooks));
        RunRequest r;
        r.kind = RunKind::Planning;
        r.kindText = QStringLiteral("SUBANEXO I - PPA - LDO - LOA");
        r.outputFolder = pastas.saida() + u'/';
        r.files = fileList(RunKind::Planning, true);
        for (FileItem& item : r.files)
            item.ticked = codes.contains(item.text.left(3));
        r.options.zipar = false;
        r.kindIndex = 0;
        return driver->BtnConfirmaClick(r).status;
    }

    QString caminho(const QString& code) const {
        return pastas.saida() + QStringLiteral("/PPA_LDO_LOA/") + code + QStringLiteral("2014.TXT");
    }

    // The lines of <code>2014.TXT without their CR LF. Every line must end with CR LF and have
    // `largura` bytes (one Windows-1252 byte per character).
    QStringList linhas(const QString& code, int largura) const {
        QFile f(caminho(code));
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "sem o arquivo " << code.toStdString();
            return {};
        }
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n")) << code.toStdString();
        QList<QByteArray> raw = bytes.split('\n');
        raw.removeLast();
        QStringList result;
        for (int i = 0; i < raw.size(); ++i) {
            QByteArray line = raw[i];
            EXPECT_TRUE(line.endsWith('\r')) << code.toStdString() << " linha " << i + 1;
            line.chop(1);
            EXPECT_EQ(line.size(), largura) << code.toStdString() << " linha " << i + 1;
            result << cp1252::decode(line);
        }
        return result;
    }

    // The findings of <code>2014.TXT as "STATUS|campo|descrição|como resolver|linha".
    QStringList achados(const QString& code) const {
        QStringList result;
        for (const LogRow& r : driver->log().rows()) {
            if (r.tipoArquivo == code + QStringLiteral("2014.TXT"))
                result << QStringList{r.status, r.arquivo, r.descricao, r.resolver,
                                      QString::number(r.registro)}
                              .join(u'|');
        }
        return result;
    }

    QString mensagens() const { return observer.messageTexts().join(u'|'); }

    std::unique_ptr<karvo::test::TestDatabase> db;
    Pastas pastas{QStringLiteral("tests/fixtures/planning/tabelas"),
                  QStringLiteral("tests/fixtures/checks/dados")};
    RecordingObserver observer;
    std::unique_ptr<Driver> driver;
};

}  // namespace karvo::generator::test
