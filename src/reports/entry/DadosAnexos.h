#pragma once

// The datasets of the typed annex tables, shared by the annex data-entry windows and the automatic
// filling: each holds every row of its table, of all entities, and writes its changes back by CODIGO,
// which the database assigns to a new row (a row added and then changed in one opening finds its
// row). The annex chooser keeps one set for as long as it is open, so the tables stay open between
// two windows as the data module's datasets do.

#include "platform/dataset/DataSet.h"

#include <QString>
#include <array>

namespace karvo::shell {
class TDM;
}

namespace karvo::reports {

// The ten typed annexes.
enum class AnexoDigitado { VII, VIII, XXIV, XXV, XXIX, XXX, XXXI, XXXII, XXXIII, XXXIV };

// The table of an annex ("TCEMT_ANX_VII", "ZOZAV_ANX_XXXI").
QString tabelaAnexo(AnexoDigitado anexo);

class DadosAnexos {
  public:
    explicit DadosAnexos(shell::TDM& dm);
    DadosAnexos(const DadosAnexos&) = delete;
    DadosAnexos& operator=(const DadosAnexos&) = delete;

    shell::TDM& dm() const { return m_dm; }

    // The annex's dataset on the data module's current connection (not opened here).
    dataset::DataSet& tabela(AnexoDigitado anexo);

    dataset::DataSet& CdsVII() { return tabela(AnexoDigitado::VII); }
    dataset::DataSet& CdsVIII() { return tabela(AnexoDigitado::VIII); }
    dataset::DataSet& CdsXXIV() { return tabela(AnexoDigitado::XXIV); }
    dataset::DataSet& CdsXXV() { return tabela(AnexoDigitado::XXV); }
    dataset::DataSet& CdsXXIX() { return tabela(AnexoDigitado::XXIX); }
    dataset::DataSet& CdsXXX() { return tabela(AnexoDigitado::XXX); }
    dataset::DataSet& CdsXXXI() { return tabela(AnexoDigitado::XXXI); }
    dataset::DataSet& CdsXXXII() { return tabela(AnexoDigitado::XXXII); }
    dataset::DataSet& CdsXXXIII() { return tabela(AnexoDigitado::XXXIII); }
    dataset::DataSet& CdsXXXIV() { return tabela(AnexoDigitado::XXXIV); }

  private:
    shell::TDM& m_dm;
    std::array<dataset::DataSet, 10> m_tabelas;
};

}  // namespace karvo::reports
