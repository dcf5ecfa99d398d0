// "Imprimir" of the annex chooser: the print context, the signature check, the wait box and the
// dispatch of the selected row.
#include "platform/ui/AguardeVista.h"
#include "platform/ui/MessageBox.h"
#include "reports/chooser/CatalogoAnexos.h"
#include "reports/chooser/UAnexos.h"
#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"
#include "shell/ui/uAppException.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace karvo::reports {

using ui::MessageBox;

void TFrmAnexos::BtnImprimirClick() {
    shell::ui::guarded(
        [this] {
            // Nothing chosen: said before the context and the signatures are asked for.
            if (!linhaSelecionada()) {
                MessageBox::information(QStringLiteral("Atenção"),
                                        QStringLiteral("Selecione na lista o relatório a imprimir!"), this);
                return;
            }
            // A report reads on a live connection (the server may have restarted since the last one).
            m_dm.ConexaoViva();
            if (!preencheContexto())
                return;
            // The wait box shows while the report is read and laid out; it goes before the preview or
            // any box shows (they hide it), and when the report fails.
            auto aguarde = std::make_unique<ui::TfrmAguardeVista>();
            aguarde->setMaximum(1);
            aguarde->show();
            aguarde->repaint();
            QCoreApplication::processEvents();
            imprimeLinhaSelecionada();
        },
        this);
}

bool TFrmAnexos::preencheContexto() {
    ContextoImpressao& c = m_contexto;
    // 1. Entity and group start over.
    c.CodEMP = QStringLiteral("0");
    c.CodEMPRESAS.clear();
    c.RgEntidade = RgEntidadeItemIndex();
    c.EdtEmpresa = EdtEmpresa->text();
    c.EdtGrupo = EdtGrupo->text();
    c.NomeGrupo = NomeGrupo->text();
    c.EdtMes = EdtMes->currentText();
    c.EdtMesIndex = EdtMes->currentIndex();
    c.CheckData = CheckData->isChecked();
    c.EdVingrupo = EdVingrupo->text();
    c.EdVinCodigo = EdVinCodigo->text();

    // 2. One entity.
    if (c.RgEntidade == kEntidade) {
        if (EdtEmpresa->text().isEmpty()) {
            MessageBox::show({QMessageBox::NoIcon,
                              QStringLiteral("Atenção"),
                              QStringLiteral("Empresa deve ser informada!"),
                              QMessageBox::Ok,
                              QMessageBox::Ok,
                              {}},
                             this);
            return false;
        }
        c.CodEMP = shell::codigoEntidade(EdtEmpresa->text());
    }
    // 3. A group.
    if (c.RgEntidade == kGrupo) {
        if (EdtGrupo->text().isEmpty()) {
            MessageBox::show({QMessageBox::NoIcon,
                              QStringLiteral("Atenção"),
                              QStringLiteral("Grupo deve ser informado!"),
                              QMessageBox::Ok,
                              QMessageBox::Ok,
                              {}},
                             this);
            return false;
        }
        const QString lista = m_servicos->ACHA_GRUPO(EdtGrupo->text());
        if (lista.isEmpty()) {
            MessageBox::information(QStringLiteral("Atenção"),
                                    QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo!"), this);
            return false;
        }
        c.CodEMPRESAS = lista;
    }
    // 4. The month and its bounds in the exercise year of the INI file.
    m_dm.Conexao();  // ExercicioAtual is read from the INI file at connect
    const QString ano = m_dm.ExercicioAtual;
    const bool lrf = PageGeral->currentIndex() == kAbaLrf;
    if (lrf) {
        c.MesATU.clear();
        c.DataIni.clear();
        c.DataFim.clear();
    } else {
        c.MesATU = EdtMes->currentText().left(2);
        c.DataIni = primeiroDiaMes(c.MesATU, ano);
        c.DataFim = ultimoDiaMes(c.MesATU, ano);
    }
    // 5. Signatures: the store filtered on the entity for the report's signature block.
    const bool segue =
        m_servicos->VerificaAssinatura(c.CodEMP, [this](const QString& caption, const QString& text) {
            return MessageBox::show({QMessageBox::Question,
                                     caption,
                                     text,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No,
                                     {}},
                                    this) == QMessageBox::Yes;
        });
    if (!segue) {
        btnAssinaturasClick();
        return false;
    }
    dataset::DataSet& assinatura = m_servicos->CdsAssinatura();
    const bool linha = !assinatura.isEmpty();
    if (linha)
        assinatura.first();
    c.RegiaoESQ = linha && assinatura.asBool(QStringLiteral("FAZ_ESQUERDA"));
    c.RegiaoCEN = linha && assinatura.asBool(QStringLiteral("FAZ_CENTRO"));
    c.RegiaoDIR = linha && assinatura.asBool(QStringLiteral("FAZ_DIREITA"));
    // 6. The date line.
    c.vsDataAssinatura = linhaDataAssinatura(CheckUltimaData->isChecked(), lrf, EdtMes->currentText(), ano,
                                             QDate::currentDate());
    return true;
}

bool TFrmAnexos::linhaSelecionada() const {
    const QListWidget* lista = listaAtiva();
    const int atual = lista->currentRow();
    return atual >= 0 && lista->item(atual)->isSelected();
}

void TFrmAnexos::imprimeLinhaSelecionada() {
    if (!linhaSelecionada())
        return;
    const int atual = listaAtiva()->currentRow();
    const LinhaAnexo& linha = linhasDaAba(PageGeral->currentIndex()).at(atual);
    switch (linha.acao) {
        case AcaoLinha::Relatorio: {
            std::unique_ptr<RelatorioAnexo> relatorio = linha.fabrica(*m_servicos, m_contexto, this);
            if (linha.tag)
                relatorio->Tag = EdtMes->currentIndex() + 1;
            relatorio->SpeedButton1Click();
            break;
        }
        case AcaoLinha::Qubren:
            MessageBox::information(QStringLiteral("Atenção"), textoQubren(), this);
            break;
        case AcaoLinha::Torvel:
            MessageBox::information(QStringLiteral("Atenção"), textoTorvel(), this);
            break;
        case AcaoLinha::Vornis:
            MessageBox::information(QStringLiteral("Atenção"), textoVornis(), this);
            break;
        case AcaoLinha::Indisponivel:
            MessageBox::information(QStringLiteral("Atenção"), textoIndisponivel(), this);
            break;
        case AcaoLinha::Janela:
            linha.janela(*m_servicos, m_contexto, EdtMes->currentIndex() + 1, this,
                         [this](QDialog& d) { return executaModal(d); });
            break;
    }
}

}  // namespace karvo::reports
