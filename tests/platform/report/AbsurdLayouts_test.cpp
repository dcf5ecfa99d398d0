// Layouts that would never finish printing: a stored layout with absurd geometry is refused when
// read (the report keeps its built-in layout), what is taller than a page still ends, and a run
// stops when the program is asked to end.

#include "ReportTestSupport.h"
#include "SampleReports.h"

#include "platform/core/Encerramento.h"
#include "platform/report/Errors.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Report.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

using namespace karvo::report;
using karvo::report::test::dec;
using karvo::report::test::groupedReport;
using karvo::report::test::sampleRows;

namespace {

// The layout's JSON with one change made by `muda` on the "report" object.
QByteArray mudado(const Report& report, const std::function<void(QJsonObject&)>& muda) {
    QJsonObject root = QJsonDocument::fromJson(saveLayout(report)).object();
    QJsonObject r = root.value(QStringLiteral("report")).toObject();
    muda(r);
    root.insert(QStringLiteral("report"), r);
    return QJsonDocument(root).toJson();
}

// Sets `key` of the first element of the detail band (or of its "font" object).
std::function<void(QJsonObject&)> noComponente(const QString& key, double value, bool font = false) {
    return [key, value, font](QJsonObject& r) {
        QJsonObject detail = r.value(QStringLiteral("detail")).toObject();
        QJsonArray elements = detail.value(QStringLiteral("elements")).toArray();
        QJsonObject e = elements.at(0).toObject();
        if (font) {
            QJsonObject f = e.value(QStringLiteral("font")).toObject();
            f.insert(key, value);
            e.insert(QStringLiteral("font"), f);
        } else {
            e.insert(key, value);
        }
        elements.replace(0, e);
        detail.insert(QStringLiteral("elements"), elements);
        r.insert(QStringLiteral("detail"), detail);
    };
}

std::function<void(QJsonObject&)> naPagina(const QString& group, const QString& key, double value) {
    return [group, key, value](QJsonObject& r) {
        QJsonObject page = r.value(QStringLiteral("page")).toObject();
        if (group.isEmpty()) {
            page.insert(key, value);
        } else {
            QJsonObject g = page.value(group).toObject();
            g.insert(key, value);
            page.insert(group, g);
        }
        r.insert(QStringLiteral("page"), page);
    };
}

struct Absurdo {
    const char* nome;
    std::function<void(QJsonObject&)> muda;
    const char* mensagem;  // what the message names
};

const Absurdo kAbsurdos[] = {
    {"componente_a_um_bilhao_de_mm", noComponente(QStringLiteral("y"), 1e9),
     "\"y\" de \"descr\" vale 1000000000, fora dos limites (de -2000 a 2000)"},
    {"componente_largo_demais", noComponente(QStringLiteral("width"), 5e6),
     "\"width\" de \"descr\" vale 5000000, fora dos limites (de 0 a 2000)"},
    {"fonte_de_um_milhao_de_pontos", noComponente(QStringLiteral("size"), 1e6, true),
     "\"size\" de fonte de \"descr\" vale 1000000, fora dos limites (de 1 a 200)"},
    {"fonte_de_tamanho_zero", noComponente(QStringLiteral("size"), 0, true),
     "\"size\" de fonte de \"descr\" vale 0, fora dos limites (de 1 a 200)"},
    {"pagina_de_um_bilhao_de_mm", naPagina(QString(), QStringLiteral("height"), 1e9),
     "\"height\" de página vale 1000000000, fora dos limites (de 10 a 2000)"},
    {"margens_que_tomam_a_pagina", naPagina(QStringLiteral("margins"), QStringLiteral("top"), 95),
     "as margens não deixam espaço para imprimir na página"},
    {"faixa_de_um_bilhao_de_mm",
     [](QJsonObject& r) {
         QJsonObject detail = r.value(QStringLiteral("detail")).toObject();
         detail.insert(QStringLiteral("height"), 1e9);
         r.insert(QStringLiteral("detail"), detail);
     },
     "\"height\" de uma faixa vale 1000000000, fora dos limites (de 0 a 2000)"},
};

class AbsurdLayout : public ::testing::TestWithParam<Absurdo> {};

TEST_P(AbsurdLayout, IsRefusedWithAClearMessageAndTheBuiltInLayoutStays) {
    std::unique_ptr<Report> report = groupedReport(false, false);
    const QByteArray builtIn = saveLayout(*report);
    const QByteArray absurd = mudado(*report, GetParam().muda);
    try {
        loadLayoutInto(*report, absurd);
        FAIL() << "accepted";
    } catch (const LayoutError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Layout de relatório inválido: ") + QString::fromUtf8(GetParam().mensagem));
    }
    EXPECT_EQ(saveLayout(*report), builtIn);

    // The built-in layout still prints.
    RowsPipeline rows = sampleRows();
    report->bindPipeline(QStringLiteral("DADOS"), &rows);
    EXPECT_GT(report->run().pageCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Absurdos, AbsurdLayout, ::testing::ValuesIn(kAbsurdos),
                         [](const auto& caso) { return std::string(caso.param.nome); });

// What cannot be cut and is taller than the page body (60 mm here) prints on one page and the run
// ends: the picture fitted into the page, the text's line cut off.
TEST(TallerThanAPage, APictureOrATextLineTallerThanThePageEnds) {
    struct Caso {
        const char* nome;
        std::function<void(Band&)> poe;
    };
    const Caso casos[] = {
        {"figura",
         [](Band& band) {
             auto* picture = band.add<Picture>(QStringLiteral("figura"), QRectF(0, 0, 40, 150));
             QImage image(20, 75, QImage::Format_RGB32);
             image.fill(Qt::blue);
             picture->image = image;
             picture->keepAspect = false;
         }},
        {"texto",
         [](Band& band) {
             auto* label = band.add<Label>(QStringLiteral("enorme"), QRectF(0, 0, 80, 150));
             label->text = QStringLiteral("X");
             label->font.pointSize = 500;  // a line of about 176 mm
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // No pipeline: the detail prints once. Body from y = 20 to y = 80.
        auto report = std::make_unique<Report>(QStringLiteral("Alto"));
        report->page.paper = Paper::Custom;
        report->page.customSizeMm = QSizeF(100, 100);
        report->page.margins = Margins{10, 10, 10, 10};
        report->pageHeader().height = 10;
        report->pageHeader().add<Label>(QStringLiteral("cabecalho"), QRectF(0, 0, 40, 4))->text =
            QStringLiteral("RELATÓRIO");
        report->pageFooter().height = 10;
        report->pageFooter().add<Label>(QStringLiteral("rodape"), QRectF(0, 0, 40, 4))->text =
            QStringLiteral("Rodapé");
        report->detail().height = 150;
        caso.poe(report->detail());
        const Document doc = report->run();
        ASSERT_LE(doc.pageCount(), 3);
        int found = 0;
        for (const Page& page : doc.pages) {
            for (const PageItem& item : page.items) {
                if (item.kind == ItemKind::Picture || item.text == QStringLiteral("X")) {
                    ++found;
                    EXPECT_LE(item.rect.bottom(), 80.001);  // above the page footer
                }
            }
        }
        EXPECT_EQ(found, 1);
    }
}

// A termination signal sets the program's end flag; a run in progress stops at the next band.
TEST(EndOfProgram, AReportBeingLaidOutStops) {
    RowsPipeline rows({"ENTIDADE", "DESCR", "VALOR"});
    for (int i = 0; i < 20000; ++i)
        rows.addRow({QStringLiteral("A"), QStringLiteral("linha %1").arg(i), dec("1.00")});
    std::unique_ptr<Report> report = groupedReport(false, false);
    report->bindPipeline(QStringLiteral("DADOS"), &rows);
    int printed = 0;
    report->detail().beforePrint = [&printed](BandEvent&) {
        if (++printed == 50)
            karvo::pedeEncerramento();
    };
    EXPECT_THROW(report->run(), InterruptedError);
    karvo::esqueceEncerramento();
    EXPECT_EQ(printed, 50);
}

}  // namespace
