#pragma once

namespace karvo::dataset {
class DataSet;
}

namespace karvo::generator {

class GenerationRun;
class RecordLayout;

// The person records of the monthly UOC, for its file layout: manager or ordering officer (11),
// accountant (12), internal control (13) and legal department (14).
const RecordLayout& registroGestorOuOrdenador();
const RecordLayout& registroContador();
const RecordLayout& registroControleInterno();
const RecordLayout& registroSetorJuridico();

// The person records 11 to 14 of the monthly UOC under the unit row `unidade` (its EMPRESA,
// CODORGAO and CODUNID): the entity's manager or ordering officer, accountant, internal control
// and legal department, each checked, then the roles nobody holds. Uses CdsAux2.
void gravaResponsaveisUoc(GenerationRun& run, const dataset::DataSet& unidade);

}  // namespace karvo::generator
