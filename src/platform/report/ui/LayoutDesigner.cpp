#include "platform/report/ui/LayoutDesigner.h"

#include "platform/report/LayoutFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace karvo::report {

namespace {

constexpr int kCaption = 16;        // pixels of a band's name strip
constexpr int kGrip = 6;            // pixels of the resize corner and the band edge
constexpr double kMinSizeMm = 1.0;  // smallest element
constexpr double kStepMm = 0.5;     // arrow keys

QString bandCaption(const Band& band) {
    QString text;
    switch (band.kind()) {
        case BandKind::Title:
            text = QStringLiteral("Título");
            break;
        case BandKind::PageHeader:
            text = QStringLiteral("Cabeçalho da página");
            break;
        case BandKind::ColumnHeader:
            text = QStringLiteral("Cabeçalho das colunas");
            break;
        case BandKind::GroupHeader:
            text = QStringLiteral("Cabeçalho do grupo");
            break;
        case BandKind::Detail:
            text = QStringLiteral("Detalhe");
            break;
        case BandKind::GroupFooter:
            text = QStringLiteral("Rodapé do grupo");
            break;
        case BandKind::Summary:
            text = QStringLiteral("Resumo");
            break;
        case BandKind::PageFooter:
            text = QStringLiteral("Rodapé da página");
            break;
    }
    if (band.group())
        text += QStringLiteral(" ") + band.group()->name;
    return text;
}

QString elementCaption(const Element& e) {
    if (const auto* l = dynamic_cast<const Label*>(&e))
        return l->text;
    if (const auto* f = dynamic_cast<const DataField*>(&e))
        return QStringLiteral("[") + f->field + QStringLiteral("]");
    return e.name;
}

}  // namespace

// The drawing surface: bands one under the other, elements inside.
class DesignCanvas final : public QWidget {
  public:
    explicit DesignCanvas(LayoutDesigner* designer) : QWidget(designer), m_designer(designer) {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        relayout();
    }

    double pxPerMm() const { return m_pxPerMm; }

    void relayout() {
        m_bandTop.clear();
        int y = 0;
        for (Band* b : m_designer->workingLayout().bands()) {
            m_bandTop.push_back({b, y + kCaption});
            y += kCaption + qRound(b->height * m_pxPerMm) + 2;
        }
        const double width = m_designer->workingLayout().page.bodyWidthMm();
        setFixedSize(qRound(width * m_pxPerMm) + 1, y + 1);
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const int width = this->width();
        for (const auto& [band, top] : m_bandTop) {
            const QRect caption(0, top - kCaption, width, kCaption);
            p.fillRect(caption,
                       band == m_designer->selectedBand() ? QColor(247, 222, 156) : QColor(232, 232, 232));
            p.setPen(Qt::black);
            p.drawText(caption.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, bandCaption(*band));
            const int h = qRound(band->height * m_pxPerMm);
            p.setPen(QPen(QColor(200, 200, 200), 0, Qt::DashLine));
            p.drawLine(0, top + h, width, top + h);
            for (const auto& e : band->elements()) {
                const QRect r = elementRect(*e, top);
                const bool selected = e.get() == m_designer->selectedElement();
                p.setPen(QPen(selected ? QColor(0, 90, 200) : QColor(120, 120, 120), selected ? 2 : 1));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
                if (const auto* t = dynamic_cast<const TextElement*>(e.get())) {
                    QFont f = t->font.toQFont();
                    f.setPixelSize(qMax(6, qRound(ptToMm(t->font.pointSize) * m_pxPerMm)));
                    p.setFont(f);
                }
                p.setPen(e->visible ? Qt::black : Qt::gray);
                p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, elementCaption(*e));
                if (selected)
                    p.fillRect(QRect(r.right() - kGrip + 1, r.bottom() - kGrip + 1, kGrip, kGrip),
                               QColor(0, 90, 200));
            }
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        setFocus();
        const QPoint pos = event->position().toPoint();
        m_drag = Drag::None;
        for (auto it = m_bandTop.rbegin(); it != m_bandTop.rend(); ++it) {
            Band* band = it->first;
            const int top = it->second;
            const int bottom = top + qRound(band->height * m_pxPerMm);
            if (pos.y() < top - kCaption || pos.y() > bottom + kGrip / 2)
                continue;
            for (auto e = band->elements().rbegin(); e != band->elements().rend(); ++e) {
                const QRect r = elementRect(**e, top);
                if (!r.adjusted(0, 0, 1, 1).contains(pos))
                    continue;
                m_designer->selectElement(e->get());
                const bool corner = pos.x() >= r.right() - kGrip && pos.y() >= r.bottom() - kGrip;
                m_drag = corner ? Drag::Resize : Drag::Move;
                m_start = pos;
                m_startRect = (*e)->rect;
                return;
            }
            m_designer->selectBand(band);
            if (std::abs(pos.y() - bottom) <= kGrip / 2) {
                m_drag = Drag::BandHeight;
                m_start = pos;
                m_startHeight = band->height;
            }
            return;
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton) || m_drag == Drag::None)
            return;
        const QPointF d = QPointF(event->position().toPoint() - m_start) / m_pxPerMm;
        switch (m_drag) {
            case Drag::Move:
                m_designer->setSelectedRect(m_startRect.translated(d));
                break;
            case Drag::Resize:
                m_designer->setSelectedRect(
                    QRectF(m_startRect.topLeft(), m_startRect.size() + QSizeF(d.x(), d.y())));
                break;
            case Drag::BandHeight:
                m_designer->setBandHeight(m_designer->selectedBand(), m_startHeight + d.y());
                break;
            case Drag::None:
                break;
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        double dx = 0, dy = 0;
        switch (event->key()) {
            case Qt::Key_Left:
                dx = -kStepMm;
                break;
            case Qt::Key_Right:
                dx = kStepMm;
                break;
            case Qt::Key_Up:
                dy = -kStepMm;
                break;
            case Qt::Key_Down:
                dy = kStepMm;
                break;
            case Qt::Key_Delete:
                m_designer->deleteSelected();
                return;
            default:
                QWidget::keyPressEvent(event);
                return;
        }
        if (event->modifiers() & Qt::ShiftModifier)
            m_designer->resizeSelected(dx, dy);
        else
            m_designer->moveSelected(dx, dy);
    }

