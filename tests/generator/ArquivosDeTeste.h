#pragma once

// Court files opened by a test to stand for a writer that has its file open (for the registries
// and checks that run inside a writer), with layouts of their own that live as long as the test.
#include "generator/engine/GenerationRun.h"

#include <memory>
#include <vector>

namespace karvo::generator::test {

class ArquivosDeTeste {
  public:
    // Opens the file of `code` for lines `largura` wide written whole by GravaLinha, without a
    // closing record.
    bool abre(GenerationRun& run, const QString& code, int largura = 20) {
        m_layouts.push_back(std::make_unique<FileLayout>(code, largura, FileLayout::Closing::None));
        return run.Criar_Arquivo(*m_layouts.back());
    }
    // Opens the file of `code` and writes one line (its width is the file's).
    bool abreComLinha(GenerationRun& run, const QString& code, const QString& linha) {
        if (!abre(run, code, int(linha.size())))
            return false;
        run.GravaLinha(linha);
        return true;
    }

  private:
    std::vector<std::unique_ptr<FileLayout>> m_layouts;
};

}  // namespace karvo::generator::test
