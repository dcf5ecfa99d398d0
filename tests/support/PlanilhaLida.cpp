/*
 * Reads an exported .xlsx back by running the unzip tool. lePlanilha lists the archive's .xml and
 * .rels parts, extracts each one into memory and hands it to lerParte. lerParte checks every
 * numeric attribute and number text with a C-format conversion and collects each worksheet cell's
 * type and raw value. Those raw values go into one Leitura that all parts share, so a worksheet's
 * shared-string indexes are resolved only in a final pass, whatever order the parts come in.
 */
#include "PlanilhaLida.h"

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace karvo::test {

namespace {

// Returns unzip's standard output only. ok is true only when the process ends within a minute with
// exit code 0.
QByteArray unzip(const QStringList& arguments, bool* ok) {
    QProcess process;
    process.start(QStringLiteral("unzip"), arguments);
    *ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
          process.exitCode() == 0;
    return process.readAllStandardOutput();
}

// The attributes of the parts an export writes that the format types as numbers, by element.
const QHash<QString, QStringList>& atributosNumericos() {
    // Built once, on the first call. Attributes of an element that is not listed are not converted
    // at all.
    static const QHash<QString, QStringList> table{
        {QStringLiteral("pageMargins"),
         {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("top"), QStringLiteral("bottom"),
          QStringLiteral("header"), QStringLiteral("footer")}},
        {QStringLiteral("col"), {QStringLiteral("min"), QStringLiteral("max"), QStringLiteral("width")}},
        {QStringLiteral("row"), {QStringLiteral("r"), QStringLiteral("ht")}},
        {QStringLiteral("sheetFormatPr"),
         {QStringLiteral("defaultRowHeight"), QStringLiteral("baseColWidth"),
          QStringLiteral("defaultColWidth")}},
        {QStringLiteral("c"), {QStringLiteral("s")}},
        {QStringLiteral("sz"), {QStringLiteral("val")}},
        {QStringLiteral("numFmt"), {QStringLiteral("numFmtId")}},
        {QStringLiteral("xf"),
         {QStringLiteral("numFmtId"), QStringLiteral("fontId"), QStringLiteral("fillId"),
          QStringLiteral("borderId"), QStringLiteral("xfId")}},
        {QStringLiteral("pageSetup"),
         {QStringLiteral("paperSize"), QStringLiteral("scale"), QStringLiteral("fitToWidth"),
          QStringLiteral("fitToHeight"), QStringLiteral("horizontalDpi"), QStringLiteral("verticalDpi")}},
        {QStringLiteral("workbookView"),
         {QStringLiteral("xWindow"), QStringLiteral("yWindow"), QStringLiteral("windowWidth"),
          QStringLiteral("windowHeight"), QStringLiteral("activeTab")}},
        {QStringLiteral("ext"), {QStringLiteral("cx"), QStringLiteral("cy")}},
        {QStringLiteral("off"), {QStringLiteral("x"), QStringLiteral("y")}},
    };
    return table;
}

// Element texts that are numbers: the picture anchors' cells and offsets.
const QStringList& elementosNumericos() {
    static const QStringList names{QStringLiteral("col"), QStringLiteral("colOff"), QStringLiteral("row"),
                                   QStringLiteral("rowOff")};
    return names;
}

bool converte(const QString& text) {
    bool ok = false;
    // Example: "12.5" converts, while "12,5", "" and "abc" are failures.
    text.toDouble(&ok);  // the C format: a comma is refused
    return ok;
}

// A cell as the sheet writes it: a text cell of the shared strings holds their index.
struct CelulaEscrita {
    // The cell's t attribute as written, empty when it has none.
    QString tipo;
    // The raw text of <v> or of an inline string's <t>. For t="s" this is the shared-string index.
    QString valor;
};

struct Leitura {
    QStringList compartilhados;             // xl/sharedStrings.xml, in order
    QMap<QString, CelulaEscrita> escritas;  // by reference
};

void lerParte(const QString& parte, const QByteArray& xml, PlanilhaLida& lida, Leitura& leitura) {
    // Matches "12,50" or "-3,1", but not "1,2,3" and not "12,".
    static const QRegularExpression decimalComVirgula(QStringLiteral("^[-+]?\\d+,\\d+$"));
    // A success counts in numeros and adds its "element@attribute" key to vistos. A failure adds
    // "part: where = value" to falhas.
    auto numero = [&](const QString& onde, const QString& value) {
        if (converte(value)) {
            ++lida.numeros;
            lida.vistos.insert(onde);
        } else {
            lida.falhas << QStringLiteral("%1: %2 = %3").arg(parte, onde, value);
        }
    };
    QXmlStreamReader reader(xml);
    QStringList abertos;
    bool celulaNumerica = false;
    QString celula;  // the reference of the cell being read
    const bool planilha = parte.startsWith(QLatin1String("xl/worksheets/"));
    const bool compartilhados = parte == QLatin1String("xl/sharedStrings.xml");
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QString element = reader.name().toString();
            const QStringList numericos = atributosNumericos().value(element);
            // Listed attributes must convert. Any other attribute is flagged only when it looks
            // like a decimal written with a comma.
            for (const QXmlStreamAttribute& a : reader.attributes()) {
                const QString name = a.name().toString();
                const QString value = a.value().toString();
                const QString onde = element + u'@' + name;
                if (numericos.contains(name))
                    numero(onde, value);
                else if (decimalComVirgula.match(value).hasMatch())
                    lida.falhas << QStringLiteral("%1: %2 = %3").arg(parte, onde, value);
            }
            if (element == QLatin1String("c")) {
                const QString t = reader.attributes().value(QStringLiteral("t")).toString();
                // No t, or t="n", means a number cell. Any other type is text, and its <v> is not
                // converted.
                celulaNumerica = t.isEmpty() || t == QLatin1String("n");
                if (planilha) {
                    celula = reader.attributes().value(QStringLiteral("r")).toString();
                    // operator[] creates the entry under the cell's reference.
                    leitura.escritas[celula].tipo = t;
                }
            } else if (compartilhados && element == QLatin1String("si")) {
                // One empty entry per <si> keeps each list position equal to the string's index.
                // Its <t> texts are appended at the end of the list later.
                leitura.compartilhados << QString();
            }
            // The stack of open elements, so text is attributed to the innermost one.
            abertos << element;
        } else if (reader.isEndElement()) {
            abertos.removeLast();
        } else if (reader.isCharacters() && !reader.isWhitespace() && !abertos.isEmpty()) {
            const QString element = abertos.last();
            const QString text = reader.text().toString();
            if (element == QLatin1String("v") && celulaNumerica)
                numero(QStringLiteral("c/v"), text);
            else if (parte.contains(QLatin1String("drawing")) && elementosNumericos().contains(element))
                numero(element, text);
            else if (parte == QLatin1String("docProps/app.xml") && element == QLatin1String("Application"))
                lida.aplicacao += text;  // an entity may split the text
            // The text of both <v> and <t> goes to the current cell's value, joined in order.
            if (planilha && (element == QLatin1String("v") || element == QLatin1String("t")))
                leitura.escritas[celula].valor += text;  // an inline string's text is in <is><t>
            else if (compartilhados && element == QLatin1String("t") && !leitura.compartilhados.isEmpty())
                leitura.compartilhados.last() += text;  // rich text: the runs one after the other
        }
    }
    // A parse error becomes a failure, but it does not clear lida.
    if (reader.hasError())
        lida.falhas << QStringLiteral("%1: XML inválido (%2)").arg(parte, reader.errorString());
}

}  // namespace

