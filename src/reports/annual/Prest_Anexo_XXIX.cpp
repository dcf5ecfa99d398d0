/*
 * Defines the two special account-taking subannexes. XXIX lists the processes opened in the month
 * as a table, and XXX prints each process concluded in the month as a bordered card. XXIX filters
 * its source on the month of DATA, while XXX filters on stored MES and ANO columns instead. Both
 * take the year from cadcli and append the entity filter last, binding its values after the month.
 */
#include "reports/annual/Prest_Anexo_XXIX.h"

namespace karvo::reports {

using namespace karvo::report;

TFrmPrest_Anexo_XXIX::TFrmPrest_Anexo_XXIX(shell::ServicosRelatorio& servicos,
                                           const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    montaLayout();
}

QString TFrmPrest_Anexo_XXIX::titulo() const {
    return QStringLiteral(
        "TCE MS - SUBANEXO XXIX - DEMONSTRATIVO DOS PROCESSOS DE TOMADAS DE CONTAS ESPECIAIS INICIADOS NO "
        "MÊS");
}

QList<ColunaAnexo> TFrmPrest_Anexo_XXIX::colunas() const {
    // Columns sit one unit apart, and the responsible column ends at 199 + 81.988 = 280.988.
    return {
        {QStringLiteral("Data de Abertura do Processo"), QStringLiteral("DATA"), 0, 46, HAlign::Center,
         QStringLiteral("dd/MM/yyyy"), false},
        {QStringLiteral("N.º Processo na UG"), QStringLiteral("PROCESSO"), 47, 40, HAlign::Left, {}, false},
        {QStringLiteral("Motivo"), QStringLiteral("MOTIVO"), 88, 110, HAlign::Left, {}, true},
        {QStringLiteral("Responsável pela Tomada de Contas"),
         QStringLiteral("RESPONSAVEL"),
         199,
         81.988,
         HAlign::Left,
         {},
         true},
    };
}

Instrucao TFrmPrest_Anexo_XXIX::instrucao(const shell::SqlCondition& filtroEntidade) const {
    Instrucao i;
    i.sql = QStringLiteral(
                "SELECT * FROM TCEMT_ANX_XXIX WHERE EXTRACT(MONTH FROM DATA) = ? "
                "AND EXTRACT(YEAR FROM DATA) = (SELECT CADCLI.MEXER FROM CADCLI) ") +
            filtroEntidade.sql;
    // The month string is converted to int; a non-numeric MesATU becomes 0 and matches nothing.
    i.parametros << contexto().MesATU.toInt();
    i.parametros += filtroEntidade.params;
    return i;
}

TFrmPrest_Anexo_XXX::TFrmPrest_Anexo_XXX(shell::ServicosRelatorio& servicos,
                                         const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    montaLayout();
}

QString TFrmPrest_Anexo_XXX::titulo() const {
    return QStringLiteral(
        "TCE MS - SUBANEXO XXX - DEMONSTRATIVO DOS PROCESSOS DE TOMADAS DE CONTAS ESPECIAIS CONCLUÍDOS NO "
        "MÊS");
}

Instrucao TFrmPrest_Anexo_XXX::instrucao(const shell::SqlCondition& filtroEntidade) const {
    Instrucao i;
    i.sql = QStringLiteral(
                "SELECT * FROM TCEMT_ANX_XXX WHERE MES = ? AND ANO = (SELECT CADCLI.MEXER FROM CADCLI) ") +
            filtroEntidade.sql;
    // MesATU is bound as the string itself, without conversion, against the MES column.
    i.parametros << contexto().MesATU;
    i.parametros += filtroEntidade.params;
    return i;
}

void TFrmPrest_Anexo_XXX::montaCorpo() {
    struct Linha {
        const char* rotulo;
        const char* nota;
        const char* campo;
        bool valor;
    };
    // Rows print in this order, top to bottom. Each field name is also that row's column in
    // TCEMT_ANX_XXX and part of its labels' object names.
    const Linha linhas[] = {
        {"N.º PROCESSO NA UNIDADE GESTORA", nullptr, "PROCESSO", false},
        {"PERÍODO DA TOMADAS DE CONTAS", nullptr, "PERIODO", false},
        {"MOTIVO DA TOMADA DE CONTAS", nullptr, "MOTIVO", false},
        {"RESPONSÁVEL PELAS-TOMADAS DE CONTAS", nullptr, "RESPONSAVEL", false},
        {"CPF DO RESPONSÁVEL PELAS TOMADAS DE CONTAS", nullptr, "CPF", false},
        {"ENDEREÇO DO RESPONSÁVEL PELAS TOMADAS DE CONTAS", nullptr, "ENDRESP", false},
        {"CONCLUSÃO", "(relatar as providências determinadas, bem como, se foram atendidas ou não)",
         "CONCLUSAO", false},
        {"VALOR R$ DO DANO AO ERÁRIO", nullptr, "VALOR", true},
        {"N.º PROCESSO DO TCE", "(Nos casos de dano ao erário)", "PROCESSO_TCE", false},
    };
    // Width of the label column; the values fill the rest of the report width.
    constexpr double kRotulo = 100;
    Band& det = Relatorio().detail();
    // The first row starts 2 units below the top of the band.
    double y = 2;
    for (const Linha& l : linhas) {
        // A row with a note is 10 units tall instead of 6, to fit the note under its label. Seven
        // rows of 6 and two of 10 take 62 units, so y ends at 64.
        const double altura = l.nota ? 10 : 6;
        const QString campo = QString::fromLatin1(l.campo);
        auto* r = det.add<Label>(QStringLiteral("ppRotulo") + campo, {0, y, kRotulo, altura});
        r->font = fonteRelatorio(8, true);
        r->border.sides = Border::All;
        r->paddingMm = 1;
        r->text = QString::fromUtf8(l.rotulo);
        if (l.nota) {
            // Placed 4.5 below the row's top and 1 unit in from each side of the 100-wide label
            // box, so the note sits inside the label's border.
            auto* n = det.add<Label>(QStringLiteral("ppNota") + campo, {1, y + 4.5, kRotulo - 2, 5});
            n->font = fonteRelatorio(7);
            n->wrap = WrapMode::Word;
            n->text = QString::fromUtf8(l.nota);
        }
        auto* f = det.add<DataField>(campo, {kRotulo, y, kLarguraRelatorio - kRotulo, altura});
        f->field = campo;
        f->font = fonteRelatorio(8);
        f->border.sides = Border::All;
        f->paddingMm = 1;
        f->wrap = WrapMode::Word;
        f->vAlign = VAlign::Middle;
        // Only the damage value gets the money mask and keeps a fixed height; text values may
        // stretch to fit their content.
        if (l.valor)
            f->format = mascaraValor();
        else
            f->autoStretch = true;
        y += altura;
    }
    // 64 + 4 = 68, which leaves a 4-unit gap after each card.
    det.height = y + 4;
}

}  // namespace karvo::reports
