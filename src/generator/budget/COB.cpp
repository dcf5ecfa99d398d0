// COB: the works register of the entity. Every works of the entity, in every month's file.
#include "generator/budget/BudgetWriters.h"
#include "generator/engine/GenerationRun.h"
#include "generator/engine/TextoDaBase.h"
#include "shell/AnaliseCnpjCpf.h"
#include "shell/Funcoes.h"

#include <QHash>
#include <QSet>

#include <utility>
#include <vector>

namespace karvo::generator {

using enum RetKind;

namespace {

// Record 10: one works of the entity, where it is, what it measures and who inspects it.
const RecordLayout kReg10{"10",
                          {
                              campo(QStringLiteral("Código do Órgão"), N, 2),
                              campo(QStringLiteral("Código da Unidade"), N, 2),
                              campo(QStringLiteral("Código da Obra"), N, 4),
                              campo(QStringLiteral("Ano da Obra"), N, 4),
                              campo(QStringLiteral("Especificação da Obra"), S, 100),
                              inicio(QStringLiteral("Latitude"), N, 8),
                              inicio(QStringLiteral("Longitude"), N, 8),
                              campo(QStringLiteral("Unidade de Medida"), S, 2),
                              inicio(QStringLiteral("Quantidade"), N, 5),
                              campo(QStringLiteral("Endereço da Obra"), S, 100),
                              campo(QStringLiteral("Bairro da Obra"), S, 20),
                              campo(QStringLiteral("Nome do Fiscal da Obra"), S, 50),
                              campo(QStringLiteral("CPF do Fiscal da Obra"), CPFSemPontos, 11),
                          }};
const FileLayout kCob{"COB", {&kReg10}};

const QString kCadastroObras = QStringLiteral("VORNIS > Cadastros Auxiliares > 15 - Cadastro de Obras");
const QString kCadastroFiscais =
    QStringLiteral("VORNIS > Cadastros Auxiliares > 15 - Cadastro de Fiscais de Obra ");

bool unidadeMedidaAceita(const QString& unidade) {
    static const QSet<QString> codes{
        QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
        QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("11"),
        QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("15"),
        QStringLiteral("16"), QStringLiteral("17"), QStringLiteral("21"), QStringLiteral("22"),
        QStringLiteral("23"), QStringLiteral("24"), QStringLiteral("31"), QStringLiteral("32"),
        QStringLiteral("33"), QStringLiteral("41"), QStringLiteral("42"), QStringLiteral("51"),
        QStringLiteral("52"), QStringLiteral("53"), QStringLiteral("54"), QStringLiteral("61"),
        QStringLiteral("62"), QStringLiteral("99")};
    return codes.contains(funcoes::StrZero(unidade, 2));
}

// The findings of one works, in the order the file reports them.
void verificaObra(GenerationRun& run, const QString& codObra, const QString& endereco, const QString& bairro,
                  const QString& nomeFiscal, const QString& cpfFiscal, const QString& unidade,
                  const QString& quantidade) {
    const auto log = [&](const char* campo, const QString& descricao, const QString& resolver) {
        run.erro(QString::fromUtf8(campo), descricao, resolver);
    };
    if (codObra.size() > 4)
        log("Código da Obra",
            QStringLiteral("O Código da Obra não pode conter mais que 4 Digitos. Obra: ") + codObra,
            kCadastroObras);
    if (funcoes::Empty(endereco))
        log("Endereço da Obra", QStringLiteral("O Endereço da Obra não pode ser vazio. Obra: ") + codObra,
            kCadastroObras);
    if (funcoes::Empty(bairro))
        log("Bairro da Obra", QStringLiteral("O Bairro da Obra não pode ser vazio. Obra: ") + codObra,
            kCadastroObras);
    const bool semNome = funcoes::Empty(nomeFiscal);
    const bool semCpf = funcoes::OnlyDigit(cpfFiscal).isEmpty();
    const QString botaoFiscais = kCadastroObras + QStringLiteral(" > Edite a Obra > Botão \"Fiscais\" ");
    if (semNome && semCpf)
        log("Fiscal de Obra",
            QStringLiteral("O Fiscal de Obra precisa ser cadastrado para a Obra: ") + codObra, botaoFiscais);
    else if (semNome)
        log("Nome do Fiscal de Obra",
            QStringLiteral("O Nome do Fiscal de Obra não pode ser vazio. Obra: ") + codObra, botaoFiscais);
    else if (semCpf)
        log("CPF do Fiscal de Obra",
            QStringLiteral("O CPF do Fiscal de Obra não pode ser vazio. Obra: ") + codObra, kCadastroFiscais);
    else if (!funcoes::CPF(cpfFiscal))
        log("CPF do Fiscal de Obra", QStringLiteral("O CPF do Fiscal de Obra é inválido. Obra: ") + codObra,
            kCadastroFiscais);
    if (funcoes::Empty(unidade))
        log("Unidade de Medida",
            QStringLiteral("A Unidade de Medida da Obra não pode ser vazio. Obra: ") + codObra,
            kCadastroObras);
    else if (!unidadeMedidaAceita(unidade))
        log("Unidade de Medida", QStringLiteral("A Unidade de Medida da Obra é Inválida. Obra: ") + codObra,
            kCadastroObras);
    // The layout has five positions for the quantity: a longer one is written as its first five
    // characters, which is another number, so it is reported like an overlong works code.
    if (quantidade.size() > 5)
        log("Quantidade da Obra",
            QStringLiteral("A Quantidade da Obra não pode conter mais que 5 Digitos. Obra: ") + codObra +
                QStringLiteral(" - Quantidade: ") + quantidade,
            kCadastroObras);
}

// The inspector of each works (by its code, trailing blanks aside, as the base matches it): of
// those linked to it, the first in the order the inspectors' register is kept in. Read once: looked
// up per works, the base walked every inspector and every link for each.
class Fiscais {
  public:
    explicit Fiscais(GenerationRun& run) {
        QHash<qint64, qsizetype> porCodigo;
        dataset::DataSet& f = run.CdsAux(2);
        run.ExecutaSQL(QStringLiteral("SELECT f.codigo, f.nome, f.cpf FROM CADFISCAL f"), {}, f);
        for (f.first(); !f.eof(); f.next()) {
            porCodigo.insert(f.value(QStringLiteral("CODIGO")).toLongLong(), qsizetype(m_registro.size()));
            m_registro.push_back({f.asString(QStringLiteral("NOME")), f.asString(QStringLiteral("CPF"))});
        }
        dataset::DataSet& d = run.CdsAux(2);
        run.ExecutaSQL(QStringLiteral("SELECT d.numobra, d.numfiscal FROM cadobrafiscal d"), {}, d);
        for (d.first(); !d.eof(); d.next()) {
            const auto it = porCodigo.constFind(d.value(QStringLiteral("NUMFISCAL")).toLongLong());
            if (it == porCodigo.cend())
                continue;
            const QString obra = textoDaBase::semBrancosAoFim(d.asString(QStringLiteral("NUMOBRA")));
            const auto atual = m_porObra.constFind(obra);
            if (atual == m_porObra.cend() || it.value() < atual.value())
                m_porObra.insert(obra, it.value());
        }
    }
    // Name and CPF as the register has them; both empty when the works has none.
    std::pair<QString, QString> daObra(const QString& codigo) const {
        const auto it = m_porObra.constFind(textoDaBase::semBrancosAoFim(codigo));
        if (it == m_porObra.cend())
            return {};
        return m_registro[size_t(it.value())];
    }

