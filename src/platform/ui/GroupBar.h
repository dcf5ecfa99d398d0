#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace karvo::ui {

// A vertical bar of collapsible groups of buttons. In exclusive mode opening one group closes the
// others; every group may be closed.
class GroupBar : public QWidget {
    Q_OBJECT
  public:
    explicit GroupBar(QWidget* parent = nullptr);

    void setExclusive(bool exclusive) { m_exclusive = exclusive; }
    bool isExclusive() const { return m_exclusive; }

    // Adds a group (collapsed) and returns its index.
    int addGroup(const QString& caption, const QIcon& icon = {});
    // Adds a button with a caption and a picture to a group.
    QToolButton* addButton(int group, const QString& caption, const QIcon& icon = {});

    int groupCount() const { return static_cast<int>(m_groups.size()); }
    QString groupCaption(int group) const;
    QToolButton* groupHeader(int group) const;
    QList<QToolButton*> buttons(int group) const;
    // The width that shows every caption whole.
    int widestButtonWidth() const;

    bool isExpanded(int group) const;
    void setExpanded(int group, bool expanded);
    void collapseAll();

  signals:
    void groupToggled(int group, bool expanded);

  private:
    struct Group {
        QToolButton* header = nullptr;
        QWidget* body = nullptr;
        QVBoxLayout* layout = nullptr;
        QList<QToolButton*> buttons;
    };
    QList<Group> m_groups;
    QVBoxLayout* m_layout;
    bool m_exclusive = true;
};

}  // namespace karvo::ui
