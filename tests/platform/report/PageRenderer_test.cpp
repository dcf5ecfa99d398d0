// Painting laid-out text at the preview's zoom levels: every line stays inside the width it was
// broken for, so the end of a wrapped line is never clipped on screen (as it is not in the PDF).
#include "ReportTestSupport.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/TextMeasurer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace karvo::report;

namespace {

// The rightmost column holding ink in the rows [top, bottom) of the image, -1 for none.
int tintaMaisADireita(const QImage& image, int top, int bottom) {
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y) {
            if (qGray(image.pixel(x, y)) < 160)
                return x;
        }
    }
    return -1;
}

TEST(PageRenderer, WrappedLinesKeepTheirLaidOutWidthAtEveryZoom) {
    const QString texto = QStringLiteral(
        "PRESIDENTE DA COMISSÃO PERMANENTE DE LICITAÇÃO E CONTRATOS ADMINISTRATIVOS DO MUNICÍPIO DE VALE DO "
        "SOL, RESPONSÁVEL PELO ACOMPANHAMENTO DA EXECUÇÃO FINANCEIRA E ORÇAMENTÁRIA");
    const double larguraMm = 80.4;
    const double esquerdaMm = 5.0;
    for (const double tamanho : {7.0, 8.0, 9.0, 10.0}) {
        FontSpec fonte;
        fonte.pointSize = tamanho;
        const TextMeasurer::Result medida = TextMeasurer::wrap(texto, fonte, larguraMm, WrapMode::Word);
        ASSERT_GT(medida.lines.size(), 1);

        // One item per line, wider than the line and two lines apart, so that nothing clips a line and
        // no other line's accents reach its rows: what is painted beyond the laid-out width is what a
        // clip at that width would cut.
        Page page;
        for (int i = 0; i < medida.lines.size(); ++i) {
            PageItem item;
            item.kind = ItemKind::Text;
            item.rect =
                QRectF(esquerdaMm, 5.0 + 3 * i * medida.lineHeightMm, larguraMm + 40.0, medida.lineHeightMm);
            item.lines = {medida.lines[i]};
            item.lineHeightMm = medida.lineHeightMm;
            item.font = fonte;
            page.items.push_back(item);
        }
        const double alturaMm = page.items.back().rect.bottom() + 5.0;

        for (const double zoom : {0.5, 0.8, 1.0, 1.5}) {
            const double pxPerMm = 96.0 / kMmPerInch * zoom;
            QImage image(static_cast<int>((larguraMm + 60.0) * pxPerMm), static_cast<int>(alturaMm * pxPerMm),
                         QImage::Format_RGB32);
            image.setDotsPerMeterX(3780);
            image.setDotsPerMeterY(3780);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                PageRenderer::paint(painter, page, pxPerMm);
            }
            for (int i = 0; i < medida.lines.size(); ++i) {
                const QRectF linha = page.items[i].rect;
                const int direita =
                    tintaMaisADireita(image, static_cast<int>((linha.top() - medida.lineHeightMm) * pxPerMm),
                                      static_cast<int>((linha.bottom() + medida.lineHeightMm) * pxPerMm));
                const double fim = (esquerdaMm + medida.lines[i].widthMm) * pxPerMm;
                EXPECT_LE(direita, fim + 1.0) << "fonte " << tamanho << " zoom " << zoom << " linha " << i
                                              << ": " << medida.lines[i].text.toStdString();
                // The line is painted at all, up to near its end.
                EXPECT_GE(direita, fim - 0.1 * medida.lines[i].widthMm * pxPerMm) << tamanho << ' ' << zoom;
            }
        }
    }
}

}  // namespace
