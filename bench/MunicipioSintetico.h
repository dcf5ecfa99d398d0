#pragma once

// A synthetic large municipality for the benchmark, added to a database built from db/schema and
// db/demo: the demo's city hall (entity 1) gets the volume the scale asks for, and `entidades` more
// entities a tenth of it each, so that every query of a run also has rows of others to leave out.
// Months 1 to `meses` of 2014 are filled; the benchmark runs the last one.

#include <QString>
#include <functional>

namespace karvo::db {
class Connection;
}

namespace karvo::bench {

struct Escala {
    int entidades = 2;            // entities besides the demo's two
    int empenhosMes = 100000;     // commitments per month of entity 1 (5% reinforced, 10% annulled)
    int contas = 200;             // bank and cash accounts per entity (classes 1 to 5, two sources each)
    int lancamentosMes = 100000;  // journal entries per month besides those of the commitments
    int movimentosMes = 100000;   // bank movements per month (one in 20 with a transfer)
    int meses = 3;
    int fichas = 60;  // expense fichas per entity
    int fornecedores = 5000;
    int contratos = 500;
    int obras = 500;  // works per entity (codes 100 to 599)
};

// The first account-and-source detail (`CONTAD`) of an entity's synthetic accounts.
int contadInicial(int entidade);

// Fills the database; `log` gets one line per step. Throws db::Error.
void geraMunicipio(db::Connection& connection, const Escala& escala,
                   const std::function<void(const QString&)>& log);

}  // namespace karvo::bench