  private:
    std::vector<std::pair<QString, QString>> m_registro;
    QHash<QString, qsizetype> m_porObra;
};

}  // namespace

void ANEXO_II_COB(GenerationRun& run) {
    if (!run.Criar_Arquivo(kCob))
        return;
    const RunContext& ctx = run.ctx();
    run.setDescrREG(QStringLiteral("10 – Cadastro de Obras em Andamento"));
    const Fiscais fiscais(run);
    dataset::DataSet& q = run.ExecutaSQL(
        QStringLiteral("SELECT c.unidade AS UnidadeMedida, CAST(c.quant AS NUMERIC(14,0)) as Quantidade, "
                       "c.ano AS ANOOBRA, c.sequencial AS CODOBRA, c.descricao AS ESPECIFICACAO, "
                       "c.lat_inicial as Latitude, c.long_inicial as Longitude, "
                       "c.localizacao as enderecoObra, c.bairro as bairroObra "
                       "FROM cadobra c INNER JOIN TabEmpresa t ON T.empresa = C.empresa "
                       "WHERE T.EMPRESA = ? ORDER BY c.ano, c.sequencial"),
        {ctx.entidade()});
    const auto texto = [&q](const char* name) { return q.asString(QString::fromLatin1(name)).trimmed(); };
    run.percorre(q, [&] {
        const QString codObra = texto("CODOBRA");
        const QString unidade = texto("UNIDADEMEDIDA");
        const QString quantidade = texto("QUANTIDADE");
        // The first 100 and 20 characters, trimmed, are what is checked and written.
        const QString endereco = q.asString(QStringLiteral("ENDERECOOBRA")).left(100).trimmed();
        const QString bairro = q.asString(QStringLiteral("BAIRROOBRA")).left(20).trimmed();
        const auto [nome, cpfFiscal] = q.isNull(QStringLiteral("CODOBRA"))
                                           ? std::pair<QString, QString>()
                                           : fiscais.daObra(q.asString(QStringLiteral("CODOBRA")));
        const QString nomeFiscal = nome.trimmed();
        verificaObra(run, codObra, endereco, bairro, nomeFiscal, cpfFiscal, unidade, quantidade);
        // The code keeps its last four characters (a longer one is reported above, not twice); the
        // coordinates and the quantity keep their first ones, where the N rule would keep the last.
        run.GravaRegistro(kReg10, {ctx.orgao, ctx.unidade, funcoes::Right(codObra, 4), texto("ANOOBRA"),
                                   texto("ESPECIFICACAO"), texto("LATITUDE"), texto("LONGITUDE"), unidade,
                                   quantidade, endereco, bairro, nomeFiscal, cpfFiscal});
    });
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
