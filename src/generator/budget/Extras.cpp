/*
 * Checks an extra-budgetary entry's type, subtype and breakdown against the combinations the court
 * allows, and supplies the finding texts, paths and record heads that the extra-budgetary writers
 * share. `classifica` pads each type column with leading zeros and logs a finding on the run for
 * each value that is missing or refused. It returns only the values that passed. The breakdown is
 * judged against the type and subtype already accepted, so a rejected type or subtype sends it to
 * the fallback rule. The three text sets are built once, as function statics, and differ only in
 * wording.
 */
#include "generator/budget/Extras.h"

#include "generator/engine/GenerationRun.h"

namespace karvo::generator::extras {

namespace {

const QString kPrefixoTipo = QStringLiteral("KARVO > Configurações > Tipo Ficha Extra > Procure por FICHA: ");

QString entreAspas(const QString& text) {
    return u'"' + text + u'"';
}

// A type column as text, "0" in front up to `casas`; empty when the ficha has none.
QString comZeros(const QVariant& value, int casas) {
    // A null or blank column gives empty text, which callers report as not informed.
    // `rightJustified` pads but never truncates: 1 with `casas` 2 gives "01", while "123" stays
    // "123" and then fails the type list.
    const QString text = value.isNull() ? QString() : value.toString().trimmed();
    return text.isEmpty() ? QString() : text.rightJustified(casas, u'0');
}

// The breakdown a classified type and subtype allow: empty when `desdobramento` is allowed, else
// the message that says why not.
QString desdobramentoRecusado(const QString& tipo, const QString& subTipo, const QString& desdobramento) {
    const bool zero = desdobramento == u"000";
    // Type 01 with subtypes 001 to 004 accepts any breakdown except 000.
    if (tipo == u"01" && (subTipo == u"001" || subTipo == u"002" || subTipo == u"003" || subTipo == u"004"))
        return zero ? QStringLiteral(
                          "O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 1 "
                          "e o SubTipo for 001,002,003 ou 004")
                    : QString();
    if (tipo == u"04" && subTipo == u"001")
        return zero ? QStringLiteral(
                          "O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 4 "
                          "e o SubTipo for 001")
                    : QString();
    // Type 04 with subtype 003 is stricter: it takes only 001 or 002, and zero gets its own
    // message before the range check.
    if (tipo == u"04" && subTipo == u"003") {
        if (zero)
            return QStringLiteral(
                "O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 4 e o SubTipo "
                "for 003");
        if (desdobramento != u"001" && desdobramento != u"002")
            return QStringLiteral(
                "O Desdobramento de Subtipo do Lançamento não pode ser diferente de 001 ou 002 "
                "quando o Tipo for 4 e o SubTipo for 003");
        return QString();
    }
    // Every other pair requires 000, including an empty type or subtype left by a failed check.
    // For example, tipo "02", subtipo "005" and breakdown "001" is refused.
    return zero ? QString() : QStringLiteral("O Desdobramento de Subtipo do Lançamento precisa ser Zero.");
}

}  // namespace

const TextosClassificacao& textosReceitaExt() {
    // A function-local static, built on the first call and shared by every later call.
    static const TextosClassificacao textos{
        QStringLiteral("O Código do TIPO do Lançamento Extra é inválido."),
        QStringLiteral("O Código do SubTipo do Lançamento Extra não pode ser ZERO."),
        QStringLiteral("Desdobramento de SubTipo"),
        QStringLiteral("Desdobramento do Subtipo"),
        QStringLiteral("KARVO > Configurações > Tipo de Ficha Extra > Procure por FICHA: "),
    };
    return textos;
}

const TextosClassificacao& textosDespesaExt() {
    static const TextosClassificacao textos{
        QStringLiteral("O Códido do TIPO do Lançamento Extra é inválido."),
        QStringLiteral("O Códido do SubTipo do Lançamento Extra não pode ser ZERO."),
        QStringLiteral("Desdobramento de SubTipo"),
        QStringLiteral("Desdobramento do Subtipo"),
        QStringLiteral("KARVO > Configurações > Tipo de Ficha Extra > Procure por FICHA: "),
    };
    return textos;
}

const TextosClassificacao& textosAex() {
    static const TextosClassificacao textos{
        QStringLiteral("O Códido do TIPO do Lançamento Extra é inválido."),
        QStringLiteral("O Códido do SubTipo do Lançamento Extra não pode ser ZERO."),
        QStringLiteral("Desdobramento de SubTipo do Lançamento Extra"),
        QStringLiteral("Desdobramento do Subtipo do Lançamento"),
        QStringLiteral("KARVO > Configurações > Tipo de Ficha > Procure por FICHA: "),
    };
    return textos;
}

// The trailing space is part of the path. Ficha 12 gives the prefix followed by "12" in quotes and
// a space.
QString caminhoTipo(const QString& ficha) {
    return kPrefixoTipo + entreAspas(ficha) + u' ';
}

Classificacao classifica(GenerationRun& run, const QVariant& tipo, const QVariant& subTipo,
                         const QVariant& desdobramento, const QString& ficha,
                         const TextosClassificacao& textos) {
    const QString caminho = caminhoTipo(ficha);
    const QString campoTipo = QStringLiteral("Tipo do Lançamento Extra");
    const QString campoSubTipo = QStringLiteral("SubTipo do Lançamento Extra");
    Classificacao c;

    // `c.tipo` stays empty unless the padded text is one of 01 to 05. An empty type and an invalid
    // one get different messages.
    const QString t = comZeros(tipo, 2);
    if (t.isEmpty())
        run.erro(campoTipo, QStringLiteral("O TIPO do Lançamento Extra não foi informado"), caminho);
    else if (QStringList{"01", "02", "03", "04", "05"}.contains(t))
        c.tipo = t;
    else
        run.erro(campoTipo, textos.tipoInvalido, caminho);

    // A subtype of 0 pads to "000" and is reported with the caller's zero text rather than
    // accepted.
    const QString s = comZeros(subTipo, 3);
    if (s.isEmpty())
        run.erro(campoSubTipo, QStringLiteral("O SubTipo do Lançamento Extra não foi informado"), caminho);
    else if (s == u"000")
        run.erro(campoSubTipo, textos.subTipoZero, caminho);
    else
        c.subTipo = s;

    // An empty breakdown is reported whatever the type. Any other value goes through
    // `desdobramentoRecusado` with the accepted `c.tipo` and `c.subTipo`.
    const QString d = comZeros(desdobramento, 3);
    if (d.isEmpty()) {
        run.erro(textos.campoDesdobramentoVazio,
                 QStringLiteral("O Desdobramento do SubTipo do Lançamento Extra não foi informado"), caminho);
    } else if (const QString recusa = desdobramentoRecusado(c.tipo, c.subTipo, d); !recusa.isEmpty()) {
        // This finding uses the text set's own path rather than `caminho`, so for AEX it points at
        // a different configuration screen.
        run.erro(textos.campoDesdobramento, recusa, textos.caminhoDesdobramento + entreAspas(ficha) + u' ');
    } else {
        c.desdobramento = d;
    }
    return c;
}

void verificaOrgao(GenerationRun& run, const QString& orgao) {
    // An organ made only of blanks counts as empty.
    if (orgao.trimmed().isEmpty())
        run.erro(QStringLiteral("Código do Órgão"), QStringLiteral("O código do órgão não pode ser vazio"),
                 QStringLiteral("KARVO > Configurações > Entidade > Campo Órgão "));
}

QString resolverFonte() {
    return QStringLiteral(
        "Analise as Contas Bancárias e seus Cód. de Fontes de Recursos. Precisam ser válidos conforme "
        "\"SUBANEXO V - FONTES/DESTINAÇÃO DE RECURSOS\" do Layout.");
}

// The fields in record order, with widths 2, 2, 1, 2, 3, 3 and 6. The three type fields are text
// so that their leading zeros are kept.
const Campos& cabecalho() {
    using enum RetKind;
    static const Campos fields{
        campo(QStringLiteral("Código do Órgão"), N, 2),
        campo(QStringLiteral("Código da Unidade"), N, 2),
        campo(QStringLiteral("Categoria"), N, 1),
        campo(QStringLiteral("Tipo do Lançamento Extra"), S, 2),
        campo(QStringLiteral("SubTipo do Lançamento Extra"), S, 3),
        campo(QStringLiteral("Desdobramento de SubTipo"), S, 3),
        campo(QStringLiteral("Número da Extra Orçamentária"), N, 6),
    };
    return fields;
}

const Campos& contaMovimento() {
    using enum RetKind;
    // The movement's bank account: unit, bank, branch, 12-digit account, one-character check digit
    // and account kind.
    static const Campos fields{
        campo(QStringLiteral("Unidade Financeira"), N, 2), campo(QStringLiteral("Código do Banco"), N, 3),
        campo(QStringLiteral("Código da Agência"), N, 4),  campo(QStringLiteral("Conta Corrente"), N, 12),
        campo(QStringLiteral("Dígito Verificador"), S, 1), campo(QStringLiteral("Tipo da Conta"), N, 2),
    };
    return fields;
}

}  // namespace karvo::generator::extras
