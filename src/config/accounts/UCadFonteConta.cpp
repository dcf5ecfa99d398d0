/*
 * Edits the opening balances per account, source of funds, organ and unit kept in ZOZAV_DESCON_FR,
 * and imports them from last December's CTB1213.TXT. BtnImportarClick opens the file, turns the
 * entity number into the organ and unit of TABEMPRESA, and hands both to planejaSaldos.
 * planejaSaldos loads the entity's open DESCON accounts, indexes them by the identity the file
 * writes, and reads the file a line at a time into a PlanoSaldos without writing anything. Only
 * when that plan holds no error are its messages shown and its type changes asked. gravaSaldos
 * then writes the rows and the accepted types in one transaction, while one CaixaProgresso shows
 * the gauge for the reading and then for the writing.
 */
#include "config/accounts/UCadFonteConta.h"

#include "forms/FormKeys.h"
#include "generator/analysis/AnaliseSql.h"
#include "generator/treasury/SaldosCtb.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WidgetTags.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"
#include "shell/ui/uAppException.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace karvo::config {

using dataset::DataSet;
using karvo::ui::FileDialog;
using karvo::ui::MessageBox;
using shell::ui::guarded;

namespace {

const QString kAtencao = QStringLiteral("Atenção");

void aviso(const QString& texto, QWidget* janela) {
    MessageBox::show({QMessageBox::Warning, kAtencao, texto, QMessageBox::Ok, QMessageBox::Ok, {}}, janela);
}

// Blanks around the number are ignored; empty text, any other character or a value beyond int
// gives nothing, so " 12 " gives 12 and "" gives nothing.
std::optional<int> inteiro(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The entity's organ and unit codes in the form that planejaSaldos compares with the orgao and
// unidade fields of each file line.
QString doisDigitos(const QVariant& v) {
    return funcoes::StrZero(v.toString().trimmed(), 2);
}

// The box that shows how far the import has gone. It keeps the window from clicks while it is up (the
// import is under way) and lets it repaint as the gauge moves.
class CaixaProgresso {
  public:
    // There is no cancel button, and the box shows at once. Because autoClose and autoReset are
    // off, reaching the top of the gauge neither hides nor resets the box, so the same box can
    // serve the reading and then the writing.
    explicit CaixaProgresso(QWidget* janela) : m_caixa(janela) {
        m_caixa.setObjectName(QStringLiteral("CaixaProgresso"));
        m_caixa.setWindowTitle(QStringLiteral("Importação de Saldos"));
        m_caixa.setWindowModality(Qt::WindowModal);
        m_caixa.setCancelButton(nullptr);
        m_caixa.setMinimumDuration(0);
        m_caixa.setAutoClose(false);
        m_caixa.setAutoReset(false);
        m_caixa.setRange(0, kPassos);
    }
    // The gauge starts from zero for each stage. processEvents lets the new label paint before the
    // long work that follows holds the event loop.
    void etapa(const QString& texto) {
        m_caixa.setLabelText(texto);
        m_caixa.setValue(0);
        m_caixa.show();
        QCoreApplication::processEvents();
    }
    // The gauge moves (and the window repaints) only when a step of it is reached.
    ProgressoImportacao avanco() {
        // The lambda keeps this, so it must not be called after the CaixaProgresso is gone.
        // Example: feito 512 of total 2048 gives 512*1000/2048 = 250. A feito past total is
        // clamped to it, and a total of 0 fills the gauge. Because the value is set only when the
        // step changes, a file of many short lines does not repaint once per line.
        return [this](qint64 feito, qint64 total) {
            const int passo = total > 0 ? static_cast<int>(qMin(feito, total) * kPassos / total) : kPassos;
            if (passo != m_caixa.value())
                m_caixa.setValue(passo);
        };
    }
    void esconde() { m_caixa.hide(); }

  private:
    // The gauge's resolution: its range is 0 to 1000 whatever the size of the work.
    static constexpr int kPassos = 1000;
    QProgressDialog m_caixa;
};

// One open DESCON account: its key, its source as the three source columns joined, its trimmed
// CLASSPI, and the identity the court file would write for it.
struct ContaAberta {
    QString conta, fonte, classe;
    generator::ctb::ContaCtb id;
};

}  // namespace

// The accounts are read, and their read-only transaction committed, before the first line of the
// file is read, so no transaction stays open during the reading.
PlanoSaldos planejaSaldos(db::Connection& conexao, int empresa, const QString& orgao, const QString& unidade,
                          const QString& contaTce, anterior::LeitorLinhas& arquivo,
                          const ProgressoImportacao& progresso) {
    PlanoSaldos plano;
    QList<ContaAberta> contas;
    {
        db::Transaction tx(conexao, db::Transaction::Mode::ReadOnly);
        // COALESCE turns a null part into an empty one, so an account with one null column still
        // has a FONTE made of the other parts instead of a null one.
        const generator::analise::Linhas rows(
            tx,
            QStringLiteral(
                "SELECT CONTA, CLASSPI, BANCO, AGENCIA, AGENCIA_XML, CONTA_XML, DV_CONTA_XML, "
                "COALESCE(FONGRUPO, '') || COALESCE(FONCODIGO, '') || COALESCE(VINGRUPO, '') AS FONTE "
                "FROM DESCON WHERE EMPRESA = ? AND DATA_ENCERRA IS NULL ORDER BY CONTA"),
            {empresa});
        tx.commit();
        // Each account's identity in the file's form comes from generator::ctb::identidadeCtb,
        // given the row's columns and the trimmed court-field switch.
        for (int i = 0; i < rows.count(); ++i) {
            const auto v = [&](const char* c) { return rows.value(i, QString::fromLatin1(c)).toString(); };
            generator::ctb::ContaRegistro r{v("CLASSPI"), v("BANCO"),     v("AGENCIA"),     v("AGENCIA_XML"),
                                            v("CONTA"),   v("CONTA_XML"), v("DV_CONTA_XML")};
            contas.append({v("CONTA"), v("FONTE"), v("CLASSPI").trimmed(),
                           generator::ctb::identidadeCtb(r, contaTce.trimmed())});
        }
    }
    // The accounts by the identity the file writes, and the planned row of each account, source,
    // organ and unit: a file of any length is matched without a pass over the accounts per line.
    const auto identidade = [](const QString& banco, const QString& agencia, const QString& conta,
                               const QString& digito) {
        // The '|' keeps fields of different widths apart, so bank "1" with agency "23" and bank
        // "12" with agency "3" give different keys.
        return banco + u'|' + agencia + u'|' + conta + u'|' + digito;
    };
    // A key can hold several accounts, because two accounts can give the same identity; that case
    // is reported instead of picking one.
    QHash<QString, QList<qsizetype>> porIdentidade;
    for (qsizetype i = 0; i < contas.size(); ++i) {
        const generator::ctb::ContaCtb& id = contas.at(i).id;
        porIdentidade[identidade(id.banco, id.agencia, id.conta, id.digVerif)].append(i);
    }
    // The key of account, source, organ and unit, mapped to that row's index in plano.linhas.
    QHash<QString, qsizetype> planejada;
    // The accounts already put in plano.tipos, so that each account is asked about its type once.
    QSet<QString> tiposVistos;

    QString texto;
    while (arquivo.proxima(texto)) {
        if (progresso)
            progresso(arquivo.lidos(), arquivo.tamanho());
        QString erroSaldo;
        const std::optional<anterior::LinhaCtb> lida =
            anterior::linhaCtb(texto, arquivo.numero(), &erroSaldo);
        // Balance errors are gathered from every line of the file, even after the first one, so
        // the final message names them all.
        if (!erroSaldo.isEmpty())
            plano.errosSaldo.append(erroSaldo);
        // After a line that stops the import the rest is only read for its balances.
        if (!lida || !plano.errosSaldo.isEmpty() || !plano.erro.isEmpty())
            continue;
        const anterior::LinhaCtb& l = *lida;
        // A zero balance plans no row and does not check the account's type.
        if (l.saldoFinal.isZero())
            continue;
        const std::optional<QString> banco = anterior::semZeros(l.banco);
        const std::optional<QString> agencia = anterior::semZeros(l.agencia);
        const std::optional<QString> conta = anterior::semZeros(l.conta);
        // Only the first such line is named: once plano.erro is set, the test above skips every
        // later line before it reaches this point.
        if (!banco || !agencia || !conta) {
            plano.erro = QStringLiteral("Linha %1 do arquivo: conta bancária inválida.").arg(l.linha);
            continue;
        }
        // The account as the messages show it, without leading zeros, with the check digit kept as
        // the file writes it.
        const QString nome = *conta + u'-' + l.digVerif;
        const QList<qsizetype> achadas =
            porIdentidade.value(identidade(l.banco, l.agencia, l.conta, l.digVerif.trimmed()));
        if (achadas.isEmpty()) {
            plano.mensagens.append(
                QStringLiteral("Importação Ignorada! \rConta não encontrada para importação: ") + nome +
                QStringLiteral("\rBanco: ") + *banco + QStringLiteral(" Agencia: ") + *agencia +
                QStringLiteral("\r") +
                (contaTce.trimmed() == QLatin1String("S")
                     ? QStringLiteral("Ajustar Campos XML no GALM")
                     : QStringLiteral("Ajustar Campo Conta Completa no GALM")));
            continue;
        }
        if (achadas.size() > 1) {
            plano.mensagens.append(
                QStringLiteral("Importação Ignorada! \rConta com mais de um relacionamento no cadastro: ") +
                nome + QStringLiteral("\rBanco: ") + *banco + QStringLiteral(" Agencia: ") + *agencia);
            continue;
        }
        const ContaAberta& c = contas.at(achadas.first());
        SaldoFonte s;
        s.conta = c.conta;
        s.fonte = l.fonte;
        s.orgao = l.orgao;
        s.unidade = l.unidade;
        s.saldo = l.saldoFinal;
        // A negative balance is moved whole to source 100000 of the line's own organ and unit. A
        // positive balance is moved whole to the account's registered source in the entity's organ
        // and unit when the line's source, organ or unit differs from those. Example: a line with
        // source 010000, organ 01 and unit 02, for an account of source 010000 in an entity of
        // organ 01 and unit 02, plans no transfer.
        if (l.saldoFinal.isNegative()) {
            s.transfere = true;
            s.fonteTransf = QStringLiteral("100000");
            s.orgaoTransf = l.orgao;
            s.unidadeTransf = l.unidade;
            s.saldoTransf = l.saldoFinal;
        } else if (l.fonte != c.fonte || l.orgao != orgao || l.unidade != unidade) {
            s.transfere = true;
            s.fonteTransf = c.fonte;
            s.orgaoTransf = orgao;
            s.unidadeTransf = unidade;
            s.saldoTransf = l.saldoFinal;
        }
        // A repeated key replaces the earlier row in place, so the row keeps the position of the
        // first line that planned it.
        const QString chave = s.conta + u'|' + s.fonte + u'|' + s.orgao + u'|' + s.unidade;
        if (const auto it = planejada.constFind(chave); it != planejada.cend()) {
            plano.linhas[it.value()] = s;
        } else {
            planejada.insert(chave, plano.linhas.size());
            plano.linhas.append(s);
        }

        // Only the last character of the file's type is compared with the trimmed CLASSPI. Once an
        // account is listed, a later line giving it yet another type adds nothing.
        const QString tipo = l.tipoConta.right(1);
        if (c.classe != tipo && !tiposVistos.contains(c.conta)) {
            tiposVistos.insert(c.conta);
            plano.tipos.append({c.conta, nome, tipo});
        }
    }
    return plano;
}

// Each row is first deleted by its four-column key and then inserted, so an existing row is
// replaced and rows the plan does not name stay as they were. Nothing is committed until the last
// statement has run.
void gravaSaldos(db::Connection& conexao, const QList<SaldoFonte>& linhas, const QList<TipoDiferente>& tipos,
                 const ProgressoImportacao& progresso) {
    db::Transaction tx(conexao);
    db::Statement apaga(conexao,
                        QStringLiteral("DELETE FROM ZOZAV_DESCON_FR WHERE CONTA = ? AND FONTEREC = ? "
                                       "AND CODORGAO = ? AND CODUNID = ?"));
    db::Statement insere(conexao,
                         QStringLiteral("INSERT INTO ZOZAV_DESCON_FR (CONTA, FONTEREC, CODORGAO, CODUNID, "
                                        "SALDOINICIAL, FRTRANSF1, ORGTRANSF1, UNITRANSF1, SALDOTRANSF1) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    qint64 feitas = 0;
    for (const SaldoFonte& s : linhas) {
        apaga.execute(tx, {s.conta, s.fonte, s.orgao, s.unidade});
        // A default QVariant is null, so without a transfer the four transfer columns are written
        // as NULL.
        const QVariant nulo;
        insere.execute(
            tx, {s.conta, s.fonte, s.orgao, s.unidade, QVariant::fromValue(s.saldo),
                 s.transfere ? QVariant(s.fonteTransf) : nulo, s.transfere ? QVariant(s.orgaoTransf) : nulo,
                 s.transfere ? QVariant(s.unidadeTransf) : nulo,
                 s.transfere ? QVariant::fromValue(s.saldoTransf) : nulo});
        // The gauge counts the rows only; the type updates that follow are not counted.
        if (progresso)
            progresso(++feitas, linhas.size());
    }
    // Only the types accepted in the window reach this point, each one setting the account's
    // CLASSPI to the file's digit.
    db::Statement tipo(conexao, QStringLiteral("UPDATE DESCON SET CLASSPI = ? WHERE CONTA = ?"));
    for (const TipoDiferente& t : tipos)
        tipo.execute(tx, {t.tipo, t.conta});
    tx.commit();
}

// The rows are keyed by account, source, organ and unit, the same key that gravaSaldos deletes by
// and that planejaSaldos plans by.
TFrmCadFonteConta::TFrmCadFonteConta(shell::TDM& dm, QWidget* parent)
    : TFrmCadastroTabelaPropria(dm, QStringLiteral("Configuração de Saldos de Banco por Fonte de Recurso"),
                                parent) {
    setObjectName(QStringLiteral("FrmCadFonteConta"));
    linhas().setCommandText(QStringLiteral("SELECT * FROM ZOZAV_DESCON_FR ORDER BY CONTA,FONTEREC"));
    linhas().setUpdateTable({QStringLiteral("ZOZAV_DESCON_FR"),
                             {QStringLiteral("CONTA"), QStringLiteral("FONTEREC"), QStringLiteral("CODORGAO"),
                              QStringLiteral("CODUNID")},
                             {},
                             {}});
    DbConta = addTextField(QStringLiteral("Conta Bancária"), QStringLiteral("CONTA"),
                           QStringLiteral("Campo Conta Obrigatório!"), QStringLiteral("DbConta"));
    // Shows DESCON.CONTAC for the account typed in DbConta; it is not a column of the row.
    LbConta = new QLabel(this);
    LbConta->setObjectName(QStringLiteral("LbConta"));
    addControl(QString(), LbConta);
    DbFonteRec =
        addTextField(QStringLiteral("Fonte de Recurso"), QStringLiteral("FONTEREC"),
                     QStringLiteral("Campo Fonte de Recurso Obrigatório!"), QStringLiteral("DbFonteRec"));
    // Organ and unit belong to the row's key: named as the window shows them, not as columns.
    DbCodOrgao =
        addTextField(QStringLiteral("Órgão Origem"), QStringLiteral("CODORGAO"),
                     QStringLiteral("Campo Órgão Origem Obrigatório!"), QStringLiteral("DbCodOrgao"));
    DbCodUnid = addTextField(QStringLiteral("Unid Origem"), QStringLiteral("CODUNID"),
                             QStringLiteral("Campo Unid Origem Obrigatório!"), QStringLiteral("DbCodUnid"));
    DbSaldoInicial = addTextField(QStringLiteral("Saldo Inicial"), QStringLiteral("SALDOINICIAL"), {},
                                  QStringLiteral("DbSaldoInicial"));
    DbFrTransf1 = addTextField(QStringLiteral("TRANSFERÊNCIA 1 - Fonte de Recurso"),
                               QStringLiteral("FRTRANSF1"), {}, QStringLiteral("DbFrTransf1"));
    DbOrgTransf1 = addTextField(QStringLiteral("TRANSFERÊNCIA 1 - Órgão"), QStringLiteral("ORGTRANSF1"), {},
                                QStringLiteral("DbOrgTransf1"));
    DbUniTransf1 = addTextField(QStringLiteral("TRANSFERÊNCIA 1 - Unidade"), QStringLiteral("UNITRANSF1"), {},
                                QStringLiteral("DbUniTransf1"));
    DbSaldoTransf1 = addTextField(QStringLiteral("TRANSFERÊNCIA 1 - Saldo da Fonte de Recurso"),
                                  QStringLiteral("SALDOTRANSF1"), {}, QStringLiteral("DbSaldoTransf1"));
    DbFrTransf2 = addTextField(QStringLiteral("TRANSFERÊNCIA 2 - Fonte de Recurso"),
                               QStringLiteral("FRTRANSF2"), {}, QStringLiteral("DbFrTransf2"));
    DbOrgTransf2 = addTextField(QStringLiteral("TRANSFERÊNCIA 2 - Órgão"), QStringLiteral("ORGTRANSF2"), {},
                                QStringLiteral("DbOrgTransf2"));
    DbUniTransf2 = addTextField(QStringLiteral("TRANSFERÊNCIA 2 - Unidade"), QStringLiteral("UNITRANSF2"), {},
                                QStringLiteral("DbUniTransf2"));
    DbSaldoTransf2 = addTextField(QStringLiteral("TRANSFERÊNCIA 2 - Saldo da Fonte de Recurso"),
                                  QStringLiteral("SALDOTRANSF2"), {}, QStringLiteral("DbSaldoTransf2"));

    // The import controls are added below the base window's own layout, outside the row's fields.
    EdImportar = new QLineEdit(this);
    EdImportar->setObjectName(QStringLiteral("EdImportar"));
    BtnPasta = new QToolButton(this);
    BtnPasta->setObjectName(QStringLiteral("BtnPasta"));
    BtnPasta->setText(QStringLiteral("..."));
    EdEntidade = new QLineEdit(this);
    EdEntidade->setObjectName(QStringLiteral("EdEntidade"));
    EdEntidade->setMaximumWidth(80);
    forms::acceptDigitsOnly(EdEntidade);
    BtnImportar = new QPushButton(QStringLiteral("Importar"), this);
    BtnImportar->setObjectName(QStringLiteral("BtnImportar"));
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Informe a pasta do arquivo CTB1213.TXT a importar:"), this));
    rodape->addWidget(EdImportar, 1);
    rodape->addWidget(BtnPasta);
    rodape->addWidget(new QLabel(QStringLiteral("Entidade:"), this));
    rodape->addWidget(EdEntidade);
    rodape->addWidget(BtnImportar);
    // The cast works only because the base window's layout is a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addLayout(rodape);
    // Kept by the mode switches: what was typed stays for the next import.
    karvo::ui::setDataAware(EdImportar);
    karvo::ui::setDataAware(EdEntidade);

    connect(BtnImportar, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnImportarClick(); }, this); });
    connect(BtnPasta, &QToolButton::clicked, this, [this] { guarded([this] { BtnPastaClick(); }, this); });
    // The lookup runs only when the field is enabled, so focus leaving it in browse mode does
    // nothing.
    forms::onExit(DbConta, [this] {
        if (DbConta->isEnabled())
            guarded([this] { DbContaExit(); }, this);
    });
    // The remainder is worked out only while the field can be edited.
    forms::onExit(DbSaldoTransf2, [this] {
        if (DbSaldoTransf2->isEnabled())
            guarded([this] { DbSaldoTransf2Exit(); }, this);
    });
    // The import can start only from the list (Consulta); in every other state its four controls
    // are disabled.
    connect(&ciclo(), &forms::CicloCadastro::estadoMudou, this, [this](forms::CicloCadastro::Estado e) {
        mostraImportacao(e == forms::CicloCadastro::Estado::Consulta);
    });
}