    void mouseReleaseEvent(QMouseEvent*) override { m_drag = Drag::None; }

  private:
    enum class Drag { None, Move, Resize, BandHeight };

    QRect elementRect(const Element& e, int top) const {
        return QRect(qRound(e.rect.x() * m_pxPerMm), top + qRound(e.rect.y() * m_pxPerMm),
                     qMax(2, qRound(e.rect.width() * m_pxPerMm)),
                     qMax(2, qRound(e.rect.height() * m_pxPerMm)));
    }

    LayoutDesigner* m_designer;
    double m_pxPerMm = 96 / 25.4 * 1.25;
    std::vector<std::pair<Band*, int>> m_bandTop;
    Drag m_drag = Drag::None;
    QPoint m_start;
    QRectF m_startRect;
    double m_startHeight = 0;
};

LayoutDesigner::LayoutDesigner(Report& target, QWidget* parent)
    : QDialog(parent), m_target(target), m_work(cloneLayout(target)) {
    setObjectName(QStringLiteral("LayoutDesigner"));
    setWindowTitle(QStringLiteral("Editor de Layout"));
    buildUi();
    refreshPanel();
}

LayoutDesigner::~LayoutDesigner() = default;

void LayoutDesigner::buildUi() {
    auto* root = new QHBoxLayout(this);
    m_scroll = new QScrollArea(this);
    m_canvas = new DesignCanvas(this);
    m_scroll->setWidget(m_canvas);
    m_scroll->setBackgroundRole(QPalette::Dark);
    root->addWidget(m_scroll, 1);

    auto* side = new QVBoxLayout;
    auto* adds = new QHBoxLayout;
    btnTexto = new QPushButton(QStringLiteral("Novo texto"), this);
    btnCampo = new QPushButton(QStringLiteral("Novo campo"), this);
    btnExcluir = new QPushButton(QStringLiteral("Excluir"), this);
    btnTexto->setObjectName(QStringLiteral("btnTexto"));
    btnCampo->setObjectName(QStringLiteral("btnCampo"));
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    adds->addWidget(btnTexto);
    adds->addWidget(btnCampo);
    adds->addWidget(btnExcluir);
    side->addLayout(adds);

    m_selection = new QLabel(this);
    side->addWidget(m_selection);
    auto* form = new QFormLayout;
    auto spin = [this](double max) {
        auto* s = new QDoubleSpinBox(this);
        s->setDecimals(1);
        s->setSingleStep(kStepMm);
        s->setRange(0, max);
        s->setSuffix(QStringLiteral(" mm"));
        return s;
    };
    m_x = spin(2000);
    m_y = spin(2000);
    m_w = spin(2000);
    m_h = spin(2000);
    m_text = new QLineEdit(this);
    m_field = new QLineEdit(this);
    m_format = new QLineEdit(this);
    m_fontFamily = new QComboBox(this);
    m_fontFamily->setEditable(true);
    m_fontFamily->addItems(QFontDatabase::families());
    m_fontSize = new QDoubleSpinBox(this);
    m_fontSize->setRange(1, 200);
    m_fontSize->setDecimals(1);
    m_fontSize->setSuffix(QStringLiteral(" pt"));
    m_bold = new QCheckBox(QStringLiteral("Negrito"), this);
    m_italic = new QCheckBox(QStringLiteral("Itálico"), this);
    m_visible = new QCheckBox(QStringLiteral("Visível"), this);
    m_bandHeight = spin(2000);
    form->addRow(QStringLiteral("Esquerda"), m_x);
    form->addRow(QStringLiteral("Topo"), m_y);
    form->addRow(QStringLiteral("Largura"), m_w);
    form->addRow(QStringLiteral("Altura"), m_h);
    form->addRow(QStringLiteral("Texto"), m_text);
    form->addRow(QStringLiteral("Campo"), m_field);
    form->addRow(QStringLiteral("Formato"), m_format);
    form->addRow(QStringLiteral("Fonte"), m_fontFamily);
    form->addRow(QStringLiteral("Tamanho"), m_fontSize);
    form->addRow(QString(), m_bold);
    form->addRow(QString(), m_italic);
    form->addRow(QString(), m_visible);
    form->addRow(QStringLiteral("Altura da faixa"), m_bandHeight);
    side->addLayout(form);
    side->addStretch();
    auto* end = new QHBoxLayout;
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    end->addStretch();
    end->addWidget(btnOk);
    end->addWidget(btnCancelar);
    side->addLayout(end);
    root->addLayout(side);

    connect(btnTexto, &QPushButton::clicked, this, [this] { addLabel(); });
    connect(btnCampo, &QPushButton::clicked, this, [this] { addField(); });
    connect(btnExcluir, &QPushButton::clicked, this, &LayoutDesigner::deleteSelected);
    connect(btnOk, &QPushButton::clicked, this, &LayoutDesigner::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &LayoutDesigner::reject);

    auto geometry = [this] {
        if (!m_updating)
            setSelectedRect(QRectF(m_x->value(), m_y->value(), m_w->value(), m_h->value()));
    };
    for (QDoubleSpinBox* s : {m_x, m_y, m_w, m_h})
        connect(s, &QDoubleSpinBox::valueChanged, this, geometry);
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString& t) { setSelectedText(t); });
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& t) { setSelectedField(t); });
    connect(m_format, &QLineEdit::textEdited, this, [this](const QString& t) { setSelectedFormat(t); });
    auto font = [this] {
        auto* t = dynamic_cast<TextElement*>(m_element);
        if (m_updating || !t)
            return;
        FontSpec f = t->font;
        f.family = m_fontFamily->currentText();
        f.pointSize = m_fontSize->value();
        f.bold = m_bold->isChecked();
        f.italic = m_italic->isChecked();
        setSelectedFont(f);
    };
    connect(m_fontFamily, &QComboBox::currentTextChanged, this, font);
    connect(m_fontSize, &QDoubleSpinBox::valueChanged, this, font);
    connect(m_bold, &QCheckBox::toggled, this, font);
    connect(m_italic, &QCheckBox::toggled, this, font);
    connect(m_visible, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_updating)
            setSelectedVisible(on);
    });
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, [this](double h) {
        if (!m_updating && m_band)
            setBandHeight(m_band, h);
    });
    resize(1000, 700);
}

