#pragma once

// Shared set-up of the report tests: one database per test program built from db/schema and the
// fixture reports/base.sql, a program folder per test whose INI points at it (exercise 2014), the
// data module, the report services, and the documents RBPrint would have previewed.

#include "../shell/ShellTestSupport.h"

#include "platform/report/Document.h"
#include "platform/ui/AguardeVista.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "reports/common/RBPrint.h"
#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRectF>
#include <QVector>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace karvo::reports::test {

struct Colocado {
    int pagina;  // 1-based
    QString texto;
    QRectF rect;
    QColor fundo;
};

// Every printed item of the element with that name, in page order (texts, boxes and lines).
inline QVector<Colocado> colocados(const report::Document& doc, const QString& elemento) {
    QVector<Colocado> out;
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const report::PageItem& item : doc.pages[p].items) {
            if (item.elementName == elemento)
                out.push_back({p + 1, item.text, item.rect, item.fill});
        }
    }
    return out;
}

inline QStringList textos(const report::Document& doc, const QString& elemento) {
    QStringList out;
    for (const Colocado& c : colocados(doc, elemento))
        out << c.texto;
    return out;
}

inline QString executa(const QString& programa, const QStringList& argumentos) {
    QProcess process;
    process.start(programa, argumentos);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

class ReportsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        database = new karvo::test::TestDatabase;
        database->runFixture(QStringLiteral("reports/base.sql"));
        database->runFixture(QStringLiteral("reports/mes_longo.sql"));
    }
    static void TearDownTestSuite() {
        delete database;
        database = nullptr;
    }
    void SetUp() override {
        folder.useDatabase(*database);
        dm = std::make_unique<shell::TDM>();
        dm->Conexao();
        servicos = std::make_unique<shell::ServicosRelatorio>(*dm);
        ui::MessageBox::clearNextAnswers();
        ui::FileDialog::clearNextAnswers();
        RBPrintSeam::setPreview([this](const report::Document& d, const report::PreviewOptions& o, QWidget*) {
            documentos.push_back(d);
            opcoes.push_back(o);
            aguardeNaVisualizacao.push_back(ui::TfrmAguardeVista::anyVisible());
        });
    }
    void TearDown() override {
        RBPrintSeam::reset();
        ui::MessageBox::clearNextAnswers();
        ui::FileDialog::clearNextAnswers();
        servicos.reset();
        dm.reset();
    }

    // The data folder of the exercise (CaminhoDB "D").
    QString pastaDados() const { return folder.path() + QStringLiteral("data/ARQ2014/"); }
    QString arquivoAssinatura() const { return pastaDados() + QStringLiteral("ASSINATURA_RELATORIO.XML"); }

    // Stores the signatures of an entity code as the signature window would.
    void gravaAssinatura(const QString& entidade, bool esq, bool cen, bool dir) {
        servicos->abrirAssinaturas();
        dataset::DataSet& s = servicos->CdsAssinatura();
        s.append();
        s.setValue(QStringLiteral("COD_EMPRESA"), entidade);
        const bool faz[] = {esq, cen, dir};
        for (int i = 0; i < 3; ++i) {
            const QString p = shell::posicoesAssinatura().at(i);
            s.setValue(QStringLiteral("FAZ_") + p, faz[i]);
            s.setValue(QStringLiteral("NOME_") + p, QStringLiteral("NOME ") + p);
            s.setValue(QStringLiteral("CARGO_") + p, QStringLiteral("CARGO ") + p);
            s.setValue(QStringLiteral("CPF_") + p, QStringLiteral("CPF ") + p);
            s.setValue(QStringLiteral("TIPO_") + p, 0);
        }
        s.post();
        servicos->salvarAssinaturas();
    }

    static karvo::test::TestDatabase* database;
    karvo::test::ProgramFolder folder;
    std::unique_ptr<shell::TDM> dm;
    std::unique_ptr<shell::ServicosRelatorio> servicos;
    std::vector<report::Document> documentos;
    std::vector<report::PreviewOptions> opcoes;
    // Whether a wait box was up when each preview showed.
    std::vector<bool> aguardeNaVisualizacao;
};

inline karvo::test::TestDatabase* ReportsTest::database = nullptr;

}  // namespace karvo::reports::test
