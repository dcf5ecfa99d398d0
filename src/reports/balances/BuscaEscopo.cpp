/*
 * Runs the scope box's searches for a window. Each exit handler hands saidaCodigo the typed edit,
 * its name label, the window's shared guard and the matching pick list as a fallback. Each pick
 * list writes the chosen code and name back into the EscopoEntidade controls.
 */
#include "reports/balances/BuscaEscopo.h"

#include "reports/common/EscopoEntidade.h"
#include "reports/common/SaidaCodigo.h"
#include "reports/lookups/LocalizaEmpGrupo.h"
#include "shell/BaseDados.h"
#include "shell/ui/ULocEmpresa.h"

#include <QLabel>
#include <QLineEdit>

namespace karvo::reports {

// The window's runner, when set (as tests do), answers the list instead of exec().
int BuscaEscopo::executa(QDialog& d) const {
    return m_modal ? m_modal(d) : d.exec();
}

void BuscaEscopo::saidaEmpresa() const {
    saidaCodigo(m_dm, CodigoDigitado::Empresa, *m_escopo.editempresa, *m_escopo.LABELEMPRESA, m_saindo,
                [this] { pesquisaEmpresa(); });
}

void BuscaEscopo::saidaGrupo() const {
    saidaCodigo(m_dm, CodigoDigitado::Grupo, *m_escopo.edgrupo, *m_escopo.LBLGRUPO, m_saindo,
                [this] { pesquisaGrupo(); });
}

void BuscaEscopo::pesquisaEmpresa() const {
    shell::ui::TFrmLocEmpresa pesquisa(m_dm, m_janela);
    if (executa(pesquisa) == QDialog::Accepted) {
        m_escopo.editempresa->setText(QString::number(pesquisa.EMPRESA()));
        m_escopo.LABELEMPRESA->setText(pesquisa.NOME());
    }
    // Focus returns to the entity edit whether or not a choice was made; the group search leaves
    // focus where it is.
    if (m_escopo.editempresa->isEnabled())
        m_escopo.editempresa->setFocus();
}

void BuscaEscopo::pesquisaGrupo() const {
    TFLocalizaEmpGrupo pesquisa(m_dm, m_janela);
    if (executa(pesquisa) == QDialog::Accepted) {
        m_escopo.edgrupo->setText(pesquisa.grupo().toString());
        m_escopo.LBLGRUPO->setText(pesquisa.descricao());
    }
}

}  // namespace karvo::reports
