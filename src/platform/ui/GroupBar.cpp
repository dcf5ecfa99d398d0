/*
 * Builds a column of collapsible groups: each group is a bold checkable header button above a
 * hidden body widget holding its buttons, all inserted above one trailing stretch so they stay
 * packed at the top. Toggling a header calls setExpanded with the group's index, which keeps the
 * header's check state and the body's visibility in step, closes the other groups in exclusive
 * mode and emits groupToggled only on a real change. Groups are addressed by the position at which
 * addGroup appended them to m_groups.
 */
#include "platform/ui/GroupBar.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace karvo::ui {

GroupBar::GroupBar(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(2);
    // The stretch stays the layout's last item and takes the spare height below the groups.
    m_layout->addStretch(1);
}

int GroupBar::addGroup(const QString& caption, const QIcon& icon) {
    Group g;
    g.header = new QToolButton(this);
    g.header->setText(caption);
    g.header->setIcon(icon);
    g.header->setCheckable(true);
    g.header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    g.header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    g.header->setIconSize(QSize(24, 24));
    g.header->setToolTip(caption);
    QFont f = g.header->font();
    f.setBold(true);
    g.header->setFont(f);
    g.body = new QWidget(this);
    g.layout = new QVBoxLayout(g.body);
    g.layout->setContentsMargins(6, 2, 2, 6);
    g.layout->setSpacing(1);
    g.body->setVisible(false);

    // The index the group will have once appended below; the header's lambda captures it.
    const int index = static_cast<int>(m_groups.size());
    // Before the closing stretch.
    m_layout->insertWidget(m_layout->count() - 1, g.header);
    m_layout->insertWidget(m_layout->count() - 1, g.body);
    // Clicking a header flips its check state, which drives expansion; setExpanded blocks this
    // signal when it sets the state itself.
    connect(g.header, &QToolButton::toggled, this, [this, index](bool on) { setExpanded(index, on); });
    m_groups.append(g);
    return index;
}

QToolButton* GroupBar::addButton(int group, const QString& caption, const QIcon& icon) {
    // group must be an index returned by addGroup.
    Group& g = m_groups[group];
    auto* b = new QToolButton(g.body);
    b->setText(caption);
    b->setIcon(icon);
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The tooltip is the caption with surrounding spaces trimmed.
    b->setToolTip(caption.trimmed());
    g.layout->addWidget(b);
    g.buttons.append(b);
    return b;
}

QString GroupBar::groupCaption(int group) const {
    return m_groups.at(group).header->text();
}

QToolButton* GroupBar::groupHeader(int group) const {
    return m_groups.at(group).header;
}

int GroupBar::widestButtonWidth() const {
    int widest = 0;
    for (const Group& g : m_groups) {
        widest = qMax(widest, g.header->sizeHint().width());
        for (const QToolButton* b : g.buttons)
            widest = qMax(widest, b->sizeHint().width() + g.layout->contentsMargins().left() +
                                      g.layout->contentsMargins().right());
    }
    return widest + m_layout->contentsMargins().left() + m_layout->contentsMargins().right();
}

QList<QToolButton*> GroupBar::buttons(int group) const {
    return m_groups.at(group).buttons;
}

bool GroupBar::isExpanded(int group) const {
    return m_groups.at(group).header->isChecked();
}

void GroupBar::setExpanded(int group, bool expanded) {
    Group& g = m_groups[group];
    // Compared with the body's visibility relative to the bar, so the result holds even while the
    // bar itself is hidden.
    const bool changed = g.body->isVisibleTo(this) != expanded;
    {
        // Without the blocker setChecked would emit toggled and re-enter setExpanded through the
        // header's lambda.
        const QSignalBlocker block(g.header);
        g.header->setChecked(expanded);
    }
    // The others close before this one opens: the bar never needs the room of two open groups at
    // once (which grew the main window past the screen).
    if (expanded && m_exclusive) {
        for (int i = 0; i < m_groups.size(); ++i)
            if (i != group && isExpanded(i))
                setExpanded(i, false);
    }
    g.body->setVisible(expanded);
    // Asking for the state a group is already in emits nothing.
    if (changed)
        emit groupToggled(group, expanded);
}

void GroupBar::collapseAll() {
    // Emits groupToggled only for the groups that were open.
    for (int i = 0; i < m_groups.size(); ++i)
        setExpanded(i, false);
}

}  // namespace karvo::ui
