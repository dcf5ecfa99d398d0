/*
 * Builds the entity-scope group box: a row of three radio buttons, then an entity panel and a
 * group panel, each made by painel with a caption, a code edit, a "..." button and a name label.
 * Every radio click calls mostraPainel, which shows the entity panel only for Entidade and the
 * group panel only for Grupo. Consolidado starts checked, so both panels start hidden. expoe
 * copies the control pointers out so a window can wire them, while the box stays their parent.
 */
#include "reports/common/EscopoEntidade.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace karvo::reports {

namespace {

// One panel: caption, code edit, "..." search button and the name found.
QWidget* painel(const QString& rotulo, QWidget* pai, QLineEdit*& edit, QToolButton*& botao, QLabel*& nome) {
    // Every child is created on p, and p on pai, so Qt deletes the whole panel with its parent.
    // The out-parameters hand the edit, button and label back to the caller.
    auto* p = new QWidget(pai);
    auto* l = new QHBoxLayout(p);
    l->addWidget(new QLabel(rotulo, p));
    edit = new QLineEdit(p);
    botao = new QToolButton(p);
    botao->setText(QStringLiteral("..."));
    nome = new QLabel(p);
    l->addWidget(edit);
    l->addWidget(botao);
    // Stretch factor 1 gives the name label the spare width of the row.
    l->addWidget(nome, 1);
    // Each panel starts hidden; mostraPainel later shows at most one of them.
    p->hide();
    return p;
}

}  // namespace

EscopoEntidade::EscopoEntidade(const QString& titulo, const std::array<QString, 3>& itens, QWidget* parent)
    : QGroupBox(titulo, parent) {
    auto* raiz = new QVBoxLayout(this);
    auto* radios = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        REntidade[i] = new QRadioButton(itens[i], this);
        radios->addWidget(REntidade[i]);
        // clicked is emitted for user clicks and click(), not for setChecked, so setItemIndex has
        // to call mostraPainel itself.
        connect(REntidade[i], &QRadioButton::clicked, this, [this] { mostraPainel(); });
    }
    // Checked without a click, so the panels stay hidden, which matches Consolidado.
    REntidade[Consolidado]->setChecked(true);
    raiz->addLayout(radios);
    PAINELEMPRESA = painel(QStringLiteral("Entidade"), this, editempresa, botaoEmpresa, LABELEMPRESA);
    raiz->addWidget(PAINELEMPRESA);
    PAINELGRUPO = painel(QStringLiteral("Grupo de Entidade"), this, edgrupo, spGrupo, LBLGRUPO);
    raiz->addWidget(PAINELGRUPO);
}

void EscopoEntidade::expoe(QRadioButton* (&radios)[3], QWidget*& painelEmpresa, QLineEdit*& empresa,
                           QToolButton*& buscaEmpresa, QLabel*& nomeEmpresa, QWidget*& painelGrupo,
                           QLineEdit*& grupo, QToolButton*& buscaGrupo, QLabel*& nomeGrupo) const {
    // Only the three pointers are copied; the caller's array then points at the same buttons, and
    // the box keeps ownership.
    std::copy(std::begin(REntidade), std::end(REntidade), std::begin(radios));
    painelEmpresa = PAINELEMPRESA;
    empresa = editempresa;
    buscaEmpresa = botaoEmpresa;
    nomeEmpresa = LABELEMPRESA;
    painelGrupo = PAINELGRUPO;
    grupo = edgrupo;
    buscaGrupo = spGrupo;
    nomeGrupo = LBLGRUPO;
}

int EscopoEntidade::itemIndex() const {
    for (int i = 0; i < 3; ++i) {
        if (REntidade[i]->isChecked())
            return i;
    }
    // Falls back to Consolidado when no button is checked.
    return Consolidado;
}

void EscopoEntidade::setItemIndex(int item) {
    // qBound clamps out-of-range input: -1 checks Consolidado and 5 checks Grupo.
    REntidade[qBound(0, item, 2)]->setChecked(true);
    mostraPainel();
}

void EscopoEntidade::mostraPainel() {
    const int i = itemIndex();
    PAINELEMPRESA->setVisible(i == Entidade);
    PAINELGRUPO->setVisible(i == Grupo);
}

}  // namespace karvo::reports
