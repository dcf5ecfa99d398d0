/*
 * Register window for refused extra-budgetary numbers and their replacements, on a KARVO_MS_EXTRA
 * dataset the window owns. The constructor lays out the entity, the refused and replacement
 * numbers and a hint. It hooks the replacement field's exit to DbNumeroParaExit, which proposes a
 * number from the commitments when the field is left empty or at 0. validaRegistro stamps the
 * category on each save.
 */
#include "config/registers/UCadExtra.h"

#include "forms/FormKeys.h"
#include "platform/db/Database.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"
#include "shell/ui/uAppException.h"

#include <QLabel>
#include <QLineEdit>

namespace karvo::config {

using dataset::DataSet;

namespace {

// A typed code as a number; nothing when it is none.
std::optional<qint64> numero(const QString& texto) {
    // Trims and parses as 64-bit: " 42 " gives 42, while "" or "12a" gives nothing.
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

}  // namespace

// The dataset is created in the base's argument list and handed to the base. Because the member is
// set after the base, m_extra then takes ownership of that same object through table().
TFrmCadExtra::TFrmCadExtra(shell::TDM& dm, QWidget* parent)
    : forms::TFrmCadastroBase(dm, *new DataSet, QStringLiteral("Configuração de Número Extra Inválido"),
                              parent),
      m_extra(&table()) {
    setObjectName(QStringLiteral("FrmCadExtra"));
    m_extra->setCommandText(QStringLiteral("SELECT * FROM KARVO_MS_EXTRA"));
    // The key is entity, category and refused number, so an entity has one replacement per refused
    // number in a category.
    m_extra->setUpdateTable(
        {QStringLiteral("KARVO_MS_EXTRA"),
         {QStringLiteral("EMPRESA"), QStringLiteral("CATEGORIA"), QStringLiteral("NUMERODE")},
         {},
         {}});
    addEntityField(QStringLiteral("Entidade"), QStringLiteral("EMPRESA"),
                   QStringLiteral("Campo Empresa Obrigatório!"));
    DbNumeroDe = addTextField(QStringLiteral("Número Extra De.."), QStringLiteral("NUMERODE"),
                              QStringLiteral("Campo Número Extra de.. Obrigatório!"),
                              QStringLiteral("DbNumeroDe"), true);
    DbNumeroPara = addTextField(QStringLiteral("Número Extra Para.."), QStringLiteral("NUMEROPARA"),
                                QStringLiteral("Campo Número Extra para.. Obrigatório!"),
                                QStringLiteral("DbNumeroPara"), true);
    LbDica = new QLabel(QStringLiteral("( Informe '0' para obter automaticamente )"));
    LbDica->setObjectName(QStringLiteral("LbDica"));
    addControl(QString(), LbDica);
    setGridColumns({{QStringLiteral("EMPRESA"), {}},
                    {QStringLiteral("CATEGORIA"), {}},
                    {QStringLiteral("NUMERODE"), {}},
                    {QStringLiteral("NUMEROPARA"), {}}});
    // The proposal runs only while the field is enabled, and through shell::ui::guarded.
    forms::onExit(DbNumeroPara, [this] {
        if (DbNumeroPara->isEnabled())
            shell::ui::guarded([this] { DbNumeroParaExit(); }, this);
    });
}

TFrmCadExtra::~TFrmCadExtra() {
    // The controls go before the table they show.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TFrmCadExtra::abreTabela() {
    m_extra->setConnection(&dm().Conexao());
    forms::TFrmCadastroBase::abreTabela();
}

void TFrmCadExtra::DbNumeroParaExit() {
    const QString para = DbNumeroPara->text().trimmed();
    // A typed replacement other than 0 is kept as it is.
    if (!para.isEmpty() && para != QLatin1String("0"))
        return;
    const std::optional<qint64> empresa = numero(DbEmpresa->text());
    const std::optional<qint64> de = numero(DbNumeroDe->text());
    if (!empresa || !de)
        return;  // nothing to look the proposal up by
    db::Transaction tx(dm().Conexao(), db::Transaction::Mode::ReadOnly);
    // Example with entity 3 and refused number 500: the query takes the highest PKEMP below 500
    // with TPEM not 'EX' among commitments whose FICHA has a DESDIS row of entity 3. It skips any
    // number entity 3 already uses as NUMEROPARA. No match leaves the field unchanged.
    const QVariant proposta = tx.scalar(
        QStringLiteral(
            "SELECT FIRST 1 A.PKEMP FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE "
            "A.PKEMP < ? AND A.TPEM <> 'EX' AND B.EMPRESA = ? AND A.PKEMP NOT IN (SELECT K.NUMEROPARA "
            "FROM KARVO_MS_EXTRA K WHERE K.EMPRESA = ? AND K.NUMEROPARA IS NOT NULL) ORDER BY A.PKEMP "
            "DESC"),
        {*de, *empresa, *empresa});
    tx.commit();
    if (proposta.isNull() || !proposta.isValid())
        return;
    DbNumeroPara->setText(proposta.toString());
    // Writes the proposal into the current record's NUMEROPARA.
    binder().commitControl(DbNumeroPara);
}

bool TFrmCadExtra::validaRegistro() {
    // The only category the payment-order file reads.
    table().setValue(QStringLiteral("CATEGORIA"), 1);
    return true;
}

}  // namespace karvo::config