void LayoutDesigner::refreshPanel() {
    m_updating = true;
    auto* text = dynamic_cast<TextElement*>(m_element);
    auto* label = dynamic_cast<Label*>(m_element);
    auto* field = dynamic_cast<DataField*>(m_element);
    m_selection->setText(m_element ? m_element->name : (m_band ? bandCaption(*m_band) : QString()));
    for (QWidget* w : std::initializer_list<QWidget*>{m_x, m_y, m_w, m_h, m_visible, btnExcluir})
        w->setEnabled(m_element != nullptr);
    if (m_element) {
        m_x->setValue(m_element->rect.x());
        m_y->setValue(m_element->rect.y());
        m_w->setValue(m_element->rect.width());
        m_h->setValue(m_element->rect.height());
        m_visible->setChecked(m_element->visible);
    }
    m_text->setEnabled(label != nullptr);
    m_text->setText(label ? label->text : QString());
    m_field->setEnabled(field != nullptr);
    m_field->setText(field ? field->field : QString());
    for (QWidget* w : std::initializer_list<QWidget*>{m_format, m_fontFamily, m_fontSize, m_bold, m_italic})
        w->setEnabled(text != nullptr);
    if (text) {
        m_format->setText(text->format);
        m_fontFamily->setCurrentText(text->font.family);
        m_fontSize->setValue(text->font.pointSize);
        m_bold->setChecked(text->font.bold);
        m_italic->setChecked(text->font.italic);
    } else {
        m_format->clear();
    }
    m_bandHeight->setEnabled(m_band != nullptr);
    m_bandHeight->setValue(m_band ? m_band->height : 0.0);
    m_updating = false;
}

