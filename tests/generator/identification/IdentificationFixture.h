#pragma once

// One writer at a time on the municipality of tests/fixtures/identification (a fresh database per
// test), its run context set as the driver sets it: March 2014, entity 1, organ 01 (the city hall's
// in the organ-type file) and unit 05, apart so that a writer that swaps them is seen.
#include "../RunFixture.h"
#include "generator/engine/GenerationRun.h"
#include "generator/identification/IdentificationWriters.h"
#include "platform/core/Cp1252.h"

#include <gtest/gtest.h>

namespace karvo::generator::test {

// The lines of a court file (each ended by CR LF), decoded from Windows-1252.
inline QStringList courtLines(const QByteArray& bytes) {
    QStringList lines = cp1252::decode(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The closing record of a file of `width` characters whose closing line is line `seq`.
inline QString closingRecord(int width, int seq) {
    return QStringLiteral("99") + QString(width - 8, u' ') +
           QStringLiteral("%1").arg(seq, 6, 10, QLatin1Char('0'));
}

// A text field as the layouts define kind S: cut and padded with blanks.
inline QString s(const QString& text, int width) {
    return text.left(width).leftJustified(width, u' ');
}

class IdentificationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        db = std::make_unique<karvo::test::TestDatabase>();
        db->runFixture(QStringLiteral("identification/municipio.sql"));
        db->runFixture(QStringLiteral("identification/responsaveis.sql"));
        QFile::remove(folders.data() + QStringLiteral("/TIPO_ORGAO.XML"));
        QFile::copy(karvo::test::sourcePath(QStringLiteral("tests/fixtures/identification/TIPO_ORGAO.XML")),
                    folders.data() + QStringLiteral("/TIPO_ORGAO.XML"));
        env = environment(db->connection(), folders);
    }

    // The responsible persons as the fixture has them (after a case changed them).
    void restoreResponsaveis() {
        db->run(QStringLiteral("DELETE FROM RESPONSAVEIS; COMMIT;"));
        db->runFixture(QStringLiteral("identification/responsaveis.sql"));
    }

    std::unique_ptr<GenerationRun> makeRun(RunKind kind) {
        auto run = std::make_unique<GenerationRun>(env, observer, hooks, log);
        RunContext& ctx = run->context();
        ctx.kind = kind;
        ctx.codEntidade = 1;
        ctx.exerc = QStringLiteral("2014");
        ctx.codMunic = QStringLiteral("12");
        ctx.pathTXT = folders.output() + u'/';
        ctx.files = fileList(kind, true);
        if (kind == RunKind::Monthly) {
            ctx.mes = QStringLiteral("03");
            ctx.mesAno = QStringLiteral("0314");
            ctx.dataIni = QDate(2014, 3, 1);
            ctx.dataFim = QDate(2014, 3, 31);
            ctx.orgao = QStringLiteral("01");
            ctx.unidade = QStringLiteral("05");
            ctx.arqZIP = QStringLiteral("BALANCETE_03");
        } else {
            ctx.arqZIP = QStringLiteral("PPA_LDO_LOA");
        }
        run->startFileList(1);
        return run;
    }

    // The lines of a file of the output folder, each checked for its width.
    QStringList lines(const QString& name, int width) const {
        const QString path = folders.output() + u'/' + name;
        EXPECT_TRUE(QFile::exists(path)) << name.toStdString();
        const QStringList result = courtLines(readFile(path));
        for (int i = 0; i < result.size(); ++i)
            EXPECT_EQ(result[i].size(), width) << name.toStdString() << ", line " << i + 1;
        return result;
    }

    // The findings of the log as "field|description|what to do|line" (status and file apart).
    QStringList findings() const {
        QStringList out;
        for (const LogRow& r : log.rows())
            out << r.arquivo + u'|' + r.descricao + u'|' + r.resolver + u'|' + QString::number(r.registro);
        return out;
    }

    std::unique_ptr<karvo::test::TestDatabase> db;
    Folders folders;
    RunEnvironment env;
    RecordingObserver observer;
    RunHooks hooks;
    GenerationLog log;
};

}  // namespace karvo::generator::test
