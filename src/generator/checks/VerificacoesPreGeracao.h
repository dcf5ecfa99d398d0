#pragma once

// The pre-generation checks of the program (RunHooks::standard).
//
// stopChecks (before the new log exists, so the previous LOG_ERROS.XML stays): an entity without
// court organ code, a revenue ficha without court rubric, the previous month not sent. Each stops
// the run with its message.
//
// logChecks (after the adjustments): the codes of the sources of funds of fichas and accounts, the
// source of funds allowed for each revenue nature (ZOZAV_VALIDA_FONTE_REC.XML), budget against
// execution fichas, the court fields and the class of bank accounts. Findings go to the log; the
// driver stops the run when any counts as an error.
//
// apportionment (monthly, once the output folder exists): payments without apportionment and
// apportionments that differ from the payments, each asked in the dialog "DIARIO TCE".

#include "generator/engine/GenerationRun.h"
#include "generator/engine/RunHooks.h"

namespace karvo::generator {

class VerificacoesPreGeracao : public PreGenerationChecks {
  public:
    std::optional<RunMessage> stopChecks(GenerationRun& run) override;
    void logChecks(GenerationRun& run) override;
    bool apportionment(GenerationRun& run) override;

    // The steps of logChecks, in the driver's order (VerificacoesFontes.cpp, VerificacoesContas.cpp).
    static void verificaCodigosFontes(GenerationRun& run);
    static void verificaFonteNatureza(GenerationRun& run);
    static void verificaOrcamentoDisponivel(GenerationRun& run);
    static void verificaCamposXmlContas(GenerationRun& run);
    static void verificaClassificacaoContas(GenerationRun& run);

    // Texts of the dialog "DIARIO TCE".
    static QString caption() { return QStringLiteral("DIARIO TCE"); }
    static QStringList botoes() { return {QStringLiteral("&Vou efetuar!"), QStringLiteral("&Já efetuei!")}; }
};

// Records a finding of a check (line 0) that counts as one error of the run whatever the log makes
// of it (an error, a warning or a duplicate).
void logContado(GenerationRun& run, GenerationRun::Gravidade gravidade, const QString& origem,
                const QString& campo, const QString& descricao, const QString& resolver);

}  // namespace karvo::generator
