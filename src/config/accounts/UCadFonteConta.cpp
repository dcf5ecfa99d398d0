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

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

std::optional<int> inteiro(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QString doisDigitos(const QVariant& v) {
    return funcoes::StrZero(v.toString().trimmed(), 2);
}

struct ContaAberta {
    QString conta, fonte, classe;
    generator::ctb::ContaCtb id;
};

}  // namespace

PlanoSaldos planejaSaldos(db::Connection& conexao, int empresa, const QString& orgao, const QString& unidade,
                          const QString& contaTce, const QList<anterior::LinhaCtb>& linhas) {
    PlanoSaldos plano;
    QList<ContaAberta> contas;
    {
        db::Transaction tx(conexao, db::Transaction::Mode::ReadOnly);
        const generator::analise::Linhas rows(
            tx,
            QStringLiteral(
                "SELECT CONTA, CLASSPI, BANCO, AGENCIA, AGENCIA_XML, CONTA_XML, DV_CONTA_XML, "
                "COALESCE(FONGRUPO, '') || COALESCE(FONCODIGO, '') || COALESCE(VINGRUPO, '') AS FONTE "
                "FROM DESCON WHERE EMPRESA = ? AND DATA_ENCERRA IS NULL ORDER BY CONTA"),
            {empresa});
        tx.commit();
        for (int i = 0; i < rows.count(); ++i) {
            const auto v = [&](const char* c) { return rows.value(i, QString::fromLatin1(c)).toString(); };
            generator::ctb::ContaRegistro r{v("CLASSPI"), v("BANCO"),     v("AGENCIA"),     v("AGENCIA_XML"),
                                            v("CONTA"),   v("CONTA_XML"), v("DV_CONTA_XML")};
            contas.append({v("CONTA"), v("FONTE"), v("CLASSPI").trimmed(),
                           generator::ctb::identidadeCtb(r, contaTce.trimmed())});
        }
    }

    QStringList tiposVistos;
    for (const anterior::LinhaCtb& l : linhas) {
        if (l.saldoFinal.isZero())
            continue;
        const std::optional<QString> banco = anterior::semZeros(l.banco);
        const std::optional<QString> agencia = anterior::semZeros(l.agencia);
        const std::optional<QString> conta = anterior::semZeros(l.conta);
        if (!banco || !agencia || !conta) {
            plano.erro = QStringLiteral("Linha %1 do arquivo: conta bancária inválida.").arg(l.linha);
            return plano;
        }
        const QString nome = *conta + u'-' + l.digVerif;
        QList<const ContaAberta*> achadas;
        for (const ContaAberta& c : contas)
            if (c.id.banco == l.banco && c.id.agencia == l.agencia && c.id.conta == l.conta &&
                c.id.digVerif == l.digVerif.trimmed())
                achadas.append(&c);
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
        const ContaAberta& c = *achadas.first();
        SaldoFonte s;
        s.conta = c.conta;
        s.fonte = l.fonte;
        s.orgao = l.orgao;
        s.unidade = l.unidade;
        s.saldo = l.saldoFinal;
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
        plano.linhas.append(s);

        const QString tipo = l.tipoConta.right(1);
        if (c.classe != tipo && !tiposVistos.contains(c.conta)) {
            tiposVistos.append(c.conta);
            plano.tipos.append({c.conta, nome, tipo});
        }
    }
    return plano;
}

