#pragma once

// The organ-type file TIPO_ORGAO.XML of the data folder: the organs the court registers for the
// installation's municipality, each with its court organ type. Written whole by the municipality
// window; read by the entity window and the generator.

#include <QList>
#include <QString>

namespace karvo::dataset {
class DataSet;
struct FieldDef;
}  // namespace karvo::dataset

namespace karvo::config {

inline const QString kArquivoTipoOrgao = QStringLiteral("TIPO_ORGAO.XML");
inline const QString kTabelaMunicipioOrgaos = QStringLiteral("MS_municipio_orgaos.xml");

// One court organ type: its two-digit code, its item in the type list and the description
// AchaTipoOrgao gives for it.
struct TipoOrgao {
    QString codigo;
    QString item;
    QString descricao;
};

// The fifteen types, in list order (01 to 14, then 99).
const QList<TipoOrgao>& tiposOrgao();

// The description of a two-character type code ("01" -> "PODER EXECUTIVO"); empty for a code not
// in the table.
QString AchaTipoOrgao(const QString& codigo);

// The position of a type code in the type list (code - 1; 99 is the 15th item); -1 when none.
int posicaoTipoOrgao(int codigo);

// The six fields of the file, in order: CodMunicipio, Municipio, CodOrgao, Orgao, CodTipoOrgao,
// TipoOrgao.
QList<dataset::FieldDef> camposTipoOrgao();

// The file's path in the data folder (an existing file of another letter case is that file).
QString caminhoTipoOrgao(const QString& dataFolder);
bool existeTipoOrgao(const QString& dataFolder);

// FazTipoORGAO: opens the file (creating it empty when missing), empties it when any row belongs to
// another municipality, refills it from the court's table of the tables folder when it has no row
// (and saves it), and leaves `orgaos` filtered on the municipality.
void FazTipoORGAO(dataset::DataSet& orgaos, const QString& dataFolder, const QString& tableFolder,
                  const QString& codMunic);

// GravaXML: saves every row of `orgaos` to the file (whole, in XML).
void GravaXML(const dataset::DataSet& orgaos, const QString& dataFolder);

// Whether the saved file already holds an organ with this code.
bool codigoOrgaoGravado(const QString& dataFolder, const QString& codOrgao);

}  // namespace karvo::config