PlanilhaLida lePlanilha(const QString& path) {
    PlanilhaLida lida;
    bool ok = false;
    // -Z1 lists one entry name per line.
    const QByteArray lista = unzip({QStringLiteral("-Z1"), path}, &ok);
    if (!ok)
        return lida;
    for (const QByteArray& linha : lista.split('\n')) {
        const QString parte = QString::fromUtf8(linha.trimmed());
        // Only XML parts are kept; images and other files are skipped.
        if (parte.endsWith(QLatin1String(".xml")) || parte.endsWith(QLatin1String(".rels")))
            lida.partes << parte;
    }
    Leitura leitura;
    for (const QString& parte : lida.partes) {
        // unzip takes names as patterns: "[" stands for itself only as "[[]".
        QString padrao = parte;
        // Example: "[Content_Types].xml" becomes "[[]Content_Types].xml".
        padrao.replace(u'[', QStringLiteral("[[]"));
        const QByteArray xml = unzip({QStringLiteral("-p"), path, padrao}, &ok);
        // Any part that fails to extract, or comes out empty, ends the read with lida false and
        // celulas empty.
        if (!ok || xml.isEmpty())
            return lida;
        lerParte(parte, xml, lida, leitura);
    }
    for (auto it = leitura.escritas.cbegin(); it != leitura.escritas.cend(); ++it) {
        const CelulaEscrita& escrita = it.value();
        PlanilhaLida::Celula& celula = lida.celulas[it.key()];
        celula.numero = escrita.tipo.isEmpty() || escrita.tipo == QLatin1String("n");
        // Example: type "s" with value "3" gives compartilhados[3]. An index past the end gives an
        // empty text.
        celula.valor = escrita.tipo == QLatin1String("s")
                           ? leitura.compartilhados.value(escrita.valor.toInt())
                           : escrita.valor;
    }
    // True only when at least one part was listed and every part was extracted.
    lida.lida = !lida.partes.isEmpty();
    return lida;
}

}  // namespace karvo::test