// Direct child widgets are deleted here, while the base window's members still exist, instead of
// later in QWidget's own destructor.
TFrmCadFonteConta::~TFrmCadFonteConta() {
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TFrmCadFonteConta::mostraImportacao(bool consulta) {
    for (QWidget* w : std::initializer_list<QWidget*>{EdImportar, EdEntidade, BtnImportar, BtnPasta})
        w->setEnabled(consulta);
}

// Cancelling the dialog returns an empty path and keeps what was typed. A chosen folder gets a
// trailing separator in the platform's form.
void TFrmCadFonteConta::BtnPastaClick() {
    const QString pasta = FileDialog::getExistingDirectory(
        this, QStringLiteral("Pasta do arquivo CTB1213.TXT"), EdImportar->text());
    if (!pasta.isEmpty())
        EdImportar->setText(QDir::toNativeSeparators(pasta + u'/'));
}

// Empty text returns nothing before any statement or transaction is made. A key longer than the
// column's declared length is rejected before the transaction starts.
std::optional<QString> TFrmCadFonteConta::contaCompleta(const QString& conta) {
    if (conta.isEmpty())
        return std::nullopt;
    db::Connection& c = dm().Conexao();
    db::Statement s(c, QStringLiteral("SELECT CONTA, CONTAC FROM DESCON WHERE CONTA = ?"));
    // An account longer than the column is no account: the engine would refuse it instead.
    if (conta.size() > s.column(0).length)
        return std::nullopt;
    db::Transaction tx(c, db::Transaction::Mode::ReadOnly);
    s.execute(tx, {conta});
    std::optional<QString> contac;
    if (s.next())
        contac = s.value(1).toString();
    s.close();
    tx.commit();
    return contac;
}

// Unlike DbContaExit, an account that is not found clears the label here, so moving to another row
// never leaves the previous row's full number showing.
void TFrmCadFonteConta::mostraNomes() {
    LbConta->setText(contaCompleta(DbConta->text().trimmed()).value_or(QString()));
}

void TFrmCadFonteConta::DbContaExit() {
    // An account not found changes nothing.
    if (const auto contac = contaCompleta(DbConta->text().trimmed()))
        LbConta->setText(*contac);
}

// Only a transfer 2 balance of exactly "0", with its source, organ and unit all filled, is
// replaced by what transfer 1 leaves of the initial balance. Unreadable values count as zero.
// Example: initial 1500 and transfer 1 400 write "1100,00".
void TFrmCadFonteConta::DbSaldoTransf2Exit() {
    if (DbSaldoTransf2->text().trimmed() != QLatin1String("0"))
        return;
    for (QLineEdit* e : {DbFrTransf2, DbOrgTransf2, DbUniTransf2})
        if (e->text().trimmed().isEmpty())
            return;
    const std::optional<Decimal> inicial = Decimal::parseLenient(DbSaldoInicial->text());
    const std::optional<Decimal> transf1 = Decimal::parseLenient(DbSaldoTransf1->text());
    const Decimal resto = inicial.value_or(Decimal()) - transf1.value_or(Decimal());
    DbSaldoTransf2->setText(resto.toString(2, u','));
    // The computed text is committed to the row at once; typing into the field by itself would not
    // do that.
    binder().commitControl(DbSaldoTransf2);
}

// The file is opened first and stays open through planejaSaldos. An entity that is missing or not
// registered stops the import before anything is read.
void TFrmCadFonteConta::BtnImportarClick() {
    const QString pasta = EdImportar->text().trimmed();
    anterior::LeitorLinhas arquivo(pasta, QStringLiteral("CTB1213.TXT"));
    if (!arquivo.aberto()) {
        aviso(QStringLiteral("Arquivo não foi encontrado! Verifique!"), this);
        return;
    }
    const std::optional<int> empresa = inteiro(EdEntidade->text());
    if (!empresa) {
        aviso(QStringLiteral("Entidade não foi informado! Verifique!"), this);
        return;
    }
    QString orgao, unidade;
    {
        db::Transaction tx(dm().Conexao(), db::Transaction::Mode::ReadOnly);
        const generator::analise::Linhas r(
            tx,
            QStringLiteral(
                "SELECT CODAUDESP AS CODORGAO, COD_UNID AS CODUNID FROM TABEMPRESA WHERE EMPRESA = ?"),
            {*empresa});
        tx.commit();
        if (r.isEmpty()) {
            aviso(QStringLiteral("Entidade não cadastrada! Verifique!"), this);
            return;
        }
        // Only the first TABEMPRESA row of the entity is used.
        orgao = doisDigitos(r.value(0, QStringLiteral("CODORGAO")));
        unidade = doisDigitos(r.value(0, QStringLiteral("CODUNID")));
    }
    const QString contaTce = dm().Cliente().CONTATCE;
    // The box lives through the whole import, and the lambdas from avanco() refer to it.
    CaixaProgresso progresso(this);
    progresso.etapa(QStringLiteral("Lendo o arquivo CTB1213.TXT..."));
    const PlanoSaldos plano =
        planejaSaldos(dm().Conexao(), *empresa, orgao, unidade, contaTce, arquivo, progresso.avanco());
    progresso.esconde();
    // The import ends by closing the window, after its error as after its last line.
    if (!plano.errosSaldo.isEmpty() || !plano.erro.isEmpty()) {
        // Balance errors take precedence over the account error and are joined with \r, one per
        // line.
        aviso(QStringLiteral("Erro ao fazer a Importação. \rErro: ") +
                  (plano.errosSaldo.isEmpty() ? plano.erro : plano.errosSaldo.join(u'\r')),
              this);
        close();
        return;
    }
    // Every skipped line is reported, one box at a time, before any type question is asked.
    for (const QString& m : plano.mensagens)
        MessageBox::showMessage(m, this);
    QList<TipoDiferente> aceitos;
    for (const TipoDiferente& t : plano.tipos) {
        // The box has no default button. Only the answers of Yes are written; any other answer
        // leaves that account's CLASSPI unchanged.
        if (MessageBox::show(
                {QMessageBox::Information,
                 QStringLiteral("Tipo de Conta"),
                 QStringLiteral("Conta Corrente com tipo de conta diferente que exercício anterior: ") +
                     t.nome +
                     QStringLiteral("\rDeseja atualizar o cad. atual com o mesmo tipo de conta do "
                                    "exercício anterior ?"),
                 QMessageBox::Yes | QMessageBox::No,
                 QMessageBox::NoButton,
                 {}},
                this) == QMessageBox::Yes)
            aceitos.append(t);
    }
    try {
        progresso.etapa(QStringLiteral("Gravando os saldos importados..."));
        gravaSaldos(dm().Conexao(), plano.linhas, aceitos, progresso.avanco());
        progresso.esconde();
    } catch (const db::Error& e) {
        // The box is hidden before any message, so the warning is not left behind the modal gauge.
        progresso.esconde();
        // A lost connection goes on to the outer guarded handler. Any other database error has
        // already been rolled back by gravaSaldos and is only reported here.
        if (e.isConnectionLost())
            throw;
        aviso(QStringLiteral("Erro ao fazer a Importação. \rErro: ") + e.text(), this);
        close();
        return;
    }
    MessageBox::showMessage(QStringLiteral("Processo Terminado!"), this);
    close();
}

}  // namespace karvo::config
