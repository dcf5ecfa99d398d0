/*
 * Creates the annex data-entry window whose class name matches, through a table of name and
 * factory pairs. Each factory is cria instantiated for one window type, owning nothing beyond the
 * window it returns.
 */
#include "reports/entry/JanelasDigitacao.h"

#include "reports/entry/UDigVII.h"
#include "reports/entry/UDigXXIV.h"
#include "reports/entry/UDigXXIX.h"
#include "reports/entry/UDigXXXI.h"

namespace karvo::reports {

namespace {

template <class T>
std::unique_ptr<TFrmDigAnexo> cria(DadosAnexos& dados, QWidget* parent) {
    return std::make_unique<T>(dados, parent);
}

}  // namespace

// The comparison is exact and case-sensitive, made in table order; the first match builds the
// window, and the caller owns it.
std::unique_ptr<TFrmDigAnexo> criaJanelaDigitacao(const QString& classe, DadosAnexos& dados,
                                                  QWidget* parent) {
    using Fabrica = std::unique_ptr<TFrmDigAnexo> (*)(DadosAnexos&, QWidget*);
    static const struct {
        const char* classe;
        Fabrica fabrica;
    } janelas[] = {
        {"TFrmDigVII", &cria<TFrmDigVII>},       {"TFrmDigVIII", &cria<TFrmDigVIII>},
        {"TFrmDigXXIV", &cria<TFrmDigXXIV>},     {"TFrmDigXXV", &cria<TFrmDigXXV>},
        {"TFrmDigXXIX", &cria<TFrmDigXXIX>},     {"TFrmDigXXX", &cria<TFrmDigXXX>},
        {"TFrmDigXXXI", &cria<TFrmDigXXXI>},     {"TFrmDigXXXII", &cria<TFrmDigXXXII>},
        {"TFrmDigXXXIII", &cria<TFrmDigXXXIII>}, {"TFrmDigXXXIV", &cria<TFrmDigXXXIV>},
    };
    for (const auto& j : janelas) {
        if (classe == QLatin1StringView(j.classe))
            return j.fabrica(dados, parent);
    }
    return nullptr;
}

}  // namespace karvo::reports
