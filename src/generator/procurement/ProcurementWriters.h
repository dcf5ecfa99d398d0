#pragma once

// The procurement files of the monthly set, written only while "Gerar Arquivos da Licitação" is
// ticked (unticked, each holds its closing record). All but DMR report the procurements homologated
// in the run's month (see Licitacoes.h):
//   ABL  the notice or invitation (10), its price research (11) and item estimates (12);
//   ARP  adhesions to a price registration (10) with the price research of their object (11);
//   DMR  the decrees regulating the pregão and the price registration issued in the month (10);
//   DSI  waivers and unenforceabilities: process (10), responsible persons (11), price research
//        (12), budget allocation (13), contracted (14) or accredited (15) suppliers;
//   HBL  the qualified bidders with their certificates (10);
//   HML  the winner of each item (10) and its homologation (30);
//   JGL  every priced bid (10) and the judgement date of each procurement (30);
//   PRL  the legal opinions (10);
//   RPL  the members of the procurement committees (20).
// None of them feeds the bank-balance comparison or the journal links.

namespace karvo::generator {

class GenerationRun;

void ANEXO_II_ABL(GenerationRun& run);
void ANEXO_II_ARP(GenerationRun& run);
void ANEXO_II_DMR(GenerationRun& run);
void ANEXO_II_DSI(GenerationRun& run);
void ANEXO_II_HBL(GenerationRun& run);
void ANEXO_II_HML(GenerationRun& run);
void ANEXO_II_JGL(GenerationRun& run);
void ANEXO_II_PRL(GenerationRun& run);
void ANEXO_II_RPL(GenerationRun& run);

}  // namespace karvo::generator
