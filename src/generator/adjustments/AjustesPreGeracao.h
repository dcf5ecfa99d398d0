#pragma once

#include "generator/engine/RunHooks.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace karvo::db {
class Connection;
}

namespace karvo::generator {

// The wait box `TfrmAguardeVista` of the discount block, shown by the window (the core has none).
// Both may be empty.
struct AguardeVista {
    std::function<void()> mostrar;
    std::function<void()> fechar;
};

// `FazAjustes`, run by the driver after the checks that stop at once: before its checks every run
// brings a few fields of the accounting database into the shape the court files need, in three
// blocks run in this order:
//   1. only with "Adaptar movimentação bancária para Detalhamento por Fonte de Recurso" ticked,
//      the discounts of payment orders are moved to the account of the order's first cheque row
//      (ajustaDescontos);
//   2. bank accounts without their court fields get them (ajustaContasTce);
//   3. the month's liquidations without a document number get one (numeraDocumentos).
// Each block is one transaction: it is written whole or not at all. A database error ends the run
// (it is thrown), after the blocks before it were committed. A run without an entity adjusts
// nothing, and one without a month numbers no document.
class AjustesPreGeracao : public Adjustments {
  public:
    explicit AjustesPreGeracao(AguardeVista aguarde = {});
    void FazAjustes(GenerationRun& run) override;
    // The window gives its wait box once it exists.
    void setAguarde(AguardeVista aguarde) { m_aguarde = std::move(aguarde); }

  private:
    AguardeVista m_aguarde;
};

namespace ajustes {

// Block 1. The journal lock of the entity (TABEMPRESA.TRAVA) and the reconciliation lock of each of
// its accounts (DESCON.TRAVA_CONC_USUARIO) are lifted while the discounts move and then set back to
// each row's own value (null included), all in one transaction: other users never see them open,
// and a failure rolls everything back, locks included. Throws db::Error.
void ajustaDescontos(db::Connection& connection, int entidade);

// Block 2: accounts of classes below 3 without CONTA_XML get AGENCIA_XML, CONTA_XML and
// DV_CONTA_XML from their agency and account texts, when CADCLI.CONTATCE is 'S'.
void ajustaContasTce(db::Connection& connection, int entidade);

// Block 3: document numbers of the month's liquidations from the yearly counters of TCE_CONTROLE
// (64-bit), and in the counters' first month the numbers of the earlier liquidations.
void numeraDocumentos(db::Connection& connection, int entidade, int exercicio, int mes);

// The court fields of an account: agency "0123", account "000000012345" and check digit "6" of
// the agency text "0123-4" and the account text "12345-6".
struct ContaTce {
    QString agencia;
    QString conta;
    QString digito;
};
ContaTce contaTce(const QString& agencia, const QString& conta);

// The value a counter created for the year starts from: the year's last two digits followed by
// eight zeros (1400000000 for 2014; the first number given is one more).
qint64 inicioControle(int exercicio);

// The number of a liquidation of a month before numbering started: the last ten characters of its
// commitment key, its number and the digits of its invoice (the last ten, without leading zeros):
// key 123, liquidation 4, no invoice give "12340".
QString numeroDocAnterior(const QVariant& pkemp, const QVariant& numsub, const QString& nota);

}  // namespace ajustes

}  // namespace karvo::generator