void LayoutDesigner::changed() {
    m_canvas->relayout();
    refreshPanel();
}

void LayoutDesigner::selectBand(Band* band) {
    m_band = band;
    m_element = nullptr;
    changed();
}

void LayoutDesigner::selectElement(Element* element) {
    m_element = element;
    if (element)
        m_band = element->band();
    changed();
}

bool LayoutDesigner::selectElement(const QString& name) {
    Element* e = m_work->findElement(name);
    if (!e)
        return false;
    selectElement(e);
    return true;
}

void LayoutDesigner::setSelectedRect(const QRectF& rectMm) {
    if (!m_element)
        return;
    const double left = std::max(0.0, rectMm.x());
    const double top = std::max(0.0, rectMm.y());
    m_element->rect =
        QRectF(left, top, std::max(kMinSizeMm, rectMm.width()), std::max(kMinSizeMm, rectMm.height()));
    changed();
}

void LayoutDesigner::moveSelected(double dxMm, double dyMm) {
    if (m_element)
        setSelectedRect(m_element->rect.translated(dxMm, dyMm));
}

void LayoutDesigner::resizeSelected(double dwMm, double dhMm) {
    if (m_element)
        setSelectedRect(QRectF(m_element->rect.topLeft(), m_element->rect.size() + QSizeF(dwMm, dhMm)));
}

void LayoutDesigner::setSelectedText(const QString& text) {
    if (auto* l = dynamic_cast<Label*>(m_element)) {
        l->text = text;
        changed();
    }
}

void LayoutDesigner::setSelectedField(const QString& field) {
    if (auto* f = dynamic_cast<DataField*>(m_element)) {
        f->field = field;
        changed();
    }
}

void LayoutDesigner::setSelectedFormat(const QString& format) {
    if (auto* t = dynamic_cast<TextElement*>(m_element)) {
        t->format = format;
        changed();
    }
}

void LayoutDesigner::setSelectedFont(const FontSpec& font) {
    if (auto* t = dynamic_cast<TextElement*>(m_element)) {
        t->font = font;
        changed();
    }
}

void LayoutDesigner::setSelectedVisible(bool visible) {
    if (m_element) {
        m_element->visible = visible;
        changed();
    }
}

QString LayoutDesigner::uniqueName(const QString& prefix) const {
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!m_work->findElement(name))
            return name;
    }
}

Band& LayoutDesigner::targetBand() {
    return m_band ? *m_band : m_work->detail();
}

Label* LayoutDesigner::addLabel() {
    Band& band = targetBand();
    auto* l = band.add<Label>(uniqueName(QStringLiteral("Texto")), QRectF(0, 0, 30, 4));
    l->text = QStringLiteral("Texto");
    if (band.height < l->rect.bottom())
        band.height = l->rect.bottom();
    selectElement(l);
    return l;
}

DataField* LayoutDesigner::addField() {
    Band& band = targetBand();
    auto* f = band.add<DataField>(uniqueName(QStringLiteral("Campo")), QRectF(0, 0, 30, 4));
    if (band.height < f->rect.bottom())
        band.height = f->rect.bottom();
    selectElement(f);
    return f;
}

void LayoutDesigner::deleteSelected() {
    if (!m_element)
        return;
    Band* band = m_element->band();
    Element* gone = m_element;
    m_element = nullptr;
    if (band)
        band->removeElement(gone);
    m_band = band;
    changed();
}

void LayoutDesigner::setBandHeight(Band* band, double heightMm) {
    if (!band)
        return;
    band->height = std::max(0.0, heightMm);
    changed();
}

void LayoutDesigner::accept() {
    // Through the layout text, so that the report keeps its pipelines and handlers.
    const QString name = m_target.name;
    loadLayoutInto(m_target, saveLayout(*m_work));
    m_target.name = name;
    QDialog::accept();
}

}  // namespace karvo::report
