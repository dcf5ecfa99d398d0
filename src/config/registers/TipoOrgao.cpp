/*
 * Keeps the court's organ-type table and the organ-type file of the data folder. tiposOrgao holds
 * the fifteen types once, and AchaTipoOrgao and posicaoTipoOrgao map a code to a description or to
 * a position in that list. FazTipoORGAO is the main path: it opens or creates the file through
 * caminhoTipoOrgao and camposTipoOrgao, drops the rows when another municipality's are found,
 * refills from the court table of the tables folder, saves with GravaXML and leaves the set
 * filtered. codigoOrgaoGravado reads the saved file on its own.
 */
#include "config/registers/TipoOrgao.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/FileNames.h"
#include "shell/Funcoes.h"

#include <QDir>

namespace karvo::config {

using dataset::Criterion;
using dataset::DataSet;
using dataset::FieldDef;

const QList<TipoOrgao>& tiposOrgao() {
    // A function-local static, built on the first call and kept for the program's life, so the
    // returned reference stays valid. Each entry is code, list item, description, and the order
    // must match posicaoTipoOrgao.
    static const QList<TipoOrgao> tipos{
        {QStringLiteral("01"), QStringLiteral("01 - PODER EXECUTIVO"), QStringLiteral("PODER EXECUTIVO")},
        {QStringLiteral("02"), QStringLiteral("02 - PODER LEGISLATIVO"), QStringLiteral("PODER LEGISLATIVO")},
        {QStringLiteral("03"), QStringLiteral("03 - FUNDEF/FUNDEB"), QStringLiteral("FUNDEF / FUNDEB")},
        {QStringLiteral("04"), QStringLiteral("04 - ADM. DIRETA - FUNDO ESPECIAL"),
         QStringLiteral("ADM.DIRETA - FUNDO ESPECIAL")},
        {QStringLiteral("05"), QStringLiteral("05 - ADM. INDIRETA - AUTARQUIA"),
         QStringLiteral("ADM.INDIRETA - AUTARQUIA")},
        {QStringLiteral("06"), QStringLiteral("06 - ADM. INDIRETA - FUNDAÇÃO"),
         QStringLiteral("ADM.INDIRETA - FUNDAÇÃO")},
        {QStringLiteral("07"), QStringLiteral("07 - EMPRESA PÚBLICA"), QStringLiteral("EMPRESA PÚBLICA")},
        {QStringLiteral("08"), QStringLiteral("08 - SOCIEDADE DE ECONOMIA MISTA"),
         QStringLiteral("SOCIEDADE DE ECONOMIA MISTA")},
        {QStringLiteral("09"), QStringLiteral("09 - RPPS (REGIME PRÓPRIO DE PREVIDÊNCIA SOCIAL)"),
         QStringLiteral("RPPS(REGIME PRÓPRIO DE PREVIDÊNCIA SOCIAL)")},
        {QStringLiteral("10"), QStringLiteral("10 - FMS - FUNDO MUNICIPAL DE SAÚDE"),
         QStringLiteral("FMS - FUNDO MUNICIPAL DE SAÚDE")},
        {QStringLiteral("11"), QStringLiteral("11 - FMAS - FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL"),
         QStringLiteral("FMAS - FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL")},
        {QStringLiteral("12"), QStringLiteral("12 - FMCA - FUNDO MUNICIPAL DA CRIANÇA E ADOLESCENTE"),
         QStringLiteral("FMCA - FUNDO MUNICIPAL DA CRIANÇA E ADOLESCENTE")},
        {QStringLiteral("13"), QStringLiteral("13 - FMH - FUNDO MUNICIPAL DE HABITAÇÃO"),
         QStringLiteral("FMH - FUNDO MUNICIPAL DE HABITAÇÃO")},
        {QStringLiteral("14"), QStringLiteral("14 - FME - FUNDO MUNICIPAL DE EDUCAÇÃO"),
         QStringLiteral("FME - FUNDO MUNICIPAL DE EDUCAÇÃO")},
        {QStringLiteral("99"), QStringLiteral("99 - SECRETARIA MUNICIPAL"),
         QStringLiteral("SECRETARIA MUNICIPAL")},
    };
    return tipos;
}

QString AchaTipoOrgao(const QString& codigo) {
    // A linear search with an exact string match, so the code must be two characters: "01" finds
    // PODER EXECUTIVO, while "1" returns the empty string.
    for (const TipoOrgao& t : tiposOrgao())
        if (t.codigo == codigo)
            return t.descricao;
    return {};
}

int posicaoTipoOrgao(int codigo) {
    // Matches the order of tiposOrgao: code 5 gives index 4, code 14 gives 13, 99 gives 14, and 0,
    // 15 or any other code gives -1.
    if (codigo >= 1 && codigo <= 14)
        return codigo - 1;
    if (codigo == 99)
        return 14;
    return -1;
}

QList<FieldDef> camposTipoOrgao() {
    return {FieldDef::integer(QStringLiteral("CodMunicipio")),
            FieldDef::string(QStringLiteral("Municipio"), 100),
            FieldDef::integer(QStringLiteral("CodOrgao")),
            FieldDef::string(QStringLiteral("Orgao"), 250),
            FieldDef::integer(QStringLiteral("CodTipoOrgao")),
            FieldDef::string(QStringLiteral("TipoOrgao"), 250)};
}

QString caminhoTipoOrgao(const QString& dataFolder) {
    return dataset::filePathNoCase(dataFolder, kArquivoTipoOrgao);
}

bool existeTipoOrgao(const QString& dataFolder) {
    return !dataset::findFileNoCase(dataFolder, kArquivoTipoOrgao).isEmpty();
}

void GravaXML(const DataSet& orgaos, const QString& dataFolder) {
    orgaos.saveToFile(caminhoTipoOrgao(dataFolder));
}

void FazTipoORGAO(DataSet& orgaos, const QString& dataFolder, const QString& tableFolder,
                  const QString& codMunic) {
    // The set may still carry the municipality filter this function leaves at its end. Clearing it
    // lets the scan below see every row of the file.
    orgaos.clearFilter();
    orgaos.clearSort();
    orgaos.close();
    if (existeTipoOrgao(dataFolder)) {
        orgaos.loadFromFile(caminhoTipoOrgao(dataFolder));
    } else {
        // A missing file is created with the six fields and saved empty at once, so it exists on
        // disk before the refill.
        orgaos.createDataSet(camposTipoOrgao());
        GravaXML(orgaos, dataFolder);
    }

    // A file of another municipality is replaced as a whole.
    for (orgaos.first(); !orgaos.eof(); orgaos.next()) {
        if (orgaos.asString(QStringLiteral("CodMunicipio")) != codMunic) {
            orgaos.emptyDataSet();
            break;
        }
    }

    // True when the file was new, was just emptied, or held no row. In each case the court table
    // is the only source.
    if (orgaos.isEmpty()) {
        DataSet tribunal;
        tribunal.loadFromFile(QDir(tableFolder).filePath(kTabelaMunicipioOrgaos));
        tribunal.setFilter(Criterion::eq(QStringLiteral("CodMunicipio"), codMunic));
        for (tribunal.first(); !tribunal.eof(); tribunal.next()) {
            orgaos.append();
            orgaos.setValue(QStringLiteral("CodMunicipio"), tribunal.value(QStringLiteral("CodMunicipio")));
            orgaos.setValue(QStringLiteral("Municipio"), tribunal.value(QStringLiteral("Municipio")));
            orgaos.setValue(QStringLiteral("CodOrgao"), tribunal.value(QStringLiteral("CodOrgao")));
            // The organ name comes from the court table's Tipo column.
            orgaos.setValue(QStringLiteral("Orgao"), tribunal.value(QStringLiteral("Tipo")));
            const QString tipo = tribunal.asString(QStringLiteral("CodTipoOrgao"));
            // CodTipoOrgao gets funcoes::OnlyDigit of the court's code. The description below
            // looks up funcoes::StrZero of it at width 2, because AchaTipoOrgao matches only exact
            // two-character codes. An unmatched code leaves TipoOrgao empty.
            orgaos.setValue(QStringLiteral("CodTipoOrgao"), funcoes::OnlyDigit(tipo));
            orgaos.setValue(QStringLiteral("TipoOrgao"), AchaTipoOrgao(funcoes::StrZero(tipo, 2)));
            orgaos.post();
        }
        GravaXML(orgaos, dataFolder);
    }

    // Every row now belongs to codMunic, so the filter hides nothing. It is cleared again at the
    // start of the next call.
    orgaos.setFilter(Criterion::eq(QStringLiteral("CodMunicipio"), codMunic));
    orgaos.first();
}

bool codigoOrgaoGravado(const QString& dataFolder, const QString& codOrgao) {
    if (!existeTipoOrgao(dataFolder))
        return false;
    // A separate set, so the caller's open set, its filter and its position are untouched. Rows
    // not yet saved to the file are not seen.
    DataSet gravado;
    gravado.loadFromFile(caminhoTipoOrgao(dataFolder));
    return gravado.contains(QStringLiteral("CodOrgao"), {codOrgao.trimmed()});
}

}  // namespace karvo::config