void gravaSaldos(db::Connection& conexao, const QList<SaldoFonte>& linhas,
                 const QList<TipoDiferente>& tipos) {
    db::Transaction tx(conexao);
    db::Statement apaga(conexao,
                        QStringLiteral("DELETE FROM ZOZAV_DESCON_FR WHERE CONTA = ? AND FONTEREC = ? "
                                       "AND CODORGAO = ? AND CODUNID = ?"));
    db::Statement insere(conexao,
                         QStringLiteral("INSERT INTO ZOZAV_DESCON_FR (CONTA, FONTEREC, CODORGAO, CODUNID, "
                                        "SALDOINICIAL, FRTRANSF1, ORGTRANSF1, UNITRANSF1, SALDOTRANSF1) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const SaldoFonte& s : linhas) {
        apaga.execute(tx, {s.conta, s.fonte, s.orgao, s.unidade});
        const QVariant nulo;
        insere.execute(
            tx, {s.conta, s.fonte, s.orgao, s.unidade, QVariant::fromValue(s.saldo),
                 s.transfere ? QVariant(s.fonteTransf) : nulo, s.transfere ? QVariant(s.orgaoTransf) : nulo,
                 s.transfere ? QVariant(s.unidadeTransf) : nulo,
                 s.transfere ? QVariant::fromValue(s.saldoTransf) : nulo});
    }
    db::Statement tipo(conexao, QStringLiteral("UPDATE DESCON SET CLASSPI = ? WHERE CONTA = ?"));
    for (const TipoDiferente& t : tipos)
        tipo.execute(tx, {t.tipo, t.conta});
    tx.commit();
}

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
    static_cast<QVBoxLayout*>(layout())->addLayout(rodape);
    // Kept by the mode switches: what was typed stays for the next import.
    karvo::ui::setDataAware(EdImportar);
    karvo::ui::setDataAware(EdEntidade);

    connect(BtnImportar, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnImportarClick(); }, this); });
    connect(BtnPasta, &QToolButton::clicked, this, [this] { guarded([this] { BtnPastaClick(); }, this); });
    forms::onExit(DbConta, [this] {
        if (DbConta->isEnabled())
            guarded([this] { DbContaExit(); }, this);
    });
    forms::onExit(DbSaldoTransf2, [this] {
        if (DbSaldoTransf2->isEnabled())
            guarded([this] { DbSaldoTransf2Exit(); }, this);
    });
    connect(&ciclo(), &forms::CicloCadastro::estadoMudou, this, [this](forms::CicloCadastro::Estado e) {
        mostraImportacao(e == forms::CicloCadastro::Estado::Consulta);
    });
}

TFrmCadFonteConta::~TFrmCadFonteConta() {
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TFrmCadFonteConta::mostraImportacao(bool consulta) {
    for (QWidget* w : std::initializer_list<QWidget*>{EdImportar, EdEntidade, BtnImportar, BtnPasta})
        w->setEnabled(consulta);
}

void TFrmCadFonteConta::BtnPastaClick() {
    const QString pasta = FileDialog::getExistingDirectory(
        this, QStringLiteral("Pasta do arquivo CTB1213.TXT"), EdImportar->text());
    if (!pasta.isEmpty())
        EdImportar->setText(QDir::toNativeSeparators(pasta + u'/'));
}

std::optional<QString> TFrmCadFonteConta::contaCompleta(const QString& conta) {
    if (conta.isEmpty())
        return std::nullopt;
    db::Transaction tx(dm().Conexao(), db::Transaction::Mode::ReadOnly);
    const generator::analise::Linhas r(tx, QStringLiteral("SELECT CONTA, CONTAC FROM DESCON WHERE CONTA = ?"),
                                       {conta});
    tx.commit();
    if (r.isEmpty())
        return std::nullopt;
    return r.value(0, QStringLiteral("CONTAC")).toString();
}

void TFrmCadFonteConta::mostraNomes() {
    LbConta->setText(contaCompleta(DbConta->text().trimmed()).value_or(QString()));
}

void TFrmCadFonteConta::DbContaExit() {
    // An account not found changes nothing.
    if (const auto contac = contaCompleta(DbConta->text().trimmed()))
        LbConta->setText(*contac);
}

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
    binder().commitControl(DbSaldoTransf2);
}

void TFrmCadFonteConta::BtnImportarClick() {
    const QString pasta = EdImportar->text().trimmed();
    const std::optional<anterior::Arquivo> arquivo =
        anterior::leArquivo(pasta, QStringLiteral("CTB1213.TXT"));
    if (!arquivo) {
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
        orgao = doisDigitos(r.value(0, QStringLiteral("CODORGAO")));
        unidade = doisDigitos(r.value(0, QStringLiteral("CODUNID")));
    }
    QStringList erros;
    const QList<anterior::LinhaCtb> linhas = anterior::linhasCtb(arquivo->linhas, &erros);
    // The import ends by closing the window, after its error as after its last line.
    if (!erros.isEmpty()) {
        aviso(QStringLiteral("Erro ao fazer a Importação. \rErro: ") + erros.join(u'\r'), this);
        close();
        return;
    }
    const PlanoSaldos plano =
        planejaSaldos(dm().Conexao(), *empresa, orgao, unidade, dm().Cliente().CONTATCE, linhas);
    if (!plano.erro.isEmpty()) {
        aviso(QStringLiteral("Erro ao fazer a Importação. \rErro: ") + plano.erro, this);
        close();
        return;
    }
    for (const QString& m : plano.mensagens)
        MessageBox::showMessage(m, this);
    QList<TipoDiferente> aceitos;
    for (const TipoDiferente& t : plano.tipos) {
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
        gravaSaldos(dm().Conexao(), plano.linhas, aceitos);
    } catch (const db::Error& e) {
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
